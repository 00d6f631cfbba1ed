// Surfaces regenerated through their operations (curves to wires, the modeler's skin or net, the
// body handed to the surface with its ids) against the raw Open CASCADE calls beneath them on the
// same curves, numbering the result's sub-shapes (the plain form of ids): a skin through 20
// circles and a net through 50 by 50 lines of a saddle (the raw side also tests that the inner
// lines lie on the patch, as the net must, with the library's quick projector).

#include <benchmark/benchmark.h>

#include "bench/skin_sections.h"

#include <cmath>
#include <memory>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr int kSections = 20;
constexpr int kNet = 50;

Pt3D saddle(double x, double y) {
    return Pt3D(x, y, x * y);
}

struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        for (int k = 0; k < kSections; ++k) {
            circles.push_back(
                std::make_unique<CircleClass>(Pt3D(0, 0, k), skin_bench::SectionRadius(k)));
            sections.Add(circles.back().get());
        }
        for (int i = 0; i < kNet; ++i) {
            const double c = double(i) / (kNet - 1);
            lines.push_back(std::make_unique<LineClass>(saddle(0, c), saddle(1, c)));
            first.Add(lines.back().get());
            lines.push_back(std::make_unique<LineClass>(saddle(c, 0), saddle(c, 1)));
            second.Add(lines.back().get());
        }
        skin = std::make_unique<ASurfClass>();
        net = std::make_unique<ASurfClass>();
    }
    std::vector<std::unique_ptr<CircleClass>> circles;
    std::vector<std::unique_ptr<LineClass>> lines;
    kvoList sections, first, second;
    std::unique_ptr<ASurfClass> skin, net;
};

Session& session() {
    static Session s;
    return s;
}

void BM_SkinThrough20Sections(benchmark::State& state) {
    Session& ses = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_SkinSurface(&ses.sections, nullptr, ses.skin.get(), 0));
}
BENCHMARK(BM_SkinThrough20Sections)->Unit(benchmark::kMillisecond);

void BM_NetOf50By50Curves(benchmark::State& state) {
    Session& ses = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_NetSurface(&ses.first, &ses.second, ses.net.get(), 0));
}
BENCHMARK(BM_NetOf50By50Curves)->Unit(benchmark::kMillisecond);

// The raw side.
int numbered(const TopoDS_Shape& s) {
    TopTools_IndexedMapOfShape ids;
    TopExp::MapShapes(s, ids);
    return ids.Extent();
}

void BM_RawThruSections20(benchmark::State& state) {
    const std::vector<TopoDS_Wire> wires = skin_bench::SectionWires(kSections);
    for (auto _ : state)
        benchmark::DoNotOptimize(numbered(skin_bench::RawSkin(wires)));
}
BENCHMARK(BM_RawThruSections20)->Unit(benchmark::kMillisecond);

Handle(Geom_BSplineCurve) raw_line(const Pt3D& a, const Pt3D& b) {
    TColgp_Array1OfPnt poles(1, 2);
    poles.SetValue(1, gp_Pnt(a.x, a.y, a.z));
    poles.SetValue(2, gp_Pnt(b.x, b.y, b.z));
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    mults.SetValue(1, 2);
    mults.SetValue(2, 2);
    Handle(Geom_BSplineCurve) c = new Geom_BSplineCurve(poles, knots, mults, 1);
    c->IncreaseDegree(3);
    return c;
}

// The net's surface from its four outer lines made a face, with the test that every inner line
// lies on that patch (three points each; the library's quick projector, which starts from a grid
// of the patch and searches locally, as the layer's test does).
void BM_RawNet50By50(benchmark::State& state) {
    std::vector<Handle(Geom_BSplineCurve)> inner;
    for (int i = 1; i + 1 < kNet; ++i) {
        const double c = double(i) / (kNet - 1);
        inner.push_back(raw_line(saddle(0, c), saddle(1, c)));
        inner.push_back(raw_line(saddle(c, 0), saddle(c, 1)));
    }
    for (auto _ : state) {
        GeomFill_BSplineCurves patch(raw_line(saddle(0, 0), saddle(1, 0)),
                                     raw_line(saddle(1, 0), saddle(1, 1)),
                                     raw_line(saddle(1, 1), saddle(0, 1)),
                                     raw_line(saddle(0, 1), saddle(0, 0)), GeomFill_StretchStyle);
        Handle(Geom_BSplineSurface) s = patch.Surface();
        ShapeAnalysis_Surface proj(s);
        double worst = 0;
        for (const Handle(Geom_BSplineCurve) & c : inner)
            for (int k = 1; k < 4; ++k) {
                proj.ValueOfUV(c->Value(c->FirstParameter() +
                                        (c->LastParameter() - c->FirstParameter()) * k / 4.0),
                               1e-7);
                worst = std::max(worst, proj.Gap());
            }
        BRepBuilderAPI_MakeFace face(s, 1e-6);
        benchmark::DoNotOptimize(worst + numbered(face.Face()));
    }
}
BENCHMARK(BM_RawNet50By50)->Unit(benchmark::kMillisecond);

} // namespace
