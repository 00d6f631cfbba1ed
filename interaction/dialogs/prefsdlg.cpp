// The preferences dialog and the base of its pages.

#include "interaction/dialogs/prefsdlg.h"

#include "display/windows/window.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds the preferences dialog, with a list of pages on the left, the current page beside it and
// the command buttons at the right. Pages are not made in the constructor but on the dialog's
// event of group 1, reason 257, when a table matches each preference group to its page class. The
// buttons then work on the page list as a whole: save, revert, or load the factory file. Applying
// also records the current page in the ini file, so that the next dialog can return to it.
// PREFSDLG_Install makes the dialog reachable through a function slot.
const char kSection[] = "Preferences";
// Key for the last page, written by Applied and read back when the pages are set up.
const char kLastGroup[] = "LastPrefsGroup";

// Each group's page: a page joins its manager, which owns it from then on; without a dialog none
// is made.
template <class Group, class Page>
void MakePage(kvoPrefsGroup* g, kvoDialog* dialog, kvoListPgMgrControl* pages) {
    if (!dialog || !pages) return;
    // The pointer from new is dropped on purpose, because the manager holds the page. A group
    // whose real type does not match the table entry gets no page.
    if (auto* group = dynamic_cast<Group*>(g)) new Page(group, pages);
}

struct PageMaker {
    unsigned short groupId;
    void (*make)(kvoPrefsGroup* group, kvoDialog* dialog, kvoListPgMgrControl* pages);
};

// The groups that have a page; a group not listed shows none.
constexpr PageMaker kPageMakers[] = {
    {kvoUnitPrefsGroup::kGroupId, &MakePage<kvoUnitPrefsGroup, kvoUnitPrefsPage>},
    {kvoGeneralPrefsGroup::kGroupId, &MakePage<kvoGeneralPrefsGroup, kvoGeneralPrefsPage>},
    {kvoLocalPrefsGroup::kGroupId, &MakePage<kvoLocalPrefsGroup, kvoLocalPrefsPage>},
    {kvoFilePrefsGroup::kGroupId, &MakePage<kvoFilePrefsGroup, kvoFilePrefsPage>},
    {kvoColorPrefsGroup::kGroupId, &MakePage<kvoColorPrefsGroup, kvoColorPrefsPage>},
    {kvoGridPrefsGroup::kGroupId, &MakePage<kvoGridPrefsGroup, kvoGridPrefsPage>},
    {kvoCopyingPrefsGroup::kGroupId, &MakePage<kvoCopyingPrefsGroup, kvoCopyingPrefsPage>},
    {kvoSelectPrefsGroup::kGroupId, &MakePage<kvoSelectPrefsGroup, kvoSelectPrefsPage>},
    {kvoDisplayPrefsGroup::kGroupId, &MakePage<kvoDisplayPrefsGroup, kvoDisplayPrefsPage>},
    {kvoDCMPrefsGroup::kGroupId, &MakePage<kvoDCMPrefsGroup, kvoDCMPrefsPage>},
    {kvoDraftAsstPrefsGroup::kGroupId, &MakePage<kvoDraftAsstPrefsGroup, kvoDraftAsstPrefsPage>},
};

// The id selects the table row and the cast in MakePage then checks the type. The loop does not
// stop at a match, so a group id listed twice would produce two pages.
void AddPage(kvoPrefsGroup* group, kvoDialog* dialog, kvoListPgMgrControl* pages) {
    for (const PageMaker& maker : kPageMakers)
        if (maker.groupId == group->GroupId()) maker.make(group, dialog, pages);
}

// The page of each listed group, through the group, in listing order.
class _PrefsGroupIter {
public:
    _PrefsGroupIter(kvoDialog* dialog, kvoListPgMgrControl* pages)
        : m_dialog(dialog), m_pages(pages) {}
    short Pre(long, void*) { return 1; }
    short Item(kvoPrefsGroup* group, void*) {
        // A null entry is skipped and the walk still gets 1, as for any other group.
        if (group) AddPage(group, m_dialog, m_pages);
        return 1;
    }
    short Post(void*) { return 1; }

private:
    kvoDialog* m_dialog;
    kvoListPgMgrControl* m_pages;
};

// The button handlers test this first and return 0 for other button events, leaving them
// unhandled.
bool Clicked(const kvoEvent& event) {
    return event.m_reason == kEvPushClick;
}

} // namespace

// ---- Pages ----

