/*
 * Saves the places of the drawing window and the palettes to the user's ini file, and puts them
 * back. Saving walks the window table and writes one group of keys per shown palette; restoring
 * walks the same table and looks those keys up again by name, so both directions depend on the
 * same key building. The two colour palettes also carry a grid, which is handled apart from the
 * table walk. A reset is a save, a purge of the section and a restore that finds nothing, followed
 * by the factory arrangement. The install function connects all this to the preferences and the
 * window layer.
 */
#include "app/layout.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/ui/palwindow.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/windows/winmenu.h"
#include "model/dialogs/modeless.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/layoutprefs.h"
#include "model/preferences/prefsgroup.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace {

const char kSection[] = "PalletPositions";
// Set by the first restore that meets a drawing window, so later restores and resets leave that
// window where the user has put it. Installing clears it. LAYOUT_RestoreDrawSize itself doesn't
// look at it, so a call through the hook still applies the saved size.
bool g_drawSizeRestored = false;

// The callers take an empty path as having no preferences file and return without touching it.
std::string PrefsFile() {
    return FILE_BuildIniFile(kPrefsFolder, kPrefsUserIni);
}

// A palette's name as a key: the characters that ini readers take for delimiters or comments
// are left out, so that the whole file stays readable to them.
std::string Key(const char* name) {
    // "Tools: #2 " becomes "Tools 2": the colon and the hash are dropped, then the space at the
    // end. A name made only of such characters gives an empty key, which callers must test for,
    // and names differing only in them share one key.
    std::string key;
    for (const char* c = name; *c; ++c)
        if (!std::strchr(":=;#[]", *c)) key += *c;
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

bool IsPalette(const kvoWindowClass* w) {
    return POPUP_WindowPalette(w) && (w->kind == kWinTearOff || w->kind == kWinPalette ||
                                      w->kind == 4 || w->kind == kWinColorPalette);
}

// Keeps a rectangle of the size on the current screen.
void OnScreen(short* left, short* top, short* width, short* height) {
    // The size is cut before the position, so that the upper bound of each clamp can't fall below
    // its lower one. On a screen from 0 to 1920, left 300 with width 2500 becomes width 1920, and
    // left is then clamped between 0 and 0. An empty screen rectangle leaves the values as they
    // were.
    short l = 0, t = 0, r = 0, b = 0, ok = 0;
    SYS_GetScreenSize(l, t, r, b, ok, 0, 0);
    if (r <= l || b <= t) return;
    *width = std::min<short>(*width, static_cast<short>(r - l));
    *height = std::min<short>(*height, static_cast<short>(b - t));
    *left = std::clamp<short>(*left, l, static_cast<short>(r - *width));
    *top = std::clamp<short>(*top, t, static_cast<short>(b - *height));
}

// Applies position, collapse and flip to one palette. After a flip it calls itself once with
// flipped set, which skips position and flip and applies just the collapse again to the turned
// palette; that flag also ends the recursion.
void RestoreSlot(IniFile& ini, short slot, bool resetting, bool flipped) {
    kvoWindowClass* w = WINDOW_AtSlot(slot);
    if (!IsPalette(w) || POPUP_WindowPalette(w)->GetX() == -1) return;
    char internal[256] = {}, title[256] = {};
    short x = 0, y = 0, shown = 0;
    if (!WINDOW_IsOpenPopupInternal(slot, &x, &y, internal, 1, &shown) || !internal[0]) return;
    WINDOW_IsOpenPopup(slot, &x, &y, title, 1, &shown);
    std::string name = Key(internal);
    // The internal name is tried first, then the window title, so a position filed under either is
    // found. The name that matched is also the prefix for the Displayed, Collapse and Flip keys.
    if (name.empty() || !ini.GetPoint(kSection, name.c_str(), &x, &y)) {
        name = Key(title);
        if (name.empty() || !ini.GetPoint(kSection, name.c_str(), &x, &y)) name.clear();
    }
    if (!name.empty() && !flipped) {
        // A position without a Displayed key counts as shown.
        const bool show = ini.GetBool(kSection, (name + "Displayed").c_str(), true);
        // Placed on the current screen whatever screen the layout was saved on.
        WINDOW_PositionPopup(slot, x, y, show ? 1 : 0, 1);
    }
    // Without a saved position the collapse and flip keys are still looked up, under the internal
    // name.
    if (name.empty()) name = Key(internal);
    if (name.empty()) return;
    short cl = 0, ct = 0, cr = 0, cb = 0;
    if (ini.GetRect(kSection, (name + "Collapse").c_str(), &cl, &ct, &cr, &cb)) {
        // These four numbers are the window's collapse values, not a place on the screen. Four
        // zeros name no direction, so such a key changes nothing.
        if (cl || ct || cr || cb) {
            w->UnCollapse();
            w->collapseLeft = cl;
            w->collapseTop = ct;
            w->collapseRight = cr;
            w->collapseBottom = cb;
            w->Collapse();
        }
    } else if (resetting) {
        w->collapseLeft = w->collapseTop = w->collapseRight = w->collapseBottom = 0;
        w->UnCollapse();
    }
    char flip[32] = {};
    ini.GetStr(kSection, (name + "Flip").c_str(), "", flip, sizeof flip);
    // Just the first letter counts, in either case: "Horizontal" gives kWinTearOff, and text
    // starting with another letter gives kWinPalette. Empty text, as saved for kind 4, asks for no
    // flip.
    if (flip[0] && !flipped) {
        const short kind =
            std::tolower(static_cast<unsigned char>(flip[0])) == 'h' ? kWinTearOff : kWinPalette;
        if (kind != w->kind && w->kind != kWinColorPalette) {
            POPUP_WindowPalette(w)->Flip(kind);
            RestoreSlot(ini, slot, resetting, true);
        }
    }
}

// The two colour palettes: their place in "PalletPositions", their grid in a section of their
// own under the same name.
struct ColorPalette {
    short menuId;
    const char* name;
};
constexpr ColorPalette kColorPalettes[] = {{kPenColorPalette, "PenColor"},
                                           {kFillColorPalette, "FillColor"}};

void SaveColorPalette(IniFile& ini, const ColorPalette& c) {
    // Purged before the lookup, so a palette that can't be found leaves no old grid behind.
    ini.PurgeSection(c.name);
    PopUpClass* p = nullptr;
    if (!POPUP_GetPopup(c.menuId, &p)) return;
    ini.PutPoint(kSection, c.name, p->GetX(), p->GetY());
    ini.PutPoint(c.name, "BtnWdHt", p->GetButtonWidth(), p->GetButtonHeight());
    ini.PutPoint(c.name, "BtnRowsCols", p->GetNumRows(), p->GetNumCols());
    ini.PutBool(c.name, "Displayed", p->IsShown());
}

void RestoreColorPalette(const IniFile& ini, const ColorPalette& c) {
    PopUpClass* p = nullptr;
    short x = 0, y = 0, bw = 0, bh = 0, rows = 0, cols = 0;
    // Position, button size and grid must all be present; if one is missing the palette isn't
    // touched.
    if (!POPUP_GetPopup(c.menuId, &p) || !ini.GetPoint(kSection, c.name, &x, &y) ||
        !ini.GetPoint(c.name, "BtnWdHt", &bw, &bh) ||
        !ini.GetPoint(c.name, "BtnRowsCols", &rows, &cols))
        return;
    // A grid the palette cannot draw leaves it as its creation made it.
    if (rows <= 0 || cols <= 0 || bw <= 0 || bh <= 0 || rows * cols > 1024 || bw > 64 || bh > 64)
        return;
    // The file holds rows before columns, while this call takes columns first. One dummy item per
    // cell follows, so 4 rows of 8 get 32, and the window is sized from the palette's own measure
    // after that.
    p->SetGeometry2D(cols, rows, bw, bh);
    for (int i = 0; i < rows * cols; ++i)
        p->AddItemDummy();
    const short width = p->GetWidth(), height = p->GetHeight();
    SYS_setwinsize(p->GetWindowID(), width, height);
    kvoWindowClass* w = nullptr;
    if (WINDOW_IdToClass(p->GetWindowID(), &w) && w)
        w->SetLimits(w->left, w->top, static_cast<short>(w->left + width),
                     static_cast<short>(w->top + height));
    for (short slot = 0; slot < WINDOW_Count(); ++slot)
        if (WINDOW_AtSlot(slot) == w) WINDOW_PositionPopup(slot, x, y, 0, 1);
    // Placed hidden above, then opened at the position read back from the palette, not at the
    // numbers from the file.
    if (ini.GetBool(c.name, "Displayed", true)) POPUP_Display(c.menuId, p->GetX(), p->GetY(), 3);
}

} // namespace

