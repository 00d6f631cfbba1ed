// Edit and number fields: text changes, reading numbers back, merging, and Calc.

#include "interaction/ui/ctrledit.h"

#include "display/windows/window.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/selection/entsel.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <cmath>
#include <cstring>

namespace {
// Passed for both format codes where a value is shown without a new choice of format.
constexpr unsigned char kKeep = 255;
}

kvoEditControl::kvoEditControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* text,
                               const kvoRect& rect)
    : kvoControl(dialog, kvoTypeEdit, id, flags) {
    if (!dialog) return;
    kvoRect r = rect;
    // A field of 20 units or less is made taller: top 100 and bottom 115 count as 16, so the
    // bottom becomes 121. From 21 units on the rectangle is kept.
    if (r.bottom - r.top + 1 <= 20) r.bottom = static_cast<short>(r.top + 21);
    m_sysObj = SYS_CreateEdit(dialog->GetSysObj(), id, r, text ? text : "", flags);
}

short kvoEditControl::SetTextMax(short n) {
    return SYS_SetEditMax(m_sysObj, n);
}

short kvoEditControl::SetSelect(short start, short end) {
    return m_sysObj ? SYS_SetEditSelect(m_sysObj, start, end) : 0;
}

short kvoEditControl::_HandleEvent(kvoDialog*, kvoEvent& event) {
    if (event.m_group != 8 || event.m_reason != kEvTextChange) return 0;
    // Only a key typed into the field ends the tool: the program setting the text after an
    // Escape (a palette refilling itself as the tool restarts) is no second Escape.
    if (!QryAPISetText() && globals && globals->m_lastChar == 27) {
        if (gSelect && gSelect->Count()) gSelect->DeSelect(1);
        NewOption = 1;
    }
    // A text past the limit is cut back rather than disabling the field for good.
    if (GetTextLength() > kTextMax) {
        // There is room for one character past the limit and the terminator; the next lines then
        // end the text at exactly kTextMax characters.
        char buf[kTextMax + 2] = {};
        if (m_sysObj) SYS_GetText(m_sysObj, buf, sizeof buf);
        buf[kTextMax] = 0;
        // The flag is put back after the cut, because the number field asks only after this
        // handler whether the change was typed or set by the program.
        const short api = m_apiSetText;
        uobj_SetText(m_sysObj, buf);
        m_apiSetText = api;
    }
    return 0;
}

kvoFloatControl::kvoFloatControl(kvoDialog* dialog, unsigned id, unsigned flags, double value,
                                 const kvoRect& rect)
    : kvoEditControl(dialog, id, flags | kvoFlagNumberField, "", rect), m_angleFormat(6),
      m_merged(value), m_current(value) {
    SetText(value, kKeep, kKeep);
}

// Differs from the double version in the angle format, 5 instead of 6; the value itself is kept as
// a double.
kvoFloatControl::kvoFloatControl(kvoDialog* dialog, unsigned id, unsigned flags, float value,
                                 const kvoRect& rect)
    : kvoEditControl(dialog, id, flags | kvoFlagNumberField, "", rect), m_angleFormat(5),
      m_merged(value), m_current(value) {
    SetText(static_cast<double>(value), kKeep, kKeep);
}

// Angles get angle text unless the preferences ask for decimal angles, and missing preferences
// count as not asking. Success changes m_current but not m_merged, so ValChanged can then report a
// change. Use SetVal to set a new starting value.
short kvoFloatControl::SetText(double value, unsigned char digits, unsigned char code2) {
    SetDisplay(digits, code2);
    short ok;
    if (m_angle && !(prefs && prefs->m_units && prefs->m_units->QryDisplayDecimalAngles()))
        ok = SetAngleText(value, m_angleFormat);
    else
        ok = kvoUserObj::SetText(value, static_cast<short>(m_digits), static_cast<short>(m_code2));
    if (ok) {
        m_ambiguous = 0;
        m_current = value;
    }
    return ok;
}

short kvoFloatControl::SetText(float value, unsigned char digits, unsigned char code2) {
    return SetText(static_cast<double>(value), digits, code2);
}

// Both values move together, so ValChanged sees no change afterwards. The count of 1 makes the
// next MergeVal compare against this value.
short kvoFloatControl::SetVal(double value) {
    m_ambiguous = 0;
    m_mergeCnt = 1;
    m_merged = m_current = value;
    SetText(value, kKeep, kKeep);
    return 1;
}

