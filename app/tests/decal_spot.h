#pragma once
// Decals put on a solid's face as the render library's drop puts them: the spot a ray meets on
// the face, with the face's parameters there, and a decal there linked to the solid's history.
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_projectpt.h"
#include "model/render/kvorenderdecal.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include <cstdint>

// Where a ray meets a solid: the point, the face's normal there, and the face with the point's
// parameters on it.
struct FaceSpot {
    Pt3D hit[2], normal;
    double u = 0, v = 0;
    long face = -1;
};

inline bool SpotAlong(EntData* solid, const Pt3D& from, const Pt3D& direction, FaceSpot& spot) {
    return GEI_ProjectPt(solid, 1, direction, from, 0.001, spot.hit, &spot.normal, &spot.u, &spot.v,
                         &spot.face) == 1;
}

// The spot under (x, y), by a ray straight down from the height `from`.
inline bool SpotBelow(EntData* solid, double x, double y, FaceSpot& spot, double from = 10) {
    return SpotAlong(solid, Pt3D(x, y, from), Pt3D(0, 0, -1), spot);
}

// A decal on that spot of the solid's face (width x height, or the decal's own size for 0), in
// the drawing and linked to the solid's history as a drop links it, not placed yet; null when
// the link is refused.
inline kvoRenderDecal* DecalAt(SolidClass* solid, const FaceSpot& spot, double width = 0,
                               double height = 0) {
    auto* decal = new kvoRenderDecal();
    if (width > 0) {
        decal->SetWidth(width);
        decal->SetHeight(height);
    }
    decal->EditData().faceId = int32_t(spot.face);
    decal->EditData().u = spot.u;
    decal->EditData().v = spot.v;
    thelist->Insert(decal);
    SolidClass* container = SOLIDU_GetHistoryContainer(solid, 1);
    if (!container ||
        LINK_AddPCLink(container, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL) != 1)
        return nullptr;
    return decal;
}

// A red decal size x size in the face's own parameters ("uv"), placed on the spot; null when it
// cannot be.
inline kvoRenderDecal* RedUvDecalAt(SolidClass* solid, const FaceSpot& spot, double size) {
    kvoRenderDecal* decal = DecalAt(solid, spot, size, size);
    if (!decal || !decal->SetLogoAsColor(RGB8(255, 0, 0)) || !decal->SetWrapAsShader("uv"))
        return nullptr;
    decal->EditData().autoWrap = 0;
    return decal->Regen(spot.hit[0], spot.normal, 0, 0, 1) == 1 ? decal : nullptr;
}
