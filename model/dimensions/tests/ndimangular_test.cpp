// Angular dimensions: the sector of the quadrant point, arc point counts, arcs continued to the
// arc location, rays of line ends on the vertex, drags, standards, old four-point records,
// parallel lines and explosion.
#include "model/dimensions/ndimangular.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/solids/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Angles are in degrees, counterclockwise from the x axis, and the vertex of the tests is the
// origin, so a point's length is also its arc radius.
Pt3D Polar(double degrees, double r) {
    const double a = degrees * M_PI / 180;
    return Pt3D(r * std::cos(a), r * std::sin(a), 0);
}

Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

// Two lines through the origin: the x axis and one at phi degrees; the dimension linked to
// both with its quadrant point and arc location at the given polar points.
struct Fixture {
    // The lines are declared before the dimension and therefore outlive it, since members are
    // destroyed in reverse order.
    LineClass first{Pt3D(-2, 0, 0), Pt3D(2, 0, 0)};
    LineClass second;
    std::unique_ptr<AngularDimen> dim = std::make_unique<AngularDimen>();
    Fixture(double phi, Pt3D const& quadrant, Pt3D const& location)
        : second(Polar(phi + 180, 2), Polar(phi, 2)) {
        // The order of the points is fixed: 0 and 1 are the first line, 2 and 3 the second, 4 is
        // the arc location and 5 the quadrant point.
        const Pt3D pts[6] = {first.GetPts(0),  first.GetPts(1), second.GetPts(0),
                             second.GetPts(1), location,        quadrant};
        dim->AssignPts(pts, 6);
        dim->WitnessStart(1);
        dim->WitnessEnd(1);
        LINK_AddPCLink(&first, dim.get(), kDimLinkRadial, 0, 1);
        LINK_AddPCLink(&second, dim.get(), kDimLinkRadial, 0, 1);
    }
    // The links are taken off while the lines and the dimension still exist; the members go after
    // this body has run.
    ~Fixture() {
        LINK_RemovePCLink(&first, dim.get());
        LINK_RemovePCLink(&second, dim.get());
    }
};

TEST(AngularDimenTest, TheQuadrantPointsSectorIsMeasuredWithItsArc) {
    struct Case {
        double phi, quadrant, location;
        double value;
        long points;
        long kind;
    };
    // The lines cut the plane into four sectors. With phi = 120 a quadrant point at 150 lies
    // between 120 and 180 and measures 60, while one at 240 lies between 180 and 300 and measures
    // 120. An arc up to 90 degrees has 30 points, a wider one 60. In the last two cases the
    // location is outside the 0 to 60 sector: at 100 it is past the second ray (kind 1), at 300
    // before the first (kind 2).
    const Case cases[] = {
        {90, 45, 45, 90, 30, 0},    {91, 45, 45, 91, 60, 0},     {120, 60, 60, 120, 60, 0},
        {120, 150, 150, 60, 30, 0}, {120, 240, 240, 120, 60, 0}, {120, 330, 330, 60, 30, 0},
        {60, 30, 100, 60, 30, 1},   {60, 30, 300, 60, 30, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phi << " " << c.quadrant << " " << c.location);
        Fixture f(c.phi, Polar(c.quadrant, 1), Polar(c.location, 1.5));
        ASSERT_EQ(f.dim->Regen(), 1);
        EXPECT_NEAR(f.dim->GetDimValue(), c.value, 1e-9);
        // The first entry of dimLinePts is no position: its x holds the point count of the main
        // arc and its y the kind of continuation.
        EXPECT_EQ(long(f.dim->dimLinePts[0].x), c.points);
        EXPECT_EQ(long(f.dim->dimLinePts[0].y), c.kind);
        // A continued arc is stored after the main one with as many points again, so the total
        // doubles.
        ASSERT_EQ(f.dim->m_numDPts, c.kind ? 2 * c.points : c.points);
        // The arc runs at the location's radius from the first ray to the second.
        for (long i = 0; i < f.dim->m_numDPts; ++i)
            EXPECT_NEAR(Pt3D(f.dim->m_dpts[i]).length(), 1.5, 1e-4);
        const double mid = c.quadrant * M_PI / 180;
        const Pt3D q(std::cos(mid), std::sin(mid), 0);
        const Pt3D m(f.dim->m_dpts[c.points / 2]);
        // Both vectors are brought to length 1, so their product is the cosine of the angle
        // between them. M_PI / 360 halves the value and turns it into radians: for 60 degrees the
        // arc's middle point must lie within 30 degrees of the quadrant direction.
        EXPECT_GT((m.x * q.x + m.y * q.y) / 1.5, std::cos(c.value * M_PI / 360) - 1e-3)
            << "the main arc lies in the quadrant point's sector";
        EXPECT_STRNE(f.dim->GetTextPtr(kDimTextValue)->m_text, "");
    }
}

