// The Advanced Skin Options dialog.
#include "interaction/dialogs/advskinoptsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>

AdvSkinOptsResponder& AdvSkinOptsResponderSlot() {
    static AdvSkinOptsResponder responder;
    return responder;
}

kvoAdvSkinOptsDlgC::kvoAdvSkinOptsDlgC(short mode, unsigned flagsA, unsigned flagsB)
    : kvoDialog(kvoIdDialog, SS_Text(kStr3554_AdvancedSkinOptions).c_str(),
                kvoRect(0, 0, 218, mode ? 210 : 225), flagsB, flagsA, "Advanced Skin Options"),
      m_mode(mode) {
    // Guided mode has no closing box: everything below it moves up a row.
    const short up = mode ? 15 : 0;
    auto row = [up](short top, short bottom) {
        return kvoRect(16, short(top - up), 206, short(bottom - up));
    };
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2146_Options).c_str(),
                                   kvoRect(4, 4, 214, short(190 - up))));
    if (!mode)
        AddControl(new kvoCheckBtnControl(this, kCloseLastWithFirst, 0,
                                          SS_Text(kStr3555_CloseLastWithFirst).c_str(),
                                          kvoRect(16, 19, 206, 34), nullptr));
    AddControl(new kvoCheckBtnControl(this, kSimplify, 0, SS_Text(kStr3556_SimplifySurface).c_str(),
                                      row(34, 49), nullptr));
    AddControl(new kvoCheckBtnControl(
        this, kAutoAlign, 0, SS_Text(kStr3557_AutoAlignSections).c_str(), row(49, 64), nullptr));
    AddControl(new kvoCheckBtnControl(this, kArcLength, 0,
                                      SS_Text(kStr3558_ArcLengthParametrisation).c_str(),
                                      row(64, 79), nullptr));
    AddControl(new kvoCheckBtnControl(
        this, kMinimizeTwist, 0, SS_Text(kStr3559_MinimizeTwist).c_str(), row(79, 94), nullptr));
    AddControl(new kvoCheckBtnControl(this, kPerpendicular, 0,
                                      SS_Text(kStr4701_SkinPerpendicular).c_str(), row(94, 109),
                                      nullptr));
    AddControl(new kvoCheckBtnControl(this, kDraft, 0, SS_Text(kStr3980_Draft).c_str(),
                                      row(109, 124), nullptr));
    AddControl(new kvoTextControl(this, 110, 0, SS_Text(kStr2117_StartAngle).c_str(),
                                  kvoRect(26, short(124 - up), 106, short(145 - up))));
    AddControl(new kvoEditControl(this, kStartAngle, 0, "0.0",
                                  kvoRect(116, short(124 - up), 196, short(145 - up))));
    AddControl(new kvoTextControl(this, 112, 0, SS_Text(kStr2118_EndAngle).c_str(),
                                  kvoRect(26, short(145 - up), 106, short(166 - up))));
    AddControl(new kvoEditControl(this, kEndAngle, 0, "0.0",
                                  kvoRect(116, short(145 - up), 196, short(166 - up))));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(28, short(198 - up), 103, short(221 - up))));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(115, short(198 - up), 190, short(221 - up))));
    SwapBounds(kvoIdOK, kvoIdCancel);
    RestorePosition(0x10000000u, 0);
}

kvoAdvSkinOptsDlgC::~kvoAdvSkinOptsDlgC() {
    SavePosition();
}

short kvoAdvSkinOptsDlgC::Manage() {
    if (AdvSkinOptsResponder& responder = AdvSkinOptsResponderSlot()) {
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
        return responder(*this);
    }
    return kvoDialog::Manage();
}

short kvoAdvSkinOptsDlgC::Checked(unsigned id) const {
    auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
    return box && box->IsChecked() == 1 ? 1 : 0;
}

void kvoAdvSkinOptsDlgC::Check(unsigned id, short on) {
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id))) box->SetChecked(on ? 1 : 0);
}

void kvoAdvSkinOptsDlgC::evtDLG_AdvSkinOpts() {
    if (!m_mode) Check(kCloseLastWithFirst, m_closeLastWithFirst);
    Check(kPerpendicular, m_perpendicular);
    Check(kSimplify, m_simplify);
    Check(kAutoAlign, m_autoAlign);
    Check(kArcLength, m_arcLength);
    Check(kMinimizeTwist, m_minimizeTwist);
    Check(kDraft, m_useDraft);
    // The caller's angles, so that OK without typing keeps them.
    SetControlText(kStartAngle, m_draftStart, 0, 0);
    SetControlText(kEndAngle, m_draftEnd, 0, 0);
    EnableControl(kStartAngle, m_useDraft ? 1 : 0);
    EnableControl(kEndAngle, m_useDraft ? 1 : 0);
}

void kvoAdvSkinOptsDlgC::evtCHK_CloseLastWithFirst() {
    if (!m_mode && Checked(kCloseLastWithFirst)) {
        m_arcLength = Checked(kArcLength);
        m_minimizeTwist = Checked(kMinimizeTwist);
        Check(kArcLength, 0);
        Check(kMinimizeTwist, 0);
        DisableControl(kArcLength);
        DisableControl(kMinimizeTwist);
    } else {
        Check(kArcLength, m_arcLength);
        Check(kMinimizeTwist, m_minimizeTwist);
        EnableControl(kArcLength, 1);
        EnableControl(kMinimizeTwist, 1);
    }
}

void kvoAdvSkinOptsDlgC::evtSYS_OID_OK() {
    m_closeLastWithFirst = m_mode ? 0 : Checked(kCloseLastWithFirst);
    m_simplify = Checked(kSimplify);
    m_perpendicular = Checked(kPerpendicular);
    m_autoAlign = Checked(kAutoAlign);
    m_useDraft = Checked(kDraft);
    if (m_useDraft) {
        double v = 0;
        if (GetControlText(kStartAngle, &v) && std::isfinite(v)) m_draftStart = v;
        if (GetControlText(kEndAngle, &v) && std::isfinite(v)) m_draftEnd = v;
    }
    if (!m_closeLastWithFirst) {
        m_arcLength = Checked(kArcLength);
        m_minimizeTwist = Checked(kMinimizeTwist);
    }
    Terminate(1);
}

short kvoAdvSkinOptsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool acted = false;
    if (id == kvoIdDialog && event.m_group == 1 && r == 257) {
        evtDLG_AdvSkinOpts();
        acted = true;
    } else if (id == kDraft && r == kEvCheckClick) {
        m_useDraft = Checked(kDraft);
        EnableControl(kStartAngle, m_useDraft);
        EnableControl(kEndAngle, m_useDraft);
        acted = true;
    } else if (id == kCloseLastWithFirst && r == kEvCheckClick) {
        evtCHK_CloseLastWithFirst();
        acted = true;
    } else if (id == kvoIdOK && r == kEvPushClick) {
        evtSYS_OID_OK();
        acted = true;
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
        acted = true;
    }
    if (acted) event.SetHandled();
    return acted ? 1 : 0;
}
