/*
 * Builds, edits and tears down trees of platform menus and routes a pick to a callback or a
 * returned number. Numbers tie the layers together: a menu carries its id times 256 as its command
 * and an item adds its own number, so item 5 of menu 3 is 773. Changes to an existing entry reach
 * the platform by 1-based position. Menus own what they hold, so deleting a root releases the
 * whole tree. Once MENUBAR_InstallPlatformHooks has run, the platform reaches the bars through two
 * global pointers, while a pop-up hands its pick straight back to its caller.
 */
#pragma once
// Menus over the platform's menu calls: every menu keeps one record per platform position, so a
// picked position turns back into its item, whose own command and callback run. The menu bars
// (menuBar, menuBarSmall) and the pop-up menus of dialogs and palettes stand on it. Header-only:
// the platform layer and the lower libraries call the bars without linking the toolkit.

#include "platform/system/sys_controls.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <cstring>
#include <string>
#include <vector>

class kvoMenu;

// Takes down the tool tip before a context menu shows; the palettes' tips install it when their
// timer is made (POPUP_CreateToolTipTimer). Without a timer there is no tip to take down.
inline void (*MENU_hideToolTipHook)(short reset) = nullptr;

using kvoMenuCallback = short (*)(unsigned, unsigned);

// An item starts outside any menu, with m_menu null until kvoMenu::Append sets it. The setters
// look the position up on each call instead of storing it, because removing an earlier entry
// shifts the later ones.
class kvoMenuItem {
public:
    // A null label is remembered in m_hasLabel, so Label() answers null instead of "" and the
    // search by label passes the item over.
    kvoMenuItem(const char* label, unsigned command, char key, char modifiers,
                kvoMenuCallback callback, unsigned data1, unsigned data2)
        : m_cmd(command), m_data1(data1), m_data2(data2), m_callback(callback),
          m_hasLabel(label != nullptr), m_label(label ? label : ""), m_modifiers(modifiers),
          m_key(key) {}
    kvoMenuItem(kvoMenu* sub, unsigned command);
    virtual ~kvoMenuItem() = default;
    kvoMenuItem(const kvoMenuItem&) = delete;
    kvoMenuItem& operator=(const kvoMenuItem&) = delete;

    virtual void SetEnabled(short on);
    virtual void SetLabel(const char* text);
    virtual void SetChecked(short on);
    // Ignored at this level: the key and modifiers stay as the constructor set them unless a
    // derived class overrides this.
    virtual void SetShortcut(char, char) {}

    short IsEnabled() const { return m_enabled; }
    short IsChecked() const { return m_checked; }
    char Shortcut(char* modifiersOut) const {
        if (modifiersOut) *modifiersOut = m_modifiers;
        return m_key;
    }
    unsigned Cmd() const { return m_cmd; }
    const char* Label() const { return m_hasLabel ? m_label.c_str() : nullptr; }
    kvoMenu* Menu() const { return m_menu; }
    kvoMenu* Submenu() const { return m_sub; }
    // An item without a callback answers 0, so a 0 does not tell whether a callback ran.
    short Callback() const { return m_callback ? m_callback(m_data1, m_data2) : 0; }
    kvoMenuCallback CallbackFunction() const { return m_callback; }
    // The item's user data: the two words its callback receives.
    unsigned Data1() const { return m_data1; }
    unsigned Data2() const { return m_data2; }
    void SetOwnerDraw();

protected:
    friend class kvoMenu;
    unsigned m_cmd;
    unsigned m_data1;
    unsigned m_data2;
    kvoMenuCallback m_callback;
    bool m_hasLabel;
    std::string m_label;
    kvoMenu* m_sub = nullptr;
    kvoMenu* m_menu = nullptr;
    char m_modifiers;
    char m_key;
    short m_checked = 0;
    short m_enabled = 1;
};

