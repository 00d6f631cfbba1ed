/*
 * Exercises kvoList in its two forms: a pointer list, made by the default constructor, which
 * stores the addresses given, and a record list, made with an element size, which stores copies of
 * the bytes. Probe opens the protected bookkeeping so that growth can be checked without guessing
 * it from block addresses. The failure test links the list to the allocation layer: it registers a
 * local error code, provokes refusals and checks that the list is unchanged after each.
 */
#include "foundation/base/kvolist.h"

#include "foundation/base/safemalloc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

// Allocation failures must come back as null results, also under AddressSanitizer.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer would otherwise abort on an oversized request before the list could answer
    // it.
    return "allocator_may_return_null=1";
}

namespace {

// Reads the list's bookkeeping, which derived lists see.
class Probe : public kvoList {
public:
    using kvoList::kvoList;
    // Used and free slots together make up the allocated room; the sum is widened to long before
    // adding.
    long Capacity() const { return long(m_count) + m_free; }
    long Increment() const { return m_incr; }
};

// The alignment of c leaves the gap after b that the byte-wise search test writes into.
struct Rec {
    int32_t a;
    int16_t b;
    // two padding bytes follow b
    int32_t c;
};

// Two comparisons instead of a - b, which could overflow for values far apart.
int CompareInts(const void* l, const void* r) {
    const int a = *static_cast<const int*>(l);
    const int b = *static_cast<const int*>(r);
    return (a > b) - (a < b);
}

// Capacity after each of n additions, recorded where it changed.
std::vector<long> Growth(Probe& list, int n, const void* item) {
    // The starting capacity is recorded too: a new list already counts the slots of its first
    // block, although nothing is allocated yet.
    std::vector<long> capacities{list.Capacity()};
    for (int i = 0; i < n; ++i) {
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and need a void
        // function.
        EXPECT_EQ(list.Add(item), 1);
        if (list.Capacity() != capacities.back()) capacities.push_back(list.Capacity());
    }
    return capacities;
}

} // namespace

