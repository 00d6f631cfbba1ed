/*
 * Checks the text helpers mostly with tables of inputs and expected results, each row labelled in
 * the failure message. Reading goes through real temporary files, so that put-back characters and
 * file positions are tested as well. Writes beyond a capacity are caught by guard bytes placed
 * behind the target, and reads beyond a source by a heap array of exact size. Return values are
 * checked together with the text left behind, because several refusals still write to the target.
 */
#include "foundation/base/strutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// unique_ptr does not call its deleter for a null pointer, so fclose always gets an open file.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File FileWith(const std::string& bytes) {
    // tmpfile opens in binary mode, so CR and LF arrive unchanged, and the file disappears when it
    // is closed.
    File file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // A stream needs repositioning between writing and reading, and the reader must start at the
    // first byte.
    std::rewind(file.get());
    return file;
}

// Every line STR_ReadString gives, until it returns 0.
std::vector<std::string> ReadAll(const std::string& bytes, long size) {
    File file = FileWith(bytes);
    // Eight bytes more than the reader is told about; the one at index size must still be '#'
    // after each call.
    std::vector<char> buffer(std::size_t(size) + 8, '#');
    std::vector<std::string> lines;
    while (STR_ReadString(file.get(), buffer.data(), size)) {
        EXPECT_EQ(buffer[std::size_t(size)], '#') << "wrote past size";
        lines.emplace_back(buffer.data());
        // Ends the loop if the reader keeps returning 1 without making progress.
        if (lines.size() > 100) break;
    }
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(StrReadString, LineEndsAndSplitting) {
    struct Case {
        const char* name;
        std::string bytes;
        long size;
        Lines lines;
    } cases[] = {
        {"mixed line ends", "x\r\ny\rz", 80, {"x", "y", "z"}},
        {"empty file", "", 80, {}},
        {"empty lines kept", "a\n\nb\n", 80, {"a", "", "b"}},
        {"CR CR is two lines", "a\r\rb", 80, {"a", "", "b"}},
        {"line of size - 1 is whole", "abc\r\ndef", 4, {"abc", "def"}},
        {"line of size - 1 at end of file", "abc", 4, {"abc"}},
        {"long line split without loss", "abcdefgh\n", 4, {"abc", "def", "gh"}},
        {"split just before a line end", "abcd\r\nef", 4, {"abc", "d", "ef"}},
        {"smallest useful size", "ab\n", 2, {"a", "b"}},
    };
    // For "abcdefgh" with size 4 each read takes at most three characters, giving "abc", "def" and
    // "gh" with nothing dropped.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.bytes, c.size), c.lines) << c.name;
    }
}

TEST(StrReadString, RefusesWhatItCannotRead) {
    // The old content shows that the text is emptied even when there is no file to read.
    char text[8] = "stale";
    EXPECT_EQ(STR_ReadString(nullptr, text, 8), 0);
    EXPECT_STREQ(text, "");
    File file = FileWith("abc\n");
    // Neither this call nor the one with size 1 may take a character from the file; the last read
    // still finds "abc" complete.
    EXPECT_EQ(STR_ReadString(file.get(), nullptr, 8), 0);
    // A single byte holds only the terminator: no progress could be made.
    char one[1] = {'x'};
    EXPECT_EQ(STR_ReadString(file.get(), one, 1), 0);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(STR_ReadString(file.get(), text, 8), 1);
    EXPECT_STREQ(text, "abc");
}

