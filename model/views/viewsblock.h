#pragma once
// The views block of the drawing file: the named user views and the window's current view, as
// view entity records (type 23).

#include "model/entities/entdata.h"
#include "model/views/view.h"

#include <memory>

// A view as an entity record: the entity header, then the view record. The views block and
// the drawing views (which nest their own view) write views through it.
class ViewRecordEntity final : public EntData {
public:
    explicit ViewRecordEntity(ViewClass* view);
    short WriteOther(long file, char mode, short) override;
    short ReadOther(long file, char mode) override;

private:
    ViewClass* view_;
};

// One view entity record; null when the record is damaged or not a view.
std::unique_ptr<ViewClass> VIEW_ReadViewEntity(long file, char mode);
void VIEW_WriteViewEntity(ViewClass* v, long file, char mode, short flavour);

// The count of live user views + 1, each user view's record, then the current view's record.
void VIEW_WriteViews(long file, char mode);
// 1 when read (a count of 0 also answers 1), 0 when the block is refused or damaged (a count
// above 10000, a record that fails): the open drawing's views are then left as they were. With
// apply, the stored current view becomes current with its window. 100 in stream mode 4.
short VIEW_ReadViews(long file, char mode, short apply);
