// The 3DM reader over files rhino3dm wrote (tests/fixtures, made by make_fixtures.js): every
// archive version reads to the objects rhino3dm itself reads back, recorded in
// scene_oracle.txt: curve points at 11 parameters, surface control points, mesh counts, layers
// and attributes.

#include "model/exchange/archive3dm/on_binaryfile.h"
#include "model/exchange/archive3dm/testing/on_writer.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string FixturePath(const std::string& name) {
    return std::string(QM_3DM_FIXTURES) + "/" + name;
}

std::vector<unsigned char> Load(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What rhino3dm read from one file.
struct OracleObject {
    std::string type;
    int layer = 0, mode = 0;
    std::vector<ON_3dPoint> points; // at 11 parameters over the domain
    int faces = -1, edges = -1, vertices = -1, solid = 0;
    std::vector<std::vector<ON_4dPoint>> surfaces;
    int meshVertices = -1, meshFaces = -1;
    ON_3dPoint at;
    std::string text; // an annotation's plain text
};
struct OracleLayer {
    int visible = 1, locked = 0, r = 0, g = 0, b = 0;
    std::string name;
};
struct OracleFile {
    bool readable = false;
    int version = 0, units = 0;
    std::vector<OracleLayer> layers;
    std::vector<OracleObject> objects;
    std::vector<std::pair<double, std::string>> dimstyles; // text height, name
};

std::map<std::string, OracleFile> LoadOracle() {
    std::map<std::string, OracleFile> files;
    std::ifstream in(FixturePath("scene_oracle.txt"));
    std::string line;
    OracleFile* f = nullptr;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "file") {
            std::string name, v;
            s >> name >> v;
            f = &files[name];
            f->readable = v != "unreadable";
            if (f->readable) f->version = std::stoi(v), s >> f->units;
        } else if (!f) {
            continue;
        } else if (tag == "layer") {
            OracleLayer l;
            int index = 0;
            s >> index >> l.visible >> l.locked >> l.r >> l.g >> l.b >> l.name;
            f->layers.push_back(l);
        } else if (tag == "object") {
            OracleObject o;
            int index = 0;
            s >> index >> o.type >> o.layer >> o.mode;
            f->objects.push_back(o);
        } else if (tag == "pt") {
            ON_3dPoint p;
            s >> p.x >> p.y >> p.z;
            f->objects.back().points.push_back(p);
        } else if (tag == "brep") {
            OracleObject& o = f->objects.back();
            s >> o.faces >> o.edges >> o.vertices >> o.solid;
        } else if (tag == "srf") {
            f->objects.back().surfaces.emplace_back();
        } else if (tag == "cv") {
            ON_4dPoint p;
            s >> p.x >> p.y >> p.z >> p.w;
            f->objects.back().surfaces.back().push_back(p);
        } else if (tag == "mesh") {
            s >> f->objects.back().meshVertices >> f->objects.back().meshFaces;
        } else if (tag == "text") {
            std::getline(s >> std::ws, f->objects.back().text);
        } else if (tag == "dimstyle") {
            int index = 0;
            double height = 0;
            std::string name;
            s >> index >> height >> std::ws;
            std::getline(s, name);
            f->dimstyles.emplace_back(height, name);
        } else if (tag == "at") {
            ON_3dPoint& p = f->objects.back().at;
            s >> p.x >> p.y >> p.z;
        }
    }
    return files;
}

