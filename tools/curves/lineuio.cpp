// The line tools: single, midpoint, connected and parallel lines, construction lines from the
// snap menu and from strokes, the line quick bar and copy mode; line ends dragged from or onto
// curves become tangent or perpendicular to them.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/curves/circle.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_mouse.h"
#include "tools/curves/curvetoolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

PopUpClass* line_popup = nullptr;
// Distance between a line and its parallel, shared by the drag in LineParallel and the typed field
// in QBLineParallel. LINE_uio gives it a default once, and after that the last dragged or typed
// distance is offered again.
double ParallelOffset = 1.0;
// Slots 0 to 2 hold the start, 3 to 5 the vector from start to end, 6 the length and 7 the angle.
// kLineLabels and kLineTypes use the same order, so the three have to change together.
double qbVals[10] = {};
// The curve AddLine put in last. connectLine starts the next segment at its end, and
// lineuio_QBCreate edits it in preference to the highlighted entity, so it is cleared whenever an
// option starts or ends.
EntData* previousCurve = nullptr;
// Points at an event object on the stack of LineRubber or LINEUIO_poly while that object collects
// points. The quick bar callbacks reach the running step through it, so it has to be null again
// before the object goes out of scope.
EVT_DAClass* currentDAEvt = nullptr;
bool gLineFirstRun = true;

namespace {

// Source line of the last parallel. A distance typed afterwards is measured from it, and null
// means there is nothing to offset.
LineClass* lastSelect = nullptr;
// Last pointer position of a parallel drag. It tells QBLineParallel on which side of the source a
// typed distance goes.
Pt3D lastOffsetPt;
// The chain's line or arc switch: -2 until the option key is first used, the key's state while it
// is held, 0 after release. connectLine draws a line for -2 and 0 and an arc for anything else.
int32_t arcOptionID = -2;
// Whether the chain's segment preview is drawn as a rubber band now.
bool gSegmentDrawn = false;
// Half the diameter last typed for a chain arc. QBLoadCircle shows twice this value when it has no
// arc to read.
double gChainRadius = 1.0;

// One end of a line being dragged: where it is, its window position, how it attaches (-1 no
// message, 3 on a curve, 20 free, 21 tangent, 22 perpendicular) and the curve it lies on.
struct EvtData {
    Pt3D pt;
    short h = -1, v = -1;
    short kind = -1;
    CurveClass* curve = nullptr;
};
// The ends whose messages were drawn last. They are kept because taking a message away means
// passing the same end to UpdateCursor once more.
EvtData lastSnap1, lastSnap2;

constexpr short kLineLabels[8] = {134, 135, 136, 150, 151, 152, 303, 154};
constexpr unsigned char kLineTypes[8] = {QB_POINT_X,  QB_POINT_Y,  QB_POINT_Z, QB_VECTOR_X,
                                         QB_VECTOR_Y, QB_VECTOR_Z, QB_LENGTH,  QB_ANGLE};

SCData& Snap() {
    return EVT_Snap();
}

// Without a current plane the world XY plane stands in, here and in the two axis functions below,
// so the callers need no null check of their own.
Pt3D WorkNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}
Pt3D WorkX() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
Pt3D WorkY() {
    return cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
}
Pt3D ViewDir() {
    return curview ? curview->viewNorm : WorkNormal();
}

bool IsLine(EntData* e) {
    return e && e->m_flags.type == ENT_LINE;
}
bool IsArc(EntData* e) {
    return e && e->m_flags.type == ENT_CIRCLE;
}

void Prompt1(short id) {
    PROMPT_Message(1, 0, CURVETOOL_Text(id).c_str());
}
void Prompt4(short id) {
    PROMPT_Message(4, 0, CURVETOOL_Text(id).c_str());
}

void SetOptionHook(short (*hook)(short)) {
    if (globals) globals->SetExecuteWhenOptionHit(hook);
}
int32_t OptionState() {
    return globals ? globals->m_optionKey : 0;
}
RGB8 PenColor() {
    return globals ? globals->m_linePen.GetRGB() : RGB8();
}

void LoadLineFields() {
    char labels[8][255];
    CURVETOOL_Labels(labels, kLineLabels, 8);
    QBAR_Load(8, labels, qbVals, kLineTypes);
}

// The eight values of a line from its start and end.
void LineValues(Pt3D const& s, Pt3D const& e) {
    // A line from (1, 1, 0) to (4, 5, 0) gives the vector 3, 4, 0 and the length 5.
    const Pt3D d = e - s;
    qbVals[0] = s.x;
    qbVals[1] = s.y;
    qbVals[2] = s.z;
    qbVals[3] = d.x;
    qbVals[4] = d.y;
    qbVals[5] = d.z;
    qbVals[6] = d.length();
    // The angle is taken from the work plane's X axis about its normal. A line of no length has no
    // direction, so it shows 0.
    qbVals[7] = d.length() > 0 ? V3_3PtAngle(WorkX(), Pt3D(0, 0, 0), d, WorkNormal()) : 0.0;
}

void QBarLineInit() {
    LoadLineFields();
    QBAR_SetCurrentEdit(0);
    QBAR_Activate(lineuio_QBCreate, 1);
}

// The width of the current view's visible model range.
double ViewWidth() {
    // With no view, or a view whose edges map to one model point, 100 is returned, so construction
    // lines still get a length.
    if (!curview) return 100.0;
    short r[4];
    curview->WinRect(r);
    Pt3D a, b;
    // Both edges are taken at mid height and mapped to the model, so the distance between them is
    // the width in model units at the current zoom.
    const short mid = static_cast<short>((r[1] + r[3]) / 2);
    curview->WinToMod(r[0], mid, &a.x, &a.y, &a.z);
    curview->WinToMod(r[2], mid, &b.x, &b.y, &b.z);
    const double w = (b - a).length();
    return w > 0 ? w : 100.0;
}

// A construction line through p along axis, across the view.
void AdjustInfinite(LineClass* line, Pt3D const& p, Pt3D axis) {
    axis.normalize();
    const double w = ViewWidth();
    // Multiplying a Pt3D by a number gives a vector of that length, so each end lies one view
    // width from p. In a view 100 wide the line is 200 long with p in its middle.
    Pt3D two[2] = {p - axis * w, p + axis * w};
    if (axis.length() == 0) two[1] = p;
    line->AssignPts(two, 2);
}

// The new line belongs to the caller until it goes into the entity list; LINE_Construct deletes it
// when the step is given up.
LineClass* GetConstructionLine() {
    auto* line = new LineClass();
    line->SetConstruct();
    return line;
}

// Makes an undo step of its own for one new entity. The entry is a removal, because undoing a
// creation means taking the entity out again.
void RecordNew(EntData* e, short label) {
    if (!undo || !e) return;
    undo->InitList(CURVETOOL_Text(label).c_str(), 1);
    e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
}

