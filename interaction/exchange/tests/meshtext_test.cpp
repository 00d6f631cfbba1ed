// 3D Studio, trueSpace, facet and text table files: colours, scale, merging, grouping and
// smoothing of 3D Studio meshes; the trueSpace header and face rules; facet corners and colours
// read back; the text table's keyword lines; and damaged files refused with nothing inserted.

#include "foundation/geometry/v3.h"
#include "interaction/exchange/filefilter_3ds.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/annotations/text.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/exchange/a3dsread.h"
#include "model/exchange/cobread.h"
#include "model/exchange/facfile.h"
#include "model/exchange/tests/meshtext_fixtures.h"
#include "model/exchange/texttable.h"
#include "model/preferences/prefs.h"
#include "model/views/rgbtable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace meshtext;

namespace {

// The size is passed along because the bytes contain zeros. The name t.3ds has no file behind it;
// it turns up in messages such as "t.3ds is not a valid 3DS file."
A3DS_Model Parse(const std::string& bytes) {
    return A3DS_Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "t.3ds");
}

COB_ReadResult ParseCob(const std::string& bytes) {
    return COB_Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "t.cob");
}

// Two triangles (0, 1, 2) and (0, 2, 3) over the square of side d in the file's xz... the
// file's (x, y) plane.
Object3ds Square(float d, std::vector<std::pair<std::string, std::vector<unsigned>>> groups = {}) {
    // Both faces run the same way round and share the diagonal from corner 0 to corner 2, which
    // makes them a candidate pair for merging. Each group names a material and lists the faces
    // that use it.
    return {"sq", {{0, 0, 0}, {d, 0, 0}, {d, d, 0}, {0, d, 0}}, {{0, 1, 2}, {0, 2, 3}}, groups};
}

// Keeps the order of the entity list. The import tests take back() as the mesh inserted last, so
// they depend on that order.
std::vector<MeshClass*> Meshes() {
    std::vector<MeshClass*> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (el->Data() && el->Data()->m_flags.type == ENT_MESH)
            out.push_back(static_cast<MeshClass*>(el->Data()));
    return out;
}

} // namespace

TEST(A3dsParse, ColoursScaleAndAxes) {
    struct Case {
        // The trailing true stores the colour as bytes, otherwise it is stored as floats. The two
        // end differently: byte 255 becomes 254 and byte 128 becomes 127, while 1.0 becomes 255
        // and 0.5, that is 127.5, is cut to 127.
        Material3ds material;
        int r, g, b;
    } cases[] = {{{"m", 255, 128, 0, true}, 254, 127, 0}, {{"m", 1.0f, 0.5f, 0.0f}, 255, 127, 0}};
    for (const Case& c : cases) {
        const A3DS_Model m = Parse(File3ds({c.material}, {Square(1, {{"m", {0, 1}}})}));
        ASSERT_TRUE(m.ok) << m.message;
        ASSERT_EQ(m.mattab.size(), 1u);
        EXPECT_EQ(m.mattab[0].red, c.r);
        EXPECT_EQ(m.mattab[0].green, c.g);
        EXPECT_EQ(m.mattab[0].blue, c.b);
    }
    const Object3ds point{"p", {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, {{0, 1, 2}}, {}};
    struct Scale {
        // The stored number divides the coordinates, so 2 gives the factor 0.5. The values -1, 0
        // and NaN cannot serve as a scale and count as 1.
        float stored;
        double factor;
    } scales[] = {{-1, 1}, {2, 0.5}, {0, 1}, {std::nanf(""), 1}};
    for (const Scale& s : scales) {
        const A3DS_Model m = Parse(File3ds({}, {point}, s.stored));
        ASSERT_TRUE(m.ok) << m.message;
        // The file's (x, y, z) becomes (x, -z, y): the first vertex (1, 2, 3) is read as (1, -3,
        // 2) before scaling, and with a stored 2 as (0.5, -1.5, 1).
        EXPECT_DOUBLE_EQ(m.verttab[0].x, 1 * s.factor) << s.stored;
        EXPECT_DOUBLE_EQ(m.verttab[0].y, -3 * s.factor);
        EXPECT_DOUBLE_EQ(m.verttab[0].z, 2 * s.factor);
    }
    // No group: "Default Material"; a second material of a taken name is dropped.
    A3DS_Model m = Parse(File3ds({{"a", 1, 0, 0}, {"a", 0, 1, 0}}, {point}));
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.mattab.size(), 2u);
    EXPECT_EQ(m.mattab[0].red, 255);
    EXPECT_EQ(m.mattab[1].name, "Default Material");
    EXPECT_EQ(m.mattab[1].green, 128);
    EXPECT_EQ(m.polytab[0].material, 1);
    // A group naming no material and no material at all: the default too.
    m = Parse(File3ds({}, {Square(1, {{"nothing", {0, 1}}})}));
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.mattab.back().name, "Default Material");
}

