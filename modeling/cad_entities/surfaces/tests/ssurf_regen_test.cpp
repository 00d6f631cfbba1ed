// The surface regeneration's construction routines: each kind finds its parents by its link
// kind and rebuilds its body through its operation; too few parents fail and keep the body.

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_measure.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/tests/curves_fixture.h"
#include "modeling/cad_entities/surfaces/ssurf.h"

#include <vector>

namespace {

// Builds surfaces by hand, links line entities to them as parents and checks what Regen makes of
// each construction kind. The cases form a table: a row gives the subtype, link kind, parents,
// expected return value and area. One loop creates the surface, links the parents, flags it for
// regeneration and runs it. A row expecting success checks the area, one expecting failure checks
// that no body is bound.
class SurfaceRegenTest : public CurveEntityTest {
protected:
    LineClass* Line(Pt3D a, Pt3D b) { return Own(new LineClass(a, b)); }
    // The four edges run head to tail and close at the start, bounding a unit square at height z.
    std::vector<EntData*> Square(double z) {
        return {Line(Pt3D(0, 0, z), Pt3D(1, 0, z)), Line(Pt3D(1, 0, z), Pt3D(1, 1, z)),
                Line(Pt3D(1, 1, z), Pt3D(0, 1, z)), Line(Pt3D(0, 1, z), Pt3D(0, 0, z))};
    }
};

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
        {"cover of a square", 14, LINK_EDGE_SURF, Square(0), 1, 1.0},
        {"cover without a boundary", 14, LINK_EDGE_SURF, {}, 0, 0},
        {"two-point sweep", 28, LINK_SWEEP_SURF, {Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0))}, 1, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(c.kind);
        // The sweep row's line is 3 long, so a length of 1 gives the expected area 3.0.
        s->m_xAxis = Pt3D(0, 0, 1);
        s->m_constructDoubles[0] = 1.0; // the two-point sweep's length
        for (EntData* p : c.parents)
            LINK_AddPCLink(p, s, c.link, 0, LINK_CLASS_NORMAL);
        s->m_flags.SetRegenDue(1);
        EXPECT_EQ(s->Regen(), c.result);
        // A successful regeneration leaves status 0, a failed one 3.
        EXPECT_EQ(s->m_regenStatus, c.result ? 0 : 3);
        if (c.result) {
            double area = 0;
            ASSERT_EQ(GEI_SurfaceArea(s, &area), 1);
            EXPECT_NEAR(area, c.area, 1e-6);
        } else {
            EXPECT_EQ(GEI_GetEntity(s), nullptr);
        }
        LINK_RemoveLinks(s, 0, 0);
        GEI_Delete(s);
    }
}

} // namespace
