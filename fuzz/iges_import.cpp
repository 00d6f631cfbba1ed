// Random bytes as an IGES file for the IGES import's translator: it must neither crash nor hang,
// a refused file gives no items, and every item read is a live entity or a point.
// The leak checker does not look at the read itself: Open CASCADE's translator keeps what the
// first reader registers, and what it read of a file whose entity it faulted on.
#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/entity.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/testing/unwatched_leaks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = api_start_modeller().ok();
    if (!started) return 0;
    static const std::string path = "/tmp/fuzz_iges_import-" + std::to_string(getpid()) + ".igs";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    std::vector<xchg_item> items;
    bool read = false;
    {
        const UnwatchedLeaks translator;
        read = api_xiges_read(path.c_str(), {}, items).ok();
    }
    std::remove(path.c_str());
    if (!read && !items.empty()) std::abort();
    for (const xchg_item& i : items)
        if (i.kind != xchg_item::point && (!i.entity || i.entity->is_stale())) std::abort();
    xchg_delete_items(items);
    return 0;
}
