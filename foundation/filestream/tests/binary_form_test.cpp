// The big-endian binary form (modes 2 and 11) and the raw-byte mode 4.
#include "foundation/filestream/tests/stream_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using BinaryForm = StreamTest;

// One row: a label for the failure message, a call that gets the stream handle and the mode, and
// the bytes it must leave, in the form hexOf gives.
struct Encoding {
    const char* what;
    std::function<void(long, char)> write;
    const char* hex;
};

TEST_F(BinaryForm, ValuesAreBigEndianWhateverTheHost) {
    // The bytes can be worked out by hand: 300 is 0x012C; -2.5 is -1.25 times 2, so the sign bit
    // and exponent 1024 give C00 and the fraction .25 gives the 4 that follows; bools are the
    // letters T and F. A counted string is a two-byte length, the characters and a zero that the
    // length leaves out, but an empty or null one is the length alone.
    const Encoding cases[] = {
        {"short 300", [](long s, char m) { FILEIO_write_short(s, m, 300); }, "01 2C"},
        {"short -1", [](long s, char m) { FILEIO_write_short(s, m, -1); }, "FF FF"},
        {"long -2", [](long s, char m) { FILEIO_write_long(s, m, -2); }, "FF FF FF FE"},
        {"int", [](long s, char m) { FILEIO_write_int(s, m, 0x01020304); }, "01 02 03 04"},
        {"double 1.0", [](long s, char m) { FILEIO_write_double(s, m, 1.0); },
         "3F F0 00 00 00 00 00 00"},
        {"double -2.5", [](long s, char m) { FILEIO_write_double(s, m, -2.5); },
         "C0 04 00 00 00 00 00 00"},
        {"double 0.1", [](long s, char m) { FILEIO_write_double(s, m, 0.1); },
         "3F B9 99 99 99 99 99 9A"},
        {"float 1.0", [](long s, char m) { FILEIO_write_float(s, m, 1.0f); }, "3F 80 00 00"},
        {"pointer", [](long s, char m) { FILEIO_write_pointer(s, m, 0xDEADBEEF); }, "DE AD BE EF"},
        {"char -1", [](long s, char m) { FILEIO_write_char(s, m, char(-1)); }, "FF"},
        {"bool true", [](long s, char m) { FILEIO_write_bool(s, m, true); }, "54"},
        {"bool false", [](long s, char m) { FILEIO_write_bool(s, m, false); }, "46"},
        {"counted abc", [](long s, char m) { FILEIO_write_nstring(s, m, "abc"); },
         "00 03 61 62 63 00"},
        {"counted empty", [](long s, char m) { FILEIO_write_nstring(s, m, ""); }, "00 00"},
        {"counted null", [](long s, char m) { FILEIO_write_nstring(s, m, nullptr); }, "00 00"},
        {"std::string", [](long s, char m) { FILEIO_write_string(s, m, std::string("xy")); },
         "00 02 78 79 00"},
        {"plain string", [](long s, char m) { FILEIO_write_string(s, m, "Solids\0\0\0", 8); },
         "53 6F 6C 69 64 73 00 00"},
        {"raw data", [](long s, char m) { FILEIO_write_rawdata(s, m, "\x01\xFF\x10", 3); },
         "01 FF 10"},
        {"block",
         [](long s, char m) {
             // The block calls add no bytes in these modes, so only the short is left.
             FILEIO_write_start(s, m, "Origin");
             FILEIO_write_short(s, m, 1);
             FILEIO_write_end(s, m);
         },
         "00 01"},
    };
    for (char mode : {char(2), char(11)}) {
        for (const Encoding& c : cases) {
            ScratchStream stream;
            c.write(stream.handle(), mode);
            EXPECT_EQ(hexOf(stream.bytes()), c.hex) << c.what << ", mode " << int(mode);
        }
    }
}

