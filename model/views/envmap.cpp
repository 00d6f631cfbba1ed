// The environment map's picture, settings and record, and the stripe images it reflects.
#include "model/views/envmap.h"

#include "foundation/filestream/fileio.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_images.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a group of reflection settings into one RGBA picture and carries those settings to and
// from an ini section and a binary stream. RestoreSettings and ReadEM fill the fields first and
// then call FileSettingsToProgramSettings, which picks the picture's source by shaderType and
// falls back to a stock stripe image when that source yields nothing. LoadFile and LoadColour both
// drop the old picture before they build a new one, and a successful build takes its key from a
// counter shared by all maps. The stripe images themselves are generated here as BMP files under
// the names in one table.
constexpr short kEnvMapFolder = 29;
constexpr short kSettingsFolder = 2;
constexpr short kDialogsIni = 1;
constexpr const char* kSection = "Environment Map Settings";
constexpr const char* kDefaultPicture = "ZebraMediumV.bmp";

// The row is the thickness and the column the orientation, so [2][1] is "ZebraMediumH.bmp". The
// loops and range checks below rely on five rows and two columns.
constexpr const char* kStripeFiles[5][2] = {
    {"ZebraThinestV.bmp", "ZebraThinestH.bmp"},   {"ZebraThinV.bmp", "ZebraThinH.bmp"},
    {"ZebraMediumV.bmp", "ZebraMediumH.bmp"},     {"ZebraThickV.bmp", "ZebraThickH.bmp"},
    {"ZebraThickestV.bmp", "ZebraThickestH.bmp"},
};

// Starts at 1 because key 0 belongs to a map that has never held a picture.
uint64_t gNextKey = 1;

// A name inside the folder: no separator, not "." or "..".
bool PlainName(std::string const& name) {
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

std::string DefaultFileName() {
    // Position 0 is valid even in an empty text, so substr cannot throw here; a text shorter than
    // four characters comes back whole.
    return SS_Text(kStr1877_None).substr(0, 4);
}

// Appends the low byte first whatever the machine's byte order: the value 54 in 4 bytes becomes
// 54, 0, 0, 0.
void PutLE(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// One stripe image as an uncompressed 24-bit BMP: dark and light bands of equal width whose
// period grows with the thickness, across x for vertical stripes and across y for horizontal.
bool WriteStripeBmp(std::string const& path, int thickness, int orientation) {
    constexpr int kSize = 256;
    // Runs from 8 pixels at thickness 0 to 128 at thickness 4. Each of these divides 256, so the
    // image holds whole periods and repeats without a broken band.
    const int period = 8 << thickness;
    std::vector<unsigned char> bmp;
    // A BMP row must fill a multiple of four bytes. 256 * 3 = 768 does, so no padding is written;
    // another kSize might need it.
    const uint32_t rowBytes = kSize * 3, pixels = rowBytes * kSize;
    bmp.push_back('B');
    bmp.push_back('M');
    // The 14-byte file header and the 40-byte info header make 54, so the file size is 54 + 196608
    // = 196662.
    PutLE(bmp, 54 + pixels, 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, 54, 4);
    PutLE(bmp, 40, 4);
    PutLE(bmp, kSize, 4);
    // A positive height tells readers that the rows are stored from the bottom up, which the loop
    // below must match.
    PutLE(bmp, kSize, 4);
    PutLE(bmp, 1, 2);
    PutLE(bmp, 24, 2);
    PutLE(bmp, 0, 4);
    PutLE(bmp, pixels, 4);
    PutLE(bmp, 2835, 4);
    PutLE(bmp, 2835, 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, 0, 4);
    // The file's rows run from the bottom; the stripes start dark at the top left.
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) {
            const int y = kSize - 1 - row;
            const int along = orientation == 0 ? x : y;
            // At thickness 2 the period is 32: positions 0 to 15 are black, 16 to 31 white, and 32
            // is black again.
            const unsigned char v = (along % period) < period / 2 ? 0 : 255;
            bmp.insert(bmp.end(), {v, v, v});
        }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    // fclose stands first so that the file is closed even after a short write, and a failure while
    // flushing counts as well.
    return std::fclose(f) == 0 && ok;
}

} // namespace

