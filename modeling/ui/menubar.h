#pragma once
// LEAST FORM of the toolkit's menus, until the toolkit builds them over the platform's menus:
// menu bars, menus and items held as data (positions, item numbers, commands, key equivalents,
// callbacks, enabled and checked states), with the toolkit's searches, but nothing drawn.

#include <memory>
#include <string>
#include <vector>

class kvoMenu;

// A menu item: its command is menu id x 256 + item number; choosing it runs the callback with
// the two callback data (the menu id and the item number by convention).
class kvoMenuItem {
public:
    using Callback_t = short (*)(unsigned, unsigned);
    kvoMenuItem(const char* label, unsigned command, char key, char modifiers, Callback_t callback,
                unsigned data1, unsigned data2)
        : m_command(command), m_data1(data1), m_data2(data2), m_callback(callback),
          m_label(label ? label : ""), m_modifiers(modifiers), m_key(key) {}
    virtual ~kvoMenuItem() = default;

    virtual void SetEnabled(short on) { m_enabled = on; }
    virtual void SetChecked(short on) { m_checked = on; }
    virtual void SetLabel(const char* text) {
        if (m_menu) m_label = text ? text : "";
    }
    short IsEnabled() const { return m_enabled; }
    short IsChecked() const { return m_checked; }
    char Shortcut(char* modifiers = nullptr) const {
        if (modifiers) *modifiers = m_modifiers;
        return m_key;
    }
    unsigned Cmd() const { return m_command; }
    const char* Label() const { return m_label.c_str(); }
    kvoMenu* Menu() const { return m_menu; }
    // Runs the callback; 0 when there is none.
    short Callback() const { return m_callback ? m_callback(m_data1, m_data2) : 0; }

private:
    friend class kvoMenu;
    unsigned m_command;
    unsigned m_data1, m_data2;
    Callback_t m_callback;
    std::string m_label;
    kvoMenu* m_menu = nullptr;
    char m_modifiers;
    char m_key;
    short m_checked = 0;
    short m_enabled = 1;
};

// A separator: a position without number or command.
class kvoSeparatorItem : public kvoMenuItem {
public:
    kvoSeparatorItem() : kvoMenuItem("-", 0, 0, 0, nullptr, 0, 0) { kvoMenuItem::SetEnabled(0); }
    void SetEnabled(short) override {}
};

// A menu: its entries by position (items, separators and sub-menus); command = menu id x 256.
class kvoMenu {
public:
    // The root menu of a bar.
    explicit kvoMenu(unsigned barId) : m_command(barId), m_root(true) {}
    kvoMenu(const char* label, unsigned command, short inBar)
        : m_command(command), m_label(label ? label : "") {
        (void)inBar;
    }
    virtual ~kvoMenu() = default;
    kvoMenu(const kvoMenu&) = delete;
    kvoMenu& operator=(const kvoMenu&) = delete;

    short AddItem(kvoMenuItem* item) {
        item->m_menu = this;
        m_entries.push_back(Entry{std::unique_ptr<kvoMenuItem>(item), nullptr, 0, 0});
        return 1;
    }
    short AddSeparatorItem() { return AddItem(new kvoSeparatorItem()); }
    short AddItem(kvoMenu* sub) {
        sub->m_super = this;
        m_entries.push_back(Entry{nullptr, std::unique_ptr<kvoMenu>(sub), 1, 0});
        return 1;
    }
    short CountItems() const { return static_cast<short>(m_entries.size()); }
    // The item (or separator) at a 1-based position; null for a sub-menu or outside the menu.
    kvoMenuItem* ItemAt(int position) const {
        if (position < 1 || position > CountItems()) return nullptr;
        return m_entries[std::size_t(position - 1)].item.get();
    }
    kvoMenu* SubmenuAt(int position) const {
        if (position < 1 || position > CountItems()) return nullptr;
        return m_entries[std::size_t(position - 1)].sub.get();
    }
    // Depth first in entry order.
    kvoMenuItem* FindItem(unsigned command) const {
        for (const Entry& e : m_entries) {
            if (e.item && e.item->Cmd() == command) return e.item.get();
            if (e.sub)
                if (kvoMenuItem* hit = e.sub->FindItem(command)) return hit;
        }
        return nullptr;
    }
    kvoMenu* FindMenu(unsigned menuId) const {
        for (const Entry& e : m_entries) {
            if (!e.sub) continue;
            if (e.sub->m_command == menuId * 256) return e.sub.get();
            if (kvoMenu* hit = e.sub->FindMenu(menuId)) return hit;
        }
        return nullptr;
    }
    // The first enabled item with the key equivalent (any case), depth first; its menu id and
    // position through the outputs.
    kvoMenuItem* FindKey(char key, unsigned* menuId, short* position) const {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            if (e.item && e.item->Shortcut() && upper(e.item->Shortcut()) == upper(key)) {
                if (menuId) *menuId = m_command / 256;
                if (position) *position = static_cast<short>(i + 1);
                return e.item.get();
            }
            if (e.sub)
                if (kvoMenuItem* hit = e.sub->FindKey(key, menuId, position)) return hit;
        }
        return nullptr;
    }
    // The enable and check marks of a position (a sub-menu's entry among them).
    short SetEnabled(int position, short on) {
        if (position < 1 || position > CountItems() || position > 254) return 0;
        m_entries[std::size_t(position - 1)].enabled = on;
        if (kvoMenuItem* item = ItemAt(position)) item->SetEnabled(on);
        return 1;
    }
    short SetChecked(int position, short on) {
        if (position < 1 || position > CountItems() || position > 254) return 0;
        m_entries[std::size_t(position - 1)].checked = on;
        return 1;
    }
    // The enable mark of a sub-menu's entry.
    short EntryEnabled(int position) const {
        if (position < 1 || position > CountItems()) return 0;
        const Entry& e = m_entries[std::size_t(position - 1)];
        return e.item ? e.item->IsEnabled() : e.enabled;
    }
    short RemoveItem(int position) {
        if (position < 1 || position > CountItems()) return 0;
        m_entries.erase(m_entries.begin() + (position - 1));
        return 1;
    }
    virtual void SetLabel(const char* text) {
        if (m_super) m_label = text ? text : "";
    }
    unsigned Cmd() const { return m_command; }
    const char* Label() const { return m_label.c_str(); }
    kvoMenu* Supermenu() const { return m_super; }

