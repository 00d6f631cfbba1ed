#pragma once
// For tests that read what a drawing window shows: the isometric view fitted to a model box,
// the drawing view's pixels read back from the window, and two images compared.

#include "model/views/viewlist.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The isometric view from above, fitted to the model box lo..hi.
inline void TEST_FitIsometric(Pt3D const& lo, Pt3D const& hi) {
    VIEW_SetCurview(1, 7, nullptr);
    Pt3D vlo(1e9, 1e9, 1e9), vhi(-1e9, -1e9, -1e9);
    for (int i = 0; i < 8; ++i) {
        Pt3D p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        curDrawView->ModToView(1, &p, 0);
        vlo = Pt3D(std::min(vlo.x, p.x), std::min(vlo.y, p.y), std::min(vlo.z, p.z));
        vhi = Pt3D(std::max(vhi.x, p.x), std::max(vhi.y, p.y), std::max(vhi.z, p.z));
    }
    curDrawView->UpdateExtents(vlo, vhi);
}

// The drawing view's pixels in the window of that id, row by row, each or-ed with orMask (an
// opaque alpha: 0xFF000000); empty when the window has none to read.
inline std::vector<uint32_t> TEST_ViewPixels(short windowId, int* w, int* h, uint32_t orMask = 0) {
    SysWindow* port = SYS_WindowOfId(windowId);
    SysPortPixels px;
    std::vector<uint32_t> out;
    if (!WM_BeginPixels(port, &px)) return out;
    *w = curDrawView->SMaxX - curDrawView->SMinX;
    *h = curDrawView->SMaxY - curDrawView->SMinY;
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x)
            out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] | orMask);
    WM_EndPixels(port);
    return out;
}

// The pixels of a further than 3 from b's in some colour channel (b at least as long as a).
inline long TEST_DifferingPixels(std::vector<uint32_t> const& a, std::vector<uint32_t> const& b) {
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int sh : {0, 8, 16})
            if (std::abs(int((a[i] >> sh) & 255) - int((b[i] >> sh) & 255)) > 3) {
                ++n;
                break;
            }
    return n;
}
