#pragma once
// The render options' start-up and exit, the "Shade Options" command, the depth offset that
// lifts lines and overlays off shaded faces, and hiding the floating windows around a render.

#include "modeling/display/renderoptions.h"
#include "modeling/math/pt3d.h"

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

// The depth offset of kind 0 (towards the eye), 1 (away), 2 and 3 (the same, 1.2 times as
// long), from the current view's eye, target and depth range; any other kind: eye - target.
Pt3D RND_GetDepth(short kind);
// Moves the 3D transform by the offset of kind (4 counts as 2, 5 as 3), backwards unless
// forward; kinds 0 and 3 also turn lighting off. 0 outside a 3D pass, 1 otherwise (nothing
// moves in a line-like mode).
short RND_SetWireDepth(short kind, short mode, const void* extent, short forward);

// Hides (true) the floating windows around a render into a window, or shows again (false)
// what a previous call hid.
void HideAllWindows(bool hide);

// The 3D metafile export, which this system does not write.
short RND_3DMFWrite(short number, const char* fileName);
