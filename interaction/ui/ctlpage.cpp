// Control pages and page managers: sets of controls shown one at a time in one dialog area.

#include "foundation/base/strutil.h"
#include "interaction/ui/dialogc.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_windows.h"

#include <cstring>

// A null tag line is turned into empty text here because SetTagLine ignores null and would leave
// m_tagLine as it was.
kvoCtlPage::kvoCtlPage(kvoDialog* dialog, unsigned id, const char* tagLine, unsigned userData)
    : m_id(id), m_userData(userData), m_dialog(dialog) {
    SetTagLine(tagLine ? tagLine : "");
}

void kvoCtlPage::SetTagLine(const char* text) {
    if (text) STR_NZCopy(m_tagLine, text, sizeof m_tagLine);
}

// Without a buffer, or with a size of zero or less, the answer is the page's own text. That
// pointer sees later SetTagLine calls, so compare with it at once rather than keep it. FindPage by
// tag line relies on this form to avoid a copy.
const char* kvoCtlPage::GetTagLine(char* buffer, short size) const {
    if (!buffer || size <= 0) return m_tagLine;
    STR_NZCopy(buffer, m_tagLine, static_cast<unsigned>(size));
    return buffer;
}

// When both switches are on, the first edit control in the order of adding gets the focus and the
// later ones do not. It is activated before it is focused.
short kvoCtlPage::Activate(short show, short focus) {
    bool focused = false;
    for (kvoControl* c : m_controls) {
        c->CtrlPgActivate(show != 0);
        if (show && focus && !focused && c->GetType() == kvoTypeEdit) {
            c->SetFocus(true);
            SYS_SetEditSelect(c->GetSysObj(), 0, -1);
            focused = true;
        }
    }
    m_active = show;
    return 1;
}

short kvoCtlPage::Manage() {
    for (kvoControl* c : m_controls)
        c->CtrlPgManage();
    return 1;
}

short kvoCtlPage::Reset() {
    for (kvoControl* c : m_controls)
        c->CtrlPgReset();
    return 1;
}

// A page without a dialog keeps the control on its own list alone. The pointer is stored, not a
// copy, so the control must live as long as the page uses it.
short kvoCtlPage::AddControl(kvoControl* c, short show) {
    if (!c) return 0;
    m_controls.push_back(c);
    c->Show(show);
    if (m_dialog && !m_dialog->AddControl(c)) return 0;
    return 1;
}

kvoControl* kvoCtlPage::FindControl(unsigned id) const {
    if (!id) return nullptr;
    // Searching from the back lets the control added last win when two share an id.
    for (auto i = m_controls.size(); i-- > 0;)
        if (m_controls[i]->GetId() == id) return m_controls[i];
    return nullptr;
}

// The answer is the index plus one, so that 0 can mean not found: the first control gives 1, the
// third gives 3.
short kvoCtlPage::FindControl(const kvoControl* c) const {
    if (!c) return 0;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i] == c) return static_cast<short>(i + 1);
    return 0;
}

// Pre learns the count and can skip the loop by answering 0; Item can end it early the same way.
// Post runs in either case and supplies the result.
short kvoCtlPage::IterateControls(kvoIter& iter, void* data) {
    if (iter.Pre(static_cast<long>(m_controls.size()), data))
        for (kvoControl* c : m_controls)
            if (!iter.Item(c, data)) break;
    return iter.Post(data);
}

// Pages given to AddPage belong to the manager: they must come from new, and nobody else may
// delete them while they are listed.
kvoCtlPageMgr::~kvoCtlPageMgr() {
    for (auto i = m_pages.size(); i-- > 0;)
        delete m_pages[i];
}

// Controls without an input set in the dialog are passed over. AddPage and ActivatePage use this
// so that the input sets of a page that is not showing are off.
void kvoCtlPageMgr::EnableSets(kvoCtlPage* page, short on) {
    if (!page || !m_dialog) return;
    for (kvoControl* c : page->Controls())
        if (kvoInputSet* set = m_dialog->FindInputSet(c)) set->Enable(on);
}

short kvoCtlPageMgr::AddPage(kvoCtlPage* page) {
    if (!page) return 0;
    EnableSets(page, 0);
    // Controls arrive laid out from (0, 0) and are shifted by the client corner. With the corner
    // at (10, 40), a control at (5, 5) ends at (15, 45).
    const kvoPoint origin(m_client.left, m_client.top);
    for (kvoControl* c : page->Controls())
        c->Slide(origin);
    page->Deactivate();
    m_pages.push_back(page);
    return 1;
}

short kvoCtlPageMgr::AddControl(unsigned pageId, kvoControl* c) {
    if (!c) return 0;
    kvoCtlPage* page = FindPage(pageId);
    if (!page) return 0;
    if (!c->Slide(kvoPoint(m_client.left, m_client.top))) return 0;
    // The control joins hidden; the page's next Activate shows it.
    return page->AddControl(c, 0);
}

short kvoCtlPageMgr::AddControl(unsigned pageId, unsigned controlId) {
    return m_dialog ? AddControl(pageId, m_dialog->FindControl(controlId)) : 0;
}

// Id 0 stands for the first page, or null when there is none. Other ids are searched from the
// front, so the earliest duplicate wins, whereas the search by tag line takes the latest.
kvoCtlPage* kvoCtlPageMgr::FindPage(unsigned id) const {
    if (id == 0) return m_pages.empty() ? nullptr : m_pages.front();
    for (kvoCtlPage* p : m_pages)
        if (p->GetId() == id) return p;
    return nullptr;
}

