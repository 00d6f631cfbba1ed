// The file, memory and virtual-memory callbacks the toolkit binding reads and writes through.
#include "model/exchange/olddxf/adtoolkit.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Gives the stream its own 8 KB block buffer. setvbuf only has a defined effect before the first
// read or write, so this must stay directly after fopen; a null stream from a failed open passes
// through untouched.
FILE* Buffered(FILE* f) {
    if (f) std::setvbuf(f, nullptr, _IOFBF, 8192);
    return f;
}

} // namespace

// Answers null for a null path as well as for a failed open, so a caller has one check to make.
// The mode is binary: line ends reach odior_fgetdxfline as the bytes in the file.
FILE* odior_fopen(const char* path) {
    return path ? Buffered(std::fopen(path, "rb")) : nullptr;
}
FILE* odiow_fopen(const char* path, const char* mode) {
    return path && mode ? Buffered(std::fopen(path, mode)) : nullptr;
}
// A null stream gives EOF here, because fclose itself must not be given one.
int odior_fclose(FILE* f) {
    return f ? std::fclose(f) : EOF;
}
int odiow_fclose(FILE* f) {
    return f ? std::fclose(f) : EOF;
}
size_t odior_fread(void* buf, size_t size, size_t n, FILE* f) {
    return std::fread(buf, size, n, f);
}
size_t odiow_fread(void* buf, size_t size, size_t n, FILE* f) {
    return std::fread(buf, size, n, f);
}
size_t odiow_fwrite(const void* buf, size_t size, size_t n, FILE* f) {
    return std::fwrite(buf, size, n, f);
}
int odiow_fputs(const char* s, FILE* f) {
    return std::fputs(s, f);
}
int odior_fseek(FILE* f, long offset, int whence) {
    return std::fseek(f, offset, whence);
}
int odiow_fseek(FILE* f, long offset, int whence) {
    return std::fseek(f, offset, whence);
}
long odior_ftell(FILE* f) {
    return std::ftell(f);
}
long odiow_ftell(FILE* f) {
    return std::ftell(f);
}
// feof may answer with whatever nonzero int it likes; the comparison makes it exactly 0 or 1
// before it is narrowed to a short.
short odior_feof(FILE* f) {
    return short(std::feof(f) != 0);
}
// Bytes come back as 0 to 255, so a byte of 0xFF is 255 and stays distinct from EOF.
int odior_fgetc(FILE* f) {
    const int c = std::fgetc(f);
    return c == EOF ? EOF : (c & 0xFF);
}
// Measures by seeking to the end and puts the position back, so it can be called in the middle of
// a read. It gives -1 when the stream cannot tell its position or cannot seek.
long odior_flength(FILE* f) {
    const long at = std::ftell(f);
    if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return length;
}
int odior_access(const char* path, int mode) {
    return ::access(path, mode);
}

// Reads one line of a DXF file whatever its line ends are: CR, LF, CR LF or LF CR. The first line
// end character stays in the buffer and the second of a pair is swallowed: "10\r\n" gives "10\r".
// Null means bad arguments or that nothing was left to read.
char* odior_fgetdxfline(char* buffer, int length, FILE* f) {
    if (length <= 0 || !buffer || !f) return nullptr;
    int c = std::fgetc(f);
    if (c == EOF) return nullptr;
    int stored = 0;
    for (;;) {
        buffer[stored++] = char(c);
        if (stored == length) break;
        if (c == '\r' || c == '\n') break;
        c = std::fgetc(f);
        if (c == EOF) break;
    }
    const bool lineEnd = c == '\r' || c == '\n';
    if (c == EOF || stored == length) {
        // The terminator takes the last stored byte: at most length - 1 remain.
        buffer[stored - 1] = '\0';
        // A line end that fell on the last place still goes on to the pair check. With a length of
        // 4 and "abc\r\n" the terminator replaces the CR, and the LF is consumed below, so the
        // next call starts on the next line.
        if (!lineEnd || c == EOF) return buffer;
    } else {
        buffer[stored] = '\0';
    }
    // Looks one character ahead. Two equal line ends are not a pair: in "A\n\nB" the second LF is
    // put back and becomes the empty line of the next call. One character is as much as ungetc
    // guarantees to take back.
    const int next = std::fgetc(f);
    const bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
    if (!pair && next != EOF) std::ungetc(next, f);
    return buffer;
}

void* odmem_malloc(size_t size) {
    return std::malloc(size);
}
void odmem_free(void* p) {
    std::free(p);
}
// Virtual memory is the plain heap here, so there is nothing to set up or tear down; blocks come
// from malloc and go back through free.
short odvm_init() {
    return 1;
}
short odvm_term() {
    return 1;
}
void* odvm_malloc(size_t size) {
    return std::malloc(size);
}
short odvm_free(void* p) {
    std::free(p);
    return 1;
}
// The count is taken by its low 16 bits, so a block has to stay below 65536 bytes: 70000 would
// copy 4464. The two ranges must not overlap, as memcpy requires.
short odvm_readbytes(void* a, const void* b, long count) {
    std::memcpy(a, b, size_t(count & 0xFFFF));
    return 1;
}
short odvm_writebytes(void* a, const void* b, long count) {
    std::memcpy(a, b, size_t(count & 0xFFFF));
    return 1;
}
// Null text is 0.0, and so is text that does not start with a number, since strtod then converts
// nothing. Characters after the number are ignored.
double od_atof(const char* text) {
    return text ? std::strtod(text, nullptr) : 0.0;
}
