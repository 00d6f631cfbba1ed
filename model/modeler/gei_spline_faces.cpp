// Faces as trimmed NURBS patches: covers, records and parameter-square loops.
#include "model/modeler/gei_spline_faces.h"
#include "model/modeler/gei_listed.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_spline_face.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/prof_builder.h"
#include "model/preferences/displayprefs.h"
#include "model/surfaces/ssurf.h"

namespace {

// Describes faces as NURBS patches with their boundary loops, as curves in space and as curves in
// a unit parameter square. GEI_GetNurbPCurves works on a copied sheet, brings the face to spline
// form, fills the record and has Make2DCurves map, repair, chain and orient the loops, trying a
// second time with lenient repair. GEI_GetSplineFaces instead hands out spline faces of a copied
// body. Results belong to the caller, who releases them with the two freeing functions. The
// resolution read here is used for both kinds of loop curve.
unsigned char CurveResolution() {
    return PREFS_DisplayPrefs().GetETypeResolution(1, 0);
}

// Null for an entry that is not a curve; the loops in this file skip those.
CurveClass* AsCurve(void* p) {
    return dynamic_cast<CurveClass*>(static_cast<EntData*>(p));
}

// Deletes the curves and empties the list, but the list object stays the caller's to delete.
void FreeCurves(kvoList& curves) {
    for (long i = 0; i < curves.Qty(); ++i)
        GEI_DeleteCurveEntity(static_cast<EntData*>(curves.Data(i)));
    curves.Reset();
}

// Compares axis by axis and far more tightly than DanglingPoint does, since it decides the order
// of curves that are already chained.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
           std::fabs(a.z - b.z) <= 1e-6;
}

// A whole four-sided patch needs no cover: its boundary already is its parameter box.
bool WholePatch(FACE* face) {
    if (face_surface_type(face) != SPLINE_TYPE) return false;
    bs3_surface_array a;
    SPAinterval u, v;
    if (!bs3_surface_to_array(face, a).ok() || !api_face_param_box(face, u, v).ok()) return false;
    const double tol = 1e-9;
    return std::fabs(u.start_pt() - a.range_u.start_pt()) < tol &&
           std::fabs(u.end_pt() - a.range_u.end_pt()) < tol &&
           std::fabs(v.start_pt() - a.range_v.start_pt()) < tol &&
           std::fabs(v.end_pt() - a.range_v.end_pt()) < tol;
}

// Repairs an open loop of parameter curves: curves dangling at both ends go, one gap between two
// dangling ends is closed by a straight spline. False when it should be retried leniently.
bool RepairLoop(kvoList& curves, short lenient) {
    std::vector<long> marked;
    std::vector<Pt3D> ends;
    for (long i = 0; i < curves.Qty(); ++i) {
        CurveClass* c = AsCurve(curves.Data(i));
        if (!c) continue;
        Pt3D s = c->CalcOnePoint(0.0), e = c->CalcOnePoint(1.0);
        const bool ds = DanglingPoint(&curves, &s, i), de = DanglingPoint(&curves, &e, i);
        if (ds && de)
            marked.push_back(i);
        else if (ds)
            ends.push_back(s);
        else if (de)
            ends.push_back(e);
    }
    // Returns before anything is deleted, so the caller still finds the whole list to free.
    if (marked.size() > 1 && !lenient) return false;
    // Goes from the back because a deletion shifts later entries: for marks 1 and 4, removing 1
    // first would move the other to 3.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        GEI_DeleteCurveEntity(static_cast<EntData*>(curves.Data(*it)));
        curves.Delete(*it);
    }
    // Curves (0,0) to (1,0), (1,0) to (1,1) and (1,1) to (0,1) leave (0,0) and (0,1) open, and the
    // new curve joins them. With any other number of open ends the loop stays as it is and still
    // counts as done.
    if (ends.size() == 2) {
        Pt3D pts[4] = {ends[0], ends[1], Pt3D(), Pt3D()};
        CurveClass* gap = nullptr;
        if (CURVE_MakeSplineCurve(pts, 2, 1, &gap) && gap) curves.Add(gap);
    }
    return true;
}

// The smallest u over the loop's curves, read as x in the parameter square. A loop with no curves
// gives 1e12, which the search for the outer loop never picks.
double MinU(kvoList& loop) {
    double least = 1e12;
    for (long i = 0; i < loop.Qty(); ++i) {
        CurveClass* c = AsCurve(loop.Data(i));
        if (!c) continue;
        c->CalcDisplayPts(1, 0);
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        c->GetExtents(2, &lo, &hi);
        least = std::min(least, lo.x);
    }
    return least;
}

} // namespace

