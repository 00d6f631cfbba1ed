// The "Symbol Library" window: grid sizes fitted to whole cells, the scroll bar of the current
// orientation, the symbol under the mouse in the title, and the drag of a symbol file.

#include "interaction/dialogs/symlibdlg.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/desymbols.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/events/events.h"
#include "model/globals/globals.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/btnface.h"

#include <algorithm>

namespace {

constexpr const char* kTitle = "Symbol Library";
constexpr long kNameRecord = 512;

// The file of the drag under way and the window it started from.
std::string g_dragFile;
// Set together with g_dragFile just before EVT_ActivateDragDrop and cleared after it. They live
// outside the class because _TrackCB, the drag's callback, receives no dialog pointer.
kvoDialog* g_dragWindow = nullptr;

short S(long v) {
    return static_cast<short>(v);
}

// Rounds up for a non-negative a: 9 symbols in 2 columns need (9 + 1) / 2 = 5 rows. A zero divisor
// yields 0 instead of dividing.
long CeilDiv(long a, long b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

} // namespace

kvoSymbolLibraryDlgC::kvoSymbolLibraryDlgC(unsigned flagsA, unsigned flagsB)
    : kvoDialog(100, kTitle, kvoRect(0, 0, 248, 79), flagsB, flagsA, kTitle) {
    // Without a system window no bars are created, so the scroll code has to accept a null bar.
    if (!GetSysObj()) return;
    RestorePosition(0x10000000, 0);
    // The grid and its bars exist before the first resize, so a window shown at its saved
    // size lists its symbols.
    kvoRect r;
    if (GetBounds(r, 1)) _HandleResize(S(r.right - r.left), S(r.bottom - r.top));
}

kvoSymbolLibraryDlgC::~kvoSymbolLibraryDlgC() {
    // A drag started here must end before the dialog goes, because _TrackCB would otherwise hand a
    // dead window to the drop.
    if (g_dragWindow == this) {
        EVT_AbortDragDrop();
        g_dragWindow = nullptr;
    }
    SavePosition();
}

// ---- Sizes

void kvoSymbolLibraryDlgC::_CalcWdHtRowsCols(unsigned orientation, short& width, short& height,
                                             unsigned short& rows, unsigned short& columns) {
    // The margin added back is 19 pixels larger than the one subtracted, in both directions and
    // both orientations. A fitted size fed in again therefore gives the same counts as long as
    // kPitch exceeds 19, and repeated sizing does not creep.
    if (orientation == kVertical) {
        columns = static_cast<unsigned short>(std::max(1, (width - 22) / kPitch));
        width = S(columns * kPitch + 41);
        rows = static_cast<unsigned short>(std::max(3, (height - 43) / kPitch));
        height = S(rows * kPitch + 62);
        return;
    }
    // The minimum here is 5 columns by 1 row, against 1 column by 3 rows in the vertical layout. A
    // window smaller than that is enlarged to fit.
    columns = static_cast<unsigned short>(std::max(5, (width - 1) / kPitch));
    width = S(columns * kPitch + 20);
    rows = static_cast<unsigned short>(std::max(1, (height - 22) / kPitch));
    height = S(rows * kPitch + 41);
}

// Fits the size in the current orientation and flips it only when the counts contradict it: a
// horizontal grid of 6 rows by 5 columns turns vertical. Equal counts keep the present
// orientation. The second fit is not tested again, so one call flips at most once.
void kvoSymbolLibraryDlgC::_FitWdHtRowsCols(unsigned& orientation, short& width, short& height,
                                            unsigned short& rows, unsigned short& columns) {
    const short w = width, h = height;
    _CalcWdHtRowsCols(orientation, width, height, rows, columns);
    const bool switchIt = orientation == kHorizontal ? rows > columns : columns > rows;
    if (!switchIt) return;
    orientation = orientation == kHorizontal ? kVertical : kHorizontal;
    // The first fit has already overwritten the size with its own margins, so the second must
    // start from the caller's values.
    width = w;
    height = h;
    _CalcWdHtRowsCols(orientation, width, height, rows, columns);
}

kvoRect kvoSymbolLibraryDlgC::ScrollBarRect(unsigned bar, unsigned orientation, unsigned short rows,
                                            unsigned short columns, short width, short height) {
    const long across = columns * kPitch, down = rows * kPitch;
    if (bar == kIdVBar)
        return orientation == kVertical ? kvoRect(S(across + 20), 5, S(across + 36), S(down + 15))
                                        : kvoRect(S(across - 1), 5, S(across + 15), S(down + 15));
    if (orientation == kVertical) return kvoRect(5, S(down + 20), S(width - 5), S(height - 5));
    // The bar starts near the middle of the grid, snapped to a step of 20 pixels: a grid 200 wide
    // gives (201 / 40) * 20 + 15 = 115 as the left edge and 215 as the right.
    return kvoRect(S(((across + 1) / 40) * 20 + 15), S(down + 20), S(across + 15), S(height - 5));
}

// The scroll value is the index of the symbol in the top left cell, so limits and steps are
// counted in symbols, not pixels. A line is one row in the vertical layout and one column in the
// horizontal.
kvoSymbolLibraryDlgC::ScrollLimits kvoSymbolLibraryDlgC::CalcScrollLimits(unsigned orientation,
                                                                          unsigned short rows,
                                                                          unsigned short columns,
                                                                          long count) {
    ScrollLimits l;
    const long cells = static_cast<long>(rows) * columns;
    if (cells > 0 && cells < count) {
        if (orientation == kVertical) {
            // For 9 symbols in 3 rows of 2 columns, 5 rows are needed and 2 lie outside the view,
            // so the maximum is 2 * 2 = 4. At 4 the last row shows symbol 8 and one empty cell.
            l.maximum = columns * (CeilDiv(count, columns) - rows);
            l.line = columns;
        } else {
            l.maximum = rows * (CeilDiv(count, rows) - columns);
            l.line = rows;
        }
        l.page = cells;
        l.enabled = l.maximum != 0;
        return l;
    }
    // Everything fits, or the grid has no cells. The maximum stays at 1 so that the disabled bar
    // still has a non-empty range.
    l.maximum = 1;
    l.page = l.line = columns;
    l.enabled = false;
    return l;
}

// The vertical layout fills row by row, the horizontal one column by column. With 2 rows, first 4,
// row 1 and column 3, the horizontal index is 4 + 3 * 2 + 1 = 11. The result may lie past the last
// symbol, so callers check it against the list.
long kvoSymbolLibraryDlgC::CellIndex(unsigned orientation, long first, int row, int column,
                                     unsigned short rows, unsigned short columns) {
    return orientation == kVertical ? first + static_cast<long>(row) * columns + column
                                    : first + static_cast<long>(column) * rows + row;
}

// ---- Layout and scrolling

void kvoSymbolLibraryDlgC::_HandleResize(short width, short height) {
    unsigned short rows = 0, columns = 0;
    _FitWdHtRowsCols(m_orientation, width, height, rows, columns);
    // Sizes that leave the cell counts unchanged stop here, which keeps the scroll position; going
    // on would reset it through _SetScrollLimits. The test of m_vBar lets the first call through
    // to create the bars.
    if (rows == m_prevRows && columns == m_prevColumns && m_vBar) return;
    m_rows = rows;
    m_columns = columns;
    m_grid = kvoRect(10, 10, S(columns * kPitch + 10), S(rows * kPitch + 10));
    if (!m_vBar) {
        m_vBar = new kvoSliderControl(
            this, kIdVBar, 3, ScrollBarRect(kIdVBar, m_orientation, rows, columns, width, height));
        m_hBar = new kvoSliderControl(
            this, kIdHBar, 1, ScrollBarRect(kIdHBar, m_orientation, rows, columns, width, height));
        AddControl(m_vBar);
        AddControl(m_hBar);
    }
    for (kvoSliderControl* bar : {m_vBar, m_hBar}) {
        const unsigned id = bar == m_vBar ? kIdVBar : kIdHBar;
        // This comparison, like Bar(m_orientation), relies on the orientation values being the ids
        // of the bars. Only the bar in use is shown and moved.
        const bool inUse = id == m_orientation;
        bar->Show(inUse ? 1 : 0);
        if (!inUse) continue;
        bar->SetBounds(ScrollBarRect(id, m_orientation, rows, columns, width, height), 0, 0);
    }
    _SetScrollLimits();
    SYS_InvalidateRect(GetSysObj(), 1);
    m_prevRows = rows;
    m_prevColumns = columns;
}

void kvoSymbolLibraryDlgC::_SetScrollLimits() {
    kvoSliderControl* bar = Bar(m_orientation);
    if (!bar) return;
    m_limits =
        CalcScrollLimits(m_orientation, m_rows, m_columns, static_cast<long>(m_icons.size()));
    const ScrollLimits& l = m_limits;
    // The slider takes unsigned short values, so larger limits are cut to 65535 rather than
    // wrapping round.
    const auto u = [](long v) { return static_cast<unsigned short>(std::clamp(v, 0L, 65535L)); };
    bar->SetMinMax(static_cast<unsigned short>(0), u(std::max(1L, l.maximum)));
    // Every new layout starts again from the first symbol, since the old position may not be a
    // multiple of the new line step or may exceed the new maximum.
    bar->SetValue(static_cast<unsigned short>(0));
    bar->SetPageIncr(u(l.page));
    bar->SetStepIncr(u(l.line));
    for (kvoSliderControl* b : {m_vBar, m_hBar})
        if (b) b->Enable(l.enabled ? 1 : 0);
}

long kvoSymbolLibraryDlgC::_CurScrollVal() const {
    kvoSliderControl* bar = Bar(m_orientation);
    unsigned short v = 0;
    if (bar) bar->GetValue(v);
    return v;
}

// ---- Contents

void kvoSymbolLibraryDlgC::LoadPreviewImages(const char* folder) {
    m_folder = folder ? folder : "";
    m_icons.clear();
    m_names.clear();
    kvoList list(kNameRecord, 20);
    SYS_FileBuildList(m_folder.c_str(), "", list, false);
    for (long i = 0; i < list.Qty(); ++i) {
        const char* name = static_cast<const char*>(list.Data(i));
        // The match accepts ".vq" anywhere in the name, not just at its end.
        if (!name || std::string(name).find(".vq") == std::string::npos) continue;
        m_names.emplace_back(name);
        // Names and icons are parallel lists: painting goes by the icon index and the mouse by the
        // name index, so both must grow together even when an icon cannot be loaded.
        m_icons.push_back(GetIconRefFromFile((m_folder + "/" + name).c_str()));
    }
    _LoadCellItems();
    _DoPaint();
}

// Takes a point in client coordinates and returns the index into m_names, or -1 outside the grid
// and over an empty cell.
long kvoSymbolLibraryDlgC::_MapMousePosToSymbol(const kvoPoint& p) const {
    if (m_rows == 0 || m_columns == 0) return -1;
    if (p.x < m_grid.left || p.x > m_grid.right || p.y < m_grid.top || p.y > m_grid.bottom)
        return -1;
    int column = (p.x - m_grid.left) / kPitch, row = (p.y - m_grid.top) / kPitch;
    // The right and bottom edges count as inside the grid. A point exactly on the right edge of 5
    // columns divides to column 5 and is moved back to column 4.
    if (column >= m_columns) --column;
    if (row >= m_rows) --row;
    const long index = CellIndex(m_orientation, _CurScrollVal(), row, column, m_rows, m_columns);
    return index >= 0 && index < static_cast<long>(m_names.size()) ? index : -1;
}

void kvoSymbolLibraryDlgC::_SetTitle(const std::string& title) {
    m_title = title;
    SetTitle(title.c_str());
}

short kvoSymbolLibraryDlgC::_CheckSymbolUnderMouse(const kvoPoint& p) {
    const long index = _MapMousePosToSymbol(p);
    const std::string name = index >= 0 ? m_names[static_cast<size_t>(index)] : std::string();
    // The title is set only when the name changes, not on each mouse move.
    if (name != m_underMouse) {
        _SetTitle(name.empty() ? kTitle : std::string(kTitle) + " -- " + name);
        m_underMouse = name;
    }
    return name.empty() ? 0 : 1;
}

// ---- Painting

void kvoSymbolLibraryDlgC::_PaintCell(const kvoRect& cell, long icon) {
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, S(cell.left + 1), S(cell.top + 1), S(cell.right - 1), S(cell.bottom - 1), 1);
    // A symbol without an image still gets its frame.
    if (CGImageRef image = GetIconImage(icon))
        G2D_DrawIcon(
            kvoRect(S(cell.left + 3), S(cell.top + 3), S(cell.right - 3), S(cell.bottom - 3)),
            image);
}

