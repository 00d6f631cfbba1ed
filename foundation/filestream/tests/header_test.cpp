// The native file preamble and header: magic, type sizes, the six header fields, the count
// patch, finding the magic behind SAT text or a 128-byte prefix, and the accepted versions.
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/tests/stream_fixture.h"

#include "foundation/basics/testing/scratchdir.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Fixture for tests that write a native file and read it back. Export flavour, modeling version,
// designer name and SAT prefix writer are global settings that decide what a header contains, so
// SetUp gives them known values before each test, after the base class has done its own setup.
class HeaderTest : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        FILE_SetExportFlavor(10);
        FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION);
        FILEIO_SetDesignerName(nullptr);
        FILEIO_SetSATPrefixWriter(nullptr);
    }
    // Tests change the flavour, the modeling version and the prefix writer, so these are put back
    // before the base class tears down; a prefix writer left behind would add text to files
    // written later.
    void TearDown() override {
        FILE_SetExportFlavor(10);
        FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION);
        FILEIO_SetSATPrefixWriter(nullptr);
        StreamTest::TearDown();
    }

    std::string Path(const char* name) const { return dir_.File(name); }

    // Binary mode keeps line ends and zero bytes as they are on disk, which the offset checks rely
    // on. A file that cannot be opened gives an empty string.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // bytes are on disk before the test opens the path.
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Writes a native file with a count of 4 and gives its bytes.
    std::string WriteNative(char mode, const char* name = "d.vq3") {
        // The last argument asks for the header, which text mode writes on request only. A null
        // version pointer is allowed.
        long s = FILEIO_open_file(mode, FILEIO_WRITE, Path(name).c_str(), nullptr, 1);
        EXPECT_NE(s, 0);
        // A marker record: readers that get 0x0901 back know that they stand right behind the
        // header. It is the bytes 09 01 in binary and 2305 in text.
        FILEIO_write_short(s, mode, 0x0901);
        // The count goes back into the header field after the record has been written, and needs
        // the handle still open.
        FILEIO_StoreEntityCount(s, mode, 4);
        FILEIO_close_file(s, mode);
        return Contents(Path(name));
    }

    // A member, so each test has a directory object of its own. Within a test, WriteNative calls
    // with the same name overwrite each other's file.
    ScratchDir dir_{"qm-header-"};
};

// Builds a string from byte values; unlike a plain C literal it can hold zero bytes without losing
// what follows.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

TEST_F(HeaderTest, BinaryPreambleAndHeaderOfTheCurrentForm) {
    FILEIO_SetDesignerName("Ada");
    const std::string b = WriteNative(2);
    // The parts add up to 8 magic + 7 type sizes + 8 version + 10 level + 24 designer + 32 date +
    // 10 platform + 12 count = 111, and the marker short adds 2. Changing one width moves every
    // later offset in this test.
    ASSERT_EQ(b.size(), 111u + 2u);
    EXPECT_EQ(b.substr(0, 8), "Roridizu");
    EXPECT_EQ(b.substr(8, 7), Bytes({1, 2, 4, 4, 8, 4, 4}));
    EXPECT_EQ(b.substr(15, 8), std::string("9.07\0\0\0\0", 8));
    EXPECT_EQ(b.substr(23, 10), std::string("Solids\0\0\0\0", 10));
    EXPECT_EQ(b.substr(33, 24), std::string("Ada") + std::string(21, '\0'));
    const std::string date = b.substr(57, 32);
    // ctime text such as "Wed Jun 30 21:49:08 1993" has 24 characters, with a space at index 3 and
    // a colon at 13. The date changes with each run, so only its shape is checked.
    EXPECT_EQ(date.find('\0'), 24u) << "ctime form without its newline";
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[13], ':');
    EXPECT_EQ(b.substr(89, 10), std::string("MacOS\0\0\0\0\0", 10));
    // The count is right-aligned in 11 characters and followed by a zero byte, so it can be
    // patched in place without moving the records.
    EXPECT_EQ(b.substr(99, 12), std::string("          4\0", 12));
    EXPECT_EQ(b.substr(111, 2), Bytes({9, 1})) << "records follow the header";

    double version = -1;
    // The header flag is 0 here and the header is still read: in binary mode reading does not
    // depend on it.
    long s = FILEIO_open_file(2, FILEIO_READ, Path("d.vq3").c_str(), &version, 0);
    ASSERT_NE(s, 0);
    EXPECT_DOUBLE_EQ(version, 9.07);
    EXPECT_EQ(FILEIO_GetEntityCount(), 4);
    EXPECT_STREQ(FILEIO_GetPlatform(), "MacOS");
    // Opening for reading fills this global table from the file's type sizes; index 4 is the fifth
    // of the seven bytes checked above.
    EXPECT_EQ(bin_header_t[4], 8);
    EXPECT_EQ(FILEIO_read_short(s, 2), 0x0901);
    FILEIO_close_file(s, 2);
}

