// The principal curvatures the analysis plots colour by, at the nodes of a body's own mesh given
// as single-precision points, against Open CASCADE's local properties of the first face's
// surface at the foot of each point, and against the closed forms of a sphere and a cylinder.
// A point where the surface has no curvature (a pole of its parameters) keeps the marker, and
// so do the points after it in the same call: each node is asked on its own here.

#include "model/modeler/gei_surface_eval.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf.hxx>

#include <cmath>
#include <vector>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/mesh_node_parameters.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/surfutil.h"

namespace {

// The nodes of the shape's mesh over all its faces, as the display's facet vertices hold them.
std::vector<DPt3D> MeshNodes(const TopoDS_Shape& shape, double deflection) {
    BRepMesh_IncrementalMesh mesh(shape, deflection, false, 0.2);
    std::vector<DPt3D> nodes;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location at;
        const Handle(Poly_Triangulation) t =
            BRep_Tool::Triangulation(TopoDS::Face(x.Current()), at);
        if (t.IsNull()) continue;
        for (int i = 1; i <= t->NbNodes(); ++i) {
            const gp_Pnt p = t->Node(i).Transformed(at.Transformation());
            nodes.emplace_back(float(p.X()), float(p.Y()), float(p.Z()));
        }
    }
    return nodes;
}

class SurfaceCurvatureOracle : public gei_test::GeiTest {
protected:
    // The pair of each node, asked one node at a time.
    static std::vector<double> EachOnItsOwn(SolidClass* s, std::vector<DPt3D>& nodes) {
        std::vector<double> k(2 * nodes.size(), 0.0);
        for (size_t j = 0; j < nodes.size(); ++j)
            GEI_SurfaceCurvature(s, 1, &k[2 * j], nullptr, &nodes[j], nullptr);
        return k;
    }
    SolidClass* Body(const TopoDS_Shape& shape) {
        BODY* body = nullptr;
        EXPECT_TRUE(kernel::run_api("oracle", [&] { body = kernel::create_body(shape); }).ok());
        return MakeSolid("oracle", body);
    }
};

// A 3 x 2 x 1 ellipsoid as a B-spline solid: its curvatures differ from node to node.
TopoDS_Shape Ellipsoid() {
    gp_GTrsf stretch;
    stretch.SetValue(1, 1, 3.0);
    stretch.SetValue(2, 2, 2.0);
    stretch.SetValue(3, 3, 1.0);
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
    return BRepBuilderAPI_GTransform(BRepBuilderAPI_NurbsConvert(sphere).Shape(), stretch, true)
        .Shape();
}

// Each pair of the nodes [from, to) against Open CASCADE's local properties of the face at the
// foot of its point; a point where they define no curvature must have kept the marker. The
// number compared.
long CompareOnFace(const TopoDS_Face& face, std::vector<DPt3D> const& nodes,
                   std::vector<double> const& k, size_t from, size_t to) {
    const BRepAdaptor_Surface adaptor(face, false);
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    long compared = 0;
    for (size_t j = from; j < to; ++j) {
        const gp_Pnt p(nodes[j].x, nodes[j].y, nodes[j].z);
        GeomAPI_ProjectPointOnSurf project(p, surface);
        if (project.NbPoints() < 1) {
            ADD_FAILURE() << "no foot for " << j;
            continue;
        }
        double u = 0, v = 0;
        project.LowerDistanceParameters(u, v);
        BRepLProp_SLProps props(adaptor, u, v, 2, 1e-9);
        if (!props.IsCurvatureDefined()) {
            // A pole of the parameters: no answer.
            EXPECT_EQ(k[2 * j], kGEICurvatureNotComputed) << j;
            continue;
        }
        EXPECT_NEAR(k[2 * j], props.MaxCurvature(), 1e-9) << j;
        EXPECT_NEAR(k[2 * j + 1], props.MinCurvature(), 1e-9) << j;
        if (std::fabs(k[2 * j] - props.MaxCurvature()) > 1e-9) return compared; // one is enough
        ++compared;
    }
    return compared;
}

