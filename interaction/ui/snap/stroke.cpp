// Mouse strokes: tracking, coding and the stroke commands.

#include "interaction/ui/snap/stroke.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "display/windows/window.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/curve.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_getevent.h"

#include <algorithm>

namespace {

constexpr unsigned kShowPointsText = kStr3237_ShowPoints;

// The four bits sit in separate hex digits, so crossings of each side can later be summed digit by
// digit. A point left of and above the box gives 0x11; a point on an edge counts as inside and
// sets no bit.
short Outcode(short x, short y, short left, short top, short right, short bottom) {
    short c = 0;
    if (x < left) c |= 0x1;
    if (y < top) c |= 0x10;
    if (x > right) c |= 0x100;
    if (y > bottom) c |= 0x1000;
    return c;
}

// Runs the snap search at a window position with snapping on and every entity allowed.
void SnapAt(short x, short y) {
    // The search gets pointers to this function's own copies of x and y, so the caller's position
    // stays as it was. The snap level and the entity filter are saved first and put back after the
    // search, because both belong to the shared cursor.
    if (!SmartCursor) return;
    SCData& sc = *SmartCursor;
    const short level = sc.SnapsEnabled(0);
    const unsigned char filter = sc.entFilter;
    sc.EnableSnaps(0, 1);
    sc.entFilter = 0;
    SCData::ClearOldLocations();
    sc.CheckCursorSnaps(&x, &y, 0, '~');
    sc.entFilter = filter;
    sc.EnableSnaps(0, level);
}

// Drawing the same square a second time takes it off again; the tracker relies on this to clean
// up, so each square must be drawn an even number of times.
void XorSquare(short x, short y) {
    G2D_rect(3, static_cast<short>(x - 1), static_cast<short>(y - 1), static_cast<short>(x + 2),
             static_cast<short>(y + 2), 0);
}
void XorRect(short const r[4]) {
    G2D_pendrawmode(2, 1, 1);
    G2D_box(r[0], r[1], r[2], r[3]);
    G2D_pendrawmode(1, 1, 1);
}

// A curve extracted from a modeler body stands for that body: the solid or surface of the
// drawing whose curves hold one with the same edge.
EntData* BodyOfCurve(EntData* e) {
    auto* curve = e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
    // Null, anything but a curve, and a curve with edge id 0 come back unchanged, as does a curve
    // whose edge no body holds. The caller therefore only has to test for null.
    if (!curve || curve->EdgeId() == 0 || !thelist) return e;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* body = el->Data();
        if (!body || !body->CheckFlags()) continue;
        std::vector<SolidEdgeCurve> const* curves = nullptr;
        if (auto* solid = dynamic_cast<SolidClass*>(body)) curves = &solid->data.EdgeCurves;
        if (auto* surface = ASURF_Cast(body)) curves = &surface->m_edgeCurves;
        if (!curves) continue;
        for (SolidEdgeCurve const& c : *curves)
            if (c.curve && c.curve->EdgeId() == curve->EdgeId()) return body;
    }
    return e;
}

// Flips the point display of the entity last snapped to, so a search such as SnapAt has to run
// first.
void TogglePoints() {
    if (!SmartCursor) return;
    EntData* target = BodyOfCurve(SmartCursor->GetSnapEntity());
    if (!target) return;
    // The erase must come before the flag changes: it has to draw the entity as it now stands on
    // the screen, points included.
    target->DrawAllWindows(kDrawErase);
    const bool on = (target->m_flags.displayBits & ENT_SHOW_POINTS) == 0;
    if (undo) undo->InitList(ENTU_StringText(kShowPointsText).c_str(), 1);
    target->Undo(UNDO_FLAG, on ? UNDO_FLG_POINTS_ON : UNDO_FLG_POINTS_OFF);
    if (on)
        target->m_flags.displayBits |= ENT_SHOW_POINTS;
    else
        target->m_flags.displayBits &= static_cast<unsigned char>(~ENT_SHOW_POINTS);
    if (undo) undo->CloseList();
    target->DrawAllWindows(kDrawNormal);
    target->CalcExtents(17);
    SmartCursor->UpdateEntity(target);
}

} // namespace

