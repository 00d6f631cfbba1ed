/*
 * Turns numbers into the strings a dimension shows and splits typed texts. A value is first
 * written to a local buffer by the units code; the zero switches are then applied by editing that
 * text, leading zeros before trailing ones, and a result with no digit left is repaired last.
 * Fractions are built separately as three strings. The functions share no state and receive no
 * buffer sizes, so the lengths given in the header are preconditions.
 */
#include "model/dimensions/dimenformat.h"

#include "foundation/textformat/strformat.h"
#include "foundation/units/cnumber.h"
#include "foundation/units/units.h"

#include <cmath>
#include <cstring>

namespace {

// A char like the text bytes it is compared with, so the test also holds where char is signed.
constexpr char kDegreeSign = '\xA1';
constexpr short kUnitFeetInches = 3;
constexpr short kUnitDegrees = 7;
constexpr short kSymbolsNone = 0;
constexpr short kSymbolsMarks = 3;
// The text size UNIT_ConvertToString writes into, and the size callers give the fraction parts.
constexpr std::size_t kRawSize = 64;
// Handed to CNUM_Format as the size of whole, so the caller's buffer must really have this length.
constexpr std::size_t kPartSize = 100;

bool hasTextForm(short units) {
    return units >= 1 && units <= 10 && units != 8;
}

bool isSeparator(char c) {
    return c == '.' || c == ',';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only a zero in front of the separator is a leading zero: a lone "0" is the value itself, and a
// "-0" that is all a rounded value left is a zero without sign.
void dropLeadingZero(char* text) {
    // "0.25" becomes ".25"; the strlen(text) bytes moved include the terminator.
    if (text[0] == '0') {
        if (isSeparator(text[1])) std::memmove(text, text + 1, std::strlen(text));
    } else if (text[0] == '-' && text[1] == '0') {
        // "-0.5" becomes "-.5" and a bare "-0" becomes "0", while "-05" would stay because a digit
        // follows.
        if (isSeparator(text[2]))
            std::memmove(text + 1, text + 2, std::strlen(text + 1));
        else if (!isDigit(text[2]))
            std::memmove(text, text + 1, std::strlen(text));
    }
}

// "2.500" gives "2.5" and "3.000" gives "3". A closing degree sign is set aside and put back
// behind the shortened number.
void dropTrailingZeros(char* text) {
    // An exponent's digits are not decimals.
    if (!std::strchr(text, '.') || std::strchr(text, 'E')) return;
    std::size_t n = std::strlen(text);
    bool const degree = n > 0 && text[n - 1] == kDegreeSign;
    std::size_t end = degree ? n - 1 : n; // one past the number's last character
    // Stopping at the first character keeps a text from becoming empty: ".000" ends as ".", which
    // DIMEN_ValueToString then replaces.
    while (end > 1 && text[end - 1] == '0')
        --end;
    if (end > 1 && text[end - 1] == '.') --end;
    if (degree) text[end++] = kDegreeSign;
    if (end < n) text[end] = '\0';
}

} // namespace

void DIMEN_ValueToString(short units, short showUnits, double value, short kind, short decimals,
                         char* out, short leadingZeros, short trailingZeros) {
    if (!out) return;
    out[0] = '\0';
    if (units == -1) units = UNIT_GetDefUnits();
    if (decimals < 0 || decimals > 6) decimals = 0;
    // Feet and inches need their marks even without showUnits, since 30 inches is written as two
    // numbers; the next line drops them again below one foot, where a single number is left.
    short style = (showUnits || units == kUnitFeetInches) ? kSymbolsMarks : kSymbolsNone;
    if (units == kUnitFeetInches && !showUnits && value < 12.0) style = kSymbolsNone;

    char raw[kRawSize] = {};
    if (kind == kDimValueLinear) {
        if (!hasTextForm(units)) return;
        UNIT_ConvertToString(value, units, style, decimals, raw);
    } else if (kind == kDimValueAngular) {
        // Up to 2 the count selects the degrees-minutes-seconds form; above that, 2 is subtracted,
        // so 5 asks for 3 decimal places.
        if (decimals <= 2)
            STR_FormatAngle(value, STR_ANGLE_DROP_ZERO | static_cast<unsigned>(decimals), raw,
                            static_cast<short>(sizeof raw));
        else
            UNIT_ConvertToString(value, kUnitDegrees, style, static_cast<short>(decimals - 2), raw);
    } else {
        return;
    }

    char const* start = raw;
    while (*start == ' ')
        ++start;
    std::strcpy(out, start);
    if (!out[0]) return;
    // With both switches off "0.000" shrinks to ".000" and then to ".", which the last step turns
    // into "0" or ".0"; with only trailing zeros dropped it is "0" already.
    if (!leadingZeros) dropLeadingZero(out);
    if (!trailingZeros) dropTrailingZeros(out);
    // Nothing but the point (or a sign) left of a zero value.
    if (!std::strcmp(out, ".") || !std::strcmp(out, "-.") || !std::strcmp(out, "-"))
        std::strcpy(out, UNIT_IsMetric(units) ? "0" : ".0");
}

void CalcFractionString(short units, short precision, char* whole, double value, char* numerator,
                        char* denominator, short feetInches) {
    if (!whole || !numerator || !denominator) return;
    whole[0] = numerator[0] = denominator[0] = '\0';
    if (!std::isfinite(value)) return;
    if (units == -1) units = UNIT_GetDefUnits();
    // A value in feet has no inches to split off.
    bool const feet = feetInches && units == kUnitFeetInches;
    // Feet and inches stay in inches, because the split by 12 below works on inches.
    if (units != kUnitFeetInches) value = UNIT_ConvertTo(value, units);

    char num[8], den[8], rounded[32];
    STR_DecToFraction(value, precision, num, den, rounded);
    // A fraction that rounds up to one carries into the whole part.
    bool const carried = rounded[0] && !num[0];
    // With eighths, 2.999 carries and must round to 3, where truncating would give 2.
    double const w = carried ? std::round(value) : std::trunc(value);
    // A zero whole part stays empty, so 0.5 gives only the fraction 1 and 2.
    if (w > 0) {
        if (w > 11 && feet) {
            // 30.5 gives n = 30, ft = 2 and in = 6, hence "2' 6" beside the fraction. The added
            // 0.001 lets a value just under a whole inch count as that inch.
            double const n = carried ? w : std::trunc(value + 0.001);
            double const ft = std::floor(n / 12.0), in = n - 12.0 * ft;
            if (in > 0)
                CNUM_Format(whole, kPartSize, "%.0f' %.0f", ft, in);
            else
                CNUM_Format(whole, kPartSize, "%.0f'", ft);
        } else {
            CNUM_Format(whole, kPartSize, "%.0f", w);
        }
    }
    if (num[0]) {
        std::strcpy(numerator, num);
        std::strcpy(denominator, den);
        return;
    }
    // The feet text is final here; the line below would replace "2' 6" with "30".
    if (feet) return;
    CNUM_Format(whole, kPartSize, "%.0f", std::round(value) + 0.0); // never "-0"
}

// Any output may be null. The outputs are written before text is read, so none may overlap it.
void DIMEN_ParseString(char* text, char* main, char* prefix, char* suffix) {
    if (main) std::strcpy(main, "#");
    if (prefix) prefix[0] = '\0';
    if (suffix) suffix[0] = '\0';
    if (!text) return;
    // Only the last mark counts: "A#B#C" gives the prefix "A#B" and the suffix "C".
    char const* mark = std::strrchr(text, '#');
    if (!mark) {
        if (main) std::strcpy(main, text);
        return;
    }
    if (prefix) {
        std::size_t const n = static_cast<std::size_t>(mark - text);
        std::memcpy(prefix, text, n);
        prefix[n] = '\0';
    }
    if (suffix) std::strcpy(suffix, mark + 1);
}
