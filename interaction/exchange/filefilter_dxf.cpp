// The DWG and DXF filters' import page and import.

#include "interaction/exchange/filefilter_dxf.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/logs/msglogdlg.h"
#include "interaction/dialogs/progress.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/exchange/dxfread.h"
#include "model/exchange/dxfwrite.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/initable.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_launch.h"

#include <fstream>

namespace {

// The import page's first unit: the one the file says it was drawn in.
constexpr unsigned kFileUnitsText = 91901;
// Imports DXF and DWG files and exports DXF, through a settings page or without one. On the page,
// RestoreSettings fills the members, Activate shows them, the OK push reads the controls back, and
// Import or Export passes the values to DxfReader or DxfWriter; _importMode decides which set of
// controls and settings is in play. DXF_Install registers a second path that needs no dialog:
// format readers and recognisers, whose import takes its settings straight from the *.DXF section.
constexpr const char* kContext = "modeling/files/ffltrAutocad";
// The export versions' drop-down texts, R12 to 2007.
constexpr unsigned kVersionTexts[kDxfVersionCount] = {777, 778, 779, 3203, 5750, 5751};

// A check box's setting: 0 or 1, as written; TRUE or FALSE as earlier settings hold it.
short StoredSwitch(const IniFile& ini, const char* section, const char* key, short def) {
    // The number is tried first, and the defaulted flag tells whether one was really stored. So 0
    // gives 0 at once, while TRUE falls through to GetBool and gives 1; with no key at all, def
    // comes back.
    bool defaulted = false;
    const unsigned short value = ini.GetUINT16(section, key, def ? 1 : 0, nullptr, &defaulted);
    if (!defaulted) return value ? 1 : 0;
    return ini.GetBool(section, key, def != 0) ? 1 : 0;
}

// The import settings stored under `section`.
void ReadImportSettings(const IniFile& ini, const char* section, kvoAutocadFilterC& f) {
    f.CreateLayers = StoredSwitch(ini, section, "CreateLayers", 1);
    f.KeepEmptyLayers = StoredSwitch(ini, section, "KeepEmptyLayers", 0);
    f.DisplayAllLayers = StoredSwitch(ini, section, "DisplayAllLayers", 1);
    f.Units = ini.GetUINT16(section, "Units", kvoAutocadFilterC::kUnitsFromFile);
}

} // namespace

kvoAutocadFilterC::kvoAutocadFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page)
    : kvoAutocadFilterC(dialog, 64, "Autodesk AutoCAD", "dxf", 1, 1, 1, layout, page) {}

kvoAutocadFilterC::kvoAutocadFilterC(kvoIOFilesDlgC* dialog, short type, const char* tagLine,
                                     const char* postfix, short import, short exportable,
                                     short text, int layout, kvoCtlPage* page)
    : kvoFileFilterC(dialog, type, tagLine, postfix, import, exportable, text), _pPage(page),
      _layout(layout) {
    _useSelection = 0;
}

kvoDXFFilterC::kvoDXFFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                             const char* tagLine)
    : kvoAutocadFilterC(dialog, 3, tagLine, "dxf", 1, 1, 1, layout, page) {}

// Import only: nothing here writes DWG, so the export lists leave it out.
kvoDWGFilterC::kvoDWGFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                             const char* tagLine)
    : kvoAutocadFilterC(dialog, 18, tagLine, "dwg", 1, 0, 0, layout, page) {}

// A version past the table gets the 2000 text, so the index stays in range: 9 is named like
// kDxf2000.
std::string kvoAutocadFilterC::VersionName(unsigned short version) {
    return SS_Text(
        kVersionTexts[version < kDxfVersionCount ? version
                                                 : static_cast<unsigned short>(kDxf2000)]);
}

// The tag line alone marks this entry. It limits the version list to one item and makes Export use
// index 0 whatever Version holds, so changing that text would lift both limits.
bool kvoAutocadFilterC::ReleaseOnly() const {
    return std::string(_tagLine) == "ArchiCAD";
}

