#pragma once
// A skin whose trunk splits into branches. Closed sections: the trunk is skinned through its
// sections and every branch from the trunk's last section through its own, each closed as a
// solid; the boundary of their union, its end caps taken off, is the branched sheet, the
// branches leaving the trunk along the lines where their skins cross.

#include <vector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

namespace kernel {

// At least two branches of one section or more each. Every section a closed wire and the ends
// (the trunk's first section, every branch's last) planar, else NOT_SUPPORTED; a result that
// fails the check is ALGORITHM_FAILED.
TopoDS_Shape branched_skin(const std::vector<TopoDS_Wire>& trunk,
                           const std::vector<std::vector<TopoDS_Wire>>& branches, bool arc_length,
                           const char* name);

} // namespace kernel
