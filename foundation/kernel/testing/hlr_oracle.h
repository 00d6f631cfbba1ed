#pragma once
// Open CASCADE's exact hidden-line removal, used plainly as the judge of the hidden lines the
// layer and the drawing views above it give: the drawn lengths of a body's edges and outlines
// seen along a direction, in the body's own units.

class BODY;

struct OracleHiddenLengths {
    bool done = false;
    double visible = 0.0; // sharp edges, outlines and smooth edges seen
    double sharp = 0.0;   // the sharp edges seen alone
    double smooth = 0.0;  // the smooth edges seen alone (where a blend meets its faces)
    double hidden = 0.0;  // the same behind faces
};
// The body looked at along (dx, dy, dz), towards the viewer, in a parallel view.
OracleHiddenLengths oracle_hidden_lengths(BODY* body, double dx, double dy, double dz);
