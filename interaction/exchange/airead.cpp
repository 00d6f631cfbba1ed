// The Illustrator reader: the operator table, the painting rules, texts, layers and groups.

#include "interaction/exchange/airead.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/exchange/filefilter_ai.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/exchange/importreport.h"
#include "model/filemgr/fileformats.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

constexpr size_t kLineRoom = 256;

struct Reader {
    explicit Reader(const AI_ReadOptions& o) : options(o) {}
    ~Reader() {
        // Paths never painted and groups never closed do not reach the drawing.
        for (EntData* e : path)
            delete e;
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            for (EntData* m : it->members) {
                LINK_RemovePCLink(m, it->group);
                m->m_flags.membership = 0;
            }
            delete it->group;
        }
    }

    struct Open {
        GroupClass* group;
        std::vector<EntData*> members;
    };

    AI_ReadOptions options;
    AI_ReadResult result;
    std::string fileName;
    long lineNo = 0;       // the line being read, from 1
    long moveAt = 0;       // the line of the last move, where a path begins
    bool moved = false;    // a move began a path not yet painted
    long pathAt = 0;       // the line where the current path began; 0 without a path
    long unmade = 0;       // curve pieces of the current path that could not be made
    long beyondAt = 0;     // the line of the current path's first coordinate beyond the range
    long textBeyondAt = 0; // the same for the text position
    double beyondValue = 0, textBeyondValue = 0;
    std::string ignored; // the last line with an operator of no effect inside the path
    long ignoredAt = 0;
    // Where the current path lost pieces; told with the path, as one loss when it goes whole.
    std::vector<std::string> lostPieces;
    RGB8 stroke{0, 0, 0}, fill{0, 0, 0};
    Pt3D current{0, 0, 0}, start{0, 0, 0};
    std::vector<EntData*> path;
    std::vector<Open> groups;
    std::string layer;
    Pt3D textAt{0, 0, 0};
    double textAngle = 0, textHeight = 12.0 / 72;
    std::string font;

    void Insert(EntData* e) {
        if (thelist && thelist->Insert(e)) ++result.entities;
    }
    void OnLayer(EntData* e) {
        if (layer.empty()) return;
        pw_layerEntity(e, layer.c_str());
        pw_layerDisplay(layer.c_str(), 1);
    }
    void Decorate(EntData* e) {
        pw_colorEntity(e, stroke);
        OnLayer(e);
    }
    void ToOpenGroup(EntData* e) {
        if (groups.empty()) return;
        pw_GroupAdd(e, groups.back().group);
        groups.back().members.push_back(e);
    }
    void AddSegment(EntData* e) {
        Decorate(e);
        path.push_back(e);
    }
    // Where the report's notes say a thing is: the file's name and the line.
    std::string At(long line) const {
        return (fileName.empty() ? std::string() : "\"" + fileName + "\", ") + "line " +
               std::to_string(line);
    }
    // A segment's line holding more than its operator takes is two lines run together: the
    // piece the other held is missing.
    void Operands(const std::string& line, size_t count) {
        size_t tokens = 0;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) ++tokens;
        if (tokens <= count + 1) return;
        PieceLost(lineNo, ": more than its operator takes was passed over");
    }
    void PieceLost(long at, const std::string& what) { lostPieces.push_back(At(at) + what); }
    // The pieces lost, counted when their path is counted by them; else only where they were.
    void TellPieces(bool counted) {
        if (counted)
            result.report.LeftOut("path pieces without their operator", long(lostPieces.size()));
        for (const std::string& note : lostPieces)
            result.report.Note(note);
        lostPieces.clear();
    }
    // A line passed over inside a path and followed by its next piece or its paint was a piece
    // whose operator is damaged.
    void PassedOverPiece() {
        if (ignoredAt)
            PieceLost(ignoredAt,
                      ": a piece with no known operator (\"" + ignored + "\") was passed over");
        ignoredAt = 0;
    }
    void Segment() {
        if (!pathAt) pathAt = moveAt ? moveAt : lineNo;
        PassedOverPiece();
    }
    // Whether the point's coordinates lie inside the drawing's range; the first one beyond it
    // marks the path (or the text) to be left out, and nothing is made of it.
    bool Inside(std::initializer_list<double> points, long* at, double* value) {
        for (double v : points)
            if (!(std::fabs(v) / 72 <= MATHU_MODEL_LIMIT)) {
                if (!*at) {
                    *at = lineNo;
                    *value = v;
                }
                return false;
            }
        return true;
    }
    void LineTo(Pt3D const& to) {
        Segment();
        LineClass* line = nullptr;
        if (beyondAt) {
            current = to;
            return;
        }
        if (pw_Line(current, to, &line) == 0 && line) AddSegment(line);
        current = to;
    }
    void CurveTo(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
        Segment();
        Pt3D v[4] = {current, a, b, c};
        BSplClass* spline = nullptr;
        if (beyondAt) {
            current = c;
            return;
        }
        if (pw_VectorSpline(v, 4, &spline) == 0 && spline) {
            AddSegment(spline);
        } else {
            delete spline;
            ++unmade;
        }
        current = c;
    }
    // The current path goes, told as left out of the kind; its pieces are deleted.
    void DropPath(const char* kind, const std::string& note) {
        for (EntData* e : path)
            delete e;
        path.clear();
        result.report.Found();
        result.report.LeftOut(kind);
        result.report.Note(note);
        TellPieces(false);
        EndPath();
    }
    void EndPath() {
        moved = false;
        pathAt = beyondAt = ignoredAt = 0;
        unmade = 0;
        lostPieces.clear();
        ignored.clear();
    }
    // A path that ends with its move alone: a sound file's lone move makes nothing, but when a
    // line after it was passed over, that line held the path's pieces.
    void EndMoveOnly() {
        if (!moved || pathAt) return;
        if (!lostPieces.empty()) {
            result.report.Found();
            TellPieces(true);
        } else if (ignoredAt) {
            result.report.Found();
            result.report.LeftOut("paths without a known piece operator");
            result.report.Note(At(moveAt) + ": the path has no piece with a known operator (line " +
                               std::to_string(ignoredAt) + ": \"" + ignored +
                               "\"); it was left out");
        }
        EndPath();
    }
    // A move begins a path; one still open was never painted (its paint operator unknown).
    void MoveTo(Pt3D const& to) {
        if (pathAt)
            DropPath("paths without a known paint operator",
                     At(pathAt) + ": the path has no known paint operator" +
                         (ignoredAt
                              ? " (line " + std::to_string(ignoredAt) + ": \"" + ignored + "\")"
                              : std::string()) +
                         "; it was left out");
        else
            EndMoveOnly();
        current = start = to;
        moveAt = lineNo;
        moved = true;
    }
    // The quadratic through the current point, a and b: a line when the three are collinear,
    // else the same curve raised exactly to cubic degree.
    void QuadTo(Pt3D const& a, Pt3D const& b) {
        const Pt3D u = a - current, w = b - current;
        const double cross = u.x * w.y - u.y * w.x;
        const double scale = std::max(1e-12, std::hypot(u.x, u.y) * std::hypot(w.x, w.y));
        if (std::fabs(cross) <= 1e-9 * scale) {
            LineTo(b);
            return;
        }
        const Pt3D c1 = current + (a - current) * (2.0 / 3), c2 = b + (a - b) * (2.0 / 3);
        CurveTo(c1, c2, b);
    }
    void Group(std::vector<EntData*>& list, bool intoOpen) {
        GroupClass* g = nullptr;
        if (pw_Group(nullptr, &g) != 0 || !g) {
            for (EntData* e : list)
                Insert(e);
            return;
        }
        for (EntData* e : list) {
            Insert(e);
            pw_GroupAdd(e, g);
        }
        OnLayer(g);
        if (intoOpen) ToOpenGroup(g);
        Insert(g);
    }
    void Paint(char op) {
        if (!pathAt) {
            if (op != 'N' && op != 'n') EndMoveOnly();
            EndPath();
            return;
        }
        if (op == 'N' || op == 'n') {
            // Unpainted on purpose: nothing of it belongs in the drawing.
            for (EntData* e : path)
                delete e;
            path.clear();
            EndPath();
            return;
        }
        if (beyondAt) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", beyondValue);
            DropPath("paths beyond the drawing's range",
                     At(beyondAt) + ": the coordinate " + value +
                         " lies beyond the drawing's range; the path was left out");
            return;
        }
        if (path.empty()) {
            DropPath("paths that could not be made", std::string());
            return;
        }
        PassedOverPiece();
        TellPieces(true);
        if (unmade) result.report.LeftOut("curve pieces that could not be made", unmade);
        if (op == 'F' || op == 'B') LineTo(start);
        result.report.Found();
        result.report.Made();
        EndPath();
        std::vector<EntData*> list;
        list.swap(path);
        const bool filled = std::strchr("FfBb", op) != nullptr;
        if (filled && options.createPolyFromFills) {
            auto* poly = new PolyClass();
            const bool lines = std::all_of(list.begin(), list.end(), [](EntData* e) {
                return e->m_flags.type == ENT_LINE && e->m_pts && e->NumDefPts >= 2;
            });
            if (lines) {
                std::vector<Pt3D> pts;
                for (EntData* e : list)
                    pts.push_back(e->m_pts[0]);
                pts.push_back(list.back()->m_pts[list.back()->NumDefPts - 1]);
                poly->m_flags.SetSubType(POLY_ARBITRARY);
                poly->AssignPts(pts.data(), long(pts.size()));
                for (EntData* e : list)
                    delete e;
            } else {
                poly->m_flags.SetSubType(POLY_FROM_CURVES);
                for (EntData* e : list) {
                    LINK_AddPCLink(e, poly, LINK_POLYGON, 0, 1);
                    ToOpenGroup(e);
                    Insert(e);
                }
            }
            OnLayer(poly);
            poly->Color(stroke);
            poly->m_fillColor = fill;
            poly->m_fillPattern = 1;
            poly->m_frame = (op == 'B' || op == 'b') ? 1 : 0;
            poly->Regen();
            ToOpenGroup(poly);
            Insert(poly);
            return;
        }
        if (filled) {
            if (options.keepBezier && list.size() > 1) {
                kvoList in, out;
                for (EntData* e : list)
                    in.Add(e);
                if (CURVE_JoinTangentCurves(in, out) && out.Qty() > 0) {
                    list.clear();
                    for (long i = 0; i < out.Qty(); ++i)
                        if (auto* e = static_cast<EntData*>(out.Data(i))) list.push_back(e);
                }
            }
            if (list.size() > 1 && options.groupCurveSegs) {
                Group(list, true);
            } else {
                for (EntData* e : list) {
                    ToOpenGroup(e);
                    Insert(e);
                }
            }
            return;
        }
        if (list.size() > 1 && options.groupCurveSegs)
            Group(list, false);
        else
            for (EntData* e : list)
                Insert(e);
    }
};

