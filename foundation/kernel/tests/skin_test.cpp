// Skins, lofts, nets and face offsets: shapes of the results, tangency where asked, and the
// refusals of what Open CASCADE cannot do.

#include "foundation/kernel/api_skin.h"

#include <cmath>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>

#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_offset_face.h"
#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/law_expr.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class SkinTest : public KernelTest {};

BODY* circle(double z, double r, double cx = 0) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_ellipse(SPAposition(cx, 0, z), SPAunit_vector(0, 0, 1),
                                  SPAvector(r, 0, 0), 1.0, 0, 2 * kPi, e)
                    .ok());
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
    return w;
}

BODY* polyline(std::vector<SPAposition> pts, bool closed) {
    if (closed) pts.push_back(pts.front());
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, static_cast<int>(pts.size()), pts.data(), w).ok());
    return w;
}

BODY* square(double z, double half) {
    return polyline({{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}}, true);
}

BODY* line(SPAposition a, SPAposition b) {
    return polyline({a, b}, false);
}

double area_of(BODY* b) {
    double area = 0, achieved = 0;
    EXPECT_TRUE(api_ent_area(b, 1e-4, area, achieved).ok());
    return area;
}

// The largest distance from the points to the body's first face.
double off_face(BODY* b, const std::vector<gp_Pnt>& pts) {
    const TopoDS_Face f = TopoDS::Face(kernel::shape_of(faces_of(b).at(0)));
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    double worst = 0;
    for (const gp_Pnt& p : pts) {
        GeomAPI_ProjectPointOnSurf proj(p, s);
        worst = std::max(worst, proj.NbPoints() ? proj.LowerDistance() : 1e9);
    }
    return worst;
}

TEST_F(SkinTest, SmoothAndRuledSkinsRunThroughTheirSections) {
    // Two equal circles: a cylinder's side, and the cylinder itself as a solid.
    BODY* two[] = {circle(0, 1), circle(2, 1)};
    BODY* sheet = nullptr;
    skin_options o;
    ASSERT_TRUE(api_skin_wires(2, two, sheet, skin_smooth, &o).ok());
    EXPECT_EQ(faces_of(sheet).size(), 1u);
    EXPECT_NEAR(area_of(sheet), 2 * kPi * 2, 1e-3);
    o.set_solid(true);
    BODY* solid = nullptr;
    ASSERT_TRUE(api_skin_wires(2, two, solid, skin_smooth, &o).ok());
    EXPECT_NEAR(volume_of(solid), 2 * kPi, 1e-3);
    // The sections are left as they were.
    EXPECT_EQ(edges_of(two[0]).size(), 1u);

    // Ruled through three squares: four faces between each neighbouring pair.
    BODY* squares[] = {square(0, 1), square(1, 0.5), square(2, 1)};
    BODY* ruled = nullptr;
    ASSERT_TRUE(api_skin_wires(3, squares, ruled, skin_ruled, nullptr).ok());
    EXPECT_EQ(faces_of(ruled).size(), 8u);

    // To a point: a cone.
    SPAposition apex(0, 0, 3);
    BODY* tip = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 1, &apex, tip).ok());
    BODY* cone[] = {circle(0, 1), tip};
    BODY* coned = nullptr;
    ASSERT_TRUE(api_skin_wires(2, cone, nullptr, coned, true, true, true, false, 0, false).ok());
    EXPECT_NEAR(area_of(coned), kPi * 1 * std::sqrt(1 + 9), 1e-2);
}

TEST_F(SkinTest, AClosedSkinRunsBackToItsFirstSection) {
    // Four circles round the z axis standing upright: the closed skin is a ring.
    std::vector<BODY*> ring;
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        EDGE* e = nullptr;
        ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(3 * std::cos(a), 3 * std::sin(a), 0),
                                      SPAunit_vector(-std::sin(a), std::cos(a), 0),
                                      SPAvector(std::cos(a), std::sin(a), 0), 1.0, 0, 2 * kPi, e)
                        .ok());
        BODY* w = nullptr;
        ASSERT_TRUE(api_make_ewire(1, &e, w).ok());
        ring.push_back(w);
    }
    BODY* open = nullptr;
    BODY* closed = nullptr;
    ASSERT_TRUE(api_skin_wires(4, ring.data(), open, true, true, true, false, 0, false).ok());
    ASSERT_TRUE(api_skin_wires(4, ring.data(), closed, true, true, true, false, 2, true).ok());
    EXPECT_GT(area_of(closed), area_of(open) * 1.2);
    EXPECT_GT(volume_of(closed), 0.0);
}

