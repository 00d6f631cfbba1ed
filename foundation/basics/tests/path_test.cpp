/*
 * Checks how a path is split into name, extension and title, and when two paths count as the same,
 * with tables of literal paths and no files made.
 */
#include "foundation/basics/path.h"

#include <gtest/gtest.h>

// Only a dot in the last component counts: "/a/b.c/d" has no extension, while ".hidden" is all
// extension and has an empty title.
TEST(Path, NameExtTitle) {
    struct Case {
        const char* path;
        const char* name;
        const char* ext;
        const char* title;
    } cases[] = {
        {"/a/b/c.txt", "c.txt", "txt", "c"},
        {"c.txt", "c.txt", "txt", "c"},
        {"/a/b/", "", "", ""},
        {"/a/b.c/d", "d", "", "d"},
        {"x.tar.gz", "x.tar.gz", "gz", "x.tar"},
        {"/a/x.tar.gz", "x.tar.gz", "gz", "x.tar"},
        {"/a/README", "README", "", "README"},
        {"/a/.hidden", ".hidden", "hidden", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::Name(c.path), c.name) << c.path;
        EXPECT_EQ(Path::Ext(c.path), c.ext) << c.path;
        EXPECT_EQ(Path::Title(c.path), c.title) << c.path;
    }
    EXPECT_EQ(Path::DELIM, "/");
}

TEST(Path, Compare) {
    // Letter case is ignored and ".." takes back one folder: "/a/b/c/../../f.ini" drops c, then b.
    // A trailing "/" still counts.
    struct Case {
        const char* lhs;
        const char* rhs;
        bool same;
    } cases[] = {
        {"", "", true},
        {"", "a/b", false},
        {"X/Y/Z", "x/y/z", true},
        {"a/b/c", "b/c", false},
        {"a/b/", "a/b", false},
        {"abc", "ABC", true},
        {"/Users/x/Library/../Documents/a.ini", "/users/X/documents/A.INI", true},
        {"/a/b/../../c/f.ini", "/c/f.ini", true},
        {"/a/b/c/../../f.ini", "/a/f.ini", true},
        {"/a/b/../f.ini", "/a/b/f.ini", false},
        {"/a/b/..", "/a", true},
        {"/a/f.ini", "/b/f.ini", false},
        {"/../a", "/a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::Compare(c.lhs, c.rhs), c.same) << c.lhs << " vs " << c.rhs;
        // Each row is also compared the other way round.
        EXPECT_EQ(Path::Compare(c.rhs, c.lhs), c.same) << c.rhs << " vs " << c.lhs;
    }
}
