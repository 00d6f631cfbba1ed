/*
 * Carries out the File menu's commands. menu_File picks the work by item number: some commands
 * call straight into the file, print or preference services, while opening a recent file, starting
 * a new drawing and printing are done by helpers here. Items from 24 up stand for entries of the
 * recent files list. Close and quit are only recorded, in m_closeRequest and NewOption.
 * menu_FileHas answers for the same item numbers, so the two switches must change together.
 */
#include "interaction/ui/menufile.h"
#include "foundation/entities/drawmodes.h"

#include "interaction/ui/kb.h"

#include "display/views/docwindow.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/drawsizedlg.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/menuhelp.h"
#include "interaction/ui/popup.h"
#include "model/annotations/dcmuio.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <string>
#include <sys/stat.h>

namespace {

constexpr short kStartupIni = 18;

std::string Text(unsigned id) {
    return SS_Text(id);
}

// Two paths name the same file when they resolve to the same file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Device and inode are compared, so a link or a differently spelled path still matches. If
    // either file cannot be examined, only equal text counts as the same file.
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return a == b;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string FullPath(const FileNameSpec& file) {
    char full[2 * kFileNameSpecText];
    return file.FullName(full, sizeof full) ? std::string(full) : std::string();
}

// Takes a position from 0 in the recent files list; one beyond the shown entries is ignored. A
// file already open in a titled drawing window is brought up there instead of being read a second
// time. A missing file leads to a question, and the entry goes only if the user agrees.
void OpenRecent(std::size_t n) {
    if (!prefs || !prefs->m_filing || n >= prefs->m_filing->FileListShownCnt()) return;
    // A copy, not a reference, since reading a file changes the list this text comes from.
    const std::string path = prefs->m_filing->m_recentFiles[n];
    FileNameSpec file(path.c_str());
    if (file.Exists()) {
        for (short s = 0; s < WINDOW_Count(); ++s) {
            auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
            if (!w || w->file.untitled || !SameFile(FullPath(w->file), path)) continue;
            w->UpdateGlobalPtrs(1);
            WINDOW_DrawAllWindows(kDrawNormal);
            return;
        }
        file.untitled = 0;
        FILE_ReadExplicit(file, 1, 103);
        return;
    }
    const std::string text =
        Text(kStr866_FileCannotBeFound) + "\n\n" + Text(kStr867_RemoveItFromList);
    if (SYS_AlertDialog(2, text.c_str(), Text(kStr812_FileNotFound).c_str()))
        prefs->m_filing->FileListDeleteEntry(n);
}

// An accepted page setup turns the current drawing's page settings with the paper.
void PageSetupAccepted(short landscape) {
    if (globals && globals->m_pageProps) globals->m_pageProps->SetPrintLandscape(landscape);
    DRAWSIZE_SetupPageNotify();
}

void PrintLayout() {
    kvoWindowClass* window = nullptr;
    if (!WINDOW_CurDrawWinClass(&window) || !globals || !globals->m_pageProps) return;
    // The dialog works on the current drawing's page settings, and only an accepted dialog marks
    // the drawing as changed.
    kvoDrawSizeDlgC dialog(*globals->m_pageProps, 0, 1);
    if (dialog.Manage()) WINDOW_SetFileChanged(1);
}

// Prints the current drawing tiled over printer pages, column by column, each page showing its
// part of the drawing through the current view.
void PrintDrawing() {
    unsigned dev = 0;
    if (!SYS_SetUpPrint(dev)) return;
    if (globals && globals->m_auxViewState) {
        SYS_PrnDocEnd(dev, 0);
        DLG_MessageBox("Printing of MTS is temporary unavailable in this build", "Error", 1);
        return;
    }
    if (globals && globals->m_curWindow >= 0) SYS_SetCurrentWindow(globals->m_curWindow, 0);
    if (!SYS_PrnDocBegin(nullptr)) return;
    DrawSizeProps* page = globals ? globals->m_pageProps : nullptr;
    // The scale must be above 0 because the overlap is divided by it next. A page found here also
    // proves that globals is set, which the loop relies on.
    if (!page || !curDrawView || page->GetScale() <= 0) {
        SYS_PrnDocEnd(dev, 0);
        return;
    }
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(dev, top, bottom, left, right);
    // The tiles follow the page the printer was opened with.
    DRAWSIZE_ReadPageInfo();
    // The overlap is paper inches; in drawing units it shrinks with the scale.
    const double overlap = page->overlap / page->GetScale();
    int rows = 1, cols = 1;
    double pageH = 0, pageW = 0;
    DRAWSIZE_CalcRowCols(rows, cols, &pageH, &pageW, 0, 0, -1, 0);
    double height = 0, width = 0;
    page->ScaledDrawSize(height, width, 0);
    const double xMax = page->origin.x + width + overlap;
    const double yMax = page->origin.y + height + overlap;
    const ViewStruct saved = *curDrawView;
    bool ok = pageW > 0 && pageH > 0;
    short number = 0;
    for (int c = 0; ok && c < cols; ++c) {
        for (int r = 0; ok && r < rows; ++r) {
            // Counted before the range test, so skipped pages keep their numbers: with 3 rows, the
            // first page of the second column is number 4 whatever range was chosen.
            ++number;
            if (!SYS_PrnPageInRange(dev, number)) continue;
            // Pages advance by pageW but show pageW plus the overlap. With origin 0, pageW 7 and
            // overlap 1, the first covers 0 to 8 and the second 7 to 15. If the drawing is 10
            // wide, xMax is 11, so the second page keeps (11 - 7) / 8, half of its width.
            const double x0 = page->origin.x + c * pageW, x1 = x0 + pageW + overlap;
            const double y0 = page->origin.y + r * pageH, y1 = y0 + pageH + overlap;
            int outRight = right, outTop = top;
            // The last column and row stop at the drawing's edge.
            if (x1 > xMax && MATHU_ScalarChanged(x1, xMax, 1e-4))
                outRight =
                    left + static_cast<int>((xMax - x0) / (overlap + pageW) * (right - left + 1));
            if (y1 > yMax && MATHU_ScalarChanged(y1, yMax, 1e-4))
                outTop =
                    bottom - static_cast<int>((yMax - y0) / (overlap + pageH) * (bottom - top + 1));
            curDrawView->viewMin.x = x0;
            curDrawView->viewMin.y = y0;
            curDrawView->viewMax.x = x1;
            curDrawView->viewMax.y = y1;
            if (!SYS_PrnPageBegin(dev)) {
                ok = false;
                break;
            }
            // The scale is set from the full page rectangle and only the clip below is narrowed.
            // Scaling to the narrowed one would enlarge the drawing on the edge pages.
            VIEW_SetScale(static_cast<short>(left), static_cast<short>(right),
                          static_cast<short>(top), static_cast<short>(bottom));
            G2D_WinClip(static_cast<short>(left), static_cast<short>(outTop),
                        static_cast<short>(outRight), static_cast<short>(bottom));
            globals->m_printing = 1;
            curDrawView->Repaint(RenderOptions.staticMode, 1, 0, nullptr);
            globals->m_printing = 0;
            SYS_PrnPageEnd(dev, 0);
        }
    }
    // Also reached after a page failed to begin, so the screen view is restored either way. The
    // cast limits the assignment to the ViewStruct part that was saved.
    static_cast<ViewStruct&>(*curDrawView) = saved;
    SYS_PrnDocEnd(dev, ok ? 1 : 0);
}

} // namespace

