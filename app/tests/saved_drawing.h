#pragma once
// The current drawing as a save writes it: the text form's bytes with the save time masked, so
// that two saves of the same drawing compare equal; and a comparison that names the first line
// where two saves differ.
#include "app/tests/running_app.h"

#include <fstream>
#include <iterator>
#include <regex>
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
        // The header's date field: "Www Mmm dd hh:mm:ss yyyy".
        static const std::regex kDate("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                                      "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
        const size_t head = std::min<size_t>(text.size(), 512);
        return std::regex_replace(text.substr(0, head), kDate, "<saved>",
                                  std::regex_constants::format_first_only) +
               text.substr(head);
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
