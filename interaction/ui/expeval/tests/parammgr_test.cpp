/*
 * Checks the parameter table directly and through the functions the rest of the program uses. Most
 * tests make a table of their own, which starts with the three built-in constants and vanishes
 * with the test; those that go through the EXPEVAL_ functions change the process-wide table and
 * use names of their own. Tests that write the user's macro file save its bytes first and put them
 * back at the end, since other tests depend on its content.
 */
#include "interaction/ui/expeval/parammgr.h"

#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/expeval/tests/test_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    // Binary keeps the "\r\n" line ends that the tests look for. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Keeps the user file of the tests as it was.
class UserFileGuard {
public:
    // Saves the file before the evaluation below and before anything the test writes.
    UserFileGuard() : saved_(ReadFile(TestUserMacrosPath())) {
        double v;
        EXPEVAL_Expression("0", nullptr, &v, false); // the first call has read the file
    }
    // Being a destructor, this also runs when an ASSERT leaves the test early.
    ~UserFileGuard() { WriteFile(TestUserMacrosPath(), saved_); }

private:
    std::string saved_;
};

std::string TempIni(const std::string& text) {
    // Every call gets a new file name, so no layout file overwrites an earlier one.
    static int n = 0;
    std::string path = std::filesystem::path(TestUserMacrosPath()).parent_path().string() +
                       "/layout" + std::to_string(++n) + ".ini";
    WriteFile(path, text);
    return path;
}

double Get(const _ParamMgr& table, const char* name) {
    // A missing name leaves this number untouched, so a failed lookup cannot pass for a real
    // value.
    double v = -12345.0;
    EXPECT_EQ(table.GetParamVal(name, v), 1) << name;
    return v;
}

TEST(ParamMgrTest, StartsWithTheBuiltInConstants) {
    _ParamMgr table;
    EXPECT_EQ(Get(table, "pi"), 3.141592653589793);
    EXPECT_EQ(Get(table, "PI"), 3.141592653589793);
    EXPECT_GT(Get(table, "screenWd"), 0);
    EXPECT_GT(Get(table, "screenHt"), 0);
    // Every way of changing a constant is refused, even with overwrite or create set.
    EXPECT_EQ(table.AddParam("pi", 3.0, true), 0);
    EXPECT_EQ(table.UpdateParam("pi", 3.0, true), 0);
    EXPECT_EQ(table.AddParam("pi", "3", true), 0);
    EXPECT_EQ(table.AddConst("pi", 3.0), 0);
    EXPECT_EQ(Get(table, "pi"), 3.141592653589793);
}

TEST(ParamMgrTest, HoldsTwoHundredNames) {
    _ParamMgr table;
    // An empty name never takes a slot.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(table.AddParam("", 5.0, true), 1);
    // AddConst reports an empty name as a failure, while AddParam above answers 1 and stores
    // nothing.
    EXPECT_EQ(table.AddConst("", 5.0), 0);
    // Starts at 3 because the built-in constants hold three slots; the 197 names added here fill
    // the table to 200.
    for (int i = 3; i < PARAM_TableSize; ++i) {
        std::string name = "p" + std::to_string(i);
        ASSERT_EQ(table.AddParam(name.c_str(), i, false), 1) << name;
    }
    EXPECT_EQ(table.AddParam("oneTooMany", 1.0, true), 0);
    EXPECT_EQ(table.AddParam("oneTooMany", "1", true), 0);
    EXPECT_EQ(table.AddConst("oneTooMany", 1.0), 0);
    double v;
    EXPECT_EQ(table.GetParamVal("oneTooMany", v), 0);
    // Neither name can be added to the full table, so both references lead to the same double.
    EXPECT_EQ(&table["oneTooMany"], &table["alsoMissing"]) << "the spare double";
    // Existing names still change, and a freed slot is taken again.
    EXPECT_EQ(table.AddParam("p7", 70.0, true), 1);
    EXPECT_EQ(Get(table, "p7"), 70.0);
    // Deleting p7 frees the only slot, and the name late takes it.
    EXPECT_EQ(table.DeleteParam("p7"), 1);
    EXPECT_EQ(table.AddParam("late", 1.0, false), 1);
    EXPECT_EQ(Get(table, "late"), 1.0);
}

