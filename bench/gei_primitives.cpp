// Primitive solids regenerated through their solid's regeneration (numbers from the points,
// the modeler body, placement, ids carried over by role) against the raw Open CASCADE builders
// with the same placement on the same sizes, numbering the result's sub-shapes (the plain form
// of ids) and keeping shape and numbering until the next round, as a solid keeps its body. 1,000
// mixed primitives per iteration.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf.hxx>

#include "foundation/kernel/kernapi.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_primitive.h"

namespace {

constexpr int kCount = 1000;
constexpr int kKinds = 8;

// The size of primitive i in iteration `round`: a little different each time, so every
// regeneration builds a new body.
double size_of(int i, int round) {
    return 1.0 + 0.001 * ((i + round) % 97);
}

struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        SOLIDU_RegisterPrimitives();
        for (int i = 0; i < kCount; ++i) {
            const Pt3D at(3.0 * (i % 10), 3.0 * (i / 10 % 10), 3.0 * (i / 100));
            SolidClass* s = nullptr;
            switch (i % kKinds) {
            case 0:
                s = new BlockClass(at, 1, 2, 3);
                break;
            case 1:
                s = new CylinderClass(at, 1, 1, 2);
                break;
            case 2:
                s = new ConeClass(at, 1, 2);
                break;
            case 3:
                s = new PrismClass(at, 1, 1, 2, 6);
                break;
            case 4:
                s = new EllipsoidClass(at, 1, 0.5, 0.75);
                break;
            case 5: {
                s = new SolidClass;
                s->m_flags.SetSubType(100);
                s->AssignPts(&at, 1);
                s->data.D1 = 1;
                s->Regen();
                break;
            }
            case 6: {
                s = new SolidClass;
                s->m_flags.SetSubType(150);
                s->AssignPts(&at, 1);
                s->data.D1 = 1;
                s->data.D2 = 0.25;
                s->Regen();
                break;
            }
            default: {
                s = new SolidClass;
                s->m_flags.SetSubType(130);
                s->AssignPts(&at, 1);
                s->data.D1 = 2;
                s->data.D2 = 1;
                s->data.D3 = 1;
                s->data.S1 = 6;
                s->Regen();
                break;
            }
            }
            solids.emplace_back(s);
        }
    }
    std::vector<std::unique_ptr<SolidClass>> solids;
};

Session& session() {
    static Session s;
    return s;
}

// The argument picks one kind of primitive (0-7); kKinds runs them all mixed.
bool picked(const benchmark::State& state, int i) {
    return state.range(0) == kKinds || i % kKinds == state.range(0);
}

void BM_SolidRegen(benchmark::State& state) {
    Session& ses = session();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kCount; ++i) {
            if (!picked(state, i)) continue;
            SolidClass* s = ses.solids[static_cast<size_t>(i)].get();
            const double k = size_of(i, round);
            switch (i % kKinds) {
            case 0:
                s->data.D3 = 3 * k;
                break; // block height
            case 1:
            case 2:
                s->data.D4 = 2 * k;
                break; // cylinder, cone height
            case 3:
                s->data.D1 = 2 * k;
                break; // prism height
            case 4:
                s->data.D1 = k;
                break; // ellipsoid X radius
            case 5:
                s->data.D1 = k;
                break; // sphere radius
            case 6:
                s->data.D1 = k;
                break; // torus major radius
            default:
                s->data.D1 = 2 * k;
                break; // pyramid height
            }
            benchmark::DoNotOptimize(s->Regen());
        }
    }
}
BENCHMARK(BM_SolidRegen)->Arg(kKinds)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);

// The raw side: the same builders, the same sizes, the same placement, and the sub-shapes
// numbered.
TopoDS_Wire raw_polygon(double r, int n, double z) {
    BRepBuilderAPI_MakePolygon poly;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * k / n;
        poly.Add(gp_Pnt(r * std::cos(t), r * std::sin(t), z));
    }
    poly.Close();
    return poly.Wire();
}

TopoDS_Shape raw_build(int kind, double k) {
    const gp_Ax2 axes(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    switch (kind) {
    case 0:
        return BRepPrimAPI_MakeBox(gp_Pnt(-0.5, -1, -1.5 * k), 1, 2, 3 * k).Shape();
    case 1:
        return BRepPrimAPI_MakeCylinder(axes, 1, 2 * k).Shape();
    case 2:
        return BRepPrimAPI_MakeCone(axes, 1, 0, 2 * k).Shape();
    case 3: {
        BRepBuilderAPI_MakeFace face(raw_polygon(1, 6, -k), Standard_True);
        return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 2 * k), Standard_True).Shape();
    }
    case 4: {
        gp_GTrsf g;
        g.SetValue(1, 1, k);
        g.SetValue(2, 2, 0.5);
        g.SetValue(3, 3, 0.75);
        return BRepBuilderAPI_GTransform(BRepPrimAPI_MakeSphere(axes, 1).Shape(), g, Standard_True)
            .Shape();
    }
    case 5:
        return BRepPrimAPI_MakeSphere(axes, k).Shape();
    case 6:
        return BRepPrimAPI_MakeTorus(axes, k, 0.25).Shape();
    default: {
        BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
        loft.AddWire(raw_polygon(1, 6, -k));
        loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, k)).Vertex());
        loft.CheckCompatibility(Standard_False);
        loft.Build();
        return loft.Shape();
    }
    }
}

// Primitive i built in `round` and placed where its solid stands.
TopoDS_Shape raw_placed(int i, int round) {
    const TopoDS_Shape shape = raw_build(i % kKinds, size_of(i, round));
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(),
                          gp_Ax3(gp_Pnt(3.0 * (i % 10), 3.0 * (i / 10 % 10), 3.0 * (i / 100)),
                                 gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
    return shape.Moved(TopLoc_Location(place));
}

// A regenerated primitive is kept until its next regeneration, as the solids keep their bodies:
// each new shape and its numbering replace the ones built the round before, which are freed
// then, long after they were made (not while still in cache).
struct RawKept {
    TopoDS_Shape shape;
    TopTools_IndexedMapOfShape ids;
};

void BM_RawPrimitives(benchmark::State& state) {
    static std::vector<RawKept> kept(kCount);
    for (int i = 0; i < kCount; ++i) {
        if (!picked(state, i) || !kept[static_cast<size_t>(i)].shape.IsNull()) continue;
        RawKept& k = kept[static_cast<size_t>(i)];
        k.shape = raw_placed(i, 0);
        TopExp::MapShapes(k.shape, k.ids);
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kCount; ++i) {
            if (!picked(state, i)) continue;
            const TopoDS_Shape placed = raw_placed(i, round);
            TopTools_IndexedMapOfShape ids;
            TopExp::MapShapes(placed, ids);
            benchmark::DoNotOptimize(ids.Extent());
            RawKept& k = kept[static_cast<size_t>(i)];
            k.ids.Exchange(ids);
            k.shape = placed;
        }
    }
}
BENCHMARK(BM_RawPrimitives)->Arg(kKinds)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);

} // namespace
