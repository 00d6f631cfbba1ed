// The GL context of the headless backend: one EGL context on Mesa's surfaceless platform for
// the whole process, so display-list ids stay valid for every window and every backend.

#include "foundation/applog/msglog.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace {

struct EglState {
    bool tried = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

EglState& S() {
    static EglState s;
    return s;
}

void Fail(const char* step) {
    MSGLOG_AddErrorMsg((std::string("EGL: ") + step + " failed, error 0x" +
                        std::to_string(static_cast<unsigned>(eglGetError())))
                           .c_str(),
                       __FILE__, __LINE__);
}

bool Make() {
    EglState& s = S();
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
        s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (s.display == EGL_NO_DISPLAY) s.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0;
    EGLint minor = 0;
    if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, &major, &minor)) {
        Fail("eglInitialize");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail("eglBindAPI");
        return false;
    }
    // No version asked: Mesa then gives its compatibility profile.
    s.context = eglCreateContext(s.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (s.context == EGL_NO_CONTEXT) {
        Fail("eglCreateContext");
        return false;
    }
    return true;
}

} // namespace

bool SYS_EGLMakeCurrent() {
    EglState& s = S();
    if (!s.tried) {
        s.tried = true;
        Make();
    }
    if (s.context == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentContext() == s.context) return true;
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
        Fail("eglMakeCurrent");
        return false;
    }
    return true;
}
