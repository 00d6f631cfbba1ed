// Pipe and loft bodies through the modeler's option-driven sweep and its face loft.

#include "model/modeler/gei_pipe_loft.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_sweep.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

namespace {

using namespace gei_profile;

// Builds pipe and loft bodies and hands them to a solid. A pipe chains its path entities into one
// wire, covers a circle at the wire's start to get a disk, and sweeps that disk along the wire; a
// hollow pipe repeats this with the inner radius and subtracts the result. A loft joins one picked
// face from each of two copied bodies. Intermediate bodies are deleted along the way, and the
// solid receives its new body only as the last step.
constexpr short kCancelled = 333;

short refuse(const outcome& r, EntData* entity) {
    // A user's stop can show up in the outcome or only in the global interrupt flag, so both are
    // tested before reporting. The result is 0 either way, which lets callers return it directly.
    const bool stopped = r.error_number() == USER_INTERRUPT ||
                         (globals && globals->m_modelerInterrupt == kCancelled);
    if (!stopped) ReportError(r, entity, nullptr);
    return 0;
}

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// The section disk of the pipe: the circle covered, as a one-face sheet; null when it cannot be
// made.
BODY* section(const Pt3D& centre, const Pt3D& normal, double radius) {
    BODY* wire = nullptr;
    if (!GetPipeCircle(centre, normal, radius, &wire)) return nullptr;
    FACE* face = nullptr;
    const short covered = GEI_WireToFace(wire, normal, &face);
    // The wire is needed only for covering, so it goes before the result is tested and no path
    // leaks it.
    drop(wire);
    if (!covered) return nullptr;
    BODY* sheet = nullptr;
    FACE* faces[] = {face};
    const outcome r = api_sheet_from_ff(1, faces, sheet);
    drop(face);
    return r.ok() ? sheet : nullptr;
}

// The disk swept along the path; the outcome says why when it fails.
outcome swept(BODY* disk, BODY* path, BODY*& made) {
    // A missing disk is turned into an outcome so that the outer and inner sweeps share one
    // failure path in GEI_PipeSolid.
    if (!disk) return outcome(API_FAILED, "the pipe section cannot be made");
    sweep_options defaults;
    return api_sweep_with_options(disk, path, &defaults, made);
}

} // namespace

short GetPipeCircle(const Pt3D& centre, const Pt3D& normal, double radius, BODY** wire) {
    if (!wire) return 0;
    *wire = nullptr;
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0)) return 0;
    Pt3D x, y;
    GEOMU_AxisFromNormal(normal, &x, &y);
    // The scaled x axis is the ellipse's major axis vector and so carries the radius; the ratio
    // 1.0 passed below makes the ellipse a circle.
    x.scale(radius);
    Pt3D n = normal;
    if (!n.normalize()) return refuse(outcome(BAD_ARGUMENT, "the circle has no normal"), nullptr);
    EDGE* edge = nullptr;
    outcome r =
        api_mk_ed_ellipse(SPAposition(centre.x, centre.y, centre.z), SPAunit_vector(n.x, n.y, n.z),
                          SPAvector(x.x, x.y, x.z), 1.0, 0, 2 * M_PI, edge);
    BODY* made = nullptr;
    if (r.ok()) r = api_make_ewire(1, &edge, made);
    if (!r.ok()) {
        // Until a wire has been made the edge belongs to this function. It may still be null here,
        // which drop accepts.
        drop(edge);
        return refuse(r, nullptr);
    }
    *wire = made;
    return 1;
}

