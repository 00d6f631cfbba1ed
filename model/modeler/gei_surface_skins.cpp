// Skins, branched skins, lofted skins and nets over the modeler's skin, loft and net calls.

#include "model/modeler/gei_surface_skins.h"

#include <cmath>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_skin.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_surface_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace gei_surface;

// GEI_SkinSurface uses this as the cap on guides, since it passes the sections' own count as their
// limit; GEI_LoftedSkin uses it as the cap on loft records.
constexpr long kMaxSections = 100;
constexpr long kMaxWires = 200;
constexpr long kMaxTrunk = 200;
constexpr int kMaxBranches = 7;
constexpr int kSizedBranches = 6;
constexpr long kMaxNetFamily = 100;
constexpr int kMatchSamples = 10;

// Construction values are numbered from 1, so value 1 is m_constructDoubles[0]; i must be at least
// 1.
double Value(const ASurfStruct* s, int i) {
    return s->m_constructDoubles[i - 1];
}

// The skin-perpendicular flag: a 16-bit setting.
short Perpendicular(const ASurfStruct* s) {
    // The narrowing keeps the low 16 bits, so 65536 reads as off.
    return static_cast<int16_t>(s->m_intA);
}

// Deletes the bodies from the modeler and empties the list, so a second call does nothing. Edges
// or coedges taken from these bodies must not be used afterwards.
void DropAll(std::vector<BODY*>& bodies) {
    for (BODY* b : bodies)
        Drop(b);
    bodies.clear();
}

// The default construction values, for a net given an entity that is no surface.
const ASurfStruct& Defaults() {
    static const ASurfStruct defaults;
    return defaults;
}

// The record keeps the address of the slot, not the coedge itself, so the slot must stay in place
// until the modeler call returns. Callers therefore size their slot vectors beforehand and check
// that the edge has a coedge.
Loft_Connected_Coedge_List Record(EDGE* edge, int crossTangent, double factor, COEDGE** slot) {
    *slot = edge->coedge();
    Loft_Connected_Coedge_List rec;
    rec.n_list = 1;
    rec.coedge_list = slot;
    rec.cross_tg = crossTangent;
    rec.tan_factor = factor;
    return rec;
}

} // namespace

// Any non-zero value counts as on. The earlier settings are not remembered here; CornersOff reads
// them before it calls this.
void SetCornerOption(short on) {
    api_set_int_option("align_corners", on ? 1 : 0);
    api_set_int_option("match_corners", on ? 1 : 0);
}