TEST_F(HeaderTest, TextHeaderIsSixLines) {
    const std::string t = WriteNative(1);
    std::istringstream lines(t);
    // Six header lines plus one for the marker record. Text files carry neither the magic nor the
    // type sizes.
    std::string line[7];
    for (auto& l : line)
        std::getline(lines, l);
    EXPECT_EQ(line[0], "9.07");
    EXPECT_EQ(line[1], "Solids");
    EXPECT_EQ(line[2], "") << "no designer: an empty line";
    EXPECT_EQ(line[3].size(), 24u);
    EXPECT_EQ(line[4], "MacOS");
    EXPECT_EQ(line[5], "          4");
    EXPECT_EQ(line[6], "2305");

    double version = 0;
    long s = FILEIO_open_file(1, FILEIO_READ, Path("d.vq3").c_str(), &version, 1);
    ASSERT_NE(s, 0);
    EXPECT_DOUBLE_EQ(version, 9.07);
    EXPECT_EQ(FILEIO_GetEntityCount(), 4);
    EXPECT_EQ(FILEIO_read_short(s, 1), 0x0901);
    FILEIO_close_file(s, 1);
}

TEST_F(HeaderTest, EveryFlavourWritesItsVersionAndMagic) {
    // Expected header for one export flavour. The version text is the modeling version divided by
    // ten, so 33.1 becomes "3.31"; the magic changes between flavours 7 and 8.
    struct Row {
        short flavour;
        double modeling;
        const char* version;
        const char* magic;
    };
    const Row rows[] = {{0, 90.7, "9.07", "TARVEXLD"},  {1, 90.7, "9.07", "TARVEXLD"},
                        {2, 90.7, "9.07", "TARVEXLD"},  {3, 30.7, "3.07", "TARVEXLD"},
                        {4, 33.1, "3.31", "TARVEXLD"},  {5, 52.6, "5.26", "TARVEXLD"},
                        {6, 43.6, "4.36", "TARVEXLD"},  {7, 43.6, "4.36", "TARVEXLD"},
                        {8, 61.5, "6.15", "Roridizu"},  {9, 82.6, "8.26", "Roridizu"},
                        {10, 90.7, "9.07", "Roridizu"}, {12, 90.7, "9.07", "Roridizu"}};
    for (const Row& r : rows) {
        FILE_SetExportFlavor(r.flavour);
        FILEIO_SetModelingVersion(r.modeling);
        const std::string b = WriteNative(2);
        EXPECT_EQ(b.substr(0, 8), r.magic) << r.flavour;
        // Going through c_str() ends the text at the first zero byte, which drops the padding of
        // the 8-byte field.
        EXPECT_EQ(b.substr(15, 8).c_str(), std::string(r.version)) << r.flavour;
        double version = 0;
        long s = FILEIO_open_file(2, FILEIO_READ, Path("d.vq3").c_str(), &version, 1);
        ASSERT_NE(s, 0) << r.flavour;
        EXPECT_DOUBLE_EQ(version, std::strtod(r.version, nullptr)) << r.flavour;
        FILEIO_close_file(s, 2);
    }
}

