/*
 * Turns the class chunks of a 3DM archive into points, curves, surfaces, meshes, layers, texts and
 * styles. ON_ReadObject opens the chunk, reads the class id, has ON_CreateObject pick the class
 * and then calls its Read inside the data chunk; polycurves, surfaces of revolution and breps go
 * back through ON_ReadObject for the objects nested in them. A Read takes its fields strictly in
 * stored order, since the archive's position is the state they share. It can fail in two ways:
 * with the archive marked failed the object is damaged and lost, while a plain false, as for an
 * unknown major version, lets ON_ReadObject keep a generic object with the id. Fields left unread
 * at the end of a chunk are passed over when the chunk is closed.
 */
#include "model/exchange/archive3dm/on_objects.h"

#include "model/exchange/archive3dm/on_archive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Class ids of the archive.
const char* const kPoint = "C3101A1D-F157-11d3-BFE7-0010830122F0";
const char* const kLineCurve = "4ED7D4DB-E947-11d3-BFE5-0010830122F0";
const char* const kNurbsCurve = "4ED7D4DD-E947-11d3-BFE5-0010830122F0";
const char* const kPolyCurve = "4ED7D4E0-E947-11d3-BFE5-0010830122F0";
const char* const kPolylineCurve = "4ED7D4E6-E947-11d3-BFE5-0010830122F0";
const char* const kArcCurve = "CF33BE2A-09B4-11d4-BFFB-0010830122F0";
const char* const kCurveOnSurface = "4ED7D4D8-E947-11d3-BFE5-0010830122F0";
const char* const kNurbsSurface = "4ED7D4DE-E947-11d3-BFE5-0010830122F0";
const char* const kPlaneSurface = "4ED7D4DF-E947-11d3-BFE5-0010830122F0";
const char* const kRevSurface = "A16220D3-163B-11d4-8000-0010830122F0";
const char* const kBrep = "60B5DBC5-E660-11d3-BFE4-0010830122F0";
const char* const kMesh = "4ED7D4E4-E947-11d3-BFE5-0010830122F0";
const char* const kLayer = "95809813-E985-11d3-BFE5-0010830122F0";
const char* const kTextEntity = "5DE6B210-486B-11d4-8014-0010830122F0";
const char* const kTextEntity2 = "46F75541-F46B-48be-AA7E-B353BBE068A7";
const char* const kText = "57376349-62A9-4A16-B411-A46BCD544790";
const char* const kDimStyle = "67AA51A5-791D-4bec-8AED-D23B462B6F87";
// Dimensions, leaders and the version 6 text of the archive: counted, not decoded.
const char* const kAnnotations[] = {
    "5DE6B20D-486B-11d4-8014-0010830122F0", "5DE6B20E-486B-11d4-8014-0010830122F0",
    "5DE6B20F-486B-11d4-8014-0010830122F0", "5DE6B211-486B-11d4-8014-0010830122F0",
    "BD57F33B-A1B2-46e9-9C6E-AF09D30FFDDE", "B2B683FC-7964-4e96-B1F9-9B356A76B08B",
    "841BC40B-A971-4a8e-94E5-BBA26D67348E", "14922B7A-5B65-4f11-8345-D415A9637129",
    "C8288D69-5BD8-4f50-9BAF-525A0086B0C3", "E550882B-F44D-4154-A1EF-6E50CBBBF543",
    "D417786B-F6CD-4F12-9E1F-063F414DBEB6", "FC749C2F-4C00-41FD-9840-26D94F047AD3",
    "03124828-4C9B-4D28-9A82-664DDDE7A14F", "D46767BA-7E8F-4D9D-9A92-66050219A5B9",
};

// Bounds the decoder accepts: a NURBS order above this is no curve anyone wrote.
constexpr int kMaxOrder = 64;

// Steps over six doubles, 48 bytes; the box is not kept by the readers that call this.
bool ReadBox(ON_BinaryArchive& a) {
    return a.SkipBytes(6 * sizeof(double));
}

bool Finite(double v) {
    return std::isfinite(v);
}

// Accepts finite values that do not decrease: 0, 0, 1, 1 passes and 0, 1, 0.5 does not. Equal
// neighbours are allowed because repeated knots are normal in NURBS data. The finite test is
// needed beside the order test, as a comparison with NaN is false and would let it through. An
// empty list passes.
bool KnotsOk(const std::vector<double>& k) {
    for (size_t i = 0; i < k.size(); ++i)
        if (!Finite(k[i]) || (i && k[i] < k[i - 1])) return false;
    return true;
}

// expected is 64-bit: it is a sum of counts the file gives.
bool ReadDoubles(ON_BinaryArchive& a, std::vector<double>& out, int64_t expected) {
    // The stored count must equal what the caller worked out from other fields, and this is
    // settled before the vector is sized. Polyline and polycurve parameters come through here as
    // well as knots, so they too must not decrease.
    int32_t n = 0;
    if (!a.ReadCount(n, sizeof(double)) || n != expected) return a.Fail();
    out.assign(size_t(n), 0.0);
    for (double& d : out)
        if (!a.ReadDouble(d)) return false;
    return KnotsOk(out) || a.Fail();
}

// One control point of cvSize doubles (dim coordinates and, when rational, the weight).
bool ReadCV(ON_BinaryArchive& a, int dim, bool rational, ON_4dPoint& p) {
    // The array has room for three coordinates and a weight, so callers must have limited dim to 1
    // to 3. What the file leaves out keeps its preset: a plain 2D point 4, 6 becomes (4, 6, 0, 1).
    double v[4] = {0, 0, 0, 1};
    for (int k = 0; k < dim + (rational ? 1 : 0); ++k)
        if (!a.ReadDouble(v[k])) return false;
    if (!rational) v[3] = 1;
    // Below three dimensions the weight was read into the slot after the last coordinate and has
    // to move to the end. With dim 2 and the values 4, 6, 2 the array holds 4, 6, 2, 1, then 4, 6,
    // 0, 2. With dim 3 the weight already landed in v[3]. Coordinates stay multiplied by the
    // weight, so a user divides by w to get the position.
    if (dim < 3 && rational) {
        v[3] = v[dim];
        v[dim] = 0;
    }
    p = {v[0], v[1], v[2], v[3]};
    return (Finite(p.x) && Finite(p.y) && Finite(p.z) && Finite(p.w)) || a.Fail();
}

void DumpPoint(ON_TextLog& log, const char* label, const ON_3dPoint& p) {
    log.Print("%s = (%g, %g, %g)\n", label, p.x, p.y, p.z);
}

} // namespace