// The cases are tried in a fixed order: perpendicular (open skins only), drafted, guided, plain.
// Guides are converted in every case but reach the modeler only in the guided one, so a
// perpendicular or drafted skin ignores them.
short GEI_SkinSurface(kvoList* sections, kvoList* guides, ASurfClass* surface, short report) {
    if (!sections || !surface) return 0;
    SkinCurves curves;
    // A curve that gives no wire or guide edge ends the work without an alert, whatever report
    // says; too few sections, below, do raise one.
    if (!curves.Make(sections, sections->Qty(), guides, kMaxSections)) return 0;
    std::vector<BODY*>& wires = curves.wires;
    ENTITY_LIST& guideEdges = curves.guideEdges;
    if (wires.size() < 2) {
        curves.DropAll();
        return Refuse(outcome(API_FAILED), report);
    }
    // Whole cuts towards zero, so a stored 0.5 reads as off and 1.0 as on.
    const bool arcLength = Whole(Value(surface, 1)) != 0;
    const bool noTwist = Whole(Value(surface, 2)) != 0;
    const bool align = Whole(Value(surface, 3)) != 0;
    const bool simplify = Whole(Value(surface, 4)) != 0;
    // Mode 2 closes the skin, mode 4 closes it and makes it solid, and any other mode leaves it
    // open.
    const int closed = surface->m_s2 == 2 || surface->m_s2 == 4 ? 2 : 0;
    const bool solid = surface->m_s2 == 4;
    const int guideMode = Value(surface, 7) == 10.0 ? 1 : 0;
    const bool drafted = Drafted(Value(surface, 5), Value(surface, 6));
    // This capped count goes to the perpendicular and drafted calls; the guided and plain calls
    // take every wire.
    const int count = static_cast<int>(std::min<long>(long(wires.size()), kMaxWires));
    BODY* sheet = nullptr;
    outcome r;
    {
        // The guard ends with this block, so the interrupt flag has its earlier value again before
        // the clean-up and any alert.
        InterruptsOff quiet;
        API_BEGIN
        if (Perpendicular(surface) != 0 && closed == 0) {
            skin_options o;
            o.set_arc_length(arcLength);
            o.set_no_twist(noTwist);
            o.set_align(align);
            o.set_simplify(simplify);
            o.set_closed(0);
            o.set_solid(false);
            o.set_periodic(false);
            result = api_skin_wires(count, wires.data(), sheet, skin_normal, &o);
            // A failed perpendicular skin is tried once more with the same input, and the second
            // outcome is the one that counts.
            if (!result.ok()) result = api_skin_wires(count, wires.data(), sheet, skin_normal, &o);
        } else if (drafted) {
            // Angles are stored with 360 added: 370 gives 10 degrees, about 0.1745 radians, and
            // 350 gives -10. Draft magnitudes below 1e-4 are replaced by 1.
            result = api_skin_wires(count, wires.data(), (Value(surface, 5) - 360) * kDegrees,
                                    (Value(surface, 6) - 360) * kDegrees,
                                    Magnitude(surface->m_xAxis.x), Magnitude(surface->m_xAxis.y),
                                    sheet, arcLength, noTwist, align, simplify, solid);
        } else if (guideEdges.count() > 0) {
            ENTITY_LIST list;
            for (BODY* w : wires)
                list.add(w);
            // The looser tolerance covers the guided call alone; the earlier value is back when
            // this branch ends.
            ResabsAt loose(0.001);
            result = api_skin_wires(list, guideEdges, sheet, arcLength, noTwist, align, simplify,
                                    closed, solid, guideMode);
        } else {
            CornersOff corners;
            result = api_skin_wires(static_cast<int>(wires.size()), wires.data(), nullptr, sheet,
                                    arcLength, noTwist, align, simplify, closed, solid);
        }
        // Raises a failure inside the bracket, so that API_END undoes whatever the failed skin had
        // built.
        check_outcome(result);
        API_END
        r = result;
    }
    curves.DropAll();
    // A refusal returns before Install, which is why the surface keeps its previous body.
    if (!r.ok()) return Refuse(r, report);
    return Install(surface, sheet);
}

