// Any curve as a fitted curve for the fit-spline users (the legacy export, the convert dialog).

#include "model/curves/curvefit.h"
#include "model/curves/spline.h"

CurveClass* SPLINE_FromCurve(CurveClass* c) {
    CurveClass* result = nullptr;
    if (!c || !CRVFit_ConvertCurve(c, &result, 0)) return nullptr;
    return result;
}
