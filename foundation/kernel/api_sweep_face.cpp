#include "foundation/kernel/api_sweep_face.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <LocOpe_DPrism.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_XY.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_sweep.h"
#include "foundation/kernel/options.h"

namespace kernel {

BodyRep* face_body(FACE* face, TopoDS_Face& shape) {
    require_entity(face);
    if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
    ENTITY* owner = nullptr;
    if (!api_get_owner(face, owner).ok() || !owner)
        fail(NOT_TOP_LEVEL, "the face has no owner", face);
    shape = TopoDS::Face(shape_of(face));
    return is_BODY(owner) ? rep_of(static_cast<BODY*>(owner)) : nullptr;
}

void install_in_place(BodyRep& rep, const TopoDS_Shape& made) {
    const TopLoc_Location at = rep.state.shape.Location();
    const TopoDS_Shape bare = rep.state.shape.Located(TopLoc_Location());
    ShapeHistory history;
    history.add_input(bare);
    // What was made lies in model space; the body keeps its placement over it.
    TopoDS_Shape local = made;
    if (!at.IsIdentity()) {
        BRepBuilderAPI_Transform back(made, at.Transformation().Inverted(), Standard_True);
        require_done(back, "placing the swept solid");
        local = back.Shape();
    }
    install(rep, local.Located(at), history, {Source{&rep, Role::target}});
}

} // namespace kernel