// A NURBS curve at t by de Boor's algorithm on the homogeneous points; the archive's knot
// vector leaves out the two end knots of the textbook one.
ON_3dPoint NurbsAt(const ON_NurbsCurve& c, double t) {
    const int p = c.Order() - 1, n = c.CVCount();
    int k = p - 1; // span of the stored knots: knot[k] <= t < knot[k+1]
    while (k + 1 < n - 1 && c.Knot(k + 1) <= t)
        ++k;
    std::vector<ON_4dPoint> d;
    for (int j = 0; j <= p; ++j)
        d.push_back(c.CV(k - p + 1 + j));
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = k - p + 1 + j;
            const double lo = c.Knot(i - 1), hi = c.Knot(i + p - r);
            const double a = hi > lo ? (t - lo) / (hi - lo) : 0;
            ON_4dPoint& q = d[size_t(j)];
            const ON_4dPoint& e = d[size_t(j - 1)];
            q = {(1 - a) * e.x + a * q.x, (1 - a) * e.y + a * q.y, (1 - a) * e.z + a * q.z,
                 (1 - a) * e.w + a * q.w};
        }
    const ON_4dPoint& h = d[size_t(p)];
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// The curve at the k-th of 11 parameters over its domain, when this reader decodes it.
bool CurveAt(const ON_Curve& c, int k, ON_3dPoint& out) {
    if (const auto* n = ON_NurbsCurve::Cast(&c)) {
        const double t0 = n->Knot(n->Order() - 2), t1 = n->Knot(n->CVCount() - 1);
        out = NurbsAt(*n, t0 + (t1 - t0) * k / 10.0);
        return true;
    }
    if (const auto* l = ON_LineCurve::Cast(&c)) {
        const double s = k / 10.0;
        out = {l->m_from.x + s * (l->m_to.x - l->m_from.x),
               l->m_from.y + s * (l->m_to.y - l->m_from.y),
               l->m_from.z + s * (l->m_to.z - l->m_from.z)};
        return true;
    }
    if (const auto* pc = ON_PolyCurve::Cast(&c)) {
        const double t = pc->m_t.front() + (pc->m_t.back() - pc->m_t.front()) * k / 10.0;
        int i = 0;
        while (i + 1 < pc->Count() && pc->m_t[size_t(i + 1)] <= t)
            ++i;
        const auto* seg = ON_LineCurve::Cast(pc->SegmentCurve(i));
        if (!seg) return false;
        const double s = (t - pc->m_t[size_t(i)]) / (pc->m_t[size_t(i + 1)] - pc->m_t[size_t(i)]);
        out = {seg->m_from.x + s * (seg->m_to.x - seg->m_from.x),
               seg->m_from.y + s * (seg->m_to.y - seg->m_from.y),
               seg->m_from.z + s * (seg->m_to.z - seg->m_from.z)};
        return true;
    }
    return false;
}

const char* ExpectedClass(const std::string& type) {
    static const std::map<std::string, const char*> names = {
        {"LineCurve", "ON_LineCurve"}, {"NurbsCurve", "ON_NurbsCurve"},
        {"PolyCurve", "ON_PolyCurve"}, {"ArcCurve", "ON_ArcCurve"},
        {"Point", "ON_Point"},         {"Brep", "ON_Brep"},
        {"Mesh", "ON_Mesh"},           {"NurbsSurface", "ON_NurbsSurface"},
    };
    auto it = names.find(type);
    return it == names.end() ? "?" : it->second;
}

void ExpectNear(const ON_3dPoint& p, const ON_3dPoint& q, double tol) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

