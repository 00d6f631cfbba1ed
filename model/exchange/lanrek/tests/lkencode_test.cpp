// Compact integers, compact reals and escaped text, byte for byte.

#include "lkfixture.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace lktest;

namespace {

// Gives just the bytes used, since the encoder returns its length. Five bytes are the longest
// form: a prefix byte and the full 32-bit value.
ByteVec EncodeLong(int32_t v) {
    unsigned char out[5];
    const int n = lkEncodeLong(v, out);
    return ByteVec(out, out + n);
}

ByteVec EncodeReal(double v) {
    unsigned char out[9];
    const int n = lkEncodeReal(v, out);
    return ByteVec(out, out + n);
}

int32_t DecodeLong(const ByteVec& bytes) {
    MemIO m(bytes);
    return getlong(m.io.stream);
}

// The value starts at zero and the number of bytes consumed is handed back only when asked for, so
// a test can also check that decoding stops exactly where the encoding ended.
double DecodeReal(const ByteVec& bytes, int* used = nullptr) {
    MemIO m(bytes);
    double v = 0;
    const int n = getfloat(m.io.stream, &v);
    if (used) *used = n;
    return v;
}

} // namespace

// The values sit on both sides of each change of width. One byte holds -64 to 63 and two bytes
// hold -4096 to 4095, with the prefix nibble 4 or B and twelve bits of value: 64 is 0x040 and
// becomes 40 40, while -65 ends in 0xFBF and becomes BF BF.
TEST(LkEncode, IntegerTable) {
    const struct {
        int32_t value;
        ByteVec bytes;
    } cases[] = {
        {0, {0x00}},
        {63, {0x3F}},
        {64, {0x40, 0x40}},
        {-64, {0xC0}},
        {-65, {0xBF, 0xBF}},
        {4095, {0x4F, 0xFF}},
        {4096, {0x50, 0x10, 0x00}},
        {-4096, {0xB0, 0x00}},
        {-4097, {0xAF, 0xEF, 0xFF}},
        {0x7FFFFFFF, {0x70, 0x7F, 0xFF, 0xFF, 0xFF}},
        {INT32_MIN, {0x8F, 0x80, 0x00, 0x00, 0x00}},
        {-1, {0xFF}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeLong(c.value), c.bytes) << c.value;
        EXPECT_EQ(DecodeLong(c.bytes), c.value) << c.value;
    }
}

// Powers of two and their neighbours, in both signs, reach every change of width without the test
// naming them. The fixed seed keeps the random values the same in each run.
TEST(LkEncode, IntegersRoundTripAtEveryWidth) {
    std::vector<int32_t> values;
    for (int shift = 0; shift < 31; ++shift) {
        const int32_t p = int32_t(1) << shift;
        for (int32_t v : {p - 1, p, p + 1, -p - 1, -p, -p + 1})
            values.push_back(v);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<int32_t>(random()));
    for (int32_t v : values) {
        const ByteVec bytes = EncodeLong(v);
        ASSERT_LE(bytes.size(), 5u);
        EXPECT_EQ(DecodeLong(bytes), v);
    }
}

// An empty stream gives 0xFF, which is the one-byte form of -1. After the prefix 0x40 the missing
// low byte is also taken as 0xFF, so the twelve bits are 0x0FF, or 255.
TEST(LkEncode, IntegerPastTheEndReadsMinusOne) {
    EXPECT_EQ(DecodeLong({}), -1);
    // A prefix whose following bytes are missing reads them as 0xFF.
    EXPECT_EQ(DecodeLong({0x40}), 0xFF);
}

