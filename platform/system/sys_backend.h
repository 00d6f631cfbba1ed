#pragma once
// The backend of the platform layer: the only place that calls the outside display system. It
// opens the screen (the one top-level window), shows the composed screen image, reads it back,
// sets the cursor and offers the source of input events. Two exist: the SDL backend and a
// headless one for tests; everything else in the layer is its own logic.

#include "platform/system/sys_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SysEventSource;

// A cursor image: 16 by 16 pixels of one bit each, with a mask and a hot spot; row r's leftmost
// pixel is bit 15 of data[r]. data 1 and mask 1 is black, data 0 and mask 1 white, mask 0 clear.
struct SysCursorImage {
    bool present = false;
    uint16_t data[16] = {};
    uint16_t mask[16] = {};
    Point hotSpot;
};

class SysBackend {
public:
    virtual ~SysBackend() = default;
    // Opens the screen; width and height 0 let the backend choose. False when it cannot.
    virtual bool OpenScreen(short width, short height, const char* title) = 0;
    virtual void ScreenSize(short* width, short* height) = 0;
    // Shows a composed screen image (premultiplied ARGB, 32 bits per pixel, native order).
    virtual void Present(const uint32_t* argb, int width, int height, int stride) = 0;
    // Shows the part x, y, w, h of a composed screen image of which only that part changed
    // since the last present; a backend that cannot show a part shows the whole.
    virtual void PresentArea(const uint32_t* argb, int width, int height, int stride, int x, int y,
                             int w, int h) {
        (void)x;
        (void)y;
        (void)w;
        (void)h;
        Present(argb, width, height, stride);
    }
    // Memory the screen image may be composed in, so that it is not kept twice: the shown
    // surface's own pixels when they are 32-bit xRGB in native order of the screen's size;
    // false when the backend has none. Valid until the next call of a backend operation; an
    // image composed there is shown by PresentArea with these pixels.
    virtual bool ScreenTarget(int width, int height, uint32_t** pixels, int* stride) {
        (void)width;
        (void)height;
        (void)pixels;
        (void)stride;
        return false;
    }
    // The image the screen shows, read back from the display; false when there is none.
    virtual bool ReadScreen(std::vector<uint32_t>* argb, int* width, int* height) = 0;
    // The pointer's image; null for the system arrow.
    virtual void SetCursor(const SysCursorImage* image) = 0;
    virtual void ScreenDPI(double* horizontal, double* vertical) = 0;
    virtual short PixelDepth() = 0;
    virtual SysEventSource* Events() = 0;
    // The text of the system clipboard (UTF-8); false when the backend has no clipboard, and the
    // layer keeps the text in-process.
    virtual bool SetClipboardText(const std::string& utf8) {
        (void)utf8;
        return false;
    }
    virtual bool GetClipboardText(std::string* utf8) {
        (void)utf8;
        return false;
    }
    // Makes the process's one GL context current, making it on the first call (compatibility
    // profile, drawing into framebuffer objects); false when the backend offers no GL.
    virtual bool MakeGLCurrent() { return false; }
    // Whether MakeGLCurrent may succeed, answered without making the context (which maps the
    // driver and its shader compiler: tens of megabytes a program that never draws in 3D keeps).
    virtual bool OffersGL() const { return false; }
};

// Installs the backend (owned by the layer), replacing the one before.
void SYS_SetBackend(std::unique_ptr<SysBackend> backend);
// The installed backend; null before one is installed.
SysBackend* SYS_Backend();
// Installs the backend and leaves the one before as it stands, never taken down: its screen went
// away, and taking it down would wait on the dead connection.
void SYS_ReplaceLostBackend(std::unique_ptr<SysBackend> backend);

std::unique_ptr<SysBackend> SYS_MakeHeadlessBackend(short width, short height);
std::unique_ptr<SysBackend> SYS_MakeSDLBackend();
