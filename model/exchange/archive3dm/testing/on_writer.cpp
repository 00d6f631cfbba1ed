/*
 * Builds small 3DM archives in memory for tests and reads them back through the real reader.
 * Output grows in one byte buffer, and a stack of open chunks remembers where each length field
 * sits, so that closing a chunk can add its checksum and patch its length. On top of that lie
 * writers for tables, for class records and for single geometry classes, which nest by calling
 * each other. A file has to be written in archive order: start section, properties, settings, the
 * tables in the order of the version, end mark. ON_TestScene strings these calls together, and
 * ON_TestReadAll walks the same sequence as a reader and reports the step at which it stopped.
 */
#include "model/exchange/archive3dm/testing/on_writer.h"

#include "model/exchange/archive3dm/on_binaryfile.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

// Appends the bytes as they lie in memory, so numbers go out in the byte order of the host. The
// source must not point into m_out, because the insertion may move that buffer.
void ON_TestWriter::Raw(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    m_out.insert(m_out.end(), b, b + n);
}

void ON_TestWriter::Uuid(const char* text) {
    const ON_UUID id = ON_UUID::FromString(text);
    Raw(id.bytes, 16);
}

void ON_TestWriter::Color(int r, int g, int b) {
    const uint32_t v = ON_Color(r, g, b).Value();
    Raw(&v, 4);
}

// The count is in UTF-16 units and includes the closing zero: "Red" gives 4 and then 8 bytes, and
// an empty string gives 1 and a single zero unit. That differs from the bare Int(0) that
// Attributes writes for its strings.
void ON_TestWriter::WString(const std::u16string& s) {
    Int(int32_t(s.size() + 1));
    Raw(s.data(), s.size() * 2);
    Short(0);
}

// Chunk lengths and short chunk values take four or eight bytes depending on the archive version,
// so code that needs the size of the field asks ON_SizeofChunkLength instead of assuming one.
void ON_TestWriter::Length(int64_t v) {
    if (ON_SizeofChunkLength(m_version) == 4) {
        const int32_t w = int32_t(v);
        Raw(&w, 4);
    } else {
        Raw(&v, 8);
    }
}

// Stores the offset of the length field, not of the type code, and writes zero there as a
// placeholder. The length is unknown until the matching End, so each Begin needs exactly one End,
// innermost chunk first.
void ON_TestWriter::Begin(uint32_t tcode) {
    Raw(&tcode, 4);
    m_open.push_back({tcode, m_out.size(), {}});
    Length(0);
}

// Closes the innermost chunk. The order matters: the checksum is appended first, because both the
// range noted in the parent and the stored length have to include it. With 10 own bytes, a nested
// chunk of 20 and 6 more own bytes, the CRC covers 16 bytes and the length becomes 36 + 4 = 40.
void ON_TestWriter::End() {
    // A copy, since pop_back destroys the entry while its offset and nested ranges are still
    // needed.
    const Open o = m_open.back();
    m_open.pop_back();
    const size_t w = size_t(ON_SizeofChunkLength(m_version));
    const size_t data = o.at + w;
    if (o.tcode & TCODE_CRC) {
        // The CRC leaves the nested chunks out, as the archive's own writer does.
        uLong crc = crc32(0L, nullptr, 0);
        size_t from = data;
        for (const auto& [b, e] : o.nested) {
            crc = crc32(crc, m_out.data() + from, uInt(b - from));
            from = e;
        }
        // The stretch after the last nested chunk, or the whole data when nothing was nested.
        crc = crc32(crc, m_out.data() + from, uInt(m_out.size() - from));
        const uint32_t c = uint32_t(crc);
        Raw(&c, 4);
    }
    // The range starts four bytes before the length field, at the type code, so that the parent's
    // CRC skips the header of this chunk as well as its data and checksum. Deeper chunks need no
    // entry in the parent, as they lie inside this range.
    if (!m_open.empty()) m_open.back().nested.push_back({o.at - 4, m_out.size()});
    const int64_t len = int64_t(m_out.size() - data);
    if (w == 4) {
        const int32_t l = int32_t(len);
        std::memcpy(m_out.data() + o.at, &l, 4);
    } else {
        std::memcpy(m_out.data() + o.at, &len, 8);
    }
}

// A chunk without data: the value takes the place of the length. It is entered in the parent's
// nested ranges too, otherwise the parent's CRC would cover it.
void ON_TestWriter::ShortChunk(uint32_t tcode, int64_t value) {
    const size_t at = m_out.size();
    Raw(&tcode, 4);
    Length(value);
    if (!m_open.empty()) m_open.back().nested.push_back({at, m_out.size()});
}

