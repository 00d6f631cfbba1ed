// Facets of modeler surfaces against the Open CASCADE calls beneath them, on the same sheets with
// the same settings in the same run: ASurfClass::CalcFacets (tolerances by resolution, the mesh
// manager filling the facet list) against BRepMesh_IncrementalMesh with its triangulations read.
// Sheets: a bicubic of 20 x 20 patches, a square with a round hole, a torus.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include "bench/gei_bench_session.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/surfaces/ssurf.h"

namespace {

// Three sheets are built once in a static Session, and the benchmark argument picks one by its
// index there. BM_CalcFacets drives the surface object, while BM_RawIncrementalMesh takes the
// shape out of that same object's body and meshes it directly. Both must discard the earlier
// result in every pass, one by a flag and the other by stripping the shape, or later passes could
// find the work already done. The facet counters let the two meshes be compared for size as well
// as time.
constexpr double kNormalTol = 16.0; // display resolution 2
constexpr double kPi = 3.14159265358979323846;

ASurfClass* Bicubic() {
    auto* s = new ASurfClass();
    TestNet d;
    d.degreeU = d.degreeV = 3;
    d.countU = d.countV = 23; // 20 patches each way
    for (int i = 0; i < 23; ++i)
        for (int j = 0; j < 23; ++j)
            d.points.push_back(Pt3D(i, j, std::sin(i * 0.7) * std::cos(j * 0.5)));
    // A clamped cubic knot vector: four zeros, 19 inner knots from 0.05 to 0.95 and four ones.
    // That gives 27 knots, the 23 control points plus degree 3 plus 1, and 20 spans.
    std::vector<double> k = {0, 0, 0, 0};
    for (int i = 1; i < 20; ++i)
        k.push_back(i / 20.0);
    for (int i = 0; i < 4; ++i)
        k.push_back(1);
    d.knotsU = d.knotsV = k;
    MakeSurface(d, s);
    return s;
}

ASurfClass* FromFace(const TopoDS_Shape& face) {
    auto* s = new ASurfClass();
    BODY* body = nullptr;
    kernel::run_api("sheet", [&] { body = kernel::create_body(face); });
    GEI_AssignBody(s, body, 0);
    return s;
}

ASurfClass* Holed() {
    Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
    // The square is 20 by 20 about the origin, so the circle of radius 4 lies well inside it.
    BRepBuilderAPI_MakeFace outer(plane, -10, 10, -10, 10, 1e-7);
    gp_Circ c(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 4);
    TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c));
    // The circle is made counterclockwise about +Z, like the outer boundary. A hole has to run the
    // other way, so that the face's material lies outside the circle.
    hole.Reverse();
    BRepBuilderAPI_MakeFace face(outer.Face());
    face.Add(hole);
    return FromFace(face.Face());
}

ASurfClass* TorusSheet() {
    const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(10, 3).Shape();
    // A full torus has a single face, so the explorer's first face is the whole surface.
    TopExp_Explorer x(torus, TopAbs_FACE);
    return FromFace(x.Current());
}

struct Session {
    Session() {
        globals = new GlobalClass();
        gei_bench::StartSession();
        // This order fixes the benchmark arguments: 0 is the bicubic, 1 the holed square, 2 the
        // torus.
        surfaces = {Bicubic(), Holed(), TorusSheet()};
    }
    std::vector<ASurfClass*> surfaces;
};

Session& session() {
    static Session s;
    return s;
}

void BM_CalcFacets(benchmark::State& state) {
    ASurfClass* s = session().surfaces[static_cast<size_t>(state.range(0))];
    long facets = 0;
    for (auto _ : state) {
        // Set again in every pass so that CalcFacets has facets to make, not just a finished list
        // to report.
        s->m_facetsDue = 1;
        facets = s->CalcFacets();
        benchmark::DoNotOptimize(facets);
    }
    long v = 0, f = 0;
    FaceListClass* list = s->FacetList();
    // The count is taken after timing, from the list the last pass left; a null list gives zero.
    for (long i = 0; list && i < list->NumFaces(); ++i) {
        v += list->NumVertsIndex(i);
        f += list->NumFacetsIndex(i);
    }
    state.counters["facets"] = static_cast<double>(f);
}

void BM_RawIncrementalMesh(benchmark::State& state) {
    ASurfClass* s = session().surfaces[static_cast<size_t>(state.range(0))];
    const TopoDS_Shape shape = kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(s)));
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    IMeshTools_Parameters p;
    // SquareExtent is the squared diagonal of the box, so the deflection is a thousandth of the
    // diagonal. For the holed square the diagonal is about 28.3 and the deflection about 0.028.
    p.Deflection = std::sqrt(box.SquareExtent()) * 1e-3;
    // The mesher takes radians: 16 degrees is about 0.279.
    p.Angle = kNormalTol * kPi / 180.0;
    p.InParallel = false;
    p.Relative = false;
    long facets = 0;
    for (auto _ : state) {
        // The triangulation is stored in the shape, and the mesher keeps one that already meets
        // the tolerance. Without this, only the first pass would do the full work.
        BRepTools::Clean(shape);
        BRepMesh_IncrementalMesh mesh(shape, p);
        facets = 0;
        double sum = 0;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
            TopLoc_Location loc;
            const Handle(Poly_Triangulation) t =
                BRep_Tool::Triangulation(TopoDS::Face(x.Current()), loc);
            if (t.IsNull()) continue;
            // Normal(i) below may be called only once the triangulation holds normals.
            t->ComputeNormals();
            // Nodes and triangles are numbered from 1. Adding every node, normal and corner index
            // to the sum makes the loop really read the mesh, as a consumer filling a facet list
            // would.
            for (int i = 1; i <= t->NbNodes(); ++i)
                sum += t->Node(i).Transformed(loc).X() + t->Normal(i).X();
            for (int i = 1; i <= t->NbTriangles(); ++i) {
                int a, b, c;
                t->Triangle(i).Get(a, b, c);
                sum += a + b + c;
            }
            facets += t->NbTriangles();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["facets"] = static_cast<double>(facets);
}

BENCHMARK(BM_CalcFacets)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawIncrementalMesh)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
