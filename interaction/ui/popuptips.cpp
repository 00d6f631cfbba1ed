// The one tool tip of the application: its delays and timer, the tip of a palette item with its
// shortcut key, and the placement of a box beside an anchor.
#include "interaction/ui/popup.h"

#include "display/windows/window.h"
#include "interaction/ui/kb.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_tips.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/kvorect.h"
#include "platform/ui/menubar.h"

#include <cstring>
#include <strings.h>

namespace {

// Null means tips are off: showing and hiding then return at once. The variables below are one
// shared state, filled by POPUP_ShowToolTip, read by the timer callback and cleared by
// POPUP_HideToolTip.
kvoTimer* _pToolTipTimer = nullptr;
char _ttHelpTxt[256] = "";
short _ttScreenX = -1, _ttScreenY = -1;
// The target of the last report; -1 in both stands for no target, so the next report counts as a
// new one.
long _ttPrevWinId = -1, _ttPrevItemId = -1;
// Both delays are in the unit that kvoTimer::Tenths takes. The long one runs before a tip appears,
// the short one is the timer's period while the tip is up.
long _ttTimerDelayLong = 8;
long _ttTimerDelayShort = 0;
// 0 while the tip waits for its delay, 1 from the tick that puts it up until it is hidden.
short _ttFired = 0;
// The content of the window the pointer was over when the tip was asked for; a tip belongs
// there only, so it is neither shown nor kept once the pointer has left it.
Rect _ttArea = {0, 0, 0, 0};
bool _ttHasArea = false;

void NoteTipArea(short x, short y) {
    Point p;
    p.h = x;
    p.v = y;
    SysWindow* w = nullptr;
    WM_FindWindow(p, &w);
    _ttHasArea = w && SYS_PtInRect(p, w->content);
    // The rectangle is copied, so the area stays as it was at the last report even if the window
    // moves afterwards.
    if (_ttHasArea) _ttArea = w->content;
}

bool PointerInTipArea() {
    // With no area noted, as when the point was outside a window's content, the pointer is not
    // restricted and the tip may appear.
    if (!_ttHasArea) return true;
    kvoPoint where;
    // The pointer is read afresh here, since the stored position is only that of the last report.
    SYS_PeekMousePos(where, nullptr);
    Point p;
    p.h = where.x;
    p.v = where.y;
    return SYS_PtInRect(p, _ttArea);
}

void _ToolTipTimerCB(unsigned reason) {
    if (reason != 2 || !_pToolTipTimer) return;
    // Tested before the first showing as well, so a tip whose delay ends after the pointer has
    // left the window is dropped unseen.
    if (!PointerInTipArea()) {
        POPUP_HideToolTip(1);
        return;
    }
    if (!_ttFired) {
        _ttFired = 1;
        // Only the first tick comes here: it changes the period from the long delay to the short
        // one and puts the tip up. Later ticks just repeat the area test.
        _pToolTipTimer->Tenths(static_cast<unsigned>(_ttTimerDelayShort));
        SYS_ToolTip(1, _ttScreenX, _ttScreenY, _ttHelpTxt);
    }
    // Watch the pointer at every tick while the tip is up: leaving the window takes it down
    // even when no event of that window says so.
    _pToolTipTimer->Enable(1);
}

bool TipsWanted() {
    // Missing preferences count as wanting tips; only a loaded setting can turn them off.
    return !prefs || !prefs->m_general || prefs->m_general->m_showToolTips;
}

} // namespace

void POPUP_CreateToolTipTimer() {
    if (_pToolTipTimer) return;
    _pToolTipTimer = new kvoTimer(&_ToolTipTimerCB, 0);
    // The timer fires once per Enable, which is why the callback has to enable it again to keep
    // watching.
    _pToolTipTimer->oneShot = 1;
    _pToolTipTimer->Tenths(static_cast<unsigned>(_ttTimerDelayLong));
    kvoTimer::_Timers.AddTimer(_pToolTipTimer);
    MENU_hideToolTipHook = &POPUP_HideToolTip;
}

