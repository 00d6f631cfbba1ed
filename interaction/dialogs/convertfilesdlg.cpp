// The batch-convert dialog: four filter lists on two tab sets, their settings in the "Convert"
// section, and the conversion run with its progress window and report.

#include "interaction/dialogs/convertfilesdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/batchconvert.h"
#include "interaction/dialogs/progress.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/exchange/filefilter_bmp.h"
#include "interaction/exchange/filefilter_picture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/pict.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Lets the user pick an input and an output filter, then converts one file or a whole folder with
// them. Lists, pages, list controls and settings keys share one order (input by format, input by
// software, output by format, output by software), so a list's control id minus kInputs indexes
// them all. Shown fills the lists and restores the saved choices; list and tab events end in
// ChooseFromList, which sets m_input or m_output. OK passes through DispatchEvent to the filters,
// saves the settings and starts RunConversion, which works from those two pointers.
constexpr const char* kListKeys[4] = {"FilterInput", "FilterInputSoft", "FilterOutput",
                                      "FilterOutputSoft"};
// Not in ascending order: index 1 is page 23 and index 2 is page 22. Look a page id up by list
// index instead of computing it from the first one.
constexpr unsigned kPageIds[4] = {21, 23, 22, 24};

// A null path becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string DialogIni(const kvoDialog& dialog) {
    char buffer[1024] = {};
    const char* path = dialog.QueryIniFolderFile(buffer, sizeof buffer);
    return path ? path : "";
}

// Compares device and inode, so two spellings of a path, or a link and its target, count as the
// same file. If either file cannot be examined, for instance a target that does not exist yet, the
// answer is false.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

// The function object lives for the whole run and is returned by reference, so assigning to the
// result installs a chooser. While it is empty, CONVERT_ChooseFolder uses the platform dialog.
std::function<std::string()>& CONVERT_FolderChooserSlot() {
    static std::function<std::string()> chooser;
    return chooser;
}

std::string CONVERT_ChooseFolder() {
    auto const& chooser = CONVERT_FolderChooserSlot();
    return chooser ? chooser() : SYS_OpenDirDialog();
}

kvoConvertFilesDlgC::kvoConvertFilesDlgC(unsigned userValue, unsigned style)
    : kvoIOFilesDlgC(kDialogId, SS_Text(kStr5343_ConvertFiles).c_str(), kvoRect(60, 60, 680, 640),
                     style | kvoFlagModal, userValue, "Convert") {
    m_formatCaption = SS_Text(kStr5487_ByFormat);
    m_softwareCaption = SS_Text(kStr5488_BySoftware);
    if (!RestorePosition(0, 0)) MoveCenter(0);

    m_inputTabs = new kvoTabPgMgrControl(this, kInputTabs, 0, kvoRect(4, 4, 458, 288), 0);
    AddControl(m_inputTabs);
    m_outputTabs = new kvoTabPgMgrControl(this, kOutputTabs, 0, kvoRect(4, 292, 458, 576), 0);
    AddControl(m_outputTabs);
    const unsigned listGroups[4] = {6, 7, 10, 11}, optionGroups[4] = {8, 9, 12, 13};
    for (unsigned i = 0; i < 4; ++i) {
        // The index carries both choices: odd means by software, below 2 means input. Index 2 is
        // therefore output by format.
        const bool software = i % 2 == 1, input = i < 2;
        m_pages[i] = new kvoCtlPage(
            this, kPageIds[i], software ? m_softwareCaption.c_str() : m_formatCaption.c_str(), 0);
        m_pages[i]->AddControl(new kvoGroupControl(this, listGroups[i], 0,
                                                   SS_Text(input ? 5344 : 5346).c_str(),
                                                   kvoRect(2, 6, 150, 250)),
                               1);
        m_pages[i]->AddControl(new kvoGroupControl(this, optionGroups[i], 0,
                                                   SS_Text(input ? 5345 : 5347).c_str(),
                                                   kvoRect(152, 6, 446, 250)),
                               1);
        // Gives the controls the ids 2 to 5, which List, Filters and NoOptions turn back into
        // indexes.
        m_listCtls[i] = new kvoListControl(this, kInputs + i, 0, kvoRect(8, 14, 146, 246), 0);
        m_pages[i]->AddControl(m_listCtls[i], 1);
        m_noOptions[i] = new kvoTextControl(this, 0, 0, SS_Text(kStr2699_ThisFormatHasNo).c_str(),
                                            kvoRect(160, 40, 440, 58));
        m_pages[i]->AddControl(m_noOptions[i], 0);
    }
    // Input and output each have filter objects of their own.
    _AddFilters(&m_lists[0], &m_lists[1], m_pages[0], m_pages[1], 0);
    _AddFilters(&m_lists[2], &m_lists[3], m_pages[2], m_pages[3], 0);

    m_lineEndGroup = new kvoGroupControl(
        this, kLineEndGroup, 0, SS_Text(kStr2698_EndOfLine).c_str(), kvoRect(464, 500, 612, 556));
    AddControl(m_lineEndGroup);
    m_lineEnds = new kvoDropDownControl(this, kLineEnds, 0, kvoRect(472, 522, 604, 620));
    AddControl(m_lineEnds);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(484, 10, 596, 32)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(484, 40, 596, 62)));
    m_batch = new kvoCheckBtnControl(this, kBatch, 0, SS_Text(kStr5579_ConvertWholeFolder).c_str(),
                                     kvoRect(464, 76, 616, 92), nullptr);
    AddControl(m_batch);
    for (unsigned id : {2702u, 2703u, 2704u})
        m_lineEnds->AddItem(SS_Text(id).c_str(), 0);

    for (unsigned i = 0; i < 4; ++i)
        for (auto const& f : m_lists[i])
            f->Activate(DirectionOf(kInputs + i));
    m_inputTabs->AddTab(m_pages[0], 1);
    m_inputTabs->AddTab(m_pages[1], 1);
    m_outputTabs->AddTab(m_pages[2], 1);
    m_outputTabs->AddTab(m_pages[3], 1);
    m_inputTabs->SetCurTab(kPageIds[0]);
    m_outputTabs->SetCurTab(kPageIds[2]);
    // Leaves every filter inactive once the tabs are built; ChooseFromList later activates the
    // chosen one.
    for (unsigned i = 0; i < 4; ++i)
        for (auto const& f : m_lists[i])
            f->Deactivate();
    for (kvoTextControl* t : m_noOptions)
        t->Show(0);
    m_lineEndGroup->Show(0);
    m_lineEnds->Show(0);
}

