// Face offsets on Open CASCADE's simple offset algorithm.

#include "modeling/acis/kernel/api_offset_face.h"

#include <cmath>

#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_curve.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"
#include "modeling/acis/kernel/topology.h"

using namespace kernel;

// The result is a free face, and the given face is not changed. The options are ignored, and
// offset is written only on success.
outcome api_offset_face(FACE* face, double distance, FACE*& offset, const void* options) {
    (void)options;
    FACE* made = nullptr;
    const outcome r = run_api("api_offset_face", [&] {
        require_entity(face);
        if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
        // A distance within SPAresabs counts as zero. Negative distances are allowed and offset to
        // the other side.
        if (!std::isfinite(distance) || std::fabs(distance) <= SPAresabs)
            fail(BAD_ARGUMENT, "the offset distance must not be zero");
        const TopoDS_Face f = TopoDS::Face(shape_of(face));
        BRepOffsetAPI_MakeOffsetShape mk;
        poll_interrupt("api_offset_face");
        // The simple algorithm offsets the surfaces without computing intersections between them,
        // which is enough for a single face.
        mk.PerformBySimple(f, distance);
        require_done(mk, "offset face");
        // The result may wrap the face in another shape, so the explorer looks for it at whatever
        // depth. Only the first face found is used.
        TopExp_Explorer x(mk.Shape(), TopAbs_FACE);
        if (!x.More()) fail(ALGORITHM_FAILED, "the offset gives no face", face);
        made = make_free_face(TopoDS::Face(x.Current()));
    });
    if (r.ok()) offset = made;
    return r;
}
