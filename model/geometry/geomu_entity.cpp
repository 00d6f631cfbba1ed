/*
 * Derives centres, normals and tangent circles from drawing entities. The functions return 0 for
 * null arguments and do not write their results then. GEOMU_NormFromEntity picks the source of the
 * normal by entity type and hands a group's curves to GEOMU_NormFromList, which measures sampled
 * points. GEOMU_FindTangentCircle stands apart and works by repeated projection onto the three
 * entities.
 */
#include "model/geometry/geomu_entity.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/entities/entdata.h"
#include "model/geometry/polygon.h"
#include "model/modeler/geifacets.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"

#include <cmath>
#include <vector>

namespace {

constexpr unsigned char kSketchSubtype = 237;

// Compares axis by axis, not by distance: points 9e-7 apart on all three axes still coincide,
// although they lie about 1.6e-6 apart.
bool Coincide(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// The point of the entity nearest to p; for a full circle the opposite point when that is
// strictly nearer to the point found before (the centre of a tangent circle projects onto a
// circle either way).
void NearestOnEntity(EntData* e, Pt3D const& p, Pt3D* pt) {
    CurveClass* curve = AsCurve(e);
    // An entity that is not a curve leaves *pt as it was, so in the tangent search it acts as a
    // fixed point.
    if (!curve) return;
    Pt3D foot, tangent;
    double t = 0.0;
    curve->ProjectPoint(0, p, &foot, &tangent, &t);
    if (auto* circle = dynamic_cast<CircleClass*>(e); circle && circle->Angle() > 359.0) {
        Pt3D c = circle->Center();
        // Mirrors the foot through the centre: centre (0, 0) and foot (5, 0) give (-5, 0). *pt
        // still holds the earlier touch point here, which keeps the search on the side where it
        // began.
        Pt3D opposite = c + (c - foot);
        if (V3Dist2Pts(opposite, *pt) < V3Dist2Pts(foot, *pt)) foot = opposite;
    }
    *pt = foot;
}

} // namespace

short GEOMU_CalcCenter(EntData* ent, Pt3D* c) {
    // Uses the stored extents as they stand and computes none, so an entity without them gives 0.
    // Corners (0, 2, 4) and (10, 4, 4) give (5, 3, 4).
    if (!ent || !c || !ent->m_extents) return 0;
    Pt3D const& lo = ent->m_extents->modelMin;
    Pt3D const& hi = ent->m_extents->modelMax;
    *c = Pt3D((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0);
    return 1;
}

// Writes five points, the last repeating the first to close the outline, so out needs room for
// five. With a current view they are in view coordinates, otherwise in those passed in. Without a
// view, (0, 0, 1) and (4, 3, 2) give (0, 0, 1), (4, 0, 2), (4, 3, 2), (0, 3, 2) and (0, 0, 1).
short GEOMU_CalcCorners(Pt3D const& p1, Pt3D const& p2, Pt3D* out) {
    Pt3D a = p1, b = p2;
    if (curview) {
        curview->ModToView(1, &a, 0);
        curview->ModToView(1, &b, 0);
    }
    out[0] = a;
    out[1] = Pt3D(b.x, a.y, b.z);
    out[2] = b;
    out[3] = Pt3D(a.x, b.y, b.z);
    out[4] = a;
    return 1;
}

short GEOMU_NormFromList(kvoList* ents, Pt3D* normal) {
    if (!ents || !normal) return 0;
    const long n = ents->Qty();
    // The first polygon or text in the list decides at once, even when curves stand before it.
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(ents->Data(i));
        if (!e) continue;
        if (auto* poly = dynamic_cast<PolyClass*>(e); poly && e->ClassType() == ENT_POLY) {
            *normal = poly->Normal().normal();
            return 1;
        }
        if (auto* text = dynamic_cast<TextClass*>(e); text && e->ClassType() == ENT_TEXT) {
            *normal = text->m_normal.normal();
            return 1;
        }
    }

    // The samples grow as needed: a long chain of curves is measured whole.
    std::vector<Pt3D> samples;
    for (long i = 0; i < n; ++i) {
        CurveClass* curve = AsCurve(static_cast<EntData*>(ents->Data(i)));
        if (!curve) continue;
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p = curve->CalcOnePoint(t);
            // Joined curves share an end point, which is kept once: two joined lines give 9
            // samples, not 10. The comparison is with the last sample alone, so the closing point
            // of a loop stays.
            if (!samples.empty() && Coincide(p, samples.back())) continue;
            samples.push_back(p);
        }
    }
    Pt3D nrm;
    if (!GEOMU_NormFromPts(samples.data(), long(samples.size()), &nrm)) return 0;
    Pt3D cg;
    double area = GEOMU_CalcAreaCG(samples.data(), &nrm, long(samples.size()), &cg);
    // For a plane square to Z the sign comes from the area, not from the fitted normal: a negative
    // area gives 1, a positive one -1. A zero area leaves the normal as fitted.
    if (area != 0.0 && std::fabs(nrm.z) > 0.999999) nrm.z = area < 0.0 ? 1.0 : -1.0;
    *normal = nrm;
    return 1;
}

