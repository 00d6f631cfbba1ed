#pragma once
// The environment map: the picture that the analysis overlay wraps around surfaces as a
// reflection (a picture file, a plain colour or one of the ten stripe images), its settings in
// "vq3Dialogs.ini" and its record inside a window's analysis record.

#include <cstdint>
#include <string>
#include <vector>

class EnvMap {
public:
    // The construction defaults, with the picture of "ZebraMediumV.bmp" when it loads; the
    // settings are not read here.
    EnvMap();

    void SaveSettings() const;
    // Reads the settings over the fields and rebuilds the picture.
    void RestoreSettings();
    // Rebuilds the picture from the fields; settings that yield no picture fall back to the
    // stripe defaults with the medium stripe image.
    void FileSettingsToProgramSettings();

    // Nothing and 0 for an absent stream or mode 0, else 1. Reading rebuilds the picture.
    short WriteEM(long stream, char mode) const;
    short ReadEM(long stream, char mode);

    // The picture as RGBA bytes, rows from the top; empty without one. The key changes with
    // the pixels.
    bool HasPicture() const { return !rgba_.empty(); }
    const std::vector<unsigned char>& Rgba() const { return rgba_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint64_t Key() const { return key_; }
    // The file the picture was loaded from (empty for a plain colour or none).
    const std::string& PictureFile() const { return pictureFile_; }

    // The picture of a file of the environment-map folder (any of its copies); false, with no
    // picture, when none holds it or it does not read.
    bool LoadFile(const std::string& name);
    // The plain colour of red, green and blue as the picture.
    void LoadColour();
    void DropPicture();

    bool useObjectColor = true;
    int32_t shaderType = 0; // 0 picture file, 1 plain colour, 2 stripe image
    int32_t colorChoice = 0;
    int32_t fileChoice = 2;
    int32_t thickness = 2; // 0 thinnest to 4 thickest
    int32_t attribute = 0;
    int32_t orientation = 1; // 0 vertical, 1 horizontal
    unsigned char red = 0, green = 0, blue = 0;
    std::string fileName;

private:
    std::vector<unsigned char> rgba_;
    int width_ = 0, height_ = 0;
    uint64_t key_ = 0;
    std::string pictureFile_;
};

// The stripe image's file name, null outside thickness 0 to 4 and orientation 0 or 1.
const char* ENVMAP_StripeFile(int thickness, int orientation);
// The full path of a file of the environment-map folder, the user's copy first; empty when no
// copy holds it.
std::string ENVMAP_FindFile(const std::string& name);

// The editor of a map, run modally; non-zero on OK with the map edited. The dialogs install it
// at start-up; without one nothing is edited.
using EnvMapEditor = short (*)(EnvMap& map);
EnvMapEditor& ENVMAP_Editor();
inline short DLG_EnvMap(EnvMap& map) {
    EnvMapEditor editor = ENVMAP_Editor();
    return editor ? editor(map) : 0;
}
// Writes the ten stripe images into the folder (ending with '/'); the number written.
int ENVMAP_WriteStripeImages(const std::string& folder);

// The shaded display's environment map: restored with the render options, saved at exit, kept
// and edited but not applied to the shaded display.
EnvMap& RND_ShadedEnvMap();
