// The exchange kit's writer: the database the export fills and its ASCII DXF form.

#include "model/exchange/dwgkit/dwgwrite.h"

#include "model/exchange/dwgkit/acipalette.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iconv.h>

namespace {

// The position in this table is the version number itself, oldest first. The version tests compare
// with >=, so a new version has to go where its constant counts.
constexpr const char* kAcadVer[kDxfVersionCount] = {"AC1009", "AC1012", "AC1014",
                                                    "AC1015", "AC1018", "AC1021"};

// Handles are written in upper-case hexadecimal without a prefix, so 0x20 gives "20" and 42 gives
// "2A".
std::string Hex(unsigned long h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lX", h);
    return buf;
}

// Names of layers, line types and blocks count as equal whatever their case, so "Walls" matches
// "WALLS". The casts matter because toupper is undefined for a negative char, which any byte of
// 128 and above may be.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Writes the groups of one file; handles are given out in writing order from 0x20 on.
class Emitter {
public:
    // Keeps a reference to the string and only appends to it, so the string must outlive the
    // emitter. Because of this, writeFile can add section marks straight to the same string
    // between emitter calls and the order stays right.
    Emitter(std::string& out, int version, int precision)
        : m_out(out), m_version(version), m_precision(precision) {}

    bool handles() const { return m_version >= kDxfR13; }
    bool from2000() const { return m_version >= kDxf2000; }
    int version() const { return m_version; }

    // A group is two lines: the code padded to three places, then the value as it stands. Code 0
    // becomes "  0" and 100 stays "100". The value must not hold a line end, or what follows it
    // would be read as the next group's code.
    void G(int code, const std::string& value) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%3d\n", code);
        m_out += buf;
        m_out += value;
        m_out += '\n';
    }
    void R(int code, double v) { G(code, OD_FormatReal(v, m_precision)); }
    void I(int code, long v) { G(code, std::to_string(v)); }
    void P(int code, const OdGePoint3d& p) {
        R(code, p.x);
        R(code + 10, p.y);
        R(code + 20, p.z);
    }
    // Subclass marker, dropped in R12.
    void M(const char* subclass) {
        if (handles()) G(100, subclass);
    }
    // A new handle.
    unsigned long H() { return m_next++; }
    // Writes the handle (code 5, or 105) and the owner of a record, from R13 on.
    void Own(unsigned long handle, unsigned long owner, int code = 5) {
        // Callers draw handles with H in every version and leave the test to this line. In R12 the
        // numbers are used up but not written, so a handle or owner of 0 does no harm there.
        if (!handles()) return;
        G(code, Hex(handle));
        G(330, Hex(owner));
    }
    // The next handle that has not been given out, hence above every one written so far. It is
    // final only when the whole body is done.
    unsigned long seed() const { return m_next; }
    void Reserve(unsigned long next) { m_next = next; }

private:
    std::string& m_out;
    int m_version;
    int m_precision;
    unsigned long m_next = 0x20;
};

// Handles that are referred to before, or far from, the record that carries them. They stay 0 in
// R12, and the layout ones also before 2000. brUser runs parallel to the database's blocks and is
// empty in R12.
struct Handles {
    unsigned long root = 0, groups = 0, layouts = 0, layoutModel = 0, layoutPaper = 0;
    unsigned long brTable = 0, brModel = 0, brPaper = 0;
    std::vector<unsigned long> brUser;
};

// Opens a table, and the caller writes the records and the ENDTAB. The owner is 0 because a table
// belongs to no other record. DIMSTYLE needs a second marker, which has to come after the count.
void WriteTableHead(Emitter& e, const char* name, unsigned long handle, long count) {
    e.G(0, "TABLE");
    e.G(2, name);
    e.Own(handle, 0);
    e.M("AcDbSymbolTable");
    e.I(70, count);
    if (std::string(name) == "DIMSTYLE") e.M("AcDbDimStyleTable");
}

// Writes the groups that table records have in common, and the caller adds the ones particular to
// the kind. A dimension style carries its handle under 105, since code 5 already had another
// meaning in that record.
void WriteRecordHead(Emitter& e, const char* kind, const char* subclass, unsigned long table,
                     const std::string& name, int flags) {
    e.G(0, kind);
    e.Own(e.H(), table, std::string(kind) == "DIMSTYLE" ? 105 : 5);
    e.M("AcDbSymbolTableRecord");
    e.M(subclass);
    e.G(2, name);
    e.I(70, flags);
}

