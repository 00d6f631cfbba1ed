#pragma once
// Skins that leave their sections with imposed derivatives, which Open CASCADE's through-sections
// algorithm cannot impose: the section curves are made compatible (one degree, one knot vector),
// and each column of their poles is interpolated across the sections by a B-spline that meets
// every section's poles and, where a section asks for it, the poles of its derivative (the
// derivative sampled at the section's Greville points and interpolated with the section's own
// basis, so the skin's cross-derivative along the whole section is that B-spline).
//
// The skin's second parameter runs by the distance between the sections' centres, so a
// derivative of length 1 is the speed of a straight skin.

#include <functional>
#include <vector>

#include <Geom_BSplineCurve.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec.hxx>

namespace kernel {

// Where on a section an imposed derivative is asked for.
struct SectionFrame {
    gp_Vec normal;  // the section plane's unit normal, turned along the skin (zero at a point)
    gp_Vec outward; // unit, in the plane, across the section away from its inside (zero at a point)
    gp_Vec chord;   // unit, from this section's centre towards the neighbouring section's
    double along = 0; // 0 at the section's start to 1 at its end
};
using SectionTangent = std::function<gp_Vec(const SectionFrame&)>;

struct TangentSection {
    TopoDS_Wire wire;
    TopoDS_Vertex point;    // a point section (first or last only) when set
    SectionTangent tangent; // the skin's derivative across the section; empty: free
};

// The faces sewn into a closed shell and its solid, turned outwards: ALGORITHM_FAILED with `open`
// when they do not close.
TopoDS_Solid sewn_solid(const std::vector<TopoDS_Shape>& faces, const char* open, const char* what);

// The wire's edges joined into one B-spline curve, along the wire.
Handle(Geom_BSplineCurve) wire_bspline(const TopoDS_Wire& w);

// One face through the sections (closed sections: closed round), with the solid flag and closed
// planar end sections a solid capped by them. Needs a derivative at both end sections, or two
// sections with one of them; sections asked for a derivative other than at a point must be
// planar. BAD_ARGUMENT for sections that are not all closed or all open, a point between, or
// sections that meet; ALGORITHM_FAILED for a result that fails the check.
TopoDS_Shape tangent_skin(std::vector<TangentSection> sections, bool solid, const char* name);

} // namespace kernel
