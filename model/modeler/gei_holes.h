#pragma once
// Holes and bosses: each position (a point, a circle, or another entity by its first defining
// point) gives one hole cut into, or one boss added to, the face of the parent nearest it, each
// on the result of the one before. The work is done on copies and the feature gets its body
// once, after the last position: any failure keeps the feature's previous body.

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class BODY;
class EntData;
class FACE;
class SolidClass;
class kvoList;

// Holes of subtypes 212 (simple), 213 (counterbore), 214 (countersink). 1 when every hole was
// cut.
int GEI_HoleSolid(EntData* parent, SolidClass* hole, kvoList* positions);
// The tool of one hole at the hole's entry (face id, parameters u and v) on `body`; a through
// hole stores its length as its depth. 1 with the tool (the caller's), 0 without.
int GEI_MakeHoleBody(BODY* body, SolidClass* hole, BODY** tool);
// Bosses (subtype 215): radius, height, fillet radius and draft (degrees) are parameter values
// 1 to 4. 1 when every boss was added.
int GEI_Boss(EntData* parent, SolidClass* boss, kvoList* positions);

// The axis direction pointing out of the material: the face normal, or with an axis mode set
// the feature's unit `YAxis` turned to agree with it.
Pt3D GetHoleDirection(SolidClass* feature, Pt3D& faceNormal);
// 1 when the entry face of `body` is planar and the axis is perpendicular to it.
short HolePerpToFace(BODY* body, SolidClass* hole, Pt3D faceNormal);
// A copy of the closed wire swept from `start` against `direction` until it meets the surface
// of `face` (a face of `target`).
outcome ExtrudeWireToFace(Pt3D start, Pt3D direction, double length, double draftRadians,
                          BODY* wire, BODY* target, FACE* face, BODY** result);
