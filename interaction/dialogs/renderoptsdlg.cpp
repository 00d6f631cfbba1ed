// The "Shade Options" dialog and its runner.

#include "interaction/dialogs/renderoptsdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <strings.h>

namespace {

// The display's own modes, 1 to 8, lead every list.
constexpr short kListedModes = 8;
// Photo-render modes 21 to 26 stand at positions 20 to 25 of a mode, 8 to 13 of a list; the
// render-now list goes on with the user presets (mode 27) from item 14.
constexpr short kFirstPhotoPosition = 20, kFirstPhotoItem = 8, kPhotoModes = 6;
constexpr short kFirstPresetItem = kFirstPhotoItem + kPhotoModes;
constexpr short kUserPresetMode = 27;
constexpr short kSettingsFolder = 2, kPresetsIni = 32;

constexpr short kEditHeight = 23;
constexpr short kRowPitch = kEditHeight + 3;
constexpr short kCheckPitch = 19;

short Switch(bool on) {
    return on ? 1 : 0;
}

void Repaint() {
    if (globals && globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    if (ViewClass* v = curDrawView ? curDrawView : curview)
        v->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

} // namespace

kvoRenderOptionsDlgC::kvoRenderOptionsDlgC(short staticPos, short dynamicPos, short nowPos,
                                           short flip, short aa, short zBuf, short eye, short edges,
                                           short transparency, short planes, float sliderStart,
                                           short cull, short env, unsigned nesting, unsigned style,
                                           float planeIntensity)
    : kvoDialog(kDialog, SS_Text(kStr2533_ShadeOptions).c_str(),
                kvoRect(0, 0, 365, short(4 * kRowPitch + 126)), style, nesting, "Shade Options"),
      staticPosition(staticPos), dynamicPosition(dynamicPos), nowPosition(nowPos),
      flipNormals(flip), antiAlias(aa), zBufCurves(zBuf), eyeClip(eye), facetEdges(edges),
      useTransparency(transparency), useClipPlanes(planes), cullBackFaces(cull),
      clipPlaneIntensity(planeIntensity), useEnvMap(env) {
    RestorePosition(0x10000000u, 0);
    // Three rows of a label and its mode list at the top left; OK and Cancel at the top right.
    const unsigned labels[3] = {2534, 2535, 2536};
    const unsigned lists[3] = {kStaticMode, kDynamicMode, kNowMode};
    const short open = short(2 * kRowPitch + 116);
    for (int i = 0; i < 3; ++i) {
        const short top = short(8 + kRowPitch * i);
        AddControl(new kvoTextControl(this, 0xFFFFFFFFu, 0, SS_Text(labels[i]).c_str(),
                                      kvoRect(5, short(top + 4), 118, short(top + 20))));
        m_modes[i] =
            new kvoDropDownControl(this, lists[i], 0, kvoRect(120, top, 270, short(top + open)));
        AddControl(m_modes[i]);
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(285, 8, 357, 30)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(285, 36, 357, 58)));
    // Two columns of switches under the rows, the intensities in the right one.
    const short first = short(8 + 3 * kRowPitch + 6);
    auto row = [&](int n) { return short(first + kCheckPitch * n); };
    struct Check {
        unsigned id, caption;
        bool left;
        int row;
    };
    const Check checks[9] = {
        {kFlipNormals, 2538, true, 0}, {kAntiAlias, 3193, false, 0},
        {kZBufCurves, 3194, true, 1},  {kEyeClip, 3592, false, 1},
        {kFacetEdges, 4737, true, 2},  {kTransparency, 4738, false, 2},
        {kClipPlanes, 5099, false, 4}, {kCullBackFaces, 5100, true, 3},
        {kEnvMap, 5455, false, 5},
    };
    for (const Check& c : checks) {
        const short top = row(c.row);
        const kvoRect r = c.left ? kvoRect(5, top, 180, short(top + 16))
                                 : kvoRect(186, top, 336, short(top + 16));
        auto* box = new kvoCheckBtnControl(this, c.id, 0, SS_Text(c.caption).c_str(), r, nullptr);
        m_checks[c.id - kFlipNormals] = box;
        AddControl(box);
    }
    AddControl(new kvoTextControl(this, kIntensityText, 0, "0",
                                  kvoRect(186, row(3), 221, short(row(3) + 16))));
    m_intensity =
        new kvoSliderControl(this, kIntensity, 0, kvoRect(225, row(3), 336, short(row(3) + 16)));
    AddControl(m_intensity);
    AddControl(new kvoTextControl(this, kPlaneIntensityLabel, 0,
                                  SS_Text(kStr2428_ClipPlaneTransparency).c_str(),
                                  kvoRect(186, row(5), 360, short(row(5) + 16))));
    AddControl(new kvoTextControl(this, kPlaneIntensityText, 0, "0.0",
                                  kvoRect(186, row(6), 221, short(row(6) + 16))));
    m_planeIntensity = new kvoSliderControl(this, kPlaneIntensity, 0,
                                            kvoRect(225, row(6), 336, short(row(6) + 16)));
    AddControl(m_planeIntensity);
    AddControl(new kvoPushBtnControl(this, kEdit, 0, "Edit...",
                                     kvoRect(290, row(5), 357, short(row(5) + 20))));
    for (kvoSliderControl* s : {m_intensity, m_planeIntensity}) {
        s->SetMinMax(0.0, 100.0, 100);
        s->SetStepIncr(1.0);
        s->SetPageIncr(20.0);
    }
    m_intensity->SetValue(double(sliderStart));
    m_planeIntensity->SetValue(double(planeIntensity));
    // The environment map is edited elsewhere: its box and button are never shown.
    HideControl(kEnvMap);
    HideControl(kEdit);
    const std::string presets = FILE_BuildIniFile(kSettingsFolder, kPresetsIni);
    if (!presets.empty()) {
        IniFile ini(presets, false);
        std::list<std::string> names;
        ini.GetSections(names);
        m_presets.assign(names.begin(), names.end());
        std::sort(m_presets.begin(), m_presets.end(),
                  [](const std::string& a, const std::string& b) {
                      return strcasecmp(a.c_str(), b.c_str()) < 0;
                  });
    }
}

kvoRenderOptionsDlgC::~kvoRenderOptionsDlgC() {
    SavePosition();
}

short kvoRenderOptionsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kDialog:
        return evtDLG_RenderOptions(event);
    case kTransparency:
        return evtCHK_Transparency(event);
    case kClipPlanes:
        return evtCHK_ClipPlanes(event);
    case kEnvMap:
        return evtCHK_EnvMap(event);
    case kEdit:
        return evtSYS_ITYPE_EDIT(event);
    case kIntensity:
        return evtSLD_Intensity(event);
    case kPlaneIntensity:
        return evtSLD_SelectIntensity(event);
    case kvoIdOK:
        return evtSYS_OID_OK(event);
    case kvoIdCancel:
        return evtSYS_OID_CANCEL(event);
    default:
        return 0;
    }
}

