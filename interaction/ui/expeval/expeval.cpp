#include "interaction/ui/expeval/expeval.h"

#include "foundation/base/exprhooks.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/cnumber.h"
#include "foundation/units/units.h"
#include "interaction/ui/expeval/expeval_inner.h"
#include "interaction/ui/expeval/parammgr.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "platform/dialogs/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <string>

namespace {

constexpr double kTolerance = 1e-14; // truth and closeness
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr unsigned kErrorTitleId = kStr5393_ExpressionError;

// A macro that uses itself, directly or through others, would recurse without end, and
// conditions that fail to parse are parsed again at every level: both are bounded, and going
// past a bound fails the whole evaluation.
constexpr int kMaxNesting = 100;  // whole expressions inside one another
constexpr long kMaxSteps = 10000; // whole expressions and conditionals per evaluation
constexpr std::size_t kMaxConditionalText = 511;

const char kDivisionByZero[] = "Division by zero";
const char kTooDeep[] = "Expression nested too deeply";
const char kTooComplex[] = "Expression too complex";

// A raised error: it ends the whole evaluation, whatever the nesting.
struct EvalError {
    std::string text;
};

[[noreturn]] void raise(const char* text) {
    throw EvalError{text};
}

// The state of one evaluation: the rebuilt texts of its conditionals (the rest pointer may
// point into them, so they live as long as the work copy) and its bounds.
struct Evaluation {
    std::list<std::string> rebuilt;
    int nesting = 0;
    long steps = 0;

