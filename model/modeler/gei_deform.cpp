// Stretch, twist, bends, the warp feature and the coil.

#include "model/modeler/gei_deform.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_bodyscale.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_local_util.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace gei_local;

// Radians in one degree. Feature angles are kept in degrees and converted at the modeler call, so
// 90 goes in as about 1.5708.
constexpr double kDegrees = 0.017453292519943295;

SPAposition spa(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}

// The null transform folds the body's placement into its geometry without moving it, so the
// feature's definition points can go to the modeler as they are. The copy belongs to the caller,
// and null means there was no entity or the copy failed.
BODY* placed_copy(EntData* e) {
    BODY* copy = nullptr;
    if (!e || !GEI_CopyBody(e, &copy)) return nullptr;
    api_change_body_trans(copy, nullptr);
    return copy;
}

// Takes over the body whatever the outcome: a refused one is dropped and reported, a good one is
// handed to the feature. Callers must not use or drop the body afterwards. Since nothing is
// assigned on a refusal, the feature keeps the body it had.
short finish(const outcome& r, BODY* body, EntData* feature) {
    if (!r.ok()) {
        Drop(body);
        ReportError(r, feature, nullptr);
        return 0;
    }
    Assign(feature, body);
    return 1;
}

} // namespace

short GEI_StretchSolid(SolidClass* parent, SolidClass* feature) {
    if (!feature) return 0;
    BODY* copy = placed_copy(parent);
    if (!copy) return 0;
    // Parameter 3 counts from 1 and the modeler's continuity from 0, so a stored 1 asks for 0 and
    // a stored 3 asks for 2.
    const int continuity = int(gei_profile::Param(feature, 3) - 1);
    const outcome r = api_stretch_entity(copy, spa(DefPoint(feature, 1)), spa(DefPoint(feature, 2)),
                                         0.0, gei_profile::Param(feature, 2), continuity);
    return finish(r, copy, feature);
}

short GEI_TwistSolid(SolidClass* parent, SolidClass* feature) {
    if (!feature) return 0;
    BODY* copy = placed_copy(parent);
    if (!copy) return 0;
    const int continuity = int(gei_profile::Param(feature, 3)) - 1;
    const outcome r = api_twist_entity(copy, spa(DefPoint(feature, 1)), spa(DefPoint(feature, 2)),
                                       gei_profile::Param(feature, 1) * kDegrees,
                                       gei_profile::Param(feature, 2) * kDegrees, continuity);
    return finish(r, copy, feature);
}

short GEI_BendSolid(EntData* parent, EntData* feature) {
    if (!parent || !feature) return 0;
    BODY* copy = placed_copy(parent);
    if (!copy) return 0;
    Pt3D axis, dir;
    double radius = 0, angle = 0;
    short mode = 0;
    // Both kinds of feature carry the same five bend values, a solid in its data block and a
    // surface in its own members. From here on the code does not care which of them it was given.
    if (auto* s = dynamic_cast<SolidClass*>(feature); s && feature->m_flags.type == ENT_SOLID) {
        axis = s->data.XAxis;
        dir = s->data.YAxis;
        radius = s->data.D1;
        angle = s->data.D2;
        mode = s->data.S1;
    } else if (auto* a = dynamic_cast<ASurfClass*>(feature)) {
        axis = a->m_xAxis;
        dir = a->m_yAxis;
        radius = a->m_constructDoubles[0];
        angle = a->m_constructDoubles[1];
        mode = a->m_s1;
    }
    axis.normalize();
    dir.normalize();
    const Pt3D root = DefPoint(feature, 1);
    const bool centre = mode == 1;
    Pt3D side = root;
    int sides = 0;
    // Mode 0 sends the point of the parent closest to the root as the side point. If the search
    // finds none, the root itself is sent, still with a count of 1. Mode 1 bends about the centre
    // and sends no point.
    if (mode == 0) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        if (GEI_FindClosestPoint(parent, root, &closest, &u, &v, &face)) side = closest;
        sides = 1;
    }
    const SPAposition sidePoint = spa(side);
    // The body and the count are the only things that differ between the two attempts; the rest is
    // captured. A count of 0 must go with a null pointer, and the angle becomes radians here.
    auto bend = [&](BODY* body, int count) {
        return api_bend_entity(body, spa(root), SPAunit_vector(axis.x, axis.y, axis.z),
                               SPAunit_vector(dir.x, dir.y, dir.z), radius, angle * kDegrees, -1.0,
                               centre, count, count ? &sidePoint : nullptr);
    };
    outcome r = bend(copy, sides);
    // The first refusal is not reported. Only the outcome of the second attempt reaches finish, so
    // the user sees at most one alert for the bend.
    if (!r.ok()) {
        // Once more on a fresh copy, without the side point.
        Drop(copy);
        copy = placed_copy(parent);
        if (!copy) return 0;
        r = bend(copy, 0);
    }
    return finish(r, copy, feature);
}

