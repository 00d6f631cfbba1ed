// Recognising holes and blends by their faces and removing them one at a time.

#include "model/modeler/gei_afr.h"

#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_local.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/topology.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_listed.h"
#include "model/modeler/gei_phl_list.h"
#include "model/solids/solid.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"

namespace {

const SPAposition kNoBox(0, 0, 0);
constexpr double kResnor = 1e-10;

// Counts the edges of the face that pass EdgeIsTangentLine. AFR_FindTangentFace chooses by this
// number.
long tangent_edges(FACE* f) {
    long n = 0;
    for (ENTITY* e : GEI_Listed(api_get_edges, f))
        if (EdgeIsTangentLine(static_cast<EDGE*>(e))) ++n;
    return n;
}

bool on_kind(FACE* f, int kind) {
    return face_surface_type(f) == kind;
}

bool shares_edge(FACE* a, FACE* b) {
    for (ENTITY* e : GEI_Listed(api_get_edges, a))
        for (ENTITY* f : GEI_Listed(api_get_faces, e))
            if (f == b) return true;
    return false;
}

// Compares directions whatever the lengths. The dot product rejects opposite vectors, which the
// cross product alone would accept: (2,0,0) against (5,0,0) gives 1 and a zero cross product, so
// true; against (-5,0,0) it gives -1, so false. Vectors shorter than 1e-12 match nothing.
bool same_direction(const SPAvector& a, const SPAvector& b) {
    const double la = a.len(), lb = b.len();
    if (la < 1e-12 || lb < 1e-12) return false;
    const SPAvector u = a * (1 / la), v = b * (1 / lb);
    return (u % v) > kResnor && (u * v).len() < 1e-6;
}

SPAvector direction_at(EDGE* e, bool atStart) {
    const curve* c = e->geometry();
    // An edge without a curve yields the zero vector, which same_direction refuses, so a chain
    // ends there.
    if (!c) return SPAvector(0, 0, 0);
    return c->eval_deriv(atStart ? e->start_param() : e->end_param());
}

// One pass on a copy: 1 when a feature was removed from it.
short one_pass(BODY* body) {
    // Three attempts follow in order: a single blend face, a hole, then a chain. The pass returns
    // at the first success, because a removal changes the body and the lists gathered here no
    // longer describe it.
    std::vector<ENTITY*> all = GEI_Listed(api_get_faces, body);
    ENTITY_LIST faces;
    for (ENTITY* f : all)
        faces.add(f);
    // A blend face between two tangent neighbours.
    if (FACE* f = AFR_FindTangentFace(faces, 0)) {
        SPAposition a, b;
        double r = 0;
        // A cylinder that is a closed hole is left to the loop below; a torus face needs no such
        // test.
        if ((AFR_FindCylinder(f, a, b, r) && !IsClosedHole(f)) || on_kind(f, TORUS_TYPE))
            if (AFR_RemoveFace(f)) return 1;
    }
    // A hole.
    for (ENTITY* e : all) {
        FACE* f = static_cast<FACE*>(e);
        SPAposition a, b;
        double r = 0;
        if (AFR_FindCylinder(f, a, b, r) && IsClosedHole(f) && AFR_RemoveFace(f)) return 1;
    }
    // A chain of blend faces along the longest smooth run of tangent edges.
    FACE* start = AFR_FindTangentFace(faces, 1);
    if (!start) return 0;
    ENTITY_LIST best;
    for (ENTITY* e : GEI_Listed(api_get_edges, start)) {
        if (!EdgeIsTangentLine(static_cast<EDGE*>(e))) continue;
        ENTITY_LIST chain;
        GetSmoothEdges(body, static_cast<EDGE*>(e), chain);
        // Only a strictly longer chain replaces the best one, so on a tie the earlier edge wins.
        if (chain.count() > best.count()) best = chain;
    }
    std::vector<FACE*> collected;
    // The last face taken. A further face must be this one or share an edge with it, which keeps
    // the collected faces one connected run.
    FACE* reached = start;
    for (int i = 0; i < best.count(); ++i) {
        for (ENTITY* fe : GEI_Listed(api_get_faces, best[i])) {
            FACE* f = static_cast<FACE*>(fe);
            const int kind = face_surface_type(f);
            if (kind != CONE_TYPE && kind != TORUS_TYPE && kind != SPHERE_TYPE) continue;
            if (f != reached && !shares_edge(f, reached)) continue;
            // Neighbouring edges of the chain can lead to the same face, and the removal call
            // should get it once.
            bool known = false;
            for (FACE* c : collected)
                known = known || c == f;
            if (!known) collected.push_back(f);
            reached = f;
        }
    }
    if (collected.empty()) return 0;
    // The whole chain goes in one call, so the gap is healed between the faces around the chain
    // and not between its own members.
    return api_remove_faces(int(collected.size()), collected.data(), kNoBox, kNoBox).ok() ? 1 : 0;
}

// Installs the pass's result in the solid. The assignment carries the old ids over and deletes the
// old body, so the solid owns the copy from here on and the next pass starts from it.
void make_plain(SolidClass* solid, BODY* body) {
    GEI_AssignBody(solid, body, 0);
    solid->m_flags.SetSubType(16);
    solid->RemoveLinks(0, 0);
    solid->Regen();
    // Each removal is shown as it is made: the passes can take a while.
    if (curDrawView) curDrawView->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
}

} // namespace