kvoConvertFilesDlgC::~kvoConvertFilesDlgC() {
    // Both pointers refer to filters found in m_lists, so they are cleared before the lists are
    // emptied.
    m_input = m_output = nullptr;
    for (FilterList& list : m_lists)
        list.clear();
    SavePosition();
    if (m_inputTabs) m_inputTabs->Reset();
    if (m_outputTabs) m_outputTabs->Reset();
}

// Filters added this way go to the by-format list of their side, index 0 or 2.
bool kvoConvertFilesDlgC::AddFilter(kvoFileFilterC* filter, short output) {
    return kvoIOFilesDlgC::AddFilter(filter, &m_lists[output ? 2 : 0]);
}

// Returns null for an id outside 2 to 5, which ChooseFromList relies on to reject unknown
// controls.
kvoListControl* kvoConvertFilesDlgC::List(unsigned id) const {
    return id >= kInputs && id <= kOutputsSoft ? m_listCtls[id - kInputs] : nullptr;
}

// Has no range check of its own: the id must be one of the four list ids.
FilterList& kvoConvertFilesDlgC::Filters(unsigned id) {
    return m_lists[id - kInputs];
}

kvoTextControl* kvoConvertFilesDlgC::NoOptions(unsigned id) const {
    return m_noOptions[id - kInputs];
}

void kvoConvertFilesDlgC::UpdateDisplay(short what) {
    if (what != 1 || !m_output) return;
    const short text = m_output->IsAscii() ? 1 : 0;
    m_lineEndGroup->Show(text);
    m_lineEnds->Show(text);
}

// Copies into the buffer only when the terminator fits too, so a line end of two characters needs
// a size of at least 3. Otherwise, and with a null buffer as RunConversion passes, the result
// points to the line end itself.
const char* kvoConvertFilesDlgC::QryEOLChar(char* buffer, unsigned size) const {
    const char* end = LineEndOf(m_lineEnds);
    if (buffer && size > std::strlen(end)) return std::strcpy(buffer, end);
    return end;
}