const char* ENVMAP_StripeFile(int thickness, int orientation) {
    // Settings from the ini file or a stream arrive here unchecked, so this test is what keeps
    // them inside the table.
    if (thickness < 0 || thickness > 4 || orientation < 0 || orientation > 1) return nullptr;
    return kStripeFiles[thickness][orientation];
}

int ENVMAP_WriteStripeImages(std::string const& folder) {
    int written = 0;
    for (int t = 0; t < 5; ++t)
        for (int o = 0; o < 2; ++o)
            written += WriteStripeBmp(folder + kStripeFiles[t][o], t, o) ? 1 : 0;
    return written;
}

std::string ENVMAP_FindFile(std::string const& name) {
    kvoFolder folder(kEnvMapFolder, "", "", 1, 31);
    // Pictures copied in since the folder was last listed are found.
    folder.Reload(1);
    std::string full;
    return folder.GetFullName(name, full) ? full : std::string();
}

EnvMapEditor& ENVMAP_Editor() {
    static EnvMapEditor editor = nullptr;
    return editor;
}

EnvMap::EnvMap() : fileName(DefaultFileName()) {
    LoadFile(kDefaultPicture);
}

void EnvMap::DropPicture() {
    rgba_.clear();
    width_ = height_ = 0;
    pictureFile_.clear();
}