TEST(A3dsParse, MergesOnlyConvexCoplanarConsecutivePairsOfOneMaterial) {
    struct Case {
        const char* name;
        Object3ds object;
        std::vector<Material3ds> materials;
        // The dart's triangles are flat and share the edge from corner 1 to corner 3, but the
        // joined outline would bend inwards at corner 3, (0.5, 1). The 0.3 square stays at two
        // although its shape matches the unit square. In the last case faces 0 and 2 would fit
        // together, but the face between them keeps them apart, so all three remain.
        size_t polygons;
    } cases[] = {
        {"unit square", Square(1), {}, 1},
        {"0.3 square", Square(0.3f), {}, 2},
        {"dart",
         {"d", {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {0.5f, 1, 0}}, {{0, 1, 3}, {1, 2, 3}}, {}},
         {},
         2},
        {"two materials", Square(1, {{"a", {0}}, {"b", {1}}}), {{"a", 1, 0, 0}, {"b", 0, 1, 0}}, 2},
        {"not consecutive",
         {"n",
          {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 7}},
          {{0, 1, 2}, {4, 5, 6}, {0, 2, 3}},
          {}},
         {},
         3},
    };
    for (const Case& c : cases) {
        const A3DS_Model m = Parse(File3ds(c.materials, {c.object}));
        ASSERT_TRUE(m.ok) << c.name << ": " << m.message;
        EXPECT_EQ(m.polytab.size(), c.polygons) << c.name;
    }
    const A3DS_Model m = Parse(File3ds({}, {Square(1)}));
    ASSERT_EQ(m.polytab[0].count, 4);
    const std::vector<A3DS_MeshPlan> plans = A3DS_PlanMeshes(m, true);
    ASSERT_EQ(plans.size(), 1u);
    // The facet runs in the file's winding: its normal is the file's +z, which is the -y axis.
    const auto& f = plans[0].facets[0];
    const Pt3D n = (f[1] - f[0]) ^ (f[2] - f[0]);
    EXPECT_LT(n.y, 0);
}

TEST(A3dsParse, GroupingFollowsColourRuns) {
    // Faces in materials a, b, c(same colour as a), a: with grouping b breaks the run.
    Object3ds strip{"s", {}, {}, {}};
    // The quadratic third coordinate bends the strip, so no two neighbouring faces lie in one
    // plane. Without it faces of one material could merge, and the counts below would no longer
    // speak of grouping alone.
    for (int i = 0; i < 5; ++i)
        strip.vertices.push_back({float(i), float(i % 2) * 3, float(i * i) * 0.1f});
    for (unsigned i = 0; i + 2 < 5; ++i)
        strip.faces.push_back({i, i + 1, i + 2});
    strip.groups = {{"a", {0}}, {"b", {1}}, {"c", {2}}};
    const A3DS_Model m = Parse(File3ds({{"a", 1, 0, 0}, {"b", 0, 1, 0}, {"c", 1, 0, 0}}, {strip}));
    ASSERT_TRUE(m.ok) << m.message;
    ASSERT_EQ(m.polytab.size(), 3u);
    // A run ends where the colour changes: red, green, red makes three meshes, and the last red
    // does not join the first. Without grouping there is one mesh per polygon, which is also
    // three, so it takes the second model below to tell the two modes apart.
    EXPECT_EQ(A3DS_PlanMeshes(m, true).size(), 3u);
    EXPECT_EQ(A3DS_PlanMeshes(m, false).size(), 3u);
    Object3ds two = strip;
    // Now the colours are red, red, red under two material names. Colour decides and not the name,
    // so grouping gives one mesh.
    two.groups = {{"a", {0}}, {"c", {1, 2}}};
    const A3DS_Model same = Parse(File3ds({{"a", 1, 0, 0}, {"c", 1, 0, 0}}, {two}));
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(A3DS_PlanMeshes(same, true).size(), 1u) << "equal colours share a mesh";
    EXPECT_EQ(A3DS_PlanMeshes(same, false).size(), 3u);
}

