// Measurements and checks of modeler objects through the modeler layer.

#include "model/modeler/gei_measure.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_heal.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/stringids.h"
#include "model/curves/curve.h"
#include "model/filemgr/appfolders.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/dsp.h"

namespace {

constexpr unsigned kStrProblem = kStr25_Warning; // the word ahead of a finding's text

// A null object and a refused query both give an empty list, so callers need to test for emptiness
// alone.
std::vector<FACE*> faces_of(ENTITY* object) {
    std::vector<FACE*> out;
    if (!object) return out;
    ENTITY_LIST list;
    if (!api_get_faces(object, list).ok()) return out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(static_cast<FACE*>(list[i]));
    return out;
}

// An entity may hold a modeler object that is not a body; the type is tested before the cast, and
// such an object counts as no body.
BODY* body_of(const EntData* entity) {
    ENTITY* object = GEI_GetEntity(entity);
    return is_BODY(object) ? static_cast<BODY*>(object) : nullptr;
}

// The projection plane of volume integrals: through the middle of the body's box, along z.
SPAposition box_middle(BODY* body) {
    SPAbox box;
    // Without a usable box the plane goes through a default position. The integral is still asked
    // for, and its own outcome then decides.
    if (!api_get_entity_box(body, box).ok() || box.empty()) return SPAposition();
    return box.mid();
}

// The result code and string id of a check's finding (see api_check.h for the numbers); the
// last finding that has one decides. Code 1 without any.
struct Verdict {
    // These defaults are the answer "nothing found": code 1, and text 0, which `answer` takes as
    // no message to write.
    short code = 1;
    unsigned text = 0;
};
Verdict verdict_of(const std::vector<int>& statuses) {
    Verdict v;
    // Each known status overwrites the verdict before it. With check_not_closed followed by
    // check_bad_range the result is {7, 21}, not {4, 18}; an unknown number after them would leave
    // {7, 21} standing.
    for (int s : statuses) {
        switch (s) {
        case check_no_geometry:
            v = {3, 17};
            break;
        case check_self_intersecting:
            v = {2, 16};
            break;
        case check_not_closed:
            v = {4, 18};
            break;
        case check_bad_nesting:
            v = {5, 19};
            break;
        case check_bad_degenerate:
            v = {6, 20};
            break;
        case check_bad_range:
            v = {7, 21};
            break;
        case check_off_surface:
            v = {8, 22};
            break;
        case check_vertex_off:
            v = {9, 23};
            break;
        case check_other:
            v = {10, 24};
            break;
        default:
            break; // a number of no meaning here leaves the verdict as it was
        }
    }
    return v;
}

short answer(const Verdict& v, char* text) {
    if (text) {
        // Emptied before the verdict is looked at, so a caller's buffer never keeps the text of an
        // earlier check. The caller must provide kGEIPropertyTextSize bytes, the bound given to
        // snprintf; a longer message is cut there.
        text[0] = '\0';
        if (v.text != 0) {
            std::snprintf(text, kGEIPropertyTextSize, "%s: %s\n", GEI_String(kStrProblem).c_str(),
                          GEI_String(v.text).c_str());
        }
    }
    return v.code;
}

// Finds either word anywhere in the line, also inside a longer word. The match is case sensitive,
// which is why callers pass both spellings.
bool line_has(const char* line, const char* a, const char* b) {
    return std::strstr(line, a) || std::strstr(line, b);
}

} // namespace

short ACISCalcVolume(BODY* body, double* volume) {
    // -1 stands for "no volume" throughout, so it is set first and stays when the request fails.
    double v = -1.0;
    mass_props props;
    const outcome r = api_body_mass_pr(body, box_middle(body), SPAunit_vector(0, 0, 1), 2,
                                       kGEIMeasureAccuracy, props);
    // Only the exact value -1 is taken as no answer. Another negative volume is handed on as it
    // is, with result 1.
    if (r.ok() && props.volume != -1.0) v = props.volume;
    if (volume) *volume = v;
    return r.ok() && v != -1.0 ? 1 : 0;
}

short GEI_ClosedBody(BODY* body, short showTolerant) {
    const std::vector<FACE*> faces = faces_of(body);
    // Without faces there is nothing to enclose a volume, so a wire body or a failed face query
    // counts as open.
    if (faces.empty()) return 0;
    const std::vector<EDGE*> edges = GEI_EdgesOf(body);
    // A lone face without edges has no coedges to test, so the kind of its surface decides
    // instead: type 0 is refused, the others count as closed.
    if (faces.size() == 1 && edges.empty()) return face_surface_type(faces[0]) != 0 ? 1 : 0;
    DspOutput* out = showTolerant ? DSP_Output() : nullptr;
    if (out) out->Colour(prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8());
    short closed = 1;
    for (EDGE* edge : edges) {
        // An edge without a curve, such as the apex of a cone, bounds nothing and may lack a
        // partner in a closed body, so it must not make the body open.
        if (!edge->geometry()) continue;
        // Tolerant edges are shown when asked. They do not close the body by themselves: this
        // layer calls tolerant every edge whose tolerance is above SPAresabs, which the free
        // edges of many sound open sheets (imported ones above all) are.
        if (showTolerant && is_TEDGE(edge)) DisplayEntity(edge, nullptr);
        const COEDGE* first = edge->coedge();
        // Partners link the coedges of the faces that meet at an edge. None, or one that points
        // back to itself, means a single face uses the edge, which is therefore a free border.
        if (!first || !first->partner() || first->partner() == first) {
            closed = 0;
            // One free edge settles the answer, but when tolerant edges are to be shown the loop
            // goes on so that the later ones are drawn too.
            if (!showTolerant) break;
        }
    }
    // Undoes the foreground colour set before the loop, so that it does not carry over into later
    // drawing.
    if (out) out->ColourIndex(0);
    return closed;
}