// Call this before moving the entity's points, as the callers here do, since the undo entry is
// made from the entity as it stands at that moment.
void RecordChange(EntData* e, short label) {
    if (!undo || !e) return;
    undo->InitList(CURVETOOL_Text(label).c_str(), 1);
    e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    undo->CloseList();
}

// ---- Tangent and perpendicular ends

void SetSCAlignments(short on) {
    // ResolveEnds switches these two snaps off while it places the ends itself, and UpdateLine
    // switches them on again in mode 3.
    Snap().SetFilterOption(SNAP_TANGENT, on, 0);
    Snap().SetFilterOption(SNAP_ALIGNMENT, on, 0);
}

void UpdateOneCursor(EvtData const& end) {
    if (end.kind == 21) Snap().DrawOneMessage(end.pt, SNAP_TANGENT);
    if (end.kind == 22) Snap().DrawOneMessage(end.pt, SNAP_PERPENDICULAR);
}

// The first pair holds the messages on screen and the second the new ones. The old pair goes
// first, and null is accepted for either, so passing null for the new pair just clears.
void UpdateCursor(EvtData* a, EvtData* b, EvtData* c, EvtData* d) {
    for (EvtData* e : {a, b})
        if (e && e->kind != -1) UpdateOneCursor(*e);
    for (EvtData* e : {c, d})
        if (e) UpdateOneCursor(*e);
}

Pt3D CurveEnd(CurveClass* c, double t) {
    Pt3D p;
    c->CalcOnePoint(0, t, &p, nullptr);
    return p;
}

// Several tangent points are possible, such as the two from a point outside a circle, and the one
// nearest ref wins. That keeps the line on the side where the pointer or the earlier attachment
// is.
Pt3D FindBestTangent(Pt3D const& ref, Pt3D const* pts, short n, CurveClass* curve) {
    if (n == 1) return pts[0];
    if (n > 1) {
        double best = 1e12;
        Pt3D out = pts[0];
        for (short i = 0; i < n; ++i) {
            const double d = (pts[i] - ref).length();
            if (d < best) {
                best = d;
                out = pts[i];
            }
        }
        return out;
    }
    // With no tangent point the curve's end nearer in parameter to ref's projection is used: 0.3
    // gives the start, 0.5 and above the far end.
    Pt3D foot;
    double t = 0;
    curve->ProjectPoint(1, ref, &foot, nullptr, &t);
    return CurveEnd(curve, t < 0.5 ? 0.0 : 1.0);
}

// The tangent point on curve from `from` nearest near, or the perpendicular foot of from
// clamped to the curve's ends; false when the curve gives nothing.
bool AttachPoint(CurveClass* curve, short kind, Pt3D const& from, Pt3D const& near, Pt3D* out) {
    if (kind == 21) {
        Pt3D pts[16];
        // Goes in as the room in pts and comes back as the number of points found, which may be 0;
        // FindBestTangent handles that case.
        short n = 16;
        if (!curve->TangentPoints(from, pts, &n)) return false;
        *out = FindBestTangent(near, pts, n, curve);
        return true;
    }
    Pt3D foot;
    double t = 0;
    if (!curve->ProjectPoint(1, from, &foot, nullptr, &t)) return false;
    // The curve runs from parameter 0 to 1. A foot at 1.2 lies on the extension past the end, so
    // the end point takes its place and the line still touches the curve itself.
    if (t < 0) foot = CurveEnd(curve, 0);
    if (t > 1) foot = CurveEnd(curve, 1);
    *out = foot;
    return true;
}

// Projects along the view direction and not along the plane's normal, so the moved point stays
// under the pointer on screen.
Pt3D OntoCurvePlane(CurveClass* c, Pt3D const& p) {
    Pt3D n(0, 0, 1), o;
    CURVE_GetPlane(c, &n, &o);
    return V3ProjPoint(p, ViewDir(), n, o);
}

// Handles a line with one attached end. A null curve marks the free end, and the points are
// changed only when an attachment is found.
void TangentPerpPt(EvtData* start, EvtData* end, short h, short v) {
    if (start->curve == nullptr && end->curve) {
        Pt3D p;
        // The far end jumps to the tangent or perpendicular point only while that point is close
        // to the pointer at h, v. Otherwise the line would pull away from where the user is
        // pointing.
        if (AttachPoint(end->curve, end->kind, start->pt, end->pt, &p) &&
            Snap().PointInRegion(h, v, p)) {
            end->pt = p;
            return;
        }
    } else if (start->curve && end->curve == nullptr) {
        // The start slides along its own curve as the pointer moves. The free end is first brought
        // into that curve's plane, because the attachment is worked out there.
        const Pt3D e = OntoCurvePlane(start->curve, end->pt);
        Pt3D p;
        if (AttachPoint(start->curve, start->kind, e, start->pt, &p)) {
            start->pt = p;
            end->pt = e;
            return;
        }
    }
    // Nothing fitted, so both ends count as free: the points stay where they were and no message
    // is drawn for them.
    start->kind = end->kind = 20;
}

} // namespace

// Decides how a line from p, on the curve, to q attaches: 21 tangent, 22 perpendicular, 20 free.
// The answer depends on whether the line leaves nearer to the curve's direction or nearer to
// square across it.
short SetTangentOrPerp(CurveClass* curve, Pt3D const& p, Pt3D const& q) {
    if (!curve) return 20;
    Pt3D n(0, 0, 1);
    if (curve->m_flags.type == ENT_LINE && curve->NumDefPts >= 2) {
        // A straight line has no plane of its own, so the one it spans with q is used. When q lies
        // on the line there is no such plane, and the length test below leaves q unprojected.
        n = ((curve->m_pts[1] - curve->m_pts[0]) ^ (q - curve->m_pts[0])).normal();
    } else {
        Pt3D o;
        CURVE_GetPlane(curve, &n, &o);
    }
    const Pt3D q2 = n.length() > 0 ? V3ProjPoint(q, ViewDir(), n, p) : q;
    Pt3D foot, t;
    double param = 0;
    curve->ProjectPoint(1, p, &foot, &t, &param);
    // Both directions need unit length so that their dot product is the cosine of the angle
    // between them.
    t.normalize();
    const Pt3D d = (q2 - p).normal();
    // The limit is the cosine of 45 degrees. Against a tangent (1, 0, 0), the direction (0.8, 0.6,
    // 0) gives 0.8 and is tangent, while (0.6, 0.8, 0) gives 0.6 and is perpendicular. Along a
    // straight line a tangent would just be the line itself, so that end is free.
    if (std::fabs(CURVETOOL_Dot(t, d)) >= 0.707) return curve->m_flags.type == ENT_LINE ? 20 : 21;
    return 22;
}

