/*
 * Reads, splits, compares, copies and edits zero-terminated byte arrays; where a capacity is
 * passed, text that does not fit is cut or refused. No state is kept between calls, apart from the
 * position of the file that STR_ReadString reads. STR_Compare and STR_ICompare share one template
 * that takes the case folding as a parameter, and STR_NCat and STR_ReplaceString rely on
 * STR_NZCopy for bounded, terminated copies. Null texts get a failure value, except in stricmp,
 * which needs two real texts.
 */
#include "foundation/base/strutil.h"

#include <cstdint>
#include <cstring>

namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// strchr also finds the terminator of delimiters, so '\0' is ruled out first. With null delimiters
// a line feed still separates.
bool IsDelimiter(char c, const char* delimiters) {
    return c == '\n' || (delimiters && c != '\0' && std::strchr(delimiters, c));
}

// Returns 1 for equal, unlike strcmp. Fold must leave '\0' alone and map nothing else to it,
// because the whole-text loop tests just a for its end.
template <char (*Fold)(char)> short CompareFolded(const char* a, const char* b, short n) {
    if (n == 0 || !a || !b) return 0;
    if (n < 0) {
        for (;; ++a, ++b) {
            if (Fold(*a) != Fold(*b)) return 0;
            if (*a == '\0') return 1;
        }
    }
    for (short i = 0; i < n; ++i) {
        // With n = 3, "ab" and "abc" meet here at index 2 and give 0; two texts "ab" give 1.
        if (a[i] == '\0' || b[i] == '\0') return a[i] == b[i] ? 1 : 0;
        if (Fold(a[i]) != Fold(b[i])) return 0;
    }
    return 1;
}

char Same(char c) {
    return c;
}

} // namespace