// Rich text reduced to its characters: groups of fonts, colours and the like are left out,
// control words dropped (\par and \line become line breaks, \uN its character, its
// stand-in skipped, \'hh a Latin-1 character), braces dropped, escaped characters kept. Text
// that is no rich text stays as it is.
ON_wString ON_PlainText(const ON_wString& rich) {
    const std::u16string& s = rich.Array();
    // The prefix must stand at the very start; with a search position of 0, rfind tests that one
    // place instead of scanning the text.
    if (s.rfind(u"{\\rtf", 0) != 0) return rich;
    std::u16string out;
    // depth counts open braces, so the outermost group is 1 and 0 is free to mean that nothing is
    // left out. In {\rtf1{\fonttbl{\f0 Arial;}}Hi} the font table sets skipDepth to 2, Arial at
    // depth 3 is dropped, the brace closing depth 2 ends the skipping, and Hi is kept.
    int depth = 0, skipDepth = 0; // skipDepth: the depth of a group left out, 0 for none
    size_t i = 0;
    auto skipping = [&] { return skipDepth && depth >= skipDepth; };
    while (i < s.size()) {
        const char16_t c = s[i];
        if (c == u'{') {
            ++depth, ++i;
            continue;
        }
        if (c == u'}') {
            // Compared before depth goes down, because the brace belongs to the group it closes.
            // Braces of deeper groups do not match and leave the skipping on.
            if (skipDepth && depth == skipDepth) skipDepth = 0;
            --depth, ++i;
            continue;
        }
        if (c == u'\\' && i + 1 < s.size()) {
            const char16_t n = s[i + 1];
            // Tested ahead of the control words, so that an escaped brace is text and does not
            // change depth.
            if (n == u'\\' || n == u'{' || n == u'}') {
                if (!skipping()) out += n;
                i += 2;
                continue;
            }
            // Backslash, quote and two hex digits are four characters, all stepped over together:
            // \'e9 gives 0xE9, an e with an acute accent. The length test keeps both digits inside
            // the text.
            if (n == u'\'' && i + 3 < s.size()) {
                const std::string hex{char(s[i + 2]), char(s[i + 3])};
                if (!skipping()) out += char16_t(std::strtol(hex.c_str(), nullptr, 16));
                i += 4;
                continue;
            }
            // This mark makes the group it stands in an optional one, which is left out whole. A
            // skipDepth already set is kept, since replacing it with a deeper level would end the
            // outer group's skipping too early.
            if (n == u'*') {
                if (!skipDepth) skipDepth = depth;
                i += 2;
                continue;
            }
            // A control word is a run of ASCII letters, then an optional signed number, then at
            // most one space. j ends on the first character after all of that.
            size_t j = i + 1;
            std::string word;
            while (j < s.size() &&
                   ((s[j] >= u'a' && s[j] <= u'z') || (s[j] >= u'A' && s[j] <= u'Z')))
                word += char(s[j++]);
            std::string number;
            if (j < s.size() && s[j] == u'-') number += char(s[j++]);
            while (j < s.size() && s[j] >= u'0' && s[j] <= u'9')
                number += char(s[j++]);
            // One space belongs to the control word; a second one is text and is kept by the main
            // loop.
            if (j < s.size() && s[j] == u' ') ++j; // the delimiter
            // These words open groups of tables and document data whose contents would otherwise
            // appear as text. As above, an outer group already being skipped stays in charge.
            if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info") {
                if (!skipDepth) skipDepth = depth;
            } else if (!skipping()) {
                if (word == "par" || word == "line") out += u'\n';
                if (word == "tab") out += u'\t';
                if (word == "u" && !number.empty()) {
                    // The number is a signed 16-bit value, so characters from 0x8000 up are
                    // written as negatives: -10179 & 0xFFFF is 55357, or 0xD83D. Characters beyond
                    // 16 bits come as two such words, and appending both halves forms the
                    // surrogate pair.
                    out += char16_t(std::stol(number) & 0xFFFF);
                    if (j < s.size() && s[j] != u'\\' && s[j] != u'{' && s[j] != u'}') ++j;
                }
            }
            // When nothing was consumed after the backslash, it is a control symbol such as \~,
            // and both characters are dropped. Going on from j would put the symbol itself into
            // the text.
            i = j == i + 1 ? i + 2 : j;
            continue;
        }
        // Raw line ends in rich text are only layout of the source; real breaks come from \par and
        // \line.
        if (!skipping() && c != u'\r' && c != u'\n') out += c;
        ++i;
    }
    // The last paragraph usually ends with \par too, which would leave an empty line after the
    // text.
    while (!out.empty() && out.back() == u'\n')
        out.pop_back();
    return ON_wString(std::move(out));
}

void ON_Object::Dump(ON_TextLog& log) const {
    log.Print("%s (class id %s)\n", ClassName(), m_class_id.ToString().c_str());
}

bool ON_Point::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    // The version test comes before the data because another major version may lay it out
    // differently. It returns false without marking the archive, which is how an unknown version
    // is told apart from damage.
    return a.Read3dmChunkVersion(major, minor) && major == 1 && a.ReadPoint(point);
}

void ON_Point::Dump(ON_TextLog& log) const {
    log.Print("ON_Point\n");
    DumpPoint(log, "point", point);
}

bool ON_LineCurve::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t dim = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    // Both ends are stored with three coordinates even for a 2D line; the dimension comes last,
    // after the domain, and tells which of them count.
    if (!a.ReadPoint(m_from) || !a.ReadPoint(m_to) || !a.ReadDouble(m_t0) || !a.ReadDouble(m_t1) ||
        !a.ReadInt(dim))
        return false;
    m_dim = dim;
    // Another dimension does not mark the archive as failed here, so ON_ReadObject can go on with
    // a generic object in the line's place.
    return dim == 2 || dim == 3;
}

void ON_LineCurve::Dump(ON_TextLog& log) const {
    log.Print("ON_LineCurve: domain = [%g, %g]\n", m_t0, m_t1);
    log.PushIndent();
    DumpPoint(log, "start", m_from);
    DumpPoint(log, "end", m_to);
    log.PopIndent();
}

bool ON_PolylineCurve::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t n = 0, dim = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    // A point takes 24 bytes; the count is checked with that size before the vector is sized by
    // it.
    if (!a.ReadCount(n, 3 * sizeof(double))) return false;
    m_pline.assign(size_t(n), {});
    for (ON_3dPoint& p : m_pline)
        if (!a.ReadPoint(p)) return false;
    // One parameter per point, so a polyline of 5 points must be followed by exactly 5 values.
    if (!ReadDoubles(a, m_t, n)) return false;
    if (!a.ReadInt(dim)) return false;
    m_dim = dim;
    return dim == 2 || dim == 3;
}

void ON_PolylineCurve::Dump(ON_TextLog& log) const {
    log.Print("ON_PolylineCurve: %d points\n", int(m_pline.size()));
    log.PushIndent();
    for (const ON_3dPoint& p : m_pline)
        DumpPoint(log, "point", p);
    log.PopIndent();
}

bool ON_NurbsCurve::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t dim = 0, rat = 0, order = 0, count = 0, reserved = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    if (!a.ReadInt(dim) || !a.ReadInt(rat) || !a.ReadInt(order) || !a.ReadInt(count) ||
        !a.ReadInt(reserved) || !a.ReadInt(reserved) || !ReadBox(a))
        return false;
    // The dimension limit protects the four-value array in ReadCV. A curve of a given order needs
    // at least that many control points, so a cubic (order 4) with 3 points is refused. Unlike an
    // unknown version, bad values here mark the archive as failed.
    if (dim < 1 || dim > 3 || (rat != 0 && rat != 1) || order < 2 || order > kMaxOrder ||
        count < order)
        return a.Fail();
    // The archive leaves out the outermost knot at both ends, so the list has order + count - 2
    // entries: order 4 with 7 points takes 9 knots, not the textbook 11.
    m_dim = dim, m_is_rat = rat, m_order = order, m_cv_count = count;
    // Counted in 64 bits: a hostile count near the largest integer must not wrap.
    if (!ReadDoubles(a, m_knot, int64_t(order) + count - 2)) return false;
    int32_t n = 0;
    // The weight adds one double to a point: 16 bytes for a plain 2D point, 32 for a rational 3D
    // one.
    const size_t cvBytes = size_t(dim + rat) * sizeof(double);
    // The point count is stored a second time before the points, and both must agree; Dump prints
    // m_cv_count while it walks m_cv.
    if (!a.ReadCount(n, cvBytes) || n != count) return a.Fail();
    m_cv.assign(size_t(n), {});
    for (ON_4dPoint& p : m_cv)
        if (!ReadCV(a, dim, rat != 0, p)) return false;
    return true;
}

void ON_NurbsCurve::Dump(ON_TextLog& log) const {
    log.Print("ON_NurbsCurve dim = %d is_rat = %d\n", m_dim, m_is_rat);
    log.PushIndent();
    log.Print("order = %d cv_count = %d\n", m_order, m_cv_count);
    log.Print("Knot Vector ( %d knots )\n", KnotCount());
    log.PushIndent();
    for (size_t i = 0; i < m_knot.size(); ++i)
        log.Print("%d  %g\n", int(i), m_knot[i]);
    log.PopIndent();
    log.Print("Control Points  %d %s points\n", m_cv_count, m_is_rat ? "rational" : "non-rational");
    log.PushIndent();
    for (size_t i = 0; i < m_cv.size(); ++i)
        log.Print("CV[%d] [%g, %g, %g, %g]\n", int(i), m_cv[i].x, m_cv[i].y, m_cv[i].z, m_cv[i].w);
    log.PopIndent();
    log.PopIndent();
}

