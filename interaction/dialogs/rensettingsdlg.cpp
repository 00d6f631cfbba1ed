// The render settings dialog, its presets and the preset name dialog.

#include "interaction/dialogs/rensettingsdlg.h"

#include "interaction/dialogs/lwenvmapdlg.h"
#include "interaction/dialogs/sunlightdlg.h"
#include "interaction/dialogs/wireframedlg.h"
#include "platform/system/sys_toolkit.h"

#include "display/views/docwindow.h"
#include "display/views/rendermodes.h"
#include "display/windows/window.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <strings.h>

namespace {

// Folder and file numbers handed to FILE_BuildIniFile. The presets live in the kPresetsIni file,
// one section per preset; the kFixIni file is only read, by LoadDefaults, for the section named
// below.
constexpr short kSettingsFolder = 2, kPresetsIni = 32, kFixIni = 8;
constexpr const char* kDefaultsSection = "RENDER_DEFAULTS";
// A name the user may neither give to a preset nor overwrite, rename or delete.
// UpdatePresetsControls compares it exactly, _DataIsValid without regard to case.
constexpr const char* kReserved = "Default";
// CheckMenu lists the three items in the order sun, environment map, wireframe, which is the order
// of ModelSwitch's index. A change to one order has to be made in the other too.
constexpr short kRenderMenu = 139, kSunItem = 13, kEnvMapItem = 14, kWireframeItem = 15;
constexpr unsigned kStrCustom = 5739, kStrOther = 2355;

// Preset names are compared without regard to case, so "Night" and "night" count as the same
// preset when selecting, when checking for the custom one and when looking for a name already
// taken.
bool Same(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The model's three switches (each settings' own on flag, which the Render menu's items show),
// made on demand with the model's render properties.
short* ModelSwitch(int which) {
    // The index 0 sun, 1 environment map, 2 wireframe is shared with CheckMenu and with the copies
    // arrays in LoadDefaults, evtCHK_ModelSwitch and the menu command. The returned pointer leads
    // into the model's own record, so a write through it changes the drawing at once.
    switch (which) {
    case 0:
        if (SunLightRenderProperties* s = RENU_GetSunLightRenderProperties(1)) return &s->m_isOn;
        break;
    case 1:
        if (kvoLwEnvMap* m = RENU_GetLwEnvMap(1)) return &m->m_isOn;
        break;
    default:
        if (WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1))
            return &w->m_isOn;
        break;
    }
    // Null when the record could not be had; each caller tests for it and then leaves that switch
    // alone.
    return nullptr;
}

// Ticks or clears the Render menu's item for one switch; does nothing while there is no menu bar.
void CheckMenu(int which, short on) {
    const short items[3] = {kSunItem, kEnvMapItem, kWireframeItem};
    if (menuBar) menuBar->CheckItem(kRenderMenu, items[which], on ? 1 : 0);
}

// A double with up to 16 decimals, trailing zeros dropped.
std::string Number(double v) {
    char text[64] = {};
    // The largest magnitude this dialog stores itself, the -1.0e20 of an unreadable clip distance,
    // takes 39 characters here and so fits the buffer.
    std::snprintf(text, sizeof text, "%.16f", v);
    std::string t = text;
    // Zeros are dropped only after a decimal point, otherwise 100 would shrink to 1. 0.2 is
    // printed as "0.2000000000000000" and becomes "0.2"; 100 becomes "100." and then loses the
    // point as well.
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0')
            t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    // Negative zero, or a negative too small for 16 decimals, ends up as "-0" after the trimming
    // and is shown as plain 0.
    return t == "-0" ? "0" : t;
}

// A count typed in a field: the expression's magnitude, whole.
bool ReadCount(const kvoDialog& d, unsigned id, double& v) {
    const kvoControl* c = d.FindCtl(id);
    // False for a missing control, text that does not read as a number, or an infinite or NaN
    // result; v is then not to be used and the caller takes its own fallback.
    if (!c || !c->GetText(&v) || !std::isfinite(v)) return false;
    // The sign is dropped before rounding down, so -3.7 gives 3 and not 4, and 0.5 gives 0.
    v = std::floor(std::fabs(v));
    return true;
}

} // namespace

// The custom preset's name comes from the string table and serves both as its entry in the
// drop-down and as its section in the presets file. The fallback keeps it from being empty, since
// WriteRenderPreset refuses an empty name.
std::string RENSET_CustomName() {
    const std::string s = SS_Text(kStrCustom);
    return s.empty() ? std::string("Custom") : s;
}

// Fills f from one section. The fallback for a missing key is the value of a fresh
// RenSettingsFields, not what f held before, so reading a section that is not there resets the
// settings. The ambient colour is the exception: it changes only when a valid one is read. The
// three model switches are not touched.
void RENSET_ReadSection(const IniFile& ini, const char* section, RenSettingsFields& f, int keys) {
    const RenSettingsFields d;
    auto flag = [&](const char* key, short def) {
        return short(ini.GetBool(section, key, def != 0) ? 1 : 0);
    };
    f.global_max_reflections =
        ini.GetUINT16(section, "global_max_reflections", d.global_max_reflections);
    f.feature_follow = flag("feature_follow", d.feature_follow);
    f.sample_cutoff = ini.GetDFLOAT(section, "sample_cutoff", d.sample_cutoff);
    f.transparent_shadows = flag("transparent_shadows", d.transparent_shadows);
    f.use_clip = flag("use_clip", d.use_clip);
    f.clip_near = ini.GetDFLOAT(section, "clip_near", d.clip_near);
    f.clip_far = ini.GetDFLOAT(section, "clip_far", d.clip_far);
    f.use_materials_for_rendering =
        flag("use_materials_for_rendering", d.use_materials_for_rendering);
    f.allow_shadows = flag("allow_shadows", d.allow_shadows);
    f.anti_aliasing = flag("anti_aliasing", d.anti_aliasing);
    f.anti_alias_edges = flag("anti_alias_edges", d.anti_alias_edges);
    f.anti_alias_shadows = flag("anti_alias_shadows", d.anti_alias_shadows);
    f.anti_alias_reflections = flag("anti_alias_reflections", d.anti_alias_reflections);
    f.texture_quality = ini.GetUINT32(section, "texture_quality", d.texture_quality);
    f.oversampling_level = ini.GetUINT32(section, "oversampling_level", d.oversampling_level);
    f.transparency = flag("transparency", d.transparency);
    f.reflections = flag("reflections", d.reflections);
    f.max_ray_bounces = ini.GetUINT32(section, "max_ray_bounces", d.max_ray_bounces);
    f.min_ray_contribution = ini.GetDFLOAT(section, "min_ray_contribution", d.min_ray_contribution);
    f.override_global_bounces = flag("override_global_bounces", d.override_global_bounces);
    f.max_reflections = ini.GetUINT32(section, "max_reflections", d.max_reflections);
    f.max_refractions = ini.GetUINT32(section, "max_refractions", d.max_refractions);
    // The keys above number 22 and the ambient light adds three more, so callers pass 25 for a
    // whole preset and 22 to leave the ambient light as it is.
    if (keys <= 22) return;
    f.use_ambient_light = flag("use_ambient_light", d.use_ambient_light);
    f.ambient_light_intensity =
        ini.GetDFLOAT(section, "ambient_light_intensity", d.ambient_light_intensity);
    // Three bytes; anything else keeps the colour held.
    char text[64] = {};
    ini.GetStr(section, "ambient_light_color", "", text, sizeof text);
    unsigned r = 0, g = 0, b = 0;
    char end = 0;
    // The trailing %c catches leftovers: "10,20,30" converts three items and is taken, "10,20,30x"
    // converts four and is refused. A number over 255 is refused too, before the casts could cut
    // it down to a byte.
    if (std::sscanf(text, "%u,%u,%u%c", &r, &g, &b, &end) == 3 && r < 256 && g < 256 && b < 256)
        f.ambient_light_color = RGB8(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                     static_cast<unsigned char>(b));
}

