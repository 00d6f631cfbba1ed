#pragma once
// The arcball: the current view turned by dragging the mouse over the drawing window as if
// turning a ball around the model. It always turns the one dynamic view, never a standard or
// named view.

#include "foundation/geometry/pt3d.h"

// The point on the unit ball under window point (px, py) for a ball of radius r pixels centred
// at (cx, cy); points outside the ball go to its rim (z = 0).
void PointOnUnitSphere(short px, short py, short cx, short cy, long r, Pt3D* out);
// Runs the tool: each drag with the button down turns the dynamic view, the motion amplified
// five times; drags go on while Shift is held. The view is left on the dynamic view. 0 when it
// could not start (no drawing, or the facets of a shaded dynamic mode not ready), else 1.
short ARCBALL_uio(short kind);
// The quick bar's exact rotation: angles in degrees about the model x, y and z axes through
// the reference point, x first. Applied only when flag is 0 (the fields were entered).
void QBArcBall(const char* const fields[3], short flag);
// The in-stream command callback while the tool runs: the dynamic view made current again and
// the window extents recomputed around each command. 1.
short UpdateExtentsView(short, short, short flag);
// The drawing window drawn again and titled with the view now current (the dynamic view).
void ARCBALL_ShowDynamicView();
