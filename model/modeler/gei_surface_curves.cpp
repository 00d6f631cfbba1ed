// Ruled, tube, sweep, two-point sweep, draft and lathe surfaces over the modeler's skins and
// sweeps.

#include "model/modeler/gei_surface_curves.h"
#include "model/modeler/gei_sweep_place.h"

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_skin.h"
#include "foundation/kernel/api_spline_face.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/stringids.h"
#include "model/curves/circle.h"
#include "model/curves/crvfit.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/line.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/geometry/v3view.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_listed.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pipe_loft.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_surface_util.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "platform/dialogs/msgbox.h"

namespace {

using namespace gei_surface;

// Curves after the hundredth are ignored by the ruled surface, without an error.
constexpr long kMaxRuled = 100;
constexpr long kMaxSweepEdges = 200;
constexpr int kMaxAxisHits = 10;
constexpr unsigned kCrossesAxisText = kStr39_ProfileCrossesAxisOf;
constexpr unsigned kCrossesAxisTitle = kStr40_Revolve;

// Takes the construction value's number counted from 1, so 1 reads the first array entry.
double Value(const ASurfClass* s, int i) {
    return s->m_constructDoubles[i - 1];
}

SPAposition Pos(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}
SPAvector Vec(const Pt3D& p) {
    return SPAvector(p.x, p.y, p.z);
}

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The caller owns the wire and drops it. Null means that there was no entity or that it could not
// be turned into a wire.
BODY* WireOf(EntData* e) {
    BODY* wire = nullptr;
    if (!e || !GEI_KVOToWire(e, wire)) return nullptr;
    return wire;
}

// The profile's wire placed at the path's start: its plane turned perpendicular to the start
// direction and its centre (or the alignment point) moved onto the start. Modes 1 and 2 leave it.
BODY* PlacedProfile(short mode, EntData* profile, const Pt3D& start, const Pt3D& direction,
                    const Pt3D* alignment) {
    // Curves and polygons are placed as entity copies; what has no copy of its own is moved as
    // a wire.
    EntData* copies[kMaxPlacedCopies] = {};
    // Goes in as the room in copies and afterwards says how many DeletePlacedCopies has to remove.
    short count = kMaxPlacedCopies;
    Pt3D at = alignment ? *alignment : Pt3D();
    // The alignment point is passed as a local copy, so the caller's point stays as it was
    // whatever the placement does with it.
    if (XFormToPath(mode, profile, start, direction, alignment ? &at : nullptr, copies, &count)) {
        BODY* placed = WireOf(copies[0]);
        DeletePlacedCopies(copies, count);
        return placed;
    }
    BODY* wire = WireOf(profile);
    // Modes 1 and 2 want the profile where it lies, so its wire goes back unmoved; a missing wire
    // goes back as null.
    if (!wire || mode == 1 || mode == 2) return wire;
    Pt3D normal(0, 0, 1);
    const short planar = GEOMU_NormFromEntity(profile, &normal);
    Pt3D d = direction, n = normal;
    d.normalize();
    n.normalize();
    // The normal's sign is arbitrary, so it is flipped to the path's side to keep the turn at 90
    // degrees or less. A normal of (0,0,-1) with a path along (0,0,1) then needs no turn instead
    // of a half turn.
    if (Dot(d, n) < 0) n.negate();
    Pt3D base;
    if (alignment) {
        base = *alignment;
    } else {
        // Without an alignment point the middle of the wire's bounding box is the point that lands
        // on the path's start.
        SPAbox box;
        if (api_get_entity_box(wire, box).ok()) {
            const SPAposition lo = box.low(), hi = box.high();
            base = Pt3D((lo.x() + hi.x()) / 2, (lo.y() + hi.y()) / 2, (lo.z() + hi.z()) / 2);
        }
    }
    // The order matters: the base goes to the origin, the turn happens there, and the last step
    // moves it to the start. Turning first would swing the profile around the origin and away from
    // its place.
    SPAtransf t = translate_transf(SPAvector(-base.x, -base.y, -base.z));
    const Pt3D axis = n ^ d;
    // Parallel directions give an axis of no length, which cannot be turned about, and a profile
    // without a plane has no normal to align. With n along z and d along x the axis is y, its
    // length 1 and the dot product 0, which makes 90 degrees.
    if (planar && axis.length() > 1e-12)
        t = t * rotate_transf(std::atan2(axis.length(), Dot(n, d)), Vec(axis));
    t = t * translate_transf(Vec(start));
    api_apply_transf(wire, t);
    return wire;
}

} // namespace

