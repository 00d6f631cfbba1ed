// The point accumulator and the older point and area requests: the press, drag and release of
// each point on top of the event wait, ended by the counts, a double click, the right button or
// Escape; and drag and drop from the library palettes, which runs on the accumulator.
#include "interaction/ui/events/events.h"

#include "display/windows/window.h"
#include "foundation/applog/msglog.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/toolwait.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/curve.h"
#include "model/entities/cplane.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_draw.h"
#include "model/preferences/prefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// Collects points in nested steps: GetModelPoints repeats GetUpDownPoint, which takes a press from
// GetDownPoint and then follows the held button in GetDragPoint, and both read the pointer through
// GetDig. The steps tell each other how input ended through two process-wide flags: NewOption
// abandons the request, while dblClick ends it with the counted points kept. A tool follows
// progress through the accumulator's callback. EVT_GetModelPts does similar work straight into a
// caller's array, without the accumulator. Drag and drop keeps one pending request in file-level
// variables, and HandleDragDrop runs it to its end on a temporary accumulator.
Pt3D lastSnap{0, 0, 0};

namespace {

// Counts the slots open to use; every buffer is allocated three points larger than its capacity.
constexpr short kInitialCapacity = 20;
// A drag must pass both limits: more than 15 timer ticks since the press, and more than 6 pixels
// across or down.
constexpr long kDragTicks = 15;
constexpr short kDragPixels = 6;

// 1 or 2 while a request waits to run, -1 or -2 while that kind is running, 0 when there is none.
short _DragDropMode = 0;
EVT_DragCB _DragDropTrackCB = nullptr;
unsigned _UserData = 0;

// A script of injected events that ran dry: no device ever is, so loops end there.
bool SourceDry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

short CurrentDrawWindow() {
    return globals ? globals->m_curWindow : -1;
}

bool ControlDown() {
    return globals && globals->m_controlKey != 0;
}

// Polls until the button is up. A raised NewOption or a dry script also ends the loop, since a
// script may stop with the button still held.
void WaitForRelease() {
    while (!NewOption && SYS_MouseStillDown() && !SourceDry()) {
    }
}

void OutOfRange(const char* text, int line) {
    MSGLOG_AddErrorMsg(text, "modeling/ui/events", line);
}

} // namespace

// ---- The accumulator's points

EVT_DAClass::EVT_DAClass() : EVT_DAClass(1, 1) {}

EVT_DAClass::EVT_DAClass(short minimum, short maximum) : minPts(minimum), maxPts(maximum) {
    // The three points above capacity matter: GetDownPoint writes pts[count] before
    // IncrementPtCount grows the buffer, so with 20 points collected it writes index 20 of a
    // 23-point buffer.
    InitPts(kInitialCapacity + 3);
    capacity = pts ? kInitialCapacity : 0;
}

EVT_DAClass::~EVT_DAClass() {
    delete[] pts;
}

// Drops all points and starts a new buffer. It does not touch capacity, so whoever calls it has to
// set capacity to n - 3, as the constructor does. The preview is only forgotten here, not deleted.
short EVT_DAClass::InitPts(short n) {
    delete[] pts;
    pts = n > 0 ? new (std::nothrow) Pt3D[static_cast<size_t>(n)]() : nullptr;
    count = 0;
    preview = nullptr;
    return pts ? 1 : 0;
}

// Callers test the index against maxPts first and come here only once it reaches capacity, so
// maxPts is above capacity and the copy below fits the new buffer. From capacity 20, index 21
// gives 40, or 30 when maxPts is 30.
short EVT_DAClass::ReallocatePoints(long index) {
    long grown = std::max<long>(capacity, 1);
    while (grown < index)
        grown *= 2;
    // The cap also keeps the size within a short for the cast below, as maxPts is itself a short.
    grown = std::min<long>(grown, std::max<short>(maxPts, 1));
    auto* bigger = new (std::nothrow) Pt3D[static_cast<size_t>(grown) + 3]();
    if (!bigger) return 0; // the old buffer and capacity stay usable
    // The three surplus slots are copied too: the newest point may sit there, written but not yet
    // counted.
    if (pts) std::copy(pts, pts + capacity + 3, bigger);
    // Pointers taken earlier from RefPts or AccessPts point into this buffer and must not be used
    // after a growth.
    delete[] pts;
    pts = bigger;
    capacity = static_cast<short>(grown);
    return 1;
}