void LAYOUT_SavePalletPositions() {
    const std::string path = PrefsFile();
    if (path.empty()) return;
    DLG_DesExplorer(100, 0);
    IniFile ini(path, true);
    // Palettes hidden since the last save would otherwise keep their old keys, as the loop below
    // writes only shown ones.
    ini.PurgeSection(kSection);
    bool drawing = false;
    for (short slot = 0; slot < WINDOW_Count(); ++slot) {
        kvoWindowClass* w = WINDOW_AtSlot(slot);
        if (!w) continue;
        // The first drawing window in table order is the one saved; further ones fall through to
        // the continue.
        if (w->kind == kWinDrawing && !drawing) {
            drawing = true;
            // Our windows live inside the program's screen: zoomed is maximised, collapsed iconic.
            if (SYS_IsMaximized(w->id) || w->zoomState == 2) {
                ini.PutStr(kSection, "DrawWin", "Maximized");
            } else if (SYS_IsIconic(w->id) || w->collapsed) {
                ini.PutStr(kSection, "DrawWin", "Iconic");
            } else {
                short l = 0, t = 0, r = 0, b = 0;
                SYS_getwininfo(w->id, &l, &t, &r, &b, 0);
                // Stored as left, top, width and height: a window from 100, 50 to 900, 650 is
                // written as 100, 50, 800, 600. LAYOUT_RestoreDrawSize adds the size back to the
                // corner.
                ini.PutRect(kSection, "DrawWin", l, t, static_cast<short>(r - l),
                            static_cast<short>(b - t));
            }
            continue;
        }
        if (!IsPalette(w)) continue;
        char name[256] = {};
        short x = 0, y = 0, shown = 0;
        if (!WINDOW_IsOpenPopupInternal(slot, &x, &y, name, 0, &shown) || x == -1 || !name[0] ||
            !shown)
            continue;
        const std::string key = Key(name);
        if (key.empty()) continue;
        // Colour palettes get their position and shown state from SaveColorPalette, so here they
        // write no more than a collapse.
        if (w->kind != kWinColorPalette) {
            ini.PutPoint(kSection, key.c_str(), x, y);
            const char* flip = w->kind == kWinTearOff   ? "Horizontal"
                               : w->kind == kWinPalette ? "Vertical"
                                                        : "";
            ini.PutStr(kSection, (key + "Flip").c_str(), flip);
            // Constant, because hidden palettes were skipped above.
            ini.PutBool(kSection, (key + "Displayed").c_str(), true);
        }
        if (w->collapsed)
            ini.PutRect(kSection, (key + "Collapse").c_str(), w->collapseLeft, w->collapseTop,
                        w->collapseRight, w->collapseBottom);
    }
    for (const ColorPalette& c : kColorPalettes)
        SaveColorPalette(ini, c);
    // The modeless dialogs keep whether they are open in the dialog settings.
    DLG_EditEntity(100);
    DLG_SelectMaskUpdate(kMaskAtQuit);
    DLG_SelectFontUpdate(5, 0);
    DLG_SelectDimFontUpdate(5, 0);
    DLG_SnapFilters(100);
    DLG_Equation(100);
}