// Makes the filter selected in one list the current one of its side. The previous filter is
// deactivated before the new one is activated, because both may put options on the same dialog.
// With no item selected the side's pointer keeps its value.
void kvoConvertFilesDlgC::ChooseFromList(unsigned id) {
    kvoListControl* list = List(id);
    if (!list) {
        std::fprintf(stderr, "Error in Convertfiles.cpp : _FindFilter(): unknown ListCtlID\n");
        return;
    }
    const short direction = DirectionOf(id);
    // A reference to the member pointer, so the assignment below changes m_input or m_output
    // itself.
    kvoFileFilterC*& current = direction ? m_input : m_output;
    if (current) current->Deactivate();
    const bool software = id == kInputsSoft || id == kOutputsSoft;
    char text[33] = {};
    short shown = 0;
    bool chose = false;
    if (list->GetCurItem(text, sizeof text)) {
        current = FindByLabel(Filters(id), text, direction);
        chose = current != nullptr;
        if (current) shown = current->Activate(direction);
    }
    // The note stands in for the options: it appears when Activate returned 0. A software list
    // also has its text set for the current filter.
    kvoTextControl* noOptions = NoOptions(id);
    if (software) {
        _SetNoOptsTextExtension(noOptions, current);
        if (current) noOptions->Show(shown ? 0 : 1);
    } else {
        noOptions->Show(shown && chose ? 0 : 1);
    }
    // The line end matters to text outputs alone, so a change on the input side leaves these
    // controls as they are.
    if (!direction) {
        const short text = m_output && m_output->IsAscii() ? 1 : 0;
        m_lineEndGroup->Show(text);
        m_lineEnds->Show(text);
    }
}

// Takes the by-format id of a side; the by-software list is always the next id. For kOutputs (4)
// the software page has index 3, and when that page is active the search starts in list 5.
bool kvoConvertFilesDlgC::Choose(unsigned formatId, const char* tagLine) {
    kvoTabPgMgrControl* tabs = formatId == kInputs ? m_inputTabs : m_outputTabs;
    const short direction = DirectionOf(formatId);
    unsigned id =
        tabs->PageMgr().ActivePage() == m_pages[formatId - kInputs + 1] ? formatId + 1 : formatId;
    if (!tagLine) return false;
    // A label of the other tab brings that tab forward, as its click would.
    if (!FindByLabel(Filters(id), tagLine, direction)) {
        id = id == formatId ? formatId + 1 : formatId;
        if (!FindByLabel(Filters(id), tagLine, direction)) return false;
        tabs->SetCurTab(kPageIds[id - kInputs]);
        // Clears both lists of this side, since the filter active until now may belong to the tab
        // being left.
        for (unsigned other : {formatId, formatId + 1})
            for (auto const& f : Filters(other))
                f->Deactivate();
    }
    // The label must also be an item of the list control, not just known to a filter; the lists
    // are filled in Shown.
    if (!SelectExact(List(id), tagLine)) return false;
    ChooseFromList(id);
    return (direction ? m_input : m_output) != nullptr;
}

bool kvoConvertFilesDlgC::ChooseInput(const char* tagLine) {
    return Choose(kInputs, tagLine);
}

bool kvoConvertFilesDlgC::ChooseOutput(const char* tagLine) {
    return Choose(kOutputs, tagLine);
}

void kvoConvertFilesDlgC::Shown() {
    m_lineEnds->SetCurItem(1u);
    m_batch->SetChecked(0);
    IniFile ini(DialogIni(*this), false);
    char value[33] = {};
    for (unsigned id : {kInputs, kOutputs, kInputsSoft, kOutputsSoft}) {
        List(id)->Reset();
        FillList(List(id), Filters(id), DirectionOf(id));
        ini.GetStr("Convert", kListKeys[id - kInputs], "", value, sizeof value);
        unsigned count = 0;
        List(id)->GetItemCount(&count);
        // Each restored list makes its own filter current, so after the loop a software choice may
        // have replaced the format one. The two ChooseFromList calls below settle which list
        // counts.
        if (count && SelectContaining(List(id), value)) ChooseFromList(id);
    }
    // The saved tab says from which list the current filter comes.
    char tab[257] = {};
    ini.GetStr("Convert", "CurInputTab", m_formatCaption.c_str(), tab, sizeof tab);
    // A missing or unrecognised caption falls back to the by-format list, and so do two captions
    // with the same text, as they could not be told apart.
    ChooseFromList(m_softwareCaption == tab && m_softwareCaption != m_formatCaption ? kInputsSoft
                                                                                    : kInputs);
    ini.GetStr("Convert", "CurOutputTab", m_formatCaption.c_str(), tab, sizeof tab);
    ChooseFromList(m_softwareCaption == tab && m_softwareCaption != m_formatCaption ? kOutputsSoft
                                                                                    : kOutputs);
}

