/*
 * Keeps the environment settings in two forms, a versioned binary record and an ini section, and
 * converts between them and the object. The record holds the type as a number and all image names;
 * the ini section holds the type by name and just the entries that type uses. Read works on a copy
 * and takes it over at the end, while the ini loader changes the fields as it goes.
 */
#include "model/render/lwenvmap.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "model/render/renderimage.h"
#include "model/render/sunlight.h"
#include "model/render/texturecheck.h"

#include <cstring>

namespace {

constexpr const char* kSection = "EnvironmentMap";
// In the order of the Type enum, because the type value is the index: 3 (FIXED_CROSS) gives
// "fixedcross".
constexpr const char* kNames[] = {"cube",   "fixedcube", "cross",  "fixedcross",
                                  "sphere", "angular",   "latlong"};
constexpr short kVersion = 2;
constexpr short kTexturesFolder = 12;

// Keys count from 1, so index 0 is "image1" and index 5 is "image6".
std::string ImageKey(int i) {
    return "image" + std::to_string(i + 1);
}

} // namespace

const char* kvoLwEnvMap::TypeName(short type) {
    return type >= 0 && type <= LATLONG ? kNames[type] : nullptr;
}

bool kvoLwEnvMap::CheckEnvMapSize(const kvoRenderImage& image) {
    return image.Width() <= kMaxSide && image.Height() <= kMaxSide;
}

short kvoLwEnvMap::Write(long file, char mode) const {
    FILEIO_write_short(file, mode, kVersion);
    FILEIO_write_char(file, mode, m_isOn ? 1 : 0);
    FILEIO_write_short(file, mode, m_type);
    // All six names are written whatever the type, so the record has the same sequence of fields
    // for each type; Read depends on this order.
    for (const std::string& image : m_images)
        FILEIO_write_nstring(file, mode, image.c_str());
    FILEIO_write_double(file, mode, m_centre.x);
    FILEIO_write_double(file, mode, m_centre.y);
    FILEIO_write_double(file, mode, m_centre.z);
    FILEIO_write_double(file, mode, m_size);
    FILEIO_write_char(file, mode, m_auto ? 1 : 0);
    return 101;
}

short kvoLwEnvMap::Read(long file, char mode) {
    const short version = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed() || version < 1 || version > kVersion) return 100;
    kvoLwEnvMap m = *this;
    m.m_isOn = FILEIO_read_char(file, mode) != 0 ? 1 : 0;
    m.m_type = FILEIO_read_short(file, mode);
    for (std::string& image : m.m_images) {
        char name[256] = "";
        FILEIO_read_nstring(file, mode, name, sizeof name);
        // Only the name: the images are looked up in the textures folder.
        const char* slash = std::strrchr(name, '/');
        image = slash ? slash + 1 : name;
    }
    m.m_centre.x = FILEIO_read_double(file, mode);
    m.m_centre.y = FILEIO_read_double(file, mode);
    m.m_centre.z = FILEIO_read_double(file, mode);
    m.m_size = FILEIO_read_double(file, mode);
    // A version 1 record ends after the size, so m_auto keeps the value it had before.
    if (version >= 2) m.m_auto = FILEIO_read_char(file, mode) != 0 ? 1 : 0;
    if (fileio_ReadFailed()) return 100;
    *this = m;
    RENPROPS_CheckMenu(14, m_isOn);
    return 101;
}

short kvoLwEnvMap::StoreEnvMapArgsIni(IniFile& ini) const {
    // Clearing first keeps image2 to image6 of a former cube from staying behind when a one-image
    // type is stored.
    ini.PurgeSection(kSection);
    const char* name = TypeName(m_type);
    ini.PutStr(kSection, "type", name ? name : "");
    const bool six = m_type == CUBE || m_type == FIXED_CUBE;
    for (int i = 0; i < (six ? kImages : 1); ++i)
        ini.PutStr(kSection, ImageKey(i).c_str(), m_images[i].c_str());
    if (m_type == FIXED_CUBE || m_type == FIXED_CROSS) {
        ini.PutDFLOAT3(kSection, "centre", m_centre.x, m_centre.y, m_centre.z);
        ini.PutDFLOAT(kSection, "size", m_size);
    }
    return 1;
}

short kvoLwEnvMap::LoadEnvMapArgsIni(IniFile& ini) {
    if (!ini.LookupSection(kSection)) return 0;
    char type[15] = "";
    ini.GetStr(kSection, "type", "cross", type, sizeof type);
    // A name that matches none of the table leaves m_type as it was; a missing key reads as
    // "cross".
    for (short t = CUBE; t <= LATLONG; ++t)
        if (std::strcmp(type, kNames[t]) == 0) m_type = t;
    const bool six = m_type == CUBE || m_type == FIXED_CUBE;
    for (int i = 0; i < (six ? kImages : 1); ++i) {
        char image[256] = "";
        ini.GetStr(kSection, ImageKey(i).c_str(), "", image, sizeof image);
        if (*image) CheckTextureFileExist(image, kTexturesFolder);
        m_images[i] = image;
    }
    if (m_type == FIXED_CUBE || m_type == FIXED_CROSS) {
        double x = 0, y = 0, z = 0;
        // A missing centre keeps the present one, but a missing size becomes 2.
        if (ini.GetDFLOAT3(kSection, "centre", &x, &y, &z)) m_centre = Pt3D(x, y, z);
        m_size = ini.GetDFLOAT(kSection, "size", 2);
    }
    return 1;
}