TEST(A3dsParse, WhatTheMeshDataHoldsBesideMeshesIsCountedByKind) {
    // A damaged chunk id hides the object it held: it is passed over and named; lights,
    // cameras and objects of no kind are counted as what they are.
    const std::string mesh = ObjectChunk(Square(1, {}));
    struct Case {
        const char* name;
        std::string editor;
        long meshes;
        // Compared as a sequence, so the kinds have to come in the order listed, lights before
        // cameras. In these cases only the chunk of unknown id also adds a note; the other things
        // left out are just counted.
        std::vector<std::pair<std::string, long>> leftOut;
        size_t notes;
    };
    const Case cases[] = {
        {"a mesh alone", mesh, 1, {}, 0},
        {"an object's id damaged to 0",
         Chunk(0x0000, "x" + mesh) + mesh,
         1,
         {{"chunks of unknown kind", 1}},
         1},
        {"a light and a camera",
         mesh +
             Chunk(0x4000, std::string("lamp") + '\0' + Chunk(0x4600, F32(0) + F32(0) + F32(0))) +
             Chunk(0x4000, std::string("eye") + '\0' + Chunk(0x4700, std::string(32, '\0'))),
         1,
         {{"lights", 1}, {"cameras", 1}},
         0},
        {"a named object of no kind",
         mesh + Chunk(0x4000, std::string("odd") + '\0'),
         1,
         {{"objects of no known kind", 1}},
         0},
        {"a material whose colour chunk's id is damaged",
         Chunk(0xAFFF, Chunk(0xA000, std::string("m") + '\0') + Chunk(0xA090, "")) +
             MaterialChunk({"n", 0, 1, 0}) + mesh,
         1, {{"materials without a name or colour", 1}}, 0},
        {"known chunks beside the mesh",
         Chunk(0x3D3E, U32(3)) + Chunk(0x2100, "") + mesh,
         1,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const A3DS_Model m = Parse(Chunk(0x4D4D, Chunk(0x3D3D, c.editor)));
        ASSERT_TRUE(m.ok) << m.message;
        EXPECT_EQ(m.meshObjects, c.meshes);
        EXPECT_EQ(m.leftOut, c.leftOut);
        EXPECT_EQ(m.notes.size(), c.notes);
    }
}

TEST(A3dsParse, DamagedFilesAreRefusedByTheirChunk) {
    const std::string good = File3ds({{"a", 1, 0, 0}}, {Square(1, {{"a", {0, 1}}})}, 1.0f);
    ASSERT_TRUE(Parse(good).ok);
    for (size_t n = 0; n < good.size(); ++n) {
        const A3DS_Model m = Parse(good.substr(0, n));
        EXPECT_FALSE(m.ok) << "cut at " << n;
        EXPECT_FALSE(m.message.empty());
        EXPECT_TRUE(m.polytab.empty());
    }
    EXPECT_EQ(Parse("MZ....").message, "t.3ds is not a valid 3DS file.\n");
    // Each count raised past its data, a corner and a group face beyond their lists, a name
    // without terminator.
    auto patched = [&](unsigned id, size_t offset, const std::string& bytes) {
        // The data of a chunk starts 6 bytes after its beginning: 2 for the id and 4 for the
        // length. The search starts at 6 to pass the header of the outermost chunk, and bytes are
        // replaced one for one, so the lengths of the enclosing chunks stay true.
        std::string s = good;
        const std::string tag = U16(id);
        size_t at = s.find(tag, 6);
        while (at != std::string::npos && at % 1 != 0)
            at = s.find(tag, at + 1);
        s.replace(at + 6 + offset, bytes.size(), bytes);
        return s;
    };
    const std::string vertexCount = patched(0x4110, 0, U16(5));
    const std::string faceCount = patched(0x4120, 0, U16(3));
    // After the 2-byte face count comes the first corner. The square has vertices 0 to 3, so 4 is
    // the first index out of range.
    const std::string corner = patched(0x4120, 2, U16(4));
    // The group data begins with its name, here a and a zero byte, which puts the count at offset
    // 2 and the first face at offset 4. The object has faces 0 and 1, so face 2 does not exist.
    const std::string groupCount = patched(0x4130, 2, U16(3));
    const std::string groupFace = patched(0x4130, 4, U16(2));
    for (const std::string* s : {&vertexCount, &faceCount, &corner, &groupCount, &groupFace}) {
        const A3DS_Model m = Parse(*s);
        EXPECT_FALSE(m.ok);
        EXPECT_NE(m.message.find("chunk 0x41"), std::string::npos) << m.message;
    }
    // The letters abc fill chunk 0xA000 to its end. A reader that went on looking for the zero
    // byte would enter the colour chunk, so the end of the chunk must stop it and the message must
    // name 0xA000.
    const std::string unterminated = Chunk(
        0x4D4D,
        Chunk(0x3D3D, Chunk(0xAFFF, Chunk(0xA000, "abc") +
                                        Chunk(0xA010, Chunk(0x0010, F32(1) + F32(1) + F32(1))))));
    EXPECT_NE(Parse(unterminated).message.find("0xA000"), std::string::npos);
}

class MeshTextFiles : public FilterTest {};

TEST_F(MeshTextFiles, ThreeDsImportGroupsSmoothsAndRefusesWithAnAlert) {
    // A bent strip of 10 faces and one of 500: only the short one is smoothed.
    auto strip = [](int faces) {
        // A strip of n faces needs n + 2 vertices, each face taking three in a row. Even and odd
        // vertices form the two edges, and the growing angle turns the odd edge, which gives
        // neighbouring faces different normals.
        Object3ds o{"s", {}, {}, {}};
        for (int i = 0; i < faces + 2; ++i) {
            const double a = i * 0.05;
            o.vertices.push_back({float(i / 2), float(std::cos(a) * (i % 2)),
                                  float(std::sin(a) * (i % 2) + i * 0.01)});
        }
        for (unsigned i = 0; i < unsigned(faces); ++i)
            o.faces.push_back({i, i + 1, i + 2});
        return o;
    };
    for (int faces : {10, 500}) {
        SCOPED_TRACE(faces);
        const std::string path = root + "strip.3ds";
        WriteBytes(path, File3ds({}, {strip(faces)}));
        kvo3DSFilterC filter(nullptr, nullptr, "*.3DS");
        const long before = CountEntities();
        FileNameSpec spec(path.c_str());
        ASSERT_EQ(A3DS_Read(&spec, &filter), 1);
        const std::vector<MeshClass*> meshes = Meshes();
        ASSERT_EQ(CountEntities(), before + 1);
        MeshClass* mesh = meshes.back();
        // An unsmoothed corner has the plane normal of its own facet. One corner that departs from
        // it by more than 1e-4, summed over the three axes, is enough to count the mesh as
        // smoothed.
        bool smoothed = false;
        for (const FacetStruct& f : mesh->m_facets) {
            const Pt3D flat = V3TriNormal(Pt3D(mesh->m_vertices[size_t(f.vertex[0])]),
                                          Pt3D(mesh->m_vertices[size_t(f.vertex[1])]),
                                          Pt3D(mesh->m_vertices[size_t(f.vertex[2])]));
            for (int k = 0; k < 3; ++k) {
                const Pt3D n(mesh->m_normals[size_t(f.normal[k])]);
                if (std::fabs(n.x - flat.x) + std::fabs(n.y - flat.y) + std::fabs(n.z - flat.z) >
                    1e-4)
                    smoothed = true;
            }
        }
        EXPECT_EQ(smoothed, faces < 500);
        EXPECT_EQ(mesh->Color().red, 128);
    }
    // Without GroupMesh every face is a mesh.
    const std::string path = root + "square.3ds";
    // Only face 0 of the first square is in material a; face 1 falls to the default material, so
    // the two cannot merge. The 0.3 square does not merge either, and 2 + 2 faces give four
    // meshes.
    WriteBytes(path, File3ds({{"a", 1, 0, 0}}, {Square(1, {{"a", {0}}}), Square(0.3f)}));
    kvo3DSFilterC filter(nullptr, nullptr, "*.3DS");
    filter.GroupMesh = 0;
    const long before = CountEntities();
    FileNameSpec spec(path.c_str());
    ASSERT_EQ(A3DS_Read(&spec, &filter), 1);
    EXPECT_EQ(CountEntities(), before + 4) << "two faces of different materials, two unmerged";
    EXPECT_EQ(bSmoothNormals, 0);
    // A damaged file: the alert titled "Importing 3DS", 0 and nothing inserted.
    WriteBytes(path, File3ds({}, {Square(1)}).substr(0, 40));
    const long count = CountEntities();
    EXPECT_EQ(A3DS_Read(&spec, &filter), 0);
    EXPECT_EQ(CountEntities(), count);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("chunk"), std::string::npos) << boxes.back().text;
    EXPECT_EQ(A3DS_Read(nullptr, &filter), 0);
}

