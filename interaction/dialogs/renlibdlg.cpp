// The render library palette: grid sizes fitted to whole cells, the category filter, the
// thumbnails, the library item under the mouse, the drag of a library item into the drawing and the
// context menu.

#include "interaction/dialogs/renlibdlg.h"

#include "display/windows/window.h"
#include "foundation/applog/msglog.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/addmattolibdlg.h"
#include "interaction/dialogs/copyfiletofolder.h"
#include "interaction/dialogs/decaldlg.h"
#include "interaction/dialogs/lwenvmapdlg.h"
#include "interaction/dialogs/progress.h"
#include "interaction/dialogs/rendermaterialdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/popup.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/gei_surface_eval.h"
#include "model/render/itempreview.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/renumaterialdlg.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/btnface.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

// Shows the render libraries as a grid of thumbnails and applies the item picked by drag or from a
// context menu. The libraries belong to the one palette held here, which
// RENLIBDLG_MenuRenLibraryCB makes on demand and RENLIBDLG_Init(0) deletes. Type and category
// select the items listed in m_cells, and layout, scroll value and grid size decide which of them
// a cell shows. Mouse events keep the item under the pointer in m_hot, from which drags, menus,
// title and tips work. A drag runs its own polling loop and reaches its track callbacks through
// g_drag.
kvoRenderLibraryDlgC* RENLIBDLG_pDlg = nullptr;

namespace {

constexpr char kSection[] = "Render Library";
constexpr short kWindowItem = 15;
constexpr unsigned kCaption = 2680;

// Narrows without clamping: a value outside -32768 to 32767 does not survive the cast.
short S(long v) {
    return static_cast<short>(v);
}
// Rounds up for counts that are not negative: 10 items in rows of 4 give (10 + 3) / 4 = 3 rows. A
// divisor of zero or less yields 0 instead of a division fault, which covers a grid that has no
// rows or columns yet.
long CeilDiv(long a, long b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

// Readers and writers of the palette's settings all come through here, so they stay on the same
// file. Pass true where a PutStr or PutBool follows.
IniFile DialogsIni(bool write) {
    return IniFile(FILE_BuildIniFile(2, 1), write);
}

// The size counts characters without the terminator; the buffer is one longer and starts zeroed,
// so a buffer that GetStr leaves untouched reads as an empty string.
std::string IniText(const IniFile& ini, const char* key, const char* fallback, int size) {
    std::vector<char> buf(size_t(size) + 1, 0);
    ini.GetStr(kSection, key, fallback, buf.data(), size + 1);
    return buf.data();
}

// Records the palette's state in two places, the globals and the check mark of its menu row.
// Either may not exist at startup or shutdown, so each is tested by itself. Rows count from 1 and
// the array from 0; the menu item's id is the menu number times 256 plus the row.
void CheckWindowRow(short on) {
    if (globals) globals->m_inputWinShown[kWindowItem - 1] = static_cast<unsigned char>(on);
    if (menuBar)
        if (kvoMenuItem* it = menuBar->Menu()->FindItem(kWindowMenu * 256 + kWindowItem))
            it->SetChecked(on);
}

std::string UndoName(const kvoRenderSpec& spec) {
    // A long item name is cut to what the 160 bytes hold, terminator included.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %s ", SS_Text(kStr3771_Undo).c_str(), spec.FullName());
    return buf;
}

// The drawing window that is current, or -1.
short DrawWindow() {
    return globals ? globals->m_curWindow : -1;
}

// The hit of a ray through a window point on the solids and modeler surfaces of the drawing:
// the nearest face.
struct FaceHit {
    // A null entity means that the ray met nothing; the other members then keep their defaults,
    // and the track callbacks read a negative faceId as no face.
    EntData* entity = nullptr;
    long faceId = -1;
    Pt3D point, normal;
    double u = 0, v = 0;
};

// Takes a point in window coordinates and tests the entities of types 4 and 15 one by one against
// a ray along the view direction. Without a view, a drawing or a distance between eye and
// reference point it returns an empty hit and leaves the cursor as it is.
FaceHit SelectFacets(short x, short y) {
    FaceHit best;
    if (!curview || !thelist) return best;
    Pt3D a, b;
    curview->WinToMod(x, y, &a.x, &a.y, &a.z);
    Pt3D dir = curview->refPt - curview->eyePt;
    const double len = dir.length();
    if (len <= 0) return best;
    dir = dir * (1.0 / len);
    // The ray starts well back from the picked point, so that geometry in front of that point is
    // met too. With eye and reference point 500 apart it starts 500 * 4 + 1000 = 3000 units back.
    const Pt3D start = a - dir * (len * 4 + 1000);
    double nearest = 1e300;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        const auto type = e->m_flags.type;
        if (type != 4 && type != 15) continue;
        Pt3D pts[20], normal;
        double u = 0, v = 0;
        long id = -1;
        if (!GEI_ProjectPt(e, 1, dir, start, 0.001, pts, &normal, &u, &v, &id)) continue;
        const Pt3D d = pts[0] - start;
        // The direction has length 1, so this product is the distance along the ray, and the
        // smallest one is the face in front. At equal distances the entity that comes first in the
        // drawing's list stays.
        const double along = d.x * dir.x + d.y * dir.y + d.z * dir.z;
        if (along >= nearest) continue;
        nearest = along;
        best = FaceHit{e, id, pts[0], normal, u, v};
    }
    SYS_SetCursor(best.entity ? 114 : 9);
    return best;
}

// The state of one drag: the library item, the object under the mouse and its face, and the decal
// being placed (owned until it joins the drawing).
struct DragState {
    // Not owned: the item belongs to its library, which has to keep it until the drag is over.
    kvoRenderSpec* spec = nullptr;
    FaceHit hit;
    kvoRenderDecal* decal = nullptr;
    // True while an XOR outline of the decal is on the screen, so that it is erased just once
    // before the decal moves.
    bool drawn = false;
};
// Points at a local of the running HandleDragDrop and is null outside a drag. The track callbacks
// are static and get the item and the hit from here.
DragState* g_drag = nullptr;

// Waits on the event poll for the mouse to reach the current drawing window or for the button
// to come up; the button state, with the window point in x and y.
// Polls that may pass before the release of a drag is taken from the events.
constexpr int kReleasePolls = 60;

// A positive result is the button still held over the drawing window, 0 a release over it and -1 a
// release elsewhere. The value 0 also comes back when NewOption is set or the event source is
// exhausted, so callers test NewOption before they take 0 as a drop. The point is written only
// when the pointer is over the drawing window; while the button is held elsewhere the loop goes on
// waiting.
short GetDrawWindowMouse(short& x, short& y) {
    for (;;) {
        SysEventSource* source = SYS_EventSource();
        if (NewOption || (source && source->Exhausted())) return 0;
        // The poll lets the events through (the palette holds the pointer while the button is
        // down); whether the button is down comes from the mouse itself, where the pointer is
        // from the events taken so far. The mouse runs ahead of the events: when the program
        // looks, a person may have let go and moved on, and the drop belongs where they let go.
        short held = 0;
        SYS_GetEvent(nullptr, nullptr, nullptr, &held, nullptr, 2);
        kvoPoint live;
        short button = 0, window = -1;
        SYS_GetMousePos(live, &button, &window);
        // Let go, but the events still hold the press: the moves to where it came up and the
        // release wait behind it on a busy machine. They are taken first, so that the place is
        // the release's (a release outside every window clears no press: the wait is bounded).
        for (int poll = 0; !button && held && poll < kReleasePolls; ++poll)
            SYS_GetEvent(nullptr, nullptr, nullptr, &held, nullptr, 2);
        const Point at = SYS_LastEventPosition();
        SysWindow* under = nullptr;
        WM_FindWindow(at, &under);
        const kvoWindowClass* w = under ? SYS_GetWindowClass(under) : nullptr;
        // Replaces the window that SYS_GetMousePos reported, so that window and point both come
        // from the last event's position.
        window = w ? w->id : -1;
        // The first test is needed because both sides can be -1, with no window under the pointer
        // and no current drawing window, and would then compare equal.
        const bool over = window > 0 && window == DrawWindow();
        if (over) {
            x = at.h;
            y = at.v;
            SYS_GlobalToLocal(window, &x, &y);
        }
        if (!button) return over ? 0 : -1;
        if (over) return button;
    }
}

void Redraw() {
    if (DrawWindow() > 0) WINDOW_DrawAllWindows(kDrawNormal);
}

CGImageRef NoPreviewPicture() {
    return RENLIBDLG_NoPreviewPicture();
}

// A tooltip's id: one a library item (0 for the grid's own hint).
unsigned HotTipId(const kvoRenderSpec* spec) {
    // Takes the low 31 bits of the address and sets bit 0, which keeps an item's id apart from the
    // grid's 0: an address ending in 0x4A30 gives an id ending in 0x4A31.
    return spec ? unsigned(reinterpret_cast<uintptr_t>(spec) & 0x7FFFFFFFu) | 1u : 0u;
}

} // namespace