// The picture is loaded on construction and freed with the item. The base class forbids copying,
// which keeps two items from freeing the same handle.
class kvoBitmapItem : public kvoMenuItem {
public:
    kvoBitmapItem(unsigned pictureId, unsigned command, kvoMenuCallback callback, unsigned data1,
                  unsigned data2)
        : kvoMenuItem("bitmap", command, 0, 0, callback, data1, data2), m_picId(pictureId),
          m_bitmap(static_cast<unsigned>(SYS_LoadBitmap(static_cast<long>(pictureId)))) {}
    ~kvoBitmapItem() override {
        // A handle of 0 means no bitmap was loaded, so there is nothing to free.
        if (m_bitmap) SYS_FreeBitmap(static_cast<long>(m_bitmap));
    }
    unsigned BmpHandle() const { return m_bitmap; }

private:
    unsigned m_picId;
    unsigned m_bitmap;
};

// Permanently disabled: the flag is cleared once and SetEnabled does nothing. Its command is 0 and
// its label "-", so a search for either value can return a separator.
class kvoSeparatorItem : public kvoMenuItem {
public:
    kvoSeparatorItem() : kvoMenuItem("-", 0, 0, 0, nullptr, 0, 0) { m_enabled = 0; }
    void SetEnabled(short) override {}
};

// A node of the menu tree. After a successful add the menu owns the item or submenu and deletes
// it, so the same object must not be added twice or deleted by the caller. m_entries[0] stands for
// platform position 1, and that correspondence must survive every change.
class kvoMenu {
public:
    // The root menu of a bar: a new platform menu bar holding only the application menu.
    explicit kvoMenu(unsigned barId)
        : m_handle(SYS_CreateMenuBar()), m_cmd(barId), m_isRoot(true) {}
    kvoMenu(const char* label, unsigned command, short inBar)
        : m_handle(SYS_CreatePopupMenu(label ? label : "", command, inBar)), m_cmd(command),
          m_label(label ? label : "") {}
    // Children are deleted first, while this menu's own handle still exists. A bar's root and an
    // ordinary menu are then released through different platform calls.
    virtual ~kvoMenu() {
        for (Entry& e : m_entries)
            Free(e);
        m_entries.clear();
        if (m_isRoot) {
            if (m_handle) SYS_DestroyMenuBar(m_handle);
        } else if (m_handle) {
            SYS_DestroyPopupMenu(m_handle, m_cmd);
        }
    }
    kvoMenu(const kvoMenu&) = delete;
    kvoMenu& operator=(const kvoMenu&) = delete;

    // Each add records the entry only when the platform appended it, so records and platform
    // positions stay in step (a full menu refuses with 0).
    short AddItem(kvoMenuItem* item) {
        // On a result of 0 the caller still owns the item and has to delete it, as
        // kvoMenuBar::AppendItem does.
        if (!item) return 0;
        char mods = 0;
        const char key = item->Shortcut(&mods);
        const short added = Append(1, item, nullptr, [&] {
            return SYS_AddMenuItem(m_handle, item->Cmd(), item->Label() ? item->Label() : "", key);
        });
        return added;
    }
    // The overload is picked by the pointer's static type. A bitmap item passed as a kvoMenuItem*
    // takes the text route and is added with its label "bitmap".
    short AddItem(kvoBitmapItem* item) {
        if (!item) return 0;
        const short added = Append(2, item, nullptr, [&] {
            return SYS_AddBitmapMenuItem(m_handle, item->Cmd(),
                                         static_cast<short>(item->BmpHandle()));
        });
        return added;
    }
    short AddSeparatorItem() {
        auto* sep = new kvoSeparatorItem;
        // No caller ever sees this pointer, so Append deletes the separator itself when the add is
        // refused.
        return Append(3, sep, nullptr, [&] { return SYS_AddMenuSeparator(m_handle); });
    }
    short AddItem(kvoMenu* sub) {
        if (!sub) return 0;
        // Command and title are read from the submenu at this moment; a later title change has to
        // go through its SetLabel.
        const short added = Append(4, nullptr, sub, [&] {
            return SYS_AddSubMenu(m_handle, sub->m_handle, sub->m_cmd, sub->m_label.c_str());
        });
        return added;
    }

