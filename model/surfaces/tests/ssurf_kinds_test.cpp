// Every construction kind of the modeler surface, built by hand in a drawing: it regenerates,
// follows its moved parents through the regeneration pass, survives undo and redo of the move,
// and a failed regeneration keeps the body and leaves the children alone.

#include "foundation/kernel/api_measure.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/modeler/tests/native_modeler_fixture.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/undo/undo.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Runs a table of surface kinds through one life cycle: regenerate from hand-made parents, follow
// them when they move, undo, redo, then lose them. Kinds() pairs a builder with an expected area;
// a builder gets the fixture itself, adds parents to the current drawing, links them and returns
// the surface still unbuilt, and the test calls Regen. The helpers are public because those
// builders are lambdas outside the class. SetUp points the global undo at the fixture's own list
// and TearDown puts the earlier one back. A second test covers a branched skin that the modeler
// refuses.
class SurfaceKindsTest : public gei_test::NativeModelerTest {
protected:
    void SetUp() override {
        NativeModelerTest::SetUp();
        SURFU_InstallFittedRoutines();
        previousUndo_ = undo;
        undo = &undoList_;
    }
    void TearDown() override {
        // The records go while undo still points at this list and before the base class tears the
        // drawing down.
        undoList_.ClearUndo();
        undoList_.ClearRedo();
        undo = previousUndo_;
        NativeModelerTest::TearDown();
    }

public:
    LineClass* Line(Pt3D a, Pt3D b) { return Add<LineClass>(a, b); }
    CircleClass* Circle(Pt3D c, double r, Pt3D n = Pt3D(0, 0, 1)) {
        return Add<CircleClass>(c, r, n);
    }
    // Four unit lines head to tail, each starting where the one before ends, so they close into a
    // boundary of area 1 at height z.
    std::vector<EntData*> Square(double z) {
        return {Line(Pt3D(0, 0, z), Pt3D(1, 0, z)), Line(Pt3D(1, 0, z), Pt3D(1, 1, z)),
                Line(Pt3D(1, 1, z), Pt3D(0, 1, z)), Line(Pt3D(0, 1, z), Pt3D(0, 0, z))};
    }
    // A plain bilinear sheet through four corners (a, b along v at u = 0, c, d at u = 1).
    ASurfClass* Sheet(Pt3D a, Pt3D b, Pt3D c, Pt3D d) {
        // The body comes straight from the net and no parent is linked, so regenerating a parent
        // curve never reaches a sheet.
        auto* s = Add<ASurfClass>();
        s->m_flags.SetSubType(225);
        TestNet n;
        n.degreeU = n.degreeV = 1;
        n.countU = n.countV = 2;
        n.points = {a, b, c, d};
        // Two points of degree 1 need 2 + 1 + 1 = 4 knots; doubling the end knots makes the sheet
        // reach its corner points.
        n.knotsU = n.knotsV = {0, 0, 1, 1};
        EXPECT_EQ(MakeSurface(n, s), 1);
        return s;
    }
    // Links are added in the order of the vector, and several kinds tell their parents apart by
    // that order. No body is made here: the caller fills in the remaining construction values
    // first and then calls Regen.
    ASurfClass* Surface(unsigned char kind, short link, std::vector<EntData*> const& parents) {
        auto* s = Add<ASurfClass>();
        s->m_flags.SetSubType(kind);
        for (EntData* p : parents)
            LINK_AddPCLink(p, s, link, 0, LINK_CLASS_NORMAL);
        return s;
    }

    // A missing body or a failed measurement gives -1, which no expected area matches and which
    // also fails the check for a positive area.
    static double Area(EntData* e) {
        double a = 0, achieved = 0;
        ENTITY* body = GEI_GetEntity(e);
        return body && api_ent_area(body, 1e-9, a, achieved).ok() ? a : -1;
    }
    static double LowZ(EntData* e) { return Low(e).z; }
    // The box starts inside out, low corner at 1e9 and high corner at -1e9, so that growing it
    // takes the first extents whatever they are.
    static Pt3D Low(EntData* e) {
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetExtents(e, 0, &lo, &hi);
        return lo;
    }
    // The parents are copied into a vector, so the test can still walk them while it takes their
    // links away.
    static std::vector<EntData*> Parents(EntData* s) {
        kvoList list;
        LINK_GetLinks(list, s, LINK_DIR_PARENT, 255);
        std::vector<EntData*> out;
        for (long i = 0; i < list.Qty(); ++i)
            out.push_back(static_cast<EntData*>(list.Data(i)));
        return out;
    }

