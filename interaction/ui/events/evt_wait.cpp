// The tool event wait: one platform event per pass, offered to drag and drop, the keys'
// owners, the navigation shortcuts and the snap engine before the tool sees what is left.
#include "interaction/ui/events/events.h"

#include "display/views/arcball.h"
#include "display/windows/window.h"
#include "foundation/base/toolwait.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/views/viewtools.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/pict.h"
#include "model/annotations/symbol.h"
#include "model/curves/point.h"
#include "model/dialogs/modeless.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"

#include <cmath>

short dblClick = 0;
short gDidRepaint = 0;
short gIgnoreRightButton = 0;
short gUseCustomTool = 0;
short disableSmartPopup = 0;
short evt_CurrentLanrekCursor = 38;
short evt_CursorId = 0;
short evt_LastClickX = -1, evt_LastClickY = -1;
unsigned char evt_ViewShortcutsOn = 1;

namespace {

constexpr char kNoKey = 126;
constexpr short kPlanesMenu = 133, kShowPlaneItem = 18;
constexpr short kHandCursor = 9;
constexpr short kToolCursor = 38;

int32_t* KeySlot(short slot) {
    if (!globals) return nullptr;
    switch (slot) {
    case 1:
        return &globals->m_spaceHit;
    case 2:
        return &globals->m_optionKey;
    case 3:
        return &globals->m_shiftKey;
    case 4:
        return &globals->m_cmdKey;
    case 5:
        return &globals->m_abortHit;
    case 6:
        return &globals->m_lastChar;
    case 7:
        return &globals->m_returnHit;
    default:
        return nullptr;
    }
}

bool Down(int32_t const* slot) {
    return slot && *slot != 0;
}

short CurrentDrawWindow() {
    return globals ? globals->m_curWindow : -1;
}

// Arrow keys: Shift turns the dynamic view about the drawing's centre, else the view scrolls.
void Arrow(unsigned char key, short window) {
    if (globals && globals->m_menuId == 100 && globals->m_menuItem == 0 && ENTSEL_GetFlagCount(1) &&
        prefs && prefs->m_general->m_nudgeDistance != 0)
        return; // the selection tool nudges
    if (Down(KeySlot(3))) {
        ViewClass* dynamic = VIEW_GetDynamicView();
        if (!dynamic) return;
        Pt3D centre, min, max;
        ENTLIST_GetCenterExtents(2, &centre, &min, &max);
        const short axis = key == 130 || key == 131 ? 1 : 2;
        const double degrees = key == 130 || key == 128 ? 5 : -5;
        dynamic->Rotate(axis, centre, degrees);
        curview = curDrawView = dynamic;
        dynamic->Change(1);
        return;
    }
    if (!curDrawView) return;
    switch (static_cast<unsigned char>(key)) {
    case 128:
        curDrawView->Scroll(0, 202);
        break;
    case 129:
        curDrawView->Scroll(0, -202);
        break;
    case 130:
        curDrawView->Scroll(1, 202);
        break;
    case 131:
        curDrawView->Scroll(1, -202);
        break;
    default:
        break;
    }
}

// The keys that end or change the tool; 1 when the key was one of them.
void ToolKeys(char key) {
    const auto k = static_cast<unsigned char>(key);
    if (k == 27 || k == 5) {
        NewOption = 1;
    } else if (k == 8) {
        if (ENTSEL_GetFlagCount(0)) {
            ENTLIST_Cut(0);
            NewOption = 1;
        }
    }
}

// The navigation shortcuts: space pans, Control-Option zooms, Control-Shift pans, Control-Command
// turns the view. 1 when one ran.
bool Navigate(char* key, short* button) {
    // Space pans unless a keyboard shortcut takes it.
    const bool space = key && static_cast<unsigned char>(*key) == 32 && !KB_UniqueKey(32, 0, 0);
    const bool control = globals && globals->m_controlKey != 0;
    if (space) {
        SYS_SetCursor(kHandCursor);
        while (globals && globals->m_spaceHit && !NewOption) {
            short x = 0, y = 0, b = 0, w = -1;
            char k = kNoKey;
            SYS_GetEvent(&x, &y, &k, &b, &w, 0);
            if (b) VIEWUIO_Translate(10);
            globals->m_spaceHit = static_cast<unsigned char>(k) == 32 ? 1 : 0;
            if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
        }
        EVT_SetInputCursor();
        return true;
    }
    if (*button != 1 || !control) return false;
    if (Down(KeySlot(2))) {
        VIEWUIO_Zoom(10);
    } else if (Down(KeySlot(3))) {
        VIEWUIO_Translate(10);
    } else if (Down(KeySlot(4))) {
        // The quick bar keeps its entity while the view turns.
        QBAR_EnableDeSelect(0);
        ARCBALL_uio(2);
        QBAR_EnableDeSelect(1);
    } else {
        return false;
    }
    return true;
}

// A hidden work plane is shown, with its menu item ticked.
void ShowPlane() {
    if (cp->DisplayCP()) return;
    cp->DisplayCP(1);
    if (menuBar) menuBar->CheckItem(kPlanesMenu, kShowPlaneItem, 1);
}

// The work-plane key, while a snap is current: on a face the plane takes the face's axes; near
// the plane's origin it steps to the standard orientation after the one its normal shows;
// elsewhere the snapped point becomes the origin.
void WorkPlaneKey(SCData& snap) {
    if (!cp || !curview || snap.GetCurSnapType() == SNAP_NONE) return;
    const Pt3D snapped = snap.GetCurSnap();
    Pt3D axes[3];
    if (snap.GetCurSnapType() == SNAP_FACE && snap.GetFaceAxis(axes)) {
        CPUIO_SetAxis(axes);
        ShowPlane();
        return;
    }
    const double width = std::fabs(curview->viewMax.x - curview->viewMin.x);
    if ((snapped - cp->CurLoc()).length() <= 0.01 * width) {
        const Pt3D n = cp->CurNormal();
        auto is = [&n](double x, double y, double z) {
            return std::fabs(n.x - x) <= 1e-6 && std::fabs(n.y - y) <= 1e-6 &&
                   std::fabs(n.z - z) <= 1e-6;
        };
        short cmd = 4;
        if (prefs && prefs->m_general->m_aerospaceViewDefs) {
            if (is(0, 0, 1))
                cmd = 3;
            else if (is(0, -1, 0))
                cmd = 2;
            else if (is(1, 0, 0) || is(-1, 0, 0))
                cmd = 5;
        } else {
            if (is(0, 0, 1))
                cmd = 3;
            else if (is(1, 0, 0))
                cmd = 2;
            else if (is(0, 1, 0) || is(0, -1, 0))
                cmd = 5;
        }
        CPUIO_Modify(cmd);
        return;
    }
    CPClass::Block block = cp->SaveData();
    block.data.origin = block.data.curLoc = snapped;
    cp->CopyData(block);
    ShowPlane();
    CPUIO_Modify(4);
}

} // namespace