    void Reset() {
        rebuilt.clear();
        nesting = 0;
        steps = 0;
    }
    void Step() {
        if (++steps > kMaxSteps) raise(kTooComplex);
    }
};

// The evaluation macro texts and parameter lookups run in, when one is running.
Evaluation* s_running = nullptr;

class RunningScope {
public:
    explicit RunningScope(Evaluation& ev) : previous_(s_running) { s_running = &ev; }
    ~RunningScope() { s_running = previous_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Evaluation* previous_;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlnum(char c) {
    return isLetter(c) || isDigit(c);
}
bool isWhite(char c) {
    return c == ' ' || c == '\t';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Between operands and operators only the blank is skipped.
const char* skipBlanks(const char* p) {
    while (*p == ' ')
        ++p;
    return p;
}
const char* skipWhite(const char* p) {
    while (isWhite(*p))
        ++p;
    return p;
}

bool truthy(double v) {
    return std::fabs(v) > kTolerance;
}

// "and", "or", "not" are words: a letter or digit after them makes them part of a name.
bool isWord(const char* p, const char* word) {
    std::size_t n = std::strlen(word);
    for (std::size_t i = 0; i < n; ++i)
        if (lower(p[i]) != word[i]) return false;
    return !isAlnum(p[n]);
}

bool equalsNoCase(const char* p, const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == '\0' || lower(p[i]) != lower(text[i])) return false;
    return true;
}

// ---- unit suffixes ------------------------------------------------------------------------

struct _UData {
    const char* text;
    int16_t unit;
    int32_t length; // -1 until the table is prepared
};

_UData s_UData[] = {
    {"i", 1, -1},          {"in", 1, -1},          {"inch", 1, -1},        {"inchs", 1, -1},
    {"inches", 1, -1},     {"\"", 1, -1},          {"f", 2, -1},           {"ft", 2, -1},
    {"feet", 2, -1},       {"'", 2, -1},           {"y", 8, -1},           {"yd", 8, -1},
    {"yds", 8, -1},        {"yards", 8, -1},       {"millimeters", 4, -1}, {"millimeter", 4, -1},
    {"mm", 4, -1},         {"centimeters", 5, -1}, {"centimeter", 5, -1},  {"cm", 5, -1},
    {"decimeters", 9, -1}, {"decimeter", 9, -1},   {"dm", 9, -1},          {"meters", 6, -1},
    {"meter", 6, -1},      {"m", 6, -1},           {"pts", 10, -1},        {"pt", 10, -1},
    {"p", 10, -1},
};

// Longest suffix first, so the longest matching suffix wins.
bool _UnitDataCmp(const _UData& a, const _UData& b) {
    return a.length > b.length;
}

void prepareUnitData() {
    for (_UData& row : s_UData)
        row.length = static_cast<int32_t>(std::strlen(row.text));
    std::stable_sort(std::begin(s_UData), std::end(s_UData), _UnitDataCmp);
}

bool isSuffixTerminator(char c) {
    return c == '\0' || std::strchr(" )+-*^/!%1234567890.", c);
}

const _UData* _FindUnitData(const char* p) {
    // Usually prepared by the first evaluation; a parameter file read before it needs it too.
    static const bool prepared = (prepareUnitData(), true);
    (void)prepared;
    for (const _UData& row : s_UData)
        if (equalsNoCase(p, row.text, static_cast<std::size_t>(row.length)) &&
            isSuffixTerminator(p[row.length]))
            return &row;
    return nullptr;
}

// A unit suffix at p converts value from its unit into the current units.
bool ReadApplyUnitSpec(const char*& p, double& value) {
    const _UData* row = _FindUnitData(p);
    if (!row) return false;
    value = UNIT_ConvertTo(UNIT_ConvertFrom(value, row->unit), -1);
    p += row->length;
    return true;
}

// An unsigned decimal integer that fits 32 bits.
bool ReadInt(const char*& p, int32_t& value) {
    const char* q = p;
    if (!isDigit(*q)) return false;
    int64_t v = 0;
    while (isDigit(*q)) {
        v = v * 10 + (*q - '0');
        if (v > INT32_MAX) return false;
        ++q;
    }
    value = static_cast<int32_t>(v);
    p = q;
    return true;
}

// An integer after optional white space.
bool ReadWsInt(const char*& p, int32_t& value) {
    const char* q = skipWhite(p);
    if (!ReadInt(q, value)) return false;
    p = q;
    return true;
}

// A character after optional white space.
bool ReadWsChar(const char*& p, char c) {
    const char* q = skipWhite(p);
    if (*q != c) return false;
    p = q + 1;
    return true;
}

bool NextCharIsIn(const char* p, const char* set) {
    p = skipWhite(p);
    return *p != '\0' && std::strchr(set, *p) != nullptr;
}

// An integer followed directly by a unit suffix, converted into the current units.
bool ReadWsIntUnits(const char*& p, double& value) {
    const char* q = p;
    int32_t i;
    if (!ReadInt(q, i)) return false;
    double v = i;
    if (!ReadApplyUnitSpec(q, v)) return false;
    value = v;
    p = q;
    return true;
}

// j (or k) of a fraction: an integer that is not zero and has no full stop after it.
bool ReadDenominator(const char*& p, int32_t& value) {
    const char* q = p;
    if (!ReadWsInt(q, value) || value == 0 || *q == '.') return false;
    p = q;
    return true;
}

// Feet and inches, fractions and mixed numbers: "5ft 3in", "3/4in", "1 3/4", "5ft 3+1".
bool ReadMeasurement(const char*& pos, double& out) {
    const char* p = pos;
    double sum = 0.0;
    bool haveTerms = false;
    double term;
    if (ReadWsIntUnits(p, term)) {
        sum = term;
        haveTerms = true;
        for (;;) {
            if (!isWhite(*p)) break;
            const char* q = skipWhite(p);
            if (!ReadWsIntUnits(q, term)) break;
            sum += term;
            p = q;
        }
    }
    const char* afterTerms = p;

    const char* q = skipWhite(p);
    int32_t i;
    if (ReadInt(q, i)) {
        const char* afterI = q;
        int32_t j, k;
        // Fraction i/j.
        const char* r = afterI;
        if (ReadWsChar(r, '/') && ReadDenominator(r, j)) {
            double v = static_cast<double>(i) / j;
            ReadApplyUnitSpec(r, v);
            out = sum + v;
            pos = r;
            return true;
        }
        // Mixed number i j/k.
        r = afterI;
        if (isWhite(*r) && ReadWsInt(r, j) && ReadWsChar(r, '/') && ReadDenominator(r, k)) {
            double v = i + static_cast<double>(j) / k;
            ReadApplyUnitSpec(r, v);
            out = sum + v;
            pos = r;
            return true;
        }
        // Bare integer before an operator.
        if (NextCharIsIn(afterI, "+-*/^%)")) {
            out = sum + i;
            pos = afterI;
            return true;
        }
    }
    if (!haveTerms) return false;
    out = sum;
    pos = afterTerms;
    return true;
}

// ---- functions ----------------------------------------------------------------------------

double factorial(int n) {
    double r = 1.0;
    for (int i = 2; i <= n; ++i)
        r *= i;
    return r;
}

double Macro_FACTORIAL(double x) {
    double n = std::trunc(x);
    if (!(n > 1.0)) return 1.0;
    if (n > 100.0) n = 100.0;
    return factorial(static_cast<int>(n));
}

double Macro_CEIL(double x) {
    return std::ceil(x);
}
double Macro_TRUNC(double x) {
    return std::trunc(x);
}

double Macro_RND(double x) {
    static bool firstTime = true;
    if (firstTime) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        firstTime = false;
    }
    if (std::fabs(x) < 1e-8) x = 1.0;
    return x * std::rand() / 2147483647.0;
}

double integerPartRemainder(double x) {
    return std::fmod(std::trunc(x), 2.0);
}

struct Function {
    const char* name;
    double (*apply)(double);
};

const Function kFunctions[] = {
    {"ABS", [](double x) { return std::fabs(x); }},
    {"ATAN", [](double x) { return MATHU_atan(x) * kRadToDeg; }},
    {"ASIN", [](double x) { return MATHU_asin(x) * kRadToDeg; }},
    {"ACOS", [](double x) { return MATHU_acos(x) * kRadToDeg; }},
    {"TAN", [](double x) { return MATHU_tan(x * kDegToRad); }},
    {"SIN", [](double x) { return MATHU_sin(x * kDegToRad); }},
    {"COS", [](double x) { return MATHU_cos(x * kDegToRad); }},
    {"ATANR", [](double x) { return MATHU_atan(x); }},
    {"ASINR", [](double x) { return MATHU_asin(x); }},
    {"ACOSR", [](double x) { return MATHU_acos(x); }},
    {"TANR", [](double x) { return MATHU_tan(x); }},
    {"SINR", [](double x) { return MATHU_sin(x); }},
    {"COSR", [](double x) { return MATHU_cos(x); }},
    {"CEILING", Macro_CEIL},
    {"CEIL", Macro_CEIL},
    {"DTOR", [](double x) { return x * kDegToRad; }},
    {"EXP", [](double x) { return std::exp(x); }},
    {"FLOOR", [](double x) { return std::floor(x); }},
    {"FACTORIAL", Macro_FACTORIAL},
    {"FACT", Macro_FACTORIAL},
    {"LOG", [](double x) { return std::log10(x); }},
    {"LN", [](double x) { return std::log(x); }},
    {"NEG", [](double x) { return -x; }},
    {"ROUND", [](double x) { return std::round(x); }},
    {"RTOD", [](double x) { return x * kRadToDeg; }},
    {"RND", Macro_RND},
    {"SQRT", [](double x) { return MATHU_sqrt(x); }},
    {"TRUNCATE", Macro_TRUNC},
    {"TRUNC", Macro_TRUNC},
    {"SQR", [](double x) { return x * x; }},
    {"CUBE", [](double x) { return x * x * x; }},
    {"ODD", [](double x) { return std::fabs(integerPartRemainder(x)) == 1.0 ? 1.0 : 0.0; }},
    {"EVEN", [](double x) { return integerPartRemainder(x) == 0.0 ? 1.0 : 0.0; }},
    {"SIGN", [](double x) { return x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0); }},
};

const Function* findFunction(const char* name) {
    for (const Function& f : kFunctions)
        if (STR_ICompare(name, f.name, -1)) return &f;
    return nullptr;
}

// ---- the grammar --------------------------------------------------------------------------

bool _Expression(Evaluation& ev, const char* text, const char*& rest, double& value);
bool Level(Evaluation& ev, int level, const char*& pos, double& out);

bool Unary(Evaluation& ev, const char*& pos, double& out);

// Letters and digits after a first letter (or dollar sign), up to maxLength characters; false
// for a longer run.
bool ReadName(const char* p, std::size_t maxLength, char* name, const char*& end) {
    const char* e = p + 1;
    while (isAlnum(*e))
        ++e;
    std::size_t n = static_cast<std::size_t>(e - p);
    if (n > maxLength) return false;
    std::memcpy(name, p, n);
    name[n] = '\0';
    end = e;
    return true;
}

// One operand.
bool ReadValue(Evaluation& ev, const char*& pos, double& out) {
    const char* p = pos;
    char c = *p;
    if (isLetter(c) || c == '$') {
        char name[PARAM_NameMax + 1];
        const char* end;
        if (!ReadName(p, PARAM_NameMax, name, end)) return false;
        // A variable of the current document, kept in inches.
        if (varList) {
            for (long i = 0; i < varList->Qty(); ++i) {
                auto* var = static_cast<VarEquation*>(varList->Data(i));
                if (var && STR_Compare(name, var->name, -1)) {
                    out = UNIT_ConvertTo(var->value, -1);
                    DLG_EQU_AddRelation(var->name);
                    pos = end;
                    return true;
                }
            }
        }
        // A function call.
        if (isLetter(c) && std::strlen(name) <= 31) {
            const char* q = skipWhite(end);
            if (*q == '(') {
                if (const Function* f = findFunction(name)) {
                    double arg;
                    if (Unary(ev, q, arg)) {
                        out = f->apply(arg);
                        pos = q;
                        return true;
                    }
                }
            }
        }
        // A parameter, constant or macro.
        double v;
        if (EXPEVAL_PMgr().GetParamVal(name, v)) {
            out = v;
            pos = end;
            return true;
        }
        return false;
    }
    if (c == '(') {
        const char* rest;
        double v;
        if (!_Expression(ev, p + 1, rest, v)) return false;
        const char* q = skipBlanks(rest);
        if (*q != ')') return false;
        out = v;
        pos = q + 1;
        return true;
    }
    if (isDigit(c) && ReadMeasurement(p, out)) {
        pos = p;
        return true;
    }
    // A plain number, read in the C locale. Only numerals: "inf" and "nan" are names.
    if (isDigit(c) || c == '.') {
        char* end;
        double v = CNUM_StrToD(p, &end);
        if (end == p) return false;
        p = end;
        ReadApplyUnitSpec(p, v);
        out = v;
        pos = p;
        return true;
    }
    return false;
}

// Leading signs, then an operand.
bool Unary(Evaluation& ev, const char*& pos, double& out) {
    const char* p = pos;
    bool negate = false;
    for (;;) {
        p = skipBlanks(p);
        if (*p == '+') {
            ++p;
        } else if (*p == '-') {
            negate = !negate;
            ++p;
        } else {
            break;
        }
    }
    double v;
    if (!ReadValue(ev, p, v)) return false;
    out = negate ? -v : v;
    pos = p;
    return true;
}

// ---- conditionals -------------------------------------------------------------------------

// The first ch at parenthesis depth zero, or null when a ")" closes the level first.
const char* findAtDepthZero(const char* p, char ch) {
    int depth = 0;
    for (; *p; ++p) {
        if (*p == '(') {
            ++depth;
        } else if (*p == ')') {
            if (depth == 0) return nullptr;
            --depth;
        } else if (*p == ch && depth == 0) {
            return p;
        }
    }
    return nullptr;
}

const char* findClosing(const char* p) {
    int depth = 0;
    for (; *p; ++p) {
        if (*p == '(') {
            ++depth;
        } else if (*p == ')') {
            if (depth == 0) return p;
            --depth;
        }
    }
    return nullptr;
}

enum class Conditional { None, Expanded, Refused };

// if(cond;a;b)rest at p becomes the text of the chosen branch followed by rest.
Conditional ExpandConditional(Evaluation& ev, const char* p, const char*& text) {
    p = skipBlanks(p);
    if (lower(p[0]) != 'i' || lower(p[1]) != 'f') return Conditional::None;
    const char* open = skipBlanks(p + 2);
    if (*open != '(') return Conditional::None;
    const char* first = findAtDepthZero(open + 1, ';');
    if (!first) return Conditional::None;
    const char* second = findAtDepthZero(first + 1, ';');
    if (!second) return Conditional::None;
    const char* close = findClosing(second + 1);
    if (!close) return Conditional::None;

    auto conditionLength = static_cast<std::size_t>(first - (open + 1));
    auto thenLength = static_cast<std::size_t>(second - (first + 1));
    auto elseLength = static_cast<std::size_t>(close - (second + 1));
    if (conditionLength > kMaxConditionalText || thenLength > kMaxConditionalText ||
        elseLength > kMaxConditionalText)
        return Conditional::Refused;

    std::string condition(open + 1, conditionLength);
    const char* rest;
    double c;
    if (!_Expression(ev, condition.c_str(), rest, c)) return Conditional::None;

    bool yes = truthy(c);
    const char* branch = yes ? first + 1 : second + 1;
    std::size_t branchLength = yes ? thenLength : elseLength;
    std::size_t tailLength = std::strlen(close + 1);
    if (branchLength + tailLength > kMaxConditionalText) return Conditional::Refused;
    ev.Step();
    ev.rebuilt.emplace_back(branch, branchLength);
    ev.rebuilt.back().append(close + 1, tailLength);
    text = ev.rebuilt.back().c_str();
    return Conditional::Expanded;
}

// Replaces conditionals at p until none starts there; false when one is refused.
bool ExpandConditionals(Evaluation& ev, const char*& p) {
    for (;;) {
        const char* text;
        switch (ExpandConditional(ev, p, text)) {
        case Conditional::None:
            return true;
        case Conditional::Refused:
            return false;
        case Conditional::Expanded:
            p = text;
            break;
        }
    }
}

// ---- precedence levels --------------------------------------------------------------------

// The right operand of the operator at op; an error when it cannot be read.
double RightOperand(Evaluation& ev, int level, const char* op, std::size_t opLength,
                    const char*& p) {
    const char* q = op + opLength;
    double v;
    if (!Level(ev, level, q, v)) raise(op + 1);
    p = q;
    return v;
}

// Level 0: prefix "+", "-" and "not", then one operand.
bool Prefixed(Evaluation& ev, const char*& pos, double& out) {
    std::string prefixes;
    const char* lastPrefix = nullptr;
    const char* p = pos;
    for (;;) {
        if (!ExpandConditionals(ev, p)) {
            if (!lastPrefix) return false;
            raise(lastPrefix + 1);
        }
        p = skipBlanks(p);
        if (*p == '+' || *p == '-') {
            prefixes += *p;
            lastPrefix = p++;
        } else if (isWord(p, "not")) {
            prefixes += 'n';
            lastPrefix = p;
            p += 3;
        } else {
            break;
        }
    }
    double v;
    if (!ReadValue(ev, p, v)) {
        if (!lastPrefix) return false;
        raise(lastPrefix + 1);
    }
    for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
        if (*it == '-')
            v = -v;
        else if (*it == 'n')
            v = truthy(v) ? 0.0 : 1.0;
    }
    out = v;
    pos = p;
    return true;
}

