// The faceter: faces in listing order, outward triangles with outward normals in model space,
// the maximum edge length, and its failures.

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_facet.h"
#include "foundation/kernel/occ_facet.h"
#include "foundation/kernel/occ_operation.h"

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

// Keeps what the faceter hands over, face by face.
struct Recorder : MESH_MANAGER {
    // One record is opened per face. `polygons` and `nodes` hold the counts the faceter announced,
    // while `points`, `normals` and `triangles` hold what really arrived, so that the two can be
    // compared afterwards.
    struct Face {
        ENTITY* face = nullptr;
        int polygons = 0, nodes = 0;
        // Filled in order of arrival but read by node number from `triangles`, so the lookups hold
        // only when a face's nodes are announced as 0, 1, 2 and so on.
        std::vector<SPAposition> points;
        std::vector<SPAunit_vector> normals;
        std::vector<std::vector<int>> triangles;
    };
    std::vector<Face> faces;
    // Corners of the polygon being received: emptied at its start, copied into the face at its
    // end.
    std::vector<int> current;

    // Sets only `face`; the other members keep their defaults. The later callbacks write to
    // `faces.back()`, so this one has to come first for each face, since `back()` on an empty
    // vector is undefined.
    void begin_mesh_output(ENTITY* e, ENTITY*, ENTITY*) override { faces.push_back({e}); }
    void announce_counts(int polygons, int nodes, int) override {
        faces.back().polygons = polygons;
        faces.back().nodes = nodes;
    }
    // The handle returned is the node number itself dressed as a pointer, which
    // announce_indexed_polynode turns back into a number. It must never be dereferenced, and node
    // 0 comes out as a null handle, which is still a valid node here.
    void* announce_indexed_node(int node, const SPApar_pos&, const SPAposition& p,
                                const SPAunit_vector& n) override {
        faces.back().points.push_back(p);
        faces.back().normals.push_back(n);
        return reinterpret_cast<void*>(static_cast<intptr_t>(node));
    }
    void start_indexed_polygon(int, int, int) override { current.clear(); }
    void announce_indexed_polynode(int, int, void* handle) override {
        current.push_back(static_cast<int>(reinterpret_cast<intptr_t>(handle)));
    }
    void end_indexed_polygon(int) override { faces.back().triangles.push_back(current); }
};

gp_Vec vec(const SPAposition& a, const SPAposition& b) {
    return gp_Vec(b.x() - a.x(), b.y() - a.y(), b.z() - a.z());
}

class FacetTest : public KernelTest {
protected:
    // The base set-up runs before any api call of this fixture, and TearDown undoes the steps with
    // the base last.
    void SetUp() override {
        KernelTest::SetUp();
        api_set_mesh_manager(&recorder);
        api_create_refinement(refine);
    }
    void TearDown() override {
        // The manager is a plain pointer to a member of this fixture, so it has to be taken off
        // before the fixture is destroyed.
        api_set_mesh_manager(nullptr);
        api_delete_refinement(refine);
        KernelTest::TearDown();
    }
    // Checks every face: counts as announced, triangles that turn outward (away from `centre`)
    // and agree with their corners' normals.
    void ExpectOutward(const SPAposition& centre) {
        // The test against `centre` suits only bodies whose whole surface faces away from that
        // point, such as convex ones. A failed ASSERT in here leaves this helper, not the test
        // that called it.
        for (size_t f = 0; f < recorder.faces.size(); ++f) {
            SCOPED_TRACE(f);
            const Recorder::Face& face = recorder.faces[f];
            EXPECT_EQ(face.nodes, int(face.points.size()));
            EXPECT_EQ(face.polygons, int(face.triangles.size()));
            ASSERT_GT(face.polygons, 0);
            for (const auto& t : face.triangles) {
                ASSERT_EQ(t.size(), 3u);
                const SPAposition &a = face.points[size_t(t[0])], &b = face.points[size_t(t[1])],
                                  &c = face.points[size_t(t[2])];
                // The cross product follows the corner order: (0,0,0), (1,0,0), (0,1,0) gives
                // (0,0,1), so corners that run counterclockwise seen from outside give an outward
                // vector. Its length is twice the triangle's area.
                const gp_Vec g = vec(a, b).Crossed(vec(a, c));
                // A triangle with practically no area has no usable direction, so neither check
                // below would mean anything for it.
                if (g.Magnitude() < 1e-12) continue;
                for (int k : t) {
                    const SPAunit_vector& n = face.normals[size_t(k)];
                    // A positive product means less than 90 degrees between the triangle and the
                    // normal at that corner, which leaves room for the turn of a curved surface.
                    EXPECT_GT(g.Dot(gp_Vec(n.x(), n.y(), n.z())), 0.0);
                }
                const SPAposition m((a.x() + b.x() + c.x()) / 3, (a.y() + b.y() + c.y()) / 3,
                                    (a.z() + b.z() + c.z()) / 3);
                EXPECT_GT(g.Dot(vec(centre, m)), 0.0) << "the triangle faces outward";
            }
        }
    }

