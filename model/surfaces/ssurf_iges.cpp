// Trimmed NURBS surfaces through a temporary IGES file: the net as a rational B-spline surface
// (128), its trimming loops as B-spline curves (126), composite curves (102), curves on the
// surface (142) and the trimmed surface (144), written into the temporary folder and read back.

#include "model/surfaces/ssurf_iges.h"

#include "foundation/base/kvolist.h"
#include "model/curves/acurve.h"
#include "model/exchange/iges/igesrw.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/prof_builder.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Loop = std::vector<CurveClass*>;

// One entity of the file: its type, the directory number of its first line, its parameter
// strings and where they landed.
struct Entry {
    int type = 0;
    long de = 0;
    // Each string carries its own delimiter, a comma or, for the entity's last one, a semicolon,
    // so packing only has to join them.
    std::vector<std::string> params;
    // Both count lines of the parameter section and stay 0 until the entity has been packed. The
    // directory lines need them, so those are written after packing.
    long paramStart = 0, paramCount = 0;
};

std::string Int(long v, bool last = false) {
    return std::to_string(v) + (last ? ";" : ",");
}

// Fixed notation with eight decimals, 16 characters with the delimiter for ordinary values. Exact
// ones and zeros are shortened to four characters, but only in mid-list, because the short forms
// end in a comma: a last value of 1.0 takes the long form with its semicolon.
std::string Real(double v, bool last = false) {
    char buf[64];
    if (!last && v == 1.0) return "1.0,";
    if (!last && v == 0.0) return "0.0,";
    std::snprintf(buf, sizeof buf, last ? "%15.8f;" : "%15.8f,", v);
    return buf;
}

void Xyz(std::vector<std::string>& out, Pt3D const& p) {
    out.push_back(Real(p.x));
    out.push_back(Real(p.y));
    out.push_back(Real(p.z));
}

// Ends a list whose last item was pushed with a comma, as the loops over directory numbers do. An
// empty list, or a last string already closed, stays as it is.
void CloseLast(std::vector<std::string>& params) {
    if (!params.empty() && !params.back().empty() && params.back().back() == ',')
        params.back().back() = ';';
}

// Only lengthens: text longer than the width comes back uncut, so callers must keep within their
// columns.
std::string Pad(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Builds one 80-column line: text in columns 1 to 72, the section letter in 73 and the line number
// right-aligned in 74 to 80.
std::string Numbered(const std::string& text, char section, long line) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%7ld", section, line);
    return Pad(text, 72) + buf + "\n";
}

// The curve's B-spline parameters; false when the modeler gives none.
bool CurveParams(CurveClass* c, std::vector<std::string>& out) {
    NURBCurveClass data;
    // These checks come before the first push, so a refused curve leaves the output untouched.
    if (!c || !GEI_GetBSplineInfo(c, &data, 1) || data.m_numPoints < 1 || !data.m_points ||
        !data.m_knots)
        return false;
    out.push_back("126,");
    // IGES wants the upper index, not the count. A cubic with 4 points gives 3 and 3 here,
    // followed by 8 knots, 4 weights and 12 coordinates.
    out.push_back(Int(data.m_numPoints - 1));
    out.push_back(Int(data.m_degree));
    out.push_back(Int(0));
    out.push_back(Int(0));
    // This flag is 1 for a polynomial curve and 0 for a rational one, the reverse of m_rational.
    // Weights are written in both cases, as 1.0 where the curve has none.
    out.push_back(Int(data.m_rational ? 0 : 1));
    out.push_back(Int(0));
    for (long i = 0; i < data.m_numKnots; ++i)
        out.push_back(Real(data.m_knots[i]));
    for (long i = 0; i < data.m_numPoints; ++i)
        out.push_back(Real(data.m_rational && data.m_weights ? data.m_weights[i] : 1.0));
    for (long i = 0; i < data.m_numPoints; ++i)
        Xyz(out, data.m_points[i]);
    // The parameter range closes the entity: the curve is used over its whole knot vector.
    out.push_back(Real(data.m_knots[0]));
    out.push_back(Real(data.m_knots[data.m_numKnots - 1], true));
    return true;
}