short kvoRenderOptionsDlgC::evtDLG_RenderOptions(kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    if (!m_modes[0] || !m_modes[1] || !m_modes[2] || !m_checks[0]) {
        Terminate(0);
        return 1;
    }
    auto shown = [](short position, bool now) {
        if (position >= kFirstPhotoPosition && position < kFirstPhotoPosition + 6)
            return short(position - kFirstPhotoPosition + kFirstPhotoItem);
        return now && position == kFirstPhotoPosition + 6 ? short(14) : position;
    };
    const short positions[3] = {shown(staticPosition, false), dynamicPosition,
                                shown(nowPosition, true)};
    for (int i = 0; i < 3; ++i) {
        m_modes[i]->Reset();
        for (short m = 1; m <= kListedModes; ++m)
            m_modes[i]->AddItem(RenderClass::GetRenderStr(unsigned(m), nullptr, 0), 0);
        // Dragging a view is never photo-rendered; resting and render-now views may be.
        if (i != 1)
            for (short m = 0; m < kPhotoModes; ++m)
                m_modes[i]->AddItem(
                    RenderClass::GetRenderStr(unsigned(kFirstPhotoPosition + 1 + m), nullptr, 0),
                    0);
        if (i == 2) {
            bool fallback = false;
            for (const std::string& name : m_presets) {
                m_modes[i]->AddItem(name.c_str(), 0);
                fallback = fallback || strcasecmp(name.c_str(), "Default") == 0;
            }
            if (!fallback) m_modes[i]->AddItem("Default", 0);
        }
        const short items = i == 1 ? kListedModes : kFirstPresetItem;
        if (positions[i] >= 0 && positions[i] < items)
            m_modes[i]->SetCurItem(unsigned(positions[i]));
        else if (i == 2 && positions[i] == 14 && !m_modes[i]->SetCurItem(preset))
            m_modes[i]->SetCurItem("Default");
    }
    const short switches[8] = {flipNormals, antiAlias,       zBufCurves,    eyeClip,
                               facetEdges,  useTransparency, useClipPlanes, cullBackFaces};
    for (int i = 0; i < 8; ++i)
        m_checks[i]->SetChecked(Switch(switches[i] != 0));
    FindCtl(kIntensityText)->SetText(double(transparencyIntensity), 0, 0);
    m_intensity->SetValue(double(transparencyIntensity));
    EnableControl(kIntensityText, Switch(useTransparency != 0));
    EnableControl(kIntensity, Switch(useTransparency != 0));
    FindCtl(kPlaneIntensityText)->SetText(double(clipPlaneIntensity), 0, 0);
    m_planeIntensity->SetValue(double(clipPlaneIntensity));
    EnableControl(kPlaneIntensityText, Switch(useClipPlanes != 0));
    EnableControl(kPlaneIntensity, Switch(useClipPlanes != 0));
    m_checks[kEnvMap - kFlipNormals]->SetChecked(Switch(useEnvMap != 0));
    EnableControl(kEdit, Switch(useEnvMap != 0));
    event.SetHandled();
    return 1;
}

