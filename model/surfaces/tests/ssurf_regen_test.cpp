// The surface regeneration's construction routines: each kind finds its parents by its link
// kind and rebuilds its body through its operation; too few parents fail and keep the body.

#include "model/curves/line.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen.h"

#include <cmath>
#include <vector>

namespace {

// Calls Regen directly on surfaces linked to hand-made parents and checks three things that go
// together: the return value, m_regenStatus (0 after success, 3 after failure) and the body. Most
// tests follow one order: link the parents, mark the surface due, set the construction values,
// regenerate, then remove the links. Linked() does the first two steps. The message boxes
// collected in boxes tell whether a failure was reported to the user or passed in silence. The
// last test stands apart and copies display attributes between two bare surfaces.
class SurfaceRegenTest : public CurveEntityTest {
protected:
    LineClass* Line(Pt3D a, Pt3D b) { return Own(new LineClass(a, b)); }
    std::vector<EntData*> Square(double z) {
        return {Line(Pt3D(0, 0, z), Pt3D(1, 0, z)), Line(Pt3D(1, 0, z), Pt3D(1, 1, z)),
                Line(Pt3D(1, 1, z), Pt3D(0, 1, z)), Line(Pt3D(0, 1, z), Pt3D(0, 0, z))};
    }
};

// Rows with result 0 have too few parents. Their surface never had a body, so none may be there
// afterwards, and the row's area goes unused.
TEST_F(SurfaceRegenTest, ConstructionKindsRebuildFromTheirParents) {
    struct Case {
        const char* name;
        unsigned char kind;
        short link;
        std::vector<EntData*> parents;
        short result;
        double area;
    };
    const Case cases[] = {
        {"ruled between two lines",
         11,
         LINK_RULED_SURF,
         {Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), Line(Pt3D(0, 0, 1), Pt3D(2, 0, 1))},
         1,
         2.0},
        {"ruled with one line", 11, LINK_RULED_SURF, {Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0))}, 0, 0},
        {"cover of a square", 14, LINK_COONS_SURF, Square(0), 1, 1.0},
        {"cover without a boundary", 14, LINK_COONS_SURF, {}, 0, 0},
        {"two-point sweep", 28, LINK_SWEEP_SURF, {Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0))}, 1, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(c.kind);
        // The direction in which the two-point sweep carries its line; 3 long and 1.0 far gives
        // the area 3.
        s->m_xAxis = Pt3D(0, 0, 1);
        s->m_constructDoubles[0] = 1.0; // the two-point sweep's length
        for (EntData* p : c.parents)
            LINK_AddPCLink(p, s, c.link, 0, LINK_CLASS_NORMAL);
        LINK_SetDueMark(s, 1);
        EXPECT_EQ(s->Regen(), c.result);
        EXPECT_EQ(s->m_regenStatus, c.result ? 0 : 3);
        if (c.result) {
            double area = 0;
            ASSERT_EQ(GEI_SurfaceArea(s, &area), 1);
            EXPECT_NEAR(area, c.area, 1e-6);
        } else {
            EXPECT_EQ(GEI_GetEntity(s), nullptr);
        }
        // The links to the parents are taken off before the surface's modeler side is deleted.
        LINK_RemoveLinks(s, 0, 0);
        GEI_Delete(s);
    }
}

// A surface of the kind whose parents are linked by the kind, in order, and due.
ASurfClass* Linked(unsigned char kind, short link, std::vector<EntData*> const& parents) {
    // The new surface belongs to nobody yet; the callers here wrap the result in Own.
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(kind);
    for (EntData* p : parents)
        LINK_AddPCLink(p, s, link, 0, LINK_CLASS_NORMAL);
    LINK_SetDueMark(s, 1);
    return s;
}

TEST_F(SurfaceRegenTest, AFullTurnOfAHalfCircleHasTheSpheresArea) {
    // The half circle starts at (0, -1, 0), passes (1, 0, 0) and ends at (0, 1, 0), so both ends
    // lie on the axis and the full turn closes into a sphere of radius 1.
    CircleClass* half = Arc3(Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    auto* s = Own(Linked(12, LINK_SOR_SURF, {half}));
    const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
    // The axis is held in the surface's own two points, which must be set before Regen; only the
    // profile is a parent.
    s->AssignPts(axis, 2);
    s->m_constructDoubles[0] = 360.0;
    ASSERT_EQ(s->Regen(), 1);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(s, &area), 1);
    EXPECT_NEAR(area / (4 * M_PI), 1.0, 1e-6);
    LINK_RemoveLinks(s, 0, 0);
}

