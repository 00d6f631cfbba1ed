#pragma once
// The point list of the pages that edit one entity's defining points row by row: the rows keep
// each point as loaded and as edited, the X/Y/Z fields show the selected row, and only rows
// that moved are written back.

#include "interaction/dialogs/enteditpage.h"
#include "model/entities/entdata.h"

#include <vector>

class kvoListControl;

// Where the list's controls stand on a page.
struct EntEditPointListLayout {
    unsigned groupCaption = 2374;
    kvoRect group;
    short fieldTops[3] = {};
    short fieldHeight = 22;
    short labelLeft = 0, fieldLeft = 0;
    kvoRect list;
};

struct EntEditPointList {
    // Builds the group box, the X/Y/Z labels and fields and the list on page: the field ids
    // from fieldId, the label ids from labelId; top is the group box's top edge.
    void Build(kvoEntEditCtlPage* page, kvoEntEditOwner* owner, unsigned groupId, unsigned fieldId,
               unsigned labelId, unsigned listId, short groupTop, short fieldsTop, short labelLeft,
               short fieldLeft, short listTop);
    void Build(kvoEntEditCtlPage* page, kvoEntEditOwner* owner, unsigned groupId, unsigned fieldId,
               unsigned labelId, unsigned listId, const EntEditPointListLayout& layout);
    // Rows 0 to count - 1 from e's points; false when there are none.
    bool Load(EntData* e, long count);
    void LoadList();
    // Follows the list's current item: stores the fields of the row left, shows the new one.
    void SelChange(bool holdsEntity);
    // Stores the fields into the selected row; true when a field changed.
    bool ProcessCoords();
    // Removes the selected row's markers and forgets the row.
    void Reset();
    // Removes the selected row's markers, stores its fields and forgets the row: before Apply.
    void Release();
    // Draws the row's markers, at its loaded point and, when it moved, at its edited one; the
    // same call again removes them (the markers invert what they cover).
    void _HilightPoint(unsigned row);
    // Whether row i differs from point i of e by 1e-6 or more in a coordinate.
    bool RowMoved(const EntData* e, size_t i) const;
    bool AnyMoved(const EntData* e) const;
    // Writes the moved rows into e; written(i) is called for each; true when one was written.
    template <class F> bool Apply(EntData* e, F written) {
        bool any = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!RowMoved(e, i)) continue;
            e->RefPts(static_cast<long>(i)) = rows[i].working;
            written(static_cast<long>(i));
            any = true;
        }
        return any;
    }

    std::vector<_DEFPTStag> rows;
    unsigned selected = 0xFFFFFFFFu;
    kvoPt3DEditSet coords{0};
    kvoListControl* list = nullptr;
    kvoEntEditOwner* owner = nullptr;
    unsigned groupId = 0;
    // The group box's caption for the selected row: the row's name, its number, the count.
    const char* counterFormat = "%s %ld / %ld";
};
