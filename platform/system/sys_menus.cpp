// The menu table: menu bars, pull-down, sub-, context and drop-down menus with their items,
// the application menu 128 and the help menu. Drawing and tracking are in sys_menudraw.cpp.

#include "platform/system/sys_menus.h"
#include "foundation/strings/istring.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_pending.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct MenuSlot {
    std::unique_ptr<SysMenu> menu;
    bool isList = false;        // a saved bar list rather than a menu
    std::vector<uint32_t> list; // the bar list
};

struct Menus {
    std::vector<MenuSlot> slots;
    std::vector<uint16_t> generations;
    std::vector<uint32_t> bar; // the installed bar, left to right
    uint32_t mainBar = 0, smallBar = 0;
    uint32_t help = 0;
    void (*command)(short, short) = nullptr;
    SysMenuBarColour colour;
};

Menus& M() {
    static Menus m;
    return m;
}

// A handle is the generation shifted left by 16 plus the slot number counted from 1: 0x00020003 is
// slots[2] in generation 2. An outdated generation or an empty slot gives null. The pointer leads
// into the vector, so do not keep it across NewSlot, which may move the slots.
MenuSlot* Slot(uint32_t h) {
    Menus& m = M();
    const size_t s = h & 0xFFFF;
    if (s == 0 || s > m.slots.size() || m.generations[s - 1] != (h >> 16)) return nullptr;
    MenuSlot& slot = m.slots[s - 1];
    return slot.menu || slot.isList ? &slot : nullptr;
}

// Finds the first free slot but does not mark it as used: the caller has to put a menu or a list
// in it before the next call, or the same handle is given out twice. Returns 0 once 65535 slots
// are in use, the most the low 16 bits can number.
uint32_t NewSlot() {
    Menus& m = M();
    size_t s = 0;
    while (s < m.slots.size() && (m.slots[s].menu || m.slots[s].isList))
        ++s;
    if (s == m.slots.size()) {
        if (s >= 0xFFFF) return 0;
        m.slots.emplace_back();
        m.generations.push_back(1);
    }
    return (uint32_t(m.generations[s]) << 16) | uint32_t(s + 1);
}

void FreeSlot(uint32_t h) {
    Menus& m = M();
    if (!Slot(h)) return;
    const size_t s = (h & 0xFFFF) - 1;
    m.slots[s] = MenuSlot();
    // The new generation makes copies of the freed handle dead. After 0xFFFF it goes back to 1,
    // not 0, so that no handle has an empty upper half.
    m.generations[s] = static_cast<uint16_t>(m.generations[s] == 0xFFFF ? 1 : m.generations[s] + 1);
}

std::string Stripped(const char* text, size_t size = 256) {
    std::vector<char> buf(size);
    sys_StripChars(text ? text : "", buf.data(), size);
    return buf.data();
}

bool IsBarHandle(uint32_t menu) {
    const Menus& m = M();
    return menu && (menu == m.mainBar || menu == m.smallBar);
}

uint32_t AppMenu() {
    const uint32_t h = SYS_NewMenu(kMenuApp, "Quillmark");
    SYS_AddMenuItem(h, kMenuApp * 256 + 1, "About Quillmark\xC9", 0);
    return h;
}

// The numbers follow the order in which SYS_AddHelpMenu adds its items: 1 to 3 are links from
// strings 5876 to 5878, 4 is the separator and does nothing, 5 to 7 are files. Item 6 opens
// kFiles[1].
void OpenHelpItem(short item) {
    if (item >= 1 && item <= 3) {
        const char* url = SS ? SS->Str(5876 + item - 1) : nullptr;
        if (url) SYS_OpenURL(url);
        return;
    }
    static const char* const kFiles[] = {"Getting Started.pdf", "Users Guide.pdf",
                                         "Release Notes.pdf"};
    if (item < 5 || item > 7) return;
    char folder[1024] = {};
    SYS_QueryInstallFolder(folder, sizeof folder);
    SYS_FinderLaunch((std::string(folder) + kFiles[item - 5]).c_str());
}

} // namespace

