// The text form (modes 1 and 10): value formats, separators, named blocks, counted strings, raw
// hex lines, the line reader and the size field.
#include "foundation/filestream/fileio_state.h"
#include "foundation/filestream/tests/stream_fixture.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TextForm = StreamTest;

// One row of the table below: a label for failure messages, a call that writes a single value to
// the given handle in the given mode, and the exact text expected from it.
struct Encoding {
    const char* what;
    std::function<void(long, char)> write;
    const char* text;
};

// Booleans are written as the character codes of 'T' (84) and 'F' (70). Floats are padded to 18
// columns with 8 decimals and doubles to 26 with 16. A plain string stops at its first NUL or at
// the given length, whichever comes first, and an empty one writes nothing at all, not even a line
// end, whereas an empty counted string still writes its count.
TEST_F(TextForm, ValuesOutsideABlockEachTakeALine) {
    const Encoding cases[] = {
        {"char", [](long s, char m) { FILEIO_write_char(s, m, char(-3)); }, "-3\n"},
        {"bool true", [](long s, char m) { FILEIO_write_bool(s, m, true); }, "84\n"},
        {"bool false", [](long s, char m) { FILEIO_write_bool(s, m, false); }, "70\n"},
        {"short", [](long s, char m) { FILEIO_write_short(s, m, 300); }, "300\n"},
        {"int", [](long s, char m) { FILEIO_write_int(s, m, -70000); }, "-70000\n"},
        {"long", [](long s, char m) { FILEIO_write_long(s, m, -2); }, "-2\n"},
        {"float", [](long s, char m) { FILEIO_write_float(s, m, 1.5f); }, "        1.50000000\n"},
        {"double", [](long s, char m) { FILEIO_write_double(s, m, -0.5); },
         "       -0.5000000000000000\n"},
        {"pointer", [](long s, char m) { FILEIO_write_pointer(s, m, 0xAB); }, "000000AB\n"},
        {"plain string", [](long s, char m) { FILEIO_write_string(s, m, "Solids\0\0\0\0", 10); },
         "Solids\n"},
        {"plain string cut to its length",
         [](long s, char m) { FILEIO_write_string(s, m, "9.07xx", 4); }, "9.07\n"},
        {"plain string empty", [](long s, char m) { FILEIO_write_string(s, m, "abc", 0); }, ""},
        {"counted", [](long s, char m) { FILEIO_write_nstring(s, m, "abc"); }, "3\nabc\n"},
        {"counted empty", [](long s, char m) { FILEIO_write_nstring(s, m, ""); }, "0\n"},
        {"raw 3", [](long s, char m) { FILEIO_write_rawdata(s, m, "\x01\xAB\xFF", 3); },
         "01ABFF\n"},
        {"raw 0", [](long s, char m) { FILEIO_write_rawdata(s, m, "", 0); }, "\n"},
    };
    for (char mode : {char(1), char(10)}) {
        for (const Encoding& c : cases) {
            // Each row gets a stream of its own, so the whole file can be compared and stray
            // output before or after the value would show.
            ScratchStream stream;
            c.write(stream.handle(), mode);
            EXPECT_EQ(stream.bytes(), c.text) << c.what << ", mode " << int(mode);
        }
    }
}

TEST_F(TextForm, ValuesInsideABlockShareALine) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_start(s, 1, "Origin");
    FILEIO_write_short(s, 1, 5);
    FILEIO_write_double(s, 1, 0.5);
    FILEIO_write_nstring(s, 1, "abc");
    FILEIO_write_nstring(s, 1, "");
    FILEIO_write_end(s, 1);
    // Inside a block a value ends with a space in place of a newline, so nine spaces follow the 5:
    // its separator and eight of padding to bring 0.5 to 26 columns. A counted string with text
    // still ends its line, while the empty one leaves only "0 " and the block end starts the new
    // line.
    EXPECT_EQ(stream.bytes(), "\n# Origin\n"
                              "5         0.5000000000000000 3 abc\n"
                              "0 \n#\n");
    EXPECT_EQ(asc_Start, 0);
}

