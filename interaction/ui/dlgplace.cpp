// Dialog placement: the settings section and file, saved positions, placing against the screen,
// the parent or the drawing window, size limits, edge snapping and collapsing.

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/ui/dialogc.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_system.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Asked each time: the user folder may change (a test's scratch folders, a new language).
const std::string& DialogsIniPath() {
    // Static so that the returned reference, and the pointer QueryIniFolderFile takes from it,
    // outlive the call. The next call assigns the string anew, so that pointer must not be kept.
    static std::string path;
    path = FILE_BuildIniFile(2, 1);
    return path;
}

bool SavePositions() {
    // Missing preferences count as yes: positions are saved unless a loaded setting turns that
    // off.
    return !prefs || !prefs->m_general || prefs->m_general->m_saveDlgPos;
}

// ReadMode looks only at the first letter, so each name here must begin with its own mode
// character. A mode of 0 is stored as NONE and read back as 0.
const char* ModeName(char mode) {
    switch (mode) {
    case 'L':
        return "LEFT";
    case 'R':
        return "RIGHT";
    case 'T':
        return "TOP";
    case 'B':
        return "BOTTOM";
    default:
        return "NONE";
    }
}

// The first letter of the stored mode, when it is one of the allowed ones (N means none).
char ReadMode(IniFile& ini, const char* section, const char* key, const char* allowed) {
    char text[16] = {};
    ini.GetStr(section, key, "NONE", text, sizeof text, nullptr);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // The test for an empty text is needed because strchr also finds the terminating zero, which
    // would let an empty entry pass as an allowed mode.
    if (c == 'N' || !c || !std::strchr(allowed, c)) return 0;
    return c;
}

short OneMonitor() {
    int n = 0;
    SYS_CountMonitors(n);
    return n == 1;
}

} // namespace

const char* kvoDialog::QueryIniFolderFile(char* buffer, long size) const {
    const std::string& path = DialogsIniPath();
    // The copy is made only if the path and its terminator fit: a size of 10 takes at most 9
    // characters. A longer path leaves the buffer untouched, but the returned pointer still gives
    // all of it.
    if (buffer && static_cast<long>(path.size()) < size) std::strcpy(buffer, path.c_str());
    return path.c_str();
}

// The name comes from m_iniName, else the window title, else the id, as in "Dlg120". Without
// m_iniName a changed title means another section, and other definition files too, since
// _BuildIniFile uses the same name. A result taken from the static buffer lasts until the next
// call.
const char* kvoDialog::QueryIniSection(char* buffer, long size) const {
    static char work[80];
    const char* name;
    if (!m_iniName.empty()) {
        name = m_iniName.c_str();
    } else {
        char title[64] = {};
        if (m_sysObj) SYS_GetText(m_sysObj, title, sizeof title);
        if (title[0])
            std::snprintf(work, sizeof work, "%s", title);
        else
            std::snprintf(work, sizeof work, "Dlg%lu", static_cast<unsigned long>(m_id));
        name = work;
    }
    if (buffer && size > 0) {
        STR_NZCopy(buffer, name, static_cast<unsigned>(size));
        return buffer;
    }
    return name;
}

short kvoDialog::SavePosition() {
    if (!SavePositions()) return 0;
    IniFile ini(DialogsIniPath(), true);
    char section[80];
    QueryIniSection(section, sizeof section);
    // The collapse settings are written before the bounds are checked, so they are stored even
    // when the position is not and the result is 0.
    ini.PutBool(section, "AllowCollapse", m_allowCollapse != 0);
    ini.PutStr(section, "LRCollapseMode", ModeName(m_lrMode));
    ini.PutStr(section, "TBCollapseMode", ModeName(m_tbMode));
    // A collapsed dialog saves the rectangle it had before Collapse, so that it does not come back
    // next time as a narrow strip.
    kvoRect r = m_remembered;
    if (!m_collapsed && !GetBounds(r, 0)) return 0;
    if (!r.IsValid()) return 0;
    ini.PutPoint(section, "UpperLeftPos", r.left, r.top);
    if (GetFlags(kvoFlagSizable)) ini.PutPoint(section, "WidthHeight", r.Width(), r.Height());
    return 1;
}

