// SAT export and import: the drawing's bodies as SAT data, SAT files as new drawing entities.

#include "model/modeler/gei_sat.h"

#include "foundation/basics/besidefile.h"
#include "foundation/basics/replacefile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/filestream/fileio.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_heal.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/file_info.h"
#include "foundation/kernel/topology.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/curves/acurve.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/entsnap.h"
#include "model/entities/enttypes.h"
#include "model/entities/pwapi.h"
#include "model/filemgr/fileformats.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_values.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"

namespace {

// Millimetres in one inch. An inch is the drawing's own unit here, so SAT data with this units
// value needs no scaling in either direction.
constexpr double kUnitsMM = 25.4;
constexpr unsigned char kBareBody = 16;
constexpr unsigned char kModelerSurface = 225;

// A string table without the entry gives an empty string, so the English fallback is used and
// messages do not come out blank.
std::string text(unsigned id, const char* fallback) {
    std::string s = GEI_String(id);
    return s.empty() ? std::string(fallback) : s;
}

// How the display unit scales an export, and the SAT units it writes.
struct UnitTable {
    // factor multiplies the coordinates, and units is the millimetres per unit written beside
    // them. Their product must stay 25.4 in each row, or the exported part changes its real size.
    // For unit 5, 2.54 x 10.0 = 25.4: a 2 inch length is written as 5.08 units of 10 mm, which is
    // 50.8 mm.
    double factor;
    double units;
};
// Missing preferences count as unit 1, which falls to the default row: unscaled inches.
UnitTable display_unit() {
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    switch (unit) {
    case 2:
    case 3:
        return {1.0 / 12.0, 304.8};
    case 4:
        return {25.4, 1.0};
    case 5:
        return {2.54, 10.0};
    case 6:
        return {0.0254, 1000.0};
    default:
        return {1.0, kUnitsMM};
    }
}

// Maps each 8-bit channel onto the range 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
attrib_record colour_record(const EntData* entity) {
    const RGB8 c = entity->Color();
    return rgb_attrib_record(rgb_color{c.red / 255.0, c.green / 255.0, c.blue / 255.0});
}

// Writes the bytes to a temporary file beside the path and renames it over the path.
bool write_replacing(const std::string& path, const std::vector<unsigned char>& data,
                     std::string& why) {
    FILE_ReplacingFile out(path);
    // A read-only target passes over this branch even when the temporary file could not be made,
    // so that the message below names the file itself and not its folder.
    if (!out.Good() && !FILE_IsReadOnlyTarget(path)) {
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        why = "cannot create a file in " + folder + ": " + out.Reason();
        return false;
    }
    // The rename happens in Commit, after all the bytes are written, so a failed write leaves the
    // file at the path as it was.
    if (!out.Write(data.data(), data.size()) || !out.Commit()) {
        why = "cannot write " + path + ": " + out.Reason();
        return false;
    }
    return true;
}

// The whole file, or false and why.
bool read_whole(const std::string& path, std::vector<unsigned char>& data, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = path + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    unsigned char buffer[65536];
    // Bytes are appended to data, so the caller must pass an empty vector. fread gives 0 both at
    // the end of the file and on an error; ferror below tells the two apart and has to be asked
    // before the stream is closed.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.insert(data.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) why = path + " cannot be read: " + std::strerror(errno);
    return ok;
}

// No separator is put between the two parts, so spec.path must already end in one.
std::string full_path(const FileNameSpec& spec) {
    return std::string(spec.path) + spec.name;
}

// Inserts a new entity into the drawing, recorded by the open undo step.
void insert(EntData* e) {
    // An entity the list does not accept gets no undo record, so a later undo does not try to
    // remove something that was not inserted.
    if (!thelist || !thelist->Insert(e)) return;
    if (undo) e->Undo(UNDO_REMOVE, UndoFlagType(0));
    e->CalcExtents(17);
    e->CreateBBox();
    ENTSNAP_UpdateEntity(e);
}

} // namespace

