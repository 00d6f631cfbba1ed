#pragma once
// The growable array of the system. A list holds either pointers (the default; it never owns
// the objects pointed to) or copies of fixed-size records, in one contiguous block that grows by
// the increment and never shrinks. A negative increment -k grows the block by k times the
// current count (-1 doubles it). Blocks come from checked allocation; a block that cannot be
// allocated or grown makes Add fail with the list unchanged. Out-of-range indexes are answered,
// never trapped.

#include <cstdint>

class kvoList {
public:
    // Pointer mode, increment 10, initial capacity 10.
    kvoList();
    // Record mode with elements of elementSize bytes (at least 1). An increment of 0 means 10;
    // the initial capacity is the increment when it is positive, else 10.
    kvoList(long elementSize, long increment);
    // The copy points to the same objects (pointer mode) or holds copies of the records. When
    // the block cannot be allocated the copy is empty.
    kvoList(const kvoList& other);
    kvoList& operator=(const kvoList& other);
    virtual ~kvoList();

    long Qty() const { return m_count; }
    // Pointer mode: the stored pointer; record mode: the element's address in the block. Null
    // without a block or for an index outside 0 to Qty() - 1.
    void* Data(long index) const;
    // Pointer mode stores item (null allowed); record mode copies the record, or zero-fills the
    // element when item is null. 0 for an index outside the list, else 1.
    short Set(long index, const void* item);
    // Appends item (as Set does); writes the new index through index when not null. 0 when the
    // block cannot be allocated or grown, else 1.
    short Add(const void* item, long* index = nullptr);
    // Removes the element; the later ones move down. 0 for an index outside the list, else 1.
    short Delete(long index);
    // Removes the first element equal to item; 0 for a null item or when there is none.
    short Delete(const void* item);
    // The first element equal to item (pointer mode: the same pointer; record mode: the same
    // bytes). 1 and its index through index when found, else 0 with index left alone.
    short Find(const void* item, long* index = nullptr) const;
    // Empties the list and keeps the block; with fill non-zero every byte of the whole block is
    // set to the low byte of value.
    void Reset(short fill = 0, short value = 0);
    // Replaces the increment (0: refused, returns 0). A positive increment before the first Add
    // also becomes the initial capacity.
    short SetIncr(long increment);
    // The block (null before the first Add), for callers that walk the elements as an array.
    void** GetBasePtr(long* elementSize = nullptr) const;
    // Sorts the elements in place; compare receives the addresses of two slots.
    void QSort(int (*compare)(const void*, const void*));
    virtual void Sort(short) {}

protected:
    short m_ptrMode;    // 1 pointers, 0 records
    int32_t m_incr;     // growth step; -k grows by k times the count
    int32_t m_elemSize; // bytes per element
    int32_t m_count;    // number of elements
    int32_t m_free;     // free slots after the last element (the initial capacity before Add)
    char* m_block;      // (m_count + m_free) * m_elemSize bytes, or null before the first Add

private:
    char* Slot(long index) const { return m_block + index * static_cast<long>(m_elemSize); }
    void CopyFrom(const kvoList& other);
};