// Bit 0x4 skips the saved settings; the other bits are the fallback handed to Move. Thus
// 0x10000000 centres on the screen only if no saved position could be used, while 0x10000004
// centres there regardless.
short kvoDialog::RestorePosition(unsigned placement, unsigned reference) {
    if (!(placement & 0x4)) {
        IniFile ini(DialogsIniPath(), false);
        char section[80];
        QueryIniSection(section, sizeof section);
        m_allowCollapse = ini.GetBool(section, "AllowCollapse", m_allowCollapse != 0) ? 1 : 0;
        m_lrMode = ReadMode(ini, section, "LRCollapseMode", "LRN");
        m_tbMode = ReadMode(ini, section, "TBCollapseMode", "TBN");
        short x = 0, y = 0;
        if (ini.GetPoint(section, "UpperLeftPos", &x, &y) && kvoUserObj::Move(kvoPoint(x, y), 0)) {
            if (GetFlags(kvoFlagSizable)) {
                short w = 0, h = 0;
                // Without a stored size the current one is used, so the sizing and sized events
                // still go out. The edges are inclusive: 10 to 209 is a width of 200.
                if (!ini.GetPoint(section, "WidthHeight", &w, &h)) {
                    kvoRect r;
                    GetBounds(r, 0);
                    w = static_cast<short>(r.right - r.left + 1);
                    h = static_cast<short>(r.bottom - r.top + 1);
                }
                _SetSizableDlgSize(kvoPoint(w, h));
            }
            return 1;
        }
    }
    // No fallback was asked for: the dialog stays where it is and 0 tells the caller that nothing
    // was placed.
    if ((placement & ~0x4u) == 0) return 0;
    if (GetFlags(kvoFlagSizable)) {
        kvoRect r;
        if (GetBounds(r, 0))
            _SetSizableDlgSize(kvoPoint(static_cast<short>(r.right - r.left + 1),
                                        static_cast<short>(r.bottom - r.top + 1)));
    }
    return Move(placement & ~0x4u, reference);
}

// The top four bits of placement choose the reference rectangle, bits 0xF0 the side or corner. Bit
// 0x1 puts the dialog above or below the reference instead of inside it, bit 0x2 to its left or
// right. For example 0x40000041 puts it directly below the parent, with the left edges aligned.
short kvoDialog::Move(unsigned placement, unsigned reference) {
    kvoRect R, D;
    const unsigned ref = placement & 0xF0000000u;
    if (ref == 0x10000000u) {
        short ok = 0;
        SYS_GetScreenSize(R.left, R.top, R.right, R.bottom, ok, 1, 1);
    } else if (ref == 0x20000000u) {
        // A window's handle names no control: its frame is read from the window itself.
        WindowRef w = globals ? SYS_WindowOfId(globals->m_curWindow) : nullptr;
        if (!w) return 0;
        R = kvoRect(w->content.left, w->content.top, w->content.right, w->content.bottom);
    } else {
        const unsigned handle =
            ref == 0x40000000u ? (m_parent ? m_parent->GetSysObj() : 0u) : reference;
        // A dialog without a parent falls back to the screen, but an explicit reference of 0 is
        // refused.
        if (handle) {
            if (!SYS_GetBounds(handle, &R, 0)) return 0;
        } else if (ref == 0x40000000u) {
            short ok = 0;
            SYS_GetScreenSize(R.left, R.top, R.right, R.bottom, ok, 1, 1);
        } else {
            return 0;
        }
    }
    if (!GetBounds(D, 0) || !R.IsValid() || !D.IsValid()) return 0;
    int dx = 0, dy = 0;
    // These helpers compute offsets from the present position. With R.top 100, D.top 40 and a
    // height of 30, dy is 60 inside the reference, giving a top of 100, and 30 outside it, giving
    // a top of 70.
    const auto top = [&] { dy = R.top - D.top - ((placement & 0x1) ? D.Height() : 0); };
    const auto bottom = [&] {
        dy = (placement & 0x1) ? R.bottom + 1 - D.top : R.bottom - D.bottom;
    };
    const auto left = [&] { dx = R.left - D.left - ((placement & 0x2) ? D.Width() : 0); };
    const auto right = [&] { dx = (placement & 0x2) ? R.right + 1 - D.left : R.right - D.right; };
    // With R.left 0, a reference width of 1000 and a dialog width of 300, the left edge lands at
    // 350. A dialog wider than the reference sticks out on both sides.
    const auto hcentre = [&] { dx = R.left + (R.Width() - D.Width()) / 2 - D.left; };
    const auto vcentre = [&] { dy = R.top + (R.Height() - D.Height()) / 2 - D.top; };
    switch (placement & 0xF0) {
    // No side bits means the centre, so a placement that names only a reference centres the dialog
    // on it. Values from 0x90 up are refused.
    case 0x00:
        vcentre();
        hcentre();
        break;
    case 0x10:
        top();
        left();
        break;
    case 0x20:
        top();
        hcentre();
        break;
    case 0x30:
        top();
        right();
        break;
    case 0x40:
        bottom();
        left();
        break;
    case 0x50:
        bottom();
        hcentre();
        break;
    case 0x60:
        bottom();
        right();
        break;
    case 0x70:
        left();
        vcentre();
        break;
    case 0x80:
        right();
        vcentre();
        break;
    default:
        return 0;
    }
    kvoUserObj::Move(kvoPoint(static_cast<short>(D.left + dx), static_cast<short>(D.top + dy)), 1);
    return 1;
}

