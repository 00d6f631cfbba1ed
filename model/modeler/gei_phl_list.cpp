// Hidden-line input lists through body copies and triangle sheets.

#include "model/modeler/gei_phl_list.h"

#include <algorithm>
#include <cmath>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/facet.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/annotations/penstyles.h"
#include "model/curves/curve.h"
#include "model/curves/curvematch.h"
#include "model/curves/curvevec.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/surfutil.h"
#include "model/views/view.h"

namespace {

// Turns solids, modeler surfaces and polygon meshes into one flat set of modeler bodies for
// hidden-line work, with edge and curve helpers for the same job. GEI_BuildPHLEntityList clears
// the shared pen list, then runs BuildBodyList over the given entities and again over the solids
// and surfaces inside listed groups. Solids and surfaces arrive as placed copies, meshes as one
// sheet per triangle through AddMesh and AddMeshBody. What lands in the lists belongs to the
// caller, who deletes it through bodies alone, because triangles repeats the same pointers.
constexpr double kFullTurn = 6.28318;

// State that outlives a build: BuildBodyList only appends to it, so GEI_BuildPHLEntityList has to
// clear it first. The entity pointers are borrowed and stay here until the next clear.
std::vector<EntData*>& LineWeights() {
    static std::vector<EntData*> list;
    return list;
}

// A copy of the body placed in model space without a transform of its own; null when it
// cannot be copied.
BODY* PlacedCopy(BODY* body) {
    BODY* copy = nullptr;
    if (!api_copy_body(body, copy).ok() || !copy) return nullptr;
    api_change_body_trans(copy, nullptr);
    return copy;
}

// Splits each facet into one or two triangles. Vertices 5, 6, 7, 8 give (5, 6, 7) and (7, 8, 5),
// which share the diagonal 7-5 and run round the same way; a fourth index of -1 marks a plain
// triangle.
void AddMesh(ViewClass* view, EntData* mesh, ENTITY_LIST& bodies, ENTITY_LIST& triangles) {
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(mesh, &facets, &nv, &nf, &nn, &vertices, &normals, 0);
    if (!facets || !vertices) return;
    auto ok = [&](int32_t i) { return i >= 0 && i < nv; };
    auto floats = [&](int32_t i, float out[3]) {
        out[0] = vertices[i].x;
        out[1] = vertices[i].y;
        out[2] = vertices[i].z;
    };
    for (long k = 0; k < nf; ++k) {
        const int32_t* v = facets[k].vertex;
        // A bad index among the first three drops the whole facet, since the second triangle needs
        // corners 0 and 2 as well.
        if (!ok(v[0]) || !ok(v[1]) || !ok(v[2])) continue;
        float a[3], b[3], c[3], d[3];
        floats(v[0], a);
        floats(v[1], b);
        floats(v[2], c);
        // Corners in one line give no normal for AddMeshBody to orient by. Each half is tested by
        // itself, so a quad with one flat half still yields the other.
        if (!V3Colinear(Pt3D(vertices[v[0]]), Pt3D(vertices[v[1]]), Pt3D(vertices[v[2]])))
            AddMeshBody(view, a, b, c, bodies, triangles);
        if (v[3] == -1 || !ok(v[3])) continue;
        floats(v[3], d);
        if (!V3Colinear(Pt3D(vertices[v[2]]), Pt3D(vertices[v[3]]), Pt3D(vertices[v[0]])))
            AddMeshBody(view, c, d, a, bodies, triangles);
    }
}

// Without a layer list the layer test passes, and CheckFlags alone decides.
bool Drawable(EntData* e) {
    return e && e->CheckFlags() && (!layerlist || layerlist->IsVisible(e->m_flags.layerId));
}

double Apart(const SPAposition& a, const SPAposition& b) {
    const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Needs an edge with geometry: both forms of GEI_MakeEdge test for it before they call.
EDGE* EdgeOnCurve(EDGE* edge, const SPAposition& start, const SPAposition& end) {
    EDGE* made = nullptr;
    if (!api_make_edge_from_curve(*edge->geometry(), start, end, made).ok()) return nullptr;
    return made;
}

} // namespace

const std::vector<EntData*>& GEI_LineWeightList() {
    return LineWeights();
}

void AddMeshBody(ViewClass* view, float* a, float* b, float* c, ENTITY_LIST& bodies,
                 ENTITY_LIST& triangles) {
    const Pt3D pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]), pc(c[0], c[1], c[2]);
    const Pt3D n = V3TriNormal(pa, pb, pc);
    const Pt3D dir = view ? view->viewNorm : Pt3D(0, 0, -1);
    // Corners are reversed when the normal has a positive part along the view normal, so all
    // triangles of a mesh face the same side whatever their winding. With the default direction
    // (0, 0, -1), a normal of (0, 0, 1) gives -1 and keeps a, b, c; a normal of (0, 0, -1) gives 1
    // and builds c, b, a.
    const bool away = n.x * dir.x + n.y * dir.y + n.z * dir.z > 0;
    BODY* triangle = away ? ACISTriangle(c, b, a) : ACISTriangle(a, b, c);
    if (!triangle) return;
    bodies.add(triangle);
    triangles.add(triangle);
    api_body_to_2d(triangle);
}

