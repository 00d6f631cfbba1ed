// The NURBS kit's records to and from modeler-backed curves and surfaces.
#include "model/surfaces/nurbkit_entities.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "model/curves/acurve.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Room beyond the counts in marker and knot arrays filled from entities.
constexpr int kSpare = 10;

// Arrays of kit records come from nurbCalloc because freeNURBCurve and freeNURBSurface release
// them later; block_of serves the modeler-side NURBCurveClass instead.
template <class T> T* zalloc(long n) {
    return static_cast<T*>(nurbCalloc(n, sizeof(T)));
}

// Asks for at least one element, so a count of zero still requests a real block and a null result
// can be read as failure.
template <class T> T* block_of(size_t n) {
    return reinterpret_cast<T*>(SafeMalloc(static_cast<long>((n ? n : 1) * sizeof(T)), 0));
}

// A curve record into a new modeler curve.
EntData* curve_entity(const NURBCurveData& c) {
    NURBCurveClass nurb;
    nurb.m_lead1 = static_cast<int16_t>(c.spare1);
    nurb.m_lead2 = static_cast<int16_t>(c.spare2);
    nurb.m_degree = static_cast<int16_t>(c.degree);
    nurb.m_rational = static_cast<int16_t>(c.rational);
    // The class keeps its counts in 16 bits: 40000 points would turn into a negative count in the
    // casts below. The test therefore comes before the counts are stored and any array is
    // allocated.
    if (c.numPoints > 32767 || c.numKnots > 32767) return nullptr;
    nurb.m_numPoints = static_cast<int16_t>(c.numPoints);
    nurb.m_numKnots = static_cast<int16_t>(c.numKnots);
    nurb.m_points = block_of<Pt3D>(size_t(c.numPoints));
    nurb.m_weights = block_of<double>(size_t(c.numPoints));
    nurb.m_knots = block_of<double>(size_t(c.numKnots));
    if (!nurb.m_points || !nurb.m_weights || !nurb.m_knots) return nullptr;
    for (int i = 0; i < c.numPoints; ++i) {
        nurb.m_points[i] = Pt3D(c.points[i].x, c.points[i].y, c.points[i].z);
        nurb.m_weights[i] = c.rational ? c.weights[i] : 1.0;
    }
    std::memcpy(nurb.m_knots, c.knots, sizeof(double) * size_t(c.numKnots));
    nurb.m_paramStart = c.knots[0];
    nurb.m_paramEnd = c.knots[c.numKnots - 1];
    auto* curve = new (std::nothrow) ACurveClass(&nurb);
    if (!curve) return nullptr;
    // The entity is handed out only once it has regenerated; otherwise it is deleted here and the
    // caller sees null.
    if (!curve->Regen()) {
        GEI_DeleteCurveEntity(curve);
        return nullptr;
    }
    return curve;
}

// Crossings of net curves closer than this count as meeting.
constexpr double kNetMeet = 0.001;
// Curves taken from each family at most.
constexpr long kNetFamilyLimit = 100;

// The family's curves as normal-form records; false when it holds a surface or a solid.
bool net_family(kvoList* list, std::vector<NURBCurveData>& out) {
    for (long i = 0; i < list->Qty(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!e) continue;
        // Records already gathered stay in out when this refuses the family; NURBKIT_NetSurface
        // frees them through its release step in either case.
        if (e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_SOLID) return false;
        if (long(out.size()) >= kNetFamilyLimit) break;
        NURBCurveData c;
        // Null entries and curves that do not convert are skipped, not treated as errors, so out
        // can end up shorter than the list. The caller must check the size of out, not the list's.
        if (!CurveToNurb(e, &c)) continue;
        int converted = 0;
        // Drops the first and last knot of the modeler's full form, since gordonSurface is given
        // its curves in the short form.
        knotsIGES2Normal(c.degree, c.numPoints, &c.numKnots, c.knots, c.knotMult, &converted);
        out.push_back(c);
    }
    return true;
}

