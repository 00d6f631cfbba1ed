// The DXF tokenizer and database reader of the exchange kit.

#include "model/exchange/dwgkit/dwgkit.h"

#include "model/exchange/dwgkit/acipalette.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <limits>
#include <sstream>

namespace {

// Reads DXF, in text or binary form, into an OdDbDatabase. The tokenizers turn the bytes into a
// flat list of DxfGroup, using DXF_ValueKind to tell how each code's value is stored.
// DXF_ReadDatabase then moves a Walker over that list and gives each section to its own reader,
// which stops at ENDSEC. After the walk it joins solid data to its entities and converts text to
// Mac Roman. Damage is thrown as an OdError through Fail, so a caller gets a complete database or
// none. The counter here stands apart from the reading.
int g_initialized = 0;

[[noreturn]] void Fail(OdResult code, const std::string& text) {
    throw OdError(code, text);
}

std::string Where(long line, bool binary) {
    return binary ? "byte " + std::to_string(line) : "line " + std::to_string(line);
}

// Makes a piece of the file fit for a message: at most 40 characters, with control characters
// shown as question marks.
std::string Shown(const char* begin, size_t length) {
    std::string s(begin, length < 40 ? length : 40);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return s;
}

// The kinds left out, strings and binary chunks, carry their value in the group's text alone.
bool IsNumeric(DxfValueKind k) {
    return k == DxfValueKind::kDouble || k == DxfValueKind::kInt16 || k == DxfValueKind::kInt32 ||
           k == DxfValueKind::kInt64 || k == DxfValueKind::kBool;
}

// ---- ASCII ----

void TokenizeAscii(const std::string& bytes, std::vector<DxfGroup>& out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    long line = 0;
    // Gives the next line as a view into the bytes, without its line end: "0\r\n" gives one
    // character. A last line without a newline still counts. False means the input is used up.
    auto nextLine = [&](const char*& b, size_t& n) -> bool {
        if (p >= end) return false;
        b = p;
        const void* nl = std::memchr(p, '\n', size_t(end - p));
        const char* e = nl ? static_cast<const char*>(nl) : end;
        p = nl ? e + 1 : end;
        n = size_t(e - b);
        if (n && b[n - 1] == '\r') --n;
        ++line;
        return true;
    };
    out.reserve(bytes.size() / 8);
    const char* b = nullptr;
    size_t n = 0;
    while (nextLine(b, n)) {
        const long codeLine = line;
        // The code: an integer, blanks around it allowed.
        size_t i = 0;
        while (i < n && (b[i] == ' ' || b[i] == '\t'))
            ++i;
        size_t j = n;
        while (j > i && (b[j - 1] == ' ' || b[j - 1] == '\t'))
            --j;
        // The line has already been taken, so p at the end means that nothing follows it. A blank
        // line anywhere else fails below as a bad group code.
        if (i == j && p >= end && out.size() && out.back().code == 0 && out.back().text == "EOF")
            break; // a blank last line after EOF
        char buf[16];
        if (j - i == 0 || j - i >= sizeof buf)
            Fail(eBadGroupCode, Where(codeLine, false) + ": a group code was expected, found \"" +
                                    Shown(b, n) + "\"");
        // The line is not zero-terminated; the copy makes strtol stop at its end, and the test of
        // *stop then catches a code such as "12a".
        std::memcpy(buf, b + i, j - i);
        buf[j - i] = '\0';
        char* stop = nullptr;
        errno = 0;
        const long code = std::strtol(buf, &stop, 10);
        if (*stop || errno || code < 0 || code > 1071)
            Fail(eBadGroupCode, Where(codeLine, false) + ": a group code was expected, found \"" +
                                    Shown(b, n) + "\"");
        const char* v = nullptr;
        size_t vn = 0;
        if (!nextLine(v, vn))
            Fail(eUnexpectedEnd, Where(codeLine, false) + ": the file ends after group code " +
                                     std::to_string(code) + " without its value");
        DxfGroup g;
        g.code = int(code);
        g.line = codeLine;
        const DxfValueKind kind = DXF_ValueKind(g.code);
        // Numbers lose the blanks around them, but string values below keep theirs, since there
        // blanks may be part of the text.
        if (IsNumeric(kind)) {
            size_t a = 0, z = vn;
            while (a < z && (v[a] == ' ' || v[a] == '\t'))
                ++a;
            while (z > a && (v[z - 1] == ' ' || v[z - 1] == '\t'))
                --z;
            char num[64];
            bool ok = z > a && z - a < sizeof num;
            if (ok) {
                std::memcpy(num, v + a, z - a);
                num[z - a] = '\0';
                char* s = nullptr;
                g.number = std::strtod(num, &s);
                // Infinity minus itself is NaN, so the last test rejects infinities, for example
                // from "1e999"; the one before it rejects NaN.
                ok = *s == '\0' && g.number == g.number && g.number - g.number == 0.0;
                g.text.assign(num, z - a);
            }
            if (!ok)
                Fail(eBadValue, Where(line, false) + ": a number was expected for group code " +
                                    std::to_string(code) + ", found \"" + Shown(v, vn) + "\"");
        } else {
            g.text.assign(v, vn);
        }
        out.push_back(std::move(g));
    }
}

// ---- binary ----

template <class T> T LoadLE(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The counterpart of TokenizeAscii for binary files: it fills the same groups, except that a
// group's line holds the byte offset at which it starts. It stops after the EOF group, so bytes
// behind it are not read.
void TokenizeBinary(const std::string& bytes, std::vector<DxfGroup>& out) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t at = kDxfBinarySentinelSize;
    if (size < at + 2)
        Fail(eUnexpectedEnd,
             "byte " + std::to_string(size) + ": the file ends after its binary header");
    // From R13 on the codes take two bytes: the first group is then 00 00 "SECTION".
    const bool wide = data[at] == 0 && data[at + 1] == 0;
    // The offset never exceeds size, so size - at cannot wrap. It must be called before each
    // fixed-size load.
    auto need = [&](size_t n, const char* what) {
        if (size - at < n)
            Fail(eUnexpectedEnd, "byte " + std::to_string(at) + ": the file ends inside " + what);
    };
    while (at < size) {
        DxfGroup g;
        g.line = long(at);
        if (wide) {
            need(2, "a group code");
            g.code = LoadLE<uint16_t>(data + at);
            at += 2;
        } else {
            g.code = data[at++];
            // In the one-byte form 255 is no code itself but announces that the real one follows
            // in two bytes; a code such as 1071 would not fit in one.
            if (g.code == 255) {
                need(2, "a group code");
                g.code = LoadLE<uint16_t>(data + at);
                at += 2;
            }
        }
        if (g.code > 1071)
            Fail(eBadGroupCode, "byte " + std::to_string(g.line) + ": unknown group code " +
                                    std::to_string(g.code));
        switch (DXF_ValueKind(g.code)) {
        case DxfValueKind::kString: {
            // The search is bounded by the bytes left, so a string that lacks its zero is reported
            // instead of being read past the end.
            const void* z = std::memchr(data + at, 0, size - at);
            if (!z)
                Fail(eUnexpectedEnd,
                     "byte " + std::to_string(at) + ": a string without its terminating zero");
            const size_t n = size_t(static_cast<const unsigned char*>(z) - (data + at));
            g.text.assign(reinterpret_cast<const char*>(data + at), n);
            at += n + 1;
            break;
        }
        case DxfValueKind::kDouble:
            need(8, "a real number");
            g.number = LoadLE<double>(data + at);
            at += 8;
            if (!(g.number - g.number == 0.0))
                Fail(eBadValue, "byte " + std::to_string(g.line) + ": group code " +
                                    std::to_string(g.code) + " holds a number that is not finite");
            break;
        case DxfValueKind::kInt16:
            need(2, "an integer");
            g.number = LoadLE<int16_t>(data + at);
            at += 2;
            break;
        case DxfValueKind::kInt32:
            need(4, "an integer");
            g.number = LoadLE<int32_t>(data + at);
            at += 4;
            break;
        case DxfValueKind::kInt64:
            need(8, "an integer");
            // A double holds whole numbers exactly up to 2^53; larger ones are rounded.
            g.number = double(LoadLE<int64_t>(data + at));
            at += 8;
            break;
        case DxfValueKind::kBool:
            need(1, "a flag");
            g.number = data[at++];
            break;
        // One length byte, then that many bytes. They are written as hex digits, so byte 0x3F
        // becomes "3F" and later readers find binary data in the same form as in a text file.
        case DxfValueKind::kBinary: {
            need(1, "a binary chunk");
            const size_t n = data[at++];
            need(n, "a binary chunk");
            static const char* hex = "0123456789ABCDEF";
            g.text.reserve(2 * n);
            for (size_t k = 0; k < n; ++k) {
                g.text += hex[data[at + k] >> 4];
                g.text += hex[data[at + k] & 15];
            }
            at += n;
            break;
        }
        }
        // Numbers get a text too, as in the ASCII form, so that OdDbEntity::Value and the messages
        // work for both. Seventeen digits are enough to give back the same double.
        if (g.text.empty() && DXF_ValueKind(g.code) != DxfValueKind::kString &&
            DXF_ValueKind(g.code) != DxfValueKind::kBinary) {
            char num[40];
            std::snprintf(num, sizeof num, "%.17g", g.number);
            g.text = num;
        }
        // Must be worked out before the group is moved into the list, which may leave its text
        // empty.
        const bool eof = g.code == 0 && g.text == "EOF";
        out.push_back(std::move(g));
        if (eof) break;
    }
}

// ---- database ----

class Walker {
public:
    explicit Walker(const std::vector<DxfGroup>& g) : m_g(g) {}
    bool done() const { return m_i >= m_g.size(); }
    const DxfGroup& peek() const { return m_g[m_i]; }
    const DxfGroup& take() { return m_g[m_i++]; }
    size_t remaining() const { return m_g.size() - m_i; }
    long lastLine() const { return m_g.empty() ? 0 : m_g.back().line; }
    bool at0(const char* name) const {
        return !done() && m_g[m_i].code == 0 && m_g[m_i].text == name;
    }
    // The groups up to the next code 0.
    void body(std::vector<DxfGroup>& out) {
        while (!done() && m_g[m_i].code != 0)
            out.push_back(m_g[m_i++]);
    }
    void skipBody() {
        while (!done() && m_g[m_i].code != 0)
            ++m_i;
    }

private:
    const std::vector<DxfGroup>& m_g;
    size_t m_i = 0;
};

[[noreturn]] void Ends(const Walker& w, const std::string& inside) {
    Fail(eUnexpectedEnd, "line " + std::to_string(w.lastLine()) + ": the file ends inside " +
                             inside + "; ENDSEC and EOF were expected");
}

// Whether the walk is still inside the section `name`: not at its ENDSEC nor the file's end.
// Sections do not nest, so a section or the file's end met inside one means its ENDSEC was
// damaged: read on, the next section's objects would go with the damaged one, unseen.
bool InSection(const Walker& w, const std::string& name) {
    // Neither ENDSEC nor the end of the list is taken here: DXF_ReadDatabase looks at both
    // afterwards to tell a closed section from a file that was cut off.
    if (w.done() || w.at0("ENDSEC")) return false;
    if (w.at0("SECTION") || w.at0("EOF"))
        Fail(eBadDxfSequence, "line " + std::to_string(w.peek().line) + ": the " + name +
                                  " section ends without ENDSEC (\"" + w.peek().text +
                                  "\" was found inside it)");
    return true;
}

// Counts that the file claims are checked against the groups that remain before anything is
// made of them.
void CheckCount(const OdDbEntity& e, int code, size_t remaining, const char* what) {
    const DxfGroup* g = e.Find(code);
    if (!g) return;
    if (g->number < 0 || g->number > double(remaining))
        Fail(eTooBig, "line " + std::to_string(g->line) + ": " + e.kind + " claims " + g->text +
                          " " + what + ", more than the file holds");
}

std::string g_handleSeed;
// Numbers the handles made up for entities that have none. DXF_ReadDatabase sets it back to 0, so
// reading the same file again gives the same handles.
unsigned long g_nextHandle = 0;

// Reads one entity with its followers; the walker must stand on the entity's code 0 group. All
// groups are kept, and the common properties are also copied into fields. When a code occurs twice
// the field takes the last one, whereas Find returns the first.
OdDbEntity ReadEntity(Walker& w) {
    OdDbEntity e;
    e.kind = w.take().text;
    w.body(e.groups);
    for (const DxfGroup& g : e.groups) {
        switch (g.code) {
        case 5:
            e.handle = g.text;
            break;
        case 6:
            e.linetype = g.text;
            break;
        case 8:
            e.layer = g.text;
            break;
        case 48:
            e.ltscale = g.number;
            break;
        case 62:
            e.color = WholeNumber(g.number, e.color);
            break;
        case 67:
            e.paperSpace = g.number != 0;
            break;
        case 370:
            e.lineWeight = WholeNumber(g.number, e.lineWeight);
            break;
        case 420:
            // Keeps the low 24 bits, which is eight for each of red, green and blue.
            e.trueColor = WholeNumber(g.number, 0) & 0xFFFFFF;
            break;
        default:
            break;
        }
    }
    if (e.handle.empty()) {
        char h[24];
        // The first made-up handle is 1 + 0x10000, written as "10001".
        std::snprintf(h, sizeof h, "%lX", ++g_nextHandle + 0x10000);
        e.handle = h;
    }
    // An entity of one insertion point that holds two lost the 0 group of the entity after it,
    // which would otherwise go into it without a word.
    static const char* const kOnePoint[] = {"LINE", "POINT", "CIRCLE", "ARC",
                                            "TEXT", "MTEXT", "INSERT", "ATTRIB"};
    if (std::find(std::begin(kOnePoint), std::end(kOnePoint), e.kind) != std::end(kOnePoint)) {
        const DxfGroup* first = e.Find(10);
        for (const DxfGroup& g : e.groups)
            if (first && g.code == 10 && &g != first)
                Fail(eBadDxfSequence, "line " + std::to_string(g.line) + ": " + e.kind +
                                          " holds a second point 10; the start of an entity is "
                                          "missing");
    }
    // The entity's own groups have already left the walker, so they are added back: the vertices
    // counted may be among them.
    const size_t left = e.groups.size() + w.remaining();
    if (e.kind == "LWPOLYLINE") CheckCount(e, 90, left, "vertices");
    if (e.kind == "SPLINE") {
        CheckCount(e, 72, left, "knots");
        CheckCount(e, 73, left, "control points");
        CheckCount(e, 74, left, "fit points");
    }
    if (e.kind == "HATCH") CheckCount(e, 91, left, "boundary paths");
    if (e.kind == "MESH") CheckCount(e, 92, left, "vertices");
    // The entities that belong to this one follow it up to SEQEND.
    const bool follows = e.kind == "POLYLINE" || (e.kind == "INSERT" && e.Int(66) == 1);
    if (follows) {
        while (!w.done() && !w.at0("SEQEND")) {
            if (w.peek().code != 0)
                Fail(eBadDxfSequence,
                     "line " + std::to_string(w.peek().line) + ": an entity was expected");
            // Stops at the end of the enclosing block, section or file; otherwise these markers
            // would be read as children and the walk would run on into what follows.
            if (w.at0("ENDSEC") || w.at0("ENDBLK") || w.at0("EOF"))
                Fail(eBadDxfSequence, "line " + std::to_string(w.peek().line) + ": " + e.kind +
                                          " ends without SEQEND");
            // Children are read by this same function, so they get handles, checks and followers
            // of their own.
            e.children.push_back(ReadEntity(w));
        }
        if (w.done()) Ends(w, "the vertices or attributes of " + e.kind);
        // SEQEND is taken together with its own groups and is not stored as a child.
        w.take();
        w.skipBody();
    }
    return e;
}

void ReadHeader(Walker& w, OdDbDatabase& db) {
    while (InSection(w, "HEADER")) {
        const DxfGroup& g = w.take();
        if (g.code == 9) {
            // Keeps only the first group after a variable's name: "$INSUNITS" followed by 70 and 4
            // stores the number 4. Further groups, such as the y and z of a point, are passed over
            // by the loop. A name followed directly by another name or a code 0 stores nothing.
            if (!w.done() && w.peek().code != 9 && w.peek().code != 0) db.header[g.text] = w.peek();
            continue;
        }
    }
}

void ReadTables(Walker& w, OdDbDatabase& db) {
    while (InSection(w, "TABLES")) {
        const DxfGroup& g = w.take();
        if (g.code != 0) continue;
        // The TABLE and ENDTAB markers leave by this way too, along with the records of tables
        // that are not kept.
        if (g.text != "LTYPE" && g.text != "LAYER" && g.text != "STYLE") {
            w.skipBody();
            continue;
        }
        std::vector<DxfGroup> body;
        w.body(body);
        // Both helpers give the first group with the code; str gives an empty string when there is
        // none, num its fallback.
        auto str = [&](int code) {
            for (const DxfGroup& b : body)
                if (b.code == code) return b.text;
            return std::string();
        };
        auto num = [&](int code, double fallback) {
            for (const DxfGroup& b : body)
                if (b.code == code) return b.number;
            return fallback;
        };
        if (g.text == "LTYPE") {
            OdDbLinetypeRecord r;
            r.name = str(2);
            r.description = str(3);
            for (const DxfGroup& b : body) {
                if (b.code == 49) r.dashes.push_back(b.number);
                // Any of these three marks the linetype as more than plain dashes: a nonzero 74, a
                // nonzero 75 or a text in 9.
                if ((b.code == 74 && b.number != 0) || (b.code == 75 && b.number != 0) ||
                    (b.code == 9 && !b.text.empty()))
                    r.hasTextOrShape = true;
            }
            // Limits what a single linetype can carry; dashes after the 512th are dropped.
            if (r.dashes.size() > 512) r.dashes.resize(512);
            db.linetypes.push_back(std::move(r));
        } else if (g.text == "LAYER") {
            OdDbLayerRecord r;
            r.name = str(2);
            // The second argument of num stands in when the record lacks the group, so a layer
            // without a 62 gets colour 7.
            r.color = WholeNumber(num(62, 7), 7);
            r.trueColor = WholeNumber(num(420, -1), -1);
            r.flags = WholeNumber(num(70, 0), 0);
            r.linetype = str(6);
            if (r.linetype.empty()) r.linetype = "Continuous";
            r.lineWeight = WholeNumber(num(370, -3), -3);
            db.layers.push_back(std::move(r));
        } else {
            db.styles.push_back(str(2));
        }
    }
}

void ReadBlocks(Walker& w, OdDbDatabase& db) {
    while (InSection(w, "BLOCKS")) {
        if (!w.at0("BLOCK")) {
            w.take();
            continue;
        }
        // The block's head has the same form as an entity, so ReadEntity reads it and supplies a
        // handle if it has none. It stops at the next code 0, which is the block's first entity or
        // ENDBLK.
        OdDbEntity head = ReadEntity(w);
        OdDbBlockRecord b;
        b.name = head.Value(2);
        // A block writes its name twice: names that differ are damage, and a layout's block
        // whose name was damaged would come in as a definition of its own.
        if (const DxfGroup* again = head.Find(3);
            again && !again->text.empty() && !b.name.empty() && again->text != b.name)
            Fail(eBadDxfSequence, "line " + std::to_string(again->line) + ": the block \"" +
                                      b.name + "\" is also named \"" + again->text +
                                      "\"; one of its names is damaged");
        b.handle = head.handle;
        b.origin = head.Point(10);
        b.flags = int(head.Int(70));
        while (!w.done() && !w.at0("ENDBLK")) {
            // Without this test a lost ENDBLK would draw the following blocks, or the rest of the
            // file, into this one.
            if (w.at0("ENDSEC") || w.at0("EOF"))
                Fail(eBadDxfSequence, "line " + std::to_string(w.peek().line) + ": block \"" +
                                          b.name + "\" ends without ENDBLK");
            if (w.peek().code != 0) {
                w.take();
                continue;
            }
            b.entities.push_back(ReadEntity(w));
        }
        if (w.done()) Ends(w, "block \"" + b.name + "\"");
        // Takes ENDBLK with its own groups, so that the outer loop meets the next BLOCK or ENDSEC.
        w.take();
        w.skipBody();
        db.blocks.push_back(std::move(b));
    }
}

void ReadEntities(Walker& w, std::vector<OdDbEntity>& out) {
    while (InSection(w, "ENTITIES")) {
        // Groups that belong to no entity, such as those right after the section's name, are
        // passed over until a code 0.
        if (w.peek().code != 0) {
            w.take();
            continue;
        }
        out.push_back(ReadEntity(w));
    }
}

} // namespace

