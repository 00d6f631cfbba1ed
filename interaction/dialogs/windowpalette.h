#pragma once
// A modeless palette the Window menu shows and hides: made on first showing, its row checked
// while it is shown, its start-up setting ("DisplayAtStartup") kept in the dialogs ini file under
// the palette's own section. The palettes keep one of these and hand it their commands.

#include "interaction/ui/dialogc.h"

class kvoWindowPaletteBase {
public:
    using Factory = kvoDialog* (*)();
    static constexpr short kShow = 1, kHide = -1, kToggle = -2, kDestroy = 0;
    static constexpr short kAtStartUp = 99, kAtQuit = 100;

    kvoWindowPaletteBase(short windowItem, const char* section, Factory make)
        : m_item(windowItem), m_section(section), m_make(make) {}
    kvoWindowPaletteBase(kvoWindowPaletteBase const&) = delete;
    kvoWindowPaletteBase& operator=(kvoWindowPaletteBase const&) = delete;

    // 1 shows (made when missing), -1 hides, -2 toggles, 0 destroys, 99 shows it when it was
    // shown at the last quit, 100 stores whether it is shown. 1 when it is shown afterwards.
    short Command(short how);
    // Out of its collapse modes and expanded, then onto the screen (non-zero) or hidden.
    void OnScreen(short force);
    // The application's shown flag of the Window row and the row's check mark.
    void CheckItem(short on) const;
    bool Shown() const { return m_dialog && m_dialog->IsManaged(); }
    kvoDialog* Dialog() const { return m_dialog; }

private:
    void Show();

    short m_item;
    const char* m_section;
    Factory m_make;
    kvoDialog* m_dialog = nullptr;
};

template <class Palette> class kvoWindowPalette : public kvoWindowPaletteBase {
public:
    kvoWindowPalette(short windowItem, const char* section)
        : kvoWindowPaletteBase(windowItem, section,
                               [] { return static_cast<kvoDialog*>(new Palette(0, 0x8000000)); }) {}
    Palette* Get() const { return static_cast<Palette*>(Dialog()); }
};