TEST(AngularDimenTest, AnEndOnTheVertexTakesItsLinesDirection) {
    AngularDimen d;
    // The first line ends 0.0005 from the vertex, too close to give a direction from there. The
    // direction is taken from the line itself, from x = -2 towards +x, and so the angle to the
    // second line at 45 degrees is still 45.
    const Pt3D pts[6] = {Pt3D(-2, 0, 0), Pt3D(0.0005, 0, 0), Pt3D(0, 0, 0),
                         Polar(45, 2),   Polar(20, 1),       Polar(20, 1)};
    d.AssignPts(pts, 6);
    Pt3D used[6];
    EXPECT_NEAR(AngularDimen::GetAngularValue(d, used), 45, 1e-6);
    EXPECT_NEAR(used[1].x, 2.0005, 1e-9) << "the ray runs on along the line";
    // The value never passes 180.
    const Pt3D wide[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0),
                          Polar(-30, 2), Polar(20, 1),  Polar(20, 1)};
    d.AssignPts(wide, 6);
    // The output array may be null when the value alone is wanted. Rays at 0 and -30 degrees give
    // 30, not 330.
    EXPECT_NEAR(AngularDimen::GetAngularValue(d, nullptr), 30, 1e-6);
}

TEST(AngularDimenTest, DraggingALinesEndReMeasuresAndADragMovesOnlyTheArc) {
    Fixture f(60, Polar(30, 1), Polar(30, 1.5));
    ASSERT_EQ(f.dim->Regen(), 1);
    // The characters are copied because Regen writes the value text again and the old pointer
    // could not serve for the comparison.
    const std::string before = f.dim->GetTextPtr(kDimTextValue)->m_text;
    f.second.m_pts[1] = Polar(80, 2);
    f.second.m_pts[0] = Polar(260, 2);
    // The line is regenerated before the dimension, which measures its parents and must find them
    // up to date.
    f.second.Regen();
    ASSERT_EQ(f.dim->Regen(), 1);
    EXPECT_NEAR(f.dim->GetDimValue(), 80, 1e-9);
    EXPECT_NE(before, f.dim->GetTextPtr(kDimTextValue)->m_text);
    const Pt3D loc = f.dim->GetPts(4), quad = f.dim->GetPts(5), start = f.dim->GetPts(0);
    // No point is selected, so the move is applied to the arc location alone; the line points and
    // the quadrant point stay, and with them the measured angle.
    f.dim->Modify(1, Move(0.5, 0.5), nullptr);
    EXPECT_NEAR(f.dim->GetPts(4).x, loc.x + 0.5, 1e-9);
    EXPECT_NEAR(f.dim->GetPts(5).x, quad.x, 1e-9);
    EXPECT_NEAR(f.dim->GetPts(0).x, start.x, 1e-9);
    EXPECT_NEAR(Pt3D(f.dim->m_dpts[0]).length(), (f.dim->GetPts(4)).length(), 1e-6)
        << "the arc follows its location";
}

TEST(AngularDimenTest, DualAndStackedStandardsBecomeTheFirst) {
    for (uint16_t standard : {6, 7, 8}) {
        SCOPED_TRACE(standard);
        Fixture f(60, Polar(30, 1), Polar(30, 1.5));
        // Regen replaces these standards in the dimension's own data, so the change lasts beyond
        // that one regeneration.
        f.dim->dimData.SetDimStandard(standard);
        ASSERT_EQ(f.dim->Regen(), 1);
        EXPECT_EQ(f.dim->dimData.GetDimStandard(), 1);
    }
}