// Returns 1 when no other curve starts or ends within 0.005 of the point. The skip index leaves
// out the point's own curve, which would match itself; in a list of one, both ends therefore
// dangle.
short DanglingPoint(kvoList* curves, Pt3D* point, long skip) {
    if (!curves || !point) return 0;
    for (long i = 0; i < curves->Qty(); ++i) {
        if (i == skip) continue;
        CurveClass* c = AsCurve(curves->Data(i));
        if (!c) continue;
        const Pt3D s = c->CalcOnePoint(0.0), e = c->CalcOnePoint(1.0);
        const auto near = [&](const Pt3D& q) {
            const Pt3D d = q - *point;
            return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= 0.005;
        };
        if (near(s) || near(e)) return 0;
    }
    return 1;
}

// The map holds scale and shift for u, then scale and shift for v. The new edge is the caller's to
// delete.
short PCurveFromCoEdge(COEDGE* coedge, EDGE** pcurveEdge, const double* map) {
    if (!pcurveEdge) return 0;
    *pcurveEdge = nullptr;
    EDGE* edge = nullptr;
    if (!coedge || !api_coedge_pcurve_edge(coedge, edge, map).ok() || !edge) return 0;
    *pcurveEdge = edge;
    return 1;
}

// Replaces a face with one loop of four edges by a spline-ready cover over copies of those edges.
// The answer may be the given face itself, when it does not qualify or cannot be covered, or a new
// face with its own sheet body; null means a query or an edge copy failed.
FACE* GetCoverSurface(FACE* face) {
    if (!face) return nullptr;
    bool ok = false;
    const std::vector<ENTITY*> loops = GEI_Listed(api_get_loops, face, &ok);
    if (!ok) return nullptr;
    if (loops.size() != 1) return face;
    const std::vector<ENTITY*> edges = GEI_Listed(api_get_edges, face, &ok);
    if (!ok) return nullptr;
    if (edges.size() != 4 || WholePatch(face)) return face;
    BODY* first = nullptr;
    outcome last;
    for (ENTITY* e : edges) {
        EDGE* copy = nullptr;
        // Copies are used so that the wires do not take the edges away from the face.
        const outcome r = api_edge(static_cast<EDGE*>(e), copy);
        if (!r.ok() || !copy) {
            ReportError(r, nullptr, nullptr);
            if (first) api_del_entity(first);
            return nullptr;
        }
        BODY* wire = nullptr;
        if (!api_make_ewire(1, &copy, wire).ok() || !wire) {
            if (first) api_del_entity(first);
            return nullptr;
        }
        // The first wire collects the others, so one body goes to the covering call and one
        // deletion removes them all.
        if (!first) {
            first = wire;
            continue;
        }
        last = api_combine_body(wire, first);
        if (!last.ok()) ReportError(last, nullptr, nullptr);
    }
    FACE* cover = nullptr;
    const bool covered = last.ok() && api_cover_wires(first, cover).ok() && cover;
    api_del_entity(first);
    if (!covered) return face;
    // The cover is a free face; a sheet of it lets it be listed and copied like any other.
    BODY* sheet = nullptr;
    FACE* faces[1] = {cover};
    if (!api_mk_by_faces(nullptr, 1, faces, sheet).ok()) return face;
    return faces[0];
}

// Works on a copy, so the entity's own body is not converted. The listed faces outlive this call
// and are released through GEI_FreeSplineFaces. When 0 is returned the list can already hold faces
// added before the failure.
short GEI_GetSplineFaces(EntData* entity, kvoList* faces) {
    if (!entity || !faces) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy)) return 0;
    BODY* converted = nullptr;
    api_convert_to_spline(copy, converted);
    for (ENTITY* f : GEI_Listed(api_get_faces, converted, nullptr)) {
        FACE* cover = GetCoverSurface(static_cast<FACE*>(f));
        if (!cover || face_surface_type(cover) == 0) {
            api_del_entity(copy);
            return 0;
        }
        faces->Add(cover);
    }
    api_del_entity(copy);
    return 1;
}

