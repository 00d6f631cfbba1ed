#pragma once
// Which picked edges of a solid must be taken reversed so that the edges picked around each
// face run head to tail: the sides of two-value chamfers follow from it.

#include "foundation/geometry/pt3d.h"

#include <map>
#include <set>
#include <vector>

class SolidClass;

// One edge met while resolving: its ends at the normalised parameters 0 and 1 (swapped while
// flipped) and its two faces.
struct EdgeInfo {
    EdgeInfo() : m_start(0, 0, 0), m_end(0, 0, 0) {}
    EdgeInfo(EdgeInfo const& other) = default;
    EdgeInfo& operator=(EdgeInfo const& other) = default;

    Pt3D m_start;
    Pt3D m_end;
    long m_face1 = 0;
    long m_face2 = 0;
    bool m_flipped = false;
};

// One face met: its edges in chain order.
struct FaceInfo {
    FaceInfo() = default;
    std::vector<long> m_aEdgesID;
};

using EdgeInfoMap = std::map<long, EdgeInfo>;

// The edge ids the selection picked on solid, ascending; a picked face stands for all its edges
// unless edgesOnly is set. Records of other entities are skipped.
void GetSelectedEdges(SolidClass* solid, std::set<long>& edges, short edgesOnly);

// One entry per selected edge: true when the edge must be taken reversed. Never reports to the
// user; failed checks go to the log and the values at hand are used. 1.
short CheckEdgesForNeedFlip(SolidClass* solid, std::set<long> selected,
                            std::map<long, bool>& result);

// True when the edge of the chain at index t runs the other way round the face than any
// settled edge of the chain.
short IsConflictWithAnyFixedEdge(std::vector<long> const& chain, std::set<long> const& fixedEdges,
                                 EdgeInfoMap const& edges, int t);

// Toggles the flag and swaps the ends.
void Flip_Edge(EdgeInfo& edge);
