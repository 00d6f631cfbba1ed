// Offsets of planar wires: the corners with arc, corner and natural gaps, inside corners, and
// pieces other than lines and arcs.

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using OffsetTest = KernelTest;

const SPAunit_vector kUp(0, 0, 1);

BODY* polyline(std::initializer_list<SPAposition> pts) {
    std::vector<SPAposition> v(pts);
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, static_cast<int>(v.size()), v.data(), w).ok());
    return w;
}

// The edges of the body's first wire in the order the wire runs, with their ends as used.
struct Leg {
    const EDGE* edge;
    SPAposition from, to;
};
std::vector<Leg> run_of(BODY* b) {
    std::vector<Leg> out;
    const COEDGE* first = b && b->wire() ? b->wire()->coedge() : nullptr;
    if (!first) return out;
    const COEDGE* c = first;
    while (c->previous() && c->previous() != first)
        c = c->previous();
    const COEDGE* start = c;
    do {
        const EDGE* e = c->edge();
        const bool rev = c->sense() == REVERSED;
        out.push_back(
            Leg{e, rev ? e->end_pos() : e->start_pos(), rev ? e->start_pos() : e->end_pos()});
        c = c->next();
    } while (c && c != start);
    return out;
}

// The L: along +x to (4, 0), then up to (4, 3); a left turn, so its outside is the right side,
// where a positive distance goes.
TEST_F(OffsetTest, OutsideCornerOfAnL) {
    BODY* l = polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});

    // Arc gap: an arc of the distance about the corner joins the two offset lines.
    BODY* arc = nullptr;
    ASSERT_TRUE(api_offset_planar_wire(l, 1.0, kUp, arc).ok());
    std::vector<Leg> r = run_of(arc);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_POS_NEAR(r[0].from, 0, -1, 0, 1e-9);
    EXPECT_POS_NEAR(r[0].to, 4, -1, 0, 1e-9);
    EXPECT_POS_NEAR(r[1].to, 5, 0, 0, 1e-9);
    EXPECT_POS_NEAR(r[2].to, 5, 3, 0, 1e-9);
    const curve* g = r[1].edge->geometry();
    ASSERT_EQ(g->type(), ellipse_type);
    const auto& el = static_cast<const ellipse&>(*g);
    EXPECT_POS_NEAR(el.centre(), 4, 0, 0, 1e-9);
    EXPECT_NEAR(el.major_axis().len(), 1.0, 1e-9);
    EXPECT_NEAR(r[1].edge->length(), kPi / 2, 1e-9);
    // Tangent where it meets the lines.
    EXPECT_NEAR(g->eval_direction(r[1].edge->start_param()).x(), 1.0, 1e-9);
    EXPECT_FALSE(is_closed_wire(arc->wire()));
    EXPECT_TRUE(kernel::is_live(l)); // the wire is left as it was
    EXPECT_EQ(body_edges(l).size(), 2u);

    // Natural and corner gaps: the lines run on until they meet at (5, -1).
    for (sg_gap_type gap : {sg_gap_natural, sg_gap_corner}) {
        SCOPED_TRACE(gap);
        BODY* b = sg_offset_planar_wire(l, 1.0, kUp, gap);
        ASSERT_NE(b, nullptr);
        r = run_of(b);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_POS_NEAR(r[0].from, 0, -1, 0, 1e-9);
        EXPECT_POS_NEAR(r[0].to, 5, -1, 0, 1e-9);
        EXPECT_POS_NEAR(r[1].from, 5, -1, 0, 1e-9);
        EXPECT_POS_NEAR(r[1].to, 5, 3, 0, 1e-9);
        EXPECT_EQ(r[0].edge->end(), r[1].edge->start());
    }
}

