/*
 * Checks that entity headers written for different format flavours have the expected layout and
 * read back correctly, and that damaged ones are refused. The helpers form the path: a line is
 * built, its header is written to a temporary stream and captured as bytes, and those bytes,
 * patched or not, are read into another entity. Mode 1 is text and mode 2 is binary; the fixed
 * offsets apply to binary alone. Tests either inspect raw big-endian fields or compare the entity
 * read with the one written.
 */
#include "model/annotations/penstyles.h"
#include "model/curves/curve.h"
#include "model/entities/entheader.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using EntHeaderTest = EntityTest;

// Offsets in the binary header.
constexpr size_t kCount = 2, kMisc = 6, kFlagVersion = 12, kSubtype = 15, kPenStart = 38;

// Point i is (i, i * i, -i), so point 2 is (2, 4, -2) and a swapped coordinate or point shows up.
// The caller owns the curve. With zero points it serves as an empty target to read into.
CurveClass* MakeLine(unsigned char subtype, int points) {
    auto* c = new CurveClass;
    c->m_flags.SetType(ENT_LINE);
    c->m_flags.SetSubType(subtype);
    std::vector<Pt3D> pts;
    for (int i = 0; i < points; ++i)
        pts.emplace_back(i, i * i, -i);
    c->AssignPts(pts.data(), points);
    return c;
}

// The bytes are copied out before the temporary stream closes. The writer's return value is not
// passed on, so a failed write shows only in the bytes.
std::vector<unsigned char> Written(EntData& e, char mode, short flavour) {
    TempStream s;
    e.WriteHeader(s.Handle(), mode, flavour);
    return s.Bytes();
}

short ReadBack(std::vector<unsigned char> const& bytes, EntData& into, char mode) {
    TempStream s;
    s.SetBytes(bytes);
    return into.ReadHeader(s.Handle(), mode);
}

TEST_F(EntHeaderTest, CurrentFlavourWritesTheLatestVersionsWithThePenStyle) {
    StyleMgr styles;
    styles.Add(PenStyle{});
    styles.Add(PenStyle{});
    // The style manager is installed only while the pen style is set and removed before the local
    // one is destroyed. The index then stays in the pen and can be written with no manager
    // present.
    StyleManager = &styles;
    EntData e;
    e.m_flags.SetType(ENT_BASE);
    e.m_flags.pen.SetPenStyle(&e, 2);
    StyleManager = nullptr;
    auto b = Written(e, 2, 10);
    EXPECT_EQ(Be16(b, 0), 5);
    EXPECT_EQ(Be16(b, kFlagVersion), 5);
    EXPECT_EQ(Be16(b, kPenStart), 1) << "the pen record's own version";
    EXPECT_EQ(b.at(kPenStart + 2), 2) << "then the pen-style index";
}

TEST_F(EntHeaderTest, SubtypeSevenLinesPerFlavour) {
    std::unique_ptr<CurveClass> line(MakeLine(7, 4));
    // Flavour 5 cannot carry subtype 7, so the writer stores subtype 1 with all four points and
    // leaves the entity in memory unchanged.
    auto old = Written(*line, 2, 5);
    EXPECT_EQ(Be16(old, 0), 3);
    EXPECT_EQ(Be16(old, kFlagVersion), 4);
    EXPECT_EQ(Be32(old, kCount), 4) << "all its points";
    EXPECT_EQ(old.at(kSubtype), 1) << "stored as an ordinary polyline";
    EXPECT_EQ(line->m_flags.subtype, 7) << "and still subtype 7 in memory";

    // Flavour 10 keeps the subtype but stores three of the four points.
    auto current = Written(*line, 2, 10);
    EXPECT_EQ(Be32(current, kCount), 3);
    EXPECT_EQ(current.at(kSubtype), 7);

    std::unique_ptr<CurveClass> back(MakeLine(0, 0));
    ASSERT_EQ(ReadBack(old, *back, 2), ENT_READ_KEEP);
    EXPECT_EQ(back->NumDefPts, 4);
    EXPECT_EQ(back->m_flags.subtype, 1);
}

TEST_F(EntHeaderTest, OldestFlavourMarksTheEntityAsIgnoringDrawingViewScales) {
    std::unique_ptr<CurveClass> line(MakeLine(1, 2));
    line->EdgeId(7);
    for (char mode : {char(1), char(2)}) {
        auto b = Written(*line, mode, 0);
        // The version fields can be checked by offset only in binary; text is checked by reading
        // it back.
        if (mode == 2) {
            EXPECT_EQ(Be16(b, 0), 2);
            EXPECT_EQ(Be16(b, kFlagVersion), 3);
        }
        std::unique_ptr<CurveClass> back(MakeLine(0, 0));
        ASSERT_EQ(ReadBack(b, *back, mode), ENT_READ_KEEP) << int(mode);
        EXPECT_TRUE(back->m_flags.ChkBitFlag(ENT_BIT_IGNORE_VIEW_SCALE, 1));
        EXPECT_EQ(back->EdgeId(), 0) << "header version 2 has no curve data";
        EXPECT_EQ(back->NumDefPts, 2);
    }
}