namespace {

using namespace kernel;

// The face rebuilt on its outer boundary, forward, with its plane's normal along the path: the
// drafted prism reads its side from the plane alone.
TopoDS_Face facing_path(const TopoDS_Face& face, const gp_Vec& path) {
    // A face of a solid often lies on its plane reversed; the plane itself is turned here, since
    // a wire alone gives the same plane whichever way it runs.
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    gp_Pln plane = BRepAdaptor_Surface(forward).Plane();
    if (gp_Vec(plane.Axis().Direction()).Dot(path) < 0) plane.SetAxis(plane.Axis().Reversed());
    const TopoDS_Wire outer = BRepTools::OuterWire(forward);
    for (const TopoDS_Wire& w : {outer, TopoDS::Wire(outer.Reversed())}) {
        BRepBuilderAPI_MakeFace mk(plane, w, Standard_True);
        if (!mk.IsDone()) continue;
        const TopoDS_Face f = mk.Face();
        if (f.Orientation() != TopAbs_FORWARD) continue;
        GProp_GProps g;
        BRepGProp::SurfaceProperties(f, g);
        if (g.Mass() > 0) return f; // the wire runs round the plane's normal, not a hole
    }
    fail(ALGORITHM_FAILED, "the face cannot be turned to the path");
}

// The radius of the largest circle inside the face's outer boundary (its holes aside, as the
// drafted prism takes the outer boundary alone): the polygon of the boundary's edges, each
// sampled within a ten-millionth of the face's size, searched by ever smaller squares of the
// plane, each given up once no point of it can lie farther inside than the best found, to within
// a billionth of the size.
double inscribed_radius(const TopoDS_Face& face) {
    const gp_Pln plane = BRepAdaptor_Surface(face).Plane();
    const gp_Ax3& frame = plane.Position();
    std::vector<gp_XY> ring;
    double size = 0;
    {
        Bnd_Box box;
        BRepBndLib::Add(face, box);
        if (box.IsVoid()) return 0;
        size = std::sqrt(box.SquareExtent());
    }
    if (!(size > 0)) return 0;
    for (BRepTools_WireExplorer x(BRepTools::OuterWire(face), face); x.More(); x.Next()) {
        BRepAdaptor_Curve c(x.Current());
        const bool reversed = x.Current().Orientation() == TopAbs_REVERSED;
        std::vector<double> ts;
        if (c.GetType() == GeomAbs_Line) {
            ts = {c.FirstParameter(), c.LastParameter()};
        } else {
            GCPnts_TangentialDeflection td(c, 0.05, size * 1e-7, 2, 1e-9, size * 1e-6);
            for (int i = 1; i <= td.NbPoints(); ++i)
                ts.push_back(td.Parameter(i));
        }
        if (reversed) std::reverse(ts.begin(), ts.end());
        for (size_t i = 0; i + 1 < ts.size(); ++i) {
            const gp_Vec v(frame.Location(), c.Value(ts[i]));
            ring.emplace_back(v.Dot(gp_Vec(frame.XDirection())), v.Dot(gp_Vec(frame.YDirection())));
        }
    }
    if (ring.size() < 3) return 0;
    // Signed distance from the boundary: positive inside.
    const auto inside_by = [&](const gp_XY& p) {
        bool in = false;
        double nearest = 1e308;
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const gp_XY& a = ring[i];
            const gp_XY& b = ring[j];
            if ((a.Y() > p.Y()) != (b.Y() > p.Y()) &&
                p.X() < (b.X() - a.X()) * (p.Y() - a.Y()) / (b.Y() - a.Y()) + a.X())
                in = !in;
            const gp_XY ab = b - a;
            const double len2 = ab.SquareModulus();
            const double t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, (p - (a + ab * t)).SquareModulus());
        }
        return (in ? 1 : -1) * std::sqrt(nearest);
    };
    double lo_x = 1e308, lo_y = 1e308, hi_x = -1e308, hi_y = -1e308;
    for (const gp_XY& p : ring) {
        lo_x = std::min(lo_x, p.X()), hi_x = std::max(hi_x, p.X());
        lo_y = std::min(lo_y, p.Y()), hi_y = std::max(hi_y, p.Y());
    }
    struct Cell {
        gp_XY centre;
        double half, inside, most;
    };
    const auto cell = [&](const gp_XY& c, double half) {
        const double d = inside_by(c);
        return Cell{c, half, d, d + half * std::sqrt(2.0)};
    };
    const auto by_most = [](const Cell& a, const Cell& b) { return a.most < b.most; };
    std::priority_queue<Cell, std::vector<Cell>, decltype(by_most)> cells(by_most);
    const double side = std::min(hi_x - lo_x, hi_y - lo_y);
    if (!(side > 0)) return 0;
    for (double x = lo_x; x < hi_x; x += side)
        for (double y = lo_y; y < hi_y; y += side)
            cells.push(cell(gp_XY(x + side / 2, y + side / 2), side / 2));
    Cell best = cell(gp_XY((lo_x + hi_x) / 2, (lo_y + hi_y) / 2), 0);
    const double precision = size * 1e-9;
    // Each square is split only while it could beat the best by more than the precision, which
    // bounds the search by the face's shape, not by luck.
    for (int step = 0; !cells.empty() && step < 1000000; ++step) {
        const Cell c = cells.top();
        cells.pop();
        if (c.inside > best.inside) best = c;
        if (c.most - best.inside <= precision) continue;
        const double h = c.half / 2;
        for (const gp_XY& d : {gp_XY(-h, -h), gp_XY(h, -h), gp_XY(-h, h), gp_XY(h, h)})
            cells.push(cell(c.centre + d, h));
    }
    return std::max(0.0, best.inside);
}

} // namespace

