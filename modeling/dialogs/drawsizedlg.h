#pragma once
// LEAST FORM of the print-layout dialog and the page tiling of the page layout, until the page
// layout is built: the dialog is answered by a responder (a test's script) and is cancelled (0)
// without one; the tiling follows the printer's usable page of the printing session.

#include "modeling/base/globals/globals.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/macfiles/sys_printing.h"

#include <functional>

// Answers the print-layout dialog on the page settings: 1 confirmed, 0 cancelled.
using DLG_DrawSizeResponder = std::function<short(DrawSizeProps& page)>;
inline DLG_DrawSizeResponder& DLG_DrawSizeResponderSlot() {
    static DLG_DrawSizeResponder responder;
    return responder;
}

// The print-layout dialog on a drawing's page settings.
class kvoDrawSizeDlgC {
public:
    kvoDrawSizeDlgC(DrawSizeProps* page, short, short) : m_page(page) {}
    // Runs the dialog modally; 1 when confirmed.
    short Manage() {
        auto const& answer = DLG_DrawSizeResponderSlot();
        return answer && m_page ? answer(*m_page) : 0;
    }

private:
    DrawSizeProps* m_page;
};

// The print tiles of the current page settings: rows and columns of printer pages that the
// drawing needs, and (when asked) a page's height and width in drawing units. Non-positive
// width, height and scale, and a negative overlap, take the page settings' own. 0 without page
// settings or printer metrics, or when a count had to be raised to 1.
inline short DRAWSIZE_CalcRowCols(int& rows, int& cols, double* tileHeight, double* tileWidth,
                                  double width, double height, double overlap, double scale) {
    DrawSizeProps const* page = globals ? globals->m_pageProps : nullptr;
    if (!page) return 0;
    if (scale <= 0) scale = page->GetScale() > 0 ? page->GetScale() : 1.0;
    if (width <= 0) width = page->GetWidth(1);
    if (height <= 0) height = page->GetHeight(1);
    if (overlap < 0) overlap = page->overlap;
    int top = 0, bottom = 0, left = 0, right = 0, dpiX = 0, dpiY = 0;
    if (!SYS_PrnQryUsablePage(0, top, bottom, left, right) ||
        !SYS_PrnQryDotsPerInch(0, dpiX, dpiY) || dpiX <= 0 || dpiY <= 0 || right <= left ||
        bottom <= top)
        return 0;
    const double pageW = static_cast<double>(right - left) / dpiX;
    const double pageH = static_cast<double>(bottom - top) / dpiY;
    cols = static_cast<int>((width - overlap + pageW - 0.001) / pageW);
    rows = static_cast<int>((height - overlap + pageH - 0.001) / pageH);
    short result = 1;
    if (cols < 1) cols = 1, result = 0;
    if (rows < 1) rows = 1, result = 0;
    if (tileHeight) *tileHeight = pageH / scale;
    if (tileWidth) *tileWidth = pageW / scale;
    return result;
}

// Told that the page setup changed (an accepted page-setup dialog); counted for tests.
inline long& DRAWSIZE_SetupPageNotifyCount() {
    static long count = 0;
    return count;
}
inline void DRAWSIZE_SetupPageNotify() {
    ++DRAWSIZE_SetupPageNotifyCount();
}
