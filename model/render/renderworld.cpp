/*
 * Turns the entities and lights of a drawing into one engine scene, renders it into an image and
 * keeps the settings that steer this. Objects pass through AddObject, which finds a material and
 * makes meshes, wires or textured rectangles; lights become engine shaders that the world owns and
 * the scene points at. RenderToImage puts camera, clipping and mode into the scene last, so
 * objects, lights and foreground have to be there before it runs. Materials made for one render
 * stay in _TempMaterials until ResetWorld, because the primitives refer to their engine materials.
 */
#include "model/render/renderworld.h"

#include "model/annotations/text.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/geometry/facet.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "model/annotations/group.h"
#include "model/annotations/pict.h"
#include "model/curves/circle.h"
#include "model/curves/curvevec.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/initable.h"
#include "model/modeler/gei_picking.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/kvoshader.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderfix.h"
#include "model/render/renderimage.h"
#include "model/render/rendermodes.h"
#include "model/render/renderutils.h"
#include "model/render/rnd2.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/light.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <list>
#include <map>

// The shared world, used by AddLight when its caller names none. REN2_Init makes and deletes it,
// so it is null before the first start and after a stop.
kvoRenderWorld* REN2_pRenderWorld = nullptr;
// Worlds alive at present. The first one made starts the engine and the last one to go saves the
// user's settings, so constructor and destructor have to change this count in pairs.
short kvoRenderWorld::_LoadCnt = 0;
// Static, so reading the settings or a preset into one world changes it for the others as well.
double kvoRenderWorld::LIGHT_DefAmbientIntensity = 0.2;

namespace {

// Taken from the engine's status when the first world is made and cleared when the last one goes.
// EngineStarted wants it together with a live world.
bool gEngineStarted = false;

// The clock the timer methods count in; GetElapsedTime divides its differences by 60 to get
// seconds.
unsigned Ticks() {
    return SYS_Timer(nullptr);
}

// Seconds into hours, minutes and seconds, rounded to the nearest second.
void Parts(double seconds, unsigned* hours, unsigned* minutes, unsigned* secs) {
    // The cast below cuts off the fraction, so half a second is added first: 3725.6 becomes 3726,
    // which is 1 hour, 2 minutes and 6 seconds.
    double r = seconds + 0.5;
    // The cast to 32 bits is defined only for values within its range, so a time that is no number
    // or infinite becomes 0 and a huge one stops at 4294967295.
    r = std::isfinite(r) ? std::clamp(r, 0.0, 4294967295.0) : 0.0;
    const auto n = static_cast<uint32_t>(r);
    if (hours) *hours = n / 3600;
    if (minutes) *minutes = (n % 3600) / 60;
    if (secs) *secs = n % 60;
}

// The scene holds single precision: a coordinate such as 100000.001 arrives as 100000. Sums that
// need double precision have to be done before this call.
LiVec3 Vec(const Pt3D& p) {
    return {float(p.x), float(p.y), float(p.z)};
}
LiVec3 Vec(const DPt3D& p) {
    return {p.x, p.y, p.z};
}

constexpr const char* kLogSource = "modeling/photorender/render2";
// The progress window's labels while the scene is built, each followed by the entity's name.
constexpr unsigned kStrPreparingMaterial = 3780, kStrAdding = 3781;

// A render that stopped is a warning; an engine status by its severity bits (30 an error, 29 a
// warning, 28 for debugging, none not at all); the renderer's own words as an error.
void LogFailure(uint32_t status, const std::string& rendererSaid) {
    if (status == 64) {
        MSGLOG_AddWarningMsg(SS_Text(kStr3779_RenderWasStopped).c_str(), kLogSource, 0);
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "Lightworks Error: %lu (0x%08lX)", (unsigned long)status,
                      (unsigned long)status);
        // The bits are tested from the most severe down, so the first one set decides. A status of
        // 0x20000005 is written as 536870917 and in hexadecimal, and logged as a warning.
        if (status & 0x40000000u)
            MSGLOG_AddErrorMsg(text, kLogSource, 0);
        else if (status & 0x20000000u)
            MSGLOG_AddWarningMsg(text, kLogSource, 0);
        else if (status & 0x10000000u)
            MSGLOG_AddDebugMsg(text, kLogSource, 0);
    }
    // Logged in addition to the status, so one failed render can leave two entries, and a status
    // without severity bits still leaves the renderer's words.
    if (!rendererSaid.empty())
        MSGLOG_AddErrorMsg(("Render failed: " + rendererSaid).c_str(), kLogSource, 0);
}

// The colour an object that takes its own colour renders in: the one the shaded view shows.
RGB8 ShownColour(const EntData* entity) {
    return RND_ShadedColor(entity->Color());
}

// The type tag tells the engine which fields of the value to read, so the tag and the three floats
// have to be set together.
void SetColour(LtShader s, const char* arg, RGBFloat c) {
    LtValue v;
    v.type = LI_COLOR;
    v.f[0] = float(c.red), v.f[1] = float(c.green), v.f[2] = float(c.blue);
    LiShaderSetArg(s, arg, &v);
}

} // namespace

namespace {

// The renderer's movie texts, 64 characters and the terminator each.
constexpr size_t kMovieText = 64;
// These belong to no world: they outlive each of them, and the first constructor gives them their
// first values.
std::string gMovieDesc, gMovieCopyright;

const char* CopyMovieText(const std::string& text, char* buf, short len) {
    // Callers that pass no buffer share this one. The next such call, for either text, overwrites
    // what the last one returned.
    static char own[kMovieText + 1];
    if (!buf) buf = own, len = short(sizeof own);
    // A buffer without room comes back untouched, without even a terminator.
    if (len <= 0) return buf;
    std::snprintf(buf, size_t(len), "%s", text.c_str());
    return buf;
}

} // namespace

// Null leaves the text as it was, while an empty string clears it. Anything past 64 characters is
// cut off.
short kvoRenderWorld::SetMovieDesc(const char* text) {
    if (text) gMovieDesc = std::string(text).substr(0, kMovieText);
    return 0;
}
short kvoRenderWorld::SetMovieCopyright(const char* text) {
    if (text) gMovieCopyright = std::string(text).substr(0, kMovieText);
    return 0;
}
const char* kvoRenderWorld::GetMovieDesc(char* buf, short len) {
    return CopyMovieText(gMovieDesc, buf, len);
}
const char* kvoRenderWorld::GetMovieCopyright(char* buf, short len) {
    return CopyMovieText(gMovieCopyright, buf, len);
}

std::string kvoRenderWorld::MovieCopyrightText() {
    std::string user, company;
    // Without a user name the text names "the owner". An empty company also drops the comma before
    // it, so the line ends in the user's name.
    if (!SYS_PrefsUser(&user, &company) || user.empty()) user = "the owner";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[512];
    // tm_year counts from 1900, so 130 is printed as 2030.
    std::snprintf(text, sizeof text, "%s%ld %s%s%s", SS_Text(kStr3776_Copyright).c_str(),
                  long(local.tm_year) + 1900, user.c_str(), company.empty() ? "" : ", ",
                  company.c_str());
    return std::string(text).substr(0, kMovieText);
}

// RestoreUserSettings writes through _PhotoProps, which is why the initialiser list makes that
// object first. Settings are read for each new world, but the engine is started for the first one
// alone.
kvoRenderWorld::kvoRenderWorld() : _PhotoProps(std::make_unique<PhotorealisticRenderProperties>()) {
    RestoreUserSettings();
    if (_LoadCnt++ == 0) {
        // The start counts as good while the bit of value 2 is clear in the status; the other bits
        // are not looked at. RenderToImage refuses to run while this is false.
        gEngineStarted = (LiSystemInitialise() & 2) == 0;
        // The renderer's first start gives the movies their first texts; later ones keep what
        // the movie dialogs left.
        static bool movieTexts = false;
        if (!movieTexts) {
            movieTexts = true;
            SetMovieDesc(SS_Text(kStr2901_RenderedMovie).c_str());
            SetMovieCopyright(MovieCopyrightText().c_str());
        }
    }
}

// ResetWorld has to run here because the lights and the two ground shaders are engine objects that
// no destructor of a list would free. Settings changed in a world that goes before the last one
// are not written.
kvoRenderWorld::~kvoRenderWorld() {
    ResetWorld();
    if (--_LoadCnt == 0) {
        SaveUserSettings();
        gEngineStarted = false;
    }
}

namespace {

constexpr const char* kRenderSection = "PhotoRealRenderSettings";
constexpr const char* kUserSection = "PhotoRealUserRenderSettings";

// "Render.ini" in the environment folder; empty when it cannot be named.
std::string RenderIni() {
    return FILE_BuildIniFile(2, 7);
}

} // namespace

std::vector<std::string> REN2_ImagePaths() {
    std::vector<std::string> folders;
    const std::string path = RenderIni();
    if (path.empty()) return folders;
    const IniFile ini(path, false);
    std::list<std::string> keys;
    ini.GetSectionLVals("ImagePaths", keys);
    // The joined search path ("a;b;") stays within 2047 characters; a folder that would pass
    // it is left out.
    size_t joined = 0;
    for (const std::string& key : keys) {
        char value[2048] = "";
        ini.GetStr("ImagePaths", key.c_str(), "", value, sizeof value);
        const size_t length = std::strlen(value);
        // The added 1 is the separator. With 2000 characters joined, a folder of 46 still fits
        // (2000 + 46 + 1 = 2047) and one of 47 is passed over; a shorter one after it can still be
        // taken.
        if (length == 0 || joined + length + 1 > 2047) continue;
        joined += length + 1;
        std::string folder = value;
        // Empty values were passed over above, so there is a last character to look at. The
        // closing slash lets a file name be appended directly.
        if (folder.back() != '/') folder += '/';
        folders.push_back(std::move(folder));
    }
    return folders;
}

// The folders handed in keep their places at the front, and those of the settings follow them.
std::vector<std::string> REN2_TextureFolders(std::vector<std::string> copies) {
    for (std::string& folder : REN2_ImagePaths())
        copies.push_back(std::move(folder));
    return copies;
}

// A missing key takes the default given here, so even an empty file yields a full set. Sections,
// keys and encodings have to match SaveUserSettings, since each method reads or writes what the
// other expects.
void kvoRenderWorld::RestoreUserSettings() {
    const std::string path = RenderIni();
    // Without a file name the members keep the values they were built with.
    if (path.empty()) return;
    const IniFile ini(path, false);
    PhotorealisticRenderProperties& p = *_PhotoProps;
    const char* r = kRenderSection;
    p.max_refl = ini.GetUINT16(r, "MaxRefl", 16);
    _FeatureFollow = ini.GetBool(r, "FeatureFollow", false) ? 1 : 0;
    // The file holds a switch, the member a number: 1 for perspective and 2 for a parallel view,
    // the same two that SetViewProjection admits.
    _Projection = ini.GetBool(r, "UsePerspective", false) ? 1 : 2;
    p.sample_cutoff = ini.GetDFLOAT(r, "SampleCutoff", 0.1);
    _OrthoFieldOfView = ini.GetDFLOAT(r, "OrthoFieldOfView", 12.0);
    _PerspFieldOfView = ini.GetDFLOAT(r, "PerspFieldOfView", 65.0);
    _Shadows = ini.GetBool(r, "Shadows", true) ? 1 : 0;
    p.transp_shadows = ini.GetBool(r, "TranspShadows", false) ? 1 : 0;
    ini.GetStr(r, "ImgFileName", "", _ImgFileName, sizeof _ImgFileName);
    _ImgType = ini.GetUINT16(r, "ImgType", 19);
    _ImgWidth = ini.GetUINT32(r, "ImgWidth", 64);
    _ImgHeight = ini.GetUINT32(r, "ImgHeight", 64);
    p.auto_clip = ini.GetBool(r, "AutoClip", true) ? 1 : 0;
    p.clip_near = ini.GetDFLOAT(r, "ClipNear", 1.0);
    p.clip_far = ini.GetDFLOAT(r, "ClipFar", 100.0);
    const char* u = kUserSection;
    p.allow_shadows = ini.GetBool(u, "allow_shadows", false) ? 1 : 0;
    p.transparency = ini.GetBool(u, "transparency", true) ? 1 : 0;
    p.reflections = ini.GetBool(u, "reflections", true) ? 1 : 0;
    p.anti_aliasing = ini.GetBool(u, "anti_aliasing", false) ? 1 : 0;
    p.anti_alias_edges = ini.GetBool(u, "anti_alias_edges", false) ? 1 : 0;
    p.anti_alias_reflections = ini.GetBool(u, "anti_alias_reflections", false) ? 1 : 0;
    p.anti_alias_shadows = ini.GetBool(u, "anti_alias_shadows", false) ? 1 : 0;
    p.texture_quality = ini.GetUINT32(u, "texture_quality", 0);
    p.oversampling_level = ini.GetUINT32(u, "oversampling_level", 1);
    p.use_ambient_light = ini.GetBool(u, "use_ambient_light", true) ? 1 : 0;
    LIGHT_DefAmbientIntensity = ini.GetDFLOAT(u, "default_ambient_light_intensity", 0.2);
    _AmbientLightIntensity = ini.GetDFLOAT(u, "ambient_light_intensity", 0.2);
    unsigned char red = 0, green = 0, blue = 0;
    // The colour has no default: without a readable entry the member is left as it is.
    if (ini.GetRGB(u, "ambient_light_color", &red, &green, &blue))
        _AmbientLightColor = RGB8(red, green, blue);
    p.max_ray_bounces = ini.GetUINT32(u, "max_ray_bounces", 6);
    p.min_ray_contribution = ini.GetDFLOAT(u, "min_ray_contribution", 5.0);
    p.override_global_bounces = ini.GetBool(u, "override_global_bounces", false) ? 1 : 0;
    p.max_reflections = ini.GetUINT32(u, "max_reflections", 3);
    p.max_refractions = ini.GetUINT32(u, "max_refractions", 3);
}

