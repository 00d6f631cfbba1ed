// The printing session's state and brackets over one print job.
#include "platform/system/sys_printing.h"

#include "foundation/applog/msglog.h"
#include "foundation/system/sys_beep.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/system/sys_printdialogs.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <cairo.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Holds the one printing session and turns the print calls into steps on its job. Opening the
// printer creates or refreshes the page format; the dialogs edit the format, the settings and the
// destination, which outlive closing. A document begin remembers the drawing window and begins the
// job, each page begin makes the job's port current, each page end returns to the window, and the
// document end delivers or abandons the job and closes the printer. An open printer always has a
// page format, which the code relies on when it dereferences it.
struct Session {
    bool open = false;
    std::optional<SysPageFormat> format;
    std::optional<SysPrintSettings> settings;
    std::optional<SysPrintDestination> dest;
    SysWindow* printerPort = nullptr;
    SysWindow* savedPort = nullptr;
    bool reports = true;
    SysPrintJob job;
    void (*notify)(short) = nullptr;
};

Session& S() {
    static Session s;
    return s;
}

// Failed platform calls sound alert 7 while reports are on; the reason always goes to the log.
void ReportPrintError(const std::string& what) {
    if (!S().reports) return;
    MSGLOG_AddWarningMsg(("Printing: " + what).c_str(), __FILE__, __LINE__);
    SYS_Beep(7);
}

// Empty when there is no current file, when it is untitled or unnamed, or when its full name
// cannot be built; DefaultPdfPath then falls back to the home folder.
std::string CurrentDocumentPath() {
    const FileNameSpec* current = SYS_PrefsCurrentFile();
    if (!current) return std::string();
    const FileNameSpec& f = *current;
    char full[2 * kFileNameSpecText] = {};
    if (f.untitled || !f.name[0] || !f.FullName(full, sizeof full)) return std::string();
    return full;
}

std::string CurrentDocumentName() {
    const FileNameSpec* current = SYS_PrefsCurrentFile();
    if (!current) return "Untitled";
    return current->Name();
}

// The PDF file's name when none was chosen: the document's with ".pdf", beside it.
std::string DefaultPdfPath() {
    std::string path = CurrentDocumentPath();
    if (path.empty()) {
        const char* home = getenv("HOME");
        path = std::string(home && *home ? home : ".") + "/" + CurrentDocumentName();
    }
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Only a dot inside the last path part, and not its first character, starts an extension.
    // "/home/plan.v1" becomes "/home/plan.pdf", while "/a.b/doc" and "/home/.doc" keep their text
    // and just gain ".pdf".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        path.erase(dot);
    return path + ".pdf";
}

// Taking the front is valid because SYS_PrintDestinations puts the PDF file first and so never
// returns an empty list.
SysPrintDestination DefaultDestination() {
    const std::vector<SysPrintDestination> all = SYS_PrintDestinations();
    for (const SysPrintDestination& d : all)
        if (d.isDefault && !d.pdfFile) return d;
    return all.front();
}

// The scale is in dots per point: 600 dpi gives 600 / 72, about 8.33. Nothing is written when the
// application state has no place for it.
void SetPrinterScale(float scale) {
    const SysAppStateRefs* st = SYS_AppState();
    if (st && st->printerScale) *st->printerScale = scale;
}

// Creates the page format from the destination's defaults or keeps the one there is, and sets
// the destination's resolution on it.
void ValidateFormat() {
    Session& s = S();
    const SysPrintDestination& dest = SYS_PrintDestination();
    if (!s.format) {
        SysPageFormat f;
        const std::vector<SysPaper> papers = SYS_PrintPapers(dest);
        // For a queue that tells its default paper, that paper is at the front.
        if (!papers.empty()) f.paper = papers.front();
        s.format = f;
    }
    const int dpi = SYS_PrintResolution(dest);
    if (dpi > 0) {
        s.format->xdpi = s.format->ydpi = dpi;
        SetPrinterScale(static_cast<float>(dpi / 72.0));
    } else {
        ReportPrintError("the printer \"" + dest.name + "\" did not tell its resolution");
        SetPrinterScale(static_cast<float>(300 / 72.0));
    }
}

// Does nothing when already open, so a caller that needs the resolution read again must close
// first, as SYS_SetUpPage does.
bool OpenPrinter() {
    Session& s = S();
    if (s.open) return true;
    ValidateFormat();
    s.open = true;
    return true;
}

// A job still active here is abandoned, not delivered. The format, settings and destination stay
// for the next opening.
void ClosePrinter() {
    Session& s = S();
    if (s.job.Active()) s.job.End(false);
    s.open = false;
}

SysWindow* CurrentDrawingPort() {
    const SysAppStateRefs* st = SYS_AppState();
    // A window id of -1 means that no drawing window is current.
    if (!st || !st->curWindow || *st->curWindow == -1) return nullptr;
    return SYS_WindowOfId(*st->curWindow);
}

} // namespace