void odInitialize() {
    ++g_initialized;
}
void odUninitialize() {
    // An extra call has no effect, so the count never goes below zero.
    if (g_initialized > 0) --g_initialized;
}
int odInitializedCount() {
    return g_initialized;
}

// Each test relies on the ones before it having failed, so the order must stay: 62 is above 59 and
// not above 79, hence a 16-bit integer. For binary files the kind also decides how many bytes are
// taken; one wrong range would put every group after it out of step.
DxfValueKind DXF_ValueKind(int c) {
    if (c <= 9) return DxfValueKind::kString;
    if (c <= 59) return DxfValueKind::kDouble;
    if (c <= 79) return DxfValueKind::kInt16;
    if (c <= 89) return DxfValueKind::kString;
    if (c <= 99) return DxfValueKind::kInt32;
    if (c <= 109) return DxfValueKind::kString;
    if (c <= 149) return DxfValueKind::kDouble;
    if (c <= 159) return DxfValueKind::kString;
    if (c <= 169) return DxfValueKind::kInt64;
    if (c <= 179) return DxfValueKind::kInt16;
    if (c <= 209) return DxfValueKind::kString;
    if (c <= 239) return DxfValueKind::kDouble;
    if (c <= 269) return DxfValueKind::kString;
    if (c <= 289) return DxfValueKind::kInt16;
    if (c <= 299) return DxfValueKind::kBool;
    if (c <= 309) return DxfValueKind::kString;
    if (c <= 319) return DxfValueKind::kBinary;
    if (c <= 369) return DxfValueKind::kString;
    if (c <= 389) return DxfValueKind::kInt16;
    if (c <= 399) return DxfValueKind::kString;
    if (c <= 409) return DxfValueKind::kInt16;
    if (c <= 419) return DxfValueKind::kString;
    if (c <= 429) return DxfValueKind::kInt32;
    if (c <= 439) return DxfValueKind::kString;
    if (c <= 459) return DxfValueKind::kInt32;
    if (c <= 469) return DxfValueKind::kDouble;
    if (c <= 1003) return DxfValueKind::kString;
    if (c == 1004) return DxfValueKind::kBinary;
    if (c <= 1009) return DxfValueKind::kString;
    if (c <= 1059) return DxfValueKind::kDouble;
    if (c <= 1070) return DxfValueKind::kInt16;
    if (c == 1071) return DxfValueKind::kInt32;
    return DxfValueKind::kString;
}