CGImageRef RENLIBDLG_NoPreviewPicture() {
    // Drawn on the first call and kept for the life of the process. All callers share this one
    // image, so none of them may release it.
    static CGImageRef picture = [] {
        constexpr int n = 63;
        std::vector<unsigned char> px(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                unsigned char* p = &px[(size_t(y) * n + x) * 4];
                // Both diagonals are three pixels wide. The pixel (10, 11) lies on the first, as
                // its coordinates differ by 1, while (20, 40) misses both: the difference is 20
                // and the sum is 2 away from 62.
                const bool cross = std::abs(x - y) <= 1 || std::abs(x + y - (n - 1)) <= 1;
                const bool rim = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
                const unsigned char g = cross || rim ? 128 : 224;
                p[0] = p[1] = p[2] = g;
                p[3] = 255;
            }
        return CreateCGImageFromRGBABitmap(n, n, px.data());
    }();
    return picture;
}

// ---- Construction

namespace {

// The palette's turn to render a missing preview, a tenth of a second after a paint asked for
// it: the screen shows the paint first.
class PreviewTimer : public kvoTimer {
public:
    explicit PreviewTimer(kvoRenderLibraryDlgC* owner) : kvoTimer(nullptr, 6), m_owner(owner) {
        // The timer does not repeat by itself: a paint or _RenderAMissingPreview enables it again
        // while previews are still wanted.
        oneShot = 1;
    }
    void Trigger(unsigned reason) override {
        kvoTimer::Trigger(reason);
        if (reason == 2) m_owner->_RenderAMissingPreview();
    }

private:
    // Not owned. The palette takes the timer off the timer list in its destructor, so no turn
    // comes for a palette that is gone.
    kvoRenderLibraryDlgC* m_owner;
};

} // namespace

kvoRenderLibraryDlgC::kvoRenderLibraryDlgC(unsigned value, unsigned style)
    : kvoDialog(100, SS_Text(kCaption).c_str(), kvoRect(0, 0, 440, 111), style, value, kSection),
      m_bgDB(1), m_decalDB(1), m_fgDB(1), m_matDB(1), m_envDB(1) {
    m_title = SS_Text(kCaption);
    m_previewTimer = std::make_unique<PreviewTimer>(this);
    kvoTimer::_Timers.AddTimer(m_previewTimer.get());
    // The place in this list is the type number that DB(), _DBOf and the getters at the end count
    // on: 0 background, 1 decal, 2 foreground, 3 material, 4 environment map. The last value is
    // the kind by which menus and tips tell the libraries apart. The entries point at members of
    // this object.
    m_types = {{&m_bgDB, "", 13},
               {&m_decalDB, "", 15},
               {&m_fgDB, "", 14},
               {&m_matDB, "", 11},
               {&m_envDB, "", 30}};
    {
        IniFile ini = DialogsIni(false);
        const std::string layout = IniText(ini, "Layout", "", 32);
        // Only the first letter counts: H is horizontal and anything else vertical. With no entry
        // the layout keeps its default. The destructor writes the full words.
        if (!layout.empty()) m_layout = layout[0] == 'H' ? kHorizontal : kVertical;
    }
    // Without a system window no controls are made. That is why the methods that use the box, the
    // drop-downs or the bars test them for null.
    if (!GetSysObj()) return;
    RestorePosition(0x10000000, 0);
    // The controls and the grid exist before the first resize, so a palette shown at its saved
    // size lists its library items.
    kvoRect r;
    // The bounds include their last pixel, hence the 1 added to both sizes. This first
    // _HandleResize creates the controls and fills the grid.
    if (GetBounds(r, 1)) _HandleResize(S(r.bottom - r.top + 1), S(r.right - r.left + 1));
}

kvoRenderLibraryDlgC::~kvoRenderLibraryDlgC() {
    // The list holds a plain pointer to the timer, so it has to be dropped before the unique_ptr
    // member frees it.
    kvoTimer::_Timers.DropTimer(m_previewTimer.get());
    {
        IniFile ini = DialogsIni(true);
        ini.PutStr(kSection, "Layout", m_layout == kHorizontal ? "Horizontal" : "Vertical");
    }
    SavePosition();
    CheckWindowRow(0);
}

kvoRenderSpecDB* kvoRenderLibraryDlgC::DB(int type) const {
    // An index out of range gives null. CurDB() relies on this while m_curType is -1, and its
    // callers treat null as nothing to show.
    return type >= 0 && type < int(m_types.size()) ? m_types[size_t(type)].db : nullptr;
}
kvoRenderSpecDB* kvoRenderLibraryDlgC::CurDB() const {
    return DB(m_curType);
}

// ---- Geometry

void kvoRenderLibraryDlgC::_CalcHtWdRowsCols(unsigned layout, short& height, short& width,
                                             unsigned short& rows, unsigned short& columns) {
    // Turns a wanted size into whole cells and writes back the size that fits them exactly. A
    // horizontal palette keeps at least 5 columns and 1 row, a vertical one 1 column and 3 rows;
    // any other layout value leaves the arguments alone.
    if (layout == kHorizontal) {
        // The constants take off the frame and add a share of a cell, so the size goes to the
        // nearer count. Taking a pitch of 70, a width of 404 gives 419 / 70 = 5 columns and 405
        // gives 420 / 70 = 6, whose full width is 440.
        columns = static_cast<unsigned short>(std::max(5, (width + 15) / kPitch));
        rows = static_cast<unsigned short>(std::max(1, (height - 6) / kPitch));
        width = S(kPitch * columns + 20);
        height = S(kPitch * rows + 41);
    } else if (layout == kVertical) {
        columns = static_cast<unsigned short>(std::max(1, (width - 6) / kPitch));
        rows = static_cast<unsigned short>(std::max(3, (height - 27) / kPitch));
        width = S(kPitch * columns + 41);
        height = S(kPitch * rows + 62);
    }
}

void kvoRenderLibraryDlgC::_FitHtWdRowsCols(unsigned& layout, short& height, short& width,
                                            unsigned short& rows, unsigned short& columns) {
    // The grid's shape decides the layout: more rows than columns turns a horizontal palette
    // vertical, and the reverse. With a pitch of 70, a horizontal 400 by 800 gives 5 columns and
    // 11 rows and so becomes vertical. Equal counts keep the layout.
    _CalcHtWdRowsCols(layout, height, width, rows, columns);
    bool switchIt = false;
    if (layout == kHorizontal && rows > columns) {
        layout = kVertical;
        switchIt = true;
    } else if (layout == kVertical && rows < columns) {
        layout = kHorizontal;
        switchIt = true;
    }
    // The two layouts leave different room for drop-downs and scroll bar, so the size is worked
    // out again for the new one, starting from the size already fitted.
    if (switchIt) _CalcHtWdRowsCols(layout, height, width, rows, columns);
}

// The scroll value counts items, not rows: it is the index of the item in the first cell. In a
// vertical grid of 3 rows by 4 columns with 30 items there are 8 rows to show, so the maximum is 4
// * (8 - 3) = 20, the step 4 and the page 12. At 20 the cells run from item 20 to 31 and the last
// item, 29, is in view.
kvoRenderLibraryDlgC::ScrollLimits kvoRenderLibraryDlgC::CalcScrollLimits(unsigned layout,
                                                                          unsigned short rows,
                                                                          unsigned short columns,
                                                                          long count) {
    ScrollLimits l;
    const long cells = long(rows) * columns;
    if (count > cells && cells > 0 && (layout == kVertical || layout == kHorizontal)) {
        if (layout == kVertical) {
            l.maximum = columns * (CeilDiv(count, columns) - rows);
            l.step = columns;
        } else {
            l.maximum = rows * (CeilDiv(count, rows) - columns);
            l.step = rows;
        }
        l.maximum = static_cast<unsigned short>(l.maximum);
        l.page = cells;
        l.enabled = l.maximum != 0;
        return l;
    }
    // Everything fits, or the grid has no cells. The bar still gets a range and steps, while
    // enabled is left at its default.
    l.maximum = 1;
    l.step = l.page = columns;
    return l;
}

long kvoRenderLibraryDlgC::CellIndex(unsigned layout, long first, int row, int column,
                                     unsigned short rows, unsigned short columns) {
    // A vertical grid fills row by row and a horizontal one column by column, so that one scroll
    // step moves a whole line. From first item 8 with 4 columns, row 1 and column 2 hold item 8 +
    // 4 + 2 = 14; from first item 4 with 2 rows in a horizontal grid, the same cell holds 4 + 4 +
    // 1 = 9.
    return layout == kVertical ? first + long(row) * columns + column
                               : first + long(column) * rows + row;
}

