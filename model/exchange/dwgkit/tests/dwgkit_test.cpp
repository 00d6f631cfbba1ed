// The exchange kit's DXF reading: damaged input refused with the line and what was expected,
// and every ezdxf-written version, ASCII and binary, read with ezdxf's entity counts.

#include "model/exchange/dwgkit/dwgkit.h"
#include "model/exchange/dwgkit/dwgwrite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Binary mode keeps carriage returns, zeros and high bytes as they are on disk, which the binary
// fixtures need. A file that cannot be opened gives an empty string, so the caller has to check
// the size.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One LINE from (1, 2) to (3, 4) on layer A, with no HEADER section and so no $ACADVER.
const char* const kSmall = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n1\n20\n2\n11\n3\n21\n4\n"
                           "0\nENDSEC\n0\nEOF\n";

// The fixtures ezdxf writes, made once for this process: test processes run side by side, so
// each has its own folder, removed when it ends.
struct FixtureDir {
    // Empty when the script failed; the destructor then has nothing to remove.
    std::string path;
    ~FixtureDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// The function's static runs the script on the first call only and keeps the folder until the
// process exits. The lambda's result is built directly in dir, so no temporary is destroyed that
// would delete the folder early.
const std::string& Fixtures() {
    static const FixtureDir dir = [] {
        const std::string d =
            ::testing::TempDir() + "dwgkit_fixtures_" + std::to_string(::getpid());
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_ORACLE + " " + d;
        // A nonzero exit status becomes an empty path, which the tests that need fixtures assert
        // on before building a file name from it.
        return FixtureDir{std::system(cmd.c_str()) == 0 ? d : std::string()};
    }();
    return dir.path;
}

TEST(DxfKit, ReadsASmallDrawing) {
    auto db = DXF_ReadDatabase(kSmall);
    ASSERT_EQ(db->entities.size(), 1u);
    const OdDbEntity& line = db->entities[0];
    EXPECT_EQ(line.kind, "LINE");
    EXPECT_EQ(line.layer, "A");
    // A point's y sits at its code plus 10, so Point(11).y is the value of group 21.
    EXPECT_DOUBLE_EQ(line.Point(11).y, 4.0);
    // Without a $ACADVER the reader has to fall back to R12.
    EXPECT_EQ(db->version, "AC1009");
    EXPECT_FALSE(line.handle.empty()) << "R12 entities get handles";
}

TEST(DxfKit, DamagedInputIsRefusedWithWhereAndWhat) {
    struct Case {
        const char* name;
        std::string bytes;
        OdResult code;
        const char* says;
    };
    // Two-byte group codes, low byte first: 0 with "SECTION" and its zero, then 2 with "ENTIT" and
    // none. The explicit length 17 carries the embedded zeros into the string and leaves out the
    // literal's own closing zero, which would otherwise terminate the name.
    std::string binaryCut = std::string(kDxfBinarySentinel, kDxfBinarySentinelSize) +
                            std::string("\0\0SECTION\0\x02\0ENTIT", 17);
    const Case cases[] = {
        {"non-numeric code", "0\nSECTION\nxx\nENTITIES\n", eBadGroupCode, "line 3"},
        {"odd line count", "0\nSECTION\n2\nENTITIES\n0\n", eUnexpectedEnd, "without its value"},
        {"non-numeric value", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n0\nENDSEC\n0\nEOF\n",
         eBadValue, "line 8"},
        {"no EOF", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", eUnexpectedEnd, "without EOF"},
        {"open section", "0\nSECTION\n2\nENTITIES\n0\nLINE\n", eUnexpectedEnd, "ENTITIES"},
        // A damaged ENDSEC or section name would pass the entities over unseen.
        {"section without its ENDSEC",
         "0\nSECTION\n2\nBLOCKS\n0\nE99999C\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\n"
         "ENDSEC\n0\nEOF\n",
         eBadDxfSequence, "line 7: the BLOCKS section ends without ENDSEC"},
        {"damaged section name", "0\nSECTION\n2\nE99999IES\n0\nLINE\n8\nA\n0\nENDSEC\n0\nEOF\n",
         eBadDxfSequence, "line 3: \"E99999IES\" names no section"},
        {"vertex count 2^31",
         "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2147483648\n10\n0\n20\n0\n0\nENDSEC\n0\n"
         "EOF\n",
         eTooBig, "2147483648"},
        {"unterminated binary string", binaryCut, eUnexpectedEnd, "terminating zero"},
        {"DWG", "AC1015\0\0\0\0", eDwgNotSupported, "DWG files cannot be read"},
        {"not a section", "0\nLINE\n0\nEOF\n", eBadDxfSequence, "SECTION"},
        // Two lines, the 0 group of the second lost: it would overwrite the first.
        {"an entity's start lost",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n8\n0\n10\n5\n20\n"
         "5\n11\n6\n21\n5\n0\nENDSEC\n0\nEOF\n",
         eBadDxfSequence, "LINE holds a second point 10"},
        {"a block's names that differ",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n$Pap99999pace\n70\n0\n3\n$Paper_Space\n0\n"
         "ENDBLK\n0\nENDSEC\n0\nEOF\n",
         eBadDxfSequence, "\"$Pap99999pace\" is also named \"$Paper_Space\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DXF_ReadDatabase(c.bytes);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "read";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_NE(e.description().find(c.says), std::string::npos) << e.description();
        }
    }
}

// Integer groups of a damaged file that no integer holds read as if they were absent.
TEST(DxfKit, IntegerGroupsBeyondTheirRangeTakeTheDefaults) {
    // 3e9 is past the 32-bit limit of 2147483647 and 1e19 past the 64-bit one of about 9.22e18, so
    // both widths are exceeded. The file itself must still be read.
    const std::string dxf =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n1e300\n70\n-1e20\n"
        "370\n3e9\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n62\n-1e30\n"
        "370\n1e19\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
    const auto db = DXF_ReadDatabase(dxf);
    const OdDbLayerRecord* layer = db->layer("A");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color, 7);
    EXPECT_EQ(layer->flags, 0);
    EXPECT_EQ(layer->lineWeight, -3);
    ASSERT_EQ(db->entities.size(), 1u);
    EXPECT_EQ(db->entities[0].color, 256);
    // Int returns the caller's fallback here; 5 differs from the layer's default of -3, so the two
    // cannot be confused.
    EXPECT_EQ(db->entities[0].Int(370, 5), 5);
}

TEST(DxfKit, EveryCutOfAFixtureIsRefusedOrRead) {
    ASSERT_FALSE(Fixtures().empty()) << "ezdxf wrote the fixtures";
    for (const char* name : {"R2000_asc.dxf", "R2018_bin.dxf", "R12_bin.dxf"}) {
        SCOPED_TRACE(name);
        const std::string bytes = Read(Fixtures() + "/" + name);
        // A missing or tiny fixture would leave the loop below without a single cut, and the test
        // would pass having checked nothing.
        ASSERT_GT(bytes.size(), 1000u);
        // Cuts fall at multiples of 997 short of the full length: 3000 bytes would be cut at 997,
        // 1994 and 2991. Each one has to throw an OdError with a text; a cut that reads fails the
        // test.
        for (size_t cut = 997; cut < bytes.size(); cut += 997) {
            try {
                DXF_ReadDatabase(bytes.substr(0, cut));
                ADD_FAILURE() << "a file cut at " << cut << " was read";
            } catch (const OdError& e) {
                EXPECT_FALSE(e.description().empty());
            }
        }
    }
}

TEST(DxfKit, EveryVersionAndFormReadsEzdxfsEntities) {
    ASSERT_FALSE(Fixtures().empty());
    std::ifstream in(Fixtures() + "/expected.txt");
    std::map<std::string, std::map<std::string, long>> counts;
    std::string file, word;
    // A "file" line names the fixture to which the "count" lines after it belong, each holding a
    // kind and a number.
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        s >> word;
        if (word == "file") s >> file;
        if (word == "count") {
            std::string kind;
            long n = 0;
            s >> kind >> n;
            counts[file][kind] = n;
        }
    }
    // Stops an absent or shortened expected.txt from passing with few or no fixtures compared.
    ASSERT_EQ(counts.size(), 14u);
    for (auto& [name, expected] : counts) {
        SCOPED_TRACE(name);
        std::unique_ptr<OdDbDatabase> db;
        ASSERT_NO_THROW(db = DXF_ReadFile(Fixtures() + "/" + name));
        // Model space entities plus the contents of each block that is not a layout, counted once
        // per definition however often it is inserted. ATTDEFs are left out inside blocks only.
        // The maps are compared whole, so an extra kind fails just like a missing one.
        std::map<std::string, long> got;
        for (const OdDbEntity& e : db->entities)
            if (!e.paperSpace) ++got[e.kind];
        for (const OdDbBlockRecord& b : db->blocks)
            if (!b.isLayout())
                for (const OdDbEntity& e : b.entities)
                    if (e.kind != "ATTDEF") ++got[e.kind];
        EXPECT_EQ(got, expected);
        EXPECT_EQ(db->version.substr(0, 4), "AC10");
        EXPECT_NE(db->layer("FROZEN"), nullptr);
        EXPECT_TRUE(db->layer("FROZEN")->frozen());
        EXPECT_TRUE(db->layer("OFF")->off());
    }
}

