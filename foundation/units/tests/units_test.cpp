/*
 * Exercises unit conversion, symbol lookup and length formatting through the public calls. The
 * fixture removes the preferences after each test, so a test that never calls SetUnit sees the
 * built-in defaults, inches and a decimal point. No string tables are loaded, so symbols that come
 * from a string id read as empty and only the literal marks can be compared as text.
 */
#include "foundation/units/units.h"

#include "foundation/units/tests/comma_locale.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Each test sets the preferences it needs and leaves them at their defaults.
class UnitsTest : public ::testing::Test {
protected:
    // Without this, a unit or comma set by one test would still hold in the next, and the checks
    // that -1 means inches would fail.
    void TearDown() override { PREFS_CleanUp(); }
    static void SetUnit(short unit, short comma = 0) {
        // The preferences must exist before the two assignments below go through prefs.
        PREFS_Init();
        prefs->m_units->m_unitType = unit;
        prefs->m_local->m_commaAsDecimal = comma;
    }
};

struct UnitRow {
    short id;
    double inchesPerUnit; // 1 for ids whose values pass unchanged
};

// The reference factors are written out here rather than taken from the header's constants, so a
// wrong constant there shows up as a mismatch.
const UnitRow kUnits[] = {
    {0, 1.0},          {1, 1.0}, {2, 12.0}, {3, 12.0},        {4, 1.0 / 25.4},  {5, 1.0 / 2.54},
    {6, 1.0 / 0.0254}, {7, 1.0}, {8, 36.0}, {9, 1.0 / 0.254}, {10, 1.0 / 72.0}, {11, 1.0},
};

TEST_F(UnitsTest, EveryPairOfUnitsConvertsBothWays) {
    for (double x : {1.0, -2.75, 1234.5678, 1e-6}) {
        for (const UnitRow& a : kUnits) {
            for (const UnitRow& b : kUnits) {
                SCOPED_TRACE("from " + std::to_string(a.id) + " to " + std::to_string(b.id));
                double y = UNIT_ConvertTo(UNIT_ConvertFrom(x, a.id), b.id);
                // Going through inches must equal the ratio of the two factors: 1 yard is 36
                // inches, and 36 / 12 gives 3 feet.
                double expected = x * a.inchesPerUnit / b.inchesPerUnit;
                // The tolerance is relative because x runs from 1e-6 to above 1000; fabs keeps it
                // positive for the negative x.
                EXPECT_NEAR(y, expected, std::fabs(expected) * 1e-14);
                double back = UNIT_ConvertTo(UNIT_ConvertFrom(y, b.id), a.id);
                EXPECT_NEAR(back, x, std::fabs(x) * 1e-14);
            }
        }
    }
}

TEST_F(UnitsTest, LengthFactors) {
    EXPECT_EQ(UNIT_ConvertTo(1.0, 4), 25.4);
    EXPECT_EQ(UNIT_ConvertTo(1.0, 5), 2.54);
    EXPECT_EQ(UNIT_ConvertTo(1.0, 6), 0.0254);
    EXPECT_EQ(UNIT_ConvertTo(1.0, 9), 0.254);
    EXPECT_EQ(UNIT_ConvertTo(1.0, 10), 72.0);
    EXPECT_EQ(UNIT_ConvertTo(24.0, 3), 2.0);
    EXPECT_EQ(UNIT_ConvertTo(72.0, 8), 2.0);
    EXPECT_EQ(UNIT_ConvertFrom(25.4, 4), 1.0);
    // -1 is the preference's unit; inches without preferences.
    EXPECT_EQ(UNIT_GetDefUnits(), 1);
    EXPECT_EQ(UNIT_ConvertTo(2.0, -1), 2.0);
    SetUnit(4);
    EXPECT_EQ(UNIT_GetDefUnits(), 4);
    // Doubling a double is exact, so plain equality holds here; the product with -3 further down
    // can round and is compared with EXPECT_DOUBLE_EQ.
    EXPECT_EQ(UNIT_ConvertTo(2.0, -1), 50.8);
    EXPECT_EQ(UNIT_ConvertFrom(50.8, -1), 2.0);
    Pt3D p = UNIT_ConvertXYZTo(Pt3D(1, 2, -3), -1);
    EXPECT_EQ(p.x, 25.4);
    EXPECT_EQ(p.y, 50.8);
    EXPECT_DOUBLE_EQ(p.z, -76.2);
    Pt3D q = UNIT_ConvertXYZFrom(p, 4);
    EXPECT_DOUBLE_EQ(q.x, 1);
    EXPECT_DOUBLE_EQ(q.y, 2);
    EXPECT_DOUBLE_EQ(q.z, -3);
}

TEST_F(UnitsTest, Metric) {
    for (short u = 0; u <= 11; ++u)
        EXPECT_EQ(UNIT_IsMetric(u), u == 4 || u == 5 || u == 6 || u == 9) << u;
    // No preferences exist yet, so -1 resolves to inches, which are not metric.
    EXPECT_EQ(UNIT_IsMetric(-1), 0);
    SetUnit(9);
    EXPECT_EQ(UNIT_IsMetric(-1), 1);
}