    // Asks the platform and not the records. Append depends on that to see whether an add took
    // effect; Records gives the other count.
    short CountItems() const { return static_cast<short>(SYS_CountMenuItems(m_handle)); }
    // Returns a 1-based position, or -1 when the item is not directly in this menu; submenus are
    // not searched.
    int IndexOf(const kvoMenuItem* item) const {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].kind >= 1 && m_entries[i].kind <= 3 && m_entries[i].item == item)
                return static_cast<int>(i + 1);
        return -1;
    }
    int IndexOf(const kvoMenu* sub) const {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].kind == 4 && m_entries[i].sub == sub) return static_cast<int>(i + 1);
        return -1;
    }
    // Null for a position outside 1 to the record count, and also for a position that holds a
    // submenu. Callers can therefore pass a platform pick without checking it first.
    kvoMenuItem* ItemAt(int position) const {
        if (position < 1 || position > static_cast<int>(m_entries.size())) return nullptr;
        const Entry& e = m_entries[static_cast<size_t>(position - 1)];
        return e.kind >= 1 && e.kind <= 3 ? e.item : nullptr;
    }
    kvoMenu* SubmenuAt(int position) const {
        if (position < 1 || position > static_cast<int>(m_entries.size())) return nullptr;
        const Entry& e = m_entries[static_cast<size_t>(position - 1)];
        return e.kind == 4 ? e.sub : nullptr;
    }
    long Records() const { return static_cast<long>(m_entries.size()); }

    // Depth first in menu order, so with duplicate commands the earliest one wins. A submenu's own
    // command is not compared, only the items inside it.
    kvoMenuItem* FindItem(unsigned command) const {
        for (const Entry& e : m_entries) {
            if (e.kind >= 1 && e.kind <= 3 && e.item->Cmd() == command) return e.item;
            if (e.kind == 4)
                if (kvoMenuItem* hit = e.sub->FindItem(command)) return hit;
        }
        return nullptr;
    }
    // Exact, case-sensitive comparison, in the same order as the search by command. Items without
    // a label are skipped, since strcmp must not get null.
    kvoMenuItem* FindItem(const char* label) const {
        if (!label) return nullptr;
        for (const Entry& e : m_entries) {
            if (e.kind >= 1 && e.kind <= 3 && e.item->Label() &&
                std::strcmp(e.item->Label(), label) == 0)
                return e.item;
            if (e.kind == 4)
                if (kvoMenuItem* hit = e.sub->FindItem(label)) return hit;
        }
        return nullptr;
    }
    // Reads the flags kept in the items, not the platform's check marks, and stops at the first
    // one set.
    kvoMenuItem* FindChecked() const {
        for (const Entry& e : m_entries) {
            if (e.kind >= 1 && e.kind <= 3 && e.item->IsChecked()) return e.item;
            if (e.kind == 4)
                if (kvoMenuItem* hit = e.sub->FindChecked()) return hit;
        }
        return nullptr;
    }
    // Compares with the id times 256, so menu 3 is found only if it was made with command 768.
    // Only menus below this one are examined; a caller that may mean this menu tests it
    // separately, as kvoPopupMenu::_Manage does.
    kvoMenu* FindMenu(unsigned menuId) const {
        for (const Entry& e : m_entries) {
            if (e.kind != 4) continue;
            if (e.sub->m_cmd == menuId * 256) return e.sub;
            if (kvoMenu* hit = e.sub->FindMenu(menuId)) return hit;
        }
        return nullptr;
    }

    short RemoveItem(int position) {
        if (position < 1 || position > static_cast<int>(m_entries.size())) return 0;
        // Works on a copy: Free clears the copy's pointers, and the record that still holds the
        // old ones is erased right after.
        Entry e = m_entries[static_cast<size_t>(position - 1)];
        if (e.kind < 1 || e.kind > 4) return 0;
        Free(e);
        m_entries.erase(m_entries.begin() + (position - 1));
        // The platform entry goes too, so that the positions after it move down by one on both
        // sides.
        SYS_DeleteMenuItem(m_handle, static_cast<unsigned>(position));
        return 1;
    }
    // Passes straight to the platform and leaves the item's own enabled flag as it was;
    // kvoMenuItem::SetEnabled updates both. SetChecked below works the same way.
    short SetEnabled(int position, short on) {
        return SYS_EnableMenuItem(m_handle, static_cast<unsigned>(position), on);
    }
    short SetChecked(int position, short on) {
        return SYS_CheckMenuItem(m_handle, static_cast<unsigned>(position), on);
    }
    // Retitles this menu's own position in the menu that holds it.
    virtual void SetLabel(const char* text) {
        // A menu not yet added to another, a bar's root included, has no position to retitle, and
        // its stored label stays unchanged.
        if (!m_super) return;
        // Directly under a bar's root only the stored label changes; no platform call is made.
        if (!m_super->m_isRoot) {
            const int pos = m_super->IndexOf(this);
            if (pos > 0)
                SYS_SetMenuItemString(m_super->m_handle, static_cast<unsigned>(pos),
                                      text ? text : "");
        }
        m_label = text ? text : "";
    }

    unsigned Handle() const { return m_handle; }
    unsigned Cmd() const { return m_cmd; }
    const char* Label() const { return m_isRoot ? nullptr : m_label.c_str(); }
    kvoMenu* Supermenu() const { return m_super; }
    unsigned Superitem() const { return 0; }
    short IsEnabled() const { return 1; }
    bool IsRoot() const { return m_isRoot; }
    // Adopts whatever SYS_GetMenuBar returns, so each later call on this menu uses that handle,
    // the one in the destructor included.
    void SetHandle(short replace) { m_handle = SYS_GetMenuBar(replace ? m_handle : 0); }
    void SetOwnerDraw(int position) { SYS_SetOwnerDraw(m_handle, static_cast<unsigned>(position)); }

