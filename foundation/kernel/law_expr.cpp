/*
 * Turns the text of a law into trees of nodes by recursive descent and evaluates them at given
 * parameters. The parser has one method per precedence level, each calling the next tighter one,
 * and returns null on failure after noting a reason. Parsing fills up to three component trees,
 * which the law object owns from then on; evaluation walks them without changing them. Poles and
 * overflow are not caught inside the walk but by a test of the finished position.
 */
#include "foundation/kernel/law_expr.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxText = 4096;
// Counts grammar calls, not parentheses. One pair of parentheses passes through expr, term, unary
// and primary and so costs four: x inside 15 pairs is read, inside 16 it is refused.
constexpr int kMaxDepth = 64;
constexpr double kPi = 3.14159265358979323846;

enum class op { number, var, neg, add, sub, mul, div, pow, func };
enum class fn { sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, sqrt, exp, ln, log, abs };

struct func_name {
    const char* name;
    fn f;
};
constexpr func_name kFunctions[] = {{"sin", fn::sin},   {"cos", fn::cos},   {"tan", fn::tan},
                                    {"asin", fn::asin}, {"acos", fn::acos}, {"atan", fn::atan},
                                    {"sinh", fn::sinh}, {"cosh", fn::cosh}, {"tanh", fn::tanh},
                                    {"sqrt", fn::sqrt}, {"exp", fn::exp},   {"ln", fn::ln},
                                    {"log", fn::log},   {"abs", fn::abs}};

} // namespace

// A node owns its operands, so deleting a root frees the whole tree. For a variable, `value` is
// the parameter's index: 0 for the first, 1 for the second.
struct law_expression::node {
    op kind = op::number;
    fn f = fn::abs;
    double value = 0.0;
    node* a = nullptr;
    node* b = nullptr;
    ~node() {
        delete a;
        delete b;
    }
};

namespace {

using node = law_expression::node;

class parser {
public:
    explicit parser(std::string_view text) : s_(text) {}

    // Loops instead of recursing on the left, which makes equal operators group from the left:
    // 8-3-2 is (8-3)-2 = 3. A long chain uses up no depth but grows a tree as deep as the chain,
    // so the text limit is what bounds the recursion of eval and of the node destructor.
    node* expr(int depth) {
        if (depth > kMaxDepth) return error("the law is nested too deeply");
        node* left = term(depth + 1);
        while (left) {
            skip();
            const char c = peek();
            if (c != '+' && c != '-') break;
            ++pos_;
            node* right = term(depth + 1);
            // The right side has already noted its error; the left tree has no owner yet and must
            // be freed here.
            if (!right) return drop(left);
            left = make(c == '+' ? op::add : op::sub, left, right);
        }
        return left;
    }

