/*
 * Runs the colour table against a scratch user folder: its start-up contents, lookups both ways,
 * formatting, and the round trip through the colour file. The constructor takes in the built-in
 * names and the colour file, so a test puts these in place before it makes its table. StartNdx is
 * a global that reading a file changes and a later write depends on, so it carries over from one
 * table to the next within a test and has to be reset between tests.
 */
#include "model/views/rgbtable.h"

#include "foundation/strings/istring.h"
#include "model/filemgr/initable.h"
#include "model/filemgr/tests/scratchfolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using testfolders::ReadText;
using testfolders::WriteText;

namespace {

class ColourTable : public testfolders::ScratchFolders {
protected:
    void SetUp() override {
        ScratchFolders::SetUp();
        // A value left at 9 by an earlier test would make a write without a colour file skip the
        // built-ins.
        StartNdx = 0;
    }
    void TearDown() override {
        // One test points this global at a string table on its own stack, which is gone by now;
        // the next table made would read through a dangling pointer.
        SS = nullptr;
        StartNdx = 0;
        ScratchFolders::TearDown();
    }
    std::string ColourFile() const { return user + "Environ/RGB.txt"; }
    void WriteColourFile(const std::string& text) { WriteText(ColourFile(), text); }
};

bool Is(RGB8 c, int r, int g, int b) {
    return c.red == r && c.green == g && c.blue == b;
}

// A string file (big-endian: version 1, count, then id, length and bytes of each text).
std::string StringFile(const std::vector<std::pair<int, std::string>>& texts) {
    auto be32 = [](std::string& out, uint32_t v) {
        // The highest byte goes first: 554, which is 0x22A, comes out as 00 00 02 2A.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    std::string out;
    be32(out, 1);
    be32(out, static_cast<uint32_t>(texts.size()));
    for (auto const& [id, text] : texts) {
        be32(out, static_cast<uint32_t>(id));
        be32(out, static_cast<uint32_t>(text.size()));
        out += text;
    }
    return out;
}

TEST_F(ColourTable, FreshTableWithoutAColourFile) {
    RGBTableClass t;
    const int expected[9][3] = {{0, 0, 0},       {255, 255, 255}, {255, 0, 0},
                                {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
                                {128, 128, 128}, {255, 0, 255},   {255, 255, 0}};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Is(t.entries[i].color, expected[i][0], expected[i][1], expected[i][2])) << i;
    EXPECT_STREQ(t.entries[2].name, "Red") << "the English name when the strings are missing";
    EXPECT_TRUE(Is(t.entries[9].color, 9, 9, 9));
    EXPECT_STREQ(t.entries[9].name, "9,9,9");
    EXPECT_TRUE(Is(t.entries[128].color, 128, 128, 128));
    // The ramp equals its index at 9 and 128 but is one less at the end, so value and index must
    // not be taken as the same throughout.
    EXPECT_TRUE(Is(t.entries[255].color, 254, 254, 254));
    EXPECT_STREQ(t.entries[255].name, "254,254,254");
    EXPECT_STREQ(t.entries[256].name, "");
    EXPECT_EQ(t.count, 256);
    EXPECT_EQ(StartNdx, 0);
}

TEST_F(ColourTable, BuiltInNamesComeFromTheStringTable) {
    // The table is indexed by id: every id up to the last is present.
    std::vector<std::pair<int, std::string>> texts;
    // Ids below 546 get a filler text, so a built-in that took its name from the wrong part of the
    // table would show up as "-".
    for (int id = 1; id <= 554; ++id)
        texts.push_back({id, id >= 546 ? "C" + std::to_string(id) : "-"});
    const std::string path = root + "Strings_Test.lng";
    WriteText(path, StringFile(texts));
    InternationalString strings("None");
    ASSERT_EQ(strings.LoadFile(path), 1);
    SS = &strings;
    RGBTableClass t;
    EXPECT_STREQ(t.entries[0].name, "C546");
    EXPECT_STREQ(t.entries[3].name, "C550") << "blue takes string 550";
    EXPECT_STREQ(t.entries[4].name, "C549");
    EXPECT_STREQ(t.entries[8].name, "C554");
}

TEST_F(ColourTable, LookupsByColour) {
    RGBTableClass t;
    // This grey stands at 6 and again in the ramp at 128; the scan runs upwards and stops at the
    // lower index.
    EXPECT_EQ(t.RGBToIndex(RGB8(128, 128, 128), -1, 0), 6) << "the built-in grey comes first";
    EXPECT_EQ(t.RGBToIndex(RGB8(10, 10, 11), -1, 0), -1);
    // Entry 9 is out by 2 in blue and so fails; entry 10 is out by 1 and is the first to pass.
    EXPECT_EQ(t.RGBToIndex(RGB8(10, 10, 11), -1, 1), 10) << "within the tolerance";
    EXPECT_EQ(t.RGBToIndex(RGB8(1, 2, 3), 512, 0), 512);
    EXPECT_STREQ(t.entries[256].name, "") << "a default other than -512 adds nothing";

    EXPECT_EQ(t.RGBToIndex(RGB8(1, 2, 3), -512, 0), 256);
    EXPECT_TRUE(Is(t.entries[256].color, 1, 2, 3));
    EXPECT_STREQ(t.entries[256].name, "1,2,3");
    EXPECT_EQ(t.RGBToIndex(RGB8(1, 2, 3), -1, 0), 256);
    EXPECT_EQ(t.RGBToIndex(RGB8(4, 5, 6), -512, 0), 257);
    t.ClearOtherColors();
    EXPECT_STREQ(t.entries[257].name, "");
    EXPECT_EQ(t.RGBToIndex(RGB8(1, 2, 3), -512, 0), 256) << "registered again after clearing";

    // No free entry left: registering gives -1 and changes nothing.
    for (int i = 256; i < 512; ++i)
        t.SetRGB(i, 3, 3, 3, "x");
    // The name "x" is what makes entries 256 to 511 taken, as an entry counts as free by its empty
    // name and not by its colour.
    EXPECT_EQ(t.RGBToIndex(RGB8(7, 8, 1), -512, 0), -1);
}

TEST_F(ColourTable, NamesIndicesAndSetting) {
    RGBTableClass t;
    EXPECT_EQ(t.NameToIndex("RED", -1), 2);
    EXPECT_EQ(t.NameToIndex("red", -1), 2);
    EXPECT_EQ(t.NameToIndex(nullptr, 7), 7);
    EXPECT_EQ(t.NameToIndex("no such colour", -3), -3);
    EXPECT_EQ(t.NameToIndex("", -1), 256) << "the empty name finds the first free entry";

    short ok = 5;
    EXPECT_TRUE(Is(t.IndexToRGB(2, &ok), 255, 0, 0));
    EXPECT_EQ(ok, 1);
    for (int bad : {512, -1}) {
        // Neither 0 nor 1, so the 0 checked below must have been written by the call.
        ok = 5;
        EXPECT_TRUE(Is(t.IndexToRGB(bad, &ok), 0, 0, 0));
        EXPECT_EQ(ok, 0);
    }

    EXPECT_EQ(t.SetRGB(600, 1, 2, 3, "x"), 0);
    EXPECT_EQ(t.SetRGB(-1, 1, 2, 3, "x"), 0);
    EXPECT_EQ(t.SetRGB(10, 1, 2, 3, nullptr), 1);
    EXPECT_STREQ(t.entries[10].name, "1,2,3");
    // Longer than the 80 bytes of an entry's name, which keep 79 characters and the terminator.
    const std::string long90(90, 'n');
    t.SetRGB(11, 0, 0, 0, long90.c_str());
    EXPECT_EQ(std::string(t.entries[11].name), std::string(79, 'n'));

    // With a null buffer the result lies in the table's own buffer, so it is compared before the
    // next call overwrites it.
    EXPECT_STREQ(t.RGBToName(RGB8(255, 0, 0), nullptr, 0, 0), "Red");
    EXPECT_STREQ(t.RGBToName(RGB8(1, 200, 3), nullptr, 0, 0), "1,200,3") << "not named";
    char small[3];
    EXPECT_STREQ(t.RGBToName(RGB8(255, 0, 0), small, sizeof small, 0), "Re");
}

TEST_F(ColourTable, FormattingIntoBuffers) {
    char buffer[32];
    EXPECT_STREQ(RGB_FmtStr(128, 0, 255, buffer, sizeof buffer), "128,0,255");
    EXPECT_STREQ(RGB_FmtStr(RGB8(1, 2, 3), buffer, sizeof buffer, "(", ")"), "(1,2,3)");
    // "0,0,0" and its terminator take exactly 6 bytes. A buffer with no byte to spare counts as
    // full when the suffix step comes, even without a suffix, so 7 is the least length that works.
    EXPECT_STREQ(RGB_FmtStr(0, 0, 0, buffer, 6), "") << "the numbers fill the buffer";
    EXPECT_STREQ(RGB_FmtStr(0, 0, 0, buffer, 7), "0,0,0");
    EXPECT_STREQ(RGB_FmtStr(10, 20, 30, buffer, 6), "") << "cut numbers, then a full buffer";
    EXPECT_STREQ(RGB_FmtStr(1, 2, 3, nullptr, 10), "");
    EXPECT_STREQ(RGB_FmtStr(1, 2, 3, buffer, 0), "");
    // Of 9 bytes the prefix takes 2, the numbers 5 and the terminator 1, which leaves room for one
    // "!".
    EXPECT_STREQ(RGB_FmtStr(1, 2, 3, buffer, 9, "ab", "!!!!"), "ab1,2,3!") << "suffix cut";
}

TEST_F(ColourTable, ColourFileAtStartUp) {
    // The lines end in LF, CR LF or a lone CR, and five of the eight are accepted, filling entries
    // 9 to 13.
    WriteColourFile("200 100 050 Dusk\n"
                    "010 020 030 Dusk\r\n"
                    "001 002 003 not this one!\r"
                    "044 055\n"
                    "255 000 000 Red\n"
                    "012 013 014\n"
                    "007\t008 009 Tabbed\n"
                    "128 128 128 9,9,9\n");
    RGBTableClass t;
    EXPECT_EQ(StartNdx, 9);
    EXPECT_TRUE(Is(t.entries[9].color, 200, 100, 50));
    EXPECT_STREQ(t.entries[9].name, "Dusk");
    EXPECT_TRUE(Is(t.entries[10].color, 10, 20, 30));
    EXPECT_STREQ(t.entries[10].name, "Dusk (10,20,30)") << "a taken name gets the colour";
    // The comment, the two-number line and the repeated built-in are dropped; a line without a
    // name takes the free entry's empty name, so it counts as taken.
    EXPECT_TRUE(Is(t.entries[11].color, 12, 13, 14));
    EXPECT_STREQ(t.entries[11].name, " (12,13,14)");
    // A tab does not separate the numbers: "007\t008" is one token.
    EXPECT_TRUE(Is(t.entries[12].color, 7, 9, 0));
    // The third token is this word, which gives blue as 0 and still serves as the name.
    EXPECT_STREQ(t.entries[12].name, "Tabbed");
    // The colour of built-in 6 is accepted here because its name differs; the Red line above
    // repeated both colour and name and was dropped.
    EXPECT_TRUE(Is(t.entries[13].color, 128, 128, 128));
    EXPECT_STREQ(t.entries[13].name, ",9,9") << "leading digits are not part of the name";
    EXPECT_TRUE(Is(t.entries[14].color, 14, 14, 14)) << "the grey ramp goes on";
}

TEST_F(ColourTable, WritingAndReadingBack) {
    {
        RGBTableClass t;
        t.SetRGB(9, 255, 128, 0, "Orange");
        // No file has been opened yet, so StartNdx is still 0 and the built-ins are written too.
        ASSERT_TRUE(t.WriteTableToFile());
    }
    const std::string text = ReadText(ColourFile());
    EXPECT_EQ(text.substr(0, 17), "000 000 000 Black") << "no file at start-up: all 256";
    EXPECT_NE(text.find("\n255 128 000 Orange\n"), std::string::npos);
    EXPECT_NE(text.find("\n254 254 254 254,254,254\n"), std::string::npos);

    RGBTableClass again;
    // Opening the file moved StartNdx to 9, so the second write below leaves the built-ins out.
    EXPECT_EQ(StartNdx, 9);
    EXPECT_STREQ(again.entries[9].name, "Orange") << "the repeated built-ins are dropped";
    EXPECT_TRUE(Is(again.entries[9].color, 255, 128, 0));
    EXPECT_STREQ(again.entries[10].name, ",10,10") << "the ramp is read from its first comma";
    again.SetRGB(9, 1, 1, 1, "Soot");
    ASSERT_TRUE(again.WriteTableToFile());
    EXPECT_EQ(ReadText(ColourFile()).substr(0, 16), "001 001 001 Soot") << "from StartNdx on";
}

// The colour file gets what the umask leaves, as every other written file, and a replaced one
// keeps its permissions; never mkstemp's owner-only ones.
TEST_F(ColourTable, TheColourFileGetsThePermissionsEveryWrittenFileGets) {
    // A new file's usual 0666 less 027 gives the 0640 expected in the first pass. The umask
    // belongs to the whole process, so it is put back at the end for the other tests.
    const mode_t saved = umask(027);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "replaced" : "new");
        RGBTableClass t;
        ASSERT_TRUE(t.WriteTableToFile());
        struct stat st {};
        ASSERT_EQ(stat(ColourFile().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, pass ? 0604u : 0640u);
        // This mask could not produce 0604, as it strips read permission for others; finding it
        // after the second write shows that the old file's permissions were carried over.
        chmod(ColourFile().c_str(), 0604);
    }
    umask(saved);
}

TEST_F(ColourTable, UnwritableFileKeepsTheOldOne) {
    WriteColourFile("200 100 050 Dusk\n");
    RGBTableClass t;
    // Write permission is taken from the folder, not the file, so that no new file can be created
    // beside the old one.
    std::filesystem::permissions(user + "Environ/", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    const bool canStillWrite = access((user + "Environ/").c_str(), W_OK) == 0; // root
    // Permission bits do not stop root, so the refusal can be checked only for other users.
    if (!canStillWrite) {
        EXPECT_FALSE(t.WriteTableToFile());
    }
    std::filesystem::permissions(user + "Environ/", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadText(ColourFile()), "200 100 050 Dusk\n");
}

} // namespace
