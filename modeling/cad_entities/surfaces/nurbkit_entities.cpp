// The NURBS kit's records to and from modeler-backed curves and surfaces.
#include "modeling/cad_entities/surfaces/nurbkit_entities.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_curve_util.h"
#include "modeling/acis/gei_edges_to_curves.h"
#include "modeling/acis/gei_nurbs_edges.h"
#include "modeling/acis/gei_nurbs_surfaces.h"
#include "modeling/acis/gei_surface_skins.h"
#include "modeling/base/kvolist.h"
#include "modeling/base/safemalloc.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/surfaces/ssurf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Room beyond the counts in marker and knot arrays filled from entities.
constexpr int kSpare = 10;

// Arrays taken here end up in the kit's records, so they are released through freeNURBCurve or
// freeNURBSurface.
template <class T> T* zalloc(long n) {
    return static_cast<T*>(nurbCalloc(n, sizeof(T)));
}

// A count of zero still asks for the size of one element, so the request is never for zero bytes.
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
    // The holder keeps its counts in 16 bits, so larger ones are refused before anything is
    // allocated: 40000 points would wrap to -25536.
    if (c.numPoints > 32767 || c.numKnots > 32767) return nullptr;
    nurb.m_numPoints = static_cast<int16_t>(c.numPoints);
    nurb.m_numKnots = static_cast<int16_t>(c.numKnots);
    nurb.m_points = block_of<Pt3D>(size_t(c.numPoints));
    nurb.m_weights = block_of<double>(size_t(c.numPoints));
    nurb.m_knots = block_of<double>(size_t(c.numKnots));
    if (!nurb.m_points || !nurb.m_weights || !nurb.m_knots) return nullptr;
    // A record that is not rational gets weights of 1.0, and its own weight array is not read.
    for (int i = 0; i < c.numPoints; ++i) {
        nurb.m_points[i] = Pt3D(c.points[i].x, c.points[i].y, c.points[i].z);
        nurb.m_weights[i] = c.rational ? c.weights[i] : 1.0;
    }
    std::memcpy(nurb.m_knots, c.knots, sizeof(double) * size_t(c.numKnots));
    // The curve runs over its whole knot span: knots 0, 0, 0, 1, 1, 1 give the range 0 to 1. This
    // needs at least one knot in the record.
    nurb.m_paramStart = c.knots[0];
    nurb.m_paramEnd = c.knots[c.numKnots - 1];
    auto* curve = new (std::nothrow) ACurveClass(&nurb);
    if (!curve) return nullptr;
    // The curve is handed out only once it has regenerated; after that it belongs to the caller.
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
    // Null entries and curves that do not convert are passed over, so the family can come out
    // smaller than the list. The caller therefore checks the number of records, not the list's
    // count.
    for (long i = 0; i < list->Qty(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!e) continue;
        // One surface or solid refuses the whole family. Records already added stay in the output,
        // and the caller has to free them.
        if (e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_SOLID) return false;
        // The limit counts converted records, not list entries. Once 100 are held, the walk ends
        // and later entries are not looked at.
        if (long(out.size()) >= kNetFamilyLimit) break;
        NURBCurveData c;
        if (!CurveToNurb(e, &c)) continue;
        int converted = 0;
        // The count goes in by address because the normal form has two knots fewer than the full
        // one: a cubic with 4 points has 8 knots in full form and 6 in normal form.
        knotsIGES2Normal(c.degree, c.numPoints, &c.numKnots, c.knots, c.knotMult, &converted);
        // The copy in the vector takes over the array pointers, so the local record must not be
        // freed here.
        out.push_back(c);
    }
    return true;
}

// The modeler's nets of curve families try the kit's exact net first.
const bool kExactNetSet = (GEI_ExactNetSlot() = NURBKIT_NetSurface, true);

} // namespace

// Reads the curve through the modeler layer into a kit record. On success the caller owns the
// arrays and releases them with freeNURBCurve; on failure the output record is left as it was.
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
    // The spare entries let later knot conversions add end knots in place, without a new
    // allocation.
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
    // Multiplicities are derived from the copied knots within the kit's tolerance, so they must be
    // computed after the copy.
    getKnotMultip(c.numKnots, c.knots, kNurbDataKnotTol, c.knotMult);
    *out = c;
    return 1;
}