void CheckScene(const std::string& name, const OracleFile& want) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(want.readable);
    const std::vector<unsigned char> bytes = Load(name);
    ASSERT_FALSE(bytes.empty());
    const ON_TestReadResult r = ON_TestReadAll(bytes);
    EXPECT_EQ(r.failedStep, 0);
    EXPECT_EQ(r.version, want.version >= 50 ? want.version / 10 : want.version);
    EXPECT_EQ(r.unitSystem, want.units);
    ASSERT_EQ(r.layers.size(), want.layers.size());
    for (size_t i = 0; i < want.layers.size(); ++i) {
        const ON_Layer& l = *r.layers[i];
        EXPECT_EQ(l.LayerName().Utf8(), want.layers[i].name);
        EXPECT_EQ(l.IsVisible(), want.layers[i].visible != 0);
        EXPECT_EQ(l.IsChangeable(), want.layers[i].locked == 0);
        EXPECT_EQ(l.Color().Red(), want.layers[i].r);
        EXPECT_EQ(l.Color().Green(), want.layers[i].g);
        EXPECT_EQ(l.Color().Blue(), want.layers[i].b);
    }
    ASSERT_EQ(r.objects.size(), want.objects.size());
    for (size_t i = 0; i < want.objects.size(); ++i) {
        SCOPED_TRACE(want.objects[i].type);
        const OracleObject& w = want.objects[i];
        const ON_Object& o = *r.objects[i];
        EXPECT_STREQ(o.ClassName(), ExpectedClass(w.type));
        EXPECT_EQ(r.attributes[i].m_layer_index, w.layer);
        EXPECT_EQ(r.attributes[i].Mode(), w.mode);
        if (const auto* c = ON_Curve::Cast(&o)) {
            ASSERT_EQ(w.points.size(), 11u);
            for (int k = 0; k <= 10; ++k) {
                ON_3dPoint p;
                if (!CurveAt(*c, k, p)) break; // arcs are recognised, not decoded
                ExpectNear(p, w.points[size_t(k)], 1e-9 * 25.4);
            }
        }
        if (const auto* pt = ON_Point::Cast(&o)) ExpectNear(pt->point, w.at, 0);
        if (const auto* m = ON_Mesh::Cast(&o)) {
            EXPECT_EQ(m->VertexCount(), w.meshVertices);
            EXPECT_EQ(m->FaceCount(), w.meshFaces);
            EXPECT_FALSE(m->HasFaceNormals());
        }
        if (const auto* b = ON_Brep::Cast(&o)) {
            EXPECT_EQ(int(b->m_F.size()), w.faces);
            EXPECT_EQ(int(b->m_E.size()), w.edges);
            EXPECT_EQ(int(b->m_V.size()), w.vertices);
            EXPECT_EQ(b->IsSolid(), w.solid != 0);
            ASSERT_EQ(b->m_F.size(), w.surfaces.size());
            for (size_t f = 0; f < b->m_F.size(); ++f) {
                const int si = b->m_F[f].m_si;
                ASSERT_TRUE(si >= 0 && size_t(si) < b->m_S.size());
                ON_NurbsSurface s;
                ASSERT_TRUE(b->m_S[size_t(si)]->GetNurbForm(s, 0));
                ASSERT_EQ(s.m_cv.size(), w.surfaces[f].size());
                for (size_t k = 0; k < s.m_cv.size(); ++k) {
                    const ON_4dPoint& p = s.m_cv[k];
                    const ON_4dPoint& q = w.surfaces[f][k];
                    // Homogeneous, as rhino3dm gives them.
                    EXPECT_NEAR(p.w, q.w, 1e-12);
                    ExpectNear({p.x, p.y, p.z}, {q.x, q.y, q.z}, 1e-9);
                }
            }
        }
    }
}

TEST(Archive3dmFixtures, EveryVersionReadsWhatRhino3dmReads) {
    int scenes = 0;
    for (const auto& [name, want] : LoadOracle())
        if (name.rfind("scene_", 0) == 0) CheckScene(name, want), ++scenes;
    EXPECT_EQ(scenes, 7);
}

// A brep face on a surface of revolution (a cylinder's side): its exact NURBS form is the one
// rhino3dm gives, rational quarter arcs and all.
TEST(Archive3dmFixtures, RevolutionSurfacesHaveRhino3dmsNurbsForm) {
    int files = 0;
    for (const auto& [name, want] : LoadOracle())
        if (name.rfind("revolve_", 0) == 0) CheckScene(name, want), ++files;
    EXPECT_EQ(files, 2);
}

