// The native, older-version and legacy 3D filters.

#include "interaction/exchange/filefilter_native.h"

#include "foundation/filestream/fileio_header.h"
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
#include "model/entities/pwapi.h"
#include "model/exchange/lanrek/lkexport.h"
#include "model/exchange/lanrek/lkimport.h"
#include "model/filemgr/fileformats.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_filedialogs.h"

#include <cstring>
#include <memory>

// Connects the native, older-version and legacy 3D formats to the import/export dialog and to File
// > Open. The version filters share one base that shows a drop-down on export and turns the chosen
// index into a writer flavour through FlavorOf, which each of them supplies. The legacy filter has
// the opposite emphasis: its option page belongs to import, and its check boxes become an
// lkImportOptions. Its reads go through one replaceable function, which FILTER_InstallLegacy also
// uses for File > Open. In both families Activate builds the page once, OK copies it into fields,
// and the settings methods act in the page's own direction.
std::function<int(const FileNameSpec&, const lkImportOptions*)>& FILTER_LegacyReader() {
    static std::function<int(const FileNameSpec&, const lkImportOptions*)> reader =
        [](const FileNameSpec& file, const lkImportOptions* options) {
            return LANREK_Read(file, options);
        };
    return reader;
}

// The reader is looked up when a file is opened, not when this runs, so a function assigned to
// FILTER_LegacyReader later is used by File > Open too. That path passes null options, where the
// filter's Import passes those of its page.
void FILTER_InstallLegacy() {
    // File > Open of a legacy family file reads it through the same import, without a filter.
    FILE_SetFormatReader(
        16, [](FileNameSpec& file) { return short(FILTER_LegacyReader()(file, nullptr) ? 1 : 0); });
    FILE_SetFormatRecogniser(
        16, [](FileNameSpec const& file) { return LANREK_IsV3DFile(file, nullptr); });
    // The import's named views join the drawing's; a name the drawing has keeps its view.
    LANREK_NamedViews() = [](const char* name, const Pt3D& eye, const Pt3D& target,
                             const Pt3D& up) {
        if (!viewlist) return;
        // Deleted views do not reserve their name. The comparison is case-sensitive, so "Top" and
        // "top" count as two views.
        for (long k = 0; k < viewlist->Qty(); ++k)
            if (!(*viewlist)[k]->deleted && std::strcmp((*viewlist)[k]->name, name) == 0) return;
        ViewClass* view = nullptr;
        // Zero is the success result of pw_View; a failed view is dropped without stopping the
        // import.
        if (pw_View(name, eye, target, up, &view) != 0 || !view) return;
        // The new view takes the window limits of the current drawing view, if there is one.
        if (curDrawView)
            view->SetWinLimits(curDrawView->SMinX, curDrawView->SMinY, curDrawView->SMaxX,
                               curDrawView->SMaxY);
        // From here the list owns the view, so nothing after this may delete it.
        viewlist->Add(std::unique_ptr<ViewClass>(view));
        VIEW_UpdateUserMenu();
    };
}

// The order of the items is significant: an item's position is the index that is stored and given
// to FlavorOf.
kvoFlavorFilterC::kvoFlavorFilterC(kvoIOFilesDlgC* dialog, short type, const char* tagLine,
                                   const char* postFix, int layout, kvoCtlPage* page,
                                   unsigned dropDownId, std::initializer_list<const char*> items)
    : kvoFileFilterC(dialog, type, tagLine, postFix, 1, 1, 0), _pPage(page), _layout(layout),
      m_dropDownId(dropDownId), m_items(items) {}

short kvoFlavorFilterC::Export(FileNameSpec& file) {
    // The flavour is the native writer's process-wide switch: set just before, reset just after.
    FILE_SetExportFlavor(FlavorOf(FlavorIndex));
    const short result = kvoFileFilterC::Export(file);
    // 10 is also what both FlavorOf versions return for an index they do not know, so later native
    // writes get the same flavour as such an index.
    FILE_SetExportFlavor(10);
    return result;
}

// The page exists for export alone; in import mode this returns 0 and builds nothing. The group
// pointer doubles as the mark that the page is built, so the settings file is read once and later
// activations show the index held in memory.
short kvoFlavorFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || _importMode != 0 || !_pPage) return 0;
    if (!m_group) {
        m_group = static_cast<kvoGroupControl*>(AddToPage(
            _pPage,
            new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                                SS_Text(kStr791_FileVersion).c_str(), kvoRect(157, 21, 280, 64)),
            _layout));
        m_versions = static_cast<kvoDropDownControl*>(AddToPage(
            _pPage,
            new kvoDropDownControl(_pDlg, m_dropDownId, 0x10000000u, kvoRect(162, 37, 275, 189)),
            _layout));
        for (const char* item : m_items)
            m_versions->AddItem(item, 0);
        RestoreSettings();
    }
    m_group->Show(1);
    m_versions->SetCurItem(unsigned(FlavorIndex));
    m_versions->Show(1);
    return 1;
}

short kvoFlavorFilterC::Deactivate() {
    if (!_pDlg || _importMode != 0) return 0;
    if (m_group) m_group->Show(0);
    if (m_versions) m_versions->Show(0);
    return 1;
}