// The order of the curves decides their role: the trunk first, then the branches one after
// another. With a trunk of 2 and branch sizes 3 and 2, curves 0-1 are the trunk, 2-4 the first
// branch and 5-6 the second.
short GEI_BranchedSurface(kvoList* curves, ASurfClass* surface) {
    if (!curves || !surface) return 0;
    const long trunk = surface->m_s1;
    if (trunk < 1 || trunk > kMaxTrunk) return 0;
    std::vector<BODY*> wires;
    for (long i = 0; i < curves->Qty() && i < kMaxWires; ++i) {
        BODY* w = nullptr;
        // One curve without a wire fails the whole surface; skipping it would shift all later
        // curves into the wrong branch.
        if (!GEI_KVOToWire(static_cast<EntData*>(curves->Data(i)), w) || !w) {
            DropAll(wires);
            return 0;
        }
        wires.push_back(w);
    }
    const int branches = surface->m_s2;
    if (branches < 2) {
        DropAll(wires);
        return Refuse(outcome(API_FAILED));
    }
    // Only six branch sizes are kept: a seventh branch would have no curves, and every branch
    // must have curves of its own among those given.
    std::vector<int> sizes;
    // Counts the wires claimed so far. With 7 wires, a trunk of 2 and sizes 3 and 2 it runs 2, 5,
    // 7 and fits; sizes 3 and 3 would need 8 and are refused.
    long used = trunk;
    bool fits = branches <= kMaxBranches;
    for (int j = 1; fits && j <= branches; ++j) {
        const int n = j <= kSizedBranches ? Whole(Value(surface, j)) : 0;
        if (n < 1 || used + n > long(wires.size())) fits = false;
        sizes.push_back(n);
        used += n;
    }
    if (!fits || trunk > long(wires.size())) {
        DropAll(wires);
        return 0;
    }
    // These entries point into the storage of wires, so wires must not grow or be cleared until
    // the skin call has returned.
    std::vector<BODY**> lists;
    long at = trunk;
    for (int n : sizes) {
        lists.push_back(wires.data() + at);
        at += n;
    }
    BODY* sheet = nullptr;
    outcome r;
    {
        API_BEGIN
        skin_options o;
        // The options are fixed here because the construction values that hold them for a plain
        // skin hold the branch sizes in this case.
        o.set_arc_length(true);
        o.set_no_twist(true);
        o.set_align(true);
        o.set_simplify(false);
        o.set_closed(0);
        o.set_solid(false);
        o.set_periodic(false);
        result = api_skin_wires(static_cast<int>(trunk), wires.data(), branches, sizes.data(),
                                lists.data(), sheet, skin_branched, &o);
        check_outcome(result);
        API_END
        r = result;
    }
    DropAll(wires);
    if (!r.ok()) return Refuse(r);
    return Install(surface, sheet);
}

// Matches by geometry, not by id or pointer, and returns the first edge that fits. Both curves are
// evaluated at the same parameters, so the same shape with another parametrisation does not match.
EDGE* findEdge(EDGE* edge, BODY* body) {
    if (!edge || !body || !edge->geometry()) return nullptr;
    ENTITY_LIST edges;
    api_get_edges(body, edges);
    const curve* given = edge->geometry();
    for (int i = 0; i < edges.count(); ++i) {
        auto* candidate = static_cast<EDGE*>(edges[i]);
        bool same = false;
        // Each candidate has its own bracket, so an error while evaluating one rules out that edge
        // and the search goes on.
        API_BEGIN
        const curve* c = candidate->geometry();
        if (c) {
            double start = candidate->start_param(), end = candidate->end_param();
            // A reversed edge runs against its curve with negated parameters: an edge range of 2
            // to 5 is -5 to -2 on the curve.
            if (candidate->sense() == REVERSED) {
                const double s = start;
                start = -end;
                end = -s;
            }
            same = true;
            const double tol = SPAresabs;
            for (int k = 0; k < kMatchSamples && same; ++k) {
                // For a range of 0 to 1 the samples are 0, 0.1 and so on up to 0.9; the end itself
                // is not sampled.
                const double t = start + (end - start) * k / kMatchSamples;
                const SPAposition a = given->eval_position(t), b = c->eval_position(t);
                const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
                // The axis tests reject early, and the squared distance decides: offsets of 0.8
                // tol in both x and y pass the first but give 1.28 tol squared and fail.
                same = std::fabs(dx) <= tol && std::fabs(dy) <= tol && std::fabs(dz) <= tol &&
                       dx * dx + dy * dy + dz * dz < tol * tol;
            }
        }
        API_END
        if (result.ok() && same) return candidate;
    }
    return nullptr;
}

