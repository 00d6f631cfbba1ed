#pragma once
// The points a curve's polyline is drawn with on the screen: the views install the cut of a
// curve by the view's pixel size when they get their services (VIEW_InstallServices), so that a
// curve small on the screen sends few segments and one zoomed in stays smooth. Without it, or
// when it declines (printing, a perspective view, a styled pen, a kind it does not cut), a curve
// draws its own display points.
#include "foundation/geometry/pt3d.h"

#include <vector>

class EntData;

struct EntScreenHooks {
    // Fills out with the points the entity's polyline is drawn with on the current view.
    bool (*points)(EntData* entity, std::vector<Pt3D>& out) = nullptr;
};
inline EntScreenHooks entScreenHooks;

inline bool ENT_ScreenPoints(EntData* entity, std::vector<Pt3D>& out) {
    return entScreenHooks.points && entScreenHooks.points(entity, out);
}
