#pragma once
// Fixed-size blocks for the small parts every entity has (its list element, its extents record):
// carved from large slabs and kept on a free list, so that a drawing's hundred thousand entities
// cost a few allocations and no per-block header. Single-threaded, as the entity model is.
// Under AddressSanitizer every block is its own allocation, so that misuse is still caught.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QM_BLOCKPOOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_BLOCKPOOL_PLAIN 1
#endif
#endif

template <size_t Size, size_t Align> class BlockPool {
public:
    BlockPool() = default;
    BlockPool(BlockPool const&) = delete;
    BlockPool& operator=(BlockPool const&) = delete;
    // A pool is made once and never destroyed (blocks may come back during static
    // destruction); its slabs live as long as the process.

    // A block of Size bytes aligned to Align, or null when memory ran out.
    void* Take() {
#ifdef QM_BLOCKPOOL_PLAIN
        return std::malloc(sizeof(Node));
#else
        if (!free_ && !Grow()) return nullptr;
        Node* n = free_;
        free_ = n->next;
        return n;
#endif
    }

    // Takes back a block of at least Size bytes; null is ignored. A block from malloc of that
    // size may be given too: it joins the free list.
    void Give(void* p) {
        if (!p) return;
#ifdef QM_BLOCKPOOL_PLAIN
        std::free(p);
#else
        auto* n = static_cast<Node*>(p);
        n->next = free_;
        free_ = n;
#endif
    }

private:
    union Node {
        Node* next;
        alignas(Align) unsigned char bytes[Size];
    };
    static constexpr size_t kSlabBlocks = 4096;

    bool Grow() {
        auto* slab = static_cast<Node*>(std::malloc(sizeof(Node) * kSlabBlocks));
        if (!slab) return false;
        slabs_.push_back(slab);
        for (size_t i = kSlabBlocks; i-- > 0;) {
            slab[i].next = free_;
            free_ = &slab[i];
        }
        return true;
    }

    Node* free_ = nullptr;
    std::vector<Node*> slabs_;
};
