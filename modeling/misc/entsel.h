#pragma once
// LEAST FORM of the selection manager and the pick tests, until the selection module is built:
// selecting sets and clears the entities' selection state; the pick tests of the entity classes
// find nothing and the selection end marks are not drawn. Window and point selection test the
// defining points in the window pixels of the current view: an entity lies in a rectangle when
// all its defining points do, and is hit at a point when the polyline through its defining
// points passes within the aperture. An interactive pick waits for a click in the current
// drawing window through the platform's event poll.

#include "modeling/base/globals/globals.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_eventsource.h"
#include "modeling/macfiles/sys_getevent.h"
#include "modeling/macfiles/sys_textedit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// A pick request: whether to test the defining points and the display segments, the entity
// mask and sub-object mask of the pick, and how many entities one pick may take.
struct SelectStruct {
    unsigned char testDefPts = 1;
    unsigned char testSegments = 1;
    unsigned char entityMask = 0;
    unsigned char subObjectMask = 0;
    short maxPicks = 1000;
    // The pick ends (with nothing) as soon as Shift is no longer held.
    unsigned char endWithShift = 0;
    // What a modeler body is tested for: 0x01 its vertices, 0x04 and 0x08 its faces, 0x20 both.
    unsigned short pickOptions = 0;
};

// What a pick found.
struct SelectInfoStruct {
    long index = -1;
    Pt3D point;
    // A modeler body's hit: its kind (4 vertex, 6 face), the first hit's face parameters, the
    // entity, and every face hit's point (the first ten) and face id, in order along the ray.
    short hitKind = 0;
    double u = 0.0, v = 0.0;
    EntData* entity = nullptr;
    short hitCount = 0;
    Pt3D hitPts[10];
    long hitIds[20] = {};
};

inline short ENTSEL_CheckDefPtInBox(EntData*, SelectStruct const&, double*, SelectInfoStruct*) {
    return 0;
}
inline short ENTSEL_CheckDPtSegInBox(EntData*, SelectStruct const&, double*, SelectInfoStruct*) {
    return 0;
}
// The segments between consecutive defining points (the pairs of a line of subtype 2).
inline short ENTSEL_CheckPtSegInBox(EntData*, SelectStruct const&, double*, SelectInfoStruct*) {
    return 0;
}
// 1 when the entity may be selected under the request: in this form, when its layer is
// selectable and, unless ignoreLock, not locked.
inline short ENTSEL_CheckMask(EntData const* ent, SelectStruct const& request, short ignoreLock) {
    (void)request;
    if (!ent) return 0;
    if (!layerlist) return 1;
    const unsigned short layer = ent->m_flags.layerId;
    if (!layerlist->IsSelectable(layer)) return 0;
    return ignoreLock || !layerlist->IsLocked(layer) ? 1 : 0;
}
// Draws or erases the end marks of a selected entity.
inline void ENTSEL_DrawEnds(EntData*, short) {}

// Sets the entity mask and the sub-object mask of a selection-settings record.
inline void ENTSEL_SetMask(SelectStruct* settings, short mask, short subObjects) {
    if (!settings) return;
    settings->entityMask = static_cast<unsigned char>(mask);
    settings->subObjectMask = static_cast<unsigned char>(subObjects);
}

// Non-zero while the deep-selection tool is current (set by that tool).
inline short ENTSEL_deepSelectTool = 0;
inline short ENTSEL_DeepSelectIsCurrentTool() {
    return ENTSEL_deepSelectTool;
}

// Fills faces with the ids of the solid's selected faces (its face sub-objects, as records of one
// 32-bit id each); their number.
inline long ENTSEL_GetSelectedSolidFaces(EntData* solid, kvoList& faces) {
    faces.Reset();
    if (!solid) return 0;
    for (int32_t i = 0; i < solid->m_numSelectPIds; ++i)
        if (solid->m_selectPIds[i].kind == ENT_PID_FACE) faces.Add(&solid->m_selectPIds[i].id);
    return faces.Qty();
}