namespace {
// The snap mark and guides follow the pointer over the drawing only: once it is elsewhere, on a
// palette, a strip or no window at all, they go.
void HideSnapMarkOffTheDrawing() {
    if (!SmartCursor || !SmartCursor->FeedbackShown()) return;
    SysEventSource* source = SYS_EventSource();
    WindowRef drawing = SYS_WindowOfId(CurrentDrawWindow());
    if (!source || !drawing) return;
    WindowRef under = nullptr;
    if (WM_FindWindow(source->Mouse(), &under) == kPartContent && under == drawing) return;
    SmartCursor->HideFeedback();
}
} // namespace

void CheckSmartPopup(short* x, short* y, short* button) {
    if (!button || disableSmartPopup || gIgnoreRightButton || gUseCustomTool) return;
    const bool control = globals && globals->m_controlKey != 0;
    if (!(*button == 3 || (*button == 1 && control))) return;
    disableSmartPopup = 1;
    SMARTPOP_HandleRightButton(*x, *y);
    disableSmartPopup = 0;
    *button = 0;
}

SCData& EVT_Snap() {
    if (!SmartCursor) SmartCursor = new SCData;
    return *SmartCursor;
}

short EVT_PressElsewhere(short x, short y, short window) {
    // The status window's widgets, the palettes (a pick may set the pending tool command) and
    // the prompt bar take presses here.
    if (window > 0 && EVT_pressElsewhereHook && EVT_pressElsewhereHook(window, x, y)) {
        SYS_SetButtonHit(0);
        return 1;
    }
    if (window > 0 && window == StatusWindowId && WINDOW_selectPopupsHook) {
        WINDOW_selectPopupsHook(window, x, y);
        SYS_SetButtonHit(0);
        return 1;
    }
    if (POPUP_GetPopupOfWindow(window)) {
        POPUP_Select(window, x, y);
        SYS_SetButtonHit(0);
        return 1;
    }
    return promptHooks.input && promptHooks.input(1, kNoKey) ? 1 : 0;
}

