/*
 * Redirects the base folders and XDG_RUNTIME_DIR into a directory made by mkdtemp, and undoes this
 * after each test. A fixture built on ScratchFolders calls this SetUp before its own work, since
 * the paths are empty until then, and this TearDown last. The free functions read, write and look
 * for files under those paths.
 */
#pragma once
// Test folders: a fresh scratch folder per test that holds the user, all-users and application
// folders and the temporary folder, so that no test touches the real ones.

#include "model/filemgr/appfolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace testfolders {

// A file that cannot be opened gives an empty string, the same as an empty file; use Exists to
// tell them apart.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the folders on the way and replaces an earlier file. The stream is a temporary, so it is
// closed, and the text written out, before the function returns.
inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Looks at the link itself, not its target, so a dangling link counts as existing. An error gives
// false instead of an exception.
inline bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

class ScratchFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "filemgr_XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer with a closing
        // zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root = std::string(name.data()) + "/";
        user = root + "user/";
        allUsers = root + "all/";
        app = root + "app/";
        FILE_OverrideBaseFolders(user, allUsers, app);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // Copied because setenv below may invalidate the pointer from getenv. The separate flag
        // tells an unset variable from an empty one, so TearDown can restore either.
        savedRuntime = runtime ? runtime : "";
        hadRuntime = runtime != nullptr;
        std::filesystem::create_directory(root + "run");
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        temp = root + "run/quillmark/";
    }
    void TearDown() override {
        FILE_OverrideBaseFolders("", "", "");
        if (hadRuntime) {
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root, user, allUsers, app, temp;

private:
    std::string savedRuntime;
    bool hadRuntime = false;
};

} // namespace testfolders