// The record lives on the heap, so the pointer survives growth of the slot table, but it dies with
// SYS_DestroyPopupMenu or SYS_ResetMenus.
SysMenu* SYS_MenuRecord(uint32_t menu) {
    MenuSlot* s = Slot(menu);
    return s ? s->menu.get() : nullptr;
}

uint32_t SYS_NewMenu(short id, const char* title) {
    const uint32_t h = NewSlot();
    if (!h) return 0;
    MenuSlot& s = M().slots[(h & 0xFFFF) - 1];
    s.menu = std::make_unique<SysMenu>();
    s.menu->id = id;
    s.menu->title = title ? title : "";
    return h;
}

// Ids need not be unique: a menu of the bar wins over one outside it, and among the rest the
// highest slot wins.
uint32_t SYS_MenuOfId(short id) {
    Menus& m = M();
    for (uint32_t h : m.bar)
        if (SysMenu* menu = SYS_MenuRecord(h); menu && menu->id == id) return h;
    for (size_t s = m.slots.size(); s-- > 0;)
        if (m.slots[s].menu && m.slots[s].menu->id == id)
            return (uint32_t(m.generations[s]) << 16) | uint32_t(s + 1);
    return 0;
}

// Handles from before the reset have to be forgotten: generations begin at 1 again, so an old one
// may fit a new menu. Only the command handler is carried over.
void SYS_ResetMenus() {
    void (*command)(short, short) = M().command;
    M() = Menus();
    M().command = command;
}

void SYS_SetCommandHandler(void (*handler)(short command, short menu)) {
    M().command = handler;
}

std::vector<uint32_t> SYS_MenuBarMenus() {
    std::vector<uint32_t> out;
    for (uint32_t h : M().bar)
        if (SYS_MenuRecord(h)) out.push_back(h);
    return out;
}

// ---- Menu bar

uint32_t SYS_CreateMenuBar() {
    Menus& m = M();
    const uint32_t app = AppMenu();
    if (!app) return 0;
    m.bar.clear();
    m.bar.push_back(app);
    SYS_MenuRecord(app)->inBar = true;
    // The first bar made becomes the main bar and the second the small one; later calls only
    // replace the installed bar.
    if (!m.mainBar)
        m.mainBar = app;
    else if (!m.smallBar)
        m.smallBar = app;
    SYS_DrawMenuBar();
    return app;
}

short SYS_DestroyMenuBar(uint32_t bar) {
    if (!bar) return 0;
    Menus& m = M();
    // The installed bar is emptied whichever bar is named. Only a saved list is freed; the menus
    // themselves stay in the table.
    m.bar.clear();
    if (MenuSlot* s = Slot(bar); s && s->isList) FreeSlot(bar);
    SYS_DrawMenuBar();
    return 1;
}

// Saves a copy of the installed bar for SYS_SetMenuBar. The old list is freed first, so handing
// back the last handle each time keeps the table from growing; a menu handle as old is left alone.
uint32_t SYS_GetMenuBar(uint32_t old) {
    if (MenuSlot* s = Slot(old); s && s->isList) FreeSlot(old);
    const uint32_t h = NewSlot();
    if (!h) return 0;
    MenuSlot& s = M().slots[(h & 0xFFFF) - 1];
    s.isList = true;
    s.list = M().bar;
    return h;
}

// A list is copied, so it can be installed again later; a plain menu handle gives a bar of that
// one menu. SYS_MenuBarMenus skips listed menus that were destroyed since.
short SYS_SetMenuBar(uint32_t bar) {
    MenuSlot* s = Slot(bar);
    if (!s) return 0;
    Menus& m = M();
    if (s->isList)
        m.bar = s->list;
    else
        m.bar = {bar};
    SYS_DrawMenuBar();
    return 1;
}

void SYS_MenuBarColor(short menuId, short state) {
    (void)menuId;
    SysMenuBarColour& c = M().colour;
    c.state = state;
    if (state == 2) ++c.dueNotices;
}

SysMenuBarColour const& SYS_MenuBarColour() {
    return M().colour;
}

// ---- Menus

