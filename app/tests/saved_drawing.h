#pragma once
// The current drawing as a save writes it: the text form's bytes with the save time masked, so
// that two saves of the same drawing compare equal; and a comparison that names the first line
// where two saves differ.
#include "app/tests/running_app.h"
#include "model/filemgr/testing/savetime.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

class SavedDrawing {
public:
    // mode: the file form, 1 text (the default) or 2 binary.
    explicit SavedDrawing(std::string path, char mode = 1)
        : m_path(std::move(path)), m_mode(mode) {}

    // Saves the current drawing and answers the file, its save time masked.
    std::string Text() const {
        EXPECT_EQ(NATIVE_SaveDrawing(m_path.c_str(), m_mode, 0), 1);
        std::ifstream in(m_path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return MaskSaveTime(text);
    }

private:
    std::string m_path;
    char m_mode;
};

// Whether two saves are the same; when not, the first line that differs is named.
inline ::testing::AssertionResult SameDrawing(std::string const& a, std::string const& b) {
    if (a == b) return ::testing::AssertionSuccess();
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (long line = 1;; ++line) {
        const bool gx = bool(std::getline(x, lx)), gy = bool(std::getline(y, ly));
        if (!gx && !gy) break;
        if (!gx || !gy || lx != ly)
            return ::testing::AssertionFailure()
                   << "line " << line << ": \"" << (gx ? lx : "<end>") << "\" against \""
                   << (gy ? ly : "<end>") << "\" (" << a.size() << " against " << b.size()
                   << " bytes)";
    }
    return ::testing::AssertionFailure() << "the files differ";
}
