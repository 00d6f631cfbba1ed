#pragma once
// The "Shade Options" dialog: the display's static, dynamic and render-now modes, its switches
// (flipped normals, smooth lines, curves hidden behind faces, eye clip, facet edges,
// transparency, clip planes, culled back faces) and the two transparency intensities, which
// the display follows while their sliders move. The static and render-now lists also offer the
// photo-render modes, and the render-now list the user's presets of "RenderPresets.ini".

#include "display/views/rendermodes.h"
#include "interaction/ui/dialogc.h"
#include "model/views/envmap.h"

#include <string>
#include <vector>

class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoSliderControl;

class kvoRenderOptionsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kDialog = 100,
        kStaticMode = 101,
        kDynamicMode = 102,
        kNowMode = 103,
        kFlipNormals = 104,
        kAntiAlias = 105,
        kZBufCurves = 106,
        kEyeClip = 107,
        kFacetEdges = 108,
        kTransparency = 109,
        kClipPlanes = 110,
        kCullBackFaces = 111,
        kEnvMap = 112,
        kIntensityText = 113,
        kIntensity = 114,
        kPlaneIntensityText = 115,
        kPlaneIntensity = 116,
        kPlaneIntensityLabel = 117,
        kEdit = 3
    };
    // The list positions of the three modes (mode - 1), the switches, the first position of the
    // transparency slider, the creation values and the clip-plane intensity.
    kvoRenderOptionsDlgC(short staticPosition, short dynamicPosition, short nowPosition,
                         short flipNormals, short antiAlias, short zBufCurves, short eyeClip,
                         short facetEdges, short useTransparency, short useClipPlanes,
                         float sliderStart, short cullBackFaces, short useEnvMap, unsigned nesting,
                         unsigned style, float clipPlaneIntensity);
    ~kvoRenderOptionsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The values the dialog shows and, after OK, chose.
    short staticPosition, dynamicPosition, nowPosition;
    short flipNormals, antiAlias, zBufCurves, eyeClip, facetEdges, useTransparency, useClipPlanes,
        cullBackFaces;
    float transparencyIntensity = 20.0f, clipPlaneIntensity;
    short useEnvMap;
    EnvMap envMap;
    char preset[256] = {};

private:
    short evtDLG_RenderOptions(kvoEvent& event);
    short evtCHK_Transparency(kvoEvent& event);
    short evtCHK_ClipPlanes(kvoEvent& event);
    short evtCHK_EnvMap(kvoEvent& event);
    short evtSYS_ITYPE_EDIT(kvoEvent& event);
    short evtSLD_Intensity(kvoEvent& event);
    short evtSLD_SelectIntensity(kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);

    kvoDropDownControl* m_modes[3] = {};
    kvoCheckBtnControl* m_checks[9] = {}; // 104 to 112
    kvoSliderControl* m_intensity = nullptr;
    kvoSliderControl* m_planeIntensity = nullptr;
    // The section names of "RenderPresets.ini", sorted, read when the dialog is built.
    std::vector<std::string> m_presets;
};

// Runs the dialog on the values, all in and out: 1 after OK (the values as chosen), 0 after
// Cancel (the values as they were). Modes are 1 to 8, 21 to 26 and 27 (the user preset named by
// the last argument, at most 255 characters); switches come back 0 or 1.
short DLG_RenderOptions(short& staticMode, short& dynamicMode, short& nowMode, short& flipNormals,
                        short& antiAlias, short& zBufCurves, short& eyeClip, short& facetEdges,
                        short& useTransparency, short& useClipPlanes, float& transparencyIntensity,
                        short& cullBackFaces, short& useEnvMap, EnvMap& envMap,
                        float& clipPlaneIntensity, std::string& preset);

// The same on the display command's record, with the shaded display's environment map.
short DLG_RenderOptions(RenderOptsDlgValues& values);
// Puts the dialog behind the display's "Shade Options" command.
void DLG_InstallRenderOptions();
