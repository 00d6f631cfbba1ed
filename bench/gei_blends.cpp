// Fillets and chamfers of blend solids (the parent's body copied, the recorded edges found by id,
// blended, and the body handed to the solid with its ids carried over) against raw Open CASCADE
// fillets and chamfers on the same shapes (the ones the solids hold), numbering the result's
// sub-shapes (the plain form of ids): the 12 edges of a box and the 40 hole edges on the top of a
// plate.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_chamfers.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/solid.h"

namespace {

// The centres lie 1 apart and kHole is a radius, so 0.8 of material is left between neighbouring
// holes, and a blend of 0.05 on each rim cannot reach the next one.
constexpr double kPlateX = 10, kPlateY = 4, kPlateZ = 0.5, kHole = 0.1;

// The hole centres: a 10 by 4 grid.
std::vector<gp_Pnt> hole_centres() {
    // Centres run from (0.5, 0.5) to (9.5, 3.5), half a unit inside the plate's outline. The z of
    // 0 is unused: the cutting tools take only x and y from here.
    std::vector<gp_Pnt> out;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 4; ++j)
            out.emplace_back(0.5 + i, 0.5 + j, 0);
    }
    return out;
}

// A blend feature of the subtype on the parent, with a record for each of the edges.
std::unique_ptr<SolidClass> feature(SolidClass* parent, unsigned char subtype,
                                    const std::vector<EDGE*>& edges, double value) {
    // Fillets and chamfers are both built here and differ only in subtype; the link kind is the
    // same for both. The parent must already have its body assigned, because the records are
    // filled from ids read off that body's edges.
    auto f = std::make_unique<SolidClass>();
    f->m_flags.SetSubType(subtype);
    LINK_AddPCLink(parent, f.get(), LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL);
    for (EDGE* e : edges) {
        SolidMiscClass r;
        r.Id = static_cast<int32_t>(GEI_GetId(e));
        // Both face ids start at -1, so a face that FacesFromEdge leaves unset is recorded as -1
        // and not as a stray value.
        long f1 = -1, f2 = -1;
        FacesFromEdge(e, &f1, &f2);
        r.N3 = static_cast<int32_t>(f1);
        r.N4 = static_cast<int32_t>(f2);
        // The blend size, stored per edge: 0.1 on the box and 0.05 on the plate, the same values
        // the raw benchmarks pass to their builders.
        r.V1 = value;
        f->AddMisc(r);
    }
    return f;
}

// The solids and features are built once and shared by all the modeler and raw benchmarks of this
// file. Globals and the modeller must be up before the first body is made. Members are destroyed
// in reverse order of declaration, so each feature goes before the parent it is linked to; keep a
// parent declared ahead of its features.
struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        BODY* b = nullptr;
        api_make_cuboid(2, 3, 1, b);
        box = std::make_unique<SolidClass>();
        GEI_AssignBody(box.get(), b, 0);
        std::vector<EDGE*> boxEdges;
        ENTITY_LIST all;
        api_get_edges(GEI_GetEntity(box.get()), all);
        // No filter here: each of the box's edges gets a record, matching all_edges on the raw
        // side.
        for (int i = 0; i < all.count(); ++i)
            boxEdges.push_back(static_cast<EDGE*>(all[i]));
        boxFillet = feature(box.get(), 235, boxEdges, 0.1);
        boxChamfer = feature(box.get(), 211, boxEdges, 0.1);

        // The plate x 0 .. 10, y 0 .. 4, z 0 .. 0.5 with its holes.
        BODY* p = nullptr;
        api_make_cuboid(kPlateX, kPlateY, kPlateZ, p);
        // Shifting by half of each size, (5, 2, 0.25), puts the plate's corner at the origin,
        // where hole_centres expects it.
        api_apply_transf(p, translate_transf(SPAvector(kPlateX / 2, kPlateY / 2, kPlateZ / 2)));
        for (const gp_Pnt& c : hole_centres()) {
            BODY* tool = nullptr;
            // The tool spans z -1 to 1 and the plate only 0 to 0.5, so it sticks out on both sides
            // and no tool face coincides with a plate face.
            api_solid_cylinder_cone(SPAposition(c.X(), c.Y(), -1), SPAposition(c.X(), c.Y(), 1),
                                    kHole, kHole, kHole, nullptr, tool);
            api_subtract(tool, p);
        }
        plate = std::make_unique<SolidClass>();
        GEI_AssignBody(plate.get(), p, 0);
        std::vector<EDGE*> holeEdges;
        // The list still holds the box's edges; without the clear they would be tested as edges of
        // the plate.
        all.clear();
        api_get_edges(GEI_GetEntity(plate.get()), all);
        for (int i = 0; i < all.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(all[i]);
            // The start point is in the body's own frame, so the body's transform, when it has
            // one, must be applied before the height is compared with plate coordinates.
            SPAposition at = e->start_pos();
            if (const SPAtransf* t = static_cast<BODY*>(GEI_GetEntity(plate.get()))->transform())
                at = at * *t;
            // A rim is one closed edge, while the plate's straight edges are open. Of each hole's
            // two rims the height test keeps the one at z 0.5 and drops the one at 0, since the
            // limit is 0.25; 40 holes give 40 edges.
            if (e->closed() && at.z() > kPlateZ / 2) holeEdges.push_back(e);
        }
        plateFillet = feature(plate.get(), 235, holeEdges, 0.05);
        plateChamfer = feature(plate.get(), 211, holeEdges, 0.05);
    }
    std::unique_ptr<SolidClass> box, boxFillet, boxChamfer, plate, plateFillet, plateChamfer;
};

