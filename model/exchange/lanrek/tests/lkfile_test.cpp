// Opening and closing legacy files: the header, the sections, and what fails cleanly.

#include "lkfixture.h"

#include <sys/stat.h>

using namespace lktest;

namespace {

// A single line record with end x = 1, which the round trip in the first test reads back as (1, 0,
// 0).
void WriteOneLine(io_buf* io) {
    lkLine line;
    line.end[0] = 1;
    objWrite(line, io);
}

int Open(const std::string& path, io_buf** io, lkDrawing* d = nullptr) {
    return ioOpen(io, path.c_str(), static_cast<int>(path.size()), LK_OPEN_READ, d);
}

} // namespace

TEST(LkFile, WrittenHeaderAndSectionOrder) {
    ScratchFolder folder;
    const std::string path = folder.File("a.lnr");
    ASSERT_EQ(WriteLegacy(path, WriteOneLine), 1);
    const ByteVec file = ReadBytes(path);
    ASSERT_GE(file.size(), 64u);
    // Three big-endian words: the magic 0x00ABCDE0, format version 5, and 0x40 = 64, where the
    // object area starts right after the header.
    EXPECT_EQ(ByteVec(file.begin(), file.begin() + 12),
              (ByteVec{0x00, 0xAB, 0xCD, 0xE0, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x40}));
    // Sections in the order 6, 4, 3, 2, 5, 1, the first right after the end marker.
    const uint32_t slot1 = WordAt(file, 3), slot2 = WordAt(file, 4), slot3 = WordAt(file, 5),
                   slot4 = WordAt(file, 6), slot5 = WordAt(file, 7), slot6 = WordAt(file, 8);
    // Slot n sits in header word n + 2, so slots 1 to 6 are words 3 to 8. The strict comparisons
    // also fail when a section is empty, since two offsets would then coincide.
    EXPECT_LT(slot6, slot4);
    EXPECT_LT(slot4, slot3);
    EXPECT_LT(slot3, slot2);
    EXPECT_LT(slot2, slot5);
    EXPECT_LT(slot5, slot1);
    EXPECT_LT(slot1, file.size());
    EXPECT_EQ(file[slot6 - 2], 0xFF);
    EXPECT_EQ(file[slot6 - 1], 0xFF);
    for (int w = 9; w < 16; ++w)
        EXPECT_EQ(WordAt(file, w), 0u) << w;
    // The view definitions section is "i" 0 "i" 0.
    EXPECT_EQ(slot4 - slot6, 2u);
    // Nothing is left beside the file.
    int entries = 0;
    // A temporary file left behind by the write would make this count 2.
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        (void)e, ++entries;
    EXPECT_EQ(entries, 1);

    RecordingDrawing d;
    EXPECT_EQ(ReadRecords(path, &d), 1);
    // Must be an ASSERT: Get returns null for a missing object, and the next line would
    // dereference it.
    ASSERT_EQ(d.objects.size(), 1u);
    ExpectPoint(d.Get<lkLine>(0)->end, 1, 0, 0);
}

