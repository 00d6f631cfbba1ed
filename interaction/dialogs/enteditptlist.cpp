// The row-by-row point list shared by the polygon and spline pages.

#include "interaction/dialogs/enteditptlist.h"

#include "display/windows/window.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entdata.h"
#include "model/globals/globals.h"
#include "model/views/dsp.h"
#include "model/views/view.h"

#include <cmath>
#include <cstdio>
#include <string>

// Keeps two copies of an entity's points, as loaded and as edited, and ties them to a list, three
// coordinate fields and markers in the view. Load fills the rows, LoadList prints the edited
// copies, and SelChange moves the selection, storing the fields of the row being left before it
// shows the next. The selected index ties these together; 0xFFFFFFFF stands for no row. Release
// has to run before Apply, or values still in the fields never reach the edited copy. Markers are
// erased by drawing them again, so calls of _HilightPoint must stay paired.
void EntEditPointList::Build(kvoEntEditCtlPage* page, kvoEntEditOwner* dlg, unsigned group,
                             unsigned fieldId, unsigned labelId, unsigned listId, short groupTop,
                             short fieldsTop, short labelLeft, short fieldLeft, short listTop) {
    EntEditPointListLayout layout;
    layout.group = kvoRect(0, groupTop, 194, 217);
    layout.fieldTops[0] = fieldsTop;
    layout.fieldTops[1] = short(fieldsTop + 22);
    layout.fieldTops[2] = short(fieldsTop + 45);
    layout.labelLeft = labelLeft;
    layout.fieldLeft = fieldLeft;
    layout.list = kvoRect(2, listTop, 190, 213);
    Build(page, dlg, group, fieldId, labelId, listId, layout);
}

void EntEditPointList::Build(kvoEntEditCtlPage* page, kvoEntEditOwner* dlg, unsigned group,
                             unsigned fieldId, unsigned labelId, unsigned listId,
                             const EntEditPointListLayout& layout) {
    owner = dlg;
    groupId = group;
    auto add = [page, dlg](kvoControl* c) {
        dlg->AddControl(c);
        page->AddControl(c, 0);
    };
    add(new kvoGroupControl(dlg, group, 0, ENTEDIT_Text(layout.groupCaption).c_str(),
                            layout.group));
    kvoEditControl** fields[3] = {&coords.X, &coords.Y, &coords.Z};
    const short left = layout.labelLeft;
    // Field ids, label ids and the strings from kStr134_X on are all counted up by i, so each of
    // the three ranges must stay consecutive in X, Y, Z order.
    for (unsigned i = 0; i < 3; ++i) {
        const short t = layout.fieldTops[i];
        add(new kvoTextControl(dlg, labelId + i, 4, ENTEDIT_Text(kStr134_X + i).c_str(),
                               kvoRect(left, short(t + 3), short(left + 12), short(t + 16))));
        *fields[i] =
            new kvoEditControl(dlg, fieldId + i, 0, "",
                               kvoRect(layout.fieldLeft, t, 190, short(t + layout.fieldHeight)));
        add(*fields[i]);
    }
    list = new kvoListControl(dlg, listId, 0x10000000, layout.list, 0);
    add(list);
}

// Both copies start equal, so no row counts as moved until a field is stored. The old rows are
// dropped even when the call fails.
bool EntEditPointList::Load(EntData* e, long count) {
    rows.clear();
    if (!e || !e->AllocatedPts() || count <= 0) return false;
    for (long i = 0; i < count; ++i)
        rows.push_back({e->GetPts(i), e->GetPts(i)});
    return true;
}

void EntEditPointList::LoadList() {
    if (!list) return;
    list->Reset();
    // Items are added in row order, so an item's number in the list is also its index in rows;
    // SelChange depends on that.
    for (const _DEFPTStag& row : rows) {
        const Pt3D p = UNIT_ConvertXYZTo(row.working, -1);
        char x[40], y[40], z[40];
        STR_Format(p.x, x, 32, 0, 0);
        STR_Format(p.y, y, 32, 0, 0);
        STR_Format(p.z, z, 32, 0, 0);
        list->AddItem((std::string(x) + ", " + y + ", " + z).c_str(), 0);
    }
}