// Operands of a line: numbers read from its start, zeros when missing.
std::vector<double> Numbers(const std::string& line, size_t count) {
    std::vector<double> out(count, 0.0);
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    char* cursor = text.data();
    char word[kLineRoom + 1];
    for (size_t i = 0; i < count; ++i) {
        word[0] = '\0';
        GetParam(&cursor, word, sizeof word);
        // Malformed operands, and those that are no finite number, read as 0.
        const double v = std::atof(word);
        out[i] = std::isfinite(v) ? v : 0.0;
    }
    return out;
}

// The text between the first "(" and the next unescaped ")", a backslash with a digit 0-7
// taking three octal digits (octal when octal is set), else the next character as it is.
std::string Parenthesised(const std::string& line, bool octal) {
    std::string out;
    const size_t open = line.find('(');
    if (open == std::string::npos) return out;
    for (size_t i = open + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == ')') break;
        if (c == '\\' && i + 1 < line.size()) {
            c = line[++i];
            if (octal && c >= '0' && c <= '7') {
                int v = 0;
                for (int k = 0; k < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                     ++k, ++i)
                    v = v * 8 + (line[i] - '0');
                --i;
                c = char(v);
            }
        }
        out += c;
    }
    return out;
}

// The string of a "(text) Tx" line: from the second to the fifth-last character, a backslash
// taking the next character literally.
std::string TxString(const std::string& line) {
    std::string out;
    if (line.size() < 6) return out;
    const std::string inner = line.substr(1, line.size() - 5);
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
        out += inner[i];
    }
    return out;
}

