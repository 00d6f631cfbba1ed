// The render options kept in "Render.ini" and the "Shade Options" command.
#include "display/views/rendermodes.h"
#include "foundation/entities/drawmodes.h"

#include "display/views/viewtoolhooks.h"
#include "display/windows/window.h"
#include "foundation/inicache/iniutils.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/views/envmap.h"
#include "model/views/view.h"
#include "model/windows/drawsettings.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_windows.h"

#include <string>

namespace {

// Carries one global set of render options between the settings file, the "Shade Options" dialog
// and the painting code. Creation resets RenderOptions to its defaults, lays the file's values
// over them and gives the 3D layer a callback for its environment picture; destruction writes the
// options back and releases the depth buffer. The command edits a copy of the values, so a cancel
// leaves RenderOptions as it was. The dialog and the preset loader are reached through slots
// filled from elsewhere, and either slot may be empty.
constexpr const char* kSection = "RenderOptions";
constexpr short kEnvironFolder = 2;
constexpr short kRenderIni = 7;

// The settings file, empty when it cannot be located.
std::string IniPath() {
    // A null name becomes an empty path, on which Restore and Save return before they open
    // anything.
    const char* name = FILE_GetIniFileName(kRenderIni);
    return name ? FILE_BuildIniFile(kEnvironFolder, kRenderIni) : std::string();
}

// Modes are stored by name, so the file does not depend on their numbers. An id of 0 counts as
// "not recognised" and gives def, which also means that mode 0 cannot be read back from the file.
unsigned char ReadMode(IniFile& ini, const char* key, unsigned char def) {
    char buf[256] = {};
    ini.GetStr(kSection, key, "", buf, sizeof buf);
    const unsigned char id = RenderClass::GetRenderId(buf);
    return id ? id : def;
}

// The clip call needs a window index of 0 or more, the repaint a current view, and each is left
// out on its own. The mode comes from RenderOptions, so a caller must store its new values there
// first.
void RepaintStatic() {
    const short id = globals ? globals->m_curWindow : -1;
    if (id >= 0) SYS_2DWinClip(id, -1, -1, -1, -1);
    if (curview) curview->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

// Set by a hide and cleared by a show, so that a show with no hide before it does nothing.
bool gWindowsHidden = false;

// The 3D layer's environment texture: the current drawing's analysis map.
bool CurrentEnvironment(short, Sys3DPicture* out) {
    // The picture is lent: out gets a bare pointer to the pixels and no ownership. When the answer
    // is false, out has not been written to.
    DrawingSettings* s = WINDOW_CurrentSettings();
    if (!s || !s->surfAnal.envMap.HasPicture() || !out) return false;
    EnvMap const& m = s->surfAnal.envMap;
    out->rgba = m.Rgba().data();
    out->width = m.Width();
    out->height = m.Height();
    out->key = m.Key();
    return true;
}

// Reads "Render.ini" (section "RenderOptions") over the fields; nothing when the file cannot
// be located. Save writes them back.
void Restore(RenderClass& r) {
    const std::string path = IniPath();
    if (path.empty()) return;
    IniFile ini(path, false);
    r.staticMode = ReadMode(ini, "StaticMode", 1);
    r.dynamicMode = ReadMode(ini, "DynamicMode", 1);
    r.nowMode = ReadMode(ini, "NowMode", 3);
    r.userShadedStaticMode = ReadMode(ini, "UserShadedStaticMode", 6);
    // The preset name belongs to mode 27 alone; in any other mode the field keeps the value it had
    // before the call.
    if (r.nowMode == 27) {
        char buf[256] = {};
        ini.GetStr(kSection, "RenderPreset", "", buf, sizeof buf);
        r.renderPreset = buf;
    }
    r.doubleBuffer = ini.GetBool(kSection, "DoubleBuffer", true);
    r.flipNormals = ini.GetBool(kSection, "FlipNormals", true);
    r.antiAlias = ini.GetBool(kSection, "AntiAlias", false) ? 1 : 0;
    r.zBufCurves = ini.GetBool(kSection, "ZBufCurves", false);
    r.eyeClip = ini.GetBool(kSection, "EyeClip", false);
    r.facetEdges = ini.GetBool(kSection, "FacetEdges", false);
    r.useTransparency = ini.GetBool(kSection, "UseTransparency", false);
    r.useClipPlanes = ini.GetBool(kSection, "UseClipPlanes", false);
    r.useEnvironmentMap = ini.GetBool(kSection, "UseEnvironmentMap", false);
    r.transparencyIntensity = ini.GetSFLOAT(kSection, "TransparencyIntensity", 20.0f);
    r.clipPlaneTransparencyIntensity =
        ini.GetSFLOAT(kSection, "ClipPlaneTransparencyIntensity", 80.0f);
    SYS_SetSPTransparencyFactor(r.clipPlaneTransparencyIntensity);
}

void Save(RenderClass const& r) {
    const std::string path = IniPath();
    if (path.empty()) return;
    IniFile ini(path, true);
    // Modes go out as the names that ReadMode looks up again.
    ini.PutStr(kSection, "StaticMode", RenderClass::GetRenderStr(r.staticMode, nullptr, 0));
    ini.PutStr(kSection, "DynamicMode", RenderClass::GetRenderStr(r.dynamicMode, nullptr, 0));
    ini.PutStr(kSection, "NowMode", RenderClass::GetRenderStr(r.nowMode, nullptr, 0));
    ini.PutStr(kSection, "RenderPreset", r.renderPreset.c_str());
    ini.PutBool(kSection, "DoubleBuffer", r.doubleBuffer);
    ini.PutBool(kSection, "FlipNormals", r.flipNormals);
    ini.PutBool(kSection, "ZBufCurves", r.zBufCurves);
    ini.PutBool(kSection, "EyeClip", r.eyeClip);
    ini.PutBool(kSection, "FacetEdges", r.facetEdges);
    ini.PutBool(kSection, "UseTransparency", r.useTransparency);
    ini.PutBool(kSection, "UseClipPlanes", r.useClipPlanes);
    ini.PutSFLOAT(kSection, "TransparencyIntensity", r.transparencyIntensity);
    ini.PutSFLOAT(kSection, "ClipPlaneTransparencyIntensity", r.clipPlaneTransparencyIntensity);
    ini.PutStr(kSection, "UserShadedStaticMode",
               RenderClass::GetRenderStr(r.userShadedStaticMode, nullptr, 0));
    ini.PutBool(kSection, "UseEnvironmentMap", r.useEnvironmentMap);
}

} // namespace

void RND_CreateRenderOptions() {
    // This assignment wipes every field, so it has to come before Restore.
    RenderOptions = RenderClass();
    RenderOptions.eyeClip = true; // until the settings say otherwise
    // The eyeClip set above lasts only when no settings file can be located; otherwise the key is
    // read with false as its default.
    Restore(RenderOptions);
    RND_ShadedEnvMap().RestoreSettings();
    SYS_Set3DEnvironmentSource(CurrentEnvironment);
    RenderOptionsExist = true;
}

void RND_DestroyRenderOptions() {
    Save(RenderOptions);
    RND_ShadedEnvMap().SaveSettings();
    // clear alone would keep the vector's capacity; shrink_to_fit then asks for the memory back.
    RenderOptions.scanlineDepth.clear();
    RenderOptions.scanlineDepth.shrink_to_fit();
}

// The runner is a local static, so it exists from the first call, however early an installer asks
// for it. Callers get a reference and assign to it.
RenderOptsDlgRunner& RND_RenderOptsDlgSlot() {
    static RenderOptsDlgRunner runner;
    return runner;
}

RenderPresetLoader& RND_RenderPresetLoaderSlot() {
    static RenderPresetLoader loader;
    return loader;
}

void RND_SetOptions() {
    RenderClass& r = RenderOptions;
    RenderOptsDlgValues v;
    v.staticMode = r.staticMode;
    v.dynamicMode = r.dynamicMode;
    v.nowMode = r.nowMode;
    v.flipNormals = r.flipNormals;
    v.antiAlias = r.antiAlias;
    v.zBufCurves = r.zBufCurves;
    v.eyeClip = r.eyeClip;
    v.facetEdges = r.facetEdges;
    v.useTransparency = r.useTransparency;
    v.useClipPlanes = r.useClipPlanes;
    v.transparencyIntensity = r.transparencyIntensity;
    v.clipPlaneIntensity = r.clipPlaneTransparencyIntensity;
    // The culling flag lives in globals, not in RenderOptions. Without globals the value is 1 both
    // here and in the comparison after the dialog, so an untouched dialog reports no change.
    v.cullSolids = globals ? globals->m_renderFlags : 1;
    v.useEnvMap = r.useEnvironmentMap;
    v.preset = r.renderPreset;
    RenderOptsDlgRunner& dialog = RND_RenderOptsDlgSlot();
    // The slot is tested before it is called, as calling an empty std::function throws.
    if (!dialog || !dialog(v)) {
        // Undo the dialog's live preview.
        SYS_SetTransparencyFactor(r.transparencyIntensity);
        SYS_SetSPTransparencyFactor(r.clipPlaneTransparencyIntensity);
        RepaintStatic();
        return;
    }
    // This must be worked out before the fields are overwritten below. A new dynamic mode, now
    // mode or preset is stored but not compared, so on its own it causes no repaint.
    bool changed = v.staticMode != r.staticMode || v.flipNormals != r.flipNormals ||
                   v.zBufCurves != r.zBufCurves || v.eyeClip != r.eyeClip ||
                   v.antiAlias != r.antiAlias || v.facetEdges != r.facetEdges ||
                   v.useTransparency != r.useTransparency || v.useClipPlanes != r.useClipPlanes;
    // The layer is told of a factor that differs: going from 20 to 35 sends 35 and asks for a
    // repaint.
    if (v.transparencyIntensity != r.transparencyIntensity) {
        SYS_SetTransparencyFactor(v.transparencyIntensity);
        changed = true;
    }
    if (v.clipPlaneIntensity != r.clipPlaneTransparencyIntensity) {
        SYS_SetSPTransparencyFactor(v.clipPlaneIntensity);
        changed = true;
    }
    const short cull = globals ? globals->m_renderFlags : 1;
    if (v.cullSolids != cull || v.useEnvMap != r.useEnvironmentMap) changed = true;
    r.staticMode = v.staticMode;
    r.dynamicMode = v.dynamicMode;
    r.nowMode = v.nowMode;
    r.flipNormals = v.flipNormals;
    r.antiAlias = v.antiAlias;
    r.zBufCurves = v.zBufCurves;
    r.eyeClip = v.eyeClip;
    r.facetEdges = v.facetEdges;
    r.useTransparency = v.useTransparency;
    r.useClipPlanes = v.useClipPlanes;
    r.transparencyIntensity = v.transparencyIntensity;
    r.clipPlaneTransparencyIntensity = v.clipPlaneIntensity;
    if (globals) globals->m_renderFlags = v.cullSolids;
    r.useEnvironmentMap = v.useEnvMap;
    // Leaving mode 27 drops the preset name, so the loader below does not run for the other modes.
    r.renderPreset = r.nowMode == 27 ? v.preset : std::string();
    if (!r.renderPreset.empty())
        if (RenderPresetLoader& load = RND_RenderPresetLoaderSlot()) load(r.renderPreset);
    // The repaint waits until all fields are stored, because RepaintStatic paints from
    // RenderOptions and not from v.
    if (changed) {
        RepaintStatic();
        if (viewToolHooks.refreshHilite) viewToolHooks.refreshHilite();
    }
    // Remembers the last shaded choice: a static mode that is not shaded leaves the earlier one in
    // place.
    if (RND_ModeIsShaded(r.staticMode)) r.userShadedStaticMode = r.staticMode;
}

void HideAllWindows(bool hide) {
    if (hide) {
        gWindowsHidden = true;
        if (globals && globals->m_curWindow >= 0) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
        SYS_ShowNonModals(0);
    } else if (gWindowsHidden) {
        // The windows are redrawn before the floating ones come back, and the flag is cleared
        // last, so a second show finds nothing to do.
        WINDOW_DrawAllWindows(kDrawNormal);
        SYS_ShowNonModals(1);
        gWindowsHidden = false;
    }
}

short RND_3DMFWrite(short, const char*) {
    return 0;
}