TEST_F(OffsetTest, InsideCornerOfAnL) {
    BODY* l = polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    // Inside the corner the offset lines are cut back to where they cross, whatever the gaps.
    for (sg_gap_type gap : {sg_gap_arc, sg_gap_natural, sg_gap_corner}) {
        SCOPED_TRACE(gap);
        BODY* b = sg_offset_planar_wire(l, -1.0, kUp, gap);
        ASSERT_NE(b, nullptr);
        const std::vector<Leg> r = run_of(b);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_POS_NEAR(r[0].from, 0, 1, 0, 1e-9);
        EXPECT_POS_NEAR(r[0].to, 3, 1, 0, 1e-9);
        EXPECT_POS_NEAR(r[1].to, 3, 3, 0, 1e-9);
    }
    // Seen from below, the same wire turns right: the sides swap.
    BODY* b = nullptr;
    ASSERT_TRUE(api_offset_planar_wire(l, 1.0, SPAunit_vector(0, 0, -1), b).ok());
    EXPECT_EQ(run_of(b).size(), 2u);
    EXPECT_POS_NEAR(run_of(b)[0].to, 3, 1, 0, 1e-9);
}

TEST_F(OffsetTest, LineMeetingAnArc) {
    // A line along +x to (2, 0), then an arc about (3, 0) counter-clockwise from its leftmost
    // point: the wire turns right there.
    EDGE* line = line_edge(0, 0, 2, 0);
    EDGE* arc = circle_edge(3, 0, 1, kPi, 1.5 * kPi);
    EDGE* edges[] = {line, arc};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_ewire(2, edges, w).ok());

    // On the left (outside the turn) the natural gap runs the line and the arc on until they
    // meet: y = 0.3 against the circle of radius 0.7.
    BODY* b = sg_offset_planar_wire(w, -0.3, kUp, sg_gap_natural);
    ASSERT_NE(b, nullptr);
    std::vector<Leg> r = run_of(b);
    ASSERT_EQ(r.size(), 2u);
    const double x = 3 - std::sqrt(0.49 - 0.09);
    EXPECT_POS_NEAR(r[0].to, x, 0.3, 0, 1e-9);
    EXPECT_POS_NEAR(r[1].from, x, 0.3, 0, 1e-9);
    EXPECT_NEAR(distance_to_point(r[1].to, SPAposition(3, 0, 0)), 0.7, 1e-9);
    // With arc gaps: an arc of radius 0.3 about (2, 0) fills it.
    b = sg_offset_planar_wire(w, -0.3, kUp, sg_gap_arc);
    ASSERT_NE(b, nullptr);
    r = run_of(b);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_POS_NEAR(static_cast<const ellipse*>(r[1].edge->geometry())->centre(), 2, 0, 0, 1e-9);

    // On the right (inside the turn) line and arc are cut back to where they cross.
    b = sg_offset_planar_wire(w, 0.5, kUp, sg_gap_arc);
    ASSERT_NE(b, nullptr);
    r = run_of(b);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_POS_NEAR(r[0].to, 3 - std::sqrt(2.0), -0.5, 0, 1e-9);
}

TEST_F(OffsetTest, ClosedSquare) {
    BODY* sq = polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    ASSERT_TRUE(is_closed_wire(sq->wire()));
    // Counter-clockwise: the right side is outside.
    BODY* b = nullptr;
    ASSERT_TRUE(api_offset_planar_wire(sq, 1.0, kUp, b).ok());
    EXPECT_EQ(body_edges(b).size(), 8u);
    EXPECT_TRUE(is_closed_wire(b->wire()));
    double len = 0;
    ASSERT_TRUE(api_wire_len(b->wire(), len).ok());
    EXPECT_NEAR(len, 8 + 2 * kPi, 1e-9);

    b = sg_offset_planar_wire(sq, 1.0, kUp, sg_gap_natural);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(body_edges(b).size(), 4u);
    ASSERT_TRUE(api_wire_len(b->wire(), len).ok());
    EXPECT_NEAR(len, 16, 1e-9);
    EXPECT_TRUE(is_closed_wire(b->wire()));

    b = sg_offset_planar_wire(sq, -0.5, kUp, sg_gap_arc);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(api_wire_len(b->wire(), len).ok());
    EXPECT_NEAR(len, 4, 1e-9);
}