RGB8 Gray(double g) {
    const int v = int(std::clamp(g, 0.0, 1.0) * 255);
    return RGB8(v, v, v);
}

void Text(Reader& r, const std::string& s) {
    if (s.empty()) return;
    r.result.report.Found();
    if (r.textBeyondAt) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", r.textBeyondValue);
        r.result.report.LeftOut("texts beyond the drawing's range");
        r.result.report.Note(r.At(r.textBeyondAt) + ": the coordinate " + value +
                             " lies beyond the drawing's range; the text was left out");
        return;
    }
    TextClass* t = nullptr;
    if (pw_Text(r.textAt, &t) != 0 || !t) {
        r.result.report.LeftOut("texts that could not be made");
        return;
    }
    r.result.report.Made();
    pw_colorEntity(t, r.stroke);
    r.OnLayer(t);
    std::vector<char> buf(s.begin(), s.begin() + long(std::min<size_t>(s.size(), 255)));
    buf.push_back('\0');
    pw_strText(buf.data(), t);
    pw_heightText(r.textHeight, t);
    pw_angleText(r.textAngle, t);
    short id = TEXT_GetFontID(r.font.c_str());
    if (gFontTable.Qty() > 0 && id == gFontTable[0].fontId) id = TEXT_GetFontID("Helvetica");
    t->SetTextType(id);
    t->Regen();
    r.Insert(t);
}

