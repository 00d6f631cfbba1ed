// The decal's own files, its texture names and the splitting of an image into a mask and a
// logo.
#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "model/annotations/pict.h"
#include "model/exchange/folder_c.h"
#include "model/render/kvorenderdecal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Moves a decal between its object and its files on disk, and derives a mask and a logo image from
// one picture. WriteSpecFile and ReadSpecFile are two directions over the same ini sections and
// share m_data, though the writer leaves out keys for which the reader has defaults. The reader
// works in a set order, crop, wrap, mask, logo, then lock, size and rotation, and stops at the
// first part it cannot apply. ExtractMaskFromFile ends in the same setters as the reader,
// SetMaskAsStencil and SetLogoAsImage. Texture names without a folder are looked up in the folder
// kTexturesFolder stands for.
constexpr const char* kSource = "modeling/photorender/kvorenderdecal";
constexpr short kTexturesFolder = 12;

// The buffer has one zero byte more than size, and the return through c_str() drops the unused
// zeros behind the text, so callers can compare the result or test it for emptiness.
std::string Str(IniFile& ini, const char* section, const char* key, const char* def, int size) {
    std::string buf(size_t(size) + 1, '\0');
    ini.GetStr(section, key, def, buf.data(), size + 1);
    return buf.c_str();
}

// The name's last part; empty when it is no plain file name (".." or nothing).
std::string SafeName(const char* name) {
    if (!name) return "";
    std::string s = name;
    // Folders are cut off before the checks: "a/b/wood.png" gives "wood.png", while "a/b/" and
    // "a/.." both give "".
    const size_t slash = s.rfind('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    if (s.empty() || s == "." || s == "..") return "";
    return s;
}

} // namespace

// A name with a '/' counts as a path already and is not looked up; a bare name is replaced by its
// full path in the textures folder. Each way out cuts the result to 255 characters, the same limit
// ReadSpecFile uses for its file names.
std::string kvoRenderDecal::_FixTextureFileName(const char* name) {
    if (!name || !*name) return "";
    if (std::strchr(name, '/')) return std::string(name).substr(0, 255);
    kvoFolder textures(kTexturesFolder, "", "", 1, 31);
    std::string full;
    if (!textures.GetFullName(name, full)) {
        // A texture that is not found is no failure: the warning is logged and the bare name is
        // kept, so the caller still gets the name it asked for.
        MSGLOG_AddWarningMsg(
            "kvoRenderDecal::_FixTextureFileName, !folder.GetFullName(SrcFile, fullname)", kSource,
            727);
        return std::string(name).substr(0, 255);
    }
    return full.substr(0, 255);
}

// Writes no crop, wrap or size keys. Where they are absent, ReadSpecFile takes a "Tile" crop with
// blends of 0, an "Auto" wrap and _DefWdHt() for both width and height.
short kvoRenderDecal::WriteSpecFile(const char* file, const char* category,
                                    const char* name) const {
    if (!file) return 0;
    IniFile ini(file, true);
    ini.PutStr("Info", "Category", category);
    ini.PutStr("Info", "Name", name);
    ini.PutBool("Info", "SysDefined", false);
    // An id without a name gives null here, which is written as an empty string.
    const char* mask = DECAL_MaskModeIdToStr(m_data.maskMode);
    ini.PutStr("Decal", "MaskMode", mask ? mask : "");
    if (m_data.maskMode == DECAL_MASK_STENCIL || m_data.maskMode == DECAL_MASK_FACTOR) {
        const char* logo = DECAL_LogoModeIdToStr(m_data.logoMode);
        ini.PutStr("Decal", "LogoMode", logo ? logo : "");
    }
    // "Mask" and "Logo" are the section names ReadSpecFile falls back to when no MaskSection or
    // LogoSection key is present, so changing them here means writing those keys too.
    if (m_data.maskMode == DECAL_MASK_STENCIL)
        ini.PutStr("Mask", "Stencil.FileName", GetMaskStencil().c_str());
    if (m_data.maskMode == DECAL_MASK_FACTOR)
        ini.PutDFLOAT("Mask", "Factor.Opaqueness", GetMaskFactor());
    if (m_data.logoMode == DECAL_LOGO_IMAGE)
        ini.PutStr("Logo", "Image.FileName", GetLogoImage().c_str());
    if (m_data.logoMode == DECAL_LOGO_COLOR) {
        const RGB8 c = GetLogoAsColor();
        ini.PutRGB("Logo", "Color.rgb", c.red, c.green, c.blue);
    }
    // From here on the values are fixed ones for the preview scene and take nothing from the
    // decal. ReadSpecFile reads none of these sections.
    ini.PutStr("Preview", "Shape", "SPHERE");
    ini.PutStr("Preview", "GeomPWMFile", "PlasticOpaqueRough.pwm");
    ini.PutBool("Preview", "RenderRaytrace", true);
    ini.PutBool("Preview", "RenderFeatFollow", true);
    ini.PutDFLOAT("Preview", "CameraFOV", 1.45);
    ini.PutDFLOAT("PreviewReflectance", "diffuse factor", 0.6);
    ini.PutDFLOAT("PreviewReflectance", "specular factor", 0.1);
    ini.PutDFLOAT("PreviewReflectance", "roughness", 0.2);
    ini.PutStr("PreviewBackground", "Type", "graduated");
    ini.PutRGB("PreviewBackground", "top colour", 100, 48, 48);
    ini.PutRGB("PreviewBackground", "bottom colour", 200, 96, 96);
    ini.PutDFLOAT("DecalPreview", "Rotation", 0);
    ini.PutDFLOAT("DecalPreview", "Width", 0.6);
    ini.PutDFLOAT("DecalPreview", "Height", 0.6);
    ini.PutDFLOAT3("DecalPreview", "Location", 0.5, 0.5, 0.4);
    ini.PutDFLOAT3("DecalPreview", "Normal", 1, 1, 1);
    ini.PutDFLOAT("DecalPreview", "WrapRadius", std::sqrt(0.75));
    ini.PutStr("DecalPreview", "WrapMode", "Spherical");
    return 1;
}