    UndoList undoList_;
    UndoList* previousUndo_ = nullptr;
};

// One row of the table: how to build the surface, what area it must have, and whether and how its
// parents can be moved.
struct Case {
    const char* name;
    std::function<ASurfClass*(SurfaceKindsTest&)> build;
    double area; // 0: only positive
    // Parents that are surfaces (which no point edit moves) or a shape that hangs on points of
    // its own (a cap's apex): no move.
    bool staysPut = false;
    // How the parents move: up, unless their height means something (a rho curve's).
    Pt3D shift{0, 0, 5};
};

// The parents of the polyconic fits along the spine y = 0..10: edges at x = 0 and x = 1, and the
// rho curve at height 75 (rho 0.75: parabolic sections).
std::vector<EntData*> PolyconicEdges(SurfaceKindsTest& t, double secondZ) {
    // Both edges run the same way along y for 10 units, one unit apart in x. A secondZ of 0 gives
    // level edges for the arch; 1 lifts the second edge to the far end of the bend.
    return {t.Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0)),
            t.Line(Pt3D(1, 0, secondZ), Pt3D(1, 10, secondZ))};
}
LineClass* Spine(SurfaceKindsTest& t) {
    return t.Line(Pt3D(0.5, 0, 0), Pt3D(0.5, 10, 0));
}
LineClass* Rho(SurfaceKindsTest& t) {
    return t.Line(Pt3D(2, 0, 75), Pt3D(2, 10, 75));
}
// Ten times the length of the parabola from (0, 0) to (1, 0) under the apex (0.5, 1), and from
// (0, 0) to (1, 1) under the apex (1, 0).
const double kArchArea = 5 * (std::sqrt(5.0) + 0.5 * std::asinh(2.0));
// In its plane the bend is (2t - t², t²), whose speed is 2·sqrt(2)·sqrt((t - 0.5)² + 0.25).
// Integrated over t = 0..1 that is about 1.623, so the area is about 16.23.
const double kBendArea = 40 * std::sqrt(2.0) * (0.25 * std::sqrt(0.5) + 0.125 * std::asinh(1.0));

