#pragma once
// Duplicates of the transform palette (copies along a path, the linear array) and the align and
// equal-spacing commands.

#include "foundation/geometry/pt3d.h"
#include "foundation/toolstore/tooloptions.h"

#include <cstdint>

class CurveClass;
class EntData;
class kvoList;

extern int16_t gNumCopies;
extern EntData* gpCrvXFormPath;
extern int16_t gUndoCnt;
extern int32_t NumCols, NumRows;
extern Pt3D DeltaCol, DeltaRow;
extern int16_t AssocDups;

// count copies of ents along the path, turned so that alignVec follows its tangent, basePt on
// it; the first at its start and, with more than one, the last at its end.
short DoCopyAlongPath(kvoList& ents, short count, CurveClass& path, Pt3D& basePt, Pt3D& alignVec);
// The path copy of the queue by gNumCopies, gOriginPt and gAlignVec in one undo command, after
// which the quick bar's count may replace it. 1 when made.
short XFORM_PathCopy(CurveClass* path);
void QBPath(char fields[][255], unsigned char const* types, unsigned char, short parseOnly);
void xform_path();
// The array of cols by rows copies (the original's own cell left out): columns along deltaCol,
// rows across them in the work plane by the length and side of deltaRow. 1 when any was made.
short XFORM_LinearDuplicate(kvoList const& ents, long cols, Pt3D deltaCol, long rows, Pt3D deltaRow,
                            short assoc);
void xform_larray();
class CPClass;
// Sets the work plane of a linear, polar or cylindrical duplicate by the prompt bar's plane
// choice: 0 the current plane, 1 a picked face of the first selected solid (its id and surface
// parameters returned), 2 to 4 the world XY, XZ and YZ planes, 5 the plane normal to two picked
// points (returned). For choices 1 to 5 saved receives the plane as it was, for
// XFORM_RestoreWorkPlane; else it is null.
void _ChangeWorkPlane(short choice, CPClass*& saved, Pt3D*& p0, Pt3D*& p1, long& faceId, double& u,
                      double& v);
void XFORM_RestoreWorkPlane(CPClass*& saved);
struct PolarDupValues;
// The polar duplicate about the work plane's normal through the centre: copies per ring by the
// step angle (the original's own place left out), rings spaced along centre to reference;
// turned copies, or copies that keep their orientation. 1 when every copy was made.
short XFORM_PolarDuplicate(kvoList const& ents, PolarDupValues const& values);
void xform_polar();
struct SpherDupValues;
struct CylDupValues;
// Copies turned about the meridian axis through the centre by the vertical steps, then about the
// centre-to-first-reference axis by the horizontal steps (the original's place left out).
// 1 when every copy was made.
short XFORM_SphericalDuplicate(kvoList const& ents, SpherDupValues const& values);
// Copies turned about the work plane's normal through the centre, in levels lifted along the
// normal, each level turned by the turn angle or, on the hexagon grid, odd levels by half a step.
short XFORM_CylindricalDuplicate(kvoList const& ents, CylDupValues const& values);
void xform_sphere();
void xform_cyl_duplicate();

// The move of the align method (1 to 7) for extents lo..hi and the picked point.
Pt3D XFORM_AlignOffset(short method, Pt3D const& lo, Pt3D const& hi, Pt3D const& point);
// Moves the handled entities by their method's offset to the point in one undo command.
void XFORM_AlignSelection(short method, Pt3D const& point);
short ENTLIST_Align(short method);
short EntListEquallySpaced(short method);
void DoAlignInputPrompts(short);
