/*
 * Checks how lengths and angles become dimension text. Lengths go in as inches and are converted
 * to the unit asked for, so 1.0 gives "25.4" in millimetres. Tables of cases drive
 * DIMEN_ValueToString for decimal text and CalcFractionString for a whole, a numerator and a
 * denominator; DIMEN_GetStrFromValue takes its switches from a dimension, and DIMEN_ParseString
 * cuts a text around its placeholder. Unit -1 and the decimal comma are read from the shared
 * prefs, which the fixture sets up before a test writes to them.
 */
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/ndim.h"

#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DimenFormatTest : public ::testing::Test {
protected:
    void SetUp() override { PREFS_Init(); }
    void TearDown() override { PREFS_CleanUp(); }
};

// Puts showUnits last so that it can default to 0, while DIMEN_ValueToString takes it second. The
// buffer starts as "garbage", so an expected empty text proves that the call wrote one.
std::string Format(short units, double value, short kind, short decimals, short leading,
                   short trailing, short showUnits = 0) {
    char out[64] = "garbage";
    DIMEN_ValueToString(units, showUnits, value, kind, decimals, out, leading, trailing);
    return out;
}

struct ValueCase {
    char const* name;
    // Units: 1 inches, 2 feet, 3 feet and inches, 4 millimetres, 5 centimetres, 8 yards.
    short units;
    double value;
    // Kind 1 is a length and 2 an angle. For an angle, decimals picks the form: 0 whole degrees, 1
    // minutes, 2 seconds, 3 and 4 decimal degrees.
    short kind, decimals, leading, trailing;
    char const* expected;
};

// Worked rows: 0.005 inch is 0.127 mm, "0.13" at two decimals; 45.5125 degrees is 45 degrees and
// 30.75 minutes, so 30' 45". A value that rounds to zero loses its minus sign. The feet and inches
// texts are split into two literals because the hex escape would otherwise take in the digit 6
// that follows.
const ValueCase kValues[] = {
    {"value kept whole", 1, 2.5, 1, 3, 1, 1, "2.500"},
    {"no leading zero to drop", 1, 2.5, 1, 3, 0, 1, "2.500"},
    {"trailing zeros dropped", 1, 2.5, 1, 3, 1, 0, "2.5"},
    {"half inch without leading zero", 1, 0.5, 1, 3, 0, 1, ".500"},
    {"half inch without either zero", 1, 0.5, 1, 3, 0, 0, ".5"},
    {"negative without leading zero", 1, -0.25, 1, 2, 0, 1, "-.25"},
    {"whole number loses its point", 1, 3.0, 1, 3, 1, 0, "3"},
    {"tolerance", 1, 0.005, 1, 3, 0, 1, ".005"},
    {"upper limit", 1, 2.505, 1, 3, 0, 0, "2.505"},
    {"lower limit", 1, 2.495, 1, 3, 0, 0, "2.495"},
    {"metric tolerance", 4, 0.005, 1, 2, 1, 0, "0.13"},
    {"metric tolerance without leading zero", 4, 0.005, 1, 2, 0, 0, ".13"},
    {"zero metric", 4, 0.0, 1, 3, 0, 0, "0"},
    {"zero inches", 1, 0.0, 1, 3, 0, 0, ".0"},
    {"zero with both zeros", 1, 0.0, 1, 3, 1, 1, "0.0"},
    {"rounded to zero keeps its digit", 1, 0.2, 1, 0, 0, 0, "0"},
    {"negative rounded to zero", 1, -0.2, 1, 0, 0, 0, "0"},
    {"negative zero decimals", 1, -0.001, 1, 2, 0, 0, ".0"},
    {"millimetres without symbol", 4, 2.5, 1, 1, 1, 1, "63.5"},
    {"feet are decimal feet", 2, 168.0, 1, 2, 1, 1, "14.00"},
    {"feet and inches", 3, 18.0, 1, 2, 1, 1,
     "1'\xD1"
     "6.00\""},
    {"feet and inches keep zeros", 3, 18.0, 1, 2, 1, 0,
     "1'\xD1"
     "6.00\""},
    {"whole feet", 3, 24.0, 1, 2, 1, 1, "2'"},
    {"below a foot no symbol", 3, 6.0, 1, 2, 1, 1, "6.00"},
    {"decimals out of range count as 0", 1, 2.6, 1, 9, 1, 1, "3"},
    {"tiny value in exponent form keeps its exponent", 1, 1e-11, 1, 2, 1, 0, "1.00E-11"},
    {"angle whole degrees", 1, 45.5, 2, 0, 1, 1, "46\xA1"},
    {"angle minutes", 1, 45.5, 2, 1, 1, 1, "45\xA1 30'"},
    {"angle seconds dropped when zero", 1, 45.5, 2, 2, 1, 1, "45\xA1 30'"},
    {"angle seconds", 1, 45.5125, 2, 2, 1, 1, "45\xA1 30' 45\""},
    {"angle decimal", 1, 45.5, 2, 3, 1, 1, "45.5\xA1"},
    {"angle decimal trailing zeros", 1, 45.5, 2, 4, 1, 0, "45.5\xA1"},
    {"angle decimal whole", 1, 45.0, 2, 4, 1, 0, "45\xA1"},
    {"angle zero keeps its digit", 1, 0.0, 2, 0, 0, 0, "0\xA1"},
    {"negative angle", 1, -30.0, 2, 0, 1, 1, "-30\xA1"},
    {"unknown kind", 1, 2.5, 3, 3, 1, 1, ""},
    {"yards have no text", 8, 2.5, 1, 3, 1, 1, ""},
    {"unit 0 has no text", 0, 2.5, 1, 3, 1, 1, ""},
    {"unit above 10 has no text", 11, 2.5, 1, 3, 1, 1, ""},
};