TEST_F(TextForm, NestedBlocksIndentTwoSpacesPerOpenLevel) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_start(s, 1, "Line");
    FILEIO_write_short(s, 1, 1);
    FILEIO_write_start(s, 1, "Origin");
    FILEIO_write_double(s, 1, 1.0);
    EXPECT_EQ(asc_Start, 2);
    FILEIO_write_end(s, 1);
    // A block without a name is written with '#' in the name's place, which gives the "# #" line
    // below.
    FILEIO_write_start(s, 1, nullptr);
    FILEIO_write_end(s, 1);
    FILEIO_write_end(s, 1);
    const std::string valueIndent(2 + 8, ' '); // the block's indent, then the double's padding
    // Content of the outermost block stands at column zero, and each further level adds two
    // spaces. A block's start and end lines take the indent of the level around it, so Origin's
    // marks are indented by two and Line's by none.
    EXPECT_EQ(stream.bytes(), "\n# Line\n"
                              "1 \n"
                              "  # Origin\n" +
                                  valueIndent +
                                  "1.0000000000000000 \n"
                                  "  #\n"
                                  "\n"
                                  "  # #\n"
                                  "  \n"
                                  "  #\n"
                                  "\n"
                                  "#\n");
}

// A record in the shape entity records take, read back in both text modes.
TEST_F(TextForm, MixedRecordReadsBack) {
    for (char mode : {char(1), char(10)}) {
        ScratchStream stream;
        long s = stream.handle();
        // 45 bytes are more than the 40 that fit on one raw line, so the data spans two lines
        // within the block.
        unsigned char raw[45];
        for (int i = 0; i < 45; ++i)
            raw[i] = static_cast<unsigned char>(i * 37);
        FILEIO_write_short(s, mode, 2);
        FILEIO_write_start(s, mode, "Curve");
        FILEIO_write_char(s, mode, 'k');
        FILEIO_write_bool(s, mode, true);
        FILEIO_write_nstring(s, mode, "name with spaces");
        FILEIO_write_float(s, mode, 0.25f);
        FILEIO_write_start(s, mode, "Origin");
        FILEIO_write_double(s, mode, 1.0 / 3.0);
        FILEIO_write_double(s, mode, -1e-9);
        FILEIO_write_end(s, mode);
        FILEIO_write_int(s, mode, 123456);
        FILEIO_write_rawdata(s, mode, raw, 45);
        FILEIO_write_pointer(s, mode, 0xFFFFFFFF);
        FILEIO_write_string(s, mode, std::string("tail"));
        FILEIO_write_end(s, mode);
        // This value lies outside the block, so it reads back only if the block's end was consumed
        // completely.
        FILEIO_write_long(s, mode, -7);
        stream.rewind();

        EXPECT_EQ(FILEIO_read_short(s, mode), 2);
        FILEIO_read_start(s, mode);
        EXPECT_EQ(FILEIO_read_char(s, mode), 'k');
        EXPECT_TRUE(FILEIO_read_bool(s, mode));
        char name[32];
        FILEIO_read_nstring(s, mode, name, sizeof name);
        EXPECT_STREQ(name, "name with spaces");
        EXPECT_EQ(FILEIO_read_float(s, mode), 0.25f);
        FILEIO_read_start(s, mode);
        // Sixteen decimals cut one third slightly, hence the tolerance. -1e-9 fits in sixteen
        // decimals, as -0.0000000010000000, and comes back as the same double.
        EXPECT_NEAR(FILEIO_read_double(s, mode), 1.0 / 3.0, 1e-16);
        EXPECT_DOUBLE_EQ(FILEIO_read_double(s, mode), -1e-9);
        FILEIO_read_end(s, mode);
        EXPECT_EQ(FILEIO_read_int(s, mode), 123456);
        unsigned char back[45] = {};
        EXPECT_EQ(FILEIO_read_rawdata(s, mode, back, 45), 45);
        EXPECT_EQ(std::memcmp(back, raw, 45), 0);
        EXPECT_EQ(FILEIO_read_pointer(s, mode), 0xFFFFFFFFu);
        EXPECT_EQ(FILEIO_read_string(s, mode), "tail");
        FILEIO_read_end(s, mode);
        EXPECT_EQ(asc_Start, 0);
        EXPECT_EQ(FILEIO_read_long(s, mode), -7);
    }
}