namespace {

// Resolves the two ends of a dragged line: S and E may attach to curves.
void ResolveEnds(EVT_DAClass* acc, Pt3D& s, Pt3D& e) {
    EvtData start, end;
    start.pt = s;
    start.h = acc->downWinX;
    start.v = acc->downWinY;
    auto* downCurve = acc->downSnapCurve;
    if (acc->downSnapKind == 3) {
        if (downCurve && downCurve->ClassType() == ENT_CLASS_CURVE) {
            acc->planeMode = 1;
            acc->planeNormal = WorkNormal();
            short h = 0, v = 0;
            if (curview) curview->ModToWin(e, &h, &v);
            // The attachment is chosen once the pointer is more than 8 window units from the
            // press, across and down added: 5 and 3 still wait, 5 and 4 decide. The kind then
            // stops being 3, so it does not flip during the rest of the drag.
            if (std::abs(h - acc->downWinX) + std::abs(v - acc->downWinY) > 8)
                acc->downSnapKind = SetTangentOrPerp(downCurve, s, e);
        } else {
            acc->downSnapKind = 20;
        }
    }
    // While the choice is still open the start is treated as free, so the band simply follows the
    // pointer.
    start.kind = acc->downSnapKind == 3 ? short(20) : acc->downSnapKind;
    start.curve = (start.kind == 21 || start.kind == 22) ? downCurve : nullptr;
    end.pt = e;
    auto* under = dynamic_cast<CurveClass*>(Snap().GetSnapCurve());
    // The curve the drag began on is left out, so one curve cannot hold both ends of the line.
    if (under && under->ClassType() == ENT_CLASS_CURVE && under != downCurve &&
        Snap().GetCurSnapType() == SNAP_ONENTITY) {
        end.kind = SetTangentOrPerp(under, e, s);
        end.curve = (end.kind == 21 || end.kind == 22) ? under : nullptr;
    } else {
        end.kind = 20;
    }
    short h = 0, v = 0;
    // The pointer's window position is taken before e is moved; the region tests below compare the
    // attached end with it.
    if (curview) curview->ModToWin(e, &h, &v);
    if (!start.curve && !end.curve) return;
    SetSCAlignments(0);
    if (start.curve && end.curve) {
        const EvtData s0 = start, e0 = end;
        end.pt = OntoCurvePlane(end.curve, end.pt);
        bool ok = true;
        // Each end depends on the other, so they are solved in turn: the far end from the start,
        // then the start from the new far end. Ten rounds bound the work when the points do not
        // settle.
        for (int i = 0; i < 10 && ok; ++i) {
            Pt3D ne, ns;
            ok = AttachPoint(end.curve, end.kind, start.pt, end.pt, &ne) &&
                 AttachPoint(start.curve, start.kind, ne, start.pt, &ns);
            if (!ok) break;
            // Sum of the squared movements. If both ends move by 0.0005 it is 0.0000005, below the
            // limit, and the loop stops.
            const double moved = (ne - end.pt).length() * (ne - end.pt).length() +
                                 (ns - start.pt).length() * (ns - start.pt).length();
            end.pt = ne;
            start.pt = ns;
            if (moved < 1e-6) break;
        }
        // No solution, or one too far from the pointer: both ends go back to their saved state,
        // the far end is freed and the start's attachment alone is tried.
        if (!ok || !Snap().PointInRegion(h, v, end.pt)) {
            start = s0;
            end = e0;
            end.kind = 20;
            end.curve = nullptr;
            TangentPerpPt(&start, &end, h, v);
        }
    } else {
        TangentPerpPt(&start, &end, h, v);
    }
    // This has to come before the two assignments below, which overwrite the ends needed to take
    // the old messages away.
    UpdateCursor(&lastSnap1, &lastSnap2, &start, &end);
    lastSnap1 = start;
    lastSnap2 = end;
    s = start.pt;
    e = end.pt;
}

} // namespace

// ---- The rubber band

short UpdateLine(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 0;
    // Before the first click there is no start point, so there is no band to draw.
    if (mode == 0 && acc->count == 0) return 1;
    if (mode == 0 || mode == 1) {
        // Indexed by userData: 1 is a single line, 2 the first line of a chain, 3 a midpoint line.
        // Any other value uses the entry for 1.
        const short prompts[4] = {309, 309, 310, 5727};
        Prompt1(prompts[acc->userData >= 1 && acc->userData <= 3 ? acc->userData : 1]);
        QBAR_SetCurrentEdit(6);
        if (Snap().GetCurSnapType() == SNAP_FACE) Snap().AddPerpTangents();
    }
    if (mode == 3) {
        UpdateCursor(&lastSnap1, &lastSnap2, nullptr, nullptr);
        lastSnap1.kind = lastSnap2.kind = -1;
        Snap().SetPreviousPoint(acc->GetPts(0), 1);
    }
    Pt3D s = acc->GetPts(0);
    Pt3D e = pt;
    bool fresh = false;
    if (!acc->preview) {
        auto* line = new (std::nothrow) LineClass();
        if (!line) return 0;
        Pt3D two[2] = {s, e};
        line->AssignPts(two, 2);
        line->Color(0, 0, 0);
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        acc->preview = line;
        lastSnap1.kind = lastSnap2.kind = -1;
        // A band made in this call has not been drawn yet. Since XOR drawing shows and hides by
        // turns, erasing it now would put a stray line on the screen.
        fresh = true;
    }
    SetOptionHook(nullptr);
    // Tangent and perpendicular are decided from the line's direction, which two coinciding points
    // do not have.
    if ((mode == 2 || mode == 3) && (e - s).length() > 1e-6) {
        const short k = acc->downSnapKind;
        if (acc->downSnapCurve && (k == 3 || k == 21 || k == 22)) {
            ResolveEnds(acc, s, e);
            // The moved ends go back into the event, so the points it holds match the line on
            // screen.
            acc->SetPts(0, s);
            acc->SetPts(1, e);
        }
    }
    if (mode == 3) SetSCAlignments(1);
    auto* line = static_cast<LineClass*>(acc->preview);
    // Mode 20 follows a repaint that has already wiped the band, so erasing it then would draw it.
    if (!fresh && mode != 20) line->DrawAllWindows(kDrawXorOff);
    if (acc->userData == 3) {
        // The first click is the middle and the pointer is one end. With the middle at (2, 0, 0)
        // and the pointer at (5, 1, 0) the other end is (-1, -1, 0). The order is end, end,
        // middle, so the first two points are the ends, as in an ordinary line.
        const Pt3D mid = s;
        Pt3D three[3] = {mid * 2.0 - e, e, mid};
        // Pt3D * number sets a length: the midpoint is mirrored componentwise.
        three[0] = Pt3D(2 * mid.x - e.x, 2 * mid.y - e.y, 2 * mid.z - e.z);
        line->m_flags.subtype = 7;
        line->AssignPts(three, 3);
    } else {
        Pt3D two[2] = {s, e};
        line->AssignPts(two, 2);
    }
    line->Regen();
    line->DrawAllWindows(kDrawXor);
    lineuio_QBLoad(line);
    return 1;
}

