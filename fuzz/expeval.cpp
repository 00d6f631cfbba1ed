// Random text into the expression evaluator, one line per call, so definitions made by one line
// ($name=expr, $name=#expr, $name=$text) are used, redefined and recursed into by the next.
#include "interaction/ui/expeval/expeval.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Keeps the run away from the user's own "UserMacros.ini".
struct PrivateSettings {
    PrivateSettings() {
        char name[] = "/tmp/qm-fuzz-expeval-XXXXXX";
        if (mkdtemp(name)) {
            folder = name;
            setenv("XDG_DATA_HOME", name, 1);
        }
    }
    ~PrivateSettings() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
} privateSettings;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(start, end - start);
        const char* rest = nullptr;
        double value = 0.0;
        if (EXPEVAL_Expression(line.c_str(), &rest, &value, true) && rest) {
            // The rest must point into live text.
            volatile char c = *rest;
            (void)c;
        }
        start = end + 1;
    }
    return 0;
}
