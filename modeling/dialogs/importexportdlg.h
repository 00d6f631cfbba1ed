#pragma once
// LEAST FORMS of the import, export and batch-convert dialogs: one list of the filters of the
// direction by label, the chosen filter's options page (or the no-options text), the
// selected-only check box and the line-end choice of text exports. The shell installs them as
// the runner of File > Import, Export and Convert Files; a test may install its script instead.

#include "modeling/ui/dialogc.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class kvoFileFilterC;
class kvoListControl;
class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoTextControl;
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

// Installs the toolkit dialogs below as the runner.
void DLG_InstallFilesDialogs();

// The base of the dialogs that own the filters: the filters keep their options in its settings
// file and ask it to show or hide the line-end choice again.
class kvoIOFilesDlgC : public kvoDialog {
public:
    using kvoDialog::kvoDialog;
    ~kvoIOFilesDlgC() override;
    // Refreshes what depends on the current filter (the line-end choice of text exports).
    virtual void UpdateDisplay(short what) { (void)what; }
    // The chosen line end: "\r", "\r\n" or "\n" (item 0, 1, 2).
    const char* QryEOLChar(char* buffer, unsigned size) const {
        static const char* const ends[] = {"\r", "\r\n", "\n"};
        const char* end = ends[m_eol >= 0 && m_eol < 3 ? m_eol : 1];
        if (buffer && size) std::snprintf(buffer, size, "%s", end);
        return end;
    }

    // The filters of the import/export dialog's list by format, in registration order.
    void _AddFilters(kvoCtlPage* page);
    const std::vector<std::unique_ptr<kvoFileFilterC>>& Filters() const { return m_filters; }

protected:
    void Add(kvoFileFilterC* filter);
    short m_eol = 1;
    std::vector<std::unique_ptr<kvoFileFilterC>> m_filters;
};

class kvoImportExportDlgC;
// A test's script on a shown attach-mode dialog (it may choose a format); nonzero presses OK.
using DLG_AttachFileScript = std::function<short(kvoImportExportDlgC& dialog)>;
DLG_AttachFileScript& DLG_AttachFileScriptSlot();

// The import (import 1) or export (import 0) dialog; with attach 1 an export dialog whose OK
// only records the format in which the PDF export later writes a converted copy.
class kvoImportExportDlgC : public kvoIOFilesDlgC {
public:
    static constexpr unsigned kList = 8, kSelectedOnly = 12, kLineEnds = 16, kNoOptions = 13;

    kvoImportExportDlgC(kvoDialog* parent, unsigned import, unsigned flags, short attach);
    ~kvoImportExportDlgC() override;

    short DispatchEvent(unsigned controlId, kvoEvent& event) override;
    short Manage() override;
    // The name proposed for the converted file: the drawing's name up to its first dot, a dot
    // and the chosen format's extension.
    std::string GetFileName() const;
    bool IsAttach() const { return m_attach != 0; }
    void UpdateDisplay(short what) override;

    // Runs the dialog and, after OK, the import or the export; 1 when it was done.
    short Run();
    // Exports the current drawing to the path through the chosen filter; true on success.
    bool ExportToFile(const char* path);
    // Makes the filter of the label current; false when the list has no such label.
    bool Choose(const char* tagLine);
    kvoFileFilterC* Current() const { return m_current; }
    kvoCtlPage* Page() const { return m_page.get(); }

private:
    void ChooseFromList();
    bool Import() const { return m_import != 0; }

    unsigned m_import;
    short m_attach;
    std::unique_ptr<kvoCtlPage> m_page;
    kvoListControl* m_list = nullptr;
    kvoCheckBtnControl* m_selectedOnly = nullptr;
    kvoDropDownControl* m_lineEnds = nullptr;
    kvoTextControl* m_noOptions = nullptr;
    kvoFileFilterC* m_current = nullptr;
    std::vector<std::string> m_rows; // the list's labels in order
};

// The batch-convert dialog in its least form: one file read through an input filter and
// written through an output filter to the file the save dialog names.
class kvoConvertFilesDlgC : public kvoIOFilesDlgC {
public:
    static constexpr unsigned kInputs = 8, kOutputs = 9;

    kvoConvertFilesDlgC(unsigned a, unsigned b);
    ~kvoConvertFilesDlgC() override;
    // The converter's filters: the native, older-version and legacy formats.
    void add_all_filters(kvoCtlPage* page);
    short DispatchEvent(unsigned controlId, kvoEvent& event) override;
    short Run();
    bool ChooseInput(const char* tagLine);
    bool ChooseOutput(const char* tagLine);
    kvoFileFilterC* Input() const { return m_input; }
    kvoFileFilterC* Output() const { return m_output; }

private:
    kvoFileFilterC* Find(const char* tagLine, short forImport) const;
    std::unique_ptr<kvoCtlPage> m_page;
    kvoListControl* m_inputs = nullptr;
    kvoListControl* m_outputs = nullptr;
    kvoFileFilterC* m_input = nullptr;
    kvoFileFilterC* m_output = nullptr;
    std::vector<std::string> m_inputRows, m_outputRows;
};
