// The STL filter's pages: the file's unit on import, ASCII or binary on export.

#include "interaction/exchange/stlfilter.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_filedialogs.h"

// Runs one dialog page that serves both import and export: _importMode decides whether it shows a
// unit list or an ASCII/binary pair of radio buttons. Activate builds the controls for the current
// mode when they are first needed and afterwards just shows them again, while Deactivate hides
// them. DispatchEvent carries the user's choice into Units or ExportFormat, which SaveSettings and
// RestoreSettings exchange with the settings file. Export picks its writer by ExportFormat, and
// Import hands the filter itself to the reader.
kvoSTLFilterC::kvoSTLFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                             const char* tagLine)
    : kvoFileFilterC(dialog, 5, tagLine, "stl", 1, 1, 1), _pPage(page), _layout(layout) {}

// A null file means the user is asked for one; cancelling returns 0 before the import frame
// exists, so nothing has to be finished.
short kvoSTLFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, 5)) {
        return 0;
    }
    SYS_CompactMem();
    FILTER_ImportFrame frame(record, _useSelection);
    const short read = STL_Read(record, this);
    SYS_CompactMem();
    // The frame gets the reader's result whatever it is, so a failed read is finished too.
    frame.Finish(read);
    return read;
}

// The selection call with 1 is paired with one with 0 for the same mode. The writer's result is
// held in between, so the closing call also follows a failed write.
short kvoSTLFilterC::Export(FileNameSpec& file) {
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const short result = ExportFormat ? STL_WriteAscii(file, mode) : STL_WriteBinary(file, mode);
    FILE_SetSelection(mode, 0);
    return result;
}

short kvoSTLFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_pPage) return 0;
    if (_importMode) {
        if (!m_importGroup) {
            m_importGroup = static_cast<kvoGroupControl*>(AddToPage(
                _pPage,
                new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                                    SS_Text(kStr4046_FileUnits).c_str(), kvoRect(157, 21, 280, 64)),
                _layout));
            m_units = static_cast<kvoDropDownControl*>(AddToPage(
                _pPage, new kvoDropDownControl(_pDlg, kUnits, 0, kvoRect(162, 37, 275, 189)),
                _layout));
        }
        // Must come before the list is filled, as SetCurItem below uses the restored Units. It
        // runs on every import activation, so a choice not saved is replaced by the stored one.
        RestoreSettings();
        if (!m_importGroup || !m_units) return 1;
        m_units->Reset();
        // Five consecutive string ids give list indexes 0 to 4, and the index is the value kept in
        // Units: the string 3488 is item 2.
        for (unsigned id = 3486; id <= 3490; ++id)
            m_units->AddItem(SS_Text(id).c_str(), 0);
        m_units->SetCurItem(unsigned(Units));
        m_importGroup->Show(1);
        m_units->Show(1);
        return 1;
    }
    if (!m_exportGroup) {
        m_exportGroup = static_cast<kvoGroupControl*>(AddToPage(
            _pPage,
            new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                                SS_Text(kStr3209_STLFormat).c_str(), kvoRect(169, 21, 268, 80)),
            _layout));
        m_ascii = static_cast<kvoRadioBtnControl*>(AddToPage(
            _pPage,
            new kvoRadioBtnControl(_pDlg, kAscii, 0x30000000u, SS_Text(kStr3210_ASCII).c_str(),
                                   kvoRect(181, 38, 254, 55)),
            _layout));
        m_binary = static_cast<kvoRadioBtnControl*>(AddToPage(
            _pPage,
            new kvoRadioBtnControl(_pDlg, kBinary, 0x80000000u, SS_Text(kStr3211_Binary).c_str(),
                                   kvoRect(181, 56, 254, 73)),
            _layout));
        // Restored just once, when the controls are created, so a format picked earlier survives
        // leaving the page and coming back.
        RestoreSettings();
    }
    if (!m_exportGroup || !m_ascii || !m_binary) return 1;
    m_exportGroup->Show(1);
    m_ascii->Show(1);
    m_binary->Show(1);
    m_ascii->SetChecked(ExportFormat == 1);
    m_binary->SetChecked(ExportFormat != 1);
    SetExportFormat(ExportFormat);
    RefreshDialog();
    return 1;
}

short kvoSTLFilterC::Deactivate() {
    if (!_pDlg) return 0;
    if (_importMode) {
        if (m_units) m_units->Show(0);
        if (m_importGroup) m_importGroup->Show(0);
    } else {
        for (kvoControl* c :
             {static_cast<kvoControl*>(m_exportGroup), static_cast<kvoControl*>(m_ascii),
              static_cast<kvoControl*>(m_binary)})
            if (c) c->Show(0);
    }
    return kvoFileFilterC::Deactivate();
}

// The unit is taken over on OK alone, whereas a click on a radio button changes the export format
// at once.
void kvoSTLFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg) return;
    const unsigned reason = unsigned(event.Reason());
    const bool ok = controlId == SYS_OID_OK && reason == kFilterPushReason;
    if (_importMode) {
        unsigned index = 0;
        char text[64] = {};
        if (ok && m_units && m_units->GetCurItem(&index, text, short(sizeof text)) && index < 5)
            Units = static_cast<unsigned short>(index);
        return;
    }
    const bool radio =
        (controlId == kAscii || controlId == kBinary) && reason == kFilterRadioReason;
    if (!ok && !radio) return;
    // Anything but a checked ASCII button, even a missing one, selects binary.
    SetExportFormat(m_ascii && m_ascii->IsChecked() ? 1 : 0);
    if (radio) {
        event.SetHandled();
        RefreshDialog();
    }
}

// Writes the current mode's value and leaves the other mode's entry alone.
void kvoSTLFilterC::SaveSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), true);
    if (_importMode)
        ini.PutUINT16(_pSection, "Units", Units);
    else
        ini.PutBool(_pSection, "ExportFormat", ExportFormat != 0);
}

void kvoSTLFilterC::RestoreSettings() {
    if (!_pDlg) return;
    {
        IniFile ini(SettingsFile(), false);
        if (_importMode) {
            const unsigned short units = ini.GetUINT16(_pSection, "Units", 0);
            // A stored unit outside the list falls back to the first item: 4 is kept, 7 becomes 0.
            Units = units < 5 ? units : 0;
        } else {
            // Without a stored entry the format is ASCII.
            SetExportFormat(ini.GetBool(_pSection, "ExportFormat", true) ? 1 : 0);
        }
    }
    RefreshDialog();
}