// Writes back, key for key, what RestoreUserSettings reads. A setting added to one of the two has
// to be added to the other. The camera, the render mode and _UseMaterials are not among them.
void kvoRenderWorld::SaveUserSettings() const {
    const std::string path = RenderIni();
    if (path.empty()) return;
    IniFile ini(path, true);
    const PhotorealisticRenderProperties& p = *_PhotoProps;
    const char* r = kRenderSection;
    ini.PutUINT16(r, "MaxRefl", p.max_refl);
    ini.PutBool(r, "FeatureFollow", _FeatureFollow != 0);
    // True stands for 1 alone; reading turns false back into 2.
    ini.PutBool(r, "UsePerspective", _Projection == 1);
    ini.PutDFLOAT(r, "SampleCutoff", p.sample_cutoff);
    ini.PutDFLOAT(r, "OrthoFieldOfView", _OrthoFieldOfView);
    ini.PutDFLOAT(r, "PerspFieldOfView", _PerspFieldOfView);
    ini.PutBool(r, "Shadows", _Shadows != 0);
    ini.PutBool(r, "TranspShadows", p.transp_shadows != 0);
    ini.PutStr(r, "ImgFileName", _ImgFileName);
    ini.PutUINT16(r, "ImgType", _ImgType);
    ini.PutUINT32(r, "ImgWidth", _ImgWidth);
    ini.PutUINT32(r, "ImgHeight", _ImgHeight);
    ini.PutBool(r, "AutoClip", p.auto_clip != 0);
    ini.PutDFLOAT(r, "ClipNear", p.clip_near);
    ini.PutDFLOAT(r, "ClipFar", p.clip_far);
    const char* u = kUserSection;
    ini.PutBool(u, "allow_shadows", p.allow_shadows != 0);
    ini.PutBool(u, "transparency", p.transparency != 0);
    ini.PutBool(u, "reflections", p.reflections != 0);
    ini.PutBool(u, "anti_aliasing", p.anti_aliasing != 0);
    ini.PutBool(u, "anti_alias_edges", p.anti_alias_edges != 0);
    ini.PutBool(u, "anti_alias_reflections", p.anti_alias_reflections != 0);
    ini.PutBool(u, "anti_alias_shadows", p.anti_alias_shadows != 0);
    ini.PutUINT32(u, "texture_quality", p.texture_quality);
    ini.PutUINT32(u, "oversampling_level", p.oversampling_level);
    ini.PutBool(u, "use_ambient_light", p.use_ambient_light != 0);
    ini.PutDFLOAT(u, "default_ambient_light_intensity", LIGHT_DefAmbientIntensity);
    ini.PutDFLOAT(u, "ambient_light_intensity", _AmbientLightIntensity);
    ini.PutRGB(u, "ambient_light_color", _AmbientLightColor.red, _AmbientLightColor.green,
               _AmbientLightColor.blue);
    ini.PutUINT32(u, "max_ray_bounces", p.max_ray_bounces);
    ini.PutDFLOAT(u, "min_ray_contribution", p.min_ray_contribution);
    ini.PutBool(u, "override_global_bounces", p.override_global_bounces != 0);
    ini.PutUINT32(u, "max_reflections", p.max_reflections);
    ini.PutUINT32(u, "max_refractions", p.max_refractions);
}

// Returns 0 for an empty name or when the file cannot be named. Number and switch keys the section
// lacks take the defaults given here, not the values in force, so a preset replaces what an
// earlier one set; the ambient colour alone stays when it has no entry.
short kvoRenderWorld::LoadPhotorealisticRenderPropertiesPreset(const char* name) {
    const std::string path = FILE_BuildIniFile(2, 32);
    if (!name || !*name || path.empty()) return 0;
    const IniFile ini(path, false);
    const char* n = name;
    // This reader's key, else the one the settings dialog writes (its lengths in user units).
    auto number = [&](const char* key, const char* dialogKey, double def, bool length) {
        bool defaulted = false;
        const double v = ini.GetDFLOAT(n, key, def, &defaulted);
        if (!defaulted) return v;
        const double d = ini.GetDFLOAT(n, dialogKey, def, &defaulted);
        // A length found under the dialog's key is converted from user units; one under the
        // reader's own key is taken as it stands, and so is the default.
        return defaulted ? def : length ? UNIT_ConvertFrom(d, -1) : d;
    };
    auto flag = [&](const char* key, const char* dialogKey, bool def) {
        bool defaulted = false;
        const bool v = ini.GetBool(n, key, def, &defaulted);
        // With the first key present, or no second key to ask, this value stands; when the first
        // key is absent it is already the default.
        if (!defaulted || !dialogKey) return short(v ? 1 : 0);
        return short(ini.GetBool(n, dialogKey, def) ? 1 : 0);
    };
    PhotorealisticRenderProperties& p = *_PhotoProps;
    bool read = false;
    p.max_refl = ini.GetUINT16(n, "MaxRefl", 16, &read);
    if (!read) p.max_refl = ini.GetUINT16(n, "global_max_reflections", 16);
    _FeatureFollow = flag("feature_follow", nullptr, false);
    p.sample_cutoff = number("SampleCutoff", "sample_cutoff", 0.1, false);
    p.transp_shadows = flag("TranspShadows", "transparent_shadows", false);
    // The dialog's "use_clip" is the opposite of automatic clipping.
    bool defaulted = false;
    const bool autoClip = ini.GetBool(n, "AutoClip", true, &defaulted);
    // With AutoClip absent, use_clip decides the other way round: true switches automatic clipping
    // off. With both absent use_clip reads false and clipping is automatic, which agrees with the
    // default of AutoClip.
    p.auto_clip = (defaulted ? !ini.GetBool(n, "use_clip", false) : autoClip) ? 1 : 0;
    p.clip_near = number("ClipNear", "clip_near", 1.0, true);
    p.clip_far = number("ClipFar", "clip_far", 100.0, true);
    _UseMaterials = flag("use_materials_for_rendering", nullptr, true);
    p.allow_shadows = flag("allow_shadows", nullptr, false);
    p.anti_aliasing = flag("anti_aliasing", nullptr, false);
    p.anti_alias_edges = flag("anti_alias_edges", nullptr, false);
    p.anti_alias_shadows = flag("anti_alias_shadows", nullptr, false);
    p.anti_alias_reflections = flag("anti_alias_reflections", nullptr, false);
    p.texture_quality = ini.GetUINT32(n, "texture_quality", 0);
    p.oversampling_level = ini.GetUINT32(n, "oversampling_level", 1);
    p.transparency = flag("transparency", nullptr, true);
    p.reflections = flag("reflections", nullptr, true);
    p.max_ray_bounces = ini.GetUINT32(n, "max_ray_bounces", 6);
    p.min_ray_contribution = ini.GetDFLOAT(n, "min_ray_contribution", 5.0);
    p.override_global_bounces = flag("override_global_bounces", nullptr, false);
    p.max_reflections = ini.GetUINT32(n, "max_reflections", 3);
    p.max_refractions = ini.GetUINT32(n, "max_refractions", 3);
    const short sun = flag("use_sunlight", nullptr, false);
    const short wireframe = flag("render_wireframe", nullptr, false);
    const short envMap = flag("use_envmap", nullptr, false);
    // These three switches live in the drawing's model render properties, not in the world. The 1
    // has the getters make what is missing, so loading a preset can add render properties to the
    // drawing.
    if (SunLightRenderProperties* s = RENU_GetSunLightRenderProperties(1)) s->m_isOn = sun;
    if (WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1))
        w->m_isOn = wireframe;
    if (kvoLwEnvMap* m = RENU_GetLwEnvMap(1)) m->m_isOn = envMap;
    // A preset without the switch has no ambient light (the user's settings have one).
    p.use_ambient_light = flag("use_ambient_light", nullptr, false);
    LIGHT_DefAmbientIntensity = ini.GetDFLOAT(n, "default_ambient_light_intensity", 0.2);
    _AmbientLightIntensity = ini.GetDFLOAT(n, "ambient_light_intensity", 0.2);
    unsigned char red = 0, green = 0, blue = 0;
    if (ini.GetRGB(n, "ambient_light_color", &red, &green, &blue))
        _AmbientLightColor = RGB8(red, green, blue);
    _PresetName = name;
    return 1;
}

namespace {
// A count rather than a flag: should one render run inside another, the end of the inner one does
// not report the outer one as finished.
int gRendering = 0;
}

bool kvoRenderWorld::Rendering() {
    return gRendering > 0;
}

bool kvoRenderWorld::EngineStarted() {
    return _LoadCnt > 0 && gEngineStarted;
}

// The points are stored unchecked. Eye and reference may coincide; PixelAt and ParallelFogEye test
// their distance before they divide by it.
short kvoRenderWorld::SetViewCamera(const DPt3D& eye, const DPt3D& ref, const DPt3D& up) {
    _Eye = eye;
    _Ref = ref;
    _Up = up;
    return 1;
}

void kvoRenderWorld::GetViewCamera(DPt3D& eye, DPt3D& ref, DPt3D& up) const {
    eye = _Eye;
    ref = _Ref;
    up = _Up;
}

// 1 is perspective, 2 parallel. Any other value returns 0 and leaves the projection as it was.
short kvoRenderWorld::SetViewProjection(unsigned short projection) {
    if (projection != 1 && projection != 2) return 0;
    _Projection = projection;
    return 1;
}

// The comparison is negated so that a value that is no number fails it as well; the second test
// keeps out infinity.
short kvoRenderWorld::SetViewOrthoFieldOfView(double fov) {
    if (!(fov > 0) || !std::isfinite(fov)) return 0;
    _OrthoFieldOfView = fov;
    return 1;
}

short kvoRenderWorld::SetViewPerspFieldOfView(double fov) {
    if (!(fov > 0) || !std::isfinite(fov)) return 0;
    _PerspFieldOfView = fov;
    return 1;
}

// An empty or reversed range is refused and both old distances stay. The new ones take effect when
// RenderToImage finds automatic clipping off.
short kvoRenderWorld::SetClipping(double nearD, double farD) {
    if (!(nearD < farD)) return 0;
    _PhotoProps->clip_near = nearD;
    _PhotoProps->clip_far = farD;
    return 1;
}

// A stop of 0 means that the timer still runs, and the time up to now is given. The difference is
// taken in 32 bits, so a clock that wraps does no harm: from 0xFFFFFFF0 to 0x2C is 60 ticks, one
// second.
double kvoRenderWorld::GetElapsedTime(unsigned* hours, unsigned* minutes, unsigned* seconds) const {
    const uint32_t end = _TimerStop ? _TimerStop : Ticks();
    const double s = double(uint32_t(end - _TimerStart)) / 60.0;
    Parts(s, hours, minutes, seconds);
    return s;
}

// The old span is read before the start is moved, so the result is the time up to this call, or up
// to the stop when the timer was stopped.
double kvoRenderWorld::RestartTimer(unsigned* hours, unsigned* minutes, unsigned* seconds) {
    const double s = GetElapsedTime(hours, minutes, seconds);
    _TimerStop = 0;
    _TimerStart = Ticks();
    return s;
}

void kvoRenderWorld::StopTimer() {
    _TimerStop = Ticks();
    // 0 would read as a running timer, so a stop at tick 0 is kept as tick 1.
    if (_TimerStop == 0) _TimerStop = 1;
}

double kvoRenderWorld::GetRemainingTime(double percentDone, unsigned* hours, unsigned* minutes,
                                        unsigned* seconds) const {
    // A percentage that is no number says nothing of the time left.
    double remaining = 0;
    if (percentDone > 0 && std::isfinite(percentDone)) {
        // Takes progress as steady: after 30 seconds at 25 percent, (100 / 25 - 1) * 30 leaves 90
        // seconds. More than 100 percent would give a negative rest, which becomes 0.
        remaining = (100.0 / percentDone - 1.0) * GetElapsedTime(nullptr, nullptr, nullptr);
        if (!(remaining > 0)) remaining = 0;
    }
    Parts(remaining, hours, minutes, seconds);
    return remaining;
}

short kvoRenderWorld::ResetWorldPrimitives() {
    // What the scene shows goes; its lights, camera, background and settings stay.
    m_scene.meshes.clear();
    m_scene.spheres.clear();
    m_scene.cones.clear();
    m_scene.discs.clear();
    m_scene.tori.clear();
    m_scene.wires.clear();
    m_scene.pictures.clear();
    // The overlay holds the wires of hidden edges and has to go with the solids they came from.
    m_edgeOverlay = LiScene{};
    return 1;
}

// The shaders belong to the world and are destroyed here. The scene's list holds the same
// pointers, so both lists have to be emptied together.
short kvoRenderWorld::ResetWorldLights() {
    for (LtShader light : _Lights)
        LiShaderDestroy(light);
    _Lights.clear();
    m_scene.lights.clear();
    return 1;
}

// The primitives go before _TempMaterials, since they refer to the engine materials in it. The two
// edge materials are plain pointers into that list and are set to null with it, so that
// AddSolidEdges makes new ones. Null given to the shader setters destroys the world's copies.
short kvoRenderWorld::ResetWorld() {
    const short result = ResetWorldPrimitives() && ResetWorldLights() ? 1 : 0;
    m_scene = LiScene{};
    SetBackgroundShader(nullptr);
    SetForegroundShader(nullptr);
    _TempMaterials.clear();
    _EdgeMaterial = nullptr;
    _EdgeMaskMaterial = nullptr;
    return result;
}

// The engine material is asked for before its pointer is read, so that the pointer is there to be
// read. Without a material the dress carries the three flags alone.
LiDress kvoRenderWorld::DressOf(kvoRenderMaterial* material, short castShadows, short doubleSided,
                                short backdrop) {
    LiDress dress;
    if (material) {
        material->EnsureEngineMaterial();
        dress.material = material->EngineMaterial();
        dress.textureSpace = material->GetTxSpacePtr();
        char name[256] = {};
        material->Name(name, sizeof name);
        dress.materialName = name;
    }
    dress.castShadows = castShadows != 0;
    dress.doubleSided = doubleSided != 0;
    dress.backdrop = backdrop != 0;
    return dress;
}