bool ON_PolyCurve::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t count = 0, reserved = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    // Every segment is a chunk of at least two chunk headers.
    if (!a.ReadCount(count, 16) || !a.ReadInt(reserved) || !a.ReadInt(reserved) || !ReadBox(a))
        return false;
    // The parameters bound the segments, so there is one more of them than segments: 3 segments
    // are read with 4 values.
    if (!ReadDoubles(a, m_t, int64_t(count) + 1)) return false;
    for (int32_t i = 0; i < count; ++i) {
        // A segment is a full class chunk and may itself be a polycurve, in which case this Read
        // is entered again.
        std::unique_ptr<ON_Object> o = ON_ReadObject(a);
        // The type test must come before the cast below. A segment of an unknown version comes
        // back as a generic object, fails this test and takes the whole polycurve with it, since a
        // gap in the chain would leave the parameters without their segment.
        if (!o || !ON_Curve::Cast(o.get())) return a.Fail();
        // Ownership passes from o to the list here; until then an object that fails the test is
        // freed by o.
        m_segment.emplace_back(static_cast<ON_Curve*>(o.release()));
    }
    return true;
}

void ON_PolyCurve::Dump(ON_TextLog& log) const {
    log.Print("ON_PolyCurve segment count = %d\n", Count());
    log.PushIndent();
    for (const auto& s : m_segment)
        s->Dump(log);
    log.PopIndent();
}

bool ON_NurbsSurface::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t dim = 0, rat = 0, o0 = 0, o1 = 0, c0 = 0, c1 = 0, reserved = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    if (!a.ReadInt(dim) || !a.ReadInt(rat) || !a.ReadInt(o0) || !a.ReadInt(o1) || !a.ReadInt(c0) ||
        !a.ReadInt(c1) || !a.ReadInt(reserved) || !a.ReadInt(reserved) || !ReadBox(a))
        return false;
    // The same limits as for a NURBS curve, applied to both directions.
    if (dim < 1 || dim > 3 || (rat != 0 && rat != 1) || o0 < 2 || o1 < 2 || o0 > kMaxOrder ||
        o1 > kMaxOrder || c0 < o0 || c1 < o1)
        return a.Fail();
    m_dim = dim, m_is_rat = rat;
    m_order[0] = o0, m_order[1] = o1, m_cv_count[0] = c0, m_cv_count[1] = c1;
    if (!ReadDoubles(a, m_knot[0], int64_t(o0) + c0 - 2) ||
        !ReadDoubles(a, m_knot[1], int64_t(o1) + c1 - 2))
        return false;
    const size_t cvBytes = size_t(dim + rat) * sizeof(double);
    // Multiplied in 64 bits because the product can outgrow 32: 65536 by 65536 points would wrap
    // to 0 and then agree with an empty list.
    const uint64_t total = uint64_t(c0) * uint64_t(c1);
    int32_t n = 0;
    if (!a.ReadCount(n, cvBytes) || uint64_t(n) != total) return a.Fail();
    m_cv.assign(size_t(n), {});
    // The second index runs fastest: point (i, j) is entry i * m_cv_count[1] + j. The GetNurbForm
    // methods fill m_cv in the same order.
    for (ON_4dPoint& p : m_cv)
        if (!ReadCV(a, dim, rat != 0, p)) return false;
    return true;
}

// A direction is closed when its first and last rows of control points coincide: dir 0 compares i
// = 0 with i = n0 - 1 for every j, any other value does so for j. The tolerance of 1e-12 is
// absolute and applies to each coordinate.
bool ON_NurbsSurface::IsClosed(int dir) const {
    const int n0 = m_cv_count[0], n1 = m_cv_count[1];
    // Points are compared after dividing by their weights, so (2, 0, 0, 2) and (1, 0, 0, 1) are
    // the same. A zero weight gives NaN or infinity, for which the test is false, and the
    // direction counts as open.
    auto same = [](const ON_4dPoint& p, const ON_4dPoint& q) {
        return std::fabs(p.x / p.w - q.x / q.w) < 1e-12 &&
               std::fabs(p.y / p.w - q.y / q.w) < 1e-12 && std::fabs(p.z / p.w - q.z / q.w) < 1e-12;
    };
    if (dir == 0) {
        for (int j = 0; j < n1; ++j)
            if (!same(CV(0, j), CV(n0 - 1, j))) return false;
    } else {
        for (int i = 0; i < n0; ++i)
            if (!same(CV(i, 0), CV(i, n1 - 1))) return false;
    }
    // Without this a loop that found nothing to compare would report an empty grid as closed.
    return n0 > 0 && n1 > 0;
}

void ON_NurbsSurface::Dump(ON_TextLog& log) const {
    log.Print("ON_NurbsSurface dim = %d is_rat = %d\n", m_dim, m_is_rat);
    log.PushIndent();
    log.Print("order = %d X %d cv_count = %d X %d\n", m_order[0], m_order[1], m_cv_count[0],
              m_cv_count[1]);
    for (int d = 0; d < 2; ++d)
        log.Print("Knot Vector %d ( %d knots )\n", d, KnotCount(d));
    for (int i = 0; i < m_cv_count[0]; ++i)
        for (int j = 0; j < m_cv_count[1]; ++j) {
            const ON_4dPoint p = CV(i, j);
            log.Print("CV[%2d][%2d] [%g, %g, %g, %g]\n", i, j, p.x, p.y, p.z, p.w);
        }
    log.PopIndent();
}

// The answer for surfaces without a NURBS form: false, with the output left untouched.
bool ON_Surface::GetNurbForm(ON_NurbsSurface&, double) const {
    return false;
}

// Sets every dimension, order, count, knot list and point, so an output object used before keeps
// nothing of its old shape. The tolerance has no name because the copy is exact.
bool ON_NurbsSurface::GetNurbForm(ON_NurbsSurface& out, double) const {
    out.m_dim = m_dim, out.m_is_rat = m_is_rat;
    for (int d = 0; d < 2; ++d) {
        out.m_order[d] = m_order[d], out.m_cv_count[d] = m_cv_count[d];
        out.m_knot[d] = m_knot[d];
    }
    out.m_cv = m_cv;
    return true;
}

bool ON_PlaneSurface::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    ON_3dPoint z;
    double equation[4];
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    // The third axis and the plane equation are read to move past them; the origin and the first
    // two axes are enough to place a point.
    if (!a.ReadPoint(m_origin) || !a.ReadPoint(m_xaxis) || !a.ReadPoint(m_yaxis) ||
        !a.ReadPoint(z) || !a.ReadBytes(sizeof equation, equation))
        return false;
    for (auto& d : m_domain)
        if (!a.ReadDouble(d[0]) || !a.ReadDouble(d[1])) return false;
    // The domain is the parameter range, the extents the stretch of the plane covered along each
    // axis. Minor version 0 stores no extents, so the domain is copied first and replaced when the
    // file has its own.
    for (int k = 0; k < 2; ++k) {
        m_extents[k][0] = m_domain[k][0], m_extents[k][1] = m_domain[k][1];
        if (minor >= 1 && (!a.ReadDouble(m_extents[k][0]) || !a.ReadDouble(m_extents[k][1])))
            return false;
    }
    // Each range must be finite and increasing. The negated comparison turns away empty and
    // reversed ranges alike, so [2, 2] and [3, 1] fail.
    for (const auto* r : {m_domain, m_extents})
        for (int k = 0; k < 2; ++k)
            if (!Finite(r[k][0]) || !Finite(r[k][1]) || !(r[k][0] < r[k][1])) return a.Fail();
    return true;
}

// A plane is a patch of order 2 with two points each way, and 2 + 2 - 2 gives two knots per
// direction. The knots come from the domain and the corners from the extents, so the two ranges
// may differ without moving the surface.
bool ON_PlaneSurface::GetNurbForm(ON_NurbsSurface& out, double) const {
    out.m_dim = 3, out.m_is_rat = 0;
    for (int d = 0; d < 2; ++d) {
        out.m_order[d] = 2, out.m_cv_count[d] = 2;
        out.m_knot[d] = {m_domain[d][0], m_domain[d][1]};
    }
    // The corners are appended below, so points left in a reused output would otherwise stay in
    // front of them.
    out.m_cv.clear();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // Extents [0, 2] by [0, 3] give the corners (0, 0), (0, 3), (2, 0), (2, 3), with the
            // second direction running fastest.
            const double u = m_extents[0][i], v = m_extents[1][j];
            out.m_cv.push_back({m_origin.x + u * m_xaxis.x + v * m_yaxis.x,
                                m_origin.y + u * m_xaxis.y + v * m_yaxis.y,
                                m_origin.z + u * m_xaxis.z + v * m_yaxis.z, 1});
        }
    return true;
}

