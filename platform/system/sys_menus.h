#pragma once
// Menus: the menu bar strip at the top of the screen, pull-down menus, submenus, context menus
// and drop-down menus as layers the window system draws, the application menu 128 and the help
// menu. Menus are 32-bit handles (slot and generation; 0 none). A pick is (menu id << 16 | item).

#include "platform/system/sys_types.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr short kMenuMaxItems = 255;
inline constexpr short kMenuApp = 128;
inline constexpr short kMenuHelp = 200;
inline constexpr short kMenuBarStrip = 20; // the height of the menu bar strip

// One item of a menu.
struct SysMenuItem {
    std::string text; // Mac Roman, as shown
    char key = 0;     // the Command key, 0 none
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    short submenu = 0; // the submenu's id, 0 none
    short icon = 0;    // the icon's resource number, 0 none
};

// A menu.
struct SysMenu {
    short id = 0;
    std::string title;
    std::vector<SysMenuItem> items;
    bool inBar = false;
};

// The menu behind a handle, and the handle of the menu with an id (0 none).
SysMenu* SYS_MenuRecord(uint32_t menu);
uint32_t SYS_MenuOfId(short id);
// A new menu (not in the bar), for drop-downs and the layer's own menus.
uint32_t SYS_NewMenu(short id, const char* title);
// Frees every menu and forgets the bars (start-up and tests).
void SYS_ResetMenus();
// The menus of the bar, left to right, and the global rectangle of a menu's title in the strip.
std::vector<uint32_t> SYS_MenuBarMenus();
bool SYS_MenuTitleRect(uint32_t menu, Rect* out);

// ---- Menu bar
uint32_t SYS_CreateMenuBar();
short SYS_DestroyMenuBar(uint32_t bar);
uint32_t SYS_GetMenuBar(uint32_t old);
short SYS_SetMenuBar(uint32_t bar);
short SYS_DrawMenuBar();
// Colours the menu bar for a menu (state 2 a regeneration is due, 0 none). The bar shows no
// colour of its own: it keeps the last state, and how often it was told a regeneration is due.
void SYS_MenuBarColor(short menuId, short state);
struct SysMenuBarColour {
    short state = 0;
    long dueNotices = 0;
};
SysMenuBarColour const& SYS_MenuBarColour();

// ---- Menus
uint32_t SYS_CreatePopupMenu(const char* title, long cmd, short inBar);
short SYS_DestroyPopupMenu(uint32_t menu, long cmd);
short SYS_AddSubMenu(uint32_t menu, uint32_t submenu, long cmd, const char* label);
short SYS_AddMenuItem(uint32_t menu, long cmd, const char* text, char key);
short SYS_AddMenuSeparator(uint32_t menu);
short SYS_AddBitmapMenuItem(uint32_t menu, long cmd, short iconId);
short SYS_SetMenuItemString(uint32_t menu, short item, const char* text);
short SYS_DeleteMenuItem(uint32_t menu, short item);
short SYS_CheckMenuItem(uint32_t menu, short item, short on);
short SYS_EnableMenuItem(uint32_t menu, short item, short on);
short SYS_CountMenuItems(uint32_t menu);
// Tracks a context menu at global (x, y) with item under the pointer (-1 the last); the item
// chosen (0 none, -1 null menu) and the menu id in *outMenuId.
short SYS_TrackPopupMenu(uint32_t ignored, uint32_t menu, short x, short y, short item,
                         short* outMenuId);

// ---- Help menu
void SYS_AddHelpMenu();

// The shell's command entry (instream_options) that the application menu's first item runs;
// installed by the shell.
void SYS_SetCommandHandler(void (*handler)(short command, short menu));

// The menu layer the event core uses by default: this module's.
class SysMenuLayer;
SysMenuLayer* SYS_NativeMenuLayer();
