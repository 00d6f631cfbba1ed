// Booleans and healing through the modeler interface against the raw Open CASCADE sequence
// beneath them, in the same run: GEI_SubtractSolid of a 10 x 10 grid of cylinders from a plate
// (copies, history, ids carried into the result solid) against the same BRepAlgoAPI_Cut
// sequence on the same shapes with its sub-shapes numbered; GEI_HealBody of 600 loose faces (100
// cubes) against sewing them and making the solids, both of fresh unplaced faces and of the very
// (placed) faces the layer's sheets hold.

#include <benchmark/benchmark.h>

#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_heal.h"
#include "model/solids/solid.h"

namespace {

// The grid gives 100 holes, and the 100 cubes of six faces each give the 600 loose faces.
constexpr int kGrid = 10;
constexpr int kCubes = 100;

// Index i runs along x first, then y, in steps of 2 centred on the origin: i = 37 is column 7, row
// 3, at (5, -3). The outermost centres, at 9, leave a hole of radius 0.4 clear of the plate's edge
// at 10. The divisions are on integers and must stay so.
double hole_x(int i) {
    return -9.0 + 2.0 * (i % kGrid);
}
double hole_y(int i) {
    return -9.0 + 2.0 * (i / kGrid);
}

// Inputs shared by the modeler and raw benchmarks, so both work on the same bodies. Globals and
// the modeller come first, as the bodies below need them. Nothing here may be altered by a
// benchmark, or later iterations and later benchmarks would start from different shapes.
struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        BODY* b = nullptr;
        api_make_cuboid(20, 20, 1, b);
        plate.m_flags.SetSubType(201);
        GEI_AssignBody(&plate, b, 0);
        // Sized in full before the loop because `tools` keeps pointers to the elements; growing
        // the vector afterwards would leave them dangling.
        pins = std::vector<SolidClass>(kGrid * kGrid);
        for (int i = 0; i < kGrid * kGrid; ++i) {
            BODY* c = nullptr;
            // The pins reach from z -1 to 1 through a plate 1 thick, so each one cuts right
            // through and its end faces stay off the plate's.
            api_solid_cylinder_cone(SPAposition(hole_x(i), hole_y(i), -1),
                                    SPAposition(hole_x(i), hole_y(i), 1), 0.4, 0.4, 0.4, nullptr,
                                    c);
            GEI_AssignBody(&pins[static_cast<size_t>(i)], c, 0);
            tools.Add(&pins[static_cast<size_t>(i)]);
        }
        for (int k = 0; k < kCubes; ++k) {
            BODY* cube = nullptr;
            api_make_cuboid(1, 1, 1, cube);
            // Unit cubes stand 2 apart, ten to a row, so cube 23 is moved by (6, 4, 0). The gap of
            // 1 keeps faces of different cubes from being joined.
            api_apply_transf(cube, translate_transf(SPAvector(2.0 * (k % 10), 2.0 * (k / 10), 0)));
            ENTITY_LIST faces;
            api_get_faces(cube, faces);
            for (int f = 0; f < faces.count(); ++f) {
                FACE* face = static_cast<FACE*>(faces[f]);
                BODY* sheet = nullptr;
                // One sheet per face, so that the edges between a cube's faces have to be found
                // again by the healing.
                api_sheet_from_ff(1, &face, sheet);
                sheets.push_back(sheet);
            }
            // Deleted only after the loop, since `faces` points into the cube until then.
            api_del_entity(cube);
        }
    }
    SolidClass plate;
    std::vector<SolidClass> pins;
    kvoList tools;
    std::vector<BODY*> sheets;
};

// Made on the first call, which each benchmark makes ahead of its timed loop.
Session& session() {
    static Session s;
    return s;
}

void number(const TopoDS_Shape& s, benchmark::State& state) {
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(s, TopAbs_FACE, faces);
    TopExp::MapShapes(s, TopAbs_EDGE, edges);
    // Handing the sum to the library keeps the compiler from dropping the maps as unused work.
    benchmark::DoNotOptimize(faces.Extent() + edges.Extent());
    (void)state;
}

void BM_GEISubtractGrid(benchmark::State& state) {
    Session& ses = session();
    // One result solid receives the outcome of every iteration; the last body is released after
    // the loop, outside the timing.
    SolidClass result;
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_SubtractSolid(&ses.plate, &ses.tools, &result));
    GEI_Delete(&result);
}
BENCHMARK(BM_GEISubtractGrid)->Unit(benchmark::kMillisecond);