void EVT_GetMouse(short* x, short* y, char* key, short* button, short mode, short* window) {
    short px = 0, py = 0, b = 0, win = -1;
    char k = kNoKey;
    bool done = mode != 1;
    for (;;) {
        b = 0;
        k = kNoKey;
        // Mode 0 waits for the person: an idle pass may sleep until input or a timer. Loops that
        // work on every pass (the trackball's spin) poll in mode 2.
        if (mode == 0) SYS_AllowIdleWait();
        SYS_GetEvent(&px, &py, &k, &b, &win, mode);
        HideSnapMarkOffTheDrawing();
        if (HandleDragDrop()) {
            NewOption = 1;
            break;
        }
        if (win != -1) {
            if (!b) WINDOW_CheckCollapse(0);
            EVT_SetCursor(0, 0, win);
        }
        if (b && win != -1) QBAR_UpdateStatusLine(); // typed values apply before the press
        if (b && win == -1) {
            b = 0;
            done = false;
        }
        // A sign, point or digit typed into the drawing starts typing into the quick bar.
        // Tab and digits for the prompt bar's current field go there first.
        if (!NewOption && k != kNoKey && promptHooks.input && promptHooks.input(0, k)) k = kNoKey;
        if (!NewOption && k != kNoKey && QBAR_CheckStatusLine(&k)) k = kNoKey;
        // A key typed without a modifier runs its shortcut.
        if (!NewOption && k != kNoKey)
            if (KB_TypedKeyFn typed = KB_TypedKeyHook()) typed(&k);
        if (!NewOption && k != kNoKey) {
            ToolKeys(k);
            const auto uk = static_cast<unsigned char>(k);
            if (!NewOption && uk >= 128 && uk <= 131) Arrow(uk, win);
        }
        // The running tool's tear-away palette, asked for through the last-character slot.
        if (!NewOption && globals && globals->m_lastChar == 255) {
            globals->m_lastChar = 0;
            POPUP_DisplayTearAway();
        }
        if (win == -1 || NewOption) {
            if (NewOption || done || k == 13) break;
            // A script of injected events that ran dry: no device ever does.
            if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
            continue;
        }
        WINDOW_SetCurrentWindow(win, 0);
        const bool inDrawing = win == CurrentDrawWindow();
        if (b && EVT_GetDragDropMode() == 0 && inDrawing &&
            (SYMBOL_ExitButton(px, py) || POINT_CheckNext(px, py)))
            b = 0;
        if (!disableSmartPopup) {
            const unsigned char shortcuts = evt_ViewShortcutsOn;
            evt_ViewShortcutsOn = 0;
            disableSmartPopup = 1;
            if (inDrawing && Navigate(&k, &b)) {
                b = 0;
                k = kNoKey;
            }
            disableSmartPopup = 0;
            evt_ViewShortcutsOn = shortcuts;
        }
        if (!NewOption && inDrawing && (b == 1 || b == 3)) CheckSmartPopup(&px, &py, &b);
        if (!NewOption && EVT_GetDragDropMode() == 0 && b == 1) {
            if (inDrawing) {
                evt_LastClickX = px;
                evt_LastClickY = py;
            } else {
                EVT_PressElsewhere(px, py, win);
                while (SYS_MouseStillDown() && !NewOption) {
                    short ox = 0, oy = 0, ob = 0, ow = -1;
                    SYS_GetEvent(&ox, &oy, nullptr, &ob, &ow, 2);
                    if (!ob) break;
                }
                done = true;
            }
        }
        if (!NewOption) {
            DCMUIO_ConstraintTips(px, py);
            if (b && DCM_ExitSketchModeTest(px, py)) done = true;
            if (inDrawing) {
                EVT_Snap().CheckCursorSnaps(&px, &py, b, k);
                if (static_cast<unsigned char>(k) == 99) WorkPlaneKey(EVT_Snap());
                PROMPT_UpdateLocation(EVT_Snap().SnapsEnabled(0) ? 10 : 1, px, py);
            }
        }
        if (b || mode != 1) done = true;
        if (NewOption) QBAR_Hilite(static_cast<EntData*>(nullptr));
        // Return or Enter ends a wait for a press too, so that point input can finish.
        if (done || NewOption || k == 13 || k == 7) break;
    }
    if (x) *x = px;
    if (y) *y = py;
    if (key) *key = k;
    if (button) *button = b;
    if (window) *window = win;
}

