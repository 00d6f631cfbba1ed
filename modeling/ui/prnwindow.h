#pragma once
// LEAST FORM of printing the current drawing window's picture, until the window printing is
// built: the window's content as it stands, stretched onto one page of the printing session.

#include "modeling/base/globals/globals.h"
#include "modeling/macfiles/sys_printing.h"
#include "modeling/macfiles/sys_windows.h"

#include <algorithm>

// True when a page was printed; the mode is not used.
inline bool SYS_PrnWindow(short) {
    if (!globals || globals->m_curWindow < 0) return false;
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(globals->m_curWindow, &w, &h);
    unsigned dev = 0;
    if (w <= 0 || h <= 0 || !SYS_PrnDocBegin(nullptr)) return false;
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(dev, top, bottom, left, right);
    const double fit =
        std::min(static_cast<double>(right - left) / w, static_cast<double>(bottom - top) / h);
    const bool page = SYS_PrnPageBegin(dev) != 0;
    if (page) {
        SYS_StretchBlt(dev, left, top, static_cast<int>(w * fit), static_cast<int>(h * fit),
                       globals->m_curWindow, 0, 0, w, h);
        SYS_PrnPageEnd(dev, 0);
    }
    return SYS_PrnDocEnd(dev, page ? 1 : 0) != 0 && page;
}
