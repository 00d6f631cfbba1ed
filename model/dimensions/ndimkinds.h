#pragma once
// The per-kind code of the dimensions that measure or mark curves (radial and diameter, and the
// kinds that join them): one table row per kind, which the dimension entity's subtype switch
// calls.

#include "foundation/geometry/mat.h"
#include "foundation/geometry/pt3d.h"

class DimenClass;
class kvoList;

struct DimenKindOps {
    // Full regeneration (points from the parents, then texts), or the texts alone; 0 on failure.
    short (*regen)(DimenClass& dim, short full);
    // The display points; fromRegen when the kind has just regenerated.
    void (*displayPts)(DimenClass& dim, bool fromRegen);
    void (*draw)(DimenClass& dim, short mode);
    short (*modify)(DimenClass& dim, short mode, Matrix4 const& m, Pt3D* pick);
    // Appends the plain lines (texts are the entity's).
    void (*explode)(DimenClass& dim, kvoList& out);
    // Null for kinds that measure nothing.
    double (*value)(DimenClass& dim);
};

// The row of a subtype, or null for kinds this code does not hold.
DimenKindOps const* DIMEN_KindOps(unsigned char subtype);

// The whole dimension transformed by m: its points, its axes and its texts.
void DIMEN_TransformWhole(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);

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
DimenKindDrawHooks& DIMEN_KindDrawHooks();
