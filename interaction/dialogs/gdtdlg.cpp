// The feature control dialog.

#include "interaction/dialogs/gdtdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/gdtpages.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimgdt.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <new>

kvoGDTDlgC::kvoGDTDlgC(const GDTDimData* from, unsigned flags1, unsigned flags2)
    : kvoDialog(nullptr, kvoIdDialog, SS_Text(kStr3695_FeatureControlFrame).c_str(),
                kvoRect(50, 50, 569, 209), flags2, flags1, "Feature Control") {
    RestorePosition(0x10000000, 0);
    if (from) m_data = *from;
    m_tabs = new kvoTabPgMgrControl(this, 101, 0, kvoRect(2, 3, 428, 158), 1);
    AddControl(m_tabs);
    AddControl(new kvoPushBtnControl(this, kvoIdApply, 0, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(436, 11, 515, 34)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(436, 36, 515, 59)));
    AddControl(new kvoCheckBtnControl(this, 102, 0x10000000, SS_Text(kStr3750_Leader).c_str(),
                                      kvoRect(436, 66, 515, 82), nullptr));
    AddControl(new kvoCheckBtnControl(this, 103, 0x10000000, SS_Text(kStr3751_AllAround).c_str(),
                                      kvoRect(436, 84, 515, 100), nullptr));
    m_sizePage = new kvoGDTSizeCalloutCtlPage(this, 0);
    m_tabs->AddTab(m_sizePage);
    m_sizePage->SetGDTDimData(&m_data);
    m_framePage = new kvoGDTFeatureControlCtlPage(this, 0);
    m_tabs->AddTab(m_framePage);
    m_framePage->SetGDTDimData(&m_data);
}

kvoGDTDlgC::~kvoGDTDlgC() {
    SavePosition();
}

short kvoGDTDlgC::Run() {
    m_running = true;
    const short result = GDT_RunDialog(*this);
    m_running = false;
    return result;
}

namespace {

void SetCheck(kvoDialog& d, unsigned id, short on) {
    if (auto* c = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id))) c->SetChecked(on);
}

short IsCheckedBox(kvoDialog& d, unsigned id) {
    auto* c = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id));
    return c && c->IsChecked() ? 1 : 0;
}

} // namespace

short kvoGDTDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdDialog && event.m_reason == 257) {
        // Told once a run: the dialog works on with the substituted font.
        static bool FirstTime = true;
        if (FirstTime && GDTDim::GetFontId() == 0) {
            char name[64] = {};
            GDTDim::GetFontName(name, sizeof name);
            char message[512];
            std::snprintf(message, sizeof message, "%s (%s)",
                          SS_Text(kStr4126_ToleranceSymbolFontIs).c_str(), name);
            ShowMsgBox(1, message, "");
        }
        FirstTime = false;
        SetCheck(*this, 102, m_data.showLeader ? 1 : 0);
        SetCheck(*this, 103, m_data.allAround ? 1 : 0);
        m_tabs->SetCurTab(100u);
        m_sizePage->Manage();
        m_framePage->Manage();
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdApply && event.m_reason == kEvPushClick) {
        if (_GetPageData()) Terminate(1);
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdCancel && event.m_reason == kEvPushClick) {
        Terminate(0);
        event.SetHandled();
        return 1;
    }
    if (id != kvoIdDialog && id != 101 && m_tabs && m_tabs->DispatchEvent(id, event)) return 1;
    return kvoDialog::DispatchEvent(id, event);
}

short kvoGDTDlgC::_GetPageData() {
    m_data.showLeader = IsCheckedBox(*this, 102);
    m_data.allAround = IsCheckedBox(*this, 103);
    for (kvoGDTCtlPage* page :
         {static_cast<kvoGDTCtlPage*>(m_sizePage), static_cast<kvoGDTCtlPage*>(m_framePage)}) {
        unsigned failed = 0;
        if (page->GetGDTDimData(&failed)) continue;
        m_tabs->SetCurTab(page->GetId());
        if (kvoControl* c = FindCtl(failed)) c->SetFocus(true);
        return 0;
    }
    return 1;
}

short kvoGDTDlgC::ReadGDTData(GDTDimData& data) {
    if (!_GetPageData()) return 0;
    data = m_data;
    return 1;
}

GDTDim* kvoGDTDlgC::InitGDTEnt(GDTDim* g) {
    if (!_GetPageData()) return nullptr;
    const bool made = g == nullptr;
    if (made) g = new (std::nothrow) GDTDim(&gDimenData);
    if (!g) return nullptr;
    if (!g->dimData.gdtData) {
        if (made) delete g;
        return nullptr;
    }
    *g->dimData.gdtData = m_data;
    g->ToleranceType(m_data.tolFormat);
    return g;
}
