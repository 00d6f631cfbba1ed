// The import, export and batch-convert dialogs in their least forms.

#include "modeling/dialogs/importexportdlg.h"
#include "modeling/dialogs/igesresultsdlg.h"
#include "modeling/files/iges/igesrw.h"

#include "modeling/base/filemgr/fileformats.h"
#include "modeling/base/filemgr/filenamerec.h"
#include "modeling/base/istring/istring.h"
#include "modeling/display/docwindow.h"
#include "modeling/files/a3dsread.h"
#include "modeling/files/aiwrite.h"
#include "modeling/files/cgmwrite.h"
#include "modeling/files/cobread.h"
#include "modeling/files/facfile.h"
#include "modeling/files/filefilter.h"
#include "modeling/files/filefilter_3ds.h"
#include "modeling/files/filefilter_ai.h"
#include "modeling/files/filefilter_bmp.h"
#include "modeling/files/filefilter_dxf.h"
#include "modeling/files/filefilter_iges.h"
#include "modeling/files/filefilter_native.h"
#include "modeling/files/filefilter_pdf.h"
#include "modeling/files/filefilter_picture.h"
#include "modeling/files/filefilter_rhino.h"
#include "modeling/files/filefilter_step.h"
#include "modeling/files/meshfilter.h"
#include "modeling/files/postscript_save.h"
#include "modeling/files/stlfilter.h"
#include "modeling/files/texttable.h"
#include "modeling/files/vrmlfilter.h"
#include "modeling/files/w3dfilter.h"
#include "modeling/macfiles/sys_filedialogs.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/ctrlslider.h"
#include "modeling/ui/kvoevent.h"

#include <cstring>

namespace {

// Joins path and name as they stand. No separator is inserted, so file.path must already end in
// one, and an empty path gives the bare name.
std::string FullPath(const FileNameSpec& file) {
    return std::string(file.path) + file.name;
}

// Selects the row of the label by its index: the row alone, and that exact label.
bool SelectRow(kvoListControl* list, const std::vector<std::string>& rows, const char* label) {
    // A null list or label selects nothing.
    if (!list || !label) return false;
    // The position in rows is used as the list index, so rows has to be filled in step with the
    // list control. The whole label must match, case included, and the first match wins.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == label) return list->SetCurItem(unsigned(i)) != 0;
    return false;
}

// The cast is there because GetFileType is called on a const pointer. No filter counts as not
// IGES, so callers may pass a null current filter.
bool IsIges(const kvoFileFilterC* filter) {
    return filter && const_cast<kvoFileFilterC*>(filter)->GetFileType() == 6;
}

} // namespace

// Registers the readers and writers under their format numbers, then fills the two hooks through
// which other code opens the dialogs. Whatever responder was in the slot is replaced, so a test's
// own script has to be installed after this call.
void DLG_InstallFilesDialogs() {
    // A drawing saved as STL is always written as text.
    FILE_SetFormatWriter(5,
                         [](FileNameSpec& file, short kind) { return STL_WriteAscii(file, kind); });
    // Facet files, 3D Studio, text tables and trueSpace.
    FILE_SetFormatReader(7, [](FileNameSpec& file) { return FAC_Read(file); });
    FILE_SetFormatWriter(7, [](FileNameSpec& file, short kind) { return FAC_Write(file, kind); });
    FILE_SetFormatReader(33, [](FileNameSpec& file) { return A3DS_Read(&file, nullptr); });
    FILE_SetFormatReader(43, [](FileNameSpec& file) { return TEXT_ReadFile(file); });
    FILE_SetFormatWriter(43,
                         [](FileNameSpec& file, short kind) { return TEXT_WriteFile(file, kind); });
    FILE_SetFormatReader(45, [](FileNameSpec& file) { return cob_reader(file); });
    CGM_InstallWriter();
    PS_InstallWriter();
    AI_InstallWriter();
    AI_InstallReader();
    // Kind 2 runs the converter, kind 1 the import, and any other value the export. Each dialog
    // lives on the stack for one run, so no choice survives in the object from one call to the
    // next.
    DLG_ImportExportResponderSlot() = [](short kind) -> short {
        if (kind == 2) {
            kvoConvertFilesDlgC dialog(0, 0);
            return dialog.Run();
        }
        kvoImportExportDlgC dialog(nullptr, kind == 1 ? 1 : 0, 0, 0);
        return dialog.Run();
    };
    // The results dialog is destroyed as soon as Manage returns.
    IGES_ResultsHook() = [] {
        kvoIGESResultsDlgC dialog(0, 1);
        dialog.Manage();
    };
}

