// Spline faces from control points and grids, their arrays read back, parameter curves as
// edges, edge-face points, normal projection, imprints and points lying on bodies.

#include <cmath>

#include "foundation/kernel/api_imprint.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_spline_face.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using SplineFaceTest = KernelTest;

// A bicubic 4 x 5 net over [0,3] x [0,4], raised in the middle, v fastest.
struct Net {
    // The net holds nu * nv points, and a knot vector for degree 3 needs count + 3 + 1 entries: 4
    // + 4 = 8 in ku and 5 + 4 = 9 in kv. Change a count and its knots have to change with it.
    int nu = 4, nv = 5;
    std::vector<SPAposition> pts;
    std::vector<double> ku{0, 0, 0, 0, 1, 1, 1, 1};
    // Fourfold end knots clamp the surface to the border points. The single inner knot at 0.5
    // gives v two spans, where u has one.
    std::vector<double> kv{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    Net() {
        // Point (i, j) lands at index i * nv + j, so the two raised points, (1, 2) and (2, 2), sit
        // at 7 and 12. Swapping the loops would transpose the net without changing its size.
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j)
                pts.emplace_back(i, j, (i == 1 || i == 2) && j == 2 ? 1.0 : 0.0);
    }
    // Weights decide whether the face is rational: a null w clears both rational flags, anything
    // else sets them and must point to one weight per control point. Knot counts are taken from
    // the vectors at the time of the call, so a test can shorten a vector and have the wrong count
    // passed on.
    outcome make(FACE*& f, const double* w = nullptr) const {
        return api_mk_fa_spl_ctrlpts(3, w != nullptr, 0, 0, nu, 3, w != nullptr, 0, 0, nv,
                                     pts.data(), w, SPAresabs, int(ku.size()), ku.data(),
                                     int(kv.size()), kv.data(), SPAresabs, f);
    }
};

} // namespace

TEST_F(SplineFaceTest, ControlPointFaceReadsBackTheSameNet) {
    Net n;
    FACE* f = nullptr;
    ASSERT_TRUE(n.make(f).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &f, sheet).ok());
    bs3_surface_array a;
    ASSERT_TRUE(bs3_surface_to_array(f, a).ok());
    EXPECT_EQ(a.degree_u, 3);
    EXPECT_EQ(a.num_u, 4);
    EXPECT_EQ(a.num_v, 5);
    // The net was made without weights, so neither direction may come back rational and the weight
    // array has to be empty.
    EXPECT_FALSE(a.rational_u || a.rational_v);
    EXPECT_TRUE(a.weights.empty());
    // Knots are compared exactly: 0, 0.5 and 1 have exact binary forms, and reading back is
    // expected not to rescale them. Control points below get a tolerance of 1e-12 instead.
    EXPECT_EQ(a.knots_u, n.ku);
    EXPECT_EQ(a.knots_v, n.kv);
    ASSERT_EQ(a.ctrlpts.size(), n.pts.size());
    for (std::size_t i = 0; i < n.pts.size(); ++i)
        EXPECT_LT(distance_to_point(a.ctrlpts[i], n.pts[i]), 1e-12) << i;
    EXPECT_DOUBLE_EQ(a.range_v.end_pt(), 1.0);
}