short kvoDialog::MoveCenter(unsigned kind) {
    return m_sysObj ? SYS_CenterWindow(kind, m_sysObj) : 0;
}

// Works only with exactly one monitor and otherwise returns 0 without moving anything. A result of
// 1 means the check was made, not that the dialog had to move.
short kvoDialog::ForceOnScreen() {
    if (!OneMonitor()) return 0;
    kvoRect S, D;
    short ok = 0;
    SYS_GetScreenSize(S.left, S.top, S.right, S.bottom, ok, 2, 0);
    if (!GetBounds(D, 0) || !D.IsValid()) return 0;
    int dx = 0, dy = 0;
    short w = D.Width(), h = D.Height();
    const short sw = S.Width(), sh = S.Height();
    // A dialog wider than the screen area is moved to 0 and cut to that width; one that fits is
    // only shifted.
    if (w > sw) {
        dx = 0 - D.left;
        w = sw;
    } else if (D.right > S.right) {
        // The extra 1 leaves a pixel of space: with S.right 1023 and D.right 1050 the shift is -28
        // and the right edge ends at 1022.
        dx = -(D.right - S.right + 1);
    } else if (D.left < S.left) {
        dx = S.left - D.left + 1;
    }
    if (h > sh) {
        dy = 0 - D.top;
        h = sh;
    } else if (D.bottom > S.bottom) {
        dy = -(D.bottom - S.bottom + 1);
    } else if (D.top < S.top) {
        dy = S.top - D.top + 1;
    }
    if (dx || dy) Slide(kvoPoint(static_cast<short>(dx), static_cast<short>(dy)));
    if (w != D.Width() || h != D.Height()) SetSize(kvoPoint(w, h));
    return 1;
}

void kvoDialog::PlaceAsPalette() {
    WindowRef w = m_sysObj ? SYS_GetDialogPort(m_sysObj) : nullptr;
    if (!w) return;
    const Point here{w->content.top, w->content.left};
    // The proposed place is compared with the content's present corner, and only the difference is
    // applied. The frame thus moves by the same amount and its borders need no calculation.
    const Point place = SYS_PalettePlace(w, here);
    if (place.h != here.h || place.v != here.v)
        Slide(kvoPoint(static_cast<short>(place.h - here.h), static_cast<short>(place.v - here.v)));
}

