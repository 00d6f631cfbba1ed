/*
 * Gives the native drawing reader one maker for each of five curve types, so that a record's type
 * selects the class of the empty entity created for it.
 */
#include "modeling/cad_entities/curves/curvekinds.h"

#include "modeling/base/filemgr/native_reader.h"
#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/spline.h"

#include <new>

namespace {

template <class T> EntData* Make() {
    // A failed allocation of the entity yields null instead of throwing std::bad_alloc.
    return new (std::nothrow) T();
}

} // namespace

void CURVE_RegisterFreeFormMakers() {
    NATIVE_SetEntityMaker(ENT_ELLIPSE, Make<EllipseClass>);
    NATIVE_SetEntityMaker(ENT_CONIC, Make<ConicClass>);
    NATIVE_SetEntityMaker(ENT_SPLINE, Make<SplineClass>);
    NATIVE_SetEntityMaker(ENT_BSPL, Make<BSplClass>);
    NATIVE_SetEntityMaker(ENT_ACURVE, Make<ACurveClass>);
}
