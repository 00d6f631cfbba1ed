// Face offsets on Open CASCADE's simple offset algorithm.

#include "foundation/kernel/api_offset_face.h"

#include <cmath>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

using namespace kernel;

namespace {

// The simple offset answers done for an inward distance that reaches or passes a curved face's
// centre of curvature: the face collapses onto the axis or comes out on the far side. A true
// offset has area and lies the distance away from its source everywhere; its middle is tested.
bool lies_at_distance(const TopoDS_Face& source, const TopoDS_Face& made, double distance) {
    GProp_GProps area;
    BRepGProp::SurfaceProperties(made, area);
    if (!(area.Mass() > SPAresabs * SPAresabs)) return false;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(made, u0, u1, v0, v1);
    const Handle(Geom_Surface) s = BRep_Tool::Surface(made);
    if (s.IsNull()) return false;
    const gp_Pnt middle = s->Value(0.5 * (u0 + u1), 0.5 * (v0 + v1));
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(middle).Vertex(), source);
    if (!d.IsDone()) return false;
    const double want = std::fabs(distance);
    return std::fabs(d.Value() - want) <= 1e-4 * want + 10 * SPAresabs;
}

} // namespace

outcome api_offset_face(FACE* face, double distance, FACE*& offset, const void* options) {
    (void)options;
    FACE* made = nullptr;
    const outcome r = run_api("api_offset_face", [&] {
        require_entity(face);
        if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
        if (!std::isfinite(distance) || std::fabs(distance) <= SPAresabs)
            fail(BAD_ARGUMENT, "the offset distance must not be zero");
        const TopoDS_Face f = TopoDS::Face(shape_of(face));
        BRepOffsetAPI_MakeOffsetShape mk;
        poll_interrupt("api_offset_face");
        mk.PerformBySimple(f, distance);
        require_done(mk, "offset face");
        TopExp_Explorer x(mk.Shape(), TopAbs_FACE);
        if (!x.More()) fail(ALGORITHM_FAILED, "the offset gives no face", face);
        if (!lies_at_distance(f, TopoDS::Face(x.Current()), distance))
            fail(ALGORITHM_FAILED, "the offset distance reaches past the face's curvature", face);
        made = make_free_face(TopoDS::Face(x.Current()));
    });
    if (r.ok()) offset = made;
    return r;
}
