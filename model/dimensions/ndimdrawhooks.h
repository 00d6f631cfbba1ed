#pragma once
// The drawing the dimension kinds and the entity reach through hooks the views install; a header
// of its own so the entity's code needs none of the kinds' headers.

#include "foundation/geometry/pt3d.h"

// What the kinds draw through, installed with the views: a polyline in the dimension's pen and
// one arrowhead at tip pointing away from `from`.
struct DimenKindDrawHooks {
    void (*polyline)(Pt3D const* pts, long n, short mode) = nullptr;
    void (*arrow)(Pt3D const& tip, Pt3D const& from, Pt3D const& normal, double length,
                  double width, short kind, short mode) = nullptr;
    // The current view's viewing direction (false without a view).
    bool (*viewDir)(Pt3D* dir) = nullptr;
    // Sets the 2D pen width in pixels and gives the previous one.
    short (*penWidth)(short pixels) = nullptr;
};
inline DimenKindDrawHooks& DIMEN_KindDrawHooks() {
    static DimenKindDrawHooks hooks;
    return hooks;
}