// Adds one list of curves for each usable loop, holes first and the outer loop last. On failure
// nothing has been added to loops2D and the curves made so far are freed.
short Make2DCurves(short kind, FACE* face, SPAinterval uRange, SPAinterval vRange, kvoList* loops2D,
                   short lenient) {
    if (!face || !loops2D) return 0;
    const double du = uRange.end_pt() - uRange.start_pt();
    const double dv = vRange.end_pt() - vRange.start_pt();
    // Negated tests refuse NaN as well as empty ranges, which would otherwise end up as divisors.
    if (!(du > 0) || !(dv > 0)) return 0;
    // u' = su u + tu, v' = sv v + tv. A plane's face keeps its proportions inside the middle
    // 80 % of the square; any other face fills the square.
    double map[4];
    if (kind == PLANE_TYPE) {
        // The longer side sets one scale for both directions. Ranges 0 to 10 and 0 to 5 give s =
        // 0.08, so u runs from 0.1 to 0.9 and v from 0.1 to 0.5.
        const double s = 0.8 / std::max(du, dv);
        map[0] = map[2] = s;
        map[1] = 0.1 - s * uRange.start_pt();
        map[3] = 0.1 - s * vRange.start_pt();
    } else {
        // A range from 2 to 6 gives the scale 0.25 and the shift -0.5, taking 2 to 0 and 6 to 1.
        map[0] = 1.0 / du;
        map[1] = -uRange.start_pt() / du;
        map[2] = 1.0 / dv;
        map[3] = -vRange.start_pt() / dv;
    }
    const unsigned char resolution = CurveResolution();
    std::vector<kvoList*> loops;
    // Covers finished loops only; the loop still being worked on is not in the vector and is freed
    // separately.
    const auto release = [&] {
        for (kvoList* l : loops) {
            FreeCurves(*l);
            delete l;
        }
    };
    for (ENTITY* loop : GEI_Listed(api_get_loops, face, nullptr)) {
        auto* curves = new kvoList();
        for (ENTITY* c : GEI_Listed(api_get_coedges, loop, nullptr)) {
            EDGE* edge = nullptr;
            // A coedge that gives no parameter curve is skipped, and the repair below may then
            // have a gap to close.
            if (!PCurveFromCoEdge(static_cast<COEDGE*>(c), &edge, map)) continue;
            EntData* curve = nullptr;
            if (GEI_ConvertEdge(edge, nullptr, kGEIConvertACurve, resolution, &curve) && curve)
                curves->Add(curve);
            api_del_entity(edge);
        }
        if (curves->Qty() == 0) {
            delete curves;
            continue;
        }
        if (!PROF_CheckCurvesClosed(curves, nullptr) && !RepairLoop(*curves, lenient)) {
            FreeCurves(*curves);
            delete curves;
            release();
            return 0;
        }
        auto* chain = new kvoList();
        CURVE_SortDirectionList(curves, chain, 0.007);
        // Curves the chain never reached are not kept.
        for (long i = 0; i < curves->Qty(); ++i)
            if (!chain->Find(curves->Data(i)))
                GEI_DeleteCurveEntity(static_cast<EntData*>(curves->Data(i)));
        // Frees just the list: its curves now belong to chain or have been deleted.
        delete curves;
        loops.push_back(chain);
    }
    // The outer loop encloses the holes and so reaches the smallest u. With least values of 0.3,
    // 0.0 and 0.6 the second loop is swapped to the end, where the next step expects it.
    if (loops.size() > 1) {
        std::size_t outer = 0;
        double least = 1e7;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            const double u = MinU(*loops[i]);
            if (u < least) {
                least = u;
                outer = i;
            }
        }
        std::swap(loops[outer], loops.back());
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
        kvoList& loop = *loops[i];
        Pt3D normal(0, 0, 1);
        const bool isOuter = i + 1 == loops.size();
        // The outer loop is to have a normal along +z, counter-clockwise, and the holes the
        // opposite. A loop whose normal cannot be found keeps its direction.
        if (GEOMU_NormFromList(&loop, &normal) && (isOuter ? normal.z < 0 : normal.z > 0)) {
            for (long k = 0; k < loop.Qty(); ++k)
                if (CurveClass* c = AsCurve(loop.Data(k))) c->Direction(0);
        }
        auto* out = new kvoList();
        bool reverse = false;
        if (loop.Qty() > 1) {
            CurveClass* a = AsCurve(loop.Data(0));
            CurveClass* b = AsCurve(loop.Data(1));
            // Turning the curves round leaves their list order running backwards: the first now
            // starts where the second ends. The list is then copied from the back. A loop of two
            // curves can match without having been turned, but its order is cyclic, so swapping
            // the two does no harm.
            reverse = a && b && Coincide(a->CalcOnePoint(0.0), b->CalcOnePoint(1.0));
        }
        for (long k = 0; k < loop.Qty(); ++k)
            out->Add(loop.Data(reverse ? loop.Qty() - 1 - k : k));
        // The curves have moved to out, so the old list is emptied before it is deleted.
        loop.Reset();
        delete loops[i];
        loops2D->Add(out);
    }
    return 1;
}