TEST(ParamMgrTest, ParametersMacrosAndConstants) {
    _ParamMgr table;
    EXPECT_EQ(table.AddParam("Width", 2.0, false), 1);
    // WIDTH finds the entry Width, as case does not count, and without overwrite it is left at 2.
    EXPECT_EQ(table.AddParam("WIDTH", 3.0, false), 0);
    EXPECT_EQ(Get(table, "width"), 2.0);
    EXPECT_EQ(table.AddParam("WIDTH", 3.0, true), 1);
    EXPECT_EQ(Get(table, "width"), 3.0);

    // A macro keeps the entry's value and is evaluated at every use.
    EXPECT_EQ(table.AddParam("Width", "1+1", true), 1);
    EXPECT_EQ(Get(table, "Width"), 2.0);
    // A macro text is not checked when it is stored; the mistake shows only when the value is
    // asked for.
    EXPECT_EQ(table.AddParam("Broken", "1+", true), 1);
    double v;
    EXPECT_EQ(table.GetParamVal("Broken", v), 0);
    // A value makes it a parameter again.
    EXPECT_EQ(table.UpdateParam("Width", 5.0, false), 1);
    EXPECT_EQ(Get(table, "Width"), 5.0);

    EXPECT_EQ(table.UpdateParam("Height", 1.0, false), 0);
    EXPECT_EQ(table.UpdateParam("Height", 1.0, true), 1);
    EXPECT_EQ(Get(table, "Height"), 1.0);

    EXPECT_EQ(table.AddConst("Depth", 4.0), 1);
    EXPECT_EQ(table.AddConst("Depth", 5.0), 0);
    EXPECT_EQ(table.AddParam("Depth", 5.0, true), 0);
    EXPECT_EQ(table.UpdateParam("Depth", 5.0, true), 0);
    // The assignment lands in the spare double, not in the entry.
    table["Depth"] = 6.0;
    EXPECT_EQ(Get(table, "Depth"), 4.0) << "operator[] cannot change a constant";

    // The missing name is first added with 0, and the assignment then sets it through the
    // reference.
    table["Fresh"] = 7.0;
    EXPECT_EQ(Get(table, "Fresh"), 7.0);

    // A constant is protected against change but not against deletion. The second attempt finds
    // nothing and answers 0.
    EXPECT_EQ(table.DeleteParam("Depth"), 1);
    EXPECT_EQ(table.DeleteParam("Depth"), 0);
    EXPECT_EQ(table.DeleteParam(""), 0);
    EXPECT_EQ(table.GetParamVal("Depth", v), 0);
    EXPECT_EQ(table.GetParamVal("", v), 0);
    EXPECT_EQ(table.GetParamVal(nullptr, v), 0);
}

TEST(ParamMgrTest, LongNamesAreCutToThirtyTwo) {
    _ParamMgr table;
    // Of the 40 characters 32 are stored, and a lookup cuts its name in the same way, so both the
    // long and the short form reach the entry.
    std::string longName(40, 'q');
    EXPECT_EQ(table.AddParam(longName.c_str(), 1.0, false), 1);
    EXPECT_EQ(table.AddParam(longName.c_str(), 2.0, false), 0) << "one entry, found by either";
    EXPECT_EQ(Get(table, std::string(32, 'q').c_str()), 1.0);
    EXPECT_EQ(Get(table, longName.c_str()), 1.0);
}

TEST(ParamMgrTest, FreeFunctionsRefuseEmptyNames) {
    EXPECT_EQ(EXPEVAL_AddParam(nullptr, 1.0), 0);
    EXPECT_EQ(EXPEVAL_AddParam("", 1.0), 0);
    EXPECT_EQ(EXPEVAL_AddConst("", 1.0), 0);
    EXPECT_EQ(EXPEVAL_AddMacro(nullptr, "1"), 0);
    EXPECT_EQ(EXPEVAL_ReadMacros(nullptr, nullptr, nullptr, nullptr), 0);

    // This goes into the process-wide table and stays there for the rest of the run.
    EXPECT_EQ(EXPEVAL_AddConst("freeConst", 9.0), 1);
    EXPECT_EQ(EXPEVAL_AddConst("freeConst", 8.0), 0);
    EXPECT_EQ(EXPEVAL_AddParam("freeConst", 8.0), 0);
    EXPECT_EQ(EXPEVAL_AddMacro("freeMacro", "freeConst*2"), 1);
    double v = 0.0;
    ASSERT_EQ(EXPEVAL_Expression("freeMacro", nullptr, &v, false), 1);
    // The macro's text is evaluated at this use: 9*2 = 18.
    EXPECT_EQ(v, 18.0);
}

