// The STEP filter's page, settings, import and export.

#include "interaction/exchange/filefilter_step.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/kernel/file_info.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "foundation/ui/appversion.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/exchange/iges/steprw.h"
#include "model/filemgr/filetypes.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_sat.h"
#include "model/modeler/gei_session.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_filedialogs.h"

// Moves STEP and SAT files in and out of the drawing, with one filter class for each. Their pages
// are opposites: STEP shows its repair box for import, SAT its version list for export, and the
// settings and event methods return early in the other mode. Both load the setting when the page
// is first built, take the control's state on OK and hand the field to the reader or writer. The
// SAT side rests on a version table whose index serves as list position, stored setting and key to
// the numbers written.
kvoSTEPFilterC::kvoSTEPFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                               const char* tagLine)
    : kvoFileFilterC(dialog, 34, tagLine, FILE_ExtStep, 1, 1, 1), _pPage(page), _layout(layout) {}

// With a null file the user is asked, and cancelling returns 0 before the frame is created. The
// reader's result goes to both the frame and the caller.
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
    // Mode 3 stands for the selection and 2 for the rest. The same value must reach both
    // FILE_SetSelection calls and the writer.
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const short written = STEP_Write(file, mode, kvoAppTitle);
    // Pairs with the call before the write. A new early return between them would leave the
    // selection set up for export.
    FILE_SetSelection(mode, 0);
    return written;
}

short kvoSTEPFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_pPage || !_importMode) return 0;
    if (!m_repair) {
        m_repair = static_cast<kvoCheckBtnControl*>(AddToPage(
            _pPage,
            new kvoCheckBtnControl(_pDlg, kRepair, 0, SS_Text(kStr3212_VerifyCheckObject).c_str(),
                                   kvoRect(163, 25, 280, 41), nullptr),
            _layout));
        // Runs once, when the box is created; later activations show the field as it stands.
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
    // Clicks on the box itself are ignored: repair changes on OK, so leaving the dialog another
    // way keeps the old value.
    if (!_pDlg || !_importMode || id != SYS_OID_OK) return;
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
    // On when the key is missing, unlike the Rhino filter's options, which start off.
    repair = ini.GetINT16(_pSection, "AutoRepair", 1) != 0 ? 1 : 0;
}

namespace {

struct SatVersion {
    const char* text;
    unsigned major, minor;
};
// Keep the order and append new versions at the end. The row index is saved in the settings, so
// inserting a row would shift users' stored choice, and SAT_NewestWritable relies on the rows
// ascending.
constexpr SatVersion kSatVersions[] = {
    {"1.5", 1, 5}, {"1.6", 1, 6},   {"1.7", 1, 7},   {"2.0", 2, 0},   {"2.1", 2, 1},
    {"3.0", 3, 0}, {"4.0", 4, 0},   {"5.0", 5, 0},   {"6.0", 6, 0},   {"7.0", 7, 0},
    {"8.0", 8, 0}, {"10.0", 10, 0}, {"11.0", 11, 0}, {"12.0", 12, 0}, {"16.0", 16, 0},
};
constexpr unsigned kSatVersionCount = sizeof kSatVersions / sizeof kSatVersions[0];

} // namespace

bool SAT_VersionOf(unsigned index, unsigned& major, unsigned& minor) {
    // An index past the table leaves major and minor untouched, so the caller's fallback must fill
    // them. Index 11 gives 10 and 0; index 15 returns false.
    if (index >= kSatVersionCount) return false;
    major = kSatVersions[index].major;
    minor = kSatVersions[index].minor;
    return true;
}

bool SAT_Writable(unsigned major, unsigned minor) {
    // Asked of the modeler layer itself, its own save version put back afterwards.
    int savedMajor = 0, savedMinor = 0;
    get_save_version(savedMajor, savedMinor);
    // Support is probed by really setting the version, so the modeler's global save version
    // changes until the next call puts it back, whether or not the probe succeeded.
    const bool known = api_save_version(int(major), int(minor)).ok();
    api_save_version(savedMajor, savedMinor);
    return known;
}

unsigned SAT_NewestWritable() {
    // The test decrements, so the body sees 14 down to 0 and the unsigned counter does not wrap
    // inside it. If 16.0 is refused and 12.0 accepted, the result is 13.
    for (unsigned k = kSatVersionCount; k-- > 0;)
        if (SAT_Writable(kSatVersions[k].major, kSatVersions[k].minor)) return k;
    // No version was accepted. This is the same index as a writable 1.5, so Export checks the
    // version again before writing.
    return 0;
}

