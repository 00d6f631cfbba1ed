/*
 * Drives IniFile against real files in a scratch folder and compares the bytes left on disk, the
 * values read back and the captured log. A typical test writes a file, opens it in an inner block,
 * changes it and lets the block's end release the last handle, because write-back happens then;
 * checks on the file therefore stand after the block. The value tests share a fixture that
 * installs the expression evaluator, and they open their file without write-back, so their puts
 * change only the copy in memory. TakeLog also empties the log, so it is called to drop messages
 * from earlier steps too.
 */
#include "foundation/inicache/iniutils.h"
#include "interaction/ui/expeval/expeval.h"

#include "foundation/logging/testing/logcapture.h"

#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using logtest::Captured;
using logtest::TakeLog;

// A private folder for the run (made when the tests start); the user's settings folder (read by the
// expression evaluator) is inside it, so the tests never touch the real one.
class TestFolder : public ::testing::Environment {
public:
    // The folder must exist before its path is read, and the variable must be set before a test
    // makes the evaluator look for its settings. Names are appended with no separator, so this
    // relies on Path() ending in one.
    void SetUp() override {
        scratch = std::make_unique<ScratchDir>("iniutils_");
        path = scratch->Path();
        setenv("XDG_DATA_HOME", (path + "home").c_str(), 1);
    }
    void TearDown() override { scratch.reset(); }
    std::unique_ptr<ScratchDir> scratch;
    std::string path;
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. The object is
// registered during static initialization, but its path stays empty until SetUp runs; PathOf is
// therefore useful only from inside a test or fixture.
TestFolder* const folder =
    static_cast<TestFolder*>(::testing::AddGlobalTestEnvironment(new TestFolder));

std::string PathOf(const std::string& name) {
    return folder->path + name;
}

// Binary mode keeps the line ends exactly as given, which the byte comparisons need. The stream
// closes on return, so the text is on disk before an IniFile opens the path.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as the empty string, the same as an empty file; tests that
// care about the difference ask Exists.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string Str(const IniFile& file, const char* section, const char* entry) {
    char text[256];
    file.GetStr(section, entry, "<none>", text, sizeof text);
    return text;
}

// Reaches one file by its plain path, through a ".." detour and through a symbolic link; all three
// handles must end up on the same parsed copy.
TEST(IniFileSharing, SameFileSharesOneCopyWrittenOnceAtTheLastRelease) {
    const std::string path = PathOf("shared.ini");
    WriteText(path, "[S]\r\nk=old\r\n");
    std::filesystem::create_directory(PathOf("sub"));
    const std::string link = PathOf("link.ini");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);

    // Made with new so that it outlives the handles in the block below and can be released at a
    // chosen point, between the two looks at the file.
    auto* first = new IniFile(path, true);
    {
        IniFile other(PathOf("sub/../shared.ini").c_str(), false);
        IniFile linked(link, false);
        first->PutStr("S", "k", "new");
        EXPECT_EQ(Str(other, "S", "k"), "new");
        EXPECT_EQ(Str(linked, "s", "K"), "new");
        other.PutStr("S", "added", "1"); // no write-back of its own, but the copy is shared
    }
    EXPECT_EQ(ReadText(path), "[S]\r\nk=old\r\n"); // not yet: the first is still open
    delete first;
    // The leading empty line belongs to the format: a section header gets a blank line before it
    // even at the top of the file. "added" is there because the last handle released writes the
    // whole shared copy, including changes made through a handle without write-back.
    EXPECT_EQ(ReadText(path), "\r\n[S]\r\nk=new\r\nadded=1\r\n");

    // Opened and released again: read afresh from disk.
    WriteText(path, "[S]\r\nk=disk\r\n");
    IniFile again(path, false);
    EXPECT_EQ(Str(again, "S", "k"), "disk");
}

