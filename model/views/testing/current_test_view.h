#pragma once
// For tests that draw through the display primitives without a window: a view looking from
// (10, 10, 10) at the origin over the box -5..5, 100 pixels a unit, current while it lives.

#include "model/views/view.h"

class CurrentTestView {
public:
    CurrentTestView() : saved_(curview) {
        view.eyePt = Pt3D(10, 10, 10);
        view.refPt = Pt3D(0, 0, 0);
        view.viewMin = Pt3D(-5, -5, -5);
        view.viewMax = Pt3D(5, 5, 5);
        view.xScale = view.yScale = 100;
        curview = &view;
    }
    ~CurrentTestView() { curview = saved_; }
    CurrentTestView(CurrentTestView const&) = delete;
    CurrentTestView& operator=(CurrentTestView const&) = delete;

    ViewClass view;

private:
    ViewClass* saved_;
};
