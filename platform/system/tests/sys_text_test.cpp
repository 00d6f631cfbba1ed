/*
 * Checks text conversion between UTF-8, UTF-16 and Mac Roman, first through a string object and
 * then through the codec functions. The object takes a text in one encoding and hands it out in
 * others by implicit conversion to a pointer, where null means there is no such form. Bad input is
 * answered with -50, and a new text makes the earlier conversions obsolete.
 */
#include "platform/system/cfstrclass.h"
#include "platform/system/sys_textcodec.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlatformString, Utf8WithMacRomanFallback) {
    CFStrClass s;
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    EXPECT_EQ(static_cast<const unsigned short*>(s), nullptr);
    EXPECT_EQ(s.CreateWithCString(nullptr), -50);
    EXPECT_FALSE(s.HasText());

    ASSERT_EQ(s.CreateWithCString("\xa9"), 0); // not UTF-8: Mac Roman ©
    EXPECT_STREQ(static_cast<const char*>(s), "\xc2\xa9");
    // Length counts UTF-16 units, not bytes: the sign takes two bytes in UTF-8 but is one unit.
    EXPECT_EQ(s.Length(), 1);

    ASSERT_EQ(s.CreateWithCString("Stra\xc3\x9f"
                                  "e"),
              0);
    EXPECT_STREQ(static_cast<const char*>(s), "Stra\xc3\x9f"
                                              "e");
    const unsigned short* units = s;
    ASSERT_EQ(s.Length(), 6);
    EXPECT_EQ(units[4], 0xDF);
    const unsigned char* pascal = s;
    ASSERT_NE(pascal, nullptr);
    // The first byte holds the count, and it counts UTF-8 bytes: seven here, against six units,
    // because the sharp s takes two.
    EXPECT_EQ(pascal[0], 7);
    EXPECT_EQ(std::memcmp(pascal + 1,
                          "Stra\xc3\x9f"
                          "e",
                          7),
              0);

    // A new text replaces every earlier conversion.
    ASSERT_EQ(s.CreateWithCString(""), 0);
    // An empty text is still a text, so its conversions are valid pointers, unlike the null ones
    // of the fresh object above.
    EXPECT_STREQ(static_cast<const char*>(s), "");
    const unsigned short* none = s;
    EXPECT_NE(none, nullptr);
    EXPECT_EQ(s.Length(), 0);

    // The Pascal form is refused from 255 bytes on; 254 is the longest that is given out.
    const std::string longText(255, 'x');
    s.CreateWithCString(longText.c_str());
    EXPECT_EQ(static_cast<const unsigned char*>(s), nullptr);
    s.CreateWithCString(std::string(254, 'x').c_str());
    EXPECT_NE(static_cast<const unsigned char*>(s), nullptr);

    s.Release();
    EXPECT_FALSE(s.HasText());
    EXPECT_EQ(s.length, 0);
}

TEST(PlatformString, FromUtf16) {
    CFStrClass s;
    // Four units but three characters: the middle two are a surrogate pair for U+1F600, which
    // becomes a single four-byte sequence in UTF-8.
    const unsigned short text[] = {'A', 0xD83D, 0xDE00, 0x20AC};
    ASSERT_EQ(s.CreateWithCharacters(text, 4), 0);
    EXPECT_STREQ(static_cast<const char*>(s), "A\xf0\x9f\x98\x80\xe2\x82\xac");
    EXPECT_EQ(s.Length(), 4);
    const unsigned short* back = s;
    EXPECT_EQ(back[1], 0xD83D);
    EXPECT_EQ(back[2], 0xDE00);

    // Half a surrogate pair has no UTF-8 form, so a low half alone and a high half at the end are
    // both refused.
    const unsigned short lone[] = {'a', 0xDC00};
    EXPECT_EQ(s.CreateWithCharacters(lone, 2), -50);
    const unsigned short cut[] = {0xD800};
    EXPECT_EQ(s.CreateWithCharacters(cut, 1), -50);
    // A null pointer fails even with a count of 0, while a valid pointer with that count gives the
    // empty text.
    EXPECT_EQ(s.CreateWithCharacters(nullptr, 0), -50);
    EXPECT_EQ(s.CreateWithCharacters(text, -1), -50);
    EXPECT_EQ(s.CreateWithCharacters(text, 0), 0);
    EXPECT_STREQ(static_cast<const char*>(s), "");
}

TEST(TextCodec, MacRomanRoundTripAndMalformedUtf8) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    const std::string utf8 = SYS_MacRomanToUTF8(all);
    EXPECT_TRUE(SYS_IsUTF8(utf8));
    EXPECT_EQ(SYS_UTF8ToMacRoman(utf8), all);
    EXPECT_EQ(SYS_UnicodeToMacRoman(0x00B0), 0xA1);
    EXPECT_EQ(SYS_UnicodeToMacRoman(0x2014), 0xD1);
    // 0 means that Mac Roman has no such character; in a whole string such a character is left
    // out, as below.
    EXPECT_EQ(SYS_UnicodeToMacRoman(0x4E2D), 0);
    EXPECT_EQ(SYS_UTF8ToMacRoman("a\xe4\xb8\xad"
                                 "b"),
              "ab");

    // In order: two overlong forms, a surrogate, a value above U+10FFFF, two sequences cut short,
    // a continuation byte on its own, and a byte that UTF-8 never uses.
    for (const char* bad : {"\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc3",
                            "\xe2\x82", "\x80", "\xff"})
        EXPECT_FALSE(SYS_IsUTF8(bad)) << bad;
    EXPECT_TRUE(SYS_IsUTF8("\xf4\x8f\xbf\xbf"));
    EXPECT_EQ(SYS_UTF8ToMacRoman("\xc3"), "");
}