TEST_F(SkinTest, WhatOpenCascadeCannotSkinIsRefused) {
    BODY* two[] = {circle(0, 1), circle(2, 1)};
    BODY* mixed[] = {circle(0, 1), line({0, 0, 2}, {1, 0, 2})};
    SPAposition p(0, 0, 1);
    BODY* point = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 1, &p, point).ok());
    BODY* middle_point[] = {circle(0, 1), point, circle(2, 1)};
    BODY* sheet = nullptr;
    ENTITY_LIST wires, guides;
    wires.add(two[0]);
    wires.add(two[1]);
    EDGE* guide = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(1, 0, 0), SPAposition(1, 0, 2), guide).ok());
    guides.add(guide);
    int sizes[] = {1, 1};
    BODY* b1[] = {circle(3, 0.5, -1)};
    BODY* b2[] = {circle(3, 0.5, 1)};
    BODY** branches[] = {b1, b2};
    int short_sizes[] = {1, 0};
    BODY* o1[] = {line({-1, 0, 3}, {0, 0, 3})};
    BODY* o2[] = {line({1, 0, 3}, {2, 0, 3})};
    BODY** open_branches[] = {o1, o2};
    skin_options closed_normal;
    closed_normal.set_closed(2);
    BODY* to_point[] = {circle(0, 1), point};
    BODY* bent[] = {polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, true), square(2, 1)};
    struct Case {
        const char* name;
        outcome result;
        err_mess_type expected;
    } const cases[] = {
        {"one section", api_skin_wires(1, two, sheet, skin_smooth, nullptr), BAD_ARGUMENT},
        {"open and closed", api_skin_wires(2, mixed, sheet, skin_smooth, nullptr), BAD_ARGUMENT},
        {"a point inside", api_skin_wires(3, middle_point, sheet, skin_smooth, nullptr),
         BAD_ARGUMENT},
        {"closed and normal to the sections",
         api_skin_wires(2, two, sheet, skin_normal, &closed_normal), NOT_SUPPORTED},
        {"normal to a point section", api_skin_wires(2, to_point, sheet, skin_normal, nullptr),
         BAD_ARGUMENT},
        {"normal to a section in no plane", api_skin_wires(2, bent, sheet, skin_normal, nullptr),
         BAD_ARGUMENT},
        {"a draft of a right angle", api_skin_wires(2, two, kPi / 2, 0, 1, 1, sheet, 1, 0, 1, 0, 0),
         BAD_ARGUMENT},
        {"a draft of magnitude 0", api_skin_wires(2, two, 0.1, 0.1, 0, 1, sheet, 1, 0, 1, 0, 0),
         BAD_ARGUMENT},
        {"a draft from a point", api_skin_wires(2, to_point, 0.1, 0.1, 1, 1, sheet, 1, 0, 1, 0, 0),
         BAD_ARGUMENT},
        {"closed along guides", api_skin_wires(wires, guides, sheet, 1, 0, 1, 0, 2, 0, 0),
         NOT_SUPPORTED},
        {"closed along a path",
         api_skin_wires(2, two, line({0, 0, 0}, {0, 0, 2}), sheet, 1, 0, 1, 0, 2, 0),
         NOT_SUPPORTED},
        {"a point path", api_skin_wires(2, two, point, sheet, 1, 0, 1, 0, 0, 0), BAD_ARGUMENT},
        {"open branches of a closed trunk",
         api_skin_wires(1, two, 2, sizes, open_branches, sheet, skin_branched, nullptr),
         BAD_ARGUMENT},
        {"an empty branch",
         api_skin_wires(1, two, 2, short_sizes, branches, sheet, skin_branched, nullptr),
         BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.error_number(), c.expected);
    }
    EXPECT_EQ(sheet, nullptr);
    // Without guides the guided form is the plain skin.
    ENTITY_LIST none;
    EXPECT_TRUE(api_skin_wires(wires, none, sheet, 1, 0, 1, 0, 0, 0, 0).ok());
}

// A circle of radius r about `centre` in the plane of `normal`.
BODY* circle_in(gp_Pnt centre, gp_Dir normal, double r) {
    const gp_Dir across = std::fabs(normal.Z()) < 0.9 ? normal.Crossed(gp::DZ()) : gp::DX();
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_ellipse(SPAposition(centre.X(), centre.Y(), centre.Z()),
                                  SPAunit_vector(normal.X(), normal.Y(), normal.Z()),
                                  SPAvector(r * across.X(), r * across.Y(), r * across.Z()), 1.0, 0,
                                  2 * kPi, e)
                    .ok());
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
    return w;
}

// The skin's surface at the point nearest p: the point's distance, and the derivative across the
// sections (the skin's second parameter runs from section to section).
struct Across {
    double off = 1e9;
    gp_Vec dv;
};
Across across_at(BODY* skin, const gp_Pnt& p) {
    Across out;
    for (ENTITY* f : faces_of(skin)) {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(kernel::shape_of(f)));
        if (s->IsKind(STANDARD_TYPE(Geom_Plane))) continue; // a cap
        GeomAPI_ProjectPointOnSurf proj(p, s);
        if (!proj.NbPoints() || proj.LowerDistance() >= out.off) continue;
        double u = 0, v = 0;
        proj.LowerDistanceParameters(u, v);
        gp_Pnt q;
        gp_Vec du;
        s->D1(u, v, q, du, out.dv);
        out.off = proj.LowerDistance();
    }
    return out;
}

// Points round a circle of radius r about `centre` in the plane of `normal`, with the direction
// out of the circle at each.
std::vector<std::pair<gp_Pnt, gp_Vec>> round_circle(gp_Pnt centre, gp_Dir normal, double r) {
    const gp_Dir a = std::fabs(normal.Z()) < 0.9 ? normal.Crossed(gp::DZ()) : gp::DX();
    const gp_Dir b = normal.Crossed(a);
    std::vector<std::pair<gp_Pnt, gp_Vec>> out;
    for (int k = 0; k < 8; ++k) {
        const double t = k * kPi / 4 + 0.1;
        const gp_Vec radial = gp_Vec(a) * std::cos(t) + gp_Vec(b) * std::sin(t);
        out.push_back({centre.Translated(radial * r), radial});
    }
    return out;
}

