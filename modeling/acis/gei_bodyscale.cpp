/*
 * Scales a copy of a body about a point, leaving the original as it was and setting the output
 * only on success.
 */
#include "modeling/acis/gei_bodyscale.h"

#include "modeling/acis/gei_values.h"
#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/bracket.h"
#include "modeling/acis/kernel/spa_transf.h"
#include "modeling/acis/kernel/topology.h"

short GEI_BodyScale(BODY* body, BODY** out, Pt3D origin, double sx, double sy, double sz) {
    if (!body || !out) return 0;
    BODY* copy = nullptr;
    // One bracket: a refused scale takes the copy away again.
    API_BEGIN
    result = api_copy_body(body, copy);
    check_outcome(result);
    const SPAvector o = PtVec(origin);
    // Applied left to right: with origin x 10 and sx 2, x 12 moves to 2, scales to 4 and returns
    // to 14.
    result = api_apply_transf(copy, translate_transf(-o) * scale_transf(sx, sy, sz) *
                                        translate_transf(o));
    check_outcome(result);
    API_END
    if (!result.ok()) return 0;
    *out = copy;
    return 1;
}
