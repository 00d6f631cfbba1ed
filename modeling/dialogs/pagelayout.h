#pragma once
// LEAST FORM of the page layout, until printing is built: the printer's page metrics (never
// read from a printer here, so all 0 and every page calculation fails until someone sets them)
// and the page pitch, page count and margin calculations over them and the current page
// properties.

#include "modeling/base/globals/globals.h"
#include "modeling/dialogs/drawsize.h"

#include <cstdint>
#include <cstdlib>

// The printer's resolution, the sheet and its printable area, in printer dots; a resolution of
// 0 means nothing is known about the printer.
inline int32_t DRAWSIZE_XDotsPerInch = 0, DRAWSIZE_YDotsPerInch = 0;
inline int32_t DRAWSIZE_PhysicalTop = 0, DRAWSIZE_PhysicalBottom = 0, DRAWSIZE_PhysicalLeft = 0,
               DRAWSIZE_PhysicalRight = 0;
inline int32_t DRAWSIZE_UsableTop = 0, DRAWSIZE_UsableBottom = 0, DRAWSIZE_UsableLeft = 0,
               DRAWSIZE_UsableRight = 0;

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
    if (scale <= 0 || DRAWSIZE_XDotsPerInch == 0 || DRAWSIZE_YDotsPerInch == 0) return 0;
    height = ((DRAWSIZE_UsableBottom - DRAWSIZE_UsableTop + 1) / double(DRAWSIZE_YDotsPerInch) -
              overlap) /
             scale;
    width = ((DRAWSIZE_UsableRight - DRAWSIZE_UsableLeft + 1) / double(DRAWSIZE_XDotsPerInch) -
             overlap) /
            scale;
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
    if (scale <= 0 || DRAWSIZE_XDotsPerInch == 0 || DRAWSIZE_YDotsPerInch == 0) return 0;
    const double x = DRAWSIZE_XDotsPerInch, y = DRAWSIZE_YDotsPerInch;
    top = std::abs(DRAWSIZE_UsableTop - DRAWSIZE_PhysicalTop) / y / scale;
    bottom = std::abs(DRAWSIZE_UsableBottom - DRAWSIZE_PhysicalBottom) / y / scale;
    left = std::abs(DRAWSIZE_UsableLeft - DRAWSIZE_PhysicalLeft) / x / scale;
    right = std::abs(DRAWSIZE_UsableRight - DRAWSIZE_PhysicalRight) / x / scale;
    return 1;
}
