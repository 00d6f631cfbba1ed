#pragma once
// The headless backend: a screen in memory and a queue of injected events. Tests drive the
// platform layer through it and look at what it was asked to show.

#include "platform/system/sys_backend.h"
#include "platform/system/sys_eventsource.h"

class SysHeadlessBackend : public SysBackend {
public:
    SysHeadlessBackend(short width, short height) : m_width(width), m_height(height) {}

    bool OpenScreen(short width, short height, const char* title) override;
    void ScreenSize(short* width, short* height) override;
    void Present(const uint32_t* argb, int width, int height, int stride) override;
    // Keeps the whole image all the same; the part said changed is noted in `lastArea`.
    void PresentArea(const uint32_t* argb, int width, int height, int stride, int x, int y, int w,
                     int h) override;
    bool ReadScreen(std::vector<uint32_t>* argb, int* width, int* height) override;
    void SetCursor(const SysCursorImage* image) override;
    void ScreenDPI(double* horizontal, double* vertical) override;
    short PixelDepth() override { return 32; }
    SysEventSource* Events() override { return &queue; }
    // An EGL context on Mesa's surfaceless platform; glEnabled false plays a machine without GL.
    bool MakeGLCurrent() override;
    bool OffersGL() const override { return glEnabled; }

    SysEventQueue queue;
    double dpiH = 72.0;
    double dpiV = 72.0;
    int cursorChanges = 0;
    const SysCursorImage* cursor = nullptr;
    int presents = 0;
    int glCurrentCalls = 0; // how often the layer asked for the GL context
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    } lastArea;
    bool glEnabled = true;

private:
    short m_width;
    short m_height;
    std::vector<uint32_t> m_screen;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};