// Counts a point that is already in its slot; it writes none itself. At maxPts, or when the buffer
// cannot grow, count stays as it was.
short EVT_DAClass::IncrementPtCount() {
    if (count >= maxPts) return 0;
    if (count >= capacity && !ReallocatePoints(long(capacity) * 2)) return 0;
    ++count;
    return 1;
}

// The limit is maxPts, not count, so a slot that has not been collected yet can be read, and
// reading may grow the buffer.
Pt3D EVT_DAClass::GetPts(long i) {
    if (i < 0 || i >= maxPts || (i >= capacity && !ReallocatePoints(i + 1))) {
        OutOfRange("GetPts: Index Out of Range", __LINE__);
        return Pt3D();
    }
    return pts[i];
}

Pt3D* EVT_DAClass::RefPts(long i) {
    if (i < 0 || i >= maxPts || (i >= capacity && !ReallocatePoints(i + 1))) {
        OutOfRange("RefPts: Index Out of Range", __LINE__);
        m_scratch = Pt3D(); // a caller may have written into the last one
        return &m_scratch;
    }
    return &pts[i];
}

Pt3D* EVT_DAClass::AccessPts(long i) {
    // Index -99 asks for the whole buffer and skips the range test; the result is null if the
    // allocation failed.
    if (i == -99) return pts;
    if (i < 0 || i >= maxPts || (i >= capacity && !ReallocatePoints(i + 1))) {
        OutOfRange("AccessPts: Index Out of Range", __LINE__);
        return nullptr;
    }
    return &pts[i];
}

// Stores without counting: GetDragPoint follows it with IncrementPtCount to make the point part of
// the collection.
void EVT_DAClass::SetPts(long i, Pt3D p) {
    if (i < 0 || i >= maxPts || (i >= capacity && !ReallocatePoints(i + 1))) {
        OutOfRange("SetPts: Index Out of Range", __LINE__);
        return;
    }
    pts[i] = p;
}

// ---- Collecting

void EVT_DAClass::Call(Pt3D const& p, short code) {
    // Codes sent from this class: 0 the pointer moved with no button, 1 a press, 2 a drag in
    // progress, 3 a release after a drag, 4 a release without one, 20 a redraw of the preview.
    if (dragCB) dragCB(this, p, code);
}

bool EVT_DAClass::EndedByRightPress(short button) const {
    return rightButtonEnds && ((button == 1 && ControlDown()) || button == 3);
}

// Points already in the accumulator are kept and collection goes on after them. The snap settings,
// the cursor and the double-click hook are changed for the duration and put back at the end, so a
// new exit has to leave through the loop and not return early.
short EVT_DAClass::GetModelPoints(short mode) {
    // A button still held from before the call would otherwise be read as the first point's press.
    if (mode == 2) WaitForRelease();
    m_mode = mode;
    SCData& snap = EVT_Snap();
    const short snaps = snap.SnapsEnabled(0);
    const short cursor = evt_CurrentLanrekCursor;
    const unsigned char filter = snap.entFilter;
    const short glyph = snap.showGlyph;
    snap.showGlyph = 1;
    if (anySnapEntity) snap.entFilter = 0;
    snap.snapEntity = nullptr;
    snap.snapCurve = nullptr;
    WINDOW_SetCurrentWindow(CurrentDrawWindow(), 0);
    EVT_SetInputCursor();
    // No repaint hook is installed: a repaint of the drawing window draws the rubber bands
    // again itself (ENTU_RedrawRubberBands), and a second redraw would take them away.
    snap.EnableSnaps(0, 1);
    snap.SetPreviousPoint(Pt3D(), 0);
    // In mode 2 a double click in the drawing ends the collection.
    GlobalClass::WinDblClickHook previousHook =
        globals ? globals->GetExecuteWinDblClick() : nullptr;
    // GetDig runs this hook when it finds a double click pending; EVT_EndInput then sets dblClick,
    // which stops the loops.
    if (mode == 2 && globals) globals->SetExecuteWinDblClick(&EVT_EndInput);
    dblClick = 0;
    // When collection continues from existing points, a drag moves the pressed point to the
    // release instead of adding a second one.
    replaceLast = count > 0 ? 1 : 0;
    short dragged = 0;
    while (!NewOption) {
        const short ran = GetUpDownPoint(&dragged);
        snap.AssignInputPts(pts, count);
        if (!ran && !dblClick && !NewOption && SourceDry()) break;
        if (count >= maxPts) break;
        if (dblClick) break; // every mode ends on the right button as mode 2 does
        // One drag can add both its press and its release, so count may step past minPts: with
        // minPts 1 and maxPts 2, a single drag returns two points.
        if (mode == 1 && count >= minPts) break;
        if (mode == 3) break;
        if (SourceDry()) break;
    }
    snap.InitCursor(1);
    if (showPts) {
        // A drag's release point is stored without being marked, so the last index is left out:
        // with count 3 after a drag, only points 0 and 1 are marked here.
        const long marked = dragged ? count - 1 : count;
        for (long i = 0; i < marked; ++i)
            DSP_DrawHilitePnt(pts[i], 2);
    }
    snap.SetPreviousPoint(Pt3D(), 0);
    WaitForRelease();
    if (mode == 2 && globals) globals->SetExecuteWinDblClick(previousHook);
    FaceOff();
    snap.EnableSnaps(0, snaps);
    snap.entFilter = filter;
    snap.showGlyph = glyph;
    evt_CurrentLanrekCursor = cursor;
    return dblClick;
}

