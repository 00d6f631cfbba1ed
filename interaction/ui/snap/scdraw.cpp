// The snap feedback: glyphs, texts and dotted guides drawn in exclusive-or mode into the active
// drawing window, with the copy of what was drawn that erases it again.

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/snap/scgeom.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/globals/globals.h"
#include "platform/system/sys_draw2d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace snapgeom;

// Records are ten bytes each and found by position: DrawPtPattern reads records 2, 5 and 8, at
// offsets 20, 50 and 80. The unused records must stay, or the later ones would shift.
const unsigned char gPatsX[] = {
    // 0, 1: unused by the snap engine
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    // 2: plus sign (circle marker)
    4, 4, 0x00, 0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    // 5: diagonal cross (every snap kind)
    3, 3, 0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x00, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         //
    // 8: diamond (start of a guide)
    3, 3, 0x10, 0x28, 0x44, 0x82, 0x44, 0x28, 0x10, 0x00, //
};
const unsigned char* gPats = gPatsX;

namespace {

short ActiveWindow() {
    return globals ? globals->m_curWindow : -1;
}

// The borders are excluded: a point exactly on the window's edge counts as outside and gets no
// glyph.
bool InsideView(short x, short y) {
    if (!curview) return false;
    short r[4];
    curview->WinRect(r);
    return r[0] < x && x < r[2] && r[1] < y && y < r[3];
}

struct SnapText {
    std::string text;
    short bold = 0;
};

SnapText TextOf(short kind, double angle) {
    auto id = [](unsigned n, short bold) { return SnapText{SS_Text(n), bold}; };
    switch (kind) {
    case SNAP_MIDPOINT:
        return id(kStr3122_Midpoint, 1);
    case SNAP_ENDPOINT:
        return id(kStr3124_Endpoint, 1);
    case SNAP_ONENTITY:
        return id(kStr3129_On, 0);
    case SNAP_INTERSECTION:
        return id(kStr3121_Intersect, 1);
    case SNAP_FACE:
        return id(kStr3130_Face, 0);
    case SNAP_TEXTONLY:
    case SNAP_DEFPOINT:
        return id(kStr3120_Point, 1);
    case SNAP_INPUTPOINT:
        return id(kStr3128_InputPoint, 1);
    case SNAP_CENTER:
        return id(kStr3123_Center, 1);
    case SNAP_GRID:
        return id(kStr3126_Grid, 1);
    case SNAP_QUADRANT:
        return id(kStr3125_Quadrant, 1);
    case SNAP_TANGENT:
        return id(kStr3132_Tangent, 0);
    case SNAP_PERPENDICULAR:
        return id(kStr3133_Perpendicular, 0);
    case SNAP_PERCENT:
        return id(kStr3127_Percent, 1);
    case SNAP_ORIGIN:
        return id(kStr3119_Origin, 1);
    case SNAP_FACEEDGE:
        return id(kStr3131_Edge, 0);
    case kGuideNormalAxis:
        return id(kStr3142_AlongNormal, 0);
    case kGuideTangent:
        return id(kStr3132_Tangent, 0);
    case kGuidePerpendicular:
        return id(kStr3133_Perpendicular, 0);
    case kGuideAngle: {
        // Opposite directions of one guide share a text, as 30 and 210 do. The comparisons are
        // exact, so the caller must pass whole preset angles to get these strings.
        if (angle == 0 || angle == 180) return id(kStr3134_Align0, 0);
        if (angle == 30 || angle == 210) return id(kStr3135_Align30, 0);
        if (angle == 150 || angle == 330 || angle == -30) return id(kStr3136_Align30, 0);
        if (angle == 45 || angle == 225) return id(kStr3137_Align45, 0);
        if (angle == 315 || angle == 135 || angle == -45) return id(kStr3138_Align45, 0);
        if (angle == 60 || angle == 240) return id(kStr3139_Align60, 0);
        if (angle == 120 || angle == -60) return id(kStr3140_Align60, 0);
        if (angle == 90 || angle == -90) return id(kStr3141_Align90, 0);
        char buf[64];
        // Other angles are rounded to whole degrees in a field three wide: 75 gives "align", two
        // spaces and 75.
        std::snprintf(buf, sizeof buf, "align %*.*lf", 3, 0, angle);
        return SnapText{buf, 0};
    }
    default:
        return SnapText{};
    }
}

// Tells DrawText whether the face word replaces a kind's text or follows it. The range tests rely
// on the numeric order of the kinds, so a kind inserted between SNAP_MIDPOINT and SNAP_PERCENT
// counts as having its own text.
bool HasOwnText(short kind) {
    return (kind >= SNAP_MIDPOINT && kind <= SNAP_PERCENT) || kind == SNAP_ORIGIN ||
           kind == SNAP_FACEEDGE || kind >= kGuideNormalAxis;
}

} // namespace

