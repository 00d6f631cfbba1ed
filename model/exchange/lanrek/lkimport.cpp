// The legacy import: records of a legacy family file converted into entities.
#include "model/exchange/lanrek/lkimport.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimradial.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/isolines.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/exchange/importreport.h"
#include "model/exchange/lanrek/lkannot.h"
#include "model/exchange/lanrek/lkdocument.h"
#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkfreeform.h"
#include "model/exchange/lanrek/lkio.h"
#include "model/exchange/lanrek/lksections.h"
#include "model/exchange/lanrek/lktables.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_stitch.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/modeler/geifacets.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

bool lanrekread_Importing = false;

namespace {
std::string gLastReport;
// Instances without a name are named from a counter that runs for the whole session.
long gSymbolCounter = 1;
} // namespace

const std::string& LANREK_LastImportReport() {
    return gLastReport;
}

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int32_t kMaxViews = 99999;
constexpr unsigned char kAngularSubtype = 83;
constexpr short kLinkSolidFaces = 63;    // a healed solid and the surfaces it was sewn from
constexpr short kLinkProfileCurves = 77; // a surface and the model curves that bound it

Pt3D P(const double* d) {
    return Pt3D(d[0], d[1], d[2]);
}
Pt3D Sc(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
double Dot3(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(Dot3(v, v));
    return l > 0 ? Sc(v, 1.0 / l) : v;
}
bool SamePoint(const double* a, const double* b) {
    return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6 &&
           std::fabs(a[2] - b[2]) < 1e-6;
}

// The meeting point of the lines a-b and c-d (within tol of both), 0 for parallel lines or lines
// that pass each other.
bool LinesMeet(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d, double tol, Pt3D* out) {
    const Pt3D u = b - a, v = d - c, w = a - c;
    const double uu = Dot3(u, u), uv = Dot3(u, v), vv = Dot3(v, v), uw = Dot3(u, w),
                 vw = Dot3(v, w);
    const double det = uu * vv - uv * uv;
    if (uu == 0 || vv == 0 || std::fabs(det) <= 1e-12 * uu * vv) return false;
    const double s = (uv * vw - vv * uw) / det, t = (uu * vw - uv * uw) / det;
    const Pt3D p = a + Sc(u, s), q = c + Sc(v, t);
    if (std::sqrt(Dot3(p - q, p - q)) > tol) return false;
    *out = Sc(p + q, 0.5);
    return true;
}

// The pen arrow of one end from a legacy arrow kind and size.
void SetArrows(EntData* e, uint16_t word, float size) {
    const lkPenArrow a = lkArrowFromLegacy(word & 0xFF, size);
    pwLineFont& pen = e->m_flags.pen;
    if (word & LK_ARROW_START) {
        pen.SetArrowWidth(a.width).SetArrowLength(a.length);
        pen.SetArrowStart(a.style).ShowArrowStart(1);
    }
    if (word & LK_ARROW_END) {
        pen.SetArrowWidth(a.width).SetArrowLength(a.length);
        pen.SetArrowEnd(a.style).ShowArrowEnd(1);
    }
}

// The line style of a line-font name in the system's font table; 0 when unknown.
unsigned char LineStyleOfName(const char* name) {
    if (!name || !*name) return 0;
    const std::vector<LineFontEntry>& t = LFM_Table();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (std::strcmp(t[i].name, name) == 0) return static_cast<unsigned char>(i);
    return 0;
}

class Importer : public lkDrawing {
public:
    explicit Importer(const lkImportOptions& options) : m_options(options) {}
    ~Importer() override { Discard(); }

    // Layer table.
    bool DisplayAllLayers() override { return m_options.displayAllLayers != 0; }
    bool SetsWorkLayer() override { return m_setsWorkLayer; }
    int CreateLayer(const char* name, short visible, unsigned char colorIndex) override {
        if (!layerlist || !m_options.createLayers) return -1;
        unsigned short id = layerlist->FindByNameUser(name, 1, 0);
        if (id == LAYER_NONE) {
            id = layerlist->AddLayerUser(name, 0, 0);
            if (id == LAYER_NONE) return -1;
            m_createdLayers.push_back(id);
            if (colorIndex != 255) {
                layerlist->SetColor(id, colorIndex);
                layerlist->SetUseColor(id, 1);
            }
        }
        layerlist->SetVisible(id, visible);
        return id;
    }
    void WorkLayer(const char* name) override {
        if (!layerlist) return;
        const unsigned short id = layerlist->FindByNameUser(name, 1, 0);
        if (id != LAYER_NONE) layerlist->SetWork(id);
    }
    void PartOfSymbol(bool on) override { m_partOfSymbol = on; }
    EntData* Symbol(lkSymbolEntry& entry, EntData* group) override;
    EntData* BeginGroup() override;
    void EndGroup(EntData* group) override;
    void ViewDefinition(lkViewDef& definition) override;
    void Skipped(const char* className) override {
        NotConverted(className && *className ? className : "unknown", true);
    }

    void Object(gobject& r) override;
    void BeginMembers(gobject& r) override;
    void EndMembers(gobject& r) override;
    void BeginMember() override;
    void EndMember(int classId) override;
    void MembersCut(int32_t missing) override;
    void PartlyRead(int classId, long length, long read) override;
    // Trim curves are curves of the surface's parameter plane: collected for the surface the
    // record makes, except those of regions the file marks ignored.
    void BeginTrim(lkNurbSurf&) override {
        ++m_inTrim;
        m_ignoreRegion = false;
    }
    void TrimLoop(lkNurbSurf&, int flags) override { m_ignoreRegion = (flags & 1) != 0; }
    void EndTrim(lkNurbSurf&) override { --m_inTrim; }

    // Reads the document stream. A stream that stops before its end keeps what it converted
    // and counts the records it promised but did not hold.
    void ReadDocument(io_buf* io);
    bool CutShort() const { return m_cutShort; }
    long LeftOut() const { return m_leftOut; }
    // The bytes of the object area past what the document's counts read.
    long Unreached() const { return m_unreached; }
    // The document's objects: what came in, what was not converted, by kind.
    FILE_ImportReport& Tally() { return m_report; }
    // Scales and inserts what was collected, or discards it when the file was damaged.
    void Finish(bool damaged);
    void SetWorkLayerOption(bool on) { m_setsWorkLayer = on; }
    // What could not be converted, by kind, in one line; empty when everything was.
    std::string Report() const;

private:
    // Where an entity's record stands in the file: its model, object and member (from 1; 0
    // none), for what is told of it.
    struct Place {
        int32_t model = 0, object = 0, member = 0;
    };
    struct Item {
        EntData* entity;
        uint32_t tag;
        Place place{};
    };
    Place Here() const {
        return {m_model + 1, m_object, m_members.empty() ? 0 : m_members.back().index};
    }
    // "model 1, object 6, member 3"; "the file's tables" for the sections read before the
    // objects (a group of the symbol table), with the member when there is one.
    static std::string Where(const Place& p);
    // Objects whose view number names no sheet view of their model, once all sheets are read.
    void TellUnshown(const std::vector<std::pair<int32_t, uint32_t>>& views);

    void SetEntityValues(EntData* e, const gobject& h);
    void LineAdd(const lkLine& r);
    void ChainAdd(const lkChain& r);
    void ArcAdd(const lkArc& r, unsigned char kind);
    void EllipseAdd(const lkEllipse& r);
    void TextEdAdd(const lkText& r);
    bool SplineAdd(const lkSpline& r, const gobject& header);
    void DimAdd(DimenClass* d, const lkDimen& r, const double (*points)[3], int count,
                Pt3D const& xAxis, Pt3D const& yAxis);
    void LdimAdd(const lkLDimen& r);
    void RdimAdd(const lkRDimen& r);
    void AdimAdd(const lkADimen& r);
    void NurbSurfAdd(const lkNurbSurf& r);
    void InstAdd(const lkInstance& r);
    void LightAdd(const lkLight& r);
    void SheetView(const lkDocView& v, int version);
    void NotConverted(const std::string& kind, bool recordClass = false) {
        ++m_notConverted[kind];
        ++m_notConvertedCount;
        m_report.LeftOut(recordClass ? "records of the class \"" + kind + "\"" : Plural(kind));
    }
    // "symbol instance without its symbol": "symbol instances without their symbol".
    static std::string Plural(std::string kind) {
        std::size_t at = kind.find(" without ");
        if (at == std::string::npos) at = kind.find(" of ");
        if (at == std::string::npos) at = kind.size();
        kind.insert(at, "s");
        if (const std::size_t its = kind.find(" its ", at); its != std::string::npos)
            kind.replace(its, 5, " their ");
        return kind;
    }
    // What the objects read so far gave: entities, named views, or kinds not converted.
    std::size_t Produced() const {
        std::size_t faces = 0;
        for (const OpenVolume& v : m_volumes)
            faces += v.faces.size();
        return m_list.size() + m_symbolParts.size() + m_namedViews.size() + m_notConvertedCount +
               faces;
    }
    void Discard();

    lkImportOptions m_options;
    bool m_setsWorkLayer = true;
    bool m_cutShort = false;
    long m_leftOut = 0;
    long m_unreached = 0;
    io_buf* m_io = nullptr;
    std::vector<Item> m_list;           // the import list, in creation order
    std::vector<EntData*> m_viewCopies; // copies shown by drawing views
    // Named views of the view definitions, handed to the drawing with the entities.
    struct NamedView {
        std::string name;
        Pt3D eye, target, up;
    };
    std::vector<NamedView> m_namedViews;
    std::vector<unsigned short> m_createdLayers;
    int m_model = 0;
    int32_t m_object = 0; // the object of the model being read, from 1; 0 outside them
    // The containers being read, innermost last: the member being read and what the objects
    // read had given before it.
    struct OpenMembers {
        int32_t index;
        std::size_t before;
    };
    std::vector<OpenMembers> m_members;
    int m_layerNumber = -1;
    bool m_firstModel = true;
    // Groups being read, innermost last, with the members each received.
    struct OpenGroup {
        GroupClass* group;
        std::vector<EntData*> members;
    };
    std::vector<OpenGroup> m_groups;
    bool m_partOfSymbol = false;
    // What the symbol table makes: definitions and their members, kept off the model's list so
    // that sheet views never show them; inserted with the rest.
    std::vector<EntData*> m_symbolParts;
    std::size_t m_symbolStart = 0; // the first part of the symbol being read
    // The symbol table's groups not yet handed to Symbol (a damaged entry never is).
    std::vector<GroupClass*> m_tableGroups;
    void DropTableGroups();
    kvoList m_definitions;
    std::map<std::string, long> m_notConverted;
    std::size_t m_notConvertedCount = 0;
    FILE_ImportReport m_report{SS_Text(kStr5004_ImportingLanrek3D).c_str()};
    int m_inTrim = 0;
    bool m_ignoreRegion = false;
    std::vector<EntData*> m_trimCurves; // the record being read
    // Volumes being read, innermost last: their curves, and their surfaces each with its trim
    // curves. The surfaces are only the input of the volume's final surfaces.
    struct OpenVolume {
        std::vector<EntData*> curves;
        std::vector<std::pair<EntData*, std::vector<EntData*>>> faces;
    };
    std::vector<OpenVolume> m_volumes;
    std::vector<EntData*> m_faceTrims; // handed from the surface record to its volume
    void VolumeEnd(const gobject& r);
    ASurfClass* TrimmedSurface(ASurfClass* surface, std::vector<EntData*>& trims, uint32_t tag);
};

void Importer::SetEntityValues(EntData* e, const gobject& h) {
    if (!e) return;
    if (m_inTrim > 0) {
        // A trim is made of curves: a group there brought its members already, and holds none.
        if (m_ignoreRegion || e->ClassType() != ENT_CLASS_CURVE ||
            std::find(m_trimCurves.begin(), m_trimCurves.end(), e) != m_trimCurves.end())
            delete e;
        else
            m_trimCurves.push_back(e);
        return;
    }
    pwLineFont& pen = e->m_flags.pen;
    unsigned char rgb[3];
    lkColorRGB(h.color > 64 ? 0 : h.color, rgb);
    pen.SetRGB(RGB8(rgb[0], rgb[1], rgb[2]));
    if (h.classId != LKC_NURBSURF) {
        const int pattern = h.Pattern();
        if (pattern <= 12) pen.SetLineStyle(LineStyleOfName(lkFontName(pattern)));
        pen.SetWidth(lkWidthInch(h.Weight()));
    }
    if (h.flags & LK_FLAG_LOCKED) e->m_flags.locked = 1;
    if (h.flags & LK_FLAG_POINTS) e->m_flags.displayBits |= ENT_SHOW_POINTS;
    if (m_options.createLayers) {
        int layer = m_layerNumber;
        if (layer == -1)
            layer = m_io && h.layer < m_io->layerMap.size() ? m_io->layerMap[h.layer] : 0;
        // Layer 0 is the root, which holds no entities: the entity keeps the work layer.
        if (layer > 0) e->m_flags.layerId = static_cast<uint16_t>(layer);
    }
    if (!m_groups.empty()) {
        OpenGroup& g = m_groups.back();
        GROUP_AddMember(g.group, e);
        g.members.push_back(e);
    }
    if (m_partOfSymbol) {
        // The symbol definition takes it through its group.
        m_symbolParts.push_back(e);
        return;
    }
    if (!m_volumes.empty()) {
        if (e->m_flags.IsType(ENT_ASURF)) {
            m_volumes.back().faces.emplace_back(e, std::move(m_faceTrims));
            m_faceTrims.clear();
            return;
        }
        if (e->ClassType() == ENT_CLASS_CURVE) m_volumes.back().curves.push_back(e);
    }
    m_list.push_back({e, (uint32_t(m_model) << 16) | h.tag, Here()});
}

void Importer::LineAdd(const lkLine& r) {
    EntData* e = nullptr;
    if (SamePoint(r.start, r.end)) {
        e = new PointClass(P(r.start));
    } else if (r.color == 6 && r.layer == 0) {
        auto* line = new LineClass(P(r.start), P(r.end));
        line->m_flags.SetSubType(ENT_SUB_CONSTRUCTION);
        line->Regen();
        e = line;
    } else {
        e = new LineClass(P(r.start), P(r.end));
        SetArrows(e, r.arrows, r.arrowSize);
    }
    SetEntityValues(e, r);
}

void Importer::ChainAdd(const lkChain& r) {
    const int n = r.Count();
    for (int i = 1; i < n; ++i)
        SetEntityValues(
            new LineClass(P(&r.points[std::size_t(3 * (i - 1))]), P(&r.points[std::size_t(3 * i)])),
            r);
}

void Importer::ArcAdd(const lkArc& r, unsigned char kind) {
    if (std::fabs(r.radius) < 1e-6) {
        SetEntityValues(new PointClass(P(r.center)), r);
        return;
    }
    double s[3], m[3], q[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = std::fabs(r.start[i]) < 1e-14 ? 0 : r.start[i];
        m[i] = std::fabs(r.center[i]) < 1e-14 ? 0 : r.center[i];
        q[i] = std::fabs(r.quarter[i]) < 1e-14 ? 0 : r.quarter[i];
    }
    Pt3D n = (P(s) - P(m)) ^ P(q);
    if (std::fabs(n.x) > 1e12 || std::fabs(n.y) > 1e12 || std::fabs(n.z) > 1e12) return;
    if (Dot3(n, n) == 0.0) return;
    n = Unit(n);
    unsigned char subtype = kind;
    if (r.flags & LK_FLAG_CLOSED) subtype = kind == 8 ? 3 : kind == 9 ? 2 : kind;
    auto* c = new CircleClass(subtype, P(r.further), P(m), P(s), P(r.end), n);
    if (c->Radius() == 0.0) {
        delete c;
        return;
    }
    SetArrows(c, r.arrows, r.arrowSize);
    SetEntityValues(c, r);
}

void Importer::EllipseAdd(const lkEllipse& r) {
    const Pt3D a(r.matrix[0], r.matrix[3], r.matrix[6]);
    const Pt3D b(r.matrix[1], r.matrix[4], r.matrix[7]);
    const Pt3D m(r.matrix[2], r.matrix[5], r.matrix[8]);
    const Pt3D e = Unit(a), f = Unit(b);
    const Pt3D g = Unit(e ^ f);
    if (Dot3(g, g) == 0.0) return;
    const Pt3D c0 = m - a - b, c1 = m + a - b, c2 = m + a + b;
    const double theta = V3_3PtAngle(c0, c1, c2, g);
    auto* el = new EllipseClass();
    el->XAxis(e);
    el->YAxis(f);
    if (std::fabs(theta - 90.0) >= 3.6e-5 && std::fabs(theta - 270.0) >= 3.6e-5) {
        // The corners in this order turn from A towards B, so the ellipse runs as the record.
        const Pt3D pts[3] = {c2, c1, c0};
        el->m_flags.SetSubType(4);
        el->AssignPts(pts, 3);
    } else {
        const bool fromCentre = r.values[0] & 1;
        const Pt3D pts[2] = {fromCentre ? m : c0, c2};
        el->m_flags.SetSubType(fromCentre ? 6 : 1);
        el->AssignPts(pts, 2);
    }
    el->Angles(0, 360);
    if (!el->Regen()) {
        delete el;
        return;
    }
    // The record's angles are parameters over its two semi-axes: the point at t is
    // M + A cos t + B sin t. The ellipse measures its angles over the axes it derived (the
    // principal ones, for oblique semi-axes), so each end is carried over as that point.
    const double t0 = double(r.startAngle), t1 = double(r.endAngle);
    const double sweep = std::fabs(t1 - t0) * kRadToDeg;
    if (sweep > 1e-9 && sweep < 360.0 - 1e-9) {
        auto angleOf = [&](double t) {
            return el->EccentricAngle(m + Sc(a, std::cos(t)) + Sc(b, std::sin(t)));
        };
        double s = angleOf(t0), t = angleOf(t1);
        // Axes derived the other way round run the arc backwards.
        if (Dot3(el->Normal(), g) < 0) std::swap(s, t);
        if (s >= 360.0) s -= 360.0;
        if (t <= s) t += 360.0;
        el->Angles(s, t);
        if (!el->Regen()) {
            delete el;
            return;
        }
    }
    SetEntityValues(el, r);
}

void Importer::TextEdAdd(const lkText& r) {
    const double* t = r.transform;
    const Pt3D xAxis(t[0], t[4], t[8]), yAxis(t[1], t[5], t[9]), normal(t[2], t[6], t[10]);
    const Pt3D origin(t[3], t[7], t[11]);
    const Pt3D anchor = P(r.vector);
    const double box = static_cast<double>(r.frameWidth);
    double sum = 0, fallback = 1.0;
    for (const lkParagraph& line : r.paragraphs) {
        const lkStyle* ch =
            !line.runs.empty() && line.runs[0].style ? line.runs[0].style.get() : nullptr;
        if (line.text.empty()) {
            if (ch) sum += ch->height;
            continue;
        }
        auto* text = new TextClass();
        text->m_normal = Unit(normal);
        std::strncpy(text->m_text, line.text.c_str(), sizeof text->m_text - 1);
        text->AssignPts(&anchor, 1);
        if (ch) {
            text->SetTextType(ch->fontId < 0 ? 0 : ch->fontId);
            double h = ch->height;
            if (h < 0 || h > 2147483647.0) h = fallback;
            text->m_height = static_cast<float>(h);
            if (sum == 0) fallback = h;
            sum += h;
            if (line.style) {
                Pt3D base = origin - Sc(yAxis, sum);
                const double w = text->GetTextWidth();
                if (line.style->alignment == 1) base = base + Sc(xAxis, box - w);
                if (line.style->alignment == 2) base = base + Sc(xAxis, box * 0.5 - w * 0.5);
                text->SetPts(0, base);
                text->m_style = static_cast<unsigned char>(ch->styleBits & 0xFF);
            }
        }
        Pt3D u, v;
        GEOMU_AxisFromNormal(text->m_normal, &u, &v);
        text->m_angle = static_cast<float>(V3_3PtAngle(u, Pt3D(0, 0, 0), xAxis, text->m_normal));
        // An unturned text of a font that is no outline font takes the system's outline font.
        if (std::fabs(text->m_angle) < 3.6e-5 && !text->IsTrueType())
            text->SetTextType(SYS_GetTrueTypeFont());
        text->Regen();
        SetEntityValues(text, r);
    }
}

bool Importer::SplineAdd(const lkSpline& r, const gobject& header) {
    const std::vector<double> pts = lkSplinePoints(r);
    const int n = static_cast<int>(pts.size() / 3);
    std::vector<Pt3D> points;
    points.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        points.push_back(P(&pts[std::size_t(3 * i)]));
    EntData* e = nullptr;
    switch (lkSplineClassify(r)) {
    case lkSplineKind::Line:
        if (n < 2) return false;
        e = new LineClass(points[0], points[1]);
        break;
    case lkSplineKind::FittedCurve: {
        // A rational cubic: fitted from the B-spline through its control points; only the
        // fitted curve is kept.
        BSplClass through(points.data(), n, 1);
        CurveClass* fitted = nullptr;
        if (!through.Regen() || !CRVFit_ConvertCurve(&through, &fitted, 0) || !fitted) {
            delete fitted;
            return false;
        }
        e = fitted;
        break;
    }
    case lkSplineKind::Interpolating:
    case lkSplineKind::ControlPoints: {
        // Through-points (the slope points follow, not set), or control points of a uniform
        // clamped cubic.
        const unsigned char subtype = lkSplineClassify(r) == lkSplineKind::ControlPoints ? 3 : 1;
        auto* b = new BSplClass(points.data(), n, subtype);
        if (!b->Regen()) {
            delete b;
            return false;
        }
        e = b;
        break;
    }
    case lkSplineKind::Nurbs: {
        // The explicit NURBS data of a control-point B-spline.
        const int k = r.order;
        if (static_cast<int>(r.knots.size()) < n + k || static_cast<int>(r.w.size()) < n)
            return false;
        // A record in Bezier form holds its breakpoints, not a knot vector: each inner
        // breakpoint stands for a knot of multiplicity k - 1, the ends for k.
        std::vector<double> knots(r.knots.begin(), r.knots.begin() + n + k);
        // (The reader gives records of 3, 5 and 7 points their full knot vector already.)
        if ((r.splineFlags & 2) && n != 3 && n != 5 && n != 7) {
            const int p = k - 1, segments = (n - 1) / p;
            if (p < 1 || segments * p + 1 != n || r.lastKnot != segments ||
                static_cast<int>(r.knots.size()) <= segments)
                return false;
            knots.assign(std::size_t(k), 0.0);
            for (int j = 1; j < segments; ++j)
                knots.insert(knots.end(), std::size_t(p), r.knots[std::size_t(j)]);
            knots.insert(knots.end(), std::size_t(k), 1.0);
        }
        auto* b = new BSplClass(points.data(), n, 3);
        b->S4 = BSplClass::kExplicitNurbs;
        b->m_degree = static_cast<short>(k - 1);
        b->m_knots = knots;
        b->m_weights.assign(r.w.begin(), r.w.begin() + n);
        if (!b->Regen()) {
            delete b;
            return false;
        }
        e = b;
        break;
    }
    case lkSplineKind::None:
        return false;
    }
    SetEntityValues(e, header);
    return true;
}

// The settings every dimension kind takes from the common part and tail of its record.
void DimSettings(const lkDimen& r, DimenClass* d) {
    d->TolLower(r.tolLower);
    d->TolUpper(r.tolUpper);
    d->DimNumDecimals(r.decimals);
    d->TolNumDecimals(r.tail.tolDecimals);
    d->ArrowType(static_cast<unsigned char>(r.arrowKind + 1));
    d->ArrowHeight(r.tail.arrowHeight, 1);
    d->ArrowWidth(r.tail.arrowWidth, 1);
    d->DimLeadingZeros(r.tail.zeros & 1 ? 1 : 0);
    d->DimTrailingZeros(r.tail.zeros & 2 ? 1 : 0);
    d->TolLeadingZeros(r.tail.zeros & 4 ? 1 : 0);
    d->TolTrailingZeros(r.tail.zeros & 8 ? 1 : 0);
    if (r.textObject && !r.textObject->paragraphs.empty() &&
        !r.textObject->paragraphs[0].runs.empty() && r.textObject->paragraphs[0].runs[0].style) {
        const lkStyle& ch = *r.textObject->paragraphs[0].runs[0].style;
        d->TextHeight(ch.height, 1);
        d->SetFont(ch.fontId < 0 ? 0 : ch.fontId);
        d->SetStyle(static_cast<short>(ch.styleBits & 0xFF));
    }
    // The record's text is a template: what stands before its '#' is the prefix (item 6), what
    // follows it the suffix (item 5).
    const std::string text = r.text.c_str();
    const std::size_t hash = text.find('#');
    const std::string prefix = text.substr(0, hash);
    if (!prefix.empty()) d->SetTextStr(6, prefix.c_str());
    if (hash != std::string::npos && hash + 1 < text.size())
        d->SetTextStr(5, text.substr(hash + 1).c_str());
    d->TextPlacement(static_cast<unsigned char>(r.tail.placement == 1   ? 3
                                                : r.tail.placement == 2 ? 4
                                                                        : 1));
    static const short kTolerance[9] = {1, 2, 13, 5, 6, 7, 8, 3, 4};
    d->ToleranceType(r.tolKind >= 0 && r.tolKind <= 8 ? kTolerance[r.tolKind] : 1);
}

Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return a ^ b;
}

} // namespace