// Writes all 25 settings under the same key names RENSET_ReadSection looks for; a key renamed on
// one side only would come back as its default. The sun, environment map and wireframe switches
// belong to the drawing and are not written.
void RENSET_WriteSection(IniFile& ini, const char* section, const RenSettingsFields& f) {
    ini.PutUINT16(section, "global_max_reflections", f.global_max_reflections);
    ini.PutBool(section, "feature_follow", f.feature_follow != 0);
    ini.PutDFLOAT(section, "sample_cutoff", f.sample_cutoff);
    ini.PutBool(section, "transparent_shadows", f.transparent_shadows != 0);
    ini.PutBool(section, "use_clip", f.use_clip != 0);
    ini.PutDFLOAT(section, "clip_near", f.clip_near);
    ini.PutDFLOAT(section, "clip_far", f.clip_far);
    ini.PutBool(section, "use_materials_for_rendering", f.use_materials_for_rendering != 0);
    ini.PutBool(section, "allow_shadows", f.allow_shadows != 0);
    ini.PutBool(section, "anti_aliasing", f.anti_aliasing != 0);
    ini.PutBool(section, "anti_alias_edges", f.anti_alias_edges != 0);
    ini.PutBool(section, "anti_alias_shadows", f.anti_alias_shadows != 0);
    ini.PutBool(section, "anti_alias_reflections", f.anti_alias_reflections != 0);
    ini.PutUINT32(section, "texture_quality", f.texture_quality);
    ini.PutUINT32(section, "oversampling_level", f.oversampling_level);
    ini.PutBool(section, "transparency", f.transparency != 0);
    ini.PutBool(section, "reflections", f.reflections != 0);
    ini.PutUINT32(section, "max_ray_bounces", f.max_ray_bounces);
    ini.PutDFLOAT(section, "min_ray_contribution", f.min_ray_contribution);
    ini.PutBool(section, "override_global_bounces", f.override_global_bounces != 0);
    ini.PutUINT32(section, "max_reflections", f.max_reflections);
    ini.PutUINT32(section, "max_refractions", f.max_refractions);
    ini.PutBool(section, "use_ambient_light", f.use_ambient_light != 0);
    ini.PutDFLOAT(section, "ambient_light_intensity", f.ambient_light_intensity);
    ini.PutRGB(section, "ambient_light_color", f.ambient_light_color.red,
               f.ambient_light_color.green, f.ambient_light_color.blue);
}

// ---- The settings dialog