TEST(KvoList, GrowthByIncrement) {
    // Eight bytes, enough for the largest element size in the table, since a record list reads
    // that many from the item.
    const int64_t record = 0;
    struct Case {
        const char* name;
        long elementSize; // 0: pointer list
        long increment;
        // Chosen one above a full capacity to force the last step: 41 additions overflow 40 and
        // double it to 80, and 31 overflow 30 and triple it to 90.
        int adds;
        std::vector<long> capacities;
    } cases[] = {
        {"default pointer list", 0, 0, 31, {10, 20, 30, 40}},
        {"record list doubling", 8, -1, 41, {10, 20, 40, 80}},
        {"record list tripling", 8, -2, 31, {10, 30, 90}},
        {"increment 0 means 10", 8, 0, 11, {10, 20}},
        {"positive increment sizes the first block", 4, 3, 7, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        // Size 0 has to select the default constructor, because the record constructor stops the
        // program on it.
        Probe list = c.elementSize ? Probe(c.elementSize, c.increment) : Probe();
        EXPECT_EQ(Growth(list, c.adds, &record), c.capacities) << c.name;
        EXPECT_EQ(list.Qty(), c.adds) << c.name;
    }
}

TEST(KvoList, SetIncr) {
    Probe list(4, 0);
    // An increment of 0 is refused here, whereas the constructor takes it as 10.
    EXPECT_EQ(list.SetIncr(0), 0);
    EXPECT_EQ(list.Increment(), 10);
    // No block exists yet, so this value also sets the size of the first one.
    EXPECT_EQ(list.SetIncr(50), 1);
    int v = 1;
    list.Add(&v);
    EXPECT_EQ(list.Capacity(), 50);
    // After the first block a positive increment changes only the growth step.
    EXPECT_EQ(list.SetIncr(5), 1);
    EXPECT_EQ(list.Capacity(), 50);
    // One element is stored; 50 more make 51, which exceeds the 50 slots, and -1 doubles them to
    // 100.
    EXPECT_EQ(list.SetIncr(-1), 1);
    for (int i = 0; i < 50; ++i)
        list.Add(&v);
    EXPECT_EQ(list.Capacity(), 100);
}

TEST(KvoList, IndexesOutsideTheListAreAnswered) {
    kvoList list;
    EXPECT_EQ(list.Data(-1), nullptr);
    EXPECT_EQ(list.Data(0), nullptr);
    EXPECT_EQ(list.Data(list.Qty()), nullptr);
    EXPECT_EQ(list.GetBasePtr(), nullptr);
    int a = 1;
    // Set replaces existing elements and does not append, even at the index equal to the count.
    EXPECT_EQ(list.Set(0, &a), 0);
    // The suffix matters: a plain 0 converts equally well to an index and to a null pointer, and
    // the call would be ambiguous.
    EXPECT_EQ(list.Delete(0L), 0);
    long index = -7;
    EXPECT_EQ(list.Add(&a, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.Data(0), &a);
    EXPECT_EQ(list.Data(1), nullptr);
    EXPECT_EQ(list.Data(-1), nullptr);
    EXPECT_EQ(list.Set(1, &a), 0);
    EXPECT_EQ(list.Delete(1L), 0);
    EXPECT_EQ(list.Delete(static_cast<const void*>(nullptr)), 0);
}

TEST(KvoList, PointerListStoresPointers) {
    int a = 1, b = 2, c = 3;
    kvoList list;
    list.Add(&a);
    // Null is a valid element of a pointer list. Data then gives the same answer as for a bad
    // index, so the count has to tell them apart.
    list.Add(nullptr);
    list.Add(&b);
    EXPECT_EQ(list.Qty(), 3);
    EXPECT_EQ(list.Data(1), nullptr);
    EXPECT_EQ(list.Set(1, &c), 1);
    long index = -1;
    EXPECT_EQ(list.Find(&c, &index), 1);
    EXPECT_EQ(index, 1);
    // A search that finds nothing must leave the caller's index alone; the address of index itself
    // is a pointer the list does not hold.
    index = 42;
    EXPECT_EQ(list.Find(&index, &index), 0);
    EXPECT_EQ(index, 42);
    // Removal by value closes the gap: a, c, b becomes c, b.
    EXPECT_EQ(list.Delete(&a), 1);
    EXPECT_EQ(list.Data(0), &c);
    EXPECT_EQ(list.Data(1), &b);
    long size = 0;
    void** base = list.GetBasePtr(&size);
    EXPECT_EQ(size, long(sizeof(void*)));
    EXPECT_EQ(base[0], &c);
}

TEST(KvoList, RecordListCopiesAndZeroFills) {
    kvoList list(sizeof(Rec), 0);
    Rec r;
    std::memset(&r, 0, sizeof r);
    r.a = 7;
    r.b = 8;
    r.c = 9;
    list.Add(&r);
    r.a = 70; // the list holds a copy
    EXPECT_EQ(static_cast<Rec*>(list.Data(0))->a, 7);
    // In a record list null does not mean a null element but a record filled with zeros.
    list.Add(nullptr);
    const Rec* zero = static_cast<Rec*>(list.Data(1));
    EXPECT_EQ(zero->a, 0);
    EXPECT_EQ(zero->c, 0);
    list.Set(0, nullptr);
    EXPECT_EQ(static_cast<Rec*>(list.Data(0))->a, 0);

    // Records that differ only in a padding byte are different.
    Rec x;
    // Clears the padding as well, which the search compares along with the fields.
    std::memset(&x, 0, sizeof x);
    x.a = 1;
    Rec y = x;
    // b starts at offset 4 and takes two bytes, so offset 6 is the first byte of the gap.
    reinterpret_cast<unsigned char*>(&y)[offsetof(Rec, b) + 2] = 0xEE;
    list.Add(&x);
    long index = -1;
    EXPECT_EQ(list.Find(&y, &index), 0);
    EXPECT_EQ(list.Find(&x, &index), 1);
    EXPECT_EQ(index, 2);
}

TEST(KvoList, DeleteKeepsCapacity) {
    Probe list(sizeof(int), 0);
    for (int i = 0; i < 5; ++i)
        list.Add(&i);
    const long capacity = list.Capacity();
    // Removes 4 from the end, then 1 from the middle, leaving 0, 2, 3; neither removal gives slots
    // back.
    EXPECT_EQ(list.Delete(list.Qty() - 1), 1);
    EXPECT_EQ(list.Delete(1L), 1);
    EXPECT_EQ(list.Qty(), 3);
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_EQ(*static_cast<int*>(list.Data(0)), 0);
    EXPECT_EQ(*static_cast<int*>(list.Data(1)), 2);
    EXPECT_EQ(*static_cast<int*>(list.Data(2)), 3);
}

TEST(KvoList, ResetFillsTheWholeBlock) {
    Probe list(sizeof(int), 0);
    for (int i = 0; i < 3; ++i)
        list.Add(&i);
    void** block = list.GetBasePtr();
    // As with memset, just the low byte of 0x1FF counts, so the expected fill is 0xFF.
    list.Reset(1, 0x1FF);
    EXPECT_EQ(list.Qty(), 0);
    EXPECT_EQ(list.Capacity(), 10);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(block);
    // Ten slots are checked although three were used: the fill covers the unused capacity too.
    for (std::size_t i = 0; i < 10 * sizeof(int); ++i)
        ASSERT_EQ(bytes[i], 0xFF) << i;
    int v = 5;
    list.Add(&v);
    // The same address shows that Reset kept the block for reuse.
    EXPECT_EQ(list.GetBasePtr(), block);
    EXPECT_EQ(*static_cast<int*>(list.Data(0)), 5);
}

TEST(KvoList, QSortAndCopies) {
    kvoList list(sizeof(int), 0);
    // There is no block yet, so sorting must cope with an empty list.
    list.QSort(CompareInts); // empty
    for (int v : {5, 3, 9, 1})
        list.Add(&v);
    list.QSort(CompareInts);
    std::vector<int> sorted;
    for (long i = 0; i < list.Qty(); ++i)
        sorted.push_back(*static_cast<int*>(list.Data(i)));
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 5, 9}));

    kvoList copy(list);
    EXPECT_EQ(copy.Qty(), 4);
    EXPECT_NE(copy.GetBasePtr(), list.GetBasePtr());
    EXPECT_EQ(*static_cast<int*>(copy.Data(3)), 9);
    kvoList assigned;
    assigned = list;
    // The reference keeps compilers from warning about a plain self-assignment.
    kvoList& self = assigned;
    assigned = self; // self-assignment keeps the elements
    EXPECT_EQ(assigned.Qty(), 4);
    int extra = 11;
    EXPECT_EQ(assigned.Add(&extra), 1);
    EXPECT_EQ(list.Qty(), 4);

    int object = 0;
    kvoList pointers;
    pointers.Add(&object);
    kvoList pointerCopy = pointers;
    // Copying a pointer list copies the addresses; both lists refer to the same object.
    EXPECT_EQ(pointerCopy.Data(0), &object);
}

