/*
 * Finds which text ids C++ sources use and reports each with a file and line. AddSource collects
 * the texts and Scan does the work in passes: it splits them into tokens, gathers constants,
 * arrays, structs and functions, learns which helpers hand a parameter on to a text fetcher, reads
 * the ids out of the fetchers' arguments, and last reads tables whose fields were seen to hold
 * ids. It works on tokens alone, without types or real scopes, so names are matched by spelling: a
 * file's own definition first, then one from a header or a PREFIX_Name function. The passes depend
 * on each other's results and must keep their order.
 */
#include "app/stringrefs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

enum class Kind { Ident, Number, Punct, Literal };

// line is where the token starts, even for one that spans several lines. value counts only when
// integer is true, and text keeps the original spelling, so a named id still shows its name.
struct Token {
    Kind kind;
    std::string text;
    int line;
    bool integer = false; // a Number that is an integer literal
    unsigned long value = 0;
};

bool IsIdentStart(char c) {
    // The cast matters: a char with the high bit set may be negative, and the character functions
    // are undefined for such values.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// An integer literal's value ("1702", "1839u", "0x1F", "1'000"); false for anything else.
bool IntegerValue(std::string text, unsigned long& value) {
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    while (!text.empty() &&
           (text.back() == 'u' || text.back() == 'U' || text.back() == 'l' || text.back() == 'L'))
        text.pop_back();
    if (text.empty()) return false;
    int base = 10;
    size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    for (size_t i = start; i < text.size(); ++i)
        if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(text[i]))
                       : !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    value = std::strtoul(text.c_str() + start, nullptr, base);
    return true;
}

// The id of a string id's generated name: kStr<id> or kStr<id>_<words>.
bool NamedId(const std::string& word, unsigned long& id) {
    if (word.compare(0, 4, "kStr") != 0) return false;
    size_t end = 4;
    while (end < word.size() && std::isdigit(static_cast<unsigned char>(word[end])))
        ++end;
    if (end == 4 || (end < word.size() && word[end] != '_')) return false;
    id = std::strtoul(word.c_str() + 4, nullptr, 10);
    return id > 0;
}

// C++ tokens without comments and preprocessor lines; string and character literals are one
// token each, so their contents never count.
std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    int line = 1;
    size_t i = 0;
    const size_t n = s.size();
    bool lineStart = true;
    auto quoted = [&](char quote) {
        const int at = line;
        const size_t begin = i++;
        // Stops at a line end as well as at the closing quote, so an unclosed quote spoils one
        // line and not the rest of the file. A backslash skips the next character, which keeps an
        // escaped quote from ending the literal.
        while (i < n && s[i] != quote && s[i] != '\n') {
            if (s[i] == '\\' && i + 1 < n) {
                if (s[i + 1] == '\n') ++line;
                ++i;
            }
            ++i;
        }
        if (i < n && s[i] == quote) ++i;
        out.push_back(Token{Kind::Literal, s.substr(begin, i - begin), at});
    };
    while (i < n) {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A # counts as a directive only while nothing but white space has come before it on the
        // line. A backslash at the line end carries the skipping over to the next line.
        if (c == '#' && lineStart) {
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') ++line, ++i;
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && next == '/') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            i += 2;
            while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            i = std::min(n, i + 2);
            continue;
        }
        if (c == '"' || c == '\'') {
            quoted(c);
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
            const size_t begin = i;
            // Takes a sign only straight after an exponent letter, so 1e-5 is one token while 3-2
            // is three. Looking back at s[i - 1] is in range because the first character is a
            // digit or a dot.
            while (i < n &&
                   (IsIdentChar(s[i]) || s[i] == '.' || s[i] == '\'' ||
                    ((s[i] == '+' || s[i] == '-') &&
                     (s[i - 1] == 'e' || s[i - 1] == 'E' || s[i - 1] == 'p' || s[i - 1] == 'P'))))
                ++i;
            Token t{Kind::Number, s.substr(begin, i - begin), line};
            t.integer = IntegerValue(t.text, t.value);
            out.push_back(std::move(t));
            continue;
        }
        if (IsIdentStart(c)) {
            const size_t begin = i;
            while (i < n && IsIdentChar(s[i]))
                ++i;
            std::string word = s.substr(begin, i - begin);
            // Literal prefixes: u8"...", L'x', R"(...)" and the like.
            if (i < n && (s[i] == '"' || s[i] == '\'') &&
                (word == "u8" || word == "u" || word == "U" || word == "L" || word == "R" ||
                 word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
                if (word.back() == 'R' && s[i] == '"') {
                    // The closing mark is rebuilt from the delimiter: R"x(...)x" is searched for
                    // )x" and so may contain plain quotes. If no end is found the literal runs to
                    // the end of the text. The contents are replaced by a fixed token, and the
                    // newlines passed over are added to the line count.
                    const size_t open = s.find('(', i);
                    if (open == std::string::npos) break;
                    const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                    const size_t end = s.find(close, open);
                    const size_t stop = end == std::string::npos ? n : end + close.size();
                    out.push_back(Token{Kind::Literal, "R\"\"", line});
                    line += static_cast<int>(
                        std::count(s.begin() + long(i), s.begin() + long(stop), '\n'));
                    i = stop;
                } else {
                    quoted(s[i]);
                }
                continue;
            }
            // A generated name (kStr1702_New, stringids.h) stands for its id wherever a
            // literal would.
            if (unsigned long id = 0; NamedId(word, id)) {
                Token t{Kind::Number, std::move(word), line};
                t.integer = true;
                t.value = id;
                out.push_back(std::move(t));
                continue;
            }
            out.push_back(Token{Kind::Ident, std::move(word), line});
            continue;
        }
        // Only -> and :: become two-character tokens. Everything else is split, so == arrives as
        // two = tokens and >> as two > tokens; the code that tells assignment from comparison or
        // counts angle brackets relies on this.
        if ((c == '-' && next == '>') || (c == ':' && next == ':')) {
            out.push_back(Token{Kind::Punct, s.substr(i, 2), line});
            i += 2;
            continue;
        }
        out.push_back(Token{Kind::Punct, std::string(1, c), line});
        ++i;
    }
    return out;
}

