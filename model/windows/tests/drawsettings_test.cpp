// The drawing's page settings, PDF options and surface-analysis options in the drawing file:
// round trips in both forms, what each export flavour writes, and refused records.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/windows/drawsettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Writes with the function, then reads the same bytes back with the other.
class Records : public ::testing::TestWithParam<char> {
protected:
    // The current settings are a global pointer to an object local to the test body, so it is
    // cleared here before another test could follow it to a destroyed object.
    void TearDown() override { WINDOW_SetCurrentSettings(nullptr); }

    // Runs the writer on a new temporary file, then hands the same file back rewound for reading.
    // asc_Start is a global that outlives a test, so it is set to 0 before the writing and again
    // before the reading. file_ is overwritten without being closed, so a test that calls this in
    // a loop closes the file and nulls file_ first.
    long Write(const std::function<void(long)>& write) {
        file_ = std::tmpfile();
        asc_Start = 0;
        write(FILEIO_Handle(file_));
        std::fflush(file_);
        // The position after the last write is the number of bytes written; it has to be taken
        // before the rewind.
        size_ = std::ftell(file_);
        std::rewind(file_);
        asc_Start = 0;
        return FILEIO_Handle(file_);
    }
    // Closes the last file. Loops that close a file themselves set file_ to null, which keeps it
    // from being closed twice here.
    ~Records() override {
        if (file_) std::fclose(file_);
    }
    char Mode() const { return GetParam(); }

    std::FILE* file_ = nullptr;
    long size_ = 0;
};

// The values set on the PDF and analysis options differ from their defaults, so a field lost on
// the way shows up. The second layer set is empty on purpose: it has to come back as an empty set,
// not vanish.
DrawingSettings Changed() {
    DrawingSettings s;
    s.page.origin = Pt3D(1.5, -2, 0);
    s.page.setupMode = 2;
    s.page.drawSizeNumber = 4;
    s.page.showPageBreaks = true;
    s.page.tiled = false;
    s.page.fitSelected = true;
    s.page.overlap = 0.25;
    s.page.landscape = true;
    s.page.width = 11;
    s.page.height = -17;
    s.page.scale = 0.5;
    s.page.inverseScale.SetKeepXHatchSize(false);
    s.pdfLayers = {{1, 4, 9}, {}};
    PageSize a4;
    a4.width = 8.27;
    a4.height = 11.69;
    s.pdfPageSizes = {a4};
    s.pdfUnits = 3;
    s.surfAnal.minimum[0] = -1;
    s.surfAnal.maximum[2] = 7;
    s.surfAnal.minimum[4] = 0.5;
    s.surfAnal.SetCurvatureKind(2);
    s.surfAnal.checkBox = false;
    return s;
}

// The three records follow each other in one stream without any seek, so they are read in the
// order they were written, and a reader that takes too much or too little breaks the next one.
TEST_P(Records, EveryRecordRoundTrips) {
    DrawingSettings written = Changed();
    WINDOW_SetCurrentSettings(&written);
    const long in = Write([&](long out) {
        WINDOW_WritePdfOpts(out, Mode());
        WINDOW_WriteSurfAnalsOpts(out, Mode());
        DRAWSIZE_WriteFile(out, Mode(), 10);
    });
    // A second object, starting from defaults, becomes current for the reading, so the changed
    // values can only have come from the stream.
    DrawingSettings read;
    read.surfAnal.minimum[3] = 42; // kind 3 is not in the record
    WINDOW_SetCurrentSettings(&read);
    EXPECT_EQ(WINDOW_ReadPdfOpts(in, Mode()), 1);
    EXPECT_EQ(WINDOW_ReadSurfAnalsOpts(in, Mode()), 1);
    EXPECT_EQ(DRAWSIZE_ReadFile(in, Mode()), 101);

    EXPECT_EQ(read.pdfLayers, written.pdfLayers);
    // An assertion that ends the test, because the next line indexes the first element.
    ASSERT_EQ(read.pdfPageSizes.size(), 1u);
    EXPECT_DOUBLE_EQ(read.pdfPageSizes[0].height, 11.69);
    EXPECT_EQ(read.pdfUnits, 3);
    EXPECT_EQ(read.surfAnal.minimum[0], -1);
    EXPECT_EQ(read.surfAnal.maximum[2], 7);
    EXPECT_EQ(read.surfAnal.minimum[4], 0.5);
    // Reading must leave kind 3 alone: a reset to the default would give 1e12 here instead of 42.
    EXPECT_EQ(read.surfAnal.minimum[3], 42);
    EXPECT_EQ(read.surfAnal.curvatureKind, 2);
    EXPECT_FALSE(read.surfAnal.checkBox);
    const DrawSizeProps& p = read.page;
    EXPECT_EQ(p.origin.x, 1.5);
    EXPECT_EQ(p.origin.y, -2);
    EXPECT_EQ(p.setupMode, 2);
    EXPECT_EQ(p.drawSizeNumber, 4);
    EXPECT_TRUE(p.showPageBreaks);
    EXPECT_FALSE(p.tiled);
    EXPECT_TRUE(p.fitSelected);
    EXPECT_EQ(p.overlap, 0.25);
    EXPECT_TRUE(p.landscape);
    EXPECT_EQ(p.width, 11);
    EXPECT_EQ(p.height, -17);
    EXPECT_EQ(p.scale, 0.5);
    EXPECT_FALSE(p.inverseScale.KeepXHatchSize());
    EXPECT_TRUE(p.inverseScale.KeepTextSize());
}

