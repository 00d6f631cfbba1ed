// The palette class, the palette table and the work across palettes: picks, fly-outs, tear-off,
// showing and hiding, snapping and the double-click hook.
#include "interaction/ui/popup.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/palwindow.h"
#include "interaction/ui/skindb.h"
#include "interaction/views/viewpalettes.h"
#include "model/annotations/draftpalettes.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/globals/palettehooks.h"
#include "model/preferences/skinprefs.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_journal.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_system.h"
#include "platform/system/sys_tips.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/kvorect.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Aborts after printing the failed condition. It does not depend on NDEBUG, so the checks stay
// active in every build. The do/while form lets it stand as the single statement of an if, as
// Create uses it.
#define POPUP_ASSERT(cond)                                                                         \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", "modeling/ui/popup",            \
                         static_cast<unsigned>(__LINE__), #cond);                                  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace {

// True only while HandleTearAway's tracking calls select. It keeps that select from changing the
// parent's pending item and from opening a further fly-out.
bool localInTearAway = false;
// One level of saved pending command for POPUP_SetMenuItem; a second non-zero call overwrites the
// first.
short savedMenuId = 0, savedMenuItem = 0;
// Makes DrawOneItem reset the skin database once, before the first item is drawn. POPUP_ResetState
// clears it, so the next drawing resets the database again.
bool skinsReset = false;

// Pending tool command of the application state.
short PendingMenu() {
    return globals ? globals->m_menuId : 0;
}
// Menu and item belong together and are set as a pair. Without an application state the call does
// nothing, and PendingMenu then reports menu 0.
void SetPending(short menuId, short item) {
    if (!globals) return;
    globals->m_menuId = menuId;
    globals->m_menuItem = item;
}

// Palette code makes its own window current through Raise. The drawing methods end with this call
// so that later drawing goes to the model window again and not into a palette.
void CurrentDrawingWindow() {
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

// The sign of a tear-away id says how the fly-out opens: -3 or lower opens at once, others after a
// hold. Lookups by menu id therefore need the absolute value; both 205 and -205 lead to menu 205.
short AbsId(short t) {
    return static_cast<short>(t < 0 ? -t : t);
}

// A small right-pointing arrowhead in the lower right corner of a cell.
void DrawTearAway(short left, short right, short bottom, const RGB8& colour) {
    // The size follows the cell width. For a cell 30 wide f is 3, so the tip is at right - 1,
    // bottom - 3, and the back edge runs at right - 4 from bottom - 6 to bottom.
    const int f = static_cast<int>((right - left) * 0.13);
    const int tipX = right - f / 2;
    const int tipY = bottom - static_cast<int>(1.3 * f);
    G2D_pendrawmode(1, 1, 1);
    G2D_DrawTriangle(colour, static_cast<short>(tipX), static_cast<short>(tipY),
                     static_cast<short>(tipX - f), static_cast<short>(tipY - f),
                     static_cast<short>(tipX - f), static_cast<short>(tipY + f));
}

// A window's content rectangle in global coordinates (zeros for none).
void Content(short id, short* l, short* t, short* r, short* b) {
    WindowRef w = SYS_WindowOfId(id);
    *l = w ? w->content.left : 0;
    *t = w ? w->content.top : 0;
    *r = w ? w->content.right : 0;
    *b = w ? w->content.bottom : 0;
}

// A stored id alone is not enough: the window system must still know the window, as it may have
// gone while the palette kept its number.
bool HasWindow(const PopUpClass* p) {
    return p && p->GetWindowID() > 0 && SYS_WindowOfId(p->GetWindowID());
}

// The background of a skinned palette.
// A palette shown for the first time at a place another floating window already covers (all
// palettes are built at a few fixed places) moves to the nearest free place between the prompt
// and the status window; from then on it keeps its place.
void PlaceOnFirstShow(PopUpClass* p) {
    if (!p || p->IsPlaced() || !HasWindow(p)) return;
    const short id = p->GetWindowID();
    WindowRef w = SYS_WindowOfId(id);
    if (!w) return;
    // Point takes the vertical coordinate first, hence top before left.
    const Point here{w->content.top, w->content.left};
    const Point free = WM_FreePlace(w, here, SYS_PaletteArea());
    p->SetPosition(free.h, free.v);
    if (free.h == here.h && free.v == here.v) return;
    // The window on screen and its window object each hold the place, so both are moved.
    // HandleTearAway does the same whenever it moves a window.
    SYS_movewindow(id, free.h, free.v, 0);
    kvoWindowClass* object = nullptr;
    if (WINDOW_IdToClass(id, &object) && object)
        object->SetLimits(free.h, free.v, static_cast<short>(free.h + p->GetWidth()),
                          static_cast<short>(free.v + p->GetHeight()));
}

RGB8 SkinBorder() {
    return IsSkinEnabled(kSkinAny) ? GetToolBarProps().borderColor : RGB8(117, 117, 143);
}

// The display's colour mode: 1 on a one-bit screen, where a selection is inverted; 2 on a
// colour screen, where it is drawn as a pressed button.
short ShadeColorMode() {
    return RenderOptionsExist && RenderOptions.pixelDepth == 1 ? 1 : 2;
}

} // namespace

// ---- The palette class

namespace {

// The application state's colour change shown in a colour palette that is up.
void ShowPaletteColor(short paletteId, long index) {
    // A negative index repaints the palette without moving its current item. A palette that is not
    // shown is left alone, and its current item stays as it was.
    PopUpClass* palette = nullptr;
    if (!POPUP_GetPopup(paletteId, &palette) || !palette || !palette->IsShown()) return;
    if (index >= 0 && index != palette->GetCurSel()) palette->SetCurSel(static_cast<short>(index));
    palette->display(2, -1, -1);
}

// Succeeds for item 0 with a non-zero second value. The pick is then put back through
// SetCurOption(0, 0), which also drops the highlights of the other palettes.
bool TakeToolsGroupPick() {
    short item = 0, group = 0;
    if (tools_popup) tools_popup->GetCurOption(&item, &group);
    if (group == 0 || item != 0) return false;
    tools_popup->SetCurOption(0, 0);
    return true;
}

} // namespace

// Creates no window and does not enter the palette table. Geometry, menu id and items come next,
// and Create then does both.
PopUpClass::PopUpClass(short windowKind, EPopUpKind kind, EToolType toolType,
                       unsigned char toolFlag, short x, short y)
    : m_toolType(toolType), m_kind(kind), m_windowKind(windowKind), m_toolFlag(toolFlag), m_x(x),
      m_y(y) {
    // Only a palette that exists can show a colour or hold a pick.
    GLOBAL_showPaletteColorHook = &ShowPaletteColor;
    GLOBAL_takeToolsGroupPickHook = &TakeToolsGroupPick;
}

// Clears the table and tools_popup so that no lookup returns a deleted palette. The window is not
// destroyed here: DestroyWindow has to run first, as in POPUP_CleanUp, while the window still
// refers to this object.
PopUpClass::~PopUpClass() {
    for (PopUpClass*& slot : _poparray)
        if (slot == this) slot = nullptr;
    if (tools_popup == this) tools_popup = nullptr;
}

// The open direction is stored as -1 and is worked out from the number of items by GetNumCols and
// GetNumRows. Existing items are deleted, so the geometry has to be set before any item is added.
void PopUpClass::SetGeometry1D(EMonoGeometry layout, short bw, short bh) {
    POPUP_ASSERT(bw > 0);
    POPUP_ASSERT(bh > 0);
    DeleteAllItems();
    if (layout == MONO_COLUMN) {
        m_nc = 1;
        m_nr = -1;
    } else {
        m_nc = -1;
        m_nr = 1;
    }
    m_bw = bw;
    m_bh = bh;
}