    Recorder recorder;
    REFINEMENT* refine = nullptr;
};

TEST_F(FacetTest, FacesComeInListingOrderOutwardInModelSpace) {
    struct Case {
        const char* name;
        BODY* body;
        SPAposition centre;
    } cases[] = {
        {"box", make_block(2, 3, 4), SPAposition(0, 0, 0)},
        {"moved box", make_block(2, 3, 4), SPAposition(10, 20, 30)},
        {"cylinder", make_cylinder(1, 0, 2), SPAposition(0, 0, 1)},
        {"sphere", nullptr, SPAposition(1, 1, 1)},
    };
    // The move makes model space differ from the block's own. Were the points left unmoved, a
    // triangle on the side x = 1 would have its middle at x - 10 = -9 from the centre while facing
    // +x, and ExpectOutward would fail.
    ASSERT_TRUE(api_apply_transf(cases[1].body, translate_transf(SPAvector(10, 20, 30))).ok());
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 1, 1), 2, cases[3].body).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.faces.clear();
        ASSERT_TRUE(api_facet_entity(c.body).ok());
        const std::vector<ENTITY*> faces = faces_of(c.body);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same `i`.
        ASSERT_EQ(recorder.faces.size(), faces.size());
        for (size_t i = 0; i < faces.size(); ++i)
            EXPECT_EQ(recorder.faces[i].face, faces[i]);
        ExpectOutward(c.centre);
    }
}

// The longest triangle edge of each face the faceter handed over.
std::vector<double> LongestEdges(const Recorder& recorder) {
    std::vector<double> longest;
    for (const auto& face : recorder.faces) {
        // A face without triangles still adds an entry, 0, so that the result's index stays the
        // face's index.
        double most = 0;
        // The corner after `e` wraps round: for `e` = 2, (2 + 1) % 3 = 0 closes the triangle.
        for (const auto& t : face.triangles)
            for (int e = 0; e < 3; ++e)
                most = std::max(most, vec(face.points[size_t(t[size_t(e)])],
                                          face.points[size_t(t[(e + 1) % 3])])
                                          .Magnitude());
        longest.push_back(most);
    }
    return longest;
}

