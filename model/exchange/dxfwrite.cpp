// The DXF export driver and its database filler.

#include "model/exchange/dxfwrite.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimangular.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_sat.h"
#include "model/solids/solidutil.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace {

// Degrees in one radian: the file multiplies by it to get degrees from atan2 and divides by it to
// get radians for cos, sin and the ellipse's parameters.
constexpr double kDeg = 180.0 / M_PI;

Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// v scaled by s (Pt3D's own * sets the length instead).
Pt3D Times(const Pt3D& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
// A zero vector gives +z instead of a division by zero, so a circle without a usable normal is
// treated as lying flat, and a construction line whose two points coincide still gets a direction.
Pt3D Unit(const Pt3D& a) {
    const double n = std::sqrt(Dot(a, a));
    return n > 0 ? Pt3D(a.x / n, a.y / n, a.z / n) : Pt3D(0, 0, 1);
}

// The x axis DXF's arbitrary-axis rule gives a normal.
Pt3D ArbitraryXAxis(const Pt3D& n) {
    // Close to z the cross product with z would almost vanish, so y takes its place there. The
    // normal (0, 0, 1) gives y cross n = (1, 0, 0), the usual x axis; the normal (1, 0, 0) takes
    // the other branch and gives (0, 1, 0). The limit must be the one readers use, or they rebuild
    // a different axis and every arc angle turns with it.
    constexpr double kLimit = 1.0 / 64;
    const Pt3D a = std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit ? Cross(Pt3D(0, 1, 0), n)
                                                                      : Cross(Pt3D(0, 0, 1), n);
    return Unit(a);
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void DeleteAll(kvoList& list) {
    // Deletes the entities but leaves their pointers in the list, so nothing may read the list's
    // data afterwards. It serves lists filled by an explode call, whose pieces belong to the
    // caller.
    for (long i = 0; i < list.Qty(); ++i)
        delete static_cast<EntData*>(list.Data(i));
}

// Frees the outline POLY_GetOutline hands out.
struct Outline {
    // The array is released when the struct goes out of scope, early returns included. A copy
    // would release the same array again, so it stays a local whose two members are filled through
    // their addresses.
    Pt3D* pts = nullptr;
    long n = 0;
    ~Outline() {
        if (pts) SafeFree(reinterpret_cast<long*>(pts));
    }
};

} // namespace

// ---- names, colours, text ----

std::string DbFiller::SanitizeName(const std::string& name) {
    // Control characters and the characters DXF forbids in names become underscores, one for one:
    // "A/B:1" gives "A_B_1". Bytes above 127 pass unchanged. An empty result becomes "_", and "0",
    // the name of the built-in layer, becomes "0_"; callers for which "0" is an ordinary name turn
    // that back.
    std::string out;
    for (unsigned char c : name)
        out += c < 32 || std::strchr("<>/\\\":;?*|=`", c) ? '_' : char(c);
    if (out.empty()) return "_";
    if (out == "0") return "0_";
    return out;
}

// Stricter than SanitizeName: ASCII letters, digits, "$", "-" and "_" stay and any other byte
// turns into an underscore, so "Walls/Inner 2" becomes "Walls_Inner_2". The test c < 128 comes
// before isalnum to keep the result from depending on the locale. "0" is never returned, which
// keeps user layers apart from the built-in one.
std::string DbFiller::LayerName(const std::string& fullName) {
    std::string out;
    for (unsigned char c : fullName)
        out += (c < 128 && std::isalnum(c)) || c == '$' || c == '-' || c == '_' ? char(c) : '_';
    if (out.empty()) return "_";
    if (out == "0") return "0_";
    return out;
}

int DbFiller::LayerColorIndex(unsigned char index) {
    // Translates the program's palette index to an AutoCAD colour number. An index without a case
    // gives 7, the black or white that follows the background. Little is lost by that, since
    // addLayer writes the exact RGB value beside it.
    switch (index) {
    case 2:
        return 1;
    case 3:
        return 5;
    case 4:
        return 3;
    case 5:
        return 4;
    case 7:
        return 6;
    case 8:
        return 2;
    default:
        return 7;
    }
}

std::string DbFiller::TextValue(const std::string& text, int version, bool underline) {
    std::string plain;
    std::string out = underline ? "%%u" : "";
    // Converts the plain characters gathered so far. It has to run before a control code is
    // appended, or the code would land ahead of the text it follows. With "90" and then byte 161,
    // the flush writes "90" and the code makes it "90%%D"; the codes themselves never pass through
    // the character conversion.
    auto flush = [&] {
        out += OD_FromMacRoman(plain, version >= kDxf2007);
        plain.clear();
    };
    for (unsigned char c : text) {
        const char* code = c == 161 ? "%%D" : c == 177 ? "%%P" : c == 165 ? "%%C" : nullptr;
        if (code) {
            flush();
            out += code;
        } else {
            plain += char(c);
        }
    }
    flush();
    return out;
}

// ---- the filler ----

DbFiller::DbFiller(OdWrDatabase& db, int version, double scale, bool selectionOnly)
    : m_db(db), m_version(version), m_scale(scale), m_selection(selectionOnly) {}

OdGePoint3d DbFiller::W(const Pt3D& p) {
    // Besides scaling, each call widens the drawing's extents, to which addLayout later zooms.
    // Only positions may therefore go through it. Directions, axis vectors, block base points and
    // coordinates in an object system are scaled by hand or not at all.
    const OdGePoint3d q{p.x * m_scale, p.y * m_scale, p.z * m_scale};
    // The first point sets both corners. Starting from a box at zero instead would pull the origin
    // into the extents of a drawing that lies far away from it.
    if (!m_anyExtents) {
        m_db.extMin = m_db.extMax = q;
        m_anyExtents = true;
    } else {
        m_db.extMin = {std::min(m_db.extMin.x, q.x), std::min(m_db.extMin.y, q.y),
                       std::min(m_db.extMin.z, q.z)};
        m_db.extMax = {std::max(m_db.extMax.x, q.x), std::max(m_db.extMax.y, q.y),
                       std::max(m_db.extMax.z, q.z)};
    }
    return q;
}

void DbFiller::Step(long done, long total) {
    // A total of zero counts as one, so an empty table cannot divide by zero. Without a window the
    // call does nothing.
    if (m_progress) m_progress->SetProgressVal2(double(done) / double(std::max(1L, total)));
}

// The stages depend on each other's maps. Layers look up their line type in lineTypeMap, entities
// look up their layer in layersMap, and inserts look up their block in m_blockNames, so line
// types, layers, blocks and entities must run in this order.
void DbFiller::fillDatabase(DxfProgress* progress) {
    m_progress = progress;
    auto stage = [&](double bar, int label) {
        if (!m_progress) return;
        // A bar value of 0 leaves the first bar where it stands, as the last stage wants: it
        // changes the label and restarts the second bar, while the first stays at 0.75.
        if (bar > 0) m_progress->SetProgressVal1(bar);
        m_progress->SetLabel2(SS_Text(label));
        m_progress->SetProgressVal2(0);
    };
    // Registered so that peers keep the extended data written under these names.
    m_db.appIds = {"ODA", "AVE_FINISH"};
    addStyle();
    if (m_progress) m_progress->SetLabel1(SS_Text(kStr5803_ExportingDXFFile));
    stage(0.25, 5804);
    addLinetypes();
    stage(0.5, 5805);
    addLayers();
    stage(0.75, 5806);
    addBlocks();
    stage(0, 5807);
    if (thelist) {
        // A first pass counts with the same test as the second, so the bar reaches its end exactly
        // at the last entity added.
        long total = 0, done = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && _CanBeAdded(e)) ++total;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && _CanBeAdded(e)) {
                AddEntity(e, m_db.entities);
                Step(++done, total);
            }
    }
    // Last: the model viewport is zoomed to the extents the entities gave.
    addLayout();
    // The window belongs to StartExport, which destroys it right after this call, so the pointer
    // must not outlive the fill.
    m_progress = nullptr;
}

