/*
 * Gives one-line edit fields a text limit and selection calls, and builds a number field on top
 * that keeps doubles and merge state beside the text. Reading a number goes through ValChanged:
 * both numeric GetText overloads hand their argument straight to it. The inline setters for angle
 * display, angle format and digits just store their setting and do not redraw the field
 * themselves.
 */
#pragma once
// One-line edit fields and number fields (a double shown with the user's number or angle
// settings, read back as an expression or an angle, merging several objects' values), and Calc,
// the small prompt for one number.

#include "interaction/ui/dialogc.h"

class kvoEditControl : public kvoControl {
public:
    kvoEditControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* text,
                   const kvoRect& rect);
    static constexpr short kTextMax = 255;
    short GetTextMax() const { return kTextMax; }
    short SetTextMax(short n);
    short SetSelect(short start, short end);
    // Passes -1 as the start and the position as the end. SelectAll has -1 in the other slot, so
    // the two arguments of SetSelect must not be swapped.
    short ClearSelect(short position) { return SetSelect(-1, position); }
    short SelectAll() { return SetSelect(0, -1); }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
};

class kvoFloatControl : public kvoEditControl {
public:
    // The value of "no single value".
    static constexpr double kMarker = 1.7976931348623157e308;

    kvoFloatControl(kvoDialog* dialog, unsigned id, unsigned flags, double value,
                    const kvoRect& rect);
    kvoFloatControl(kvoDialog* dialog, unsigned id, unsigned flags, float value,
                    const kvoRect& rect);

    using kvoUserObj::GetText;
    using kvoUserObj::SetText;
    virtual short SetText(double value, unsigned char digits, unsigned char code2);
    virtual short SetText(float value, unsigned char digits, unsigned char code2);
    // Returns 1 whatever ValChanged reports. A caller that needs that result has to call
    // ValChanged itself.
    virtual short GetText(double& value) { return ValChanged(value), 1; }
    virtual short GetText(float& value) { return ValChanged(value), 1; }

    short SetVal(double value);
    short SetVal(float value) { return SetVal(static_cast<double>(value)); }
    short ValChanged(double& value) const;
    short ValChanged(float& value) const;
    short MergeVal(double value);
    short MergeVal(float value);
    short IsAmbiguous(short = 0) const { return m_ambiguous; }
    long MergeCnt() const { return m_mergeCnt; }
    // Hands back the setting it replaces, so a caller can change it for a while and then restore
    // it.
    short CtrlPgHideIfEmpty(short on) {
        const short old = m_hideIfEmpty;
        m_hideIfEmpty = on;
        return old;
    }
    short CtrlPgDisableIfEmpty(short on) {
        const short old = m_disableIfEmpty;
        m_disableIfEmpty = on;
        return old;
    }
    void DisplayAsAngle(short on, short = 0) { m_angle = on; }
    void SetAngleFormat(unsigned format, short = 0) { m_angleFormat = format; }
    // 255 leaves a setting as it is: SetDisplay(3, 255) sets the digits to 3 and keeps m_code2,
    // which starts at 16.
    void SetDisplay(unsigned char digits, unsigned char code2) {
        if (digits != 255) m_digits = digits;
        if (code2 != 255) m_code2 = code2;
    }
    double CurrentValue() const { return m_current; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
    short _CtrlPgManage() override;
    short _CtrlPgActivate(short show) override;
    short _CtrlPgReset() override;

private:
    short ShowValue();

    short m_angle = 0;
    unsigned m_angleFormat;
    unsigned char m_digits = 0;
    unsigned char m_code2 = 16;
    long m_mergeCnt = 1;
    short m_ambiguous = 0;
    double m_merged;
    double m_current;
    short m_hideIfEmpty = 1;
    short m_disableIfEmpty = 0;
};

// Asks for one number; 1 with *value set when OK was pressed and the text evaluated.
short Calc(const char* prompt, double minimum, double maximum, double* value);
