/*
 * Checks the table that joins file type ids, extensions and descriptions, looked up in both
 * directions, and the patterns an open dialog gets for a type.
 */
#include "model/filemgr/filetypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// The whole text has to match: "bm", "bmpx" and ".bmp" all give -1, and "prt" does not find
// "prt*". "jpeg" and "jpg" have separate ids, 22 and 68.
TEST(FileTypes, ExtensionToTypeTakesTheFirstRow) {
    struct Case {
        const char* ext;
        short id;
    } cases[] = {
        {"BMP", 19}, {"mov", 10},  {"dwg", 18},  {"lwi", 23}, {"tif", 21}, {"jpeg", 22},
        {"jpg", 68}, {"vq3", 1},   {"ASC", 2},   {"*", 0},    {"png", 69}, {"ccad", 98},
        {"prt", -1}, {"prt*", 37}, {".bmp", -1}, {"", -1},    {"bm", -1},  {"bmpx", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FILE_ExtToType(c.ext), c.id) << c.ext;
    EXPECT_EQ(FILE_ExtToType(nullptr), -1);
}

TEST(FileTypes, TypeToTextsAndBuffers) {
    EXPECT_STREQ(FILE_TypeToExt(22, nullptr, 0), "jpeg");
    EXPECT_STREQ(FILE_TypeToDesc(69, nullptr, 0), "PNG");
    EXPECT_STREQ(FILE_TypeToDesc(1, nullptr, 0), "Quillmark files (Binary)");
    EXPECT_STREQ(FILE_TypeToExt(3, nullptr, 0), "dxf");
    EXPECT_EQ(FILE_TypeToExt(38, nullptr, 0), nullptr);
    EXPECT_EQ(FILE_TypeToDesc(38, nullptr, 0), nullptr);

    char buf[9];
    // The filler makes a missing terminator visible. Nine bytes hold eight characters and the
    // null, so the text is cut to "Quillmar".
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(FILE_TypeToDesc(1, buf, sizeof buf), buf);
    EXPECT_STREQ(buf, "Quillmar");
    char none[4] = "abc";
    // An id without a row returns null and leaves the caller's buffer as it was.
    EXPECT_EQ(FILE_TypeToExt(38, none, sizeof none), nullptr);
    EXPECT_STREQ(none, "abc");
    // A zero length returns the table's own text.
    EXPECT_STREQ(FILE_TypeToExt(1, buf, 0), "vq3");
}

TEST(FileTypes, EveryIdButTheGapsHasARow) {
    const short gaps[] = {35, 38, 42, 49, 50, 55, 61, 73};
    for (short id = 0; id <= 98; ++id) {
        const bool gap = std::find(std::begin(gaps), std::end(gaps), id) != std::end(gaps);
        // Comparing with gap checks both ways: a listed gap must have no row, and every other id
        // from 0 to 98 must have one.
        EXPECT_EQ(FILE_TypeToExt(id, nullptr, 0) == nullptr, gap) << id;
        EXPECT_EQ(FILE_TypeToDesc(id, nullptr, 0) == nullptr, gap) << id;
    }
    EXPECT_EQ(FILE_TypeToExt(99, nullptr, 0), nullptr);
    EXPECT_EQ(FILE_TypeToExt(-1, nullptr, 0), nullptr);
}

TEST(FileTypes, OpenDialogPatternsOfAKind) {
    using Exts = std::vector<std::string>;
    // One kind can give several patterns, as 16 does. Kind 11 has a row but no pattern, while 38
    // has no row at all; both give an empty list.
    struct Case {
        short kind;
        Exts exts;
    } cases[] = {
        {0, {}},       {1, {"vq3"}},   {16, {"lnr", "ln6"}}, {57, {"ln6"}},
        {69, {"png"}}, {22, {"jpeg"}}, {37, {"prt*"}},       {11, {}},
        {38, {}},      {43, {"txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(FILE_OpenFilePatterns(c.kind), c.exts);
    }
}
