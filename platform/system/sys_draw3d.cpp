// The 3D frame and drawing state on GL: framebuffers per window, projection, camera,
// background, alphas, lighting, lines, depth, clip planes and lights.

#include "platform/system/sys_draw3d.h"

#include "foundation/applog/msglog.h"
#include "foundation/system/sys_beep.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_draw3d_state.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <malloc.h>
#include <string>
#include <unordered_map>
#include <vector>

unsigned char clipMode = 0;

namespace sys3d {

State& S() {
    static State s;
    return s;
}

bool MakeCurrent() {
    SysBackend* b = SYS_Backend();
    return b && b->MakeGLCurrent();
}

// The context is made when a call first needs it; when it cannot be made, 3D is not available
// from then on.
bool Resolved() {
    State& s = S();
    if (s.pending) {
        s.pending = false;
        if (!MakeCurrent()) s.available = 0;
    }
    return s.available != 0;
}

bool Ready() {
    if (!Resolved()) return false;
    SpoilKeeping();
    if (LinesQueued()) FlushLines();
    return true;
}

bool Available() {
    return Resolved();
}

void Color(RGB8 const& c, unsigned char alpha) {
    glColor4ub(c.red, c.green, c.blue, alpha);
}

} // namespace sys3d

using sys3d::MakeCurrent;
using sys3d::Ready;

namespace {

// A window's framebuffer: colour RGBA8, of its content size, and depth 24 with stencil 8 once
// a frame draws with the depth or stencil test on (a wireframe of lines never does, and the
// window's depth would cost as much memory as its colour).
struct Framebuffer {
    GLuint fbo = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

struct ClipRecord {
    double eq[4] = {0, 0, 0, 0};
    int state = -1;
};

struct Frame {
    std::unordered_map<uint32_t, Framebuffer> buffers; // by window handle
    uint32_t lastWindow = 0;
    Framebuffer* drawing = nullptr; // the buffer of the frame being drawn
    Rect portRect;                  // the content the current buffer was made for
    short useClip = 0;
    short clip[4] = {0, 0, 0, 0};
    Sys3DFractions fractions;
    int viewport[4] = {0, 0, 0, 0};
    double fore = 0, aft = 0;
    ClipRecord planes[6];
};

Frame& F() {
    static Frame f;
    return f;
}

void Fail(const char* step) {
    const GLenum error = Ready() ? glGetError() : GL_NO_ERROR;
    MSGLOG_AddErrorMsg((std::string("3D frame: ") + step + " failed (GL error 0x" +
                        std::to_string(static_cast<unsigned>(error)) + ")")
                           .c_str(),
                       __FILE__, __LINE__);
    SYS_Beep(7);
}

void FreeBuffer(Framebuffer& fb) {
    if (fb.fbo) glDeleteFramebuffers(1, &fb.fbo);
    if (fb.colour) glDeleteRenderbuffers(1, &fb.colour);
    if (fb.depth) glDeleteRenderbuffers(1, &fb.depth);
    fb = Framebuffer{};
}

// Buffers of windows that are gone are freed.
void DropStaleBuffers() {
    Frame& f = F();
    for (auto it = f.buffers.begin(); it != f.buffers.end();) {
        if (!WM_FromHandle(it->first)) {
            if (f.drawing == &it->second) f.drawing = nullptr;
            FreeBuffer(it->second);
            it = f.buffers.erase(it);
        } else {
            ++it;
        }
    }
}

bool MakeBuffer(Framebuffer& fb, int width, int height) {
    FreeBuffer(fb);
    glGenFramebuffers(1, &fb.fbo);
    glGenRenderbuffers(1, &fb.colour);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        FreeBuffer(fb);
        return false;
    }
    fb.width = width;
    fb.height = height;
    return true;
}

// The depth and stencil buffer joins the frame's buffer, cleared. Until the depth test or the
// stencil test was on at a draw, nothing wrote depth or stencil, so a buffer cleared now holds
// what one cleared with the frame would.
void AddDepth(Framebuffer& fb) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    glGenRenderbuffers(1, &fb.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, fb.width, fb.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              fb.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &fb.depth);
        fb.depth = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        Fail("making the depth buffer");
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
}

// Between frames a window's pixels live in its own surface: the framebuffers' copy is given
// back once no frame was drawn for a while (a person looking at the drawing), and the next
// frame makes its buffer again.
constexpr unsigned kIdleTicks = 60; // a second

