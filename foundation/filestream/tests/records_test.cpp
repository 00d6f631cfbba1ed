// Sets of ids, page-size records and the stream's positioning and closing.
#include "foundation/filestream/tests/stream_fixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using Records = StreamTest;

// The comparison is exact, doubles included, so a value that loses digits in the text form must be
// checked with a tolerance and patched before calling this.
bool samePage(const PageSize& a, const PageSize& b) {
    return a.width == b.width && a.height == b.height && a.marginTop == b.marginTop &&
           a.marginBottom == b.marginBottom && a.marginLeft == b.marginLeft &&
           a.marginRight == b.marginRight && a.isStandard == b.isStandard &&
           a.useDefault == b.useDefault && a.standardIndex == b.standardIndex;
}

TEST_F(Records, SetOfIdsIsACountThenAscendingLongs) {
    ScratchStream stream;
    // The set is ordered, so {3, 1} goes out as 1 then 3. In mode 2 the count and each id take
    // four bytes, high byte first; in mode 1 each takes a line.
    FILEIO_write_SetID(stream.handle(), 2, SetID{3, 1});
    EXPECT_EQ(hexOf(stream.bytes()), "00 00 00 02 00 00 00 01 00 00 00 03");
    ScratchStream text;
    FILEIO_write_SetID(text.handle(), 1, SetID{3, 1});
    EXPECT_EQ(text.bytes(), "2\n1\n3\n");
}

TEST_F(Records, ReadIdsAreCutTo16BitsAndCollapse) {
    ScratchStream stream;
    long s = stream.handle();
    FILEIO_write_int(s, 2, 3);
    FILEIO_write_long(s, 2, 5);
    // 65541 keeps only its low 16 bits and becomes 5, which the set already holds, so four ids in
    // play end as three. 70000 becomes 4464 in the same way.
    FILEIO_write_long(s, 2, 65536 + 5);
    FILEIO_write_long(s, 2, 70000);
    stream.rewind();
    // The 9 is there before the read and must survive it: reading adds to the set and does not
    // clear it.
    SetID ids{9};
    FILEIO_read_SetID(s, 2, ids);
    EXPECT_EQ(ids, (SetID{5, 9, 70000 - 65536}));
}

TEST_F(Records, VectorsRoundTripAndAppend) {
    // The empty set checks that a zero count takes no ids from what follows, and 65535 is the
    // largest id that the 16-bit cut leaves unchanged.
    const std::vector<SetID> sets{{1, 2, 3}, {}, {65535}};
    PageSize custom;
    custom.width = 612;
    custom.height = 792;
    custom.marginTop = 0.5;
    custom.marginBottom = 0.25;
    custom.marginLeft = 1.0 / 3.0;
    custom.marginRight = -1;
    custom.isStandard = true;
    custom.useDefault = false;
    custom.standardIndex = 7;
    const std::vector<PageSize> pages{custom, PageSize{}};
    for (char mode : {char(1), char(2), char(10), char(11)}) {
        for (bool inBlock : {false, true}) {
            // Modes 2 and 11 are run only without a block; modes 1 and 10 are run both ways.
            if ((mode == 2 || mode == 11) && inBlock) continue;
            ScratchStream stream;
            long s = stream.handle();
            if (inBlock) FILEIO_write_start(s, mode, "PdfOpts");
            FILEIO_write_vector_SetID(s, mode, sets);
            FILEIO_write_vector_PageSize(s, mode, pages);
            // The 99 after both vectors is a marker: it reads back right only if the two readers
            // consumed exactly what the writers produced.
            FILEIO_write_short(s, mode, 99);
            if (inBlock) FILEIO_write_end(s, mode);
            stream.rewind();

            if (inBlock) FILEIO_read_start(s, mode);
            // Both targets start with one element. The readers append, so three sets give a size
            // of 4 and two pages a size of 3, with the old element still first.
            std::vector<SetID> setsBack{{42}};
            FILEIO_read_vector_SetID(s, mode, setsBack);
            std::vector<PageSize> pagesBack(1);
            FILEIO_read_vector_PageSize(s, mode, pagesBack);
            EXPECT_EQ(FILEIO_read_short(s, mode), 99) << int(mode) << inBlock;
            if (inBlock) FILEIO_read_end(s, mode);

            ASSERT_EQ(setsBack.size(), 4u);
            EXPECT_EQ(setsBack[0], (SetID{42}));
            EXPECT_EQ(std::vector<SetID>(setsBack.begin() + 1, setsBack.end()), sets);
            ASSERT_EQ(pagesBack.size(), 3u);
            EXPECT_NEAR(pagesBack[1].marginLeft, 1.0 / 3.0, 1e-15);
            // One third has no finite decimal form, so it passes a tolerance check first and is
            // then overwritten to let the exact comparison cover the other fields.
            pagesBack[1].marginLeft = custom.marginLeft;
            EXPECT_TRUE(samePage(pagesBack[1], custom)) << int(mode) << inBlock;
            EXPECT_TRUE(samePage(pagesBack[2], PageSize{}));
        }
    }
}