// Returns 1 when no link needs updating or the user chooses to go on, and 0 to make menu_File skip
// the save.
short CheckFileIsResolved() {
    if (!LINK_UpdateNeeded(nullptr)) return 1;
    return SYS_AlertDialog(2, Text(kStr3240_SomeLinksNeedUpdating).c_str(),
                           Text(kStr3241_Links).c_str())
               ? 1
               : 0;
}

void LoadStartupFile() {
    const std::string path = FILE_BuildIniFile(-1, kStartupIni);
    kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
    if (path.empty() || !window) return;
    FileNameSpec file(path.c_str());
    if (!file.Exists()) return;
    // Kept before reading, which gives the window the start-up file's name; the new drawing gets
    // its own name back afterwards.
    const FileNameSpec name = window->file;
    file.untitled = 0;
    FILE_ReadExplicit(file, 1, 103);
    // Fetched again because reading may have changed which window is current, or left none.
    window = WINDOW_CurDrawWindow();
    if (!window) return;
    window->file = name;
    if (prefs && prefs->m_filing) {
        prefs->m_filing->SetCurrentFile(name);
        // Reading put the start-up drawing at the top of the recent files; only that entry goes.
        const std::vector<std::string>& recent = prefs->m_filing->m_recentFiles;
        if (!recent.empty() && SameFile(recent.front(), path))
            prefs->m_filing->FileListDeleteEntry(0);
    }
    WINDOW_SetFileChanged(0);
    WINDOW_DrawName(window->id);
}

void menu_File(short item) {
    switch (item) {
    case 1:
        DCMUIO_LeaveSketch();
        if (WINDOW_AddDrawing(0)) {
            LoadStartupFile();
            // Repeated here because LoadStartupFile returns early, without clearing the mark, when
            // there is no start-up file.
            WINDOW_SetFileChanged(0);
            POPUP_SetMenuItem(kToolsMenu, 0);
        }
        break;
    case 2:
        DCMUIO_LeaveSketch();
        FILE_Read(101);
        break;
    case 4:
        if (globals) globals->m_closeRequest = 1;
        NewOption = 1;
        break;
    case 5:
        if (CheckFileIsResolved()) FILE_Write(1, FILE_SAVE);
        break;
    case 6:
        if (CheckFileIsResolved()) FILE_Write(1, FILE_SAVE_AS);
        break;
    case 7:
        if (prefs && prefs->m_filing) FILE_Revert(prefs->m_filing->m_curFile);
        break;
    case 9:
        FILE_Import();
        break;
    case 10:
        FILE_Export();
        break;
    case 12:
        FILE_InsertViduridaPart();
        break;
    case 14:
        if (prefs) prefs->EditDlg();
        break;
    case 15:
        KB_Manager();
        break;
    case 17:
        PrintLayout();
        break;
    case 18:
        // The callback is set before the setup opens, so that an accepted setup finds it.
        SYS_SetPageSetupNotify(PageSetupAccepted);
        SYS_SetUpPage(0);
        break;
    case 19:
        PrintDrawing();
        break;
    case 20:
        SYS_PrnWindow(-1);
        break;
    case 22:
        if (globals) globals->m_closeRequest = 2;
        NewOption = 1;
        DCMUIO_LeaveSketch();
        break;
    case 101:
        FILE_Convert();
        break;
    default:
        // Item 24 is entry 0 and item 27 entry 3. Item 101 has its own case and never arrives here
        // as entry 77; numbers below 24 without a case do nothing.
        if (item >= 24) OpenRecent(static_cast<std::size_t>(item - 24));
        break;
    }
}

bool menu_FileHas(short item) {
    switch (item) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 101:
        return true;
    default:
        // Answers yes for any number from 24 up, without looking at how many recent files exist;
        // OpenRecent makes that test.
        return item >= 24;
    }
}
