#pragma once
// Local face operations of feature solids: draft (taper) of faces, match face, offset, removal
// and replacement of faces. Each rebuilds the feature's body from a copy of its parent's current
// body with the faces its per-face records name, and hands the result to the feature; on
// failure the feature keeps the body it had and the parent is never changed.

#include "foundation/kernel/outcome.h"

class BODY;
class EntData;
class SolidClass;

// Most faces a taper, offset or removal takes (records beyond the 200th found face are left).
inline constexpr int kGEIMaxLocalFaces = 200;

// The draft of the recorded faces by the last record's angle (degrees) about the plane through
// defining point 0 with the X axis as normal. An angle within 1e-7 of 0 gives the feature a
// fresh copy of the parent's body. Faces keep their ids through the draft's history; only
// faces it leaves without one take ids by position.
short GEI_SolidTaper(SolidClass* parent, SolidClass* feature);
// Match face: the surface of the picked face of the base solid (first link of kind 92) is
// replaced by the surface of the target face of the second linked entity (or of the base).
// Tried again at SPAresabs 0.0005 (the result made tolerant).
short GEI_SolidTweakFace(SolidClass* parent, SolidClass* feature);
// One attempt of the match: 1 when the last tweak succeeded, with the worked body in *body.
short HandleTweakFace(SolidClass* parent, SolidClass* feature, outcome& result, BODY** body);
// The recorded faces offset by the last record's value (a distance of 0 or no face is
// reported as such).
short GEI_SolidOffsetFace(SolidClass* parent, SolidClass* feature);
// The recorded faces removed; a body the removal leaves open is refused with alert 31.
short GEI_SolidRemoveFace(SolidClass* parent, SolidClass* feature);
// The same on `body` in place (nothing assigned): 1 when the faces went and it is closed.
short GEI_SolidRemoveFeature(BODY*& body, SolidClass* feature);
// The picked face of the base solid (first link of kind 92) replaced by the faces of the
// surface entity (second link), healed into one closed body.
short GEI_SolidReplaceFace(SolidClass* parent, SolidClass* feature);
// Draws the one entity a failed modeler call names highlighted (colour 4); nothing otherwise.
void GEI_ShowErrorEnts(const outcome& result);
