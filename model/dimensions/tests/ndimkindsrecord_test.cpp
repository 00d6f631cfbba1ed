// The record data of the curve kinds through both file forms: the angular orientation bits, the
// detail label's caption flags, the length dimension's point ids, parameters and flip bit, a
// radial tolerance frame; and the dimension record fuzzer's seeds of these records.
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimradial.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/entities/enttypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr char kText = 1, kBinary = 2;

// One row of the table gives a whole test record. The name also serves as the file name of its
// seed.
struct Sample {
    char const* name;
    unsigned char subtype;
    uint16_t flags;
    short tolerance;
    int32_t startId, endId;
    double startParam, endParam;
};

// The bits of dimFlags are named per subtype, so a value has meaning only together with the
// subtype beside it. The last row has its parameters in falling order, 0.9 then 0.2, and they must
// come back as stored, neither swapped nor clamped. The ids 3 and -3 check that the sign survives.
const Sample kSamples[] = {
    {"angular_bits", kDimSubAngular, kDimAngReversedNormal | kDimAngFirstReversed, 0, 0, 0, 0, 0},
    {"angular_parallel", kDimSubAngular, kDimAngExchanged | kDimAngSecondReversed, 0, 0, 0, 0, 0},
    {"detail_placed", kDimSubDetail, kDimDetailCaptionPlaced, 0, 0, 0, 0, 0},
    {"radial_frame", kDimSubDiameterLeader, 0, 7, 0, 0, 0, 0},
    {"length_flipped", kDimSubLength, 0x0001, 0, 3, -3, 0.25, 0.75},
    {"length_bad_params", kDimSubLength, 0, 0, -1, -1, 0.9, 0.2},
};

// Fields that a kind does not use are set too, to the zeros of the table, so the tests can compare
// the same members for each sample.
std::unique_ptr<DimenClass> Make(Sample const& s) {
    auto d = std::make_unique<DimenClass>();
    d->m_flags.SetSubType(s.subtype);
    d->dimData.dimFlags = s.flags;
    d->ToleranceType(s.tolerance);
    d->parentPointId1 = s.startId;
    d->parentPointId2 = s.endId;
    d->startParam = s.startParam;
    d->endParam = s.endParam;
    d->SetTextStr(kDimTextValue, "A");
    return d;
}

TEST(DimenKindsRecordTest, TheKindsDataReadsBackInBothForms) {
    for (Sample const& s : kSamples)
        for (char mode : {kText, kBinary}) {
            SCOPED_TRACE(testing::Message() << s.name << " " << int(mode));
            std::unique_ptr<DimenClass> d = Make(s);
            ScratchStream f;
            ASSERT_EQ(d->WriteOther(f.Handle(), mode, 10), ENT_READ_KEEP);
            f.Rewind();
            DimenClass back;
            // The target has just its subtype set. Flags, tolerance, ids and parameters must all
            // come from the record.
            back.m_flags.SetSubType(s.subtype);
            ASSERT_EQ(back.ReadOther(f.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(back.dimData.dimFlags, s.flags);
            EXPECT_EQ(back.ToleranceType(), s.tolerance);
            EXPECT_EQ(back.parentPointId1, s.startId);
            EXPECT_EQ(back.parentPointId2, s.endId);
            EXPECT_DOUBLE_EQ(back.startParam, s.startParam);
            EXPECT_DOUBLE_EQ(back.endParam, s.endParam);
        }
}

// Each seed is the fuzzer's first byte (the binary form) and the record; with QM_UPDATE_GOLDEN
// set they are written anew.
TEST(DimenKindsRecordTest, TheFuzzersSeedsOfTheKindsRead) {
    for (Sample const& s : kSamples) {
        SCOPED_TRACE(s.name);
        const std::string path = std::string(QM_DIMEN_SEEDS) + "/" + s.name;
        // Rewriting is followed by the normal check, so newly written seeds are read back in the
        // same run.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            std::unique_ptr<DimenClass> d = Make(s);
            ScratchStream f;
            d->WriteOther(f.Handle(), kBinary, 10);
            f.Rewind();
            std::FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            std::fputc(1, out);
            for (int c; (c = std::getc(FILEIO_File(f.Handle()))) != EOF;)
                std::fputc(c, out);
            std::fclose(out);
        }
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // This byte has to be consumed first, because the record in the scratch stream must start
        // at its own first field.
        EXPECT_EQ(std::fgetc(in), 1);
        ScratchStream f;
        // An int is needed here, since a binary record may contain 0xFF, which as a char could
        // look like EOF.
        for (int c; (c = std::getc(in)) != EOF;)
            std::fputc(c, FILEIO_File(f.Handle()));
        std::fclose(in);
        f.Rewind();
        FILE_OpenedLastBuildVer = FILEIO_PROGRAM_VERSION;
        DimenClass back;
        // The dimension starts as text-only and not with the sample's own subtype. The record must
        // still be accepted and bring back the same flags.
        back.m_flags.SetSubType(kDimSubTextOnly);
        EXPECT_EQ(back.ReadOther(f.Handle(), kBinary), ENT_READ_KEEP);
        EXPECT_EQ(back.dimData.dimFlags, s.flags);
    }
}

} // namespace