// Section and entry names ignore case, but file names must not. The two files can exist side by
// side only on a case-sensitive file system; elsewhere the second WriteText would overwrite the
// first.
TEST(IniFileSharing, NamesThatDifferInCaseAreDifferentFiles) {
    const std::string upper = PathOf("Case.ini");
    const std::string lower = PathOf("case.ini");
    WriteText(upper, "[S]\r\nk=upper\r\n");
    WriteText(lower, "[S]\r\nk=lower\r\n");
    IniFile a(upper, false);
    IniFile b(lower, false);
    EXPECT_EQ(Str(a, "S", "k"), "upper");
    EXPECT_EQ(Str(b, "S", "k"), "lower");
    EXPECT_EQ(a.GetFileName(), upper);
}

// Neither handle finds a file to open, so "./new.ini" and "new.ini" have to be recognised as one
// path without help from an existing file.
TEST(IniFileSharing, SharedBeforeTheFileExists) {
    const std::string path = PathOf("new.ini");
    {
        IniFile a(path, true);
        IniFile b(PathOf("./new.ini"), true);
        a.PutINT32("S", "n", 5);
        EXPECT_EQ(b.GetINT32("S", "n", 0), 5);
        // Checked while both handles are open: a put alone creates nothing on disk.
        EXPECT_FALSE(Exists(path));
    }
    EXPECT_EQ(ReadText(path), "\r\n[S]\r\nn=5\r\n");
}

// Covers both a path with no file, which must not be created, and an existing file, which must
// keep its bytes. The edits still take effect in memory, as the lookup after PurgeFile shows.
TEST(IniFileWriteBack, WriteBackOffWritesNothing) {
    const std::string path = PathOf("readonly.ini");
    {
        IniFile file(path, false);
        file.PutStr("S", "k", "v");
        file.PurgeFile();
        EXPECT_FALSE(file.LookupSection("S"));
    }
    EXPECT_FALSE(Exists(path));

    WriteText(path, "[S]\r\nk=v\r\n");
    {
        IniFile file(path, false);
        file.PutStr("S", "k", "changed");
    }
    EXPECT_EQ(ReadText(path), "[S]\r\nk=v\r\n");
}

