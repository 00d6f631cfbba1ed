#pragma once
// Fixed-size blocks for small objects made by the hundred thousand (entities, their list
// elements and extents records, the modeler layer's topology entities): carved from large slabs
// and kept on a free list, so that they cost a few allocations and no per-block header.
// Single-threaded, as the entity model and the modeler layer are. Under AddressSanitizer every
// block is its own allocation, so that misuse is still caught.

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "foundation/basics/sanitizer.h"

#ifdef QM_ADDRESS_SANITIZER
#define QM_BLOCKPOOL_PLAIN 1
#endif

class BlockPool {
public:
    // Blocks of at least `size` bytes, aligned to `align` (a power of two). A pool is made once
    // and never destroyed (blocks may come back during static destruction); its slabs live as
    // long as the process.
    BlockPool(std::size_t size, std::size_t align)
        : block_(Round(size < sizeof(Free) ? sizeof(Free) : size,
                       align < alignof(Free) ? alignof(Free) : align)) {}
    BlockPool(BlockPool const&) = delete;
    BlockPool& operator=(BlockPool const&) = delete;

    std::size_t BlockSize() const { return block_; }

    // A block, or null when memory ran out.
    void* Take() {
#ifdef QM_BLOCKPOOL_PLAIN
        return std::malloc(block_);
#else
        if (free_) {
            Free* f = free_;
            free_ = f->next;
            return f;
        }
        if (next_ == end_ && !Grow()) return nullptr;
        void* p = next_;
        next_ += block_;
        return p;
#endif
    }

    // Takes back a block; null is ignored. A block from malloc of at least the pool's size may
    // be given too: it joins the free list.
    void Give(void* p) {
        if (!p) return;
#ifdef QM_BLOCKPOOL_PLAIN
        std::free(p);
#else
        auto* f = static_cast<Free*>(p);
        f->next = free_;
        free_ = f;
#endif
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr std::size_t kSlabBlocks = 4096;

    static std::size_t Round(std::size_t n, std::size_t align) {
        return (n + align - 1) / align * align;
    }

    // A new slab is handed out front to back as blocks are first wanted: the same order as
    // threading it all onto the free list at once, without touching blocks never used.
    bool Grow() {
        auto* slab = static_cast<unsigned char*>(std::malloc(block_ * kSlabBlocks));
        if (!slab) return false;
        slabs_.push_back(slab);
        next_ = slab;
        end_ = slab + block_ * kSlabBlocks;
        return true;
    }

    std::size_t block_;
    Free* free_ = nullptr;
    // The untouched rest of the newest slab.
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
    std::vector<unsigned char*> slabs_;
};
