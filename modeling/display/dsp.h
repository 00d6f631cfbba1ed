#pragma once
// LEAST FORM of the display primitives, until the views subsystem draws: the drawing calls do
// nothing, the measuring calls answer from the current view.

#include "modeling/math/pt3d.h"

class pwLineFont;

// Draws a polyline of n points in the current view with the pen (plain feedback lines for a
// null pen).
void DSP_DrawLine(long n, Pt3D* pts, pwLineFont* pen, short mode);
// Draws a point marker; style 10 is the selection marker.
void DSP_DrawMarker(Pt3D* p, short style);
// Draws an arrow of the length (model units) from a point along a direction in the current view.
void DSP_DrawNormal(Pt3D at, Pt3D const& direction, double length, short mode);
// Draws a dashed line from one point to another in the current view (construction lines).
void DSP_DrawDashedVector(Pt3D const& from, Pt3D const& to);
// Draws the box between two corners in the current view.
void DSP_DrawBoxExtents(Pt3D const& min, Pt3D const& max);

// Pixels for a width in drawing units: |w| x the screen resolution (72 per unit), rounded and
// kept within 1..400; 0 without a current view.
short DSP_WidthToPixelWidth(double w);
// The view-space box of the eight corners of a model box (model space without a view).
void DSP_BoxViewExtents(Pt3D const& min, Pt3D const& max, Pt3D* vmin, Pt3D* vmax);

// Turns n blend shares into the opacities of layers painted one over another: shares <= 0 give
// 0, positive shares are divided by the larger of 1 and their sum, and from the last layer to
// the first each opacity is its share divided by the product of (1 - opacity) of the layers
// after it. Logs "error size!" when n < 1.
void CalcValues(double* shares, double* out, int n);