// Matches a start such as "AC1015": the four fixed characters and two digits.
bool DXF_LooksLikeDwg(const std::string& b) {
    return b.size() >= 6 && b.compare(0, 4, "AC10") == 0 && b[4] >= '0' && b[4] <= '9' &&
           b[5] >= '0' && b[5] <= '9';
}

bool DXF_LooksLikeDxf(const std::string& b) {
    if (b.size() >= kDxfBinarySentinelSize &&
        std::memcmp(b.data(), kDxfBinarySentinel, kDxfBinarySentinelSize) == 0)
        return true;
    // Looks at the first 512 bytes only, which are enough for the two lines needed and avoid
    // copying a large file.
    std::istringstream in(b.substr(0, 512));
    std::string code, value;
    if (!std::getline(in, code) || !std::getline(in, value)) return false;
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
            s.pop_back();
        size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        return s.substr(i);
    };
    code = trim(code);
    value = trim(value);
    // A file may also open with a 999 comment, whose text can be anything, so its value is not
    // tested.
    return (code == "0" && value == "SECTION") || code == "999";
}

std::vector<DxfGroup> DXF_Tokenize(const std::string& bytes) {
    std::vector<DxfGroup> out;
    // The size is tested before the comparison, which would otherwise read past the end of a short
    // file. TokenizeBinary relies on this when it starts behind the header.
    if (bytes.size() >= kDxfBinarySentinelSize &&
        std::memcmp(bytes.data(), kDxfBinarySentinel, kDxfBinarySentinelSize) == 0)
        TokenizeBinary(bytes, out);
    else
        TokenizeAscii(bytes, out);
    return out;
}

