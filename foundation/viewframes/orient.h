#pragma once
// The fifteen standard view orientations, as camera frames.

#include "foundation/viewframes/coordinateframe.h"

class Orient {
public:
    // Standard views: 0..5 front (viewer on -Y), back, left, right, top, bottom; 6..13 from the
    // corners of a cube (6..9 from above, 10..13 from below); 14 a fixed oblique view from the
    // front right and above.
    enum ViewEnum {
        Front = 0,
        Back = 1,
        Left = 2,
        Right = 3,
        Top = 4,
        Bottom = 5,
        TopFrontRight = 6,
        TopBackRight = 7,
        TopBackLeft = 8,
        TopFrontLeft = 9,
        BottomFrontRight = 10,
        BottomBackRight = 11,
        BottomFrontLeft = 12,
        BottomBackLeft = 13,
        Oblique = 14,
    };

    // Orient frame (usually at the origin) to look from the view's viewer offset toward the
    // origin. SetViewAero uses the aerospace convention (front and back along X). A view
    // outside 0..14 is a programming error.
    static void SetView(CoordinateFrame& frame, ViewEnum view);
    static void SetViewAero(CoordinateFrame& frame, ViewEnum view);
};