// The fixed form of a large double is longer than a text line; it reads back whole and the
// value after it stays in step.
TEST_F(TextForm, LargeDoublesOutsideABlockReadBackWhole) {
    // 2.2e120 already needs 121 digits, a point and 16 decimals, 138 characters against the 127
    // that the line reader tests ask for, and the largest double needs 326. All are whole numbers
    // printed with every digit, so exact equality can be asked for.
    const double values[] = {2.2e120, -1e200, 1e300, std::numeric_limits<double>::max()};
    ScratchStream stream;
    long s = stream.handle();
    for (double v : values) {
        FILEIO_write_double(s, 1, v);
        // The 7 after each number would come back wrong if any tail of the long line were left
        // unread.
        FILEIO_write_short(s, 1, 7);
    }
    stream.rewind();
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(FILEIO_read_double(s, 1), v);
        EXPECT_EQ(FILEIO_read_short(s, 1), 7);
    }
}

TEST_F(TextForm, CountedStringIntoSmallBufferKeepsItsHead) {
    for (bool inBlock : {false, true}) {
        ScratchStream stream;
        long s = stream.handle();
        if (inBlock) FILEIO_write_start(s, 1, "S");
        FILEIO_write_nstring(s, 1, "abc");
        FILEIO_write_short(s, 1, 42);
        // The reader keeps 6143 of these 7000 characters and must pass over the other 857, or the
        // 43 behind them would not be found.
        FILEIO_write_string(s, 1, std::string(7000, 'w'));
        FILEIO_write_short(s, 1, 43);
        stream.rewind();
        if (inBlock) FILEIO_read_start(s, 1);
        // Three bytes hold "ab" and the terminator. The stored count still says 3, so the 'c' is
        // consumed though it is not kept, and 42 is read next.
        char small[3];
        FILEIO_read_nstring(s, 1, small, sizeof small);
        EXPECT_STREQ(small, "ab") << inBlock;
        EXPECT_EQ(FILEIO_read_short(s, 1), 42) << inBlock;
        EXPECT_EQ(FILEIO_read_string(s, 1), std::string(6143, 'w')) << inBlock;
        EXPECT_EQ(FILEIO_read_short(s, 1), 43) << inBlock;
    }
}