// The modeler's nets of curve families try the kit's exact net first.
const bool kExactNetSet = (GEI_ExactNetSlot() = NURBKIT_NetSurface, true);
// A kit record (knots in full form) through the NURBS exchange into the surface's body.
short KitToSurface(const NURBSurfaceDataStruct& s, ASurfClass* surface) {
    if (!surface || s.numPointsU < 1 || s.numPointsV < 1) return 0;
    NurbSurfClass net;
    if (!net.Allocate(s.numPointsU, s.numPointsV, s.numKnotsU, s.numKnotsV)) return 0;
    net.dimension = 3;
    net.degreeU = int16_t(s.degreeU);
    net.degreeV = int16_t(s.degreeV);
    // The kit has one rational flag for the whole surface, so both directions receive it;
    // FillNurbData merges the two flags the other way with an or.
    net.rationalU = net.rationalV = s.rational ? 1 : 0;
    std::copy(s.knotsU, s.knotsU + s.numKnotsU, net.knotsU);
    std::copy(s.knotsV, s.knotsV + s.numKnotsV, net.knotsV);
    for (int i = 0; i < s.numPointsU; ++i)
        for (int j = 0; j < s.numPointsV; ++j) {
            // The exchange class stores the net as one flat array with V running fastest: with 4
            // points in V, the point [2][1] lands at 2 * 4 + 1 = 9. FillNurbData reads with the
            // same formula, so the two must change together.
            const size_t at = size_t(i) * size_t(s.numPointsV) + size_t(j);
            net.points[at] = Pt3D(s.points[i][j].x, s.points[i][j].y, s.points[i][j].z);
            net.weights[at] = s.rational ? s.weights[i][j] : 1.0;
        }
    return GEI_ControlPtsToSurf(&net, surface);
}

} // namespace

// Builds the record in a local and copies it to out as the last step, so a failure leaves out
// untouched. An existing record in out is overwritten without being freed, which is why it must
// come in empty. On success the caller owns the arrays and releases them with freeNURBCurve.
int CurveToNurb(EntData* curve, NURBCurveData* out) {
    if (!curve || !out) return 0;
    NURBCurveClass holder;
    if (!GEI_GetBSplineInfo(curve, &holder, 1)) return 0;
    NURBCurveData c;
    c.spare1 = holder.m_lead1;
    c.spare2 = holder.m_lead2;
    c.degree = holder.m_degree;
    c.rational = holder.m_rational;
    c.numPoints = holder.m_numPoints;
    c.numKnots = holder.m_numKnots;
    c.points = zalloc<PT3D>(c.numPoints);
    c.weights = zalloc<double>(c.numPoints);
    c.knots = zalloc<double>(c.numKnots + kSpare);
    c.knotMult = zalloc<int>(c.numKnots + kSpare);
    if (!c.points || !c.weights || !c.knots || !c.knotMult) {
        freeNURBCurve(&c);
        return 0;
    }
    for (int i = 0; i < c.numPoints; ++i) {
        c.points[i] = {holder.m_points[i].x, holder.m_points[i].y, holder.m_points[i].z};
        c.weights[i] = holder.m_weights ? holder.m_weights[i] : 1.0;
    }
    std::memcpy(c.knots, holder.m_knots, sizeof(double) * size_t(c.numKnots));
    getKnotMultip(c.numKnots, c.knots, kNurbDataKnotTol, c.knotMult);
    *out = c;
    return 1;
}