private:
    // The kind tells which pointer is set: 1 text item, 2 bitmap item and 3 separator use item; 4
    // uses sub. The other pointer is null.
    struct Entry {
        char kind;
        kvoMenuItem* item;
        kvoMenu* sub;
    };

    // Shared by all adds: runs the platform call, checks that it took effect, and only then sets
    // the back pointer and the record. If the count goes from 4 to 5, the new record becomes
    // m_entries[4], position 5. If it stays at 4, the result is 0 and nothing is recorded.
    template <class PlatformAdd>
    short Append(char kind, kvoMenuItem* item, kvoMenu* sub, PlatformAdd add) {
        const short before = CountItems();
        const short result = static_cast<short>(add());
        // A bar's root holds the bar's menus, which the platform placed when they were made.
        const bool appended = m_isRoot ? result != 0 : CountItems() > before;
        if (!result || !appended) {
            // Only separators are deleted here; for the other kinds the caller still holds the
            // pointer and keeps ownership.
            if (kind == 3) delete item;
            return 0;
        }
        if (item) item->m_menu = this;
        if (sub) sub->m_super = this;
        m_entries.push_back(Entry{kind, item, sub});
        return result;
    }
    // Deleting a submenu runs its destructor, which frees everything below it in turn.
    static void Free(Entry& e) {
        if (e.kind == 4)
            delete e.sub;
        else if (e.kind >= 1 && e.kind <= 3)
            delete e.item;
        e.item = nullptr;
        e.sub = nullptr;
    }

    unsigned m_handle;
    unsigned m_cmd;
    std::vector<Entry> m_entries;
    std::string m_label;
    // Set when another menu takes this one in. It does not own; ownership runs downward only.
    kvoMenu* m_super = nullptr;
    bool m_isRoot = false;
};

// Defined after kvoMenu because it calls sub->Label(). The title is copied once, and the item does
// not own the submenu: its destructor leaves m_sub alone.
inline kvoMenuItem::kvoMenuItem(kvoMenu* sub, unsigned command)
    : kvoMenuItem(sub ? sub->Label() : nullptr, command, 0, 0, nullptr, 0, 0) {
    m_sub = sub;
}

// The flag is stored even when the item is in no menu, but adding the item does not pass it on.
// Call this after the add for the platform to show the state; SetChecked follows the same rule.
inline void kvoMenuItem::SetEnabled(short on) {
    if (m_menu) {
        const int pos = m_menu->IndexOf(this);
        if (pos > 0) SYS_EnableMenuItem(m_menu->Handle(), static_cast<unsigned>(pos), on);
    }
    m_enabled = on;
}

inline void kvoMenuItem::SetChecked(short on) {
    if (m_menu) {
        const int pos = m_menu->IndexOf(this);
        if (pos > 0) SYS_CheckMenuItem(m_menu->Handle(), static_cast<unsigned>(pos), on);
    }
    m_checked = on;
}

