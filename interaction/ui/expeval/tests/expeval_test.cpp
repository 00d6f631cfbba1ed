/*
 * Checks the evaluator from outside, by the result, the unread rest and the message boxes of whole
 * expressions. A fixture replaces the message box by a recorder, so a test can tell a silent
 * failure from a reported error. The parameter table belongs to the process and keeps its entries
 * from one test to the next, which is why the tests define names of their own. The length unit and
 * the document variables are global as well and are put back after use.
 */
#include "interaction/ui/expeval/expeval.h"

#include "foundation/units/tests/comma_locale.h"
#include "interaction/ui/expeval/parammgr.h"
#include "interaction/ui/expeval/tests/test_settings.h"
#include "model/annotations/varequation.h"
#include "model/preferences/prefs.h"
#include "platform/dialogs/msgbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Captures the message boxes an evaluation shows.
class ExpEvalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any evaluation, because the first one of the run reads the user file.
        TestUserMacrosPath();
        // The recorder holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone.
        DLG_MessageBoxResponderSlot() = [this](const char* message, const char* title, short) {
            messages.push_back(message);
            // A null title is recorded as a word of its own, since a string cannot be built from
            // null, and it stays distinct from an empty title.
            titles.push_back(title ? title : "(null)");
            return short(1);
        };
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        // The unit lives in the global preferences. Unit 1 is inches, which the tests that set no
        // unit rely on.
        SetUnits(1);
    }

    // Evaluates with errors shown; ok, value and rest of the call.
    short Eval(const char* text, double* value = nullptr, const char** rest = nullptr) {
        double v = 0.0;
        const char* r = nullptr;
        short ok = EXPEVAL_Expression(text, &r, &v, true);
        if (value) *value = v;
        if (rest) *rest = r;
        return ok;
    }

    double Value(const char* text) {
        double v = 0.0;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(Eval(text, &v), 1) << text;
        return v;
    }

    static void SetUnits(short unit) {
        // The preferences are made once; later calls only change the unit in them.
        if (!prefs) PREFS_Init();
        prefs->m_units->m_unitType = unit;
    }

    std::vector<std::string> messages;
    std::vector<std::string> titles;
};

// Fails means 0 with no message, as for text that does not parse; Error means 0 with exactly one
// message.
enum class Outcome { Value, Fails, Error };

struct Case {
    const char* text;
    Outcome outcome;
    double value = 0.0;     // for Value
    const char* error = ""; // for Error: the message shown
    // Zero demands an exact result, so only rows with unavoidable rounding set it.
    double tolerance = 0.0;
};

// The factorial of 100. The row fact(200) expects this same number, so larger arguments are held
// at 100.
constexpr double kFact100 = 9.3326215443944102e157;