short kvoDialog::SetSize(const kvoPoint& size) {
    if (GetFlags(kvoFlagSizable)) return _SetSizableDlgSize(size);
    return kvoUserObj::SetSize(size);
}

// Resizes in three steps: event 261 offers the new client rectangle, which a handler may alter in
// place, the window takes the result, and event 262 reports it. A size of zero or less is refused
// before any event is sent.
short kvoDialog::_SetSizableDlgSize(const kvoPoint& size) {
    if (!GetFlags(kvoFlagSizable) || size.x <= 0 || size.y <= 0) return 0;
    kvoRect frame;
    if (!GetBounds(frame, 0)) return 0;
    // Right and bottom are inclusive here: a left edge of 100 and a width of 200 give a right edge
    // of 299.
    frame.right = static_cast<short>(frame.left + size.x - 1);
    frame.bottom = static_cast<short>(frame.top + size.y - 1);
    kvoEventDlg sizing(261);
    sizing.m_fromSysObj = m_sysObj;
    SYS_FrameToClient(m_sysObj, frame, &sizing.m_sizeRect);
    // Marks the right and bottom edges as the ones that move, so LimitSize corrects those and the
    // upper left corner stays in place.
    sizing.m_edges = 0x2 | 0x8;
    SysDispatchEvent(this, m_id, sizing);
    const kvoRect& c = sizing.m_sizeRect;
    kvoEventDlg sized(262);
    sized.m_fromSysObj = m_sysObj;
    // Taken from the rectangle after the dispatch, so the sized event carries the size as handlers
    // left it, not the one requested.
    sized.m_height = static_cast<short>(c.bottom - c.top + 1);
    sized.m_width = static_cast<short>(c.right - c.left + 1);
    kvoRect back;
    SYS_ClientToFrame(m_sysObj, c, &back);
    // The sizing rectangles are inclusive: the frame is one pixel wider than right - left.
    const short r = kvoUserObj::SetSize(kvoPoint(static_cast<short>(back.right - back.left + 1),
                                                 static_cast<short>(back.bottom - back.top + 1)));
    if (r) SysDispatchEvent(this, m_id, sized);
    return r;
}

// A limit of 0 means no limit, and the minimum is tested before the maximum. Only the edge being
// dragged is corrected: for 100 to 149 with a minimum of 80, bit 0x2 moves right to 179, while bit
// 0x1 moves left to 70.
short kvoDialog::LimitSize(kvoEventDlg& e) {
    kvoRect& r = e.m_sizeRect;
    const unsigned short w = static_cast<unsigned short>(r.right - r.left + 1);
    const unsigned short h = static_cast<unsigned short>(r.bottom - r.top + 1);
    unsigned short limit = 0;
    if (m_minWidth && w < m_minWidth)
        limit = m_minWidth;
    else if (m_maxWidth && w > m_maxWidth)
        limit = m_maxWidth;
    if (limit) {
        if (e.m_edges & 0x2)
            r.right = static_cast<short>(r.left + limit - 1);
        else if (e.m_edges & 0x1)
            r.left = static_cast<short>(r.right - limit + 1);
    }
    limit = 0;
    if (m_minHeight && h < m_minHeight)
        limit = m_minHeight;
    else if (m_maxHeight && h > m_maxHeight)
        limit = m_maxHeight;
    if (limit) {
        if (e.m_edges & 0x4)
            r.top = static_cast<short>(r.bottom - limit + 1);
        else if (e.m_edges & 0x8)
            r.bottom = static_cast<short>(r.top + limit - 1);
    }
    e.SetHandled();
    return 1;
}

