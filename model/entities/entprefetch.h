#pragma once
// Asking for entities' memory ahead of a pass over many of them.
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"

// A pass over many entities touches each one's record pointers and flags, which lie far apart in
// memory: the pass asks for those of an entity a few places ahead, so that they arrive in time.
// Changes nothing but the timing.
inline void ENT_Prefetch(EntData const* e) {
    __builtin_prefetch(&e->m_links);
    __builtin_prefetch(&e->m_flags);
    __builtin_prefetch(reinterpret_cast<char const*>(&e->m_flags + 1) - 1);
}
// The blocks an entity points at (extents, points), asked for once its own lines have arrived.
inline void ENT_PrefetchParts(EntData const* e) {
    if (e->m_extents) __builtin_prefetch(e->m_extents);
    if (e->m_pts) __builtin_prefetch(e->m_pts);
}
// Walks in front of a pass over a list: kAhead elements ahead it asks for each entity's own
// lines, half as far ahead for the blocks it points at.
class EntPrefetcher {
public:
    static constexpr int kAhead = 8;
    explicit EntPrefetcher(EntListElement* from) : near_(from), far_(from) {
        for (int i = 0; i < kAhead / 2 && near_; ++i)
            near_ = near_->Next();
        for (int i = 0; i < kAhead && far_; ++i)
            far_ = far_->Next();
    }
    void Step() {
        if (far_) {
            if (EntData const* e = far_->Data()) ENT_Prefetch(e);
            far_ = far_->Next();
        }
        if (near_) {
            if (EntData const* e = near_->Data()) ENT_PrefetchParts(e);
            near_ = near_->Next();
        }
    }

private:
    EntListElement* near_;
    EntListElement* far_;
};
