// The legacy attribute tables.
#include "model/exchange/lanrek/lktables.h"

#include <cmath>
#include <cstring>

namespace {

// Red, green and blue fractions by palette position; position 64 is the end entry.
const double kPalette[LK_COLOR_COUNT][3] = {
    {0, 0, 0},          {1, 0, 0},          {1, 1, 0},          {0, 1, 0},       {0, 1, 1},
    {0, 0, 1},          {1, 0, 0.61},       {1, 1, 1},          {1, 0.76, 0.65}, {0, 0.95, 0.84},
    {0.81, 0.04, 0},    {0, 0.71, 0.66},    {0.16, 0.46, 0.65}, {0.1, 0, 0.25},  {0.64, 0.01, 0},
    {0.71, 0.31, 0},    {0.56, 0.1, 0.05},  {0.31, 0.31, 0.56}, {1, 0.35, 0.52}, {0.42, 0.42, 1},
    {0, 0.36, 0.09},    {0.68, 0.37, 0},    {1, 0.36, 0},       {0.5, 0.5, 0.5}, {0, 0.58, 0.8},
    {0.9, 1, 0},        {0.5, 0, 0},        {1, 0.56, 0.78},    {1, 0.86, 0.04}, {1, 0.67, 0},
    {0.5, 0, 0.23},     {0.96, 0.37, 0.3},  {0, 0, 0.36},       {0.2, 0.032, 0}, {0.76, 0, 0.47},
    {0, 0, 0.48},       {0.49, 0.49, 0},    {0.75, 0.03, 0},    {1, 0.5, 0},     {1, 0.12, 0},
    {0.95, 0.22, 0.81}, {1, 0.64, 0.49},    {0.68, 0.75, 1},    {0, 0.36, 0.27}, {0.58, 0.22, 0.01},
    {0.32, 0.15, 0},    {1, 0.04, 0},       {0.62, 0, 0.55},    {1, 0.49, 0.37}, {0.16, 1, 0.16},
    {0.16, 0.032, 0},   {0.72, 0.72, 0.72}, {0.44, 0.85, 1},    {0.74, 1, 0.26}, {0.71, 0.16, 0},
    {0.82, 0.04, 0.66}, {0, 0.56, 0.64},    {0.04, 0, 0.16},    {0.64, 0, 0.25}, {0.09, 0, 0.12},
    {0.49, 1, 0},       {1, 0.23, 0},       {0.8, 0, 0.2},      {1, 0.4, 0},     {0, 0, 0},
};

// The empty names keep the later ones at their indexes, such as CENTER at 4.
const char* const kFonts[LK_FONT_COUNT] = {"SOLID",  "DOT",     "",        "",        "CENTER",
                                           "DASHED", "HIDDEN",  "PHANTOM", "DASHDOT", "BORDER",
                                           "DIVIDE", "CUTTING", "STITCH"};

// The two width tables run in parallel by weight index but are not conversions of each other:
// index 3 is 0.016 inch, about 0.41 mm, against 0.5 mm.
const float kWidthInch[LK_WIDTH_COUNT] = {-0.002f, -0.005f, -0.01f, -0.016f,
                                          -0.02f,  -0.032f, -0.04f, -0.05f};
const float kWidthMm[LK_WIDTH_COUNT] = {-0.18f, -0.25f, -0.35f, -0.5f, -0.7f, -1.0f, -1.4f, -2.0f};

// Truncates and does not round: 0.61 * 255 = 155.55 gives 155. lkColorIndex compares against these
// truncated values.
unsigned char channel(double fraction) {
    return static_cast<unsigned char>(static_cast<int>(fraction * 255.0));
}

} // namespace

void lkColorRGB(int position, unsigned char rgb[3]) {
    if (position < 0 || position > 64) position = 0;
    for (int i = 0; i < 3; ++i)
        rgb[i] = channel(kPalette[position][i]);
}

int lkColorIndex(const unsigned char rgb[3]) {
    // Position 6 is stored as (1, 0, 0.61) and yields (255, 0, 155), so without this test (255, 0,
    // 255) would match no entry and end up as 0.
    if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255) return 6;
    // The match is exact: (127, 127, 127) is position 23, while (128, 128, 128) falls through to
    // 0. Black stops at 0 and never reaches the end entry 64.
    for (int p = 0; p < LK_COLOR_COUNT; ++p) {
        unsigned char c[3];
        lkColorRGB(p, c);
        if (c[0] == rgb[0] && c[1] == rgb[1] && c[2] == rgb[2]) return p;
    }
    return 0;
}

const char* lkFontName(int index) {
    return index >= 0 && index < LK_FONT_COUNT ? kFonts[index] : nullptr;
}

int lkFontIndex(const char* name) {
    // An empty name has to stop here, as the loop would match it to the empty entry at 2.
    if (!name || !*name) return 0;
    for (int i = 0; i < LK_FONT_COUNT; ++i)
        if (std::strcmp(kFonts[i], name) == 0) return i;
    return 0;
}

float lkWidthInch(int index) {
    return kWidthInch[index >= 0 && index < LK_WIDTH_COUNT ? index : 0];
}

int lkWidthIndex(float width, bool millimetres) {
    for (int i = 0; i < LK_WIDTH_COUNT; ++i) {
        // The width comes in inches and is negative like the tables. With millimetres set, a width
        // of -0.35 / 25.4 turns back into -0.35 and gives index 2, but -0.01 inch becomes -0.254,
        // too far from -0.25, and gives 0.
        const double d = millimetres ? double(width) * 25.4 - double(kWidthMm[i])
                                     : double(width) - double(kWidthInch[i]);
        if (std::fabs(d) < 1e-6) return i;
    }
    return 0;
}

// The style is the kind plus 1, and unknown kinds become style 1. Size 0.2 of kind 2 gives length
// 0.25 and width 0.1; kinds 6 and 7 use 0.2 / 2.25 for both.
lkPenArrow lkArrowFromLegacy(int kind, float s) {
    lkPenArrow a;
    switch (kind) {
    case 1:
        a = {2, s, s * 0.5f};
        break;
    case 2:
        a = {3, s * 1.25f, s * 0.5f};
        break;
    case 3:
        a = {4, s, s * 0.5f};
        break;
    case 4:
        a = {5, s, s * 0.5f};
        break;
    case 5:
        a = {6, s, s * 0.5f};
        break;
    case 6:
        a = {7, s / 2.25f, s / 2.25f};
        break;
    case 7:
        a = {8, s / 2.25f, s / 2.25f};
        break;
    default:
        a = {1, s * 1.25f, s * 0.5f};
        break;
    }
    return a;
}

int lkArrowKind(int style) {
    return style >= 2 && style <= 8 ? style - 1 : 0;
}

float lkArrowSize(int style, float length) {
    return style == 7 || style == 8 ? length * 2.25f : length / 1.25f;
}