void WriteLinetype(Emitter& e, unsigned long table, const std::string& name,
                   const std::string& description, const std::vector<double>& dashes) {
    WriteRecordHead(e, "LTYPE", "AcDbLinetypeTableRecord", table, name, 0);
    e.G(3, description);
    e.I(72, 65);
    e.I(73, long(dashes.size()));
    // Gaps are negative in the dash list, so the pattern length is the sum of the absolute values:
    // {0.5, -0.25} gives 0.75.
    double total = 0;
    for (double d : dashes)
        total += std::fabs(d);
    e.R(40, total);
    for (double d : dashes) {
        e.R(49, d);
        if (e.handles()) e.I(74, 0);
    }
}

// Writes the entity and then, by recursion, its children with this entity's handle as their owner.
// The common groups must follow the AcDbEntity marker and come before the entity's own groups,
// which bring their own markers.
void WriteEntity(Emitter& e, const OdWrEntity& ent, unsigned long owner, bool paper = false) {
    const unsigned long handle = e.H();
    e.G(0, ent.kind);
    e.Own(handle, owner);
    e.M("AcDbEntity");
    if (paper) e.I(67, 1);
    e.G(8, ent.layer);
    // Properties left at ByLayer are not written, as a reader assumes that for a missing group. An
    // empty line type and colour 256 both mean it.
    if (!ent.linetype.empty()) e.G(6, ent.linetype);
    if (ent.color != 256) e.I(62, ent.color);
    // The index colour above is still written with a true colour, so versions before 2004 keep the
    // closest thing they can express.
    if (ent.trueColor >= 0 && e.version() >= kDxf2004) e.I(420, ent.trueColor);
    // Marker stores subclass markers as ordinary 100 groups. Dropping them here lets the same
    // entity be written to R12, which has none.
    for (const OdWrGroup& g : ent.groups)
        if (g.code != 100 || e.handles()) e.G(g.code, g.value);
    if (ent.children.empty()) return;
    for (const OdWrEntity& c : ent.children)
        WriteEntity(e, c, handle);
    // A list of children must be closed by SEQEND, on the parent's layer. It has no children of
    // its own, so the recursion ends with it.
    OdWrEntity end("SEQEND");
    end.layer = ent.layer;
    WriteEntity(e, end, handle);
}

// BLOCK, the contents and ENDBLK all name the block record as owner, so the record's handle must
// be known before the block is written. The paper flag is handed on to each entity inside.
void WriteBlock(Emitter& e, const std::string& name, const OdGePoint3d& base, int flags,
                unsigned long record, bool paper, const std::vector<OdWrEntity>& entities) {
    e.G(0, "BLOCK");
    e.Own(e.H(), record);
    e.M("AcDbEntity");
    if (paper && e.handles()) e.I(67, 1);
    e.G(8, "0");
    e.M("AcDbBlockBegin");
    e.G(2, name);
    e.I(70, flags);
    e.P(10, base);
    e.G(3, name);
    e.G(1, "");
    for (const OdWrEntity& ent : entities)
        WriteEntity(e, ent, record, paper);
    e.G(0, "ENDBLK");
    e.Own(e.H(), record);
    e.M("AcDbEntity");
    if (paper && e.handles()) e.I(67, 1);
    e.G(8, "0");
    e.M("AcDbBlockEnd");
}