bool check_body(BODY* b) {
    return b && BRepCheck_Analyzer(kernel::body_shape(b)).IsValid();
}

double degrees_between(const gp_Vec& a, const gp_Vec& b) {
    return a.Angle(b) * 180 / kPi;
}

TEST_F(SkinTest, ASkinNormalToItsSectionsLeavesEachAlongItsPlanesNormal) {
    struct Circle {
        gp_Pnt centre;
        gp_Dir normal;
        double r;
    };
    struct Case {
        const char* name;
        std::vector<Circle> circles;
    } const cases[] = {
        {"two coaxial circles", {{{0, 0, 0}, {0, 0, 1}, 1}, {{0, 0, 2}, {0, 0, 1}, 1}}},
        {"sections turning along a bend",
         {{{0, 0, 0}, {0, 0, 1}, 1},
          {{0.5, 0, 3}, gp_Dir(0.5, 0, 1), 0.8},
          {{2, 0, 5}, gp_Dir(1, 0, 0.6), 0.6}}},
        {"sections offset sideways", {{{0, 0, 0}, {0, 0, 1}, 1}, {{1.5, 0.5, 3}, {0, 0, 1}, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BODY*> wires;
        for (const Circle& k : c.circles)
            wires.push_back(circle_in(k.centre, k.normal, k.r));
        BODY* sheet = nullptr;
        const outcome r =
            api_skin_wires(int(wires.size()), wires.data(), sheet, skin_normal, nullptr);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(check_body(sheet));
        for (size_t i = 0; i < c.circles.size(); ++i) {
            const Circle& k = c.circles[i];
            // The normal as the skin runs: towards the next section (from the last one).
            gp_Vec forward(k.normal);
            const gp_Vec chord = i + 1 < c.circles.size()
                                     ? gp_Vec(k.centre, c.circles[i + 1].centre)
                                     : gp_Vec(c.circles[i - 1].centre, k.centre);
            if (forward.Dot(chord) < 0) forward.Reverse();
            for (const auto& [p, out] : round_circle(k.centre, k.normal, k.r)) {
                const Across a = across_at(sheet, p);
                EXPECT_LT(a.off, 1e-5) << "section " << i;
                EXPECT_LT(degrees_between(a.dv, forward), 0.05) << "section " << i;
            }
        }
    }
    // Closed with the solid flag, two coaxial circles make the cylinder itself: the skin runs
    // straight at the speed of the sections' distance, and the volume comes out positive.
    BODY* two[] = {circle(0, 1), circle(2, 1)};
    skin_options o;
    o.set_solid(true);
    BODY* solid = nullptr;
    ASSERT_TRUE(api_skin_wires(2, two, solid, skin_normal, &o).ok());
    EXPECT_TRUE(check_body(solid));
    EXPECT_NEAR(volume_of(solid), 2 * kPi, 1e-4);
    // Squares of four edges each, the second turned by a quarter about the axis.
    BODY* squares[] = {square(0, 1), square(2, 0.5)};
    BODY* boxy = nullptr;
    ASSERT_TRUE(api_skin_wires(2, squares, boxy, skin_normal, &o).ok());
    EXPECT_TRUE(check_body(boxy));
    EXPECT_GT(volume_of(boxy), 0.0);
    const Across a = across_at(boxy, gp_Pnt(0.3, -1, 0));
    EXPECT_LT(degrees_between(a.dv, gp_Vec(0, 0, 1)), 0.05);
    // A square of four edges to a circle of one: the sections are matched edge for edge first.
    BODY* mixed[] = {square(0, 1), circle(2, 1)};
    BODY* rounded = nullptr;
    const outcome r = api_skin_wires(2, mixed, rounded, skin_normal, &o);
    ASSERT_TRUE(r.ok()) << r.detail();
    EXPECT_TRUE(check_body(rounded));
    EXPECT_GT(volume_of(rounded), 0.0);
    for (const auto& [p, out] : round_circle(gp_Pnt(0, 0, 2), gp::DZ(), 1)) {
        const Across at = across_at(rounded, p);
        EXPECT_LT(at.off, 1e-5);
        EXPECT_LT(degrees_between(at.dv, gp_Vec(0, 0, 1)), 0.05);
    }
}

TEST_F(SkinTest, ADraftedSkinLeavesAndMeetsItsEndsAtTheDraftAngles) {
    struct Case {
        const char* name;
        double start, end;     // degrees
        double m_start, m_end; // magnitudes
        bool solid;
    } const cases[] = {
        {"ten out, ten in", 10, -10, 1, 1, false},
        {"no draft is the cylinder", 0, 0, 1, 1, true},
        {"twenty out, magnitudes two and a half", 20, 5, 2, 0.5, true},
    };
    const gp_Pnt c0(0, 0, 0), c1(0, 0, 3);
    const gp_Dir up(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* ends[] = {circle(0, 1), circle(3, 1)};
        BODY* skin = nullptr;
        const outcome r = api_skin_wires(2, ends, c.start * kPi / 180, c.end * kPi / 180, c.m_start,
                                         c.m_end, skin, 1, 0, 1, 0, c.solid);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(check_body(skin));
        if (c.solid) {
            EXPECT_GT(volume_of(skin), 0.0);
        }
        struct End {
            gp_Pnt centre;
            double angle, magnitude;
        };
        for (const End& e : {End{c0, c.start, c.m_start}, End{c1, c.end, c.m_end}}) {
            for (const auto& [p, out] : round_circle(e.centre, up, 1)) {
                const Across a = across_at(skin, p);
                EXPECT_LT(a.off, 1e-5);
                // The angle from the normal, signed by leaning outwards.
                const double lean = std::atan2(a.dv.Dot(out), a.dv.Z()) * 180 / kPi;
                EXPECT_NEAR(lean, e.angle, 0.05);
                EXPECT_NEAR(a.dv.Magnitude(), e.magnitude, 1e-3);
            }
        }
        if (c.start == 0 && c.end == 0) {
            EXPECT_NEAR(volume_of(skin), 3 * kPi, 1e-4);
        }
    }
    // A middle section is passed through, not drafted.
    BODY* three[] = {circle(0, 1), circle(1.5, 1.4), circle(3, 1)};
    BODY* bulged = nullptr;
    ASSERT_TRUE(api_skin_wires(3, three, 0.2, -0.2, 1, 1, bulged, 1, 0, 1, 0, 0).ok());
    for (const auto& [p, out] : round_circle(gp_Pnt(0, 0, 1.5), up, 1.4))
        EXPECT_LT(across_at(bulged, p).off, 1e-5);
}

// A trunk of circles about the z axis splitting into branches of circles beside it: one sheet
// through every section, open at the trunk's first section and at each branch's last only.
TEST_F(SkinTest, ABranchedSkinSplitsItsTrunkIntoItsBranches) {
    struct Circle {
        double z, r, x;
    };
    struct Case {
        const char* name;
        std::vector<Circle> trunk;
        std::vector<std::vector<Circle>> branches;
    } const cases[] = {
        {"one trunk section, two branches", {{0, 1, 0}}, {{{3, 0.4, -0.5}}, {{3, 0.4, 0.5}}}},
        {"two trunk sections, branches of two",
         {{0, 1, 0}, {1, 1, 0}},
         {{{2, 0.5, -0.6}, {3, 0.4, -0.9}}, {{2, 0.5, 0.6}, {3, 0.4, 0.9}}}},
        {"three branches", {{0, 1.2, 0}}, {{{3, 0.3, -0.7}}, {{3, 0.3, 0}}, {{3, 0.3, 0.7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BODY*> trunk;
        for (const Circle& k : c.trunk)
            trunk.push_back(circle(k.z, k.r, k.x));
        std::vector<std::vector<BODY*>> limbs;
        std::vector<BODY**> lists;
        std::vector<int> sizes;
        for (const auto& b : c.branches) {
            limbs.emplace_back();
            for (const Circle& k : b)
                limbs.back().push_back(circle(k.z, k.r, k.x));
        }
        for (auto& l : limbs) {
            lists.push_back(l.data());
            sizes.push_back(int(l.size()));
        }
        BODY* sheet = nullptr;
        const outcome r = api_skin_wires(int(trunk.size()), trunk.data(), int(lists.size()),
                                         sizes.data(), lists.data(), sheet, skin_branched, nullptr);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(check_body(sheet));
        // Open only at the trunk's start and the branches' ends: no caps, and one free loop each.
        const TopoDS_Shape shape = kernel::body_shape(sheet);
        ShapeAnalysis_FreeBounds bounds(shape, 1e-6, Standard_False, Standard_False);
        int loops = 0;
        for (TopExp_Explorer x(bounds.GetClosedWires(), TopAbs_WIRE); x.More(); x.Next())
            ++loops;
        EXPECT_EQ(loops, 1 + int(c.branches.size()));
        for (ENTITY* f : faces_of(sheet))
            EXPECT_FALSE(BRep_Tool::Surface(TopoDS::Face(kernel::shape_of(f)))
                             ->IsKind(STANDARD_TYPE(Geom_Plane)));
        std::vector<Circle> ends = {c.trunk.front()};
        for (const auto& b : c.branches)
            ends.push_back(b.back());
        for (const Circle& k : ends)
            for (const auto& [p, out] : round_circle(gp_Pnt(k.x, 0, k.z), gp::DZ(), k.r)) {
                BRepExtrema_DistShapeShape d(shape, BRepBuilderAPI_MakeVertex(p).Vertex());
                ASSERT_TRUE(d.IsDone());
                EXPECT_LT(d.Value(), 1e-5) << "z " << k.z << " x " << k.x;
            }
    }
}

// An open trunk along x divided among branch lines three above it: each branch takes the piece
// of the trunk's last line that its place along it and its length give it.
TEST_F(SkinTest, AnOpenTrunkIsDividedAmongItsBranches) {
    struct Case {
        const char* name;
        std::vector<double> trunk; // heights of lines from x 0 to 2
        double a0, a1, b0, b1;     // the branch lines' ends in x, at height 3
        bool swap;                 // the branches given right to left
        double area, split;        // the split's x on the trunk's last line
        int shells;                // 1: one sheet (else the branches touch at the split only)
    } const cases[] = {
        {"one trunk line, equal branches", {0}, -1, 0.5, 1.5, 3, false, 7.5, 1, 2},
        {"given right to left", {0}, -1, 0.5, 1.5, 3, true, 7.5, 1, 2},
        {"branches of lengths 1 and 2", {0}, -1, 0, 1, 3, false, 7.5, 2.0 / 3, 2},
        {"two trunk lines", {0, 1}, -1, 0.5, 1.5, 3, false, 7.0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BODY*> trunk;
        for (double z : c.trunk)
            trunk.push_back(line({0, 0, z}, {2, 0, z}));
        BODY* left[] = {line({c.a0, 0, 3}, {c.a1, 0, 3})};
        BODY* right[] = {line({c.b0, 0, 3}, {c.b1, 0, 3})};
        BODY** lists[] = {left, right};
        if (c.swap) std::swap(lists[0], lists[1]);
        int sizes[] = {1, 1};
        BODY* sheet = nullptr;
        const outcome r = api_skin_wires(int(trunk.size()), trunk.data(), 2, sizes, lists, sheet,
                                         skin_branched, nullptr);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(check_body(sheet));
        EXPECT_NEAR(area_of(sheet), c.area, 1e-4);
        EXPECT_EQ(int(faces_of(sheet).size()), int(c.trunk.size()) + 1);
        if (c.shells == 1) {
            // The branches are sewn to the trunk's skin: one sheet.
            int shells = 0;
            for (TopExp_Explorer x(kernel::body_shape(sheet), TopAbs_SHELL); x.More(); x.Next())
                ++shells;
            EXPECT_EQ(shells, 1);
        }
        const double z = c.trunk.back();
        bool split = false;
        for (ENTITY* v : vertices_of(sheet))
            split = split || BRep_Tool::Pnt(TopoDS::Vertex(kernel::shape_of(v)))
                                     .Distance(gp_Pnt(c.split, 0, z)) < 1e-6;
        EXPECT_TRUE(split) << "the trunk divides at x " << c.split;
    }
}

// Circles of radius 1 and 0.5 two apart along a path up z: the sheet between them is the cone's
// frustum, and with the solid flag it closes on the two ends.
TEST_F(SkinTest, ASkinAlongAPathRunsFromSectionToSection) {
    BODY* sections[] = {circle(0, 1), circle(2, 0.5)};
    BODY* path = line({0, 0, 0}, {0, 0, 2});
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_skin_wires(2, sections, path, sheet, 1, 0, 1, 0, 0, false).ok());
    EXPECT_NEAR(area_of(sheet), kPi * 1.5 * std::sqrt(4.25), 1e-3);
    EXPECT_EQ(faces_of(sheet).size(), 1u);
    BODY* solid = nullptr;
    ASSERT_TRUE(api_skin_wires(2, sections, path, solid, 1, 0, 1, 0, 0, true).ok());
    EXPECT_NEAR(std::fabs(volume_of(solid)), kPi * 2 / 3 * (1 + 0.5 + 0.25), 1e-3);
    api_del_entity(sheet);
    api_del_entity(solid);
}

// Two unit circles two apart along z and a guide along their side: a cylinder.
TEST_F(SkinTest, ASkinAlongAGuideRunsFromSectionToSection) {
    ENTITY_LIST wires, guides;
    wires.add(circle(0, 1));
    wires.add(circle(2, 1));
    EDGE* guide = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(1, 0, 0), SPAposition(1, 0, 2), guide).ok());
    guides.add(guide);
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_skin_wires(wires, guides, sheet, 1, 0, 1, 0, 0, false, 0).ok());
    EXPECT_NEAR(area_of(sheet), 4 * kPi, 1e-3);
    BODY* solid = nullptr;
    ASSERT_TRUE(api_skin_wires(wires, guides, solid, 1, 0, 1, 0, 0, true, 0).ok());
    EXPECT_NEAR(std::fabs(volume_of(solid)), 2 * kPi, 1e-3);
    api_del_entity(sheet);
    api_del_entity(solid);
    api_del_entity(guide);
}

// A plate of the sheet from (0, 0, 0) to (1, 1, 0) and one tilted up from its edge y = 1 side:
// the loft between their free edges, tangent to both.
TEST_F(SkinTest, CrossTangentLoftsMeetTheirFacesSmoothly) {
    auto plate = [](std::vector<SPAposition> pts) {
        BODY* w = polyline(pts, true);
        FACE* f = nullptr;
        EXPECT_TRUE(api_cover_wires(w, f).ok());
        BODY* b = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &f, b).ok());
        return b;
    };
    BODY* low = plate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    BODY* high = plate({{0, 2, 1}, {1, 2, 1}, {1, 3, 1}, {0, 3, 1}});
    // The edges facing each other: y = 1 at z 0 and y = 2 at z 1.
    auto facing = [](BODY* b, double y) -> COEDGE* {
        for (ENTITY* e : edges_of(b)) {
            const gp_Pnt c = centre_of(e);
            if (std::fabs(c.Y() - y) < 1e-9) return static_cast<EDGE*>(e)->coedge();
        }
        return nullptr;
    };
    COEDGE* a = facing(low, 1);
    COEDGE* b = facing(high, 2);
    ASSERT_TRUE(a && b);
    Loft_Connected_Coedge_List recs[2];
    recs[0].n_list = 1;
    recs[0].coedge_list = &a;
    recs[0].cross_tg = 1;
    recs[1].n_list = 1;
    recs[1].coedge_list = &b;
    recs[1].cross_tg = 1;
    BODY* blend = nullptr;
    ASSERT_TRUE(
        api_loft_coedges(2, recs, blend, false, true, true, true, false, false, false).ok());
    ASSERT_EQ(faces_of(blend).size(), 1u);
    // Along both section edges the blend's normal is the plates' (0, 0, 1) within 1e-3 (either
    // way round).
    const TopoDS_Face f = TopoDS::Face(kernel::shape_of(faces_of(blend)[0]));
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    for (double y : {1.0, 2.0}) {
        for (double x : {0.2, 0.5, 0.8}) {
            GeomAPI_ProjectPointOnSurf proj(gp_Pnt(x, y, y - 1), s);
            ASSERT_GT(proj.NbPoints(), 0);
            double u = 0, v = 0;
            proj.LowerDistanceParameters(u, v);
            gp_Pnt p;
            gp_Vec du, dv;
            s->D1(u, v, p, du, dv);
            const gp_Vec n = du.Crossed(dv).Normalized();
            EXPECT_NEAR(std::fabs(n.Z()), 1.0, 1e-3) << "y " << y << " x " << x;
        }
    }
    // Without cross tangency the loft is the plain ruled-like skin between the edges.
    recs[0].cross_tg = recs[1].cross_tg = 0;
    BODY* plain = nullptr;
    ASSERT_TRUE(
        api_loft_coedges(2, recs, plain, false, true, true, true, false, false, false).ok());
    EXPECT_NEAR(area_of(plain), std::sqrt(2.0), 1e-6);
    // One section is no loft.
    EXPECT_EQ(api_loft_coedges(1, recs, plain, 0, 1, 1, 1, 0, 0, 0).error_number(), BAD_ARGUMENT);
}

// A loft from a circle of radius 1 up to a point above its centre. With the law
// vec(cos(t), sin(t), 0) over the point (t from 0 to 2 pi round the section) the loft arrives at
// the point horizontally, a dome; without it the point is a cone's tip.
TEST_F(SkinTest, ATangentLawTurnsTheLoftAtItsPointSection) {
    BODY* ring = circle(0, 1);
    COEDGE* rim = static_cast<EDGE*>(edges_of(ring).at(0))->coedge();
    SPAposition top(0, 0, 1);
    BODY* apex = nullptr;
    ASSERT_TRUE(api_make_wire(nullptr, 1, &top, apex).ok());
    auto radial = std::make_shared<law>();
    radial->kind = law::Kind::expression;
    radial->expression = law_expression::parse("vec(cos(t),sin(t),0)");
    ASSERT_TRUE(radial->expression);
    law* laws[] = {radial.get()};
    struct Case {
        const char* name;
        bool with_law;
        double factor;
    } const cases[] = {{"no law: a cone", false, 1}, {"the law", true, 1}, {"factor 2", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loft_Connected_Coedge_List recs[2];
        recs[0].n_list = 1;
        recs[0].coedge_list = &rim;
        recs[1].vertex = static_cast<VERTEX*>(vertices_of(apex).at(0));
        recs[1].tan_factor = c.factor;
        if (c.with_law) {
            recs[1].law_list = laws;
            recs[1].law_low = 0;
            recs[1].law_high = 2 * kPi;
        }
        BODY* cap = nullptr;
        const outcome r = api_loft_coedges(2, recs, cap, true, true, true, true, 0, 0, 0);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(check_body(cap));
        ASSERT_EQ(faces_of(cap).size(), 1u);
        Handle(Geom_Surface) s =
            BRep_Tool::Surface(TopoDS::Face(kernel::shape_of(faces_of(cap)[0])));
        // Just below the point the cone's side runs at 45 degrees; the dome is far above it.
        const double off_cone = across_at(cap, gp_Pnt(0.05, 0, 0.95)).off;
        if (!c.with_law) {
            EXPECT_LT(off_cone, 1e-3);
        } else {
            EXPECT_GT(off_cone, 0.02);
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            s->Bounds(u0, u1, v0, v1);
            for (double k : {0.1, 0.35, 0.6, 0.85}) {
                gp_Pnt p;
                gp_Vec du, dv;
                s->D1(u0 + k * (u1 - u0), v1, p, du, dv);
                EXPECT_LT(p.Distance(gp_Pnt(0, 0, 1)), 1e-9);
                EXPECT_LT(std::fabs(dv.Z()) / dv.Magnitude(), 1e-6);
                EXPECT_NEAR(dv.Magnitude(), c.factor, 1e-3);
                // Towards the point, against the law's direction out of it.
                const double t = 2 * kPi * k;
                EXPECT_LT(degrees_between(dv, gp_Vec(-std::cos(t), -std::sin(t), 0)), 0.5);
            }
        }
        EXPECT_LT(across_at(cap, gp_Pnt(std::cos(0.3), std::sin(0.3), 0)).off, 1e-5);
    }
}

TEST_F(SkinTest, NetsRunThroughBothFamilies) {
    // Lines of the saddle z = x y, y fixed in the first family, x in the second.
    auto family = [](bool first, std::vector<double> at, double bump) {
        std::vector<BODY*> out;
        for (double c : at) {
            const bool inner = c > 0 && c < 1;
            if (first && inner && bump != 0) {
                // A bent inner curve: it leaves the saddle by `bump` in its middle.
                out.push_back(polyline(
                    {{0, c, 0}, {0.25, c, 0.25 * c + bump}, {0.5, c, 0.5 * c}, {1, c, c}}, false));
                continue;
            }
            out.push_back(first ? line({0, c, 0}, {1, c, c}) : line({c, 0, 0}, {c, 1, c}));
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<double> at;
        double bump;
        double worst; // from the saddle
    } const cases[] = {
        {"two by two", {0, 1}, 0, 1e-9},
        {"three by three on the saddle", {0, 0.4, 1}, 0, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = family(true, c.at, c.bump);
        auto b = family(false, c.at, c.bump);
        BODY* net = nullptr;
        ASSERT_TRUE(
            api_net_wires(int(a.size()), a.data(), int(b.size()), b.data(), net, 0, 0, 2.0).ok());
        std::vector<gp_Pnt> saddle;
        for (double x = 0; x <= 1.0; x += 0.25)
            for (double y = 0; y <= 1.0; y += 0.25)
                saddle.emplace_back(x, y, x * y);
        EXPECT_LT(off_face(net, saddle), c.worst);
    }
    // A bent inner curve: the filling runs through it within 1e-3.
    auto a = family(true, {0, 0.5, 1}, 0.02);
    auto b = family(false, {0, 0.5, 1}, 0);
    BODY* net = nullptr;
    const outcome r = api_net_wires(3, a.data(), 3, b.data(), net, 0, 0, 2.0);
    ASSERT_TRUE(r.ok()) << r.detail();
    // Points along the bent curve's pieces, off the saddle by up to 0.0175.
    EXPECT_LT(off_face(net, {gp_Pnt(0.125, 0.5, 0.0725), gp_Pnt(0.75, 0.5, 0.375)}), 1e-3);

    // Curves that do not meet, and too few.
    std::vector<BODY*> lifted;
    for (double c : {0.0, 1.0})
        lifted.push_back(line({c, 0, 0.1}, {c, 1, c + 0.1}));
    auto first = family(true, {0, 1}, 0);
    BODY* none = nullptr;
    EXPECT_EQ(api_net_wires(2, first.data(), 2, lifted.data(), none, 0, 0, 2.0).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_net_wires(1, first.data(), 2, lifted.data(), none, 0, 0, 2.0).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SkinTest, TheOuterPatchServesOnlyWhileEveryInnerCurveLiesOnIt) {
    // A five by five net of the saddle z = x y; one inner curve of the first family has its
    // middle lifted off the saddle. Only the patch is asked for, so the answer tells whether
    // the inner curves were found on it (the tolerance is 2 x SPAresfit).
    const double tol = 2.0 * SPAresfit;
    const std::vector<double> at = {0, 0.25, 0.5, 0.75, 1};
    struct Case {
        const char* name;
        double lift;
        bool patch;
    } const cases[] = {
        {"on the saddle", 0, true},
        {"lifted by less than the tolerance", 0.4 * tol, true},
        {"lifted by a few tolerances", 3 * tol, false},
        {"lifted far", 0.05, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BODY*> a, b;
        for (double y : at) {
            if (y == 0.5) {
                a.push_back(polyline({{0, y, 0}, {0.5, y, 0.5 * y + c.lift}, {1, y, y}}, false));
                continue;
            }
            a.push_back(line({0, y, 0}, {1, y, y}));
        }
        for (double x : at)
            b.push_back(line({x, 0, 0}, {x, 1, x}));
        BODY* net = nullptr;
        const outcome r =
            api_net_wires(int(a.size()), a.data(), int(b.size()), b.data(), net, 0, 0, 2.0, true);
        if (c.patch) {
            ASSERT_TRUE(r.ok()) << r.detail();
            EXPECT_LT(off_face(net, {gp_Pnt(0.3, 0.6, 0.18), gp_Pnt(0.9, 0.1, 0.09)}), 1e-9);
        } else {
            EXPECT_EQ(r.error_number(), NOT_SUPPORTED);
            EXPECT_EQ(net, nullptr);
        }
    }
}

TEST_F(SkinTest, FaceOffsetsMoveAlongTheOutsideNormal) {
    BODY* block = make_block(2, 2, 2); // centred on the origin
    FACE* top = nullptr;
    for (ENTITY* f : faces_of(block))
        if (centre_of(f).Z() > 0.9) top = static_cast<FACE*>(f);
    ASSERT_NE(top, nullptr);
    FACE* moved = nullptr;
    ASSERT_TRUE(api_offset_face(top, 0.5, moved).ok());
    EXPECT_NEAR(centre_of(moved).Z(), 1.5, 1e-9);
    BODY* cyl = make_cylinder(1, 0, 1);
    FACE* side = nullptr;
    for (ENTITY* f : faces_of(cyl))
        if (BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(f))).GetType() == GeomAbs_Cylinder)
            side = static_cast<FACE*>(f);
    ASSERT_NE(side, nullptr);
    FACE* wider = nullptr;
    ASSERT_TRUE(api_offset_face(side, 1.0, wider).ok());
    EXPECT_NEAR(BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(wider))).Cylinder().Radius(), 2.0,
                1e-9);
    // Inward offsets of the radius-1 side: short of the axis they shrink it; at the axis, or
    // past it (which would come out at radius 2 on the far side), they fail.
    struct Case {
        double distance;
        double radius; // 0: the offset fails
    };
    for (const Case& c : {Case{-0.5, 0.5}, Case{-1.0, 0}, Case{-3.0, 0}}) {
        SCOPED_TRACE(c.distance);
        FACE* inner = nullptr;
        const outcome r = api_offset_face(side, c.distance, inner);
        if (c.radius == 0) {
            EXPECT_EQ(r.error_number(), ALGORITHM_FAILED);
            EXPECT_EQ(inner, nullptr);
        } else {
            ASSERT_TRUE(r.ok());
            EXPECT_NEAR(
                BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(inner))).Cylinder().Radius(),
                c.radius, 1e-9);
        }
    }
    FACE* same = nullptr;
    EXPECT_EQ(api_offset_face(top, 0.0, same).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_offset_face(nullptr, 1.0, same).ok(), false);
    EXPECT_EQ(same, nullptr);
}

} // namespace

