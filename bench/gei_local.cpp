// Local operations of feature solids (the parent's body copied, the recorded faces found by id,
// the operation run and the body handed to the feature with its ids carried over) against raw
// Open CASCADE on the same shapes, numbering the result's sub-shapes (the plain form of ids): a
// shell of a 2-cube with its top open, a draft of its four sides, and the removal of ten holes
// of a plate.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/kernapi.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shell.h"
#include "model/solids/solid.h"

namespace {

// Radius of the holes, shared by the modeler's cutting cylinders and the raw ones so that both
// plates carry the same holes.
constexpr double kHole = 0.1;
// Five degrees in radians, about 0.0873, for the raw draft. The modeler's taper takes the same
// angle as the plain number 5, so the two must be changed together.
constexpr double kDraft = 5 * 0.017453292519943295;

// Centres run along the middle of the plate at x = 0.5, 1.5 .. 9.5 and y = 1. Being 1 apart with
// radius 0.1, neighbouring holes never touch. Only X and Y matter to the callers, which set their
// own Z.
std::vector<gp_Pnt> hole_centres() {
    std::vector<gp_Pnt> out;
    for (int i = 0; i < 10; ++i)
        out.emplace_back(0.5 + i, 1, 0);
    return out;
}

// The face of the body whose box centre is at p.
long face_id_at(SolidClass* s, double x, double y, double z) {
    // Works on the body bound to the solid, so GEI_AssignBody must have run first. The first face
    // whose box centre lies within 1e-6 (sum of the three axis differences) wins.
    ENTITY_LIST faces;
    api_get_faces(GEI_GetEntity(s), faces);
    for (int i = 0; i < faces.count(); ++i) {
        SPAbox box;
        api_get_entity_box(faces[i], box);
        const SPAposition m = box.mid();
        if (std::abs(m.x() - x) + std::abs(m.y() - y) + std::abs(m.z() - z) < 1e-6)
            return GEI_GetId(faces[i]);
    }
    // No face matched. The callers pass the result on unchecked, so a wrong coordinate would put
    // -1 into a feature's records.
    return -1;
}

// Builds a solid that has no body yet, only one record per face id. The value goes into both V1
// and V2: 5 for the taper's angle, 0 for the shell and the removal.
std::unique_ptr<SolidClass> feature(const std::vector<long>& ids, double value) {
    auto f = std::make_unique<SolidClass>();
    for (long id : ids) {
        SolidMiscClass r;
        r.Id = static_cast<int32_t>(id);
        r.V1 = r.V2 = value;
        f->AddMisc(r);
    }
    return f;
}

// Builds the parents and their features once. Each parent gets its body before its feature is
// made, because the feature records face ids read from that body.
struct Session {
    Session() {
        globals = new GlobalClass();
        api_start_modeller(0);
        BODY* b = nullptr;
        api_make_cuboid(2, 2, 2, b);
        cube = std::make_unique<SolidClass>();
        GEI_AssignBody(cube.get(), b, 0);
        // The cube is centred on the origin, so its faces have their centres at distance 1 along
        // the axes. (0, 0, 1) is the top, the face left open.
        shell = feature({face_id_at(cube.get(), 0, 0, 1)}, 0);
        // Wall thickness, matching the 0.1 offset of the raw shell.
        shell->data.D1 = 0.1;
        taper = feature({face_id_at(cube.get(), 1, 0, 0), face_id_at(cube.get(), -1, 0, 0),
                         face_id_at(cube.get(), 0, 1, 0), face_id_at(cube.get(), 0, -1, 0)},
                        5);
        // Direction and base point of the taper. They match the raw draft's neutral plane, which
        // lies at z = -1 with its normal along Z.
        taper->data.XAxis = Pt3D(0, 0, 1);
        Pt3D base[1] = {Pt3D(0, 0, -1)};
        taper->AssignPts(base, 1);

        // The plate x 0 .. 10, y 0 .. 2, z 0 .. 0.5 with ten through holes.
        BODY* p = nullptr;
        api_make_cuboid(10, 2, 0.5, p);
        // The cuboid is made around the origin. Shifting it by half its size puts a corner at the
        // origin, where the hole centres expect it.
        api_apply_transf(p, translate_transf(SPAvector(5, 1, 0.25)));
        for (const gp_Pnt& c : hole_centres()) {
            BODY* tool = nullptr;
            // The tool runs from z = -1 to 1, well past the plate's 0 .. 0.5, so no tool face
            // coincides with a plate face. Each subtraction leaves its result in p for the next
            // one.
            api_solid_cylinder_cone(SPAposition(c.X(), c.Y(), -1), SPAposition(c.X(), c.Y(), 1),
                                    kHole, kHole, kHole, nullptr, tool);
            api_subtract(tool, p);
        }
        plate = std::make_unique<SolidClass>();
        GEI_AssignBody(plate.get(), p, 0);
        std::vector<long> holes;
        for (const gp_Pnt& c : hole_centres())
            holes.push_back(face_id_at(plate.get(), c.X(), c.Y(), 0.25));
        // A hole's wall spans z 0 .. 0.5 around its axis, so its box centre is (c.X, c.Y, 0.25).
        // The plate's own faces have their centres elsewhere.
        removal = feature(holes, 0);
    }
    std::unique_ptr<SolidClass> cube, shell, taper, plate, removal;
};

// Built on the first call, which each benchmark makes before its timed loop, so the setup is not
// measured.
Session& session() {
    static Session s;
    return s;
}

void BM_ShellSolidCube(benchmark::State& state) {
    Session& s = session();
    int made = 0;
    for (auto _ : state)
        made += GEI_ShellSolid(s.cube.get(), s.shell.get());
    // Reports 1 only if the calls' results add up to one per iteration. With 100 iterations and 99
    // successes it shows 0, so a quick failure can't pass as a fast time.
    state.counters["made"] = made == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_ShellSolidCube)->Unit(benchmark::kMillisecond);

void BM_SolidTaperFourSides(benchmark::State& state) {
    Session& s = session();
    int made = 0;
    for (auto _ : state)
        made += GEI_SolidTaper(s.cube.get(), s.taper.get());
    state.counters["made"] = made == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_SolidTaperFourSides)->Unit(benchmark::kMillisecond);

void BM_SolidRemoveTenHoles(benchmark::State& state) {
    Session& s = session();
    int made = 0;
    for (auto _ : state)
        made += GEI_SolidRemoveFace(s.plate.get(), s.removal.get());
    state.counters["made"] = made == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_SolidRemoveTenHoles)->Unit(benchmark::kMillisecond);

// The raw side.
int numbered(const TopoDS_Shape& s) {
    // Shapes of every type are mapped, the root included, and a shared one counts once. A box
    // gives 34: a solid, a shell, 6 faces, 6 wires, 12 edges and 8 vertices.
    TopTools_IndexedMapOfShape ids;
    TopExp::MapShapes(s, ids);
    return ids.Extent();
}

// Finds a face by the point at the middle of its parameter range. On the flat rectangular faces of
// the box this is the centre. A null face comes back when nothing lies within 1e-6.
TopoDS_Face face_at(const TopoDS_Shape& s, double x, double y, double z) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(s, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        BRepAdaptor_Surface a(TopoDS::Face(faces(i)));
        const double u = (a.FirstUParameter() + a.LastUParameter()) / 2;
        const double v = (a.FirstVParameter() + a.LastVParameter()) / 2;
        const gp_Pnt p = a.Value(u, v);
        if (p.Distance(gp_Pnt(x, y, z)) < 1e-6) return TopoDS::Face(faces(i));
    }
    return TopoDS_Face();
}

