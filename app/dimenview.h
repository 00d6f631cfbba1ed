#pragma once
// Dimensions in the running application: their view side and the drawing reader's maker.

// Installs both; called once at start-up.
void APP_InstallDimensions();

class DimenClass;
class Pt3D;
// A horizontal (or, for points further apart in y, vertical) linear dimension from the measured
// points pts[0] and pts[1] with its dimension line through pts[2]: one undo step.
DimenClass* DIMEN_MakeLinear(Pt3D const* pts);