// Differences below 1e-8 are no change: 2.5 against 2.500000001 answers 0. The value is written in
// either case and can be kMarker after an ambiguous merge, so use it as input only when the answer
// is 1.
short kvoFloatControl::ValChanged(double& value) const {
    if (!m_ambiguous && std::fabs(m_current - m_merged) >= 1e-8) {
        value = m_current;
        return 1;
    }
    value = m_merged;
    return 0;
}

short kvoFloatControl::ValChanged(float& value) const {
    double v = 0;
    const short r = ValChanged(v);
    value = static_cast<float>(v);
    return r;
}

// Merging 2.0, 2.0 and 3.0 takes the first as it is, accepts the second, and at the third stores
// kMarker in both values, which empties the field. Once ambiguous, it stays so for further merges.
short kvoFloatControl::MergeVal(double value) {
    if (m_mergeCnt == 0) return SetVal(value);
    if (!m_ambiguous && std::fabs(value - m_current) >= 1e-8) m_ambiguous = 1;
    if (m_ambiguous) m_merged = m_current = kMarker;
    ++m_mergeCnt;
    _CtrlPgManage();
    return m_ambiguous;
}

short kvoFloatControl::MergeVal(float value) {
    if (m_mergeCnt == 0) return SetVal(static_cast<double>(value));
    // The stored double is narrowed to float before comparing, and the tolerance is wider than for
    // doubles, as floats hold only about seven digits.
    if (!m_ambiguous && std::fabs(value - static_cast<float>(m_current)) >= 1e-4f) m_ambiguous = 1;
    if (m_ambiguous) m_merged = m_current = kMarker;
    ++m_mergeCnt;
    _CtrlPgManage();
    return m_ambiguous;
}

short kvoFloatControl::ShowValue() {
    // The base class call empties the text without touching the state. This class's own SetText
    // would clear m_ambiguous.
    if (m_ambiguous) return kvoUserObj::SetText("");
    return SetText(m_current, kKeep, kKeep);
}

short kvoFloatControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    if (event.m_group == 1 && event.m_reason == kEvDlgOver) return ShowValue();
    if (event.m_group != 8 || event.m_reason != kEvTextChange) return 0;
    // The base handler goes first, so that the number is read from text already cut to the limit.
    kvoEditControl::_HandleEvent(dialog, event);
    // Text set by the program is not read back, which keeps m_current from being replaced by its
    // rounded display.
    if (QryAPISetText()) return 0;
    double v = 0;
    const short ok =
        m_angle ? GetAngleText(&v, nullptr, nullptr, nullptr) : kvoUserObj::GetText(&v);
    if (ok) {
        m_current = v;
        m_ambiguous = 0;
    } else {
        // Text that cannot be read as a number makes ValChanged answer 0 with the merged value, so
        // a half-typed entry is never reported as a change. The next readable text clears the
        // mark.
        m_ambiguous = 1;
        m_current = kMarker;
    }
    return 0;
}

short kvoFloatControl::_CtrlPgManage() {
    return ShowValue();
}

// The two switches matter only while nothing has been merged: the field is then disabled, hidden
// or both, as they say.
short kvoFloatControl::_CtrlPgActivate(short show) {
    if (!show) return Show(0);
    Enable(m_disableIfEmpty && m_mergeCnt == 0 ? 0 : 1);
    return Show(m_hideIfEmpty && m_mergeCnt == 0 ? 0 : 1);
}

// Only the state is cleared; the old text stays in the field until the next merge or manage call
// rewrites it.
short kvoFloatControl::_CtrlPgReset() {
    m_ambiguous = 0;
    m_mergeCnt = 0;
    m_merged = 0;
    m_current = 0;
    return 1;
}

short Calc(const char* prompt, double minimum, double maximum, double* value) {
    (void)minimum;
    (void)maximum;
    if (!value) return 0;
    const short ok = DLG_InputStr(prompt, *value);
    // Calc does not return while a button hit is still reported. The test for an exhausted event
    // source is needed because the loop might otherwise never end.
    while (SYS_ButtonHit()) {
        SysEventSource* source = SYS_EventSource();
        if (source && source->Exhausted()) break;
    }
    return ok;
}