short kvoRenderOptionsDlgC::evtCHK_Transparency(kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    const short on = Switch(m_checks[kTransparency - kFlipNormals]->IsChecked() == 1);
    EnableControl(kIntensityText, on);
    EnableControl(kIntensity, on);
    return 0;
}

short kvoRenderOptionsDlgC::evtCHK_ClipPlanes(kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    const short on = Switch(m_checks[kClipPlanes - kFlipNormals]->IsChecked() == 1);
    EnableControl(kPlaneIntensity, on);
    EnableControl(kPlaneIntensityText, on);
    EnableControl(kPlaneIntensityLabel, on);
    return 0;
}

short kvoRenderOptionsDlgC::evtCHK_EnvMap(kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    const short on = Switch(m_checks[kEnvMap - kFlipNormals]->IsChecked() == 1);
    EnableControl(kEdit, on);
    // A map never set up is edited at once.
    if (on && envMap.colorChoice < 0 && envMap.fileChoice < 0 && envMap.thickness < 0 &&
        envMap.orientation < 0) {
        kvoEventPushBtn click(kEvPushClick);
        evtSYS_ITYPE_EDIT(click);
    }
    return 0;
}

short kvoRenderOptionsDlgC::evtSYS_ITYPE_EDIT(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    EnvMap edited = envMap;
    if (DLG_EnvMap(edited)) envMap = edited;
    event.SetHandled();
    return 1;
}

short kvoRenderOptionsDlgC::evtSLD_Intensity(kvoEvent& event) {
    if (event.Reason() < 0x900 || event.Reason() > 0x908) return 0;
    double v = 0;
    if (m_intensity->GetValue(v)) {
        FindCtl(kIntensityText)->SetText(v, 0, 0);
        SYS_SetTransparencyFactor(v);
        Repaint();
    }
    event.SetHandled();
    return 1;
}

short kvoRenderOptionsDlgC::evtSLD_SelectIntensity(kvoEvent& event) {
    if (event.Reason() < 0x900 || event.Reason() > 0x908) return 0;
    double v = 0;
    if (m_planeIntensity->GetValue(v)) {
        if (v >= 0) FindCtl(kPlaneIntensityText)->SetText(v, 0, 0);
        clipPlaneIntensity = float(v);
        SYS_SetSPTransparencyFactor(v);
        Repaint();
    }
    event.SetHandled();
    return 1;
}

short kvoRenderOptionsDlgC::evtSYS_OID_OK(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    unsigned items[3] = {};
    char nowText[256] = {};
    bool selected = true;
    for (int i = 0; i < 3; ++i)
        selected =
            selected && m_modes[i]->GetCurItem(&items[i], i == 2 ? nowText : nullptr,
                                               i == 2 ? short(sizeof nowText) : short(0)) != 0;
    // A list without a selection shows a mode it cannot offer: the modes and switches stay.
    if (selected) {
        auto photo = [](unsigned item) {
            return item >= unsigned(kFirstPhotoItem) &&
                   item < unsigned(kFirstPhotoItem + kPhotoModes);
        };
        staticPosition =
            short(photo(items[0]) ? items[0] - kFirstPhotoItem + kFirstPhotoPosition : items[0]);
        dynamicPosition = short(items[1]);
        if (items[2] < unsigned(kFirstPhotoItem)) {
            nowPosition = short(items[2]);
        } else if (photo(items[2])) {
            nowPosition = short(items[2] - kFirstPhotoItem + kFirstPhotoPosition);
        } else {
            nowPosition = kFirstPhotoPosition + 6;
            std::snprintf(preset, sizeof preset, "%s", nowText);
        }
        short* switches[8] = {&flipNormals, &antiAlias,       &zBufCurves,    &eyeClip,
                              &facetEdges,  &useTransparency, &useClipPlanes, &cullBackFaces};
        for (int i = 0; i < 8; ++i)
            *switches[i] = Switch(m_checks[i]->IsChecked() == 1);
        useEnvMap = Switch(m_checks[kEnvMap - kFlipNormals]->IsChecked() == 1);
        double v = 0;
        if (m_intensity->GetValue(v)) transparencyIntensity = float(v);
    }
    event.SetHandled();
    Terminate(1);
    return 1;
}

short kvoRenderOptionsDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    event.SetHandled();
    Terminate(0);
    return 1;
}

short DLG_RenderOptions(short& staticMode, short& dynamicMode, short& nowMode, short& flipNormals,
                        short& antiAlias, short& zBufCurves, short& eyeClip, short& facetEdges,
                        short& useTransparency, short& useClipPlanes, float& transparencyIntensity,
                        short& cullBackFaces, short& useEnvMap, EnvMap& envMap,
                        float& clipPlaneIntensity, std::string& preset) {
    kvoRenderOptionsDlgC dialog(-1, -1, -1, 0, 0, 1, 0, 0, 0, 0, 20.0f, 1, 0, 0, 1, 75.0f);
    dialog.staticPosition = short(staticMode - 1);
    dialog.dynamicPosition = short(dynamicMode - 1);
    dialog.nowPosition = short(nowMode - 1);
    short* in[8] = {&flipNormals, &antiAlias,       &zBufCurves,    &eyeClip,
                    &facetEdges,  &useTransparency, &useClipPlanes, &cullBackFaces};
    short* members[8] = {&dialog.flipNormals,   &dialog.antiAlias,    &dialog.zBufCurves,
                         &dialog.eyeClip,       &dialog.facetEdges,   &dialog.useTransparency,
                         &dialog.useClipPlanes, &dialog.cullBackFaces};
    for (int i = 0; i < 8; ++i)
        *members[i] = Switch(*in[i] != 0);
    dialog.transparencyIntensity = transparencyIntensity;
    dialog.clipPlaneIntensity = clipPlaneIntensity;
    dialog.useEnvMap = useEnvMap;
    dialog.envMap = envMap;
    std::snprintf(dialog.preset, sizeof dialog.preset, "%s", preset.c_str());
    if (dialog.Manage() != 1) return 0;
    staticMode = short(dialog.staticPosition + 1);
    dynamicMode = short(dialog.dynamicPosition + 1);
    nowMode = short(dialog.nowPosition + 1);
    for (int i = 0; i < 8; ++i)
        *in[i] = Switch(*members[i] != 0);
    transparencyIntensity = dialog.transparencyIntensity;
    clipPlaneIntensity = dialog.clipPlaneIntensity;
    useEnvMap = dialog.useEnvMap;
    envMap = dialog.envMap;
    preset = dialog.preset;
    return 1;
}

short DLG_RenderOptions(RenderOptsDlgValues& values) {
    short modes[3] = {values.staticMode, values.dynamicMode, values.nowMode};
    short flip = values.flipNormals, aa = values.antiAlias, zBuf = values.zBufCurves,
          eye = values.eyeClip, edges = values.facetEdges, transparency = values.useTransparency,
          planes = values.useClipPlanes, cull = values.cullSolids, env = values.useEnvMap;
    float intensity = values.transparencyIntensity, planeIntensity = values.clipPlaneIntensity;
    std::string preset = values.preset;
    EnvMap& map = RND_ShadedEnvMap();
    if (!DLG_RenderOptions(modes[0], modes[1], modes[2], flip, aa, zBuf, eye, edges, transparency,
                           planes, intensity, cull, env, map, planeIntensity, preset))
        return 0;
    values.staticMode = static_cast<unsigned char>(modes[0]);
    values.dynamicMode = static_cast<unsigned char>(modes[1]);
    values.nowMode = static_cast<unsigned char>(modes[2]);
    values.flipNormals = flip != 0;
    values.antiAlias = static_cast<unsigned char>(aa);
    values.zBufCurves = zBuf != 0;
    values.eyeClip = eye != 0;
    values.facetEdges = edges != 0;
    values.useTransparency = transparency != 0;
    values.useClipPlanes = planes != 0;
    values.cullSolids = cull;
    values.transparencyIntensity = intensity;
    values.clipPlaneIntensity = planeIntensity;
    values.useEnvMap = env != 0;
    values.preset = preset;
    return 1;
}

void DLG_InstallRenderOptions() {
    RND_RenderOptsDlgSlot() = [](RenderOptsDlgValues& values) { return DLG_RenderOptions(values); };
}