void DbFiller::addLinetypes() {
    std::set<std::string> taken;
    const std::vector<LineFontEntry>& table = LFM_Table();
    // Entry 0 is left out and so has no place in lineTypeMap. A pen with a style missing from that
    // map is written as CONTINUOUS by _SetEntityProperties, while addLayer leaves the layer's line
    // type as it was created.
    for (size_t n = 1; n < table.size(); ++n) {
        Step(long(n), long(table.size()) - 1);
        const LineFontEntry& f = table[n];
        std::string name = SanitizeName(f.name);
        // "0" is reserved among layers but not among line types, so the change SanitizeName made
        // is undone.
        if (name == "0_") name = "0";
        // These names have a fixed meaning to readers and must not be defined again with dashes.
        // Entities drawn in such a font find no entry in lineTypeMap and fall back to CONTINUOUS.
        if (strcasecmp(name.c_str(), "SOLID") == 0 || strcasecmp(name.c_str(), "CONTINUOUS") == 0 ||
            strcasecmp(name.c_str(), "BYLAYER") == 0 || strcasecmp(name.c_str(), "BYBLOCK") == 0)
            continue;
        // At most nine values are read from the entry, whatever its count says, and a negative
        // count is taken as zero. An entry without dashes is an unbroken line and needs no
        // definition.
        const int count = std::clamp(int(f.count), 0, 9);
        if (count == 0) continue;
        std::string upper = name;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // Names are compared in upper case because line type names are matched without regard to
        // case. Of two that differ in case alone, the first is written.
        if (!taken.insert(upper).second) continue;
        OdWrLinetype lt{name, f.description, {}};
        // Dashes are lengths and take the same factor as the geometry: a dash of 0.5 becomes 12.7
        // in a millimetre export.
        for (int i = 0; i < count; ++i)
            lt.dashes.push_back(f.values[i] * m_scale);
        m_db.linetypes.push_back(lt);
        // The table index is the key because it is the number a pen's GetLineStyle returns. It is
        // stored only once the definition has been added, so each mapped name exists in the file.
        lineTypeMap[short(n)] = name;
    }
}

void DbFiller::addLayers() {
    if (!layerlist) return;
    // The ids are collected before anything is written, which gives Step its total.
    std::vector<unsigned short> ids;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0xFFFF); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0xFFFF))
        ids.push_back(id);
    for (size_t n = 0; n < ids.size(); ++n) {
        Step(long(n), long(ids.size()));
        addLayer(ids[n]);
    }
}

// A layer turned away here gets no entry in layersMap, and _GetLayerId then puts whatever refers
// to it on layer "0".
void DbFiller::addLayer(unsigned short id) {
    if (!layerlist || !layerlist->IsTypeUser(id)) return;
    // Empty layers stay out of the file.
    if (!layerlist->HasEntities(id, nullptr)) return;
    char raw[256] = {};
    layerlist->GetFullName(id, raw, sizeof raw, '/');
    std::string name = LayerName(raw);
    // Names that meet after sanitising stay apart.
    while (m_db.hasLayer(name))
        name += "_";
    // The name is final only after the loop above: "A B" and "A_B" both sanitise to "A_B", and the
    // second is added as "A_B_". That is also why layersMap gets this name and not the sanitised
    // one.
    OdWrLayer& l = m_db.addLayer(name);
    unsigned char index = 0;
    layerlist->GetColor(id, index);
    l.color = LayerColorIndex(index);
    RGB8 rgb;
    layerlist->GetColor(id, rgb);
    // Packed as one number with red in the high byte: red 255, green 128, blue 0 gives 16744448.
    l.trueColor = (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
    l.off = !layerlist->IsVisible(id);
    l.locked = layerlist->IsLocked(id) != 0;
    pwLineFont pen;
    // The count test comes first because operator[] on a missing style would insert an empty line
    // type name, and later lookups for entities would then find it.
    if (pw_layerGetFont(id, pen) == 0 && lineTypeMap.count(pen.GetLineStyle()))
        l.linetype = lineTypeMap[pen.GetLineStyle()];
    layersMap[id] = name;
}

void DbFiller::addStyle() {
    // Texts are written in STANDARD; these two are the styles of the kit's own texts and of the
    // shapes complex line types draw (a shape file's style has no name).
    m_db.styles.push_back(OdWrTextStyle{"OdaShxStyle"});
    m_db.styles.push_back(OdWrTextStyle{"", "ltypeshp.shx", 0.2, true});
}

namespace {

// A paper space viewport: its centre and size on the sheet, the plan view it shows (the model
// point at its centre and the model height it spans), its id (1 the sheet's own).
OdWrEntity Viewport(const OdGePoint3d& centre, double width, double height, const OdGePoint3d& view,
                    double viewHeight, int id) {
    OdWrEntity v("VIEWPORT");
    v.Marker("AcDbViewport");
    v.AddPoint(10, centre).Add(40, width).Add(41, height);
    // On, stacked in the order of the ids.
    v.AddInt(68, id).AddInt(69, id);
    v.Add(12, view.x).Add(22, view.y);
    v.Add(13, 0.0).Add(23, 0.0).Add(14, 0.5).Add(24, 0.5).Add(15, 0.5).Add(25, 0.5);
    // The view looks straight down z at the origin, so the view centre given in 12 and 22 is
    // simply a model x and y.
    v.AddPoint(16, {0, 0, 1}).AddPoint(17, {0, 0, 0});
    // The viewport's height on the sheet divided by viewHeight is the scale at which the model
    // shows: a height of 4 with a view height of 100 draws it at 1 to 25.
    v.Add(42, 50.0).Add(43, 0.0).Add(44, 0.0).Add(45, viewHeight).Add(50, 0.0).Add(51, 0.0);
    v.AddInt(72, 1000).AddInt(90, 32864).Add(1, "").AddInt(281, 0).AddInt(71, 1).AddInt(74, 0);
    v.AddPoint(110, {0, 0, 0}).AddPoint(111, {1, 0, 0}).AddPoint(112, {0, 1, 0});
    return v.AddInt(79, 0).Add(146, 0.0);
}

} // namespace

void DbFiller::addLayout() {
    // Before 2000 there is no layout to hold the viewports.
    if (m_version < kDxf2000) return;
    m_db.paperLayout = "ODA Layout";
    // The overall viewport spans the sheet with the usual margin about it; the model's takes
    // the sheet's width less half a unit and half its height less a quarter, above its middle.
    constexpr double kMargin = 1.058;
    // For a sheet of 12 by 9 the model's viewport below comes out 11.5 wide and 4.25 high. Its
    // centre is raised by half its height, to y 6.625, so it spans 4.5, the middle of the sheet,
    // to 8.75, a quarter below the top.
    const double W = kOdSheetWidth * kMargin, H = kOdSheetHeight * kMargin;
    const OdGePoint3d c{kOdSheetWidth / 2, kOdSheetHeight / 2, 0};
    m_db.paper.push_back(Viewport(c, W, H, c, H, 1));
    const double w = W / kMargin - 0.5, h = (H / kMargin - 0.5) * 0.5;
    // Zoomed to the extents: centred on them, as high as they need to fit across as well.
    OdGePoint3d view = c;
    double viewHeight = h;
    if (m_anyExtents) {
        const OdGePoint3d &lo = m_db.extMin, &hi = m_db.extMax;
        view = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
        // The height must also leave room for the width at the viewport's proportions. With h / w
        // = 0.5, extents 100 wide and 20 high need max(20, 50) = 50. A single point gives 0, which
        // a view cannot have, so the sheet's own height then stays; the same holds for a result
        // that is not finite.
        const double fit = std::max(hi.y - lo.y, (hi.x - lo.x) * h / w);
        if (fit > 0 && std::isfinite(fit)) viewHeight = fit;
    }
    m_db.paper.push_back(Viewport({c.x, c.y + h / 2, c.z}, w, h, view, viewHeight, 2));
}

// Works in two passes: every definition gets its name before any member is converted. A block may
// hold an instance of a definition that comes later in the list, and addInsert must already find
// that one in m_blockNames.
void DbFiller::addBlocks() {
    if (!thelist) return;
    std::vector<SymbolClass*> definitions;
    // Names in upper case: peers look blocks up without regard to case.
    std::set<std::string> taken;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted || e->m_flags.type != ENT_SYMBOL ||
            e->m_flags.subtype != kSymbolDefinition)
            continue;
        auto* def = dynamic_cast<SymbolClass*>(e);
        if (!def) continue;
        // Unique names only in the file: the drawing's definitions keep theirs. The blocks are
        // added after every name is chosen, so the names taken so far are looked at too.
        std::string name = SanitizeName(OD_FromMacRoman(def->m_symbolName, m_version >= kDxf2007));
        // "0" is an ordinary name for a block, so SanitizeName's change is undone. A leading "*"
        // marks blocks a program generates, such as dimension pictures, and a user's block must
        // not look like one.
        if (name == "0_") name = "0";
        if (name[0] == '*') name[0] = '_';
        // The loop ends once the name is free in the database and among the names chosen in this
        // pass. With "Door" taken, "DOOR" fails on its upper case form and becomes "DOOR_".
        while (m_db.hasBlock(name) || !taken.insert(Upper(name)).second)
            name += "_";
        m_blockNames[def] = name;
        definitions.push_back(def);
    }
    for (size_t n = 0; n < definitions.size(); ++n) {
        Step(long(n), long(definitions.size()));
        SymbolClass* def = definitions[n];
        const Pt3D origin = def->m_pts && def->NumDefPts > 0 ? def->m_pts[0] : Pt3D(0, 0, 0);
        // Scaled by hand and not through W, because a definition's base point is no place in the
        // drawing and should not widen the extents. A definition without points is based at the
        // origin.
        const OdGePoint3d base{origin.x * m_scale, origin.y * m_scale, origin.z * m_scale};
        // Members are gathered in a vector of their own before the block is added, since
        // converting a dimension adds a picture block to the same database. They go straight to
        // AddEntity: _CanBeAdded would refuse them for their membership, or for not being
        // selected.
        std::vector<OdWrEntity> members;
        for (EntData* m : SYMBOL_Members(def))
            AddEntity(m, members);
        OdWrBlock& block = m_db.addBlock(m_blockNames[def], base);
        block.entities = std::move(members);
    }
}

