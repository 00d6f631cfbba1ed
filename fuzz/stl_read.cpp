// Random bytes as an STL file: the parse neither crashes nor hangs, a refused file gives a
// message and no triangle, and every triangle read has three finite corners.
#include "modeling/files/stlfilter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const short units = short(size ? data[0] % 7 : 1);
    const STL_ReadResult r = STL_Parse(bytes, "fuzz.stl", units);
    if (!r.ok && (!r.meshes.empty() || r.message.empty())) std::abort();
    if (r.ok && !r.message.empty()) std::abort();
    for (const auto& mesh : r.meshes) {
        if (mesh.size() % 3 != 0) std::abort();
        for (const Pt3D& p : mesh)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    }
    return 0;
}