namespace {

// What one export takes and how (the arguments of GEI_WriteSAT).
struct SatExport {
    // GEI_WriteSAT fills this struct by position, so a field that is added or moved here must move
    // in its initializer too. GEI_SaveEntData instead relies on the defaults and sets only what
    // differs.
    short allCurves = 1, text = 1, mode = 1;
    unsigned major = 0, minor = 0;
    long count = 0;
    short curvesAsWire = 0, colour = 1, unitScale = 0, displayOnly = 0;
};

// The SAT data of the entities as the export takes them: the modeler objects first, then with
// allCurves the other curves as edges and the points as lone vertices. False when nothing was
// taken or the save failed (reported).
bool export_sat(const std::vector<EntData*>& entities, const SatExport& x,
                std::vector<unsigned char>& data) {
    const std::string label = text(3, "Writing the SAT file...");
    // The modeler pass and the curve pass share one index, so the total is twice the count: with a
    // count of 50 the first pass shows 0 to 49 and the second 50 to 99, out of 100.
    const long total = 2 * x.count;
    long index = 0;
    std::vector<saved_entity> list;
    std::vector<ENTITY*> made; // made for the export, deleted after it
    for (EntData* e : entities) {
        PROMPT_ShowStatus(1, label.c_str(), total, 10, index++);
        // displayOnly narrows the choice: an entity then has to pass the filter for mode 4 as well
        // as the one for the mode asked for.
        if (!FileThisEntity(e, x.mode) || (x.displayOnly && !FileThisEntity(e, 4))) continue;
        GEI_AddSavedEntity(e, list, made, x.curvesAsWire, x.colour);
    }
    for (size_t k = 0; x.allCurves && k < entities.size(); ++k) {
        EntData* e = entities[k];
        PROMPT_ShowStatus(1, label.c_str(), total, 10, index++);
        // Curves of type ENT_ACURVE belong to the first pass; taking them here too would write
        // them twice.
        if (e->m_flags.type == ENT_ACURVE || !FileThisEntity(e, x.mode)) continue;
        ENTITY* owner = nullptr;
        if (e->ClassType() == ENT_POINT) {
            BODY* point = nullptr;
            // Only marker points with at least one definition point become vertices. Any other
            // point is left out without a message and the export goes on.
            if (e->m_flags.subtype != kPointMarker || !e->m_pts || e->NumDefPts < 1 ||
                !GEI_PointToWire(e->m_pts[0], point) || !point)
                continue;
            owner = point;
        } else if (e->ClassType() == ENT_CLASS_CURVE) {
            EDGE* edge = nullptr;
            if (!GEI_KVOToEdge(e, edge) || !edge) continue;
            // The edge may sit inside a larger structure, so its topmost owner is what gets saved
            // and later deleted. An edge without an owner stands for itself.
            if (!api_get_owner(edge, owner).ok() || !owner) owner = edge;
        } else {
            continue;
        }
        made.push_back(owner);
        list.push_back(saved_entity{owner, {}});
        if (x.colour) list.back().records.push_back(colour_record(e));
    }
    if (x.allCurves) PROMPT_ClearStatus(1);
    // Frees what was built for the export. Scaled copies are kept in a separate list, because
    // bodies belonging to the drawing must appear in neither.
    auto release = [&] {
        for (ENTITY* e : made)
            api_del_entity(e);
    };
    // Nothing to export is not reported as an error; the callers just see false.
    if (list.empty()) {
        release();
        return false;
    }
    GEI_SetApplicationFileInfo();
    GEI_SetSATVersion(x.major, x.minor);
    // Scaled geometry goes into copies; the drawing's bodies stay as they are. (This layer makes
    // no law surfaces, so no version needs them simplified.)
    const UnitTable unit = x.unitScale ? display_unit() : UnitTable{1.0, kUnitsMM};
    std::vector<ENTITY*> copies;
    outcome r;
    // With a factor of 1.0, for inches or when no unit scaling is asked for, the entities are
    // saved directly and nothing is copied.
    if (unit.factor != 1.0) {
        for (saved_entity& s : list) {
            // Entities made for this export are scaled in place, since they are deleted afterwards
            // anyway. Only those that belong to the drawing need a copy.
            if (std::find(made.begin(), made.end(), s.entity) != made.end()) {
                r = api_apply_transf(s.entity, scale_transf(unit.factor)); // the export's own
                if (!r.ok()) break;
                continue;
            }
            ENTITY* copy = nullptr;
            if (is_BODY(s.entity)) {
                BODY* b = nullptr;
                r = api_copy_body(static_cast<BODY*>(s.entity), b);
                copy = b;
            } else {
                // Whatever is neither made here nor a body is cast to an edge, so
                // GEI_AddSavedEntity may leave no other kind of drawing entity in the list.
                EDGE* e = nullptr;
                r = api_edge(static_cast<EDGE*>(s.entity), e);
                copy = e;
            }
            if (!r.ok()) break;
            // The copy is recorded before it is transformed, so that it is still deleted when the
            // transform fails. The list entry is switched to the copy only after the scaling has
            // worked.
            copies.push_back(copy);
            r = api_apply_transf(copy, scale_transf(unit.factor));
            if (!r.ok()) break;
            s.entity = copy;
        }
    } else if (x.displayOnly) {
        // Simplified, with their placement folded into their geometry: the drawing's own bodies.
        for (saved_entity& s : list) {
            if (!is_BODY(s.entity)) continue;
            BODY* b = static_cast<BODY*>(s.entity);
            api_simplify_body(b);
            api_change_body_trans(b, nullptr);
        }
    }
    // A failed copy or transform leaves its outcome in r, which skips the save but still runs the
    // clean-up below and is then reported.
    if (r.ok()) {
        GEI_SetSATUnits(unit.units);
        r = api_save_entities_sat(list, x.text == 0, data);
        // The units are shared session state. They go back to inches whether or not the save
        // worked, because GEI_FileList saves without setting them.
        GEI_SetSATUnits(kUnitsMM);
    }
    for (ENTITY* c : copies)
        api_del_entity(c);
    release();
    GEI_SetApplicationFileInfo();
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return false;
    }
    return true;
}