// Decides for entities of the drawing list only. Members of groups and blocks are refused here, as
// they are written by way of their owner; addGroup and addBlocks pass them on without this test,
// so under a selection export a member need not be selected itself.
bool DbFiller::_CanBeAdded(EntData* e) const {
    if (!e || e->m_flags.deleted || !e->m_flags.shown || e->m_flags.membership != 0 ||
        e->m_flags.ownerViewId != 0)
        return false;
    if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolDefinition) return false;
    if (e->LayerId() == kSymbolStorageLayer) return false;
    if (m_selection && !e->m_flags.selected) return false;
    return true;
}

std::string DbFiller::_GetLayerId(EntData* e) const {
    // Layer "0" exists in every DXF file, and LayerName never returns that name, so entities
    // falling back to it do not end up on a user's layer.
    const auto found = layersMap.find(e->LayerId());
    return found == layersMap.end() ? std::string("0") : found->second;
}

// Colour and line type are always written out explicitly. The nearest palette colour serves
// readers without true colour, and an unmapped line style becomes CONTINUOUS so that a solid line
// does not inherit the dashes of its layer.
void DbFiller::_SetEntityProperties(EntData* e, OdWrEntity& out) const {
    out.layer = _GetLayerId(e);
    const RGB8 c = e->Color();
    out.color = OD_NearestAci(c.red, c.green, c.blue);
    out.trueColor = (c.red << 16) | (c.green << 8) | c.blue;
    const unsigned char style = e->m_flags.pen.GetLineStyle();
    const auto found = lineTypeMap.find(style);
    out.linetype = found != lineTypeMap.end() ? found->second : std::string("CONTINUOUS");
}

// The one dispatch for model entities, block members and dimension pictures; out tells where the
// result goes. One entity may append none, one or many, and groups, views and dimensions come back
// here with their parts. Apart from deletion nothing is filtered, so visibility and selection are
// the caller's matter. Types without a case are counted in m_stats.skipped.
void DbFiller::AddEntity(EntData* e, std::vector<OdWrEntity>& out) {
    if (!e || e->m_flags.deleted) return;
    switch (e->m_flags.type) {
    case ENT_LINE:
        addLine(e, out);
        return;
    case ENT_POINT:
        addPoint(e, out);
        return;
    case ENT_CIRCLE:
        if (auto* c = dynamic_cast<CircleClass*>(e)) addCircle(c, out);
        return;
    case ENT_TEXT:
        addText(e, out);
        return;
    case ENT_MESH:
        addMesh(e, out);
        return;
    case ENT_POLY:
        addPolygon(e, out);
        return;
    case ENT_CONIC:
        addConic(e, out);
        return;
    case ENT_SPLINE:
    case ENT_BSPL:
    case ENT_ACURVE:
        addSpline(e, out);
        return;
    case ENT_ELLIPSE:
        addEllipse(e, out);
        return;
    case ENT_DIMEN:
        if (auto* d = dynamic_cast<DimenClass*>(e)) addDimension(d, out);
        return;
    case ENT_AUXVIEW:
        addAuxview(e, out);
        return;
    case ENT_HATCH:
        addHatch(e, out);
        return;
    case ENT_GROUP:
        addGroup(e, out);
        return;
    case ENT_SYMBOL:
        // Definitions that arrive here are passed over in silence, because addBlocks writes them.
        if (auto* s = dynamic_cast<SymbolClass*>(e); s && s->m_flags.subtype == kSymbolInstance)
            addInsert(s, out);
        return;
    case ENT_SOLID:
    case ENT_ASURF:
        addAcisData(e, out);
        return;
    default:
        ++m_stats.skipped[int(e->m_flags.type)];
    }
}

// ---- geometry ----

void DbFiller::addLine(EntData* e, std::vector<OdWrEntity>& out) {
    if (!e->m_pts || e->NumDefPts < 2) return;
    const long n = e->GetNumDefPts();
    auto line = [&](const Pt3D& a, const Pt3D& b) {
        OdWrEntity l("LINE");
        _SetEntityProperties(e, l);
        l.Marker("AcDbLine").AddPoint(10, W(a)).AddPoint(11, W(b));
        out.push_back(std::move(l));
        Written("LINE");
    };
    switch (e->m_flags.subtype) {
    case ENT_SUB_LINE_SEGMENTS:
        // Points are taken in pairs, each pair a separate line: four points give 0 to 1 and 2 to
        // 3, with the gap between left open. An odd last point has no partner and is not written.
        for (long i = 0; i + 1 < n; i += 2)
            line(e->m_pts[i], e->m_pts[i + 1]);
        return;
    case ENT_SUB_CONSTRUCTION:
        // XLINE exists from R13 on. For R12 the endless line is reduced to the stretch between its
        // two defining points.
        if (m_version >= kDxfR13) {
            OdWrEntity x("XLINE");
            _SetEntityProperties(e, x);
            const Pt3D d = Unit(e->m_pts[1] - e->m_pts[0]);
            // The second value is a direction of length 1, not a position. Scaling it would be
            // pointless, and passing it through W would add a point near the origin to the
            // extents.
            x.Marker("AcDbXline").AddPoint(10, W(e->m_pts[0])).AddPoint(11, {d.x, d.y, d.z});
            out.push_back(std::move(x));
            Written("XLINE");
        } else {
            line(e->m_pts[0], e->m_pts[1]);
        }
        return;
    case ENT_SUB_LINE_7:
        line(e->m_pts[0], e->m_pts[1]);
        return;
    default:
        if (n == 2) {
            line(e->m_pts[0], e->m_pts[1]);
        } else {
            // More than two points are a connected run, written as one open polyline so that it
            // stays a single entity.
            std::vector<Pt3D> pts(e->m_pts, e->m_pts + n);
            _Add3dPolyLine(e, pts, false, out);
        }
    }
}

void DbFiller::addPoint(EntData* e, std::vector<OdWrEntity>& out) {
    if (!e->m_pts || e->NumDefPts < 1) return;
    OdWrEntity p("POINT");
    _SetEntityProperties(e, p);
    p.Marker("AcDbPoint").AddPoint(10, W(e->m_pts[0]));
    out.push_back(std::move(p));
    Written("POINT");
}