kvoRenSettingsDlgC::kvoRenSettingsDlgC(unsigned value1, unsigned value2)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2883_RenderSettings).c_str(), kvoRect(0, 0, 381, 713),
                value2, value1, "PhRealRenderSet") {
    // The counterpart of SavePosition in the destructor. The constructor only lays out the
    // controls: the caller sets the fields and currentPreset between construction and Manage, and
    // evtDLG_RenSettings puts the values into the controls later.
    RestorePosition(0x10000000u, 0);
    auto text = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 0, SS_Text(caption).c_str(), r));
    };
    auto literal = [this](unsigned id, const char* caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 0, caption, r));
    };
    auto edit = [this](unsigned id, kvoRect r) {
        AddControl(new kvoEditControl(this, id, 0, "", r));
    };
    auto check = [this](unsigned id, const char* caption, kvoRect r) {
        AddControl(new kvoCheckBtnControl(this, id, 0, caption, r, nullptr));
    };
    auto group = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoGroupControl(this, id, 0, SS_Text(caption).c_str(), r));
    };
    auto button = [this](unsigned id, unsigned caption, kvoRect r, unsigned flags = 0) {
        AddControl(new kvoPushBtnControl(this, id, flags, SS_Text(caption).c_str(), r));
    };
    // The preset row.
    text(kPresetLabel, 5740, kvoRect(8, 12, 58, 28));
    m_preset = new kvoDropDownControl(this, kPreset, 0, kvoRect(60, 8, 200, 208));
    AddControl(m_preset);
    // Must come after m_preset is set, because LoadRenderPresets fills that drop-down only when
    // the pointer is there, while it records the names in either case.
    LoadRenderPresets();
    button(kSave, 5741, kvoRect(204, 8, 258, 30));
    button(kRename, 5742, kvoRect(262, 8, 320, 30));
    button(kDelete, 5743, kvoRect(324, 8, 376, 30));
    // The general settings, OK and Cancel beside them.
    group(101, 5350, kvoRect(5, 38, 290, 300));
    // Rows are 24 units apart and 20 high, starting at 56: row 9 runs from 272 to 292 and still
    // fits the group, which ends at 300.
    auto row = [](int n) { return short(56 + 24 * n); };
    auto line = [&](int n, short l, short r) { return kvoRect(l, row(n), r, short(row(n) + 20)); };
    text(102, 2884, line(0, 12, 180));
    edit(kGlobalMaxRefl, line(0, 184, 280));
    text(104, 2885, line(1, 12, 120));
    edit(kSampleCutoff, line(1, 122, 200));
    m_cutoff = new kvoSliderControl(this, kCutoffSlider, 0, line(1, 204, 284));
    AddControl(m_cutoff);
    check(kFeatureFollow, SS_Text(kStr2886_FeatureFollow).c_str(), line(2, 12, 280));
    check(kTranspShadows, SS_Text(kStr2887_TransparentShadows).c_str(), line(3, 12, 280));
    check(kUseClip, SS_Text(kStr2888_UseClipping).c_str(), line(4, 12, 280));
    text(110, 2889, line(5, 24, 60));
    edit(kNear, line(5, 62, 140));
    text(112, 2890, line(5, 146, 180));
    edit(kFar, line(5, 182, 280));
    check(kUseMaterials, SS_Text(kStr5368_UseMaterialsForRendering).c_str(), line(6, 12, 280));
    check(kUseAmbient, "Use Ambient Light", line(7, 12, 280));
    literal(116, "Ambient Light Intensity", line(8, 24, 180));
    edit(kAmbientIntensity, line(8, 184, 280));
    literal(118, "Ambient Light Color", line(9, 24, 150));
    m_colour = new kvoDropDownControl(this, kAmbientColor, 0, kvoRect(152, row(9), 284, 460));
    AddControl(m_colour);
    button(kvoIdOK, 128, kvoRect(298, 44, 374, 66), kvoFlagModal);
    button(kvoIdCancel, 129, kvoRect(298, 72, 374, 94));
    // The ray-trace settings, two columns.
    group(121, 5351, kvoRect(5, 308, 376, 560));
    // The same 24-unit pitch for the ray-trace group, starting at 326; row 8 ends at 538, inside
    // the group's 560. The left and right columns share these rows.
    auto lrow = [](int n) { return short(326 + 24 * n); };
    auto left = [&](int n) { return kvoRect(12, lrow(n), 186, short(lrow(n) + 20)); };
    auto right = [&](int n) { return kvoRect(192, lrow(n), 370, short(lrow(n) + 20)); };
    check(kAllowShadows, SS_Text(kStr5352_AllowShadows).c_str(), left(0));
    check(kAntiAliasing, SS_Text(kStr5353_AntiAliasing).c_str(), left(1));
    check(kAntiAliasEdges, SS_Text(kStr5354_AntiAliasEdges).c_str(), left(2));
    check(kAntiAliasShadows, SS_Text(kStr5355_AntiAliasShadows).c_str(), left(3));
    check(kAntiAliasReflections, SS_Text(kStr5356_AntiAliasReflections).c_str(), left(4));
    text(127, 5357, left(5));
    m_quality = new kvoDropDownControl(this, kTextureQuality, 0,
                                       kvoRect(24, lrow(6), 180, short(lrow(6) + 80)));
    AddControl(m_quality);
    // The order of the two entries is their meaning: evtDD_TextureQuality stores the index itself
    // as texture_quality, so Standard is 0 and High is 1.
    m_quality->AddItem(SS_Text(kStr5358_Standard).c_str(), 0);
    m_quality->AddItem(SS_Text(kStr5359_High).c_str(), 0);
    m_quality->SetCurItem(0u);
    text(129, 5360, left(7));
    edit(kOversampling, kvoRect(24, lrow(8), 100, short(lrow(8) + 20)));
    check(kTransparency, SS_Text(kStr5361_Transparency).c_str(), right(0));
    check(kReflections, SS_Text(kStr5362_Reflections).c_str(), right(1));
    text(133, 5363, kvoRect(192, lrow(2), 300, short(lrow(2) + 20)));
    edit(kMaxRayBounces, kvoRect(304, lrow(2), 370, short(lrow(2) + 20)));
    text(135, 5364, kvoRect(192, lrow(3), 300, short(lrow(3) + 20)));
    edit(kMinRayContribution, kvoRect(304, lrow(3), 370, short(lrow(3) + 20)));
    check(kOverrideBounces, SS_Text(kStr5365_OverrideGlobalBounces).c_str(), right(4));
    text(138, 5366, kvoRect(204, lrow(5), 300, short(lrow(5) + 20)));
    edit(kMaxReflections, kvoRect(304, lrow(5), 370, short(lrow(5) + 20)));
    text(140, 5367, kvoRect(204, lrow(6), 300, short(lrow(6) + 20)));
    edit(kMaxRefractions, kvoRect(304, lrow(6), 370, short(lrow(6) + 20)));
    // The model's switches, one row each.
    const unsigned groups[3][4] = {{142, 5396, kUseSunlight, 5428},
                                   {145, 5434, kUseEnvMap, 5455},
                                   {148, 5457, kUseWireframe, 5456}};
    for (int i = 0; i < 3; ++i) {
        // The groups start at 568, 616 and 664 and are 42 high, so the last one ends at 706, just
        // inside the dialog's height of 713.
        const short top = short(568 + 48 * i);
        group(groups[i][0], groups[i][1], kvoRect(5, top, 376, short(top + 42)));
        check(groups[i][2], SS_Text(groups[i][3]).c_str(),
              kvoRect(12, short(top + 16), 260, short(top + 34)));
        // The edit button takes the check box's id plus one. DispatchEvent knows these buttons as
        // kEditSunlight, kEditEnvMap and kEditWireframe, so each of those ids has to stay directly
        // behind its check box's id.
        button(groups[i][2] + 1, 2867, kvoRect(290, short(top + 14), 370, short(top + 36)));
    }
}

kvoRenSettingsDlgC::~kvoRenSettingsDlgC() {
    SavePosition();
}

bool kvoRenSettingsDlgC::_IsCustom(const std::string& name) const {
    return Same(name, RENSET_CustomName());
}

// Appends the presets to the drop-down and to m_presetNames in step, so that an index means the
// same preset in both; _SelectPreset depends on this. Nothing is cleared first, which is why a
// second load goes through _ReloadPresets. Without a path to the file both stay as they were.
void kvoRenSettingsDlgC::LoadRenderPresets() {
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPresetsIni);
    if (path.empty()) return;
    IniFile ini(path, true);
    // The search for the custom preset's place below relies on sorted sections.
    ini.SortSections(true);
    std::list<std::string> names;
    ini.GetSections(names);
    // The custom preset can always be chosen, stored yet or not.
    const std::string custom = RENSET_CustomName();
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return Same(n, custom); })) {
        // The custom name goes in front of the first name that sorts after it: with "Alpha" and
        // "Night" stored, "Custom" lands between them. When no name sorts after it, the search
        // gives the end and it is appended.
        auto at = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return strcasecmp(n.c_str(), custom.c_str()) > 0;
        });
        names.insert(at, custom);
    }
    for (const std::string& n : names) {
        if (m_preset) m_preset->AddItem(n.c_str(), 0);
        m_presetNames.push_back(n);
    }
}

// Loads a stored preset into the dialog's own fields, which it inherits from RenSettingsFields.
// The controls are not updated; RenewDialogsControlsFromInternalVars has to follow for the user to
// see the values.
void kvoRenSettingsDlgC::ApplyRenderPreset(const char* name) {
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPresetsIni);
    if (path.empty() || !name) return;
    IniFile ini(path, true);
    RENSET_ReadSection(ini, name, *this, 25);
}

// Stores the dialog's present fields under the name, whatever preset they came from. Callers must
// therefore write before they apply another preset, or the fields to be saved are already
// replaced.
void kvoRenSettingsDlgC::WriteRenderPreset(const char* name) {
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPresetsIni);
    if (path.empty() || !name || !*name) return;
    IniFile ini(path, true);
    RENSET_WriteSection(ini, name, *this);
}

