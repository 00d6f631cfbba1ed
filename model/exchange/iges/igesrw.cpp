// IGES files through the modeler layer's translator.

#include "model/exchange/iges/igesrw.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/basics/replacefile.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/hatch.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/pwapi.h"
#include "model/exchange/iges/igesdirectory.h"
#include "model/exchange/iges/xchgdraw.h"
#include "model/exchange/importreport.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_sat.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <new>
#include <string>
#include <utility>

short igesrw_flag = 0;

int IGES_TrimCurvePreference(const IGES_Settings& s) {
    if (s.exportFlavor == 3) return 0;
    if (s.exportFlavor == 5) return 2;
    return s.write2dCurves ? 1 : 0;
}

iges_write_options IGES_WriteOptions(const IGES_Settings& s) {
    iges_write_options o;
    // Lanrek v3.0, v2.7 and Alias take solids as trimmed surfaces (output type 1); the others
    // as B-rep objects with the switch on, and as trimmed surfaces with it off.
    const bool surfaces = s.exportFlavor == 3 || s.exportFlavor == 4 || s.exportFlavor == 6;
    o.brep_objects = !surfaces && s.writeMSBO != 0;
    o.surfaces_as_splines = s.writeNurbs != 0;
    o.parameter_curves = IGES_TrimCurvePreference(s) == 1;
    static const char* const kUnits[] = {"INCH", "FT", "MM", "CM", "M"};
    o.unit = s.units >= 0 && s.units < 5 ? kUnits[s.units] : "INCH";
    return o;
}

iges_read_options IGES_ReadOptions(const IGES_Settings& s) {
    iges_read_options o;
    o.trim_curves = s.trimCurveOption == 2 ? 1 : s.trimCurveOption == 3 ? 2 : 0;
    return o;
}

namespace {

// The plural name of what an IGES entity type holds, for the import's report.
std::string IgesKind(int type) {
    static const std::pair<int, const char*> kNames[] = {{100, "arcs"},
                                                         {102, "composite curves"},
                                                         {104, "conics"},
                                                         {106, "point lists"},
                                                         {108, "planes"},
                                                         {110, "lines"},
                                                         {112, "splines"},
                                                         {114, "spline surfaces"},
                                                         {116, "points"},
                                                         {118, "ruled surfaces"},
                                                         {120, "surfaces of revolution"},
                                                         {122, "tabulated cylinders"},
                                                         {126, "B-spline curves"},
                                                         {128, "B-spline surfaces"},
                                                         {130, "offset curves"},
                                                         {140, "offset surfaces"},
                                                         {142, "curves on surfaces"},
                                                         {143, "bounded surfaces"},
                                                         {144, "trimmed surfaces"},
                                                         {186, "solids"},
                                                         {408, "subfigure instances"},
                                                         {510, "faces"},
                                                         {514, "shells"}};
    for (const auto& [t, name] : kNames)
        if (t == type) return name;
    return "entities of type " + std::to_string(type);
}

void AddBody(EntData* e, std::vector<xchg_item>& items) {
    ENTITY* body = GEI_GetEntity(e);
    if (!body || !is_BODY(body)) return;
    xchg_item i;
    i.kind = xchg_item::body;
    i.entity = body;
    XCHG_ColourFrom(e, i);
    items.push_back(i);
}

// A solid or surface as the curves of its edges (and with the switch its silhouettes from the
// current view), the Lanrek v2.7 flavour: the curves are made for the write and destroyed after.
void AddBodyCurves(EntData* e, const IGES_Settings& s, std::vector<xchg_item>& items,
                   std::vector<EntData*>& temporaries) {
    Pt3D eye(s.eye[0], s.eye[1], s.eye[2]);
    Pt3D reference(s.reference[0], s.reference[1], s.reference[2]);
    kvoList edges, silhouettes;
    const bool withSilhouettes = s.writeSilhouette && s.hasView;
    if (!GEI_CSIToCurves(e, 0, withSilhouettes ? 2 : 0, s.hasView ? &eye : nullptr,
                         s.hasView ? &reference : nullptr, &edges, &silhouettes))
        return;
    RGB8 c;
    const bool coloured = pw_colorEntity(e, &c) == 0;
    for (kvoList* list : {&edges, &silhouettes})
        for (long k = 0; k < list->Qty(); ++k) {
            auto* curve = static_cast<EntData*>(list->Data(k));
            if (!curve) continue;
            temporaries.push_back(curve);
            if (coloured) pw_colorEntity(curve, c);
            IGES_AddCurve(curve, items);
        }
}

} // namespace