short GEI_PipeSolid(kvoList* path, SolidClass* solid) {
    if (!path || !solid) return 0;
    std::vector<EDGE*> edges;
    for (long i = 0; i < path->Qty(); ++i) {
        auto* e = static_cast<EntData*>(path->Data(i));
        if (!e) continue;
        EDGE* edge = nullptr;
        auto* curve = dynamic_cast<CurveClass*>(e);
        // A curve with more than two definition points can become several edges, so it goes
        // through a wire. The edges are copied because the wire that owns them is deleted before
        // the path is chained.
        if (curve && curve->NumDefPts > 2) {
            BODY* wire = nullptr;
            if (!GEI_KVOToWire(e, wire) || !wire) continue;
            ENTITY_LIST list;
            api_get_edges(wire, list);
            for (int k = 0; k < list.count(); ++k) {
                EDGE* copy = nullptr;
                if (api_edge(static_cast<EDGE*>(list[k]), copy).ok()) edges.push_back(copy);
            }
            drop(wire);
            continue;
        }
        if (GEI_KVOToEdge(e, edge) && edge) edges.push_back(edge);
    }
    if (edges.empty()) return 0;
    BODY* pathWire = nullptr;
    outcome r = api_make_ewire(static_cast<int>(edges.size()), edges.data(), pathWire);
    if (!r.ok()) {
        // No path wire took the edges over, so they are deleted one by one. After success,
        // deleting pathWire is enough.
        for (EDGE* e : edges)
            drop(e);
        return refuse(r, solid);
    }
    Pt3D start, direction;
    if (!GEI_GetStartDirection(pathWire, nullptr, &start, &direction)) {
        drop(pathWire);
        return 0;
    }
    // The disk sits at the start of the path and faces along it, so the sweep leaves the section
    // squarely.
    BODY* outerDisk = section(start, direction, Param(solid, 1));
    if (!outerDisk) {
        drop(pathWire);
        return 0;
    }
    BODY* outer = nullptr;
    r = swept(outerDisk, pathWire, outer);
    drop(outerDisk);
    if (r.ok() && Param(solid, 2) > 0) {
        // A hollow pipe that cannot be hollowed is no pipe of the asked kind: fail, keep the body.
        BODY* inner = nullptr;
        // Radii 10 and 8 leave a wall of 2. Radii 10 and 10 would leave nothing, so this is
        // refused before a second sweep is tried.
        if (Param(solid, 2) >= Param(solid, 1)) {
            r = outcome(BAD_ARGUMENT, "the inner radius is not below the outer one");
        } else {
            BODY* innerDisk = section(start, direction, Param(solid, 2));
            r = swept(innerDisk, pathWire, inner);
            drop(innerDisk);
        }
        // The first argument is the tool and the second the body that is changed. A successful
        // subtraction uses up the tool, so inner is deleted only on failure.
        if (r.ok()) r = api_subtract(inner, outer);
        if (!r.ok()) {
            drop(inner);
            drop(outer);
            outer = nullptr;
        }
    }
    // The path wire has to live until here because both sweeps follow it.
    drop(pathWire);
    if (!r.ok()) return refuse(r, solid);
    GEI_OrientSweptBody(outer);
    GEI_AssignBody(solid, outer, 0);
    return 1;
}

short GEI_LoftFaces(EntData* first, EntData* second, SolidClass* solid) {
    if (!first || !second || !solid) return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (!GEI_CopyBody(first, &a)) return 0;
    if (!GEI_CopyBody(second, &b)) {
        drop(a);
        return 0;
    }
    // Ids are looked up in the copies, with exact matching (loose 0), so the loft does not touch
    // the bodies of the two entities.
    FACE* fa = ACISIdToFace(a, PickedId(solid), 0);
    FACE* fb = ACISIdToFace(b, PickedId2(solid), 0);
    ENTITY_LIST ea, eb;
    // A face without edges, such as a whole sphere, has no boundary to loft from and is refused
    // without a report.
    if (!fa || !fb || !api_get_edges(fa, ea).ok() || !api_get_edges(fb, eb).ok() ||
        ea.count() == 0 || eb.count() == 0) {
        drop(a);
        drop(b);
        return 0;
    }
    BODY* made = nullptr;
    const outcome r = api_loft_faces(fa, Param(solid, 1), fb, Param(solid, 2), made);
    drop(a);
    drop(b);
    if (!r.ok()) return refuse(r, solid);
    GEI_OrientSweptBody(made);
    GEI_AssignBody(solid, made, 0);
    return 1;
}

short ClosedSection(EntData* profile) {
    if (!profile) return 0;
    const short type = profile->m_flags.type;
    if (type == ENT_POLY || type == ENT_GROUP) return 1;
    if (type == ENT_SOLID && profile->m_flags.subtype == kSolidSketch) return 1;
    auto* curve = dynamic_cast<CurveClass*>(profile);
    if (!curve) return 0;
    const Pt3D a = curve->CalcOnePoint(0.0), b = curve->CalcOnePoint(1.0);
    // Ends 0.0005 apart count as closed, ends 0.002 apart as open. Entities that are not curves
    // have already been answered above.
    return (a - b).length() < 0.001 ? 1 : 0;
}
