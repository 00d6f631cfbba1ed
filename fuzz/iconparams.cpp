// Feeds arbitrary bytes to the icon helper's parameter parser as a parameter file. The parser
// must read no byte past 2048 nor past a NUL, give at most four lines, none holding a line
// feed, and only ever take names directly inside the temporary folder.
#include "iconhelper/params.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const TV_Params params = TV_ParseParams(bytes, size);
    Check(params.lines >= 0 && params.lines <= 4);
    std::size_t used = 0;
    for (int i = 0; i < params.lines; ++i) {
        Check(params.line[i].find('\n') == std::string::npos);
        Check(params.line[i].find('\0') == std::string::npos);
        used += params.line[i].size() + 1;
    }
    Check(used <= kTV_MaxParamsBytes && used <= size);
    // The lines are the text's own bytes, in order.
    std::size_t at = 0;
    for (int i = 0; i < params.lines; ++i) {
        Check(std::memcmp(bytes + at, params.line[i].data(), params.line[i].size()) == 0);
        at += params.line[i].size();
        Check(bytes[at] == '\n');
        ++at;
    }
    const std::string folder = "/run/user/1000/quillmark/";
    for (int i = 0; i < params.lines; ++i) {
        for (const std::string& path : {params.line[i], folder + params.line[i]}) {
            const std::string name = TV_NameInFolder(path, folder);
            if (name.empty()) continue;
            Check(name.find('/') == std::string::npos && name != "." && name != "..");
            Check(folder + name == path);
        }
    }
    return 0;
}
