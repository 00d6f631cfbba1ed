#pragma once
// What the polygon's drawing needs of the views, installed by the shell: the window point of a
// model point in the current view, the current view's width and the normal arrows. Without
// them a polygon draws its outline only.

#include "foundation/geometry/pt3d.h"

struct PolyViewHooks {
    void (*toWindow)(Pt3D const& p, short* x, short* y) = nullptr;
    double (*viewWidth)() = nullptr;
    void (*drawNormal)(Pt3D const& at, Pt3D const& direction, double length) = nullptr;
};

void POLY_SetViewHooks(PolyViewHooks const& hooks);
