// Render library previews through the render engine.

#include "model/render/itempreview.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/replacefile.h"
#include "foundation/geometry/facet.h"
#include "foundation/inicache/iniutils.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvoshader.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderfix.h"
#include "model/render/renderimage.h"
#include "model/render/renderlibitem.h"
#include "model/render/renderworld.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kPreview = "Preview";
// Library folder ids. Material files are looked up in the first; the others are compared with an
// item's KindFolderId to choose how that kind of item is shown.
constexpr long kMaterialsFolder = 11, kBackgroundsFolder = 13, kForegroundsFolder = 14,
               kDecalsFolder = 15, kEnvMapsFolder = 30;

// The default replaces the whole point when the key cannot be read as three numbers; read and
// default coordinates are never mixed.
Pt3D Point(const IniFile& ini, const char* section, const char* key, const Pt3D& def) {
    double x = 0, y = 0, z = 0;
    return ini.GetDFLOAT3(section, key, &x, &y, &z) ? Pt3D(x, y, z) : def;
}

// Reads into a buffer of the given size and cuts the result at the first null character, so
// callers get a string without trailing padding.
std::string Str(const IniFile& ini, const char* section, const char* key, const char* def,
                size_t size = 256) {
    std::string buf(size, '\0');
    ini.GetStr(section, key, def, buf.data(), int(size));
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

// A material file of the materials folder by name; empty (the error logged) when missing.
std::string MaterialFile(const std::string& name, const char* missing) {
    kvoFolder folder(short(kMaterialsFolder), "", "", 1, 31);
    std::string full;
    if (!folder.GetFullName(name, full)) {
        MSGLOG_AddErrorMsg(missing, "modeling/photorender/itempreview", 0);
        full.clear();
    }
    return full;
}

// The section is looked up first, so one that is absent leaves the shader's arguments as they
// were.
template <class Shader> void LoadSlot(Shader* shader, IniFile& ini, const std::string& section) {
    if (shader && ini.LookupSection(section.c_str()))
        shader->LoadShaderArgsIni(ini, section.c_str());
}

// The preview shaders' arguments over those the material has (a slot it lacks is skipped).
void LoadSlots(kvoRenderMaterial& material, IniFile& ini, const char* prefix) {
    // The prefix picks the set of sections: "Preview" reads "PreviewReflectance" for the shape,
    // "Floor" reads "FloorReflectance" for the floor.
    const std::string p = prefix;
    LoadSlot(material.Refl(), ini, p + "Reflectance");
    LoadSlot(material.Color(), ini, p + "Color");
    LoadSlot(material.Trans(), ini, p + "Transparency");
    LoadSlot(material.Displ(), ini, p + "Displacement");
    LoadSlot(material.TxSpace(), ini, p + "TextureSpace");
}

// The shape's material: "GeomPWMFile", by default the library item's own file (a material item
// shows itself).
std::unique_ptr<kvoRenderMaterial> PreviewMaterial(IniFile& ini, const kvoRenderSpec& spec) {
    const std::string path = spec.FileName();
    const size_t slash = path.rfind('/');
    // A path ending in "/Oak.pwm" gives "Oak.pwm"; a path without a slash falls back to the
    // plastic material.
    const std::string own =
        slash == std::string::npos ? "PlasticOpaqueRough.pwm" : path.substr(slash + 1);
    const std::string name = Str(ini, kPreview, "GeomPWMFile", own.c_str());
    if (name.empty()) return nullptr;
    const std::string file = MaterialFile(
        name, "kvoRenderSpec::_InitPrevMaterial, folder.GetFullName(PWMFile, fullname)");
    auto material = std::make_unique<kvoRenderMaterial>();
    // The file is loaded before the slots, because LoadSlots only sets arguments on shaders the
    // material already has.
    material->kvoRenderMaterialInit(file.c_str());
    LoadSlots(*material, ini, kPreview);
    return material;
}

// Works as PreviewMaterial does, but without a default file: when "FloorPWMFile" is not given the
// result is null and the floor, if shown, is added with a null material.
std::unique_ptr<kvoRenderMaterial> FloorMaterial(IniFile& ini) {
    const std::string name = Str(ini, kPreview, "FloorPWMFile", "");
    if (name.empty()) return nullptr;
    const std::string file = MaterialFile(
        name, "kvoRenderSpec::_InitFloorMaterial , !folder.GetFullName(MatFileName, fullname) ");
    auto material = std::make_unique<kvoRenderMaterial>();
    material->kvoRenderMaterialInit(file.c_str());
    LoadSlots(*material, ini, "Floor");
    return material;
}

// A box of the corner and sizes; nothing for a size that is not above 0.
void AddBox(kvoRenderWorld& world, const Pt3D& c, double w, double l, double h,
            kvoRenderMaterial* material, short cast) {
    // Written as a negated test so that a NaN size is turned away as well.
    if (!(w > 0 && l > 0 && h > 0)) return;
    world.AddPrimCube(c, w, l, h, material, cast, 1, 0, 0);
}

// The preview shape and the floor; a flat shape sets its own camera.
void LoadGeometry(IniFile& ini, kvoRenderWorld& world, kvoRenderMaterial* geometry,
                  kvoRenderMaterial* floor) {
    const short cast = ini.GetBool(kPreview, "ShadowCast", true) ? 1 : 0;
    const short receive = ini.GetBool(kPreview, "ShadowReceive", true) ? 1 : 0;
    const short twoSided = ini.GetBool(kPreview, "DoubleSided", false) ? 1 : 0;
    const short backdrop = ini.GetBool(kPreview, "BackDrop", false) ? 1 : 0;
    const std::string shape = Str(ini, kPreview, "Shape", "CUBE", 8);
    const double x0 = ini.GetDFLOAT(kPreview, "XOffset", 0),
                 y0 = ini.GetDFLOAT(kPreview, "YOffset", 0),
                 z0 = ini.GetDFLOAT(kPreview, "ZOffset", 0);
    const char second = shape.size() > 1 ? char(std::toupper((unsigned char)shape[1])) : '\0';
    if (second == 'O' || second == 'Y') {
        const double r = ini.GetDFLOAT(kPreview, "Radius", 0.7);
        // O may taper to a second radius, 0 by default, which makes a point; Y uses the same
        // radius at both ends.
        const double r2 = second == 'O' ? ini.GetDFLOAT(kPreview, "Radius2", 0) : r;
        const double h = ini.GetDFLOAT(kPreview, "Height", second == 'O' ? 1.2 : 1.0);
        // With the O defaults and no offsets the axis runs from (0.7, 0.7, 0.23) to (0.7, 0.7,
        // 1.43).
        world.AddPrimCone(Pt3D(x0 + r, y0 + r, z0 + 0.23), Pt3D(x0 + r, y0 + r, z0 + h + 0.23), r,
                          r2, geometry, cast, receive, twoSided, backdrop);
    } else if (second == 'P') {
        const double r = ini.GetDFLOAT(kPreview, "Radius", 0.7);
        // With the default radius the centre is (0.7, 0.7, 0.63), so the sphere reaches down to z
        // = -0.07.
        world.AddPrimSphere(Pt3D(x0 + r, y0 + r, z0 + r - 0.07), r, geometry, cast, receive,
                            twoSided, backdrop);
    } else if (second != 'I') {
        const Pt3D corner = Point(ini, kPreview, "Corner", Pt3D(0, 0, 0)) + Pt3D(x0, y0, z0);
        const double h = ini.GetDFLOAT(kPreview, "Height", 1),
                     w = ini.GetDFLOAT(kPreview, "Width", 1),
                     l = ini.GetDFLOAT(kPreview, "Length", 1);
        // Looks straight down on the middle of the default 1 by 1 face. This replaces the camera
        // set by ITEMPREVIEW_Render, so the geometry has to be loaded after that one. A failure
        // here is only logged and the shape is still added.
        if (second == 'L') {
            if (!world.SetViewCamera(DPt3D(0.5, 0.5, 4), DPt3D(0.5, 0.5, 0), DPt3D(0, 0, 1)))
                MSGLOG_AddErrorMsg("PreviewWorld.SetViewCamera() failed",
                                   "modeling/photorender/itempreview", 0);
        }
        // A size of 0 gives the flat face alone.
        world.AddPrimCube(corner, w, l, h, geometry, cast, receive, twoSided, backdrop);
    }
    // A slab 6 by 6 around the origin, 0.1 thick from z = -0.3, which leaves its top at -0.2,
    // below the default shapes.
    if (ini.GetBool(kPreview, "ShowFloor", false))
        world.AddPrimCube(Pt3D(-3, -3, -0.3), 6, 6, 0.1, floor, 1, 1, 0, 0);
}

// A decal item shows itself on the preview shape: a decal made from its file, placed as its
// "DecalPreview" section says and chained into the shape's material. Null when it cannot be
// placed (no material, or no application state to place it in).
std::unique_ptr<kvoRenderDecal> PreviewDecal(IniFile& ini, const kvoRenderSpec& spec,
                                             kvoRenderMaterial* geometry) {
    // Null is also the normal answer for every item that is not a decal.
    if (spec.KindFolderId() != kDecalsFolder || !geometry || !globals) return nullptr;
    constexpr const char* kSection = "DecalPreview";
    auto decal = std::make_unique<kvoRenderDecal>(spec.FileName());
    decal->EditData().autoWrap = 0;
    decal->SetRotation(ini.GetDFLOAT(kSection, "Rotation", 0));
    decal->SetWidth(ini.GetDFLOAT(kSection, "Width", 0.5));
    decal->SetHeight(ini.GetDFLOAT(kSection, "Height", 0.5));
    const Pt3D location = Point(ini, kSection, "Location", Pt3D(0, 0, 0));
    const Pt3D normal = Point(ini, kSection, "Normal", Pt3D(0, 0, 1));
    const std::string wrap = Str(ini, kSection, "WrapMode", "", 32);
    // Without a "WrapMode" the decal keeps the mode it already has.
    if (!wrap.empty()) decal->SetWrapMode(DECAL_WrapModeStrToId(wrap.c_str()), 0);
    const double radius = ini.GetDFLOAT(kSection, "WrapRadius", 0.5);
    // Placed last, once rotation, size and wrap mode are set. On failure the decal is destroyed
    // before the material has heard of it.
    if (!decal->Regen(location, normal, 0, 0, radius)) return nullptr;
    // The material gets a plain pointer while ownership goes to the caller, who has to keep the
    // decal until the render is done.
    if (!geometry->AddDecal(decal.get())) return nullptr;
    return decal;
}

RGBFloat Colour(const IniFile& ini, const char* section) {
    // Starts as white, so whatever GetRGB does not set stays at 1.
    float r = 1, g = 1, b = 1;
    ini.GetRGB(section, "colour", &r, &g, &b);
    RGBFloat c;
    c.red = r, c.green = g, c.blue = b;
    return c;
}

// The lights a section lists (key: the light's own section); how many were added.
int LoadLightList(IniFile& ini, kvoRenderWorld& world) {
    // The keys of "PreviewLights" are themselves section names: a key "Lamp1" sends the reader to
    // the section "Lamp1" for type, colour and position.
    std::list<std::string> keys;
    ini.GetSectionLVals("PreviewLights", keys);
    int added = 0;
    for (const std::string& key : keys) {
        const char* s = key.c_str();
        if (!*s) continue;
        const std::string type = Str(ini, s, "Type", "");
        const double intensity = ini.GetDFLOAT(s, "intensity", 1.0);
        const RGBFloat colour = Colour(ini, s);
        const Pt3D from = Point(ini, s, "location", Pt3D(0, 0, 10));
        const Pt3D to = Point(ini, s, "to", Pt3D(0, 0, 0));
        const short shadows = ini.GetBool(s, "shadows", false) ? 1 : 0;
        // The type is compared exactly, so "Ambient" with a capital matches nothing and adds no
        // light. Only what the world reports as added is counted, and callers use that count to
        // decide on a fallback.
        if (type == "ambient")
            added += world.AddAmbientLight(intensity, colour);
        else if (type == "distant")
            added += world.AddDistantLight(intensity, colour, from, to, shadows);
        else if (type == "point")
            added += world.AddPointLight(intensity, colour, from, shadows);
        else if (type == "spot")
            added +=
                world.AddSpotLight(intensity, colour, from, to, ini.GetDFLOAT(s, "cone angle", 30),
                                   ini.GetDFLOAT(s, "cone delta", 5),
                                   ini.GetDFLOAT(s, "beam distribution", 2), shadows);
    }
    return added;
}

// Tries the item's own lights, then those of the fixed settings, then a built-in set of three
// distant lights and one ambient. What matters is the number added, not whether a list exists: a
// list of unknown types also moves on to the next source.
void LoadLights(IniFile& ini, kvoRenderWorld& world) {
    if (LoadLightList(ini, world) > 0) return;
    if (IniFile* fix = RENDERFIX_Ini(); fix && LoadLightList(*fix, world) > 0) return;
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    world.AddDistantLight(0.4, white, Pt3D(9, 0.5, 9), Pt3D(0, 0, 0), 0);
    world.AddDistantLight(0.4, white, Pt3D(0.5, 9, 9), Pt3D(0, 0, 0), 0);
    world.AddDistantLight(0.6, white, Pt3D(5, 5, 1), Pt3D(0, 0, 0), 0);
    world.AddAmbientLight(0.3, white);
}

// A shader of the kind from a section's "Type" and arguments; false leaves it empty.
template <class Shader> bool FromSection(Shader& shader, IniFile& ini, const char* section) {
    // The steps depend on each other: a type must be named, the shader created from it, and only
    // then can its arguments be loaded.
    const std::string type = Str(ini, section, "Type", "", 64);
    return !type.empty() && shader.Create(type.c_str()) &&
           shader.LoadShaderArgsIni(ini, section) != 0;
}

// The preview's background: a background item's own shader under its preview values; for the
// others the preview section, then the fixed settings' one, then a grey gradient.
bool InitBackground(IniFile& ini, const kvoRenderSpec& spec, kvoShaderBGround& bg) {
    // For a background item the section is named after the shader class. If that section gives no
    // shader the function fails at once, without the fallbacks below, so a broken item is not
    // shown with some other background.
    if (spec.KindFolderId() == kBackgroundsFolder) {
        char section[64] = "";
        kvoShader::GetClassIdName(7, section, sizeof section);
        if (!section[0] || !FromSection(bg, ini, section)) return false;
        // Loaded second so that the preview values override the item's own.
        if (ini.LookupSection("PreviewBackground")) bg.LoadShaderArgsIni(ini, "PreviewBackground");
        return true;
    }
    if (FromSection(bg, ini, "PreviewBackground")) return true;
    if (IniFile* fix = RENDERFIX_Ini(); fix && FromSection(bg, *fix, "PreviewBackground"))
        return true;
    // The last resort needs no settings file: light grey 222 at the bottom, darker 148 at the top.
    if (!bg.Create("graduated")) return false;
    bg.SetArg("bottom colour", RGB8(222, 222, 222));
    return bg.SetArg("top colour", RGB8(148, 148, 148)) != 0;
}

// Follows the same order as InitBackground but has no built-in last resort; on false the caller
// sets no foreground shader.
bool InitForeground(IniFile& ini, const kvoRenderSpec& spec, kvoShaderFGround& fg) {
    if (spec.KindFolderId() == kForegroundsFolder) {
        char section[64] = "";
        kvoShader::GetClassIdName(6, section, sizeof section);
        if (!section[0] || !FromSection(fg, ini, section)) return false;
        if (ini.LookupSection("PreviewForeground")) fg.LoadShaderArgsIni(ini, "PreviewForeground");
        return true;
    }
    if (FromSection(fg, ini, "PreviewForeground")) return true;
    IniFile* fix = RENDERFIX_Ini();
    return fix && FromSection(fg, *fix, "PreviewForeground");
}

bool Environment(IniFile& ini, LiEnvironment& env, const std::vector<std::string>& folders) {
    kvoLwEnvMap map;
    // The item's own settings come first and the fixed ones only when those fail to load. The
    // folders are passed on for the conversion of the map into an environment.
    if (!map.LoadEnvMapArgsIni(ini)) {
        IniFile* fix = RENDERFIX_Ini();
        if (!fix || !map.LoadEnvMapArgsIni(*fix)) return false;
    }
    return REN2_EnvironmentOf(map, env, folders);
}

// A 24-bit BMP beside the target, renamed over it when whole.
bool WriteBmp(const std::string& target, const kvoRenderImage& image) {
    const int32_t w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and gets (15 + 3)
    // & ~3 = 16; with 2 rows the file is 54 + 32 = 86 bytes.
    const uint32_t row = (uint32_t(w) * 3 + 3) & ~3u, size = 54 + row * uint32_t(h);
    std::vector<unsigned char> out(size, 0);
    // Writes the low n bytes of v, lowest first, as BMP requires: 86 in 4 bytes becomes 86, 0, 0,
    // 0.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out[at + size_t(i)] = (unsigned char)(v >> (8 * i));
    };
    // Two headers of 14 and 40 bytes precede the pixels, hence the offset 54. Fields not written
    // here, compression among them, keep the 0 the buffer was filled with.
    out[0] = 'B', out[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4), put(26, 1, 2), put(28, 24, 2), put(34, row * uint32_t(h), 4);
    put(38, 2835, 4), put(42, 2835, 4);
    for (int32_t y = 0; y < h; ++y) {
        // A positive height means rows stored bottom up, so image row 0 goes to the last row of
        // the file. Each pixel is turned from red, green, blue to blue, green, red; the padding
        // stays 0.
        unsigned char* dst = out.data() + 54 + size_t(h - 1 - y) * row;
        for (int32_t x = 0; x < w; ++x) {
            const unsigned char* p = image.Pixel(x, y);
            dst[3 * x] = p[2], dst[3 * x + 1] = p[1], dst[3 * x + 2] = p[0];
        }
    }
    FILE_ReplacingFile file(target, FILE_ReadOnlyTarget::replaced);
    // Commit runs only after a complete write, so a failed write does not replace an earlier
    // preview.
    return file.Write(out.data(), out.size()) && file.Commit();
}