    bool at_end() {
        skip();
        return pos_ >= s_.size();
    }
    bool accept(char c) {
        skip();
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // The name at the cursor, lower-cased, without moving when `consume` is false.
    std::string name(bool consume) {
        skip();
        size_t p = pos_;
        std::string out;
        while (p < s_.size() && std::isalpha(static_cast<unsigned char>(s_[p])))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(s_[p++])));
        if (consume) pos_ = p;
        return out;
    }
    node* error(const char* what) {
        // The first reason is kept, since it is the one nearest the trouble; positions are counted
        // from 1.
        if (why_.empty()) why_ = std::string(what) + " at character " + std::to_string(pos_ + 1);
        return nullptr;
    }
    const std::string& why() const { return why_; }

private:
    node* term(int depth) {
        node* left = unary(depth + 1);
        while (left) {
            skip();
            const char c = peek();
            if (c != '*' && c != '/') break;
            ++pos_;
            node* right = unary(depth + 1);
            if (!right) return drop(left);
            left = make(c == '*' ? op::mul : op::div, left, right);
        }
        return left;
    }
    // The sign is read outside the power, so -2^2 is -(2^2) = -4. The exponent is again a unary,
    // which allows 2^-1 = 0.5 and groups from the right: 2^3^2 is 2^9 = 512.
    node* unary(int depth) {
        if (depth > kMaxDepth) return error("the law is nested too deeply");
        skip();
        if (accept('-')) {
            node* a = unary(depth + 1);
            return a ? make(op::neg, a, nullptr) : nullptr;
        }
        if (accept('+')) return unary(depth + 1);
        node* base = primary(depth + 1);
        if (base && accept('^')) {
            node* exponent = unary(depth + 1);
            if (!exponent) return drop(base);
            return make(op::pow, base, exponent);
        }
        return base;
    }
    node* primary(int depth) {
        if (depth > kMaxDepth) return error("the law is nested too deeply");
        skip();
        const char c = peek();
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
        if (accept('(')) {
            node* inner = expr(depth + 1);
            if (!inner) return nullptr;
            // The inner tree is complete but still unowned, so drop() frees it as well as noting
            // the error.
            if (!accept(')')) return drop(inner, "a closing parenthesis is missing");
            return inner;
        }
        const std::string id = name(true);
        if (id.empty()) return error("a number, name or parenthesis is expected");
        if (id == "x" || id == "t" || id == "u") return make(op::var, nullptr, nullptr);
        if (id == "v") {
            node* n = make(op::var, nullptr, nullptr);
            if (n) n->value = 1; // the second parameter
            return n;
        }
        if (id == "pi") return constant(kPi);
        if (id == "e") return constant(std::exp(1.0));
        for (const func_name& f : kFunctions) {
            if (id != f.name) continue;
            if (!accept('(')) return error("a function needs a parenthesis");
            node* arg = expr(depth + 1);
            if (!arg) return nullptr;
            if (!accept(')')) return drop(arg, "a closing parenthesis is missing");
            node* n = make(op::func, arg, nullptr);
            n->f = f.f;
            return n;
        }
        return error("an unknown name");
    }
    // Collects the digits first and then computes the value. For 1.25e2 the whole part gives 1,
    // the fraction adds 0.2 and 0.05, and the exponent multiplies by 100, giving 125.
    node* number() {
        // The C locale's number syntax: digits, one point, an exponent.
        size_t p = pos_;
        std::string text;
        auto digits = [&] {
            while (p < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p])))
                text += s_[p++];
        };
        digits();
        if (p < s_.size() && s_[p] == '.') {
            text += s_[p++];
            digits();
        }
        if (text == ".") return error("a number is expected");
        if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
            size_t q = p + 1;
            if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
            // The e belongs to the number only when a digit follows, after an optional sign;
            // otherwise the cursor stays in front of it.
            if (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) {
                text.append(s_.substr(p, q - p));
                p = q;
                digits();
            }
        }
        pos_ = p;
        double v = 0.0;
        // Built from the digits so that the process locale plays no part.
        const size_t e = text.find_first_of("eE");
        const std::string mant = text.substr(0, e);
        const size_t point = mant.find('.');
        const std::string whole = mant.substr(0, point);
        const std::string frac = point == std::string::npos ? "" : mant.substr(point + 1);
        for (char d : whole)
            v = v * 10.0 + (d - '0');
        double scale = 0.1;
        for (char d : frac) {
            v += (d - '0') * scale;
            scale *= 0.1;
        }
        if (e != std::string::npos) {
            const long ex = std::strtol(text.c_str() + e + 1, nullptr, 10);
            // The clamp keeps the power's argument small without changing the outcome for ordinary
            // digits: 1e999 becomes infinite and is refused below, and 1e-999 becomes 0.
            v *= std::pow(10.0, static_cast<double>(ex < -400 ? -400 : ex > 400 ? 400 : ex));
        }
        if (!std::isfinite(v)) return error("a number is too large");
        return constant(v);
    }
    node* constant(double v) {
        node* n = make(op::number, nullptr, nullptr);
        n->value = v;
        return n;
    }
    static node* make(op kind, node* a, node* b) {
        node* n = new node;
        n->kind = kind;
        n->a = a;
        n->b = b;
        return n;
    }
    node* drop(node* n, const char* what = nullptr) {
        delete n;
        return what ? error(what) : nullptr;
    }
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }
    // The zero character stands for the end of the text; parse() refuses text that contains one,
    // so the two cannot be confused.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

    std::string_view s_;
    size_t pos_ = 0;
    std::string why_;
};

