#pragma once
// Law expressions: text such as "vec(cos(x), sin(x), x/10)" naming a position as a function of
// one parameter x (also named t or u), or such as "vec(u, v, u*v)" of two parameters u and v. The
// text comes from outside files, so the parser bounds its length and its nesting and reports what
// it could not read; evaluation refuses values that are not finite.
//
// Grammar (names are case-insensitive):
//   law     := "vec" "(" expr "," expr [ "," expr ] ")" | expr      (a scalar law gives (x, f, 0),
//                                                                  (u, v, f) as a surface)
//   expr    := term { ("+" | "-") term }
//   term    := unary { ("*" | "/") unary }
//   unary   := ("+" | "-") unary | power
//   power   := primary [ "^" unary ]
//   primary := number | "x" | "t" | "u" | "v" | "pi" | "e" | name "(" expr ")" | "(" expr ")"
// with the functions sin cos tan asin acos atan sinh cosh tanh sqrt exp ln log abs.

#include <memory>
#include <string>
#include <string_view>

class law_expression {
public:
    ~law_expression();
    law_expression(const law_expression&) = delete;
    law_expression& operator=(const law_expression&) = delete;

    // Null, with the reason in *why, when the text is not a law.
    static std::unique_ptr<law_expression> parse(std::string_view text, std::string* why = nullptr);
    // The position at x (v taken as 0); false when a value is not finite (a pole, a root of a
    // negative number).
    bool evaluate(double x, double out[3]) const;
    // The position at (u, v), as a surface.
    bool evaluate(double u, double v, double out[3]) const;

    struct node;

private:
    law_expression() = default;
    node* components_[3] = {nullptr, nullptr, nullptr};
    bool scalar_ = false;
};
