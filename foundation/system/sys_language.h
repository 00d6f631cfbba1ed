#pragma once
// The user's language, as the locale environment names it.

#include <string>

// The user's language code ("de", "fr", ...; at most 31 characters), from the first of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one. Read once and remembered; empty when
// none is set (or only the C/POSIX locale).
std::string SYS_GetUserLocalLanguage();

// The language code of one such value: the first non-empty entry of a ":" list, without territory,
// codeset and modifier ("de_DE.UTF-8@euro" gives "de"); empty for "C", "POSIX" and text that
// is not a language code.
std::string SYS_LanguageFromLocale(const char* value);
// SYS_GetUserLocalLanguage without the remembering.
std::string SYS_ReadUserLanguage();
