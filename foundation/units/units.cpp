/*
 * Converts inch-based quantities by unit id and turns lengths into text. The conversions map -1 to
 * the preferred unit and pick a factor by switch; an id without a case leaves the value unchanged.
 * For text, UNIT_ConvertToString builds the result in a local buffer through convertToString and
 * formatValue, which convert the value, fetch the symbol and append both, and it puts in the
 * decimal comma last. Symbols are either literals or texts from the shared string tables in SS,
 * where each fetched id is released again. The preferences are read anew on each call, so a change
 * counts from the next one.
 */
#include "foundation/units/units.h"

#include "foundation/annotations/textunits.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/penhooks.h"
#include "foundation/base/strutil.h"
#include "foundation/dimensions/dimenunits.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/cnumber.h"
#include "foundation/units/unitprefs.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kDegreeSign = '\xA1';  // Mac Roman
constexpr char kFeetInchSep = '\xD1'; // Mac Roman em dash
constexpr int kFieldWidth = 7;
// Doubles carry no more; it also bounds the text written into the caller's buffer.
constexpr short kMaxPrecision = 16;
// The capacity callers give UNIT_ConvertToString; a longer text is cut.
constexpr std::size_t kTextSize = 64;

// Only -1 is special; another negative id goes on as it is and ends in the default cases.
short resolve(short unit) {
    return unit == -1 ? UNIT_GetDefUnits() : unit;
}

bool commaAsDecimal() {
    return UNIT_PrefCommaAsDecimal();
}

// Unit length per inch; 0 for the units whose values pass unchanged.
double lengthFactor(short unit) {
    switch (unit) {
    case 4:
        return MillimeterPerInch;
    case 5:
        return CentimeterPerInch;
    case 6:
        return MeterPerInch;
    case 9:
        return DecimeterPerInch;
    case 10:
        return PointPerInch;
    default:
        return 0.0;
    }
}

// Copies at most size - 1 characters (the whole text when size <= 0) and terminates.
void copyText(char* text, const char* source, short size) {
    if (size <= 0) {
        std::strcpy(text, source);
        return;
    }
    std::size_t n = std::strlen(source);
    // The size is at least 1 here, so size - 1 cannot wrap when made unsigned.
    if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
    std::memcpy(text, source, n);
    text[n] = '\0';
}

// Copies the text of a string id; empty without string tables or without that text.
void copyStringId(char* text, unsigned id, short size) {
    const char* s = SS ? SS->Str(id) : nullptr;
    copyText(text, s ? s : "", size);
    // Released only after the copy, and only when Str returned a text, so fetches and releases
    // stay paired.
    if (s) SS->Release(id);
}

// The string id of a unit's text, or 0 when the text is a literal (returned in literal).
unsigned symbolId(short unit, short kind, const char*& literal) {
    // An array with a terminator, because callers treat the literal as a C string; static, because
    // the pointer outlives this call.
    static const char kDegree[2] = {kDegreeSign, '\0'};
    struct Row {
        short unit;
        unsigned name, abbreviation, mark;
        const char* markText;
    };
    static const Row rows[] = {
        {1, 4078, 4079, 0, "\""},       {2, 4076, 4077, 0, "'"},
        {3, 4074, 4075, 0, " ' "},      {4, 4086, 4087, 4087, nullptr},
        {5, 4084, 4085, 4085, nullptr}, {6, 4080, 4081, 4081, nullptr},
        {9, 4082, 4083, 4083, nullptr}, {10, 4088, 4089, 4089, nullptr},
    };
    literal = nullptr;
    // Tested before the table, so the kind does not matter for degrees.
    if (unit == 7) {
        literal = kDegree;
        return 0;
    }
    for (const Row& r : rows) {
        if (r.unit != unit) continue;
        switch (kind) {
        case 1:
            return r.name;
        case 2:
            return r.abbreviation;
        case 3:
            // A row with a markText has mark 0, and the caller must then use the literal; the
            // metric rows and points leave it null and reuse the abbreviation's id as their mark.
            if (r.markText) literal = r.markText;
            return r.mark;
        default:
            // An empty literal, not a null one: null would send the caller to the string tables
            // with id 0.
            literal = "";
            return 0;
        }
    }
    return 4079;
}

