// The import, export and attach-file dialog over the registered filters.

#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/convertfilesdlg.h"
#include "interaction/dialogs/igesresultsdlg.h"
#include "model/exchange/iges/igesrw.h"
#include "platform/system/sys_toolkit.h"

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/exchange/airead.h"
#include "interaction/exchange/aiwrite.h"
#include "interaction/exchange/cgmwrite.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/exchange/postscript_save.h"
#include "interaction/exchange/stlfilter.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/splineimport.h"
#include "model/entities/entlist.h"
#include "model/exchange/a3dsread.h"
#include "model/exchange/cobread.h"
#include "model/exchange/facfile.h"
#include "model/exchange/texttable.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/native_reader.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_pictfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Connects the file formats to their readers and writers and runs the dialog that picks a filter
// and its options. The dialog keeps two filter lists, by format and by software, each with its own
// tab, and m_current points to the chosen filter in one of them. List clicks, tab changes and
// Choose all go through ChooseFromList, which swaps m_current and its option controls. OK hands
// the options to the filter, saves the settings and closes the dialog. The file work comes after
// that, when Run calls RunJob, except in attach mode, where the caller exports later.
std::string FullPath(const FileNameSpec& file) {
    return std::string(file.path) + file.name;
}

// A null filter gives false.
bool IsIges(kvoFileFilterC* filter) {
    return filter && filter->GetFileType() == 6;
}

// Attach mode is tested first and so wins over the mode; of the modes, 1 means import and the rest
// count as export.
const char* SectionOf(unsigned mode, short attach) {
    return attach ? "AttachFile" : mode == 1 ? "Import" : "Export";
}

std::string TitleOf(unsigned mode, short attach) {
    return SS_Text(attach ? 5711 : mode == 1 ? 2694 : 2695);
}

std::string DialogIni(const kvoDialog& dialog) {
    char buffer[1024] = {};
    const char* path = dialog.QueryIniFolderFile(buffer, sizeof buffer);
    return path ? path : "";
}

} // namespace

// Call this before a drawing is read or written in one of these formats or a files dialog is asked
// for, since the handlers and hooks are set here.
void DLG_InstallFilesDialogs() {
    // A drawing saved as STL is always written as text.
    FILE_SetFormatWriter(5,
                         [](FileNameSpec& file, short kind) { return STL_WriteAscii(file, kind); });
    // Facet files, 3D Studio, text tables and trueSpace.
    FILE_SetFormatReader(7, [](FileNameSpec& file) { return FAC_Read(file); });
    FILE_SetFormatWriter(7, [](FileNameSpec& file, short kind) { return FAC_Write(file, kind); });
    FILE_SetFormatReader(33, [](FileNameSpec& file) { return A3DS_Read(&file); });
    FILE_SetFormatReader(43, [](FileNameSpec& file) { return TEXT_ReadFile(file); });
    FILE_SetFormatWriter(43,
                         [](FileNameSpec& file, short kind) { return TEXT_WriteFile(file, kind); });
    FILE_SetFormatReader(45, [](FileNameSpec& file) { return cob_reader(file); });
    // A PICT of the drawing, or of the selection alone.
    FILE_SetFormatWriter(8, [](FileNameSpec& file, short kind) {
        return SYS_WritePictFile(&file, 0, kind == 3 ? 1 : 0);
    });
    // Spline text files: point lists and laws made into curves of the current drawing.
    FILE_SetFormatReader(15, [](FileNameSpec& file) { return SPLINE_Read(&file); });
    CGM_InstallWriter();
    PS_InstallWriter();
    AI_InstallWriter();
    AI_InstallReader();
    // Kind 2 opens the converter, kind 1 the import dialog, and other values the export dialog.
    // Each dialog is a local object that lives until its job is done, which keeps m_current valid
    // while Run works.
    DLG_ImportExportResponderSlot() = [](short kind) -> short {
        if (kind == 2) {
            kvoConvertFilesDlgC dialog(0, 1);
            return dialog.Manage();
        }
        kvoImportExportDlgC dialog(nullptr, kind == 1 ? 1 : 0, 1, 0);
        return dialog.Run();
    };
    IGES_ResultsHook() = [] {
        kvoIGESResultsDlgC dialog(0, 1);
        dialog.Manage();
    };
}