// Fixes both directions. Create later asserts that the number of items is exactly columns times
// rows, so a grid of 4 by 2 needs 8 items. This call deletes existing items too.
void PopUpClass::SetGeometry2D(short i_nc, short i_nr, short i_bw, short i_bh) {
    POPUP_ASSERT(i_nc > 0);
    POPUP_ASSERT(i_nr > 0);
    POPUP_ASSERT(i_bw > 0);
    POPUP_ASSERT(i_bh > 0);
    DeleteAllItems();
    m_nc = i_nc;
    m_nr = i_nr;
    m_bw = i_bw;
    m_bh = i_bh;
}

// For a palette without a parent. A fly-out gets its id from SetMenuHierarchy, and the assertion
// keeps the two from being mixed.
void PopUpClass::SetMenuID(short i_MenuId) {
    POPUP_ASSERT(-1 != i_MenuId);
    POPUP_ASSERT(-1 == m_parentId);
    m_menuId = i_MenuId;
}

// The parent has to be in the palette table already, so it must have been through Create, and each
// parent item takes one child. This records the link but not the tear-away id: the arrowhead and
// the opening of the fly-out follow SetTearAwayID.
void PopUpClass::SetMenuHierarchy(short i_parent_menu_id, short i_parent_item_id, short ownId) {
    POPUP_ASSERT(-1 != i_parent_menu_id);
    POPUP_ASSERT(i_parent_item_id >= 0);
    POPUP_ASSERT(-1 == m_parentId);
    PopUpClass* parent = nullptr;
    POPUP_GetPopup(i_parent_menu_id, &parent);
    POPUP_ASSERT(0 != parent);
    POPUP_ASSERT(i_parent_item_id < parent->GetNumItems());
    POPUP_ASSERT(-1 == parent->m_childId[i_parent_item_id]);
    m_parentId = i_parent_menu_id;
    m_menuId = ownId;
    parent->m_childId[i_parent_item_id] = ownId;
}

void PopUpClass::SetName(const std::string& text) {
    m_name = text;
    // The key name keeps the first name given, or one set before it, so a later change of the
    // visible name leaves the key alone.
    if (m_keyName.empty()) m_keyName = text;
}

void PopUpClass::SetRightMargin(short n) {
    POPUP_ASSERT(m_kind == POPUP_CUSTOM);
    m_rightMargin = n;
}

void PopUpClass::SetBottomMargin(short n) {
    POPUP_ASSERT(POPUP_CUSTOM == m_kind);
    m_bottomMargin = n;
}

// The item vectors run in parallel and share one index, so every item adds to all of them. A
// tear-away id or child id of -1 means none. The picture number goes into m_ptype, where 1 stands
// for a cell without a picture.
void PopUpClass::AddItemPict(short picture, const std::string& itemName, const std::string& help,
                             const std::string& label) {
    POPUP_ASSERT(m_kind != POPUP_STRS);
    m_text.emplace_back();
    m_help.push_back(help);
    m_itemName.push_back(itemName);
    m_label.push_back(label);
    m_ptype.push_back(picture);
    m_value.push_back(0);
    m_tearAway.push_back(-1);
    m_childId.push_back(-1);
    ++m_numopt;
}

// For text rows m_ptype is not a picture but the kind of row: 1 is plain text, 2 an on/off switch,
// 3 or -3 a number shown after the text. New rows start as plain text.
void PopUpClass::AddItemText(const std::string& text, double value, const std::string& itemName,
                             const std::string& help, const std::string& label) {
    POPUP_ASSERT(m_kind == POPUP_STRS);
    m_text.push_back(text);
    m_help.push_back(help);
    m_itemName.push_back(itemName);
    m_label.push_back(label);
    m_ptype.push_back(1);
    m_value.push_back(value);
    m_tearAway.push_back(-1);
    m_childId.push_back(-1);
    ++m_numopt;
}

// Fills a cell of a custom palette with no picture or text, so that the grid arithmetic and hit
// test still count it. It adds no entry to m_label, which is why GetItemStrInternal checks that
// vector's own size.
void PopUpClass::AddItemDummy() {
    POPUP_ASSERT(m_kind == POPUP_CUSTOM);
    m_text.emplace_back();
    m_help.emplace_back();
    m_itemName.emplace_back();
    m_ptype.push_back(1);
    m_value.push_back(0);
    m_tearAway.push_back(-1);
    m_childId.push_back(-1);
    ++m_numopt;
}

// A negative item is ignored, while one past the end aborts. The id's sign matters to select: see
// AbsId.
void PopUpClass::SetTearAwayID(short i_item, short id) {
    POPUP_ASSERT(i_item < GetNumItems());
    if (i_item < 0) return;
    m_tearAway[i_item] = id;
}

void PopUpClass::DeleteAllItems() {
    m_text.clear();
    m_help.clear();
    m_itemName.clear();
    m_label.clear();
    m_ptype.clear();
    m_value.clear();
    m_tearAway.clear();
    m_childId.clear();
    m_numopt = 0;
    m_curItem = -1;
}

std::string PopUpClass::GetItemStrInternal(short i) const {
    if (m_label.empty() || i < 0 || i >= static_cast<short>(m_label.size())) return "";
    return m_label[i];
}

// Rounds up, so a partly filled last column still counts. A single row of 7 items gives (7 + 1 -
// 1) / 1 = 7 columns. The result is 0 when there are no items or neither direction is set.
short PopUpClass::GetNumCols() const {
    if (m_nc != -1) return m_nc;
    return m_nr > 0 ? static_cast<short>((m_numopt + m_nr - 1) / m_nr) : 0;
}

short PopUpClass::GetNumRows() const {
    if (m_nr != -1) return m_nr;
    return m_nc > 0 ? static_cast<short>((m_numopt + m_nc - 1) / m_nc) : 0;
}

// Two pixels of border on each side for pictures and skins. Custom palettes use their margins
// instead, so GetWidth and GetHeight do not ask for this value there.
short PopUpClass::Extra() const {
    if (m_kind == POPUP_STRS) return 0;
    return 4;
}

short PopUpClass::GetWidth() const {
    const short extra =
        m_kind == POPUP_CUSTOM ? static_cast<short>(m_leftMargin + m_rightMargin) : Extra();
    return static_cast<short>(GetNumCols() * m_bw + extra);
}

short PopUpClass::GetHeight() const {
    const short extra =
        m_kind == POPUP_CUSTOM ? static_cast<short>(m_topMargin + m_bottomMargin) : Extra();
    return static_cast<short>(GetNumRows() * m_bh + extra);
}

// Items run down the columns when the palette is taller than wide, and along the rows otherwise,
// square grids included. With 2 columns, 3 rows and cells of 30 by 24, item 4 is in column 1, row
// 1, at 30, 24. The border of skinned palettes is not included; DrawOneItem adds it. GetItemHit
// has to keep the same order.
void PopUpClass::GetItemPos(short item, short* x, short* y) const {
    const short cols = GetNumCols(), rows = GetNumRows();
    short col = 0, row = 0;
    if (cols < rows && rows > 0) {
        col = static_cast<short>(item / rows);
        row = static_cast<short>(item % rows);
    } else if (cols > 0) {
        row = static_cast<short>(item / cols);
        col = static_cast<short>(item % cols);
    }
    short px = static_cast<short>(col * m_bw), py = static_cast<short>(row * m_bh);
    if (m_kind == POPUP_CUSTOM) {
        px = static_cast<short>(px + m_leftMargin);
        py = static_cast<short>(py + m_topMargin);
    }
    if (x) *x = px;
    if (y) *y = py;
}

