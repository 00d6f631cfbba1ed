// Prism, pyramid, torus and ellipsoid bodies, the settings a retry changes and the retry on a
// scaled copy.

#include <cmath>
#include <functional>
#include <string>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Circ.hxx>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_body_sense.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_sweep_face.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/settings_guard.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using SolidPrimsTest = KernelTest;

// Spline faces need a tight request to integrate to 1e-6.
double exact_volume(BODY* b) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(0, 0, 1), 2, 1e-11, p).ok());
    return p.volume;
}

struct Case {
    const char* name;
    std::function<outcome(BODY*&)> make;
    double volume;
    size_t faces, edges;
};

TEST_F(SolidPrimsTest, PrimitivesHaveTheirVolumesFacesAndEdges) {
    const Case cases[] = {
        {"hexagonal prism r1 h2", [](BODY*& b) { return api_make_prism(2, 1, 1, 6, b); },
         3 * std::sqrt(3.0), 8, 18},
        {"negative height prism", [](BODY*& b) { return api_make_prism(-2, 1, 1, 6, b); },
         3 * std::sqrt(3.0), 8, 18},
        {"elliptic square prism", [](BODY*& b) { return api_make_prism(1, 2, 1, 4, b); }, 4, 6, 12},
        {"triangular prism", [](BODY*& b) { return api_make_prism(1, 1, 1, 3, b); },
         0.75 * std::sqrt(3.0), 5, 9},
        {"hexagonal pyramid r1 h2", [](BODY*& b) { return api_make_pyramid(2, 1, 1, 0, 6, b); },
         std::sqrt(3.0), 7, 12},
        // A frustum of a square pyramid: h/3 (A1 + A2 + sqrt(A1 A2)) with A = 2r^2.
        {"square frustum", [](BODY*& b) { return api_make_pyramid(3, 2, 2, 1, 4, b); },
         1.0 * (8 + 2 + 4), 6, 12},
        {"torus R3 r1", [](BODY*& b) { return api_solid_torus(SPAposition(), 3, 1, b); },
         6 * kPi * kPi, 1, 0},
        {"ellipsoid 2 1 3", [](BODY*& b) { return api_make_ellipsoid(2, 1, 3, b); }, 8 * kPi, 1, 0},
        {"tiny ellipsoid", [](BODY*& b) { return api_make_ellipsoid(4e-6, 4e-6, 4e-6, b); },
         4.0 / 3.0 * kPi * 64e-18, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = nullptr;
        const outcome r = c.make(b);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_NEAR(exact_volume(b), c.volume, 1e-6 * std::max(1.0, c.volume));
        EXPECT_EQ(faces_of(b).size(), c.faces);
        EXPECT_EQ(edges_of(b).size(), c.edges);
        ENTITY_LIST problems;
        EXPECT_TRUE(api_check_entity(b, problems).ok());
        EXPECT_EQ(problems.count(), 0);
    }
}

TEST_F(SolidPrimsTest, PrismAndPyramidListTheirFacesByRole) {
    for (int pyramid = 0; pyramid < 2; ++pyramid) {
        SCOPED_TRACE(pyramid ? "pyramid" : "prism");
        BODY* b = nullptr;
        ASSERT_TRUE(
            (pyramid ? api_make_pyramid(2, 2, 1, 1, 6, b) : api_make_prism(2, 2, 1, 6, b)).ok());
        const std::vector<ENTITY*> faces = faces_of(b);
        ASSERT_EQ(faces.size(), 8u);
        EXPECT_NEAR(centre_of(faces[0]).Z(), -1, 1e-9);
        EXPECT_NEAR(centre_of(faces[1]).Z(), 1, 1e-9);
        // Side k runs from vertex k to vertex k + 1, counter-clockwise from +x.
        for (int k = 0; k < 6; ++k) {
            const gp_Pnt c = centre_of(faces[2 + k]);
            double a = std::atan2(c.Y(), c.X());
            if (a < 0) a += 2 * kPi;
            EXPECT_GT(a, 2 * kPi * k / 6) << k;
            EXPECT_LT(a, 2 * kPi * (k + 1) / 6) << k;
        }
        // The first vertex lies on +x at the major radius.
        bool on_x = false;
        for (ENTITY* v : vertices_of(b)) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(kernel::shape_of(v)));
            on_x |= std::fabs(p.X() - 2) < 1e-9 && std::fabs(p.Y()) < 1e-9;
        }
        EXPECT_TRUE(on_x);
        // A second build lists the same way.
        BODY* again = nullptr;
        ASSERT_TRUE(
            (pyramid ? api_make_pyramid(2, 2, 1, 1, 6, again) : api_make_prism(2, 2, 1, 6, again))
                .ok());
        const std::vector<ENTITY*> e1 = edges_of(b), e2 = edges_of(again);
        ASSERT_EQ(e1.size(), e2.size());
        for (size_t i = 0; i < e1.size(); ++i)
            EXPECT_NEAR(centre_of(e1[i]).Distance(centre_of(e2[i])), 0, 1e-9) << i;
    }
}

