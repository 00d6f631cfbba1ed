// The modeler layer against the Open CASCADE calls beneath it, on the same shapes with the same
// settings. Each BM_Layer* has a BM_Raw* twin; the raw side numbers the result's sub-shapes
// (TopExp::MapShapes), the plain form of the ids the layer gives its entities.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax3.hxx>
#include <gp_Quaternion.hxx>

#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"

namespace {

// The layer's own placement of a cylinder and its test part's sizes.
const SPAposition kBase(1, 2, -3), kTop(1, 2, 3);
// With the axis at x 1, y 2, the cylinder covers x 0 to 2 and y 1 to 3, which passes the raw
// cuboid's y limit of 2.5. Its length of 6 equals the cuboid's z size.
constexpr double kRadius = 1.0;

// The map numbers each distinct sub-shape once, so an edge shared by two faces gets a single
// number. Handing the count to DoNotOptimize keeps the numbering from being dropped as unused.
void ids_of(const TopoDS_Shape& s) {
    TopTools_IndexedMapOfShape ids;
    TopExp::MapShapes(s, ids);
    benchmark::DoNotOptimize(ids.Extent());
}

// The mean of the distinct vertices, not the centre of area. A cylinder's end face has one vertex
// on its rim, so there only the coordinate along the axis is meaningful, and that is all
// raw_cylinder reads. A face without vertices gives the origin.
gp_Pnt face_centre(const TopoDS_Shape& face) {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    gp_XYZ sum(0, 0, 0);
    for (int i = 1; i <= vertices.Extent(); ++i)
        sum += BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).XYZ();
    return vertices.Extent() ? gp_Pnt(sum / vertices.Extent()) : gp_Pnt();
}

// Faces enter the shell in the order given, which also sets the order in which they are numbered
// later. They come from one primitive and still share their edges, so nothing needs sewing. The
// outer compound is what step_raw_mass expects when it walks the solids.
TopoDS_Shape solid_of(const std::vector<TopoDS_Shape>& faces) {
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    for (const TopoDS_Shape& f : faces)
        b.Add(shell, f);
    // BRep_Builder does not work out closedness itself; the flag has to be set by hand.
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    TopoDS_Compound c;
    b.MakeCompound(c);
    b.Add(c, solid);
    return c;
}

// Builds the box about the origin, then puts its six faces into fixed slots and makes a new solid
// from them in that order.
TopoDS_Shape raw_cuboid(double x, double y, double z) {
    BRepPrimAPI_MakeBox box(gp_Pnt(-0.5 * x, -0.5 * y, -0.5 * z), x, y, z);
    box.Build();
    std::vector<TopoDS_Shape> faces(6);
    const double half[3] = {0.5 * x, 0.5 * y, 0.5 * z};
    for (TopExp_Explorer ex(box.Solid(), TopAbs_FACE); ex.More(); ex.Next()) {
        const gp_Pnt c = face_centre(ex.Current());
        // Dividing by the half sizes puts a face's centre at 1 or -1 on its own axis and 0 on the
        // others, whatever the proportions, so the largest magnitude names the axis.
        const double rel[3] = {c.X() / half[0], c.Y() / half[1], c.Z() / half[2]};
        int axis = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::fabs(rel[i]) > std::fabs(rel[axis])) axis = i;
        }
        // Rows are the x, y and z axes, columns the negative and positive side. The face at x = +2
        // of the 4 x 5 x 6 box has rel (1, 0, 0) and goes to slot 3; the one at z = -3 goes to
        // slot 0. The six entries are 0 to 5 without repeats, so each slot gets one face.
        static const int kRole[3][2] = {{5, 3}, {2, 4}, {0, 1}};
        faces[kRole[axis][rel[axis] > 0 ? 1 : 0]] = ex.Current();
    }
    return solid_of(faces);
}