// Puts the settings back to the defaults and switches the model's sun, environment map and
// wireframe off. The switches act on the drawing right here, not when OK is pressed. The controls
// are left to the caller to refresh.
void kvoRenSettingsDlgC::LoadDefaults() {
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kFixIni);
    if (path.empty()) {
        // With no ini file to read, the built-in values of a fresh record are used, with the
        // colour carried across the assignment as RENSET_ReadSection would also leave it.
        const RGB8 keep = ambient_light_color;
        static_cast<RenSettingsFields&>(*this) = RenSettingsFields();
        ambient_light_color = keep;
    } else {
        IniFile ini(path, false);
        // Only 22 keys are read, so the ambient light is left out here and set explicitly at the
        // end of the method.
        RENSET_ReadSection(ini, kDefaultsSection, *this, 22);
    }
    short* copies[3] = {&use_sunlight, &use_env_map, &render_wireframe};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        *copies[i] = 0;
        if (short* on = ModelSwitch(i)) {
            // The old state has to be looked at before it is cleared, since only a switch that was
            // on makes the drawing count as changed.
            changed = changed || *on != 0;
            *on = 0;
        }
        CheckMenu(i, 0);
    }
    // Switching the model's switches off changes the drawing.
    if (changed) WINDOW_SetFileChanged(1);
    use_ambient_light = 0;
    ambient_light_intensity = 0.2;
    const kvoRenderWorld* world = REN2_pRenderWorld;
    // The world's present ambient colour is kept as the default; white stands in when there is no
    // world.
    ambient_light_color = world ? world->_AmbientLightColor : RGB8(255, 255, 255);
}

// Builds the colour choices: the first nine table colours without repeats, then the current colour
// if it is not among them, then the entry for another colour. m_colours and the drop-down keep the
// same order, so evtDD_AmbientLightColor can use the index directly.
void kvoRenSettingsDlgC::_LoadColorList() {
    m_colours.clear();
    auto append = [this](RGB8 c) {
        if (std::find(m_colours.begin(), m_colours.end(), c) == m_colours.end())
            m_colours.push_back(c);
    };
    for (int i = 0; i <= 8 && rgbTable; ++i) {
        short ok = 0;
        const RGB8 c = rgbTable->IndexToRGB(i, &ok);
        if (ok) append(c);
    }
    // Guarantees that the current colour is in the list, so that the loop below finds its index
    // for m_lastColour and the selection.
    append(ambient_light_color);
    if (!m_colour) return;
    m_colour->Reset();
    m_lastColour = -1;
    for (size_t i = 0; i < m_colours.size(); ++i) {
        char name[64] = {};
        const RGB8& c = m_colours[i];
        if (rgbTable) rgbTable->RGBToName(c, name, sizeof name, 0);
        // A colour the table has no name for is shown by its numbers, for example "10,20,30".
        if (!name[0]) std::snprintf(name, sizeof name, "%u,%u,%u", c.red, c.green, c.blue);
        m_colour->AddItem(name, 0);
        if (c == ambient_light_color) m_lastColour = int(i);
    }
    // This entry has no counterpart in m_colours, so its index equals m_colours.size(). With ten
    // colours at 0 to 9 it is entry 10, and the handler recognises it by being past the end.
    m_colour->AddItem(SS_Text(kStrOther).c_str(), 0);
    if (m_lastColour >= 0) m_colour->SetCurItem(unsigned(m_lastColour));
}

// Greys out the settings that depend on a switch that is off. The id ranges cover captions as well
// as fields (110 and 112 are the captions of the near and far distances), so control ids in these
// ranges must stay together.
void kvoRenSettingsDlgC::_EnableGroups() {
    for (unsigned id = 110; id <= 113; ++id)
        EnableControl(id, use_clip ? 1 : 0);
    for (unsigned id = 116; id <= 119; ++id)
        EnableControl(id, use_ambient_light ? 1 : 0);
    for (unsigned id = 124; id <= 130; ++id)
        EnableControl(id, anti_aliasing ? 1 : 0);
    for (unsigned id = 138; id <= 141; ++id)
        EnableControl(id, override_global_bounces ? 1 : 0);
}

// Copies the fields into the controls. The writes can raise change events whose handlers make the
// custom preset current, so a caller that has just applied a preset must call _MakeCurrent with
// its name afterwards.
void kvoRenSettingsDlgC::RenewDialogsControlsFromInternalVars() {
    auto box = [this](unsigned id, short on) {
        if (auto* c = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id))) c->SetChecked(on ? 1 : 0);
    };
    auto number = [this](unsigned id, double v) { SetControlText(id, Number(v).c_str()); };
    SetControlText(kGlobalMaxRefl, global_max_reflections);
    box(kFeatureFollow, feature_follow);
    box(kUseClip, use_clip);
    number(kNear, clip_near);
    number(kFar, clip_far);
    box(kUseAmbient, use_ambient_light);
    number(kAmbientIntensity, ambient_light_intensity);
    _LoadColorList();
    // Tells evtES_SampleCutoff that the text comes from here and not from the user, so it does not
    // read it back. The flag is cleared again after the write in case no event used it up,
    // otherwise the user's next edit would be ignored.
    m_skipCutoffText = 1;
    number(kSampleCutoff, sample_cutoff);
    m_skipCutoffText = 0;
    if (m_cutoff) {
        m_cutoff->SetMinMax(0.0, 1.0, 20);
        m_cutoff->SetStepIncr(1.0);
        m_cutoff->SetPageIncr(4.0);
        m_cutoff->SetValue(sample_cutoff);
    }
    box(kTranspShadows, transparent_shadows);
    box(kUseMaterials, use_materials_for_rendering);
    box(kAllowShadows, allow_shadows);
    box(kAntiAliasing, anti_aliasing);
    box(kAntiAliasEdges, anti_alias_edges);
    box(kAntiAliasShadows, anti_alias_shadows);
    box(kAntiAliasReflections, anti_alias_reflections);
    // The list has only two entries, so a larger stored value selects the second one. The field
    // itself is not clamped: a 3 shows as High and stays 3 until the user picks an entry.
    if (m_quality) m_quality->SetCurItem(unsigned(std::min<uint32_t>(texture_quality, 1)));
    SetControlText(kOversampling, unsigned(oversampling_level));
    box(kTransparency, transparency);
    box(kReflections, reflections);
    SetControlText(kMaxRayBounces, unsigned(max_ray_bounces));
    number(kMinRayContribution, min_ray_contribution);
    box(kOverrideBounces, override_global_bounces);
    SetControlText(kMaxReflections, unsigned(max_reflections));
    SetControlText(kMaxRefractions, unsigned(max_refractions));
    box(kUseSunlight, use_sunlight);
    box(kUseEnvMap, use_env_map);
    box(kUseWireframe, render_wireframe);
    // Comes last so that the greyed controls match the switches just shown.
    _EnableGroups();
}

// Selects by position, relying on m_presetNames matching the drop-down entry for entry. A name
// that is not in the list leaves the selection as it was.
void kvoRenSettingsDlgC::_SelectPreset(const std::string& name) {
    for (size_t i = 0; i < m_presetNames.size(); ++i)
        if (Same(m_presetNames[i], name)) {
            if (m_preset) m_preset->SetCurItem(unsigned(i));
            return;
        }
}

// Keeps currentPreset and the drop-down's selection together. It loads no settings; that is
// ApplyRenderPreset's part.
void kvoRenSettingsDlgC::_MakeCurrent(const std::string& name) {
    currentPreset = name;
    _SelectPreset(name);
}

