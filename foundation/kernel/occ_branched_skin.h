#pragma once
// A skin whose trunk splits into branches. Closed sections: the trunk is skinned through its
// sections and every branch from the trunk's last section through its own, each closed as a
// solid; the boundary of their union, its end caps taken off, is the branched sheet, the
// branches leaving the trunk along the lines where their skins cross. Open sections: the trunk's
// last section is divided among the branches (in the order their first sections lie along it,
// by their lengths) and each branch skinned from its piece, sewn to the trunk's skin.

#include <vector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

namespace kernel {

// At least two branches of one section or more each; the sections all closed or all open (else
// BAD_ARGUMENT). Closed sections need planar ends (the trunk's first section, every branch's
// last), else NOT_SUPPORTED; a result that fails the check is ALGORITHM_FAILED.
TopoDS_Shape branched_skin(const std::vector<TopoDS_Wire>& trunk,
                           const std::vector<std::vector<TopoDS_Wire>>& branches, bool arc_length,
                           const char* name);

} // namespace kernel