short GEI_RuledSurface(kvoList* curves, ASurfClass* surface) {
    if (!curves || !surface) return 0;
    std::vector<BODY*> wires;
    auto dropAll = [&] {
        for (BODY* w : wires)
            Drop(w);
    };
    for (long i = 0; i < curves->Qty() && i < kMaxRuled; ++i) {
        BODY* w = WireOf(static_cast<EntData*>(curves->Data(i)));
        // One curve without a wire gives up the whole surface, since ruling past it would join
        // curves that are not neighbours in the list.
        if (!w) {
            dropAll();
            return 0;
        }
        wires.push_back(w);
    }
    if (wires.size() < 2) {
        dropAll();
        return Refuse(outcome(API_FAILED));
    }
    skin_options o;
    o.set_arc_length(Whole(Value(surface, 1)) != 0);
    o.set_no_twist(Whole(Value(surface, 2)) != 0);
    o.set_align(Whole(Value(surface, 3)) != 0);
    o.set_simplify(Whole(Value(surface, 4)) != 0);
    // Only the value 2 closes the surface from the last curve back to the first; any other setting
    // leaves it open.
    o.set_closed(surface->m_s2 == 2 ? 2 : 0);
    o.set_solid(false);
    o.set_periodic(false);
    BODY* sheet = nullptr;
    outcome r;
    {
        // The braces keep this object alive for the skin call alone; it is gone before the wires
        // are dropped and an error is shown.
        InterruptsOff quiet;
        r = api_skin_wires(static_cast<int>(wires.size()), wires.data(), sheet, skin_ruled, &o);
    }
    dropAll();
    if (!r.ok()) return Refuse(r);
    return Install(surface, sheet);
}

short GEI_TubeSurface(EntData* path, ASurfClass* surface) {
    if (!path || !surface) return 0;
    EDGE* edge = nullptr;
    if (!GEI_KVOToEdge(path, edge) || !edge) return 0;
    BODY* wire = WireOf(path);
    if (!wire) {
        Drop(edge);
        return 0;
    }
    Pt3D start, direction;
    BODY* circle = nullptr;
    short made = 0;
    // The edge and the wire are both needed to find where the path starts and which way it leaves.
    // The circle is made there with construction value 1 as its size and swept along the same
    // wire.
    if (GEI_GetStartDirection(wire, edge, &start, &direction) &&
        GetPipeCircle(start, direction, Value(surface, 1), &circle)) {
        sweep_options o;
        o.set_solid(false);
        BODY* sheet = nullptr;
        const outcome r = api_sweep_with_options(circle, wire, &o, sheet);
        made = r.ok() ? Install(surface, sheet) : Refuse(r);
    }
    Drop(circle);
    Drop(wire);
    Drop(edge);
    return made;
}

// Takes the path from the surface's own parent link instead of an argument, builds a circle entity
// at the path's start and hands both to GEI_SweepSurface, so the surface's sweep settings apply to
// the tube as well.
short GEI_MakeTube(ASurfClass* surface) {
    if (!surface) return 0;
    EntData* path = nullptr;
    if (!LINK_GetPLink(surface->m_links, LINK_TUBE_SURF, 1, &path) || !path) return 0;
    auto* curve = dynamic_cast<CurveClass*>(path);
    if (!curve) return 0;
    Pt3D p, t;
    // The point and tangent at parameter 0 fix the circle: it stands square to the tangent. A
    // tangent of no length gives no plane, so the call ends with 0.
    if (!curve->CalcOnePoint(2, 0.0, &p, &t) || !t.normalize()) return 0;
    Pt3D x, y;
    GEOMU_AxisFromNormal(t, &x, &y);
    x.scale(Value(surface, 1));
    Pt3D two[2] = {p, p + x};
    std::unique_ptr<CircleClass> circle(CIRCLE_Create2PtAngle(two, t, x, 360.0, 2));
    if (!circle) return 0;
    const short made = GEI_SweepSurface(circle.get(), path, surface, nullptr);
    // The circle is released first because GEI_DeleteCurveEntity does the deleting; without the
    // release the smart pointer would delete it a second time.
    GEI_DeleteCurveEntity(circle.release());
    return made;
}