TEST(DxfKit, TextComesInMacRoman) {
    struct Case {
        const char* in;
        const char* cp;
        bool utf8;
        const char* out;
    };
    // The same letter arrives in several spellings: 0xE9 is 233, and Mac Roman has it at 0x8E. In
    // a new case, mind that a hex escape swallows any hex digits that follow it.
    const Case cases[] = {
        {"caf\xc3\xa9", "ANSI_1252", true, "caf\x8e"}, // UTF-8 from R2007 on
        {"caf\xe9", "ANSI_1252", false, "caf\x8e"},    // the code page before
        {"\\U+00E9t\\U+00E9", "ANSI_1252", false, "\x8et\x8e"},
        {"\\U+4E2D", "ANSI_1252", false, "\\U+4E2D"}, // Mac Roman lacks it
        {"%%233", "ANSI_1252", false, "\x8e"},        // a code-page byte
        {"%%065", "ANSI_1252", false, "%%065"},       // left to the text parse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DXF_ToMacRoman(c.in, c.cp, c.utf8), c.out);
    }
}

TEST(DxfKit, ColourSevenIsTheForeground) {
    EXPECT_EQ(OD_AciToRgb(7).r, 0);
    EXPECT_EQ(OD_AciToRgb(1).r, 255);
    // The sign only marks the layer as off, so -5 has to give the blue of index 5.
    EXPECT_EQ(OD_AciToRgb(-5).b, 255) << "an off layer keeps its colour";
}

