// Feeds random bytes as a just-written text file to the line-end rewrite: the result must hold
// exactly the input's lines, split at CR, LF or CR LF, each ended by the chosen line end (IGES
// drops the empty ones), and the rewrite must leave no other file behind.
#include "interaction/exchange/filefilter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string Expected(const std::string& in, const char* end, bool iges) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(line);
    std::string out;
    for (const std::string& l : lines)
        if (!(iges && l.empty())) out += l + end;
    return out;
}

std::string Read(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const ends[] = {"\r", "\r\n", "\n"};
    const char* end = ends[data[0] % 3];
    const bool iges = (data[0] & 0x10) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    char folder[] = "/tmp/qm_postascii_XXXXXX";
    if (!mkdtemp(folder)) return 0;
    const std::string path = std::string(folder) + "/out.txt";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    kvoFileFilterC filter(nullptr, iges ? 6 : 43, "*.TXT", "txt", 1, 1, 1);
    Check(filter.PostAscii(path.c_str(), end, 0) == 1);
    Check(Read(path) == Expected(text, end, iges));
    Check(std::remove(path.c_str()) == 0);
    Check(rmdir(folder) == 0); // nothing else was left in the folder
    return 0;
}