DLG_AttachFileScript& DLG_AttachFileScriptSlot() {
    static DLG_AttachFileScript script;
    return script;
}

// Builds base_part.ext and adds _2, _3 and so on while the name is already in used. With base
// "gear" and ext "stl", a part "a/b" gives "gear_a_b.stl", and a second one "gear_a_b_2.stl".
// Names are compared exactly and only with those in used; the disk is not looked at. The caller
// passes the same vector for the whole export.
std::string DLG_PartFileName(const std::string& base, const char* partName, const char* ext,
                             std::vector<std::string>& used) {
    // A name from the drawing never leaves the chosen folder nor ends early.
    std::string part = partName ? partName : "";
    // Without the cast to unsigned char, bytes above 127 could count as negative, and the letters
    // of accented names would turn into underscores.
    for (char& c : part)
        if (c == '/' || static_cast<unsigned char>(c) < 32) c = '_';
    if (part.empty() || part == "." || part == "..") part = "_";
    const std::string stem = base + "_" + part;
    std::string name = stem + "." + ext;
    for (int n = 2; std::find(used.begin(), used.end(), name) != used.end(); ++n)
        name = stem + "_" + std::to_string(n) + "." + ext;
    used.push_back(name);
    return name;
}

kvoImportExportDlgC::kvoImportExportDlgC(kvoDialog* parent, unsigned mode, unsigned style,
                                         short attach)
    : kvoIOFilesDlgC(parent, kvoIdDialog, TitleOf(mode, attach).c_str(), kvoRect(60, 60, 700, 470),
                     style | kvoFlagModal, mode, SectionOf(mode, attach)) {
    m_formatCaption = SS_Text(kStr5487_ByFormat);
    m_softwareCaption = SS_Text(kStr5488_BySoftware);
    // This has to come before the placing, which depends on m_attach. The OK button does not exist
    // yet, so its caption is set again where it is created below.
    ActivateAttachDlg(attach);
    if (m_attach && parent) {
        kvoRect r;
        // An attach dialog opens 100 right of and below its parent's corner. Otherwise the saved
        // position is used, or the centre when none can be restored.
        if (parent->GetBounds(r, 0)) Move(kvoPoint(short(r.left + 100), short(r.top + 100)), 0);
    } else if (!RestorePosition(0, 0)) {
        MoveCenter(0);
    }

    // The pages' controls in page coordinates: the tab set slides them into its client area.
    m_formatPage = new kvoImportExportCtlPg(this, kFormatPage, m_formatCaption.c_str(), 0);
    m_softwarePage = new kvoImportExportCtlPg(this, kSoftwarePage, m_softwareCaption.c_str(), 0);
    const unsigned listGroup[2] = {1, 2}, optionGroup[2] = {3, 4};
    kvoCtlPage* pages[2] = {m_formatPage, m_softwarePage};
    for (int i = 0; i < 2; ++i) {
        m_groups[i] = new kvoGroupControl(this, listGroup[i], 0,
                                          SS_Text(i == 0 && Import() ? 2974 : 2696).c_str(),
                                          kvoRect(2, 6, 150, 356));
        pages[i]->AddControl(m_groups[i], 1);
        m_groups[2 + i] = new kvoGroupControl(
            this, optionGroup[i], 0, SS_Text(kStr2697_Options).c_str(), kvoRect(152, 6, 446, 356));
        pages[i]->AddControl(m_groups[2 + i], 1);
    }
    m_formatList = new kvoListControl(this, kList, 0, kvoRect(8, 20, 146, 352), 0);
    m_formatPage->AddControl(m_formatList, 1);
    m_softwareList = new kvoListControl(this, kSoftwareList, 0, kvoRect(8, 20, 146, 352), 0);
    m_softwarePage->AddControl(m_softwareList, 1);
    m_noOptions = new kvoTextControl(this, kNoOptions, 0, SS_Text(kStr2699_ThisFormatHasNo).c_str(),
                                     kvoRect(160, 40, 440, 58));
    m_formatPage->AddControl(m_noOptions, 0);
    m_softwareNoOptions =
        new kvoTextControl(this, kSoftwareNoOptions, 0, SS_Text(kStr2699_ThisFormatHasNo).c_str(),
                           kvoRect(160, 40, 440, 58));
    m_softwarePage->AddControl(m_softwareNoOptions, 0);
    m_lineEndGroup = new kvoGroupControl(
        this, kLineEndGroup, 0, SS_Text(kStr2698_EndOfLine).c_str(), kvoRect(464, 130, 636, 184));
    AddControl(m_lineEndGroup);
    // The filters are given both pages here, so the pages must already exist.
    _AddFilters(&m_byFormat, &m_bySoftware, m_formatPage, m_softwarePage, m_attach);

    m_tabs = new kvoTabPgMgrControl(this, kTabs, 0, kvoRect(4, 4, 458, 404), 0);
    AddControl(m_tabs);
    m_selectedOnly =
        new kvoCheckBtnControl(this, kSelectedOnly, 0, SS_Text(Import() ? 2700 : 2701).c_str(),
                               kvoRect(464, 74, 636, 90), nullptr);
    AddControl(m_selectedOnly);
    m_perObject =
        new kvoCheckBtnControl(this, kPerObject, 0, SS_Text(kStr5069_OneFilePerObject).c_str(),
                               kvoRect(464, 96, 636, 112), nullptr);
    AddControl(m_perObject);
    m_lineEnds = new kvoDropDownControl(this, kLineEnds, 0, kvoRect(472, 150, 628, 250));
    AddControl(m_lineEnds);
    // The order matters: Shown and ChooseFromList pick CR LF by its index, 1.
    for (unsigned id : {2702u, 2703u, 2704u})
        m_lineEnds->AddItem(SS_Text(id).c_str(), 0);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal,
                                     m_attach ? SS_Text(kStr5712_Attach).c_str() : "Ok",
                                     kvoRect(494, 10, 606, 32)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(494, 40, 606, 62)));

    // Every filter builds its options once, before the tab set slides the pages into place.
    for (FilterList* list : {&m_byFormat, &m_bySoftware})
        for (auto const& f : *list)
            f->Activate(Direction());
    m_tabs->AddTab(m_formatPage, 1);
    m_tabs->AddTab(m_softwarePage, 1);
    m_tabs->SetCurTab(unsigned(kFormatPage));
    // Takes back the Activate calls above, so that no filter's options are up until one is chosen.
    DeactivateAll();
    // Filled again when shown; a dialog used unshown (the PDF export's converter) has its rows.
    FillList(m_formatList, m_byFormat, Direction());
    FillList(m_softwareList, m_bySoftware, Direction());
    for (kvoControl* c :
         std::initializer_list<kvoControl*>{m_noOptions, m_softwareNoOptions, m_selectedOnly,
                                            m_perObject, m_lineEndGroup, m_lineEnds})
        c->Show(0);
}

