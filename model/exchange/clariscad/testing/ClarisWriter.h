#pragma once
// Lays out ClarisCAD drawing files byte by byte, big-endian, as the reader expects them: the
// header (optionally after a 128-byte prefix), the database's fixed part, the pen and text style
// tables, blocks 1 to 8, each layer's object headers and block 9. Extension records go to
// block 6 and texts to block 7, each behind an offset table entry. No program at hand writes
// this format; the tests and the fuzz seeds are made with this writer.

#include <cstdint>
#include <string>
#include <vector>

namespace ClarisTest {

// 16.16 fixed value of a number of points.
int32_t Fix(double points);

void Put16(std::string& out, int value);
void Put32(std::string& out, int64_t value);
void PutPnt(std::string& out, double v, double h);
void PutRect(std::string& out, double top, double left, double bottom, double right);
// Overwrites the big-endian long or short at offset.
void Patch32(std::string& bytes, size_t offset, int64_t value);
void Patch16(std::string& bytes, size_t offset, int value);

struct Object {
    double top = 0, left = 0, bottom = 0, right = 0; // extents, points
    int flags = 0;                                   // type in bits 0-4
    int pen = 0, colour = 0, fill = 0;
    int64_t data = 0;
};

// Flag bits of the object header.
inline constexpr int kRight = 0x20, kBottom = 0x40, kClosed = 0x20, kRoundEnds = 0x20,
                     kDeleted = 0x200, kExtended = 0x4000, kRotated = 0x8000;
// A colour word carrying a colour index.
inline int Colour(int index) {
    return 0x4000 | index;
}

class Writer {
public:
    bool prefix = false;
    std::string magic = "CAD2";

    // 1-based pen number of a pen of the given width in points.
    int AddPen(double width);
    // 0-based index of a text style.
    int AddStyle(int font, int face, int size);
    // The object-data value that leads to the record in block 6.
    int64_t AddExt(const std::string& record);
    // The text index that leads to the characters in block 7.
    int64_t AddText(const std::string& chars);
    // A new layer (the file's first layer gets the highest number); objects go to the last.
    void AddLayer();
    void Add(const Object& object);

    std::string Bytes() const;
    // Where the database's fixed part starts in Bytes().
    size_t DbOffset() const { return prefix ? 384 : 256; }

    // Extension records.
    static std::string LinExt(int32_t flags, double top, double left, double bottom, double right);
    static std::string ArwPly(double v0, double h0, double v1, double h1, double v2, double h2);
    static std::string RctExt(int32_t size, double rotationRadians, double top, double left,
                              double bottom, double right, double dh, double dv);
    static std::string ArcExt(double start, double arc, double sv, double sh, double ev, double eh,
                              double top, double left, double bottom, double right);
    // Not rotated: long, size, long, then the (v, h) vertices.
    static std::string PolyRec(const std::vector<std::pair<double, double>>& vertices);
    static std::string TxtRec(int64_t textIndex, int just, int length, int runOffset);
    static std::string StyleRun(int start, int style);

private:
    std::vector<int32_t> m_pens;
    std::vector<std::vector<int>> m_styles;
    std::vector<std::string> m_ext, m_text;
    std::vector<std::vector<Object>> m_layers;
};

// The sample drawing of three layers: on the first (layer "2") a red line with both arrows, a
// blue rectangle and a green rounded rectangle; on the second ("1") a cyan oval, a rotated arc,
// a magenta closed polygon and a red free curve; on the third ("0") a point, a text "Hello" and
// a group holding a line and a nested group of a point.
std::string SampleDrawing(bool prefix);

} // namespace ClarisTest
