#pragma once
// The stencil passes of a section cap: where a clip plane cuts a closed solid, the back faces
// behind the plane outnumber the front faces by one, and that stencil count is filled with the
// cap. The caller draws the solid between the calls; every state changed is put back at the end.

#include "foundation/geometry/pt3d.h"

// What the passes change and put back.
struct Sys3DSectionState {
    bool blend = false;
    int depthFunc = 0;
    bool depthMask = true;
    bool clipOn[6] = {};
    short plane = -1;
};

// Clears the stencil buffer to 0 (needs 3D).
void SYS_3DClearStencil();
// Starts the cap of clip plane `plane` (0-5): state saved, lighting and blending off, depth
// less-or-equal with writes, stencil on and cleared, only that clip plane on. 0 without 3D or
// for a plane outside 0-5, and then nothing changed.
short SYS_3DSectionBegin(short plane, Sys3DSectionState* saved);
// Pass 1 counts the back faces up (front faces culled), pass 2 the front faces down; colour
// writes are off for both. Draw the solid after each.
void SYS_3DSectionCount(short pass);
// Colours on again, drawing only where the count is 1; the other clip planes back on and this
// one off, so that the cap in the plane is not clipped away.
void SYS_3DSectionFill(Sys3DSectionState const& saved);
// The plane clips again, stencil off, depth and blending as they were; clipMode 0.
void SYS_3DSectionEnd(Sys3DSectionState const& saved);
// A filled quadrilateral with one normal, drawn with culling off (culling is put back).
void SYS_3DCapQuad(Pt3D const& normal, Pt3D const corners[4]);
// The current colour straight from components 0-1, without the layer's alpha.
void SYS_3DColor3f(float r, float g, float b);
// glDepthFunc(GL_LEQUAL) around a fill: the previous function, to give back.
int SYS_3DDepthFuncLEqual();
void SYS_3DRestoreDepthFunc(int func);
// The stencil test's state, for checks.
bool SYS_3DStencilTestOn();