void kvoRenderLibraryDlgC::_HandleResize(short height, short width) {
    unsigned short rows = 0, columns = 0;
    // May switch m_layout and changes the local height and width to the fitted size, from which
    // the control rectangles below are taken.
    _FitHtWdRowsCols(m_layout, height, width, rows, columns);
    // Set before the controls are filled: _TypeChange further down leads through _CatChange and
    // _LoadCellItems to _SetScrollLimits, which reads both.
    m_rows = rows;
    m_columns = columns;
    // The same grid with its controls in place needs no new layout. Going on would also put the
    // scroll bar back to its start.
    if (rows == m_lastRows && columns == m_lastColumns && m_box) return;
    const short gw = S(kPitch * columns), gh = S(kPitch * rows);
    // The width of both drop-downs in a horizontal palette, a quarter of the grid cut down to
    // tens. A grid 420 wide gives 10 * (421 / 40) = 100: the type takes 5 to 105, the category 110
    // to 210, and the scroll bar begins at 215.
    const short h = S(10 * ((gw + 1) / 40));
    const bool vertical = m_layout == kVertical;
    const kvoRect box(5, 5, S(gw + 15), S(gh + 15));
    m_grid = kvoRect(10, 10, S(gw + 10), S(gh + 10));
    const kvoRect typeR = vertical ? kvoRect(5, S(gh + 20), S(width - 5), S(gh + 180))
                                   : kvoRect(5, S(gh + 20), S(h + 5), S(gh + 180));
    const kvoRect catR = vertical ? kvoRect(5, S(gh + 41), S(width - 5), S(gh + 201))
                                  : kvoRect(S(h + 10), S(gh + 20), S(2 * h + 10), S(gh + 180));
    const kvoRect vBar = vertical ? kvoRect(S(gw + 20), 5, S(gw + 36), S(gh + 15))
                                  : kvoRect(S(gw - 1), 5, S(gw + 15), S(gh + 15));
    const kvoRect hBar = vertical ? kvoRect(5, S(gh + 20), S(width - 5), S(height - 5))
                                  : kvoRect(S(2 * h + 15), S(gh + 20), S(gw + 15), S(height - 5));
    // The controls are made once, on the first resize; later ones only move them.
    if (!m_box) {
        m_box = new kvoBoxControl(this, kGridBox, 2, box);
        AddControl(m_box);
        m_typeDD = new kvoDropDownControl(this, kTypeDD, 0x10000000, typeR);
        AddControl(m_typeDD);
        m_catDD = new kvoDropDownControl(this, kCatDD, 0x10000000, catR);
        AddControl(m_catDD);
        m_vBar = new kvoSliderControl(this, kVBar, 3, vBar);
        AddControl(m_vBar);
        m_hBar = new kvoSliderControl(this, kHBar, 1, hBar);
        AddControl(m_hBar);
        // The box is never seen: _DoPaint draws the frame, and the box serves as the owner of the
        // grid's tip.
        m_box->Show(0);
        IniFile ini = DialogsIni(false);
        const std::string curType = IniText(ini, "CurType", m_bgDB.GetName(), 32);
        for (size_t i = 0; i < m_types.size(); ++i) {
            TypeEntry& t = m_types[i];
            m_typeDD->AddItem(t.db->GetName(), unsigned(i));
            // Each library's last category is kept under the library's own name. It has to be read
            // before _TypeChange, which looks it up to select the category.
            t.category = IniText(ini, t.db->GetName(), "", 64);
            if (strcasecmp(t.db->GetName(), curType.c_str()) == 0) {
                m_curType = int(i);
                m_typeDD->SetCurItem(unsigned(i));
            }
        }
        // The type picked is read back from the drop-down.
        m_curType = -1;
        _TypeChange(true);
        _LoadCellItems();
    } else {
        m_box->SetBounds(box, 0, 0);
        m_typeDD->SetBounds(typeR, 0, 0);
        m_catDD->SetBounds(catR, 0, 0);
    }
    for (kvoSliderControl* bar : {m_vBar, m_hBar}) {
        // The bar ids are compared with the layout value itself, so kVBar and kHBar have to keep
        // the values of kVertical and kHorizontal.
        const bool inUse = (bar == m_vBar ? kVBar : kHBar) == m_layout;
        bar->Show(inUse ? 1 : 0);
        if (inUse) bar->SetBounds(bar == m_vBar ? vBar : hBar, 0, 0);
    }
    _SetScrollLimits();
    SYS_InvalidateRect(GetSysObj(), 1);
    m_lastRows = rows;
    m_lastColumns = columns;
}

// Also scrolls back to the first item, so a change of type, category or grid size starts at the
// top of the list.
void kvoRenderLibraryDlgC::_SetScrollLimits() {
    kvoSliderControl* bar = m_layout == kVertical ? m_vBar : m_hBar;
    if (!bar) return;
    const ScrollLimits l = CalcScrollLimits(m_layout, m_rows, m_columns, long(m_cells.size()));
    const auto u = [](long v) { return static_cast<unsigned short>(std::clamp(v, 0L, 65535L)); };
    // The range is set before the value, so the 0 falls inside the new range.
    bar->SetMinMax(static_cast<unsigned short>(0), u(l.maximum));
    bar->SetValue(static_cast<unsigned short>(0));
    bar->SetPageIncr(u(l.page));
    bar->SetStepIncr(u(l.step));
    for (kvoSliderControl* b : {m_vBar, m_hBar})
        if (b) b->Enable(l.enabled ? 1 : 0);
}

long kvoRenderLibraryDlgC::_CurScrollVal() const {
    kvoSliderControl* bar = m_layout == kVertical ? m_vBar : m_hBar;
    unsigned short v = 0;
    if (bar) bar->GetValue(v);
    return v;
}

bool kvoRenderLibraryDlgC::CellRect(long entry, kvoRect& r) const {
    // Searches the visible cells for the one that shows the entry, and returns false when it is
    // scrolled out of view. The entry is not checked against m_cells, so an index past the last
    // item still gets the rectangle of its empty cell.
    const long first = _CurScrollVal();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (CellIndex(m_layout, first, row, column, m_rows, m_columns) == entry) {
                const short l = S(m_grid.left + column * kPitch), t = S(m_grid.top + row * kPitch);
                r = kvoRect(l, t, S(l + 69), S(t + 69));
                return true;
            }
    return false;
}

// ---- Types, categories and cells

void kvoRenderLibraryDlgC::_LoadCatDD() {
    if (!m_catDD) return;
    m_catDD->Reset();
    // These three rows come first, and _SpecIsCurCat counts on their places: 0 takes every item, 1
    // the system defined ones and 2 the others. The library's own categories follow from 3 on.
    for (unsigned id : {2688u, 2689u, 2690u})
        m_catDD->AddItem(SS_Text(id).c_str(), 0);
    if (kvoRenderSpecDB* db = CurDB())
        for (const std::string& c : db->Categories())
            m_catDD->AddItem(c.c_str(), 0);
}

void kvoRenderLibraryDlgC::_TypeChange(bool force) {
    if (!m_typeDD) return;
    unsigned sel = 0xFFFFFFFFu;
    char text[64] = "";
    // The second test also catches the initial 0xFFFFFFFF. In both cases the first type is
    // selected, and m_curType is set to -1 so that the comparison below sees a change.
    if (!m_typeDD->GetCurItem(&sel, text, sizeof text) || sel >= m_types.size()) {
        m_curType = -1;
        m_typeDD->SetCurItem(0u);
        sel = 0;
    }
    if (!force && int(sel) == m_curType) return;
    m_curType = int(sel);
    _LoadCatDD();
    // A reference into the table: the _CatChange at the end writes the category really selected
    // back to it. A stored category that the library no longer has falls back to the first row.
    const std::string& stored = m_types[sel].category;
    if (stored.empty() || !m_catDD->SetCurItem(stored.c_str())) {
        m_curCat = 0;
        m_catDD->SetCurItem(0u);
    }
    // Another kind has other cells, whatever the category's index.
    _CatChange(true);
}

void kvoRenderLibraryDlgC::_CatChange(bool force) {
    if (!m_catDD) return;
    unsigned sel = 0xFFFFFFFFu;
    char text[64] = "";
    if (!m_catDD->GetCurItem(&sel, text, sizeof text) || sel == 0xFFFFFFFFu) {
        m_curCat = -1;
        m_catDD->SetCurItem(0u);
        sel = 0;
        // Read again after the fallback, because the row's text is needed below as the category's
        // name and not just its index.
        m_catDD->GetCurItem(&sel, text, sizeof text);
    }
    if (!force && int(sel) == m_curCat) return;
    m_curCat = int(sel);
    // The name is kept with its type, so the category returns when the user comes back to that
    // library. _SpecIsCurCat compares with it and DispatchEvent saves it.
    if (m_curType >= 0) m_types[size_t(m_curType)].category = text;
    _LoadCellItems();
    SYS_InvalidateRect(GetSysObj(), 1);
}

bool kvoRenderLibraryDlgC::_SpecIsCurCat(const kvoRenderSpec* spec) const {
    if (!spec) return false;
    // An item of the none category is listed whatever category is chosen, so the entry that takes
    // a setting away stays within reach.
    if (spec->IsNoneCat() || m_curCat == 0) return true;
    if (m_curCat == 1 && spec->IsSysDefined()) return true;
    if (m_curCat == 2 && !spec->IsSysDefined()) return true;
    // From row 3 on the category is matched by name and not by index, without regard to case.
    return m_curType >= 0 &&
           strcasecmp(spec->Category(), m_types[size_t(m_curType)].category.c_str()) == 0;
}