// The inverse of GetItemPos. A point past the right or bottom edge keeps the current item, while
// one left of or above the cells, in the border or on an unfilled cell gives -1. For 2 columns of
// 30 in a picture palette the width is 64: x = 70 returns m_curItem, but x = 62 falls into column
// 2 and returns -1.
void PopUpClass::GetItemHit(short x, short y, short* item) const {
    if (!item) return;
    if (m_kind == POPUP_CUSTOM) {
        x = static_cast<short>(x - m_leftMargin);
        y = static_cast<short>(y - m_topMargin);
    } else if (m_windowKind == 3) {
        y = static_cast<short>(y - 1);
    } else if (m_windowKind == 2) {
        x = static_cast<short>(x - 1);
    }
    if (x > GetWidth() || y > GetHeight()) {
        *item = m_curItem;
        return;
    }
    if (x < 0 || y < 0) {
        *item = -1;
        return;
    }
    const short cols = GetNumCols(), rows = GetNumRows();
    const short col = static_cast<short>(x / m_bw), row = static_cast<short>(y / m_bh);
    if (col >= cols || row >= rows) {
        *item = -1;
        return;
    }
    const short hit =
        cols < rows ? static_cast<short>(col * rows + row) : static_cast<short>(row * cols + col);
    *item = hit >= m_numopt ? -1 : hit;
}

// Converts an index from the palette's own order to the other one, keeping the cell. With 2
// columns and 3 rows, item 4 is in column 1, row 1, and becomes 4 / 3 + (4 % 3) * 2 = 3. Square
// grids are returned unchanged.
short PopUpClass::TransposeItem1(short i) const {
    const short cols = GetNumCols(), rows = GetNumRows();
    if (cols < rows) return static_cast<short>(i / rows + (i % rows) * cols);
    if (rows < cols) return static_cast<short>(i / cols + (i % cols) * rows);
    return i;
}

// Undoes TransposeItem1 for the same grid: with 2 columns and 3 rows, 3 becomes 3 / 2 + (3 % 2) *
// 3 = 4.
short PopUpClass::TransposeItem2(short i) const {
    const short cols = GetNumCols(), rows = GetNumRows();
    if (cols < rows) return static_cast<short>(i / cols + (i % cols) * rows);
    if (rows < cols) return static_cast<short>(i / rows + (i % rows) * cols);
    return i;
}

// Stores the item without drawing, deselecting or calling back; -1 means no item. Use SetCurOption
// when the change has to show.
void PopUpClass::SetCurSel(short i_sel) {
    POPUP_ASSERT((i_sel >= 0) || (i_sel == -1));
    m_curItem = i_sel;
}

// The highlights of all palettes go first, then the old item is drawn plain and the new one
// selected. The old item is drawn again because DeSelect skips palettes that are hidden or not
// highlighted. The pending command is not changed here; callers set it themselves.
void PopUpClass::SetCurOption(short item, short flag) {
    DeSelect(nullptr);
    if (m_curItem >= 0) SelectDisplay(3, 0, m_curItem);
    m_dblClick = flag;
    m_curItem = item;
    SelectDisplay(3, 1, m_curItem);
}

// Must precede any drawing into the palette, since drawing goes to the current window. The clip is
// set to the palette's present size.
void PopUpClass::Raise(short mode) {
    WINDOW_SetCurrentWindow(m_windowId, mode);
    SYS_2DWinClip(m_windowId, 0, 0, GetWidth(), GetHeight());
}

void PopUpClass::display(short windowMode, short x, short y) {
    if (HasWindow(this)) {
        // An x of -1 means keep the present place, and y is then ignored.
        if (x != -1) {
            SYS_movewindow(m_windowId, x, y, 0);
            SetPosition(x, y);
        }
        Raise(windowMode);
        const short w = GetWidth(), h = GetHeight();
        if (m_kind == POPUP_PICTS || m_kind == POPUP_CUSTOM) {
            G2D_setRGBcolor(m_background);
            G2D_rect(2, 0, 0, w, h, 0);
            G2D_setRGBcolor(RGB8(0, 0, 0));
        }
        if (m_kind == POPUP_PICTS || m_kind == POPUP_SKINS) {
            if (m_kind == POPUP_SKINS) {
                // Only the border: every cell paints its own inset area whole.
                G2D_setRGBcolor(SkinBorder());
                const short gw = static_cast<short>(GetNumCols() * m_bw);
                const short gh = static_cast<short>(GetNumRows() * m_bh);
                G2D_rect(2, 0, 0, w, 2, 0);
                G2D_rect(2, 0, static_cast<short>(gh + 2), w, h, 0);
                G2D_rect(2, 0, 2, 2, static_cast<short>(gh + 2), 0);
                G2D_rect(2, static_cast<short>(gw + 2), 2, w, static_cast<short>(gh + 2), 0);
                G2D_setRGBcolor(RGB8(0, 0, 0));
            }
            const short cells = static_cast<short>(GetNumCols() * GetNumRows());
            for (short i = 0; i < cells && i < m_numopt; ++i)
                DrawOneItem(0, i);
        } else if (m_kind == POPUP_STRS) {
            G2D_setRGBcolor(RGB8(217, 217, 243));
            // In a palette of text rows the tear-away id of the first item holds the number of the
            // background picture, with -1 for a plain fill.
            if (m_numopt == 0 || m_tearAway[0] == -1)
                G2D_rect(2, 0, 0, w, h, 0);
            else
                G2D_drawpicture(1, 0, 0, w, h, m_tearAway[0], 0);
            for (short i = 0; i < m_numopt; ++i)
                DrawOneItem(0, i);
        }
    }
    // Runs even when the palette has no window, so a display callback must not count on one.
    if (m_displayCB) m_displayCB(this);
    CurrentDrawingWindow();
}

// An item with a fly-out shows the picture of the fly-out's current item, so the parent displays
// the last choice made there. Without a child or a valid choice its own picture is used. The item
// index must be in range, as it is not checked here.
short PopUpClass::ItemPicture(short item) const {
    short picture = m_ptype[item];
    if (m_tearAway[item] != -1) {
        PopUpClass* child = nullptr;
        if (m_childId[item] != -1 && POPUP_GetPopup(m_childId[item], &child) && child &&
            child->GetCurSel() >= 0 && child->GetCurSel() < child->GetNumItems())
            picture = child->GetPType(child->GetCurSel());
    }
    return picture;
}

