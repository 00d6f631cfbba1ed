// Truncated and garbled streams: every read fails cleanly with its default, never writes past
// the caller's buffer and never lets a count from the file run away.
#include "foundation/filestream/tests/stream_fixture.h"

#include <cstring>
#include <vector>

namespace {

using DamagedStream = StreamTest;

TEST_F(DamagedStream, ValuesCutShortReadAsZero) {
    for (char mode : {char(2), char(11)}) {
        // Lengths 0 to 7 cover every way to cut an 8-byte double short. The 0x7F filling makes a
        // partly filled value differ from 0.0, so stray bytes in the result would show.
        for (size_t have = 0; have < 8; ++have) {
            ScratchStream stream(std::string(have, '\x7F'));
            EXPECT_EQ(FILEIO_read_double(stream.handle(), mode), 0.0) << have;
        }
        // Three bytes are too few for a long, and the failed read uses them up: the short after it
        // gives 0, although 01 02 alone would have made a nonzero one.
        ScratchStream stream(std::string("\x01\x02\x03", 3));
        long s = stream.handle();
        EXPECT_EQ(FILEIO_read_long(s, mode), 0);
        EXPECT_EQ(FILEIO_read_short(s, mode), 0);
        EXPECT_EQ(FILEIO_read_char(s, mode), 0);
        EXPECT_FALSE(FILEIO_read_bool(s, mode));
        EXPECT_EQ(FILEIO_read_float(s, mode), 0.0f);
        EXPECT_EQ(FILEIO_read_pointer(s, mode), 0u);
        EXPECT_EQ(FILEIO_GetDataSize(s, 2), 0);
    }
    for (bool inBlock : {false, true}) {
        ScratchStream stream("12");
        long s = stream.handle();
        // The block level is global state, so the test sets it by hand to run the same text reads
        // outside and inside a block.
        asc_Start = inBlock ? 1 : 0;
        // The number runs up to the end of the data with no separator behind it and still counts
        // as whole.
        EXPECT_EQ(FILEIO_read_short(s, 1), 12);
        EXPECT_EQ(FILEIO_read_short(s, 1), 0);
        EXPECT_EQ(FILEIO_read_double(s, 1), 0.0);
        EXPECT_EQ(FILEIO_GetDataSize(s, 1), 0);
        // Starting from "keep" shows that a failed string read empties the buffer instead of
        // leaving the old text in it.
        char text[8] = "keep";
        FILEIO_read_nstring(s, 1, text, sizeof text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(FILEIO_read_string(s, 1, text, 7), -1);
    }
}

// The file's counted length is larger than its data, or its terminator byte is damaged: the
// buffer is always terminated within its size.
TEST_F(DamagedStream, CountedStringsStayInsideTheBuffer) {
    const struct {
        const char* what;
        // The length prefix is a two-byte value, high byte first: 00 10 announces 16 characters.
        // It stands in a literal of its own because "\x10ab" would take a and b as further hex
        // digits, and the explicit size keeps the zero byte.
        std::string bytes;
        // Size of the whole buffer, terminator included: with 4, "abcdef" is cut to "abc".
        long size;
        const char* expected;
    } cases[] = {
        {"length beyond the data",
         std::string("\x00\x10"
                     "ab",
                     4),
         32, "ab"},
        {"length beyond the data, small buffer",
         std::string("\x00\x10"
                     "abcdef",
                     8),
         4, "abc"},
        {"largest length, no data", std::string("\x7F\xFF", 2), 8, ""},
        {"negative length",
         std::string("\xFF\xFF"
                     "abc",
                     5),
         8, ""},
        {"terminator missing",
         std::string("\x00\x03"
                     "abcX",
                     6),
         8, "abc"},
        {"length only half there", std::string("\x00", 1), 8, ""},
    };
    for (const auto& c : cases) {
        ScratchStream stream(c.bytes);
        std::vector<char> buffer(size_t(c.size), 'x'); // exact size: a sanitizer sees any overrun
        FILEIO_read_nstring(stream.handle(), 2, buffer.data(), c.size);
        EXPECT_STREQ(buffer.data(), c.expected) << c.what;
    }
    // The same rule in text mode: length 5 is announced, two characters follow, and with the
    // terminator they fill the three bytes exactly.
    ScratchStream text("5\nab");
    std::vector<char> buffer(3, 'x');
    FILEIO_read_nstring(text.handle(), 1, buffer.data(), 3);
    EXPECT_STREQ(buffer.data(), "ab");
    // With size 0 there is no room even for a terminator, so nothing may be written.
    char untouched = 'u';
    FILEIO_read_nstring(text.handle(), 1, &untouched, 0);
    EXPECT_EQ(untouched, 'u');
}

TEST_F(DamagedStream, RawDataNeverWritesBeyondItsCount) {
    const struct {
        const char* what;
        std::string text;
        long n;
        // Expected return value, the number of bytes decoded. Two hex digits make one byte and
        // decoding stops at the first pair that is not whole: "01ZZ02" gives 1, and "010" gives 1
        // as well.
        long filled;
    } cases[] = {
        {"more hex than asked", "0102030405060708\n", 3, 3},
        {"hex cut short", "0102\n", 5, 2},
        {"not hex", "01ZZ02\n", 3, 1},
        {"odd digit at the end", "010\n", 3, 1},
        {"nothing", "", 3, 0},
        {"long line", std::string(300, 'A') + "\n", 100, 63},
    };
    for (const auto& c : cases) {
        ScratchStream stream(c.text);
        // Four extra bytes of 0xEE lie behind the n requested ones. The loop below checks just
        // these, so bytes between the filled count and n are left open.
        std::vector<unsigned char> buffer(size_t(c.n) + 4, 0xEE);
        EXPECT_EQ(FILEIO_read_rawdata(stream.handle(), 1, buffer.data(), c.n), c.filled) << c.what;
        for (size_t i = size_t(c.n); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xEE) << c.what << " byte " << i;
    }
}

TEST_F(DamagedStream, CountsFromTheFileStopAtTheData) {
    // Binary: huge counts followed by almost nothing.
    {
        // The count is 2147483647 but one 4-byte id follows. The set must hold 5 alone; a failed
        // read stored as 0 would make the comparison fail.
        ScratchStream stream(std::string("\x7F\xFF\xFF\xFF\x00\x00\x00\x05", 8));
        SetID ids;
        FILEIO_read_SetID(stream.handle(), 2, ids);
        EXPECT_EQ(ids, (SetID{5}));
    }
    {
        // After the huge count, four zero bytes form a complete empty set. The last two bytes are
        // too few for the next set's count, so one set remains.
        ScratchStream stream(std::string("\x7F\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00", 10));
        std::vector<SetID> sets;
        FILEIO_read_vector_SetID(stream.handle(), 2, sets);
        EXPECT_EQ(sets.size(), 1u);
    }
    {
        ScratchStream stream(std::string("\x7F\xFF\xFF\xFF\x00\x02\x00", 7));
        std::vector<PageSize> pages;
        FILEIO_read_vector_PageSize(stream.handle(), 2, pages);
        EXPECT_EQ(pages.size(), 1u) << "only the record of another version was whole";
    }
    // Text inside a block: garbage that a value scan does not move past.
    for (const char* text : {"2147483647 x x x", "2147483647 1 2 #", "99999 1 2"}) {
        ScratchStream stream(text);
        // Inside a block the garbage stays unread, so waiting for the end of the file would not
        // end the loop; a failed read has to stop it before the count is used up.
        asc_Start = 1;
        std::vector<SetID> sets;
        FILEIO_read_vector_SetID(stream.handle(), 1, sets);
        EXPECT_LE(sets.size(), 1u) << text;
        ScratchStream again(text);
        std::vector<PageSize> pages;
        FILEIO_read_vector_PageSize(again.handle(), 1, pages);
        EXPECT_LE(pages.size(), 1u) << text;
    }
}

TEST_F(DamagedStream, SizeFieldIsNotPatchedAtAPositionOutsideTheFile) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream stream;
        long s = stream.handle();
        // Gives the file some bytes that a stray patch could change.
        FILEIO_write_long(s, mode, 1);
        std::string before = stream.bytes();
        FILEIO_SetDataSize(s, mode, -5);
        EXPECT_EQ(stream.bytes(), before);
    }
}

TEST_F(DamagedStream, UnbalancedBlocksDoNotBreakTheLevel) {
    ScratchStream stream("#\n#\n#\n");
    long s = stream.handle();
    FILEIO_read_end(s, 1);
    FILEIO_read_end(s, 1);
    // The level counts below zero instead of stopping there, so two surplus ends leave -2.
    EXPECT_EQ(asc_Start, -2);
    EXPECT_EQ(FILEIO_read_short(s, 1), 0);
    // From -2 the limit of 127 is reached after 129 starts, and the rest must leave it there. An
    // eight-bit level that wrapped would end at 42.
    for (int i = 0; i < 300; ++i)
        FILEIO_read_start(s, 1);
    EXPECT_EQ(asc_Start, INT8_MAX);
    ScratchStream out;
    FILEIO_write_short(out.handle(), 1, 1);
    // The space after the value, in place of a line end, shows that the writer still takes itself
    // to be inside a block.
    EXPECT_EQ(out.bytes(), "1 ");
}

} // namespace