// The second axis point is the origin plus the surface's axis vector. When 0 is returned the three
// outputs are left as they were.
short AFR_FindCylinder(FACE* face, SPAposition& axisStart, SPAposition& axisEnd, double& radius) {
    face_surface_info info;
    if (!face || !api_face_surface(face, info).ok() || info.kind != CONE_TYPE) return 0;
    if (info.radius2 != 0.0) return 0; // a cone, not a cylinder
    axisStart = info.origin;
    axisEnd = info.origin + info.axis;
    radius = info.radius1;
    return 1;
}

short EdgeIsTangentLine(EDGE* edge) {
    if (!edge || !edge->start()) return 0;
    const std::vector<ENTITY*> faces = GEI_Listed(api_get_faces, edge);
    // An edge with one face, or with more than two, has no single pair of normals to compare and
    // counts as not tangent.
    if (faces.size() != 2) return 0;
    const SPAposition at = edge->start()->position();
    SPAunit_vector n[2];
    for (int i = 0; i < 2; ++i) {
        SPAposition foot;
        double d = 0;
        SPApar_pos uv;
        SPAposition p;
        // The closest point supplies the surface parameters at the vertex, and the evaluation
        // turns them into the normal there.
        if (!api_face_closest_point(static_cast<FACE*>(faces[i]), at, foot, d, uv).ok() ||
            !api_face_eval(static_cast<FACE*>(faces[i]), uv.u, uv.v, false, p, n[i]).ok())
            return 0;
    }
    // The limit is about 2.6 degrees: normals 2 degrees apart give 0.9994 and pass, 3 degrees
    // apart give 0.9986 and fail. The absolute value lets normals that point opposite ways pass
    // too.
    return std::fabs(n[0] % n[1]) > 0.999 ? 1 : 0;
}

// Without `more`, a face with three tangent edges is passed over; with it, that face is returned
// if it comes first in the list.
FACE* AFR_FindTangentFace(ENTITY_LIST& faces, short more) {
    for (int i = 0; i < faces.count(); ++i) {
        const long n = tangent_edges(static_cast<FACE*>(faces[i]));
        if (n == 2 || (more && n > 2)) return static_cast<FACE*>(faces[i]);
    }
    return nullptr;
}

void GetSmoothEdges(BODY* body, EDGE* start, ENTITY_LIST& chain) {
    (void)body;
    if (!start) return;
    chain.add(start);
    // Walk both ways from the start edge, through vertices of two edges running on.
    for (bool forward : {true, false}) {
        EDGE* at = start;
        bool atEnd = forward;
        // The bound limits the steps in each direction. A closed ring ends earlier, because its
        // edges are already in the chain.
        for (int guard = 0; guard < 10000; ++guard) {
            VERTEX* v = atEnd ? at->end() : at->start();
            if (!v) break;
            // The derivative at the end being left. It follows the edge's own parameter, so it is
            // negated below when the walk leaves through the start.
            const SPAvector out = direction_at(at, !atEnd);
            EDGE* next = nullptr;
            for (int k = 0; k < v->count_edges(); ++k) {
                EDGE* e = v->edge(k);
                if (!e || e == at || chain.lookup(e) >= 0) continue;
                const bool startsHere = e->start() == v;
                SPAvector d = direction_at(e, startsHere);
                // An edge that ends at this vertex is run backwards, so its derivative is turned
                // to point away from the vertex.
                if (!startsHere) d = -d;
                if (same_direction(atEnd ? out : -out, d)) {
                    next = e;
                    // Entered at its start, the next edge is left at its end, and the other way
                    // round. The comparison above still needs the old value, so this changes only
                    // after a match.
                    atEnd = startsHere;
                    break;
                }
            }
            if (!next) break;
            chain.add(next);
            at = next;
        }
    }
}

short AFR_RemoveFace(FACE* face) {
    FACE* one[1] = {face};
    return face && api_remove_faces(1, one, kNoBox, kNoBox).ok() ? 1 : 0;
}

long EdgeCount(ENTITY* entity) {
    return long(GEI_Listed(api_get_edges, entity).size());
}

// Each round works on a fresh copy of the solid's current body and installs it only if something
// was removed, so a failed attempt never touches the solid. The rounds end when a pass finds
// nothing, when no copy can be made, or after 1000.
short GEI_BuildAFRInfo(SolidClass* solid) {
    if (!solid) return 0;
    bool removed = false;
    BODY* last = nullptr;
    for (int guard = 0; guard < 1000; ++guard) {
        BODY* copy = nullptr;
        ENTITY* body = GEI_GetEntity(solid);
        if (!is_BODY(body) || !api_copy_body(static_cast<BODY*>(body), copy).ok()) break;
        if (!one_pass(copy)) {
            // Nothing owns this copy yet, so it is deleted here, along with whatever the failed
            // attempts did to it.
            api_del_entity(copy);
            break;
        }
        removed = true;
        make_plain(solid, copy);
        last = copy;
    }
    if (!removed) return 0;
    (void)last;
    return 1;
}