private:
    struct Entry {
        std::unique_ptr<kvoMenuItem> item;
        std::unique_ptr<kvoMenu> sub;
        short enabled;
        short checked;
    };
    unsigned m_command;
    std::string m_label;
    kvoMenu* m_super = nullptr;
    bool m_root = false;
    std::vector<Entry> m_entries;
};

// A menu bar of the toolkit: its root menu holds the bar's menus.
class kvoMenuBar {
public:
    explicit kvoMenuBar(unsigned barId = 0) : m_root(barId) {}
    virtual ~kvoMenuBar() = default;
    kvoMenu* Menu() { return &m_root; }
    const kvoMenu* Menu() const { return &m_root; }
    void Finalize() {}
    // Installs (on) or takes down the bar.
    void SetMenuBar(short on) { m_active = on ? 1 : 0; }
    // Whether this bar is the one installed.
    virtual bool Active() const { return m_active != 0; }
    // Runs the item at a 1-based position of the menu with the id (what a pick reports).
    virtual void Action(short menu, short position) {
        if (kvoMenu* m = FindMenu(static_cast<unsigned>(menu)))
            if (kvoMenuItem* item = m->ItemAt(position)) item->Callback();
    }
    // Runs the item with the command anywhere in the bar; 0 when there is none (or it has no
    // callback).
    short Action(unsigned command) {
        kvoMenuItem* item = m_root.FindItem(command);
        return item ? item->Callback() : 0;
    }
    // The item with command menu x 256 + item, else the position item of the menu.
    virtual void EnableItem(short menu, short item, short on) {
        if (kvoMenuItem* it = m_root.FindItem(Command(menu, item)))
            it->SetEnabled(on);
        else if (kvoMenu* m = FindMenu(static_cast<unsigned>(menu)))
            m->SetEnabled(item, on);
    }
    virtual void CheckItem(short menu, short item, short on) {
        if (kvoMenuItem* it = m_root.FindItem(Command(menu, item)))
            it->SetChecked(on);
        else if (kvoMenu* m = FindMenu(static_cast<unsigned>(menu)))
            m->SetChecked(item, on);
    }
    // Sets the label of an item (or, without such an item, the title of the menu).
    virtual void SetString(short menu, short item, const char* text) {
        if (kvoMenuItem* it = m_root.FindItem(Command(menu, item)))
            it->SetLabel(text);
        else if (kvoMenu* m = FindMenu(static_cast<unsigned>(menu)))
            m->SetLabel(text);
    }
    // The menu with the id: one of the bar's menus or a sub-menu, depth first.
    kvoMenu* FindMenu(unsigned menuId) const { return m_root.FindMenu(menuId); }
    // The pick (menu id << 16 | position) of the item whose key equivalent is key; 0 when none
    // or it is disabled.
    long MenuKey(char key) const {
        unsigned menuId = 0;
        short position = 0;
        const kvoMenuItem* item = m_root.FindKey(key, &menuId, &position);
        if (!item || !item->IsEnabled()) return 0;
        return static_cast<long>(menuId) << 16 | position;
    }

private:
    static unsigned Command(short menu, short item) {
        return static_cast<unsigned>(menu) * 256 + static_cast<unsigned>(item);
    }
    kvoMenu m_root;
    short m_active = 0;
};

// The full menu bar and the bar shown without a drawing; null until built.
inline kvoMenuBar* menuBar = nullptr;
inline kvoMenuBar* menuBarSmall = nullptr;
