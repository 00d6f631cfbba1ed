// The DWG and DXF import driver, its table walk and its entity converters.

#include "model/exchange/dxfread.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimgdtdata.h"
#include "model/dimensions/ndimlength.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimordinate.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dxfprogress.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_sat.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kRad = 0.017453292519943295;

Pt3D P(const OdGePoint3d& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Points by cells as wide as a nearness, so that a search looks only at what was entered in the
// cells about a point instead of at everything.
class NearIndex {
public:
    explicit NearIndex(double nearness) : m_size(nearness) {}
    void Add(const Pt3D& p, size_t item) { m_cells[Key(p)].push_back(item); }
    // Every item entered at a point within the nearness of p (with some a little farther), each
    // cell's in the order entered.
    template <class F> void Around(const Pt3D& p, F&& visit) const {
        const Cell c = Key(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto it = m_cells.find(Cell{c.x + dx, c.y + dy, c.z + dz});
                    if (it == m_cells.end()) continue;
                    for (size_t item : it->second)
                        visit(item);
                }
    }

private:
    struct Cell {
        long long x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const {
            const std::hash<long long> h;
            return h(c.x) * 0x9E3779B97F4A7C15ull ^ h(c.y) * 0xC2B2AE3D27D4EB4Full ^ h(c.z);
        }
    };
    // Far or undefined coordinates share the outermost cells.
    long long Step(double v) const {
        constexpr double kFar = 1e15;
        const double q = v / m_size;
        if (!(q > -kFar)) return -static_cast<long long>(kFar);
        if (!(q < kFar)) return static_cast<long long>(kFar);
        return static_cast<long long>(std::floor(q));
    }
    Cell Key(const Pt3D& p) const { return Cell{Step(p.x), Step(p.y), Step(p.z)}; }

    double m_size;
    std::unordered_map<Cell, std::vector<size_t>, CellHash> m_cells;
};

void NoteError(const char* text) {
    MSGLOG_AddErrorMsg(text, __FILE__, __LINE__);
}

} // namespace

// ---- units ----

double DXF_InsUnitsFactor(int code, std::string* note) {
    static const struct {
        double factor;
        const char* note;
    } kTable[21] = {{1, nullptr},
                    {1, nullptr},
                    {12, nullptr},
                    {63360, nullptr},
                    {1 / 25.4, nullptr},
                    {1 / 2.54, nullptr},
                    {1 / 0.0254, nullptr},
                    {1 / 0.0254, "Kilometer units are read as meters"},
                    {1, "Microinche units are read as inches"},
                    {0.001, nullptr},
                    {36, nullptr},
                    {1 / 0.0254, "Angstrom units are read as meters"},
                    {1 / 25.4, "Nanometer units are read as millimeters"},
                    {1 / 25.4, "Microns units are read as millimeters"},
                    {1 / 0.254, nullptr},
                    {10 / 0.0254, nullptr},
                    {100 / 0.0254, nullptr},
                    {1 / 0.0254, "Gigameters units are read as meters"},
                    {1 / 0.0254, "Astronomical units are read as meters"},
                    {1 / 0.0254, "Light Year units are read as meters"},
                    {1 / 0.0254, "Parsec units are read as meters"}};
    if (note) note->clear();
    if (code < 0 || code > 20) return 1;
    if (note && kTable[code].note) *note = kTable[code].note;
    return kTable[code].factor;
}

double DXF_UnitArgumentFactor(short units, int insunits, std::string* note) {
    if (note) note->clear();
    switch (units) {
    case -1:
        return DXF_InsUnitsFactor(insunits, note);
    case 2:
        return 12;
    case 3:
        return 1;
    case 4:
        return 1 / 25.4;
    case 5:
        return 1 / 2.54;
    case 6:
        return 1 / 0.0254;
    default:
        return 1;
    }
}

double ConvertLineWeight(int weight) {
    if (weight == -1 || weight == -2) return 0;
    if (weight == -3) return -0.01;
    return -UNIT_ConvertFrom(weight / 100.0, 4);
}

// ---- text ----

unsigned char _dxfread_ParseText(char* text) {
    if (!text) return 0;
    unsigned char style = 0;
    size_t len = std::strlen(text);
    auto erase = [&](size_t at, size_t n) {
        std::memmove(text + at, text + at + n, len - at - n + 1);
        len -= n;
    };
    // Percent codes; the character after a replaced code is not the start of another.
    for (size_t i = 0; len >= 3 && i < len - 2; ++i) {
        if (text[i] != '%' || text[i + 1] != '%') continue;
        const char c = text[i + 2];
        if (c == '%') {
            erase(i, 2);
        } else if (c == 'C' || c == 'c') {
            text[i] = char(165), erase(i + 1, 2);
        } else if (c == 'D' || c == 'd') {
            text[i] = char(161), erase(i + 1, 2);
        } else if (c == 'P' || c == 'p') {
            text[i] = char(177), erase(i + 1, 2);
        } else if (c == 'U' || c == 'u') {
            erase(i, 3);
            style = 4;
            if (i > 0)
                --i;
            else if (len >= 3) {
                --i; // examine position 0 again
            }
        } else if (c >= '0' && c <= '9' && i + 4 < len) {
            const int v = 100 * (c - 48) + 10 * (text[i + 3] - 48) + (text[i + 4] - 48);
            text[i] = char(v & 0xFF);
            erase(i + 1, 4);
        }
        if (len < 3) break;
    }
    if (len && text[0] == '{') erase(0, 1);
    if (len && text[len - 1] == '}') text[--len] = '\0';
    // Backslash codes; after a removal the same position is examined again.
    for (size_t i = 0; len >= 3 && i < len - 2;) {
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        const char c = text[i + 1];
        if (c == 'C' || c == 'L') {
            erase(i, 2);
        } else if (c == 'U' && text[i + 2] != '+') {
            // "\U+XXXX" is a character Mac Roman lacks, not an underline.
            erase(i, 2);
            style = 4;
        } else if (c == 'F' || c == 'f' || c == 'H') {
            char* semi = std::strchr(text + i, ';');
            if (!semi) break;
            erase(i, size_t(semi - (text + i)) + 1);
        } else {
            ++i;
        }
        if (len < 3) break;
    }
    return style;
}

// ---- the table walk ----

std::function<void(const OdDbEntity&)>& DbDumper::ConverterProbe() {
    static std::function<void(const OdDbEntity&)> probe;
    return probe;
}

DbDumper::DbDumper(const OdDbDatabase& db) : m_db(db) {}

void DbDumper::Step(size_t done, size_t total) {
    if (m_progress) m_progress->SetProgressVal2(double(done) / double(std::max<size_t>(1, total)));
}

std::vector<EntData*>& DbDumper::dump(int level, bool isDwg) {
    (void)level;
    // Shown for the walk of the tables, gone when it ends.
    std::unique_ptr<DxfProgress> window = DXF_ProgressWindow() ? DXF_ProgressWindow()() : nullptr;
    m_progress = window.get();
    auto stage = [&](int label) {
        if (!m_progress) return;
        m_progress->SetLabel2(SS_Text(label));
        m_progress->SetProgressVal2(0);
    };
    if (m_progress) {
        m_progress->SetLabel1(SS_Text(isDwg ? 5801 : 3195));
        m_progress->SetProgressVal1(0.25);
    }
    stage(723);
    dumpLinetypes();
    if (m_progress) m_progress->SetProgressVal1(0.5);
    stage(722);
    if (m_createLayers) dumpLayers();
    if (m_progress) m_progress->SetProgressVal1(0.75);
    stage(730);
    dumpBlocks();
    if (m_progress) m_progress->SetProgressVal1(1.0);
    relinkDimensions();
    m_progress = nullptr;
    m_stats.entities = m_result;
    return m_result;
}

