// The Perspective Distance dialog.

#include "interaction/dialogs/perspdistdlg.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

namespace {

constexpr double kLow = 0.001, kHigh = 1.0;

} // namespace

kvoPerspectiveDistDlgC::kvoPerspectiveDistDlgC(unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2526_PerspectiveDistance).c_str(), kvoRect(0, 0, 369, 79),
                flags, value, "Perspective Distance") {
    RestorePosition(0x10000000u, 0);
    m_field = new kvoFloatControl(this, kDistance, 0, 0.0, kvoRect(8, 20, 88, 39));
    AddControl(m_field);
    m_slider = new kvoSliderControl(this, kSlider, 0x10000000u, kvoRect(92, 20, 282, 39));
    AddControl(m_slider);
    AddControl(new kvoGroupControl(this, kGroup, 0, "xxx", kvoRect(4, 4, 286, 43)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(290, 4, 365, 25)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(290, 29, 365, 50)));
    AddControl(new kvoPushBtnControl(this, kvoIdApply, 1, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(290, 54, 365, 75)));
    if (globals) distance = globals->m_perspDistance;
}

kvoPerspectiveDistDlgC::~kvoPerspectiveDistDlgC() {
    SavePosition();
}

short kvoPerspectiveDistDlgC::Manage() {
    return DLG_ManageViewDialog(*this);
}

// The application-wide flag applied to the current view; with repaint, the view shown anew.
void kvoPerspectiveDistDlgC::Preview(bool repaint) {
    if (!globals) return;
    VIEW_SetPerspective(globals->m_perspective);
    if (!repaint) return;
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
}

void kvoPerspectiveDistDlgC::evtDLG_PerspectiveDist() {
    SetControlText(kGroup, SS_Text(kStr2678_Distance).c_str());
    m_slider->SetMinMax(kLow, kHigh, 180);
    m_slider->SetStepIncr(0.001);
    m_slider->SetPageIncr(0.1);
    m_field->SetVal(distance);
    m_slider->SetValue(distance);
}

void kvoPerspectiveDistDlgC::evtSLD_Distance(kvoEvent&) {
    double v = 0;
    if (!m_field || !m_slider || !m_slider->GetValue(v)) return;
    // The field's text change that follows is the slider's, not typing.
    m_sliderMoved = true;
    m_field->SetVal(v);
    m_sliderMoved = false;
    distance = v;
    m_invalid = false;
    if (globals) globals->m_perspDistance = v;
    if (globals && globals->m_perspective) Preview(true);
}

void kvoPerspectiveDistDlgC::evtES_Distance() {
    if (!m_field || !m_slider || m_sliderMoved || m_field->QryAPISetText()) return;
    double v = 0;
    if (!m_field->kvoUserObj::GetText(&v)) v = 0;
    short outside = 0;
    m_slider->SetValue(v, &outside);
    m_invalid = outside && v < kLow;
    if (v > kLow) {
        distance = v;
        if (globals) globals->m_perspDistance = v;
        if (globals && globals->m_perspective) Preview(false);
    }
}

void kvoPerspectiveDistDlgC::evtSYS_OID_APPLY() {
    if (!(distance > kLow)) return;
    if (globals) globals->m_perspDistance = distance;
    Preview(true);
}

void kvoPerspectiveDistDlgC::evtSYS_OID_OK() {
    if (distance > kLow) {
        if (globals) globals->m_perspDistance = distance;
        Preview(false);
    }
    Terminate(1);
}

short kvoPerspectiveDistDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.Reason();
    bool handled = true;
    if (id == kvoIdApply && r == kEvPushClick)
        evtSYS_OID_APPLY();
    else if (id == kvoIdOK && r == kEvPushClick)
        evtSYS_OID_OK();
    else if (id == kvoIdCancel && r == kEvPushClick)
        Terminate(0);
    else if (id == kvoIdDialog && r == 257)
        evtDLG_PerspectiveDist();
    else if (id == kDistance && r == kEvTextChange)
        evtES_Distance();
    else if (id == kSlider && r >= 0x900 && r <= 0x905)
        evtSLD_Distance(event);
    else
        handled = false;
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    EnableControl(kvoIdOK, m_invalid ? 0 : 1);
    EnableControl(kvoIdApply, !m_invalid && curview ? 1 : 0);
    return 1;
}

short DLG_PerspectiveDistRun(double& value) {
    kvoPerspectiveDistDlgC dialog(0, kvoFlagModal);
    dialog.distance = value;
    if (dialog.Manage() != 1) return 0;
    value = dialog.distance;
    return 1;
}
