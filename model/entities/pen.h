#pragma once
// Pens and colours of entities: the pen pwLineFont that every entity carries in its flags
// (colour, line style, width, line-style scale, the two arrowheads and the named pen style the
// pen follows), and the colours RGB8 and RGBFloat, declared with the drawing calls that take them
// (sys_rgb.h).

#include "platform/system/sys_rgb.h"

class EntData;

// Arrowhead bytes: bits 0-6 the kind, bit 7 shown.
inline constexpr unsigned char PEN_ARROW_SHOWN = 0x80;
inline constexpr unsigned char PEN_ARROW_KIND = 0x7F;

// Bits of the arrow-size flags (set by the pen pop-up for the arrow-size dialog).
inline constexpr unsigned char PEN_ARROW_LENGTHS_DIFFER = 1;
inline constexpr unsigned char PEN_ARROW_WIDTHS_DIFFER = 2;

// Whenever the colour, line style, scale or width change through the setters, the pen-style
// index becomes 0: a pen that no longer matches its style no longer claims it.
class pwLineFont {
public:
    // Width 1, scale 1, arrow kinds 1 at both ends (not shown), arrow length 0.25, arrow width
    // 0.1, black; everything else 0.
    pwLineFont() = default;

    unsigned char GetPenStyle() const { return m_penStyle; }
    // When the pen-style manager exists and index is at most its number of styles: takes the
    // index and applies the style; otherwise nothing.
    pwLineFont& SetPenStyle(EntData* ent, unsigned char index);
    // Takes over the colour, line style, scale and width of the named style the pen follows.
    pwLineFont& ApplyPenStyle(EntData* ent);

    unsigned char GetLineStyle() const { return m_lineStyle; }
    pwLineFont& SetLineStyle(unsigned char style);
    float GetWidth() const { return m_width; }
    pwLineFont& SetWidth(float width);
    float GetScale() const { return m_scale; }
    pwLineFont& SetScale(float scale);
    RGB8 GetRGB() const { return m_color; }
    pwLineFont& SetRGB(RGB8 const& color);

    unsigned char GetArrowStart() const { return m_arrowStart & PEN_ARROW_KIND; }
    pwLineFont& SetArrowStart(unsigned char kind);
    short QryShowArrowStart() const { return (m_arrowStart & PEN_ARROW_SHOWN) != 0; }
    pwLineFont& ShowArrowStart(short on);
    unsigned char GetArrowEnd() const { return m_arrowEnd & PEN_ARROW_KIND; }
    pwLineFont& SetArrowEnd(unsigned char kind);
    short QryShowArrowEnd() const { return (m_arrowEnd & PEN_ARROW_SHOWN) != 0; }
    pwLineFont& ShowArrowEnd(short on);
    // The whole arrowhead bytes (kind and shown bit), as the file record stores them.
    unsigned char GetArrowStartByte() const { return m_arrowStart; }
    unsigned char GetArrowEndByte() const { return m_arrowEnd; }
    void SetArrowStartByte(unsigned char b) { m_arrowStart = b; }
    void SetArrowEndByte(unsigned char b) { m_arrowEnd = b; }

    // Values not above 1e-6 are ignored by the setters.
    float GetArrowLength() const { return m_arrowLength; }
    pwLineFont& SetArrowLength(float length);
    float GetArrowWidth() const { return m_arrowWidth; }
    pwLineFont& SetArrowWidth(float width);
    float GetDotSize() const { return m_arrowLength; }
    pwLineFont& SetDotSize(float size);

    // The arrowhead is an isosceles triangle of length L and base width W: its side is
    // sqrt(L^2 + W^2/4), its full opening angle 2 atan2(W/2, L) in degrees.
    float GetArrowSide() const;
    pwLineFont& SetArrowSide(float side);
    float GetArrowAngle() const;
    pwLineFont& SetArrowAngle(float degrees);

    unsigned char GetFlagArrowSize(unsigned char mask) const { return m_arrowSizeFlags & mask; }
    pwLineFont& SetFlagArrowSize(unsigned char bits);
    pwLineFont& ResetFlagArrowSize();

    // The "pwLineFont" record; a version above 5 includes the pen-style index. 0 when file is
    // 0, else 1.
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode, short version);
    // The record's fields through a FILEIO_RunReader or FILEIO_StreamReader.
    template <class In> void ReadFields(In& in, short version);

private:
    // Packed: the bytes first, then the floats.
    unsigned char m_penStyle = 0;
    unsigned char m_lineStyle = 0;
    unsigned char m_arrowStart = 1;
    unsigned char m_arrowEnd = 1;
    RGB8 m_color;
    unsigned char m_arrowSizeFlags = 0;
    float m_arrowLength = 0.25f;
    float m_arrowWidth = 0.1f;
    float m_scale = 1.0f;
    float m_width = 1.0f;
};