void ON_PlaneSurface::Dump(ON_TextLog& log) const {
    log.Print("ON_PlaneSurface\n");
    log.PushIndent();
    DumpPoint(log, "origin", m_origin);
    log.Print("extents = [%g, %g] X [%g, %g]\n", m_extents[0][0], m_extents[0][1], m_extents[1][0],
              m_extents[1][1]);
    log.PopIndent();
}

bool ON_RevSurface::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t transposed = 0;
    unsigned char present = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 2) return false;
    if (!a.ReadPoint(m_axis_from) || !a.ReadPoint(m_axis_to) || !a.ReadDouble(m_angle[0]) ||
        !a.ReadDouble(m_angle[1]) || !a.ReadDouble(m_t[0]) || !a.ReadDouble(m_t[1]) ||
        !ReadBox(a) || !a.ReadInt(transposed) || !a.ReadChar(present))
        return false;
    m_bTransposed = transposed != 0;
    // The angles are radians. The limit of 6.3 lies just above a full turn of about 6.2832, so a
    // full turn with some rounding in it passes. m_t is the parameter range laid over the angle
    // and must increase.
    const double turn = m_angle[1] - m_angle[0];
    if (!Finite(turn) || !(turn > 0) || turn > 6.3 || !Finite(m_t[0]) || !Finite(m_t[1]) ||
        !(m_t[0] < m_t[1]))
        return a.Fail();
    // A surface without its profile curve is accepted here, which is why Dump tests m_curve before
    // using it.
    if (!present) return true;
    std::unique_ptr<ON_Object> o = ON_ReadObject(a);
    if (!o || !ON_Curve::Cast(o.get())) return a.Fail();
    m_curve.reset(static_cast<ON_Curve*>(o.release()));
    return true;
}

void ON_RevSurface::Dump(ON_TextLog& log) const {
    log.Print("ON_RevSurface\n");
    log.PushIndent();
    DumpPoint(log, "axis from", m_axis_from);
    DumpPoint(log, "axis to", m_axis_to);
    log.Print("angle = [%g, %g]\n", m_angle[0], m_angle[1]);
    if (m_curve) m_curve->Dump(log);
    log.PopIndent();
}

// The exact form: the curve's control points turned about the axis in arcs of at most a
// quarter turn, each a rational quadratic whose middle point sits where the tangents at its
// ends meet.
bool ON_RevSurface::GetNurbForm(ON_NurbsSurface& out, double) const {
    ON_NurbsCurve c;
    if (const auto* n = ON_NurbsCurve::Cast(m_curve.get())) {
        c = *n;
    } else if (const auto* l = ON_LineCurve::Cast(m_curve.get())) {
        // A line becomes a NURBS curve of order 2 with two points of weight 1, its domain ends
        // serving as the two knots, so the rest of the method handles one kind of curve.
        c.m_dim = 3, c.m_order = 2, c.m_cv_count = 2;
        c.m_knot = {l->m_t0, l->m_t1};
        c.m_cv = {{l->m_from.x, l->m_from.y, l->m_from.z, 1}, {l->m_to.x, l->m_to.y, l->m_to.z, 1}};
    } else {
        // Other profile curves have no form here; the output has not been touched yet.
        return false;
    }
    ON_3dPoint z{m_axis_to.x - m_axis_from.x, m_axis_to.y - m_axis_from.y,
                 m_axis_to.z - m_axis_from.z};
    const double len = std::sqrt(z.x * z.x + z.y * z.y + z.z * z.z);
    // Without a length the axis has no direction and the division below would give NaN. Written
    // this way, the test also catches a length that is NaN.
    if (!(len > 0)) return false;
    z = {z.x / len, z.y / len, z.z / len};
    const double turn = m_angle[1] - m_angle[0];
    // The small subtraction keeps rounding from adding an arc: a full turn that comes out as
    // 4.0000000001 quarters still gives 4 arcs. A turn of 100 degrees is about 1.11 quarters and
    // gives 2. The lower bound of 1 covers a turn so small that the subtraction takes it below
    // zero.
    const int spans = std::max(1, int(std::ceil(turn / (M_PI / 2) - 1e-9)));
    // An arc of at most a quarter turn keeps half at about 0.7071 or more, so dividing by it below
    // is harmless. Longer arcs would bring it towards 0 at half a turn.
    const double step = turn / spans, half = std::cos(step / 2);
    // Neighbouring arcs share their end point, so there are two points per arc and one to finish:
    // 9 for a full turn.
    const int nu = 2 * spans + 1, nv = c.m_cv_count;
    // A point turned by angle about the axis (Rodrigues), pushed out by scale from the axis.
    auto turned = [&](const ON_3dPoint& p, double angle, double scale) {
        // The offset from the axis is split into h, its length along the axis, and r, the part
        // square to it. q is r turned by a quarter, so r and q span the circle of the point. Scale
        // is applied to the circle part alone, which leaves the height on the axis unchanged.
        const ON_3dPoint d{p.x - m_axis_from.x, p.y - m_axis_from.y, p.z - m_axis_from.z};
        const double h = d.x * z.x + d.y * z.y + d.z * z.z;
        const ON_3dPoint r{d.x - h * z.x, d.y - h * z.y, d.z - h * z.z};
        const ON_3dPoint q{z.y * r.z - z.z * r.y, z.z * r.x - z.x * r.z, z.x * r.y - z.y * r.x};
        const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
        return ON_3dPoint{m_axis_from.x + h * z.x + cs * r.x + sn * q.x,
                          m_axis_from.y + h * z.y + cs * r.y + sn * q.y,
                          m_axis_from.z + h * z.z + cs * r.z + sn * q.z};
    };
    // Each arc boundary appears twice, as order 3 needs where rational arcs meet. Over the range 0
    // to 8 four arcs give 0, 0, 2, 2, 4, 4, 6, 6, 8, 8: ten knots, matching 3 + 9 - 2.
    std::vector<double> angleKnots;
    for (int k = 0; k <= spans; ++k) {
        const double t = m_t[0] + (m_t[1] - m_t[0]) * k / spans;
        angleKnots.insert(angleKnots.end(), {t, t});
    }
    std::vector<ON_4dPoint> grid(size_t(nu) * size_t(nv)); // [angle][curve]
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const ON_4dPoint h = c.m_cv[size_t(j)];
            const double w = h.w;
            // The turning works on true positions, so the weight is divided out first and
            // multiplied back in when the point is stored.
            const ON_3dPoint p{h.x / w, h.y / w, h.z / w};
            const bool middle = i % 2 == 1;
            // Even rows lie on the circle at the arc ends, odd rows halfway between and farther
            // out. For a quarter turn of radius 1 the middle point is at distance 1.4142 with
            // weight 0.7071, the corner of the square around the arc.
            const ON_3dPoint q = turned(p, m_angle[0] + step * i / 2.0, middle ? 1 / half : 1);
            const double wq = middle ? w * half : w;
            grid[size_t(i) * size_t(nv) + size_t(j)] = {q.x * wq, q.y * wq, q.z * wq, wq};
        }
    // u is the output direction that carries the angle and v the one that carries the curve; a
    // transposed surface swaps them.
    const int u = m_bTransposed ? 1 : 0, v = 1 - u;
    out.m_dim = 3, out.m_is_rat = 1;
    out.m_order[u] = 3, out.m_cv_count[u] = nu, out.m_knot[u] = angleKnots;
    out.m_order[v] = c.m_order, out.m_cv_count[v] = nv, out.m_knot[v] = c.m_knot;
    out.m_cv.assign(grid.size(), {});
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // The angle runs along the second index when transposed, so the curve index picks the
            // row. With 9 angle rows and 2 curve points, grid entry (3, 1) goes to 1 * 9 + 3 = 12,
            // and to 3 * 2 + 1 = 7 otherwise.
            const size_t at = m_bTransposed ? size_t(j) * size_t(nu) + size_t(i)
                                            : size_t(i) * size_t(nv) + size_t(j);
            out.m_cv[at] = grid[size_t(i) * size_t(nv) + size_t(j)];
        }
    return true;
}