void kvoRenderLibraryDlgC::_LoadCellItems() {
    // The cells hold positions in the library, not pointers. Adding or deleting an item shifts the
    // positions, so this list has to be rebuilt after either; AddSpec and _AfterDelete do so
    // through _CatChange(true).
    m_cells.clear();
    kvoRenderSpecDB* db = CurDB();
    if (!db) return;
    for (long i = 0; i < db->Qty(); ++i)
        if (kvoRenderSpec* s = db->Spec(i); _SpecIsCurCat(s)) m_cells.push_back({s->Name(), i});
    _SetScrollLimits();
}

bool kvoRenderLibraryDlgC::_MapMousePosToSpec(const kvoPoint& p, kvoRenderSpec** spec,
                                              long* index) const {
    // Outside the grid, or before it has a size, the outputs are left untouched, so the caller
    // initialises them. Over an empty cell the index is still written, the item is set to null and
    // the result is false.
    if (m_rows == 0 || m_columns == 0) return false;
    if (p.x < m_grid.left || p.x > m_grid.right || p.y < m_grid.top || p.y > m_grid.bottom)
        return false;
    int row = (p.y - m_grid.top) / kPitch, column = (p.x - m_grid.left) / kPitch;
    // The right and bottom edges count as inside and would give one row or column too many. With a
    // pitch of 70 and 6 columns, the point 420 from the left gives column 6 and is put back to 5;
    // left alone it would name an item of another line.
    if (row >= m_rows) --row;
    if (column >= m_columns) --column;
    const long i = CellIndex(m_layout, _CurScrollVal(), row, column, m_rows, m_columns);
    if (index) *index = i;
    if (i < 0 || i >= long(m_cells.size())) {
        if (spec) *spec = nullptr;
        return false;
    }
    kvoRenderSpecDB* db = CurDB();
    if (spec) *spec = db ? db->Spec(m_cells[size_t(i)].index) : nullptr;
    return true;
}

void kvoRenderLibraryDlgC::_SetTitle(const std::string& title) {
    SetTitle(title.c_str());
}

short kvoRenderLibraryDlgC::_CheckSpecUnderMouse(const kvoPoint& screenPoint) {
    kvoPoint p = screenPoint;
    kvoRenderSpec* found = nullptr;
    if (ScreenToClient(p)) _MapMousePosToSpec(p, &found, nullptr);
    // The title is written only when the item changes, not at every pointer move. Outside the
    // palette or over an empty cell the item is null, and the plain title returns.
    if (found != m_hot) {
        _SetTitle(found ? m_title + " -- " + found->FullName() : m_title);
        m_hot = found;
    }
    return m_hot ? 1 : 0;
}

// ---- Painting

void kvoRenderLibraryDlgC::_PaintCell(const kvoRect& rect, const kvoRenderImage& image) {
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, S(rect.left + 1), S(rect.top + 1), S(rect.right - 1), S(rect.bottom - 1), 1);
    const kvoRect inner(S(rect.left + 3), S(rect.top + 3), S(rect.right - 3), S(rect.bottom - 3));
    if (image.IsValid())
        image.BltToDlg(*this, inner, 0);
    else
        G2D_DrawIcon(inner, NoPreviewPicture());
}

void kvoRenderLibraryDlgC::_DoPaint() {
    if (!GetSysObj()) return;
    // Noted before the port moves to the dialog and made current again at the end, so that later
    // drawing goes to the drawing window.
    const short window = DrawWindow();
    SYS_SetDialogPort(GetSysObj());
    POPUP_DrawButton(S(m_grid.left - 5), S(m_grid.top - 5), S(m_grid.right + 5),
                     S(m_grid.bottom + 5), 18);
    kvoRenderSpecDB* db = CurDB();
    const long first = _CurScrollVal();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const long i = CellIndex(m_layout, first, row, column, m_rows, m_columns);
            if (!db || i < 0 || i >= long(m_cells.size())) continue;
            kvoRenderSpec* spec = db->Spec(m_cells[size_t(i)].index);
            if (!spec) continue;
            const short l = S(m_grid.left + column * kPitch), t = S(m_grid.top + row * kPitch);
            _PaintCell(kvoRect(l, t, S(l + 69), S(t + 69)), spec->GetPreviewImg());
        }
    if (window > 0) WINDOW_SetCurrentWindow(window, 0);
    // The grid only reads the previews; those it lacks are rendered in turns after it.
    if (m_previewTimer && _MissingPreview()) m_previewTimer->Enable(1);
}

kvoRenderSpec* kvoRenderLibraryDlgC::_MissingPreview() const {
    kvoRenderSpecDB* db = CurDB();
    // Looks through the visible cells only, in the order in which they are painted, so scrolling
    // brings other items their turn. Once m_noRenderer is set no item counts as lacking a picture.
    if (!db || m_noRenderer) return nullptr;
    const long first = _CurScrollVal();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const long i = CellIndex(m_layout, first, row, column, m_rows, m_columns);
            if (i < 0 || i >= long(m_cells.size())) continue;
            kvoRenderSpec* spec = db->Spec(m_cells[size_t(i)].index);
            // An item is passed over if it is the none entry, allows no picture or has had its
            // attempt. Asking for the stored picture comes last, after the cheaper tests.
            if (!spec || spec->IsNoneCat() || !spec->ImgAllowed() ||
                m_previewsTried.count(spec->FileName()) || spec->GetPreviewImg().IsValid())
                continue;
            return spec;
        }
    return nullptr;
}

short kvoRenderLibraryDlgC::_RenderAMissingPreview() {
    // The timer may come due after the palette was closed; nothing is rendered then, and the paint
    // on reopening asks again.
    if (!IsManaged() || !GetSysObj()) return 0;
    kvoRenderSpec* spec = _MissingPreview();
    if (!spec) return 0;
    // Never within another render (its progress lets events through): the next turn.
    if (kvoRenderWorld::Rendering()) {
        m_previewTimer->Enable(1);
        return 0;
    }
    // Entered before the render, so an item whose render fails, or which is met again while events
    // run, is not picked a second time.
    m_previewsTried.insert(spec->FileName());
    int status = -1;
    const bool valid = ITEMPREVIEW_GetPreviewImg(*spec, 1, &status).IsValid();
    // Without a renderer nothing is rendered, nor tried again; the pictures say so.
    if (status == 2) m_noRenderer = true;
    // A picture to show (also an item's fixed one): the repaint shows it and gives the next
    // missing one its turn.
    if (valid) {
        SYS_InvalidateRect(GetSysObj(), 1);
    } else if (_MissingPreview()) {
        // No new picture means no repaint that would enable the timer, so the next turn is asked
        // for here.
        m_previewTimer->Enable(1);
    }
    // Only a picture rendered just now is counted: an item's ready-made one is valid but comes
    // with another status.
    if (status != 0 || !valid) return 0;
    ++m_previewsMade;
    return 1;
}

// ---- Events

short kvoRenderLibraryDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    // Both ids stand for the dialog itself; the others belong to its controls.
    case 0:
    case 100:
        return evtDLG_RenderLibrary(event);
    case kTypeDD:
        if (event.m_reason == kEvSelChange) {
            _TypeChange(false);
            if (kvoRenderSpecDB* db = CurDB()) {
                IniFile ini = DialogsIni(true);
                ini.PutStr(kSection, "CurType", db->GetName());
            }
            event.SetHandled();
            return 1;
        }
        return 0;
    case kCatDD:
        if (event.m_reason == kEvSelChange) {
            // _CatChange comes first because it stores the selected name in m_types, which is then
            // written to the settings. A library from CurDB() means that m_curType is a valid
            // index.
            _CatChange(false);
            if (kvoRenderSpecDB* db = CurDB()) {
                IniFile ini = DialogsIni(true);
                ini.PutStr(kSection, db->GetName(), m_types[size_t(m_curType)].category.c_str());
            }
            event.SetHandled();
            return 1;
        }
        return 0;
    case kVBar:
    case kHBar:
        return evtSB_Grid(event);
    case kGridBox:
        return evtBOX_Grid(event);
    default:
        return kvoDialog::DispatchEvent(id, event);
    }
}

short kvoRenderLibraryDlgC::evtBOX_Grid(kvoEvent& event) {
    // Answers only the request for a tip's text. The grid's own tip, without an item, appears for
    // materials alone: their menu has entries even over an empty cell.
    if (event.m_reason != 0xD00) return 0;
    short kind = 0;
    if (kvoRenderSpecDB* db = CurDB())
        for (const TypeEntry& t : m_types)
            if (t.db == db) kind = t.kind;
    char text[256] = "";
    if (m_hot) {
        std::snprintf(text, sizeof text, "%s / %s", m_hot->FullName(),
                      SS_Text(kStr4770_DragItOntoObject).c_str());
        // Decals get no hint about the right button, since _HandlePopupMenu shows their menu only
        // when it holds a preview command.
        if (kind != 15) {
            const size_t n = std::strlen(text);
            std::snprintf(text + n, sizeof text - n, " / %s",
                          SS_Text(kStr3219_RightClickForMore).c_str());
        }
    } else if (kind == 11) {
        std::snprintf(text, sizeof text, "%s", SS_Text(kStr3219_RightClickForMore).c_str());
    }
    static_cast<kvoEventToolTip&>(event).SetToolTipTxt(text);
    if (m_box) m_box->SetToolTipTxt(text[0] ? text : nullptr, HotTipId(m_hot));
    event.SetHandled();
    return 1;
}

