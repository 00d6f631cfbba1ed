#pragma once
// The dimension palette's tools in the running application.

// The loop of the palette's radius and diameter tools: each click on a circle, arc or ellipse
// makes a dimension of the chosen kind there, until another tool is chosen.
void APP_DimensionTools();
