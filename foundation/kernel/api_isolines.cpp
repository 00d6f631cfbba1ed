// Iso lines from the surface's UIso and VIso curves, cut to the face by classifying their
// parameter-space lines against its boundary.

#include "foundation/kernel/api_isolines.h"

#include <functional>
#include <vector>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// The line is tested at its start and after each of 64 equal steps, and a change of state is
// noticed only between two neighbouring samples.
constexpr int kSamples = 64;    // classification steps along one line
// Thirty halvings cut a step by 2^30, about a billion, so a step of 1 is narrowed to roughly 1e-9.
constexpr int kBisections = 30; // refinement of each in/out change

// The stretches [a, b] of the line (fixed = c of the other parameter) that lie on the face.
std::vector<std::pair<double, double>> on_face(BRepTopAdaptor_FClass2d& cls, bool alongV, double c,
                                               double lo, double hi) {
    // A point on the boundary counts as inside, so a line that runs along an edge of the face is
    // kept.
    auto inside = [&](double t) {
        const gp_Pnt2d p = alongV ? gp_Pnt2d(c, t) : gp_Pnt2d(t, c);
        return cls.Perform(p) != TopAbs_OUT;
    };
    // The midpoint replaces whichever end shares its state, so the change stays between a and b
    // throughout. This holds only when the two ends differ on entry.
    auto change = [&](double a, double b) { // a inside-state differs from b's
        const bool sa = inside(a);
        for (int i = 0; i < kBisections; ++i) {
            const double m = (a + b) / 2;
            (inside(m) == sa ? a : b) = m;
        }
        return (a + b) / 2;
    };
    std::vector<std::pair<double, double>> out;
    // start is where the current stretch opened and prev the last sample tested; start = lo
    // matters only when the line begins on the face.
    double prev = lo, start = lo;
    bool in = inside(lo);
    for (int i = 1; i <= kSamples; ++i) {
        const double t = lo + (hi - lo) * i / kSamples;
        const bool now = inside(t);
        // With lo = 0, hi = 64 and a face covering 10.5 to 20.25, samples 10 and 11 differ and set
        // start to 10.5; samples 20 and 21 differ and close the stretch (10.5, 20.25).
        if (now != in) {
            const double at = change(prev, t);
            if (in)
                out.emplace_back(start, at);
            else
                start = at;
            in = now;
        }
        prev = t;
    }
    // A line still on the face at its last sample has no change left to close it, so the stretch
    // ends at hi.
    if (in) out.emplace_back(start, hi);
    return out;
}

} // namespace

namespace {

// Lines at the given u values (constant u, along v) and at the given v values, in the face's
// parameters; the fractions map 0..1 onto the face's parameter box when `fractions` is set.
outcome isolines(const char* name, FACE* face, const SPAtransf& transf,
                 const std::function<void(double u0, double u1, double v0, double v1,
                                          std::vector<double>& us, std::vector<double>& vs)>& at,
                 ENTITY_LIST& edges) {
    std::vector<EDGE*> made;
    const outcome r = run_api(name, [&] {
        require_entity(face);
        if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
        const Slot* slot = slot_of(face);
        if (!slot) fail(DELETED_ENTITY, "the face is no longer part of its body", face);
        if (transf.singular()) fail(BAD_ARGUMENT, "the transform is singular");
        TopoDS_Shape shape = placed_shape(*EntityAccess::rep(face), *slot);
        // The placed shape already carries the body's transform, so that is undone before transf
        // applies. Passing the body's own transform gives identity and the shape is used as it
        // stands.
        const SPAtransf change = transf_of(face).inverse() * transf;
        if (!change.identity()) {
            // A gp_Trsf holds only rotation, translation, mirroring and one uniform scale, so
            // anything else is refused before the conversion.
            if (classify(change) == TransfKind::general)
                fail(NOT_SUPPORTED, "iso lines under a shear or an uneven scale");
            // Standard_True copies the geometry, which keeps the body's own surfaces unchanged.
            BRepBuilderAPI_Transform op(shape, to_gp_trsf(change), Standard_True);
            require_done(op, "transform");
            shape = op.Shape();
        }
        const TopoDS_Face f = TopoDS::Face(shape);
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        if (surface.IsNull()) fail(ALGORITHM_FAILED, "the face has no surface", face);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        std::vector<double> us, vs;
        at(u0, u1, v0, v1, us, vs);
        BRepTopAdaptor_FClass2d cls(f, Precision::PConfusion());
        // u is held fixed while the line runs over the box's v range. Stretches no longer than
        // PConfusion are mere touches and make no edge.
        for (double u : us) {
            for (const auto& [a, b] : on_face(cls, true, u, v0, v1))
                if (b - a > Precision::PConfusion())
                    made.push_back(make_free_edge(surface->UIso(u), a, b));
        }
        for (double v : vs) {
            for (const auto& [a, b] : on_face(cls, false, v, u0, u1))
                if (b - a > Precision::PConfusion())
                    made.push_back(make_free_edge(surface->VIso(v), a, b));
        }
    });
    // The caller's list is touched only on success, so a failure halfway adds nothing to it.
    if (r.ok()) {
        for (EDGE* e : made)
            edges.add(e);
    }
    return r;
}

} // namespace

outcome api_face_nu_nv_isolines(int nu, int nv, FACE* face, const SPAtransf& transf,
                                ENTITY_LIST& edges) {
    if (nu < 0 || nv < 0) return outcome(BAD_ARGUMENT, "negative line count");
    return isolines(
        "api_face_nu_nv_isolines", face, transf,
        [&](double u0, double u1, double v0, double v1, std::vector<double>& us,
            std::vector<double>& vs) {
            // Dividing by nu + 1 keeps the lines off both ends of the box: three lines over 0 to 8
            // fall at 2, 4 and 6.
            for (int i = 0; i < nu; ++i)
                us.push_back(u0 + (u1 - u0) * (i + 1) / (nu + 1));
            for (int i = 0; i < nv; ++i)
                vs.push_back(v0 + (v1 - v0) * (i + 1) / (nv + 1));
        },
        edges);
}

outcome api_face_u_iso(double v, FACE* face, const SPAtransf& transf, ENTITY_LIST& edges) {
    return isolines(
        "api_face_u_iso", face, transf,
        [&](double, double, double, double, std::vector<double>&, std::vector<double>& vs) {
            // The value is a surface parameter, not a fraction, so the box is not needed to place
            // the line.
            vs.push_back(v);
        },
        edges);
}

outcome api_face_v_iso(double u, FACE* face, const SPAtransf& transf, ENTITY_LIST& edges) {
    return isolines(
        "api_face_v_iso", face, transf,
        [&](double, double, double, double, std::vector<double>& us, std::vector<double>&) {
            us.push_back(u);
        },
        edges);
}