// Primitives enter the scene's lists through here. One is refused, with a log entry, when its
// material has no engine material, or when the material has a shader in place 5 but no texture
// space came with it. On a refusal the list is as it was.
template <class Prim>
short kvoRenderWorld::_AddPrimitive(std::vector<Prim>& list, Prim prim, kvoRenderMaterial* material,
                                    short castShadows, short doubleSided, short backdrop) {
    prim.dress = DressOf(material, castShadows, doubleSided, backdrop);
    if (material && !prim.dress.material) {
        MSGLOG_AddErrorMsg("_AddPrimitive.LiPrimitiveSetMaterial() failed", kLogSource, 0);
        return 0;
    }
    if (material && material->GetShader(5) && !prim.dress.textureSpace) {
        MSGLOG_AddErrorMsg("_AddPrimitive.LiPrimitiveSetTextureSpace() failed", kLogSource, 0);
        return 0;
    }
    // A large scene can run out of memory while the list grows. The object is then left out and
    // the render can go on with the rest.
    try {
        list.push_back(std::move(prim));
    } catch (const std::bad_alloc&) {
        MSGLOG_AddErrorMsg("_AddPrimitive._Primitives.Add() failed", kLogSource, 0);
        return 0;
    }
    return 1;
}

// Turns facets of three or four corners into triangles. When there are as many normals as
// vertices, both share the vertex indices; otherwise each facet's own normal indices are used.
// Returns 0 when no usable facet is left, so an empty mesh never enters the scene.
short kvoRenderWorld::AddTriFacetMesh(const FacetStruct* facets, unsigned facetCount,
                                      const DPt3D* vertices, unsigned vertexCount,
                                      const DPt3D* normals, unsigned normalCount,
                                      kvoRenderMaterial* material, short castShadows, short,
                                      short doubleSided, short backdrop) {
    if (!facets || !vertices || !normals || facetCount == 0 || vertexCount < 3 || normalCount == 0)
        return 0;
    LiMesh mesh;
    mesh.positions.reserve(vertexCount);
    for (unsigned i = 0; i < vertexCount; ++i)
        mesh.positions.push_back(Vec(vertices[i]));
    mesh.normals.reserve(normalCount);
    for (unsigned i = 0; i < normalCount; ++i)
        mesh.normals.push_back(Vec(normals[i]));
    const bool byVertex = vertexCount == normalCount;
    auto inRange = [](int32_t i, unsigned n) { return i >= 0 && uint32_t(i) < n; };
    for (unsigned f = 0; f < facetCount; ++f) {
        const FacetStruct& k = facets[f];
        // A fourth corner of -1 marks a triangle.
        const bool quad = k.vertex[3] != -1;
        const int corners = quad ? 4 : 3;
        bool ok = true;
        for (int c = 0; c < corners && ok; ++c)
            ok = inRange(k.vertex[c], vertexCount) &&
                 (byVertex || inRange(k.normal[c], normalCount));
        // A facet that points outside the arrays is left out.
        if (!ok) continue;
        // A quad is cut along the diagonal between its corners 0 and 2: the corners 4, 7, 6, 5
        // give the triangles 4 7 6 and 6 5 4, which both turn the way the quad did.
        const int tris[2][3] = {{0, 1, 2}, {2, 3, 0}};
        for (int t = 0; t < (quad ? 2 : 1); ++t)
            for (int c : tris[t]) {
                mesh.indices.push_back(uint32_t(k.vertex[c]));
                // One normal index goes in for each vertex index, so that the two lists stay in
                // step.
                if (!byVertex) mesh.normalIndices.push_back(uint32_t(k.normal[c]));
            }
    }
    if (mesh.indices.empty()) return 0;
    return _AddPrimitive(m_scene.meshes, std::move(mesh), material, castShadows, doubleSided,
                         backdrop);
}

short kvoRenderWorld::AddPrimSphere(const Pt3D& centre, double radius, kvoRenderMaterial* material,
                                    short castShadows, short, short doubleSided, short backdrop) {
    if (!(radius > 0)) return 0;
    return _AddPrimitive(m_scene.spheres, LiSphere{Vec(centre), float(radius), {}}, material,
                         castShadows, doubleSided, backdrop);
}

// A box made as a mesh of six quads. A length may be negative or zero; with a zero one the box is
// flat, which is how AddPrimFlat can pass its lengths straight on.
short kvoRenderWorld::AddPrimCube(const Pt3D& corner, double dx, double dy, double dz,
                                  kvoRenderMaterial* material, short castShadows,
                                  short receiveShadows, short doubleSided, short backdrop) {
    double c[3] = {corner.x, corner.y, corner.z}, d[3] = {dx, dy, dz};
    // A corner at 5 with a length of -3 becomes a corner at 2 with a length of 3, the same span.
    // The tables below count on this: with a negative length the fixed normals would point into
    // the box.
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(c[i]) || !std::isfinite(d[i])) return 0;
        // The corner becomes the lowest one.
        if (d[i] < 0) c[i] += d[i], d[i] = -d[i];
    }
    const double x = c[0], y = c[1], z = c[2], x1 = x + d[0], y1 = y + d[1], z1 = z + d[2];
    const DPt3D v[8] = {DPt3D(x, y, z),  DPt3D(x1, y, z),  DPt3D(x1, y, z1),  DPt3D(x, y, z1),
                        DPt3D(x, y1, z), DPt3D(x1, y1, z), DPt3D(x1, y1, z1), DPt3D(x, y1, z1)};
    const int32_t sides[6][4] = {{1, 5, 6, 2}, {0, 3, 7, 4}, {2, 6, 7, 3},
                                 {0, 4, 5, 1}, {4, 7, 6, 5}, {0, 1, 2, 3}};
    const DPt3D n[6] = {DPt3D(1, 0, 0),  DPt3D(-1, 0, 0), DPt3D(0, 0, 1),
                        DPt3D(0, 0, -1), DPt3D(0, 1, 0),  DPt3D(0, -1, 0)};
    // Six normals against eight vertices: the counts differ, so AddTriFacetMesh looks normals up
    // by index. Each corner then takes the normal of its side, which keeps the box's edges sharp.
    FacetStruct f[6] = {};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k)
            f[i].vertex[k] = sides[i][k], f[i].normal[k] = i;
    return AddTriFacetMesh(f, 6, v, 8, n, 6, material, castShadows, receiveShadows, doubleSided,
                           backdrop);
}

// One radius may be 0, which gives a pointed cone, but not both. The two ends have to lie apart,
// since they are what gives the cone its axis.
short kvoRenderWorld::AddPrimCone(const Pt3D& base, const Pt3D& top, double baseRadius,
                                  double topRadius, kvoRenderMaterial* material, short castShadows,
                                  short, short doubleSided, short backdrop) {
    const bool finite = std::isfinite(baseRadius) && std::isfinite(topRadius);
    if (!finite || baseRadius < 0 || topRadius < 0 || !(baseRadius + topRadius > 0) ||
        !((top - base).length() > 0))
        return 0;
    return _AddPrimitive(m_scene.cones,
                         LiCone{Vec(base), Vec(top), float(baseRadius), float(topRadius), {}},
                         material, castShadows, doubleSided, backdrop);
}

short kvoRenderWorld::AddPrimCylinder(const Pt3D& base, const Pt3D& top, double radius,
                                      kvoRenderMaterial* material, short castShadows,
                                      short receiveShadows, short doubleSided, short backdrop) {
    if (!(radius > 0)) return 0;
    return AddPrimCone(base, top, radius, radius, material, castShadows, receiveShadows,
                       doubleSided, backdrop);
}

short kvoRenderWorld::AddPrimFlat(const Pt3D& corner, double dx, double dy, double dz,
                                  kvoRenderMaterial* material, short castShadows,
                                  short receiveShadows, short doubleSided, short backdrop) {
    return AddPrimCube(corner, dx, dy, dz, material, castShadows, receiveShadows, doubleSided,
                       backdrop);
}

short kvoRenderWorld::AddPrimTorus(const Pt3D& centre, const Pt3D& axis, double r1, double r2,
                                   kvoRenderMaterial* material, short castShadows, short,
                                   short doubleSided, short backdrop) {
    // r1 round the axis, r2 the tube's.
    const bool finite = std::isfinite(r1) && std::isfinite(r2) && std::isfinite(centre.x) &&
                        std::isfinite(centre.y) && std::isfinite(centre.z);
    if (!finite || !(r1 > 0) || !(r2 > 0) || !(axis.length() > 0)) return 0;
    // The engine is given an axis of length 1. The test above has already turned away an axis of
    // no length, which could not be brought to it.
    Pt3D a = axis;
    a.normalize();
    return _AddPrimitive(m_scene.tori, LiTorus{Vec(centre), Vec(a), float(r1), float(r2), {}},
                         material, castShadows, doubleSided, backdrop);
}

// Falls back step by step: the given material, the entity's own, its group's in m_groupMaterial,
// then the default one. With _UseMaterials off the two middle steps are skipped. The result is not
// null and belongs to the caller, the drawing or _TempMaterials, so callers must not delete it and
// should recolour a copy.
kvoRenderMaterial* kvoRenderWorld::MaterialFor(EntData* entity, kvoRenderMaterial* given) {
    kvoRenderMaterial* material = given;
    if (!material && _UseMaterials) {
        kvoRenderProps* props = nullptr;
        kvoShaderTxSpace* space = nullptr;
        RENU_GetEntMainRenderProps(entity, &props, &material, &space);
        if (!material) material = m_groupMaterial;
    }
    if (!material) {
        // The default material dresses this render only: the drawing keeps what it had.
        char path[256] = {};
        RENU_DefaultMaterialFile(path, sizeof path);
        auto made = std::make_unique<kvoRenderMaterial>(path[0] ? path : nullptr);
        material = made.get();
        _TempMaterials.push_back(std::move(made));
    }
    // The entity's colour is settled here, entity by entity: one material shared by a red and a
    // blue object gives two copies, each in its object's colour.
    if (material->UseEntityColor()) {
        // The entity's colour on a copy: the material the drawing holds stays as it is.
        auto copy = std::make_unique<kvoRenderMaterial>(*material);
        copy->SetColor(ShownColour(entity), 1);
        material = copy.get();
        _TempMaterials.push_back(std::move(copy));
    }
    return material;
}

// The label is put together only when something is set to show it. An entity without a name shows
// as empty quotes.
void kvoRenderWorld::ShowLabel(unsigned text, EntData* entity) {
    if (!_ProgressLabel || !entity) return;
    char name[256] = {};
    const char* shown = entity->GetName(name, short(sizeof name));
    char label[512];
    std::snprintf(label, sizeof label, "%s \"%s\"", SS_Text(text).c_str(), shown ? shown : "");
    _ProgressLabel(label);
}

// Sends each kind of entity its own way: members of a group and the outlines of a text come back
// here one at a time, curves become wires, pictures and views textured rectangles, solids,
// surfaces and meshes facets. Other types give 0. The object flags are set shortly before the
// facets are made, because the mesh calls read them.
short kvoRenderWorld::AddObject(EntData* entity, kvoRenderMaterial* material) {
    if (!entity) return 0;
    const unsigned char type = entity->m_flags.type;
    if (type == ENT_GROUP) {
        // The two lists are read at the same index: owners holds the group in which the member of
        // that index sits.
        kvoList members, owners;
        if (!GROUP_Expand(entity, &members, 1, &owners)) return 0;
        auto materialOf = [](EntData* e) -> kvoRenderMaterial* {
            kvoRenderProps* props = nullptr;
            kvoRenderMaterial* found = nullptr;
            return e && RENU_GetEntMainRenderProps(e, &props, &found, nullptr) ? found : nullptr;
        };
        // A member without a material of its own wears its group's, else the outermost one's.
        kvoRenderMaterial* const outer = !material && _UseMaterials ? materialOf(entity) : nullptr;
        short added = 0;
        for (long i = 0; i < members.Qty(); ++i) {
            auto* member = static_cast<EntData*>(members.Data(i));
            if (!member || member->m_flags.type == ENT_GROUP) continue;
            kvoRenderMaterial* group =
                i < owners.Qty() ? materialOf(static_cast<EntData*>(owners.Data(i))) : nullptr;
            // In place of the default material only: a solid's faces keep their own.
            kvoRenderMaterial* const before = m_groupMaterial;
            // Stays null when a given material, or materials switched off, leave it no part to
            // play. The value from before is put back after each member, so that it cannot reach
            // objects added later or the members of an outer group.
            m_groupMaterial = material || !_UseMaterials ? nullptr : group ? group : outer;
            if (AddObject(member, material)) added = 1;
            m_groupMaterial = before;
        }
        return added;
    }
    if (type == ENT_TEXT) {
        auto* text = static_cast<TextClass*>(entity);
        if (text->GetTextType() == 32000) return 1;
        // Its outlines for this render only: made here and deleted after they are added.
        kvoList curves;
        TEXT_ToCurveList(text, &curves, nullptr);
        short result = 1;
        for (long i = 0; i < curves.Qty(); ++i) {
            auto* curve = static_cast<EntData*>(curves.Data(i));
            if (!curve) continue;
            // The outlines are new and no part of the drawing, so each is regenerated before its
            // points are read.
            curve->Regen();
            if (!AddObject(curve, material)) result = 0;
        }
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        // A text without outlines counts as not added. With outlines, one that fails turns the
        // result to 0, while those already added stay in the scene.
        return curves.Qty() > 0 ? result : 0;
    }
    if (type == ENT_LINE || type == ENT_CIRCLE || type == ENT_ELLIPSE || type == ENT_ACURVE ||
        type == ENT_BSPL) {
        // The outlines of a text pass this test too when they are curves of these types, so such a
        // text shows only while curves are rendered.
        if (!_RenderCurves) return 0;
        const std::vector<std::vector<Pt3D>> pieces = CurvePieces(entity);
        if (pieces.empty()) return 0;
        kvoRenderMaterial* dress = MaterialFor(entity, material);
        ShowLabel(kStrPreparingMaterial, entity);
        ShowLabel(kStrAdding, entity);
        // A wire wears its pen colour, whatever its material says.
        if (dress == material || std::none_of(_TempMaterials.begin(), _TempMaterials.end(),
                                              [&](const auto& m) { return m.get() == dress; })) {
            // A copy made for this render may be recoloured as it is, and MaterialFor has made one
            // when the material takes the entity's colour. One that the caller gave or the drawing
            // holds is copied first, or its other wearers would change colour too.
            auto copy = std::make_unique<kvoRenderMaterial>(*dress);
            dress = copy.get();
            _TempMaterials.push_back(std::move(copy));
        }
        RGB8 c = entity->Color();
        // Exact black alone is lifted, to 16 in each part; a colour of 0, 0, 1 stays. A common
        // line colour is used as it was set.
        if (c.red == 0 && c.green == 0 && c.blue == 0) c = RGB8(16, 16, 16);
        dress->SetColor(_UseCommonLineColour ? _CommonLineColour : c, 1);
        // Its line width in pixels: the pen's (a negative one a width on paper), else the
        // common line weight; never less than a pixel, so that every curve shows.
        double width = _CommonLineWeight;
        if (!_UseCommonLineWeight) {
            const double pen = entity->m_flags.pen.GetWidth();
            // A pen of 2.7 gives 2 pixels and one of 0 gives 0, which the test below lifts to 1.
            // That test is negated so that a width that is no number becomes 1 as well.
            width = pen >= 0 ? std::floor(pen) : double(DSP_WidthToPixelWidth(pen));
        }
        if (!(width >= 1)) width = 1;
        short added = 0;
        const size_t before = m_scene.wires.size();
        for (const std::vector<Pt3D>& piece : pieces)
            if (AddPrimWire(piece, _WireRadius * width, dress)) added = 1;
        // AddPrimWire adds wires that cast no shadow. Those of this entity, from the noted index
        // on, get the user's switch in its place.
        for (size_t i = before; i < m_scene.wires.size(); ++i)
            m_scene.wires[i].dress.castShadows = _WireShadowCast != 0;
        return added;
    }
    if (type == ENT_PICT || type == ENT_AUXVIEW) {
        ShowLabel(kStrAdding, entity);
        return AddPrimRect(entity);
    }
    if (type != ENT_MESH && type != ENT_SOLID && type != ENT_ASURF) return 0;
    ShowLabel(kStrPreparingMaterial, entity);
    ShowLabel(kStrAdding, entity);
    // Facets as fine as this picture needs, kept with the entity for the next.
    if (type != ENT_MESH && SURFU_FacetsForPicture(entity, PixelAt(entity)) < 0) return 0;
    // The primitive flags of the entity's render properties while materials are used; without
    // any it casts and takes shadows and is no backdrop.
    m_objectFlags = ObjectFlags{};
    kvoRenderProps* props = nullptr;
    if (_UseMaterials && RENU_GetEntMainRenderProps(entity, &props, nullptr, nullptr) && props)
        m_objectFlags = {props->m_shadowCast, props->m_shadowReceive, props->m_doubleSided,
                         props->m_backdrop};
    if (type == ENT_SOLID) {
        AddSolidEdges(static_cast<SolidClass*>(entity));
        // Solids are tried face by face. A result of -1 means that no facets sorted by face could
        // be had, and the whole mesh below takes over; 0 and 1 are final answers.
        const short byFace = AddSolidFaces(static_cast<SolidClass*>(entity), material);
        if (byFace >= 0) return byFace;
    }
    kvoRenderMaterial* dress = MaterialFor(entity, material);
    Decals(entity, *dress);
    return AddWholeFacets(entity, dress);
}

