// The surface primitives: what each builder adds, that it regenerates, and the quick bar's
// checks and rebuilds, which take back only the primitive's own command.
#include "tools/surfaces/surfprim_uio.h"

#include "foundation/strings/istring.h"
#include "foundation/toolstore/families.h"
#include "model/annotations/group.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"
#include "platform/dialogs/msgbox.h"
#include "tools/surfaces/surfmenus.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// Counts of the live entities in the drawing by kind. The defaulted comparison covers all four, so
// one EXPECT_EQ compares the drawing before and after a step. Initialisers follow the field order:
// {2, 3, 3, 1} is two curves, three surfaces, three instances and one group.
struct Census {
    long curves = 0, surfaces = 0, instances = 0, groups = 0;
    bool operator==(Census const&) const = default;
};

class SurfacePrimitives : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        // The options live in the shared store and the bar handlers write to them, so each test
        // sets its own starting values. The six sides decide the pyramid's counts below.
        surfaceOptions.gMajorRadius = surfaceOptions.gMinorRadius = surfaceOptions.gHeight = 1;
        surfaceOptions.gLength = surfaceOptions.gWidth = 1;
        surfaceOptions.gNumSides = 6;
        // Stands in for the message box: it keeps the text and answers 1. It holds a pointer to
        // this fixture, so TearDown has to remove it before the fixture is destroyed.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            alerts.push_back(text ? text : "");
            return short(1);
        };
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        SolidTools::TearDown();
    }
    static Census Count() {
        Census c;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // Entities taken back can stay in the list with the deleted flag set, so without this
            // test an undone primitive would still be counted.
            if (!e || e->m_flags.deleted) continue;
            if (e->ClassType() == ENT_CLASS_CURVE) ++c.curves;
            if (ASurfClass* s = ASURF_Cast(e)) {
                // An instance also passes ASURF_Cast, so it has to be told apart here or it would
                // be counted as a surface.
                if (INST_IsInstance(s))
                    ++c.instances;
                else
                    ++c.surfaces;
            }
            if (e->m_flags.type == ENT_GROUP) ++c.groups;
        }
        return c;
    }
    // Sums the live surfaces and leaves out their instances, which would otherwise add the same
    // faces a second time.
    static double Area() {
        double total = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (ASurfClass* s = ASURF_Cast(el->Data());
                s && !s->m_flags.deleted && !INST_IsInstance(s)) {
                double a = 0;
                EXPECT_TRUE(GEI_SurfaceArea(s, &a));
                total += a;
            }
        return total;
    }
    // A group's members are its parents in the link graph, hence the parent direction.
    static long GroupMembers(EntData* g) {
        kvoList members;
        LINK_GetLinks(members, g, LINK_DIR_PARENT, LINK_GROUP);
        return members.Qty();
    }
    std::vector<std::string> alerts;
    TestStrings strings_{
        {{3710, "Cylinder"}, {3712, "Block"}, {3716, "Pyramid"}, {3714, "Sphere"}}};
};

TEST_F(SurfacePrimitives, EachBuilderAddsItsCurvesSurfacesAndGroupInOneCommand) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        const char* name;
        std::function<short()> build;
        Census added;
        // Only tested for null, to tell whether a group is expected; the name is compared with the
        // string numbered by title. The sphere is a single surface and has no group.
        const char* group;
        unsigned title;
        // The expected area, or a negative value to skip the check. The cylinder has two caps of
        // pi and a side of 2 * pi * 1 * 2, together 6 pi; the block has 2 * (2 + 3 + 6) = 22; the
        // sphere of radius 2 has 4 * pi * 4 = 16 pi.
        double area;
    } const cases[] = {
        {"cylinder of radius 1 and height 2",
         [] { return twoPtCyl(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1); },
         {2, 3, 3, 1},
         "SurfCyl",
         3710,
         2 * pi + 4 * pi},
        {"block 1 by 2 by 3",
         [] { return twoPtBlock(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 1, 2); },
         {8, 6, 6, 1},
         "SurfBlk",
         3712,
         2 * (2 + 3 + 6)},
        {"pyramid of 6 sides",
         [] { return twoPtPyramid(Pt3D(0, 0, 0), Pt3D(0, 0, 2)); },
         {12, 7, 7, 1},
         "SurfPyr",
         3716,
         -1},
        {"sphere of radius 2",
         [] { return twoPtSphere(Pt3D(1, 1, 1), Pt3D(1, 1, 3)); },
         {1, 1, 0, 0},
         nullptr,
         3714,
         16 * pi},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const long commands = undo->UndoCount();
        ASSERT_EQ(c.build(), 1);
        EXPECT_EQ(Count(), c.added);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EntData* made = SURFPRIM_LastMade();
        ASSERT_NE(made, nullptr);
        if (c.group) {
            ASSERT_EQ(made->m_flags.type, ENT_GROUP);
            char name[64] = {};
            made->GetName(name, 64);
            EXPECT_STREQ(name, SS_Text(c.title).c_str());
            // The group gathers the instances, not the surfaces themselves, so its size equals the
            // instance count.
            EXPECT_EQ(GroupMembers(made), c.added.instances);
        }
        if (c.area > 0) {
            // The sphere, recognised by the first letter of its case name, must match within 1e-6;
            // the other shapes are allowed a thousandth of their area.
            EXPECT_NEAR(Area(), c.area, c.name[0] == 's' ? 1e-6 : 1e-3 * c.area);
        }
        UNDO_UndoCmd(0);
        EXPECT_EQ(Count(), Census{}) << "undo takes all of it back";
        UNDO_RedoCmd(0);
        EXPECT_EQ(Count(), c.added);
        // The last undo empties the drawing again, so the counts of the next case hold only what
        // that case adds.
        UNDO_UndoCmd(0);
    }
}

