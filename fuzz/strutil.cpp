// Reads arbitrary bytes as text lines, tokens and replacements. Every line must fit its buffer
// and the lines together must hold every character of the input that is not a line end.
#include "foundation/base/strutil.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Reads the bytes back through a line buffer of the given size, which counts the terminator, and
// joins the pieces for comparison. A line longer than the buffer may arrive in several pieces,
// since only the joined text is compared.
void ReadLines(std::vector<char> bytes, long size) {
    // A zero byte would end strlen early and make the joined text look short, so each becomes an
    // ordinary letter first.
    for (char& c : bytes) {
        if (c == '\0') c = 'N';
    }
    std::string expected;
    for (char c : bytes) {
        if (c != '\r' && c != '\n') expected += c;
    }
    if (bytes.empty()) return;
    FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (!file) return;
    // The extra last byte is a guard: the reader is told of size bytes only, so the '#' must
    // survive each call.
    std::vector<char> text(std::size_t(size) + 1, '#');
    std::string got;
    while (STR_ReadString(file, text.data(), size)) {
        Check(text[std::size_t(size)] == '#');
        const std::size_t length = std::strlen(text.data());
        Check(length + 1 <= std::size_t(size));
        got.append(text.data(), length);
    }
    std::fclose(file);
    Check(got == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Gives 2 to 41, so that there is room for at least one character and its terminator.
    const long lineSize = 2 + data[0] % 40;
    std::vector<char> bytes(data + 1, data + size);
    ReadLines(bytes, lineSize);

    std::string text(bytes.begin(), bytes.end());
    char parts[4][STR_TOKEN_SIZE];
    // Starts out of range, so a call that never sets the count fails the check below.
    short count = -1;
    STR_ParseStr(text.c_str(), parts, &count, " ;,");
    Check(count >= 0 && count <= 4);
    for (short i = 0; i < count; ++i)
        Check(std::strlen(parts[i]) < STR_TOKEN_SIZE);

    // A one-byte input leaves the text empty, so the pattern is empty too; with one or two
    // characters of text only the replacement is empty.
    const std::string pattern = text.substr(0, 2);
    const std::string replacement = text.size() > 2 ? text.substr(2, 3) : std::string();
    const unsigned targetSize = 1 + data[0] % 24;
    std::vector<char> target(targetSize + 1, '#');
    STR_ReplaceString(text.c_str(), target.data(), pattern.c_str(), replacement.c_str(),
                      targetSize);
    Check(target[targetSize] == '#');
    Check(std::memchr(target.data(), '\0', targetSize) != nullptr);

    char copy[32];
    // Both positions shift by the same remainder, so the span stays 21 characters counting both
    // ends: a first byte of 5 asks for 5 to 25. The start may lie past the end of a short text.
    STR_StringCopy(copy, text.c_str(), short(data[0] % 8), short(data[0] % 8 + 20));
    Check(std::strlen(copy) <= 21);
    return 0;
}