TEST_F(EntHeaderTest, RoundTripInEveryFlavourAndForm) {
    StyleMgr styles;
    styles.Add(PenStyle{RGB8(1, 2, 3), 0, 1, 1});
    for (char mode : {char(1), char(2)}) {
        for (short flavour = 0; flavour <= 10; ++flavour) {
            std::unique_ptr<CurveClass> line(MakeLine(1, 3));
            line->EdgeId(42);
            line->SetName("Wall");
            line->AllocateMiscData(3);
            // The bytes include a zero, which must not end the data early, and 200, which is
            // beyond the range of a signed char.
            line->MiscBytes()[0] = 0;
            line->MiscBytes()[1] = 200;
            line->MiscBytes()[2] = 7;
            line->m_transparent = 1;
            line->m_dptKind = 6;
            line->m_flags.selected = 1;
            line->m_flags.linkCount = 3;
            line->m_flags.layerId = 2;
            line->m_flags.bitFlags = 0x20000001;
            StyleManager = &styles;
            line->m_flags.pen.SetPenStyle(line.get(), 1);
            StyleManager = nullptr;
            // The id is noted before the second line is made, since that one draws a new id which
            // reading must replace.
            const int32_t id = line->m_flags.entityId;
            auto b = Written(*line, mode, flavour);

            std::unique_ptr<CurveClass> back(MakeLine(0, 0));
            SCOPED_TRACE("mode " + std::to_string(mode) + " flavour " + std::to_string(flavour));
            ASSERT_EQ(ReadBack(b, *back, mode), ENT_READ_KEEP);
            EXPECT_EQ(back->m_flags.entityId, id) << "the stored id replaces the new one";
            EXPECT_EQ(back->m_flags.type, ENT_LINE);
            ASSERT_EQ(back->NumDefPts, 3);
            EXPECT_TRUE(back->GetPts(2) == Pt3D(2, 4, -2));
            ASSERT_EQ(back->MiscLength(), 3);
            EXPECT_EQ(back->MiscBytes()[1], 200);
            EXPECT_EQ(back->m_dptKind, 6);
            ASSERT_NE(back->StoredName(), nullptr);
            EXPECT_STREQ(back->StoredName(), "Wall");
            EXPECT_EQ(back->m_flags.selected, 0) << "a read entity is never selected";
            EXPECT_EQ(back->m_flags.linkCount, 3);
            EXPECT_EQ(back->m_flags.layerId, 2);
            // The colour came from the pen style, yet it is expected even below flavour 6, where
            // the style index is not kept, so it has to be stored on its own.
            EXPECT_TRUE(back->m_flags.pen.GetRGB() == RGB8(1, 2, 3));
            EXPECT_EQ(back->m_flags.pen.GetPenStyle(), flavour >= 6 ? 1 : 0);
            // Bit flags and edge id are kept from flavour 2, pen style and transparency from
            // flavour 6. Below flavour 2 the stored bit flags are lost and 0x80000000 appears in
            // their place.
            EXPECT_EQ(back->m_flags.bitFlags, flavour >= 2 ? 0x20000001u : 0x80000000u);
            EXPECT_EQ(back->m_transparent, flavour >= 6 ? 1 : 0);
            EXPECT_EQ(back->EdgeId(), flavour >= 2 ? 42 : 0);
        }
    }
}

TEST_F(EntHeaderTest, NamesAndEmptyPointerSlots) {
    EntData e;
    e.m_flags.SetType(ENT_BASE);
    Pt3D p(1, 1, 1);
    e.AssignPts(&p, 1);
    e.SetName("Wall");
    auto b = Written(e, 2, 10);
    // After the flags (38 + pen 25 + display bits 1 + bit flags 4), the point and the pointers.
    const size_t pointers = 68 + 24;
    EXPECT_EQ(Be32(b, pointers), 0);
    EXPECT_EQ(Be32(b, pointers + 4), 0);
    // The length counts the terminator, so "Wall" gives 5. The expected string is built with an
    // explicit length, or it would stop before the zero byte.
    EXPECT_EQ(Be16(b, pointers + 8), 5);
    EXPECT_EQ(std::string(b.begin() + pointers + 10, b.begin() + pointers + 15),
              std::string("Wall\0", 5));

    EntData unnamed;
    unnamed.m_flags.SetType(ENT_BASE);
    auto u = Written(unnamed, 2, 10);
    // Without points the pointer slots follow directly at 68, and a missing name is a length of 0.
    EXPECT_EQ(Be16(u, 68 + 8), 0);
    EntData back;
    // The old name shows that a length of 0 clears what the target held before.
    back.SetName("Old");
    ASSERT_EQ(ReadBack(u, back, 2), ENT_READ_KEEP);
    EXPECT_EQ(back.StoredName(), nullptr);
}

