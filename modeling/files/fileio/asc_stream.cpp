#include "modeling/files/fileio/asc_stream.h"

#include "modeling/files/fileio/fileio_state.h"
#include "modeling/files/fileio/stream_buffer.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

int8_t asc_Start = 0;
char asc_buf[ASC_LINE_MAX + 1];

namespace {

constexpr long RAW_BYTES_PER_LINE = 40;

std::FILE* fileOf(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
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
    locale_t previous_;
};

void raiseLevel() {
    if (asc_Start < INT8_MAX) ++asc_Start;
}

void lowerLevel() {
    if (asc_Start > INT8_MIN) --asc_Start;
}

void putText(long stream, const char* text) {
    fileio_Put(stream, text, long(std::strlen(text)));
}

void writeIndent(long stream) {
    for (int i = 0; i < asc_Start; ++i)
        fileio_Put(stream, "  ", 2);
}

// A value's text followed by its separator. Numbers are formatted by std::to_chars, which gives
// printf's digits in the C locale ("%hd", "%d", "%ld"; "%W.Pf" padded to its width).
void writeText(long stream, char* text, long n) {
    text[n] = asc_Start > 0 ? ' ' : '\n';
    fileio_Put(stream, text, n + 1);
}

void writeInteger(long stream, long value) {
    if (!fileOf(stream)) return;
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    writeText(stream, text, long(end - text));
}

void writeFixed(long stream, double value, int width, int precision) {
    if (!fileOf(stream)) return;
    // The widest fixed form of a double: 309 digits, the point, the decimals and the sign.
    char digits[400];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (error != std::errc()) return;
    const long n = long(end - digits);
    const long pad = width > n ? width - n : 0;
    char text[sizeof digits + 1];
    std::memset(text, ' ', size_t(pad));
    std::memcpy(text + pad, digits, size_t(n));
    writeText(stream, text, pad + n);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number that starts the text at p (which ends at end), blanks skipped first, parsed as
// the C library's conversions do in the C locale: the characters taken, 0 when none parse.
enum class Kind { integer, hex, single, real };

// A value line is read whole, longer than a text line may be: the widest fixed form of a
// double (309 digits, the point, the decimals and the sign) must read back as it was written.
constexpr long kValueLineMax = 511;

// A plain decimal ("-12.5000", "3", "0.25") whose digits fit the type's significand exactly:
// then one division by an exact power of ten rounds once, to the same value from_chars gives.
// Anything else (exponents, long digit strings, a leading plus) is left to the full parsers.
template <class T> const char* parsePlainDecimal(const char* p, const char* end, T& value) {
    constexpr uint64_t kExact =
        std::is_same_v<T, float> ? (uint64_t(1) << 24) : (uint64_t(1) << 53);
    constexpr int kMaxPower = std::is_same_v<T, float> ? 10 : 22;
    const bool negative = p < end && *p == '-';
    const char* q = negative ? p + 1 : p;
    // Zeros after the last other digit wait in pending: a fraction's trailing zeros then never
    // reach the significand, and no division takes them off again.
    uint64_t digits = 0;
    int significant = 0, decimals = 0, pending = 0;
    bool any = false, point = false;
    auto takeZeros = [&]() {
        significant += pending;
        for (; pending > 0; --pending)
            digits *= 10;
        return significant <= 19;
    };
    for (; q < end; ++q) {
        const char c = *q;
        if (c == '0') {
            any = true;
            if (digits != 0)
                ++pending;
            else if (point)
                ++decimals;
        } else if (c >= '1' && c <= '9') {
            any = true;
            if (point) decimals += pending + 1;
            ++significant;
            if (!takeZeros()) return nullptr;
            digits = digits * 10 + uint64_t(c - '0');
        } else if (c == '.' && !point) {
            if (!takeZeros()) return nullptr;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return nullptr;
    if (q < end && (*q == 'e' || *q == 'E' || *q == 'x' || *q == 'X' || *q == '.')) return nullptr;
    if (!point && !takeZeros()) return nullptr;
    if (digits > kExact || decimals > kMaxPower) return nullptr;
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const T magnitude = T(digits) / T(kPowers[decimals]);
    value = negative ? -magnitude : magnitude;
    return q;
}

template <class T> long parseNumber(const char* p, const char* end, Kind kind, T& value) {
    const char* start = p;
    while (p < end && isBlank(*p))
        ++p;
    if (p == end) return 0;
    if constexpr (std::is_floating_point_v<T>) {
        if (const char* next = parsePlainDecimal(p, end, value)) return long(next - start);
        auto [next, error] = std::from_chars(p, end, value);
        // The C conversion also takes a leading plus, hexadecimal digits and overflowing values.
        if (error == std::errc() && !(next < end && (*next == 'x' || *next == 'X')) && *p != '+')
            return long(next - start);
    } else if (kind == Kind::integer) {
        const char* q = p;
        const bool negative = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        unsigned long magnitude = 0;
        const char* digits = q;
        while (q < end && *q >= '0' && *q <= '9' && q - digits < 18)
            magnitude = magnitude * 10 + unsigned(*q++ - '0');
        if (q > digits && !(q < end && *q >= '0' && *q <= '9')) {
            value = negative ? -long(magnitude) : long(magnitude);
            return long(q - start);
        }
        if (q == digits) return 0;
    } else if (kind == Kind::hex && !(p + 1 < end && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) {
        // Plain hexadecimal digits (the pointers' form), as the C conversion reads them.
        const char* q = p;
        unsigned long magnitude = 0;
        while (q < end && hexDigit(*q) >= 0 && q - p < 15)
            magnitude = magnitude * 16 + unsigned(hexDigit(*q++));
        if (q > p && !(q < end && hexDigit(*q) >= 0)) {
            value = T(magnitude);
            return long(q - start);
        }
    }
    // The rare forms: the token copied with its terminator for the C conversion.
    char token[512];
    long n = 0;
    while (p + n < end && !isBlank(p[n]) && n < long(sizeof token) - 1) {
        token[n] = p[n];
        ++n;
    }
    token[n] = '\0';
    char* stop = token;
    if constexpr (std::is_same_v<T, float>)
        value = strtof_l(token, &stop, cLocale());
    else if constexpr (std::is_same_v<T, double>)
        value = strtod_l(token, &stop, cLocale());
    else if (kind == Kind::hex)
        value = T(strtoul_l(token, &stop, 16, cLocale()));
    else
        value = T(strtol_l(token, &stop, 10, cLocale()));
    if (stop == token) return 0;
    return long(p - start) + long(stop - token);
}

// Inside a block a value is taken straight from the stream (white space and line ends are
// skipped); outside a block it is parsed from the whole next line. A value that does not parse
// reads as 0.
// Through a stream's buffer, inside a block: the number after the blanks, parsed in the window.
template <class T> long scanInWindow(StreamBuffer& b, Kind kind, T& value) {
    for (;;) {
        const long available = b.Ensure(StreamBuffer::kLookahead);
        if (available == 0) {
            b.Getc(); // notes the end of the file
            return 0;
        }
        const char* p = b.Here();
        long i = 0;
        while (i < available && isBlank(p[i]))
            ++i;
        b.Advance(i);
        if (i == available) continue;
        const long n = b.Ensure(StreamBuffer::kLookahead);
        const long taken = parseNumber(b.Here(), b.Here() + n, kind, value);
        b.Advance(taken);
        return taken;
    }
}

// Through a stream's buffer, outside a block: a value line the window holds whole is parsed
// where it stands, as asc_ReadString would have taken it. False, with nothing taken, for a line
// without its end in reach (a long line, the file's last line), which the line reader takes.
template <class T> bool lineInWindow(StreamBuffer& b, Kind kind, T& value, long& taken) {
    if (b.AtEnd()) return false;
    const long available = b.Ensure(kValueLineMax + 2);
    const char* p = b.Here();
    const long limit = available < kValueLineMax + 1 ? available : kValueLineMax + 1;
    long i = 0;
    while (i < limit && p[i] != '\n' && p[i] != '\r')
        ++i;
    if (i == limit) return false;
    taken = parseNumber(p, p + i, kind, value);
    long skip = i + 1; // the line end, and the other half of a two-character one
    if (skip < available && p[skip] == (p[i] == '\r' ? '\n' : '\r')) ++skip;
    b.Advance(skip);
    return true;
}

template <class T> T readValue(long stream, Kind kind) {
    std::FILE* f = fileOf(stream);
    if (!f) return T{};
    T value{};
    long taken = 0;
    StreamBuffer* b = fileio_Buffer(stream);
    if (b && asc_Start > 0) {
        taken = scanInWindow(*b, kind, value);
    } else if (b && lineInWindow(*b, kind, value, taken)) {
    } else if (asc_Start > 0) {
        static const char* const formats[] = {"%ld", "%lX", "%f", "%lf"};
        CLocaleScope c;
        taken = std::fscanf(f, formats[int(kind)], &value) == 1 ? 1 : 0;
    } else {
        char line[kValueLineMax + 1];
        if (asc_ReadString(stream, line, kValueLineMax))
            taken = parseNumber(line, line + std::strlen(line), kind, value);
    }
    if (taken <= 0) {
        fileio_NoteReadFailure();
        return T{};
    }
    return value;
}

// Integers are read at full width and then cut to their size, which gives the results of the
// narrower conversions without their undefined overflow.
long readInteger(long stream) {
    return readValue<long>(stream, Kind::integer);
}

// asc_ReadString through a stream's buffer: the line is taken a run of characters at a time.
bool readLine(StreamBuffer& b, char* buffer, long length) {
    if (b.AtEnd()) return false;
    long count = 0;
    for (;;) {
        if (b.Ensure(1) == 0) {
            b.Getc(); // notes the end of the file
            if (count == 0) {
                buffer[0] = '\0';
                return false;
            }
            break;
        }
        const char* p = b.Here();
        const long available = b.Available();
        const long limit = available < length - count ? available : length - count;
        long i = 0;
        while (i < limit && p[i] != '\n' && p[i] != '\r')
            ++i;
        std::memcpy(buffer + count, p, size_t(i));
        count += i;
        b.Advance(i);
        if (i == available) continue;
        if (i + 1 < available) {
            // The line end (or the dropped character) and the one after it are in the window:
            // the second half of a two-character line end goes with it, anything else stays.
            const char c = p[i];
            const bool pair = (c == '\r' || c == '\n') && p[i + 1] == (c == '\r' ? '\n' : '\r');
            b.Advance(pair ? 2 : 1);
            break;
        }
        // A line end, or a full buffer whose next character is dropped.
        const int c = b.Getc();
        if (c == '\r' || c == '\n') {
            const int next = b.Getc();
            if (next != EOF && next != (c == '\r' ? '\n' : '\r')) b.Ungetc(next);
        }
        break;
    }
    buffer[count] = '\0';
    return true;
}

} // namespace

bool asc_ReadString(long stream, char* buffer, long length) {
    std::FILE* f = fileOf(stream);
    if (!f || !buffer || length < 0) return false;
    if (StreamBuffer* b = fileio_Buffer(stream)) return readLine(*b, buffer, length);
    if (std::feof(f)) return false;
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
    writeInteger(stream, static_cast<signed char>(value));
}
void ASC_write_short(long stream, short value) {
    writeInteger(stream, value);
}
void ASC_write_int(long stream, int32_t value) {
    writeInteger(stream, value);
}
void ASC_write_long(long stream, int32_t value) {
    writeInteger(stream, value);
}
void ASC_write_float(long stream, float value) {
    writeFixed(stream, double(value), 18, 8);
}
void ASC_write_double(long stream, double value) {
    writeFixed(stream, value, 26, 16);
}
void ASC_write_pointer(long stream, uint32_t value) {
    if (!fileOf(stream)) return;
    static const char digits[] = "0123456789ABCDEF";
    char text[9];
    for (int i = 0; i < 8; ++i)
        text[i] = digits[(value >> (4 * (7 - i))) & 15];
    writeText(stream, text, 8);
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
    return readValue<float>(stream, Kind::single);
}
double ASC_read_double(long stream) {
    return readValue<double>(stream, Kind::real);
}
uint32_t ASC_read_pointer(long stream) {
    return static_cast<uint32_t>(readValue<unsigned long>(stream, Kind::hex));
}

void ASC_write_string(long stream, const char* text, long length) {
    if (!fileOf(stream) || !text || length <= 0) return;
    // Never more than the caller's buffer holds, even when it lacks a terminator.
    fileio_Put(stream, text, long(strnlen(text, size_t(length))));
    fileio_PutChar(stream, '\n');
}

long ASC_read_string(long stream, char* buffer, long length) {
    if (!asc_ReadString(stream, buffer, length)) {
        fileio_NoteReadFailure();
        return -1;
    }
    return long(std::strlen(buffer));
}

void ASC_write_rawdata(long stream, const void* bytes, long n) {
    if (!fileOf(stream) || n < 0 || (n > 0 && !bytes)) return;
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
        fileio_Put(stream, line, 2 * count + 1);
        done += count;
        if (count < RAW_BYTES_PER_LINE) break;
    }
}

long ASC_read_rawdata(long stream, void* buffer, long n) {
    if (!fileOf(stream) || !buffer || n < 0) return 0;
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
            c = fileio_Getc(stream);
        } while (c == ' ' || c == '\t');
        if (c == '\r' || c == '\n') {
            fileio_Ungetc(stream, c);
            asc_ReadString(stream, asc_buf, ASC_LINE_MAX);
        } else if (c != EOF) {
            fileio_Ungetc(stream, c);
        }
    }
    return filled;
}

void ASC_write_start(long stream, const char* name) {
    if (!fileOf(stream)) return;
    fileio_PutChar(stream, '\n');
    writeIndent(stream);
    putText(stream, "# ");
    putText(stream, name ? name : "#");
    fileio_PutChar(stream, '\n');
    writeIndent(stream);
    raiseLevel();
}

void ASC_write_end(long stream) {
    if (!fileOf(stream)) return;
    lowerLevel();
    fileio_PutChar(stream, '\n');
    writeIndent(stream);
    putText(stream, "#\n");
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