short STR_ReadString(FILE* file, char* text, long size) {
    if (!text) return 0;
    if (size >= 1) text[0] = '\0';
    if (!file || size < 2) return 0;

    // The first character is read apart from the loop, so that the end of the file gives 0 while
    // an empty line gives 1 and "".
    int c = std::fgetc(file);
    if (c == EOF) return 0;
    long n = 0;
    for (; c != EOF; c = std::fgetc(file)) {
        if (c == '\r') {
            // A CR may stand alone, so the byte after it is read and put back unless it is the LF
            // of the same line end.
            int next = std::fgetc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        if (c == '\n') break;
        // Tested after the line ends: with size 4, "abc" followed by CR LF still consumes its line
        // end, and no false empty line follows.
        if (n == size - 1) {
            // No room left: the rest of the line starts the next read.
            std::ungetc(c, file);
            break;
        }
        text[n++] = char(c);
    }
    text[n] = '\0';
    return 1;
}

short STR_ParseStr(const char* text, char (*parts)[STR_TOKEN_SIZE], short* count,
                   const char* delimiters, short maxParts) {
    if (count) *count = 0;
    if (!text || !parts || !count) return 0;
    short stored = 0;
    bool whole = true;
    const char* p = text;
    for (;;) {
        while (*p != '\0' && IsDelimiter(*p, delimiters))
            ++p;
        if (*p == '\0') break;
        const char* start = p;
        while (*p != '\0' && !IsDelimiter(*p, delimiters))
            ++p;
        std::size_t length = std::size_t(p - start);
        // Reached only when another token exists, so delimiters after the last stored token do not
        // count as something left over.
        if (stored >= maxParts) {
            whole = false;
            break;
        }
        if (length > STR_TOKEN_SIZE - 1) {
            length = STR_TOKEN_SIZE - 1;
            whole = false;
        }
        std::memcpy(parts[stored], start, length);
        parts[stored][length] = '\0';
        ++stored;
    }
    *count = stored;
    return whole ? 1 : 0;
}

short STR_Compare(const char* a, const char* b, short n) {
    return CompareFolded<Same>(a, b, n);
}

short STR_ICompare(const char* a, const char* b, short n) {
    return CompareFolded<AsciiUpper>(a, b, n);
}

int stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // The signedness of plain char depends on the platform; the cast fixes the order, so that
        // 0x80 is -128 and sorts before 'a'.
        signed char ca = static_cast<signed char>(AsciiLower(*a));
        signed char cb = static_cast<signed char>(AsciiLower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

short STR_FindStr(const char* text, const char* pattern) {
    if (!text || !pattern) return -1;
    const char* hit = std::strstr(text, pattern);
    // A position that a short cannot hold is answered like a missing pattern.
    if (!hit || hit - text > SHRT_MAX) return -1;
    return short(hit - text);
}

short STR_NZCopy(char* target, const char* source, unsigned size) {
    if (!target || !source || size == 0) return 0;
    std::strncpy(target, source, size - 1);
    target[size - 1] = '\0';
    return 1;
}

short STR_NCat(char* target, const char* source, unsigned size) {
    if (!target || !source || size == 0) return 0;
    // strnlen stops at size, so a target without a terminator is not read beyond its capacity and
    // is refused below.
    std::size_t length = strnlen(target, size);
    if (length >= size - 1) return 0;
    return STR_NZCopy(target + length, source, unsigned(size - length));
}

short STR_StringCopy(char* target, const char* source, short from, short to) {
    if (!target || !source) return 0;
    if (from < 0) from = 0;
    std::size_t n = 0;
    if (to >= from) {
        std::size_t length = std::strlen(source);
        // to is included, hence the + 1. For "abcdef" with 2..100, last is 101, cut to 6, and n =
        // 4 copies "cdef".
        std::size_t last = std::size_t(to) + 1;
        if (last > length) last = length;
        if (std::size_t(from) < last) {
            n = last - std::size_t(from);
            // memmove lets target lie inside source.
            std::memmove(target, source + from, n);
        }
    }
    target[n] = '\0';
    return 1;
}

short STR_ReplaceString(const char* source, char* target, const char* pattern,
                        const char* replacement, unsigned targetSize) {
    if (!source || !target || targetSize == 0) return 0;
    std::size_t sourceLength = std::strlen(source);
    // Writing into an array that source lies in would destroy the text being read.
    auto at = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
    // Two half-open byte ranges overlap when each starts before the other ends. They are compared
    // as integers because ordering pointers into different arrays is unspecified.
    if (at(source) < at(target) + targetSize && at(target) < at(source) + sourceLength + 1)
        return 0;

    // Copied first, so that the refusals below leave source in target.
    STR_NZCopy(target, source, targetSize);
    if (!pattern || *pattern == '\0') return 0;
    const char* hit = std::strstr(source, pattern);
    if (!hit) return 0;
    if (!replacement) replacement = "";

    std::size_t before = std::size_t(hit - source);
    std::size_t patternLength = std::strlen(pattern);
    std::size_t replacementLength = std::strlen(replacement);
    std::size_t afterLength = sourceLength - before - patternLength;
    std::size_t total = before + replacementLength + afterLength;
    // Putting "xyz" for "b" in "abcd" needs 1 + 3 + 2 characters and a terminator, 7 bytes; a
    // target of 6 is refused.
    if (total + 1 > targetSize) return 0;

    std::memcpy(target, source, before);
    std::memcpy(target + before, replacement, replacementLength);
    std::memcpy(target + before + replacementLength, hit + patternLength, afterLength);
    target[total] = '\0';
    return 1;
}

char* STR_SetCase(const char* source, char* target, unsigned short mode) {
    if (!source) return nullptr;
    // With no target the text is changed where it is (the caller's own array).
    char* out = target ? target : const_cast<char*>(source);
    bool afterBlank = true;
    std::size_t i = 0;
    for (; source[i] != '\0'; ++i) {
        char c = source[i];
        if (mode == STR_CASE_LOWER) {
            c = AsciiLower(c);
        } else if (mode == STR_CASE_TITLE) {
            c = afterBlank ? AsciiUpper(c) : AsciiLower(c);
        } else {
            c = AsciiUpper(c);
        }
        afterBlank = source[i] == ' ';
        out[i] = c;
    }
    out[i] = '\0';
    return out;
}

char* STR_SetCase(char* text, unsigned short mode) {
    return STR_SetCase(text, nullptr, mode);
}

char* STR_StripLeading(char* text, char c) {
    if (!text) return nullptr;
    std::size_t skip = 0;
    // Without the test of c, a '\0' would match the terminator and the scan would run past the
    // text.
    while (c != '\0' && text[skip] == c)
        ++skip;
    // The ranges overlap, hence memmove; the + 1 carries the terminator along.
    if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

char* strupr(char* text) {
    if (!text) return nullptr;
    for (char* p = text; *p != '\0'; ++p)
        *p = AsciiUpper(*p);
    return text;
}