// The header is exactly 32 bytes, 24 of text and 8 for the right-aligned version; the 33rd byte of
// the array only holds the terminator that snprintf adds and is not written. Version 4 appears as
// 4, version 7 as 70.
void ON_TestWriter::StartSection(const char* comment) {
    char head[33];
    // Versions from 5 are stored as 50, 60, 70 and 80.
    std::snprintf(head, sizeof head, "3D Geometry File Format %8d",
                  m_version >= 5 ? m_version * 10 : m_version);
    Raw(head, 32);
    Begin(TCODE_COMMENTBLOCK);
    Raw(comment, std::strlen(comment));
    End();
}

void ON_TestWriter::Properties() {
    BeginTable(TCODE_PROPERTIES_TABLE);
    // The library version rhino3dm writes: a date up to version 5, the encoded form after.
    ShortChunk(TCODE_PROPERTIES_OPENNURBS_VERSION, m_version >= 6 ? 2417003088 : 202402138);
    EndTable();
}

namespace {

// Any unit system not listed, metres among them, counts as one metre per unit.
double MetersPerUnit(int unitSystem) {
    switch (unitSystem) {
    case ON_microns:
        return 1e-6;
    case ON_millimeters:
        return 1e-3;
    case ON_centimeters:
        return 1e-2;
    case ON_kilometers:
        return 1e3;
    case ON_inches:
        return 0.0254;
    case ON_feet:
        return 0.3048;
    case ON_yards:
        return 0.9144;
    case ON_miles:
        return 1609.344;
    default:
        return 1.0;
    }
}

} // namespace

// The unit system changes only this record. Coordinates written later are not scaled, so the same
// numbers mean different sizes under different units.
void ON_TestWriter::Settings(int unitSystem) {
    BeginTable(TCODE_SETTINGS_TABLE);
    Begin(TCODE_SETTINGS_UNITSANDTOLS);
    Int(102);
    Int(unitSystem);
    Double(0.001);
    Double(0.017453292519943295); // a degree
    Double(0.01);
    Int(0), Int(3); // decimal display, three places
    Double(MetersPerUnit(unitSystem));
    WString(u""); // custom unit name
    End();
    EndTable();
}

// Leaves two chunks open, the class and its data, so that the caller can write the data straight
// away. EndClass closes both and has to follow before anything else is written at the outer level.
void ON_TestWriter::BeginClass(const char* classId) {
    Begin(TCODE_OPENNURBS_CLASS);
    Begin(TCODE_OPENNURBS_CLASS_UUID);
    Uuid(classId);
    End();
    Begin(TCODE_OPENNURBS_CLASS_DATA);
}

// The end marker goes between the two closings because it belongs to the class chunk and not to
// the class data.
void ON_TestWriter::EndClass() {
    End();
    ShortChunk(TCODE_OPENNURBS_CLASS_END, 0);
    End();
}

void ON_TestWriter::Layer(const std::u16string& name, int r, int g, int b, bool visible,
                          bool locked) {
    Begin(TCODE_LAYER_RECORD);
    BeginClass("95809813-E985-11d3-BFE5-0010830122F0");
    Version(1, 4);
    // One number for both states, in which hidden wins over locked: a layer that is hidden and
    // locked gets 1. The lock is not lost, since the separate byte further down carries it.
    Int(visible ? (locked ? 2 : 0) : 1);
    Int(0), Int(0), Int(-1), Int(0);
    Color(r, g, b);
    Short(0), Short(0), Double(0), Double(1);
    WString(name);
    Char(visible ? 1 : 0);
    Int(-1);                   // line type
    Color(0, 0, 0), Double(0); // plot colour and weight
    Char(locked ? 1 : 0);
    EndClass();
    End();
}

