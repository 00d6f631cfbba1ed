// Random bytes as an ini file: reading must never crash, and whatever was read must be written
// and read back unchanged, with the process locale untouched.
#include "foundation/inifiles/inierror.h"
#include "foundation/inifiles/iniprofile.h"
#include "foundation/inifiles/inireader.h"
#include "foundation/inifiles/iniwriter.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Files of this process, removed after every input.
std::string PathOf(const char* name) {
    return "/tmp/fuzz_iniparser-" + std::to_string(getpid()) + "-" + name;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool Same(const Ini::Section& a, const Ini::Section& b) {
    return a.GetName() == b.GetName() && a.GetEntries() == b.GetEntries();
}

bool Same(const Ini::Profile& a, const Ini::Profile& b) {
    if (!Same(static_cast<const Ini::Section&>(a), static_cast<const Ini::Section&>(b)))
        return false;
    if (a.GetSectionList().size() != b.GetSectionList().size()) return false;
    auto it = b.GetSectionList().begin();
    for (const Ini::Section& section : a.GetSectionList())
        if (!Same(section, *it++)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = PathOf("input.ini");
    const std::string output = PathOf("output.ini");
    if (!WriteFile(input, data, size)) return 0;
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);

    Ini::Profile profile;
    try {
        Ini::Reader(input).Read(profile);
    } catch (const Ini::ini_error&) {
        // The profile holds what stood before the faulty line.
    }
    {
        Ini::Writer writer(output);
        profile.Write(writer);
    }
    Ini::Profile again;
    Ini::Reader(output).Read(again); // what the writer wrote always parses
    std::remove(input.c_str());
    std::remove(output.c_str());
    if (!Same(profile, again)) std::abort();
    if (locale != std::setlocale(LC_CTYPE, nullptr)) std::abort();
    return 0;
}