bool EngineHere() {
    // A world of our own starts the engine when no other is alive.
    kvoRenderWorld probe;
    return kvoRenderWorld::EngineStarted();
}

} // namespace

// Returns a reference to the one shared hook, so a caller installs an alert by assigning to the
// result. While it is null no alert is given.
ITEMPREVIEW_AlertHook& ITEMPREVIEW_NoRendererAlert() {
    static ITEMPREVIEW_AlertHook hook = nullptr;
    return hook;
}

// Builds a world from the item's preview settings, renders it and writes the cache file. Returns 0
// when the file was written, 1 for an invalid item, a missing target name, a bad camera or a
// failed write, 2 without an engine, and otherwise the status of ITEMPREVIEW_RenderWorld.
int ITEMPREVIEW_Render(kvoRenderSpec& spec, std::string* error) {
    if (!spec.IsValidSpec()) return 1;
    const char* target = spec._MakeFileNameForWriting("bmp", "pwi");
    if (!target || !target[0]) return 1;
    const std::string cache = target;
    IniFile ini(spec.FileName(), false);
    // Made before the engine is asked about, since creating a world is what starts it.
    kvoRenderWorld world;
    if (!kvoRenderWorld::EngineStarted()) return 2;
    // Textures and environment images: the user's, all users' and the shipped texture and
    // environment-map folders, then the item's own folder.
    for (const std::string& base :
         {_GetUserDirectory(), _GetAllUsersDirectory(), _GetInstallDirectory()})
        for (short id : {short(12), short(29)})
            if (!base.empty()) world._TextureFolders.push_back(_QueryFolderPath(id, base));
    world._TextureFolders.push_back(std::filesystem::path(spec.FileName()).parent_path().string() +
                                    "/");
    // The default camera looks down from (10, 10, 7) at a point just above the origin. It is set
    // before LoadGeometry, which may replace it for a flat shape.
    const Pt3D eye = Point(ini, kPreview, "CameraEyePt", Pt3D(10, 10, 7));
    const Pt3D ref = Point(ini, kPreview, "CameraRefPt", Pt3D(0, 0, 0.15));
    const Pt3D up = Point(ini, kPreview, "CameraUpPt", Pt3D(0, 0, 10));
    if (!world.SetViewCamera(DPt3D(eye), DPt3D(ref), DPt3D(up))) {
        MSGLOG_AddErrorMsg("PreviewWorld.SetViewCamera() failed",
                           "modeling/photorender/itempreview", 0);
        return 1;
    }
    // These objects are handed to the world as plain pointers, so they are kept in this scope
    // until the render has ended. The decal is chained in before LoadGeometry so that the shape is
    // added with its material complete.
    std::unique_ptr<kvoRenderMaterial> geometry = PreviewMaterial(ini, spec);
    std::unique_ptr<kvoRenderMaterial> floor = FloorMaterial(ini);
    const std::unique_ptr<kvoRenderDecal> decal = PreviewDecal(ini, spec, geometry.get());
    LoadGeometry(ini, world, geometry.get(), floor.get());
    // Declared outside the condition so that the shader object lives until after the render; the
    // same holds for the background.
    kvoShaderFGround fg;
    if (InitForeground(ini, spec, fg)) world.SetForegroundShader(fg.GetShPtr());
    kvoShaderBGround bg;
    if (InitBackground(ini, spec, bg)) world.SetBackgroundShader(bg.GetShPtr());
    // Only an environment map item lights up this part; other previews leave the world's
    // environment as it is.
    if (spec.KindFolderId() == kEnvMapsFolder) {
        LiEnvironment env;
        if (Environment(ini, env, world._TextureFolders)) world.SetEnvironment(env);
    }
    // Either of the two settings is enough to select the raytraced mode.
    const bool raytrace = ini.GetBool(kPreview, "RenderFeatFollow", false) ||
                          ini.GetBool(kPreview, "RenderRaytrace", false);
    world._RenderMode = raytrace ? 5 : 1;
    world._ImgType = 19;
    std::snprintf(world._ImgFileName, sizeof world._ImgFileName, "%s", cache.c_str());
    world._ImgWidth = kvoRenderSpec::_PrevImgWidth;
    world._ImgHeight = kvoRenderSpec::_PrevImgHeight;
    world._PhotoProps->sample_cutoff = 0.2;
    world._PhotoProps->transp_shadows = 1;
    world._PhotoProps->auto_clip = 1;
    world._PhotoProps->max_reflections = 5;
    const bool ortho = ini.GetBool(kPreview, "ProjectAsOrtho", true);
    world.SetViewProjection(ortho ? 2 : 1);
    // A missing, zero or negative value selects the default of the projection in use: 1.6 for
    // orthographic, 6.25 for perspective.
    const double fov = ini.GetDFLOAT(kPreview, "CameraFOV", 0);
    if (ortho)
        world.SetViewOrthoFieldOfView(fov > 0 ? fov : 1.6);
    else
        world.SetViewPerspFieldOfView(fov > 0 ? fov : 6.25);
    LoadLights(ini, world);
    kvoRenderImage image;
    const int status = ITEMPREVIEW_RenderWorld(world, image, spec.FullName(), error);
    // Leaves before anything is written, so a failed or stopped render keeps the earlier cache
    // file.
    if (status != 0) return status;
    if (!WriteBmp(cache, image)) {
        if (error) *error = "The preview file could not be written: " + cache;
        return 1;
    }
    return 0;
}