// Writes the attributes chunk in one of two layouts: a list of numbered items from version 5, a
// fixed sequence of fields before that. The mode is 0 normal, 1 hidden, 2 locked, and the colour
// source 0 layer, 1 object. The object colour is written either way, even when the source says to
// take the layer's.
void ON_TestWriter::Attributes(int layer, int mode, int colourSource) {
    Begin(TCODE_OBJECT_RECORD_ATTRIBUTES);
    if (m_version >= 5) {
        // The item form: only what differs from the defaults, a group list among them.
        Version(2, 1);
        Uuid("00000000-0000-0000-0000-000000000001");
        Int(layer);
        // Each item is a number byte followed by its value, without a length, so an item must be
        // written with exactly the size its number implies or the following ones are misread.
        Char(6), Color(0, 128, 255);
        if (mode) Char(12), Char(static_cast<unsigned char>(mode));
        if (colourSource) Char(13), Char(static_cast<unsigned char>(colourSource));
        Char(18), Int(2), Int(0), Int(1);
        // A zero in place of an item number ends the list.
        Char(0);
        End();
        return;
    }
    // Version 1.8, as rhino3dm writes it for these archives (it drops the objects of older
    // minor versions): the 1.0 fields, the URL, the groups, the visibility, then the later
    // fields at their defaults and the material references chunk, copied from its files.
    Version(1, 8);
    Uuid("00000000-0000-0000-0000-000000000001");
    Int(layer), Int(-1);
    Color(0, 128, 255);
    Short(0), Short(0), Double(0), Double(1);
    Int(1);
    Char(static_cast<unsigned char>(mode)), Char(static_cast<unsigned char>(colourSource)), Char(0),
        Char(0);
    Int(0);                  // name
    Int(0);                  // URL
    Int(0);                  // groups
    // Visibility is stored a second time beside the mode and has to agree with it; only hidden (1)
    // clears it, a locked object stays visible.
    Char(mode == 1 ? 0 : 1); // visible
    static const unsigned char later[31] = {0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0,
                                            0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
    Raw(later, sizeof later);
    Begin(TCODE_ANONYMOUS_CHUNK);
    static const unsigned char refs[19] = {1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    Raw(refs, sizeof refs);
    End();
    End();
}

void ON_TestWriter::PointClass(double x, double y, double z) {
    BeginClass("C3101A1D-F157-11d3-BFE7-0010830122F0");
    Version(1, 0);
    Point(x, y, z);
    EndClass();
}

// The parameter runs from 0 to 1 whatever the length of the line. BoxBrepClass passes a dimension
// of 2 for its trim curves, whose points lie in the (u, v) square with z at zero.
void ON_TestWriter::LineClass(ON_3dPoint a, ON_3dPoint b, int dim) {
    BeginClass("4ED7D4DB-E947-11d3-BFE5-0010830122F0");
    Version(1, 0);
    Point(a.x, a.y, a.z), Point(b.x, b.y, b.z);
    Double(0), Double(1), Int(dim);
    EndClass();
}

// An empty weight list makes the curve non-rational; otherwise there must be a weight for every
// point. The knot list follows the archive's convention of order + points - 2 entries and is
// written unchecked: a cubic (order 4) with 4 points takes 6 knots.
void ON_TestWriter::NurbsCurveClass(int order, const std::vector<double>& knots,
                                    const std::vector<ON_3dPoint>& points,
                                    const std::vector<double>& weights) {
    BeginClass("4ED7D4DD-E947-11d3-BFE5-0010830122F0");
    Version(1, 0);
    const bool rational = !weights.empty();
    Int(3), Int(rational ? 1 : 0), Int(order), Int(int32_t(points.size())), Int(0), Int(0);
    for (int i = 0; i < 6; ++i)
        Double(0);
    Int(int32_t(knots.size()));
    for (double k : knots)
        Double(k);
    Int(int32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        const double w = rational ? weights[i] : 1.0;
        // Rational points are stored homogeneous, as ON_NurbsCurve::CV returns them: (2, 0, 0)
        // with weight 0.5 is written as (1, 0, 0, 0.5). Without weights w is 1 and the fourth
        // number is left out.
        Point(points[i].x * w, points[i].y * w, points[i].z * w);
        if (rational) Double(w);
    }
    EndClass();
}

// Joins consecutive corners by lines, each a complete class record nested in the data of the
// polycurve. Four corners give 3 segments and the parameters 0, 1, 2, 3, one more than there are
// segments. The path is not closed unless the last corner repeats the first.
void ON_TestWriter::PolyCurveOfLines(const std::vector<ON_3dPoint>& corners) {
    BeginClass("4ED7D4E0-E947-11d3-BFE5-0010830122F0");
    Version(1, 0);
    const int n = int(corners.size()) - 1;
    Int(n), Int(0), Int(0);
    for (int i = 0; i < 6; ++i)
        Double(0);
    Int(n + 1);
    for (int i = 0; i <= n; ++i)
        Double(i);
    for (int i = 0; i < n; ++i)
        LineClass(corners[size_t(i)], corners[size_t(i) + 1]);
    EndClass();
}

void ON_TestWriter::ArcCurveClass() {
    // A circle of radius 12.7 about the origin, as rhino3dm writes one: plane, radius, three
    // points on it, the angles, the curve domain and the dimension.
    const double r = 12.7, pi2 = 6.283185307179586;
    BeginClass("CF33BE2A-09B4-11d4-BFFB-0010830122F0");
    Version(1, 0);
    Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(0, 0, 1);
    Double(0), Double(0), Double(1), Double(0);
    Double(r);
    Point(r, 0, 0), Point(0, r, 0), Point(-r, 0, 0);
    Double(0), Double(pi2);
    // The domain is the arc length, 2π · 12.7 or about 79.8, and so differs from the angle range
    // written just before.
    Double(0), Double(pi2 * r);
    Int(3);
    EndClass();
}

// Writes a closed cube from the origin to (size, size, size), its faces either plane surfaces or
// bilinear NURBS surfaces. Edges and trims are first derived from the corner table, then the
// arrays are written in the fixed order 2D curves, 3D curves, surfaces, vertices, edges, trims,
// loops, faces. They refer to each other by position alone, so the order of entries in one array
// must match the indices written in the others.
void ON_TestWriter::BoxBrepClass(double size, bool planes) {
    // Corners c0, c1, c2, c3 of each face at (u, v) = (0,0), (1,0), (1,1), (0,1), outward.
    static const int faces[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
    };
    static const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static const int iso[4] = {4, 5, 6, 3}; // south, east, north, west
    // Packs a corner into an index with x, y and z as bits 0, 1 and 2; the next lambda unpacks it.
    // Corner (1, 0, 1) is vertex 5, which lies at (size, 0, size).
    auto vertex = [](const int* c) { return c[0] + 2 * c[1] + 4 * c[2]; };
    auto at = [size](int v) {
        return ON_3dPoint{size * (v & 1), size * (v >> 1 & 1), size * (v >> 2 & 1)};
    };
    struct Edge {
        int a, b;
        std::vector<int> trims;
    };
    std::vector<Edge> edges;
    struct Trim {
        int edge, a, b, side, face;
        bool reversed;
    };
    std::vector<Trim> trims;
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            const int a = vertex(faces[f][k]), b = vertex(faces[f][(k + 1) % 4]);
            int e = -1;
            bool reversed = false;
            // Looks for an edge between the same two vertices in either direction. As all faces
            // wind outward, neighbours run along a shared edge in opposite directions: face 0
            // creates edge 3 from vertex 1 to 0, and the first side of face 2 runs from 0 to 1 and
            // finds it reversed. The 24 trims thus end up on 12 edges with two trims each.
            for (size_t i = 0; i < edges.size(); ++i)
                if ((edges[i].a == a && edges[i].b == b) || (edges[i].a == b && edges[i].b == a)) {
                    e = int(i);
                    reversed = edges[i].a != a;
                }
            if (e < 0) {
                e = int(edges.size());
                edges.push_back({a, b, {}});
            }
            // Must come before the push below, as the current size of trims is the index the new
            // trim will get.
            edges[size_t(e)].trims.push_back(int(trims.size()));
            trims.push_back({e, a, b, k, f, reversed});
        }
    // Opens the chunk of one array with its version and entry count. The caller writes the entries
    // and closes it with End.
    auto beginArray = [this](int minor, int n) {
        Begin(TCODE_ANONYMOUS_CHUNK);
        Version(1, minor);
        Int(n);
    };
    BeginClass("60B5DBC5-E660-11d3-BFE4-0010830122F0");
    Version(3, 2);
    beginArray(0, int(trims.size()));
    for (const Trim& t : trims) {
        Int(1);
        // The trim curve is one side of the unit square, which fits because both kinds of surface
        // written below have the domain 0 to 1 in u and v.
        const double* p = uv[t.side];
        const double* q = uv[(t.side + 1) % 4];
        LineClass({p[0], p[1], 0}, {q[0], q[1], 0}, 2);
    }
    End();
    beginArray(0, int(edges.size()));
    for (const Edge& e : edges) {
        Int(1);
        LineClass(at(e.a), at(e.b));
    }
    End();
    beginArray(0, 6);
    for (const auto& face : faces) {
        Int(1);
        const ON_3dPoint c0 = at(vertex(face[0])), c1 = at(vertex(face[1])),
                         c2 = at(vertex(face[2])), c3 = at(vertex(face[3]));
        if (!planes) {
            // The points go u-major with v running fastest, (0,0), (0,1), (1,0), (1,1), hence c3
            // before c1.
            NurbsSurfaceClass(2, 2, 2, 2, {0, 1}, {0, 1}, {c0, c3, c1, c2});
            continue;
        }
        // Face sides have length size, so dividing by it gives unit axes; size must not be zero
        // here. The extents of 0 to size below bring the length back, and the normal is the cross
        // product x × y, which points out of the box.
        const ON_3dPoint x{(c1.x - c0.x) / size, (c1.y - c0.y) / size, (c1.z - c0.z) / size};
        const ON_3dPoint y{(c3.x - c0.x) / size, (c3.y - c0.y) / size, (c3.z - c0.z) / size};
        BeginClass("4ED7D4DF-E947-11d3-BFE5-0010830122F0");
        Version(1, 1);
        Point(c0.x, c0.y, c0.z), Point(x.x, x.y, x.z), Point(y.x, y.y, y.z);
        Point(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x);
        for (int k = 0; k < 4; ++k)
            Double(0);
        Double(0), Double(1), Double(0), Double(1);
        Double(0), Double(size), Double(0), Double(size);
        EndClass();
    }
    End();
    beginArray(0, 8);
    for (int v = 0; v < 8; ++v) {
        Int(v);
        const ON_3dPoint p = at(v);
        Point(p.x, p.y, p.z);
        Int(0);
        Double(0);
    }
    End();
    beginArray(0, int(edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
        // Edge i uses 3D curve i, since those curves were written in edge order and run from the
        // same start vertex to the same end vertex.
        Int(int(i)), Int(int(i)), Int(0), Double(0), Double(1);
        Int(edges[i].a), Int(edges[i].b);
        Int(int(edges[i].trims.size()));
        for (int t : edges[i].trims)
            Int(t);
        Double(0.001);
        if (m_version >= 3) Double(0), Double(1);
    }
    End();
    beginArray(0, int(trims.size()));
    for (size_t i = 0; i < trims.size(); ++i) {
        const Trim& t = trims[i];
        // Trim i likewise uses 2D curve i.
        Int(int(i)), Int(int(i)), Double(0), Double(1), Int(t.edge), Int(t.a), Int(t.b);
        // The last number is the loop of the trim. The face index serves, because every face has
        // exactly one loop and loop f belongs to face f.
        Int(t.reversed ? 1 : 0), Int(2), Int(iso[t.side]), Int(t.face);
        Double(0.001), Double(0.001);
        // Both branches fill 48 bytes, two doubles and 32 bytes or six doubles, so only the layout
        // of the trim record changes with the version and not its size.
        if (m_version >= 3) {
            Double(0), Double(1);
            for (int k = 0; k < 32; ++k)
                Char(0);
        } else {
            for (int k = 0; k < 6; ++k)
                Double(0);
        }
        Double(0), Double(0);
    }
    End();
    beginArray(0, 6);
    for (int f = 0; f < 6; ++f) {
        Int(f), Int(4);
        // Relies on the trims having been collected face by face and side by side: loop 2 owns
        // trims 8 to 11.
        for (int k = 0; k < 4; ++k)
            Int(4 * f + k);
        Int(1), Int(f);
    }
    End();
    // The only array with minor version 1, which goes with the list of ids, one per face, after
    // the entries.
    beginArray(1, 6);
    for (int f = 0; f < 6; ++f)
        Int(f), Int(1), Int(f), Int(f), Int(0), Int(0);
    for (int f = 0; f < 6; ++f)
        Uuid("00000000-0000-0000-0000-000000000002");
    End();
    Point(0, 0, 0), Point(size, size, size);
    for (int k = 0; k < 2; ++k) {
        Begin(TCODE_ANONYMOUS_CHUNK);
        for (int f = 0; f < 6; ++f)
            Char(0);
        End();
    }
    Int(1);
    EndClass();
}

// Writes a non-rational surface. There must be n0 · n1 points, the second direction running
// fastest as ON_NurbsSurface::CV indexes them, and order + n - 2 knots in each direction: order 2
// with 2 points takes the two knots {0, 1}.
void ON_TestWriter::NurbsSurfaceClass(int order0, int order1, int n0, int n1,
                                      const std::vector<double>& k0, const std::vector<double>& k1,
                                      const std::vector<ON_3dPoint>& points) {
    BeginClass("4ED7D4DE-E947-11d3-BFE5-0010830122F0");
    Version(1, 0);
    Int(3), Int(0), Int(order0), Int(order1), Int(n0), Int(n1), Int(0), Int(0);
    for (int i = 0; i < 6; ++i)
        Double(0);
    Int(int32_t(k0.size()));
    for (double k : k0)
        Double(k);
    Int(int32_t(k1.size()));
    for (double k : k1)
        Double(k);
    Int(int32_t(points.size()));
    for (const ON_3dPoint& p : points)
        Point(p.x, p.y, p.z);
    EndClass();
}

// Writes a block as size, CRC, method byte and data. Size and CRC describe the uncompressed bytes
// even when the data is deflated. An empty block ends after those two numbers, eight zero bytes,
// with no method byte.
void ON_TestWriter::Buffer(const void* p, uint32_t n, bool deflate) {
    const uint32_t crc = n ? uint32_t(crc32(0L, static_cast<const Bytef*>(p), n)) : 0;
    Raw(&n, 4);
    Raw(&crc, 4);
    if (!n) return;
    Char(deflate ? 1 : 0);
    if (!deflate) {
        Raw(p, n);
        return;
    }
    // compressBound gives the largest size the result can have, so the output always fits.
    // compress then sets size to the bytes really used, and only those are written.
    uLongf size = compressBound(n);
    std::vector<unsigned char> z(size);
    compress(z.data(), &size, static_cast<const Bytef*>(p), n);
    Begin(TCODE_ANONYMOUS_CHUNK);
    Raw(z.data(), size);
    End();
}

// Vertex coordinates are narrowed to float, 12 bytes each, and together with the optional normals
// pass through Buffer; the face indices are written directly.
void ON_TestWriter::MeshClass(const std::vector<ON_3dPoint>& vertices,
                              const std::vector<ON_MeshFace>& faces, bool faceNormals,
                              bool deflate) {
    BeginClass("4ED7D4E4-E947-11d3-BFE5-0010830122F0");
    Version(3, 0);
    Int(int32_t(vertices.size())), Int(int32_t(faces.size()));
    for (int i = 0; i < 8 + 2; ++i)
        Double(0);
    for (int i = 0; i < 6 + 6 + 4; ++i)
        Float(0);
    Int(0);
    for (int i = 0; i < 5; ++i)
        Char(0);
    Int(4);
    // Always four indices per face; a triangle repeats its third one, which is how
    // ON_MeshFace::IsQuad tells the two apart.
    for (const ON_MeshFace& f : faces)
        for (int v : f.vi)
            Int(v);
    std::vector<float> v;
    for (const ON_3dPoint& p : vertices)
        v.insert(v.end(), {float(p.x), float(p.y), float(p.z)});
    Buffer(v.data(), uint32_t(v.size() * 4), deflate);
    for (int k = 0; k < 4; ++k) // no normals, texture coordinates, curvatures or colours
        Buffer(nullptr, 0, deflate);
    if (faceNormals) {
        std::vector<float> fn(faces.size() * 3, 0.0f);
        // Every third float from index 2 is a z component, so each face gets the normal (0, 0, 1)
        // whatever its real direction.
        for (size_t i = 2; i < fn.size(); i += 3)
            fn[i] = 1.0f;
        Buffer(fn.data(), uint32_t(fn.size() * 4), deflate);
    }
    EndClass();
}

// Picks the text class by version: the old one below version 5, the version 5 one for everything
// later. The face name is stored only in the old class; from version 5 the argument has no effect.
void ON_TestWriter::TextClass(const std::u16string& text, const std::u16string& face, double height,
                              ON_3dPoint origin) {
    auto plane = [&] {
        Point(origin.x, origin.y, origin.z), Point(1, 0, 0), Point(0, 1, 0), Point(0, 0, 1);
        // The plane equation z - origin.z = 0: for an origin at z = 5 the numbers are 0, 0, 1, -5.
        Double(0), Double(0), Double(1), Double(-origin.z);
    };
    if (m_version < 5) {
        BeginClass("5DE6B210-486B-11d4-8014-0010830122F0");
        Version(1, 0);
        Int(7); // a text block
        plane();
        Int(1), Double(0), Double(0);
        WString(text), WString(u""), Int(0);
        WString(face), Int(400), Double(height);
        EndClass();
        return;
    }
    BeginClass("46F75541-F46B-48be-AA7E-B353BBE068A7");
    // As rhino3dm writes it: a chunk whose version is two numbers around the annotation's own
    // chunk: type, display mode, plane, points, text, user positioned, style index, height.
    Begin(TCODE_ANONYMOUS_CHUNK);
    Int(1), Int(0);
    Begin(TCODE_ANONYMOUS_CHUNK);
    Int(1), Int(3);
    Int(7), Int(0); // a text block, no display mode
    plane();
    Int(0);
    WString(text), Int(0), Int(0), Double(height);
    // The fields of minor versions 1 to 3, as rhino3dm writes them for a text block: the text
    // again between bytes and numbers copied from its files.
    for (unsigned char c : {1, 0, 4, 0, 1})
        Char(c);
    WString(text), Int(0), Int(-1);
    End();
    End();
    EndClass();
}

namespace {

// The tables after the settings in the order each version stores them.
std::vector<uint32_t> TableOrder(int version) {
    const uint32_t T = TCODE_TABLE;
    if (version <= 2)
        return {TCODE_BITMAP_TABLE, TCODE_MATERIAL_TABLE, TCODE_LAYER_TABLE,
                TCODE_GROUP_TABLE,  TCODE_LIGHT_TABLE,    TCODE_OBJECT_TABLE};
    if (version <= 3)
        return {TCODE_BITMAP_TABLE, TCODE_MATERIAL_TABLE,
                TCODE_LAYER_TABLE,  TCODE_GROUP_TABLE,
                T | 0x19u,          T | 0x20u,
                TCODE_LIGHT_TABLE,  T | 0x21u,
                TCODE_OBJECT_TABLE};
    return {TCODE_BITMAP_TABLE, T | 0x25u,         TCODE_MATERIAL_TABLE,
            T | 0x23u,          TCODE_LAYER_TABLE, TCODE_GROUP_TABLE,
            T | 0x19u,          T | 0x20u,         TCODE_LIGHT_TABLE,
            T | 0x22u,          T | 0x21u,         TCODE_OBJECT_TABLE,
            T | 0x26u};
}

} // namespace

// Fills the gap up to the given table with empty ones, so that a test names only the tables it
// needs. In version 2, beginning the layer table first writes empty bitmap and material tables,
// and the object table then brings empty group and light tables. Tables must be begun in the order
// of TableOrder, because m_nextTable only remembers a position in that list.
void ON_TestWriter::EmptyTablesBefore(uint32_t tcode) {
    const std::vector<uint32_t> order = TableOrder(m_version);
    size_t at = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == tcode) at = i;
    // Properties and settings come before the listed tables and leave the position alone. The end
    // of file is not listed either but passes with at past the last entry, so all remaining tables
    // are written.
    if (tcode != TCODE_ENDOFFILE && at == order.size()) return; // a table of no version
    for (; m_nextTable < at; ++m_nextTable) {
        // Calls Begin and not BeginTable, as the position is already being advanced here.
        Begin(order[m_nextTable]);
        EndTable();
    }
    if (at < order.size()) m_nextTable = at + 1;
}

void ON_TestWriter::BeginTable(uint32_t tcode) {
    // Only a table at the top level of the file counts for the order.
    if (m_open.empty()) EmptyTablesBefore(tcode);
    Begin(tcode);
}

// Ends the file with a chunk whose data is the total file size, which ON_TestReadAll compares with
// the real number of bytes. Nothing may be appended afterwards.
void ON_TestWriter::EndMark() {
    if (m_open.empty()) EmptyTablesBefore(TCODE_ENDOFFILE);
    ShortChunk(TCODE_ENDOFFILE, 0); // placeholder overwritten below
    m_out.resize(m_out.size() - 4 - size_t(ON_SizeofChunkLength(m_version)));
    const uint32_t t = TCODE_ENDOFFILE;
    Raw(&t, 4);
    const size_t w = size_t(ON_SizeofChunkLength(m_version));
    Length(int64_t(w));
    // Type code and length are already in the buffer, so adding w for this last field gives the
    // full size. The whole mark takes 12 bytes with 4-byte lengths and 20 with 8-byte ones.
    const int64_t total = int64_t(m_out.size() + w);
    // With w of 4 this copies the first four bytes of the number, which are its low half on a
    // little-endian host.
    Raw(&total, w);
}

// Puts one object of each supported kind into the file, plus an arc curve, whose class the reader
// recognises but does not decode. The coordinates are multiples of 25.4 and stay the same for
// every unit system.
std::vector<unsigned char> ON_TestScene(int version, int unitSystem) {
    ON_TestWriter w(version);
    w.StartSection();
    w.Properties();
    w.Settings(unitSystem);
    w.BeginTable(TCODE_LAYER_TABLE);
    w.Layer(u"Red", 255, 0, 0, true, false);
    // Hidden and locked at once, the case in which the layer's single mode number can show only
    // one of the two.
    w.Layer(u"Hidden", 0, 255, 0, false, true);
    w.EndTable();
    w.BeginTable(TCODE_OBJECT_TABLE);
    w.Object(
        4,
        [&] {
            w.LineClass({0, 0, 0}, {25.4, 0, 0});
        },
        0);
    w.Object(
        4,
        [&] {
            w.NurbsCurveClass(4, {0, 0, 0, 1, 1, 1},
                              {{0, 0, 0}, {25.4, 25.4, 0}, {50.8, -25.4, 0}, {76.2, 0, 0}}, {});
        },
        0, 0, 1);
    w.Object(
        4,
        [&] {
            w.PolyCurveOfLines({{0, 0, 0}, {25.4, 0, 0}, {25.4, 25.4, 0}, {0, 25.4, 0}});
        },
        1);
    w.Object(
        4, [&] { w.ArcCurveClass(); }, 0);
    w.Object(
        1, [&] { w.PointClass(25.4, 50.8, 76.2); }, 0, 1);
    w.Object(
        32,
        [&] {
            // One triangle, marked by its repeated last index, and one quad, with deflated buffers
            // and no face normals.
            w.MeshClass({{0, 0, 0}, {25.4, 0, 0}, {25.4, 25.4, 0}, {0, 25.4, 0}, {50.8, 0, 0}},
                        {{{0, 1, 4, 4}}, {{0, 1, 2, 3}}}, false, true);
        },
        0, 2);
    w.Object(
        8,
        [&] {
            w.NurbsSurfaceClass(2, 2, 2, 2, {0, 1}, {0, 1},
                                {{0, 0, 0}, {0, 25.4, 0}, {25.4, 0, 0}, {25.4, 25.4, 0}});
        },
        0);
    w.Object(
        16, [&] { w.BoxBrepClass(25.4); }, 0);
    w.EndTable();
    w.EndMark();
    return w.Bytes();
}

// Reads a whole archive in file order and keeps what was read up to a failure. The step numbers
// are 1 opening, 2 start section, 3 properties, 4 settings, 7 layers, 8 dimension styles, 10
// objects and 11 the end mark.
ON_TestReadResult ON_TestReadAll(const std::vector<unsigned char>& bytes) {
    ON_TestReadResult r;
    // The cast is only needed for the signature of fmemopen; mode "rb" leaves the bytes unchanged.
    FILE* f = fmemopen(const_cast<unsigned char*>(bytes.data()), bytes.size(), "rb");
    if (!f) {
        r.failedStep = 1;
        return r;
    }
    ON_BinaryFile a(ON::archive_mode::read3dm, f);
    // Closed before the first read, so all steps below work on what the constructor has taken from
    // the stream.
    std::fclose(f);
    ON_String comments;
    ON_3dmProperties p;
    ON_3dmSettings s;
    // The comma sets the step and then yields the result. std::move is needed because such an
    // expression is not a plain local name and would otherwise be copied.
    if (!a.Read3dmStartSection(&r.version, comments)) return r.failedStep = 2, std::move(r);
    if (!a.Read3dmProperties(p)) return r.failedStep = 3, std::move(r);
    if (!a.Read3dmSettings(s)) return r.failedStep = 4, std::move(r);
    r.unitSystem = s.m_unit_system;
    // Layers and dimension styles are optional: when the table cannot be begun, it is skipped
    // without a failure. The object table further down is required.
    if (a.BeginRead3dmLayerTable()) {
        for (;;) {
            std::unique_ptr<ON_Layer> l;
            // Anything but 1 ends the loop, whether the end of the table or a damaged record; it
            // is then left to the closing call to fail or not.
            if (a.Read3dmLayer(&l) != 1) break;
            r.layers.push_back(std::move(l));
        }
        if (!a.EndRead3dmLayerTable()) return r.failedStep = 7, std::move(r);
    }
    if (a.BeginRead3dmDimStyleTable()) {
        for (;;) {
            std::unique_ptr<ON_Object> d;
            if (a.Read3dmDimStyle(&d) != 1) break;
            r.dimstyles.push_back(std::move(d));
        }
        if (!a.EndRead3dmDimStyleTable()) return r.failedStep = 8, std::move(r);
    }
    if (!a.BeginRead3dmObjectTable()) return r.failedStep = 10, std::move(r);
    for (;;) {
        std::unique_ptr<ON_Object> o;
        ON_3dmObjectAttributes at;
        const int k = a.Read3dmObject(&o, &at, 0);
        if (k == 0 || k < 0) break;
        // A record that yields no object is passed over together with its attributes, so
        // objects[i] and attributes[i] always belong together.
        if (o) {
            r.objects.push_back(std::move(o));
            r.attributes.push_back(at);
        }
    }
    if (!a.EndRead3dmObjectTable()) return r.failedStep = 10, std::move(r);
    size_t length = 0;
    // The size stored by EndMark must equal the number of bytes given, so data cut off or added
    // after writing shows up here.
    if (!a.Read3dmEndMark(&length) || length != bytes.size()) r.failedStep = 11;
    return r;
}
