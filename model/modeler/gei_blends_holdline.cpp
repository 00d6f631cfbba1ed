// Hold-line fillets: sampled radii fitted by rolling-ball tests, then one radius law.

#include "model/modeler/gei_blends_holdline.h"

#include <cmath>

#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/gei_shadow_edges.h"

namespace {

// Fits one radius per sample along the first recorded edge, then blends the recorded edges with a
// single law through those radii. GEI_HoldLineBlend gets the positions and radii from
// HoldLineSamples, which calls CalcRadiusPos for each t; that takes a first guess from the hold
// line, measures it with TestRadius and refines it with FindBestRadius. The interrupt mark in the
// globals is shared by them all, and it has to be tested again after a call, because a stopped
// step can return an ordinary-looking value.
constexpr int kSteps = 20; // samples at t = i / 20
// The search is satisfied at kFits, but a sample still counts up to kAccepted: a search that ends
// with a miss of 0.008 gives a usable radius, one of 0.02 drops the sample.
constexpr double kFits = 0.005;
constexpr double kAccepted = 0.01;

bool stopped() {
    return globals && globals->m_modelerInterrupt == 333;
}

double dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D along(Pt3D const& p, Pt3D const& unit, double s) {
    return Pt3D(p.x + unit.x * s, p.y + unit.y * s, p.z + unit.z * s);
}

} // namespace

double TestRadius(EntData* parent, Pt3D const& base, Pt3D& tangent, Pt3D const& normal, long& face,
                  double r) {
    // Across the edge direction, on the normal's side.
    Pt3D v = (tangent ^ normal) ^ tangent;
    // This is the normal without its part along the tangent. Tangent (1,0,0) and normal
    // (0.6,0,0.8) give (0,0,0.8), so unit (0,0,1); without unit length the centre would not lie r
    // from base.
    v.normalize();
    if (dot(v, normal) < 0) v.negate();
    const Pt3D centre = along(base, v, r);
    Pt3D q;
    double u = 0, w = 0;
    // Starts above kAccepted, so a failed closest-point query also goes on to the projection
    // below.
    double h = 1000.0;
    if (GEI_FindClosestPoint(parent, centre, &q, &u, &w, &face))
        h = std::fabs(V3DistPtPlaneNormal(q, tangent, base));
    // Zero reads as a perfect fit, so a caller must check stopped() before it trusts the answer;
    // CalcRadiusPos does so on its last line.
    if (stopped()) return 0.0;
    if (h > kAccepted) {
        // The closest point left the section plane: take the face met across the section.
        Pt3D side = tangent ^ normal, hit[2], n;
        long id = 0;
        if (GEI_ProjectPt(parent, 1, side, centre, kAccepted, hit, &n, &u, &w, &id) ||
            GEI_ProjectPt(parent, 1, side.neg(), centre, kAccepted, hit, &n, &u, &w, &id))
            q = hit[0];
        else
            return 1000000.0;
    } else if (!(h < kAccepted)) {
        return 1000000.0;
    }
    // The ball passes through base by construction, so the miss is measured at the other contact:
    // with r = 2 and q at 1.997 from the centre it is 0.003.
    return std::fabs((q - centre).length() - r);
}

short FindBestRadius(EntData* parent, long face, Pt3D& tangent, Pt3D& base, Pt3D& normal, double& r,
                     double& error, double span, long& depth) {
    while (true) {
        // Ten candidates spread evenly over the span with r in the middle. For r = 3 and span 6
        // they are 0, 0.667, 1.333 and so on up to 6; zero is skipped as no radius. r itself falls
        // between the fifth and sixth.
        const double start = r - span / 2;
        double best = r;
        for (int i = 0; i <= 9; ++i) {
            if (stopped()) return 0;
            const double candidate = start + i * span / 9;
            if (!(candidate > 0)) continue;
            long slot = face;
            const double e = TestRadius(parent, base, tangent, normal, slot, candidate);
            if (e < error) {
                error = e;
                best = candidate;
            }
        }
        // The error carries over between passes, so r moves only when a candidate beats the best
        // of all earlier ones.
        r = best;
        // From depth 0 this allows six passes, the last with 1/32 of the first span. The answer 1
        // means the search ended, not that it fitted; the caller judges by error.
        if (error <= kFits || depth > 4) return 1;
        ++depth;
        span /= 2;
    }
}

