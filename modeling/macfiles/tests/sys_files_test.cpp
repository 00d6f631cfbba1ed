/*
 * Checks SYS_FileExists on a real file, a directory and missing paths, under a name holding the
 * process id, which keeps concurrent runs apart.
 */
#include "modeling/macfiles/sys_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(SysFiles, FileExists) {
    const std::string base = ::testing::TempDir() + "sysfiles_" + std::to_string(getpid());
    const std::string file = base + ".txt";
    { std::ofstream(file) << "x"; }
    // Neither 0 nor 1, so the 0 expected below proves the call wrote it.
    short readOnly = -1;
    EXPECT_EQ(SYS_FileExists(file.c_str(), &readOnly), 1);
    EXPECT_EQ(readOnly, 0);
    chmod(file.c_str(), 0400);
    EXPECT_EQ(SYS_FileExists(file.c_str(), &readOnly), 1);
    EXPECT_EQ(readOnly, 1);
    EXPECT_EQ(SYS_FileExists(file.c_str(), nullptr), 1);
    std::remove(file.c_str());

    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    EXPECT_EQ(SYS_FileExists(base.c_str(), nullptr), 1);
    EXPECT_EQ(SYS_FileExists((base + "/").c_str(), nullptr), 1);
    rmdir(base.c_str());

    // The file is gone by now: a miss must leave the flag at -1.
    readOnly = -1;
    EXPECT_EQ(SYS_FileExists(file.c_str(), &readOnly), 0);
    EXPECT_EQ(readOnly, -1);
    EXPECT_EQ(SYS_FileExists(nullptr, nullptr), 0);
    EXPECT_EQ(SYS_FileExists("", nullptr), 0);
}