// A sweep attempt that shows no error, so GEI_SweepSurface can use it before and after its plain
// sweep and decide itself what to report. Both bodies stay with the caller.
short CheckSweepMultiPath(BODY* profile, BODY* path, ASurfClass* surface, short force) {
    if (!profile || !path || !surface) return 0;
    ENTITY_LIST edges;
    api_get_edges(path, edges);
    // Without force a path of a single edge is turned away here and left to the plain sweep.
    if (edges.count() <= 1 && !force) return 0;
    sweep_options o;
    o.set_solid(false);
    BODY* sheet = nullptr;
    if (!api_sweep_with_options(profile, path, &o, sheet).ok()) return 0;
    return Install(surface, sheet);
}

short GEI_SweepSurface(EntData* profile, EntData* path, ASurfClass* surface, Pt3D* alignment) {
    if (!profile || !path || !surface) return 0;
    EDGE* edge = nullptr;
    // The answer is not checked: a path that gives no single edge leaves edge null, and its wire
    // alone decides whether the sweep goes on.
    GEI_KVOToEdge(path, edge);
    BODY* pathWire = WireOf(path);
    if (!pathWire) {
        Drop(edge);
        return 0;
    }
    // From here every return goes through done, which drops the path's wire and edge. The
    // profile's wire is dropped separately, since it does not exist yet at the first exits.
    auto done = [&](short result) {
        Drop(pathWire);
        Drop(edge);
        return result;
    };
    Pt3D start, direction;
    if (!GEI_GetStartDirection(pathWire, edge, &start, &direction)) return done(0);
    BODY* wire = PlacedProfile(surface->m_s1, profile, start, direction, alignment);
    if (!wire) return done(0);
    short result = 0;
    // Any mode or option other than 0 goes to GEI_Sweep3DPath, which is given the surface itself,
    // so nothing is installed here. Otherwise a path of several edges is tried first, then the
    // plain sweep, and after its failure a forced last try.
    if (surface->m_s1 != 0 || surface->m_s2 != 0) {
        EntData* upTo = nullptr;
        // The limiting entity is looked up only for option 2; in the other cases null is passed
        // on.
        if (surface->m_s2 == 2) LINK_GetPLink(surface->m_links, LINK_SWEEP_SURF, 3, &upTo);
        const outcome r = GEI_Sweep3DPath(wire, pathWire, surface, upTo, 0);
        result = r.ok() ? 1 : Refuse(r);
    } else if (CheckSweepMultiPath(wire, pathWire, surface, 0)) {
        result = 1;
    } else {
        sweep_options o;
        o.set_solid(false);
        BODY* sheet = nullptr;
        const outcome r = api_sweep_with_options(wire, pathWire, &o, sheet);
        if (r.ok())
            result = Install(surface, sheet);
        else
            result = CheckSweepMultiPath(wire, pathWire, surface, 1) ? 1 : Refuse(r);
    }
    Drop(wire);
    return done(result);
}

short GEI_Sweep2Pts(kvoList* curves, ASurfClass* surface) {
    if (!curves || !surface) return 0;
    // The sweep vector is the surface's x axis with construction value 1 as its length: (0,0,1)
    // and 5 give (0,0,5).
    Pt3D axis = surface->m_xAxis;
    axis.scale(Value(surface, 1));
    const SPAvector v = Vec(axis);
    std::vector<EDGE*> edges;
    // The limit counts edges made, not curves read, so entities that give no edge take up none of
    // the 200.
    for (long i = 0; i < curves->Qty() && static_cast<long>(edges.size()) < kMaxSweepEdges; ++i) {
        EDGE* e = nullptr;
        if (GEI_KVOToEdge(static_cast<EntData*>(curves->Data(i)), e) && e) edges.push_back(e);
    }
    BODY* wire = nullptr;
    if (!edges.empty()) {
        // The edges become the wire's own only when they join.
        std::vector<EDGE*> joined = edges;
        // The call works on a copy of the list. After success the wire owns the edges, so the list
        // is cleared to keep them from being dropped below; after failure it still holds them for
        // the single sweeps.
        if (api_make_ewire(static_cast<int>(joined.size()), joined.data(), wire).ok())
            edges.clear();
        else
            wire = nullptr;
    } else if (curves->Qty() == 1) {
        // A lone entity that is not one edge, such as a path of several pieces, can still be swept
        // by its whole wire.
        wire = WireOf(static_cast<EntData*>(curves->Data(0)));
    }
    if (wire) {
        sweep_options o;
        o.set_solid(false);
        BODY* sheet = nullptr;
        const outcome r = api_sweep_with_options(wire, v, &o, sheet);
        Drop(wire);
        return r.ok() ? Install(surface, sheet) : Refuse(r);
    }
    // Curves that do not join: each edge swept by itself and the sheets united.
    BODY* result = nullptr;
    // Taken by reference so that an edge handed to its own wire can be nulled in the list. What is
    // left in the list afterwards has no owner and is dropped at the end.
    for (EDGE*& e : edges) {
        BODY* one = nullptr;
        EDGE* alone[] = {e};
        if (!api_make_ewire(1, alone, one).ok()) continue;
        e = nullptr;
        sweep_options o;
        o.set_solid(false);
        BODY* sheet = nullptr;
        const outcome r = api_sweep_with_options(one, v, &o, sheet);
        Drop(one);
        // One edge that cannot be swept does not stop the others, so the result may cover only
        // some of the curves.
        if (!r.ok()) continue;
        api_body_to_2d(sheet);
        if (!result) {
            result = sheet;
        } else if (!api_unite(sheet, result).ok()) {
            Drop(sheet);
        }
    }
    for (EDGE* e : edges)
        Drop(e);
    if (!result) return 0;
    GEI_AssignBody(surface, result, 0);
    return 1;
}