// Returns the item's picture, first taking it from a fixed image file or a new render where that
// applies. The status stays -1 when no render was tried, which covers invalid items, fixed
// pictures and items that allow no image.
const kvoRenderImage& ITEMPREVIEW_GetPreviewImg(kvoRenderSpec& spec, short regenerate,
                                                int* status) {
    if (status) *status = -1;
    if (!spec.IsValidSpec()) return spec.GetPreviewImg();
    // Until the file's fixed picture has been looked up, a preview not made anew is the cached
    // one.
    if (!regenerate && std::strcmp(spec.PreviewImgFile(), "@@NILFILE@@") == 0)
        return spec.GetPreviewImg();
    IniFile ini(spec.FileName(), false);
    const std::string fixed = Str(ini, kPreview, "ImgFile", "");
    spec.SetPreviewImgFile(fixed.c_str());
    if (!fixed.empty()) {
        const std::filesystem::path folder = std::filesystem::path(spec.FileName()).parent_path();
        // For "a.bmp" and an item in /lib the candidates are a.bmp as given, /lib/a.bmp and
        // /lib/pwi/a.bmp; the first valid image wins. An absolute name gives the same path three
        // times, because joining a folder with an absolute path yields the latter.
        for (const std::filesystem::path& p :
             {std::filesystem::path(fixed), folder / fixed, folder / "pwi" / fixed}) {
            kvoRenderImage image(p.string().c_str());
            if (image.IsValid()) {
                spec.SetPreviewImg(std::move(image));
                break;
            }
        }
        // An item that names a fixed picture is not rendered, even when a new preview is asked for
        // and none of the candidates could be read.
        return spec.GetPreviewImg();
    }
    if (regenerate && spec.ImgAllowed()) {
        const int rendered = ITEMPREVIEW_Render(spec);
        if (status) *status = rendered;
        // A render that did not happen keeps the picture there was.
        if (rendered == 0) spec.SetPreviewImg(kvoRenderImage());
    }
    return spec.GetPreviewImg();
}

