// Skins, branched skins, lofted skins and nets: the forms chosen by the surface's settings, the
// process-wide settings read back as they were, clean refusals and the edges lofts start from.

#include "model/modeler/gei_surface_skins.h"

#include <cmath>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;

class SkinsTest : public CurvesTest {
protected:
    ASurfClass* Surface() { return Make<ASurfClass>(); }
    double Area(EntData* e) {
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
    kvoList Circles(std::initializer_list<double> heights) {
        kvoList l;
        for (double z : heights)
            l.Add(Arc(Pt3D(0, 0, z), 1, 0, 360));
        return l;
    }
    kvoList Rectangle(double x0, double y0, double x1, double y1) {
        kvoList l;
        l.Add(Line(Pt3D(x0, y0, 0), Pt3D(x1, y0, 0)));
        l.Add(Line(Pt3D(x1, y0, 0), Pt3D(x1, y1, 0)));
        l.Add(Line(Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)));
        l.Add(Line(Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)));
        return l;
    }
    // A plate with its edges' ids; the id of the edge whose middle is nearest `near`.
    long EdgeId(ASurfClass* s, Pt3D near) {
        long best = -1;
        double d = 1e300;
        for (ENTITY* e : gei_test::Edges(GEI_GetEntity(s))) {
            const Pt3D m = EdgePos(static_cast<EDGE*>(e), 0.5);
            if ((m - near).length() < d) {
                d = (m - near).length();
                best = GEI_GetId(e);
            }
        }
        return best;
    }
    int Option(const char* name) {
        int v = -1;
        EXPECT_TRUE(api_get_int_option(name, v).ok());
        return v;
    }
};