kvoImportExportDlgC::~kvoImportExportDlgC() {
    // m_current points to a filter owned by the lists, so it is cleared before they are.
    m_current = nullptr;
    m_byFormat.clear();
    m_bySoftware.clear();
    SavePosition();
    // The tab set's pages go with it; their controls are the dialog's.
    if (m_tabs) m_tabs->Reset();
}

// An import cannot attach, so the request is dropped there and m_attach stays 0. The button is
// looked up because the constructor calls this before adding it.
void kvoImportExportDlgC::ActivateAttachDlg(short attach) {
    m_attach = Import() ? 0 : attach;
    SetTitle(TitleOf(GetUserValue(), m_attach).c_str());
    if (kvoControl* ok = FindCtl(kvoIdOK))
        ok->SetText(m_attach ? SS_Text(kStr5712_Attach).c_str() : "Ok");
}

bool kvoImportExportDlgC::AddFilter(kvoFileFilterC* filter, short) {
    return kvoIOFilesDlgC::AddFilter(filter, &m_byFormat);
}

bool kvoImportExportDlgC::AddFilter2(kvoFileFilterC* filter, short) {
    return kvoIOFilesDlgC::AddFilter(filter, &m_bySoftware);
}

kvoFileFilterC* kvoImportExportDlgC::FindFilter(const char* label) const {
    return FindByLabel(m_byFormat, label, Direction());
}