TEST_F(SplineFaceTest, BadNetsAreRefused) {
    // Each case spoils one thing in a fresh net and its weights. The lambdas capture nothing,
    // which is what lets them convert to a plain function pointer.
    struct Case {
        const char* name;
        void (*spoil)(Net&, std::vector<double>&);
    };
    // The knot count case leaves 7 entries where 4 points of degree 3 need 8. Setting kv[4] to -1
    // puts a drop right after the four zeros. With nu = 1 there are fewer points than the 4 a
    // cubic needs, and the 8 knots no longer match either.
    const Case cases[] = {
        {"knot count", [](Net& n, std::vector<double>&) { n.ku.pop_back(); }},
        {"decreasing knots", [](Net& n, std::vector<double>&) { n.kv[4] = -1; }},
        {"zero weight", [](Net&, std::vector<double>& w) { w[3] = 0; }},
        {"too few points", [](Net& n, std::vector<double>&) { n.nu = 1; }},
        {"nan point", [](Net& n, std::vector<double>&) { n.pts[2] = SPAposition(NAN, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Net n;
        // Unit weights are valid, so a refusal comes from the spoiled part. They also send all the
        // cases through the rational form, which the zero weight case needs.
        std::vector<double> w(n.pts.size(), 1.0);
        c.spoil(n, w);
        FACE* f = nullptr;
        EXPECT_FALSE(n.make(f, w.data()).ok());
        EXPECT_EQ(f, nullptr);
    }
}

TEST_F(SplineFaceTest, GridFacesPassThroughOrNearThePoints) {
    std::vector<SPAposition> grid;
    // Five rows of four points, the second index running fastest, matching the counts 5 and 4
    // passed below. The height 0.1 * i * j is bilinear, so the points lie on a smooth twisted
    // patch.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            grid.emplace_back(i, j, 0.1 * i * j);
    FACE* fit = nullptr;
    FACE* intp = nullptr;
    ASSERT_TRUE(api_mk_fa_spl_fit(0.01, 5, 4, grid.data(), nullptr, nullptr, fit).ok());
    ASSERT_TRUE(api_mk_fa_spl_intp(5, 4, grid.data(), intp).ok());
    // A single row spans no surface, so interpolation has to refuse a count of 1 in the first
    // direction.
    FACE* none = nullptr;
    EXPECT_FALSE(api_mk_fa_spl_intp(1, 4, grid.data(), none).ok());
    bs3_surface_array a;
    ASSERT_TRUE(bs3_surface_to_array(intp, a).ok());
    EXPECT_GE(a.num_u, 2);
}

TEST_F(SplineFaceTest, PlaneFaceHasNoSplineButItsCoedgesHaveParameterCurves) {
    FACE* f = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(0, 0, 0), 2, 1, nullptr, f).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &f, sheet).ok());
    bs3_surface_array a;
    // Reading spline arrays fails on a plane: the call does not convert the face to a spline
    // first.
    EXPECT_FALSE(bs3_surface_to_array(f, a).ok());
    const std::vector<ENTITY*> coedges = listed(api_get_coedges, f);
    ASSERT_EQ(coedges.size(), 4u);
    for (ENTITY* c : coedges) {
        EDGE* e = nullptr;
        // The parameter curve comes back as an edge in the plane z = 0. Its start has to fall
        // within the face's extents, 2 in x and 1 in y, with 1e-9 allowed for rounding.
        ASSERT_TRUE(api_coedge_pcurve_edge(static_cast<COEDGE*>(c), e).ok());
        const SPAposition s = e->start()->position();
        EXPECT_NEAR(s.z(), 0.0, 1e-12);
        EXPECT_GE(s.x(), -1e-9);
        EXPECT_LE(s.x(), 2 + 1e-9);
        EXPECT_LE(s.y(), 1 + 1e-9);
    }
}

TEST_F(SplineFaceTest, LineThroughBoxMeetsTwoFaces) {
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 2, 2, box).ok());
    EDGE* line = nullptr;
    // The box is centred on the origin, so the line enters at z = -1 and leaves at z = 1. At x =
    // 0.2, y = 0.3 it runs well inside both faces; through an edge, the same point could be
    // counted for two faces.
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0.2, 0.3, -5), SPAposition(0.2, 0.3, 5), line).ok());
    int points = 0;
    for (ENTITY* f : faces_of(box)) {
        std::vector<SPAposition> at;
        ASSERT_TRUE(api_edfa_int(line, static_cast<FACE*>(f), at).ok());
        for (const SPAposition& p : at)
            EXPECT_NEAR(std::fabs(p.z()), 1.0, 1e-7);
        // The four side faces are parallel to the line and add nothing, so the sum over six faces
        // is 2.
        points += int(at.size());
    }
    EXPECT_EQ(points, 2);
}

TEST_F(SplineFaceTest, ProjectionLandsOnTheFace) {
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(4, 4, 2, box).ok());
    // This relies on the face list giving the top second. The box is 2 high about the origin, so
    // its top is at z = 1, and the last check would fail with -1 if the bottom were picked.
    FACE* top = static_cast<FACE*>(faces_of(box)[1]);
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(-1, 0, 3), SPAposition(1, 0, 3), line).ok());
    EDGE* on = nullptr;
    ASSERT_TRUE(api_project_curve_to_surface(line, top, on).ok());
    EXPECT_NEAR(on->start()->position().z(), 1.0, 1e-7);
}

