// The views block of the drawing file, read into a separate list and handed over on success.
#include "model/views/viewsblock.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/views/viewlist.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

void WriteView(ViewClass* v, long file, char mode) {
    VIEW_WriteViewEntity(v, file, mode, 0);
}

} // namespace

// Fills the entity header from the view, which must not be null and must outlive the record: only
// the pointer is kept. A view that has no id yet takes the one its header was made with.
ViewRecordEntity::ViewRecordEntity(ViewClass* view) : view_(view) {
    m_flags.SetType(ENT_VIEW);
    m_flags.SetSubType(view->IsSubType(255));
    m_flags.shown = view->shown ? 1 : 0;
    m_flags.deleted = view->deleted ? 1 : 0;
    // A view keeps its record's id from one save to the next.
    if (view->entityId)
        m_flags.entityId = view->entityId;
    else
        view->entityId = m_flags.entityId;
}

short ViewRecordEntity::WriteOther(long file, char mode, short) {
    return VIEW_WriteRecord(*view_, file, mode);
}

short ViewRecordEntity::ReadOther(long file, char mode) {
    return VIEW_ReadRecord(*view_, file, mode);
}

std::unique_ptr<ViewClass> VIEW_ReadViewEntity(long file, char mode) {
    auto view = std::make_unique<ViewClass>();
    ViewRecordEntity record(view.get());
    // Any other answer drops the half-read view, which the local pointer still owns.
    if (record.ReadHeader(file, mode) != ENT_READ_KEEP) return nullptr;
    if (record.m_flags.IsType(ENT_ANY) != ENT_VIEW) return nullptr;
    // The constructor copied the header from a blank view, so after the read the values have to go
    // the other way. The view always comes back as not deleted.
    view->SetSubType(record.m_flags.subtype);
    view->shown = record.m_flags.shown != 0;
    view->deleted = false;
    view->entityId = record.m_flags.entityId;
    return view;
}

void VIEW_WriteViewEntity(ViewClass* v, long file, char mode, short flavour) {
    ViewRecordEntity record(v);
    record.WriteHeader(file, mode, flavour);
}

void VIEW_WriteViews(long file, char mode) {
    const std::vector<ViewClass*> users = VIEW_UserViews();
    // Stands in when there is no drawing view, so the block still ends with the current-view
    // record that the reader expects. Two user views give a count of 3.
    ViewClass fallback;
    ViewClass* current = curDrawView ? curDrawView : &fallback;
    FILEIO_write_short(file, mode, static_cast<short>(users.size() + 1));
    for (ViewClass* v : users)
        WriteView(v, file, mode);
    WriteView(current, file, mode);
}

short VIEW_ReadViews(long file, char mode, short apply) {
    if (mode == 4) return 100;
    fileio_ClearReadFailure();
    // Taken as unsigned, so a negative count such as -1 becomes 65535 and is refused by the limit
    // below.
    const auto count = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    if (fileio_ReadFailed()) return 0;
    if (count == 0) {
        VIEW_UpdateUserMenu();
        return 1;
    }
    if (count > 10000) {
        VIEW_UpdateUserMenu();
        return 0;
    }
    // All the records are read into locals before the drawing is touched, so a failure part way
    // simply destroys them.
    std::vector<std::unique_ptr<ViewClass>> read;
    // Stops one short of the count, because the last record is the current view: a count of 3
    // reads two user views here.
    for (unsigned i = 0; i + 1 < count; ++i) {
        auto v = VIEW_ReadViewEntity(file, mode);
        if (!v) return 0;
        read.push_back(std::move(v));
    }
    std::unique_ptr<ViewClass> last = VIEW_ReadViewEntity(file, mode);
    if (!last) return 0;

    // Hand over: a view whose name the drawing already has is dropped (names compared exactly).
    for (auto& v : read) {
        bool known = false;
        if (viewlist)
            for (long k = 0; k < viewlist->Qty() && !known; ++k) {
                ViewClass* have = (*viewlist)[k];
                // A deleted view does not hold on to its name. Each accepted view joins the list
                // before the next is compared, so a name that occurs twice in the file is also
                // added only once.
                known = !have->deleted && std::strcmp(have->name, v->name) == 0;
            }
        if (known || !viewlist) continue;
        if (curDrawView)
            v->SetWinLimits(curDrawView->SMinX, curDrawView->SMinY, curDrawView->SMaxX,
                            curDrawView->SMaxY);
        viewlist->Add(std::move(v));
    }
    // The View menu lists the views just read, not those of the drawing current before.
    VIEW_UpdateUserMenu();
    if (apply && curDrawView) {
        last->SetWinLimits(curDrawView->SMinX, curDrawView->SMinY, curDrawView->SMaxX,
                           curDrawView->SMaxY);
        VIEW_SetViewByName(last->name, 0);
        // Fetched again, because setting the view by name may have changed which view is current.
        if (ViewClass* v = curDrawView) {
            // Must come before the copies below: it pushes the window into the ring and sets the
            // fit depths, which the stored values then replace.
            v->UpdateExtents(last->viewMin, last->viewMax);
            // The ring comes from the file too, so a drawing saved again is saved the same.
            std::memcpy(v->oldViewMinX, last->oldViewMinX, sizeof v->oldViewMinX);
            std::memcpy(v->oldViewMinY, last->oldViewMinY, sizeof v->oldViewMinY);
            std::memcpy(v->oldViewMinZ, last->oldViewMinZ, sizeof v->oldViewMinZ);
            std::memcpy(v->oldViewMaxX, last->oldViewMaxX, sizeof v->oldViewMaxX);
            std::memcpy(v->oldViewMaxY, last->oldViewMaxY, sizeof v->oldViewMaxY);
            std::memcpy(v->oldViewMaxZ, last->oldViewMaxZ, sizeof v->oldViewMaxZ);
            // With the index at 0, PreviousView goes to slot 7 first.
            v->prevIndex = 0;
            v->fitMinZ = last->fitMinZ;
            v->fitMaxZ = last->fitMaxZ;
        }
    }
    return 1;
}
