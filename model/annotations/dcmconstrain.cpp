/*
 * Makes constraint records and ties them to the entities they hold. Each way of making one ends in
 * DCM_AddRecord, and Show then draws the result. Kinds that meet at a place go through
 * AddConnected and SetConnection first, which work out a parameter and an end id on both curves.
 * The list passes walk ordered pairs and rely on NoPreviousConstraint to skip a pair already tied.
 * DCM_AutoConstrain chains the passes; its perpendicular step reads the coincident records made
 * just before, so the order matters.
 */
#include "model/annotations/dcmconstrain.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmupkeep.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/undo/undo.h"

#include <cmath>
#include <vector>

namespace {

constexpr unsigned kUndoCoincident = 4868;
constexpr short kClassPoint = 8;

std::vector<EntData*> Items(kvoList const& list) {
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list.Data(i))) out.push_back(e);
    return out;
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Unit(Pt3D const& v) {
    const double n = v.length();
    return n > 0 ? Pt3D(v.x / n, v.y / n, v.z / n) : v;
}

bool IsType(EntData const* e, short type) {
    return e && e->m_flags.type == type;
}

bool IsCurve(EntData const* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE;
}

// Points are handed on as curves too, so that a connection can be projected onto a point. IsCurve
// is stricter, and the tangent and coincident passes use it to leave points out.
CurveClass* AsCurve(EntData* e) {
    return e && (IsCurve(e) || e->ClassType() == kClassPoint) ? static_cast<CurveClass*>(e)
                                                              : nullptr;
}

// The curve a pick on e names: a solid's edge, else e.
EntData* PickCurve(EntData* e, long subId) {
    return e ? DCM_GetCurveEdge(e, subId) : nullptr;
}

void Fill(kvoList& list) {
    if (list.Qty() == 0 && DCM_selectionHooks.fill) DCM_selectionHooks.fill(&list);
}

long SelectedPickId(EntData* e) {
    return e && DCM_selectionHooks.pickId ? DCM_selectionHooks.pickId(e) : 0;
}

// The parents of a record over kind 25, in link order.
std::vector<EntData*> Constrained(EntData* record) {
    std::vector<EntData*> out;
    for (const SmartStruct* r = record ? record->m_links : nullptr; r; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->kind == LINK_CONSTRAINTS && r->target)
            out.push_back(r->target);
    return out;
}

// Selects and draws a made record when it is shown.
void Show(DCMClass* record, bool select) {
    if (!record->CheckFlags()) return;
    if (select) record->m_flags.selected = 1;
    record->DrawAllWindows(kDrawNormal);
}

// Pulls a projected parameter onto a near end: 0.99 becomes 1 and 0.01 becomes 0. EndId tests
// against 0 and 1 with no margin, so without this a pick close to an end would count as interior.
double Param(double p) {
    if (p > kDCMSnapToEnd) p = 1.0;
    if (p < kDCMSnapToStart) p = 0.0;
    return p;
}

int32_t EndId(double p) {
    if (p <= 0) return kDCMEndStart;
    if (p >= 1) return kDCMEndEnd;
    return kDCMEndInterior;
}

Pt3D PlaneAxis(bool x) {
    if (!cp) return x ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    return x ? cp->CurXAxis() : cp->CurYAxis();
}

DCMClass* AddAxisConstraint(EntData* e, short kind) {
    if (!e || !NoPreviousConstraint(e, nullptr, kind)) return nullptr;
    auto* record = new DCMClass(kind);
    record->point = PlaneAxis(kind == DCM_HORIZONTAL);
    DCM_AddRecord(record, e, nullptr);
    Show(record, true);
    return record;
}

// A connection record between a and b, or null (and nothing made) when it cannot be placed.
DCMClass* AddConnected(short kind, EntData* a, EntData* b, long subA, long subB, double tolerance) {
    if (!a || !b) return nullptr;
    auto* record = new DCMClass(kind);
    // SetConnection reads the sub-ids to find the picked edges, so they go in first.
    record->firstSubId = static_cast<int32_t>(subA);
    record->secondSubId = static_cast<int32_t>(subB);
    if (!SetConnection(record, a, b, nullptr, nullptr, tolerance)) {
        delete record;
        return nullptr;
    }
    DCM_AddRecord(record, a, b);
    return record;
}

bool ShareKind(EntData* a, EntData* b, short kind) {
    return !NoPreviousConstraint(a, b, kind);
}

} // namespace

short NoPreviousConstraint(EntData* a, EntData* b, short kind, Pt3D&) {
    return NoPreviousConstraint(a, b, kind);
}