// The window pixel of a model point in the current view.
inline bool ENTSEL_ToWindow(Pt3D const& p, double* x, double* y) {
    if (!curview) return false;
    short wx = 0, wy = 0;
    curview->ModToWin(p.x, p.y, p.z, &wx, &wy);
    *x = wx;
    *y = wy;
    return true;
}

// Whether the polyline through e's defining points passes within aperture pixels of (x, y).
inline bool ENTSEL_HitsPixel(EntData* e, short x, short y, short aperture) {
    if (!e || !e->m_pts || e->NumDefPts <= 0 || !curview) return false;
    const double px = x, py = y, limit = aperture;
    double ax = 0, ay = 0;
    ENTSEL_ToWindow(e->m_pts[0], &ax, &ay);
    if (e->NumDefPts == 1) return std::hypot(px - ax, py - ay) <= limit;
    for (int32_t i = 1; i < e->NumDefPts; ++i) {
        double bx = 0, by = 0;
        ENTSEL_ToWindow(e->m_pts[i], &bx, &by);
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        if (std::hypot(px - (ax + t * dx), py - (ay + t * dy)) <= limit) return true;
        ax = bx;
        ay = by;
    }
    return false;
}

// Whether every defining point of e lies in the window rectangle (left, top, right, bottom).
inline bool ENTSEL_InWindowRect(EntData* e, const short rect[4]) {
    if (!e || !e->m_pts || e->NumDefPts <= 0 || !curview) return false;
    for (int32_t i = 0; i < e->NumDefPts; ++i) {
        double x = 0, y = 0;
        ENTSEL_ToWindow(e->m_pts[i], &x, &y);
        if (x < rect[0] || x > rect[2] || y < rect[1] || y > rect[3]) return false;
    }
    return true;
}

