/*
 * Implements a growable array over one raw byte block, for pointers or fixed-size records. The
 * block is first allocated by Add, and until then m_free holds the capacity it will get.
 * Afterwards m_count + m_free equals the number of slots in the block, and Add, Delete and Reset
 * move slots between the two counters without breaking that sum. Set and Data check the index
 * against m_count, so free slots cannot be reached through them.
 */
#include "foundation/base/kvolist.h"

#include "foundation/base/safemalloc.h"
#include "foundation/basics/qm_assert.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kDefaultIncrement = 10;

// Bytes of count elements, or -1 when that does not fit the allocator's size.
long BlockBytes(int64_t count, int32_t elementSize) {
    // Counts are stored as int32_t, hence the first limit. The second divides instead of
    // multiplying, so the test itself cannot overflow.
    if (count < 0 || count > INT32_MAX) return -1;
    if (count > LONG_MAX / elementSize) return -1;
    return static_cast<long>(count * elementSize);
}

} // namespace

kvoList::kvoList()
    : m_ptrMode(1), m_incr(kDefaultIncrement), m_elemSize(int32_t(sizeof(void*))), m_count(0),
      m_free(kDefaultIncrement), m_block(nullptr) {}

kvoList::kvoList(long elementSize, long increment)
    : m_ptrMode(0), m_incr(kDefaultIncrement), m_elemSize(0), m_count(0), m_free(kDefaultIncrement),
      m_block(nullptr) {
    QM_ASSERT(elementSize > 0 && elementSize <= INT32_MAX);
    QM_ASSERT(increment >= INT32_MIN && increment <= INT32_MAX);
    m_elemSize = int32_t(elementSize);
    if (increment != 0) m_incr = int32_t(increment);
    // A negative increment leaves the initial capacity at 10: with -1 the list holds 10 slots,
    // then 20, then 40.
    if (m_incr > 0) m_free = m_incr;
}

kvoList::kvoList(const kvoList& other)
    : m_ptrMode(1), m_incr(kDefaultIncrement), m_elemSize(int32_t(sizeof(void*))), m_count(0),
      m_free(kDefaultIncrement), m_block(nullptr) {
    CopyFrom(other);
}

kvoList& kvoList::operator=(const kvoList& other) {
    // CopyFrom frees the own block first, so assigning a list to itself would destroy the data it
    // is about to copy.
    if (this != &other) CopyFrom(other);
    return *this;
}

kvoList::~kvoList() {
    m_block = reinterpret_cast<char*>(SafeFree(reinterpret_cast<long*>(m_block)));
    m_count = 0;
    m_free = 0;
}

void kvoList::CopyFrom(const kvoList& other) {
    m_block = reinterpret_cast<char*>(SafeFree(reinterpret_cast<long*>(m_block)));
    m_ptrMode = other.m_ptrMode;
    m_elemSize = other.m_elemSize;
    m_incr = other.m_incr;
    m_count = other.m_count;
    m_free = other.m_free;
    // A source without a block has no elements; its m_free, taken over above, remains the capacity
    // for the first Add.
    if (!other.m_block) return;
    // The free slots are included so that the copied counters describe the new block correctly.
    const long bytes = BlockBytes(int64_t(other.m_count) + other.m_free, other.m_elemSize);
    if (bytes > 0) {
        m_block = reinterpret_cast<char*>(SafeMalloc(bytes, SAFE_TAG_LIST));
        if (m_block) {
            std::memset(m_block, 0, static_cast<std::size_t>(bytes));
            std::memcpy(m_block, other.m_block, static_cast<std::size_t>(bytes));
            return;
        }
    }
    // Without a block of its own the copy is an empty list of the same kind.
    m_count = 0;
    m_free = m_incr > 0 ? m_incr : kDefaultIncrement;
}

void* kvoList::Data(long index) const {
    if (!m_block || index < 0 || index >= m_count) return nullptr;
    if (m_ptrMode) {
        void* item;
        // The slot is raw bytes, so the pointer is copied out with memcpy rather than read through
        // a cast.
        std::memcpy(&item, Slot(index), sizeof item);
        return item;
    }
    return Slot(index);
}

short kvoList::Set(long index, const void* item) {
    if (!m_block || index < 0 || index >= m_count) return 0;
    if (m_ptrMode) {
        // Copies the pointer value itself, whereas the record branch below copies the bytes that
        // item points to.
        std::memcpy(Slot(index), &item, sizeof item);
    } else if (item) {
        std::memcpy(Slot(index), item, static_cast<std::size_t>(m_elemSize));
    } else {
        std::memset(Slot(index), 0, static_cast<std::size_t>(m_elemSize));
    }
    return 1;
}

