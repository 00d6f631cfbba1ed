#pragma once
// The Change View dialog: a drawing view's projection chosen from the standard views and the
// drawing's named views, or New View; Apply turns the edited view at once.

#include "interaction/ui/dialogc.h"

#include <functional>

class kvoDropDownControl;

class kvoChangeViewDlgC : public kvoDialog {
public:
    enum : unsigned { kDialog = 100, kViewList = 101, kNewView = 102, kApply = 103 };
    // init is the current view id; the choice ends as the chosen item, -1 for Cancel,
    // -2 for New View.
    kvoChangeViewDlgC(const char* title, unsigned init, unsigned flags);
    ~kvoChangeViewDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    short Choice() const { return m_choice; }
    kvoDropDownControl* ViewList() const { return m_list; }
    // What Apply does with the selected item (the caller's turn of the edited view).
    std::function<void(unsigned item)> apply;

private:
    short evtDLG_ChangeView(kvoEvent& event);
    short evtDD_View(kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);
    short evtBTN_NewView(kvoEvent& event);
    short evtBTN_Apply(kvoEvent& event);
    short Selected() const;

    short m_choice = -1;
    kvoDropDownControl* m_list = nullptr;
};

// The list's items and view ids: items 0-15 the standard views (6 the divider, id 90), others
// item + 84 (user view n is item 16 + n, id 100 + n); an id outside the table gives id - 84.
unsigned ItemToViewId(unsigned item);
unsigned ViewIdToItem(unsigned id);
// The names of the drawing's user views, in list order (the caller fills them).
using CHANGEVIEW_UserViewNames = std::function<void(std::function<void(const char*)> add)>;
inline CHANGEVIEW_UserViewNames& CHANGEVIEW_UserViewNamesSlot() {
    static CHANGEVIEW_UserViewNames names;
    return names;
}

// Runs the dialog modally: 1 for OK or New View (the choice then holds the item or -2), 0 for
// Cancel. A responder (a test's script) answers for the shown dialog when one is set.
using DLG_ChangeViewResponder = std::function<short(kvoChangeViewDlgC& dialog)>;
DLG_ChangeViewResponder& DLG_ChangeViewResponderSlot();