int ITEMPREVIEW_UpdatePreviews(const std::vector<kvoRenderSpec*>& specs) {
    return ITEMPREVIEW_UpdatePreviews(specs, nullptr);
}

// Renders the items in order and returns how many succeeded. The engine is checked once up front,
// so its absence gives a single alert instead of a failure for each item.
int ITEMPREVIEW_UpdatePreviews(const std::vector<kvoRenderSpec*>& specs,
                               const std::function<bool(size_t, size_t, kvoRenderSpec&)>& before) {
    if (!EngineHere()) {
        if (ITEMPREVIEW_AlertHook alert = ITEMPREVIEW_NoRendererAlert()) alert();
        return 0;
    }
    int rendered = 0;
    size_t k = 0;
    for (kvoRenderSpec* spec : specs) {
        if (!spec) continue;
        // The position counts only non-null items while the total includes the null ones: for A,
        // null, B the calls get 1 of 3 and 2 of 3. Returning false ends the whole batch, not just
        // this item.
        if (before && !before(++k, specs.size(), *spec)) break;
        int status = -1;
        ITEMPREVIEW_GetPreviewImg(*spec, 1, &status);
        // Adds 1 for a status of 0 only, so an item with a fixed picture, whose status stays -1,
        // is not counted.
        rendered += status == 0;
        // Escape during an item's render stops them all.
        if (status == 64) break;
    }
    return rendered;
}

