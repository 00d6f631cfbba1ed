// Feeds random bytes as the user's pen-style file ("PenStyles.ini") to a style manager, which
// reads it at creation and writes it back when destroyed; a second manager must read back the
// same user styles.
#include "model/annotations/penstyles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_penstyles-" + std::to_string(getpid()) + ".ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    std::vector<std::string> names;
    {
        StyleMgr first(path);
        if (first.Qty_Static() != 9) __builtin_trap();
        for (long n = 1; n <= first.Qty(); ++n)
            names.emplace_back(first.GetStyle(n)->name);
        first.GetStyleId("x");
    }
    {
        StyleMgr again(path);
        if (again.Qty() != long(names.size())) __builtin_trap();
        for (long n = 1; n <= again.Qty(); ++n)
            if (names[size_t(n - 1)] != again.GetStyle(n)->name) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
