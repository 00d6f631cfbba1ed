#pragma once
// LEAST FORM of the curve comparisons that the link code uses when generated curves are computed
// anew, until the curve utilities are built: two curves are the same when they are of one type
// and their points at a quarter of the parameter range apart coincide.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/curves/curve.h"

#include <cmath>

// 1 when b stands for the same curve as a (b not null and not a itself).
inline short CURVE_SameCurve(CurveClass* a, CurveClass* b) {
    if (!a || !b || a == b || a->m_flags.type != b->m_flags.type) return 0;
    for (double t : {0.0, 0.25, 0.5, 0.75}) {
        const Pt3D p = a->CalcOnePoint(t), q = b->CalcOnePoint(t);
        if (std::fabs(p.x - q.x) > 1e-5 || std::fabs(p.y - q.y) > 1e-5 ||
            std::fabs(p.z - q.z) > 1e-5)
            return 0;
    }
    return 1;
}

// The curve of the list that replaces curve after a regeneration, among the curves not yet
// matched (link count field 0): without an edge id the first geometrically same one without an
// edge id; then the first with curve's edge id. Null when none.
inline CurveClass* CURVE_FindClosestCurve(CurveClass* curve, kvoList* curves) {
    if (!curve || !curves) return nullptr;
    auto candidate = [&](long i) -> CurveClass* {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(i)));
        return c && c->m_flags.linkCount == 0 ? c : nullptr;
    };
    if (curve->EdgeId() == 0)
        for (long i = 0; i < curves->Qty(); ++i)
            if (CurveClass* c = candidate(i); c && c->EdgeId() == 0 && CURVE_SameCurve(c, curve))
                return c;
    for (long i = 0; i < curves->Qty(); ++i)
        if (CurveClass* c = candidate(i); c && c->EdgeId() == curve->EdgeId()) return c;
    return nullptr;
}