std::vector<Loop> SortLoops(kvoList* trims) {
    std::vector<Loop> loops;
    if (!trims || trims->Qty() == 0) return loops;
    kvoList chains;
    short count = 0;
    PROF_SortAllCurveChains(trims, &chains, &count, 0);
    for (long i = 0; i < chains.Qty(); ++i) {
        // The chain lists made by the sort belong to this function, and each is deleted at the end
        // of its pass. The loops keep only the curve pointers.
        std::unique_ptr<kvoList> chain(static_cast<kvoList*>(chains.Data(i)));
        Loop loop;
        for (long j = 0; chain && j < chain->Qty(); ++j)
            if (auto* c = static_cast<CurveClass*>(static_cast<EntData*>(chain->Data(j))))
                loop.push_back(c);
        // Empty chains are dropped because add_loop takes the front curve of any loop with fewer
        // than two curves.
        if (!loop.empty()) loops.push_back(loop);
    }
    return loops;
}

} // namespace

// Works in two passes. The first gives every entity its directory number, because entities refer
// to each other by number. The second fills the parameters, packs them into lines and only then
// writes the directory, which stands before them in the file but needs their line positions.
std::string SURFU_IGESTrimmedText(std::vector<std::vector<CurveClass*>> const& loops2D,
                                  std::vector<std::vector<CurveClass*>> const& loops3D,
                                  NurbSurfClass const& net, short parameterTrims) {
    std::vector<Entry> entries; // in directory order
    long de = 1;
    // An entity takes two directory lines, so numbers run 1, 3, 5 and so on. One parameter loop of
    // four curves gives the surface 1, the curves 3 to 9, the composite 11, the curve on the
    // surface 13 and the trimmed surface 15. The index is returned, not a reference, because the
    // vector may move as it grows.
    auto add = [&](int type) {
        entries.push_back(Entry{type, de, {}, 0, 0});
        de += 2;
        return entries.size() - 1;
    };
    const size_t surface = add(128);
    // Directory numbers of each loop's reference (its single curve or its composite).
    struct LoopRefs {
        std::vector<size_t> curves;
        size_t composite = 0;
        bool hasComposite = false;
        long ref = 0;
    };
    auto add_loop = [&](Loop const& loop) {
        LoopRefs r;
        for (size_t i = 0; i < loop.size(); ++i)
            r.curves.push_back(add(126));
        // A single closed curve is referred to directly. Only two or more need a composite to join
        // them.
        if (loop.size() >= 2) {
            r.composite = add(102);
            r.hasComposite = true;
            r.ref = entries[r.composite].de;
        } else {
            r.ref = entries[r.curves.front()].de;
        }
        return r;
    };
    std::vector<LoopRefs> refs2D, refs3D;
    for (Loop const& l : loops2D)
        refs2D.push_back(add_loop(l));
    // Model-space loops only go with parameter loops of the same number; without them each
    // curve on the surface names its parameter loop alone.
    const bool withModel = !loops3D.empty() && loops3D.size() == loops2D.size();
    std::vector<size_t> onSurface;
    for (size_t m = 0; m < loops2D.size(); ++m) {
        // The model loop is entered just before its curve on the surface, while all parameter
        // loops stand ahead of both.
        if (withModel) refs3D.push_back(add_loop(loops3D[m]));
        onSurface.push_back(add(142));
    }
    size_t trimmed = 0;
    // Without parameter loops the file holds the bare surface, and the model-space loops are not
    // used.
    if (!loops2D.empty()) trimmed = add(144);

    // Parameter data: the surface, every loop curve (parameter loops first), the curves on the
    // surface, the trimmed surface.
    std::vector<size_t> order{surface};
    {
        // References into the entries hold from here on, because no entity is added any more.
        std::vector<std::string>& p = entries[surface].params;
        if (net.nU <= 0) return std::string();
        const long nu = net.nU, nv = net.nV;
        p.push_back("128,");
        p.push_back(Int(nu - 1));
        p.push_back(Int(nv - 1));
        p.push_back(Int(net.degreeU));
        p.push_back(Int(net.degreeV));
        p.push_back(Int(net.formU));
        p.push_back(Int(net.formV));
        // One flag covers both directions, so a net rational in either one is written as rational.
        p.push_back(Int(net.rationalU || net.rationalV ? 0 : 1));
        p.push_back(Int(net.poleU));
        p.push_back(Int(net.poleV));
        for (long i = 0; i < net.knotCountU; ++i)
            p.push_back(Real(net.knotsU[i]));
        for (long i = 0; i < net.knotCountV; ++i)
            p.push_back(Real(net.knotsV[i]));
        // IGES order runs u fastest: net point (i, j) at i + nU * j.
        for (long j = 0; j < nv; ++j)
            for (long i = 0; i < nu; ++i)
                p.push_back(Real(net.weights ? net.weights[i * nv + j] : 1.0));
        // The net itself is stored with v fastest, so the loops are swapped against it. A net of 2
        // by 3 is written in the order 0, 3, 1, 4, 2, 5. Weights and points must follow the same
        // order to stay paired.
        for (long j = 0; j < nv; ++j)
            for (long i = 0; i < nu; ++i)
                Xyz(p, net.points[i * nv + j]);
        // The range below reads the first and last knot of each direction, so both vectors must
        // have at least one.
        if (net.knotCountU < 1 || net.knotCountV < 1) return std::string();
        p.push_back(Real(net.knotsU[0]));
        p.push_back(Real(net.knotsU[net.knotCountU - 1]));
        p.push_back(Real(net.knotsV[0]));
        p.push_back(Real(net.knotsV[net.knotCountV - 1], true));
    }
    // Fills the curves of one loop and then its composite, and adds them to the parameter order.
    // It needs the numbers given in the first pass, since the composite lists its curves by
    // directory number, in loop order.
    auto loop_params = [&](Loop const& loop, LoopRefs const& r) {
        for (size_t i = 0; i < loop.size(); ++i) {
            // A curve without B-spline data would leave the loop open: no file at all.
            if (!CurveParams(loop[i], entries[r.curves[i]].params)) return false;
            order.push_back(r.curves[i]);
        }
        if (r.hasComposite) {
            std::vector<std::string>& p = entries[r.composite].params;
            p.push_back("102,");
            p.push_back(Int(long(r.curves.size())));
            for (size_t c : r.curves)
                p.push_back(Int(entries[c].de));
            CloseLast(p);
            order.push_back(r.composite);
        }
        return true;
    };
    for (size_t m = 0; m < loops2D.size(); ++m)
        if (!loop_params(loops2D[m], refs2D[m])) return std::string();
    // refs3D is empty when the model loops are not used, so loops3D is then never indexed.
    for (size_t m = 0; m < refs3D.size(); ++m)
        if (!loop_params(loops3D[m], refs3D[m])) return std::string();
    for (size_t m = 0; m < onSurface.size(); ++m) {
        std::vector<std::string>& p = entries[onSurface[m]].params;
        p.push_back("142,");
        p.push_back(Int(1));
        p.push_back(Int(entries[surface].de));
        p.push_back(Int(refs2D[m].ref));
        // 0 stands for no model-space curve. The next value names the preferred one, 2 for the
        // model curve and 1 for the parameter curve, so 2 is written only when a model curve
        // exists.
        p.push_back(Int(withModel ? refs3D[m].ref : 0));
        p.push_back(Int(withModel && !parameterTrims ? 2 : 1, true));
        order.push_back(onSurface[m]);
    }
    if (!loops2D.empty()) {
        std::vector<std::string>& p = entries[trimmed].params;
        p.push_back("144,");
        p.push_back(Int(entries[surface].de));
        // The 1 says that an outer boundary is given, and the count after it covers the inner
        // ones. Three loops give 1, 2 and three directory numbers, so the first loop is taken as
        // the outer boundary and the order of the loops matters.
        p.push_back(Int(1));
        p.push_back(Int(long(onSurface.size()) - 1));
        for (size_t o : onSurface)
            p.push_back(Int(entries[o].de));
        CloseLast(p);
        order.push_back(trimmed);
    }

    // Pack the parameter lines.
    std::string paramText;
    long pline = 1;
    for (size_t index : order) {
        Entry& e = entries[index];
        e.paramStart = pline;
        std::string line;
        // Ends one line: data in columns 1 to 64, the owner's directory number in 65 to 72, then P
        // and a line number that runs on through all entities.
        auto flush = [&] {
            char tail[24];
            std::snprintf(tail, sizeof tail, "%8ldP%7ld", e.de, pline++);
            paramText += Pad(line, 64) + tail + "\n";
            line.clear();
        };
        for (std::string const& s : e.params) {
            // A value is never split between lines. Three full-width reals make 48 characters; a
            // fourth would make 64, above the limit of 62, and starts the next line.
            if (!line.empty() && line.size() + s.size() > 62) flush();
            line += s;
        }
        flush();
        e.paramCount = pline - e.paramStart;
    }

    std::string out;
    out += Numbered("trim data in IGES format", 'S', 1);
    // The number before each H is the length of the string after it, as in 7HUnknown, so changing
    // a text means changing its count. The first two strings declare the comma and semicolon used
    // as delimiters throughout. This line already fills all 72 columns.
    out += Numbered("1H,,1H;,22HLanrek Solids 2000 SP1,7HUnknown,4HACIS,17H*IGES writer V5.2,", 'G',
                    1);
    out +=
        Numbered("32,308,15,308,15,7HUnknown,1.,1,4HINCH,1,1.,15H20010605.132048,0.002,", 'G', 2);
    out += Numbered("2886.7513459481,9HAnonymous,8Hdravenco,10,0,15H20010605.132048;", 'G', 3);
    for (Entry const& e : entries) {
        const bool plain = e.type == 126 || e.type == 128 || e.type == 144;
        char a[96], b[96];
        // Nine fields of eight columns make up the 72 of the first directory line. The second has
        // the same width, with 24 columns left blank.
        std::snprintf(a, sizeof a, "%8d%8ld%8d%8d%8d%8d%8d%8d%s", e.type, e.paramStart, 0,
                      plain ? 1 : 0, 0, 0, 0, 0, "00000001");
        std::snprintf(b, sizeof b, "%8d%8d%8d%8ld%8d%24s%8d", e.type, 0, plain ? 4 : 0,
                      e.paramCount, 0, "", 0);
        out += Numbered(a, 'D', e.de);
        out += Numbered(b, 'D', e.de + 1);
    }
    out += paramText;
    char end[96];
    // The closing line repeats the number of lines in each section. As de is the next free
    // directory number, de - 1 is the directory line count: 8 entities end with de at 17 and give
    // 16.
    std::snprintf(end, sizeof end, "S%7dG%7dD%7ldP%7ld", 1, 3, de - 1, pline - 1);
    out += Pad(std::string(end) + std::string(40, ' '), 72) + "T      1\n";
    return out;
}