// Made at the origin along z, where the end faces are easy to tell apart, and moved into place
// last. The faces are ordered side, base, top.
TopoDS_Shape raw_cylinder() {
    const double height = (kTop - kBase).len();
    BRepPrimAPI_MakeCylinder mk(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), kRadius,
                                height);
    mk.Build();
    std::vector<TopoDS_Shape> side, base, top;
    for (TopExp_Explorer ex(mk.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        // The curved wall is the only face that is not a plane. The end faces have their rim
        // vertex at z 0 or at the full height of 6, so comparing with half the height separates
        // them.
        if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() != GeomAbs_Plane) {
            side.push_back(ex.Current());
        } else if (face_centre(ex.Current()).Z() < 0.5 * height) {
            base.push_back(ex.Current());
        } else {
            top.push_back(ex.Current());
        }
    }
    side.insert(side.end(), base.begin(), base.end());
    side.insert(side.end(), top.begin(), top.end());
    const SPAvector axis = kTop - kBase;
    gp_Trsf place;
    // Maps the standard axes to axes at kBase with z along the cylinder; gp_Dir normalises the
    // vector. Moved() records this as a location and leaves the geometry at the origin.
    place.SetDisplacement(gp_Ax3(), gp_Ax3(gp_Pnt(kBase.x(), kBase.y(), kBase.z()),
                                           gp_Dir(axis.x(), axis.y(), axis.z())));
    return solid_of(side).Moved(TopLoc_Location(place));
}

BODY* layer_cylinder() {
    BODY* b = nullptr;
    // Equal radii throughout give a straight circular cylinder rather than a cone or an elliptic
    // one.
    api_solid_cylinder_cone(kBase, kTop, kRadius, kRadius, kRadius, nullptr, b);
    return b;
}

BODY* layer_cuboid() {
    BODY* b = nullptr;
    api_make_cuboid(4, 5, 6, b);
    return b;
}

// A block with a hole through it: the body the whole-body operations work on.
BODY* layer_part() {
    BODY* block = layer_cuboid();
    // The tool comes first and the blank second; the result replaces the blank, which the caller
    // must release with api_del_entity.
    api_subtract(layer_cylinder(), block);
    return block;
}

struct Session {
    Session() { api_start_modeller(0); }
};

// The static starts the modeler on the first call only, so every benchmark that uses BODY objects
// can call this first, in whatever order or selection they run.
void start() {
    static Session s;
}

// A rotation with a translation, as the layer turns a rigid transform into a placement.
gp_Trsf rigid(const SPAtransf& t) {
    gp_Trsf tr;
    gp_Mat m;
    for (int i = 0; i < 3; ++i) {
        // The indices are swapped because the SPA matrix multiplies row vectors and gp_Mat
        // multiplies column vectors. Copied straight across, the rotation would turn the opposite
        // way.
        for (int j = 0; j < 3; ++j)
            m(j + 1, i + 1) = t.affine(i, j);
    }
    // Setting the rotation clears the translation, so the translation has to follow. The
    // quaternion carries no scale, which limits this function to rigid transforms.
    tr.SetRotation(gp_Quaternion(m));
    const SPAvector& v = t.translation();
    tr.SetTranslationPart(gp_Vec(v.x(), v.y(), v.z()));
    return tr;
}

// With row vectors the left factor acts first: the turn of 0.3 radians, then the shift.
const SPAtransf& turn() {
    static const SPAtransf t =
        rotate_transf(0.3, SPAvector(1, 1, 0)) * translate_transf(SPAvector(1, -2, 0.5));
    return t;
}

// Each iteration's work is one step kept whole and apart (no inlining, no folding of twins), so
// that a profiler counts it alone: valgrind --tool=callgrind --toggle-collect='*step_*'.
#define STEP [[gnu::noipa]] void

