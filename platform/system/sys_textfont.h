#pragma once
// The text settings by which the platform measures and draws text: font id, pixel size, style
// bits, height in drawing units and angle. The pixel height of a height depends on the current
// view, which the display installs as a hook.

#include <cmath>

// The pixel height of a drawing height in the current view; installed with the views. Without it
// (no view) a height is 12 pixels.
inline short (*TEXT_PixelHeightProc)(float height) = nullptr;
inline short TEXT_GetPixelHeight(float height) {
    return TEXT_PixelHeightProc ? TEXT_PixelHeightProc(height) : short(12);
}

// An angle in degrees brought into 0 to 360 (0 and 360 both stay as they are).
inline float TEXT_NormalAngle(float a) {
    if (!std::isfinite(a)) return 0.0f;
    // Huge angles would take forever one turn at a time.
    if (std::fabs(a) > 1e6f) a = std::fmod(a, 360.0f);
    while (a < 0.0f)
        a += 360.0f;
    while (a > 360.0f)
        a -= 360.0f;
    return a;
}

class TextData {
public:
    short pixelSize = 0;
    short fontId = 0;
    unsigned char style = 0;
    float height = 0.25f;
    float angle = 0.0f;

    TextData() = default;
    TextData(short type, unsigned char s, float h, float a)
        : fontId(type), style(s), height(h), angle(a) {}

    short GetSize() {
        pixelSize = TEXT_GetPixelHeight(height);
        return pixelSize;
    }
    void SetTextType(short id) { fontId = id; }
    short GetTextType() const { return fontId; }
    void SetStyle(unsigned char s) { style = s; }
    unsigned char GetStyle() const { return style; }
    // height = |h| / base scale; the pixel height follows and is returned.
    short SetHeight(float h, float baseScale) {
        const float s = std::fabs(baseScale) > 1e-12f ? baseScale : 1.0f;
        height = std::fabs(h) / s;
        return GetSize();
    }
    short SetHeight(double h, double baseScale) {
        return SetHeight(static_cast<float>(h), static_cast<float>(baseScale));
    }
    float GetHeight(float* out, float baseScale) const {
        const float h = baseScale * height;
        if (out) *out = h;
        return h;
    }
    double GetHeight(double* out, double baseScale) const {
        const double h = baseScale * double(height);
        if (out) *out = h;
        return h;
    }
    // Points: 72 to the drawing unit.
    short SetHeightPts(float p, float baseScale) {
        return SetHeight(std::fabs(p) / 72.0f, baseScale);
    }
    float GetHeightPts(float* out, float baseScale) const {
        const float p = baseScale * height * 72.0f;
        if (out) *out = p;
        return p;
    }
    void SetAngle(float a) { angle = TEXT_NormalAngle(a); }
    void SetAngle(double a) { SetAngle(static_cast<float>(a)); }
    float GetAngle(float* out) const {
        if (out) *out = angle;
        return angle;
    }
};