// Called by the curve fitter for one parameter at a time. The rules carry the surface, the guide,
// the angle in val0 and the length in val1, and also remember the last draft line in val2, vec0
// and vec1 between calls. The last argument is not used.
short GetDraftPoint(double t, CrvRules* rules, Pt3D* point, Pt3D*) {
    auto* surface = rules ? static_cast<EntData*>(rules->ent0) : nullptr;
    auto* guide = rules ? dynamic_cast<CurveClass*>(static_cast<EntData*>(rules->ent1)) : nullptr;
    if (!surface || !guide) return 0;
    Pt3D c, d;
    if (!guide->CalcOnePoint(2, t, &c, &d)) return 0;
    Pt3D S, du, dv;
    if (!GEI_SurfaceDerivatives(surface, c, &S, &du, &dv)) return 0;
    // The surface normal crossed with the guide's tangent lies in the surface's tangent plane and
    // points across the guide. With du along x, dv along y and the guide along x, the normal is z
    // and the result y.
    Pt3D f = (du ^ dv) ^ d;
    if (rules->useSurfaceDir) {
        du.normalize();
        dv.normalize();
        d.normalize();
        // Takes the surface direction that runs less along the guide: for a guide along u the
        // products are 1 and 0, so dv is chosen. The other one would lay the draft line nearly
        // along the guide.
        f = std::fabs(Dot(d, du)) < std::fabs(Dot(d, dv)) ? du : dv;
    }
    // Multiplying sets the length.
    Pt3D draft = S + f * rules->val1;
    if (rules->val0 != 0.0) {
        Matrix4 turn;
        // The turn is about the guide's tangent through the surface point, so S stays put and only
        // the far end swings. An angle of 0 leaves the line in the tangent plane.
        MAT_RotateArbAxis(S, d, rules->val0, &turn);
        draft = draft * turn;
    }
    if (point) *point = draft;
    // Neighbouring draft lines that cross make a surface that folds over itself.
    const bool previous = (rules->vec1 - rules->vec0).length() > 0.0;
    // Only lines within 0.01 in parameter count as neighbours. A crossing answers 0 before the new
    // line is stored.
    if (previous && std::fabs(rules->val2 - t) < 0.01) {
        Pt3D lines[4] = {S, draft, rules->vec0, rules->vec1};
        Pt3D at;
        if (V3Intersect(lines, &at, nullptr, 0, 0, 1e-5)) return 0;
    }
    rules->val2 = t;
    rules->vec0 = S;
    rules->vec1 = draft;
    return 1;
}

short CRVFit_DraftCurve(EntData* surface, EntData* guide, double angle, double length,
                        short isoFlag, CurveClass** result) {
    // Cleared before the checks, so a caller that ignores the answer does not find an old pointer.
    if (result) *result = nullptr;
    if (!surface || !dynamic_cast<CurveClass*>(guide) || !result) return 0;
    // Fresh rules for each fit: GetDraftPoint keeps its last line in them, and a line left from
    // another fit could be taken for a neighbour.
    CrvRules rules;
    rules.ent0 = surface;
    rules.ent1 = guide;
    rules.val0 = angle;
    rules.val1 = length;
    rules.useSurfaceDir = isoFlag;
    rules.tolerance = 0.005;
    return CRVFit_FitRule(rules, GetDraftPoint, result);
}

