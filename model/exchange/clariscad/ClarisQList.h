#pragma once
// The growable list of ClarisCAD layers, objects and group members: pointers (the mode in use)
// or fixed-size records copied in. It never owns what its pointers point to.

namespace ClarisCad {

class QList {
public:
    QList() = default;
    // Record mode with elements of the given size.
    explicit QList(long elementSize) : m_pointers(false), m_elementSize(elementSize) {}
    virtual ~QList();
    QList(const QList&) = delete;
    QList& operator=(const QList&) = delete;

    virtual void Sort() {}

    // Appends; false, the list unchanged, when the storage cannot grow.
    bool Add(void* element, long* index = nullptr);
    bool Set(long index, void* element);
    void* Data(long index) const;
    long Qty() const { return m_count; }
    bool Delete(long index);
    long FreeSlots() const { return m_free; }

private:
    bool m_pointers = true;
    long m_increment = 10;
    long m_elementSize = sizeof(void*);
    long m_count = 0;
    long m_free = 10;
    unsigned char* m_items = nullptr;
};

} // namespace ClarisCad