enum class Applied { None, Repeat, Once };

// Applies the operator of the level that follows p to a, if one does.
Applied ApplyOperator(Evaluation& ev, int level, double& a, const char*& p) {
    const char* op = skipBlanks(p);
    switch (level) {
    case 1:
        if (*op != '^') return Applied::None;
        a = std::pow(a, RightOperand(ev, 0, op, 1, p));
        return Applied::Once;
    case 2:
        if (*op == '*') {
            a *= RightOperand(ev, 1, op, 1, p);
            return Applied::Repeat;
        }
        if (*op == '/') {
            double b = RightOperand(ev, 1, op, 1, p);
            if (b == 0.0) raise(kDivisionByZero);
            a /= b;
            return Applied::Repeat;
        }
        if (*op == '%') { // the remainder ends its level
            double b = std::trunc(RightOperand(ev, 1, op, 1, p));
            if (b == 0.0) raise(kDivisionByZero);
            a = std::fmod(std::trunc(a), b);
            return Applied::Once;
        }
        return Applied::None;
    case 3:
        if (*op == '+') {
            a += RightOperand(ev, 2, op, 1, p);
            return Applied::Repeat;
        }
        if (*op == '-') {
            a -= RightOperand(ev, 2, op, 1, p);
            return Applied::Repeat;
        }
        return Applied::None;
    case 4: {
        if (*op != '<' && *op != '>') return Applied::None;
        bool orEqual = op[1] == '=';
        double b = RightOperand(ev, 3, op, orEqual ? 2 : 1, p);
        bool result;
        if (*op == '<')
            result = orEqual ? (b > a || a - b < kTolerance) : a < b - kTolerance;
        else
            result = orEqual ? (a > b || a - b > -kTolerance) : a > b + kTolerance;
        a = result ? 1.0 : 0.0;
        return Applied::Once;
    }
    case 5:
        if (*op != '=') return Applied::None;
        a = std::fabs(a - RightOperand(ev, 4, op, 1, p)) < kTolerance ? 1.0 : 0.0;
        return Applied::Repeat;
    case 6: {
        if (!isWord(op, "and")) return Applied::None;
        double b = RightOperand(ev, 5, op, 3, p);
        a = (truthy(a) && truthy(b)) ? 1.0 : 0.0;
        return Applied::Repeat;
    }
    default: {
        if (!isWord(op, "or")) return Applied::None;
        double b = RightOperand(ev, 6, op, 2, p);
        a = (truthy(a) || truthy(b)) ? 1.0 : 0.0;
        return Applied::Once;
    }
    }
}

