#pragma once
// LEAST FORM of the trackball, until it is built: there is no trackball window (trackBall is
// null unless a test installs one), so its steps turn nothing.

// Turns the current view by the trackball's step: 0 and 1 about its first axis, 2 and 3 about
// its second; returns 1.
inline short TBALL_DynamicRoll(short how) {
    (void)how;
    return 1;
}

// The trackball window: refreshed after a drawing is read, and given a press.
class kvoTrackBall {
public:
    virtual ~kvoTrackBall() = default;
    virtual void Update(short how) { (void)how; }
    virtual void MouseDown(short x, short y) {
        (void)x;
        (void)y;
    }
};

// The trackball, null when none is shown.
inline kvoTrackBall* trackBall = nullptr;