kvoFileFilterC* kvoImportExportDlgC::FindFilter2(const char* label) const {
    return FindByLabel(m_bySoftware, label, Direction());
}

void kvoImportExportDlgC::DeactivateAll() {
    for (FilterList* list : {&m_byFormat, &m_bySoftware})
        for (auto const& f : *list)
            f->Deactivate();
}

// A script replaces the modal loop in attach mode only. If it returns false, the dialog counts as
// cancelled. If it returns true, an OK click is sent, and the result is 1 only if that click ended
// the dialog: with no filter chosen, OK leaves it open and this returns 0.
short kvoImportExportDlgC::Manage() {
    DLG_AttachFileScript& script = DLG_AttachFileScriptSlot();
    if (!m_attach || !script) return kvoIOFilesDlgC::Manage();
    Shown();
    if (!script(*this)) return 0;
    kvoEventPushBtn ok(kEvPushClick, FindCtl(kvoIdOK));
    kvoDialog::SysDispatchEvent(this, kvoIdOK, ok);
    return IsDone() && Result() == 1 ? 1 : 0;
}

void kvoImportExportDlgC::Shown() {
    const bool in = Import();
    m_groups[0]->SetText(SS_Text(in ? 2974 : 2976).c_str());
    m_groups[1]->SetText(SS_Text(in ? 2974 : 2976).c_str());
    m_groups[2]->SetText(SS_Text(in ? 2975 : 2977).c_str());
    m_groups[3]->SetText(SS_Text(in ? 2975 : 2977).c_str());
    if (in) {
        // An import always reads into the current drawing.
        m_selectedOnly->SetChecked(1);
        // The box is hidden but still counts: OK copies its checked state to the filter's
        // _useSelection.
        m_selectedOnly->Show(0);
        m_perObject->Show(0);
    } else {
        m_selectedOnly->SetChecked(0);
        m_selectedOnly->Show(1);
        // CR LF, as the files written so far have it.
        m_lineEnds->SetCurItem(1u);
        m_perObject->SetChecked(0);
        m_perObject->Show(1);
        // One file per object needs "selected only", which starts unchecked here; DispatchEvent
        // enables this box when that one is checked.
        m_perObject->Disable();
    }
    char saved[33] = {};
    {
        // The saved label is read before the lists are refilled. One that matches no row leaves
        // the dialog without a choice, and OK then does nothing until the user picks a row.
        IniFile ini(DialogIni(*this), false);
        ini.GetStr(QueryIniSection(nullptr, 0), "CurFilter", "", saved, sizeof saved);
    }
    // The constructor has already filled both lists, so their rows are dropped before they are
    // added again.
    m_formatList->Reset();
    FillList(m_formatList, m_byFormat, Direction());
    m_softwareList->Reset();
    FillList(m_softwareList, m_bySoftware, Direction());
    // The saved label, chosen on either tab, picks the first by-format row containing it.
    if (SelectContaining(m_formatList, saved) || !saved[0]) ChooseFromList(kList);
}

