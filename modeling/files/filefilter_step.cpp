// The STEP filter's page, settings, import and export.

#include "modeling/files/filefilter_step.h"

#include "modeling/base/filemgr/filesave.h"
#include "modeling/base/iniutils/iniutils.h"
#include "modeling/base/istring/istring.h"
#include "modeling/dialogs/importexportdlg.h"
#include "modeling/files/iges/steprw.h"
#include "modeling/macfiles/sys_filedialogs.h"
#include "modeling/macfiles/sys_memory.h"
#include "modeling/ui/appversion.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/kvoevent.h"

// Connects the STEP reader and writer to the file dialog and keeps one option, the repair switch.
// Activate creates the check box and loads the saved setting, DispatchEvent copies the box into
// repair when OK is pushed, and Import passes repair to the reader. SaveSettings stores the
// member, not the box, so a changed box is saved only once DispatchEvent has run.
kvoSTEPFilterC::kvoSTEPFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                               const char* tagLine)
    : kvoFileFilterC(dialog, 34, tagLine, "stp", 1, 1, 1), _pPage(page), _layout(layout) {}

// A null file asks the user for one; cancelling returns 0 before the import frame is made.
short kvoSTEPFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        return 0;
    }
    SYS_CompactMem();
    FILTER_ImportFrame frame(record, _useSelection);
    const short read = STEP_Read(record, repair);
    SYS_CompactMem();
    frame.Finish(read);
    return read;
}

short kvoSTEPFilterC::Export(FileNameSpec& file) {
    // Mode 3 limits the export to the selection, as opposed to 2; both FILE_SetSelection calls
    // must get the same mode.
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const short written = STEP_Write(file, mode, kvoAppTitle);
    FILE_SetSelection(mode, 0);
    return written;
}

short kvoSTEPFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_pPage || !_importMode) return 0;
    // The box is made once and afterwards only hidden and shown, so settings are loaded on the
    // first activation and later ones keep the current repair value.
    if (!m_repair) {
        m_repair = static_cast<kvoCheckBtnControl*>(
            AddToPage(_pPage,
                      new kvoCheckBtnControl(_pDlg, kRepair, 0, SS_Text(3212).c_str(),
                                             kvoRect(163, 25, 280, 41), nullptr),
                      _layout));
        RestoreSettings();
    }
    if (!m_repair) return 0;
    m_repair->SetChecked(repair ? 1 : 0);
    m_repair->Enable(1);
    m_repair->Show(1);
    return 1;
}

short kvoSTEPFilterC::Deactivate() {
    if (!_pDlg) return 0;
    if (m_repair) m_repair->Show(0);
    return kvoFileFilterC::Deactivate();
}

void kvoSTEPFilterC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!_pDlg || !_importMode || id != kFilterOKId) return;
    if (unsigned(event.Reason()) == kFilterPushReason && m_repair)
        repair = m_repair->IsChecked() ? 1 : 0;
}

void kvoSTEPFilterC::SaveSettings() {
    if (!_pDlg || !_importMode) return;
    IniFile ini(SettingsFile(), true);
    ini.PutINT16(_pSection, "AutoRepair", repair ? 1 : 0);
}

void kvoSTEPFilterC::RestoreSettings() {
    if (!_pDlg || !_importMode) return;
    IniFile ini(SettingsFile(), false);
    // With no stored entry repair becomes 1, although the member starts at 0; without a dialog
    // this line is not reached and the member keeps its value.
    repair = ini.GetINT16(_pSection, "AutoRepair", 1) != 0 ? 1 : 0;
}