// Both lists are emptied before loading, or the names would be there twice and the indexes would
// no longer agree. The selection goes with them, so the callers follow up with _MakeCurrent.
void kvoRenSettingsDlgC::_ReloadPresets() {
    if (m_preset) m_preset->Reset();
    m_presetNames.clear();
    LoadRenderPresets();
}

// The selected entry's text, or an empty string when there is no drop-down or nothing is selected.
std::string kvoRenSettingsDlgC::_SelectedPreset() const {
    char text[256] = {};
    unsigned index = 0;
    if (!m_preset || !m_preset->GetCurItem(&index, text, short(sizeof text))) return "";
    return text;
}

// The custom preset can be saved, which stores it under a name the user gives, but like the
// reserved one it cannot be renamed or deleted.
void kvoRenSettingsDlgC::UpdatePresetsControls() {
    const std::string s = _SelectedPreset();
    EnableControl(kSave, s != kReserved ? 1 : 0);
    const bool fixed = s == kReserved || s == RENSET_CustomName();
    EnableControl(kRename, fixed ? 0 : 1);
    EnableControl(kDelete, fixed ? 0 : 1);
}

// Decides only whether OK is enabled; no value is corrected. The cutoff must be above 0 and at
// most 1, the contribution 0 to 100, oversampling 1 to 16, and the bounce, reflection and
// refraction counts must not be 0.
void kvoRenSettingsDlgC::_VerifyValidDlg() {
    bool ok = std::isfinite(sample_cutoff) && sample_cutoff > 0 && sample_cutoff <= 1.0;
    ok = ok && max_ray_bounces != 0 && min_ray_contribution >= 0 && min_ray_contribution <= 100;
    ok = ok && max_reflections != 0 && max_refractions != 0;
    ok = ok && oversampling_level >= 1 && oversampling_level <= 16;
    // The clip distances are judged only while clipping is on. An unreadable far distance is held
    // as -1.0e20 and so fails against a near distance of, say, 10. A perspective view also needs a
    // near distance of at least 1.
    if (use_clip) {
        ok = ok && clip_near != 0 && clip_far > clip_near;
        if (curDrawView && curDrawView->Perspective()) ok = ok && clip_near >= 1.0;
    }
    EnableControl(kvoIdOK, ok ? 1 : 0);
}

short kvoRenSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    short handled = 0;
    switch (id) {
    case kvoIdDialog:
        handled = evtDLG_RenSettings(event);
        break;
    case kPreset:
        handled = evtDD_CurrentPreset(event);
        break;
    case kSave:
        handled = evtBTN_SavePreset(event);
        break;
    case kRename:
        handled = evtBTN_RenamePreset(event);
        break;
    case kDelete:
        handled = evtBTN_DeletePreset(event);
        break;
    case kFeatureFollow:
    case kTranspShadows:
    case kUseClip:
    case kUseMaterials:
    case kUseAmbient:
    case kAllowShadows:
    case kAntiAliasing:
    case kAntiAliasEdges:
    case kAntiAliasShadows:
    case kAntiAliasReflections:
    case kTransparency:
    case kReflections:
    case kOverrideBounces:
        handled = evtCHK_Setting(id, event);
        break;
    case kGlobalMaxRefl:
    case kNear:
    case kFar:
    case kAmbientIntensity:
    case kOversampling:
    case kMaxRayBounces:
    case kMinRayContribution:
    case kMaxReflections:
    case kMaxRefractions:
        handled = evtES_Setting(id, event);
        break;
    case kSampleCutoff:
        handled = evtES_SampleCutoff(event);
        break;
    case kCutoffSlider:
        handled = evtSLD_SampleCutoff(event);
        break;
    case kTextureQuality:
        handled = evtDD_TextureQuality(event);
        break;
    case kAmbientColor:
        handled = evtDD_AmbientLightColor(event);
        break;
    case kUseSunlight:
    case kUseEnvMap:
    case kUseWireframe:
        handled = evtCHK_ModelSwitch(id, event);
        break;
    case kEditSunlight:
    case kEditEnvMap:
    case kEditWireframe:
        handled = evtBTN_EditModel(id, event);
        break;
    case kvoIdOK:
        handled = evtSYS_OID_OK(event);
        break;
    case kvoIdCancel:
        handled = evtSYS_OID_CANCEL(event);
        break;
    default:
        break;
    }
    // One place refreshes the preset buttons and OK after a handled event, so the handlers need
    // not do it themselves. It is skipped once a handler has ended the dialog.
    if (handled && !IsDone()) {
        UpdatePresetsControls();
        _VerifyValidDlg();
    }
    return handled;
}

// Shows the starting preset. When the presets file can be found, the settings copied from the
// world give way to those stored under the preset's name; the three model switches are not part of
// a preset and keep the values the caller set.
short kvoRenSettingsDlgC::evtDLG_RenSettings(kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    const std::string name = currentPreset.empty() ? RENSET_CustomName() : currentPreset;
    if (_IsCustom(name)) {
        _MakeCurrent(name);
        ApplyRenderPreset(name.c_str());
        RenewDialogsControlsFromInternalVars();
    } else {
        ApplyRenderPreset(name.c_str());
        RenewDialogsControlsFromInternalVars();
    }
    // The refresh's own writes made the custom preset current.
    _MakeCurrent(name);
    event.SetHandled();
    return 1;
}

