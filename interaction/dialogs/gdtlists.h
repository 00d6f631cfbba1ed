#pragma once
// The symbol lists of the geometric tolerance dialogs (glyphs of the tolerance symbol font, item 0
// standing for no choice), the frame-style sketch button, and the number text the dialogs share.

#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"

// A drop-down whose item k (1 to n) is the stored value k; item 0 is empty and stands for -1.
class kvoGDTListControl : public kvoDropDownControl {
public:
    // -1 selects item 0; a value the list refuses selects item 0 as well.
    short SetCurItem(short value);
    // The value of the current item: 1 to n, -1 for item 0 or when nothing is selected.
    short GetCurValue();
    short ItemCount() const { return m_count; }

protected:
    // symbols: character ids of the symbol font (null for plain texts).
    kvoGDTListControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                      const short* symbols, short count, bool symbolFont);
    void AddTextItem(const char* text);

private:
    short m_count = 0;
};

class DDGeomCharac : public kvoGDTListControl {
public:
    DDGeomCharac(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};
class DDTolShape : public kvoGDTListControl {
public:
    DDTolShape(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};
class DDTolModMatCond : public kvoGDTListControl {
public:
    DDTolModMatCond(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
    short GetCurItem() { return GetCurValue(); }
};
class DDTolModOther : public kvoGDTListControl {
public:
    DDTolModOther(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};
class DDProjTolZone : public kvoGDTListControl {
public:
    DDProjTolZone(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};
class DDFeature : public kvoGDTListControl {
public:
    DDFeature(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};
class DDMinMaxAvg : public kvoGDTListControl {
public:
    DDMinMaxAvg(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};
class DDTolType : public kvoGDTListControl {
public:
    DDTolType(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};

// The sketch of one frame layout; a click checks its radio (and unchecks the others) and goes on
// to the page.
class kvoFrameBtnControl : public kvoDrawnBtnControl {
public:
    kvoFrameBtnControl(kvoDialog* dialog, unsigned id, unsigned radioId, const kvoRect& rect,
                       unsigned flags);
    unsigned RadioId() const { return m_radioId; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;

private:
    void DrawSketch(const kvoRect& bounds) const;
    unsigned m_radioId;
};

// value with up to 16 decimals, trailing zeros dropped.
const char* GDT_FormatValue(double value, char* text, unsigned size);
// The value in the current length unit, formatted as above.
const char* GDT_FormatLength(double inches, char* text, unsigned size);

// Runs a tolerance dialog modally: through the test script when one is set (after the shown
// event; the script's clicks end the dialog), else the toolkit's loop. 1 after OK.
#include <functional>
using DLG_GDTScript = std::function<void(kvoDialog& dialog)>;
DLG_GDTScript& DLG_GDTScriptSlot();
short GDT_RunDialog(kvoDialog& dialog);
