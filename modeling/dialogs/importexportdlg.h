#pragma once
// LEAST FORM of the import, export and batch-convert dialogs, until the file dialogs are built:
// each dialog is answered by a responder (a test's script) with the dialog's result, and is
// cancelled (0) without one.

#include "modeling/ui/dialogc.h"

#include <cstdio>
#include <functional>

// The base of the dialogs that own the import and export filters: the filters keep their
// options in its settings file and ask it to show or hide the line-end choice again.
class kvoIOFilesDlgC : public kvoDialog {
public:
    using kvoDialog::kvoDialog;
    // Refreshes what depends on the current filter (the line-end choice of text exports).
    virtual void UpdateDisplay(short what) { (void)what; }
    // The chosen line end: "\r", "\r\n" or "\n".
    const char* QryEOLChar(char* buffer, unsigned size) const {
        static const char* const ends[] = {"\r", "\r\n", "\n"};
        const char* end = ends[m_eol >= 0 && m_eol < 3 ? m_eol : 1];
        if (buffer && size) std::snprintf(buffer, size, "%s", end);
        return end;
    }
    void SetEOLChoice(short item) { m_eol = item; }

protected:
    short m_eol = 1;
};

// Answers one dialog: kind 1 import, 0 export, 2 batch convert.
using DLG_ImportExportResponder = std::function<short(short kind)>;

inline DLG_ImportExportResponder& DLG_ImportExportResponderSlot() {
    static DLG_ImportExportResponder responder;
    return responder;
}

// The import (import 1) or export (import 0) dialog.
class kvoImportExportDlgC {
public:
    kvoImportExportDlgC(kvoDialog* parent, unsigned import, unsigned flags, short option)
        : m_import(import) {
        (void)parent;
        (void)flags;
        (void)option;
    }
    // Runs the dialog modally; its result.
    short Manage() {
        auto const& answer = DLG_ImportExportResponderSlot();
        return answer ? answer(m_import ? 1 : 0) : 0;
    }

private:
    unsigned m_import;
};

// The batch-convert dialog.
class kvoConvertFilesDlgC {
public:
    kvoConvertFilesDlgC(unsigned a, unsigned b) {
        (void)a;
        (void)b;
    }
    short Manage() {
        auto const& answer = DLG_ImportExportResponderSlot();
        return answer ? answer(2) : 0;
    }
};