namespace {

// ldimAdd, rdimAdd and adimAdd end here: points, axes, the common settings, regeneration.
void Importer::DimAdd(DimenClass* d, const lkDimen& r, const double (*points)[3], int count,
                      Pt3D const& xAxis, Pt3D const& yAxis) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < count; ++i)
        pts.push_back(P(points[i]));
    d->AssignPts(pts.data(), count);
    d->SetAxis(xAxis, yAxis);
    DimSettings(r, d);
    if (d->m_flags.IsSubType(255) >= 77 && d->m_flags.IsSubType(255) <= 79)
        DIMEN_UpdateFirstOffset(d);
    d->Regen();
    SetEntityValues(d, r);
}

void Importer::LdimAdd(const lkLDimen& r) {
    unsigned char subtype = 0;
    switch (r.linearKind) {
    case 0:
        subtype = 78;
        break;
    case 1:
        subtype = 77;
        break;
    case 2:
        subtype = 79;
        break;
    case 4:
        subtype = r.further[0] != 0 ? 77 : r.further[1] != 0 ? 78 : 0;
        break;
    case 5:
        subtype = r.further[0] != 0 ? 96 : r.further[1] != 0 ? 97 : 0;
        break;
    default:
        break;
    }
    if (subtype == 0) {
        NotConverted("linear dimension");
        return;
    }
    auto* d = new HVPDim();
    d->m_flags.SetSubType(subtype);
    if (r.linearKind == 4) {
        d->WitnessStart(r.witnessFlags & 1 ? 1 : 0);
        d->WitnessEnd(r.witnessFlags & 2 ? 1 : 0);
        d->WitnessGap(r.witnessGap, 1);
        d->WitnessOver(r.witnessExtension, 1);
        d->DimLineInside(r.dimLineInside);
    }
    DimAdd(d, r, r.points, 3, P(r.axis[0]), P(r.axis[1]));
}

