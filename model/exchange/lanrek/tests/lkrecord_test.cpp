// The format interpreter, the record buffers with their index references, the class table and
// reading records with their position correction.

#include "lkfixture.h"

using namespace lktest;

namespace {

// Writes one record of tag 3 holding count bytes, the way given, into a memory stream.
ByteVec LongRecord(io_buf* io, unsigned count, bool bytewise) {
    std::vector<unsigned char> content(count);
    // Steps of 7 make neighbouring bytes differ, and the pattern repeats only after 256 bytes, so
    // content that was shifted, dropped or doubled at a buffer boundary shows up in the
    // comparison.
    for (unsigned i = 0; i < count; ++i)
        content[i] = static_cast<unsigned char>(i * 7);
    // Opens a buffer for the record. What is written from here to ioWriteBufA becomes its content,
    // either in one call or byte by byte, so both ways of filling the buffer up can be tested.
    ioPushBufA(io, 3);
    if (bytewise)
        for (unsigned char c : content)
            ioPutc(io, c);
    else
        ioWrite(io, content.data(), count);
    ioWriteBufA(io, 1);
    return content;
}

} // namespace

// A star takes its repeat count from the arguments, and a dot takes a mask and a flag word and
// transfers just that one bit. V takes an array of pointers to points, where a null pointer is
// written as a point of zeros.
TEST(LkFormat, RepeatCountsFlagsAndVertices) {
    const ByteVec bytes = Encoded([](io_buf* io) {
        int16_t s[12];
        for (int i = 0; i < 12; ++i)
            s[i] = static_cast<int16_t>(i);
        uint16_t flags = 0x8000;
        double p[3] = {1, 2, 0.5};
        double* vertices[2] = {p, nullptr};
        ioFormat(io, "12s", s);
        ioFormat(io, "* s", 2, s);
        ioFormat(io, " .s .s", 0x4000, &flags, 0x8000, &flags);
        ioFormat(io, "2V", vertices);
    });
    const ByteVec expected = {0,    1,    2,    3,    4,    5,   6, 7, 8, 9, 10, 11, // 12s
                              0,    1,                                               // *s with 2
                              0,    1,                             // the two flags
                              0x01, 0x02, 0x06, 0x00, 0x00, 0x00}; // a vertex and zeros
    EXPECT_EQ(bytes, expected);

    MemIO m(bytes);
    int16_t s[14] = {};
    // Starts with the wrong bit set. The 0 read for 0x4000 has to clear it and the 1 read for
    // 0x8000 has to set the other, so reading must change single bits in both directions.
    uint16_t flags = 0x4000;
    double p[3] = {9, 9, 9};
    double q[3] = {7, 7, 7};
    double* vertices[2] = {p, nullptr};
    // Reading need not use the same format as writing: the two numbers written with a star are
    // read here with a fixed count.
    ioFormat(&m.io, "12s 2s", s, s + 12);
    ioFormat(&m.io, ".s.s", 0x4000, &flags, 0x8000, &flags);
    ioFormat(&m.io, "2V", vertices);
    EXPECT_EQ(s[11], 11);
    EXPECT_EQ(s[13], 1);
    EXPECT_EQ(flags, 0x8000);
    ExpectPoint(p, 1, 2, 0.5);
    ExpectPoint(q, 7, 7, 7);
}

TEST(LkFormat, WidthsTruncateAndExtend) {
    const ByteVec bytes = Encoded([](io_buf* io) {
        int8_t b = -3;
        int32_t big = 70000;
        float f = 0.1f;
        long double x = 2.5L;
        ioFormat(io, "b i f x", &b, &big, &f, &x);
    });
    MemIO m(bytes);
    int16_t truncated = 0;
    int8_t b = 0;
    float f = 0;
    long double x = 0;
    // The int written as 70000 is read as a short and keeps its low 16 bits, 70000 - 65536 = 4464.
    // The float and the long double after it must still be found at the right place.
    ioFormat(&m.io, "b s f x", &b, &truncated, &f, &x);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(truncated, static_cast<int16_t>(70000));
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(x, 2.5L);
}