// ---- Finishing

void AddLine(EntData* curve, EVT_DAClass* acc) {
    // Fewer than two placed points means the step was not finished, and the curve is then left out
    // of the list. The chain in LINEUIO_poly meets this test by starting with a count of 2.
    if (!curve || !acc || acc->count < 2 || !thelist) return;
    thelist->Insert(curve);
    curve->Regen();
    if (IsLine(curve)) lineuio_QBLoad(curve);
    QBAR_Hilite(curve);
    if (undo) {
        undo->InitList(CURVETOOL_Text(IsLine(curve) ? 307 : 308).c_str(), 1);
        curve->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    curve->DrawAllWindows(kDrawNormal);
    // Set last, so until here it still names the segment before this one.
    previousCurve = curve;
}

// ---- The quick bar

void lineuio_QBLoad(EntData* e) {
    // Without a usable entity the earlier values stay in qbVals and are shown again.
    if (e && e->m_pts && e->NumDefPts >= 2) LineValues(e->m_pts[0], e->m_pts[1]);
    LoadLineFields();
}

void LINEUIO_Quickbar(EntData* e) {
    // Cleared so that typed values change the entity passed in and not the line drawn last, which
    // lineuio_QBCreate would otherwise prefer.
    previousCurve = nullptr;
    lineuio_QBLoad(e);
    QBAR_Activate(lineuio_QBCreate, 1);
    QBAR_SetCurrentEdit(6);
    QBAR_Hilite(e);
}

namespace {
// The running step's first point becomes the typed start; the rubber band follows the pointer
// from there. A midpoint line's first point is its middle, not a start: nothing is taken.
void StartTypedLine(Pt3D const& start) {
    EVT_DAClass* acc = currentDAEvt;
    if (!acc || acc->count > 1 || acc->userData == 3) return;
    // The band runs from the old start, so it is removed; UpdateLine builds another one from the
    // typed start at its next call.
    if (acc->preview && acc->preview->m_pts) {
        acc->preview->DrawAllWindows(kDrawXorOff);
        delete acc->preview;
        acc->preview = nullptr;
    }
    acc->SetPts(0, start);
    acc->count = 1;
    Snap().SetPreviousPoint(start, 1);
    Snap().AssignInputPts(acc->AccessPts(-99), acc->count);
}
} // namespace

// Applies the typed values in one of three ways: they change an existing line, make a new one, or
// set the start of the line being drawn. Afterwards the bar is refilled from the result and the
// running step is brought into line with it.
void lineuio_QBCreate(char values[][255], unsigned char const* types, unsigned char field,
                      short live) {
    if (!values) return;
    for (int i = 0; i < 8; ++i)
        qbVals[i] = CURVETOOL_Parse(values[i], 0.0);
    if (qbVals[3] == 0 && qbVals[4] == 0 && qbVals[5] == 0 && qbVals[6] == 0) return;
    // A live call ends here, with the values stored in qbVals but no entity touched.
    if (live) return;
    // A length of 0 would collapse the line onto its start.
    if (field == 6 && std::fabs(qbVals[6]) < 1e-6) {
        SYS_Beep(1);
        // Reloading from the highlighted entity puts its real length back in the field.
        lineuio_QBLoad(QBAR_ModifyEnt(1));
        return;
    }
    const Pt3D start(qbVals[0], qbVals[1], qbVals[2]);
    const Pt3D rel(qbVals[3], qbVals[4], qbVals[5]);
    EntData* qbEnt = QBAR_ModifyEnt(1);
    LineClass* target = nullptr;
    if (qbEnt) {
        // While drawing, the last line is the one to correct, even if another entity is
        // highlighted.
        if (IsLine(previousCurve)) {
            if (previousCurve != qbEnt) qbEnt->DrawAllWindows(kDrawEraseOutline);
            target = static_cast<LineClass*>(previousCurve);
        } else if (IsLine(qbEnt)) {
            target = static_cast<LineClass*>(qbEnt);
        }
    }
    if (!target) {
        // A new line needs more than the values left in the bar from the last one: a Return
        // with nothing typed (one meant for an alert) makes nothing, and a typed start alone
        // is where the line being drawn begins.
        bool startTyped = false, restTyped = false;
        for (short k = 0; k < 8; ++k)
            if (QBAR_FieldTyped(k)) (k < 3 ? startTyped : restTyped) = true;
        if (!restTyped) {
            if (startTyped) StartTypedLine(start);
            return;
        }
        if (!thelist) return;
        // Start and vector define the new line; a typed length or angle is applied further down,
        // by the same code that edits an existing line.
        target = new LineClass(start, start + rel);
        thelist->Insert(target);
        RecordNew(target, 306);
        target->Color(PenColor());
    } else {
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        // The old outline is erased and the undo entry made while the line still has its old
        // points.
        target->DrawAllWindows(kDrawEraseOutline);
        RecordChange(target, 305);
    }
    // Typing a start coordinate moves the start and leaves the far end alone. For a line from (0,
    // 0, 0) to (4, 0, 0), a start X of 1 gives (1, 0, 0) to (4, 0, 0), and the bar then shows
    // length 3.
    Pt3D s = start, e = target->NumDefPts >= 2 ? target->m_pts[1] : start + rel;
    if (field >= 3 && field <= 5) e = start + rel;
    // A length and an angle typed together both count, whichever was typed last.
    if (field == 6) {
        // A line with no direction yet (the pointer went from the first click straight onto a
        // palette) takes the angle the bar shows, so that the length typed is the line's.
        const bool aimless = (e - s).length() < 1e-9;
        // Length and Angle change the target itself, so both ends are read back from it
        // afterwards.
        target->Length(qbVals[6]);
        if (target->m_flags.subtype == kLineMidpoint && QBAR_FieldTyped(7))
            target->Angle(qbVals[7]);
        s = target->m_pts[0];
        e = target->m_pts[1];
        Pt3D d = (e - s).normal();
        // Scales the unit direction component by component: from (1, 0, 0) along (0, 1, 0), a
        // length of 5 ends at (1, 5, 0).
        e = Pt3D(s.x + d.x * qbVals[6], s.y + d.y * qbVals[6], s.z + d.z * qbVals[6]);
        if (target->m_flags.subtype != kLineMidpoint && (aimless || QBAR_FieldTyped(7)))
            V3SetAngle(&s, &e, qbVals[6], qbVals[7]);
    } else if (field == 7) {
        // A length typed along with the angle is used if it is above 0.000001; otherwise the line
        // turns and keeps its present length.
        const double len = QBAR_FieldTyped(6) && qbVals[6] > 1e-6 ? qbVals[6] : (e - s).length();
        if (target->m_flags.subtype == kLineMidpoint) {
            target->Angle(qbVals[7]);
            if (QBAR_FieldTyped(6)) target->Length(len);
            s = target->m_pts[0];
            e = target->m_pts[1];
        } else {
            V3SetAngle(&s, &e, len, qbVals[7]);
        }
    }
    // The third point has to stay halfway between the ends. After an angle edit it is left alone,
    // since Angle and Length have already updated the target's points.
    if (target->m_flags.subtype == kLineMidpoint && target->NumDefPts >= 3 && field != 7) {
        Pt3D three[3] = {s, e, Pt3D((s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2)};
        target->AssignPts(three, 3);
    } else if (target->m_flags.subtype != kLineMidpoint) {
        Pt3D two[2] = {s, e};
        target->AssignPts(two, 2);
    }
    target->Regen();
    target->DrawAllWindows(kDrawNormal);
    if (curDrawView) curDrawView->Change(1);
    // Recomputed from the final ends so that the fields agree with each other; a typed vector, for
    // instance, also changes the length and the angle shown.
    LineValues(s, e);
    char labels[8][255];
    CURVETOOL_Labels(labels, kLineLabels, 8);
    QBAR_Load(8, labels, qbVals, types ? types : kLineTypes);
    // A chain being drawn continues from the corrected segment.
    EVT_DAClass* acc = currentDAEvt;
    if (acc && acc->preview && acc->preview != target && acc->preview->m_pts && acc->count >= 2) {
        // The last two points of the running step are the ends of the segment just corrected. The
        // next segment starts at the second of them.
        acc->SetPts(acc->count - 2, s);
        acc->SetPts(acc->count - 1, e);
        Snap().InitCursor(1);
        Snap().AssignInputPts(acc->AccessPts(-99), acc->count);
        // The band is erased while it still has its old start; moving the start first would leave
        // the old image on the screen.
        acc->preview->DrawAllWindows(kDrawXorOff);
        acc->preview->m_pts[0] = e;
        acc->preview->Regen();
        acc->preview->DrawAllWindows(kDrawXor);
    } else if (acc && acc->preview && acc->preview != target && acc->count < 2) {
        // The typed values finished the line whose second point the step was waiting for: its
        // rubber band goes, and the next click starts another line.
        acc->preview->DrawAllWindows(kDrawXorOff);
        delete acc->preview;
        acc->preview = nullptr;
        acc->count = 0;
        Snap().InitCursor(1);
    }
}

// ---- Copy mode

namespace {
// Option-key callbacks of the line family's copy mode.
short CopyOptions(short key);
short AbortCopy(short key);

// Settings for copy mode, built on the first call and kept from then on. The two callbacks hand
// the same object to the shared curve tools, so both work on one state.
CurveCopyMode& LineCopy() {
    static CurveCopyMode mode = [] {
        CurveCopyMode m;
        m.self = CopyOptions;
        m.abortHook = AbortCopy;
        m.message = 304;
        m.undoLabel = 302;
        m.copyBecomesSource = true;
        // The bar holds line fields at this point, so a copy of another type is not loaded into
        // it.
        m.load = [](EntData* copy) {
            if (copy && copy->m_flags.type == ENT_LINE) lineuio_QBLoad(copy);
        };
        return m;
    }();
    return mode;
}
short CopyOptions(short) {
    return CURVETOOL_CopyOptions(LineCopy(), previousCurve);
}

short AbortCopy(short) {
    return CURVETOOL_AbortCopy(LineCopy());
}
} // namespace

namespace {

// ---- Option loops

void OptionExit() {
    // The hook, the bar callback and the pointers are dropped together, so a later key or typed
    // value cannot act on a step that has ended.
    SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    currentDAEvt = nullptr;
    previousCurve = nullptr;
    EVT_SetLanrekCursor(38);
}

// The tangent and perpendicular messages of the last line's ends leave with its step.
void ClearEndMessages() {
    UpdateCursor(&lastSnap1, &lastSnap2, nullptr, nullptr);
    lastSnap1.kind = lastSnap2.kind = -1;
}

bool ValidLine(EntData* e) {
    return e && e->m_pts && e->NumDefPts >= 2 && !CURVETOOL_Same(e->m_pts[0], e->m_pts[1]);
}

// Single (1) and midpoint (3) lines.
void LineRubber(long userData) {
    // Draws one line per pass until another option is chosen. UpdateLine shows the band while the
    // points are collected, and the finished band itself becomes the line.
    QBarLineInit();
    previousCurve = nullptr;
    currentDAEvt = nullptr;
    while (!NewOption) {
        QBAR_SetCurrentEdit(QBAR_ModifyEnt(1) ? 6 : 0);
        // Set again on each pass because UpdateLine clears the hook when it draws the band. Copy
        // mode is therefore offered between lines and not during one.
        SetOptionHook(CopyOptions);
        Prompt1(userData == 3 ? 5726 : 311);
        EVT_DAClass acc(2, 2);
        acc.showPts = 0;
        acc.dragCB = UpdateLine;
        acc.userData = userData;
        currentDAEvt = &acc;
        acc.GetModelPoints(1);
        currentDAEvt = nullptr;
        ClearEndMessages();
        EntData* preview = acc.preview;
        // The band is taken out of the event, and from here this loop decides its fate: AbortCurve
        // drops it or AddLine puts it in the list.
        acc.preview = nullptr;
        if (NewOption || acc.count < 2 || !ValidLine(preview)) {
            // Coinciding points make no line; the preview never stays behind.
            AbortCurve(preview);
            if (NewOption && userData == 1) QBAR_Hilite(static_cast<EntData*>(nullptr));
            if (!NewOption && SYS_EventSource() && SYS_EventSource()->Exhausted() && acc.count == 0)
                continue;
            continue;
        }
        // Erased before the pen colour is set, because XOR drawing removes the band only in the
        // colour it was drawn with.
        preview->DrawAllWindows(kDrawXorOff);
        preview->Color(PenColor());
        AddLine(preview, &acc);
    }
    OptionExit();
}

// ---- Parallel lines

void LoadParallelField(unsigned char const* types) {
    char labels[1][255];
    const short id = 222;
    CURVETOOL_Labels(labels, &id, 1);
    const unsigned char type = QB_LENGTH;
    QBAR_Load(1, labels, &ParallelOffset, types ? types : &type);
}

// Press on a line, drag to the distance and release to place the copy. The source is kept after
// the release, so a distance typed later can still use it.
void LineParallel() {
    LoadParallelField(nullptr);
    QBAR_Activate(QBLineParallel, 1);
    lastSelect = nullptr;
    EVT_SetLanrekCursor(66);
    SetOptionHook(nullptr);
    // Snapping is forced on for the picks, and the earlier setting is restored on the way out.
    const short snaps = Snap().SnapsEnabled(0);
    Snap().EnableSnaps(0, 1);
    while (!NewOption) {
        Prompt1(315);
        short button = 0;
        Pt3D pick;
        while (!NewOption) {
            long n = 1;
            EVT_GetModelPts(&n, &pick, 0, &button, 0, nullptr);
            // Waits for a press, but also stops when the event source has run out of events, since
            // none would come then.
            if (button || (SYS_EventSource() && SYS_EventSource()->Exhausted())) break;
        }
        if (NewOption || !button) continue;
        EntData* snapped = Snap().GetSnapCurve();
        if (!snapped) continue;
        if (!IsLine(snapped)) {
            Prompt4(314);
            continue;
        }
        auto* source = static_cast<LineClass*>(snapped);
        LineClass* preview = nullptr;
        double distance = 0;
        Pt3D last = pick;
        while (!NewOption && SYS_MouseStillDown()) {
            long n = 1;
            Pt3D p;
            short b = 0;
            EVT_GetModelPts(&n, &p, 0, &b, 0, nullptr);
            if (!b) break;
            if (CURVETOOL_Same(p, last)) continue;
            last = p;
            // With no snap the pointer is carried along the view onto the plane through the
            // source's start, parallel to the work plane. The distance is then measured within
            // that plane and not in depth.
            if (Snap().GetCurSnapType() == SNAP_NONE && source->m_pts)
                p = V3ProjPoint(p, ViewDir(), WorkNormal(), source->m_pts[0]);
            Pt3D n2 = WorkNormal();
            n2.normalize();
            if (n2.length() <= 1e-4) continue;
            lastOffsetPt = p;
            if (preview) {
                preview->DrawAllWindows(kDrawXorOff);
                delete preview;
            }
            // The copy is placed by the pointer position, with a distance argument of 0. No result
            // means no preview, and releasing at that point adds nothing.
            preview = source->Offset(4, 0, 0, WorkNormal(), p);
            if (!preview) continue;
            ENTU_CopyLayerFonts(source, preview);
            preview->Color(0, 0, 0);
            preview->DrawAllWindows(kDrawXor);
            Pt3D foot;
            // Measured square to the source: for a source on the X axis and p at (3, 2, 0) the
            // foot is (3, 0, 0) and the distance 2.
            V3ProjPtToLine(p, source->m_pts[0], source->m_pts[1], &foot);
            distance = (p - foot).length();
            QBAR_SetCurrentEdit(0);
            // A pointer right on the source gives 0, which keeps the earlier offset in the field.
            ParallelOffset = distance > 0 ? distance : ParallelOffset;
            LoadParallelField(nullptr);
        }
        // Set even when no copy came of the drag, so clicking a line and then typing a distance
        // works as well.
        lastSelect = source;
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        if (preview && thelist) {
            preview->DrawAllWindows(kDrawXorOff);
            DCMUIO_UpdateOffset(source, 0, preview, distance);
            preview->Color(source->Color());
            preview->DrawAllWindows(kDrawNormal);
            thelist->Insert(preview);
            RecordNew(preview, 302);
            QBAR_Hilite(preview);
        }
    }
    Snap().EnableSnaps(0, snaps);
    EVT_SetLanrekCursor(38);
    SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}

// ---- Connected lines

void QBLoadCircle(EntData* arc) {
    char labels[1][255];
    const short id = 137;
    CURVETOOL_Labels(labels, &id, 1);
    auto* c = dynamic_cast<CircleClass*>(arc);
    // The bar shows a diameter while the code keeps a radius, hence the factor 2 here and the
    // division in QBCircleCenter.
    const double d = c && c->m_pts ? 2 * c->Radius() : 2 * gChainRadius;
    const unsigned char type = QB_LENGTH;
    QBAR_Load(1, labels, &d, &type);
    QBAR_SetCurrentEdit(0);
}

// A chain arc is stored as start, tangent point and end, so its end is the third point; a line
// ends at its second. With no points at all the origin is returned.
Pt3D SegmentEnd(EntData* e) {
    if (!e || !e->m_pts) return Pt3D();
    if (IsArc(e) && e->NumDefPts >= 3) return e->m_pts[2];
    return e->NumDefPts >= 2 ? e->m_pts[1] : e->m_pts[0];
}

// Draws the chain's next segment from the end of previousCurve to the pointer and, in mode 1, adds
// it to the drawing. It needs a previous curve, so LINEUIO_poly has to finish the first line
// before the chain starts.
short connectLine(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc || !previousCurve) return 0;
    // A repaint wiped the band; otherwise the band on screen goes before anything changes.
    if (mode == 20) gSegmentDrawn = false;
    EntData* seg = acc->preview;
    if (seg && gSegmentDrawn) seg->DrawAllWindows(kDrawXorOff);
    gSegmentDrawn = false;
    // A line until Alt is first pressed in this chain, an arc while it is held, a line again
    // after its release.
    const bool wantArc = arcOptionID != -2 && arcOptionID != 0;
    // The key changed the kind of segment. The old band is already off the screen, so it can be
    // deleted and one of the other type made.
    if (seg && (seg->m_flags.type == ENT_CIRCLE) != wantArc) {
        delete seg;
        seg = acc->preview = nullptr;
    }
    if (!seg) {
        if (wantArc) {
            auto* arc = new (std::nothrow) CircleClass();
            if (arc) arc->m_flags.subtype = 10;
            seg = arc;
        } else {
            seg = new (std::nothrow) LineClass();
        }
        if (!seg) return 0;
        seg->Color(0, 0, 0);
        acc->preview = seg;
        Snap().AssignInputPts(acc->AccessPts(-99), acc->count);
    }
    // Read from the curve and not from the event's points, so a segment corrected in the quick bar
    // is continued from its new end.
    const Pt3D start = SegmentEnd(previousCurve);
    const Pt3D end = pt;
    // A segment of no length is not drawn or added. The band stays allocated, hidden, for the next
    // move.
    if (CURVETOOL_Same(start, end)) return 1;
    if (seg->m_flags.type == ENT_LINE) {
        Pt3D two[2] = {start, end};
        seg->AssignPts(two, 2);
        seg->Regen();
    } else {
        auto* prev = dynamic_cast<CurveClass*>(previousCurve);
        Pt3D p, d;
        // Gives the previous segment's direction at its end, where the arc has to leave smoothly.
        if (prev) prev->CalcOnePoint(2, 1.0, &p, &d);
        // The axis is square to both the start tangent and the chord. From (0, 0, 0) along X to
        // (2, 2, 0) it points along Z, and the arc has its centre at (0, 2, 0) and radius 2. When
        // tangent and chord are parallel its length is 0 and no arc exists.
        Pt3D axis = d ^ (end - start);
        auto* arc = static_cast<CircleClass*>(seg);
        bool ok = prev && axis.length() > 1e-5;
        if (ok) {
            axis.normalize();
            Pt3D three[3] = {start, Pt3D(start.x + d.x, start.y + d.y, start.z + d.z), end};
            arc->SetAxis(axis);
            arc->AssignPts(three, 3);
            ok = arc->Regen() != 0;
        }
        // A start tangent pointing at the end gives no arc: none is shown or made.
        if (!ok) {
            delete seg;
            acc->preview = nullptr;
            return 1;
        }
    }
    seg->DrawAllWindows(kDrawXor);
    gSegmentDrawn = true;
    if (mode == 1) {
        seg->DrawAllWindows(kDrawXorOff);
        gSegmentDrawn = false;
        seg->Color(PenColor());
        // previousCurve still names the segment before this one, because AddLine has not run yet.
        // After an arc the bar may hold the diameter field, so the line callback is put back.
        if (IsArc(previousCurve)) {
            QBAR_Activate(lineuio_QBCreate, 1);
            QBAR_SetCurrentEdit(6);
        }
        AddLine(seg, acc);
        Snap().SetPreviousPoint(SegmentEnd(seg), 1);
        Snap().AddPerpTangents();
        // The segment now belongs to the drawing; with the event's pointer cleared, the next move
        // creates a new band instead of altering it.
        acc->preview = nullptr;
    }
    return 1;
}

} // namespace

// Works in two stages: an ordinary rubber band draws the first line, then a second event adds
// segments to it until it ends. The outer loop then begins another chain.
void LINEUIO_poly() {
    QBarLineInit();
    arcOptionID = -2;
    previousCurve = nullptr;
    currentDAEvt = nullptr;
    while (!NewOption) {
        QBAR_SetCurrentEdit(QBAR_ModifyEnt(1) ? 6 : 0);
        Prompt1(312);
        EntData* first = nullptr;
        {
            EVT_DAClass acc(2, 2);
            acc.showPts = 0;
            acc.dragCB = UpdateLine;
            acc.userData = 2;
            currentDAEvt = &acc;
            acc.GetModelPoints(1);
            currentDAEvt = nullptr;
            ClearEndMessages();
            first = acc.preview;
            acc.preview = nullptr;
            // A first line whose ends coincide starts the step again.
            if (NewOption || acc.count < 2 || !ValidLine(first)) {
                AbortCurve(first);
                continue;
            }
            first->DrawAllWindows(kDrawXorOff);
            first->Color(PenColor());
            AddLine(first, &acc);
        }
        Prompt1(313);
        EVT_DAClass chain(1, 100);
        chain.dragCB = connectLine;
        chain.showPts = 0;
        chain.rightButtonEnds = 1;
        currentDAEvt = &chain;
        SetOptionHook(ArcOption);
        Snap().SetPreviousPoint(SegmentEnd(previousCurve), 1);
        Snap().AddPerpTangents();
        // The chain starts with the first line's two ends already counted, so its next click gives
        // a third point. This also gives quick bar corrections two points to replace.
        chain.SetPts(0, first->m_pts[0]);
        chain.SetPts(1, first->m_pts[1]);
        chain.count = 2;
        arcOptionID = -2;
        gSegmentDrawn = false;
        QBAR_EnableDeSelect(0);
        chain.GetModelPoints(2);
        QBAR_EnableDeSelect(1);
        // However the chain ended, the segment being previewed goes from the screen and memory.
        if (chain.preview && gSegmentDrawn) chain.preview->DrawAllWindows(kDrawXorOff);
        gSegmentDrawn = false;
        delete chain.preview;
        chain.preview = nullptr;
        currentDAEvt = nullptr;
        SetOptionHook(nullptr);
    }
    QBAR_Activate(nullptr, 1);
    SetOptionHook(nullptr);
    previousCurve = nullptr;
    currentDAEvt = nullptr;
}

void LINEUIO_rubber() {
    LineRubber(1);
}

void LINEUIO_midline() {
    LineRubber(3);
}

namespace {

// The numbers follow the order of the items in LINE_menu; false tells the caller that the option
// is not one of the line tools.
bool RunLineOption(short option) {
    switch (option) {
    case 0:
        LINEUIO_rubber();
        return true;
    case 1:
        LINEUIO_midline();
        return true;
    case 2:
        LINEUIO_poly();
        return true;
    case 3:
        LineParallel();
        return true;
    case 4:
        POINT_uio();
        return true;
    default:
        return false;
    }
}

} // namespace

// Runs when the option key changes and only records the state; connectLine swaps the band at its
// next call. The quick bar follows at once, with a diameter for an arc and the line fields for a
// line.
short ArcOption(short key) {
    (void)key;
    const int32_t state = OptionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        arcOptionID = 0;
        // After the key is released the last arc's diameter stays in the bar, so it can still be
        // corrected.
        if (IsArc(previousCurve)) {
            QBLoadCircle(previousCurve);
            QBAR_Activate(QBCircleCenter, 1);
        } else {
            QBarLineInit();
            QBAR_SetCurrentEdit(6);
        }
        EVT_SetLanrekCursor(38);
    } else if (state != 0 && state != arcOptionID) {
        Prompt4(310);
        // Remembering the state makes repeated calls for the same held key do nothing, so the
        // field is not reloaded while the user types.
        arcOptionID = state;
        QBLoadCircle(nullptr);
        QBAR_Activate(QBCircleCenter, 1);
        EVT_SetLanrekCursor(50);
    }
    return 0;
}

