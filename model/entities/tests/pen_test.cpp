/*
 * Checks the pwLineFont pen (defaults, arrowheads, its tie to a named style, its stored record)
 * and the conversions between RGB8 and RGBFloat. Named styles are looked up by a number counted
 * from 1 in the global StyleManager. Tests that need styles therefore point it at a StyleMgr on
 * their own stack and set it back to null at the end. Records are written to a TempStream, rewound
 * and read back with the same mode, and for pens the same version.
 */
#include "model/annotations/penstyles.h"
#include "model/entities/pen.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Pen, NewPenDefaults) {
    pwLineFont p;
    EXPECT_FLOAT_EQ(p.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetArrowLength(), 0.25f);
    EXPECT_FLOAT_EQ(p.GetArrowWidth(), 0.1f);
    EXPECT_EQ(p.GetArrowStart(), 1);
    EXPECT_EQ(p.GetArrowEnd(), 1);
    EXPECT_FALSE(p.QryShowArrowStart());
    EXPECT_FALSE(p.QryShowArrowEnd());
    EXPECT_EQ(p.GetPenStyle(), 0);
    EXPECT_EQ(p.GetLineStyle(), 0);
    EXPECT_EQ(p.GetFlagArrowSize(0xFF), 0);
    EXPECT_TRUE(p.GetRGB() == RGB8());
}

TEST(Pen, ArrowKindAndShownBitAreIndependent) {
    pwLineFont p;
    p.ShowArrowStart(1).SetArrowStart(3);
    EXPECT_TRUE(p.QryShowArrowStart());
    EXPECT_EQ(p.GetArrowStart(), 3);
    p.ShowArrowStart(0);
    EXPECT_EQ(p.GetArrowStart(), 3);
    EXPECT_FALSE(p.QryShowArrowStart());
    // Kind and shown bit share one byte: the kind fills the low seven bits and the shown bit is
    // the top one, so 0x7F with the arrow shown reads 0xFF.
    p.ShowArrowEnd(1).SetArrowEnd(0x7F);
    EXPECT_EQ(p.GetArrowEndByte(), 0xFF);
}

TEST(Pen, ChangesDropTheNamedStyle) {
    struct Case {
        const char* what;
        void (*change)(pwLineFont&, bool same);
    };
    const Case cases[] = {
        {"width", [](pwLineFont& p, bool same) { p.SetWidth(same ? 1.0f : 2.0f); }},
        {"scale", [](pwLineFont& p, bool same) { p.SetScale(same ? 1.0f : 3.0f); }},
        {"style", [](pwLineFont& p, bool same) { p.SetLineStyle(same ? 0 : 4); }},
        {"colour", [](pwLineFont& p, bool same) { p.SetRGB(same ? RGB8() : RGB8(1, 2, 3)); }},
    };
    StyleMgr styles;
    // The style holds the same values as a new pen. Applying it changes none of them, so the
    // "same" calls below really set a value the pen already has, and the style number must
    // survive. A differing value must reset it to 0.
    styles.Add(PenStyle{RGB8(), 0, 1.0f, 1.0f});
    StyleManager = &styles;
    for (Case const& c : cases) {
        pwLineFont p;
        p.SetPenStyle(nullptr, 1);
        ASSERT_EQ(p.GetPenStyle(), 1) << c.what;
        c.change(p, true);
        EXPECT_EQ(p.GetPenStyle(), 1) << c.what << ": the same value keeps the style";
        c.change(p, false);
        EXPECT_EQ(p.GetPenStyle(), 0) << c.what;
    }
    StyleManager = nullptr;
}

TEST(Pen, ArrowSizesBelowTheToleranceAreIgnored) {
    pwLineFont p;
    p.SetArrowLength(0).SetArrowLength(-1).SetArrowWidth(1e-7f).SetDotSize(0);
    EXPECT_FLOAT_EQ(p.GetArrowLength(), 0.25f);
    EXPECT_FLOAT_EQ(p.GetArrowWidth(), 0.1f);
    // The dot size shares its storage with the arrow length, so setting one changes the other.
    p.SetDotSize(0.5f);
    EXPECT_FLOAT_EQ(p.GetArrowLength(), 0.5f);
}

TEST(Pen, ArrowheadGeometry) {
    pwLineFont p;
    // The side runs from the tip to a corner of the base: sqrt(0.25^2 + 0.05^2) = 0.2550. The
    // angle is the full one at the tip: 2 * atan(0.05 / 0.25) = 22.62 degrees. Setting the angle
    // keeps the side, so 90 degrees gives 0.2550 * 0.7071 = 0.1803 for both the length and half
    // the width. Angles of 0 and 180 are ignored.
    EXPECT_NEAR(p.GetArrowSide(), 0.2550, 1e-4);
    EXPECT_NEAR(p.GetArrowAngle(), 22.62, 1e-2);
    p.SetArrowAngle(90);
    EXPECT_NEAR(p.GetArrowLength(), 0.1803, 1e-4);
    EXPECT_NEAR(p.GetArrowWidth() / 2, 0.1803, 1e-4);
    const float l = p.GetArrowLength(), w = p.GetArrowWidth();
    p.SetArrowAngle(180).SetArrowAngle(0);
    EXPECT_FLOAT_EQ(p.GetArrowLength(), l);
    EXPECT_FLOAT_EQ(p.GetArrowWidth(), w);
    p.SetArrowSide(1.0f);
    EXPECT_NEAR(p.GetArrowSide(), 1.0, 1e-5);
    EXPECT_NEAR(p.GetArrowAngle(), 90.0, 1e-3);
}

