// The principal curvatures the analysis plots colour by, at the nodes of a body's own mesh given
// as single-precision points, against Open CASCADE's local properties of the first face's
// surface at the foot of each point, and against the closed forms of a sphere and a cylinder.
// A point where the surface has no curvature (a pole of its parameters) keeps the marker, and
// so do the points after it in the same call: each node is asked on its own here.

#include "modeling/acis/gei_surface_eval.h"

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

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/tests/gei_test_util.h"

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

TEST_F(SurfaceCurvatureOracle, EveryMeshNodeMatchesTheLocalPropertiesOfTheFirstFace) {
    // An ellipsoid as a B-spline solid: its curvatures differ from node to node.
    gp_GTrsf stretch;
    stretch.SetValue(1, 1, 3.0);
    stretch.SetValue(2, 2, 2.0);
    stretch.SetValue(3, 3, 1.0);
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
    const TopoDS_Shape ellipsoid =
        BRepBuilderAPI_GTransform(BRepBuilderAPI_NurbsConvert(sphere).Shape(), stretch, true)
            .Shape();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
    };
    const Case cases[] = {
        {"a B-spline ellipsoid", ellipsoid},
        {"a cylinder of radius 4", BRepPrimAPI_MakeCylinder(4.0, 6.0).Shape()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Body(c.shape);
        std::vector<DPt3D> nodes = MeshNodes(c.shape, 0.05);
        ASSERT_GT(nodes.size(), 200u);
        const long n = long(nodes.size());
        const std::vector<double> k = EachOnItsOwn(s, nodes);
        // Every point is taken to the first face's unbounded surface.
        TopExp_Explorer first(kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(s))),
                              TopAbs_FACE);
        ASSERT_TRUE(first.More());
        const TopoDS_Face face = TopoDS::Face(first.Current());
        const BRepAdaptor_Surface adaptor(face, false);
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        long compared = 0;
        for (long j = 0; j < n; ++j) {
            const gp_Pnt p(nodes[size_t(j)].x, nodes[size_t(j)].y, nodes[size_t(j)].z);
            GeomAPI_ProjectPointOnSurf project(p, surface);
            ASSERT_GE(project.NbPoints(), 1) << j;
            double u = 0, v = 0;
            project.LowerDistanceParameters(u, v);
            BRepLProp_SLProps props(adaptor, u, v, 2, 1e-9);
            if (!props.IsCurvatureDefined()) {
                // A pole of the parameters: no answer.
                EXPECT_EQ(k[size_t(2 * j)], kGEICurvatureNotComputed) << j;
                continue;
            }
            ASSERT_NEAR(k[size_t(2 * j)], props.MaxCurvature(), 1e-9) << j;
            ASSERT_NEAR(k[size_t(2 * j + 1)], props.MinCurvature(), 1e-9) << j;
            ++compared;
        }
        EXPECT_GT(compared, n * 9 / 10);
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

} // namespace