// Extremes of the types go out and come back in the same order. The numbers carry no type marks,
// so one read at the wrong width would shift those after it.
TEST_F(BinaryForm, ValuesReadBackExactly) {
    const double doubles[] = {0.0,
                              -0.0,
                              1.0 / 3.0,
                              -1e308,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity()};
    for (char mode : {char(2), char(11)}) {
        ScratchStream stream;
        long s = stream.handle();
        FILEIO_write_char(s, mode, char(-128));
        FILEIO_write_bool(s, mode, true);
        FILEIO_write_bool(s, mode, false);
        FILEIO_write_short(s, mode, -32768);
        FILEIO_write_int(s, mode, std::numeric_limits<int32_t>::min());
        FILEIO_write_long(s, mode, std::numeric_limits<int32_t>::max());
        FILEIO_write_float(s, mode, -1.25e-7f);
        for (double d : doubles)
            FILEIO_write_double(s, mode, d);
        // A NaN is unequal even to itself and its bits are not pinned here, so it is kept out of
        // the table and checked with isnan.
        FILEIO_write_double(s, mode, std::nan(""));
        FILEIO_write_pointer(s, mode, 0x80000001u);
        stream.rewind();
        EXPECT_EQ(FILEIO_read_char(s, mode), char(-128));
        EXPECT_TRUE(FILEIO_read_bool(s, mode));
        EXPECT_FALSE(FILEIO_read_bool(s, mode));
        EXPECT_EQ(FILEIO_read_short(s, mode), -32768);
        EXPECT_EQ(FILEIO_read_int(s, mode), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(FILEIO_read_long(s, mode), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(FILEIO_read_float(s, mode), -1.25e-7f);
        for (double d : doubles) {
            double got = FILEIO_read_double(s, mode);
            // Compared as bytes, since == takes -0.0 and 0.0 for equal.
            EXPECT_EQ(std::memcmp(&got, &d, sizeof d), 0) << d;
        }
        EXPECT_TRUE(std::isnan(FILEIO_read_double(s, mode)));
        EXPECT_EQ(FILEIO_read_pointer(s, mode), 0x80000001u);
    }
}

TEST_F(BinaryForm, CountedStringsKeepWhatTheBufferHolds) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_nstring(s, 2, "abc");
    FILEIO_write_short(s, 2, 77);
    FILEIO_write_nstring(s, 2, "abc");
    FILEIO_write_nstring(s, 2, "");
    FILEIO_write_string(s, 2, std::string(7000, 'q'));
    FILEIO_write_short(s, 2, 78);
    stream.rewind();

    // Three bytes hold two characters and the terminator; the x filling shows that the zero is
    // written by the read.
    char small[3] = {'x', 'x', 'x'};
    FILEIO_read_nstring(s, 2, small, sizeof small);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(FILEIO_read_short(s, 2), 77) << "the whole string is consumed";
    char big[16];
    FILEIO_read_nstring(s, 2, big, sizeof big);
    EXPECT_STREQ(big, "abc");
    FILEIO_read_nstring(s, 2, big, sizeof big);
    EXPECT_STREQ(big, "");
    // The reader returns 6143 of the 7000 characters, and the 78 read next shows that the other
    // 857 were consumed too.
    EXPECT_EQ(FILEIO_read_string(s, 2), std::string(6143, 'q'));
    EXPECT_EQ(FILEIO_read_short(s, 2), 78);
}

// 40000 does not fit the two-byte length: as a signed short it would wrap to -25536. The writer
// cuts the text to 32767 characters, 7F FF, and the 5 read back shows that it put out no more than
// it counted.
TEST_F(BinaryForm, CountedStringOverTheLengthFieldIsCutNotWrapped) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_string(s, 2, std::string(40000, 'z'));
    FILEIO_write_short(s, 2, 5);
    EXPECT_EQ(hexOf(stream.bytes().substr(0, 2)), "7F FF");
    stream.rewind();
    EXPECT_EQ(FILEIO_read_string(s, 2), std::string(6143, 'z'));
    EXPECT_EQ(FILEIO_read_short(s, 2), 5);
}

TEST_F(BinaryForm, PlainStringsAndRawDataAreExactByteCounts) {
    for (char mode : {char(2), char(4), char(11)}) {
        ScratchStream stream;
        long s = stream.handle();
        const unsigned char raw[5] = {0, 1, 2, 0xFE, 0xFF};
        FILEIO_write_rawdata(s, mode, raw, 5);
        // Mode 4 takes raw bytes only, so the file has 5 bytes there and 5 + 4 in the other modes;
        // neither call adds a length or a terminator.
        if (mode != 4) FILEIO_write_string(s, mode, "head", 4);
        EXPECT_EQ(stream.bytes().size(), mode == 4 ? 5u : 9u) << int(mode);
        stream.rewind();
        unsigned char back[5] = {};
        EXPECT_EQ(FILEIO_read_rawdata(s, mode, back, 5), 5);
        EXPECT_EQ(std::memcmp(back, raw, 5), 0);
        if (mode != 4) {
            // Four characters are read into five zeroed bytes, so the text is terminated whether
            // or not the read adds a zero.
            char text[5] = {};
            EXPECT_EQ(FILEIO_read_string(s, mode, text, 4), 4);
            EXPECT_STREQ(text, "head");
        }
        EXPECT_EQ(FILEIO_read_rawdata(s, mode, back, 5), -1) << "end of file";
        // A null destination or a null stream gives 0, as distinct from the -1 of a read that
        // finds the file at its end.
        EXPECT_EQ(FILEIO_read_rawdata(s, mode, nullptr, 5), 0);
        EXPECT_EQ(FILEIO_read_rawdata(0, mode, back, 5), 0);
    }
    ScratchStream stream("abc");
    char text[4] = {};
    // Asking for 0 bytes consumes nothing: the next call still gets all three, and the one after
    // it meets the end.
    EXPECT_EQ(FILEIO_read_string(stream.handle(), 2, text, 0), 0);
    EXPECT_EQ(FILEIO_read_string(stream.handle(), 2, text, 3), 3);
    EXPECT_EQ(FILEIO_read_string(stream.handle(), 2, text, 3), -1);
}

