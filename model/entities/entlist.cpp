/*
 * Maintains the doubly linked entity lists and carries out the commands that change drawing order.
 * Each element comes from a shared pool and records the list that owns it, and removal and
 * reordering refuse an element whose owner is a different list. New elements pass through one
 * helper that notes the entity's kind, while removal and moves share one unlinking step that keeps
 * both ends of the list right. Structural changes bump a global counter shared by all lists. The
 * Arrange commands pick a selected entity of the current list, relink its element and then notify
 * the current view.
 */
#include "model/entities/entlist.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/blockpool.h"
#include "foundation/base/safemalloc.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entdata.h"
#include "model/entities/entselect.h"
#include "model/entities/linkmgr.h"
#include "model/views/view.h"

#include <new>

EntListClass* thelist = nullptr;

namespace {

constexpr char kSourceName[] = "modeling/cad_entities/core/entlist";
constexpr unsigned kNothingSelected = kStr696_SelectObjectsToMeasure;
// The selection state of an entity an Arrange command moved; it still counts as selected.
constexpr unsigned char kMovedState = 3;

// Null counts as not live, and so does any nonzero deleted mark, not just 1.
bool Live(EntData const* e) {
    return e && e->m_flags.deleted == 0;
}

// The first selected entity in list order; with notMoved, the first not yet moved by the
// command (its state 3 marks it moved, whatever it was selected with: the select tool's pick is
// held in the quick bar's state 125).
EntListElement* FirstSelected(EntListClass* list, bool notMoved) {
    for (EntListElement* el = list->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Live(e)) continue;
        const unsigned char state = e->m_flags.selected;
        if (state != 0 && !(notMoved && state == kMovedState)) return el;
    }
    return nullptr;
}

// The pool is created on first use and never destroyed, so a list torn down during program exit
// can still give its elements back.
BlockPool& Elements() {
    static auto* pool = new BlockPool(sizeof(EntListElement), alignof(EntListElement));
    return *pool;
}

} // namespace

// The size is ignored because each block fits exactly one EntListElement; a larger derived class
// would not fit. Being noexcept, a null from the pool makes the new expression yield null without
// running the constructor.
void* EntListElement::operator new(std::size_t, std::nothrow_t const&) noexcept {
    return Elements().Take();
}

void EntListElement::operator delete(void* p) noexcept {
    Elements().Give(p);
}

EntListElement::EntListElement() {
    MSGLOG_AddErrorMsg("EntListElement::EntListElement -- never use the default constructor",
                       kSourceName, 103);
}

// The element keeps its place in the list. A new entity's kind must be noted here as well, or
// MayHold could answer no for a kind the list now holds.
void EntListElement::SetData(EntData* e, bool deleteOld) {
    if (e) {
        m_data = e;
        if (m_owner) m_owner->NoteKind(e);
        return;
    }
    if (deleteOld) delete m_data;
    m_data = nullptr;
}

// Goes up before the work is done, and also when a call ends up changing nothing, such as a failed
// allocation or an empty TakeAll. A different value therefore means a list may have changed, not
// that it has.
unsigned long ENTLIST_changeCount = 0;

void EntListClass::FreeList(short deleteEntities) {
    ++ENTLIST_changeCount;
    // Every link of the list goes before the first entity is freed: a record whose partner
    // does not list it back (undo restores one list at a time) would otherwise be followed
    // into an entity freed before it.
    if (deleteEntities)
        for (EntListElement* el = m_first; el; el = el->m_next)
            if (el->m_data && el->m_data->m_links) LINK_RemoveLinks(el->m_data, 0, 0);
    EntListElement* el = m_first;
    while (el) {
        // Read before the element goes back to the pool, since its links are cleared below.
        EntListElement* next = el->m_next;
        if (deleteEntities) delete el->m_data;
        el->m_data = nullptr;
        el->m_next = el->m_prev = nullptr;
        delete el;
        el = next;
    }
    m_first = m_last = nullptr;
    m_kinds = 0;
}

// Type 3 sets bit 3, adding 8 to the mask. A type of 64 or more is not recorded, as the shift
// would be undefined, and MayHold answers yes for it anyway.
void EntListClass::NoteKind(EntData const* e) {
    const int32_t type = e ? e->m_flags.type : -1;
    if (type >= 0 && type < kKindBits) m_kinds |= uint64_t{1} << type;
}

// Returns an element with owner and data set but no neighbours; the caller must link it in.
EntListElement* EntListClass::NewElement(EntData* e) {
    ++ENTLIST_changeCount;
    auto* el = new (std::nothrow) EntListElement(this);
    if (!SafeCheckPtr(el, "EntListClass::Insert")) return nullptr;
    el->m_data = e;
    NoteKind(e);
    return el;
}

// Duplicates are not looked for: an entity inserted twice has two elements, and Find returns the
// earlier one.
short EntListClass::Insert(EntData* e) {
    if (!e || e->m_flags.type == 0) return 0;
    EntListElement* el = NewElement(e);
    if (!el) return 0;
    el->m_prev = m_last;
    if (m_last)
        m_last->m_next = el;
    else
        m_first = el;
    m_last = el;
    return 1;
}

short EntListClass::InsertBefore(EntData* before, EntData* e) {
    EntListElement* at = before ? Find(before) : nullptr;
    if (!at) return Insert(e);
    EntListElement* el = NewElement(e);
    if (!el) return 0;
    el->m_next = at;
    el->m_prev = at->m_prev;
    if (at->m_prev)
        at->m_prev->m_next = el;
    else
        m_first = el;
    at->m_prev = el;
    return 1;
}

