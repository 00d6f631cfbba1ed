// The dimension tool's kinds. Every pick goes through the point accumulator with snapping; each
// new dimension is inserted, drawn and recorded as one undo step of its own, sits on the
// dimension layer and, where it measures picked geometry, is linked to it so that it follows.
#include "app/dimentools.h"

#include "app/dimenmenus.h"
#include "interaction/dialogs/gdtdlg.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/ellipse.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimlength.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimordinate.h"
#include "model/dimensions/ndimradial.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/polygon.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_types.h"
#include "platform/views/renderoptions.h"
#include "tools/corners/corner.h"
#include "tools/curves/curvetools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

// Runs the interactive loops that create dimensions: DIMEN_uio reads the palette item and enters
// one loop, which works until NewOption is set. Inside a loop, picked points become a new
// dimension that gets its axes, layer, points and text, is regenerated and then inserted into
// thelist. The gSnap globals carry picked entities from the picking code to AddHVPLink, which
// turns them into links and clears the two curves, so a caller that needs them later must copy
// them first. lastDim hands the newest dimension to the drag callbacks, and a loop that makes a
// dimension the user must still place records undo after the placement.
EntData* gSnapEnt1 = nullptr;
EntData* gSnapEnt2 = nullptr;
EntData* gSnapCurve1 = nullptr;
EntData* gSnapCurve2 = nullptr;
Pt3D gSnapPt1, gSnapPt2;
DimenClass* lastDim = nullptr;

namespace {

constexpr short kDimensionPalette = 8;
// Undo labels: linear and length, radius, diameter, angular, balloon, centre mark, ordinates.
constexpr unsigned kUndoLinear = 463, kUndoRadius = 461, kUndoDiameter = 457, kUndoAngle = 455,
                   kUndoBalloon = 450, kUndoCentre = 452, kUndoOrdH = 3259, kUndoOrdV = 3260,
                   kUndoCallout = 3264;

void Message(unsigned id) {
    PROMPT_Message(1, 0, SS_Text(id).c_str());
}

// When cp is null, this and the next two helpers give the plain x, y and z unit axes, so callers
// need no null test of their own.
Pt3D XAxis() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
Pt3D YAxis() {
    return cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
}
Pt3D Normal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// Gives -1 without globals, the same value the placement loops put in their window variable before
// they wait for an event.
short DrawWindow() {
    return globals ? globals->m_curWindow : -1;
}

bool ShiftHeld() {
    return SYS_EventSource() && (SYS_EventSource()->Modifiers() & kModShift);
}

// The stored action is the removal of the entity, the inverse of the insertion, so undoing the
// step takes the new dimension out again. Opening and closing a list around it makes it a step of
// its own; without an undo object nothing is stored.
void RecordNew(EntData* e, unsigned label) {
    if (!undo || !e) return;
    undo->InitList(SS_Text(label).c_str(), 1);
    e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
}

// Inserted, drawn, recorded and shown in the quick bar.
void Finish(DimenClass* d, unsigned label) {
    // The insertion comes first because the undo record and the drawing both treat the dimension
    // as already being in the list.
    thelist->Insert(d);
    RecordNew(d, label);
    d->DrawAllWindows(kDrawNormal);
    QBAR_Hilite(d);
}

// For a dimension that is not in thelist, or has just left it. Links go before the delete so that
// no linked parent is left referring to a freed dimension.
void Discard(DimenClass* d) {
    if (!d) return;
    LINK_RemoveLinks(d, 0, 0);
    delete d;
}

// Guards the static casts to CurveClass: code that casts a picked entity after this test relies on
// class type 1 meaning a curve.
bool IsCurve(EntData* e) {
    return e && e->ClassType() == 1;
}
bool Linkable(EntData* e) {
    return e && (e->ClassType() == 1 || e->m_flags.type == ENT_POINT || e->m_flags.type == 2);
}
// A midpoint snap does not count, although the smart tool enables it. A pick on a midpoint
// therefore measures the curve, as a pick elsewhere on it would, and does not by itself ask for a
// second point.
bool PointPickKind(short kind) {
    return kind == SNAP_ENDPOINT || kind == SNAP_CENTER || kind == SNAP_DEFPOINT;
}

// A zero vector comes back unchanged instead of being divided by its length. Callers get a zero
// direction from coincident points, not invalid numbers.
Pt3D Unit(Pt3D v) {
    const double l = v.length();
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}
Pt3D Scaled(Pt3D v, double a) {
    return Pt3D(v.x * a, v.y * a, v.z * a);
}
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// p projected onto the line through a and b.
Pt3D OnLine(Pt3D const& p, Pt3D const& a, Pt3D const& b) {
    // With p (3,4,0) and a line from (0,0,0) to (10,0,0), d is (1,0,0), the dot product is 3 and
    // the result is (3,0,0). If a and b coincide, d is zero and the result is a.
    const Pt3D d = Unit(b - a);
    return a + Scaled(d, Dot(p - a, d));
}

// Waits for the next event; 0 when the tool is to end.
bool NextMouse(short* x, short* y, short* button, short* window) {
    // The entity filter is switched on for this one wait and off again straight after, so other
    // code that waits for events does not inherit it.
    EVT_Snap().entFilter = 1;
    EVT_GetMouse(x, y, nullptr, button, 0, window);
    EVT_Snap().entFilter = 0;
    return !NewOption;
}

// Compares axis by axis, not by distance. The placement loops use it to skip redrawing when the
// cursor moved but the snapped point stayed put.
bool Near(Pt3D const& a, Pt3D const& b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

// The cursor projected along the viewing direction onto the dimension's plane.
Pt3D OnPlane(DimenClass* d, Pt3D const& k) {
    // Without a view the sight line is the plane's own normal, which makes this a perpendicular
    // projection.
    const Pt3D sight = curview ? curview->viewNorm : d->dimData.zAxis;
    return V3ProjPoint(k, sight, d->dimData.zAxis, d->GetPts(0));
}

// The offset goes in row 3, and the rest relies on a new Matrix4 being the identity.
Matrix4 Translation(Pt3D const& v) {
    Matrix4 m;
    m(3, 0) = v.x;
    m(3, 1) = v.y;
    m(3, 2) = v.z;
    return m;
}

// Consumes events until the button is up, so that the press which ended one pick is not read as
// the press that ends the next step. It returns at once when there is no event source, and gives
// up when NewOption is set.
void WaitButtonUp() {
    short x = 0, y = 0, b = 0, w = -1;
    while (SYS_EventSource() && SYS_EventSource()->Button() && !NewOption)
        EVT_GetMouse(&x, &y, nullptr, &b, 0, &w);
}

// Cancelled placement: the dimension leaves the list, nothing recorded.
void DropPlaced(DimenClass* d) {
    // The order matters: the selection lets go and the drawing is erased while the dimension still
    // exists, then it leaves the list, and last of all it is freed.
    if (gSelect) gSelect->DeSelect(1);
    d->DrawAllWindows(kDrawErase);
    thelist->Remove(d);
    Discard(d);
}

// The dimension follows the cursor until a press; linear ones take the orientation the cursor
// gives unless fixed. False when the tool ended meanwhile (the dimension is then dropped).
bool Place(DimenClass* d, Pt3D const* measured, bool orient, unsigned prompt) {
    // Expects a dimension that is already inserted and drawn. The measured points are read only
    // when orient is set, so callers with a fixed kind may pass null for them.
    Message(prompt);
    WaitButtonUp();
    Pt3D previous = EVT_Snap().GetCurSnap();
    // A position no real cursor is expected to have, so that the first event is not mistaken for
    // an unmoved cursor.
    short lx = -32768, ly = -32768;
    for (;;) {
        short x = 0, y = 0, button = 0, window = -1;
        if (!NextMouse(&x, &y, &button, &window)) break;
        // Events from other windows are dropped before the button test, so a press there does not
        // end the placement.
        if (window != DrawWindow()) continue;
        if (button) break;
        if (x == lx && y == ly) continue;
        lx = x, ly = y;
        Pt3D k = EVT_Snap().GetCurSnap();
        if (Near(k, previous)) continue;
        // The orientation is chosen from the snapped point itself, before it is projected onto the
        // dimension's plane.
        if (orient) d->m_flags.SetSubType(static_cast<unsigned char>(GetDimType(measured, k)));
        k = OnPlane(d, k);
        d->DrawAllWindows(kDrawErase);
        const unsigned char inText = d->dimData.valueInText;
        // While the orientation may change, valueInText is forced on for the move and the
        // dimension's own value is put back right after, so the setting the user chose survives
        // the drag.
        if (orient) d->dimData.valueInText = 1;
        Pt3D at = d->NumDefPts > 2 ? d->GetPts(2) : k;
        d->Modify(1, Translation(k - previous), &at);
        d->dimData.valueInText = inText;
        d->DrawAllWindows(kDrawNormal);
        // The next shift is measured from where the dimension line really ended up, not from the
        // cursor. If the cursor was at (10,5) but the line point landed at (8,5), a cursor at
        // (12,7) shifts by (4,2), so small differences do not add up during the drag.
        previous = d->NumDefPts > 2 ? d->GetPts(2) : k;
    }
    // The placing press is let go here, before the caller goes on, or the same press could count
    // as the first pick of the next dimension.
    WaitButtonUp();
    if (NewOption) {
        DropPlaced(d);
        return false;
    }
    return true;
}

} // namespace

// ---- Shared operations

short GetDimType(Pt3D const* pts, Pt3D const& k) {
    // Picks the orientation from where the cursor lies relative to the two points. For (0,0) and
    // (10,4) on the default axes, a cursor at (5,2) is in the box between them and gives parallel,
    // (5,20) lies in the band above and below and gives horizontal, (20,2) lies in the band to the
    // sides and gives vertical, and (20,20) is in neither band and gives parallel.
    Pt3D x = XAxis(), y = YAxis(), n = Normal();
    const Pt3D p1 = pts[0], p2 = pts[1];
    auto inside = [&](Pt3D a, Pt3D b, Pt3D c, Pt3D d) {
        Pt3D poly[5] = {a, b, c, d, a};
        return GEOMU_PtInPolygon(k, &n, poly, 5) != 0;
    };
    // These are the two missing corners of the box along the plane's axes. For (0,0) and (10,4)
    // they are (10,0) and (0,4).
    const Pt3D q2 = OnLine(p2, p1, p1 + x), q1 = OnLine(p1, p2, p2 + x);
    if (inside(p1, q2, p2, q1)) return kDimSubParallel;
    // The bands reach 50 model units from the line through the two points. In the example above a
    // cursor at (5,60) is past the upper limit of 52 and falls through to parallel.
    const Pt3D y50 = Scaled(Unit(y), 50), x50 = Scaled(Unit(x), 50);
    if (inside(p1 + y50, p2 + y50, p2 - y50, p1 - y50)) return kDimSubHorizontal;
    if (inside(p1 - x50, p2 - x50, p2 + x50, p1 + x50)) return kDimSubVertical;
    return kDimSubParallel;
}

namespace {

// Finds out what the last snap really meant and hands back the entity, its curve and the point. A
// solid is narrowed down in three steps: to a point entity at the same place, to a point snapped
// just before, or to the solid's own edge under the point. The return value is 1 in all cases; the
// result is in the arguments.
short GetSnapCurve(EntData** ent, EntData** curve, Pt3D* pt) {
    SCData& snap = EVT_Snap();
    *ent = snap.GetSnapEntity();
    *pt = snap.GetCurSnap();
    *curve = snap.GetSnapCurve();
    // A function rather than a stored flag because the steps below may replace *ent, and the later
    // ones must then not run.
    auto solid = [&] { return *ent && (*ent)->m_flags.type == ENT_SOLID; };
    if (solid() && thelist) {
        // The walk does not stop at the first match, so when several point entities lie within
        // 1e-4 of the picked point the last one in the list is taken.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (e && e->CheckFlags() && e->m_flags.type == ENT_POINT && e->NumDefPts > 0 &&
                (e->GetPts(0) - *pt).length() < 1e-4)
                *ent = *curve = e;
        }
    }
    // A point entity standing on the picked solid's point is what was meant.
    if (solid() && *curve && snap.prevSnapEntity && snap.prevSnapEntity->m_flags.type == ENT_POINT)
        *ent = *curve = snap.prevSnapEntity;
    // Reached with no curve from the snap: the first edge of the body whose nearest point lies
    // within 1e-4 of the pick is used. If none does, *curve stays null and *ent stays the solid.
    if (solid() && !*curve)
        if (auto* body = dynamic_cast<SolidClass*>(*ent))
            for (SolidEdgeCurve const& c : body->data.EdgeCurves) {
                auto* edge = dynamic_cast<CurveClass*>(c.curve);
                Pt3D foot;
                double t = 0;
                if (edge && edge->ProjectPoint(0, *pt, &foot, nullptr, &t) &&
                    (foot - *pt).length() < 1e-4) {
                    *curve = edge;
                    break;
                }
            }
    return 1;
}

