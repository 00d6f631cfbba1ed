#pragma once
// LEAST FORM of the trackball's steps, until the trackball is built: there is no trackball to
// turn the view with.

// Turns the current view by the trackball's step: 0 and 1 about its first axis, 2 and 3 about
// its second; returns 1.
inline short TBALL_DynamicRoll(short how) {
    (void)how;
    return 1;
}