using Range = std::pair<size_t, size_t>; // [first, last)

bool Is(const Token& t, const char* text) {
    return t.text == text && t.kind != Kind::Literal;
}

bool IsOpen(const Token& t) {
    return t.kind == Kind::Punct && (t.text == "(" || t.text == "[" || t.text == "{");
}
bool IsClose(const Token& t) {
    return t.kind == Kind::Punct && (t.text == ")" || t.text == "]" || t.text == "}");
}

// The index of the token that closes the bracket at open; the end of the tokens when none does.
size_t Matching(const std::vector<Token>& t, size_t open, size_t end) {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (IsOpen(t[i])) ++depth;
        if (IsClose(t[i]) && --depth == 0) return i;
    }
    return end;
}

// The range split at its top-level commas. Angle brackets count only where asked (declarations:
// "std::map<a, b> x"), since in expressions they may be comparisons.
std::vector<Range> SplitCommas(const std::vector<Token>& t, Range r, bool angles) {
    std::vector<Range> parts;
    int depth = 0, angle = 0;
    size_t start = r.first;
    for (size_t i = r.first; i < r.second; ++i) {
        if (IsOpen(t[i])) ++depth;
        if (IsClose(t[i])) --depth;
        if (angles && depth == 0 && Is(t[i], "<")) ++angle;
        if (angles && depth == 0 && Is(t[i], ">") && angle > 0) --angle;
        if (depth == 0 && angle == 0 && Is(t[i], ",")) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < r.second || !parts.empty()) parts.emplace_back(start, r.second);
    return parts;
}

// Words that can stand before a parenthesis without being a called or defined function, so that
// "if (" is not taken for one.
const std::set<std::string>& Keywords() {
    static const std::set<std::string> words = {
        "if",      "while",    "for",      "switch",        "catch",    "return", "sizeof",
        "alignof", "decltype", "noexcept", "static_assert", "throw",    "new",    "delete",
        "case",    "default",  "do",       "else",          "operator", "typeid"};
    return words;
}

const std::set<std::string>& IntegerTypes() {
    static const std::set<std::string> words = {
        "unsigned", "signed",   "short",    "int",      "long",   "char",    "auto",
        "uint8_t",  "uint16_t", "uint32_t", "uint64_t", "int8_t", "int16_t", "int32_t",
        "int64_t",  "size_t",   "UInt16",   "UInt32",   "SInt16", "SInt32"};
    return words;
}