void LAYOUT_RestoreDrawSize(short slot) {
    kvoWindowClass* w = WINDOW_AtSlot(slot);
    if (!w || w->kind != kWinDrawing) return;
    const std::string path = PrefsFile();
    if (path.empty()) return;
    const IniFile ini(path, false);
    char text[32] = {};
    ini.GetStr(kSection, "DrawWin", "", text, sizeof text);
    std::string value = text;
    for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Without a saved value the window keeps the place the window layer gave it.
    if (value.empty()) return;
    if (value == "maximized") {
        // A collapsed window is opened before zooming, and one whose zoomState is already 2 isn't
        // zoomed again.
        if (w->collapsed) w->UnCollapse();
        if (w->zoomState != 2) w->Zoom();
        return;
    }
    if (value == "iconic") {
        // Up to its title strip.
        if (!w->HasCollapseDirection()) w->collapseTop = 1;
        w->Collapse();
        return;
    }
    short left = 0, top = 0, width = 0, height = 0;
    // The last two values are a size, so zero or less can't be a usable window and the current
    // place stays.
    if (!ini.GetRect(kSection, "DrawWin", &left, &top, &width, &height) || width <= 0 ||
        height <= 0)
        return;
    OnScreen(&left, &top, &width, &height);
    w->Resize(left, top, static_cast<short>(left + width), static_cast<short>(top + height));
}

