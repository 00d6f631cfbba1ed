// Feeds random bytes to the modeler layer's SAT reader, as text (fuzz_sat_text) or as binary
// (fuzz_sat_binary: the bytes follow the binary tag). Whatever is restored is measured, listed,
// written as SAT again and read back. Nothing may crash, hang or read out of bounds; a failed
// restore makes nothing.
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Started()) return 0;
    std::vector<unsigned char> bytes;
#ifdef QM_SAT_BINARY
    static const char tag[] = "ACIS BinaryFile";
    if (size < sizeof tag - 1 || std::memcmp(data, tag, sizeof tag - 1) != 0)
        bytes.assign(tag, tag + sizeof tag - 1);
#endif
    bytes.insert(bytes.end(), data, data + size);
    ENTITY_LIST list;
    const outcome r = api_restore_entity_list(bytes.data(), bytes.size(), list);
    if (!r.ok() && list.count() != 0) std::abort(); // a failed restore makes nothing
    for (int i = 0; i < list.count(); ++i)
        Exercise(list[i]);
    if (r.ok() && list.count() > 0) {
        std::vector<unsigned char> again;
#ifdef QM_SAT_BINARY
        const bool binary = true;
#else
        const bool binary = false;
#endif
        if (api_save_entity_list_sat(list, binary, again).ok()) {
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