// Edge curves become wires in the scene, where surfaces can cover them. With _EdgesHidden on, the
// same pieces go a second time, in white, into the overlay that DrawEdgeOverlay later paints over
// the finished picture.
void kvoRenderWorld::AddSolidEdges(SolidClass* solid) {
    if (!_EdgesOn || !solid) return;
    // A solid only ever shaded has no edge curves yet.
    if (solid->data.EdgeCurves.empty()) solid->CalcDisplayPts(1, 0);
    std::vector<std::vector<Pt3D>> pieces;
    auto add = [&](const std::vector<SolidEdgeCurve>& curves) {
        for (const SolidEdgeCurve& e : curves)
            if (e.curve)
                for (std::vector<Pt3D>& piece : CurvePieces(e.curve))
                    pieces.push_back(std::move(piece));
    };
    if (_EdgesVisible) add(solid->data.EdgeCurves);
    if (_EdgesSilhouette) add(solid->data.SilCurves);
    if (pieces.empty()) return;
    // Lines of one flat colour, lit by nothing, casting no shadow.
    if (!_EdgeMaterial) {
        // Starts from the solid's material and replaces its reflectance and colour. The result
        // serves the solids that follow too, until ResetWorld, so a new _EdgesColour reaches these
        // wires only after a reset.
        auto made = std::make_unique<kvoRenderMaterial>(*MaterialFor(solid, nullptr));
        auto* flat = new kvoShaderRefl("constant");
        // The material takes the shader over when the call succeeds; otherwise it still belongs to
        // this method.
        if (!made->SetShaderRefl(flat)) delete flat;
        made->SetColor(_EdgesColour, 1);
        _EdgeMaterial = made.get();
        _TempMaterials.push_back(std::move(made));
    }
    for (const std::vector<Pt3D>& piece : pieces)
        AddPrimWire(piece, _EdgeRadius, _EdgeMaterial);
    if (!_EdgesHidden) return;
    if (!_EdgeMaskMaterial) {
        // White, because DrawEdgeOverlay reads the brightness of the mask as coverage: 255 is a
        // pixel filled by an edge.
        auto made = std::make_unique<kvoRenderMaterial>(*_EdgeMaterial);
        made->SetColor(RGB8(255, 255, 255), 1);
        _EdgeMaskMaterial = made.get();
        _TempMaterials.push_back(std::move(made));
    }
    // AddPrimWire writes into the scene's list only. The wires are therefore added there, moved
    // out from this index on, and the emptied places cut off again.
    const size_t before = m_scene.wires.size();
    for (const std::vector<Pt3D>& piece : pieces)
        AddPrimWire(piece, _EdgeRadius, _EdgeMaskMaterial);
    // The mask's wires belong to the overlay, not to the scene.
    std::move(m_scene.wires.begin() + long(before), m_scene.wires.end(),
              std::back_inserter(m_edgeOverlay.wires));
    m_scene.wires.resize(before);
}

// Renders the overlay's wires by themselves with the scene's camera and clipping, then mixes the
// edge colour into the image where the mask shows a wire. No surface is in that second scene, so
// edges behind surfaces come through. It needs the camera that RenderToImage sets and an image
// that is already filled.
void kvoRenderWorld::DrawEdgeOverlay(kvoRenderImage& image, const LiRenderJob& job) {
    if (m_edgeOverlay.wires.empty()) return;
    LiScene& mask = m_edgeOverlay;
    mask.camera = m_scene.camera;
    mask.clip = m_scene.clip;
    mask.clipNear = m_scene.clipNear;
    mask.clipFar = m_scene.clipFar;
    mask.shadows = mask.castShadows = false;
    // Size, crop and antialiasing stay as in the main job, so that the pixels of both pictures
    // match. The second pass reports no progress and takes no interrupt.
    LiRenderJob quiet = job;
    quiet.progress = nullptr;
    quiet.interrupt = nullptr;
    LiRenderOutput out;
    // The loops below read the mask at the image's own positions, so the sizes have to agree and
    // the pixels have to be there. On failure the picture is kept without its hidden edges.
    if (LiRenderScene(mask, quiet, &out) != 0 || out.width != int(image.Width()) ||
        out.height != int(image.Height()) ||
        out.rgb.size() < size_t(out.width) * size_t(out.height) * 3) {
        MSGLOG_AddErrorMsg("The hidden edges could not be drawn.", kLogSource, 0);
        return;
    }
    // The mask's grey is how much of the edge colour covers the pixel (its antialiased rim).
    const RGB8 edge = _EdgesColour;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* m = &out.rgb[(size_t(y) * size_t(out.width) + size_t(x)) * 3];
            const int cover = std::max({m[0], m[1], m[2]});
            if (cover == 0) continue;
            RGB8 c;
            if (!image.GetRGB(unsigned(x), unsigned(y), c)) continue;
            // A weighted mean, with 127 added so that the division rounds. For a part of 100 under
            // an edge part of 200 at a cover of 128 it gives (100 * 127 + 200 * 128 + 127) / 255 =
            // 150.
            auto mix = [cover](int under, int over) {
                return (unsigned char)((under * (255 - cover) + over * cover + 127) / 255);
            };
            image.SetRGB(
                unsigned(x), unsigned(y),
                RGB8(mix(c.red, edge.red), mix(c.green, edge.green), mix(c.blue, edge.blue)));
        }
}

// Gives the points for the wires of drawn curves and solid edges alike. Each piece is one unbroken
// run of points; an entity without usable points gives no pieces, which callers take as nothing to
// draw.
std::vector<std::vector<Pt3D>> kvoRenderWorld::CurvePieces(EntData* entity) {
    std::vector<std::vector<Pt3D>> pieces;
    if (!entity) return pieces;
    const unsigned char type = entity->m_flags.type;
    {
        if (type == ENT_LINE) {
            const long n = entity->NumDefPts;
            Pt3D* pts = entity->AccessPts(0);
            // Fewer than two points draw nothing. Where the points are pairs, a last one without a
            // partner is dropped: five points give two segments.
            if (!pts || n < 2) return {};
            // Separate segments are pairs of points; any other line runs through them all.
            if (entity->m_flags.subtype == ENT_SUB_LINE_SEGMENTS)
                for (long i = 0; i + 1 < n; i += 2)
                    pieces.push_back({pts[i], pts[i + 1]});
            else
                pieces.emplace_back(pts, pts + n);
        } else if (type != ENT_CIRCLE) {
            // Along the curve's parameter, 0 at its start and 1 at its end.
            CurveClass* curve = CRV_AsCurve(entity);
            if (!curve) return {};
            std::vector<Pt3D> pts;
            constexpr int kSteps = 64;
            // 65 samples at even steps. One that cannot be computed is left out, and so is one
            // equal to the point before it, so that no stretch of the piece has zero length.
            for (int i = 0; i <= kSteps; ++i) {
                Pt3D p;
                if (!curve->CalcOnePoint(1, double(i) / kSteps, &p, nullptr)) continue;
                if (pts.empty() || (p - pts.back()).length() > 0) pts.push_back(p);
            }
            if (pts.size() < 2) return {};
            pieces.push_back(std::move(pts));
        } else {
            auto* circle = static_cast<CircleClass*>(entity);
            double a0 = circle->StartAngle(), a1 = circle->EndAngle();
            if (!std::isfinite(a0) || !std::isfinite(a1)) return {};
            // An end at or below the start means that the arc runs through 0 degrees: 350 to 10 is
            // taken as 350 to 370. Equal angles give the full circle.
            if (a1 <= a0) a1 += 360;
            // 5.625 degrees is a 64th of a circle. The arc from 350 to 370 needs 20 / 5.625,
            // rounded up to 4 steps, and so gets 5 points. The lower bound keeps even a tiny arc
            // at one step, which also keeps the division below defined.
            const int steps = std::clamp(int(std::ceil((a1 - a0) / 5.625)), 1, 64);
            std::vector<Pt3D> pts;
            for (int i = 0; i <= steps; ++i)
                pts.push_back(circle->PointAt(a0 + (a1 - a0) * i / steps));
            pieces.push_back(std::move(pts));
        }
    }
    return pieces;
}

short kvoRenderWorld::AddPrimRect(EntData* entity) {
    if (AuxViewClass* view = AUXVIEW_Cast(entity)) return AddViewRect(view);
    auto* pict =
        entity && entity->m_flags.type == ENT_PICT ? dynamic_cast<PictClass*>(entity) : nullptr;
    if (!pict || pict->Invalid() || !pict->m_pts || pict->NumDefPts < 4) return 0;
    const Pt3D* c = pict->m_pts;
    // Points 0 and 1 of a picture are opposite corners. The order 0, 3, 1, 2 walks round the
    // rectangle and so fits the uv pairs 0 0, 1 0, 1 1 and 0 1 handed on below.
    const Pt3D corners[4] = {c[0], c[3], c[1], c[2]};
    // Square to the two sides that meet at point 0. A picture without area gives a normal of no
    // length, which AddTexturedRect refuses.
    const Pt3D n = (c[3] - c[0]) ^ (c[2] - c[0]);
    return AddTexturedRect(entity, *pict, corners, {0, 0, 1, 0, 1, 1, 0, 1}, n);
}

short kvoRenderWorld::AddViewRect(AuxViewClass* view) {
    if (!view->m_pts || view->NumDefPts < 2) return 0;
    // The view's own picture, rendered first when it has none yet or it is out of date; a
    // view met while another view's picture is made shows what it has (no render within a
    // render, so a view can never render itself).
    if ((!view->picture || !view->Data().imageValid) && !RND2_drawingList) view->RenderImage();
    if (!view->picture || view->picture->Invalid()) return 0;
    Pt3D n = view->Data().sheetNormal;
    // A view whose sheet has no usable normal is taken to face along z, so that the axes below can
    // be found.
    if (!(n.length() > 0)) n = Pt3D(0, 0, 1);
    Pt3D u, v;
    GEOMU_AxisFromNormal(n, &u, &v);
    // The frame: P0, P1 along u from P0 and across from it, P1, P0 along u from P1.
    const Pt3D p0 = view->m_pts[0], p1 = view->m_pts[1];
    Pt3D a, b;
    // With the sheet's axes along x and y, P0 at 0, 0 and P1 at 4, 3, the two projections are 4, 0
    // and 0, 3. P0, a, P1, b then walk once round the frame.
    V3ProjPtToLine(p1, p0, p0 + u, &a);
    V3ProjPtToLine(p0, p1, p1 + u, &b);
    const Pt3D corners[4] = {p0, a, p1, b};
    // The picture stands on the sheet as the sheet shows it: its left side where the sheet's
    // first axis is least, its top where the second is greatest, whichever diagonal the frame
    // was drawn along.
    double s[4], t[4];
    for (int i = 0; i < 4; ++i) {
        const Pt3D d = corners[i] - p0;
        s[i] = d.x * u.x + d.y * u.y + d.z * u.z;
        t[i] = d.x * v.x + d.y * v.y + d.z * v.z;
    }
    const double s0 = *std::min_element(s, s + 4), s1 = *std::max_element(s, s + 4);
    const double t0 = *std::min_element(t, t + 4), t1 = *std::max_element(t, t + 4);
    // A frame without width or height would divide by zero below.
    if (!(s1 - s0 > 0) || !(t1 - t0 > 0)) return 0;
    std::array<float, 8> uvs{};
    for (int i = 0; i < 4; ++i) {
        // Drawn from the lower right, P0 at 4, 0 and P1 at 0, 3 give s as 0, -4, -4, 0. Taking off
        // the least and dividing by 4 puts P0 at 1 and the next corner at 0, so the picture is not
        // mirrored.
        uvs[size_t(2 * i)] = float((s[i] - s0) / (s1 - s0));
        uvs[size_t(2 * i + 1)] = float((t[i] - t0) / (t1 - t0));
    }
    return AddTexturedRect(view, *view->picture, corners, uvs, n);
}