TEST_F(Records, PageSizeBytesAreVersionDoublesFlagsAndInt) {
    ScratchStream stream;
    PageSize page;
    page.width = 1.0;
    page.standardIndex = 258;
    FILEIO_write_PageSize(stream.handle(), 2, page);
    std::string zeroDoubles;
    for (int i = 0; i < 5 * 8; ++i)
        zeroDoubles += " 00";
    // The bytes are the version 1 as a short, 1.0 as 3F F0 and six zero bytes, five zero doubles,
    // the flags as 'F' (46) and 'T' (54), and 258 as 00 00 01 02.
    EXPECT_EQ(hexOf(stream.bytes()),
              "00 01 3F F0 00 00 00 00 00 00" + zeroDoubles + " 46 54 00 00 01 02");
}

// A record of another version gives only its version: nothing after it is read.
TEST_F(Records, PageSizeOfAnotherVersionKeepsItsValues) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream stream;
        long s = stream.handle();
        FILEIO_write_short(s, mode, 2);
        FILEIO_write_double(s, mode, 5.0);
        stream.rewind();
        PageSize page;
        // Both values differ from the defaults checked below, so a reader that reset the record
        // would be noticed.
        page.width = 11;
        page.useDefault = false;
        FILEIO_read_PageSize(s, mode, page);
        EXPECT_EQ(page.width, 11);
        EXPECT_FALSE(page.useDefault);
        EXPECT_EQ(FILEIO_read_double(s, mode), 5.0) << int(mode);
    }
    PageSize fresh;
    EXPECT_TRUE(fresh.useDefault);
    EXPECT_FALSE(fresh.isStandard);
    EXPECT_EQ(fresh.width, 0);
    EXPECT_EQ(fresh.standardIndex, 0);
}

TEST_F(Records, SeekGoesToAbsolutePositions) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream stream;
        long s = stream.handle();
        FILEIO_write_short(s, mode, 1);
        // The first short takes two bytes in either mode, "1\n" or 00 01, so the second one starts
        // at offset 2.
        long position = std::ftell(stream.file());
        FILEIO_write_short(s, mode, 2);
        // A C stream must be flushed or repositioned between writing and reading.
        FILEIO_flush(s);
        EXPECT_EQ(FILEIO_Seek(s, mode, position), 0);
        EXPECT_EQ(FILEIO_read_short(s, mode), 2);
        EXPECT_EQ(FILEIO_Seek(s, mode, -1), -1);
    }
}

TEST_F(Records, CloseActsOnlyForTheModesThatOpenFiles) {
    for (char mode :
         {char(2), char(4), char(6), char(9), char(10), char(11), char(12), char(13), char(15)}) {
        ScratchStream stream;
        // The descriptor is taken before the close, since the FILE must not be touched afterwards.
        // release() also keeps the destructor from closing it a second time.
        int fd = fileno(stream.file());
        FILEIO_close_file(stream.release(), mode);
        EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closed in mode " << int(mode);
    }
    for (char mode : {char(0), char(3), char(5), char(14), char(16)}) {
        ScratchStream stream;
        // These modes leave the file open, so the handle is only lent and the ScratchStream still
        // closes it; the successful fputc shows that the FILE is usable.
        FILEIO_close_file(stream.handle(), mode);
        EXPECT_EQ(std::fputc('x', stream.file()), 'x') << "still open in mode " << int(mode);
    }
}

} // namespace
