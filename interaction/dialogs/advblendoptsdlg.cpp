// The Advanced Blend Options dialog.
#include "interaction/dialogs/advblendoptsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"

AdvBlendOptsResponder& DLG_AdvBlendOptsResponderSlot() {
    static AdvBlendOptsResponder responder;
    return responder;
}

kvoAdvBlendOptsDlgC::kvoAdvBlendOptsDlgC(short mode, unsigned flags1, unsigned flags2)
    : kvoDialog(kvoIdDialog, SS_Text(mode == 1 ? 3107 : 2150).c_str(), kvoRect(0, 0, 258, 105),
                flags2, flags1, "Advanced Blend Options"),
      m_mode(mode) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2146_Options).c_str(),
                                   kvoRect(4, 4, 254, 70)));
    AddControl(new kvoCheckBtnControl(this, kTangents, 0, SS_Text(kStr2148_TangentChain).c_str(),
                                      kvoRect(16, 19, 246, 34), nullptr));
    AddControl(new kvoCheckBtnControl(this, kFeaturesInside, 0,
                                      SS_Text(kStr3040_FeaturesInside).c_str(),
                                      kvoRect(16, 34, 246, 49), nullptr));
    if (mode == 0)
        AddControl(new kvoCheckBtnControl(this, kOrientation, 0,
                                          SS_Text(kStr2182_OrientationCurve).c_str(),
                                          kvoRect(16, 49, 246, 64), nullptr));
    // Made on the left and swapped: OK ends up on the right.
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(44, 78, 119, 101)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(139, 78, 214, 101)));
    SwapBounds(kvoIdOK, kvoIdCancel);
}

kvoAdvBlendOptsDlgC::kvoAdvBlendOptsDlgC(short mode, AdvBlendOptions const& values)
    : kvoAdvBlendOptsDlgC(mode, 0, 1) {
    m_tangents = values.tangents;
    m_orientation = values.orientation;
    m_featuresInside = values.featuresInside;
}

kvoAdvBlendOptsDlgC::~kvoAdvBlendOptsDlgC() {
    SavePosition();
}

short kvoAdvBlendOptsDlgC::Checked(unsigned id) const {
    auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
    return box && box->IsChecked() == 1 ? 1 : 0;
}

short kvoAdvBlendOptsDlgC::Run() {
    if (AdvBlendOptsResponder& responder = DLG_AdvBlendOptsResponderSlot()) {
        AdvBlendOptions edited = Values();
        if (!responder(m_mode, edited)) return 0;
        m_tangents = edited.tangents;
        m_featuresInside = edited.featuresInside;
        if (m_mode == 0) m_orientation = edited.orientation;
        return 1;
    }
    return Manage() ? 1 : 0;
}

short kvoAdvBlendOptsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    if (id == kvoIdDialog && event.m_group == 1 && r == 257) {
        auto set = [this](unsigned box, unsigned short on) {
            if (auto* c = dynamic_cast<kvoCheckBtnControl*>(FindCtl(box))) c->SetChecked(on);
        };
        set(kTangents, m_tangents);
        set(kFeaturesInside, m_featuresInside);
        if (m_mode == 0) set(kOrientation, m_orientation);
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdOK && r == 1280) {
        m_tangents = Checked(kTangents);
        m_featuresInside = Checked(kFeaturesInside);
        if (m_mode == 0) m_orientation = Checked(kOrientation);
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdCancel && r == 1280) {
        Terminate(0);
        event.SetHandled();
        return 1;
    }
    return 0;
}