short kvoDialog::SnapMove(kvoEventDlg& e) {
    kvoRect S;
    short ok = 0;
    SYS_GetScreenSize(S.left, S.top, S.right, S.bottom, ok, 1, 1);
    kvoRect& r = e.m_moveRect;
    int dx = 0, dy = 0;
    // Within 9 pixels the edge sticks, and left is tried before right. A left of 7 gives dx -7;
    // with S.right 1023, a right of 1030 also gives -7.
    if (r.left >= -9 && r.left <= 9)
        dx = -r.left;
    else if (r.right - S.right >= -9 && r.right - S.right <= 9)
        dx = S.right - r.right;
    if (r.top >= -9 && r.top <= 9)
        dy = -r.top;
    else if (r.bottom - S.bottom >= -9 && r.bottom - S.bottom <= 9)
        dy = S.bottom - r.bottom;
    // A rectangle already lying on the edges also ends here, with the event left unhandled.
    if (!dx && !dy) return 0;
    r.OffsetBy(static_cast<short>(dx), static_cast<short>(dy));
    e.SetHandled();
    return 1;
}

short kvoDialog::Collapse() {
    if (!m_managed || !m_allowCollapse || m_collapsed || (!m_lrMode && !m_tbMode) ||
        GetFlags(kvoFlagModal))
        return 0;
    kvoRect r;
    if (!GetBounds(r, 0)) return 0;
    r.right = static_cast<short>(r.right - 1);
    r.bottom = static_cast<short>(r.bottom - 1);
    // Kept for UnCollapse and SavePosition; it must be taken before the bounds shrink.
    m_remembered = r;
    kvoRect c = r;
    // The strip stays at the edge named by the mode: with 'L', 100 to 400 becomes 100 to 130. A
    // horizontal and a vertical mode together leave just a corner.
    if (m_lrMode == 'L') c.right = static_cast<short>(c.left + 30);
    if (m_lrMode == 'R') c.left = static_cast<short>(c.right - 30);
    if (m_tbMode == 'T') c.bottom = static_cast<short>(c.top + 20);
    if (m_tbMode == 'B') c.top = static_cast<short>(c.bottom - 20);
    // When no usable strip results, the remembered rectangle is cleared again, since a valid one
    // belongs to the collapsed state.
    if (c == r || !c.IsValid()) {
        m_remembered = kvoRect();
        return 0;
    }
    m_collapsed = 1;
    return SetBounds(c, 1, 0);
}

short kvoDialog::UnCollapse() {
    if (!m_managed || !m_collapsed || GetFlags(kvoFlagModal) || !m_remembered.IsValid()) return 0;
    const short r = SetBounds(m_remembered, 1, 0);
    // The collapsed state is cleared only after the bounds were restored, so after a failure the
    // remembered rectangle is still there for another try.
    if (r) {
        ForceZOrder(0);
        m_collapsed = 0;
        m_remembered = kvoRect();
        SYS_InvalidateRect(m_sysObj, 1);
    }
    return r;
}

void kvoDialog::OpenFlipMenu(kvoEvent& event) {
    // Marked as handled even when no menu hook is installed.
    event.SetHandled();
    if (!WINDOW_dialogFlipHook) return;
    // A dialog is not flipped, only collapsed toward the edge chosen.
    DoFlipMenuData data;
    data.flipAllowed = 0;
    data.collapseTop = m_tbMode == 'T';
    data.collapseRight = m_lrMode == 'R';
    data.collapseBottom = m_tbMode == 'B';
    data.collapseLeft = m_lrMode == 'L';
    data.dialog = this;
    // The hook's answer, 4 to 7, tells which setting was chosen, and its new state is read back
    // from data. Top and bottom share m_tbMode, so choosing one replaces the other; left and right
    // share m_lrMode likewise. Only the mode changes here; the strip appears at the next Collapse.
    switch (WINDOW_dialogFlipHook(data, event.m_pos.x, event.m_pos.y)) {
    case 4:
        m_tbMode = data.collapseTop ? 'T' : 0;
        break;
    case 5:
        m_lrMode = data.collapseRight ? 'R' : 0;
        break;
    case 6:
        m_tbMode = data.collapseBottom ? 'B' : 0;
        break;
    case 7:
        m_lrMode = data.collapseLeft ? 'L' : 0;
        break;
    default:
        break;
    }
}