namespace {

// The current drawing's file name without folder.
std::string DrawingName() {
    kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
    return window ? window->file.Name() : SS_Text(kStr605_Untitled);
}

} // namespace

// The name is cut at its first dot: "gear.v2.dat" with the extension "stl" becomes "gear.stl".
// With no filter chosen the name ends in the bare dot.
std::string kvoImportExportDlgC::GetFileName() const {
    std::string name = DrawingName();
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name + "." + (m_current ? m_current->PostFix() : "");
}

// Picks a filter by its label as a user would, looking on the front tab first and then on the
// other. Returns false for a null or unknown label or if no filter ends up current.
bool kvoImportExportDlgC::Choose(const char* tagLine) {
    bool software = m_tabs->PageMgr().ActivePage() == m_softwarePage;
    if (!tagLine) return false;
    // A label of the other tab brings that tab forward, as its click would.
    if (!FindByLabel(software ? m_bySoftware : m_byFormat, tagLine, Direction())) {
        if (!FindByLabel(software ? m_byFormat : m_bySoftware, tagLine, Direction())) return false;
        software = !software;
        m_tabs->SetCurTab(unsigned(software ? kSoftwarePage : kFormatPage));
        // Clears the options of the page being left, as TabChanged does, before the new choice
        // puts up its own.
        DeactivateAll();
    }
    if (!SelectExact(software ? m_softwareList : m_formatList, tagLine)) return false;
    ChooseFromList(software ? kSoftwareList : kList);
    return m_current != nullptr;
}

// Swaps the current filter. The old one is deactivated first, so that two sets of options are not
// up together, then the selected label is looked up in the filter list that belongs to listId and
// the filter found is activated.
void kvoImportExportDlgC::ChooseFromList(unsigned listId) {
    const bool software = listId == kSoftwareList;
    kvoTextControl* noOptions = software ? m_softwareNoOptions : m_noOptions;
    if (m_current) {
        m_current->Deactivate();
        // An IGES filter forced CR LF: the user's line end comes back.
        if (!software && IsIges(m_current)) m_lineEnds->SetCurItem(m_savedEol);
    }
    noOptions->Show(0);
    char text[33] = {};
    short shown = 0;
    if ((software ? m_softwareList : m_formatList)->GetCurItem(text, sizeof text)) {
        m_current = FindByLabel(software ? m_bySoftware : m_byFormat, text, Direction());
        if (m_current) {
            if (!software && IsIges(m_current)) {
                unsigned index = 0;
                char item[32];
                // The restore above runs before this, so picking one IGES filter after another
                // saves the user's own line end again and not the forced one. With index 0 set,
                // m_savedEol is 0 while the control shows 1, and the next by-format pick brings 0
                // back.
                m_savedEol = m_lineEnds->GetCurItem(&index, item, sizeof item) ? index : 0;
                m_lineEnds->SetCurItem(1u);
            }
            // Activate tells whether the filter has options to show; on 0 the "no options" text
            // appears in their place.
            shown = m_current->Activate(Direction());
        }
    }
    if (software) _SetNoOptsTextExtension(noOptions, m_current);
    noOptions->Show(shown ? 0 : 1);
    UpdateDisplay(1);
}

// Line ends matter just when a text file is written, so the group and its list are hidden for
// imports, for binary formats and while no filter is chosen.
void kvoImportExportDlgC::UpdateDisplay(short what) {
    if (what != 1 || !m_lineEnds) return;
    const short text = !Import() && m_current && m_current->IsAscii() ? 1 : 0;
    m_lineEndGroup->Show(text);
    m_lineEnds->Show(text);
}

const char* kvoImportExportDlgC::QryEOLChar(char* buffer, unsigned size) const {
    const char* end = LineEndOf(m_lineEnds);
    // The size must exceed the length to leave room for the terminator: CR LF needs 3 bytes. If
    // the buffer is null or too small it is left untouched and the string itself is returned, so
    // callers should use the result and not the buffer.
    if (buffer && size > std::strlen(end)) return std::strcpy(buffer, end);
    return end;
}