void QBCircleCenter(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    const double d = CURVETOOL_Parse(values[0], 0.0);
    if (std::fabs(d) < 1e-6) return;
    // The field is a diameter, so 10 is kept as a radius of 5. This happens for live calls too;
    // changing an arc waits for the final one.
    gChainRadius = d / 2;
    if (live) return;
    auto* arc = dynamic_cast<CircleClass*>(QBAR_ModifyEnt(1));
    if (!arc || arc->m_flags.subtype != kArcStartTangent || !arc->m_pts || arc->NumDefPts < 3)
        return;
    arc->DrawAllWindows(kDrawEraseOutline);
    RecordChange(arc, 147);
    const Pt3D p0 = arc->m_pts[0];
    arc->ModifyRadius(gChainRadius);
    if (arc->m_pts) {
        // Changing the radius may move the arc's start, which has to stay joined to the segment
        // before it. If the start went from (0, 0, 0) to (1, 0, 0), every point is moved by (-1,
        // 0, 0).
        const Pt3D shift = p0 - arc->m_pts[0];
        for (long i = 0; i < arc->NumDefPts; ++i)
            arc->m_pts[i] = arc->m_pts[i] + shift;
    }
    arc->Regen();
    arc->DrawAllWindows(kDrawNormal);
    QBLoadCircle(arc);
    if (EVT_DAClass* acc = currentDAEvt; acc && acc->count >= 2) {
        // The arc's end has moved, so the chain's last two points are replaced and the next
        // segment starts from the new end.
        acc->SetPts(acc->count - 2, arc->m_pts[0]);
        acc->SetPts(acc->count - 1, arc->m_pts[2]);
        Snap().InitCursor(1);
        Snap().AssignInputPts(acc->AccessPts(-99), acc->count);
    }
}