// Reads a surface's net and, when a curve record is passed, also the 2D curve of the given edge.
// The two output records are written only on success, but the closure and pole flags may already
// be zeroed when a later step fails.
int FillNurbData(EntData* surface, long edgeId, NURBSurfaceDataStruct* s, NURBCurveData* c,
                 int closure[2], int poles[2]) {
    if (!surface || !s) return 0;
    GEINurbsSurface holder;
    CurveClass* pcurve = nullptr;
    if (!GEI_Get3Dand2DCurves(surface, &holder, edgeId, c ? &pcurve : nullptr)) return 0;
    // The modeler layer keeps no closure forms or pole markers: open and without poles.
    if (closure) closure[0] = closure[1] = 0;
    if (poles) poles[0] = poles[1] = 0;
    NURBSurfaceDataStruct d;
    d.degreeU = holder.degreeU;
    d.degreeV = holder.degreeV;
    d.numPointsU = holder.countU;
    d.numPointsV = holder.countV;
    d.numKnotsU = static_cast<int>(holder.knotsU.size());
    d.numKnotsV = static_cast<int>(holder.knotsV.size());
    d.rational = holder.rational ? 1 : 0;
    d.knotsU = zalloc<double>(d.numKnotsU + kSpare);
    d.knotsV = zalloc<double>(d.numKnotsV + kSpare);
    d.knotMultU = zalloc<int>(d.numKnotsU + kSpare);
    d.knotMultV = zalloc<int>(d.numKnotsV + kSpare);
    // The net must hold exactly U times V points, because the loop below indexes it without
    // further checks. allocSurfPoints stands last in the test, so it runs only when the other
    // arrays exist; a nonzero answer from it means failure.
    const bool sized = holder.points.size() == size_t(d.numPointsU) * size_t(d.numPointsV);
    if (!sized || !d.knotsU || !d.knotsV || !d.knotMultU || !d.knotMultV || allocSurfPoints(&d)) {
        freeNURBSurface(&d);
        if (pcurve) GEI_DeleteCurveEntity(pcurve);
        return 0;
    }
    std::memcpy(d.knotsU, holder.knotsU.data(), sizeof(double) * size_t(d.numKnotsU));
    std::memcpy(d.knotsV, holder.knotsV.data(), sizeof(double) * size_t(d.numKnotsV));
    getKnotMultip(d.numKnotsU, d.knotsU, kNurbDataKnotTol, d.knotMultU);
    getKnotMultip(d.numKnotsV, d.knotsV, kNurbDataKnotTol, d.knotMultV);
    for (int i = 0; i < d.numPointsU; ++i) {
        for (int j = 0; j < d.numPointsV; ++j) {
            // The flat net runs through V first: with 3 points in V, i = 2 and j = 1 give index 2
            // * 3 + 1 = 7.
            const size_t at = size_t(i) * size_t(d.numPointsV) + size_t(j);
            const Pt3D& p = holder.points[at];
            d.points[i][j] = {p.x, p.y, p.z};
            d.weights[i][j] = at < holder.weights.size() ? holder.weights[at] : 1.0;
        }
    }
    // Without a 2D curve from the modeler the call still succeeds, and the curve record is left
    // untouched.
    if (c && pcurve) {
        const int ok = CurveToNurb(pcurve, c);
        // The temporary curve is deleted before the result is tested, so both outcomes release it.
        GEI_DeleteCurveEntity(pcurve);
        if (!ok) {
            freeNURBSurface(&d);
            return 0;
        }
    }
    *s = d;
    return 1;
}

// Builds a new modeler surface from the record, which is only read. The caller owns the surface on
// success; on failure a given output pointer is null.
int NurbToASurf(const NURBSurfaceDataStruct* s, const int closure[2], const int poles[2],
                ASurfClass** out) {
    (void)closure;
    (void)poles;
    if (out) *out = nullptr;
    if (!s || !out) return 0;
    GEINurbsSurface net;
    net.degreeU = s->degreeU;
    net.degreeV = s->degreeV;
    net.rational = s->rational != 0;
    net.countU = s->numPointsU;
    net.countV = s->numPointsV;
    net.knotsU.assign(s->knotsU, s->knotsU + s->numKnotsU);
    net.knotsV.assign(s->knotsV, s->knotsV + s->numKnotsV);
    // Points are appended with V running fastest, the order that FillNurbData reads back. Weights
    // are added only for a rational net and stay empty otherwise.
    for (int i = 0; i < s->numPointsU; ++i) {
        for (int j = 0; j < s->numPointsV; ++j) {
            net.points.emplace_back(s->points[i][j].x, s->points[i][j].y, s->points[i][j].z);
            if (net.rational) net.weights.push_back(s->weights[i][j]);
        }
    }
    auto* surface = new (std::nothrow) ASurfClass();
    if (!surface) return 0;
    if (!GEI_ControlPtsToSurf(net, surface)) {
        delete surface;
        return 0;
    }
    *out = surface;
    return 1;
}