short EVT_DAClass::GetPlanarPoints(short mode) {
    // Two points cannot define a plane, so GetDig is told to take the plane from the first press
    // instead.
    if (maxPts <= 2) planeMode = -1;
    const short result = GetModelPoints(mode);
    if (count > 3) {
        // The first three points define the plane and lie in it already, so only index 3 and above
        // are moved, each along the plane's normal.
        Pt3D n = (pts[2] - pts[1]) ^ (pts[0] - pts[1]);
        n.normalize();
        for (long i = 3; i < count; ++i)
            pts[i] = V3ProjPtPlane(pts[i], n, pts[0]);
    }
    return result;
}

// Answers 0 when the wait ended before a point was accepted, and 1 from then on, even if NewOption
// is raised during the drag.
short EVT_DAClass::GetUpDownPoint(short* dragged) {
    if (dragged) *dragged = 0;
    GetDownPoint();
    if (NewOption || dblClick || SourceDry()) return 0;
    const long slot = count < maxPts ? count : 0;
    if (showPts) DSP_DrawHilitePnt(pts[slot], 2);
    EVT_Snap().SetPreviousPoint(pts[slot], 1);
    // The press is counted before the drag starts, because GetDragPoint works on pts[count - 1]
    // and gives up when count is 0.
    IncrementPtCount();
    // GetDownPoint may already have sent code 1 for this press. The callback can tell the two
    // apart by count, which now includes the point.
    if (count > 0) Call(pts[count - 1], 1);
    const short moved = GetDragPoint();
    if (dragged) *dragged = moved;
    // count can still be 0 here, if the buffer could not grow or the callback emptied the
    // accumulator.
    if (NewOption || dblClick || count == 0) return 1;
    Call(pts[count - 1], moved ? 3 : 4);
    if (!moved) EVT_Snap().AddPerpTangents(pts[count - 1], pts[count - 1], pts[count - 1]);
    return 1;
}

short EVT_DAClass::GetDownPoint() {
    // No pointer position matches this value, so the first pass is always reported to the
    // callback.
    m_lastWinX = m_lastWinY = -32768;
    while (!NewOption && !dblClick) {
        Pt3D dig;
        const short button = GetDig(&dig);
        // The slot after the wait: a value typed into the quick bar meanwhile may have
        // accepted a point.
        const long slot = count < maxPts ? count : 0;
        // Each pass overwrites the same uncounted slot, so the callback can draw from it before
        // the press. When the accumulator is full, slot 0 is used.
        pts[slot] = dig;
        if (NewOption || dblClick) break;
        // A pass at an unchanged position is not reported. A press where the pointer already
        // rested reaches the callback only from GetUpDownPoint.
        if (m_digWinX != m_lastWinX || m_digWinY != m_lastWinY) {
            Call(pts[slot], button ? 1 : 0);
            m_lastWinX = m_digWinX;
            m_lastWinY = m_digWinY;
        }
        if (button) {
            downPt = pts[slot];
            downWinX = m_digWinX;
            downWinY = m_digWinY;
            // What was snapped at the press: a line may start tangent or perpendicular to it.
            downSnapKind = EVT_Snap().GetCurSnapType();
            // Null when the snapped entity is not a curve.
            downSnapCurve = dynamic_cast<CurveClass*>(EVT_Snap().GetSnapCurve());
            break;
        }
        if (SourceDry()) break;
    }
    return 1;
}