TEST(LkFile, OpenFailuresLeaveNothingOpen) {
    ScratchFolder folder;
    AlertCatcher alerts;
    // Starts as a non-null dummy, so the null check after the first failure shows that ioOpen
    // itself clears the pointer.
    io_buf* io = reinterpret_cast<io_buf*>(1);
    EXPECT_EQ(ioOpen(&io, nullptr, 5, LK_OPEN_READ), 0);
    EXPECT_EQ(io, nullptr);
    EXPECT_EQ(ioOpen(&io, "x", 0, LK_OPEN_READ), 0);
    EXPECT_EQ(Open(folder.File("missing.lnr"), &io), 0);

    ByteVec good = LegacyFile(Bytes().endMarker(), {{"line", 3}});
    // 63 bytes is one short of the 64-byte header.
    WriteBytes(folder.File("short.lnr"), ByteVec(good.begin(), good.begin() + 63));
    EXPECT_EQ(Open(folder.File("short.lnr"), &io), 0);

    ByteVec wrong = good;
    // Byte 1 belongs to the magic: 0x00ABCDE0 becomes 0x00ACCDE0.
    wrong[1] = 0xAC;
    WriteBytes(folder.File("magic.lnr"), wrong);
    EXPECT_EQ(Open(folder.File("magic.lnr"), &io), 0);
    // The failures so far are silent; the unsupported version 7 below is the first to raise a
    // message.
    EXPECT_TRUE(alerts.alerts.empty());

    WriteBytes(folder.File("v7.lnr"), LegacyFile(Bytes().endMarker(), {{"line", 3}}, 7));
    EXPECT_EQ(Open(folder.File("v7.lnr"), &io), 0);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(io, nullptr);

    // Version 6 is still accepted on reading, although files are written as version 5.
    WriteBytes(folder.File("v6.lnr"), LegacyFile(Bytes().endMarker(), {{"line", 3}}, 6));
    ASSERT_EQ(Open(folder.File("v6.lnr"), &io), 1);
    EXPECT_EQ(io->version, 6u);
    EXPECT_EQ(ioClose(io), 1);
    EXPECT_EQ(ioClose(nullptr), 0);
}

TEST(LkFile, TruncatedSectionsShowTheAlert) {
    ScratchFolder folder;
    AlertCatcher alerts;
    io_buf* io = nullptr;

    // A section offset beyond the end of the file.
    ByteVec file = LegacyFile(Bytes().endMarker(), {{"line", 3}});
    // Word 7 is slot 5 and was zero. Setting its third byte to 0x7F gives offset 0x7F00 = 32512,
    // in a file of under a hundred bytes.
    file[4 * 7 + 2] = 0x7F;
    WriteBytes(folder.File("a.lnr"), file);
    EXPECT_EQ(Open(folder.File("a.lnr"), &io), 0);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].first, "File appears to have been truncated");
    EXPECT_EQ(alerts.alerts[0].second, "Importing Lanrek 3D");

    // A class table that claims more entries than the file holds.
    ByteVec cut = LegacyFile(Bytes().endMarker(), {{"line", 3}, {"arc", 4}, {"gobject", 3}});
    // Word 3 locates the class table, whose first byte is the count. It goes from 3 to 40 while
    // only three entries follow.
    cut[std::size_t(WordAt(cut, 3))] = 40;
    WriteBytes(folder.File("b.lnr"), cut);
    EXPECT_EQ(Open(folder.File("b.lnr"), &io), 0);
    // The catcher is shared by the three cases, so the expected total grows by one with each of
    // them.
    EXPECT_EQ(alerts.alerts.size(), 2u);

    // An index table at the end of the file, cut short.
    ByteVec index = LegacyFile(Bytes().endMarker(), {{"line", 3}});
    const uint32_t at = static_cast<uint32_t>(index.size());
    Bytes entries;
    entries.I(0).I(3).I(1);
    index.insert(index.end(), entries.b.begin(), entries.b.end());
    // Points slot 5 at the bytes just appended, patching the word from its high byte (k = 0, shift
    // 24) to its low byte (k = 3, shift 0).
    for (int k = 0; k < 4; ++k)
        index[std::size_t(4 * 7 + k)] = static_cast<unsigned char>(at >> (24 - 8 * k));
    WriteBytes(folder.File("c.lnr"), index);
    EXPECT_EQ(Open(folder.File("c.lnr"), &io), 0);
    EXPECT_EQ(alerts.alerts.size(), 3u);
}

