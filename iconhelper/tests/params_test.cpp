/*
 * Checks the line splitting and the folder check with tables of inputs; the paths are compared as
 * text, so none of them has to exist.
 */
#include "iconhelper/params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* what;
    // Carries its own length, so a case can hold a NUL; such cases pass a byte count because a
    // bare literal would stop at the NUL.
    std::string bytes;
    std::vector<std::string> lines;
};

} // namespace

TEST(IconParams, LinesAreSplitAtLineFeedsUpToTheTextsEnd) {
    const std::string four = "/d/a.vq3\n/t/iconFile.bmp\n/t/waitFile.tmp\nSET_ICON\n";
    const std::string longLine(3000, 'x');
    const ParseCase cases[] = {
        {"four lines", four, {"/d/a.vq3", "/t/iconFile.bmp", "/t/waitFile.tmp", "SET_ICON"}},
        {"text after the fourth line feed",
         four + "more\nlines\n",
         {"/d/a.vq3", "/t/iconFile.bmp", "/t/waitFile.tmp", "SET_ICON"}},
        {"a command without its line feed", "/a\n/b\n/c\nSET_ICON", {"/a", "/b", "/c"}},
        {"three lines", "/a\n/b\n/c\n", {"/a", "/b", "/c"}},
        {"empty", "", {}},
        {"empty lines count", "\n\n\n\n", {"", "", "", ""}},
        {"a NUL ends the text", std::string("/a\n/b\0/c\nGET_ICON\n", 18), {"/a"}},
        {"a NUL in line 1", std::string("/a\0\n/b\n/c\nGET_ICON\n", 18), {}},
        {"carriage returns are bytes of the line",
         "/a\r\n/b\n/c\nGET_ICON\n",
         {"/a\r", "/b", "/c", "GET_ICON"}},
        {"UTF-8 is taken as it is",
         "/d/\xC3\xA4 b.vq3\n/b\n/c\nGET_ICON\n",
         {"/d/\xC3\xA4 b.vq3", "/b", "/c", "GET_ICON"}},
        {"nothing past 2048 bytes", longLine + "\n/b\n/c\nGET_ICON\n", {}},
        {"a line feed as byte 2048 still ends line 1",
         std::string(2047, 'y') + "\n/b\n/c\nGET_ICON\n",
         {std::string(2047, 'y')}},
        {"trailing padding past 2048 bytes",
         four + std::string(3000, ' '),
         {"/d/a.vq3", "/t/iconFile.bmp", "/t/waitFile.tmp", "SET_ICON"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TV_Params params = TV_ParseParams(c.bytes.data(), c.bytes.size());
        // The count is checked first: slots past it are empty strings and would pass for expected
        // empty lines.
        ASSERT_EQ(params.lines, int(c.lines.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(params.line[i], c.lines[i]) << "line " << i + 1;
    }
    // The null pointer is answered before the size is used, so the 10 leads to no read.
    EXPECT_EQ(TV_ParseParams(nullptr, 10).lines, 0);
}

TEST(IconParams, OnlyNamesDirectlyInsideTheFolderAreTaken) {
    // The closing slash takes part in the comparison, which is why "quillmarkX/" does not match.
    const std::string folder = "/run/user/5/quillmark/";
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {folder + "waitFile.tmp", "waitFile.tmp"},
        {folder + "w\xC3\xA4it file", "w\xC3\xA4it file"},
        {folder + "../waitFile.tmp", ""},
        {folder + "..", ""},
        {folder + ".", ""},
        {folder, ""},
        {folder + "sub/waitFile.tmp", ""},
        {folder + "waitFile.tmp/", ""},
        {"/home/ann/.bashrc", ""},
        {"/run/user/5/quillmarkX/waitFile.tmp", ""},
        {"run/user/5/quillmark/waitFile.tmp", ""},
        {"/run/user/5/quillmark", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TV_NameInFolder(c.path, folder), c.name);
    }
    // The path does begin with this folder text, so the refusal comes from the missing slash
    // alone.
    EXPECT_EQ(TV_NameInFolder(folder + "a", "/run/user/5/quillmark"), "")
        << "a folder without its closing slash names nothing";
}