// Answers 1 only when the movement counted as a drag. Otherwise the press stays the point and the
// small movement is dropped.
short EVT_DAClass::GetDragPoint() {
    if (count <= 0) return 0;
    const unsigned start = SYS_Timer(nullptr);
    bool dragging = false;
    Pt3D p = pts[count - 1];
    m_restingDigs = true;
    while (!NewOption) {
        Pt3D dig;
        const short button = GetDig(&dig);
        // The pass that reports the release is not used: p stays at the last position read with
        // the button down, the one last passed to the callback.
        if (!button) break;
        // NewOption ends the loop at its condition, while dblClick alone keeps it going until the
        // button is up.
        if (NewOption || dblClick) continue;
        // Once the drag shows, a resting pass has nothing new for it: the point stays the one
        // shown.
        if (dragging && m_digRested) continue;
        p = dig;
        // With the press at x 100, moving to 106 is still a click and 107 is a drag, provided the
        // time has passed as well. A fast flick or a slow tremble alone does not count.
        if (!dragging && long(SYS_Timer(nullptr) - start) > kDragTicks &&
            (std::abs(m_digWinX - downWinX) > kDragPixels ||
             std::abs(m_digWinY - downWinY) > kDragPixels)) {
            dragging = true;
            // The dragged point may snap to every point before it, not to itself.
            EVT_Snap().AssignInputPts(pts, count > 1 ? count - 1 : 1);
        }
        if (dragging && (m_digWinX != 0 || m_digWinY != 0)) Call(p, 2);
        if (SourceDry()) break;
    }
    m_restingDigs = false;
    if (!dragging) return 0;
    // The release takes the place of the press, so count does not change.
    if (replaceLast && count > 0) {
        pts[count - 1] = p;
    } else if (count >= maxPts) {
        // No slot is left for the release: the drag's point, the one its rubber band showed,
        // takes the press's. With nothing shown the press stays the point picked.
        if (dragCB) {
            if (showPts) DSP_DrawHilitePnt(pts[count - 1], 2);
            pts[count - 1] = p;
        }
    } else if (!dblClick) {
        // An ordinary drag yields two points: the press stays at count - 1 and the release is
        // added after it.
        SetPts(count, p);
        IncrementPtCount();
    }
    return 1;
}