void PopUpClass::DrawOneItem(short selected, short item) {
    if (!skinsReset) {
        skinsReset = true;
        SKIN_InitialResetDB();
    }
    if (item < 0 || item >= m_numopt || !HasWindow(this)) return;
    short x = 0, y = 0;
    GetItemPos(item, &x, &y);
    Raise(0);
    if (m_kind == POPUP_STRS) SYS_SetFont(gPromptFont, 10, 0);
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    const short right = static_cast<short>(x + m_bw), bottom = static_cast<short>(y + m_bh);
    switch (m_kind) {
    case POPUP_PICTS: {
        G2D_setRGBcolor(m_background);
        G2D_rect(2, x, y, right, bottom, 0);
        G2D_setRGBcolor(RGB8(0, 0, 0));
        const short picture = ItemPicture(item);
        if (picture != 1) G2D_drawpicture(1, x, y, right, bottom, -picture, 0);
        G2D_rect(5, x, y, static_cast<short>(right - 1), static_cast<short>(bottom - 1), 0);
        // Fly-outs that open at once have negative ids and so get no arrowhead.
        if (m_tearAway[item] >= 0) DrawTearAway(x, right, bottom, RGB8(0, 0, 0));
        if (selected) {
            if (ShadeColorMode() < 2)
                G2D_rect(3, x, y, right, bottom, 0);
            else
                POPUP_DrawButton(x, y, right, bottom, 10);
        }
        break;
    }
    case POPUP_STRS: {
        const short rows = GetNumRows();
        auto rowText = [&](short i) {
            std::string text = m_text[i];
            if (m_ptype[i] == 2) {
                text += SS_Text(m_value[i] == 1 ? kStr1613_On : kStr1614_Off);
            } else if (m_ptype[i] == 3 || m_ptype[i] == -3) {
                char number[32];
                std::snprintf(number, sizeof number, "%7.3f", m_value[i]);
                text += number;
            }
            return text;
        };
        // The skinned background covers the full height of the column and so wipes out every row.
        // That is why all texts are written again even though one item was asked for.
        if (IsSkinEnabled(kSkinShowHide)) {
            bool drawn = false;
            if (!G2D_IsPictureSkinCreated(m_tearAway[0], kSkinShowHide))
                CreateSkinPicture(m_tearAway[0], kSkinShowHide, 3, 0, 0);
            drawn = G2D_drawpictureSkin(x, 0, right, static_cast<short>(m_bh * (rows + 1)),
                                        m_tearAway[0], 7, false) != 0;
            if (!drawn) {
                G2D_setRGBcolor(RGB8(217, 217, 243));
                G2D_rect(2, x, 0, right, static_cast<short>(m_bh * (rows + 1)), 0);
            }
            G2D_setRGBcolor(RGB8(0, 0, 0));
            for (short i = 0; i < m_numopt; ++i) {
                short rx = 0, ry = 0;
                GetItemPos(i, &rx, &ry);
                G2D_writes(7, static_cast<short>(ry + m_bh - 2), rowText(i).c_str());
            }
        } else {
            G2D_setRGBcolor(RGB8(217, 217, 243));
            // The band reaches 4 pixels below its row, and the last one runs on to one row height
            // below the list. With 5 rows of 16, row 0 fills 0 to 20 and row 4 fills 64 to 96.
            const short bandBottom = item == m_numopt - 1 ? static_cast<short>(m_bh * (rows + 1))
                                                          : static_cast<short>(y + m_bh + 4);
            G2D_rect(2, x, y, right, bandBottom, 0);
            G2D_setRGBcolor(RGB8(0, 0, 0));
            G2D_writes(7, static_cast<short>(y + m_bh - 2), rowText(item).c_str());
        }
        if (selected)
            G2D_rect(3, static_cast<short>(x + 2), static_cast<short>(y + 2),
                     static_cast<short>(right - 2), static_cast<short>(bottom + 3), 0);
        break;
    }
    case POPUP_SKINS: {
        const short picture = ItemPicture(item);
        // In a skinned palette a non-zero value keeps an item pressed without its being the
        // current one, so an item can show a state that is on.
        const bool pressed = selected || m_value[item] != 0;
        const short l = static_cast<short>(x + 2), t = static_cast<short>(y + 2);
        const short r = static_cast<short>(l + m_bw), b = static_cast<short>(t + m_bh);
        const bool horizontal = GetNumRows() < GetNumCols();
        const SKIN_TYPE type = horizontal ? (pressed ? kSkinTlbItemHorzHi : kSkinTlbItemHorz)
                                          : (pressed ? kSkinTlbItemVertHi : kSkinTlbItemVert);
        bool drawn = false;
        if (IsSkinEnabled(type)) {
            // Skin pictures are made on first use, one for each picture and state. Raise is called
            // again afterwards so that the drawing goes to this palette whatever window was
            // current during the making.
            if (!G2D_IsPictureSkinCreated(picture, type)) {
                CreateSkinPicture(picture, type, pressed ? 2 : 1, static_cast<short>(m_bw + 1),
                                  static_cast<short>(m_bh + 1), m_toolType);
                Raise(0);
            }
            drawn = G2D_drawpictureSkin(l, t, r, b, picture, type, false) != 0;
        }
        if (!drawn) {
            G2D_setRGBcolor(SkinBorder());
            G2D_rect(2, l, t, r, b, 0);
            G2D_setRGBcolor(RGB8(0, 0, 0));
            // Without a skin the plain picture is drawn, and the pressed one has a number 12000
            // higher: picture 500 uses 12500 when pressed.
            if (picture != 1)
                G2D_drawpicture(1, l, t, r, b,
                                -static_cast<int32_t>(pressed ? picture + 12000 : picture), 0);
        }
        if (m_tearAway[item] >= 0)
            DrawTearAway(static_cast<short>(l - 1), static_cast<short>(r - 1),
                         static_cast<short>(b - 1), RGB8(64, 64, 64));
        break;
    }
    default:
        break;
    }
}

// Modes 1 and 2 redraw the whole palette, mode 3 one item. The highlight is recorded even without
// a window, since DeSelect looks at it later. Passing selected as 0 does not clear the highlight;
// DeSelect does that itself.
void PopUpClass::SelectDisplay(short mode, short selected, short item) {
    if (!HasWindow(this)) {
        if (selected) m_highlighted = 1;
        return;
    }
    Raise(0);
    if (mode == 1 || mode == 2) {
        display(0, -1, -1);
    } else if (mode == 3 && item >= 0) {
        DrawOneItem(selected, item);
        // A fly-out standing on its own is marked together with its parent item. The test against
        // this palette stops an item that names its own menu from recursing without end.
        if (selected && item < m_numopt && m_tearAway[item] >= 0) {
            PopUpClass* flyout = nullptr;
            if (POPUP_GetPopup(m_tearAway[item], &flyout) && flyout && flyout != this &&
                flyout->IsShown())
                flyout->SelectDisplay(3, 1, flyout->GetCurSel());
        }
    }
    if (selected) m_highlighted = 1;
    CurrentDrawingWindow();
}

// Makes the window and enters the palette in the first free table slot; until then POPUP_GetPopup
// cannot find it. Returns 0 on failure with no window left behind, and the palette still belongs
// to the caller. On success POPUP_CleanUp deletes it in the end.
short PopUpClass::Create(short curItem) {
    // Text palettes are always one column with fixed cells, whatever geometry was set before.
    if (m_kind == POPUP_STRS) {
        m_nc = 1;
        m_nr = m_numopt;
        m_bw = 100;
        m_bh = 16;
    }
    // Applies to fixed grids; a 1D layout still has -1 in one direction and takes any number of
    // items.
    if (m_nc != -1 && m_nr != -1) POPUP_ASSERT(m_nr * m_nc == m_numopt);
    auto* window =
        new kvoPaletteWindow(this, m_windowKind, m_x, m_y, static_cast<short>(m_x + GetWidth()),
                             static_cast<short>(m_y + GetHeight()));
    short id = 0;
    if (!WINDOW_Adopt(window, &id)) {
        delete window;
        return 0;
    }
    short slot = 0;
    while (slot < kPopupSlots && _poparray[slot])
        ++slot;
    if (slot == kPopupSlots) {
        // The window would be left unregistered and unreachable: it goes again.
        SYS_AlertDialog(1, "Popup Array FULL!", "Internal Error");
        WINDOW_Destroy(id);
        return 0;
    }
    m_windowId = id;
    m_curItem = curItem;
    _poparray[slot] = this;
    return 1;
}