TEST_F(SurfacePrimitives, TheLastPyramidSideJoinsTheLastSideEdgeWithTheFirst) {
    ASSERT_EQ(twoPtPyramid(Pt3D(0, 0, 0), Pt3D(0, 0, 2)), 1);
    // Every skin stands between two side edges; together they close the pyramid, so each side
    // edge carries two skins.
    std::vector<ASurfClass*> skins;
    // Subtype 13 marks the skins; the pyramid's seventh surface, its base, is not among them.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (ASurfClass* s = ASURF_Cast(el->Data()); s && s->m_flags.subtype == 13)
            skins.push_back(s);
    ASSERT_EQ(skins.size(), 6u);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->ClassType() != ENT_CLASS_CURVE) continue;
        // Six skins with two edges each make twelve links, two for each of the six side edges,
        // while the base edges carry none. If the last skin missed the first edge, some edge would
        // show 1 or 3.
        const long n = LINK_CountLinks(e, LINK_DIR_CHILD, LINK_SURFACE_SKIN);
        EXPECT_TRUE(n == 0 || n == 2) << n;
    }
}

TEST_F(SurfacePrimitives, TheCylinderFollowsAMovedCircle) {
    ASSERT_EQ(twoPtCyl(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1), 1);
    const double before = Area();
    CurveClass* top = nullptr;
    // The circles lie at z = 0 and z = 2, so a height above 1 picks out the top one.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* c = dynamic_cast<CurveClass*>(el->Data()); c && c->GetPts(0).z > 1) top = c;
    ASSERT_NE(top, nullptr);
    Matrix4 up;
    up.translate(0, 0, 1);
    top->Modify(0, up, nullptr);
    // The moved circle is marked first, since the regeneration that follows works on what is due.
    LINK_SetRegenDue(0, top);
    LINKUIO_RegenAll(0);
    // Raising the top by 1 leaves the caps alone and lengthens the side from 2 to 3, which adds 2
    // * pi * 1 * 1.
    EXPECT_NEAR(Area(), before + 2 * std::numbers::pi, 1e-3);
}

using Handler = void (*)(char[][255], unsigned char const*, unsigned char, short);

