#include "foundation/filestream/asc_stream.h"

#include "foundation/filestream/fileio_state.h"
#include "foundation/filestream/stream_buffer.h"

#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// Each character's value as a hexadecimal digit, -1 for the others.
constexpr auto kHexValues = [] {
    std::array<int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[size_t(c)] = int8_t(c >= '0' && c <= '9'   ? c - '0'
                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                          : -1);
    return values;
}();

int hexDigit(char c) {
    return kHexValues[static_cast<unsigned char>(c)];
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

// Eight characters as one word, the first in the lowest byte.
uint64_t loadEight(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

constexpr uint64_t kEachByte = 0x0101010101010101;

// The bytes of v equal to c, as the top bit of each; exact up to the first such byte.
uint64_t bytesEqual(uint64_t v, unsigned char c) {
    const uint64_t x = v ^ (kEachByte * c);
    return (x - kEachByte) & ~x & (kEachByte << 7);
}

bool eightDigits(uint64_t v) {
    return (((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
            0x3333333333333333);
}

// The value of eight decimal digits, the first the most significant.
uint64_t eightDigitsValue(uint64_t v) {
    v -= 0x3030303030303030;
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FF) * (100 + (uint64_t(1000000) << 32))) +
            (((v >> 16) & 0x000000FF000000FF) * (1 + (uint64_t(10000) << 32)))) >>
           32;
}

[[gnu::noinline]] bool endsAPair(const char* p) {
    return p[1] == (p[0] == '\r' ? '\n' : '\r');
}

// Whether the line end at p is one of a pair ("\r\n" or "\n\r"). Rare in our files: a branch
// the processor runs ahead of, rather than a sum that waits for the characters.
bool pairedLineEnd(const char* p) {
    if (__builtin_expect(p[0] != '\r' && p[1] != '\r', 1)) return false;
    return endsAPair(p);
}

// The index of the first line end ('\n' or '\r') in p[0, n), or n.
long lineEndIn(const char* p, long n) {
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t v = loadEight(p + i);
        if (const uint64_t ends = bytesEqual(v, '\n') | bytesEqual(v, '\r'))
            return i + std::countr_zero(ends) / 8;
    }
    while (i < n && p[i] != '\n' && p[i] != '\r')
        ++i;
    return i;
}

// The index of the first character of p[0, n) that is not blank, or n.
long blanksIn(const char* p, long n) {
    long i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            const uint64_t other = loadEight(p + i) ^ (kEachByte * ' ');
            if (other == 0) {
                i += 8;
                continue;
            }
            i += std::countr_zero(other) / 8;
        }
        if (!isBlank(p[i])) return i;
        ++i;
    }
    return n;
}

constexpr uint64_t kTens[] = {1,
                              10,
                              100,
                              1000,
                              10000,
                              100000,
                              1000000,
                              10000000,
                              100000000,
                              1000000000,
                              10000000000,
                              100000000000,
                              1000000000000,
                              10000000000000,
                              100000000000000,
                              1000000000000000,
                              10000000000000000,
                              100000000000000000,
                              1000000000000000000,
                              10000000000000000000u};

// digits * 10^zeros + d, false when it does not fit 64 bits.
bool appendDigits(uint64_t& digits, int zeros, uint64_t d) {
    if (zeros >= int(std::size(kTens))) return false;
    return !__builtin_mul_overflow(digits, kTens[zeros], &digits) &&
           !__builtin_add_overflow(digits, d, &digits);
}

