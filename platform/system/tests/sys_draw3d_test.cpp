// The 3D layer on Mesa: frames and their read-back, the clip and the viewport, the alphas and
// render methods, clip planes, lights, and the pixels of the primitives.

#include "draw3d_fixture.h"

#include "foundation/geometry/facet.h"
#include "foundation/logging/log.h"
#include "model/views/light.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw.h"
#include "platform/system/sys_timer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

// The model point whose window pixel centre is (x, y) for the fixture's camera.
Pt3D AtPixel(double x, double y, int width = 640, int height = 480) {
    // One model unit is 80 pixels and the origin lies mid-window, with y turned round because
    // window rows run downwards. Pixel (100, 100) of 640 x 480 becomes x = (100.5 - 320) / 80 =
    // -2.74375 and y = (240 - 100.5) / 80 = 1.74375. The half pixel aims at the centre, where
    // rounding cannot tip a point into the neighbouring pixel.
    return Pt3D((x + 0.5 - width / 2.0) / 80.0, (height / 2.0 - y - 0.5) / 80.0, 0);
}

// Reads a pixel of a port made without the fixture. If the port's pixels cannot be had, the answer
// has its top byte set and so equals no 24-bit colour: a failed read cannot pass for black.
uint32_t Draw3DTestPixel(SysWindow* port, int x, int y) {
    SysPortPixels px;
    if (!WM_BeginPixels(port, &px)) return 0xFF000000u;
    return px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFFu;
}

// Keeps the error messages of the log (for the whole program: the log owns its targets).
class ErrorList : public Log::IAppender {
public:
    // Thresholds are ignored; the selection by level happens in Append.
    void SetThreshold(Log::Level::Value) override {}
    void Append(Log::ILayout&, const Log::Message& message) override {
        if (message.GetLevel() == Log::Level::Error) Errors().push_back(message.GetText());
    }
    // Static, because the log keeps the appender beyond the test that added it. The list therefore
    // grows across tests, and a test clears it before it counts.
    static std::vector<std::string>& Errors() {
        static std::vector<std::string> errors;
        return errors;
    }
};

} // namespace