void POPUP_DeleteToolTipTimer() {
    if (!_pToolTipTimer) return;
    // The timer is stopped and taken off the timer list before it is deleted, so the list keeps no
    // pointer to freed memory. The menu hook stays set, but POPUP_HideToolTip returns at once
    // while the timer is null.
    _pToolTipTimer->Disable();
    kvoTimer::_Timers.DropTimer(_pToolTipTimer);
    delete _pToolTipTimer;
    _pToolTipTimer = nullptr;
    _ttHelpTxt[0] = 0;
    _ttScreenX = _ttScreenY = -1;
    _ttPrevWinId = _ttPrevItemId = -1;
    // Delays set through POPUP_SetToolTipDelays are lost here; a timer created later starts from 8
    // and 0 again.
    _ttTimerDelayLong = 8;
    _ttTimerDelayShort = 0;
    _ttFired = 0;
}

// Forgets target and text, stops the timer and takes the box down. A nonzero reset also puts the
// long delay back; with 0 the timer keeps its present period.
void POPUP_HideToolTip(short reset) {
    if (!_pToolTipTimer) return;
    _ttPrevWinId = _ttPrevItemId = -1;
    _ttHelpTxt[0] = 0;
    _ttFired = 0;
    _ttHasArea = false;
    _pToolTipTimer->Disable();
    SYS_ToolTip(0, 0, 0, nullptr);
    if (reset) _pToolTipTimer->Tenths(static_cast<unsigned>(_ttTimerDelayLong));
}

// Works over repeated reports. The first one for a new window or item only records the target. The
// next one for it finds the help text empty, even at the same position, so it loads the text and
// starts the timer; the callback shows the tip later.
void POPUP_ShowToolTip(unsigned windowId, unsigned itemId, short x, short y, const char* text) {
    if (!_pToolTipTimer) return;
    if (!TipsWanted() || !text || !*text) {
        POPUP_HideToolTip(1);
        return;
    }
    // Going through int keeps the sign: an id passed as unsigned from -1 becomes -1 again, also
    // where long has 64 bits.
    const long win = static_cast<long>(static_cast<int>(windowId));
    const long item = static_cast<long>(static_cast<int>(itemId));
    if (win != _ttPrevWinId || item != _ttPrevItemId) {
        // Hiding resets the recorded ids to -1, so the new target must be stored after this call.
        POPUP_HideToolTip(win != _ttPrevWinId ? 1 : 0);
        _ttPrevWinId = win;
        _ttPrevItemId = item;
    } else if (x != _ttScreenX || y != _ttScreenY || !_ttHelpTxt[0]) {
        // A move over the target, or the pointer at rest where it arrived in one move (the
        // poll reports the rest once): the tip is due after the delay.
        if (strcasecmp(_ttHelpTxt, text) != 0) {
            // This hide also clears ids and text, so all of them are written again below. It puts
            // the long delay back, so newly loaded text waits that long.
            POPUP_HideToolTip(1);
            std::strncpy(_ttHelpTxt, text, 255);
            _ttHelpTxt[255] = 0;
            _ttPrevWinId = win;
            _ttPrevItemId = item;
        }
        // While the tip is still waiting, each move starts the delay anew. Once it is up, moves
        // over the same target leave it alone.
        if (!_ttFired) {
            _pToolTipTimer->Disable();
            _pToolTipTimer->Enable(1);
        }
    }
    // Stored last, so the callback places the tip at the latest reported point and the next report
    // is compared with it.
    _ttScreenX = x;
    _ttScreenY = y;
    NoteTipArea(x, y);
}

// The order of the arguments doesn't matter: 2 and 10 give a long delay of 10 and a short one of
// 2. A delay1 of -1 stands for the present long delay, a delay2 of -1 for 0. The timer takes a new
// value only at its next Tenths call.
void POPUP_SetToolTipDelays(long delay1, long delay2) {
    if (delay2 == -1) delay2 = 0;
    if (delay1 == -1) delay1 = _ttTimerDelayLong;
    _ttTimerDelayLong = delay1 > delay2 ? delay1 : delay2;
    _ttTimerDelayShort = delay1 > delay2 ? delay2 : delay1;
}

long POPUP_ToolTipDelay(bool longDelay) {
    return longDelay ? _ttTimerDelayLong : _ttTimerDelayShort;
}
unsigned POPUP_ToolTipPeriod() {
    return _pToolTipTimer ? _pToolTipTimer->period : 0;
}
const char* POPUP_ToolTipText() {
    return _ttHelpTxt;
}
bool POPUP_ToolTipShown() {
    return _ttFired != 0;
}