uint32_t SYS_CreatePopupMenu(const char* title, long cmd, short inBar) {
    // The id is the upper part of the command: 200 * 256 = 51200 gives menu 200.
    const uint32_t h = SYS_NewMenu(static_cast<short>(cmd / 256), Stripped(title).c_str());
    if (!h) return 0;
    if (inBar) {
        M().bar.push_back(h);
        SYS_MenuRecord(h)->inBar = true;
        SYS_DrawMenuBar();
    }
    return h;
}

short SYS_DestroyPopupMenu(uint32_t menu, long cmd) {
    if (!SYS_MenuRecord(menu)) return 0;
    (void)cmd;
    Menus& m = M();
    // std::remove returns the end if the menu was not in the bar. That has to be tested before the
    // erase, which invalidates the iterator.
    const auto kept = std::remove(m.bar.begin(), m.bar.end(), menu);
    // Only a menu of the bar changes the bar: a context menu's end shows nothing new.
    const bool inBar = kept != m.bar.end();
    m.bar.erase(kept, m.bar.end());
    if (m.help == menu) m.help = 0;
    FreeSlot(menu);
    if (inBar) SYS_DrawMenuBar();
    return 1;
}

// The item refers to the submenu by its id, not its handle. A bar as parent and a full menu both
// answer 1 although nothing is added.
short SYS_AddSubMenu(uint32_t menu, uint32_t submenu, long, const char* label) {
    SysMenu* sub = SYS_MenuRecord(submenu);
    if (!sub) return 0;
    if (IsBarHandle(menu)) return 1;
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m) return 0;
    if (static_cast<short>(m->items.size()) >= kMenuMaxItems) return 1;
    SysMenuItem item;
    item.text = Stripped(label, 98);
    item.submenu = sub->id;
    m->items.push_back(item);
    return 1;
}

short SYS_AddMenuItem(uint32_t menu, long, const char* text, char key) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m || !text) return 0;
    std::string t = text;
    const size_t ellipsis = t.find('\xC9');
    if (ellipsis != std::string::npos) t[ellipsis] = ' ';
    // Only what follows the first marker is kept: "Save<O<OKeep" becomes "Keep".
    const size_t marker = t.find("<O<O");
    if (marker != std::string::npos) t = t.substr(marker + 4);
    // Labels are kept and shown as given; no character of them is read as an instruction, so
    // the protect-and-restore of "(" and "/" leaves the text as it was.
    t = Stripped(t.c_str());
    if (static_cast<short>(m->items.size()) >= kMenuMaxItems) return 1;
    SysMenuItem item;
    item.text = t;
    item.separator = t == "-";
    item.enabled = !item.separator;
    item.key = key;
    m->items.push_back(item);
    return 1;
}

short SYS_AddMenuSeparator(uint32_t menu) {
    if (!SYS_MenuRecord(menu)) return 0;
    SYS_AddMenuItem(menu, 0, "-", 0);
    return 1;
}

// Unlike in SYS_AddMenuItem, a full menu answers 0 here. Icon 300 is stored as 44.
short SYS_AddBitmapMenuItem(uint32_t menu, long, short iconId) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m || static_cast<short>(m->items.size()) >= kMenuMaxItems) return 0;
    SysMenuItem item;
    item.text = " ";
    item.icon = static_cast<short>(iconId - 256);
    m->items.push_back(item);
    return 1;
}

// Replaces the text alone; key, check mark and submenu stay. Text that strips to nothing or to
// more than 50 characters gives way to a fixed notice, and the call still answers 1.
short SYS_SetMenuItemString(uint32_t menu, short item, const char* text) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m || !text || item < 1 || item > static_cast<short>(m->items.size()) || item > 254)
        return 0;
    std::string t = Stripped(text);
    if (t.empty() || t.size() > 50) t = "strings out of sync! ";
    m->items[item - 1].text = t;
    return 1;
}

short SYS_DeleteMenuItem(uint32_t menu, short item) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m || item < 1 || item > static_cast<short>(m->items.size()) || item > 254) return 0;
    // The items below move up by one, so delete several from the last to the first.
    m->items.erase(m->items.begin() + (item - 1));
    return 1;
}