// A plain decimal ("-12.5000", "3", "0.25", "5.", ".5") whose digits, as one integer, the type
// holds exactly: then one division by an exact power of ten rounds once, to the value strtod
// and strtof give. Anything else (exponents, a leading plus, digits that do not fit) is left to
// the full parsers. The writer's fixed forms take their fraction eight digits at a time.
template <class T> const char* parsePlainDecimal(const char* p, const char* end, T& value) {
    constexpr int kMaxPower = std::is_same_v<T, float> ? 10 : 22;
    const bool negative = p < end && *p == '-';
    const char* q = negative ? p + 1 : p;
    // Zeros after the last other digit wait in zeros: a fraction's trailing zeros then never
    // reach the digits.
    uint64_t digits = 0;
    int zeros = 0, decimals = 0;
    // The whole part: up to 19 digits fit 64 bits.
    const char* whole = q;
    while (q < end && unsigned(*q - '0') < 10)
        ++q;
    if (q - whole > 19) return nullptr;
    for (const char* d = whole; d < q; ++d)
        digits = digits * 10 + uint64_t(*d - '0');
    bool any = q > whole;
    if (q < end && *q == '.') {
        ++q;
        while (end - q >= 8) {
            const uint64_t v = loadEight(q);
            if (!eightDigits(v)) break;
            any = true;
            decimals += 8;
            q += 8;
            if (v == kEachByte * '0') {
                zeros += digits != 0 ? 8 : 0;
            } else {
                if (!appendDigits(digits, zeros + 8, eightDigitsValue(v))) return nullptr;
                zeros = 0;
            }
        }
        for (; q < end && unsigned(*q - '0') < 10; ++q) {
            any = true;
            ++decimals;
            if (*q == '0') {
                zeros += digits != 0;
            } else {
                if (!appendDigits(digits, zeros + 1, uint64_t(*q - '0'))) return nullptr;
                zeros = 0;
            }
        }
        decimals -= zeros; // trailing zeros of the fraction
    }
    if (!any) return nullptr;
    if (q < end && (*q == 'e' || *q == 'E' || *q == 'x' || *q == 'X' || *q == '.')) return nullptr;
    T magnitude = 0;
    if (digits != 0) {
        // Exact when the integer survives the round trip (below 2^63, so the way back is safe).
        constexpr uint64_t kExact = uint64_t(1) << std::numeric_limits<T>::digits;
        if (decimals > kMaxPower ||
            (digits > kExact && (digits >> 63 != 0 || uint64_t(T(digits)) != digits)))
            return nullptr;
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        magnitude = T(digits) / T(kPowers[decimals]);
    }
    value = negative ? -magnitude : magnitude;
    return q;
}