OdRgb OD_AciToRgb(int aci) {
    // The sign is ignored, so -5 gives the colour of 5. Numbers outside 1..255 give black, and so
    // does 7, whatever the palette holds for it.
    if (aci < 0) aci = -aci;
    if (aci < 1 || aci > 255 || aci == 7) return {0, 0, 0};
    return {kAciPalette[aci][0], kAciPalette[aci][1], kAciPalette[aci][2]};
}

// Gives the first group with the code, or null. The pointer leads into groups and is good only
// until that list changes.
const DxfGroup* OdDbEntity::Find(int code) const {
    for (const DxfGroup& g : groups)
        if (g.code == code) return &g;
    return nullptr;
}
double OdDbEntity::Real(int code, double fallback) const {
    const DxfGroup* g = Find(code);
    return g ? g->number : fallback;
}
long OdDbEntity::Int(int code, long fallback) const {
    const DxfGroup* g = Find(code);
    return g ? WholeNumber(g->number, fallback) : fallback;
}
std::string OdDbEntity::Value(int code, const std::string& fallback) const {
    const DxfGroup* g = Find(code);
    return g ? g->text : fallback;
}
// Takes the first x, y and z, found under code, code + 10 and code + 20: for 10 these are 10, 20
// and 30. A coordinate that is missing keeps the fallback's value.
OdGePoint3d OdDbEntity::Point(int code, OdGePoint3d fallback) const {
    OdGePoint3d p = fallback;
    bool x = false, y = false, z = false;
    for (const DxfGroup& g : groups) {
        if (g.code == code && !x)
            p.x = g.number, x = true;
        else if (g.code == code + 10 && !y)
            p.y = g.number, y = true;
        else if (g.code == code + 20 && !z)
            p.z = g.number, z = true;
    }
    if (x && !z) p.z = fallback.z;
    return p;
}
// Each x opens a new point, and the y and z after it go to that point: 10=1, 20=2, 10=3, 20=4
// gives (1, 2, 0) and (3, 4, 0). A y or z before the first x is ignored.
std::vector<OdGePoint3d> OdDbEntity::Points(int code) const {
    std::vector<OdGePoint3d> out;
    for (const DxfGroup& g : groups) {
        if (g.code == code)
            out.push_back({g.number, 0, 0});
        else if (g.code == code + 10 && !out.empty())
            out.back().y = g.number;
        else if (g.code == code + 20 && !out.empty())
            out.back().z = g.number;
    }
    return out;
}
std::vector<double> OdDbEntity::Reals(int code) const {
    std::vector<double> out;
    for (const DxfGroup& g : groups)
        if (g.code == code) out.push_back(g.number);
    return out;
}

