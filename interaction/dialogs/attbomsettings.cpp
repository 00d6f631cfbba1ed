/*
 * Asks for the text height, corner and row options of a bill-of-materials table in a modal dialog
 * and hands them back only on OK. DLG_AttBOMSettings builds the dialog from the caller's values
 * and the shared height, and reads the public members after Manage returns 1. In between, the show
 * event fills the controls and an OK click runs Accept, which copies the controls into those
 * members before the dialog ends. The shared height changes only on OK, so a cancelled run leaves
 * the next one with the same default.
 */
#include "interaction/dialogs/attbomsettings.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

double gAttBomTextHeight = 0.2;

namespace {
// Radio ids by placement 1..4.
constexpr unsigned kRadioOf[4] = {kvoBOMOptsDlgC::kUpperLeft, kvoBOMOptsDlgC::kUpperRight,
                                  kvoBOMOptsDlgC::kLowerRight, kvoBOMOptsDlgC::kLowerLeft};
} // namespace

// The members set here are both the starting values and, after Accept, the results. The controls
// must exist before the checks at the end of the body use them.
kvoBOMOptsDlgC::kvoBOMOptsDlgC(double height, short first, short second, short placement,
                               unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5051_BOMSettings).c_str(), kvoRect(0, 0, 218, 200), flags,
                value, "BOM Settings"),
      m_height(height), m_first(first), m_second(second), m_placement(placement) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoTextControl(this, kHeightLabel, 4, SS_Text(kStr5052_TextHeight).c_str(),
                                  kvoRect(16, 19, 106, 34)));
    m_edit = new kvoEditControl(this, kHeight, 0, "0.0", kvoRect(116, 16, 196, 37));
    AddControl(m_edit);
    AddControl(new kvoGroupControl(this, unsigned(-1), 0x20000000u,
                                   SS_Text(kStr5053_TableCornerAtPoint).c_str(),
                                   kvoRect(4, 45, 210, 105)));
    // The arrays run clockwise from the upper left, in placement order. Placement 3 is
    // m_radios[2], which has id 106 and sits at the lower right, although the ids themselves
    // number lower left first.
    const kvoRect places[4] = {kvoRect(15, 63, 100, 80), kvoRect(115, 63, 205, 80),
                               kvoRect(115, 83, 205, 100), kvoRect(15, 83, 100, 100)};
    const unsigned texts[4] = {5054, 5055, 5057, 5056};
    for (int i = 0; i < 4; ++i) {
        m_radios[i] =
            new kvoRadioBtnControl(this, kRadioOf[i], 0, SS_Text(texts[i]).c_str(), places[i]);
        AddControl(m_radios[i]);
    }
    m_secondBox =
        new kvoCheckBtnControl(this, kSecond, 0x10000000u, SS_Text(kStr5058_SortRows).c_str(),
                               kvoRect(16, 115, 206, 130), nullptr);
    AddControl(m_secondBox);
    m_firstBox =
        new kvoCheckBtnControl(this, kFirst, 0x10000000u, SS_Text(kStr5059_RowsDownwards).c_str(),
                               kvoRect(16, 136, 206, 151), nullptr);
    AddControl(m_firstBox);
    AddControl(new kvoPushBtnControl(this, kOk, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(28, 173, 103, 196)));
    AddControl(new kvoPushBtnControl(this, kCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(115, 173, 190, 196)));
    m_firstBox->SetChecked(m_first);
    // A placement outside 1 to 4 would index past the array, so it leaves all four buttons clear.
    if (m_placement >= 1 && m_placement <= 4) m_radios[m_placement - 1]->SetChecked(1);
    // The hidden box still carries its option: the show event loads m_second into it and Accept
    // reads it back.
    m_secondBox->Show(0);
    SwapBounds(kOk, kCancel);
}

kvoBOMOptsDlgC::~kvoBOMOptsDlgC() {
    SavePosition();
}

void kvoBOMOptsDlgC::Accept() {
    m_first = m_firstBox->IsChecked() ? 1 : 0;
    m_second = m_secondBox->IsChecked() ? 1 : 0;
    // If no button is checked, the placement passed in survives.
    for (int i = 0; i < 4; ++i)
        if (m_radios[i]->IsChecked()) m_placement = short(i + 1);
    // A height of 0 or below, or one that does not read, keeps the previous one.
    double h = 0;
    if (GetControlText(kHeight, &h) && h > 0) m_height = h;
}

short kvoBOMOptsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // This branch does not return, so the base dialog receives the show event as well.
    if (id == kvoIdDialog && event.m_reason == 257) {
        m_firstBox->SetChecked(m_first);
        m_secondBox->SetChecked(m_second);
        SetControlText(kHeight, m_height, 16, 0);
    } else if (event.m_reason == kEvPushClick && (id == kOk || id == kCancel)) {
        if (id == kOk) Accept();
        Terminate(id == kOk ? 1 : 0);
        event.SetHandled();
        return 1;
    } else if (event.m_reason == kEvPushClick && id >= kUpperLeft && id <= kLowerRight) {
        // Exclusive choice is enforced here: the clicked button is checked and the other three are
        // cleared.
        for (kvoRadioBtnControl* r : m_radios)
            r->SetChecked(r->GetId() == id ? 1 : 0);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

short DLG_AttBOMSettings(double* height, short* first, short* second, short* placement) {
    // The caller's *height is not read, only written. Null pointers for the others stand for 1, 0
    // and 1.
    kvoBOMOptsDlgC d(gAttBomTextHeight, first ? *first : 1, second ? *second : 0,
                     placement ? *placement : 1, 0, kvoFlagModal);
    if (d.Manage() != 1) return 0;
    if (first) *first = d.m_first;
    if (second) *second = d.m_second;
    if (placement) *placement = d.m_placement;
    gAttBomTextHeight = d.m_height;
    if (height) *height = d.m_height;
    return 1;
}
