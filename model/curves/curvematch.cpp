/*
 * Tells duplicate curves by cheap rejections first (type, line style, screen boxes) and then by
 * projecting sample points of one curve onto the other. The two list searches build on that pair
 * test.
 */
#include "model/curves/curvematch.h"

#include "foundation/base/kvolist.h"
#include "model/curves/curve.h"
#include "model/curves/curvevec.h"

short CURVE_SameCurve(CurveClass* a, CurveClass* b) {
    if (!a || !b || a == b || a->m_flags.type != b->m_flags.type) return 0;
    if (a->m_flags.pen.GetLineStyle() != b->m_flags.pen.GetLineStyle()) return 0;
    if (CRV_ScreenBoxesDisjoint(a, b)) return 0;
    // Points of b are projected onto a, never the reverse, so the argument order matters: a short
    // b lying along a longer a passes.
    for (double t : {0.0, 0.25, 0.5, 0.75}) {
        Pt3D p, foot;
        double u = 0.0;
        if (!b->CalcOnePoint(1, t, &p, nullptr)) return 0;
        a->ProjectPoint(0, p, &foot, nullptr, &u);
        if ((p - foot).length() > 1e-5) return 0;
    }
    return 1;
}

short CURVE_SameSpaceCurve(kvoList* list, CurveClass* c) {
    if (!list) return 0;
    for (long i = 0; i < list->Qty(); ++i)
        if (CurveClass* e = CRV_AsCurve(list->Data(i)); e && CURVE_SameCurve(e, c)) return 1;
    return 0;
}

CurveClass* CURVE_FindClosestCurve(CurveClass* c, kvoList* list) {
    if (!c || !list) return nullptr;
    auto candidate = [&](long i) -> CurveClass* {
        CurveClass* e = CRV_AsCurve(list->Data(i));
        return e && e->m_flags.linkCount == 0 ? e : nullptr;
    };
    if (c->EdgeId() == 0)
        for (long i = 0; i < list->Qty(); ++i)
            if (CurveClass* e = candidate(i); e && e->EdgeId() == 0 && CURVE_SameCurve(e, c))
                return e;
    // A curve without an edge id also gets here when no same curve was found, and then takes the
    // first unmatched entry whose id is 0 too.
    for (long i = 0; i < list->Qty(); ++i)
        if (CurveClass* e = candidate(i); e && e->EdgeId() == c->EdgeId()) return e;
    return nullptr;
}
