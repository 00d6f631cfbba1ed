#pragma once
// Matrix builders (rotation about a line, frame-to-frame transforms, mirrors, frames from a
// normal), batch transforms of point and normal arrays, and a small linear solver. Row-vector
// convention of Matrix4: p' = p x M, A x B applies A first. Angles are in degrees.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"

// Whether two matrices hold exactly the same entries and description, field by field: the
// padding between the fields, never written, takes no part (a byte compare would read it).
bool MAT_Same(Matrix4 const& a, Matrix4 const& b);

// Batch transforms, in place. A null array or n <= 0 does nothing.
void MAT_MultPts(long n, Pt3D* pts, Matrix4 const& m);
void MAT_MultDPts(long n, DPt3D* pts, Matrix4 const& m);
// Vectors through the upper-left 3x3 only, then normalised (near-zero results become zero).
void MAT_MultNormals(long n, Pt3D* v, Matrix4 const& m);
void MAT_MultSNormals(long n, DPt3D* v, Matrix4 const& m);
// Homogeneous transform: divides by w unless w is 1 or |w| < 1e-7.
void Mat_MultPtsW(long n, Pt3D* pts, Matrix4 const& m);

// Inverts a copy of m into *out; 1, or 0 for a singular matrix (then *out is a copy of m).
short MAT_InverseMatrix(Matrix4 const& m, Matrix4* out);

// Rotation by degrees about the line through base with direction axis, counterclockwise seen
// from the tip of the axis (right-hand rule). The result is described as type 2 with origin
// base, X axis the unit axis and the angle.
void MAT_RotateArbAxis(Pt3D const& base, Pt3D axis, double degrees, Matrix4* out);

// The transform carrying the frame (fromOrigin; fromAxes[0..2]) onto (toOrigin; toAxes[0..2]),
// aligning the Z axes and then the X axes (the Y axes are not consulted); returns 1.
short MAT_BuildCoordXForm(Pt3D const& fromOrigin, Pt3D* fromAxes, Pt3D const& toOrigin,
                          Pt3D* toAxes, Matrix4* out);
// The same, aligning the X axes and then the Y axes, with no correction for opposite axes;
// returns 1.
short MAT_BuildCoordXFormXY(Pt3D const& fromOrigin, Pt3D* fromAxes, Pt3D toOrigin, Pt3D* toAxes,
                            Matrix4* out);

// The mirror in the plane through point that contains the directions dir and normal (a mirror
// about the line (point, dir) within the plane whose normal is normal). Returns 1; 0 when a
// zero dir or normal leaves no plane to mirror in, with *out left as it was.
short MAT_MirrorMat(Matrix4* out, Pt3D const& point, Pt3D dir, Pt3D const& normal);

// The in-plane axes x and y of the plane with normal n (GEOMU_AxisFromNormal) and, when m is not
// null, the rotation that carries the frame (origin; x, y, n) onto the world frame, transposed
// when transposed is non-zero. x and y may be null when only m is wanted. Returns 0.
short MAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed);
// The arbitrary-axis rule (threshold 1/64, n not normalised): in-plane axes x and y of the
// plane with normal n and, when m is not null, m := Matrix4(x, y, n), transposed when
// transposed is non-zero; returns 0.
short oldMAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed);
// The same rule with n normalised and the threshold 1e-4; m := Matrix4(x, y, n); returns 1.
short MAT_Arb_Matrix(Pt3D n, Matrix4* m);

// Solves sum_j rows[i][j] * x[j] + rows[i][n] = 0 for up to 8 unknowns. 1, or 0 when n > 8 or
// the system is singular. The row pointers are left permuted and the rows reduced.
short MAT_Gauss(short n, double** rows, double* x);