// Defined here because the header only forward-declares kvoFileFilterC, and destroying the
// unique_ptr list needs the complete type.
kvoIOFilesDlgC::~kvoIOFilesDlgC() = default;

// Takes ownership of the filter, so callers pass a fresh object and keep no duty to delete it.
// Null is ignored.
void kvoIOFilesDlgC::Add(kvoFileFilterC* filter) {
    if (filter) m_filters.emplace_back(filter);
}

// The order of these calls is the order of the rows in the dialog. Filters are later found by
// label and the first match wins, so within one direction each label has to be distinct.
void kvoIOFilesDlgC::_AddFilters(kvoCtlPage* page) {
    // The formats read or written today, by file pattern, then by originating program.
    Add(new kvoFennicFilterC(this, 0, page, "*.VQ2, *.VQ3, *.VQM"));
    Add(new kvoVRMLFilterC(this, 0, page, "*.WRL"));
    Add(new kvoFileFilterC(this, 31, "*.RAW", "raw", 0, 1, 1));
    Add(new kvoMeshFilterC(this, 0, page));
    Add(new kvoPDFFilterC(this, 0, page, "*.PDF"));
    Add(new kvoSTLFilterC(this, 0, page, "*.STL"));
    Add(new kvoDXFFilterC(this, 0, page, "*.DXF"));
    Add(new kvoDWGFilterC(this, 0, page, "*.DWG"));
    Add(new kvoW3DFilterC(this, 0, page));
    Add(new kvoIGSFilterC(this, 0, page));
    Add(new kvoSTEPFilterC(this, 0, page, "*.STP, *.STEP"));
    Add(new kvoSATFilterC(this, 0, page, "*.SAT"));
    Add(new kvoFileFilterC(this, 12, "*.EPS", "eps", 0, 1, 0));
    Add(new kvoFileFilterC(this, 36, "*.CGM", "cgm", 0, 1, 0));
    Add(new kvoAIFilterC(this, 0, page, "*.AI"));
    Add(new kvoBMPFilterC(this, page));
    Add(new kvoPictureFilterC(this, 0, page, "*.JPG, *.BMP..."));
    Add(new kvoFileFilterC(this, 44, "*.DAT", "dat", 1, 0, 1));
    Add(new kvo3DSFilterC(this, page, "*.3DS"));
    Add(new kvoFileFilterC(this, 7, "*.FAC", "fac", 1, 1, 1));
    Add(new kvoFileFilterC(this, 43, "*.TXT", "txt", 1, 1, 1));
    Add(new kvoFileFilterC(this, 45, "*.COB", "cob", 1, 0, 0));
    Add(new kvoRhinoFilterC(this, 0, page, "*.3DM"));
    // The older family's legacy drawings, read and written through their own filter; last, so
    // the formats of the table keep their rows.
    Add(new kvoLNRFilterC(this, 0, page, "*.LNR, *.LN6"));
    Add(new kvoFennicFilterC(this, 0, page, "Quillmark"));
    Add(new kvoVRMLFilterC(this, 0, page, "I-DEAS"));
    Add(new kvoVRMLFilterC(this, 0, page, "Think3"));
    Add(new kvoPDFFilterC(this, 0, page, "Adobe Acrobat"));
    Add(new kvoSTLFilterC(this, 0, page, "3dMAX"));
    Add(new kvo3DSFilterC(this, page, "3D Studio"));
    // The same type, 45, is already registered as "*.COB". The two rows lead to separate filter
    // objects, each with its own state.
    Add(new kvoFileFilterC(this, 45, "Truespace", "cob", 1, 0, 0));
    Add(new kvoAutocadFilterC(this, 0, page));
    Add(new kvoRhinoFilterC(this, 0, page, "Rhinoceros 3d"));
    Add(new kvoFileFilterC(this, 98, "Claris CAD", "ccad", 1, 0, 0));
    Add(new kvoAIFilterC(this, 0, page, "Adobe Illustrator 8"));
}

