#pragma once
// Feature arrays: one feature of a solid (the material its faces added and took away) repeated
// in a linear, polar, cylindrical or spherical pattern, or at the places of instance solids.
// The array solid's per-face records name the feature's faces; its parent carries the feature.
// The parent's body is never changed; an array that cannot split the feature off keeps its
// body.

#include <set>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/spa_transf.h"

class BODY;
class EntData;
class SolidClass;

// Subtypes 253, 254, 251, 252 and 247. 1 when the array got its body.
short GEI_FALArray(SolidClass* parent, SolidClass* array);
short GEI_FAPolar(SolidClass* parent, SolidClass* array);
short GEI_FACylindrical(SolidClass* parent, SolidClass* array);
short GEI_FASpherical(SolidClass* parent, SolidClass* array);
short GEI_FeatureArray(SolidClass* parent, SolidClass* array);

// The axis of a spherical pattern, shared with the spherical duplicate tool:
// 1 when the three points stand on one line (every part of the cross product within 1e-4).
short _Are3PtsOn1Line(Pt3D const& a, Pt3D const& b, Pt3D const& c);
// The meridian axis (ref1 - centre) x (ref2 - centre); 0, after the error box, when the three
// points stand on one line.
short XFORM_SD_GetMerFrom3Pt(Pt3D const& centre, Pt3D const& ref1, Pt3D const& ref2, Pt3D& axis);

// The parent without the feature, and the material the feature added and removed (all new,
// the caller's). Nonzero when the feature's faces could be removed.
short _GetSimplifiedAddSubBodies(SolidClass* array, SolidClass* parent, BODY*& simplified,
                                 BODY*& added, BODY*& removed);
// The transform of copy `copy` of ring `ring` of a polar pattern (angles in degrees); with no
// fill at ring 0, copy 0 the transform passed in stays.
void _RotatePolar(Pt3D axis, Pt3D radial, Pt3D centre, Pt3D reference, Pt3D offset, int ring,
                  int copy, int count, bool rotate, bool fill, double start, double step,
                  double total, double spacing, SPAtransf& transf);
// Moves the body by the transform of the instance's body: 1, or 0 (logged or reported).
short _MoveBodyToProfile(BODY* body, EntData* instance);
// The persistent ids of the body's edges.
void _GetEdgeIDs(std::set<long>& ids, BODY* body);