int FillNurbData(EntData* surface, long edgeId, NURBSurfaceDataStruct* s, NURBCurveData* c,
                 int closure[2], int poles[2]) {
    if (!surface || !s) return 0;
    NurbSurfClass holder;
    CurveClass* pcurve = nullptr;
    // The parameter curve is asked for only when the caller gave a curve record; once received it
    // belongs to this function and is deleted on each path below.
    if (!GEI_Get3Dand2DCurves(surface, &holder, edgeId, c ? &pcurve : nullptr)) return 0;
    // The modeler layer keeps no closure forms or pole markers: open and without poles.
    if (closure) closure[0] = closure[1] = 0;
    if (poles) poles[0] = poles[1] = 0;
    NURBSurfaceDataStruct d;
    d.degreeU = holder.degreeU;
    d.degreeV = holder.degreeV;
    d.numPointsU = holder.nU;
    d.numPointsV = holder.nV;
    d.numKnotsU = holder.knotCountU;
    d.numKnotsV = holder.knotCountV;
    d.rational = holder.rationalU || holder.rationalV ? 1 : 0;
    d.knotsU = zalloc<double>(d.numKnotsU + kSpare);
    d.knotsV = zalloc<double>(d.numKnotsV + kSpare);
    d.knotMultU = zalloc<int>(d.numKnotsU + kSpare);
    d.knotMultV = zalloc<int>(d.numKnotsV + kSpare);
    const bool sized = holder.points && holder.knotsU && holder.knotsV;
    // allocSurfPoints answers nonzero on failure and works from the counts set above. It stands
    // last in the chain, so it runs only when the knot and marker arrays exist; whatever was
    // allocated before a failure goes with freeNURBSurface.
    if (!sized || !d.knotsU || !d.knotsV || !d.knotMultU || !d.knotMultV || allocSurfPoints(&d)) {
        freeNURBSurface(&d);
        if (pcurve) GEI_DeleteCurveEntity(pcurve);
        return 0;
    }
    std::memcpy(d.knotsU, holder.knotsU, sizeof(double) * size_t(d.numKnotsU));
    std::memcpy(d.knotsV, holder.knotsV, sizeof(double) * size_t(d.numKnotsV));
    getKnotMultip(d.numKnotsU, d.knotsU, kNurbDataKnotTol, d.knotMultU);
    getKnotMultip(d.numKnotsV, d.knotsV, kNurbDataKnotTol, d.knotMultV);
    for (int i = 0; i < d.numPointsU; ++i) {
        for (int j = 0; j < d.numPointsV; ++j) {
            const size_t at = size_t(i) * size_t(d.numPointsV) + size_t(j);
            const Pt3D& p = holder.points[at];
            d.points[i][j] = {p.x, p.y, p.z};
            d.weights[i][j] = holder.weights[at];
        }
    }
    // With no parameter curve received, c stays as it was and the call still succeeds, so a caller
    // cannot take a result of 1 as proof that c was filled.
    if (c && pcurve) {
        const int ok = CurveToNurb(pcurve, c);
        GEI_DeleteCurveEntity(pcurve);
        if (!ok) {
            freeNURBSurface(&d);
            return 0;
        }
    }
    *s = d;
    return 1;
}

// Clears out before anything else, so each failure with a valid out leaves null there. The closure
// forms and pole markers are accepted but have no effect on the surface.
int NurbToASurf(const NURBSurfaceDataStruct* s, const int closure[2], const int poles[2],
                ASurfClass** out) {
    (void)closure;
    (void)poles;
    if (out) *out = nullptr;
    if (!s || !out) return 0;
    auto* surface = new (std::nothrow) ASurfClass();
    if (!surface) return 0;
    if (!KitToSurface(*s, surface)) {
        delete surface;
        return 0;
    }
    *out = surface;
    return 1;
}

