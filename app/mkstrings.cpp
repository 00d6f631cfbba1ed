// Builds a string file from a list of "id<TAB>text" lines (the installation's string master):
// version 1, the count, then every id from 1 to the last with its length and bytes (32-bit
// big-endian integers). An id without a line gets no text; an id with two lines is an error.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {
void Put(std::FILE* f, long v) {
    for (int i = 3; i >= 0; --i)
        std::fputc(static_cast<int>((static_cast<unsigned long>(v) >> (8 * i)) & 0xFF), f);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_mkstrings MASTER OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "qm_mkstrings: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<long, std::string> texts;
    std::map<long, long> lines; // id -> the line that gave its text
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        char* end = nullptr;
        const long id = std::strtol(line.c_str(), &end, 10);
        if (tab == std::string::npos || id <= 0 || end != line.c_str() + tab) {
            std::fprintf(stderr, "%s:%ld: not an \"id<TAB>text\" line\n", argv[1], number);
            return 1;
        }
        // Two lines for one id would leave one of the texts silently unused.
        if (const auto [at, fresh] = lines.emplace(id, number); !fresh) {
            std::fprintf(stderr, "%s:%ld: id %ld has a text already (line %ld)\n", argv[1], number,
                         id, at->second);
            return 1;
        }
        texts[id] = line.substr(tab + 1);
    }
    const std::string temporary = std::string(argv[2]) + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "qm_mkstrings: cannot write %s\n", temporary.c_str());
        return 1;
    }
    const long last = texts.empty() ? 0 : texts.rbegin()->first;
    Put(out, 1);
    Put(out, last);
    for (long id = 1; id <= last; ++id) {
        const auto it = texts.find(id);
        const std::string text = it == texts.end() ? std::string() : it->second;
        Put(out, id);
        Put(out, static_cast<long>(text.size()));
        std::fwrite(text.data(), 1, text.size(), out);
    }
    const bool ok = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !ok || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "qm_mkstrings: cannot write %s\n", argv[2]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
