#pragma once
// Finds the string ids that the program's sources ask the string tables for, so that the build
// can refuse an id whose English text is missing. It reads C++ the way the code base writes a
// text's id:
//   - a literal, a ternary of literals, a named constant or a constant array handed to a text
//     fetcher: SS_Text(n), SS->Str(n), and every function that hands one of its parameters on
//     to a fetcher (found in the sources themselves, so Text(n), CURVETOOL_Text(n) and the
//     like count; a file's own helpers count in that file only, a header's and a module's
//     PREFIX_Name helpers everywhere);
//   - the integer fields of tables (brace-initialised arrays of structs) whose field a fetcher
//     reads in the same file (SS_Text(row.label) makes every literal label of that file's
//     tables an id).
// Ids computed at run time (a base plus an offset) are not seen here; the tests that walk the
// menus cover those.

#include <string>
#include <vector>

struct StringRef {
    unsigned id = 0;
    std::string file;
    int line = 0;
};

class StringRefScanner {
public:
    // One source file; header files (".h", ".hpp") lend their helpers and constants to all.
    void AddSource(std::string path, std::string text);
    // Every reference, in file and line order; an id referenced twice is listed twice.
    std::vector<StringRef> Scan() const;

private:
    struct Source {
        std::string path;
        std::string text;
    };
    std::vector<Source> m_sources;
};
