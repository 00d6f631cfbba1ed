// Grid pop-ups: cells, their painting by state, the grid's geometry and mouse tracking.

#include "interaction/dialogs/popupmgr.h"

#include "foundation/base/strutil.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_windows.h"

#include <cstring>

// Implements a grid of command cells and the modal window that shows them. The window keeps its
// cells in a flat list, and a row and column are turned into a list index by one method, which
// painting, hit testing and cell lookup share. A mouse move changes the highlighted command id and
// invalidates only the two cells concerned; the later paint event draws each cell from that id and
// its own state bits. A button release selects the cell under the pointer and ends the dialog,
// after which the caller can read the choice through GetSelCmdId. Command id 0 stands for "no
// cell" throughout.
kvoPopupItem::kvoPopupItem(unsigned cmdId, short cursorId, const char* help)
    : m_cursorId(cursorId), m_cmdId(cmdId) {
    SetHelpStr(help);
}

// Falls back to the cell's own text when there is no buffer, its length is 0 or the copy returns
// 0. The result may therefore point into the cell and is then good only while the cell lives and
// its help text is unchanged.
const char* kvoPopupItem::GetHelpStr(char* buf, unsigned len) const {
    if (buf && len && STR_NZCopy(buf, m_helpText, len)) return buf;
    return m_helpText;
}

short kvoPopupItem::SetHelpStr(const char* text) {
    // A null text leaves the old help in place and returns 0.
    return text ? STR_NZCopy(m_helpText, text, sizeof m_helpText) : 0;
}

// Turns state bits into the 0 to 3 index used by the colour tables. A fresh cell has m_state 2, so
// state 1 gives index 0, or 1 when its id is the highlighted one. An inactive, selected cell has
// m_state 4 and gives 2 + 1 = 3.
unsigned kvoPopupItem::StateIndex(unsigned hiliteCmdId, unsigned state, bool* highlighted,
                                  bool* active) const {
    const unsigned s = (state & 1) ? m_state : state;
    // Selection and mouse highlight look the same from here on. The test for a non-zero id keeps
    // "nothing highlighted" from matching a cell.
    const bool hi = (s & 4) || (hiliteCmdId && m_cmdId == hiliteCmdId);
    const bool on = (s & 2) != 0;
    if (highlighted) *highlighted = hi;
    if (active) *active = on;
    return 2u * (on ? 0u : 1u) + (hi ? 1u : 0u);
}

kvoTextPopupItem::kvoTextPopupItem(unsigned cmdId, const char* label, short fontId, short fontPts,
                                   const RGB8& fg, const RGB8& fgSelected, const RGB8& bg,
                                   unsigned bgMode, short cursorId, const char* help)
    : kvoPopupItem(cmdId, cursorId, help), m_fontId(fontId), m_fontPts(fontPts), m_bgMode(bgMode) {
    SetLabel(label);
    // Only the two active colours come from the arguments; entries 2 and 3, for an inactive cell,
    // keep the RGB8 default until SetFgColor sets them. The background is the same in all four.
    m_fg[0] = fg;
    m_fg[1] = fgSelected;
    for (RGB8& c : m_bg)
        c = bg;
}

short kvoTextPopupItem::SetLabel(const char* text) {
    return text ? STR_NZCopy(m_label, text, sizeof m_label) : 0;
}

// Here state is the index 0 to 3 from StateIndex, not the bit mask that Paint takes. An index out
// of range changes nothing and returns a default RGB8. No repaint is requested.
RGB8 kvoTextPopupItem::SetFgColor(unsigned state, const RGB8& c, short) {
    if (state >= 4) return RGB8();
    const RGB8 old = m_fg[state];
    m_fg[state] = c;
    return old;
}

RGB8 kvoTextPopupItem::SetBgColor(unsigned state, const RGB8& c, short) {
    if (state >= 4) return RGB8();
    const RGB8 old = m_bg[state];
    m_bg[state] = c;
    return old;
}