// Owner and data stay, so the move functions can relink the same element without allocating. Its
// own links are cleared, so a caller that needs a neighbour must read it first.
void EntListClass::Unlink(EntListElement* el) {
    ++ENTLIST_changeCount;
    if (el->m_prev)
        el->m_prev->m_next = el->m_next;
    else
        m_first = el->m_next;
    if (el->m_next)
        el->m_next->m_prev = el->m_prev;
    else
        m_last = el->m_prev;
    el->m_next = el->m_prev = nullptr;
}

void EntListClass::TakeAll(EntListClass& from) {
    ++ENTLIST_changeCount;
    // Joining a list to itself would close it into a ring.
    if (&from == this || !from.m_first) return;
    // Without the new owner, this list's Remove and move functions would refuse the elements taken
    // over.
    for (EntListElement* el = from.m_first; el; el = el->m_next)
        el->m_owner = this;
    from.m_first->m_prev = m_last;
    if (m_last)
        m_last->m_next = from.m_first;
    else
        m_first = from.m_first;
    m_last = from.m_last;
    m_kinds |= from.m_kinds;
    from.m_first = from.m_last = nullptr;
    from.m_kinds = 0;
}

// Returning the previous element lets a loop remove while walking: it goes on at that element's
// next, or at the list's first when null comes back.
EntListElement* EntListClass::Remove(EntListElement* element) {
    if (!element || !element->IsOwner(this)) {
        MSGLOG_AddErrorMsg("EntListClass::Remove -- not (cur && cur->IsOwner(this))", kSourceName,
                           227);
        return element;
    }
    EntListElement* before = element->m_prev;
    Unlink(element);
    element->m_data = nullptr;
    delete element;
    return before;
}

// Null is ambiguous here: the entity was either first in the list or not in it at all.
EntListElement* EntListClass::Remove(EntData* e) {
    EntListElement* el = e ? Find(e) : nullptr;
    return el ? Remove(el) : nullptr;
}

EntListElement* EntListClass::SetCurrent(EntData* e) const {
    if (!e) return m_first;
    EntListElement* el = Find(e);
    return el ? el->m_next : nullptr;
}

EntData* EntListClass::GetFirstData() const {
    return m_first ? m_first->m_data : nullptr;
}

EntData* EntListClass::GetLastData() const {
    return m_last ? m_last->m_data : nullptr;
}

EntListElement* EntListClass::Find(EntData* e) const {
    if (!e) return nullptr;
    for (EntListElement* el = m_first; el; el = el->m_next)
        if (el->m_data == e) return el;
    return nullptr;
}

void EntListClass::MoveToStart(EntListElement* el) {
    if (!el || !el->IsOwner(this) || el == m_first) return;
    Unlink(el);
    el->m_next = m_first;
    if (m_first) m_first->m_prev = el;
    m_first = el;
    if (!m_last) m_last = el;
}

void EntListClass::MoveToEnd(EntListElement* el) {
    if (!el || !el->IsOwner(this) || el == m_last) return;
    Unlink(el);
    el->m_prev = m_last;
    if (m_last) m_last->m_next = el;
    m_last = el;
    if (!m_first) m_first = el;
}

void EntListClass::SwapWithNext(EntListElement* el) {
    if (!el || !el->IsOwner(this) || !el->m_next) return;
    EntListElement* next = el->m_next;
    // With A, B, C and el = B, unlinking C leaves A, B, and C then goes in ahead of B, giving A,
    // C, B. When next was the last element, Unlink has already made el the last.
    Unlink(next);
    next->m_next = el;
    next->m_prev = el->m_prev;
    if (el->m_prev)
        el->m_prev->m_next = next;
    else
        m_first = next;
    el->m_prev = next;
}

void BringToBack(EntData* e) {
    if (!thelist || !e) return;
    // Find gives null for an entity outside the list, which the move function ignores.
    thelist->MoveToStart(thelist->Find(e));
}

void BringToFront(EntData* e) {
    // Relinking keeps the entity in the list even when memory is short.
    if (!thelist || !e) return;
    thelist->MoveToEnd(thelist->Find(e));
}

void ENTLIST_Move(short kind) {
    if (!thelist) return;
    if (ENTSEL_GetFlagCount(0) == 0) {
        const char* text = SS ? SS->Str(kNothingSelected) : nullptr;
        PROMPT_Message(1, 2, text ? text : "");
        if (text) SS->Release(kNothingSelected);
        return;
    }
    switch (kind) {
    case 1:
        // Only the first selected entity moves, even when several are selected; with none, the
        // null is ignored.
        thelist->SwapWithNext(FirstSelected(thelist, false));
        break;
    case 2:
        if (EntListElement* el = FirstSelected(thelist, false)) {
            el->Data()->m_flags.selected = kMovedState;
            BringToFront(el->Data());
        }
        break;
    case 3:
        if (EntListElement* el = FirstSelected(thelist, false))
            if (el->Prev()) thelist->SwapWithNext(el->Prev());
        break;
    case 4:
        // The moved mark is what ends this loop, since a moved entity stays selected. Each one
        // goes to the very start, so with X, A, B and A and B selected, the list becomes A, X, B
        // and then B, A, X.
        while (EntListElement* el = FirstSelected(thelist, true)) {
            el->Data()->m_flags.selected = kMovedState;
            BringToBack(el->Data());
        }
        break;
    default:
        break;
    }
    // Reached for an unknown kind or a move that changed nothing, too; only a missing list or an
    // empty selection returns earlier.
    if (curDrawView) curDrawView->Change(1);
}