void kvoRenderLibraryDlgC::_ShowGridToolTip(const kvoPoint& screenPoint) {
    if (!m_box) return;
    // The box is hidden, so the toolkit sends it no pointer moves: the palette asks for its tip.
    kvoEventToolTip tip(short(0xD00), m_box);
    tip.m_pos = screenPoint;
    // The request goes through the ordinary dispatch to evtBOX_Grid, which fills in the text
    // before it is read below.
    kvoDialog::SysDispatchEvent(this, kGridBox, tip);
    char text[256] = "";
    tip.GetToolTipTxt(text, sizeof text);
    POPUP_ShowToolTip(GetSysObj(), HotTipId(m_hot), screenPoint.x, screenPoint.y, text);
}

short kvoRenderLibraryDlgC::evtSB_Grid(kvoEvent& event) {
    const short reason = event.m_reason;
    // Nothing else has to be told about scrolling: the repaint reads the bar's value and works out
    // the cells from it. Dragging the bar is taken without a repaint until its value changes.
    if (reason == kEvValChange || (reason >= 0x902 && reason <= 0x905)) {
        SYS_InvalidateRect(GetSysObj(), 1);
        event.SetHandled();
        return 1;
    }
    if (reason == kEvValDrag) {
        event.SetHandled();
        return 1;
    }
    return 0;
}

void kvoRenderLibraryDlgC::_OnSizing(kvoEventDlg& event) {
    kvoRect& r = event.m_sizeRect;
    short width = S(r.right - r.left + 1), height = S(r.bottom - r.top + 1);
    unsigned layout = m_layout;
    unsigned short rows = 0, columns = 0;
    _FitHtWdRowsCols(layout, height, width, rows, columns);
    // The layout may turn while the user is still dragging the frame. It is kept here so that the
    // next fit starts from it.
    m_layout = layout;
    const unsigned e = event.m_edges;
    // Snaps the frame to whole cells while the edge opposite the dragged one stays put: 0x2 moves
    // the right edge, 0x1 the left, 0x8 the bottom and 0x4 the top. The other dimension is
    // refitted as well. Bounds include their last pixel, so a left edge of 100 and a width of 440
    // give a right edge of 539.
    if (e & 0x2) {
        r.right = S(r.left + width - 1);
        r.bottom = S(r.top + height - 1);
    } else if (e & 0x1) {
        r.left = S(r.right - width + 1);
        r.bottom = S(r.top + height - 1);
    }
    if (e & 0x8) {
        r.bottom = S(r.top + height - 1);
        r.right = S(r.left + width - 1);
    } else if (e & 0x4) {
        r.top = S(r.bottom - height + 1);
        r.right = S(r.left + width - 1);
    }
}

short kvoRenderLibraryDlgC::_OnMouse(kvoEvent& event) {
    if (event.m_metaFlags & kvoEvtOnEdge) return 0;
    m_lastMouse = event.m_pos;
    const unsigned m = event.m_metaFlags;
    if (event.m_reason == 1) {
        if (m & kvoEvtSetCursor) {
            SYS_SetCursor(m_dragging ? 114 : m_hot ? 9 : 0);
            event.SetHandled();
            return 1;
        }
        short button = 0;
        kvoPoint unused;
        // The state of the button is also read from the mouse, as the event's flags alone may not
        // show that it is held. A move that carries a release counts as up in either case.
        SYS_PeekMousePos(unused, &button);
        const bool down = (button != 0 || (m & kvoEvtLeftDown)) && !(m & kvoEvtButtonUp);
        if (!down) {
            _CheckSpecUnderMouse(event.m_pos);
            _ShowGridToolTip(event.m_pos);
            return 0;
        }
        kvoRenderSpecDB* db = CurDB();
        // HandleDragDrop polls for events, and these can come back here; m_dragging keeps a second
        // drag from starting inside the first.
        if (m_dragging || !m_hot || !db) return 0;
        kvoRenderSpec* spec = m_hot;
        m_dragging = true;
        if (db->QryCaps(1 | 2, 1))
            HandleDragDrop(1, &_ObjectTrackCB, spec);
        else if (db->QryCaps(2, 0))
            HandleDragDrop(2, &_DecalFaceTrackCB, spec);
        else
            HandleDragDrop(1, &_ObjectTrackCB, spec);
        m_dragging = false;
        event.SetHandled();
        return 1;
    }
    if (event.m_reason != 2) return 0;
    const bool context = (m & kvoEvtRightDown) != 0;
    if (context) {
        // The item is looked up afresh before the menu is built, since the last move may have been
        // over another cell. Ctrl asks for the extended menu.
        _CheckSpecUnderMouse(event.m_pos);
        if (kvoRenderSpecDB* db = CurDB()) {
            short kind = 0;
            for (const TypeEntry& t : m_types)
                if (t.db == db) kind = t.kind;
            _HandlePopupMenu(kind, event.m_pos, (m & kvoEvtCtrl) ? 1 : 0);
        }
        event.SetHandled();
        return 1;
    }
    if (m & kvoEvtLeftDown) {
        // The press only picks the item; the drag starts with the next move that finds the button
        // down.
        _CheckSpecUnderMouse(event.m_pos);
        if (m_hot) SYS_SetCursor(114);
        event.SetHandled();
        return 1;
    }
    if (m & (kvoEvtButtonUp | kvoEvtRightUp)) {
        _CheckSpecUnderMouse(event.m_pos);
        SYS_SetCursor(m_hot ? 9 : 0);
        event.SetHandled();
        return 1;
    }
    return 0;
}

short kvoRenderLibraryDlgC::evtDLG_RenderLibrary(kvoEvent& event) {
    // Group 0 holds the mouse events; the reasons below belong to the dialog window.
    if (event.m_group == 0) return _OnMouse(event);
    switch (event.m_reason) {
    case 257: {
        // On opening, every library without items gets its own message. The forced _TypeChange
        // then lists the cells anew, which takes in items that AddSpec added while the palette was
        // closed.
        for (const TypeEntry& t : m_types)
            if (t.db->Qty() == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "No files found for [%s]", t.db->GetName());
                ShowMsgBox(1, text, "Warning");
            }
        _TypeChange(true);
        CheckWindowRow(1);
        event.SetHandled();
        return 1;
    }
    case 258:
        CheckWindowRow(0);
        return 0;
    case 259:
        // Closing only hides the palette: the object and its libraries live on, since other
        // dialogs get theirs from it.
        Unmanage();
        event.SetHandled();
        return 1;
    case 260:
        _DoPaint();
        event.SetHandled();
        return 1;
    case 261:
        _OnSizing(static_cast<kvoEventDlg&>(event));
        event.SetHandled();
        return 1;
    case 262: {
        auto& e = static_cast<kvoEventDlg&>(event);
        _HandleResize(e.m_height, e.m_width);
        event.SetHandled();
        return 1;
    }
    default:
        // Calls the base class by name; the override would bring the event straight back here.
        return kvoDialog::DispatchEvent(100, event);
    }
}

// ---- Drag and drop

void kvoRenderLibraryDlgC::HandleDragDrop(short, short (*track)(EVT_DAClass*, Pt3D, short),
                                          kvoRenderSpec* spec) {
    // Runs a whole drag before it returns. The callback gets phase 1 at the start, 2 while the
    // button is held over an object and 3 for a release over the drawing window. Without a
    // callback or an item nothing happens.
    if (!track || !spec) return;
    DragState state;
    state.spec = spec;
    // The state of an enclosing drag is put aside and restored at the end, so g_drag never points
    // at a local that is gone.
    DragState* outer = g_drag;
    g_drag = &state;
    EVT_DAClass acc;
    acc.userData = 0;
    short x = 0, y = 0;
    short button = GetDrawWindowMouse(x, y);
    // A result of -1 means that the button came up before the pointer reached the drawing, so no
    // phase is run and nothing changes.
    if (button >= 0 && !NewOption) {
        SYS_SetCursor(114);
        state.hit = SelectFacets(x, y);
        track(&acc, state.hit.point, 1);
        if (state.hit.entity && gSelect) {
            gSelect->SelectOne(state.hit.entity, 1, 1, 1);
            Redraw();
        }
        while (!NewOption && button > 0) {
            if (state.hit.entity) track(&acc, state.hit.point, 2);
            button = GetDrawWindowMouse(x, y);
            if (NewOption) break;
            if (button >= 0) {
                FaceHit hit = SelectFacets(x, y);
                // The selection follows the object under the mouse. Moving between faces of one
                // object changes the hit but not the selection, which saves a redraw.
                if (hit.entity != state.hit.entity && gSelect) {
                    if (hit.entity)
                        gSelect->SelectOne(hit.entity, 1, 1, 1);
                    else
                        gSelect->DeSelect(1);
                    Redraw();
                }
                // Stored before the test for the release, so phase 3 works with the face under the
                // point of release and not with that of the poll before.
                state.hit = hit;
            }
            if (button <= 0) {
                // The value 0 is a drop only while NewOption is unset; -1 ends the drag without
                // one.
                if (!NewOption && button == 0) track(&acc, state.hit.point, 3);
                break;
            }
        }
    }
    // A decal still held here was not taken over by phase 3, as when the button came up outside
    // the drawing. Its outline is erased first, then it is deleted.
    if (state.decal) {
        state.decal->DrawAllWindows(kDrawXorOff);
        delete state.decal;
    }
    g_drag = outer;
    SYS_SetCursor(0);
}

