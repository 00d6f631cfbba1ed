/*
 * Keeps a pen's bytes and floats consistent while setters change them, and moves pens and colours
 * to and from file records. The setters for line style, width, scale and colour drop the named pen
 * style on a real change, while the arrow setters leave it alone. An arrowhead is stored as length
 * and width only; side and angle are computed from these two, and their setters solve back to
 * both. Writing and reading must agree on field order and on the version test, because the fields
 * are read purely by position.
 */
#include "model/entities/pen.h"

#include "foundation/filestream/fileio.h"

#include <cmath>

namespace {

constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;
constexpr float kTiny = 1e-6f;
constexpr short kPenRecordVersion = 1;

// Maps a colour share of 0 to 1 onto a byte by cutting off the fraction, so 0.5 gives 127.5 and
// then 127, and only 1.0 or more reaches 255. Both limits are tested before the cast because
// converting an out-of-range double to unsigned char is undefined.
unsigned char Channel(double c) {
    if (c > 1.0) return 255;
    // Below zero, or no number at all (a damaged file's colour).
    if (!(c > 0.0)) return 0;
    return static_cast<unsigned char>(c * 255.0);
}

} // namespace

void RGB8::Set(double r, double g, double b) {
    red = Channel(r);
    green = Channel(g);
    blue = Channel(b);
}

void RGB8::Set(RGBFloat const& c) {
    Set(c.red, c.green, c.blue);
}

short RGB8::Write(long file, char mode) const {
    if (!file) return 0;
    FILEIO_write_start(file, mode, "RGB8");
    // The bytes travel as char, which may be signed: 200 can go out as -56, and the cast in Read
    // turns it back into 200.
    FILEIO_write_char(file, mode, static_cast<char>(red));
    FILEIO_write_char(file, mode, static_cast<char>(green));
    FILEIO_write_char(file, mode, static_cast<char>(blue));
    FILEIO_write_end(file, mode);
    return 1;
}

short RGB8::Read(long file, char mode) {
    if (!file) return 0;
    FILEIO_read_start(file, mode);
    red = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    green = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    blue = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    FILEIO_read_end(file, mode);
    return 1;
}

void RGBFloat::Set(RGB8 const& c) {
    // Dividing by 255.0 rather than 255 keeps the division in floating point; 255 becomes exactly
    // 1.0 and 51 becomes 0.2.
    red = c.red / 255.0;
    green = c.green / 255.0;
    blue = c.blue / 255.0;
}

// Writes three bare doubles without a record around them; the overload with a tag adds the start
// and end. Data written by one form must be read by the matching form.
short RGBFloat::Write(long file, char mode) const {
    if (!file) return 0;
    FILEIO_write_double(file, mode, red);
    FILEIO_write_double(file, mode, green);
    FILEIO_write_double(file, mode, blue);
    return 1;
}

short RGBFloat::Read(long file, char mode) {
    if (!file) return 0;
    red = FILEIO_read_double(file, mode);
    green = FILEIO_read_double(file, mode);
    blue = FILEIO_read_double(file, mode);
    return 1;
}

short RGBFloat::Write(long file, char mode, char const* tag) const {
    if (!file) return 0;
    FILEIO_write_start(file, mode, tag);
    Write(file, mode);
    FILEIO_write_end(file, mode);
    return 1;
}

short RGBFloat::Read(long file, char mode, char const* tag) {
    if (!file) return 0;
    (void)tag; // the reader does not compare tags
    FILEIO_read_start(file, mode);
    Read(file, mode);
    FILEIO_read_end(file, mode);
    return 1;
}

pwLineFont& pwLineFont::SetLineStyle(unsigned char style) {
    // Setting the value the pen already has keeps its named style; only a different one clears the
    // index.
    if (style != m_lineStyle) {
        m_lineStyle = style;
        m_penStyle = 0;
    }
    return *this;
}

pwLineFont& pwLineFont::SetWidth(float width) {
    if (width != m_width) {
        m_width = width;
        m_penStyle = 0;
    }
    return *this;
}

pwLineFont& pwLineFont::SetScale(float scale) {
    if (scale != m_scale) {
        m_scale = scale;
        m_penStyle = 0;
    }
    return *this;
}

pwLineFont& pwLineFont::SetRGB(RGB8 const& color) {
    if (color != m_color) {
        m_color = color;
        m_penStyle = 0;
    }
    return *this;
}

pwLineFont& pwLineFont::SetArrowStart(unsigned char kind) {
    // Bit 7 comes from the old byte and bits 0-6 from the argument, so a new kind cannot show or
    // hide the arrow. With 0x81 stored, kind 3 gives 0x83.
    m_arrowStart =
        static_cast<unsigned char>((m_arrowStart & PEN_ARROW_SHOWN) | (kind & PEN_ARROW_KIND));
    return *this;
}

pwLineFont& pwLineFont::ShowArrowStart(short on) {
    // Hiding keeps the kind for the next time the arrow is shown: 0x83 becomes 0x03, and showing
    // it again restores 0x83.
    m_arrowStart = static_cast<unsigned char>(on ? (m_arrowStart | PEN_ARROW_SHOWN)
                                                 : (m_arrowStart & PEN_ARROW_KIND));
    return *this;
}

pwLineFont& pwLineFont::SetArrowEnd(unsigned char kind) {
    m_arrowEnd =
        static_cast<unsigned char>((m_arrowEnd & PEN_ARROW_SHOWN) | (kind & PEN_ARROW_KIND));
    return *this;
}