SysPrintDialogResponder& SYS_PrintDialogResponder() {
    static SysPrintDialogResponder responder;
    return responder;
}

// The destination is chosen at the first request. A derived PDF path is stored with it and stays
// until the destination is replaced or reset. The reference points into the session, so it shows
// later changes.
const SysPrintDestination& SYS_PrintDestination() {
    Session& s = S();
    if (!s.dest) s.dest = DefaultDestination();
    if (s.dest->pdfFile && s.dest->pdfPath.empty()) s.dest->pdfPath = DefaultPdfPath();
    return *s.dest;
}

void SYS_SetPrintDestination(const SysPrintDestination& dest) {
    S().dest = dest;
}

SysPrintJob* SYS_CurrentPrintJob() {
    return S().job.Active() ? &S().job : nullptr;
}

SysWindow* SYS_PrinterPort() {
    return S().printerPort;
}

// Gives a context only for the port of the page now open; for another port, or between pages, the
// answer is null.
cairo_t* SYS_PrintVectorLayer(const SysWindow* port) {
    Session& s = S();
    if (!port || !s.job.InPage() || port != s.job.Port()) return nullptr;
    return s.job.Cairo();
}

// False also means that the port is not the open page's, so it does not by itself prove that there
// is vector ink.
bool SYS_PrintVectorLayerEmpty(const SysWindow* port) {
    Session& s = S();
    return port && s.job.InPage() && port == s.job.Port() && s.job.VectorEmpty();
}

bool SYS_PrinterOpen() {
    return S().open;
}

const SysPageFormat* SYS_PageFormat() {
    return S().format ? &*S().format : nullptr;
}

// Closing comes first so that an active job is discarded with its files. The page-setup notifier
// is kept.
void SYS_ResetPrinting() {
    Session& s = S();
    ClosePrinter();
    s.format.reset();
    s.settings.reset();
    s.dest.reset();
    s.printerPort = s.savedPort = nullptr;
    s.reports = true;
}

void SYS_SetPageSetupNotify(void (*notify)(short landscape)) {
    S().notify = notify;
}

short SYS_SetUpPage(unsigned) {
    Session& s = S();
    // Closing makes OpenPrinter validate the format again; it also abandons a job that is still
    // active.
    if (s.open) ClosePrinter();
    if (!OpenPrinter()) return 0;
    // The dialog works on a copy, so cancelling leaves the session's format alone.
    SysPageFormat edited = *s.format;
    const auto& responder = SYS_PrintDialogResponder().pageSetup;
    const short accepted = responder ? responder(edited, SYS_PrintDestination())
                                     : SYS_PageSetupDialog(edited, SYS_PrintDestination());
    if (accepted) {
        // Page setup settles paper and orientation only; the resolution stays the one read from
        // the destination.
        edited.xdpi = s.format->xdpi;
        edited.ydpi = s.format->ydpi;
        s.format = edited;
    }
    ClosePrinter();
    if (!accepted) return 0;
    if (CurrentDrawingPort() && s.notify) s.notify(s.format->Landscape() ? 1 : 0);
    return 1;
}

short SYS_SetPrintLandscape(short landscape) {
    Session& s = S();
    if (!s.format) return 0;
    s.format->orientation = landscape ? kSysLandscape : kSysPortrait;
    return 1;
}

short SYS_IsPrintLandscape() {
    return S().format && S().format->Landscape() ? 1 : 0;
}

// Leaves the printer open whether accepted or cancelled; the settings and destination are stored
// only when accepted.
short SYS_SetUpPrint(unsigned) {
    Session& s = S();
    if (!OpenPrinter()) return 0;
    SysPrintSettings settings;
    settings.dest = SYS_PrintDestination();
    const auto& responder = SYS_PrintDialogResponder().print;
    const short accepted = responder ? responder(settings) : SYS_PrintDialog(settings);
    if (!accepted) return 0;
    // The range is put in order: 0 to 5 becomes 1 to 5, and 8 to 3 becomes 8 to 8.
    settings.first = std::max<short>(1, settings.first);
    settings.last = std::max(settings.first, settings.last);
    // Must be compared before s.dest is assigned, because SYS_PrintDestination returns that same
    // object.
    const bool destChanged = settings.dest.name != SYS_PrintDestination().name;
    s.dest = settings.dest;
    s.settings = settings;
    // Another printer may draw at another resolution.
    if (destChanged) ValidateFormat();
    return 1;
}

short SYS_PrnDocBegin(const char* jobName) {
    Session& s = S();
    const bool query = jobName && jobName[0] == SYS_DOCBEGIN_QUERYONLY;
    if (query) s.reports = false;
    if (!OpenPrinter()) {
        s.reports = true;
        return 0;
    }
    s.printerPort = nullptr;
    // Besides being restored at the end, this window is the source that SYS_StretchBlt copies
    // from.
    s.savedPort = CurrentDrawingPort();
    if (s.savedPort) WM_SetPort(s.savedPort);
    if (query) {
        s.reports = true;
        return 1;
    }
    // Without a print dialog the default settings are stored, so the page range queries answer 1
    // to 9999.
    if (!s.settings) {
        SysPrintSettings settings;
        settings.dest = SYS_PrintDestination();
        s.settings = settings;
    }
    if (!s.job.Begin(SYS_PrintDestination(), *s.format, CurrentDocumentName())) {
        ReportPrintError("the document could not be begun: " + s.job.Error());
        return 0;
    }
    return 1;
}

