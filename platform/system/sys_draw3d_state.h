#pragma once
// The module state that the 3D frame and the 3D primitives share (inside the layer only).

#include "foundation/geometry/pt3d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_rgb.h"

namespace sys3d {

struct State {
    short available = 0;  // the 3D-available flag of start-up
    bool pending = false; // available, the context not made yet: the first call that draws makes it
    bool inFrame = false; // between a frame's opening and closing
    Pt3D eyeDir{0, 0, 1};
    RGB8 lastColor;
    unsigned char alpha = 255;
    unsigned char alpha1 = 128, alpha2 = 128, alpha3 = 128, alphaEM = 128;
    short lastLineWidth = 1;
    int maxLights = -1;
    int curLight = 0;
    bool antiAlias = false; // the frame smooths its lines
};

State& S();
// GL is there and the context is current; the lines queued so far are drawn first, so that
// what the caller draws next lands over them. The first call makes the context.
bool Ready();
// GL is there, the queued lines left queued: for the colour and width of the lines to come.
bool Available();
// Sets the GL colour from 8-bit channels and an alpha.
void Color(RGB8 const& c, unsigned char alpha);
// Before a draw: a frame's buffer gains its depth and stencil buffer when the depth or stencil
// test is on and it has none yet.
void DepthBeforeDraw();

// The lines painted as the 2D path paints them (sys_draw3d_lines.cpp). A frame begins with the
// view's pixel mapping, the framebuffer's height and the viewport; depth when its lines are
// depth-tested against faces. Queue answers false when the strip must be GL's own.
void BeginFrameLines(Sys3DPixelMapping const& mapping, int height, const int viewport[4],
                     bool depth);
void SetLinesStippled(bool on);
bool QueueExactStrip(const Pt3D* points, long count);
bool QueueExactStrip(const DPt3D* points, long count);
bool LinesQueued();
// Something other than a queued strip is drawn: what is being kept cannot be drawn again alone.
void SpoilKeeping();
void FlushLines();
void EndFrameLines();
void ReleaseLines();

} // namespace sys3d
