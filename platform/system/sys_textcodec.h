#pragma once
// Text encodings at the platform's edges: the system's texts are UTF-8 or Mac Roman bytes; the
// screen and the keyboard speak Unicode.

#include <cstdint>
#include <string>

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool SYS_IsUTF8(const std::string& text);
// Mac Roman bytes as UTF-8.
std::string SYS_MacRomanToUTF8(const std::string& text);
// The Mac Roman byte of a code point; 0 when Mac Roman has none (NUL itself gives 0 too).
unsigned char SYS_UnicodeToMacRoman(uint32_t codePoint);
// UTF-8 text as Mac Roman bytes; characters Mac Roman lacks are left out. The input must be
// well-formed UTF-8 (anything else gives an empty result).
std::string SYS_UTF8ToMacRoman(const std::string& text);
// Decodes well-formed UTF-8 into code points; false (and nothing) for malformed input.
bool SYS_DecodeUTF8(const std::string& text, std::u32string* out);
// Appends the UTF-8 form of a code point.
void SYS_AppendUTF8(uint32_t codePoint, std::string* out);