// Called only from 2000 on, so it writes handles directly without the version test in Own. The
// dictionary appears twice, once as reactor and once as owner. Tab 0 is the model layout, and any
// other tab is taken as paper.
void WriteLayout(Emitter& e, unsigned long handle, unsigned long dict, unsigned long record,
                 const char* name, int tab) {
    e.G(0, "LAYOUT");
    e.G(5, Hex(handle));
    e.G(102, "{ACAD_REACTORS");
    e.G(330, Hex(dict));
    e.G(102, "}");
    e.G(330, Hex(dict));
    e.G(100, "AcDbPlotSettings");
    e.G(1, "");
    e.G(4, "");
    e.G(6, "");
    for (int code = 40; code <= 49; ++code)
        e.R(code, 0);
    e.R(140, 0);
    e.R(141, 0);
    e.R(142, 1);
    e.R(143, 1);
    e.I(70, tab == 0 ? 1712 : 688);
    e.I(72, 0);
    e.I(73, 0);
    e.I(74, 5);
    e.G(7, "");
    e.I(75, 16);
    e.R(147, 1);
    e.R(148, 0);
    e.R(149, 0);
    // Codes 1 and 70 occur again below with another meaning. Only this marker tells the two uses
    // apart, so no group may move across it.
    e.G(100, "AcDbLayout");
    e.G(1, name);
    e.I(70, 1);
    e.I(71, tab);
    e.P(10, {});
    e.P(11, {kOdSheetWidth, kOdSheetHeight, 0});
    e.P(12, {});
    e.P(14, {});
    e.P(15, {});
    e.R(146, 0);
    e.P(13, {});
    e.P(16, {1, 0, 0});
    e.P(17, {0, 1, 0});
    e.I(76, 0);
    // The layout points to its block record here, while the record points back with group 340.
    // Both must name the same pair, which is why the handles are reserved before either is
    // written.
    e.G(330, Hex(record));
}

// Writes only the head. The entries, pairs of a name (3) and a handle (350), belong to the
// dictionary last begun, so the caller must add them before it starts another object. The root
// passes owner 0 and gets no reactor list.
void WriteDictionaryHead(Emitter& e, unsigned long handle, unsigned long owner) {
    e.G(0, "DICTIONARY");
    e.G(5, Hex(handle));
    if (owner) {
        e.G(102, "{ACAD_REACTORS");
        e.G(330, Hex(owner));
        e.G(102, "}");
    }
    e.G(330, Hex(owner));
    e.G(100, "AcDbDictionary");
    if (e.from2000()) e.I(281, 1);
}

} // namespace

// Gives null outside the known versions. writeFile relies on this as its range check before it
// uses the version as an index.
const char* OD_AcadVer(int version) {
    return version >= 0 && version < kDxfVersionCount ? kAcadVer[version] : nullptr;
}

// Formats without regard to the locale, so the decimal sign is always a point. A precision below 1
// means 16 significant digits.
std::string OD_FormatReal(double value, int precision) {
    if (value == 0) return "0.0"; // also -0
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                 precision < 1 ? 16 : precision);
    // The search for 'n' leaves "inf" and "nan" alone, and 'e' does so for exponents: 5 becomes
    // "5.0", while 1e20 stays "1e+20".
    std::string s(buf, r.ptr);
    // A value that reads as an integer still reads as a real.
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

// Finds the palette entry with the smallest squared RGB distance. Black and white both go to 7,
// the foreground colour, which is drawn as whichever of them contrasts with the background.
int OD_NearestAci(int r, int g, int b) {
    if ((r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255)) return 7;
    int best = 7;
    long bestDistance = -1;
    // Index 0 is left out because it means ByBlock, not a colour. The comparison is strict, so of
    // two equally near entries the lower index wins.
    for (int i = 1; i < 256; ++i) {
        const long dr = r - kAciPalette[i][0], dg = g - kAciPalette[i][1],
                   db = b - kAciPalette[i][2];
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = i;
        if (d == 0) break;
    }
    return best;
}

// The reverse of DXF_ToMacRoman: turns program text into UTF-8 or code page 1252. writeFile writes
// strings as they are, so text has to be converted before it enters the database, with utf8 chosen
// to suit the version to be written.
std::string OD_FromMacRoman(const std::string& text, bool utf8) {
    bool plain = true;
    for (unsigned char c : text)
        if (c >= 128) {
            plain = false;
            break;
        }
    if (plain) return text;
    const std::u32string u = OD_DecodeText(text, "MACINTOSH");
    std::string out;
    // The value -1 marks that there is no converter, either because UTF-8 is built by hand or
    // because opening failed. In the second case every character beyond ASCII ends up as an
    // escape. The source encoding is little-endian because the bytes of a char32_t are handed over
    // as they lie in memory.
    iconv_t cd = utf8 ? iconv_t(-1) : iconv_open("CP1252", "UTF-32LE");
    for (char32_t c : u) {
        if (c < 128) {
            out += char(c);
        } else if (utf8) {
            // The Mac Roman byte 8E is U+00E9: the upper bits give C0 | 3 = C3 and the lower six
            // give 80 | 29 = A9.
            if (c < 0x800) {
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += char(0xE0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xF0 | (c >> 18));
                out += char(0x80 | ((c >> 12) & 0x3F));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            }
        } else {
            char buf[8];
            char32_t ch = c;
            char* in = reinterpret_cast<char*>(&ch);
            size_t inLeft = 4;
            char* o = buf;
            size_t outLeft = sizeof buf;
            bool ok = false;
            if (cd != iconv_t(-1)) {
                // Resets the converter, so that a character that failed leaves nothing behind for
                // the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // A character counts as converted only if exactly one byte came out. Otherwise it
                // is escaped: U+2264, which the code page lacks, becomes "\U+2264".
                ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) &&
                     outLeft == sizeof buf - 1;
            }
            if (ok) {
                out += buf[0];
            } else {
                char esc[16];
                std::snprintf(esc, sizeof esc, "\\U+%04X", unsigned(c));
                out += esc;
            }
        }
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
    return out;
}