// Links one end of the dimension to its parent and stores the ids that find the end again. A which
// of 1 or 2 uses that pick and that end; any other value, 3 in practice, ties both ends to the
// first pick.
void SetEdgePtId(DimenClass* dim, short which, short kind) {
    EntData* curve = which == 2 ? gSnapCurve2 : gSnapCurve1;
    EntData* parent = which == 2 ? gSnapEnt2 : gSnapEnt1;
    // The solid is the parent when the pick landed on one; otherwise the curve is its own parent.
    // If both are null there is nothing to link to.
    if (!parent || parent->m_flags.type != ENT_SOLID) parent = curve;
    if (!parent) return;
    // An edge id is needed just where the parent is a solid, to tell which of its edges was meant.
    // For a free curve or a point entity it is 0.
    const long edge = parent->m_flags.type == ENT_SOLID && IsCurve(curve)
                          ? static_cast<CurveClass*>(curve)->EdgeId()
                          : 0;
    LINK_AddPCLink(parent, dim, kind, 0, 1);
    if (which == 1) {
        dim->parentEdgeId1 = static_cast<int32_t>(edge);
        dim->parentPointId1 = static_cast<int32_t>(DIMEN_PtToId(curve, gSnapPt1));
    } else if (which == 2) {
        dim->parentEdgeId2 = static_cast<int32_t>(edge);
        dim->parentPointId2 = static_cast<int32_t>(DIMEN_PtToId(curve, gSnapPt2));
    } else {
        dim->parentEdgeId1 = dim->parentEdgeId2 = static_cast<int32_t>(edge);
        // With a single curve for both ends there are no separate picked points to look up, so
        // fixed ids are stored instead.
        dim->parentPointId1 = -1;
        dim->parentPointId2 = -3;
    }
}

// Two picks link one end each, provided the entity is linkable; a single pick links both ends to
// the same entity.
void AddHVPLink(DimenClass* dim, short kind) {
    if (gSnapCurve2) {
        if (Linkable(gSnapCurve1)) SetEdgePtId(dim, 1, kind);
        if (Linkable(gSnapCurve2)) SetEdgePtId(dim, 2, kind);
    } else if (gSnapCurve1) {
        SetEdgePtId(dim, 3, kind);
    }
    // Cleared so that the next dimension of a chain or baseline does not get linked to these picks
    // as well. Code that runs after this must not expect the two curves to be set.
    gSnapCurve1 = gSnapCurve2 = nullptr;
}

void SetPromptCursors(short subtype) {
    if (subtype == kDimSubHorizontal) EVT_SetLanrekCursor(39), Message(473);
    if (subtype == kDimSubVertical) EVT_SetLanrekCursor(41), Message(474);
    if (subtype == kDimSubParallel) EVT_SetLanrekCursor(43), Message(475);
}

// shown: drawn and lit in the quick bar once made.
RadialDimen* MakeRadial(CurveClass* curve, Pt3D* pt, unsigned char subtype, short withUndo,
                        bool shown = true) {
    // Shared by all radius and diameter tools. The axes, link, subtype, point and text are all set
    // before Regen, so the first regeneration already works with the finished settings.
    auto* d = new (std::nothrow) RadialDimen(&gDimenData);
    if (!d) return nullptr;
    d->SetAxis(XAxis(), YAxis());
    DIMSetDimensionLayer(d);
    LINK_AddPCLink(curve, d, kDimLinkRadial, 0, 1);
    d->m_flags.SetSubType(subtype);
    d->AssignPts(pt, 1);
    // The leader forms share the label text and undo label of their plain forms.
    const bool diameter = subtype == kDimSubDiameter || subtype == kDimSubDiameterLeader;
    d->SetText(diameter ? gDiaDimStr : gRadDimStr);
    d->Regen();
    thelist->Insert(d);
    // The smart tool passes 0 here, because its dimension may still be cancelled during placement;
    // it records the step itself once the placement has succeeded.
    if (withUndo) RecordNew(d, diameter ? kUndoDiameter : kUndoRadius);
    if (shown) {
        d->DrawAllWindows(kDrawNormal);
        QBAR_Hilite(d);
    }
    CheckReferenceLink(d, curve);
    return d;
}

} // namespace