TEST(Draw3DWithoutGL, EveryCallThatNeedsGLAnswersZero) {
    WM_Reset();
    auto backend = std::make_unique<SysHeadlessBackend>(640, 480);
    // Has to be switched off before the backend is handed over, since the move leaves this pointer
    // empty.
    backend->glEnabled = false;
    SYS_SetBackend(std::move(backend));
    SysWindow* w = WM_NewOffscreen(64, 48);
    WM_SetPort(w);
    EXPECT_EQ(SYS_3DLibInit(Sys3DCamera{}), 0);
    EXPECT_EQ(SYS_3DAvailable(), 0);
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    // Three points of zeros, passed below both as the vertices and as the normals.
    const float v[9] = {};
    const double eq[4] = {1, 0, 0, 0};
    LightClass light(1, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 1);
    // The calls run here, in the order of the rows, while the array is being initialised; the loop
    // further down only compares what they answered. The port and the backend must therefore be in
    // place before this point.
    struct Case {
        const char* call;
        short result;
    } cases[] = {
        {"SYS_3DRepaint", SYS_3DRepaint(1, Sys3DCamera{}, 3)},
        {"Init3DDraw", Init3DDraw(Sys3DCamera{}, 3)},
        {"SYS_Set3DColor", SYS_Set3DColor(RGB8(1, 2, 3))},
        {"SYS_3DSetRenderMethod", SYS_3DSetRenderMethod(2)},
        {"SYS_3D_SetLineWidth", SYS_3D_SetLineWidth(3)},
        {"SYS_3D_SetLineStyle", SYS_3D_SetLineStyle(1)},
        {"SYS_3DSetWireframeDepth", SYS_3DSetWireframeDepth(0, Pt3D(0, 0, 1), 1)},
        {"SYS_GetMaxClipPlanes", SYS_GetMaxClipPlanes()},
        {"SYS_ClipPlaneIsEnabled", SYS_ClipPlaneIsEnabled(0)},
        {"SYS_Add3DLight", SYS_Add3DLight(LIGHT_For3D(light))},
        {"SYS_DrawPoint3D", SYS_DrawPoint3D(3, pts[0])},
        {"SYS_DrawFacetPtr", SYS_DrawFacetPtr(3, v, v, nullptr, 0, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.result, 0);
    }
    EXPECT_EQ(SYS_SetClipEquation(0, eq, 1), 1) << "answers status without a context";
    // Answers 1 even though it cannot draw, so the return value proves little; the pixel check
    // after it shows that the port stayed white.
    EXPECT_EQ(SYS_Draw3D(pts, 2), 1);
    EXPECT_EQ(Draw3DTestPixel(w, 10, 10), 0xFFFFFFu) << "nothing reached the port";
    WM_Reset();
}

// The context waits for the first call that draws: start-up and exit alone never make it (a
// program showing only 2D keeps the driver unmapped), and a context the backend offered but
// could not make takes 3D down at that first call. Start-up still collects the lights without
// sending them, so the default lights take their entity ids before any drawing is read.
TEST(Draw3DContext, IsMadeByTheFirstCallThatDraws) {
    // The hook is a lambda without captures, as a plain function pointer requires, so it can reach
    // the list only if that is static. Each case clears it.
    static std::vector<short> lightCalls;
    SYS_Set3DLightsHook([](short send) {
        lightCalls.push_back(send);
        return short(0);
    });
    // Claims GL like its base but refuses at the moment the context is wanted. It counts the
    // attempt, so the test can tell "never asked" from "asked and failed".
    class Failing : public SysHeadlessBackend {
    public:
        using SysHeadlessBackend::SysHeadlessBackend;
        bool MakeGLCurrent() override {
            ++glCurrentCalls;
            return false;
        }
    };
    struct Case {
        const char* name;
        bool makes; // the backend can make the context
    } cases[] = {{"a backend with GL", true}, {"a backend whose GL fails", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WM_Reset();
        std::unique_ptr<SysHeadlessBackend> backend =
            c.makes ? std::make_unique<SysHeadlessBackend>(640, 480)
                    : std::make_unique<Failing>(640, 480);
        // Ownership moves to SYS_SetBackend on the next line; this plain pointer stays behind to
        // read the call counter while the backend is installed.
        SysHeadlessBackend* b = backend.get();
        SYS_SetBackend(std::move(backend));
        SysWindow* w = WM_NewOffscreen(64, 48);
        WM_SetPort(w);
        lightCalls.clear();
        EXPECT_EQ(SYS_3DLibInit(Sys3DCamera{}), 1) << "offered";
        // Exactly one call of the hook, with 0 as its argument.
        EXPECT_EQ(lightCalls, std::vector<short>{0}) << "collected, not sent";
        EXPECT_EQ(SYS_3DLibExit(), 1);
        // Initialised a second time after the exit, so the counter below covers a whole start,
        // stop and restart without a context.
        EXPECT_EQ(SYS_3DLibInit(Sys3DCamera{}), 1);
        EXPECT_EQ(b->glCurrentCalls, 0) << "start-up and exit leave the context unmade";
        EXPECT_FALSE(SYS_3DContextMade());
        EXPECT_EQ(SYS_3DRepaint(1, Sys3DCamera{}, 16), c.makes ? 1 : 0);
        EXPECT_GT(b->glCurrentCalls, 0);
        EXPECT_EQ(SYS_3DContextMade(), c.makes);
        // Availability follows the outcome: a backend that failed had answered 1 at SYS_3DLibInit
        // and is reported as 0 from here on.
        EXPECT_EQ(SYS_3DAvailable(), c.makes ? 1 : 0);
        if (c.makes) SYS_3DRepaint(2, Sys3DCamera{}, 16);
        SYS_3DLibExit();
        WM_Reset();
    }
    // The hook and the backend are global, so both are taken back before another test runs.
    SYS_Set3DLightsHook(nullptr);
    SYS_SetBackend(nullptr);
}

using Draw3D = Draw3DTest;

TEST_F(Draw3D, AlphasAndRenderMethods) {
    // The preferences of the fixture set it from their default transparency, about 75 percent.
    EXPECT_NEAR(SYS_GetSelectTransparencyFactor(), 63.0f, 1.0f) << "as the preferences set it";
    EXPECT_EQ(SYS_3DAlpha(), 255);
    // 20 percent transparent leaves 0.8 x 255 = 204 of opacity in exact arithmetic; in single
    // precision the product ends just below that and is cut to 203.
    SYS_SetTransparencyFactor(20);
    EXPECT_EQ(SYS_3DAlpha(), 203) << "current at once; 0.2 in single precision falls short";
    SYS_SetSelectTransparencyFactor(50);
    // Half of 255 is 127.5, cut to 127.
    EXPECT_FLOAT_EQ(SYS_GetSelectTransparencyFactor(), 127.0f);
    EXPECT_EQ(SYS_3DAlpha(), 203) << "the selection alpha waits for its use";
    SYS_UseSelectTransparencyFactor();
    EXPECT_EQ(SYS_3DAlpha(), 127);
    SYS_SetSPTransparencyFactor(80);
    SYS_UseSPTransparencyFactor();
    // 80 percent leaves about 51, which again falls just short in single precision and is cut to
    // 50.
    EXPECT_EQ(SYS_3DAlpha(), 50);
    // The general factor was kept while the other two were in use: 203 comes back without being
    // set again.
    SYS_UseTransparencyFactor();
    EXPECT_EQ(SYS_3DAlpha(), 203);

    // Render methods need a context, unlike the alphas above, so a frame is opened only now.
    ASSERT_EQ(Open(), 1);
    struct Case {
        short method;
        short result;
        bool lit; // lighting afterwards, starting lit
    } cases[] = {{0, 0, true}, {10, 0, true}, {1, 1, false}, {2, 1, true},
                 {6, 1, true}, {7, 1, false}, {9, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Lighting is switched on before each call. A refused method, such as 0 or 10, must leave
        // it on, while the accepted methods 1, 7 and 9 must switch it off.
        glEnable(GL_LIGHTING);
        EXPECT_EQ(SYS_3DSetRenderMethod(c.method), c.result);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, c.lit);
    }
    End3DDraw();
}

TEST_F(Draw3D, BackgroundArrivesAndTheScrollBarBandsKeepTheirPixels) {
    prefs->m_color->m_background = RGB8(255, 0, 0);
    // Green marks the pixels that the frame does not write, red those that it does.
    Fill(window, 0x00FF00);
    ASSERT_EQ(Open(), 1);
    End3DDraw();
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    // The last pixel of the drawing, (624, 464) in a window of 640 x 480; the bands begin one
    // column and one row further on.
    EXPECT_EQ(Pixel(kWidth - 16, kHeight - 16), 0xFF0000u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Pixel(kWidth - 15 + i, 100), 0x00FF00u) << "right band";
        EXPECT_EQ(Pixel(100, kHeight - 15 + i), 0x00FF00u) << "bottom band";
    }
}

TEST_F(Draw3D, GradientRunsFromTheTopColourToTheBottomOne) {
    prefs->m_color->m_background = RGB8(0, 0, 255);
    prefs->m_color->m_background2 = RGB8(255, 255, 0);
    prefs->m_color->m_enableGradient = 1;
    ASSERT_EQ(Open(), 1);
    End3DDraw();
    const uint32_t top = Pixel(300, 0);
    // The lowest row above the scroll bar band. The limits leave a margin because a row's centre
    // need not lie exactly at an end of the gradient.
    const uint32_t low = Pixel(300, kHeight - 16);
    EXPECT_GT(top & 0xFF, 240u);
    EXPECT_LT(top >> 16, 10u);
    EXPECT_GT(low >> 16, 200u);
    EXPECT_LT(low & 0xFF, 60u);
}

TEST_F(Draw3D, AVertexLandsOnItsWindowPixel) {
    // At 80 pixels a unit this falls between the centres of columns 423 and 424 and of rows 195
    // and 196, so rounding may choose either neighbour. That is why the position is checked to
    // within one pixel.
    const Pt3D p(1.3, 0.55, 0);
    double wx = 0, wy = 0;
    ModToWin(p, kWidth, kHeight, &wx, &wy);
    ASSERT_EQ(Open(), 1);
    SYS_Set3DColor(RGB8(0, 0, 0));
    SYS_DrawPoint3D(1, p);
    End3DDraw();
    int found = 0;
    // The bands are left out: they are not part of the frame and could hold dark pixels of their
    // own.
    for (int y = 0; y < kHeight - 15; ++y)
        for (int x = 0; x < kWidth - 15; ++x)
            if (Pixel(x, y) == 0) {
                ++found;
                EXPECT_LE(std::abs(x - wx), 1.0);
                EXPECT_LE(std::abs(y - wy), 1.0);
            }
    // Guards the loop, whose checks would pass unseen if no pixel were black, and also catches a
    // point drawn twice or too large.
    EXPECT_EQ(found, 1);
}

// A camera over part of the content (a view that leaves out the scroll bars) maps its extents
// onto just that part: the viewport is the area and a point lands on the area's pixel.
TEST_F(Draw3D, TheDrawingAreaIsTheViewport) {
    SysWindow* port = NewPort(400, 200);
    struct Case {
        const char* name;
        // Left, top, right and bottom, with rows counted from the top. The viewport is x, y, width
        // and height, with y counted from the bottom as GL does: the area {20, 10, 320, 170} in
        // 200 rows starts at 200 - 170 = 30 and measures 300 x 160.
        int area[4];
        int viewport[4];
    } cases[] = {
        {"the content less the bands", {0, 0, 385, 185}, {0, 15, 385, 185}},
        {"an inset area", {20, 10, 320, 170}, {20, 30, 300, 160}},
        {"an area past the content stops at its edge", {0, 0, 900, 900}, {0, 0, 400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera is built for the part of the area that lies inside the 400 x 200 window, so
        // that its scale agrees with the viewport after the cut at the edge.
        const int aw = std::min(c.area[2], 400) - c.area[0];
        const int ah = std::min(c.area[3], 200) - c.area[1];
        Sys3DCamera camera = Camera(aw, ah);
        std::copy(c.area, c.area + 4, camera.area);
        Fill(port, 0xFFFFFF);
        ASSERT_EQ(Init3DDraw(camera, 3), 1);
        int vp[4];
        SYS_3DViewport(&vp[0], &vp[1], &vp[2], &vp[3]);
        EXPECT_EQ(std::vector<int>(vp, vp + 4), std::vector<int>(c.viewport, c.viewport + 4));
        const Pt3D p(0.7, -0.3, 0);
        double wx = 0, wy = 0;
        ModToWin(p, aw, ah, &wx, &wy);
        // ModToWin counts from the corner of the area, while PixelOf counts from the corner of the
        // window.
        wx += c.area[0];
        wy += c.area[1];
        SYS_Set3DColor(RGB8(0, 0, 0));
        SYS_DrawPoint3D(1, p);
        End3DDraw();
        int found = 0;
        for (int y = 0; y < 185; ++y)
            for (int x = 0; x < 385; ++x)
                if (PixelOf(port, x, y) == 0) {
                    ++found;
                    EXPECT_LE(std::abs(x - wx), 1.0);
                    EXPECT_LE(std::abs(y - wy), 1.0);
                }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(Draw3D, WindowClipFractionsAndViewport) {
    SysWindow* narrow = NewPort(400, 200);
    struct Case {
        short clip[4];
        // The visible part of the clip as fractions of its own width and height, with y measured
        // from the bottom. A clip from -100 to 100 is visible from column 0 on, so minx is 100 /
        // 200 = 0.5.
        Sys3DFractions fractions;
        int viewport[4];
    } cases[] = {
        {{-100, 0, 100, 50}, {0.5, 1, 0, 1}, {0, 150, 100, 50}},
        {{500, 0, 600, 50}, {0, -1.01, 0, 1}, {0, 0, 1, 1}}, // wholly to the right
        {{10, 10, 10, 50}, {0, 1, 0, 1}, {0, 0, 1, 1}},      // no width
        {{10, 10, 90, 10}, {0, 1, 0, 1}, {0, 0, 1, 1}},      // no height
        // Past the right and bottom edges the last column and row count as outside.
        {{300, 150, 500, 250}, {0, 0.495, 0.51, 1}, {300, 1, 99, 49}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip[0]);
        // Set before Init3DDraw, which works out the fractions and the viewport while it opens the
        // frame.
        SYS_Set3DWindowClip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        ASSERT_EQ(Init3DDraw(Camera(400, 200), 3), 1);
        const Sys3DFractions f = SYS_3DFractions();
        EXPECT_DOUBLE_EQ(f.minx, c.fractions.minx);
        EXPECT_DOUBLE_EQ(f.maxx, c.fractions.maxx);
        EXPECT_DOUBLE_EQ(f.miny, c.fractions.miny);
        EXPECT_DOUBLE_EQ(f.maxy, c.fractions.maxy);
        int vp[4];
        SYS_3DViewport(&vp[0], &vp[1], &vp[2], &vp[3]);
        EXPECT_EQ(std::vector<int>(vp, vp + 4), std::vector<int>(c.viewport, c.viewport + 4));
        End3DDraw();
    }

    // Only the columns and rows of the clip inside the window change.
    prefs->m_color->m_background = RGB8(255, 0, 0);
    Fill(narrow, 0x00FF00);
    SYS_Set3DWindowClip(-100, 0, 100, 50);
    ASSERT_EQ(Init3DDraw(Camera(400, 200), 3), 1);
    End3DDraw();
    // Steps of 7 and 3 sample the window on both sides of the clip without visiting all 80000
    // pixels.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 400; x += 3) {
            const bool inside = x < 100 && y < 50;
            ASSERT_EQ(PixelOf(narrow, x, y), inside ? 0xFF0000u : 0x00FF00u) << x << "," << y;
        }
    SYS_Set3DWindowClip(-1, 0, 0, 0);
}

// A drawing view's frame paints its bodies over what the window shows under its clip, not over
// what an older frame left in the buffer, and its bodies are not hidden by that frame's depths.
TEST_F(Draw3D, ADrawingViewsFrameKeepsTheWindowUnderItAndStartsItsDepthAfresh) {
    SysWindow* port = NewPort(400, 200);
    // An older frame: red background and a near blue square over the middle.
    prefs->m_color->m_background = RGB8(255, 0, 0);
    ASSERT_EQ(Init3DDraw(Camera(400, 200), 3), 1);
    // Method 1 draws unlit, so the colours set here reach the pixels unchanged and can be compared
    // exactly.
    SYS_3DSetRenderMethod(1);
    SYS_Set3DColor(RGB8(0, 0, 255));
    // At z = 5 this lies nearer to the viewer than the black square at z = -5 drawn later. Had its
    // depths survived, they would hide that square.
    SYS_drawUnculledQuad(Pt3D(-1, -1, 5), Pt3D(1, -1, 5), Pt3D(1, 1, 5), Pt3D(-1, 1, 5), nullptr);
    End3DDraw();
    // The window since then: green.
    Fill(port, 0x00FF00);
    Sys3DCamera own = Camera(400, 200);
    // Marks the frame as one painted over existing content; without it the red background would be
    // laid down again under the clip.
    own.ownedByDrawingView = 1;
    SYS_Set3DWindowClip(100, 50, 300, 150);
    ASSERT_EQ(Init3DDraw(own, 3), 1);
    SYS_3DSetRenderMethod(1);
    // A far black square over the left half of the clip.
    SYS_Set3DColor(RGB8(0, 0, 0));
    SYS_drawUnculledQuad(Pt3D(-1.2, -0.5, -5), Pt3D(0, -0.5, -5), Pt3D(0, 0.5, -5),
                         Pt3D(-1.2, 0.5, -5), nullptr);
    End3DDraw();
    // The clip is set apart from any frame, so it is put back once the frame is closed.
    SYS_Set3DWindowClip(-1, 0, 0, 0);
    struct Case {
        int x, y;
        uint32_t rgb;
    } const cases[] = {
        {175, 100, 0x000000}, // the far square, where the older frame's near one lay
        {250, 100, 0x00FF00}, // the window under the clip
        {110, 55, 0x00FF00},
        {50, 100, 0x00FF00}, // outside the clip
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelOf(port, c.x, c.y), c.rgb) << c.x << "," << c.y;
}

TEST_F(Draw3D, ClipEquationsKeepToTheirSixRecords) {
    ASSERT_EQ(Open(), 1);
    EXPECT_LE(SYS_GetMaxClipPlanes(), 6);
    EXPECT_GE(SYS_GetMaxClipPlanes(), 1);
    const double eq[4] = {1, 0, 0, 0};
    // A refused index answers 1 here, whereas the accepted index 2 further down answers 0.
    EXPECT_EQ(SYS_SetClipEquation(6, eq, 1), 1);
    EXPECT_EQ(SYS_SetClipEquation(-1, eq, 1), 1);
    // Filled with 9 so that the read must overwrite it. GL starts every clip plane at zero, so a 0
    // afterwards means that the refused call did not load plane 6.
    GLdouble loaded[4] = {9, 9, 9, 9};
    glGetClipPlane(GL_CLIP_PLANE0 + 6, loaded);
    EXPECT_EQ(loaded[0], 0.0) << "plane 6 of the implementation is untouched";
    SYS_enableClipPlane(6);
    SYS_enableClipPlane(-1);
    // Asked of GL itself, because SYS_ClipPlaneIsEnabled answers 0 for an index out of range in
    // any case.
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + 6));
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(6), 0);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(-3), 0);

    EXPECT_EQ(SYS_SetClipEquation(2, eq, 1), 0);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 0) << "loaded, not switched on";
    SYS_enableClipPlane(2);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 1);
    SYS_disableClipPlane(2);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 0);
    End3DDraw();

    // A frame switches on the recorded planes when the render options ask for them.
    RenderOptions.useClipPlanes = 1;
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 1);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(1), 0);
    // The index passed is 0, yet plane 2 goes off as well: with status 0 the index does not limit
    // the reset.
    EXPECT_EQ(SYS_SetClipEquation(0, eq, 0), 0);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 0) << "status 0 resets all";
    End3DDraw();
}