TEST_F(MeshTextFiles, ThreeDsPageKeepsSmoothNormalsUnderGroupMesh) {
    kvo3DSFilterC filter(dialog.get(), page.get(), "*.3DS");
    ASSERT_EQ(filter.Activate(1), 1);
    auto* group = static_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvo3DSFilterC::kGroupMesh));
    auto* smooth = static_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvo3DSFilterC::kSmoothNormals));
    ASSERT_TRUE(group && smooth);
    EXPECT_TRUE(group->IsChecked());
    EXPECT_TRUE(Enabled(smooth));
    // The box is changed first and the event sent by hand, because the handler enables the
    // smoothing box by the state of the group box.
    group->SetChecked(0);
    kvoEvent check = Event(short(kFilterCheckReason));
    filter.DispatchEvent(kvo3DSFilterC::kGroupMesh, check);
    EXPECT_FALSE(Enabled(smooth));
    kvoEvent ok = Event(short(kFilterPushReason));
    filter.DispatchEvent(SYS_OID_OK, ok);
    EXPECT_EQ(filter.GroupMesh, 0);
    filter.SaveSettings();
    // The settings saved by the first filter are read back here. SmoothNormals is still 1:
    // disabling its box did not clear the value.
    kvo3DSFilterC again(dialog.get(), page.get(), "*.3DS");
    again.Activate(1);
    EXPECT_EQ(again.GroupMesh, 0);
    EXPECT_EQ(again.SmoothNormals, 1);
    EXPECT_EQ(filter.QueryExport(), 0);
}

TEST(CobParse, HeaderAndFaceRules) {
    const COB_ReadResult r = ParseCob(CobFixture());
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.objects.size(), 1u);
    const COB_Object& o = r.objects[0];
    EXPECT_EQ(o.name, "Part");
    ASSERT_EQ(o.facets.size(), 2u) << "the hole and the five-corner face are dropped";
    // A facet has four corner slots, and -1 in the last marks a triangle. A face with five corners
    // has no place in them.
    EXPECT_EQ(o.facets[0][3], -1);
    EXPECT_EQ(o.facets[1][3], 2);
    EXPECT_TRUE(o.coloured);
    EXPECT_EQ(o.red, 127);
    EXPECT_EQ(o.green, 255);
    EXPECT_EQ(o.blue, 0);
    // The placement matrix holds the shift in its last column, so row 1 has the shift along y.
    EXPECT_DOUBLE_EQ(o.position[1][3], 2);
    // The letter after the version number in a trueSpace header is A for the text form and B for
    // the binary form; the text form is refused.
    EXPECT_FALSE(ParseCob(CobFixture().replace(15, 1, "A")).ok);
    // A material first colours nothing; groups, unknown chunks and data after the face list
    // are passed over; a long name is cut.
    const std::string name(300, 'n');
    // The name of 300 letters checks the cut to 255. The 30 trailing bytes belong to the PolH
    // chunk, so the chunk's length, not the end of the face list, decides where its data stops.
    const std::string file = CobHeader() + CobChunk("Mat1", 1, 0, CobMat1(1, 1, 1)) +
                             CobChunk("Grou", 2, 0, CobName("g") + CobPlacement(0, 0, 0)) +
                             CobChunk("Unit", 3, 0, U16(1)) +
                             CobChunk("PolH", 4, 2,
                                      CobPolH(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                              {{0, {0, 1, 2}}}, 0, 0, 0, std::string(30, 'x')));
    const COB_ReadResult more = ParseCob(file);
    ASSERT_TRUE(more.ok) << more.message;
    ASSERT_EQ(more.objects.size(), 1u);
    EXPECT_FALSE(more.objects[0].coloured);
    EXPECT_EQ(more.objects[0].name.size(), 255u);
}