TEST_F(UnitsTest, DerivedQuantities) {
    EXPECT_DOUBLE_EQ(UNIT_ConvertToArea(1, 6), 0.00064516);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToArea(1, 4), 645.16);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToArea(144, 3), 1);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToArea(1296, 8), 1);
    // Points scale lengths by 72 but have no area or volume form, so the value comes back
    // unchanged.
    EXPECT_EQ(UNIT_ConvertToArea(5, 10), 5);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToVolume(1, 8), 1.0 / 46656);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToVolume(1728, 2), 1);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToVolume(1, 6), 0.000016387064);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToVolume(1, 5), 2.54 * 2.54 * 2.54);
    EXPECT_EQ(UNIT_ConvertToVolume(5, 10), 5);
    EXPECT_EQ(UNIT_ConvertToVolume(5, 7), 5);
    // A cubic foot holds 12 * 12 * 12 = 1728 cubic inches, so a density grows by the factor that a
    // volume shrinks by. Yards use the same cubic foot.
    EXPECT_DOUBLE_EQ(UNIT_ConvertToDensity(1, 8), 1728);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToDensity(1, 6), 27679.904710203125);
    // A cubic metre holds 1e9 cubic millimetres, hence the metre figure times 1e-9.
    EXPECT_DOUBLE_EQ(UNIT_ConvertToDensity(1, 4), 27679.904710203125e-9);
    EXPECT_DOUBLE_EQ(UNIT_ConvertToMomentOfInertia(1, 8), 1.0 / 144);
    // One pound square inch in kilogram square millimetres.
    EXPECT_DOUBLE_EQ(UNIT_ConvertToMomentOfInertia(1, 4), 0.45359237 * 645.16);
    EXPECT_EQ(UNIT_ConvertToMomentOfInertia(3, 1), 3);
    // The From forms undo the To forms for every unit.
    for (short u = -1; u <= 11; ++u) {
        // The loop starts at -1 so that the preference's unit, inches here, is covered as well.
        SCOPED_TRACE(u);
        EXPECT_DOUBLE_EQ(UNIT_ConvertFromArea(UNIT_ConvertToArea(3.5, u), u), 3.5);
        EXPECT_DOUBLE_EQ(UNIT_ConvertFromVolume(UNIT_ConvertToVolume(3.5, u), u), 3.5);
        EXPECT_DOUBLE_EQ(UNIT_ConvertFromDensity(UNIT_ConvertToDensity(3.5, u), u), 3.5);
    }
    EXPECT_DOUBLE_EQ(KgM3PerLbIn3, 27679.904710203125);
    EXPECT_DOUBLE_EQ(PoundPerKg, 2.2046226218487757);
}

TEST_F(UnitsTest, SymbolsWithoutStringTables) {
    char text[16];
    EXPECT_STREQ(UNIT_GetSymbol(2, 3, text, 8, 0), "'");
    EXPECT_STREQ(UNIT_GetSymbol(1, 3, text, 8, 0), "\"");
    // The mark of unit 3 carries a blank on both sides; stripping removes only the leading one.
    EXPECT_STREQ(UNIT_GetSymbol(3, 3, text, 8, 0), " ' ");
    EXPECT_STREQ(UNIT_GetSymbol(3, 3, text, 8, 1), "' ");
    // Size 2 leaves room for one character and the terminator, so only the leading blank survives.
    // Size 0 below means no limit.
    EXPECT_STREQ(UNIT_GetSymbol(3, 3, text, 2, 0), " ");
    EXPECT_STREQ(UNIT_GetSymbol(3, 3, text, 0, 0), " ' ");
    // Degrees give the same sign for every kind, even for 9, which is not a kind.
    EXPECT_STREQ(UNIT_GetSymbol(7, 1, text, 8, 0), "\xA1");
    EXPECT_STREQ(UNIT_GetSymbol(7, 9, text, 8, 0), "\xA1");
    // String-id texts are empty without string tables.
    std::strcpy(text, "x");
    // The x placed in text beforehand proves that the empty result was really written.
    EXPECT_STREQ(UNIT_GetSymbol(8, 2, text, 8, 0), "");
    std::strcpy(text, "x");
    EXPECT_STREQ(UNIT_GetSymbol(4, 3, text, 8, 0), "");
    // An unknown kind gives an empty text, not an error.
    EXPECT_STREQ(UNIT_GetSymbol(1, 4, text, 8, 0), "");
    EXPECT_EQ(UNIT_GetSymbol(1, 3, nullptr, 8, 0), nullptr);

    std::strcpy(text, "x");
    EXPECT_STREQ(UNIT_GetVolumeSymbol(1, text, 16), "");
    // Degrees and points have no derived quantities, so they get the question marks; a null text
    // returns the constant itself.
    EXPECT_STREQ(UNIT_GetDensitySymbol(7, text, 16), "???");
    EXPECT_STREQ(UNIT_GetMomentOfInertiaSymbol(10, nullptr, 0), "???");
    EXPECT_STREQ(UNIT_GetMomentOfInertiaSymbol(4, nullptr, 0), "");
    EXPECT_STREQ(UNIT_GetDensitySymbol(4, text, 3), "");
    // Size 3 holds two characters and the terminator.
    EXPECT_STREQ(UNIT_GetVolumeSymbol(0, text, 3), "??");
}

