// The directory section of an IGES file read line by line from its text.

#include "model/exchange/iges/igesdirectory.h"

#include "foundation/kernel/api_iges.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>

namespace {

constexpr size_t kRecord = 80;
constexpr size_t kLetter = 72;

// The sequence number a directory line ends with ("D0000099"), whatever its length; 0 when the
// line does not end so.
long SequenceOf(const std::string& line) {
    if (line.size() < 8 || line[line.size() - 8] != 'D') return 0;
    long n = 0;
    for (size_t i = line.size() - 7; i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])) && line[i] != ' ') return 0;
        if (line[i] != ' ') n = n * 10 + (line[i] - '0');
    }
    return n;
}

int Field(const std::string& line, size_t at, size_t width) {
    return std::atoi(line.substr(at, width).c_str());
}

} // namespace

int IGES_ItemRow(int type) {
    // Solids and subfigure instances share the surfaces' row.
    const int row = xiges_kind_row(type);
    return row == 3 ? 0 : row;
}

IGES_Directory IGES_ReadDirectory(const std::string& path) {
    IGES_Directory d;
    std::ifstream in(path, std::ios::binary);
    struct Entry {
        long line = 0;
        int type = 0, view = 0, matrix = 0, labels = 0;
        bool independent = false;
    };
    std::map<long, Entry> entries; // by the sequence number of the first line
    std::string line, first;
    long number = 0, expected = 1, firstAt = 0, firstLine = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const long seq = SequenceOf(line);
        if (!seq) continue;
        const bool whole = line.size() == kRecord && line[kLetter] == 'D' && seq == expected;
        if (!whole && !d.firstBroken) d.firstBroken = number;
        expected = seq + 1;
        if (seq % 2 == 1) {
            first = whole ? line : std::string();
            firstAt = seq;
            firstLine = number;
            continue;
        }
        // The entry's second line repeats its type; its status is on the first.
        if (!whole || first.empty() || firstAt != seq - 1 ||
            Field(first, 0, 8) != Field(line, 0, 8))
            continue;
        Entry e;
        e.line = firstLine;
        e.type = Field(first, 0, 8);
        e.view = Field(first, 40, 8);
        e.matrix = Field(first, 48, 8);
        e.labels = Field(first, 56, 8);
        const std::string subordinate = first.substr(66, 2);
        e.independent = subordinate == "00" || subordinate == " 0" || subordinate == "  ";
        entries[firstAt] = e;
        first.clear();
    }
    // A pointer to an entry of the wrong kind is a damaged field: the translator takes the
    // entry it points at as used by another, and leaves it out as an object.
    auto wrong = [&](int at, std::initializer_list<int> kinds) {
        if (at <= 0) return false;
        const auto it = entries.find(at);
        if (it == entries.end()) return true;
        for (int k : kinds)
            if (it->second.type == k) return false;
        return true;
    };
    for (const auto& [seq, e] : entries) {
        if (wrong(e.matrix, {124}) || wrong(e.labels, {402}) || wrong(e.view, {402, 410}))
            if (!d.firstBroken || e.line < d.firstBroken) d.firstBroken = e.line;
        if (e.independent && xiges_object_type(e.type)) ++d.objects[e.type];
    }
    return d;
}
