// Surface regeneration against the raw Open CASCADE calls beneath it, in the same run: a skin
// regenerated through 10 section circles (parents gathered by link, wires made, the modeler's
// skin, the body handed over and the display caches dropped) against BRepOffsetAPI_ThruSections
// on the same circles; and the import of a 100 x 100 surface-grid file (read, checked, fitted,
// made a surface) against GeomAPI_PointsToBSplineSurface on the same points.

#include <benchmark/benchmark.h>

#include "bench/skin_sections.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/kernel/kernapi.h"
#include "model/curves/circle.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surfu_derived.h"

namespace {

constexpr int kSections = 10;
constexpr int kGrid = 100;

Pt3D bump(int i, int j) {
    const double x = double(i) / (kGrid - 1), y = double(j) / (kGrid - 1);
    return Pt3D(x, y, 0.2 * std::sin(3 * x) * std::cos(2 * y));
}

// A grid point's line in the file, and the point as read back from it: every side fits the
// very doubles the import reads.
std::string GridLine(int i, int j) {
    const Pt3D p = bump(i, j);
    char line[100];
    std::snprintf(line, sizeof line, "%.9f %.9f %.9f\n", p.x, p.y, p.z);
    return line;
}
Pt3D FilePoint(int i, int j) {
    const std::string line = GridLine(i, j);
    char* end = nullptr;
    const double x = std::strtod(line.c_str(), &end);
    const double y = std::strtod(end, &end);
    return Pt3D(x, y, std::strtod(end, &end));
}

// The process's minor page faults so far. Each case reports its faults an iteration
// ("faults"): a fit's time follows how much fresh memory it maps.
long MinorFaults() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}
void ReportFaults(benchmark::State& state, long before) {
    state.counters["faults"] =
        benchmark::Counter(double(MinorFaults() - before), benchmark::Counter::kAvgIterations);
}

struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        SURFU_InstallFittedRoutines();
        skin = std::make_unique<ASurfClass>();
        skin->m_flags.SetSubType(13);
        for (int k = 0; k < kSections; ++k) {
            circles.push_back(
                std::make_unique<CircleClass>(Pt3D(0, 0, k), skin_bench::SectionRadius(k)));
            LINK_AddPCLink(circles.back().get(), skin.get(), LINK_SURFACE_SKIN, 0,
                           LINK_CLASS_NORMAL);
        }
        char name[] = "/tmp/qm-grid-bench-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        FILE* f = fdopen(fd, "w");
        std::fprintf(f, "%d %d\n", kGrid, kGrid);
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                std::fputs(GridLine(i, j).c_str(), f);
        std::fclose(f);
        list = std::make_unique<EntListClass>();
    }
    ~Session() {
        LINK_RemoveLinks(skin.get(), 0, 0);
        std::remove(path.c_str());
    }
    std::vector<std::unique_ptr<CircleClass>> circles;
    std::unique_ptr<ASurfClass> skin;
    std::unique_ptr<EntListClass> list;
    std::string path;
};

Session& session() {
    static Session s;
    return s;
}

void BM_RegenSkinThrough10Sections(benchmark::State& state) {
    Session& ses = session();
    for (auto _ : state) {
        ses.skin->m_flags.SetRegenDue(1);
        benchmark::DoNotOptimize(ses.skin->Regen());
    }
}
BENCHMARK(BM_RegenSkinThrough10Sections)->Unit(benchmark::kMillisecond);

void BM_RawThruSections10(benchmark::State& state) {
    const std::vector<TopoDS_Wire> wires = skin_bench::SectionWires(kSections);
    for (auto _ : state)
        benchmark::DoNotOptimize(skin_bench::RawSkin(wires).IsNull());
}
BENCHMARK(BM_RawThruSections10)->Unit(benchmark::kMillisecond);

void BM_ImportSurfaceGrid100x100(benchmark::State& state) {
    Session& ses = session();
    thelist = ses.list.get();
    const long faults = MinorFaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SURFU_ImportSurface(ses.path.c_str()));
        state.PauseTiming();
        ses.list->FreeList(1);
        state.ResumeTiming();
    }
    thelist = nullptr;
    ReportFaults(state, faults);
}
BENCHMARK(BM_ImportSurfaceGrid100x100)->Unit(benchmark::kMillisecond);

// The same points fitted as the import fits them (degrees 3 to 8, C2, tolerance 0.1), made a
// face.
void BM_RawPointsToBSplineSurface100x100(benchmark::State& state) {
    TColgp_Array2OfPnt pts(1, kGrid, 1, kGrid);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const Pt3D p = FilePoint(i, j);
            pts.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
        }
    const long faults = MinorFaults();
    for (auto _ : state) {
        GeomAPI_PointsToBSplineSurface fit;
        fit.Init(pts, 3, 8, GeomAbs_C2, 0.1);
        BRepBuilderAPI_MakeFace face(fit.Surface(), 1e-6);
        benchmark::DoNotOptimize(face.Face().IsNull());
    }
    ReportFaults(state, faults);
}
BENCHMARK(BM_RawPointsToBSplineSurface100x100)->Unit(benchmark::kMillisecond);

} // namespace
namespace {

// Where the import's time goes: reading and checking the file, and the fit through the
// modeler layer alone.
void BM_ReadSurfaceGrid100x100(benchmark::State& state) {
    Session& ses = session();
    const long faults = MinorFaults();
    for (auto _ : state) {
        long nu = 0, nv = 0, found = 0;
        unsigned why = 0;
        std::vector<Pt3D> grid;
        benchmark::DoNotOptimize(
            SURFU_ReadSurfaceGrid(ses.path.c_str(), &nu, &nv, &grid, &found, &why));
    }
    ReportFaults(state, faults);
}
BENCHMARK(BM_ReadSurfaceGrid100x100)->Unit(benchmark::kMillisecond);

void BM_FitFaceFromGrid100x100(benchmark::State& state) {
    session();
    std::vector<Pt3D> grid;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            grid.push_back(FilePoint(i, j));
    const long faults = MinorFaults();
    for (auto _ : state) {
        ASurfClass s;
        benchmark::DoNotOptimize(GEI_FitFaceFromGrid(kGrid, kGrid, 0.1, grid.data(), &s));
    }
    ReportFaults(state, faults);
}
BENCHMARK(BM_FitFaceFromGrid100x100)->Unit(benchmark::kMillisecond);

} // namespace
