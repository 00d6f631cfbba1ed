#pragma once
// Shared by the tests above the modeler layer: bodies that the layer's own operations never
// make, for the checks to find fault with.

class BODY;

// A solid of a 2 x 2 x 2 box whose shell lacks its last face: the shell is not closed.
BODY* make_unsound_open_box();
// A wire body of one straight edge from (0, 0, 0) to (10, 0, 0) whose end vertex lies 0.5
// off the curve's end.
BODY* make_unsound_edge();
// The same open box with the four edges round its missing face made tolerant (a tolerance of
// 0.001, as healing leaves edges across a gap it could not close exactly).
BODY* make_tolerant_open_box();
