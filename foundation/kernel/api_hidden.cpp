// Hidden lines on Open CASCADE's polygonal hidden-line algorithm over the bodies' triangulations:
// each bipoint (a straight piece of an edge's polygon, or of a face's outline) comes back with
// its visible and hidden stretches, which are mapped back onto the piece in model space.

#include "foundation/kernel/api_hidden.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/base/keptlist.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_facet.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

SPAposition along(const gp_XYZ& a, const gp_XYZ& b, double t) {
    const gp_XYZ p = a + (b - a) * t;
    return SPAposition(p.X(), p.Y(), p.Z());
}

// Whether every face has its triangulation already (the display faceting leaves them). The
// body's table lists each face once, so it is asked rather than the shape explored.
bool faceted(const TopoDS_Shape& shape, const Topology* t) {
    if (t && !t->by_kind[K_FACE].empty()) {
        for (int k : t->by_kind[K_FACE]) {
            TopLoc_Location loc;
            const TopoDS_Face& face = TopoDS::Face(t->slots[static_cast<size_t>(k)].shape);
            if (BRep_Tool::Triangulation(face, loc).IsNull()) return false;
        }
        return true;
    }
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location loc;
        if (BRep_Tool::Triangulation(TopoDS::Face(x.Current()), loc).IsNull()) return false;
    }
    return true;
}

struct ByTShapeTag {};

// Whether an edge is a seam: it lies twice on one closed surface.
bool seam(const TopoDS_Shape& edge) {
    const Handle(BRep_TEdge) t = Handle(BRep_TEdge)::DownCast(edge.TShape());
    if (t.IsNull()) return false;
    for (BRep_ListIteratorOfListOfCurveRepresentation it(t->Curves()); it.More(); it.Next())
        if (it.Value()->IsCurveOnClosedSurface()) return true;
    return false;
}

} // namespace

outcome api_initialize_interactive_hidden_line() {
    return run_api("api_initialize_interactive_hidden_line", [] {});
}

outcome api_ihl_compute(const ENTITY_LIST& bodies, const SPAposition& eye,
                        const SPAposition& target, bool perspective,
                        std::vector<ihl_segment>& segments, bool with_hidden) {
    // Filled in place, so a caller that keeps its list between passes allocates nothing.
    std::vector<ihl_segment>& out = segments;
    out.clear();
    const outcome r = run_api("api_ihl_compute", [&] {
        const gp_Vec toEye(to_gp(target), to_gp(eye));
        if (toEye.Magnitude() <= SPAresabs) fail(BAD_ARGUMENT, "the eye is at the target");
        Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
        // The entity each piece comes from, by its edge's shared topology alone when no body
        // meets a topology at two places and no two bodies share one (the usual case: nothing
        // needs placing); otherwise by the edges' placed shapes.
        // Sorted by shared topology once all bodies are listed; one block, no node per edge.
        KeptList<std::pair<const void*, ENTITY*>, ByTShapeTag> keptByTShape;
        std::vector<std::pair<const void*, ENTITY*>>& byTShape = keptByTShape.get();
        bool sharedFree = true;
        std::vector<ENTITY*> edges;
        // Made only when the placed shapes are needed.
        std::optional<TopTools_DataMapOfShapeInteger> edgeIndex;
        // Made only for a body that must be faceted first.
        std::optional<Progress> progress;
        for (int i = 0; i < bodies.count(); ++i) {
            auto* body = static_cast<BODY*>(bodies[i]);
            require_body(body);
            const TopoDS_Shape shape = body_shape(body);
            if (shape.IsNull()) continue;
            const Topology* t = rep_of(body)->state.topo.get();
            if (!faceted(shape, t)) {
                if (!progress) progress.emplace("api_ihl_compute");
                BRepMesh_IncrementalMesh mesh(shape, mesh_parameters(body, shape),
                                              progress->start());
                progress->check();
                if (!mesh.IsDone()) fail(ALGORITHM_FAILED, "the body was not faceted", body);
            }
            if (sharedFree && t && t->uniform) {
                byTShape.reserve(byTShape.size() + t->by_kind[K_EDGE].size());
                for (int k : t->by_kind[K_EDGE]) {
                    const Slot& slot = t->slots[static_cast<size_t>(k)];
                    if (slot.entity) byTShape.emplace_back(slot.shape.TShape().get(), slot.entity);
                }
            } else {
                sharedFree = false;
            }
            algo->Load(shape);
        }
        if (sharedFree) {
            std::sort(byTShape.begin(), byTShape.end());
            const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
            if (std::adjacent_find(byTShape.begin(), byTShape.end(), same) != byTShape.end())
                sharedFree = false;
        }
        if (!sharedFree) edgeIndex.emplace();
        for (int i = 0; !sharedFree && i < bodies.count(); ++i) {
            ENTITY_LIST list;
            api_get_edges(bodies[i], list);
            for (int k = 0; k < list.count(); ++k) {
                const TopoDS_Shape s = shape_of(list[k]);
                if (s.IsNull() || edgeIndex->IsBound(s)) continue;
                edgeIndex->Bind(s, static_cast<int>(edges.size()));
                edges.push_back(list[k]);
            }
        }
        const gp_Ax2 frame(to_gp(target), gp_Dir(toEye));
        algo->Projector(perspective ? HLRAlgo_Projector(frame, toEye.Magnitude())
                                    : HLRAlgo_Projector(frame));
        algo->Update();
        HLRAlgo_EdgeStatus status;
        TopoDS_Shape source;
        Standard_Boolean reg1 = false, regn = false, outline = false, internal = false;
        HLRAlgo_EdgeIterator it;
        for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
            const HLRAlgo_BiPoint::PointsT& p =
                algo->Hide(status, source, reg1, regn, outline, internal);
            ENTITY* from = nullptr;
            if (!source.IsNull() && source.ShapeType() == TopAbs_EDGE) {
                // Seams and degenerate edges are no edges of the body's: their own lines are
                // not drawn. A seam on the silhouette comes as the outline, which is.
                if (sharedFree) {
                    const void* key = source.TShape().get();
                    const auto found = std::lower_bound(
                        byTShape.begin(), byTShape.end(), key,
                        [](const auto& entry, const void* k) { return entry.first < k; });
                    if (found != byTShape.end() && found->first == key)
                        from = found->second;
                    else if (!outline || !seam(source))
                        continue;
                } else if (edgeIndex->IsBound(source)) {
                    from = edges[static_cast<size_t>(edgeIndex->Find(source))];
                } else if (!outline || !seam(source)) {
                    continue;
                }
            }
            double a = 0, b = 0;
            Standard_ShortReal ta = 0, tb = 0;
            for (it.InitVisible(status); it.MoreVisible(); it.NextVisible()) {
                it.Visible(a, ta, b, tb);
                out.push_back({along(p.Pnt1, p.Pnt2, a), along(p.Pnt1, p.Pnt2, b), from, true});
            }
            if (!with_hidden) continue;
            for (it.InitHidden(status); it.MoreHidden(); it.NextHidden()) {
                it.Hidden(a, ta, b, tb);
                out.push_back({along(p.Pnt1, p.Pnt2, a), along(p.Pnt1, p.Pnt2, b), from, false});
            }
        }
    });
    if (!r.ok()) segments.clear();
    return r;
}
