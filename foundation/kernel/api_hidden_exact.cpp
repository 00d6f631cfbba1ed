// Exact hidden lines on Open CASCADE's hidden-line removal over the bodies' own geometry: each
// resulting edge of the projection, visible or hidden, as a line, an arc or points along it,
// placed back in model space on the projection plane.

#include "foundation/kernel/api_hidden.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <vector>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// The projection plane's frame: local (x, y) of a result lies at origin + x X + y Y.
struct Frame {
    // x, y and z are unit directions at right angles to each other, so placing a local result
    // keeps its lengths and angles.
    gp_Pnt origin;
    gp_Dir x, y, z;
    // With origin (10, 0, 0), x = (0, 1, 0) and y = (0, 0, 1), the local point (2, 3, 0) lands at
    // (10, 2, 3).
    SPAposition Place(const gp_Pnt& local) const {
        const gp_XYZ p =
            origin.XYZ() + x.XYZ() * local.X() + y.XYZ() * local.Y() + z.XYZ() * local.Z();
        return SPAposition(p.X(), p.Y(), p.Z());
    }
    // A direction is only turned: adding the origin, as Place does, would bend it towards wherever
    // the plane happens to lie.
    SPAvector Turn(const gp_Dir& local) const {
        const gp_XYZ d = x.XYZ() * local.X() + y.XYZ() * local.Y() + z.XYZ() * local.Z();
        return SPAvector(d.X(), d.Y(), d.Z());
    }
};

void Collect(const TopoDS_Shape& edges, phl_curve::edge_kind kind, bool visible, int body,
             const Frame& frame, double deflection, std::vector<phl_curve>& out) {
    // The extractor gives a null compound when no edge matches the kind and visibility asked for.
    // That is an ordinary result and adds nothing.
    for (TopExp_Explorer x(edges, TopAbs_EDGE); !edges.IsNull() && x.More(); x.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
        const double t0 = c.FirstParameter(), t1 = c.LastParameter();
        // Written as a negation so that a NaN parameter is dropped along with an empty or reversed
        // range.
        if (!(t1 > t0)) continue;
        phl_curve curve;
        curve.kind = kind;
        curve.visible = visible;
        curve.body = body;
        switch (c.GetType()) {
        case GeomAbs_Line:
            curve.form = phl_curve::form_kind::line;
            curve.points = {frame.Place(c.Value(t0)), frame.Place(c.Value(t1))};
            break;
        case GeomAbs_Circle: {
            const gp_Circ circle = c.Circle();
            curve.form = phl_curve::form_kind::arc;
            curve.centre = frame.Place(circle.Location());
            curve.normal = frame.Turn(circle.Axis().Direction());
            curve.x_axis = frame.Turn(circle.XAxis().Direction());
            curve.radius = circle.Radius();
            // A circle's parameter is its angle in radians from the x axis about the normal, so
            // the edge's range serves as the angles unchanged: 0 to pi/2 is a quarter turn
            // starting at x_axis. This holds because normal and x_axis were turned by the same
            // frame.
            curve.start_angle = t0;
            curve.end_angle = t1;
            curve.points = {frame.Place(c.Value(t0)), frame.Place(c.Value(t1))};
            break;
        }
        default: {
            curve.form = phl_curve::form_kind::points;
            GCPnts_QuasiUniformDeflection along(c, deflection, t0, t1);
            // When sampling fails or gives fewer than two points, the curve becomes the chord
            // between its ends, so that it still has two points to draw.
            if (!along.IsDone() || along.NbPoints() < 2) {
                curve.points = {frame.Place(c.Value(t0)), frame.Place(c.Value(t1))};
            } else {
                for (int i = 1; i <= along.NbPoints(); ++i)
                    curve.points.push_back(frame.Place(along.Value(i)));
            }
            break;
        }
        }
        out.push_back(std::move(curve));
    }
}

} // namespace

outcome api_phl_compute(const ENTITY_LIST& bodies, const SPAposition& eye,
                        const SPAposition& target, const SPAvector& right, bool perspective,
                        double deflection, std::vector<phl_curve>& curves) {
    curves.clear();
    const outcome r = run_api("api_phl_compute", [&] {
        const gp_Vec toEye(to_gp(target), to_gp(eye));
        // Tested before z is made, because a gp_Dir cannot be built from a vector of no length.
        if (toEye.Magnitude() <= SPAresabs) fail(BAD_ARGUMENT, "the eye is at the target");
        if (!(deflection > 0)) fail(BAD_ARGUMENT, "no deflection");
        const gp_Dir z(toEye);
        // Right across the viewing direction; any direction across it when right lies along it.
        gp_Vec across = to_gp(right) - gp_Vec(z) * (to_gp(right) * gp_Vec(z));
        // With z = (0, 0, 1) and right = (1, 0, 1), the part along z is 1 and across is (1, 0, 0).
        // A right of (0, 0, 5) leaves nothing across, and gp_Ax2 then picks its own x. A parallel
        // view's plane passes through the model's origin, a perspective one's through the target.
        gp_Ax2 axes = across.Magnitude() > 1e-9
                          ? gp_Ax2(perspective ? to_gp(target) : gp_Pnt(0, 0, 0), z, gp_Dir(across))
                          : gp_Ax2(perspective ? to_gp(target) : gp_Pnt(0, 0, 0), z);
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        // One slot is kept for each body, null shapes included, so that an index here is also the
        // index in bodies that Collect records.
        std::vector<TopoDS_Shape> shapes;
        for (int i = 0; i < bodies.count(); ++i) {
            auto* body = static_cast<BODY*>(bodies[i]);
            require_body(body);
            shapes.push_back(body_shape(body));
            if (!shapes.back().IsNull()) algo->Add(shapes.back());
        }
        // The focal distance is measured from the plane along z. With the plane through the target
        // and the distance from target to eye, the centre of projection falls on the eye.
        algo->Projector(perspective ? HLRAlgo_Projector(axes, toEye.Magnitude())
                                    : HLRAlgo_Projector(axes));
        // Update prepares the projected edges and outlines that Hide then sorts into visible and
        // hidden, so the order matters.
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape result(algo);
        // Taken from the very axes given to the projector: a frame from elsewhere would put the
        // results back in the wrong place.
        const Frame frame{axes.Location(), axes.XDirection(), axes.YDirection(), axes.Direction()};
        struct Kind {
            HLRBRep_TypeOfResultingEdge type;
            phl_curve::edge_kind kind;
        };
        // Edges between faces continuous beyond their tangents draw no line a person sees.
        const Kind kinds[] = {{HLRBRep_Sharp, phl_curve::edge_kind::sharp},
                              {HLRBRep_Rg1Line, phl_curve::edge_kind::smooth},
                              {HLRBRep_OutLine, phl_curve::edge_kind::outline}};
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i].IsNull()) continue;
            // The last argument, false, asks for the edges in the projection's plane and not on
            // the bodies in space, which is why Collect has to place them through the frame.
            for (const Kind& k : kinds)
                for (bool visible : {true, false})
                    Collect(result.CompoundOfEdges(shapes[i], k.type, visible, false), k.kind,
                            visible, static_cast<int>(i), frame, deflection, curves);
        }
    });
    // A failure part of the way through the bodies would leave some curves behind; the caller gets
    // all of them or none.
    if (!r.ok()) curves.clear();
    return r;
}