TEST_F(TextForm, RawDataLinesHoldFortyBytes) {
    std::string bytes(81, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    const std::string line1 =
        "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021222324252627";
    const std::string line2 =
        "28292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F";
    // A line end follows every 40 bytes and one more follows the data, so 40 and 80 bytes finish
    // with an empty line, while 41 and 81 finish with a line holding the last byte alone: 40 is 28
    // in hex and 80 is 50.
    const struct {
        long n;
        std::string text;
    } cases[] = {
        {40, line1 + "\n\n"},
        {41, line1 + "\n28\n"},
        {80, line1 + "\n" + line2 + "\n\n"},
        {81, line1 + "\n" + line2 + "\n50\n"},
    };
    for (const auto& c : cases) {
        ScratchStream stream;
        long s = stream.handle();
        FILEIO_write_rawdata(s, 1, bytes.data(), c.n);
        EXPECT_EQ(stream.bytes(), c.text) << c.n;
    }
}

// After a block whose length is a multiple of 40 the writer leaves an empty line; the reader
// takes it with the block, so a line value or a block end that follows still reads right.
TEST_F(TextForm, RawDataFollowedByAnyValueReadsBack) {
    // The lengths cover no data, a short line, an exact multiple of 40 and one byte past it; 0, 40
    // and 80 are the ones that produce the empty line.
    for (long n : {0L, 1L, 40L, 41L, 80L}) {
        for (bool inBlock : {false, true}) {
            ScratchStream stream;
            long s = stream.handle();
            std::string raw(size_t(n), '\x5A');
            if (inBlock) {
                FILEIO_write_start(s, 1, "Raw");
                // A value ahead of the raw data makes it start in the middle of a line instead of
                // directly after the block's heading.
                FILEIO_write_short(s, 1, 3);
            }
            FILEIO_write_rawdata(s, 1, raw.data(), n);
            if (inBlock) FILEIO_write_end(s, 1);
            // Two kinds of reader follow the data: a number, then a plain string that takes a line
            // as it stands. A leftover empty line would show up as a wrong number or an empty
            // string.
            FILEIO_write_short(s, 1, 17);
            FILEIO_write_string(s, 1, "line", 4);
            stream.rewind();

            if (inBlock) {
                FILEIO_read_start(s, 1);
                EXPECT_EQ(FILEIO_read_short(s, 1), 3);
            }
            // The extra byte keeps the buffer non-empty when n is 0.
            std::string back(size_t(n) + 1, '\0');
            EXPECT_EQ(FILEIO_read_rawdata(s, 1, back.data(), n), n);
            EXPECT_EQ(back.substr(0, size_t(n)), raw);
            if (inBlock) FILEIO_read_end(s, 1);
            EXPECT_EQ(FILEIO_read_short(s, 1), 17) << n << " " << inBlock;
            char line[8];
            EXPECT_EQ(FILEIO_read_string(s, 1, line, 4), 4) << n << " " << inBlock;
            EXPECT_STREQ(line, "line");
        }
    }
}

TEST_F(TextForm, LineReaderCutsLongLinesAndKeepsTheRest) {
    std::string line200;
    for (int i = 0; i < 200; ++i)
        line200 += char('a' + i % 26);
    ScratchStream stream(line200 + "\nnext\n");
    long s = stream.handle();
    ASSERT_TRUE(asc_ReadString(s, asc_buf, 127));
    // The line is cut at 127 characters, the character at index 127 is consumed and lost, and the
    // second call returns the remaining 72 from index 128. Callers that need long values whole
    // cannot rely on joining the pieces.
    EXPECT_EQ(std::string(asc_buf), line200.substr(0, 127));
    ASSERT_TRUE(asc_ReadString(s, asc_buf, 127));
    EXPECT_EQ(std::string(asc_buf), line200.substr(128)) << "the 128th character is dropped";
    ASSERT_TRUE(asc_ReadString(s, asc_buf, 127));
    EXPECT_STREQ(asc_buf, "next");
    EXPECT_FALSE(asc_ReadString(s, asc_buf, 127)) << "already at the end";

    ScratchStream atEnd("x");
    // Here the stream stands at its end before the first call. The call fails but still leaves an
    // empty string in the buffer, so text from an earlier read cannot be taken for new input.
    std::fseek(atEnd.file(), 0, SEEK_END);
    EXPECT_FALSE(asc_ReadString(atEnd.handle(), asc_buf, 127));
    EXPECT_STREQ(asc_buf, "") << "end of file met with nothing read";
}

TEST_F(TextForm, LineReaderTakesEveryLineEnd) {
    // "\r\n" and "\n\r" each count as one line end, as do a lone '\r' and a lone '\n'. Two '\n' in
    // a row are two ends, which yields the empty line, and "last" is returned although no line end
    // follows it.
    ScratchStream stream("crlf\r\nlfcr\n\rcr\rlf\n\nlast");
    long s = stream.handle();
    const char* expected[] = {"crlf", "lfcr", "cr", "lf", "", "last"};
    for (const char* line : expected) {
        ASSERT_TRUE(asc_ReadString(s, asc_buf, 127)) << line;
        EXPECT_STREQ(asc_buf, line);
    }
    EXPECT_FALSE(asc_ReadString(s, asc_buf, 127));
    char buffer[4] = "xyz";
    // A zero handle and a null buffer are refused with false. The string reader reports end of
    // file as -1, which sets it apart from a string of length zero.
    EXPECT_FALSE(asc_ReadString(0, buffer, 3));
    EXPECT_FALSE(asc_ReadString(s, nullptr, 3));
    EXPECT_EQ(FILEIO_read_string(s, 1, buffer, 3), -1);
}

TEST_F(TextForm, SizeFieldCountsItselfAndIsPatchedInPlace) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_short(s, 1, 9);
    long position = FILEIO_GetDataPos(s, 1);
    // "9\n" takes two bytes, so the field starts at offset 2. It is reserved as 11 blanks and a
    // line end, wide enough to be overwritten later without moving anything.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(stream.bytes(), "9\n           \n");
    FILEIO_write_start(s, 1, "R");
    FILEIO_write_double(s, 1, 1.0);
    FILEIO_write_end(s, 1);
    size_t before = stream.bytes().size();
    FILEIO_SetDataSize(s, 1, position);
    // Patching has to put the stream back at its end. This short then adds just the two bytes of
    // "4\n"; written anywhere else it would overwrite the record.
    FILEIO_write_short(s, 1, 4);
    std::string text = stream.bytes();
    EXPECT_EQ(text.size(), before + 2) << "the field is patched, not inserted";
    // The 47 bytes are 12 for the field itself, 5 for the block's start, 27 for the double with
    // its separator and 3 for the block's end.
    EXPECT_EQ(before - 2, 47u);
    EXPECT_EQ(text.substr(0, 14), "9\n         47\n");
    stream.rewind();
    EXPECT_EQ(FILEIO_read_short(s, 1), 9);
    EXPECT_EQ(FILEIO_GetDataSize(s, 1), 47);
    FILEIO_read_start(s, 1);
    EXPECT_EQ(FILEIO_read_double(s, 1), 1.0);
    FILEIO_read_end(s, 1);
    EXPECT_EQ(FILEIO_read_short(s, 1), 4);
}

