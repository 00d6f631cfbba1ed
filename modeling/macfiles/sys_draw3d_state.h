#pragma once
// The module state that the 3D frame and the 3D primitives share (inside the layer only).

#include "modeling/macfiles/sys_rgb.h"
#include "modeling/math/pt3d.h"

namespace sys3d {

struct State {
    short available = 0;  // the 3D-available flag of start-up
    bool inFrame = false; // between a frame's opening and closing
    Pt3D eyeDir{0, 0, 1};
    RGB8 lastColor;
    unsigned char alpha = 255;
    unsigned char alpha1 = 128, alpha2 = 128, alpha3 = 128, alphaEM = 128;
    short lastLineWidth = 1;
    int maxLights = -1;
    int curLight = 0;
};

State& S();
// GL is there and the context is current.
bool Ready();
// Sets the GL colour from 8-bit channels and an alpha.
void Color(RGB8 const& c, unsigned char alpha);

} // namespace sys3d