TEST_F(Draw3D, LightsFillTheSlotsAndNoMore) {
    ASSERT_EQ(Open(), 1);
    // GL transforms a light's position by the modelview matrix current when it is set. With the
    // identity loaded, the positions read back equal the ones put in.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SYS_Reset3DLights();
    GLint slots = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &slots);
    ASSERT_EQ(slots, 8);
    // Takes slots 0 to 6, so the line light after it finds just slot 7 free.
    for (int i = 0; i < 7; ++i) {
        LightClass point(1, Pt3D(i, 0, 5), Pt3D(0, 0, -1), 1);
        EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(point)), 1);
    }
    // A line light with one slot left lights its first point.
    LightClass line(5, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1);
    Pt3D ends[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    line.AssignPts(ends, 2);
    EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(line)), 1);
    GLfloat pos[4] = {};
    // The line's first point is (1, 2, 3); its second would have shown 4 and 6.
    glGetLightfv(GL_LIGHT7, GL_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 1);
    EXPECT_FLOAT_EQ(pos[2], 3);
    LightClass ninth(1, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 1);
    EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(ninth)), 0) << "no slot left";

    // Ambient lights use no slot; the second replaces the first.
    LightClass ambient(4, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1);
    ambient.Color(RGB8(255, 0, 0));
    EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(ambient)), 1);
    // The same light is added twice with another colour. Red must read 0, not 1, which tells
    // replacing from adding up, and full blue at intensity 0.5 must read 0.5.
    ambient.Color(RGB8(0, 0, 255));
    ambient.m_intensity = 0.5;
    EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(ambient)), 1);
    GLfloat model[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model);
    EXPECT_FLOAT_EQ(model[0], 0);
    EXPECT_FLOAT_EQ(model[2], 0.5f);

    // Lights with too few points, or of no known kind, are not added.
    SYS_Reset3DLights();
    // Kind 5 is refused with one point and kind 6 with two, each one short of what is accepted
    // elsewhere in this test. Kinds 3 and 9 stand for the unknown ones, and 9 is refused even with
    // three points.
    struct Case {
        unsigned char kind;
        int points;
    } refused[] = {{5, 1}, {5, 0}, {6, 2}, {6, 0}, {3, 1}, {9, 3}};
    Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    for (const Case& c : refused) {
        SCOPED_TRACE(int(c.kind));
        LightClass l(c.kind, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1);
        l.AssignPts(three, c.points);
        EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(l)), 0);
    }
    // A refused light must not leave its slot switched on, and the next accepted one must still
    // get slot 0.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    LightClass area(6, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1);
    area.AssignPts(three, 3);
    EXPECT_EQ(SYS_Add3DLight(LIGHT_For3D(area)), 1);
    // Halfway between (0, 0, 0) and (1, 1, 0). The mean of all three points would give 2/3 for x
    // instead.
    glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 0.5f) << "the middle of points 0 and 2";
    End3DDraw();
}