bool IsHeader(const std::string& path) {
    auto ends = [&path](const char* tail) {
        const std::string t(tail);
        return path.size() >= t.size() && path.compare(path.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".h") || ends(".hpp");
}

// A module's exported helper: PREFIX_Name.
bool IsModuleName(const std::string& name) {
    const size_t bar = name.find('_');
    if (bar == std::string::npos || bar == 0) return false;
    for (size_t i = 0; i < bar; ++i)
        if (!std::isupper(static_cast<unsigned char>(name[i])) &&
            !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// params holds the last identifier of each parameter, in order, so that a position in it matches
// the argument position of a call. body leaves out the braces.
struct FunctionDef {
    std::string name;
    std::vector<std::string> params;
    Range body;
    bool global;
};

struct Call {
    size_t name;             // the token of the called name
    std::vector<Range> args; // its arguments
};

// A constant keeps a set of values because one name may be defined in several scopes of a file,
// which tokens cannot tell apart. Array entries also carry the line of the element. wrappers maps
// a helper to the positions of the arguments it passes on as ids.
struct FileInfo {
    const std::string* path = nullptr;
    bool header = false;
    std::vector<Token> t;
    std::map<std::string, std::set<unsigned long>> constants;
    std::map<std::string, std::vector<std::pair<unsigned long, int>>> arrays;
    std::map<std::string, std::vector<std::string>> structs; // members in order
    std::vector<FunctionDef> functions;
    std::map<std::string, std::set<size_t>> wrappers; // this file's own helpers
    std::set<std::string> idFields;
};

struct Globals {
    std::map<std::string, std::set<size_t>> wrappers;
    std::map<std::string, std::set<unsigned long>> constants;
    std::map<std::string, std::vector<std::pair<unsigned long, int>>> arrays;
    std::map<std::string, std::vector<std::string>> structs;
    std::set<std::string> idFields; // fields read by a fetcher anywhere (for headers' tables)
};

// Drops the casts and parentheses around an expression.
Range Strip(const std::vector<Token>& t, Range r) {
    for (;;) {
        if (r.second - r.first >= 2 && Is(t[r.first], "(") &&
            Matching(t, r.first, r.second) == r.second - 1) {
            r = {r.first + 1, r.second - 1};
            continue;
        }
        if (r.second - r.first >= 4 && t[r.first].kind == Kind::Ident &&
            (t[r.first].text == "static_cast" || t[r.first].text == "reinterpret_cast" ||
             t[r.first].text == "const_cast") &&
            Is(t[r.first + 1], "<")) {
            size_t i = r.first + 2;
            int angle = 1;
            for (; i < r.second && angle > 0; ++i) {
                if (Is(t[i], "<")) ++angle;
                if (Is(t[i], ">")) --angle;
            }
            if (i < r.second && Is(t[i], "(") && Matching(t, i, r.second) == r.second - 1) {
                r = {i + 1, r.second - 1};
                continue;
            }
        }
        if (r.second - r.first >= 3 && t[r.first].kind == Kind::Ident &&
            IntegerTypes().count(t[r.first].text) && Is(t[r.first + 1], "(") &&
            Matching(t, r.first + 1, r.second) == r.second - 1) {
            r = {r.first + 2, r.second - 1};
            continue;
        }
        if (r.second - r.first >= 4 && Is(t[r.first], "(")) {
            const size_t close = Matching(t, r.first, r.second);
            bool typeOnly = close + 1 < r.second;
            for (size_t i = r.first + 1; typeOnly && i < close; ++i)
                typeOnly = t[i].kind == Kind::Ident && IntegerTypes().count(t[i].text);
            if (typeOnly) {
                r = {close + 1, r.second};
                continue;
            }
        }
        return r;
    }
}

// The file's own name, else a header's.
template <class Map>
const typename Map::mapped_type* Lookup(const Map& own, const Map& shared,
                                        const std::string& name) {
    if (auto it = own.find(name); it != own.end()) return &it->second;
    if (auto it = shared.find(name); it != shared.end()) return &it->second;
    return nullptr;
}

struct Scope;

// The ids an argument names, with their lines: literals, both arms of a ternary, named constants
// and constant arrays, the values a local variable is given in its function, and what a
// function called there returns.
void Extract(const Scope& scope, size_t file, size_t function, Range r, int depth,
             std::vector<std::pair<unsigned long, int>>& ids);

// "row.label", "items[i].label", "t->help": the field's name; empty for anything else.
std::string FieldOf(const std::vector<Token>& t, Range r) {
    r = Strip(t, r);
    if (r.second - r.first < 3) return {};
    const Token& last = t[r.second - 1];
    const Token& dot = t[r.second - 2];
    if (last.kind != Kind::Ident || !(Is(dot, ".") || Is(dot, "->"))) return {};
    for (size_t i = r.first; i < r.second; ++i) {
        const Token& k = t[i];
        const bool path = k.kind == Kind::Ident || k.kind == Kind::Number || Is(k, "[") ||
                          Is(k, "]") || Is(k, ".") || Is(k, "->");
        if (!path) return {};
    }
    return last.text;
}

// The parameter an argument hands on unchanged ("id", "ids[i]"), or -1.
int ParamOf(const std::vector<Token>& t, Range r, const std::vector<std::string>& params) {
    r = Strip(t, r);
    if (r.first >= r.second || t[r.first].kind != Kind::Ident) return -1;
    const bool single = r.second - r.first == 1;
    const bool indexed = r.second - r.first >= 3 && Is(t[r.first + 1], "[") &&
                         Matching(t, r.first + 1, r.second) == r.second - 1;
    if (!single && !indexed) return -1;
    for (size_t p = 0; p < params.size(); ++p)
        if (params[p] == t[r.first].text) return static_cast<int>(p);
    return -1;
}

// Calls of a name with its arguments within a range of tokens.
std::vector<Call> CallsIn(const std::vector<Token>& t, Range r) {
    std::vector<Call> calls;
    for (size_t i = r.first; i + 1 < r.second; ++i) {
        if (t[i].kind != Kind::Ident || !Is(t[i + 1], "(") || Keywords().count(t[i].text)) continue;
        const size_t close = Matching(t, i + 1, r.second);
        Call c{i, {}};
        if (close > i + 2) c.args = SplitCommas(t, {i + 2, close}, false);
        calls.push_back(std::move(c));
    }
    return calls;
}

// Whether the call reaches a text fetcher: SS->Str(...) only as a member, the others not as one.
const std::set<size_t>* FetcherOf(const FileInfo& f, const Globals& g, const Call& c) {
    const std::vector<Token>& t = f.t;
    const std::string& name = t[c.name].text;
    const bool member = c.name > 0 && (Is(t[c.name - 1], ".") || Is(t[c.name - 1], "->"));
    if (name == "Str") {
        static const std::set<size_t> first = {0};
        return member ? &first : nullptr;
    }
    if (member) return nullptr;
    if (auto w = f.wrappers.find(name); w != f.wrappers.end()) return &w->second;
    if (auto w = g.wrappers.find(name); w != g.wrappers.end()) return &w->second;
    return nullptr;
}

// The statement's start before token i: the token after the last ';', '{' or '}'.
size_t StatementStart(const std::vector<Token>& t, size_t i) {
    while (i > 0 && !Is(t[i - 1], ";") && !Is(t[i - 1], "{") && !Is(t[i - 1], "}"))
        --i;
    return i;
}

void FindConstants(FileInfo& f) {
    const std::vector<Token>& t = f.t;
    // The enum bodies are collected first, because an enumerator has no const before it and is
    // recognised only by lying inside one of these ranges.
    std::vector<Range> enums;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Is(t[i], "enum")) continue;
        size_t j = i + 1;
        while (j < t.size() && !Is(t[j], "{") && !Is(t[j], ";"))
            ++j;
        if (j < t.size() && Is(t[j], "{")) enums.emplace_back(j, Matching(t, j, t.size()));
    }
    auto inEnum = [&enums](size_t i) {
        for (const Range& e : enums)
            if (i > e.first && i < e.second) return true;
        return false;
    };
    for (size_t i = 1; i + 3 < t.size(); ++i) {
        if (t[i].kind != Kind::Ident) continue;
        // NAME = 5;   NAME{5};   enum { NAME = 5, ... }
        size_t value = 0;
        if (Is(t[i + 1], "=") && t[i + 2].kind == Kind::Number &&
            (Is(t[i + 3], ";") || Is(t[i + 3], ",") || Is(t[i + 3], "}")))
            value = i + 2;
        else if (Is(t[i + 1], "{") && t[i + 2].kind == Kind::Number && Is(t[i + 3], "}"))
            value = i + 2;
        // 0 can mean "no value" because a matched value sits at index 3 or later. Only a single
        // integer literal is taken, so a constant computed from others is not recorded.
        if (!value || !t[value].integer) continue;
        bool constant = inEnum(i) && (Is(t[i - 1], "{") || Is(t[i - 1], ","));
        // Outside an enum the statement must contain const or constexpr, which keeps variables
        // out. The comma case covers later names in one declaration, such as b in "const int a =
        // 1, b = 2;".
        if (!constant && (t[i - 1].kind == Kind::Ident || Is(t[i - 1], ","))) {
            for (size_t k = StatementStart(t, i); k < i && !constant; ++k)
                constant = Is(t[k], "const") || Is(t[k], "constexpr");
        }
        if (constant) f.constants[t[i].text].insert(t[value].value);
    }
    // NAME[] = {1, 2, 3};   NAME[3]{1, 2, 3};   std::array<unsigned, 3> NAME = {1, 2, 3};
    for (size_t i = 1; i + 2 < t.size(); ++i) {
        if (t[i].kind != Kind::Ident) continue;
        if (t[i - 1].kind != Kind::Ident && !Is(t[i - 1], ">") && !Is(t[i - 1], "*")) continue;
        size_t j = i + 1;
        if (Is(t[j], "[")) j = Matching(t, j, t.size()) + 1;
        if (j < t.size() && Is(t[j], "=")) ++j;
        // The last test demands a [ ] or an = between the name and the brace; without it any name
        // followed directly by a block would look like an array.
        if (j >= t.size() || !Is(t[j], "{") || (j == i + 1)) continue;
        const size_t close = Matching(t, j, t.size());
        std::vector<std::pair<unsigned long, int>> values;
        bool all = close > j + 1;
        for (const Range& part : SplitCommas(t, {j + 1, close}, false)) {
            if (part.first == part.second) continue; // a trailing comma
            if (part.second - part.first != 1 || !t[part.first].integer) {
                all = false;
                break;
            }
            values.emplace_back(t[part.first].value, t[part.first].line);
        }
        // One element that is not a plain integer drops the whole array, so a mixed list is not
        // mistaken for a list of ids. A second array of the same name in the file replaces the
        // first.
        if (all && !values.empty()) f.arrays[t[i].text] = std::move(values);
    }
}

// Lists the data members of each struct in order, because a table row without designators is
// matched to them by position. A member left out or added here would shift the fields that follow.
void FindStructs(FileInfo& f) {
    const std::vector<Token>& t = f.t;
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (!Is(t[i], "struct") && !Is(t[i], "class")) continue;
        if (t[i + 1].kind != Kind::Ident) continue;
        size_t j = i + 2;
        // Stops at tokens that show there is no body: a forward declaration ends in ";", a
        // template parameter or function parameter in ">", "," or ")". A base class list passes
        // through to the brace.
        while (j < t.size() && !Is(t[j], "{") && !Is(t[j], ";") && !Is(t[j], "(") &&
               !Is(t[j], ")") && !Is(t[j], ">") && !Is(t[j], ","))
            ++j;
        if (j >= t.size() || !Is(t[j], "{")) continue;
        const size_t end = Matching(t, j, t.size());
        std::vector<std::string> members;
        size_t start = j + 1;
        for (size_t k = j + 1; k < end; ++k) {
            // An access label starts a new statement.
            if ((Is(t[k], "public") || Is(t[k], "private") || Is(t[k], "protected")) &&
                k + 1 < end && Is(t[k + 1], ":")) {
                start = k + 2;
                ++k;
                continue;
            }
            bool call = false;
            for (size_t m = start; m < k && !call; ++m)
                call = Is(t[m], "(") || Is(t[m], "=");
            if (Is(t[k], "{") && call) {
                // A member function's body (or an initialiser with a lambda): not a field.
                k = Matching(t, k, end);
                if (k + 1 < end && Is(t[k + 1], ";")) ++k;
                start = k + 1;
                continue;
            }
            if (IsOpen(t[k])) {
                k = Matching(t, k, end);
                continue;
            }
            if (!Is(t[k], ";")) continue;
            const Range statement{start, k};
            start = k + 1;
            if (statement.first >= statement.second) continue;
            const Token& lead = t[statement.first];
            if (Is(lead, "static") || Is(lead, "using") || Is(lead, "typedef") ||
                Is(lead, "friend") || Is(lead, "template") || Is(lead, "enum") ||
                Is(lead, "struct") || Is(lead, "class") || Is(lead, "virtual"))
                continue;
            bool function = false;
            for (size_t m = statement.first; m < statement.second; ++m) {
                if (Is(t[m], "=") || Is(t[m], "{")) break;
                if (Is(t[m], "(")) function = true;
            }
            if (function) continue;
            // The name is the last identifier before an initialiser, array bound or bit-field
            // width, so "short a, b[3];" adds a and b. Angle brackets are counted here to keep the
            // comma in a type such as std::map<a, b> from splitting it.
            for (const Range& d : SplitCommas(t, statement, true)) {
                std::string name;
                for (size_t m = d.first; m < d.second; ++m) {
                    if (Is(t[m], "=") || Is(t[m], "{") || Is(t[m], "[") || Is(t[m], ":")) break;
                    if (t[m].kind == Kind::Ident) name = t[m].text;
                }
                if (!name.empty()) members.push_back(name);
            }
        }
        f.structs[t[i + 1].text] = std::move(members);
        // Resumes just inside the body and not after it, so nested structs get entries of their
        // own.
        i = j;
    }
}

