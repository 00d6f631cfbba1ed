#pragma once
// LEAST FORM of the PDF options dialog, until it is built: the pages (layer sets), one size
// record per page, the units and the further files are handed in, a responder (a test's script)
// edits them and answers OK (1) or Cancel (0); without one the dialog is cancelled and nothing
// changes.

#include "modeling/files/fileio/fileio.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class kvoDialog;

// A further file to attach to the PDF.
struct FPathDialog {
    std::string path;
};

class kvoPDFOptionsDlgC;
using PDFOptionsResponder = std::function<short(kvoPDFOptionsDlgC& dialog)>;
inline PDFOptionsResponder& DLG_PDFOptionsResponderSlot() {
    static PDFOptionsResponder responder;
    return responder;
}

class kvoPDFOptionsDlgC {
public:
    kvoPDFOptionsDlgC(kvoDialog* parent, const char* title, unsigned, unsigned)
        : m_parent(parent), m_title(title ? title : "") {}

    void SetFilesList(const std::vector<FPathDialog>& files) { m_files = files; }
    void SetPages(const std::vector<SetID>& pages) {
        m_pages = pages;
        m_sizes.resize(m_pages.size());
    }
    void SetPageSizes(const std::vector<PageSize>& sizes) {
        m_sizes = sizes;
        m_sizes.resize(m_pages.size());
    }
    void SetUnits(int32_t units) { m_units = units; }

    // 1 confirmed, 0 cancelled. The pages keep one size record each.
    short Manage() {
        PDFOptionsResponder& responder = DLG_PDFOptionsResponderSlot();
        if (!responder) return 0;
        const short answer = responder(*this) ? 1 : 0;
        m_sizes.resize(m_pages.size());
        return answer;
    }

    const std::vector<FPathDialog>& GetFilesList() const { return m_files; }
    const std::vector<SetID>& GetLayersList() const { return m_pages; }
    const std::vector<PageSize>& GetPageSizes() const { return m_sizes; }
    int32_t GetUnits() const { return m_units; }
    bool IsSaveSettingsChecked() const { return m_saveSettings; }

    kvoDialog* Parent() const { return m_parent; }
    const std::string& Title() const { return m_title; }

    // What the responder edits.
    std::vector<FPathDialog> m_files;
    std::vector<SetID> m_pages;
    std::vector<PageSize> m_sizes;
    int32_t m_units = 0;
    bool m_saveSettings = false;

private:
    kvoDialog* m_parent;
    std::string m_title;
};
