// The movie options dialog.

#include "interaction/dialogs/qtmovoptsdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

namespace {
// Asks whether a movie records the drawing window or the whole screen. The constructor builds the
// controls, and DispatchEvent does the rest: the show event (257) turns the capture mode into
// radio states, a radio click keeps the pair exclusive, and OK turns the radio state back into a
// mode before it ends the dialog. DLG_AskMovieOptions runs the dialog and hands the mode out only
// when Manage gives 1.
constexpr const char* kSection = "QTMovieOpts";
} // namespace

kvoQTMovOptsDlgC::kvoQTMovOptsDlgC(unsigned captureMode, unsigned mode, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr4423_MovieOptions).c_str(), kvoRect(209, 90, 436, 167),
                flags, mode, kSection),
      m_captureMode(captureMode) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr5091_Capture).c_str(),
                                   kvoRect(8, 4, 130, 67)));
    AddControl(new kvoRadioBtnControl(this, kWindow, 0x30000000u,
                                      SS_Text(kStr5092_DrawingWindow).c_str(),
                                      kvoRect(18, 22, 110, 38)));
    AddControl(new kvoRadioBtnControl(this, kScreen, 0, SS_Text(kStr5094_WholeScreen).c_str(),
                                      kvoRect(18, 45, 110, 61)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(143, 11, 217, 34)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(143, 40, 217, 63)));
    // Set last: until then DispatchEvent passes events straight to the base class, because the
    // radios it looks up may not exist yet.
    m_built = true;
}

kvoQTMovOptsDlgC::~kvoQTMovOptsDlgC() {
    SavePosition();
}

short kvoQTMovOptsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // The cast drops the sign of a 16-bit reason, so that -1 compares as 65535 and not as
    // 4294967295.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    auto radio = [this](unsigned rid) { return dynamic_cast<kvoRadioBtnControl*>(FindCtl(rid)); };
    if (id == kvoIdDialog && reason == 257) {
        if (m_captureMode == 200) {
            char file[1024] = {}, section[256] = {};
            IniFile ini(QueryIniFolderFile(file, sizeof file), false);
            m_captureMode =
                ini.GetUINT32(QueryIniSection(section, sizeof section), "CaptureMode", 100);
        }
        // With 200 passed in and nothing saved, the read gives 100 and this makes it 3, so the
        // screen radio is checked.
        if (m_captureMode == 100) m_captureMode = 3;
        if (auto* r = radio(kWindow)) r->SetChecked(m_captureMode == 1 ? 1 : 0);
        if (auto* r = radio(kScreen)) r->SetChecked(m_captureMode == 3 ? 1 : 0);
    } else if (reason == kEvRadioClick && (id == kWindow || id == kScreen)) {
        if (auto* r = radio(kWindow)) r->SetChecked(id == kWindow ? 1 : 0);
        if (auto* r = radio(kScreen)) r->SetChecked(id == kScreen ? 1 : 0);
    } else if (id == kvoIdOK && reason == kEvPushClick) {
        auto* r = radio(kWindow);
        // The window radio alone decides; if it is missing or unchecked the result is 3.
        m_captureMode = r && r->IsChecked() == 1 ? 1 : 3;
        Terminate(1);
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

short DLG_AskMovieOptions(short* recordOption) {
    if (!recordOption) return 0;
    kvoQTMovOptsDlgC d(200, 0, kvoFlagModal);
    // After Cancel the caller's value stays as it was.
    if (d.Manage() != 1) return 0;
    *recordOption = short(d.CaptureMode());
    return 1;
}