// Looks at each opening parenthesis and accepts it as a definition when a name precedes it and,
// after qualifiers or a trailing return type, a brace follows the closing one. Lambdas assigned to
// a name count too. Bodies are not skipped, so a named lambda inside a function becomes a
// definition as well.
void FindFunctions(FileInfo& f) {
    const std::vector<Token>& t = f.t;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!Is(t[i], "(")) continue;
        // The name: NAME(...) {, or NAME = [...](...) { for a lambda.
        size_t nameAt = i;
        if (i > 0 && Is(t[i - 1], "]")) {
            size_t open = i - 1;
            int depth = 0;
            // Walks back over the capture list to its opening bracket; a lambda is kept only if
            // "NAME =" stands before it. An unnamed one leaves nameAt equal to i and is passed
            // over.
            while (open > 0) {
                if (Is(t[open], "]")) ++depth;
                if (Is(t[open], "[") && --depth == 0) break;
                --open;
            }
            if (open >= 2 && Is(t[open - 1], "=") && t[open - 2].kind == Kind::Ident)
                nameAt = open - 2;
        } else if (i > 0 && t[i - 1].kind == Kind::Ident && !Keywords().count(t[i - 1].text)) {
            nameAt = i - 1;
            if (nameAt > 0 && (Is(t[nameAt - 1], ".") || Is(t[nameAt - 1], "->"))) continue;
        }
        if (nameAt == i) continue;
        const size_t close = Matching(t, i, t.size());
        size_t k = close + 1;
        while (k < t.size() && (Is(t[k], "const") || Is(t[k], "noexcept") || Is(t[k], "override") ||
                                Is(t[k], "final") || Is(t[k], "mutable")))
            ++k;
        if (k < t.size() && Is(t[k], "->")) {
            // A trailing return type.
            while (k < t.size() && !Is(t[k], "{") && !Is(t[k], ";"))
                ++k;
        }
        if (k >= t.size() || !Is(t[k], "{")) continue;
        FunctionDef def;
        def.name = t[nameAt].text;
        // A default value is cut off at the =, so "const char* name = nullptr" gives name. Each
        // parameter adds one entry, even an empty one, which keeps the positions aligned with the
        // arguments.
        for (const Range& p : SplitCommas(t, {i + 1, close}, true)) {
            std::string name;
            for (size_t m = p.first; m < p.second; ++m) {
                if (Is(t[m], "=")) break;
                if (t[m].kind == Kind::Ident) name = t[m].text;
            }
            def.params.push_back(name);
        }
        def.body = {k + 1, Matching(t, k, t.size())};
        def.global = f.header || IsModuleName(def.name);
        f.functions.push_back(std::move(def));
    }
}

