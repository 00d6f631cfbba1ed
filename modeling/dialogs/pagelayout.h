#pragma once
// LEAST FORM of the page layout, until the page layout is built: the page pitch, page count and
// margin calculations over the printing session's page (its resolution, sheet and printable
// area, in printer dots) and the current page properties. Without a page every calculation
// fails.

#include "modeling/base/globals/globals.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/macfiles/sys_printing.h"

#include <cstdint>
#include <cstdlib>

// The session page's resolution, sheet and printable area; false when there is no page.
struct DrawSizePrinter {
    int xdpi = 0, ydpi = 0;
    int top = 0, bottom = 0, left = 0, right = 0; // printable area
    int sheetTop = 0, sheetBottom = 0, sheetLeft = 0, sheetRight = 0;
};
inline bool DRAWSIZE_Printer(DrawSizePrinter& p) {
    return SYS_PrnQryDotsPerInch(0, p.xdpi, p.ydpi) &&
           SYS_PrnQryUsablePage(0, p.top, p.bottom, p.left, p.right) &&
           SYS_PrnQryPhysicalPage(0, p.sheetTop, p.sheetBottom, p.sheetLeft, p.sheetRight) &&
           p.xdpi > 0 && p.ydpi > 0 && p.right > p.left && p.bottom > p.top;
}

inline DrawSizeProps const* DRAWSIZE_CurrentPage() {
    return globals ? globals->m_pageProps : nullptr;
}

// The page pitch (printable size less the overlap) divided by the scale; a negative overlap
// and a scale not above 0 take the current page properties' (or 0 and 1). 1 when both sizes
// come out above 0; the outputs stay as they were when the printer is unknown.
inline short DRAWSIZE_CalcPageHtWd(double& height, double& width, double overlap, double scale) {
    DrawSizeProps const* p = DRAWSIZE_CurrentPage();
    if (overlap < 0) overlap = p ? p->overlap : 0.0;
    if (scale <= 0) scale = p ? p->scale : 1.0;
    DrawSizePrinter printer;
    if (scale <= 0 || !DRAWSIZE_Printer(printer)) return 0;
    height = ((printer.bottom - printer.top) / double(printer.ydpi) - overlap) / scale;
    width = ((printer.right - printer.left) / double(printer.xdpi) - overlap) / scale;
    return height > 0 && width > 0 ? 1 : 0;
}

// The rows and columns of printer pages that cover a paper size (0 or less: the current page
// properties' width and height; a negative overlap and a scale not above 0 likewise theirs),
// and the page pitch in drawing units when asked for. 0 with nothing written without page
// properties or printer metrics; 0 also when a count had to be raised to 1.
inline short DRAWSIZE_CalcRowCols(int& rows, int& cols, double* pageHeight, double* pageWidth,
                                  double width, double height, double overlap, double scale) {
    DrawSizeProps const* p = DRAWSIZE_CurrentPage();
    if (!p) return 0;
    if (scale <= 0) scale = p->scale;
    if (width <= 0) width = p->GetWidth(1);
    if (height <= 0) height = p->GetHeight(1);
    if (overlap < 0) overlap = p->overlap;
    double pitchH = 0, pitchW = 0;
    if (!DRAWSIZE_CalcPageHtWd(pitchH, pitchW, overlap, 1)) return 0;
    // The 0.001-inch slack keeps an exact fit from adding a page.
    cols = static_cast<int>((width - overlap + pitchW - 0.001) / pitchW);
    rows = static_cast<int>((height - overlap + pitchH - 0.001) / pitchH);
    short result = 1;
    if (cols <= 0) {
        cols = 1;
        result = 0;
    }
    if (rows <= 0) {
        rows = 1;
        result = 0;
    }
    if (scale > 0) {
        if (pageHeight) *pageHeight = pitchH / scale;
        if (pageWidth) *pageWidth = pitchW / scale;
    }
    return result;
}

// The four paper margins (sheet edge to printable area) in drawing units; a scale not above 0
// takes the current page properties' (or 1). 0, with the outputs unchanged, when the printer is
// unknown.
inline short DRAWSIZE_CalcPageMargins(double& top, double& left, double& bottom, double& right,
                                      double scale) {
    DrawSizeProps const* p = DRAWSIZE_CurrentPage();
    if (scale <= 0) scale = p ? p->scale : 1.0;
    DrawSizePrinter printer;
    if (scale <= 0 || !DRAWSIZE_Printer(printer)) return 0;
    const double x = printer.xdpi, y = printer.ydpi;
    top = std::abs(printer.top - printer.sheetTop) / y / scale;
    bottom = std::abs(printer.bottom - printer.sheetBottom) / y / scale;
    left = std::abs(printer.left - printer.sheetLeft) / x / scale;
    right = std::abs(printer.right - printer.sheetRight) / x / scale;
    return 1;
}
