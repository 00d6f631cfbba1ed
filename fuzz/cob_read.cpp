// Random bytes as a trueSpace file: the parse neither crashes nor hangs, a refused file gives a
// message and no object, and every facet of an accepted file indexes its object's vertices.
#include "modeling/files/cobread.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const COB_ReadResult r = COB_Parse(data, size, "fuzz.cob");
    if (!r.ok && (r.message.empty() || !r.objects.empty())) std::abort();
    for (const COB_Object& o : r.objects) {
        if (o.name.size() > 255) std::abort();
        for (const auto& f : o.facets)
            for (int k = 0; k < 4; ++k)
                if ((k < 3 || f[k] != -1) && (f[k] < 0 || size_t(f[k]) >= o.vertices.size()))
                    std::abort();
    }
    return 0;
}
