#pragma once
// The printing session: the page-setup and print dialogs, the page format, and the document and
// page brackets between which the print code draws each page into the printer port. The device
// handle every call takes is not used.

#include "platform/system/sys_printjob.h"
#include "platform/system/sys_printvector.h"

#include <functional>

// A job name beginning with this asks only for the printer's metrics: no document is begun.
inline constexpr char SYS_DOCBEGIN_QUERYONLY = '@';

// What the print dialog settles: the destination (with the PDF file's path) and the page range.
struct SysPrintSettings {
    SysPrintDestination dest;
    short first = 1, last = 9999;
};

// Answers the print dialogs instead of the screen when set (a test's script): each edits what
// it is given and answers 1 accepted or 0 cancelled.
struct SysPrintDialogResponder {
    std::function<short(SysPageFormat& format, const SysPrintDestination& dest)> pageSetup;
    std::function<short(SysPrintSettings& settings)> print;
};
SysPrintDialogResponder& SYS_PrintDialogResponder();

// Runs the page-setup dialog on the page format; when accepted and a drawing window is current,
// the window's page settings take the orientation (through the notifier). 1 accepted.
short SYS_SetUpPage(unsigned dev);
// Told the orientation after an accepted page setup (the shell's page settings).
void SYS_SetPageSetupNotify(void (*notify)(short landscape));
// Sets the page format's orientation; 1, or 0 when there is no page format yet.
short SYS_SetPrintLandscape(short landscape);
// 1 for landscape and reverse landscape; 0 otherwise or without a page format.
short SYS_IsPrintLandscape();
// Opens the printer and runs the print dialog on new settings (pages 1 to 9999); 1 accepted.
short SYS_SetUpPrint(unsigned dev);

// Begins a document (or only opens the printer for a job name beginning with '@'); 0 when the
// printer cannot be opened or the document cannot be begun (the reason is logged).
short SYS_PrnDocBegin(const char* jobName);
// Ends the document when ok (the job is delivered) or abandons it, closes the printer and makes
// the drawing window current again; 1 when a document was ended and delivered.
short SYS_PrnDocEnd(unsigned& dev, short ok);
// Begins a page and makes its port current; 0 on failure.
short SYS_PrnPageBegin(unsigned dev);
// Ends the page; 0 without a printer.
short SYS_PrnPageEnd(unsigned dev, short unused);

// The page format's resolution; 0 without a page format.
short SYS_PrnQryDotsPerInch(unsigned dev, int& x, int& y);
// The paper relative to the printable area's origin (top and left negative), and the printable
// rectangle (top and left 0), in dots; 0 without a page format.
short SYS_PrnQryPhysicalPage(unsigned dev, int& top, int& bottom, int& left, int& right);
short SYS_PrnQryUsablePage(unsigned dev, int& top, int& bottom, int& left, int& right);
// The print settings' page range, values of 10,000 and more as 9999; 0 without settings.
short SYS_PrnQryPageRange(unsigned dev, short& first, short& last);
short SYS_PrnPageInRange(unsigned dev, short page);

// Stretched copies of the drawing window (the port current at document begin) into the page.
short SYS_StretchBltOK(unsigned& dev);
void SYS_StretchBlt(unsigned& dev, int dx, int dy, int dw, int dh, short srcWin, int sx, int sy,
                    int sw, int sh);
short SYS_BitBlt(unsigned& dev, int dx, int dy, int dw, int dh, short srcWin, int sx, int sy,
                 int sw, int sh);

// ---- For the print code above the brackets and for tests

// The destination the next session opens; at first the CUPS default queue, else "PDF file".
const SysPrintDestination& SYS_PrintDestination();
void SYS_SetPrintDestination(const SysPrintDestination& dest);
// The job of the begun document (its page's Cairo context draws vector pages), null for none.
SysPrintJob* SYS_CurrentPrintJob();
// The port of the page being printed, null between pages.
SysWindow* SYS_PrinterPort();
// Whether the printer is open; the page format, null before the first opening.
bool SYS_PrinterOpen();
const SysPageFormat* SYS_PageFormat();
// Forgets the page format, the settings and the destination (tests).
void SYS_ResetPrinting();