void kvoConvertFilesDlgC::TabChanged(unsigned tabsId, kvoEvent& event) {
    kvoTabPgMgrControl* tabs = tabsId == kInputTabs ? m_inputTabs : m_outputTabs;
    // The tab control handles the event first, so that ActivePage below is asked after the change.
    tabs->evtTabPageMgr(tabsId, event);
    const unsigned first = tabsId == kInputTabs ? kInputs : kOutputs;
    // Both lists of the side are cleared, because the current pointer does not tell which of them
    // its filter came from.
    for (unsigned id : {first, first + 1})
        for (auto const& f : Filters(id))
            f->Deactivate();
    char caption[257] = {};
    if (kvoCtlPage* p = tabs->PageMgr().ActivePage()) p->GetTagLine(caption, 64);
    if (m_formatCaption == caption)
        ChooseFromList(first);
    else if (m_softwareCaption == caption)
        ChooseFromList(first + 1);
    else
        std::fprintf(stderr, "Error in ExportDlg.cpp : no  current tab found\n");
}

void kvoConvertFilesDlgC::SaveSettings() {
    {
        // The enclosing block destroys this IniFile before the filters save their own settings.
        IniFile ini(DialogIni(*this), true);
        for (unsigned id = kInputs; id <= kOutputsSoft; ++id) {
            char text[33] = {};
            // A list without a selected item writes nothing, so its earlier saved value stays.
            if (List(id)->GetCurItem(text, sizeof text))
                ini.PutStr("Convert", kListKeys[id - kInputs], text);
        }
        char caption[65] = {};
        if (kvoCtlPage* p = m_inputTabs->PageMgr().ActivePage()) {
            p->GetTagLine(caption, sizeof caption);
            ini.PutStr("Convert", "CurInputTab", caption);
        }
        if (kvoCtlPage* p = m_outputTabs->PageMgr().ActivePage()) {
            p->GetTagLine(caption, sizeof caption);
            ini.PutStr("Convert", "CurOutputTab", caption);
        }
    }
    if (m_input) m_input->SaveSettings();
    if (m_output) m_output->SaveSettings();
}

// The title depends on the count: string 2985 when something was converted, otherwise the dialog's
// own title. Skipped outputs follow the count, one to a line.
void kvoConvertFilesDlgC::Report(int converted) {
    std::string text = CONVERT_ReportText(converted);
    for (auto const& line : m_skipped)
        text += "\r" + line;
    DLG_MessageBox(text.c_str(), SS_Text(converted ? 2985 : 5343).c_str(), 1);
}

