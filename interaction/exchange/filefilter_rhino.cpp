// The 3DM filter's page, settings and import.

#include "interaction/exchange/filefilter_rhino.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/rhinoread.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_filedialogs.h"

// Imports 3DM files and runs the page with the two options of that import. The options live in the
// public fields CurveOption and AutoHeal: the first Activate in import mode loads them from the
// settings file, DispatchEvent copies the controls back into them, and SaveSettings stores them.
// Import passes the filter itself to RhinoRead, which is how the reader gets at the options. The
// event and hiding code does nothing outside import mode.
kvoRhinoFilterC::kvoRhinoFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                                 const char* tagLine)
    : kvoFileFilterC(dialog, 46, tagLine, "3dm", 1, 0, 0), _pPage(page), _layout(layout) {}

// Null asks the user for a file; cancelling returns 0 before any import frame exists. Otherwise
// the result is 1, meaning the import was run, not that entities arrived.
short kvoRhinoFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        return 0;
    }
    // The 3DM import always reads into the current drawing.
    FILTER_ImportFrame frame(record, 1);
    SYS_CompactMem();
    RhinoRead(record, this);
    SYS_CompactMem();
    // Must come after the read, which has to happen inside the frame.
    frame.Finish(1);
    return 1;
}

// Outside import mode, or without a dialog or page, the base class's answer is passed on and no
// control is made.
short kvoRhinoFilterC::Activate(short importMode) {
    const short base = kvoFileFilterC::Activate(importMode);
    if (importMode == 0 || !_pDlg || !_pPage) return base;
    if (!m_group) {
        auto add = [this](kvoControl* c) { return AddToPage(_pPage, c, _layout); };
        m_group = static_cast<kvoGroupControl*>(add(new kvoGroupControl(
            _pDlg, unsigned(-1), 0x20000000u, SS_Text(kStr5106_TrimmedSurfaces).c_str(),
            kvoRect(157, 21, 320, 80))));
        m_first = static_cast<kvoRadioBtnControl*>(add(new kvoRadioBtnControl(
            _pDlg, kFirst, 0x30000000u, SS_Text(kStr5107_Use2DTrimCurves).c_str(),
            kvoRect(165, 38, 312, 55))));
        m_second = static_cast<kvoRadioBtnControl*>(
            add(new kvoRadioBtnControl(_pDlg, kSecond, 0, SS_Text(kStr5108_Use3DEdgeCurves).c_str(),
                                       kvoRect(165, 58, 312, 75))));
        m_heal = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
            _pDlg, kHeal, 0x10000000u, SS_Text(kStr5109_SewClosedBrepsInto).c_str(),
            kvoRect(166, 91, 340, 108), nullptr)));
        // Loaded once, when the controls are made, so reactivating the page keeps choices not yet
        // saved.
        RestoreSettings();
    }
    if (!m_group || !m_first || !m_second || !m_heal) return base;
    m_group->Show(1);
    // Both buttons are set from the field. A stored value other than 0 or 1 checks neither.
    m_first->SetChecked(CurveOption == 0 ? 1 : 0);
    m_first->Show(1);
    m_second->SetChecked(CurveOption == 1 ? 1 : 0);
    m_second->Show(1);
    m_heal->SetChecked(AutoHeal ? 1 : 0);
    m_heal->Show(1);
    return 1;
}

short kvoRhinoFilterC::Deactivate() {
    if (_importMode != 1 || !_pDlg || !m_group || !m_first || !m_second || !m_heal) return 0;
    m_group->Show(0);
    m_first->Show(0);
    m_second->Show(0);
    m_heal->Show(0);
    return 1;
}

void kvoRhinoFilterC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (_importMode != 1) return;
    if (id == SYS_OID_OK) {
        evtSYS_OID_OK(id, event);
    } else if ((id == kFirst || id == kSecond) && m_first) {
        // One rule serves both buttons: the first one's state decides, so a click that leaves it
        // unchecked gives 1.
        CurveOption = m_first->IsChecked() ? 0 : 1;
    } else if (id == kHeal && m_heal) {
        AutoHeal = m_heal->IsChecked() ? 1 : 0;
    }
}

void kvoRhinoFilterC::evtSYS_OID_OK(unsigned, kvoEvent& event) {
    if (unsigned(event.Reason()) != kFilterPushReason) return;
    // Reads the final state of the controls. With neither button checked, CurveOption keeps its
    // value.
    if (m_first && m_first->IsChecked())
        CurveOption = 0;
    else if (m_second && m_second->IsChecked())
        CurveOption = 1;
    if (m_heal) AutoHeal = m_heal->IsChecked() ? 1 : 0;
}

void kvoRhinoFilterC::SaveSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), true);
    ini.PutINT16(_pSection, "CurveOption", CurveOption);
    ini.PutINT16(_pSection, "AutoHeal", AutoHeal ? 1 : 0);
}

void kvoRhinoFilterC::RestoreSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), false);
    // Missing keys give 0 for both: 2D trim curves and no sewing.
    CurveOption = ini.GetINT16(_pSection, "CurveOption", 0);
    // Any nonzero number counts as on, so a stored 5 becomes 1.
    AutoHeal = ini.GetINT16(_pSection, "AutoHeal", 0) != 0 ? 1 : 0;
}