void ITEMPREVIEW_AddBox(kvoRenderWorld& world, const Pt3D& corner, double w, double l, double h,
                        kvoRenderMaterial* material, short cast) {
    if (h > 0) {
        AddBox(world, corner, w, l, h, material, cast);
        return;
    }
    // No thickness: the one face, seen from above.
    if (!(w > 0 && l > 0)) return;
    // The corners run counterclockwise seen from above, which agrees with the upward normal. All
    // four share normal 0, as the face is flat.
    const DPt3D v[4] = {
        DPt3D(corner.x, corner.y, corner.z), DPt3D(corner.x + w, corner.y, corner.z),
        DPt3D(corner.x + w, corner.y + l, corner.z), DPt3D(corner.x, corner.y + l, corner.z)};
    const DPt3D n[1] = {DPt3D(0, 0, 1)};
    FacetStruct f[1] = {};
    for (int k = 0; k < 4; ++k)
        f[0].vertex[k] = k, f[0].normal[k] = 0;
    world.AddTriFacetMesh(f, 1, v, 4, n, 1, material, cast, 1, 1, 0);
}

int ITEMPREVIEW_AddEditorLights(kvoRenderWorld& world) {
    if (IniFile* fix = RENDERFIX_Ini())
        if (const int n = LoadLightList(*fix, world); n > 0) return n;
    RGBFloat white;
    white.red = white.green = white.blue = 1;
    world.AddDistantLight(0.4, white, Pt3D(9, 0.5, 9), Pt3D(0, 0, 0), 0);
    world.AddDistantLight(0.4, white, Pt3D(0.5, 9, 9), Pt3D(0, 0, 0), 0);
    world.AddDistantLight(0.4, white, Pt3D(5, 5, 0), Pt3D(0, 0, 0.5), 0);
    world.AddAmbientLight(0.2, white);
    return 4;
}
