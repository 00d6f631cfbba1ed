// Covers, caps and body hand-overs of modeler surfaces over the modeler's cover and loft calls.

#include "model/modeler/gei_surface_covers.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_skin.h"
#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/law_expr.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/stringids.h"
#include "model/entities/entdata.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_surface_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace gei_surface;

constexpr unsigned kNoAreaText = kStr5269_CurvesEncloseNoArea;
// One limit for both the polygon area of a wire and the measured area of a sheet: below it the
// curves count as enclosing nothing.
constexpr double kNoArea = 1e-12;
// A surface stores this many edge ids, so boundary entities after the tenth are not read.
constexpr int kCapSlots = 10;
// The direction the cap leaves its apex by, round the apex as t runs over the boundary.
constexpr const char* kApexLaw = "vec(cos(t),sin(t),0)";
constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxCoverEdges = 20;
constexpr int kAreaSamples = 16;

// The area a closed wire encloses, from points along its edges (0 when it folds onto a line).
double EnclosedArea(BODY* wire) {
    ENTITY_LIST edges;
    api_get_edges(wire, edges);
    std::vector<Pt3D> pts;
    for (int i = 0; i < edges.count(); ++i)
        for (int k = 0; k < kAreaSamples; ++k) {
            Pt3D p;
            // With 16 samples k runs over parameters 0 to 0.9375. The end of an edge is left out
            // because the next edge starts there.
            if (EdgeEvalPoint(static_cast<EDGE*>(edges[i]), double(k) / kAreaSamples, &p, nullptr))
                pts.push_back(p);
        }
    // Half the length of the summed cross products is the polygon's area, in whatever plane it
    // lies. The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2 along z and gives 1;
    // a path out and back along one line cancels to 0.
    Pt3D sum(0, 0, 0);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        sum = sum + (pts[i] ^ pts[i + 1]);
    // The step from the last point to the first closes the polygon.
    if (!pts.empty()) sum = sum + (pts.back() ^ pts.front());
    return sum.length() / 2;
}

// The wire covered as a one-face sheet; a cover that fails because the wire encloses nothing
// answers a sheet of no area as null with `empty` set.
outcome Cover(BODY* wire, BODY*& sheet, bool& empty) {
    empty = false;
    FACE* face = nullptr;
    outcome r = api_cover_wires(wire, face);
    if (!r.ok()) {
        // Asked only after a failure: it separates curves that enclose nothing, which
        // GEI_CoverList tries again, from a real modeler error, which it reports.
        empty = EnclosedArea(wire) < kNoArea;
        return r;
    }
    FACE* faces[] = {face};
    r = api_mk_by_faces(nullptr, 1, faces, sheet);
    // The face went into no body, so nothing else would delete it.
    if (!r.ok()) Drop(face);
    return r;
}

// The sheet's area; false when it cannot be measured.
bool Area(BODY* sheet, double& area) {
    double achieved = 0;
    area = 0;
    return api_ent_area(sheet, 0.001, area, achieved).ok();
}

} // namespace

BODY* GetClosedWireBody(kvoList* curves, short rotate) {
    if (!curves) return nullptr;
    const long n = curves->Qty();
    BODY* result = nullptr;
    for (long k = 0; k < n; ++k) {
        // With three curves and rotate set, the order is 1, 2, 0: the same loop begun one curve
        // later.
        const long i = rotate ? (k + 1) % n : k;
        BODY* w = nullptr;
        // An entity that gives no wire is passed over rather than failing the call, so the result
        // may hold fewer wires than the list has entries.
        if (!GEI_KVOToWire(static_cast<EntData*>(curves->Data(i)), w) || !w) continue;
        if (!result) {
            result = w;
            continue;
        }
        // The new wire is used up by the union and lives on in result. On failure both are still
        // separate and both are dropped, so the caller has nothing to clean up.
        const outcome r = api_unite_wires(w, result);
        if (!r.ok()) {
            Drop(w);
            Drop(result);
            Refuse(r);
            return nullptr;
        }
    }
    return result;
}

