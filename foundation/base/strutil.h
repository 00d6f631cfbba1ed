#pragma once
// Text helpers for the zero-terminated 8-bit character arrays of fixed capacity that most of the
// system passes around: reading lines, splitting into tokens, comparing, copying, appending,
// searching, replacing and changing letter case. Case folding is ASCII only; bytes of 0x80 and
// above are left as they are.

#include <climits>
#include <cstddef>
#include <cstdio>

// Reads one line of at most size - 1 characters into text and terminates it. CR, LF and CR LF
// all end a line; the line-end characters are not stored. A longer line is split without loss:
// the characters that did not fit are left in the file for the next call. Returns 1 when a line
// was read, 0 at the end of the file, for a null file or text, or when size is below 2.
short STR_ReadString(FILE* file, char* text, long size);

// Token slots of STR_ParseStr: at most 79 characters and the terminator.
inline constexpr int STR_TOKEN_SIZE = 80;

// Splits text (which is not changed) into tokens separated by runs of any character of
// delimiters or line feeds; empty tokens are skipped. At most maxParts tokens are stored in
// parts, each cut to 79 characters; count receives the number stored (0 for a null text).
// Returns 1 when every token was stored whole, 0 when one was cut or tokens were left over.
short STR_ParseStr(const char* text, char (*parts)[STR_TOKEN_SIZE], short* count,
                   const char* delimiters, short maxParts);

// The same for an array of slots whose size the compiler knows.
template <std::size_t N>
short STR_ParseStr(const char* text, char (&parts)[N][STR_TOKEN_SIZE], short* count,
                   const char* delimiters) {
    return STR_ParseStr(text, parts, count, delimiters, short(N > SHRT_MAX ? SHRT_MAX : N));
}

// n > 0: the first n characters are equal and, where a text ends before, both end there.
// n < 0: the whole texts are equal. n == 0 or a null text: 0.
short STR_Compare(const char* a, const char* b, short n);
// STR_Compare on the upper-case forms of the characters.
short STR_ICompare(const char* a, const char* b, short n);
// Compares the lower-case forms as signed bytes (bytes of 0x80 and above sort before ASCII):
// -1, 0 or 1.
int stricmp(const char* a, const char* b);
// Position of the first occurrence of pattern in text, -1 when there is none.
short STR_FindStr(const char* text, const char* pattern);

// Copies at most size - 1 characters, zero-fills the rest of the size bytes and always
// terminates at size - 1. 0 for a null pointer or size 0, else 1.
short STR_NZCopy(char* target, const char* source, unsigned size);
// Appends as much of source as fits into target of capacity size. 0 for a null pointer, size 0,
// or a target that already holds size - 1 characters or more; else 1.
short STR_NCat(char* target, const char* source, unsigned size);
// target = characters from..to (both included) of source, terminated; empty when to < from.
// Only characters before the end of source are taken. 0 for a null pointer, else 1.
short STR_StringCopy(char* target, const char* source, short from, short to);

// Replaces the first occurrence of pattern in source by replacement, into target of capacity
// targetSize. Returns 1 when replaced. Returns 0 when source and target overlap (target left
// alone), and when pattern is null, empty or does not occur or the result does not fit: target
// then holds a copy of source (cut to targetSize - 1 characters).
short STR_ReplaceString(const char* source, char* target, const char* pattern,
                        const char* replacement, unsigned targetSize);

template <std::size_t N>
short STR_ReplaceString(const char* source, char (&target)[N], const char* pattern,
                        const char* replacement) {
    return STR_ReplaceString(source, target, pattern, replacement, unsigned(N));
}

// Letter-case modes of STR_SetCase.
enum : unsigned short { STR_CASE_UPPER = 1, STR_CASE_LOWER = 2, STR_CASE_TITLE = 3 };

// Copies source into target (into source itself when target is null) with the case changed:
// mode 2 lower case, mode 3 upper case for the first character and every character after a
// blank and lower case for the others, any other mode upper case. target must hold the whole
// text. Returns the text written (null when source is null).
char* STR_SetCase(const char* source, char* target, unsigned short mode);
char* STR_SetCase(char* text, unsigned short mode);

// Removes the leading characters c (callers pass a blank) in place; returns text.
char* STR_StripLeading(char* text, char c);
// Upper-cases the ASCII letters of text in place; returns text.
char* strupr(char* text);