// Waits for one pass in the drawing window, then snaps the point and holds it to the plane. When
// input has ended, out is left unwritten, so callers test NewOption and dblClick before using the
// point.
short EVT_DAClass::GetDig(Pt3D* out) {
    EVT_Snap().AssignInputPts(pts, count);
    gDidRepaint = 0;
    m_digRested = false;
    short x = 0, y = 0, button = 0, window = -1;
    for (;;) {
        // Raised only around the wait, so that a right press comes back here to end the collection
        // instead of opening the context menu.
        if (rightButtonEnds) gIgnoreRightButton = 1;
        // Cleared before each wait, so that finding it set afterwards means this pass brought
        // nothing new.
        if (globals) globals->m_mouseIdle = 0;
        EVT_GetMouse(&x, &y, nullptr, &button, 0, &window);
        if (rightButtonEnds) gIgnoreRightButton = 0;
        // The drawing window's double click runs the hook point collection installed.
        EntEditHooks& hooks = DLG_EntEditHooks();
        if (hooks.doubleClickPending && globals) {
            hooks.doubleClickPending = 0;
            globals->CallExecuteWinDblClick(window);
        }
        // Input ended from elsewhere (a value typed into the quick bar) ends the wait at once.
        if (NewOption || dblClick || SourceDry()) break;
        const bool idle = globals && globals->m_mouseIdle;
        // Passes over other windows are dropped. An idle pass is dropped too, unless GetDragPoint
        // asked for resting passes and the button is down.
        if (window == CurrentDrawWindow() && (!idle || (m_restingDigs && button))) {
            m_digRested = idle;
            break;
        }
    }
    m_digWinX = x;
    m_digWinY = y;
    // The point under a right press is not counted, because GetDownPoint stops on dblClick before
    // it accepts anything. Setting gDidRepaint makes the callback redraw its preview below.
    if (EndedByRightPress(button)) {
        dblClick = 1;
        gDidRepaint = 1;
    }
    if (gDidRepaint && dragCB && preview && count > 0) Call(pts[count - 1], 20);
    Pt3D snapped = EVT_Snap().GetCurSnap();
    // planeMode 0 leaves points free. At -1 the first press fixes the normal and switches to 1,
    // which keeps it; other values take the work plane's current normal on each pass. The plane
    // goes through pts[0], so nothing is projected before a point exists.
    if (planeMode == -1 && button) {
        planeMode = 1;
        const bool onFace = EVT_Snap().GetCurSnapType() == SNAP_FACE;
        planeNormal = onFace ? EVT_Snap().cur.normal : cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    } else if (planeMode != 0 && count > 0) {
        // The plane keeps the normal of the first press (a snapped face's, once faces snap).
        if (planeMode != 1) planeNormal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
        // Projecting along the view direction keeps the point under the pointer on screen while it
        // moves into the plane.
        const Pt3D sight = curview ? curview->viewNorm : planeNormal;
        snapped = V3ProjPoint(snapped, sight, planeNormal, pts[0]);
    }
    if (!NewOption && !dblClick && out) {
        *out = snapped;
        ProcessFaceOn(out);
    }
    // Escape past the minimum ends the collection with the points kept.
    if (NewOption && globals && globals->m_abortHit && count > minPts) {
        dblClick = 1;
        NewOption = 0;
    }
    return button;
}

namespace {
constexpr unsigned char kDropCursor = 114;

// Draws a face (or edge) of a modeler body in a colour: the body drawer takes the colour
// preferences' foreground, which is lent the colour meanwhile.
void DrawFace(EntData* e, long id, RGB8 colour) {
    if (!e || !prefs || !prefs->m_color) return;
    const RGB8 fore = prefs->m_color->GetForeground();
    prefs->m_color->SetForeground(colour);
    GEI_DrawEntityId(id, e, 1);
    prefs->m_color->SetForeground(fore);
}

// The window byte the snap search also clears while it picks (the drawn flag).
class PickQuietly {
public:
    PickQuietly() : m_drawn(globals ? globals->m_drawn : 0) {
        if (globals) globals->m_drawn = 0;
    }
    ~PickQuietly() {
        if (globals) globals->m_drawn = m_drawn;
    }
    // A copy would put the flag back a second time, at the wrong moment.
    PickQuietly(PickQuietly const&) = delete;
    PickQuietly& operator=(PickQuietly const&) = delete;

private:
    unsigned char m_drawn;
};

// What a drop from a library palette lands on: solids, surfaces, meshes, groups and decals.
SelectStruct DropTargets() {
    // Works on a local copy of the current filter, so the selection's own filter keeps its types.
    SelectStruct request = gSelect ? gSelect->filter : SelectStruct();
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
    for (short type : {ENT_ASURF, ENT_MESH, ENT_SURF, ENT_GROUP, ENT_DECAL})
        ENTSEL_SetMask(request.typeMask, type, 1);
    request.countWanted = 0;
    request.maxCount = 100;
    request.keepOnRepick = 1;
    request.setCursor = 0;
    request.frontMost = 1;
    return request;
}

void ShowTarget(EntData* e, bool on) {
    // A null entity is accepted, so the caller can pass the old and new target without testing
    // whether there is one.
    if (!e || !gSelect) return;
    if (on)
        gSelect->SelectOne(e, 0, 1, 0);
    else
        gSelect->DeSelectOne(e, 1, 1, 0);
    e->DrawAllWindows(on ? kDrawHighlight : kDrawNormal);
}
} // namespace

