/*
 * Checks number formatting and parsing while the process itself uses a decimal comma, and checks
 * truncation at the buffer's end.
 */
#include "foundation/units/cnumber.h"

#include "foundation/units/tests/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CNumberTest, FormatsAndParsesWithAFullStop) {
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the comma locale is in force";

    char text[32];
    // The count is 6 for the padded 1.50, 1 for the bar and 12 for the exponent form.
    EXPECT_EQ(CNUM_Format(text, sizeof text, "%*.*f|%E", 6, 2, 1.5, 25.0), 19);
    EXPECT_STREQ(text, "  1.50|2.500000E+01");
    char* end = nullptr;
    EXPECT_EQ(CNUM_StrToD("2.25x", &end), 2.25);
    EXPECT_STREQ(end, "x");
    // The process locale and the thread's stay as they were.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
}

TEST(CNumberTest, FormatStaysWithinTheBuffer) {
    char text[4] = "abc";
    EXPECT_EQ(CNUM_Format(text, sizeof text, "%d", 123456), 6);
    EXPECT_STREQ(text, "123");
    // Size 0 still reports the one character needed but leaves text alone.
    EXPECT_EQ(CNUM_Format(text, 0, "%d", 7), 1);
    EXPECT_STREQ(text, "123");
}