TEST(AngularDimenTest, AnOldFourPointDimensionGetsItsArcOnTheBisector) {
    AngularDimen d;
    d.WitnessGap(0.1, 1);
    d.FirstOffset(0.4, 1);
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Polar(60, 3)};
    d.AssignPts(pts, 4);
    ASSERT_EQ(d.Regen(), 1);
    ASSERT_EQ(d.NumDefPts, 6);
    // The rays lie at 0 and 60 degrees, hence the bisector at 30. The radius starts from the
    // farther line end, 3 rather than 2, and adds the gap 0.1 and the first offset 0.4, which
    // makes 3.5. The arc location and the quadrant point are both put there.
    const Pt3D want = Polar(30, 3 + 0.1 + 0.4);
    for (int i : {4, 5}) {
        EXPECT_NEAR(d.GetPts(i).x, want.x, 1e-9);
        EXPECT_NEAR(d.GetPts(i).y, want.y, 1e-9);
    }
}

TEST(AngularDimenTest, ParallelLinesMeasureNothingAndKeepTheirPoints) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), b(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    AngularDimen d;
    const Pt3D pts[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0),
                         Pt3D(2, 1, 0), Pt3D(1, 3, 0), Pt3D(1, 3, 0)};
    d.AssignPts(pts, 6);
    LINK_AddPCLink(&a, &d, kDimLinkRadial, 0, 1);
    LINK_AddPCLink(&b, &d, kDimLinkRadial, 0, 1);
    // Parallel lines have no vertex, yet Regen still reports success: the value becomes 0, no arc
    // points are made and the definition points are left as they were.
    EXPECT_EQ(d.Regen(), 1);
    EXPECT_DOUBLE_EQ(d.GetDimValue(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(d.GetPts(i).y, pts[i].y);
    EXPECT_EQ(d.m_numDPts, 0);
    LINK_RemovePCLink(&a, &d);
    LINK_RemovePCLink(&b, &d);
}

// Two edges of one solid meeting at a corner: the dimension is linked to the solid, and each
// reference is measured along its own edge, when it is made and when it regenerates.
TEST(AngularDimenTest, TwoEdgesOfASolidAreMeasuredAlongTheirEdges) {
    BlockClass block(Pt3D(0, 0, 0), 4, 4, 2);
    block.CalcDisplayPts(1, 0);
    const Pt3D corner(2, 2, 2);
    CurveClass *alongX = nullptr, *alongY = nullptr;
    for (SolidEdgeCurve const& e : block.data.EdgeCurves) {
        CurveClass* c = e.curve;
        // Just straight edges with two points can serve as a line of the angle; the checks that
        // follow keep those that touch the corner and lie level, which leaves one along x and one
        // along y.
        if (!c || c->m_flags.type != ENT_LINE || c->NumDefPts != 2) continue;
        const Pt3D a = c->GetPts(0), b = c->GetPts(1);
        if ((a - corner).length() > 1e-9 && (b - corner).length() > 1e-9) continue;
        const Pt3D d = b - a;
        if (std::fabs(d.z) > 1e-9) continue;
        (std::fabs(d.x) > std::fabs(d.y) ? alongX : alongY) = c;
    }
    ASSERT_NE(alongX, nullptr);
    ASSERT_NE(alongY, nullptr);
    AngularDimen d;
    // The solid is linked twice, once for each reference. As both links lead to the same parent,
    // the edge ids set below are what tells the two lines apart.
    LINK_AddPCLink(&block, &d, kDimLinkRadial, 0, 1);
    LINK_AddPCLink(&block, &d, kDimLinkRadial, 0, 1);
    d.parentEdgeId1 = alongX->EdgeId();
    d.parentEdgeId2 = alongY->EdgeId();
    EntData* lines[2] = {alongX, alongY};
    const Pt3D inside(1.5, 1.5, 2);
    Pt3D pts[6];
    ASSERT_EQ(DIMANGLE_ProcessAngularLines(d, lines, inside, pts, 1), 1);
    // The processing call fills in the four line points; the arc location and the quadrant point
    // are set by the caller, here to one point inside the corner.
    pts[4] = pts[5] = inside;
    d.AssignPts(pts, 6);
    ASSERT_EQ(d.Regen(), 1);
    EXPECT_NEAR(d.GetDimValue(), 90, 1e-9);
    // Regeneration finds the lines again on the solid.
    d.m_pts[0] = Pt3D(-5, 3, 2), d.m_pts[1] = Pt3D(5, 3, 2);
    ASSERT_EQ(d.Regen(), 1);
    EXPECT_NEAR(d.GetDimValue(), 90, 1e-9);
    // The overwritten points lay at y = 3 but were still parallel to x, so 90 degrees alone would
    // prove nothing. The y of 2 shows that the edge was read from the solid again.
    EXPECT_NEAR(d.GetPts(0).y, 2, 1e-9);
    LINK_RemovePCLink(&block, &d);
}

TEST(AngularDimenTest, ExplodingGivesTheArcsArrowsAndExtensionLines) {
    struct Case {
        double location;
        long lines;
    };
    // At 100 degrees the location is outside the 60 degree sector, so the arc is continued and one
    // more line comes out than at 30.
    const Case cases[] = {{30, 5}, {100, 6}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.location);
        Fixture f(60, Polar(30, 1), Polar(c.location, 1.5));
        ASSERT_EQ(f.dim->Regen(), 1);
        kvoList pieces;
        f.dim->Explode(pieces);
        long lines = 0, arrows = 0, texts = 0;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            if (e->m_flags.type == ENT_LINE) {
                ++lines;
                arrows += e->m_flags.pen.QryShowArrowStart();
            } else if (e->m_flags.type == ENT_TEXT) {
                ++texts;
            }
            delete e;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arrows, 2);
        EXPECT_EQ(texts, 1);
    }
}