// Highlights the face the point snapped to and leaves the point itself alone. Another face of the
// same entity counts as a change, and the old face gets its colour back before the new one is
// drawn.
short EVT_DAClass::ProcessFaceOn(Pt3D*) {
    SCData& snap = EVT_Snap();
    EntData* hit = snap.GetCurSnapType() == SNAP_FACE ? snap.GetSnapEntity() : nullptr;
    if (hit && (hit != faceOnEnt || snap.cur.faceId != faceOnId)) {
        FaceOff();
        faceOnEnt = hit;
        faceOnId = snap.cur.faceId;
        DrawFace(faceOnEnt, faceOnId, PREFS_SelectColor());
    } else if (!hit) {
        FaceOff();
    }
    return 1;
}

void EVT_DAClass::FaceOff() {
    // An entity without a face id is a drop target set by GetDragDrop; there is no single face to
    // redraw for it.
    if (faceOnEnt && faceOnId != -1) DrawFace(faceOnEnt, faceOnId, faceOnEnt->Color());
    faceOnEnt = nullptr;
    faceOnId = -1;
}

// Follows a button that is already down, from the palette to its release, and highlights the
// entity under the pointer. It reads the platform's events directly and not through EVT_GetMouse,
// so no snapping takes place.
short EVT_DAClass::GetDragDrop(Pt3D* drop) {
    faceOnEnt = nullptr;
    if (gSelect) gSelect->DeSelect(0);
    SelectStruct request = DropTargets();
    const short window = CurrentDrawWindow();
    EVT_SetCursor(1, kDropCursor, window);
    ENTSEL_NotifySelect(1);
    const short side = EVT_Snap().pickRadius;
    short lastX = -32768, lastY = -32768;
    while (!NewOption && SYS_MouseStillDown() && !SourceDry()) {
        short x = 0, y = 0, button = 1, under = -1;
        SYS_GetEvent(&x, &y, nullptr, &button, &under, 2);
        if (!button) break;
        if (under != window || (x == lastX && y == lastY)) continue;
        lastX = x;
        lastY = y;
        // The pick box is centred on the pointer: with side 8 and x 100 it runs from 96 to 104.
        short box[4] = {short(x - side / 2), short(y - side / 2), 0, 0};
        box[2] = short(box[0] + side);
        box[3] = short(box[1] + side);
        kvoList found;
        {
            // The inner scope ends before ShowTarget draws, so the window's drawn flag is back in
            // place by then.
            PickQuietly quiet;
            if (gSelect) gSelect->GetSelect(request, box, &found);
        }
        auto* hit = found.Qty() > 0 ? static_cast<EntData*>(found.Data(0)) : nullptr;
        if (hit != faceOnEnt) {
            ShowTarget(faceOnEnt, false);
            faceOnEnt = hit;
            ShowTarget(faceOnEnt, true);
            if (curDrawView) curDrawView->Change(1);
        }
    }
    // The drop position is given in local window pixels, not model coordinates, and z is not set.
    if (drop) {
        const Point at = SYS_LastEventPosition();
        short lx = at.h, ly = at.v;
        SYS_GlobalToLocal(window, &lx, &ly);
        drop->x = lx;
        drop->y = ly;
    }
    // faceOnEnt is cleared next, so the callback that HandleDragDrop makes afterwards finds the
    // target through the selection.
    if (faceOnEnt && !NewOption && gSelect) gSelect->SelectOne(faceOnEnt, 0, 1, 0);
    faceOnEnt = nullptr;
    EVT_SetInputCursor();
    ENTSEL_NotifySelect(2);
    return 1;
}

// ---- The older point request