// The ids matter only for surfaces and solids; any other entity is turned into a wire and gives
// its first edge.
EDGE* GetLoftEdge(kvoList* entities, long index, long edgeId, long faceId,
                  std::vector<BODY*>* made) {
    if (!entities || index < 0 || index >= entities->Qty()) return nullptr;
    auto* e = static_cast<EntData*>(entities->Data(index));
    if (!e) return nullptr;
    auto keep = [&](BODY* b) {
        if (made) made->push_back(b);
    };
    const short type = e->m_flags.type;
    if (type == ENT_ASURF) {
        if (edgeId <= 0) return nullptr;
        BODY* copy = nullptr;
        if (!GEI_CopyBody(e, &copy)) return nullptr;
        // Handed over before the edge is looked up, so the caller can delete the copy even when
        // the id finds nothing.
        keep(copy);
        return ACISIdToEdge(copy, edgeId, 0);
    }
    if (type == ENT_SOLID) {
        if (edgeId <= 0) return nullptr;
        ENTITY* object = GEI_GetEntity(e);
        if (!is_BODY(object)) return nullptr;
        auto* body = static_cast<BODY*>(object);
        EDGE* edge = ACISIdToEdge(body, edgeId, 0);
        FACE* face = ACISIdToFace(body, faceId, 0);
        // Without a face the result is the solid's own edge, or null. It belongs to the live body,
        // so nothing is added to made.
        if (!edge || !face) return edge;
        BODY* sheet = nullptr;
        FACE* faces[] = {face};
        if (!api_sheet_from_ff(1, faces, sheet).ok()) return nullptr;
        keep(sheet);
        // The edge found by id belongs to the solid, not to the new sheet, so its counterpart
        // there has to be found by geometry.
        return findEdge(edge, sheet);
    }
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(e, wire) || !wire) return nullptr;
    keep(wire);
    ENTITY_LIST edges;
    api_get_edges(wire, edges);
    return edges.count() ? static_cast<EDGE*>(edges[0]) : nullptr;
}

// Sections without a usable edge are left out, and the loft goes ahead if at least two remain.
short GEI_LoftedSkin(kvoList* sections, ASurfClass* surface) {
    if (!sections || !surface) return 0;
    std::vector<BODY*> made;
    std::vector<Loft_Connected_Coedge_List> recs;
    std::vector<COEDGE*> slots(size_t(std::min<long>(sections->Qty(), kMaxSections)));
    const long last = sections->Qty() - 1;
    for (long i = 0; i < sections->Qty() && long(recs.size()) < kMaxSections; ++i) {
        // The first section has its own edge and face ids (values 3 and 5); all later ones share
        // values 4 and 6.
        const long edgeId = Whole(Value(surface, i == 0 ? 3 : 4));
        const long faceId = Whole(Value(surface, i == 0 ? 5 : 6));
        EDGE* edge = GetLoftEdge(sections, i, edgeId, faceId, &made);
        if (!edge || !edge->coedge()) continue;
        // Zero in m_s1 or m_s2 turns cross tangency on at the first or last section. The test uses
        // the position in the list, so a neighbour does not take over when an end section is
        // skipped.
        const int tangent = (i == 0 && surface->m_s1 == 0) || (i == last && surface->m_s2 == 0);
        const double factor = i == 0 ? Value(surface, 1) : i == last ? Value(surface, 2) : 1.0;
        // The slot is chosen by the number of records, not by i, so skipped sections leave no
        // gaps.
        recs.push_back(Record(edge, tangent, factor, &slots[recs.size()]));
    }
    BODY* sheet = nullptr;
    // Starts as a failure, so fewer than two records end in the refusal below without a modeler
    // call.
    outcome r(API_FAILED);
    if (recs.size() > 1)
        r = api_loft_coedges(static_cast<int>(recs.size()), recs.data(), sheet,
                             static_cast<int16_t>(surface->m_intB) != 0, true, true,
                             Perpendicular(surface) != 0, false, false, false);
    DropAll(made);
    if (!r.ok()) return Refuse(r);
    return Install(surface, sheet);
}