TEST(CobParse, DamagedFilesAreRefusedByTheirChunk) {
    const std::string good = CobFixture();
    // A cut between two chunks leaves a shorter file that is whole.
    std::vector<size_t> boundaries;
    // The chunks start after a 32-byte file header. Each has a 20-byte header with its length at
    // offset 16, low byte first. Two bytes of the length are enough as long as the fixture's
    // chunks are shorter than 65536 bytes.
    for (size_t at = 32; at + 20 <= good.size();) {
        boundaries.push_back(at);
        at += 20 + (uint8_t(good[at + 16]) | uint8_t(good[at + 17]) << 8);
    }
    for (size_t n = 0; n < good.size(); ++n) {
        if (std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end()) continue;
        const COB_ReadResult r = ParseCob(good.substr(0, n));
        EXPECT_FALSE(r.ok) << "cut at " << n;
        EXPECT_TRUE(r.objects.empty());
        if (n >= 32) {
            EXPECT_NE(r.message.find("chunk"), std::string::npos) << n << r.message;
        }
    }
    // The vertex, texture-vertex and face counts raised.
    const size_t data = 32 + 20;
    // The name takes 2 + 2 + 4 bytes for Part, and two blocks of 48 bytes follow it, which puts
    // the vertex count at 52 + 104 = 156. After that count come 7 vertices of 12 bytes, so the
    // texture-vertex count is at 244; its single entry of 8 bytes puts the face count at 256. Any
    // change to the fixture's object moves these offsets.
    const size_t vertices = data + 2 + 2 + 4 + 48 + 48;
    for (size_t at : {vertices, vertices + 4 + 7 * 12, vertices + 4 + 7 * 12 + 4 + 8}) {
        std::string s = good;
        // At 12 bytes each, 0x10000000 vertices would take 3 GiB, far more than the chunk holds,
        // so the count alone is reason to refuse the file.
        s.replace(at, 4, U32(0x10000000u));
        const COB_ReadResult r = ParseCob(s);
        EXPECT_FALSE(r.ok) << at;
        EXPECT_NE(r.message.find("\"PolH\""), std::string::npos) << r.message;
    }
}

TEST_F(MeshTextFiles, CobImportPlacesNamesAndColoursTheMesh) {
    const std::string path = root + "part.cob";
    WriteBytes(path, CobFixture());
    const long before = CountEntities();
    ASSERT_EQ(cob_reader(FileNameSpec(path.c_str())), 1);
    ASSERT_EQ(CountEntities(), before + 1);
    MeshClass* mesh = Meshes().back();
    char name[64];
    EXPECT_STREQ(mesh->GetName(name, 64), "Part");
    EXPECT_EQ(mesh->NumFacets(), 3) << "the triangle and the quadrilateral split in two";
    // The lower bounds start above any coordinate of the fixture. A different shift on each axis,
    // 1, 2 and 3, makes a swapped or missing one show.
    Pt3D lo(1e9, 1e9, 1e9);
    for (const DPt3D& v : mesh->m_vertices) {
        lo.x = std::min(lo.x, double(v.x));
        lo.y = std::min(lo.y, double(v.y));
        lo.z = std::min(lo.z, double(v.z));
    }
    EXPECT_NEAR(lo.x, 1, 1e-6);
    EXPECT_NEAR(lo.y, 2, 1e-6);
    EXPECT_NEAR(lo.z, 3, 1e-6);
    EXPECT_EQ(mesh->Color(), RGB8(127, 255, 0));
    WriteBytes(path, CobFixture().substr(0, 100));
    EXPECT_EQ(cob_reader(FileNameSpec(path.c_str())), 0);
    EXPECT_EQ(CountEntities(), before + 1);
    EXPECT_FALSE(boxes.empty());
}

