// Record faces, the failure report and the assignment the local operations share.

#include "model/modeler/gei_local_util.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_body_sense.h"
#include "foundation/kernel/topology.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"

namespace gei_local {

// The limit counts faces found, not records read: a record whose id names no face in this body is
// passed over, yet its V1 has already gone into `value`. So with three records of which the last
// names a lost face, two faces come back with the third record's value. A face named twice is
// listed twice.
std::vector<FACE*> RecordFaces(BODY* body, SolidClass* feature, int limit, double* value) {
    std::vector<FACE*> faces;
    if (!body || !feature) return faces;
    for (long i = 0; i < feature->MiscCount() && int(faces.size()) < limit; ++i) {
        const SolidMiscClass* r = feature->MiscAt(i);
        if (!r) continue;
        if (value) *value = r->V1;
        if (FACE* f = ACISIdToFace(body, r->Id, 0)) faces.push_back(f);
    }
    return faces;
}

void Report(const outcome& result, EntData* feature) {
    GEI_ShowErrorEnts(result);
    ReportError(result, feature, nullptr);
}

void Assign(EntData* feature, BODY* body) {
    if (!body) return;
    // A solid inside out (a negative volume) is turned first; sheets and wires never are.
    bool inside_out = false;
    // When the orientation test itself fails, the body is assigned as it stands.
    if (api_body_inside_out(body, inside_out).ok() && inside_out) api_reverse_body(body);
    GEI_AssignBody(feature, body, 0);
}

void Drop(BODY* body) {
    if (body) api_del_entity(body);
}

bool Interrupted(const outcome& result) {
    // Either sign is enough: the call's own error number, or the flag in the globals, which counts
    // even when `result` holds another error.
    return result.error_number() == USER_INTERRUPT ||
           (globals && globals->m_modelerInterrupt == 333);
}

Pt3D DefPoint(EntData* entity, int index) {
    // The index is checked against NumDefPts before the array is touched, so callers may ask for a
    // point the entity lacks and get the origin.
    if (!entity || !entity->AllocatedPts() || index < 0 || index >= entity->NumDefPts)
        return Pt3D(0, 0, 0);
    return entity->AccessPts(0)[index];
}

} // namespace gei_local