// With b, only a live record found in both lists counts: two lines that are each perpendicular to
// a third are still free to be tied to each other. Without b, one record of the kind on a is
// enough for 0. A null a has an empty list and so gives 1.
short NoPreviousConstraint(EntData* a, EntData* b, short kind) {
    kvoList la;
    if (a) DCM_BuildConstraintList(a, kind, &la);
    if (!b) return la.Qty() == 0 ? 1 : 0;
    kvoList lb;
    DCM_BuildConstraintList(b, kind, &lb);
    if (la.Qty() == 0 || lb.Qty() == 0) return 1;
    for (EntData* r : Items(la))
        if (lb.Find(r) && !r->m_flags.deleted) return 0;
    return 1;
}

void HandleUndoPts(kvoList& list) {
    for (EntData* e : Items(list)) {
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        e->Undo(UNDO_PTS, UNDO_FLG_NONE);
    }
}

// Finds the place in one of two ways. When the curves share a position within the tolerance, its
// parameters are taken as found. Otherwise the two pick points, or the closest points of the
// curves when either pick is absent, are projected onto their own curves and snapped by Param. On
// 0 the caller has to drop the record.
short SetConnection(DCMClass* record, EntData* a, EntData* b, Pt3D* pa, Pt3D* pb,
                    double tolerance) {
    if (!record) return 0;
    EntData* ca = PickCurve(a, record->firstSubId);
    EntData* cb = PickCurve(b, record->secondSubId);
    if (!ca || !cb) return 0;
    const short classA = ca->ClassType(), classB = cb->ClassType();
    const bool aOk = classA == ENT_CLASS_CURVE || classA == kClassPoint || classA == ENT_SURF;
    const bool bOk = classB == ENT_CLASS_CURVE || classB == ENT_SURF || classB == kClassPoint;
    if (!aOk || !bOk) return 0;
    record->firstParam = 0;
    record->secondParam = 0;
    CurveClass* curveA = AsCurve(ca);
    CurveClass* curveB = AsCurve(cb);
    double ta = 0, tb = 0;
    Pt3D at;
    // Asked from both sides because a parameter belongs to one curve: ta is measured along curveA,
    // tb along curveB. If either search fails, both parameters come from projection instead.
    if (curveA && curveB && CURVE_FindSharedPosition(curveA, curveB, pa, ta, at, tolerance) &&
        CURVE_FindSharedPosition(curveB, curveA, pb, tb, at, tolerance)) {
        record->firstParam = ta;
        record->secondParam = tb;
    } else {
        if (!curveA || !curveB) return 0;
        Pt3D qa, qb;
        if (pa && pb) {
            qa = *pa;
            qb = *pb;
        } else {
            double distance = 0;
            CURVE_MinDistance(curveA, curveB, &qa, &qb, &distance);
        }
        Pt3D foot, tangent;
        double p = 0;
        curveA->ProjectPoint(0, qa, &foot, &tangent, &p);
        record->firstParam = Param(p);
        p = 0;
        curveB->ProjectPoint(0, qb, &foot, &tangent, &p);
        record->secondParam = Param(p);
    }
    record->firstEndId = EndId(record->firstParam);
    record->secondEndId = EndId(record->secondParam);
    // A pick on the line within 0.001 of the circle's centre means the centre and not the rim. No
    // parameter on the circle can say that, so only the end id changes. Without the pick point the
    // id from the parameter stands.
    if (IsType(ca, ENT_CIRCLE) && IsType(cb, ENT_LINE) && pb &&
        (*pb - static_cast<CircleClass*>(ca)->Center()).length() < kDCMSameCentre)
        record->firstEndId = kDCMEndCentre;
    if (IsType(ca, ENT_LINE) && IsType(cb, ENT_CIRCLE) && pa &&
        (*pa - static_cast<CircleClass*>(cb)->Center()).length() < kDCMSameCentre)
        record->secondEndId = kDCMEndCentre;
    return 1;
}

// The links come before Regen, so that it can reach the constrained entities. They are made in the
// order a, b, c, by which the solver callbacks later tell the first parent from the second.
// Without a current list the record is still linked.
void DCM_AddRecord(DCMClass* record, EntData* a, EntData* b, EntData* c) {
    if (thelist) thelist->Insert(record);
    for (EntData* e : {a, b, c})
        if (e) LINK_AddPCLink(e, record, LINK_CONSTRAINTS, 0, 1);
    record->Regen();
    record->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
}

DCMClass* AddHorizontalConstraint(EntData* e) {
    return AddAxisConstraint(e, DCM_HORIZONTAL);
}

DCMClass* AddVerticalConstraint(EntData* e) {
    return AddAxisConstraint(e, DCM_VERTICAL);
}