void kvoTextPopupItem::Paint(const kvoRect& r, unsigned hiliteCmdId, unsigned state) {
    bool hi = false, active = false;
    const unsigned index = StateIndex(hiliteCmdId, state, &hi, &active);
    // The font must be set before the label is measured, or the centring below would use another
    // font's width.
    SYS_SetFont(m_fontId, m_fontPts, static_cast<short>(m_fontStyle | 0x80));
    short h = 0;
    const short w = G2D_getstrwidth(m_label, &h);
    switch (m_bgMode) {
    case 1:
        // Only an active highlighted cell gets the first picture; an inactive one keeps the
        // resting picture even under the mouse.
        G2D_drawpicture(1, r.left, r.top, r.right, r.bottom, active && hi ? 56336 : 56436, false);
        break;
    case 2:
        G2D_setRGBcolor(m_bg[index]);
        G2D_rect(5, r.left, r.top, r.right, r.bottom, 1);
        break;
    case 3:
        G2D_setRGBcolor(m_bg[index]);
        G2D_rect(2, r.left, r.top, r.right, r.bottom, 1);
        break;
    default:
        break;
    }
    G2D_setRGBcolor(m_fg[index]);
    // The edges count as part of the cell, hence the + 1. With left 1, right 21 and a label 11
    // wide, x = 1 + (21 - 11) / 2 = 6, or 7 when highlighted: the label shifts one pixel right and
    // down.
    const int x = r.left + ((r.right - r.left + 1) - w) / 2 + (hi ? 1 : 0);
    const int y = r.bottom - ((r.bottom - r.top + 1) - h) / 2 + (hi ? 1 : 0);
    G2D_writes(static_cast<short>(x), static_cast<short>(y), m_label);
}

kvoPicPopupItem::kvoPicPopupItem(unsigned cmdId, long normalPic, long hilitePic, short cursorId,
                                 const char* help)
    : kvoPopupItem(cmdId, cursorId, help) {
    // Slots 2 and 3, for the inactive looks, stay 0, which means "no picture".
    m_picId[0] = normalPic;
    m_picId[1] = hilitePic;
}

long kvoPicPopupItem::SetPicId(unsigned index, long id) {
    if (index > 3) return 0;
    const long old = m_picId[index];
    m_picId[index] = id;
    return old;
}

// The partner slot has the same highlight but the opposite activity. With ids {10, 11, 0, 0},
// index 3 gives 11 if fallback is set and defaultId if it is not.
long kvoPicPopupItem::GetPicId(unsigned index, short fallback, long defaultId) const {
    static const unsigned partner[4] = {2, 3, 0, 1};
    if (index > 3) return defaultId;
    if (m_picId[index]) return m_picId[index];
    if (fallback && m_picId[partner[index]]) return m_picId[partner[index]];
    return defaultId;
}

void kvoPicPopupItem::Paint(const kvoRect& r, unsigned hiliteCmdId, unsigned state) {
    bool hi = false, active = false;
    // Only the two flags are used. The choice below falls back between active and inactive, but
    // never between highlighted and normal, so a cell without any highlight picture is drawn as a
    // black box while highlighted.
    StateIndex(hiliteCmdId, state, &hi, &active);
    long id;
    if (hi)
        id = active ? (m_picId[1] ? m_picId[1] : m_picId[3])
                    : (m_picId[3] ? m_picId[3] : m_picId[1]);
    else
        id = active ? (m_picId[0] ? m_picId[0] : m_picId[2])
                    : (m_picId[2] ? m_picId[2] : m_picId[0]);
    if (id) {
        G2D_drawpicture(16, r.left, r.top, r.right, r.bottom, static_cast<int32_t>(-id), false);
    } else {
        G2D_setRGBcolor(RGB8(0, 0, 0));
        G2D_rect(5, r.left, r.top, r.right, r.bottom, 1);
    }
}

// The 70 by 100 rectangle is provisional: Resize replaces it once the grid is known. Non-positive
// counts become 5 rows and 1 column, which with the default cell sizes needs a client area of 22
// by 106.
kvoPopupMgrDlg::kvoPopupMgrDlg(short left, short top, short rows, short cols, kvoDialog* parent,
                               unsigned userValue, unsigned flags)
    : kvoDialog(parent, kvoIdDialog, "",
                kvoRect(left, top, static_cast<short>(left + 70), static_cast<short>(top + 100)),
                flags | kvoFlagEndOnOutside, userValue, "PopupMgr"),
      m_rows(rows <= 0 ? 5 : rows), m_cols(cols <= 0 ? 1 : cols) {
    m_rowMajor = m_rows >= m_cols ? 1 : 0;
    Resize();
}

