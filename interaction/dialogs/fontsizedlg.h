#pragma once
// The Set Text Size dialog, for text sizes and pen weights: a number with an optional unit word
// and a unit list. Sizes in and out are signed: v >= 0 is v points, v < 0 is -v inches. The
// exact value is kept while the user only switches units; the last chosen unit is remembered.

#include "interaction/ui/dialogc.h"

class kvoFontSizeDlgC : public kvoDialog {
public:
    enum : unsigned { kSize = 101, kUnits = 104 };
    static constexpr int kUnitCount = 9;

    kvoFontSizeDlgC(double* size, const char* unitText, unsigned mode, unsigned flags);
    ~kvoFontSizeDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The unit id of drop-down item n: -1, 1, 2, 3, 4, 5, 9, 6, 10.
    static short IndexToUnit(int n);
    // The unit a typed word names: an abbreviation exactly, else the first name it begins (an
    // empty word gives points); 0 when none.
    static short UnitOfWord(const char* word, int* listIndex);

    short TextUnit() const { return m_textUnit; }
    unsigned CurrentIndex() const { return m_curIndex; }
    double Inches() const { return m_inches; }

private:
    void SetFormatControlText(unsigned id, double value, short unit);
    void _UnitsChanged(unsigned index);
    void _SaveSettings();
    unsigned _RestoreSettings();
    void evtES_Size();
    void evtSYS_OID_OK();
    void SelectItem(unsigned index);

    double* m_size;
    bool m_controls = false;
    double m_inches = 0;
    float m_typed = 0;
    short m_textUnit = 10;
    short m_selUnit = 10;
    unsigned m_curIndex = 0;
    unsigned m_lastChosen = 0;
    char m_lastWritten[65] = {};
    bool m_typing = false;
    bool m_selecting = false;
};

// The dialog on a signed size, with the caller's unit text and a window title; 1 after OK with
// the size set, 0 otherwise (and for a null unit text).
short DLG_FontSize(double* size, char* unitText, const char* title);