// Builds a linear dimension from two points, or from three when the third gives the position of
// the dimension line. Returns null without a list, when memory runs out or when regeneration
// fails, and in the last case nothing has been inserted. The picks in the gSnap globals are used
// up, so they must be set before the call. Pass 0 for withUndo when the caller records the step
// itself.
HVPDim* CreateDimension(short subtype, short withUndo, Pt3D* pts, short count, double firstOffset) {
    if (!thelist) return nullptr;
    auto* d = new (std::nothrow) HVPDim(&gDimenData, static_cast<unsigned char>(subtype));
    if (!d) return nullptr;
    d->SetAxis(XAxis(), YAxis());
    DIMSetDimensionLayer(d);
    d->m_flags.SetSubType(static_cast<unsigned char>(subtype));
    d->AssignPts(pts, count);
    d->SetText(gDimenStr);
    if (firstOffset != 0) d->FirstOffset(firstOffset, 1);
    AddHVPLink(d, kDimLinkLinear);
    // A given dimension-line point sets the offset unless the offset is given.
    if (count >= 3 && firstOffset == 0) DIMEN_UpdateFirstOffset(d);
    // Tested before the insertion, so a dimension that cannot be built is simply freed, with no
    // erasing and no undo record to take back.
    if (!d->Regen()) {
        Discard(d);
        return nullptr;
    }
    thelist->Insert(d);
    if (withUndo) RecordNew(d, kUndoLinear);
    d->DrawAllWindows(kDrawNormal);
    QBAR_Hilite(d);
    return d;
}

RadialDimen* CreateRadialOut(CurveClass* curve, Pt3D* pt, short withUndo) {
    return MakeRadial(curve, pt, kDimSubRadius, withUndo);
}

// The quiet form: the dimension is inserted, but undo, drawing and the quick bar are left out.
RadialDimen* DIMUIO_CreateRadialOut(CurveClass* curve, Pt3D* pt) {
    return MakeRadial(curve, pt, kDimSubRadius, 0, false);
}

RadialDimen* CreateDiamOut(CurveClass* curve, Pt3D* pt, short withUndo) {
    return MakeRadial(curve, pt, kDimSubDiameter, withUndo);
}

// Tests in window coordinates whether a point falls on the value text. Returns 0 when there is no
// dimension, text or view, or when the text's extents are empty.
short QuickInBox(Pt3D const& pt, DimenClass* dim, short mark) {
    TextClass* t = dim ? dim->GetTextPtr(kDimTextValue) : nullptr;
    if (!t || !curview) return 0;
    // The extents are read right below, so they are brought up to date first.
    t->CalcExtents(1);
    if (!t->m_extents || t->m_extents->ModelEmpty()) return 0;
    short ax = 0, ay = 0, bx = 0, by = 0, px = 0, py = 0;
    curview->ModToWin(t->m_extents->modelMin, &ax, &ay);
    curview->ModToWin(t->m_extents->modelMax, &bx, &by);
    curview->ModToWin(pt, &px, &py);
    // The corners are sorted by min and max because a larger model coordinate need not be a larger
    // window coordinate. With corner rows 300 and 280, a point at row 290 is inside although the
    // first corner has the larger number.
    if (px >= std::min(ax, bx) && px <= std::max(ax, bx) && py >= std::min(ay, by) &&
        py <= std::max(ay, by))
        return 1;
    // A miss shows where the point and the dimension's line position are.
    if (mark) {
        DSP_DrawPnt(pt);
        if (dim->NumDefPts > 2) DSP_DrawPnt(dim->GetPts(2));
    }
    return 0;
}

namespace {

// The text box is tried first, then the dimension's outline in its own plane. A dimension that
// gives no corner points can be hit on its text alone.
bool OnDimension(DimenClass* d, Pt3D const& pt) {
    if (QuickInBox(pt, d, 0)) return true;
    Pt3D corners[5];
    if (!d->GetCornerPoints(0, corners)) return false;
    Pt3D n = d->dimData.zAxis;
    return GEOMU_PtInPolygon(pt, &n, corners, 4) != 0;
}

} // namespace

// One step of an XOR drag. The old image has to be removed before Modify, since drawing it a
// second time only cancels it while the geometry is unchanged. p comes back as the point from
// which the next step measures its shift, which is the line point where the dimension has one.
void DIMEN_DragStep(DimenClass* d, Pt3D& p, Pt3D k) {
    d->DrawAllWindows(kDrawXorOff);
    d->Modify(1, Translation(k - p), &k);
    d->m_flags.selected = 1;
    d->DrawAllWindows(kDrawXor);
    p = d->NumDefPts > 2 ? d->GetPts(2) : k;
}

// Lets the user drag a dimension that the cursor is resting on. Returns 1 once the button has gone
// down, even if the dimension did not move, and 0 when the entity is no dimension, has fewer than
// two points, or the cursor left it without a press. pt is updated to the latest snapped point, so
// the caller sees where the cursor went.
short MoveDimension(EntData* e, Pt3D& pt, short) {
    if (!e || e->m_flags.type != ENT_DIMEN || e->NumDefPts < 2) return 0;
    auto* d = static_cast<DimenClass*>(e);
    if (!OnDimension(d, pt)) return 0;
    const short cursor = evt_CurrentLanrekCursor;
    EVT_SetLanrekCursor(20);
    short result = 0;
    short lx = -32768, ly = -32768;
    while (!NewOption) {
        short x = 0, y = 0, button = 0, window = -1;
        EVT_GetMouse(&x, &y, nullptr, &button, 0, &window);
        if (NewOption) break;
        // A press at an unchanged position must still get through, so the position test applies to
        // events without a button only.
        if (x == lx && y == ly && !button) continue;
        lx = x, ly = y;
        pt = EVT_Snap().GetCurSnap();
        // Leaving the dimension with the button up ends the hover and gives control back to the
        // tool that was collecting points.
        if (!button && !OnDimension(d, pt)) break;
        if (!button) continue;
        Pt3D p = EVT_Snap().GetCurSnap();
        // The drag lasts as long as the button is physically down; events that report no button or
        // no movement are skipped without ending it.
        while (!NewOption && SYS_EventSource() && SYS_EventSource()->Button()) {
            short mx = 0, my = 0, mb = 0, mw = -1;
            if (!NextMouse(&mx, &my, &mb, &mw)) break;
            if (!mb || (mx == lx && my == ly)) continue;
            lx = mx, ly = my;
            DIMEN_DragStep(d, p, EVT_Snap().GetCurSnap());
        }
        // The XOR image is replaced by a regenerated, normally drawn dimension.
        d->Regen();
        d->DrawAllWindows(kDrawInvalidate);
        d->DrawAllWindows(kDrawNormal);
        result = 1;
        break;
    }
    EVT_SetLanrekCursor(cursor);
    return result;
}

// ---- The smart tool