// Puts a picture into the scene as two triangles whose material has the picture for its colour.
// The corners have to walk round the rectangle, with their uv pairs in the same order. Too few
// pixels, four bytes each, or a normal of no length give 0.
short kvoRenderWorld::AddTexturedRect(EntData* entity, const PictClass& pict, const Pt3D corners[4],
                                      const std::array<float, 8>& uvs, Pt3D normal) {
    const int w = pict.Width(), h = pict.Height();
    const std::vector<unsigned char>& pixels = pict.Pixels();
    if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) * 4) return 0;
    if (!(normal.length() > 0)) return 0;
    normal.normalize();
    LiPicture picture;
    // The name ties the two halves together: the colour shader asks for it as its "file name", and
    // the picture is stored in the scene under it. The number of pictures so far keeps it apart
    // from those already there.
    picture.name = "QM_Picture" + std::to_string(m_scene.pictures.size()) + ".png";
    picture.width = w, picture.height = h;
    // While copying, the rows are turned over and the fourth byte of each pixel is dropped. With
    // three rows, row 0 of the copy comes from row 2 of the source, row 1 from row 1 and row 2
    // from row 0.
    picture.rgb.resize(size_t(w) * size_t(h) * 3);
    // The picture's rows run up from the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                picture.rgb[(size_t(y) * w + x) * 3 + k] =
                    pixels[(size_t(h - 1 - y) * w + x) * 4 + k];
    // The rectangle's own material for this render: the entity's, its colour the image.
    auto material = std::make_unique<kvoRenderMaterial>(*MaterialFor(entity, nullptr));
    material->EnsureEngineMaterial();
    auto* image = new kvoShaderColor("wrapped image");
    image->SetArg("file name", picture.name.c_str());
    if (!material->SetShaderColor(image)) {
        delete image;
        return 0;
    }
    // The material's texture space stays out of its engine material (the material's own rule):
    // this one is put there, so that the image lies over the rectangle's uv vectors.
    material->SetShader(5, "uv");
    if (kvoShader* space = material->GetShader(5); space && space->GetShPtr())
        LiMaterialSetShader(material->EngineMaterial(), space->GetShPtr());
    LiMesh mesh;
    for (int i = 0; i < 4; ++i)
        mesh.positions.push_back(Vec(corners[i]));
    // A normal for each corner makes as many normals as positions, so the mesh needs no normal
    // indices.
    mesh.normals.assign(4, Vec(normal));
    mesh.uvs.assign(uvs.begin(), uvs.end());
    mesh.indices = {0, 1, 2, 2, 3, 0};
    kvoRenderMaterial* dress = material.get();
    // The mesh refers to this material for as long as the scene stands, so the list takes it over
    // first. Moving the owner does not move the material, and dress stays valid.
    _TempMaterials.push_back(std::move(material));
    if (!_AddPrimitive(m_scene.meshes, std::move(mesh), dress, 1, 1, 0)) return 0;
    m_scene.pictures.push_back(std::move(picture));
    return 1;
}

void kvoRenderWorld::Decals(EntData* entity, kvoRenderMaterial& material) {
    // Each render chains the decals anew over what the material shows of its own.
    material.AddDecal(nullptr);
    RENU_LoadMaterialDecals(entity, material);
}

// Returns -1 when the solid has no facets sorted by face, otherwise whether a face was added. A
// face is dressed by the material on it, else by the solid's, and a colour of its own counts where
// that material takes the entity's colour.
short kvoRenderWorld::AddSolidFaces(SolidClass* solid, kvoRenderMaterial* given) {
    // Materials on faces, by face id; without any the solid is one mesh (-1).
    std::map<long, kvoRenderMaterial*> onFace;
    if (!given && _UseMaterials) {
        kvoList props;
        RENU_GetEntRenderProps(solid, props);
        // emplace does not overwrite, which is what makes the first entry for a face win.
        // Properties with a negative face id are not for a single face and are left to
        // MaterialFor.
        for (long i = 0; i < props.Qty(); ++i) {
            auto* p = static_cast<kvoRenderProps*>(props.Data(i));
            // The nearest owner's wins: the solid's own come before its history's.
            if (p && p->GetFaceId() >= 0 && p->GetMaterial())
                onFace.emplace(p->GetFaceId(), p->GetMaterial());
        }
    }
    FaceListClass* faces = solid->data.Facets.List();
    if (!faces || faces->NumFaces() == 0) {
        // A solid not yet drawn shaded has no facets by face: facet it as the whole mesh would.
        FacetStruct* f = nullptr;
        DPt3D *v = nullptr, *n = nullptr;
        long nv = 0, nf = 0, nn = 0;
        // Called for what it leaves in the solid: the arrays it hands back are not used, and the
        // face list is read again after it.
        SURFU_GetFacetPtr(solid, &f, &nv, &nf, &nn, &v, &n, 2);
        faces = solid->data.Facets.List();
    }
    if (!faces || faces->NumFaces() == 0) return -1;
    kvoRenderMaterial* whole = MaterialFor(solid, given);
    Decals(solid, *whole);
    // One mesh for the whole solid unless a face wears a material of its own or the solid's
    // shows something in its faces' parameters.
    auto usesUv = [](kvoRenderMaterial* m) {
        m->EnsureEngineMaterial();
        return LI_MaterialUsesUv(m->EngineMaterial(), m->GetTxSpacePtr());
    };
    const std::map<long, RGB8>& faceColours = solid->data.FaceColors;
    if (onFace.empty() && faceColours.empty() && !usesUv(whole))
        return AddWholeFacets(solid, whole);
    short added = 0;
    // Facets are fetched by position, materials and colours by face id. The two need not agree, so
    // they must not be swapped.
    for (long pos = 0; pos < faces->NumFaces(); ++pos) {
        const long id = faces->GetFaceId(pos);
        const auto found = onFace.find(id);
        const auto coloured = faceColours.find(id);
        kvoRenderMaterial* material = found != onFace.end() ? found->second : whole;
        // A face's own colour, else the solid's, where its material takes the entity's; on a
        // copy, so the materials the drawing holds stay as they are.
        if (material->UseEntityColor() &&
            (found != onFace.end() || coloured != faceColours.end())) {
            // MaterialFor has already put the solid's colour into the solid's material, so that
            // one is copied only for a face with a colour of its own. A material worn by the face
            // itself gets a copy either way.
            auto copy = std::make_unique<kvoRenderMaterial>(*material);
            copy->SetColor(coloured != faceColours.end() ? RND_ShadedColor(coloured->second)
                                                         : ShownColour(solid),
                           1);
            material = copy.get();
            _TempMaterials.push_back(std::move(copy));
        }
        // Comes after the copy, so that the decals go onto the material this face will really
        // wear.
        if (found != onFace.end()) REN2_LoadFaceDecals(solid, id, *material);
        const long nf = faces->NumFacetsIndex(pos), nv = faces->NumVertsIndex(pos),
                   nn = faces->NumNormsIndex(pos);
        if (nf <= 0 || nv < 3 || nn <= 0) continue;
        const DPt3D* verts = faces->VertPtrIndex(pos);
        if (!AddTriFacetMesh(faces->FacePtrIndex(pos), unsigned(nf), verts, unsigned(nv),
                             faces->NormPtrIndex(pos), unsigned(nn), material, m_objectFlags.cast,
                             m_objectFlags.receive, m_objectFlags.doubleSided,
                             m_objectFlags.backdrop))
            continue;
        added = 1;
        // AddTriFacetMesh has just appended it, so the last mesh is this face's.
        LiMesh& mesh = m_scene.meshes.back();
        mesh.face = int32_t(id);
        // The mesh keeps the face's vertices in their order, so one uv pair for each vertex lines
        // up with them.
        if (usesUv(material)) FaceParameters(solid, *faces->FaceAt(pos), mesh);
    }
    return added;
}

// The size of one pixel in the drawing's units, measured where the entity stands. AddObject hands
// it to the faceting, so near or large objects get finer facets for their size than far ones.
double kvoRenderWorld::PixelAt(EntData* entity) const {
    // A width or height of 0 counts as 1, since both are divisors below.
    const double w = std::max<uint32_t>(_ImgWidth, 1), h = std::max<uint32_t>(_ImgHeight, 1);
    const Pt3D eye(_Eye.x, _Eye.y, _Eye.z), ref(_Ref.x, _Ref.y, _Ref.z);
    const Pt3D right(_FrameRight.x, _FrameRight.y, _FrameRight.z),
        up(_FrameUp.x, _FrameUp.y, _FrameUp.z);
    const double d = (ref - eye).length();
    const bool perspective = _Projection == 1;
    // On the picture plane through the reference point, as the scene's camera spans it: the
    // view's window, else the field of view across the picture's smaller side.
    double pixel = 0;
    // With a window set, the finer of the two pixel sides counts. Otherwise, for 800 by 600
    // pixels, a parallel field of 12 gives 12 / 600 = 0.02, and 65 degrees at a distance of 10
    // give 2 * 10 * tan(32.5) / 600, about 0.021; dividing by 360 halves the angle while turning
    // it into radians.
    if (right.length() > 0 && up.length() > 0)
        pixel = std::min(right.length() / w, up.length() / h);
    else if (perspective)
        pixel = 2 * d * std::tan(std::clamp(_PerspFieldOfView, 0.01, 179.0) * M_PI / 360) /
                std::min(w, h);
    else
        pixel = (_OrthoFieldOfView > 0 ? _OrthoFieldOfView : 1) / std::min(w, h);
    // The box starts inside out. If the entity puts nothing into it, it stays so, and the size on
    // the picture plane is the answer.
    Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
    entity->GetExtents(0, &lo, &hi);
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return pixel;
    if (perspective && d > 0) {
        // Nearer shows larger: the depth of the box's nearest corner.
        const Pt3D axis = (ref - eye) * (1 / d);
        double nearest = std::numeric_limits<double>::max();
        for (int i = 0; i < 8; ++i) {
            const Pt3D c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Pt3D to = c - eye;
            nearest = std::min(nearest, to.x * axis.x + to.y * axis.y + to.z * axis.z);
        }
        // In perspective a pixel covers less the nearer the object is: a nearest corner at half
        // the reference distance halves it. A box that reaches behind the eye gives 0, which the
        // bounds below lift.
        pixel *= std::max(nearest, 0.0) / d;
    }
    // An eye inside the entity, or an entity of a few pixels, is faceted as a ten-thousandth
    // or a twentieth of its size at most.
    const double size = (hi - lo).length();
    // For an entity of size 10 the result stays between 0.001 and 0.5.
    return std::clamp(pixel, size * 1e-4, std::max(size * 0.05, size * 1e-4));
}

// Adds the entity as one mesh, or gives 0 when there are no facets to be had. It reads
// m_objectFlags, so those have to be set for this entity first, as AddObject does.
short kvoRenderWorld::AddWholeFacets(EntData* entity, kvoRenderMaterial* dress) {
    FacetStruct* facets = nullptr;
    DPt3D *verts = nullptr, *norms = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(entity, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    if (!facets || nf <= 0 || nv < 3 || nn <= 0) return 0;
    return AddTriFacetMesh(facets, unsigned(nf), verts, unsigned(nv), norms, unsigned(nn), dress,
                           m_objectFlags.cast, m_objectFlags.receive, m_objectFlags.doubleSided,
                           m_objectFlags.backdrop);
}

void kvoRenderWorld::FaceParameters(SolidClass* solid, const PerFaceInfo& face, LiMesh& mesh) {
    // The parameters the faceting gave each corner; for facets without them (read from a file)
    // the modeler's of the point, where a seam's side cannot be told. A face the modeler
    // cannot answer for keeps no uv vectors (and so shows no picture in its parameters).
    if (face.uvs.size() == face.verts.size() * 2) {
        mesh.uvs = face.uvs;
        return;
    }
    // Gathered aside and moved into the mesh only when each vertex has its pair; a shorter list
    // would no longer line up with the vertices.
    std::vector<float> uvs;
    uvs.reserve(face.verts.size() * 2);
    for (const DPt3D& p : face.verts) {
        double u = 0, v = 0;
        if (!GEI_CalcUV(solid, face.faceId, Pt3D(p.x, p.y, p.z), &u, &v) || !std::isfinite(u) ||
            !std::isfinite(v))
            return;
        uvs.push_back(float(u));
        uvs.push_back(float(v));
    }
    mesh.uvs = std::move(uvs);
}

// Makes the engine's light, sets what the kinds have in common and appends it to both lists.
// Callers that need more arguments set them on _Lights.back() directly afterwards, before another
// light is added.
short kvoRenderWorld::AddLightShader(const char* type, double intensity, RGBFloat colour,
                                     const Pt3D* from, const Pt3D* to, short shadows) {
    LtShader s = LiShaderCreate(LI_SHADER_CLASS_BASE + 8, type);
    if (!s) return 0;
    LtValue v;
    v.type = LI_SFLOAT;
    // A negative intensity, or one that is no finite number, becomes 0: the light is still made,
    // but gives nothing.
    v.sf = std::isfinite(intensity) ? float(std::max(intensity, 0.0)) : 0.0f;
    LiShaderSetArg(s, "intensity", &v);
    SetColour(s, "colour", colour);
    auto point = [&](const char* arg, const Pt3D& p) {
        LtValue pv;
        pv.type = LI_POINT;
        pv.f[0] = float(p.x), pv.f[1] = float(p.y), pv.f[2] = float(p.z);
        LiShaderSetArg(s, arg, &pv);
    };
    // A null point leaves its argument unset, for kinds that have none: ambient light passes
    // neither, a point light only its place.
    if (from) point("location", *from);
    if (to) point("to", *to);
    LtValue b;
    b.type = LI_BOOLEAN;
    b.u32 = shadows ? 1 : 0;
    LiShaderSetArg(s, "shadows", &b);
    // _Lights owns the shader and the scene points at the same one, so each change to one list has
    // to be made to the other.
    _Lights.push_back(s);
    m_scene.lights.push_back(s);
    return 1;
}

short kvoRenderWorld::AddDistantLight(double intensity, RGBFloat colour, const Pt3D& from,
                                      const Pt3D& to, short shadows) {
    return AddLightShader("distant", intensity, colour, &from, &to, shadows);
}

short kvoRenderWorld::AddPointLight(double intensity, RGBFloat colour, const Pt3D& at,
                                    short shadows) {
    return AddLightShader("point", intensity, colour, &at, nullptr, shadows);
}

// A cone light with a picture. AddConeLight has to succeed first, because the picture and its up
// direction are then set on the last light in the list. Without a picture no light is made.
short kvoRenderWorld::AddProjectorLight(double intensity, RGBFloat colour, const Pt3D& from,
                                        const Pt3D& to, const char* image, const Pt3D& up,
                                        double coneAngle, double coneDelta, double beam,
                                        short shadows) {
    if (!image || !*image) return 0;
    if (!AddConeLight("projector", intensity, colour, from, to, coneAngle, coneDelta, beam,
                      shadows))
        return 0;
    LtValue v;
    v.type = LI_STRING;
    v.str = image;
    LiShaderSetArg(_Lights.back(), "image file", &v);
    v.type = LI_VECTOR;
    v.f[0] = float(up.x), v.f[1] = float(up.y), v.f[2] = float(up.z);
    LiShaderSetArg(_Lights.back(), "up", &v);
    return 1;
}

short kvoRenderWorld::AddSpotLight(double intensity, RGBFloat colour, const Pt3D& from,
                                   const Pt3D& to, double coneAngle, double coneDelta, double beam,
                                   short shadows) {
    return AddConeLight("spot", intensity, colour, from, to, coneAngle, coneDelta, beam, shadows);
}

// Shared by spot and projector lights. The angles are passed on as given; AddLightOf has halved
// the light's cone angle before it gets here.
short kvoRenderWorld::AddConeLight(const char* type, double intensity, RGBFloat colour,
                                   const Pt3D& from, const Pt3D& to, double coneAngle,
                                   double coneDelta, double beam, short shadows) {
    if (!AddLightShader(type, intensity, colour, &from, &to, shadows)) return 0;
    LtShader s = _Lights.back();
    LtValue v;
    v.type = LI_DFLOAT;
    v.df = coneAngle;
    LiShaderSetArg(s, "cone angle", &v);
    v.df = coneDelta;
    LiShaderSetArg(s, "cone delta angle", &v);
    v.df = beam;
    LiShaderSetArg(s, "beam distribution", &v);
    return 1;
}

short kvoRenderWorld::AddAmbientLight(double intensity, RGBFloat colour) {
    return AddLightShader("ambient", intensity, colour, nullptr, nullptr, 0);
}

// Makes one engine light for each stretch of the line, with a share of the intensity by its
// length, so that the sum stays as given: stretches of 3 and 1 at intensity 8 get 6 and 2.
// Stretches of no length are skipped. One call can thus add several lights, and callers that
// adjust them have to count.
short kvoRenderWorld::AddLineGoniometricLight(double intensity, RGBFloat colour,
                                              const std::vector<Pt3D>& points,
                                              kvoRenderMaterial* material, double radius,
                                              short shadows) {
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i)
        total += (points[i] - points[i - 1]).length();
    if (!(total > 0) || !std::isfinite(total)) return 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double piece = (points[i] - points[i - 1]).length();
        if (!(piece > 0)) continue;
        AddLightShader("line goniometric", intensity * piece / total, colour, &points[i - 1],
                       &points[i], shadows);
    }
    if (material) AddPrimWire(points, radius, material);
    return 1;
}