// Returns whether a report was shown, not whether a file was converted: a target that is the
// source itself gives true with a count of 0. Missing filters, or a cancelled file or folder
// choice, give false.
bool kvoConvertFilesDlgC::RunConversion() {
    m_converted = 0;
    m_skipped.clear();
    if (!m_input || !m_output) return false;
    const bool batch = m_batch->IsChecked() != 0;
    // The raster filters take the file type of the image format chosen in their options.
    const bool raster =
        dynamic_cast<kvoBMPFilterC*>(m_input) && dynamic_cast<kvoPictureFilterC*>(m_output);
    kvoProgressDlgC progress(this, 2, 0, 0);
    progress.SetLabel1(SS_Text(kStr5593_Converting).c_str());
    progress.Manage();
    auto fail = [](const std::string& name) {
        DLG_MessageBox((SS_Text(kStr5586_ThisFileCouldNot) + "\r" + name).c_str(),
                       SS_Text(kStr5343_ConvertFiles).c_str(), 1);
    };
    bool reported = false;
    if (batch) {
        CONVERT_Batch run;
        run.input = m_input;
        run.output = m_output;
        run.inFolder = CONVERT_ChooseFolder();
        run.lineEnd = QryEOLChar(nullptr, 0);
        // Returning false signals that Cancel was hit. The reference to progress stays valid
        // because the run ends inside this function.
        run.progress = [&progress](double v) {
            progress.SetProgressVal1(v);
            return progress.CancelBtnHit() == 0;
        };
        run.chooseOutput = [] { return CONVERT_ChooseFolder(); };
        run.failed = fail;
        if (raster)
            run.rasterTarget = [this](const std::string& name) {
                FileNameSpec target;
                // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole name is
                // kept. The cut is at the first dot: "/in/photo.v2.bmp" becomes "photo.v2.bmp",
                // then "photo", and the output's postfix is appended.
                std::string stem = name.substr(name.rfind('/') + 1);
                if (const size_t dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
                std::snprintf(target.name, sizeof target.name, "%s.%s", stem.c_str(),
                              m_output->PostFix());
                // An empty string stands for no target chosen.
                if (!SYS_SafeSaveFile(m_output->GetFileType(), &target)) return std::string();
                return std::string(target.path) + target.name;
            };
        // No folder chosen means no run and no report.
        if (!run.inFolder.empty() && run.Run()) {
            m_converted = run.converted;
            m_skipped = run.skipped;
            reported = true;
        }
    } else {
        FileNameSpec source;
        if (SYS_OpenFile(&source, m_input->GetFileType())) {
            const std::string from = std::string(source.path) + source.name;
            FileNameSpec target;
            std::string stem = source.name;
            if (const size_t dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
            std::snprintf(target.name, sizeof target.name, "%s.%s", stem.c_str(),
                          m_output->PostFix());
            if (SYS_SafeSaveFile(m_output->GetFileType(), &target)) {
                const std::string to = std::string(target.path) + target.name;
                // Set as soon as a target is known, so a conversion that fails from here on is
                // still reported, with a count of 0.
                reported = true;
                // Checked before either conversion path, since writing the target would overwrite
                // the file being read.
                if (SameFile(from, to)) {
                    // The input stays as it is.
                    m_skipped.push_back(SS_Text(kStr5591_NotWrittenItWould) + " " + to);
                } else if (raster) {
                    if (PictClass::Convert(from, to)) m_converted = 1;
                } else {
                    CONVERT_Batch one;
                    one.input = m_input;
                    one.output = m_output;
                    one.lineEnd = QryEOLChar(nullptr, 0);
                    if (one.ConvertOne(from, to))
                        m_converted = 1;
                    else
                        fail(source.name);
                }
            }
        }
    }
    // The progress window is taken down before the report's message box opens.
    progress.Unmanage();
    if (reported) Report(m_converted);
    return reported;
}

short kvoConvertFilesDlgC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    switch (controlId) {
    case kDialogId:
        // Reason 257 on the dialog itself is what triggers the filling of the lists and the
        // restoring of the saved choices.
        if (event.m_reason == 257) Shown();
        return 0;
    case kInputs:
    case kInputsSoft:
    case kOutputs:
    case kOutputsSoft:
        ChooseFromList(controlId);
        return 0;
    case kInputTabs:
    case kOutputTabs: {
        kvoTabPgMgrControl* tabs = controlId == kInputTabs ? m_inputTabs : m_outputTabs;
        // TabChanged passes the event to the tab control itself, so this case returns without
        // calling evtTabPageMgr a second time.
        if (event.m_reason == 769) {
            TabChanged(controlId, event);
            return 1;
        }
        return tabs->evtTabPageMgr(controlId, event);
    }
    case kBatch:
        return 0;
    case kvoIdCancel:
        if (event.m_reason != kEvPushClick) return 0;
        if (m_input) m_input->DispatchEvent(controlId, event);
        Terminate(0);
        return 1;
    case kvoIdOK:
        if (event.m_reason != kEvPushClick) return 0;
        // Without an input filter the click is consumed and the dialog stays open.
        if (!m_input) return 1;
        // Each file is read as a drawing of its own and written whole.
        m_input->_useSelection = 0;
        if (m_output) m_output->_useSelection = 0;
        // The filters handle OK before SaveSettings asks them to store their options. The dialog
        // is then hidden while the conversion runs, and Terminate comes last because RunConversion
        // still reads the dialog's controls and filters. The dialog ends with 1 whatever
        // RunConversion returns.
        m_input->DispatchEvent(SYS_OID_OK, event);
        if (m_output) m_output->DispatchEvent(SYS_OID_OK, event);
        SaveSettings();
        Show(0);
        RunConversion();
        Terminate(1);
        return 1;
    default:
        // An id not listed above is offered to both current filters, whose option controls share
        // this dialog; the event's own handled state then gives the result.
        if (m_input) m_input->DispatchEvent(controlId, event);
        if (m_output) m_output->DispatchEvent(controlId, event);
        return event.IsHandled() ? 1 : 0;
    }
}