void DbFiller::_Add3dPolyLine(EntData* e, const std::vector<Pt3D>& pts, bool closed,
                              std::vector<OdWrEntity>& out) {
    // A curve whose points could not be computed arrives here empty and leaves nothing in the
    // file.
    if (pts.size() < 2) return;
    OdWrEntity poly("POLYLINE");
    _SetEntityProperties(e, poly);
    // Bit 8 makes the polyline a 3D one and bit 1 closes it, hence 9 or 8. Since a closed one
    // draws its last edge itself, callers should not repeat the first point at the end. The point
    // in group 10 is a dummy; the positions stand in the vertices.
    poly.Marker("AcDb3dPolyline").AddInt(66, 1).AddPoint(10, {}).AddInt(70, closed ? 9 : 8);
    for (const Pt3D& p : pts) {
        OdWrEntity v("VERTEX");
        v.layer = poly.layer;
        v.Marker("AcDbVertex").Marker("AcDb3dPolylineVertex").AddPoint(10, W(p)).AddInt(70, 32);
        poly.children.push_back(std::move(v));
    }
    out.push_back(std::move(poly));
    Written("POLYLINE");
}

void DbFiller::addCircle(CircleClass* c, std::vector<OdWrEntity>& out) {
    Pt3D n = Unit(c->Normal());
    const Pt3D centre = c->Center();
    const double r = c->Radius();
    // A sweep within 0.001 degree of a full turn, in either direction, is a CIRCLE. As an ARC its
    // start and end would nearly coincide, and a reader might show next to nothing.
    const bool full = std::fabs(c->Angle()) >= 360.0 - 0.001;
    Pt3D start = c->PointAt(c->StartAngle()), end = c->PointAt(c->EndAngle());
    // DXF arcs run counter-clockwise about their normal from the start angle to the end angle. A
    // sweep of -60 degrees starting at 90 covers 90 down to 30 and is therefore written as 30 to
    // 90. If the normal is turned over below as well, the two swaps cancel out.
    if (c->Angle() < 0) std::swap(start, end);
    // A flat arc about the downward normal is the same arc about the upward one, run the other
    // way: readers that ignore the normal then still see it right.
    const bool flat = std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12;
    if (flat && n.z < 0) {
        n = Pt3D(0, 0, 1);
        std::swap(start, end);
    }
    const Pt3D ax = ArbitraryXAxis(n), ay = Cross(n, ax);
    // Coordinates of a point in the object system that readers rebuild from the normal alone. The
    // centre and both angles must use these same axes.
    auto ocs = [&](const Pt3D& p) { return Pt3D(Dot(p, ax), Dot(p, ay), Dot(p, n)); };
    auto angle = [&](const Pt3D& p) {
        const Pt3D d = p - centre;
        double a = std::atan2(Dot(d, ay), Dot(d, ax)) * kDeg;
        // atan2 returns -180 to 180 while the file gets 0 to 360, so -90 becomes 270.
        if (a < 0) a += 360;
        return a;
    };
    OdWrEntity e(full ? "CIRCLE" : "ARC");
    _SetEntityProperties(c, e);
    // Called for the extents alone, with the results dropped: the square around the centre stands
    // for the circle. The centre itself is then scaled by hand, because in a tilted plane its
    // object coordinates are not a place in the world.
    W(centre - Pt3D(r, r, 0));
    W(centre + Pt3D(r, r, 0));
    const Pt3D oc = flat ? centre : ocs(centre);
    e.Marker("AcDbCircle").AddPoint(10, {oc.x * m_scale, oc.y * m_scale, oc.z * m_scale});
    e.Add(40, r * m_scale);
    // Without group 210 readers assume +z, for which object and world coordinates are the same;
    // that is why a flat circle can write its centre unchanged.
    if (!flat) e.AddPoint(210, {n.x, n.y, n.z});
    if (!full) e.Marker("AcDbArc").Add(50, angle(start)).Add(51, angle(end));
    out.push_back(std::move(e));
    Written(full ? "CIRCLE" : "ARC");
}

void DbFiller::addText(EntData* e, std::vector<OdWrEntity>& out) {
    auto* text = dynamic_cast<TextClass*>(e);
    if (!text) return;
    Pt3D at;
    pw_Text(&at, text);
    float height = 0, angle = 0;
    pw_heightText(&height, text);
    pw_angleText(&angle, text);
    const std::string value = TextValue(text->m_text, m_version, (text->GetStyle() & 4) != 0);
    // "\P" is a paragraph break to MTEXT, while a TEXT would show it literally. Text without
    // breaks, and any text for R12, goes out as a TEXT.
    if (m_version >= kDxfR13 && value.find("\\P") != std::string::npos) {
        // Lines apart: a paragraph text hangs from its top left, one height above our first
        // baseline across the text's own direction (what the import takes off again).
        Pt3D x = text->m_xAxis, y = text->m_yAxis;
        if (x.normalize() && y.normalize()) {
            const double a = double(angle) / kDeg;
            const double c = std::cos(a) * double(height), s = std::sin(a) * double(height);
            // The shift is the text's own up direction, y turned by the text angle, times the
            // height. At 90 degrees with plain axes and height 2 the cosine is 0 and the sine part
            // 2, so the point moves by (-2, 0, 0). When an axis has no length the point stays put.
            at = at + Pt3D(y.x * c - x.x * s, y.y * c - x.y * s, y.z * c - x.z * s);
        }
        OdWrEntity t("MTEXT");
        _SetEntityProperties(e, t);
        t.Marker("AcDbMText").AddPoint(10, W(at)).Add(40, double(height) * m_scale);
        t.Add(41, 0.0).AddInt(71, 1).AddInt(72, 1);
        size_t from = 0;
        // Long text is split into pieces of 250 bytes in group 3, and the rest goes in group 1.
        // Text of 600 bytes gives 250, 250 and 100; exactly 250 bytes fit in group 1 alone.
        for (; value.size() - from > 250; from += 250)
            t.Add(3, value.substr(from, 250));
        t.Add(1, value.substr(from)).Add(7, "STANDARD");
        if (angle != 0) t.Add(50, double(angle));
        out.push_back(std::move(t));
        Written("MTEXT");
        return;
    }
    OdWrEntity t("TEXT");
    _SetEntityProperties(e, t);
    t.Marker("AcDbText").AddPoint(10, W(at)).Add(40, double(height) * m_scale).Add(1, value);
    if (angle != 0) t.Add(50, double(angle));
    // The second AcDbText marker is deliberate: the format divides a TEXT's data into two sections
    // of that name.
    t.Add(7, "STANDARD").Marker("AcDbText");
    out.push_back(std::move(t));
    Written("TEXT");
}

void DbFiller::addMesh(EntData* e, std::vector<OdWrEntity>& out) {
    auto* mesh = dynamic_cast<MeshClass*>(e);
    if (!mesh) return;
    const long nv = mesh->NumVertices();
    for (const FacetStruct& f : mesh->m_facets) {
        Pt3D p[4];
        int count = 0;
        // A corner index outside the vertex table counts as absent, and the remaining corners
        // close up in order. What is left with fewer than three corners is no face and is skipped.
        for (int k = 0; k < 4; ++k)
            if (f.vertex[k] >= 0 && f.vertex[k] < nv) {
                const DPt3D& v = mesh->m_vertices[size_t(f.vertex[k])];
                p[count++] = Pt3D(v.x, v.y, v.z);
            }
        if (count < 3) continue;
        // A 3DFACE always has four corners; repeating the third makes it a triangle.
        if (count == 3) p[3] = p[2];
        OdWrEntity face("3DFACE");
        _SetEntityProperties(e, face);
        face.Marker("AcDbFace");
        for (int k = 0; k < 4; ++k)
            face.AddPoint(10 + k, W(p[k]));
        out.push_back(std::move(face));
        Written("3DFACE");
    }
}

void DbFiller::addPolygon(EntData* e, std::vector<OdWrEntity>& out) {
    auto* poly = dynamic_cast<PolyClass*>(e);
    if (!poly) return;
    Outline o;
    if (!POLY_GetOutline(poly, nullptr, &o.n, &o.pts) || !o.pts || o.n < 3) return;
    std::vector<Pt3D> pts(o.pts, o.pts + o.n);
    const Pt3D d = pts.front() - pts.back();
    // An outline may end on its first point again. The repeat is dropped so that the corner count
    // below is the true one: a triangle listed as four points goes back to three. With exactly
    // three points nothing is removed, as two could not bound an area.
    if (pts.size() > 3 && Dot(d, d) < 1e-20) pts.pop_back();
    if (pts.size() == 4 || pts.size() == 3) {
        // Three or four corners go out as one filled SOLID, where a triangle repeats its last
        // corner. Larger outlines become a closed polyline.
        if (pts.size() == 3) pts.push_back(pts[2]);
        // A SOLID runs its corners 0, 1, 3, 2.
        OdWrEntity s("SOLID");
        _SetEntityProperties(e, s);
        s.Marker("AcDbTrace")
            .AddPoint(10, W(pts[0]))
            .AddPoint(11, W(pts[1]))
            .AddPoint(12, W(pts[3]))
            .AddPoint(13, W(pts[2]));
        out.push_back(std::move(s));
        Written("SOLID");
        return;
    }
    _Add3dPolyLine(e, pts, true, out);
}

