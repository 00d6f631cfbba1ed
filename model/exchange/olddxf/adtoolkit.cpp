// The toolkit's "ad" calls over our own exchange kit: a loaded drawing is the kit's database
// served as records (its tables, the block headers with user blocks first and model and paper
// space last, entity lists with the vertices and attributes that follow their owner); a new
// drawing is the kit's write database, saved as DXF beside the target and renamed over it.
#include "model/exchange/olddxf/adtoolkit.h"

#include "foundation/basics/replacefile.h"
#include "model/exchange/dwgkit/dwgkit.h"
#include "model/exchange/dwgkit/dwgwrite.h"
#include "model/exchange/olddxf/adprobe.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFromDeg = 3.14159265358979323846 / 180.0;

// The first byte of a handle. AD_MakeHandle writes kNoneH for a missing object, and IndexOf
// rejects a handle of another kind, so a layer handle cannot be used to look up a block.
enum HandleKind { kLayerH = 1, kLtypeH, kBlockH, kDimstyleH, kRegappH, kEntityH, kNoneH };

// Sits directly before the memory that AD_Alloc hands out. With a 64-bit size_t it takes 16 bytes,
// so the caller's memory keeps the alignment that calloc gives.
struct AllocHead {
    int tag;
    int pad;
    size_t size;
};

short (*g_critical)(short) = nullptr;
void (*g_scan)(short) = nullptr;
void (*g_load)(short) = nullptr;
bool g_started = false;
// Just the latest failure is kept. A successful call does not clear it; adInitAd2 does.
short g_error = 0;
std::string g_errorText;

void SetError(short number, const std::string& text) {
    g_error = number;
    g_errorText = text;
}

// Blobs: byte streams addressed by a number, read or written from the start.
std::map<long, std::vector<unsigned char>> g_blobs;
// Numbers are handed out from 1, so an address of 0 in an entity means that it has no blob. The
// blobs belong to no single drawing and stay until adCloseAd2 clears them.
long g_nextBlob = 0;
// Refers to its blob by number, not by pointer, and each access looks it up again. The position
// counts for reading; writing appends at the end whatever it is.
struct BlobCursor {
    long address;
    size_t at = 0;
};

long NewBlob() {
    g_blobs[++g_nextBlob];
    return g_nextBlob;
}
void PutBytes(long address, const void* p, size_t n) {
    auto& b = g_blobs[address];
    const auto* c = static_cast<const unsigned char*>(p);
    b.insert(b.end(), c, c + n);
}
void PutDouble(long address, double v) {
    PutBytes(address, &v, sizeof v);
}
// The closing null is stored too, since TakeString uses it to find where one string ends and the
// next begins.
void PutString(long address, const std::string& s) {
    PutBytes(address, s.c_str(), s.size() + 1);
}

// Takes all n bytes or none: on a short blob the cursor stays where it was and the output is
// untouched. The subtraction cannot wrap, because neither reader moves the cursor past the end.
bool TakeBytes(AdBlob blob, void* out, size_t n) {
    auto* c = static_cast<BlobCursor*>(blob);
    if (!c) return false;
    const auto found = g_blobs.find(c->address);
    if (found == g_blobs.end() || found->second.size() - c->at < n) return false;
    std::memcpy(out, found->second.data() + c->at, n);
    c->at += n;
    return true;
}
// Copies what fits but always consumes the whole string with its null, so the next read starts at
// the next value. With a room of 4, "abcdef" gives "abc". An empty string is a success; just the
// end of the blob gives false.
bool TakeString(AdBlob blob, char* out, size_t room) {
    auto* c = static_cast<BlobCursor*>(blob);
    if (!c) return false;
    const auto found = g_blobs.find(c->address);
    if (found == g_blobs.end() || c->at >= found->second.size()) return false;
    const auto& b = found->second;
    size_t n = 0;
    while (c->at < b.size() && b[c->at] != 0) {
        if (n + 1 < room) out[n++] = char(b[c->at]);
        ++c->at;
    }
    if (c->at < b.size()) ++c->at;
    out[n] = '\0';
    return true;
}

void Copy(char* dst, size_t room, const std::string& s) {
    std::strncpy(dst, s.c_str(), room - 1);
    dst[room - 1] = '\0';
}