std::string OdDbEntity::acisOut() const {
    // Every character but the space is 159 minus itself; the caret the cipher makes of an 'A'
    // is followed by a space that is no part of the text.
    std::string sat;
    bool open = false;
    for (const DxfGroup& g : groups) {
        // Group 1 begins a new line of the text and group 3 continues the current one, so a line
        // break is added only before a later group 1. A group 3 before the first group 1 is
        // skipped.
        if (g.code == 1) {
            if (open) sat += '\n';
            open = true;
        } else if (g.code != 3 || !open) {
            continue;
        }
        for (size_t i = 0; i < g.text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(g.text[i]);
            if (c == ' ') {
                sat += ' ';
                continue;
            }
            // An 'n' is 110 and gives 159 - 110 = 49, the digit '1'. Bytes outside 0x20..0x9F are
            // outside the subtraction's range and have their bits flipped with 0x5F instead.
            sat += char(c >= 0x20 && c <= 0x9F ? 0x9F - c : c ^ 0x5F);
            if (c == '^' && i + 1 < g.text.size() && g.text[i + 1] == ' ') ++i;
        }
    }
    // Without any group 1 there is no ciphered text, and the binary data that DXF_ReadDatabase
    // attached is returned, which may be empty.
    if (!open) return sab;
    sat += '\n';
    return sat;
}

