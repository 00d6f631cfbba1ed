#pragma once
// The shaded paint of a view without the 3D layer's entity drawing: sorted triangles while
// printing, the 3D layer for the analysis display, else a scanline renderer with one row of
// depth.

struct Pt3D;
struct RGBFloat;

// Paints the current view in the mode.
void RND_rt(short mode);
// The scanline render of the solids and modeler surfaces.
void RND_ScanModel(short mode);
// The part of a model-space triangle on one window row.
void RND_ScanTriangle(Pt3D const points[3], Pt3D const normals[3], RGBFloat const& colour,
                      short row, short mode);
// The values of a per-corner quantity on the two edges the row crosses, unordered.
void GetLRExtents(double y0, double y1, double y2, double a0, double a1, double a2, double row,
                  double* first, double* second);
// a + t (b - a), t = (x - xa) / (xb - xa), 1 when xa = xb.
double CalcNormal(double xa, double xb, double x, double a, double b);
