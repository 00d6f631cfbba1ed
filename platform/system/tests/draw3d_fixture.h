#pragma once
// A 3D layer on the headless backend's GL with an off-screen port as the drawing window, an
// orthographic camera looking down -z at the origin (8 x 6 model units over 640 x 480 pixels)
// and helpers that read the port's pixels.

#include "model/preferences/prefs.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

class Draw3DTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override {
        WM_Reset();
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        auto backend = std::make_unique<SysHeadlessBackend>(kWidth, kHeight);
        headless = backend.get();
        SYS_SetBackend(std::move(backend));
        if (!prefs) PREFS_Init();
        prefs->m_color->m_background = RGB8(255, 255, 255);
        prefs->m_color->m_enableGradient = 0;
        RenderOptions = RenderClass{};
        window = NewPort(kWidth, kHeight);
        ASSERT_EQ(SYS_3DLibInit(Camera(kWidth, kHeight)), 1) << "GL is not available";
        SYS_Set3DWindowClip(-1, 0, 0, 0);
    }
    void TearDown() override {
        SYS_SetAppState(nullptr);
        WM_Reset();
    }

    // A white port of the size, made current.
    static SysWindow* NewPort(int width, int height) {
        SysWindow* w = WM_NewOffscreen(static_cast<short>(width), static_cast<short>(height));
        WM_SetPort(w);
        return w;
    }

    // 80 pixels a model unit, the origin at the window's centre.
    static Sys3DCamera Camera(int width, int height) {
        Sys3DCamera c;
        c.eye = Pt3D(0, 0, 10);
        c.target = Pt3D(0, 0, 0);
        c.up = Pt3D(0, 1, 0);
        const double hw = width / 160.0;
        const double hh = height / 160.0;
        c.winExtents[0] = -hw;
        c.winExtents[1] = hh;
        c.winExtents[2] = hw;
        c.winExtents[3] = -hh;
        c.limits[0] = -hw;
        c.limits[1] = -hh;
        c.limits[2] = hw;
        c.limits[3] = hh;
        c.nearDepth = 1;
        c.farDepth = 20;
        return c;
    }
    // The window pixel of a model point for Camera (x right, y down).
    static void ModToWin(Pt3D const& p, int width, int height, double* wx, double* wy) {
        *wx = width / 2.0 + p.x * 80;
        *wy = height / 2.0 - p.y * 80;
    }

    short Open(short mode = 3) { return Init3DDraw(Camera(kWidth, kHeight), mode); }

    // 0xRRGGBB of a port pixel.
    static uint32_t PixelOf(SysWindow* port, int x, int y) {
        SysPortPixels px;
        if (!WM_BeginPixels(port, &px)) return 0xFF000000u;
        return px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFFu;
    }
    uint32_t Pixel(int x, int y) const { return PixelOf(window, x, y); }

    static std::vector<uint32_t> Snapshot(SysWindow* port, int width, int height) {
        std::vector<uint32_t> out;
        out.reserve(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(PixelOf(port, x, y));
        return out;
    }

    // Paints the port one colour through Cairo's pixels.
    static void Fill(SysWindow* port, uint32_t rgb) {
        SysPortPixels px;
        ASSERT_TRUE(WM_BeginPixels(port, &px));
        const int w = port->content.right - port->content.left;
        const int h = port->content.bottom - port->content.top;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px.data[size_t(y + px.originY) * px.stride + x + px.originX] = 0xFF000000u | rgb;
        WM_EndPixels(port);
    }

    SysAppStateFields fields;
    SysAppStateRefs refs;
    SysHeadlessBackend* headless = nullptr;
    SysWindow* window = nullptr;
};