// Takes a snapshot of the list in drawing order, leaving out elements without data. That order is
// also the order in which each export pass takes the entities.
std::vector<EntData*> drawing_entities() {
    std::vector<EntData*> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data()) out.push_back(e);
    return out;
}

} // namespace

short GEI_WriteSAT(long file, short allCurves, short text_form, short mode, unsigned major,
                   unsigned minor, long count, short curvesAsWire, short colour, short unitScale,
                   short displayOnly) {
    if (!FILEIO_File(file) || !thelist) return 0;
    const SatExport x{allCurves, text_form,    mode,   major,     minor,
                      count,     curvesAsWire, colour, unitScale, displayOnly};
    std::vector<unsigned char> data;
    // The data is complete in memory before the first byte goes to the file, so a failed export
    // writes nothing.
    if (!export_sat(drawing_entities(), x, data)) return 0;
    FILEIO_write_rawdata(file, 4, data.data(), long(data.size()));
    // The stream's error flag is what tells a failed write from a good one.
    return std::ferror(FILEIO_File(file)) == 0 ? 1 : 0;
}

// Brings restored entities to inches in place. A file in millimetres has units 1.0, so the factor
// is 1 / 25.4 and a length of 254 becomes 10. A file in feet has 304.8, giving a factor of 12. The
// units come from the session and not from the list, so call this before anything else is
// restored.
void GEI_UnitScale(ENTITY_LIST* list) {
    if (!list) return;
    const double units = GEI_GetUnitScale();
    if (std::fabs(units - kUnitsMM) <= 0.0001) return;
    // Only -1 says the header gave no units; any other factor that is not positive is no scale.
    const double factor = units == -1.0 ? 1.0 / kUnitsMM : units / kUnitsMM;
    // Written as a negated test so that a factor that is not a number is turned away along with
    // zero and negative ones.
    if (!(factor > 0)) return;
    for (int i = 0; i < list->count(); ++i)
        api_apply_transf((*list)[i], scale_transf(factor));
}