void PopUpClass::DestroyWindow() {
    if (m_windowId > 0) {
        kvoWindowClass* w = nullptr;
        WINDOW_IdToClass(m_windowId, &w);
        // The window lets go of the palette before it is destroyed, so nothing it does on the way
        // out can reach this object.
        if (auto* shown = dynamic_cast<kvoPaletteWindow*>(w)) shown->palette = nullptr;
        WINDOW_Destroy(m_windowId);
    }
    m_windowId = 0;
    for (PopUpClass*& slot : _poparray)
        if (slot == this) slot = nullptr;
}

// Changes between the two window kinds by building a new window with rows and columns exchanged.
// Other kinds and the present kind are ignored. If Create fails, the palette is left without a
// window and out of the table.
void PopUpClass::Flip(short windowKind) {
    if ((windowKind != 2 && windowKind != 3) || windowKind == m_windowKind) return;
    kvoWindowClass* w = nullptr;
    short cl = 0, cr = 0, ct = 0, cb = 0;
    short dx = 0, dy = 0;
    if (WINDOW_IdToClass(m_windowId, &w) && w) {
        kvoRect frame;
        SYS_GetWindowRect(m_windowId, frame);
        // dx and dy are the distances from the stored position to the window frame. They trade
        // places with the kind, so the position is shifted to hold the frame's corner still. With
        // dx = 10, dy = 5 and a position of 100, 100 the frame starts at 90, 95; kind 3 moves the
        // position to 95, 105, which with the margins exchanged gives 90, 95 again.
        dx = static_cast<short>(std::abs(frame.left - m_x));
        dy = static_cast<short>(std::abs(frame.top - m_y));
        cl = w->collapseLeft;
        cr = w->collapseRight;
        ct = w->collapseTop;
        cb = w->collapseBottom;
    }
    short nl, nr, nt, nb;
    if (windowKind == 3) {
        m_x = static_cast<short>(m_x - (dx - dy));
        m_y = static_cast<short>(m_y + (dx - dy));
        nl = cb, nr = ct, nt = cl, nb = cr;
    } else {
        m_x = static_cast<short>(m_x + (dy - dx));
        m_y = static_cast<short>(m_y - (dy - dx));
        nl = ct, nr = cb, nt = cr, nb = cl;
    }
    m_windowKind = windowKind;
    std::swap(m_nc, m_nr);
    const bool wasShown = IsShown();
    DestroyWindow();
    if (!Create(m_curItem)) return;
    if (WINDOW_IdToClass(m_windowId, &w) && w) {
        w->collapseLeft = nl;
        w->collapseRight = nr;
        w->collapseTop = nt;
        w->collapseBottom = nb;
        w->Grow();
    }
    SetShown(wasShown);
    display(wasShown ? 2 : 0, -1, -1);
}

// Rebuilds the window after the number of items or the cell size changed. The current item goes
// back to 0, unlike in Flip, which keeps it.
void PopUpClass::Resize() {
    const bool wasShown = IsShown();
    DestroyWindow();
    if (!Create(0)) return;
    kvoWindowClass* pWndClass = nullptr;
    WINDOW_IdToClass(m_windowId, &pWndClass);
    POPUP_ASSERT(0 != pWndClass);
    pWndClass->Grow();
    SetShown(wasShown);
    display(wasShown ? 2 : 0, -1, -1);
}

// ---- The pick and the fly-outs

long PopUpClass::select(short* curItem, short x, short y) {
    POPUP_HideToolTip(1);
    long result = 0;
    bool raise = false;
    Raise(0);
    // While NewOption is set, an earlier pick still waits to be taken up, and further clicks are
    // ignored: the call returns 0 and hands back the current item.
    if (!NewOption && x >= 1 && x < GetWidth()) {
        m_lastX = x;
        m_lastY = y;
        short hit = -1;
        GetItemHit(x, y, &hit);
        m_highlighted = 1;
        raise = true;
        if (hit >= 0 && hit < m_numopt) {
            // A second click on the current text row keeps the selection as it is but still goes
            // on below, where it toggles the switch or asks for the number.
            const bool repeatedRow =
                m_kind == POPUP_STRS && hit == m_curItem && PendingMenu() == m_menuId;
            if (!repeatedRow) {
                if (m_parentId == -1) {
                    if (m_menuId == 115 && hit >= 4) {
                        m_curItem = hit;
                        SelectDisplay(3, 1, hit);
                    } else {
                        DeSelect(this);
                        m_curItem = hit;
                        SelectDisplay(3, 1, hit);
                        SetPending(m_menuId, hit);
                    }
                } else {
                    DeSelect(this);
                    m_curItem = hit;
                    // A pick in a fly-out standing on its own makes the parent's item the pending
                    // command, because commands are known by the parent's menu. The item is found
                    // through its tear-away id, with the sign dropped.
                    if (!localInTearAway) {
                        PopUpClass* parent = nullptr;
                        if (POPUP_GetPopup(m_parentId, &parent) && parent) {
                            for (short i = 0; i < parent->GetNumItems(); ++i) {
                                const short t = parent->GetTearAwayID(i);
                                if (t != -1 && AbsId(t) == m_menuId) {
                                    SetPending(m_parentId, i);
                                    parent->SetCurOption(i, 0);
                                    break;
                                }
                            }
                        }
                    }
                    // Comes after the parent's SetCurOption, whose DeSelect(nullptr) takes the
                    // highlight off this palette too.
                    SelectDisplay(3, 1, hit);
                }
            }
            result = 1;
            if (m_kind == POPUP_STRS) {
                // Number rows take the new value only if the entry dialog is confirmed by a
                // non-zero result. Switch rows change between 0 and 1, and other values stay
                // untouched.
                if (m_ptype[hit] == 3 || m_ptype[hit] == -3) {
                    double v = m_value[hit];
                    if (Calc(SS_Text(kStr1612_NewValue).c_str(), -100000, 100000, &v))
                        m_value[hit] = v;
                } else if (m_ptype[hit] == 2) {
                    if (m_value[hit] == 1)
                        m_value[hit] = 0;
                    else if (m_value[hit] == 0)
                        m_value[hit] = 1;
                    display(0, -1, -1);
                }
            }
            const short t = m_tearAway[hit];
            if (!localInTearAway && t != -1) {
                short ax = 0, ay = 0;
                if (m_windowKind == 3) {
                    ay = static_cast<short>(m_bh * hit);
                } else {
                    // One cell too far left on purpose of the sum: HandleTearAway adds a cell
                    // width to x. With cells of 30 in both palettes, item 2 gives 30 here and 60
                    // there, the left edge of that item.
                    ax = static_cast<short>((hit - 1) * m_bw);
                    ay = m_bh;
                }
                // Ids of -3 or lower open at once. Otherwise the button has to stay down:
                // releasing it early is a plain pick, while 16 timer ticks or moving onto another
                // window opens the fly-out.
                bool open = t <= -3;
                if (!open) {
                    const unsigned start = SYS_Timer(nullptr);
                    while (SYS_MouseStillDown()) {
                        kvoPoint p;
                        short button = 0, win = -1;
                        SYS_GetMousePos(p, &button, &win);
                        short l = 0, tp = 0, r = 0, b = 0;
                        Content(m_windowId, &l, &tp, &r, &b);
                        if (SYS_Timer(nullptr) - start >= 16 || (win != -1 && win != m_windowId) ||
                            (win == m_windowId && p.x - l > ax + m_bw)) {
                            open = true;
                            break;
                        }
                    }
                }
                if (open) {
                    Raise(0);
                    PopUpClass* flyout = nullptr;
                    if (POPUP_GetPopup(AbsId(t), &flyout) && flyout && flyout != this)
                        flyout->HandleTearAway(m_windowKind, m_windowId, t, ax, ay);
                    // The choice in the fly-out may have changed the picture this item shows, so
                    // it is drawn again.
                    SelectDisplay(3, 1, m_curItem);
                }
            }
        }
    }
    // Also reached by a click inside the palette that hit no item; the callback then finds the
    // current item unchanged. NewOption is set before the callback so that the callback already
    // sees the pick as new.
    if (raise) {
        if (m_toolFlag) NewOption = 1;
        CallSelectCB(1);
    }
    if (curItem) *curItem = m_curItem;
    POPUP_HideToolTip(1);
    CurrentDrawingWindow();
    return result;
}