// Brings the knots of both directions to the full form in place. A missing net or an empty knot
// vector is left alone and still answers 1.
short SURFU_IGESKnots(GEINurbsSurface* net) {
    if (!net) return 1;
    auto convert = [](int degree, int count, std::vector<double>& knots) {
        int K = static_cast<int>(knots.size());
        if (K < 1) return;
        // Two more knots come in: the vector grows first.
        knots.resize(size_t(K) + 2);
        std::vector<int> mult(size_t(K) + 2 + kSpare);
        getKnotMultip(K, knots.data(), kNurbDataKnotTol, mult.data());
        knotsNormal2IGES(degree, count, &K, knots.data(), mult.data(), 1);
        // The vector is cut to the count that the conversion reports: 6 knots of a cubic with 4
        // points grow to 8, while an unchanged count drops the two added entries again.
        knots.resize(size_t(K));
    };
    convert(net->degreeU, net->countU, net->knotsU);
    convert(net->degreeV, net->countV, net->knotsV);
    return 1;
}

// Answers 1 with a new curve that the caller owns, 0 on failure and -1 when the degree is too
// high. The source curve is not replaced.
short SURFU_ElevateCurve(EntData* curve, EntData** out) {
    if (out) *out = nullptr;
    if (!curve || !out) return 0;
    NURBCurveData c;
    if (!CurveToNurb(curve, &c)) return 0;
    // Degree 21 still passes and 22 is refused. The record already owns its arrays here, so it is
    // freed before leaving.
    if (c.degree > 21) {
        freeNURBCurve(&c);
        return -1;
    }
    // This flag carries the outcome of the first conversion to the reverse one after the
    // elevation.
    int converted = 0;
    knotsIGES2Normal(c.degree, c.numPoints, &c.numKnots, c.knots, c.knotMult, &converted);
    NURBCurveData up;
    const int failed = degElevCurve(&c, &up);
    freeNURBCurve(&c);
    if (failed) return 0;
    // degElevCurve leaves three spare entries: room for the two knots of the full form.
    knotsNormal2IGES(up.degree, up.numPoints, &up.numKnots, up.knots, up.knotMult, converted);
    EntData* made = curve_entity(up);
    // The new curve was built from copies of these arrays, so the record can go whether or not the
    // curve was made.
    freeNURBCurve(&up);
    if (!made) return 0;
    *out = made;
    return 1;
}

// Converts both families to records, lets the kit build one surface through them and gives its net
// to the modeler. The target surface is not touched before the last call, so each earlier return
// leaves it unchanged.
short NURBKIT_NetSurface(kvoList* first, kvoList* second, EntData* surface) {
    // Nothing here raises an alert: a refused net leaves the body as it was in every case.
    if (!first || !second || !surface || first->Qty() < 1 || second->Qty() < 1) return 0;
    // These vectors own the arrays of their records, including those of a family that was refused
    // halfway.
    std::vector<NURBCurveData> a, b;
    auto release = [&]() {
        for (NURBCurveData& c : a)
            freeNURBCurve(&c);
        for (NURBCurveData& c : b)
            freeNURBCurve(&c);
    };
    NURBSurfaceDataStruct s;
    // A refused first family stops the second from being converted. The sizes are tested
    // afterwards because skipped curves may leave fewer than two; gordonSurface answers 0 on
    // success.
    const bool curves = net_family(first, a) && net_family(second, b);
    const bool made =
        curves && a.size() >= 2 && b.size() >= 2 &&
        gordonSurface(int(a.size()), a.data(), int(b.size()), b.data(), kNetMeet, &s) == 0;
    release();
    if (!made) return 0;
    // The kit left room for the two end knots of the full form.
    knotsNormal2IGES(s.degreeU, s.numPointsU, &s.numKnotsU, s.knotsU, s.knotMultU, 1);
    knotsNormal2IGES(s.degreeV, s.numPointsV, &s.numKnotsV, s.knotsV, s.knotMultV, 1);
    GEINurbsSurface net;
    net.degreeU = s.degreeU;
    net.degreeV = s.degreeV;
    net.countU = s.numPointsU;
    net.countV = s.numPointsV;
    net.knotsU.assign(s.knotsU, s.knotsU + s.numKnotsU);
    net.knotsV.assign(s.knotsV, s.knotsV + s.numKnotsV);
    for (int i = 0; i < s.numPointsU; ++i)
        for (int j = 0; j < s.numPointsV; ++j)
            net.points.emplace_back(s.points[i][j].x, s.points[i][j].y, s.points[i][j].z);
    // The net holds its own copies by now, so the kit's surface can be freed before the modeler
    // call.
    freeNURBSurface(&s);
    return GEI_ControlPtsToSurf(net, surface) ? 1 : 0;
}