TEST_F(SkinsTest, SkinsFollowTheirClosedAndSolidOptions) {
    struct Case {
        const char* name;
        short option;
        double area;     // of the sheet
        bool closedBody; // the body closes a volume
    } const cases[] = {
        {"open", 0, 2 * kPi * 2, false},
        {"closed and solid", 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList sections = Circles({0, 1, 2});
        ASurfClass* s = Surface();
        s->m_s2 = c.option;
        ASSERT_EQ(GEI_SkinSurface(&sections, nullptr, s, 1), 1);
        if (c.area > 0) {
            EXPECT_NEAR(Area(s), c.area, 1e-3);
        }
        EXPECT_EQ(GEI_ClosedBody(static_cast<BODY*>(GEI_GetEntity(s)), 0) != 0, c.closedBody);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SkinsTest, SettingsChangedForASkinReadTheirEarlierValues) {
    kvoList sections = Circles({0, 2});
    kvoList guides;
    guides.Add(Line(Pt3D(1, 0, 0), Pt3D(1, 0, 2)));
    const double resabs = SPAresabs;
    for (int corners : {0, 1}) {
        SCOPED_TRACE(corners);
        api_set_int_option("align_corners", corners);
        api_set_int_option("match_corners", corners);
        globals->m_interruptOn = static_cast<unsigned char>(corners);
        ASSERT_EQ(GEI_SkinSurface(&sections, nullptr, Surface(), 1), 1);
        // Along the guide at the loosened tolerance, the tolerance back as it was: a cylinder.
        ASurfClass* guided = Surface();
        ASSERT_EQ(GEI_SkinSurface(&sections, &guides, guided, 0), 1);
        EXPECT_NEAR(Area(guided), 2 * kPi * 2, 1e-3);
        EXPECT_EQ(Option("align_corners"), corners);
        EXPECT_EQ(Option("match_corners"), corners);
        EXPECT_EQ(globals->m_interruptOn, corners);
        EXPECT_EQ(double(SPAresabs), resabs);
    }
    SetCornerOption(1);
    EXPECT_EQ(Option("align_corners"), 1);
    EXPECT_EQ(Option("match_corners"), 1);
}

TEST_F(SkinsTest, DraftedAndPerpendicularSkinsAreMadeAndTheirRefusalsShownOnce) {
    struct Case {
        const char* name;
        double v5, v6;
        int16_t perpendicular;
        short option;
        bool lines; // sections of lines, which lie in no one plane
        short result;
        double area; // of the sheet, when made (0: not measured)
    } const cases[] = {
        // Ten degrees out at the start and ten in at the end: a barrel, wider than the
        // cylinder's 2 pi 2.
        {"draft angles stored beyond 180", 370, 350, 0, 0, false, 1, -1},
        {"only one angle stored: no draft", 0, 350, 0, 0, false, 1, 2 * kPi * 2},
        // Coaxial circles left along their normals: the cylinder itself.
        {"perpendicular", 0, 0, 1, 0, false, 1, 2 * kPi * 2},
        {"perpendicular to lines", 0, 0, 1, 0, true, 0, 0},
        {"a closed skin ignores perpendicular", 0, 0, 1, 2, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        kvoList sections = Circles({0, 1, 2});
        if (c.lines) {
            sections = kvoList();
            for (double z : {0.0, 1.0, 2.0})
                sections.Add(Line(Pt3D(0, 0, z), Pt3D(1, 0, z)));
        }
        ASurfClass* s = Surface();
        s->m_constructDoubles[4] = c.v5;
        s->m_constructDoubles[5] = c.v6;
        s->m_intA = c.perpendicular;
        s->m_s2 = c.option;
        EXPECT_EQ(GEI_SkinSurface(&sections, nullptr, s, 1), c.result);
        EXPECT_EQ(boxes.size(), c.result ? 0u : 1u);
        if (c.result && c.area > 0) {
            EXPECT_NEAR(Area(s), c.area, 1e-3);
        }
        if (c.result && c.area < 0) {
            EXPECT_GT(Area(s), 2 * kPi * 2 + 0.05);
        }
        // Report 0 keeps the alert back.
        boxes.clear();
        EXPECT_EQ(GEI_SkinSurface(&sections, nullptr, s, 0), c.result);
        EXPECT_TRUE(boxes.empty());
    }
    // One section is the modeler's error 1.
    boxes.clear();
    kvoList one = Circles({0});
    EXPECT_EQ(GEI_SkinSurface(&one, nullptr, Surface(), 1), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SkinsTest, BranchedSkinsCheckTheirSizesAgainstTheCurves) {
    kvoList curves = Circles({0, 1, 2, 3});
    struct Case {
        const char* name;
        short trunk, branches;
        double sizes[6];
        size_t alerts;
    } const cases[] = {
        {"no trunk", 0, 2, {1, 1}, 0},        {"trunk too long", 201, 2, {1, 1}, 0},
        {"one branch", 1, 1, {1}, 1},         {"branches beyond the curves", 1, 2, {2, 2}, 0},
        {"an empty branch", 1, 2, {1, 0}, 0}, {"eight branches", 1, 8, {1, 1, 1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        ASurfClass* s = Surface();
        s->m_s1 = c.trunk;
        s->m_s2 = c.branches;
        for (int j = 0; j < 6; ++j)
            s->m_constructDoubles[j] = c.sizes[j];
        EXPECT_EQ(GEI_BranchedSurface(&curves, s), 0);
        EXPECT_EQ(boxes.size(), c.alerts);
        EXPECT_EQ(GEI_GetEntity(s), nullptr);
    }
    // Sizes that fit: the trunk's circle splits into two circles beside its axis, one sheet
    // larger than one branch's frustum (pi 1.4 sqrt(9.36) = 13.46), less than two.
    kvoList fork;
    fork.Add(Arc(Pt3D(0, 0, 0), 1, 0, 360));
    fork.Add(Arc(Pt3D(-0.5, 0, 3), 0.4, 0, 360));
    fork.Add(Arc(Pt3D(0.5, 0, 3), 0.4, 0, 360));
    boxes.clear();
    ASurfClass* s = Surface();
    s->m_s1 = 1;
    s->m_s2 = 2;
    s->m_constructDoubles[0] = s->m_constructDoubles[1] = 1;
    ASSERT_EQ(GEI_BranchedSurface(&fork, s), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_GT(Area(s), 13.0);
    EXPECT_LT(Area(s), 2 * 13.46);
    // A trunk line divided between two branch lines: two trapezoids of 3.75 each.
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    open.Add(Line(Pt3D(-1, 0, 3), Pt3D(0.5, 0, 3)));
    open.Add(Line(Pt3D(1.5, 0, 3), Pt3D(3, 0, 3)));
    ASurfClass* flat = Surface();
    flat->m_s1 = 1;
    flat->m_s2 = 2;
    flat->m_constructDoubles[0] = flat->m_constructDoubles[1] = 1;
    ASSERT_EQ(GEI_BranchedSurface(&open, flat), 1);
    EXPECT_NEAR(Area(flat), 7.5, 1e-6);
    EXPECT_TRUE(boxes.empty());
    // A closed trunk with open branches reaches the modeler, which refuses it: told once.
    kvoList mixed;
    mixed.Add(Arc(Pt3D(0, 0, 0), 1, 0, 360));
    mixed.Add(open.Data(1));
    mixed.Add(open.Data(2));
    ASurfClass* refused = Surface();
    refused->m_s1 = 1;
    refused->m_s2 = 2;
    refused->m_constructDoubles[0] = refused->m_constructDoubles[1] = 1;
    EXPECT_EQ(GEI_BranchedSurface(&mixed, refused), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(refused), nullptr);
}

TEST_F(SkinsTest, LoftsStartFromEdgesOfSurfacesAndCurves) {
    // A plate below and a curve above its edge y = 1: the loft leaves the plate tangentially.
    kvoList rect = Rectangle(0, 0, 1, 1);
    ASurfClass* plate = Surface();
    ASSERT_EQ(GEI_NSidedSurf(&rect, plate), 1);
    kvoList sections;
    sections.Add(plate);
    sections.Add(Line(Pt3D(0, 2, 1), Pt3D(1, 2, 1)));
    ASurfClass* loft = Surface();
    loft->m_constructDoubles[0] = 1.0;
    loft->m_constructDoubles[1] = 1.0;
    loft->m_constructDoubles[2] = double(EdgeId(plate, Pt3D(0.5, 1, 0)));
    ASSERT_EQ(GEI_LoftedSkin(&sections, loft), 1);
    double u = 0, v = 0;
    Pt3D foot, normal;
    ASSERT_EQ(loft->ProjectPt(Pt3D(0.5, 1, 0), &u, &v, &foot, &normal), 1);
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-3);

    // Only one section with an edge: the modeler's error 1.
    boxes.clear();
    loft->m_constructDoubles[2] = 987654;
    ENTITY* kept = GEI_GetEntity(loft);
    EXPECT_EQ(GEI_LoftedSkin(&sections, loft), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(loft), kept);
}

TEST_F(SkinsTest, NetsWithASurfaceEdgeAreBuiltFromEdges) {
    // The plate's edge y = 0 and a line at y = 1 against two lines across: the unit square.
    kvoList rect = Rectangle(0, -1, 1, 0);
    ASurfClass* plate = Surface();
    ASSERT_EQ(GEI_NSidedSurf(&rect, plate), 1);
    kvoList first, second;
    first.Add(Line(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    first.Add(Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    second.Add(plate);
    second.Add(Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    ASurfClass* net = Surface();
    net->m_constructDoubles[2] = double(EdgeId(plate, Pt3D(0.5, 0, 0)));
    ASSERT_EQ(GEI_NetSurface(&first, &second, net, 1), 1);
    EXPECT_NEAR(Area(net), 1.0, 1e-6);
    // Without that edge the net cannot be made: it fails, keeping its body.
    ENTITY* kept = GEI_GetEntity(net);
    net->m_constructDoubles[2] = 987654;
    EXPECT_EQ(GEI_NetSurface(&first, &second, net, 0), 0);
    EXPECT_EQ(GEI_GetEntity(net), kept);
    kvoList empty;
    EXPECT_EQ(GEI_NetSurface(&first, &empty, net, 1), 0);
}

TEST_F(SkinsTest, FindEdgeFindsTheCopyOfAnEdgeInASheetOfItsFace) {
    BODY* block = Keep(gei_test::Block(2, 2, 2));
    auto* edge = static_cast<EDGE*>(gei_test::Edges(block).at(0));
    FACE* face = edge->coedge()->loop()->face();
    BODY* sheet = nullptr;
    FACE* faces[] = {face};
    ASSERT_TRUE(api_sheet_from_ff(1, faces, sheet).ok());
    Keep(sheet);
    EDGE* copy = findEdge(edge, sheet);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, edge);
    for (double t : {0.0, 0.5, 1.0})
        EXPECT_LT((EdgePos(copy, t) - EdgePos(edge, t)).length(), 1e-9);
    // An edge of another face is in no sheet of this one.
    BODY* other = Keep(gei_test::Block(1, 1, 1));
    EXPECT_EQ(findEdge(static_cast<EDGE*>(gei_test::Edges(other).at(0)), sheet), nullptr);
}

} // namespace
