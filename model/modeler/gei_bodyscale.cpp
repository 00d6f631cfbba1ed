/*
 * Scales a copy of a body about a chosen point and hands it over only when every step succeeded.
 */
#include "model/modeler/gei_bodyscale.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_values.h"

short GEI_BodyScale(BODY* body, BODY** out, Pt3D origin, double sx, double sy, double sz) {
    if (!body || !out) return 0;
    BODY* copy = nullptr;
    // One bracket: a refused scale takes the copy away again.
    API_BEGIN
    result = api_copy_body(body, copy);
    check_outcome(result);
    const SPAvector o = PtVec(origin);
    // The factors apply left to right: with origin x 10 and sx 2, x 12 becomes 2, then 4, then 14.
    result = api_apply_transf(copy, translate_transf(-o) * scale_transf(sx, sy, sz) *
                                        translate_transf(o));
    check_outcome(result);
    API_END
    if (!result.ok()) return 0;
    *out = copy;
    return 1;
}