// Each part goes into the decal as soon as it is read. A return of 0 therefore leaves the parts
// before the failing one changed, and a caller that needs the old state must keep its own copy.
short kvoRenderDecal::ReadSpecFile(const char* file) {
    if (!file) return 0;
    IniFile ini(file, false);
    // Crop.
    {
        // The section is itself a setting: CropSection may name another section to read the crop
        // from. Wrap, mask and logo use the same scheme.
        const std::string section = Str(ini, "Decal", "CropSection", "Crop", 64);
        const unsigned short id =
            DECAL_CropModeStrToId(Str(ini, "Decal", "CropMode", "Tile", 64).c_str());
        if (!id) return 0;
        bool done = false;
        if (id == DECAL_CROP_SHADER) {
            const std::string type = Str(ini, section.c_str(), "Type", "", 32);
            done = SetCropAsShader(type.c_str()) && m_crop._LoadShaderArgsIni(ini, section.c_str());
        }
        // Reached for a tile crop and also for a shader crop whose type or arguments were not
        // accepted, so a failed shader falls back to tiling. Missing blend keys count as 0.
        if (!done && !SetCropAsTile(ini.GetDFLOAT(section.c_str(), "HEdgeBlend", 0),
                                    ini.GetDFLOAT(section.c_str(), "VEdgeBlend", 0)))
            return 0;
    }
    // Wrap.
    {
        const std::string section = Str(ini, "Decal", "WrapSection", "Wrap", 64);
        const std::string name = Str(ini, "Decal", "WrapMode", "Auto", 64);
        const unsigned short id = DECAL_WrapModeStrToId(name.c_str());
        // A wrap shader has no fallback, unlike those of crop, mask and logo: a refused type or
        // argument ends the read.
        if (id == DECAL_WRAP_SHADER) {
            m_data.autoWrap = 0;
            const std::string type = Str(ini, section.c_str(), "Type", "arbitrary plane", 32);
            if (!SetWrapAsShader(type.c_str()) ||
                !m_txSpace._LoadShaderArgsIni(ini, section.c_str()))
                return 0;
        } else if (id) {
            m_data.autoWrap = 0;
            if (!SetWrapMode(id, 0)) return 0;
            // A decal made from a decal file has no points yet: the radius waits for its first
            // placement, and the mask and logo are read on.
            SetWrapRadius(ini.GetDFLOAT(section.c_str(), "WrapRadius", 1));
            if (!m_txSpace._LoadShaderArgsIni(ini, section.c_str())) return 0;
        } else if (strcasecmp(name.c_str(), "Auto") != 0) {
            return 0;
        }
    }
    // Mask.
    {
        const std::string section = Str(ini, "Decal", "MaskSection", "Mask", 64);
        const unsigned short id =
            DECAL_MaskModeStrToId(Str(ini, "Decal", "MaskMode", "Factor", 64).c_str());
        if (!id) return 0;
        if (id == DECAL_MASK_STENCIL) {
            const std::string stencil = Str(ini, section.c_str(), "Stencil.FileName", "", 255);
            if (!SetMaskAsStencil(stencil.c_str())) return 0;
        } else {
            bool done = false;
            if (id == DECAL_MASK_SHADER) {
                const std::string type = Str(ini, section.c_str(), "Type", "", 32);
                done = SetMaskAsShader(type.c_str()) &&
                       m_mask._LoadShaderArgsIni(ini, section.c_str());
            }
            // Also the fallback for a mask shader that failed. A missing opaqueness reads as 0.
            if (!done && !SetMaskAsFactor(ini.GetDFLOAT(section.c_str(), "Factor.Opaqueness", 0)))
                return 0;
        }
    }
    // Logo.
    {
        const std::string section = Str(ini, "Decal", "LogoSection", "Logo", 64);
        const unsigned short id =
            DECAL_LogoModeStrToId(Str(ini, "Decal", "LogoMode", "Color", 64).c_str());
        if (!id) return 0;
        if (id == DECAL_LOGO_IMAGE) {
            const std::string image = Str(ini, section.c_str(), "Image.FileName", "", 255);
            if (!SetLogoAsImage(image.c_str()) || !m_logo._LoadShaderArgsIni(ini, section.c_str()))
                return 0;
        } else {
            bool done = false;
            if (id == DECAL_LOGO_SHADER) {
                const std::string type = Str(ini, section.c_str(), "Type", "", 32);
                done = SetLogoAsShader(type.c_str()) &&
                       m_logo._LoadShaderArgsIni(ini, section.c_str());
            }
            if (!done) {
                unsigned char r = 0, g = 0, b = 0;
                // The colour has no default, unlike the mask's factor: when GetRGB fails, the
                // whole read fails. A logo shader that was not accepted also ends up here and so
                // needs a Color.rgb key.
                if (!ini.GetRGB(section.c_str(), "Color.rgb", &r, &g, &b)) return 0;
                if (!SetLogoAsColor(RGB8(r, g, b)) ||
                    !m_logo._LoadShaderArgsIni(ini, section.c_str()))
                    return 0;
            }
        }
    }
    m_data.lockNormal = ini.GetBool("Decal", "LockNormal", true) ? 1 : 0;
    SetWidth(ini.GetDFLOAT("Decal", "Width", _DefWdHt()));
    SetHeight(ini.GetDFLOAT("Decal", "Height", _DefWdHt()));
    m_data.rotation = ini.GetDFLOAT("Decal", "Rotation", 0);
    return 1;
}

