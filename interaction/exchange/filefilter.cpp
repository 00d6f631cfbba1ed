// The filter base: the generic import and export through the file layer, the line-end rewrite
// and the import frame that the filters with their own readers share.

#include "interaction/exchange/filefilter.h"

#include "display/views/docwindow.h"
#include "foundation/base/kvolist.h"
#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/uobj.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/iconhelper.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_filedialogs.h"

#include <cstdio>
#include <cstring>

namespace {

// Cuts text that is too long and always ends it with a zero; null becomes an empty string. A
// 33-byte tag line thus keeps at most 32 characters.
void CopyCut(char* to, size_t room, const char* from) {
    std::snprintf(to, room, "%s", from ? from : "");
}

} // namespace

// _pSection points into this object's own _tagLine, so the settings section carries the shortened
// name. A copied filter would point into its source, which is why copying has to stay deleted.
kvoFileFilterC::kvoFileFilterC(kvoIOFilesDlgC* dialog, short fileType, const char* tagLine,
                               const char* postFix, short canImport, short canExport, short isAscii)
    : _pDlg(dialog), _fileType(fileType), _canImport(canImport), _canExport(canExport),
      _isAscii(isAscii), _pSection(_tagLine) {
    CopyCut(_tagLine, sizeof _tagLine, tagLine);
    CopyCut(_postFix, sizeof _postFix, postFix);
}

const char* kvoFileFilterC::QueryTagLine(short forImport) {
    const short serves = forImport ? QueryImport() : QueryExport();
    return serves ? _tagLine : nullptr;
}

// Without a file the user is asked, with an untitled name and this filter's extension proposed;
// cancelling returns 0.
short kvoFileFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    std::snprintf(record.name, sizeof record.name, "%s.%s", SS_Text(kStr605_Untitled).c_str(),
                  _postFix);
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        return 0;
    }
    // On import _useSelection chooses between the two read modes rather than a selection;
    // kvo3DSFilterC passes the same flag as its frame's intoCurrent.
    return FILE_ReadExplicit(record, _fileType, _useSelection ? 102 : 101);
}

short kvoFileFilterC::Export(FileNameSpec& file) {
    const short mode = _useSelection ? 3 : -1;
    kvoList added;
    // Linked entities must join the selection before the write. Those collected in the list are
    // deselected again afterwards, whatever the result.
    SelectRenderLinkedEntitiesOfSelectedEntities(&added);
    FILE_SetSelection(mode, 1);
    const short result = FILE_WriteTheFile(file, _fileType, mode);
    FILE_SetSelection(mode, 0);
    FILE_SetFileIcon(file, false, true);
    for (long i = 0; i < added.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(added.Data(i))) e->m_flags.selected = 0;
    return result;
}

// Accepts CR, LF and CR LF as line ends, even mixed. With LF as lineEnd, "a CR LF b CR c" becomes
// three lines, each ended by LF. A read or write error skips the commit, so the original stays.
short kvoFileFilterC::PostAscii(const char* path, const char* lineEnd, short) {
    if (!path || !lineEnd) return 0;
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return 0;
    // A unique file beside the written one, renamed over it only when whole.
    FILE_ReplacingFile out(path);
    if (!out.Good()) {
        std::fclose(in);
        return 0;
    }
    const size_t endLength = std::strlen(lineEnd);
    std::string line;
    bool ok = true, pending = false;
    auto flush = [&] {
        // IGES files keep no empty lines.
        if (!(_fileType == 6 && line.empty()))
            ok = ok && out.Write(line) && out.Write(lineEnd, endLength);
        line.clear();
        pending = false;
    };
    char buffer[65536];
    // Lives outside the read loop so that a CR LF pair split between two buffers still counts as
    // one line end.
    int previous = 0;
    for (size_t n; ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        for (size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n' && previous == '\r') {
                // Forgetting the CR makes a second LF count as an empty line of its own.
                previous = 0;
                continue;
            }
            previous = static_cast<unsigned char>(c);
            if (c == '\r' || c == '\n') {
                flush();
            } else {
                line += c;
                pending = true;
            }
        }
    }
    ok = ok && !std::ferror(in);
    // The input is closed before the commit, which replaces the file at the same path.
    std::fclose(in);
    // A last line without an ending gets one; a file that already ends with one gains no extra
    // line.
    if (ok && pending) flush();
    return ok && out.Commit() ? 1 : 0;
}

std::string kvoFileFilterC::SettingsFile() const {
    if (!_pDlg) return {};
    char buffer[1024] = {};
    const char* path = _pDlg->QueryIniFolderFile(buffer, sizeof buffer);
    return path ? path : "";
}

kvoControl* kvoFileFilterC::AddToPage(kvoCtlPage* page, kvoControl* control, int layout) {
    if (!control) return nullptr;
    if (layout) control->Slide(kvoPoint(0, 250));
    if (page) page->AddControl(control, 0);
    control->Show(0);
    return control;
}

void kvoFileFilterC::RefreshDialog() {
    if (_pDlg) _pDlg->UpdateDisplay(1);
}

std::string FILTER_ImportUndoName(const char* fileName) {
    // With a seven-character prefix the blank and ten characters of the file name make 18, so the
    // last one is cut.
    std::string name =
        SS_Text(kStr770_CopyOf) + " " + std::string(fileName ? fileName : "").substr(0, 10);
    if (name.size() > 17) name.resize(17);
    return name;
}

// Has to be constructed before the read, since it notes the last entity of the list as the border
// between old and new. A new drawing has no old entities, so the border is cleared there.
FILTER_ImportFrame::FILTER_ImportFrame(const FileNameSpec& file, short intoCurrent)
    : m_intoCurrent(intoCurrent) {
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            m_last = el->Data();
    if (intoCurrent) {
        m_undoOpen = undo && undo->InitList(FILTER_ImportUndoName(file.name).c_str(), 1);
    } else {
        m_opened = WINDOW_AddDrawing(0) == 1;
        m_last = nullptr;
        if (globals) m_window = globals->m_curWindow;
    }
}

void FILTER_ImportFrame::Finish(short ok) {
    LINKUIO_RegenAll(0);
    if (curview) curview->Change(25);
    if (m_intoCurrent) {
        if (m_undoOpen) {
            // With no remembered entity the list was empty and everything in it is new. Otherwise
            // recording starts behind the remembered one: for A, B before the read and C, D
            // appended, only C and D are recorded. This relies on the reader appending at the end.
            bool after = m_last == nullptr;
            for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el;
                 el = el->Next()) {
                EntData* e = el->Data();
                if (after && e) e->Undo(UNDO_REMOVE, UndoFlagType(0));
                if (e == m_last) after = true;
            }
            undo->CloseList();
        }
    } else if (!ok && m_opened && m_window >= 0) {
        // A window opened for a read that failed goes again.
        WINDOW_CloseWindow(m_window);
        // The window is gone, so the redraw below must not run.
        return;
    }
    if (globals) {
        WINDOW_Update(globals->m_curWindow, 2);
        WINDOW_DrawName(globals->m_curWindow);
    }
}