// The two answers are independent: the result speaks of closedness alone, and a volume that could
// not be computed shows as -1 beside it.
short GEI_ClosedVolume(const EntData* entity, double* volume) {
    BODY* body = body_of(entity);
    const short closed = body ? GEI_ClosedBody(body, 0) : 0;
    if (volume) {
        *volume = -1.0;
        if (body) ACISCalcVolume(body, volume);
    }
    return closed;
}

short GEI_MassProperties(const SolidClass* solid, double out[23]) {
    BODY* body = body_of(solid);
    if (!body || !out) return 0;
    mass_props p;
    const outcome r = api_body_mass_pr(body, box_middle(body), SPAunit_vector(0, 0, 1), 0,
                                       kGEIMeasureAccuracy, p, 0.0);
    // On refusal `out` is left untouched, so callers must look at the result before reading the
    // array.
    if (!r.ok()) {
        ReportError(r, const_cast<SolidClass*>(solid), nullptr);
        return 0;
    }
    out[0] = p.volume;
    out[1] = p.centroid.x();
    out[2] = p.centroid.y();
    out[3] = p.centroid.z();
    out[4] = p.inertia[0][0];
    out[5] = p.inertia[1][1];
    out[6] = p.inertia[2][2];
    // The off-diagonal terms go out in the order yz, zx, xy, not in row order; readers of slots 7
    // to 9 depend on it.
    out[7] = p.inertia[1][2];
    out[8] = p.inertia[2][0];
    out[9] = p.inertia[0][1];
    // Moment i and axis i belong together. For i = 1 the moment goes to slot 11 and its axis to
    // slots 16, 17 and 18; i = 2 ends at slot 21, just before the accuracy.
    for (int i = 0; i < 3; ++i) {
        out[10 + i] = p.principal_moments[i];
        out[13 + 3 * i] = p.principal_axes[i].x();
        out[14 + 3 * i] = p.principal_axes[i].y();
        out[15 + 3 * i] = p.principal_axes[i].z();
    }
    out[22] = p.accuracy;
    return 1;
}

short GEI_GetSurfaceArea(ENTITY* entity, double* area) {
    if (area) *area = 0.0;
    if (!entity || !area) return 0;
    double a = 0.0, achieved = 0.0;
    // The area goes through a local variable, so a refused request cannot leave a partial value in
    // the caller's 0.
    if (!api_ent_area(entity, kGEIMeasureAccuracy, a, achieved).ok()) return 0;
    *area = a;
    return 1;
}

short GEI_SurfaceArea(EntData* entity, double* area) {
    if (area) *area = 0.0;
    return GEI_GetSurfaceArea(GEI_GetEntity(entity), area);
}

// Absolute lengths are summed, so a negative edge length could not cancel another edge. A face
// without edges has perimeter 0.
double GetFacePerimeter(FACE* face) {
    double length = 0.0;
    for (EDGE* edge : GEI_EdgesOf(face))
        length += std::fabs(static_cast<double>(GetEdgeLength(edge)));
    return length;
}

double GEI_GetSurfaceDeviation(BODY* body) {
    SPAbox box;
    // The fallback of 1 also covers a box that is refused or empty, so in these cases the caller
    // does not get a zero deviation.
    if (!body || !api_get_entity_box(body, box).ok() || box.empty()) return 1.0;
    const SPAvector d = box.high() - box.low();
    // A box of 30 by 40 by 0 has a diagonal of 50 and gives 0.5.
    return std::sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z()) / 100.0;
}

namespace {

short FacePlanarProperties(FACE* face, double out[13]) {
    // Cleared first because the fallback for a face that is not planar fills slot 0 alone and
    // counts on the others being zero.
    for (int i = 0; i < 13; ++i)
        out[i] = 0.0;
    planar_face_props p;
    if (api_planar_face_pr(face, kGEIMeasureAccuracy, p).ok()) {
        out[0] = p.area;
        out[1] = p.centroid.x();
        out[2] = p.centroid.y();
        out[3] = p.centroid.z();
        out[4] = p.moments[0];
        out[5] = p.moments[1];
        // Axis 0 goes to slots 6 to 8 and axis 1 to slots 9 to 11.
        for (int j = 0; j < 2; ++j) {
            out[6 + 3 * j] = p.axes[j].x();
            out[7 + 3 * j] = p.axes[j].y();
            out[8 + 3 * j] = p.axes[j].z();
        }
    } else {
        double achieved = 0.0;
        // The plain area request works on curved faces too; when it is refused as well, the face
        // has no answer at all.
        if (!api_ent_area(face, kGEIMeasureAccuracy, out[0], achieved).ok()) return 0;
    }
    out[12] = GetFacePerimeter(face);
    return 1;
}

} // namespace

