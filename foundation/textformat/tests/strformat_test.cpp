/*
 * Checks number, angle and fraction texts against literal results, with weight on the edges:
 * clamped values, cut buffers, null arguments and rounding that carries. The fixture installs the
 * expression evaluator before each test and cleans up the preferences after it, so a test that
 * needs other places or a decimal comma sets them itself. Several outputs start from a marker such
 * as -99 or "keep", which shows whether a call wrote to them.
 */
#include "foundation/textformat/strformat.h"

#include "foundation/units/tests/comma_locale.h"
#include "interaction/ui/lowerhooks.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class StrFormatTest : public ::testing::Test {
protected:
    // Typed angles are expressions, read by the evaluator the shell installs.
    void SetUp() override { UI_InstallLowerHooks(); }
    void TearDown() override { PREFS_CleanUp(); }
    // Writes straight into the global preferences, so PREFS_Init has to come first. It may also be
    // called midway through a test: the formatter asks for the preferences on each call, and later
    // calls see the new values.
    static void SetPrefs(short places, short comma) {
        PREFS_Init();
        prefs->m_units->m_decimalDigits = places;
        prefs->m_local->m_commaAsDecimal = comma;
    }
};

// Copies the text out before the local buffer goes. A null result becomes "(null)", since building
// a std::string from a null pointer is undefined.
std::string Format(double v, short size, short trim, short places) {
    char text[64];
    const char* r = STR_Format(v, text, size, trim, places);
    return r ? r : "(null)";
}

TEST_F(StrFormatTest, Format) {
    EXPECT_EQ(Format(1.5, 32, 1, 3), "1.50");
    EXPECT_EQ(Format(1.5, 32, 0, 3), "1.500");
    EXPECT_EQ(Format(2.5, 32, 1, 5), "2.50");
    EXPECT_EQ(Format(12.0, 32, 1, 3), "12.0");
    EXPECT_EQ(Format(-0.125, 32, 1, 3), "-0.125");
    EXPECT_EQ(Format(3.0, 32, 1, 1), "3.0");
    // The preference's places (3 by default).
    EXPECT_EQ(Format(1.0 / 3.0, 32, 0, 0), "0.333");
    SetPrefs(4, 0);
    EXPECT_EQ(Format(1.0 / 3.0, 32, 0, 0), "0.3333");
    // -2 asks for at least 2 places and gets the preference's 4; -6 exceeds the preference and
    // gets 6.
    EXPECT_EQ(Format(1.0 / 3.0, 32, 0, -2), "0.3333");
    EXPECT_EQ(Format(1.0 / 3.0, 32, 0, -6), "0.333333");
    // More places than the field holds: size - 2 places, the text cut to the field.
    EXPECT_EQ(Format(0.5, 6, 0, 9), "0.500");
    // No buffer: the internal one.
    EXPECT_STREQ(STR_Format(2.25, nullptr, 0, 0, 2), "2.25");
    // One byte cannot hold a character and its terminator, so the call answers from its internal
    // buffer.
    char one[1];
    EXPECT_STREQ(STR_Format(2.25, one, 1, 0, 2), "2.25");
}

TEST_F(StrFormatTest, FormatWithDecimalComma) {
    SetPrefs(3, 1);
    EXPECT_EQ(Format(1.5, 32, 1, 3), "1,50");
    EXPECT_EQ(Format(1234.5, 32, 0, 203), "1234,500");
}

TEST_F(StrFormatTest, GeneralStyle) {
    // A value between -1 and 1 gets no second try with another digit, so three significant digits
    // remain, against four for 1.5e20.
    EXPECT_EQ(Format(0.00001234, 32, 0, 203), "1.23e-05");
    EXPECT_EQ(Format(1234.5, 32, 0, 203), "1234.500");
    EXPECT_EQ(Format(2.5, 32, 0, 203), "2.500");
    EXPECT_EQ(Format(1.5e20, 32, 0, 203), "1.500e+20");
}

TEST_F(StrFormatTest, LargeValuesStayInTheField) {
    // Either sign is clamped to the field's power of ten and the text never passes the size.
    for (double v : {1e40, -1e40, 1e300, -1e300, -123456789012.0, HUGE_VAL, -HUGE_VAL}) {
        for (short size : {4, 8, 12, 32}) {
            for (short places : {1, 2, 203}) {
                SCOPED_TRACE(std::to_string(v) + " size " + std::to_string(size) + " places " +
                             std::to_string(places));
                char text[64];
                // The bytes from size on must still be Z after the call, which catches a write
                // past the field.
                std::memset(text, 'Z', sizeof text);
                STR_Format(v, text, size, 1, places);
                EXPECT_LT(std::strlen(text), static_cast<std::size_t>(size));
                for (std::size_t i = size; i < sizeof text; ++i)
                    ASSERT_EQ(text[i], 'Z');
            }
        }
    }
    char text[12];
    STR_Format(1e40, text, 12, 0, 2);
    // The limit is 10^(12 - 2 - 2). 100000000.00 has 12 characters and 11 fit, so a zero is lost
    // but the value still reads as 1e8; with the minus sign both decimals go.
    EXPECT_EQ(std::strtod(text, nullptr), 1e8);
    STR_Format(-1e40, text, 12, 0, 2);
    EXPECT_EQ(std::strtod(text, nullptr), -1e8);
    STR_Format(-5e3, text, 12, 0, 2);
    EXPECT_STREQ(text, "-5000.00");
}