// The forms the quick paths leave: the token copied with its terminator for the C conversion.
template <class T>
[[gnu::noinline]] long parseByTheCLibrary(const char* start, const char* p, const char* end,
                                          Kind kind, T& value) {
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

template <class T> long parseNumber(const char* p, const char* end, Kind kind, T& value) {
    const char* start = p;
    if (p < end && isBlank(*p)) p += blanksIn(p, long(end - p));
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
    return parseByTheCLibrary(start, p, end, kind, value);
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

// parseNumber over p[0, end - p) for a number that starts at p (no blanks before it), with the
// writer's integers and decimals taken first.
template <class T>
[[gnu::always_inline]] inline long numberAt(const char* p, const char* end, Kind kind, T& value) {
    if constexpr (std::is_integral_v<T>) {
        // Room for a sign, 18 digits and the character after them: no end to look for.
        if (kind == Kind::integer && end - p >= 20) {
            const bool negative = *p == '-';
            const char* digits = p + (negative || *p == '+');
            const char* q = digits;
            unsigned long magnitude = 0;
            while (unsigned(*q - '0') < 10 && q - digits < 18)
                magnitude = magnitude * 10 + unsigned(*q++ - '0');
            if (q > digits && unsigned(*q - '0') >= 10) {
                value = negative ? -long(magnitude) : long(magnitude);
                return long(q - p);
            }
        } else if (kind == Kind::hex && end - p >= 17 && !(p[0] == '0' && (p[1] | 0x20) == 'x')) {
            // The pointers' plain hexadecimal digits, 15 at most and the character after them.
            const char* q = p;
            unsigned long magnitude = 0;
            while (hexDigit(*q) >= 0 && q - p < 15)
                magnitude = magnitude * 16 + unsigned(hexDigit(*q++));
            if (q > p && hexDigit(*q) < 0) {
                value = T(magnitude);
                return long(q - p);
            }
        }
        return parseNumber(p, end, kind, value);
    } else {
        if (const char* next = parsePlainDecimal(p, end, value)) return long(next - p);
        return parseNumber(p, end, kind, value);
    }
}

// The window holds the value and all the parsers may look at: the number is taken where it
// stands, with no refill, exactly as scanInWindow and lineInWindow would take it. False, with
// nothing taken, for anything else (near the window's end, a value that does not parse), which
// the long way then reads and reports.
template <class T>
[[gnu::always_inline]] inline bool quickInWindow(StreamBuffer& b, Kind kind, T& value) {
    const long available = b.Available();
    const char* p = b.Here();
    long taken;
    if (asc_Start > 0) {
        // Inside a block a value follows its separator, or a line end and an indent.
        const long room = available - StreamBuffer::kLookahead;
        if (room <= 1) return false;
        const long blanks = !isBlank(p[0]) ? 0 : !isBlank(p[1]) ? 1 : blanksIn(p, room);
        if (blanks == room) return false;
        taken = numberAt(p + blanks, p + blanks + StreamBuffer::kLookahead, kind, value);
        if (taken <= 0) return false;
        taken += blanks;
    } else {
        if (available < kValueLineMax + 2 || b.AtEnd()) return false;
        // A value line is blanks, the number and the line end, as a rule: no line end can come
        // before the one after the number then.
        long i = 0;
        while (p[i] == ' ' && i < kValueLineMax - 8) {
            const uint64_t other = loadEight(p + i) ^ (kEachByte * ' ');
            if (other != 0) {
                i += std::countr_zero(other) / 8;
                break;
            }
            i += 8;
        }
        while (i < kValueLineMax && p[i] == ' ')
            ++i;
        long n = 0;
        if (!isBlank(p[i]) && (n = numberAt(p + i, p + available, kind, value)) > 0 &&
            i + n <= kValueLineMax && (p[i + n] == '\n' || p[i + n] == '\r')) {
            i += n;
        } else {
            i = lineEndIn(p, kValueLineMax + 1);
            if (i == kValueLineMax + 1 || parseNumber(p, p + i, kind, value) <= 0) return false;
        }
        taken = i + 1;
        if (pairedLineEnd(p + i)) ++taken;
    }
    b.Advance(taken);
    return true;
}

template <class T> [[gnu::noinline]] T readValueLongWay(long stream, Kind kind) {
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

template <class T> T readValue(long stream, Kind kind) {
    if (StreamBuffer* b = fileio_Buffer(stream)) {
        T value;
        if (quickInWindow(*b, kind, value)) return value;
    }
    return readValueLongWay<T>(stream, kind);
}

// Integers are read at full width and then cut to their size, which gives the results of the
// narrower conversions without their undefined overflow.
long readInteger(long stream) {
    return readValue<long>(stream, Kind::integer);
}

// asc_ReadString through a stream's buffer: the line is taken a run of characters at a time.
bool readLine(StreamBuffer& b, char* buffer, long length) {
    if (b.AtEnd()) return false;
    // A line whose end the window holds, with the character after it: copied in one go.
    if (const char* p = b.Here(); b.Available() > length + 1) {
        const long i = lineEndIn(p, length + 1);
        if (i <= length) {
            std::memcpy(buffer, p, size_t(i));
            buffer[i] = '\0';
            b.Advance(pairedLineEnd(p + i) ? i + 2 : i + 1);
            return true;
        }
    }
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

namespace {

// The length of a line of at most ASC_LINE_MAX characters at p and of its line end (one
// character, or a pair), or 0 when its end is not within reach. The window holds p[0, 2 *
// ASC_LINE_MAX + 4).
long shortLineAt(const char* p, long& length) {
    // The rest of a line a block's values or its start left: nothing, or their separator.
    if (p[0] == '\n' && p[1] != '\r') return length = 0, 1;
    if (p[0] == ' ' && p[1] == '\n' && p[2] != '\r') return length = 1, 2;
    length = lineEndIn(p, ASC_LINE_MAX + 1);
    if (length > ASC_LINE_MAX) return 0;
    return pairedLineEnd(p + length) ? length + 2 : length + 1;
}

// Two asc_ReadString calls into asc_buf, which keeps the second line. Lines whose ends the
// window holds are taken at once: the whole buffer's worth is copied (the window has it) and
// cut at the line's end. False when the file ends before the second line: the block's marker
// is missing, and a block cut short there is no whole block.
bool readBlockLines(long stream) {
    if (StreamBuffer* b = fileio_Buffer(stream);
        b && !b->AtEnd() && b->Available() >= 2 * ASC_LINE_MAX + 4) {
        const char* p = b->Here();
        long first, second;
        if (const long skip = shortLineAt(p, first)) {
            if (const long next = shortLineAt(p + skip, second)) {
                std::memcpy(asc_buf, p + skip, sizeof asc_buf);
                asc_buf[second] = '\0';
                b->Advance(skip + next);
                return true;
            }
        }
    }
    asc_ReadString(stream, asc_buf, ASC_LINE_MAX);
    return asc_ReadString(stream, asc_buf, ASC_LINE_MAX);
}

} // namespace

void ASC_read_start(long stream) {
    if (!fileOf(stream)) return;
    // The rest of the current line, then "# name".
    if (!readBlockLines(stream)) fileio_NoteReadFailure();
    raiseLevel();
}

void ASC_read_end(long stream) {
    if (!fileOf(stream)) return;
    // The rest of the current line, then "#": a file ending before it cut the block's last
    // value, which may have lost digits.
    if (!readBlockLines(stream)) fileio_NoteReadFailure();
    lowerLevel();
}
