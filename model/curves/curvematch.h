#pragma once
// Duplicate curves: whether two curves stand for the same curve, and which curve of a list
// stands for the same modeler edge as a given one.

#include "foundation/base/kvolist.h"
#include "model/curves/curve.h"

// 1 when b (not null and not a itself) is a curve of a's type and line style whose points at
// t = 0, 0.25, 0.5 and 0.75 lie within 1e-5 of a.
short CURVE_SameCurve(CurveClass* a, CurveClass* b);
// 1 when CURVE_SameCurve(entry, c) holds for any entry of the list.
short CURVE_SameSpaceCurve(kvoList* list, CurveClass* c);
// The curve of the list that replaces c after a regeneration, among those not yet matched
// (their highlighted-point index, the flag's link-count field, 0): without an edge id the first
// same curve without an edge id; then the first with c's edge id. Null when none.
CurveClass* CURVE_FindClosestCurve(CurveClass* c, kvoList* list);