// rhino3dm's version 7 text (our writer's version 4 text, written again): the text class from
// version 6, its rich text made plain as rhino3dm's own plain text.
TEST(Archive3dmFixtures, AVersion7TextIsItsPlainText) {
    const std::map<std::string, OracleFile> oracle = LoadOracle();
    const OracleFile& theirs = oracle.at("text_v7.3dm");
    ASSERT_EQ(theirs.objects.size(), 1u);
    const ON_TestReadResult r = ON_TestReadAll(Load("text_v7.3dm"));
    EXPECT_EQ(r.failedStep, 0);
    ASSERT_EQ(r.objects.size(), 1u);
    const auto* t = ON_TextEntity::Cast(r.objects[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->m_v6);
    EXPECT_EQ(t->m_text.Utf8(), theirs.objects[0].text);
    EXPECT_NEAR(t->m_origin.x, 25.4, 1e-9);
}

// rhino3dm's texts of versions 6 and 7 in a style of their own: every style reads with
// rhino3dm's name and text height, and the text names its own style, not the other one.
TEST(Archive3dmFixtures, AVersion6TextNamesTheStyleThatHoldsItsHeight) {
    const std::map<std::string, OracleFile> oracle = LoadOracle();
    for (const char* name : {"text_v7.3dm", "text_style_v6.3dm", "text_style_v7.3dm"}) {
        SCOPED_TRACE(name);
        const OracleFile& theirs = oracle.at(name);
        const ON_TestReadResult r = ON_TestReadAll(Load(name));
        EXPECT_EQ(r.failedStep, 0);
        ASSERT_EQ(r.dimstyles.size(), theirs.dimstyles.size());
        for (size_t i = 0; i < r.dimstyles.size(); ++i) {
            const auto* style = ON_DimStyle::Cast(r.dimstyles[i].get());
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(style->m_text_height, theirs.dimstyles[i].first);
            EXPECT_EQ(style->m_name.Utf8(), theirs.dimstyles[i].second);
        }
        ASSERT_EQ(r.objects.size(), 1u);
        const auto* t = ON_TextEntity::Cast(r.objects[0].get());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(ON_DimStyle::Cast(r.dimstyles[0].get())->m_id == t->m_dimstyle);
        if (r.dimstyles.size() > 1) {
            EXPECT_FALSE(ON_DimStyle::Cast(r.dimstyles[1].get())->m_id == t->m_dimstyle);
        }
    }
    EXPECT_EQ(oracle.at("text_style_v7.3dm").dimstyles.at(0).first, 7.5);

    // A style's name changed under its CRC: the style table is where the walk fails.
    std::vector<unsigned char> damaged = Load("text_style_v7.3dm");
    const unsigned char tall[] = {'T', 0, 'a', 0, 'l', 0, 'l', 0};
    const auto at = std::search(damaged.begin(), damaged.end(), tall, tall + 8);
    ASSERT_NE(at, damaged.end());
    at[0] = 'S';
    EXPECT_EQ(ON_TestReadAll(damaged).failedStep, 8);

    // Cut anywhere, the styles read are whole ones and the walk fails.
    const std::vector<unsigned char> whole = Load("text_style_v7.3dm");
    for (size_t n = 0; n < whole.size(); n += 7) {
        SCOPED_TRACE(n);
        const ON_TestReadResult cut = ON_TestReadAll({whole.begin(), whole.begin() + long(n)});
        EXPECT_NE(cut.failedStep, 0);
        for (const auto& d : cut.dimstyles) {
            if (const auto* style = ON_DimStyle::Cast(d.get())) {
                EXPECT_TRUE(style->m_text_height == 7.5 || style->m_text_height == 3.25);
            }
        }
    }
}

// rhino3dm's version 5 text (our version 4 text written again): the version 5 class, its text
// rhino3dm's, its height that of the style rhino3dm gave it.
TEST(Archive3dmFixtures, AVersion5TextReadsAsRhino3dmWroteIt) {
    const OracleFile theirs = LoadOracle().at("text_v5.3dm");
    ASSERT_EQ(theirs.objects.size(), 1u);
    ASSERT_EQ(theirs.dimstyles.size(), 1u);
    const ON_TestReadResult r = ON_TestReadAll(Load("text_v5.3dm"));
    EXPECT_EQ(r.failedStep, 0);
    ASSERT_EQ(r.objects.size(), 1u);
    const auto* t = ON_TextEntity::Cast(r.objects[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->m_v5);
    EXPECT_EQ(t->m_text.Utf8(), theirs.objects[0].text);
    EXPECT_NEAR(t->m_origin.x, 25.4, 1e-9);
    EXPECT_EQ(t->m_height, theirs.dimstyles[0].first);
}

TEST(Archive3dm, RichTextBecomesPlainText) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 \\fs18{\\f0 W\\u228?nde}}", u"W\u00e4nde"},
        {u"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}one\\par two\\par}", u"one\ntwo"},
        {u"{\\rtf1 a\\{b\\}\\\\c \\'e9{\\*\\generator x;}}", u"a{b}\\c \u00e9"},
        {u"plain {text}", u"plain {text}"},
    };
    for (const auto& [rich, plain] : cases)
        EXPECT_EQ(ON_PlainText(ON_wString(rich)).Array(), plain) << ON_wString(rich).Utf8();
}