// The result is the start zone, 1 to 9 by rows from the top left, times 0x10000, plus one hex
// digit per band line counting how often the stroke crossed it. Top left to bottom right starts in
// zone 1 with outcode 0x11 and ends with 0x1100, which gives 0x11111.
long STROKE_Code(std::vector<short> const& xy) {
    const size_t n = xy.size() / 2;
    if (n == 0) return kStrokeTap;
    short left = xy[0], right = xy[0], top = xy[1], bottom = xy[1];
    for (size_t i = 1; i < n; ++i) {
        left = std::min(left, xy[2 * i]);
        right = std::max(right, xy[2 * i]);
        top = std::min(top, xy[2 * i + 1]);
        bottom = std::max(bottom, xy[2 * i + 1]);
    }
    const int w = right - left, h = bottom - top;
    short bandTop = top, bandBottom = bottom, bandLeft = left, bandRight = right;
    // An axis is cut in thirds only if the stroke is over 12 pixels long that way and not too
    // flat. With w = 90 and h = 30 the test 90 < 90 fails, so the rows stay whole and the stroke
    // counts as horizontal. Up to 12 pixels both ways, neither axis is cut, every point lies
    // inside and the code is 0x50000.
    if (h > 12 && w < 3 * h) {
        bandTop = static_cast<short>(top + h / 3);
        bandBottom = static_cast<short>(bottom - h / 3);
    }
    if (w > 12 && h < 3 * w) {
        bandLeft = static_cast<short>(left + w / 3);
        bandRight = static_cast<short>(right - w / 3);
    }
    const short x0 = xy[0], y0 = xy[1];
    const int row = y0 < bandTop ? 0 : y0 > bandBottom ? 2 : 1;
    const int col = x0 < bandLeft ? 0 : x0 > bandRight ? 2 : 1;
    long code = static_cast<long>(row * 3 + col + 1) * 0x10000;
    short previous = Outcode(x0, y0, bandLeft, bandTop, bandRight, bandBottom);
    for (size_t i = 1; i < n; ++i) {
        const short c = Outcode(xy[2 * i], xy[2 * i + 1], bandLeft, bandTop, bandRight, bandBottom);
        // The exclusive or keeps just the lines crossed between two points. A fast move that skips
        // the middle, 0x11 straight to 0x1100, adds the same 0x1111 as one that stops there at 0.
        // Crossing a line back adds to its digit again, so a wavering stroke gets another code.
        code += previous ^ c;
        previous = c;
    }
    return code;
}

// Waits for one stroke while Command is held. Returns 1 with start, end and code filled in, or 0
// with all three untouched when the wait ends without a stroke.
short STROKE_TrackStroke(short start[2], short end[2], long* code) {
    if (!globals || !start || !end || !code) return 0;
    GlobalClass& g = *globals;
    // The hook is off while tracking, so that Command, still held, cannot start a second stroke
    // inside this one. Every way out of the loop below leads to the lines that put the cursor and
    // the hook back.
    g.SetExecuteWhenCmdHit(nullptr);
    const short cursorWas = evt_CursorId;
    EVT_SetCursor(1, 21, g.m_curWindow);
    SCData::ClearOldLocations();
    short result = 0;
    // The slot holds the press time while Command is down (-1 just after its release).
    while (g.m_cmdKey > 0 && !NewOption && !Quitting) {
        short x = 0, y = 0, button = 0, win = -1;
        char key = '~';
        SYS_GetEvent(&x, &y, &key, &button, &win, 2);
        if (button == 3 || (button == 1 && g.m_controlKey)) break;
        if (g.m_controlKey && !button) {
            if (g.m_lastChar == 6 || g.m_lastChar == 27 || g.m_lastChar == 29) ZoomAuxView(0);
            // With Control down and no button pressed, no snapping is done and the loop goes on
            // waiting.
            continue;
        }
        SnapAt(x, y);
        if (SmartCursor) PROMPT_UpdateLocation(10, SmartCursor->cur.winX, SmartCursor->cur.winY);
        if (button != 1 || win != g.m_curWindow) continue;

        // The stroke.
        WINDOW_SetCurrentWindow(g.m_curWindow, 0);
        std::vector<short> xy;
        short rect[4] = {x, y, x, y};
        bool rectShown = false;
        short lastX = x, lastY = y;
        // Lets the first event be recorded even when it lies at the press position, which lastX
        // and lastY already hold.
        bool first = true;
        for (short down = 1;
             down && static_cast<int>(xy.size() / 2) < kStrokeMaxPoints && !NewOption;) {
            short px = 0, py = 0, pwin = -1;
            char k = '~';
            SYS_GetEvent(&px, &py, &k, &down, &pwin, 0);
            // The release itself is not recorded, so the stroke ends at the last point seen with
            // the button down. Points over another window are left out, but the stroke goes on.
            if (!down || pwin != g.m_curWindow) continue;
            if (!first && px == lastX && py == lastY) continue;
            first = false;
            lastX = px, lastY = py;
            xy.push_back(px);
            xy.push_back(py);
            WINDOW_SetCurrentWindow(g.m_curWindow, 0);
            XorSquare(px, py);
            // The old rectangle has to be drawn over before its corners move, or its outline would
            // stay on the screen.
            if (rectShown) XorRect(rect);
            rect[0] = std::min(rect[0], px), rect[1] = std::min(rect[1], py);
            rect[2] = std::max(rect[2], px), rect[3] = std::max(rect[3], py);
            XorRect(rect);
            rectShown = true;
        }
        if (!xy.empty()) {
            WINDOW_SetCurrentWindow(g.m_curWindow, 0);
            // Second drawing of the last rectangle and of every recorded square, which removes
            // them all.
            XorRect(rect);
            for (size_t i = 0; i < xy.size(); i += 2)
                XorSquare(xy[i], xy[i + 1]);
        }
        // A release at the first event leaves nothing recorded: a tap at the press.
        if (xy.empty()) {
            xy.push_back(x);
            xy.push_back(y);
        }
        *code = STROKE_Code(xy);
        start[0] = xy[0], start[1] = xy[1];
        end[0] = xy[xy.size() - 2], end[1] = xy[xy.size() - 1];
        result = 1;
        break;
    }
    EVT_SetCursor(1, static_cast<unsigned char>(cursorWas), g.m_curWindow);
    g.SetExecuteWhenCmdHit(&EVT_ExecuteStrokeCmd);
    if (SmartCursor) SmartCursor->InitCursor(1);
    return result;
}