// Appends one value right-aligned in width with precision decimals and the unit's text of the
// kind, within the out buffer's size.
void formatValue(double inches, short unit, short kind, short precision, int width, char* out,
                 std::size_t size) {
    if (precision > kMaxPrecision) precision = kMaxPrecision;
    double v = UNIT_ConvertTo(inches, unit);
    char symbol[32];
    UNIT_GetSymbol(unit, kind, symbol, sizeof symbol, 0);
    // The limits apply to the converted value, not to the inches. 2e9 inches print as 2.00E+09,
    // while exactly 1e9 still prints in fixed form.
    bool exponent = v > 1e9 || v < -1e9 || (v > -1e-10 && v < 1e-10);
    std::size_t used = std::strlen(out);
    // Writing starts at the old terminator and the remaining size shrinks to match, so out must
    // already be a terminated string shorter than size.
    CNUM_Format(out + used, size - used, exponent ? "%*.*E%s" : "%*.*f%s", width, precision, v,
                symbol);
}

void appendChar(char* out, std::size_t size, char c) {
    std::size_t used = std::strlen(out);
    // Needs room for the character and a new terminator; with less, the character is dropped and
    // out stays terminated.
    if (used + 1 < size) {
        out[used] = c;
        out[used + 1] = '\0';
    }
}

// The text of one length in the unit; false when the unit or precision writes nothing.
bool convertToString(double inches, short unit, short kind, short precision, int width, char* out,
                     std::size_t size) {
    // The helpers append at the end of the string, so the buffer has to be an empty string first.
    out[0] = '\0';
    switch (unit) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
        if (precision < 0) return false;
        formatValue(inches, unit, kind, precision, width, out, size);
        return true;
    case 3: {
        // The sign is written once and the rest works on the magnitude; otherwise -15 inches would
        // carry a minus on both the feet and the inches.
        if (inches < 0) {
            appendChar(out, size, '-');
            inches = -inches;
        }
        // The small addend keeps a length just under a whole foot from losing that foot. 24 - 1e-9
        // inches give 2 feet, and the tiny negative rest then fails the test for an inch part.
        double feet = std::trunc(inches / InchPerFoot + 1e-8);
        double rest = inches - InchPerFoot * feet;
        if (feet < 1e-8 && rest < 1e-8) {
            formatValue(0.0, 2, kind, 0, 0, out, size);
            return true;
        }
        // formatValue expects inches, so the whole feet are scaled back: 63.5 inches give 5 feet,
        // passed as 60 and printed as 5.
        if (feet > 1e-8) formatValue(feet * InchPerFoot, 2, kind, 0, 0, out, size);
        // A negative precision writes no inch part, and then no separator before it either:
        // the feet stand alone rather than followed by a dangling dash.
        if (rest > 1e-8 && precision >= 0) {
            if (feet > 1e-8) appendChar(out, size, kFeetInchSep);
            formatValue(rest, 1, kind, precision, 0, out, size);
        }
        return true;
    }
    case 7:
        if (precision >= 0) {
            if (precision > kMaxPrecision) precision = kMaxPrecision;
            // The value is an angle and is printed without conversion, in fixed form at any
            // magnitude.
            CNUM_Format(out, size, "%*.*f%c", width, precision, inches, kDegreeSign);
        }
        return true;
    default:
        return false;
    }
}

} // namespace

short UNIT_IsMetric(short unit) {
    unit = resolve(unit);
    return unit == 4 || unit == 5 || unit == 6 || unit == 9;
}

short UNIT_GetDefUnits() {
    return UNIT_PrefUnitType(1);
}

double UNIT_ConvertTo(double inches, short unit) {
    switch (resolve(unit)) {
    case 2:
    case 3:
        return inches / InchPerFoot;
    case 8:
        return inches / InchPerYard;
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
        // The switch does not store the resolved id, so it is resolved again here. Passing -1 on
        // to lengthFactor would give the factor 0.
        return inches * lengthFactor(resolve(unit));
    default:
        return inches;
    }
}

double UNIT_ConvertFrom(double value, short unit) {
    switch (resolve(unit)) {
    case 2:
    case 3:
        return value * InchPerFoot;
    case 8:
        return value * InchPerYard;
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
        // The ids that reach this line all have a nonzero factor; one added to the switch but not
        // to lengthFactor would divide by zero.
        return value / lengthFactor(resolve(unit));
    default:
        return value;
    }
}