// Enciphers SAT text line by line, as modeler entities store it. Carriage returns are dropped, so
// both kinds of line end give the same result, and blank lines are kept as empty strings.
std::vector<std::string> OD_CipherSat(const std::string& sat) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    for (char ch : sat) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            flush();
        } else if (c == '\r') {
            continue;
        } else if (c == ' ') {
            // The space is kept because the exclusive-or below would make it 0x7F, a control
            // character.
            line += ' ';
        } else if (c == '_') {
            line += '@';
        } else if (c == '@') {
            line += '_';
        } else if (c >= 0x41 && c <= 0x5E) {
            // The exclusive-or would turn these characters into control codes 0x01 to 0x1E, so
            // they are mirrored within their own range instead: 'B' (0x42) becomes ']' (0x5D).
            line += char(0x9F - c);
            // 'A' turns into '^', which DXF reads as the start of a control character. A caret
            // followed by a space stands for the caret itself.
            if (c == 'A') line += ' ';
        } else {
            // Digits and lower-case letters change places with other printable characters: '0'
            // (0x30) becomes 'o' (0x6F) and 'a' (0x61) becomes '>' (0x3E).
            line += char(c ^ 0x5F);
        }
    }
    // Text that ends in a line end has already been flushed, so this adds no empty line after it.
    if (!line.empty()) flush();
    return lines;
}

// Each enciphered line starts with a group 1 and goes on in groups 3, at most 255 characters in
// each. A line of 600 gives 255, 255 and 90. An empty line still gets its group 1, which keeps the
// line count right for acisOut.
void OD_AddAcisGroups(OdWrEntity& entity, const std::string& sat) {
    for (const std::string& line : OD_CipherSat(sat)) {
        entity.Add(1, line.substr(0, 255));
        for (size_t at = 255; at < line.size(); at += 255)
            entity.Add(3, line.substr(at, 255));
    }
}

// ---- entities ----

OdWrEntity& OdWrEntity::Marker(const char* subclass) {
    groups.push_back({100, subclass});
    return *this;
}

OdWrEntity& OdWrEntity::Add(int code, const std::string& text) {
    groups.push_back({code, text});
    return *this;
}

OdWrEntity& OdWrEntity::Add(int code, double value) {
    // The number becomes text here with the default precision. The precision given to writeFile
    // reaches only the values that the emitter formats itself.
    groups.push_back({code, OD_FormatReal(value)});
    return *this;
}

OdWrEntity& OdWrEntity::AddInt(int code, long value) {
    // Integers need a method of their own, because through Add a 1 would convert to double and be
    // written as "1.0".
    groups.push_back({code, std::to_string(value)});
    return *this;
}

OdWrEntity& OdWrEntity::AddPoint(int code, const OdGePoint3d& p) {
    // Code 10 gives the groups 10, 20 and 30, and an extrusion at 210 gives 210, 220 and 230.
    Add(code, p.x);
    Add(code + 10, p.y);
    return Add(code + 20, p.z);
}

// ---- the database ----

OdWrDatabase::OdWrDatabase() {
    // Layer "0" has to exist, because WriteBlock puts every BLOCK and ENDBLK on it.
    layers.push_back(OdWrLayer{"0"});
}