// The segments the drawing hook receives.
std::vector<std::pair<Pt3D, Pt3D>> gSegments;

TEST(AngularDimenTest, TheArcBreaksUnderTheValueAndExplodesWhole) {
    DimenKindDrawHooks& hooks = DIMEN_KindDrawHooks();
    const DimenKindDrawHooks saved = hooks;
    // The lambda captures nothing and so collects into a variable at namespace scope. A run of n
    // points gives n - 1 segments, and the condition i + 1 < n also covers runs of 0 or 1 points.
    hooks.polyline = [](Pt3D const* pts, long n, short) {
        for (long i = 0; i + 1 < n; ++i)
            gSegments.push_back({pts[i], pts[i + 1]});
    };
    Fixture f(90, Polar(45, 1), Polar(45, 1.5));
    // The extension lines are switched off so that the segments counted are those of the arc.
    f.dim->WitnessStart(0);
    f.dim->WitnessEnd(0);
    f.dim->TextPlacement(1);
    ASSERT_EQ(f.dim->Regen(), 1);
    TextClass* t = f.dim->GetTextPtr(kDimTextValue);
    ASSERT_NE(t, nullptr);
    Pt3D c[5];
    t->GetCornerPoints(0, t->m_pts[0], c);
    gSegments.clear();
    f.dim->Draw(kDrawNormal);
    const long drawn = long(gSegments.size());
    EXPECT_GT(drawn, 0);
    // Corners 0 and 2 are opposite ends of the text's box; an end of a segment is clear when it
    // lies beyond the box on at least one side.
    for (auto const& s : gSegments)
        for (Pt3D const& p : {s.first, s.second})
            EXPECT_TRUE(p.x < c[0].x || p.x > c[2].x || p.y < c[0].y || p.y > c[2].y)
                << "no segment under the text";
    // How wide the text comes out depends on the font, so the arc is expected to lose segments
    // just when the box has a real width.
    const bool covers = c[2].x - c[0].x > 0.05;
    if (covers) {
        EXPECT_LT(drawn, 29) << "the text hides some of the arc";
    }
    f.dim->FreeTextPtr(kDimTextValue);
    gSegments.clear();
    f.dim->Draw(kDrawNormal);
    // A 90 degree arc has 30 points and so 29 segments. Regen is not called in between: the gap is
    // made while drawing, and the stored arc stays whole.
    EXPECT_EQ(long(gSegments.size()), 29) << "without a text the whole arc";
    // The hooks are shared by reference, so the saved copy must be put back or later drawing would
    // still fill gSegments.
    hooks = saved;
}

} // namespace