TEST(DxfKit, AcisDataIsDecipheredFromItsLines) {
    // The writer's cipher read back, a line past 255 characters joined from its group 3 parts,
    // and lines as ezdxf enciphers them ("A" as a caret and a space).
    const std::string sat = "700 0 1 0\n@7 Quillmark 14 ACIS 7.0 NT 24 A_Z az09 #\n" +
                            std::string(300, 'x') + " #\nEnd-of-ACIS-data\n";
    // The line of 300 x and " #" has 302 characters, more than one group may hold, so it must be
    // split and joined again without a break.
    OdWrEntity written("3DSOLID");
    OD_AddAcisGroups(written, sat);
    OdDbEntity read;
    read.kind = "3DSOLID";
    // A group that is not ACIS text, placed ahead of the lines, must add nothing to the result.
    read.groups.push_back({70, "1", 1});
    for (const OdWrGroup& g : written.groups)
        read.groups.push_back({g.code, g.value});
    EXPECT_EQ(read.acisOut(), sat);
    // A character and its cipher add up to 159: "h" (104) stands for "7" (55), "o" (111) for "0"
    // (48). A space stays a space, except that one after a caret belongs to the caret, so "^ >" is
    // "Aa" and not "A a".
    struct Case {
        const char* ciphered;
        const char* plain;
    } cases[] = {
        {"^ >", "Aa"}, {"_@", "@_"}, {"hoo", "700"}, {"^ ", "A"},
        {"^", "A"},    {"  ", "  "}, {"|", "#"},     {"", ""},
    };
    for (const Case& c : cases) {
        OdDbEntity e;
        e.groups.push_back({1, c.ciphered});
        // Each group 1 ends in a newline, even an empty one, whereas an entity without groups
        // gives an empty text.
        EXPECT_EQ(e.acisOut(), std::string(c.plain) + "\n") << c.ciphered;
    }
    EXPECT_EQ(OdDbEntity().acisOut(), "");
}

TEST(DxfKit, SabDataComesFromTheAcdsDataSection) {
    // From R2013 the solid holds no lines; its record in ACDSDATA names it by handle and holds
    // its bytes in hex chunks. A record that is not hex, or shorter than it says, gives nothing.
    auto file = [](const std::string& records) {
        // Two solids with handles 2F and 30, then a data section whose schema entry comes before
        // the records and shares their group 2 name, so it must not be taken for a record.
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
               "0\n3DSOLID\n5\n2F\n100\nAcDbModelerGeometry\n290\n1\n0\n3DSOLID\n5\n30\n0\nENDSEC\n"
               "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n2\n0\nACDSSCHEMA\n90\n0\n1\nAcDb3DSolid_ASM_"
               "Data\n"
               "2\nAcDbDs::ID\n280\n10\n91\n8\n" +
               records + "0\nENDSEC\n0\nEOF\n";
    };
    // Group 320 holds the solid's handle and 94 the byte count. The chunks have 18 and 16 hex
    // digits, 9 + 8 = 17 bytes, which matches.
    const std::string good = "0\nACDSRECORD\n90\n1\n2\nAcDbDs::ID\n280\n10\n320\n2F\n2\nASM_Data\n"
                             "280\n15\n94\n17\n310\n414349532042696E61\n310\n727946696C6500FF\n";
    auto db = DXF_ReadDatabase(file(good));
    ASSERT_EQ(db->entities.size(), 2u);
    EXPECT_EQ(db->entities[0].acisOut(), std::string("ACIS BinaryFile\0\xFF", 17));
    EXPECT_EQ(db->entities[1].acisOut(), "") << "another handle";
    // In turn: a G that is no hex digit, 40 bytes announced but 2 present, and an odd number of
    // digits. All three name handle 2F, so the empty result comes from the data and not from a
    // failed match, and the drawing itself still reads.
    for (const char* bad : {"310\n41434G\n", "94\n40\n310\n4143\n", "310\n414\n"}) {
        SCOPED_TRACE(bad);
        const std::string record = std::string("0\nACDSRECORD\n320\n2F\n2\nASM_Data\n") + bad;
        EXPECT_EQ(DXF_ReadDatabase(file(record))->entities[0].acisOut(), "");
    }
}

} // namespace