short GEI_CoverList(kvoList* curves, BODY** result) {
    if (!curves || !result) return 0;
    *result = nullptr;
    BODY* wire = GetClosedWireBody(curves, 0);
    if (!wire) return 0;
    BODY* sheet = nullptr;
    bool empty = false;
    outcome r = Cover(wire, sheet, empty);
    Drop(wire);
    // A failed cover of an empty loop is not reported yet, because the second order of the curves
    // may still work.
    if (!r.ok() && !empty) return Refuse(r);
    double area = 0;
    bool measured = sheet && Area(sheet, area);
    // Three cases lead to the second try: no sheet, a sheet that cannot be measured, and one with
    // an area below the limit.
    if (!sheet || !measured || area < kNoArea) {
        // A cover of no area: once more with the first curve last.
        Drop(sheet);
        sheet = nullptr;
        wire = GetClosedWireBody(curves, 1);
        if (!wire) return 0;
        r = Cover(wire, sheet, empty);
        if (!r.ok() && !empty) {
            Drop(wire);
            return Refuse(r);
        }
        measured = sheet && Area(sheet, area);
        // Written as not greater, so that an area that is not a number fails the test too.
        if (!sheet || !measured || !(area > kNoArea)) {
            for (long i = 0; i < curves->Qty(); ++i)
                if (auto* e = static_cast<EntData*>(curves->Data(i))) e->m_flags.SetSelected(1);
            // A cover can succeed and still have no area. There is no error to show then, so a
            // general failure stands in for it.
            const outcome why = r.ok() ? outcome(API_FAILED) : r;
            ReportError(why, nullptr, GEI_String(kNoAreaText).c_str());
            if (sheet && !measured) ReportError(why, nullptr, nullptr);
            Drop(sheet);
            Drop(wire);
            return 0;
        }
        Drop(wire);
    }
    r = api_body_to_2d(sheet);
    if (!r.ok()) {
        Drop(sheet);
        return Refuse(r);
    }
    *result = sheet;
    return 1;
}

// The surface is touched only after the cover has worked, so a failure leaves its previous body in
// place.
short GEI_NSidedSurf(kvoList* curves, EntData* surface) {
    if (!curves || !surface) return 0;
    BODY* sheet = nullptr;
    if (!GEI_CoverList(curves, &sheet)) return 0;
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

short GEI_SurfaceFill(ASurfClass* surface, kvoList& boundary) {
    if (!surface) return 0;
    // The ten edge-id slots; the perpendicular flag is a 16-bit setting.
    const long slots[kCapSlots] = {surface->m_intB,
                                   static_cast<int16_t>(surface->m_intA),
                                   Whole(surface->m_constructDoubles[2]),
                                   Whole(surface->m_constructDoubles[3]),
                                   Whole(surface->m_constructDoubles[4]),
                                   Whole(surface->m_constructDoubles[5]),
                                   surface->m_s1,
                                   surface->m_s2,
                                   surface->m_isoU,
                                   surface->m_isoV};
    std::vector<BODY*> copies;
    std::vector<COEDGE*> coedges;
    auto dropAll = [&] {
        for (BODY* b : copies)
            Drop(b);
    };
    // Entity i goes with slot i: the first reads its edge id from m_intB, the third from
    // m_constructDoubles[2], the seventh from m_s1. Reordering the boundary without the slots
    // would pick other edges.
    for (long i = 0; i < boundary.Qty() && i < kCapSlots; ++i) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(static_cast<EntData*>(boundary.Data(i)), &copy)) {
            dropAll();
            return 0;
        }
        copies.push_back(copy);
        // An id that finds no edge leaves that entity out of the loft without failing the cap; at
        // least one coedge must remain in the end. The coedges live in the copies, which therefore
        // stay until the loft is done.
        if (EDGE* edge = ACISIdToEdge(copy, slots[i], 0))
            if (edge->coedge()) coedges.push_back(edge->coedge());
    }
    if (surface->GetNumDefPts() < 1 || coedges.empty()) {
        dropAll();
        return 0;
    }
    const Pt3D apex = surface->GetPts(0);
    BODY* sheet = nullptr;
    BODY* point = nullptr;
    API_BEGIN
    Loft_Connected_Coedge_List recs[2];
    recs[0].n_list = static_cast<int>(coedges.size());
    recs[0].coedge_list = coedges.data();
    recs[0].tan_factor = surface->m_constructDoubles[0];
    const SPAposition at(apex.x, apex.y, apex.z);
    check_outcome(api_make_wire(nullptr, 1, &at, point));
    // The apex is a wire of one point: its edge, or (in this layer) its lone vertex.
    ENTITY_LIST edges, vertices;
    api_get_edges(point, edges);
    api_get_vertices(point, vertices);
    COEDGE* apexCoedge = edges.count() ? static_cast<EDGE*>(edges[0])->coedge() : nullptr;
    if (apexCoedge) {
        recs[1].n_list = 1;
        recs[1].coedge_list = &apexCoedge;
    } else if (vertices.count()) {
        recs[1].vertex = static_cast<VERTEX*>(vertices[0]);
    } else {
        check_outcome(outcome(API_FAILED, "the cap has no apex"));
    }
    recs[1].tan_factor = surface->m_constructDoubles[1];
    // The cap arrives at the apex level, along the law's turning direction. The law parser of
    // the space warp takes no vector expressions, so the law is read here.
    law radial;
    radial.kind = law::Kind::expression;
    radial.expression = law_expression::parse(kApexLaw);
    // The loft record holds plain pointers to this array and to the law, so both must still exist
    // when api_loft_coedges runs.
    law* laws[] = {&radial};
    recs[1].law_list = laws;
    recs[1].law_low = 0;
    // Over the full turn the law gives (1,0,0) at 0 and (0,1,0) at a quarter turn, with z at 0
    // throughout, which makes the sheet level at the apex.
    recs[1].law_high = kTwoPi;
    result = api_loft_coedges(2, recs, sheet, true, true, true, true, false, false, false);
    check_outcome(result);
    API_END
    if (result.ok()) Drop(point);
    dropAll();
    if (!result.ok()) return Refuse(result);
    return Install(surface, sheet);
}