// The body's shape decides the result: no faces but some edges gives a curve, a closed body a
// solid, and an open one a surface. The caller says which kinds it accepts by passing a non-null
// pointer. On 0 no entity is made and the body stays with the caller; on 1 the new entity holds it
// and is not yet in the drawing.
short GEI_GetEntFromBody(ENTITY* entity, SolidClass** solid, ASurfClass** surface,
                         ACurveClass** curve) {
    if (!entity || !is_BODY(entity)) return 0;
    BODY* body = static_cast<BODY*>(entity);
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    if (faces.count() == 0) {
        ENTITY_LIST edges;
        api_get_edges(body, edges);
        if (edges.count() == 0 || !curve) return 0;
        auto* c = new ACurveClass;
        GEI_AssignBody(c, body, 0);
        c->Regen();
        *curve = c;
        return 1;
    }
    if (GEI_ClosedBody(body, 0)) {
        // A closed body is not offered as a surface instead when the caller did not ask for
        // solids.
        if (!solid) return 0;
        auto* s = new SolidClass;
        GEI_AssignBody(s, body, 0);
        s->m_flags.SetSubType(kBareBody);
        *solid = s;
        return 1;
    }
    if (!surface) return 0;
    auto* a = new ASurfClass;
    GEI_AssignBody(a, body, 0);
    a->m_flags.SetSubType(kModelerSurface);
    *surface = a;
    return 1;
}

namespace {

// The curve display resolution of the preferences.
unsigned char curve_resolution() {
    // Without preferences a fixed resolution of 2 is used.
    return prefs ? PREFS_DisplayPrefs().GetETypeResolution(1, 0) : 2;
}

// A curve entity of each edge, where its body places it, coloured from it; how many were made.
int curves_of(const ENTITY_LIST& edges) {
    int made = 0;
    const unsigned char resolution = curve_resolution();
    for (int i = 0; i < edges.count(); ++i) {
        EntData* curve = nullptr;
        SPAtransf placed;
        // An edge's geometry is stored in its body's own space, so the body's transform has to be
        // applied to put the curve where the body stands.
        GEI_GetXForm(edges[i], &placed);
        if (GEI_ConvertEdge(static_cast<EDGE*>(edges[i]), &placed, 3, resolution, &curve) &&
            curve) {
            GEI_SetEntDataColor(edges[i], curve);
            insert(curve);
            ++made;
        }
    }
    return made;
}

// A point entity at each vertex, where its body places it, coloured from it; how many were made.
int points_of(const ENTITY_LIST& vertices) {
    int made = 0;
    for (int i = 0; i < vertices.count(); ++i) {
        SPAtransf placed;
        GEI_GetXForm(vertices[i], &placed);
        const SPAposition p = static_cast<VERTEX*>(vertices[i])->position() * placed;
        PointClass* point = nullptr;
        // pw_Point returns 0 on success.
        if (pw_Point(PosPt(p), &point) == 0 && point) {
            GEI_SetEntDataColor(vertices[i], point);
            insert(point);
            ++made;
        }
    }
    return made;
}

// Modeler surfaces of subtype 225 from faces, in a new group when more than one.
int surfaces_of(const ENTITY_LIST& faces) {
    GroupClass* group = nullptr;
    // The group is made up front so that each surface can join it as it is made, but it enters the
    // drawing only at the end, when it has a member.
    if (faces.count() > 1) pw_Group(nullptr, &group);
    int made = 0;
    for (int i = 0; i < faces.count(); ++i) {
        FACE* face = static_cast<FACE*>(faces[i]);
        BODY* sheet = nullptr;
        // Each surface needs a sheet body of its own, because AddNewEntity deletes the body that
        // the faces came from. A face that yields no sheet is passed over and the rest still come
        // in.
        if (!api_sheet_from_ff(1, &face, sheet).ok() || !sheet) continue;
        api_body_to_2d(sheet);
        auto* a = new ASurfClass;
        // The colour is read from the original face, not from the sheet built from it.
        GEI_SetEntDataColor(face, a);
        GEI_AssignBody(a, sheet, 0);
        a->m_flags.SetSubType(kModelerSurface);
        a->Regen();
        insert(a);
        if (group) pw_GroupAdd(a, group);
        ++made;
    }
    if (group && made) {
        insert(group);
        SYS_AlertDialog(3, text(5270, "The open body's faces were put into a group.").c_str(),
                        text(25, "SAT").c_str());
    } else {
        // Reached with a null group for a single face, where the delete does nothing, or with an
        // empty group when no face could be turned into a surface.
        delete group;
    }
    return made;
}

} // namespace