TEST_F(MeshTextFiles, FacetFileCornersAndColoursReadBack) {
    // The colour table is global. Restoring it in a destructor also covers the early return of a
    // failed ASSERT, after which later tests would otherwise go on with the test table.
    struct Table {
        RGBTableClass* saved = rgbTable;
        Table() { rgbTable = TestColourTable(); }
        ~Table() { rgbTable = saved; }
    } table;
    const RGB8 red = rgbTable->IndexToRGB(5, nullptr);
    // A mesh whose first facet is a quadrilateral, then a triangle; and a one-facet mesh.
    auto* quad = new MeshClass();
    quad->AddFacet(2, nullptr, 0);
    Pt3D q[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    quad->AssignVertex(q, 4);
    quad->m_vertices.push_back(DPt3D(Pt3D(2, 0, 0)));
    quad->m_normals.assign(1, DPt3D(Pt3D(0, 0, 1)));
    // The first four numbers index m_vertices and the next four m_normals; -1 fills the unused
    // slot of a triangle. All corners share normal 0, the only one.
    quad->m_facets = {{{0, 1, 2, 3}, {0, 0, 0, 0}, 0, nullptr},
                      {{1, 4, 2, -1}, {0, 0, 0, -1}, 0, nullptr}};
    quad->Color(red);
    quad->SetName("quads");
    thelist->Insert(quad);
    Pt3D t[3] = {Pt3D(5, 5, 0), Pt3D(6, 5, 0), Pt3D(5, 6, 0)};
    auto* single = new MeshClass(t, 3);
    thelist->Insert(single);
    const std::string path = root + "out.fac";
    ASSERT_EQ(FAC_Write(FileNameSpec(path.c_str()), 2), 1);
    const std::string text = Read(path);
    EXPECT_EQ(text.rfind("FACET FILE Quillmark\n2\nquads\n9\n5 0 0\n", 0), 0u) << text;
    EXPECT_NE(text.find("     1.00000      1.00000      0.00000\n"), std::string::npos);
    EXPECT_NE(text.find("1\nAllFaces\n2 4\n1 2 3 4 5\n2 5 3 0 5\n"), std::string::npos) << text;
    // Selection mode 3 writes only the selected.
    single->m_flags.selected = 1;
    const std::string sel = root + "sel.fac";
    ASSERT_EQ(FAC_Write(FileNameSpec(sel.c_str()), 3), 1);
    EXPECT_EQ(Read(sel).find("quads"), std::string::npos);
    single->m_flags.selected = 0;

    const FAC_ReadResult r = FAC_Parse(text);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.objects.size(), 2u);
    EXPECT_EQ(r.objects[0].facets[0][3], 3);
    EXPECT_EQ(r.objects[0].facets[1][3], -1);
    EXPECT_EQ(r.objects[0].groupColours, std::vector<long>{5});

    const long before = CountEntities();
    ASSERT_EQ(FAC_Read(FileNameSpec(path.c_str())), 1);
    ASSERT_EQ(CountEntities(), before + 2);
    const std::vector<MeshClass*> meshes = Meshes();
    MeshClass* back = meshes[meshes.size() - 2];
    EXPECT_EQ(back->NumFacets(), 2);
    EXPECT_EQ(back->m_facets[0].vertex[3], 3);
    EXPECT_EQ(back->Color(), red);
    MeshClass* piece = meshes.back();
    EXPECT_EQ(piece->NumFacets(), 1);
    EXPECT_EQ(piece->NumDefPts, 3) << "a one-facet object is a mesh facet of its points";

    // A colour index of the background reads as the foreground.
    if (prefs && prefs->m_color) {
        const RGB8 background = prefs->m_color->GetBackground();
        // The table must have an index for the background, or there is nothing to write into the
        // file; the else branch then fails the test instead of letting it pass unnoticed.
        const long index = long(rgbTable->RGBToIndex(background, -1, 0));
        if (index >= 0 && !(background == prefs->m_color->GetForeground())) {
            WriteBytes(path, "F\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n"
                             "1 2 3 " +
                                 std::to_string(index) + "\n1 3 2 5\n");
            ASSERT_EQ(FAC_Read(FileNameSpec(path.c_str())), 1);
            EXPECT_EQ(Meshes().back()->Color(), prefs->m_color->GetForeground());
        } else {
            ADD_FAILURE() << "the test colour table has no index for the background";
        }
    }
    // Bad lines refuse the file by their number, nothing inserted.
    struct Bad {
        std::string text;
        const char* line;
    } bad[] = {
        {"F\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2 9 5\n", "Line 12"},
        {"F\n1\nm\n9\n30 0 0\n0 0 0\n", "Line 5"},
        {"F\n1\nm\n9\n3 0 0\n0 0 0\n1 x 0\n0 1 0\n", "Line 7"},
        {"F\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n9 3\n1 2 3 5\n", "Line 11"},
        {"F\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2 3\n", "Line 12"},
        {"F\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2 -99999999999999999999 5\n",
         "Line 12"},
    };
    for (const Bad& b : bad) {
        const FAC_ReadResult res = FAC_Parse(b.text);
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(res.message.rfind(b.line, 0), 0u) << res.message;
    }
    const long count = CountEntities();
    WriteBytes(path, bad[0].text);
    EXPECT_EQ(FAC_Read(FileNameSpec(path.c_str())), 0);
    EXPECT_EQ(CountEntities(), count);
    // The cut falls in the second object's only facet. The first object is whole, yet it is not
    // inserted either: a file is taken completely or refused.
    WriteBytes(path, text.substr(0, text.size() - 5));
    EXPECT_EQ(FAC_Read(FileNameSpec(path.c_str())), 0);
    EXPECT_EQ(CountEntities(), count);
}

TEST_F(MeshTextFiles, DamagedMeshFilesThatGiveLessSaySoInOneAlert) {
    // The object n has 0 vertices, which ends the list, so the file is readable though its count
    // says 3: one object is made and 3 - 1 = 2 are reported. A file that just stops before the
    // promised number is refused instead.
    const std::string fac = "FACET FILE Quillmark\n3\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\n"
                            "AllFaces\n1 3\n1 2 3 5\nn\n9\n0 0 0\n";
    const std::vector<std::array<float, 3>> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        short result;
        long made;
        const char* says;
    };
    const Case cases[] = {
        {"a facet file whose count promises two objects more", "a.fac", fac, 1, 1,
         "2 objects of the file could not be read and were left out.\r"
         "Left out: objects the count promises 2.\r1 of the file's 3 objects were imported."},
        {"a facet file that ends before its first object", "b.fac",
         "FACET FILE Quillmark\n2\nm\n9\n0 0 0\n", 0, 0,
         "The file holds nothing that could be imported."},
        {"a facet file whose object has no facets", "c.fac",
         "FACET FILE Quillmark\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n0\n", 0, 0,
         "The file holds nothing that could be imported."},
        {"a trueSpace object with faces beyond its vertices", "d.cob",
         CobHeader() +
             CobChunk("PolH", 1, 0,
                      CobPolH("P", v, {{0, {0, 1, 2}}, {0, {0, 1, 7}}, {0, {9, 1, 2}}}, 0, 0, 0)),
         1, 1,
         "2 faces of the file could not be read and were left out.\rLeft out: damaged faces 2."},
        {"a trueSpace object of holes alone", "e.cob",
         CobHeader() + CobChunk("PolH", 1, 0, CobPolH("P", v, {{8, {0, 1, 2}}}, 0, 0, 0)), 0, 0,
         "The file holds nothing that could be imported."},
        {"a 3D Studio file whose object has no mesh", "f.3ds",
         Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, std::string("camera") + '\0'))), 0, 0,
         "The file holds nothing that could be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + c.file;
        WriteBytes(path, c.bytes);
        boxes.clear();
        const long before = CountEntities();
        FileNameSpec spec(path.c_str());
        // The file names are one letter, a dot and the extension, so the part from position 2 is
        // the extension, which picks the reader.
        const std::string ext = std::string(c.file).substr(2);
        const short r = ext == "fac"   ? FAC_Read(spec)
                        : ext == "cob" ? cob_reader(spec)
                                       : A3DS_Read(&spec, nullptr);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(CountEntities() - before, c.made);
        ASSERT_EQ(boxes.size(), 1u) << "one alert";
        EXPECT_EQ(boxes[0].text, c.says);
    }
}

