// Named item lists: records copied by value, folders owning their sub-lists, leaves their
// hatch patterns.

#include "interaction/dialogs/itemlist.h"

#include "foundation/base/strutil.h"

// Keeps trees of named records, where the list and not the record owns what a record points to.
// Copying an ItemData copies its pointers only, so a copy shares the sub-list and pattern with the
// stored record until Reset deletes them.
ItemData::ItemData(const char* n, const char* t, ItemList* o, ItemList* s) : owner(o), subList(s) {
    STR_NZCopy(name, n ? n : "", sizeof name);
    STR_NZCopy(text, t ? t : "", sizeof text);
}

ItemList::ItemList(ItemList* parent, long indexInParent, const char* name, long increment)
    : kvoList(sizeof(ItemData), increment > 0 ? increment : 5), m_parent(parent),
      m_index(indexInParent) {
    STR_NZCopy(m_name, name ? name : "", sizeof m_name);
    // The list always doubles when it grows, whatever increment was asked for.
    SetIncr(-1);
}

ItemList::~ItemList() {
    Reset();
}

bool ItemList::Find(const char* name, long* index) const {
    if (!name) return false;
    for (long i = 0; i < Qty(); ++i)
        if (STR_ICompare(Item(i)->name, name, -1)) {
            if (index) *index = i;
            return true;
        }
    return false;
}

bool ItemList::Find(const char* name, ItemData& found) const {
    if (!name) return false;
    for (long i = 0; i < Qty(); ++i) {
        found = *Item(i);
        if (found.subList) {
            // The sub-list pointer is read before the call, so the recursion may overwrite the
            // same found it was reached through.
            if (found.subList->Find(name, found)) return true;
            continue;
        }
        if (STR_ICompare(found.name, name, -1)) return true;
    }
    return false;
}

bool ItemList::Add(const ItemData& item, long* index) {
    // Only this level is checked; the same name may exist inside a folder. After a false the
    // sub-list and pattern still belong to the caller.
    if (Find(item.name, static_cast<long*>(nullptr))) return false;
    long at = -1;
    if (!kvoList::Add(&item, &at)) return false;
    if (index) *index = at;
    // The sub-list can learn its place only now, once the append has given the index.
    if (item.subList) item.subList->SetParent(this, at);
    return true;
}

void ItemList::Reset() {
    for (long i = 0; i < Qty(); ++i) {
        ItemData* d = Item(i);
        delete d->subList;
        delete d->pattern;
        d->subList = nullptr;
        d->pattern = nullptr;
    }
    kvoList::Reset();
}

void XHD_MakeStdIList() {
    if (!xhd_StdIList) xhd_StdIList = new ItemList(nullptr, -1, nullptr, 5);
}
