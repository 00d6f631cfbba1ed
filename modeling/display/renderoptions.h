#pragma once
// LEAST FORM of the current render and shading options, until the views subsystem owns them:
// the values the entity model reads.

struct RenderOptionsStruct {
    unsigned char renderMode = 1;        // 1 wireframe, 12 the second wireframe path, else shaded
    unsigned char thinLines = 0;         // forces thin lines
    unsigned char transparentFacets = 0; // shaded facets for transparent objects
    unsigned char surfaceAnalysis = 0;   // surface-analysis display on
    short rayX = 0, rayY = 0;            // window position of the software shading's ray
    short pixelDepth = 32;               // bits per pixel of the screen
    // What the views read, with the defaults of the render settings.
    unsigned char dynamicMode = 1;          // "DynamicMode": while a view is dragged
    unsigned char userShadedStaticMode = 6; // "UserShadedStaticMode"
    bool useEnvironmentMap = false;         // "UseEnvironmentMap"
    bool doubleBuffer = true;               // "DoubleBuffer"
    bool zBufCurves = false;                // "ZBufCurves": depth-buffered curves
    bool eyeClip = false;                   // "EyeClip": clip at the eye and by depth
    bool useTransparency = false;           // "UseTransparency"
    bool useClipPlanes = false;             // "UseClipPlanes"
    unsigned char antiAlias = 0;            // smooth 3D lines
};

inline RenderOptionsStruct RenderOptions;
// Whether the render options object has been made (start-up makes it after the colour table);
// the 2D colour calls map colours to black and white until it exists.
inline bool RenderOptionsExist = true;

// The two wireframe render modes.
inline bool RENDER_IsWireframe(unsigned char mode) {
    return mode == 1 || mode == 12;
}
