/*
 * Turns numbers, angles and fractions into display text and reads angles and fractions back.
 * Decimal numbers are written with a full stop and trimmed first; the comma the preferences may
 * ask for comes last, and angle and fraction texts do not get it. Formatting an angle and
 * splitting an evaluated one both use str_AngleToDMS, which drops the sign, so the sign has to be
 * taken from the angle itself. Angle text is tried as degrees, minutes and seconds before it is
 * tried as an expression. The list functions loop over the single-angle ones.
 */
#include "foundation/textformat/strformat.h"

#include "foundation/base/exprhooks.h"
#include "foundation/base/strutil.h"
#include "foundation/units/cnumber.h"
#include "foundation/units/unitprefs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr short kBufferSize = 32;
constexpr char kDegreeSign = '\xA1';
constexpr double kRadToDeg = 57.29577951308232;
constexpr short kDefaultPlaces = 3;

bool commaAsDecimal() {
    return UNIT_PrefCommaAsDecimal();
}

short preferencePlaces() {
    return UNIT_PrefDecimalDigits(kDefaultPlaces);
}

void applyCommaRule(char* text) {
    if (!commaAsDecimal()) return;
    for (char* p = text; *p; ++p)
        if (*p == '.') *p = ',';
}

// Fixed style with the trim that keeps one zero after the last other digit.
void formatFixed(char* text, short size, double value, short places, short trim) {
    CNUM_Format(text, static_cast<std::size_t>(size), "%*.*f", size - 2, places, value);
    std::size_t n = std::strlen(text);
    if (trim && n > 0 && text[n - 1] == '0' && places > 1) {
        // The last character goes while the one before it is also 0, so 1.500 becomes 1.50, and
        // 12.000 becomes 12.0, where the point stops the loop.
        while (n > 3 && text[n - 2] == '0')
            text[--n] = '\0';
    }
}

} // namespace

char* STR_Format(double value, char* text, short size, short trim, short places) {
    // Separate from the static buffer in STR_FormatAngle, so a call here without a buffer leaves
    // an angle text held there intact.
    static char buffer[kBufferSize];
    if (!text || size < 2) {
        text = buffer;
        size = kBufferSize;
    }
    bool general = places >= 200;
    if (general) places = static_cast<short>(places - 200);
    if (places == 0)
        places = preferencePlaces();
    else if (places < 0)
        places = std::max<short>(static_cast<short>(-places), preferencePlaces());
    if (places >= size) places = static_cast<short>(size - 2);
    if (places < 0) places = 0;

    // Values too large for the field become its largest power of ten, of either sign.
    double limit = std::pow(10.0, size - places - 2);
    value = std::clamp(value, -limit, limit);

    bool fixed = true;
    if (general) {
        // Without an exponent this text is replaced by the fixed form below: 2.5 with 3 digits
        // ends as 2.500, not 2.50.
        CNUM_Format(text, static_cast<std::size_t>(size), "%#*.*g", size - 2, places, value);
        if (std::strchr(text, 'e')) {
            fixed = false;
            // Larger values get a second try with one more digit. 1234.5 needs an exponent with 3
            // digits but not with 4, so it goes to the fixed form as 1234.500; 1.5e20 still needs
            // one and takes the longer 1.500e+20.
            if (value > 1.0 || value < -1.0) {
                char retry[kBufferSize * 8];
                std::size_t retrySize = std::min<std::size_t>(sizeof retry, size);
                CNUM_Format(retry, retrySize, "%#*.*g", size - 2, places + 1, value);
                if (std::strchr(retry, 'e'))
                    std::strcpy(text, retry);
                else
                    fixed = true;
            }
        }
    }
    if (fixed) formatFixed(text, size, value, places, trim);

    STR_StripLeading(text, ' ');
    applyCommaRule(text);
    return text[0] ? text : nullptr;
}

short STR_ConvertFloat(double value, short width, short precision, char* text) {
    if (precision > width || !text) return 0;
    std::size_t size = static_cast<std::size_t>(std::max<short>(width, 31)) + 1;
    CNUM_Format(text, size, "%*.*f", width, precision, value);
    std::size_t n = std::strlen(text);
    // Must run before the comma rule: the loop stops at a full stop, and with a comma already in
    // place 12,000 would be cut down to "12,".
    while (n > 3 && text[n - 1] == '0' && text[n - 2] != '.')
        text[--n] = '\0';
    applyCommaRule(text);
    return 1;
}