void FreeAllBuffers() {
    Frame& f = F();
    if (sys3d::S().inFrame || f.buffers.empty() || !MakeCurrent()) return;
    for (auto& [window, fb] : f.buffers)
        FreeBuffer(fb);
    f.buffers.clear();
    f.drawing = nullptr;
    // The driver's storage came from the heap, whose free pages stay with the process unless
    // handed back.
    malloc_trim(0);
}

void IdleFired(unsigned reason) {
    if (reason == 2) FreeAllBuffers();
}

// Armed anew by every frame's end.
void ArmIdleRelease() {
    // The timer joins the timers as it is made, and lives as long as the process.
    static kvoTimer* timer = [] {
        auto* t = new kvoTimer(IdleFired, kIdleTicks);
        t->oneShot = 1;
        return t;
    }();
    timer->Disable();
    timer->Enable(1);
}

// The window of a port for the frame's purposes: a live window or off-screen world.
SysWindow* PortWindow() {
    SysWindow* w = WM_GetPort();
    return WM_IsPort(w) ? w : nullptr;
}

// A background is drawn in the unit square over the whole viewport, behind everything and
// unlit; EndBackground() restores what BeginBackground() changed.
void BeginBackground() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

void EndBackground() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void DrawGradientBackground(RGB8 const& top, RGB8 const& bottom) {
    BeginBackground();
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3ub(bottom.red, bottom.green, bottom.blue);
    glVertex2d(0, 0);
    glVertex2d(1, 0);
    glColor3ub(top.red, top.green, top.blue);
    glVertex2d(1, 1);
    glVertex2d(0, 1);
    glEnd();
    EndBackground();
}

// The background picture stretched over the whole viewport.
void DrawPictureBackground(const unsigned char* rgba, int w, int h) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    BeginBackground();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2d(0, 0);
    glPixelZoom(GLfloat(viewport[2]) / GLfloat(w), GLfloat(viewport[3]) / GLfloat(h));
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelZoom(1, 1);
    EndBackground();
}

// A drawing view's frame paints over what the window shows: the port's pixels under the
// viewport come into the buffer (it still holds an older frame there, or nothing), and depth
// starts afresh there, so that the view's bodies hide only one another.
void KeepPortUnderViewport(SysWindow* w, const int viewport[4], int bufferHeight) {
    const int vx = viewport[0], vw = viewport[2], vh = viewport[3];
    const int top = bufferHeight - viewport[1] - vh;
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], vw, vh);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const int W = SYS_RectWidth(w->content), H = SYS_RectHeight(w->content);
    SysPortPixels px;
    if (vw <= 0 || vh <= 0 || vx < 0 || top < 0 || vx + vw > W || top + vh > H ||
        !WM_BeginPixels(w, &px))
        return;
    // GL's rows run bottom up; Cairo's ARGB words are BGRA as 8-8-8-8-rev.
    std::vector<uint32_t> rows(size_t(vw) * size_t(vh));
    for (int r = 0; r < vh; ++r) {
        const uint32_t* src = px.data + size_t(px.originY + top + r) * px.stride + px.originX + vx;
        std::copy(src, src + vw, &rows[size_t(vh - 1 - r) * vw]);
    }
    WM_EndPixelsIn(w, SYS_MakeRect(0, 0, 0, 0));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPixelZoom(1, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glWindowPos2i(vx, viewport[1]);
    glDrawPixels(vw, vh, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glPopAttrib();
}

void LoadClipPlanes() {
    Frame& f = F();
    const bool use = RenderOptionsExist && RenderOptions.useClipPlanes;
    for (int i = 0; i < 6; ++i) {
        if (use && f.planes[i].state != -1) {
            glClipPlane(GL_CLIP_PLANE0 + i, f.planes[i].eq);
            kxGL_Enable(GL_CLIP_PLANE0 + i);
        } else {
            kxGL_Disable(GL_CLIP_PLANE0 + i);
        }
    }
}

// Alpha of a transparency percentage: q in single precision, the product in double.
unsigned char AlphaOf(double percent) {
    const float q = static_cast<float>(percent) / 100.0f;
    const double a = (1.0 - static_cast<double>(q)) * 255.0;
    return static_cast<unsigned char>(std::clamp(a, 0.0, 255.0));
}

short (*gLightsHook)(short) = nullptr;

} // namespace

void SYS_Set3DLightsHook(short (*setLights)(short)) {
    gLightsHook = setLights;
}

