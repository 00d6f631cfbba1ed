// The VRML filter's page: VRML 1.0 or 2.0, kept as "ExportFormat" under the tag line.

#include "interaction/exchange/vrmlfilter.h"

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"

#include <cstring>

// Shows two radio buttons on the export dialog's page and hands the chosen version to the VRML
// writer. Activate builds the controls on the first export activation and loads the saved choice,
// DispatchEvent copies the buttons back into ExportFormat, and Export passes the filter itself to
// VRML_Write, which reads the field. Without a dialog, or while importing, the event and settings
// methods return at once, so Export works with whatever ExportFormat already holds.
kvoVRMLFilterC::kvoVRMLFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                               const char* tagLine)
    : kvoFileFilterC(dialog, 14, tagLine, "wrl", 0, 1, 1), _pPage(page), _layout(layout) {}

bool kvoVRMLFilterC::Only2() const {
    return std::strcmp(_tagLine, "I-DEAS") == 0 || std::strcmp(_tagLine, "Think3") == 0;
}

short kvoVRMLFilterC::Export(FileNameSpec& file) {
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    // ExportFormat starts at 1 and a filter without a dialog never shows its page, so the entries
    // limited to 2.0 are forced here too.
    if (Only2()) ExportFormat = 0;
    const short result = VRML_Write(file, mode, this);
    FILE_SetSelection(mode, 0);
    return result;
}

short kvoVRMLFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || _importMode != 0) return 0;
    // The controls are made once and later only shown or hidden, so coming back to this filter
    // does not reload the settings over a newer choice.
    if (!m_group) {
        m_group = static_cast<kvoGroupControl*>(
            AddToPage(_pPage,
                      new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u, "VRML Format",
                                          kvoRect(169, 21, 268, 80)),
                      _layout));
        m_v1 = static_cast<kvoRadioBtnControl*>(
            AddToPage(_pPage,
                      new kvoRadioBtnControl(_pDlg, kVersion1, 0x30000000u, "Version 1.0",
                                             kvoRect(181, 38, 254, 55)),
                      _layout));
        m_v2 = static_cast<kvoRadioBtnControl*>(
            AddToPage(_pPage,
                      new kvoRadioBtnControl(_pDlg, kVersion2, 0x80000000u, "Version 2.0",
                                             kvoRect(181, 56, 254, 73)),
                      _layout));
        RestoreSettings();
    }
    if (!m_group || !m_v1 || !m_v2) return 1;
    m_group->Show(1);
    m_v1->Show(1);
    m_v2->Show(1);
    m_v1->SetChecked(ExportFormat == 1);
    m_v2->SetChecked(ExportFormat == 0);
    _isAscii = 1;
    RefreshDialog();
    // Comes after the general SetChecked calls, so that a stored 1 still shows as 2.0 here;
    // ExportFormat itself is left for Export to force.
    if (Only2()) {
        m_v1->SetChecked(0);
        m_v1->Enable(0);
        m_v2->SetChecked(1);
    }
    return 1;
}

short kvoVRMLFilterC::Deactivate() {
    if (!_pDlg || _importMode != 0) return 0;
    for (kvoControl* c : {static_cast<kvoControl*>(m_group), static_cast<kvoControl*>(m_v1),
                          static_cast<kvoControl*>(m_v2)})
        if (c) c->Show(0);
    return 1;
}

void kvoVRMLFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg || _importMode != 0) return;
    const bool ok = controlId == SYS_OID_OK && unsigned(event.Reason()) == kFilterPushReason;
    const bool radio = (controlId == kVersion1 || controlId == kVersion2) &&
                       unsigned(event.Reason()) == kFilterRadioReason;
    if (!ok && !radio) return;
    // OK and a click on either button both reread the choice, but only the click is marked
    // handled.
    ExportFormat = m_v1 && m_v1->IsChecked() ? 1 : 0;
    if (radio) {
        event.SetHandled();
        _isAscii = 1;
        RefreshDialog();
    }
}

void kvoVRMLFilterC::SaveSettings() {
    if (!_pDlg || _importMode != 0) return;
    IniFile ini(SettingsFile(), true);
    ini.PutBool(_pSection, "ExportFormat", ExportFormat != 0);
}

void kvoVRMLFilterC::RestoreSettings() {
    if (!_pDlg || _importMode != 0) return;
    {
        // The inner block destroys the ini object before the dialog is refreshed.
        IniFile ini(SettingsFile(), false);
        ExportFormat = ini.GetBool(_pSection, "ExportFormat", true) ? 1 : 0;
    }
    _isAscii = 1;
    RefreshDialog();
}