TEST_F(OffsetTest, RefusedOffsets) {
    BODY* l = polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    BODY* b = nullptr;
    // The wire does not lie in a plane of the normal.
    EXPECT_EQ(api_offset_planar_wire(l, 1.0, SPAunit_vector(1, 0, 0), b).error_number(),
              BAD_ARGUMENT);
    BODY* bent = polyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    EXPECT_EQ(api_offset_planar_wire(bent, 1.0, kUp, b).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_offset_planar_wire(l, 0.0, kUp, b).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_offset_planar_wire(make_block(1, 1, 1), 1.0, kUp, b).error_number(),
              WRONG_ENTITY_TYPE);
    EXPECT_EQ(b, nullptr);
    // An arc that shrinks to nothing.
    EDGE* arc[] = {circle_edge(0, 0, 1, 0, kPi)};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_ewire(1, arc, w).ok());
    EXPECT_EQ(api_offset_planar_wire(w, -1.5, kUp, b).error_number(), ALGORITHM_FAILED);
    // What the offset with gaps does not do answers no body.
    EXPECT_EQ(sg_offset_planar_wire(l, 1.0, kUp, sg_gap_arc, true), nullptr);
    EXPECT_EQ(sg_offset_planar_wire(l, 1.0, kUp, sg_gap_arc, false, false), nullptr);
    EXPECT_EQ(sg_offset_planar_wire(l, 0.0, kUp, sg_gap_arc), nullptr);
}

} // namespace