short CalcRadiusPos(EntData* parent, EDGE* edge, BODY*, CurveClass* holdLine, double t, long& face,
                    Pt3D* position, double* radius) {
    Pt3D p, tangent;
    if (!holdLine || !EdgeEvalPoint(edge, t, &p, &tangent)) return 0;
    tangent.normalize();
    if (position) *position = p;
    Pt3D crossings[10];
    short count = -10;
    if (!CURVE_PlnIntersection(holdLine, p, tangent, crossings, &count) || count < 1) return 0;
    if (stopped()) return 0;
    Pt3D h;
    // The plane may cut the hold line several times; the crossing nearest the edge point is the
    // one that belongs to this sample.
    V3GetClosestPt(p, crossings, count, &h);
    Pt3D k, n, at;
    double u = 0, v = 0;
    long closest = -1;
    if (!GEI_FindClosestPoint(parent, h, &k, &u, &v, &closest) ||
        !GEI_SolidPtNorm(parent, closest, u, v, &at, &n))
        return 0;
    if (stopped()) return 0;
    // On a convex edge the ball's centre lies inside, against the outward normal.
    if (bl_edge_mid_convex(edge) == 1) n.negate();
    long f1 = -1, f2 = -1;
    if (!FacesFromEdge(edge, &f1, &f2)) return 0;
    // The hold line lies on one face of the edge, so the ball has to touch the other one.
    face = closest == f1 ? f2 : f1;
    double r = (k - p).length();
    double error = 100000.0;
    long depth = 0;
    long slot = face;
    if (TestRadius(parent, h, tangent, n, slot, r) < kFits)
        error = 0;
    else
        FindBestRadius(parent, face, tangent, k, n, r, error, 2 * r, depth);
    if (radius) *radius = r;
    return !stopped() && error <= kAccepted ? 1 : 0;
}

short HoldLineSamples(SolidClass* solid, CurveClass* holdLine, EntData* parent, BODY* body,
                      std::vector<Pt3D>& positions, std::vector<double>& radii) {
    ENTITY_LIST edges;
    double value = 0;
    BuildSimpleEdgeList(solid, body, edges, value);
    if (edges.count() == 0) return 1;
    EDGE* first = static_cast<EDGE*>(edges[0]);
    Pt3D start(-1, -1, -1);
    for (int i = 0; i <= kSteps; ++i) {
        Pt3D p;
        double r = 0;
        long face = 0;
        // A sample that finds no radius is left out, so the lists may hold fewer than 21 entries,
        // but they stay paired index by index.
        if (CalcRadiusPos(parent, first, body, holdLine, static_cast<double>(i) / kSteps, face, &p,
                          &r)) {
            // A closed edge ends where it starts: that sample is there already.
            const bool again = std::fabs(p.x - start.x) < 1e-6 && std::fabs(p.y - start.y) < 1e-6 &&
                               std::fabs(p.z - start.z) < 1e-6;
            if (!again) {
                if (positions.empty()) start = p;
                positions.push_back(p);
                radii.push_back(r);
            }
        }
        if (stopped()) return 0;
    }
    return 1;
}

outcome GEI_HoldLineBlend(SolidClass* solid, EntData* holdLine, EntData* parent, BODY* body,
                          short pass) {
    outcome result(API_FAILED, "the hold line gave no fillet radius");
    if (!solid || !body || !parent) return result;
    // Must come before the edges are sampled, so that edge points and hold line are compared in
    // the same space.
    api_change_body_trans(body, nullptr);
    ENTITY_LIST edges;
    double value = 0;
    BuildSimpleEdgeList(solid, body, edges, value);
    if (edges.count() == 0) return outcome(API_FAILED, "no recorded edge was found");
    std::vector<Pt3D> positions;
    std::vector<double> radii;
    if (!HoldLineSamples(solid, dynamic_cast<CurveClass*>(holdLine), parent, body, positions,
                         radii))
        return outcome(); // stopped: the caller sees the interrupt mark
    // One radius gives nothing to vary between, so fewer than two samples is a failure.
    if (positions.size() < 2) return result;
    blend_path path;
    result = api_smooth_edges_to_curve(edges, path);
    if (!result.ok()) return result;
    std::vector<SPAposition> at;
    for (const Pt3D& p : positions)
        at.emplace_back(p.x, p.y, p.z);
    std::unique_ptr<var_radius> law;
    // A radius law that cannot be made fails the pass (no fillet is a failure, not a success).
    result = api_make_radius_pos_rads(static_cast<int>(at.size()), at.data(), radii.data(), law);
    if (!result.ok()) return result;
    // Pass 1 and 2 differ by the reference edge, which the builder beneath finds itself.
    (void)pass;
    result = api_set_abh_blends(edges, *law, &path);
    if (result.ok()) result = api_blend_graph(static_cast<EDGE*>(edges[0]), edges);
    if (result.ok()) result = api_fix_blends(edges);
    return result;
}