// Turns a unit id into its position in the five-item unit list, the reverse of UnitId: id 5 gives
// 3, and UnitId(3) gives 5. Id 3 has no item of its own and shares position 1 with id 2; an id not
// listed here gives 0. Both mappings must follow the order of strings 3486 to 3490.
unsigned short kvoAutocadFilterC::ExportUnitsOf(short unit) {
    switch (unit) {
    case 2:
    case 3:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        return 0;
    }
}

short kvoAutocadFilterC::Export(FileNameSpec& file) {
    char full[kFileNameSpecText + 1] = {};
    if (!file.FullName(full, sizeof full)) return 0;
    const std::string path = full;
    DxfWriter writer;
    // The version the page shows: R12 alone for the entry that reads nothing later.
    unsigned index = ReleaseOnly() ? 0u : Version;
    // The drop-down wins over the member Version when it exists, so Export takes what the page
    // shows even if OK has not copied it. When the list gives no item, the failure is logged and
    // index 0 is used.
    if (m_version && !ReleaseOnly()) {
        char text[64] = {};
        if (!m_version->GetCurItem(&index, text, short(sizeof text))) {
            MSGLOG_AddErrorMsg("Cannot get current item", kContext, 0);
            index = 0;
        }
    }
    // An index out of range becomes R12 and a unit position of 5 or more becomes 0 before the
    // writer gets them.
    const auto version = index < kDxfVersionCount ? kvoAutoCadVer(index) : kDxfR12;
    return writer.StartExport(path, version, ExportUnits < 5 ? ExportUnits : 0, _useSelection != 0)
               ? 1
               : 0;
}

short kvoAutocadFilterC::ActivateExport() {
    // The export controls are built on first use only. Their lists are refilled at each showing,
    // after a Reset, or the items would pile up.
    if (!m_versionGroup) {
        auto add = [this](kvoControl* c) { return AddToPage(_pPage, c, _layout); };
        m_versionGroup = static_cast<kvoGroupControl*>(add(new kvoGroupControl(
            _pDlg, unsigned(-1), 0x20000000u, SS_Text(_fileType == 18 ? 776 : 781).c_str(),
            kvoRect(157, 21, 280, 70))));
        m_version = static_cast<kvoDropDownControl*>(
            add(new kvoDropDownControl(_pDlg, kVersion, 0x10000000u, kvoRect(162, 38, 275, 200))));
        m_exportUnitsGroup = static_cast<kvoGroupControl*>(add(new kvoGroupControl(
            _pDlg, unsigned(-1), 0x20000000u, SS_Text(_fileType == 18 ? 3206 : 3202).c_str(),
            kvoRect(157, 81, 280, 124))));
        m_exportUnits = static_cast<kvoDropDownControl*>(add(
            new kvoDropDownControl(_pDlg, kExportUnits, 0x10000000u, kvoRect(162, 97, 275, 249))));
    }
    RestoreSettings();
    if (!m_version || !m_exportUnits) return 1;
    m_version->Reset();
    const unsigned short versions = ReleaseOnly() ? 1 : kDxfVersionCount;
    // Items go in by version number, because the position chosen is later read back as the
    // version.
    for (unsigned short v = 0; v < versions; ++v)
        m_version->AddItem(VersionName(v).c_str(), 0);
    m_version->SetCurItem(ReleaseOnly() ? 0u : unsigned(Version));
    // The unit follows the preferences each time the page shows.
    ExportUnits = ExportUnitsOf(UNIT_GetDefUnits());
    m_exportUnits->Reset();
    for (unsigned id = 3486; id <= 3490; ++id)
        m_exportUnits->AddItem(SS_Text(id).c_str(), 0);
    m_exportUnits->SetCurItem(ExportUnits);
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_versionGroup), static_cast<kvoControl*>(m_version),
          static_cast<kvoControl*>(m_exportUnitsGroup), static_cast<kvoControl*>(m_exportUnits)})
        c->Show(1);
    return 1;
}

// Maps a unit position to the id given to DxfReader: position 2 gives 4, as the table has no 3. A
// position of 5 or more gives -1 instead of reading past the table.
short kvoAutocadFilterC::UnitId(unsigned short index) {
    static const short kIds[5] = {1, 2, 4, 5, 6};
    return index < 5 ? kIds[index] : short(-1);
}

short kvoAutocadFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        return 0;
    }
    SYS_CompactMem();
    // The frame is set up before reading and gets the result in Finish, whether the read worked or
    // not. The last StartImport argument tells the reader by file type 18 that the file is DWG.
    FILTER_ImportFrame frame(record, _useSelection);
    DxfReader reader;
    const bool read =
        reader.StartImport(&record, UnitId(Units), CreateLayers != 0, KeepEmptyLayers != 0,
                           DisplayAllLayers != 0, _fileType == 18);
    SYS_CompactMem();
    frame.Finish(read ? 1 : 0);
    return read ? 1 : 0;
}

short kvoAutocadFilterC::Activate(short importMode) {
    const short base = kvoFileFilterC::Activate(importMode);
    if (!_pDlg) {
        MSGLOG_AddErrorMsg("_pDlg==NULL in AutocadFilter", kContext, 0);
        return base;
    }
    // The mode is tested after the base call. Export has its own set of controls; without a page
    // nothing is built and the answer is 1.
    if (_pDlg && _pPage && !_importMode) return ActivateExport();
    if (!_pDlg || !_pPage || !_importMode) return _pDlg ? 1 : 0;
    if (!m_importGroup) {
        auto add = [this](kvoControl* c) { return AddToPage(_pPage, c, _layout); };
        m_importGroup = static_cast<kvoGroupControl*>(add(new kvoGroupControl(
            _pDlg, unsigned(-1), 0x20000000u, SS_Text(_fileType == 18 ? 771 : 780).c_str(),
            kvoRect(168, 21, 300, 98))));
        m_create = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
            _pDlg, kCreateLayers, 0x10000000u, SS_Text(kStr772_CreateLayers).c_str(),
            kvoRect(177, 38, 292, 55), nullptr)));
        m_keep = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
            _pDlg, kKeepEmptyLayers, 0x10000000u, SS_Text(kStr773_KeepEmptyLayers).c_str(),
            kvoRect(177, 56, 292, 72), nullptr)));
        m_displayAll = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
            _pDlg, kDisplayAllLayers, 0x10000000u, SS_Text(kStr774_DisplayAllLayers).c_str(),
            kvoRect(177, 74, 292, 90), nullptr)));
        m_unitsGroup = static_cast<kvoGroupControl*>(add(new kvoGroupControl(
            _pDlg, unsigned(-1), 0x20000000u, SS_Text(_fileType == 18 ? 3206 : 3202).c_str(),
            kvoRect(157, 131, 280, 174))));
        m_units = static_cast<kvoDropDownControl*>(
            add(new kvoDropDownControl(_pDlg, kUnits, 0x10000000u, kvoRect(162, 147, 275, 299))));
    }
    // Runs at every showing, so choices that were not saved give way to the stored ones before the
    // controls are filled.
    RestoreSettings();
    if (!m_create || !m_keep || !m_displayAll || !m_units) return 1;
    m_importGroup->Show(1);
    m_create->SetChecked(CreateLayers ? 1 : 0);
    m_keep->SetChecked(KeepEmptyLayers ? 1 : 0);
    m_displayAll->SetChecked(DisplayAllLayers ? 1 : 0);
    // These two boxes are open only while layers are to be created; DispatchEvent keeps this in
    // step as the first box changes.
    m_keep->Enable(CreateLayers ? 1 : 0);
    m_displayAll->Enable(CreateLayers ? 1 : 0);
    for (kvoControl* c : {static_cast<kvoControl*>(m_create), static_cast<kvoControl*>(m_keep),
                          static_cast<kvoControl*>(m_displayAll)})
        c->Show(1);
    // A file says in what unit it was drawn: that is offered first, and chosen until another is.
    m_units->Reset();
    m_units->AddItem(SS_Text(kFileUnitsText).c_str(), 0);
    for (unsigned id = 3486; id <= 3490; ++id)
        m_units->AddItem(SS_Text(id).c_str(), 0);
    // The extra first item shifts the list: string 3486 is at position 1 here but at 0 in the
    // export list. UnitsItem turns Units into a position, and UnitsOfItem turns the position back
    // on OK.
    m_units->SetCurItem(UnitsItem(Units));
    m_units->Show(1);
    m_unitsGroup->Show(1);
    return 1;
}