TEST_F(TextForm, SizeFieldInsideABlockFollowsTheSeparator) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_start(s, 1, "R");
    FILEIO_write_short(s, 1, 2);
    long position = FILEIO_GetDataPos(s, 1);
    FILEIO_write_long(s, 1, 123);
    FILEIO_SetDataSize(s, 1, position);
    FILEIO_write_end(s, 1);
    stream.rewind();
    FILEIO_read_start(s, 1);
    EXPECT_EQ(FILEIO_read_short(s, 1), 2);
    // The size is 12 for the field with its separator and 4 for "123 ". The space after the 2
    // comes before the recorded position and is not counted.
    EXPECT_EQ(FILEIO_GetDataSize(s, 1), 16);
    EXPECT_EQ(FILEIO_read_long(s, 1), 123);
    FILEIO_read_end(s, 1);
    EXPECT_EQ(asc_Start, 0);
}

TEST_F(TextForm, UnparsableValuesReadAsZero) {
    // A line that does not parse is consumed all the same, so "abc" and the empty line each cost
    // one read and the 7 is still found by the third.
    ScratchStream stream("abc\n\n7\n");
    long s = stream.handle();
    EXPECT_EQ(FILEIO_read_short(s, 1), 0);
    EXPECT_EQ(FILEIO_read_double(s, 1), 0.0);
    EXPECT_EQ(FILEIO_read_int(s, 1), 7);
    EXPECT_EQ(FILEIO_read_int(s, 1), 0) << "end of file";
    EXPECT_EQ(FILEIO_read_double(s, 1), 0.0);
}