short SURFU_IGESKnots(NurbSurfClass* net) {
    if (!net) return 1;
    // Adds an end knot at both ends. A cubic with 4 points arrives with the 6 knots 0 0 0 1 1 1
    // and leaves with the 8 knots 0 0 0 0 1 1 1 1. A direction without knots is skipped.
    auto convert = [](int degree, int count, int32_t& K, double*& knots) {
        if (K < 1 || !knots) return;
        // Two more knots come in: the vector grows first.
        std::vector<double> v(knots, knots + K);
        v.resize(size_t(K) + 2);
        std::vector<int> mult(size_t(K) + 2 + kSpare);
        int k = K;
        getKnotMultip(k, v.data(), kNurbDataKnotTol, mult.data());
        knotsNormal2IGES(degree, count, &k, v.data(), mult.data(), 1);
        // The old array is released with std::free, so its replacement has to come from malloc. If
        // that fails, the knots and their count both stay in the short form.
        auto* grown = static_cast<double*>(std::malloc(sizeof(double) * (size_t(k) + 1)));
        if (!grown) return;
        std::copy(v.begin(), v.begin() + k, grown);
        std::free(knots);
        knots = grown;
        K = k;
    };
    convert(net->degreeU, net->nU, net->knotCountU, net->knotsU);
    convert(net->degreeV, net->nV, net->knotCountV, net->knotsV);
    return 1;
}

short SURFU_ElevateCurve(EntData* curve, EntData** out) {
    if (out) *out = nullptr;
    if (!curve || !out) return 0;
    NURBCurveData c;
    if (!CurveToNurb(curve, &c)) return 0;
    // The limit is checked before the knots are converted, and its own answer of -1 lets a caller
    // tell a degree that is too high from a failed conversion.
    if (c.degree > 21) {
        freeNURBCurve(&c);
        return -1;
    }
    // Remembers what the conversion to the short form did and is passed to knotsNormal2IGES after
    // the raise, so the way back matches the way in.
    int converted = 0;
    knotsIGES2Normal(c.degree, c.numPoints, &c.numKnots, c.knots, c.knotMult, &converted);
    NURBCurveData up;
    const int failed = degElevCurve(&c, &up);
    freeNURBCurve(&c);
    if (failed) return 0;
    // degElevCurve leaves three spare entries: room for the two knots of the full form.
    knotsNormal2IGES(up.degree, up.numPoints, &up.numKnots, up.knots, up.knotMult, converted);
    // curve_entity copies points, weights and knots into arrays of its own, so the raised record
    // is freed right after, whether or not an entity came back.
    EntData* made = curve_entity(up);
    freeNURBCurve(&up);
    if (!made) return 0;
    *out = made;
    return 1;
}

short NURBKIT_NetSurface(kvoList* first, kvoList* second, EntData* surface) {
    // Nothing here raises an alert: a refused net leaves the body as it was in every case.
    if (!first || !second || !surface || first->Qty() < 1 || second->Qty() < 1) return 0;
    std::vector<NURBCurveData> a, b;
    auto release = [&]() {
        for (NURBCurveData& c : a)
            freeNURBCurve(&c);
        for (NURBCurveData& c : b)
            freeNURBCurve(&c);
    };
    NURBSurfaceDataStruct s;
    const bool curves = net_family(first, a) && net_family(second, b);
    // The size tests come before gordonSurface because skipped curves may have left fewer than two
    // in a family. The kit answers 0 for success, hence the comparison.
    const bool made =
        curves && a.size() >= 2 && b.size() >= 2 &&
        gordonSurface(int(a.size()), a.data(), int(b.size()), b.data(), kNetMeet, &s) == 0;
    release();
    if (!made) return 0;
    // The kit left room for the two end knots of the full form.
    knotsNormal2IGES(s.degreeU, s.numPointsU, &s.numKnotsU, s.knotsU, s.knotMultU, 1);
    knotsNormal2IGES(s.degreeV, s.numPointsV, &s.numKnotsV, s.knotsV, s.knotMultV, 1);
    // A surface entity of another class becomes null in the cast, and KitToSurface then answers 0.
    // The record is freed whatever the answer, since the points and knots were copied into the
    // exchange net.
    const short bound = KitToSurface(s, dynamic_cast<ASurfClass*>(surface));
    freeNURBSurface(&s);
    return bound;
}
