/*
 * Keeps elements of one fixed size in a single growing byte array, either as pointers or as
 * copies, depending on m_pointers. Add makes room and leaves the writing to Set, and once the
 * array exists, used and free slots together make up its size. Objects behind stored pointers are
 * not deleted here.
 */
#include "model/exchange/clariscad/ClarisQList.h"

#include <cstdlib>
#include <cstring>

namespace ClarisCad {

QList::~QList() {
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
    m_free = 0;
}

bool QList::Add(void* element, long* index) {
    if (!m_items) {
        if (m_free <= 0) m_free = m_increment;
        m_items = static_cast<unsigned char*>(std::calloc(size_t(m_free), size_t(m_elementSize)));
        if (!m_items) return false;
    }
    if (m_free == 0) {
        const size_t grown = size_t(m_count + m_increment) * size_t(m_elementSize);
        // Kept apart from m_items, so a failed growth leaves the list as it was.
        auto* items = static_cast<unsigned char*>(std::realloc(m_items, grown));
        if (!items) return false;
        std::memset(items + size_t(m_count) * size_t(m_elementSize), 0,
                    size_t(m_increment) * size_t(m_elementSize));
        m_items = items;
        m_free = m_increment;
    }
    // Counted before the call to Set, which refuses an index at or past the count.
    const long at = m_count++;
    --m_free;
    if (index) *index = at;
    return Set(at, element);
}

bool QList::Set(long index, void* element) {
    if (index < 0 || index >= m_count) return false;
    unsigned char* slot = m_items + size_t(index) * size_t(m_elementSize);
    if (m_pointers)
        std::memcpy(slot, &element, sizeof element);
    else if (element)
        std::memcpy(slot, element, size_t(m_elementSize));
    else
        std::memset(slot, 0, size_t(m_elementSize));
    return true;
}

void* QList::Data(long index) const {
    if (!m_items || index < 0 || index >= m_count) return nullptr;
    unsigned char* slot = m_items + size_t(index) * size_t(m_elementSize);
    // Copies are handed out in place, so a later Add or Delete can invalidate the result.
    if (!m_pointers) return slot;
    void* p = nullptr;
    std::memcpy(&p, slot, sizeof p);
    return p;
}

bool QList::Delete(long index) {
    if (index < 0 || index >= m_count) return false;
    unsigned char* slot = m_items + size_t(index) * size_t(m_elementSize);
    // The ranges can overlap, hence memmove; removing index 1 of 5 moves three elements down.
    std::memmove(slot, slot + m_elementSize, size_t(m_count - index - 1) * size_t(m_elementSize));
    --m_count;
    ++m_free;
    return true;
}

} // namespace ClarisCad