inline void kvoMenuItem::SetLabel(const char* text) {
    // Unlike the enabled and checked flags, a label set before the item is in a menu is dropped.
    if (!m_menu) return;
    const int pos = m_menu->IndexOf(this);
    if (pos > 0)
        SYS_SetMenuItemString(m_menu->Handle(), static_cast<unsigned>(pos), text ? text : "");
    // From here on Label() is never null; a null text has become an empty label.
    m_hasLabel = true;
    m_label = text ? text : "";
}

inline void kvoMenuItem::SetOwnerDraw() {
    if (!m_menu) return;
    const int pos = m_menu->IndexOf(this);
    if (pos > 0) SYS_SetOwnerDraw(m_menu->Handle(), static_cast<unsigned>(pos));
}

// A menu bar: its root menu holds the bar's menus. The default bar has no menus (a stand-in
// that answers nothing); the application's bars are built with their id.
class kvoMenuBar {
public:
    kvoMenuBar() = default;
    explicit kvoMenuBar(unsigned barId) : m_barId(barId), m_root(new kvoMenu(barId)) {}
    virtual ~kvoMenuBar() { delete m_root; }
    kvoMenuBar(const kvoMenuBar&) = delete;
    kvoMenuBar& operator=(const kvoMenuBar&) = delete;

    kvoMenu* Menu() const { return m_root; }
    void Finalize() {
        if (m_root) m_root->SetHandle(0);
    }
    // m_active decides which bar the action hook picks, so it changes together with the platform's
    // bar.
    void SetMenuBar(short on) {
        if (!m_root) return;
        if (!on) {
            m_active = 0;
            m_root->SetHandle(1);
        } else {
            m_active = 1;
            SYS_SetMenuBar(m_root->Handle());
        }
    }
    virtual bool Active() const { return m_active != 0; }
    void Draw() { SYS_DrawMenuBar(); }