bool EnvMap::LoadFile(std::string const& name) {
    // Dropping first means that any failure below leaves no picture, which
    // FileSettingsToProgramSettings detects through HasPicture.
    DropPicture();
    if (!PlainName(name)) return false;
    const std::string path = ENVMAP_FindFile(name);
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    // The pixel count must match the size, so that Rgba() holds exactly 4 * width * height bytes
    // for its users.
    if (path.empty() || !SYS_ReadImageFile(path.c_str(), &w, &h, &pixels) || w <= 0 || h <= 0 ||
        pixels.size() != size_t(w) * size_t(h))
        return false;
    rgba_.resize(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The lowest byte of a pixel goes out first and the top byte is ignored: 0x80332211
        // becomes 0x11, 0x22, 0x33, 255.
        rgba_[4 * i] = static_cast<unsigned char>(pixels[i]);
        rgba_[4 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgba_[4 * i + 2] = static_cast<unsigned char>(pixels[i] >> 16);
        rgba_[4 * i + 3] = 255;
    }
    width_ = w;
    height_ = h;
    key_ = gNextKey++;
    pictureFile_ = name;
    return true;
}

void EnvMap::LoadColour() {
    DropPicture();
    rgba_ = {red, green, blue, 255};
    width_ = height_ = 1;
    key_ = gNextKey++;
}

void EnvMap::FileSettingsToProgramSettings() {
    DropPicture();
    if (shaderType == 1) {
        LoadColour();
    } else if (shaderType == 2) {
        if (const char* stripe = ENVMAP_StripeFile(thickness, orientation)) LoadFile(stripe);
    } else if (shaderType == 0) {
        LoadFile(fileName);
    }
    // The fallback rewrites the settings except fileName, so a later save stores the defaults. If
    // the default picture does not load either, the map stays without one.
    if (HasPicture()) return;
    shaderType = 2;
    colorChoice = 0;
    red = green = blue = 0;
    attribute = 0;
    orientation = 1;
    fileChoice = 0;
    thickness = 2;
    useObjectColor = true;
    LoadFile(kDefaultPicture);
}

void EnvMap::SaveSettings() const {
    IniFile ini(FILE_BuildIniFile(kSettingsFolder, kDialogsIni), true);
    ini.PutINT32(kSection, "Shader Type", shaderType);
    ini.PutINT32(kSection, "Attribute num", attribute);
    ini.PutINT32(kSection, "thickness level", thickness);
    ini.PutINT32(kSection, "stripes orientation", orientation);
    ini.PutINT32(kSection, "red", red);
    ini.PutINT32(kSection, "green", green);
    ini.PutINT32(kSection, "blue", blue);
    ini.PutINT32(kSection, "color", colorChoice);
    ini.PutINT32(kSection, "fileName", fileChoice);
    ini.PutStr(kSection, "fileNameStr", fileName.c_str());
    ini.PutBool(kSection, "UseObjectColor", useObjectColor);
}

void EnvMap::RestoreSettings() {
    IniFile ini(FILE_BuildIniFile(kSettingsFolder, kDialogsIni), false);
    char name[64] = {};
    bool defaulted = true;
    ini.GetStr(kSection, "fileNameStr", "", name, sizeof name, &defaulted);
    // An absent entry keeps the name the map already has.
    if (!defaulted) fileName = name;
    // With no entries at all this gives stripes of thickness 2 and orientation 1, hence
    // "ZebraMediumH.bmp".
    shaderType = ini.GetINT32(kSection, "Shader Type", 2);
    colorChoice = ini.GetINT32(kSection, "color", 0);
    fileChoice = ini.GetINT32(kSection, "fileName", 2);
    thickness = ini.GetINT32(kSection, "thickness level", 2);
    orientation = ini.GetINT32(kSection, "stripes orientation", 1);
    attribute = ini.GetINT32(kSection, "Attribute num", 0);
    // The cast keeps the low byte, so a stored 300 becomes 44.
    red = static_cast<unsigned char>(ini.GetINT32(kSection, "red", 0));
    green = static_cast<unsigned char>(ini.GetINT32(kSection, "green", 0));
    blue = static_cast<unsigned char>(ini.GetINT32(kSection, "blue", 0));
    useObjectColor = ini.GetBool(kSection, "UseObjectColor", true);
    FileSettingsToProgramSettings();
}

short EnvMap::WriteEM(long stream, char mode) const {
    if (!stream || !mode) return 0;
    // The values carry no tags, so their order and widths must stay in step with ReadEM.
    FILEIO_write_short(stream, mode, 1);
    FILEIO_write_int(stream, mode, shaderType);
    FILEIO_write_int(stream, mode, attribute);
    FILEIO_write_int(stream, mode, thickness);
    FILEIO_write_int(stream, mode, orientation);
    FILEIO_write_char(stream, mode, static_cast<char>(red));
    FILEIO_write_char(stream, mode, static_cast<char>(green));
    FILEIO_write_char(stream, mode, static_cast<char>(blue));
    FILEIO_write_int(stream, mode, colorChoice);
    FILEIO_write_int(stream, mode, fileChoice);
    FILEIO_write_nstring(stream, mode, fileName.c_str());
    FILEIO_write_bool(stream, mode, useObjectColor);
    return 1;
}

short EnvMap::ReadEM(long stream, char mode) {
    if (!stream || !mode) return 0;
    FILEIO_read_short(stream, mode); // the version is not checked
    shaderType = FILEIO_read_int(stream, mode);
    attribute = FILEIO_read_int(stream, mode);
    thickness = FILEIO_read_int(stream, mode);
    orientation = FILEIO_read_int(stream, mode);
    red = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    green = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    blue = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    colorChoice = FILEIO_read_int(stream, mode);
    fileChoice = FILEIO_read_int(stream, mode);
    char name[1024] = {};
    FILEIO_read_nstring(stream, mode, name, sizeof name);
    fileName = name;
    useObjectColor = FILEIO_read_bool(stream, mode);
    FileSettingsToProgramSettings();
    return 1;
}

EnvMap& RND_ShadedEnvMap() {
    static EnvMap map;
    return map;
}
