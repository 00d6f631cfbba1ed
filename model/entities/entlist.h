#pragma once
// The entities of a document, in a doubly linked list whose order is the creation order and the
// drawing order: the start is the back, the end the front. Each drawing window owns one list;
// thelist points to the current drawing's.

#include <cstddef>
#include <cstdint>
#include <new>

class EntData;
class EntListClass;

class EntListElement {
public:
    explicit EntListElement(EntListClass* owner) : m_owner(owner) {}
    // Never used: an element always belongs to a list. Logs an error.
    EntListElement();

    EntListElement* Next() const { return m_next; }
    EntListElement* Prev() const { return m_prev; }
    EntData* Data() const { return m_data; }
    // A non-null e becomes the data (the old entity is not deleted); a null e with deleteOld
    // deletes the old entity. The data is null afterwards in that case.
    void SetData(EntData* e, bool deleteOld);
    // e when the element holds e, else null.
    EntData* IsData(EntData* e) const { return e && m_data == e ? e : nullptr; }
    bool IsOwner(EntListClass const* list) const { return m_owner == list; }

    // Elements come from a pool of their own: one per entity, made and freed with each list.
    static void* operator new(std::size_t size, std::nothrow_t const&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::nothrow_t const&) noexcept { operator delete(p); }

private:
    friend class EntListClass;
    EntListClass* m_owner = nullptr;
    EntData* m_data = nullptr;
    EntListElement* m_next = nullptr;
    EntListElement* m_prev = nullptr;
};

class EntListClass {
public:
    EntListClass() = default;
    ~EntListClass() { FreeList(1); }
    EntListClass(EntListClass const&) = delete;
    EntListClass& operator=(EntListClass const&) = delete;

    // Empties the list; with deleteEntities the entities are deleted too.
    void FreeList(short deleteEntities);
    // Appends e. A null entity or one of type 0 is refused (0); so is a failed allocation (0,
    // after the low-memory warning is raised). 1 when e is in the list.
    short Insert(EntData* e);
    // Links e directly ahead of the first element holding before; appends when there is none.
    // 1 when e is in the list.
    short InsertBefore(EntData* before, EntData* e);
    // Moves every element of from, in order, to the end of this list, without allocating; from
    // is empty afterwards.
    void TakeAll(EntListClass& from);
    // Unlinks and frees the element (not its entity); the element before it, null for the first.
    // An element of another list is refused: logged, and returned unchanged.
    EntListElement* Remove(EntListElement* element);
    EntListElement* Remove(EntData* e);
    // The element after the one holding e (the first for a null e); null for the last entity or
    // one that is not in the list.
    EntListElement* SetCurrent(EntData* e) const;

    EntListElement* GetFirst() const { return m_first; }
    EntListElement* GetLast() const { return m_last; }
    static EntListElement* GetNext(EntListElement* el) { return el ? el->m_next : nullptr; }
    static EntListElement* GetPrev(EntListElement* el) { return el ? el->m_prev : nullptr; }
    EntData* GetFirstData() const;
    EntData* GetLastData() const;

    // The element holding e, null when none.
    EntListElement* Find(EntData* e) const;
    // Moves an element of this list to the start or the end, or swaps it with the next one.
    void MoveToStart(EntListElement* el);
    void MoveToEnd(EntListElement* el);
    void SwapWithNext(EntListElement* el);

    // Whether an entity of that type has been in the list since it was last emptied (a type past
    // the record's 64 always may be): a pass that looks for one kind only, in a drawing that
    // never held it, finds nothing and is skipped. Deleted and removed entities still count.
    bool MayHold(int32_t type) const {
        return type < 0 || type >= kKindBits || ((m_kinds >> type) & 1u) != 0;
    }

private:
    friend class EntListElement;
    static constexpr int32_t kKindBits = 64;
    EntListElement* NewElement(EntData* e);
    void Unlink(EntListElement* el);
    void NoteKind(EntData const* e);
    EntListElement* m_first = nullptr;
    EntListElement* m_last = nullptr;
    uint64_t m_kinds = 0;
};

// The current drawing's list; null when no drawing is open.
extern EntListClass* thelist;
// Counts every insertion, removal and reordering of any list (the snap index follows it).
extern unsigned long ENTLIST_changeCount;

// Draw-order operations on thelist.
void BringToBack(EntData* e);
void BringToFront(EntData* e);
// The Arrange commands: 1 one step toward the front, 2 to the front, 3 one step toward the
// back, 4 to the back.
void ENTLIST_Move(short kind);
