/*
 * Answers questions about a sketch by walking entity links: which sketch an entity belongs to, and
 * which curves, dimensions and solid edges belong to a sketch. A member is a parent of its sketch
 * under LINK_SKETCH, so lookups go to children to find the sketch and to parents to find the
 * members. Dimensions and constraint records hang as children on what they measure or tie; where
 * that is a solid, an edge id picks the curve. Results are appended to the caller's list through
 * AddEntToList, which drops duplicates, so lists are neither cleared nor filled twice.
 */
#include "model/annotations/dcmsketch.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmcolors.h"
#include "model/annotations/dcmuio.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr unsigned char kPlaneSurface = 73;

bool IsSketch(EntData const* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSketch &&
           !e->m_flags.deleted;
}
bool CurveOrPoint(EntData const* e) {
    return e && (e->ClassType() == ENT_CLASS_CURVE || e->m_flags.type == ENT_POINT);
}
// Links are counted from 1; null means no entity or no n-th link of that kind, which is how the
// counting loops below find their end.
EntData* Parent(EntData* e, short kind, long n) {
    EntData* p = nullptr;
    return e && LINK_GetPLink(e->m_links, kind, n, &p) ? p : nullptr;
}
EntData* Child(EntData* e, short kind, long n) {
    EntData* c = nullptr;
    return e && LINK_GetCLink(e->m_links, kind, n, &c) ? c : nullptr;
}
// A dimension's n-th measured entity: its parent of kind 11, else of kind 78.
EntData* Measured(EntData* dim, long n) {
    EntData* m = Parent(dim, LINK_DIMENSION, n);
    return m ? m : Parent(dim, LINK_DIM_TEXT, n);
}
// The match is by substring, so a layer whose name merely contains the text counts too.
bool OnReferenceLayer(EntData const* e) {
    if (!layerlist) return false;
    const std::string reference = ENTU_StringText(4236);
    // strstr finds an empty text in any name, so without this exit every named layer would count
    // as a reference layer.
    if (reference.empty()) return false;
    char name[300] = "";
    const char* own = layerlist->GetName(e->m_flags.layerId, name, sizeof name);
    return own && std::strstr(own, reference.c_str());
}

bool LiveSolid(EntData const* e) {
    return e && e->m_flags.type == ENT_SOLID && !e->m_flags.deleted;
}
// The dimensions measuring e: its children of kind 11, else of kind 78, for n = 1, 2, ...
void MeasuringDimensions(EntData* e, kvoList* out) {
    // A deleted dimension is passed over but does not end the walk; the first n that neither kind
    // answers does.
    for (long n = 1; e; ++n) {
        EntData* d = Child(e, LINK_DIMENSION, n);
        if (!d) d = Child(e, LINK_DIM_TEXT, n);
        if (!d) break;
        if (!d->m_flags.deleted) AddEntToList(out, d);
    }
}

// Shows or hides the active sketch's constraint layer with the switch.
void ShowConstraintLayer(short show) {
    if (!layerlist || !sketchData.sketch || !sketchData.constraintLayer) return;
    const short wanted = show ? 1 : 0;
    if (layerlist->IsVisible(sketchData.constraintLayer) != wanted)
        layerlist->SetVisible(sketchData.constraintLayer, wanted);
}
// The initialiser is there for its side effect: the hook is handed over when this module's statics
// are set up, and the comma expression merely gives the bool a value.
const bool gHookInstalled = (DCM_SetShowLayerHook(ShowConstraintLayer), true);

} // namespace

