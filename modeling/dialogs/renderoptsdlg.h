#pragma once
// LEAST FORM of the "Shade Options" dialog, until the render dialogs are built: it is answered
// by a responder (a test's script) that edits the values the user chose; without one it is
// cancelled.

#include <functional>
#include <string>

// The values the dialog edits, all in and out.
struct RenderOptsDlgValues {
    unsigned char staticMode = 1, dynamicMode = 1, nowMode = 3;
    bool flipNormals = true;
    unsigned char antiAlias = 0;
    bool zBufCurves = false, eyeClip = false, facetEdges = false;
    bool useTransparency = false, useClipPlanes = false;
    float transparencyIntensity = 20.0f;
    short cullSolids = 1;
    bool useEnvMap = false;
    float clipPlaneIntensity = 80.0f;
    std::string preset;
};

// Answers the dialog: non-zero for OK, after changing the values.
using RenderOptsDlgResponder = std::function<short(RenderOptsDlgValues&)>;
inline RenderOptsDlgResponder& RenderOptsDlgResponderSlot() {
    static RenderOptsDlgResponder responder;
    return responder;
}

// Runs the dialog on the values; non-zero on OK.
inline short DLG_RenderOptions(RenderOptsDlgValues& values) {
    auto& responder = RenderOptsDlgResponderSlot();
    return responder ? responder(values) : 0;
}