void BuildBodyList(ViewClass* view, kvoList* entities, ENTITY_LIST& bodies,
                   ENTITY_LIST& triangles) {
    // A null list means the whole drawing, which is not the same as an empty list: that one adds
    // nothing. This branch sets no colours and leaves the pen list alone.
    if (!entities) {
        // The drawing's own bodies stay the drawing's: the list gets copies.
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
            EntData* e = el->Data();
            if (!Drawable(e)) continue;
            if (e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF) continue;
            auto* solid = e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
            if (solid) solid->CheckDisplayStatus();
            ENTITY* object = GEI_GetEntity(e);
            if (is_BODY(object))
                if (BODY* copy = PlacedCopy(static_cast<BODY*>(object))) bodies.add(copy);
            // A solid's iso curves are seen as lines of their own.
            for (const SolidEdgeCurve& iso :
                 solid ? solid->data.IsoCurves : std::vector<SolidEdgeCurve>()) {
                BODY* wire = nullptr;
                // The wire is made here rather than copied, but it joins bodies under the same
                // ownership and is deleted with them.
                if (iso.curve && GEI_KVOToWire(iso.curve, wire) && wire) bodies.add(wire);
            }
        }
        return;
    }
    std::vector<EntData*> seen;
    for (long i = 0; i < entities->Qty(); ++i) {
        auto* e = static_cast<EntData*>(entities->Data(i));
        if (!e || std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
        seen.push_back(e);
        ENTITY* object = GEI_GetEntity(e);
        // A history container (53) is coloured and weighted as the last step of its parent's
        // history; every other entity as itself.
        EntData* colourSource = nullptr;
        EntData* weight = e;
        auto* solid = e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
        if (solid && e->m_flags.subtype == kSolidHistory) {
            EntData* parent = nullptr;
            // If no solid parent is linked, the container keeps itself as weight and is given no
            // colour, because the else branch below is not reached.
            LINK_GetPLink(e->m_links, LINK_SOLID_HISTORY, 1, &parent);
            if (auto* p = dynamic_cast<SolidClass*>(parent)) {
                // Two lookups that differ in the third argument, so colour and pen may come from
                // different steps. Each has its own null case: no colour is set, or the
                // container's own pen stays.
                colourSource = SOLIDU_GetLastHistory(p, 0, 0, 0);
                if (SolidClass* last = SOLIDU_GetLastHistory(p, 0, 1, 0)) weight = last;
            }
        } else if (object) {
            // This colours the entity's own object before the copy is taken. A colour from a
            // parent's history goes onto the copy alone, further down.
            GEI_SetACISColor(e, object);
        }
        if (is_BODY(object)) {
            if (BODY* copy = PlacedCopy(static_cast<BODY*>(object))) {
                bodies.add(copy);
                if (colourSource) GEI_SetACISColor(colourSource, copy);
                // Pushed only after a copy succeeded, which keeps this list in step with the body
                // copies. Mesh triangles and wires enter bodies without an entry here, so an index
                // into bodies is not an index into this list.
                LineWeights().push_back(weight);
            }
        } else if (e->m_flags.type == ENT_MESH) {
            AddMesh(view, e, bodies, triangles);
        }
    }
}