void kvoImportExportDlgC::TabChanged(kvoEvent& event) {
    // The tab set has to handle the event first, because the active page is asked for below and
    // must already be the new one.
    m_tabs->evtTabPageMgr(kTabs, event);
    DeactivateAll();
    char caption[65] = {};
    kvoCtlPage* page = m_tabs->PageMgr().ActivePage();
    // The page is recognised by its caption, compared with the two texts the constructor stored,
    // so those must stay the same as the captions given to the pages.
    if (page) page->GetTagLine(caption, sizeof caption);
    if (m_formatCaption == caption)
        ChooseFromList(kList);
    else if (m_softwareCaption == caption)
        ChooseFromList(kSoftwareList);
    else
        std::fprintf(stderr, "Error in ExportDlg.cpp : no  current tab found\n");
}

// Remembers the label that Shown looks for next time, then lets the filter save its own settings.
// Without a filter or a label nothing is written. The inner block ends the IniFile before the
// filter's turn.
void kvoImportExportDlgC::SaveSettings() {
    const char* label = m_current ? m_current->QueryTagLine(Direction()) : nullptr;
    if (!label) return;
    {
        IniFile ini(DialogIni(*this), true);
        ini.PutStr(QueryIniSection(nullptr, 0), "CurFilter", label);
    }
    m_current->SaveSettings();
}

// Tab changes, a Cancel or OK click and events the filter has handled return 1. The dialog's own
// events, the lists and the check box return 0 even after they were acted on.
short kvoImportExportDlgC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    switch (controlId) {
    case kvoIdDialog:
        if (event.m_reason == 257) Shown();
        return 0;
    case kTabs:
        if (event.m_reason == 769) {
            TabChanged(event);
            return 1;
        }
        return m_tabs->evtTabPageMgr(kTabs, event);
    case kList:
    case kSoftwareList:
        // The reason is not tested, so an event from either list chooses its selected row again.
        ChooseFromList(controlId);
        return 0;
    case kSelectedOnly:
        if (!Import() && event.m_reason == kEvCheckClick) {
            const bool on = m_selectedOnly->IsChecked() != 0;
            // Unchecking "selected only" also clears "one file per object", so the second is not
            // left checked while disabled.
            if (!on) m_perObject->SetChecked(0);
            m_perObject->Enable(on ? 1 : 0);
        }
        return 0;
    case kvoIdCancel:
        if (event.m_reason != kEvPushClick) return 0;
        // The filter hears of the cancel before the dialog ends, while its controls still exist.
        if (m_current) m_current->DispatchEvent(controlId, event);
        Terminate(0);
        return 1;
    case kvoIdOK:
        if (event.m_reason != kEvPushClick) return 0;
        // Without a filter the click is used up and the dialog stays open.
        if (!m_current) return 1;
        m_current->_useSelection = m_selectedOnly->IsChecked() ? 1 : 0;
        // The filter takes over its option controls (in attach mode too: its later export uses
        // the options shown).
        m_current->DispatchEvent(SYS_OID_OK, event);
        SaveSettings();
        // The dialog is hidden before it ends; the import or export starts later, when Manage has
        // returned to Run.
        Show(0);
        Terminate(1);
        return 1;
    default:
        // Other ids belong to the option controls of the current filter, which reports through the
        // event whether it used it.
        if (m_current) m_current->DispatchEvent(controlId, event);
        return event.IsHandled() ? 1 : 0;
    }
}

// Finishes a file just written: a text format gets the line ends chosen in the dialog, and type 32
// its resource info if setKind is set. m_current must not be null, and the export must have
// succeeded.
void kvoImportExportDlgC::PostExport(const char* path, bool setKind) {
    if (m_current->IsAscii()) m_current->PostAscii(path, QryEOLChar(nullptr, 0), 0);
    if (setKind && m_current->GetFileType() == 32) SYS_SetResourceInfo(path, 32);
}

