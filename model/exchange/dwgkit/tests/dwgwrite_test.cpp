// The exchange kit's DXF writing: every version read by ezdxf with a clean audit and by our own
// reader with the same entities; number, colour and text forms.

#include "model/exchange/dwgkit/dwgwrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// ezdxf's facts about a file (see dxf_audit.py), by first word.
std::multimap<std::string, std::string> Audit(const std::string& bytes) {
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::string path =
        ::testing::TempDir() + "dwgwrite_" + std::to_string(::getpid()) + ".dxf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    std::multimap<std::string, std::string> facts;
    const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_AUDIT + " " + path;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            if (!s.empty() && s.back() == '\n') s.pop_back();
            const size_t sp = s.find(' ');
            facts.emplace(s.substr(0, sp), sp == std::string::npos ? "" : s.substr(sp + 1));
        }
        ::pclose(p);
    }
    std::remove(path.c_str());
    return facts;
}

std::string Fact(const std::multimap<std::string, std::string>& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() ? std::string("<none>") : it->second;
}

OdWrEntity Line(OdGePoint3d a, OdGePoint3d b, const std::string& layer) {
    OdWrEntity e("LINE");
    e.layer = layer;
    e.Marker("AcDbLine").AddPoint(10, a).AddPoint(11, b);
    return e;
}

// The drawing that the version test checks value by value. That test finds entities by index, so a
// change in their order or number here must be matched there.
std::unique_ptr<OdWrDatabase> Sample() {
    auto db = createDatabase(true, 1);
    // 4 is the DXF code for millimetres.
    db->insunits = 4;
    db->addLayer("WALLS").color = 1;
    db->linetypes.push_back({"DASHED", "Dashed", {0.5, -0.25}});
    db->addLayer("HIDDEN").linetype = "DASHED";
    db->entities.push_back(Line({0, 0, 0}, {25.4, 0, 0}, "WALLS"));
    OdWrEntity circle("CIRCLE");
    circle.color = 3;
    // Both colours are set on purpose: formats before 2004 have no true colour and keep only index
    // 3.
    circle.trueColor = 0x102030;
    circle.Marker("AcDbCircle").AddPoint(10, {1, 2, 0}).Add(40, 1.5);
    db->entities.push_back(circle);
    OdWrEntity text("TEXT");
    text.Marker("AcDbText").AddPoint(10, {0, 5, 0}).Add(40, 0.25).Add(1, "90%%D").Add(50, 0.0);
    // A DXF TEXT has the AcDbText marker twice; the second opens its vertical alignment part, left
    // at the default here.
    text.Marker("AcDbText");
    db->entities.push_back(text);
    OdWrBlock& b = db->addBlock("TAG", {0, 0, 0});
    b.entities.push_back(Line({0, 0, 0}, {1, 0, 0}, "0"));
    OdWrEntity insert("INSERT");
    insert.Marker("AcDbBlockReference").Add(2, "TAG").AddPoint(10, {5, 5, 0});
    insert.Add(41, 2.0).Add(42, 2.0).Add(43, 2.0).Add(50, 90.0);
    db->entities.push_back(insert);
    OdWrEntity poly("POLYLINE");
    // 66 announces the vertices that follow, and bit 8 of 70 makes this a 3D polyline; its
    // vertices carry 32 to match.
    poly.Marker("AcDb3dPolyline").AddInt(66, 1).AddPoint(10, {}).AddInt(70, 8);
    for (OdGePoint3d p : {OdGePoint3d{0, 0, 0}, OdGePoint3d{1, 1, 1}, OdGePoint3d{2, 0, 0}}) {
        OdWrEntity v("VERTEX");
        v.Marker("AcDbVertex").Marker("AcDb3dPolylineVertex").AddPoint(10, p).AddInt(70, 32);
        poly.children.push_back(v);
    }
    db->entities.push_back(poly);
    db->extMin = {0, 0, 0};
    db->extMax = {25.4, 5, 0};
    db->summary = "Written by a test";
    return db;
}

TEST(DwgWrite, EveryVersionReadsCleanInEzdxfAndOurs) {
    for (int v = 0; v < kDxfVersionCount; ++v) {
        SCOPED_TRACE(OD_AcadVer(v));
        auto db = Sample();
        OdWrFileBuf buf;
        db->writeFile(buf, 1, v, false, 16);
        const auto facts = Audit(buf.bytes());
        ASSERT_EQ(Fact(facts, "acadver"), OD_AcadVer(v)) << buf.bytes().substr(0, 400);
        EXPECT_EQ(Fact(facts, "errors"), "0");
        for (auto [it, end] = facts.equal_range("error"); it != end; ++it)
            ADD_FAILURE() << it->second;
        // The total may reach the audit's "ownfixes" count, but a fix listed by itself fails the
        // test below.
        EXPECT_LE(std::stoi(Fact(facts, "fixes")), std::stoi(Fact(facts, "ownfixes")));
        for (auto [it, end] = facts.equal_range("fix"); it != end; ++it)
            ADD_FAILURE() << "fix: " << it->second;
        EXPECT_EQ(Fact(facts, "insunits"), "4");
        EXPECT_EQ(Fact(facts, "line"), "0 0 25.4 0");
        EXPECT_EQ(Fact(facts, "insert"), "TAG");
        EXPECT_EQ(Fact(facts, "block"), "TAG 1");
        EXPECT_EQ(Fact(facts, "text"), "90%%D");

        // Our own reader sees the same.
        auto back = DXF_ReadDatabase(buf.bytes());
        EXPECT_EQ(back->version, OD_AcadVer(v));
        EXPECT_EQ(back->insunits(), 4);
        // Line, circle, text, insert and polyline. The three vertices are the polyline's children
        // and the block's line belongs to TAG, so neither adds to the count. The indexing below
        // relies on it.
        ASSERT_EQ(back->entities.size(), 5u);
        EXPECT_EQ(back->entities[0].kind, "LINE");
        EXPECT_EQ(back->entities[0].layer, "WALLS");
        EXPECT_DOUBLE_EQ(back->entities[0].Point(11).x, 25.4);
        EXPECT_EQ(back->entities[1].color, 3);
        EXPECT_EQ(back->entities[1].trueColor, v >= kDxf2004 ? 0x102030 : -1);
        EXPECT_EQ(back->entities[4].children.size(), 3u);
        ASSERT_NE(back->layer("HIDDEN"), nullptr);
        EXPECT_EQ(back->layer("HIDDEN")->linetype, "DASHED");
        EXPECT_EQ(back->layer("WALLS")->color, 1);
        bool block = false;
        for (const OdDbBlockRecord& r : back->blocks)
            if (r.name == "TAG") block = r.entities.size() == 1;
        EXPECT_TRUE(block);
    }
}