// The version 7 file cut after every 101st byte: every cut fails cleanly and keeps the objects
// whose records end before it, never more than the whole file has.
TEST(Archive3dmFixtures, ACutFileKeepsTheObjectsBeforeTheCut) {
    const std::vector<unsigned char> whole = Load("scene_v7.3dm");
    ASSERT_FALSE(whole.empty());
    size_t last = 0;
    for (size_t n = 0; n < whole.size(); n += 101) {
        SCOPED_TRACE(n);
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + long(n));
        const ON_TestReadResult r = ON_TestReadAll(cut);
        EXPECT_NE(r.failedStep, 0);
        EXPECT_GE(r.objects.size(), last) << "a longer cut keeps at least as much";
        EXPECT_LE(r.objects.size(), 7u);
        last = r.objects.size();
    }
    EXPECT_GE(last, 6u);
}

// The class data of the first object of a class in the file: offset and length of the data
// (after the chunk header, the CRC excluded).
std::pair<size_t, size_t> ClassData(const std::vector<unsigned char>& bytes, const char* classId) {
    const ON_UUID id = ON_UUID::FromString(classId);
    const auto at = std::search(bytes.begin(), bytes.end(), id.bytes, id.bytes + 16);
    const unsigned char tag[4] = {0xFC, 0xFF, 0x02, 0x00}; // the class data typecode
    const auto data = std::search(at, bytes.end(), tag, tag + 4);
    if (data == bytes.end()) return {0, 0};
    int64_t length = 0;
    std::memcpy(&length, &*data + 4, 8);
    return {size_t(data - bytes.begin()) + 12, size_t(length) - 4};
}

void Recrc(std::vector<unsigned char>& bytes, std::pair<size_t, size_t> data) {
    const uint32_t crc = uint32_t(crc32(0L, bytes.data() + data.first, uInt(data.second)));
    std::memcpy(bytes.data() + data.first + data.second, &crc, 4);
}