namespace {

// A plane: origin, three axes and the equation.
bool ReadPlane(ON_BinaryArchive& a, ON_3dPoint& origin) {
    // The axes and the equation, 13 doubles or 104 bytes, are passed over, so a text keeps its
    // position but not its orientation.
    return a.ReadPoint(origin) && a.SkipBytes(9 * 8 + 4 * 8);
}

// A count and then that many pairs of doubles, none of which are kept.
bool SkipPoints2d(ON_BinaryArchive& a) {
    int32_t n = 0;
    return a.ReadCount(n, 16) && a.SkipBytes(size_t(n) * 16);
}

} // namespace

// The fields shared by both version 5 layouts, with or without chunks around them. The chain stops
// at the first failure and its order is the file's order; type, mode, positioned and index are
// read to reach the text and height behind them.
bool ON_TextEntity::ReadV5Fields(ON_BinaryArchive& a) {
    int32_t major = 0, minor = 0, type = 0, mode = 0, positioned = 0, index = 0;
    return a.ReadInt(major) && a.ReadInt(minor) && major == 1 && a.ReadInt(type) &&
           a.ReadInt(mode) && ReadPlane(a, m_origin) && SkipPoints2d(a) && a.ReadString(m_text) &&
           a.ReadInt(positioned) && a.ReadInt(index) && a.ReadDouble(m_height) &&
           (Finite(m_height) || a.Fail());
}

bool ON_TextEntity::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t type = 0, positioned = 0, weight = 0;
    // m_v5 and m_v6 are set by ON_CreateObject from the class id and must be in place before this
    // call. They select the layout, as the three text classes share this type.
    if (m_v6) return ReadV6(a);
    if (!m_v5) {
        // The older layout keeps a second string after the text; it is read to get past it and
        // dropped.
        ON_wString defaultText;
        if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
        return a.ReadInt(type) && ReadPlane(a, m_origin) && SkipPoints2d(a) &&
               a.ReadString(m_text) && a.ReadString(defaultText) && a.ReadInt(positioned) &&
               a.ReadString(m_facename) && a.ReadInt(weight) && a.ReadDouble(m_height) &&
               (Finite(m_height) || a.Fail());
    }
    // From version 5 the fields sit in the annotation's chunk inside the text's, each with its
    // version as two numbers; fields of later minor versions after the height are passed over.
    uint32_t t = 0;
    int64_t v = 0;
    int32_t major32 = 0, minor32 = 0;
    // An archive before version 5 stores the same fields bare, without the two chunks around them.
    const bool chunk = a.Archive3dmVersion() >= 5;
    if (chunk) {
        if (!a.BeginRead3dmChunk(t, v)) return false;
        bool ok =
            t == TCODE_ANONYMOUS_CHUNK && a.ReadInt(major32) && a.ReadInt(minor32) && major32 == 1;
        ok = ok && a.BeginRead3dmChunk(t, v);
        if (ok) {
            ok = t == TCODE_ANONYMOUS_CHUNK && ReadV5Fields(a);
            // The closing call stands first in this expression and the one below, so an opened
            // chunk is closed even after a failed read. With ok first, the archive would be left
            // inside the chunk.
            ok = a.EndRead3dmChunk() && ok;
        }
        return a.EndRead3dmChunk() && ok;
    }
    return ReadV5Fields(a);
}

namespace {

// A chunk whose version follows as two numbers; false unless it is major version 1.
bool BeginVersionedChunk(ON_BinaryArchive& a) {
    // On success the chunk stays open and the caller has to close it. When the code or version
    // does not fit, the chunk is closed here and the archive marked failed, so the caller closes
    // only what returned true.
    uint32_t t = 0;
    int64_t v = 0;
    int32_t major = 0, minor = 0;
    if (!a.BeginRead3dmChunk(t, v)) return false;
    if (t != TCODE_ANONYMOUS_CHUNK || !a.ReadInt(major) || !a.ReadInt(minor) || major != 1) {
        a.EndRead3dmChunk();
        return a.Fail();
    }
    return true;
}

} // namespace

// From version 6 a text is the annotation's chunk inside the text's: the content chunk first
// (its rich text), then the style id and the plane. The height lives in the style.
bool ON_TextEntity::ReadV6(ON_BinaryArchive& a) {
    ON_wString rich;
    if (!BeginVersionedChunk(a)) return false;
    bool ok = BeginVersionedChunk(a);
    if (ok) {
        ok = BeginVersionedChunk(a);
        // Closing the content chunk right after its string passes over whatever else the content
        // holds and puts the archive at the style id.
        if (ok) ok = a.ReadString(rich) && a.EndRead3dmChunk();
        // The style id is kept because it is the link to the text height; m_height is not set on
        // this path.
        ok = ok && a.ReadUuid(m_dimstyle) && a.ReadPoint(m_origin) && a.EndRead3dmChunk();
    }
    ok = a.EndRead3dmChunk() && ok;
    m_text = ON_PlainText(rich);
    return ok;
}

// From version 6: a chunk of version 1.x holding the component chunk (its version, a byte,
// the id behind a presence flag, then index and name) and the style's lengths, the text height
// the seventh. Styles of older layouts are left as generic objects.
bool ON_DimStyle::Read(ON_BinaryArchive& a) {
    // Returns before anything is read and without marking the archive, which leaves the style to
    // become a generic object.
    if (a.Archive3dmVersion() < 6) return false;
    uint32_t t = 0;
    int64_t v = 0;
    int32_t major = 0, minor = 0, index = 0;
    unsigned char kind = 0, hasId = 0, spare = 0, hasIndex = 0, hasName = 0;
    // Another layout is passed over, not taken for damage.
    if (!a.BeginRead3dmChunk(t, v)) return false;
    bool ok = t == TCODE_ANONYMOUS_CHUNK && a.ReadInt(major) && a.ReadInt(minor) && major == 1;
    ok = ok && a.BeginRead3dmChunk(t, v);
    if (ok) {
        // The component chunk has its own code, the anonymous one with 2 added in the low bits,
        // and its own version pair. Without an id the style is given up, as texts refer to it by
        // that id.
        ok = t == (TCODE_ANONYMOUS_CHUNK | 2u) && a.ReadInt(major) && a.ReadInt(minor) &&
             major == 1 && a.ReadChar(kind) && kind == 0 && a.ReadChar(hasId) && hasId == 1 &&
             a.ReadUuid(m_id);
        // The name only where the index is in its place; the rest of the chunk is skipped.
        if (ok && a.ReadChar(spare) && spare == 0 && a.ReadChar(hasIndex) && hasIndex == 1 &&
            a.ReadInt(index) && a.ReadChar(hasName) && hasName == 1)
            ok = a.ReadString(m_name);
        // However far the fields above were read, closing the chunk leaves the archive where the
        // lengths begin.
        ok = a.EndRead3dmChunk() && ok;
    }
    double lengths[7] = {};
    // After a failure ok stops further reading, so the remaining lengths stay 0 and the test below
    // cannot accept them.
    for (double& d : lengths)
        ok = ok && a.ReadDouble(d);
    // Zero, negative and non-finite heights make the whole style fail, not just the height.
    ok = ok && Finite(lengths[6]) && lengths[6] > 0;
    if (ok) m_text_height = lengths[6];
    ok = a.EndRead3dmChunk() && ok;
    // A style given up halfway must not keep an id by which a text could find it.
    if (!ok) m_id = ON_UUID();
    return ok;
}

void ON_DimStyle::Dump(ON_TextLog& log) const {
    log.Print("name = \"%s\"\n", m_name.Utf8().c_str());
    log.Print("text height = %g\n", m_text_height);
}

void ON_TextEntity::Dump(ON_TextLog& log) const {
    log.Print("%s\n", m_v6 ? "ON_Text" : m_v5 ? "ON_TextEntity2" : "ON_TextEntity");
    log.PushIndent();
    log.Print("text = \"%s\"\n", m_text.Utf8().c_str());
    log.Print("height = %g\n", m_height);
    DumpPoint(log, "origin", m_origin);
    log.PopIndent();
}

