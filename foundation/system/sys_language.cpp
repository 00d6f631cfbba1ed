/*
 * Finds the user's language in the locale environment. One function reduces a value to its code, a
 * second tries the variables in order until one gives a code, and a third keeps that first answer
 * for the rest of the run.
 */
#include "foundation/system/sys_language.h"

#include <cstdlib>

std::string SYS_LanguageFromLocale(const char* value) {
    if (!value) return std::string();
    const std::string list(value);
    std::string::size_type start = 0;
    do {
        const std::string::size_type colon = list.find(':', start);
        const std::string entry = list.substr(start, colon - start);
        start = colon == std::string::npos ? colon : colon + 1;
        if (entry.empty()) continue;
        const std::string code = entry.substr(0, entry.find_first_of("_.@-"));
        // Such an entry ends the search, and later ones are not tried: "C:de" gives an empty
        // result.
        if (code.empty() || code == "C" || code == "POSIX" || code.size() > 31)
            return std::string();
        for (char c : code) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter) return std::string();
        }
        return code;
    } while (start != std::string::npos);
    return std::string();
}

std::string SYS_ReadUserLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string code = SYS_LanguageFromLocale(std::getenv(name));
        if (!code.empty()) return code;
    }
    return std::string();
}

std::string SYS_GetUserLocalLanguage() {
    static const std::string language = SYS_ReadUserLanguage();
    return language;
}