STEP step_layer_cuboid() {
    api_del_entity(layer_cuboid());
}
STEP step_raw_cuboid() {
    ids_of(raw_cuboid(4, 5, 6));
}
STEP step_layer_cylinder() {
    api_del_entity(layer_cylinder());
}
STEP step_raw_cylinder() {
    ids_of(raw_cylinder());
}
STEP step_layer_copy(BODY* part) {
    BODY* copy = nullptr;
    api_copy_body(part, copy);
    api_del_entity(copy);
}
STEP step_raw_copy(const TopoDS_Shape& shape) {
    // The location is taken off before the geometry is copied and put back on the copy afterwards.
    // The flags ask for new geometry but no copy of any triangulation.
    BRepBuilderAPI_Copy copier(shape.Located(TopLoc_Location()), Standard_True, Standard_False);
    ids_of(copier.Shape().Located(shape.Location()));
}
STEP step_layer_move(BODY* part, const SPAtransf& t) {
    api_apply_transf(part, t);
}
STEP step_raw_move(TopoDS_Shape& shape, const SPAtransf& t) {
    // One placement, as the layer keeps it, so the location does not grow move by move.
    gp_Trsf placed = rigid(t);
    // gp_Trsf::Multiply puts the old placement on the right, so it acts first and the new move
    // follows.
    placed.Multiply(shape.Location().Transformation());
    shape.Location(TopLoc_Location(placed));
    ids_of(shape);
}
STEP step_layer_scale(BODY* part, const SPAtransf& t) {
    api_apply_transf(part, t);
}
STEP step_raw_scale(TopoDS_Shape& shape, double factor) {
    gp_Trsf tr;
    tr.SetScale(gp_Pnt(0, 0, 0), factor);
    // The existing placement is folded into the scale, with the placement acting first. The next
    // line therefore transforms the shape with its location removed; leaving it on would apply the
    // placement twice.
    tr.Multiply(shape.Location().Transformation());
    BRepBuilderAPI_Transform op(shape.Located(TopLoc_Location()), tr, Standard_True);
    shape = op.Shape();
    ids_of(shape);
}
template <class Algo> STEP step_raw_boolean(const TopoDS_Shape& blank, const TopoDS_Shape& tool) {
    TopTools_ListOfShape arguments, tools;
    arguments.Append(blank);
    tools.Append(tool);
    Algo algo;
    algo.SetArguments(arguments);
    algo.SetTools(tools);
    algo.SetRunParallel(Standard_False);
    // raw_boolean passes the same two shapes in every round, which depends on the algorithm
    // leaving its arguments unchanged.
    algo.SetNonDestructive(Standard_True);
    algo.SetToFillHistory(Standard_True);
    algo.Build();
    // Runs on the finished result, so it has to follow Build(). It merges neighbouring edges and
    // faces that lie on the same curve or surface.
    algo.SimplifyResult(Standard_True, Standard_True);
    ids_of(algo.Shape());
}
STEP step_layer_cut(BODY* tool, BODY* blank) {
    api_subtract(tool, blank);
}
STEP step_layer_unite(BODY* tool, BODY* blank) {
    api_unite(tool, blank);
}
STEP step_layer_mass(BODY* part) {
    mass_props props;
    api_body_mass_pr(part, SPAposition(), SPAunit_vector(0, 0, 1), 0, 0.0, props);
    benchmark::DoNotOptimize(props.volume);
}
STEP step_raw_mass(const TopoDS_Shape& shape) {
    GProp_GProps total;
    // Takes the direct children of the compound one at a time and adds their properties into the
    // total.
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        GProp_GProps g;
        BRepGProp::VolumeProperties(it.Value(), g, 1e-7);
        total.Add(g);
    }
    // The principal axes are a further calculation on the total; each result is handed to
    // DoNotOptimize below so that none of it is dropped.
    const GProp_PrincipalProps pp = total.PrincipalProperties();
    benchmark::DoNotOptimize(total.Mass());
    benchmark::DoNotOptimize(total.CentreOfMass());
    benchmark::DoNotOptimize(total.MatrixOfInertia());
    benchmark::DoNotOptimize(pp.FirstAxisOfInertia());
}

void BM_LayerCuboid(benchmark::State& state) {
    start();
    for (auto _ : state)
        step_layer_cuboid();
}
BENCHMARK(BM_LayerCuboid)->Unit(benchmark::kMicrosecond);

void BM_RawCuboid(benchmark::State& state) {
    for (auto _ : state)
        step_raw_cuboid();
}
BENCHMARK(BM_RawCuboid)->Unit(benchmark::kMicrosecond);

void BM_LayerCylinder(benchmark::State& state) {
    start();
    for (auto _ : state)
        step_layer_cylinder();
}
BENCHMARK(BM_LayerCylinder)->Unit(benchmark::kMicrosecond);

void BM_RawCylinder(benchmark::State& state) {
    for (auto _ : state)
        step_raw_cylinder();
}
BENCHMARK(BM_RawCylinder)->Unit(benchmark::kMicrosecond);

void BM_LayerCopy(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    for (auto _ : state)
        step_layer_copy(part);
    api_del_entity(part);
}
BENCHMARK(BM_LayerCopy)->Unit(benchmark::kMicrosecond);

void BM_RawCopy(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    // The raw side takes its shape from a part the layer built, so both twins copy the same
    // topology. Building and deleting the part stay outside the loop.
    const TopoDS_Shape shape = kernel::body_shape(part);
    for (auto _ : state)
        step_raw_copy(shape);
    api_del_entity(part);
}
BENCHMARK(BM_RawCopy)->Unit(benchmark::kMicrosecond);