// Only line entities give DCM_PERPENDICULAR; a solid picked on a straight edge is not itself of
// type ENT_LINE and gets the other kind. The solver reads a parameter on the curve for kind 34 but
// not for 22.
DCMClass* AddPerpConstraint(EntData* a, EntData* b, long subA, long subB) {
    const short kind =
        IsType(a, ENT_LINE) && IsType(b, ENT_LINE) ? DCM_PERPENDICULAR : DCM_PERPENDICULAR_OTHER;
    DCMClass* record = AddConnected(kind, a, b, subA, subB, kDCMConnectTolerance);
    if (record) Show(record, true);
    return record;
}

DCMClass* AddTangentConstraint(EntData* a, EntData* b, long subA, long subB) {
    DCMClass* record = AddConnected(DCM_TANGENT, a, b, subA, subB, kDCMConnectTolerance);
    if (record) Show(record, true);
    return record;
}

DCMClass* AddConcentricConstraint(EntData* a, EntData* b, long subA, long subB) {
    if (!a || !b) return nullptr;
    auto* record = new DCMClass(DCM_CONCENTRIC);
    DCM_AddRecord(record, a, b);
    record->firstSubId = static_cast<int32_t>(subA);
    record->secondSubId = static_cast<int32_t>(subB);
    Show(record, true);
    return record;
}

namespace {

// Every ordered pair of two circles of the items not yet tied by a constraint of that kind;
// make answers whether it made a record.
template <class Make>
long ForCirclePairs(std::vector<EntData*> const& items, short kind, Make make) {
    long made = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = 0; j < items.size(); ++j) {
            EntData* a = items[i];
            EntData* b = items[j];
            // Both orders of a pair come by, but the record made for the first makes
            // NoPreviousConstraint refuse the second. Three circles on one centre give six ordered
            // pairs and three records.
            if (i == j || !IsType(a, ENT_CIRCLE) || !IsType(b, ENT_CIRCLE) ||
                !NoPreviousConstraint(a, b, kind))
                continue;
            if (make(static_cast<CircleClass*>(a), static_cast<CircleClass*>(b))) ++made;
        }
    return made;
}

} // namespace

long AddConcentricList(kvoList& list, short wantUndo) {
    Fill(list);
    if (wantUndo) HandleUndoPts(list);
    return ForCirclePairs(Items(list), DCM_CONCENTRIC, [](CircleClass* a, CircleClass* b) {
        return (a->Center() - b->Center()).length() < kDCMSameCentre &&
               AddConcentricConstraint(a, b, 0, 0);
    });
}

long AddTangentList(kvoList& list, short wantUndo) {
    Fill(list);
    if (wantUndo) HandleUndoPts(list);
    const std::vector<EntData*> items = Items(list);
    // Runs parallel to items: entry i is the picked edge of item i, or 0 when it has no pick.
    std::vector<long> subIds;
    for (EntData* e : items)
        subIds.push_back(SelectedPickId(e));
    long made = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (i == j) continue;
            EntData* ea = PickCurve(items[i], subIds[i]);
            EntData* eb = PickCurve(items[j], subIds[j]);
            CurveClass* ca = IsCurve(ea) ? static_cast<CurveClass*>(ea) : nullptr;
            CurveClass* cb = IsCurve(eb) ? static_cast<CurveClass*>(eb) : nullptr;
            if (!ca || !cb || ca == cb || (IsType(ca, ENT_LINE) && IsType(cb, ENT_LINE))) continue;
            double t = 0;
            Pt3D at;
            if (!CURVE_FindSharedPosition(ca, cb, nullptr, t, at, kDCMConnectTolerance) ||
                !NoPreviousConstraint(ca, cb, DCM_TANGENT))
                continue;
            Pt3D foot, ta, tb;
            double p = 0;
            ca->ProjectPoint(0, at, &foot, &ta, &p);
            cb->ProjectPoint(0, at, &foot, &tb, &p);
            // The absolute value lets curves that run in opposite directions count. The limit is
            // about the cosine of 15 degrees: tangents 10 degrees apart give 0.985 and pass, 20
            // degrees apart give 0.940 and fail.
            if (std::fabs(Dot(Unit(ta), Unit(tb))) > kDCMTangentDot &&
                AddTangentConstraint(items[i], items[j], subIds[i], subIds[j]))
                ++made;
        }
    return made;
}

// Extents of 3 by 4 by 0 have a diagonal of 5 and give 0.05, so the tolerance grows with the
// drawing.
double DCM_DefaultCoincidence(kvoList& list) {
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ENTLIST_ListExtents(&list, 1, &x0, &y0, &z0, &x1, &y1, &z1);
    return 0.01 * (Pt3D(x1, y1, z1) - Pt3D(x0, y0, z0)).length();
}

