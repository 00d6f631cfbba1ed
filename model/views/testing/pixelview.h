#pragma once
// A view for tests of drawing and picking code: the top view of a window w x h pixels in which
// one model unit is one pixel, model (x, y) showing at pixel (x, h - y).

#include "model/views/view.h"

class TestPixelView : public ViewClass {
public:
    explicit TestPixelView(short w = 400, short h = 400) {
        SetWinLimits(0, 0, w, h);
        viewMin = Pt3D(0, 0, -1000);
        viewMax = Pt3D(w, h, 1000);
        viewNorm = Pt3D(0, 0, -1);
        upPt = Pt3D(0, 1, 0);
    }
};