// Returns 1 when at least one drawing entity came of it, however many were made. A body passed in
// must not be used afterwards: it is held by the new solid, or deleted once its parts have been
// turned into entities.
short AddNewEntity(ENTITY* entity, short reid) {
    if (!entity) return 0;
    // Lone topology other than faces, edges and vertices cannot become a drawing entity.
    struct Refusal {
        bool (*is)(const ENTITY*);
        unsigned id;
        const char* said;
    };
    static const Refusal refusals[] = {
        {is_WIRE, 5, "A wire cannot be read."},     {is_LUMP, 6, "A lump cannot be read."},
        {is_SHELL, 7, "A shell cannot be read."},   {is_LOOP, 8, "A loop cannot be read."},
        {is_COEDGE, 9, "A coedge cannot be read."},
    };
    for (const Refusal& r : refusals) {
        if (r.is(entity)) {
            SYS_AlertDialog(3, text(r.id, r.said).c_str(), text(4, "SAT").c_str());
            return 0;
        }
    }
    ENTITY_LIST one;
    one.add(entity);
    if (is_FACE(entity)) return surfaces_of(one) ? 1 : 0;
    if (is_EDGE(entity)) return curves_of(one) ? 1 : 0;
    if (is_VERTEX(entity)) return points_of(one) ? 1 : 0;
    if (!is_BODY(entity)) return 0;
    BODY* body = static_cast<BODY*>(entity);
    if (reid) {
        // Numbered as a solid numbers a body it is given, then taken on as a copy of itself.
        SolidClass numbering;
        GEI_AssignBody(&numbering, body, 0);
        // Detaches the body from the temporary solid, which would otherwise still hold it when it
        // goes out of scope at the end of this block.
        GEI_SetEntity(&numbering, nullptr);
        BODY* copy = nullptr;
        // If the copy cannot be made, the numbered body itself is carried on with.
        if (api_copy_body(body, copy).ok() && copy) {
            api_del_entity(body);
            body = copy;
        }
    }
    // These lists are gathered after the renumbering, since lists taken earlier would point into
    // the body that was deleted there.
    ENTITY_LIST lumps, faces, edges, vertices;
    api_get_lumps(body, lumps);
    api_get_faces(body, faces);
    api_get_edges(body, edges);
    api_get_vertices(body, vertices);
    if (lumps.count() > 0 && GEI_ClosedBody(body, 0)) {
        auto* s = new SolidClass;
        GEI_SetEntDataColor(body, s);
        GEI_AssignBody(s, body, 0);
        s->m_flags.SetSubType(kBareBody);
        insert(s);
        s->SetEdgeFaceIds(0);
        return 1;
    }
    // What else the body holds becomes entities of its own; the body itself goes.
    int made = 0;
    // The first kind found decides. A body with faces becomes surfaces, so the edges around those
    // faces do not come in again as curves; points are made only when there are neither faces nor
    // edges.
    if (faces.count() > 0)
        made = surfaces_of(faces);
    else if (edges.count() > 0)
        made = curves_of(edges);
    else
        made = points_of(vertices);
    // The body goes last, because the helpers read geometry, placement and colour from it.
    api_del_entity(body);
    return made ? 1 : 0;
}