// Numbers read to the bits strtod and strtof give them, short decimals and long ones alike, in a
// line of their own and inside a block, and what follows each is read as it stands.
TEST_F(TextForm, NumbersReadAsTheCLibraryReadsThem) {
    // The list includes halfway cases such as 9007199254740993, which is 2^53 + 1 and has no
    // double of its own, and 16777217, which is 2^24 + 1 and has no float. It also has forms the
    // writer does not produce: exponents, a missing digit on either side of the point and a second
    // point.
    const char* const texts[] = {"0",
                                 "-0.0000000000000000",
                                 "7",
                                 "5.",
                                 ".5",
                                 "1.2500000000000000",
                                 "-0.5080000000000000",
                                 "0.3333333333333333",
                                 "0.1000000000000000",
                                 "4.3500000000000000",
                                 "123456789.1250000000000000",
                                 "9007199254740993",
                                 "9007199254740992.5",
                                 "0.0000000000000000000000001",
                                 "12345678901234567890.5",
                                 "1e5",
                                 "-2.5E-3",
                                 "0.30000001",
                                 "16777217",
                                 "16777216.5",
                                 "1.00000001",
                                 "-0.12500000",
                                 "1.5.25",
                                 "12345.6780000000000000",
                                 "999.0000000000000000",
                                 "8.2539999999999996",
                                 "284.9999999999999432",
                                 "0.0000000100000000",
                                 "100000000000000000000.0000000000000000",
                                 "1844674407370955.1615000000000000",
                                 "-300.",
                                 "16777218.00000000",
                                 "0.25000000",
                                 "-1.0000000000000000e2",
                                 "3.14159274"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const double wantDouble = std::strtod(text, nullptr);
        const float wantFloat = std::strtof(text, nullptr);
        // A drawing's stream reads numbers where they stand in its window: the file is padded
        // for the window to hold all its parsers may look at.
        for (auto [inBlock, buffered] : {std::pair{false, false}, std::pair{true, false},
                                         std::pair{false, true}, std::pair{true, true}}) {
            std::string line = std::string(text) + (inBlock ? " 9\n" : "\n9\n");
            if (buffered) line += std::string(2 * StreamBuffer::kLookahead, '\n');
            SCOPED_TRACE(std::string(inBlock ? "in a block" : "on a line") +
                         (buffered ? ", buffered" : ""));
            for (bool single : {false, true}) {
                ScratchStream stream(line);
                const long s = stream.handle();
                if (buffered) fileio_AttachBuffer(s, false);
                // The level is set by hand, so the reader takes the value as block content without
                // a heading having to be in the file.
                asc_Start = inBlock ? 1 : 0;
                if (single) {
                    const float got = FILEIO_read_float(s, 1);
                    // Comparing the bytes tells -0.0 from 0.0, which == treats as equal.
                    EXPECT_EQ(std::memcmp(&got, &wantFloat, sizeof got), 0) << got;
                } else {
                    const double got = FILEIO_read_double(s, 1);
                    EXPECT_EQ(std::memcmp(&got, &wantDouble, sizeof got), 0) << got;
                }
                // "1.5.25" is the one text with two points. Parsing stops at the second, so the
                // rest of it would be met before the 9 and the check is left out. With no point at
                // all both searches return null and the check runs.
                if (std::strchr(text, '.') == std::strrchr(text, '.')) {
                    EXPECT_EQ(FILEIO_read_int(s, 1), 9) << "the value after it";
                }
                // The fixture resets the level only between tests, so each pass clears it for the
                // next one. The buffer is detached while the FILE is still open, before the
                // ScratchStream closes it.
                asc_Start = 0;
                fileio_DetachBuffer(s);
            }
        }
    }
}

