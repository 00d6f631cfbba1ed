#pragma once
// LEAST FORM of the construction plane's interactive handles, until input is built.

// Lets the user drag the construction plane's origin from a click; this form never takes the
// click (0).
inline short CPUIO_DragOrigin(short x, short y) {
    (void)x;
    (void)y;
    return 0;
}