long CompareWithTheFirstFace(SolidClass* s, std::vector<DPt3D> const& nodes,
                             std::vector<double> const& k) {
    TopExp_Explorer first(kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(s))), TopAbs_FACE);
    if (!first.More()) {
        ADD_FAILURE() << "no face";
        return 0;
    }
    return CompareOnFace(TopoDS::Face(first.Current()), nodes, k, 0, nodes.size());
}

// The display's facet vertices (the solid's facet list flattened) each against the face whose
// facets it is a corner of.
long CompareWithTheirOwnFaces(SolidClass* s, std::vector<DPt3D> const& nodes,
                              std::vector<double> const& k) {
    FaceListClass* list = s->GetFaceList();
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    if (!list || !body) {
        ADD_FAILURE() << "no facets";
        return 0;
    }
    long compared = 0;
    size_t from = 0;
    for (long f = 0; f < list->NumFaces(); ++f) {
        const size_t to = from + size_t(list->NumVertsIndex(f));
        FACE* face = ACISIdToFace(body, list->GetFaceId(f), 0);
        if (!face) {
            ADD_FAILURE() << "no face of id " << list->GetFaceId(f);
            return compared;
        }
        compared += CompareOnFace(TopoDS::Face(kernel::shape_of(face)), nodes, k, from, to);
        from = to;
    }
    EXPECT_EQ(from, nodes.size());
    return compared;
}

TEST_F(SurfaceCurvatureOracle, EveryMeshNodeMatchesTheLocalPropertiesOfTheFirstFace) {
    struct Case {
        const char* name;
        TopoDS_Shape shape;
    };
    const Case cases[] = {
        {"a B-spline ellipsoid", Ellipsoid()},
        {"a cylinder of radius 4", BRepPrimAPI_MakeCylinder(4.0, 6.0).Shape()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Body(c.shape);
        std::vector<DPt3D> nodes = MeshNodes(c.shape, 0.05);
        ASSERT_GT(nodes.size(), 200u);
        const std::vector<double> k = EachOnItsOwn(s, nodes);
        // Every point is taken to the first face's unbounded surface.
        EXPECT_GT(CompareWithTheFirstFace(s, nodes, k), long(nodes.size()) * 9 / 10);
    }
}

// The display's own facet vertices, asked together as the plots ask them: each on the face whose
// facets it belongs to, starting from the parameters the faceter handed over and ending where
// the projection does. The points after an unanswered one (a pole) are asked again from the next
// one on.
TEST_F(SurfaceCurvatureOracle, TheDisplaysFacetVerticesAskedTogetherMatchToo) {
    for (const TopoDS_Shape& shape : {Ellipsoid(), BRepPrimAPI_MakeCylinder(4.0, 6.0).Shape()}) {
        SolidClass* s = Body(shape);
        double tolerances[4] = {0, 0.001, 8.0, 0.8};
        long count = 0;
        ASSERT_GT(GEI_EntityMesh(s, tolerances, 0, 0, &count), 0);
        DPt3D* v = nullptr;
        SURFU_GetFacetPtr(s, nullptr, &count, nullptr, nullptr, &v, nullptr, 0);
        ASSERT_GT(count, 200);
        std::vector<DPt3D> nodes(v, v + count);
        // The faceter kept the parameters of the first face's vertices.
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(GEI_GetEntity(s), faces).ok());
        const kernel::NodeParameters* kept = kernel::node_parameters_of(faces[0]);
        ASSERT_NE(kept, nullptr);
        long known = 0;
        for (const DPt3D& p : nodes)
            known += kept->count(kernel::NodeKey{p.x, p.y, p.z}) ? 1 : 0;
        EXPECT_GT(known, count / 2);
        std::vector<double> k(size_t(2 * count), 0.0);
        for (long start = 0; start < count;) {
            GEI_SurfaceCurvature(s, count - start, &k[size_t(2 * start)], nullptr,
                                 &nodes[size_t(start)], nullptr);
            while (start < count && k[size_t(2 * start)] != kGEICurvatureNotComputed)
                ++start;
            ++start; // past the one left
        }
        EXPECT_GT(CompareWithTheirOwnFaces(s, nodes, k), count * 9 / 10);
    }
}