// The builders capture nothing, so the table holds no entities. It is built at the first call and
// can serve a fresh document for each row.
const std::vector<Case>& Kinds() {
    static const std::vector<Case> cases = {
        {"ruled",
         [](SurfaceKindsTest& t) {
             return t.Surface(
                 11, LINK_RULED_SURF,
                 {t.Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), t.Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0))});
         },
         2.0},
        {"lathe",
         [](SurfaceKindsTest& t) {
             // The half circle goes from (0, 0, -1) to (0, 0, 1). A full turn about z makes a
             // sphere of radius 1, area 4·pi.
             auto* half = t.Add<CircleClass>(8, Pt3D(1, 0, 0), Pt3D(), Pt3D(0, 0, -1),
                                             Pt3D(0, 0, 1), Pt3D(0, 1, 0));
             ASurfClass* s = t.Surface(12, LINK_SOR_SURF, {half});
             const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
             // The axis is kept in the surface's own points, not in a parent link, so it stays put
             // when the parent moves. The default shift runs along z, the axis itself, which
             // leaves the radius and the area alone; a shift across it would change both.
             s->AssignPts(axis, 2);
             s->m_constructDoubles[0] = 360.0;
             return s;
         },
         4 * M_PI},
        {"skin",
         [](SurfaceKindsTest& t) {
             // Three unit circles at heights 0, 1 and 2 make a cylinder without ends: 2·pi·1·2 =
             // 4·pi.
             return t.Surface(13, LINK_SURFACE_SKIN,
                              {t.Circle(Pt3D(0, 0, 0), 1), t.Circle(Pt3D(0, 0, 1), 1),
                               t.Circle(Pt3D(0, 0, 2), 1)});
         },
         4 * M_PI},
        {"cover", [](SurfaceKindsTest& t) { return t.Surface(14, LINK_COONS_SURF, t.Square(0)); },
         1.0},
        {"polyconic net",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(
                 16, LINK_POLY_SURF,
                 {t.Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), t.Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0)),
                  t.Line(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), t.Line(Pt3D(2, 0, 0), Pt3D(2, 1, 0))});
             s->m_s1 = 2;
             return s;
         },
         2.0},
        {"tube",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(20, LINK_TUBE_SURF, {t.Line(Pt3D(0, 0, 0), Pt3D(0, 0, 3))});
             // The tube's radius. Around a line of length 3 the wall measures 2·pi·0.5·3, about
             // 9.42, with no end caps counted.
             s->m_constructDoubles[0] = 0.5;
             return s;
         },
         2 * M_PI * 0.5 * 3},
        {"sweep",
         [](SurfaceKindsTest& t) {
             // The profile circle is linked first and the path line second.
             return t.Surface(21, LINK_SWEEP_SURF,
                              {t.Circle(Pt3D(0, 0, 0), 0.5), t.Line(Pt3D(0, 0, 0), Pt3D(0, 0, 3))});
         },
         2 * M_PI * 0.5 * 3},
        {"lofted blend",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(
                 25, LINK_BLEND_SURF,
                 {t.Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), t.Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0))});
             s->m_intB = 0;
             return s;
         },
         2.0},
        {"two-point sweep",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(28, LINK_SWEEP_SURF, {t.Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0))});
             // The line of length 3 is carried along this direction by the length in the first
             // construct double, 1.0, which gives 3·1 = 3.
             s->m_xAxis = Pt3D(0, 1, 0);
             s->m_constructDoubles[0] = 1.0;
             return s;
         },
         3.0},
        {"fillet",
         [](SurfaceKindsTest& t) {
             // The two sheets meet in the edge y = -1, z = 2, which runs from x = -1 to 1. A
             // fillet of radius 0.2 is a quarter cylinder along it: (pi / 2)·0.2·2 = 0.2·pi.
             ASurfClass* top =
                 t.Sheet(Pt3D(-1, -1, 2), Pt3D(-1, 1, 2), Pt3D(1, -1, 2), Pt3D(1, 1, 2));
             ASurfClass* front =
                 t.Sheet(Pt3D(-1, -1, 0), Pt3D(-1, -1, 2), Pt3D(1, -1, 0), Pt3D(1, -1, 2));
             ASurfClass* s = t.Surface(30, LINK_FILLET_SURF, {top, front});
             s->m_constructDoubles[0] = 0.2;
             return s;
         },
         M_PI * 0.2, true},
        {"cap",
         [](SurfaceKindsTest& t) {
             // A cap lofts from the edge of a disk up to its apex.
             ASurfClass* disk = t.Surface(14, LINK_COONS_SURF, {t.Circle(Pt3D(0, 0, 0), 1)});
             // The disk has to be built here, before the cap, because the cap names a rim edge by
             // its id and edges exist only once there is a body.
             EXPECT_EQ(disk->Regen(), 1);
             const std::vector<ENTITY*> rim = gei_test::Edges(GEI_GetEntity(disk));
             EXPECT_EQ(rim.size(), 1u);
             ASurfClass* s = t.Surface(64, LINK_COONS_SURF, {disk});
             const Pt3D apex(0, 0, 2);
             s->AssignPts(&apex, 1);
             // EXPECT_EQ above doesn't stop the builder, so an empty rim must not be indexed; the
             // id then falls back to 0.
             s->m_intB = rim.empty() ? 0 : int32_t(GEI_GetId(rim[0]));
             s->m_constructDoubles[0] = s->m_constructDoubles[1] = 1.0;
             return s;
         },
         0, true},
        {"tangent Coons",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(63, LINK_COONS_SURF, t.Square(0));
             s->m_constructDoubles[5] = 2;
             return s;
         },
         1.0},
        {"rail sweep",
         [](SurfaceKindsTest& t) {
             // Half a circle across two straight rails.
             auto* bow =
                 t.Add<CircleClass>(Pt3D(0, 0.5, 0), Pt3D(-1, 0, 0), Pt3D(0, -1, 0), 0.5, 0, 180);
             // The rails come first and the cross section last. The half circle of radius 0.5
             // spans the rails' distance of 1, so the area is its length times theirs: pi·0.5·4,
             // about 6.28.
             ASurfClass* s = t.Surface(
                 23, LINK_SWEEP_SURF,
                 {t.Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), t.Line(Pt3D(0, 1, 0), Pt3D(4, 1, 0)), bow});
             s->m_s1 = 3;
             return s;
         },
         M_PI * 0.5 * 4},
        {"offset",
         [](SurfaceKindsTest& t) {
             ASurfClass* sheet =
                 t.Sheet(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0));
             // Offsetting a flat sheet moves it without stretching it, so the area stays 2·1 = 2.
             ASurfClass* s = t.Surface(223, LINK_SURFACE_OFFSET, {sheet});
             s->m_constructDoubles[0] = 0.5;
             return s;
         },
         2.0, true},
        {"polyconic with slope control",
         [](SurfaceKindsTest& t) {
             // The order is the two edges, the rho curve, the line of the apexes at height 1, then
             // the spine. With a rho curve among the parents the row shifts along x, since lifting
             // that curve would change the shape.
             std::vector<EntData*> p = PolyconicEdges(t, 0);
             p.push_back(Rho(t));
             p.push_back(t.Line(Pt3D(0.5, 0, 1), Pt3D(0.5, 10, 1)));
             p.push_back(Spine(t));
             return t.Surface(15, LINK_POLY_SURF, p);
         },
         kArchArea, false, Pt3D(5, 0, 0)},
        {"polyconic through a shoulder",
         [](SurfaceKindsTest& t) {
             std::vector<EntData*> p = PolyconicEdges(t, 0);
             // The shoulder line stands at height 0.5, half way up to the apex line at 1. The
             // parabola 2t(1 - t) passes through that height at t = 0.5, so the area is the same
             // arch as above. No parent's height carries a value here, and the default upward
             // shift will do.
             p.push_back(t.Line(Pt3D(0.5, 0, 0.5), Pt3D(0.5, 10, 0.5)));
             p.push_back(t.Line(Pt3D(0.5, 0, 1), Pt3D(0.5, 10, 1)));
             p.push_back(Spine(t));
             return t.Surface(17, LINK_POLY_SURF, p);
         },
         kArchArea},
        {"fitted lathe",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(
                 24, LINK_SOR_SURF,
                 {t.Line(Pt3D(1, 0, 0), Pt3D(1, 0, 2)), t.Line(Pt3D(0, 0, -5), Pt3D(0, 0, 5))});
             s->m_constructDoubles[0] = 90.0;
             return s;
         },
         M_PI},
        {"polyconic by rho",
         [](SurfaceKindsTest& t) {
             std::vector<EntData*> p = PolyconicEdges(t, 1);
             p.push_back(Rho(t));
             p.push_back(Spine(t));
             return t.Surface(26, LINK_POLY_SURF, p);
         },
         kBendArea, false, Pt3D(5, 0, 0)},
        {"net",
         [](SurfaceKindsTest& t) {
             ASurfClass* s = t.Surface(
                 251, LINK_SURFACE_NET,
                 {t.Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), t.Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0)),
                  t.Line(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), t.Line(Pt3D(2, 0, 0), Pt3D(2, 1, 0))});
             // The first two curves, along x, form the first family; the other two, at x = 0 and x
             // = 2, form the second.
             s->m_s1 = 2;
             return s;
         },
         2.0},
    };
    return cases;
}