short kvoAutocadFilterC::Deactivate() {
    if (!_pDlg) {
        MSGLOG_AddErrorMsg("_pDlg==NULL in AutocadFilter", kContext, 0);
        return 0;
    }
    // Hides both sets of controls, since one filter may have shown import and export in turn. The
    // null test is needed because a set is built only when its mode is first shown.
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_importGroup), static_cast<kvoControl*>(m_create),
          static_cast<kvoControl*>(m_keep), static_cast<kvoControl*>(m_displayAll),
          static_cast<kvoControl*>(m_units), static_cast<kvoControl*>(m_unitsGroup),
          static_cast<kvoControl*>(m_versionGroup), static_cast<kvoControl*>(m_version),
          static_cast<kvoControl*>(m_exportUnitsGroup), static_cast<kvoControl*>(m_exportUnits)})
        if (c) c->Show(0);
    return kvoFileFilterC::Deactivate();
}

void kvoAutocadFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg) return;
    const unsigned reason = unsigned(event.Reason());
    if (!_importMode) {
        if (controlId != SYS_OID_OK || reason != kFilterPushReason) return;
        unsigned index = 0;
        char text[64] = {};
        // Without a valid position the failure is logged and Version becomes 0. The unit below is
        // treated differently: without a valid item ExportUnits keeps its value.
        if (m_version && m_version->GetCurItem(&index, text, short(sizeof text)) &&
            index < kDxfVersionCount) {
            Version = static_cast<unsigned short>(index);
        } else {
            MSGLOG_AddErrorMsg("Cannot get current item", kContext, 0);
            Version = 0;
        }
        index = 0;
        if (m_exportUnits && m_exportUnits->GetCurItem(&index, text, short(sizeof text)) &&
            index < 5)
            ExportUnits = static_cast<unsigned short>(index);
        return;
    }
    if (controlId == SYS_OID_OK && reason == kFilterPushReason) {
        // The boxes are read whether enabled or not, so the other two layer choices are kept while
        // CreateLayers is off.
        if (m_create) CreateLayers = m_create->IsChecked() ? 1 : 0;
        if (m_keep) KeepEmptyLayers = m_keep->IsChecked() ? 1 : 0;
        if (m_displayAll) DisplayAllLayers = m_displayAll->IsChecked() ? 1 : 0;
        unsigned index = 0;
        char text[64] = {};
        Units = m_units && m_units->GetCurItem(&index, text, short(sizeof text))
                    ? UnitsOfItem(index)
                    : kUnitsFromFile;
        return;
    }
    // Only the enabled state follows the tick at once; the member CreateLayers changes on OK.
    if (controlId == kCreateLayers && reason == kFilterCheckReason && m_create) {
        const short on = m_create->IsChecked() ? 1 : 0;
        if (m_keep) m_keep->Enable(on);
        if (m_displayAll) m_displayAll->Enable(on);
        event.SetHandled();
    }
}

void kvoAutocadFilterC::SaveSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), true);
    if (!_importMode) {
        // The unit is not kept: it follows the preferences.
        ini.PutUINT16(_pSection, "ExportVersion", Version);
        return;
    }
    // Written as numbers, the form StoredSwitch tries first, so a section holding TRUE or FALSE
    // turns to 1 or 0 once it is saved.
    ini.PutUINT16(_pSection, "CreateLayers", CreateLayers ? 1 : 0);
    ini.PutUINT16(_pSection, "KeepEmptyLayers", KeepEmptyLayers ? 1 : 0);
    ini.PutUINT16(_pSection, "DisplayAllLayers", DisplayAllLayers ? 1 : 0);
    ini.PutUINT16(_pSection, "Units", Units);
}

void kvoAutocadFilterC::RestoreSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), false);
    if (!_importMode) {
        bool defaulted = false;
        // Read as a signed number so that a negative value can be refused too. No key gives 2000,
        // a stored 4 stays 4, and 9 or -1 gives 0.
        const short stored =
            ini.GetINT16(_pSection, "ExportVersion", short(kDxf2000), nullptr, &defaulted);
        // A stored version out of range is R12.
        Version = static_cast<unsigned short>(defaulted                                  ? kDxf2000
                                              : stored >= 0 && stored < kDxfVersionCount ? stored
                                                                                         : 0);
        return;
    }
    ReadImportSettings(ini, _pSection, *this);
}

