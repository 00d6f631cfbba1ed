#pragma once
// LEAST FORM of the table of 512 named colours, until the views subsystem reads "RGB.txt": the
// first ten entries hold the basic colours, the others are free.

#include "modeling/cad_entities/core/pen.h"

class RGBTableClass {
public:
    static constexpr long kSize = 512;

    RGBTableClass() {
        static const unsigned char basic[10][3] = {
            {0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},     {0, 0, 255},
            {0, 255, 255}, {255, 0, 255},   {255, 255, 0}, {128, 128, 128}, {255, 128, 0}};
        for (int i = 0; i < 10; ++i) {
            m_colors[i] = RGB8(basic[i][0], basic[i][1], basic[i][2]);
            m_used[i] = true;
        }
    }

    // The first used entry whose channels each differ from colour by at most tolerance;
    // notFound when there is none, except that -512 adds the colour to the first free entry.
    long RGBToIndex(RGB8 const& colour, long notFound, unsigned char tolerance) {
        for (long i = 0; i < kSize; ++i)
            if (m_used[i] && Near(m_colors[i], colour, tolerance)) return i;
        if (notFound == -512) {
            for (long i = 0; i < kSize; ++i) {
                if (!m_used[i]) {
                    m_used[i] = true;
                    m_colors[i] = colour;
                    return i;
                }
            }
        }
        return notFound;
    }

    // The colour of an index; black and valid 0 outside 0..511.
    RGB8 IndexToRGB(long index, short* valid) const {
        bool ok = index >= 0 && index < kSize;
        if (valid) *valid = ok ? 1 : 0;
        return ok ? m_colors[index] : RGB8();
    }

private:
    static bool Near(RGB8 const& a, RGB8 const& b, unsigned char tol) {
        auto d = [](int x, int y) { return x > y ? x - y : y - x; };
        return d(a.red, b.red) <= tol && d(a.green, b.green) <= tol && d(a.blue, b.blue) <= tol;
    }
    RGB8 m_colors[kSize];
    bool m_used[kSize] = {};
};

inline RGBTableClass rgbTable;
