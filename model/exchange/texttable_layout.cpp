// The text table's layout: the lines and cells of a file into texts placed on the grid.

#include "model/exchange/texttable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

double gTextHeight = 0.25;

namespace {

// The cell slots: 79 characters a cell, 20 cells a data line, 29 a keyword line.
constexpr size_t kCellChars = 79, kDataCells = 20, kKeywordCells = 29, kLineChars = 255;

std::vector<double> gSpacing;
long gFileQty = 0, gCurLine = 0;

// The reads of the file: lines ended by CR, LF or CR LF, a final empty read after a last line
// end; at most 255 characters of a line.
std::vector<std::string> ReadLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find_first_of("\r\n", at);
        const size_t stop = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(at, std::min(stop - at, kLineChars)));
        if (end == std::string::npos) break;
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The cells of a line: runs of commas separate, blanks kept; cut to the slots.
std::vector<std::string> Cells(const std::string& line, size_t slots) {
    std::vector<std::string> cells;
    size_t at = 0;
    while (at < line.size() && cells.size() < slots) {
        at = line.find_first_not_of(',', at);
        if (at == std::string::npos) break;
        const size_t end = std::min(line.find(',', at), line.size());
        cells.push_back(line.substr(at, std::min(end - at, kCellChars)));
        at = end;
    }
    return cells;
}

bool Keyword(const std::string& line) {
    return line.find("ColumnSpacing") != std::string::npos ||
           line.find("TextHeight") != std::string::npos;
}

// A height or spacing that leaves every position of a file of any length a finite number; a
// larger or non-finite value in a file is ignored like a non-positive one.
bool Usable(double v) {
    return v > 0 && v < 1e12;
}

Pt3D GetTextPosition(short column, double& x) {
    double width = 10 * gTextHeight;
    if (!gSpacing.empty()) width = gSpacing[std::min(size_t(column), gSpacing.size() - 1)];
    x += width;
    return Pt3D(x, double(gFileQty - gCurLine) * 1.1 * gTextHeight, 0);
}

} // namespace

std::vector<TEXT_Cell> TEXT_Layout(const std::string& bytes, bool* isText) {
    std::vector<TEXT_Cell> out;
    gFileQty = gCurLine = 0;
    const size_t head = std::min<size_t>(bytes.size(), 250);
    const bool text = !bytes.empty() && std::memchr(bytes.data(), 0, head) == nullptr;
    if (isText) *isText = text;
    if (!text) return out;
    const std::vector<std::string> lines = ReadLines(bytes);
    size_t longest = 0;
    for (const std::string& line : lines)
        for (const std::string& cell : Cells(line, Keyword(line) ? kKeywordCells : kDataCells))
            longest = std::max(longest, cell.size());
    gFileQty = long(lines.size());
    gSpacing.assign(1, 0.75 * gTextHeight * double(longest));
    for (const std::string& line : lines) {
        ++gCurLine;
        if (line.find("ColumnSpacing") != std::string::npos) {
            const std::vector<std::string> cells = Cells(line, kKeywordCells);
            gSpacing.clear();
            for (size_t i = 1; i < cells.size(); ++i) {
                double v = 0;
                if (std::sscanf(cells[i].c_str(), "%lf", &v) == 1 && Usable(v))
                    gSpacing.push_back(v);
            }
            continue;
        }
        if (line.find("TextHeight") != std::string::npos) {
            const std::vector<std::string> cells = Cells(line, kKeywordCells);
            double v = 0;
            if (cells.size() > 1 && std::sscanf(cells[1].c_str(), "%lf", &v) == 1 && Usable(v))
                gTextHeight = v;
            continue;
        }
        double x = 0;
        if (!gSpacing.empty()) {
            const std::vector<std::string> cells = Cells(line, kDataCells);
            for (size_t i = 0; i < cells.size(); ++i) {
                const Pt3D at = GetTextPosition(short(i), x);
                out.push_back({cells[i], at, gTextHeight});
            }
        } else {
            const Pt3D at = GetTextPosition(0, x);
            out.push_back({line, at, gTextHeight});
        }
    }
    return out;
}
