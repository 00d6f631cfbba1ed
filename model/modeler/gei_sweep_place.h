#pragma once
// Profiles placed at the start of a sweep path as entity copies, and the path sweep of a
// modeler surface.

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class ASurfClass;
class BODY;
class EntData;
class Matrix4;
class PolyClass;

// Room that XFormToPath needs at most: a polygon and 200 member curves.
inline constexpr short kMaxPlacedCopies = 201;

// Copies of the profile at the path's start: turned so that its plane is perpendicular to the
// start direction and moved so that its centre (or the reference point) lies on the start.
// Placement mode 1 or 2 copies it where it lies. A polygon of member curves gives a new polygon
// in copies[0] followed by its copied members; any other profile one copy. *count holds the room
// in copies on entry and how many were made on return (DeletePlacedCopies frees them). 1, or 0
// when the profile cannot be copied.
short XFormToPath(short mode, EntData* profile, Pt3D start, Pt3D direction, Pt3D* reference,
                  EntData** copies, short* count);
// A new polygon of member curves (subtype 6) with the polygon's plane and fill: each member
// (parent link kind 27, in link order) copied with the transform and linked to it as a member.
// copies receives the polygon and then the members; *count holds the room on entry and the
// number made on return (members beyond the room are left out). Null when there is no room.
PolyClass* CopyPolyFromCurves(PolyClass* polygon, const Matrix4& transform, EntData** copies,
                              short* count);
// Deletes the copies made above, and the links between them.
void DeletePlacedCopies(EntData** copies, short count);

// The path sweep of a modeler surface: a sheet whatever makeSolid says, with the surface's
// construction mode 2 rigid, construction value 1 the twist and 2 the draft (degrees),
// construction option 2 up to the body of `upTo` and 3 only the portion between the surface's
// first two defining points. A sweep up to a body keeps only the faces that hold an edge of the
// profile. The bodies are the caller's and stay as they are; the surface gets the sheet when the
// outcome is ok. A body to sweep up to that cannot be copied fails (nothing is swept).
outcome GEI_Sweep3DPath(BODY* profile, BODY* path, ASurfClass* surface, EntData* upTo,
                        short makeSolid);