void DbDumper::relinkDimensions() {
    // A dimension follows what it measures, as one made on it by the dimension tools does: a
    // linear one the line whose ends are its measured points (1e-6, either way round), a radius
    // or diameter the circle or arc of its centre and radius, an angular one the two lines
    // whose ends are its sides' ends. Linked after conversion, so that the file's points stay as
    // they are.
    std::vector<EntData*> lines, circles;
    for (EntData* e : m_result) {
        if (e->m_flags.membership || !e->m_pts) continue;
        if (e->m_flags.type == ENT_LINE && e->NumDefPts == 2) lines.push_back(e);
        if (e->m_flags.type == ENT_CIRCLE) circles.push_back(e);
    }
    auto near = [](const Pt3D& a, const Pt3D& b) {
        return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
               std::fabs(a.z - b.z) <= 1e-6;
    };
    auto length = [](const Pt3D& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
    // The lines by their ends and the circles by their centres: each dimension looks only at
    // those near its points, the first of them in drawing order as a walk would find.
    NearIndex lineEnds(1e-6), centres(1e-6);
    for (size_t i = 0; i < lines.size(); ++i)
        for (int k = 0; k < 2; ++k)
            lineEnds.Add(lines[i]->m_pts[k], i);
    for (size_t i = 0; i < circles.size(); ++i)
        if (auto* circle = dynamic_cast<CircleClass*>(circles[i])) centres.Add(circle->Center(), i);
    // The line whose ends are a and b (first: 0 when a is its start, 1 when its end).
    auto lineOf = [&](const Pt3D& a, const Pt3D& b, int* first) -> EntData* {
        size_t best = lines.size();
        lineEnds.Around(a, [&](size_t i) {
            if (i >= best) return;
            const Pt3D* q = lines[i]->m_pts;
            if ((near(a, q[0]) && near(b, q[1])) || (near(a, q[1]) && near(b, q[0]))) best = i;
        });
        if (best == lines.size()) return nullptr;
        const Pt3D* q = lines[best]->m_pts;
        *first = near(a, q[0]) && near(b, q[1]) ? 0 : 1;
        return lines[best];
    };
    for (EntData* e : m_result) {
        auto* dim = dynamic_cast<DimenClass*>(e);
        if (!dim || dim->m_flags.membership || !dim->m_pts) continue;
        const unsigned char sub = dim->m_flags.subtype;
        if (DIMEN_IsLinearKind(sub) && dim->NumDefPts >= 2) {
            int first = -1;
            EntData* line = lineOf(dim->m_pts[0], dim->m_pts[1], &first);
            if (!line || !LINK_AddPCLink(line, dim, kDimLinkLinear, 0, 1)) continue;
            dim->parentPointId1 = first;
            dim->parentPointId2 = 1 - first;
        } else if (DIMEN_IsRadialKind(sub) && dim->NumDefPts >= 2) {
            const Pt3D centre = dim->m_pts[0];
            const double r = length(dim->m_pts[1] - centre);
            size_t best = circles.size();
            centres.Around(centre, [&](size_t i) {
                auto* circle = static_cast<CircleClass*>(circles[i]);
                if (i < best && near(circle->Center(), centre) &&
                    std::fabs(circle->Radius() - r) <= 1e-6)
                    best = i;
            });
            if (best < circles.size()) LINK_AddPCLink(circles[best], dim, kDimLinkRadial, 0, 1);
        } else if (sub == kDimSubAngular && dim->NumDefPts >= 4) {
            // Its sides are the lines whose ends are the dimension's, as for a linear one: a
            // line merely along a side may reach elsewhere.
            int first = -1;
            EntData* a = lineOf(dim->m_pts[0], dim->m_pts[1], &first);
            EntData* b = lineOf(dim->m_pts[2], dim->m_pts[3], &first);
            if (!a || !b || a == b) continue;
            if (LINK_AddPCLink(a, dim, kDimLinkRadial, 0, 1) &&
                !LINK_AddPCLink(b, dim, kDimLinkRadial, 0, 1))
                LINK_RemovePCLink(a, dim);
        }
    }
}

void DbDumper::dumpLinetypes() {
    std::string summary;
    size_t n = 0;
    for (const OdDbLinetypeRecord& lt : m_db.linetypes) {
        Step(n++, m_db.linetypes.size());
        if (lt.hasTextOrShape) {
            summary += summary.empty() ? SS_Text(kStr5731_TextAndShapeElements) : std::string(",");
            summary += "\r" + lt.name;
        }
        if (lt.dashes.empty()) continue;
        char name[256] = {}, description[256] = {};
        std::strncpy(name, lt.name.c_str(), 255);
        std::strncpy(description, lt.description.c_str(), 255);
        LFM_AddFont(name, description, short(lt.dashes.size() > 512 ? 512 : lt.dashes.size()),
                    lt.dashes.data());
    }
    if (!summary.empty())
        LOGGER_AddMessage(summary + "\r" + SS_Text(kStr5732_LineTypesWereImported));
}

bool DbDumper::GetOdLayerLineFont(const OdDbLayerRecord* layer, pwLineFont& pen) {
    if (!layer) return false;
    const double width = ConvertLineWeight(layer->lineWeight);
    if (width == 0) {
        NoteError("Incorrect line weight value");
        return false;
    }
    const short font = LFM_FindFontId(layer->linetype.c_str());
    pen.SetWidth(float(width));
    pen.SetLineStyle(font >= 0 ? (unsigned char)font : 255);
    const OdRgb c = layer->trueColor >= 0 ? OdRgb{(unsigned char)(layer->trueColor >> 16),
                                                  (unsigned char)(layer->trueColor >> 8),
                                                  (unsigned char)layer->trueColor}
                                          : OD_AciToRgb(layer->color);
    pen.SetRGB(RGB8(c.r, c.g, c.b));
    return true;
}

void DbDumper::dumpLayers() {
    size_t n = 0;
    for (const OdDbLayerRecord& l : m_db.layers) {
        Step(n++, m_db.layers.size());
        const OdRgb c = l.trueColor >= 0
                            ? OdRgb{(unsigned char)(l.trueColor >> 16),
                                    (unsigned char)(l.trueColor >> 8), (unsigned char)l.trueColor}
                            : OD_AciToRgb(l.color);
        short id = -1;
        if (pw_layerId(l.name.c_str(), &id) != 0 &&
            pw_layerCreate(l.name.c_str(), short(!l.off()), short(l.locked()),
                           RGB8(c.r, c.g, c.b)) != 0) {
            NoteError("Error: Cannot create layer");
            continue;
        }
        pw_layerLock(l.name.c_str(), short(l.locked()));
        if (l.frozen())
            pw_layerDisplay(l.name.c_str(), 0);
        else if (m_displayAll || !l.off())
            pw_layerDisplay(l.name.c_str(), 1);
        else
            pw_layerDisplay(l.name.c_str(), 0);
        pwLineFont pen;
        const double width = ConvertLineWeight(l.lineWeight);
        if (width != 0)
            pen.SetWidth(float(width));
        else
            NoteError("Incorrect line weight value");
        const short font = LFM_FindFontId(l.linetype.c_str());
        if (font >= 0) pen.SetLineStyle((unsigned char)font);
        pen.SetRGB(RGB8(c.r, c.g, c.b));
        pw_layerSetFont(l.name.c_str(), pen);
    }
}

void DbDumper::dumpBlocks() {
    kvoList definitions;
    m_definitions = &definitions;
    // Every definition is made before any is filled, so a reference to a block later in the
    // table finds it.
    std::vector<std::pair<const OdDbBlockRecord*, SymbolClass*>> made;
    for (const OdDbBlockRecord& b : m_db.blocks) {
        if (b.isLayout()) continue;
        SymbolClass* def = nullptr;
        if (pw_Symbol(P(b.origin), b.name.c_str(), &def) != 0 || !def) {
            delete def;
            continue;
        }
        definitions.Add(def);
        m_blockByName[b.name] = def;
        m_result.push_back(def);
        made.emplace_back(&b, def);
    }
    // The definitions, then the layouts, as steps of the second bar.
    const size_t steps = made.size() + 1;
    size_t n = 0;
    for (auto& [b, def] : made) {
        Step(n++, steps);
        m_currentBlock = def;
        for (const OdDbEntity& e : b->entities)
            dumpEntity(e, 1);
        def->Regen();
    }
    m_currentBlock = nullptr;
    // The layouts: model space (the ENTITIES section) and the paper spaces' own blocks.
    Step(n, steps);
    for (const OdDbEntity& e : m_db.entities)
        dumpEntity(e, 1);
    for (const OdDbBlockRecord& b : m_db.blocks)
        if (b.isLayout())
            for (const OdDbEntity& e : b.entities)
                dumpEntity(e, 1);
    m_definitions = nullptr;
}

EntData* DbDumper::dumpEntity(const OdDbEntity& e, int level) {
    m_segmentWidth.reset();
    EntData* made = nullptr;
    const size_t before = m_result.size();
    try {
        if (ConverterProbe()) ConverterProbe()(e);
        made = Convert(e, level);
    } catch (const std::exception&) {
        for (EntData* extra : m_pendingExtra)
            delete extra;
        m_pendingExtra.clear();
        m_segmentWidth.reset();
        made = nullptr;
        NoteError(("Bad entity: " + e.kind).c_str());
        LOGGER_AddMessage("Bad entity: " + e.kind + "\r");
        return nullptr;
    }
    if (!made) {
        // Attribute definitions are templates of the references' attributes, not drawn.
        if (m_result.size() == before && e.kind != "ATTDEF") ++m_stats.skipped[e.kind];
        return nullptr;
    }
    ++m_stats.converted[e.kind];
    if (m_createLayers) pw_layerEntity(made, e.layer.c_str());
    if (m_currentBlock) pw_SymbolAdd(m_currentBlock, made);
    m_result.push_back(made);
    // The texts of attributes and the pieces of a group follow their entity; the pieces
    // take the entity's pen and belong to the group only.
    for (EntData* extra : m_pendingExtra) {
        const bool piece = extra->m_flags.membership != 0;
        if (piece) dumpEntityData(e, extra);
        if (piece && m_segmentWidth) pw_ltwidthEntity(extra, *m_segmentWidth);
        if (piece && made->m_flags.type == ENT_GROUP) m_stats.grouped.insert(extra);
        if (m_createLayers) pw_layerEntity(extra, e.layer.c_str());
        if (m_currentBlock && !piece) pw_SymbolAdd(m_currentBlock, extra);
        m_result.push_back(extra);
    }
    m_pendingExtra.clear();
    m_segmentWidth.reset();
    return made;
}

double DbDumper::LwPolylineWidth(const OdDbEntity& e) {
    // A polyline drawn with widths gets a plain pen of 1: its widths are not ours to draw.
    for (const DxfGroup& g : e.groups)
        if ((g.code == 40 || g.code == 41 || g.code == 43) && g.number != 0) return 1.0;
    const double w = _GetKvoLineWeight(e);
    if (w != 0) return w;
    if (e.lineWeight == -1) {
        pwLineFont pen;
        unsigned short id = 0;
        if (pw_layerId(e.layer.c_str(), &id) != 0 || pw_layerGetFont(id, pen) != 0) {
            NoteError("Such layer cannot be found");
            return 0;
        }
        return pen.GetWidth();
    }
    if (e.lineWeight == -2 || e.lineWeight == -3) return 0;
    return ConvertLineWeight(e.lineWeight);
}

double DbDumper::_GetKvoLineWeight(const OdDbEntity& e) {
    if (e.lineWeight == -1) {
        pwLineFont pen;
        return GetOdLayerLineFont(m_db.layer(e.layer), pen) ? pen.GetWidth() : 1.0;
    }
    if (e.lineWeight == -2) return 1.0;
    if (e.lineWeight == -3) return -0.01;
    return ConvertLineWeight(e.lineWeight);
}

void DbDumper::dumpEntityData(const OdDbEntity& e, EntData* target) {
    if (!target) return;
    RGB8 colour(0, 0, 0);
    if (e.trueColor >= 0) {
        colour = RGB8((unsigned char)(e.trueColor >> 16), (unsigned char)(e.trueColor >> 8),
                      (unsigned char)e.trueColor);
    } else if (e.color == 256) {
        pwLineFont pen;
        if (GetOdLayerLineFont(m_db.layer(e.layer), pen))
            colour = pen.GetRGB();
        else if (const OdDbLayerRecord* l = m_db.layer(e.layer)) {
            const OdRgb c = OD_AciToRgb(l->color);
            colour = RGB8(c.r, c.g, c.b);
        }
    } else if (e.color != 0) {
        const OdRgb c = OD_AciToRgb(e.color);
        colour = RGB8(c.r, c.g, c.b);
    }
    pw_colorEntity(target, colour);
    const double width = _GetKvoLineWeight(e);
    if (width != 0)
        pw_ltwidthEntity(target, width);
    else
        NoteError("Zero line weight");
    const char* lt = e.linetype.c_str();
    if (strcasecmp(lt, "ByLayer") == 0) {
        pwLineFont pen;
        GetOdLayerLineFont(m_db.layer(e.layer), pen);
        const OdDbLayerRecord* l = m_db.layer(e.layer);
        const short font = l ? LFM_FindFontId(l->linetype.c_str()) : -1;
        target->m_flags.pen.SetLineStyle(font >= 0 ? (unsigned char)font : 0);
    } else if (strcasecmp(lt, "ByBlock") == 0) {
        NoteError("Entity line type ByBlock is not processed");
    } else if (strcasecmp(lt, "ByDefault") == 0) {
        NoteError("Entity line type ByDefault is not processed");
    } else if (pw_ltypeEntity(target, lt) != 0 && strcasecmp(lt, "Continuous") != 0) {
        NoteError("Cannot find such line type");
    }
    pw_ltscaleEntity(target, float(e.ltscale));
}

EntData* DbDumper::Text(const OdDbEntity& e, const std::string& raw, double height, double angleDeg,
                        bool mtext) {
    TextClass* text = nullptr;
    if (pw_Text(P(e.Point(10)), &text) != 0 || !text) return nullptr;
    char buffer[4096] = {};
    std::strncpy(buffer, raw.c_str(), sizeof buffer - 1);
    const unsigned char style = _dxfread_ParseText(buffer);
    pw_styleText(style, text);
    pw_strText(buffer, text);
    if (height > 0) pw_heightText(height, text);
    pw_angleText(std::fmod(angleDeg + 360.0, 360.0), text);
    // A paragraph text comes in in the stroke font, which every peer's text font maps to.
    if (mtext) text->SetTextType(kStrokeFontId);
    text->m_flags.SetSubType(2);
    dumpEntityData(e, text);
    text->Regen();
    return text;
}

void DbDumper::LowerToBaseline(TextClass* text, double height) {
    // A paragraph text hangs from its point (its top left); ours stands on it. The point goes
    // down by the height across the text's own baseline, so a turned text moves as it is turned.
    // The file's own height, not the text's single-precision one, so a written text comes back
    // where it was.
    if (!text->m_pts || text->NumDefPts < 1) return;
    Pt3D x = text->m_xAxis, y = text->m_yAxis;
    if (!x.normalize() || !y.normalize()) return;
    const double a = double(text->m_angle) * kRad;
    const double h = height > 0 ? height : double(float(text->m_height));
    const double c = std::cos(a) * h, s = std::sin(a) * h;
    const Pt3D down(x.x * s - y.x * c, x.y * s - y.y * c, x.z * s - y.z * c);
    text->m_pts[0] = text->m_pts[0] + down;
    text->Regen();
}

namespace {

struct Vertex {
    Pt3D p;
    double bulge = 0;
};

// The arc of a bulged polyline segment from a to b: centre from the bulge, about the plane's
// normal for a positive bulge and about the reversed normal for a negative one, so that the arc
// runs from a to b either way.
CircleClass* BulgeArc(const Pt3D& a, const Pt3D& b, double bulge) {
    if (std::hypot(b.x - a.x, b.y - a.y) == 0) return nullptr;
    const double o = (1 / bulge - bulge) / 2;
    const Pt3D centre((a.x + b.x - (b.y - a.y) * o) / 2, (a.y + b.y + o * (b.x - a.x)) / 2, a.z);
    CircleClass* arc = nullptr;
    if (pw_Arc(kArcCentreAngles, a, centre, a, b, Pt3D(0, 0, bulge < 0 ? -1 : 1), &arc) != 0)
        return nullptr;
    return arc;
}

// The piece of a polyline from a to b: a line, or the arc of a non-zero bulge.
EntData* PolylinePiece(const Pt3D& a, const Pt3D& b, double bulge) {
    if (bulge != 0) return BulgeArc(a, b, bulge);
    LineClass* line = nullptr;
    pw_Line(a, b, &line);
    return line;
}

// The line and arc pieces of a 2D polyline; one without bulges is one entity. Bulges come in
// as the arcs they are, not as chords, so the outline is the one the file draws; a polyline of
// straight pieces stays one object to edit, not a group of lines. A 3D polyline marked closed
// keeps its closing piece. The pieces of a group are drawing entities too: they go into pieces.
EntData* Polyline(std::vector<Vertex> v, bool closed, std::vector<EntData*>& pieces) {
    if (v.size() < 2) return nullptr;
    bool bulged = false;
    for (size_t i = 0; i + (closed ? 0 : 1) < v.size(); ++i)
        if (v[i].bulge != 0) bulged = true;
    if (!bulged) {
        std::vector<Pt3D> pts;
        for (const Vertex& x : v)
            pts.push_back(x.p);
        if (closed) pts.push_back(v.front().p);
        LineClass* line = nullptr;
        if (pw_PolyLine(pts.data(), long(pts.size()), &line) != 0) return nullptr;
        return line;
    }
    GroupClass* group = nullptr;
    if (pw_Group(nullptr, &group) != 0 || !group) return nullptr;
    const size_t n = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < n; ++i)
        if (EntData* piece = PolylinePiece(v[i].p, v[(i + 1) % v.size()].p, v[i].bulge)) {
            pw_GroupAdd(piece, group);
            pieces.push_back(piece);
        }
    return group;
}

// A lightweight polyline: with two or more vertices a group of its segments (lines, arcs where
// a vertex has a bulge; a closed one's last from the last vertex back to the first); a closed
// one of one vertex its zero-length closing line; an open one of one vertex nothing.
EntData* LwPolyline(const std::vector<Vertex>& v, bool closed, std::vector<EntData*>& pieces) {
    const size_t n = v.size();
    if (n == 0 || (n == 1 && !closed)) return nullptr;
    if (n == 1) return PolylinePiece(v[0].p, v[0].p, 0);
    GroupClass* group = nullptr;
    if (pw_Group(nullptr, &group) != 0 || !group) return nullptr;
    for (size_t i = 1; i <= n; ++i) {
        if (i == n && !closed) break;
        if (EntData* piece = PolylinePiece(v[i - 1].p, v[i % n].p, v[i - 1].bulge)) {
            pw_GroupAdd(piece, group);
            pieces.push_back(piece);
        }
    }
    return group;
}

} // namespace