std::string SC_SnapText(short kind, double angle) {
    return TextOf(kind, angle).text;
}

// Expects the right window to be current already; SC_DrawGlyph and Draw see to that first.
void DrawPtPattern(Pt3D const& p, short kind) {
    if (kind == SNAP_NONE) return;
    short x, y;
    ToWin(p, &x, &y);
    if (!InsideView(x, y)) return;
    const int record = kind == SNAP_CIRCLEMARKER ? 2 : kind == SNAP_ALIGNMENT ? 8 : 5;
    G2D_SnapPtDraw(x, y, gPats + record * 10, 2);
}

void SC_DrawGlyph(Pt3D const& p, short kind) {
    const short win = ActiveWindow();
    if (win == -1) return;
    WINDOW_SetCurrentWindow(win, 0);
    DrawPtPattern(p, kind);
}

void DrawText(Pt3D const& p, short kind, short faceFlag, double angle) {
    SnapText t = TextOf(kind, angle);
    if (t.text.empty() && faceFlag && !HasOwnText(kind)) t = SnapText{SS_Text(kStr3130_Face), 0};
    short x, y;
    ToWin(p, &x, &y);
    if (!t.text.empty())
        G2D_DrawTextXOR(static_cast<short>(x + 5), static_cast<short>(y - 5), t.text.c_str(),
                        t.bold);
    // The face word follows the kind's own text, allowing ten pixels a character: after a text of
    // 5 characters at x 100 it starts at 100 + 5 + 50 = 155.
    if (faceFlag && HasOwnText(kind)) {
        const std::string face = SS_Text(kStr3130_Face);
        if (!face.empty())
            G2D_DrawTextXOR(static_cast<short>(x + 5 + 10 * static_cast<int>(t.text.size())),
                            static_cast<short>(y - 5), face.c_str(), 0);
    }
}

void SC_DrawAlignment(Pt3D a, Pt3D b, short extend, short penMode) {
    if (!curview) return;
    Pt3D va = a, vb = b;
    curview->ModToView(1, &va, 0);
    curview->ModToView(1, &vb, 0);
    Pt3D d(vb.x - va.x, vb.y - va.y, 0);
    const double len = std::hypot(d.x, d.y);
    // Two points that fall together in the view, such as a guide along the line of sight, give no
    // direction to draw in, and dividing by the length would fail.
    if (len < 0.000001) return;
    d = Pt3D(d.x / len, d.y / len, 0);
    if (extend) {
        // The larger side of the view is used for both ends: in a view 200 by 100, each end moves
        // out by 200 along the guide, whatever its slope.
        const double reach = std::max(std::fabs(curview->viewMax.x - curview->viewMin.x),
                                      std::fabs(curview->viewMax.y - curview->viewMin.y));
        va = Pt3D(va.x - d.x * reach, va.y - d.y * reach, va.z);
        vb = Pt3D(vb.x + d.x * reach, vb.y + d.y * reach, vb.z);
    }
    short ax, ay, bx, by;
    curview->ViewToWin(va.x, va.y, va.z, &ax, &ay);
    curview->ViewToWin(vb.x, vb.y, vb.z, &bx, &by);
    // The pattern follows the guide's direction in the view: 1000 for vertical, 1001 for
    // horizontal, 1002 for flatter than 45 degrees and 1003 for the rest.
    const short pattern = d.x == 0                          ? 1000
                          : d.y == 0                        ? 1001
                          : std::fabs(d.x) > std::fabs(d.y) ? 1002
                                                            : 1003;
    G2D_pendrawmode(penMode, 1, pattern);
    G2D_MoveTo(ax, ay);
    G2D_LineTo(bx, by);
    // The pen is left at 1, 1, 1 whatever the caller had set, so a mode chosen before this call
    // does not outlast a drawn guide.
    G2D_pendrawmode(1, 1, 1);
}