// An item number outside the menu but not above 254 is ignored and still answers 1.
short SYS_CheckMenuItem(uint32_t menu, short item, short on) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m || item > 254) return 0;
    if (item >= 1 && item <= static_cast<short>(m->items.size()))
        m->items[item - 1].checked = on != 0;
    return 1;
}

short SYS_EnableMenuItem(uint32_t menu, short item, short on) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m || item > 254) return 0;
    if (item >= 1 && item <= static_cast<short>(m->items.size()))
        m->items[item - 1].enabled = on != 0;
    return 1;
}

short SYS_CountMenuItems(uint32_t menu) {
    SysMenu* m = SYS_MenuRecord(menu);
    return m ? static_cast<short>(m->items.size()) : 0;
}

// ---- Tracking a context menu

long SYSMENU_TrackPopup(uint32_t menu, short x, short y, short item);

short SYS_TrackPopupMenu(uint32_t, uint32_t menu, short x, short y, short item, short* outMenuId) {
    SysMenu* m = SYS_MenuRecord(menu);
    if (!m) return -1;
    // A journal played back gives the pick it recorded: the clicks that made it are not in it.
    long result = 0;
    // If the journal has no value to give, the menu is tracked live even in a replay.
    if (!JOURN_RecallEvents() || !JOURN_TakeEventValue(22226, &result))
        result = SYSMENU_TrackPopup(menu, x, y, item);
    // The upper half is the menu id and the lower half the item: 0x00C80003 is item 3 of menu 200.
    if (outMenuId) *outMenuId = static_cast<short>(result >> 16);
    // Saved before SYS_SetMouseUp, which may add a release to the journal, so that the pick comes
    // ahead of it.
    if (JOURN_RecordEvents()) JOURN_SaveEventValue(22226, result);
    SYS_SetMouseUp();
    return static_cast<short>(result & 0xFFFF);
}

// ---- Application and help menus

void SYSMENU_CheckDeskAccessories(short menu, short item) {
    if (menu == kMenuApp && item == 1 && M().command) M().command(142, 128);
}

// Needs the main bar, so SYS_CreateMenuBar has to come first. OpenHelpItem and SYSMENU_HandleHelp
// count on the number and order of these seven items; change them together.
void SYS_AddHelpMenu() {
    Menus& m = M();
    if (!m.mainBar) return;
    if (!SYS_MenuRecord(m.help)) {
        m.help = SYS_CreatePopupMenu("Help", long(kMenuHelp) * 256, 1);
    }
    const uint32_t h = m.help;
    SYS_AddMenuItem(h, 0, SS && SS->Str(5874) ? SS->Str(5874) : "Online Help", 0);
    SYS_AddMenuItem(h, 0, SS && SS->Str(5875) ? SS->Str(5875) : "Support", 0);
    SYS_AddMenuItem(h, 0, "Translation Help Center", 0);
    SYS_AddMenuSeparator(h);
    SYS_AddMenuItem(h, 0, "Getting Started", 0);
    SYS_AddMenuItem(h, 0, "User Guide", 0);
    SYS_AddMenuItem(h, 0, "What's New", 0);
}

void SYSMENU_HandleOSXHelp(long pick) {
    if ((pick >> 16) != kMenuHelp || !SYS_MenuRecord(M().help)) return;
    OpenHelpItem(static_cast<short>(pick & 0xFFFF));
}

void SYSMENU_HandleHelp(long pick) {
    // The system's own Help menu (-16490) does not exist here; the mapping is kept for a pick
    // that names it.
    if (static_cast<short>(pick >> 16) != -16490) return;
    const uint32_t sys = SYS_MenuOfId(-16490);
    const short n = SYS_CountMenuItems(sys);
    const short item = static_cast<short>(pick & 0xFFFF);
    // The help items are taken to be the last seven of the menu. With 9 items, 3 to 9 pass and
    // become 1 to 7, so item 4 turns into 4 - 2 = 2.
    if (item < n - 6 || item > n) return;
    OpenHelpItem(static_cast<short>(item - (n - 7)));
}