// Built on first use. The benchmarks call this ahead of their loops, so the setup is not timed,
// and the library's repeated runs of one function reuse the same solids.
Session& session() {
    static Session s;
    return s;
}

// The same feature is blended again in each iteration, so the measurement relies on the parent's
// body being left as it was.
void BM_EdgeFillet2Box(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_EdgeFillet2(s.boxFillet.get()));
}
BENCHMARK(BM_EdgeFillet2Box)->Unit(benchmark::kMillisecond);

void BM_CreateChamferBox(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_CreateChamfer(s.boxChamfer.get()));
}
BENCHMARK(BM_CreateChamferBox)->Unit(benchmark::kMillisecond);

void BM_EdgeFillet2PlateHoles(benchmark::State& state) {
    Session& s = session();
    int made = 0;
    for (auto _ : state)
        made += GEI_EdgeFillet2(s.plateFillet.get());
    state.counters["edges"] = static_cast<double>(s.plateFillet->MiscCount());
    // The flag is 1 only when the return values add up to the iteration count. With 50 iterations,
    // 49 calls returning 1 and a single 0 give 49, and the counter shows 0.
    state.counters["made"] = made == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_EdgeFillet2PlateHoles)->Unit(benchmark::kMillisecond);

void BM_CreateChamferPlateHoles(benchmark::State& state) {
    Session& s = session();
    int made = 0;
    for (auto _ : state)
        made += GEI_CreateChamfer(s.plateChamfer.get());
    state.counters["made"] = made == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_CreateChamferPlateHoles)->Unit(benchmark::kMillisecond);

// The raw side.
int numbered(const TopoDS_Shape& s) {
    // With no type given, the map takes in the shape itself and its sub-shapes of every kind, each
    // shared one once, so the cost grows with the whole result and not just its faces.
    TopTools_IndexedMapOfShape ids;
    TopExp::MapShapes(s, ids);
    return ids.Extent();
}

// The map lists a shared edge once: a box gives 12 edges, where an explorer would meet each of
// them twice, once per adjoining face, and blend it twice. Its indices start at 1, hence the loop
// bounds.
std::vector<TopoDS_Edge> all_edges(const TopoDS_Shape& s) {
    TopTools_IndexedMapOfShape m;
    TopExp::MapShapes(s, TopAbs_EDGE, m);
    std::vector<TopoDS_Edge> out;
    for (int i = 1; i <= m.Extent(); ++i)
        out.push_back(TopoDS::Edge(m(i)));
    return out;
}

std::vector<TopoDS_Edge> top_circles(const TopoDS_Shape& plate) {
    std::vector<TopoDS_Edge> out;
    for (const TopoDS_Edge& e : all_edges(plate)) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(e, a, b);
        // The two vertices of a closed edge differ in orientation, which IsSame ignores; IsEqual
        // would reject every circle.
        if (a.IsSame(b) && BRep_Tool::Pnt(a).Z() > kPlateZ / 2) out.push_back(e);
    }
    return out;
}

// Builder needs a constructor from a shape, Add(size, edge), Build and Shape; the fillet and the
// symmetric chamfer builders both fit. A new one is made per iteration because it keeps its
// contours and result. The edges must come from `shape` itself, as the builder looks them up
// there.
template <class Builder>
void raw_blend(benchmark::State& state, const TopoDS_Shape& shape,
               const std::vector<TopoDS_Edge>& edges, double value) {
    for (auto _ : state) {
        Builder b(shape);
        for (const TopoDS_Edge& e : edges)
            b.Add(value, e);
        b.Build();
        benchmark::DoNotOptimize(numbered(b.Shape()));
    }
}

// The shapes our solids hold, without their placement (as the blends take them), so both sides
// blend the same geometry.
TopoDS_Shape shape_of_solid(SolidClass* s) {
    // Located replaces the placement with the identity and shares the underlying geometry, so
    // nothing is copied. The solid must already hold a body.
    return kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(s))).Located(TopLoc_Location());
}

void BM_RawFilletBox(benchmark::State& state) {
    const TopoDS_Shape box = shape_of_solid(session().box.get());
    // The edges are collected before raw_blend starts its loop, so finding them is not part of the
    // raw time.
    raw_blend<BRepFilletAPI_MakeFillet>(state, box, all_edges(box), 0.1);
}
BENCHMARK(BM_RawFilletBox)->Unit(benchmark::kMillisecond);

void BM_RawChamferBox(benchmark::State& state) {
    const TopoDS_Shape box = shape_of_solid(session().box.get());
    raw_blend<BRepFilletAPI_MakeChamfer>(state, box, all_edges(box), 0.1);
}
BENCHMARK(BM_RawChamferBox)->Unit(benchmark::kMillisecond);

void BM_RawFilletPlateHoles(benchmark::State& state) {
    const TopoDS_Shape plate = shape_of_solid(session().plate.get());
    const std::vector<TopoDS_Edge> edges = top_circles(plate);
    raw_blend<BRepFilletAPI_MakeFillet>(state, plate, edges, 0.05);
    // To be read beside the counter of the same name in BM_EdgeFillet2PlateHoles: equal numbers
    // show that both sides blended as many edges.
    state.counters["edges"] = static_cast<double>(edges.size());
}
BENCHMARK(BM_RawFilletPlateHoles)->Unit(benchmark::kMillisecond);

void BM_RawChamferPlateHoles(benchmark::State& state) {
    const TopoDS_Shape plate = shape_of_solid(session().plate.get());
    raw_blend<BRepFilletAPI_MakeChamfer>(state, plate, top_circles(plate), 0.05);
}
BENCHMARK(BM_RawChamferPlateHoles)->Unit(benchmark::kMillisecond);

} // namespace
