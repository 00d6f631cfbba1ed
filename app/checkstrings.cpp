// Refuses a build whose sources ask for a string id that the English string master gives no
// text: qm_checkstrings MASTER STAMP SOURCE... (or @LIST, a file naming one source a line).
// Every such reference is reported as "file:line: string id N has no text"; the stamp file is
// written only when there is none. With --list instead of STAMP it prints every reference.
#include "app/stringrefs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The ids the master gives a text ("id<TAB>text" lines, '#' comments).
bool ReadMaster(const std::string& path, std::set<unsigned>& ids) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab + 1 >= line.size()) continue;
        char* end = nullptr;
        const unsigned long id = std::strtoul(line.c_str(), &end, 10);
        if (end == line.c_str() + tab && id > 0) ids.insert(static_cast<unsigned>(id));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qm_checkstrings MASTER STAMP|--list SOURCE...|@LIST\n");
        return 2;
    }
    const std::string master = argv[1], stamp = argv[2];
    std::set<unsigned> texts;
    if (!ReadMaster(master, texts)) {
        std::fprintf(stderr, "qm_checkstrings: cannot read %s\n", master.c_str());
        return 1;
    }
    std::vector<std::string> sources;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 1 && arg[0] == '@') {
            std::ifstream list(arg.substr(1));
            if (!list) {
                std::fprintf(stderr, "qm_checkstrings: cannot read %s\n", arg.c_str() + 1);
                return 1;
            }
            for (std::string line; std::getline(list, line);)
                if (!line.empty()) sources.push_back(line);
        } else {
            sources.push_back(arg);
        }
    }
    StringRefScanner scanner;
    for (const std::string& path : sources) {
        std::string text;
        if (!ReadFile(path, text)) {
            std::fprintf(stderr, "qm_checkstrings: cannot read %s\n", path.c_str());
            return 1;
        }
        scanner.AddSource(path, std::move(text));
    }
    const std::vector<StringRef> refs = scanner.Scan();
    if (stamp == "--list") {
        for (const StringRef& r : refs)
            std::printf("%s:%d: %u%s\n", r.file.c_str(), r.line, r.id,
                        texts.count(r.id) ? "" : " (no text)");
        return 0;
    }
    long missing = 0;
    for (const StringRef& r : refs)
        if (!texts.count(r.id)) {
            std::fprintf(stderr, "%s:%d: string id %u has no text in %s\n", r.file.c_str(), r.line,
                         r.id, master.c_str());
            ++missing;
        }
    if (missing) {
        std::fprintf(stderr, "qm_checkstrings: %ld reference(s) without text\n", missing);
        return 1;
    }
    std::ofstream out(stamp, std::ios::trunc);
    out << refs.size() << " string references, each with its text\n";
    return out ? 0 : 1;
}