TEST_F(SplineFaceTest, ImprintSplitsOnlyTheFacesItMeetsAndKeepsTheirIds) {
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(4, 4, 2, box).ok());
    int v = 1;
    // Numbers start at 1, so the -1 tested for at the end cannot be one that was given out here.
    for (ENTITY* f : faces_of(box))
        new ATTRIB_TEST(f, v++);
    // A sheet standing across the top face, touching it along y = 0.
    FACE* wall = nullptr;
    const SPAunit_vector ny(0, -1, 0);
    ASSERT_TRUE(api_face_plane(SPAposition(-1, 0, 1), 2, 1, &ny, wall).ok());
    BODY* tool = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &wall, tool).ok());
    // An imprint draws on the boundary without moving it, so the volume has to survive while edges
    // are added.
    const double before = volume_of(box);
    ASSERT_TRUE(api_imprint(tool, box).ok());
    EXPECT_NEAR(volume_of(box), before, 1e-9);
    const std::vector<ENTITY*> faces = faces_of(box);
    EXPECT_EQ(faces.size(), 6u) << "an open cut across the top adds an edge, not a face";
    EXPECT_GT(edges_of(box).size(), 12u);
    for (ENTITY* f : faces)
        EXPECT_NE(value_of(f), -1);
}

TEST_F(SplineFaceTest, WiresImprintedTogetherLeaveWhatImprintsInTurnLeave) {
    // Crossing lines on a box's top, a chord, and a wire running over the top edge down a side.
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(4, 4, 2, box).ok());
    // Faces get numbers from 1 and edges from 100, so the two ranges do not overlap on a box with
    // 6 faces and 12 edges. After the imprints the numbers show which original a piece came from.
    number(faces_of(box), 1);
    number(edges_of(box), 100);
    // The top spans -2 to 2 at z = 1. The first two paths quarter it, and the chord meets them at
    // (1, 0) and (0, -1), cutting three of the quarters in two, which makes seven regions. The
    // last path starts inside the corner beyond the chord and ends halfway down the side y = -2,
    // so it adds edges that bound no new region.
    const std::vector<std::vector<SPAposition>> paths = {
        {{-2, 0, 1}, {2, 0, 1}},
        {{0, -2, 1}, {0, 2, 1}},
        {{-1, -2, 1}, {2, 1, 1}},
        {{1, -1, 1}, {1, -2, 1}, {1, -2, 0}},
    };
    std::vector<BODY*> wires;
    for (const auto& p : paths) {
        BODY* w = nullptr;
        ASSERT_TRUE(api_make_wire(nullptr, int(p.size()), p.data(), w).ok());
        wires.push_back(w);
    }
    // Both ways start from a copy of the same numbered box, and the box itself stays uncut as the
    // reference for the volume.
    BODY* in_turn = nullptr;
    BODY* together = nullptr;
    ASSERT_TRUE(api_copy_body(box, in_turn).ok());
    ASSERT_TRUE(api_copy_body(box, together).ok());
    for (BODY* w : wires)
        ASSERT_TRUE(api_imprint(w, in_turn).ok());
    ASSERT_TRUE(api_imprint_wires(wires, together).ok());
    EXPECT_GT(faces_of(together).size(), 6u);
    EXPECT_NEAR(volume_of(together), volume_of(box), 1e-9);
    // Entities are paired by position in the lists, so the two ways must agree in order as well as
    // in count. Vertices are compared by count and values, while faces and edges must also have
    // matching centres.
    for (auto lister : {&faces_of, &edges_of, &vertices_of}) {
        const std::vector<ENTITY*> a = lister(in_turn), b = lister(together);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(values_of(a), values_of(b));
        if (lister == &vertices_of) continue;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(centre_of(a[i]).Distance(centre_of(b[i])), 1e-12) << i;
    }

    // A tool with faces, or the blank itself, is refused and the blank kept.
    const size_t faces = faces_of(together).size();
    BODY* block = make_block(1, 1, 1);
    // A usable wire stands ahead of the block here: one bad tool refuses the whole list.
    EXPECT_EQ(api_imprint_wires({wires[0], block}, together).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_imprint_wires({together}, together).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(faces_of(together).size(), faces);
}