TEST_F(SolidPrimsTest, RefusedSizesAnswerTheirErrors) {
    struct Refusal {
        const char* name;
        std::function<outcome(BODY*&)> make;
        err_mess_type err;
    };
    const Refusal cases[] = {
        {"prism of 2 sides", [](BODY*& b) { return api_make_prism(1, 1, 1, 2, b); }, BAD_ARGUMENT},
        {"pyramid of 0 sides", [](BODY*& b) { return api_make_pyramid(1, 1, 1, 0, 0, b); },
         BAD_ARGUMENT},
        {"prism of no height", [](BODY*& b) { return api_make_prism(0, 1, 1, 6, b); },
         BAD_ARGUMENT},
        {"torus minor = major", [](BODY*& b) { return api_solid_torus(SPAposition(), 1, 1, b); },
         NOT_SUPPORTED},
        {"torus minor > major", [](BODY*& b) { return api_solid_torus(SPAposition(), 1, 2, b); },
         NOT_SUPPORTED},
        {"torus of no major", [](BODY*& b) { return api_solid_torus(SPAposition(), 0, 1, b); },
         BAD_ARGUMENT},
        {"ellipsoid below 1e-6", [](BODY*& b) { return api_make_ellipsoid(1, 4e-7, 1, b); },
         BAD_ARGUMENT},
        {"ellipsoid of NaN", [](BODY*& b) { return api_make_ellipsoid(1, NAN, 1, b); },
         BAD_ARGUMENT},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = nullptr;
        EXPECT_EQ(c.make(b).error_number(), c.err);
        EXPECT_EQ(b, nullptr);
    }
    // What Open CASCADE lacks is named in the outcome.
    BODY* b = nullptr;
    EXPECT_NE(api_solid_torus(SPAposition(), 1, 2, b).detail().find("Open CASCADE"),
              std::string::npos);
}

