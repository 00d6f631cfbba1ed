#pragma once
// The import, export and attach-file dialog: the filters by file pattern and by originating
// program on two tabs, the chosen filter's options (or the no-options text), the selected-only
// and one-file-per-object boxes and the line-end choice of text exports. The shell installs it,
// with the batch-convert dialog, as the runner of File > Import, Export and Convert Files; a test
// may install its script instead.

#include "interaction/dialogs/iofilesdlg.h"

#include <functional>
#include <string>

class kvoCheckBtnControl;
class kvoGroupControl;
class kvoTabPgMgrControl;
class FileNameSpec;

// Runs one dialog: kind 1 import, 0 export, 2 batch convert; its result (0 cancelled).
using DLG_ImportExportResponder = std::function<short(short kind)>;

inline DLG_ImportExportResponder& DLG_ImportExportResponderSlot() {
    static DLG_ImportExportResponder responder;
    return responder;
}

inline short DLG_RunFilesDialog(short kind) {
    auto const& run = DLG_ImportExportResponderSlot();
    return run ? run(kind) : 0;
}

// Installs the toolkit dialogs as the runner.
void DLG_InstallFilesDialogs();

class kvoImportExportDlgC;
// A test's script on a shown attach-mode dialog (it may choose a format); nonzero presses OK.
using DLG_AttachFileScript = std::function<short(kvoImportExportDlgC& dialog)>;
DLG_AttachFileScript& DLG_AttachFileScriptSlot();

// Export one file per selected object: the file names "<base>_<part>.<ext>" in the chosen
// folder, a part name made safe for a file name ("/" and control characters replaced, never
// empty) and made unique within the run ("_2", "_3" for repeats).
std::string DLG_PartFileName(const std::string& base, const char* partName, const char* ext,
                             std::vector<std::string>& used);

// The dialog's two tab pages (by file pattern, by originating program): plain pages that the
// chosen filter's options are placed on.
class kvoImportExportCtlPg : public kvoCtlPage {
public:
    using kvoCtlPage::kvoCtlPage;
};

class kvoImportExportDlgC : public kvoIOFilesDlgC {
public:
    static constexpr unsigned kTabs = 7, kList = 8, kSoftwareList = 9, kSelectedOnly = 12,
                              kPerObject = 14, kLineEndGroup = 5, kLineEnds = 16, kNoOptions = 13,
                              kSoftwareNoOptions = 15, kFormatPage = 10, kSoftwarePage = 11;

    // mode 1 import, else export; with attach an export whose OK only records the format in
    // which the PDF export later writes a converted copy of the drawing.
    kvoImportExportDlgC(kvoDialog* parent, unsigned mode, unsigned style, short attach);
    ~kvoImportExportDlgC() override;

    void ActivateAttachDlg(short attach);
    short DispatchEvent(unsigned controlId, kvoEvent& event) override;
    short Manage() override;
    bool AddFilter(kvoFileFilterC* filter, short which) override;
    bool AddFilter2(kvoFileFilterC* filter, short which);
    using kvoIOFilesDlgC::AddFilter;
    void UpdateDisplay(short what) override;
    const char* QryEOLChar(char* buffer, unsigned size) const override;

    // The name proposed for the converted file: the drawing's name up to its first dot, a dot
    // and the chosen format's extension.
    std::string GetFileName() const;
    bool IsAttach() const { return m_attach != 0; }
    // Runs the dialog (OK runs the import or the export); the dialog's result.
    short Run();
    // Exports the current drawing to the path through the chosen filter; true on success.
    bool ExportToFile(const char* path);
    kvoFileFilterC* FindFilter(const char* label) const;
    kvoFileFilterC* FindFilter2(const char* label) const;
    // Selects the label in the list of the tab shown (by format, else by software) and makes
    // its filter current; false when that list has no such label.
    bool Choose(const char* tagLine);
    kvoFileFilterC* Current() const { return m_current; }
    kvoCtlPage* Page() const { return m_formatPage; }
    const FilterList& ByFormat() const { return m_byFormat; }
    const FilterList& BySoftware() const { return m_bySoftware; }

private:
    bool Import() const { return GetUserValue() == 1; }
    short Direction() const { return Import() ? 1 : 0; }
    void Shown();
    void ChooseFromList(unsigned listId);
    void TabChanged(kvoEvent& event);
    void DeactivateAll();
    void SaveSettings();
    void RunJob();
    void ExportPerObject(const FileNameSpec& chosen);
    void PostExport(const char* path, bool setKind);

    FilterList m_byFormat, m_bySoftware;
    kvoCheckBtnControl* m_selectedOnly = nullptr;
    kvoCheckBtnControl* m_perObject = nullptr;
    kvoDropDownControl* m_lineEnds = nullptr;
    kvoGroupControl* m_lineEndGroup = nullptr;
    kvoTextControl* m_noOptions = nullptr;
    kvoTextControl* m_softwareNoOptions = nullptr;
    kvoListControl* m_formatList = nullptr;
    kvoListControl* m_softwareList = nullptr;
    kvoGroupControl* m_groups[4] = {};
    kvoFileFilterC* m_current = nullptr;
    kvoTabPgMgrControl* m_tabs = nullptr;
    kvoImportExportCtlPg* m_formatPage = nullptr;
    kvoImportExportCtlPg* m_softwarePage = nullptr;
    std::string m_formatCaption, m_softwareCaption;
    short m_attach = 0;
    unsigned m_savedEol = 0;
};
