#pragma once
// The draw modes every entity draw call and display primitive carries. The values are the ones
// the drawing code has always passed around as shorts; only names are added here.

enum DrawMode : short {
    // Paint the entity in the background colour.
    kDrawErase = 0,
    // Draw it (highlighted when it is selected).
    kDrawNormal = 1,
    // A rubber band: drawn in exclusive-or, and taken away again by the same drawing.
    kDrawXor = 2,
    kDrawXorOff = -2,
    // The entity's direction marks (a surface's normals, a curve's arrows).
    kDrawDirection = 3,
    // Erase as mode 0, with a wider pen that also covers a highlighted outline.
    kDrawEraseOutline = 4,
    // Leave its screen area to the next update: the area is invalidated, nothing is drawn.
    kDrawInvalidate = 5,
    kDrawHighlight = 10,
    kDrawHighlightOff = -10,
    // Draw as mode 1 in every render mode, also where shaded views would only invalidate.
    kDrawInEveryMode = 20,
};