pwLineFont& pwLineFont::ShowArrowEnd(short on) {
    m_arrowEnd = static_cast<unsigned char>(on ? (m_arrowEnd | PEN_ARROW_SHOWN)
                                               : (m_arrowEnd & PEN_ARROW_KIND));
    return *this;
}

pwLineFont& pwLineFont::SetArrowLength(float length) {
    // A NaN fails this comparison too, so it leaves the old length in place.
    if (length > kTiny) m_arrowLength = length;
    return *this;
}

pwLineFont& pwLineFont::SetArrowWidth(float width) {
    if (width > kTiny) m_arrowWidth = width;
    return *this;
}

pwLineFont& pwLineFont::SetDotSize(float size) {
    // Dot size and arrow length share one field, so setting either changes both.
    return SetArrowLength(size);
}

float pwLineFont::GetArrowSide() const {
    double l = m_arrowLength, w = m_arrowWidth;
    return static_cast<float>(std::sqrt(l * l + w * w / 4.0));
}

float pwLineFont::GetArrowAngle() const {
    // With length 0.25 and width 0.1 this is 2 atan2(0.05, 0.25), about 22.62 degrees.
    return static_cast<float>(2.0 * std::atan2(m_arrowWidth / 2.0, double(m_arrowLength)) *
                              kDegPerRad);
}

pwLineFont& pwLineFont::SetArrowAngle(float degrees) {
    // Written as a negated range so that NaN is rejected as well. At 180 degrees the triangle
    // would have no length.
    if (!(degrees > kTiny && degrees < 180.0f)) return *this;
    // The side is taken before either field changes, since it is what stays fixed while the angle
    // opens. From length 0.25 and width 0.1 the side is about 0.255; 60 degrees then gives length
    // 0.221 and width 0.255.
    const float side = GetArrowSide();
    const double half = degrees / 2.0 * kRadPerDeg;
    const double length = std::cos(half) * side;
    const double width = 2.0 * side * std::sin(half);
    if (length > kTiny) m_arrowLength = static_cast<float>(length);
    if (width > kTiny) m_arrowWidth = static_cast<float>(width);
    return *this;
}

pwLineFont& pwLineFont::SetArrowSide(float side) {
    if (!(side > kTiny)) return *this;
    // Here the angle stays fixed and the triangle is scaled, so doubling the side doubles both
    // length and width. The angle must be read before the two fields are overwritten.
    const double half = GetArrowAngle() / 2.0 * kRadPerDeg;
    const double length = std::cos(half) * side;
    const double width = 2.0 * side * std::sin(half);
    if (length > kTiny) m_arrowLength = static_cast<float>(length);
    if (width > kTiny) m_arrowWidth = static_cast<float>(width);
    return *this;
}

pwLineFont& pwLineFont::SetFlagArrowSize(unsigned char bits) {
    // Bits only accumulate: 1 followed by 2 leaves 3. ResetFlagArrowSize clears them together.
    m_arrowSizeFlags = static_cast<unsigned char>(m_arrowSizeFlags | bits);
    return *this;
}

pwLineFont& pwLineFont::ResetFlagArrowSize() {
    m_arrowSizeFlags = 0;
    return *this;
}

// The arrow-size flags are not part of the record. A change of field order or of the version test
// here needs the same change in ReadFields.
short pwLineFont::Write(long file, char mode, short version) const {
    if (!file) return 0;
    FILEIO_write_start(file, mode, "pwLineFont");
    if (version > 5) {
        FILEIO_write_short(file, mode, kPenRecordVersion);
        FILEIO_write_char(file, mode, static_cast<char>(m_penStyle));
    }
    FILEIO_write_char(file, mode, static_cast<char>(m_lineStyle));
    FILEIO_write_char(file, mode, static_cast<char>(m_arrowStart));
    FILEIO_write_char(file, mode, static_cast<char>(m_arrowEnd));
    m_color.Write(file, mode);
    FILEIO_write_float(file, mode, m_scale);
    FILEIO_write_float(file, mode, m_width);
    FILEIO_write_float(file, mode, m_arrowLength);
    FILEIO_write_float(file, mode, m_arrowWidth);
    FILEIO_write_end(file, mode);
    return 1;
}

// Assigns the members directly instead of using the setters. The pen-style index is read first,
// and a setter called for a later field could reset it to 0. For version 5 or below the index
// keeps the value it had before the call.
template <class In> void pwLineFont::ReadFields(In& in, short version) {
    in.Start();
    if (version > 5) {
        in.Short(); // the pen record's own version
        m_penStyle = static_cast<unsigned char>(in.Char());
    }
    m_lineStyle = static_cast<unsigned char>(in.Char());
    m_arrowStart = static_cast<unsigned char>(in.Char());
    m_arrowEnd = static_cast<unsigned char>(in.Char());
    // The colour is a nested record with its own start and end, as RGB8::Write produces it.
    in.Start();
    m_color.red = static_cast<unsigned char>(in.Char());
    m_color.green = static_cast<unsigned char>(in.Char());
    m_color.blue = static_cast<unsigned char>(in.Char());
    in.End();
    m_scale = in.Float();
    m_width = in.Float();
    m_arrowLength = in.Float();
    m_arrowWidth = in.Float();
    in.End();
}
// The template body is visible only in this source file, so other files can link only against the
// reader types instantiated here. A new reader type needs its own line.
template void pwLineFont::ReadFields(FILEIO_RunReader&, short);
template void pwLineFont::ReadFields(FILEIO_StreamReader&, short);

short pwLineFont::Read(long file, char mode, short version) {
    if (!file) return 0;
    FILEIO_StreamReader in(file, mode);
    ReadFields(in, version);
    return 1;
}