TEST_F(Draw3D, LinesDrawOnlyWithTwoPointsAndStippleFourOnFourOff) {
    ASSERT_EQ(Open(), 1);
    SYS_Set3DColor(RGB8(0, 0, 0));
    const Pt3D one[1] = {AtPixel(100, 100)};
    EXPECT_EQ(SYS_Draw3D(one, 1), 1);
    End3DDraw();
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu) << "one point draws nothing";

    ASSERT_EQ(Open(), 1);
    SYS_Set3DColor(RGB8(0, 0, 0));
    EXPECT_EQ(SYS_3D_SetLineStyle(1), 1);
    const Pt3D dashed[2] = {AtPixel(40, 100), AtPixel(300, 100)};
    EXPECT_EQ(SYS_Draw3D(dashed, 2), 1);
    // Back to an unbroken line before the second one, because the style holds until it is changed.
    SYS_3D_SetLineStyle(0);
    const DPt3D solid[2] = {DPt3D(AtPixel(40, 200)), DPt3D(AtPixel(300, 200))};
    EXPECT_EQ(SYS_Draw3D(solid, 2), 1);
    End3DDraw();
    std::vector<int> runs; // alternating lengths of drawn and blank pixels
    bool on = true;
    int length = 0;
    for (int x = 40; x < 300; ++x) {
        const bool drawn = Pixel(x, 100) == 0;
        // The first pixel decides what the first run is, so the test does not depend on whether
        // the pattern begins with a drawn or a blank part.
        if (x == 40) on = drawn;
        if (drawn == on) {
            ++length;
        } else {
            // A run is stored when it ends. The one still open at x = 300 is never stored, since
            // it may be cut short.
            runs.push_back(length);
            on = drawn;
            length = 1;
        }
    }
    // 260 pixels in runs of four make about 65 of them. An unbroken or missing line would give
    // almost none, and the loop below would have nothing to check.
    ASSERT_GT(runs.size(), 20u);
    // Starts at 1 because the first run may begin in the middle of the pattern.
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], 4) << "run " << i;
    // Leaves out the end columns, since GL's rules for lines need not light the last pixel.
    for (int x = 41; x < 299; ++x)
        ASSERT_EQ(Pixel(x, 200), 0u) << x;
}

