#pragma once
// The per-kind code of the dimensions that measure or mark curves (radial and diameter, and the
// kinds that join them): one table row per kind, which the dimension entity's subtype switch
// calls.

#include "foundation/geometry/mat.h"
#include "foundation/geometry/pt3d.h"
#include "model/dimensions/ndimdrawhooks.h"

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
