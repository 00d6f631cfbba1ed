/*
 * Checks how one locale value becomes a code, and then which environment variable wins. The second
 * test changes the environment of the whole process.
 */
#include "foundation/system/sys_language.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SysLanguage, CodeFromLocaleValue) {
    struct Case {
        const char* value;
        const char* code;
    } cases[] = {
        {"de_DE.UTF-8", "de"},
        {"fr", "fr"},
        {"de_DE.UTF-8@euro", "de"},
        {"pt_BR:en", "pt"},
        {":ja_JP", "ja"},
        {"en-US", "en"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {nullptr, ""},
        {"../../etc", ""},
        {"abcdefghijklmnopqrstuvwxyzabcdefg", ""},
    };
    // The last value has 33 letters, over the limit of 31.
    for (const Case& c : cases) {
        EXPECT_EQ(SYS_LanguageFromLocale(c.value), c.code) << (c.value ? c.value : "null");
    }
}

TEST(SysLanguage, EnvironmentOrder) {
    // Empty values count as unset, which removes the influence of the machine's own settings. The
    // variables are then set from weakest to strongest, so each must override those before it.
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "C", 1);
    EXPECT_EQ(SYS_ReadUserLanguage(), "");
    setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(SYS_ReadUserLanguage(), "it");
    setenv("LC_MESSAGES", "es_ES", 1);
    EXPECT_EQ(SYS_ReadUserLanguage(), "es");
    setenv("LC_ALL", "nl_NL", 1);
    EXPECT_EQ(SYS_ReadUserLanguage(), "nl");
    setenv("LANGUAGE", "sv:de", 1);
    EXPECT_EQ(SYS_ReadUserLanguage(), "sv");

    // Read once: later changes of the environment are not seen.
    const std::string first = SYS_GetUserLocalLanguage();
    setenv("LANGUAGE", "fi", 1);
    EXPECT_EQ(SYS_GetUserLocalLanguage(), first);
}