kvoSATFilterC::kvoSATFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                             const char* tagLine)
    : kvoFileFilterC(dialog, 4, tagLine, FILE_ExtSat, 1, 1, 1), _pPage(page), _layout(layout) {}

short kvoSATFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        return 0;
    }
    SYS_CompactMem();
    FILTER_ImportFrame frame(record, _useSelection);
    const short read = GEI_ReadSAT(record, 0, 1, nullptr, 0);
    // Bodies from other modelers may carry edges whose ends miss their vertices.
    bool after = frame.Last() == nullptr;
    // Walks the whole list but repairs solids just behind frame.Last(). With A, B, C and B as the
    // last, C alone is repaired; a null last means the whole list is treated as new.
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (after && e && e->m_flags.type == ENT_SOLID) GEI_FixBadEdges(e, nullptr);
        // Set after the repair test, so the last entity itself is left alone.
        if (e == frame.Last()) after = true;
    }
    SYS_CompactMem();
    frame.Finish(read);
    return read;
}

short kvoSATFilterC::Export(FileNameSpec& file) {
    unsigned major = 0, minor = 0;
    // An index outside the table, such as one from edited settings, falls back to the modeler's
    // own version.
    if (!SAT_VersionOf(version, major, minor)) GEI_GetGEVersion(&major, &minor);
    // A version the modeler layer cannot write is refused before anything is written.
    if (!SAT_Writable(major, minor)) {
        SYS_AlertDialog(3, SS_Text(kStr5612_ModelerCannotWriteSAT).c_str(),
                        SS_Text(kStr5611_SATVersion).c_str());
        return 0;
    }
    // The code for a whole drawing is 4 here, not the 2 that STEP export uses; 3 is the selection
    // in both.
    return GEI_WriteSATFile(file, _useSelection ? 3 : 4, major, minor);
}

short kvoSATFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    // The reverse of the STEP page: the version matters for writing, so import mode shows nothing.
    if (!_pDlg || !_pPage || _importMode) return 0;
    if (!m_group) {
        m_group = static_cast<kvoGroupControl*>(AddToPage(
            _pPage,
            new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                                SS_Text(kStr5611_SATVersion).c_str(), kvoRect(157, 21, 280, 64)),
            _layout));
        m_versions = static_cast<kvoDropDownControl*>(AddToPage(
            _pPage,
            new kvoDropDownControl(_pDlg, kVersion, 0x10000000u, kvoRect(162, 37, 275, 189)),
            _layout));
        // Rows are added in table order, which makes the list position equal to the table index.
        // DispatchEvent depends on this; sorting the list would pick wrong versions.
        for (unsigned k = 0; k < kSatVersionCount; ++k)
            m_versions->AddItem(kSatVersions[k].text, k);
        RestoreSettings();
    }
    if (!m_group || !m_versions) return 0;
    m_group->Show(1);
    // An index without a row shows the first entry.
    m_versions->SetCurItem(version < kSatVersionCount ? version : 0);
    m_versions->Show(1);
    return 1;
}

short kvoSATFilterC::Deactivate() {
    if (!_pDlg) return 0;
    if (m_group) m_group->Show(0);
    if (m_versions) m_versions->Show(0);
    return kvoFileFilterC::Deactivate();
}

void kvoSATFilterC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!_pDlg || _importMode || id != SYS_OID_OK || !m_versions) return;
    if (unsigned(event.Reason()) != kFilterPushReason) return;
    unsigned index = 0;
    char text[16] = {};
    // The position is stored as the table index, and the old version stays if nothing is selected.
    // The buffer has room for the longest text, four characters.
    if (m_versions->GetCurItem(&index, text, short(sizeof text))) version = index;
}

void kvoSATFilterC::SaveSettings() {
    if (!_pDlg || _importMode) return;
    IniFile ini(SettingsFile(), true);
    // Stores the table index, not the version number: 10.0 is saved as 11.
    ini.PutUINT32(_pSection, "FlavorExport", version);
}

void kvoSATFilterC::RestoreSettings() {
    if (!_pDlg || _importMode) return;
    IniFile ini(SettingsFile(), false);
    // The default is an argument, so it is worked out even when the key exists, and each restore
    // probes the modeler's versions.
    version = ini.GetUINT32(_pSection, "FlavorExport", SAT_NewestWritable());
}