namespace {

EDGE* arc(SPAposition a, SPAposition b, SPAposition c) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc_3pt(a, b, c, false, e).ok());
    return e;
}

EDGE* segment(SPAposition a, SPAposition b) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line(a, b, e).ok());
    return e;
}

// A cover on a face's own surface follows that surface (a plane or a filling would not): the
// sphere's cap to the left of its rim (the other side is a face too), and what a wire run either
// way round bounds on the cylinder and on a block's top (the other side would reach round or be
// unbounded). A wire off the surface is refused.
TEST_F(SkinTest, ACoverOnAFacesSurfaceFollowsThatSurface) {
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1, sphere).ok());
    BODY* cylinder = make_cylinder(1, 0, 2);
    BODY* block = make_block(2, 2, 2);
    const double h = std::sqrt(0.5);
    const auto wire = [](std::vector<EDGE*> edges) {
        BODY* w = nullptr;
        EXPECT_TRUE(api_make_ewire(int(edges.size()), edges.data(), w).ok());
        return w;
    };
    const auto face_at_height = [](BODY* b, double z) {
        for (ENTITY* f : faces_of(b))
            if (std::fabs(centre_of(f).Z() - z) < 1e-6) return static_cast<FACE*>(f);
        return static_cast<FACE*>(nullptr);
    };
    // Up the strip's edge at x = 1 (the strip, towards +y, on its right), and the other way.
    BODY* right =
        wire({segment({1, 0, 0.5}, {1, 0, 1.5}), arc({1, 0, 1.5}, {h, h, 1.5}, {0, 1, 1.5}),
              segment({0, 1, 1.5}, {0, 1, 0.5}), arc({0, 1, 0.5}, {h, h, 0.5}, {1, 0, 0.5})});
    BODY* left =
        wire({arc({1, 0, 0.5}, {h, h, 0.5}, {0, 1, 0.5}), segment({0, 1, 0.5}, {0, 1, 1.5}),
              arc({0, 1, 1.5}, {h, h, 1.5}, {1, 0, 1.5}), segment({1, 0, 1.5}, {1, 0, 0.5})});
    struct Case {
        const char* name;
        BODY* wire;
        FACE* on;
        double area;
    };
    const Case cases[] = {
        {"sphere cap", circle(0.6, 0.8), static_cast<FACE*>(faces_of(sphere).at(0)), 2 * kPi * 0.4},
        {"strip on the right", right, face_at_height(cylinder, 1), kPi / 2},
        {"strip on the left", left, face_at_height(cylinder, 1), kPi / 2},
        {"clockwise square",
         polyline({{-0.5, -0.5, 1}, {-0.5, 0.5, 1}, {0.5, 0.5, 1}, {0.5, -0.5, 1}}, true),
         face_at_height(block, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.on, nullptr);
        FACE* face = nullptr;
        ASSERT_TRUE(api_cover_wires(c.wire, c.on, face).ok());
        BODY* sheet = nullptr;
        ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, sheet).ok());
        EXPECT_NEAR(area_of(sheet), c.area, 1e-3);
        // The cover's middle lies on the source face's surface.
        const TopoDS_Face made = TopoDS::Face(kernel::shape_of(faces_of(sheet).at(0)));
        BRepGProp_Face props(made);
        double u0, u1, v0, v1;
        props.Bounds(u0, u1, v0, v1);
        gp_Pnt mid;
        gp_Vec normal;
        props.Normal(0.5 * (u0 + u1), 0.5 * (v0 + v1), mid, normal);
        GeomAPI_ProjectPointOnSurf foot(mid,
                                        BRep_Tool::Surface(TopoDS::Face(kernel::shape_of(c.on))));
        ASSERT_GT(foot.NbPoints(), 0);
        EXPECT_LT(foot.LowerDistance(), 1e-7);
        api_del_entity(sheet);
    }
    FACE* face = nullptr;
    EXPECT_EQ(api_cover_wires(circle(0.6, 0.5), static_cast<FACE*>(faces_of(sphere).at(0)), face)
                  .error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(face, nullptr);
}

} // namespace