namespace {

// Returns at most the first 512 bytes. The buffer is cut to what was read, so a file of 100 bytes
// gives 100, and one that cannot be opened gives an empty string, because gcount is then 0.
std::string Head(FileNameSpec const& file) {
    char full[kFileNameSpecText + 1] = {};
    if (!file.FullName(full, sizeof full)) return {};
    std::ifstream in(full, std::ios::binary);
    std::string bytes(512, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

} // namespace

// The filter object here only holds values: its dialog is null, so its own RestoreSettings would
// return at once, and ReadImportSettings is called directly instead. DWG files take their settings
// from the *.DXF section too. No import frame is set up, unlike in the filter's Import.
short DXF_ReadWithStoredSettings(FileNameSpec& file, short fileType) {
    // The stored settings of the "*.DXF" entry of the import dialog.
    kvoDXFFilterC settings(nullptr, 0, nullptr, "*.DXF");
    {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        ReadImportSettings(ini, "*.DXF", settings);
    }
    DxfReader reader;
    return reader.StartImport(&file, kvoAutocadFilterC::UnitId(settings.Units),
                              settings.CreateLayers != 0, settings.KeepEmptyLayers != 0,
                              settings.DisplayAllLayers != 0, fileType == 18)
               ? 1
               : 0;
}

namespace {

// The export's progress as the program's progress window, shown while it lives.
class DxfProgressWindow : public DxfProgress {
public:
    // The window is up from construction to destruction, so whoever holds the object needs no
    // closing call, and leaving early takes it down as well.
    DxfProgressWindow() : m_window(1, 0, 0) { m_window.Manage(); }
    ~DxfProgressWindow() override { m_window.Unmanage(); }
    void SetLabel1(const std::string& text) override { m_window.SetLabel1(text.c_str(), 1); }
    void SetLabel2(const std::string& text) override { m_window.SetLabel2(text.c_str(), 1); }
    void SetProgressVal1(double value) override { m_window.SetProgressVal1(value); }
    void SetProgressVal2(double value) override { m_window.SetProgressVal2(value); }

private:
    // As a member it is destroyed after the destructor's body, so Unmanage still has a live
    // window.
    kvoProgressDlgC m_window;
};

} // namespace

void DXF_Install() {
    // The lambda copies type, since it outlives the loop. Type 64 gets a reader but no recogniser
    // below.
    for (short type : {short(3), short(18), short(64)})
        FILE_SetFormatReader(
            type, [type](FileNameSpec& file) { return DXF_ReadWithStoredSettings(file, type); });
    // DWG is ruled out first, so a file whose head satisfies both tests is left to type 18. Each
    // recogniser reads the head from disk anew.
    FILE_SetFormatRecogniser(3, [](FileNameSpec const& file) {
        const std::string head = Head(file);
        return !DXF_LooksLikeDwg(head) && DXF_LooksLikeDxf(head);
    });
    FILE_SetFormatRecogniser(18,
                             [](FileNameSpec const& file) { return DXF_LooksLikeDwg(Head(file)); });
    // Builds a new window for each request and hands over its ownership, so the window closes when
    // the receiver drops it.
    DXF_ProgressWindow() = [] { return std::make_unique<DxfProgressWindow>(); };
    // The conditions run in order: a zero answer from the message box ends it, a log shown by
    // MSGLOG_ShowFile ends it too, and only a failure there passes the path to
    // SYS_DisplayDataFile.
    DxfReader::LogOffer() = [](const std::string& path) {
        // Shown in our own window: a desktop without a viewer for text would show nothing.
        if (DLG_MessageBox(SS_Text(kStr5766_ImportLeftNotesIn).c_str(),
                           SS_Text(kStr5783_DXFImport).c_str(), 4) &&
            !MSGLOG_ShowFile(path))
            SYS_DisplayDataFile(path.c_str());
    };
}