// A file may hold several lists one after another. If the first takes 5000 bytes and a line end
// follows, reading resumes at offset 5001. A list that cannot be read ends the loop, but what
// earlier lists gave stays in the drawing.
short GEI_ImportSAT(FileNameSpec& spec, short reid) {
    if (!spec.name[0]) return 0;
    const std::string reading = text(11, "Reading the SAT file...");
    PROMPT_Message(4, 0, reading.c_str());
    std::vector<unsigned char> data;
    std::string why;
    // Every line end reads as it is: the file is read where it lies, never copied.
    if (!read_whole(full_path(spec), data, why)) {
        PROMPT_Message(4, 0, "");
        ReportError(outcome(API_FAILED, why), nullptr, why.c_str());
        return 0;
    }
    PROMPT_ShowStatus(1, reading.c_str(), 10, 10, 0);
    const std::string item = text(12, "Entity");
    // One list after the other until one cannot be read; the reading command's undo step
    // records what is made.
    size_t at = 0;
    bool any = false;
    outcome first;
    long total = 0;
    int made = 0;
    while (at < data.size()) {
        while (at < data.size() && std::isspace(data[at]))
            ++at;
        if (at >= data.size()) break;
        size_t size = 0;
        // Measures the list at this offset, so that the restore sees only its bytes and the loop
        // knows where the next one begins.
        if (!api_sat_size(data.data() + at, data.size() - at, size, &why)) {
            // The reason is kept only while nothing has been read, since it is reported only when
            // the whole import gives nothing.
            if (!any) first = outcome(BAD_ARGUMENT, why);
            break;
        }
        ENTITY_LIST list;
        const outcome r = api_restore_entity_list(data.data() + at, size, list);
        if (!r.ok()) {
            if (!any) first = r;
            break;
        }
        any = true;
        // Done for each list, as each brings its own header, and before the entities are made, so
        // that those are built at drawing size.
        GEI_UnitScale(&list);
        total += list.count();
        PROMPT_ShowStatus(1, item.c_str(), 10, 10, total);
        for (int i = 0; i < list.count(); ++i) {
            char said[300];
            std::snprintf(said, sizeof said, "%s_%ld", item.c_str(), long(i));
            PROMPT_Message(4, 0, said);
            // Adds 1 for each restored entity that gave something, so a body split into six
            // surfaces counts once.
            made += AddNewEntity(list[i], reid);
        }
        at += size;
    }
    if (!any) {
        // The failed read may have left other units in the session, and later saves count on
        // inches.
        GEI_SetSATUnits(kUnitsMM);
        PROMPT_Message(4, 0, text(10, "Nothing could be read from the SAT file.").c_str());
        PROMPT_Message(4, 0, "");
        PROMPT_ClearStatus(1);
        ReportError(first, nullptr, nullptr);
        return 0;
    }
    // Parts the restore refused are listed one to a line in a single alert, while the rest of the
    // import stands.
    if (!api_restore_refusals().empty()) {
        std::string said;
        for (const std::string& s : api_restore_refusals())
            said += (said.empty() ? "" : "\n") + s;
        SYS_AlertDialog(3, said.c_str(), text(4, "SAT").c_str());
    }
    // GEI_FileList saves without setting the file info itself, so it is put back here, as it is
    // after an export.
    GEI_SetApplicationFileInfo();
    PROMPT_Message(4, 0, "");
    PROMPT_ClearStatus(1);
    return made ? 1 : 0;
}

// Reads one entity for the caller without inserting it in the drawing or reporting errors. Only
// the first list in the file is read. Coordinates are taken as they stand, which suits files from
// GEI_SaveEntData, as that does not scale them either.
short GEI_ReadEntFromSAT(FileNameSpec* spec, SolidClass** solid, ASurfClass** surface,
                         ACurveClass** curve) {
    if (!spec) return 0;
    std::vector<unsigned char> data;
    std::string why;
    if (!read_whole(full_path(*spec), data, why)) return 0;
    ENTITY_LIST list;
    size_t size = 0;
    if (!api_sat_size(data.data(), data.size(), size) ||
        !api_restore_entity_list(data.data(), size, list).ok())
        return 0;
    // More than one entity could not be handed back through a single result, so the file is turned
    // down and everything restored is deleted.
    if (list.count() != 1) {
        for (int i = 0; i < list.count(); ++i)
            api_del_entity(list[i]);
        return 0;
    }
    const short got = GEI_GetEntFromBody(list[0], solid, surface, curve);
    // GEI_GetEntFromBody leaves the body with its caller when it returns 0, so it has to be
    // deleted here.
    if (!got) api_del_entity(list[0]);
    return got;
}

