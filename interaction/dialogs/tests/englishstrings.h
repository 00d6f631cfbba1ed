#pragma once
// The program's English texts for a dialog test: the master list the build turns into the string
// file, written in that file's form (version 1, count, then id, length and bytes, big-endian;
// every id up to the last, since the table finds a text by its position) and loaded as the table.

#include "foundation/strings/istring.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::unique_ptr<InternationalString> DLGTEST_LoadEnglish(const std::string& scratchFile) {
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/app/data/Strings_English.txt");
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const unsigned long id = std::stoul(line.substr(0, tab));
        if (id == 0 || id > 100000) continue;
        if (texts.size() < id) texts.resize(id);
        texts[id - 1] = line.substr(tab + 1);
    }
    {
        std::ofstream f(scratchFile, std::ios::binary);
        auto put = [&](uint32_t v) {
            const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                               static_cast<char>(v >> 8), static_cast<char>(v)};
            f.write(b, 4);
        };
        put(1);
        put(static_cast<uint32_t>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i) {
            put(static_cast<uint32_t>(i + 1));
            put(static_cast<uint32_t>(texts[i].size()));
            f.write(texts[i].data(), static_cast<std::streamsize>(texts[i].size()));
        }
    }
    auto table = std::make_unique<InternationalString>("None");
    table->LoadFile(scratchFile);
    return table;
}