bool Iequal(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

struct Item {
    AdEntHeader h{};
    AdEntity e{};
};
// The cursor is part of the list and not of the caller, so two walks over one list at the same
// time would disturb each other.
struct List {
    std::vector<Item> items;
    size_t cursor = 0;
    int block = -1; // writing: -1 model space, else the index of the block
};

// Either db or wr is set, and the calls test which one to tell a loaded drawing from a new one.
// The lists are held by pointer because callers keep their addresses as entity lists while more
// lists are added.
struct Drawing {
    // Reading.
    std::unique_ptr<OdDbDatabase> db;
    std::vector<AdTable> tables[11];
    size_t cursors[11] = {};
    std::vector<std::unique_ptr<List>> lists; // 0 model space, 1 paper space, then blocks
    short lwpline = AD_ENT_LWPLINE;
    // Writing.
    std::unique_ptr<OdWrDatabase> wr;
    short version = 6;
    AdHeader header{};
    // Raised before use, so the first handle adGenerateObjhandle makes has the index 0x101.
    long nextHandle = 0x100;
    std::map<std::string, AdTable> dimstyles; // by handle bytes
};

// Table kinds of the families, in their order.
enum TableKind {
    // These values index Drawing::tables and Drawing::cursors, and AD_TABLE_FAMILY receives them
    // as its last argument.
    tClass,
    tLayer,
    tLinetype,
    tShapefile,
    tDimstyle,
    tVport,
    tView,
    tUcs,
    tRegapp,
    tBlock
};

// The length is given because a handle contains zero bytes, at which a plain C string would end.
std::string Key(const unsigned char* h) {
    return std::string(reinterpret_cast<const char*>(h), 8);
}

// The reverse of AD_MakeHandle: bytes 4 to 7 hold the index with the highest byte first, so 0, 0,
// 1, 2 gives 258. A handle of another kind gives -1.
long IndexOf(const unsigned char* h, int kind) {
    if (h[0] != kind) return -1;
    long v = 0;
    for (int i = 4; i < 8; ++i)
        v = (v << 8) | h[i];
    return v;
}

short TypeOf(const std::string& kind, short lwpline) {
    static const std::map<std::string, short> codes = {
        {"LINE", AD_ENT_LINE},
        {"POINT", AD_ENT_POINT},
        {"CIRCLE", AD_ENT_CIRCLE},
        {"SHAPE", AD_ENT_SHAPE},
        {"ELLIPSE", AD_ENT_ELLIPSE},
        {"SPLINE", AD_ENT_SPLINE},
        {"TEXT", AD_ENT_TEXT},
        {"ARC", AD_ENT_ARC},
        {"TRACE", AD_ENT_TRACE},
        {"REGION", AD_ENT_REGION},
        {"SOLID", AD_ENT_SOLID},
        {"INSERT", AD_ENT_INSERT},
        {"ATTDEF", AD_ENT_ATTDEF},
        {"ATTRIB", AD_ENT_ATTRIB},
        {"SEQEND", AD_ENT_SEQEND},
        {"POLYLINE", AD_ENT_POLYLINE},
        {"VERTEX", AD_ENT_VERTEX},
        {"3DLINE", AD_ENT_LINE3D},
        {"3DFACE", AD_ENT_FACE3D},
        {"DIMENSION", AD_ENT_DIMENSION},
        {"VIEWPORT", AD_ENT_VIEWPORT},
        {"3DSOLID", AD_ENT_3DSOLID},
        {"RAY", AD_ENT_RAY},
        {"XLINE", AD_ENT_XLINE},
        {"MTEXT", AD_ENT_MTEXT},
        {"LEADER", AD_ENT_LEADER},
        {"TOLERANCE", AD_ENT_TOLERANCE},
        {"MLINE", AD_ENT_MLINE},
        {"BODY", AD_ENT_BODY},
        {"HATCH", AD_ENT_HATCH},
        {"IMAGE", AD_ENT_IMAGE},
        {"OLE2FRAME", AD_ENT_OLE2FRAME},
    };
    // Not in the map because its code is a value of the drawing. A name that is in neither place
    // becomes a custom entity.
    if (kind == "LWPOLYLINE") return lwpline;
    const auto found = codes.find(kind);
    return found == codes.end() ? short(AD_ENT_CUSTOM) : found->second;
}

// Compares without regard to case and returns -1 when nothing matches, which AD_MakeHandle turns
// into a handle of no object.
long FindTable(const Drawing& d, int kind, const std::string& name) {
    const auto& t = d.tables[kind];
    for (size_t i = 0; i < t.size(); ++i)
        if (Iequal(t[i].name, name)) return long(i);
    return -1;
}

// The record of one kit entity: common values in the header, the groups by code.
Item Fill(Drawing& d, const OdDbEntity& src) {
    Item it;
    AdEntHeader& h = it.h;
    AdEntity& e = it.e;
    h.enttype = TypeOf(src.kind, d.lwpline);
    // The sign is dropped and larger values are held at 256, the DXF number for a colour taken
    // from the layer: -3 gives 3 and 300 gives 256.
    h.color = short(std::abs(src.color) > 256 ? 256 : std::abs(src.color));
    h.paper = src.paperSpace;
    h.ltscale = src.ltscale;
    h.extrusion[2] = 1;
    AD_MakeHandle(h.layerobjhandle, kLayerH, FindTable(d, tLayer, src.layer));
    AD_MakeHandle(h.ltypeobjhandle, kLtypeH, FindTable(d, tLinetype, src.linetype));
    AD_MakeHandle(h.enthandle, kEntityH, std::strtol(src.handle.c_str(), nullptr, 16));
    // For a repeated group the first value wins in the fixed fields. Polylines, splines and
    // leaders repeat their point groups, and all of those are gathered into a blob further down.
    bool seen[9][3] = {}, seenReal[12] = {}, seenInt[10] = {};
    bool xdata = false;
    std::string mtext1, mtext3;
    for (const DxfGroup& g : src.groups) {
        const int c = g.code;
        if (c >= 1000) {
            // The blob is created with the first extended group, so an entity without any keeps
            // the address 0. Each item is a short code followed by a string, a double or a short,
            // and adReadExtendeddata picks its type by the same code ranges.
            if (!xdata) h.xdblob = NewBlob();
            xdata = true;
            short code = short(c);
            PutBytes(h.xdblob, &code, sizeof code);
            if (c == 1000 || c == 1001 || c == 1002 || c == 1003 || c == 1005)
                PutString(h.xdblob, g.text);
            else if (c >= 1010 && c <= 1042)
                PutDouble(h.xdblob, g.number);
            else if (c == 1070 || c == 1071) {
                short v = WholeNumber<short>(g.number, 0);
                PutBytes(h.xdblob, &v, sizeof v);
            } else
                PutString(h.xdblob, g.text);
            continue;
        }
        // 38 is the elevation, not the z of an eighth point.
        if (c == 38) {
            e.elevation = g.number;
        } else if (c >= 10 && c <= 37 && (c % 10) <= 8) {
            // The tens digit gives the axis and the last digit the point: code 21 is axis 1 of
            // point 1, its y.
            const int axis = c / 10 - 1, slot = c % 10;
            if (!seen[slot][axis]) e.pt[slot][axis] = g.number, seen[slot][axis] = true;
        } else if (c >= 40 && c <= 51) {
            // Angles come to the translator in radians.
            const bool angle = (c == 50 || c == 51) && src.kind != "MTEXT";
            if (!seenReal[c - 40])
                e.real[c - 40] = angle ? g.number * kFromDeg : g.number, seenReal[c - 40] = true;
        } else if (c >= 70 && c <= 79) {
            if (!seenInt[c - 70])
                e.ival[c - 70] = WholeNumber<long>(g.number, 0), seenInt[c - 70] = true;
        } else if (c == 90) {
            e.count90 = WholeNumber<long>(g.number, 0);
        } else if (c == 1) {
            Copy(e.str1, sizeof e.str1, g.text);
            mtext1 = g.text;
        } else if (c == 2) {
            Copy(e.str2, sizeof e.str2, g.text);
        } else if (c == 3) {
            Copy(e.str3, sizeof e.str3, g.text);
            // Long text arrives as several groups of code 3 with the last piece in code 1, so
            // these are joined here while str3 keeps the latest piece alone.
            mtext3 += g.text;
        } else if (c == 7) {
            Copy(e.style, sizeof e.style, g.text);
        } else if (c == 39) {
            h.thickness = g.number;
            // Bit 2 says that a thickness or an extrusion was given. Translate looks at the same
            // bit before it writes either of them.
            h.entflag |= 2;
        } else if (c == 210 || c == 220 || c == 230) {
            h.extrusion[c / 10 - 21] = g.number;
            h.entflag |= 2;
        }
    }
    const std::string& kind = src.kind;
    if (kind == "LWPOLYLINE") {
        // x, y, bulge, start and end width per vertex.
        e.blob = NewBlob();
        long n = 0;
        double v[5] = {};
        bool open = false;
        for (const DxfGroup& g : src.groups) {
            // Group 10 opens a new vertex, so the one before it is complete and is stored now.
            // Bulge and widths go back to 0, because a vertex that leaves them out must not
            // inherit them.
            if (g.code == 10) {
                if (open) PutBytes(e.blob, v, sizeof v), ++n;
                v[0] = g.number, v[1] = v[2] = v[3] = v[4] = 0;
                open = true;
            } else if (open && g.code == 20) {
                v[1] = g.number;
            } else if (open && g.code == 42) {
                v[2] = g.number;
            } else if (open && g.code == 40) {
                v[3] = g.number;
            } else if (open && g.code == 41) {
                v[4] = g.number;
            }
        }
        // No further group 10 follows the last vertex, so it is stored here. The number of
        // vertices found then replaces the one that group 90 claimed.
        if (open) PutBytes(e.blob, v, sizeof v), ++n;
        e.blobcount = n;
        e.count90 = n;
    } else if (kind == "SPLINE") {
        // Knots, control points, weights, fit points.
        e.blob = NewBlob();
        const std::vector<double> knots = src.Reals(40), weights = src.Reals(41);
        const std::vector<OdGePoint3d> ctrl = src.Points(10), fit = src.Points(11);
        for (double k : knots)
            PutDouble(e.blob, k);
        for (const OdGePoint3d& p : ctrl)
            PutBytes(e.blob, &p, sizeof p);
        // Bit 4 of the flags marks a rational spline. If it does not come with one weight per
        // control point, 1.0 is stored for each, so that the fit points still begin where the
        // counts say. Points are copied as raw bytes, which relies on OdGePoint3d being three
        // doubles.
        if (weights.size() == ctrl.size())
            for (double w : weights)
                PutDouble(e.blob, w);
        else if (e.ival[0] & 4)
            for (size_t i = 0; i < ctrl.size(); ++i)
                PutDouble(e.blob, 1.0);
        for (const OdGePoint3d& p : fit)
            PutBytes(e.blob, &p, sizeof p);
        e.knotcount = long(knots.size());
        e.ctrlcount = long(ctrl.size());
        e.fitcount = long(fit.size());
    } else if (kind == "MTEXT") {
        // The pieces of code 3 come before the one of code 1. Up to 255 bytes the blob address
        // stays 0; longer text is stored without a closing null, and its length is the size of the
        // blob.
        const std::string all = mtext3 + mtext1;
        if (all.size() > 255) {
            e.blob = NewBlob();
            PutBytes(e.blob, all.data(), all.size());
        }
    } else if (kind == "3DSOLID" || kind == "REGION" || kind == "BODY") {
        const std::string sat = src.acisOut();
        if (!sat.empty()) {
            e.blob = NewBlob();
            size_t from = 0;
            // Each line becomes one null-terminated string for adReadAcisString, and blobcount
            // counts them. A newline at the very end adds no empty line: "a", newline, "b",
            // newline gives two strings.
            while (from < sat.size()) {
                size_t end = sat.find('\n', from);
                if (end == std::string::npos) end = sat.size();
                PutString(e.blob, sat.substr(from, end - from));
                ++e.blobcount;
                from = end + 1;
            }
        }
    } else if (kind == "INSERT" || kind == "DIMENSION") {
        // The block is found by its name, so the block table must be filled before any entity is.
        // An unknown name gives a handle of no object.
        AD_MakeHandle(e.blockhandle, kBlockH, FindTable(d, tBlock, src.Value(2)));
        if (kind == "DIMENSION")
            AD_MakeHandle(e.dimstylehandle, kDimstyleH, FindTable(d, tDimstyle, src.Value(3)));
    } else if (kind == "LEADER") {
        e.blobcount = long(src.Points(10).size());
        e.blob = NewBlob();
        for (const OdGePoint3d& p : src.Points(10))
            PutBytes(e.blob, &p, sizeof p);
    }
    return it;
}

// Makes a flat sequence out of an entity and its children: the owner, each vertex or attribute,
// then a SEQEND. An entity without children gets no SEQEND.
void AddItems(Drawing& d, List& list, const OdDbEntity& src) {
    list.items.push_back(Fill(d, src));
    if (src.children.empty()) return;
    for (const OdDbEntity& c : src.children)
        list.items.push_back(Fill(d, c));
    // A SEQEND has no values of its own: its record keeps the last vertex's, whose flags the
    // reader's closing rules ask for.
    Item end;
    end.e = list.items.back().e;
    end.h.enttype = AD_ENT_SEQEND;
    end.h.color = 256;
    end.h.extrusion[2] = 1;
    AD_MakeHandle(end.h.layerobjhandle, kLayerH, FindTable(d, tLayer, src.layer));
    AD_MakeHandle(end.h.ltypeobjhandle, kLtypeH, -1);
    list.items.push_back(end);
}

// Holds each open drawing and owns it: adCloseFile deletes one of them and adCloseAd2 the rest.
std::vector<Drawing*>& Drawings() {
    static std::vector<Drawing*> all;
    return all;
}
// A plain cast with no look into the list of open drawings. The handle must come from adLoadFile
// or adNewFile and must not have been closed; a null stays null and is tested by the callers.
Drawing* Of(AdDwgHandle h) {
    return static_cast<Drawing*>(h);
}

AdTable Named(const std::string& name, int kind, long index) {
    AdTable t{};
    Copy(t.name, sizeof t.name, name);
    AD_MakeHandle(t.objhandle, kind, index);
    return t;
}

// The toolkit's defaults of a dimension style.
void StyleDefaults(AdTable& s) {
    s.dimasz = s.dimexo = s.dimexe = s.dimtxt = 0.18;
    s.dimdec = s.dimtdec = 4;
    s.dimtfac = s.dimscale = s.dimlfac = 1;
    s.dimgap = 0.09;
}

// The DIMSTYLE table of a text DXF file, which the kit's database does not keep: each record
// from the defaults with the variables it sets. Empty for a binary file or one without the table.
std::vector<AdTable> Dimstyles(const std::string& bytes) {
    std::vector<AdTable> out;
    if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0) return out;
    // Group codes are often padded with blanks and lines may end in a carriage return, either of
    // which would defeat the comparisons below.
    auto trim = [](const std::string& t, size_t from, size_t to) {
        while (from < to && (t[from] == ' ' || t[from] == '\t'))
            ++from;
        while (to > from && (t[to - 1] == ' ' || t[to - 1] == '\t' || t[to - 1] == '\r'))
            --to;
        return t.substr(from, to - from);
    };
    size_t at = 0;
    auto next = [&](std::string& line) {
        if (at >= bytes.size()) return false;
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        line = trim(bytes, at, end);
        at = end + 1;
        return true;
    };
    bool table = false, record = false, named = false, afterTable = false;
    std::string code, value;
    // Group code and value come on alternate lines and are read in pairs. A code line that is not
    // a whole number ends the scan, and the styles found up to there are kept.
    while (next(code) && next(value)) {
        char* end = nullptr;
        const long c = std::strtol(code.c_str(), &end, 10);
        if (end == code.c_str() || *end) break;
        // Taken before afterTable is overwritten on the next line: just the group 2 directly after
        // a TABLE is the table's name, while later ones name records.
        const bool tableName = afterTable && c == 2;
        afterTable = c == 0 && value == "TABLE";
        if (c == 0) {
            // A record is finished when the next group 0 arrives. While scanning, purgedflag marks
            // the records that got no name, and those are dropped at the end.
            if (record) out.back().purgedflag = named ? 0 : 1;
            record = false;
            if (value == "ENDTAB" && table) break;
            if (value == "DIMSTYLE" && table) {
                out.emplace_back();
                StyleDefaults(out.back());
                record = true;
                named = false;
            }
            continue;
        }
        if (tableName) {
            if (value == "DIMSTYLE") table = true;
            continue;
        }
        if (!record) continue;
        AdTable& t = out.back();
        if (c == 2) {
            Copy(t.name, sizeof t.name, value);
            named = true;
            continue;
        }
        const double v = std::strtod(value.c_str(), &end);
        // A value that is no number, is not finite or exceeds 1e9 is passed over, so the variable
        // keeps its default.
        if (end == value.c_str() || !std::isfinite(v) || std::fabs(v) > 1e9) continue;
        const short i = WholeNumber<short>(v, 0);
        switch (c) {
        case 40:
            t.dimscale = v;
            break;
        case 41:
            t.dimasz = v;
            break;
        case 42:
            t.dimexo = v;
            break;
        case 44:
            t.dimexe = v;
            break;
        case 47:
            t.dimtp = v;
            break;
        case 48:
            t.dimtm = v;
            break;
        case 71:
            t.dimtol = i;
            break;
        case 75:
            t.dimse1 = i;
            break;
        case 76:
            t.dimse2 = i;
            break;
        case 77:
            t.dimtad = i;
            break;
        case 140:
            t.dimtxt = v;
            break;
        case 144:
            t.dimlfac = v;
            break;
        case 146:
            t.dimtfac = v;
            break;
        case 147:
            t.dimgap = v;
            break;
        case 174:
            t.dimtix = i;
            break;
        case 271:
            t.dimdec = i;
            break;
        case 272:
            t.dimtdec = i;
            break;
        case 284:
            t.dimtzin = i;
            break;
        default:
            break;
        }
    }
    // Closes a record that was still open when the file ended or the scan stopped. After a proper
    // ENDTAB there is none.
    if (record) out.back().purgedflag = named ? 0 : 1;
    // Records without a name are no styles.
    std::vector<AdTable> kept;
    for (const AdTable& t : out)
        if (!t.purgedflag) kept.push_back(t);
    return kept;
}

