// The fields of a part-script line: up to the first empty one.

#include "tools/exchange/partscript.h"

#include <gtest/gtest.h>

namespace {

TEST(PartScript, FieldsEndAtTheFirstEmptyOne) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"box,1,2,3,4", {"box", "1", "2", "3", "4"}},
        {"box,1,,2,3", {"box", "1"}},
        {"box,1,2,3,", {"box", "1", "2", "3"}},
        {"", {}},
        {",box", {}},
        {"subtract,1,2", {"subtract", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(C3D_Fields(c.line), c.fields);
    }
}

// Lines whose fields cannot all be read, unknown keywords and ids out of range run nothing.
TEST(PartScript, SkippedLinesLeaveNoPart) {
    InitTest();
    CMSC3dFile script;
    for (const char* line : {"box,1,2,3", "box,1,,2,3", "frobnicate,1,2", "box,99999999999,1,1,1",
                             "box,-1000,1,1,1", "move,7,0,0,0,1,1,1", "subtract,1,2"})
        EXPECT_EQ(script.RunLine(line), 1) << line;
    EntData* part = nullptr;
    EXPECT_EQ(CleanUpTest("none", &part, 1), -1);
    EXPECT_EQ(part, nullptr);
}

} // namespace
