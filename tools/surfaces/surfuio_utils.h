#pragma once
// The utilities and local palettes' tools: cuts by plane stations, intersections of surfaces
// with surfaces and with curves, 2D Booleans, joins, silhouettes and untrimming.

#include "foundation/geometry/pt3d.h"

#include <string>

class kvoList;
class EntData;
class ASurfClass;
class SurfClass;

void SURF_UtilsUIO();
void SURF_LocalUIO();
void PlaneSurfIntersectionUIO();
void CurveSurfIntersectionUIO();
void SurfBooleanUIO();
void SurfJoinUIO();
void CurveSurfProjectionUIO();

// The passes the tool loops run on their picks; each is one undo command when it makes
// something and leaves the drawing as it was when it does not.
// The intersection curves of two objects under a hidden node; the node or null.
ASurfClass* SURF_IntersectSurfaces(EntData* first, EntData* second);
// The points where each curve meets each object, one hidden node per pair with points; how
// many nodes were made.
long SURF_IntersectCurves(kvoList* curves, kvoList* objects);
// The surfaces stitched into one surface (kind 66), the inputs hidden; the alert 1534 when the
// joined body is closed, 1532 when they could not be joined.
ASurfClass* SURF_JoinSurfaces(kvoList* surfaces);
// One hidden projection node per curve (kind 50), the projected curves under it; the first node.
ASurfClass* SURF_ProjectCurves(kvoList* curves, EntData* target, long faceId, Pt3D const& from,
                               Pt3D const& to, short option);
// The curves imprinted on the target: a surface of kind 60 on a surface, a solid of subtype 46
// on a solid, which hides the target; null, with nothing left behind, when it does not
// regenerate.
EntData* SURF_ImprintCurves(kvoList* curves, EntData* target, long faceId, Pt3D const& from,
                            Pt3D const& to, short option);
// Mode 0 unite, 1 subtract, 2 intersect of two flat surfaces; the inputs hidden.
ASurfClass* SURF_Boolean2D(EntData* first, EntData* second, short mode);
// The surface split by the cutters into plain pieces under a hidden trim node (kind 55); the
// surface is hidden. The node, or null with nothing changed.
ASurfClass* SURF_TrimSurface(ASurfClass* surface, kvoList* cutters);
// Each surface rebuilt as a plain surface that replaces it, all in one undo command; how many.
long SURF_RebuildSurfaces(kvoList* surfaces);
// A plain surface from the control net of the surface (converted on a copy), which replaces
// it.
ASurfClass* SURF_Untrim(ASurfClass* surface);
// The silhouette curves of the objects seen from `from` towards `to`; how many were made.
long SURF_Silhouettes(kvoList* objects, Pt3D from, Pt3D to);
// The cut of each object by each plane station, the results under hidden nodes; nodes made.
// With autoLayers each station's results go onto a layer of their own (named after the
// station) under a new parent layer, to which the station moves.
long SURF_CutByStations(kvoList* stations, kvoList* objects, bool autoLayers = false);
// The layer name of a station's results: its axis's string and coordinate in the current unit,
// or string 1529 and its name.
std::string SURF_StationLayerName(SurfClass* station);

namespace surfutils {
// The join tool's Option key: tapped alone it opens the stitch options. 1.
short JoinOptions(short key);
} // namespace surfutils