// Mode 0 erases by drawing the same things a second time, since exclusive-or twice restores the
// screen. It works from drawn and alignErase, not from cur and align, which the search may have
// changed meanwhile. Other modes draw and then record.
void SCData::Draw(short mode) {
    const short win = ActiveWindow();
    if (win == -1) return;
    WINDOW_SetCurrentWindow(win, 0);
    G2D_setcolor(0);
    if (mode == 0) {
        if (drawn.winX != -1) {
            // m_glyphDrawn holds what showGlyph was at drawing time; testing showGlyph here would
            // leave a mark behind, or add one, if the setting changed in between.
            if (m_glyphDrawn) DrawPtPattern(drawn.point, drawn.kind);
            DrawText(drawn.point, drawn.kind, drawn.faceFlag, 0);
        }
        if (alignErase.count) {
            G2D_pendrawmode(2, 1, 26);
            // This loop must mirror the drawing loop below call for call, including the text
            // repeated once per guide: a text drawn an odd number of times in total stays on the
            // screen.
            for (short i = 0; i < alignErase.count; ++i) {
                SC_DrawAlignment(alignErase.start[i], alignErase.end[i], 1, 2);
                DrawPtPattern(alignErase.start[i], SNAP_ALIGNMENT);
                DrawText(alignErase.start[i], alignErase.kind[i], 0, alignErase.angle[i]);
                if (!drawn.faceFlag) DrawText(drawn.point, SNAP_ONENTITY, 0, 0);
            }
            if (alignErase.intersect) DrawText(drawn.point, SNAP_INTERSECTION, 0, 0);
            alignErase.count = 0;
            alignErase.intersect = 0;
            G2D_pendrawmode(1, 1, 1);
        }
        // Marks the screen as empty, so a second erase in a row draws nothing.
        drawn.winX = -1;
        m_glyphDrawn = 0;
        return;
    }
    if (cur.winX != -1) {
        if (showGlyph) DrawPtPattern(cur.point, cur.kind);
        DrawText(cur.point, cur.kind, cur.faceFlag, 0);
    }
    if (align.segCount) {
        const short pen = mode == 10 ? 1 : 2;
        G2D_pendrawmode(pen, 1, 26);
        for (short i = 0; i < align.segCount && i < 10; ++i) {
            // Exclusive-or even after a repaint, so that the next erase takes the guide away.
            SC_DrawAlignment(align.segStart[i], align.segEnd[i], 1, 2);
            alignErase.start[i] = align.segStart[i];
            alignErase.end[i] = align.segEnd[i];
            alignErase.kind[i] = align.segKind[i];
            alignErase.angle[i] = align.segAngle[i];
            DrawPtPattern(align.segStart[i], SNAP_ALIGNMENT);
            DrawText(align.segStart[i], align.segKind[i], 0, align.segAngle[i]);
            if (!cur.faceFlag) DrawText(cur.point, SNAP_ONENTITY, 0, 0);
        }
        // The flag moves from align to alignErase, so the next erase knows that this text has to
        // be drawn over again.
        if (align.segIntersect || alignErase.intersect) {
            DrawText(cur.point, SNAP_INTERSECTION, 0, 0);
            alignErase.intersect = 1;
            align.segIntersect = 0;
        }
        // Capped like the loop above: of 12 guides, 10 are drawn and 10 are later erased.
        alignErase.count = std::min<short>(align.segCount, 10);
        G2D_pendrawmode(1, 1, 1);
    }
    drawn = cur;
    m_glyphDrawn = cur.winX != -1 && showGlyph ? 1 : 0;
}

void SCData::HideFeedback() {
    // Back at the very pixel it left (a busy program reads only where the pointer ends up), the
    // search does not run again: the mark comes back from what it found.
    if (cur.winX != -1) m_resetMark = cur;
    // The erase reads only the recorded copies. Clearing cur and the guide count afterwards keeps
    // the next Draw from bringing the old feedback back; the wake points survive, unlike in Reset.
    Draw(0);
    cur.winX = -1;
    align.segCount = 0;
    align.segIntersect = 0;
}

// Draws nothing and forgets what is on the screen. Feedback still showing can no longer be erased
// by Draw(0), so erase first unless the window is to be repainted.
void SCData::Reset() {
    cur.faceFlag = drawn.faceFlag = 0;
    wakeCount = 0;
    align.segCount = 0;
    align.segIntersect = 0;
    alignErase.intersect = 0;
    cur.winX = drawn.winX = -1;
    m_glyphDrawn = 0;
    inputCount = 0;
    alignErase.count = 0;
    align.perpTanActive = 0;
    circleWakeCount = 0;
}

// Mode 11 erases but keeps the found state, 10 draws the feedback and circle markers again, and 2
// only forgets. Any other mode erases, takes the markers away and then forgets.
void SCData::InitCursor(short mode) {
    if (mode == 11) {
        Draw(0);
        return;
    }
    if (mode == 10) {
        Draw(10);
        for (short i = 0; i < circleWakeCount; ++i)
            SC_DrawGlyph(circleWakePts[i], SNAP_CIRCLEMARKER);
        return;
    }
    if (mode == 2) {
        Reset();
        return;
    }
    // Only a mark this erases may be drawn again; a bare reset (2) may leave it on the screen.
    if (cur.winX != -1) m_resetMark = cur;
    Draw(0);
    // Drawing the markers a second time removes them. This has to come before Reset, which sets
    // circleWakeCount to zero.
    for (short i = 0; i < circleWakeCount; ++i)
        SC_DrawGlyph(circleWakePts[i], SNAP_CIRCLEMARKER);
    Reset();
}

// The text is not recorded in drawn, so Draw(0) will not remove it; a second call with the same
// point and kind does.
void SCData::DrawOneMessage(Pt3D const& p, short kind) {
    const short win = ActiveWindow();
    if (win == -1) return;
    WINDOW_SetCurrentWindow(win, 0);
    DrawText(p, kind, 0, 0);
}
