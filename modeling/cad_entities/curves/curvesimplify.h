#pragma once
// LEAST FORM of the curve simplifier, until the curve utilities are built: the simpler curve is
// made by a responder (a test's script); without one no curve is simplified.

#include "modeling/cad_entities/curves/curve.h"

#include <functional>

// Makes a new, simpler curve within tolerance of curve into *result (the given curve is not
// changed); 0 when it makes none.
using CURVE_SimplifyResponder =
    std::function<short(CurveClass* curve, CurveClass** result, double tolerance)>;
inline CURVE_SimplifyResponder& CURVE_SimplifyResponderSlot() {
    static CURVE_SimplifyResponder responder;
    return responder;
}
inline short CURVE_SimplifyCurve(CurveClass* curve, CurveClass** result, double tolerance) {
    if (!result) return 0;
    *result = nullptr;
    auto& responder = CURVE_SimplifyResponderSlot();
    if (!responder || !curve || !responder(curve, result, tolerance)) {
        *result = nullptr;
        return 0;
    }
    return *result != nullptr;
}