void Build(Drawing& d, const std::string& bytes) {
    const OdDbDatabase& db = *d.db;
    for (size_t i = 0; i < db.layers.size(); ++i) {
        const OdDbLayerRecord& l = db.layers[i];
        AdTable t = Named(l.name, kLayerH, long(i));
        t.color = short(l.color);
        // Keeps bit 1, frozen, and bit 4, locked, the two that adAddLayer reads.
        t.flag = short(l.flags & 5);
        d.tables[tLayer].push_back(t);
    }
    for (size_t i = 0; i < db.linetypes.size(); ++i) {
        const OdDbLinetypeRecord& l = db.linetypes[i];
        AdTable t = Named(l.name, kLtypeH, long(i));
        Copy(t.description, sizeof t.description, l.description);
        t.alignment = 'A';
        // An entry has room for 12 elements, and the pattern length sums the ones that are copied.
        // Gaps are negative, so their absolute values are added: 0.5 and -0.25 give 0.75.
        t.numentries = short(std::min<size_t>(l.dashes.size(), 12));
        for (int k = 0; k < t.numentries; ++k) {
            t.element[k].length = l.dashes[size_t(k)];
            t.element[k].scale = 1;
            t.patternlength += std::fabs(l.dashes[size_t(k)]);
        }
        d.tables[tLinetype].push_back(t);
    }
    // Dimension styles: the file's own table, else the standard one.
    for (const AdTable& t : Dimstyles(bytes)) {
        d.tables[tDimstyle].push_back(t);
        // Dimstyles returns records without handles. The handle is the position in the table, so
        // it can be set once the record is in place.
        AD_MakeHandle(d.tables[tDimstyle].back().objhandle, kDimstyleH,
                      long(d.tables[tDimstyle].size() - 1));
    }
    if (d.tables[tDimstyle].empty()) {
        d.tables[tDimstyle].push_back(Named("STANDARD", kDimstyleH, 0));
        StyleDefaults(d.tables[tDimstyle].back());
    }
    d.tables[tRegapp].push_back(Named("ACAD", kRegappH, 0));
    // User blocks first, then exactly two layouts: model space and paper space (the reader
    // walks all block headers but the last two). Entities kept in layout blocks join their
    // space. The names come first: an INSERT finds its block by name as it is filled.
    std::vector<const OdDbBlockRecord*> order;
    for (const OdDbBlockRecord& b : db.blocks)
        if (!b.isLayout()) order.push_back(&b);
    // Puts the blocks into the table in the same sequence as in order, so an index is valid for
    // both; the loop that fills the entity lists depends on that.
    for (size_t i = 0; i < order.size(); ++i) {
        AdTable t = Named(order[i]->name, kBlockH, long(i));
        t.base[0] = order[i]->origin.x, t.base[1] = order[i]->origin.y;
        t.base[2] = order[i]->origin.z;
        d.tables[tBlock].push_back(t);
    }
    for (int space = 0; space < 2; ++space) {
        AdTable t =
            Named(space ? "*PAPER_SPACE" : "*MODEL_SPACE", kBlockH, long(d.tables[tBlock].size()));
        t.flag = 1;
        d.tables[tBlock].push_back(t);
    }
    // These two must be the first lists, since model space is found at 0 and paper space at 1.
    d.lists.push_back(std::make_unique<List>());
    d.lists.push_back(std::make_unique<List>());
    for (const OdDbEntity& e : db.entities)
        AddItems(d, *d.lists[e.paperSpace ? 1 : 0], e);
    for (const OdDbBlockRecord& b : db.blocks) {
        if (!b.isLayout()) continue;
        // Skips the leading asterisk and compares 11 characters without regard to case, so
        // "*Paper_Space0" counts as paper space as well. Any other layout goes to model space.
        const bool paperSpace = strncasecmp(b.name.c_str() + 1, "Paper_Space", 11) == 0;
        for (const OdDbEntity& e : b.entities)
            AddItems(d, *d.lists[paperSpace ? 1 : 0], e);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const OdDbBlockRecord& b = *order[i];
        // The reference stays valid through the loop because filling the lists reads the tables
        // but adds nothing to them.
        AdTable& t = d.tables[tBlock][i];
        auto list = std::make_unique<List>();
        // A block's list is framed by a BLOCK and an ENDBLK record, both with the base point and
        // the name. The lists of the two spaces have no such frame.
        Item begin;
        begin.h.enttype = AD_ENT_BLOCK;
        begin.h.color = 256;
        begin.h.extrusion[2] = 1;
        AD_MakeHandle(begin.h.layerobjhandle, kLayerH, 0);
        std::memcpy(begin.e.pt[0], t.base, sizeof t.base);
        Copy(begin.e.str2, sizeof begin.e.str2, b.name);
        list->items.push_back(begin);
        for (const OdDbEntity& e : b.entities)
            AddItems(d, *list, e);
        Item end = begin;
        end.h.enttype = AD_ENT_ENDBLK;
        list->items.push_back(end);
        t.entitylist = list.get();
        d.lists.push_back(std::move(list));
    }
    const size_t n = d.tables[tBlock].size();
    // The two layout headers were added last, so they are the final two entries of the table.
    d.tables[tBlock][n - 2].entitylist = d.lists[0].get();
    d.tables[tBlock][n - 1].entitylist = d.lists[1].get();
}

