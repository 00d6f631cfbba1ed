// Principal curvatures on Open CASCADE's surface projection and local properties.
#include "foundation/kernel/api_surface_curvature.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_TShape.hxx>
#include <gp_Dir.hxx>

#include <cmath>
#include <vector>

#include "foundation/kernel/mesh_node_parameters.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// The one-argument BRep_Tool::Surface applies the face's location, so the result is already
// placed. It is the underlying surface, not trimmed to the face. The casts are there because the
// entity checks take a non-const pointer.
Handle(Geom_Surface) surface_of(const FACE* face) {
    require_entity(const_cast<FACE*>(face));
    if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", const_cast<FACE*>(face));
    const TopoDS_Shape s = shape_of(face);
    if (s.IsNull()) fail(DELETED_ENTITY, "the face is stale", const_cast<FACE*>(face));
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(s));
    if (surface.IsNull()) fail(ALGORITHM_FAILED, "the face has no surface");
    return surface;
}

// A template because it serves both GeomLProp_SLProps and BRepLProp_SLProps. Directions are read
// only when both pointers are given.
template <class Props>
void read_curvatures(Props& props, double& k1, double& k2, gp_Dir* d1, gp_Dir* d2) {
    if (!props.IsCurvatureDefined()) fail(ALGORITHM_FAILED, "no curvature here");
    k1 = props.MaxCurvature();
    k2 = props.MinCurvature();
    if (d1 && d2) {
        // Where the curvatures are equal, as on a plane or a sphere, every tangent direction is
        // principal and CurvatureDirections would raise. The u tangent is used instead, with its
        // perpendicular in the tangent plane; the length test covers places such as a sphere's
        // pole, where the u tangent vanishes.
        if (props.IsUmbilic()) {
            gp_Vec du = props.D1U();
            const gp_Dir n = props.Normal();
            *d1 = du.Magnitude() > 1e-12 ? gp_Dir(du) : n.Crossed(gp_Dir(1, 0, 0));
            *d2 = n.Crossed(*d1);
        } else {
            props.CurvatureDirections(*d1, *d2);
        }
    }
}

// Curvature needs second derivatives, hence order 2; 1e-9 is the length under which a derivative
// counts as zero.
void curvatures(const Handle(Geom_Surface) & surface, double u, double v, double& k1, double& k2,
                gp_Dir* d1, gp_Dir* d2) {
    GeomLProp_SLProps props(surface, u, v, 2, 1e-9);
    read_curvatures(props, k1, k2, d1, d2);
}

// The foot of p from a start close to it (a node the point rounds from): Gauss-Newton steps on
// the distance. From a node the first step is the rounding alone, and what it leaves is of the
// order of its square: a step that short ends the search. False when the steps do not settle.
bool foot_from(const BRepAdaptor_Surface& surface, const gp_Pnt& p, double& u, double& v) {
    // Grows with the distance from the origin, as rounding does: for a point 99 away it is 1e-4,
    // and the foot must then lie within 1e-3 of the point.
    const double settled = 1e-6 * (1.0 + p.XYZ().Modulus());
    for (int step = 0; step < 4; ++step) {
        gp_Pnt s;
        gp_Vec su, sv;
        surface.D1(u, v, s, su, sv);
        const gp_Vec r(s, p);
        const double a = su.Dot(su), b = su.Dot(sv), c = sv.Dot(sv);
        // Zero where the two tangents are parallel or one vanishes, so no step can be solved for.
        // The negated comparison also turns away a NaN.
        const double det = a * c - b * b;
        if (!(std::fabs(det) > 1e-300)) return false;
        const double ru = su.Dot(r), rv = sv.Dot(r);
        // Solves a du + b dv = ru, b du + c dv = rv. With su = (2,0,0), sv = (0,1,0) and r =
        // (0.4,0.1,0.3): a = 4, b = 0, c = 1, ru = 0.8, rv = 0.1, so du = 0.2 and dv = 0.1. The
        // 0.3 along the normal plays no part.
        const double du = (c * ru - b * rv) / det, dv = (a * rv - b * ru) / det;
        u += du;
        v += dv;
        // Settled, and on the surface: a start from another face's node (a face that took the
        // address of a deleted one) ends elsewhere or not at all.
        if ((su * du + sv * dv).Magnitude() < settled)
            return surface.Value(u, v).Distance(p) < 10 * settled;
    }
    // u and v have been moved by now, so after false the caller must find them afresh.
    return false;
}