TEST(LkFormat, ObjectLayerAndWriteOnlyD) {
    const ByteVec bytes = Encoded([](io_buf* io) {
        lkLine line;
        line.layer = 200;
        long double d = 3.0L;
        // D adds no bytes when writing, yet the call still returns 2. The bytes expected below
        // belong to the layer alone.
        EXPECT_EQ(ioFormat(io, "L D", &line, &d), 2);
    });
    EXPECT_EQ(bytes, (ByteVec{0x40, 200}));
    MemIO m(ByteVec{0x50, 0x01, 0x05});
    lkLine line;
    ioFormat(&m.io, "L", &line);
    // A layer is one byte: of the stored 0x01 and 0x05 only the last is kept.
    EXPECT_EQ(line.layer, 0x05);
}

TEST(LkFormat, ReadingPastTheEndFails) {
    MemIO m(ByteVec{0x01});
    int32_t a = 0, b = 0;
    EXPECT_EQ(ioFormat(&m.io, "i", &a), 0);
    // The stream held a single byte, already used up. The failing read returns -1 and also stores
    // -1, so the old value of the target is lost.
    EXPECT_EQ(ioFormat(&m.io, "i", &b), -1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -1);
}

// The largest record that still fits one buffer. It is written with its plain length after the tag
// and needs no index entry; one byte more, as in the next test, changes the form of the header.
TEST(LkRecord, RecordOfOneBufferHasItsLength) {
    MemIO m;
    const ByteVec content = LongRecord(&m.io, LK_BUFFER_MAX, false);
    const ByteVec bytes = m.Written();
    Bytes header;
    header.I(3).I(static_cast<int32_t>(LK_BUFFER_MAX));
    ASSERT_EQ(bytes.size(), header.b.size() + content.size());
    EXPECT_TRUE(std::equal(header.b.begin(), header.b.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(content.begin(), content.end(), bytes.begin() + long(header.b.size())));
    EXPECT_TRUE(m.io.index.empty());
}

TEST(LkRecord, LongerRecordUsesAnIndexReference) {
    for (bool bytewise : {false, true}) {
        MemIO m;
        const ByteVec content = LongRecord(&m.io, LK_BUFFER_MAX + 1, bytewise);
        const ByteVec bytes = m.Written();
        Bytes header;
        // The length is not known when the full buffer has to be flushed, so the header carries a
        // reference to entry 1 of the index. The real length is stored there once the record is
        // closed.
        header.I(3).I(1 | LK_INDEX_REF);
        ASSERT_EQ(bytes.size(), header.b.size() + content.size()) << bytewise;
        EXPECT_TRUE(std::equal(header.b.begin(), header.b.end(), bytes.begin()));
        EXPECT_TRUE(
            std::equal(content.begin(), content.end(), bytes.begin() + long(header.b.size())));
        ASSERT_EQ(m.io.index.size(), 2u);
        EXPECT_EQ(m.io.index[1], static_cast<int32_t>(LK_BUFFER_MAX + 1));
        // Closing the record must also take its buffer off the stack, whichever way it was filled.
        EXPECT_EQ(m.io.depth, 0u);
    }
}

TEST(LkRecord, LongRecordsNestAndBuffersStayBounded) {
    MemIO m;
    ioPushBufA(&m.io, 1);
    LongRecord(&m.io, 100000, false);
    LongRecord(&m.io, 10, false);
    ioWriteBufA(&m.io, 1);
    for (const lkBufSlot& slot : m.io.stack)
        EXPECT_LE(slot.buffer.size(), LK_BUFFER_MAX);
    // The inner long record took the first index entry, the outer one (which overflowed
    // while the inner record's content was passed on) the second.
    ASSERT_EQ(m.io.index.size(), 3u);
    EXPECT_EQ(m.io.index[1], 100000);
    const ByteVec bytes = m.Written();
    const std::size_t outerHeader = Bytes().I(1).I(2 | LK_INDEX_REF).b.size();
    // The outer length covers all that follows its own header, including the headers of the two
    // inner records.
    EXPECT_EQ(m.io.index[2], static_cast<int32_t>(bytes.size() - outerHeader));
}

TEST(LkRecord, BufferBytesCanBeWrittenFromTheBufferItself) {
    MemIO m;
    ioPushBufA(&m.io, 2);
    // Leaves room for ten bytes, so the 100 written next overflow the buffer after the first ten.
    // The total is LK_BUFFER_MAX + 90.
    std::vector<unsigned char> data(LK_BUFFER_MAX - 10, 0x33);
    ioWrite(&m.io, data.data(), static_cast<unsigned>(data.size()));
    // Its own first bytes once more: the buffer overflows and is flushed meanwhile.
    ioWrite(&m.io, m.io.stack[1].buffer.data(), 100);
    ioWriteBufA(&m.io, 1);
    const ByteVec bytes = m.Written();
    EXPECT_EQ(m.io.index[1], static_cast<int32_t>(LK_BUFFER_MAX + 90));
    const std::size_t header = Bytes().I(2).I(1 | LK_INDEX_REF).b.size();
    ASSERT_EQ(bytes.size(), header + LK_BUFFER_MAX + 90);
    for (std::size_t i = header; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0x33) << i;
}

// While writing, the first nonzero version declared for a class stays: a line declared as 3
// remains 3 when 7 is asked for. While reading, the file's table decides, whatever version the
// caller names.
TEST(LkRecord, ClassTableFirstDeclarationWins) {
    MemIO m;
    EXPECT_EQ(ioFindClass(&m.io, LKC_LINE, 0), -1);
    EXPECT_EQ(ioVersion(&m.io, LKC_ARCCTR, 0), 0);
    EXPECT_EQ(ioVersion(&m.io, LKC_LINE, 3), 3);
    EXPECT_EQ(ioVersion(&m.io, LKC_LINE, 7), 3);
    EXPECT_EQ(ioVersion(&m.io, LKC_ARCCTR, 2), 2);
    EXPECT_EQ(ioFindClass(&m.io, LKC_LINE, 0), 1);
    // Nothing declared a spline before, yet with 1 as the last argument it gets an index, where
    // the unknown line with 0 gave -1.
    EXPECT_EQ(ioFindClass(&m.io, LKC_SPLINE, 1), 2);

    MemIO r(ByteVec{});
    r.io.classes = {{LKC_LINE, 2}};
    EXPECT_EQ(ioVersion(&r.io, LKC_LINE, 3), 2);
    // A class the file does not declare has version 0 when reading, and asking for it must not add
    // it to the table.
    EXPECT_EQ(ioVersion(&r.io, LKC_ARC, 4), 0);
    EXPECT_EQ(r.io.classes.size(), 1u);
}

TEST(LkRecord, UnknownAndPointRecordsAreSkipped) {
    ScratchFolder folder;
    Bytes line;
    line.header().V(1, 2, 3).V(4, 5, 6).I(0).I(0);
    Bytes objects;
    objects
        .record(0, Bytes().V(9, 9, 9))            // "point": skipped
        .record(2, Bytes().raw({1, 2, 3, 4, 5}))  // an unknown class
        .record(1, line)                          // a line
        .record(7, Bytes().raw({1}))              // beyond the class table
        .record(1, Bytes().add(line).raw({9, 9})) // a line with bytes its reader leaves
        .record(1, line)
        .endMarker();
    WriteBytes(folder.File("a.lnr"),
               LegacyFile(objects, {{"point", 1}, {"line", 3}, {"frobnicate", 1}, {"gobject", 3}}));
    RecordingDrawing d;
    // The result counts the skipped records too: six were passed, though only three lines reach
    // the drawing.
    EXPECT_EQ(ReadRecords(folder.File("a.lnr"), &d), 6);
    ASSERT_EQ(d.objects.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectPoint(d.Get<lkLine>(std::size_t(i))->end, 4, 5, 6);
}

TEST(LkRecord, RecordReadTooFarIsRepositioned) {
    ScratchFolder folder;
    // A line record whose content is shorter than its reader reads.
    Bytes shortLine;
    // The content stops after the start point, so the line's reader runs on into the next record.
    // Reading has to go back to the end given by the record's length, or the second line would be
    // lost.
    shortLine.header().V(1, 1, 1);
    Bytes line;
    line.header().V(0, 0, 0).V(2, 2, 2).I(0).I(0);
    Bytes objects;
    objects.record(0, shortLine).record(0, line).endMarker();
    WriteBytes(folder.File("a.lnr"), LegacyFile(objects, {{"line", 3}, {"gobject", 3}}));
    RecordingDrawing d;
    EXPECT_EQ(ReadRecords(folder.File("a.lnr"), &d), 2);
    ASSERT_EQ(d.objects.size(), 2u);
    ExpectPoint(d.Get<lkLine>(1)->end, 2, 2, 2);
}

// A length that cannot be right ends the reading, but the records before it stay in the drawing.
// Each case gives the number of records read, whether that is damage, and the number of objects
// handed over.
TEST(LkRecord, DamagedLengthsEndTheReading) {
    ScratchFolder folder;
    Bytes line;
    line.header().V(0, 0, 0).V(2, 2, 2).I(0).I(0);
    const int32_t size = static_cast<int32_t>(line.b.size());
    const struct {
        const char* what;
        Bytes objects;
        int read;
        bool damaged;
        std::size_t handed;
    } cases[] = {
        {"past the end", Bytes().record(0, line).I(0).I(5000).add(line), 1, true, 1},
        {"no end marker", Bytes().record(0, line), 1, true, 1},
        {"negative", Bytes().record(0, line).I(0).I(INT32_MIN + 5).add(line).endMarker(), 1, true,
         1},
        // An index reference outside the table keeps the low 16 bits of the length.
        {"unknown index entry",
         Bytes()
             .record(0, line)
             .I(0)
             .I(int32_t(0x80100000u | uint32_t(size)))
             .add(line)
             .endMarker(),
         2, false, 2},
    };
    for (const auto& c : cases) {
        ByteVec file = LegacyFile(c.objects, {{"line", 3}, {"gobject", 3}});
        if (std::string(c.what) == "no end marker") {
            // The class table first, the object area last: the file ends inside the records.
            Bytes table;
            table.I(2).C("line").I(3).C("gobject").I(3);
            // Keeps the 64 bytes of the file header and lays the rest out anew.
            file.resize(64);
            file.insert(file.end(), table.b.begin(), table.b.end());
            // Taken before the records are appended, so it is the offset at which they start.
            const uint32_t objects = static_cast<uint32_t>(file.size());
            file.insert(file.end(), c.objects.b.begin(), c.objects.b.end());
            // Both offsets are stored with the high byte first: the records at byte 8, the class
            // table at byte 12. For 64 the four bytes are 0 0 0 64.
            for (int k = 0; k < 4; ++k) {
                file[std::size_t(8 + k)] = static_cast<unsigned char>(objects >> (24 - 8 * k));
                file[std::size_t(12 + k)] = static_cast<unsigned char>(64u >> (24 - 8 * k));
            }
        }
        WriteBytes(folder.File("a.lnr"), file);
        // Made anew for each case, so the alerts of one do not count for the next. Damage must
        // raise exactly one.
        AlertCatcher alerts;
        RecordingDrawing d;
        bool damaged = false;
        EXPECT_EQ(ReadRecords(folder.File("a.lnr"), &d, &damaged), c.read) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
        EXPECT_EQ(d.objects.size(), c.handed) << c.what;
        EXPECT_EQ(alerts.alerts.size(), c.damaged ? 1u : 0u) << c.what;
    }
}

TEST(LkRecord, DeepNestingIsDamage) {
    ScratchFolder folder;
    // Groups of groups far deeper than any real drawing.
    Bytes record;
    // The innermost group has no members. Each turn of the loop wraps the record so far as the
    // only member of a new group, which makes 151 levels.
    record.record(0, Bytes().header().I(0));
    for (int i = 0; i < 150; ++i) {
        Bytes content;
        content.header().I(1).add(record);
        record = Bytes().record(0, content);
    }
    // Added once, after the outermost group, since nested records are counted by their group and
    // have no end marker.
    record.endMarker();
    WriteBytes(folder.File("a.lnr"), LegacyFile(record, {{"clump", 1}, {"gobject", 3}}));
    RecordingDrawing d;
    bool damaged = false;
    ReadRecords(folder.File("a.lnr"), &d, &damaged);
    EXPECT_TRUE(damaged);
}
