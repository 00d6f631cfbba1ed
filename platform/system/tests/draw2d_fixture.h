#pragma once
// An off-screen world as the current port for the 2D drawing calls, with a registered
// application state, the pattern table and the render options' screen depth, and helpers that
// read the port's pixels.

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class Draw2DTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        WM_Reset();
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        G2D_initpatterns();
        RenderOptionsExist = true;
        RenderOptions.pixelDepth = 32;
        world = SYS_MakeOffscreen(kWidth, kHeight);
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        SYS_DisposeGWorld(world);
        SYS_SetAppState(nullptr);
        RenderOptionsExist = true;
        RenderOptions.pixelDepth = 32;
        WM_Reset();
    }

    // 0xRRGGBB of a port pixel, 0xFF000000 outside the port.
    static uint32_t PixelOf(SysWindow* port, int x, int y) {
        SysPortPixels px;
        if (!WM_BeginPixels(port, &px) || x < 0 || y < 0) return 0xFF000000u;
        const Rect& c = port->content;
        if (x >= c.right - c.left || y >= c.bottom - c.top) return 0xFF000000u;
        return px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFFu;
    }
    uint32_t Pixel(int x, int y) const { return PixelOf(world, x, y); }

    // Opens the 3D layer on the headless backend's GL (the port stays current); true when GL
    // is there.
    static bool Start3D() {
        if (!SYS_Backend()) SYS_SetBackend(SYS_MakeHeadlessBackend(640, 480));
        return SYS_3DLibInit(Sys3DCamera{}) == 1;
    }

    std::vector<uint32_t> Snapshot() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(Pixel(x, y));
        return out;
    }

    // The bounding box of the pixels that differ from before: left, top, right, bottom
    // (inclusive); all -1 when none differs.
    struct Box {
        int left = -1, top = -1, right = -1, bottom = -1;
    };
    Box Changed(const std::vector<uint32_t>& before) const {
        Box b;
        const std::vector<uint32_t> now = Snapshot();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (now[size_t(y) * kWidth + x] == before[size_t(y) * kWidth + x]) continue;
                if (b.left < 0 || x < b.left) b.left = x;
                if (b.top < 0 || y < b.top) b.top = y;
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
        return b;
    }

    SysAppStateFields fields;
    SysAppStateRefs refs;
    GWorldPtr world = nullptr;
};