// The side count loses its fraction: 2.9 becomes 2 and is refused, 3.9 becomes 3 and is built.
// Most refusals are silent; only the count of 40000 brings up a message.
TEST_F(SurfacePrimitives, TheBarRefusesValuesThatMakeNoPrimitive) {
    struct Case {
        const char* name;
        Handler handler;
        std::vector<double> fields;
        bool makes;
        bool alert;
    } const cases[] = {
        {"cylinder diameter 0.0000005",
         &surfcyl_QBCreate,
         {0, 0, 0, 0, 0, 2, 0.0000005},
         false,
         false},
        {"cylinder without length", &surfcyl_QBCreate, {0, 0, 0, 0, 0, 0, 1}, false, false},
        {"block without width", &surfblock_QBCreate, {0, 0, 0, 0, 0, 1, 1, 0}, false, false},
        {"block", &surfblock_QBCreate, {0, 0, 0, 0, 0, 1, 1, 2}, true, false},
        {"pyramid of 2.9 sides", &surfpyramid_QBCreate, {0, 0, 0, 0, 0, 1, 1, 2.9}, false, false},
        {"pyramid of 3.9 sides", &surfpyramid_QBCreate, {0, 0, 0, 0, 0, 1, 1, 3.9}, true, false},
        {"pyramid of 40000 sides",
         &surfpyramid_QBCreate,
         {0, 0, 0, 0, 0, 1, 1, 40000},
         false,
         true},
        {"sphere without offset", &surfsphere_QBCreate, {0, 0, 0, 0, 0, 0}, false, false},
        {"sphere", &surfsphere_QBCreate, {0, 0, 0, 0, 0, 1}, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QBAR_Activate(nullptr, 1);
        // With nothing highlighted, each row asks for a new primitive instead of editing the one
        // made by an earlier row.
        QBAR_Hilite(nullptr);
        alerts.clear();
        const long commands = undo->UndoCount();
        // Primitives of earlier rows stay in the drawing, so each row is compared with its own
        // starting counts.
        const Census before = Count();
        Type(c.handler, c.fields, 0);
        EXPECT_EQ(undo->UndoCount(), commands + (c.makes ? 1 : 0));
        EXPECT_EQ(Count() == before, !c.makes);
        EXPECT_EQ(alerts.size(), c.alert ? 1u : 0u) << (alerts.empty() ? "" : alerts[0]);
    }
    // The 3 was stored by the row with 3.9 sides, and the row with 40000 came after it.
    EXPECT_EQ(surfaceOptions.gNumSides, 3) << "a refused count leaves the last one";
    // A diameter of exactly 0.000001 passes the check (the modeler may still refuse it).
    Type(&surfcyl_QBCreate, {0, 0, 0, 0, 0, 2, 0.000001}, 0, 1);
    // The bar takes a diameter and the option holds a radius, so 0.000001 is stored as half of
    // that.
    EXPECT_DOUBLE_EQ(surfaceOptions.gMajorRadius, 0.0000005);
}

TEST_F(SurfacePrimitives, ABarEditRebuildsOnlyItsOwnCommand) {
    ASSERT_EQ(twoPtCyl(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1), 1);
    // The highlighted entity is the one a bar edit applies to.
    QBAR_Hilite(SURFPRIM_LastMade());
    const Census one = Count();
    Type(&surfcyl_QBCreate, {0, 0, 0, 0, 0, 3, 4}, 6);
    EXPECT_EQ(Count(), one) << "the cylinder was replaced";
    // Length 3 and diameter 4 give radius 2: two caps of 4 pi and a side of 12 pi, together 20 pi.
    EXPECT_NEAR(Area(), 2 * (4 * std::numbers::pi) + 2 * std::numbers::pi * 2 * 3, 1e-2);
    // The edit takes back the first command and puts its own in its place, so the history does not
    // grow.
    EXPECT_EQ(undo->UndoCount(), 1);

    // Work done since is not the cylinder's command: the edit makes a new cylinder and keeps it.
    ASSERT_EQ(twoPtSphere(Pt3D(5, 5, 5), Pt3D(5, 5, 6)), 1);
    QBAR_Hilite(nullptr);
    ASSERT_EQ(twoPtCyl(Pt3D(9, 0, 0), Pt3D(9, 0, 1), 1), 1);
    EntData* cylinder = SURFPRIM_LastMade();
    ASSERT_EQ(twoPtSphere(Pt3D(-5, 5, 5), Pt3D(-5, 5, 6)), 1);
    QBAR_Hilite(cylinder);
    const long commands = undo->UndoCount();
    const Census before = Count();
    // A sphere was made after this cylinder, so undoing the latest command would remove the sphere
    // and not the cylinder.
    Type(&surfcyl_QBCreate, {9, 0, 0, 0, 0, 2, 2}, 6);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    // Exactly three more surfaces means the old cylinder stays as well; replacing it would have
    // left the number unchanged.
    EXPECT_EQ(Count().surfaces, before.surfaces + 3) << "both spheres stay";
}

TEST_F(SurfacePrimitives, AFailedRebuildPutsTheObjectBack) {
    ASSERT_EQ(twoPtSphere(Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 1);
    EntData* sphere = SURFPRIM_LastMade();
    QBAR_Hilite(sphere);
    const Census before = Count();
    const long commands = undo->UndoCount();
    // An offset too small to build a sphere on, yet not zero.
    Type(&surfsphere_QBCreate, {0, 0, 0, 0, 0, 1e-6}, 3);
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(undo->UndoCount(), commands);
    // The same entity has to be live again, not an equal copy, because the test and the bar still
    // refer to it by pointer.
    EXPECT_FALSE(sphere->m_flags.deleted);
}

} // namespace