// The writer's own fixed forms of many numbers, written through a drawing's buffer and read
// back through its window, in blocks and on lines: each reads to the bits strtod and strtof give
// its text, across the window's refills too.
TEST_F(TextForm, WrittenNumbersReadAsTheCLibraryReadsThem) {
    // The fixed seed gives the same numbers in every run, so a reported index can be reproduced.
    std::mt19937_64 random(21);
    std::vector<double> values;
    for (int i = 0; i < 6000; ++i) {
        // The scale runs from 1e-6 to 1e6. The shift by 11 leaves 53 random bits, as many as a
        // double holds, which 2^-53 turns into a fraction from 0 up to but not including 1.
        const double scale = std::pow(10.0, double(int(random() % 13) - 6));
        const double fraction = double(random() >> 11) * 0x1p-53;
        values.push_back((random() & 1 ? -1 : 1) * fraction * scale);
        values.push_back(double(i % 1000) + 0.25 * (i % 7) + 0.001 * i);
        values.push_back(double(i) / 3.0);
    }
    ScratchStream stream;
    const long s = stream.handle();
    fileio_AttachBuffer(s, true);
    for (size_t i = 0; i < values.size(); ++i) {
        // Runs of 32 values alternate between lines and blocks: 0 to 31 stand on lines, 32 to 63
        // share a block opened at 32 and closed at 63. The 18000 values end in a run on lines, so
        // no block is left open. The reading loop must use the same arithmetic.
        const bool inBlock = i % 64 >= 32;
        if (i % 32 == 0 && inBlock) FILEIO_write_start(s, 1, "N");
        FILEIO_write_double(s, 1, values[i]);
        FILEIO_write_float(s, 1, float(values[i]));
        if (i % 32 == 31 && inBlock) FILEIO_write_end(s, 1);
    }
    // The buffer is detached before bytes() and rewind() work on the FILE directly.
    fileio_DetachBuffer(s);
    ASSERT_GT(long(stream.bytes().size()), 2 * StreamBuffer::kWindow) << "the window refills";

    stream.rewind();
    fileio_AttachBuffer(s, false);
    // The failure state is cleared before reading so that the check at the end speaks for this
    // pass alone.
    fileio_ClearReadFailure();
    int wrong = 0;
    for (size_t i = 0; i < values.size() && wrong < 5; ++i) {
        const bool inBlock = i % 64 >= 32;
        if (i % 32 == 0 && inBlock) FILEIO_read_start(s, 1);
        char text[400];
        // The expected value comes from the printed text and not from values[i], because a fixed
        // number of decimals drops digits of numbers such as one third. The loop gives up after
        // five mismatches to keep a failure readable.
        std::snprintf(text, sizeof text, "%.16f", values[i]);
        const double wantDouble = std::strtod(text, nullptr);
        std::snprintf(text, sizeof text, "%.8f", double(float(values[i])));
        const float wantFloat = std::strtof(text, nullptr);
        const double gotDouble = FILEIO_read_double(s, 1);
        const float gotFloat = FILEIO_read_float(s, 1);
        if (std::memcmp(&gotDouble, &wantDouble, sizeof gotDouble) != 0 ||
            std::memcmp(&gotFloat, &wantFloat, sizeof gotFloat) != 0) {
            ADD_FAILURE() << "value " << i << ": " << gotDouble << " " << gotFloat;
            ++wrong;
        }
        if (i % 32 == 31 && inBlock) FILEIO_read_end(s, 1);
    }
    EXPECT_EQ(asc_Start, 0);
    EXPECT_FALSE(fileio_ReadFailed());
    fileio_DetachBuffer(s);
}

void writeNumbers(long s, bool inBlock) {
    if (inBlock) FILEIO_write_start(s, 1, "P");
    FILEIO_write_double(s, 1, 1234.5);
    FILEIO_write_float(s, 1, -0.125f);
    FILEIO_write_int(s, 1, 1000000);
    if (inBlock) FILEIO_write_end(s, 1);
}

std::string numbersInTheCurrentLocale(bool inBlock) {
    ScratchStream stream;
    writeNumbers(stream.handle(), inBlock);
    return stream.bytes();
}

// The numbers of a file never depend on the user's locale, and the library never switches it.
TEST_F(TextForm, NumbersIgnoreTheUserLocale) {
    // Both reference texts are taken before the locale changes; taken later, they would share any
    // fault the locale caused and the comparison would prove nothing.
    const std::string plain = numbersInTheCurrentLocale(false);
    const std::string blocked = numbersInTheCurrentLocale(true);
    EXPECT_EQ(plain, "     1234.5000000000000000\n       -0.12500000\n1000000\n");

    // The locale belongs to the whole process, so the destructor puts it back even when the test
    // is skipped or returns early. The name is copied into a string because a later setlocale call
    // may overwrite the storage it returned.
    struct RestoreLocale {
        std::string saved = std::setlocale(LC_ALL, nullptr);
        ~RestoreLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    } restore;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    // The comma shows that the switched locale really affects printf; otherwise the comparisons
    // below would pass without testing anything.
    EXPECT_STREQ(probe, "0,5") << "the locale is in force";

    for (bool inBlock : {false, true}) {
        ScratchStream stream;
        long s = stream.handle();
        writeNumbers(s, inBlock);
        EXPECT_EQ(stream.bytes(), inBlock ? blocked : plain);
        stream.rewind();
        if (inBlock) FILEIO_read_start(s, 1);
        EXPECT_EQ(FILEIO_read_double(s, 1), 1234.5);
        EXPECT_EQ(FILEIO_read_float(s, 1), -0.125f);
        EXPECT_EQ(FILEIO_read_int(s, 1), 1000000);
        if (inBlock) FILEIO_read_end(s, 1);
    }
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the user's locale is left as it was";
}