short GEI_AddSurfLoops(kvoList*, kvoList*, ASurfClass* source, ASurfClass* destination) {
    if (!source || !destination) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(source, &copy)) return 0;
    GEI_AssignBody(destination, copy, 0);
    return 1;
}

short GEI_CoverEdgeList(ASurfClass* source, ASurfClass* destination) {
    if (!source || !destination) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(source, &copy)) return 0;
    ENTITY_LIST faces, edges;
    api_get_faces(copy, faces);
    api_get_edges(copy, edges);
    if (faces.count() < 1 || edges.count() < 1) {
        Drop(copy);
        return 0;
    }
    std::vector<EDGE*> loose;
    outcome r;
    for (int i = 0; i < edges.count() && i < kMaxCoverEdges && r.ok(); ++i) {
        EDGE* e = nullptr;
        // Each edge is copied, because the new wire has to own its edges while the originals stay
        // part of the copied body.
        r = api_edge(static_cast<EDGE*>(edges[i]), e);
        if (r.ok()) loose.push_back(e);
    }
    BODY* wire = nullptr;
    if (r.ok()) r = api_make_ewire(static_cast<int>(loose.size()), loose.data(), wire);
    // This must come before the cover: until the wire is made the loose edges have no owner, but
    // afterwards they belong to the wire and go with it. Dropping them after a failed cover would
    // delete them twice.
    if (!r.ok())
        for (EDGE* e : loose)
            Drop(e);
    // The cover lies on the first face's own surface, not on one the modeler chooses.
    FACE* face = nullptr;
    if (r.ok()) r = api_cover_wires(wire, static_cast<FACE*>(faces[0]), face);
    BODY* sheet = nullptr;
    if (r.ok()) {
        FACE* made[] = {face};
        r = api_mk_by_faces(nullptr, 1, made, sheet);
        if (!r.ok()) Drop(face);
    }
    // The copy is dropped only now, since the cover above reads the first face, which is part of
    // it.
    Drop(wire);
    Drop(copy);
    if (!r.ok()) return Refuse(r);
    return Install(destination, sheet);
}