short kvoRenderLibraryDlgC::_ObjectTrackCB(EVT_DAClass*, Pt3D, short phase) {
    if (phase == 1 || phase == 2) {
        SYS_SetCursor(114);
        return 1;
    }
    // Only the drop does anything. The target may be null when the release was over empty space;
    // it is passed on as it is, and the item's Apply decides what that means.
    if (phase != 3 || !g_drag || !g_drag->spec) return 1;
    kvoRenderSpec* spec = g_drag->spec;
    EntData* target = g_drag->hit.entity;
    const short window = DrawWindow();
    // Opened before Apply so that its changes form one undo step, and closed below whether or not
    // Apply succeeded.
    if (undo) undo->InitList(UndoName(*spec).c_str(), 1);
    if (spec->Apply(target)) {
        if (target && gSelect) gSelect->SelectOne(target, 1, 1, 1);
        MENU_SetArrowTool();
        if (window > 0) WINDOW_SetCurrentWindow(window, 2);
    }
    if (undo) undo->CloseList();
    Redraw();
    SYS_SetCursor(9);
    return 1;
}

short kvoRenderLibraryDlgC::_DecalFaceTrackCB(EVT_DAClass* acc, Pt3D, short phase) {
    if (!acc || !g_drag) return 0;
    DragState& d = *g_drag;
    // The preview decal is made once a drag, even if the pointer is not over a face yet.
    if (phase == 1 && !d.decal) {
        if (!d.spec) return 0;
        d.decal = new kvoRenderDecal(d.spec->FileName());
        d.drawn = false;
        // The drag draws its outline; the logo keeps its colour.
        d.decal->EntData::Color(RGB8(0, 0, 0));
    }
    if (phase == 1 || phase == 2) {
        if (!d.decal) return 0;
        // Off any face the decal keeps its last placement and outline, and the drag goes on.
        if (!d.hit.entity || d.hit.faceId < 0) return 1;
        // An XOR outline is erased by drawing the same shape again, so this has to come before the
        // face, the position or the shape change.
        if (d.decal->DataIsValid() && d.drawn) d.decal->DrawAllWindows(kDrawXorOff);
        d.decal->EditData().faceId = int32_t(d.hit.faceId);
        d.decal->EditData().u = d.hit.u;
        d.decal->EditData().v = d.hit.v;
        double k1 = 0, k2 = 0;
        // The curvatures decide the wrap, so they are read whenever the decal chooses its own.
        if (d.decal->Data().autoWrap)
            GEI_CurvatureAtUV(d.hit.entity, d.hit.faceId, d.hit.u, d.hit.v, &k1, &k2);
        d.decal->Regen(d.hit.point, d.hit.normal, k1, k2, d.decal->GetWrapRadius());
        if (d.decal->DataIsValid()) {
            d.decal->DrawAllWindows(kDrawXor);
            d.drawn = true;
        }
        return 1;
    }
    if (phase != 3 || !d.decal) return 0;
    kvoRenderDecal* decal = d.decal;
    // Taken out of the drag's state, so the cleanup in HandleDragDrop does not delete it. From
    // here on it is either inserted into the drawing or deleted in this function.
    d.decal = nullptr;
    decal->DrawAllWindows(kDrawXorOff);
    EntData* target = d.hit.entity;
    if (NewOption || !target || d.hit.faceId < 0 || !thelist) {
        delete decal;
        return 0;
    }
    // The command opens before the history container is looked up: a container made or brought
    // back for the decal goes and comes back with it.
    if (undo) undo->InitList(UndoName(*d.spec).c_str(), 1);
    if (target->m_flags.type == 4)
        if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(target), 1))
            target = c;
    // A colour patch keeps its own colour, which is its logo's; another decal's outline takes the
    // pen's colour, its picture staying as its file made it.
    if (decal->Data().logoMode == DECAL_LOGO_COLOR)
        decal->Color(decal->GetLogoAsColor());
    else if (globals)
        decal->EntData::Color(globals->LineColor());
    LINK_AddPCLink(target, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL);
    thelist->Insert(decal);
    // Regenerated from its face now that it has its body; where the face gives no point it keeps
    // the placement of the drag.
    decal->Regen();
    if (gSelect) gSelect->SelectOne(decal, 1, 1, 1);
    // Recorded once the decal is linked, inserted and regenerated, and before the list opened
    // above is closed, so that one undo step covers the whole drop.
    if (undo) {
        decal->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    const short window = DrawWindow();
    MENU_SetArrowTool();
    if (window > 0) WINDOW_SetCurrentWindow(window, 2);
    Redraw();
    return 0;
}

// ---- Context menu and commands

namespace {
// These codes say what a menu row does; they are not the menu's item ids, which are the rows'
// places.
enum Command { kName = 1, kApply, kNew, kAddTexture, kDelete, kUpdate, kUpdateAll, kSep };
} // namespace

void kvoRenderLibraryDlgC::_BuildPopupMenu(kvoPopupMenu& menu, short kind, short extended,
                                           std::vector<int>& what) {
    kvoRenderSpec* hot = m_hot;
    auto add = [&](int cmd, const std::string& label, bool enabled) {
        // An item's id is its place in the list plus 1, and separators take a place too. With
        // name, separator and apply as the first rows, apply has id 3 and is found again as
        // what[2].
        const unsigned item = unsigned(what.size() + 1);
        if (cmd == kSep) {
            menu.AddSeparator(0);
        } else if (kvoMenuItem* it = menu.AddItem(item, label.c_str())) {
            it->SetEnabled(enabled ? 1 : 0);
        }
        what.push_back(cmd);
    };
    const auto nameEntry = [&] { add(kName, hot->IsNoneCat() ? "NONE" : hot->Name(), true); };
    if (kind == 11) {
        if (hot) {
            nameEntry();
            add(kSep, "", true);
            const long selected = gSelect ? gSelect->Count() : 0;
            // The three cases match the choice in _Apply: with nothing selected or the deep
            // selection tool active the item goes to faces, otherwise to the selected objects. In
            // the last case the row is enabled as soon as one selected entity can take the
            // material.
            if (selected == 0) {
                add(kApply, SS_Text(kStr5843_ApplyToFaces), true);
            } else if (ENTSEL_DeepSelectIsCurrentTool() && !hot->IsNoneCat()) {
                add(kApply, SS_Text(kStr5833_ApplyToFaces), true);
            } else {
                bool renderable = false;
                if (thelist)
                    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                        if (EntData* e = el->Data(); e && e->CheckFlags() && e->m_flags.selected)
                            renderable = renderable ||
                                         hot->IsRenderableEnt(e->m_flags.type, e->m_flags.subtype);
                add(kApply, SS_Text(hot->IsNoneCat() ? 2682 : 3754), renderable);
            }
        }
        add(kNew, SS_Text(kStr5204_New), true);
        add(kAddTexture, SS_Text(kStr5331_AddTexture), true);
        // Only items that are not system defined can be deleted; for the others the row is shown
        // greyed.
        if (hot) add(kDelete, SS_Text(kStr5834_Delete), !hot->IsSysDefined());
    } else if (kind == 13 || kind == 14) {
        if (hot) {
            nameEntry();
            add(kSep, "", true);
            const bool none = hot->IsNoneCat();
            add(kApply, SS_Text(kind == 13 ? (none ? 2681 : 2683) : (none ? 3755 : 3756)), true);
        }
    } else if (kind == 15) {
        if (hot) nameEntry();
        add(kNew, SS_Text(kStr5204_New), true);
        if (hot) add(kDelete, SS_Text(kStr5834_Delete), !hot->IsSysDefined());
    } else if (hot) {
        nameEntry();
    }
    bool added = false;
    if (extended && hot && !hot->IsNoneCat()) {
        if (!what.empty()) add(kSep, "", true);
        add(kUpdate, SS_Text(kStr2684_UpdatePreview), hot->ImgAllowed() != 0);
        added = true;
    }
    IniFile ini = DialogsIni(false);
    if (extended && ini.GetBool(kSection, "AllowUpdateAllPreviewImages", false)) {
        // The separator is left out if the row for one preview already brought it.
        if (!what.empty() && !added) add(kSep, "", true);
        add(kUpdateAll, SS_Text(kStr4764_UpdateAllPreviews), true);
    }
}