short kvoList::Add(const void* item, long* index) {
    if (!m_block) {
        if (m_free < 1) m_free = kDefaultIncrement;
        const long bytes = BlockBytes(int64_t(m_count) + m_free, m_elemSize);
        if (bytes < 0) return 0;
        char* block = reinterpret_cast<char*>(SafeMalloc(bytes, SAFE_TAG_LIST));
        if (!block) return 0;
        std::memset(block, 0, static_cast<std::size_t>(bytes));
        m_block = block;
    } else if (m_free == 0) {
        // An increment of 10 adds 10 slots; -2 with 10 elements adds 20, making 30. The arithmetic
        // is 64-bit because negating the smallest int32_t would overflow.
        const int64_t growth = m_incr > 0 ? int64_t(m_incr) : -int64_t(m_incr) * m_count;
        if (growth < 1) return 0;
        const long bytes = BlockBytes(m_count + growth, m_elemSize);
        if (bytes < 0) return 0;
        char* block = reinterpret_cast<char*>(
            SafeRealloc(reinterpret_cast<long*>(m_block), bytes, SAFE_TAG_LIST));
        // The result is held in a local until it is known to be valid, so a failure returns with
        // m_block and the counters untouched.
        if (!block) return 0;
        m_block = block;
        m_free = int32_t(growth);
    }
    // The counters must change before Set is called, because Set refuses an index that is not
    // below m_count.
    const long added = m_count;
    ++m_count;
    --m_free;
    if (index) *index = added;
    Set(added, item);
    return 1;
}

short kvoList::Delete(long index) {
    if (!m_block || index < 0 || index >= m_count) return 0;
    const long later = m_count - index - 1;
    // With 5 elements, deleting index 1 moves 3 down by one slot. The regions overlap, which
    // memmove allows and memcpy does not.
    if (later > 0) {
        std::memmove(Slot(index), Slot(index + 1),
                     static_cast<std::size_t>(later) * static_cast<std::size_t>(m_elemSize));
    }
    --m_count;
    ++m_free;
    return 1;
}

short kvoList::Delete(const void* item) {
    long index = 0;
    // A null item is refused even in pointer mode, where the list may contain nulls; those can be
    // located with Find and removed by index.
    if (!item || !Find(item, &index)) return 0;
    return Delete(index);
}

// Searches linearly from the front, so the first of several duplicates is found. Records are
// compared byte by byte, padding included; a null item matches only stored null pointers.
short kvoList::Find(const void* item, long* index) const {
    if (!m_block) return 0;
    for (long i = 0; i < m_count; ++i) {
        const bool equal =
            m_ptrMode
                ? Data(i) == item
                : (item && std::memcmp(Slot(i), item, static_cast<std::size_t>(m_elemSize)) == 0);
        if (equal) {
            if (index) *index = i;
            return 1;
        }
    }
    return 0;
}

void kvoList::Reset(short fill, short value) {
    // Once all elements are counted as free, m_free is the whole capacity, which the fill below
    // relies on for its size.
    m_free += m_count;
    m_count = 0;
    if (fill && m_block) {
        std::memset(m_block, value & 0xFF,
                    static_cast<std::size_t>(m_free) * static_cast<std::size_t>(m_elemSize));
    }
}

short kvoList::SetIncr(long increment) {
    if (increment == 0 || increment < INT32_MIN || increment > INT32_MAX) return 0;
    m_incr = int32_t(increment);
    // Once a block exists, m_free describes real slots and must not be replaced; the new increment
    // then matters only at the next growth.
    if (!m_block && m_incr > 0) m_free = m_incr;
    return 1;
}

void** kvoList::GetBasePtr(long* elementSize) const {
    if (elementSize) *elementSize = m_elemSize;
    return reinterpret_cast<void**>(m_block);
}

void kvoList::QSort(int (*compare)(const void*, const void*)) {
    if (m_count > 1 && m_block && compare) {
        // In pointer mode compare receives the addresses of the stored pointers, so it must
        // dereference once to reach an object. The order of equal elements is unspecified.
        std::qsort(m_block, static_cast<std::size_t>(m_count), static_cast<std::size_t>(m_elemSize),
                   compare);
    }
}