void Importer::RdimAdd(const lkRDimen& r) {
    auto* d = new RadialDimen();
    d->m_flags.SetSubType(static_cast<unsigned char>(92 + (r.radialFlags & 3)));
    // Records up to version 2 hold no axes: the constructor's stand.
    const Pt3D a1 = P(r.axis1), a2 = P(r.axis2);
    DimAdd(d, r, r.points, 3, a2, Cross(a1, a2));
}

void Importer::AdimAdd(const lkADimen& r) {
    const double(*q)[3] = r.points;
    Pt3D p0 = P(q[5]), p1 = P(q[1]), p2 = P(q[5]), p3 = P(q[2]);
    Pt3D vertex;
    if (!LinesMeet(p0, p1, p2, p3, 1e-4, &vertex)) {
        p1 = P(q[3]);
        p3 = P(q[4]);
        if (!LinesMeet(p0, p1, p2, p3, 1e-4, &vertex)) {
            NotConverted("angular dimension");
            return;
        }
    }
    if (V3_3PtAngle(p1, vertex, p3, P(q[6])) > 180.0) {
        std::swap(p0, p2);
        std::swap(p1, p3);
    }
    const double pts[6][3] = {{p0.x, p0.y, p0.z},          {p1.x, p1.y, p1.z},
                              {p2.x, p2.y, p2.z},          {p3.x, p3.y, p3.z},
                              {q[0][0], q[0][1], q[0][2]}, {q[0][0], q[0][1], q[0][2]}};
    auto* d = new DimenClass();
    d->m_flags.SetSubType(kAngularSubtype);
    DimAdd(d, r, pts, 6, P(q[7]), Cross(P(q[6]), P(q[7])));
}