short GEI_PlanarProperties(EntData* entity, Pt3D* normal, double out[13]) {
    if (!out || !entity) return 0;
    const std::vector<FACE*> faces = faces_of(GEI_GetEntity(entity));
    // An object with faces is answered from its own geometry; `normal` matters only for an object
    // without any.
    if (!faces.empty()) return FacePlanarProperties(faces[0], out);
    // A curve: the face its wire bounds in the given plane, or in its own.
    Pt3D n;
    // A normal of length zero counts as not given, and the entity's own plane is asked for. When
    // it has none, there is no plane to build a face in.
    if (normal && normal->length() > 0)
        n = *normal;
    else if (!GEOMU_NormFromEntity(entity, &n))
        return 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(entity, wire) || !wire) return 0;
    FACE* face = nullptr;
    short answered = 0;
    if (GEI_WireToFace(wire, n, &face) && face) {
        answered = FacePlanarProperties(face, out);
        // The face was built just for this measurement and is deleted once its values are copied
        // out; the wire goes after it, whether or not a face came about.
        api_del_entity(face);
    }
    GEI_DeleteObject(wire);
    return answered;
}

short GEI_CheckEntityFile(ENTITY* entity, short& warnings, std::FILE* file) {
    warnings = 0;
    if (!entity) return 0;
    // The check works on a copy, so that nothing it does can reach the drawing's body.
    BODY* copy = nullptr;
    // Only bodies are copied; another kind of entity is checked directly.
    ENTITY* checked = entity;
    if (is_BODY(entity)) {
        if (!api_copy_body(static_cast<BODY*>(entity), copy).ok() || !copy) return 0;
        checked = copy;
    }
    short valid = 0;
    ENTITY_LIST problems;
    if (file) {
        // The caller's file is neither closed nor read back, so `warnings` stays 0 on this path
        // and the verdict rests on the outcome and the problem list.
        valid = api_check_entity(checked, problems, file).ok() && problems.count() == 0 ? 1 : 0;
    } else {
        const std::string path = FILE_BuildTempFile("checkEntity.log");
        // Opening with "w+" empties the log of an earlier check, whose lines would otherwise count
        // against this entity.
        std::FILE* log = path.empty() ? nullptr : std::fopen(path.c_str(), "w+");
        // Without a log the entity is still checked: an unchecked body is never called valid.
        const bool ran = api_check_entity(checked, problems, log).ok();
        valid = ran && problems.count() == 0 ? 1 : 0;
        if (log) {
            // Closed before it is read, so that the buffered end of the report is in the file. If
            // it cannot be opened again, the verdict from the call stands.
            std::fclose(log);
            if (std::FILE* back = std::fopen(path.c_str(), "r")) {
                char line[512];
                while (std::fgets(line, sizeof line, back)) {
                    if (line_has(line, "Error", "error")) {
                        // An error line overrules a clean problem list. Reading stops there, so a
                        // warning further down is not noticed, while one already seen stays set.
                        valid = 0;
                        break;
                    }
                    if (line_has(line, "Warning", "warning")) warnings = 1;
                }
                std::fclose(back);
            }
        }
    }
    if (copy) api_del_entity(copy);
    return valid;
}

// Passing no file selects the log route, so error lines in the report count here too; the warnings
// are dropped.
short GEI_CheckEntity(ENTITY* entity) {
    short warnings = 0;
    return GEI_CheckEntityFile(entity, warnings, nullptr);
}

short GEI_CheckValidEntity(EntData* entity) {
    return GEI_CheckEntity(GEI_GetEntity(entity));
}

short GEI_CheckValidEntityFile(EntData* entity, short& warnings, std::FILE* file) {
    warnings = 0;
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    return GEI_CheckEntityFile(object, warnings, file);
}

short GEI_CurveProperties(CurveClass* curve, char* text) {
    if (text) text[0] = '\0';
    EDGE* edge = curve ? GEI_GetEdge(curve) : nullptr;
    if (!edge) return 0;
    std::vector<int> statuses;
    // 0 means the check could not be run, which callers must keep apart from code 1, nothing
    // found.
    if (!api_check_edge(edge, statuses).ok()) return 0;
    return answer(verdict_of(statuses), text);
}

short GEI_SurfaceProperties(EntData* entity, char* text) {
    // Emptied at the start so that the early returns below leave no stale message either.
    if (text) text[0] = '\0';
    const std::vector<FACE*> faces = faces_of(GEI_GetEntity(entity));
    if (faces.empty()) return 0;
    std::vector<int> statuses;
    if (!api_check_face(faces[0], statuses).ok()) return 0;
    return answer(verdict_of(statuses), text);
}