TEST_F(Draw3D, MarkerBitmapsDrawTheirRows) {
    struct Case {
        short kind;
        std::vector<uint8_t> rows; // bottom first
        // The column and row of the bitmap that land on the raster position, counted from the left
        // and from the bottom.
        int ox, oy;
    } cases[] = {
        {10, {0x10, 0x10, 0x7C, 0x10, 0x10}, 3, 2},
        {11, {0x44, 0x28, 0x10, 0x28, 0x44}, 3, 2},
        {12, {0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C}, 3, 3},
        {13, {0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}, 3, 3},
        {9, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Open(), 1);
        SYS_Set3DColor(RGB8(0, 0, 0));
        EXPECT_EQ(SYS_DrawPointBitMap(c.kind, AtPixel(100, 100)), 1);
        End3DDraw();
        // The raster position is the centre of pixel (100, 100); GL rows run upwards.
        const int glY = kHeight - 1 - 100;
        // A square of 30 x 30 pixels round the marker is compared in full, so stray pixels beside
        // the bitmap fail as well as missing ones.
        for (int y = 85; y < 115; ++y)
            for (int x = 85; x < 115; ++x) {
                const int col = x - (100 - c.ox);
                // For kind 10 the window row 100 is GL row 379, so row = 379 - (379 - 2) = 2. That
                // byte, 0x7C, has columns 1 to 5 set, which darkens x = 98 to 102.
                const int row = (kHeight - 1 - y) - (glY - c.oy);
                // The bounds are tested first, because the shift and the index after them are
                // valid only inside the bitmap.
                const bool set = col >= 0 && col < 8 && row >= 0 &&
                                 row < static_cast<int>(c.rows.size()) &&
                                 (c.rows[size_t(row)] & (0x80 >> col));
                ASSERT_EQ(Pixel(x, y), set ? 0u : 0xFFFFFFu) << x << "," << y;
            }
    }
}