kvoPrefsCtlPage::kvoPrefsCtlPage(kvoPrefsGroup* group, kvoDialog* dialog)
    : kvoCtlPage(dialog, group->PageId(), group->QryPrefsName(nullptr, 0), 0), m_group(group),
      m_dialog(dialog) {}

short kvoPrefsCtlPage::SaveSettings() {
    return m_group->SaveSettings();
}

// Stores the page manager before the checks. Without a dialog or manager the page is not added,
// and false tells the caller so.
bool kvoPrefsCtlPage::Join(kvoListPgMgrControl* pages) {
    m_pages = pages;
    if (!m_dialog || !pages) return false;
    pages->AddItem(this);
    return true;
}

kvoRect kvoPrefsCtlPage::PageRect() const {
    kvoRect r;
    // Needs a non-null manager, so Join must have been given one before this is called.
    m_pages->GetCtlPageRect(r, 0);
    return r;
}

// ---- The dialog ----

kvoPrefsDlgC::kvoPrefsDlgC(UserPrefs* preferences, unsigned userValue, unsigned flags)
    : kvoDialog(kDialogId, SS_Text(kStr2589_Preferences).c_str(), kvoRect(50, 50, 564, 380), flags,
                userValue, kSection),
      m_prefs(preferences) {
    // Pairs with SavePosition in the destructor.
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2590_Category).c_str(),
                                   kvoRect(3, 3, 129, 327)));
    m_pages = new kvoListPgMgrControl(this, kPageList, 0, kvoRect(7, 16, 125, 323),
                                      kvoRect(139, 16, 399, 324), 1);
    AddControl(m_pages);
    AddControl(new kvoGroupControl(this, 103, 0, SS_Text(kStr2591_Settings).c_str(),
                                   kvoRect(133, 3, 405, 327)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(411, 11, 511, 34)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(411, 42, 511, 65)));
    AddControl(new kvoPushBtnControl(this, kApply, 0, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(411, 83, 511, 106)));
    AddControl(new kvoPushBtnControl(this, kRevertPage, 0, SS_Text(kStr2592_RevertPage).c_str(),
                                     kvoRect(411, 242, 511, 265)));
    AddControl(new kvoPushBtnControl(this, kRevertAll, 0, SS_Text(kStr2593_RevertAll).c_str(),
                                     kvoRect(411, 273, 511, 296)));
    AddControl(new kvoPushBtnControl(this, kFactory, 0, SS_Text(kStr2594_FactorySettings).c_str(),
                                     kvoRect(411, 304, 511, 327)));
}

kvoPrefsDlgC::~kvoPrefsDlgC() {
    SavePosition();
}

// Apply and OK share one handler, which tells them apart by id. Ids not listed here, such as those
// of controls on a page, go to the page list.
short kvoPrefsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kApply:
    case kvoIdOK:
        return evtSYS_OID_OK(id, event);
    case kvoIdCancel:
        return evtSYS_OID_CANCEL(id, event);
    case kDialogId:
        return evtDLG_Prefs(id, event);
    case kRevertPage:
        return evtBTN_RevertPage(id, event);
    case kRevertAll:
        return evtBTN_RevertAll(id, event);
    case kFactory:
        return evtBTN_Factory(id, event);
    default:
        return m_pages ? m_pages->DispatchEvent(id, event) : 0;
    }
}

short kvoPrefsDlgC::evtDLG_Prefs(unsigned id, kvoEvent& event) {
    if (event.m_group != 1 || event.m_reason != 257) {
        // The dialog's own other events (a paint) reach the page that may draw.
        return m_pages ? m_pages->DispatchEvent(id, event) : 0;
    }
    // With nothing to show or edit, the dialog ends at once with result 0.
    if (!m_pages || !m_prefs) {
        Terminate(0);
        return 1;
    }
    // Guards against adding every page a second time if this event comes again.
    if (m_pages->PageMgr().PageCount() == 0) {
        _PrefsGroupIter iter(this, m_pages);
        m_prefs->IterPrefsGroup(iter, nullptr);
    }
    char last[64] = {};
    {
        const IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr(kSection, kLastGroup, "", last, sizeof last);
    }
    // The saved name is tried first. If there is none, or it no longer matches a page, the first
    // group's page is chosen, or 0 when there are no groups.
    if (!last[0] || !m_pages->SetCurItem(last))
        m_pages->SetCurItem(m_prefs->Groups().empty() ? 0u : m_prefs->Groups()[0]->PageId());
    // Must come after the pages have been added, since it works on those in the list.
    m_pages->RestoreSettings();
    return 0;
}