short GEI_SaveEntData(const char* path, EntData* entity, bool unused, unsigned major,
                      unsigned minor) {
    (void)unused;
    if (!path || !entity) return 0;
    // The entity alone, as the whole drawing would be written, curves as wire bodies.
    SatExport x;
    x.major = major;
    x.minor = minor;
    x.count = 1;
    x.curvesAsWire = 1;
    std::vector<unsigned char> data;
    if (!export_sat({entity}, x, data)) return 0;
    std::string why;
    if (!write_replacing(path, data, why)) {
        ReportError(outcome(API_FAILED, why), entity, why.c_str());
        return 0;
    }
    // A variable blend surface, which other readers do not know, goes out as splines instead.
    // (This layer writes every surface outside its subset as a spline: kept for data that
    // carries one all the same.)
    const std::string sat(data.begin(), data.end());
    std::istringstream lines(sat);
    bool blend = false;
    // Both words must stand on the same line, and lines over 512 characters are not searched.
    for (std::string line; !blend && std::getline(lines, line);)
        blend = line.size() <= 512 && line.find("spline-surface") != std::string::npos &&
                line.find("varblndsur") != std::string::npos;
    // From here on the entity is already on disk, so each later exit returns 1: if the copy, the
    // conversion or the second export fails, the first file simply remains.
    if (!blend) return 1;
    Matrix4 identity;
    EntData* copy = entity->Copy(identity);
    if (!copy) return 1;
    std::vector<unsigned char> splines;
    x.mode = 4;
    if (GEI_ConvertToSpline(copy) && export_sat({copy}, x, splines))
        write_replacing(path, splines, why);
    // The copy was not inserted in the drawing, so nothing else would delete it.
    GEI_DeleteCurveEntity(copy);
    return 1;
}

// Failures are reported to the user but not to the caller, as nothing is returned. The list's
// entities are neither scaled nor deleted.
void GEI_FileList(ENTITY_LIST* list, char* path) {
    if (!list || !path) return;
    std::vector<unsigned char> data;
    const outcome r = api_save_entity_list_sat(*list, false, data);
    std::string why;
    if (!r.ok())
        ReportError(r, nullptr, nullptr);
    else if (!write_replacing(path, data, why))
        ReportError(outcome(API_FAILED, why), nullptr, why.c_str());
}

void GEI_SaveOneObject(EntData* entity, char* path) {
    ENTITY* object = entity ? GEI_GetEntity(entity) : nullptr;
    // An entity without a modeler object is passed over silently, and no file is written.
    if (!object) return;
    ENTITY_LIST list;
    list.add(object);
    GEI_FileList(&list, path);
}

short GEI_WriteSATFile(FileNameSpec& file, short kind, unsigned major, unsigned minor) {
    long count = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        ++count;
    const std::string path = full_path(file);
    // Written into a file of its own beside the target, renamed over it when whole.
    std::FILE* f = std::tmpfile();
    if (!f) return short(0);
    // Kind 3 is passed on as mode 3 and every other kind as mode 4. Unit scaling is on, so the
    // file comes out in the display unit of the preferences.
    const short wrote = GEI_WriteSAT(FILEIO_Handle(f), 1, 1, kind == 3 ? 3 : 4, major, minor,
                                     2 * count, 0, 1, 1, 0);
    std::vector<unsigned char> data;
    // A stream that was written to must be repositioned before it is read, which the rewind does
    // as well as going back to the start.
    std::rewind(f);
    unsigned char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.insert(data.end(), buffer, buffer + n);
    // Closing a tmpfile stream also removes the file.
    std::fclose(f);
    std::string why;
    // When the export failed the target is not touched, so an earlier file at that path survives.
    if (wrote && !write_replacing(path, data, why)) {
        ReportError(outcome(API_FAILED, why), nullptr, why.c_str());
        return short(0);
    }
    return short(wrote ? 1 : 0);
}

void GEI_InstallSATFileType() {
    GEI_SetSATImporter(GEI_ImportSAT);
    FILE_SetFormatReader(4, [](FileNameSpec& file) { return GEI_ReadSAT(file, 0, 1, nullptr, 0); });
    FILE_SetFormatWriter(4, [](FileNameSpec& file, short kind) {
        unsigned major = 0, minor = 0;
        // Asked for at each save and not once at installation.
        GEI_GetGEVersion(&major, &minor);
        return GEI_WriteSATFile(file, kind, major, minor);
    });
    FILE_SetFormatRecogniser(4, [](FileNameSpec const& file) {
        std::FILE* f = std::fopen(full_path(file).c_str(), "rb");
        if (!f) return false;
        unsigned char head[SAVED_DATA_HEAD];
        const size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        // The form is judged from the leading bytes and not from the file's name. n is passed
        // because a file may be shorter than the head buffer.
        const saved_form form = api_saved_form(head, n);
        return form == saved_form::sat_text || form == saved_form::sat_binary;
    });
}