void Importer::InstAdd(const lkInstance& r) {
    std::string name = r.name.c_str();
    if (name.empty()) name = "Symbol_" + std::to_string(gSymbolCounter++);
    const double* t = r.transform;
    // Rotation and shear are not carried: the insertion point and the scales only.
    const Pt3D at(t[3], t[7], t[11]), scale(t[0], t[5], t[10]);
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    SymbolClass* instance = nullptr;
    if (!pw_FindBlock(buf.data(), reinterpret_cast<long>(&m_definitions)) ||
        pw_SymbolInstance(buf.data(), at, scale, 0.0, &instance,
                          reinterpret_cast<long>(&m_definitions)) != 0 ||
        !instance) {
        delete instance;
        NotConverted("symbol instance without its symbol");
        return;
    }
    instance->Regen();
    SetEntityValues(instance, r);
}

void Importer::LightAdd(const lkLight& r) {
    const unsigned char kind = r.kind == 0 ? 4 : r.kind == 1 ? 1 : r.kind == 3 ? 2 : 0;
    LightClass* light = nullptr;
    if (pw_Light(P(r.position), P(r.aim), kind, r.color[0], r.color[1], r.color[2], r.intensity,
                 &light) != 0 ||
        !light) {
        NotConverted("light");
        return;
    }
    SetEntityValues(pw_LightEntity(light), r);
}

// A boundary row or column of a net: a point when its points all coincide, else a B-spline of
// them as control points; null when neither can be had.
EntData* GetSpline(Pt3D* points, long n) {
    if (!points || n < 1) return nullptr;
    bool onePoint = true;
    for (long i = 0; i + 1 < n && onePoint; ++i)
        onePoint = (points[i + 1] - points[i]).length() <= kLkNetCoincident;
    EntData* e = onePoint ? static_cast<EntData*>(new (std::nothrow) PointClass(points[0]))
                          : new (std::nothrow) BSplClass(points, n, 3);
    if (e && !e->Regen()) {
        delete e;
        return nullptr;
    }
    return e;
}

ASurfClass* RepairedNetSurface(std::vector<Pt3D> grid, int nU, int nV) {
    if (!lkRepairNet(grid, nU, nV)) return nullptr;
    std::vector<Pt3D> firstCol, lastCol;
    for (int i = 0; i < nU; ++i) {
        firstCol.push_back(grid[std::size_t(i * nV)]);
        lastCol.push_back(grid[std::size_t(i * nV + nV - 1)]);
    }
    EntData* bounds[4] = {GetSpline(&grid[0], nV), GetSpline(&grid[std::size_t((nU - 1) * nV)], nV),
                          GetSpline(firstCol.data(), nU), GetSpline(lastCol.data(), nU)};
    ASurfClass* surface = nullptr;
    if (bounds[0] && bounds[1] && bounds[2] && bounds[3]) {
        kvoList rows, columns;
        rows.Add(bounds[0]);
        rows.Add(bounds[1]);
        columns.Add(bounds[2]);
        columns.Add(bounds[3]);
        surface = new (std::nothrow) ASurfClass();
        if (surface && !GEI_NetSurface(&rows, &columns, surface, 0)) {
            GEI_Delete(surface);
            delete surface;
            surface = nullptr;
        }
    }
    for (EntData* b : bounds)
        delete b;
    return surface;
}