void BM_RawCutGrid(benchmark::State& state) {
    // The very shapes the layer's bodies hold.
    Session& ses = session();
    const TopoDS_Shape plate = kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(&ses.plate)));
    std::vector<TopoDS_Shape> pins;
    for (const SolidClass& pin : ses.pins)
        pins.push_back(kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(&pin))));
    for (auto _ : state) {
        // Each iteration starts again from the uncut plate; the assignment copies a handle, not
        // the geometry. The pins are then cut one at a time, each cut taking the previous result
        // as its argument, so 100 operations run in sequence.
        TopoDS_Shape current = plate;
        for (const TopoDS_Shape& pin : pins) {
            TopTools_ListOfShape arguments, tools;
            arguments.Append(current);
            tools.Append(pin);
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(arguments);
            cut.SetTools(tools);
            // One thread only, so the time does not depend on how many cores are free.
            cut.SetRunParallel(Standard_False);
            // The plate and pins are used again in the next iteration, so the operation must not
            // modify its arguments. This and the other settings have to be in place before Build.
            cut.SetNonDestructive(Standard_True);
            cut.SetToFillHistory(Standard_True);
            cut.Build();
            // Merges the faces and edges that the cut left split on the same surface or curve. It
            // works on the built result, so it follows Build and precedes Shape.
            cut.SimplifyResult(Standard_True, Standard_True);
            current = cut.Shape();
        }
        number(current, state);
    }
}
BENCHMARK(BM_RawCutGrid)->Unit(benchmark::kMillisecond);

void BM_GEIHeal600Faces(benchmark::State& state) {
    Session& ses = session();
    StitchOptions options;
    options.check = 0;
    for (auto _ : state) {
        ENTITY_LIST inputs, results;
        // The sheets are offered again in each iteration, so they must outlive the call; only the
        // results are deleted.
        for (BODY* b : ses.sheets)
            inputs.add(b);
        benchmark::DoNotOptimize(GEI_HealBody(&inputs, &results, options));
        // Deleting the results keeps bodies from piling up over the iterations, and its cost is
        // part of the measured time.
        for (int i = 0; i < results.count(); ++i)
            api_del_entity(results[i]);
    }
}
BENCHMARK(BM_GEIHeal600Faces)->Unit(benchmark::kMillisecond);

// Raw sewing of the faces and a solid made of each shell, numbered, once per iteration.
void sew_into_solids(const std::vector<TopoDS_Shape>& faces, benchmark::State& state) {
    for (auto _ : state) {
        // Edges within 0.001 of each other are joined. The cubes are 1 apart, so only faces of the
        // same cube meet.
        BRepBuilderAPI_Sewing sewing(0.001);
        for (const TopoDS_Shape& f : faces)
            sewing.Add(f);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        int solids = 0;
        // Separate cubes come out as separate shells, so a full sewing gives 100 passes here.
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
            BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(ex.Current()));
            solids += maker.IsDone() ? 1 : 0;
            number(maker.Solid(), state);
        }
        benchmark::DoNotOptimize(solids);
    }
}

void BM_RawSew600Faces(benchmark::State& state) {
    std::vector<TopoDS_Shape> faces;
    for (int k = 0; k < kCubes; ++k) {
        // The corner offset of -0.5 centres each box on its grid point, like the cubes of the
        // session.
        const TopoDS_Shape box =
            BRepPrimAPI_MakeBox(gp_Pnt(2.0 * (k % 10) - 0.5, 2.0 * (k / 10) - 0.5, -0.5), 1, 1, 1)
                .Shape();
        // The faces of one box share their edges. Copying each face separately gives it edges of
        // its own, which leaves the sewing real work to do.
        for (TopExp_Explorer ex(box, TopAbs_FACE); ex.More(); ex.Next())
            faces.push_back(BRepBuilderAPI_Copy(ex.Current()).Shape());
    }
    sew_into_solids(faces, state);
}
BENCHMARK(BM_RawSew600Faces)->Unit(benchmark::kMillisecond);

void BM_RawSewLayerFaces(benchmark::State& state) {
    Session& ses = session();
    std::vector<TopoDS_Shape> faces;
    // The explorer passes the body's placement on to the faces it yields, so they stay where the
    // sheets lie. They are gathered before the timing starts.
    for (BODY* b : ses.sheets)
        for (TopExp_Explorer ex(kernel::body_shape(b), TopAbs_FACE); ex.More(); ex.Next())
            faces.push_back(ex.Current());
    sew_into_solids(faces, state);
}
BENCHMARK(BM_RawSewLayerFaces)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, which runs the benchmarks registered in the whole program, so it may appear in
// only one source file of an executable.
BENCHMARK_MAIN();
