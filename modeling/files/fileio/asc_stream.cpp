#include "modeling/files/fileio/asc_stream.h"

#include "modeling/files/fileio/fileio_state.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <locale.h>

int8_t asc_Start = 0;
char asc_buf[ASC_LINE_MAX + 1];

namespace {

constexpr long RAW_BYTES_PER_LINE = 40;

std::FILE* fileOf(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}

// Makes one formatted call in the C locale on this thread only, so a user's LC_NUMERIC (a decimal
// comma) never reaches a file and the process locale is never switched.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t previous_;
};

void raiseLevel() {
    if (asc_Start < INT8_MAX) ++asc_Start;
}

void lowerLevel() {
    if (asc_Start > INT8_MIN) --asc_Start;
}

void writeIndent(std::FILE* f) {
    for (int i = 0; i < asc_Start; ++i)
        std::fputs("  ", f);
}

template <class T> void writeValue(long stream, const char* format, T value) {
    std::FILE* f = fileOf(stream);
    if (!f) return;
    {
        CLocaleScope c;
        std::fprintf(f, format, value);
    }
    std::putc(asc_Start > 0 ? ' ' : '\n', f);
}

// Inside a block a value is scanned straight from the file (white space and line ends are
// skipped); outside a block it is parsed from the whole next line. A value that does not parse
// reads as 0.
template <class T> T readValue(long stream, const char* format) {
    std::FILE* f = fileOf(stream);
    if (!f) return T{};
    T value{};
    int parsed = 0;
    CLocaleScope c;
    if (asc_Start > 0)
        parsed = std::fscanf(f, format, &value);
    else if (asc_ReadString(stream, asc_buf, ASC_LINE_MAX))
        parsed = std::sscanf(asc_buf, format, &value);
    if (parsed != 1) {
        fileio_NoteReadFailure();
        return T{};
    }
    return value;
}

