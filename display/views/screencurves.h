#pragma once
// Curves cut into segments by the pixel size of the view they are drawn in: an arc or circle
// anew from its centre, radius and sweep (fewer segments when small on the screen, more when
// zoomed in), the other smooth curves by taking every so many of their own display points while
// the chord stays within a tenth of a pixel of them; a curve wholly beyond the view's edges is
// cut coarsest (a big drawing zoomed in keeps few segments of what it does not show). The plain
// repaint and the 3D layer's kept strips draw the same points: the cut depends only on the curve
// and its level.
#include "foundation/geometry/pt3d.h"

#include <vector>

class EntData;

namespace screencurves {

// The pixels a model unit spans at most on the current view; 0 where curves keep their own
// display points (no view, a perspective one, printing).
double PixelsPerUnit();
// What the cut of a curve depends on besides the curve: the pixel size, the view's turn and its
// limits. A pass whose view is the one its curves' cuts were asked at need not ask them again.
struct View {
    double ppu = 0;
    double matrix[4][4] = {};
    double lo[2] = {}, hi[2] = {}, scale[2] = {};
    bool operator==(View const&) const = default;
};
View CurrentView();
// Whether e is of a kind the view cuts (an arc or circle, an ellipse, conic, spline or
// B-spline): any other is drawn with its own points at every view.
bool CutsKind(EntData* e);
// The cut e is drawn with at ppu pixels a unit on the current view: 0 its own display points,
// else a level that names the points (the same curve and level, the same points); at most 31.
int Level(EntData* e, double ppu);
// How many times a cut was asked for since the program started (what a pass costs, for tests).
long Asked();
// The points of e's polyline at ppu pixels a unit; false where it keeps its own display points.
bool Points(EntData* e, double ppu, std::vector<Pt3D>& out);
// Makes the entities' draw use Points at the current view (entscreen.h).
void Install();

} // namespace screencurves