// Narrows e step by step, from dimension or record to a curve and from there to the sketch solid;
// despite the name, the result is that solid and not a surface.
EntData* DCM_GetSketchSurface(EntData* e) {
    if (!e) return nullptr;
    if (e->m_flags.type == ENT_DIMEN) {
        // The type of e is read again on each pass, so the second measured entity is tried only
        // when the first was no curve or point.
        for (long n = 1; n <= 2 && e->m_flags.type == ENT_DIMEN; ++n)
            if (EntData* m = Measured(e, n); CurveOrPoint(m)) e = m;
    }
    if (e->m_flags.type == ENT_DCM) {
        // Both parents are fetched before e changes, since the second lookup needs the record
        // itself. If both are curves, the second one decides.
        EntData* first = Parent(e, LINK_CONSTRAINTS, 1);
        EntData* second = Parent(e, LINK_CONSTRAINTS, 2);
        if (first && first->ClassType() == ENT_CLASS_CURVE) e = first;
        if (second && second->ClassType() == ENT_CLASS_CURVE) e = second;
    }
    if (e->m_flags.type == ENT_SURF && e->m_flags.subtype == kPlaneSurface) {
        EntData* s = Child(e, LINK_SKETCH, 1);
        return IsSketch(s) ? s : nullptr;
    }
    if (!CurveOrPoint(e)) return nullptr;
    // Membership is tried before the axis link, so a curve that is a member of one sketch and an
    // axis line of another answers with the first.
    if (EntData* s = Child(e, LINK_SKETCH, 1); IsSketch(s)) return s;
    if (EntData* s = Child(e, LINK_SKETCH_AXIS, 1); IsSketch(s)) return s;
    return nullptr;
}

void DCM_JoinDrawnCurves(EntData* sketch) {
    if (!thelist || !sketch || !sketchData.curveLayer) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e == sketch || e->m_flags.deleted || e->m_flags.membership ||
            e->m_flags.layerId != sketchData.curveLayer || !CurveOrPoint(e))
            continue;
        // A curve that already has a child of this kind is left alone, so repeated calls do not
        // link it again.
        if (Child(e, LINK_SKETCH, 1)) continue;
        LINK_AddPCLink(e, sketch, LINK_SKETCH, 0, 2);
    }
}