TEST_F(BinaryForm, SizeFieldCountsItselfAndIsPatchedInPlace) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_short(s, 2, 9);
    // Reserves the four-byte field and answers where it starts, here after the two bytes of the
    // short; FILEIO_SetDataSize needs that position to fill the field in.
    long position = FILEIO_GetDataPos(s, 2);
    EXPECT_EQ(position, 2);
    FILEIO_write_double(s, 2, 1.0);
    FILEIO_write_short(s, 2, 3);
    FILEIO_SetDataSize(s, 2, position);
    FILEIO_write_short(s, 2, 4); // the stream went back to the end of the record
    // The frame holds 4 bytes of field, 8 of double and 2 of short: 14, or 0E. The 00 04 behind it
    // lies outside the count.
    EXPECT_EQ(hexOf(stream.bytes()), "00 09 00 00 00 0E 3F F0 00 00 00 00 00 00 00 03 00 04");
    stream.rewind();
    EXPECT_EQ(FILEIO_read_short(s, 2), 9);
    EXPECT_EQ(FILEIO_GetDataSize(s, 2), 14);

    // Mode 11 has no size field.
    ScratchStream plain;
    FILEIO_SetDataSize(plain.handle(), 11, FILEIO_GetDataPos(plain.handle(), 11));
    EXPECT_EQ(plain.bytes(), "");
}

TEST_F(BinaryForm, RawModeAndUnknownModesWriteNoTypedValues) {
    for (char mode : {char(0), char(3), char(4), char(6), char(13), char(15), char(99)}) {
        ScratchStream stream;
        long s = stream.handle();
        FILEIO_write_short(s, mode, 1);
        FILEIO_write_double(s, mode, 1.0);
        FILEIO_write_nstring(s, mode, "abc");
        FILEIO_write_string(s, mode, "abc", 3);
        FILEIO_write_start(s, mode, "x");
        FILEIO_write_end(s, mode);
        FILEIO_SetDataSize(s, mode, FILEIO_GetDataPos(s, mode));
        EXPECT_EQ(stream.bytes(), "") << int(mode);
    }
    // Eight bytes are enough for either number, so the zeros below come from the mode and not from
    // an ended file.
    ScratchStream stream(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    long s = stream.handle();
    EXPECT_EQ(FILEIO_read_short(s, 4), 0);
    EXPECT_EQ(FILEIO_read_double(s, 4), 0.0);
    // The old text shows that a counted read which takes nothing still empties the caller's
    // buffer.
    char text[8] = "keep";
    FILEIO_read_nstring(s, 4, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(FILEIO_read_string(s, 4, text, 4), 0);
    EXPECT_EQ(FILEIO_GetDataSize(s, 4), 0);
    EXPECT_EQ(std::ftell(stream.file()), 0) << "nothing was read";
}

// Handle 0 is accepted in text and binary modes alike: the number reads give 0, the plain string
// read and the seek give -1.
TEST_F(BinaryForm, NullStreamDoesNothing) {
    for (char mode : {char(1), char(2), char(4), char(10), char(11)}) {
        FILEIO_write_double(0, mode, 1.0);
        FILEIO_write_nstring(0, mode, "abc");
        FILEIO_write_rawdata(0, mode, "abc", 3);
        FILEIO_write_start(0, mode, "x");
        FILEIO_write_end(0, mode);
        EXPECT_EQ(FILEIO_read_short(0, mode), 0);
        EXPECT_EQ(FILEIO_read_double(0, mode), 0.0);
        char text[4] = "abc";
        EXPECT_EQ(FILEIO_read_string(0, mode, text, 3), -1);
        FILEIO_read_nstring(0, mode, text, sizeof text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(FILEIO_GetDataPos(0, mode), 0);
        EXPECT_EQ(FILEIO_Seek(0, mode, 0), -1);
        FILEIO_flush(0);
        FILEIO_close_file(0, mode);
    }
    // asc_Start is shared state outside the stream, so a start and end on no stream must leave it
    // at 0.
    EXPECT_EQ(asc_Start, 0);
}

} // namespace