// Runs the fly-out while the button is down. The palette borrows one shared window, TearWinId, by
// swapping it into m_windowId together with its position, so the ordinary drawing and select code
// works on it. The release either picks an item and gives the borrowed window up, or, after a drag
// far enough to the right, the palette stays open in its own window.
void PopUpClass::HandleTearAway(short windowKind, short parentWindowId, short t, short x, short y) {
    (void)windowKind;
    POPUP_HideToolTip(1);
    // Beside the item in a vertical parent, below it in a horizontal one.
    short px = 0, py = 0, pr = 0, pb = 0;
    Content(parentWindowId, &px, &py, &pr, &pb);
    short fx = static_cast<short>(px + x + m_bw), fy = static_cast<short>(py + y);
    int monitors = 1;
    SYS_CountMonitors(monitors);
    // With one monitor the fly-out is pushed back inside the right and bottom edges. With a right
    // edge of 1920 and a width of 120, an x of 1850 becomes 1798.
    if (monitors == 1) {
        short sl = 0, st = 0, sr = 0, sb = 0, ok = 0;
        SYS_GetScreenSize(sl, st, sr, sb, ok, 0, 0);
        if (fx + GetWidth() > sr) fx = static_cast<short>(sr - GetWidth() - 2);
        if (fy + GetHeight() > sb) fy = static_cast<short>(sb - GetHeight());
    }
    const short w = GetWidth(), h = GetHeight();
    kvoWindowClass* tearWin = nullptr;
    // The shared window is made at the first fly-out, then moved and resized for later ones; 255
    // means not made yet. If it cannot be made, the method returns before anything of this palette
    // has changed.
    if (TearWinId == 255 || !WINDOW_IdToClass(TearWinId, &tearWin) || !tearWin) {
        auto* made = new kvoPaletteWindow(nullptr, 2, fx, fy, static_cast<short>(fx + w),
                                          static_cast<short>(fy + h));
        short id = 0;
        if (!WINDOW_Adopt(made, &id)) {
            delete made;
            return;
        }
        TearWinId = id;
        tearWin = made;
    } else {
        SYS_movewindow(TearWinId, fx, fy, 0);
        SYS_setwinsize(TearWinId, w, h);
        tearWin->SetLimits(fx, fy, static_cast<short>(fx + w), static_cast<short>(fy + h));
    }
    auto* tearPalette = dynamic_cast<kvoPaletteWindow*>(tearWin);
    if (tearPalette) tearPalette->palette = this;
    const short ownWindow = m_windowId;
    const bool wasVisible = IsShown();
    const short rememberedItem = m_curItem;
    m_windowId = TearWinId;
    const short ownX = m_x, ownY = m_y;
    m_x = fx;
    m_y = fy;
    WINDOW_SetCurrentWindow(TearWinId, 2);
    SetShown(true);
    display(0, -1, -1);
    // The tear-off threshold, in the current drawing window.
    short thresholdX = w;
    {
        short dl = 0, dt = 0, dr = 0, db = 0;
        if (globals && globals->m_curWindow > 0) {
            Content(globals->m_curWindow, &dl, &dt, &dr, &db);
            // The pointer's x beyond which a drag counts as tearing off: the drawing window's left
            // edge plus the fly-out's width. With 80 and 120, the pointer has to pass 200.
            thresholdX = static_cast<short>(dl + w);
        }
    }
    if (JOURN_RecallEvents()) display(0, -1, -1);

    bool tornOff = false;
    bool first = true;
    // Follows the pointer over the fly-out's items; false when it is outside the fly-out.
    auto track = [&](const kvoPoint& p, short win) {
        if (win != TearWinId) return false;
        // select sets NewOption for a palette with the tool flag and ignores clicks while it is
        // set. Without this reset, the item first touched would be the last one to respond.
        NewOption = 0;
        short l = 0, tp = 0, r = 0, b = 0;
        Content(TearWinId, &l, &tp, &r, &b);
        short hit = -1;
        GetItemHit(static_cast<short>(p.x - l), static_cast<short>(p.y - tp), &hit);
        // The first hit is passed on even when it is the current item already, so choosing the
        // same item again still counts as a pick. After that, select runs when the item under the
        // pointer changes.
        if (first || hit != m_curItem) {
            first = false;
            localInTearAway = true;
            m_tracking = 1;
            short ignored = 0;
            select(&ignored, static_cast<short>(p.x - l), static_cast<short>(p.y - tp));
            m_tracking = 0;
            localInTearAway = false;
        }
        return true;
    };
    while (SYS_MouseStillDown()) {
        kvoPoint p;
        short button = 0, win = -1;
        SYS_GetMousePos(p, &button, &win);
        if (track(p, win)) {
        } else if (p.x > thresholdX) {
            short dropX = fx, dropY = fy;
            G2D_tearoff(TearWinId, &dropX, &dropY, static_cast<short>(w + 10), h);
            SYS_SetMouseUp();
            // Tearing off is not a pick: items passed on the way out are forgotten and the earlier
            // current item returns. m_windowId goes back to the palette's own window before
            // display, so the drawing lands there and not in the shared window, which is hidden
            // next.
            m_curItem = rememberedItem;
            m_windowId = ownWindow;
            WINDOW_SetCurrentWindow(TearWinId, 4);
            if (ownWindow > 0) {
                SYS_movewindow(ownWindow, dropX, dropY, 0);
                WINDOW_SetCurrentWindow(ownWindow, 2);
                kvoWindowClass* own = nullptr;
                if (WINDOW_IdToClass(ownWindow, &own) && own)
                    own->SetLimits(dropX, dropY, static_cast<short>(dropX + w),
                                   static_cast<short>(dropY + h));
            }
            SetShown(true);
            SetPosition(dropX, dropY);
            display(0, -1, -1);
            tornOff = true;
            break;
        }
    }
    if (!tornOff) {
        // The item under the release counts, also when the pointer reached it and was let go
        // before the loop looked again.
        kvoPoint p;
        short button = 0, win = -1;
        SYS_GetMousePos(p, &button, &win);
        track(p, win);
    }
    if (tearPalette) tearPalette->palette = nullptr;
    if (!tornOff) {
        // Has to come before m_windowId is restored: hiding works through the palette's window id,
        // which is still the shared window here. Afterwards a palette that had been open on its
        // own is shown again at its old place.
        POPUP_Display(t < 0 ? static_cast<short>(-t) : t, -1, -1, 0);
        m_windowId = ownWindow;
        m_x = ownX;
        m_y = ownY;
        if (wasVisible) POPUP_Display(AbsId(t), -1, -1, 1);
    }
}