TEST_F(UnitsTest, MapSymbolToId) {
    short unit = 99;
    // Without string tables every name is empty, so the first unit tried answers "".
    EXPECT_EQ(UNIT_MapSymbolToId("", unit), 1);
    EXPECT_EQ(unit, 3);
    // The eight units tried before degrees all have empty names here, so only the degree sign
    // matches.
    EXPECT_EQ(UNIT_MapSymbolToId("\xA1", unit), 1);
    EXPECT_EQ(unit, 7);
    unit = 99;
    EXPECT_EQ(UNIT_MapSymbolToId("Cubits", unit), 0);
    // A failed lookup must not touch the caller's unit.
    EXPECT_EQ(unit, 99);
    EXPECT_EQ(UNIT_MapSymbolToId(nullptr, unit), 0);
}

struct FormatCase {
    double inches;
    short unit, kind, precision;
    const char* text;
    short result;
};

TEST_F(UnitsTest, ConvertToString) {
    // 63.5 inches split into 5 feet and a rest of 3.5. Single units are padded to 7 characters,
    // feet and inches are not. Above 1e9 or within 1e-10 of zero the exponent form appears, and
    // its 8 characters exceed the width, so no padding shows. An exact zero has neither symbol nor
    // result 1, whatever the unit.
    const FormatCase cases[] = {
        {63.5, 3, 3, 2,
         "5'\xD1"
         "3.50\"",
         1},
        {24.0, 3, 3, 2, "2'", 1},
        {63.5, 3, 3, -1, "5'", 1}, // no inch part, no separator
        {3.0, 3, 3, 2, "3.00\"", 1},
        {-15.0, 3, 3, 2,
         "-1'\xD1"
         "3.00\"",
         1},
        {1.5, 1, 3, 2, "   1.50\"", 1},
        {36.0, 2, 3, 1, "    3.0'", 1},
        {1.0, 4, 3, 1, "   25.4", 1}, // the millimetre mark is a string-id text
        {2e9, 1, 3, 2, "2.00E+09\"", 1},
        {-3e-12, 1, 3, 1, "-3.0E-12\"", 1},
        {30.0, 7, 3, 1, "   30.0\xA1", 1},
        {0.0, 8, 3, 2, "    0.0", 0},
        {0.0, 1, 3, 2, "    0.0", 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        char text[64] = "";
        EXPECT_EQ(UNIT_ConvertToString(c.inches, c.unit, c.kind, c.precision, text), c.result);
        EXPECT_STREQ(text, c.text);
    }
    // Yards and negative precisions write nothing.
    char text[64] = "keep";
    // The result is 1 although nothing is written: 0 is kept for a null text and an exact zero.
    EXPECT_EQ(UNIT_ConvertToString(36.0, 8, 3, 2, text), 1);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(UNIT_ConvertToString(36.0, 1, 3, -1, text), 1);
    EXPECT_STREQ(text, "keep");
    // Degrees count as handled even without digits, so the empty result is copied over the old
    // text.
    EXPECT_EQ(UNIT_ConvertToString(36.0, 7, 3, -1, text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(UNIT_ConvertToString(1.0, 1, 3, 2, nullptr), 0);
    // A precision beyond what a double holds stays within the caller's text.
    EXPECT_EQ(UNIT_ConvertToString(1.0 / 3.0, 3, 3, 200, text), 1);
    EXPECT_LT(std::strlen(text), 64u);
}

TEST_F(UnitsTest, DecimalComma) {
    SetUnit(1, 1);
    char text[64];
    // Zero takes its own path through the formatter and must still get the comma.
    EXPECT_EQ(UNIT_ConvertToString(0.0, -1, 3, 2, text), 0);
    EXPECT_STREQ(text, "    0,0");
    EXPECT_EQ(UNIT_ConvertToString(63.5, 3, 3, 2, text), 1);
    // The feet are written without decimals, so the only period to replace is the one in the
    // inches.
    EXPECT_STREQ(text, "5'\xD1"
                       "3,50\"");
    EXPECT_EQ(UNIT_ConvertToString(2e9, -1, 3, 2, text), 1);
    EXPECT_STREQ(text, "2,00E+09\"");
}

TEST_F(UnitsTest, FormatsIgnoreTheProcessLocale) {
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    char text[64];
    // No preferences are set, so the period must stay even though the process locale would print a
    // comma.
    UNIT_ConvertToString(1.5, 1, 3, 2, text);
    EXPECT_STREQ(text, "   1.50\"");
}

TEST_F(UnitsTest, NotifyUnitsRunsWithNothingToRefresh) {
    // There is nothing to compare; the test passes when the call returns with no drawing or dialog
    // set up.
    UNIT_NotifyUnits();
}

} // namespace
