// The select tool: its palette of modes, its input loop, the deep-select query and the
// handles drawn at the ends of selected objects.

#include "interaction/selection/entsel.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistmodify.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_winmgr.h"

#include <cmath>
#include <vector>

namespace {

// Sets up the select tool's popup, runs its loop by the option the popup reports, and draws square
// handles at the ends of objects. ENTSEL_menu leaves the popup in select_popup, which ENTSEL_uio
// and DeepSelectIsCurrentTool read back, so their option numbers follow the order of kItems. For
// the handles, DrawEnds chooses points by entity type and DoOnePoint converts them to window
// pixels. Inverted handles requested between HoldHandles(true) and its matching release collect in
// gHeld and are drawn when the outermost hold ends.
struct SelectItem {
    short picture, label, help;
    const char* name;
};

// A row's position is the option number tested elsewhere: reordering rows changes what ENTSEL_uio
// runs, and an added row needs its own case there.
constexpr SelectItem kItems[3] = {
    {129, 1586, 1587, "Select"},
    {11023, 2674, 2675, "EyeDrop"},
    {126, 1586, 1587, "SelectDeep"},
};

// Compares axis by axis, not by distance: a gap of 1e-6 on one axis is enough, while 9e-7 on all
// three still counts as the same point.
bool Differs(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 ||
           std::fabs(a.z - b.z) >= 1e-6;
}

// The inverted handles a repaint pass holds back, in window pixels of the port they wait for.
int gHoldDepth = 0;
struct HeldHandle {
    short x, y;
    SysWindow* port;
};
std::vector<HeldHandle> gHeld;

void InvertHandle(short x, short y) {
    // Rectangles leave out their right and bottom edges: 5 x 5 pixels from x - 2 to x + 2.
    G2D_rect(3, static_cast<short>(x - 2), static_cast<short>(y - 2), static_cast<short>(x + 3),
             static_cast<short>(y + 3), 0);
}

// Coinciding points get one handle, because inverting the same square twice would restore the
// pixels and show nothing.
void TwoHandles(Pt3D const& a, Pt3D const& b, short mode) {
    DoOnePoint(a, mode);
    if (Differs(a, b)) DoOnePoint(b, mode);
}

// The general rule: the first and last display points, else defining points.
void GeneralHandles(EntData* ent, short mode) {
    // A single display point is both first and last, so it yields one handle. With neither array
    // filled, nothing is drawn.
    if (ent->m_dpts && ent->m_numDPts > 0)
        TwoHandles(Pt3D(ent->m_dpts[0]), Pt3D(ent->m_dpts[ent->m_numDPts - 1]), mode);
    else if (ent->m_pts && ent->NumDefPts > 0)
        TwoHandles(ent->m_pts[0], ent->m_pts[ent->NumDefPts - 1], mode);
}

} // namespace

void ENTSEL_menu() {
    auto* p = new PopUpClass(2, POPUP_SKINS, static_cast<EToolType>(2), 1, 100, 100);
    p->SetGeometry1D(MONO_ROW, 30, 24);
    p->SetMenuHierarchy(100, 0, 0);
    p->SetName(SS_Text(kStr913_Select));
    p->SetKeyName("Select:");
    for (SelectItem const& item : kItems)
        p->AddItemPict(item.picture, SS_Text(item.label), SS_Text(item.help), item.name);
    // On failure the parent popup clears its child before the delete, while the object still
    // exists.
    if (!p->Create(0)) {
        PopUpClass* parent = nullptr;
        if (POPUP_GetPopup(100, &parent)) parent->ClearChild(0);
        delete p;
        p = nullptr;
    }
    // Null after a failed Create. Readers test for that, and ENTSEL_uio then runs as option 0.
    select_popup = p;
}

void ENTSEL_uio() {
    while (!NewOption && thelist) {
        short option = 0, second = 0;
        if (select_popup) select_popup->GetCurOption(&option, &second);
        switch (option) {
        case 0:
            // A second value on option 0 asks for everything at once; without it, or without
            // gSelect, the ordinary modify loop runs.
            if (second && gSelect)
                gSelect->SelectAll(1, 0);
            else
                ENTLIST_Modify();
            break;
        case 1:
            ENTLIST_EyeDrop();
            break;
        case 2:
            ENTLIST_ModifyDeepSelect();
            break;
        default:
            EVT_NotImplementedYet();
            break;
        }
        // Clears the second value but keeps the option, so that a one-time action does not run
        // again on the next pass.
        if (second && select_popup) select_popup->SetCurOption(option, 0);
    }
}

short entsel::DeepSelectIsCurrentTool() {
    if (!tools_popup || !select_popup) return 0;
    short tool = 0, mode = 0;
    tools_popup->GetCurOption(&tool, nullptr);
    select_popup->GetCurOption(&mode, nullptr);
    // Mode 2 counts only while tools_popup stands on tool 0.
    return tool == 0 && mode == 2 ? 1 : 0;
}