void kvoSymbolLibraryDlgC::_DoPaint() {
    if (!GetSysObj()) return;
    // Painting redirects drawing to the dialog, so the current window is remembered here and
    // selected again at the end, if there was one.
    const short window = globals ? globals->m_curWindow : -1;
    SYS_SetDialogPort(GetSysObj());
    kvoRect r;
    GetBounds(r, 1);
    G2D_setRGBcolor(RGB8(255, 255, 255));
    G2D_rect(2, 0, 0, S(r.right - r.left + 1), S(r.bottom - r.top + 1), 1);
    POPUP_DrawButton(S(m_grid.left - 5), S(m_grid.top - 5), S(m_grid.right + 5),
                     S(m_grid.bottom + 5), 18);
    const long first = _CurScrollVal();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const long index = CellIndex(m_orientation, first, row, column, m_rows, m_columns);
            if (index < 0 || index >= static_cast<long>(m_icons.size())) continue;
            const short l = S(m_grid.left + column * kPitch), t = S(m_grid.top + row * kPitch);
            _PaintCell(kvoRect(l, t, S(l + kPitch - 1), S(t + kPitch - 1)),
                       m_icons[static_cast<size_t>(index)]);
        }
    if (window > 0) SYS_SetCurrentWindow(window, 0);
}