// The face by its shape's identity and place, without holding the shape, so that what is kept
// for deleted bodies holds none of their geometry.
struct KeptFace {
    // Only compared, never dereferenced, since the shape it pointed to may be gone.
    const TopoDS_TShape* tshape = nullptr;
    TopLoc_Location place;
    NodeParameters nodes;
    // The place counts too: the nodes are keyed by placed points, so they no longer apply once the
    // face has moved.
    bool Is(const TopoDS_Shape& s) const {
        return s.TShape().get() == tshape && s.Location().IsEqual(place);
    }
};
std::unordered_map<const ENTITY*, KeptFace>& kept_faces() {
    static std::unordered_map<const ENTITY*, KeptFace> kept;
    return kept;
}
// The total of nodes.size() over all kept faces; every insertion, removal and clearing of the map
// must adjust it.
size_t& kept_nodes() {
    static size_t n = 0;
    return n;
}
constexpr size_t kMaxKeptNodes = 1000000;

} // namespace

namespace kernel {

// Replaces what was kept for the face. The old entry goes first, so refused input leaves nothing
// kept rather than outdated nodes.
void remember_node_parameters(const ENTITY* face, const std::vector<gp_Pnt>& points,
                              const std::vector<gp_Pnt2d>& parameters) {
    auto& kept = kept_faces();
    if (auto old = kept.find(face); old != kept.end()) {
        kept_nodes() -= old->second.nodes.size();
        kept.erase(old);
    }
    const TopoDS_Shape shape = shape_of(face);
    if (shape.IsNull() || points.size() != parameters.size()) return;
    // Everything is dropped at once rather than the oldest first: 999,000 kept and 2,000 new
    // exceed the limit, leaving just the new face. Losing entries costs only speed, as the lookup
    // then falls back to projection.
    if (kept_nodes() + points.size() > kMaxKeptNodes) {
        kept.clear();
        kept_nodes() = 0;
    }
    KeptFace& k = kept[face];
    k.tshape = shape.TShape().get();
    k.place = shape.Location();
    k.nodes.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        k.nodes.emplace(node_key(points[i]), parameters[i]);
    // Counted from the map, not from points, so that the later subtraction takes off exactly what
    // was added.
    kept_nodes() += k.nodes.size();
}

// Returns null when nothing is kept or the face's shape has changed or moved, dropping the
// outdated entry. The pointer leads into the cache and must not be held across a later
// remember_node_parameters, which may erase it.
const NodeParameters* node_parameters_of(const ENTITY* face) {
    auto& kept = kept_faces();
    const auto k = kept.find(face);
    if (k == kept.end()) return nullptr;
    if (!k->second.Is(shape_of(face))) {
        kept_nodes() -= k->second.nodes.size();
        kept.erase(k);
        return nullptr;
    }
    return &k->second.nodes;
}

} // namespace kernel