short GEI_BuildPHLEntityList(ViewClass* view, kvoList* entities, ENTITY_LIST& bodies,
                             ENTITY_LIST& triangles) {
    LineWeights().clear();
    BuildBodyList(view, entities, bodies, triangles);
    // The solids and modeler surfaces among the members of the listed groups.
    kvoList members;
    // Groups themselves are passed over by the first build unless they have a body, so their
    // members are gathered for a second one. Only solids and modeler surfaces are taken; meshes
    // inside a group are not.
    for (long i = 0; entities && i < entities->Qty(); ++i) {
        auto* e = static_cast<EntData*>(entities->Data(i));
        if (!e || e->m_flags.type != ENT_GROUP) continue;
        kvoList all;
        GROUP_Expand(e, &all, 1, nullptr);
        for (long k = 0; k < all.Qty(); ++k)
            if (auto* m = static_cast<EntData*>(all.Data(k));
                m && (m->m_flags.type == ENT_SOLID || m->m_flags.type == ENT_ASURF))
                members.Add(m);
    }
    if (members.Qty() > 0) BuildBodyList(view, &members, bodies, triangles);
    return 1;
}

// Works in two steps with IsClosedHole: a cone-type face is handed to it, and it calls back with
// each edge and a null face, which leads to the circle test below. The recursion therefore ends
// after one round. A face of another type gives 0 even when an edge is passed along.
int GEI_IsHoleFace(EDGE* edge, FACE* face) {
    if (face && face_surface_type(face) == CONE_TYPE) return IsClosedHole(face) ? 1 : 0;
    if (!edge || face) return 0;
    const curve* c = edge->geometry();
    if (!c || c->type() != ellipse_type) return 0;
    double span = 0;
    // The parameter calls can raise a modeler error; the bracket turns it into result, so a
    // failing edge counts as no hole.
    API_BEGIN
    span = edge->end_param() - edge->start_param();
    API_END
    if (!result.ok()) return 0;
    // The limit lies just under two pi, so rounding cannot lose a full circle: 6.283185 passes, a
    // half circle of 3.14159 does not. The absolute value covers spans that run backwards.
    return std::fabs(span) > kFullTurn ? 1 : 0;
}

short IsClosedHole(FACE* face) {
    ENTITY_LIST edges;
    if (!face || !api_get_edges(face, edges).ok()) return 0;
    for (int i = 0; i < edges.count(); ++i)
        if (GEI_IsHoleFace(static_cast<EDGE*>(edges[i]), nullptr)) return 1;
    return 0;
}

EDGE* GEI_MakeEdge(EDGE* edge, const double start[3], const double end[3]) {
    if (!edge || !edge->geometry() || !start || !end) return nullptr;
    const SPAposition a(start[0], start[1], start[2]), b(end[0], end[1], end[2]);
    // Written as a negated comparison so that a NaN distance is refused too. Coinciding ends are
    // an error here, unlike in the parameter form below, where they mean a closed edge.
    if (!(Apart(a, b) > SPAresabs)) return nullptr;
    return EdgeOnCurve(edge, a, b);
}