void Importer::NurbSurfAdd(const lkNurbSurf& r) {
    std::vector<EntData*> trims = std::move(m_trimCurves);
    m_trimCurves.clear();
    struct TrimsGo {
        std::vector<EntData*>& list;
        ~TrimsGo() {
            for (EntData* c : list)
                delete c;
        }
    } trimsGo{trims};
    const bool rational = r.surfFlags & 1;
    const long nu = std::max(0, r.countU), nv = std::max(0, r.countV);
    const std::size_t n = std::size_t(nu) * std::size_t(nv);
    if (r.points.size() < 3 * n || r.weights.size() < n) return;
    // The record holds weighted coordinates; the NURBS exchange takes plain points.
    std::vector<Pt3D> points;
    std::vector<double> weights;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        double w = r.weights[i];
        if (w == 0.0) w = 1.0;
        const double f = rational ? 1.0 / w : 1.0;
        points.emplace_back(r.points[3 * i] * f, r.points[3 * i + 1] * f, r.points[3 * i + 2] * f);
        weights.push_back(rational ? w : 1.0);
    }
    std::vector<double> knotsU = r.knotsU, knotsV = r.knotsV;
    auto* surface = new ASurfClass();
    surface->m_flags.SetSubType(225);
    if (!GEI_ControlPtsToSurf(r.orderU - 1, rational, nu, long(knotsU.size()), knotsU.data(),
                              r.orderV - 1, rational, nv, long(knotsV.size()), knotsV.data(),
                              points.data(), weights.data(), surface, 1)) {
        delete surface;
        return;
    }
    // A surface the modeler's check refuses is rebuilt through the boundaries of its repaired
    // grid; when that cannot be done it is reported, not kept broken.
    if (!GEI_CheckValidEntity(surface)) {
        GEI_Delete(surface);
        delete surface;
        surface = RepairedNetSurface(points, int(nu), int(nv));
        if (!surface) {
            NotConverted("invalid surface");
            return;
        }
        surface->m_flags.SetSubType(225);
    }
    surface->m_isoU = ENT_IsoLineCount(r.isoU > 0 ? long(r.isoU) - 2 : 0);
    surface->m_isoV = ENT_IsoLineCount(r.isoV > 0 ? long(r.isoV) - 2 : 0);
    if (!m_volumes.empty() && m_inTrim == 0) {
        // The volume trims its faces once it has all its curves. Trims a face before this one
        // did not take (a surface of a symbol's part) are not the volume's.
        for (EntData* c : m_faceTrims)
            delete c;
        m_faceTrims = std::move(trims);
        trims.clear();
        SetEntityValues(surface, r);
        return;
    }
    SetEntityValues(surface, r);
    if (trims.empty() || m_list.empty() || m_list.back().entity != surface) return;
    if (ASurfClass* trimmed = TrimmedSurface(surface, trims, m_list.back().tag)) {
        // The trimmed surface takes the untrimmed one's place in the import list.
        for (Item& item : m_list)
            if (item.entity == surface) item.entity = trimmed;
        GEI_Delete(surface);
        delete surface;
    }
}

// lanrekread_CreateProfSurfFrom2DCurves: the surface trimmed by curves of its parameter plane;
// the model curves the trimming makes join the import list, held by the new surface. Null when
// the modeler makes nothing.
ASurfClass* Importer::TrimmedSurface(ASurfClass* surface, std::vector<EntData*>& trims,
                                     uint32_t tag) {
    if (trims.empty()) return nullptr;
    kvoList uv, produced;
    for (EntData* c : trims)
        uv.Add(c);
    auto* result = new ASurfClass();
    if (!PROF_ProfileFromUVCurves(surface, &uv, &produced, result, 1)) {
        // The model curves made on the way are ours, trimmed surface or not.
        for (long i = 0; i < produced.Qty(); ++i) {
            auto* e = static_cast<EntData*>(produced.Data(i));
            GEI_Delete(e);
            delete e;
        }
        GEI_Delete(result);
        delete result;
        return nullptr;
    }
    ENTU_CopyLayerFonts(surface, result);
    // A base the modeler cannot trim comes back whole: it keeps its kind.
    if (result->m_flags.IsSubType(255) == 0)
        result->m_flags.SetSubType(surface->m_flags.IsSubType(255));
    for (long i = 0; i < produced.Qty(); ++i) {
        auto* e = static_cast<EntData*>(produced.Data(i));
        ENTU_CopyLayerFonts(surface, e);
        e->m_flags.membership = 1;
        LINK_AddPCLink(e, result, kLinkProfileCurves, 0, 1);
        m_list.push_back({e, tag});
    }
    return result;
}

// Whether the point of the parameter-plane curve c at t, taken onto the surface, lies on the
// model curve e.
bool OnEdge(double t, EntData* c, EntData* e, EntData* surface) {
    auto* uv = dynamic_cast<CurveClass*>(c);
    auto* edge = dynamic_cast<CurveClass*>(e);
    if (!uv || !edge) return false;
    const Pt3D p = uv->CalcOnePoint(t);
    Pt3D q, normal, foot;
    if (!GEI_SurfaceEvalPtNormal(surface, p.x, p.y, &q, &normal, 0)) return false;
    double at = 0;
    if (!edge->ProjectPoint(0, q, &foot, nullptr, &at)) return false;
    return std::fabs(foot.x - q.x) < 1e-6 && std::fabs(foot.y - q.y) < 1e-6 &&
           std::fabs(foot.z - q.z) < 1e-6;
}

// The volume's final surfaces: a face whose trim curves all run on the volume's curves becomes
// the planar surface of those curves; any other trimmed face is trimmed on its own surface; an
// untrimmed one stays as it is. Then one solid when asked and it closes, else a group.
void Importer::VolumeEnd(const gobject& r) {
    OpenVolume v = std::move(m_volumes.back());
    m_volumes.pop_back();
    const uint32_t tag = uint32_t(m_model) << 16;
    std::vector<EntData*> finals;
    for (auto& [surface, trims] : v.faces) {
        auto* base = dynamic_cast<ASurfClass*>(surface);
        bool keep = trims.empty();
        if (base && !trims.empty()) {
            std::vector<EntData*> edges;
            bool all = true;
            for (EntData* c : trims) {
                EntData* found = nullptr;
                for (EntData* e : v.curves) {
                    bool on = OnEdge(0.5, c, e, base);
                    for (int k = 0; on && k < 10; ++k)
                        on = OnEdge(0.1 * k, c, e, base);
                    if (on) {
                        found = e;
                        break;
                    }
                }
                if (!found) {
                    all = false;
                    break;
                }
                if (std::find(edges.begin(), edges.end(), found) == edges.end())
                    edges.push_back(found);
            }
            if (all) {
                auto* planar = new ASurfClass();
                ENTU_CopyLayerFonts(base, planar);
                planar->m_flags.SetSubType(36);
                kvoList list;
                for (EntData* e : edges)
                    list.Add(e);
                long out = 0;
                if (PROF_MakePlanarSurface(&list, planar, &out, 1)) {
                    for (EntData* e : edges) {
                        e->m_flags.membership = 1;
                        LINK_AddPCLink(e, planar, kLinkProfileCurves, 0, 1);
                    }
                    finals.push_back(planar);
                    m_list.push_back({planar, tag});
                } else {
                    GEI_Delete(planar);
                    delete planar;
                    NotConverted("volume face");
                }
            } else if (ASurfClass* trimmed = TrimmedSurface(base, trims, tag)) {
                finals.push_back(trimmed);
                m_list.push_back({trimmed, tag});
            } else {
                NotConverted("volume face");
            }
        }
        for (EntData* c : trims)
            delete c;
        if (keep) {
            finals.push_back(surface);
            m_list.push_back({surface, tag});
        } else {
            GEI_Delete(surface);
            delete surface;
        }
    }
    if (finals.empty()) return;
    if (m_options.autoHeal) {
        // Sewn into a solid when the surfaces close up; the surfaces stay, held by it.
        auto* solid = new SolidClass();
        solid->m_flags.SetSubType(223);
        kvoList sources;
        for (EntData* e : finals)
            sources.Add(e);
        if (GEI_SolidFromFaces(&sources, solid, 0, 0, 0, 1, 0, 0.1, 0.1, 1) &&
            solid->data.S3 == 1) {
            solid->m_flags.pen.SetRGB(finals.front()->m_flags.pen.GetRGB());
            for (EntData* e : finals) {
                e->m_flags.membership = 1;
                LINK_AddPCLink(e, solid, kLinkSolidFaces, 0, 1);
            }
            m_list.push_back({solid, tag});
        } else {
            GEI_Delete(solid);
            delete solid;
            m_report.LeftOut("solids whose surfaces do not close");
            m_report.Note(Where(Here()) + ": its " + std::to_string(finals.size()) +
                          " surfaces do not close into a solid; they came in as loose surfaces");
        }
        return;
    }
    auto* group = new GroupClass();
    group->SetName("Volume");
    for (EntData* e : finals)
        GROUP_AddMember(group, e);
    SetEntityValues(group, r);
}