std::string _PopupFormatHelpString(const std::string& help, signed char key) {
    const unsigned char k = static_cast<unsigned char>(key);
    // Printable keys are appended as they are, so help "Line" with key S gives "Line[S]".
    if (key >= 33) return help + "[" + static_cast<char>(key) + "]";
    // Function keys lie above 127 and are negative as signed char, hence the unsigned copy. 0xF0 -
    // 0xEF gives F1 and 0xFE - 0xEF gives F15.
    if (k >= 0xF0 && k <= 0xFE) return help + "[F" + std::to_string(k - 0xEF) + "]";
    return help;
}

void PopUpClass::DoHelp(short x, short y) {
    if (!GetWindowID()) return;
    WINDOW_SetCurrentWindow(GetWindowID(), 0);
    short l = 0, t = 0, r = 0, b = 0;
    if (WindowRef w = SYS_WindowOfId(GetWindowID())) {
        l = w->content.left;
        t = w->content.top;
    }
    (void)r;
    (void)b;
    short item = -1;
    // The hit test works in window coordinates, so the content origin is taken off the screen
    // point first.
    GetItemHit(static_cast<short>(x - l), static_cast<short>(y - t), &item);
    if (item < 0 || item >= GetNumItems()) {
        POPUP_HideToolTip(1);
        return;
    }
    if (GetHelpStr(item).empty()) return;
    std::string text = GetHelpStr(item);
    // A palette without a parent looks its key up under its own menu id; one with a parent looks
    // it up under the parent's id, with its own menu id as the last argument.
    const char key = GetParentID() == -1 ? KB_GetChar(GetMenuID(), -1, item)
                                         : KB_GetChar(GetParentID(), item, GetMenuID());
    if (key) text = _PopupFormatHelpString(text, static_cast<signed char>(key));
    const short t2 = GetTearAwayID(item);
    PopUpClass* flyout = nullptr;
    // An item with a flyout is described by the flyout's current entry if that has help. If the
    // entry has a key, the item's own help is shown with that key; otherwise the entry's help
    // replaces the text built above.
    if (t2 != -1 && POPUP_GetPopup(t2, &flyout) && flyout->GetCurSel() >= 0 &&
        flyout->GetCurSel() < flyout->GetNumItems() &&
        !flyout->GetHelpStr(flyout->GetCurSel()).empty()) {
        const char sub = KB_GetChar(GetMenuID(), flyout->GetCurSel(), item);
        text = sub ? _PopupFormatHelpString(GetHelpStr(item), static_cast<signed char>(sub))
                   : flyout->GetHelpStr(flyout->GetCurSel());
    }
    // The point goes on in screen coordinates, unlike the one used for the hit test.
    POPUP_ShowToolTip(static_cast<unsigned>(GetWindowID()), static_cast<unsigned>(item), x, y,
                      text.c_str());
}

// Each axis is placed on the wanted side of the anchor and moved to the opposite side if it
// doesn't fit. With a width of 50, an anchor from 700 to 740 and a right bound of 768, x starts at
// 740; 740 + 49 is past 768, so x becomes 700 - 50 - 1 = 649.
void POPUP_AdjustRect(kvoRect& rect, const kvoRect& anchor, const kvoRect& bounds, bool right,
                      bool below) {
    const short w = rect.Width(), h = rect.Height();
    short x = right ? anchor.right : static_cast<short>(anchor.left - w - 1);
    short y = below ? anchor.bottom : static_cast<short>(anchor.top - h - 1);
    if (right && x + w - 1 > bounds.right)
        x = static_cast<short>(anchor.left - w - 1);
    else if (!right && x < 0)
        x = anchor.right;
    if (below && y + h - 1 > bounds.bottom)
        y = static_cast<short>(anchor.top - h - 1);
    else if (!below && y < 0)
        y = anchor.bottom;
    rect.OffsetTo(x, y);
}

void POPUP_AdjustRectScreen(kvoRect& rect, const kvoRect& anchor, bool right, bool below) {
    short l = 0, t = 0, r = 0, b = 0, ok = 0;
    SYS_GetScreenSize(l, t, r, b, ok, 0, 0);
    POPUP_AdjustRect(rect, anchor, kvoRect(l, t, r, b), right, below);
}

void POPUP_AdjustRectToolTip(kvoRect& rect, short x, short y) {
    // The pointer is treated as an anchor 6 wide and 16 high, so the box doesn't lie under it: for
    // the point (100, 200) it starts at (106, 216) where there is room.
    POPUP_AdjustRectScreen(
        rect, kvoRect(x, y, static_cast<short>(x + 6), static_cast<short>(y + 16)), true, true);
}