void IGES_AddCurve(EntData* curve, std::vector<xchg_item>& items) {
    ENTITY* edge = GEI_GetCurveEntity(curve);
    if (!edge) return;
    xchg_item i;
    i.kind = is_BODY(edge) ? xchg_item::body : xchg_item::edge;
    i.entity = edge;
    XCHG_ColourFrom(curve, i);
    items.push_back(i);
}

void IGES_AddDisplayList(EntData* polygon, std::vector<xchg_item>& items,
                         std::vector<EntData*>& temporaries) {
    // The segment lines stay off the drawing and go after the write.
    XCHG_PolygonSegments(polygon, temporaries, [&](EntData* line) { IGES_AddCurve(line, items); });
}

void IGES_AddEnt(EntData* e, const IGES_Settings& s, std::vector<xchg_item>& items,
                 std::vector<EntData*>& temporaries) {
    if (!e) return;
    switch (e->ClassType()) {
    case ENT_CLASS_CURVE:
        IGES_AddCurve(e, items);
        return;
    case ENT_SOLID:
    case ENT_ASURF:
        if (s.exportFlavor == 4)
            AddBodyCurves(e, s, items, temporaries);
        else
            AddBody(e, items);
        return;
    case ENT_POLY:
        IGES_AddDisplayList(e, items, temporaries);
        return;
    case ENT_POINT:
        IGES_AddPoint(e, items);
        return;
    case ENT_GROUP: {
        XCHG_ForEachMember(e, [&](EntData* m) { IGES_AddEnt(m, s, items, temporaries); });
        return;
    }
    case ENT_DIMEN:
    case ENT_HATCH: {
        // Their curves as plain curves; the pieces hold the edges the write hands on, so they
        // go with the other temporaries after it.
        kvoList parts;
        if (e->m_flags.type == ENT_DIMEN)
            static_cast<DimenClass*>(e)->Explode(parts);
        else if (!static_cast<HatchClass*>(e)->Explode(parts))
            return;
        for (long k = 0; k < parts.Qty(); ++k) {
            auto* part = static_cast<EntData*>(parts.Data(k));
            if (!part) continue;
            temporaries.push_back(part);
            if (part->ClassType() == ENT_CLASS_CURVE) IGES_AddCurve(part, items);
        }
        return;
    }
    default:
        return;
    }
}

short IGES_Write(FileNameSpec file, short mode, const IGES_Settings* settings, const char* title) {
    const IGES_Settings s = settings ? *settings : IGES_Settings{};
    std::vector<xchg_item> items;
    std::vector<EntData*> temporaries;
    XCHG_ForEachWritten(mode, [&](EntData* e) { IGES_AddEnt(e, s, items, temporaries); });
    igesrw_flag = 0;
    iges_write_options o = IGES_WriteOptions(s);
    if (prefs) {
        o.author = prefs->m_user.m_name;
        o.company = prefs->m_user.m_company;
    }
    o.product = title ? title : "";
    return XCHG_WriteReplacing(file, [&](const char* path) {
        const outcome r = api_xiges_write(items, path, o);
        for (EntData* t : temporaries)
            delete t;
        return r;
    });
}