kvoCtlPage* kvoCtlPageMgr::FindPage(const char* tagLine) const {
    if (!tagLine) return nullptr;
    for (auto i = m_pages.size(); i-- > 0;)
        if (std::strcmp(m_pages[i]->GetTagLine(nullptr, 0), tagLine) == 0) return m_pages[i];
    return nullptr;
}

kvoControl* kvoCtlPageMgr::FindControl(unsigned pageId, unsigned controlId) const {
    kvoCtlPage* p = FindPage(pageId);
    return p ? p->FindControl(controlId) : nullptr;
}

kvoCtlPage* kvoCtlPageMgr::FindCtlPage(unsigned controlId) const {
    if (!controlId) return nullptr;
    for (auto i = m_pages.size(); i-- > 0;)
        if (m_pages[i]->FindControl(controlId)) return m_pages[i];
    return nullptr;
}

// The position is counted from 1 and is written only on a hit; on a miss the caller's variable
// keeps its old value.
kvoCtlPage* kvoCtlPageMgr::FindCtlPage(const kvoControl* c, unsigned* position) const {
    for (auto i = m_pages.size(); i-- > 0;)
        if (short pos = m_pages[i]->FindControl(c)) {
            if (position) *position = static_cast<unsigned>(pos);
            return m_pages[i];
        }
    return nullptr;
}

short kvoCtlPageMgr::SetPageText(unsigned pageId, const char* text) {
    kvoCtlPage* p = FindPage(pageId);
    if (!p) return 0;
    p->SetTagLine(text);
    return 1;
}

short kvoCtlPageMgr::GetPageText(unsigned pageId, char* buffer, short size) const {
    kvoCtlPage* p = FindPage(pageId);
    if (!p) return 0;
    p->GetTagLine(buffer, size);
    return 1;
}

short kvoCtlPageMgr::IteratePages(kvoIter& iter, void* data) {
    if (iter.Pre(static_cast<long>(m_pages.size()), data))
        for (kvoCtlPage* p : m_pages)
            if (!iter.Item(p, data)) break;
    return iter.Post(data);
}

// An unknown id answers null and leaves the showing page alone, and asking for the active page
// again does nothing. The old page loses its input sets before it is hidden, and the new page is
// shown before its sets are enabled.
kvoCtlPage* kvoCtlPageMgr::ActivatePage(unsigned id) {
    kvoCtlPage* page = FindPage(id);
    if (!page || page == m_activePage) return page;
    if (m_activePage) {
        EnableSets(m_activePage, 0);
        m_activePage->Deactivate();
    }
    m_activePage = page;
    page->Activate(1, m_focus);
    EnableSets(page, 1);
    return page;
}

// Only pages already listed are moved, by the difference between the two corners: from (10, 40) to
// (30, 50) each control slides by (20, 10). Pages added later get the whole corner in AddPage.
short kvoCtlPageMgr::SetOrigin(const kvoPoint& p) {
    const kvoPoint delta(static_cast<short>(p.x - m_client.left),
                         static_cast<short>(p.y - m_client.top));
    if (delta.x == 0 && delta.y == 0) return 1;
    for (auto i = m_pages.size(); i-- > 0;)
        for (kvoControl* c : m_pages[i]->Controls())
            c->Slide(delta);
    m_client.OffsetTo(p);
    return 1;
}

short kvoCtlPageMgr::SetClientRect(const kvoRect& r) {
    if (!r.IsValid()) return 0;
    // The move must come before m_client is replaced, because SetOrigin measures the shift against
    // the old corner. The other way round the shift would be zero and the controls would stay
    // behind.
    SetOrigin(kvoPoint(r.left, r.top));
    m_client = r;
    return 1;
}

short kvoCtlPageMgr::SlideRect(kvoRect& r, short toDialog) const {
    const short dx = toDialog ? m_client.left : static_cast<short>(-m_client.left);
    const short dy = toDialog ? m_client.top : static_cast<short>(-m_client.top);
    r.OffsetBy(dx, dy);
    return 1;
}

void kvoCtlPageMgr::Reset() {
    for (kvoCtlPage* p : m_pages)
        p->Deactivate();
    // The controls slide back while the pages are still listed. Clearing first would leave them at
    // their shifted places, and a later AddPage would shift them a second time.
    SetOrigin(kvoPoint(0, 0));
    m_pages.clear();
    m_activePage = nullptr;
}

// This and the three iterators below cast the element to a page, so they may be run through
// IteratePages but not IterateControls. They answer 1 so that the walk reaches the last page.
short _RestoreIter::Item(void* e, void*) {
    if (e) static_cast<kvoCtlPage*>(e)->RestoreSettings();
    return 1;
}
short _SaveIter::Item(void* e, void*) {
    if (e) static_cast<kvoCtlPage*>(e)->SaveSettings();
    return 1;
}
short _RevertIter::Item(void* e, void*) {
    if (e) static_cast<kvoCtlPage*>(e)->RevertSettings();
    return 1;
}
short _FactoryIter::Item(void* e, void*) {
    if (e) static_cast<kvoCtlPage*>(e)->FactorySettings();
    return 1;
}
