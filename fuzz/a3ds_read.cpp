// Random bytes as a 3D Studio file: the parse neither crashes nor hangs, a refused file gives a
// message and no table, and every corner of an accepted file lies in its vertex table.
#include "modeling/files/a3dsread.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const A3DS_Model m = A3DS_Parse(data, size, "fuzz.3ds");
    if (!m.ok && (m.message.empty() || !m.polytab.empty())) std::abort();
    for (const A3DS_Polygon& p : m.polytab) {
        if (p.count < 3 || p.count > 8) std::abort();
        if (p.material < 0 || size_t(p.material) >= m.mattab.size()) std::abort();
        for (int k = 0; k < p.count; ++k)
            if (p.corner[k] < 0 || size_t(p.corner[k]) >= m.verttab.size()) std::abort();
    }
    for (bool group : {false, true})
        (void)A3DS_PlanMeshes(m, group);
    return 0;
}
