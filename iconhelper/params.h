#pragma once
// The parameter file that the program hands Trelvane: up to four lines, each ended by a line
// feed (the target file, the picture file, the wait file and the command). Lines are bytes as
// they are: a Linux file name may hold any byte but "/" and NUL.

#include <cstddef>
#include <string>

// The most bytes of a parameter file that are read; the text ends there, at the first NUL
// byte or at the end of the file, whichever comes first.
constexpr std::size_t kTV_MaxParamsBytes = 2048;

struct TV_Params {
    // The complete lines (those ended by a line feed), at most four; text after the fourth line
    // feed and an unended last line are not taken.
    int lines = 0;
    std::string line[4];
};

TV_Params TV_ParseParams(const char* bytes, std::size_t size);

// The name of path when it names a file directly inside folder (a path ending with "/"): a name
// without "/", neither "." nor ".."; empty otherwise.
std::string TV_NameInFolder(const std::string& path, const std::string& folder);