TEST(DwgWrite, UnknownVersionOrBinaryIsRefused) {
    auto db = createDatabase(true, 0);
    OdWrFileBuf buf;
    EXPECT_THROW(db->writeFile(buf, 1, 6, false, 16), OdError);
    EXPECT_THROW(db->writeFile(buf, 1, -1, false, 16), OdError);
    EXPECT_THROW(db->writeFile(buf, 1, kDxf2000, true, 16), OdError);
    // All three refusals came before a byte was written.
    EXPECT_TRUE(buf.bytes().empty());
}

TEST(DwgWrite, NumbersColoursAndText) {
    // A whole number keeps a ".0", zero loses its sign, and a number in exponent form gets no
    // ".0".
    struct {
        double v;
        const char* text;
    } const reals[] = {{0, "0.0"},
                       {-0.0, "0.0"},
                       {1, "1.0"},
                       {25.4, "25.4"},
                       {1.0 / 3, "0.3333333333333333"},
                       {-2.5e-20, "-2.5e-20"},
                       {1e21, "1e+21"}};
    for (auto& r : reals)
        EXPECT_EQ(OD_FormatReal(r.v), r.text) << r.v;
    // Black and white both give 7, and a colour slightly off a pure one still finds it: (250, 5,
    // 5) gives 1.
    struct {
        int r, g, b, aci;
    } const colours[] = {{0, 0, 0, 7},   {255, 255, 255, 7}, {255, 0, 0, 1}, {0, 0, 255, 5},
                         {0, 255, 0, 3}, {128, 128, 128, 8}, {250, 5, 5, 1}, {0, 250, 250, 4}};
    for (auto& c : colours)
        EXPECT_EQ(OD_NearestAci(c.r, c.g, c.b), c.aci) << c.r << " " << c.g << " " << c.b;
    // Mac Roman é (0x8E), pi (0xB9, lacking in Windows-1252).
    EXPECT_EQ(OD_FromMacRoman("caf\x8E", false), "caf\xE9");
    // The flag chooses the target: true gives UTF-8, so é is the two bytes C3 A9; false gives the
    // Windows-1252 byte E9, with a \U+ escape for what that page lacks.
    EXPECT_EQ(OD_FromMacRoman("caf\x8E", true), "caf\xC3\xA9");
    EXPECT_EQ(OD_FromMacRoman("\xB9", false), "\\U+03C0");
    EXPECT_EQ(OD_FromMacRoman("plain", false), "plain");
    // And back through the reader's conversion.
    EXPECT_EQ(DXF_ToMacRoman(OD_FromMacRoman("caf\x8E \xB9", false), "ANSI_1252", false),
              "caf\x8E \xB9");
    EXPECT_EQ(DXF_ToMacRoman(OD_FromMacRoman("caf\x8E", true), "ANSI_1252", true), "caf\x8E");
}

TEST(DwgWrite, SatTextIsCipheredLineByLine) {
    // A gets a space after it; space stays; _ and @ swap; letters mirror; the rest flips bits.
    const std::vector<std::string> lines = OD_CipherSat("A B_@z\r\n700 0\n");
    // The carriage return and the final newline make no lines of their own.
    ASSERT_EQ(lines.size(), 2u);
    // A (0x41) becomes ^ (0x5E) plus its added space, and the original space follows, hence two
    // spaces. B (0x42) becomes ] (0x5D) and z (0x7A) becomes % (0x25).
    EXPECT_EQ(lines[0], "^  ]@_%");
    // Digits flip the bits of 0x5F: 7 (0x37) becomes h (0x68) and 0 (0x30) becomes o (0x6F).
    EXPECT_EQ(lines[1], "hoo o");
    OdWrEntity e("3DSOLID");
    // A group holds at most 255 characters of a line: the 300 split into 255 under code 1 and 45
    // under the continuation code 3. The next line, "end", starts again with code 1.
    OD_AddAcisGroups(e, std::string(300, 'x') + "\nend\n");
    ASSERT_EQ(e.groups.size(), 3u);
    EXPECT_EQ(e.groups[0].code, 1);
    EXPECT_EQ(e.groups[0].value.size(), 255u);
    EXPECT_EQ(e.groups[1].code, 3);
    EXPECT_EQ(e.groups[1].value.size(), 45u);
    EXPECT_EQ(e.groups[2].code, 1);
}

} // namespace