namespace {

// Dimensions a single circle, arc or ellipse: more than 359 degrees gives a diameter, less a
// radius, so an arc of 270 degrees gets a radius. The caller must pass a circle or an ellipse,
// since anything else would be cast to the wrong class. The dimension is not recorded here.
DimenClass* NewAutoDimCircle(EntData* circle, Pt3D* picks) {
    WaitButtonUp();
    double sweep = 0;
    if (circle->m_flags.type == ENT_CIRCLE)
        sweep = static_cast<CircleClass*>(circle)->Angle();
    else
        sweep = std::abs(static_cast<EllipseClass*>(circle)->EndAngle() -
                         static_cast<EllipseClass*>(circle)->StartAngle());
    auto* curve = static_cast<CurveClass*>(circle);
    RadialDimen* d = nullptr;
    if (sweep > 359) {
        d = CreateDiamOut(curve, picks, 0);
        // CreateDiamOut makes the plain form, so the change to the leader form needs another
        // regeneration.
        if (d) d->m_flags.SetSubType(kDimSubDiameterLeader), d->Regen();
    } else {
        d = CreateRadialOut(curve, picks, 0);
    }
    lastDim = d;
    if (!d) return nullptr;
    // Place frees the dimension when the tool ends, so lastDim has to be cleared along with the
    // result.
    if (!Place(d, nullptr, false, 5102)) return lastDim = nullptr;
    return d;
}

// The mended case: when the first orientation fails the dimension was never inserted; it is
// deleted at once and nothing is recorded.
DimenClass* NewAutoDimAngular(CurveClass* l1, CurveClass* l2, Pt3D* picks) {
    WaitButtonUp();
    auto* d = new (std::nothrow) AngularDimen(&gDimenData);
    if (!d) return nullptr;
    d->dimData.dimNumDecimals = static_cast<unsigned char>(gAngularNumDec);
    d->SetText(gAngDimStr);
    d->SetAxis(XAxis(), YAxis());
    DIMSetDimensionLayer(d);
    // The midpoint of the two picks stands in for the cursor in the first computation of the
    // angle, before the user has moved.
    const Pt3D mid((picks[0].x + picks[1].x) / 2, (picks[0].y + picks[1].y) / 2,
                   (picks[0].z + picks[1].z) / 2);
    AddHVPLink(d, kDimLinkRadial);
    EntData* lines[2] = {l1, l2};
    Pt3D pts[6];
    if (!DIMANGLE_ProcessAngularLines(*d, lines, mid, pts, 1)) {
        Discard(d);
        return nullptr;
    }
    // The last two of the six points hold the placement position; the loop below sets them from
    // the cursor in the same way.
    pts[4] = pts[5] = mid;
    d->AssignPts(pts, 6);
    d->SetStyle(gDimenData.fontStyle);
    d->Regen();
    thelist->Insert(d);
    d->DrawAllWindows(kDrawNormal);
    QBAR_Hilite(d);
    // This loop resembles Place but does not shift the dimension. The points are computed afresh
    // from the two lines for each new cursor position.
    Pt3D previous = EVT_Snap().GetCurSnap();
    short lx = -32768, ly = -32768;
    for (;;) {
        short x = 0, y = 0, button = 0, window = -1;
        if (!NextMouse(&x, &y, &button, &window)) break;
        if (window != DrawWindow()) continue;
        if (button) break;
        if (x == lx && y == ly) continue;
        lx = x, ly = y;
        Pt3D k = EVT_Snap().GetCurSnap();
        if (Near(k, previous)) continue;
        d->DrawAllWindows(kDrawErase);
        k = OnPlane(d, k);
        // Where the angle cannot be computed for a cursor position, the last good points are kept
        // and the dimension is drawn again as it was.
        if (DIMANGLE_ProcessAngularLines(*d, lines, k, pts, 1)) {
            pts[4] = pts[5] = k;
            d->AssignPts(pts, 6);
            d->Regen();
        }
        d->DrawAllWindows(kDrawNormal);
        previous = k;
    }
    WaitButtonUp();
    if (NewOption) {
        DropPlaced(d);
        return nullptr;
    }
    AngularDimen::ResetQuadLocation(*d);
    return d;
}

bool Parallel(EntData* a, EntData* b) {
    const Pt3D d1 = Unit(a->GetPts(1) - a->GetPts(0)), d2 = Unit(b->GetPts(1) - b->GetPts(0));
    const double c = Dot(d1, d2);
    return c >= 0 ? c >= 0.999999 : c <= -0.999999;
}

// The sweep in degrees of the model edge a drawing view's line stands for; 0 when it is no
// circle or arc.
double RoundEdgeSweep(CurveClass* line) {
    EntData* feature = AUXVIEW_FindParentFeature(line);
    CurveClass* edge = nullptr;
    // A line that is its own feature has no model edge behind it. The 0 returned here makes the
    // caller choose a radius.
    if (!feature || feature == line || !GEI_ExplodeEdge(feature, line->EdgeId(), &edge) || !edge)
        return 0;
    auto* circle = dynamic_cast<CircleClass*>(edge);
    const double sweep = circle ? circle->Angle() : 0;
    // The edge curve was made for this query, so it is freed here once its sweep has been read.
    delete edge;
    return sweep;
}

// Handles what is neither a lone circle nor two crossing lines. The caller must have set
// gSnapCurve1, and the result is null when there is nothing to measure or the user cancelled the
// placement.
DimenClass* LinearPlacement(bool point1, bool point2, Pt3D const* picks) {
    WaitButtonUp();
    if (gSnapCurve1->m_flags.type == 2 && !gSnapCurve2) return nullptr;
    // Two picks of which at least one is not on a point measure the shortest distance between the
    // entities, and the orientation stays fixed. Two point picks leave the orientation to the
    // cursor. This must be worked out before CreateDimension, which clears the picked curves.
    const bool between = gSnapCurve2 && !(point1 && point2);
    // A drawing view's side view of a hole or boss is dimensioned by its model edge's radius or
    // diameter, where it was picked; such a dimension is not dragged into place.
    if (gSnapCurve1->m_flags.type == ENT_LINE &&
        gSnapCurve1->m_flags.IsSubType(255) == ENT_SUB_LINE_SEGMENTS) {
        if (AUXVIEW_EdgeType(gSnapCurve1, nullptr, nullptr, nullptr, nullptr) == 10) {
            auto* edge = static_cast<CurveClass*>(gSnapCurve1);
            Pt3D at = picks[1];
            return RoundEdgeSweep(edge) > 359
                       ? static_cast<DimenClass*>(CreateDiamOut(edge, &at, 0))
                       : CreateRadialOut(edge, &at, 0);
        }
    }
    Pt3D measured[2] = {picks[0], picks[1]};
    // A single curve is measured between its own two ends, at parameters 0 and 1, wherever it was
    // clicked. Ends closer than 0.001, as on a closed curve, leave no length to measure.
    if (!gSnapCurve2 && IsCurve(gSnapCurve1)) {
        auto* c = static_cast<CurveClass*>(gSnapCurve1);
        c->CalcOnePoint(2, 0.0, &measured[0], nullptr);
        c->CalcOnePoint(2, 1.0, &measured[1], nullptr);
        if ((measured[1] - measured[0]).length() < 0.001) return nullptr;
    }
    const short subtype = between ? short(kDimSubMinDistance) : GetDimType(measured, picks[1]);
    HVPDim* d = CreateDimension(subtype, 0, measured, 2, 0.0);
    if (!d) return nullptr;
    if (!Place(d, measured, !between, 4994)) return nullptr;
    d->DrawAllWindows(kDrawInvalidate);
    return d;
}

} // namespace

// Chooses the kind of dimension from what is picked. Two non-parallel lines picked away from
// points give an angle, a lone circle or ellipse gives a radius or diameter, and other linkable
// picks go to LinearPlacement. The selection filter is changed for the whole loop and restored at
// the end, while the snap masks are set at the start of a turn and put back on each way out of it.
void DIMEN_DIMSmartUIO(short) {
    // While sketching the bar takes the value of each dimension made.
    if (DCMUIO_IsSketchActive()) DIMEN_Quickbar(nullptr);
    lastDim = nullptr;
    SCData& snap = EVT_Snap();
    // Only what can be measured is picked: curves, points, solids and own-data surfaces.
    const SelectStruct savedFilter = gSelect ? gSelect->filter : SelectStruct();
    if (gSelect) {
        ENTSEL_SetMask(gSelect->filter.typeMask, 1, 3);
        ENTSEL_SetMask(gSelect->filter.typeMask, ENT_SOLID, 1);
        ENTSEL_SetMask(gSelect->filter.typeMask, 2, 1);
    }
    auto marking = [](unsigned char on) {
        if (gSelect) gSelect->filter.selectMark = on;
    };
    while (!NewOption) {
        // Left-over picks of the previous turn would otherwise be linked to the next dimension.
        gSnapEnt1 = gSnapEnt2 = gSnapCurve1 = gSnapCurve2 = nullptr;
        Message(5769);
        snap.SetMaskOnOnly(-SNAP_ONENTITY, 0);
        for (short k : {SNAP_ENDPOINT, SNAP_CENTER, SNAP_DEFPOINT, SNAP_MIDPOINT})
            snap.SetFilterOption(static_cast<short>(-k), 1, 1);
        EVT_DAClass acc(1, 2);
        Pt3D picks[2];
        marking(0);
        acc.GetModelPoints(1);
        // A pick that produced nothing undoes the marking and mask changes before the next turn
        // sets them again.
        if (NewOption || acc.count < 1) {
            marking(1);
            snap.UpdateInternalMasks();
            continue;
        }
        picks[0] = acc.GetPts(0);
        GetSnapCurve(&gSnapEnt1, &gSnapCurve1, &gSnapPt1);
        // Read at once, because a second pick replaces the current snap type.
        const bool point1 = PointPickKind(snap.GetCurSnapType());
        bool point2 = false;
        // With one pick the second point equals the first, and LinearPlacement uses it as the
        // starting cursor position.
        picks[1] = picks[0];
        // A second pick is asked for when the first was on a point, which has no length of its
        // own, or when Shift is held to measure between two curves.
        if (!NewOption && (ShiftHeld() || point1)) {
            Message(4664);
            acc.GetModelPoints(3);
            if (!NewOption && acc.count >= 2) {
                picks[1] = acc.GetPts(1);
                GetSnapCurve(&gSnapEnt2, &gSnapCurve2, &gSnapPt2);
                point2 = PointPickKind(snap.GetCurSnapType());
            }
        }
        marking(1);
        if (NewOption) {
            snap.UpdateInternalMasks();
            break;
        }
        ENTSEL_NotifySelect(1);
        // A linkable entity takes the place of its snap curve. For a solid that fails the test,
        // the edge found by GetSnapCurve stays.
        if (Linkable(gSnapEnt1)) gSnapCurve1 = gSnapEnt1;
        if (Linkable(gSnapEnt2)) gSnapCurve2 = gSnapEnt2;
        // Two picks on the same entity away from its points count as one, so the entity itself is
        // measured. Picks on its points stay separate, which allows measuring between two points
        // of one curve.
        if (gSnapCurve1 == gSnapCurve2 && !point1 && !point2) gSnapCurve2 = nullptr;
        if (gSnapCurve1) {
            // Wireframe while the dimension is made and placed.
            const unsigned char requested = RenderOptions.staticMode;
            RenderOptions.staticMode = RenderOptions.renderMode = 1;
            DimenClass* made = nullptr;
            // Copies are needed because making a dimension clears the globals.
            EntData* c1 = gSnapCurve1;
            EntData* c2 = gSnapCurve2;
            if (!point1 && !point2 && c1 && c2 && c1->m_flags.type == ENT_LINE &&
                c2->m_flags.type == ENT_LINE && !Parallel(c1, c2)) {
                made = NewAutoDimAngular(static_cast<CurveClass*>(c1), static_cast<CurveClass*>(c2),
                                         picks);
            } else if ((c1->m_flags.type == ENT_CIRCLE || c1->m_flags.type == ENT_ELLIPSE) && !c2) {
                made = NewAutoDimCircle(c1, picks);
            } else if (Linkable(c1)) {
                made = LinearPlacement(point1, point2, picks);
            }
            // A stored mode of 0 is not put back as 0 but as 1.
            RenderOptions.staticMode = RenderOptions.renderMode = requested ? requested : 1;
            lastDim = made;
            if (made && NewOption) made = nullptr;
            // Recorded after the placement, so a cancelled dimension leaves no undo step. The
            // sketch constraint is added before the list is closed and so belongs to the same
            // step.
            if (made && undo) {
                undo->InitList(SS_Text(kUndoLinear).c_str(), 1);
                made->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                // A dimension made while sketching drives the sketch.
                if (globals && globals->m_sketchMode) DCM_DistantConstraint(made, nullptr);
                undo->CloseList();
            }
            DIMEN_Quickbar(made);
        }
        ENTSEL_NotifySelect(2);
        snap.UpdateInternalMasks();
    }
    EVT_SetLanrekCursor(38);
    QBAR_Activate(nullptr, 1);
    if (gSelect) gSelect->filter = savedFilter;
}

