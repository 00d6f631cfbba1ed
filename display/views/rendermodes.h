#pragma once
// The render options' start-up and exit, the "Shade Options" command, and hiding the floating
// windows around a render. The depth offset that lifts lines and overlays off shaded faces is a
// display primitive (dsp.h).

#include "foundation/geometry/pt3d.h"
#include "model/views/dsp.h"
#include "platform/views/renderoptions.h"

#include <functional>
#include <string>

// Start-up restores the render options from "Render.ini"; exit saves them and frees the
// software renderer's depth buffer.
void RND_CreateRenderOptions();
void RND_DestroyRenderOptions();

// The "Shade Options" command.
void RND_SetOptions();

// What the "Shade Options" dialog edits, all in and out.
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
// The dialog the command runs, non-zero after OK; the shell installs the dialogs' one
// (DLG_InstallRenderOptions). Without one the command is cancelled.
using RenderOptsDlgRunner = std::function<short(RenderOptsDlgValues&)>;
RenderOptsDlgRunner& RND_RenderOptsDlgSlot();
// Loads a named render preset into the application's render world (the user-preset mode 27
// renders with it); the render settings install it, and without one nothing is loaded.
using RenderPresetLoader = std::function<void(const std::string& name)>;
RenderPresetLoader& RND_RenderPresetLoaderSlot();

// Hides (true) the floating windows around a render into a window, or shows again (false)
// what a previous call hid.
void HideAllWindows(bool hide);

// The 3D metafile export, which this system does not write.
short RND_3DMFWrite(short number, const char* fileName);
