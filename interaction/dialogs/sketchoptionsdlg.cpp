// The sketch options dialog.

#include "interaction/dialogs/sketchoptionsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>

// The ids kValue to kFourth run without a gap, and both event handlers walk them as a range, so a
// control added between them would join those loops.
kvoSketchDlgC::kvoSketchDlgC(unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr4586_Sketch).c_str(), kvoRect(251, 129, 426, 364), flags,
                userValue, "Sketch") {
    RestorePosition(0x10000000u, 0);
    AddControl(
        new kvoTextControl(this, 101, 0, SS_Text(kStr236_Length).c_str(), kvoRect(5, 28, 100, 48)));
    // This first number is the stored value in inches. The start event (reason 257) replaces it
    // with the value converted for display.
    AddControl(new kvoFloatControl(this, kValue, 0, value, kvoRect(103, 28, 160, 48)));
    AddControl(new kvoGroupControl(this, unsigned(-1), 0x20000000u,
                                   SS_Text(kStr5158_Options).c_str(), kvoRect(5, 50, 170, 155)));
    struct Radio {
        unsigned id, text;
        kvoRect rect;
        unsigned style;
    };
    // The order of the rows matters: row i has the id kFirst + i and stands for choices[i].
    // kThird, for example, is row 2 and choices[2].
    const Radio radios[4] = {
        {kFirst, 5159, kvoRect(11, 71, 150, 87), 0x10000000u},
        {kSecond, 5160, kvoRect(11, 90, 150, 106), 0},
        {kThird, 5161, kvoRect(11, 109, 150, 126), 0},
        {kFourth, 5162, kvoRect(11, 130, 150, 146), 0x10000000u},
    };
    for (Radio const& r : radios)
        AddControl(new kvoRadioBtnControl(this, r.id, r.style, SS_Text(r.text).c_str(), r.rect));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(90, 200, 153, 220)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0x20000000u,
                                     SS_Text(kStr129_Cancel).c_str(), kvoRect(23, 200, 85, 220)));
}

kvoSketchDlgC::~kvoSketchDlgC() {
    SavePosition();
}

// Fills the controls from the fields on reason 257. For other reasons it returns 0, and
// DispatchEvent then hands the event to the base class.
short kvoSketchDlgC::evtDLG_SketchOptions(unsigned, kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    // If one of the five controls is missing, the dialog ends with 0, the same result as Cancel,
    // and the event still counts as handled.
    for (unsigned id = kValue; id <= kFourth; ++id)
        if (!FindCtl(id)) {
            Terminate(0);
            return 1;
        }
    for (unsigned i = 0; i < 4; ++i)
        if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kFirst + i)))
            r->SetChecked(choices[i] ? 1 : 0);
    SetControlText(kValue, UNIT_ConvertTo(value, -1), 0, 0);
    // The text is read back after the field has formatted it, so OK can compare like with like. If
    // 1/3 shows as 0.333, an untouched field still reads 0.333 and the stored 1/3 is not replaced
    // by the rounded number.
    char shown[256] = {};
    GetControlText(kValue, shown, sizeof shown);
    m_shownText = shown;
    return 1;
}

// Copies the controls into the fields on a click. Other events of the button are marked handled
// too and do not reach the base class.
short kvoSketchDlgC::evtSYS_OID_OK(unsigned, kvoEvent& event) {
    if (event.Reason() == kEvPushClick) {
        bool all = true;
        for (unsigned id = kValue; id <= kFourth; ++id)
            all = all && FindCtl(id);
        // With a control missing nothing is copied, so the fields keep their values, yet the
        // dialog still ends with 1.
        if (all) {
            for (unsigned i = 0; i < 4; ++i) {
                auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kFirst + i));
                choices[i] = r && r->IsChecked() ? 1 : 0;
            }
            // Untouched, the field keeps the value at full precision.
            char text[256] = {};
            GetControlText(kValue, text, sizeof text);
            double typed = 0;
            // The value changes only when the text was edited, reads as a number and is finite.
            // Otherwise the old value stays and the dialog closes all the same.
            if (m_shownText != text && GetControlText(kValue, &typed) && std::isfinite(typed))
                value = UNIT_ConvertFrom(typed, -1);
        }
        Terminate(1);
    }
    event.SetHandled();
    return 1;
}

short kvoSketchDlgC::evtSYS_OID_CANCEL(unsigned, kvoEvent& event) {
    if (event.Reason() == kEvPushClick) Terminate(0);
    event.SetHandled();
    return 1;
}

short kvoSketchDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdOK) return evtSYS_OID_OK(id, event);
    if (id == kvoIdCancel) return evtSYS_OID_CANCEL(id, event);
    if (id == kvoIdDialog && evtDLG_SketchOptions(id, event)) {
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

short DLG_SketchOptions() {
    kvoSketchDlgC d(0, kvoFlagModal);
    return d.Manage() ? 1 : 0;
}