bool OdDbBlockRecord::isLayout() const {
    auto starts = [this](const char* p) {
        // Only the beginning is compared, without regard to case, so numbered names such as
        // "*Paper_Space0" count as layouts too.
        return strncasecmp(name.c_str(), p, std::strlen(p)) == 0;
    };
    return starts("*Model_Space") || starts("*Paper_Space") || starts("$Model_Space") ||
           starts("$Paper_Space");
}

int OdDbDatabase::insunits() const {
    auto it = header.find("$INSUNITS");
    return it == header.end() ? 0 : int(it->second.number);
}

// Names are compared without regard to case, and the first match wins. The pointer leads into
// layers and is good until that list changes.
const OdDbLayerRecord* OdDbDatabase::layer(const std::string& name) const {
    for (const OdDbLayerRecord& l : layers)
        if (strcasecmp(l.name.c_str(), name.c_str()) == 0) return &l;
    return nullptr;
}

namespace {

bool IsModelerKind(const std::string& kind) {
    return kind == "3DSOLID" || kind == "REGION" || kind == "BODY";
}

// The records of the ACDSDATA section that hold a modeler entity's SAB data: the entity's
// handle (320) and, after "ASM_Data", its bytes as hex chunks (310). A record whose chunks are
// not hex, or fall short of the size it gives (94), is left out.
void ReadAcdsData(Walker& w, std::map<std::string, std::string>& out) {
    while (InSection(w, "ACDSDATA")) {
        const DxfGroup& g = w.take();
        if (g.code != 0 || g.text != "ACDSRECORD") continue;
        std::vector<DxfGroup> body;
        w.body(body);
        std::string handle, hex;
        bool data = false;
        double size = -1;
        for (const DxfGroup& b : body) {
            // The first 320 is the handle. Each group 2 switches the data part on or off, so sizes
            // and chunks that stand under another name are not mixed in.
            if (b.code == 320 && handle.empty())
                handle = b.text;
            else if (b.code == 2)
                data = b.text == "ASM_Data";
            else if (data && b.code == 94)
                size = b.number;
            else if (data && b.code == 310)
                hex += b.text;
        }
        // Two hex digits make one byte, so an odd number of digits cannot be whole data.
        if (handle.empty() || hex.empty() || hex.size() % 2) continue;
        std::string bytes;
        bytes.reserve(hex.size() / 2);
        auto nibble = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : -1;
        };
        bool ok = true;
        for (size_t i = 0; ok && i < hex.size(); i += 2) {
            const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // On a bad digit this adds a meaningless byte, but ok is then false: the loop ends and
            // the record is dropped.
            bytes += char(hi * 16 + lo);
        }
        // A size of -1 means that none was given, and the bytes are taken as they are. Otherwise
        // there must be at least that many, and any beyond it are cut off. A later record for the
        // same handle replaces the earlier one.
        if (ok && (size < 0 || double(bytes.size()) >= size)) {
            if (size >= 0) bytes.resize(size_t(size));
            out[handle] = std::move(bytes);
        }
    }
}

} // namespace