TEST(TextTable, KeywordLinesLayTheGrid) {
    // Rows are 1.1 x 0.25 = 0.275 apart and counted from the bottom by line ends. Three rows that
    // each end in a line break put the first at 3 x 0.275 = 0.825; a last row without one lies at
    // y = 0, and keyword lines do not count.
    struct Cell {
        const char* text;
        double x, y;
    };
    // Without a spacing line a column is as wide as the longest cell at 0.75 x height per letter:
    // 0.1875 for one letter, 0.75 for abcd. The word TextHeight counts as a cell of ten letters,
    // measured at the old height, which gives 1.875. With ColumnSpacing 1,2 the first column is at
    // 1 and each further one 2 to the right.
    struct Case {
        const char* name;
        std::string file;
        std::vector<Cell> cells;
        double heightAfter;
    } cases[] = {
        {"three rows",
         "a,b\nc,d\ne,f\n",
         {{"a", 0.1875, 0.825},
          {"b", 0.375, 0.825},
          {"c", 0.1875, 0.55},
          {"d", 0.375, 0.55},
          {"e", 0.1875, 0.275},
          {"f", 0.375, 0.275}},
         0.25},
        {"longest 4", "abcd,e,f", {{"abcd", 0.75, 0}, {"e", 1.5, 0}, {"f", 2.25, 0}}, 0.25},
        {"spacing", "ColumnSpacing,1,2\na,b,c", {{"a", 1, 0}, {"b", 3, 0}, {"c", 5, 0}}, 0.25},
        {"emptied spacing", "ColumnSpacing,0,-1\na,b", {{"a,b", 2.5, 0}}, 0.25},
        {"height", "TextHeight,0.5\na", {{"a", 1.875, 0}}, 0.5},
        // Values no drawing holds (infinite, or making positions infinite) are ignored.
        {"infinite height", "TextHeight,29e444\na", {{"a", 1.875, 0}}, 0.25},
        {"huge height", "TextHeight,1e300\na", {{"a", 1.875, 0}}, 0.25},
        {"infinite spacing", "ColumnSpacing,1e999,2\na,b", {{"a", 2, 0}, {"b", 4, 0}}, 0.25},
        {"blank line keeps its row",
         " , ,\na\n",
         {{" ", 0.1875, 1.1 * 0.25 * 2}, {" ", 0.375, 0.55}, {"a", 0.1875, 0.275}},
         0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A TextHeight line changes this global, so each case has to start from 0.25 again;
        // otherwise the case with 0.5 would shift the expected positions of those after it.
        gTextHeight = 0.25;
        bool text = false;
        const std::vector<TEXT_Cell> cells = TEXT_Layout(c.file, &text);
        ASSERT_TRUE(text);
        ASSERT_EQ(cells.size(), c.cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].text, c.cells[i].text);
            EXPECT_NEAR(cells[i].position.x, c.cells[i].x, 1e-9) << i;
            EXPECT_NEAR(cells[i].position.y, c.cells[i].y, 1e-9) << i;
        }
        EXPECT_DOUBLE_EQ(gTextHeight, c.heightAfter);
    }
    gTextHeight = 0.25;
    // Long cells and lines are cut to the slots; a 0 byte makes the file not text.
    const std::string wide = std::string(100, 'w') + std::string(40, ',') + "\n" + [] {
        std::string s;
        for (int i = 0; i < 30; ++i)
            s += "c,";
        return s;
    }();
    const std::vector<TEXT_Cell> cut = TEXT_Layout(wide, nullptr);
    // The first line has one cell with text and gives 1; the second gives 20 of its 30. The cell
    // of 100 letters keeps 79.
    ASSERT_EQ(cut.size(), 21u);
    EXPECT_EQ(cut[0].text.size(), 79u);
    bool text = true;
    // The length is given because a string built from the literal alone would end at the zero byte
    // and pass as plain text.
    EXPECT_TRUE(TEXT_Layout(std::string("a\0b", 3), &text).empty());
    EXPECT_FALSE(text);
    EXPECT_TRUE(TEXT_Layout("", &text).empty());
}

