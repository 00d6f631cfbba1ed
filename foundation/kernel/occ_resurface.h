#pragma once
// Inside the modeler layer only: faces given other surfaces, their neighbours following.

#include <optional>
#include <vector>

#include <Geom_Surface.hxx>
#include <gp_Trsf.hxx>

class FACE;

namespace kernel {

struct BodyRep;

// One face's new surface (in the body's frame, facing out of the body as the face is to face).
// A face moved rigidly names its motion: its seams and the edges it shares with faces moved
// alike are carried by it, and its parameter curves stay.
struct Resurface {
    FACE* face;
    Handle(Geom_Surface) surface;
    std::optional<gp_Trsf> motion;
};

// Gives each face its new surface: an edge along a neighbour that keeps its surface becomes
// the curve where the two surfaces now cross (the branch nearest where the edge is carried),
// and each vertex the point where its edges' new curves meet the surfaces around it. Raises
// ALGORITHM_FAILED where the surfaces do not cross or the result is not a sound body, leaving
// the body as it was.
void run_resurface(const char* name, BodyRep& rep, const std::vector<Resurface>& faces);

} // namespace kernel
