// NURBS faces: made from control points, read back as NURBS data over the face's range, and
// refused for bad data.

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/api_nurbs_face.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sew_faces.h"
#include "foundation/kernel/api_spline_face.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using NurbsFaceTest = KernelTest;

// A bicubic patch of 4 x 5 points over the unit square, raised in the middle.
nurbs_surface_data patch() {
    nurbs_surface_data d;
    d.degree_u = 3;
    d.degree_v = 3;
    d.num_u = 4;
    d.num_v = 5;
    // v runs fastest, so point (i, j) sits at index i * num_v + j. The raised points (1, 2) and
    // (2, 2) are therefore 7 and 12, and the tests below use index 7.
    for (int i = 0; i < d.num_u; ++i)
        for (int j = 0; j < d.num_v; ++j)
            d.ctrlpts.emplace_back(i, j, (i == 1 || i == 2) && j == 2 ? 1.0 : 0.0);
    // A knot vector holds points + degree + 1 values: 4 + 3 + 1 = 8 here and 5 + 3 + 1 = 9 for v.
    // Repeating the end knots degree + 1 times makes the patch reach its corner points.
    d.knots_u = {0, 0, 0, 0, 1, 1, 1, 1};
    d.knots_v = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    return d;
}

// A sheet of one face from the data, through the control-point face of the layer.
outcome api_make_nurbs_face(const nurbs_surface_data& d, BODY*& body) {
    FACE* face = nullptr;
    // The call gets a bare pointer and cannot see how many points lie behind it. If the count is
    // not num_u * num_v, null is passed instead, so a net of 19 points for 4 x 5 is refused rather
    // than read past its end. Weights are not counted here: rational data must bring one weight
    // per point.
    const outcome r = api_mk_fa_spl_ctrlpts(
        d.degree_u, d.rational, 0, 0, d.num_u, d.degree_v, d.rational, 0, 0, d.num_v,
        d.ctrlpts.size() == std::size_t(d.num_u) * std::size_t(d.num_v) ? d.ctrlpts.data()
                                                                        : nullptr,
        d.rational ? d.weights.data() : nullptr, SPAresabs, int(d.knots_u.size()), d.knots_u.data(),
        int(d.knots_v.size()), d.knots_v.data(), SPAresabs, face);
    // Returning before the sheet is built leaves body as the caller set it, which the refusal test
    // relies on.
    if (!r.ok()) return r;
    return api_mk_by_faces(nullptr, 1, &face, body);
}

} // namespace