// Fills net and, where asked for, both sets of loops. Without loops2D the parameter curves are
// skipped, and net is not changed unless an attempt succeeds.
short GEI_GetNurbPCurves(FACE* face, NurbSurfClass* net, kvoList* loops3D, kvoList* loops2D) {
    if (!face || !net) return 0;
    // Work on a sheet of a copy of the face: the face itself stays as it is.
    FACE* copies[1] = {face};
    BODY* sheet = nullptr;
    if (!api_sheet_from_ff(1, copies, sheet).ok() || !sheet) return 0;
    std::vector<ENTITY*> made = GEI_Listed(api_get_faces, sheet, nullptr);
    if (made.empty()) {
        api_del_entity(sheet);
        return 0;
    }
    FACE* copy = static_cast<FACE*>(made[0]);
    const int kind = face_surface_type(copy);
    BODY* converted = nullptr;
    FACE* work = nullptr;
    // Planes, spheres and tori are converted to splines first, and all but the plane then get a
    // cover. A cone is covered directly, and other kinds are used as they are.
    if (kind == PLANE_TYPE || kind == SPHERE_TYPE || kind == TORUS_TYPE) {
        if (api_convert_to_spline(sheet, converted).ok()) {
            std::vector<ENTITY*> faces = GEI_Listed(api_get_faces, converted, nullptr);
            if (!faces.empty()) {
                work = static_cast<FACE*>(faces[0]);
                if (kind != PLANE_TYPE) work = GetCoverSurface(work);
            }
        }
    } else if (kind == CONE_TYPE) {
        work = GetCoverSurface(copy);
    } else {
        work = copy;
    }
    // Ends the remaining paths, so that the sheet and its conversion are deleted on success and
    // failure alike.
    const auto finish = [&](short result) {
        if (converted) api_del_entity(converted);
        api_del_entity(sheet);
        return result;
    };
    if (!work || face_surface_type(work) == 0) return finish(0);
    SPAtransf place;
    GEI_GetXForm(work, &place);
    bool filled = false;
    // The strict attempt comes first; the lenient one differs in letting RepairLoop delete several
    // stray curves. Each attempt has its own record and loop list, so a failed one leaves nothing
    // in net or loops2D.
    for (short lenient = 0; lenient < 2 && !filled; ++lenient) {
        SPAinterval u, v;
        NurbSurfClass attempt;
        if (!FillNurbData(work, short(kind), &place, &attempt, &u, &v, 1)) continue;
        kvoList loops;
        if (loops2D && !Make2DCurves(short(kind), work, u, v, &loops, lenient)) continue;
        // Hand the arrays over.
        net->Clear();
        std::swap(net->weights, attempt.weights);
        std::swap(net->knotsU, attempt.knotsU);
        std::swap(net->knotsV, attempt.knotsV);
        std::swap(net->points, attempt.points);
        net->dimension = attempt.dimension;
        net->rationalU = attempt.rationalU;
        net->rationalV = attempt.rationalV;
        net->nU = attempt.nU;
        net->nV = attempt.nV;
        net->formU = attempt.formU;
        net->formV = attempt.formV;
        net->poleU = attempt.poleU;
        net->poleV = attempt.poleV;
        net->degreeU = attempt.degreeU;
        net->degreeV = attempt.degreeV;
        net->knotCountU = attempt.knotCountU;
        net->knotCountV = attempt.knotCountV;
        if (loops2D)
            for (long i = 0; i < loops.Qty(); ++i)
                loops2D->Add(loops.Data(i));
        filled = true;
    }
    if (!filled) return finish(0);
    if (loops3D) {
        const unsigned char resolution = CurveResolution();
        for (ENTITY* loop : GEI_Listed(api_get_loops, work, nullptr)) {
            auto* curves = new kvoList();
            for (ENTITY* c : GEI_Listed(api_get_coedges, loop, nullptr)) {
                EDGE* edge = static_cast<COEDGE*>(c)->edge();
                EntData* curve = nullptr;
                // These curves are placed by the face's transform, while the parameter curves in
                // Make2DCurves are converted with none.
                if (edge && GEI_ConvertEdge(edge, &place, kGEIConvertACurve, resolution, &curve) &&
                    curve)
                    curves->Add(curve);
            }
            if (curves->Qty() > 0)
                loops3D->Add(curves);
            else
                delete curves;
        }
    }
    return finish(1);
}

// Frees the curves, the inner lists and the entries of the outer list, which itself stays with the
// caller; fits both loops3D and loops2D.
void GEI_FreeLoops(kvoList* loops) {
    if (!loops) return;
    for (long i = 0; i < loops->Qty(); ++i) {
        auto* loop = static_cast<kvoList*>(loops->Data(i));
        if (!loop) continue;
        FreeCurves(*loop);
        delete loop;
    }
    loops->Reset();
}

void GEI_FreeSplineFaces(kvoList* faces) {
    if (!faces) return;
    // Several faces can share one owner, so owners are gathered without repeats and deleted after
    // the scan. Deleting inside the loop would destroy faces still to be asked for their owner.
    std::vector<ENTITY*> owners;
    for (long i = 0; i < faces->Qty(); ++i) {
        ENTITY* owner = nullptr;
        if (api_get_owner(static_cast<ENTITY*>(faces->Data(i)), owner).ok() && owner &&
            std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    }
    for (ENTITY* owner : owners)
        api_del_entity(owner);
    faces->Reset();
}