// Every number keeps the text the C library's printf gives it in the C locale, digit for digit:
// exact halves at the last decimal, numbers printed in full, signed zeros and non-numbers.
TEST_F(TextForm, NumbersKeepThePrintfText) {
    // 2^-17 is 0.00000762939453125, exactly halfway at the sixteenth decimal. Rounding to even
    // takes it down to a final 2, while three times that value, 0.00002288818359375, goes up to a
    // final 8, so a plain round-half-up would fail on the first.
    const double values[] = {0.0,
                             -0.0,
                             1.0 / 3.0,
                             -2.0 / 3.0,
                             0x1p-17, // ends on a 5 beyond the sixteenth decimal
                             3 * 0x1p-17,
                             0x1p-27,
                             1e-300,
                             -1e300,
                             1e22,
                             123456789.125,
                             4.35,
                             0.1 + 0.2,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        // 400 characters are enough for the longest case: the largest double has 309 digits before
        // the point and 16 after it.
        char expected[400];
        ScratchStream d;
        FILEIO_write_double(d.handle(), 1, v);
        std::snprintf(expected, sizeof expected, "%26.16lf\n", v);
        EXPECT_EQ(d.bytes(), expected) << v;
        ScratchStream f;
        FILEIO_write_float(f.handle(), 1, float(v));
        std::snprintf(expected, sizeof expected, "%18.8f\n", double(float(v)));
        EXPECT_EQ(f.bytes(), expected) << v;
    }
    for (int32_t v : {INT32_MIN, -1, 0, 7, INT32_MAX}) {
        ScratchStream s;
        FILEIO_write_long(s.handle(), 1, v);
        FILEIO_write_pointer(s.handle(), 1, uint32_t(v));
        FILEIO_write_char(s.handle(), 1, char(v));
        char expected[64];
        // The char is printed as a signed number from the low byte of v: INT32_MIN gives 0, and
        // both -1 and INT32_MAX give -1. The cast to signed char keeps this true where plain char
        // is unsigned.
        std::snprintf(expected, sizeof expected, "%d\n%08X\n%hd\n", int(v), unsigned(v),
                      short(static_cast<signed char>(v)));
        EXPECT_EQ(s.bytes(), expected) << v;
    }
}

TEST_F(TextForm, OpenAndCloseResetTheBlockLevel) {
    char path[] = "/tmp/qm_fileio_XXXXXX";
    // mkstemp fills in the X's in place and creates the file. Its descriptor is closed at once
    // because the file is reopened by name, and the file has to be removed at the end.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // A level left over from earlier work must not indent a new file, so opening in mode 1 sets it
    // to 0. The close below does the same while block A is still open.
    asc_Start = 3;
    long s = ASC_open_file(path, 1);
    ASSERT_NE(s, 0);
    EXPECT_EQ(asc_Start, 0);
    FILEIO_write_start(s, 1, "A");
    FILEIO_close_file(s, 1);
    EXPECT_EQ(asc_Start, 0);

    s = ASC_open_file(path, 4);
    ASSERT_NE(s, 0);
    FILEIO_read_start(s, 10);
    FILEIO_close_file(s, 10); // a plain text file leaves the level alone
    EXPECT_EQ(asc_Start, 1);
    std::remove(path);
}

} // namespace