// Refuses null, id 0 and an id already in the list, so lookups by id are unambiguous. The list
// holds bare pointers that this class does not delete, so a cell must outlive its use by the
// dialog. Cells beyond rows times columns are accepted but have no place in the grid.
short kvoPopupMgrDlg::AddItem(kvoPopupItem* item) {
    if (!item || item->GetCmdId() == 0 || FindItem(item->GetCmdId(), nullptr)) return 0;
    m_items.push_back(item);
    return 1;
}

kvoPopupItem* kvoPopupMgrDlg::FindItem(unsigned cmdId, kvoPopupItem** out) const {
    kvoPopupItem* hit = nullptr;
    for (auto i = m_items.size(); i-- > 0;)
        if (m_items[i]->GetCmdId() == cmdId) {
            hit = m_items[i];
            break;
        }
    if (out) *out = hit;
    return hit;
}

// Visits every cell so that at most one stays selected; 0 or an unknown id clears the selection.
void kvoPopupMgrDlg::SetSelCmdId(unsigned cmdId) {
    for (kvoPopupItem* item : m_items)
        item->SetSelected(item->GetCmdId() == cmdId);
    if (m_sysObj) SYS_InvalidateRect(m_sysObj, 1);
}

unsigned kvoPopupMgrDlg::GetSelCmdId() const {
    for (kvoPopupItem* item : m_items)
        if (item->IsSelected()) return item->GetCmdId();
    return 0;
}

short kvoPopupMgrDlg::SetRowMajor(short on) {
    m_rowMajor = on ? 1 : 0;
    return 1;
}

// Rejects values below 1, so a margin cannot be 0, and returns 0 for an unchanged value too. A
// real change resizes the window at once.
short kvoPopupMgrDlg::SetField(short& field, short v) {
    if (v < 1 || v == field) return 0;
    field = v;
    Resize();
    return 1;
}

// One margin comes before the first cell and one after each cell: 3 columns of 20 with margin 1
// need 1 + 3 * 21 = 64.
kvoPoint kvoPopupMgrDlg::ClientSize() const {
    return kvoPoint(static_cast<short>(m_colMargin + m_cols * (m_colMargin + m_colWd)),
                    static_cast<short>(m_rowMargin + m_rows * (m_rowMargin + m_rowHt)));
}

void kvoPopupMgrDlg::Resize() {
    kvoRect frame, client;
    if (!GetBounds(frame, 0)) return;
    // The size is changed in client coordinates and converted back, so that the frame is added
    // around the grid rather than taken out of it. The top left corner stays put.
    SYS_FrameToClient(m_sysObj, frame, &client);
    const kvoPoint size = ClientSize();
    client.right = static_cast<short>(client.left + size.x - 1);
    client.bottom = static_cast<short>(client.top + size.y - 1);
    SYS_ClientToFrame(m_sysObj, client, &frame);
    SetBounds(frame, 1, 0);
}

// The one place where the layout order matters. In a grid of 2 rows and 3 columns, row 1, column 0
// is list index 3 in row-major order and 1 otherwise. A cell past the end of the list is empty and
// gives null and 0.
short kvoPopupMgrDlg::GetRowColItem(short row, short col, kvoPopupItem** out) const {
    kvoPopupItem* item = nullptr;
    if (row >= 0 && col >= 0 && row < m_rows && col < m_cols) {
        const size_t index = m_rowMajor ? static_cast<size_t>(row * m_cols + col)
                                        : static_cast<size_t>(col * m_rows + row);
        if (index < m_items.size()) item = m_items[index];
    }
    if (out) *out = item;
    return item != nullptr;
}

// Pure geometry, so it also succeeds for an empty cell. With the defaults, row 1 runs from top 22
// to bottom 42.
short kvoPopupMgrDlg::GetRowColRect(short row, short col, kvoRect& r) const {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) return 0;
    r.left = static_cast<short>(m_colMargin + col * (m_colMargin + m_colWd));
    r.right = static_cast<short>(r.left + m_colWd);
    r.top = static_cast<short>(m_rowMargin + row * (m_rowMargin + m_rowHt));
    r.bottom = static_cast<short>(r.top + m_rowHt);
    return 1;
}