TEST(StrParseStr, Tokens) {
    struct Case {
        const char* text;
        const char* delimiters;
        Lines tokens;
    } cases[] = {
        {"a;;b", ";", {"a", "b"}},
        {"  one two\nthree ", " ", {"one", "two", "three"}},
        {"x,y;z", ",;", {"x", "y", "z"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"a b\nc", nullptr, {"a b", "c"}},
    };
    for (const Case& c : cases) {
        // The array form of STR_ParseStr is used, which takes the limit of 8 slots from the type.
        char parts[8][STR_TOKEN_SIZE];
        // Starts at -1 so that a count of 0 for an empty text must really have been written.
        short count = -1;
        // Texts without a single token also give 1, since nothing was cut or left over.
        EXPECT_EQ(STR_ParseStr(c.text, parts, &count, c.delimiters), 1) << c.text;
        ASSERT_EQ(count, short(c.tokens.size())) << c.text;
        for (short i = 0; i < count; ++i)
            EXPECT_EQ(parts[i], c.tokens[std::size_t(i)]) << c.text;
    }
}

TEST(StrParseStr, StaysInsideTheCallersSlots) {
    // Both members are char arrays, so canary directly follows the slots and a third token would
    // land in it.
    struct {
        char parts[2][STR_TOKEN_SIZE];
        char canary[STR_TOKEN_SIZE];
    } slots;
    std::memset(slots.canary, 'C', sizeof slots.canary);
    short count = 0;
    // "three" is found when both slots are taken, which stops the parse with 0 and keeps the first
    // two tokens.
    EXPECT_EQ(STR_ParseStr("one two three four", slots.parts, &count, " "), 0);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(slots.parts[0], "one");
    EXPECT_STREQ(slots.parts[1], "two");
    for (char c : slots.canary)
        ASSERT_EQ(c, 'C');

    // A token of 100 characters is cut to 79 and turns the result to 0, but parsing continues and
    // "next" is stored whole.
    const std::string longToken(100, 'k');
    char parts[4][STR_TOKEN_SIZE];
    EXPECT_EQ(STR_ParseStr((longToken + " next").c_str(), parts, &count, " "), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(parts[0]), std::string(79, 'k'));
    EXPECT_STREQ(parts[1], "next");

    EXPECT_EQ(STR_ParseStr(nullptr, parts, &count, " "), 0);
    // The count is cleared before the text is checked, so the 2 from the call above does not
    // survive.
    EXPECT_EQ(count, 0);
    // The fifth argument selects the pointer form, which allows a limit of 0: the first token
    // already finds no room.
    EXPECT_EQ(STR_ParseStr("a b", parts, &count, " ", 0), 0);
    EXPECT_EQ(count, 0);
}

TEST(StrCompare, PrefixAndWholeText) {
    struct Case {
        const char* a;
        const char* b;
        // A positive n compares a prefix: "abc" and "abd" agree for 2. An n beyond both ends still
        // succeeds for equal texts, as with "ab" and 5.
        short n;
        short expected;
    } cases[] = {
        {"abc", "abd", 2, 1}, {"ab", "abc", 3, 0},   {"ab", "ab", 5, 1},   {"", "", -1, 1},
        {"abc", "abc", 0, 0}, {"abc", "abd", -1, 0}, {"abc", "ab", -1, 0}, {"Ab", "ab", 2, 0},
        {nullptr, "a", 1, 0}, {"a", nullptr, -1, 0},
    };
    for (const Case& c : cases) {
        // Streaming a null character pointer is undefined, so the message puts a word in its
        // place.
        EXPECT_EQ(STR_Compare(c.a, c.b, c.n), c.expected)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null") << " n=" << c.n;
    }
    EXPECT_EQ(STR_ICompare("Layer", "LAYER", -1), 1);
    EXPECT_EQ(STR_ICompare("Layer", "LAYERS", -1), 0);
    // The texts differ at index 2, which n = 2 leaves out and n = 3 includes.
    EXPECT_EQ(STR_ICompare("abX", "ABy", 2), 1);
    EXPECT_EQ(STR_ICompare("abX", "ABy", 3), 0);
}

TEST(StrCompare, StricmpOrder) {
    EXPECT_EQ(stricmp("abc", "ABD"), -1);
    EXPECT_EQ(stricmp("ABD", "abc"), 1);
    EXPECT_EQ(stricmp("", ""), 0);
    EXPECT_EQ(stricmp("Section", "sECTION"), 0);
    // At index 2 the terminator meets 'c', and 0 is the smaller value, so a prefix sorts first.
    EXPECT_EQ(stricmp("ab", "abc"), -1);
    // Signed bytes: 0x80 and above sort before ASCII letters.
    EXPECT_EQ(stricmp("\x80", "a"), -1);
    // Only ASCII letters fold.
    EXPECT_NE(stricmp("\xC4", "\xE4"), 0);
}

TEST(StrFindStr, Positions) {
    EXPECT_EQ(STR_FindStr("abcabc", "ca"), 2);
    EXPECT_EQ(STR_FindStr("abc", "z"), -1);
    EXPECT_EQ(STR_FindStr("abc", "abc"), 0);
    EXPECT_EQ(STR_FindStr(nullptr, "a"), -1);
}

TEST(StrCopy, NZCopyFillsAndTerminates) {
    char target[8];
    std::memset(target, 'X', sizeof target);
    // Size 4 allows three characters and the terminator; the byte at index 4 lies outside and
    // keeps its 'X'.
    EXPECT_EQ(STR_NZCopy(target, "abcdef", 4), 1);
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(target[4], 'X');
    std::memset(target, 'X', sizeof target);
    EXPECT_EQ(STR_NZCopy(target, "ab", 6), 1);
    // Compared with an explicit length of 6, because a comparison of C strings would stop at the
    // first zero and miss the filling.
    EXPECT_EQ(std::string(target, 6), std::string("ab\0\0\0\0", 6));
    EXPECT_EQ(target[6], 'X');
    EXPECT_EQ(STR_NZCopy(target, "ab", 0), 0);
    EXPECT_EQ(STR_NZCopy(nullptr, "ab", 4), 0);
}

TEST(StrCopy, NCatAppendsWhatFits) {
    struct Case {
        const char* start;
        const char* source;
        // The capacity told to the function, smaller than the real array: "ab" in 4 leaves room
        // for "c" and the terminator, while "abc" in 4 is already full.
        unsigned size;
        short result;
        const char* expected;
    } cases[] = {
        {"abc", "d", 4, 0, "abc"}, {"ab", "cdef", 4, 1, "abc"},  {"", "xyz", 8, 1, "xyz"},
        {"ab", "", 8, 1, "ab"},    {"abc", "de", 8, 1, "abcde"},
    };
    for (const Case& c : cases) {
        char target[16] = {};
        std::strcpy(target, c.start);
        EXPECT_EQ(STR_NCat(target, c.source, c.size), c.result) << c.start << "+" << c.source;
        EXPECT_STREQ(target, c.expected);
    }
    // A target with no terminator inside its capacity is not read past it.
    char full[4] = {'a', 'b', 'c', 'd'};
    // The scan stops at 4 without finding a terminator, and 4 is not below size - 1, so nothing is
    // written.
    EXPECT_EQ(STR_NCat(full, "x", 4), 0);
}

TEST(StrCopy, StringCopyStaysInsideTheSource) {
    struct Case {
        short from;
        // The last position is included. A start of -5 counts as 0 and gives "ab", while an end
        // before the start, or a start beyond the text, gives an empty result that still counts as
        // success.
        short to;
        const char* expected;
    } cases[] = {
        {1, 3, "bcd"}, {0, 0, "a"}, {3, 1, ""}, {2, 100, "cdef"}, {10, 20, ""}, {-5, 1, "ab"},
    };
    // Exactly sized on the heap, so a read past the end is caught by the sanitizers.
    std::unique_ptr<char[]> source(new char[7]);
    std::memcpy(source.get(), "abcdef", 7);
    for (const Case& c : cases) {
        char target[16];
        EXPECT_EQ(STR_StringCopy(target, source.get(), c.from, c.to), 1);
        EXPECT_STREQ(target, c.expected) << c.from << ".." << c.to;
    }
    char target[4];
    EXPECT_EQ(STR_StringCopy(target, nullptr, 0, 1), 0);
}

TEST(StrReplaceString, ReplacesFirstOccurrenceWithinCapacity) {
    char target[16];
    // Just the first "x" is replaced; the second one stays.
    EXPECT_EQ(STR_ReplaceString("axbx", target, "x", "yy"), 1);
    EXPECT_STREQ(target, "ayybx");
    EXPECT_EQ(STR_ReplaceString("axbx", target, "q", "yy"), 0);
    EXPECT_STREQ(target, "axbx");
    // A null replacement acts as an empty one, so the pattern is simply removed.
    EXPECT_EQ(STR_ReplaceString("a-b", target, "-", nullptr), 1);
    EXPECT_STREQ(target, "ab");
    EXPECT_EQ(STR_ReplaceString("abc", target, "", "z"), 0);
    EXPECT_STREQ(target, "abc");

    // A result that does not fit is refused, and the target stays terminated inside its size.
    struct {
        char target[6];
        char canary[4];
    } small;
    std::memset(small.canary, 'C', sizeof small.canary);
    // The result "axyzcd" needs 7 bytes with its terminator and the target has 6, so the target
    // gets the unchanged source.
    EXPECT_EQ(STR_ReplaceString("abcd", small.target, "b", "xyz"), 0);
    EXPECT_STREQ(small.target, "abcd");
    // Here not even the source fits, and its copy is cut to five characters.
    EXPECT_EQ(STR_ReplaceString("abcdefghij", small.target, "j", "k"), 0);
    EXPECT_STREQ(small.target, "abcde");
    // "axycd" and its terminator take exactly 6 bytes, the largest result that is accepted.
    EXPECT_EQ(STR_ReplaceString("abcd", small.target, "b", "xy"), 1);
    EXPECT_STREQ(small.target, "axycd");
    for (char c : small.canary)
        EXPECT_EQ(c, 'C');
}

TEST(StrReplaceString, RefusesOverlappingArrays) {
    char text[16] = "axbx";
    EXPECT_EQ(STR_ReplaceString(text, text, "x", "yy", sizeof text), 0);
    EXPECT_STREQ(text, "axbx");
    char buffer[16] = "__axbx";
    // The source starts two bytes into the target, so even the initial copy would overwrite text
    // still to be read; the call returns before writing.
    EXPECT_EQ(STR_ReplaceString(buffer + 2, buffer, "x", "y", sizeof buffer), 0);
    EXPECT_STREQ(buffer, "__axbx");
}

TEST(StrSetCase, Modes) {
    char target[32];
    EXPECT_STREQ(STR_SetCase("hello big WORLD", target, STR_CASE_TITLE), "Hello Big World");
    EXPECT_STREQ(STR_SetCase("hello big WORLD", target, STR_CASE_UPPER), "HELLO BIG WORLD");
    EXPECT_STREQ(STR_SetCase("hello big WORLD", target, STR_CASE_LOWER), "hello big world");
    // 7 is none of the named modes and falls through to upper case.
    EXPECT_STREQ(STR_SetCase("Mixed", target, 7), "MIXED");
    // A writable array, because the two-argument form changes the text where it is and returns the
    // same pointer.
    char text[] = "two  words";
    EXPECT_EQ(STR_SetCase(text, STR_CASE_TITLE), text);
    // The second blank does not end the state set by the first, so "words" still gets its capital.
    EXPECT_STREQ(text, "Two  Words");
    EXPECT_EQ(STR_SetCase(nullptr, target, 1), nullptr);
}

TEST(StrEdit, StripLeadingAndUpper) {
    char text[] = "   padded ";
    EXPECT_EQ(STR_StripLeading(text, ' '), text);
    EXPECT_STREQ(text, "padded ");
    char none[] = "x";
    EXPECT_STREQ(STR_StripLeading(none, ' '), "x");
    char blanks[] = "   ";
    // When each character is stripped, the terminator alone is moved to the front.
    EXPECT_STREQ(STR_StripLeading(blanks, ' '), "");
    char word[] = "abc\xE4z";
    // The byte 0xE4 passes through unchanged, and the letter after it is still converted.
    EXPECT_STREQ(strupr(word), "ABC\xE4Z");
    EXPECT_EQ(strupr(nullptr), nullptr);
}
