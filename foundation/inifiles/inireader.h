#pragma once
// Reads an ini file into a profile. A section that occurs twice is merged into its first
// occurrence; a key that occurs twice in a section keeps its first place and spelling and takes
// the last value.

#include "foundation/inifiles/iniprofile.h"

#include <string>

namespace Ini {

class Reader {
public:
    explicit Reader(const std::string& path) : m_path(path) {}
    virtual ~Reader() = default;

    // Replaces the named sections of profile by those of the file. Returns false, with the
    // profile unchanged and nothing reported, when the file cannot be opened. A syntax error is
    // logged and thrown as ini_error; the profile then holds what stood before the faulty line.
    bool Read(Profile& profile);

private:
    std::string m_path;
};

} // namespace Ini