void DCM_GetAllSketches(kvoList* out) {
    if (!out || !thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (IsSketch(el->Data())) out->Add(el->Data());
}

// Returns 1 even when nothing was found or an argument is null; callers must look at the list's
// count instead.
short DCM_GetSketchCurves(EntData* sketch, kvoList* out) {
    if (!sketch || !out) return 1;
    kvoList linked, kept;
    LINK_GetLinks(linked, sketch, LINK_DIR_PARENT, LINK_SKETCH);
    for (long i = 0; i < linked.Qty(); ++i) {
        auto* e = static_cast<EntData*>(linked.Data(i));
        if (!e || e->m_flags.deleted || e->m_flags.membership != 0 ||
            e->ClassType() != ENT_CLASS_CURVE || e->m_flags.pen.GetLineStyle() != 0 ||
            OnReferenceLayer(e))
            continue;
        AddEntToList(&kept, e);
    }
    if (kept.Qty() == 0) return 1;
    kvoList sorted;
    CURVE_SortList(&kept, &sorted, 0.0001, 1);
    for (long i = 0; i < sorted.Qty(); ++i)
        AddEntToList(out, static_cast<EntData*>(sorted.Data(i)));
    // Curves that the sort left out are added after the sorted ones. With A, B, C kept and B, A
    // sorted, the list becomes B, A, C, because A and B are already in it.
    for (long i = 0; i < kept.Qty(); ++i)
        AddEntToList(out, static_cast<EntData*>(kept.Data(i)));
    return 1;
}

// Joins two sources: dimensions linked to the sketch itself and those measuring the given curves.
// Without a sketch, the first curve is used to find one; if that fails, the curves alone are
// searched.
void DCM_GetDimensions(EntData* sketch, kvoList* curves, kvoList* out) {
    if (!out || (!sketch && !curves)) return;
    if (!sketch && curves && curves->Qty() > 0)
        sketch = DCM_GetSketchSurface(static_cast<EntData*>(curves->Data(0)));
    if (sketch) {
        kvoList members;
        LINK_GetLinks(members, sketch, LINK_DIR_PARENT, LINK_SKETCH);
        for (long i = 0; i < members.Qty(); ++i)
            if (auto* m = static_cast<EntData*>(members.Data(i));
                m && m->m_flags.type == ENT_DIMEN && m->m_flags.membership == 0 &&
                !m->m_flags.deleted)
                AddEntToList(out, m);
    }
    for (long i = 0; curves && i < curves->Qty(); ++i) {
        MeasuringDimensions(static_cast<EntData*>(curves->Data(i)), out);
    }
}

// The result tells whether a solid was found, not whether anything was listed. With
// withDependents, the edge curves of solids that dimensions or records refer to join the list as
// well; the dimensions and records themselves do not.
short DCM_DefaultSketchList(EntData* e, kvoList* out, short withDependents) {
    if (!e || !out) return 0;
    if (e->m_flags.type == ENT_DIMEN) {
        e = DCM_GetSketchSurface(e);
        if (!e) return 0;
    }
    bool found = e->m_flags.type == ENT_SOLID;
    if (!found)
        if (EntData* s = Child(e, LINK_SKETCH, 1); LiveSolid(s)) {
            e = s;
            found = true;
        }
    kvoList members;
    LINK_GetLinks(members, e, LINK_DIR_PARENT, LINK_SKETCH);
    for (long i = 0; i < members.Qty(); ++i)
        if (auto* m = static_cast<EntData*>(members.Data(i));
            m && !m->m_flags.deleted && m->m_flags.membership == 0 && CurveOrPoint(m))
            AddEntToList(out, m);
    if (!withDependents) return found ? 1 : 0;
    kvoList dims;
    for (long i = 0; i < members.Qty(); ++i)
        if (auto* m = static_cast<EntData*>(members.Data(i)); m && m->m_flags.type == ENT_DIMEN)
            AddEntToList(&dims, m);
    // Entries the caller had already put into the list are searched for dimensions too, not just
    // the members added above.
    for (long i = 0; i < out->Qty(); ++i)
        MeasuringDimensions(static_cast<EntData*>(out->Data(i)), &dims);
    for (long i = 0; i < dims.Qty(); ++i) {
        auto* d = dynamic_cast<DimenClass*>(static_cast<EntData*>(dims.Data(i)));
        if (!d || d->m_flags.deleted) continue;
        for (short which = 1; which <= 2; ++which)
            if (EntData* m = Measured(d, which); LiveSolid(m)) {
                short isEdge = 0;
                if (EntData* edge = GetDimCurve(d, m, which, &isEdge)) AddEntToList(out, edge);
            }
    }
    // The list grows as edge curves join it; their records are looked at too.
    for (long i = 0; i < out->Qty(); ++i) {
        auto* e2 = static_cast<EntData*>(out->Data(i));
        // Deleted records are skipped with continue, so n still moves on and later records are
        // reached; the first missing link ends the loop.
        for (long n = 1;; ++n) {
            EntData* r = Child(e2, LINK_CONSTRAINTS, n);
            if (!r) break;
            auto* record = dynamic_cast<DCMClass*>(r);
            if (!record || record->m_flags.deleted) continue;
            // Parent 1 goes with firstSubId and parent 2 with secondSubId. An id that matches no
            // edge gives null and adds nothing.
            if (EntData* a = Parent(record, LINK_CONSTRAINTS, 1); LiveSolid(a))
                if (EntData* edge = DCM_GetCurveEdge(a, record->firstSubId))
                    AddEntToList(out, edge);
            if (EntData* b = Parent(record, LINK_CONSTRAINTS, 2); LiveSolid(b))
                if (EntData* edge = DCM_GetCurveEdge(b, record->secondSubId))
                    AddEntToList(out, edge);
        }
    }
    return found ? 1 : 0;
}

EntData* GetDimCurve(DimenClass* dimension, EntData* e, short which, short* isEdge) {
    if (isEdge) *isEdge = 0;
    if (!e) return nullptr;
    if (CurveOrPoint(e) || e->m_flags.type == ENT_SURF) return e;
    if (e->m_flags.type != ENT_SOLID || !dimension) return nullptr;
    // Set before the lookup, so it can be 1 while the result is null: the dimension refers to an
    // edge, but no curve has that id.
    if (isEdge) *isEdge = 1;
    return DCM_GetCurveEdge(e, which == 1 ? dimension->parentEdgeId1 : dimension->parentEdgeId2);
}

// On 0 the three outputs are left untouched. A solid without points gives a default-constructed
// origin and still returns 1.
short DCM_GetAxis(EntData* e, Pt3D& normal, Pt3D& xAxis, Pt3D& origin) {
    if (e && e->m_flags.type != ENT_SOLID)
        if (EntData* c = Child(e, LINK_SKETCH, 1); c && c->m_flags.type == ENT_SOLID) e = c;
    auto* solid = e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
    if (!solid) return 0;
    normal = solid->ZAxis();
    normal.normalize();
    xAxis = solid->data.XAxis;
    xAxis.normalize();
    origin = solid->NumDefPts > 0 && solid->m_pts ? solid->m_pts[0] : Pt3D();
    return 1;
}

// Anything that is not a solid comes back unchanged and the id is ignored, so callers may pass a
// plain curve. For a solid, the pointer comes from its own edge list and is not a copy.
EntData* DCM_GetCurveEdge(EntData* e, long id) {
    auto* solid = e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
    if (!solid) return e;
    solid->CheckDisplayStatus();
    // The edge curves are looked up in display data, which may not have been computed yet; an
    // empty list is therefore filled before the search.
    if (solid->data.EdgeCurves.empty()) solid->CalcDisplayPts(0, 0);
    EntData* found = nullptr;
    for (SolidEdgeCurve const& edge : solid->data.EdgeCurves)
        if (edge.curve && edge.curve->EdgeId() == id) found = edge.curve;
    return found;
}

// 1 means the entity was added, 0 that it was already there or that there is no list. A null
// entity is not filtered out here.
short AddEntToList(kvoList* list, EntData* e) {
    if (!list || list->Find(e)) return 0;
    list->Add(e);
    return 1;
}

// Finds the record's other end: for a record between A and B, passing A gives B. If neither parent
// is e, the second is taken. *curve becomes null when the other end is not a curve, for instance a
// point.
EntData* GetTangentCurvePt(DCMClass* record, EntData* e, CurveClass** curve) {
    EntData* other = nullptr;
    if (record) {
        if (EntData* first = Parent(record, LINK_CONSTRAINTS, 1); first && first != e)
            other = first;
        if (EntData* second = Parent(record, LINK_CONSTRAINTS, 2); second && second != e)
            other = second;
    }
    if (curve) *curve = dynamic_cast<CurveClass*>(other);
    return other;
}

short DCM_IsFillet(CircleClass* arc, CurveClass** first, CurveClass** second) {
    // A full circle has no ends to join two curves; the limit just below 360 leaves room for
    // rounding.
    if (!arc || arc->Angle() >= 359.98) return 0;
    kvoList tangents;
    DCM_BuildConstraintList(arc, DCM_TANGENT, &tangents);
    if (tangents.Qty() != 2) return 0;
    CurveClass* curves[2] = {nullptr, nullptr};
    for (long i = 0; i < 2; ++i) {
        GetTangentCurvePt(static_cast<DCMClass*>(tangents.Data(i)), arc, &curves[i]);
        if (!curves[i]) return 0;
    }
    const Pt3D start = arc->CalcOnePoint(0.0);
    Pt3D foot;
    double t = 0;
    // Orders the pair so that *first is the curve at the arc's start. A foot 0.0004 from the start
    // keeps the order, one 0.5 away swaps it, as does a failed projection. The arc's end is not
    // tested.
    if (!curves[0]->ProjectPoint(0, start, &foot, nullptr, &t) || (foot - start).length() > 0.001)
        std::swap(curves[0], curves[1]);
    if (first) *first = curves[0];
    if (second) *second = curves[1];
    return 1;
}

void DCM_ShowHide() {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.type == ENT_DCM)
            if (auto* record = dynamic_cast<DCMClass*>(e)) record->shown = sketchData.showRecords;
    if (SKETCH_RepaintProc) SKETCH_RepaintProc();
}

// Refuses an entity only if all conditions hold together: mode 1, an active sketch, a locked
// entity and an arrow end other than 4. A null entity is accepted.
short DCM_ValidSelect(EntData const* e, short mode) {
    if (mode == 1 && DCMUIO_IsSketchActive() && e && e->m_flags.locked &&
        e->m_flags.pen.GetArrowEnd() != 4)
        return 0;
    return 1;
}