namespace {

// The display polyline of a curve (kind 1 display points), or its points at even parameters.
std::vector<Pt3D> CurvePoints(EntData* e) {
    std::vector<Pt3D> pts;
    // Display points are preferred, as they are already what the user sees. Without them the curve
    // is evaluated at 129 evenly spaced parameters from 0 to 1, both ends included, and a failure
    // at the very first one leaves the result empty.
    if (e->m_dpts && e->m_numDPts >= 2 && e->m_dptKind == 1) {
        for (long i = 0; i < e->m_numDPts; ++i)
            pts.push_back(Pt3D(e->m_dpts[i]));
        return pts;
    }
    if (auto* c = dynamic_cast<CurveClass*>(e)) {
        constexpr int kSteps = 128;
        for (int i = 0; i <= kSteps; ++i) {
            Pt3D p;
            if (c->CalcOnePoint(1, double(i) / kSteps, &p, nullptr) == 0 && i == 0) break;
            pts.push_back(p);
        }
    }
    return pts;
}

} // namespace

void DbFiller::addConic(EntData* e, std::vector<OdWrEntity>& out) {
    // Conics are written as their points joined by an open polyline, whatever the version.
    _Add3dPolyLine(e, CurvePoints(e), false, out);
}

void DbFiller::addSpline(EntData* e, std::vector<OdWrEntity>& out) {
    if (m_version >= kDxf2000 && addSpline13(e, out)) return;
    // R12 has no splines: the display polyline stands for it.
    _Add3dPolyLine(e, CurvePoints(e), false, out);
}

bool DbFiller::addSpline13(EntData* e, std::vector<OdWrEntity>& out) {
    short degree = 0, rational = 0;
    kvoList *points = nullptr, *weights = nullptr, *knots = nullptr;
    const short got = GEI_GetBSplineInfo(e, &degree, &rational, &points, &weights, &knots);
    // The pointers are taken over before the first test, so the lists are released on the early
    // returns too.
    std::unique_ptr<kvoList> p(points), w(weights), k(knots);
    // A B-spline needs as many knots as poles plus degree plus 1: a cubic with 4 poles has 8.
    // Anything else would be a spline readers reject, so the caller falls back to the polyline.
    if (!got || !p || !k || degree < 1 || p->Qty() < 2 || k->Qty() != p->Qty() + degree + 1)
        return false;
    if (rational && (!w || w->Qty() != p->Qty())) return false;
    // Planar here means that all poles share exactly the same z. A curve in a tilted or upright
    // plane counts as not planar, because the normal written below is always +z.
    bool planar = true;
    for (long i = 0; i < p->Qty(); ++i)
        planar = planar && static_cast<Pt3D*>(p->Data(i))->z == static_cast<Pt3D*>(p->Data(0))->z;
    OdWrEntity x("SPLINE");
    _SetEntityProperties(e, x);
    x.Marker("AcDbSpline");
    if (planar) x.AddPoint(210, {0, 0, 1});
    x.AddInt(70, (planar ? 8 : 0) | (rational ? 4 : 0)).AddInt(71, degree);
    x.AddInt(72, k->Qty()).AddInt(73, p->Qty()).AddInt(74, 0);
    // Knots and weights are not lengths, so the export scale leaves them alone; only the poles go
    // through W.
    for (long i = 0; i < k->Qty(); ++i)
        x.Add(40, *static_cast<double*>(k->Data(i)));
    if (rational)
        for (long i = 0; i < w->Qty(); ++i)
            x.Add(41, *static_cast<double*>(w->Data(i)));
    for (long i = 0; i < p->Qty(); ++i)
        x.AddPoint(10, W(*static_cast<Pt3D*>(p->Data(i))));
    out.push_back(std::move(x));
    Written("SPLINE");
    return true;
}

void DbFiller::addEllipse(EntData* e, std::vector<OdWrEntity>& out) {
    auto* ellipse = dynamic_cast<EllipseClass*>(e);
    Pt3D c, axisEnd;
    double ratio = 0, start = 0, end = 0;
    if (m_version < kDxf2000 || !ellipse ||
        pw_Ellipse(&c, &axisEnd, &ratio, &start, &end, ellipse) != 0 || ratio <= 0) {
        _Add3dPolyLine(e, CurvePoints(e), false, out);
        return;
    }
    // A sweep short of a full turn by no more than 0.0001 degree is closed to exactly 0 to 360, so
    // that no hairline gap remains.
    if (end - start >= 359.9999) start = 0, end = 360;
    const Pt3D m = axisEnd - c;
    OdWrEntity x("ELLIPSE");
    _SetEntityProperties(e, x);
    x.Marker("AcDbEllipse")
        .AddPoint(10, W(c))
        .AddPoint(11, {m.x * m_scale, m.y * m_scale, m.z * m_scale});
    // For the extents only: a square with the half major axis as its half side covers the ellipse
    // at any rotation. The axis vector in group 11 is relative to the centre and must not go
    // through W.
    W(c - Pt3D(std::sqrt(Dot(m, m)), std::sqrt(Dot(m, m)), 0));
    W(c + Pt3D(std::sqrt(Dot(m, m)), std::sqrt(Dot(m, m)), 0));
    // Start and end are degrees from pw_Ellipse and become radians here, so a full ellipse runs
    // from 0 to 2 pi.
    x.AddPoint(210, {0, 0, 1}).Add(40, ratio).Add(41, start / kDeg).Add(42, end / kDeg);
    out.push_back(std::move(x));
    Written("ELLIPSE");
}

// ---- compound entities ----

int DbFiller::DimensionRow(unsigned char subtype) {
    // The low three bits are the DXF dimension kind, and 64 is a flag that marks an ordinate
    // dimension measuring x. Callers mask with 7 before they choose a case, or 70 would match
    // none. Kinds without a counterpart become rotated dimensions (0) and rely on their picture.
    switch (subtype) {
    case kDimSubParallel:
    case kDimSubMinDistance:
    case kDimSubLength:
        return 1;
    case kDimSubAngular:
        return 5;
    case kDimSubDiameter:
    case kDimSubDiameterLeader:
        return 3;
    case kDimSubRadius:
    case kDimSubRadiusLeader:
        return 4;
    case kDimSubOrdinateH:
        return 6 | 64;
    case kDimSubOrdinateV:
    case kDimSubOrdinateCode:
        return 6;
    default:
        return 0;
    }
}

std::string DbFiller::DimensionText(const std::string& text, unsigned char subtype) {
    // "#" is our mark for the measured value, "<>" the file's; alone it is the default text.
    if (text == "#") return "";
    const bool diameter = subtype == kDimSubDiameter || subtype == kDimSubDiameterLeader;
    const bool radius = subtype == kDimSubRadius || subtype == kDimSubRadiusLeader;
    std::string out;
    bool marked = false;
    for (unsigned char c : text) {
        // Peers draw their own diameter sign, and the R of a radius, before the value.
        if (c == 165 || (diameter && c == 0xAF)) continue;
        // Only the first "#" becomes the measured value; later ones stay as typed. "# mm" gives
        // "<> mm". For a radius "2x R #" gives "2x <>", since the text is cut from the R on, and
        // "R #" shrinks to "<>" alone and is returned empty.
        if (c == '#' && !marked) {
            // Our "R #" is the peers' "<>": the R they draw, and the blanks before the value.
            const size_t kept = out.find_last_not_of(' ');
            if (radius && kept != std::string::npos && out[kept] == 'R')
                out.erase(kept);
            else if (out.find_first_not_of(' ') == std::string::npos)
                out.clear();
            out += "<>";
            marked = true;
        } else {
            out += char(c);
        }
    }
    return out == "<>" ? "" : out;
}