short kvoRenSettingsDlgC::evtCHK_Setting(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    auto* c = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
    // A missing control or a state other than 1 counts as off.
    const short on = c && c->IsChecked() == 1 ? 1 : 0;
    short* field = nullptr;
    switch (id) {
    case kFeatureFollow:
        field = &feature_follow;
        break;
    case kTranspShadows:
        field = &transparent_shadows;
        break;
    case kUseClip:
        field = &use_clip;
        break;
    case kUseMaterials:
        field = &use_materials_for_rendering;
        break;
    case kUseAmbient:
        field = &use_ambient_light;
        break;
    case kAllowShadows:
        field = &allow_shadows;
        break;
    case kAntiAliasing:
        field = &anti_aliasing;
        break;
    case kAntiAliasEdges:
        field = &anti_alias_edges;
        break;
    case kAntiAliasShadows:
        field = &anti_alias_shadows;
        break;
    case kAntiAliasReflections:
        field = &anti_alias_reflections;
        break;
    case kTransparency:
        field = &transparency;
        break;
    case kReflections:
        field = &reflections;
        break;
    // kOverrideBounces arrives here: DispatchEvent sends only the ids listed there, so a new check
    // box needs its own case in both switches.
    default:
        field = &override_global_bounces;
        break;
    }
    *field = on;
    // Some of these switches govern other controls, so the greying is redone at once. Changing a
    // setting by hand then moves the dialog to the custom preset, leaving the named one as stored.
    _EnableGroups();
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

// Runs on each change of the text, so it also sees half-typed input. Text that cannot be read
// gives the field a fallback instead of leaving the previous value in it; the text itself is not
// altered.
short kvoRenSettingsDlgC::evtES_Setting(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    double v = 0;
    const kvoControl* c = FindCtl(id);
    const bool read = c && c->GetText(&v) && std::isfinite(v);
    auto count = [&](uint32_t fallback) {
        double n = 0;
        // The value is capped before the cast, because converting a double beyond the range of
        // uint32_t is undefined in C++. Typing 5000000000 therefore stores 4294967295.
        return ReadCount(*this, id, n) ? uint32_t(std::min(n, 4294967295.0)) : fallback;
    };
    switch (id) {
    case kGlobalMaxRefl: {
        double n = 0;
        global_max_reflections =
            ReadCount(*this, id, n) ? static_cast<unsigned short>(std::min(n, 65535.0)) : 0;
        break;
    }
    case kNear:
        // Far outside ordinary distances, this value marks text that could not be read.
        clip_near = read ? v : -1.0e20;
        break;
    case kFar:
        clip_far = read ? v : -1.0e20;
        break;
    case kAmbientIntensity:
        ambient_light_intensity = read ? v : 0.2;
        break;
    case kOversampling:
        // The fallback is for unreadable text only. A typed 0 is stored as 0, and _VerifyValidDlg
        // then disables OK.
        oversampling_level = count(1);
        break;
    case kMaxRayBounces:
        max_ray_bounces = count(6);
        break;
    case kMinRayContribution:
        min_ray_contribution = read ? v : 5.0;
        break;
    case kMaxReflections:
        max_reflections = count(3);
        break;
    default:
        max_refractions = count(3);
        break;
    }
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

short kvoRenSettingsDlgC::evtES_SampleCutoff(kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    // Set while the program itself writes the text. The field already holds the right value then,
    // and reading it back would also move the slider the text was taken from.
    if (m_skipCutoffText) {
        m_skipCutoffText = 0;
    } else {
        double v = 0;
        const kvoControl* c = FindCtl(kSampleCutoff);
        // Unreadable text becomes 0, which _VerifyValidDlg refuses, so OK stays disabled until a
        // usable cutoff is typed.
        sample_cutoff = c && c->GetText(&v) ? v : 0;
        if (m_cutoff && std::isfinite(sample_cutoff)) m_cutoff->SetValue(sample_cutoff);
    }
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

// The slider moves the field and then the text; evtES_SampleCutoff does the reverse. The flag
// around the text write keeps the two from answering each other.
short kvoRenSettingsDlgC::evtSLD_SampleCutoff(kvoEvent& event) {
    if (event.Reason() < 0x900 || event.Reason() > 0x905) return 0;
    double v = 0;
    if (m_cutoff && m_cutoff->GetValue(v)) {
        sample_cutoff = v;
        m_skipCutoffText = 1;
        SetControlText(kSampleCutoff, Number(v).c_str());
        m_skipCutoffText = 0;
    }
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

short kvoRenSettingsDlgC::evtDD_TextureQuality(kvoEvent& event) {
    if (event.Reason() != kEvSelChange) return 0;
    unsigned index = 0;
    char text[64] = {};
    if (m_quality && m_quality->GetCurItem(&index, text, short(sizeof text)))
        texture_quality = index;
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

short kvoRenSettingsDlgC::evtDD_AmbientLightColor(kvoEvent& event) {
    if (event.Reason() != kEvSelChange) return 0;
    unsigned index = 0;
    char text[64] = {};
    if (m_colour && m_colour->GetCurItem(&index, text, short(sizeof text))) {
        // An index inside m_colours is a listed colour; the one past the end asks for another
        // colour through the system's colour picker.
        if (index < m_colours.size()) {
            ambient_light_color = m_colours[index];
            m_lastColour = int(index);
        } else {
            short tableIndex = -1;
            RGB8 picked = ambient_light_color;
            if (G2D_PickColor(&tableIndex, &picked, 0, 1)) {
                ambient_light_color = picked;
                // The list is built anew so that the picked colour appears in it, and this also
                // selects it and updates m_lastColour.
                _LoadColorList();
            } else if (m_lastColour >= 0) {
                // The picker was cancelled: the selection returns to the colour still in use
                // instead of staying on the entry that opened the picker.
                m_colour->SetCurItem(unsigned(m_lastColour));
            }
        }
    }
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

// Unlike the other check boxes, these three write to the drawing's own records immediately. The
// dialog's copy, the model and the menu item are changed together, and Cancel does not put them
// back.
short kvoRenSettingsDlgC::evtCHK_ModelSwitch(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    const int which = id == kUseSunlight ? 0 : id == kUseEnvMap ? 1 : 2;
    auto* c = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
    const short on = c && c->IsChecked() == 1 ? 1 : 0;
    short* copies[3] = {&use_sunlight, &use_env_map, &render_wireframe};
    *copies[which] = on;
    if (short* model = ModelSwitch(which)) *model = on;
    CheckMenu(which, on);
    WINDOW_SetFileChanged(1);
    _MakeCustomCurrent();
    event.SetHandled();
    return 1;
}

// Opens the settings dialog of the one model part. This leaves the current preset and the check
// boxes here as they are.
short kvoRenSettingsDlgC::evtBTN_EditModel(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    if (id == kEditSunlight)
        SUNLIGHTSETDLG(0, 0);
    else if (id == kEditEnvMap)
        LWENVMAPSETDLGCB(0, 0);
    else
        WIREFRAMEGEOMETRYSETDLG(0, 0);
    event.SetHandled();
    return 1;
}

short kvoRenSettingsDlgC::evtSYS_OID_OK(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    // The custom settings are stored so that evtDLG_RenSettings finds them the next time the
    // dialog opens. A named preset needs no write here, because a change to a preset setting has
    // already moved the dialog to the custom one.
    if (_IsCustom(currentPreset)) WriteRenderPreset(RENSET_CustomName().c_str());
    event.SetHandled();
    // The menu command takes the fields over only when Manage returns 1; Cancel ends with 0.
    Terminate(1);
    return 1;
}

short kvoRenSettingsDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    event.SetHandled();
    Terminate(0);
    return 1;
}

short kvoRenSettingsDlgC::evtDD_CurrentPreset(kvoEvent& event) {
    if (event.Reason() != kEvSelChange) return 0;
    const std::string chosen = _SelectedPreset();
    if (!chosen.empty()) {
        if (!_IsCustom(chosen)) {
            // Leaving the custom settings keeps them for when they are chosen again.
            if (_IsCustom(currentPreset)) WriteRenderPreset(RENSET_CustomName().c_str());
            // The custom settings above must be written before this line, since both work on the
            // same fields.
            ApplyRenderPreset(chosen.c_str());
            RenewDialogsControlsFromInternalVars();
            // Has to come after the refresh, whose change events may have made the custom preset
            // current.
            _MakeCurrent(chosen);
        } else {
            _MakeCurrent(chosen);
            ApplyRenderPreset(chosen.c_str());
            RenewDialogsControlsFromInternalVars();
            _MakeCurrent(chosen);
        }
    }
    // Brings the drop-down back in line with currentPreset, also when no usable entry was
    // selected.
    _SelectPreset(currentPreset);
    event.SetHandled();
    return 1;
}

short kvoRenSettingsDlgC::evtBTN_SavePreset(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    event.SetHandled();
    const std::string selected = _SelectedPreset();
    if (selected.empty()) return 1;
    kvoSaveRenderPresetDlgC names(0, 1);
    // A named preset is offered under its own name. From the custom one no name is suggested,
    // since _DataIsValid would refuse it.
    if (!_IsCustom(selected))
        std::snprintf(names.initialName, sizeof names.initialName, "%s", selected.c_str());
    if (names.Manage() != 1) return 1;
    const std::string chosen = names.name;
    // The name dialog has already asked about replacing a preset of the same name, so the write
    // goes ahead without a further question.
    WriteRenderPreset(chosen.c_str());
    // The name may be new, so the list is read again before it is selected.
    _ReloadPresets();
    _MakeCurrent(chosen);
    return 1;
}

// Renames by reading the old section into the fields, deleting it and writing the fields under the
// new name. Renaming "Night" to "Dusk" leaves the values of "Night" in the section "Dusk".
short kvoRenSettingsDlgC::evtBTN_RenamePreset(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    event.SetHandled();
    if (_IsCustom(currentPreset) || currentPreset.empty()) return 1;
    kvoSaveRenderPresetDlgC names(0, 1);
    const std::string old = currentPreset;
    std::snprintf(names.initialName, sizeof names.initialName, "%s", old.c_str());
    // Must precede the purge: from then on the fields hold the only copy of the preset.
    ApplyRenderPreset(old.c_str());
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPresetsIni);
    {
        IniFile ini(path, true);
        // The old section goes before the name dialog runs, so the dialog's check for a taken name
        // does not come across the preset being renamed. The block ends this IniFile before the
        // same file is opened again.
        ini.PurgeSection(old.c_str());
    }
    const bool renamed = names.Manage() == 1;
    // After a cancelled name dialog the old name is used, and the write below puts the purged
    // section back.
    const std::string chosen = renamed ? std::string(names.name) : old;
    WriteRenderPreset(chosen.c_str());
    _ReloadPresets();
    _MakeCurrent(chosen);
    return 1;
}

// Deletes the current preset and falls back to the custom one.
short kvoRenSettingsDlgC::evtBTN_DeletePreset(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    event.SetHandled();
    if (_IsCustom(currentPreset) || currentPreset.empty()) return 1;
    {
        IniFile ini(FILE_BuildIniFile(kSettingsFolder, kPresetsIni), true);
        ini.PurgeSection(currentPreset.c_str());
    }
    _ReloadPresets();
    // Switches the model's sun, environment map and wireframe off and supplies an ambient colour
    // in case the custom section has none. The other settings are then replaced by what
    // ApplyRenderPreset reads below.
    LoadDefaults();
    const std::string custom = RENSET_CustomName();
    _MakeCurrent(custom);
    ApplyRenderPreset(custom.c_str());
    RenewDialogsControlsFromInternalVars();
    _MakeCurrent(custom);
    return 1;
}

// ---- The preset name dialog

kvoSaveRenderPresetDlgC::kvoSaveRenderPresetDlgC(unsigned value1, unsigned value2)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5744_RenderPreset).c_str(), kvoRect(0, 0, 480, 37), value2,
                value1, "RenderPresetDlg") {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoTextControl(this, kLabel, 0, SS_Text(kStr5701_Name).c_str(),
                                  kvoRect(8, 10, 60, 26)));
    AddControl(new kvoEditControl(this, kName, 0, "", kvoRect(62, 7, 310, 29)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(318, 7, 394, 29)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(400, 7, 474, 29)));
}

kvoSaveRenderPresetDlgC::~kvoSaveRenderPresetDlgC() {
    SavePosition();
}

// Accepts a name that can serve as a section name: not empty, no space at either end, no control
// character or square bracket. "Night view" passes, " Night" does not. The characters are compared
// as unsigned, so bytes above 127, as in UTF-8 text, are not mistaken for control characters.
bool kvoSaveRenderPresetDlgC::_DataIsValid(const char* text) {
    if (!text || !*text) return false;
    const size_t n = std::strlen(text);
    if (text[0] == ' ' || text[n - 1] == ' ') return false;
    // A section name holds no control character and no bracket the ini file reads as its end.
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < ' ' || *c == '[' || *c == ']') return false;
    // The two names with a fixed role are refused in upper or lower case alike, so "DEFAULT" is no
    // way around the reserved one.
    return strcasecmp(text, kReserved) != 0 && !Same(text, RENSET_CustomName());
}

short kvoSaveRenderPresetDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    short handled = 0;
    if (id == kvoIdDialog)
        handled = evtDLG_SaveRenderPreset(event);
    else if (id == kName)
        handled = evtES_PresetName(event);
    else if (id == kvoIdOK)
        handled = evtSYS_OID_OK(event);
    else if (id == kvoIdCancel && event.Reason() == kEvPushClick) {
        // Cancel ends the dialog without reading the field or touching the presets file.
        event.SetHandled();
        Terminate(0);
        return 1;
    }
    if (handled && !IsDone()) {
        // Room for the 256 characters the field accepts plus the terminating zero.
        char text[257] = {};
        GetControlText(kName, text, short(sizeof text));
        EnableControl(kvoIdOK, _DataIsValid(text) ? 1 : 0);
    }
    return handled;
}

short kvoSaveRenderPresetDlgC::evtDLG_SaveRenderPreset(kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    if (auto* field = dynamic_cast<kvoEditControl*>(FindCtl(kName))) {
        field->SetTextMax(256);
        // The caller sets initialName after construction, so it can be shown only now. It is
        // copied into name as well, which keeps the result equal to the text on screen before
        // anything is typed.
        if (initialName[0]) {
            field->SetText(initialName);
            std::snprintf(name, sizeof name, "%s", initialName);
        }
        // The field gets the focus only when it starts out empty.
        if (!name[0]) field->SetFocus(true);
    }
    event.SetHandled();
    return 1;
}

short kvoSaveRenderPresetDlgC::evtES_PresetName(kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    GetControlText(kName, name, short(sizeof name));
    event.SetHandled();
    return 1;
}

short kvoSaveRenderPresetDlgC::evtSYS_OID_OK(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    event.SetHandled();
    GetControlText(kName, name, short(sizeof name));
    // Returning without Terminate keeps the dialog open so that the name can be corrected.
    if (!_DataIsValid(name)) return 1;
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPresetsIni);
    bool taken = false;
    if (!path.empty()) {
        IniFile ini(path, true);
        std::list<std::string> sections;
        ini.GetSections(sections);
        // The names are compared without regard to case, so "night" is reported as taken when
        // "Night" exists.
        for (const std::string& s : sections)
            taken = taken || Same(s, name);
    }
    // No returns to the open dialog for another name. Yes only ends it with 1; the caller then
    // does the writing, as this dialog changes nothing in the file.
    if (taken && ShowMsgBox(4, SS_Text(kStr5745_PresetOfThisName).c_str(),
                            SS_Text(kStr5746_SavePreset).c_str()) == kvoIdNo)
        return 1;
    Terminate(1);
    return 1;
}