short GEOMU_NormFromEntity(EntData* ent, Pt3D* normal) {
    if (!ent || !normal) return 0;
    // Types without a case below keep this Z axis and still return 1.
    Pt3D n(0, 0, 1);
    short result = 1;
    if (CurveClass* curve = AsCurve(ent)) {
        // The normal is written even when this result is 0, so callers must look at the return
        // value.
        result = CURVE_GetPlane(curve, &n, nullptr);
    } else {
        switch (ent->m_flags.type) {
        case ENT_POLY:
            if (auto* poly = dynamic_cast<PolyClass*>(ent)) n = poly->Normal();
            break;
        case ENT_ASURF:
            if (auto* surf = ASURF_Cast(ent)) {
                Pt3D p;
                // Takes the normal at the middle of the parameter range, and the stored one when
                // the evaluation fails.
                if (!GEI_SurfaceEvalPtNormal(ent, 0.5, 0.5, &p, &n, 1)) n = surf->m_normal;
            }
            break;
        case ENT_SOLID:
            if (auto* solid = dynamic_cast<SolidClass*>(ent);
                solid && ent->m_flags.subtype == kSketchSubtype)
                n = solid->ZAxis(); // a sketch's direction: its unit X x Y
            break;
        case ENT_GROUP:
            if (auto* group = dynamic_cast<GroupClass*>(ent)) {
                kvoList curves;
                group->GetCurves(&curves);
                if (!GEOMU_NormFromList(&curves, &n)) n = Pt3D(0, 0, 1);
            }
            break;
        case ENT_TEXT:
            if (auto* text = dynamic_cast<TextClass*>(ent)) n = text->m_normal;
            break;
        default:
            break;
        }
    }
    n.normalize();
    *normal = n;
    return result;
}

// ents and pts hold three entries each, and pts gives the starting guesses. The circle through
// them is the first estimate; its centre is projected onto each entity in turn, and the circle is
// recomputed after every single projection. pts is overwritten on the way.
short GEOMU_FindTangentCircle(EntData** ents, Pt3D* pts, Pt3D* centre, Pt3D* touch) {
    if (!ents || !pts || !centre || !touch) return 0;
    bool allLines = true;
    for (int k = 0; k < 3; ++k) {
        if (!ents[k]) return 0;
        allLines = allLines && ents[k]->m_flags.type == ENT_LINE;
    }
    const double tol = allLines ? 1e-7 : 1e-6;

    Pt3D n = (pts[0] - pts[1]) ^ (pts[2] - pts[1]);
    // Points on one line, such as (0, 0), (1, 0) and (2, 0), or two equal points span no plane.
    // The normal found here stays fixed for the whole search.
    if (n.length() <= 1e-7) return 0;
    n.normalize();
    Pt3D c;
    double r;
    if (!CIRCLE_Calc3PtRadius(n, pts[0], pts[1], pts[2], &c, &r)) return 0;

    double best = 10000.0;
    for (int iteration = 0; iteration < 50; ++iteration) {
        const Pt3D previous = c;
        for (int k = 0; k < 3; ++k) {
            NearestOnEntity(ents[k], c, &pts[k]);
            Pt3D next;
            if (CIRCLE_Calc3PtRadius(n, pts[0], pts[1], pts[2], &next, &r)) c = next;
        }
        double d = V3Dist2Pts(c, previous);
        // A pass is stored when the centre moved less than in any pass before, so centre and touch
        // belong to the steadiest pass, not simply the last.
        if (d < best) {
            best = d;
            *centre = c;
            for (int k = 0; k < 3; ++k)
                touch[k] = pts[k];
            if (d < tol) return 1;
        }
    }
    // After 50 passes a looser limit applies: a smallest move of 4e-6 is accepted, one of 3e-4
    // returns 0. In that case centre and touch may already have been written.
    return best < 1e-5 ? 1 : 0;
}