    // The item with that command anywhere in the bar; its callback's result, 0 when none.
    short Action(unsigned command) {
        kvoMenuItem* item = m_root ? m_root->FindItem(command) : nullptr;
        return item ? item->Callback() : 0;
    }
    // A pick of the platform: the menu with that id, then the item at the position.
    virtual void Action(short menuId, short position) { ActionAt(menuId, position); }
    short ActionAt(unsigned short menuId, unsigned short position) {
        // The position counts from 1 and separators take up a place. A position that holds a
        // submenu yields no item, and the result is 0.
        kvoMenu* menu = m_root ? m_root->FindMenu(menuId) : nullptr;
        kvoMenuItem* item = menu ? menu->ItemAt(position) : nullptr;
        return item ? item->Callback() : 0;
    }
    virtual void CheckItem(short menuId, short item, short on) {
        if (!m_root) return;
        // Going through unsigned short keeps a negative short from being sign-extended: -1 becomes
        // 65535.
        const unsigned m = static_cast<unsigned short>(menuId),
                       n = static_cast<unsigned short>(item);
        // The command is tried first, anywhere in the bar: menu 3, item 5 looks for 773. If no
        // item carries it, 5 is taken as a position in menu 3. EnableItem resolves its arguments
        // the same way.
        if (kvoMenuItem* it = m_root->FindItem(m * 256 + n))
            it->SetChecked(on);
        else if (kvoMenu* menu = m_root->FindMenu(m))
            menu->SetChecked(static_cast<int>(n), on);
    }
    virtual void EnableItem(short menuId, short item, short on) {
        if (!m_root) return;
        const unsigned m = static_cast<unsigned short>(menuId),
                       n = static_cast<unsigned short>(item);
        if (kvoMenuItem* it = m_root->FindItem(m * 256 + n))
            it->SetEnabled(on);
        else if (kvoMenu* menu = m_root->FindMenu(m))
            menu->SetEnabled(static_cast<int>(n), on);
    }
    virtual void SetString(short menuId, short item, const char* text) {
        if (!m_root) return;
        const unsigned m = static_cast<unsigned short>(menuId),
                       n = static_cast<unsigned short>(item);
        // When no item has the command, the menu itself is retitled, whatever the item number was.
        // With menu 3 and item 0 the search is for 768, which is the menu's own command, and item
        // searches do not match menus.
        if (kvoMenuItem* it = m_root->FindItem(m * 256 + n))
            it->SetLabel(text);
        else if (kvoMenu* menu = m_root->FindMenu(m))
            menu->SetLabel(text);
    }
    void GetString(unsigned menuId, unsigned item, char* buffer, unsigned size) const {
        if (!buffer || !size) return;
        // Emptied first, so an unknown item or one without a label leaves an empty string.
        buffer[0] = 0;
        kvoMenuItem* it = m_root ? m_root->FindItem(menuId * 256 + item) : nullptr;
        if (it && it->Label()) {
            std::strncpy(buffer, it->Label(), size - 1);
            // strncpy writes no terminator when the label fills the space. With size 8, seven
            // characters are copied at most and buffer[7] ends the string.
            buffer[size - 1] = 0;
        }
    }
    void UnCheckAll(unsigned menuId) {
        kvoMenu* menu = m_root ? m_root->FindMenu(menuId) : nullptr;
        if (!menu) return;
        const int n = menu->CountItems();
        // ItemAt gives null for submenus, so their contents keep their check marks.
        for (int p = 1; p <= n; ++p)
            if (kvoMenuItem* it = menu->ItemAt(p)) it->SetChecked(0);
    }
    // Whether the bar holds the menu.
    virtual bool HasMenu(short menuId) const {
        return m_root && m_root->FindMenu(static_cast<unsigned short>(menuId));
    }
    // Appends an item with its command number (menu << 8 | item), run through the bar's item
    // callback like every other item.
    virtual void AppendItem(short menuId, const char* text, long command) {
        kvoMenu* menu = m_root ? m_root->FindMenu(static_cast<unsigned short>(menuId)) : nullptr;
        if (!menu || !text) return;
        // The callback is copied into the item, so a later SetAppendCallback affects only items
        // appended after it. Command 773 is split into the words 3 and 5.
        auto* item = new kvoMenuItem(text, static_cast<unsigned>(command), 0, 0, m_appendCallback,
                                     static_cast<unsigned>(command >> 8),
                                     static_cast<unsigned>(command & 0xFF));
        if (!menu->AddItem(item)) delete item;
    }
    // The callback items appended at run time carry (menu id, item).
    void SetAppendCallback(kvoMenuCallback callback) { m_appendCallback = callback; }
    kvoMenuCallback AppendCallback() const { return m_appendCallback; }
    virtual void DeleteToEnd(unsigned menuId, unsigned fromPosition) {
        kvoMenu* menu = m_root ? m_root->FindMenu(menuId) : nullptr;
        if (!menu) return;
        // Runs from the end so that no remaining position shifts before its turn. With 6 records
        // and a start of 4 it removes 6, 5 and 4. The test against 1 ends the loop when the start
        // is 0.
        for (long p = menu->Records(); p >= static_cast<long>(fromPosition) && p >= 1; --p)
            menu->RemoveItem(static_cast<int>(p));
    }
    void DeleteLastItem(unsigned menuId) {
        kvoMenu* menu = m_root ? m_root->FindMenu(menuId) : nullptr;
        // For an empty menu this asks for position 0, which RemoveItem refuses.
        if (menu) menu->RemoveItem(static_cast<int>(menu->Records()));
    }
    unsigned BarId() const { return m_barId; }

private:
    unsigned m_barId = 0;
    short m_active = 0;
    kvoMenu* m_root = nullptr;
    kvoMenuCallback m_appendCallback = nullptr;
};

// The full menu bar and the bar shown without a drawing; null until built.
inline kvoMenuBar* menuBar = nullptr;
inline kvoMenuBar* menuBarSmall = nullptr;

// Lets the platform's event poll run picks on the active bar and enable items of the main bar;
// the toolkit calls it when it starts (DLGC_Init), and tests that set the bars themselves.
inline void MENUBAR_InstallPlatformHooks() {
    SysMenuBarHooks hooks;
    // The globals are read at each pick, so the hooks may be installed before the bars exist and
    // follow later changes. If both bars are active, the main one gets the pick.
    hooks.action = [](short menuId, short item) {
        if (menuBar && menuBar->Active())
            menuBar->Action(menuId, item);
        else if (menuBarSmall && menuBarSmall->Active())
            menuBarSmall->Action(menuId, item);
    };
    hooks.enableItem = [](short menuId, short item, short on) {
        if (menuBar) menuBar->EnableItem(menuId, item, on);
    };
    SYS_SetMenuBarHooks(hooks);
}