TEST_F(Draw3D, IndexedFacetsSkipBadIndicesAndShowBrokenNormalsInRed) {
    LightClass ambient(4, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1);
    DPt3D vertices[4] = {DPt3D(AtPixel(100, 300)), DPt3D(AtPixel(200, 300)),
                         DPt3D(AtPixel(100, 200)), DPt3D(AtPixel(400, 100))};
    // Normal 0 has no length and counts as broken; normal 1 is a proper one.
    DPt3D normals[2] = {DPt3D(0, 0, 0), DPt3D(0, 0, 1)};
    // Three vertex indices, then three normal indices, each list closed by -1.
    FacetStruct broken{{0, 1, 2, -1}, {0, 0, 0, -1}, 0, nullptr};
    // Each row has one fault: vertex 7 of 4, normal 2 of 2, and a list that starts with the
    // closing -1.
    FacetStruct outside[3] = {{{0, 1, 7, -1}, {1, 1, 1, -1}, 0, nullptr},
                              {{0, 1, 3, -1}, {1, 1, 2, -1}, 0, nullptr},
                              {{-1, 1, 3, -1}, {1, 1, 1, -1}, 0, nullptr}};

    ASSERT_EQ(Open(), 1);
    SYS_Reset3DLights();
    SYS_Add3DLight(LIGHT_For3D(ambient));
    SYS_Set3DColor(RGB8(0, 0, 200));
    EXPECT_EQ(SYS_DrawFacetPtr(&broken, 1, vertices, 4, normals, 2, 1, nullptr, 3, nullptr, 0), 1);
    // The array is changed in place, so the zero normal is already gone when the same array is
    // passed to the next call.
    EXPECT_EQ(normals[0].z, 1.0f) << "the caller's normal is mended";
    unsigned char rgba[4] = {};
    // Read from GL while the frame is open, since the alpha of 128 is lost in the window's 24-bit
    // colour. GL rows run upwards, so window row 280 becomes 199.
    glReadPixels(130, kHeight - 1 - 280, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(std::vector<int>(rgba, rgba + 4), (std::vector<int>{255, 10, 10, 128}));
    // The next call draws in the colour before; facets with indices outside the arrays are
    // skipped (they come from files).
    EXPECT_EQ(SYS_DrawFacetPtr(outside, 3, vertices, 4, normals, 2, 1, nullptr, 3, nullptr, 0), 1);
    // The red of the broken facet must not stay behind: the current colour is again the blue of
    // 200 set before the first call.
    GLfloat current[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_NEAR(current[2], 200 / 255.0, 1e-3);
    EXPECT_NEAR(current[0], 0, 1e-3);
    End3DDraw();
    EXPECT_EQ(Pixel(130, 280), 0xFF0A0Au);
    EXPECT_EQ(Pixel(350, 150), 0xFFFFFFu) << "no facet reached the far vertex";
    // Without a facet to draw the answer is 0, not 1.
    EXPECT_EQ(SYS_DrawFacetPtr(&broken, 0, vertices, 4, normals, 2, 1, nullptr, 3, nullptr, 0), 0);
}

TEST_F(Draw3D, ModeTwoGivesDegenerateFacetsAnUpNormal) {
    ASSERT_EQ(Open(), 1);
    // The three points lie on one line, so the edges have no cross product to take a normal from.
    DPt3D vertices[3] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(2, 0, 0)};
    DPt3D normals[1] = {DPt3D(1, 0, 0)};
    FacetStruct line{{0, 1, 2, -1}, {0, 0, 0, -1}, 0, nullptr};
    EXPECT_EQ(SYS_DrawFacetPtr(&line, 1, vertices, 3, normals, 1, 2, nullptr, 2, nullptr, 0), 1);
    // GL keeps the last normal sent, which is how the one chosen for the facet can be read back.
    GLfloat n[3] = {};
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_FLOAT_EQ(n[2], 1);
    EXPECT_EQ(normals[0].x, 1.0f) << "mode 2 leaves the corner normals alone";
    End3DDraw();
}

TEST_F(Draw3D, CylinderLinesDrawThreeQuartersOfTheirSegments) {
    ASSERT_EQ(Open(), 1);
    // The result is the count times 3/4, rounded down: 3 points give 2.25 and so 2 segments, 2
    // points give 1.5 and so 1.
    struct Case {
        long count;
        long segments;
    } cases[] = {{40, 30}, {4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 0}};
    Pt3D ring[40];
    for (int i = 0; i < 40; ++i)
        ring[i] = Pt3D(std::cos(i * 0.15), std::sin(i * 0.15), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(DrawCylinderLine(ring, c.count, 0.1, nullptr), c.segments);
    }
    // A radius of 0 or a null array draws no segments and answers 0.
    EXPECT_EQ(DrawCylinderLine(ring, 40, 0, nullptr), 0);
    EXPECT_EQ(DrawCylinderLine(nullptr, 40, 0.1, nullptr), 0);
    End3DDraw();

    // A rotate marker of size 0 draws nothing; one of some size draws.
    const std::vector<uint32_t> white = Snapshot(window, kWidth, kHeight);
    ASSERT_EQ(Open(), 1);
    SYS_Set3DColor(RGB8(0, 0, 0));
    Draw3DRotateMarker(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0);
    End3DDraw();
    EXPECT_EQ(Snapshot(window, kWidth, kHeight), white);
    ASSERT_EQ(Open(), 1);
    SYS_Set3DColor(RGB8(0, 0, 0));
    Draw3DRotateMarker(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1);
    // Its foot is at pixel (80, 400), and the shaft runs upwards from there: (80, 360), checked
    // below, lies half a unit above the foot.
    Draw3DDragMarker(Pt3D(-3, -2, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 0.1);
    End3DDraw();
    EXPECT_NE(Pixel(320, 160), 0xFFFFFFu) << "the ring passes through (0, 1)";
    EXPECT_NE(Pixel(80, 360), 0xFFFFFFu) << "the drag arrow's shaft";
}

TEST_F(Draw3D, WindowsShareTheContextAndKeepTheirOwnFramebuffers) {
    SysWindow* small = NewPort(320, 240);
    WM_SetPort(window);
    ASSERT_EQ(Open(), 1);
    SYS_3DSetRenderMethod(1);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    // The colour is recorded in the list with the corners, so replaying it in another window needs
    // no colour set there.
    glColor3ub(10, 120, 200);
    glBegin(GL_QUADS);
    glVertex3d(-1, -1, 0);
    glVertex3d(1, -1, 0);
    glVertex3d(1, 1, 0);
    glVertex3d(-1, 1, 0);
    glEnd();
    glEndList();
    glCallList(list);
    End3DDraw();

    WM_SetPort(small);
    // Half as large in both directions but with the same 80 pixels to a unit, so the list must
    // cover equally many pixels here as in the large window.
    ASSERT_EQ(Init3DDraw(Camera(320, 240), 9), 1);
    SYS_3DSetRenderMethod(1);
    glCallList(list);
    End3DDraw();
    // Compared about the centre of each window. The square reaches 80 pixels out and the loop 90,
    // so its edges and the background beside them are covered too.
    for (int y = -90; y < 90; y += 9)
        for (int x = -90; x < 90; x += 9)
            ASSERT_EQ(PixelOf(small, 160 + x, 120 + y), Pixel(320 + x, 240 + y)) << x << "," << y;
    EXPECT_EQ(PixelOf(small, 160, 120), 0x0A78C8u);

    // Each window keeps its buffer; another size remakes only that window's.
    unsigned bigName = 0, smallName = 0;
    int w = 0, h = 0;
    ASSERT_TRUE(SYS_3DFramebufferInfo(window->handle, &bigName, &w, &h));
    EXPECT_EQ(w, kWidth);
    ASSERT_TRUE(SYS_3DFramebufferInfo(small->handle, &smallName, &w, &h));
    EXPECT_EQ(w, 320);
    EXPECT_NE(bigName, smallName);
    small->content.right = 200; // the window resized
    // The new size takes effect when a frame is opened, so the buffer is asked about only after
    // one.
    ASSERT_EQ(Init3DDraw(Camera(200, 240), 9), 1);
    End3DDraw();
    // Results that are not wanted may be passed as null.
    ASSERT_TRUE(SYS_3DFramebufferInfo(small->handle, nullptr, &w, &h));
    EXPECT_EQ(w, 200);
    unsigned name = 0;
    ASSERT_TRUE(SYS_3DFramebufferInfo(window->handle, &name, &w, &h));
    EXPECT_EQ(name, bigName);
    EXPECT_EQ(w, kWidth);

    // Deleting an entity's list clears its id.
    EntData ent;
    ent.DisplayList(list);
    // The id is cleared along with the list, so the entity cannot go on to call or delete a name
    // that GL may give out again.
    SYS_DeleteList(&ent);
    EXPECT_EQ(ent.DisplayList(), 0u);
    EXPECT_FALSE(glIsList(list));
}

// A window's depth buffer costs as much as its colour: frames of lines painted in the order
// drawn make none; the first frame that draws with the depth test on makes it, and there the
// nearer face hides the farther drawn after it as it always did.
TEST_F(Draw3D, TheDepthBufferIsMadeByTheFirstFrameThatTestsDepth) {
    // Row 100 lies above both squares, which begin at rows 160 and 200, so the line's colour can
    // be checked with and without them.
    const Pt3D across[2] = {AtPixel(40, 100), AtPixel(600, 100)};
    struct Case {
        const char* name;
        short mode;
        bool faces;     // a near blue square, then a far black one over it
        // The cases build on each other: the window keeps its buffer, so the last one still has
        // the depth made by the shaded frame before it.
        bool depthMade; // after the frame
    } const cases[] = {
        {"a wireframe of lines", 1, false, false},
        {"a hidden-line frame of lines", 7, false, false},
        {"shaded faces", 3, true, true},
        {"a wireframe after the depth was made", 1, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open(c.mode), 1);
        SYS_Set3DColor(RGB8(255, 0, 0));
        EXPECT_EQ(SYS_Draw3D(across, 2), 1);
        if (c.faces) {
            SYS_3DSetRenderMethod(1);
            SYS_Set3DColor(RGB8(0, 0, 255));
            SYS_drawUnculledQuad(Pt3D(-1, -1, 5), Pt3D(1, -1, 5), Pt3D(1, 1, 5), Pt3D(-1, 1, 5),
                                 nullptr);
            SYS_Set3DColor(RGB8(0, 0, 0));
            // Drawn second although it lies farther away. In the order of drawing alone it would
            // cover the middle of the blue square; the depth test has to prevent that.
            SYS_drawUnculledQuad(Pt3D(-2, -0.5, -5), Pt3D(2, -0.5, -5), Pt3D(2, 0.5, -5),
                                 Pt3D(-2, 0.5, -5), nullptr);
        }
        End3DDraw();
        EXPECT_EQ(SYS_3DFramebufferHasDepth(window->handle), c.depthMade);
        EXPECT_EQ(Pixel(100, 100), 0xFF0000u) << "the line";
        if (c.faces) {
            // The black square spans columns 160 to 480 and the blue one 240 to 400, so column 200
            // shows black alone and column 320 has both.
            EXPECT_EQ(Pixel(200, 260), 0u) << "the far square alone";
            EXPECT_EQ(Pixel(320, 260), 0x0000FFu) << "the near square over the far one";
        }
    }
    // Another size remakes the buffer without depth until a frame tests depth again.
    window->content.right -= 40;
    ASSERT_EQ(Init3DDraw(Camera(kWidth - 40, kHeight), 1), 1);
    EXPECT_EQ(SYS_Draw3D(across, 2), 1);
    End3DDraw();
    EXPECT_FALSE(SYS_3DFramebufferHasDepth(window->handle));
}

// Between frames the window holds its pixels: a second without a frame gives the framebuffer
// back, every frame before that keeps it, and the next frame makes it again.
TEST_F(Draw3D, AFramebufferIsGivenBackAfterASecondWithoutFrames) {
    // The destructor returns to the system clock even when an ASSERT leaves the test early, so
    // later tests do not inherit a clock that stands still.
    struct ManualClock {
        ManualClock() { SYS_UseManualClock(1000); }
        ~ManualClock() { SYS_UseSystemClock(); }
    } clock;
    // Moving the clock alone gives nothing back; the timers have to be run by hand to notice the
    // new time. Sixty ticks make a second.
    const auto wait = [](unsigned ticks) {
        SYS_AdvanceManualClock(ticks);
        kvoTimer::_Timers.TickTock();
    };
    // An ASSERT in here leaves only the lambda, not the test around it.
    const auto frame = [&](RGB8 colour) {
        prefs->m_color->m_background = colour;
        ASSERT_EQ(Open(), 1);
        End3DDraw();
    };
    frame(RGB8(255, 0, 0));
    struct Case {
        const char* name;
        unsigned ticks; // waited after the last frame
        bool frameAfter;
        bool kept;
    } const cases[] = {
        {"most of a second", 59, false, true},
        {"a frame within the second starts it again", 59, true, true},
        {"a second after that frame", 1, false, true},
        {"a whole second", 60, false, false},
        {"longer still", 600, false, false},
    };
    // The waits add up from case to case. One tick after the green frame the buffer is still
    // there; the 60 ticks that follow make 61 without a frame and give it back.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        wait(c.ticks);
        if (c.frameAfter) frame(RGB8(0, 255, 0));
        EXPECT_EQ(SYS_3DFramebufferInfo(window->handle, nullptr, nullptr, nullptr), c.kept);
    }
    // The pixels were copied to the window when the frame closed, so they outlast the framebuffer.
    EXPECT_EQ(Pixel(100, 100), 0x00FF00u) << "the window keeps the last frame";
    frame(RGB8(0, 0, 255));
    int w = 0, h = 0;
    EXPECT_TRUE(SYS_3DFramebufferInfo(window->handle, nullptr, &w, &h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(Pixel(100, 100), 0x0000FFu) << "the next frame draws in a new buffer";
}

TEST_F(Draw3D, GridDotsSitOnPixelCentresAndStopOutsideTheWindow) {
    ASSERT_EQ(Open(), 1);
    SYS_Set3DColor(RGB8(0, 0, 0));
    // Off by 0.32 and 0.24 of a pixel, less than half, so the nearest centre is still that of
    // pixel (100, 100).
    Pt3D start = AtPixel(100, 100) + Pt3D(0.004, -0.003, 0); // off the centre
    SYS_DrawDotLine(5, start, Pt3D(0.1, 0, 0));              // 8 pixels apart
    // The window ends at x = -4, so -5 lies 80 pixels to the left of it.
    Pt3D outside(-5, 0, 0);
    SYS_DrawDotLine(5, outside, Pt3D(0.1, 0, 0));
    EXPECT_EQ(outside.x, -5.0) << "left of the window: nothing, start kept";
    End3DDraw();
    // The start is moved on past the row: five steps of 8 pixels lead from 100 to 140, and from
    // the pixel's centre, not from the shifted start.
    const Pt3D after = AtPixel(140, 100);
    EXPECT_NEAR(start.x, after.x, 1e-6);
    EXPECT_NEAR(start.y, after.y, 1e-6);
    std::vector<int> dark;
    // A dot may cover row 99 as well as row 100. Each column counts once if either is dark, so the
    // total is the width of the dots.
    for (int x = 90; x < 150; ++x)
        if (Pixel(x, 100) == 0 || Pixel(x, 99) == 0) dark.push_back(x);
    EXPECT_EQ(dark.size(), 10u) << "five dots of 2 pixels";
    // Looks down the left edge for dots of the row that began outside the window.
    for (int y = 0; y < kHeight - 15; y += 5)
        EXPECT_EQ(Pixel(5, y), 0xFFFFFFu);
}

TEST_F(Draw3D, StateSwitchesTakeEffect) {
    short lightCalls = 0;
    // The hook can capture nothing, so it reaches the local counter through a static pointer. The
    // hook is removed below before the counter goes out of scope.
    static short* calls = nullptr;
    calls = &lightCalls;
    SYS_Set3DLightsHook([](short) -> short { return ++*calls; });
    struct Case {
        short mode;
        // Counted over all frames so far: modes 9 and 7 never ask for lights, mode 2 asks once and
        // mode 3 once more.
        short lightCalls; // after the frame
    } modes[] = {{9, 0}, {7, 0}, {2, 1}, {3, 2}};
    for (const Case& c : modes) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(Open(c.mode), 1);
        EXPECT_EQ(lightCalls, c.lightCalls);
        GLint shade = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(shade, c.mode == 2 || c.mode == 7 ? GL_FLAT : GL_SMOOTH);
        End3DDraw();
    }
    SYS_Set3DLightsHook(nullptr);

    ASSERT_EQ(Open(), 1);
    // Sets a known width first, because the next call answers the width that it replaces.
    SYS_3D_SetLineWidth(1);
    EXPECT_EQ(SYS_3D_SetLineWidth(4), 1);
    EXPECT_EQ(SYS_3D_SetLineWidth(2), 4) << "the previous width";
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);

    // Switching depth writes off also switches blending on, and switching them on again ends it;
    // both are checked as a pair.
    SYS_ZMask(0);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    SYS_ZMask(1);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    SYS_ZBuffer(0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    SYS_ZBuffer(1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // Anti-aliasing only when the render options ask for it; the colour keeps its alpha apart.
    SYS_SetTransparencyFactor(50);
    SYS_Set3DColor(RGB8(10, 20, 30));
    // Without the render option this call must change nothing, so it is made once before the
    // option is set and once after.
    SetAntiAlias(1);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    RenderOptions.antiAlias = 1;
    SetAntiAlias(1);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // While smoothing is on the colour is sent opaque. Switching it off brings back the alpha of
    // 127 from the factor of 50 percent.
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    SetAntiAlias(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[3], 127 / 255.0, 1e-4);
    EXPECT_NEAR(colour[2], 30 / 255.0, 1e-4);

    // The wireframe offset moves the transform forward or back.
    GLdouble before[16], after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    SYS_PushMatrix();
    // Moves 0.5 forward, and the next call 0.25 back, which leaves 0.25. GL stores the matrix by
    // columns, so element 14 is the shift in z.
    EXPECT_EQ(SYS_3DSetWireframeDepth(0, Pt3D(0, 0, 0.5), 1), 1);
    SYS_3DSetWireframeDepth(0, Pt3D(0, 0, 0.25), 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    EXPECT_NEAR(after[14] - before[14], 0.25, 1e-9);
    SYS_PopMatrix();
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    // Compared exactly: the saved matrix returns as it was, with no arithmetic to round it.
    EXPECT_EQ(after[14], before[14]);
    End3DDraw();
}

TEST_F(Draw3D, EnvironmentMapTexturesWithTheWindowsPicture) {
    // Static because the source hands out a pointer to these bytes, which must stay valid after
    // the callback returns.
    static const unsigned char green[2 * 2 * 4] = {0, 200, 0, 255, 0, 200, 0, 255,
                                                   0, 200, 0, 255, 0, 200, 0, 255};
    SYS_Set3DEnvironmentSource([](short id, Sys3DPicture* out) {
        // Only window 3 has a picture; for any other the source declines and the map must stay
        // off.
        if (id != 3) return false;
        out->rgba = green;
        out->width = 2;
        out->height = 2;
        out->key = 1;
        return true;
    });
    ASSERT_EQ(Open(), 1);
    fields.curWindow = -1;
    EXPECT_EQ(EnableEnvironmentMap2(), 0) << "no drawing window";
    fields.curWindow = 4;
    EXPECT_EQ(EnableEnvironmentMap2(), 0) << "a window without a picture";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    fields.curWindow = 3;
    EXPECT_EQ(EnableEnvironmentMap2(), 1);
    // GL works out the texture coordinates itself, so the quad below passes only corners and a
    // normal.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    SYS_3DSetRenderMethod(1);
    // Red on purpose: the quad comes out in the picture's green, so the texture replaces this
    // colour, and the triangle after it shows the red again.
    SYS_Set3DColor(RGB8(200, 0, 0));
    const Pt3D n(0, 0, 1);
    SYS_drawUnculledQuad(AtPixel(100, 100), AtPixel(200, 100), AtPixel(200, 200), AtPixel(100, 200),
                         &n);
    EXPECT_EQ(DisableEnvironmentMap2(), 1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    SYS_drawUnculledTriangle(AtPixel(300, 100), AtPixel(400, 100), AtPixel(300, 200), &n);
    End3DDraw();
    EXPECT_EQ(Pixel(150, 150), 0x00C800u) << "the picture's colour";
    EXPECT_EQ(Pixel(320, 120), 0xC80000u) << "untextured again";
    SYS_Set3DEnvironmentSource(nullptr);
}

TEST_F(Draw3D, PerspectiveLooksAtTheCentreOfTheExtents) {
    struct Case {
        double left, right; // the window's extents in x; y from -3 to 3
        // The middle of the extents: from 0 to 8 it is x = 4, and from -10 to -2 it is x = -6.
        Pt3D centre;        // the model point that should land mid-window
    } cases[] = {{-4, 4, Pt3D(0, 0, 0)}, {0, 8, Pt3D(4, 0, 0)}, {-10, -2, Pt3D(-6, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Sys3DCamera camera = Camera(kWidth, kHeight);
        camera.perspective = 1;
        camera.winExtents[0] = c.left;
        camera.winExtents[2] = c.right;
        ASSERT_EQ(Init3DDraw(camera, 9), 1);
        SYS_Set3DColor(RGB8(0, 0, 0));
        SYS_DrawPoint3D(1, c.centre);
        End3DDraw();
        int found = 0;
        // Only the 20 x 20 pixels about the centre are searched. The centre falls where four
        // pixels meet, so one pixel of play is allowed.
        for (int y = 230; y < 250; ++y)
            for (int x = 310; x < 330; ++x)
                if (Pixel(x, y) == 0) {
                    ++found;
                    EXPECT_LE(std::abs(x - 320), 1);
                    EXPECT_LE(std::abs(y - 240), 1);
                }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(Draw3D, AFailedFrameSaysWhichStepFailed) {
    // The target stays in the log after this test, so it is added once, here, and the list is
    // cleared before the failure is provoked.
    Log::LogManager::GetInstance().AddTarget(new Log::Target(new ErrorList, new Log::LogLayout));
    ErrorList::Errors().clear();
    // Without a port the frame cannot find its window and fails while opening, so there is no
    // frame to close before the next Open.
    WM_SetPort(nullptr);
    EXPECT_EQ(Open(), 0);
    // One failed frame writes one error, which names the step and also gives the state of GL.
    ASSERT_EQ(ErrorList::Errors().size(), 1u);
    EXPECT_NE(ErrorList::Errors()[0].find("finding the window of the port"), std::string::npos);
    EXPECT_NE(ErrorList::Errors()[0].find("GL error"), std::string::npos);
    WM_SetPort(window);
    EXPECT_EQ(Open(), 1) << "the next frame opens again";
    End3DDraw();
    // Still the single message from before: the good frame has added none.
    EXPECT_EQ(ErrorList::Errors().size(), 1u);
}

// A picture texture on a quad: its pixels land on the quad's pixels, the key colour lets the
// background through, and a second call binds the same texture without a new upload.
TEST_F(Draw3D, APictureTextureShowsItsPixelsAndTheKeyColourIsTransparent) {
    // 4 x 2 pixels, rows bottom-up: the left half red, the right half the key colour.
    std::vector<unsigned char> rgba(4 * 2 * 4);
    for (int i = 0; i < 8; ++i) {
        unsigned char* p = rgba.data() + i * 4;
        const bool left = i % 4 < 2;
        // The key colour is 251, 252, 253, close to white but not equal to it. If it were painted
        // instead of left out, the pixel would read 0xFBFCFD and not the 0xFFFFFF of the
        // background.
        p[0] = left ? 255 : 251;
        p[1] = left ? 0 : 252;
        p[2] = left ? 0 : 253;
        p[3] = 255;
    }
    ASSERT_EQ(Open(), 1);
    uint32_t name = 0;
    ASSERT_TRUE(SYS_3DPictureTexture(&name, rgba.data(), 4, 2, 4, 2));
    EXPECT_NE(name, 0u);
    const uint32_t first = name;
    // Passing the name from the first call is what lets the second one find the texture; a name of
    // 0 asks for a new one.
    EXPECT_TRUE(SYS_3DPictureTexture(&name, rgba.data(), 4, 2, 4, 2));
    EXPECT_EQ(name, first) << "bound again, not made again";
    // Corners 0 UL, 1 LR, 2 LL, 3 UR over pixels (100, 100) to (300, 200).
    const Pt3D corners[4] = {AtPixel(100, 100), AtPixel(300, 200), AtPixel(100, 200),
                             AtPixel(300, 100)};
    SYS_3DDrawPictureQuad(corners, 1.0, 1.0, true, false);
    End3DDraw();
    // The halves meet at column 200, so 140 and 260 lie well inside the red and the transparent
    // one.
    EXPECT_EQ(Pixel(140, 150), 0xFF0000u) << "the red half";
    EXPECT_EQ(Pixel(260, 150), 0xFFFFFFu) << "the key colour shows the background";
    EXPECT_EQ(Pixel(350, 150), 0xFFFFFFu) << "nothing beside the quad";
    SYS_3DDeleteTexture(name);
    uint32_t none = 0;
    // A picture 4 pixels wide does not fit a texture of 2, and the call answers false instead of
    // cutting it.
    EXPECT_FALSE(SYS_3DPictureTexture(&none, rgba.data(), 4, 2, 2, 2)) << "texture too small";
}