// ---- The import and export dialog ----

DLG_AttachFileScript& DLG_AttachFileScriptSlot() {
    static DLG_AttachFileScript script;
    return script;
}

// The attach mode exists only for exports: with import 1 and attach 1, m_attach still becomes 0.
// The controls are made before the filters, because choosing the first filter at the end already
// uses the list, the no-options text and the line-end choice.
kvoImportExportDlgC::kvoImportExportDlgC(kvoDialog* parent, unsigned import, unsigned flags,
                                         short attach)
    : kvoIOFilesDlgC(parent, kvoIdDialog, import ? "Import" : "Export", kvoRect(60, 60, 520, 330),
                     flags | kvoFlagModal, 0, "ImportExport"),
      m_import(import), m_attach(import ? 0 : attach) {
    // The page must exist before _AddFilters, which hands it to the filters.
    m_page = std::make_unique<kvoCtlPage>(this, 1, "options", 0);
    m_list = new kvoListControl(this, kList, 0, kvoRect(10, 12, 148, 230), 0);
    AddControl(m_list);
    m_noOptions =
        new kvoTextControl(this, kNoOptions, 0, SS_Text(2699).c_str(), kvoRect(160, 40, 440, 58));
    AddControl(m_noOptions);
    m_selectedOnly = new kvoCheckBtnControl(this, kSelectedOnly, 0, "Selected objects only",
                                            kvoRect(10, 238, 200, 254), nullptr);
    AddControl(m_selectedOnly);
    m_lineEnds = new kvoDropDownControl(this, kLineEnds, 0, kvoRect(300, 200, 440, 300));
    AddControl(m_lineEnds);
    // The items stand in the order of the table in QryEOLChar, since the row index is stored
    // directly as m_eol. Row 1, "CR LF", is the initial choice.
    for (const char* item : {"CR", "CR LF", "LF"})
        m_lineEnds->AddItem(item, 0);
    m_lineEnds->SetCurItem(unsigned(m_eol));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(128).c_str(),
                                     kvoRect(260, 236, 345, 258)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(129).c_str(),
                                     kvoRect(355, 236, 440, 258)));

    _AddFilters(m_page.get());
    const short direction = Import() ? 1 : 0;
    // Every filter builds its page once, hidden until it becomes current.
    for (auto const& f : m_filters)
        // A PDF holds no converted PDF.
        if (f->QueryTagLine(direction) && !(m_attach && f->GetFileType() == 63)) {
            // The list and m_rows grow together, which keeps the indexes SelectRow uses valid. A
            // filter with a null label for this direction gets no row and is not activated here.
            m_list->AddItem(f->QueryTagLine(direction), 0);
            m_rows.emplace_back(f->QueryTagLine(direction));
            f->Activate(direction);
            f->Deactivate();
        }
    if (Import()) {
        // An import always reads into the current drawing.
        m_selectedOnly->SetChecked(1);
        m_selectedOnly->Show(0);
    }
    m_list->SetCurItem(0u);
    // m_current is null up to here; this call makes the first row's filter current and shows its
    // options. With an empty list it returns early and m_current stays null.
    ChooseFromList();
}