TopoDS_Shape kernel::prism_of_face(const TopoDS_Face& face, const SPAvector& path, double draft) {
    const double len = path.len();
    if (!std::isfinite(len) || !std::isfinite(draft)) fail(BAD_ARGUMENT, "not a number");
    if (len <= SPAresabs) fail(BAD_ARGUMENT, "the sweep path has no length");
    if (std::fabs(draft) >= 1.5707963267948966) fail(BAD_ARGUMENT, "the draft angle is too steep");
    if (draft == 0.0) {
        BRepPrimAPI_MakePrism prism(face, to_gp(path), Standard_True);
        prism.Build();
        require_done(prism, "sweep");
        return prism.Shape();
    }
    if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane)
        fail(NOT_SUPPORTED, "Open CASCADE drafts only planar faces");
    const gp_Vec v = to_gp(path);
    const TopoDS_Face facing = facing_path(face, v);
    const gp_Dir normal = BRepAdaptor_Surface(facing).Plane().Axis().Direction();
    if (v.Crossed(gp_Vec(normal)).Magnitude() > 1e-9 * len)
        fail(NOT_SUPPORTED, "Open CASCADE drafts a face only along its normal");
    // The height is measured along the vector; Open CASCADE measures it along the slanted sides.
    const double height = v.Dot(gp_Vec(normal));
    GProp_GProps base;
    BRepGProp::SurfaceProperties(facing, base);
    // With the face forward and its normal along the path, Open CASCADE's drafted prism rises
    // along the normal for a positive height, and a positive draft leans its sides inwards. Only
    // that one prism is built: the other sign could close the profile up and crash the kernel.
    if (draft > 0) {
        // An inset to the face's inscribed radius closes the profile up before the top; one
        // within kNarrowestTop of it stops Open CASCADE (a round face crashes it, another may
        // stop inside it), so that much is kept in hand. A circle of the face's own area is
        // never narrower than its inscribed circle: past that radius no search is needed.
        constexpr double kNarrowestTop = 1e-4;
        const double inset = height * std::tan(draft);
        if (!(inset < std::sqrt(base.Mass() / 3.14159265358979323846) - kNarrowestTop) ||
            !(inset < inscribed_radius(facing) - kNarrowestTop))
            fail(BAD_ARGUMENT, "the draft closes the face up before the height");
    }
    LocOpe_DPrism prism(facing, height / std::cos(draft), draft);
    if (!prism.IsDone() || prism.Shape().IsNull()) fail(ALGORITHM_FAILED, "drafted sweep");
    // A face that is not round may still close up a little short of that radius: Open CASCADE
    // then stops its sides where they meet, short of the height, or hands back a broken solid.
    const TopoDS_Shape& made = prism.Shape();
    const gp_Pnt origin = BRepAdaptor_Surface(facing).Plane().Location();
    double top = -Precision::Infinite();
    for (TopExp_Explorer x(made, TopAbs_VERTEX); x.More(); x.Next())
        top =
            std::max(top, gp_Vec(origin, BRep_Tool::Pnt(TopoDS::Vertex(x.Current()))).Dot(normal));
    GProp_GProps g;
    BRepGProp::VolumeProperties(made, g);
    if (!(top > height - 1e-7 * height - Precision::Confusion()) || !(g.Mass() > 0) ||
        !(gp_Vec(base.CentreOfMass(), g.CentreOfMass()).Dot(v) > 0) ||
        !BRepCheck_Analyzer(made).IsValid())
        fail(INVALID_RESULT, "the draft closes the face up before the height");
    return made;
}

outcome api_sw_face_vec(FACE* face, int, const SPAvector& path, double draft, int) {
    return run_api("api_sw_face_vec", [&] {
        TopoDS_Face shape;
        BodyRep* rep = face_body(face, shape);
        if (!rep) fail(NOT_TOP_LEVEL, "a free face has no body to become the solid", face);
        poll_interrupt("api_sw_face_vec");
        const TopoDS_Shape solid = prism_of_face(shape, path, draft);
        poll_interrupt("api_sw_face_vec");
        install_in_place(*rep, solid);
    });
}

outcome api_rsw_face_vec(FACE* face, const SPAvector& path, double draft, BODY*& result) {
    BODY* made = nullptr;
    const outcome r = run_api("api_rsw_face_vec", [&] {
        TopoDS_Face shape;
        BodyRep* rep = face_body(face, shape);
        poll_interrupt("api_rsw_face_vec");
        const TopoDS_Shape solid = prism_of_face(shape, path, draft);
        if (!rep) {
            made = create_body(solid);
            return;
        }
        made = create_body(solid.Located(rep->state.shape.Location()));
        rep_of(made)->state.transf = rep->state.transf;
        rep_of(made)->state.has_transf = rep->state.has_transf;
    });
    if (r.ok()) result = made;
    return r;
}
