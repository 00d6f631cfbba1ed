#pragma once
// LEAST FORM of the toolkit's rectangle and point, until the toolkit is built: plain values.

// A rectangle of four signed 16-bit values.
struct kvoRect {
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
};

// A position in pixels.
struct kvoPoint {
    short x = 0;
    short y = 0;
};
