#pragma once
// The two font bars: a font and a size drop-down with Bold and Italic boxes, for texts (opened
// from the text font menu's last item) and for the text of dimensions (the dimension font
// menu's). A change issues the menu command it stands for, which changes the selection under
// one undo step or the defaults; the menus' refresh shows the result back in the bar.

#include "interaction/ui/dialogc.h"

class kvoDropDownControl;
class kvoCheckBtnControl;

// What tells the two bars apart.
struct FontBarKind {
    unsigned title;
    const char* section;
    short fontMenu, sizeMenu, styleMenu;
    void (*command)(short menu, short item);
    void (*refresh)();
};

class kvoFontBarDlg : public kvoDialog {
public:
    enum : unsigned { kFont = 102, kSize = 104, kBold = 105, kItalic = 106 };
    kvoFontBarDlg(FontBarKind const& kind, unsigned flags);
    ~kvoFontBarDlg() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Shows a font item (kind 1), a size item (2) or style bits (3: bit 0 bold, bit 1 italic).
    void Show(unsigned kind, unsigned value);

    kvoDropDownControl* fontList = nullptr;
    kvoDropDownControl* sizeList = nullptr;
    kvoCheckBtnControl* bold = nullptr;
    kvoCheckBtnControl* italic = nullptr;
    int32_t curFont = 1, curSize = 1;

private:
    FontBarKind const& m_kind;
};

class kvoSelectFontDlgC : public kvoFontBarDlg {
public:
    kvoSelectFontDlgC(unsigned userValue, unsigned flags);
};
class kvoSelectDimFontDlgC : public kvoFontBarDlg {
public:
    kvoSelectDimFontDlgC(unsigned userValue, unsigned flags);
};

kvoSelectFontDlgC* DLG_SelectFontPalette();
kvoSelectDimFontDlgC* DLG_SelectDimFontPalette();
// Installs both bars behind their menu items and the menus' refresh.
void DLG_InstallFontBars();