void PopUpClass::CheckNewOption() {
    // Does nothing while the program is quitting or a close is requested. For a palette without a
    // parent, the pick counts as taken up once the pending menu is its own.
    if (!NewOption || Quitting || (globals && globals->m_closeRequest > 0)) return;
    if (m_parentId == -1) {
        if (PendingMenu() == m_menuId) NewOption = 0;
        return;
    }
    if (PendingMenu() != m_parentId) return;
    PopUpClass* parent = nullptr;
    if (!POPUP_GetPopup(m_parentId, &parent) || !parent) return;
    const short cur = parent->GetCurSel();
    if (cur == m_menuId && cur >= 0 && cur < parent->GetNumItems() &&
        parent->GetTearAwayID(cur) != 0)
        NewOption = 0;
}

// ---- The table

void DeSelect(PopUpClass* palette) {
    // No palette, or one with the tool flag, means the whole table: tool palettes share a single
    // active pick. A palette without the flag clears just itself.
    const bool all = !palette || palette->HasToolFlag();
    for (PopUpClass* p : _poparray) {
        if (!p || (!all && p != palette)) continue;
        if (p->GetCurSel() < 0) continue;
        // The callback with 0 goes out only for a palette that is shown and highlighted; a hidden
        // one merely loses its flag.
        if (p->IsShown() && p->IsHighlighted()) {
            p->m_highlighted = 0;
            p->SelectDisplay(3, 0, p->GetCurSel());
            p->CallSelectCB(0);
        }
        p->m_highlighted = 0;
    }
}

short POPUP_GetPopup(short menuId, PopUpClass** out) {
    // The result is set to null before the search, so callers may test either it or the return
    // value. If two palettes share a menu id, the one in the lower slot is returned.
    if (!out) return 0;
    *out = nullptr;
    for (PopUpClass* p : _poparray)
        if (p && p->GetMenuID() == menuId) {
            *out = p;
            return 1;
        }
    return 0;
}

// Ids of 0 or less are refused first; palettes without a window have such an id and would
// otherwise match.
PopUpClass* POPUP_GetPopupOfWindow(short windowId) {
    if (windowId <= 0) return nullptr;
    for (PopUpClass* p : _poparray)
        if (p && p->GetWindowID() == windowId) return p;
    return nullptr;
}

void POPUP_GetSize(short menuId, short* width, short* height) {
    PopUpClass* p = nullptr;
    if (!POPUP_GetPopup(menuId, &p)) return;
    if (width) *width = p->GetWidth();
    if (height) *height = p->GetHeight();
}

void POPUP_GetValue(short menuId, short item, double* value) {
    PopUpClass* p = nullptr;
    if (!POPUP_GetPopup(menuId, &p) || !value || item < 0 || item >= p->GetNumItems()) return;
    *value = p->GetValue(item);
}

short POPUP_FindChildItem(short menuId, short childMenuId) {
    for (PopUpClass* p : _poparray) {
        if (!p || p->GetMenuID() != menuId) continue;
        for (short i = 0; i < p->GetNumItems(); ++i)
            if (AbsId(p->GetTearAwayID(i)) == childMenuId) return i;
    }
    return -1;
}

short POPUP_TransposeItem1(PopUpClass* palette, short item, short* newItem) {
    POPUP_ASSERT(0 != newItem);
    if (palette) *newItem = palette->TransposeItem1(item);
    return 1;
}

short POPUP_TransposeItem2(PopUpClass* palette, short item, short* newItem) {
    POPUP_ASSERT(0 != newItem);
    if (palette) *newItem = palette->TransposeItem2(item);
    return 1;
}

// Modes 0, 1, 2, 3, 5 and 7 use menu ids, while 4, 6 and 8 take a window id. Modes 1, 3 and 8
// show, 0, 2, 4 and 7 hide, 5 redraws and 6 just sets the shown flag. Mode 0 alone runs the hide
// callback. In modes 2 and 7 an id of -1 means all palettes.
void POPUP_Display(short id, short x, short y, short mode) {
    PopUpClass* p = nullptr;
    switch (mode) {
    case 0:
        if (POPUP_GetPopup(id, &p)) {
            WINDOW_SetCurrentWindow(p->GetWindowID(), 4);
            p->SetShown(false);
            p->SetHighlighted(false);
            p->CallHideCB();
        }
        break;
    case 1:
    case 3:
        if (POPUP_GetPopup(id, &p)) {
            // Has to come before the palette is drawn and marked as shown. A caller that names a
            // place itself gets exactly that place.
            if (x == -1 && !p->IsShown()) PlaceOnFirstShow(p);
            p->display(mode == 1 ? 0 : 2, x, y);
            WINDOW_SetCurrentWindow(p->GetWindowID(), 2);
            p->SetShown(true);
        }
        break;
    case 2:
    case 7:
        for (PopUpClass* each : _poparray) {
            if (!each || (id != -1 && each->GetMenuID() != id)) continue;
            WINDOW_SetCurrentWindow(each->GetWindowID(), 4);
            // Mode 7 keeps the shown flag, so mode 5 can later bring back the palettes that were
            // up.
            if (mode == 2) each->SetShown(false);
        }
        break;
    case 4:
        if ((p = POPUP_GetPopupOfWindow(id))) {
            p->SetShown(false);
            p->SetHighlighted(false);
            WINDOW_SetCurrentWindow(id, 4);
        }
        break;
    case 5: {
        for (PopUpClass* each : _poparray)
            if (each && each->IsShown()) each->display(2, -1, -1);
        // The redraw painted every item plain, so the pending menu's item is marked again at the
        // end.
        if (POPUP_GetPopup(PendingMenu(), &p)) {
            const short cur = p->GetCurSel();
            p->SelectDisplay(3, 1, cur);
            p->SetHighlighted(true);
        }
        CurrentDrawingWindow();
        break;
    }
    case 6:
        if ((p = POPUP_GetPopupOfWindow(id))) p->SetShown(true);
        break;
    case 8:
        if ((p = POPUP_GetPopupOfWindow(id))) {
            if (!p->IsShown()) PlaceOnFirstShow(p);
            WINDOW_SetCurrentWindow(id, 2);
            p->SetShown(true);
            p->display(0, -1, -1);
        }
        break;
    default:
        break;
    }
}

void POPUP_SetCurOption(short menuId, short item) {
    PopUpClass* p = nullptr;
    if (!POPUP_GetPopup(menuId, &p)) {
        CurrentDrawingWindow();
        return;
    }
    p->SetCurOption(item, 0);
}

// Changes the choice in a fly-out and its picture without touching the pending command, the other
// palettes' highlights or the callbacks. The old item is drawn plain before the current item
// moves, as its index is lost afterwards.
void POPUP_SetSubOption(short menuId, short item, short subOption) {
    PopUpClass* p = nullptr;
    if (!POPUP_GetPopup(menuId, &p) || item < 0 || item >= p->GetNumItems()) return;
    PopUpClass* flyout = nullptr;
    if (!POPUP_GetPopup(p->GetTearAwayID(item), &flyout)) return;
    if (flyout->GetCurSel() >= 0) flyout->SelectDisplay(3, 0, flyout->GetCurSel());
    flyout->SetCurSel(subOption);
    flyout->SelectDisplay(3, 1, subOption);
}

// A call with 0, 0 returns to the command saved by the last other call. With menu 100, item 3
// pending, a call for another menu saves that pair, and 0, 0 makes it pending again. Both ways set
// NewOption, so the command is taken up as a fresh pick.
void POPUP_SetMenuItem(short menuId, short item) {
    if (menuId || item) {
        savedMenuId = globals ? globals->m_menuId : 0;
        savedMenuItem = globals ? globals->m_menuItem : 0;
        SetPending(menuId, item);
    } else {
        SetPending(savedMenuId, savedMenuItem);
    }
    NewOption = 1;
    if (globals) POPUP_SetCurOption(globals->m_menuId, globals->m_menuItem);
}