// After a metrics query no job is active, so this only closes the printer, restores the port and
// answers 0.
short SYS_PrnDocEnd(unsigned&, short ok) {
    Session& s = S();
    short ended = 0;
    if (s.open && s.job.Active()) {
        if (ok) {
            ended = s.job.End(true) ? 1 : 0;
            if (!ended) ReportPrintError("the document could not be delivered: " + s.job.Error());
        } else {
            s.job.End(false);
        }
    }
    ClosePrinter();
    // The saved window may have been closed while printing, so it is checked before it is made
    // current again.
    SysWindow* back = WM_IsPort(s.savedPort) ? s.savedPort : CurrentDrawingPort();
    WM_SetPort(back);
    s.printerPort = nullptr;
    s.savedPort = nullptr;
    return ended;
}

short SYS_PrnPageBegin(unsigned) {
    Session& s = S();
    // BeginPage also refuses while an earlier page is still open.
    if (!s.job.Active() || !s.job.BeginPage()) {
        ReportPrintError("a page could not be begun" +
                         (s.job.Error().empty() ? std::string() : ": " + s.job.Error()));
        return 0;
    }
    s.printerPort = s.job.Port();
    WM_SetPort(s.printerPort);
    return 1;
}

short SYS_PrnPageEnd(unsigned, short) {
    Session& s = S();
    if (!s.open) return 0;
    // The port is switched away before EndPage, which disposes of the page's port.
    if (WM_GetPort() == s.printerPort)
        WM_SetPort(WM_IsPort(s.savedPort) ? s.savedPort : CurrentDrawingPort());
    s.printerPort = nullptr;
    // A failure here still answers 1, but the job keeps the error and its End then refuses to
    // deliver.
    if (s.job.InPage() && !s.job.EndPage())
        ReportPrintError("a page could not be ended: " + s.job.Error());
    return 1;
}

short SYS_PrnQryDotsPerInch(unsigned, int& x, int& y) {
    if (!S().format) return 0;
    x = S().format->xdpi;
    y = S().format->ydpi;
    return 1;
}

short SYS_PrnQryPhysicalPage(unsigned, int& top, int& bottom, int& left, int& right) {
    if (!S().format) return 0;
    const Rect r = S().format->PhysicalDots();
    top = r.top;
    bottom = r.bottom;
    left = r.left;
    right = r.right;
    return 1;
}

short SYS_PrnQryUsablePage(unsigned, int& top, int& bottom, int& left, int& right) {
    if (!S().format) return 0;
    const Rect r = S().format->UsableDots();
    top = r.top;
    bottom = r.bottom;
    left = r.left;
    right = r.right;
    return 1;
}

short SYS_PrnQryPageRange(unsigned, short& first, short& last) {
    if (!S().settings) return 0;
    first = std::min<short>(S().settings->first, 9999);
    last = std::min<short>(S().settings->last, 9999);
    return 1;
}

// Both ends of the range are included; without settings no page is in range.
short SYS_PrnPageInRange(unsigned dev, short page) {
    short first = 0, last = 0;
    if (!SYS_PrnQryPageRange(dev, first, last)) return 0;
    return first <= page && page <= last ? 1 : 0;
}

short SYS_StretchBltOK(unsigned&) {
    return 1;
}

void SYS_StretchBlt(unsigned&, int dx, int dy, int dw, int dh, short, int sx, int sy, int sw,
                    int sh) {
    Session& s = S();
    SysWindow* src = s.savedPort;
    SysWindow* dst = s.printerPort;
    // Besides missing ports, empty sizes are turned away, since the scale below divides by sw and
    // sh.
    if (!WM_IsPort(src) || !WM_IsPort(dst) || !src->surface || sw <= 0 || sh <= 0 || dw <= 0 ||
        dh <= 0)
        return;
    cairo_t* cr = WM_BeginDraw(dst);
    if (!cr) return;
    // The window's surface includes its frame, while sx and sy count from the content. With sx 10
    // and a left inset of 4, surface column 14 lands at dx.
    const SysFrameInsets in =
        SYS_FrameInsetsOf(src->style, SYS_RectWidth(src->content), SYS_RectHeight(src->content));
    // The clip is set in page dots, before the scaling, so the paint cannot spill beyond the
    // target rectangle.
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
    cairo_set_source_surface(cr, src->surface, -sx - in.left, -sy - in.top);
    cairo_paint(cr);
    WM_EndDraw(dst, cr);
}

// Copies nothing and answers 0.
short SYS_BitBlt(unsigned&, int, int, int, int, short, int, int, int, int) {
    return 0;
}