// The caller provides room for two curves. The second side is tried even when the first fails, so
// after a 0 one of them may still be set and has to be deleted by the caller.
short CRVFit_ProjectSkinCurves(EntData* surface, EntData* guide, CurveClass** out) {
    if (!out) return 0;
    out[0] = out[1] = nullptr;
    // Two short draft lines tilted a degree to either side, each from fresh work arrays.
    short made = 1;
    for (int side = 0; side < 2; ++side)
        if (!CRVFit_DraftCurve(surface, guide, side == 0 ? 1.0 : -1.0, 0.01, 0, &out[side]))
            made = 0;
    return made;
}

short GEI_DraftSurface(EntData* source, EntData* guide, long guideEdgeId, double length,
                       double angle, double isoFlag, ASurfClass* surface) {
    if (!source || !surface) return 0;
    BODY* body = nullptr;
    if (!GEI_CopyBody(source, &body)) return 0;
    EntData* madeGuide = nullptr;
    if (!guide) {
        // The body copy serves to find the edge by id and turn it into a guide curve; the draft
        // itself is computed on the source entity.
        EDGE* edge = ACISIdToEdge(body, guideEdgeId, 0);
        SPAtransf xf;
        GEI_GetXForm(body, &xf);
        if (!edge || !GEI_ConvertEdge(edge, &xf, kGEIConvertACurve, source->m_flags.resolution,
                                      &madeGuide)) {
            Drop(body);
            return 0;
        }
        guide = madeGuide;
    }
    CurveClass* draft = nullptr;
    short result = 0;
    // The angle comes before the length here, the reverse of this method's own parameters. Both
    // are doubles, so the compiler would not notice a swap.
    if (CRVFit_DraftCurve(source, guide, angle, length, short(Whole(isoFlag)), &draft)) {
        BODY* wires[2] = {WireOf(guide), WireOf(draft)};
        if (wires[0] && wires[1] && GEI_CheckEntity(wires[1])) {
            // A draft curve that crosses itself would skin a surface folding through itself.
            outcome r = api_check_wire_self_inters(wires[1]);
            BODY* sheet = nullptr;
            if (r.ok()) r = api_skin_wires(2, wires, sheet, true, false, true, false, 0, true);
            result = r.ok() ? Install(surface, sheet) : Refuse(r);
        }
        Drop(wires[0]);
        Drop(wires[1]);
        GEI_DeleteCurveEntity(draft);
    }
    // Only a guide made here from an edge is deleted; one passed in stays with the caller.
    if (madeGuide) GEI_DeleteCurveEntity(madeGuide);
    Drop(body);
    return result;
}

short GEI_LatheSurface(EntData* profile, ASurfClass* surface) {
    if (!profile || !surface || surface->GetNumDefPts() < 2) return 0;
    const Pt3D a = surface->GetPts(0), b = surface->GetPts(1);
    Pt3D axis = b - a;
    // Two defining points in the same place give no axis, and the call ends before a wire is made.
    if (!axis.normalize()) return 0;
    BODY* wire = WireOf(profile);
    if (!wire) return 0;
    if (profile->m_flags.type != ENT_GROUP) {
        // The test line runs 2 units past both defining points, so a crossing just outside them is
        // found as well.
        Pt3D reach = axis;
        reach.scale(2.0);
        auto* line = new LineClass(a - reach, b + reach);
        Pt3D hits[kMaxAxisHits];
        long count = -kMaxAxisHits;
        CURVE_IntersectObjects(profile, line, 0, hits, &count);
        GEI_DeleteCurveEntity(line);
        if (count > 0) {
            auto* curve = profile->ClassType() == 1 ? dynamic_cast<CurveClass*>(profile) : nullptr;
            // Where on the profile a hit lies can only be checked for a curve; for any other
            // entity a hit is enough to refuse.
            bool inside = !curve;
            for (long i = 0; curve && i < count && i < kMaxAxisHits; ++i) {
                Pt3D foot, tangent;
                double t = 0;
                curve->ProjectPoint(0, hits[i], &foot, &tangent, &t);
                // The profile may touch the axis with its ends but not cross it in between. A half
                // circle with both ends on the axis has hits at 0 and 1 and passes, while a hit at
                // 0.5 would make a surface that runs through itself.
                if (t > 1e-6 && t < 0.999999) inside = true;
            }
            if (inside) {
                Drop(wire);
                // Only a curve brings up the alert; other profiles are refused without a message.
                if (curve)
                    SYS_AlertDialog(1, GEI_String(kCrossesAxisText).c_str(),
                                    GEI_String(kCrossesAxisTitle).c_str());
                return 0;
            }
        }
    }
    sweep_options o;
    o.set_solid(false);
    o.set_sweep_angle(Value(surface, 1) * kDegrees);
    BODY* sheet = nullptr;
    const outcome r = api_sweep_with_options(wire, Pos(a), Vec(axis), &o, sheet);
    Drop(wire);
    return r.ok() ? Install(surface, sheet) : Refuse(r);
}