TEST_P(Records, OldFlavoursWriteNoPageSettings) {
    for (short flavour : {0, 1}) {
        SCOPED_TRACE(flavour);
        Write([&](long out) { DRAWSIZE_WriteFile(out, Mode(), flavour); });
        // Not even a version number is written for flavours 0 and 1; flavour 2 below does write
        // the record.
        EXPECT_EQ(size_, 0);
        std::fclose(file_);
        file_ = nullptr;
    }
    Write([&](long out) { DRAWSIZE_WriteFile(out, Mode(), 2); });
    EXPECT_GT(size_, 0);
}

// The record is built by hand: version 1 ends after the page sizes and carries no units, yet it
// has to be read successfully.
TEST_P(Records, AVersionOnePdfRecordLeavesTheUnits) {
    const long in = Write([&](long out) {
        FILEIO_write_start(out, Mode(), "PdfOpts");
        FILEIO_write_short(out, Mode(), 1);
        FILEIO_write_vector_SetID(out, Mode(), {{2}});
        FILEIO_write_vector_PageSize(out, Mode(), {});
        FILEIO_write_end(out, Mode());
    });
    DrawingSettings read;
    // 5 is not the default of -1, so a reader that reset the units would be noticed as well.
    read.pdfUnits = 5;
    WINDOW_SetCurrentSettings(&read);
    EXPECT_EQ(WINDOW_ReadPdfOpts(in, Mode()), 1);
    EXPECT_EQ(read.pdfUnits, 5);
    ASSERT_EQ(read.pdfLayers.size(), 1u);
}

TEST_P(Records, RecordsOfAnotherVersionFailAndChangeNothing) {
    // readFails turns each reader's own failure value into a bool: 102 for the page settings, 0
    // for the other two.
    struct Case {
        const char* name;
        std::function<void(long)> write;
        std::function<bool(long)> readFails;
    };
    const Case cases[] = {
        {"page settings",
         [&](long out) {
             // A number follows the unknown version, so the stream does not end right after it.
             FILEIO_write_short(out, Mode(), 2);
             FILEIO_write_double(out, Mode(), 9);
         },
         [&](long in) { return DRAWSIZE_ReadFile(in, Mode()) == 102; }},
        {"surface analysis",
         [&](long out) {
             FILEIO_write_short(out, Mode(), 3);
             FILEIO_write_double(out, Mode(), 9);
         },
         [&](long in) { return WINDOW_ReadSurfAnalsOpts(in, Mode()) == 0; }},
        {"page settings cut short",
         [&](long out) {
             // The version is the accepted one but a single number follows, so the reader runs out
             // inside the record and must not keep what it had read so far.
             FILEIO_write_short(out, Mode(), 1);
             FILEIO_write_double(out, Mode(), 9);
         },
         [&](long in) { return DRAWSIZE_ReadFile(in, Mode()) == 102; }},
        {"PDF layer sets beyond the file",
         [&](long out) {
             FILEIO_write_start(out, Mode(), "PdfOpts");
             FILEIO_write_short(out, Mode(), 2);
             // The count announces two billion layer sets and nothing follows, so the reader has
             // to fail on the missing data and cannot rely on the count.
             FILEIO_write_int(out, Mode(), 2000000000);
         },
         [&](long in) { return WINDOW_ReadPdfOpts(in, Mode()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long in = Write(c.write);
        // Starting from changed values tells an untouched object from a reset one: the defaults
        // would show curvature kind 0 and no layer sets.
        DrawingSettings read = Changed();
        WINDOW_SetCurrentSettings(&read);
        EXPECT_TRUE(c.readFails(in));
        EXPECT_EQ(read.page.scale, 0.5);
        EXPECT_EQ(read.surfAnal.curvatureKind, 2);
        EXPECT_EQ(read.pdfLayers.size(), 2u);
        std::fclose(file_);
        file_ = nullptr;
    }
}

TEST(DrawSizeProps, DefaultsAndScaledSize) {
    DrawSizeProps p;
    EXPECT_TRUE(p.ColsDominate());
    EXPECT_TRUE(p.RowsDominate());
    EXPECT_EQ(p.GetWidth(1), 8.0);
    EXPECT_EQ(p.GetWidth(0), -8.0);
    p.SetScale(2);
    double h = 0, w = 0;
    // The height is the first output and the width the second: at scale 2 the width of 8 becomes 8
    // / 2 = 4.
    EXPECT_EQ(p.ScaledDrawSize(h, w, 0), 2);
    EXPECT_EQ(h, 5.25);
    EXPECT_EQ(w, 4);
    const DrawSizeProps saved = p;
    p.setupMode = 3;
    p = saved;
    EXPECT_EQ(p.setupMode, 0) << "assigning a copy back restores the setup mode";
}

TEST(SurfAnal, RangesOfTheFiveKindsOnly) {
    SurfAnalClass s;
    s.setMinMax(4, -2, 9);
    double lo = 1, hi = 2;
    s.getMinMax(4, lo, hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 9);
    for (int bad : {-1, 5}) {
        SCOPED_TRACE(bad);
        s.setMinMax(bad, 3, 4);
        // Known values go in before the refused call, so any write to the outputs would show.
        lo = 1, hi = 2;
        s.getMinMax(bad, lo, hi);
        EXPECT_EQ(lo, 1) << "the outputs stay";
        EXPECT_EQ(hi, 2);
    }
    s.setCurvatureCurAnalys(3);
    EXPECT_EQ(s.curvatureKind, 3);
    // A kind above the range is not clamped to 3 but falls back to 0.
    s.setCurvatureCurAnalys(7);
    EXPECT_EQ(s.curvatureKind, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, Records, ::testing::Values(char(1), char(2)),
                         [](const auto& info) { return info.param == 1 ? "Text" : "Binary"; });

} // namespace
