// The Change View dialog and its list's mapping between items and view ids.

#include "interaction/dialogs/changeviewdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"

namespace {

// Offers the standard views and then the drawing's own named views in one list, and reduces the
// person's answer to the single number m_choice. One table both fills the list and converts
// between list positions and view ids, so its row order is the list order. m_choice starts as the
// current view id; a selection or a closing button replaces it with a list item or a negative
// code. Apply hands the selected item to a callback and leaves the dialog open.
struct Row {
    unsigned caption; // 0: the divider
    unsigned id;
};
// The divider has no view: it maps to an id no standard view has.
constexpr Row kRows[16] = {{4013, 1},  {4012, 4},  {566, 2},   {4014, 5},  {565, 3},   {2139, 6},
                           {0, 90},    {4015, 31}, {4016, 30}, {4019, 35}, {4020, 34}, {4017, 33},
                           {4018, 32}, {4022, 37}, {4021, 36}, {1760, 39}};
constexpr unsigned kDivider = 6;

} // namespace

unsigned ItemToViewId(unsigned item) {
    return item < 16 ? kRows[item].id : item + 84;
}

unsigned ViewIdToItem(unsigned id) {
    for (unsigned i = 0; i < 16; ++i)
        if (i != kDivider && kRows[i].id == id) return i;
    // Ids below 84 wrap around: 50 becomes a huge unsigned number that reads as -34 once cast to
    // int, which the opening event takes as no item.
    return id - 84;
}

DLG_ChangeViewResponder& DLG_ChangeViewResponderSlot() {
    static DLG_ChangeViewResponder responder;
    return responder;
}

kvoChangeViewDlgC::kvoChangeViewDlgC(const char* title, unsigned init, unsigned flags)
    : kvoDialog(kDialog, title, kvoRect(300, 131, 550, 237), flags, init, "Change View") {
    // The current view id comes by value: an address would not fit the 32-bit value.
    m_choice = static_cast<short>(init);
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 0xFFFFFFFFu, 2, "", kvoRect(7, 6, 175, 99)));
    m_list = new kvoDropDownControl(this, kViewList, 0x30000000u, kvoRect(13, 12, 167, 235));
    AddControl(m_list);
    AddControl(new kvoPushBtnControl(this, kNewView, 0, SS_Text(kStr1862_NewView).c_str(),
                                     kvoRect(32, 43, 148, 63)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(185, 11, 240, 34)));
    AddControl(new kvoPushBtnControl(this, kApply, 0, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(185, 42, 240, 64)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0x20000000u,
                                     SS_Text(kStr129_Cancel).c_str(), kvoRect(185, 73, 240, 94)));
}

kvoChangeViewDlgC::~kvoChangeViewDlgC() {
    SavePosition();
}

short kvoChangeViewDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kDialog:
        return evtDLG_ChangeView(event);
    case kViewList:
        return evtDD_View(event);
    case kNewView:
        return evtBTN_NewView(event);
    case kvoIdOK:
        return evtSYS_OID_OK(event);
    case kApply:
        return evtBTN_Apply(event);
    case kvoIdCancel:
        return evtSYS_OID_CANCEL(event);
    default:
        return 0;
    }
}

// Gives the position in the list, not a view id; -1 when there is no list or no current item.
short kvoChangeViewDlgC::Selected() const {
    unsigned index = 0;
    char text[256] = {};
    if (!m_list || !m_list->GetCurItem(&index, text, sizeof text)) return -1;
    return static_cast<short>(index);
}

short kvoChangeViewDlgC::evtDLG_ChangeView(kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    event.SetHandled();
    if (!m_list) {
        Terminate(0);
        return 1;
    }
    // The table rows must go in first and in order, because ItemToViewId counts the user views
    // from item 16.
    for (Row const& r : kRows)
        m_list->AddItem(r.caption ? SS_Text(r.caption).c_str() : "~", 0);
    // A null name still adds an empty item, so the user views after it keep their positions.
    if (CHANGEVIEW_UserViewNames& names = CHANGEVIEW_UserViewNamesSlot())
        names([this](const char* n) { m_list->AddItem(n ? n : "", 0); });
    // m_choice still holds the view id here: id 5 selects item 3, and id 101, outside the table,
    // selects item 17.
    const int item = static_cast<int>(ViewIdToItem(static_cast<unsigned>(m_choice)));
    if (m_choice > 0 && item >= 0) m_list->SetCurItem(static_cast<unsigned>(item));
    return 1;
}

short kvoChangeViewDlgC::evtDD_View(kvoEvent& event) {
    if (event.Reason() != 3584) return 0;
    // From here on m_choice is a list item and no longer a view id.
    m_choice = Selected();
    event.SetHandled();
    return 1;
}

short kvoChangeViewDlgC::evtSYS_OID_OK(kvoEvent& event) {
    if (event.Reason() != 1280) return 0;
    // Reads the list again, since without a selection event m_choice would still be the opening
    // view id.
    m_choice = Selected();
    event.SetHandled();
    Terminate(1);
    return 1;
}

short kvoChangeViewDlgC::evtBTN_NewView(kvoEvent& event) {
    if (event.Reason() != 1280) return 0;
    // Items count up from 0, so -2 cannot be mistaken for one.
    m_choice = -2;
    event.SetHandled();
    Terminate(1);
    return 1;
}

short kvoChangeViewDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    if (event.Reason() != 1280) return 0;
    m_choice = -1;
    event.SetHandled();
    Terminate(0);
    return 1;
}

short kvoChangeViewDlgC::evtBTN_Apply(kvoEvent& event) {
    if (event.Reason() != 1280) return 0;
    event.SetHandled();
    const short item = Selected();
    // The divider names no view.
    if (item >= 0 && static_cast<unsigned>(item) != kDivider && apply)
        apply(static_cast<unsigned>(item));
    return 1;
}