outcome api_surface_curvatures_near(const FACE* face, int n, const SPAposition* near, double* k1,
                                    double* k2, SPAunit_vector* dir1, SPAunit_vector* dir2,
                                    int& answered) {
    answered = 0;
    if (n <= 0) return outcome();
    // Results gather here and reach the caller's arrays after run_api returns. The direction
    // buffers stay empty unless both dir1 and dir2 are given, and that emptiness is the later test
    // for wanting directions.
    std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    std::vector<gp_Dir> d1(dir1 && dir2 ? size_t(n) : 0), d2(d1.size());
    int done = 0;
    const outcome r = run_api("api_surface_curvatures_near", [&] {
        const Handle(Geom_Surface) surface = surface_of(face);
        // The adaptor evaluates B-splines through its span cache.
        const BRepAdaptor_Surface adaptor(TopoDS::Face(shape_of(face)), false);
        const NodeParameters* nodes = node_parameters_of(face);
        const bool directions = !d1.empty();
        for (int j = 0; j < n; ++j) {
            const gp_Pnt p = to_gp(near[j]);
            double u = 0, v = 0;
            bool placed = false;
            if (nodes) {
                const auto node = nodes->find(node_key(p));
                if (node != nodes->end()) {
                    u = node->second.X();
                    v = node->second.Y();
                    placed = foot_from(adaptor, p, u, v);
                }
            }
            // Reached for a point that is no known node or whose steps did not settle. Projection
            // needs no start, and overwrites whatever foot_from left in u and v.
            if (!placed) {
                GeomAPI_ProjectPointOnSurf projection(p, surface);
                if (projection.NbPoints() < 1) fail(ALGORITHM_FAILED, "no foot on the surface");
                projection.LowerDistanceParameters(u, v);
            }
            BRepLProp_SLProps props(adaptor, u, v, 2, 1e-9);
            read_curvatures(props, a[size_t(j)], b[size_t(j)],
                            directions ? &d1[size_t(j)] : nullptr,
                            directions ? &d2[size_t(j)] : nullptr);
            // Advances only once a point is complete. If the fourth of five points fails, done
            // stays 3: entries 0 to 2 are copied out and the failure is still returned.
            done = j + 1;
        }
    });
    for (int j = 0; j < done; ++j) {
        k1[j] = a[size_t(j)];
        k2[j] = b[size_t(j)];
        if (!d1.empty()) {
            dir1[j] = SPAunit_vector(d1[size_t(j)].X(), d1[size_t(j)].Y(), d1[size_t(j)].Z());
            dir2[j] = SPAunit_vector(d2[size_t(j)].X(), d2[size_t(j)].Y(), d2[size_t(j)].Z());
        }
    }
    answered = done;
    return r;
}

// Always projects, without consulting the kept nodes, and writes its outputs only on success.
outcome api_surface_curvature_near(const FACE* face, const SPAposition& near, SPAposition& foot,
                                   double& k1, double& k2, SPAunit_vector& dir1,
                                   SPAunit_vector& dir2) {
    SPAposition f;
    double a = 0, b = 0;
    gp_Dir d1(1, 0, 0), d2(0, 1, 0);
    const outcome r = run_api("api_surface_curvature_near", [&] {
        const Handle(Geom_Surface) surface = surface_of(face);
        GeomAPI_ProjectPointOnSurf projection(to_gp(near), surface);
        if (projection.NbPoints() < 1) fail(ALGORITHM_FAILED, "no foot on the surface");
        double u = 0, v = 0;
        projection.LowerDistanceParameters(u, v);
        f = to_spa(projection.NearestPoint());
        curvatures(surface, u, v, a, b, &d1, &d2);
    });
    if (r.ok()) {
        foot = f;
        k1 = a;
        k2 = b;
        dir1 = SPAunit_vector(d1.X(), d1.Y(), d1.Z());
        dir2 = SPAunit_vector(d2.X(), d2.Y(), d2.Z());
    }
    return r;
}

// Evaluates straight at (u, v), with no projection and no check that the parameters lie inside the
// face.
outcome api_surface_curvature_at(const FACE* face, const SPApar_pos& uv, double& k1, double& k2) {
    double a = 0, b = 0;
    const outcome r = run_api("api_surface_curvature_at", [&] {
        curvatures(surface_of(face), uv.u, uv.v, a, b, nullptr, nullptr);
    });
    if (r.ok()) {
        k1 = a;
        k2 = b;
    }
    return r;
}