// The choice is taken over when OK is pressed and not on a selection change, so leaving the dialog
// another way keeps the old index. With nothing selected the old index stays as well.
void kvoFlavorFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg || _importMode != 0 || !m_versions) return;
    if (controlId != SYS_OID_OK || unsigned(event.Reason()) != kFilterPushReason) return;
    unsigned index = 0;
    char text[64];
    if (m_versions->GetCurItem(&index, text, sizeof text)) FlavorIndex = int32_t(index);
}

void kvoFlavorFilterC::SaveSettings() {
    if (!_pDlg || _importMode != 0) return;
    IniFile ini(SettingsFile(), true);
    // The key sits in the filter's own section, so filters with different sections keep separate
    // choices under the same key name.
    ini.PutUINT32(_pSection, "FlavorExport", uint32_t(FlavorIndex));
}

void kvoFlavorFilterC::RestoreSettings() {
    if (!_pDlg || _importMode != 0) return;
    IniFile ini(SettingsFile(), false);
    FlavorIndex = int32_t(ini.GetUINT32(_pSection, "FlavorExport", 0));
}

kvoFennicFilterC::kvoFennicFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                                   const char* tagLine)
    : kvoFlavorFilterC(dialog, 1, tagLine, "vq3", layout, page, 101, {"v4"}) {}

// The single item "v4" has index 0 and gives 10. Index 1 has no item in the list but can still
// arrive from the settings file, and gives 5.
short kvoFennicFilterC::FlavorOf(long index) const {
    return index == 1 ? 5 : 10;
}

kvoPWFilterC::kvoPWFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                           const char* tagLine)
    : kvoFlavorFilterC(dialog, 59, tagLine, "pw", layout, page, 5901,
                       {"VA 2000 VE1", "VU 2000", "ZE 99 ZA1", "ZU 99", "ZA 98"}) {}

// The flavour numbers run against the list: the first item, index 0, gives 4 and the last, index
// 4, gives 0. Adding an item means changing both the bound and the 4 subtracted from.
short kvoPWFilterC::FlavorOf(long index) const {
    return index >= 0 && index <= 4 ? short(4 - index) : 10;
}

kvoLNRFilterC::kvoLNRFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                             const char* tagLine)
    : kvoFileFilterC(dialog, 57, tagLine, "ln6", 1, 1, 0), _pPage(page), _layout(layout) {}

lkImportOptions kvoLNRFilterC::Options() const {
    lkImportOptions options;
    options.createLayers = CreateLayers ? 1 : 0;
    // The two dependent options are copied just when layers are created. Otherwise they keep the
    // defaults of lkImportOptions, whatever the page's disabled boxes hold.
    if (CreateLayers) {
        options.keepEmptyLayers = KeepEmptyLayers ? 1 : 0;
        options.displayAllLayers = DisplayAllLayers ? 1 : 0;
    }
    options.autoHeal = AutoHeal ? 1 : 0;
    options.doAFR = AutoFeatRec ? 1 : 0;
    return options;
}

short kvoLNRFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        // Type 16, the number FILTER_InstallLegacy registers the reader under, is what the file
        // dialog asks for below, although the filter itself was constructed with type 57.
        record = *file;
    } else if (!SYS_OpenFile(&record, 16)) {
        return 0;
    }
    SYS_CompactMem();
    FILTER_ImportFrame frame(record, _useSelection);
    const lkImportOptions options = Options();
    const int read = FILTER_LegacyReader()(record, &options);
    SYS_CompactMem();
    // The frame learns of a failed read as well, with the reader's result reduced to 0 or 1.
    frame.Finish(read ? 1 : 0);
    return read ? 1 : 0;
}

namespace {

// Shared by the two legacy exports, which differ in the draft argument. The selection is marked
// before the write and unmarked after it with the same mode, 3 for the selection or 2 otherwise,
// also when the write fails.
short LegacyExport(FileNameSpec& file, short useSelection, short draft) {
    const short mode = useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const int result = LANREK_Write(file, mode, draft);
    FILE_SetSelection(mode, 0);
    return result ? 1 : 0;
}

} // namespace

short kvoLNRFilterC::Export(FileNameSpec& file) {
    return LegacyExport(file, _useSelection, 0);
}

short kvoDraftFilterC::Export(FileNameSpec& file) {
    return LegacyExport(file, _useSelection, 1);
}

