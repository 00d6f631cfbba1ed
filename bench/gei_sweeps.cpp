// Profile solids regenerated through their operations (profile outline, face, sweep, the body
// handed to the solid with its ids carried over) against the raw Open CASCADE sweeps on the same
// shapes, numbering the result's sub-shapes (the plain form of ids): an extrusion of a
// 200-segment closed polyline, a revolution, and a pipe along a 3D B-spline.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>

#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/line.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_sweep.h"
#include "model/solids/solid.h"

namespace {

// Times three profile solids, an extrusion, a revolution and a pipe, first through the modeler
// layer's operations and then through Open CASCADE alone. The layer cases share one Session, built
// on first use, which holds the profile curves, the target solids and the pipe's two bodies; the
// raw cases build their own wires and never touch it. Both sides describe the same geometry,
// partly through shared helpers and partly through literals written twice, so a change of shape on
// one side has to be made on the other too.
constexpr int kSegments = 200;

std::vector<Pt3D> polygon(double r, int n) {
    std::vector<Pt3D> pts;
    for (int k = 0; k <= n; ++k) {
        // The modulo makes the closing point bit-identical to the first: with n = 200, k = 200
        // gives t = 0, so the point is (r, 0, 0) again, where sin(2 * M_PI) would leave a tiny
        // non-zero y.
        const double t = 2 * M_PI * (k % n) / n;
        pts.emplace_back(r * std::cos(t), r * std::sin(t), 0);
    }
    return pts;
}

// The path's control points: a rising 3D curve.
std::vector<gp_Pnt> path_points() {
    // The first leg, (0, 0, 0) to (2, 1, 1), is the direction in which the clamped curve starts.
    // The disk in Session and the raw circle repeat it as their normal, so moving either of these
    // two points means changing both.
    return {gp_Pnt(0, 0, 0), gp_Pnt(2, 1, 1), gp_Pnt(4, -1, 2), gp_Pnt(6, 1, 3), gp_Pnt(8, 0, 4)};
}

struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        const std::vector<Pt3D> outline = polygon(1, kSegments);
        profile = std::make_unique<LineClass>(outline.data(), static_cast<long>(outline.size()));
        // A closed rectangle in the xz plane, x from 0.5 to 1, so it stays clear of the z axis it
        // is turned about and the solid gets a bore of radius 0.5.
        const Pt3D ring[5] = {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}};
        section = std::make_unique<LineClass>(ring, 5);
        extrusion = std::make_unique<SolidClass>();
        extrusion->m_flags.SetSubType(4);
        revolution = std::make_unique<SolidClass>();
        revolution->m_flags.SetSubType(1);
        pipe = std::make_unique<SolidClass>();
        pipe->m_flags.SetSubType(3);
        // The pipe's section and path as bodies.
        api_make_planar_disk(SPAposition(0, 0, 0), SPAunit_vector(2, 1, 1), 0.25, disk);
        std::vector<SPAposition> ctrl;
        for (const gp_Pnt& p : path_points())
            ctrl.emplace_back(p.X(), p.Y(), p.Z());
        // The full knot vector, repeats included: 5 control points + degree 3 + 1 = 9 values. The
        // four equal knots at each end make the curve start and end on its outer control points.
        const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
        EDGE* edge = nullptr;
        api_mk_ed_int_ctrlpts(3, false, false, false, static_cast<int>(ctrl.size()), ctrl.data(),
                              nullptr, 1e-6, 9, knots, 1e-9, edge);
        api_make_ewire(1, &edge, path);
    }
    std::unique_ptr<LineClass> profile, section;
    std::unique_ptr<SolidClass> extrusion, revolution, pipe;
    BODY* disk = nullptr;
    BODY* path = nullptr;
};

// Built at the first call, which each layer case makes before its loop, so starting the modeler is
// not timed.
Session& session() {
    static Session s;
    return s;
}

void BM_ExtrudePolyline(benchmark::State& state) {
    Session& ses = session();
    int round = 0;
    for (auto _ : state) {
        // The height runs through 1.001 to 1.096 and then 1.000, so no two successive iterations
        // build the same solid. The raw case uses the same formula.
        ses.extrusion->data.D1 = 1 + 0.001 * (++round % 97);
        benchmark::DoNotOptimize(
            GEI_ExtrudeVecSolid(ses.profile.get(), nullptr, ses.extrusion.get()));
    }
}
BENCHMARK(BM_ExtrudePolyline)->Unit(benchmark::kMillisecond);