// files and g are references to data that is not const, so Extract can record field names through
// a const Scope.
struct Scope {
    std::vector<FileInfo>& files;
    Globals& g;
    // Functions by name: each file's own, and those every file sees.
    std::vector<std::map<std::string, std::vector<size_t>>> local;
    std::map<std::string, std::vector<std::pair<size_t, size_t>>> shared;
};

// The innermost function of the file whose body holds token i; npos when none does.
size_t EnclosingFunction(const FileInfo& f, size_t i) {
    size_t best = std::string::npos;
    for (size_t d = 0; d < f.functions.size(); ++d) {
        const Range& b = f.functions[d].body;
        if (i < b.first || i >= b.second) continue;
        if (best == std::string::npos ||
            b.second - b.first < f.functions[best].body.second - f.functions[best].body.first)
            best = d;
    }
    return best;
}

// The expression that ends at the first top-level ';' or ',' (or an unmatched closing bracket).
Range ExpressionFrom(const std::vector<Token>& t, size_t first, size_t end) {
    int depth = 0;
    for (size_t i = first; i < end; ++i) {
        if (IsOpen(t[i])) ++depth;
        // Stops at a closing bracket that was opened before first. From 5 in "f(x = 5)" the
        // expression ends at the parenthesis.
        if (IsClose(t[i]) && --depth < 0) return {first, i};
        if (depth == 0 && (Is(t[i], ";") || Is(t[i], ","))) return {first, i};
    }
    return {first, end};
}

