#pragma once
// Inside the modeler layer only: the surface parameters of the nodes the faceter handed over
// for a face, by each node's position rounded to single precision as the display keeps facet
// vertices, so that curvatures asked at those vertices start from the node's own parameters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

class ENTITY;

namespace kernel {

struct NodeKey {
    float x, y, z;
    bool operator==(const NodeKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline NodeKey node_key(const gp_Pnt& p) {
    return {float(p.X()), float(p.Y()), float(p.Z())};
}
struct NodeKeyHash {
    size_t operator()(const NodeKey& k) const {
        uint32_t b[3];
        std::memcpy(b, &k, sizeof b);
        return size_t(b[0]) * 73856093u ^ size_t(b[1]) * 19349663u ^ size_t(b[2]) * 83492791u;
    }
};
using NodeParameters = std::unordered_map<NodeKey, gp_Pnt2d, NodeKeyHash>;

// Replaces what is kept for the face. The whole store is dropped once it would hold more than
// a million nodes: it only saves time.
void remember_node_parameters(const ENTITY* face, const std::vector<gp_Pnt>& points,
                              const std::vector<gp_Pnt2d>& parameters);
// What is kept for the face while it is still the face that was faceted (same shape, same
// place); null otherwise.
const NodeParameters* node_parameters_of(const ENTITY* face);

} // namespace kernel