void kvoPrefsDlgC::Applied() {
    char current[64] = {};
    // The cast makes overload lookup start in the base class, to reach the form that fills a
    // buffer. An empty name is not written, so the earlier entry stays.
    if (static_cast<kvoBaseListControl*>(m_pages)->GetCurItem(current, sizeof current) &&
        current[0]) {
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutStr(kSection, kLastGroup, current);
    }
    if (curDrawView) {
        curDrawView->Change(1000);
        // The view's repaint does not stop at the dialog standing over it: the dialog is drawn
        // again on top.
        if (GetSysObj()) SYS_InvalidateRect(GetSysObj(), 1);
    }
}

short kvoPrefsDlgC::evtSYS_OID_OK(unsigned id, kvoEvent& event) {
    if (!Clicked(event)) return 0;
    if (m_pages) {
        m_pages->SaveSettings();
        Applied();
    }
    // Only OK closes the dialog; Apply saves in the same way and leaves it open.
    if (id == kvoIdOK) Terminate(1);
    event.SetHandled();
    return 1;
}

short kvoPrefsDlgC::evtSYS_OID_CANCEL(unsigned, kvoEvent& event) {
    if (!Clicked(event)) return 0;
    // Reverts all pages, with the same argument as Revert All, before ending with result 0.
    if (m_pages) m_pages->RevertSettings(1);
    Terminate(0);
    event.SetHandled();
    return 1;
}

short kvoPrefsDlgC::evtBTN_RevertPage(unsigned, kvoEvent& event) {
    if (!Clicked(event)) return 0;
    // The argument 0 limits the revert to the current page, where Revert All passes 1.
    if (m_pages) m_pages->RevertSettings(0);
    event.SetHandled();
    return 1;
}

short kvoPrefsDlgC::evtBTN_RevertAll(unsigned, kvoEvent& event) {
    if (!Clicked(event)) return 0;
    if (m_pages) m_pages->RevertSettings(1);
    event.SetHandled();
    return 1;
}

short kvoPrefsDlgC::evtBTN_Factory(unsigned, kvoEvent& event) {
    if (!Clicked(event)) return 0;
    if (m_prefs && m_pages) {
        // The factory file is read into the preferences before the pages are reverted and saved.
        // Applied then runs as it does for Apply, so this button takes effect without waiting for
        // OK.
        m_prefs->ReadPrefs(kPrefsFolder, kPrefsFactoryIni);
        m_pages->RevertSettings(1);
        m_pages->SaveSettings();
        Applied();
    }
    event.SetHandled();
    return 1;
}

// Gives controls on a page an ini section of their own, made of the page's tag and the control's
// position: a tag "Grid" and position 2 give "Grid c2". The counter is left alone in that case.
// Controls outside the pages use the base class's naming.
const char* kvoPrefsDlgC::QueryCtrlIniSection(kvoControl* c, unsigned& counter, char* buffer,
                                              long size) const {
    unsigned position = 0;
    kvoCtlPage* page = m_pages ? m_pages->PageMgr().FindCtlPage(c, &position) : nullptr;
    if (!page) return kvoDialog::QueryCtrlIniSection(c, counter, buffer, size);
    // Shared by all calls that pass no usable buffer, so such a result lasts only until the next
    // one. The two lines below must keep the same condition, or the length would not fit the
    // buffer chosen. A longer name is cut off.
    static char work[128];
    char* out = buffer && size > 0 ? buffer : work;
    const long length = buffer && size > 0 ? size : static_cast<long>(sizeof work);
    std::snprintf(out, static_cast<size_t>(length), "%s c%lu", page->GetTagLine(nullptr, 0),
                  static_cast<unsigned long>(position));
    return out;
}

namespace {

short RunPrefsDialog(UserPrefs& preferences) {
    short result = 0;
    {
        // The inner block ends the dialog's life, and with it the saving of its position, before
        // NewOption is set.
        kvoPrefsDlgC dialog(&preferences, 0, kvoFlagModal);
        result = dialog.Manage();
    }
    // Set whatever the result, so also after Cancel, since Apply may have changed settings
    // earlier.
    NewOption = 1;
    return result;
}

} // namespace

// Has to run before anything opens the dialog through the slot.
void PREFSDLG_Install() {
    PREFS_EditDlgSlot() = &RunPrefsDialog;
}
