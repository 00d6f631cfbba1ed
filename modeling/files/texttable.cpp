// The text table file reader and writer.

#include "modeling/files/texttable.h"

#include "modeling/base/filemgr/filenamerec.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/files/replacefile.h"
#include "modeling/macfiles/sys_alert.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/prompt.h"
#include "modeling/undo/undo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

// Height for new cells until a TextHeight line changes it; TEXT_Layout does not reset it, so the
// last value read carries over to the next layout.
double gTextHeight = 0.25;

namespace {

// The cell slots: 79 characters a cell, 20 cells a data line, 29 a keyword line.
constexpr size_t kCellChars = 79, kDataCells = 20, kKeywordCells = 29, kLineChars = 255;

// Column widths of the layout in progress. Columns past the end reuse the last width; an empty
// list means a ColumnSpacing line gave no usable width, and each data line then becomes one text.
std::vector<double> gSpacing;
// Line count and current line (from 1) of the layout in progress. GetTextPosition takes the row
// height from them, and TEXT_ReadFile tests gFileQty after the layout.
long gFileQty = 0, gCurLine = 0;

// The reads of the file: lines ended by CR, LF or CR LF, a final empty read after a last line
// end; at most 255 characters of a line.
std::vector<std::string> ReadLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find_first_of("\r\n", at);
        const size_t stop = end == std::string::npos ? text.size() : end;
        // Only the stored copy is cut to the limit; the search goes on from the real line end, so
        // the cut tail never turns up as a line of its own.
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
        // Skipping the whole run of commas means an empty cell holds no column: "a,,b" gives "a"
        // and "b", with "b" in the second column.
        at = line.find_first_not_of(',', at);
        if (at == std::string::npos) break;
        // Without a further comma, find gives npos and the minimum turns it into the end of the
        // line.
        const size_t end = std::min(line.find(',', at), line.size());
        cells.push_back(line.substr(at, std::min(end - at, kCellChars)));
        at = end;
    }
    return cells;
}

// The words count anywhere in the line and in this exact case, so a data line that contains one is
// taken as a keyword line too.
bool Keyword(const std::string& line) {
    return line.find("ColumnSpacing") != std::string::npos ||
           line.find("TextHeight") != std::string::npos;
}

// x runs along the line and is widened before use, so even column 0 starts one width in: widths 2
// and 3 put the columns at 5 - 3 = 2, then 5, then 8. Rows go down to y = 0 at the last line; with
// 3 lines and height 0.25, the first lies at 2 * 1.1 * 0.25 = 0.55.
Pt3D GetTextPosition(short column, double& x) {
    double width = 10 * gTextHeight;
    if (!gSpacing.empty()) width = gSpacing[std::min(size_t(column), gSpacing.size() - 1)];
    x += width;
    return Pt3D(x, double(gFileQty - gCurLine) * 1.1 * gTextHeight, 0);
}

bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

// Works in two passes: the first finds the longest cell for a default spacing, the second places
// the cells while keyword lines change the spacing and height for the lines below them.
std::vector<TEXT_Cell> TEXT_Layout(const std::string& bytes, bool* isText) {
    std::vector<TEXT_Cell> out;
    gFileQty = gCurLine = 0;
    const size_t head = std::min<size_t>(bytes.size(), 250);
    // A zero byte among the first 250 marks the data as binary; empty input does not count as text
    // either.
    const bool text = !bytes.empty() && std::memchr(bytes.data(), 0, head) == nullptr;
    if (isText) *isText = text;
    if (!text) return out;
    const std::vector<std::string> lines = ReadLines(bytes);
    size_t longest = 0;
    for (const std::string& line : lines)
        for (const std::string& cell : Cells(line, Keyword(line) ? kKeywordCells : kDataCells))
            longest = std::max(longest, cell.size());
    gFileQty = long(lines.size());
    // The default is a single width for all columns, from the height in force before this file's
    // own TextHeight line: a longest cell of 20 at height 0.25 gives 0.75 * 0.25 * 20 = 3.75.
    // Cells of keyword lines count towards the longest.
    gSpacing.assign(1, 0.75 * gTextHeight * double(longest));
    for (const std::string& line : lines) {
        // Counted before the keyword tests, so a keyword line leaves an empty row in the drawing.
        ++gCurLine;
        if (line.find("ColumnSpacing") != std::string::npos) {
            const std::vector<std::string> cells = Cells(line, kKeywordCells);
            gSpacing.clear();
            for (size_t i = 1; i < cells.size(); ++i) {
                double v = 0;
                // Cell 0 is the keyword itself. Values that are not positive numbers are dropped
                // and later ones move up: "ColumnSpacing,2,0,3" gives the widths 2 and 3.
                if (std::sscanf(cells[i].c_str(), "%lf", &v) == 1 && v > 0) gSpacing.push_back(v);
            }
            continue;
        }
        if (line.find("TextHeight") != std::string::npos) {
            const std::vector<std::string> cells = Cells(line, kKeywordCells);
            double v = 0;
            if (cells.size() > 1 && std::sscanf(cells[1].c_str(), "%lf", &v) == 1 && v > 0)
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
            // No widths at all: the line stays whole, commas included, at the fallback width of
            // ten text heights.
            const Pt3D at = GetTextPosition(0, x);
            out.push_back({line, at, gTextHeight});
        }
    }
    return out;
}