// Members of this class are destroyed before those of the base, so m_page would go before
// m_filters. Clearing the filters here lets them go while the page they were built on still
// exists.
kvoImportExportDlgC::~kvoImportExportDlgC() {
    m_filters.clear();
}

// Only an attach dialog with a script installed takes the scripted path; all others are shown by
// the toolkit.
short kvoImportExportDlgC::Manage() {
    DLG_AttachFileScript& script = DLG_AttachFileScriptSlot();
    if (!m_attach || !script) return kvoIOFilesDlgC::Manage();
    if (!script(*this)) return 0;
    // The press travels through the normal dispatch, so the OK branch of DispatchEvent runs as for
    // a real click. If no filter is current, that branch does not terminate the dialog and the
    // result here is 0.
    kvoEventPushBtn ok(0x500, FindCtl(kvoIdOK));
    kvoDialog::SysDispatchEvent(this, kvoIdOK, ok);
    return IsDone() && Result() == 1 ? 1 : 0;
}

// For example, "plate.v2.vq3" with the extension "eps" gives "plate.eps". Without a window a stock
// text serves as the name; without a filter the result ends in the dot.
std::string kvoImportExportDlgC::GetFileName() const {
    kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
    std::string name = window ? window->file.Name() : SS_Text(605);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name + "." + (m_current ? m_current->PostFix() : "");
}

// Moves the list row first and then lets ChooseFromList read it back, so a choice made by code
// follows the same path as a click. An unknown label leaves the current filter as it was.
bool kvoImportExportDlgC::Choose(const char* tagLine) {
    if (!SelectRow(m_list, m_rows, tagLine)) return false;
    ChooseFromList();
    return m_current != nullptr;
}

void kvoImportExportDlgC::ChooseFromList() {
    const short direction = Import() ? 1 : 0;
    // Room for 32 characters and the terminator; a longer label could not compare equal below.
    char text[33] = {};
    if (!m_list->GetCurItem(text, sizeof text)) return;
    kvoFileFilterC* next = nullptr;
    for (auto const& f : m_filters)
        if (const char* tag = f->QueryTagLine(direction); tag && std::strcmp(tag, text) == 0) {
            next = f.get();
            break;
        }
    // Choosing the current filter again does nothing, so its page is not taken down and rebuilt.
    if (next == m_current) return;
    if (m_current) m_current->Deactivate();
    m_current = next;
    // A nonzero result means the filter has options to show; zero, or no filter at all, brings up
    // the no-options text.
    const short shown = m_current ? m_current->Activate(direction) : 0;
    m_noOptions->Show(shown ? 0 : 1);
    UpdateDisplay(1);
}

void kvoImportExportDlgC::UpdateDisplay(short) {
    if (!m_lineEnds) return;
    // The line-end choice matters only for an export whose current filter writes text.
    const bool text = !Import() && m_current && m_current->IsAscii();
    // IGES puts the choice back to row 1, CR LF, at each refresh. The value stays when another
    // format is chosen afterwards.
    if (IsIges(m_current)) {
        m_eol = 1;
        m_lineEnds->SetCurItem(1u);
    }
    m_lineEnds->Show(text ? 1 : 0);
}