void Importer::Object(gobject& r) {
    switch (r.classId) {
    case LKC_LINE:
        LineAdd(static_cast<lkLine&>(r));
        break;
    case LKC_ARC:
    case LKC_ARCCTR:
        ArcAdd(static_cast<lkArc&>(r), 9);
        break;
    case LKC_ARC3PT:
        ArcAdd(static_cast<lkArc&>(r), 8);
        break;
    case LKC_ARCTAN:
        ArcAdd(static_cast<lkArc&>(r), 10);
        break;
    case LKC_ELLIPSE:
        EllipseAdd(static_cast<lkEllipse&>(r));
        break;
    case LKC_CHAIN:
        ChainAdd(static_cast<lkChain&>(r));
        break;
    case LKC_TEXTED:
        TextEdAdd(static_cast<lkText&>(r));
        break;
    case LKC_SPLINE: {
        const auto& s = static_cast<lkSpline&>(r);
        if (!SplineAdd(s, s) && s.next) {
            gobject header = s;
            SplineAdd(*s.next, header);
        }
        break;
    }
    case LKC_LDIMEN:
        LdimAdd(static_cast<lkLDimen&>(r));
        break;
    case LKC_RDIMEN:
    case LKC_RADDIMEN:
    case LKC_DIADIMEN:
        RdimAdd(static_cast<lkRDimen&>(r));
        break;
    case LKC_ADIMEN:
        AdimAdd(static_cast<lkADimen&>(r));
        break;
    case LKC_NURBSURF:
        NurbSurfAdd(static_cast<lkNurbSurf&>(r));
        break;
    case LKC_INSTANC2:
        InstAdd(static_cast<lkInstance&>(r));
        break;
    case LKC_LIGHT:
        LightAdd(static_cast<lkLight&>(r));
        break;
    case LKC_DIMEN:
        NotConverted("plain dimension");
        break;
    case LKC_FILL:
        NotConverted("fill");
        break;
    default:
        break;
    }
}

void Importer::ViewDefinition(lkViewDef& definition) {
    if (!LANREK_NamedViews()) {
        NotConverted("view definition");
        return;
    }
    Pt3D eye = P(definition.points[1]), target = P(definition.points[0]);
    if (lanrekread_Units) {
        eye = eye * (1.0 / 25.4);
        target = target * (1.0 / 25.4);
    }
    m_namedViews.push_back({definition.title.c_str(), eye, target, P(definition.points[2])});
}

void Importer::BeginMember() {
    if (m_members.empty()) return;
    ++m_members.back().index;
    m_members.back().before = Produced();
}

// A member that gave nothing, nor was told as a kind not converted, was lost to a record its
// class could not read or make: the group, wall or hatch it belonged to came in without it.
// Trims keep what their members give elsewhere; a volume holds its surfaces until it ends.
void Importer::EndMember(int classId) {
    if (m_members.empty() || m_inTrim > 0) return;
    if (Produced() > m_members.back().before) return;
    m_report.LeftOut("members that could not be read");
    m_report.Note(Where(Here()) + " (record class " + std::to_string(classId) +
                  "): nothing could be made of it");
}

void Importer::MembersCut(int32_t missing) {
    m_report.LeftOut("members the file's counts promise", missing);
    Place p = Here();
    const std::string at = p.member > 0 ? " before member " + std::to_string(p.member) : "";
    p.member = 0;
    m_report.Note(Where(p) + ": the member records of " + (p.object ? "its object" : "a group") +
                  " end" + at + "; " + std::to_string(missing) + " promised were not read");
}

// Records are skipped by position when read short or long (a newer layout, or the volumes the
// export writes without their transform). A group, wall or hatch ends with its members, though:
// bytes left after them are members a damaged count did not reach.
void Importer::PartlyRead(int classId, long length, long read) {
    const char* kind = classId == LKC_CLUMP                           ? "groups"
                       : classId == LKC_WALL                          ? "walls"
                       : classId == LKC_HATCH || classId == LKC_UNITS ? "hatches"
                                                                      : nullptr;
    if (!kind || read >= length) return;
    m_report.LeftOut(std::string(kind) + " whose members were not all read");
    m_report.Note(Where(Here()) + " (record class " + std::to_string(classId) +
                  "): " + std::to_string(length - read) + " of its " + std::to_string(length) +
                  " bytes lie past what its member count reads");
}

std::string Importer::Where(const Place& p) {
    std::string text =
        p.object == 0 ? "the file's tables"
                      : "model " + std::to_string(p.model) + ", object " + std::to_string(p.object);
    if (p.member > 0) text += ", member " + std::to_string(p.member);
    return text;
}

void Importer::BeginMembers(gobject& r) {
    m_members.push_back({0, Produced()});
    if (r.classId == LKC_VOLUME) m_volumes.emplace_back();
    if (r.classId != LKC_CLUMP) return;
    auto* group = new GroupClass();
    group->SetName("Lanrek Group");
    // A group of the empty kind is never drawn.
    group->m_flags.SetSubType(kGroupInUse);
    m_groups.push_back({group, {}});
}

void Importer::EndMembers(gobject& r) {
    if (!m_members.empty()) m_members.pop_back();
    if (r.classId == LKC_VOLUME && !m_volumes.empty()) {
        VolumeEnd(r);
        return;
    }
    if (r.classId != LKC_CLUMP || m_groups.empty()) return;
    OpenGroup g = std::move(m_groups.back());
    m_groups.pop_back();
    const auto& clump = static_cast<lkClump&>(r);
    // The stored transform (three rows of four) applies to the members.
    const double* t = clump.transform;
    const bool identity = t[0] == 1 && t[5] == 1 && t[10] == 1 && t[1] == 0 && t[2] == 0 &&
                          t[3] == 0 && t[4] == 0 && t[6] == 0 && t[7] == 0 && t[8] == 0 &&
                          t[9] == 0 && t[11] == 0;
    if (!identity && ioVersion(m_io, LKC_CLUMP, 0) > 1) {
        Matrix4 m;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                m(col, row) = t[row * 4 + col];
        for (int row = 0; row < 3; ++row)
            m(3, row) = t[row * 4 + 3];
        m.Type(MAT_TYPE_GENERAL);
        for (EntData* e : g.members)
            e->Modify(2, m, nullptr);
    }
    if (ioVersion(m_io, LKC_CLUMP, 0) <= 2) r.color = 254;
    // Regenerated before it is handed on: inside a trim the group may be deleted there.
    g.group->Regen();
    SetEntityValues(g.group, r);
}

EntData* Importer::BeginGroup() {
    auto* group = new GroupClass();
    group->SetName("Lanrek Group1");
    if (m_partOfSymbol && m_groups.empty()) m_symbolStart = m_symbolParts.size();
    m_groups.push_back({group, {}});
    m_members.push_back({0, Produced()});
    return group;
}

void Importer::EndGroup(EntData* group) {
    if (!m_members.empty()) m_members.pop_back();
    if (m_groups.empty() || m_groups.back().group != group) return;
    m_groups.pop_back();
    group->Regen();
    // A list outside the symbol table would hold its members as a plain group.
    if (!m_partOfSymbol)
        SetEntityValues(group, gobject(LKC_CLUMP));
    else
        m_tableGroups.push_back(static_cast<GroupClass*>(group));
}

// lanrekread_GetGroupEntsCB: a live member leaves its group as ungrouping does and joins the
// symbol.
short GetGroupEntsCB(EntData* member, GroupClass* group, SymbolClass* symbol) {
    if (!member || !symbol || member->m_flags.IsDeleted(255)) return 1;
    LINK_RemovePCLink(member, group);
    member->m_flags.groupKind = 0;
    member->m_flags.membership = 0;
    pw_SymbolAdd(symbol, member);
    return 1;
}

EntData* Importer::Symbol(lkSymbolEntry& entry, EntData* group) {
    auto* g = dynamic_cast<GroupClass*>(group);
    if (!g) return nullptr;
    m_tableGroups.erase(std::remove(m_tableGroups.begin(), m_tableGroups.end(), g),
                        m_tableGroups.end());
    std::vector<char> name(entry.name.begin(), entry.name.end());
    name.push_back('\0');
    SymbolClass* symbol = nullptr;
    const bool taken = pw_FindBlock(name.data(), reinterpret_cast<long>(&m_definitions));
    if (!taken && pw_Symbol(P(entry.point), entry.name.c_str(), &symbol) == 0 && symbol) {
        for (EntData* member : GROUP_Members(g, true))
            GetGroupEntsCB(member, g, symbol);
        symbol->Regen();
        m_definitions.Add(symbol);
        m_symbolParts.push_back(symbol);
    } else {
        // Nothing would hold what the group read: it goes with the group.
        delete symbol;
        symbol = nullptr;
        NotConverted("symbol of a name already defined");
        for (std::size_t i = m_symbolParts.size(); i > m_symbolStart; --i) {
            GEI_Delete(m_symbolParts[i - 1]);
            delete m_symbolParts[i - 1];
        }
        m_symbolParts.resize(std::min(m_symbolParts.size(), m_symbolStart));
    }
    delete g;
    return symbol;
}