TEST(LkFile, SectionOffsetZeroIsSkippedAndUnitsAreRead) {
    ScratchFolder folder;
    Bytes line;
    line.header().V(0, 0, 0).V(25.4, 0, 0).I(0).I(0);
    // No sections are passed, so slots 2 to 6 stay zero; the open must take that as absent and
    // leave the layer map and index empty.
    ByteVec file = LegacyFile(Bytes().record(0, line).endMarker(), {{"line", 3}, {"gobject", 3}}, 5,
                              {}, 0x00ABCDE1);
    WriteBytes(folder.File("mm.lnr"), file);
    io_buf* io = nullptr;
    ASSERT_EQ(Open(folder.File("mm.lnr"), &io), 1);
    EXPECT_EQ(io->units, 1);
    EXPECT_EQ(lanrekread_Units, 1);
    EXPECT_EQ(geofPos, static_cast<long>(file.size()));
    EXPECT_TRUE(io->layerMap.empty());
    EXPECT_TRUE(io->index.empty());
    ioClose(io);

    // The last byte of the magic selects the units: 0x00ABCDE1 gave 1 above, 0x00ABCDEF gives 0.
    // The class table here has no entries, which is no reason to fail either.
    WriteBytes(folder.File("in.lnr"), LegacyFile(Bytes().endMarker(), {}, 5, {}, 0x00ABCDEF));
    ASSERT_EQ(Open(folder.File("in.lnr"), &io), 1);
    EXPECT_EQ(lanrekread_Units, 0);
    ioClose(io);
}

TEST(LkFile, OversizedClassTableSkipsEveryRecord) {
    ScratchFolder folder;
    Bytes line;
    line.header().V(0, 0, 0).V(1, 0, 0).I(0).I(0);
    // The table's count says 3000; its entries are not there, which does not matter.
    Bytes objects;
    objects.record(0, line).endMarker();
    ByteVec file = LegacyFile(objects, {{"line", 3}});
    const std::size_t table = WordAt(file, 3);
    // Cuts the file where the class table starts and then appends a bare count, so word 3 remains
    // valid.
    file.resize(table);
    Bytes count;
    count.I(3000);
    file.insert(file.end(), count.b.begin(), count.b.end());
    WriteBytes(folder.File("a.lnr"), file);
    RecordingDrawing d;
    // The skipped record still counts as read, because only the end marker gives status -1; it
    // just never reaches the drawing.
    EXPECT_EQ(ReadRecords(folder.File("a.lnr"), &d), 1);
    EXPECT_TRUE(d.objects.empty());
}

TEST(LkFile, FailedWriteLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.File("a.lnr");
    WriteBytes(path, ByteVec{'o', 'l', 'd'});
    io_buf* io = nullptr;
    ASSERT_EQ(ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_WRITE), 1);
    WriteOneLine(io);
    // Set after the record was written, so the failure has to be noticed by ioClose, which must
    // then leave the existing file untouched.
    io->writeFailed = true; // as if the disk had filled up
    EXPECT_EQ(ioClose(io), 0);
    EXPECT_EQ(ReadBytes(path), (ByteVec{'o', 'l', 'd'}));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        (void)e, ++entries;
    EXPECT_EQ(entries, 1);

    // A folder that cannot be written: the open fails.
    const std::string missing = folder.File("no/such/folder/a.lnr");
    EXPECT_EQ(ioOpen(&io, missing.c_str(), int(missing.size()), LK_OPEN_WRITE), 0);
}

TEST(LkFile, ClosingEmptiesTheFormatExtensions) {
    // Static so that the lambda can reach it without a capture. The reset below keeps the count
    // right when the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    ioDefFormat('Q', [](io_buf*, int, IoArgs&) {
        ++calls;
        return 0;
    });
    MemIO m;
    ioFormat(&m.io, "Q");
    EXPECT_EQ(calls, 1);
    ScratchFolder folder;
    // Closing a different stream is enough to drop the 'Q' handler, so the second ioFormat on m
    // leaves the count at 1.
    ASSERT_EQ(WriteLegacy(folder.File("a.lnr"), [](io_buf*) {}), 1);
    ioFormat(&m.io, "Q");
    EXPECT_EQ(calls, 1);
}
