/*
 * Builds ClarisCAD drawings as byte strings in memory, so that tests need no sample files. A
 * Writer collects pens, styles, extension records, texts and layers of objects, and Bytes lays
 * them out in file order with the sizes and offsets worked out. The Add calls return the numbers
 * or table positions that later records use to refer to what was added, so a pen, style, text or
 * extension is added before the object that uses it. The static record builders mirror the field
 * order of the Read methods in ClarisRecords.cpp.
 */
#include "model/exchange/clariscad/testing/ClarisWriter.h"

#include <algorithm>
#include <cmath>

namespace ClarisTest {

int32_t Fix(double points) {
    // Gives 16.16 fixed point, so 1.5 becomes 98304. The value must stay below 32768 in size to
    // fit the 32 bits.
    return int32_t(std::lround(points * 65536.0));
}

void Put16(std::string& out, int value) {
    // High byte first, whatever the byte order of the machine: 258 is written as 1, 2. Bits above
    // the low 16 are dropped.
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void Put32(std::string& out, int64_t value) {
    // Keeps the low 32 bits, so negative numbers come out in two's complement and sizes can be
    // passed without a cast.
    const uint32_t v = uint32_t(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

void PutPnt(std::string& out, double v, double h) {
    // The vertical coordinate precedes the horizontal one, in points as well as in rectangles.
    Put32(out, Fix(v));
    Put32(out, Fix(h));
}

void PutRect(std::string& out, double top, double left, double bottom, double right) {
    for (double x : {top, left, bottom, right})
        Put32(out, Fix(x));
}

void Patch32(std::string& bytes, size_t offset, int64_t value) {
    std::string v;
    Put32(v, value);
    // Overwrites four bytes in place. They must lie wholly inside the string: near the end,
    // replace would lengthen it, and an offset past the end throws.
    bytes.replace(offset, 4, v);
}

void Patch16(std::string& bytes, size_t offset, int value) {
    std::string v;
    Put16(v, value);
    bytes.replace(offset, 2, v);
}

int Writer::AddPen(double width) {
    m_pens.push_back(Fix(width));
    // Pens are numbered from 1, while AddStyle numbers from 0.
    return int(m_pens.size());
}

int Writer::AddStyle(int font, int face, int size) {
    m_styles.push_back({font, face, size});
    return int(m_styles.size()) - 1;
}

int64_t Writer::AddExt(const std::string& record) {
    m_ext.push_back(record);
    // This is the position of the record's entry in the offset table, not of the record itself.
    // The leading base takes four bytes, so the first record answers 4 and the second 8, and 0
    // never refers to a record.
    return 4 + 4 * int64_t(m_ext.size() - 1);
}

int64_t Writer::AddText(const std::string& chars) {
    m_text.push_back(chars);
    return 4 + 4 * int64_t(m_text.size() - 1);
}

void Writer::AddLayer() {
    m_layers.emplace_back();
}

void Writer::Add(const Object& object) {
    // Objects go to the newest layer, and the first one is made on demand.
    if (m_layers.empty()) AddLayer();
    m_layers.back().push_back(object);
}

namespace {

// An offset table (base 0, one entry per record) followed by the records; texts get the
// 8 bytes the reader skips before their characters.
std::string Block(const std::vector<std::string>& records, bool text) {
    std::string out;
    Put32(out, 0);
    // The first record starts right after the table. Two records of 10 and 6 bytes give a 12-byte
    // table with entries 12 and 22; as texts the second entry is 30, since the filler counts too.
    int64_t at = 4 + 4 * int64_t(records.size());
    for (const std::string& r : records) {
        Put32(out, at);
        at += int64_t(r.size()) + (text ? 8 : 0);
    }
    for (const std::string& r : records) {
        if (text) out.append(8, '\0');
        out += r;
    }
    return out;
}

// Writes 32 bytes: 16 of rectangle, four shorts and two longs. The layer records in Bytes multiply
// by this size, so both must change together.
std::string Header(const Object& o) {
    std::string out;
    PutRect(out, o.top, o.left, o.bottom, o.right);
    Put16(out, o.flags);
    Put16(out, o.pen);
    Put16(out, o.colour);
    Put16(out, o.fill);
    Put32(out, o.data);
    Put32(out, 0);
    return out;
}

} // namespace

std::string Writer::Bytes() const {
    std::string out;
    if (prefix) out.append(128, 'P');
    out += magic.substr(0, 4);
    // Pads a short signature with spaces, so that the fields after it keep their places.
    out.append(4 - std::min<size_t>(4, magic.size()), ' ');
    Put16(out, 1);
    Put16(out, 0);
    out.append(120, '\0');
    out.append(128, '\0'); // system information

    // The blocks are built before anything that follows them in the code, because the fixed part
    // has to state their sizes. Those not filled below stay empty with size 0.
    std::vector<std::string> blocks(9);
    for (const auto& layer : m_layers) {
        std::string record;
        Put32(record, 0);
        Put32(record, 0);
        // A layer record is 128 bytes long. It holds the number of its objects here and the byte
        // length of their headers further down.
        Put32(record, int64_t(layer.size()));
        record.append(16 + 44 + 44, '\0');
        Put32(record, 0);
        Put32(record, int64_t(layer.size()) * 32);
        Put32(record, 0);
        blocks[0] += record;
    }
    blocks[5] = Block(m_ext, false);
    blocks[6] = Block(m_text, true);

    // The fixed part: 16 shorts, 4 longs, two rectangles, two states, 21 pointers.
    const int shorts[16] = {0,
                            int(m_layers.size()),
                            0,
                            int(m_pens.size()),
                            int(m_styles.size()),
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            1,
                            1};
    for (int s : shorts)
        Put16(out, s);
    out.append(16 + 16 + 16 + 40 + 40 + 20 + 20, '\0');
    // Nine sizes in block order; a block's length is written here before its contents appear.
    for (const std::string& b : blocks)
        Put32(out, int64_t(b.size()));
    Put32(out, 0);
    Put32(out, 0);

    for (int32_t width : m_pens) {
        Put32(out, 0);
        Put32(out, width);
        Put16(out, 0);
        Put16(out, 0);
    }
    for (const auto& s : m_styles) {
        // Nine shorts make the 18 bytes of ciSTElement: font, face and size are the 4th to 6th,
        // and the last three are the colour, here zero.
        for (int v : {0, 0, 0, s[0], s[1], s[2], 0, 0, 0})
            Put16(out, v);
    }
    // The object headers stand between block 7 and block 8. They run on from layer to layer
    // without a separator, so the counts in the layer records divide them.
    for (int b = 0; b < 8; ++b)
        out += blocks[size_t(b)];
    for (const auto& layer : m_layers)
        for (const Object& o : layer)
            out += Header(o);
    out += blocks[8];
    return out;
}

std::string Writer::LinExt(int32_t flags, double top, double left, double bottom, double right) {
    std::string out;
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, flags);
    Put32(out, 0);
    PutRect(out, top, left, bottom, right);
    return out;
}

std::string Writer::ArwPly(double v0, double h0, double v1, double h1, double v2, double h2) {
    std::string out;
    PutPnt(out, v0, h0);
    PutPnt(out, v1, h1);
    PutPnt(out, v2, h2);
    return out;
}

std::string Writer::RctExt(int32_t size, double rotation, double top, double left, double bottom,
                           double right, double dh, double dv) {
    std::string out;
    Put32(out, 0);
    Put32(out, size);
    Put32(out, 0);
    // The rotation is fixed point like the coordinates, while the size before it is written as a
    // plain integer.
    Put32(out, Fix(rotation));
    PutRect(out, top, left, bottom, right);
    Put32(out, Fix(dh));
    Put32(out, Fix(dv));
    return out;
}

std::string Writer::ArcExt(double start, double arc, double sv, double sh, double ev, double eh,
                           double top, double left, double bottom, double right) {
    std::string out;
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, Fix(start));
    Put32(out, Fix(arc));
    PutPnt(out, sv, sh);
    PutPnt(out, ev, eh);
    PutRect(out, top, left, bottom, right);
    return out;
}

std::string Writer::PolyRec(const std::vector<std::pair<double, double>>& vertices) {
    std::string out;
    Put32(out, 0);
    // The length counts the 12 leading bytes as well as 8 per vertex, so three vertices give 36.
    Put32(out, 12 + 8 * int64_t(vertices.size()));
    Put32(out, 0);
    for (const auto& [v, h] : vertices)
        PutPnt(out, v, h);
    return out;
}

std::string Writer::TxtRec(int64_t textIndex, int just, int length, int runOffset) {
    std::string out;
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, textIndex);
    // The second short is the justification code that ConvertToText reads as shorts[1].
    for (int s : {0, just, length, runOffset, 0})
        Put16(out, s);
    return out;
}

std::string Writer::StyleRun(int start, int style) {
    std::string out;
    Put16(out, start);
    Put16(out, style);
    return out;
}

std::string SampleDrawing(bool prefix) {
    Writer w;
    w.prefix = prefix;
    // The pens get the numbers 1 and 2, and the style below gets 0.
    const int thick = w.AddPen(2.0), thin = w.AddPen(0.0);
    const int style = w.AddStyle(3, 0, 24);

    w.AddLayer();
    Object line{72, 72, 144, 216, 2 | kExtended, thin, Colour(3), 0, 0};
    // The arrowhead follows the 32 bytes of the line extension in the same record. Its longest
    // side is 14.14 points.
    line.data =
        w.AddExt(Writer::LinExt(3 | (5 << 16), 0, 0, 72, 144) + Writer::ArwPly(0, 0, 0, 10, 10, 0));
    w.Add(line);
    w.Add(Object{0, 0, 72, 144, 3, thick, Colour(5), 0, 0});
    w.Add(Object{200, 0, 242, 102, 4 | kRoundEnds, thick, Colour(4), 0, 0});

    w.AddLayer();
    w.Add(Object{0, 300, 72, 444, 5, thin, Colour(7), 0, 0});
    // Put32 appends, so the fraction lands after these 12 zero bytes and the arc extension starts
    // at byte 28. The eight points after it bring the record to 144 bytes.
    std::string arc(12, '\0');
    Put32(arc, Fix(0.5));
    arc.append(12, '\0');
    // A quarter of a circle of radius 72 around (72, 72), running from the top of the box to its
    // right side.
    arc += Writer::ArcExt(90, 90, 0, 72, 72, 144, 0, 0, 144, 144);
    for (int i = 0; i < 8; ++i)
        PutPnt(arc, i == 7 ? 144 : 0, i == 7 ? 144 : 0);
    Object rotated{300, 300, 444, 444, 6 | kExtended | kRotated, thin, 0, 0, 0};
    rotated.data = w.AddExt(arc);
    w.Add(rotated);
    Object poly{500, 0, 600, 100, 8 | kClosed | kExtended, thin, Colour(8), 0, 0};
    poly.data = w.AddExt(Writer::PolyRec({{0, 0}, {0, 100}, {100, 50}}));
    w.Add(poly);
    Object freeCurve{500, 200, 600, 300, 7, thin, Colour(3), 0, 0};
    freeCurve.data = w.AddExt(Writer::PolyRec({{0, 0}, {50, 50}, {0, 100}}));
    w.Add(freeCurve);

    w.AddLayer();
    w.Add(Object{10, 20, 30, 60, 14, thin, 0, 0, 0});
    Object text{100, 100, 124, 160, 1 | kExtended, thin, 0, 0, 0};
    // AddText runs first and its answer is stored in the record. The length 5 matches "Hello", and
    // the two zero bytes move the style run from byte 22 to byte 24.
    text.data = w.AddExt(Writer::TxtRec(w.AddText("Hello"), 1, 5, 0) + std::string(2, '\0') +
                         Writer::StyleRun(0, style));
    w.Add(text);
    w.Add(Object{0, 0, 0, 0, 26, thin, 0, 0, 0});
    w.Add(Object{700, 0, 772, 72, 2, thin, Colour(5), 0, 0});
    w.Add(Object{0, 0, 0, 0, 26, thin, 0, 0, 0});
    w.Add(Object{700, 100, 700, 100, 14, thin, 0, 0, 0});
    w.Add(Object{0, 0, 0, 0, 27, thin, 0, 0, 0});
    w.Add(Object{0, 0, 0, 0, 27, thin, 0, 0, 0});
    return w.Bytes();
}

} // namespace ClarisTest
