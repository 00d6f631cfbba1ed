#pragma once
// Variable-radius and advanced blends of blend solids, vertex blends, the tangent chains the
// fillet tools show, and fillet surfaces between two surfaces or solids.

#include "foundation/kernel/outcome.h"

class ASurfClass;
class BODY;
class CurveClass;
class ENTITY;
class EntData;
class kvoList;
class SolidClass;

// *body becomes a copy of the feature parent's body with its recorded edges blended through the
// radius points (records keyed 1 to N: value 1 the radius, value 2 the fraction along the edge of
// `point edge`), each radius times `scale` on the model scaled by `scale`, then scaled back. A
// chamfer through points (subtype 211) gets a chamfer section. A point whose edge is gone fails.
outcome GEI_BlendVariableRadius(SolidClass* blend, BODY** body, double scale);
// Subtype 236 by option word 1: 1, 2 and 10 blends between two entities (a surface parent is
// united as a sheet and the new edges rounded), 3 variable radius (retried on the model scaled by
// 0.1 with loosened tolerances), 6 a radius from a curve (RadiusFromCurve). 1 when the solid
// got a body.
int GEI_AdvancedBlends(SolidClass* blend);
// Mode 6: the tangent chain of the solid's edge (picked-entity id) blended with the radius the
// curve gives along it (drawn in the drawing's x-y: its x runs along the chain, its y is the
// radius). False, quietly, without a solid, a curve with a radius above 0, or the edge; else
// true with the blended copy in *body and the blend's outcome.
bool RadiusFromCurve(SolidClass* blend, EntData* solid, EntData* curve, BODY** body,
                     outcome& result);
// The round between the two picked entities of `body` (by the blend mode: two edges, an edge and
// a face, or two faces), the ball on the faces' outer sides on attempt 1 and their inner sides on
// attempt 2, the stretch nearest the blend's first point.
outcome GEI_EntEntFillet(EntData* first, EntData* second, SolidClass* blend, BODY* body,
                         short attempt);
// For a surface entity: its body's faces single-sided, the body reversed when the surface is.
void MakeSheetBlendable(EntData* entity, BODY* body);

// Subtype 222: blends at the vertices where the recorded edges meet: each such corner cut back to
// the setback (parameter value 1) and covered by a patch tangent to the faces around it, the
// edges staying sharp up to it (parameter value 2, the bulge, has no meaning for the patch).
// 1 when the solid got a body; a failure is reported.
short GEI_VertexBlend(SolidClass* solid);

// The ids of the tangent chain through the solid's edge appended to `ids` (32-bit values; null
// for none), each edge drawn in the current window when `draw` is set. 0 without the edge.
short GEI_GetSmoothEdges(SolidClass* solid, short draw, long edgeId, kvoList* ids);
// A new curve running on the edge's first face at the distance from the edge, measured along
// the face (CRVFit_OffsetCurveOnSurface); 0 without the edge, or when the distance leaves the
// face somewhere along it.
short GEI_OffsetEdgeOnSurface(EntData* entity, long edgeId, double distance, CurveClass** curve);

// The fillet surface between two surfaces or solids (construction value 1 the radius, 3 and 4
// the faces picked on solid inputs, mode nonzero for the whole blended body). 1 when the surface
// got a body.
int GEI_SheetBlend(EntData* first, EntData* second, EntData* filletSurface);
// The regeneration of a fillet surface: GEI_SheetBlend of its first and second fillet-surface
// parents; 0 without both.
short SURFU_RegenFillet(EntData* surface);
// The round between the first face of each input (a solid input: its picked face), the ball on
// the faces' outer sides (attempt 1) or, with loosened tolerances, their inner sides (attempt 2,
// which reports a failure). Mode nonzero: the surface gets the whole blended body; else the round's
// faces as sheets. 1 when the surface got a body.
short Blend2Faces(EntData* first, EntData* second, ASurfClass* filletSurface, short attempt);
// Reverses body when the input faces away from the midpoint of the fillet surface's two points.
void AdjustForSelections(EntData* filletSurface, EntData* input, BODY* body);
// Takes every blend mark off the entity (a body's and its edges').
void RemoveAtt(ENTITY* entity);