// The first hex digit of a code is the zone the stroke began in, the other four its crossings.
// Codes not listed do nothing.
void STROKE_ProcessCode(short start[2], short end[2], long code) {
    switch (code) {
    case kStrokeTap:
        SnapAt(start[0], start[1]);
        TogglePoints();
        if (SmartCursor) SmartCursor->InitCursor(1);
        return;
    // Diagonals drawn downwards, from the top left (1) or the top right (3); the starting corner
    // picks the zoom mode.
    case 0x11111:
    case 0x31111:
        if (curDrawView)
            curDrawView->Zoom(code == 0x11111 ? 3 : 5, start[0], start[1], end[0], end[1]);
        if (SmartCursor) SmartCursor->InitCursor(2);
        return;
    // Diagonals drawn upwards, from the bottom left (7) or the bottom right (9).
    case 0x71111:
    case 0x91111:
        if (curDrawView) curDrawView->PreviousView(1);
        if (SmartCursor) SmartCursor->InitCursor(2);
        return;
    // Level strokes, from the left (4) or the right (6): only the left and right lines are
    // crossed, once each. The snap is made at the start point before the line procedure runs.
    case 0x40101:
    case 0x60101:
        SnapAt(start[0], start[1]);
        if (STROKE_LineProc) STROKE_LineProc(1, start, end);
        return;
    // Upright strokes, from the top (2) or the bottom (8), crossing only the top and bottom lines.
    case 0x21010:
    case 0x81010:
        SnapAt(start[0], start[1]);
        if (STROKE_LineProc) STROKE_LineProc(2, start, end);
        return;
    default:
        return;
    }
}

// Returns 1 once a stroke was tracked, even if its code has no command, and 0 when strokes do not
// apply or the wait was given up.
short EVT_ExecuteStrokeCmd(short character) {
    // A key typed with Command is a menu shortcut, not the start of a stroke.
    // Tools that take the modifier keys for themselves switch strokes off with the view keys.
    if (!globals || !globals->m_cmdKey || !evt_ViewShortcutsOn || character != 0) return 0;
    short start[2], end[2];
    long code = 0;
    if (!STROKE_TrackStroke(start, end, &code)) return 0;
    STROKE_ProcessCode(start, end, code);
    return 1;
}

// The argument is ignored and the result is 0 in every case. The drawing view is marked changed
// even when no auxiliary view is being edited.
short ZoomAuxView(short) {
    if (AuxViewClass* edited = globals ? globals->m_activeAuxView : nullptr;
        edited && !edited->m_flags.deleted)
        edited->ZoomExtents(0.85);
    if (curDrawView) curDrawView->Change(1);
    return 0;
}
