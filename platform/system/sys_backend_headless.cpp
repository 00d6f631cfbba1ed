/*
 * Plays a display in memory: a present copies the image into a packed buffer and a read-back
 * returns that copy, while public counters and fields record what the layer asked for. Events come
 * from the queue that the test fills, and the GL context from EGL.
 */
#include "platform/system/sys_backend_headless.h"

#include <cstring>

// The EGL context of the process (sys_gl_egl.cpp).
bool SYS_EGLMakeCurrent();

bool SysHeadlessBackend::OpenScreen(short width, short height, const char*) {
    if (width > 0) m_width = width;
    if (height > 0) m_height = height;
    return true;
}

void SysHeadlessBackend::ScreenSize(short* width, short* height) {
    if (width) *width = m_width;
    if (height) *height = m_height;
}

void SysHeadlessBackend::Present(const uint32_t* argb, int width, int height, int stride) {
    ++presents;
    m_screenWidth = width;
    m_screenHeight = height;
    m_screen.resize(static_cast<std::size_t>(width) * height);
    // The stride counts bytes and may exceed width * 4, so the rows are copied one by one and lose
    // their padding: with width 100 and stride 416, row 2 comes from byte 832 and lands at pixel
    // 200.
    for (int y = 0; y < height; ++y)
        std::memcpy(&m_screen[static_cast<std::size_t>(y) * width],
                    reinterpret_cast<const char*>(argb) + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
}

void SysHeadlessBackend::PresentArea(const uint32_t* argb, int width, int height, int stride, int x,
                                     int y, int w, int h) {
    lastArea = {x, y, w, h};
    Present(argb, width, height, stride);
}

bool SysHeadlessBackend::ReadScreen(std::vector<uint32_t>* argb, int* width, int* height) {
    if (m_screen.empty()) return false;
    *argb = m_screen;
    *width = m_screenWidth;
    *height = m_screenHeight;
    return true;
}

void SysHeadlessBackend::SetCursor(const SysCursorImage* image) {
    ++cursorChanges;
    // Only the pointer is kept, so the image must live as long as a test looks at it.
    cursor = image;
}

void SysHeadlessBackend::ScreenDPI(double* horizontal, double* vertical) {
    if (horizontal) *horizontal = dpiH;
    if (vertical) *vertical = dpiV;
}

bool SysHeadlessBackend::MakeGLCurrent() {
    ++glCurrentCalls;
    return glEnabled && SYS_EGLMakeCurrent();
}

std::unique_ptr<SysBackend> SYS_MakeHeadlessBackend(short width, short height) {
    return std::make_unique<SysHeadlessBackend>(width, height);
}
