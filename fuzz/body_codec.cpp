// Feeds random bytes to the modeler layer's storage codec: as saved data whole (frame, checksum
// and all), or as the payload of a frame sealed around it, so that the checks behind the
// checksum, the scan of the shape data and Open CASCADE's reader see damaged data too. Whatever
// is restored is measured, listed, saved and restored again. Nothing may crash, hang or read
// out of bounds; a failed restore makes nothing.
// Input: byte 0 bit 0 set: the rest is a payload to seal; otherwise the rest is the data.
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/body_frame.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool Started() {
    static const bool on = api_start_modeller().ok();
    return on;
}

void Exercise(ENTITY* e) {
    ENTITY_LIST faces, edges, vertices;
    api_get_faces(e, faces);
    api_get_edges(e, edges);
    api_get_vertices(e, vertices);
    if (is_BODY(e)) {
        mass_props p;
        api_body_mass_pr(static_cast<BODY*>(e), SPAposition(), SPAunit_vector(0, 0, 1), 2, 0.01, p);
    }
    SPAbox box;
    api_get_entity_box(e, box);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || !Started()) return 0;
    std::vector<unsigned char> bytes;
    if (data[0] & 1)
        bytes = body_frame_seal(data + 1, size - 1);
    else
        bytes.assign(data + 1, data + size);
    ENTITY_LIST list;
    const outcome r = api_restore_entity_list(bytes.data(), bytes.size(), list);
    if (!r.ok() && list.count() != 0) std::abort(); // a failed restore makes nothing
    for (int i = 0; i < list.count(); ++i)
        Exercise(list[i]);
    if (r.ok() && list.count() > 0) {
        std::vector<unsigned char> again;
        if (api_save_entity_list(list, again).ok()) {
            // Damaged geometry that Open CASCADE took once may still be refused when read again
            // (it writes what it made of it): only a clean answer is asked for.
            ENTITY_LIST second;
            const outcome back = api_restore_entity_list(again.data(), again.size(), second);
            if (!back.ok() && second.count() != 0) std::abort();
            for (int i = 0; i < second.count(); ++i)
                api_del_entity(second[i]);
        }
    }
    for (int i = 0; i < list.count(); ++i)
        api_del_entity(list[i]);
    return 0;
}