bool ON_Mesh::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t vcount = 0, fcount = 0, closed = 0, isize = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 3) return false;
    // A vertex takes 12 bytes, a face at least 4.
    if (!a.ReadCount(vcount, 0) || !a.ReadCount(fcount, 0)) return false;
    // Both counts are held against the size of the archive before arrays are made from them: an
    // archive of 1200 bytes admits at most 100 vertices and 300 faces.
    if (size_t(vcount) > a.Size() / 12 || size_t(fcount) > a.Size() / 4) return a.Fail();
    // Texture and surface domains, surface scale, vertex, normal and texture boxes.
    if (!a.SkipBytes(8 * 8 + 2 * 8 + 6 * 4 + 6 * 4 + 4 * 4) || !a.ReadInt(closed)) return false;
    unsigned char flag = 0;
    // A set flag announces data this reader does not step over. Reading on would take that data
    // for the index size, so the mesh is refused.
    for (int k = 0; k < 5; ++k) // mesh parameters and four curvature statistics
        if (!a.ReadChar(flag) || flag) return a.Fail();
    // The number of bytes per vertex index, so small meshes can store their faces in one or two
    // bytes per corner.
    if (!a.ReadInt(isize) || (isize != 1 && isize != 2 && isize != 4)) return a.Fail();
    // A face is four indices, 8 bytes at an index size of 2. The rest of the archive must hold all
    // of them before m_F is sized.
    if (size_t(fcount) > a.Remaining() / (4 * size_t(isize))) return a.Fail();
    m_F.assign(size_t(fcount), {});
    for (ON_MeshFace& f : m_F)
        for (int& v : f.vi) {
            // Set to 0 for every index because a short index fills just the first bytes. On a
            // little-endian machine those are the low ones, so the single byte 7 reads as 7.
            uint32_t x = 0;
            if (!a.ReadBytes(size_t(isize), &x)) return false;
            // The comparison is unsigned, so a stored -1 becomes a very large number and is
            // refused; with no vertices every index is. What passes is below vcount and fits an
            // int.
            if (x >= uint32_t(vcount)) return a.Fail();
            v = int(x);
        }
    // The vertex array, then the vertex normals, texture coordinates, curvatures and colours,
    // each stored empty or one item a vertex. Face normals follow where a writer kept them.
    m_V.assign(size_t(vcount), {});
    // The float triples are unpacked straight into the vector's memory, which relies on Float3
    // being 12 bytes without padding.
    if (!a.ReadCompressedBuffer(m_V.size() * 12, m_V.data())) return false;
    // Bytes per vertex for the normals, texture coordinates, curvatures and colours, in the order
    // they are stored.
    const size_t perVertex[] = {12, 8, 16, 4};
    std::vector<unsigned char> skipped;
    for (size_t k = 0; k < 4; ++k) {
        uint32_t size = 0;
        const size_t full = size_t(vcount) * perVertex[k];
        // The size is looked at without being consumed, so that the target can be made to fit and
        // the read below still finds it. For 10 vertices the normals must announce 0 or 120 bytes;
        // a partial array could not be matched to the vertices.
        if (!a.PeekUInt32(size) || (size != 0 && size != full)) return a.Fail();
        if (k == 0)
            m_N.assign(size / 12, {});
        else
            skipped.assign(size, 0);
        // Arrays that are not kept are still unpacked, into a scratch buffer, to bring the archive
        // to the next one.
        if (!a.ReadCompressedBuffer(size, k == 0 ? static_cast<void*>(m_N.data()) : skipped.data()))
            return false;
    }
    uint32_t fnSize = 0;
    // Face normals are taken only if the next number is exactly their size, 120 for 10 faces. Any
    // other number, or the end of the data, is no failure: nothing is consumed and m_FN stays
    // empty.
    if (fcount > 0 && a.PeekUInt32(fnSize) && fnSize == size_t(fcount) * 12) {
        m_FN.assign(size_t(fcount), {});
        if (!a.ReadCompressedBuffer(fnSize, m_FN.data())) return false;
    }
    // Checked last, over all the vertices; a single NaN or infinite coordinate refuses the mesh.
    for (const Float3& p : m_V)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return a.Fail();
    return true;
}

void ON_Mesh::Dump(ON_TextLog& log) const {
    log.Print("ON_Mesh: vertex count = %d facet count = %d\n", VertexCount(), FaceCount());
    log.PushIndent();
    log.Print("vertex normals: %s face normals: %s\n", HasVertexNormals() ? "yes" : "no",
              HasFaceNormals() ? "yes" : "no");
    log.PopIndent();
}

bool ON_Layer::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    int32_t mode = 0, index = 0, level = 0, material = 0, obsolete = 0;
    int16_t s = 0;
    double d = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    // The obsolete number, the two shorts and the two doubles are read into throwaway variables to
    // reach the name behind them.
    if (!a.ReadInt(mode) || !a.ReadInt(index) || !a.ReadInt(level) || !a.ReadInt(material) ||
        !a.ReadInt(obsolete) || !a.ReadColor(m_color) || !a.ReadShort(s) || !a.ReadShort(s) ||
        !a.ReadDouble(d) || !a.ReadDouble(d) || !a.ReadString(m_name))
        return false;
    m_layer_index = index;
    // Mode 1 is a hidden layer, 2 a locked one; later minor versions store both flags.
    m_visible = mode != 1;
    // Mode alone decides for minor version 0. From 1.1 the stored visible flag replaces the first
    // result, and from 1.4 the stored lock the second.
    m_locked = mode == 2;
    if (minor >= 1) {
        bool visible = true;
        if (!a.ReadBool(visible)) return false;
        m_visible = visible;
    }
    // Then the line type (1.2), the plot colour and weight (1.3) and the lock (1.4).
    int32_t linetype = 0;
    ON_Color plot;
    // Minor versions add fields at the end, so the tests build on one another: a 1.4 layer passes
    // through all of them, a 1.2 layer stops after the line type.
    if (minor >= 2 && !a.ReadInt(linetype)) return false;
    if (minor >= 3 && (!a.ReadColor(plot) || !a.ReadDouble(d))) return false;
    if (minor >= 4) {
        bool locked = false;
        if (!a.ReadBool(locked)) return false;
        m_locked = locked;
    }
    return true;
}

void ON_Layer::Dump(ON_TextLog& log) const {
    log.Print("index = %d\n", m_layer_index);
    log.Print("name = \"%s\"\n", m_name.Utf8().c_str());
    log.Print("display = %s\n", m_visible ? "visible" : "hidden");
    log.Print("locked = %s\n", m_locked ? "yes" : "no");
    log.Print("color rgb = %d %d %d\n", m_color.Red(), m_color.Green(), m_color.Blue());
}

bool ON_3dmObjectAttributes::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    // Decided before the chunk version is read, because ReadItems reads that version itself and
    // expects major 2 where the older layout has 1.
    if (a.Archive3dmVersion() >= 5) return ReadItems(a);
    ON_UUID id;
    int32_t layer = 0, material = 0, density = 0;
    int16_t s = 0;
    double d = 0;
    unsigned char mode = 0, colourSource = 0, lineSource = 0, materialSource = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 1) return false;
    // The fixed layout stores every field whether or not it has its default value. The id, the
    // shorts, doubles, density and the line and material sources are stepped over.
    if (!a.ReadUuid(id) || !a.ReadInt(layer) || !a.ReadInt(material) || !a.ReadColor(m_color) ||
        !a.ReadShort(s) || !a.ReadShort(s) || !a.ReadDouble(d) || !a.ReadDouble(d) ||
        !a.ReadInt(density) || !a.ReadChar(mode) || !a.ReadChar(colourSource) ||
        !a.ReadChar(lineSource) || !a.ReadChar(materialSource) || !a.ReadString(m_name))
        return false;
    m_layer_index = layer, m_material_index = material;
    m_mode = mode, m_color_source = colourSource;
    return true;
}