TEST_F(FacetTest, NoFacetEdgeExceedsTheMaximumEdgeLength) {
    struct Case {
        const char* name;
        BODY* body;
        double max_edge;
    } cases[] = {
        {"box", make_block(2, 3, 4), 0.5},
        {"cylinder", make_cylinder(1, 0, 2), 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one refinement is reused with a new length, so it is set again on each body before
        // that body is faceted.
        refine->set_max_edge_length(c.max_edge);
        ASSERT_TRUE(api_set_entity_refinement(c.body, refine, true).ok());
        recorder.faces.clear();
        ASSERT_TRUE(api_facet_entity(c.body).ok());
        for (double longest : LongestEdges(recorder))
            EXPECT_LE(longest, c.max_edge + 1e-9);
        // The block is centred on the origin, but the cylinder runs from z 0 to 2, so its middle
        // is at z 1; the first letter of the name tells them apart.
        ExpectOutward(SPAposition(0, 0, c.name[0] == 'c' ? 1 : 0));
    }
}

// A face keeps its own maximum edge length beside its body's refinement, until the body is given
// one for all its parts; deleting the face's refinement takes it off the face too.
TEST_F(FacetTest, AFaceRefinementHoldsUntilItsBodyTakesAllParts) {
    ENTITY_LIST faces;
    BODY* box = make_block(2, 3, 4);
    ASSERT_TRUE(api_get_faces(box, faces).ok());
    ASSERT_EQ(faces.count(), 6);
    REFINEMENT* fine = nullptr;
    api_create_refinement(fine);
    fine->set_max_edge_length(0.5);
    // Facets the box afresh and returns one length per face in listing order. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    auto facet = [&] {
        recorder.faces.clear();
        EXPECT_TRUE(api_facet_entity(box).ok());
        return LongestEdges(recorder);
    };

    ASSERT_TRUE(api_set_entity_refinement(box, refine, false).ok());
    ASSERT_TRUE(api_set_entity_refinement(faces[0], fine, false).ok());
    std::vector<double> longest = facet();
    ASSERT_EQ(longest.size(), 6u);
    EXPECT_LE(longest[0], 0.5 + 1e-9);
    // The sides of the block are 2, 3 and 4 long, so a face meshed without a length limit has an
    // edge well above 1, while a face under `fine` stays within 0.5.
    for (size_t i = 1; i < longest.size(); ++i)
        EXPECT_GT(longest[i], 1.0) << "face " << i;

    // A body refinement for itself alone leaves the face's.
    ASSERT_TRUE(api_set_entity_refinement(box, refine, false).ok());
    EXPECT_LE(facet()[0], 0.5 + 1e-9);

    // With `true` the body's refinement replaces the one on the face, so face 0 loses its limit.
    ASSERT_TRUE(api_set_entity_refinement(box, refine, true).ok());
    EXPECT_GT(facet()[0], 1.0);

    ASSERT_TRUE(api_set_entity_refinement(faces[1], fine, false).ok());
    EXPECT_LE(facet()[1], 0.5 + 1e-9);
    // `fine` is still attached to face 1 when it is deleted, and must not be used after this. The
    // face then falls back to the coarse mesh of its body.
    api_delete_refinement(fine);
    EXPECT_GT(facet()[1], 1.0);
}

TEST_F(FacetTest, TheSurfaceToleranceDecidesHowFine) {
    BODY* cylinder = make_cylinder(1, 0, 2);
    int coarse = 0, fine = 0;
    // Only face 0 is counted, but any face of the cylinder is bounded by a circle of radius 1. By
    // chord height alone, a tolerance of 0.1 needs about 7 chords round it and 0.001 about 71.
    for (double tol : {0.1, 0.001}) {
        refine->set_surface_tol(tol);
        ASSERT_TRUE(api_set_entity_refinement(cylinder, refine, false).ok());
        recorder.faces.clear();
        ASSERT_TRUE(api_facet_entity(cylinder).ok());
        (tol > 0.01 ? coarse : fine) = recorder.faces[0].polygons;
    }
    EXPECT_GT(fine, coarse);
}

// The triangulations left on a shape's faces, in explorer order: every node and triangle.
struct Meshed {
    // Both lists have one entry per face, flattened: x, y, z for each node and three node numbers,
    // counted from 1, for each triangle. Sizes are therefore divided by 3 to get counts.
    std::vector<std::vector<double>> nodes;
    std::vector<std::vector<int>> triangles;
    // Compares coordinates exactly, without tolerance, and in order, so the same triangles listed
    // differently count as another mesh.
    bool operator==(const Meshed&) const = default;
};
Meshed meshed(const TopoDS_Shape& shape) {
    Meshed m;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) t =
            BRep_Tool::Triangulation(TopoDS::Face(x.Current()), loc);
        // The entries are added before the null check, so a face without a mesh keeps its place
        // and later faces do not shift.
        m.nodes.emplace_back();
        m.triangles.emplace_back();
        if (t.IsNull()) continue;
        for (int i = 1; i <= t->NbNodes(); ++i) {
            // Nodes are stored in the face's local frame; `loc` brings them into model space.
            const gp_Pnt p = t->Node(i).Transformed(loc);
            m.nodes.back().insert(m.nodes.back().end(), {p.X(), p.Y(), p.Z()});
        }
        for (int i = 1; i <= t->NbTriangles(); ++i) {
            int a, b, c;
            t->Triangle(i).Get(a, b, c);
            m.triangles.back().insert(m.triangles.back().end(), {a, b, c});
        }
    }
    return m;
}