// Builds the database in two passes: first the sections, then the work that needs all of them,
// because the version, the code page and the solid data may stand anywhere in the file. The caller
// owns the result.
std::unique_ptr<OdDbDatabase> DXF_ReadDatabase(const std::string& bytes) {
    if (DXF_LooksLikeDwg(bytes))
        Fail(eDwgNotSupported, "DWG files cannot be read; save the drawing as DXF");
    std::vector<DxfGroup> groups = DXF_Tokenize(bytes);
    auto db = std::make_unique<OdDbDatabase>();
    g_nextHandle = 0;
    Walker w(groups);
    std::map<std::string, std::string> acds;
    bool eof = false;
    while (!w.done()) {
        const DxfGroup& g = w.take();
        // A comment may stand between sections, so it is skipped before the test for code 0.
        if (g.code == 999) continue;
        if (g.code != 0)
            Fail(eBadDxfSequence, "line " + std::to_string(g.line) +
                                      ": SECTION or EOF was expected, found group code " +
                                      std::to_string(g.code));
        if (g.text == "EOF") {
            eof = true;
            break;
        }
        if (g.text != "SECTION")
            Fail(eBadDxfSequence, "line " + std::to_string(g.line) +
                                      ": SECTION or EOF was expected, found \"" + g.text + "\"");
        if (w.done() || w.peek().code != 2) Ends(w, "a section header");
        const std::string name = w.take().text;
        if (name == "HEADER")
            ReadHeader(w, *db);
        else if (name == "TABLES")
            ReadTables(w, *db);
        else if (name == "BLOCKS")
            ReadBlocks(w, *db);
        else if (name == "ENTITIES")
            ReadEntities(w, db->entities);
        else if (name == "ACDSDATA")
            ReadAcdsData(w, acds);
        else
            while (InSection(w, name))
                w.take();
        // The readers return at ENDSEC or at the end of the list; only the first may go on, and
        // the next line takes it.
        if (w.done()) Ends(w, "the " + name + " section");
        w.take();
    }
    if (!eof)
        Fail(eUnexpectedEnd, "line " + std::to_string(w.lastLine()) +
                                 ": the file ends without EOF; it may have been cut short");
    auto ver = db->header.find("$ACADVER");
    db->version = ver == db->header.end() ? "AC1009" : ver->second.text;
    // Text in the program's character set.
    auto cp = db->header.find("$DWGCODEPAGE");
    const std::string codepage = cp == db->header.end() ? "ANSI_1252" : cp->second.text;
    // The version names have equal length and form, so comparing them as strings orders them:
    // "AC1015" comes before "AC1021" and uses the code page, "AC1032" comes after it and uses
    // UTF-8.
    const bool utf8 = db->version >= "AC1021";
    // The ciphered SAT lines of modeler entities are no text; their SAB data comes with them.
    auto convert = [&](OdDbEntity& e, auto& self) -> void {
        if (IsModelerKind(e.kind)) {
            if (auto it = acds.find(e.handle); it != acds.end() && !e.handle.empty())
                e.sab = it->second;
            // Leaves before the conversion, which could take ciphered characters for escapes and
            // change them, so that acisOut would no longer give the right text.
            return;
        }
        for (DxfGroup& g : e.groups)
            if (g.code == 1 || g.code == 3) g.text = DXF_ToMacRoman(g.text, codepage, utf8);
        for (OdDbEntity& c : e.children)
            self(c, self);
    };
    for (OdDbEntity& e : db->entities)
        convert(e, convert);
    for (OdDbBlockRecord& b : db->blocks)
        for (OdDbEntity& e : b.entities)
            convert(e, convert);
    return db;
}

std::unique_ptr<OdDbDatabase> DXF_ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(eCantOpenFile, "The file \"" + path + "\" cannot be opened.");
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    // Tested before the DXF check, so that someone who picks a DWG file is told what to do instead
    // of merely that it is no DXF.
    if (DXF_LooksLikeDwg(bytes))
        Fail(eDwgNotSupported, "DWG files cannot be read; save the drawing as DXF");
    if (!DXF_LooksLikeDxf(bytes))
        Fail(eBadDxfSequence, "This is not a DXF file: it does not begin with a SECTION.");
    return DXF_ReadDatabase(bytes);
}

// ---- text ----