// A context menu built on the fly and shown at the mouse.
class kvoPopupMenu {
public:
    // The root here is an ordinary menu and not a bar's root, so adds must raise the platform's
    // count and it is released as a pop-up menu.
    explicit kvoPopupMenu(unsigned menuId)
        : m_root(new kvoMenu("popup", menuId * 256, 0)), m_menuId(menuId) {}
    ~kvoPopupMenu() { delete m_root; }
    kvoPopupMenu(const kvoPopupMenu&) = delete;
    kvoPopupMenu& operator=(const kvoPopupMenu&) = delete;

    // The returned pointer is still owned by the menu; null means the platform refused the item.
    // Items get no callback because Manage reports the pick as a number. Keep item within 1 to
    // 255, since only the low byte comes back and 0 means none.
    kvoMenuItem* AddItem(unsigned item, const char* label) {
        auto* it = new kvoMenuItem(label, m_menuId * 256 + item, 0, 0, nullptr, 0, 0);
        if (!m_root->AddItem(it)) {
            delete it;
            return nullptr;
        }
        return it;
    }
    short AddItem(kvoMenu* sub) { return m_root->AddItem(sub); }
    short AddSeparator(unsigned) { return m_root->AddSeparatorItem(); }
    // Takes a position counted from 1, separators included, and not the item number given to
    // AddItem. CheckItem and GetString count the same way.
    void EnableItem(int position, short on) {
        if (kvoMenuItem* it = m_root->ItemAt(position)) it->SetEnabled(on);
    }
    void CheckItem(int position, short on) {
        if (kvoMenuItem* it = m_root->ItemAt(position)) it->SetChecked(on);
    }
    void GetString(int position, char* buffer, unsigned size) const {
        if (!buffer || !size) return;
        buffer[0] = 0;
        kvoMenuItem* it = m_root->ItemAt(position);
        if (it && it->Label()) {
            std::strncpy(buffer, it->Label(), size - 1);
            buffer[size - 1] = 0;
        }
    }
    short CountItems() const { return m_root->CountItems(); }
    kvoMenu* Menu() const { return m_root; }

    // Shows the menu over a window at the global point; the chosen item's number, 0 for none.
    int Manage(const SysToolkitControl* dialog, int x, int y, int position, unsigned* menuIdOut) {
        return _Manage(dialog ? dialog->GetSysObj() : 0, x, y, position, menuIdOut);
    }
    int Manage(short windowId, int x, int y, int position, unsigned* menuIdOut) {
        long handle = 0;
        // Without a platform window the result is -1, the menu is not shown and menuIdOut is not
        // written.
        if (!SYS_GetOSWinId(windowId, handle) || !handle) return -1;
        return _Manage(static_cast<unsigned>(handle), x, y, position, menuIdOut);
    }

private:
    int _Manage(unsigned window, int x, int y, int position, unsigned* menuIdOut) {
        if (MENU_hideToolTipHook) MENU_hideToolTipHook(1);
        short id = 0;
        const int chosen =
            SYS_TrackPopupMenu(window, m_root->Handle(), static_cast<short>(x),
                               static_cast<short>(y), static_cast<short>(position), &id);
        const unsigned menuId = static_cast<unsigned short>(id);
        if (menuIdOut) *menuIdOut = menuId;
        // The root is compared separately because FindMenu looks only at the menus below it.
        kvoMenu* menu = menuId == m_menuId ? m_root : m_root->FindMenu(menuId);
        // With an id that matches no menu in the tree, the platform's number is returned as it
        // came.
        if (!menu) return chosen;
        kvoMenuItem* it = menu->ItemAt(chosen);
        // Turns the position back into the item number. If item 5 of menu 3 stands at position 2,
        // the pick 2 finds command 773, whose low byte is 5. A position without an item gives 0.
        return it ? static_cast<int>(it->Cmd() & 0xFF) : 0;
    }

    kvoMenu* m_root;
    unsigned m_menuId;
};