void LAYOUT_RestorePalletPositions(bool resetting) {
    const std::string path = PrefsFile();
    if (path.empty()) return;
    IniFile ini(path, false);
    // The grids come first, as they change the window size; the slot loop visits these palettes
    // again and applies their saved collapse.
    for (const ColorPalette& c : kColorPalettes)
        RestoreColorPalette(ini, c);
    for (short slot = 0; slot < WINDOW_Count(); ++slot) {
        kvoWindowClass* w = WINDOW_AtSlot(slot);
        if (!w) continue;
        if (w->kind == kWinDrawing) {
            if (!g_drawSizeRestored) {
                g_drawSizeRestored = true;
                LAYOUT_RestoreDrawSize(slot);
            }
            continue;
        }
        RestoreSlot(ini, slot, resetting, false);
    }
    // The dialogs get 99 here where saving gave most of them 100. A reset leaves them out, since
    // it deals with the window layout alone.
    if (!resetting) DLG_EditEntity(99);
    // The explorer comes back when it was shown at the last save.
    if (!resetting) DLG_DesExplorer(99, 0);
    if (!resetting) DLG_AttBom(99);
    if (!resetting) DLG_SelectMaskUpdate(kMaskAtStartUp);
    if (!resetting) DLG_SelectFontUpdate(4, 0);
    if (!resetting) DLG_SelectDimFontUpdate(4, 0);
    if (!resetting) DLG_SnapFilters(99);
    if (!resetting) DLG_Equation(99);
    if (!resetting) DLG_RenLib(99);
}

void LAYOUT_ResetPalettes() {
    for (void (*onScreen)(short) :
         {DLG_SelectMaskOnScreen, DLG_SelectFontOnScreen, DLG_SelectDimFontOnScreen,
          DLG_RenLibOnScreen, DLG_EditEntityOnScreen, DLG_DesExplorerOnScreen,
          DLG_SnapFiltersOnScreen, DLG_EquationOnScreen, DLG_AttBomOnScreen})
        onScreen(0);
    // Saving first brings the dialog settings and the colour palettes' own sections up to date;
    // the purge below then removes just the shared section.
    LAYOUT_SavePalletPositions();
    const std::string path = PrefsFile();
    if (path.empty()) return;
    {
        // The inner block ends this writer's life before the restore opens the same file.
        IniFile ini(path, true);
        ini.PurgeSection(kSection);
    }
    // The Window menu's palette items lose their marks with their palettes.
    if (globals)
        for (unsigned short slot = 1; slot <= 20; ++slot)
            if (slot <= 13 || slot == 20) globals->HideInputWin(slot);
    POPUP_Display(-1, -1, -1, 2);
    // With the section empty no position, flip or colour grid is found, so what remains of the
    // restore is to clear the collapse values and uncollapse the palettes.
    LAYOUT_RestorePalletPositions(true);
    PREFS_FactorySettings();
}