// The rows fix precedence and limits. Prefix minus binds tighter than ^, so -2^2 is (-2)^2 = 4. A
// second ^ is not accepted, so 2^3^2 fails while (2^3)^2 gives 64. In 2*10%4 the product comes
// first: 20%4 = 0.
TEST_F(ExpEvalTest, TableOfWholeTexts) {
    // Remainders use integer parts: 7.9%2 is 7%2 = 1, and 5%0.5 divides by 0 and is an error.
    // Comparisons allow a tiny difference, so 0.5=0.5+1e-15 is 1. Arguments outside a function's
    // domain are moved to its edge: asin(2) gives 90 and sqrt(-4) gives 0. Lengths add up in
    // inches: 5ft 1 3/4in is 60 + 1.75 = 61.75.
    const Case cases[] = {
        {"1,5", Outcome::Value, 1.5},
        {"   2+3", Outcome::Value, 5},
        {"-2^2", Outcome::Value, 4},
        {"2^-1", Outcome::Value, 0.5},
        {"2^3^2", Outcome::Fails},
        {"(2^3)^2", Outcome::Value, 64},
        {"10%4*2", Outcome::Fails},
        {"2*10%4", Outcome::Value, 0},
        {"7.9%2", Outcome::Value, 1},
        {"5%0", Outcome::Error, 0, "Division by zero"},
        {"5%0.5", Outcome::Error, 0, "Division by zero"},
        {"1/0", Outcome::Error, 0, "Division by zero"},
        {"2*", Outcome::Error, 0, ""},
        {"1<2<3", Outcome::Fails},
        {"1=1=1", Outcome::Value, 1},
        {"0.5=0.5+1e-15", Outcome::Value, 1},
        {"1 and 1 and 0", Outcome::Value, 0},
        {"1 or 0", Outcome::Value, 1},
        {"1 or 0 or 1", Outcome::Fails},
        {"not 0", Outcome::Value, 1},
        {"if(1;2+3;0)*2", Outcome::Value, 8},
        {"if(0;1;if(1;2;3))", Outcome::Value, 2},
        {"IF (2>1;10;20)", Outcome::Value, 10},
        {"5ft 3in", Outcome::Value, 63},
        {"5' 3\"", Outcome::Value, 63},
        {"5ft3in", Outcome::Fails},
        {"5ft 3", Outcome::Fails},
        {"5ft 3+1", Outcome::Value, 64},
        {"1 3/4", Outcome::Value, 1.75},
        {"3/4in", Outcome::Value, 0.75},
        {"1 2+3", Outcome::Fails},
        {"3 in", Outcome::Fails},
        {"2.5mm", Outcome::Value, 2.5 / 25.4},
        {"sin(30)", Outcome::Value, 0.5, "", 1e-15},
        {"SINR(0)", Outcome::Value, 0},
        {"asin(2)", Outcome::Value, 90},
        {"sqrt(-4)", Outcome::Value, 0},
        {"fact(5)", Outcome::Value, 120},
        {"fact(200)", Outcome::Value, kFact100, "", kFact100 * 1e-15},
        {"round(-2.5)", Outcome::Value, -3},
        {"odd(-3)", Outcome::Value, 1},
        {"a_name_that_is_nowhere_defined", Outcome::Fails},
        {"nowheredefined", Outcome::Fails},
        // Beyond the basic rows: the rest of the expression after the operator's first
        // character is the error text.
        {"1<=", Outcome::Error, 0, "="},
        {"1 and", Outcome::Error, 0, "nd"},
        {"1 or x_", Outcome::Error, 0, "r x_"},
        {"3/0", Outcome::Error, 0, "Division by zero"},
        {"5ft 1 3/4in", Outcome::Value, 61.75},
        {"2yd-1ft", Outcome::Value, 60},
        {"72pt", Outcome::Value, 1},
        {"1,5mm*2", Outcome::Value, 3 / 25.4},
        {"--3", Outcome::Value, 3},
        {"not not 2", Outcome::Value, 1},
        {"1 andx", Outcome::Fails},
        {"inf", Outcome::Fails},
        {"nan", Outcome::Fails},
        {"(1+2", Outcome::Fails},
        {"sin 30", Outcome::Fails},
        {"1<=1+1e-15", Outcome::Value, 1},
        {"2>=2", Outcome::Value, 1},
        {"2>2", Outcome::Value, 0},
        {"-if(1;2;3)", Outcome::Value, -2},
        {"pi", Outcome::Value, 3.141592653589793},
        {"sign(-0.5)+even(4)+abs(-2)", Outcome::Value, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder collects over the whole test, so each row must start empty for its count to
        // mean anything.
        messages.clear();
        double v = 0.0;
        short ok = Eval(c.text, &v);
        switch (c.outcome) {
        case Outcome::Value:
            EXPECT_EQ(ok, 1);
            EXPECT_NEAR(v, c.value, c.tolerance);
            EXPECT_TRUE(messages.empty());
            break;
        case Outcome::Fails:
            EXPECT_EQ(ok, 0);
            // The streamed message is evaluated only when the check fails, and then there is at
            // least one to show.
            EXPECT_TRUE(messages.empty()) << messages.front();
            break;
        case Outcome::Error:
            EXPECT_EQ(ok, 0);
            // ASSERT, because messages[0] must exist for the next line; a failure here also ends
            // the remaining rows.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.error);
            break;
        }
    }
}

// Success does not require the whole text to be read: a closing parenthesis or a blank ends the
// expression, and the caller decides by rest whether that is acceptable.
TEST_F(ExpEvalTest, RestPointsAtWhatWasNotRead) {
    const char* rest = nullptr;
    double v = 0.0;
    ASSERT_EQ(Eval("3)", &v, &rest), 1);
    EXPECT_EQ(v, 3);
    EXPECT_STREQ(rest, ")");

    ASSERT_EQ(Eval("4 ", &v, &rest), 1);
    EXPECT_STREQ(rest, " ");

    // A conditional rebuilds its text; the rest may point into it and stays valid.
    ASSERT_EQ(Eval("if(1;7;8) )", &v, &rest), 1);
    EXPECT_EQ(v, 7);
    EXPECT_STREQ(rest, " )");

    // The rest handed back may be the next call's text.
    ASSERT_EQ(Eval("5) 6", &v, &rest), 1);
    // rest + 1 is " 6" inside the evaluator's own work copy, which this call fills anew. It must
    // therefore take over the new text correctly even when the two overlap.
    ASSERT_EQ(Eval(rest + 1, &v, &rest), 1);
    EXPECT_EQ(v, 6);
}

TEST_F(ExpEvalTest, ErrorsAreShownOnlyWhenAsked) {
    double v = 0.0;
    // rest may be null as long as value is given.
    EXPECT_EQ(EXPEVAL_Expression("1/0", nullptr, &v, false), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(EXPEVAL_Expression("1/0", nullptr, &v, true), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Division by zero");
    // Without string tables the title is empty.
    EXPECT_EQ(titles[0], "");
}

// Exactly one message per text also shows that the outer levels do not report the same error again
// on the way out.
TEST_F(ExpEvalTest, ErrorEndsTheWholeEvaluation) {
    // Raised inside a function's argument, a parenthesis, a conditional and a macro's text.
    for (const char* text : {"1+sqrt(1/0)", "2*(3+(4/0))", "if(1;1/0;2)", "if(1/0;1;2)"}) {
        SCOPED_TRACE(text);
        messages.clear();
        EXPECT_EQ(Eval(text), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Division by zero");
    }
    double v;
    // A macro's definition is evaluated at once and so answers 0 here, but the text is stored
    // before that. The next evaluation finds zeroDiv and fails inside it.
    ASSERT_EQ(Eval("$zeroDiv=$1/0", &v), 0);
    // The definition has already shown its own message.
    messages.clear();
    EXPECT_EQ(Eval("1+zeroDiv"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Division by zero");
}

TEST_F(ExpEvalTest, UnitsFollowTheCurrentUnit) {
    // Unit 4 is millimetres: 1in becomes 25.4, while a bare 1 and the constant pi stay as they are
    // because they carry no unit.
    SetUnits(4);
    EXPECT_DOUBLE_EQ(Value("1in"), 25.4);
    EXPECT_DOUBLE_EQ(Value("1"), 1);
    EXPECT_DOUBLE_EQ(Value("2.5mm"), 2.5);
    EXPECT_DOUBLE_EQ(Value("1ft 1in"), 13 * 25.4);
    EXPECT_DOUBLE_EQ(Value("1m"), 1000);
    EXPECT_DOUBLE_EQ(Value("pi"), 3.141592653589793);
    // Unit 2 is feet, so 6in is 0.5 and 1yd is 3.
    SetUnits(2);
    EXPECT_DOUBLE_EQ(Value("6in"), 0.5);
    EXPECT_DOUBLE_EQ(Value("1yd"), 3);
}

TEST_F(ExpEvalTest, RandomNumbersStayInRange) {
    for (int i = 0; i < 100; ++i) {
        // An argument of 0 asks for the range 0 to 1, a positive one for 0 up to that number.
        // Single draws cannot be predicted, so only the limits are checked, over a hundred rounds.
        double v = Value("rnd(0)");
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
        v = Value("rnd(10)");
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 10.0);
    }
}

TEST_F(ExpEvalTest, DocumentVariablesAreInInches) {
    kvoList variables;
    VarEquation width;
    std::strcpy(width.name, "Width");
    width.value = 2.0;
    // The list gets the address of a local variable, so both must live until varList is put back.
    variables.Add(&width);
    kvoList* saved = varList;
    // The checks up to the restoring line are all EXPECT, which carry on after a failure, so the
    // global cannot be left pointing at this local list.
    varList = &variables;
    SetUnits(4);
    // The 2 inches become 50.8 mm in the current unit, and twice that is 101.6.
    EXPECT_DOUBLE_EQ(Value("Width*2"), 101.6);
    // Compared with regard to case, unlike parameters.
    EXPECT_EQ(Eval("width"), 0);
    SetUnits(1);
    EXPECT_DOUBLE_EQ(Value("Width"), 2.0);
    varList = saved;
    // With the former list back, the name is unknown again.
    EXPECT_EQ(Eval("Width"), 0);
}

TEST_F(ExpEvalTest, DefinitionsOfParametersConstantsAndMacros) {
    double v = 0.0;
    const char* rest = nullptr;
    ASSERT_EQ(Eval("$defA=5", &v), 1);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(Value("defA*2"), 10);
    EXPECT_EQ(Value("DEFA*2"), 10);

    ASSERT_EQ(Eval("$defC=#5", &v), 1);
    EXPECT_EQ(v, 5);
    // Assigning to a constant is no error: the call answers 1 with the typed 6, but the entry
    // keeps 5, as the next check shows.
    ASSERT_EQ(Eval("$defC=6", &v), 1);
    EXPECT_EQ(v, 6);
    EXPECT_EQ(Value("defC"), 5);
    // Neither a macro nor a second constant definition can replace it.
    Eval("$defC=$6");
    EXPECT_EQ(Value("defC"), 5);
    Eval("$defC=#7");
    EXPECT_EQ(Value("defC"), 5);
    EXPECT_EQ(EXPEVAL_AddParam("defC", 8), 0);
    EXPECT_EQ(Value("defC"), 5);

    // A macro follows what it names; its definition leaves the rest at its start.
    ASSERT_EQ(Eval("$defM=$2*defA", &v, &rest), 1);
    EXPECT_EQ(v, 10);
    EXPECT_STREQ(rest, "$defM=$2*defA");
    EXPECT_EQ(Value("defM"), 10);
    Eval("$defA=7");
    // The macro text 2*defA is evaluated again at this use, with defA now 7, and gives 14.
    EXPECT_EQ(Value("defM"), 14);
    // A number replaces the macro text, so the later change of defA to 8 no longer reaches defM.
    Eval("$defM=3");
    EXPECT_EQ(Value("defM"), 3);
    Eval("$defA=8");
    EXPECT_EQ(Value("defM"), 3);

    // The built-ins are constants.
    ASSERT_EQ(Eval("$pi=3", &v), 1);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(Value("pi"), 3.141592653589793);

    // A definition needs "=" and a value; an empty name stores nothing.
    EXPECT_EQ(Eval("$cliWd*2"), 0);
    // Without a place for the value the call fails before anything is defined.
    EXPECT_EQ(EXPEVAL_Expression("$defB=1", nullptr, nullptr, true), 0);
    EXPECT_EQ(Eval("defB"), 0);
    ASSERT_EQ(Eval("$=5", &v), 1);
    EXPECT_EQ(v, 5);
    // A failed definition stores nothing.
    EXPECT_EQ(Eval("$defE=1/0"), 0);
    // A number is stored only after its expression has succeeded, unlike a macro, whose text is
    // stored first.
    EXPECT_EQ(Eval("defE"), 0);
    EXPECT_EQ(Eval("$defE=undefinedName"), 0);
    EXPECT_EQ(Eval("defE"), 0);
}

// A "$" at the start of the text opens a definition, and "$cliWd*2" has no "=", so it fails. After
// "0+" the same name is looked up: 0+300*2 = 600.
TEST_F(ExpEvalTest, TransientParametersNeedAnOperatorBefore) {
    ASSERT_EQ(EXPEVAL_AddParam("$cliWd", 300), 1);
    EXPECT_EQ(Eval("$cliWd*2"), 0);
    EXPECT_EQ(Value("0+$cliWd*2"), 600);
}

TEST_F(ExpEvalTest, WordOperatorsAreWholeWords) {
    ASSERT_EQ(EXPEVAL_AddParam("notch", 4), 1);
    // The value 0 separates the two readings: "not ch" is 1, whereas the single name notch is 4.
    ASSERT_EQ(EXPEVAL_AddParam("ch", 0), 1);
    EXPECT_EQ(Value("notch"), 4);
    EXPECT_EQ(Value("not ch"), 1);
    EXPECT_EQ(Value("not(ch)"), 1);
    ASSERT_EQ(EXPEVAL_AddParam("android", 2), 1);
    ASSERT_EQ(EXPEVAL_AddParam("orbit", 3), 1);
    // Names may begin with an operator word: android is 2 and orbit is 3, so the product is 6. In
    // "1 andorbit" no blank or parenthesis ends the word, so there is no operator and the text
    // fails.
    EXPECT_EQ(Value("android*orbit"), 6);
    EXPECT_EQ(Value("1 and orbit"), 1);
    EXPECT_EQ(Value("0 or(orbit)"), 1);
    EXPECT_EQ(Eval("1 andorbit"), 0);
}

TEST_F(ExpEvalTest, RecursiveMacrosFailCleanly) {
    double v = 0.0;
    // Stored before evaluating, then the evaluation runs into the depth bound.
    EXPECT_EQ(Eval("$selfRef=$selfRef+1", &v), 0);
    // One message only, although the error arises many levels deep.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Expression nested too deeply");
    messages.clear();
    // The failed definition has left selfRef in the table, so its use runs into the bound once
    // more.
    EXPECT_EQ(Eval("selfRef*2"), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(EXPEVAL_Expression("selfRef", nullptr, &v, false), 0);

    // Through other macros.
    EXPEVAL_AddMacro("ping", "pong+1");
    EXPEVAL_AddMacro("pong", "ping*2");
    // Neither text names itself, so a check for direct self-reference would miss this; the depth
    // bound catches it.
    EXPECT_EQ(EXPEVAL_Expression("ping", nullptr, &v, false), 0);

    // A macro that uses itself twice would take exponential time: the work is bounded too.
    auto start = std::chrono::steady_clock::now();
    EXPEVAL_AddMacro("twice", "twice+twice");
    EXPECT_EQ(EXPEVAL_Expression("twice", nullptr, &v, false), 0);
    // The limit is generous: it tells bounded work from exponential work and does not measure
    // speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Redefining it mends it.
    ASSERT_EQ(Eval("$selfRef=2", &v), 1);
    // The plain number has replaced the recursive text, so the name is usable again: 2*2 = 4.
    EXPECT_EQ(Value("selfRef*2"), 4);
}

TEST_F(ExpEvalTest, DeepNestingFailsWithoutOverflow) {
    // Parentheses nest, and 5000 of them must hit the depth bound instead of using up the stack.
    // The 50 further down must still be accepted.
    std::string deep(5000, '(');
    deep += "1";
    deep += std::string(5000, ')');
    double v = 0.0;
    EXPECT_EQ(EXPEVAL_Expression(deep.c_str(), nullptr, &v, false), 0);
    std::string shallow = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_EQ(Value(shallow.c_str()), 1);
    // A row of prefix signs must not count as nesting. Their number is even, so they cancel out
    // and leave 2.
    std::string prefixes(20000, '-');
    prefixes += "2";
    EXPECT_EQ(Value(prefixes.c_str()), 2);
}

TEST_F(ExpEvalTest, ConditionsParsedAgainAtEveryLevelAreBounded) {
    // A condition that does not parse is parsed again at each of the eight levels, so nested
    // ones would take 8^n passes: the work of one evaluation is bounded.
    std::string text = "1 2";
    for (int i = 0; i < 12; ++i)
        text = "if(" + text + ";1;2)";
    auto start = std::chrono::steady_clock::now();
    // Twelve nested conditions would otherwise take about 8^12, some 69 billion passes.
    EXPECT_EQ(Eval(text.c_str()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Expression too complex");
}

TEST_F(ExpEvalTest, LongConditionalsAreRefused) {
    // This text has 608 characters and is refused. The one below has 409 and is accepted; its
    // leading zeros keep the value at 1 despite the length.
    std::string longBranch = "if(1;" + std::string(600, '1') + ";2)";
    EXPECT_EQ(Eval(longBranch.c_str()), 0);
    std::string fits = "if(1;" + std::string(400, '0') + "1;2)";
    EXPECT_EQ(Value(fits.c_str()), 1);
}

TEST_F(ExpEvalTest, NumbersIgnoreTheProcessLocale) {
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    // Whatever LC_NUMERIC says, a full stop is the decimal point (and a comma is read as one).
    EXPECT_EQ(Value("0.25*4"), 1);
    EXPECT_EQ(Value("2.5e-1*4"), 1);
    EXPECT_EQ(Value("0,5+0.5"), 1);
    // A null second argument only asks for the current setting. The evaluator must not switch the
    // locale for its own reading, since the setting holds for the whole process.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8") << "the locale is left alone";
}

TEST_F(ExpEvalTest, FirstCallReadsTheUserFile) {
    // Constants of the file cannot replace the built-ins; values are read as expressions.
    EXPECT_EQ(Value("pi"), 3.141592653589793);
    // The file's entry gives 2*pi, and fileMacro doubles that through its text.
    EXPECT_EQ(Value("twoPi"), 6.283185307179586);
    EXPECT_EQ(Value("fileConst"), 4);
    EXPECT_EQ(Value("fileMacro"), 2 * 6.283185307179586);
    // Values that do not evaluate are skipped.
    EXPECT_EQ(Eval("badValue"), 0);
    // Skipped entries are missing altogether and do not exist with the value 0.
    EXPECT_EQ(Eval("notANumber"), 0);
}

TEST_F(ExpEvalTest, CallsWithoutText) {
    double v = 0.0;
    const char* rest = nullptr;
    // Makes sure the run's first call is over, so the calls below are ordinary ones without text.
    Value("1");
    // Only a call with all three pointers null writes the table. With rest or value given, a
    // missing text is a plain failure.
    EXPECT_EQ(EXPEVAL_Expression(nullptr, &rest, &v, false), 0);
    EXPECT_EQ(EXPEVAL_Expression(nullptr, nullptr, &v, false), 0);
    EXPECT_EQ(EXPEVAL_Expression("1", &rest, nullptr, false), 0);
}

} // namespace