TEST_F(DimenFormatTest, ValuesFollowUnitsDecimalsAndZeroSwitches) {
    for (ValueCase const& c : kValues) {
        SCOPED_TRACE(c.name);
        // showUnits stays 0 here, yet texts with a feet part carry their marks; inches below a
        // foot get none, as in "6.00".
        EXPECT_EQ(Format(c.units, c.value, c.kind, c.decimals, c.leading, c.trailing), c.expected);
    }
}

TEST_F(DimenFormatTest, SymbolsAndDefaultUnits) {
    EXPECT_EQ(Format(1, 2.5, 1, 1, 1, 1, 1), "2.5\"");
    EXPECT_EQ(Format(3, 6.0, 1, 1, 1, 1, 1), "6.0\"");
    prefs->m_units->m_unitType = 4;
    EXPECT_EQ(Format(-1, 1.0, 1, 1, 1, 1), "25.4");
    // The default unit is resolved before zero is written: millimetres give "0", where inches with
    // the same switches give ".0".
    EXPECT_EQ(Format(-1, 0.0, 1, 1, 0, 0), "0");
}

// A length as a dimension shows its value: its own units, or the drawing's for -1.
TEST_F(DimenFormatTest, ADimensionWritesALengthInItsUnitsDecimalsAndZeros) {
    prefs->m_units->m_unitType = 4;
    struct Case {
        const char* name;
        short units, decimals, leading, trailing;
        double value;
        const char* expected;
    } const cases[] = {
        {"the drawing's millimetres", -1, 1, 1, 1, 1.0, "25.4"},
        {"its own inches", 1, 3, 1, 1, 2.5, "2.500"},
        {"no leading zero", 1, 2, 0, 1, 0.5, ".50"},
        {"no trailing zeros", 1, 3, 1, 0, 2.5, "2.5"},
        {"centimetres", 5, 2, 1, 1, 1.0, "2.54"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DimenClass d;
        d.dimData.displayUnits = c.units;
        d.dimData.dimNumDecimals = c.decimals;
        d.dimData.dimLeadingZeros = c.leading;
        d.dimData.dimTrailingZeros = c.trailing;
        char out[64] = "garbage";
        EXPECT_TRUE(DIMEN_GetStrFromValue(&d, c.value, out));
        EXPECT_EQ(std::string(out), c.expected);
    }
    EXPECT_TRUE(DIMEN_GetStrFromValue(nullptr, 1.0, nullptr));
}

TEST_F(DimenFormatTest, DecimalCommaKeepsTrailingZeros) {
    prefs->m_local->m_commaAsDecimal = 1;
    // Trailing zeros are switched off, but the comma form keeps them; with a point the same call
    // gives "2.5". The leading zero switch still works.
    EXPECT_EQ(Format(1, 2.5, 1, 3, 1, 0), "2,500");
    EXPECT_EQ(Format(1, 0.5, 1, 3, 0, 1), ",500");
}

TEST_F(DimenFormatTest, NullOutputIsIgnored) {
    DIMEN_ValueToString(1, 0, 2.5, 1, 3, nullptr, 1, 1);
}

struct FractionCase {
    char const* name;
    // Precision is the power of two of the finest denominator: 4 gives sixteenths, so the half in
    // 1.5 is 8/16 and is reduced to 1/2.
    short units, precision;
    double value;
    short feetInches;
    char const *whole, *numerator, *denominator;
};

// Rounding can carry: 2.97 is 47.52 sixteenths, taken as 48, which is 3 with no fraction. 36.4 in
// feet and inches leaves 0.4 inch, 6.4 sixteenths, so 6/16 or 3/8. A one-digit numerator over 16
// gets a blank in front. Negative values are rounded to a whole number, or give empty texts in
// feet and inches.
const FractionCase kFractions[] = {
    {"one and a half", 1, 4, 1.5, 0, "1", "1", "2"},
    {"sixteenths with a blank", 1, 4, 0.1875, 0, "", " 3", "16"},
    {"eighths", 1, 3, 0.375, 0, "", "3", "8"},
    {"exact whole", 1, 4, 2.0, 0, "2", "", ""},
    {"rounds up to the next whole", 1, 4, 2.97, 0, "3", "", ""},
    {"precision 0 rounds", 1, 0, 2.6, 0, "3", "", ""},
    {"unknown precision rounds", 1, 9, 2.4, 0, "2", "", ""},
    {"negative rounds", 1, 4, -2.5, 0, "-3", "", ""},
    {"negative small rounds to zero", 1, 4, -0.3, 0, "0", "", ""},
    {"feet and inches", 3, 4, 30.0, 1, "2' 6", "", ""},
    {"whole feet and a fraction", 3, 4, 36.4, 1, "3'", "3", "8"},
    {"below a foot", 3, 4, 6.5, 1, "6", "1", "2"},
    {"feet and inches round up", 3, 4, 35.99, 1, "3'", "", ""},
    {"negative feet and inches", 3, 4, -30.0, 1, "", "", ""},
    {"feet are never split as inches", 2, 4, 168.0, 1, "14", "", ""},
    {"feet with a fraction", 2, 2, 171.0, 1, "14", "1", "4"},
    {"millimetres", 4, 1, 1.0, 0, "25", "1", "2"},
};

TEST_F(DimenFormatTest, FractionsSplitIntoWholeNumeratorAndDenominator) {
    for (FractionCase const& c : kFractions) {
        SCOPED_TRACE(c.name);
        char whole[100] = "x", numerator[100] = "x", denominator[100] = "x";
        CalcFractionString(c.units, c.precision, whole, c.value, numerator, denominator,
                           c.feetInches);
        EXPECT_STREQ(whole, c.whole);
        EXPECT_STREQ(numerator, c.numerator);
        EXPECT_STREQ(denominator, c.denominator);
    }
}

TEST_F(DimenFormatTest, HugeValuesStayInsideTheirTexts) {
    char whole[100], numerator[100], denominator[100];
    // Written out, 1e300 has 301 digits, more than the buffers hold, so the text has to be
    // bounded. NaN gives an empty whole part.
    CalcFractionString(1, 4, whole, 1e300, numerator, denominator, 0);
    EXPECT_LT(std::string(whole).size(), 100u);
    CalcFractionString(1, 4, whole, 0.0 / 0.0, numerator, denominator, 0);
    EXPECT_STREQ(whole, "");
    EXPECT_EQ(Format(1, 1e300, 1, 6, 1, 1).substr(0, 5), "1.000");
}

TEST_F(DimenFormatTest, TextsSplitAtTheirLastPlaceholder) {
    struct Case {
        char const *text, *prefix, *main, *suffix;
    } const cases[] = {
        {"R#", "R", "#", ""},       {"2X # TYP", "2X ", "#", " TYP"},
        {"P#Q#R", "P#Q", "#", "R"}, {"TYP", "", "TYP", ""},
        {"", "", "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        // The call gets a writable copy of its own, since a string literal must not be modified.
        // Without a placeholder the whole text counts as main.
        std::string text = c.text;
        char main[16], prefix[16], suffix[16];
        DIMEN_ParseString(text.data(), main, prefix, suffix);
        EXPECT_STREQ(prefix, c.prefix);
        EXPECT_STREQ(main, c.main);
        EXPECT_STREQ(suffix, c.suffix);
    }
}

} // namespace