// The counterpart of the version filters: this page exists for import alone, and export mode
// returns 0.
short kvoLNRFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || _importMode != 1 || !_pPage) return 0;
    if (!m_group) {
        m_group = static_cast<kvoGroupControl*>(AddToPage(
            _pPage,
            new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                                SS_Text(kStr792_ImportOptions).c_str(), kvoRect(156, 21, 281, 98)),
            _layout));
        // The three tables run in step with m_checks, and box i gets the id kCreateLayers + i.
        // DispatchEvent pairs kAutoHeal with box 3, so that id has to equal kCreateLayers + 3, and
        // its options array must keep this same order.
        const unsigned captions[5] = {772, 773, 774, 785, 775};
        const unsigned flags[5] = {0x10000000u, 0x10000000u, 0x10000000u, 0, 0};
        const kvoRect rects[5] = {kvoRect(162, 38, 277, 51), kvoRect(162, 57, 277, 70),
                                  kvoRect(162, 76, 277, 89), kvoRect(163, 108, 280, 124),
                                  kvoRect(163, 128, 280, 144)};
        for (int i = 0; i < 5; ++i)
            m_checks[i] = static_cast<kvoCheckBtnControl*>(
                AddToPage(_pPage,
                          new kvoCheckBtnControl(_pDlg, kCreateLayers + unsigned(i), flags[i],
                                                 SS_Text(captions[i]).c_str(), rects[i], nullptr),
                          _layout));
        RestoreSettings();
    }
    // If one box is missing, nothing is shown or filled in, though the result is still 1; below
    // this loop the boxes can be used without further tests.
    for (auto* c : m_checks)
        if (!c) return 1;
    m_group->Show(1);
    m_checks[0]->Show(1);
    m_checks[0]->SetChecked(CreateLayers ? 1 : 0);
    m_checks[1]->Show(1);
    m_checks[1]->SetChecked(KeepEmptyLayers ? 1 : 0);
    m_checks[2]->Show(1);
    m_checks[2]->SetChecked(DisplayAllLayers ? 1 : 0);
    // Keeping empty layers and displaying all layers have a meaning just when layers are created.
    // The boxes are disabled rather than cleared, so their ticks come back when the first box is
    // checked again.
    m_checks[1]->Enable(CreateLayers ? 1 : 0);
    m_checks[2]->Enable(CreateLayers ? 1 : 0);
    m_checks[3]->SetChecked(AutoHeal ? 1 : 0);
    m_checks[3]->Show(1);
    // Feature recognition is not offered: its box stays unchecked, disabled and hidden.
    m_checks[4]->SetChecked(0);
    m_checks[4]->Enable(0);
    m_checks[4]->Show(0);
    return 1;
}

short kvoLNRFilterC::Deactivate() {
    if (!_pDlg || _importMode != 1) return 0;
    if (m_group) m_group->Show(0);
    for (auto* c : m_checks)
        if (c) c->Show(0);
    return 1;
}

void kvoLNRFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    // Box 4 is the last one the loop in Activate creates, so its pointer shows that the page has
    // been built.
    if (!_pDlg || _importMode != 1 || !m_checks[4]) return;
    const unsigned reason = unsigned(event.Reason());
    if (controlId == kCreateLayers && reason == kFilterCheckReason) {
        // Follows the first box at once on screen, while the CreateLayers field waits for OK.
        const short on = m_checks[0]->IsChecked() ? 1 : 0;
        m_checks[1]->Enable(on);
        m_checks[2]->Enable(on);
        event.SetHandled();
    } else if (controlId == kAutoHeal && reason == kFilterCheckReason) {
        m_checks[4]->Enable(m_checks[3]->IsChecked() ? 1 : 0);
    } else if (controlId == SYS_OID_OK && reason == kFilterPushReason) {
        // Each entry receives the tick of the box with the same index. As box 4 is kept unchecked
        // and hidden, OK sets AutoFeatRec to 0, and SaveSettings then stores that 0.
        short* options[5] = {&CreateLayers, &KeepEmptyLayers, &DisplayAllLayers, &AutoHeal,
                             &AutoFeatRec};
        for (int i = 0; i < 5; ++i)
            *options[i] = m_checks[i]->IsChecked() ? 1 : 0;
    }
}

void kvoLNRFilterC::SaveSettings() {
    if (!_pDlg || _importMode != 1) return;
    IniFile ini(SettingsFile(), true);
    ini.PutINT16(_pSection, "CreateLayers", CreateLayers ? 1 : 0);
    ini.PutINT16(_pSection, "KeepEmptyLayers", KeepEmptyLayers ? 1 : 0);
    ini.PutINT16(_pSection, "DisplayAllLayers", DisplayAllLayers ? 1 : 0);
    ini.PutINT16(_pSection, "AutoHeal", AutoHeal ? 1 : 0);
    ini.PutINT16(_pSection, "AutoFeatRec", AutoFeatRec ? 1 : 0);
}

// Without stored keys the result is layers created, empty ones dropped, all displayed, healing on
// and AutoFeatRec 1. Other nonzero values in the file become 1, which matches what SaveSettings
// writes.
void kvoLNRFilterC::RestoreSettings() {
    if (!_pDlg || _importMode != 1) return;
    IniFile ini(SettingsFile(), false);
    CreateLayers = ini.GetINT16(_pSection, "CreateLayers", 1) ? 1 : 0;
    KeepEmptyLayers = ini.GetINT16(_pSection, "KeepEmptyLayers", 0) ? 1 : 0;
    DisplayAllLayers = ini.GetINT16(_pSection, "DisplayAllLayers", 1) ? 1 : 0;
    AutoHeal = ini.GetINT16(_pSection, "AutoHeal", 1) ? 1 : 0;
    AutoFeatRec = ini.GetINT16(_pSection, "AutoFeatRec", 1) ? 1 : 0;
}