TEST(ParamMgrTest, DialogLayoutSections) {
    std::string path =
        TempIni("[DlgParams]\r\nlayGap=4*2\r\n\r\n[DlgMacros]\r\nlayWide=$cliWd-layGap\r\n"
                "\r\n[Consts]\r\nlayConst=1\r\n");
    // layWide is only stored here, so it may name $cliWd before that exists. The number layGap is
    // evaluated at once, 4*2 = 8.
    ASSERT_EQ(EXPEVAL_ReadMacros(path.c_str(), "DlgParams", "DlgMacros", EXPEVAL_RM_IgnoreSect), 1);
    ASSERT_EQ(EXPEVAL_AddParam("$cliWd", 200), 1);
    double v = 0.0;
    ASSERT_EQ(EXPEVAL_Expression("layWide", nullptr, &v, false), 1);
    // $cliWd is 200 by now, so 200 - 8 = 192. In a macro's text a leading "$" belongs to a name
    // and does not open a definition.
    EXPECT_EQ(v, 192.0);
    EXPECT_EQ(EXPEVAL_Expression("layConst", nullptr, &v, false), 0) << "the skipped section";
    // A missing file leaves the table as it was.
    EXPECT_EQ(EXPEVAL_ReadMacros("/nonexistent/dir/none.ini", nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(EXPEVAL_Expression("layGap", nullptr, &v, false), 1);
    EXPECT_EQ(v, 8.0);
}

TEST(ParamMgrTest, WritesTheUserFileWithoutTransientNames) {
    UserFileGuard guard;
    // A separate table holds just the built-ins and the entries below, yet WriteUserMacros writes
    // to the same user file as the process-wide one.
    _ParamMgr table;
    table.AddParam("$cliWd", 640.0, true);
    table.AddParam("$cliHt", 480.0, true);
    table.AddParam("wrParam", 2.5, true);
    table.AddConst("wrConst", 0.125);
    table.AddParam("wrMacro", "wrParam*2", true);
    table.WriteUserMacros();

    std::string text = ReadFile(TestUserMacrosPath());
    EXPECT_EQ(text.find("$cli"), std::string::npos);
    EXPECT_NE(text.find("[Params]\r\n"), std::string::npos);
    // Numbers are written with 16 decimals, so 2.5 and 0.125 come back exactly.
    EXPECT_NE(text.find("wrParam=2.5000000000000000\r\n"), std::string::npos);
    EXPECT_NE(text.find("wrConst=0.1250000000000000\r\n"), std::string::npos);
    // A macro is saved as its text and not as its present value of 5, so it still follows wrParam
    // after being read back.
    EXPECT_NE(text.find("wrMacro=wrParam*2\r\n"), std::string::npos);
    EXPECT_NE(text.find("pi=3.1415926535897931\r\n"), std::string::npos);
    // The previous entries of the three sections are gone.
    EXPECT_EQ(text.find("fileMacro"), std::string::npos);

    // Read back by a new table: the built-ins keep theirs, the others return.
    _ParamMgr back;
    back.ReadUserMacros(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Get(back, "wrParam"), 2.5);
    EXPECT_EQ(Get(back, "wrConst"), 0.125);
    // The refusal shows that the section of the file decides the kind: wrConst has come back as a
    // constant.
    EXPECT_EQ(back.AddParam("wrConst", 1.0, true), 0);
    double v;
    EXPECT_EQ(back.GetParamVal("$cliWd", v), 0);
}

TEST(ParamMgrTest, ShutDownCallWritesTheTable) {
    UserFileGuard guard;
    double v = 0.0;
    // A parameter is stored as its result, so the file gets the number 6 and not the typed 3*2.
    ASSERT_EQ(EXPEVAL_Expression("$shutParam=3*2", nullptr, &v, false), 1);
    ASSERT_EQ(EXPEVAL_AddParam("$cliHt", 100), 1);
    // The guard's evaluation has already been the first call of the run, so this one with three
    // null pointers writes the table.
    EXPECT_EQ(EXPEVAL_Expression(nullptr, nullptr, nullptr, false), 1);
    std::string text = ReadFile(TestUserMacrosPath());
    EXPECT_NE(text.find("shutParam=6.0000000000000000\r\n"), std::string::npos);
    EXPECT_EQ(text.find("$cliHt"), std::string::npos);
}

} // namespace