// From version 5 the attributes are the id, the layer index and then only the values that are
// not the defaults, each after its item number, up to item 0. Items are read up to the first
// one this reader cannot step over (rendering attributes, or a number it does not know).
bool ON_3dmObjectAttributes::ReadItems(ON_BinaryArchive& a) {
    int major = 0, minor = 0;
    ON_UUID id;
    if (!a.Read3dmChunkVersion(major, minor) || major != 2) return false;
    int32_t layer = 0;
    if (!a.ReadUuid(id) || !a.ReadInt(layer)) return false;
    m_layer_index = layer;
    // There is no count: the list runs until item 0, a failed read or an item that cannot be
    // stepped over. Item 4 with the value 7 followed by 0 sets the material to 7 and leaves the
    // other optional values at their defaults.
    for (;;) {
        unsigned char item = 0, c = 0;
        int32_t i = 0, n = 0;
        double d = 0;
        ON_Color colour;
        ON_wString text;
        if (!a.ReadChar(item)) return false;
        // A case has to consume exactly the size of its value even when it is dropped, because the
        // next byte is taken as an item number. One byte too few would turn data into item
        // numbers.
        switch (item) {
        case 0:
            return true;
        case 1:
            if (!a.ReadString(m_name)) return false;
            break;
        case 2:
            if (!a.ReadString(text)) return false;
            break;
        case 3:
        case 10:
        case 22:
            if (!a.ReadInt(i)) return false;
            break;
        case 4:
            if (!a.ReadInt(m_material_index)) return false;
            break;
        case 6:
            if (!a.ReadColor(m_color)) return false;
            break;
        case 7:
            if (!a.ReadColor(colour)) return false;
            break;
        case 8:
            if (!a.ReadDouble(d)) return false;
            break;
        case 12:
            if (!a.ReadChar(c)) return false;
            m_mode = c;
            break;
        case 13:
            if (!a.ReadChar(c)) return false;
            m_color_source = c;
            break;
        case 9:
        case 11:
        case 14:
        case 15:
        case 16:
        case 17:
        case 19:
            if (!a.ReadChar(c)) return false;
            break;
        // A count and then 4 bytes for each entry; item 21 has the same form with 32 bytes for
        // each.
        case 18:
            if (!a.ReadCount(n, 4) || !a.SkipBytes(size_t(n) * 4)) return false;
            break;
        case 20:
            if (!a.ReadUuid(id)) return false;
            break;
        case 21:
            if (!a.ReadCount(n, 32) || !a.SkipBytes(size_t(n) * 32)) return false;
            break;
        // Counts as success: what was read so far is kept, later values stay at their defaults,
        // and the archive is left in the middle of the list. The caller has to close the
        // surrounding chunk to get past the rest.
        default:
            return true;
        }
    }
}

void ON_3dmObjectAttributes::Dump(ON_TextLog& log) const {
    log.Print("object name = \"%s\"\n", m_name.Utf8().c_str());
    log.Print("layer index = %d\n", m_layer_index);
    log.Print("object mode = %d\n", m_mode);
    log.Print("color source = %d\n", m_color_source);
    log.Print("color = %d %d %d\n", m_color.Red(), m_color.Green(), m_color.Blue());
}

namespace {

// A count followed by that many integers, replacing what the vector held.
bool ReadInts(ON_BinaryArchive& a, std::vector<int>& out) {
    int32_t n = 0;
    if (!a.ReadCount(n, 4)) return false;
    out.assign(size_t(n), 0);
    for (int& v : out)
        if (!a.ReadInt(v)) return false;
    return true;
}

// An array chunk: the version 1.x and the count, each item at least minBytes.
bool BeginArray(ON_BinaryArchive& a, int32_t& count, size_t minBytes, int& minor) {
    // On success the chunk stays open with the archive at the first item, and the caller closes it
    // after the last. The minor version is handed back because fields may follow the items;
    // minBytes lets the count be checked before it sizes an array.
    uint32_t t = 0;
    int64_t v = 0;
    int major = 0;
    if (!a.BeginRead3dmChunk(t, v)) return false;
    if (t != TCODE_ANONYMOUS_CHUNK || !a.Read3dmChunkVersion(major, minor) || major != 1 ||
        !a.ReadCount(count, minBytes))
        return a.Fail();
    return true;
}

// Curves or surfaces: a flag per item, then the item as a class chunk.
template <class T> bool ReadObjects(ON_BinaryArchive& a, std::vector<std::unique_ptr<T>>& out) {
    int32_t n = 0;
    int minor = 0;
    if (!BeginArray(a, n, 4, minor)) return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t present = 0;
        if (!a.ReadInt(present)) return false;
        // An absent item keeps an empty place in the list. Curves and surfaces are referred to by
        // position, so flags 1, 0, 1 must give three entries with a null in the middle; users have
        // to expect that null.
        if (!present) {
            out.emplace_back();
            continue;
        }
        std::unique_ptr<ON_Object> o = ON_ReadObject(a);
        // An object of another class, including a generic one put in for an unknown version, ends
        // the whole array, as the cast below would not be valid for it.
        if (!o || !T::Cast(o.get())) return a.Fail();
        out.emplace_back(static_cast<T*>(o.release()));
    }
    return a.EndRead3dmChunk();
}

} // namespace

bool ON_Brep::Read(ON_BinaryArchive& a) {
    int major = 0, minor = 0, arrayMinor = 0;
    if (!a.Read3dmChunkVersion(major, minor) || major != 3) return false;
    // The order is fixed: 2D curves, 3D curves, surfaces, then the vertices, edges, trims, loops
    // and faces that refer to them by index. These indices are stored as read; IsSurface
    // range-checks the ones it follows.
    if (!ReadObjects(a, m_C2) || !ReadObjects(a, m_C3) || !ReadObjects(a, m_S)) return false;
    int32_t n = 0;
    double d = 0;
    // Vertices: index, point, edges, tolerance.
    if (!BeginArray(a, n, 4 + 24 + 4 + 8, arrayMinor)) return false;
    m_V.assign(size_t(n), {});
    for (ON_BrepVertex& v : m_V) {
        // The edge list of a vertex is read to get past it and dropped. The 40 bytes given as the
        // smallest vertex count this list as empty.
        std::vector<int> edges;
        if (!a.ReadInt(v.m_vertex_index) || !a.ReadPoint(v.point) || !ReadInts(a, edges) ||
            !a.ReadDouble(d))
            return false;
    }
    if (!a.EndRead3dmChunk()) return false;
    // Edges: index, 3D curve, reversal, proxy domain, vertices, trims, tolerance, domain.
    const bool v3 = a.Archive3dmVersion() >= 3;
    // The smallest edge is 48 bytes, with an empty trim list. The domain of 16 bytes exists from
    // version 3 on and is left out of that minimum, so older archives pass the same check.
    if (!BeginArray(a, n, 4 * 3 + 16 + 8 + 4 + 8, arrayMinor)) return false;
    m_E.assign(size_t(n), {});
    for (ON_BrepEdge& e : m_E) {
        int32_t reversed = 0;
        if (!a.ReadInt(e.m_edge_index) || !a.ReadInt(e.m_c3i) || !a.ReadInt(reversed) ||
            !a.SkipBytes(16) || !a.ReadInt(e.m_vi[0]) || !a.ReadInt(e.m_vi[1]) ||
            !ReadInts(a, e.m_ti) || !a.ReadDouble(d) || (v3 && !a.SkipBytes(16)))
            return false;
    }
    if (!a.EndRead3dmChunk()) return false;
    // Trims.
    if (!BeginArray(a, n, 4 * 9 + 16 + 16, arrayMinor)) return false;
    m_T.assign(size_t(n), {});
    for (ON_BrepTrim& t : m_T) {
        int32_t rev = 0;
        if (!a.ReadInt(t.m_trim_index) || !a.ReadInt(t.m_c2i) || !a.SkipBytes(16) ||
            !a.ReadInt(t.m_ei) || !a.ReadInt(t.m_vi[0]) || !a.ReadInt(t.m_vi[1]) ||
            !a.ReadInt(rev) || !a.ReadInt(t.m_type) || !a.ReadInt(t.m_iso) || !a.ReadInt(t.m_li) ||
            !a.SkipBytes(16))
            return false;
        // The block stepped over next is 48 bytes in either layout, 16 + 8 + 24 from version 3 and
        // the two points before it; a further 16 bytes of tolerances close the trim.
        t.m_bRev3d = rev != 0;
        // The proxy domain and flags from version 3, two legacy points before; legacy
        // tolerances.
        if (!a.SkipBytes(v3 ? 16 + 8 + 24 : 48) || !a.SkipBytes(16)) return false;
    }
    if (!a.EndRead3dmChunk()) return false;
    // Loops.
    if (!BeginArray(a, n, 4 * 4, arrayMinor)) return false;
    m_L.assign(size_t(n), {});
    for (ON_BrepLoop& l : m_L)
        if (!a.ReadInt(l.m_loop_index) || !ReadInts(a, l.m_ti) || !a.ReadInt(l.m_type) ||
            !a.ReadInt(l.m_fi))
            return false;
    if (!a.EndRead3dmChunk()) return false;
    // Faces, then their ids from version 1.1.
    if (!BeginArray(a, n, 4 * 5, arrayMinor)) return false;
    m_F.assign(size_t(n), {});
    for (ON_BrepFace& f : m_F) {
        int32_t rev = 0, channel = 0;
        if (!a.ReadInt(f.m_face_index) || !ReadInts(a, f.m_li) || !a.ReadInt(f.m_si) ||
            !a.ReadInt(rev) || !a.ReadInt(channel))
            return false;
        f.m_bRev = rev != 0;
    }
    // The ids stand together after the last face, 16 bytes for each. arrayMinor is overwritten by
    // every BeginArray call, so it must be used before another array is opened.
    if (arrayMinor >= 1 && !a.SkipBytes(m_F.size() * 16)) return false;
    if (!a.EndRead3dmChunk()) return false;
    if (!ReadBox(a)) return false;
    // Render and analysis meshes are not needed.
    if (minor >= 1 && (!a.SkipChunk() || !a.SkipChunk())) return false;
    if (minor >= 2) {
        int32_t solid = 0;
        if (!a.ReadInt(solid)) return false;
        // Values other than 0, 1 and 2 are stored as 0, so a 7 in the file does not reach users of
        // the field.
        m_is_solid = solid >= 0 && solid < 3 ? solid : 0;
    }
    return true;
}

