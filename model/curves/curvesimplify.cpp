// The curve simplifier: a curve that is really a circle, an arc or a straight line, as that
// simpler curve.

#include "model/curves/curvesimplify.h"

#include "model/curves/circleconstruct.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"

short CURVE_SimplifyCurve(CurveClass* curve, CurveClass** simple, double tolerance) {
    if (!simple) return 0;
    *simple = nullptr;
    if (!curve || curve->m_flags.type == ENT_LINE) return 0;
    CurveClass* made = CIRCLE_SplineToCircle(curve, tolerance);
    if (!made && CURVE_IsLinear(curve)) {
        Pt3D a, b;
        curve->CalcOnePoint(1, 0.0, &a, nullptr);
        curve->CalcOnePoint(1, 1.0, &b, nullptr);
        made = new LineClass(a, b);
    }
    if (!made) return 0;
    ENTU_CopyLayerFonts(curve, made);
    *simple = made;
    return 1;
}