TEST(Colour, Conversions) {
    RGB8 c;
    // Channels are clamped to 0..1 and the scaled value is cut, not rounded: 0.5 * 255 = 127.5
    // gives 127.
    c.Set(1.5, -0.2, 0.5);
    EXPECT_TRUE(c == RGB8(255, 0, 127));
    // A damaged file's colour channel that is no number at all reads as 0.
    c.Set(std::nan(""), -std::nan(""), 0.5);
    EXPECT_TRUE(c == RGB8(0, 0, 127));
    RGBFloat f;
    f.Set(RGB8(255, 0, 51));
    EXPECT_DOUBLE_EQ(f.red, 1.0);
    EXPECT_DOUBLE_EQ(f.green, 0.0);
    EXPECT_DOUBLE_EQ(f.blue, 0.2);
    RGB8 back;
    back.Set(f);
    EXPECT_TRUE(back == RGB8(255, 0, 51));
    EXPECT_TRUE(RGB8(1, 2, 3) != RGB8(1, 2, 4));
}

TEST(Pen, NamedStyles) {
    StyleMgr styles;
    styles.Add(PenStyle{RGB8(10, 20, 30), 2, 3.0f, 4.0f});
    StyleManager = &styles;
    pwLineFont p;
    p.SetPenStyle(nullptr, 2); // above the number of styles: nothing
    EXPECT_EQ(p.GetPenStyle(), 0);
    EXPECT_FLOAT_EQ(p.GetWidth(), 1.0f);
    p.SetPenStyle(nullptr, 1);
    EXPECT_EQ(p.GetPenStyle(), 1);
    EXPECT_TRUE(p.GetRGB() == RGB8(10, 20, 30));
    EXPECT_EQ(p.GetLineStyle(), 2);
    EXPECT_FLOAT_EQ(p.GetWidth(), 3.0f);
    EXPECT_FLOAT_EQ(p.GetScale(), 4.0f);
    // Style 0 detaches the pen from its style but keeps the values the style had put in.
    p.SetPenStyle(nullptr, 0);
    EXPECT_EQ(p.GetPenStyle(), 0);
    EXPECT_FLOAT_EQ(p.GetWidth(), 3.0f);
    StyleManager = nullptr;
    p.SetPenStyle(nullptr, 1); // no manager: nothing
    EXPECT_EQ(p.GetPenStyle(), 0);
}

TEST(Pen, RecordRoundTripInBothFormsAndVersions) {
    for (char mode : {char(1), char(2)}) {
        for (short version : {short(5), short(10)}) {
            pwLineFont p;
            p.SetRGB(RGB8(200, 100, 50)).SetLineStyle(3).SetWidth(-0.5f).SetScale(2.5f);
            p.ShowArrowStart(1).SetArrowStart(5).SetArrowLength(0.75f).SetArrowWidth(0.3f);
            StyleMgr styles;
            // The style repeats the pen's own values, so applying it sets the number without
            // altering what is compared later. The manager is gone again before the write, which
            // shows that the number travels in the record by itself, for version 10 but not for
            // version 5.
            styles.Add(PenStyle{RGB8(200, 100, 50), 3, -0.5f, 2.5f});
            StyleManager = &styles;
            p.SetPenStyle(nullptr, 1);
            StyleManager = nullptr;
            p.SetFlagArrowSize(PEN_ARROW_WIDTHS_DIFFER);
            TempStream s;
            EXPECT_EQ(p.Write(s.Handle(), mode, version), 1);
            s.Rewind();
            pwLineFont q;
            EXPECT_EQ(q.Read(s.Handle(), mode, version), 1);
            EXPECT_TRUE(q.GetRGB() == p.GetRGB());
            EXPECT_EQ(q.GetLineStyle(), 3);
            EXPECT_FLOAT_EQ(q.GetWidth(), -0.5f);
            EXPECT_FLOAT_EQ(q.GetScale(), 2.5f);
            EXPECT_EQ(q.GetArrowStartByte(), p.GetArrowStartByte());
            EXPECT_FLOAT_EQ(q.GetArrowLength(), 0.75f);
            EXPECT_FLOAT_EQ(q.GetArrowWidth(), 0.3f);
            EXPECT_EQ(q.GetPenStyle(), version > 5 ? 1 : 0) << int(mode) << " v" << version;
            EXPECT_EQ(q.GetFlagArrowSize(0xFF), 0) << "the arrow-size flags are not stored";
        }
    }
    EXPECT_EQ(pwLineFont().Write(0, 2, 10), 0);
    EXPECT_EQ(RGB8().Write(0, 2), 0);
}

TEST(Colour, FloatRecordsBareAndTagged) {
    RGBFloat f{0.25, 0.5, 1.0};
    for (char mode : {char(1), char(2)}) {
        TempStream s;
        f.Write(s.Handle(), mode);
        // The bare record comes first and the tagged one second; reading has to follow the same
        // order and name the same tag.
        f.Write(s.Handle(), mode, "Light");
        s.Rewind();
        RGBFloat a, b;
        a.Read(s.Handle(), mode);
        b.Read(s.Handle(), mode, "Light");
        EXPECT_DOUBLE_EQ(a.blue, 1.0);
        EXPECT_DOUBLE_EQ(b.green, 0.5);
    }
}

} // namespace