// ---- Frames

short SYS_3DLibInit(Sys3DCamera const&) {
    sys3d::State& s = sys3d::S();
    // The context waits for the first call that draws: a program showing only 2D never maps
    // the driver. A context that cannot be made then takes the flag down.
    SysBackend* b = SYS_Backend();
    s.available = b && b->OffersGL() ? 1 : 0;
    s.pending = s.available != 0;
    // The lights are collected, not sent, as a first frame at start-up collected them: the
    // default lights take their entity ids before any drawing is read, in every session alike.
    if (s.available && gLightsHook) gLightsHook(0);
    for (ClipRecord& r : F().planes)
        r = ClipRecord{};
    return s.available;
}

short SYS_3DLibExit() {
    Frame& f = F();
    // A context never made has nothing to release.
    if (!sys3d::S().pending && Ready() && MakeCurrent()) {
        sys3d::ReleaseLines();
        for (auto& entry : f.buffers)
            FreeBuffer(entry.second);
    }
    f.buffers.clear();
    f.lastWindow = 0;
    return 1;
}

short SYS_3DAvailable() {
    return sys3d::Available() ? 1 : 0;
}

bool SYS_3DContextMade() {
    const sys3d::State& s = sys3d::S();
    return s.available && !s.pending;
}

short SYS_3DRepaint(short op, Sys3DCamera const& view, short mode) {
    if (!Ready()) return 0;
    if (op == 1) return Init3DDraw(view, mode);
    if (op == 2) End3DDraw();
    return 1;
}

void SYS_Set3DWindowClip(short x1, short y1, short x2, short y2) {
    Frame& f = F();
    f.useClip = x1 != -1;
    f.clip[0] = x1;
    f.clip[1] = y1;
    f.clip[2] = x2;
    f.clip[3] = y2;
}

Sys3DFractions& SYS_3DFractions() {
    return F().fractions;
}

void SYS_3DViewport(int* x, int* y, int* width, int* height) {
    const Frame& f = F();
    if (x) *x = f.viewport[0];
    if (y) *y = f.viewport[1];
    if (width) *width = f.viewport[2];
    if (height) *height = f.viewport[3];
}

void SYS_3DDepths(double* fore, double* aft) {
    if (fore) *fore = F().fore;
    if (aft) *aft = F().aft;
}

Pt3D const& SYS_3DEyeDir() {
    return sys3d::S().eyeDir;
}

namespace sys3d {

void DepthBeforeDraw() {
    Framebuffer* fb = F().drawing;
    if (!fb || fb->depth) return;
    if (glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_STENCIL_TEST)) AddDepth(*fb);
}

} // namespace sys3d

bool SYS_3DFramebufferHasDepth(uint32_t window) {
    const auto it = F().buffers.find(window);
    return it != F().buffers.end() && it->second.depth != 0;
}

bool SYS_3DFramebufferInfo(uint32_t window, unsigned* name, int* width, int* height) {
    const auto it = F().buffers.find(window);
    if (it == F().buffers.end()) return false;
    if (name) *name = it->second.fbo;
    if (width) *width = it->second.width;
    if (height) *height = it->second.height;
    return true;
}

void SYS_DeleteDisplayList(uint32_t id) {
    if (id && Ready() && MakeCurrent()) glDeleteLists(id, 1);
}