void Line(Reader& r, std::string line) {
    // Runs of spaces collapsed, leading and trailing ones dropped.
    std::string s;
    for (char c : line) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
        s += c;
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty()) return;
    const std::string op = s.size() <= 2 ? s : s.substr(s.size() - 2);
    const double k72 = 1.0 / 72;
    if (op == "Ln") {
        r.layer = Parenthesised(s, true).substr(0, 80);
    } else if (op == " m") {
        const auto v = Numbers(s, 2);
        r.Operands(s, 2);
        r.MoveTo(Pt3D(v[0] * k72, v[1] * k72, 0));
        r.Inside({v[0], v[1]}, &r.beyondAt, &r.beyondValue);
    } else if (op == " l" || op == " L") {
        const auto v = Numbers(s, 2);
        r.Operands(s, 2);
        r.Inside({v[0], v[1]}, &r.beyondAt, &r.beyondValue);
        r.LineTo(Pt3D(v[0] * k72, v[1] * k72, 0));
    } else if (op == " c" || op == " C") {
        const auto v = Numbers(s, 6);
        r.Operands(s, 6);
        r.Inside({v[0], v[1], v[2], v[3], v[4], v[5]}, &r.beyondAt, &r.beyondValue);
        r.CurveTo(Pt3D(v[0] * k72, v[1] * k72, 0), Pt3D(v[2] * k72, v[3] * k72, 0),
                  Pt3D(v[4] * k72, v[5] * k72, 0));
    } else if (op == " v" || op == " V" || op == " y" || op == " Y") {
        const auto v = Numbers(s, 4);
        r.Operands(s, 4);
        r.Inside({v[0], v[1], v[2], v[3]}, &r.beyondAt, &r.beyondValue);
        r.QuadTo(Pt3D(v[0] * k72, v[1] * k72, 0), Pt3D(v[2] * k72, v[3] * k72, 0));
    } else if (op == " k" || op == " K" || op == " x" || op == " X") {
        auto v = Numbers(s, 4);
        // Inside a path, a colour line holding more than its four values swallowed pieces.
        if ((op == " k" || op == " K") && (r.pathAt || r.moved)) r.Operands(s, 4);
        if (op == " x" || op == " X") {
            const size_t close = s.rfind(')');
            const double tint = close == std::string::npos ? 0 : Numbers(s.substr(close + 1), 1)[0];
            for (double& c : v)
                c *= 1 - tint;
        }
        RGB8 c;
        convertCYMKtoRGB(v.data(), &c);
        (op == " k" || op == " x" ? r.fill : r.stroke) = c;
    } else if (op == " g" || op == " G") {
        if (r.pathAt || r.moved) r.Operands(s, 1);
        (op == " g" ? r.fill : r.stroke) = Gray(Numbers(s, 1)[0]);
    } else if (op == " p") {
        r.fill = RGB8(192, 192, 192);
    } else if (op == " P") {
        r.stroke = RGB8(192, 192, 192);
    } else if (op == "To") {
        r.textBeyondAt = 0;
        r.textAt = Pt3D(0, 0, 0);
        r.textAngle = 0;
    } else if (op == "Tf") {
        std::vector<char> text(s.begin(), s.end());
        text.push_back('\0');
        char* cursor = text.data();
        char word[kLineRoom + 1] = {};
        GetParam(&cursor, word, sizeof word);
        std::string name = word;
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        if (!name.empty() && name[0] == '_') name.erase(0, 1);
        if (name == "Arial") name = "Helvetica";
        r.font = name;
        word[0] = '\0';
        GetParam(&cursor, word, sizeof word);
        const double size = std::atof(word);
        r.textHeight = (std::isfinite(size) ? size : 0.0) * k72;
    } else if (op == "Tp" || op == "Tm") {
        const auto v = Numbers(s, 6);
        r.textBeyondAt = 0;
        r.Inside({v[4], v[5]}, &r.textBeyondAt, &r.textBeyondValue);
        r.textAt = Pt3D(v[4] * k72, v[5] * k72, 0);
        r.textAngle = (v[0] == 0 && v[1] == 0) ? 0 : std::atan2(v[1], v[0]) * 180 / M_PI;
    } else if (op == "Tx") {
        Text(r, TxString(s));
    } else if (op == "*u") {
        GroupClass* g = nullptr;
        r.result.report.Found();
        if (pw_Group("AI Group", &g) == 0 && g)
            r.groups.push_back(Reader::Open{g, {}});
        else
            r.result.report.LeftOut("groups that could not be made");
    } else if (op == "*U") {
        if (r.groups.empty()) return;
        GroupClass* g = r.groups.back().group;
        r.groups.pop_back();
        r.OnLayer(g);
        r.Insert(g);
        r.result.report.Made();
    } else if (op == "Bb") {
        r.fill = RGB8(128, 128, 128);
    } else if (s.size() == 1 && std::strchr("SsFfBbNn", s[0])) {
        r.Paint(s[0]);
    } else if (r.pathAt || r.moved) {
        // Inside a path, a line that ends in a number has lost its operator (two lines run
        // together, one cut): a piece of the path is missing.
        const std::string last = s.substr(s.rfind(' ') == std::string::npos ? 0 : s.rfind(' ') + 1);
        char* end = nullptr;
        std::strtod(last.c_str(), &end);
        if (!last.empty() && end && *end == '\0')
            r.PieceLost(r.lineNo, ": numbers without their operator were passed over");
        // Any other line is kept to be told of: followed by a piece or the paint it was a
        // damaged piece, followed by the next move the path's damaged paint.
        else if (!r.ignoredAt) {
            r.ignored.clear();
            for (char c : s.substr(0, 40))
                r.ignored += (c >= ' ' && c <= '~') ? c : '?';
            r.ignoredAt = r.lineNo;
        }
    }
}

} // namespace