// A bend reads its axis or curve only once every input is there; what the modeler cannot bend
// is told once, and the surface keeps the body it had.
TEST_F(SurfaceRegenTest, BendsCheckTheirInputsAndKeepTheirBodyWhenRefused) {
    // body and guide say which of the two inputs gets linked. With either one missing Regen fails
    // in silence, alerts 0; with both there the modeler is asked, refuses, and one message
    // appears.
    struct Case {
        const char* name;
        unsigned char kind;
        bool body, guide;
        size_t alerts;
    };
    const Case cases[] = {
        {"about an axis without a body", 70, false, true, 0},
        {"about an axis without the axis", 70, true, false, 0},
        {"along a curve without the curve", 71, true, false, 0},
        {"along a curve without a body", 71, false, true, 0},
        {"about an axis the modeler cannot bend", 70, true, true, 1},
        {"along a curve the modeler cannot bend", 71, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The surface has a body of its own first: a ruled strip of area 2.
        auto* s =
            Own(Linked(11, LINK_RULED_SURF,
                       {Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), Line(Pt3D(0, 0, 1), Pt3D(2, 0, 1))}));
        ASSERT_EQ(s->Regen(), 1);
        ENTITY* before = GEI_GetEntity(s);
        // Unlinking leaves the strip's body in place but takes its parents away, so the bend can't
        // mistake them for its own inputs.
        LINK_RemoveLinks(s, 0, 0);
        // The body to bend is a flat 2 by 1 strip at z = 5, unlinked from its lines once it is
        // built.
        auto* body =
            Own(Linked(11, LINK_RULED_SURF,
                       {Line(Pt3D(0, 0, 5), Pt3D(2, 0, 5)), Line(Pt3D(0, 1, 5), Pt3D(2, 1, 5))}));
        ASSERT_EQ(body->Regen(), 1);
        LINK_RemoveLinks(body, 0, 0);
        s->m_flags.SetSubType(c.kind);
        // Body and guide hang on the same link kind, so the kind alone doesn't tell them apart.
        if (c.body) LINK_AddPCLink(body, s, LINK_SOLID_BEND, 0, LINK_CLASS_NORMAL);
        if (c.guide)
            LINK_AddPCLink(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 3)), s, LINK_SOLID_BEND, 0,
                           LINK_CLASS_NORMAL);
        boxes.clear();
        LINK_SetDueMark(s, 1);
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->m_regenStatus, 3);
        // The same pointer as before: a refused bend must not touch the body that the surface
        // already had.
        EXPECT_EQ(GEI_GetEntity(s), before);
        EXPECT_EQ(boxes.size(), c.alerts);
        LINK_RemoveLinks(s, 0, 0);
    }
}

// The cases differ in how many curves they link and how S1 divides them. A net of 3 + 2 builds,
// while 3 + 1 leaves a single curve in the second family and fails.
TEST_F(SurfaceRegenTest, PartsOfTheirParentListsGoToTheRightFamilies) {
    // A net's first family holds the S1 word's number of curves, the rest the second.
    struct Case {
        const char* name;
        unsigned char kind;
        short link;
        short s1;
        int curves;
        short result;
    };
    const Case cases[] = {
        {"net of 3 + 2", 251, LINK_SURFACE_NET, 3, 5, 1},
        {"net of 3 + 1", 251, LINK_SURFACE_NET, 3, 4, 0},
        {"ruled through three curves", 11, LINK_RULED_SURF, 0, 3, 1},
        {"branched of two curves", 69, LINK_BRANCHED_SURF, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntData*> parents;
        // Curves along x at y = 0, 1, 2 then across at x = 0, 1 (for the net's second family).
        for (int i = 0; i < c.curves; ++i) {
            // Kinds other than the net have no second family, so all their curves run along x. For
            // the net of 3 + 2, i = 0..2 gives lines at y = 0, 1, 2, and i = 3, 4 gives lines at x
            // = 0 and 1 from y = 0 to 2, crossing all three.
            const int first = c.kind == 251 ? c.s1 : c.curves;
            if (i < first)
                parents.push_back(Line(Pt3D(0, i, 0), Pt3D(1, i, 0)));
            else
                parents.push_back(Line(Pt3D(i - first, 0, 0), Pt3D(i - first, first - 1, 0)));
        }
        auto* s = Own(Linked(c.kind, c.link, parents));
        // Linked leaves S1 alone, so it is set here, before Regen divides the list by it.
        s->m_s1 = c.s1;
        boxes.clear();
        EXPECT_EQ(s->Regen(), c.result);
        if (c.kind == 69) {
            EXPECT_TRUE(boxes.empty()) << "too few curves ask nothing of the modeler";
        }
        LINK_RemoveLinks(s, 0, 0);
    }
}

TEST_F(SurfaceRegenTest, ADraftWithoutAnEdgeIdTakesTheS1Word) {
    auto* owner =
        Own(Linked(11, LINK_RULED_SURF,
                   {Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0))}));
    ASSERT_EQ(owner->Regen(), 1);
    auto* s = Own(Linked(27, LINK_TANGENT_SURF, {owner}));
    s->m_s1 = 7;
    // 0 means that no edge id is stored, and Regen then copies the S1 word, 7, into this slot as
    // 7.0.
    s->m_constructDoubles[4] = 0.0;
    // The result is left unchecked because the test is about the slot being filled, not about
    // whether the draft gets built.
    s->Regen();
    EXPECT_EQ(s->m_constructDoubles[4], 7.0);
    LINK_RemoveLinks(s, 0, 0);
    // The owner is itself a child of two lines, so its own links are removed as well.
    LINK_RemoveLinks(owner, 0, 0);
}

TEST_F(SurfaceRegenTest, CopyFontCarriesTheDisplayAttributes) {
    ASurfClass a, b;
    a.m_flags.resolution = 4;
    a.m_flags.layerId = 9;
    a.m_reversed = 1;
    // The two counts differ, so a copy that swapped them would be noticed.
    a.m_isoU = 3;
    a.m_isoV = 5;
    a.m_displayMethod = 101;
    SURFU_CopyFont(&a, &b);
    EXPECT_EQ(b.m_flags.resolution, 4);
    EXPECT_EQ(b.m_flags.layerId, 9);
    EXPECT_EQ(b.m_reversed, 1);
    EXPECT_EQ(b.m_isoU, 3);
    EXPECT_EQ(b.m_isoV, 5);
    EXPECT_EQ(b.m_displayMethod, 101);
    // A null on either side must simply be survived; nothing is checked after these calls.
    SURFU_CopyFont(nullptr, &b);
    SURFU_CopyFont(&a, nullptr);
}

} // namespace
