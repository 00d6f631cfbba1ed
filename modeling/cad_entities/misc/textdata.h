#pragma once
// LEAST FORM of the text settings record and the font services of the text module, until text
// entities are built: a font id names a family through a small fixed table.

#include <cmath>
#include <cstring>

// Pixels of a text height (72 per drawing unit, at least 1).
inline short TEXT_GetPixelHeight(float height) {
    double px = std::round(std::fabs(double(height)) * 72.0);
    return static_cast<short>(px < 1.0 ? 1.0 : (px > 32767.0 ? 32767.0 : px));
}

inline const char* const* TEXT_FamilyTable() {
    static const char* const names[] = {"Times", "Helvetica", "Courier New", nullptr};
    return names;
}

// The family name of a font id into buffer (at most length bytes, terminated); "UNDEFINED"
// when no font has that id.
inline void TEXT_GetFamilyName(short fontId, char* buffer, unsigned length) {
    if (!buffer || length == 0) return;
    const char* name = "UNDEFINED";
    if (fontId >= 0 && fontId < 3) name = TEXT_FamilyTable()[fontId];
    std::strncpy(buffer, name, length - 1);
    buffer[length - 1] = '\0';
}

// The font id of a family name; 0 when there is none of that name.
inline short TEXT_GetFontID(const char* familyName) {
    if (!familyName) return 0;
    for (short i = 0; TEXT_FamilyTable()[i]; ++i)
        if (std::strcmp(TEXT_FamilyTable()[i], familyName) == 0) return i;
    return 0;
}

class TextData {
public:
    short pixelSize = 12;
    short fontId = 0;
    unsigned char style = 0;
    float height = 5.0f;

    void SetTextType(short id) { fontId = id; }
    short GetTextType() const { return fontId; }
    void SetStyle(unsigned char s) { style = s; }
    unsigned char GetStyle() const { return style; }
    // height = |h| / scale (a scale of 0 counts as 1); the pixel size follows.
    void SetHeight(float h, float scale) {
        height = std::fabs(h) / (std::fabs(scale) > 1e-6f ? scale : 1.0f);
        pixelSize = TEXT_GetPixelHeight(height);
    }
    void SetHeight(double h, double scale) {
        SetHeight(static_cast<float>(h), static_cast<float>(scale));
    }
    // scale x height, also stored into out.
    float GetHeight(float* out, float scale) const {
        float h = scale * height;
        if (out) *out = h;
        return h;
    }
};