// ---- Events

short kvoSymbolLibraryDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case 0: // the window's own pointer events come without a control
    case 100:
        return evtDLG_SymbolLibrary(event);
    case kIdVBar:
        return evtSB_VGrid(event);
    case kIdHBar:
        return evtSB_HGrid(event);
    default:
        return kvoDialog::DispatchEvent(id, event);
    }
}

// Shared by both bars. The grid reads its position from the bar while painting, so a repaint is
// all that scrolling needs.
short kvoSymbolLibraryDlgC::evtSB_Grid(kvoEvent& event) {
    const short reason = event.m_reason;
    if (reason == kEvValChange || (reason >= 0x902 && reason <= 0x905)) {
        _DoPaint();
        event.SetHandled();
        return 1;
    }
    if (reason == kEvValDrag) {
        event.SetHandled();
        return 1;
    }
    return 0;
}

short kvoSymbolLibraryDlgC::_TrackCB(EVT_DAClass*, Pt3D point, short code) {
    if (code == 1 || code == 2) {
        SYS_SetCursor(114);
        return 1;
    }
    if (code != 3) return 1;
    // Code 3 performs the drop, using the file and window that _OnMouseMove stored before the drag
    // began.
    if (!g_dragFile.empty())
        kvoSymbolLibraryControl::DropAtTrackPoint(g_dragWindow, g_dragFile.c_str(), point);
    SYS_SetCursor(9);
    return 1;
}