// One shared box, the same 2-cube around the origin as the modeler's. The builders need faces that
// belong to the very shape they work on, so faces and box must come from the same object.
const TopoDS_Shape& raw_cube() {
    static const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -1), 2, 2, 2).Shape();
    return box;
}

void BM_RawThickSolidCube(benchmark::State& state) {
    const TopoDS_Shape& box = raw_cube();
    TopTools_ListOfShape open;
    open.Append(face_at(box, 0, 0, 1));
    for (auto _ : state) {
        BRepOffsetAPI_MakeThickSolid thick;
        // The negative offset puts the walls inside: the outside stays 2 wide and the cavity
        // becomes 1.8 wide and 1.9 deep.
        thick.MakeThickSolidByJoin(box, open, -0.1, 1e-7);
        benchmark::DoNotOptimize(numbered(thick.Shape()));
    }
}
BENCHMARK(BM_RawThickSolidCube)->Unit(benchmark::kMillisecond);

void BM_RawDraftFourSides(benchmark::State& state) {
    const TopoDS_Shape& box = raw_cube();
    const TopoDS_Face sides[4] = {face_at(box, 1, 0, 0), face_at(box, -1, 0, 0),
                                  face_at(box, 0, 1, 0), face_at(box, 0, -1, 0)};
    // The sides turn about their lines in this plane, so the bottom keeps its size. Over the
    // height of 2 each top edge moves by 2 * tan(5 degrees), about 0.175.
    const gp_Pln neutral(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1));
    for (auto _ : state) {
        BRepOffsetAPI_DraftAngle draft(box);
        for (const TopoDS_Face& f : sides)
            draft.Add(f, gp_Dir(0, 0, 1), kDraft, neutral);
        draft.Build();
        benchmark::DoNotOptimize(numbered(draft.Shape()));
    }
}
BENCHMARK(BM_RawDraftFourSides)->Unit(benchmark::kMillisecond);

