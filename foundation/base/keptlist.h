#pragma once
// A list kept from one call to the next, so that a call on a small input makes no block for it
// (a fresh block of a pass's size can cost as much as the rest of the pass). A call begun inside
// another one of the same site (none is expected) takes a list of its own; a very large list is
// let go. Each site names its own Tag, so that sites never share a list. Single-threaded, as the
// callers are.

#include <cstddef>
#include <vector>

template <class T, class Tag> class KeptList {
public:
    KeptList() : holds_(!inUse_) { inUse_ = true; }
    ~KeptList() {
        if (!holds_) return;
        inUse_ = false;
        if (kept_.capacity() > kLetGo)
            std::vector<T>().swap(kept_);
        else
            kept_.clear();
    }
    KeptList(const KeptList&) = delete;
    KeptList& operator=(const KeptList&) = delete;

    // Empty at the start of the call.
    std::vector<T>& get() { return holds_ ? kept_ : own_; }

private:
    static constexpr std::size_t kLetGo = 4096;
    static inline std::vector<T> kept_;
    static inline bool inUse_ = false;
    bool holds_;
    std::vector<T> own_;
};
