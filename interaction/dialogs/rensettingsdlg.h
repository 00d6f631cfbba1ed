#pragma once
// The render settings dialog: the ray-trace settings of the render world, kept as named presets
// in the user's "RenderPresets.ini" (defaults from "RenderFix.ini"), and the current model's sun
// light, environment map and wireframe geometry switches; the preset name dialog; the command
// that runs it on the render world.

#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"

#include <cstdint>
#include <string>
#include <vector>

class IniFile;
class kvoDropDownControl;
class kvoSliderControl;

// One copy of every ray-trace setting, each named by the key presets store it under.
struct RenSettingsFields {
    unsigned short global_max_reflections = 16;
    short feature_follow = 0;
    double sample_cutoff = 0.1;
    short transparent_shadows = 1;
    short use_clip = 0;
    double clip_near = 1.0;
    double clip_far = 100.0;
    short use_materials_for_rendering = 0;
    short allow_shadows = 0;
    short anti_aliasing = 0;
    short anti_alias_edges = 0;
    short anti_alias_shadows = 0;
    short anti_alias_reflections = 0;
    uint32_t texture_quality = 0;
    uint32_t oversampling_level = 1;
    short transparency = 1;
    short reflections = 1;
    uint32_t max_ray_bounces = 6;
    double min_ray_contribution = 5.0;
    short override_global_bounces = 0;
    uint32_t max_reflections = 3;
    uint32_t max_refractions = 3;
    short use_ambient_light = 0;
    double ambient_light_intensity = 0.2;
    RGB8 ambient_light_color{255, 255, 255};
};

// Reads the first `keys` settings (22 of the defaults section, 25 of a preset) of a section,
// each missing or unreadable key giving the table's default; an unreadable colour keeps the
// colour held.
void RENSET_ReadSection(const IniFile& ini, const char* section, RenSettingsFields& f, int keys);
// Writes the 25 keys in table order; keys already there keep their place.
void RENSET_WriteSection(IniFile& ini, const char* section, const RenSettingsFields& f);
// The custom preset's name (string 5739).
std::string RENSET_CustomName();

class kvoRenSettingsDlgC : public kvoDialog, public RenSettingsFields {
public:
    enum : unsigned {
        kPresetLabel = 151,
        kPreset = 152,
        kSave = 153,
        kDelete = 154,
        kRename = 155,
        kGlobalMaxRefl = 103,
        kSampleCutoff = 105,
        kCutoffSlider = 106,
        kFeatureFollow = 107,
        kTranspShadows = 108,
        kUseClip = 109,
        kNear = 111,
        kFar = 113,
        kUseMaterials = 114,
        kUseAmbient = 115,
        kAmbientIntensity = 117,
        kAmbientColor = 119,
        kAllowShadows = 122,
        kAntiAliasing = 123,
        kAntiAliasEdges = 124,
        kAntiAliasShadows = 125,
        kAntiAliasReflections = 126,
        kTextureQuality = 128,
        kOversampling = 130,
        kTransparency = 131,
        kReflections = 132,
        kMaxRayBounces = 134,
        kMinRayContribution = 136,
        kOverrideBounces = 137,
        kMaxReflections = 139,
        kMaxRefractions = 141,
        kUseSunlight = 143,
        kEditSunlight = 144,
        kUseEnvMap = 146,
        kEditEnvMap = 147,
        kUseWireframe = 149,
        kEditWireframe = 150,
    };
    kvoRenSettingsDlgC(unsigned value1, unsigned value2);
    ~kvoRenSettingsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The store operations on the presets file and the defaults.
    void LoadRenderPresets();
    void ApplyRenderPreset(const char* name);
    void WriteRenderPreset(const char* name);
    void LoadDefaults();
    void SetAmbientLightColor(RGB8 colour) { ambient_light_color = colour; }

    void RenewDialogsControlsFromInternalVars();
    void UpdatePresetsControls();

    // The dialog's copies of the model's switches: sun light, environment map, wireframe.
    short use_sunlight = 0, use_env_map = 0, render_wireframe = 0;
    std::string currentPreset;

private:
    short evtDLG_RenSettings(kvoEvent& event);
    short evtDD_CurrentPreset(kvoEvent& event);
    short evtBTN_SavePreset(kvoEvent& event);
    short evtBTN_RenamePreset(kvoEvent& event);
    short evtBTN_DeletePreset(kvoEvent& event);
    short evtCHK_Setting(unsigned id, kvoEvent& event);
    short evtES_Setting(unsigned id, kvoEvent& event);
    short evtES_SampleCutoff(kvoEvent& event);
    short evtSLD_SampleCutoff(kvoEvent& event);
    short evtDD_TextureQuality(kvoEvent& event);
    short evtDD_AmbientLightColor(kvoEvent& event);
    short evtCHK_ModelSwitch(unsigned id, kvoEvent& event);
    short evtBTN_EditModel(unsigned id, kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);

    void _MakeCurrent(const std::string& name);
    void _MakeCustomCurrent() { _MakeCurrent(RENSET_CustomName()); }
    void _SelectPreset(const std::string& name);
    void _ReloadPresets();
    std::string _SelectedPreset() const;
    void _EnableGroups();
    void _LoadColorList();
    void _VerifyValidDlg();
    bool _IsCustom(const std::string& name) const;

    std::vector<RGB8> m_colours;
    int m_lastColour = -1;
    short m_skipCutoffText = 0;
    std::vector<std::string> m_presetNames; // as the preset drop-down lists them
    kvoDropDownControl* m_preset = nullptr;
    kvoDropDownControl* m_colour = nullptr;
    kvoDropDownControl* m_quality = nullptr;
    kvoSliderControl* m_cutoff = nullptr;
};

// The one-field dialog naming a preset to save or rename to.
class kvoSaveRenderPresetDlgC : public kvoDialog {
public:
    enum : unsigned { kLabel = 101, kName = 102 };
    kvoSaveRenderPresetDlgC(unsigned value1, unsigned value2);
    ~kvoSaveRenderPresetDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Not empty, no blank at either end, neither "Default" nor the custom preset's name (case
    // ignored), no character below a blank.
    static bool _DataIsValid(const char* name);

    char name[257] = {};
    char initialName[257] = {};

private:
    short evtDLG_SaveRenderPreset(kvoEvent& event);
    short evtES_PresetName(kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);
};

// Loads a named preset's settings into the application's render world and makes it the world's
// preset; nothing without a world.
void RENSETDLG_LoadPresetIntoWorld(const std::string& name);
// Puts the loader behind the Shade Options' user presets.
void RENSETDLG_Install();

// The command: the dialog on the render world's settings; both arguments ignored. 1.
short RENSETDLG_MenuAdvSettingsCB(unsigned menu, unsigned item);