// Angles are in radians; ln is the natural logarithm and log the one to base ten.
double apply(fn f, double v) {
    switch (f) {
    case fn::sin:
        return std::sin(v);
    case fn::cos:
        return std::cos(v);
    case fn::tan:
        return std::tan(v);
    case fn::asin:
        return std::asin(v);
    case fn::acos:
        return std::acos(v);
    case fn::atan:
        return std::atan(v);
    case fn::sinh:
        return std::sinh(v);
    case fn::cosh:
        return std::cosh(v);
    case fn::tanh:
        return std::tanh(v);
    case fn::sqrt:
        return std::sqrt(v);
    case fn::exp:
        return std::exp(v);
    case fn::ln:
        return std::log(v);
    case fn::log:
        return std::log10(v);
    case fn::abs:
        return std::fabs(v);
    }
    return 0.0;
}

// Works in plain floating point, so a division by zero gives an infinity or NaN that travels up
// the tree. Only the final position is tested: 1/x at 0 is refused, whereas 1/(1/x) at 0 comes
// back to 0 and passes.
double eval(const node* n, double x, double y) {
    switch (n->kind) {
    case op::number:
        return n->value;
    case op::var:
        return n->value == 0 ? x : y;
    case op::neg:
        return -eval(n->a, x, y);
    case op::add:
        return eval(n->a, x, y) + eval(n->b, x, y);
    case op::sub:
        return eval(n->a, x, y) - eval(n->b, x, y);
    case op::mul:
        return eval(n->a, x, y) * eval(n->b, x, y);
    case op::div:
        return eval(n->a, x, y) / eval(n->b, x, y);
    case op::pow:
        return std::pow(eval(n->a, x, y), eval(n->b, x, y));
    case op::func:
        return apply(n->f, eval(n->a, x, y));
    }
    return 0.0;
}

} // namespace

// Components never filled are null, and deleting those does nothing.
law_expression::~law_expression() {
    for (node* n : components_)
        delete n;
}

std::unique_ptr<law_expression> law_expression::parse(std::string_view text, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return std::unique_ptr<law_expression>();
    };
    if (text.size() > kMaxText) return refuse("the law is too long");
    if (text.find('\0') != std::string_view::npos) return refuse("the law holds a zero byte");
    // The law exists before its parts are parsed and takes each tree at once, so any later refusal
    // frees those already read.
    std::unique_ptr<law_expression> law(new law_expression);
    parser p(text);
    // Looks without moving the cursor, so that a scalar law such as v*2 is still whole when expr()
    // reads it.
    if (p.name(false) == "vec") {
        p.name(true);
        if (!p.accept('(')) return refuse("vec needs a parenthesis");
        int n = 0;
        do {
            // Tested before the next component is parsed, so a third comma is refused whatever
            // follows it.
            if (n == 3) return refuse("vec takes two or three components");
            law->components_[n] = p.expr(0);
            if (!law->components_[n]) return refuse(p.why());
            ++n;
        } while (p.accept(','));
        if (n < 2) return refuse("vec takes two or three components");
        if (!p.accept(')')) return refuse("a closing parenthesis is missing after vec");
    } else {
        law->components_[0] = p.expr(0);
        if (!law->components_[0]) return refuse(p.why());
        law->scalar_ = true;
    }
    // expr() stops quietly at the first thing it cannot continue with. In 2x it returns 2, and
    // only this test refuses the leftover x, as there is no implied multiplication.
    if (!p.at_end()) return refuse("the law has text after its end");
    return law;
}

// A scalar law is drawn as a graph over x: x^2 at 3 gives (3, 9, 0). `out` is written even when
// the result is false.
bool law_expression::evaluate(double x, double out[3]) const {
    if (scalar_) {
        out[0] = x;
        out[1] = eval(components_[0], x, 0.0);
        out[2] = 0.0;
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = components_[i] ? eval(components_[i], x, 0.0) : 0.0;
    }
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// Here a scalar law is a height over the parameter plane: u*v at (2, 3) gives (2, 3, 6).
bool law_expression::evaluate(double u, double v, double out[3]) const {
    if (scalar_) {
        out[0] = u;
        out[1] = v;
        out[2] = eval(components_[0], u, v);
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = components_[i] ? eval(components_[i], u, v) : 0.0;
    }
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}