// Makes two pictures from one: the mask holds the source's fourth channel, scaled by factor, and
// the logo is the source picture saved again. Both become the decal's own only after both are on
// disk; a failure before that leaves the decal untouched.
short kvoRenderDecal::ExtractMaskFromFile(const char* imageFile, double factor) {
    // The names come from outside: only a plain file name of the textures folder will do.
    const std::string name = SafeName(imageFile);
    if (name.empty()) return 0;
    kvoFolder textures(kTexturesFolder, "", "", 1, 31);
    std::string source, folder;
    // The source may come from wherever GetFullName finds it, but both results go to the folder
    // Get1stPriorityPath gives.
    if (!textures.GetFullName(name, source) || !textures.Get1stPriorityPath(folder)) return 0;
    PictClass picture, mask;
    if (!picture.LoadFromFile(source) || picture.LoadError()) return 0;
    std::vector<unsigned char> pixels = picture.Pixels();
    // The loop and SetPixels rely on four bytes a pixel. The sides are widened to size_t before
    // multiplying, so that a large picture does not overflow int.
    if (pixels.size() != size_t(picture.Width()) * size_t(picture.Height()) * 4) return 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // The fourth byte must be read before it is set to 255 below. With factor 0.5 a value of
        // 200 becomes 100; with factor 2 it would be 400 and is held at 255. The result goes into
        // the first channel only.
        pixels[i] = static_cast<unsigned char>(std::clamp(pixels[i + 3] * factor, 0.0, 255.0));
        pixels[i + 1] = pixels[i + 2] = 0;
        pixels[i + 3] = 255;
    }
    if (!mask.SetPixels(picture.Width(), picture.Height(), std::move(pixels))) return 0;
    // Cut at the first dot, not the last: "brick.old.png" gives "brickMask.jpg" and
    // "brickLogo.jpg".
    const size_t dot = name.find('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string maskPath = folder + base + "Mask.jpg", logoPath = folder + base + "Logo.jpg";
    // Each written beside its name first, then put in place: a failed write leaves the old.
    const bool maskSaved = mask.SaveToFile(maskPath) != 0;
    const bool logoSaved = maskSaved && picture.SaveToFile(logoPath) != 0;
    if (!maskSaved || !logoSaved) return 0;
    FILE_CacheFolders(false);
    // Both setters run even when the first fails, and 1 is returned only if both succeed.
    const bool stencil = SetMaskAsStencil(maskPath.c_str()) != 0;
    const bool logo = SetLogoAsImage(logoPath.c_str()) != 0;
    return stencil && logo ? 1 : 0;
}
