#pragma once
// The input helpers the solid tools share: the three-point box with its live preview, points
// picked on a solid or on one of its faces, a termination face, and the point entity that marks
// a feature's position.

#include "foundation/geometry/pt3d.h"

class EntData;
class SolidClass;
struct SelectInfoStruct;

// The base corner, the opposite corner and the height of a box. prefix is the tool's prompt,
// each step's prompt is appended to it. *height is the height the preview starts with; on
// success pts holds the three points, *height the height (never negative) and axes the box's
// frame (x axis, y axis, normal). 1 when the three points were given, 0 when another tool or
// command ended the input.
short SOLIDU_Get3Pts(const char* prefix, Pt3D pts[3], double* height, Pt3D axes[3]);
// The hook the command dispatcher calls around a command run while the box is dragged: with
// flag nonzero the box on the screen is erased (1); every other call does nothing (0).
short Update3DBox(short menuId, short item, short flag);
// The preview pen: black, exclusive-or, one pixel.
void SetDynamicDrawMode(short);

// A point picked on the solid along the viewing direction, with its face parameters: 1 on a
// hit, 0 on a miss or when another tool or command was chosen. dirType is not used.
short SOLIDUIO_GetPtOnSolid(SolidClass* solid, short dirType, Pt3D* pt, double* u, double* v);
// The same restricted to faceId (-1 any face, on success the face of the point); dirType 0 to
// 3 (face normal, X, Y, Z) offers the solid's closest point or a cast along the axis when the
// cursor snapped.
short SOLIDUIO_GetPtOnFace(SolidClass* solid, long& faceId, short dirType, Pt3D* pt, double* u,
                           double* v);
// The persistent id of a face of solid that the user picks, or 0; kind 1 shows the first of the
// two prompts. A face of another solid is refused.
long SOLID_GetTerminationFace(SolidClass* solid, short kind);
// What a picked face record answers for solid: its face id, or 0 (with the alert) for a face
// of another solid.
long SOLID_TerminationFaceOf(SolidClass* solid, SelectInfoStruct const& picked);
// Finds the point entity at the feature's defining point index (within 1e-4) or makes one, and
// links it to the feature (kind 124, class 2); *created gets the point when it was made.
void AddPointCenterLink(SolidClass* feature, EntData** created, long index);

// The box of a base corner a, an opposite corner b, a frame normal and a height: corners 0 to 3
// the base (1 and 3 on the lines through a along x and y), 4 to 7 the base moved along the
// normal by height.
void SOLIDU_MakeBox(Pt3D const& a, Pt3D const& b, Pt3D const axes[3], double height, Pt3D box[8]);
// b made the opposite corner of a square on the frame: the shorter side wins.
Pt3D SOLIDU_SquareCorner(Pt3D const& a, Pt3D const& b, Pt3D const axes[3]);