void PREFS_FactorySettings() {
    POPUP_Display(-1, -1, -1, 2);
    kvoWindowClass* tools = nullptr;
    for (short slot = 0; slot < WINDOW_Count(); ++slot) {
        kvoWindowClass* w = WINDOW_AtSlot(slot);
        if (!w) continue;
        // Done ahead of the kind test, so the windows that keep their place below are uncollapsed
        // too.
        if (w->collapsed) w->UnCollapse();
        w->collapsed = 0;
        w->collapseLeft = w->collapseTop = w->collapseRight = w->collapseBottom = 0;
        if (w->kind == kWinDrawing || w->kind == 5 || w->kind == 10 || w->kind == kWinPrompt ||
            w->kind == kWinStatus)
            continue;
        const short x = w->kind == kWinTrackBall ? 200 : 100;
        if (POPUP_WindowPalette(w)) {
            WINDOW_PositionPopup(slot, x, 100, 0, 0);
        } else {
            SYS_movewindow(w->id, x, 100, 0);
            // The limits move with the window and keep its size: a window from 340 to 640 moved to
            // x 100 gets 100 to 400.
            w->SetLimits(x, 100, static_cast<short>(x + w->right - w->left),
                         static_cast<short>(100 + w->bottom - w->top));
        }
        w->CloseWindow();
        if (PopUpClass* p = POPUP_WindowPalette(w); !tools && p && p->GetMenuID() == kToolsMenu)
            tools = w;
    }
    // The other palettes are stacked from the tools palette, so without it there is nothing to
    // place them under.
    if (!tools) return;
    for (short slot = 0; slot < WINDOW_Count(); ++slot)
        if (WINDOW_AtSlot(slot) == tools) WINDOW_PositionPopup(slot, 2, 76, 1, 0);
    // The surface palette under the tools, the solids palette under that, both left hidden.
    const kvoWindowClass* above = tools;
    for (const auto& [menuId, gap] : {std::pair<short, short>{kSurfaceToolsMenu, 15},
                                      std::pair<short, short>{kSolidToolsMenu, 30}}) {
        PopUpClass* p = nullptr;
        if (!POPUP_GetPopup(menuId, &p)) break;
        for (short slot = 0; slot < WINDOW_Count(); ++slot) {
            kvoWindowClass* w = WINDOW_AtSlot(slot);
            if (!w || POPUP_WindowPalette(w) != p) continue;
            // Each palette hangs from the one placed before it. If the tools end at 400, the
            // surface palette starts at 415; if that ends at 600, the solids palette starts at
            // 630.
            WINDOW_PositionPopup(slot, above->left, static_cast<short>(above->bottom + gap), 0, 0);
            above = w;
        }
        // Still at the tools means no window was found for the surface palette, and the solids
        // palette is then not placed either.
        if (above == tools) break;
    }
}

void LAYOUT_Install() {
    g_drawSizeRestored = false;
    // Lets the window layer apply the saved drawing size to a slot without going through a full
    // restore.
    WINDOW_restoreDrawSizeHook = LAYOUT_RestoreDrawSize;
    // The lambda captures nothing and works on the file's shared state. A value outside the four
    // cases does nothing.
    PREFS_LayoutSlot() = [](PrefsLayout what) {
        switch (what) {
        case PrefsLayout::kSave:
            LAYOUT_SavePalletPositions();
            break;
        case PrefsLayout::kRestore:
            LAYOUT_RestorePalletPositions(false);
            break;
        case PrefsLayout::kReset:
            LAYOUT_ResetPalettes();
            break;
        case PrefsLayout::kFactory:
            PREFS_FactorySettings();
            break;
        }
    };
}
