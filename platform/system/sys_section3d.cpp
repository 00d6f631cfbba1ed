// The section-cap stencil passes of the 3D layer.

#include "platform/system/sys_section3d.h"

#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_draw3d_state.h"

#include <GL/gl.h>

void SYS_3DClearStencil() {
    if (!sys3d::Ready()) return;
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

short SYS_3DSectionBegin(short plane, Sys3DSectionState* saved) {
    if (!sys3d::Ready() || !saved || plane < 0 || plane > 5) return 0;
    saved->plane = plane;
    saved->blend = glIsEnabled(GL_BLEND);
    // GL_LESS is GL's own default and stands if the query writes nothing.
    GLint func = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    saved->depthFunc = func;
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    saved->depthMask = mask == GL_TRUE;
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    // Stays 1 through the count and fill passes until SYS_3DSectionEnd sets it to 0.
    clipMode = 1;
    // The six planes are recorded and switched off before the one comes on, so the solid is cut
    // open by that plane alone; a second cut would upset the face count.
    for (int i = 0; i < 6; ++i) {
        saved->clipOn[i] = glIsEnabled(GL_CLIP_PLANE0 + i);
        glDisable(GL_CLIP_PLANE0 + i);
    }
    glEnable(GL_CLIP_PLANE0 + plane);
    return 1;
}

void SYS_3DSectionCount(short pass) {
    if (!sys3d::Ready()) return;
    glEnable(GL_CULL_FACE);
    // GL_NEVER fails each fragment at the stencil test, so the first operation below runs whatever
    // the depth buffer holds, and no depth or colour is written.
    glStencilFunc(GL_NEVER, 0, 0);
    // A pixel with one back face and no front face left goes from 0 to 1 and stays there; one with
    // both goes to 1 and back to 0. Pass 1 has to come first, since GL_DECR stops at 0.
    glStencilOp(pass == 1 ? GL_INCR : GL_DECR, GL_KEEP, GL_KEEP);
    glCullFace(pass == 1 ? GL_FRONT : GL_BACK);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void SYS_3DSectionFill(Sys3DSectionState const& saved) {
    if (!sys3d::Ready()) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The mask 1 compares just the lowest bit: counts of 0 and 2 fail, a count of 1 passes.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (int i = 0; i < 6; ++i)
        if (saved.clipOn[i]) glEnable(GL_CLIP_PLANE0 + i);
    // Comes after the loop, which may just have switched this plane on again.
    if (saved.plane >= 0 && saved.plane <= 5) glDisable(GL_CLIP_PLANE0 + saved.plane);
}

void SYS_3DSectionEnd(Sys3DSectionState const& saved) {
    if (!sys3d::Ready()) return;
    if (saved.plane >= 0 && saved.plane <= 5) glEnable(GL_CLIP_PLANE0 + saved.plane);
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GLenum(saved.depthFunc));
    glDepthMask(saved.depthMask ? GL_TRUE : GL_FALSE);
    if (saved.blend) glEnable(GL_BLEND);
    clipMode = 0;
}

void SYS_3DCapQuad(Pt3D const& normal, Pt3D const corners[4]) {
    if (!sys3d::Ready()) return;
    // SYS_3DSectionCount leaves culling on, so without this a cap whose corners run the other way
    // round would vanish.
    const bool cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    sys3d::DepthBeforeDraw();
    glBegin(GL_QUADS);
    glNormal3d(normal.x, normal.y, normal.z);
    for (int i = 0; i < 4; ++i)
        glVertex3d(corners[i].x, corners[i].y, corners[i].z);
    glEnd();
    if (cull) glEnable(GL_CULL_FACE);
}

void SYS_3DColor3f(float r, float g, float b) {
    if (sys3d::Ready()) glColor3f(r, g, b);
}

int SYS_3DDepthFuncLEqual() {
    if (!sys3d::Ready()) return 0;
    GLint func = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glDepthFunc(GL_LEQUAL);
    return func;
}

void SYS_3DRestoreDepthFunc(int func) {
    // 0 is what SYS_3DDepthFuncLEqual gives without 3D, when there is nothing to put back; GL's
    // own depth functions are nonzero.
    if (sys3d::Ready() && func) glDepthFunc(GLenum(func));
}

bool SYS_3DStencilTestOn() {
    return sys3d::Ready() && glIsEnabled(GL_STENCIL_TEST);
}
