#pragma once
// Inside the modeler layer only: a check of Open CASCADE's binary shape data before Open CASCADE
// reads it. Its reader trusts the data: a count is allocated as it stands, a section name is read
// into a fixed buffer, a list runs until its end mark, a curve nests as deep as the data says.
// The check walks the data exactly as that reader will and accepts only the form the layer
// writes (format version 3, without triangulations or polygons): every count must fit the bytes
// that follow, every index must name something already read, every real must be finite and of a
// size a drawing can hold, curves and surfaces nest at most a few levels and nothing follows the
// shape. What the data means (a singular placement, knots out of order) is left to Open CASCADE,
// which raises exceptions for it.

#include <cstddef>
#include <string>

namespace kernel {

// The header line of the accepted format, as the data starts.
inline constexpr const char* BREP_SCAN_HEADER = "\nOpen CASCADE Topology V3 (c)\n";

// True when the bytes are data Open CASCADE's binary reader can be given; `why` tells what is
// wrong otherwise.
bool scan_brep(const unsigned char* data, size_t size, std::string& why);

} // namespace kernel
