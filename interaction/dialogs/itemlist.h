#pragma once
// Named item lists that nest: a record with a sub-list is a folder, one without is a leaf that
// may own a hatch pattern. The cross-hatch dialog keeps its tree of patterns in them.

#include "foundation/base/kvolist.h"
#include "model/annotations/hatch.h"

class ItemList;

struct ItemData {
    ItemData() = default;
    ItemData(const char* name, const char* text, ItemList* owner, ItemList* subList);

    ItemList* owner = nullptr;
    char name[64] = {};
    char text[64] = {};
    ItemList* subList = nullptr;                // owned; non-null makes the record a folder
    HatchClass::HatchStruct* pattern = nullptr; // owned
};

class ItemList : public kvoList {
public:
    ItemList(ItemList* parent, long indexInParent, const char* name, long increment);
    ~ItemList() override;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // A top-level record of that name (case ignored); its index through index.
    bool Find(const char* name, long* index) const;
    // Depth first over the leaves; a folder's own name never matches. found holds the leaf, or
    // the last record examined on a miss.
    bool Find(const char* name, ItemData& found) const;
    // False for a top-level name already taken (case ignored) or when the list cannot grow.
    bool Add(const ItemData& item, long* index);
    // Destroys every record's sub-list and pattern, then empties the list.
    void Reset();

    ItemData* Item(long index) const { return static_cast<ItemData*>(Data(index)); }
    const char* Name() const { return m_name; }
    ItemList* Parent() const { return m_parent; }
    long IndexInParent() const { return m_index; }
    void SetParent(ItemList* parent, long index) {
        m_parent = parent;
        m_index = index;
    }

private:
    char m_name[64] = {};
    int m_unused = 0;
    ItemList* m_parent;
    long m_index;
};

// The standard list of the cross-hatch dialog, made at program start.
inline ItemList* xhd_StdIList = nullptr;
// Makes xhd_StdIList (no parent, index -1, no name, increment 5) when there is none.
void XHD_MakeStdIList();
