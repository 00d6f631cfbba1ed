// The fits that the curve classes and the modeler interface reach through crvfit.h: the
// projection of a curve onto a plane, a rule given by the caller (a modeler edge), and the image
// of a parameter-space curve on a surface.

#include <vector>

#include "foundation/base/safemalloc.h"
#include "foundation/geometry/v3.h"
#include "model/curves/crvfit.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/modeler/geifacets.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr long kWorkTag = 54321;
constexpr int kCapacity = 250;

// The work arrays belong to this call and are freed on both outcomes. A fit counts as made only
// when CrvFit succeeds and has also left a curve, which then passes to the caller. On failure a
// leftover curve is deleted and *out stays as it was, so a caller that needs null there must set
// it beforehand.
short Fit(CrvRules& rules, CrvEvaluator evaluator, CurveClass** out) {
    CrvStruct s;
    s.capacity = kCapacity;
    s.rules = &rules;
    s.params = reinterpret_cast<double*>(SafeMalloc(sizeof(double) * kCapacity, kWorkTag));
    s.points = reinterpret_cast<Pt3D*>(SafeMalloc(sizeof(Pt3D) * (kCapacity + 2), kWorkTag));
    s.tangents = reinterpret_cast<Pt3D*>(SafeMalloc(sizeof(Pt3D) * kCapacity, kWorkTag));
    short made = 0;
    if (s.params && s.points && s.tangents) {
        made = CrvFit(&s, evaluator) && s.curve ? 1 : 0;
        if (made)
            *out = s.curve;
        else
            delete s.curve;
    }
    SafeFree(reinterpret_cast<long*>(s.params));
    SafeFree(reinterpret_cast<long*>(s.points));
    SafeFree(reinterpret_cast<long*>(s.tangents));
    return made;
}

} // namespace

short CRVFit_ProjectCurve(CurveClass* curve, Pt3D const& planePoint, Pt3D const& planeNormal,
                          CurveClass** out) {
    if (!curve || !out) return 0;
    // A curve that projects to (nearly) a point makes no curve.
    bool spread = false;
    Pt3D previous;
    // Twenty samples run from t = 0 to 1 in steps of 1/19, and each projection is compared with
    // the one before it, not with the start. A straight, evenly parametrized curve whose
    // projection is 0.015 long moves about 0.0008 per step, so it makes no curve.
    for (int i = 0; i <= 19 && !spread; ++i) {
        Pt3D p;
        curve->CalcOnePoint(1, i / 19.0, &p, nullptr);
        const Pt3D q = V3ProjPtPlane(p, planeNormal, planePoint);
        spread = i > 0 && (q - previous).length() > 0.001;
        previous = q;
    }
    if (!spread) {
        *out = nullptr;
        return 0;
    }
    CrvRules rules;
    rules.ent0 = curve;
    rules.vec0 = planePoint;
    rules.vec1 = planeNormal;
    rules.tolerance = 0.005;
    rules.useEndSlopes = 1;
    return Fit(rules, GetProjectPt, out);
}

// The rules arrive as a copy, so the caller's own tolerance and slope flag are not changed.
// Whatever they held is replaced here, whereas a direct call of CRVFit_FitRule uses them as given.
short CRVFit_ConvertACIS(CrvRules rules, CrvEvaluator evaluator, CurveClass** out) {
    rules.tolerance = 0.001;
    rules.useEndSlopes = 1;
    return CRVFit_FitRule(rules, evaluator, out);
}

short CRVFit_FitRule(CrvRules rules, CrvEvaluator evaluator, CurveClass** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!evaluator) return 0;
    return Fit(rules, evaluator, out);
}

// The x and y of the uv curve's point serve as the surface parameters, and its z is ignored. The
// tangent output receives the surface normal, not a direction along the curve, so a fit with this
// evaluator has to leave useEndSlopes at 0.
short Get3DFromUV(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    auto* surface = rules ? static_cast<EntData*>(rules->ent0) : nullptr;
    auto* uv = rules ? static_cast<CurveClass*>(rules->ent1) : nullptr;
    if (!surface || !uv) return 0;
    Pt3D q;
    if (!uv->CalcOnePoint(1, t, &q, nullptr)) return 0;
    Pt3D p, n;
    if (!GEI_SurfaceEvalPtNormal(surface, q.x, q.y, &p, &n, 0)) return 0;
    if (point) *point = p;
    if (tangent) *tangent = n;
    return 1;
}

short CRVFit_3DCurveFromParameterCurve(ASurfClass* surface, CurveClass* uv, short straight,
                                       CurveClass** out) {
    if (!surface || !uv || !out) return 0;
    CrvRules rules;
    // A void pointer must be read back as the type it was stored from. Get3DFromUV reads ent0 as
    // EntData*, hence the cast before storing.
    rules.ent0 = static_cast<EntData*>(surface);
    rules.ent1 = uv;
    if (straight) {
        Pt3D a, b;
        if (!Get3DFromUV(0.0, &rules, &a, nullptr) || !Get3DFromUV(1.0, &rules, &b, nullptr))
            return 0;
        *out = new LineClass(a, b);
        return 1;
    }
    rules.tolerance = 0.0025;
    rules.useEndSlopes = 0;
    return Fit(rules, Get3DFromUV, out);
}