void Critical(short kind) {
    if (g_critical) g_critical(kind);
}

// Asks the probe once and raises the error it names. The result tells whether a probe is set;
// neither caller uses it, and the entity is handled either way once the callback returns.
bool Probe() {
    if (!AD_CriticalProbe()) return false;
    const short kind = AD_CriticalProbe()();
    if (kind > 0) Critical(kind);
    return true;
}

} // namespace

std::function<short()>& AD_CriticalProbe() {
    static std::function<short()> probe;
    return probe;
}
// adNewFile empties this list and Translate adds one name per DIMENSION it writes, an empty one if
// the style's handle is not known.
std::vector<std::string>& AD_DimensionStyles() {
    static std::vector<std::string> styles;
    return styles;
}

// Byte 0 is the kind and bytes 4 to 7 the index, highest byte first; the others are zero. Kind
// kLayerH with index 258 gives 1, 0, 0, 0, 0, 0, 1, 2. A negative index means that there is no
// object.
void AD_MakeHandle(unsigned char* out, int kind, long index) {
    std::memset(out, 0, 8);
    if (index < 0) {
        out[0] = kNoneH;
        return;
    }
    out[0] = static_cast<unsigned char>(kind);
    for (int i = 7; i >= 4; --i, index >>= 8)
        out[i] = static_cast<unsigned char>(index & 0xFF);
}
// Compares all eight bytes, so a layout handle differs from an entity handle with the same index
// through its byte 1.
bool AD_SameHandle(const unsigned char* a, const unsigned char* b) {
    return std::memcmp(a, b, 8) == 0;
}

// The memory is zeroed and begins after the head, so it must be released with AD_Free, which steps
// back to the head, and never with free itself.
void* AD_Alloc(size_t size, int tag) {
    auto* head = static_cast<AllocHead*>(std::calloc(1, sizeof(AllocHead) + size));
    if (!head) return nullptr;
    head->tag = tag;
    head->size = size;
    return head + 1;
}
void AD_Free(void* p) {
    if (!p) return;
    AllocHead* head = static_cast<AllocHead*>(p) - 1;
    if (head->tag != kAdAllocTag) std::abort(); // not ours: a fault to find, not to hide
    head->tag = 0;
    std::free(head);
}

short adInitAd2(const char* initFile, short* error) {
    // The initialisation file is optional: the binding needs none of its settings.
    (void)initFile;
    if (error) *error = 0;
    odInitialize();
    // adNewFile refuses to make a drawing, and adCloseAd2 does nothing, until this is set.
    g_started = true;
    SetError(0, "");
    return 1;
}
// The drawings hold objects of the kit, so they are deleted before the kit is shut down.
// Afterwards all drawing handles, entity lists and blob addresses are invalid. A second call
// returns at once.
void adCloseAd2() {
    if (!g_started) return;
    g_started = false;
    for (Drawing* d : Drawings())
        delete d;
    Drawings().clear();
    g_blobs.clear();
    g_critical = nullptr;
    g_scan = g_load = nullptr;
    odUninitialize();
}
const char* adAdVersion() {
    return "Quillmark exchange kit binding 1.0";
}
void adSetAd2CriticalErrorFn(short (*fn)(short)) {
    g_critical = fn;
}
void adSetAd2DxfscanometerFn(void (*fn)(short)) {
    g_scan = fn;
}
void adSetAd2LoadometerFn(void (*fn)(short)) {
    g_load = fn;
}
// Has no effect: light polylines are served under their own type code whatever the argument is.
void adConvertPlinesOnLoad(short) {}
void adSetupDwgRead() {}
void adSetupDxfRead() {}
short adError() {
    return g_error;
}
// Knows the text of the latest error alone; any other number gives an empty text.
const char* adErrorStr(short number) {
    return number == g_error ? g_errorText.c_str() : "";
}