void DbFiller::addDimension(DimenClass* d, std::vector<OdWrEntity>& out) {
    // A dimension is written twice over: as a block with the pieces it draws, for readers that
    // show the stored picture, and as defining points, for readers that rebuild it. The pieces are
    // ours and are freed once they are converted.
    kvoList pieces;
    d->Explode(pieces);
    std::vector<OdWrEntity> picture;
    for (long i = 0; i < pieces.Qty(); ++i)
        AddEntity(static_cast<EntData*>(pieces.Data(i)), picture);
    DeleteAll(pieces);
    const std::string name = m_db.nextDimBlockName();
    m_db.addBlock(name, {}).entities = std::move(picture);
    const long n = d->m_pts ? d->NumDefPts : 0;
    // An index past the end gives the last point, and a dimension without points gives the origin.
    // The cases below can therefore name any point without checking how many there are.
    auto P = [&](long i) { return i < n ? d->m_pts[i] : n > 0 ? d->m_pts[n - 1] : Pt3D(0, 0, 0); };
    const unsigned char sub = d->m_flags.subtype;
    const int row = DimensionRow(sub);
    // The points each kind defines: 10 the dimension line (or centre, far chord point, origin,
    // arc location), 11 the text, 13 to 15 what it measures.
    Pt3D p10 = P(1), p11 = Times(P(0) + P(1), 0.5), p13 = P(0), p14 = P(1), p15 = P(1);
    switch (row & 7) {
    case 0:
    case 1:
        // The dimension line's point, where our text sits: readers re-place it by default.
        if (n > 2) p10 = p11 = P(2);
        break;
    case 5: {
        // A copy, so that working out the angle leaves the dimension's own points alone. If no
        // vertex is found, the first point stands in for it.
        Pt3D used[6] = {P(0), P(1), P(2), P(3), P(4), P(5)};
        if (n >= 4) AngularDimen::GetAngularValue(*d, used);
        Pt3D vertex = P(0);
        if (!DIMANGLE_Vertex(used, &vertex)) vertex = used[0];
        // Each line's end away from the vertex.
        auto far = [&](const Pt3D& a, const Pt3D& b) {
            return Dot(a - vertex, a - vertex) > Dot(b - vertex, b - vertex) ? a : b;
        };
        p15 = vertex;
        p13 = far(used[0], used[1]);
        p14 = far(used[2], used[3]);
        p10 = p11 = P(4);
        // Readers measure counter-clockwise (about z) from 13 to 14: the sector the arc is in.
        auto ccw = [&](const Pt3D& from, const Pt3D& to) {
            const Pt3D a = from - vertex, b = to - vertex;
            // The signed angle between the two directions, brought into the range 0 to 2 pi.
            const double t = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
            return t < 0 ? t + 2 * M_PI : t;
        };
        // With 13 at 0 degrees and 14 at 90, an arc point at 45 lies in between and the order
        // stays. An arc point at 200 lies outside that sector; after the swap the sector runs from
        // 90 on through 270 degrees and contains it.
        if (ccw(p13, p10) > ccw(p13, p14)) std::swap(p13, p14);
        break;
    }
    case 3:
        // The far end of the diameter is P(1) mirrored through the centre P(0): centre (5, 0) and
        // point (8, 0) give (2, 0).
        p10 = Times(P(0), 2) - P(1);
        p15 = P(1);
        p11 = P(2);
        break;
    case 4:
        p10 = P(0);
        p15 = P(1);
        p11 = P(2);
        break;
    case 6:
        p10 = P(0);
        p13 = P(1);
        p14 = P(2);
        p11 = P(2);
        break;
    }
    const std::string text = TextValue(DimensionText(d->GetText(), sub), m_version, false);
    OdWrEntity x("DIMENSION");
    _SetEntityProperties(d, x);
    x.Marker("AcDbDimension").Add(2, name).AddPoint(10, W(p10));
    // The 32 says that the picture block belongs to this dimension alone.
    x.AddPoint(11, W(p11)).AddInt(70, 32 | row);
    // Without group 1 readers show the value they measure, which is what an empty text stands for.
    if (!text.empty()) x.Add(1, text);
    x.Add(3, "STANDARD");
    if (m_version >= kDxf2000) {
        const double value = d->GetDimValue();
        // The measured length (angles are not scaled lengths: left to the reader).
        if (value != 0 && sub != kDimSubAngular) x.Add(42, value * m_scale);
    }
    switch (row & 7) {
    case 1:
        x.Marker("AcDbAlignedDimension").AddPoint(13, W(p13)).AddPoint(14, W(p14));
        break;
    case 5:
        x.Marker("AcDb3PointAngularDimension")
            .AddPoint(13, W(p13))
            .AddPoint(14, W(p14))
            .AddPoint(15, W(p15));
        break;
    case 3:
        x.Marker("AcDbDiametricDimension").AddPoint(15, W(p15)).Add(40, 0.0);
        break;
    case 4:
        x.Marker("AcDbRadialDimension").AddPoint(15, W(p15)).Add(40, 0.0);
        break;
    case 6:
        x.Marker("AcDbOrdinateDimension").AddPoint(13, W(p13)).AddPoint(14, W(p14));
        break;
    default: // rotated: horizontal, vertical and what only its picture shows
        // A rotated dimension is an aligned one with an angle added, so its data opens with the
        // aligned marker and its own marker closes it.
        x.Marker("AcDbAlignedDimension").AddPoint(13, W(p13)).AddPoint(14, W(p14));
        x.Add(50, sub == kDimSubVertical ? 90.0 : 0.0);
        x.Marker("AcDbRotatedDimension");
    }
    out.push_back(std::move(x));
    Written("DIMENSION");
}

void DbFiller::addAuxview(EntData* e, std::vector<OdWrEntity>& out) {
    auto* view = dynamic_cast<AuxViewClass*>(e);
    if (!view) return;
    // The view itself has no entity in the file: its pieces go directly into out and are freed
    // afterwards.
    kvoList pieces;
    ExplodeView(view, &pieces);
    for (long i = 0; i < pieces.Qty(); ++i)
        AddEntity(static_cast<EntData*>(pieces.Data(i)), out);
    DeleteAll(pieces);
}

namespace {

// The points of one boundary curve of a hatch.
std::vector<Pt3D> BoundaryPoints(EntData* b) {
    if (b->m_flags.type == ENT_LINE && b->m_pts && b->NumDefPts >= 2)
        return std::vector<Pt3D>(b->m_pts, b->m_pts + b->GetNumDefPts());
    if (auto* poly = dynamic_cast<PolyClass*>(b)) {
        // A polygon whose outline fails gives no points at all; it does not fall through to
        // CurvePoints.
        Outline o;
        if (POLY_GetOutline(poly, nullptr, &o.n, &o.pts) && o.pts && o.n >= 3)
            return std::vector<Pt3D>(o.pts, o.pts + o.n);
        return {};
    }
    return CurvePoints(b);
}

bool Closes(const std::vector<Pt3D>& pts) {
    if (pts.size() < 3) return false;
    const Pt3D d = pts.front() - pts.back();
    // Compares squares, so the ends must lie within 1e-8. That is much tighter than Meet, because
    // here a single curve has to return to its own start.
    return Dot(d, d) < 1e-16;
}

// Two boundary pieces meet where their ends lie within a hundred-thousandth of an inch.
bool Meet(const Pt3D& a, const Pt3D& b) {
    const Pt3D d = a - b;
    return Dot(d, d) < 1e-10;
}

// The open pieces of a boundary joined end to end into loops: a loop takes the next piece one
// of whose ends meets its own end (turned round when it is the far one) until it closes; a
// run that closes nothing is a loop of its own. Each island stays a loop apart.
std::vector<std::vector<Pt3D>> ChainedLoops(std::vector<std::vector<Pt3D>> pieces) {
    std::vector<std::vector<Pt3D>> loops;
    std::vector<bool> used(pieces.size(), false);
    for (size_t first = 0; first < pieces.size(); ++first) {
        if (used[first] || pieces[first].size() < 2) continue;
        used[first] = true;
        std::vector<Pt3D> chain = pieces[first];
        // The chain grows at its end until it closes or no unused piece fits. Each round takes one
        // piece and starts the search again, as the end has moved. Four edges of a square build
        // five points, the last equal to the first, and the repeat is removed below.
        for (bool grew = true; grew && !(chain.size() >= 3 && Meet(chain.front(), chain.back()));) {
            grew = false;
            for (size_t k = 0; k < pieces.size() && !grew; ++k) {
                std::vector<Pt3D>& piece = pieces[k];
                if (used[k] || piece.size() < 2) continue;
                // A piece is reversed only when its far end alone meets the chain. pieces was
                // passed by value, so this does not touch the caller's data.
                if (!Meet(piece.front(), chain.back()) && Meet(piece.back(), chain.back()))
                    std::reverse(piece.begin(), piece.end());
                if (!Meet(piece.front(), chain.back())) continue;
                // The piece's first point is the chain's last one and is left out, or each joint
                // would appear twice.
                chain.insert(chain.end(), piece.begin() + 1, piece.end());
                used[k] = grew = true;
            }
        }
        if (chain.size() > 1 && Meet(chain.front(), chain.back())) chain.pop_back();
        // Fewer than three points enclose no area and are dropped.
        if (chain.size() >= 3) loops.push_back(std::move(chain));
    }
    return loops;
}

// Whether p lies inside the loop, seen along z (even-odd).
bool InsideLoop(const Pt3D& p, const std::vector<Pt3D>& loop) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Pt3D& a = loop[i];
        const Pt3D& b = loop[j];
        // Counts the edges crossed by a ray from p towards +x. The first condition holds only when
        // the ends lie on different sides of p.y, so the division never meets equal heights.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The names peers know for the program's standard patterns, whose lines they draw alike; a
// reader that draws patterns from its own library by name (and not from the lines the file
// holds) then draws the same hatch.
std::string PeerPatternName(const std::string& ours) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"ISOIron", "ANSI31"},   {"Lines 45", "ANSI31"},     {"ISOSteel", "ANSI32"},
        {"ISOBronze", "ANSI33"}, {"ISOConcrete", "AR-CONC"}, {"ISOInsulation", "ANSI37"},
        {"Cross", "ANSI37"},     {"Dashes", "DASH"},         {"Brick", "BRICK"}};
    // Names must match exactly. No match returns an empty string, which addHatch takes as a
    // pattern of the file's own.
    for (const auto& [name, peers] : kNames)
        if (ours == name) return peers;
    return {};
}

} // namespace