// The failure part at the end runs for the rows that stay put as well, so each kind is also
// checked for keeping its body.
TEST_F(SurfaceKindsTest, EveryKindFollowsItsMovedParentsThroughUndoAndRedo) {
    for (const Case& c : Kinds()) {
        SCOPED_TRACE(c.name);
        NewDocument();
        ASurfClass* s = c.build(*this);
        ASSERT_EQ(s->Regen(), 1);
        EXPECT_EQ(s->m_regenStatus, 0);
        const double area = Area(s);
        // Fitted kinds only approximate the exact figure, hence a relative 1e-3 here. Later checks
        // compare the surface with its own first area at a relative 1e-6.
        if (c.area > 0)
            EXPECT_NEAR(area / c.area, 1.0, 1e-3);
        else
            EXPECT_GT(area, 0);
        const Pt3D low = Low(s);

        // The parent curves move (up by 5 unless the case says otherwise) in one undoable edit of
        // their points; the pass rebuilds the surface there.
        const std::vector<EntData*> parents = Parents(s);
        ASSERT_FALSE(parents.empty());
        if (c.staysPut) {
            EXPECT_EQ(LowZ(s), low.z);
        } else {
            ASSERT_EQ(undo->InitList("move", 1), 1);
            for (EntData* p : parents) {
                // The points must be saved before they change, or undo would bring back the moved
                // ones.
                undo->SavePts(p);
                for (long i = 0; i < p->NumDefPts; ++i)
                    p->AccessPts(0)[i] = p->AccessPts(0)[i] + c.shift;
                // The parent is rebuilt from its new points first, so that the surface reads the
                // moved curve when the pass reaches it.
                p->Regen();
                LINK_SetRegenDue(1, p);
            }
            undo->CloseList();
            // The test never regenerates the surface itself: marking the parents due has to be
            // enough for the pass to rebuild it.
            ASSERT_EQ(LINKUIO_RegenAll(1), 1);
            const auto at = [&](Pt3D want, const char* when) {
                const Pt3D got = Low(s);
                EXPECT_NEAR(got.x, want.x, 1e-6) << when;
                EXPECT_NEAR(got.y, want.y, 1e-6) << when;
                EXPECT_NEAR(got.z, want.z, 1e-6) << when;
            };
            at(low + c.shift, "moved");
            EXPECT_NEAR(Area(s), area, 1e-6 * area);

            // Nothing is regenerated by hand after the undo, so the surface has to come back
            // through the undo itself.
            undo->PerformUndo(0);
            at(low, "undone");
            EXPECT_NEAR(Area(s), area, 1e-6 * area);
            undo->PerformRedo(0);
            at(low + c.shift, "redone");
            EXPECT_EQ(s->m_regenStatus, 0);
            // The list belongs to the fixture and outlasts this document, so its records go before
            // the next row starts a new one.
            undoList_.ClearUndo();
            undoList_.ClearRedo();
        }

        // Without its parents the surface cannot be rebuilt: it keeps its body, is marked failed
        // and its child is not asked to follow.
        auto* child = Add<ASurfClass>();
        child->m_flags.SetSubType(223);
        LINK_AddPCLink(s, child, LINK_SURFACE_OFFSET, 0, LINK_CLASS_NORMAL);
        // The child's mark is cleared after linking, so finding it set later could only mean that
        // the failed Regen passed it on.
        LINK_SetDueMark(child, 0);
        for (EntData* p : parents)
            LINK_RemovePCLink(p, s);
        ENTITY* body = GEI_GetEntity(s);
        LINK_SetDueMark(s, 1);
        EXPECT_EQ(s->Regen(), 0);
        // Comparing pointers shows that the very same body is still bound, not a rebuilt one of
        // equal shape.
        EXPECT_EQ(GEI_GetEntity(s), body);
        EXPECT_EQ(s->m_regenStatus, 3);
        // The surface's own mark is cleared even though the rebuild failed; the failure is kept in
        // m_regenStatus.
        EXPECT_EQ(s->m_flags.regenDue, 0);
        EXPECT_EQ(child->m_flags.regenDue, 0);
    }
}