std::unique_ptr<OdWrDatabase> createDatabase(bool defaults, int measurement) {
    auto db = std::make_unique<OdWrDatabase>();
    // Without defaults the caller starts with no layers at all, not even "0", and has to add that
    // one itself.
    if (!defaults) db->layers.clear();
    db->measurement = measurement ? 1 : 0;
    return db;
}

// Returns the layer already there if the name matches in any case, with its first spelling and its
// properties unchanged.
OdWrLayer& OdWrDatabase::addLayer(const std::string& name) {
    for (OdWrLayer& l : layers)
        if (SameName(l.name, name)) return l;
    layers.push_back(OdWrLayer{name});
    return layers.back();
}

bool OdWrDatabase::hasLayer(const std::string& name) const {
    for (const OdWrLayer& l : layers)
        if (SameName(l.name, name)) return true;
    return false;
}

bool OdWrDatabase::hasLinetype(const std::string& name) const {
    // writeFile puts these names out itself, so they count as present although they are not in the
    // list.
    for (const char* standard : {"ByBlock", "ByLayer", "CONTINUOUS"})
        if (SameName(name, standard)) return true;
    for (const OdWrLinetype& l : linetypes)
        if (SameName(l.name, name)) return true;
    return false;
}

bool OdWrDatabase::hasBlock(const std::string& name) const {
    for (const OdWrBlock& b : blocks)
        if (SameName(b.name, name)) return true;
    return false;
}

// Does not look for an existing block of the name; hasBlock is there for that. A leading '*' marks
// the block as anonymous, which writeFile turns into block flag 1.
OdWrBlock& OdWrDatabase::addBlock(const std::string& name, const OdGePoint3d& base) {
    blocks.push_back(OdWrBlock{name, base, !name.empty() && name[0] == '*', {}});
    return blocks.back();
}

std::string OdWrDatabase::nextDimBlockName() {
    std::string name;
    // The counter moves on with each try, so a name handed out is not offered again even if its
    // block is never added. Names already taken, say by blocks added by hand, are skipped.
    do
        name = "*D" + std::to_string(++m_dimBlocks);
    while (hasBlock(name));
    return name;
}