namespace {

// The distance from p to the curve of the edge, and whether p lies to the right of it (as the
// edge runs, looking down the normal +z).
struct Side {
    double distance;
    bool right;
};
Side side_of(const EDGE* edge, const gp_Pnt& p) {
    const TopoDS_Edge e = TopoDS::Edge(kernel::shape_of(edge));
    double f = 0, l = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    // The foot is the nearest perpendicular foot or an end of the edge.
    double t = f;
    double best = p.Distance(c->Value(f));
    if (p.Distance(c->Value(l)) < best) {
        t = l;
        best = p.Distance(c->Value(l));
    }
    GeomAPI_ProjectPointOnCurve proj(p, c, f, l);
    if (proj.NbPoints() > 0 && proj.LowerDistance() < best) {
        t = proj.LowerDistanceParameter();
        best = proj.LowerDistance();
    }
    gp_Pnt foot;
    gp_Vec tan;
    c->D1(t, foot, tan);
    if (e.Orientation() == TopAbs_REVERSED) tan.Reverse();
    return {best, tan.Crossed(gp_Vec(foot, p)).Z() < 0.0};
}

// Every edge of the offset, sampled along its length, against the single piece of the wire.
void expect_at_distance(BODY* offset, const EDGE* piece, double d) {
    ASSERT_NE(offset, nullptr);
    const std::vector<EDGE*> edges = body_edges(offset);
    ASSERT_FALSE(edges.empty());
    for (const EDGE* oe : edges) {
        const TopoDS_Edge e = TopoDS::Edge(kernel::shape_of(oe));
        double f = 0, l = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        ASSERT_FALSE(c.IsNull());
        for (int i = 0; i <= 20; ++i) {
            const Side s = side_of(piece, c->Value(f + (l - f) * i / 20.0));
            EXPECT_NEAR(s.distance, std::fabs(d), 1e-9);
            EXPECT_EQ(s.right, d > 0);
        }
    }
}

// Ellipses, conics and splines are offset exactly, to the side the sign asks for.
TEST_F(OffsetTest, FreeFormPieces) {
    struct Case {
        const char* name;
        EDGE* (*make)();
    };
    const Case cases[] = {
        {"ellipse arc",
         [] {
             EDGE* e = nullptr;
             EXPECT_TRUE(api_mk_ed_ellipse(SPAposition(1, 2, 0), SPAunit_vector(0, 0, 1),
                                           SPAvector(3, 0, 0), 0.5, 0.2, 2.9, e)
                             .ok());
             return e;
         }},
        {"conic",
         [] {
             EDGE* e = nullptr;
             EXPECT_TRUE(api_mk_ed_conic(SPAposition(0, 0, 0), SPAunit_vector(1, 1, 0),
                                         SPAposition(4, 0, 0), SPAunit_vector(-1, 1, 0), 0.7, e)
                             .ok());
             return e;
         }},
        {"spline",
         [] {
             const SPAposition pts[] = {{0, 0, 0}, {1, 1, 0}, {2, 0.5, 0}, {3, 1.5, 0}};
             EDGE* e = nullptr;
             EXPECT_TRUE(
                 api_mk_ed_cubic(4, pts, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.0, e)
                     .ok());
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* edges[] = {c.make()};
        ASSERT_NE(edges[0], nullptr);
        BODY* w = nullptr;
        ASSERT_TRUE(api_make_ewire(1, edges, w).ok());
        const EDGE* piece = run_of(w).front().edge;
        for (double d : {0.25, -0.25}) {
            BODY* b = nullptr;
            const outcome r = api_offset_planar_wire(w, d, kUp, b);
            ASSERT_TRUE(r.ok()) << r.detail();
            expect_at_distance(b, piece, d);
        }
    }
}

// A free-form piece meeting a line: each gap kind closes the corner and the wire stays joined.
TEST_F(OffsetTest, FreeFormPieceAtACorner) {
    EDGE* line = line_edge(-2, 0, 0, 0);
    const SPAposition pts[] = {{0, 0, 0}, {1, 1, 0}, {2, 0.5, 0}, {3, 1.5, 0}};
    EDGE* spline = nullptr;
    ASSERT_TRUE(
        api_mk_ed_cubic(4, pts, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.0, spline)
            .ok());
    EDGE* edges[] = {line, spline};
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_ewire(2, edges, w).ok());
    const std::vector<Leg> legs = run_of(w);
    ASSERT_EQ(legs.size(), 2u);
    const EDGE* piece = legs[1].edge; // the wire's own spline edge
    // The wire turns left at the origin: the right side (positive) is outside the turn.
    for (sg_gap_type gap : {sg_gap_arc, sg_gap_corner, sg_gap_natural}) {
        SCOPED_TRACE(static_cast<int>(gap));
        for (double d : {0.3, -0.3}) {
            BODY* b = sg_offset_planar_wire(w, d, kUp, gap);
            ASSERT_NE(b, nullptr);
            const std::vector<Leg> r = run_of(b);
            ASSERT_GE(r.size(), 2u);
            for (size_t i = 0; i + 1 < r.size(); ++i)
                EXPECT_LT(dist(r[i].to, r[i + 1].from), 1e-6);
            EXPECT_POS_NEAR(r.front().from, -2, -d, 0, 1e-9);
            const Side end = side_of(piece, gp_Pnt(r.back().to.x(), r.back().to.y(), 0));
            EXPECT_NEAR(end.distance, 0.3, 1e-9);
        }
    }
}

// The coil: a constant offset of 0.5 turned about the wire by 0.5 radians per unit of length.
// Each piece's curve runs by arc length, so its point at s is the wire's point at s moved by 0.5
// along the side of tangent x up, turned towards up by s / 2; a corner's gap is bridged straight.
TEST_F(OffsetTest, ATwistLawWindsTheOffsetAroundTheWire) {
    law_ptr offset, twist;
    ASSERT_TRUE(api_str_to_law(".5", offset).ok());
    ASSERT_TRUE(api_str_to_law("0.5*x", twist).ok());
    ASSERT_EQ(twist->kind, law::Kind::expression);
    struct Run {
        gp_Pnt start;
        gp_Vec along; // the wire's direction on this stretch
        double s0, s1;
    };
    struct Case {
        const char* name;
        std::initializer_list<SPAposition> points;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"line", {{0, 0, 0}, {4, 0, 0}}, {{gp_Pnt(0, 0, 0), gp_Vec(1, 0, 0), 0, 4}}},
        {"L",
         {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}},
         {{gp_Pnt(0, 0, 0), gp_Vec(1, 0, 0), 0, 4}, {gp_Pnt(4, -4, 0), gp_Vec(0, 1, 0), 4, 7}}},
    };
    const gp_Vec up(0, 0, 1);
    const auto expected = [&](const Run& r, double s) {
        const gp_Vec side = r.along.Crossed(up);
        return r.start.Translated(r.along * s +
                                  (side * std::cos(s / 2) + up * std::sin(s / 2)) * 0.5);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* coil = nullptr;
        const outcome r =
            api_offset_planar_wire(polyline(c.points), offset, twist, kUp, coil, 0, true, false);
        ASSERT_TRUE(r.ok()) << r.detail();
        const std::vector<Leg> legs = run_of(coil);
        ASSERT_EQ(legs.size(), 2 * c.runs.size() - 1);
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const Run& r = c.runs[i];
            const TopoDS_Edge e = TopoDS::Edge(kernel::shape_of(legs[2 * i].edge));
            double f = 0, l = 0;
            const Handle(Geom_Curve) g = BRep_Tool::Curve(e, f, l);
            ASSERT_FALSE(g.IsNull());
            EXPECT_NEAR(f, r.s0, 1e-9);
            EXPECT_NEAR(l, r.s1, 1e-9);
            for (int k = 0; k <= 40; ++k) {
                const double s = r.s0 + (r.s1 - r.s0) * k / 40.0;
                EXPECT_LT(g->Value(s).Distance(expected(r, s)), 1e-6) << s;
            }
        }
        for (size_t i = 0; i + 1 < legs.size(); ++i)
            EXPECT_LT(dist(legs[i].to, legs[i + 1].from), 1e-6);
    }
}