short IGES_Read(FileNameSpec file, const IGES_Settings* settings) {
    const IGES_Settings s = settings ? *settings : IGES_Settings{};
    igesrw_flag = 1;
    char path[kFileNameSpecText + 1] = {};
    file.FullName(path, sizeof path);
    std::vector<xchg_item> items;
    const outcome r = api_xiges_read(path, IGES_ReadOptions(s), items);
    const xiges_read_tally& tally = xiges_last_read_tally();
    if (!r.ok()) {
        // Titled by the format; the translator's reason follows the text. A fault while it
        // converted a file it could read means the file is damaged: the user is told so, and
        // what was read, and the fault goes to the log only.
        std::string why = SS_Text(kStr6847_IGESFileCouldNot);
        if (tally.faulted) {
            why = FILE_ReportText(6854, "The IGES file is damaged: its %ld entries were read, "
                                        "but converting them failed. Nothing was imported.");
            if (const size_t at = why.find("%ld"); at != std::string::npos)
                why.replace(at, 3, std::to_string(xiges_conv_statistics()[2]));
            MSGLOG_AddErrorMsg(("IGES: " + std::string(path) + ": " + r.detail()).c_str(), __FILE__,
                               __LINE__);
            SYS_AlertDialog(1, why.c_str(), SS_Text(kStr819_IGES).c_str());
            return 0;
        }
        if (!r.detail().empty()) why += " (" + r.detail() + ")";
        ReportError(r, nullptr, why.c_str(), SS_Text(kStr819_IGES).c_str());
        return 0;
    }
    // What came of each row of the file's objects, before the items go into the drawing.
    long rowItems[3] = {};
    for (const xchg_item& i : items)
        ++rowItems[i.kind == xchg_item::point ? 2 : i.kind == xchg_item::edge ? 1 : 0];
    int unmade = 0;
    xiges_conv_statistics()[1] = XCHG_InsertItems(items, s.autoHeal != 0, "IGES_%d", &unmade);
    if (IGES_ResultsHook()) IGES_ResultsHook()();
    // The results dialog counts every entity, parts of others too: what was lost of the file's
    // own objects is told apart.
    FILE_ImportReport report(SS_Text(kStr819_IGES).c_str());
    report.Found(tally.objects);
    long lost = unmade;
    for (const auto& [type, n] : tally.unconverted) {
        report.LeftOut(IgesKind(type), n);
        lost += n;
    }
    report.LeftOut("shapes that could not be made into objects", unmade);
    report.Made(tally.objects - lost);
    // The file's own directory against what was made. A directory line that is not a whole
    // record shifts the fields the translator reads, and a damaged pointer makes an object look
    // used by another: the file's own entries that it then neither made nor named are left out
    // too. A damaged entry can also make more of a row than the directory holds, never a sound
    // file.
    const IGES_Directory directory = IGES_ReadDirectory(path);
    long promised[3] = {}, named[3] = {};
    int only[3] = {};
    for (const auto& [type, n] : directory.objects) {
        const int row = IGES_ItemRow(type);
        only[row] = promised[row] ? -1 : type;
        promised[row] += n;
    }
    for (const auto& [type, n] : tally.unconverted)
        named[IGES_ItemRow(type)] += n;
    static const char* const kRows[] = {"solids and surfaces", "curves", "points"};
    long held = 0, made = 0;
    std::string more;
    for (int row = 0; row < 3; ++row) {
        if (const long hidden = promised[row] - rowItems[row] - named[row];
            hidden > 0 && directory.firstBroken) {
            report.Found(hidden);
            report.LeftOut(only[row] > 0 ? IgesKind(only[row]) : kRows[row], hidden);
        }
        held += promised[row];
        made += rowItems[row];
        if (rowItems[row] > promised[row])
            more += std::string(more.empty() ? "" : ", ") + kRows[row] + " " +
                    std::to_string(rowItems[row]) + " for " + std::to_string(promised[row]);
    }
    if (directory.firstBroken)
        report.Note("\"" + std::string(file.name) + "\": its line " +
                    std::to_string(directory.firstBroken) +
                    " is the first damaged directory record");
    // A directory this reader found nothing in says nothing of what the file holds.
    if (!more.empty() && held > 0)
        report.Note("\"" + std::string(file.name) + "\": " + std::to_string(made) +
                    " objects were made of it where its directory holds " + std::to_string(held) +
                    " (" + more + "): damaged entries made objects the file does not hold");
    if (tally.first_damaged)
        report.Note("\"" + std::string(file.name) + "\": its entry " +
                    std::to_string(tally.first_damaged) + " (type " +
                    std::to_string(tally.first_damaged_type) +
                    ") is the first that could not be read");
    report.Tell();
    return 1;
}

std::function<void()>& IGES_ResultsHook() {
    static std::function<void()> hook;
    return hook;
}

short IGES_ReadList(FileNameSpec const& file, kvoList& out) {
    char path[kFileNameSpecText + 1] = {};
    file.FullName(path, sizeof path);
    igesrw_flag = 1;
    ENTITY_LIST bodies;
    if (!api_read_iges_faces(path, bodies).ok()) return 0;
    short made = 0;
    for (int i = 0; i < bodies.count(); ++i) {
        auto* a = new (std::nothrow) ASurfClass();
        if (!a || !GEI_AssignBody(a, bodies[i], 0)) {
            delete a;
            continue;
        }
        a->m_flags.SetSubType(225);
        out.Add(a);
        made = 1;
    }
    return made;
}

// The translator needs no session of its own: each call prepares the options it uses.
void IGES_Initialize() {}
void IGES_Terminate() {}
void IGES_CleanUp() {}