namespace {

void MakeText(const TEXT_Cell& cell, bool record) {
    // A blank cell makes no entity, but its column was already counted in the layout, so its
    // neighbours keep their places.
    if (Blank(cell.text) || !thelist) return;
    auto* text = new TextClass(cell.position, cell.text.c_str());
    text->SetHeight(float(cell.height), 1);
    text->Regen();
    thelist->Insert(text);
    if (record) text->Undo(UNDO_REMOVE, UndoFlagType(0));
}

bool WriteLine(FILE_ReplacingFile& out, EntData* e) {
    char name[256] = {};
    if (e->m_flags.type == ENT_TEXT) {
        auto* t = static_cast<TextClass*>(e);
        // A text entity's own name, when not empty, is written instead of its text.
        const char* s = e->m_name && e->m_name[0] ? e->m_name : t->m_text;
        return out.Printf("%s\n", s);
    }
    e->GetName(name, short(sizeof name));
    return out.Printf("%s\n", name);
}

} // namespace

// Path and name are joined as they are, so the path must bring its own separator. A file that
// cannot be opened leaves the bytes empty, which the layout reports as not text; it gets the same
// alert as a binary file.
short TEXT_ReadFile(FileNameSpec file) {
    const std::string path = std::string(file.path) + file.name;
    std::string bytes;
    if (std::ifstream in(path, std::ios::binary); in) {
        std::stringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    bool isText = false;
    const std::vector<TEXT_Cell> cells = TEXT_Layout(bytes, &isText);
    if (!isText || gFileQty == 0) {
        SYS_AlertDialog(1, SS_Text(4391).c_str(), SS_Text(4392).c_str());
        return 0;
    }
    // An import into the current drawing has its command open already: the texts join it.
    const bool own = undo && !undo->CommandOpen() && undo->InitList(SS_Text(4393).c_str(), 1);
    for (const TEXT_Cell& cell : cells)
        MakeText(cell, own);
    // Closes only the list opened here; a command that was already open is left to its opener.
    if (own) undo->CloseList();
    return 1;
}

short TEXT_WriteFile(FileNameSpec file, short mode) {
    if (!thelist) return 0;
    const std::string path = std::string(file.path) + file.name;
    std::vector<EntData*> entities;
    // Mode 3 writes the selection in its record order, each entity once even if several records
    // point to it; other modes write the entities of the list that pass CheckFlags.
    if (mode == 3) {
        for (int32_t i = 0; gSelect && gSelect->records && i < gSelect->count; ++i)
            if (EntData* e = gSelect->records[i].entity;
                e && std::find(entities.begin(), entities.end(), e) == entities.end())
                entities.push_back(e);
    } else {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->CheckFlags()) entities.push_back(e);
    }
    FILE_ReplacingFile out(path);
    PROMPT_Message(4, 0, SS_Text(4394).c_str());
    bool ok = out.Good();
    for (EntData* e : entities)
        ok = ok && WriteLine(out, e);
    // The chain of tests stops at the first failed line, and Commit is then not called.
    ok = ok && out.Commit();
    PROMPT_Message(5, 0, nullptr);
    if (!ok) {
        SYS_AlertDialog(1, ("The text table \"" + path + "\" could not be written.").c_str(),
                        SS_Text(4392).c_str());
        return 0;
    }
    return 1;
}