EDGE* GEI_MakeEdge(EDGE* edge, double start, double end) {
    if (!edge || !edge->geometry()) return nullptr;
    SPAposition a, b;
    API_BEGIN
    a = edge->geometry()->eval_position(start);
    // On a circle, parameters 0 and two pi land on the same point up to rounding. The step after
    // the bracket then makes both ends identical, so a closed edge results and not a tiny sliver.
    b = edge->geometry()->eval_position(end);
    API_END
    if (!result.ok()) return nullptr;
    // Ends that meet make the closed edge from the start vertex round.
    if (Apart(a, b) < SPAresabs) b = a;
    return EdgeOnCurve(edge, a, b);
}

// The out pointer starts as the entity itself, so the early exits with 1 hand it back unchanged.
// If the result is a different pointer, it is a projected curve made here.
short GEI_FlattenDashed(EntData* entity, ViewClass* view, EntData** out) {
    if (!out) return 0;
    *out = entity;
    if (!entity || !view) return entity ? 1 : 0;
    Pt3D d = view->eyePt - view->refPt;
    if (!(d.length() > 0)) return 1;
    d = d.normal();
    constexpr double kAxis = 0.9999;
    // A component beyond 0.9999 means within about 0.8 degrees of an axis. Direction (0.01, 0, 1)
    // normalises to z = 0.99995 and passes; (0.02, 0, 1) gives 0.9998 and leaves the entity as it
    // is.
    const bool alongAxis =
        std::fabs(d.x) > kAxis || std::fabs(d.y) > kAxis || std::fabs(d.z) > kAxis;
    if (!alongAxis) return 1;
    const Pt3D origin(0, 0, 0);
    // Lines are changed in place: both end points move onto the plane, and the caller's entity no
    // longer holds its former position.
    if (entity->m_flags.type == ENT_LINE) {
        if (!entity->AllocatedPts() || entity->NumDefPts < 2) return 0;
        for (int i = 0; i < 2; ++i)
            entity->m_pts[i] = V3ProjPtPlane(entity->m_pts[i], d, origin);
        return 1;
    }
    // Anything that is not a curve ends with a null out and 0, not with the original entity.
    auto* curve = dynamic_cast<CurveClass*>(entity);
    *out = curve ? curve->ProjectCurve(origin, d, 0) : nullptr;
    return *out ? 1 : 0;
}

// The match is searched in the list as it stands now, without the curves already taken out. Of
// three equal hidden curves A, B, C, A goes because of B, B goes because of C, and C stays. With a
// negative hidden font id nothing is removed.
long GEI_RemoveOverLaps(kvoList* curves) {
    if (!curves) return 0;
    for (long i = 0; i < curves->Qty();) {
        auto* curve = CRV_AsCurve(curves->Data(i));
        if (curve && LFM_Hidden_ID >= 0 && curve->m_flags.pen.GetLineStyle() == LFM_Hidden_ID &&
            CURVE_SameSpaceCurve(curves, curve)) {
            // The index stays put after a removal because the next curve moves into this place;
            // stepping on would skip it.
            curves->Delete(i);
            continue;
        }
        ++i;
    }
    return curves->Qty();
}

bool GEI_PHLEngineAvailable() {
    return false;
}

short GEI_PHLHidden(ViewClass* view, short, double, short perspective, kvoList* entities, kvoList*,
                    unsigned char*, short) {
    if (!view) return -1;
    ENTITY_LIST bodies, triangles;
    GEI_BuildPHLEntityList(view, entities, bodies, triangles);
    const bool none = bodies.count() == 0;
    Pt3D eye, target;
    double nearDepth = 0, farDepth = 0;
    VIEW_GetEyePtAndLimits(view, eye, target, nearDepth, farDepth, 0, perspective);
    // The triangle sheets are among the bodies: everything goes once.
    for (int i = 0; i < bodies.count(); ++i)
        if (ENTITY* e = bodies[i]) api_del_entity(e);
    return none ? -1 : 0;
}