// ---- Horizontal, vertical and parallel

namespace {

// Called while points are being collected. Stage 1 moves the cursor and prompt on to the second
// point, using the subtype that Collect stored in userData.
short UpdateHVPDim(EVT_DAClass* acc, Pt3D pt, short stage) {
    if (stage == 1) {
        gSnapCurve1 = gSnapCurve2 = nullptr;
        if (acc->userData == kDimSubHorizontal) EVT_SetLanrekCursor(40), Message(464);
        if (acc->userData == kDimSubVertical) EVT_SetLanrekCursor(42), Message(465);
        if (acc->userData == kDimSubParallel) EVT_SetLanrekCursor(44), Message(466);
    }
    if (gSelect && ENTSEL_GetFlagCount(1) > 0) {
        EntData* first = gSelect->First();
        // After an existing dimension has been dragged the count goes back to 0, so a point taken
        // before the drag is not used for a new dimension.
        if (first && first->m_flags.type == ENT_DIMEN && MoveDimension(first, pt)) acc->count = 0;
    }
    return 0;
}

// Collects exactly count points into pts. Returns 0 and leaves pts untouched when the tool ended
// or too few points came in.
short Collect(short subtype, Pt3D* pts, short count) {
    EVT_DAClass acc(count, count);
    acc.userData = subtype;
    acc.dragCB = UpdateHVPDim;
    acc.GetPlanarPoints(1);
    if (NewOption || acc.count < count) return 0;
    for (short i = 0; i < count; ++i)
        pts[i] = acc.GetPts(i);
    return 1;
}

short HVPHandleInputs(short subtype, Pt3D* pts) {
    QBLoadDimension(1);
    QBAR_Activate(QBDimension, 1);
    SetPromptCursors(subtype);
    const short ok = Collect(subtype, pts, 2);
    EVT_SetLanrekCursor(38);
    QBAR_Activate(nullptr, 1);
    return ok;
}

short HVPHandleBaseLineInputs(short subtype, Pt3D* pts, short count) {
    const short cursor = subtype == kDimSubHorizontal ? 39 : subtype == kDimSubVertical ? 41 : 43;
    // The cursor for a single further point is one above the cursor for the first pair, for
    // example 40 instead of 39 for horizontal dimensions.
    EVT_SetLanrekCursor(count > 1 ? cursor : cursor + 1);
    Message(subtype == kDimSubHorizontal ? 470 : subtype == kDimSubVertical ? 471 : 472);
    return Collect(subtype, pts, count);
}

short HVPHandleChainInputs(short subtype, Pt3D* pts, short count) {
    EVT_SetLanrekCursor(subtype == kDimSubHorizontal ? 39 : subtype == kDimSubVertical ? 41 : 43);
    Message(subtype == kDimSubHorizontal ? 467 : subtype == kDimSubVertical ? 468 : 469);
    return Collect(subtype, pts, count);
}

// Makes a stack of dimensions that all start at the first point of the first one. Each new line is
// set off from the one before by nextOffset. The loop ends when the tool is left or a dimension
// cannot be created.
void DIMEN_HVPBaseUIO(short subtype) {
    Pt3D pts[2];
    if (HVPHandleBaseLineInputs(subtype, pts, 2)) {
        DimenClass* first = CreateDimension(subtype, 1, pts, 2, 0.0);
        DimenClass* last = first;
        EVT_Snap().AssignInputPts(&pts[1], 1);
        while (!NewOption && last) {
            Pt3D n;
            if (!HVPHandleBaseLineInputs(subtype, &n, 1)) continue;
            Pt3D a = first->GetPts(0), b = n;
            const Pt3D l0 = last->dimLinePts[0], l3 = last->dimLinePts[3];
            const Pt3D w = Unit(last->witnessPts[1] - last->witnessPts[0]);
            const double next = first->dimData.nextOffset;
            // The new line passes through the middle of the measured points, projected onto the
            // previous line and pushed out by nextOffset. With points (0,0) and (20,0), a previous
            // line at y = 5 and nextOffset 3, m is (10,8).
            Pt3D m = OnLine(Scaled(a + b, 0.5), l0, l3) + Scaled(w, next);
            DSP_DrawPnt(m);
            const Pt3D g = OnLine(n, l0, l3), h = OnLine(last->GetPts(0), l0, l3);
            const double d1 = (n - g).length(), d2 = (last->GetPts(0) - h).length();
            const Pt3D v = Unit(g - n);
            Pt3D three[3] = {a, b, m};
            // Positive when the new point lies on the same side of the previous line as the
            // measured points. A point on or beyond that line gives no useful distance to stack
            // from, so the dimension is placed by the defaults.
            if (Dot(w, v) > 0) {
                // Continuing the example with a firstOffset of 5, the new point (20,0) is as far
                // from the line as the start point, so x is 5 + 3 = 8. A new point at (20,2) is
                // nearer, at 3, and x is 3 + 3 = 6. Offsets below 0.001 fall back to the default
                // placement.
                const double x = d1 < d2 ? d1 + next : last->dimData.firstOffset + next;
                last = x >= 0.001 ? CreateDimension(subtype, 1, three, 3, x)
                                  : CreateDimension(subtype, 1, three, 2, 0.0);
            } else {
                last = CreateDimension(subtype, 1, three, 2, 0.0);
            }
            EVT_Snap().AssignInputPts(&b, 1);
        }
    }
    EVT_SetLanrekCursor(38);
}

// Each dimension starts where the previous one ended and lies on the same line. With the previous
// line at y = 5, a start at (10,0) and a new point (16,2), the middle (13,1) is projected to
// (13,5). The offset passed is 0, so CreateDimension derives it from that third point.
void DIMEN_HVPChainUIO(short subtype) {
    Pt3D pts[2];
    if (HVPHandleChainInputs(subtype, pts, 2)) {
        DimenClass* last = CreateDimension(subtype, 1, pts, 2, 0.0);
        while (!NewOption && last) {
            Pt3D n;
            if (!HVPHandleChainInputs(subtype, &n, 1)) continue;
            const Pt3D a = last->GetPts(1);
            Pt3D three[3] = {a, n,
                             OnLine(Scaled(a + n, 0.5), last->dimLinePts[0], last->dimLinePts[3])};
            last = CreateDimension(subtype, 1, three, 3, 0.0);
        }
    }
    EVT_SetLanrekCursor(38);
}

// Runs one orientation in three modes chosen on the prompt bar: 0 for single dimensions, 1 for a
// baseline and 2 for a chain. option refers to the caller's variable, so the mode last used is
// selected again when the tool is next started.
template <typename Option>
void LinearModes(short subtype, Option& option, short const pictures[3], short const help[3]) {
    if (Prompt) {
        Prompt->Open();
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptMode, i, 1, pictures[i], 0, "", SS_Text(help[i]).c_str());
        Prompt->selected = static_cast<unsigned char>(option);
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (Prompt) option = static_cast<Option>(Prompt->selected);
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        if (option == 1) {
            DIMEN_HVPBaseUIO(subtype);
        } else if (option == 2) {
            DIMEN_HVPChainUIO(subtype);
        } else {
            Pt3D pts[2];
            if (HVPHandleInputs(subtype, pts)) CreateDimension(subtype, 1, pts, 2, 0.0);
        }
        // Runs after a mode returns and before NewOption is tested again; the next turn then reads
        // the mode from the prompt bar.
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

} // namespace

void DIMEN_HorizUIO() {
    static constexpr short pictures[3] = {1200, 1125, 1126}, help[3] = {3290, 3292, 3294};
    LinearModes(kDimSubHorizontal, LastHorzOption, pictures, help);
}

void DIMEN_VertUIO() {
    static constexpr short pictures[3] = {1201, 1130, 1131}, help[3] = {3298, 3300, 3302};
    LinearModes(kDimSubVertical, LastVertOption, pictures, help);
}

// Has no prompt bar and no baseline or chain mode, just single dimensions.
void DIMEN_ParaUIO() {
    while (!NewOption) {
        Pt3D pts[2];
        if (HVPHandleInputs(kDimSubParallel, pts)) CreateDimension(kDimSubParallel, 1, pts, 2, 0.0);
    }
}

// ---- Radius and diameter

namespace {

// Lets the dimension just made be dragged while the tool waits for the next circle. The snap mask
// is set again afterwards because the pick in progress needs to stay on entities.
short UpdateRadialDim(EVT_DAClass*, Pt3D pt, short) {
    if (lastDim && lastDim->m_flags.selected) {
        MoveDimension(lastDim, pt);
        EVT_Snap().SetMaskOnOnly(-SNAP_ONENTITY, 0);
    }
    return 0;
}

short UpdateLengthDim(EVT_DAClass*, Pt3D pt, short) {
    if (lastDim && lastDim->m_flags.selected) MoveDimension(lastDim, pt);
    return 0;
}

// A circle, an arc or a drawing view's line of a round model edge.
bool RoundPick(EntData* e) {
    if (!e) return false;
    if (e->m_flags.type == ENT_CIRCLE) return true;
    return e->m_flags.type == ENT_LINE && e->m_flags.IsSubType(255) == ENT_SUB_LINE_SEGMENTS &&
           AUXVIEW_EdgeType(e, nullptr, nullptr, nullptr, nullptr) == 10;
}

// A circle or arc, or a view's round edge, under one pick (ellipses are not taken); null when
// the tool ended.
EntData* SelectCircleDA(Pt3D* pt) {
    // A pick on anything unsuitable is ignored and the user is asked again. The snap masks are
    // restored on the way out whether or not something was picked, and a pick made as the tool
    // ends is dropped.
    SCData& snap = EVT_Snap();
    snap.SetMaskOnOnly(-SNAP_ONENTITY, 0);
    EntData* ent = nullptr;
    while (!NewOption) {
        EVT_DAClass acc(1, 1);
        acc.dragCB = UpdateRadialDim;
        acc.GetPlanarPoints(1);
        if (NewOption || acc.count < 1) continue;
        EntData* e = snap.GetSnapEntity();
        if (RoundPick(e)) {
            ent = e;
            *pt = acc.GetPts(0);
            break;
        }
    }
    snap.UpdateInternalMasks();
    return NewOption ? nullptr : ent;
}

// The common loop of the four radius and diameter tools. The cast to a curve rests on
// SelectCircleDA letting through circles and lines alone. lastDim is replaced after a successful
// pick, which keeps the previous dimension draggable until then.
void RadialTool(short qbarKind, unsigned prompt, unsigned char subtype) {
    QBLoadDimension(qbarKind);
    QBAR_Activate(QBDimension, 1);
    while (!NewOption) {
        EVT_SetLanrekCursor(31);
        Message(prompt);
        Pt3D pt;
        EntData* circle = SelectCircleDA(&pt);
        if (circle) lastDim = MakeRadial(static_cast<CurveClass*>(circle), &pt, subtype, 1);
        EVT_SetLanrekCursor(38);
    }
    QBAR_Activate(nullptr, 1);
}

} // namespace

void DIMEN_RadialOut() {
    RadialTool(2, 462, kDimSubRadius);
}
void DIMEN_RadialIn() {
    RadialTool(2, 459, kDimSubRadiusLeader);
}
void DIMEN_DiamOut() {
    RadialTool(3, 456, kDimSubDiameter);
}
void DIMEN_DiamIn() {
    RadialTool(3, 458, kDimSubDiameterLeader);
}

// ---- Angular and length

void DIMAngularUIO() {
    // Here the picks come from the corner tool's two-curve selection, which is given the palette,
    // and the angle is placed at once at the midpoint of the picks, without a drag.
    QBLoadDimension(4);
    QBAR_Activate(QBDimension, 1);
    lastDim = nullptr;
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(kDimensionPalette, &palette);
    while (!NewOption) {
        EVT_SetLanrekCursor(60);
        Message(453);
        const std::string second = SS_Text(kStr454_SelectSecondLineOf);
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D corner, picks[2];
        if (!CORNER_Get2Curves(4, curves, &corner, picks, second.c_str(), second.c_str(),
                               palette) ||
            NewOption || !curves[0] || !curves[1]) {
            EVT_SetLanrekCursor(38);
            continue;
        }
        // Other curves can be picked but have no single direction to measure, so the user is told
        // and may pick again.
        if (curves[0]->m_flags.type != ENT_LINE || curves[1]->m_flags.type != ENT_LINE) {
            SYS_AlertDialog(1, SS_Text(kStr3267_AngularToolMeasuresAngle).c_str(),
                            SS_Text(kStr3268_AngularDimension).c_str());
            EVT_SetLanrekCursor(38);
            continue;
        }
        auto* d = new (std::nothrow) AngularDimen(&gDimenData);
        if (d) {
            d->dimData.dimNumDecimals = static_cast<unsigned char>(gAngularNumDec);
            d->SetText(gAngDimStr);
            d->SetAxis(XAxis(), YAxis());
            DIMSetDimensionLayer(d);
            const Pt3D mid = Scaled(picks[0] + picks[1], 0.5);
            EntData* lines[2] = {curves[0], curves[1]};
            Pt3D pts[6];
            if (DIMANGLE_ProcessAngularLines(*d, lines, mid, pts, 1)) {
                pts[4] = pts[5] = mid;
                // Links are made once the angle is known to be computable; the failing branch has
                // none to take back.
                LINK_AddPCLink(curves[0], d, kDimLinkRadial, 0, 1);
                LINK_AddPCLink(curves[1], d, kDimLinkRadial, 0, 1);
                d->AssignPts(pts, 6);
                d->SetStyle(gDimenData.fontStyle);
                d->Regen();
                AngularDimen::ResetQuadLocation(*d);
                Finish(d, kUndoAngle);
                lastDim = d;
            } else {
                Discard(d);
            }
        }
        EVT_SetLanrekCursor(38);
    }
    QBAR_Activate(nullptr, 1);
}

// Measures the length along one curve between two points on it. The curve is the one under the
// last pick, and both points must project onto it within 0.001; otherwise the picks are dropped
// and the user starts again.
void DIMEN_LengthUIO() {
    QBLoadDimension(1);
    QBAR_Activate(QBDimension, 1);
    lastDim = nullptr;
    while (!NewOption) {
        gSnapCurve1 = gSnapCurve2 = gSnapEnt1 = gSnapEnt2 = nullptr;
        EVT_DAClass acc(2, 2);
        acc.dragCB = UpdateLengthDim;
        Message(4663);
        acc.GetPlanarPoints(1);
        gSnapCurve1 = EVT_Snap().GetSnapCurve();
        if (!gSnapCurve1) gSnapCurve1 = EVT_Snap().GetSnapEntity();
        if (NewOption || acc.count < 2 || !IsCurve(gSnapCurve1)) continue;
        auto* curve = static_cast<CurveClass*>(gSnapCurve1);
        Pt3D p[2] = {acc.GetPts(0), acc.GetPts(1)};
        double t[2] = {0, 0};
        bool on = true;
        for (int i = 0; i < 2; ++i) {
            Pt3D foot;
            if (!curve->ProjectPoint(0, p[i], &foot, nullptr, &t[i]) ||
                (foot - p[i]).length() > 0.001)
                on = false;
        }
        if (!on) continue;
        auto* d = new (std::nothrow) LengthDimen(&gDimenData);
        if (!d) continue;
        d->SetAxis(XAxis(), YAxis());
        DIMSetDimensionLayer(d);
        d->AssignPts(p, 2);
        d->SetText(gDimenStr);
        LINK_AddPCLink(curve, d, kDimLinkLinear, 0, 1);
        d->startParam = t[0];
        d->endParam = t[1];
        d->parentPointId1 = static_cast<int32_t>(GetId(curve, p[0]));
        d->parentPointId2 = static_cast<int32_t>(GetId(curve, p[1]));
        // The start parameter must not exceed the end. Picks at 0.8 and then 0.3 are stored as 0.3
        // and 0.8, and the point ids are swapped with them so that each id stays with its
        // parameter.
        if (t[0] > t[1]) {
            std::swap(d->startParam, d->endParam);
            std::swap(d->parentPointId1, d->parentPointId2);
        }
        if (!d->Regen()) {
            Discard(d);
            continue;
        }
        Finish(d, kUndoLinear);
        lastDim = d;
    }
    EVT_SetLanrekCursor(38);
    QBAR_Activate(nullptr, 1);
}

// ---- Centre marks, balloons, ordinates

void DIMCenterMarkUIO() {
    DIMEN_LoadCenterMarkQBar();
    DimenClass* last = nullptr;
    while (!NewOption && gSelect) {
        // Shows the latest mark in the quick bar again, since the selection was cleared at the end
        // of the previous turn.
        if (last) QBAR_Hilite(last);
        // Circles and arcs, and lines: a drawing view's edge of a circular model edge qualifies.
        SelectStruct request = gSelect->filter;
        ENTSEL_SetMask(request.typeMask, ENT_CIRCLE, 3);
        ENTSEL_SetMask(request.typeMask, ENT_LINE, 1);
        Message(451);
        const short picked = gSelect->GetSelect(request, 1, false);
        if (!NewOption && picked > 0) {
            // The entities are copied out first, so the walk does not depend on the selection
            // records staying the same while marks are made and drawn.
            std::vector<EntData*> order;
            for (int32_t i = 0; i < gSelect->count; ++i)
                if (EntData* e = gSelect->records[i].entity) order.push_back(e);
            for (EntData* e : order) {
                Pt3D centre, axis;
                double radius = 0, second = 0;
                const bool qualifies =
                    e->m_flags.type == ENT_CIRCLE ||
                    (e->m_flags.type == ENT_LINE && e->m_flags.IsSubType(255) == 2 &&
                     AUXVIEW_EdgeType(e, &centre, &radius, &second, &axis) == 10);
                // Lines are let through by the filter, so those that do not stand for a round edge
                // are skipped here without a message.
                if (!qualifies) continue;
                auto* d = new (std::nothrow) CenterMark(&gDimenData);
                if (!d) continue;
                DIMSetDimensionLayer(d);
                LINK_AddPCLink(e, d, kDimLinkRadial, 0, 1);
                d->m_flags.SetSubType(kDimSubCentreMark);
                CenterMark::AxisOverlap(*d, gCenterMarkOverlap, 1);
                // A mark that cannot be built is dropped and the remaining entities are still
                // handled. Each mark made is an undo step of its own.
                if (!d->Regen()) {
                    Discard(d);
                    continue;
                }
                thelist->Insert(d);
                RecordNew(d, kUndoCentre);
                d->DrawAllWindows(kDrawNormal);
                last = d;
            }
        }
        // A command picked meanwhile keeps the selection made for it.
        if (!NewOption) gSelect->DeSelect(1);
    }
    QBAR_Activate(nullptr, 1);
}

namespace {

constexpr short kBalloonPictures[9] = {550, 551, 552, 553, 554, 555, 556, 557, 220};
// Runs parallel to the pictures above: both are indexed by the prompt bar position, so an entry
// added or moved in one must be matched in the other.
constexpr unsigned char kBalloonKinds[9] = {84, 85, 86, 87, 88, 89, 90, 91, 103};

short UpdateBalloon(EVT_DAClass*, Pt3D, short) {
    return 0;
}

} // namespace

// The outer loop follows the style chosen on the prompt bar and reloads the quick bar; the inner
// loop places balloons until NewOption is set. The stored option is brought back to 0 if it is
// outside 0 to 8, because it indexes the style tables.
void DIMEN_BalloonUIO() {
    if (LastBalloonOption < 0 || LastBalloonOption > 8) LastBalloonOption = 0;
    if (Prompt) {
        Prompt->Open();
        // The help texts are two ids apart, so style 3 uses the id 6 above the first.
        for (unsigned char i = 0; i < 9; ++i)
            Prompt->Add(kPromptMode, i, 1, kBalloonPictures[i], 0, "",
                        SS_Text(kStr3272_CircleBalloon + 2u * i).c_str());
        Prompt->selected = static_cast<unsigned char>(LastBalloonOption);
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (Prompt) LastBalloonOption = Prompt->selected;
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        if (gSelect) gSelect->DeSelect(1);
        DimBalloonLoadQBar();
        while (!NewOption) {
            Message(449);
            EVT_DAClass acc(2, 2);
            acc.dragCB = UpdateBalloon;
            acc.GetPlanarPoints(1);
            if (NewOption || acc.count < 2) continue;
            auto* d = new (std::nothrow) BalloonDim(&gDimenData);
            if (!d) continue;
            d->SetAxis(XAxis(), YAxis());
            DIMSetDimensionLayer(d);
            const Pt3D pts[2] = {acc.GetPts(0), acc.GetPts(1)};
            d->AssignPts(pts, 2);
            const short option = LastBalloonOption;
            const unsigned char kind = option >= 0 && option <= 8 ? kBalloonKinds[option] : 103;
            d->m_flags.SetSubType(kind);
            d->SetTextStr(kDimTextValue, gBalloonStrA);
            BalloonDim::SetWidth(*d, gBalloonWidth);
            // The split styles alone have a second text, at index 1.
            if (kind == kDimSubSplitCircle || kind == kDimSubSplitSquare)
                d->SetTextStr(1, gBalloonStrB);
            d->Regen();
            Finish(d, kUndoBalloon);
        }
        QBAR_Activate(nullptr, 1);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

namespace {

// The ordinate from which the current series is measured; null until the first one exists. It is
// reset when a series starts.
DimenClass* pOriginOrdinate = nullptr;

// Needs room for three points and fills in the third itself, firstOffset away from the measured
// point. For a horizontal ordinate on the default axes, a point at (4,2) with an offset of 1 puts
// it at (4,3). The new ordinate is inserted and recorded here, so the series can be undone one by
// one.
DimenClass* MakeOrdinate(Pt3D* points, bool vertical) {
    auto* d = new (std::nothrow) OrdinateDim(&gDimenData);
    if (!d) return nullptr;
    d->SetAxis(XAxis(), YAxis());
    DIMSetDimensionLayer(d);
    d->m_flags.SetSubType(vertical ? kDimSubOrdinateV : kDimSubOrdinateH);
    points[2] =
        points[1] + Scaled(vertical ? d->dimData.xAxis : d->dimData.yAxis, d->dimData.firstOffset);
    d->AssignPts(points, 3);
    d->SetText(gOrdinateStr);
    d->Regen();
    thelist->Insert(d);
    RecordNew(d, vertical ? kUndoOrdV : kUndoOrdH);
    d->DrawAllWindows(kDrawNormal);
    QBAR_Hilite(d);
    return d;
}

// Ordinates are made inside this callback as points arrive, not after the collection. With code 1
// the newest point becomes an ordinate; with other codes a selected dimension may be dragged.
short UpdateOrdinate(EVT_DAClass* acc, Pt3D pt, short code, bool vertical) {
    if (code == 1) {
        if (acc->count <= 0) return 1;
        if (!pOriginOrdinate && acc->count == 1) {
            // The origin of the series stays marked while the ordinates are placed.
            DSP_DrawHilitePnt(acc->GetPts(0), 2);
            EVT_SetLanrekCursor(vertical ? 42 : 40);
            Message(vertical ? 445 : 442);
        } else {
            Message(vertical ? 446 : 443);
        }
        // The first point serves as both origin and measured point. Later ones pair the origin's
        // point with the newest, which also works after the accumulator has been emptied, when the
        // new point is again number 0.
        Pt3D points[3] = {pOriginOrdinate ? pOriginOrdinate->GetPts(0) : acc->GetPts(0),
                          acc->GetPts(acc->count - 1), Pt3D()};
        if (!pOriginOrdinate) {
            DimenClass* origin = MakeOrdinate(points, vertical);
            if (origin) {
                // The flag is set after the ordinate was built, so it needs a second regeneration
                // to show. The same holds for the link of the later ordinates.
                origin->dimData.dimFlags |= 0x10;
                origin->Regen();
                pOriginOrdinate = origin;
            }
        } else if (DimenClass* d = MakeOrdinate(points, vertical)) {
            LINK_AddPCLink(pOriginOrdinate, d, kDimLinkOrdinateOrigin, 0, 1);
            d->Regen();
        }
        return 1;
    }
    if (gSelect && ENTSEL_GetFlagCount(1) > 0) {
        // When snapping has no input point left, it is given the origin's, so the series keeps its
        // reference.
        if (pOriginOrdinate && EVT_Snap().inputCount == 0) {
            Pt3D p = pOriginOrdinate->GetPts(1);
            EVT_Snap().AssignInputPts(&p, 1);
        }
        EntData* first = gSelect->First();
        if (first && first->m_flags.type == ENT_DIMEN) MoveDimension(first, pt, 0);
    }
    return 1;
}

short UpdateHOrdinate(EVT_DAClass* acc, Pt3D pt, short code) {
    return UpdateOrdinate(acc, pt, code, false);
}
short UpdateVOrdinate(EVT_DAClass* acc, Pt3D pt, short code) {
    return UpdateOrdinate(acc, pt, code, true);
}

void DIMOrdinateUIO(short kind) {
    DIMEN_LoadOrdinateQBar();
    EVT_DAClass acc(2, 2);
    if (gSelect) gSelect->DeSelect(1);
    pOriginOrdinate = nullptr;
    if (kind == kDimSubHorizontal) {
        EVT_SetLanrekCursor(39), Message(444), acc.dragCB = UpdateHOrdinate;
    } else if (kind == kDimSubVertical) {
        EVT_SetLanrekCursor(41), Message(447), acc.dragCB = UpdateVOrdinate;
    } else {
        EVT_SetLanrekCursor(43), Message(448);
    }
    acc.showPts = 0;
    // This first collection yields the origin and one ordinate. The loop below then reuses the
    // same accumulator, emptied before each round, for as many more as the user wants.
    acc.GetPlanarPoints(1);
    if (!NewOption) {
        if (pOriginOrdinate) QBAR_Hilite(pOriginOrdinate);
        while (!NewOption) {
            acc.count = 0;
            acc.GetPlanarPoints(1);
        }
    }
    EVT_SetLanrekCursor(38);
    QBAR_Activate(nullptr, 1);
}

} // namespace

void DIMEN_OrdinateUIO() {
    if (LastOrdOption < 0 || LastOrdOption > 1) LastOrdOption = 0;
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptMode, 0, 1, 1127, 0, "", SS_Text(kStr3296_HorizontalOrdinates).c_str());
        Prompt->Add(kPromptMode, 1, 1, 1132, 0, "", SS_Text(kStr3304_VerticalOrdinates).c_str());
        Prompt->selected = static_cast<unsigned char>(LastOrdOption);
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (Prompt) LastOrdOption = Prompt->selected;
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        if (LastOrdOption == 0) DIMOrdinateUIO(kDimSubHorizontal);
        if (LastOrdOption == 1) DIMOrdinateUIO(kDimSubVertical);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

// ---- The callout tool: datum features, datum targets and feature control frames

namespace {

constexpr short kCalloutPictures[3] = {5045, 5046, 5047};
// A datum feature is the second balloon frame.
constexpr unsigned char kDatumFeatureFrame = kDimSubBalloonFirst + 1;

// The leader point and the frame position, in the order clicked; false when the tool was left.
bool CalloutPoints(unsigned prompt, Pt3D out[2]) {
    // Both points are required; with fewer, out is left untouched.
    Message(prompt);
    EVT_DAClass acc(2, 2);
    acc.GetPlanarPoints(1);
    if (NewOption || acc.count < 2) return false;
    out[0] = acc.GetPts(0);
    out[1] = acc.GetPts(1);
    return true;
}

void PlaceCallout(DimenClass* d, Pt3D const pts[2]) {
    d->SetAxis(XAxis(), YAxis());
    DIMSetDimensionLayer(d);
    d->AssignPts(pts, 2);
}

// One loop for two symbols built on the balloon: a target is a split circle with two texts and the
// set width, a feature is a frame with one text whose width follows its letter.
void DatumUIO(bool target) {
    if (gSelect) gSelect->DeSelect(1);
    if (target)
        DIMEN_LoadDatumTargetQBar();
    else
        DIMEN_LoadDatumFeatureQBar();
    while (!NewOption) {
        Pt3D pts[2];
        if (!CalloutPoints(target ? 3732 : 3731, pts)) continue;
        auto* d = new (std::nothrow) BalloonDim(&gDimenData);
        if (!d) continue;
        PlaceCallout(d, pts);
        d->m_flags.SetSubType(target ? (unsigned char)kDimSubSplitCircle : kDatumFeatureFrame);
        if (target) {
            d->SetTextStr(kDimTextValue, gDatumTargetStrA);
            d->SetTextStr(1, gDatumTargetStrB);
            BalloonDim::SetWidth(*d, gBalloonWidth);
        } else {
            d->SetTextStr(kDimTextValue, gBalloonStrA);
            // The frame is twice the letter's height wide.
            TextClass* t = d->GetTextPtr(kDimTextValue);
            // The text has to be set before this, as its height decides the width: a height of
            // 0.125 gives a frame 0.25 wide. Without a text or a positive height the set balloon
            // width is used.
            const double h = t ? t->GetHtInfo(nullptr, nullptr, 1) : 0.0;
            BalloonDim::SetWidth(*d, t && h > 0 ? 2.0 * h : gBalloonWidth);
        }
        d->SetScaleWithText(1);
        d->dimData.arrowLeader = 0;
        d->ArrowType(target ? 11 : 9);
        d->Regen();
        Finish(d, kUndoBalloon);
    }
    QBAR_Activate(nullptr, 1);
}

// The points are asked for before the dialog opens, and the entity is made from the dialog's
// contents once it has been accepted. If none results, the user is simply asked for the next two
// points.
void FeatureFrameUIO() {
    if (gSelect) gSelect->DeSelect(1);
    QBAR_Activate(nullptr, 1);
    while (!NewOption) {
        Pt3D pts[2];
        if (!CalloutPoints(3263, pts)) continue;
        kvoGDTDlgC dialog(nullptr, 0, 0x4000001);
        // A cancelled dialog makes nothing; the next two points are asked for.
        if (!dialog.Manage()) continue;
        GDTDim* g = dialog.InitGDTEnt(nullptr);
        if (!g) continue;
        PlaceCallout(g, pts);
        g->Regen();
        Finish(g, kUndoCallout);
    }
}

} // namespace

void DIMEN_CalloutUIO() {
    if (LastGDTSelect > 2) LastGDTSelect = 0;
    if (Prompt) {
        Prompt->Open();
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptMode, i, 1, kCalloutPictures[i], 0, "",
                        SS_Text(kStr3733_DatumFeature + i).c_str());
        Prompt->selected = LastGDTSelect;
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        if (LastGDTSelect == 2)
            FeatureFrameUIO();
        else
            DatumUIO(LastGDTSelect == 1);
        QBAR_Activate(nullptr, 1);
        // The mode is read back after a loop returns, so the first turn uses the mode remembered
        // from last time. Values above 2 become 0.
        if (Prompt) LastGDTSelect = Prompt->selected > 2 ? 0 : Prompt->selected;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

// ---- The tool

void DIMEN_uio() {
    if (gSelect) gSelect->DeSelect(1);
    PopUpClass* palette = nullptr;
    // Item 0 is also what remains when the palette cannot be found, so the smart tool is the
    // fallback.
    short item = 0, sub = 0;
    if (POPUP_GetPopup(kDimensionPalette, &palette)) palette->GetCurOption(&item, &sub);
    lastDim = nullptr;
    // Set for as long as a tool loop runs and cleared on the common way out below the switch, so a
    // new case must leave by break, not by return.
    gToolLoopRunning = 1;
    switch (item) {
    case 0:
        DIMEN_DIMSmartUIO(0);
        break;
    case 1:
        DIMEN_HorizUIO();
        break;
    case 2:
        DIMEN_VertUIO();
        break;
    case 3:
        DIMEN_ParaUIO();
        break;
    case 4:
        DIMEN_OrdinateUIO();
        break;
    // The pairing of items 5 to 8 with the loops is crosswise on purpose.
    case 5:
        DIMEN_RadialOut();
        break;
    case 6:
        DIMEN_RadialIn();
        break;
    case 7:
        DIMEN_DiamIn();
        break;
    case 8:
        DIMEN_DiamOut();
        break;
    case 9:
        DIMAngularUIO();
        break;
    case 10:
        DIMCenterMarkUIO();
        break;
    case 11:
        DIMEN_BalloonUIO();
        break;
    case 12:
        DIMEN_LengthUIO();
        break;
    case 13:
        DIMEN_CalloutUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
    gToolLoopRunning = 0;
}