// The output is written only on success. Without a surface the edge ids come from the default
// construction values.
outcome DoLoftedNetSurface(kvoList* first, kvoList* second, ASurfClass* surface, BODY** net) {
    if (!first || !second || !net) return outcome(API_FAILED);
    const ASurfStruct& values = surface ? *surface : Defaults();
    std::vector<BODY*> made;
    std::vector<COEDGE*> slots1(size_t(first->Qty())), slots2(size_t(second->Qty()));
    std::vector<Loft_Connected_Coedge_List> a, b;
    BODY* sheet = nullptr;
    API_BEGIN
    auto family = [&](kvoList* list, int firstValue, std::vector<COEDGE*>& slots,
                      std::vector<Loft_Connected_Coedge_List>& out) {
        for (long i = 0; i < list->Qty() && i < kMaxNetFamily; ++i) {
            // The first family reads value 1 for its first entry and value 2 for the rest; the
            // second family reads 3 and 4 in the same way.
            const long id = Whole(Value(&values, i == 0 ? firstValue : firstValue + 1));
            EDGE* edge = GetLoftEdge(list, i, id, 0, &made);
            // A net cannot leave a curve out: a missing edge fails it.
            if (!edge || !edge->coedge())
                check_outcome(outcome(API_FAILED, "a net section has no edge"));
            out.push_back(Record(edge, 0, 1.0, &slots[size_t(i)]));
        }
    };
    family(first, 1, slots1, a);
    family(second, 3, slots2, b);
    result = api_net_sections(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()),
                              b.data(), sheet, false, SPAresfit);
    check_outcome(result);
    API_END
    // A failed bracket took back the bodies it made.
    if (result.ok()) {
        DropAll(made);
        *net = sheet;
    }
    return result;
}

// The entity need not be a surface: the default values then steer the net, and the sheet is still
// given to that entity.
short GEI_NetSurface(kvoList* first, kvoList* second, EntData* entity, short report) {
    if (!first || !second || !entity || first->Qty() < 1 || second->Qty() < 1) return 0;
    ASurfClass* surface = ASURF_Cast(entity);
    const ASurfStruct& values = surface ? *surface : Defaults();
    bool edges = false;
    for (kvoList* list : {first, second})
        for (long i = 0; i < list->Qty(); ++i) {
            auto* e = static_cast<EntData*>(list->Data(i));
            // A single surface or solid in either family sends both families through the net of
            // section edges.
            if (e && (e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_SOLID)) edges = true;
        }
    BODY* sheet = nullptr;
    outcome r;
    if (edges) {
        r = DoLoftedNetSurface(first, second, surface, &sheet);
    } else {
        std::vector<BODY*> a, b;
        for (auto [list, out] : {std::pair{first, &a}, std::pair{second, &b}})
            for (long i = 0; i < list->Qty() && long(out->size()) < kMaxNetFamily; ++i) {
                BODY* w = nullptr;
                // Here a curve that gives no wire is skipped, whereas the net of section edges
                // fails on a missing edge.
                if (GEI_KVOToWire(static_cast<EntData*>(list->Data(i)), w) && w) out->push_back(w);
            }
        // Values 3 and 4 are read as flags here, while the net of section edges takes them as edge
        // ids.
        auto net = [&](bool patchOnly) {
            return api_net_wires(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()),
                                 b.data(), sheet, Whole(Value(&values, 3)) != 0,
                                 Whole(Value(&values, 4)) != 0, 2.0, patchOnly);
        };
        // The exact nets first: the patch of the outer curves when the inner ones lie on it,
        // then the exact net of the slot; only then the filling through all of them.
        r = net(true);
        if (!r.ok()) {
            GEI_ExactNetFn exact = GEI_ExactNetSlot();
            // The slot may be empty. When its function succeeds it has already bound a body to the
            // entity, so Install is not called.
            if (exact && exact(first, second, entity)) {
                DropAll(a);
                DropAll(b);
                return 1;
            }
            r = net(false);
        }
        DropAll(a);
        DropAll(b);
    }
    if (!r.ok()) return Refuse(r, report);
    return Install(entity, sheet);
}