// Whatever the shape carries beforehand (nothing, or the mesh of another tolerance, which
// gives the box and so the deflection), the faceter leaves the mesh that its settings, taken
// from the shape as it was, give once the old mesh is cleaned away.
TEST_F(FacetTest, TheMeshIsTheOneTheCleanedShapeGets) {
    BODY* moved = make_block(2, 3, 4);
    ASSERT_TRUE(api_apply_transf(moved, translate_transf(SPAvector(10, -20, 30))).ok());
    BODY* spline = nullptr;
    ASSERT_TRUE(api_convert_to_spline(make_block(10, 6, 4), spline).ok());
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 1, 1), 2, sphere).ok());
    BODY* torus = nullptr;
    ASSERT_TRUE(kernel::run_api("torus", [&] {
                    torus = kernel::create_body(BRepPrimAPI_MakeTorus(10, 3).Shape());
                }).ok());
    struct Case {
        const char* name;
        BODY* body;
    } cases[] = {
        {"box", make_block(2, 3, 4)}, {"moved box", moved}, {"cylinder", make_cylinder(1, 0, 2)},
        {"sphere", sphere},           {"torus", torus},     {"B-spline block", spline}};
    refine->set_normal_tol(16);
    for (const Case& c : cases) {
        ASSERT_TRUE(api_set_entity_refinement(c.body, refine, true).ok());
        const TopoDS_Shape shape = kernel::body_shape(c.body);
        // 0 stands for no earlier mesh; the other two leave a coarse and a fine one behind.
        for (double stale : {0.0, 0.5, 0.002}) {
            SCOPED_TRACE(std::string(c.name) + (stale > 0 ? " over a mesh of " : " bare ") +
                         std::to_string(stale));
            // Cleaning comes first because the mesher may keep a triangulation that already meets
            // the tolerance asked for, and the stale mesh would then not be the one intended.
            auto prepare = [&] {
                BRepTools::Clean(shape);
                if (stale > 0) BRepMesh_IncrementalMesh(shape, stale);
            };
            prepare();
            // Must be read before the cleaning below, since the settings depend on the mesh the
            // shape carries at this moment.
            const IMeshTools_Parameters params = kernel::mesh_parameters(c.body, shape);
            BRepTools::Clean(shape);
            BRepMesh_IncrementalMesh(shape, params);
            const Meshed expected = meshed(shape);
            // Two empty meshes would compare equal, so an expected mesh without nodes must not get
            // through.
            ASSERT_FALSE(expected.nodes.empty());
            ASSERT_FALSE(expected.nodes[0].empty());

            // The reference run has replaced the mesh, so the starting state is built again for
            // the faceter to meet the same shape.
            prepare();
            recorder.faces.clear();
            ASSERT_TRUE(api_facet_entity(c.body).ok());
            EXPECT_TRUE(meshed(shape) == expected);
            size_t triangles = 0;
            for (const auto& face : recorder.faces)
                triangles += face.triangles.size();
            size_t expected_triangles = 0;
            for (const auto& t : expected.triangles)
                expected_triangles += t.size() / 3;
            EXPECT_EQ(triangles, expected_triangles);
        }
    }
}

// A block of 3 x 3 through holes: faces of many loops, as plates are.
BODY* holed_plate() {
    BODY* plate = make_block(6, 6, 1);
    // Column i % 3 and row i / 3 place the holes 2 apart: i = 5 gives x = 2, y = 0. The outermost
    // reach 2.4, inside the plate's edge at 3, and the cylinders from z -1 to 1 pass right through
    // its thickness of 1.
    for (int i = 0; i < 9; ++i) {
        if (!api_subtract(make_cylinder(0.4, -1, 1, -2 + 2.0 * (i % 3), -2 + 2.0 * (i / 3)), plate)
                 .ok())
            return nullptr;
    }
    return plate;
}