TEST_F(OffsetTest, LawOffsetsWithoutTwistAreTheOffsetAndBadLawsAreRefused) {
    const auto law_of = [](const char* text) {
        law_ptr l;
        EXPECT_TRUE(api_str_to_law(text, l).ok()) << text;
        return l;
    };
    BODY* l = polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    BODY* same = nullptr;
    ASSERT_TRUE(
        api_offset_planar_wire(l, law_of("1"), law_of("0"), kUp, same, 0, true, false).ok());
    BODY* offset = nullptr;
    ASSERT_TRUE(api_offset_planar_wire(l, 1.0, kUp, offset).ok());
    const std::vector<Leg> a = run_of(same), b = run_of(offset);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_LT(dist(a[i].from, b[i].from), 1e-9);

    struct Case {
        const char* offset;
        const char* twist;
        BODY* wire;
        int gap;
        err_mess_type error;
    };
    const Case cases[] = {
        {"vec(2x,2y,2z)", "0", l, 0, BAD_ARGUMENT},
        {".5", "ln(x-10)", l, 0, BAD_ARGUMENT},
        {"0", "0", l, 0, BAD_ARGUMENT},
        {".5", "0.5*x", polyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}), 0, BAD_ARGUMENT},
        {"1", "0", l, 7, NOT_SUPPORTED},
        {".5", "0.5*x", make_block(1, 1, 1), 0, WRONG_ENTITY_TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + " / " + c.twist);
        BODY* r = nullptr;
        EXPECT_EQ(api_offset_planar_wire(c.wire, law_of(c.offset), law_of(c.twist), kUp, r, c.gap,
                                         true, false)
                      .error_number(),
                  c.error);
        EXPECT_EQ(r, nullptr);
    }
}

} // namespace
