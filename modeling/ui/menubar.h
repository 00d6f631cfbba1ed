#pragma once
// LEAST FORM of the toolkit's menu bar, until menus are built: no menu bar is installed, and a
// bar runs no commands.

// A menu bar of the toolkit.
class kvoMenuBar {
public:
    virtual ~kvoMenuBar() = default;
    // Whether this bar is the one installed.
    virtual bool Active() const { return false; }
    // Runs the command of the item.
    virtual void Action(short menu, short item) {
        (void)menu;
        (void)item;
    }
    virtual void EnableItem(short menu, short item, short on) {
        (void)menu;
        (void)item;
        (void)on;
    }
    virtual void CheckItem(short menu, short item, short on) {
        (void)menu;
        (void)item;
        (void)on;
    }
    // Sets the label of an item.
    virtual void SetString(short menu, short item, const char* text) {
        (void)menu;
        (void)item;
        (void)text;
    }
    // Whether the bar has the menu; removes its items from item on; appends an item with its
    // command number (menu << 8 | item).
    virtual bool HasMenu(short menu) const {
        (void)menu;
        return false;
    }
    virtual void DeleteToEnd(short menu, short item) {
        (void)menu;
        (void)item;
    }
    virtual void AppendItem(short menu, const char* text, long command) {
        (void)menu;
        (void)text;
        (void)command;
    }
};

// The full menu bar and the bar shown without a drawing; null until built.
inline kvoMenuBar* menuBar = nullptr;
inline kvoMenuBar* menuBarSmall = nullptr;