double str_AngleToDMS(double degrees, double* d, double* m, double* s) {
    // Hundredths of an arc second, in 64 bits so the rounding step cannot wrap.
    double hundredths = std::fabs(degrees) * 360000.0;
    uint64_t h = 0;
    // A NaN fails both comparisons and leaves h at 0.
    if (hundredths >= 4294967295.0)
        h = 4294967295u;
    else if (hundredths > 0.0)
        h = static_cast<uint64_t>(hundredths);
    // Rounds a begun second up, counted in whole hundredths: 29.99999999 gives 10799999, then
    // 10800098, which divides into 30 degrees, 0 minutes and 0 seconds.
    h += 99;
    uint64_t dd = h / 360000;
    h -= dd * 360000;
    uint64_t mm = h / 6000;
    h -= mm * 6000;
    uint64_t ss = h / 100;
    if (d) *d = static_cast<double>(dd);
    if (m) *m = static_cast<double>(mm);
    if (s) *s = static_cast<double>(ss);
    return static_cast<double>(dd);
}

char* STR_FormatAngle(double angle, unsigned flags, char* text, short size) {
    static char buffer[kBufferSize];
    if (!text || size < 2) {
        text = buffer;
        size = kBufferSize;
    }
    if (flags & STR_ANGLE_RADIANS) angle *= kRadToDeg;
    double dd, mm, ss;
    str_AngleToDMS(angle, &dd, &mm, &ss);
    long d = static_cast<long>(dd), m = static_cast<long>(mm), s = static_cast<long>(ss);
    if (flags & STR_ANGLE_DROP_ZERO) {
        // Seconds are tested first because dropping them turns on the minutes for the next test:
        // 30.0 falls to minutes, then to degrees alone.
        if ((flags & STR_ANGLE_SECONDS) && s == 0)
            flags = (flags & ~STR_ANGLE_SECONDS) | STR_ANGLE_MINUTES;
        if ((flags & STR_ANGLE_MINUTES) && m == 0) flags &= ~STR_ANGLE_MINUTES;
    }
    // Taken from the angle because the parts are magnitudes; -0.25 has 0 degrees, which could not
    // carry the minus.
    const char* sign = angle < 0 ? "-" : "";
    auto out = static_cast<std::size_t>(size);
    if (flags & STR_ANGLE_SECONDS) {
        CNUM_Format(text, out, "%s%ld%c %ld' %ld\"", sign, d, kDegreeSign, m, s);
    } else if (flags & STR_ANGLE_MINUTES) {
        if (s >= 30 && ++m == 60) {
            ++d;
            m = 0;
        }
        CNUM_Format(text, out, "%s%ld%c %ld'", sign, d, kDegreeSign, m);
    } else {
        if (s >= 30) ++m;
        if (m >= 30) ++d;
        CNUM_Format(text, out, "%s%ld%c", sign, d, kDegreeSign);
    }
    return text[0] ? text : nullptr;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An unsigned integer, or a decimal number when a full stop follows the digits.
bool readNumber(const char*& p, double& value) {
    // p moves only on success. A number must start with a digit, so .5 fails here and is left to
    // the expression reader.
    const char* q = p;
    while (isDigit(*q))
        ++q;
    if (q == p) return false;
    if (*q == '.') {
        ++q;
        while (isDigit(*q))
            ++q;
    }
    std::string number(p, q);
    value = CNUM_StrToD(number.c_str(), nullptr);
    p = q;
    return true;
}

// Degrees, minutes and seconds; false when the text is not in that form.
bool parseDMS(const char* p, double parts[3], bool& negative) {
    // The part that a number without a mark fills next: 0 degrees, 1 minutes, 2 seconds.
    int current = 0;
    negative = false;
    while (*p && current < 3) {
        while (*p == ' ')
            ++p;
        // The minus applies to the whole angle: -10 30 is -(10 + 30/60) = -10.5.
        if (*p == '-') {
            negative = true;
            ++p;
        }
        double number;
        if (!readNumber(p, number)) return false;
        while (*p == ' ')
            ++p;
        char c = *p;
        if (c == '\0' || isDigit(c)) {
            parts[current++] = number;
        } else if (c == 'd' || c == 'o' || c == kDegreeSign || (c == '\xC2' && p[1] == '\xB0')) {
            if (current != 0) return false;
            parts[0] = number;
            current = 1;
            p += c == '\xC2' ? 2 : 1;
        } else if (c == '\'' || c == 'm') {
            if (current == 2) return false;
            parts[1] = number;
            current = 2;
            ++p;
        } else if (c == '"' || c == 's') {
            parts[2] = number;
            return true;
        } else if (c == '/') {
            parts[current++] = number;
            ++p;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

short STR_ParseAngle(const char* text, double& angle, double* d, double* m, double* s) {
    if (!text || !text[0]) return 0;
    double parts[3] = {0.0, 0.0, 0.0};
    bool negative = false;
    // This reading goes first, so 45/30 means 45 degrees 30 minutes and not a quotient.
    if (parseDMS(text, parts, negative)) {
        double a = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
        angle = negative ? -a : a;
        // The parts are returned as typed, without sign or carry: 45/90 gives 90 minutes. An
        // expression's parts are split from its value instead.
        if (d) *d = parts[0];
        if (m) *m = parts[1];
        if (s) *s = parts[2];
        return 1;
    }
    const char* rest = nullptr;
    double value = 0.0;
    if (!EXPR_Evaluate(text, &rest, &value, false)) return 0;
    while (rest && *rest == ' ')
        ++rest;
    if (rest && *rest) return 0;
    angle = value;
    str_AngleToDMS(value, d, m, s);
    return 1;
}

short STR_ConverAnglesToString(double* angles, short count, char* text) {
    if (!text) return 0;
    if (!angles || count <= 0) return 1;
    text[0] = '\0';
    for (short i = 0; i < count; ++i) {
        char one[kBufferSize];
        STR_FormatAngle(angles[i], STR_ANGLE_SECONDS | STR_ANGLE_DROP_ZERO, one, sizeof one);
        if (i) std::strcat(text, ";");
        std::strcat(text, one);
    }
    return 1;
}

short STR_ConvertStringToAngles(char* text, double* angles, short* count) {
    if (!text || !angles || !count) return 0;
    char parts[20][STR_TOKEN_SIZE];
    short n = 0;
    short whole = STR_ParseStr(text, parts, &n, ";,\n");
    *count = n;
    short result = whole;
    // A failed part clears the result but does not end the loop, so later angles are still read
    // and the failed slot keeps its old value.
    for (short i = 0; i < n; ++i)
        if (!STR_ParseAngle(parts[i], angles[i], nullptr, nullptr, nullptr)) result = 0;
    return result;
}

void STR_DecToFraction(double value, short code, char* numerator, char* denominator, char* text) {
    if (!numerator || !denominator || !text) return;
    numerator[0] = denominator[0] = text[0] = '\0';
    if (code < 0 || code > 7 || !std::isfinite(value)) return;
    long den = 1L << code;
    if (den == 1) return;
    // The integer part in full: a 16-bit part would wrap above 32767.
    double fraction = value - std::trunc(value);
    long num = std::lround(fraction * den);
    if (num == den) {
        // den is at least 2, so num reaches it only from a fraction of 0.75 or more and llround
        // goes up: 2.99 in quarters gives 4 of 4 and the text 3.
        CNUM_Format(text, kBufferSize, "%lld", std::llround(value));
        return;
    }
    if (num <= 0) return;
    // den is a power of two, so halving is all the reduction needed: 2.5 in eighths goes from 4/8
    // over 2/4 to 1/2.
    while (num % 2 == 0 && num > 1) {
        num /= 2;
        den /= 2;
    }
    CNUM_Format(numerator, 8, (num <= 9 && den > 10) ? "% ld" : "%ld", num);
    CNUM_Format(denominator, 8, "%ld", den);
    // The number of underscores follows code, not the reduced denominator.
    const char* markup = code <= 2 ? "_ ^" : (code <= 5 ? "__ ^" : "___ ^");
    CNUM_Format(text, kBufferSize, "%s^%s%s", numerator, markup, denominator);
}

namespace {

// A whole 16-bit integer (blanks around it allowed).
bool readShort(const char* text, short& value) {
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < SHRT_MIN || v > SHRT_MAX) return false;
    while (*end == ' ')
        ++end;
    if (*end) return false;
    value = static_cast<short>(v);
    return true;
}

} // namespace

short STR_FractionToDec(char* text, double* value) {
    if (!text || !value) return 0;
    char parts[20][STR_TOKEN_SIZE];
    short n = 0;
    STR_ParseStr(text, parts, &n, "/");
    if (n < 2) return 0;
    short a, b;
    if (!readShort(parts[0], a) || !readShort(parts[1], b) || b == 0) return 0;
    *value = static_cast<double>(a) / b;
    return 1;
}