TEST(LkEncode, RealTable) {
    // Doubles outside the compact exponent range go out as 0x80 followed by their eight IEEE
    // bytes, highest first.
    ByteVec big = {0x80};
    const uint64_t bits = std::bit_cast<uint64_t>(1e300);
    for (int i = 0; i < 8; ++i)
        big.push_back(static_cast<unsigned char>(bits >> (56 - 8 * i)));
    // In the forms of two to eight bytes the top bit is the sign and the next three bits count the
    // bytes that follow. 1.5 is 17 80: one more byte, exponent 7 with an offset of 7, and the
    // fraction 0x80, which is one half. From two following bytes on the exponent has eight bits
    // with an offset of 127, so 1000 is 28 8F 40 with exponent 0x88, or 9.
    const struct {
        double value;
        ByteVec bytes;
    } cases[] = {
        {0.0, {0x00}},
        {1.0, {0x01}},
        {2.0, {0x02}},
        {0.25, {0x05}},
        {0.5, {0x06}},
        {-0.0, {0x08}},
        {-1.0, {0x09}},
        {-0.5, {0x0E}},
        {0.75, {0x16, 0x80}},
        {-0.75, {0x96, 0x80}},
        {4.0, {0x19, 0x00}},
        {1.5, {0x17, 0x80}},
        {-2.5, {0x98, 0x40}},
        {1000.0, {0x28, 0x8F, 0x40}},
        {0.1, {0x77, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
        {1e300, big},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeReal(c.value), c.bytes) << c.value;
        int used = 0;
        const double back = DecodeReal(c.bytes, &used);
        // Comparing the bits tells -0.0 from 0.0, which compare equal as doubles.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value)) << c.value;
        EXPECT_EQ(used, static_cast<int>(c.bytes.size()));
    }
}

// The encoder writes 0.75 as 16 80, yet the reader also accepts the one-byte form 0x07, and adding
// 8 gives the negative. The codes 0x03 and 0x0B read as zero.
TEST(LkEncode, ConstantBytesOnlyRead) {
    EXPECT_EQ(DecodeReal({0x07}), 0.75);
    EXPECT_EQ(DecodeReal({0x0F}), -0.75);
    EXPECT_EQ(DecodeReal({0x03}), 0.0);
    EXPECT_EQ(DecodeReal({0x0B}), 0.0);
}

// The bits are compared because a NaN is not equal to itself. The powers -127, 126 and 127 lie
// near the ends of an eight-bit exponent, and the random bit patterns bring in many values that
// need the nine-byte form.
TEST(LkEncode, EveryDoubleRoundTripsExactly) {
    std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1.0 / 3.0,
                                  -6.671875,
                                  4.7447916666667,
                                  1e-300,
                                  123456789.0,
                                  std::ldexp(1.0, -127),
                                  std::ldexp(1.0, 126),
                                  std::ldexp(1.0, 127)};
    std::mt19937_64 random(11);
    for (int i = 0; i < 5000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    for (int i = 0; i < 2000; ++i)
        values.push_back(std::ldexp(double(random() % 100000), -int(random() % 40)));
    for (double v : values) {
        const ByteVec bytes = EncodeReal(v);
        ASSERT_LE(bytes.size(), 9u);
        EXPECT_EQ(std::bit_cast<uint64_t>(DecodeReal(bytes)), std::bit_cast<uint64_t>(v)) << v;
    }
}

// The leading count is that of the bytes after escaping, not of the characters. "a", 0xA1, "z" are
// three characters but four bytes, and the five escaped characters plus 0x80 below make 5 * 2 + 1
// = 11, or 0x0B.
TEST(LkEncode, CountedTextEscapes) {
    const ByteVec written = Encoded([](io_buf* io) {
        char text[] = "a\xA1z";
        uint16_t n = 3;
        ioFormat(io, "C", &n, text);
    });
    EXPECT_EQ(written, (ByteVec{0x04, 'a', 0xFF, 0x02, 'z'}));

    const ByteVec all = Encoded([](io_buf* io) {
        char text[] = "\xFF\xA1\xB1\xAF\xD1\x80";
        uint16_t n = 6;
        ioFormat(io, "C", &n, text);
    });
    EXPECT_EQ(all,
              (ByteVec{0x0B, 0xFF, 0x01, 0xFF, 0x02, 0xFF, 0x03, 0xFF, 0x04, 0xFF, 0x05, 0x80}));

    // Decoding: 0xFF 0x07 is 0x48, an unknown code is 0xA5, table codes give their byte.
    MemIO m(ByteVec{0x06, 0xFF, 0x07, 0xFF, 0x00, 0xFF, 0x02});
    char buffer[8];
    // On reading, this variable goes in as the room in the buffer and comes out as the number of
    // decoded characters: six coded bytes give three.
    uint16_t capacity = sizeof buffer;
    ioFormat(&m.io, "C", &capacity, buffer);
    EXPECT_EQ(capacity, 3);
    EXPECT_EQ(std::string(buffer), "\x48\xA5\xA1");
}

// Five characters meet a buffer of three: the first three are kept and the rest are read and
// dropped. The integer behind the text shows that the stream has moved past all five.
TEST(LkEncode, CountedTextKeepsToItsCapacity) {
    MemIO m(ByteVec{0x05, 'h', 'e', 'l', 'l', 'o', 0x01});
    char buffer[3] = {'x', 'x', 'x'};
    uint16_t capacity = 3;
    ioFormat(&m.io, "C", &capacity, buffer);
    EXPECT_EQ(capacity, 3);
    EXPECT_EQ(std::string(buffer, 3), "hel");
    // The whole counted text was consumed.
    int32_t next = 0;
    ioFormat(&m.io, "i", &next);
    EXPECT_EQ(next, 1);
}

// The stored count is one more than the coded length, which leaves 0 to mean no string and 1 the
// empty string. "ab" with 0xB1 takes four coded bytes, so its count is 5.
TEST(LkEncode, HeapStrings) {
    EXPECT_EQ(Encoded([](io_buf* io) {
                  char* none = nullptr;
                  ioFormat(io, "S", &none);
              }),
              ByteVec{0x00});
    EXPECT_EQ(Encoded([](io_buf* io) {
                  lkString empty("");
                  ioFormat(io, "S", empty.slot());
              }),
              ByteVec{0x01});
    EXPECT_EQ(Encoded([](io_buf* io) {
                  lkString s("ab\xB1");
                  ioFormat(io, "S", s.slot());
              }),
              (ByteVec{0x05, 'a', 'b', 0xFF, 0x03}));

    // The first two strings hold old text, so the reads must replace it with an empty string and
    // with null. The third has count 4, meaning three bytes, and its 0xFF has no code byte left
    // within that count.
    MemIO m(ByteVec{0x01, 0x00, 0x04, 'x', 'y', 0xFF, 0x05});
    lkString a("old"), b("old"), c;
    ioFormat(&m.io, "SSS", a.slot(), b.slot(), c.slot());
    ASSERT_FALSE(a.IsNull());
    EXPECT_STREQ(a.get(), "");
    EXPECT_TRUE(b.IsNull());
    // A 0xFF that is the last counted byte is kept as it is.
    EXPECT_STREQ(c.get(), "xy\xFF");
    int32_t next = 0;
    ioFormat(&m.io, "i", &next);
    EXPECT_EQ(next, 5);
}

// A count outside the range is not treated as damage: ioFormat answers 0, the old string is
// dropped and the integer 9 is read from the very next byte.
TEST(LkEncode, HeapStringCountsOutOfRangeReadNothing) {
    // Negative and oversized counts give no string and consume nothing more.
    for (int32_t count : {-5, LK_STRING_MAX + 1}) {
        Bytes b;
        b.I(count).I(9);
        MemIO m(b.b);
        lkString s("old");
        int32_t next = 0;
        EXPECT_EQ(ioFormat(&m.io, "Si", s.slot(), &next), 0);
        EXPECT_TRUE(s.IsNull());
        EXPECT_EQ(next, 9);
    }
}

// A count of 1000 is within the allowed range, but only two bytes follow. Unlike a count out of
// range, this marks the stream as damaged and answers -1.
TEST(LkEncode, HeapStringLongerThanTheFileIsDamage) {
    Bytes b;
    b.I(1000).raw({'a', 'b'});
    MemIO m(b.b);
    lkString s;
    EXPECT_EQ(ioFormat(&m.io, "S", s.slot()), -1);
    EXPECT_TRUE(s.IsNull());
    EXPECT_TRUE(ioDamaged(&m.io));
}