// Following variables and returns can run in circles, as with "x = y; y = x;" or a function that
// returns its own call. The limit ends this: depths 0 to 4 are examined.
constexpr int kDepthLimit = 4;

void ExtractReturns(const Scope& scope, size_t file, size_t function, int depth,
                    std::vector<std::pair<unsigned long, int>>& ids) {
    const FileInfo& f = scope.files[file];
    const Range body = f.functions[function].body;
    // Each return in the body counts, whichever path leads to it. A bare "return;" gives an empty
    // range, which Extract ignores. Names in the expression are resolved in the file that defines
    // the function.
    for (size_t i = body.first; i < body.second; ++i)
        if (Is(f.t[i], "return"))
            Extract(scope, file, function, ExpressionFrom(f.t, i + 1, body.second), depth + 1, ids);
}

void Extract(const Scope& scope, size_t file, size_t function, Range r, int depth,
             std::vector<std::pair<unsigned long, int>>& ids) {
    if (depth > kDepthLimit) return;
    const FileInfo& f = scope.files[file];
    const Globals& g = scope.g;
    const std::vector<Token>& t = f.t;
    r = Strip(t, r);
    if (r.first >= r.second) return;
    // cond ? a : b
    int level = 0;
    // Only the arms are read, so numbers in the condition do not count as ids. nested pairs each
    // inner ? with its own colon: in "a ? b ? 1 : 2 : 3" the first colon belongs to the inner one
    // and the second splits the outer arms. The arms keep the same depth because their ranges
    // shrink each time.
    for (size_t i = r.first; i < r.second; ++i) {
        if (IsOpen(t[i])) ++level;
        if (IsClose(t[i])) --level;
        if (level != 0 || !Is(t[i], "?")) continue;
        int nested = 0, inner = 0;
        for (size_t j = i + 1; j < r.second; ++j) {
            if (IsOpen(t[j])) ++inner;
            if (IsClose(t[j])) --inner;
            if (inner != 0) continue;
            if (Is(t[j], "?")) ++nested;
            if (Is(t[j], ":") && nested-- == 0) {
                Extract(scope, file, function, {i + 1, j}, depth, ids);
                Extract(scope, file, function, {j + 1, r.second}, depth, ids);
                return;
            }
        }
        return;
    }
    const Token& first = t[r.first];
    if (r.second - r.first == 1 && first.kind == Kind::Number) {
        // An id of 0 is taken as no text and is left out here and in the cases below.
        if (first.integer && first.value > 0) ids.emplace_back(first.value, first.line);
        return;
    }
    // A table's field: its literals in the tables are ids.
    if (const std::string field = FieldOf(t, r); !field.empty()) {
        scope.files[file].idFields.insert(field);
        scope.g.idFields.insert(field);
        return;
    }
    // A call: what the function returns.
    size_t name = r.first;
    if (r.second - r.first >= 4 && first.kind == Kind::Ident && Is(t[r.first + 1], "::") &&
        t[r.first + 2].kind == Kind::Ident)
        name = r.first + 2;
    // The call must fill the whole range, so "f(x) + 1" yields nothing. One qualifier such as A::f
    // is skipped. The file's own functions of that name are preferred, and shared ones are
    // searched only if it has none.
    if (t[name].kind == Kind::Ident && name + 1 < r.second && Is(t[name + 1], "(") &&
        Matching(t, name + 1, r.second) == r.second - 1) {
        const std::string& called = t[name].text;
        if (auto own = scope.local[file].find(called); own != scope.local[file].end()) {
            for (size_t d : own->second)
                ExtractReturns(scope, file, d, depth, ids);
        } else if (auto other = scope.shared.find(called); other != scope.shared.end()) {
            for (auto const& [otherFile, d] : other->second)
                ExtractReturns(scope, otherFile, d, depth, ids);
        }
        return;
    }
    if (first.kind != Kind::Ident) return;
    const bool single = r.second - r.first == 1;
    const bool indexed = r.second - r.first >= 3 && Is(t[r.first + 1], "[") &&
                         Matching(t, r.first + 1, r.second) == r.second - 1;
    if (!single && !indexed) return;
    if (single) {
        if (const std::set<unsigned long>* values = Lookup(f.constants, g.constants, first.text)) {
            for (unsigned long v : *values)
                if (v > 0) ids.emplace_back(v, first.line);
            return;
        }
    }
    // Every element is taken, even for "kIds[2]", because the index is generally a variable whose
    // value cannot be known here.
    if (const auto* values = Lookup(f.arrays, g.arrays, first.text)) {
        for (auto const& [v, line] : *values)
            if (v > 0) ids.emplace_back(v, line);
        return;
    }
    if (!single || function == std::string::npos) return;
    // A variable of the function: every value it is given there.
    const Range body = f.functions[function].body;
    // Order and conditions are ignored: for "id = 5; if (x) id = 6;" both 5 and 6 are reported.
    // The test for a second = keeps "id == 5" out, and a name after a dot, arrow or :: is some
    // other object's. A parameter has no value here; its ids are found at the callers through the
    // wrappers.
    for (size_t k = body.first + 1; k + 2 < body.second; ++k) {
        if (t[k].kind != Kind::Ident || t[k].text != first.text) continue;
        const Token& before = t[k - 1];
        if (Is(before, ".") || Is(before, "->") || Is(before, "::")) continue;
        if (Is(t[k + 1], "=") && !Is(t[k + 2], "="))
            Extract(scope, file, function, ExpressionFrom(t, k + 2, body.second), depth + 1, ids);
        else if (Is(t[k + 1], "{") && before.kind == Kind::Ident)
            Extract(scope, file, function, {k + 2, Matching(t, k + 1, body.second)}, depth + 1,
                    ids);
    }
}

} // namespace