void BM_LayerRigidMove(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    // Alternating a move with its inverse keeps the part near its starting place however many
    // rounds run. Both transforms are worked out before timing starts.
    const SPAtransf there = turn(), back = turn().inverse();
    bool out = false;
    for (auto _ : state) {
        step_layer_move(part, out ? back : there);
        out = !out;
    }
    api_del_entity(part);
}
BENCHMARK(BM_LayerRigidMove)->Unit(benchmark::kMicrosecond);

void BM_RawRigidMove(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    // A local shape value: relocating it in step_raw_move leaves the location held by the layer's
    // body alone.
    TopoDS_Shape shape = kernel::body_shape(part);
    const SPAtransf there = turn(), back = turn().inverse();
    bool out = false;
    for (auto _ : state) {
        step_raw_move(shape, out ? back : there);
        out = !out;
    }
    api_del_entity(part);
}
BENCHMARK(BM_RawRigidMove)->Unit(benchmark::kMicrosecond);

void BM_LayerScale(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    // The factors cancel, 2 x 0.5 = 1, so the part is either its original size or double it.
    // Repeated doubling would change the problem from round to round and soon run to huge
    // coordinates.
    const SPAtransf up = scale_transf(2.0), down = scale_transf(0.5);
    bool grown = false;
    for (auto _ : state) {
        step_layer_scale(part, grown ? down : up);
        grown = !grown;
    }
    api_del_entity(part);
}
BENCHMARK(BM_LayerScale)->Unit(benchmark::kMicrosecond);

void BM_RawScale(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    TopoDS_Shape shape = kernel::body_shape(part);
    bool grown = false;
    for (auto _ : state) {
        step_raw_scale(shape, grown ? 0.5 : 2.0);
        grown = !grown;
    }
    api_del_entity(part);
}
BENCHMARK(BM_RawScale)->Unit(benchmark::kMicrosecond);

// Booleans take fresh inputs each time: the layer's are made while the clock is stopped, the raw
// side reuses the same shapes (its algorithm leaves them as they are).
template <class Step> void layer_boolean(benchmark::State& state, Step step) {
    start();
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = layer_cuboid();
        BODY* tool = layer_cylinder();
        state.ResumeTiming();
        step(tool, blank);
        state.PauseTiming();
        // Only the blank, which now holds the result, is released here, and with the clock
        // stopped. The raw step frees its algorithm and result inside the timed call.
        api_del_entity(blank);
        state.ResumeTiming();
    }
}

template <class Algo> void raw_boolean(benchmark::State& state) {
    start();
    BODY* blank = layer_cuboid();
    BODY* tool = layer_cylinder();
    // Both shapes are fetched once, before the loop, and the bodies are deleted only after the
    // last round.
    const TopoDS_Shape b = kernel::body_shape(blank), t = kernel::body_shape(tool);
    for (auto _ : state)
        step_raw_boolean<Algo>(b, t);
    api_del_entity(blank);
    api_del_entity(tool);
}

void BM_LayerCut(benchmark::State& state) {
    layer_boolean(state, step_layer_cut);
}
BENCHMARK(BM_LayerCut)->Unit(benchmark::kMillisecond);

void BM_RawCut(benchmark::State& state) {
    raw_boolean<BRepAlgoAPI_Cut>(state);
}
BENCHMARK(BM_RawCut)->Unit(benchmark::kMillisecond);

void BM_LayerUnite(benchmark::State& state) {
    layer_boolean(state, step_layer_unite);
}
BENCHMARK(BM_LayerUnite)->Unit(benchmark::kMillisecond);

void BM_RawUnite(benchmark::State& state) {
    raw_boolean<BRepAlgoAPI_Fuse>(state);
}
BENCHMARK(BM_RawUnite)->Unit(benchmark::kMillisecond);

void BM_LayerMassProps(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    for (auto _ : state)
        step_layer_mass(part);
    api_del_entity(part);
}
BENCHMARK(BM_LayerMassProps)->Unit(benchmark::kMicrosecond);

void BM_RawMassProps(benchmark::State& state) {
    start();
    BODY* part = layer_part();
    // The same block and cylinder cut as in the layer twin, so both integrate over the same faces.
    const TopoDS_Shape shape = kernel::body_shape(part);
    for (auto _ : state)
        step_raw_mass(shape);
    api_del_entity(part);
}
BENCHMARK(BM_RawMassProps)->Unit(benchmark::kMicrosecond);

} // namespace
