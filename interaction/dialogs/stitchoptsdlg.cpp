// The stitching options dialog.

#include "interaction/dialogs/stitchoptsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

// Lets the user set two gap limits and three options for stitching. Manage either runs the modal
// loop or, when a responder is stored in this slot, sends the shown event itself and takes the
// responder's answer. Shown fills the controls from the members, GapChanged stores gaps as they
// are typed and decides whether OK is enabled, and the OK branch of DispatchEvent reads the check
// boxes back.
DLG_StitchOptsResponder& DLG_StitchOptsResponderSlot() {
    static DLG_StitchOptsResponder responder;
    return responder;
}

kvoStitchOptsDlgC::kvoStitchOptsDlgC(unsigned flags, unsigned style)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2528_StitchingOptions).c_str(), kvoRect(0, 0, 243, 173),
                style, flags, "Stitching Options") {
    // Pairs with SavePosition in the destructor, so the dialog reopens where it was left.
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2146_Options).c_str(),
                                   kvoRect(4, 3, 239, 140)));
    AddControl(new kvoTextControl(this, 102, 4, SS_Text(kStr2529_MaximumStitchGap).c_str(),
                                  kvoRect(11, 20, 142, 33)));
    AddControl(new kvoEditControl(this, kStitchGap, 0, "", kvoRect(148, 17, 228, 38)));
    AddControl(new kvoTextControl(this, 104, 4, SS_Text(kStr2530_MaximumHealGap).c_str(),
                                  kvoRect(11, 44, 142, 57)));
    AddControl(new kvoEditControl(this, kHealGap, 0, "", kvoRect(148, 41, 228, 62)));
    // The order matters: box i gets caption i, and Shown and the OK branch read boxes 0, 1 and 2
    // as simplify, tolerant and volume check. The rows start at 72, 93 and 114.
    const unsigned captions[3] = {2531, 2532, 5095};
    for (int i = 0; i < 3; ++i) {
        const short top = short(72 + 21 * i);
        m_boxes[i] = new kvoCheckBtnControl(this, unsigned(kSimplify + i), 0x10000000u,
                                            SS_Text(captions[i]).c_str(),
                                            kvoRect(14, top, 233, short(top + 15)), nullptr);
        AddControl(m_boxes[i]);
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(34, 145, 109, 168)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(133, 145, 207, 168)));
    SwapBounds(kvoIdOK, kvoIdCancel);
}

kvoStitchOptsDlgC::~kvoStitchOptsDlgC() {
    SavePosition();
}

void kvoStitchOptsDlgC::SetVolumeCheck(short v) {
    // The value 2 means the option is not offered: the box is hidden and the setting becomes 0.
    // Any other nonzero value is stored as 1.
    m_volumeOffered = v != 2;
    m_volumeCheck = v == 2 ? 0 : (v ? 1 : 0);
    ShowControl(kVolume, m_volumeOffered ? 1 : 0);
}

short kvoStitchOptsDlgC::Manage() {
    DLG_StitchOptsResponder& answer = DLG_StitchOptsResponderSlot();
    if (!answer) return kvoDialog::Manage();
    // With no modal loop to raise it, the shown event is sent by hand, so that Shown has filled
    // the controls before the responder looks at them.
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    return answer(*this) ? 1 : 0;
}

void kvoStitchOptsDlgC::Shown() {
    FindCtl(kStitchGap)->SetText(m_stitchGap, 0, 16);
    FindCtl(kHealGap)->SetText(m_healGap, 0, 16);
    m_boxes[0]->SetChecked(m_simplify);
    m_boxes[1]->SetChecked(m_tolerant);
    m_boxes[2]->SetChecked(m_volumeCheck);
    ShowControl(kVolume, m_volumeOffered ? 1 : 0);
    // Worked out here as well, because GapChanged runs only on an edit and OK needs its state
    // before the first one.
    m_stitchOk = m_stitchGap <= 1;
    m_healOk = m_healGap <= 1;
    EnableControl(kvoIdOK, m_stitchOk && m_healOk);
}

void kvoStitchOptsDlgC::GapChanged(unsigned id) {
    double v = 0;
    const bool read = FindCtl(id)->GetText(&v) != 0;
    // Text that is not a number leaves the last value in place, but the flag below still goes
    // false and disables OK. A number out of range is stored all the same: 1.5 goes into the
    // member while OK stays off.
    if (read) (id == kStitchGap ? m_stitchGap : m_healGap) = v;
    (id == kStitchGap ? m_stitchOk : m_healOk) = read && v >= 0 && v <= 1;
    // Both gaps count: the one not edited last may still read out of range.
    EnableControl(kvoIdOK, m_stitchOk && m_healOk);
}

short kvoStitchOptsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        Shown();
    } else if ((id == kStitchGap || id == kHealGap) && r == kEvTextChange) {
        GapChanged(id);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        // The boxes are copied only on OK, so Cancel leaves these three settings as they were. The
        // gaps differ: GapChanged has already stored them, whichever button ends the dialog.
        m_simplify = m_boxes[0]->IsChecked() == 1 ? 1 : 0;
        m_tolerant = m_boxes[1]->IsChecked() == 1 ? 1 : 0;
        // An option that is not offered gives 0 whatever its hidden box holds.
        m_volumeCheck = m_volumeOffered && m_boxes[2]->IsChecked() == 1 ? 1 : 0;
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else {
        handled = false;
    }
    // Events not dealt with above go to the base class and are not marked as handled here.
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