namespace {

// Turns the drawing's name for a code page into one iconv knows: "ansi_1251" gives "CP1251" and
// "dos850" gives "CP850". A name of no known form is taken as CP1252.
std::string IconvName(const std::string& codepage) {
    std::string cp = codepage;
    for (char& c : cp)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (cp.rfind("ANSI_", 0) == 0) return "CP" + cp.substr(5);
    if (cp.rfind("DOS", 0) == 0) return "CP" + cp.substr(3);
    if (cp == "UTF8" || cp == "UTF-8") return "UTF-8";
    return "CP1252";
}

// The code points of the bytes in the encoding; a byte that does not convert stands for itself.
std::u32string Decode(const std::string& text, const std::string& encoding) {
    std::u32string out;
    iconv_t cd = iconv_open("UTF-32LE", encoding.c_str());
    if (cd == iconv_t(-1)) cd = iconv_open("UTF-32LE", "CP1252");
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp[4];
        char* in = const_cast<char*>(text.data() + i);
        // One character at a time, so a bad byte costs only itself.
        bool done = false;
        // Tries one byte, then two, up to four, until they make a whole character. In UTF-8 the
        // bytes C3 A9 fail at one and give U+00E9 at two.
        for (size_t n = 1; n <= 4 && i + n <= text.size() && !done; ++n) {
            in = const_cast<char*>(text.data() + i);
            size_t inLeft = n;
            char* o = reinterpret_cast<char*>(cp);
            size_t outLeft = sizeof cp;
            // Puts the converter back to its starting state, so that a failed try leaves nothing
            // behind for the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Success also requires that all n bytes were used and that something was written; a
            // call may return without error and produce no character.
            if (iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) && inLeft == 0 &&
                outLeft < sizeof cp) {
                out.push_back(cp[0]);
                i += n;
                done = true;
            }
        }
        // No length worked: the byte FF in UTF-8 becomes U+00FF, and reading goes on with the very
        // next byte.
        if (!done) out.push_back(static_cast<unsigned char>(text[i++]));
    }
    iconv_close(cd);
    return out;
}

} // namespace

// Takes an iconv encoding name as it is; a drawing's code page name is not translated here as it
// is in DXF_ToMacRoman.
std::u32string OD_DecodeText(const std::string& text, const std::string& encoding) {
    return Decode(text, encoding);
}

// Goes by way of code points: the bytes are decoded, the \U+ and %% escapes are replaced by the
// characters they name, and the result is encoded in Mac Roman. A character which that set lacks
// is written as a \U+ escape, so it is not lost.
std::string DXF_ToMacRoman(const std::string& text, const std::string& codepage, bool utf8) {
    bool plain = true;
    for (unsigned char c : text)
        if (c >= 128 || c == '\\' || c == '%') {
            plain = false;
            break;
        }
    // Such text is the same in all the sets concerned and holds no escape, so the conversion can
    // be spared.
    if (plain) return text;
    const std::string enc = utf8 ? "UTF-8" : IconvName(codepage);
    std::u32string u = Decode(text, enc);
    std::u32string v;
    for (size_t i = 0; i < u.size(); ++i) {
        // Reads four hex digits at a position, or gives -1 when fewer are left or one is no digit;
        // the backslash then stays in the text as written.
        auto hex = [&](size_t at) {
            if (at + 4 > u.size()) return -1L;
            long x = 0;
            for (size_t k = at; k < at + 4; ++k) {
                const char32_t c = u[k];
                int d = c >= '0' && c <= '9'   ? int(c - '0')
                        : c >= 'A' && c <= 'F' ? int(c - 'A' + 10)
                        : c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
                                               : -1;
                if (d < 0) return -1L;
                x = x * 16 + d;
            }
            return x;
        };
        if (u[i] == '\\' && i + 2 < u.size() && (u[i + 1] == 'U' || u[i + 1] == 'u') &&
            u[i + 2] == '+') {
            const long x = hex(i + 3);
            if (x >= 0) {
                v.push_back(char32_t(x));
                // The escape has seven characters, as in \U+00E9; six are stepped over here and
                // the seventh by the loop.
                i += 6;
                continue;
            }
        }
        if (u[i] == '%' && i + 4 < u.size() && u[i + 1] == '%' && u[i + 2] >= '0' &&
            u[i + 2] <= '9' && u[i + 3] >= '0' && u[i + 3] <= '9' && u[i + 4] >= '0' &&
            u[i + 4] <= '9') {
            const int n =
                int(u[i + 2] - '0') * 100 + int(u[i + 3] - '0') * 10 + int(u[i + 4] - '0');
            // Codes below 128 stay as written. For "%%176" the sum is 100 + 70 + 6 = 176, which is
            // the degree sign in CP1252.
            if (n >= 128 && n < 256) {
                const std::string byte(1, char(n));
                // A single byte above 127 is no whole character in UTF-8, so CP1252 is used to
                // read it in such files.
                const std::u32string d = Decode(byte, utf8 ? "CP1252" : enc);
                v.push_back(d.empty() ? char32_t(n) : d[0]);
                i += 4;
                continue;
            }
        }
        v.push_back(u[i]);
    }
    std::string out;
    iconv_t cd = iconv_open("MACINTOSH", "UTF-32LE");
    for (char32_t c : v) {
        if (c < 128) {
            out += char(c);
            continue;
        }
        char buf[8];
        char* in = reinterpret_cast<char*>(&c);
        size_t inLeft = 4;
        char* o = buf;
        size_t outLeft = sizeof buf;
        bool ok = false;
        if (cd != iconv_t(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Only a result of exactly one byte is accepted, since one is all that is copied to
            // the output.
            ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) && outLeft == sizeof buf - 1;
        }
        if (ok) {
            out += buf[0];
        } else {
            char u8[16];
            // Gives at least four digits, so U+4E2D becomes \U+4E2D. The same happens to every
            // character above 127 if the converter could not be opened.
            std::snprintf(u8, sizeof u8, "\\U+%04X", unsigned(c));
            out += u8;
        }
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
    return out;
}