// True when there is a face and every edge is used by one or two trims. One trim is an open border
// and two a seam between faces; none is a loose edge, and three or more make a junction that is
// not a surface locally.
bool ON_Brep::IsManifold() const {
    if (m_F.empty()) return false;
    for (const ON_BrepEdge& e : m_E)
        if (e.m_ti.empty() || e.m_ti.size() > 2) return false;
    return true;
}

// Worked out from the edges, without looking at the m_is_solid value from the file. Every edge
// needs exactly two trims: a closed box with 12 edges has 24, and removing a face leaves 4 edges
// with one. A brep without edges is not solid.
bool ON_Brep::IsSolid() const {
    if (!IsManifold() || m_E.empty()) return false;
    for (const ON_BrepEdge& e : m_E)
        if (e.m_ti.size() != 2) return false;
    return true;
}

// Trims along the surface's sides have iso flags 3 to 6 (west, south, east, north).
bool ON_Brep::IsSurface() const {
    // One face with one loop has no holes. If the trims of that loop also run along the sides of
    // the surface, nothing is cut away and the surface can stand for the brep.
    if (m_F.size() != 1 || m_F[0].m_li.size() != 1) return false;
    const int li = m_F[0].m_li[0];
    // The loop and trim indices come from the file, so they are checked before they are used to
    // look anything up.
    if (li < 0 || size_t(li) >= m_L.size()) return false;
    for (int ti : m_L[size_t(li)].m_ti)
        if (ti < 0 || size_t(ti) >= m_T.size() || m_T[size_t(ti)].m_iso < 3 ||
            m_T[size_t(ti)].m_iso > 6)
            return false;
    return true;
}

void ON_Brep::Dump(ON_TextLog& log) const {
    log.Print("ON_Brep:\n");
    log.PushIndent();
    log.Print("surfaces:  %d\n", int(m_S.size()));
    log.Print("3d curve:  %d\n", int(m_C3.size()));
    log.Print("2d curves: %d\n", int(m_C2.size()));
    log.Print("vertices:  %d\n", int(m_V.size()));
    log.Print("edges:     %d\n", int(m_E.size()));
    log.Print("trims:     %d\n", int(m_T.size()));
    log.Print("loops:     %d\n", int(m_L.size()));
    log.Print("faces:     %d\n", int(m_F.size()));
    log.PopIndent();
}

std::unique_ptr<ON_Object> ON_CreateObject(const ON_UUID& classId) {
    // Built once, on the first call. A class added to the reader needs an entry here, or its
    // objects come back as generic ones.
    static const std::pair<const char*, std::function<ON_Object*()>> table[] = {
        {kPoint, [] { return new ON_Point; }},
        {kLineCurve, [] { return new ON_LineCurve; }},
        {kNurbsCurve, [] { return new ON_NurbsCurve; }},
        {kPolyCurve, [] { return new ON_PolyCurve; }},
        {kPolylineCurve, [] { return new ON_PolylineCurve; }},
        {kArcCurve, [] { return new ON_ArcCurve; }},
        {kCurveOnSurface, [] { return new ON_CurveOnSurface; }},
        {kNurbsSurface, [] { return new ON_NurbsSurface; }},
        {kPlaneSurface, [] { return new ON_PlaneSurface; }},
        {kRevSurface, [] { return new ON_RevSurface; }},
        {kBrep, [] { return new ON_Brep; }},
        {kMesh, [] { return new ON_Mesh; }},
        {kLayer, [] { return new ON_Layer; }},
        {kDimStyle, [] { return new ON_DimStyle; }},
    };
    std::unique_ptr<ON_Object> o;
    for (const auto& [text, make] : table)
        if (ON_UUID::FromString(text) == classId) {
            o.reset(make());
            break;
        }
    if (!o &&
        (ON_UUID::FromString(kTextEntity) == classId ||
         ON_UUID::FromString(kTextEntity2) == classId || ON_UUID::FromString(kText) == classId)) {
        // Three class ids lead to the same type, and the flags record which one it was, because
        // ON_TextEntity::Read chooses the layout by them.
        auto* t = new ON_TextEntity;
        t->m_v5 = ON_UUID::FromString(kTextEntity2) == classId;
        t->m_v6 = ON_UUID::FromString(kText) == classId;
        o.reset(t);
    }
    for (const char* text : kAnnotations)
        if (!o && ON_UUID::FromString(text) == classId) o = std::make_unique<ON_Annotation>();
    // An unknown id still gives an object, so the result is not null and ON_ReadObject can use it
    // without a test.
    if (!o) o = std::make_unique<ON_Object>();
    // Set for every class, so that Dump can print the id even for objects that are not decoded.
    o->m_class_id = classId;
    return o;
}

namespace {

// The classes whose data is not decoded: only their id is kept.
bool Undecoded(const ON_Object& o) {
    // typeid asks for exactly these classes. ON_Object is the base of the types made here, so a
    // test that also accepts derived classes would treat all of them as not decoded.
    return typeid(o) == typeid(ON_Object) || typeid(o) == typeid(ON_Annotation) ||
           ON_ArcCurve::Cast(&o) || ON_CurveOnSurface::Cast(&o);
}

} // namespace

std::unique_ptr<ON_Object> ON_ReadObject(ON_BinaryArchive& a) {
    uint32_t t = 0;
    int64_t v = 0;
    if (!a.BeginRead3dmChunk(t, v)) return nullptr;
    if (t != TCODE_OPENNURBS_CLASS) {
        // The chunk just opened is closed unless its code has the TCODE_SHORT bit. The archive is
        // then marked failed, since the caller expected an object at this place.
        if (!(t & TCODE_SHORT)) a.EndRead3dmChunk();
        a.Fail();
        return nullptr;
    }
    std::unique_ptr<ON_Object> o;
    ON_UUID id;
    // The id has a chunk of its own that must be closed before the data chunk can be opened.
    bool ok = a.BeginRead3dmChunk(t, v) && t == TCODE_OPENNURBS_CLASS_UUID && a.ReadUuid(id) &&
              a.EndRead3dmChunk();
    if (ok) {
        o = ON_CreateObject(id);
        ok = a.BeginRead3dmChunk(t, v) && t == TCODE_OPENNURBS_CLASS_DATA;
        if (ok) {
            // For classes that are not decoded nothing is read; closing the data chunk below
            // carries the archive past their data.
            ok = Undecoded(*o) || o->Read(a);
            // Data of a version this reader does not know (nothing read past the chunk): the
            // object stays as a generic one with its id.
            if (!ok && !a.Failed()) {
                o = std::make_unique<ON_Object>();
                o->m_class_id = id;
                ok = true;
            }
            // Closed whether or not the read succeeded, and also after a generic object took over,
            // so the rest of the data is passed over.
            ok = a.EndRead3dmChunk() && ok;
        }
    }
    // User data chunks and the end mark: the rest of the class chunk.
    if (!a.EndRead3dmChunk() || !ok) {
        a.Fail();
        return nullptr;
    }
    return o;
}