short EVT_GetModelPts(long* n, Pt3D* pts, short mode, short* button, short start,
                      short (*onPoint)(short)) {
    if (!n || !pts) return 0;
    const long wanted = *n;
    // The number of slots that may be written. A negative n caps them as well, so -3 writes no
    // further than pts[2], but only a positive n ends the loop by count.
    const long limit = wanted > 0 ? wanted : wanted < 0 ? -wanted : 0;
    // Modes other than 1 make a single pass: pts[start] receives the current position, *n comes
    // back equal to start, the answer is 0, and the press shows only in *button.
    bool done = mode != 1;
    if (mode == 1 && globals) globals->m_returnHit = 0;
    long i = start;
    short b = 0;
    bool pressed = false;
    for (;;) {
        Pt3D candidate = lastSnap;
        short x = 0, y = 0, window = -1;
        char key = 126;
        EVT_GetMouse(&x, &y, &key, &b, mode, &window);
        if (window != CurrentDrawWindow()) b = 0;
        if (window == CurrentDrawWindow() && !NewOption && key != 13 && curview) {
            short r[4];
            curview->WinRect(r);
            if (x > r[0] && y < r[3]) {
                // The button state stays 1 until the release, so without this wait one press would
                // be taken again on the next pass as another point.
                if (mode == 1 && b) WaitForRelease();
                if (EVT_Snap().SnapsEnabled(0)) {
                    candidate = EVT_Snap().GetCurSnap();
                } else {
                    Pt3D m;
                    // With snapping off, the pixel is turned into a model point, then constrained
                    // to the work plane, and put on the grid only if that option is on.
                    curview->WinToMod(x, y, &m.x, &m.y, &m.z);
                    candidate = m;
                    if (cp) {
                        cp->ModToCon(m, &candidate);
                        if (EVT_Snap().GetFilterOption(SNAP_GRID))
                            cp->OnGrid(&candidate.x, &candidate.y, &candidate.z);
                    }
                }
            } else {
                b = 0;
            }
        }
        if (!NewOption) {
            if (dblClick) {
                WaitForRelease();
                // Leaves a Return as the last character, so a double click looks to the caller
                // like input ended from the keyboard.
                if (globals) globals->m_lastChar = 13;
                dblClick = 0;
                done = true;
            } else if (key == 13 || (globals && globals->m_returnHit)) {
                if (globals) {
                    globals->m_returnHit = 0;
                    globals->m_lastChar = 13;
                }
                done = true;
            } else if (limit == 0 || i < limit) {
                // Written on every pass, pressed or not; only the increment below keeps it. With n
                // 0 nothing caps the index, so the caller's array must be large enough.
                pts[i] = candidate;
                lastSnap = candidate;
            }
        }
        if (!done && !NewOption) {
            if (b) {
                G2D_showpnt(x, y);
                // With n 3 and start 1, two presses take i to 2 and then 3, onPoint receives those
                // numbers, and the loop ends.
                ++i;
                pressed = true;
                if (onPoint) onPoint(static_cast<short>(i));
                if (wanted > 0 && i >= wanted) done = true;
            } else if (SourceDry()) {
                done = true;
            }
        }
        if (done || NewOption) break;
    }
    if (NewOption || (mode == 1 && pressed && limit && i >= limit)) EVT_Snap().InitCursor(1);
    if (button) *button = b;
    *n = i;
    if (mode == 1 && NewOption) WINDOW_SetCurrentWindow(CurrentDrawWindow(), 0);
    return i > start ? 1 : 0;
}

short EVT_GetPtsInPlane(long* n, Pt3D* pts, short mode, short* button, short start,
                        short (*onPoint)(short)) {
    const short result = EVT_GetModelPts(n, pts, mode, button, start, onPoint);
    if (NewOption || !n || !pts || !cp) return result;
    // Only the points collected: slots beyond them are the caller's.
    const Pt3D normal = cp->CurNormal();
    // Every point after the first is moved, including those before start. With snapping on they
    // move along the plane's normal; with it off they move along the view direction and stay under
    // the pixel that was clicked.
    for (long i = 1; i < *n; ++i)
        pts[i] = EVT_Snap().SnapsEnabled(0) || !curview
                     ? V3ProjPtPlane(pts[i], normal, pts[0])
                     : V3ProjPoint(pts[i], curview->viewNorm, normal, pts[0]);
    return result;
}