void convertCYMKtoRGB(const double cmyk[4], RGB8* out) {
    const auto one = [&](double v) {
        const double sum = (v + cmyk[3]) * 255;
        const double x = std::isfinite(sum) ? std::clamp(sum, 0.0, 255.0) : 0.0;
        return static_cast<unsigned char>(255 - int(x));
    };
    *out = RGB8(one(cmyk[0]), one(cmyk[1]), one(cmyk[2]));
}

char* GetParam(char** cursor, char* out, size_t size) {
    if (!cursor || !*cursor || !out || size == 0) return out;
    char* p = *cursor;
    while (*p == ' ')
        ++p;
    size_t n = 0;
    char* q = p;
    while (*q && *q != ' ') {
        if (n + 1 < size) out[n++] = *q;
        ++q;
    }
    out[n] = '\0';
    if (*q == ' ') *cursor = q + 1;
    return out;
}

AI_ReadResult AI_ReadText(const std::string& text, const AI_ReadOptions& options,
                          const std::string& fileName) {
    Reader r(options);
    r.fileName = fileName;
    size_t at = 0;
    long nextLine = 1;
    // The progress counts the characters read, a line at a time.
    const std::string caption = SS_Text(kStr3992_ReadingIllustratorFile);
    const long size = long(text.size());
    PROMPT_ShowStatus(1, caption.c_str(), size, 1, 0);
    while (at < text.size()) {
        // Lines of at most 256 characters; a longer line goes on as the next one.
        r.lineNo = nextLine;
        size_t end = at;
        while (end < text.size() && end - at < kLineRoom && text[end] != '\n' && text[end] != '\r')
            ++end;
        const std::string line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && (text[at] == '\n' || text[at] == '\r')) {
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            ++at;
            ++nextLine;
        }
        PROMPT_ShowStatus(1, caption.c_str(), size, 1, long(at));
        std::string trimmed = line;
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.pop_back();
        if (!r.result.body) {
            if (trimmed == "%%EndSetup") r.result.body = true;
            continue;
        }
        if (trimmed == "%%PageTrailer" || trimmed == "%%Trailer" || trimmed == "%%EOF")
            r.result.ended = true;
        Line(r, line);
    }
    PROMPT_ClearStatus(1);
    // What the text left open when it ended.
    if (r.pathAt) {
        r.result.report.Found();
        r.result.report.LeftOut("unfinished paths");
        r.TellPieces(false);
    } else {
        r.EndMoveOnly();
    }
    r.result.report.LeftOut("unclosed groups", long(r.groups.size()));
    r.result.unfinished = (r.pathAt ? 1 : 0) + long(r.groups.size());
    if (r.result.body && !r.result.ended) r.result.report.CutShort();
    return r.result;
}

short AI_Read(FileNameSpec* file, kvoFileFilterC* filter) {
    if (!file) return 0;
    char full[kFileNameSpecText + 1] = {};
    if (!file->FullName(full, sizeof full)) return 0;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        SYS_AlertDialog(1, (std::string("Could not open the file \"") + full + "\".").c_str(),
                        "Illustrator Import");
        return 0;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    AI_ReadOptions options;
    if (auto* ai = dynamic_cast<kvoAIFilterC*>(filter)) options = ai->Options();
    const AI_ReadResult r = AI_ReadText(text, options, file->name);
    if (!r.body) {
        SYS_AlertDialog(
            1, (std::string("The file \"") + full + "\" holds no Illustrator drawing.").c_str(),
            "Illustrator Import");
        return 0;
    }
    // A file cut short says so; what it held up to there stays.
    r.report.Tell();
    return 1;
}

void AI_InstallReader() {
    FILE_SetFormatReader(32, [](FileNameSpec& file) { return AI_Read(&file, nullptr); });
}