short kvoRenderLibraryDlgC::_HandlePopupMenu(short kind, const kvoPoint& at, short extended) {
    {
        IniFile ini = DialogsIni(false);
        if (ini.GetBool(kSection, "AlwaysShowExtendedMenu", false)) extended = 1;
    }
    kvoPopupMenu menu(99);
    std::vector<int> what;
    _BuildPopupMenu(menu, kind, extended, what);
    const bool hasPreview = std::find(what.begin(), what.end(), int(kUpdate)) != what.end() ||
                            std::find(what.begin(), what.end(), int(kUpdateAll)) != what.end();
    // Decals and environment maps get a menu only when it holds a preview command; the other kinds
    // need no such row.
    if (!(kind == 11 || kind == 13 || kind == 14) && !hasPreview) return 0;
    if (what.empty()) return 0;
    // While the menu is up, pointer moves still reach the palette and can clear m_hot. The item
    // that was clicked is then put back, so the command has its target.
    kvoRenderSpec* before = m_hot;
    unsigned menuId = 0;
    const int chosen = menu.Manage(this, at.x, at.y, 1, &menuId);
    if (!m_hot && before) {
        MSGLOG_AddDebugMsg("_pCurSpec is NULL!!!", __FILE__, __LINE__);
        m_hot = before;
    }
    // Leaves when the menu was dismissed, and also guards the index into the list below: ids run
    // from 1 to the number of rows.
    if (menuId != 99 || chosen < 1 || chosen > int(what.size())) return 0;
    kvoRenderSpec* spec = m_hot;
    switch (what[size_t(chosen - 1)]) {
    case kApply:
        return _Apply(spec, kind);
    case kNew: {
        // The palette takes no input while the dialogs of the new item are open, and is enabled
        // again whatever their result.
        Enable(0);
        const short r = kind == 15 ? _NewDecal() : _NewMaterial();
        Enable(1);
        return r;
    }
    case kAddTexture: {
        char name[256] = "";
        CopyFileToFolder(name, 12, 0);
        return 1;
    }
    case kDelete: {
        Enable(0);
        const short r = DeleteSpec(spec);
        if (r) m_hot = nullptr;
        Enable(1);
        return r;
    }
    case kUpdate:
    case kUpdateAll: {
        // Rendered again by the engine; without one the preview renderer says so once and the
        // stored previews stay.
        std::vector<kvoRenderSpec*> specs;
        if (what[size_t(chosen - 1)] == kUpdate) {
            specs.push_back(spec);
            ITEMPREVIEW_UpdatePreviews(specs);
            SYS_InvalidateRect(GetSysObj(), 1);
            return 1;
        }
        // Takes all items of the chosen category, not just the visible cells. The none entry and
        // items that allow no picture are left out.
        if (kvoRenderSpecDB* db = CurDB())
            for (const Cell& cell : m_cells)
                if (kvoRenderSpec* s = db->Spec(cell.index);
                    s && !s->IsNoneCat() && s->ImgAllowed())
                    specs.push_back(s);
        if (specs.empty()) return 1;
        // One item after another under a progress window; Escape or its Cancel stops, with a
        // beep, keeping what was rendered.
        Enable(0);
        kvoProgressDlgC progress(2, 0, 0);
        progress.Manage();
        m_previewsRendered = ITEMPREVIEW_UpdatePreviews(
            specs, [this, &progress](size_t k, size_t n, kvoRenderSpec& item) {
                // Called for the items in turn; returning false ends the run. Item 3 of 12 shows a
                // progress of 0.25.
                if (SYS_KeyHit() == 27 || progress.CancelBtnHit()) {
                    SYS_Beep(0);
                    return false;
                }
                if (k > 1) SYS_InvalidateRect(GetSysObj(), 1);
                progress.SetLabel1(item.FullName());
                progress.SetProgressVal1(double(k) / double(n));
                ++m_previewsShown;
                // The loop does not return to the event loop, so paints are let through here for
                // the progress and the new thumbnails to show.
                REN2_FlushPaintEvents();
                return true;
            });
        progress.Unmanage();
        Enable(1);
        SYS_InvalidateRect(GetSysObj(), 1);
        return 1;
    }
    default:
        return 0;
    }
}

short kvoRenderLibraryDlgC::_Apply(kvoRenderSpec* spec, short kind) {
    if (!spec) return 0;
    if (kind == 11) {
        const long selected = gSelect ? gSelect->Count() : 0;
        // Set before Apply reads it: 1 sends the material to faces, 0 to the selected objects.
        spec->SetApplyToFaces(selected == 0 ? 1 : ENTSEL_DeepSelectIsCurrentTool() ? 1 : 0);
    }
    if (undo) undo->InitList(UndoName(*spec).c_str(), 1);
    if (kind == 11) {
        if (spec->Apply(gSelect, spec) && gSelect) DLG_EntEditUpdate(0);
    } else {
        // Backgrounds and foregrounds have no target object, so a null entity is passed.
        spec->Apply(static_cast<EntData*>(nullptr));
    }
    if (undo) undo->CloseList();
    Redraw();
    return 1;
}

short kvoRenderLibraryDlgC::_NewMaterial() {
    RenderMaterialDialogs& hooks = RENU_MaterialDialogs();
    char file[256] = "";
    RENU_DefaultMaterialFile(file, sizeof file);
    // Null stands for no default file, since RENU_DefaultMaterialFile leaves the buffer empty when
    // it finds none.
    kvoRenderMaterial material(file[0] ? file : nullptr);
    // Without a material editor the default material goes to the library as it is.
    if (hooks.editMaterial && !hooks.editMaterial(&material, nullptr)) return 0;
    return RENU_AddMaterialToLibDlg(material) ? 1 : 0;
}

short kvoRenderLibraryDlgC::_NewDecal() {
    kvoDecalDlgC dialog(0, 1);
    if (dialog.Manage() != 1) return 0;
    // The name becomes a file in the decals folder: one that would leave it is refused.
    const std::string stem = dialog.category + dialog.name;
    if (stem.empty() || stem.find('/') != std::string::npos ||
        stem.find("..") != std::string::npos) {
        ShowMsgBox(1, SS_Text(kStr2686_NameMayNotHold).c_str(), SS_Text(kStr5852_NewDecal).c_str());
        return 0;
    }
    kvoRenderDecal decal;
    // Mode 0 takes the mask from a stencil file and 1 uses one factor; any other mode derives it
    // from the logo image. If that fails the user is told, and the decal is still made.
    if (dialog.maskMode == 0)
        decal.SetMaskAsStencil(dialog.maskStencilFile.c_str());
    else if (dialog.maskMode == 1)
        decal.SetMaskAsFactor(dialog.maskFactor);
    else if (!decal.ExtractMaskFromFile(dialog.logoImageFile.c_str(), 1.0))
        ShowMsgBox(1, SS_Text(kStr5851_MaskCouldNotBe).c_str(), SS_Text(kStr5852_NewDecal).c_str());
    if (dialog.logoMode == 0)
        decal.SetLogoAsColor(dialog.colour);
    else if (dialog.maskMode != 2)
        decal.SetLogoAsImage(dialog.logoImageFile.c_str());
    // Serves only to build the path; the item that enters the library is made after the file has
    // been written.
    kvoDecalSpec probe;
    const char* path = probe._MakeFileNameForWriting("pwd", nullptr, stem.c_str(), nullptr, 0);
    if (!path) return 0;
    const std::string file = path;
    if (!decal.WriteSpecFile(file.c_str(), dialog.category.c_str(), dialog.name.c_str())) return 0;
    auto* spec = new kvoDecalSpec(file.c_str());
    // On success the library owns the item. On failure it is deleted here, but the file written
    // above stays.
    if (!ReplaceUserSpec(spec)) {
        delete spec;
        return 0;
    }
    DLG_EntEditUpdate(0);
    return 1;
}

kvoRenderSpecDB* kvoRenderLibraryDlgC::_DBOf(const kvoRenderSpec* spec) const {
    // The numbers are places in m_types. An item of another class, environment maps among them,
    // stays at -1 and gets null, so AddSpec and ReplaceUserSpec refuse it.
    int type = -1;
    if (dynamic_cast<const kvoMaterialSpec*>(spec))
        type = 3;
    else if (dynamic_cast<const kvoDecalSpec*>(spec))
        type = 1;
    else if (dynamic_cast<const kvoBackgroundSpec*>(spec))
        type = 0;
    else if (dynamic_cast<const kvoForegroundSpec*>(spec))
        type = 2;
    return DB(type);
}

short kvoRenderLibraryDlgC::AddSpec(kvoRenderSpec* spec) {
    // Returns 1 once the library has taken the item. After a 0 it still belongs to the caller,
    // which has to delete it; an item whose category and name are already present is refused this
    // way.
    if (!spec) return 0;
    kvoRenderSpecDB* db = _DBOf(spec);
    if (!db || !spec->IsValidSpec() || db->FindSpec(spec->Category(), spec->Name())) return 0;
    // Asked before the item is added, while the library can still tell whether the category is
    // new.
    const bool newCategory = !spec->IsNoneCat() && !db->IsCategory(spec->Category());
    if (!db->AddSpec(spec)) return 0;
    spec->GetPreviewImg();
    // A closed palette needs no refresh of its drop-downs and cells; opening it lists them again.
    if (!IsManaged()) return 1;
    m_typeDD->SetCurItem(db->GetName());
    // Does nothing if the library is already shown, so the new category is loaded separately and
    // the forced _CatChange rebuilds the cells even when the category stays the same.
    _TypeChange(false);
    if (newCategory) _LoadCatDD();
    m_catDD->SetCurItem(spec->Category());
    _CatChange(true);
    return 1;
}