TEST_F(EntHeaderTest, StreamModeFourReadsNothing) {
    EntData e;
    // 12345 is no stream opened here, so these calls must return before using it. Mode 4 reports a
    // dropped entity, while a zero handle or a null entity gives 0.
    EXPECT_EQ(ReadBinaryHeader(12345, 4, &e), ENT_READ_DROP);
    EXPECT_EQ(ReadBinaryHeader(0, 2, &e), 0);
    EXPECT_EQ(ReadBinaryHeader(12345, 2, nullptr), 0);
    EXPECT_EQ(ENTU_WriteBinaryHeader(0, 2, &e, 10), 0);
}

TEST_F(EntHeaderTest, CountsAndLengthsFromTheFileAreBounded) {
    EntData e;
    e.m_flags.SetType(ENT_BASE);
    std::vector<Pt3D> pts(4, Pt3D(1, 2, 3));
    e.AssignPts(pts.data(), 4);
    e.AllocateMiscData(2);
    e.MiscBytes()[0] = e.MiscBytes()[1] = 1;
    e.SetName("Wall");
    auto good = Written(e, 2, 10);
    {
        EntData back;
        // The untouched bytes must read first; otherwise the failures below could come from
        // something other than the patch.
        ASSERT_EQ(ReadBack(good, back, 2), ENT_READ_KEEP);
    }
    auto patch32 = [](std::vector<unsigned char> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
        return b;
    };
    // 68 bytes of header, four points of 24, two miscellaneous bytes and two 4-byte pointer slots
    // put the name length at 174. The assertion below catches a layout change before the patches
    // hit the wrong bytes.
    const size_t nameLength = 68 + 4 * 24 + 2 + 8;
    ASSERT_EQ(Be16(good, nameLength), 5);
    std::vector<unsigned char> longName = good;
    longName[nameLength] = 0x7F;
    longName[nameLength + 1] = 0xFF;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Five points would need bytes up to 68 + 120 = 188, but the name ends at 181. The cut at 80
    // bytes falls inside the first point.
    const Case cases[] = {
        {"point count", patch32(good, kCount, 0x7FFFFFFF)},
        {"point count just past the file", patch32(good, kCount, 5)},
        {"miscellaneous size", patch32(good, kMisc, 0x40000000)},
        {"name length", longName},
        {"header version",
         [&] {
             // Byte 1 is the low byte of the header version, so this makes it 7, above the 5 that
             // the latest flavour writes.
             auto b = good;
             b[1] = 7;
             return b;
         }()},
        {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + 80)},
        {"empty", {}},
    };
    for (Case const& c : cases) {
        EntData back;
        EXPECT_EQ(ReadBack(c.bytes, back, 2), ENT_READ_FAILED) << c.what;
    }
}

TEST_F(EntHeaderTest, TextCountsAreBoundedToo) {
    EntData e;
    e.m_flags.SetType(ENT_BASE);
    Pt3D p(1, 2, 3);
    e.AssignPts(&p, 1);
    auto good = Written(e, 1, 10);
    std::string text(good.begin(), good.end());
    // The second line holds the point count.
    size_t eol = text.find('\n');
    size_t eol2 = text.find('\n', eol + 1);
    // Only the digits of the second line are replaced; the text from its line end onwards stays,
    // so the count alone is wrong.
    std::string bad = text.substr(0, eol + 1) + "900000000" + text.substr(eol2);
    EntData back;
    EXPECT_EQ(ReadBack(std::vector<unsigned char>(bad.begin(), bad.end()), back, 1),
              ENT_READ_FAILED);
    EntData ok;
    EXPECT_EQ(ReadBack(good, ok, 1), ENT_READ_KEEP);
    EXPECT_TRUE(ok.GetPts(0) == Pt3D(1, 2, 3));
}

TEST_F(EntHeaderTest, CurveDataOnAnEntityThatIsNotACurveIsRefused) {
    std::unique_ptr<CurveClass> line(MakeLine(1, 2));
    line->EdgeId(5);
    auto b = Written(*line, 2, 10);
    EntData plain;
    plain.m_flags.SetType(ENT_BASE);
    // The bytes describe a line with an edge id, which a plain entity has no place for, so the
    // read fails.
    EXPECT_EQ(ReadBack(b, plain, 2), ENT_READ_FAILED);
    EXPECT_EQ(plain.m_flags.type, ENT_BASE) << "keeps a type its class can have";

    // Written without curve data (an entity that is not a curve) it reads as a curve without
    // an edge id.
    EntData notACurve;
    notACurve.m_flags.SetType(ENT_LINE);
    auto c = Written(notACurve, 2, 10);
    std::unique_ptr<CurveClass> back(MakeLine(0, 0));
    // The edge id is set to 9 beforehand so that a value left alone can be told from one reset to
    // 0.
    back->EdgeId(9);
    ASSERT_EQ(ReadBack(c, *back, 2), ENT_READ_KEEP);
    EXPECT_EQ(back->EdgeId(), 9) << "an empty curve block leaves the edge id";
}

} // namespace