// The dialog's own ids are tested first, so option controls of a filter must not reuse the ids of
// the list or the line-end choice. Whatever is left goes to the current filter, and the event
// itself tells whether it was handled.
short kvoImportExportDlgC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (controlId == kList) {
        ChooseFromList();
        return 0;
    }
    if (controlId == kLineEnds) {
        unsigned index = 0;
        char text[16];
        if (m_lineEnds->GetCurItem(&index, text, sizeof text)) m_eol = short(index);
        return 0;
    }
    if (controlId == kvoIdCancel && event.Reason() == 0x500) {
        Terminate(0);
        return 1;
    }
    if (controlId == kvoIdOK && event.Reason() == 0x500) {
        // Without a filter the press is consumed and the dialog stays open.
        if (!m_current) return 1;
        // The order matters: the selection flag is set, the filter takes its options from the
        // controls, and only then are the settings saved and the dialog closed. An import always
        // gets 1.
        m_current->_useSelection = Import() ? 1 : (m_selectedOnly->IsChecked() ? 1 : 0);
        m_current->DispatchEvent(kFilterOKId, event);
        m_current->SaveSettings();
        Terminate(1);
        return 1;
    }
    if (m_current) m_current->DispatchEvent(controlId, event);
    return event.IsHandled() ? 1 : 0;
}

// Needs only a current filter and a path, so it also works without Run.
bool kvoImportExportDlgC::ExportToFile(const char* path) {
    if (!m_current || !path) return false;
    FileNameSpec file(path);
    const short ok = m_current->Export(file);
    // The line ends are rewritten only in a file this export wrote.
    if (ok && m_current->IsAscii()) m_current->PostAscii(path, QryEOLChar(nullptr, 0), 0);
    return ok != 0;
}

short kvoImportExportDlgC::Run() {
    // Both conditions are needed: a confirmed dialog and a filter to work with.
    if (Manage() != 1 || !m_current) return 0;
    if (Import()) return m_current->Import(nullptr);
    FileNameSpec target;
    // Proposes a stock name with the filter's extension, cut to fit the name field if too long.
    // The save dialog works on the same record, from which the full path is then built.
    std::snprintf(target.name, sizeof target.name, "%s.%s", SS_Text(605).c_str(),
                  m_current->PostFix());
    if (!SYS_SafeSaveFile(m_current->GetFileType(), &target)) return 0;
    return ExportToFile(FullPath(target).c_str()) ? 1 : 0;
}

// ---- The batch-convert dialog ----

kvoConvertFilesDlgC::kvoConvertFilesDlgC(unsigned a, unsigned b)
    : kvoIOFilesDlgC(nullptr, kvoIdDialog, "Convert Files", kvoRect(60, 60, 520, 330), kvoFlagModal,
                     0, "ConvertFiles") {
    (void)a;
    (void)b;
    m_page = std::make_unique<kvoCtlPage>(this, 1, "options", 0);
    m_inputs = new kvoListControl(this, kInputs, 0, kvoRect(10, 12, 148, 110), 0);
    AddControl(m_inputs);
    m_outputs = new kvoListControl(this, kOutputs, 0, kvoRect(10, 120, 148, 230), 0);
    AddControl(m_outputs);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(128).c_str(),
                                     kvoRect(260, 236, 345, 258)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(129).c_str(),
                                     kvoRect(355, 236, 440, 258)));
    // The filters must be registered before the loop below. One filter can appear in both lists,
    // as it is asked for a label once per direction.
    add_all_filters(m_page.get());
    for (auto const& f : m_filters) {
        if (const char* tag = f->QueryTagLine(1)) {
            m_inputs->AddItem(tag, 0);
            m_inputRows.emplace_back(tag);
        }
        if (const char* tag = f->QueryTagLine(0)) {
            m_outputs->AddItem(tag, 0);
            m_outputRows.emplace_back(tag);
        }
    }
    // Starts both sides on the first filter. If it has no such label in a direction, that side
    // stays null, and OK is ignored until one is chosen.
    if (!m_filters.empty()) {
        ChooseInput(m_filters.front()->TagLine());
        ChooseOutput(m_filters.front()->TagLine());
    }
}

// As in the import and export dialog, the filters have to go before the page.
kvoConvertFilesDlgC::~kvoConvertFilesDlgC() {
    m_filters.clear();
}

