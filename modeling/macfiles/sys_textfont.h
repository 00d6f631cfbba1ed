#pragma once
// The text settings by which the platform measures and draws text: font id, pixel size, style
// bits and height in drawing units.

#include <cmath>

// Pixels of a text height (72 per drawing unit, at least 1).
inline short TEXT_GetPixelHeight(float height) {
    double px = std::round(std::fabs(double(height)) * 72.0);
    return static_cast<short>(px < 1.0 ? 1.0 : (px > 32767.0 ? 32767.0 : px));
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
