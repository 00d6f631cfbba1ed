#pragma once
// The render-mode state of the display: the modes a view is painted in at rest, while it is
// dragged and for the render-now command, the shade options, the mode-name table and the mode
// classes. One object for the run; "Render.ini" keeps it between runs (RND_CreateRenderOptions
// and RND_DestroyRenderOptions in rendermodes.h). Only data and inline functions: the platform's
// drawing and the entities read it, the display restores and saves it.

#include "platform/system/sys_rgb.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The named render modes, in table order.
struct RenderModeName {
    unsigned char id;
    const char* name;
};
inline constexpr RenderModeName kRenderModes[15] = {
    {1, "Wireframe"},
    {2, "Flat"},
    {3, "Gouraud"},
    {4, "Gouraud w/Edges"},
    {5, "Phong"},
    {6, "Phong w/Edges"},
    {7, "Hidden"},
    {8, "Hidden w/Dimmed"},
    {21, "Preview, Sh Off"},
    {22, "Preview, Sh On"},
    {23, "Raytrace, Sh Off"},
    {24, "Raytrace, Sh On"},
    {25, "Raytrace, Sh Off, AA"},
    {26, "Raytrace, Sh On, AA"},
    {27, "User Preset"},
};

class RenderClass {
public:
    // The construction defaults; start-up reads the saved settings over them.
    RenderClass() = default;

    // The name of a mode id, "Unknown" without a row. With a buffer and a length, at most
    // len - 1 characters are copied and the buffer answered.
    static const char* GetRenderStr(unsigned id, char* buf, unsigned len) {
        const char* name = "Unknown";
        for (const RenderModeName& m : kRenderModes)
            if (m.id == id) name = m.name;
        if (!buf || !len) return name;
        const size_t n = std::min<size_t>(std::strlen(name), len - 1);
        std::memcpy(buf, name, n);
        buf[n] = 0;
        return buf;
    }
    // The id of the row of that name (whole name, case ignored); 0 for none.
    static unsigned char GetRenderId(const char* name) {
        if (!name) return 0;
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        for (const RenderModeName& m : kRenderModes) {
            const char *a = m.name, *b = name;
            while (*a && fold(*a) == fold(*b))
                ++a, ++b;
            if (!*a && !*b) return m.id;
        }
        return 0;
    }

    unsigned char staticMode = 1;  // "StaticMode": a view at rest
    unsigned char dynamicMode = 1; // "DynamicMode": while a view is dragged
    unsigned char nowMode = 3;     // "NowMode": the render-now command
    unsigned char renderMode = 1;  // the mode of the repaint in progress
    unsigned char dynamicFlag = 0; // an arcball rotation is running
    bool doubleBuffer = true;
    unsigned char userShadedStaticMode = 6; // the last shaded static mode chosen
    std::vector<float> scanlineDepth;       // the software renderer's depth buffer
    unsigned char busy = 0;                 // read by the event poll
    bool flipNormals = true;                // two-sided lighting of surfaces and meshes
    unsigned char antiAlias = 0;            // smooth 3D lines; read, never saved
    bool zBufCurves = false;                // depth-buffered curves
    short pixelDepth = 32;                  // bits per pixel of the screen
    unsigned char depthClip = 0;
    bool eyeClip = false; // clip at the eye and by depth
    bool facetEdges = false;
    bool useTransparency = false;
    float transparencyIntensity = 20.0f; // percent
    bool useClipPlanes = false;
    float clipPlaneTransparencyIntensity = 80.0f; // percent
    bool useEnvironmentMap = false;
    std::string renderPreset; // the user photo-realistic preset of mode 27

    // What the entity model and the intersection helpers read besides.
    unsigned char thinLines = 0;         // forces thin lines
    unsigned char transparentFacets = 0; // shaded facets for transparent objects
    unsigned char surfaceAnalysis = 0;   // surface-analysis display on
    short rayX = 0, rayY = 0;            // window position of the software shading's ray
};

// The render options of the run. Its fields hold the construction defaults until start-up
// restores them (RND_CreateRenderOptions); exit saves them (RND_DestroyRenderOptions).
inline RenderClass RenderOptions;
// Whether the render options stand for the run; the 2D colour calls map colours to black and
// white while they do not.
inline bool RenderOptionsExist = true;

// Shaded: 2 to 6 and the presets 21 to 26.
inline bool RND_ModeIsShaded(unsigned mode) {
    return (mode >= 2 && mode <= 6) || (mode >= 21 && mode <= 26);
}
// Line-like modes draw no facets and take no depth offset. 16 is the status repaint's stand-in
// for 1 and 12, a wireframe like them.
inline bool RND_ModeIsLineLike(unsigned mode) {
    return mode == 1 || mode == 7 || mode == 8 || mode == 12 || mode == 16;
}
// The two wireframe render modes.
inline bool RENDER_IsWireframe(unsigned char mode) {
    return mode == 1 || mode == 12;
}
// The colour the shaded display shows an entity's colour in (a photo render dresses an object
// that takes its own colour the same way): black and white, which would be lost in the shading
// and on the background, as mid greys.
inline RGB8 RND_ShadedColor(RGB8 c) {
    if (c == RGB8(0, 0, 0)) return RGB8(120, 120, 120);
    if (c == RGB8(255, 255, 255)) return RGB8(150, 150, 150);
    return c;
}
inline bool RND_NeedsRepaint() {
    return true;
}