// Modes 0 and 1 become drawing kinds 1 and 2, while 2, -2, 10 and -10 all invert. Drawing and
// erasing an inverted handle are therefore the same operation.
void DoOnePoint(Pt3D point, short mode) {
    if (!curview) return;
    short kind = 0;
    if (mode == 0)
        kind = 1;
    else if (mode == 1)
        kind = 2;
    else if (mode == 2 || mode == -2 || mode == 10 || mode == -10)
        kind = 3;
    else
        return;
    short x = 0, y = 0;
    curview->ModToWin(point, &x, &y);
    short r[4];
    curview->WinRect(r);
    // Strict on all four sides: a centre exactly on the window's edge gets no handle.
    if (!(r[0] < x && x < r[2] && r[1] < y && y < r[3])) return;
    if (kind == 3) {
        // Inside a 3D frame the 2D layer draws nothing: a held handle would come out after it.
        if (gHoldDepth > 0) {
            // Stores converted pixels, so a later change of view does not move the handle. With
            // m_draw3D set it is dropped, not queued.
            if (!(globals && globals->m_draw3D)) gHeld.push_back({x, y, WM_GetPort()});
        } else {
            InvertHandle(x, y);
        }
        return;
    }
    // Rectangles leave out their right and bottom edges: 5 x 5 pixels from x - 2 to x + 2.
    G2D_rect(kind, static_cast<short>(x - 2), static_cast<short>(y - 2), static_cast<short>(x + 3),
             static_cast<short>(y + 3), 0);
}

void entsel::HoldHandles(bool hold) {
    if (hold) {
        ++gHoldDepth;
        return;
    }
    // A release without a hold is ignored, so the depth cannot go negative. At depth 2 the first
    // release draws nothing.
    if (gHoldDepth == 0 || --gHoldDepth > 0) return;
    std::vector<HeldHandle> held;
    // Emptying gHeld before drawing keeps handles for another port from surviving into the next
    // hold.
    held.swap(gHeld);
    // Only into the port each was meant for.
    for (HeldHandle const& h : held)
        if (h.port == WM_GetPort()) InvertHandle(h.x, h.y);
}

void entsel::DrawEnds(EntData* ent, short mode) {
    if (!ent || ent->m_flags.groupKind != 0) return;
    // Must accept the same modes as DoOnePoint; others stop here before any points are fetched.
    if (mode != 1 && mode != 0 && mode != 2 && mode != -2 && mode != 10 && mode != -10) return;
    const int32_t type = ent->m_flags.type;
    const long n = ent->NumDefPts;
    Pt3D* p = ent->m_pts;
    switch (type) {
    case ENT_TEXT:
    case ENT_OLDDIMEN:
    case ENT_POINT:
    case ENT_SYMBOL:
        if (p && n > 0) DoOnePoint(p[0], mode);
        return;
    case ENT_PICT:
        if (!p || n <= 0) return;
        if (ent->m_flags.auxByte == 1 && n > 1)
            TwoHandles(p[0], p[1], mode);
        else
            DoOnePoint(p[0], mode);
        return;
    case ENT_SURF:
        if (ent->m_flags.subtype == ENT_SUB_CLIPPLANE) {
            if (p && n > 0) DoOnePoint(p[0], mode);
            return;
        }
        if (ent->m_dpts && ent->m_numDPts > 2) {
            // The x of display point 1 is read as a count, and the handles go to points 2 and
            // count - 1. A count of 5 among ten display points gives points 2 and 4; a count below
            // 3 or above m_numDPts falls back to the general rule.
            const long count = static_cast<long>(ent->m_dpts[1].x);
            if (count - 1 > 1 && count - 1 < ent->m_numDPts) {
                TwoHandles(Pt3D(ent->m_dpts[2]), Pt3D(ent->m_dpts[count - 1]), mode);
                return;
            }
        }
        GeneralHandles(ent, mode);
        return;
    case ENT_POLY:
        if (!p || n <= 0) return;
        // For subtype 5 the next to last point is the end: six points give handles at p[0] and
        // p[4].
        TwoHandles(p[0], p[ent->m_flags.subtype == 5 && n > 1 ? n - 2 : n - 1], mode);
        return;
    case ENT_LINE:
        if (p && n >= 3) {
            TwoHandles(p[0], p[n - 2], mode);
            return;
        }
        break;
    case ENT_SOLID:
    case ENT_ASURF: {
        SCObjectData* data = SCData::GetSCData(ent, 0);
        long count = 0;
        Pt3D* vertices = data ? SCData::GetSCPoints(data, 13, nullptr, &count) : nullptr;
        for (long i = 0; vertices && i < count; ++i)
            DoOnePoint(vertices[i], mode);
        return;
    }
    default:
        break;
    }
    if (type == ENT_CIRCLE || type == ENT_ELLIPSE) {
        auto* circle = type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(ent) : nullptr;
        auto* ellipse = type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(ent) : nullptr;
        // The angles are compared exactly: an ellipse from 90 to 450 degrees is not taken as full
        // and follows the general rule.
        const bool full = (circle && circle->Angle() == 360.0) ||
                          (ellipse && ellipse->StartAngle() == 0.0 && ellipse->EndAngle() == 360.0);
        if (full && p && n > 0 && ent->m_dpts && ent->m_numDPts > 0) {
            TwoHandles(p[0], Pt3D(ent->m_dpts[0]), mode);
            return;
        }
    }
    GeneralHandles(ent, mode);
}
