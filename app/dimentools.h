#pragma once
// The dimension palette's tools in the running application.

// The loop of the palette's tools, until another tool is chosen: each click on a circle, arc or
// ellipse makes a radius or diameter dimension of the chosen kind there; a click on a line and
// one away from curves make the line's linear dimension there; clicks on two lines and
// a third at the arc's place make an angular dimension of the sector the third click is in; a
// click on a circle with Option held makes its centre mark; two clicks away from curves make a
// numbered circle balloon; two clicks on a polyline or spline a length dimension between them.
void APP_DimensionTools();
