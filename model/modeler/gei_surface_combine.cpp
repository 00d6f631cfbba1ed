// Offsets, edge blends, planar Booleans and stitching of modeler surfaces.

#include "model/modeler/gei_surface_combine.h"

#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_facet_bodies.h"
#include "foundation/kernel/api_heal.h"
#include "foundation/kernel/api_offset_face.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sew_faces.h"
#include "foundation/kernel/api_skin.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/modeler/gei_surface_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace gei_surface;

constexpr int kMaxOffsetFaces = 100;
constexpr int kMaxSheetFaces = 200;
constexpr double kOffsetRetryFit = 0.005;
constexpr double kSewTolerance = 1e-6;

// Construction values are counted from 1 here, so i = 1 reads m_constructDoubles[0]; an i of 0
// would read before the array.
double Value(const ASurfClass* s, int i) {
    return s->m_constructDoubles[i - 1];
}

// A null entity, a failed query and a body without faces all give an empty list, so callers need a
// single test. The faces still belong to the body and are gone once it is dropped.
std::vector<FACE*> FacesOf(ENTITY* e) {
    ENTITY_LIST list;
    std::vector<FACE*> out;
    if (!e || !api_get_faces(e, list).ok()) return out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(static_cast<FACE*>(list[i]));
    return out;
}

// The section edge of one blend input; bodies made for it go into `made`.
EDGE* BlendEdge(EntData* e, long edgeId, long faceId, std::vector<BODY*>& made) {
    if (!e) return nullptr;
    if (e->m_flags.type == ENT_SOLID) {
        if (edgeId < 1) return nullptr;
        ENTITY* object = GEI_GetEntity(e);
        if (!is_BODY(object)) return nullptr;
        auto* body = static_cast<BODY*>(object);
        // Both ids are looked up in the solid's own body. The sheet made below holds just that
        // face, so the matching edge found in it has no other face of the solid beside it for the
        // loft to follow.
        EDGE* edge = ACISIdToEdge(body, edgeId, 0);
        FACE* face = ACISIdToFace(body, faceId, 0);
        if (!edge || !face) return nullptr;
        BODY* sheet = nullptr;
        FACE* faces[] = {face};
        if (!api_sheet_from_ff(1, faces, sheet).ok()) return nullptr;
        // Listed before the edge is searched for, so the caller drops the sheet even when findEdge
        // gives nothing.
        made.push_back(sheet);
        return findEdge(edge, sheet);
    }
    if (e->m_flags.type == ENT_ASURF) {
        if (edgeId < 1) return nullptr;
        BODY* copy = nullptr;
        if (!GEI_CopyBody(e, &copy)) return nullptr;
        made.push_back(copy);
        return ACISIdToEdge(copy, edgeId, 0);
    }
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(e, wire) || !wire) return nullptr;
    made.push_back(wire);
    // For other entities neither id is read: the first edge of the wire stands for the whole
    // input.
    ENTITY_LIST edges;
    api_get_edges(wire, edges);
    return edges.count() ? static_cast<EDGE*>(edges[0]) : nullptr;
}

// The union of two sheets: the first and the part of the second outside it, sewn where they
// meet so that pieces on one surface become whole faces (a plain union of overlapping sheets
// would keep their common part twice).
outcome UniteSheets(BODY* tool, BODY*& blank) {
    // The subtraction uses up its first body, so a copy of the blank does the cutting and the
    // blank stays whole. With two 10 by 10 squares sharing a 4 by 10 strip, the tool shrinks to
    // 60, and combined with the blank's 100 that makes 160 instead of 200.
    BODY* cutter = nullptr;
    outcome r = api_copy_body(blank, cutter);
    if (r.ok()) r = api_subtract(cutter, tool);
    // A cutter that did its work is gone already; it is left over only when the copy was made and
    // the subtraction failed.
    if (cutter && !r.ok()) Drop(cutter);
    if (r.ok()) r = api_combine_body(tool, blank);
    if (!r.ok()) {
        // The tool ends here on failure, while the blank stays with the caller, who drops it.
        // Dropping the blank here as well would delete it twice.
        Drop(tool);
        return r;
    }
    std::vector<FACE*> all = FacesOf(blank);
    BODY* sewn = nullptr;
    bool closed = false;
    if (!all.empty())
        r = api_sew_faces(static_cast<int>(all.size()), all.data(), kSewTolerance, sewn, closed);
    if (r.ok() && sewn) {
        // Sewing builds a new body, so the blank is replaced through the reference and a pointer
        // the caller saved earlier no longer holds. When sewing fails, the combined blank is kept
        // for the caller to drop.
        Drop(blank);
        blank = sewn;
        r = api_clean_body(blank);
    }
    return r;
}