bool kvoImportExportDlgC::ExportToFile(const char* path) {
    if (!m_current || !path) return false;
    // The path is cut to 254 characters, and the same cut name goes to the filter and to
    // PostExport, so both work on the same file.
    char cut[255] = {};
    std::snprintf(cut, sizeof cut, "%s", path);
    FileNameSpec file(cut);
    const short ok = m_current->Export(file);
    // The line ends are rewritten only in a file this export wrote.
    if (ok) PostExport(cut, true);
    return ok != 0;
}

// Writes each selected object to its own file by making it the only selected one while the filter
// exports. This works because "one file per object" needs "selected only", so _useSelection was
// set on OK.
void kvoImportExportDlgC::ExportPerObject(const FileNameSpec& chosen) {
    std::vector<EntData*> picked;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.selected) {
            picked.push_back(e);
            // All are deselected before the first export; otherwise the first file would also
            // contain the objects still waiting.
            e->m_flags.selected = 0;
        }
    // The extension goes before part names are added: "gear.stl" becomes "gear", and its parts
    // "gear_name.stl". The base is then limited to 63 characters.
    std::string base = chosen.name;
    if (const size_t at = base.find(std::string(".") + m_current->PostFix());
        at != std::string::npos)
        base.resize(at);
    if (base.size() > 63) base.resize(63);
    std::vector<std::string> used;
    for (EntData* e : picked) {
        if (e->ClassType() == 36) continue; // render decals go with their objects
        e->m_flags.selected = 1;
        char part[65] = {};
        e->GetPartName(part, sizeof part);
        const std::string path =
            std::string(chosen.path) + DLG_PartFileName(base, part, m_current->PostFix(), used);
        FileNameSpec file(path.c_str());
        // A failed export skips the finishing step for that file, and the loop goes on with the
        // next object.
        if (m_current->Export(file)) PostExport(path.c_str(), false);
        e->m_flags.selected = 0;
    }
    // Brings back the user's selection, including the decals that were skipped above.
    for (EntData* e : picked)
        e->m_flags.selected = 1;
}

void kvoImportExportDlgC::RunJob() {
    if (Import()) {
        // IsImport is set just for the length of the call, so it must be cleared again before
        // returning.
        IsImport = true;
        m_current->Import(nullptr);
        IsImport = false;
        return;
    }
    // The save dialog proposes the drawing's name with the type's extension in place of its own.
    FileNameSpec target;
    // The target lives outside the loop, so when another name is wanted the save dialog starts
    // from the last target and not from the drawing's name again.
    std::snprintf(target.name, sizeof target.name, "%s", DrawingName().c_str());
    // Only the answer asking for another name repeats the loop; a cancelled save dialog, a refusal
    // to write over and a finished export all return.
    for (;;) {
        if (!SYS_SafeSaveFile(m_current->GetFileType(), &target)) return;
        if (m_perObject->IsChecked()) {
            ExportPerObject(target);
            return;
        }
        const std::string path = FullPath(target);
        // A file made read-only is replaced only when the user says so, as Save asks.
        if (FILE_IsReadOnly(path.c_str())) {
            const FileReadOnlyAnswer answer = FILE_AskReadOnly();
            if (answer == FILE_READONLY_OTHER_NAME) continue;
            if (answer != FILE_READONLY_WRITE_OVER) return;
            // The mark is removed before the export, which would otherwise fail to open the file
            // for writing.
            FileNameSpec(path.c_str()).SetReadOnly(0);
        }
        ExportToFile(path.c_str());
        return;
    }
}

// Shows the dialog and does the job if it ended with 1. In attach mode the choice stays in
// m_current for the caller, so the dialog object must be kept until that export is done.
short kvoImportExportDlgC::Run() {
    const short result = Manage();
    if (result == 1 && m_current && !m_attach) RunJob();
    return result;
}