AdDwgHandle adLoadFile(const char* path, short, short) {
    FILE* f = odior_fopen(path);
    if (!f) {
        SetError(eCantOpenFile,
                 std::string("The file \"") + (path ? path : "") + "\" cannot be opened.");
        return nullptr;
    }
    std::string bytes;
    const long length = odior_flength(f);
    if (length > 0) {
        bytes.resize(size_t(length));
        // After an incomplete read nothing is kept, so that half a drawing is not taken for a
        // whole one.
        if (odior_fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
    odior_fclose(f);
    if (g_scan) g_scan(0);
    auto d = std::make_unique<Drawing>();
    try {
        // Tested before the DXF check, so that a DWG file gets the message that tells the user
        // what to do.
        if (DXF_LooksLikeDwg(bytes))
            throw OdError(eDwgNotSupported, "DWG files cannot be read; save the drawing as DXF");
        if (!DXF_LooksLikeDxf(bytes))
            throw OdError(eBadDxfSequence,
                          "This is not a DXF file: it does not begin with a SECTION.");
        d->db = DXF_ReadDatabase(bytes);
        // The load callback gets fixed marks, 50 after parsing and 99 after the tables and lists
        // are built, not a running measure.
        if (g_load) g_load(50);
        Build(*d, bytes);
        if (g_load) g_load(99);
    } catch (const OdError& e) {
        SetError(short(e.code()), e.description());
        return nullptr;
    } catch (const std::bad_alloc&) {
        SetError(eTooBig, "The file is too big to be read.");
        return nullptr;
    }
    // Registered just after everything has succeeded; on an error above, the unique_ptr frees the
    // drawing. It is added before release() so that it still has an owner if push_back throws.
    Drawings().push_back(d.get());
    return d.release();
}

// Looks the handle up among the open drawings, so a null or unknown one gives 0. Closing also
// frees the drawing's entity lists, and pointers to them must not be used any more.
short adCloseFile(AdDwgHandle handle) {
    auto& all = Drawings();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == handle) {
            delete all[i];
            all.erase(all.begin() + long(i));
            return 1;
        }
    return 0;
}

short adReadHeaderBlock(AdDwgHandle handle, AdHeader* header) {
    Drawing* d = Of(handle);
    // Answers for loaded drawings alone. Of the header just the units and the version are filled;
    // the rest is zero.
    if (!d || !d->db || !header) return 0;
    std::memset(header, 0, sizeof *header);
    header->insunits = short(d->db->insunits());
    Copy(header->acadver, sizeof header->acadver, d->db->version);
    return 1;
}

// Defines three calls per table. The start call sets the table's cursor back to the beginning, the
// get call copies the next record and returns 0 after the last, and the count does not depend on
// the cursor. Each table has its own cursor, so walks over different tables can be mixed.
#define AD_TABLE_FAMILY(Kind, Plural, index)                                                       \
    void adStart##Kind##Get(AdDwgHandle handle) {                                                  \
        if (Drawing* d = Of(handle)) d->cursors[index] = 0;                                        \
    }                                                                                              \
    long adNum##Plural(AdDwgHandle handle) {                                                       \
        Drawing* d = Of(handle);                                                                   \
        return d ? long(d->tables[index].size()) : 0;                                              \
    }                                                                                              \
    short adGet##Kind(AdDwgHandle handle, AdTable* record) {                                       \
        Drawing* d = Of(handle);                                                                   \
        if (!d || !record || d->cursors[index] >= d->tables[index].size()) return 0;               \
        *record = d->tables[index][d->cursors[index]++];                                           \
        return 1;                                                                                  \
    }
// Nothing fills the class, shapefile, viewport, view and coordinate system tables, so their counts
// are 0 and their get calls return 0 at once.
AD_TABLE_FAMILY(Class, Classes, tClass)
AD_TABLE_FAMILY(Layer, Layers, tLayer)
AD_TABLE_FAMILY(Linetype, Linetypes, tLinetype)
AD_TABLE_FAMILY(Shapefile, Shapefiles, tShapefile)
AD_TABLE_FAMILY(Dimstyle, Dimstyles, tDimstyle)
AD_TABLE_FAMILY(Vport, Vports, tVport)
AD_TABLE_FAMILY(View, Views, tView)
AD_TABLE_FAMILY(Ucs, Ucs, tUcs)
AD_TABLE_FAMILY(Regapp, Regapps, tRegapp)
AD_TABLE_FAMILY(Blockheader, Blockheaders, tBlock)
#undef AD_TABLE_FAMILY

namespace {
// Finds a record by the index in its handle without moving the table's cursor. The kind must match
// the table, and a handle of no object gives 0.
short Seek(AdDwgHandle handle, int table, int kind, const unsigned char* h, AdTable* record) {
    Drawing* d = Of(handle);
    if (!d || !h || !record) return 0;
    const long i = IndexOf(h, kind);
    if (i < 0 || size_t(i) >= d->tables[table].size()) return 0;
    *record = d->tables[table][size_t(i)];
    return 1;
}
} // namespace

short adSeekLayer(AdDwgHandle handle, const unsigned char* h, AdTable* r) {
    return Seek(handle, tLayer, kLayerH, h, r);
}
short adSeekLinetype(AdDwgHandle handle, const unsigned char* h, AdTable* r) {
    return Seek(handle, tLinetype, kLtypeH, h, r);
}
short adSeekBlockheader(AdDwgHandle handle, const unsigned char* h, AdTable* r) {
    return Seek(handle, tBlock, kBlockH, h, r);
}
short adSeekDimstyle(AdDwgHandle handle, const unsigned char* h, AdTable* r) {
    Drawing* d = Of(handle);
    // In a new drawing the caller chooses the handle of a dimension style, so it is no position in
    // the table and has to be looked up by its bytes.
    if (d && d->wr && h && r) {
        const auto found = d->dimstyles.find(Key(h));
        if (found == d->dimstyles.end()) return 0;
        *r = found->second;
        return 1;
    }
    return Seek(handle, tDimstyle, kDimstyleH, h, r);
}

void adGetBlockHandle(AdDwgHandle, unsigned char* out, short which) {
    AD_MakeHandle(out, kEntityH, which == 0 ? 0 : 1);
    out[1] = 0xB1; // a layout, told apart from entity handles
}

namespace {
List* LayoutList(Drawing* d, const unsigned char* h) {
    if (!d || !h || h[0] != kEntityH || h[1] != 0xB1) return nullptr;
    const long i = IndexOf(h, kEntityH);
    // A new drawing has a single layout list, so the handles of model and paper space both lead to
    // it and its entities go to model space.
    if (d->wr) {
        if (d->lists.empty()) d->lists.push_back(std::make_unique<List>());
        return d->lists[0].get();
    }
    return i >= 0 && size_t(i) < 2 && size_t(i) < d->lists.size() ? d->lists[size_t(i)].get()
                                                                  : nullptr;
}
} // namespace

// Counts records and not drawing objects: the vertices and attributes of an entity and its SEQEND
// are included.
long adNumEntities(AdDwgHandle handle, const unsigned char* h) {
    List* l = LayoutList(Of(handle), h);
    return l ? long(l->items.size()) : 0;
}
AdEntityList adEntityList(AdDwgHandle handle, const unsigned char* h) {
    return LayoutList(Of(handle), h);
}
void adStartEntityGet(AdEntityList list) {
    if (auto* l = static_cast<List*>(list)) l->cursor = 0;
}
short adGetEntity(AdEntityList list, AdEntHeader* header, AdEntity* entity) {
    auto* l = static_cast<List*>(list);
    if (!l || !header || !entity || l->cursor >= l->items.size()) return 0;
    // The probe is asked before the cursor moves on, and not at all once the list is at its end.
    Probe();
    const Item& it = l->items[l->cursor++];
    *header = it.h;
    *entity = it.e;
    return 1;
}
short adLwplineEnttype(AdDwgHandle) {
    return AD_ENT_LWPLINE;
}
short adImageEnttype(AdDwgHandle) {
    return AD_ENT_IMAGE;
}
short adHatchEnttype(AdDwgHandle) {
    return AD_ENT_HATCH;
}
short adOle2frameEnttype(AdDwgHandle) {
    return AD_ENT_OLE2FRAME;
}

// Gives the size of the whole blob, including what a cursor has already read. An unknown address
// gives 0.
long adBlobSizeFromVmaddr(AdBlobAddr address) {
    const auto found = g_blobs.find(address);
    return found == g_blobs.end() ? 0 : long(found->second.size());
}
// Allocates a cursor that the caller must release with adEndBlobRead. The result is null for an
// address of 0 or an unknown one; the read calls accept that null and return 0.
AdBlob adStartBlobRead(AdBlobAddr address) {
    if (!address || !g_blobs.count(address)) return nullptr;
    return new BlobCursor{address, 0};
}
short adReadBlobByte(AdBlob b, unsigned char* out) {
    return TakeBytes(b, out, 1);
}
short adReadBlobShort(AdBlob b, short* out) {
    return TakeBytes(b, out, sizeof *out);
}
short adReadBlobDouble(AdBlob b, double* out) {
    return TakeBytes(b, out, sizeof *out);
}
short adReadBlob2Double(AdBlob b, double* out) {
    return TakeBytes(b, out, 2 * sizeof *out);
}
short adReadBlob3Double(AdBlob b, double* out) {
    return TakeBytes(b, out, 3 * sizeof *out);
}
// The buffer must have room for 4096 bytes. A longer line is cut to 4095 characters, and the rest
// of it is skipped.
short adReadAcisString(AdBlob b, char* buffer) {
    return TakeString(b, buffer, 4096);
}
// Reads one item as Fill stored it: the code first, which decides the type of the value after it.
// At the end of the blob the code cannot be read and the result is 0, which ends the caller's
// loop.
short adReadExtendeddata(AdBlob b, AdXData* item) {
    if (!item) return 0;
    std::memset(item, 0, sizeof *item);
    if (!TakeBytes(b, &item->code, sizeof item->code)) return 0;
    const int c = item->code;
    if (c >= 1010 && c <= 1042) return TakeBytes(b, &item->real, sizeof item->real);
    if (c == 1070 || c == 1071) return TakeBytes(b, &item->ival, sizeof item->ival);
    return TakeString(b, item->str, sizeof item->str);
}
long adBlobSize(AdBlob b) {
    auto* c = static_cast<BlobCursor*>(b);
    return c ? adBlobSizeFromVmaddr(c->address) : 0;
}
void adEndBlobRead(AdBlob b) {
    delete static_cast<BlobCursor*>(b);
}