// False for null too; GEI_2DBoolean uses it to tell regions from bare wires and to spot an empty
// result.
bool HasFaces(BODY* b) {
    return !FacesOf(b).empty();
}

} // namespace

// The tolerant flag also decides whether a total failure is reported: without it the answer is a
// silent 0, which lets GEI_Offset try again before the user sees an error.
short OffsetSurfaces(ENTITY_LIST& faces, BODY* sourceBody, ASurfClass* surface, short tolerant) {
    (void)sourceBody;
    if (!surface) return 0;
    std::vector<FACE*> made;
    outcome last(API_FAILED);
    for (int i = 0; i < faces.count() && i < kMaxOffsetFaces; ++i) {
        FACE* f = nullptr;
        // A face that cannot be offset is left out and the others go on; the call gives up here
        // only when no face worked. The outcome kept is that of the last face tried.
        last = api_offset_face(static_cast<FACE*>(faces[i]), Value(surface, 1), f);
        if (last.ok()) made.push_back(f);
    }
    if (made.empty()) return tolerant ? Refuse(last) : 0;
    const int kind = face_surface_type(made.front());
    BODY* body = nullptr;
    const outcome r = api_mk_by_faces(nullptr, static_cast<int>(made.size()), made.data(), body);
    if (!r.ok()) {
        // No body has taken the new faces yet, so they must be dropped one by one.
        for (FACE* f : made)
            Drop(f);
        return Refuse(r);
    }
    if (made.size() > 1) api_merge_faces(body, kind);
    api_body_to_2d(body);
    // The faces were offset where they lie in model space: the new body needs no transform of
    // the source's, whatever the number of faces.
    if (tolerant) GEI_MakeTolerant(body);
    GEI_AssignBody(surface, body, 0);
    return 1;
}

short GEI_Offset(EntData* source, ASurfClass* surface) {
    if (!source || !surface) return 0;
    ENTITY* object = GEI_GetEntity(source);
    if (!is_BODY(object)) return 0;
    auto* body = static_cast<BODY*>(object);
    ENTITY_LIST faces;
    BODY* copy = nullptr;
    if (source->m_flags.type == ENT_SOLID) {
        FACE* face = ACISIdToFace(body, Whole(Value(surface, 2)), 0);
        if (!face) return 0;
        FACE* one[] = {face};
        // The sheet made from the solid's face is preferred, with the solid's own face as the
        // fallback. A face taken from the sheet belongs to it, so copy has to live until the
        // offset is done.
        if (api_sheet_from_ff(1, one, copy).ok() && !FacesOf(copy).empty())
            faces.add(FacesOf(copy).front());
        else
            faces.add(face);
    } else {
        for (FACE* f : FacesOf(body))
            faces.add(f);
    }
    if (faces.count() == 0) {
        Drop(copy);
        return 0;
    }
    short result = 0;
    if (Value(surface, 1) != 0.0) {
        result = OffsetSurfaces(faces, body, surface, 0);
        if (!result) {
            // SPAresfit is a setting of the whole modeler, not of this call. Without putting it
            // back, later fits would run with the loose 0.005 as well.
            const double saved = SPAresfit;
            SPAresfit = kOffsetRetryFit;
            result = OffsetSurfaces(faces, body, surface, 1);
            SPAresfit = saved;
        }
    } else {
        // An offset of exactly 0 skips the offset call and makes a sheet straight from at most
        // kMaxSheetFaces faces.
        std::vector<FACE*> list;
        for (int i = 0; i < faces.count() && i < kMaxSheetFaces; ++i)
            list.push_back(static_cast<FACE*>(faces[i]));
        BODY* sheet = nullptr;
        const outcome r = api_sheet_from_ff(static_cast<int>(list.size()), list.data(), sheet);
        result = r.ok() ? Install(surface, sheet) : Refuse(r);
    }
    Drop(copy);
    return result;
}

