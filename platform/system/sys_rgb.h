#pragma once
// The 8-bit colour RGB8 in which every drawing call takes its colours, and the floating colour
// RGBFloat. Their conversions and file records are defined with the pens (pen.cpp), which the
// platform never calls.

struct RGBFloat;

// Three channels, red, green, blue; black by default.
struct RGB8 {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    RGB8() = default;
    RGB8(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}

    bool operator==(RGB8 const& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
    bool operator!=(RGB8 const& o) const { return !(*this == o); }

    // Each channel: 255 above 1, 0 below 0, else the integer part of c x 255.
    void Set(double r, double g, double b);
    void Set(RGBFloat const& c);

    // The "RGB8" record: three chars. 0 when file is 0, else 1.
    short Write(long file, char mode) const;
    short Read(long file, char mode);
};

// Three doubles meant to lie in 0..1.
struct RGBFloat {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    // Each channel c / 255.
    void Set(RGB8 const& c);

    // Bare values, or wrapped in a record under the caller's tag. 0 when file is 0, else 1.
    short Write(long file, char mode) const;
    short Read(long file, char mode);
    short Write(long file, char mode, char const* tag) const;
    short Read(long file, char mode, char const* tag);
};