TEST_F(MeshTextFiles, TextTableReadsInOneCommandAndWritesNames) {
    gTextHeight = 0.25;
    const std::string path = root + "table.txt";
    WriteBytes(path, "a,b\nc,d\ne,f\n");
    const long before = CountEntities();
    ASSERT_EQ(TEXT_ReadFile(FileNameSpec(path.c_str())), 1);
    EXPECT_EQ(CountEntities(), before + 6);
    ASSERT_NE(undo, nullptr);
    undo->PerformUndo(0);
    EXPECT_EQ(CountLive(), before) << "one undo takes all six away";
    WriteBytes(path, std::string("\0\0", 2));
    EXPECT_EQ(TEXT_ReadFile(FileNameSpec(path.c_str())), 0);
    EXPECT_FALSE(boxes.empty());

    auto* named = new TextClass(Pt3D(0, 0, 0), "shown");
    // A text entity with a name is written by its name, so "shown" must not appear; one without a
    // name is written by its words.
    named->SetName("label");
    thelist->Insert(named);
    auto* plain = new TextClass(Pt3D(0, 1, 0), "words");
    thelist->Insert(plain);
    const std::string out = root + "names.txt";
    ASSERT_EQ(TEXT_WriteFile(FileNameSpec(out.c_str()), 2), 1);
    const std::string written = Read(out);
    EXPECT_NE(written.find("label\n"), std::string::npos);
    EXPECT_NE(written.find("words\n"), std::string::npos);
    EXPECT_EQ(written.find("shown"), std::string::npos);
}

namespace {

// What `assimp` prints for a command, or nothing when it is not installed.
std::string Assimp(const std::string& arguments) {
    if (std::system("command -v assimp > /dev/null 2>&1") != 0) return {};
    std::string out;
    if (FILE* p = popen(("assimp " + arguments + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

long InfoCount(const std::string& info, const char* label) {
    // Gives -1 when the label is absent, so that a check for a least count fails; a label without
    // a number after it would make stol throw.
    const size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::stol(info.substr(at + std::strlen(label)));
}

} // namespace

TEST_F(MeshTextFiles, AssimpsThreeDsOpensAndOurTrueSpaceOpensInAssimp) {
    if (Assimp("version").empty()) GTEST_SKIP() << "assimp is not installed";
    // Three unit squares, two side by side in A, one in B.
    std::ofstream(root + "three.mtl") << "newmtl A\nKa 1.0 0.5 0.0\nKd 1 0.5 0\n"
                                         "newmtl B\nKa 0.0 0.0 1.0\nKd 0 0 1\n";
    // Each stream is a temporary that is closed at the end of its statement, so both files are
    // complete on disk when assimp starts.
    std::ofstream(root + "three.obj")
        << "mtllib three.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
           "v 5 0 0\nv 6 0 0\nv 6 1 0\nv 5 1 0\nusemtl A\nf 1 2 3 4\nf 2 5 6 3\n"
           "usemtl B\nf 7 8 9 10\n";
    Assimp("export '" + root + "three.obj' '" + root + "three.3ds'");
    const A3DS_Model m = Parse(Read(root + "three.3ds"));
    ASSERT_TRUE(m.ok) << m.message;
    ASSERT_EQ(m.polytab.size(), 3u) << "each square's triangles merge";
    const material& a = m.mattab[size_t(m.polytab[0].material)];
    EXPECT_EQ(a.name.rfind("A", 0), 0u) << a.name;
    EXPECT_EQ(a.red, 255);
    EXPECT_EQ(a.green, 127);
    EXPECT_EQ(a.blue, 0);
    const material& b = m.mattab[size_t(m.polytab[2].material)];
    EXPECT_EQ(b.blue, 255);
    // The two squares of A follow each other and share a colour, so grouping joins them: two
    // meshes, against three without it.
    EXPECT_EQ(A3DS_PlanMeshes(m, true).size(), 2u);
    EXPECT_EQ(A3DS_PlanMeshes(m, false).size(), 3u);

    const std::string cob = root + "part.cob";
    WriteBytes(cob, CobFixture());
    const std::string info = Assimp("info '" + cob + "'");
    // One node, named after the object, moved by (1, 2, 3).
    EXPECT_NE(info.find("Part_0 (mesh"), std::string::npos) << info;
    EXPECT_NE(info.find("Minimum point      (1.000000 2.000000 3.000000)"), std::string::npos);
    EXPECT_GE(InfoCount(info, "Faces:"), 2);
}

TEST(FacParse, CutOrOvercountedFilesAreRefused) {
    const std::string good = "FACET FILE Quillmark\n2\nm\n9\n4 0 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
                             "1\nAllFaces\n2 4\n1 2 3 4 5\n1 3 4 0 5\n"
                             "n\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2 3 7\n";
    ASSERT_TRUE(FAC_Parse(good).ok);
    // Only the last line end can go: every other cut loses a number or a line.
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        const FAC_ReadResult r = FAC_Parse(good.substr(0, n));
        EXPECT_FALSE(r.ok) << "cut at " << n;
        EXPECT_EQ(r.message.rfind("Line ", 0), 0u) << r.message;
    }
    struct Raised {
        const char* from;
        const char* to;
    } raised[] = {{"\n2\nm", "\n3\nm"},
                  {"4 0 0", "9 0 0"},
                  {"1\nAllFaces\n2 4", "5\nAllFaces\n2 4"},
                  {"2 4\n", "9 4\n"},
                  {"1 3\n", "2 3\n"}};
    for (const Raised& r : raised) {
        std::string s = good;
        // Only the first match is replaced, so the patterns carry enough of their surroundings: "1
        // 3" with its line end finds the facet count of object n and passes over the corners "1 3
        // 4 0 5".
        s.replace(s.find(r.from), std::strlen(r.from), r.to);
        EXPECT_FALSE(FAC_Parse(s).ok) << r.to;
    }
}