short kvoSymbolLibraryDlgC::_OnMouseMove(kvoEvent& event) {
    kvoPoint p = event.m_pos;
    ScreenToClient(p);
    kvoRect r;
    GetBounds(r, 1);
    const short w = S(r.right - r.left), h = S(r.bottom - r.top);
    // Moves within 2 pixels of the window's edge are left unhandled.
    if (p.x < 2 || p.y < 2 || p.x > w - 2 || p.y > h - 2) return 0;
    if (event.m_metaFlags & kvoEvtSetCursor) {
        SYS_SetCursor(m_dragging ? 114 : _MapMousePosToSymbol(p) >= 0 ? 9 : 0);
        event.SetHandled();
        return 1;
    }
    short button = 0;
    kvoPoint unused;
    SYS_PeekMousePos(unused, &button);
    const bool primary = button != 0 || (event.m_metaFlags & kvoEvtLeftDown);
    if (m_dragging) {
        // Mouse moves can arrive while the drag is still running. One that finds the button
        // released ends the drag, and none may start a second.
        if (!primary) EVT_AbortDragDrop();
        return 0;
    }
    if (!primary) {
        _CheckSymbolUnderMouse(p);
        m_lastX = p.x;
        m_lastY = p.y;
        return 0;
    }
    const long index = _MapMousePosToSymbol(p);
    if (index < 0) return 0;
    // The file, window and flag must be set before the drag is activated and are cleared as soon
    // as that call returns, so the callback has to do its work within the call.
    g_dragFile = m_folder + "/" + m_names[static_cast<size_t>(index)];
    g_dragWindow = this;
    m_dragging = 1;
    SYS_SetCursor(114);
    EVT_ActivateDragDrop(1, &_TrackCB, 0);
    m_dragging = 0;
    g_dragWindow = nullptr;
    g_dragFile.clear();
    event.SetHandled();
    return 1;
}