Pt3D UNIT_ConvertXYZTo(const Pt3D& p, short unit) {
    // Resolved once so that the preference is read a single time and all three coordinates use the
    // same unit.
    unit = resolve(unit);
    return Pt3D(UNIT_ConvertTo(p.x, unit), UNIT_ConvertTo(p.y, unit), UNIT_ConvertTo(p.z, unit));
}

Pt3D UNIT_ConvertXYZFrom(const Pt3D& p, short unit) {
    unit = resolve(unit);
    return Pt3D(UNIT_ConvertFrom(p.x, unit), UNIT_ConvertFrom(p.y, unit),
                UNIT_ConvertFrom(p.z, unit));
}

namespace {

// Multiplier from square inches into the unit squared (1 when unchanged).
double areaFactor(short unit) {
    switch (unit) {
    case 2:
    case 3:
        return 1.0 / 144.0;
    case 8:
        return 1.0 / 1296.0;
    case 6:
        // 0.0254 squared, written out as a decimal constant.
        return 0.00064516;
    case 4:
    case 5:
    case 9:
        return lengthFactor(unit) * lengthFactor(unit);
    default:
        return 1.0;
    }
}

} // namespace

double UNIT_ConvertToArea(double value, short unit) {
    // The resolved id is stored back because areaFactor does not understand -1.
    switch (unit = resolve(unit)) {
    case 2:
    case 3:
        return value / 144.0;
    case 8:
        return value / 1296.0;
    case 4:
    case 5:
    case 6:
    case 9:
        return value * areaFactor(unit);
    // Points land here too: their lengths convert, but their areas stay in square inches.
    default:
        return value;
    }
}

double UNIT_ConvertFromArea(double value, short unit) {
    switch (unit = resolve(unit)) {
    case 2:
    case 3:
        return value * 144.0;
    case 8:
        return value * 1296.0;
    case 4:
    case 5:
    case 6:
    case 9:
        return value / areaFactor(unit);
    default:
        return value;
    }
}

namespace {

// Covers the metric units only; feet and yards are divided out by the callers. 0.000016387064 is
// 0.0254 cubed.
double volumeFactor(short unit) {
    switch (unit) {
    case 6:
        return 0.000016387064;
    case 4:
    case 5:
    case 9: {
        double f = lengthFactor(unit);
        return f * f * f;
    }
    default:
        return 1.0;
    }
}

// The factor turns pounds per cubic inch into the unit's density. It is never 0, so
// UNIT_ConvertFromDensity can divide by it for any id.
double densityFactor(short unit) {
    switch (unit) {
    case 2:
    case 3:
    case 8:
        return 1728.0;
    case 4:
        return KgMm3PerLbIn3;
    case 5:
        return KgCm3PerLbIn3;
    case 6:
        return KgM3PerLbIn3;
    case 9:
        return KgDm3PerLbIn3;
    default:
        return 1.0;
    }
}

} // namespace

double UNIT_ConvertToVolume(double value, short unit) {
    switch (unit = resolve(unit)) {
    case 2:
    case 3:
        return value / 1728.0;
    case 8:
        // 46656 is 36 cubed, the cubic inches in a cubic yard.
        return value / 46656.0;
    case 4:
    case 5:
    case 6:
    case 9:
        return value * volumeFactor(unit);
    default:
        return value;
    }
}

double UNIT_ConvertFromVolume(double value, short unit) {
    switch (unit = resolve(unit)) {
    case 2:
    case 3:
        return value * 1728.0;
    case 8:
        return value * 46656.0;
    case 4:
    case 5:
    case 6:
    case 9:
        return value / volumeFactor(unit);
    default:
        return value;
    }
}

double UNIT_ConvertToDensity(double value, short unit) {
    return value * densityFactor(resolve(unit));
}

double UNIT_ConvertFromDensity(double value, short unit) {
    return value / densityFactor(resolve(unit));
}

double UNIT_ConvertToMomentOfInertia(double value, short unit) {
    double e;
    switch (resolve(unit)) {
    case 2:
    case 3:
    case 8:
        return value / 144.0;
    case 4:
        e = InchPerMillimeter;
        break;
    case 5:
        e = InchPerCentimeter;
        break;
    case 6:
        e = InchPerMeter;
        break;
    case 9:
        e = InchPerDecimeter;
        break;
    default:
        return value;
    }
    // Here e is inches per unit, so dividing by its square turns square inches into square units,
    // and dividing by PoundPerKg turns pounds into kilograms. For millimetres, 1 becomes 645.16 *
    // 0.45359237, about 292.64.
    return value / (e * e * PoundPerKg);
}

