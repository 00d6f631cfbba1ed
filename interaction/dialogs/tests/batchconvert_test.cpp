// The batch conversion's name rules and tree listing, and the one-file-per-object names.

#include "interaction/dialogs/batchconvert.h"
#include "interaction/dialogs/importexportdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

// The extension is cut at the first dot of the whole path: "d.old.dxf" yields ".old.dxf" and
// "x.y/b.dxf" yields ".y/b.dxf", so neither matches ".dxf". The last row agrees in 20 characters,
// differs after them and still matches, so the comparison ends there at the latest.
TEST(BatchConvert, TheExtensionRunsFromTheFirstDotAndIgnoresCase) {
    const struct {
        const char* name;
        const char* ext;
        bool match;
    } cases[] = {
        {"a.dxf", ".dxf", true},      {"A.DXF", ".dxf", true},
        {"sub/b.dxf", ".dxf", true},  {"c.dwg", ".dxf", false},
        {"d.old.dxf", ".dxf", false}, {"x.y/b.dxf", ".dxf", false},
        {"noext", ".dxf", false},     {"a.dxfx", ".dxf", false},
        {"a.vq3", ".VQ3", true},      {"a.abcdefghijklmnopqrstu", ".abcdefghijklmnopqrsXX", true}};
    for (auto const& c : cases)
        EXPECT_EQ(CONVERT_HasExtension(c.name, c.ext), c.match) << c.name << " " << c.ext;
    // The output name is cut at the last dot instead, so "d.old.dxf" keeps its "d.old"; a name
    // without a dot just gets the extension added.
    EXPECT_EQ(CONVERT_OutputName("sub/b.dxf", ".stl"), "sub/b.stl");
    EXPECT_EQ(CONVERT_OutputName("d.old.dxf", ".stl"), "d.old.stl");
    EXPECT_EQ(CONVERT_OutputName("plain", ".stl"), "plain.stl");
}

TEST(BatchConvert, TheTreeListsEveryFolderOnceThoughLinksLeadBack) {
    const std::string root = "/tmp/qm_batchlist_" + std::to_string(getpid()) + "/";
    fs::create_directories(root + "sub/deeper");
    for (const char* name : {"a.dxf", "sub/b.dxf", "sub/deeper/c.dxf", ".hidden.dxf"})
        std::ofstream(root + name) << "x";
    // "sub/up" leads back to the root and "zlink" to "sub". A walk that followed both without
    // noting the folders it had seen would go round for ever or list b.dxf twice.
    fs::create_directory_symlink(root, root + "sub/up");
    fs::create_directory_symlink(root + "sub", root + "zlink");
    const std::vector<std::string> names = CONVERT_ListTree(root);
    EXPECT_EQ(names, (std::vector<std::string>{"a.dxf", "sub/b.dxf", "sub/deeper/c.dxf"}));
    EXPECT_TRUE(CONVERT_ListTree(root + "missing/").empty());
    fs::remove_all(root);
}

TEST(PartFileNames, PartNamesAreMadeSafeAndUnique) {
    // The list carries the names already given from one call to the next, so the order of the rows
    // matters: the second "A" becomes "_2" only because the first is in it.
    std::vector<std::string> used;
    const struct {
        const char* part;
        const char* file;
    } cases[] = {{"A", "parts_A.dxf"},
                 {"B", "parts_B.dxf"},
                 {"A", "parts_A_2.dxf"},
                 {"A", "parts_A_3.dxf"},
                 {"../x/y", "parts_.._x_y.dxf"},
                 {"", "parts__.dxf"},
                 {"tab\there", "parts_tab_here.dxf"},
                 {"..", "parts___2.dxf"}};
    for (auto const& c : cases)
        EXPECT_EQ(DLG_PartFileName("parts", c.part, "dxf", used), c.file) << c.part;
    // Null, "" and ".." all turn into "_", so this third one gets the number 3.
    EXPECT_EQ(DLG_PartFileName("parts", nullptr, "dxf", used), "parts___3.dxf");
}