TEST_F(SurfaceCurvatureOracle, ASphereAndACylinderHaveTheirClosedForms) {
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double k1, k2; // magnitudes
    };
    const Case cases[] = {
        {"a sphere of radius 2", BRepPrimAPI_MakeSphere(2.0).Shape(), 0.5, 0.5},
        // Every point goes to the first face, the side.
        {"a cylinder of radius 4", BRepPrimAPI_MakeCylinder(4.0, 6.0).Shape(), 0.25, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Body(c.shape);
        std::vector<DPt3D> nodes = MeshNodes(c.shape, 0.05);
        ASSERT_FALSE(nodes.empty());
        const long n = long(nodes.size());
        const std::vector<double> k = EachOnItsOwn(s, nodes);
        long answered = 0;
        for (long j = 0; j < n; ++j) {
            if (k[size_t(2 * j)] == kGEICurvatureNotComputed) {
                // Only the sphere's poles go unanswered.
                EXPECT_NEAR(std::fabs(nodes[size_t(j)].z), 2.0, 1e-6) << j;
                continue;
            }
            ++answered;
            const double a = std::fabs(k[size_t(2 * j)]), b = std::fabs(k[size_t(2 * j + 1)]);
            ASSERT_NEAR(std::max(a, b), c.k1, 1e-9) << j;
            ASSERT_NEAR(std::min(a, b), c.k2, 1e-9) << j;
        }
        EXPECT_GT(answered, n * 9 / 10);
    }
}

// A cylinder's display vertices as the curvature plot asks for them, all at once and in the facet
// list's order: those of the flat ends, their rims too, bend not at all; those of the side bend
// by one over the radius around it and not along it.
TEST_F(SurfaceCurvatureOracle, ACylindersEndsAreFlatToTheirRims) {
    const double radius = 4.0;
    SolidClass* s = Body(BRepPrimAPI_MakeCylinder(radius, 6.0).Shape());
    double tolerances[4] = {0, 0.001, 8.0, 0.8};
    long count = 0;
    ASSERT_GT(GEI_EntityMesh(s, tolerances, 0, 0, &count), 0);
    DPt3D* v = nullptr;
    SURFU_GetFacetPtr(s, nullptr, &count, nullptr, nullptr, &v, nullptr, 0);
    ASSERT_GT(count, 0);
    std::vector<DPt3D> nodes(v, v + count);
    std::vector<double> k(size_t(2 * count), 0.0);
    GEI_SurfaceCurvature(s, count, k.data(), nullptr, nodes.data(), nullptr);
    FaceListClass* list = s->GetFaceList();
    ASSERT_NE(list, nullptr);
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    long ends = 0, rims = 0, sides = 0;
    size_t j = 0;
    for (long f = 0; f < list->NumFaces(); ++f) {
        FACE* face = ACISIdToFace(body, list->GetFaceId(f), 0);
        ASSERT_NE(face, nullptr);
        const bool flat =
            BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(face))).GetType() == GeomAbs_Plane;
        for (long i = 0; i < list->NumVertsIndex(f); ++i, ++j) {
            SCOPED_TRACE(j);
            const double a = std::fabs(k[2 * j]), b = std::fabs(k[2 * j + 1]);
            const double off = std::hypot(nodes[j].x, nodes[j].y);
            if (flat) {
                EXPECT_EQ(a, 0.0);
                EXPECT_EQ(b, 0.0);
                ++ends;
                rims += std::fabs(off - radius) < 1e-4 ? 1 : 0;
            } else {
                EXPECT_NEAR(std::max(a, b), 1 / radius, 1e-9);
                EXPECT_NEAR(std::min(a, b), 0.0, 1e-9);
                ++sides;
            }
        }
    }
    EXPECT_EQ(j, nodes.size());
    EXPECT_GT(ends, 0);
    EXPECT_GT(rims, 0) << "the ends' rims are asked too";
    EXPECT_GT(sides, 0);
}

} // namespace