// A typed distance makes a new parallel of the last source when no line is highlighted, and
// otherwise moves the highlighted line to that distance. Text that cannot be read keeps the
// present offset.
void QBLineParallel(char values[][255], unsigned char const* types, unsigned char, short live) {
    if (!values) return;
    ParallelOffset = CURVETOOL_Parse(values[0], ParallelOffset);
    if (live) return;
    EntData* qb = QBAR_ModifyEnt(1);
    auto* target = IsLine(qb) ? static_cast<LineClass*>(qb) : nullptr;
    if (lastSelect && !target && thelist) {
        LineClass* made = lastSelect->Offset(3, 0, ParallelOffset, WorkNormal(), lastOffsetPt);
        if (made) {
            // A parallel to a construction line is a construction line too and takes over its
            // layer settings.
            if (lastSelect->m_flags.subtype == kLineConstruction) {
                made->m_flags.subtype = kLineConstruction;
                ENTU_CopyLayerFonts(lastSelect, made);
            } else {
                made->m_flags.subtype = 1;
            }
            made->DrawAllWindows(kDrawNormal);
            thelist->Insert(made);
            DCMUIO_UpdateOffset(lastSelect, 0, made, ParallelOffset);
            RecordNew(made, 306);
        }
    } else if (lastSelect && target && target->m_pts && lastSelect->m_pts) {
        target->DrawAllWindows(kDrawEraseOutline);
        DCMUIO_UpdateOffset(lastSelect, 0, target, ParallelOffset);
        RecordChange(target, 305);
        // The points are handled in pairs, so the shorter of the two lines sets the count.
        const long n = std::min<long>(target->NumDefPts, lastSelect->NumDefPts);
        for (long i = 0; i < n; ++i) {
            // Keeps the side and changes the distance: source (0, 0, 0), target (0, 2, 0) and
            // offset 5 give (0, 5, 0). The lines stay parallel only if each target point lies
            // square across from the source point with the same index.
            Pt3D d = (target->m_pts[i] - lastSelect->m_pts[i]).normal();
            target->m_pts[i] =
                lastSelect->m_pts[i] +
                Pt3D(d.x * ParallelOffset, d.y * ParallelOffset, d.z * ParallelOffset);
        }
        target->Regen();
        target->DrawAllWindows(kDrawNormal);
    }
    LoadParallelField(types);
}