void BM_Revolve(benchmark::State& state) {
    Session& ses = session();
    int round = 0;
    for (auto _ : state) {
        // 300 to 309.6, short of a full turn, so the solid keeps its two end faces. The raw case
        // turns the same number from degrees into radians.
        ses.revolution->data.D1 = 300 + 0.1 * (++round % 97);
        benchmark::DoNotOptimize(GEI_LatheAxisSolid(ses.section.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 0),
                                                    ses.revolution.get()));
    }
}
BENCHMARK(BM_Revolve)->Unit(benchmark::kMillisecond);

void BM_PipeAlongSpline(benchmark::State& state) {
    Session& ses = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GEI_Sweep3DPath(ses.disk, ses.path, ses.pipe.get(), nullptr, 1).ok());
}
BENCHMARK(BM_PipeAlongSpline)->Unit(benchmark::kMillisecond);

// The raw side.
int numbered(const TopoDS_Shape& s) {
    TopTools_IndexedMapOfShape ids;
    // The map keeps a shape once however many parents share it, and counts s itself. The 200-sided
    // prism gives 400 vertices, 600 edges, 202 wires, 202 faces, a shell and a solid: 1406.
    TopExp::MapShapes(s, ids);
    return ids.Extent();
}

TopoDS_Wire raw_polygon(const std::vector<Pt3D>& pts) {
    BRepBuilderAPI_MakePolygon poly;
    // Stops before the last point, which repeats the first; Close() makes the final edge instead.
    // The 201 points of the outline thus give 200 edges and none of zero length.
    for (size_t k = 0; k + 1 < pts.size(); ++k)
        poly.Add(gp_Pnt(pts[k].x, pts[k].y, pts[k].z));
    poly.Close();
    return poly.Wire();
}

void BM_RawExtrudePolyline(benchmark::State& state) {
    const std::vector<Pt3D> outline = polygon(1, kSegments);
    int round = 0;
    for (auto _ : state) {
        const double h = 1 + 0.001 * (++round % 97);
        // Only the points are computed ahead; wire and face are made anew in each iteration, since
        // the layer's operation starts from a profile curve as well.
        BRepBuilderAPI_MakeFace face(raw_polygon(outline), Standard_True);
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0, 0, h), Standard_True);
        benchmark::DoNotOptimize(numbered(prism.Shape()));
    }
}
BENCHMARK(BM_RawExtrudePolyline)->Unit(benchmark::kMillisecond);

void BM_RawRevolve(benchmark::State& state) {
    const std::vector<Pt3D> ring = {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}};
    int round = 0;
    for (auto _ : state) {
        const double a = (300 + 0.1 * (++round % 97)) * M_PI / 180;
        BRepBuilderAPI_MakeFace face(raw_polygon(ring), Standard_True);
        BRepPrimAPI_MakeRevol revol(face.Face(), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), a,
                                    Standard_True);
        benchmark::DoNotOptimize(numbered(revol.Shape()));
    }
}
BENCHMARK(BM_RawRevolve)->Unit(benchmark::kMillisecond);

void BM_RawPipeAlongSpline(benchmark::State& state) {
    const std::vector<gp_Pnt> pts = path_points();
    TColgp_Array1OfPnt poles(1, static_cast<int>(pts.size()));
    for (int i = 0; i < static_cast<int>(pts.size()); ++i)
        poles.SetValue(i + 1, pts[static_cast<size_t>(i)]);
    TColStd_Array1OfReal knots(1, 3);
    TColStd_Array1OfInteger mults(1, 3);
    // Each distinct knot once, with its multiplicity below: 4 + 1 + 4 = 9, the same vector that
    // Session writes out in full.
    knots.SetValue(1, 0);
    knots.SetValue(2, 0.5);
    knots.SetValue(3, 1);
    mults.SetValue(1, 4);
    mults.SetValue(2, 1);
    mults.SetValue(3, 4);
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 3);
    const TopoDS_Wire spine = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(curve).Edge()).Wire();
    const gp_Dir n(2, 1, 1);
    const TopoDS_Wire circle =
        BRepBuilderAPI_MakeWire(
            BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), n), 0.25)).Edge())
            .Wire();
    for (auto _ : state) {
        BRepOffsetAPI_MakePipeShell pipe(spine);
        // True selects the Frenet frame of the spine for carrying the section along.
        pipe.SetMode(Standard_True);
        pipe.Add(circle);
        pipe.Build();
        // Valid only after Build(), which leaves a shell open at both ends; this closes the ends
        // and makes the shell a solid.
        pipe.MakeSolid();
        benchmark::DoNotOptimize(numbered(pipe.Shape()));
    }
}
BENCHMARK(BM_RawPipeAlongSpline)->Unit(benchmark::kMillisecond);

} // namespace