TEST_F(SplineFaceTest, PointsOnBodyAreThoseOnItsFacesWithinTheDistance) {
    // A 2-cube placed at (10, 0, 0), so that faces carry the placement, and a cylinder.
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 2, 2, box).ok());
    ASSERT_TRUE(api_apply_transf(box, translate_transf(SPAvector(10, 0, 0))).ok());
    // The pin has radius 1 about the z axis and runs from z = -1 to z = 1.
    BODY* pin = make_cylinder(1, -1, 1);
    struct Case {
        const char* what;
        BODY* body;
        std::vector<SPAposition> points;
        bool on;
    };
    // The placed box spans 9 to 11 in x and -1 to 1 in y and z, and the reach is 0.001. Beside an
    // edge the straight distance counts: offsets of 0.0005 and 0.0002 give about 0.00054, within
    // reach, while 0.002 and 0.002 give about 0.0028. Points inside the solid are off, since its
    // faces are 1 away, and one point off makes the whole set off.
    const Case cases[] = {
        {"inside the top face", box, {SPAposition(10.2, 0.3, 1)}, true},
        {"on an edge and a vertex", box, {SPAposition(11, 1, 0.5), SPAposition(11, 1, 1)}, true},
        {"just above, within reach", box, {SPAposition(10.2, 0.3, 1.0005)}, true},
        {"above, out of reach", box, {SPAposition(10.2, 0.3, 1.01)}, false},
        {"on the top plane beside the face", box, {SPAposition(13, 0, 1)}, false},
        {"just beside an edge, within reach", box, {SPAposition(11.0005, 0.3, 1.0002)}, true},
        {"beside an edge, out of reach", box, {SPAposition(11.002, 0.3, 1.002)}, false},
        {"where the box would be unplaced", box, {SPAposition(0.2, 0.3, 1)}, false},
        {"inside the solid", box, {SPAposition(10, 0, 0)}, false},
        {"one of two off", box, {SPAposition(10.2, 0.3, 1), SPAposition(10, 0, 0)}, false},
        {"on the curved side", pin, {SPAposition(1, 0, 0), SPAposition(0.8, 0.6, 0.5)}, true},
        {"off the curved side", pin, {SPAposition(1.01, 0, 0)}, false},
        {"on the rim circle", pin, {SPAposition(0, -1, 1)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the opposite of the expected answer makes a call that leaves the flag
        // untouched fail the check.
        bool on = !c.on;
        ASSERT_TRUE(api_points_on_body(c.body, c.points, 0.001, on).ok());
        EXPECT_EQ(on, c.on);
    }
    // The box's sets asked at once answer each as alone.
    std::vector<std::vector<SPAposition>> sets;
    std::vector<bool> want;
    // One call takes one body, so the pin's cases are left out. Sets and expected answers are
    // pushed together to keep their indices in step.
    for (const Case& c : cases)
        if (c.body == box) {
            sets.push_back(c.points);
            want.push_back(c.on);
        }
    std::vector<bool> answers;
    ASSERT_TRUE(api_points_on_body(box, sets, 0.001, answers).ok());
    EXPECT_EQ(answers, want);
    bool on = false;
    // A distance of zero and a null body are both errors, not an answer of false.
    EXPECT_FALSE(api_points_on_body(box, {SPAposition(10.2, 0.3, 1)}, 0, on).ok());
    EXPECT_FALSE(api_points_on_body(nullptr, {SPAposition(10.2, 0.3, 1)}, 0.001, on).ok());
}

// Grids whose fit collapses a side are refused as before the full check was kept for doubtful
// fits only; sound grids, small, closed or flat, still give faces.
TEST_F(SplineFaceTest, GridsThatCollapseASideGiveNoFace) {
    struct Case {
        const char* name;
        SPAposition (*point)(int i, int j);
        // Fitting and interpolating have separate expectations because they differ on one grid:
        // with one row collapsed to a point the fit succeeds and the interpolation is refused.
        bool fit, intp;
    };
    // In the first three grids j does not move the point, so each row of four falls together. In
    // the grid spread along one line neighbours stay 1 apart both ways, and it is accepted
    // although it encloses no area.
    const Case cases[] = {
        {"one point", [](int, int) { return SPAposition(0, 0, 0); }, false, false},
        {"a diagonal line", [](int i, int) { return SPAposition(i, i, 0); }, false, false},
        {"rows of one point", [](int i, int) { return SPAposition(i, 0, 0); }, false, false},
        {"a not-a-number", [](int i, int j) { return SPAposition(i, j, i == 2 ? NAN : 0.0); },
         false, false},
        {"one row collapsed to a point",
         [](int i, int j) {
             return i == 0 ? SPAposition(0, 0, 0) : SPAposition(i, j, 0.1 * i * j);
         },
         true, false},
        {"flat but spread along one line", [](int i, int j) { return SPAposition(i + j, 0, 0); },
         true, true},
        {"closed around",
         [](int i, int j) {
             // Quarter turns for i = 0 to 4 bring the last row back onto the first, up to
             // rounding.
             return SPAposition(std::cos(i * M_PI / 2), std::sin(i * M_PI / 2), j);
         },
         true, true},
        {"a micron across", [](int i, int j) { return SPAposition(1e-6 * i, 1e-6 * j, 0); }, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SPAposition> grid;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j)
                grid.push_back(c.point(i, j));
        FACE* fit = nullptr;
        FACE* intp = nullptr;
        EXPECT_EQ(api_mk_fa_spl_fit(0.01, 5, 4, grid.data(), nullptr, nullptr, fit).ok(), c.fit);
        EXPECT_EQ(api_mk_fa_spl_intp(5, 4, grid.data(), intp).ok(), c.intp);
        // The outcome and the pointer have to agree: a refused fit leaves the face null.
        EXPECT_EQ(fit != nullptr, c.fit);
    }
}

namespace {

// The fitted surface's whole record, to be compared exactly.
bs3_surface_array Fitted(FACE* f) {
    // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value. After a failure the caller still gets the record and goes on comparing.
    bs3_surface_array a;
    EXPECT_TRUE(bs3_surface_to_array(f, a).ok());
    return a;
}

} // namespace

// Packed coordinates are fitted where they lie, positions through a copy: both give the same
// surface bit for bit, in row order (v fastest), and both refuse a point that is not a number.
TEST_F(SplineFaceTest, PackedGridsFitAsPositionGridsDo) {
    struct Case {
        const char* name;
        // The counts are passed in so that a shape can scale itself to its grid or find its last
        // point.
        SPAposition (*point)(int i, int j, int nu, int nv);
        bool fits;
        int nu, nv;
    };
    // The sound grids include directions with just 3 and 2 points, fewer than the 4 a cubic needs.
    // The bad values sit at the two ends of the grid, first x and last z, where a scan starting
    // late or stopping early would miss them.
    const Case cases[] = {
        {"a bump over 12 x 7",
         [](int i, int j, int nu, int nv) {
             const double x = double(i) / (nu - 1), y = double(j) / (nv - 1);
             return SPAposition(x, y, 0.2 * std::sin(3 * x) * std::cos(2 * y));
         },
         true, 12, 7},
        {"a saddle over 3 x 9",
         [](int i, int j, int, int) { return SPAposition(i, 0.5 * j, 0.1 * (i * i - j * j)); },
         true, 3, 9},
        {"a cylinder over 8 x 2",
         [](int i, int j, int nu, int) {
             // The angle runs to 1.5 pi, three quarters of a turn, so this cylinder stays open.
             const double a = 1.5 * M_PI * i / (nu - 1);
             return SPAposition(std::cos(a), std::sin(a), j);
         },
         true, 8, 2},
        {"a not-a-number in the last point",
         [](int i, int j, int nu, int nv) {
             return SPAposition(i, j, i == nu - 1 && j == nv - 1 ? NAN : 0.0);
         },
         false, 5, 4},
        {"an infinity in the first point",
         [](int i, int j, int, int) { return SPAposition(i == 0 && j == 0 ? INFINITY : i, j, 0); },
         false, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SPAposition> grid;
        std::vector<double> packed;
        for (int i = 0; i < c.nu; ++i)
            for (int j = 0; j < c.nv; ++j) {
                grid.push_back(c.point(i, j, c.nu, c.nv));
                // Point k fills packed[3k] to packed[3k + 2]. Copying from the stored position
                // gives both calls identical doubles, without which an exact comparison would mean
                // nothing.
                packed.insert(packed.end(), {grid.back().x(), grid.back().y(), grid.back().z()});
            }
        FACE* fromPositions = nullptr;
        FACE* fromPacked = nullptr;
        EXPECT_EQ(
            api_mk_fa_spl_fit(0.01, c.nu, c.nv, grid.data(), nullptr, nullptr, fromPositions).ok(),
            c.fits);
        EXPECT_EQ(api_mk_fa_spl_fit(0.01, c.nu, c.nv, packed.data(), fromPacked).ok(), c.fits);
        // This has to be fatal, since the faces are read back next.
        ASSERT_EQ(fromPacked != nullptr, c.fits);
        if (!c.fits) continue;
        const bs3_surface_array a = Fitted(fromPositions), b = Fitted(fromPacked);
        // Plain equality on doubles is intended here and below: a tolerance would hide a
        // difference in the order of arithmetic between the two ways in.
        EXPECT_EQ(a.num_u, b.num_u);
        EXPECT_EQ(a.num_v, b.num_v);
        EXPECT_EQ(a.degree_u, b.degree_u);
        EXPECT_EQ(a.degree_v, b.degree_v);
        EXPECT_EQ(a.knots_u, b.knots_u);
        EXPECT_EQ(a.knots_v, b.knots_v);
        ASSERT_EQ(a.ctrlpts.size(), b.ctrlpts.size());
        for (std::size_t k = 0; k < a.ctrlpts.size(); ++k) {
            EXPECT_EQ(a.ctrlpts[k].x(), b.ctrlpts[k].x()) << k;
            EXPECT_EQ(a.ctrlpts[k].y(), b.ctrlpts[k].y()) << k;
            EXPECT_EQ(a.ctrlpts[k].z(), b.ctrlpts[k].z()) << k;
        }
    }
}