// Stands in for the first face of the list with a rectangle lined up with the face's first edge.
// Points at 0 0, 4 0, 4 2 and 0 2 give a centre of 2, 1 and sides of 4 along x and 2 along y. A
// list without faces, or a face without area, gives 0.
short kvoRenderWorld::AddAreaGoniometricLight(double intensity, RGBFloat colour,
                                              const FaceListClass* faces,
                                              kvoRenderMaterial* material, short shadows) {
    if (!faces || faces->GetFaceId(0) < 0) return 0;
    const DPt3D* v = faces->VertPtrIndex(0);
    const long nv = faces->NumVertsIndex(0);
    if (!v || nv < 3) return 0;
    // The face's plane: its normal by Newell's rule, the first edge across it.
    Pt3D n(0, 0, 0);
    // The sum runs over all edges, with the remainder joining the last point to the first, so it
    // holds even when the first three points lie in one line. For the 4 by 2 rectangle it gives 0,
    // 0, 16, twice the area.
    for (long i = 0; i < nv; ++i) {
        const DPt3D &a = v[i], &b = v[(i + 1) % nv];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    Pt3D u(v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z);
    // Fails for an outline without area and for one whose first two points coincide, as neither
    // gives a plane to work in.
    if (!n.normalize() || !u.normalize()) return 0;
    const Pt3D w = n ^ u;
    auto dot = [](const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto times = [](const Pt3D& a, double k) { return Pt3D(a.x * k, a.y * k, a.z * k); };
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (long i = 0; i < nv; ++i) {
        const Pt3D p(v[i].x - v[0].x, v[i].y - v[0].y, v[i].z - v[0].z);
        const double c[2] = {dot(p, u), dot(p, w)};
        for (int k = 0; k < 2; ++k)
            lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    if (!(hi[0] - lo[0] > 0) || !(hi[1] - lo[1] > 0)) return 0;
    const Pt3D origin(v[0].x, v[0].y, v[0].z);
    // Point 0 need not be a corner of the rectangle, so the centre is taken from the middle of
    // both ranges, not from half the sides.
    const Pt3D centre = origin + times(u, (lo[0] + hi[0]) / 2) + times(w, (lo[1] + hi[1]) / 2);
    if (!AddLightShader("area goniometric", intensity, colour, &centre, nullptr, shadows)) return 0;
    auto axis = [&](const char* arg, const Pt3D& d) {
        LtValue a;
        a.type = LI_VECTOR;
        a.f[0] = float(d.x), a.f[1] = float(d.y), a.f[2] = float(d.z);
        LiShaderSetArg(_Lights.back(), arg, &a);
    };
    // Full sides, not halves: the lengths of the two vectors are the rectangle's width and height.
    axis("axis 1", times(u, hi[0] - lo[0]));
    axis("axis 2", times(w, hi[1] - lo[1]));
    if (material) {
        const FacetStruct* facets = faces->FacePtrIndex(0);
        const long nf = faces->NumFacetsIndex(0);
        // The visible shape casts no shadow and is seen from both sides. AddLightOf passes no
        // material when a body stands for the light, and then nothing is drawn here.
        if (facets && nf > 0)
            AddTriFacetMesh(facets, unsigned(nf), v, unsigned(nv), faces->NormPtrIndex(0),
                            unsigned(faces->NumNormsIndex(0)), material, 0, 0, 1, 0);
    }
    return 1;
}

// The world takes a copy that it will destroy itself; the caller's shader stays the caller's.
short kvoRenderWorld::AddLightCopy(LtShader light) {
    LtShader copy = light ? LiShaderCopy(light) : nullptr;
    if (!copy) return 0;
    _Lights.push_back(copy);
    m_scene.lights.push_back(copy);
    return 1;
}

// The copy is made before anything changes, so a failure leaves the old light in place. The old
// one is destroyed only after both lists hold the copy.
short kvoRenderWorld::SetLightCopy(size_t index, LtShader light) {
    if (index >= _Lights.size() || !light) return 0;
    LtShader copy = LiShaderCopy(light);
    if (!copy) return 0;
    LtShader old = _Lights[index];
    std::replace(m_scene.lights.begin(), m_scene.lights.end(), old, copy);
    _Lights[index] = copy;
    LiShaderDestroy(old);
    return 1;
}

// Works on the light added last, so it has to follow the adding directly. After a line light that
// is its last stretch alone.
short kvoRenderWorld::SetLastLightSoftShadows(double softness, int quality) {
    if (_Lights.empty() || !(softness > 0) || !std::isfinite(softness)) return 0;
    LtShader s = _Lights.back();
    LtValue v;
    v.type = LI_ENUM;
    v.u32 = 1;
    LiShaderSetArg(s, "shadow type", &v);
    // The value is emptied between arguments, so that no field of the one before stays in it.
    v = LtValue{};
    v.type = LI_DFLOAT;
    v.df = softness;
    LiShaderSetArg(s, "shadow softness", &v);
    v = LtValue{};
    v.type = LI_INT32;
    v.i32 = quality;
    LiShaderSetArg(s, "shadow quality", &v);
    return 1;
}

// Shadow types 2 to 4 become the edge kinds 1 to 3. Type 5 takes resolution, softness and quality
// from the light entity, and any other type gets hard edges.
void kvoRenderWorld::_PrepareShadows(kvoShaderLight* light, const LightClass* entity) {
    if (!light || !entity) return;
    switch (entity->m_shadowType) {
    case 2:
    case 3:
    case 4:
        light->SetShadowEdges(_EnumShadowEdges(entity->m_shadowType - 1));
        break;
    case 5:
        light->SetShadowEdges(entity->m_shadowResolution, entity->m_shadowSoftness,
                              entity->m_shadowQuality, 0.0);
        break;
    default:
        light->SetShadowEdges(kShadowEdgesHard);
        break;
    }
    light->SetBool("scattering", entity->m_scattering ? 1 : 0);
}

// count is how many lights at the end of the list belong to the entity; more than there are means
// all of them.
short kvoRenderWorld::PrepareLastLightShadows(const LightClass& entity, size_t count) {
    if (_Lights.empty() || count == 0) return 0;
    for (size_t i = _Lights.size() - std::min(count, _Lights.size()); i < _Lights.size(); ++i) {
        // The wrapper only borrows the shader: it is told not to destroy it and is emptied before
        // it goes, because _Lights remains the owner.
        kvoShaderLight light;
        light.SetShPtr(_Lights[i], 0);
        light.SetDestroyShOnDestruct(0);
        _PrepareShadows(&light, &entity);
        light.SetShPtr(nullptr, 0);
    }
    return 1;
}

// A point that is no number is left out, which joins its neighbours directly. A single remaining
// point is accepted.
short kvoRenderWorld::AddPrimWire(const std::vector<Pt3D>& points, double radius,
                                  kvoRenderMaterial* material) {
    if (points.empty() || !(radius > 0) || !std::isfinite(radius)) return 0;
    LiWire wire;
    for (const Pt3D& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            wire.points.push_back(Vec(p));
    if (wire.points.empty()) return 0;
    wire.radius = float(radius);
    // Curves neither cast shadows nor have a back.
    return _AddPrimitive(m_scene.wires, std::move(wire), material, 0, 1, 0);
}

// Sets the flags of the meshes added since the caller noted the size of the list, over what the
// adding gave them.
void kvoRenderWorld::SetMeshFlagsSince(size_t before, short castShadows, short doubleSided,
                                       short backdrop) {
    for (size_t i = before; i < m_scene.meshes.size(); ++i) {
        LiDress& dress = m_scene.meshes[i].dress;
        dress.castShadows = castShadows != 0;
        dress.doubleSided = doubleSided != 0;
        dress.backdrop = backdrop != 0;
    }
}

// The world keeps a copy of its own and destroys the one it had; null only clears. The scene holds
// the same pointer, so it has to be set again with each change.
void kvoRenderWorld::SetBackgroundShader(LtShader background) {
    if (m_background) LiShaderDestroy(m_background);
    m_background = background ? LiShaderCopy(background) : nullptr;
    m_scene.backgroundShader = m_background;
}

// Kept in the same way as the background. ParallelFogEye looks at this shader, so it has to be set
// before the render for fog to be placed.
void kvoRenderWorld::SetForegroundShader(LtShader foreground) {
    if (m_foreground) LiShaderDestroy(m_foreground);
    m_foreground = foreground ? LiShaderCopy(foreground) : nullptr;
    m_scene.foreground = m_foreground;
}

void kvoRenderWorld::SetBackgroundColor(RGBFloat colour) {
    m_scene.background[0] = float(colour.red);
    m_scene.background[1] = float(colour.green);
    m_scene.background[2] = float(colour.blue);
}

// Writes two levels: in the section one entry for each light, and under that entry's name a
// section with the type and arguments, the layout that LoadLightListIni reads. A distant light at
// index 2 without a prefix gives the entry distant002 with the value "distant light 2"; the index
// keeps lights of one type apart.
int kvoRenderWorld::SaveLightListIni(IniFile& file, const char* section, const char* prefix) const {
    if (!section) return 0;
    int written = 0;
    for (size_t i = 0; i < _Lights.size(); ++i) {
        if (!_Lights[i]) continue;
        kvoShaderLight light;
        light.SetShPtr(_Lights[i], 0);
        light.SetDestroyShOnDestruct(0);
        char type[64] = {};
        light.GetTypeName(type, sizeof type);
        char entry[160], value[160];
        std::snprintf(entry, sizeof entry, "%s%s%03ld", prefix ? prefix : "", type, long(i));
        std::snprintf(value, sizeof value, "%s light %ld", type, long(i));
        file.PutStr(section, entry, value);
        file.PutStr(entry, "Type", type);
        light.StoreShaderArgsIni(file, entry);
        light.SetShPtr(nullptr, 0);
        ++written;
    }
    return written;
}

// Reads one light from its own section. The shader is made from the type name first, since
// arguments can only be loaded into one that exists. If that loading fails it is destroyed here,
// because no list owns it yet.
short kvoRenderWorld::LoadLightIni(IniFile& file, const char* section, const char* name) {
    if (!section) return 0;
    char type[64] = {};
    file.GetStr(section, "Type", "", type, sizeof type);
    if (!*type) return 0;
    LtShader s = LiShaderCreate(LI_SHADER_CLASS_BASE + 8, type);
    char message[256];
    if (!s) {
        std::snprintf(message, sizeof message, "%s.AddLight (%s) failed", type, section);
        MSGLOG_AddErrorMsg(message, "modeling/photorender/render2", 0);
        return 0;
    }
    kvoShaderLight light;
    light.SetShPtr(s, 0);
    light.SetDestroyShOnDestruct(0);
    const int loaded = light.LoadShaderArgsIni(file, section);
    // The wrapper lets go before the result is looked at, so that s is held by this method alone
    // on both ways out.
    light.SetShPtr(nullptr, 0);
    if (!loaded) {
        std::snprintf(message, sizeof message, "%s.LoadShaderArgsIni (%s) failed", type, section);
        MSGLOG_AddErrorMsg(message, "modeling/photorender/render2", 0);
        LiShaderDestroy(s);
        return 0;
    }
    (void)name; // the engine shaders the world keeps carry no name
    _Lights.push_back(s);
    m_scene.lights.push_back(s);
    return 1;
}

// Each key of the section names another section that holds a light; the values beside the keys are
// not used. A light that cannot be read is passed over, and the result counts those added. With
// resetFirst the old lights go even when the section is null, since that test comes later.
int kvoRenderWorld::LoadLightListIni(IniFile& file, const char* section, short resetFirst) {
    if (resetFirst) {
        for (LtShader light : _Lights)
            LiShaderDestroy(light);
        _Lights.clear();
        m_scene.lights.clear();
    }
    if (!section) return 0;
    std::list<std::string> keys;
    file.GetSectionLVals(section, keys);
    int added = 0;
    for (const std::string& key : keys)
        if (!key.empty()) added += LoadLightIni(file, key.c_str(), nullptr);
    return added;
}

namespace {

// The fixed settings' preset section of each photo-realistic render mode, 1 to 10.
constexpr const char* kModePresets[10] = {"RENMODE_PREVIEW_NOSH_NOAA",  "RENMODE_PREVIEW_SH_NOAA",
                                          "RENMODE_RAYTRACE_NOSH_NOAA", "RENMODE_RAYTRACE_SH_NOAA",
                                          "RENMODE_RAYTRACE_NOSH_AA",   "RENMODE_RAYTRACE_SH_AA",
                                          "RENMODE_IIR_PREVIEW_NOSH",   "RENMODE_IIR_PREVIEW_SH",
                                          "RENMODE_IIR_RAYTRACE_NOSH",  "RENMODE_IIR_RAYTRACE_SH"};

// The value in force serves as the default, so a key that the preset lacks changes nothing.
bool Flag(const IniFile& ini, const char* section, const char* key, short fallback) {
    return ini.GetBool(section, key, fallback != 0);
}

} // namespace

// Lays the preset of a render mode over the settings in p, keeping those it does not mention,
// unlike the preset read by name. An unknown mode or a missing section returns 0 and leaves p
// alone.
short kvoRenderWorld::LoadPhotorealisticRenderPropertiesPreset(PhotorealisticRenderProperties& p,
                                                               unsigned mode) {
    IniFile* fix = RENDERFIX_Ini();
    if (mode < 1 || mode > 10 || !fix) return 0;
    // Modes count from 1, the table from 0.
    const char* n = kModePresets[mode - 1];
    if (!fix->LookupSection(n)) return 0;
    const IniFile& ini = *fix;
    p.transparency = Flag(ini, n, "transparency", p.transparency) ? 1 : 0;
    p.reflections = Flag(ini, n, "reflections", p.reflections) ? 1 : 0;
    p.anti_aliasing = Flag(ini, n, "anti_aliasing", p.anti_aliasing) ? 1 : 0;
    p.max_ray_bounces = ini.GetUINT32(n, "max_ray_bounces", p.max_ray_bounces);
    p.min_ray_contribution = ini.GetDFLOAT(n, "min_ray_contribution", p.min_ray_contribution);
    p.anti_alias_edges = Flag(ini, n, "anti_alias_edges", p.anti_alias_edges) ? 1 : 0;
    p.texture_quality = ini.GetUINT32(n, "texture_quality", p.texture_quality);
    p.anti_alias_reflections =
        Flag(ini, n, "anti_alias_reflections", p.anti_alias_reflections) ? 1 : 0;
    p.anti_alias_shadows = Flag(ini, n, "anti_alias_shadows", p.anti_alias_shadows) ? 1 : 0;
    p.override_global_bounces =
        Flag(ini, n, "override_global_bounces", p.override_global_bounces) ? 1 : 0;
    p.max_reflections = ini.GetUINT32(n, "max_reflections", p.max_reflections);
    p.max_refractions = ini.GetUINT32(n, "max_refractions", p.max_refractions);
    p.oversampling_level = ini.GetUINT32(n, "oversampling_level", p.oversampling_level);
    p.allow_shadows = Flag(ini, n, "allow_shadows", p.allow_shadows) ? 1 : 0;
    return 1;
}

// Types without a case get lidrvbmp. Without a buffer the literal itself is returned and stays
// valid; with one the name is cut to fit.
const char* kvoRenderWorld::_ImgTypeToDrvName(unsigned short type, char* buf, unsigned len) {
    const char* name = "lidrvbmp";
    switch (type) {
    case 12:
        name = "lidrvps";
        break;
    case 20:
        name = "lidrvtga";
        break;
    case 21:
        name = "lidrvtif";
        break;
    case 22:
    case 28:
    case 29:
        name = "lidrvjpg";
        break;
    case 23:
        name = "lidrvlwi";
        break;
    default:
        break;
    }
    if (!buf || len == 0) return name;
    std::snprintf(buf, len, "%s", name);
    return buf;
}

// Returns 0 when the image is filled, 2 when the engine is not running, 1 for an unknown mode, an
// empty crop or an image that cannot be held, and otherwise the engine's own status. The user's
// settings are not changed, since the mode works on a copy.
int kvoRenderWorld::RenderToImage(kvoRenderImage& image, const kvoRenderCallbacks& callbacks,
                                  std::string* error) {
    if (!EngineStarted()) return 2;
    // The style of the mode, over a copy of the user's settings.
    PhotorealisticRenderProperties props = *_PhotoProps;
    int smoothing = -1;
    // Modes 1 to 10 read a preset, 11 and 12 only set the smoothing to 1 or 0, and -1 renders with
    // the user's settings as they are. Any other number is refused.
    if (_RenderMode >= 1 && _RenderMode <= 10) {
        LoadPhotorealisticRenderPropertiesPreset(props, unsigned(_RenderMode));
    } else if (_RenderMode == 11 || _RenderMode == 12) {
        smoothing = _RenderMode == 11 ? 1 : 0;
    } else if (_RenderMode != -1) {
        char text[96];
        std::snprintf(text, sizeof text, "The render mode %ld has no render style.",
                      long(_RenderMode));
        MSGLOG_AddErrorMsg(text, kLogSource, 0);
        if (error) *error = text;
        return 1;
    }
    // A scene without lights gets the default ones: the fixed settings' list, else three
    // distant lights from above and a little ambient light.
    if (_Lights.empty()) {
        // The default lights stay in the world after the render, so the next one finds them and
        // does not add them again until the lights are reset.
        IniFile* fix = RENDERFIX_Ini();
        if (!fix || LoadLightListIni(*fix, "DefaultLights", 0) == 0) {
            RGBFloat white;
            white.red = white.green = white.blue = 1;
            AddDistantLight(0.4, white, Pt3D(9, 0.5, 9), Pt3D(0, 0, 0), 0);
            AddDistantLight(0.4, white, Pt3D(0.5, 9, 9), Pt3D(0, 0, 0), 0);
            AddDistantLight(0.4, white, Pt3D(-9, -9, 9), Pt3D(0, 0, 0), 0);
            AddAmbientLight(0.2, white);
        }
    }
    // Primitives and foreground have to be complete by now, as the place of the eye can depend on
    // both.
    m_scene.camera.eye = Vec(ParallelFogEye());
    m_scene.camera.ref = Vec(_Ref);
    m_scene.camera.up = Vec(_Up);
    m_scene.camera.perspective = _Projection == 1;
    m_scene.camera.fieldOfView = _Projection == 1 ? _PerspFieldOfView : _OrthoFieldOfView;
    m_scene.camera.frameRight = Vec(_FrameRight);
    m_scene.camera.frameUp = Vec(_FrameUp);
    m_scene.shadows = _Shadows != 0;
    m_scene.castShadows = props.allow_shadows != 0;
    m_scene.smoothing = smoothing;
    // The user's distances count when automatic clipping is off, the range is a real one and, in
    // perspective, the near distance is at least 1. With 0.5 and 100 a parallel view is clipped
    // and a perspective one is not.
    const bool autoClip = props.auto_clip || !(props.clip_far > props.clip_near) ||
                          (_Projection == 1 && props.clip_near < 1.0);
    m_scene.clip = !autoClip;
    m_scene.clipNear = props.clip_near;
    m_scene.clipFar = props.clip_far;
    LiRenderJob job;
    // Larger sizes are cut to 16384, not refused. This happens before the cast, so that the number
    // fits an int.
    job.width = int(std::min<uint32_t>(_ImgWidth, 16384));
    job.height = int(std::min<uint32_t>(_ImgHeight, 16384));
    job.antialias = props.anti_aliasing ? 3 : 1;
    if (_Crop) {
        // The insets count from the picture's edges in the order left, right, top, bottom, and the
        // results are the first and last pixel kept. A width of 640 with 100 off the left and 40
        // off the right leaves 100 to 599, which is 500 columns. 64 bits keep large insets from
        // wrapping.
        const int64_t l = _CropInsets[0], r = int64_t(job.width) - 1 - _CropInsets[1],
                      t = _CropInsets[2], b = int64_t(job.height) - 1 - _CropInsets[3];
        // Insets that leave nothing render nothing.
        if (l > r || t > b) {
            if (error) *error = "The area to render is empty.";
            return 1;
        }
        job.crop = true;
        job.cropLeft = int(l), job.cropRight = int(r), job.cropTop = int(t),
        job.cropBottom = int(b);
    }
    job.textureFolders = _TextureFolders;
    job.drawingFolder = _DrawingFolder;
    job.timeLimit = _TimeLimit;
    job.progress = callbacks.progress;
    job.interrupt = callbacks.interrupt;
    job.user = callbacks.user;
    LiRenderOutput out;
    _RenderNotice.clear();
    // Notice and timer are reset before the engine starts: the elapsed and remaining times asked
    // for during the render then speak of this one, and a failed render leaves no old notice
    // behind.
    _TimerStop = 0;
    _TimerStart = Ticks();
    ++gRendering;
    const LtStatus status = LiRenderScene(m_scene, job, &out);
    --gRendering;
    StopTimer();
    if (status != 0) {
        LogFailure(uint32_t(status), out.error);
        if (error) *error = out.error;
        return status;
    }
    // The pixels are moved into the image, so out.rgb must not be read after this.
    if (!image.Assign(out.width, out.height, std::move(out.rgb))) {
        if (error) *error = "The rendered image cannot be held.";
        return 1;
    }
    // Needs the filled image to mix into. The timer has stopped by now, so the overlay's own
    // render is not counted.
    DrawEdgeOverlay(image, job);
    _RenderNotice = std::move(out.notice);
    return 0;
}

// Walks the scene's primitives to find what is nearest along the view axis, so it is right only
// once the scene is complete. In perspective, without fog, or with nothing in front to measure, it
// gives the eye as it was set.
DPt3D kvoRenderWorld::ParallelFogEye() const {
    // Fog thickens from the eye; a parallel view's eye stands anywhere along its axis (the
    // commands put it far behind the drawing, so that nothing is cut away), where fog would
    // hide everything. With fog it stands just before the scene's nearest point instead.
    if (_Projection != 2 || !m_foreground) return _Eye;
    char type[32] = "";
    kvoShader::_GetClassId(m_foreground, type, sizeof type);
    if (std::strcmp(type, "fog") != 0) return _Eye;
    const double dx = _Ref.x - _Eye.x, dy = _Ref.y - _Eye.y, dz = _Ref.z - _Eye.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(d > 0) || !std::isfinite(d)) return _Eye;
    const double ax = dx / d, ay = dy / d, az = dz / d;
    double front = std::numeric_limits<double>::infinity(), size = 1;
    // Measures along the view axis from the eye to the point and takes off the radius, so that a
    // round body counts from its front. size follows the nearest point alone, because the margin
    // has to suit that point's coordinates.
    auto reach = [&](const LiVec3& p, double radius) {
        const double t =
            (p.x - _Eye.x) * ax + (p.y - _Eye.y) * ay + (p.z - _Eye.z) * az - std::max(radius, 0.0);
        if (!std::isfinite(t) || t >= front) return;
        front = t;
        size = std::max({1.0, std::fabs(double(p.x)), std::fabs(double(p.y)),
                         std::fabs(double(p.z)), std::fabs(radius)});
    };
    for (const LiMesh& m : m_scene.meshes)
        for (const LiVec3& p : m.positions)
            reach(p, 0);
    for (const LiSphere& sp : m_scene.spheres)
        reach(sp.centre, sp.radius);
    for (const LiCone& c : m_scene.cones) {
        // The larger radius at both ends can put the front a little too near the eye, but not
        // behind the front of the cone.
        reach(c.base, std::max(c.baseRadius, c.topRadius));
        reach(c.top, std::max(c.baseRadius, c.topRadius));
    }
    for (const LiDisc& disc : m_scene.discs)
        reach(disc.centre, disc.outer);
    for (const LiTorus& r : m_scene.tori)
        reach(r.centre, r.major + r.minor);
    for (const LiWire& w : m_scene.wires)
        for (const LiVec3& p : w.points)
            reach(p, w.radius);
    // A little before that point, at the precision of its coordinates; never further back.
    const double step = front - 1e-3 * size;
    // With the eye at z = 1000 looking straight down, the nearest point at z = 100 and its other
    // coordinates within 100, front is 900 and the margin 0.1, so the eye moves to z = 100.1. An
    // empty scene leaves front infinite, and a point at or behind the eye gives no step; both keep
    // the old eye.
    if (!std::isfinite(step) || step <= 0) return _Eye;
    return DPt3D(_Eye.x + ax * step, _Eye.y + ay * step, _Eye.z + az * step);
}

void REN2_FlushPaintEvents() {
    SYS_FlushDlgEvents(0);
}

// A second start keeps the world that is there. Stopping deletes it, which frees its lights and,
// if no other world lives, saves the user's settings. The result is 1 after a start and 0 after a
// stop.
short REN2_Init(short on) {
    if (on) {
        REN2_InitModeStrings();
        if (!REN2_pRenderWorld) REN2_pRenderWorld = new kvoRenderWorld;
        return 1;
    }
    delete REN2_pRenderWorld;
    REN2_pRenderWorld = nullptr;
    return 0;
}

// The pictures are looked at first and env is written only when they pass, so a refusal leaves env
// as the caller had it.
bool REN2_EnvironmentOf(const kvoLwEnvMap& map, LiEnvironment& env,
                        const std::vector<std::string>& textureFolders) {
    // A picture too large gives no environment. A cube's six sides do without one that is
    // missing or unreadable; a single-picture kind without its picture has nothing to show.
    const bool six = map.m_type == kvoLwEnvMap::CUBE || map.m_type == kvoLwEnvMap::FIXED_CUBE;
    for (int i = 0; i < (six ? kvoLwEnvMap::kImages : 1); ++i) {
        const std::string path = LI_FindTexture(map.m_images[i], textureFolders);
        if (path.empty()) {
            if (!six) return false;
            continue;
        }
        // Size can be checked only on a picture that was read. One that is read and too large
        // refuses the whole map, for a cube's side too, while an unreadable one does so only for
        // the kinds with a single picture.
        const kvoRenderImage image(path.c_str());
        if (!image.IsValid() && !six) return false;
        if (image.IsValid() && !kvoLwEnvMap::CheckEnvMapSize(image)) return false;
    }
    switch (map.m_type) {
    case kvoLwEnvMap::CUBE:
    case kvoLwEnvMap::FIXED_CUBE:
        env.kind = LiEnvironment::kCube;
        break;
    case kvoLwEnvMap::CROSS:
    case kvoLwEnvMap::FIXED_CROSS:
        env.kind = LiEnvironment::kCross;
        break;
    case kvoLwEnvMap::SPHERE:
        env.kind = LiEnvironment::kMirrorSphere;
        break;
    case kvoLwEnvMap::ANGULAR:
        env.kind = LiEnvironment::kAngular;
        break;
    case kvoLwEnvMap::LATLONG:
        env.kind = LiEnvironment::kLatLong;
        break;
    default:
        return false;
    }
    for (int i = 0; i < kvoLwEnvMap::kImages; ++i)
        env.images[i] = map.m_images[i];
    env.fixed = map.m_type == kvoLwEnvMap::FIXED_CUBE || map.m_type == kvoLwEnvMap::FIXED_CROSS;
    env.centre = Vec(map.m_centre);
    env.size = float(map.m_size);
    return true;
}

void REN2_PlaceEnvMap(kvoLwEnvMap& map, const Pt3D& extMin, const Pt3D& extMax) {
    // A map that is not placed automatically keeps its centre and size.
    if (!map.m_auto) return;
    const Pt3D centre((extMin.x + extMax.x) / 2, (extMin.y + extMax.y) / 2,
                      (extMin.z + extMax.z) / 2);
    // Half the diagonal, made half as large again, plus 1: a box from 0 0 0 to 2 2 1 has a
    // diagonal of 3 and gives 3 / 2 * 1.5 + 1 = 3.25 round the centre 1, 1, 0.5. The added 1 keeps
    // the size above zero when the box is a single point.
    const double size = (extMax - extMin).length() / 2 * 1.5 + 1;
    // Extents that are no numbers leave the map where it stood.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
        !std::isfinite(size))
        return;
    map.m_centre = centre;
    map.m_size = size;
}

// The old environment is cleared first, so each result of 0 leaves the scene without one. The
// pictures are looked for in _TextureFolders, which therefore have to be set before this call.
short kvoRenderWorld::SetLwEnvMap(const kvoLwEnvMap* map) {
    m_scene.environment = LiEnvironment{};
    if (!map || !map->m_isOn) return 0;
    LiEnvironment env;
    if (!REN2_EnvironmentOf(*map, env, _TextureFolders)) return 0;
    m_scene.environment = env;
    return 1;
}

// Gives the light render properties of its own, linked to it and kept in the drawing, or null when
// a step fails. Without the library file the material is made from no file at all.
kvoRenderProps* REN2_GiveLightDefaultMaterial(LightClass* light) {
    if (!light || !thelist) return nullptr;
    kvoFolder folder(11, "", "", 1, 31);
    std::string full;
    const bool found = folder.GetFullName("LightDefault.pwm", full);
    auto* material = new (std::nothrow) kvoRenderMaterial(found ? full.c_str() : nullptr);
    auto* props = material ? new (std::nothrow) kvoRenderProps(material, -1) : nullptr;
    if (!props) {
        // Deleted here only because no properties hold the material yet.
        delete material;
        return nullptr;
    }
    // The link is made before the insertion, so it has to be taken off again if the list refuses
    // the properties; otherwise the light would keep a link to a deleted object.
    LINK_AddPCLink(light, props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL);
    material->SetColor(light->Color(), 1);
    REN2_SetLightMaterialDefaults(props);
    if (!thelist->Insert(props)) {
        LINK_RemoveLinks(props, 0, 0);
        delete props;
        return nullptr;
    }
    // Recorded only after the insertion has succeeded, so that undo removes something that is
    // really in the list.
    props->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    return props;
}

namespace {

// The material of a line or area light's visible shape, null with its geometry switched off:
// its render properties' own, else new ones from "LightDefault.pwm" that stay with the light
// (an undoable insertion). A material that takes the entity colour takes the light's.
kvoRenderMaterial* ShapeMaterial(LightClass* light) {
    if (!light->m_geometryVisible) return nullptr;
    kvoRenderProps* props = nullptr;
    kvoRenderMaterial* material = nullptr;
    if (!RENU_GetEntMainRenderProps(light, &props, &material, nullptr) || !material) {
        props = REN2_GiveLightDefaultMaterial(light);
        material = props ? props->GetMaterial() : nullptr;
    }
    // The colour goes into the light's own material, not into a copy as in MaterialFor. AddLightOf
    // counts on finding it there when it switches the entity colour off.
    if (material && material->UseEntityColor()) material->SetColor(light->Color(), 1);
    return material;
}

RGBFloat Float(RGB8 c) {
    RGBFloat f;
    f.Set(c);
    return f;
}

} // namespace

// Gives the body that stands for an area light's shape: the light has to be on with its geometry
// shown, and the body has to be a mesh, solid or surface. For null AddLightOf shows the light's
// own face instead.
EntData* REN2_AreaLightBody(LightClass* light) {
    if (!light || light->Kind() != kLightArea || !light->m_on || !light->m_geometryVisible)
        return nullptr;
    EntData* body = light->SourceBody();
    const unsigned char type = body ? body->m_flags.type : 0;
    return type == ENT_MESH || type == ENT_SOLID || type == ENT_ASURF ? body : nullptr;
}

// Falls back on the shared world when none is named, and gives 0 when there is no such world or no
// light.
short kvoRenderWorld::AddLight(kvoRenderWorld* world, LightClass* light, double scale,
                               std::set<EntData*>* shapes) {
    if (!world) world = REN2_pRenderWorld;
    return world && light ? world->AddLightOf(*light, scale, shapes) : 0;
}

// Attenuations 2 to 5 go through as they are; anything else, 0 included, becomes 1.
void kvoRenderWorld::SetLastLightsFallOff(size_t count, unsigned short attenuation) {
    LtValue v;
    v.type = LI_ENUM;
    v.u32 = attenuation >= 2 && attenuation <= 5 ? attenuation : 1;
    for (size_t i = _Lights.size() - std::min(count, _Lights.size()); i < _Lights.size(); ++i)
        LiShaderSetArg(_Lights[i], "fall off", &v);
}

// Builds the engine lights for one light entity, then sets shadows and fall-off on them. The size
// of _Lights is noted first because a line light can add several. shapes, when given, collects
// bodies drawn as a light's shape. An ambient light that the settings switch off returns 0 without
// a log entry.
short kvoRenderWorld::AddLightOf(LightClass& light, double scale, std::set<EntData*>* shapes) {
    // A scale that is zero, negative or no number is replaced by the world's default intensity.
    if (!(scale > 0)) scale = _DefaultLightIntensity;
    const size_t before = _Lights.size();
    const RGBFloat colour = Float(light.Color());
    const Pt3D from = light.Position();
    const Pt3D dir = light.Direction();
    // The engine's lights aim from one point to another, so the direction becomes a target one
    // step along it.
    const Pt3D to(from.x + dir.x, from.y + dir.y, from.z + dir.z);
    const double intensity = light.m_intensity * scale;
    const short shadows = light.m_castsShadows ? 1 : 0;
    // Each light the engine would not make is logged, and the others go on.
    const char* failed = nullptr;
    short made = 0;
    switch (light.Kind()) {
    case kLightDistant:
        made = AddDistantLight(intensity, colour, from, to, shadows);
        if (!made) failed = "AddDistantLight() failed";
        break;
    case kLightPoint:
        made = AddPointLight(intensity, colour, from, shadows);
        if (!made) failed = "AddPointLight() failed";
        break;
    case kLightSpot:
        // A spot light with a picture file becomes a projector and leaves the case here; without
        // one it goes on as a plain spot.
        if (light.GetImgFile(nullptr, 0)[0]) {
            // Its picture held up by the second axis across its direction.
            Pt3D x, up(0, 0, 1);
            GEOMU_AxisFromNormal(dir, &x, &up);
            // The cone angle is handed on halved, 60 in the light giving 30 in the shader, while
            // the delta angle goes as it is. The plain spot below does the same.
            made =
                AddProjectorLight(intensity, colour, from, to, light.GetImgFile(nullptr, 0), up,
                                  light.m_coneAngle / 2, light.m_coneDelta, light.m_beam, shadows);
            if (!made) failed = "AddProjectorLight() failed";
            break;
        }
        made = AddSpotLight(intensity, colour, from, to, light.m_coneAngle / 2, light.m_coneDelta,
                            light.m_beam, shadows);
        if (!made) failed = "AddSpotLight() failed";
        break;
    case kLightAmbient:
        // The render's ambient light is the render settings' (their intensity and colour),
        // unscaled, and only while they use one.
        if (!_PhotoProps->use_ambient_light) return 0;
        made = AddAmbientLight(_AmbientLightIntensity, Float(_AmbientLightColor));
        if (!made) failed = "AddAmbientLight() failed";
        break;
    case kLightLine: {
        std::vector<Pt3D> points;
        for (long k = 0; light.m_pts && k < light.NumDefPts; ++k)
            points.push_back(light.m_pts[k]);
        // As wide as its pen, at least one unit of line weight.
        const double width = std::max(1.0, std::fabs(double(light.m_flags.pen.GetWidth())));
        kvoRenderMaterial* material = ShapeMaterial(&light);
        // The tube the light tool made around it is its shape; it is no object of the scene by
        // itself.
        EntData* pipe = nullptr;
        const bool piped = LINK_GetCLink(light.m_links, LINK_SOLID_PIPE, 1, &pipe) && pipe;
        if (piped && (pipe->m_flags.type != ENT_SOLID || pipe->m_flags.subtype != kSolidPipe)) {
            MSGLOG_AddErrorMsg("Invalid solid type while rendering curve light.", kLogSource, 0);
            pipe = nullptr;
        }
        // With a pipe as the light's shape no material is passed, so that no wire is drawn inside
        // it.
        made = AddLineGoniometricLight(intensity, colour, points, piped ? nullptr : material,
                                       _WireRadius * width, shadows);
        if (!made) failed = "AddLineGoniometricLight() failed";
        if (pipe && material && !pipe->m_flags.deleted) {
            // The pipe wears the light's colour, which the material already holds.
            const short own = material->UseEntityColor();
            // With the switch on, MaterialFor would make a copy in the pipe's own colour. It is
            // put back afterwards because the material stays with the light after the render.
            material->SetUseEntityColor(0);
            AddObject(pipe, material);
            material->SetUseEntityColor(own);
        }
        break;
    }
    case kLightArea: {
        kvoRenderMaterial* material = ShapeMaterial(&light);
        // The light's body is its shape, in the light's material with the body's decals, as
        // its render properties say it is seen (the body is then no object of its own).
        EntData* body = material ? REN2_AreaLightBody(&light) : nullptr;
        made = AddAreaGoniometricLight(intensity, colour, light.m_faceList.get(),
                                       body ? nullptr : material, shadows);
        if (!made) {
            failed = "AddAreaGoniometricLight() failed";
            break;
        }
        if (!body) break;
        material->EnsureEngineMaterial();
        const short own = material->UseEntityColor();
        material->SetUseEntityColor(0);
        const size_t meshes = m_scene.meshes.size();
        // Noted only when the body really got into the scene, so that the caller can tell which
        // bodies are already drawn.
        if (AddObject(body, material) && shapes) shapes->insert(body);
        material->SetUseEntityColor(own);
        kvoRenderProps* props = nullptr;
        // AddObject dressed the meshes with the body's flags; those added since the noted index
        // now get the light's.
        if (RENU_GetEntMainRenderProps(&light, &props, nullptr, nullptr) && props)
            SetMeshFlagsSince(meshes, props->m_shadowCast, props->m_doubleSided, props->m_backdrop);
        break;
    }
    default:
        return 0;
    }
    if (failed) MSGLOG_AddErrorMsg(failed, kLogSource, 0);
    // Ambient light has neither shadows nor a distance to dim by. For the other kinds this also
    // covers a call that made some of its lights.
    if (_Lights.size() > before && light.Kind() != kLightAmbient) {
        PrepareLastLightShadows(light, _Lights.size() - before);
        // A light from far away has no distance to dim by.
        if (light.Kind() != kLightDistant)
            SetLastLightsFallOff(_Lights.size() - before, light.m_attenuation);
    }
    return made ? 1 : 0;
}

// The three flags are set even without a material; the result tells whether the material now takes
// the entity's colour and is 0 when there is none.
short REN2_SetLightMaterialDefaults(kvoRenderProps* props) {
    if (!props) return 0;
    // A light's shape glows in the light's colour: no side is its back, and it throws no shadow
    // on what it lights nor takes any.
    props->m_doubleSided = 1;
    props->m_shadowCast = 0;
    props->m_shadowReceive = 0;
    kvoRenderMaterial* material = props->GetMaterial();
    return material ? material->SetUseEntityColor(1) : 0;
}

// The box so far is handed over in copies, so one bad coordinate leaves the caller's extents as
// they were.
void REN2_SceneExtents(EntData* entity, Pt3D& extMin, Pt3D& extMax) {
    if (!entity) return;
    Pt3D lo = extMin, hi = extMax;
    entity->GetExtents(2, &lo, &hi);
    // An entity without points (or with points that are no numbers) adds nothing.
    if (std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
        std::isfinite(hi.y) && std::isfinite(hi.z))
        extMin = lo, extMax = hi;
}