// For reference, not for the bounds: raw with the steps the features must take besides the
// operation, that is the copy of the parent's shape and, for the shell, the check of the
// result (which works on a copy of its own).
void BM_RawThickSolidCubeCopiedChecked(benchmark::State& state) {
    const TopoDS_Shape& box = raw_cube();
    const TopoDS_Face top = face_at(box, 0, 0, 1);
    for (auto _ : state) {
        BRepBuilderAPI_Copy parent(box);
        TopTools_ListOfShape open;
        // The top found above belongs to the original box. It has to be translated to its
        // counterpart in the copy before the builder can use it.
        open.Append(parent.ModifiedShape(top));
        BRepOffsetAPI_MakeThickSolid thick;
        thick.MakeThickSolidByJoin(parent.Shape(), open, -0.1, 1e-7);
        BRepBuilderAPI_Copy checked(thick.Shape());
        benchmark::DoNotOptimize(BRepCheck_Analyzer(checked.Shape()).IsValid());
        benchmark::DoNotOptimize(numbered(thick.Shape()));
    }
}
BENCHMARK(BM_RawThickSolidCubeCopiedChecked)->Unit(benchmark::kMillisecond);

void BM_RawDraftFourSidesCopied(benchmark::State& state) {
    const TopoDS_Shape& box = raw_cube();
    const TopoDS_Face sides[4] = {face_at(box, 1, 0, 0), face_at(box, -1, 0, 0),
                                  face_at(box, 0, 1, 0), face_at(box, 0, -1, 0)};
    const gp_Pln neutral(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1));
    for (auto _ : state) {
        BRepBuilderAPI_Copy parent(box);
        // The draft works on the copy, so each side is mapped to the copy's face below. The
        // neutral plane is plain geometry and needs no mapping.
        BRepOffsetAPI_DraftAngle draft(parent.Shape());
        for (const TopoDS_Face& f : sides)
            draft.Add(TopoDS::Face(parent.ModifiedShape(f)), gp_Dir(0, 0, 1), kDraft, neutral);
        draft.Build();
        benchmark::DoNotOptimize(numbered(draft.Shape()));
    }
}
BENCHMARK(BM_RawDraftFourSidesCopied)->Unit(benchmark::kMillisecond);

void BM_RawDefeatureTenHoles(benchmark::State& state) {
    // Same plate and tools as in the session: a corner at the origin, cylinders from z = -1 to 1.
    // All cutting is done before timing.
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(10, 2, 0.5).Shape();
    for (const gp_Pnt& c : hole_centres()) {
        const TopoDS_Shape tool =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(c.X(), c.Y(), -1), gp_Dir(0, 0, 1)), kHole, 2)
                .Shape();
        plate = BRepAlgoAPI_Cut(plate, tool).Shape();
    }
    std::vector<TopoDS_Face> holes;
    for (const gp_Pnt& c : hole_centres()) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(plate, TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); ++i) {
            // Walls are recognised by their cylinder's axis, compared in X and Y only. face_at
            // would not do, as its middle point lies on the wall, 0.1 away from the axis. The type
            // is tested first because Cylinder() is valid only for cylindrical surfaces.
            BRepAdaptor_Surface a(TopoDS::Face(faces(i)));
            if (a.GetType() == GeomAbs_Cylinder &&
                gp_XY(a.Cylinder().Location().X(), a.Cylinder().Location().Y())
                    .IsEqual(gp_XY(c.X(), c.Y()), 1e-6))
                holes.push_back(TopoDS::Face(faces(i)));
        }
    }
    for (auto _ : state) {
        // A fresh builder each round, always given the same uncut-down list of walls, so every
        // iteration starts from the plate with its holes.
        BRepAlgoAPI_Defeaturing defeat;
        defeat.SetShape(plate);
        for (const TopoDS_Face& f : holes)
            defeat.AddFaceToRemove(f);
        defeat.SetRunParallel(Standard_False);
        defeat.SetToFillHistory(Standard_True);
        defeat.Build();
        benchmark::DoNotOptimize(numbered(defeat.Shape()));
    }
    // Number of wall faces found, 10 when each hole has a single wall face. A lower figure means
    // less was removed than on the modeler's side.
    state.counters["holes"] = static_cast<double>(holes.size());
}
BENCHMARK(BM_RawDefeatureTenHoles)->Unit(benchmark::kMillisecond);

} // namespace