// A symbol entry whose reading failed after its group: the group goes with what it holds.
void Importer::DropTableGroups() {
    std::function<void(EntData*)> drop = [&](EntData* e) {
        if (e->m_flags.IsType(ENT_GROUP))
            for (EntData* member : GROUP_Members(e, true))
                drop(member);
        m_symbolParts.erase(std::remove(m_symbolParts.begin(), m_symbolParts.end(), e),
                            m_symbolParts.end());
        GEI_Delete(e);
        delete e;
    };
    for (GroupClass* g : m_tableGroups)
        drop(g);
    m_tableGroups.clear();
}

std::string Importer::Report() const {
    std::string text;
    for (const auto& [kind, count] : m_notConverted) {
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + kind;
    }
    return text;
}

void Importer::SheetView(const lkDocView& v, int version) {
    Pt3D corners[2] = {Pt3D(v.frame[0], v.frame[1], 0), Pt3D(v.frame[2], v.frame[3], 0)};
    // The view looks at the model from the file's eye, towards its target, with its up; its
    // window is the frame as the current drawing window shows it.
    ViewClass look = curDrawView ? ViewClass(*curDrawView) : ViewClass();
    look.MakeView(P(v.eye), P(v.target), P(v.up));
    if (curDrawView) {
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curDrawView->ModToWin(corners[0], &x0, &y0);
        curDrawView->ModToWin(corners[1], &x1, &y1);
        look.SetWinLimits(x0, y0, x1, y1);
    }
    auto* view = new AuxViewClass(&look, corners, 1.0);
    // The eye-to-sheet matrix holds the view's scale and its offset on the sheet.
    const double* toSheet = v.matrices[2];
    const double tx = toSheet[3], ty = toSheet[7];
    AuxViewData& d = view->Data();
    d.winXMin = v.frame[0] - tx;
    d.winXMax = v.frame[2] - tx;
    d.winYMin = v.frame[1] - ty;
    d.winYMax = v.frame[3] - ty;
    view->m_flags.SetSubType(6);
    d.active = 0;
    view->Scale(toSheet[0]);
    if (view->Scale() == 0.0) view->Scale(v.scale);
    d.drawFrame = 1;
    const bool named = v.title.get() && *v.title.get();
    if (named) view->SetName(v.title.get());
    d.drawName = named ? 1 : 0;
    if (layerlist) {
        char name[32];
        std::snprintf(name, sizeof name, "Model %u", static_cast<unsigned>(v.model) + 1u);
        unsigned short id = layerlist->FindByNameUser(name, 1, 0);
        if (id == LAYER_NONE) {
            id = layerlist->AddLayerUser(name, 0, 0);
            if (id != LAYER_NONE) m_createdLayers.push_back(id);
        }
        if (id != LAYER_NONE) view->m_flags.layerId = id;
    }
    const uint32_t number = version > 1 ? uint32_t(v.number) : 0;
    const std::size_t count = m_list.size();
    Matrix4 identity;
    for (std::size_t i = 0; i < count; ++i) {
        EntData* e = m_list[i].entity;
        const uint32_t tag = m_list[i].tag;
        if ((tag >> 16) != uint32_t(v.model)) continue;
        if ((tag & 0xFFFF) != number && (tag & 0xFFFF) != 0) continue;
        if (e->m_flags.IsType(ENT_VIEW) || e->m_flags.IsType(ENT_AUXVIEW)) continue;
        // A group's copy would copy its members into the drawing again: they get their own.
        if (e->m_flags.IsType(ENT_GROUP)) continue;
        EntData* copy = e->Copy(identity);
        if (!copy) continue;
        copy->m_flags.layerId = view->m_flags.layerId;
        LINK_AddPCLink(e, view, 97, 0, 2);
        LINK_AddPCLink(view, copy, 97, 0, 1);
        copy->m_flags.ownerViewId = view->m_flags.entityId;
        m_viewCopies.push_back(copy);
    }
    AUXVIEW_UpdateWindowFrame(view);
    m_list.push_back({view, 0});
}

// An object of a model that has sheet views, whose view number names none of them, is shown in
// none: its copies are told, once per object.
void Importer::TellUnshown(const std::vector<std::pair<int32_t, uint32_t>>& views) {
    const std::set<std::pair<int32_t, uint32_t>> shownBy(views.begin(), views.end());
    std::set<int32_t> withViews;
    for (const auto& v : views)
        withViews.insert(v.first);
    long unshown = 0;
    const Place* last = nullptr;
    for (const Item& item : m_list) {
        const int32_t model = int32_t(item.tag >> 16);
        const uint32_t number = item.tag & 0xFFFF;
        EntData* e = item.entity;
        if (number == 0 || e->m_flags.IsType(ENT_VIEW) || e->m_flags.IsType(ENT_AUXVIEW) ||
            e->m_flags.IsType(ENT_GROUP))
            continue;
        if (!withViews.count(model) || shownBy.count({model, number})) continue;
        ++unshown;
        const Place& p = item.place;
        if (last && last->model == p.model && last->object == p.object && last->member == p.member)
            continue;
        last = &p;
        m_report.Note(Where(p) + ": its sheet view number " + std::to_string(number) +
                      " names no view of its model; it is shown in none");
    }
    m_report.LeftOut("copies in sheet views of objects whose view is not in the file", unshown);
}

void Importer::ReadDocument(io_buf* io) {
    m_io = io;
    // Whatever ends the stream early (a short read, an end marker before the counted records)
    // is told once the import is done.
    struct Whole {
        bool& cutShort;
        bool done = false;
        ~Whole() { cutShort = !done; }
    } whole{m_cutShort};
    const int version = ioVersion(io, LKC_FILE, 0);
    lkDocProlog prolog;
    if (lkDocPrologIO(&prolog, io) < 0) return;
    int32_t models = 0;
    if (ioFormat(io, "i", &models) < 0 || !ioCheckCount(io, models, 2)) return;
    for (int32_t i = 0; i < models; ++i) {
        m_model = i;
        lkDocModel model;
        if (lkModelHeadIO(&model, io) < 0) return;
        if (models > 1) {
            m_layerNumber = CreateLayer(model.title.c_str(), m_firstModel ? 1 : 0, 255);
        }
        if (!ioCheckCount(io, model.objectCount, 2)) return;
        for (int32_t j = 0; j < model.objectCount; ++j) {
            int status = 0;
            const std::size_t before = Produced();
            m_object = j + 1;
            const int classId = objRead(io, &status);
            if (status == -1) {
                m_leftOut += model.objectCount - j;
                return;
            }
            // An object that gave nothing, nor was told as a kind not converted, was lost to
            // a record its class could not read or make.
            m_report.Found();
            if (Produced() > before) {
                m_report.Made();
            } else {
                m_report.LeftOut("objects that could not be read");
                m_report.Note("model " + std::to_string(i + 1) + ", object " +
                              std::to_string(j + 1) + " (record class " + std::to_string(classId) +
                              "): nothing could be made of it");
            }
        }
        if (models > 1 && model.objectCount > 0) m_firstModel = false;
    }
    m_object = 0;
    m_layerNumber = -1;
    int32_t sheets = 0;
    if (ioFormat(io, "i", &sheets) < 0 || !ioCheckCount(io, sheets, 4)) return;
    std::vector<std::pair<int32_t, uint32_t>> views; // the model and number of each view read
    for (int32_t j = 0; j < sheets; ++j) {
        lkDocSheet sheet;
        if (lkSheetHeadIO(&sheet, io) < 0) return;
        const int32_t n = sheet.viewCount;
        if (n < 0 || n > kMaxViews || !ioCheckCount(io, n, 16)) return;
        if (n >= 1)
            for (Item& item : m_list)
                if (item.tag == uint32_t(n)) item.tag = 0;
        for (int32_t k = 0; k < n; ++k) {
            lkDocView view;
            if (lkViewIO(&view, io) < 0) {
                m_leftOut += n - k;
                return;
            }
            // A view of a model the file does not hold shows none of its objects.
            if (view.model < 0 || view.model >= models) {
                m_report.LeftOut("sheet views of a model the file does not hold");
                m_report.Note("sheet " + std::to_string(j + 1) + ", view " + std::to_string(k + 1) +
                              ": its model " + std::to_string(int64_t(view.model) + 1) +
                              " is not in the file, which holds " + std::to_string(models) +
                              "; it shows nothing");
            }
            views.emplace_back(view.model, version > 1 ? uint32_t(view.number) : 0);
            SheetView(view, version);
        }
        if (lkSheetTailIO(&sheet, io) < 0) return;
    }
    // Before version 2 views hold no number: an object's view number is not theirs to match.
    if (version > 1) TellUnshown(views);
    whole.done = true;
    // The object area ends with its end marker where the first section begins: what lies
    // before the marker past the last counted record is what damaged counts no longer reach.
    long areaEnd = io->fileSize;
    for (int k = 3; k <= 8; ++k)
        if (io->header[k] > io->header[2] && long(io->header[k]) < areaEnd)
            areaEnd = long(io->header[k]);
    const long at = std::ftell(io->stream);
    constexpr long kEndMarker = 2;
    if (at >= 0 && areaEnd - kEndMarker > at) m_unreached = areaEnd - kEndMarker - at;
}