// ---- The palette and the family loop

void LINE_menu() {
    // The order of the entries has to match the cases in RunLineOption.
    static constexpr CurvePaletteItem kItems[] = {{400, 319, 320, "Single Line"},
                                                  {127, 5724, 5725, "MidPoint Lines"},
                                                  {401, 321, 322, "Connected Line"},
                                                  {402, 323, 324, "Parallel"},
                                                  {147, 325, 326, "Point"}};
    line_popup = CURVETOOL_Palette(POPUP_SKINS, 1, kItems, 5);
    if (line_popup) {
        line_popup->SetName(CURVETOOL_Text(kStr318_Lines));
        line_popup->SetKeyName("Line:");
    }
    for (double& v : qbVals)
        v = 0;
    // The Y component and the length get the same value, so the first line offered runs along Y
    // and its vector agrees with its length.
    qbVals[4] = qbVals[6] = CURVETOOL_UnitDefault(1.0, 10.0, 1.0);
}

void LINE_uio() {
    // Done on the first use only, so a distance dragged or typed later survives leaving the line
    // tools.
    if (gLineFirstRun) {
        gLineFirstRun = false;
        ParallelOffset = CURVETOOL_UnitDefault(1.0, 10.0, 1.0);
    }
    CURVETOOL_FamilyLoop(line_popup, RunLineOption);
}