// A picture's mesh, made on several threads, is the very mesh one thread makes with the same
// settings, run after run, and what the manager is handed.
TEST_F(FacetTest, APicturesMeshIsTheOneThreadsMeshEveryTime) {
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 1, 1), 2, sphere).ok());
    BODY* torus = nullptr;
    ASSERT_TRUE(kernel::run_api("torus", [&] {
                    torus = kernel::create_body(BRepPrimAPI_MakeTorus(10, 3).Shape());
                }).ok());
    BODY* spline = nullptr;
    ASSERT_TRUE(api_convert_to_spline(make_block(10, 6, 4), spline).ok());
    BODY* plate = holed_plate();
    ASSERT_NE(plate, nullptr);
    struct Case {
        const char* name;
        BODY* body;
        double chord;
        // Null skips the outward check: the inner side of the torus and the walls of the holes may
        // face towards the middle. Otherwise the case owns the point, and the loop deletes it
        // after use.
        const SPAposition* centre; // of a convex body, which its triangles face away from
    } cases[] = {{"box", make_block(2, 3, 4), 0.01, new SPAposition(0, 0, 0)},
                 {"sphere", sphere, 0.005, new SPAposition(1, 1, 1)},
                 {"torus", torus, 0.05, nullptr},
                 {"B-spline block", spline, 0.02, new SPAposition(0, 0, 0)},
                 {"holed plate", plate, 0.01, nullptr}};
    refine->set_for_picture(true);
    refine->set_normal_tol(90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refine->set_surface_tol(c.chord);
        ASSERT_TRUE(api_set_entity_refinement(c.body, refine, true).ok());
        const TopoDS_Shape shape = kernel::body_shape(c.body);
        IMeshTools_Parameters one = kernel::mesh_parameters(c.body, shape);
        EXPECT_TRUE(one.InParallel);
        // Only the threading differs from the settings the faceter works with, so a difference in
        // the meshes can come from nothing else in them.
        one.InParallel = false;
        BRepTools::Clean(shape);
        BRepMesh_IncrementalMesh(shape, one);
        const Meshed expected = meshed(shape);
        // The shape is not cleaned between runs, so each run starts with the mesh of the one
        // before.
        for (int run = 0; run < 3; ++run) {
            recorder.faces.clear();
            ASSERT_TRUE(api_facet_entity(c.body).ok());
            EXPECT_TRUE(meshed(shape) == expected) << "run " << run;
            ASSERT_EQ(recorder.faces.size(), expected.triangles.size());
            for (size_t f = 0; f < recorder.faces.size(); ++f) {
                EXPECT_EQ(recorder.faces[f].triangles.size(), expected.triangles[f].size() / 3);
                EXPECT_EQ(recorder.faces[f].points.size(), expected.nodes[f].size() / 3);
            }
        }
        if (c.centre) ExpectOutward(*c.centre);
        delete c.centre;
    }
}

// Every thread of a picture's mesh may ask whether to stop; only the calling one asks the
// interrupt check, which reads the keyboard and may ask the user.
std::thread::id g_caller;
int g_asked = 0, g_asked_elsewhere = 0;
void count_askers(const char*) {
    // Picks the counter by comparing threads, so `g_caller` has to be set before the check is
    // installed.
    ++(std::this_thread::get_id() == g_caller ? g_asked : g_asked_elsewhere);
}

TEST_F(FacetTest, OnlyTheCallingThreadAsksWhetherToStop) {
    BODY* plate = holed_plate();
    ASSERT_NE(plate, nullptr);
    refine->set_for_picture(true);
    refine->set_surface_tol(0.001);
    ASSERT_TRUE(api_set_entity_refinement(plate, refine, true).ok());
    g_caller = std::this_thread::get_id();
    g_asked = g_asked_elsewhere = 0;
    set_interrupt_check(&count_askers);
    const outcome r = api_facet_entity(plate);
    // The check is global and would carry on into later tests, so it is taken off before the
    // results are looked at.
    set_interrupt_check(nullptr);
    EXPECT_TRUE(r.ok());
    // Without this, a faceter that never asked at all would pass the next line.
    EXPECT_GT(g_asked, 0);
    EXPECT_EQ(g_asked_elsewhere, 0);
}

int g_checks = 0;
void stop_at_once(const char*) {
    // The increment comes before the comparison, so the very first call already raises the
    // interrupt.
    if (++g_checks > 0) sys_error(USER_INTERRUPT);
}

TEST_F(FacetTest, FailuresReachTheCaller) {
    BODY* box = make_block(1, 1, 1);
    api_set_mesh_manager(nullptr);
    EXPECT_FALSE(api_facet_entity(box).ok()) << "no manager";
    // Puts the recorder back, so that the refusal of an edge below is not just the missing manager
    // again.
    api_set_mesh_manager(&recorder);
    EXPECT_FALSE(api_facet_entity(edges_of(box)[0]).ok());
    set_interrupt_check(&stop_at_once);
    const outcome r = api_facet_entity(box);
    set_interrupt_check(nullptr);
    // The error raised inside the check has to come back as the outcome's own number, not merely
    // as some failure.
    EXPECT_EQ(r.error_number(), USER_INTERRUPT);
}

} // namespace