short WriteIGESTrimmed(FILE* file, std::vector<std::vector<CurveClass*>> const& loops2D,
                       std::vector<std::vector<CurveClass*>> const& loops3D,
                       NurbSurfClass const& net, short parameterTrims) {
    if (!file) return 0;
    const std::string text = SURFU_IGESTrimmedText(loops2D, loops3D, net, parameterTrims);
    const bool ok = !text.empty() && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close comes first in the test, so the file is closed even after a failed write, and an
    // error while flushing also counts as failure.
    return std::fclose(file) == 0 && ok ? 1 : 0;
}

ASurfClass* GetSurface(FileNameSpec& file, short& failed) {
    failed = 1;
    kvoList read;
    if (!IGES_ReadList(file, read)) return nullptr;
    ASurfClass* first = nullptr;
    // The first surface passes to the caller. Every other entity is deleted here, later surfaces
    // included, since nothing else takes them over.
    for (long i = 0; i < read.Qty(); ++i) {
        auto* e = static_cast<EntData*>(read.Data(i));
        if (!first && e && e->m_flags.type == ENT_ASURF)
            first = static_cast<ASurfClass*>(e);
        else
            delete e;
    }
    if (first) failed = 0;
    return first;
}

short SURFU_MakeSurface(NurbSurfClass& net, kvoList* trims2D, kvoList* trims3D,
                        ASurfClass** surface, short parameterTrims) {
    if (surface) *surface = nullptr;
    if (!surface || net.nU <= 0 || net.nV <= 0 || !net.points) return 0;
    // The name is fixed, so each call overwrites the file of the one before.
    const std::string path = FILE_BuildTempFile("trim.log");
    if (path.empty()) return 0;
    const std::vector<Loop> loops2D = SortLoops(trims2D);
    const std::vector<Loop> loops3D = SortLoops(trims3D);
    FILE* f = std::fopen(path.c_str(), "w+");
    if (!f) return 0;
    if (!WriteIGESTrimmed(f, loops2D, loops3D, net, parameterTrims)) {
        // An empty or partly written file is removed, whereas a complete one stays even when no
        // surface can be read from it.
        std::remove(path.c_str());
        return 0;
    }
    FileNameSpec spec(path.c_str());
    short failed = 1;
    *surface = GetSurface(spec, failed);
    return *surface ? 1 : 0;
}