// What the modeler cannot build is told once; the surface keeps the body it had.
TEST_F(SurfaceKindsTest, ABranchedSkinIsRefusedOnceAndKeepsItsBody) {
    // A ruled surface is built first so that there is a body to keep when the later kind fails.
    ASurfClass* s =
        Surface(11, LINK_RULED_SURF,
                {Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0))});
    ASSERT_EQ(s->Regen(), 1);
    ENTITY* body = GEI_GetEntity(s);
    // The ruled parents are unlinked before the kind changes, leaving just the branched links to
    // be found.
    LINK_RemoveLinks(s, 0, 0);
    s->m_flags.SetSubType(69);
    // A closed trunk and branches, one of them open: not all closed or all open.
    for (EntData* e : {static_cast<EntData*>(Circle(Pt3D(0, 0, 0), 1)),
                       static_cast<EntData*>(Circle(Pt3D(-1, 0, 2), 0.5)),
                       static_cast<EntData*>(Line(Pt3D(1, 0, 2), Pt3D(2, 0, 2)))})
        LINK_AddPCLink(e, s, LINK_BRANCHED_SURF, 0, LINK_CLASS_NORMAL);
    s->m_s1 = 1; // the trunk
    s->m_s2 = 2; // two branches of one curve each
    s->m_constructDoubles[0] = s->m_constructDoubles[1] = 1;
    // Emptied right before the call under test, so the count of one belongs to this Regen alone.
    boxes_.clear();
    LINK_SetDueMark(s, 1);
    EXPECT_EQ(s->Regen(), 0);
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(s), body);
    EXPECT_EQ(s->m_regenStatus, 3);
}

} // namespace