// ---- The command

namespace {

// The settings into a world: its settings record, clipping, flags and ambient light.
void FieldsToWorld(const RenSettingsFields& f, kvoRenderWorld& w) {
    // A world without a settings record gets one first, since the lines below write into it.
    if (!w._PhotoProps) w._PhotoProps = std::make_unique<PhotorealisticRenderProperties>();
    PhotorealisticRenderProperties& p = *w._PhotoProps;
    p.max_refl = f.global_max_reflections;
    p.sample_cutoff = f.sample_cutoff;
    p.transp_shadows = f.transparent_shadows;
    p.use_ambient_light = f.use_ambient_light;
    p.allow_shadows = f.allow_shadows;
    p.anti_aliasing = f.anti_aliasing;
    p.anti_alias_edges = f.anti_alias_edges;
    p.anti_alias_shadows = f.anti_alias_shadows;
    p.anti_alias_reflections = f.anti_alias_reflections;
    p.texture_quality = f.texture_quality;
    p.oversampling_level = f.oversampling_level;
    p.transparency = f.transparency;
    p.reflections = f.reflections;
    p.max_ray_bounces = f.max_ray_bounces;
    p.min_ray_contribution = f.min_ray_contribution;
    p.override_global_bounces = f.override_global_bounces;
    p.max_reflections = f.max_reflections;
    p.max_refractions = f.max_refractions;
    // The world stores the opposite of the dialog's switch: clipping by the user's distances means
    // automatic clipping is off. The menu command turns it round again when reading.
    p.auto_clip = f.use_clip ? 0 : 1;
    // The dialog holds distances in display units and the world in its own;
    // RENSETDLG_MenuAdvSettingsCB converts the other way with UNIT_ConvertTo.
    w.SetClipping(UNIT_ConvertFrom(f.clip_near, -1), UNIT_ConvertFrom(f.clip_far, -1));
    // These four are kept by the world itself and not by its settings record, so they are present
    // even in a world that has no record yet.
    w._FeatureFollow = f.feature_follow;
    w._UseMaterials = f.use_materials_for_rendering;
    w._AmbientLightIntensity = f.ambient_light_intensity;
    w._AmbientLightColor = f.ambient_light_color;
}

} // namespace

// Applies a stored preset without showing the dialog and brings the Render menu's ticks up to
// date. Without a world or a name nothing happens.
void RENSETDLG_LoadPresetIntoWorld(const std::string& name) {
    kvoRenderWorld* world = REN2_pRenderWorld;
    if (!world || name.empty()) return;
    // The switches are noted before the load, because afterwards there is nothing left to compare
    // with. One that cannot be reached counts as off.
    short before[3] = {};
    for (int i = 0; i < 3; ++i)
        if (short* on = ModelSwitch(i)) before[i] = *on;
    // A preset that does not load leaves the menu and the drawing's changed state alone.
    if (!world->LoadPhotorealisticRenderPropertiesPreset(name.c_str())) return;
    // The preset's sun, environment and wireframe switches are the drawing's.
    bool changed = false;
    for (int i = 0; i < 3; ++i)
        if (short* on = ModelSwitch(i)) {
            // The pointer is asked for again after the load instead of being kept from before it,
            // so the comparison uses the record the model has now. Only a real difference marks
            // the drawing as changed.
            changed = changed || *on != before[i];
            CheckMenu(i, *on);
        }
    if (changed) WINDOW_SetFileChanged(1);
}

void RENSETDLG_Install() {
    // The render code's slot leads to the loader above once this has run.
    RND_RenderPresetLoaderSlot() = [](const std::string& name) {
        RENSETDLG_LoadPresetIntoWorld(name);
    };
}

// Fills the dialog from the world, runs it, and on OK writes the fields back. Without a settings
// record those fields keep their built-in values, and without a world the dialog still opens.
short RENSETDLG_MenuAdvSettingsCB(unsigned, unsigned) {
    kvoRenSettingsDlgC dialog(0, 1);
    kvoRenderWorld* world = REN2_pRenderWorld;
    if (world && world->_PhotoProps) {
        const PhotorealisticRenderProperties& p = *world->_PhotoProps;
        dialog.global_max_reflections = p.max_refl;
        dialog.sample_cutoff = p.sample_cutoff;
        dialog.transparent_shadows = p.transp_shadows;
        dialog.use_ambient_light = p.use_ambient_light;
        dialog.allow_shadows = p.allow_shadows;
        dialog.anti_aliasing = p.anti_aliasing;
        dialog.anti_alias_edges = p.anti_alias_edges;
        dialog.anti_alias_shadows = p.anti_alias_shadows;
        dialog.anti_alias_reflections = p.anti_alias_reflections;
        dialog.texture_quality = p.texture_quality;
        dialog.oversampling_level = p.oversampling_level;
        dialog.transparency = p.transparency;
        dialog.reflections = p.reflections;
        dialog.max_ray_bounces = p.max_ray_bounces;
        dialog.min_ray_contribution = p.min_ray_contribution;
        dialog.override_global_bounces = p.override_global_bounces;
        dialog.max_reflections = p.max_reflections;
        dialog.max_refractions = p.max_refractions;
        dialog.use_clip = p.auto_clip ? 0 : 1;
        dialog.clip_near = UNIT_ConvertTo(p.clip_near, -1);
        dialog.clip_far = UNIT_ConvertTo(p.clip_far, -1);
    }
    if (world) {
        dialog.feature_follow = world->_FeatureFollow;
        dialog.use_materials_for_rendering = world->_UseMaterials;
        dialog.ambient_light_intensity = world->_AmbientLightIntensity;
        dialog.ambient_light_color = world->_AmbientLightColor;
        dialog.currentPreset = world->_PresetName;
    }
    // The dialog needs a preset to start from, so a world that names none starts with the custom
    // one.
    if (dialog.currentPreset.empty()) dialog.currentPreset = RENSET_CustomName();
    short* copies[3] = {&dialog.use_sunlight, &dialog.use_env_map, &dialog.render_wireframe};
    // The check boxes start from the drawing's own switches, brought to 0 or 1; a record that
    // cannot be had leaves the copy as constructed.
    for (int i = 0; i < 3; ++i)
        if (short* on = ModelSwitch(i)) *copies[i] = *on ? 1 : 0;
    // Cancel also returns 1 to the menu, but the world's settings and preset name stay as they
    // were.
    if (dialog.Manage() != 1) return 1;
    WINDOW_SetFileChanged(1);
    if (world) {
        // Passes only the RenSettingsFields part of the dialog. The three model switches are not
        // copied, because evtCHK_ModelSwitch has already written them.
        FieldsToWorld(dialog, *world);
        world->_PresetName = dialog.currentPreset;
    }
    // The choice is kept in the program's options as well, even when there is no world to receive
    // it.
    RenderOptions.renderPreset = dialog.currentPreset;
    return 1;
}