// Builds the body first and the header after it, because the header holds the handle seed, and
// then sends them in file order. Both checks come before any output, so a refused call leaves the
// stream untouched. Handles start afresh in each call.
void OdWrDatabase::writeFile(OdWrFileBuf& stream, int ascii, int version, bool binary,
                             int precision) const {
    if (!OD_AcadVer(version)) throw OdError(eBadValue, "Unknown DXF version");
    if (binary || ascii != 1) throw OdError(eBadValue, "Only ASCII DXF can be written");
    std::string body;
    body.reserve(256 * (entities.size() + 64));
    Emitter e(body, version, precision);
    const bool r13 = e.handles();
    const bool layoutsToo = e.from2000();
    Handles h;
    if (r13) {
        // The records others point at get their handles first.
        h.root = e.H();
        h.groups = e.H();
        if (layoutsToo) {
            h.layouts = e.H();
            h.layoutModel = e.H();
            h.layoutPaper = e.H();
        }
        h.brTable = e.H();
        h.brModel = e.H();
        h.brPaper = e.H();
        for (size_t i = 0; i < blocks.size(); ++i)
            h.brUser.push_back(e.H());
        body += "  0\nSECTION\n  2\nCLASSES\n  0\nENDSEC\n";
    }

    // ---- tables ----
    body += "  0\nSECTION\n  2\nTABLES\n";
    {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, "VPORT", t, 1);
        WriteRecordHead(e, "VPORT", "AcDbViewportTableRecord", t, "*ACTIVE", 0);
        e.R(10, 0), e.R(20, 0), e.R(11, 1), e.R(21, 1);
        const double cx = (extMin.x + extMax.x) / 2, cy = (extMin.y + extMax.y) / 2;
        e.R(12, cx), e.R(22, cy);
        e.R(13, 0), e.R(23, 0), e.R(14, 1), e.R(24, 1), e.R(15, 0), e.R(25, 0);
        e.R(16, 0), e.R(26, 0), e.R(36, 1), e.R(17, 0), e.R(27, 0), e.R(37, 0);
        // The view is centred on the extents with a tenth added to their height: y from 0 to 100
        // gives a centre of 50 and a height of about 110. The lower limit of 1 keeps an empty or
        // flat drawing from getting a view without height.
        const double height = std::max(1.0, 1.1 * (extMax.y - extMin.y));
        e.R(40, height), e.R(41, 1.5), e.R(42, 50), e.R(43, 0), e.R(44, 0);
        e.R(50, 0), e.R(51, 0);
        e.I(71, 0), e.I(72, 100), e.I(73, 1), e.I(74, 3), e.I(75, 0), e.I(76, 0), e.I(77, 0),
            e.I(78, 0);
        e.G(0, "ENDTAB");
    }
    {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, "LTYPE", t, long(linetypes.size() + 3));
        // R12 has no records for these two names, so its table begins with CONTINUOUS. The count
        // above allows for all three in either case.
        if (r13) {
            WriteLinetype(e, t, "ByBlock", "", {});
            WriteLinetype(e, t, "ByLayer", "", {});
        }
        WriteLinetype(e, t, "CONTINUOUS", "Solid line", {});
        for (const OdWrLinetype& l : linetypes)
            WriteLinetype(e, t, l.name, l.description, l.dashes);
        e.G(0, "ENDTAB");
    }
    {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, "LAYER", t, long(layers.size()));
        for (const OdWrLayer& l : layers) {
            WriteRecordHead(e, "LAYER", "AcDbLayerTableRecord", t, l.name,
                            (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
            // The sign of the colour tells whether the layer is off, so the index must not be 0.
            // Anything outside 1 to 255 becomes 7, and a layer that is off with colour 5 is
            // written as -5.
            const int color = l.color >= 1 && l.color <= 255 ? l.color : 7;
            e.I(62, l.off ? -color : color);
            if (l.trueColor >= 0 && version >= kDxf2004) e.I(420, l.trueColor);
            // A layer always names a line type, and CONTINUOUS is sure to be in the table written
            // before.
            e.G(6, l.linetype.empty() ? std::string("CONTINUOUS") : l.linetype);
        }
        e.G(0, "ENDTAB");
    }
    {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, "STYLE", t, long(styles.size() + 1));
        auto style = [&](const OdWrTextStyle& s) {
            WriteRecordHead(e, "STYLE", "AcDbTextStyleTableRecord", t, s.name, s.shapeFile ? 1 : 0);
            e.R(40, 0), e.R(41, 1), e.R(50, 0), e.I(71, 0), e.R(42, s.lastHeight);
            e.G(3, s.font);
            e.G(4, "");
        };
        // STANDARD always comes first, as it is the style of text that names none. The count above
        // includes it.
        style(OdWrTextStyle{"STANDARD"});
        for (const OdWrTextStyle& s : styles)
            style(s);
        e.G(0, "ENDTAB");
    }
    for (const char* empty : {"VIEW", "UCS"}) {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, empty, t, 0);
        e.G(0, "ENDTAB");
    }
    {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, "APPID", t, long(appIds.size() + 1));
        WriteRecordHead(e, "APPID", "AcDbRegAppTableRecord", t, "ACAD", 0);
        for (const std::string& app : appIds)
            WriteRecordHead(e, "APPID", "AcDbRegAppTableRecord", t, app, 0);
        e.G(0, "ENDTAB");
    }
    {
        const unsigned long t = r13 ? e.H() : 0;
        WriteTableHead(e, "DIMSTYLE", t, 1);
        WriteRecordHead(e, "DIMSTYLE", "AcDbDimStyleTableRecord", t, "STANDARD", 0);
        e.G(0, "ENDTAB");
    }
    // Uses the handles reserved at the start, because blocks, entities and layouts name these
    // records as owner or target. User blocks have no layout and get 0.
    if (r13) {
        WriteTableHead(e, "BLOCK_RECORD", h.brTable, long(blocks.size() + 2));
        auto record = [&](unsigned long handle, const std::string& name, unsigned long layout) {
            e.G(0, "BLOCK_RECORD");
            e.Own(handle, h.brTable);
            e.M("AcDbSymbolTableRecord");
            e.M("AcDbBlockTableRecord");
            e.G(2, name);
            if (layoutsToo) e.G(340, Hex(layout));
        };
        record(h.brModel, "*Model_Space", h.layoutModel);
        record(h.brPaper, "*Paper_Space", h.layoutPaper);
        for (size_t i = 0; i < blocks.size(); ++i)
            record(h.brUser[i], blocks[i].name, 0);
        e.G(0, "ENDTAB");
    }
    body += "  0\nENDSEC\n";

    // ---- blocks ----
    body += "  0\nSECTION\n  2\nBLOCKS\n";
    // Both spaces need a block definition from R13 on, but it stays empty here, since their
    // entities go into the ENTITIES section.
    if (r13) {
        WriteBlock(e, "*Model_Space", {}, 0, h.brModel, false, {});
        WriteBlock(e, "*Paper_Space", {}, 0, h.brPaper, true, {});
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        WriteBlock(e, blocks[i].name, blocks[i].base, blocks[i].anonymous ? 1 : 0,
                   r13 ? h.brUser[i] : 0, false, blocks[i].entities);
    body += "  0\nENDSEC\n";

    // ---- entities ----
    body += "  0\nSECTION\n  2\nENTITIES\n";
    for (const OdWrEntity& ent : entities)
        WriteEntity(e, ent, h.brModel);
    // The active paper space's entities stand here too, flagged as paper space.
    if (r13)
        for (const OdWrEntity& ent : paper)
            WriteEntity(e, ent, h.brPaper, true);
    body += "  0\nENDSEC\n";

    // ---- objects ----
    if (r13) {
        body += "  0\nSECTION\n  2\nOBJECTS\n";
        // The root dictionary comes first in the section, and the other objects are reached from
        // it by handle.
        WriteDictionaryHead(e, h.root, 0);
        e.G(3, "ACAD_GROUP");
        e.G(350, Hex(h.groups));
        if (layoutsToo) {
            e.G(3, "ACAD_LAYOUT");
            e.G(350, Hex(h.layouts));
        }
        WriteDictionaryHead(e, h.groups, h.root);
        if (layoutsToo) {
            WriteDictionaryHead(e, h.layouts, h.root);
            // This entry must have the same name as the LAYOUT object written below, so both take
            // it from paperLayout.
            e.G(3, paperLayout);
            e.G(350, Hex(h.layoutPaper));
            e.G(3, "Model");
            e.G(350, Hex(h.layoutModel));
            WriteLayout(e, h.layoutModel, h.layouts, h.brModel, "Model", 0);
            WriteLayout(e, h.layoutPaper, h.layouts, h.brPaper, paperLayout.c_str(), 1);
        }
        body += "  0\nENDSEC\n";
    }
    body += "  0\nEOF\n";

    // ---- the header, now that the handle seed is known ----
    std::string head;
    // Only formats groups. The handles were all given out by the other emitter, so the seed must
    // come from that one.
    Emitter hd(head, version, precision);
    // The summary goes before the first section as 999 comments, one for each line, because a line
    // end inside a value would break the pairing of codes and values.
    if (!summary.empty()) {
        size_t at = 0;
        // With <= a summary that ends in a line end gives one last empty comment: "a\n" is written
        // as "a" and "".
        while (at <= summary.size()) {
            const size_t end = summary.find('\n', at);
            hd.G(999, summary.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    head += "  0\nSECTION\n  2\nHEADER\n";
    hd.G(9, "$ACADVER");
    hd.G(1, kAcadVer[version]);
    hd.G(9, "$DWGCODEPAGE");
    // Matches the code page that OD_FromMacRoman converts to when it does not produce UTF-8.
    hd.G(3, "ANSI_1252");
    hd.G(9, "$INSBASE");
    hd.P(10, {});
    hd.G(9, "$EXTMIN");
    hd.P(10, extMin);
    hd.G(9, "$EXTMAX");
    hd.P(10, extMax);
    hd.G(9, "$LTSCALE");
    hd.R(40, 1);
    hd.G(9, "$INSUNITS");
    hd.I(70, insunits);
    if (layoutsToo) {
        hd.G(9, "$MEASUREMENT");
        hd.I(70, measurement);
    }
    if (r13) {
        hd.G(9, "$HANDSEED");
        // The first free handle, so that a program adding objects to the file does not repeat one
        // in use.
        hd.G(5, Hex(e.seed()));
    }
    head += "  0\nENDSEC\n";
    stream.reserve(head.size() + body.size());
    stream.putBytes(head);
    stream.putBytes(body);
}