// Integers are scanned at full width and then cut to their size, which gives the results of the
// narrower conversions without their undefined overflow.
long readInteger(long stream) {
    return readValue<long>(stream, "%ld");
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

bool asc_ReadString(long stream, char* buffer, long length) {
    std::FILE* f = fileOf(stream);
    if (!f || !buffer || length < 0 || std::feof(f)) return false;
    long count = 0;
    for (;;) {
        int c = std::getc(f);
        if (c == EOF) {
            if (count == 0) {
                buffer[0] = '\0';
                return false;
            }
            break;
        }
        if (c == '\r' || c == '\n') {
            int next = std::getc(f);
            if (next != EOF && next != (c == '\r' ? '\n' : '\r')) std::ungetc(next, f);
            break;
        }
        if (count == length) break; // the line goes on: this character is dropped
        buffer[count++] = char(c);
    }
    buffer[count] = '\0';
    return true;
}

long ASC_open_file(const char* path, short kind) {
    asc_Start = 0;
    if (!path) return 0;
    return reinterpret_cast<long>(std::fopen(path, kind == 4 ? "r" : "w+"));
}

void ASC_close_file(long stream) {
    asc_Start = 0;
    if (std::FILE* f = fileOf(stream)) std::fclose(f);
}

void ASC_write_char(long stream, char value) {
    writeValue(stream, "%hd", short(static_cast<signed char>(value)));
}
void ASC_write_short(long stream, short value) {
    writeValue(stream, "%hd", value);
}
void ASC_write_int(long stream, int32_t value) {
    writeValue(stream, "%d", int(value));
}
void ASC_write_long(long stream, int32_t value) {
    writeValue(stream, "%ld", long(value));
}
void ASC_write_float(long stream, float value) {
    writeValue(stream, "%18.8f", double(value));
}
void ASC_write_double(long stream, double value) {
    writeValue(stream, "%26.16lf", value);
}
void ASC_write_pointer(long stream, uint32_t value) {
    writeValue(stream, "%08X", unsigned(value));
}

char ASC_read_char(long stream) {
    return static_cast<char>(static_cast<short>(readInteger(stream)));
}
short ASC_read_short(long stream) {
    return static_cast<short>(readInteger(stream));
}
int32_t ASC_read_int(long stream) {
    return static_cast<int32_t>(readInteger(stream));
}
int32_t ASC_read_long(long stream) {
    return static_cast<int32_t>(readInteger(stream));
}
float ASC_read_float(long stream) {
    return readValue<float>(stream, "%f");
}
double ASC_read_double(long stream) {
    return readValue<double>(stream, "%lf");
}
uint32_t ASC_read_pointer(long stream) {
    return static_cast<uint32_t>(readValue<unsigned long>(stream, "%lX"));
}

void ASC_write_string(long stream, const char* text, long length) {
    std::FILE* f = fileOf(stream);
    if (!f || !text || length <= 0) return;
    // Never more than the caller's buffer holds, even when it lacks a terminator.
    std::fprintf(f, "%.*s\n", int(length < INT_MAX ? length : INT_MAX), text);
}

long ASC_read_string(long stream, char* buffer, long length) {
    if (!asc_ReadString(stream, buffer, length)) {
        fileio_NoteReadFailure();
        return -1;
    }
    return long(std::strlen(buffer));
}

void ASC_write_rawdata(long stream, const void* bytes, long n) {
    std::FILE* f = fileOf(stream);
    if (!f || n < 0 || (n > 0 && !bytes)) return;
    static const char digits[] = "0123456789ABCDEF";
    const auto* in = static_cast<const unsigned char*>(bytes);
    char line[2 * RAW_BYTES_PER_LINE + 1];
    long done = 0;
    // Full lines of 40 bytes, then the rest on a line of its own (empty when nothing is left).
    for (;;) {
        long count = n - done < RAW_BYTES_PER_LINE ? n - done : RAW_BYTES_PER_LINE;
        for (long i = 0; i < count; ++i) {
            line[2 * i] = digits[in[done + i] >> 4];
            line[2 * i + 1] = digits[in[done + i] & 15];
        }
        line[2 * count] = '\n';
        std::fwrite(line, 1, size_t(2 * count + 1), f);
        done += count;
        if (count < RAW_BYTES_PER_LINE) break;
    }
}

long ASC_read_rawdata(long stream, void* buffer, long n) {
    std::FILE* f = fileOf(stream);
    if (!f || !buffer || n < 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    long filled = 0;
    bool garbled = false;
    while (filled < n && !garbled && asc_ReadString(stream, asc_buf, ASC_LINE_MAX)) {
        for (const char* p = asc_buf; *p && filled < n;) {
            if (*p == ' ' || *p == '\t') { // the separator or indent the block put before the data
                ++p;
                continue;
            }
            int high = hexDigit(p[0]);
            int low = high < 0 ? -1 : hexDigit(p[1]);
            if (low < 0) {
                garbled = true;
                break;
            }
            out[filled++] = static_cast<unsigned char>(high * 16 + low);
            p += 2;
        }
    }
    if (filled < n) {
        fileio_NoteReadFailure();
    } else if (n % RAW_BYTES_PER_LINE == 0) {
        // The writer ends such a block with an empty last line (for 0 bytes: the end of the
        // current line); take it too, so that a line value or a block end read next does not
        // get it instead.
        int c;
        do {
            c = std::getc(f);
        } while (c == ' ' || c == '\t');
        if (c == '\r' || c == '\n') {
            std::ungetc(c, f);
            asc_ReadString(stream, asc_buf, ASC_LINE_MAX);
        } else if (c != EOF) {
            std::ungetc(c, f);
        }
    }
    return filled;
}

void ASC_write_start(long stream, const char* name) {
    std::FILE* f = fileOf(stream);
    if (!f) return;
    std::putc('\n', f);
    writeIndent(f);
    std::fputs("# ", f);
    std::fputs(name ? name : "#", f);
    std::putc('\n', f);
    writeIndent(f);
    raiseLevel();
}

void ASC_write_end(long stream) {
    std::FILE* f = fileOf(stream);
    if (!f) return;
    lowerLevel();
    std::putc('\n', f);
    writeIndent(f);
    std::fputs("#\n", f);
}

void ASC_read_start(long stream) {
    if (!fileOf(stream)) return;
    asc_ReadString(stream, asc_buf, ASC_LINE_MAX); // the rest of the current line
    asc_ReadString(stream, asc_buf, ASC_LINE_MAX); // "# name"
    raiseLevel();
}

void ASC_read_end(long stream) {
    if (!fileOf(stream)) return;
    asc_ReadString(stream, asc_buf, ASC_LINE_MAX); // the rest of the current line
    lowerLevel();
    asc_ReadString(stream, asc_buf, ASC_LINE_MAX); // "#"
}