void Importer::Discard() {
    DropTableGroups();
    for (EntData* e : m_viewCopies)
        delete e;
    m_viewCopies.clear();
    for (Item& item : m_list) {
        GEI_Delete(item.entity);
        delete item.entity;
    }
    m_list.clear();
    for (auto it = m_symbolParts.rbegin(); it != m_symbolParts.rend(); ++it) {
        GEI_Delete(*it);
        delete *it;
    }
    m_symbolParts.clear();
    for (OpenGroup& g : m_groups)
        delete g.group;
    m_groups.clear();
    // A damaged file can end inside a volume or a surface's trim data.
    for (OpenVolume& v : m_volumes)
        for (auto& [surface, trims] : v.faces) {
            for (EntData* c : trims)
                delete c;
            GEI_Delete(surface);
            delete surface;
        }
    m_volumes.clear();
    m_namedViews.clear();
    for (EntData* c : m_trimCurves)
        delete c;
    m_trimCurves.clear();
    for (EntData* c : m_faceTrims)
        delete c;
    m_faceTrims.clear();
}

void Importer::Finish(bool damaged) {
    // The reading's progress leaves the status area, whatever became of the reading.
    PROMPT_ClearStatus(1);
    DropTableGroups();
    if (damaged || !thelist) {
        Discard();
        if (layerlist)
            for (auto it = m_createdLayers.rbegin(); it != m_createdLayers.rend(); ++it)
                layerlist->DeleteLayer(*it, 0, 0);
        return;
    }
    for (EntData* e : m_viewCopies)
        m_list.push_back({e, 0});
    m_viewCopies.clear();
    for (EntData* e : m_symbolParts)
        m_list.push_back({e, 0});
    m_symbolParts.clear();
    if (lanrekread_Units) {
        Matrix4 scale;
        const double s = 1.0 / 25.4;
        scale(0, 0) = scale(1, 1) = scale(2, 2) = s;
        scale.Type(MAT_TYPE_SCALE);
        scale.Scale(s);
        Pt3D origin(0, 0, 0);
        for (Item& item : m_list) {
            item.entity->Modify(2, scale, &origin);
            if (auto* text = dynamic_cast<TextClass*>(item.entity))
                text->m_height = static_cast<float>(text->m_height * s);
        }
    }
    const std::string caption = SS_Text(kStr822_AddingObjectsToDrawing);
    const long total = static_cast<long>(m_list.size());
    long done = 0;
    for (Item& item : m_list) {
        PROMPT_ShowStatus(1, caption.c_str(), total, 10, done++);
        if (!thelist->Insert(item.entity)) delete item.entity;
    }
    m_list.clear();
    PROMPT_ClearStatus(1);
    for (const NamedView& v : m_namedViews)
        LANREK_NamedViews()(v.name.c_str(), v.eye, v.target, v.up);
    m_namedViews.clear();
}

// The user layers without entities.
std::vector<unsigned short> EmptyUserLayers() {
    std::vector<unsigned short> ids;
    if (!layerlist) return ids;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0))
        if (!layerlist->HasEntities(id, nullptr)) ids.push_back(id);
    return ids;
}

} // namespace

LANREK_NamedViewSink& LANREK_NamedViews() {
    static LANREK_NamedViewSink sink;
    return sink;
}

bool LANREK_IsV3DFile(const char* path, short* status) {
    short code = 0;
    unsigned char head[64];
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        code = 1;
    } else {
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        auto word = [&](int i) {
            return uint32_t(head[4 * i]) << 24 | uint32_t(head[4 * i + 1]) << 16 |
                   uint32_t(head[4 * i + 2]) << 8 | uint32_t(head[4 * i + 3]);
        };
        if (got < sizeof head)
            code = 2;
        else if ((word(0) & ~0xFu) != LK_MAGIC)
            code = 3;
        else if (static_cast<int32_t>(word(1)) > static_cast<int32_t>(LK_MAX_VERSION))
            code = 4;
    }
    if (status) *status = code;
    return code == 0;
}

bool LANREK_IsV3DFile(const FileNameSpec& spec, short* status) {
    char path[1024];
    if (!FILE_FullNameFromSpec(spec, path, sizeof path)) {
        if (status) *status = 1;
        return false;
    }
    return LANREK_IsV3DFile(path, status);
}

int LANREK_ReadPath(const char* path, const lkImportOptions* filter) {
    if (!path || !*path || !thelist) return 0;
    lkImportOptions options = filter ? *filter : lkImportOptions{};
    if (!options.createLayers) options.keepEmptyLayers = options.displayAllLayers = 0;
    gLastReport.clear();
    Importer importer(options);
    importer.SetWorkLayerOption(filter == nullptr);
    ioDefFormat('G', grpFormatIO);
    ioDefFormat('Y', symbFormatIO);
    const std::vector<unsigned short> emptyBefore = EmptyUserLayers();
    lanrekread_Importing = true;
    io_buf* io = nullptr;
    if (!ioOpen(&io, path, static_cast<int>(std::strlen(path)), LK_OPEN_READ | 3, &importer)) {
        lanrekread_Importing = false;
        importer.Finish(true);
        // The record layer refuses a short file or a foreign magic word without a word.
        short status = 0;
        if (!LANREK_IsV3DFile(path, &status) && (status == 2 || status == 3))
            SYS_AlertDialog(1, SS_Text(kStr6846_FileIsNotLanrek).c_str(),
                            SS_Text(kStr5004_ImportingLanrek3D).c_str());
        return 0;
    }
    importer.ReadDocument(io);
    const bool damaged = ioDamaged(io);
    ioClose(io);
    importer.Finish(damaged);
    // A damaged stream brings nothing (the record layer said so); one cut short keeps what it
    // converted and says so, with what it promised more; what was not converted is told by kind.
    if (damaged) {
        lanrekread_Importing = false;
        return 1;
    }
    FILE_ImportReport& report = importer.Tally();
    if (importer.CutShort()) {
        report.CutShort();
        report.Found(importer.LeftOut());
        report.LeftOut("objects the file's counts promise", importer.LeftOut());
    }
    if (importer.Unreached() > 0) {
        const char* slash = std::strrchr(path, '/');
        report.Note("\"" + std::string(slash ? slash + 1 : path) +
                    "\": " + std::to_string(importer.Unreached()) +
                    " bytes of its drawing lie past what its counts describe and were not read");
    }
    report.Tell();
    gLastReport = importer.Report();
    if (!gLastReport.empty())
        MSGLOG_AddWarningMsg(("Legacy import: not converted: " + gLastReport).c_str(), __FILE__,
                             __LINE__);
    if (!options.keepEmptyLayers && layerlist && !damaged)
        for (unsigned short id : EmptyUserLayers())
            if (std::find(emptyBefore.begin(), emptyBefore.end(), id) == emptyBefore.end())
                layerlist->DeleteLayer(id, 0, 0);
    lanrekread_Importing = false;
    return 1;
}

int LANREK_Read(const FileNameSpec& spec, const lkImportOptions* filter) {
    char path[1024];
    if (!FILE_FullNameFromSpec(spec, path, sizeof path)) return 0;
    return LANREK_ReadPath(path, filter);
}

ASurfClass* lanrekread_RepairedNetSurface(std::vector<Pt3D> grid, int nU, int nV) {
    return RepairedNetSurface(std::move(grid), nU, nV);
}