void POPUP_DisplayTearAway() {
    PopUpClass* p = nullptr;
    if (!POPUP_GetPopup(PendingMenu(), &p)) return;
    const short cur = p->GetCurSel();
    if (cur < 0 || cur >= p->GetNumItems()) return;
    const short t = p->GetTearAwayID(cur);
    if (t == -1) return;
    PopUpClass* flyout = nullptr;
    if (POPUP_GetPopup(AbsId(t), &flyout)) flyout->SetHighlighted(true);
    POPUP_Display(AbsId(t), -1, -1, 3);
}

long POPUP_Select(short windowId, short x, short y) {
    PopUpClass* p = POPUP_GetPopupOfWindow(windowId);
    if (!p) return 0;
    short cur = 0;
    return p->select(&cur, x, y);
}

long POPUP_Select(short a, short b) {
    if (a == 40 && b == 8) return POPUP_Select(40, 256, 14);
    return 0;
}

void POPUP_SnapToPosition(short windowId, short* x, short* y, short width, short height) {
    if (!x || !y) return;
    // Moves the dragged window to an edge of r at most 5 pixels away, provided the two nearly
    // touch, within 6 pixels, in the other direction. For a left edge at 300 and a width of 80, x
    // = 217 ends at 297 and becomes 220, side by side. Each rectangle works on the result of the
    // one before.
    auto snapTo = [&](const kvoRect& r) {
        const int ox = *x, oy = *y;
        const bool vertical = oy <= r.bottom + 6 && oy + height >= r.top - 6;
        const bool horizontal = ox <= r.right + 6 && ox + width >= r.left - 6;
        if (std::abs(ox - r.right) <= 5 && vertical) *x = r.right;
        if (horizontal) {
            if (std::abs(*y - r.bottom) <= 5)
                *y = r.bottom;
            else if (std::abs(*y + height - r.bottom) <= 5)
                *y = static_cast<short>(r.bottom - height);
        }
        if (vertical) {
            if (std::abs(*x - r.left) <= 5)
                *x = r.left;
            else if (std::abs(*x + width - r.left) <= 5)
                *x = static_cast<short>(r.left - width);
        }
        if (horizontal) {
            if (std::abs(*y - r.top) <= 5)
                *y = r.top;
            else if (std::abs(*y + height - r.top) <= 5)
                *y = static_cast<short>(r.top - height);
        }
    };
    for (PopUpClass* p : _poparray) {
        // The dragged palette is left out, or it would snap to its own old place.
        if (!p || !p->IsShown() || p->GetWindowID() == windowId || !HasWindow(p)) continue;
        kvoRect r;
        SYS_GetWindowRect(p->GetWindowID(), r);
        snapTo(r);
    }
    if (globals && globals->InputWinIsVisible(kExplorerSlot)) {
        const short id = globals->FindSysWinId(kExplorerSlot);
        if (id > 0 && SYS_WindowOfId(id)) {
            kvoRect r;
            SYS_GetWindowRect(id, r);
            snapTo(r);
        }
    }
    short sl = 0, st = 0, sr = 0, sb = 0, ok = 0;
    SYS_GetScreenSize(sl, st, sr, sb, ok, 0, 0);
    (void)sl;
    (void)st;
    // The screen edges come last and reach 8 pixels, so they win over a palette's edge. With a
    // right edge of 1920 and a width of 100, x = 1815 becomes 1820.
    if (std::abs(*x) <= 8) *x = 0;
    if (std::abs(*y) <= 8) *y = 0;
    if (std::abs(*y - 70) <= 8) *y = 61;
    if (std::abs(*x + width - sr) <= 8) *x = static_cast<short>(sr - width);
    if (std::abs(*y + height - sb) <= 8) *y = static_cast<short>(sb - height);
}

short POPUP_ExecuteDblClick(long* palette) {
    // The argument must really be a PopUpClass pointer passed as a long pointer; nothing but null
    // is caught. The double-click flag is set before the callback so that the callback can see it.
    auto* p = reinterpret_cast<PopUpClass*>(palette);
    if (!p) return 0;
    p->SetDblClick(1);
    p->CallSelectCB(1);
    return 1;
}

// Forgets the shared fly-out window without destroying it, so POPUP_CleanUp destroys it first.
void POPUP_ResetState() {
    savedMenuId = savedMenuItem = 0;
    localInTearAway = false;
    skinsReset = false;
    TearWinId = 255;
}

void POPUP_CleanUp() {
    POPUP_HideToolTip(0);
    POPUP_DeleteToolTipTimer();
    // The tip's save buffer made when the tips started.
    SYS_ToolTip(3, 0, 0, nullptr);
    for (PopUpClass*& slot : _poparray) {
        PopUpClass* p = slot;
        // Taken out of the table before it is destroyed, so that no lookup made meanwhile finds a
        // palette that is half gone.
        slot = nullptr;
        if (!p) continue;
        p->DestroyWindow();
        delete p;
    }
    tools_popup = nullptr;
    if (TearWinId != 255) WINDOW_Destroy(TearWinId);
    POPUP_ResetState();
    LIGHTUIO_Init(0);
    TEXT_CleanUp();
    DIMEN_CleanUp();
}

// Builds a row or column of consecutive pictures, so 500 with a count of 3 gives 500, 501 and 502.
// A parentMenu of -1 makes a palette without a parent. Returns null on failure; a palette that is
// returned is in the table, which POPUP_CleanUp empties and deletes.
PopUpClass* POPUP_MakePictPalette(short windowKind, EPopUpKind kind, short x, short y,
                                  EMonoGeometry layout, short firstPicture, short count,
                                  short menuId, short parentMenu, short parentItem,
                                  const char* keyName) {
    auto* p = new PopUpClass(windowKind, kind, TOOLTYPE_STANDARD, 1, x, y);
    p->SetGeometry1D(layout, 30, 24);
    for (short i = 0; i < count; ++i)
        p->AddItemPict(static_cast<short>(firstPicture + i), "", "", "");
    if (keyName) p->SetKeyName(keyName);
    if (parentMenu != -1) {
        PopUpClass* parent = nullptr;
        // The same conditions are assertions in SetMenuHierarchy and would abort the program;
        // tested here, they end in a null result.
        if (!POPUP_GetPopup(parentMenu, &parent) || parentItem >= parent->GetNumItems() ||
            parent->GetChildID(parentItem) != -1) {
            delete p;
            return nullptr;
        }
        p->SetMenuHierarchy(parentMenu, parentItem, menuId);
    } else if (menuId) {
        p->SetMenuID(menuId);
    }
    if (!p->Create(0)) {
        if (parentMenu != -1) {
            PopUpClass* parent = nullptr;
            // SetMenuHierarchy has already entered the child in the parent. Left there, the link
            // would name a menu that does not exist and block another try for that item.
            if (POPUP_GetPopup(parentMenu, &parent)) parent->ClearChild(parentItem);
        }
        delete p;
        return nullptr;
    }
    return p;
}

// Here rather than with the tools palette it selects on: the toolkit and the dialogs end the
// running tool through it, and the palette's builder (toolsmenu.h) stands above them.
void MENU_SetArrowTool() {
    if (globals) {
        globals->m_menuId = 100;
        globals->m_menuItem = 0;
    }
    // The pending pair is set before the flag, so a reader that sees NewOption finds the new
    // command. POPUP_SetCurOption then moves the highlight, which it does not derive from the
    // pending command.
    NewOption = 1;
    POPUP_SetCurOption(100, 0);
}