TEST_F(HeaderTest, MagicBehindSATTextAndAtOffset128) {
    // Only the magic changes: the modeling version stays at the program's own, which is why 9.07
    // is expected further down.
    FILE_SetExportFlavor(5); // the older magic
    const std::string native = WriteNative(2);
    const std::string sat = "700 0 1 0\n@7 unit 1 body $-1 $1 #\nEnd-of-ACIS-ASCII-data\n";
    const std::string junk(128, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    };
    // The magic is looked for at the start, at offset 128, and behind SAT text at either place.
    // SAT text is skipped only if its first line holds no negative number and the end marker line
    // is present.
    const Case cases[] = {
        {"plain", native, true},
        {"SAT prefix", sat + native, true},
        {"SAT prefix without its marker line", "700 0 1 0\n@7 unit 1 body\n" + native, false},
        {"negative SAT head", "700 -1 1 0\n" + std::string(FILEIO_SAT_END) + "\n" + native, false},
        {"128-byte prefix", junk + native, true},
        {"128-byte prefix and SAT", junk + sat + native, true},
        {"no magic", junk + junk, false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        Put(Path("c.vq3"), c.bytes);
        double version = 0;
        long s = FILEIO_open_file(2, FILEIO_READ, Path("c.vq3").c_str(), &version, 1);
        EXPECT_EQ(s != 0, c.opens) << c.what;
        if (!s) continue;
        EXPECT_DOUBLE_EQ(version, 9.07) << c.what;
        // Reading the marker proves that the stream stands behind the header wherever the magic
        // was found.
        EXPECT_EQ(FILEIO_read_short(s, 2), 0x0901) << c.what;
        FILEIO_close_file(s, 2);
    }
}

TEST_F(HeaderTest, ATextDrawingIsToldFromItsContentAndNoBinaryOneIsTakenForIt) {
    const std::string text = WriteNative(1, "t.vq3");
    FILEIO_SetDesignerName("Ann Example");
    const std::string designed = WriteNative(1, "n.vq3");
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string binary = WriteNative(2, "b.vq3");
    FILE_SetExportFlavor(5);
    const std::string older = WriteNative(2, "o.vq3");
    const std::string sat = "700 0 1 0\n@7 unit 1 body $-1 $1 #\nEnd-of-ACIS-ASCII-data\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool text;
    };
    // A text drawing needs a first line that is one short number and a second line that is exactly
    // "Solids" with its line end. Leading blanks and CR LF are accepted. The binary header without
    // its magic also starts with 9.07, but zero bytes follow where a line end is needed.
    const Case cases[] = {
        {"text drawing", text, true},
        {"text drawing with a designer", designed, true},
        {"text drawing with CR LF line ends", crlf, true},
        {"older text drawing", " 5.20\nSolids\n\n\nMacOS\n          0\n", true},
        {"binary drawing", binary, false},
        {"binary drawing, older magic", older, false},
        {"binary drawing behind SAT text", sat + binary, false},
        {"binary drawing behind a 128-byte prefix", std::string(128, '\0') + binary, false},
        {"the binary header without its magic", binary.substr(15), false},
        {"plain text", "shopping list\nmilk\n", false},
        {"a SAT head line, then the level", "700 0 1 0\nSolids\n", false},
        {"another level name", "9.07\nSolid\n", false},
        {"level line not ended", "9.07\nSolids", false},
        {"empty version line", "\nSolids\n", false},
        {"version not a number", "9.0.7\nSolids\n", false},
        {"version line too long", "123456789\nSolids\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        Put(Path("c.vq3"), c.bytes);
        EXPECT_EQ(FILEIO_IsTextDrawing(Path("c.vq3").c_str()), c.text) << c.what;
    }
    // A missing file and a null path both answer false, so callers need not check first.
    EXPECT_FALSE(FILEIO_IsTextDrawing(Path("missing.vq3").c_str()));
    EXPECT_FALSE(FILEIO_IsTextDrawing(nullptr));
}

TEST_F(HeaderTest, SATPrefixOnlyForTheNewerFlavoursAndOnlyWhenComplete) {
    // The callback writes through the handle's FILE and reports success with a nonzero result. Its
    // text has no final newline: the opening code adds that and the marker line, as the search for
    // "#\nEnd-of-ACIS-ASCII-data\nRoridizu" shows.
    FILEIO_SetSATPrefixWriter([](long s) -> short {
        std::fputs("400 0 1 0\nbody $-1 #", FILEIO_File(s));
        return 1;
    });
    std::string b = WriteNative(2);
    EXPECT_EQ(b.substr(0, 10), "400 0 1 0\n");
    EXPECT_NE(b.find("#\nEnd-of-ACIS-ASCII-data\nRoridizu"), std::string::npos);
    long s = FILEIO_open_file(2, FILEIO_READ, Path("d.vq3").c_str(), nullptr, 1);
    ASSERT_NE(s, 0);
    EXPECT_EQ(FILEIO_read_short(s, 2), 0x0901);
    FILEIO_close_file(s, 2);

    // The prefix writer is still set here, so the flavour alone suppresses the prefix.
    FILE_SetExportFlavor(7);
    EXPECT_EQ(WriteNative(2).substr(0, 8), "TARVEXLD") << "no prefix for flavour 7";

    // A prefix that failed half way is taken back instead of leaving an unreadable file.
    FILE_SetExportFlavor(10);
    FILEIO_SetSATPrefixWriter([](long s) -> short {
        std::fputs("400 0 1 0\nhalf", FILEIO_File(s));
        return 0;
    });
    b = WriteNative(2);
    EXPECT_EQ(b.substr(0, 8), "Roridizu");
    // 111 header bytes plus the marker's 2, the same size as without a prefix: nothing of the
    // half-written text remains, at the end of the file either.
    EXPECT_EQ(b.size(), 113u);
}

TEST_F(HeaderTest, VersionFieldThatDoesNotParseKeepsTheDefault) {
    const std::string b = WriteNative(2);
    for (const char* field : {"abc", "9n07", "", "  9.00"}) {
        std::string damaged = b;
        std::string v(8, '\0');
        // Replaces as many zero bytes as the text is long, so the field stays 8 bytes wide and the
        // later header fields keep their offsets.
        v.replace(0, std::strlen(field), field);
        damaged.replace(15, 8, v);
        Put(Path("v.vq3"), damaged);
        // The caller's preset value is the default. "9n07" leaves it alone although it starts with
        // a digit, while "  9.00" parses and overwrites it with 9.0.
        double version = 9.07;
        long s = FILEIO_open_file(2, FILEIO_READ, Path("v.vq3").c_str(), &version, 1);
        ASSERT_NE(s, 0);
        EXPECT_DOUBLE_EQ(version, field[0] == ' ' ? 9.0 : 9.07) << field;
        FILEIO_close_file(s, 2);
    }
}

TEST_F(HeaderTest, OpenModesAndDirections) {
    const std::string p = Path("m.txt");
    // 19 is not a known direction; the open gives handle 0.
    EXPECT_EQ(FILEIO_open_file(1, 19, p.c_str(), nullptr, 1), 0);
    for (char mode : {char(0), char(3), char(5), char(14), char(16)})
        EXPECT_EQ(FILEIO_open_file(mode, FILEIO_WRITE, p.c_str(), nullptr, 1), 0) << int(mode);
    // These modes open for writing but ignore the header flag, so the closed file is empty.
    for (char mode : {char(4), char(6), char(10), char(11), char(15)}) {
        long s = FILEIO_open_file(mode, FILEIO_WRITE, p.c_str(), nullptr, 1);
        ASSERT_NE(s, 0) << int(mode);
        FILEIO_close_file(s, mode);
        EXPECT_EQ(Contents(p), "") << "no preamble or header in mode " << int(mode);
    }
    long s = FILEIO_open_file(1, FILEIO_WRITE, p.c_str(), nullptr, 0);
    ASSERT_NE(s, 0);
    FILEIO_close_file(s, 1);
    EXPECT_EQ(Contents(p), "") << "text without the header flag";
    EXPECT_EQ(FILEIO_open_file(2, FILEIO_READ, Path("missing").c_str(), nullptr, 1), 0);
}

TEST_F(HeaderTest, CountPatchStaysOnItsOwnStream) {
    FILEIO_SetDesignerName("A designer name longer than its field");
    long s = FILEIO_open_file(2, FILEIO_WRITE, Path("d.vq3").c_str(), nullptr, 1);
    ASSERT_NE(s, 0);
    ScratchStream other;
    FILEIO_write_short(other.handle(), 2, 7);
    // The place of the count field belongs to the stream that wrote the header. Storing a count
    // through another handle must change neither file: this one keeps its two bytes, and the count
    // field of the first stays blank.
    FILEIO_StoreEntityCount(other.handle(), 2, 99);
    EXPECT_EQ(hexOf(other.bytes()), "00 07");
    FILEIO_close_file(s, 2);
    const std::string b = Contents(Path("d.vq3"));
    // The name is cut to the full 24 bytes, with no terminator inside the field.
    EXPECT_EQ(b.substr(33, 24), "A designer name longer t");
    EXPECT_EQ(b.substr(99, 12), std::string(11, ' ') + '\0');
}

TEST_F(HeaderTest, AcceptedVersions) {
    struct Row {
        double v;
        bool always;
        bool asTemplate;
        // Digits expected in the rejection message, null when the version is accepted. They are
        // the version times 100, cut to an integer: 5.1 * 100 is 509.99999999999994 as a double,
        // hence 509.
        const char* number;
    };
    // Without the template flag 5.2 to 5.26 and 9.0 to 9.07 pass, while 6.15 and 8.26 between them
    // do not. As a template the older ones pass too, but 9.08 is still refused.
    const Row rows[] = {
        {9.07, true, true, nullptr},   {9.0, true, true, nullptr},    {5.26, true, true, nullptr},
        {5.2, true, true, nullptr},    {5.19, false, true, "(519)"},  {5.1, false, true, "(509)"},
        {8.26, false, true, "(826)"},  {6.15, false, true, "(615)"},  {3.07, false, true, "(307)"},
        {9.08, false, false, "(908)"}, {9.07001, true, true, nullptr}};
    for (const Row& r : rows) {
        char message[64] = "";
        EXPECT_EQ(FILE_VersionAccepted(r.v, false, message, sizeof message), r.always) << r.v;
        if (r.number) {
            EXPECT_EQ(std::string(message), std::string(" Unsupported File Version ") + r.number);
        }
        // The null buffer of size 0 also meets a rejection, for 9.08, so the message is optional.
        EXPECT_EQ(FILE_VersionAccepted(r.v, true, nullptr, 0), r.asTemplate) << r.v;
    }
    // NaN makes every ordered comparison false, so a check that only rejects values below or above
    // a limit would let it through.
    EXPECT_FALSE(FILE_VersionAccepted(std::nan(""), true, nullptr, 0));
}

} // namespace