ASurfClass* GEI_ConicSurfaceTrough(double radius, double conic, double extent, double length) {
    if (!std::isfinite(radius) || !std::isfinite(conic) || !std::isfinite(extent) ||
        !std::isfinite(length) || radius == 0 || !(extent > 0) || !(length > 0))
        return nullptr;
    // The section is one rational quadratic arc, exact for every conic: its ends at the extent,
    // its middle point where their tangents meet, weighted so that it passes the vertex.
    const double q = 1 - (1 + conic) * extent * extent / (radius * radius);
    // Zero or less means that the conic does not reach out to the extent, or stands upright there.
    // Radius 10 with conic 0 and extent 10 gives exactly 0 and is refused, which also keeps the
    // divisions below from a zero root.
    if (!(q > 0)) return nullptr;
    // With radius 10, conic 0 and extent 6, q is 0.64 and its root 0.8: the sag is 36 / 18 = 2,
    // the slope 0.75, the meeting point 2 - 4.5 = -2.5 and the weight 0.8. The arc's middle is
    // then (2 - 0.8 * 2.5) / 1.8 = 0, the vertex. Conic -1 gives weight 1, a plain parabola.
    const double sag = extent * extent / (radius * (1 + std::sqrt(q)));
    const double slope = extent / (radius * std::sqrt(q));
    const double meet = sag - extent * slope;
    const double weight = meet != 0 ? -sag / meet : 0;
    if (!(weight > 0) || !std::isfinite(weight)) return nullptr;
    // The points run along the length first and across the section second, two for each of the
    // three section points. The weights below follow the same order.
    const SPAposition net[6] = {{-extent, 0, sag}, {-extent, length, sag}, {0, 0, meet},
                                {0, length, meet}, {extent, 0, sag},       {extent, length, sag}};
    const double weights[6] = {1, 1, weight, weight, 1, 1};
    // Three equal knots at each end make one quadratic span that starts and ends on its outer
    // points; two at each end do the same for the straight direction.
    const double knotsU[6] = {0, 0, 0, 1, 1, 1};
    const double knotsV[4] = {0, 0, 1, 1};
    FACE* face = nullptr;
    if (!api_mk_fa_spl_ctrlpts(2, true, 0, 0, 3, 1, false, 0, 0, 2, net, weights, SPAresabs, 6,
                               knotsU, 4, knotsV, SPAresabs, face)
             .ok() ||
        !face)
        return nullptr;
    BODY* sheet = nullptr;
    FACE* faces[1] = {face};
    const outcome made = api_sheet_from_ff(1, faces, sheet);
    // The sheet does not depend on the face it was made from, so the face is deleted whether or
    // not the sheet was made.
    api_del_entity(face);
    if (!made.ok() || !sheet) return nullptr;
    const std::vector<ENTITY*> sheetFaces = GEI_Listed(api_get_faces, sheet);
    // The sheet has to come out with faces and with a single-sided first face; otherwise it is
    // deleted and the answer is null. The step to a double-sided body follows only after this
    // test.
    if (sheetFaces.empty() || face_sides(static_cast<FACE*>(sheetFaces[0])) == DOUBLE_SIDED) {
        api_del_entity(sheet);
        return nullptr;
    }
    api_body_to_2d(sheet);
    GEI_SetEdgeFaceID(sheet, 0);
    // Created last, after all steps that can fail, so no half-made surface has to be removed. The
    // caller owns it, and it owns the sheet.
    auto* surface = new ASurfClass();
    surface->m_flags.SetSubType(kASurfNurbs);
    GEI_AssignBody(surface, sheet, 0);
    return surface;
}