TEST_F(StrFormatTest, ConvertFloat) {
    char text[40];
    EXPECT_EQ(STR_ConvertFloat(2.5, 10, 4, text), 1);
    // 2.5000 is padded to 10 characters with four blanks; the zeros are trimmed afterwards and the
    // blanks stay.
    EXPECT_STREQ(text, "    2.5");
    EXPECT_EQ(STR_ConvertFloat(1.0, 4, 3, text), 1);
    EXPECT_STREQ(text, "1.0");
    std::strcpy(text, "keep");
    EXPECT_EQ(STR_ConvertFloat(1.0, 2, 4, text), 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(STR_ConvertFloat(1.0, 2, 1, nullptr), 0);
    // The width of 2 does not shorten the number; the minimum of 32 characters does, cutting over
    // 300 characters to 31.
    EXPECT_EQ(STR_ConvertFloat(-1e300, 2, 1, text), 1);
    EXPECT_LT(std::strlen(text), 32u);
    SetPrefs(3, 1);
    STR_ConvertFloat(2.25, 6, 3, text);
    EXPECT_STREQ(text, " 2,25");
}

struct DMS {
    double degrees, d, m, s;
};

TEST_F(StrFormatTest, AngleToDMS) {
    // The expected parts carry no sign. For 1e12, 4294967295 + 99 hundredths hold 11930 degrees
    // with 167394 left, then 27 minutes with 5394 left, then 53 seconds.
    const DMS cases[] = {
        {29.99999999, 30, 0, 0}, {-45.5, 45, 30, 0}, {12.504166666667, 12, 30, 15}, {0, 0, 0, 0},
        {1e12, 11930, 27, 53}, // clamped to 2^32 - 1 hundredths
    };
    for (const DMS& c : cases) {
        SCOPED_TRACE(c.degrees);
        double d = -1, m = -1, s = -1;
        EXPECT_EQ(str_AngleToDMS(c.degrees, &d, &m, &s), c.d);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(s, c.s);
    }
    EXPECT_EQ(str_AngleToDMS(7.25, nullptr, nullptr, nullptr), 7);
}

TEST_F(StrFormatTest, FormatAngle) {
    struct Case {
        double angle;
        unsigned flags;
        const char* text;
    };
    // Flag value 6 is seconds with zero parts dropped; with 2 alone the 0 seconds stay. 29 degrees
    // 59 minutes 45 seconds shown to the minute rounds to 60 minutes, which carry into 30 degrees
    // 0 minutes.
    const Case cases[] = {
        {30.5, 6, "30\xA1 30'"},
        {30.0, 6, "30\xA1"},
        {-0.25, 2, "-0\xA1 15' 0\""},
        {-0.25, 6, "-0\xA1 15'"},
        {29 + 59 / 60.0 + 45 / 3600.0, 1, "30\xA1 0'"},
        {12 + 30 / 60.0 + 15 / 3600.0, 6, "12\xA1 30' 15\""},
        {10.5, 0, "11\xA1"},
        {10.49, 0, "10\xA1"},
        {M_PI / 2, 0x8000 | 6, "90\xA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[32];
        EXPECT_STREQ(STR_FormatAngle(c.angle, c.flags, text, sizeof text), c.text);
    }
    EXPECT_STREQ(STR_FormatAngle(30.5, 6, nullptr, 0), "30\xA1 30'");
    // Three characters and the terminator fit, so the text ends before the degree sign.
    char small[4];
    EXPECT_STREQ(STR_FormatAngle(123.5, 6, small, sizeof small), "123");
}

TEST_F(StrFormatTest, ParseAngle) {
    struct Case {
        const char* text;
        short result;
        double angle;
    };
    // 10+5 and sqrt(16) are not degree-minute-second text and reach the evaluator that SetUp
    // installs. 1'2' is refused for its second minute mark, and the blank in "5 d" is skipped
    // before the mark is looked at.
    const Case cases[] = {
        {"12d30'15s", 1, 12 + 30 / 60.0 + 15 / 3600.0},
        {"-10 30", 1, -10.5},
        {"45/30", 1, 45.5},
        {"12.5", 1, 12.5},
        {"12\xA1 30'", 1, 12.5},
        {"12\xC2\xB0 15", 1, 12.25},
        {"10 20 30", 1, 10 + 20 / 60.0 + 30 / 3600.0},
        {"10+5", 1, 15},
        {"sqrt(16)", 1, 4},
        {"", 0, 0},
        {"abc", 0, 0},
        {"1'2'", 0, 0},
        {"5 d", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double angle = -99;
        EXPECT_EQ(STR_ParseAngle(c.text, angle, nullptr, nullptr, nullptr), c.result);
        if (c.result) {
            EXPECT_NEAR(angle, c.angle, 1e-12);
        }
    }
    double angle = 0, d = 0, m = 0, s = 0;
    ASSERT_EQ(STR_ParseAngle("12d30'15s", angle, &d, &m, &s), 1);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 15);
    EXPECT_EQ(STR_ParseAngle(nullptr, angle, &d, &m, &s), 0);
}

TEST_F(StrFormatTest, AngleLists) {
    double angles[] = {30.5, 45, -0.25};
    char text[3 * 32];
    EXPECT_EQ(STR_ConverAnglesToString(angles, 3, text), 1);
    EXPECT_STREQ(text, "30\xA1 30';45\xA1;-0\xA1 15'");
    std::strcpy(text, "keep");
    // Having nothing to format counts as success and leaves the text as it was, not even emptied.
    EXPECT_EQ(STR_ConverAnglesToString(nullptr, 3, text), 1);
    EXPECT_EQ(STR_ConverAnglesToString(angles, 0, text), 1);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(STR_ConverAnglesToString(angles, 3, nullptr), 0);

    // Uses each of the three separators. A blank does not split, so 10 30 reaches the angle reader
    // whole and becomes 10.5.
    char list[] = "30;45,10 30\n12d";
    double read[20];
    short count = 0;
    EXPECT_EQ(STR_ConvertStringToAngles(list, read, &count), 1);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(read[0], 30);
    EXPECT_EQ(read[1], 45);
    EXPECT_EQ(read[2], 10.5);
    EXPECT_EQ(read[3], 12);
    char bad[] = "30;x;40";
    EXPECT_EQ(STR_ConvertStringToAngles(bad, read, &count), 0);
    EXPECT_EQ(count, 3);
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += std::to_string(i) + ";";
    // All 20 parts taken are good numbers; the 0 comes from the five left over. read has exactly
    // the 20 slots this needs.
    EXPECT_EQ(STR_ConvertStringToAngles(many.data(), read, &count), 0);
    EXPECT_EQ(count, 20);
    EXPECT_EQ(STR_ConvertStringToAngles(nullptr, read, &count), 0);
}

TEST_F(StrFormatTest, DecToFraction) {
    struct Case {
        double value;
        short code;
        const char *numerator, *denominator, *text;
    };
    // 0.0625 shows the blank that pads a one-digit numerator over a longer denominator. 0.5 at
    // code 7 reduces to 1/2 but keeps three underscores.
    const Case cases[] = {
        {2.5, 3, "1", "2", "1^__ ^2"},
        {2.99, 2, "", "", "3"},
        {0.0625, 4, " 1", "16", " 1^__ ^16"},
        {0.75, 2, "3", "4", "3^_ ^4"},
        {0.5, 7, "1", "2", "1^___ ^2"},
        {0.0078125, 7, " 1", "128", " 1^___ ^128"},
        {-2.5, 3, "", "", ""},
        {2.5, 0, "", "", ""},
        {2.5, 8, "", "", ""},
        {3.0, 3, "", "", ""},
        // The integer part is not cut to 16 bits.
        {40000.5, 1, "1", "2", "1^_ ^2"},
        {70000.99, 2, "", "", "70001"},
        {NAN, 3, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " code " + std::to_string(c.code));
        char numerator[8] = "x", denominator[8] = "x", text[32] = "x";
        STR_DecToFraction(c.value, c.code, numerator, denominator, text);
        EXPECT_STREQ(numerator, c.numerator);
        EXPECT_STREQ(denominator, c.denominator);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(StrFormatTest, FractionToDec) {
    struct Case {
        const char* text;
        short result;
        double value;
    };
    // 7/2/9 uses its first two parts, 70000 is outside the 16-bit range, and 1.5 stops the integer
    // reading at its point.
    const Case cases[] = {
        {"3/4", 1, 0.75}, {"-1/2", 1, -0.5}, {"7/2/9", 1, 3.5}, {"1/0", 0, 0},
        {"3", 0, 0},      {"a/2", 0, 0},     {"70000/2", 0, 0}, {"1.5/2", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        double value = -99;
        EXPECT_EQ(STR_FractionToDec(text.data(), &value), c.result);
        EXPECT_EQ(value, c.result ? c.value : -99);
    }
    double value;
    EXPECT_EQ(STR_FractionToDec(nullptr, &value), 0);
}

TEST_F(StrFormatTest, NumbersIgnoreTheProcessLocale) {
    // Must stay alive for the whole test. The comma preference is not set here, so the expected
    // texts keep the full stop.
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(Format(1.5, 32, 1, 3), "1.50");
    EXPECT_EQ(Format(1234.5, 32, 0, 203), "1234.500");
    char text[32];
    STR_ConvertFloat(2.5, 4, 2, text);
    EXPECT_STREQ(text, "2.5");
    double angle = 0;
    // A plain strtod under such a locale would stop at the full stop and read 12.
    ASSERT_EQ(STR_ParseAngle("12.5", angle, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(angle, 12.5);
    ASSERT_EQ(STR_ParseAngle("12.25d", angle, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(angle, 12.25);
}

} // namespace