TEST_F(NurbsFaceTest, MadeAndReadBack) {
    BODY* body = nullptr;
    ASSERT_TRUE(api_make_nurbs_face(patch(), body).ok());
    ASSERT_NE(body, nullptr);
    const std::vector<ENTITY*> faces = faces_of(body);
    ASSERT_EQ(faces.size(), 1u);
    nurbs_surface_data back;
    ASSERT_TRUE(api_face_nurbs_data(static_cast<FACE*>(faces[0]), back).ok());
    EXPECT_EQ(back.degree_u, 3);
    EXPECT_EQ(back.degree_v, 3);
    EXPECT_FALSE(back.rational);
    EXPECT_EQ(back.num_u, 4);
    EXPECT_EQ(back.num_v, 5);
    ASSERT_EQ(back.ctrlpts.size(), 20u);
    // Index 7 is row 1, column 2, the raised point at (1, 2, 1). The net is not symmetric, so a
    // read-back with u and v swapped would show here.
    EXPECT_DOUBLE_EQ(back.ctrlpts[7].z(), 1.0);
    EXPECT_DOUBLE_EQ(back.ctrlpts[7].x(), 1.0);
    EXPECT_DOUBLE_EQ(back.ctrlpts[7].y(), 2.0);
    // Knots come back written out with their repeats, not as distinct values with multiplicities.
    EXPECT_EQ(back.knots_v, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_TRUE(api_del_entity(body).ok());
}

TEST_F(NurbsFaceTest, RationalWeightsAreKept) {
    nurbs_surface_data d = patch();
    d.rational = true;
    d.weights.assign(20, 1.0);
    // One weight has to differ: equal weights cancel out and describe an ordinary polynomial
    // surface.
    d.weights[7] = 2.0;
    BODY* body = nullptr;
    ASSERT_TRUE(api_make_nurbs_face(d, body).ok());
    nurbs_surface_data back;
    ASSERT_TRUE(api_face_nurbs_data(static_cast<FACE*>(faces_of(body)[0]), back).ok());
    // Stops the test before weights[7] is read from a list that may be empty.
    ASSERT_TRUE(back.rational);
    EXPECT_DOUBLE_EQ(back.weights[7], 2.0);
    EXPECT_TRUE(api_del_entity(body).ok());
}

// Weights that vary along one index direction make the surface rational in that direction
// alone: u is the first index of the net (rows), v the second.
TEST_F(NurbsFaceTest, ARationalDirectionIsTheOneItsWeightsVaryAlong) {
    struct Case {
        const char* name;
        double (*weight)(int i, int j);
        // The directions expected to be reported as rational.
        bool u, v;
    };
    const Case cases[] = {
        {"along u", [](int i, int) { return 1.0 + 0.5 * i; }, true, false},
        {"along v", [](int, int j) { return 1.0 + 0.25 * j; }, false, true},
        {"along both", [](int i, int j) { return 1.0 + 0.5 * i + 0.25 * j; }, true, true},
        {"even", [](int, int) { return 1.0; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nurbs_surface_data d = patch();
        // The flag is set in all four cases, the even one included, so the answer has to come from
        // the weights themselves.
        d.rational = true;
        // Same order as the control points in patch(), so weight k belongs to point k.
        for (int i = 0; i < d.num_u; ++i)
            for (int j = 0; j < d.num_v; ++j)
                d.weights.push_back(c.weight(i, j));
        BODY* body = nullptr;
        ASSERT_TRUE(api_make_nurbs_face(d, body).ok());
        bs3_surface_array a;
        ASSERT_TRUE(bs3_surface_to_array(static_cast<FACE*>(faces_of(body)[0]), a).ok());
        EXPECT_EQ(a.rational_u, c.u);
        EXPECT_EQ(a.rational_v, c.v);
        // Varying weights come back as the full 20. Even ones come back as an empty list, and the
        // loop below then has nothing to compare.
        ASSERT_EQ(a.weights.size(), c.u || c.v ? d.weights.size() : 0u);
        for (std::size_t k = 0; k < a.weights.size(); ++k)
            EXPECT_DOUBLE_EQ(a.weights[k], d.weights[k]) << k;
        EXPECT_TRUE(api_del_entity(body).ok());
    }
}

TEST_F(NurbsFaceTest, BadDataAreRefused) {
    // Each entry spoils one thing in an otherwise good patch. For example, knots_v[4] = 2.0 is
    // followed by 1, so the knots fall, and dropping a point leaves 19, which reaches the layer as
    // a null net.
    struct Case {
        const char* what;
        void (*spoil)(nurbs_surface_data&);
    } cases[] = {
        {"knot count", [](nurbs_surface_data& d) { d.knots_u.pop_back(); }},
        {"knots backwards", [](nurbs_surface_data& d) { d.knots_v[4] = 2.0; }},
        {"too few points", [](nurbs_surface_data& d) { d.ctrlpts.pop_back(); }},
        {"degree", [](nurbs_surface_data& d) { d.degree_u = 0; }},
        {"weights",
         [](nurbs_surface_data& d) {
             // Without the flag the weights would not be passed on at all and the patch would be
             // accepted.
             d.rational = true;
             // Twenty is the right count, so the zero values are the sole reason to refuse.
             d.weights.assign(20, 0.0);
         }},
        {"not a number", [](nurbs_surface_data& d) { d.ctrlpts[3].set_x(std::nan("")); }},
    };
    for (const Case& c : cases) {
        // A fresh patch per case keeps one defect from carrying over into the next.
        nurbs_surface_data d = patch();
        c.spoil(d);
        BODY* body = nullptr;
        EXPECT_FALSE(api_make_nurbs_face(d, body).ok()) << c.what;
        EXPECT_EQ(body, nullptr) << c.what;
    }
}

TEST_F(NurbsFaceTest, OtherSurfacesAreConverted) {
    BODY* block = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 2, 2, block).ok());
    nurbs_surface_data d;
    ASSERT_TRUE(api_face_nurbs_data(static_cast<FACE*>(faces_of(block)[0]), d).ok());
    EXPECT_EQ(d.degree_u, 1);
    // A flat rectangular face needs just its four corners at degree 1 in both directions.
    EXPECT_EQ(d.num_u * d.num_v, 4);
    // The cuboid is centred on the origin, so its bottom face, index 0, lies at z = -1.
    for (const SPAposition& p : d.ctrlpts)
        EXPECT_NEAR(p.z(), -1.0, 1e-12);
    EXPECT_FALSE(api_face_nurbs_data(nullptr, d).ok());
    EXPECT_TRUE(api_del_entity(block).ok());
}

TEST_F(NurbsFaceTest, FacesOfABoxSewIntoASolid) {
    // The six faces of a block, each as a NURBS face of its own, sew closed; five do not.
    BODY* block = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 2, 2, block).ok());
    std::vector<FACE*> faces;
    std::vector<BODY*> sheets;
    for (ENTITY* f : faces_of(block)) {
        nurbs_surface_data d;
        ASSERT_TRUE(api_face_nurbs_data(static_cast<FACE*>(f), d).ok());
        BODY* sheet = nullptr;
        ASSERT_TRUE(api_make_nurbs_face(d, sheet).ok());
        sheets.push_back(sheet);
        // These pointers refer to faces owned by the sheets, so the sheets have to live until the
        // last sewing is done.
        faces.push_back(static_cast<FACE*>(faces_of(sheet)[0]));
    }
    ASSERT_EQ(faces.size(), 6u);
    BODY* solid = nullptr;
    bool closed = false;
    // The six faces come from separate bodies and share no edges; they are joined where their
    // borders coincide within the tolerance of 0.1.
    ASSERT_TRUE(api_sew_faces(6, faces.data(), 0.1, solid, closed).ok());
    EXPECT_TRUE(closed);
    EXPECT_EQ(faces_of(solid).size(), 6u);
    BODY* open = nullptr;
    // The same faces are sewn again, so the first sewing must have left them usable. A result with
    // a gap still counts as success; closed alone tells the two apart.
    ASSERT_TRUE(api_sew_faces(5, faces.data(), 0.1, open, closed).ok());
    EXPECT_FALSE(closed);
    // No faces is a refusal, not an empty body. The open body from the call before must survive
    // it, since it is deleted below.
    EXPECT_FALSE(api_sew_faces(0, faces.data(), 0.1, open, closed).ok());
    for (BODY* b : sheets)
        EXPECT_TRUE(api_del_entity(b).ok());
    EXPECT_TRUE(api_del_entity(solid).ok());
    EXPECT_TRUE(api_del_entity(open).ok());
    EXPECT_TRUE(api_del_entity(block).ok());
}