short kvoRenderLibraryDlgC::DeleteSpec(kvoRenderSpec* spec) {
    if (!spec) return 0;
    kvoRenderSpecDB* db = nullptr;
    if (dynamic_cast<kvoMaterialSpec*>(spec))
        db = &m_matDB;
    else if (dynamic_cast<kvoDecalSpec*>(spec))
        db = &m_decalDB;
    else if (dynamic_cast<kvoBackgroundSpec*>(spec))
        db = &m_bgDB;
    else if (dynamic_cast<kvoForegroundSpec*>(spec))
        db = &m_fgDB;
    if (!db) return 0;
    bool owned = false;
    for (long i = 0; i < db->Qty(); ++i)
        owned = owned || db->Spec(i) == spec;
    if (!owned) return 0;
    // The file goes first: a library item whose file stays is kept in its library.
    if (std::remove(spec->FileName()) != 0) {
        // Saved at once, because the calls that build and show the message may change errno.
        const int err = errno;
        char text[400];
        std::snprintf(text, sizeof text, "%s\n%s", spec->FileName(), std::strerror(err));
        ShowMsgBox(1, text, SS_Text(kStr5834_Delete).c_str());
        return 0;
    }
    _Forget(db, spec);
    return 1;
}

void kvoRenderLibraryDlgC::_Forget(kvoRenderSpecDB* db, kvoRenderSpec* spec) {
    // The order matters: the item leaves the library first, so the rebuilt cells no longer list
    // it, and is freed last because _AfterDelete still reads its category. The pointer is dead
    // afterwards.
    db->DeleteSpec(spec);
    spec->ClrPreviewImg();
    _AfterDelete(spec);
    delete spec;
}

short kvoRenderLibraryDlgC::ReplaceUserSpec(kvoRenderSpec* spec) {
    if (!spec) return 0;
    kvoRenderSpecDB* db = _DBOf(spec);
    if (!db) return 0;
    kvoRenderSpec* old = db->FindSpec(spec->Category(), spec->Name());
    // An item that is system defined is not removed; AddSpec then finds the name taken and returns
    // 0.
    if (old && !old->IsSysDefined()) {
        // A name matched without regard to case may live in a file of another spelling.
        if (std::strcmp(old->FileName(), spec->FileName()) != 0) {
            if (!DeleteSpec(old)) return 0;
        } else {
            // Both items share one file, which by now holds the new contents, so only the old
            // object goes and the file stays.
            _Forget(db, old);
        }
    }
    return AddSpec(spec);
}

void kvoRenderLibraryDlgC::_AfterDelete(kvoRenderSpec* spec) {
    // Cleared before the item is freed, so that no tip, title or menu reaches for it.
    if (m_hot == spec) m_hot = nullptr;
    if (!m_catDD) return;
    char selected[64] = "";
    // The selected name is remembered because reloading empties the drop-down. If that category
    // vanished with its last item, the deleted item's category, the user's row and the first row
    // are tried in this order.
    m_catDD->GetCurItem(selected, sizeof selected);
    _LoadCatDD();
    if (!m_catDD->SetCurItem(selected) && !m_catDD->SetCurItem(spec->Category()) &&
        !m_catDD->SetCurItem(SS_Text(kStr2690_User).c_str()))
        m_catDD->SetCurItem(0u);
    // Forced because the positions kept in m_cells have shifted, even if the category is the same.
    _CatChange(true);
    _SetTitle(m_title);
}

// ---- The process's palette

short RENLIBDLG_MenuRenLibraryCB(unsigned command, unsigned createOnly) {
    // Command 100 stores whether the palette is showing, 99 brings it up at startup if that was
    // stored, and 0 shows or hides it. Any other command is refused with 0.
    if (command == 100) {
        IniFile ini = DialogsIni(true);
        ini.PutBool(kSection, "DisplayAtStartup", RENLIBDLG_pDlg && RENLIBDLG_pDlg->IsManaged());
        return 0;
    }
    if (command == 99) {
        IniFile ini = DialogsIni(false);
        if (!ini.GetBool(kSection, "DisplayAtStartup", false)) return 0;
        NewOption = 1;
    } else if (command != 0) {
        return 0;
    }
    if (!RENLIBDLG_pDlg) {
        // The five libraries list their folders once each, and the listings are kept sorted
        // while the palette is made; afterwards the cache is as it was.
        const bool cached = FILE_CacheFolders(true);
        RENLIBDLG_pDlg = new kvoRenderLibraryDlgC(0, 0x8000008);
        FILE_CacheFolders(cached);
    }
    // With createOnly the palette is made but stays hidden, which is how the getters below reach
    // the libraries without opening a window.
    if (!createOnly) {
        if (RENLIBDLG_pDlg->IsManaged())
            RENLIBDLG_pDlg->Unmanage();
        else
            RENLIBDLG_pDlg->Manage();
    }
    return 1;
}

// Each getter makes the palette if there is none yet. The library returned is a member of the
// palette, so the pointer lasts only until RENLIBDLG_Init(0).
#define RENLIBDLG_GETTER(fn, type)                                                                 \
    kvoRenderSpecDB* fn() {                                                                        \
        RENLIBDLG_MenuRenLibraryCB(0, 1);                                                          \
        return RENLIBDLG_pDlg ? RENLIBDLG_pDlg->DB(type) : nullptr;                                \
    }
RENLIBDLG_GETTER(RENLIBDLG_GetBgDB, 0)
RENLIBDLG_GETTER(RENLIBDLG_GetDecalDB, 1)
RENLIBDLG_GETTER(RENLIBDLG_GetFgDB, 2)
RENLIBDLG_GETTER(RENLIBDLG_GetMatDB, 3)
RENLIBDLG_GETTER(RENLIBDLG_GetEnvMapDB, 4)
#undef RENLIBDLG_GETTER

short RENLIBDLG_Init(short starting) {
    if (starting) return 1;
    kvoRenderLibraryDlgC* gone = RENLIBDLG_pDlg;
    // Cleared before the delete, so code that runs during the destructor finds no palette instead
    // of a half destroyed one.
    RENLIBDLG_pDlg = nullptr;
    delete gone;
    return 1;
}

short RENLIBDLG_ShowWindow(short show) {
    if (!RENLIBDLG_pDlg) return 0;
    // The former state is returned, so a caller can hide the palette and later pass the result
    // back to restore it. Without a palette the answer is 0 and none is made.
    const short was = RENLIBDLG_pDlg->IsManaged() ? 1 : 0;
    if (show && !was)
        RENLIBDLG_pDlg->Manage();
    else if (!show && was)
        RENLIBDLG_pDlg->Unmanage();
    return was;
}

short RENLIBDLG_AddUserMaterial(kvoRenderMaterial& material) {
    RENLIBDLG_MenuRenLibraryCB(0, 1);
    if (!RENLIBDLG_pDlg) return 0;
    // Copies only the library part of the material. The copy belongs to the library once
    // ReplaceUserSpec returns 1 and is deleted here otherwise; the caller's material stays its
    // own.
    auto* copy = new kvoMaterialSpec(static_cast<const kvoMaterialSpec&>(material));
    if (!RENLIBDLG_pDlg->ReplaceUserSpec(copy)) {
        delete copy;
        return 0;
    }
    return 1;
}

namespace {
void OnScreen(short force) {
    kvoRenderLibraryDlgC* p = RENLIBDLG_pDlg;
    if (!p) return;
    p->SetCollapseModes(0, 0);
    p->UnCollapse();
    // With force the uncollapsed palette is moved onto the screen, without it the palette is
    // hidden.
    if (force)
        p->ForceOnScreen();
    else
        p->Unmanage();
}
void Command(short how) {
    RENLIBDLG_MenuRenLibraryCB(unsigned(how), 0);
}
} // namespace

void RENLIBDLG_Install() {
    // The hooks let other modules command the palette and reach its libraries without calling this
    // code directly. Installing makes no palette; the two library slots do so when first called.
    DLG_RenLib_Hooks().command = &Command;
    DLG_RenLib_Hooks().onScreen = &OnScreen;
    DLG_RenLib_Hooks().init = &RENLIBDLG_Init;
    DLG_DecalLibrarySlot() = [] { return RENLIBDLG_GetDecalDB(); };
    DLG_EnvMapLibrarySlot() = [] { return RENLIBDLG_GetEnvMapDB(); };
    RENU_MaterialDialogs().addUserMaterial = [](kvoRenderMaterial& m) {
        RENLIBDLG_AddUserMaterial(m);
    };
    DLG_InstallAddMatToLib();
    RENDERMATDLG_Install();
}
