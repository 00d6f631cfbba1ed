// Any curve as a fitted curve for the fit-spline users (the legacy export, the convert dialog).

#include "modeling/cad_entities/curves/curvefit.h"
#include "modeling/cad_entities/curves/spline.h"

CurveClass* SPLINE_FromCurve(CurveClass* c) {
    CurveClass* result = nullptr;
    if (!c || !CRVFit_ConvertCurve(c, &result, 0)) return nullptr;
    return result;
}