short GEI_EdgeBlend(EntData* first, EntData* second, ASurfClass* surface) {
    if (!first || !second || !surface) return 0;
    std::vector<BODY*> made;
    auto dropAll = [&] {
        for (BODY* b : made)
            Drop(b);
    };
    EDGE* a = BlendEdge(first, Whole(Value(surface, 3)), Whole(Value(surface, 5)), made);
    EDGE* b =
        a ? BlendEdge(second, Whole(Value(surface, 4)), Whole(Value(surface, 6)), made) : nullptr;
    // The loft is fed with coedges, so an edge that has none is as useless as a missing one. The
    // second edge is not even looked for when the first is missing.
    if (!a || !b || !a->coedge() || !b->coedge()) {
        dropAll();
        return 0;
    }
    BODY* sheet = nullptr;
    API_BEGIN
    COEDGE* ca = a->coedge();
    COEDGE* cb = b->coedge();
    Loft_Connected_Coedge_List recs[2];
    recs[0].n_list = 1;
    recs[0].coedge_list = &ca;
    // A mode of 0 asks for tangency to the face beside the edge; any other value turns it off for
    // this end alone. The second end reads m_s2 the same way.
    recs[0].cross_tg = surface->m_s1 == 0 ? 1 : 0;
    recs[0].tan_factor = Value(surface, 1);
    recs[1].n_list = 1;
    recs[1].coedge_list = &cb;
    recs[1].cross_tg = surface->m_s2 == 0 ? 1 : 0;
    recs[1].tan_factor = Value(surface, 2);
    result = api_loft_coedges(2, recs, sheet, false, true, true, true, false, false, false);
    check_outcome(result);
    API_END
    dropAll();
    if (!result.ok()) return Refuse(result);
    return Install(surface, sheet);
}

// The caller owns the body that comes back and must drop it or use it up in a Boolean.
BODY* ValidSurfBoolean(EntData* entity) {
    if (!entity) return nullptr;
    if (entity->m_flags.type == ENT_POLY) {
        BODY* wire = nullptr;
        return GEI_KVOToWire(entity, wire) ? wire : nullptr;
    }
    if (entity->m_flags.type != ENT_ASURF) return nullptr;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy)) return nullptr;
    // Plane faces keep both sides; only curved ones that are double-sided are changed, and that on
    // the copy, not on the entity's body.
    for (FACE* f : FacesOf(copy))
        if (face_surface_type(f) != PLANE_TYPE && face_sides(f) == DOUBLE_SIDED)
            api_set_face_sides(f, SINGLE_SIDED);
    return copy;
}

short GEI_2DBoolean(EntData* first, EntData* second, short kind, EntData* result) {
    if (!first || !second || kind < 0 || kind > 2) return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    // One solid among the inputs is enough to take plain copies of both and to use the modeler's
    // own union. ValidSurfBoolean would answer null for a solid.
    const bool solids = first->m_flags.type == ENT_SOLID || second->m_flags.type == ENT_SOLID;
    if (solids) {
        GEI_CopyBody(first, &a);
        GEI_CopyBody(second, &b);
    } else {
        a = ValidSurfBoolean(first);
        b = ValidSurfBoolean(second);
    }
    if (!a || !b) {
        Drop(a);
        Drop(b);
        return 0;
    }
    // The second body is the tool and the first the blank that receives the result, which is why
    // kind 1 means first minus second. UniteSheets is used only when both are faces without a
    // solid; a wire goes through the plain union.
    outcome r;
    if (kind == 0)
        r = solids || !HasFaces(a) || !HasFaces(b) ? api_unite(b, a) : UniteSheets(b, a);
    else
        r = kind == 1 ? api_subtract(b, a) : api_intersect(b, a);
    if (!r.ok()) {
        Drop(a);
        return Refuse(r);
    }
    // An intersection of regions that do not meet can succeed and still leave no faces. That
    // counts as 0, and the result entity keeps the body it had.
    if (!result || !HasFaces(a)) {
        Drop(a);
        return 0;
    }
    GEI_AssignBody(result, a, 0);
    return 1;
}