char* UNIT_GetSymbol(short unit, short kind, char* text, short size, short stripLeading) {
    if (!text) return text;
    const char* literal = nullptr;
    unsigned id = symbolId(resolve(unit), kind, literal);
    if (literal)
        copyText(text, literal, size);
    else
        copyStringId(text, id, size);
    if (stripLeading) {
        std::size_t lead = std::strspn(text, " ");
        // The ranges overlap, hence memmove; the extra 1 carries the terminator along. Stripping
        // follows the cut to size, so blanks removed here have already used up room.
        if (lead) std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    }
    return text;
}

namespace {

// Symbols of the derived quantities, by the string id of inches; "???" for other units.
const char* derivedSymbol(short unit, unsigned inchId, char* text, unsigned size) {
    static const char kUnknown[] = "???";
    unsigned id;
    // The ids of one quantity lie in a row around that of inches. For volumes, with inches at
    // 4103, feet and yards use 4102, metres 4104, decimetres 4105, centimetres 4106 and
    // millimetres 4107.
    switch (resolve(unit)) {
    case 1:
        id = inchId;
        break;
    case 2:
    case 3:
    case 8:
        id = inchId - 1;
        break;
    case 4:
        id = inchId + 4;
        break;
    case 5:
        id = inchId + 3;
        break;
    case 6:
        id = inchId + 1;
        break;
    case 9:
        id = inchId + 2;
        break;
    default:
        // Id 0 marks a unit without a symbol and keeps the string tables out of it.
        id = 0;
        break;
    }
    const char* s = id == 0 ? kUnknown : (SS ? SS->Str(id) : nullptr);
    // Recorded before s is replaced by the empty string, so that only a text really fetched is
    // released.
    bool fetched = id != 0 && s != nullptr;
    if (!s) s = "";
    const char* result = s;
    if (text && size != 0) {
        STR_NZCopy(text, s, size);
        result = text;
    }
    // Released texts stay valid until the string tables go, so the table's own text may be
    // handed out.
    if (fetched) SS->Release(id);
    return result;
}

} // namespace

const char* UNIT_GetMomentOfInertiaSymbol(short unit, char* text, unsigned size) {
    return derivedSymbol(unit, 4091, text, size);
}

const char* UNIT_GetDensitySymbol(short unit, char* text, unsigned size) {
    return derivedSymbol(unit, 4097, text, size);
}

const char* UNIT_GetVolumeSymbol(short unit, char* text, unsigned size) {
    return derivedSymbol(unit, 4103, text, size);
}

short UNIT_ConvertToString(double inches, short unit, short kind, short precision, char* text) {
    if (!text) return 0;
    short result = 1;
    if (inches == 0.0) {
        // Catches -0.0 as well, since it compares equal to 0.0; printing the constant keeps a
        // minus sign out of the text.
        CNUM_Format(text, kTextSize, "%*.1f", kFieldWidth, 0.0);
        result = 0;
    } else {
        // Formatting goes to a local buffer so that a unit or precision without a format leaves
        // the caller's text untouched.
        char out[kTextSize];
        if (!convertToString(inches, resolve(unit), kind, precision, kFieldWidth, out, sizeof out))
            return 1;
        std::strcpy(text, out);
    }
    if (commaAsDecimal()) {
        // Only the first period changes. The number stands before its symbol, so a period inside
        // the symbol is not reached when the number has one of its own.
        if (char* dot = std::strchr(text, '.')) *dot = ',';
    }
    return result;
}

short UNIT_MapSymbolToId(const char* name, short& unit) {
    if (!name) return 0;
    // The order decides when two names are equal: the first match wins.
    static const short order[] = {3, 2, 1, 6, 9, 5, 4, 10, 7};
    for (short u : order) {
        char text[64];
        // Names are compared without leading blanks, so the name passed in must not have any
        // either. Case and trailing blanks count.
        UNIT_GetSymbol(u, 1, text, sizeof text, 1);
        if (std::strcmp(text, name) == 0) {
            unit = u;
            return 1;
        }
    }
    return 0;
}

void UNIT_NotifyUnits() {
    PEN_UnitsChange();
    TEXT_UnitsChange();
    DIMEN_UnitsChange();
    DLG_EntEditUpdate(0);
    PROMPT_UpdateLocation(2, 0, 0);
}