namespace {

// The loops of a hatch as closed point lists: polyline paths with their bulges and edge paths
// of lines, arcs and ellipses, curved edges as chords (32 to a full turn).
std::vector<std::vector<Pt3D>> HatchLoops(const OdDbEntity& e, size_t& at) {
    const std::vector<DxfGroup>& g = e.groups;
    std::vector<std::vector<Pt3D>> loops;
    auto next = [&](int code, double fallback) {
        while (at < g.size() && g[at].code != code)
            ++at;
        return at < g.size() ? g[at++].number : fallback;
    };
    auto arc = [](std::vector<Pt3D>& out, Pt3D c, double rx, double ry, double rot, double a0,
                  double a1) {
        while (a1 < a0)
            a1 += 2 * M_PI;
        const int n = std::max(2, int(std::ceil((a1 - a0) / (2 * M_PI) * 32)));
        for (int k = 0; k <= n; ++k) {
            const double t = a0 + (a1 - a0) * k / n;
            const double x = rx * std::cos(t), y = ry * std::sin(t);
            out.push_back(Pt3D(c.x + x * std::cos(rot) - y * std::sin(rot),
                               c.y + x * std::sin(rot) + y * std::cos(rot), 0));
        }
    };
    const long paths = long(next(91, 0));
    for (long p = 0; p < paths && at < g.size(); ++p) {
        const long flags = long(next(92, 0));
        std::vector<Pt3D> loop;
        if (flags & 2) {
            const bool bulged = next(72, 0) != 0;
            next(73, 0);
            const long n = long(next(93, 0));
            std::vector<Vertex> v;
            for (long k = 0; k < n && at < g.size(); ++k) {
                const double x = next(10, 0), y = next(20, 0);
                const double b = bulged ? next(42, 0) : 0;
                v.push_back({Pt3D(x, y, 0), b});
            }
            for (size_t k = 0; k < v.size(); ++k) {
                const Pt3D a = v[k].p, b = v[(k + 1) % v.size()].p;
                if (v[k].bulge == 0) {
                    loop.push_back(a);
                    continue;
                }
                const double theta = 4 * std::atan(v[k].bulge);
                const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
                if (d == 0) continue;
                const double h = (d / 2) / std::tan(theta / 2);
                const Pt3D c(a.x + dx / 2 - dy / d * h, a.y + dy / 2 + dx / d * h, 0);
                const double r = std::hypot(a.x - c.x, a.y - c.y);
                double s0 = std::atan2(a.y - c.y, a.x - c.x), s1 = std::atan2(b.y - c.y, b.x - c.x);
                std::vector<Pt3D> piece;
                if (theta > 0) {
                    arc(piece, c, r, r, 0, s0, s1);
                } else {
                    arc(piece, c, r, r, 0, s1, s0);
                    std::reverse(piece.begin(), piece.end());
                }
                piece.pop_back();
                loop.insert(loop.end(), piece.begin(), piece.end());
            }
        } else {
            const long edges = long(next(93, 0));
            for (long k = 0; k < edges && at < g.size(); ++k) {
                const long type = long(next(72, 0));
                if (type == 1) {
                    const double x0 = next(10, 0), y0 = next(20, 0);
                    next(11, 0);
                    next(21, 0);
                    loop.push_back(Pt3D(x0, y0, 0));
                } else if (type == 2 || type == 3) {
                    const double cx = next(10, 0), cy = next(20, 0);
                    double rx = 0, ry = 0, rot = 0;
                    if (type == 2) {
                        rx = ry = next(40, 0);
                    } else {
                        const double mx = next(11, 0), my = next(21, 0);
                        rx = std::hypot(mx, my);
                        ry = rx * next(40, 1);
                        rot = std::atan2(my, mx);
                    }
                    double a0 = next(50, 0) * kRad, a1 = next(51, 0) * kRad;
                    const bool ccw = next(73, 1) != 0;
                    std::vector<Pt3D> piece;
                    if (ccw) {
                        arc(piece, Pt3D(cx, cy, 0), rx, ry, rot, a0, a1);
                    } else {
                        // Clockwise edges store their angles mirrored.
                        arc(piece, Pt3D(cx, cy, 0), rx, ry, rot, -a1, -a0);
                        std::reverse(piece.begin(), piece.end());
                    }
                    piece.pop_back();
                    loop.insert(loop.end(), piece.begin(), piece.end());
                } else {
                    loop.clear(); // spline edges are not followed: the loop is dropped
                    break;
                }
            }
        }
        if (loop.size() >= 3) {
            loop.push_back(loop.front());
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

} // namespace

// A hatch comes in as a hatch of ours over its boundaries, not as the pieces of its explode: it
// stays one hatch to edit, and a solid fill stays filled.
EntData* DbDumper::Hatch(const OdDbEntity& e) {
    size_t at = 0;
    std::vector<std::vector<Pt3D>> loops = HatchLoops(e, at);
    if (loops.empty()) return nullptr;
    // The paths lie in the object plane at the elevation (the z of 10).
    const double elevation = e.Point(10).z;
    Matrix4 ocs;
    const bool tilted = e.Find(210) && DXF_OcsToWcs(e.Point(210, {0, 0, 1}), ocs);
    for (std::vector<Pt3D>& loop : loops)
        for (Pt3D& q : loop) {
            q.z = elevation;
            if (tilted) MAT_MultPts(1, &q, ocs);
        }
    const bool solid = e.Int(70) == 1;
    std::vector<EntData*> boundaries;
    for (const std::vector<Pt3D>& loop : loops) {
        EntData* b = nullptr;
        if (solid) {
            PolyClass* poly = nullptr;
            std::vector<Pt3D> pts(loop.begin(), loop.end() - 1);
            if (pw_ArbPoly(pts.data(), long(pts.size()), &poly) == 0)
                b = reinterpret_cast<EntData*>(poly);
        } else {
            LineClass* line = nullptr;
            std::vector<Pt3D> pts = loop;
            if (pw_PolyLine(pts.data(), long(pts.size()), &line) == 0) b = line;
        }
        if (b) boundaries.push_back(b);
    }
    if (boundaries.empty()) return nullptr;
    if (solid) {
        // A solid fill is its filled pieces; the first stands for the hatch.
        EntData* first = boundaries.front();
        for (size_t k = 1; k < boundaries.size(); ++k) {
            dumpEntityData(e, boundaries[k]);
            m_pendingExtra.push_back(boundaries[k]);
        }
        return first;
    }
    HatchClass::HatchStruct settings;
    std::snprintf(settings.specName, sizeof settings.specName, "%s", e.Value(2).c_str());
    // The pattern lines follow the paths: angle, base point, offset and dashes, already scaled.
    const std::vector<DxfGroup>& g = e.groups;
    for (; at < g.size(); ++at) {
        if (g[at].code != 53) continue;
        HatchLayer layer;
        const double angle = g[at].number * kRad;
        double bx = 0, by = 0, ox = 0, oy = 0;
        std::vector<double> dashes;
        size_t k = at + 1;
        for (; k < g.size() && g[k].code != 53; ++k) {
            switch (g[k].code) {
            case 43:
                bx = g[k].number;
                break;
            case 44:
                by = g[k].number;
                break;
            case 45:
                ox = g[k].number;
                break;
            case 46:
                oy = g[k].number;
                break;
            case 49:
                dashes.push_back(std::fabs(g[k].number));
                break;
            default:
                break;
            }
            if (g[k].code == 98 || g[k].code == 47) break;
        }
        at = k - 1;
        const double ux = std::cos(angle), uy = std::sin(angle);
        layer.LayerRotation = angle / kRad;
        layer.LayerHeight = std::fabs(-uy * ox + ux * oy);
        layer.OrigXOffset = bx * ux + by * uy;
        layer.OrigYOffset = -bx * uy + by * ux;
        if (!dashes.empty()) {
            layer.ResetPatternSpec();
            for (double d : dashes)
                layer.AddPatternSpecVal(d > 1e-4 ? d : 1e-3);
        }
        if (layer.LayerHeight > 1e-9) settings.layers.push_back(layer);
    }
    if (settings.layers.empty()) {
        for (EntData* b : boundaries)
            delete b;
        return nullptr;
    }
    auto* hatch = new HatchClass(settings);
    hatch->m_flags.SetSubType(HATCH_LINKED);
    for (EntData* b : boundaries) {
        dumpEntityData(e, b);
        hatch->AddCurve(b);
        m_pendingExtra.push_back(b);
    }
    hatch->Regen();
    if (tilted) TiltHatch(hatch, ocs);
    return hatch;
}

void DbDumper::TiltHatch(HatchClass* hatch, const Matrix4& ocs) {
    // The file's pattern angles and offsets run from the object x axis about the extrusion;
    // ours from the hatch's own axes about its normal.
    Pt3D ax(1, 0, 0), ay(0, 1, 0), az(0, 0, 1);
    MAT_MultPts(1, &ax, ocs);
    MAT_MultPts(1, &ay, ocs);
    MAT_MultPts(1, &az, ocs);
    const HatchClass::HatchStruct& h = hatch->Settings();
    const Pt3D n = h.normal, x = h.xAxis;
    const double facing = n.x * az.x + n.y * az.y + n.z * az.z;
    if (std::fabs(std::fabs(facing) - 1) > 1e-9) return;
    // Seen from the other side the object y axis is ours reversed.
    const Pt3D y = n ^ x;
    const double turn =
        std::atan2(ax.x * y.x + ax.y * y.y + ax.z * y.z, ax.x * x.x + ax.y * x.y + ax.z * x.z) /
        kRad;
    hatch->SetRotation(turn);
    if (facing < 0)
        for (long i = 0; i < hatch->HLayerQty(); ++i)
            if (HatchLayer* layer = hatch->GetHLayer(i)) {
                layer->LayerRotation = -layer->LayerRotation;
                layer->OrigYOffset = -layer->OrigYOffset;
            }
    hatch->Regen();
}

EntData* DbDumper::_ReadSatEntity(const OdDbEntity& e) {
    // SAT text, or from R2013 the SAB bytes of the entity's ACDSDATA record.
    const std::string sat = e.acisOut();
    if (sat.empty()) return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(sat.data());
    size_t size = 0;
    std::string why;
    ENTITY_LIST list;
    if (!api_sat_size(data, sat.size(), size, &why)) {
        LOGGER_AddMessage(e.kind + " " + e.handle + ": " + why + "\r");
        throw std::runtime_error(why);
    }
    const outcome restored = api_restore_entity_list(data, size, list);
    for (const std::string& refused : api_restore_refusals())
        LOGGER_AddMessage(e.kind + " " + e.handle + ": " + refused + "\r");
    // The restore set the file info from the SAT header; the program's own comes back.
    GEI_SetApplicationFileInfo();
    if (!restored.ok()) throw std::runtime_error("SAT data not restored");
    EntData* first = nullptr;
    for (int i = 0; i < list.count(); ++i) {
        SolidClass* solid = nullptr;
        ASurfClass* surface = nullptr;
        ACurveClass* curve = nullptr;
        if (!GEI_GetEntFromBody(list[i], &solid, &surface, &curve)) {
            api_del_entity(list[i]);
            continue;
        }
        EntData* made = solid     ? static_cast<EntData*>(solid)
                        : surface ? static_cast<EntData*>(surface)
                                  : curve;
        made->Regen();
        if (!first) {
            first = made;
        } else {
            dumpEntityData(e, made);
            m_pendingExtra.push_back(made);
        }
    }
    return first;
}

namespace {

// A dimension text with the file's value mark "<>" as ours ("#"); empty when it has no mark
// (a text of its own). An empty text is the value alone. Peers draw the R of a radius and the
// sign of a diameter by themselves; ours carry them in the text.
std::string DimensionText(std::string text, long kind) {
    const std::string mark = kind == 3 ? "\xAF" : kind == 4 ? "R" : "";
    if (kind == 3)
        for (const char* sign : {"%%c", "%%C", "\xA5"})
            for (size_t at; (at = text.find(sign)) != std::string::npos;)
                text.erase(at, std::strlen(sign));
    if (text.empty()) return mark + "#";
    const size_t at = text.find("<>");
    if (at == std::string::npos) return "";
    std::string before = text.substr(0, at);
    // A text that carries its own mark before the value ("R <>") keeps it as it is.
    const std::string bare = before.substr(0, before.find_last_not_of(' ') + 1);
    if (!mark.empty() && (bare.size() < mark.size() ||
                          bare.compare(bare.size() - mark.size(), mark.size(), mark) != 0))
        before += mark;
    return before + "#" + text.substr(at + 2);
}

} // namespace

namespace {

// Whether a two-line angular dimension's lines (13 to 14 and 15 to 10) are parallel.
bool ParallelSides(const OdDbEntity& e) {
    if ((e.Int(70) & 7) != 2) return false;
    const Pt3D a = P(e.Point(14)) - P(e.Point(13)), b = P(e.Point(10)) - P(e.Point(15));
    const double la = a.length(), lb = b.length();
    if (la == 0 || lb == 0) return false;
    return (a ^ b).length() <= 1e-9 * la * lb;
}

} // namespace

EntData* DbDumper::Dimension(const OdDbEntity& e) {
    // Each kind we measure alike becomes a dimension of ours; another angle, a text of its own
    // or a tilted plane keeps its picture.
    const long kind = e.Int(70) & 7;
    const std::string text = DimensionText(e.Value(1), kind);
    if (text.empty()) return nullptr;
    const OdGePoint3d n = e.Point(210, {0, 0, 1});
    if (std::fabs(n.x) > 1e-12 || std::fabs(n.y) > 1e-12 || n.z <= 0) return nullptr;
    std::unique_ptr<DimenClass> dim;
    switch (kind) {
    case 2:   // angular, two lines: 13-14 and 15-10, the arc through 16
    case 5: { // angular, three points: the vertex 15, the ends 13 and 14, the arc through 10
        const Pt3D vertex = P(e.Point(15));
        const Pt3D at = P(e.Point(kind == 2 ? 16 : 10));
        Pt3D pts[6] = {vertex, P(e.Point(13)), vertex, P(e.Point(14)), at, at};
        if (kind == 2) {
            pts[0] = P(e.Point(13));
            pts[1] = P(e.Point(14));
            pts[3] = P(e.Point(10));
        }
        dim = std::make_unique<AngularDimen>(&gDimenData);
        dim->AssignPts(pts, 6);
        break;
    }
    case 3:   // diameter: the far chord point 10 and the chord point 15
    case 4: { // radius: the centre 10 and the chord point 15
        const Pt3D a = P(e.Point(10)), b = P(e.Point(15));
        const Pt3D centre = kind == 3 ? Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2) : a;
        const Pt3D pts[3] = {centre, b, P(e.Point(11, e.Point(15)))};
        dim = std::make_unique<RadialDimen>(&gDimenData);
        dim->m_flags.SetSubType(kind == 3 ? kDimSubDiameter : kDimSubRadius);
        dim->AssignPts(pts, 3);
        break;
    }
    case 6: { // ordinate: origin 10, feature 13, leader end 14; bit 64 measures along x
        const Pt3D pts[3] = {P(e.Point(10)), P(e.Point(13)), P(e.Point(14))};
        dim = std::make_unique<OrdinateDim>(&gDimenData);
        dim->m_flags.SetSubType((e.Int(70) & 64) ? kDimSubOrdinateH : kDimSubOrdinateV);
        dim->AssignPts(pts, 3);
        break;
    }
    default:
        dim.reset(Linear(e, kind));
        if (!dim) return nullptr;
    }
    dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    dim->SetText(text.c_str());
    if (DIMEN_IsLinearKind(dim->m_flags.subtype)) DIMEN_UpdateFirstOffset(dim.get());
    // Points that measure nothing (an angle without sides, lengths past the doubles) keep the
    // picture.
    if (!dim->Regen() || !std::isfinite(dim->GetDimValue())) return nullptr;
    return dim.release();
}

EntData* DbDumper::ArcDimension(const OdDbEntity& e) {
    // The length of the arc about the centre (15) from the first extension line's point (13) to
    // the second's (14), its dimension line through the arc point (10): measured on an arc made
    // for it, then frozen, since the file's arc may be no entity of its own. A text of its own
    // or a tilted plane keeps its picture.
    const std::string text = DimensionText(e.Value(1), 0);
    if (text.empty()) return nullptr;
    const OdGePoint3d n = e.Point(210, {0, 0, 1});
    if (std::fabs(n.x) > 1e-12 || std::fabs(n.y) > 1e-12 || n.z <= 0) return nullptr;
    const Pt3D centre = P(e.Point(15)), a = P(e.Point(13)), b = P(e.Point(14)), at = P(e.Point(10));
    CircleClass* made = nullptr;
    if (pw_Arc(kArcCentreAngles, a, centre, a, b, Pt3D(0, 0, 1), &made) != 0 || !made) {
        NoteError("Critical error, arc or dimension is not created");
        return nullptr;
    }
    const std::unique_ptr<CircleClass> arc(made);
    arc->Regen();
    auto dim = std::make_unique<LengthDimen>(arc.get(), a, b, at, Pt3D(0, 0, 1));
    if (dim->NumDefPts != 2) {
        NoteError("Critical error, arc or dimension is not created");
        return nullptr;
    }
    const Pt3D pts[3] = {a, b, at};
    dim->AssignPts(pts, 3);
    dim->SetText(text.c_str());
    if (!LINK_AddPCLink(arc.get(), dim.get(), kDimLinkLinear, 0, 2)) return nullptr;
    UpdateFirstOffset(*dim);
    SetFlipFlags(*dim);
    const bool measured = dim->Regen() && std::isfinite(dim->GetDimValue());
    LINK_RemovePCLink(arc.get(), dim.get());
    if (!measured) return nullptr;
    dim->Regen();
    return dim.release();
}

DimenClass* DbDumper::Linear(const OdDbEntity& e, long kind) {
    const Pt3D p0 = P(e.Point(13)), p1 = P(e.Point(14)), line = P(e.Point(10));
    auto half_turns = [](double degrees) { return std::fmod(std::fmod(degrees, 180) + 180, 180); };
    auto same = [](double a, double b) {
        const double d = std::fabs(a - b);
        return d < 1e-9 || d > 180 - 1e-9;
    };
    unsigned char sub = 0;
    const double a = half_turns(e.Real(50));
    if (kind == 1 || (kind == 0 && !same(a, 0) && !same(a, 90) &&
                      same(a, half_turns(std::atan2(p1.y - p0.y, p1.x - p0.x) / kRad))))
        sub = kDimSubParallel; // a rotated one along its points measures as aligned
    else if (kind == 0 && same(a, 0))
        sub = kDimSubHorizontal;
    else if (kind == 0 && same(a, 90))
        sub = kDimSubVertical;
    if (!sub) return nullptr;
    const Pt3D middle = P(e.Point(11, e.Point(10)));
    Pt3D d = sub == kDimSubHorizontal ? Pt3D(1, 0, 0)
             : sub == kDimSubVertical ? Pt3D(0, 1, 0)
                                      : p1 - p0;
    if (!d.normalize()) return nullptr;
    // The dimension line's point where the text sits along it.
    const Pt3D q = middle - line;
    const Pt3D p2 = line + d * (q.x * d.x + q.y * d.y + q.z * d.z);
    auto* dim = new HVPDim(&gDimenData, sub);
    const Pt3D pts[3] = {p0, p1, p2};
    dim->AssignPts(pts, 3);
    return dim;
}

namespace {

// A mesh of the faces' facets: a face of three or four corners is one, a larger one is fanned
// into triangles about its first corner, a smaller one is left out; null when none is made.
MeshClass* FacetMesh(const std::vector<std::vector<Pt3D>>& faces) {
    MeshClass* mesh = nullptr;
    const auto add = [&](Pt3D* f, int count) {
        if (mesh) {
            mesh->AddFacet(count, f, 0);
        } else if (pw_Mesh(f[0], f[1], f[2], count == 4 ? f[3] : f[0], &mesh) != 0) {
            mesh = nullptr;
        }
    };
    for (const std::vector<Pt3D>& face : faces) {
        if (face.size() < 3) continue;
        if (face.size() <= 4) {
            Pt3D f[4];
            std::copy(face.begin(), face.end(), f);
            add(f, int(face.size()));
            continue;
        }
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            Pt3D f[3] = {face[0], face[i], face[i + 1]};
            add(f, 3);
        }
    }
    if (mesh) mesh->Regen();
    return mesh;
}

// The runs of a tolerance compartment: characters of the "gdt" font and plain text.
struct FcfRun {
    bool symbol;
    std::string text;
};
std::vector<FcfRun> FcfRuns(const std::string& s) {
    std::vector<FcfRun> runs;
    const auto put = [&](bool symbol, char c) {
        if (runs.empty() || runs.back().symbol != symbol) runs.push_back({symbol, ""});
        runs.back().text += c;
    };
    // The next ';' and '}' at or after a place, each found once however many '{' precede it.
    struct Next {
        size_t at = 0;
        bool known = false;
    } semi, close;
    const auto next = [&](Next& n, char c, size_t from) {
        if (!n.known || (n.at != std::string::npos && n.at < from)) {
            n.at = s.find(c, from);
            n.known = true;
        }
        return n.at;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        // "{\Ffont;chars}": the characters in that font.
        if (s[i] == '{' && i + 2 < s.size() && s[i + 1] == '\\' &&
            (s[i + 2] == 'F' || s[i + 2] == 'f')) {
            const size_t end = next(close, '}', i), mark = next(semi, ';', i);
            if (end != std::string::npos && mark < end) {
                const bool gdt = strncasecmp(s.c_str() + i + 3, "gdt", 3) == 0;
                for (size_t k = mark + 1; k < end; ++k)
                    put(gdt, s[k]);
                i = end;
                continue;
            }
        }
        if (s[i] != '{' && s[i] != '}') put(false, s[i]);
    }
    return runs;
}

// The pieces of s between separators (matched without regard to case).
std::vector<std::string> SplitOn(const std::string& s, const char* separator) {
    std::vector<std::string> out;
    const size_t n = std::strlen(separator);
    size_t from = 0;
    for (size_t at = 0; at + n <= s.size();) {
        if (strncasecmp(s.c_str() + at, separator, n) == 0) {
            out.push_back(s.substr(from, at - from));
            at += n;
            from = at;
        } else {
            ++at;
        }
    }
    out.push_back(s.substr(from));
    return out;
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The material condition of a "gdt" character: 1 maximum, 2 least, 3 regardless; else -1.
int16_t MaterialCondition(char c) {
    return c == 'm' || c == 'M' ? 1 : c == 'l' || c == 'L' ? 2 : c == 's' || c == 'S' ? 3 : -1;
}

} // namespace

bool DXF_ToleranceFrame(const std::string& content, GDTDimData& frame, std::string* leftOut) {
    // The characteristics in the order of ours (1 flatness ... 14 concentricity).
    static const char kCharacteristics[] = "cuegabfjdkhtir";
    if (leftOut) leftOut->clear();
    const std::vector<std::string> rows = SplitOn(content, "^J");
    int made = 0;
    for (size_t r = 0; r < rows.size() && r < 2; ++r) {
        const std::vector<std::string> cells = SplitOn(rows[r], "%%v");
        GDTFeatureData f;
        f.geomCharac = 0;
        for (const FcfRun& run : FcfRuns(cells[0]))
            if (run.symbol)
                if (const char* at = std::strchr(kCharacteristics, run.text[0]); at && *at)
                    f.geomCharac = int16_t(at - kCharacteristics + 1);
        if (r == 0 && f.geomCharac == 0) return false;
        if (cells.size() > 1)
            for (const FcfRun& run : FcfRuns(cells[1])) {
                if (!run.symbol) {
                    const std::string t = Trimmed(run.text);
                    char* end = nullptr;
                    const double v = std::strtod(t.c_str(), &end);
                    if (!t.empty() && std::isfinite(v)) f.tolValue = v;
                    continue;
                }
                for (char c : run.text) {
                    if (c == 'n' || c == 'N') f.tolShape = 1;
                    if (MaterialCondition(c) > 0) f.matCond = MaterialCondition(c);
                }
            }
        if (cells.size() > 2 && !Trimmed(cells[2]).empty() && leftOut)
            *leftOut = "its second tolerance is left out";
        for (size_t k = 0; k < 3 && 3 + k < cells.size(); ++k) {
            GDTDatumRefs& d = f.datums[k];
            std::string letters;
            for (const FcfRun& run : FcfRuns(cells[3 + k])) {
                if (!run.symbol) {
                    letters += Trimmed(run.text);
                } else if (!run.text.empty() && MaterialCondition(run.text[0]) > 0) {
                    (letters.find('-') == std::string::npos ? d.matCond1 : d.matCond2) =
                        MaterialCondition(run.text[0]);
                }
            }
            if (letters.empty()) break;
            const size_t dash = letters.find('-');
            d.layout = dash == std::string::npos ? 1 : 2;
            std::snprintf(d.ref1, sizeof d.ref1, "%s", letters.substr(0, dash).c_str());
            if (dash != std::string::npos)
                std::snprintf(d.ref2, sizeof d.ref2, "%s", letters.substr(dash + 1).c_str());
        }
        frame.features[r] = f;
        ++made;
    }
    if (rows.size() > 2 && leftOut) *leftOut = "its rows past the second are left out";
    frame.frameStyle = int16_t(made);
    frame.suppressSize = 1;
    frame.showLeader = 0;
    return true;
}

EntData* DbDumper::Leader(const OdDbEntity& e) {
    std::vector<Pt3D> pts;
    for (const OdGePoint3d& p : e.Points(10))
        pts.push_back(P(p));
    if (pts.size() < 2) return nullptr;
    EntData* path = nullptr;
    if (e.Int(72) == 1 && pts.size() >= 3) {
        auto* spline = new BSplClass(pts.data(), long(pts.size()), 1);
        spline->Regen();
        path = spline;
    } else {
        LineClass* line = nullptr;
        if (pw_PolyLine(pts.data(), long(pts.size()), &line) != 0) return nullptr;
        path = line;
    }
    // The arrowhead stands at the first vertex, where the leader points.
    if (e.Int(71, 1) != 0) path->m_flags.pen.ShowArrowStart(1);
    return path;
}

EntData* DbDumper::SubdMesh(const OdDbEntity& e) {
    // The base level's vertices (the kit checked their count), then the face list: each face
    // its corner count and that many vertex indices.
    const std::vector<OdGePoint3d> vertices = e.Points(10);
    const std::vector<DxfGroup>& g = e.groups;
    size_t at = 0;
    while (at < g.size() && g[at].code != 93)
        ++at;
    if (at == g.size()) return nullptr;
    const long size = WholeNumber<long>(g[at].number, 0);
    std::vector<long> list;
    for (++at; at < g.size() && g[at].code == 90 && long(list.size()) < size; ++at)
        list.push_back(WholeNumber<long>(g[at].number, -1));
    std::vector<std::vector<Pt3D>> faces;
    for (size_t i = 0; i < list.size();) {
        const long n = list[i++];
        if (n < 0 || size_t(n) > list.size() - i) break;
        std::vector<Pt3D> face;
        for (long k = 0; k < n; ++k, ++i)
            if (list[i] >= 0 && size_t(list[i]) < vertices.size())
                face.push_back(P(vertices[size_t(list[i])]));
        if (face.size() == size_t(n)) faces.push_back(std::move(face));
    }
    return reinterpret_cast<EntData*>(FacetMesh(faces));
}

EntData* DbDumper::MLine(const OdDbEntity& e) {
    // Each vertex (11) with its miter direction (13) and, per element, its parameters (74 a
    // count, 41 the values): the element passes the vertex moved along the miter by its first.
    struct Vertex {
        Pt3D at, miter;
        std::vector<double> offsets;
    };
    std::vector<Vertex> v;
    bool firstOfElement = false;
    for (const DxfGroup& g : e.groups) {
        if (g.code == 11) v.push_back({Pt3D(g.number, 0, 0), Pt3D(0, 0, 0), {}});
        if (v.empty()) continue;
        Vertex& x = v.back();
        switch (g.code) {
        case 21:
            x.at.y = g.number;
            break;
        case 31:
            x.at.z = g.number;
            break;
        case 13:
            x.miter.x = g.number;
            break;
        case 23:
            x.miter.y = g.number;
            break;
        case 33:
            x.miter.z = g.number;
            break;
        case 74:
            x.offsets.push_back(0);
            firstOfElement = true;
            break;
        case 41:
            if (firstOfElement && !x.offsets.empty()) x.offsets.back() = g.number;
            firstOfElement = false;
            break;
        default:
            break;
        }
    }
    // No more elements than the vertices give parameters for, whatever the count claims.
    size_t given = 1;
    for (const Vertex& x : v)
        given = std::max(given, x.offsets.size());
    const long elements = std::min<long>(e.Int(73), long(given));
    if (v.size() < 2 || elements < 1) return nullptr;
    const bool closed = (e.Int(71) & 2) != 0;
    GroupClass* group = nullptr;
    if (pw_Group(nullptr, &group) != 0 || !group) return nullptr;
    for (long k = 0; k < elements; ++k) {
        std::vector<Pt3D> pts;
        for (const Vertex& x : v) {
            const double o = size_t(k) < x.offsets.size() ? x.offsets[size_t(k)] : 0.0;
            pts.push_back(x.at + x.miter * o);
        }
        if (closed) pts.push_back(pts.front());
        LineClass* line = nullptr;
        if (pw_PolyLine(pts.data(), long(pts.size()), &line) != 0 || !line) continue;
        pw_GroupAdd(line, group);
        m_pendingExtra.push_back(line);
    }
    return group;
}

EntData* DbDumper::Tolerance(const OdDbEntity& e) {
    GDTDimData frame;
    std::string leftOut;
    if (!DXF_ToleranceFrame(e.Value(1), frame, &leftOut)) return nullptr;
    if (!leftOut.empty()) LOGGER_AddMessage("TOLERANCE " + e.handle + ": " + leftOut + "\r");
    auto dim = std::make_unique<GDTDim>(&gDimenData);
    *dim->dimData.gdtData = frame;
    // Its x axis (11) in the plane of its extrusion; without a leader the frame's first row
    // stands with the middle of its left side at the point.
    Pt3D z = P(e.Point(210, {0, 0, 1})), x = P(e.Point(11, {1, 0, 0}));
    if (!z.normalize()) z = Pt3D(0, 0, 1);
    Pt3D y = z ^ x;
    if (!y.normalize()) return nullptr;
    x = y ^ z;
    dim->SetAxis(x, y);
    dim->dimData.arrowLeader = 0;
    const Pt3D at = P(e.Point(10));
    const Pt3D pts[2] = {at, at};
    dim->AssignPts(pts, 2);
    if (!dim->Regen()) return nullptr;
    return dim.release();
}

EntData* DbDumper::Convert(const OdDbEntity& e, int level) {
    (void)level;
    const std::string& k = e.kind;
    EntData* out = nullptr;
    if (k == "LINE") {
        LineClass* line = nullptr;
        pw_Line(P(e.Point(10)), P(e.Point(11)), &line);
        out = line;
    } else if (k == "POINT") {
        PointClass* point = nullptr;
        pw_Point(P(e.Point(10)), &point);
        out = reinterpret_cast<EntData*>(point);
    } else if (k == "CIRCLE") {
        CircleClass* circle = nullptr;
        pw_Circle(P(e.Point(10)), e.Real(40), &circle);
        out = circle;
    } else if (k == "ARC") {
        CircleClass* arc = nullptr;
        pw_Arc(P(e.Point(10)), e.Real(40), e.Real(50) * kRad, e.Real(51) * kRad, &arc);
        out = arc;
    } else if (k == "ELLIPSE") {
        const OdGePoint3d c = e.Point(10), m = e.Point(11);
        EllipseClass* ellipse = nullptr;
        pw_Ellipse(P(c), Pt3D(c.x + m.x, c.y + m.y, c.z + m.z), e.Real(40, 1), e.Real(41, 0),
                   e.Real(42, 2 * M_PI), &ellipse);
        out = ellipse;
    } else if (k == "LWPOLYLINE") {
        std::vector<Vertex> v;
        const double z = e.Real(38);
        for (const DxfGroup& g : e.groups) {
            if (g.code == 10)
                v.push_back({Pt3D(g.number, 0, z), 0});
            else if (g.code == 20 && !v.empty())
                v.back().p.y = g.number;
            else if (g.code == 42 && !v.empty())
                v.back().bulge = g.number;
        }
        out = LwPolyline(v, (e.Int(70) & 1) != 0, m_pendingExtra);
        m_segmentWidth = LwPolylineWidth(e);
    } else if (k == "POLYLINE") {
        const long flags = e.Int(70);
        if (flags & 16) {
            // Closed in M (bit 1): the first row again closes the grid, so it is appended.
            const long m = e.Int(71), n = e.Int(72);
            const short closedM = (flags & 1) != 0, closedN = (flags & 32) != 0;
            std::vector<Pt3D> pts;
            for (const OdDbEntity& c : e.children)
                if (c.kind == "VERTEX") pts.push_back(P(c.Point(10)));
            MeshClass* mesh = nullptr;
            if (m >= 2 && n >= 2 && long(pts.size()) == m * n) {
                if (closedM) pts.insert(pts.end(), pts.begin(), pts.begin() + n);
                if (pw_Mesh(pts.data(), long(pts.size()), m, n, closedM, closedN, &mesh) == 0)
                    out = reinterpret_cast<EntData*>(mesh);
            }
        } else if (flags & 64) {
            // A polyface mesh is one mesh of its faces.
            std::vector<Pt3D> pts;
            std::vector<std::vector<Pt3D>> faces;
            for (const OdDbEntity& c : e.children) {
                if (c.kind != "VERTEX") {
                    MSGLOG_AddWarningMsg("Unexpected Entity", __FILE__, __LINE__);
                    continue;
                }
                if ((c.Int(70) & 128) && !(c.Int(70) & 64)) {
                    std::vector<Pt3D> f;
                    for (int code = 71; code <= 74; ++code) {
                        const long i = std::labs(c.Int(code));
                        if (i >= 1 && i <= long(pts.size())) f.push_back(pts[size_t(i - 1)]);
                    }
                    faces.push_back(std::move(f));
                } else {
                    pts.push_back(P(c.Point(10)));
                }
            }
            out = reinterpret_cast<EntData*>(FacetMesh(faces));
        } else {
            // A 2D polyline's vertices lie at its elevation; a 3D one's are world points.
            const double elevation = (flags & 8) ? 0 : e.Point(10).z;
            std::vector<Vertex> v;
            for (const OdDbEntity& c : e.children)
                if (c.kind == "VERTEX") {
                    Pt3D p = P(c.Point(10));
                    if (!(flags & 8)) p.z = elevation;
                    v.push_back({p, c.Real(42)});
                }
            out = Polyline(v, (flags & 1) != 0, m_pendingExtra);
        }
    } else if (k == "3DFACE") {
        MeshClass* face = nullptr;
        if (pw_Mesh(P(e.Point(10)), P(e.Point(11)), P(e.Point(12)), P(e.Point(13, e.Point(12))),
                    &face) == 0)
            out = reinterpret_cast<EntData*>(face);
    } else if (k == "SOLID" || k == "TRACE") {
        Pt3D pts[4] = {P(e.Point(10)), P(e.Point(11)), P(e.Point(13, e.Point(12))), P(e.Point(12))};
        PolyClass* poly = nullptr;
        if (pw_ArbPoly(pts, 4, &poly) == 0) out = reinterpret_cast<EntData*>(poly);
    } else if (k == "SPLINE") {
        // Its own degree, knots and weights: its control points alone as a curve of another
        // degree would draw another curve, and a fit-point spline would give nothing.
        const std::vector<OdGePoint3d> ctrl = e.Points(10), fit = e.Points(11);
        const std::vector<double> knots = e.Reals(40), weights = e.Reals(41);
        const long degree = e.Int(71, 3);
        if (ctrl.size() >= 2 && degree >= 1 && knots.size() == ctrl.size() + size_t(degree) + 1) {
            kvoList points(sizeof(Pt3D), 16), w(sizeof(double), 16), kn(sizeof(double), 16);
            for (const OdGePoint3d& p : ctrl) {
                const Pt3D q = P(p);
                points.Add(&q);
            }
            for (double x : knots)
                kn.Add(&x);
            for (double x : weights)
                w.Add(&x);
            auto* spline = new BSplClass(short(degree), &points,
                                         weights.size() == ctrl.size() ? &w : nullptr, &kn);
            spline->Regen();
            out = spline;
        } else if (fit.size() >= 2) {
            std::vector<Pt3D> pts;
            for (const OdGePoint3d& p : fit)
                pts.push_back(P(p));
            // The interpolating cubic through the fit points; its regeneration is the
            // modeler's and may wait for a session.
            auto* spline = new BSplClass(pts.data(), long(pts.size()), 1);
            spline->Regen();
            out = spline;
        }
    } else if (k == "TEXT" || k == "ATTRIB") {
        out = Text(e, e.Value(1), e.Real(40), e.Real(50), false);
    } else if (k == "MTEXT") {
        std::string raw;
        for (const DxfGroup& g : e.groups)
            if (g.code == 3) raw += g.text;
        raw += e.Value(1);
        // A leading paragraph code ("\\A1;" and its kin) is no part of the words.
        if (raw.size() > 1 && raw[0] == '\\' && std::strchr("ACHQWTFfS", raw[1]))
            if (const size_t semi = raw.find(';'); semi != std::string::npos)
                raw.erase(0, semi + 1);
        // Its point and direction are world coordinates; its plane is the extrusion's.
        Matrix4 ocs;
        const bool tilted = e.Find(210) && DXF_OcsToWcs(e.Point(210, {0, 0, 1}), ocs);
        double angle = e.Real(50);
        if (e.Find(11)) {
            Pt3D d = P(e.Point(11));
            if (tilted) {
                Pt3D ax(1, 0, 0), ay(0, 1, 0);
                MAT_MultPts(1, &ax, ocs);
                MAT_MultPts(1, &ay, ocs);
                d = Pt3D(d.x * ax.x + d.y * ax.y + d.z * ax.z, d.x * ay.x + d.y * ay.y + d.z * ay.z,
                         0);
            }
            angle = std::atan2(d.y, d.x) / kRad;
        }
        out = Text(e, raw, e.Real(40), angle, true);
        if (out && tilted && out->m_pts && out->NumDefPts > 0) {
            const Pt3D at = out->m_pts[0];
            Pt3D origin(0, 0, 0);
            out->Modify(2, ocs, &origin);
            out->m_pts[0] = at;
            out->Regen();
        }
        if (auto* text = dynamic_cast<TextClass*>(out)) LowerToBaseline(text, e.Real(40));
    } else if (k == "DIMENSION" && ParallelSides(e)) {
        // A two-line angle between parallel lines measures nothing: nothing is made.
        return nullptr;
    } else if (k == "DIMENSION" && (out = Dimension(e)) != nullptr) {
    } else if (k == "ARC_DIMENSION" && (out = ArcDimension(e)) != nullptr) {
    } else if (k == "INSERT" || k == "DIMENSION" || k == "ARC_DIMENSION" || k == "ACAD_TABLE") {
        // A dimension comes in as its picture block, a table as the block of its geometry at
        // its place, turned to its direction (11): the geometry its explode would give.
        const bool table = k == "ACAD_TABLE";
        std::string name = e.Value(2);
        if (!m_definitions || name.empty() || !m_blockByName.count(name)) {
            if (table) NoteError("Cannot explode Table object");
            return nullptr;
        }
        const Pt3D at = k == "DIMENSION" || k == "ARC_DIMENSION" ? Pt3D(0, 0, 0) : P(e.Point(10));
        const Pt3D scale =
            table ? Pt3D(1, 1, 1) : Pt3D(e.Real(41, 1), e.Real(42, 1), e.Real(43, 1));
        const OdGePoint3d along = e.Point(11, {1, 0, 0});
        const double angle = k == "INSERT" ? e.Real(50) * kRad
                             : table       ? std::atan2(along.y, along.x)
                                           : 0;
        SymbolClass* instance = nullptr;
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        if (pw_SymbolInstance(buf.data(), at, scale, angle, &instance,
                              reinterpret_cast<long>(m_definitions)) != 0 ||
            !instance)
            return nullptr;
        // Seen from below (extrusion -z) a reference is its block turned over about y: mirrored
        // in x with its angle the other way. Another tilt is one turn about an axis.
        const OdGePoint3d n = e.Point(210, {0, 0, 1});
        if (k == "INSERT" && n.z < 0 && std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12) {
            instance->m_mirror = 1;
            instance->m_info.rotation.z = -instance->m_info.rotation.z;
        } else if (k == "INSERT") {
            TiltInstance(instance, n, e.Real(50));
        }
        out = instance;
        for (const OdDbEntity& a : e.children)
            if (a.kind == "ATTRIB")
                if (EntData* t = Text(a, a.Value(1), a.Real(40), a.Real(50), false)) {
                    PlaceInOcs(a, t);
                    m_pendingExtra.push_back(t);
                }
    } else if (k == "HATCH") {
        out = Hatch(e);
    } else if (k == "3DSOLID" || k == "REGION" || k == "BODY") {
        out = _ReadSatEntity(e);
    } else if (k == "LEADER") {
        // Leaders, meshes, multilines and tolerance frames come in as their counterparts
        // rather than as nothing, so that what the file shows is not lost.
        out = Leader(e);
    } else if (k == "MESH") {
        out = SubdMesh(e);
    } else if (k == "MLINE") {
        out = MLine(e);
    } else if (k == "TOLERANCE") {
        out = Tolerance(e);
    } else if (k == "RAY" || k == "XLINE") {
        LineClass* line = nullptr;
        pw_ConstructionRay(P(e.Point(10)), P(e.Point(11)), k == "RAY", &line);
        out = line;
    } else {
        return nullptr;
    }
    if (out && k != "TEXT" && k != "MTEXT" && k != "ATTRIB") dumpEntityData(e, out);
    // A closed polyline of one vertex is its segment alone, which takes the segments' width.
    if (out && m_segmentWidth && out->m_flags.type != ENT_GROUP)
        pw_ltwidthEntity(out, *m_segmentWidth);
    // Planar entities were made in their object coordinates; a 3D polyline and the meshes
    // hold world points.
    static const char* const kPlanar[] = {"CIRCLE", "ARC",   "LWPOLYLINE", "TEXT",
                                          "INSERT", "SOLID", "TRACE"};
    bool planar = k == "POLYLINE" && !(e.Int(70) & (8 | 16 | 64));
    for (const char* p : kPlanar)
        planar = planar || k == p;
    if (out && planar) PlaceInOcs(e, out);
    return out;
}

bool DXF_OcsToWcs(const OdGePoint3d& extrusion, Matrix4& m) {
    Pt3D n(extrusion.x, extrusion.y, extrusion.z);
    if (!n.normalize()) return false;
    if (std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0) return false;
    // The arbitrary axis rule: x is world y (near the z axis) or world z crossed with the normal.
    const Pt3D wy(0, 1, 0), wz(0, 0, 1);
    Pt3D ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? wy ^ n : wz ^ n;
    ax.normalize();
    Pt3D ay = n ^ ax;
    ay.normalize();
    // Rows are the images of the object axes: a point (x, y, z) goes to x ax + y ay + z n.
    m = Matrix4(Pt3D(ax.x, ay.x, n.x), Pt3D(ax.y, ay.y, n.y), Pt3D(ax.z, ay.z, n.z));
    m.Type(MAT_TYPE_ROTATE);
    return true;
}

void DbDumper::TiltInstance(SymbolClass* instance, const OdGePoint3d& extrusion, double degrees) {
    Matrix4 ocs;
    if (!DXF_OcsToWcs(extrusion, ocs)) return;
    // Where the block's axes go: turned about its z by the angle, then into the plane.
    Pt3D ax(1, 0, 0), ay(0, 1, 0), az(0, 0, 1);
    MAT_MultPts(1, &ax, ocs);
    MAT_MultPts(1, &ay, ocs);
    MAT_MultPts(1, &az, ocs);
    const double a = degrees * kRad, c = std::cos(a), s = std::sin(a);
    const Pt3D img[3] = {Pt3D(c * ax.x + s * ay.x, c * ax.y + s * ay.y, c * ax.z + s * ay.z),
                         Pt3D(c * ay.x - s * ax.x, c * ay.y - s * ax.y, c * ay.z - s * ax.z), az};
    // The one turn doing the same (q(i, j): component i of axis j's image).
    auto q = [&](int i, int j) { return i == 0 ? img[j].x : i == 1 ? img[j].y : img[j].z; };
    const double cosTheta = std::clamp((q(0, 0) + q(1, 1) + q(2, 2) - 1) / 2, -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    Pt3D axis(q(2, 1) - q(1, 2), q(0, 2) - q(2, 0), q(1, 0) - q(0, 1));
    if (axis.length() < 1e-9) {
        // A half turn: the axis is the longest column of (Q + I) / 2.
        double best = -1;
        for (int j = 0; j < 3; ++j) {
            const Pt3D col(q(0, j) + (j == 0), q(1, j) + (j == 1), q(2, j) + (j == 2));
            if (col.length() > best) best = col.length(), axis = col;
        }
    }
    if (!axis.normalize()) return;
    // Two axes of the instance's plane whose normal is the turn's axis.
    Pt3D x = std::fabs(axis.x) < 0.9 ? Pt3D(1, 0, 0) ^ axis : Pt3D(0, 1, 0) ^ axis;
    x.normalize();
    Pt3D y = axis ^ x;
    y.normalize();
    for (double turn : {theta / kRad, -theta / kRad}) {
        Matrix4 r;
        MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, turn, &r);
        Pt3D e[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        MAT_MultPts(3, e, r);
        bool same = true;
        for (int j = 0; j < 3; ++j)
            same = same && (e[j] - img[j]).length() < 1e-9;
        if (!same) continue;
        instance->m_info.xAxis = x;
        instance->m_info.yAxis = y;
        instance->m_info.rotation.z = turn;
        instance->Regen();
        return;
    }
}

void DbDumper::PlaceInOcs(const OdDbEntity& e, EntData* made) {
    Matrix4 m;
    if (!e.Find(210) || !DXF_OcsToWcs(e.Point(210, {0, 0, 1}), m)) return;
    Pt3D origin(0, 0, 0);
    made->Modify(2, m, &origin);
}

// ---- the driver ----

std::function<void(const std::string&)>& DxfReader::LogOffer() {
    static std::function<void(const std::string&)> offer;
    return offer;
}

short DxfReader::ScaleEntity(EntData* entity, double factor) {
    if (!entity || factor == 1.0) return 0;
    // A dimension's sizes are the program's own, its texts' heights among them: divided first,
    // the scale gives them back.
    if (auto* dim = dynamic_cast<DimenClass*>(entity)) dim->ScaleValues(1 / factor, 0, 1);
    // A hatch's lines are spaced in the file's unit as its boundary is measured: both scale.
    if (auto* hatch = dynamic_cast<HatchClass*>(entity))
        hatch->SetScale(hatch->GetScale(1) * factor, 1);
    Matrix4 m;
    m.translate(0, 0, 0);
    m.scale(factor, factor, factor);
    m.Scale(factor);
    m.Type(4);
    Pt3D origin(0, 0, 0);
    entity->Modify(2, m, &origin);
    return 0;
}

void DxfReader::DeleteEmptyLayers(bool collect, std::vector<unsigned short>& keep) {
    if (!layerlist) return;
    unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0xFFFF);
    while (id != LAYER_NONE) {
        const unsigned short next = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0xFFFF);
        const bool empty = !layerlist->HasEntities(id, nullptr);
        if (collect) {
            if (empty) keep.push_back(id);
        } else if (empty && std::find(keep.begin(), keep.end(), id) == keep.end()) {
            layerlist->DeleteLayer(id, 0, 1);
        }
        id = next;
    }
}

bool DxfReader::ImportDatabase(const OdDbDatabase& db, short units, bool createLayers,
                               bool keepEmptyLayers, bool displayAllLayers, bool isDwg) {
    std::string note;
    const double factor = DXF_UnitArgumentFactor(units, db.insunits(), &note);
    if (!note.empty()) LOGGER_AddMessage(note + "\r");
    std::vector<unsigned short> keep;
    if (createLayers && !keepEmptyLayers) DeleteEmptyLayers(true, keep);
    DbDumper dumper(db);
    dumper.m_createLayers = createLayers;
    dumper.m_displayAll = displayAllLayers;
    std::vector<EntData*>& made = dumper.dump(0, isDwg);
    for (EntData* e : made) {
        // Dimensions show their values in the unit asked for; -1 is the drawing's own.
        if (auto* dim = dynamic_cast<DimenClass*>(e)) dim->SetDisplayUnits(units);
        if (!dumper.m_stats.grouped.count(e)) ScaleEntity(e, factor);
        if (thelist) thelist->Insert(e);
    }
    m_stats = dumper.m_stats;
    if (createLayers && !keepEmptyLayers) DeleteEmptyLayers(false, keep);
    for (auto& [kind, n] : m_stats.skipped)
        LOGGER_AddMessage(std::to_string(n) + " " + kind + " not converted\r");
    return true;
}

bool DxfReader::StartImport(const FileNameSpec* file, short units, bool createLayers,
                            bool keepEmptyLayers, bool displayAllLayers, bool isDwg) {
    const std::string logPath = FILE_BuildTempFile("Import.txt");
    const bool logging = LOGGER_StartLog(logPath) != 0;
    odInitialize();
    bool result = false;
    m_error.clear();
    try {
        char full[kFileNameSpecText + 1] = {};
        if (!file || !file->FullName(full, sizeof full))
            throw OdError(eCantOpenFile, "The file cannot be found.");
        std::unique_ptr<OdDbDatabase> db = DXF_ReadFile(full);
        result = ImportDatabase(*db, units, createLayers, keepEmptyLayers, displayAllLayers, isDwg);
    } catch (const OdError& e) {
        m_error = e.description();
        NoteError(m_error.c_str());
    } catch (const std::exception&) {
        m_error = "Unknown error while importing";
        NoteError(m_error.c_str());
    }
    odUninitialize();
    if (!m_error.empty()) SYS_AlertDialog(1, m_error.c_str(), SS_Text(kStr5783_DXFImport).c_str());
    if (logging) {
        // The log is written out and closed before it is offered: the offer opens the file. A
        // failed read offers what it noted before it stopped too.
        const bool offer = LOGGER_HasLogMessages();
        LOGGER_EndLog();
        if (offer && LogOffer()) LogOffer()(logPath);
    }
    return result;
}