// Precedence level 0 (prefixes, highest) to 7 ("or", lowest).
bool Level(Evaluation& ev, int level, const char*& pos, double& out) {
    if (level == 0) return Prefixed(ev, pos, out);
    const char* p = pos;
    if (!ExpandConditionals(ev, p)) return false;
    double a;
    if (!Level(ev, level - 1, p, a)) return false;
    while (ApplyOperator(ev, level, a, p) == Applied::Repeat) {
    }
    out = a;
    pos = p;
    return true;
}

class NestingScope {
public:
    explicit NestingScope(Evaluation& ev) : ev_(ev) {
        ev_.Step();
        if (ev_.nesting >= kMaxNesting) raise(kTooDeep);
        ++ev_.nesting;
    }
    ~NestingScope() { --ev_.nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    Evaluation& ev_;
};

// A whole expression: complete at the end of the text or before a ")".
bool _Expression(Evaluation& ev, const char* text, const char*& rest, double& value) {
    NestingScope nesting(ev);
    const char* p = text;
    double v;
    if (!Level(ev, 7, p, v)) return false;
    const char* q = skipBlanks(p);
    if (*q != '\0' && *q != ')') return false;
    rest = p;
    value = v;
    return true;
}

void showError(const std::string& text) {
    const char* title = SS ? SS->Str(kErrorTitleId) : nullptr;
    DLG_MessageBox(text.c_str(), title ? title : "", 1);
    if (title) SS->Release(kErrorTitleId);
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// "$name=expr", "$name=#expr", "$name=$text" at p (the dollar sign).
short Define(Evaluation& ev, const char* p, const char** rest, double* value) {
    const char* equals = std::strchr(p + 1, '=');
    if (!equals) return 0;
    std::string name(p + 1, static_cast<std::size_t>(equals - (p + 1)));
    const char* body = equals + 1;
    _ParamMgr& table = EXPEVAL_PMgr();
    const char* r;
    double v;
    if (*body == '$') {
        // Stored before it is evaluated; the rest stays at the definition, so a caller that
        // wants a plain number does not take a macro definition for one.
        table.AddParam(name.c_str(), body + 1, true);
        if (!_Expression(ev, body + 1, r, v)) return 0;
        *value = v;
        if (rest) *rest = p;
        return 1;
    }
    bool constant = *body == '#';
    if (constant) ++body;
    if (!_Expression(ev, body, r, v)) return 0;
    if (constant)
        table.AddConst(name.c_str(), v);
    else
        table.AddParam(name.c_str(), v, true);
    *value = v;
    if (rest) *rest = r;
    return 1;
}

} // namespace

short EXPEVAL_EvaluateWhole(const char* text, double& value) {
    if (!text) return 0;
    const char* rest;
    double v;
    if (s_running) {
        if (!_Expression(*s_running, text, rest, v)) return 0;
    } else {
        Evaluation ev;
        RunningScope running(ev);
        try {
            if (!_Expression(ev, text, rest, v)) return 0;
        } catch (const EvalError&) {
            return 0;
        }
    }
    value = v;
    return 1;
}

void EXPEVAL_Install() {
    EXPR_evaluateHook = &EXPEVAL_Expression;
}

short EXPEVAL_Expression(const char* text, const char** rest, double* value, bool showErrors) {
    static bool prepared = false;
    static std::string pWorkBuf;
    static Evaluation call;

    if (!prepared) {
        prepared = true;
        _FindUnitData("");
        EXPEVAL_PMgr().ReadUserMacros(nullptr, nullptr, nullptr, nullptr);
        if (!text) return 0;
    } else if (!text) {
        if (rest || value) return 0;
        EXPEVAL_PMgr().WriteUserMacros();
        return 1;
    }

    // The text may point into the previous work copy or its conditionals (a rest pointer
    // handed back): copy it before they go.
    std::string work(text);
    std::replace(work.begin(), work.end(), ',', '.');
    call.Reset();
    pWorkBuf.swap(work);

    const char* p = pWorkBuf.c_str();
    while (isSpace(*p))
        ++p;
    if (!value) return 0;
    try {
        RunningScope running(call);
        if (*p == '$') return Define(call, p, rest, value);
        const char* r;
        double v;
        if (!_Expression(call, p, r, v)) return 0;
        *value = v;
        if (rest) *rest = r;
        return 1;
    } catch (const EvalError& e) {
        if (showErrors) showError(e.text);
        return 0;
    }
}