long AddCoincidentList(kvoList& list, short wantUndo, double tolerance) {
    Fill(list);
    // Comes after Fill, because the extents must be those of the entities compared. Only exactly
    // -1 asks for the default; 0 is a tolerance of its own, which DCM_AutoConstrain uses.
    if (tolerance == -1) tolerance = DCM_DefaultCoincidence(list);
    const bool opened = wantUndo && undo && undo->InitList(SS_Text(kUndoCoincident).c_str(), 1);
    const std::vector<EntData*> items = Items(list);
    long made = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = 0; j < items.size(); ++j) {
            EntData* a = items[i];
            EntData* b = items[j];
            if (i == j || !IsCurve(a) || !IsCurve(b)) continue;
            double t = 0;
            Pt3D at;
            if (!CURVE_FindSharedPosition(static_cast<CurveClass*>(a), static_cast<CurveClass*>(b),
                                          nullptr, t, at, tolerance) ||
                !NoPreviousConstraint(a, b, DCM_COINCIDENT))
                continue;
            DCMClass* record = AddConnected(DCM_COINCIDENT, a, b, 0, 0, tolerance);
            if (!record) continue;
            record->firstSubId = 0;
            record->secondSubId = 0;
            Show(record, true);
            ++made;
        }
    if (opened) undo->CloseList();
    return made;
}

long AddEqualRadiiList(kvoList& list) {
    Fill(list);
    return ForCirclePairs(Items(list), DCM_EQUAL, [](CircleClass* a, CircleClass* b) {
        // A difference of exactly 0.001 is already too much; radii 2 and 2.0005 match. The record
        // is drawn but not selected.
        if (std::fabs(a->Radius() - b->Radius()) >= kDCMSameCentre) return false;
        auto* record = new DCMClass(DCM_EQUAL);
        DCM_AddRecord(record, a, b);
        Show(record, false);
        return true;
    });
}

void DCM_AutoConstrain(kvoList& list) {
    HandleUndoPts(list);
    const double tolerance = DCM_DefaultCoincidence(list);
    // The exact pass goes first, so that curves that truly meet are tied before near ones; the
    // second pass then skips those pairs. Both get wantUndo 0, since the points were recorded
    // above.
    AddCoincidentList(list, 0, 0.0);
    AddCoincidentList(list, 0, tolerance);
    const Pt3D xAxis = Unit(PlaneAxis(true)), yAxis = Unit(PlaneAxis(false));
    for (EntData* e : Items(list)) {
        if (!IsType(e, ENT_LINE) || e->GetNumDefPts() < 2) continue;
        const Pt3D start = e->GetPts(0);
        const Pt3D d = Unit(e->GetPts(1) - start);
        // The axis limit allows less than 0.03 degrees of slope, in either direction along the
        // axis.
        if (NoPreviousConstraint(e, nullptr, DCM_OFFSET)) {
            if (std::fabs(Dot(d, xAxis)) > kDCMAxisDot) AddHorizontalConstraint(e);
            if (std::fabs(Dot(d, yAxis)) > kDCMAxisDot) AddVerticalConstraint(e);
        }
        // A line made horizontal or vertical just above already fails this test, so it takes no
        // perpendicular as well. The answer is settled before the partners are tried, so one line
        // may become perpendicular to several of them.
        bool free = true;
        for (short kind :
             {DCM_OFFSET, DCM_PERPENDICULAR, DCM_PERPENDICULAR_OTHER, DCM_HORIZONTAL, DCM_VERTICAL})
            free = free && NoPreviousConstraint(e, nullptr, kind);
        if (!free) continue;
        kvoList coincident;
        DCM_BuildConstraintList(e, DCM_COINCIDENT, &coincident);
        for (EntData* record : Items(coincident)) {
            EntData* partner = nullptr;
            for (EntData* p : Constrained(record))
                if (p != e) partner = p;
            if (!IsCurve(partner)) continue;
            Pt3D foot, tangent;
            double p = 0;
            // The tangent is taken where the line's first point projects onto the partner, so a
            // curved partner is judged there. Between unit vectors a dot product below 1e-5 means
            // within about 0.0006 degrees of a right angle.
            static_cast<CurveClass*>(partner)->ProjectPoint(1, start, &foot, &tangent, &p);
            if (std::fabs(Dot(Unit(tangent), d)) < kDCMPerpDot &&
                !ShareKind(e, partner, DCM_PERPENDICULAR_OTHER) &&
                !ShareKind(e, partner, DCM_PERPENDICULAR))
                AddPerpConstraint(e, partner, 0, 0);
        }
    }
    AddTangentList(list, 0);
    AddConcentricList(list, 0);
    AddEqualRadiiList(list);
}