short GEI_BendToCurve(EntData* parent, CurveClass* curve, EntData* feature) {
    if (!parent || !curve || !feature) return 0;
    BODY* body = nullptr;
    // A parent of type 1 is turned into a new wire body and anything else is copied in place.
    // Either way the body is this function's own until finish takes it.
    if (parent->m_flags.type == 1) {
        if (!GEI_KVOToWire(parent, body)) return 0;
    } else {
        body = placed_copy(parent);
    }
    EDGE* edge = nullptr;
    // The edge is asked for only once there is a body, so a refused edge still has to drop the
    // body built above.
    if (!body || !GEI_KVOToEdge(curve, edge) || !edge) {
        Drop(body);
        return 0;
    }
    const Pt3D a = DefPoint(feature, 1), b = DefPoint(feature, 2);
    // The bend direction runs from point 3 to point 4, less its part along the line from point 1
    // to point 2, which makes it perpendicular to that line. With along (1, 0, 0) and a difference
    // of (3, 4, 0) the dot product is 3, which leaves (0, 4, 0) and then (0, 1, 0).
    Pt3D along = b - a, dir = DefPoint(feature, 4) - DefPoint(feature, 3);
    if (along.normalize())
        dir = dir - along * (dir.x * along.x + dir.y * along.y + dir.z * along.z);
    dir.normalize();
    const outcome r =
        api_bend_to_curve_entity(body, spa(a), spa(b), SPAunit_vector(dir.x, dir.y, dir.z), edge);
    return finish(r, body, feature);
}

short GEI_SolidWarp(SolidClass* parent, SolidClass* feature) {
    if (!parent || !feature) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy)) return 0;
    BODY* scaled = nullptr;
    const short ok = GEI_BodyScale(copy, &scaled, Pt3D(0, 0, 0), gei_profile::Param(feature, 1),
                                   gei_profile::Param(feature, 2), gei_profile::Param(feature, 3));
    // The scale writes to a separate body, so the working copy goes before the result is looked at
    // and no return path leaks it.
    Drop(copy);
    if (!ok || !scaled) return 0;
    Assign(feature, scaled);
    return 1;
}

// The curve becomes a wire, the wire is offset, and the result is turned back into curves of which
// the first is kept. *out is cleared at the start and set only at the end, so it is null after
// every failure.
short GEI_CurveCoil(CurveClass* curve, CurveClass** out) {
    if (out) *out = nullptr;
    if (!curve || !out) return 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(curve, wire) || !wire) return 0;
    // The offset law is a constant 0.5, while the twist law grows along the wire: at x = 2 it
    // gives 1. The fixed normal (0, 0, 1) means that the curve is taken to lie parallel to the xy
    // plane.
    law_ptr offset, twist;
    api_str_to_law(".5", offset);
    api_str_to_law("0.5*x", twist);
    BODY* result = nullptr;
    const outcome r = api_offset_planar_wire(wire, offset, twist, SPAunit_vector(0, 0, 1), result,
                                             0, true, false);
    Drop(wire);
    // Both lists stay empty when the offset is refused, so the clean-up and the test for a first
    // curve below serve that case too.
    kvoList curves, silhouettes;
    if (r.ok() && result) {
        Pt3D from(0, 0, 1), to(0, 0, 0);
        GEI_BodyToCurves(result, 1, 2, 0, &from, &to, &curves, &silhouettes);
    }
    Drop(result);
    CurveClass* first = curves.Qty() > 0
                            ? dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(0)))
                            : nullptr;
    // Only the first curve is wanted (a corner's bridge and what follows it are not).
    for (long i = first ? 1 : 0; i < curves.Qty(); ++i)
        GEI_DeleteCurveEntity(static_cast<EntData*>(curves.Data(i)));
    // These curves were never put in the entity list, so they are deleted directly; nothing else
    // would free them.
    for (long i = 0; i < silhouettes.Qty(); ++i)
        GEI_DeleteCurveEntity(static_cast<EntData*>(silhouettes.Data(i)));
    // The offset can succeed and still yield no curve. There is no modeler error to show then, so
    // a general failure takes its place in the report.
    if (!first) {
        ReportError(r.ok() ? outcome(API_FAILED) : r, nullptr, nullptr);
        return 0;
    }
    if (thelist) thelist->Insert(first);
    *out = first;
    return 1;
}