TEST(KvoList, AllocationFailureAddsNothing) {
    short errorCode = 0;
    SafeSetErrorCodeTarget(&errorCode);

    // A first block that cannot be had.
    Probe huge(INT32_MAX, INT32_MAX);
    int v = 1;
    // The first block would need about 2^62 bytes. v is far smaller than one element, which is
    // harmless only because the refusal comes before any copying.
    EXPECT_EQ(huge.Add(&v), 0);
    EXPECT_EQ(huge.Qty(), 0);
    EXPECT_EQ(huge.GetBasePtr(), nullptr);
    EXPECT_EQ(errorCode, -100);

    // A block that cannot grow: the list and its element stay as they were.
    errorCode = 0;
    Probe list(1 << 20, 1);
    std::vector<char> record(1 << 20, 'r');
    ASSERT_EQ(list.Add(record.data()), 1);
    void** block = list.GetBasePtr();
    // Growing by 2^30 elements of 2^20 bytes asks for about 2^50 bytes, while the count itself
    // still fits in 32 bits.
    ASSERT_EQ(list.SetIncr(1L << 30), 1);
    EXPECT_EQ(list.Add(record.data()), 0);
    EXPECT_EQ(errorCode, -100);
    EXPECT_EQ(list.Qty(), 1);
    EXPECT_EQ(list.Capacity(), 1);
    EXPECT_EQ(list.GetBasePtr(), block);
    EXPECT_EQ(static_cast<char*>(list.Data(0))[(1 << 20) - 1], 'r');

    // A capacity that a 32-bit count cannot hold is refused before allocating.
    ASSERT_EQ(list.SetIncr(INT32_MAX), 1);
    // The new capacity would be 1 + 2147483647 = 2^31, one more than an int32_t can hold.
    EXPECT_EQ(list.Add(record.data()), 0);
    EXPECT_EQ(list.Qty(), 1);
    // errorCode is a local variable, so it must be unregistered before the test returns.
    SafeSetErrorCodeTarget(nullptr);
}

// The statement runs in a child process, whose error output must contain the given text; the test
// run itself goes on.
TEST(KvoListDeathTest, RecordSizeMustBePositive) {
    EXPECT_DEATH(kvoList(0, 10), "failed assertion");
}