// ---- Construction lines

void LINE_Construct(short kind) {
    // Moves a construction line with the pointer until a click places it. The flag makes a call
    // that arrives while this loop is still running return at once.
    static short ConLineIsBusy = 0;
    if (ConLineIsBusy || !thelist) return;
    ConLineIsBusy = 1;
    const short snaps = Snap().SnapsEnabled(0);
    Snap().EnableSnaps(0, 1);
    LineClass* line = nullptr;
    // Far outside normal coordinates, so the first pointer position counts as a move and the line
    // gets its points.
    Pt3D last(1e30, 1e30, 1e30);
    short button = 0;
    while (!NewOption) {
        long n = 1;
        Pt3D p;
        EVT_GetModelPts(&n, &p, 0, &button, 0, nullptr);
        if (!line) line = GetConstructionLine();
        if (!CURVETOOL_Same(p, last)) {
            if (line->m_pts) line->DrawAllWindows(kDrawXorOff);
            // Kind 2 runs along the work plane's X axis and any other kind along Y.
            // LINE_StrokeLine uses 1 for X, so the two numberings cannot be exchanged.
            AdjustInfinite(line, p, kind == 2 ? WorkX() : WorkY());
            line->Regen();
            line->DrawAllWindows(kDrawXor);
            last = p;
        }
        if (button) break;
        if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
    }
    // Waits for the release, so the line is placed after the whole click.
    while (!NewOption && SYS_MouseStillDown()) {
    }
    if (line) {
        // Another option was chosen, or the events ran out without a press: the line was not
        // inserted, so it is erased and deleted here.
        if (NewOption || !button) {
            if (line->m_pts) line->DrawAllWindows(kDrawXorOff);
            delete line;
        } else {
            line->DrawAllWindows(kDrawXorOff);
            thelist->Insert(line);
            line->DrawAllWindows(kDrawNormal);
            RecordNew(line, 302);
        }
    }
    Snap().EnableSnaps(0, snaps);
    ConLineIsBusy = 0;
}

short LINE_StrokeLine(short kind, short start[2], short end[2]) {
    (void)end;
    if (!thelist || !start) return 0;
    const short snaps = Snap().SnapsEnabled(0);
    Snap().EnableSnaps(0, 1);
    short h = start[0], v = start[1];
    // The stroke's start is snapped first, so the line passes through a nearby snap point and not
    // just through the raw window position.
    Snap().CheckCursorSnaps(&h, &v, 1, 126);
    const Pt3D at = Snap().GetCurSnap();
    LineClass* line = GetConstructionLine();
    AdjustInfinite(line, at, kind == 1 ? WorkX() : WorkY());
    line->Regen();
    // The line goes in front of the first entity in the list; an empty list has none, so a plain
    // insert is used there.
    EntData* first = thelist->GetFirstData();
    if (first)
        thelist->InsertBefore(first, line);
    else
        thelist->Insert(line);
    line->DrawAllWindows(kDrawNormal);
    RecordNew(line, 316);
    Snap().EnableSnaps(0, snaps);
    return 1;
}