// rhino3dm's NURBS curve damaged in place: a bad CRC, a control point count of 2^31, a knot
// vector one short (CRC mended), a length past the file. The curve is lost, the line before it
// stays, and nothing is read past its chunk.
TEST(Archive3dmFixtures, DamagedCurveDataIsRefused) {
    const std::vector<unsigned char> whole = Load("scene_v7.3dm");
    const auto curve = ClassData(whole, "4ED7D4DD-E947-11d3-BFE5-0010830122F0");
    ASSERT_GT(curve.second, 100u);
    // The curve's data: version, dimension, rational, order, count, two reserved, a box, then
    // the knot count.
    const size_t count = curve.first + 1 + 12, knots = curve.first + 1 + 24 + 48;
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    const Case cases[] = {
        {"bad CRC", [&](auto& b) { b[curve.first + 90] ^= 0x40; }},
        {"2^31 control points",
         [&](auto& b) {
             const uint32_t huge = 0x80000000u;
             std::memcpy(b.data() + count, &huge, 4);
             Recrc(b, curve);
         }},
        {"short knot vector",
         [&](auto& b) {
             int32_t n = 0;
             std::memcpy(&n, b.data() + knots, 4);
             --n;
             std::memcpy(b.data() + knots, &n, 4);
             Recrc(b, curve);
         }},
        {"length past the file",
         [&](auto& b) {
             const int64_t huge = int64_t(1) << 40;
             std::memcpy(b.data() + curve.first - 8, &huge, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = whole;
        c.damage(bytes);
        const ON_TestReadResult r = ON_TestReadAll(bytes);
        EXPECT_NE(r.failedStep, 0);
        ASSERT_GE(r.objects.size(), 1u);
        EXPECT_NE(ON_LineCurve::Cast(r.objects[0].get()), nullptr);
        for (const auto& o : r.objects)
            EXPECT_EQ(ON_NurbsCurve::Cast(o.get()), nullptr) << "the damaged curve is not kept";
    }
}

// The files of our test writer that rhino3dm reads back (make_fixtures.js records what it
// read): the scene, texts, a cut archive and one with a flipped byte.
std::vector<std::pair<std::string, std::vector<unsigned char>>> OurFiles() {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> out;
    for (int v : {2, 4, 5, 7})
        out.emplace_back("ours_scene_v" + std::to_string(v) + ".3dm",
                         ON_TestScene(v, ON_millimeters));
    for (int v : {4, 5}) {
        ON_TestWriter w(v);
        w.StartSection();
        w.Properties();
        w.Settings(ON_millimeters);
        w.BeginTable(TCODE_OBJECT_TABLE);
        w.Object(
            512,
            [&] {
                w.TextClass(u"W\u00e4nde", u"Arial", 5.08, {25.4, 0, 0});
            },
            0);
        w.EndTable();
        w.EndMark();
        out.emplace_back("ours_text_v" + std::to_string(v) + ".3dm", w.Bytes());
    }
    std::vector<unsigned char> cut = ON_TestScene(7, ON_millimeters);
    cut.resize(cut.size() * 3 / 4);
    out.emplace_back("ours_cut_v7.3dm", cut);
    std::vector<unsigned char> flipped = ON_TestScene(7, ON_millimeters);
    flipped[flipped.size() / 2] ^= 0x10;
    out.emplace_back("ours_flipped_v7.3dm", flipped);
    return out;
}

// With QM_WRITE_3DM_FIXTURES set the files are written for make_fixtures.js first.
TEST(Archive3dmFixtures, Rhino3dmReadsWhatOurWriterWrites) {
    if (std::getenv("QM_WRITE_3DM_FIXTURES"))
        for (const auto& [name, bytes] : OurFiles())
            std::ofstream(FixturePath(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::map<std::string, OracleFile> oracle = LoadOracle();
    for (const auto& [name, bytes] : OurFiles()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name), bytes) << "the committed file is what the writer makes";
        auto it = oracle.find(name);
        ASSERT_NE(it, oracle.end());
        const OracleFile& theirs = it->second;
        const ON_TestReadResult ours = ON_TestReadAll(bytes);
        if (name.find("scene") != std::string::npos) {
            ASSERT_TRUE(theirs.readable);
            EXPECT_EQ(theirs.units, ON_millimeters);
            ASSERT_EQ(theirs.layers.size(), ours.layers.size());
            for (size_t i = 0; i < ours.layers.size(); ++i) {
                EXPECT_EQ(theirs.layers[i].name, ours.layers[i]->LayerName().Utf8());
                EXPECT_EQ(theirs.layers[i].visible != 0, ours.layers[i]->IsVisible());
                EXPECT_EQ(theirs.layers[i].locked == 0, ours.layers[i]->IsChangeable());
            }
            ASSERT_EQ(theirs.objects.size(), ours.objects.size());
            for (size_t i = 0; i < ours.objects.size(); ++i) {
                EXPECT_STREQ(ExpectedClass(theirs.objects[i].type), ours.objects[i]->ClassName());
                EXPECT_EQ(theirs.objects[i].layer, ours.attributes[i].m_layer_index);
                EXPECT_EQ(theirs.objects[i].mode, ours.attributes[i].Mode());
            }
        }
        // Texts: rhino3dm reads both text classes with their text.
        if (name == "ours_text_v4.3dm" || name == "ours_text_v5.3dm") {
            ASSERT_TRUE(theirs.readable);
            ASSERT_EQ(theirs.objects.size(), 1u);
            EXPECT_EQ(theirs.objects[0].type, "AnnotationBase");
            EXPECT_EQ(theirs.objects[0].text, "W\u00e4nde");
            ASSERT_EQ(ours.objects.size(), 1u);
            EXPECT_NE(ON_TextEntity::Cast(ours.objects[0].get()), nullptr);
        }
        // Damaged files: rhino3dm refuses them whole; we keep what was read before the damage.
        if (name.find("cut") != std::string::npos || name.find("flipped") != std::string::npos) {
            EXPECT_FALSE(theirs.readable);
            EXPECT_NE(ours.failedStep, 0);
            EXPECT_GE(ours.objects.size(), 3u);
        }
    }
}

} // namespace