void EntEditPointList::SelChange(bool holdsEntity) {
    if (!list) return;
    unsigned item = 0xFFFFFFFFu;
    char text[4];
    // With no usable item the old markers go and the fields are blanked; text still in the fields
    // is not stored in this case.
    if (!list->GetCurItem(&item, text, sizeof text) || item >= rows.size()) {
        _HilightPoint(selected);
        for (kvoEditControl* f : {coords.X, coords.Y, coords.Z})
            if (f) f->SetText("");
        selected = 0xFFFFFFFFu;
        coords.Reset();
        return;
    }
    // Choosing the selected row again skips this block; another _HilightPoint would otherwise
    // switch its markers off.
    if (item != selected) {
        // The markers go before ProcessCoords changes the working point, since erasing must hit
        // the very spot where they were drawn.
        _HilightPoint(selected);
        if (ProcessCoords()) {
            unsigned top = 0;
            // LoadList empties the list, so the scroll position and the current item are put back
            // afterwards.
            list->GetTopItem(&top);
            LoadList();
            list->SetTopItem(top);
            list->SetCurItem(item);
        }
        selected = item;
        _HilightPoint(selected);
    }
    coords.Reset();
    coords.MergePt(rows[item].working);
    coords.Manage();
    if (holdsEntity && owner) {
        char caption[96];
        // The row number is shown counting from 1: item 4 of 12 rows gives "5 / 12" after the
        // name.
        std::snprintf(caption, sizeof caption, counterFormat, ENTEDIT_Text(kStr2375_Vertex).c_str(),
                      static_cast<long>(item) + 1, static_cast<long>(rows.size()));
        owner->SetControlText(groupId, caption);
    }
}

bool EntEditPointList::ProcessCoords() {
    // This also catches the no-row value 0xFFFFFFFF, which is larger than any real index.
    if (selected >= rows.size()) return false;
    Pt3D p;
    short kx, ky, kz;
    if (!coords.ExtractPt(p, &kx, &ky, &kz)) return false;
    Pt3D& w = rows[selected].working;
    // A nonzero flag from ExtractPt means that coordinate is not taken over, and the row keeps its
    // own.
    if (!kx) w.x = p.x;
    if (!ky) w.y = p.y;
    if (!kz) w.z = p.z;
    return true;
}

// Unlike Release, this drops what the fields hold without storing it. The rows themselves stay.
void EntEditPointList::Reset() {
    _HilightPoint(selected);
    selected = 0xFFFFFFFFu;
    coords.Reset();
}

void EntEditPointList::Release() {
    _HilightPoint(selected);
    ProcessCoords();
    selected = 0xFFFFFFFFu;
}

void EntEditPointList::_HilightPoint(unsigned row) {
    // Markers can be erased only while their row still exists, so Reset or Release belongs before
    // a new Load.
    if (row == 0xFFFFFFFFu || !curview || !globals || globals->m_curWindow < 0 ||
        row >= rows.size())
        return;
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    _DEFPTStag& r = rows[row];
    DSP_DrawMarker(&r.loaded, 2);
    const Pt3D& a = r.loaded;
    const Pt3D& b = r.working;
    // Two inverting markers on the same spot would cancel out, so the second is drawn only for a
    // point that moved.
    if (std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 ||
        std::fabs(a.z - b.z) >= 1e-6)
        DSP_DrawMarker(&r.working, 2);
}

// Compares with the entity's present point, not the loaded copy, so a row stops counting as moved
// once Apply has written it.
bool EntEditPointList::RowMoved(const EntData* e, size_t i) const {
    if (!e || i >= rows.size()) return false;
    const Pt3D p = e->GetPts(static_cast<long>(i));
    const Pt3D& w = rows[i].working;
    return std::fabs(p.x - w.x) >= 1e-6 || std::fabs(p.y - w.y) >= 1e-6 ||
           std::fabs(p.z - w.z) >= 1e-6;
}

bool EntEditPointList::AnyMoved(const EntData* e) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (RowMoved(e, i)) return true;
    return false;
}