void StringRefScanner::AddSource(std::string path, std::string text) {
    m_sources.push_back(Source{std::move(path), std::move(text)});
}

// The sources can be added in any order, as names are looked up only after all of them have been
// read. The order matters only when two headers define an array or struct of the same name, where
// the first is kept.
std::vector<StringRef> StringRefScanner::Scan() const {
    std::vector<FileInfo> files(m_sources.size());
    Globals g;
    // The starting point for finding helpers: SS_Text takes the id as argument 0. Without this
    // entry only Str member calls would be recognised.
    g.wrappers["SS_Text"] = {0};
    for (size_t s = 0; s < m_sources.size(); ++s) {
        FileInfo& f = files[s];
        f.path = &m_sources[s].path;
        f.header = IsHeader(m_sources[s].path);
        f.t = Tokenize(m_sources[s].text);
        FindConstants(f);
        FindStructs(f);
        FindFunctions(f);
        if (f.header) {
            for (auto const& [name, values] : f.constants)
                g.constants[name].insert(values.begin(), values.end());
            for (auto const& [name, values] : f.arrays)
                g.arrays.emplace(name, values);
            for (auto const& [name, members] : f.structs)
                g.structs.emplace(name, members);
        }
    }

    // Helpers that hand a parameter on to a fetcher are fetchers too, to a fixed point.
    std::vector<std::vector<std::vector<Call>>> bodyCalls(files.size());
    for (size_t s = 0; s < files.size(); ++s)
        for (const FunctionDef& def : files[s].functions)
            bodyCalls[s].push_back(CallsIn(files[s].t, def.body));
    // With "Say(short a, unsigned id)" calling SS_Text(id), Say gets position 1; a function
    // "Warn(unsigned n)" that calls Say(1, n) then gets position 0, in the same round or the next.
    // The sets only grow and cannot exceed the parameters, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t s = 0; s < files.size(); ++s) {
            FileInfo& f = files[s];
            for (size_t d = 0; d < f.functions.size(); ++d) {
                const FunctionDef& def = f.functions[d];
                for (const Call& c : bodyCalls[s][d]) {
                    const std::set<size_t>* fetch = FetcherOf(f, g, c);
                    if (!fetch) continue;
                    for (size_t index : *fetch) {
                        if (index >= c.args.size()) continue;
                        const int p = ParamOf(f.t, c.args[index], def.params);
                        if (p < 0) continue;
                        auto& table = def.global ? g.wrappers : f.wrappers;
                        // A function that calls itself can add to the very set being walked. That
                        // works because inserting into a std::set or std::map leaves existing
                        // iterators and references valid.
                        if (table[def.name].insert(static_cast<size_t>(p)).second) changed = true;
                    }
                }
            }
        }
    }

    // Covers the whole file and not just function bodies, so calls in initialisers at file scope
    // count too.
    std::vector<std::vector<Call>> calls(files.size());
    for (size_t s = 0; s < files.size(); ++s)
        calls[s] = CallsIn(files[s].t, {0, files[s].t.size()});
    Scope scope{
        files, g, std::vector<std::map<std::string, std::vector<size_t>>>(files.size()), {}};
    for (size_t s = 0; s < files.size(); ++s)
        for (size_t d = 0; d < files[s].functions.size(); ++d) {
            const FunctionDef& def = files[s].functions[d];
            scope.local[s][def.name].push_back(d);
            if (def.global) scope.shared[def.name].emplace_back(s, d);
        }

    // The fetchers' calls: their ids, and the table fields they read; then the tables.
    std::vector<std::vector<std::pair<unsigned long, int>>> ids(files.size());
    // This loop has to finish for every file before the tables are read: a header's table may have
    // its id field named only in a source that comes later.
    for (size_t s = 0; s < files.size(); ++s)
        for (const Call& c : calls[s])
            if (const std::set<size_t>* fetch = FetcherOf(files[s], g, c))
                for (size_t index : *fetch)
                    if (index < c.args.size())
                        Extract(scope, s, EnclosingFunction(files[s], c.name), c.args[index], 0,
                                ids[s]);
    std::vector<StringRef> refs;
    for (size_t s = 0; s < files.size(); ++s) {
        const FileInfo& f = files[s];
        const std::vector<Token>& t = f.t;
        // Tables: TYPE NAME[...] = {{...}, ...}, std::array<TYPE, N> NAME = {{{...}, ...}}.
        for (size_t i = 1; i + 1 < t.size(); ++i) {
            if (t[i].kind != Kind::Ident) continue;
            std::string type;
            if (t[i - 1].kind == Kind::Ident) {
                type = t[i - 1].text;
            } else if (Is(t[i - 1], ">")) {
                // Goes back over at most seven tokens for a known struct, so "std::array<Row, 3>
                // kRows" gives Row.
                for (size_t k = i - 1; k > 0 && k + 8 > i; --k)
                    if (t[k].kind == Kind::Ident &&
                        (f.structs.count(t[k].text) || g.structs.count(t[k].text))) {
                        type = t[k].text;
                        break;
                    }
            }
            auto st = f.structs.find(type);
            const bool own = st != f.structs.end();
            if (!own) st = g.structs.find(type);
            if (type.empty() || (!own && st == g.structs.end())) continue;
            // For a struct of this file only fields read in this file count, so an unrelated
            // struct elsewhere with the same field name adds nothing. A header's struct may be
            // read from anywhere and uses the global set.
            const std::set<std::string>& fields = own ? f.idFields : g.idFields;
            size_t j = i + 1;
            if (Is(t[j], "[")) j = Matching(t, j, t.size()) + 1;
            if (j < t.size() && Is(t[j], "=")) ++j;
            if (j >= t.size() || !Is(t[j], "{") || j == i + 1) continue;
            const size_t close = Matching(t, j, t.size());
            std::vector<Range> rows;
            for (const Range& part : SplitCommas(t, {j + 1, close}, false))
                if (part.first < part.second && Is(t[part.first], "{"))
                    rows.push_back({part.first + 1, Matching(t, part.first, part.second)});
            // std::array's extra braces.
            if (rows.size() == 1) {
                std::vector<Range> inner;
                for (const Range& part : SplitCommas(t, rows[0], false))
                    if (part.first < part.second && Is(t[part.first], "{"))
                        inner.push_back({part.first + 1, Matching(t, part.first, part.second)});
                if (inner.size() > 1) rows = inner;
            }
            for (const Range& row : rows) {
                const std::vector<Range> values = SplitCommas(t, row, false);
                for (size_t k = 0; k < values.size(); ++k) {
                    Range v = values[k];
                    // Values are paired with members by position; one beyond the last member gets
                    // an empty name, which matches no field. A designator replaces the name and
                    // moves the range past ".label =".
                    std::string member = k < st->second.size() ? st->second[k] : std::string();
                    // A designated field: .label = 5
                    if (v.second - v.first >= 3 && Is(t[v.first], ".") &&
                        t[v.first + 1].kind == Kind::Ident && Is(t[v.first + 2], "=")) {
                        member = t[v.first + 1].text;
                        v.first += 3;
                    }
                    // Only a lone integer token is taken, which includes generated kStr names
                    // because the tokenizer made them numbers. Other named constants in a table
                    // are not looked up.
                    if (!fields.count(member) || v.second - v.first != 1) continue;
                    if (t[v.first].integer && t[v.first].value > 0)
                        ids[s].emplace_back(t[v.first].value, t[v.first].line);
                }
            }
        }
        for (auto const& [id, line] : ids[s])
            refs.push_back(StringRef{static_cast<unsigned>(id), *f.path, line});
    }
    // Sorted by file, then line, then id, so the result does not depend on the order in which the
    // passes found the ids. Repeats are kept: an id reached by two calls is listed twice.
    std::sort(refs.begin(), refs.end(), [](const StringRef& a, const StringRef& b) {
        return std::tie(a.file, a.line, a.id) < std::tie(b.file, b.line, b.id);
    });
    return refs;
}