TEST_F(SolidPrimsTest, AGuardSetsEverySettingBackOnEveryPath) {
    auto read = [] {
        std::vector<double> v{SPAresabs, SPAresfit, api_checking_on() ? 1.0 : 0.0};
        for (const char* name : modeler_settings_guard::kOptions) {
            int value = -7;
            EXPECT_TRUE(api_get_int_option(name, value).ok());
            v.push_back(value);
        }
        return v;
    };
    // The values a session starts from.
    const std::vector<double> start = read();
    EXPECT_EQ(start, (std::vector<double>{1e-6, 1e-3, 1, 0, 0, 1, 1, 1}));
    auto relax = [] {
        SPAresabs = 0.001;
        SPAresfit = 0.005;
        api_checking(false);
        api_set_int_option("bl_remote_ints", 1);
        api_set_int_option("lop_repair_self_int", 1);
        api_set_int_option("lop_check_invert", 0);
        api_set_int_option("align_corners", 0);
        api_set_int_option("match_corners", 0);
    };
    // A failing retry that returns early.
    auto retry = [&]() -> outcome {
        modeler_settings_guard guard;
        relax();
        BODY* b = nullptr;
        const outcome r = api_solid_torus(SPAposition(), 1, 3, b);
        if (!r.ok()) return r;
        return outcome();
    };
    EXPECT_FALSE(retry().ok());
    EXPECT_EQ(read(), start);
    // A retry left by an exception.
    try {
        modeler_settings_guard guard;
        relax();
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(read(), start);
}

TEST_F(SolidPrimsTest, AScaledRetryWorksOnACopyAndScalesItBack) {
    BODY* block = make_block(2, 3, 4);
    double seen = 0;
    BODY* result = nullptr;
    ASSERT_TRUE(api_scaled_retry(
                    block, 0.1,
                    [&](BODY* copy) {
                        seen = volume_of(copy);
                        return outcome();
                    },
                    result)
                    .ok());
    EXPECT_NEAR(seen, 24e-3, 1e-12); // the operation saw the model at a tenth of its size
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, block);
    EXPECT_NEAR(volume_of(result), 24, 1e-9);
    EXPECT_NEAR(volume_of(block), 24, 1e-9);
    // A failing operation leaves no copy and the body as it was.
    BODY* none = nullptr;
    EXPECT_EQ(api_scaled_retry(
                  block, 0.1, [](BODY*) { return outcome(NOT_SUPPORTED); }, none)
                  .error_number(),
              NOT_SUPPORTED);
    EXPECT_EQ(none, nullptr);
    EXPECT_NEAR(volume_of(block), 24, 1e-9);
}

// A 2 x 2 square sheet in the plane z = 0 with its normal along +z.
BODY* square_sheet() {
    BODY* sheet = nullptr;
    EXPECT_TRUE(kernel::run_api("test", [&] {
                    BRepBuilderAPI_MakePolygon poly(gp_Pnt(-1, -1, 0), gp_Pnt(1, -1, 0),
                                                    gp_Pnt(1, 1, 0), gp_Pnt(-1, 1, 0),
                                                    Standard_True);
                    BRepBuilderAPI_MakeFace mk(poly.Wire(), Standard_True);
                    sheet = kernel::create_body(mk.Face());
                }).ok());
    return sheet;
}

// An L of arms 1 wide and 4 long in the plane z = 0, normal along +z: its inscribed circle, in
// the corner, has the radius sqrt(2) / (1 + sqrt(2)), far below that of a circle of its area.
BODY* ell_sheet() {
    BODY* sheet = nullptr;
    EXPECT_TRUE(kernel::run_api("test", [&] {
                    BRepBuilderAPI_MakePolygon poly;
                    for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 1, 0),
                                            gp_Pnt(1, 1, 0), gp_Pnt(1, 4, 0), gp_Pnt(0, 4, 0)})
                        poly.Add(p);
                    poly.Close();
                    BRepBuilderAPI_MakeFace mk(poly.Wire(), Standard_True);
                    sheet = kernel::create_body(mk.Face());
                }).ok());
    return sheet;
}

// A disc of radius 1 in the plane z = 0 with its normal along +z.
BODY* disc_sheet() {
    BODY* sheet = nullptr;
    EXPECT_TRUE(kernel::run_api("test", [&] {
                    const gp_Circ round(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1);
                    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(round).Edge());
                    BRepBuilderAPI_MakeFace mk(wire.Wire(), Standard_True);
                    sheet = kernel::create_body(mk.Face());
                }).ok());
    return sheet;
}