short EVT_CheckKey(short slot) {
    if (slot == -1) {
        for (short s : {1, 5, 6, 7})
            if (int32_t* p = KeySlot(s)) *p = 0;
        return 0;
    }
    int32_t* p = KeySlot(slot);
    if (!Down(p)) return 0;
    if (slot < 2 || slot > 4) *p = 0;
    return 1;
}

short EVT_CheckAbort(short mode) {
    switch (mode) {
    case 2:
    case 3:
    case 10:
        return globals && globals->m_abortHit ? 1 : 0;
    case 1:
        if (!SYS_MouseStillDown()) return 0;
        while (SYS_MouseStillDown()) {
        }
        return 1;
    default:
        return 0;
    }
}

short EVT_ButtonHit() {
    return SYS_ButtonHit();
}

void EVT_SetCursor(unsigned char kind, unsigned char cursor, short window) {
    if (kind == 1) {
        SYS_SetCursor(cursor);
        if (window != -1) evt_CursorId = cursor;
    } else if (kind == 2) {
        EVT_SetInputCursor();
    } else {
        SYS_SetCursor(window == CurrentDrawWindow() ? evt_CursorId : 0);
    }
}

void EVT_SetInputCursor() {
    const bool own = !prefs || prefs->m_general->m_toolCursors;
    evt_CursorId = own ? evt_CurrentLanrekCursor : 1;
    SYS_SetCursor(evt_CursorId);
}

short EVT_SetLanrekCursor(short id) {
    const bool tool = id == 20 || (id >= 22 && id <= 129);
    evt_CurrentLanrekCursor = tool ? id : kToolCursor;
    EVT_SetInputCursor();
    return tool ? 1 : 0;
}

short EVT_DblClickVerify() {
    if (!ENTSEL_GetFlagCount(0) || !thelist) return 0;
    // A sound plays; a picture shown as its frame is drawn once with its image. Anything else
    // shows its properties.
    bool pictureShown = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !e->m_flags.selected) continue;
        if (e->m_flags.type == ENT_SOUND) {
            LINK_Activate(e);
        } else if (e->m_flags.type == ENT_PICT) {
            if (auto* pict = dynamic_cast<PictClass*>(e); pict && pict->DisplayMode() == 2) {
                pict->DisplayMode(1);
                pict->DrawAllWindows(kDrawNormal);
                pict->DisplayMode(2);
                pictureShown = true;
            }
        }
    }
    if (!pictureShown) DLG_EditEntity(1);
    return 1;
}

void EVT_InstallToolWait() {
    toolWaitHooks.getMouse = &EVT_GetMouse;
    toolWaitHooks.checkKey = &EVT_CheckKey;
    toolWaitHooks.setCursor = &EVT_SetCursor;
    toolWaitHooks.dblClickVerify = &EVT_DblClickVerify;
    toolWaitHooks.getModelPts = &EVT_GetModelPts;
    toolWaitHooks.getArea = &EVT_GetArea;
}

short EVT_EndInput(long) {
    dblClick = 1;
    return 1;
}

short RepaintCompleted(short) {
    gDidRepaint = 1;
    return 1;
}

void EVT_NotImplementedYet() {
    PROMPT_Message(1, 0, SS_Text(kStr1583_ThisToolIsNot).c_str());
    while (!NewOption) {
        short x = 0, y = 0, b = 0, w = -1;
        EVT_GetMouse(&x, &y, nullptr, &b, 0, &w);
        if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
    }
}