void kvoSymbolLibraryDlgC::_OnSizing(kvoEventDlg& event) {
    kvoRect& r = event.m_sizeRect;
    short width = S(r.right - r.left), height = S(r.bottom - r.top);
    // A local copy, because this only adjusts the proposed rectangle; m_orientation changes later,
    // in _HandleResize.
    unsigned orientation = m_orientation;
    unsigned short rows = 0, columns = 0;
    _FitWdHtRowsCols(orientation, width, height, rows, columns);
    // The edge being dragged takes the correction and the opposite one stays put: bit 0x1 moves
    // the left edge, bit 0x4 the top. Otherwise the right or bottom edge moves.
    if (event.m_edges & 0x1)
        r.left = S(r.right - width);
    else
        r.right = S(r.left + width);
    if (event.m_edges & 0x4)
        r.top = S(r.bottom - height);
    else
        r.bottom = S(r.top + height);
}

short kvoSymbolLibraryDlgC::evtDLG_SymbolLibrary(kvoEvent& event) {
    switch (event.m_reason) {
    case 1:
        return _OnMouseMove(event);
    case 257:
        event.SetHandled();
        return 1;
    case 259:
        Unmanage();
        event.SetHandled();
        return 1;
    case 260:
        _DoPaint();
        event.SetHandled();
        return 1;
    case 261:
        // Reasons 261 and 262 must arrive as kvoEventDlg, since the cast is unchecked.
        _OnSizing(static_cast<kvoEventDlg&>(event));
        event.SetHandled();
        return 1;
    case 262: {
        auto& e = static_cast<kvoEventDlg&>(event);
        _HandleResize(e.m_width, e.m_height);
        event.SetHandled();
        return 1;
    }
    default:
        // The base class is named explicitly; a plain DispatchEvent(100, event) would come
        // straight back here and recurse without end.
        return kvoDialog::DispatchEvent(100, event);
    }
}