// Answers 0 with an all-zero rectangle when input ended before a marquee was drawn, so callers
// test the result first. Snapping is switched off meanwhile and restored on the way out, which is
// why the loop leaves by break.
short EVT_GetArea(short* left, short* top, short* right, short* bottom, short mode, short* small) {
    const short snaps = EVT_Snap().SnapsEnabled(0);
    EVT_Snap().EnableSnaps(0, 0);
    short l = 0, t = 0, r = 0, b = 0;
    if (small) *small = 0;
    EVT_CheckKey(-1);
    // Makes sure the marquee starts from a fresh press and not from the one that chose the tool.
    if (mode == 1) WaitForRelease();
    const short startWindow = CurrentDrawWindow();
    // In mode 2 the caller has just read the press: the marquee is fixed where the button went
    // down, not where the pointer is by the next event.
    const Point press = SYS_LastEventPosition();
    short result = 0;
    while (!NewOption) {
        EVT_CheckKey(-1);
        short x = 0, y = 0, button = 0, window = -1;
        EVT_GetMouse(&x, &y, nullptr, &button, mode == 2 ? 0 : 1, &window);
        if (NewOption) break;
        if (window != startWindow) {
            if (SourceDry()) break;
            continue;
        }
        if (button || mode == 2) {
            WINDOW_SetCurrentWindow(window, 0);
            if (mode == 2) {
                x = press.h;
                y = press.v;
                // The recorded press is in global coordinates, while the marquee works in those of
                // the window.
                SYS_GlobalToLocal(window, &x, &y);
            }
            short x2 = x, y2 = y;
            G2D_TrackMarquee(x, y, &x2, &y2);
            G2D_pendrawmode(1, 1, 1);
            // Sorted, so that a drag in any direction gives left no greater than right and top no
            // greater than bottom.
            l = std::min(x, x2);
            r = std::max(x, x2);
            t = std::min(y, y2);
            b = std::max(y, y2);
            result = 1;
            break;
        }
        if (SourceDry()) break;
    }
    // Both sides must be 3 pixels or less to count as a click. With a pick-box size of 8, a click
    // at (50, 60) gives 46 to 54 across and 56 to 64 down, while a 2 by 10 drag stays a rectangle.
    if (result && r - l <= 3 && b - t <= 3) {
        const short half = (prefs && prefs->m_select ? prefs->m_select->m_pickBoxSize : 8) / 2;
        const short cx = l, cy = t;
        l = cx - half;
        r = cx + half;
        t = cy - half;
        b = cy + half;
        if (small) *small = 1;
    }
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
    EVT_Snap().EnableSnaps(0, snaps);
    return result;
}

// ---- Drag and drop

short EVT_ActivateDragDrop(unsigned kind, EVT_DragCB callback, unsigned userData) {
    // An unusable request is not stored, but one already waiting is still run.
    if (!callback || (kind != 1 && kind != 2)) {
        HandleDragDrop();
        return 0;
    }
    _DragDropMode = static_cast<short>(kind);
    _DragDropTrackCB = callback;
    _UserData = userData;
    // Runs the whole drag before returning, so the callback has been called by the time the caller
    // continues.
    HandleDragDrop();
    return 1;
}

short HandleDragDrop() {
    if (!_DragDropTrackCB || (_DragDropMode != 1 && _DragDropMode != 2)) return 0;
    const short kind = _DragDropMode;
    if (kind == 1) {
        // The negative value marks the request as running: a nested call to HandleDragDrop from
        // the event wait or the callback then answers 0 instead of starting it again.
        _DragDropMode = -1;
        EVT_DAClass acc;
        acc.dragCB = _DragDropTrackCB;
        acc.userData = static_cast<long>(_UserData);
        Pt3D drop;
        acc.GetDragDrop(&drop);
        // Called once, however the drag ended, with the pixel position from GetDragDrop.
        acc.dragCB(&acc, drop, 3);
    } else {
        EVT_Snap().SetFilterOption(-18, 1, 0);
        EVT_Snap().SetFilterOption(-5, 1, 0);
        _DragDropMode = -2;
        EVT_DAClass acc(1, 1);
        acc.dragCB = _DragDropTrackCB;
        acc.userData = static_cast<long>(_UserData);
        acc.replaceLast = 1;
        acc.showPts = 0;
        // Here the callback is called throughout the press and drag of one point, not just once at
        // the drop.
        acc.GetModelPoints(1);
        EVT_Snap().UpdateInternalMasks();
    }
    // Cleared only after the run, since both kinds read the callback and the user data at their
    // start; a later call then finds nothing to do.
    _DragDropMode = 0;
    _DragDropTrackCB = nullptr;
    _UserData = 0;
    return 1;
}

void EVT_AbortDragDrop() {
    // The callback and user data stay, but HandleDragDrop refuses to run them at mode 0. A drag
    // already under way is not stopped by this.
    _DragDropMode = 0;
}

short EVT_GetDragDropMode() {
    return _DragDropMode;
}