void kvoConvertFilesDlgC::add_all_filters(kvoCtlPage* page) {
    Add(new kvoFennicFilterC(this, 0, page, "*.FN"));
    Add(new kvoPWFilterC(this, 0, page, "*.PW"));
    Add(new kvoLNRFilterC(this, 0, page, "*.LNR, *.LN6"));
    Add(new kvoW3DFilterC(this, 0, page));
}

// Returns the first filter that carries this label in the given direction, or null when the label
// is null or unknown.
kvoFileFilterC* kvoConvertFilesDlgC::Find(const char* tagLine, short forImport) const {
    for (auto const& f : m_filters)
        if (const char* tag = f->QueryTagLine(forImport);
            tag && tagLine && !std::strcmp(tag, tagLine))
            return f.get();
    return nullptr;
}

bool kvoConvertFilesDlgC::ChooseInput(const char* tagLine) {
    kvoFileFilterC* next = Find(tagLine, 1);
    if (!next) return false;
    // An unknown label has already returned above, so the earlier choice stays active. The old
    // filter is deactivated only when the choice really changes.
    if (m_input && m_input != next) m_input->Deactivate();
    m_input = next;
    SelectRow(m_inputs, m_inputRows, tagLine);
    m_input->Activate(1);
    return true;
}

bool kvoConvertFilesDlgC::ChooseOutput(const char* tagLine) {
    kvoFileFilterC* next = Find(tagLine, 0);
    if (!next) return false;
    if (m_output && m_output != next) m_output->Deactivate();
    m_output = next;
    SelectRow(m_outputs, m_outputRows, tagLine);
    m_output->Activate(0);
    return true;
}

short kvoConvertFilesDlgC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    char text[33] = {};
    if (controlId == kInputs) {
        if (m_inputs->GetCurItem(text, sizeof text)) ChooseInput(text);
        return 0;
    }
    if (controlId == kOutputs) {
        if (m_outputs->GetCurItem(text, sizeof text)) ChooseOutput(text);
        return 0;
    }
    if (controlId == kvoIdCancel && event.Reason() == 0x500) {
        Terminate(0);
        return 1;
    }
    if (controlId == kvoIdOK && event.Reason() == 0x500) {
        // Both sides must be chosen; otherwise the press is consumed and the dialog stays open.
        if (!m_input || !m_output) return 1;
        // Both filters take their options from their controls; the converter keeps no settings.
        for (kvoFileFilterC* f : {m_input, m_output}) {
            // Zero is the value the export dialog uses when "Selected objects only" is not
            // checked.
            f->_useSelection = 0;
            f->DispatchEvent(kFilterOKId, event);
        }
        Terminate(1);
        return 1;
    }
    if (m_input) m_input->DispatchEvent(controlId, event);
    // When one filter serves both sides, the test keeps it from receiving the same control event
    // twice.
    if (m_output && m_output != m_input) m_output->DispatchEvent(controlId, event);
    return event.IsHandled() ? 1 : 0;
}

short kvoConvertFilesDlgC::Run() {
    if (Manage() != 1 || !m_input || !m_output) return 0;
    FileNameSpec source;
    if (!SYS_OpenFile(&source, m_input->GetFileType())) return 0;
    // The source is read before the target is asked for, so cancelling the save dialog returns 0
    // after the import has already run.
    if (!m_input->Import(&source)) return 0;
    FileNameSpec target;
    std::snprintf(target.name, sizeof target.name, "%s.%s", SS_Text(605).c_str(),
                  m_output->PostFix());
    if (!SYS_SafeSaveFile(m_output->GetFileType(), &target)) return 0;
    // Never over the file just read.
    if (FullPath(target) == FullPath(source)) return 0;
    // The export is reached only when the two full paths differ as text.
    const short ok = m_output->Export(target);
    // This dialog has no line-end control, so m_eol keeps its initial 1 and text output gets CR
    // LF.
    if (ok && m_output->IsAscii())
        m_output->PostAscii(FullPath(target).c_str(), QryEOLChar(nullptr, 0), 0);
    return ok;
}
