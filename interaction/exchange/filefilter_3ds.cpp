// The 3D Studio filter's import page and import.

#include "interaction/exchange/filefilter_3ds.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/kvoevent.h"
#include "model/exchange/a3dsread.h"
#include "platform/system/sys_filedialogs.h"

kvo3DSFilterC::kvo3DSFilterC(kvoIOFilesDlgC* dialog, kvoCtlPage* page, const char* tagLine)
    : kvoFileFilterC(dialog, 33, tagLine, "3ds", 1, 0, 0), _pPage(page) {}

// Copies the page's options into the reader's globals before reading. Smoothing counts only with
// grouping: GroupMesh 0 and SmoothNormals 1 set both globals to 0. Another filter, or a null file,
// leaves the globals as they were.
short A3DS_Read(FileNameSpec* file, kvoFileFilterC* filter) {
    if (auto* f = dynamic_cast<kvo3DSFilterC*>(filter); f && file) {
        bGroupMesh = f->GroupMesh ? 1 : 0;
        bSmoothNormals = f->GroupMesh && f->SmoothNormals ? 1 : 0;
    }
    return A3DS_Read(file);
}

// Replaces the base's route through the file layer, so that the options reach the reader. A
// cancelled dialog returns before the frame exists, and so opens neither an undo list nor a
// window.
short kvo3DSFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, 33)) {
        return 0;
    }
    SYS_CompactMem();
    // The frame must surround the read: its constructor notes the state before, and Finish needs
    // the read's result to keep or close a new window.
    FILTER_ImportFrame frame(record, _useSelection);
    const short read = A3DS_Read(&record, this);
    SYS_CompactMem();
    frame.Finish(read);
    return read;
}

short kvo3DSFilterC::Export(FileNameSpec& file) {
    return A3DS_Write(&file, 0);
}

short kvo3DSFilterC::Activate(short importMode) {
    const short base = kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_pPage || !_importMode) return base;
    // The boxes are built once, on the first import activation, and the saved settings are read
    // only then. Later activations show the current options again without overwriting them from
    // the file.
    if (!m_groupMesh && !m_smoothNormals) {
        m_groupMesh = static_cast<kvoCheckBtnControl*>(
            AddToPage(_pPage,
                      new kvoCheckBtnControl(_pDlg, kGroupMesh, 0x10000000u,
                                             SS_Text(kStr3492_GroupMeshesByColour).c_str(),
                                             kvoRect(162, 33, 320, 50), nullptr),
                      0));
        m_smoothNormals = static_cast<kvoCheckBtnControl*>(
            AddToPage(_pPage,
                      new kvoCheckBtnControl(_pDlg, kSmoothNormals, 0x10000000u,
                                             SS_Text(kStr3493_SmoothNormals).c_str(),
                                             kvoRect(162, 53, 320, 70), nullptr),
                      0));
        RestoreSettings();
    }
    if (m_groupMesh) {
        m_groupMesh->SetChecked(GroupMesh ? 1 : 0);
        m_groupMesh->Show(1);
    }
    if (m_smoothNormals) {
        m_smoothNormals->SetChecked(SmoothNormals ? 1 : 0);
        m_smoothNormals->Show(1);
        // The smoothing box keeps its check mark while disabled, so switching grouping back on
        // brings the earlier choice back.
        m_smoothNormals->Enable(GroupMesh ? 1 : 0);
    }
    return 1;
}

// Hides the boxes without dropping the pointers, so the next Activate reuses them.
short kvo3DSFilterC::Deactivate() {
    if (!_pDlg) return 0;
    if (m_groupMesh) m_groupMesh->Show(0);
    if (m_smoothNormals) m_smoothNormals->Show(0);
    return 1;
}

// Follows the box on screen and not GroupMesh, which changes only when OK is pushed.
void kvo3DSFilterC::SyncSmoothBox() {
    if (m_smoothNormals) m_smoothNormals->Enable(m_groupMesh && m_groupMesh->IsChecked() ? 1 : 0);
}

void kvo3DSFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_importMode) return;
    if (controlId == SYS_OID_OK) {
        evtExpSYS_OID_OK(controlId, event);
        return;
    }
    if (controlId == kGroupMesh && unsigned(event.Reason()) == kFilterCheckReason) {
        SyncSmoothBox();
        event.SetHandled();
    }
}

// Moves the state of the boxes into the options. Until then clicks alter only the boxes, and
// SaveSettings and the import still use the old values.
void kvo3DSFilterC::evtExpSYS_OID_OK(unsigned, kvoEvent& event) {
    if (unsigned(event.Reason()) != kFilterPushReason || !_importMode) return;
    if (m_groupMesh) GroupMesh = m_groupMesh->IsChecked() ? 1 : 0;
    if (m_smoothNormals) SmoothNormals = m_smoothNormals->IsChecked() ? 1 : 0;
    SyncSmoothBox();
}

void kvo3DSFilterC::SaveSettings() {
    if (!_pDlg || !_importMode) return;
    IniFile ini(SettingsFile(), true);
    ini.PutBool(_pSection, "GroupMesh", GroupMesh != 0);
    ini.PutBool(_pSection, "SmoothNormals", SmoothNormals != 0);
}

// Does nothing until Activate has set the import mode. Options missing from the settings file
// default to on.
void kvo3DSFilterC::RestoreSettings() {
    if (!_pDlg || !_importMode) return;
    IniFile ini(SettingsFile(), false);
    GroupMesh = ini.GetBool(_pSection, "GroupMesh", true) ? 1 : 0;
    SmoothNormals = ini.GetBool(_pSection, "SmoothNormals", true) ? 1 : 0;
}