TEST_F(SolidPrimsTest, AFaceSweptAlongAVectorBecomesASolid) {
    const double t = std::tan(10 * kPi / 180);
    struct Sweep {
        const char* name;
        SPAvector path;
        double draft;
        double volume;
        size_t faces;
    };
    const double top = 2 - 2 * t; // the top side of a drafted slab 1 high
    const Sweep cases[] = {
        {"slab 2x2, thickness 1", {0, 0, 1}, 0, 4, 6},
        {"slanted path", {1, 0, 1}, 0, 4, 6},
        {"against the normal", {0, 0, -1}, 0, 4, 6},
        {"drafted by 10 degrees", {0, 0, 1}, 10 * kPi / 180, (4 + top * top + 2 * top) / 3, 6},
    };
    for (const Sweep& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* sheet = square_sheet();
        FACE* face = static_cast<FACE*>(faces_of(sheet)[0]);
        BODY* copy = nullptr;
        ASSERT_TRUE(api_rsw_face_vec(face, c.path, c.draft, copy).ok());
        EXPECT_EQ(faces_of(sheet).size(), 1u); // the face's body stays a sheet
        const outcome r = api_sw_face_vec(face, 0, c.path, c.draft, 2);
        ASSERT_TRUE(r.ok()) << r.detail();
        for (BODY* b : {sheet, copy}) {
            EXPECT_NEAR(exact_volume(b), c.volume, 1e-6);
            EXPECT_EQ(faces_of(b).size(), c.faces);
        }
    }
    BODY* sheet = square_sheet();
    FACE* face = static_cast<FACE*>(faces_of(sheet)[0]);
    EXPECT_EQ(api_sw_face_vec(face, 0, SPAvector(1, 0, 1), 0.1, 2).error_number(), NOT_SUPPORTED);
    EXPECT_EQ(api_sw_face_vec(face, 0, SPAvector(0, 0, 0), 0, 2).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(faces_of(sheet).size(), 1u); // refused sweeps leave the sheet
}

// A draft that leans the sides in far enough closes the face up before the height; the sweep
// is refused then, whichever way the path runs, and the sheet stays as it was.
TEST_F(SolidPrimsTest, ADraftThatClosesTheFaceUpIsRefused) {
    const double q = kPi / 4; // sides leaning 1 across for 1 up
    // Leaning in, the square narrows to a frustum; leaning out, its corners sweep round into
    // cones, so a section d out has the area 4 + 8 d + pi d^2.
    const auto frustum = [](double h, double side) { return h / 3 * (4 + side * side + 2 * side); };
    const auto flared = [](double h, double t) {
        return 4 * h + 8 * t * h * h / 2 + kPi * t * t * h * h * h / 3;
    };
    const auto cone = [](double h, double top) { return kPi * h / 3 * (1 + top * top + top); };
    struct Draft {
        const char* name;
        BODY* (*sheet)();
        SPAvector path;
        double draft;
        int error; // 0: a solid of `volume` with `faces`
        double volume;
        size_t faces;
    };
    BODY* (*const sq)() = square_sheet;
    BODY* (*const disc)() = disc_sheet;
    BODY* (*const ell)() = ell_sheet;
    const double kEllRadius = std::sqrt(2.0) / (1 + std::sqrt(2.0));
    const Draft cases[] = {
        {"in, open at the top", sq, {0, 0, 0.5}, q, 0, frustum(0.5, 1), 6},
        {"in, open, against the normal", sq, {0, 0, -0.5}, q, 0, frustum(0.5, 1), 6},
        {"out", sq, {0, 0, 1}, -q, 0, flared(1, 1), 10},
        {"out, tall and steep", sq, {0, 0, -1400}, -1, 0, flared(1400, std::tan(1.0)), 10},
        {"in, closed far short of the height", sq, {0, 0, -1400}, 1, BAD_ARGUMENT, 0, 0},
        {"in, closed past the area's radius", sq, {0, 0, 1.2}, q, BAD_ARGUMENT, 0, 0},
        // Between the inscribed radius (1) and the area's (1.128): refused up front by the
        // inscribed radius.
        {"in, closed past the inscribed radius", sq, {0, 0, 1.05}, q, BAD_ARGUMENT, 0, 0},
        {"disc in, open", disc, {0, 0, 0.5}, q, 0, cone(0.5, 0.5), 5},
        {"disc in, all but closed", disc, {0, 0, 1 - 1e-5}, q, BAD_ARGUMENT, 0, 0},
        {"disc in, closed far short of the height", disc, {0, 0, -1400}, 1, BAD_ARGUMENT, 0, 0},
        // Within 2e-5 of the inscribed radius a face that is not round once stopped inside Open
        // CASCADE: refused by the true inscribed radius, not the area's.
        {"in, all but closed", sq, {0, 0, 1 - 2e-5}, q, BAD_ARGUMENT, 0, 0},
        {"an L in, all but closed", ell, {0, 0, kEllRadius - 2e-5}, q, BAD_ARGUMENT, 0, 0},
    };
    for (const Draft& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* sheet = c.sheet();
        FACE* face = static_cast<FACE*>(faces_of(sheet)[0]);
        const outcome r = api_sw_face_vec(face, 0, c.path, c.draft, 2);
        if (c.error) {
            EXPECT_EQ(r.error_number(), c.error);
            EXPECT_EQ(faces_of(sheet).size(), 1u); // the sheet is left as it was
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_EQ(faces_of(sheet).size(), c.faces);
        EXPECT_NEAR(exact_volume(sheet), c.volume, 1e-6 * c.volume);
    }
    // Short of its inscribed radius the L is drafted: the bound is its own, not a square's.
    BODY* sheet = ell_sheet();
    ASSERT_TRUE(api_sw_face_vec(static_cast<FACE*>(faces_of(sheet)[0]), 0, {0, 0, 0.3}, q, 2).ok());
    EXPECT_GT(exact_volume(sheet), 0);
}

// Bodies bounded by planes alone and curved ones, square to the axes or turned so that no face
// is, each as made and turned inside out.
TEST_F(SolidPrimsTest, TheInsideOutTestTellsReversedBodies) {
    struct Kind {
        const char* name;
        std::function<outcome(BODY*&)> make;
    };
    const Kind kinds[] = {
        {"block", [](BODY*& b) { return api_make_cuboid(1, 2, 3, b); }},
        {"12-sided prism", [](BODY*& b) { return api_make_prism(2, 1, 0.5, 12, b); }},
        {"cylinder",
         [](BODY*& b) {
             return api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 2), 1, 1, 1,
                                            nullptr, b);
         }},
        {"cone",
         [](BODY*& b) {
             return api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 2), 1, 1, 0,
                                            nullptr, b);
         }},
        {"frustum",
         [](BODY*& b) {
             return api_solid_cylinder_cone(SPAposition(1, 0, 0), SPAposition(1, 0, -3), 2, 2, 1,
                                            nullptr, b);
         }},
        {"torus", [](BODY*& b) { return api_solid_torus(SPAposition(0, 0, 0), 3, 1, b); }},
    };
    for (const Kind& k : kinds) {
        for (const bool turned : {false, true}) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(k.name) + (turned ? ", turned" : "") +
                             (reversed ? ", reversed" : ""));
                BODY* b = nullptr;
                ASSERT_TRUE(k.make(b).ok());
                if (turned) {
                    ASSERT_TRUE(api_apply_transf(b, rotate_transf(0.5, SPAvector(1, 1, 0)) *
                                                        translate_transf(SPAvector(5, -3, 2)))
                                    .ok());
                }
                if (reversed) {
                    ASSERT_TRUE(api_reverse_body(b).ok());
                }
                bool inside_out = !reversed;
                ASSERT_TRUE(api_body_inside_out(b, inside_out).ok());
                EXPECT_EQ(inside_out, reversed);
                api_del_entity(b);
            }
        }
    }
}

} // namespace