short kvoPopupMgrDlg::GetItemRect(unsigned cmdId, kvoRect& r) const {
    for (short row = 0; row < m_rows; ++row)
        for (short col = 0; col < m_cols; ++col) {
            kvoPopupItem* item = nullptr;
            if (GetRowColItem(row, col, &item) && item->GetCmdId() == cmdId)
                return GetRowColRect(row, col, r);
        }
    return 0;
}

// Takes client coordinates; callers with an event position must convert it first. An empty cell
// yields null, just like a point outside the grid.
kvoPopupItem* kvoPopupMgrDlg::GetMousePosItem(const kvoPoint& p, kvoPopupItem** out) const {
    kvoPopupItem* hit = nullptr;
    for (short row = 0; row < m_rows && !hit; ++row)
        for (short col = 0; col < m_cols; ++col) {
            kvoRect r;
            if (GetRowColRect(row, col, r) && r.Contains(p)) {
                GetRowColItem(row, col, &hit);
                break;
            }
        }
    if (out) *out = hit;
    return hit;
}

void kvoPopupMgrDlg::InvalidateCell(unsigned cmdId) {
    kvoRect r;
    if (cmdId && GetItemRect(cmdId, r) && m_sysObj) SYS_InvalidateRect(m_sysObj, r, 1);
}

void kvoPopupMgrDlg::PaintAll() {
    for (short row = 0; row < m_rows; ++row)
        for (short col = 0; col < m_cols; ++col) {
            kvoPopupItem* item = nullptr;
            kvoRect r;
            // State 1 carries only bit 0, which tells each cell to use its own state bits.
            if (GetRowColItem(row, col, &item) && GetRowColRect(row, col, r))
                item->Paint(r, m_hiliteCmdId, 1);
        }
}

short kvoPopupMgrDlg::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kvoIdDialog) return kvoDialog::DispatchEvent(id, event);
    if (event.m_group == 0 && event.m_reason == 1) {
        kvoPoint p = event.m_pos;
        ScreenToClient(p);
        kvoPopupItem* item = GetMousePosItem(p, nullptr);
        // A cursor query must not touch the highlight. A cell with cursor id 0 leaves the present
        // cursor as it is.
        if (event.m_metaFlags & kvoEvtSetCursor) {
            if (!item)
                SYS_SetCursor(0);
            else if (item->GetCursorId())
                SYS_SetCursor(item->GetCursorId());
        } else {
            const unsigned now = item ? item->GetCmdId() : 0;
            if (now != m_hiliteCmdId) {
                // The old cell is invalidated as well as the new one, otherwise it would stay
                // drawn as highlighted.
                InvalidateCell(m_hiliteCmdId);
                m_hiliteCmdId = now;
                InvalidateCell(now);
            }
        }
        event.SetHandled();
        return 1;
    }
    if (event.m_group == 0 && event.m_reason == 2) {
        // A release has no press bit: a Shift-press is still a press.
        const bool release =
            (event.m_metaFlags & kvoEvtButtonUp) && !(event.m_metaFlags & kvoEvtLeftDown);
        if (release) {
            // Clears the highlight before closing. A release over no cell still ends with result 1
            // and keeps the earlier selection.
            m_hiliteCmdId = 0;
            kvoPoint p = event.m_pos;
            ScreenToClient(p);
            if (kvoPopupItem* item = GetMousePosItem(p, nullptr)) SetSelCmdId(item->GetCmdId());
            Terminate(1);
        }
        event.SetHandled();
        return 1;
    }
    if (event.m_group == 1) {
        switch (event.m_reason) {
        case 257:
            ForceOnScreen();
            break;
        case 258:
            // Drops the highlight but returns 0 without marking the event as handled, unlike the
            // other cases here.
            m_hiliteCmdId = 0;
            return 0;
        case 259:
            Terminate(0);
            break;
        case 260:
            PaintAll();
            break;
        default:
            return kvoDialog::DispatchEvent(id, event);
        }
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}