class SelectClass {
public:
    void SelectOne(EntData* e, short deselectFirst, unsigned char state, short bracket) {
        (void)bracket;
        if (deselectFirst) DeSelect(0);
        if (e) e->m_flags.selected = state ? state : 1;
    }
    // Drops the entity's selected sub-objects and clears its selection state.
    void DeSelectOne(EntData* e, short, short removeFromList, short) {
        (void)removeFromList;
        if (!e) return;
        e->SetSelectPIds(0, nullptr, 1);
        e->m_flags.selected = 0;
    }
    void DeSelect(short) {
        if (!thelist) return;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data()) DeSelectOne(e, 0, 1, 0);
    }
    // Selects every entity that passes its flag check.
    void SelectAll(short, short) {
        if (!thelist) return;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->CheckFlags()) e->m_flags.selected = 1;
    }
    // Forgets an entity that is about to be freed; this form keeps no list of its own.
    void RemoveFromSelectList(EntData* e, short) { (void)e; }
    // The number of selected entities: in this form the live selected entities of thelist.
    long Count() const {
        long n = 0;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.deleted == 0 && e->m_flags.selected) ++n;
        return n;
    }
    // The first selected entity (in list order in this form); null when none.
    EntData* First() const {
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.deleted == 0 && e->m_flags.selected)
                return e;
        return nullptr;
    }

    // A window selection (every entity passing its flag check that lies in the window
    // rectangle rect: left, top, right, bottom) or a point pick (the frontmost such entity hit
    // within the rectangle's half size of its centre). The entities selected are added to out
    // when given; their number.
    short GetSelect(SelectStruct& settings, short* rect, short pointPick, short,
                    std::vector<EntData*>* out, std::string const& name) {
        (void)name;
        if (!thelist || !rect) return 0;
        short picked = 0;
        if (pointPick) {
            const short x = static_cast<short>((rect[0] + rect[2]) / 2);
            const short y = static_cast<short>((rect[1] + rect[3]) / 2);
            const short aperture = static_cast<short>(std::abs(rect[2] - rect[0]) / 2);
            EntData* hit = nullptr;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data();
                    e && e->CheckFlags() && ENTSEL_HitsPixel(e, x, y, aperture))
                    hit = e;
            if (hit) {
                SelectOne(hit, 0, 1, 0);
                if (out) out->push_back(hit);
                picked = 1;
            }
            return picked;
        }
        for (EntListElement* el = thelist->GetFirst(); el && picked < settings.maxPicks;
             el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->CheckFlags() || !ENTSEL_InWindowRect(e, rect)) continue;
            SelectOne(e, 0, 1, 0);
            if (out) out->push_back(e);
            ++picked;
        }
        return picked;
    }

    // An interactive pick: waits for a click in the current drawing window and selects the
    // entity under it, or, when the settings allow several and the click drags a rectangle of
    // more than 3 pixels, the entities in that rectangle. 0 when nothing was picked, a new tool
    // was chosen, there is no input, or Shift went up while the settings end with it.
    short GetSelect(SelectStruct& settings, short mode, bool) {
        (void)mode;
        SysEventSource* source = SYS_EventSource();
        while (source && !NewOption) {
            short x = 0, y = 0, button = 0, win = -1;
            char key = '~';
            SYS_GetEvent(&x, &y, &key, &button, &win, 0);
            if (NewOption) break;
            if (settings.endWithShift && globals &&
                (globals->m_shiftKey == 0 || globals->m_shiftKey == -1))
                break;
            if (!button || !globals || win != globals->m_curWindow) continue;
            short x2 = x, y2 = y;
            G2D_TrackMarquee(x, y, &x2, &y2);
            short rect[4] = {std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)};
            const bool window =
                settings.maxPicks > 1 && (rect[2] - rect[0] > 3 || rect[3] - rect[1] > 3);
            if (!window) {
                const short a = m_aperture;
                rect[0] = static_cast<short>(x - a);
                rect[1] = static_cast<short>(y - a);
                rect[2] = static_cast<short>(x + a);
                rect[3] = static_cast<short>(y + a);
            }
            return GetSelect(settings, rect, window ? 0 : 1, 1, nullptr, std::string());
        }
        return 0;
    }

    // Set while the modify tool runs.
    unsigned char m_toolFlag = 0;
    // The current selection settings, copied and adjusted by the tools.
    SelectStruct m_settings;
    // The aperture of an interactive point pick, in pixels.
    short m_aperture = 4;
};

inline SelectClass gSelect;
// Lets Escape in the quick bar deselect everything (called at start-up).
inline void ENTSEL_InstallDeselect() {
    SYS_SetDeselectAll([](short redraw) { gSelect.DeSelect(redraw); });
}

// The nesting depth of the selection-change brackets.
inline long ENTSEL_notifyDepth = 0;
// Told when the outermost bracket closes (the Pen menu follows the selection); null when none.
inline void (*ENTSEL_selectionListener)() = nullptr;

// Brackets a batch of selection changes: 1 opens a level, 2 closes one, 3 resets the nesting.
// (Closing the outermost level refreshes the menus; the palettes follow once they exist.)
inline void ENTSEL_NotifySelect(unsigned phase) {
    if (phase == 1) {
        ++ENTSEL_notifyDepth;
    } else if (phase == 2) {
        if (ENTSEL_notifyDepth > 0) --ENTSEL_notifyDepth;
        if (ENTSEL_notifyDepth == 0 && ENTSEL_selectionListener) ENTSEL_selectionListener();
    } else if (phase == 3) {
        ENTSEL_notifyDepth = 0;
    }
}

// The entities of thelist that pass their flag check and are selected or have selected
// sub-objects; with all 0 it stops at the first. 0 without thelist.
inline long ENTSEL_GetFlagCount(short all) {
    if (!thelist) return 0;
    long count = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        if (e->m_flags.selected || e->m_numSelectPIds > 0) {
            ++count;
            if (!all) return 1;
        }
    }
    return count;
}