short GEI_StitchFaceList(kvoList* surfaces, ASurfClass* surface) {
    if (!surfaces || !surface) return 0;
    ENTITY_LIST inputs, healed;
    auto dropAll = [](ENTITY_LIST& list) {
        for (int i = 0; i < list.count(); ++i)
            Drop(list[i]);
    };
    for (long i = 0; i < surfaces->Qty(); ++i) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(static_cast<EntData*>(surfaces->Data(i)), &copy)) {
            dropAll(inputs);
            return 0;
        }
        inputs.add(copy);
    }
    StitchOptions o;
    o.simplify = surface->m_s1;
    o.stitchTolerance = Value(surface, 1);
    o.healTolerance = Value(surface, 3);
    o.makeTolerant = static_cast<short>(Whole(Value(surface, 4)));
    o.split = 0;
    o.check = 1;
    // The healer gets its own list, so inputs still names every copy for the drop that follows,
    // whatever happens to the list passed in.
    ENTITY_LIST kept = inputs;
    const short r = GEI_HealBody(&kept, &healed, o);
    dropAll(inputs);
    // A healed body that fails the check is no surface to keep.
    if (r == 0 || r == -2 || healed.count() == 0) {
        dropAll(healed);
        if (r == -2) Refuse(outcome(INVALID_RESULT, "the stitched body fails the check"));
        return 0;
    }
    // Only the first healed body becomes the surface; any others are dropped.
    auto* body = static_cast<BODY*>(healed[0]);
    for (int i = 1; i < healed.count(); ++i)
        Drop(healed[i]);
    GEI_AssignBody(surface, body, 0);
    return GEI_ClosedBody(body, 0) ? 2 : 1;
}

short GEI_StitchFaces(EntData* first, EntData* second, EntData* result) {
    if (!first || !second || !result) return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (!GEI_CopyBody(first, &a) || !GEI_CopyBody(second, &b)) {
        Drop(a);
        return 0;
    }
    for (auto [e, copy] : {std::pair{first, a}, std::pair{second, b}}) {
        // A surface marked as reversed has its copy turned over before healing, so the body
        // matches the direction the surface shows. The entity's own body is not touched.
        const ASurfClass* s = ASURF_Cast(e);
        if (s && s->m_reversed) GEI_ReverseBody(copy);
    }
    const ASurfClass* target = ASURF_Cast(result);
    StitchOptions o;
    // The result need not be a surface; then there is no simplify setting to read and 0 is used.
    // The tolerances are fixed here, unlike in GEI_StitchFaceList, which reads them from
    // construction values.
    o.simplify = target ? target->m_s1 : 0;
    o.stitchTolerance = 0.4;
    o.healTolerance = 0.1;
    o.makeTolerant = 1;
    o.split = 0;
    o.check = 1;
    ENTITY_LIST inputs, healed;
    inputs.add(a);
    inputs.add(b);
    const short r = GEI_HealBody(&inputs, &healed, o);
    Drop(a);
    Drop(b);
    if (r == 0 || r == -2 || healed.count() == 0) {
        for (int i = 0; i < healed.count(); ++i)
            Drop(healed[i]);
        return 0;
    }
    auto* body = static_cast<BODY*>(healed[0]);
    GEI_AssignBody(result, body, 0);
    return GEI_ClosedBody(body, 0) ? 2 : 1;
}