// One input holds several cases. "[ Tools ]" and "[tools]" become one section under the first
// spelling, at the first position. "a=b=c" splits at its first '='. The indent of the comment and
// the empty source line disappear. "x = 1" comes back as "x= 1", because the name is trimmed while
// the value keeps its leading blank.
TEST(IniFileWriteBack, MergedFixtureIsWrittenWithCrLfAndBlankLines) {
    const std::string path = PathOf("fixture.ini");
    WriteText(path, "; settings\n"
                    "[ Tools ]\n"
                    "a=b=c\n"
                    "   ; kept comment\n"
                    "\n"
                    "[Other]\n"
                    "x = 1\n"
                    "[tools]\n"
                    "b=2\n");
    {
        IniFile file(path, true);
        EXPECT_EQ(Str(file, "TOOLS", "a"), "b=c");
        file.PutStr("tools", "c", "3");
    }
    EXPECT_EQ(ReadText(path), "; settings\r\n"
                              "\r\n"
                              "[Tools]\r\n"
                              "a=b=c\r\n"
                              "; kept comment\r\n"
                              "b=2\r\n"
                              "c=3\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "x= 1\r\n");
}

// The line "abc" has no '=', so reading stops there.
TEST(IniFileWriteBack, FileThatFailedToReadIsNeverWrittenBack) {
    const std::string path = PathOf("broken.ini");
    const std::string text = "[A]\r\na=1\r\nabc\r\n[B]\r\nb=2\r\n";
    WriteText(path, text);
    TakeLog();
    {
        IniFile file(path, true);
        EXPECT_EQ(Str(file, "A", "a"), "1");   // what stood before the faulty line is usable
        EXPECT_FALSE(file.LookupSection("B")); // the rest was not read
        // The change is needed for the second log check: it gives the release something to write,
        // which it then has to refuse.
        file.PutStr("A", "a", "2");
    }
    EXPECT_EQ(ReadText(path), text);
    const std::string log = TakeLog();
    // Column 0, because the missing '=' is noticed only after the lexer has loaded the line that
    // follows "abc", which resets the column.
    EXPECT_NE(log.find("IniReader:broken.ini/ReadLine/:\t(Line 3 Col 0): '=' expected!"),
              std::string::npos);
    EXPECT_NE(log.find(":Error:IniFile:broken.ini/:\tChanges not written: the file '" + path +
                       "' could not be read whole."),
              std::string::npos);
}

TEST(IniFileWriteBack, UnreadableFileIsNotReplaced) {
    // A folder in the file's place cannot be read as a file, and must not be replaced.
    const std::string path = PathOf("folder.ini");
    std::filesystem::create_directory(path);
    TakeLog();
    {
        IniFile file(path, true);
        // Makes the copy differ from what was read, so that the release has a write to refuse and
        // reports it.
        file.PutStr("S", "k", "v");
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_NE(TakeLog().find("Changes not written"), std::string::npos);
}

// The folder exists while the handle is open and is gone when the handle is released, so the write
// fails inside the destructor. No caller can be handed that error, which leaves the log as the
// place to see it.
TEST(IniFileWriteBack, FailedWriteIsReported) {
    std::filesystem::create_directory(PathOf("gone"));
    const std::string path = PathOf("gone/file.ini");
    TakeLog();
    {
        IniFile file(path, true);
        file.PutStr("S", "k", "v");
        // remove deletes only an empty folder, so this works because neither opening nor putting
        // has created the file yet.
        std::filesystem::remove(PathOf("gone"));
    }
    EXPECT_NE(TakeLog().find(":Error:IniWriter:file.ini/IniWriter/:\tCan't open file '" + path +
                             "'. System error: No such file or directory"),
              std::string::npos);
}

class IniFileValues : public ::testing::Test {
protected:
    // Runs before each test, so a test starts from the same text whatever an earlier one did to
    // its copy. The final TakeLog drops anything logged during the setup.
    void SetUp() override {
        // The numbers are expressions, read by the evaluator the shell installs.
        EXPEVAL_Install();
        WriteText(path, "[N]\r\n"
                        "plain=12\r\n"
                        "expr=2*0.5+6\r\n"
                        "hex=0x10\r\n"
                        "neg=-5\r\n"
                        "big=70000\r\n"
                        "small=-70000\r\n"
                        "huge=1e20\r\n"
                        "bad=12abc\r\n"
                        "empty=\r\n"
                        "frac=2.9\r\n"
                        "[B]\r\n"
                        "t=true\r\n"
                        "T=True\r\n"
                        "f=FALSE\r\n"
                        "one=1\r\n"
                        "[S]\r\n"
                        "text=abcdef\r\n"
                        "blank=\r\n"
                        "lead= x\r\n");
        TakeLog();
    }
    // Initialized when GoogleTest constructs the fixture for a test, which is after the
    // environment's SetUp, so the scratch path is already known.
    const std::string path = PathOf("values.ini");
};

// Reads the same texts through the four integer types, so each row shows how one number fits or
// clamps in every range.
TEST_F(IniFileValues, Integers) {
    IniFile file(path, false);
    struct Case {
        const char* entry;
        int32_t int32;
        uint32_t uint32;
        short int16;
        unsigned short uint16;
        bool read;
    };
    // Fractions are cut, so 2.9 gives 2. Negative numbers clamp to 0 for the unsigned types, so -5
    // gives 0 and not 65531. 1e20 is beyond all four types and gives the upper limit of each. Text
    // that does not evaluate, empty text and a missing entry give the default 99.
    const Case cases[] = {
        {"plain", 12, 12, 12, 12, true},
        {"expr", 7, 7, 7, 7, true},
        {"hex", 16, 16, 16, 16, true},
        {"neg", -5, 0, -5, 0, true},
        {"big", 70000, 70000, 32767, 65535, true}, // clamped, not cut to 4464
        {"small", -70000, 0, -32768, 0, true},
        {"huge", std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max(), 32767,
         65535, true},
        {"frac", 2, 2, 2, 2, true},
        {"bad", 99, 99, 99, 99, false},
        {"empty", 99, 99, 99, 99, false},
        {"missing", 99, 99, 99, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Both flags start with the wrong answer, so the checks pass only if the get really sets
        // them.
        bool read = !c.read, defaulted = c.read;
        EXPECT_EQ(file.GetINT32("N", c.entry, 99, &read, &defaulted), c.int32);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(defaulted, !c.read);
        EXPECT_EQ(file.GetUINT32("N", c.entry, 99, &read, &defaulted), c.uint32);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(file.GetINT16("N", c.entry, 99, &read, &defaulted), c.int16);
        EXPECT_EQ(file.GetUINT16("N", c.entry, 99, &read, &defaulted), c.uint16);
        EXPECT_EQ(defaulted, !c.read);
    }
    // A missing section gives the default just like a missing entry, and both flag pointers may be
    // left out.
    EXPECT_EQ(file.GetINT32("Missing", "plain", -1), -1);
}

// The log context names the get, the file, the section and the entry, so a bad value can be traced
// to its place in the settings.
TEST_F(IniFileValues, FailedEvaluationIsLoggedInTheContextOfTheGet) {
    IniFile file(path, false);
    TakeLog();
    EXPECT_EQ(file.GetINT32("N", "bad", 3), 3);
    EXPECT_NE(TakeLog().find(":Warning:IniFile:GetINT32:values.ini:N:bad/:\t"
                             "Expression evaluation failed.\n"),
              std::string::npos);
    // Starts false, so the check below proves that a failed evaluation sets it even though the
    // entry exists.
    bool defaulted = false;
    EXPECT_EQ(file.GetDFLOAT("N", "bad", 1.5, &defaulted), 1.5);
    EXPECT_TRUE(defaulted);
    EXPECT_NE(TakeLog().find("IniFile:GetDFLOAT:values.ini:N:bad/:\tExpression evaluation failed."),
              std::string::npos);
    EXPECT_EQ(file.GetINT32("N", "missing", 3), 3);
    EXPECT_EQ(TakeLog(), ""); // a missing entry is no failure
}

TEST_F(IniFileValues, Floats) {
    IniFile file(path, false);
    bool defaulted = true;
    // The text is 2*0.5+6, which is 1+6.
    EXPECT_DOUBLE_EQ(file.GetDFLOAT("N", "expr", 0.0, &defaulted), 7.0);
    EXPECT_FALSE(defaulted);
    EXPECT_EQ(file.GetDFLOAT("N", "empty", 4.0, &defaulted), 4.0);
    EXPECT_TRUE(defaulted);
    EXPECT_FLOAT_EQ(file.GetSFLOAT("N", "frac", 0.0f), 2.9f);
    // 1e20 lies within the range of float, so it is returned as it is, where the integer gets had
    // to clamp it.
    EXPECT_EQ(file.GetSFLOAT("N", "huge", 0.0f), 1e20f);

    file.PutDFLOAT("F", "d", 1.5);
    file.PutSFLOAT("F", "s", 1.5f);
    file.PutDFLOAT("F", "neg", -0.25);
    file.PutDFLOAT3("F", "p", 0.5, -1.0, 2.0);
    // The tests use values such as 1.5 and -0.25, which binary floating point holds exactly, so
    // the expected digits contain no rounding noise and the exact comparisons after GetDFLOAT3 are
    // valid.
    EXPECT_EQ(Str(file, "F", "d"), "1.5000000000000000");
    EXPECT_EQ(Str(file, "F", "s"), "1.50000000");
    EXPECT_EQ(Str(file, "F", "neg"), "-0.2500000000000000");
    EXPECT_EQ(Str(file, "F", "p"), "0.5000000000000000,-1.0000000000000000,2.0000000000000000");
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(file.GetDFLOAT3("F", "p", &x, &y, &z));
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, -1.0);
    EXPECT_EQ(z, 2.0);
}

// Covers the buffer limits of GetStr and the difference between an empty value and a missing one,
// then the texts that GetBool accepts.
TEST_F(IniFileValues, StringsAndBooleans) {
    IniFile file(path, false);
    char text[4];
    bool defaulted = true;
    // Four bytes hold three characters and the terminator, so "abcdef" is cut to "abc". The result
    // is the length copied, 3, not the full length 6.
    EXPECT_EQ(file.GetStr("S", "text", "", text, 4, &defaulted), 3);
    EXPECT_STREQ(text, "abc");
    EXPECT_FALSE(defaulted);
    // An entry with nothing after its '=' counts as found, so the default "def" is not used.
    EXPECT_EQ(file.GetStr("S", "blank", "def", text, 4, &defaulted), 0);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(defaulted);
    // The default goes through the same limit as a stored value: "default" is cut to "def".
    EXPECT_EQ(file.GetStr("S", "missing", "default", text, 4, &defaulted), 3);
    EXPECT_STREQ(text, "def");
    EXPECT_TRUE(defaulted);
    // Size 1 is the smallest allowed; it leaves room for the terminator alone.
    EXPECT_EQ(file.GetStr("S", "text", "", text, 1), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(Str(file, "S", "lead"), " x"); // exactly as stored

    struct Case {
        const char* entry;
        bool def;
        bool result;
        bool defaulted;
    };
    // "one" appears twice with opposite defaults: its text, 1, is neither TRUE nor FALSE, so the
    // result must follow the default and defaulted must be true.
    const Case cases[] = {{"t", false, true, false}, {"T", false, true, false},
                          {"f", true, false, false}, {"one", false, false, true},
                          {"one", true, true, true}, {"missing", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(file.GetBool("B", c.entry, c.def, &defaulted), c.result);
        EXPECT_EQ(defaulted, c.defaulted);
    }
    file.PutBool("B", "w", true);
    file.PutBool("B", "x", false);
    EXPECT_EQ(Str(file, "B", "w"), "TRUE");
    EXPECT_EQ(Str(file, "B", "x"), "FALSE");
    file.PutStr("S", "null", nullptr);
    EXPECT_EQ(Str(file, "S", "null"), "");
}

// Uses the ends of the ranges, where a wrong sign or width in the conversion would show.
// 4294967295, for example, does not fit a signed 32-bit integer.
TEST_F(IniFileValues, IntegerPutsAreDecimal) {
    IniFile file(path, false);
    file.PutUINT16("P", "a", 65535);
    file.PutINT16("P", "b", -12);
    file.PutINT32("P", "c", std::numeric_limits<int32_t>::min());
    file.PutUINT32("P", "d", 4294967295u);
    EXPECT_EQ(Str(file, "P", "a"), "65535");
    EXPECT_EQ(Str(file, "P", "b"), "-12");
    EXPECT_EQ(Str(file, "P", "c"), "-2147483648");
    EXPECT_EQ(Str(file, "P", "d"), "4294967295");
    EXPECT_EQ(file.GetINT32("P", "c", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(file.GetUINT32("P", "d", 0), 4294967295u);
}

// Checks that the parts are read with the same truncation and clamping as single integers, and
// that a get sets all its outputs or none.
TEST_F(IniFileValues, PointsAndRectangles) {
    IniFile file(path, false);
    file.PutPoint("G", "p", 10, 20);
    file.PutRect("G", "r", 0, 0, 640, 480);
    EXPECT_EQ(Str(file, "G", "p"), "10,20");
    EXPECT_EQ(Str(file, "G", "r"), "0,0,640,480");
    short x = -1, y = -1;
    EXPECT_TRUE(file.GetPoint("G", "p", &x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    short l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(file.GetRect("G", "r", &l, &t, &r, &b));
    EXPECT_EQ(r, 640);
    EXPECT_EQ(b, 480);

    struct Case {
        const char* text;
        bool ok;
        short x, y;
    };
    // -4.7 is cut toward zero to -4. In the failing rows one good part is not enough: "1," has a
    // valid first part, yet x must stay -1.
    const Case cases[] = {
        {"1,2,3", true, 1, 2}, // the second part is "2,3", read with a decimal comma
        {"2*3,-4.7", true, 6, -4}, {"70000,-70000", true, 32767, -32768},
        {"1,", false, -1, -1},     {",1", false, -1, -1},
        {"1", false, -1, -1},      {"a,2", false, -1, -1},
        {"", false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        file.PutStr("G", "q", c.text);
        // Resets the outputs to a value that no successful row expects in both places, so a
        // partial write by a failing get is noticed.
        x = y = -1;
        EXPECT_EQ(file.GetPoint("G", "q", &x, &y), c.ok);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // A rectangle needs four parts and this text has three. r still holds the 640 read earlier,
    // which shows that the failed get left it alone.
    file.PutStr("G", "q", "1,2,3");
    EXPECT_FALSE(file.GetRect("G", "q", &l, &t, &r, &b));
    EXPECT_EQ(r, 640);
    // Drops what the failing rows logged, so that it cannot turn up in a later log check.
    TakeLog();
}

// Whether a part is an intensity or a byte is decided by its size alone, so the tests concentrate
// on the border at 1 and on values outside both scales.
TEST_F(IniFileValues, Colours) {
    IniFile file(path, false);
    unsigned char red = 0, green = 0, blue = 0;
    file.PutStr("C", "c", "255,128,0");
    EXPECT_TRUE(file.GetRGB("C", "c", &red, &green, &blue));
    EXPECT_EQ(red, 255);
    EXPECT_EQ(green, 128);
    EXPECT_EQ(blue, 0);
    // 1 still counts as an intensity, the full one, so the byte result is 255 and not 1.
    file.PutStr("C", "c", "1,1,1");
    EXPECT_TRUE(file.GetRGB("C", "c", &red, &green, &blue));
    EXPECT_EQ(red, 255);
    EXPECT_EQ(blue, 255);
    float fr = 0, fg = 0, fb = 0;
    file.PutStr("C", "c", "0.5,0,1");
    EXPECT_TRUE(file.GetRGB("C", "c", &fr, &fg, &fb));
    EXPECT_EQ(fr, 0.5f);
    EXPECT_EQ(fb, 1.0f);

    TakeLog();
    // Parts out of range are logged and clamped, and the get still succeeds: 300 and 1e300 become
    // 255, -2 becomes 0.
    file.PutStr("C", "c", "300,-2,1e300");
    EXPECT_TRUE(file.GetRGB("C", "c", &red, &green, &blue));
    EXPECT_EQ(red, 255);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 255);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("IniFile:GetRGB:values.ini:C:c/:\tColor component too big."),
              std::string::npos);
    EXPECT_NE(log.find(":Error:IniFile:GetRGB:values.ini:C:c/:\tColor component < 0."),
              std::string::npos);

    // Round trip over every byte. Only 1 does not return as itself: it is written as "1", read
    // back as full intensity and turned into 255. 0 means the same on both scales.
    for (int v = 0; v < 256; ++v) {
        file.PutRGB("C", "c", (unsigned char)v, 0, (unsigned char)v);
        ASSERT_TRUE(file.GetRGB("C", "c", &red, &green, &blue));
        EXPECT_EQ(red, v == 1 ? 255 : v) << v;
    }
}

TEST_F(IniFileValues, Versions) {
    IniFile file(path, false);
    file.PutVersion("V", "v", 4, 0, 907);
    EXPECT_EQ(Str(file, "V", "v"), "4.0.907");
    struct Case {
        const char* text;
        bool ok;
        uint32_t major, minor, incr;
    };
    // An empty part counts as 0, so "4..1" is 4.0.1. Parts are in C notation: 0x10 is 16 and 010
    // is 8. 99999999999 exceeds the 32-bit maximum of 4294967295 and makes the get fail, where
    // GetUINT32 would clamp.
    const Case cases[] = {
        {"4.0.907", true, 4, 0, 907},   {"4..1", true, 4, 0, 1},
        {"0x10.010.1", true, 16, 8, 1}, {"4.0", false, 9, 9, 9},
        {"4.x.1", false, 9, 9, 9},      {"4.0.99999999999", false, 9, 9, 9},
        {"", false, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        file.PutStr("V", "q", c.text);
        // The outputs start at 9, the value the failing rows expect, so those rows show that
        // nothing was written.
        uint32_t major = 9, minor = 9, incr = 9;
        EXPECT_EQ(file.GetVersion("V", "q", &major, &minor, &incr), c.ok);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(incr, c.incr);
    }
}

TEST(IniFileSections, ListsSortAndPurge) {
    const std::string path = PathOf("sections.ini");
    WriteText(path, "[b]\r\nk1=1\r\n;c\r\nk2=2\r\n[A]\r\n[c]\r\n");
    {
        IniFile file(path, true);
        std::list<std::string> names;
        file.GetSections(names);
        EXPECT_EQ(names, (std::list<std::string>{"b", "A", "c"}));
        // The old content must go: the list is replaced, not added to. The comment between k1 and
        // k2 is not reported as a key.
        std::list<std::string> keys{"stale"};
        file.GetSectionLVals("B", keys);
        EXPECT_EQ(keys, (std::list<std::string>{"k1", "k2"}));
        // An unknown section empties the list instead of leaving the keys of the previous call in
        // it.
        file.GetSectionLVals("none", keys);
        EXPECT_TRUE(keys.empty());
        // A section moves as a whole: in the file checked below, the entries and the comment of
        // "b" are still under their header.
        file.SortSections(true);
        file.GetSections(names);
        EXPECT_EQ(names, (std::list<std::string>{"A", "b", "c"}));
    }
    // The new order is written back.
    EXPECT_EQ(ReadText(path), "\r\n[A]\r\n\r\n[b]\r\nk1=1\r\n;c\r\nk2=2\r\n\r\n[c]\r\n");
    WriteText(path, "[b]\r\nk1=1\r\n;c\r\nk2=2\r\n[A]\r\n[c]\r\n");
    {
        IniFile file(path, true);
        file.PurgeEntry("none", "x"); // nothing removed, but the file is rewritten
    }
    EXPECT_EQ(ReadText(path), "\r\n[b]\r\nk1=1\r\n;c\r\nk2=2\r\n\r\n[A]\r\n\r\n[c]\r\n");
    {
        IniFile file(path, true);
        // Both names are given in the other case. The comment that stood after k1 stays when the
        // entry goes, and purging "a" removes the header "[A]" as well.
        file.PurgeEntry("B", "K1");
        file.PurgeSection("a");
        EXPECT_TRUE(file.LookupSection("C"));
        EXPECT_FALSE(file.LookupSection("A"));
    }
    EXPECT_EQ(ReadText(path), "\r\n[b]\r\n;c\r\nk2=2\r\n\r\n[c]\r\n");
}

// A sort that changes the order reaches the file with the handle's write-back, also after every
// handle that sorted is gone; a file in order, or one opened without write-back, stays as it is.
TEST(IniFileSections, ASortedOrderIsWrittenBackOnlyWhenItChanged) {
    const std::string path = PathOf("sorted.ini");
    const std::string unsorted = "[b]\r\nk=1\r\n[A]\r\n[c]\r\n";
    const std::string sorted = "\r\n[A]\r\n\r\n[b]\r\nk=1\r\n\r\n[c]\r\n";
    // An unchanged file is recognised by its missing blank lines: a rewrite would have put one
    // before each header, so the "in order" row also proves that no write took place.
    struct Case {
        const char* what;
        std::string before;
        bool writeBack;
        std::string after;
    } cases[] = {{"out of order", unsorted, true, sorted},
                 {"in order", "[A]\r\n[b]\r\nk=1\r\n[c]\r\n", true, "[A]\r\n[b]\r\nk=1\r\n[c]\r\n"},
                 {"read only", unsorted, false, unsorted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(path, c.before);
        {
            IniFile file(path, c.writeBack);
            file.SortSections(true);
        }
        EXPECT_EQ(ReadText(path), c.after);
        // Opened again, the sections come in the order the file now has.
        IniFile again(path, false);
        std::list<std::string> names;
        again.GetSections(names);
        EXPECT_EQ(names.front(), c.writeBack ? "A" : "b");
    }
}

// "Keep" and "keep" are the same entry, so the file's own spelling and value win. The comment in
// the other file is not brought over, and the mark stands ahead of the entries copied into the new
// section.
TEST(IniFileMerge, AddsOnlyWhatIsMissing) {
    const std::string mine = PathOf("mine.ini");
    const std::string theirs = PathOf("theirs.ini");
    WriteText(mine, "[S]\r\nKeep=mine\r\n");
    WriteText(theirs, "[S]\r\nkeep=theirs\r\nextra=1\r\n;c\r\n[New]\r\na=1\r\nb=2\r\n");
    {
        IniFile file(mine, true);
        IniFile other(theirs, false);
        file.MergeWith(other);
        file.MergeWith(file); // with itself: nothing to add
    }
    EXPECT_EQ(ReadText(mine), "\r\n[S]\r\nKeep=mine\r\nextra=1\r\n"
                              "\r\n[New]\r\nimportded=true\r\na=1\r\nb=2\r\n");
    // Nothing missing: not rewritten.
    WriteText(mine, "[S]\r\nkeep=x\r\n");
    // The names differ from those in the other file only in case, so nothing counts as missing
    // although the values differ. The result without a leading blank line shows that the file was
    // not rewritten.
    WriteText(theirs, "[s]\r\nKEEP=y\r\n");
    {
        IniFile file(mine, true);
        IniFile other(theirs, false);
        file.MergeWith(other);
    }
    EXPECT_EQ(ReadText(mine), "[S]\r\nkeep=x\r\n");
}

// Each statement runs in a child process that is expected to die, so the test itself goes on. The
// patterns are regular expressions matched against the failure message, which is why the
// parentheses of the quoted conditions are escaped.
TEST(IniFileDeathTest, Preconditions) {
    EXPECT_DEATH(IniFile(static_cast<const char*>(nullptr), false),
                 "\\(0!=i_fn\\) && \\(0!=i_fn\\[0\\]\\)");
    EXPECT_DEATH(IniFile("", false), "\\(0!=i_fn\\) && \\(0!=i_fn\\[0\\]\\)");
    // The std::string constructor has a check of its own, with a different message from the one
    // for C strings.
    EXPECT_DEATH(IniFile(std::string(), false), "i_fn.length\\(\\)");
    IniFile file(PathOf("pre.ini"), false);
    char text[4];
    EXPECT_DEATH(file.GetStr("S", "k", "", text, 0), "size >= 1");
    EXPECT_DEATH(file.PutStr("", "k", "v"), "i_key.empty");
    short x;
    // One null output is enough to fail, even though the other pointer is valid.
    EXPECT_DEATH(file.GetPoint("S", "k", &x, nullptr), "pY");
}

} // namespace