void DbFiller::addHatch(EntData* e, std::vector<OdWrEntity>& out) {
    auto* hatch = dynamic_cast<HatchClass*>(e);
    std::vector<EntData*> curves;
    std::vector<std::vector<Pt3D>> loops;
    if (hatch && m_version >= kDxf2000 && hatch->LoadCrvList(curves)) {
        // A closed curve is a loop; open ones are joined end to end into loops.
        std::vector<std::vector<Pt3D>> pieces;
        for (EntData* c : curves) {
            std::vector<Pt3D> pts = BoundaryPoints(c);
            // A polygon is a loop even if its outline does not repeat the first point; its closing
            // edge is implied. The repeated point is removed where there is one, as the file marks
            // each loop closed.
            if (Closes(pts) || c->m_flags.type == ENT_POLY) {
                if (Closes(pts)) pts.pop_back();
                if (pts.size() >= 3) loops.push_back(std::move(pts));
            } else {
                pieces.push_back(std::move(pts));
            }
        }
        for (std::vector<Pt3D>& loop : ChainedLoops(std::move(pieces)))
            loops.push_back(std::move(loop));
    }
    bool flat = !loops.empty();
    // One elevation and a +z normal are written for the whole hatch, so all loops must share the
    // same z.
    for (const auto& loop : loops)
        for (const Pt3D& p : loop)
            flat = flat && std::fabs(p.z - loops[0][0].z) < 1e-9;
    // The order of the two tests matters: flat can be true only when hatch is not null, so the
    // second one never uses a null pointer. In the fallback the display points are read in pairs,
    // each pair one drawn line.
    if (!flat || hatch->HLayerQty() == 0) {
        // R12 and R13, or a boundary out of one plane: the pattern as the lines it draws.
        if (!e->m_dpts) return;
        for (long i = 0; i + 1 < e->m_numDPts; i += 2) {
            OdWrEntity l("LINE");
            _SetEntityProperties(e, l);
            l.Marker("AcDbLine")
                .AddPoint(10, W(Pt3D(e->m_dpts[i])))
                .AddPoint(11, W(Pt3D(e->m_dpts[i + 1])));
            out.push_back(std::move(l));
            Written("LINE");
        }
        return;
    }
    char name[64] = {};
    hatch->GetSpecName(name, sizeof name);
    const std::string peers = PeerPatternName(name);
    std::string pattern = peers.empty() ? SanitizeName(name) : peers;
    if (pattern == "_" || pattern == "0_") pattern = "USER";
    // Carries both the pattern's own scale and the export's, so spacing, offsets and dashes below
    // need no further factor.
    const double scale = hatch->GetScale(1) * m_scale, turn = hatch->GetRotation();
    // How deep each loop lies inside the others: the outermost (depth 0) and every even depth
    // bound the hatch from outside, the odd ones are its islands.
    std::vector<int> depth(loops.size(), 0);
    // One vertex of a loop is enough to place it, provided that the loops do not cross each other.
    for (size_t i = 0; i < loops.size(); ++i)
        for (size_t k = 0; k < loops.size(); ++k)
            if (k != i && InsideLoop(loops[i][0], loops[k])) ++depth[i];
    std::vector<size_t> order(loops.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Outer loops go before the islands inside them, and loops of equal depth keep the order they
    // were found in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return depth[a] < depth[b]; });
    OdWrEntity x("HATCH");
    _SetEntityProperties(e, x);
    x.Marker("AcDbHatch").AddPoint(10, {0, 0, loops[0][0].z * m_scale});
    x.AddPoint(210, {0, 0, 1}).Add(2, pattern).AddInt(70, 0).AddInt(71, 0);
    x.AddInt(91, long(loops.size()));
    for (size_t i : order) {
        // Polyline (2), external (1) and outermost (16) as the loop lies.
        const int flags = 2 | (depth[i] % 2 == 0 ? 1 : 0) | (depth[i] == 0 ? 16 : 0);
        // Three nested squares have the depths 0, 1 and 2 and get the flags 19, 2 and 3.
        x.AddInt(92, flags).AddInt(72, 0).AddInt(73, 1).AddInt(93, long(loops[i].size()));
        for (const Pt3D& p : loops[i]) {
            // Boundary points count for the extents, but only x and y are written, since the
            // elevation already stands in group 10.
            const OdGePoint3d q = W(p);
            x.Add(10, q.x).Add(20, q.y);
        }
        x.AddInt(97, 0);
    }
    // A pattern peers know by name is predefined (1); another is the file's own (2). Peers draw
    // a predefined one from their library by name at the file's scale, and in a metric file
    // (its measurement metric) that library's patterns are the inch ones made 25.4 times as
    // large: the scale is then the lines' scale over 25.4, so that they draw the lines written.
    const double named = peers.empty() || m_db.measurement == 0 ? scale : scale / 25.4;
    // In a millimetre export at pattern scale 1, scale is 25.4: a pattern known by name is written
    // with 1, one of the file's own with 25.4.
    x.AddInt(75, 0).AddInt(76, peers.empty() ? 2 : 1).Add(52, turn).Add(41, named).AddInt(77, 0);
    x.AddInt(78, hatch->HLayerQty());
    for (long i = 0; i < hatch->HLayerQty(); ++i) {
        const HatchLayer* l = hatch->GetHLayer(i);
        const double a = (l->LayerRotation + turn) / kDeg;
        const double ux = std::cos(a), uy = std::sin(a);
        const double bx = l->OrigXOffset * scale, by = l->OrigYOffset * scale;
        const double h = l->LayerHeight * scale;
        x.Add(53, (l->LayerRotation + turn));
        // The line family's starting offset is given along and across the lines, so it is turned
        // by their angle into drawing axes.
        x.Add(43, bx * ux - by * uy).Add(44, bx * uy + by * ux);
        // The step to the next line is at right angles to the lines: at 0 degrees it is (0, h), at
        // 90 degrees (-h, 0).
        x.Add(45, -uy * h).Add(46, ux * h);
        const int n = l->PatternSpecValCnt();
        const bool solidLine = n <= 1;
        x.AddInt(79, solidLine ? 0 : n);
        // Dashes and gaps alternate and DXF marks a gap by a negative length, so 0.5 and 0.25 are
        // written as 0.5 and -0.25. One value or none means an unbroken line, which has no lengths
        // at all.
        for (int k = 0; !solidLine && k < n; ++k)
            x.Add(49, (k % 2 ? -1 : 1) * l->PatternSpec[k] * scale);
    }
    x.AddInt(98, 0);
    out.push_back(std::move(x));
    Written("HATCH");
}

// The group leaves no entity of its own; nested groups come apart through AddEntity. Skipping e
// itself keeps a member list that contains the group from recursing without end.
void DbFiller::addGroup(EntData* e, std::vector<OdWrEntity>& out) {
    // Read only: the members stay as they are in the drawing.
    for (EntData* m : GROUP_Members(e))
        if (m != e) AddEntity(m, out);
}

void DbFiller::addInsert(SymbolClass* s, std::vector<OdWrEntity>& out) {
    SymbolClass* def = nullptr;
    // An instance can be written only if addBlocks named its definition, as an INSERT of an
    // unknown block would make the file invalid. Others are counted as skipped.
    if (!SYMBOL_GetParentFromInstance(s, &def) || !def || !m_blockNames.count(def)) {
        ++m_stats.skipped[ENT_SYMBOL];
        return;
    }
    const Pt3D at = s->m_pts && s->NumDefPts > 0 ? s->m_pts[0] : Pt3D(0, 0, 0);
    OdWrEntity x("INSERT");
    _SetEntityProperties(s, x);
    x.Marker("AcDbBlockReference").Add(2, m_blockNames[def]).AddPoint(10, W(at));
    // The scale factors go out without m_scale, because the block's members and base are already
    // in file units. Applying it here too would enlarge an instance twice, by 645.16 instead of
    // 25.4 in a millimetre export.
    x.Add(41, s->m_info.scale.x).Add(42, s->m_info.scale.y).Add(43, s->m_info.scale.z);
    if (s->m_info.rotation.z != 0) x.Add(50, s->m_info.rotation.z);
    out.push_back(std::move(x));
    Written("INSERT");
}

void DbFiller::addAcisData(EntData* e, std::vector<OdWrEntity>& out) {
    // From R13 the body itself as SAT 7.0 text; R12, or a body the modeler cannot save, as
    // its facets.
    if (m_version >= kDxfR13) {
        static long serial = 0;
        // The process id and a running number keep the name unique between running copies of the
        // program and between calls.
        const std::string temp = FILE_BuildTempFile("DxfWriter" + std::to_string(::getpid()) + "_" +
                                                    std::to_string(++serial) + ".sat");
        std::string sat;
        if (GEI_SaveEntData(temp.c_str(), e, false, 7, 0)) {
            std::ifstream in(temp, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            sat = bytes.str();
        }
        // Removed whether or not the save worked. An empty result is the sign to go on to the
        // facets.
        std::remove(temp.c_str());
        if (!sat.empty()) {
            const bool solid = e->m_flags.type == ENT_SOLID;
            OdWrEntity x(solid ? "3DSOLID" : "BODY");
            _SetEntityProperties(e, x);
            x.Marker("AcDbModelerGeometry").AddInt(70, 1);
            OD_AddAcisGroups(x, sat);
            if (solid && m_version >= kDxf2007) x.Marker("AcDb3dSolid");
            Pt3D lo, hi;
            e->GetExtents(1, &lo, &hi);
            if (lo.x <= hi.x) W(lo), W(hi);
            out.push_back(std::move(x));
            Written(solid ? "3DSOLID" : "BODY");
            return;
        }
    }
    // Solids and surfaces go as their facets; a body never shown shaded is faceted first.
    EntData* mesh = nullptr;
    if (!SolidToFacets(e, &mesh) || !mesh) {
        double tolerances[4] = {0, 0, 15, 0};
        if (GEI_EntityMesh(e, tolerances, 0, 0, nullptr) > 0) SolidToFacets(e, &mesh);
    }
    if (!mesh) {
        ++m_stats.skipped[int(e->m_flags.type)];
        return;
    }
    // The mesh is a temporary of ours, freed on return. addMesh takes layer, pen and colour from
    // the entity it is given, so they are copied from the body first.
    std::unique_ptr<EntData> owned(mesh);
    ENTU_CopyLayerFonts(e, mesh);
    mesh->Color(e->Color());
    addMesh(mesh, out);
}

// ---- the driver ----

double DxfWriter::UnitScale(int units) {
    // File units per inch for inches, feet, millimetres, centimetres and metres: 10 inches become
    // 254 in millimetres. An index out of range counts as inches.
    static const double kScale[5] = {1, 1.0 / 12, 25.4, 2.54, 0.0254};
    return units >= 0 && units < 5 ? kScale[units] : 1;
}

int DxfWriter::InsUnits(int units) {
    // Indexed like the table in UnitScale. The two must change together, or the file declares a
    // unit its coordinates are not in.
    static const int kCodes[5] = {1, 2, 4, 5, 6};
    return units >= 0 && units < 5 ? kCodes[units] : 1;
}

bool DxfWriter::StartExport(const std::string& path, kvoAutoCadVer version, int units,
                            bool selectionOnly) {
    m_error.clear();
    // Cleared at the start so that an export that fails early does not show the counts of the one
    // before.
    m_stats = {};
    bool ok = false;
    try {
        // Any version argument but R12 to 2004 writes 2007.
        if (!OD_AcadVer(version)) version = kDxf2007;
        // Units from index 2 on are metric, and the flag passed here tells the database so.
        std::unique_ptr<OdWrDatabase> db = createDatabase(true, units >= 2 ? 1 : 0);
        db->insunits = InsUnits(units);
        db->summary = "File was created by Murtov Lanrek";
        DbFiller filler(*db, version, UnitScale(units), selectionOnly);
        // Shown while the drawing is gathered, gone before the file is written.
        std::unique_ptr<DxfProgress> window =
            DXF_ProgressWindow() ? DXF_ProgressWindow()() : nullptr;
        filler.fillDatabase(window.get());
        window.reset();
        // Taken before writing, so the counts remain available even if the file cannot be written.
        m_stats = filler.m_stats;
        OdWrFileBuf buf;
        // The whole file is built in memory before the target is opened, so an error while
        // composing it does not touch a file already at that path.
        db->writeFile(buf, 1, version, false, 16);
        FILE_ReplacingFile out(path);
        if (!out.Good() || !out.Write(buf.bytes()) || !out.Commit())
            throw OdError(eCantOpenFile,
                          SS_Text(kStr5785_DXFFileCouldNot) + path + ": " + out.Reason());
        ok = true;
    } catch (const OdError& e) {
        m_error = e.description();
    } catch (const std::exception&) {
        m_error = SS_Text(kStr5785_DXFFileCouldNot) + path;
    }
    // Failures of all kinds meet here, so the user gets one alert and the log one entry, with the
    // text m_error keeps for the caller.
    if (!ok) {
        MSGLOG_AddErrorMsg(m_error.c_str(), __FILE__, __LINE__);
        SYS_AlertDialog(1, m_error.c_str(), SS_Text(kStr5784_DXFExport).c_str());
    }
    return ok;
}

// Returns 1 when the entity would be exported: in mode 3 a selected one, otherwise one neither
// deleted nor a member of something else. flag is only ever added to, so the caller clears it
// first and can gather it over many entities. Definitions count as written in any mode and leave
// flag alone.
short dxfwrite_WriteThisEntity(EntData* entity, short mode, short& flag) {
    if (!entity) return 0;
    const auto& f = entity->m_flags;
    if (f.type == ENT_SYMBOL && f.subtype == kSymbolDefinition) return f.deleted ? 0 : 1;
    const bool written =
        mode == 3 ? entity->CheckFlags() && f.selected : !f.deleted && f.membership == 0;
    if (!written) return 0;
    if (f.type == ENT_SOLID || f.type == ENT_ASURF || f.type == ENT_ACURVE) flag |= 1;
    return 1;
}

short DXF_ExportingAcisData(short mode) {
    // Starts at zero and becomes 1 as soon as one written entity is a solid or a modeler surface
    // or curve. Without a drawing list the answer is 0.
    short flag = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        dxfwrite_WriteThisEntity(el->Data(), mode, flag);
    return flag;
}