short Init3DDraw(Sys3DCamera const& view, short mode) {
    sys3d::State& s = sys3d::S();
    Frame& f = F();
    if (!Ready()) return 0;
    SysWindow* w = PortWindow();
    if (!w) {
        Fail("finding the window of the port");
        return 0;
    }
    if (!MakeCurrent()) {
        Fail("making the GL context current");
        return 0;
    }
    DropStaleBuffers();
    const int W = SYS_RectWidth(w->content);
    const int H = SYS_RectHeight(w->content);
    if (W <= 0 || H <= 0) {
        Fail("sizing the framebuffer");
        return 0;
    }
    // One context serves every window: only this window's buffer is remade, and only when its
    // size changed.
    Framebuffer& fb = f.buffers[w->handle];
    if (fb.fbo == 0 || fb.width != W || fb.height != H) {
        if (!MakeBuffer(fb, W, H)) {
            f.buffers.erase(w->handle);
            Fail("making the framebuffer");
            return 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    f.portRect = w->content;
    f.lastWindow = w->handle;
    f.drawing = &fb;

    // The fixed state of every frame. Wireframes take no depth: they are painted in the order
    // drawn, as the 2D path paints them (faces still test depth: their calls turn it on).
    glDepthFunc(GL_LEQUAL);
    if (RND_ModeIsLineLike(unsigned(mode)))
        kxGL_Disable(GL_DEPTH_TEST);
    else
        kxGL_Enable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    kxGL_Enable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat grey[4] = {0.2f, 0.2f, 0.2f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 25);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, grey);
    glLineStipple(1, 0x0F0F);

    s.eyeDir = view.target - view.eye;

    // Projection extents and viewport.
    double left, right, top, bottom;
    f.fractions = Sys3DFractions{0, 1, 0, 1};
    if (!f.useClip) {
        left = view.winExtents[0];
        top = view.winExtents[1];
        right = view.winExtents[2];
        bottom = view.winExtents[3];
        // The extents span the drawing area only: the viewport covers just those pixels, so
        // a point lands on the pixel the view's own mapping gives it.
        const int* a = view.area;
        const bool whole = a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0;
        const int ax1 = whole ? 0 : std::clamp(a[0], 0, W - 1);
        const int ay1 = whole ? 0 : std::clamp(a[1], 0, H - 1);
        const int ax2 = whole ? W : std::clamp(a[2], ax1 + 1, W);
        const int ay2 = whole ? H : std::clamp(a[3], ay1 + 1, H);
        f.viewport[0] = ax1;
        f.viewport[1] = H - ay2;
        f.viewport[2] = ax2 - ax1;
        f.viewport[3] = ay2 - ay1;
    } else {
        left = view.limits[0];
        bottom = view.limits[1];
        right = view.limits[2];
        top = view.limits[3];
        const int x1 = f.clip[0], y1 = f.clip[1], x2 = f.clip[2], y2 = f.clip[3];
        const int cw = x2 - x1;
        const int ch = y2 - y1;
        const int gx = std::max(x1, 0);
        const int gy = std::max(y1, 0);
        const bool visible =
            cw != 0 && ch != 0 && gx <= W && gy <= H && x2 >= 0 && x2 >= gx && y2 >= 0 && y2 >= gy;
        if (cw != 0 && ch != 0) {
            const int ox1 = std::max(-x1, 0);
            const int x2v = x2 < W ? x2 : W - 1;
            const int ox2 = x2 < W ? 0 : x2 - W + 1;
            const int oy1 = std::max(-y1, 0);
            const int y2v = y2 < H ? y2 : H - 1;
            const int oy2 = y2 < H ? 0 : y2 - H + 1;
            f.fractions.minx = double(ox1) / cw;
            f.fractions.maxx = 1.0 - double(ox2) / cw;
            f.fractions.maxy = 1.0 - double(oy1) / ch;
            f.fractions.miny = double(oy2) / ch;
            if (visible) {
                const double dx = right - left;
                const double dy = top - bottom;
                left += double(ox1) / cw * dx;
                right -= double(ox2) / cw * dx;
                top -= double(oy1) / ch * dy;
                bottom += double(oy2) / ch * dy;
                f.viewport[0] = gx;
                f.viewport[1] = H - y2v;
                f.viewport[2] = x2v - gx;
                f.viewport[3] = y2v - gy;
            }
        }
        if (!visible) {
            // Nothing of the clip lies inside (or it has no area): a one-pixel viewport.
            f.viewport[0] = 0;
            f.viewport[1] = 0;
            f.viewport[2] = 1;
            f.viewport[3] = 1;
        }
    }
    glViewport(f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3]);

    // Projection and camera.
    f.fore = view.nearDepth;
    f.aft = view.farDepth;
    Pt3D eye = view.eye;
    Pt3D target = view.target;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (view.perspective) {
        // The view's own perspective: the eye at the focal distance in front of the middle of
        // the view's window extents, the picture plane through the reference point. The frustum
        // is the drawn extents seen from there, so a point lands where the view maps it.
        const double d = (view.eye - view.target).length();
        const double cx = (view.limits[0] + view.limits[2]) / 2;
        const double cy = (view.limits[1] + view.limits[3]) / 2;
        const double k = d > 0 ? f.fore / d : 1.0;
        if (right != left && top != bottom)
            glFrustum((left - cx) * k, (right - cx) * k, (bottom - cy) * k, (top - cy) * k, f.fore,
                      f.aft);
        const double sx = cx - view.refX;
        const double sy = cy - view.refY;
        const Pt3D shift(view.viewX.x * sx + view.viewY.x * sy,
                         view.viewX.y * sx + view.viewY.y * sy,
                         view.viewX.z * sx + view.viewY.z * sy);
        eye = eye + shift;
        target = target + shift;
    } else {
        glOrtho(left, right, bottom, top, f.fore, f.aft);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, view.up.x, view.up.y, view.up.z);

    // Shading, lights and specular by mode.
    if (mode == 9) {
        glShadeModel(GL_SMOOTH);
    } else if (mode == 7) {
        glShadeModel(GL_FLAT);
    } else {
        if (gLightsHook) gLightsHook(1);
        glShadeModel(mode == 2 ? GL_FLAT : GL_SMOOTH);
    }
    const GLfloat none[4] = {0, 0, 0, 0};
    if (mode == 5 || mode == 6) {
        glMaterialfv(GL_FRONT, GL_SPECULAR, white);
        glMaterialf(GL_FRONT, GL_SHININESS, 25);
    } else {
        glMaterialfv(GL_FRONT, GL_SPECULAR, none);
        glMaterialf(GL_FRONT, GL_SHININESS, 0);
    }

    // The background.
    if (view.ownedByDrawingView) {
        KeepPortUnderViewport(w, f.viewport, H);
    } else {
        RGB8 back(255, 255, 255), back2;
        bool gradient = false;
        const bool colours = SYS_PrefsBackground(&back, &back2, &gradient);
        glClearColor(back.red / 255.0f, back.green / 255.0f, back.blue / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        int pw = 0, ph = 0;
        const unsigned char* picture = colours ? SYS_PrefsBackgroundPicture(&pw, &ph) : nullptr;
        if (picture)
            DrawPictureBackground(picture, pw, ph);
        else if (colours && gradient)
            DrawGradientBackground(back, back2);
    }

    // Points, lines, anti-aliasing and clip planes start afresh.
    glPointSize(3);
    glLineWidth(1);
    s.lastLineWidth = 1;
    kxGL_Disable(GL_LINE_STIPPLE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    SetAntiAlias(0);
    LoadClipPlanes();
    s.antiAlias = RenderOptionsExist && RenderOptions.antiAlias;
    sys3d::BeginFrameLines(view.pixels, H, f.viewport, !RND_ModeIsLineLike(unsigned(mode)));
    s.inFrame = true;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        MSGLOG_AddWarningMsg(
            ("3D frame: GL error 0x" + std::to_string(static_cast<unsigned>(error))).c_str(),
            __FILE__, __LINE__);
    return 1;
}

void End3DDraw() {
    sys3d::State& s = sys3d::S();
    Frame& f = F();
    if (!s.inFrame) return;
    sys3d::EndFrameLines();
    s.inFrame = false;
    f.drawing = nullptr;
    ArmIdleRelease();
    SysWindow* w = WM_FromHandle(f.lastWindow);
    if (!w) w = PortWindow();
    auto it = f.buffers.find(f.lastWindow);
    if (!w || w->handle != f.lastWindow || it == f.buffers.end() || !MakeCurrent()) return;
    const Framebuffer& fb = it->second;
    const int W = fb.width;
    const int H = fb.height;
    // The rectangle shown: the window clip, else the content less the scroll-bar bands.
    int x1 = 0, y1 = 0, x2 = W - 15, y2 = H - 15;
    if (f.useClip) {
        x1 = f.clip[0];
        y1 = f.clip[1];
        x2 = f.clip[2];
        y2 = f.clip[3];
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, std::min(W, int(SYS_RectWidth(w->content))));
    y2 = std::min(y2, std::min(H, int(SYS_RectHeight(w->content))));
    if (x2 <= x1 || y2 <= y1) return;
    const int rw = x2 - x1;
    const int rh = y2 - y1;
    SysPortPixels px;
    if (!WM_BeginPixels(w, &px)) return;
    // Read back in bands of whole rows (the driver's fast path) through a buffer of a band, not
    // of the window: a big window's frame would hold a second copy of itself between frames.
    constexpr int kBand = 32;
    std::vector<uint32_t> rows(size_t(W) * std::min(rh, kBand));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (int top = 0; top < rh; top += kBand) {
        const int n = std::min(kBand, rh - top);
        // GL's rows run bottom up. BGRA as 8-8-8-8-rev words is Cairo's native ARGB: no byte
        // reversal.
        glReadPixels(0, H - y1 - top - n, W, n, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        if (glGetError() != GL_NO_ERROR) {
            WM_EndPixels(w);
            Fail("reading the framebuffer back");
            return;
        }
        for (int r = 0; r < n; ++r) {
            const uint32_t* src = &rows[size_t(n - 1 - r) * W + x1];
            uint32_t* dst =
                px.data + size_t(px.originY + y1 + top + r) * px.stride + px.originX + x1;
            for (int c = 0; c < rw; ++c)
                dst[c] = src[c] | 0xFF000000u;
        }
    }
    WM_EndPixels(w);
}

// ---- Drawing state

short SYS_Set3DColor(RGB8 const& c) {
    if (!sys3d::Available()) return 0;
    sys3d::State& s = sys3d::S();
    s.lastColor = c;
    sys3d::Color(c, s.alpha);
    return 1;
}

RGB8 SYS_3DLastColor() {
    return sys3d::S().lastColor;
}

unsigned char SYS_3DAlpha() {
    return sys3d::S().alpha;
}

void SetAntiAlias(short on) {
    if (!Ready() || !RenderOptionsExist || !RenderOptions.antiAlias) return;
    sys3d::State& s = sys3d::S();
    if (on) {
        kxGL_Enable(GL_LINE_SMOOTH);
        kxGL_Enable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        sys3d::Color(s.lastColor, 255);
    } else {
        kxGL_Disable(GL_LINE_SMOOTH);
        kxGL_Disable(GL_BLEND);
        sys3d::Color(s.lastColor, s.alpha);
    }
}

short SYS_3DSetRenderMethod(short method) {
    // Lighting is no matter to the queued lines.
    if (!sys3d::Available() || method <= 0 || method > 9) return 0;
    if (method == 1 || method >= 7)
        kxGL_Disable(GL_LIGHTING);
    else
        kxGL_Enable(GL_LIGHTING);
    return 1;
}

short SYS_3D_SetLineWidth(short width) {
    sys3d::State& s = sys3d::S();
    const short previous = s.lastLineWidth;
    s.lastLineWidth = width;
    if (!sys3d::Available()) return 0;
    glLineWidth(width > 0 ? width : 1);
    return previous;
}

short SYS_3D_SetLineStyle(short style) {
    if (!Ready()) return 0;
    sys3d::SetLinesStippled(style == 1);
    if (style == 1)
        kxGL_Enable(GL_LINE_STIPPLE);
    else
        kxGL_Disable(GL_LINE_STIPPLE);
    return 1;
}

void SYS_ZBuffer(short on) {
    if (!Ready()) return;
    if (on)
        kxGL_Enable(GL_DEPTH_TEST);
    else
        kxGL_Disable(GL_DEPTH_TEST);
}

void SYS_ZMask(short on) {
    if (!Ready() || !sys3d::S().inFrame) return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (on) {
        kxGL_Disable(GL_BLEND);
        kxGL_Disable(GL_ALPHA_TEST);
        glDepthMask(GL_TRUE);
    } else {
        kxGL_Enable(GL_BLEND);
        kxGL_Enable(GL_ALPHA_TEST);
        glDepthMask(GL_FALSE);
    }
}

short SYS_3DSetWireframeDepth(short, Pt3D const& offset, short forward) {
    if (!Ready()) return 0;
    const double k = forward ? 1.0 : -1.0;
    glTranslated(k * offset.x, k * offset.y, k * offset.z);
    return 1;
}

void SYS_PushMatrix() {
    if (Ready()) glPushMatrix();
}

void SYS_PopMatrix() {
    if (Ready()) glPopMatrix();
}

void kxGL_Enable(unsigned int capability) {
    if (Ready() && !glIsEnabled(capability)) glEnable(capability);
}

void kxGL_Disable(unsigned int capability) {
    if (Ready() && glIsEnabled(capability)) glDisable(capability);
}

void SYS_SetTransparencyFactor(double percent) {
    sys3d::State& s = sys3d::S();
    s.alpha1 = AlphaOf(percent);
    s.alpha = s.alpha1;
}
void SYS_UseTransparencyFactor() {
    sys3d::S().alpha = sys3d::S().alpha1;
}
void SYS_SetSelectTransparencyFactor(double percent) {
    sys3d::S().alpha2 = AlphaOf(percent);
}
float SYS_GetSelectTransparencyFactor() {
    return sys3d::S().alpha2;
}
void SYS_UseSelectTransparencyFactor() {
    sys3d::S().alpha = sys3d::S().alpha2;
}
void SYS_SetSPTransparencyFactor(double percent) {
    sys3d::S().alpha3 = AlphaOf(percent);
}
void SYS_UseSPTransparencyFactor() {
    sys3d::S().alpha = sys3d::S().alpha3;
}
unsigned char SYS_3DAlphaEM() {
    return sys3d::S().alphaEM;
}
unsigned char SYS_3DSetAlpha(unsigned char alpha) {
    const unsigned char before = sys3d::S().alpha;
    sys3d::S().alpha = alpha;
    return before;
}
void SYS_3DSetAlphaEM(unsigned char alpha) {
    sys3d::S().alphaEM = alpha;
}

void SYS_3DBeginOverlay() {
    if (!Ready() || !sys3d::S().inFrame) return;
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SYS_3DEndOverlay() {
    if (!Ready() || !sys3d::S().inFrame) return;
    glPopAttrib();
}

// ---- Clip planes: GL may offer more, the records hold six.

short SYS_GetMaxClipPlanes() {
    if (!Ready()) return 0;
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return static_cast<short>(std::clamp(n, 0, 6));
}

short SYS_SetClipEquation(short index, const double equation[4], short status) {
    if (!Ready()) return status;
    Frame& f = F();
    if (status == 0) {
        const double zero[4] = {0, 0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            f.planes[i] = ClipRecord{};
            glClipPlane(GL_CLIP_PLANE0 + i, zero);
            kxGL_Disable(GL_CLIP_PLANE0 + i);
        }
        return 0;
    }
    if (index < 0 || index > 5 || !equation) return status;
    ClipRecord& r = f.planes[index];
    r.state = 0;
    std::copy(equation, equation + 4, r.eq);
    glClipPlane(GL_CLIP_PLANE0 + index, r.eq);
    return 0;
}

void SYS_enableClipPlane(short i) {
    if (Ready() && i >= 0 && i < 6) kxGL_Enable(GL_CLIP_PLANE0 + i);
}

void SYS_disableClipPlane(short i) {
    if (Ready() && i >= 0 && i < 6) kxGL_Disable(GL_CLIP_PLANE0 + i);
}

short SYS_ClipPlaneIsEnabled(short i) {
    if (!Ready() || i < 0 || i >= 6) return 0;
    return glIsEnabled(GL_CLIP_PLANE0 + i) ? 1 : 0;
}

// ---- Lights

void SYS_Reset3DLights() {
    if (!Ready()) return;
    sys3d::State& s = sys3d::S();
    if (s.maxLights < 0) glGetIntegerv(GL_MAX_LIGHTS, &s.maxLights);
    for (int i = 0; i < s.maxLights; ++i)
        kxGL_Disable(GL_LIGHT0 + i);
    s.curLight = 0;
    const GLfloat none[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

namespace {

void Attenuate(GLenum slot, short id) {
    GLfloat k[3] = {1, 0, 0};
    if (id == 2 || id == 4) {
        k[0] = 0;
        k[1] = 1;
    } else if (id == 3 || id == 5) {
        k[0] = 0;
        k[2] = 1;
    }
    glLightf(slot, GL_CONSTANT_ATTENUATION, k[0]);
    glLightf(slot, GL_LINEAR_ATTENUATION, k[1]);
    glLightf(slot, GL_QUADRATIC_ATTENUATION, k[2]);
}

void Position(GLenum slot, Pt3D const& p, float w) {
    const GLfloat v[4] = {float(p.x), float(p.y), float(p.z), w};
    glLightfv(slot, GL_POSITION, v);
}

// The next slot with the light's colour, switched on.
GLenum TakeSlot(const GLfloat colour[4]) {
    sys3d::State& s = sys3d::S();
    const GLenum slot = GL_LIGHT0 + s.curLight++;
    const GLfloat none[4] = {0, 0, 0, 0};
    glLightfv(slot, GL_DIFFUSE, colour);
    glLightfv(slot, GL_SPECULAR, colour);
    glLightfv(slot, GL_AMBIENT, none);
    glLightf(slot, GL_SPOT_CUTOFF, 180);
    glLightf(slot, GL_SPOT_EXPONENT, 0);
    kxGL_Enable(slot);
    return slot;
}

} // namespace

short SYS_Add3DLight(Sys3DLight const& light) {
    if (!Ready()) return 0;
    sys3d::State& s = sys3d::S();
    const unsigned char kind = light.kind;
    const float k = static_cast<float>(light.intensity);
    const RGB8 c = light.colour;
    const GLfloat colour[4] = {c.red / 255.0f * k, c.green / 255.0f * k, c.blue / 255.0f * k, 1.0f};
    if (kind == Sys3DLight::kAmbient) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
        kxGL_Enable(GL_LIGHTING);
        return 1;
    }
    const long n = light.pts ? light.count : 0;
    const Pt3D first = light.position;
    const Pt3D direction = light.direction;
    switch (kind) {
    case Sys3DLight::kDistant:
    case Sys3DLight::kPoint:
    case Sys3DLight::kSpot:
        break;
    case Sys3DLight::kLine:
        if (n < 2) return 0;
        break;
    case Sys3DLight::kArea:
        if (n < 3) return 0;
        break;
    default:
        return 0;
    }
    if (s.maxLights < 0) glGetIntegerv(GL_MAX_LIGHTS, &s.maxLights);
    if (s.curLight >= s.maxLights) return 0;
    GLenum slot = TakeSlot(colour);
    switch (kind) {
    case Sys3DLight::kDistant:
        Position(slot, direction.neg(), 0);
        break;
    case Sys3DLight::kPoint:
        Position(slot, first, 1);
        Attenuate(slot, light.attenuation);
        break;
    case Sys3DLight::kSpot: {
        Position(slot, first, 1);
        const GLfloat d[3] = {float(direction.x), float(direction.y), float(direction.z)};
        glLightfv(slot, GL_SPOT_DIRECTION, d);
        glLightf(slot, GL_SPOT_CUTOFF, float(std::clamp(light.coneAngle / 2, 0.0, 90.0)));
        glLightf(slot, GL_SPOT_EXPONENT, float(std::clamp(light.beam, 0.0, 128.0)));
        Attenuate(slot, light.attenuation);
        break;
    }
    case Sys3DLight::kLine:
        Position(slot, first, 1);
        Attenuate(slot, light.attenuation);
        if (s.curLight < s.maxLights) {
            slot = TakeSlot(colour);
            Position(slot, light.pts[n - 1], 1);
            Attenuate(slot, light.attenuation);
        }
        break;
    case Sys3DLight::kArea: {
        const Pt3D& a = light.pts[0];
        const Pt3D& c = light.pts[2];
        Position(slot, Pt3D((a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2), 1);
        const GLfloat d[3] = {float(light.areaNormal.x), float(light.areaNormal.y),
                              float(light.areaNormal.z)};
        glLightfv(slot, GL_SPOT_DIRECTION, d);
        glLightf(slot, GL_SPOT_CUTOFF, 90);
        Attenuate(slot, light.attenuation);
        break;
    }
    default:
        break;
    }
    kxGL_Enable(GL_LIGHTING);
    return 1;
}

// ---- Environment map

namespace {

struct EnvTexture {
    bool (*find)(short, Sys3DPicture*) = nullptr;
    GLuint name = 0;
    uint64_t key = 0;
    const unsigned char* pixels = nullptr;
};

EnvTexture& Env() {
    static EnvTexture e;
    return e;
}

} // namespace

void SYS_Set3DEnvironmentSource(bool (*find)(short windowId, Sys3DPicture* out)) {
    Env().find = find;
}

short EnableEnvironmentMap2() {
    EnvTexture& e = Env();
    const SysAppStateRefs* state = SYS_AppState();
    if (!Ready() || !e.find || !state || !state->curWindow || *state->curWindow < 0) return 0;
    Sys3DPicture picture;
    if (!e.find(*state->curWindow, &picture) || !picture.rgba || picture.width <= 0 ||
        picture.height <= 0)
        return 0;
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Loaded again only when the picture changed.
    if (e.key != picture.key || e.pixels != picture.rgba) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.rgba);
        e.key = picture.key;
        e.pixels = picture.rgba;
    }
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    kxGL_Enable(GL_TEXTURE_GEN_S);
    kxGL_Enable(GL_TEXTURE_GEN_T);
    kxGL_Enable(GL_TEXTURE_2D);
    return 1;
}

short DisableEnvironmentMap2() {
    if (!Ready()) return 1;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    kxGL_Disable(GL_TEXTURE_GEN_S);
    kxGL_Disable(GL_TEXTURE_GEN_T);
    kxGL_Disable(GL_TEXTURE_2D);
    return 1;
}