// ---- writing ----

namespace {

// adSaveFile passes its own version argument here, while Translate goes by the version given to
// adNewFile, so a caller should give both the same one.
int KitVersion(short code) {
    switch (code) {
    case 4:
        return kDxfR12;
    case 5:
        return kDxfR13;
    case 6:
        return kDxfR14;
    default:
        return kDxf2000;
    }
}

OdGePoint3d P(const double* p) {
    return {p[0], p[1], p[2]};
}
constexpr double kToDeg = 180.0 / 3.14159265358979323846;

// Copies a blob as a row of doubles; bytes at the end that do not make up a whole one are dropped.
// An unknown address gives an empty row.
std::vector<double> Doubles(long address) {
    std::vector<double> out;
    const auto found = g_blobs.find(address);
    if (found == g_blobs.end()) return out;
    out.resize(found->second.size() / sizeof(double));
    std::memcpy(out.data(), found->second.data(), out.size() * sizeof(double));
    return out;
}

// A handle that leads to no layer puts the entity on layer "0", which is in every drawing.
std::string LayerName(Drawing& d, const unsigned char* h) {
    const long i = IndexOf(h, kLayerH);
    if (i >= 0 && size_t(i) < d.wr->layers.size()) return d.wr->layers[size_t(i)].name;
    return "0";
}
// Index 0 is CONTINUOUS, which adNewFile enters in the drawing's own table but not in the write
// database. The others are therefore one off: index 1 is linetypes[0]. An empty name means that no
// line type is given.
std::string LinetypeName(Drawing& d, const unsigned char* h) {
    const long i = IndexOf(h, kLtypeH);
    if (i >= 1 && size_t(i) <= d.wr->linetypes.size()) return d.wr->linetypes[size_t(i - 1)].name;
    return "";
}
std::string BlockName(Drawing& d, const unsigned char* h) {
    const long i = IndexOf(h, kBlockH);
    if (i >= 0 && size_t(i) < d.wr->blocks.size()) return d.wr->blocks[size_t(i)].name;
    return "";
}

// Chooses where an entity goes: model space for a list with block -1, else the block with that
// index. A null list or an index without a block gives null, and Translate then refuses the
// entity.
std::vector<OdWrEntity>* Target(Drawing& d, List* l) {
    if (!l) return nullptr;
    if (l->block < 0) return &d.wr->entities;
    if (size_t(l->block) >= d.wr->blocks.size()) return nullptr;
    return &d.wr->blocks[size_t(l->block)].entities;
}

// The DIMSTYLE overrides of a style the kit's tables do not hold, as the entity's extended data.
void Overrides(OdWrEntity& w, const AdTable& s) {
    w.Add(1001, "ACAD").Add(1000, "DSTYLE").Add(1002, "{");
    // Each variable takes two items: its DXF number under 1070, then its value, as 1040 for a real
    // or as another 1070 for an integer. A dimexo of 0.18 becomes 1070 with 42 and 1040 with 0.18.
    auto real = [&](int code, double v) { w.AddInt(1070, code).Add(1040, v); };
    auto integer = [&](int code, long v) { w.AddInt(1070, code).AddInt(1070, v); };
    real(42, s.dimexo);
    real(44, s.dimexe);
    real(47, s.dimtp);
    real(48, s.dimtm);
    real(146, s.dimtfac);
    integer(75, s.dimse1);
    integer(76, s.dimse2);
    integer(271, s.dimdec);
    integer(272, s.dimtdec);
    integer(284, s.dimtzin);
    if (s.dimtix) integer(174, 1);
    w.Add(1002, "}");
}

// Turns one record into an entity of the write database. False means that it cannot be written.
// True does not always mean that an entity was added: vertices go under their polyline, and block
// and sequence ends need nothing.
bool Translate(Drawing& d, List* list, const AdEntHeader& h, const AdEntity& e) {
    std::vector<OdWrEntity>* out = Target(d, list);
    if (!out) return false;
    const bool r12 = d.version <= 4;
    OdWrEntity w;
    w.layer = LayerName(d, h.layerobjhandle);
    w.linetype = LinetypeName(d, h.ltypeobjhandle);
    w.color = h.color;
    const bool ocs = (h.entflag & 2) != 0;
    auto common = [&](bool thickness) {
        if (ocs && thickness && h.thickness != 0) w.Add(39, h.thickness);
    };
    // The direction 0, 0, 1 is the DXF default, so it is left out.
    auto extrusion = [&] {
        if (ocs && (h.extrusion[0] != 0 || h.extrusion[1] != 0 || h.extrusion[2] != 1))
            w.AddPoint(210, P(h.extrusion));
    };
    switch (h.enttype) {
    case AD_ENT_LINE:
        w.kind = "LINE";
        w.Marker("AcDbLine");
        common(true);
        w.AddPoint(10, P(e.pt[0])).AddPoint(11, P(e.pt[1]));
        extrusion();
        break;
    case AD_ENT_POINT:
        w.kind = "POINT";
        w.Marker("AcDbPoint").AddPoint(10, P(e.pt[0]));
        break;
    case AD_ENT_CIRCLE:
    case AD_ENT_ARC:
        w.kind = h.enttype == AD_ENT_ARC ? "ARC" : "CIRCLE";
        w.Marker("AcDbCircle");
        common(true);
        w.AddPoint(10, P(e.pt[0])).Add(40, e.real[0]);
        extrusion();
        // An arc is written as a circle followed by its own part with the angles. They arrive in
        // radians in real[10] and real[11] and are written in degrees, so pi / 2 becomes 90.
        if (h.enttype == AD_ENT_ARC)
            w.Marker("AcDbArc").Add(50, e.real[10] * kToDeg).Add(51, e.real[11] * kToDeg);
        break;
    case AD_ENT_ELLIPSE:
        w.kind = "ELLIPSE";
        w.Marker("AcDbEllipse").AddPoint(10, P(e.pt[0])).AddPoint(11, P(e.pt[1]));
        extrusion();
        w.Add(40, e.real[0]).Add(41, e.real[1]).Add(42, e.real[2]);
        break;
    case AD_ENT_TEXT:
        w.kind = "TEXT";
        w.Marker("AcDbText").AddPoint(10, P(e.pt[0])).Add(40, e.real[0]);
        // The record's text is in Mac Roman and is converted before it goes into the file.
        w.Add(1, OD_FromMacRoman(e.str1, false));
        if (e.real[10] != 0) w.Add(50, e.real[10] * kToDeg);
        w.Add(7, "STANDARD");
        extrusion();
        // DXF divides the data of a TEXT into two parts with the same marker, so this second one
        // is no repetition by mistake.
        w.Marker("AcDbText");
        break;
    case AD_ENT_SOLID:
        w.kind = "SOLID";
        w.Marker("AcDbTrace");
        for (int k = 0; k < 4; ++k)
            w.AddPoint(10 + k, P(e.pt[k]));
        extrusion();
        break;
    case AD_ENT_FACE3D:
        w.kind = "3DFACE";
        w.Marker("AcDbFace");
        for (int k = 0; k < 4; ++k)
            w.AddPoint(10 + k, P(e.pt[k]));
        w.AddInt(70, e.ival[0]);
        break;
    case AD_ENT_POLYLINE:
        w.kind = "POLYLINE";
        // Bit 8 of the polyline flags means a 3D polyline in DXF and decides the marker.
        w.Marker((e.ival[0] & 8) ? "AcDb3dPolyline" : "AcDb2dPolyline");
        w.AddInt(66, 1).AddPoint(10, {}).AddInt(70, e.ival[0]);
        if (e.ival[5]) w.AddInt(75, e.ival[5]);
        break;
    case AD_ENT_VERTEX: {
        // A vertex follows its polyline, which the kit closes with its SEQEND.
        if (out->empty() || out->back().kind != "POLYLINE") return false;
        OdWrEntity v("VERTEX");
        v.layer = w.layer;
        v.color = w.color;
        v.Marker("AcDbVertex").Marker("AcDb3dPolylineVertex").AddPoint(10, P(e.pt[0]));
        v.AddInt(70, e.ival[0]);
        // The vertex is stored with its polyline and not in the list itself, so the function
        // returns here and does not reach the push at the end. Any other entity added in between
        // would make the next vertex fail.
        out->back().children.push_back(std::move(v));
        return true;
    }
    case AD_ENT_SEQEND:
        return true;
    case AD_ENT_BLOCK:
        // A block's BLOCK record adds no entity; it sets the base point of the block that
        // adAddBlockheader made. In model space, where block is -1, it has no effect.
        if (list->block >= 0) d.wr->blocks[size_t(list->block)].base = P(e.pt[0]);
        return true;
    case AD_ENT_ENDBLK:
        return true;
    case AD_ENT_INSERT: {
        const std::string name = BlockName(d, e.blockhandle);
        // The block must have been added before the INSERT that uses it, as a reference to a
        // missing block is refused.
        if (name.empty()) return false;
        w.kind = "INSERT";
        w.Marker("AcDbBlockReference").Add(2, name).AddPoint(10, P(e.pt[0]));
        w.Add(41, e.real[1]).Add(42, e.real[2]).Add(43, e.real[3]);
        if (e.real[10] != 0) w.Add(50, e.real[10] * kToDeg);
        extrusion();
        break;
    }
    case AD_ENT_SPLINE: {
        // DXF R12 has no splines. The caller gets a failure and has to write the curve in some
        // other form.
        if (r12) return false;
        w.kind = "SPLINE";
        w.Marker("AcDbSpline");
        extrusion();
        w.AddInt(70, e.ival[0]).AddInt(71, e.ival[1]).AddInt(72, e.knotcount);
        w.AddInt(73, e.ctrlcount).AddInt(74, e.fitcount);
        w.Add(42, e.real[2]).Add(43, e.real[3]);
        if (e.fitcount > 0) w.Add(44, e.real[4]);
        const std::vector<double> v = Doubles(e.blob);
        size_t at = 0;
        // Guards each read below, so counts larger than the blob end the loops early instead of
        // reading past its end. The blob holds knots, control points, weights if bit 4 is set, and
        // fit points, in that order.
        auto take = [&](size_t n) { return at + n <= v.size(); };
        if (e.fitcount > 0) {
            w.AddPoint(12, P(e.pt[2])).AddPoint(13, P(e.pt[3]));
        }
        for (long k = 0; k < e.knotcount && take(1); ++k)
            w.Add(40, v[at++]);
        for (long k = 0; k < e.ctrlcount && take(3); ++k, at += 3)
            w.AddPoint(10, {v[at], v[at + 1], v[at + 2]});
        if (e.ival[0] & 4)
            for (long k = 0; k < e.ctrlcount && take(1); ++k)
                w.Add(41, v[at++]);
        for (long k = 0; k < e.fitcount && take(3); ++k, at += 3)
            w.AddPoint(11, {v[at], v[at + 1], v[at + 2]});
        break;
    }
    case AD_ENT_3DSOLID: {
        if (r12) return false;
        w.kind = "3DSOLID";
        w.Marker("AcDbModelerGeometry").AddInt(70, 1);
        std::string sat;
        const auto found = g_blobs.find(e.blob);
        if (found == g_blobs.end()) return false;
        // adWriteAcisString stored each line with a closing null, and turning the nulls into
        // newlines restores the text.
        for (unsigned char c : found->second)
            sat += c ? char(c) : '\n';
        OD_AddAcisGroups(w, sat);
        w.Marker("AcDb3dSolid");
        break;
    }
    case AD_ENT_DIMENSION: {
        const std::string block = BlockName(d, e.blockhandle);
        w.kind = "DIMENSION";
        w.Marker("AcDbDimension");
        if (!block.empty()) w.Add(2, block);
        // Bit 32 is added to the type when the dimension has its own picture block.
        w.AddPoint(10, P(e.pt[0]))
            .AddPoint(11, P(e.pt[1]))
            .AddInt(70, e.ival[0] | (block.empty() ? 0 : 32));
        if (e.str1[0]) w.Add(1, OD_FromMacRoman(e.str1, false));
        w.Add(3, "STANDARD");
        extrusion();
        // The low three bits are the kind of dimension and the higher ones are flags, so 33 is
        // kind 1, aligned. Kind 0 gets the aligned part too, then its angle and the rotated
        // marker. Kind 5 gets no part of its own.
        const int type = int(e.ival[0] & 7);
        if (type == 0 || type == 1) {
            w.Marker("AcDbAlignedDimension").AddPoint(13, P(e.pt[3])).AddPoint(14, P(e.pt[4]));
            if (type == 0) w.Add(50, e.real[10] * kToDeg).Marker("AcDbRotatedDimension");
        } else if (type == 2) {
            w.Marker("AcDb2LineAngularDimension").AddPoint(13, P(e.pt[3])).AddPoint(14, P(e.pt[4]));
            w.AddPoint(15, P(e.pt[5])).AddPoint(16, P(e.pt[6]));
        } else if (type == 3 || type == 4) {
            w.Marker(type == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
            w.AddPoint(15, P(e.pt[5])).Add(40, 0.0);
        } else if (type == 6) {
            w.Marker("AcDbOrdinateDimension").AddPoint(13, P(e.pt[3])).AddPoint(14, P(e.pt[4]));
        }
        const auto style = d.dimstyles.find(Key(e.dimstylehandle));
        // Extended data comes after all other groups of an entity in DXF, so this has to stay the
        // last thing added. The entity itself refers to STANDARD, and the overrides carry the
        // differences.
        if (style != d.dimstyles.end()) Overrides(w, style->second);
        AD_DimensionStyles().push_back(style != d.dimstyles.end() ? style->second.name : "");
        break;
    }
    default:
        return false;
    }
    out->push_back(std::move(w));
    return true;
}

} // namespace

AdDwgHandle adNewFile(void*, void*, void*, short version) {
    // Accepts the versions 4 to 7, which KitVersion maps to R12 up to 2000, and needs adInitAd2 to
    // have been called.
    if (!g_started || version < 4 || version > 7) {
        SetError(eBadValue, "The version of the new drawing is not known.");
        return nullptr;
    }
    AD_DimensionStyles().clear();
    auto d = std::make_unique<Drawing>();
    d->wr = createDatabase(true, 0);
    d->wr->summary = "Quillmark DXF export";
    d->version = version;
    // The new drawing's first line type and registered application.
    AdTable lt = Named("CONTINUOUS", kLtypeH, 0);
    d->tables[tLinetype].push_back(lt);
    d->tables[tRegapp].push_back(Named("ACAD", kRegappH, 0));
    AdTable zero = Named("0", kLayerH, 0);
    zero.color = 7;
    d->tables[tLayer].push_back(zero);
    auto model = std::make_unique<List>();
    model->block = -1;
    d->lists.push_back(std::move(model));
    Drawings().push_back(d.get());
    return d.release();
}

short adSaveFile(AdDwgHandle handle, const char* path, short dxf, short version, short, short,
                 short, short) {
    Drawing* d = Of(handle);
    if (!d || !d->wr || !path) return 0;
    if (!dxf) {
        SetError(eDwgNotSupported, "DWG files cannot be written; save the drawing as DXF");
        return 0;
    }
    // The whole drawing is first written to memory, so an error in the kit is found before the
    // target file is touched.
    OdWrFileBuf buf;
    try {
        // The extents come from the header that the caller filled through adHeaderPointer, so they
        // must be set before saving.
        d->wr->extMin = P(d->header.extmin);
        d->wr->extMax = P(d->header.extmax);
        d->wr->writeFile(buf, 1, KitVersion(version), false, 16);
    } catch (const OdError& e) {
        SetError(short(e.code()), e.description());
        // Raised after the error is recorded, so the callback can already ask adError and
        // adErrorStr for it.
        Critical(4);
        return 0;
    }
    // A read-only target is refused as the system refuses a write into it.
    FILE_ReplacingFile out(path);
    if (!out.Good()) {
        SetError(eCantOpenFile,
                 std::string("The file \"") + path + "\" cannot be written: " + out.Reason());
        return 0;
    }
    const size_t size = buf.bytes().size();
    // An incomplete write is reported to the replacing file before Commit, so that it does not put
    // a cut-off file in the target's place.
    if (odiow_fwrite(buf.bytes().data(), 1, size, out.Stream()) != size) out.Fail(errno);
    if (!out.Commit()) {
        SetError(eCantOpenFile, std::string("The file \"") + path + "\" cannot be written.");
        return 0;
    }
    return 1;
}

// Points into the drawing, so the caller writes its values directly and must not use the pointer
// after the drawing is closed.
AdHeader* adHeaderPointer(AdDwgHandle handle) {
    Drawing* d = Of(handle);
    return d ? &d->header : nullptr;
}
void adSetDefaultLayer(AdDwgHandle, AdTable* r) {
    std::memset(r, 0, sizeof *r);
    r->color = 7;
}
void adSetDefaultLinetype(AdDwgHandle, AdTable* r) {
    std::memset(r, 0, sizeof *r);
    r->alignment = 'A';
}
void adSetDefaultBlockheader(AdDwgHandle, AdTable* r) {
    std::memset(r, 0, sizeof *r);
}
void adSetDefaultDimstyle(AdDwgHandle, AdTable* r) {
    std::memset(r, 0, sizeof *r);
    StyleDefaults(*r);
}
void adSetEntityDefaults(AdDwgHandle, AdEntHeader* h, AdEntity* e) {
    // The type is the one field the caller sets beforehand, so it is saved before both records are
    // cleared.
    const short type = h->enttype;
    std::memset(h, 0, sizeof *h);
    std::memset(e, 0, sizeof *e);
    h->enttype = type;
    h->color = 256;
    h->ltscale = 1;
    h->extrusion[2] = 1;
    AD_MakeHandle(h->layerobjhandle, kLayerH, 0);
    AD_MakeHandle(h->ltypeobjhandle, kLtypeH, 0);
    // The 1s are set for every type, so other entities that use real[1] to real[3] need their own
    // values: an ELLIPSE writes real[1] as its group 41.
    e->real[1] = e->real[2] = e->real[3] = 1; // scales of an INSERT
}
void adGenerateObjhandle(AdDwgHandle handle, unsigned char* field) {
    Drawing* d = Of(handle);
    AD_MakeHandle(field, kEntityH, d ? ++d->nextHandle : 0);
}

short adAddLayer(AdDwgHandle handle, AdTable* r) {
    Drawing* d = Of(handle);
    if (!d || !d->wr || !r || !r->name[0]) return 0;
    // Layer "0" is in every new drawing: a drawing layer of that name (one that came in from a
    // DXF file) gives it its settings instead of failing as a second one.
    const bool zero =
        std::strcmp(r->name, "0") == 0 && !d->wr->layers.empty() && d->wr->layers[0].name == "0";
    // A second layer of the same name is refused, except for "0", whose entry is changed in place.
    if (!zero && d->wr->hasLayer(r->name)) return 0;
    OdWrLayer& l = zero ? d->wr->layers[0] : d->wr->addLayer(r->name);
    // Colour 0 becomes 7, and a negative one means that the layer is off: -5 gives colour 5 with
    // off set.
    l.color = r->color == 0 ? 7 : std::abs(r->color);
    l.off = r->color < 0;
    l.frozen = (r->flag & 1) != 0;
    l.locked = (r->flag & 4) != 0;
    // The line type must have been added first; if its handle leads to nothing, the layer keeps
    // the line type it has.
    const std::string lt = LinetypeName(*d, r->ltypehandle);
    if (!lt.empty()) l.linetype = lt;
    // The handle is the layer's place in the write database.
    if (zero) {
        AD_MakeHandle(r->objhandle, kLayerH, 0);
        d->tables[tLayer][0] = *r;
        return 1;
    }
    AD_MakeHandle(r->objhandle, kLayerH, long(d->wr->layers.size() - 1));
    d->tables[tLayer].push_back(*r);
    return 1;
}
short adAddLinetype(AdDwgHandle handle, AdTable* r) {
    Drawing* d = Of(handle);
    if (!d || !d->wr || !r || !r->name[0] || d->wr->hasLinetype(r->name)) return 0;
    OdWrLinetype lt{r->name, r->description, {}};
    for (int k = 0; k < r->numentries && k < 12; ++k)
        lt.dashes.push_back(r->element[k].length);
    d->wr->linetypes.push_back(lt);
    // The size after adding is the position plus one, which leaves index 0 to CONTINUOUS. The
    // first line type added gets 1, and LinetypeName subtracts the one again.
    AD_MakeHandle(r->objhandle, kLtypeH, long(d->wr->linetypes.size()));
    d->tables[tLinetype].push_back(*r);
    return 1;
}
short adAddBlockheader(AdDwgHandle handle, AdTable* r) {
    Drawing* d = Of(handle);
    if (!d || !d->wr || !r || !r->name[0] || d->wr->hasBlock(r->name)) return 0;
    d->wr->addBlock(r->name, {r->base[0], r->base[1], r->base[2]}).anonymous = r->name[0] == '*';
    auto list = std::make_unique<List>();
    // The list remembers the index of its block, and the caller gets the list in entitylist to
    // pass it to adAddEntityToList. A name that begins with an asterisk makes the block anonymous.
    list->block = int(d->wr->blocks.size() - 1);
    r->entitylist = list.get();
    d->lists.push_back(std::move(list));
    AD_MakeHandle(r->objhandle, kBlockH, long(d->wr->blocks.size() - 1));
    d->tables[tBlock].push_back(*r);
    return 1;
}
short adAddDimstyle(AdDwgHandle handle, AdTable* r) {
    Drawing* d = Of(handle);
    if (!d || !d->wr || !r) return 0;
    // The caller must have put a handle into the record already, for example from
    // adGenerateObjhandle, as Translate finds the style of a dimension by these bytes. A second
    // style with the same handle replaces the first here.
    d->dimstyles[Key(r->objhandle)] = *r;
    d->tables[tDimstyle].push_back(*r);
    return 1;
}
// Compares by exact case, unlike FindTable. Without a match the output is left as it was.
short adFindBlockheaderByName(AdDwgHandle handle, const char* name, unsigned char* out) {
    Drawing* d = Of(handle);
    if (!d || !name) return 0;
    for (const AdTable& t : d->tables[tBlock])
        if (std::strcmp(t.name, name) == 0) {
            std::memcpy(out, t.objhandle, 8);
            return 1;
        }
    return 0;
}
short adAddEntityToList(AdDwgHandle handle, AdEntityList list, AdEntHeader* h, AdEntity* e) {
    Drawing* d = Of(handle);
    if (!d || !d->wr || !h || !e) return 0;
    Probe();
    // A result of 0 tells the caller that the entity was not written, be it for an unsupported
    // type, a missing block or a list that does not exist.
    return Translate(*d, static_cast<List*>(list), *h, *e) ? 1 : 0;
}
// The size argument has no effect, since a blob grows as it is written.
AdBlobAddr adCreateBlobEx(long) {
    return NewBlob();
}
// Opens a cursor for writing, which the caller releases with adEndBlobWrite. What is written goes
// to the end of the blob, so opening one again continues it and does not start it over.
AdBlob adStartBlobWrite(AdBlobAddr address) {
    if (!address || !g_blobs.count(address)) return nullptr;
    return new BlobCursor{address, 0};
}
short adWriteBlobDouble(AdBlob b, double value) {
    auto* c = static_cast<BlobCursor*>(b);
    if (!c) return 0;
    PutDouble(c->address, value);
    return 1;
}
short adWriteBlob3Double(AdBlob b, const double* values) {
    auto* c = static_cast<BlobCursor*>(b);
    if (!c || !values) return 0;
    PutBytes(c->address, values, 3 * sizeof(double));
    return 1;
}
// One call per line, without a newline: the closing null separates the lines until Translate joins
// them.
short adWriteAcisString(AdBlob b, const char* line) {
    auto* c = static_cast<BlobCursor*>(b);
    if (!c || !line) return 0;
    PutString(c->address, line);
    return 1;
}
// Frees the cursor alone; the data stays in the blob, and its address is what goes into the
// entity.
void adEndBlobWrite(AdBlob b) {
    delete static_cast<BlobCursor*>(b);
}
