// List controls: items on the platform lists, user values, bound variables, page lists.

#include "interaction/ui/ctrllist.h"

#include "foundation/base/strutil.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

// Takes a snapshot of the list's current item and its user value while the event is being built,
// so handlers read the event and need not ask the platform again. For a control that is no list,
// or a list without a current item, the constructor leaves the item fields at their defaults.
kvoEventBaseList::kvoEventBaseList(short reason, kvoControl* control)
    : kvoEvent(reason, 14, control) {
    auto* list = dynamic_cast<kvoBaseListControl*>(control);
    if (!list) return;
    // Preset to the "no item" value because a list box may report success without writing the
    // index when nothing is selected. Without the preset, item 0 would look selected.
    unsigned index = 0xFFFFFFFFu;
    if (list->GetCurItem(&index, nullptr, 0) && index != 0xFFFFFFFFu) {
        m_hasCurItem = 1;
        m_curItem = index;
        unsigned value = 0;
        if (list->GetItemUserData(index, value)) {
            m_hasUserData = 1;
            m_userData = value;
        }
    }
}

// The platform list comes first, and the user value is recorded only if it accepted the item, so
// both stay the same length. An index at or past the end appends, which covers 0xFFFFFFFF. With
// values {10, 20}, adding 15 at index 1 gives {10, 15, 20}.
short kvoBaseListControl::AddItem(unsigned index, const char* text, unsigned userValue) {
    const short r = _AddItem(index, text);
    if (r && KeepsUserValues()) {
        if (index >= m_values.size())
            m_values.push_back(userValue);
        else
            m_values.insert(m_values.begin() + index, userValue);
    }
    return r;
}

// Erasing the value moves the later ones down by one, in step with the platform items. If the
// platform refuses the deletion, the values stay as they were.
short kvoBaseListControl::DeleteItem(unsigned index) {
    const short r = _DeleteItem(index);
    if (r && KeepsUserValues() && index < m_values.size()) m_values.erase(m_values.begin() + index);
    return r;
}

short kvoBaseListControl::Reset() {
    const short r = _Reset();
    // The values go only after the platform list was really emptied; otherwise the remaining items
    // would lose theirs.
    if (r && KeepsUserValues()) m_values.clear();
    return r;
}

short kvoBaseListControl::GetItemUserData(unsigned index, unsigned& value) const {
    // Fails both for a list that keeps no user values and for an index past the end, and then
    // leaves the caller's value untouched.
    if (!KeepsUserValues() || index >= m_values.size()) return 0;
    value = m_values[index];
    return 1;
}

short kvoBaseListControl::SetItemUserData(unsigned index, unsigned value) {
    if (!KeepsUserValues() || index >= m_values.size()) return 0;
    m_values[index] = value;
    return 1;
}

short kvoBaseListControl::GetCurItemUserData(unsigned& value, unsigned& index) {
    short i = -1;
    if (!m_sysObj || !SYS_GetCurDropDownItem(m_sysObj, &i, nullptr, 0, nullptr) || i < 0) return 0;
    // This writes the value only on success, and the index is set after it, so both outputs keep
    // their old contents when the method returns 0.
    if (!GetItemUserData(static_cast<unsigned>(i), value)) return 0;
    index = static_cast<unsigned>(i);
    return 1;
}

// Searches for the first match behind the item "after"; 0xFFFFFFFF starts at the top. Passing the
// found index back in walks through duplicates: with values {5, 7, 5}, looking for 5 gives 0, then
// 2, then a return of 0 with index 0xFFFFFFFF.
short kvoBaseListControl::GetItemByUserData(unsigned value, unsigned& index, unsigned after) const {
    const size_t start = after == 0xFFFFFFFFu ? 0 : static_cast<size_t>(after) + 1;
    for (size_t i = start; i < m_values.size(); ++i)
        if (m_values[i] == value) {
            index = static_cast<unsigned>(i);
            return 1;
        }
    index = 0xFFFFFFFFu;
    return 0;
}

// Selects the first item that holds the value. If there is none, the old selection is not kept: -1
// goes to the platform, index becomes 0xFFFFFFFF and the result is 0.
short kvoBaseListControl::SetCurItemByUserData(unsigned value, unsigned& index) {
    if (!GetItemByUserData(value, index, 0xFFFFFFFFu)) {
        index = 0xFFFFFFFFu;
        if (m_sysObj) SYS_SetCurDropDownItem(m_sysObj, static_cast<short>(-1));
        return 0;
    }
    return m_sysObj ? SYS_SetCurDropDownItem(m_sysObj, static_cast<short>(index)) : 0;
}

// Moves data both ways between the control and the bound variables. The kEvDlgOver event carries
// the variables into the control, and a selection change carries the item from the event back into
// the variables.
short kvoBaseListControl::_HandleEvent(kvoDialog*, kvoEvent& event) {
    if (event.m_group == 1 && event.m_reason == kEvDlgOver) {
        // A bound user value wins over a bound index. When its item is found, the bound index is
        // brought into line, so the two variables name the same item.
        if (KeepsUserValues() && m_boundValue) {
            unsigned index = 0;
            if (SetCurItemByUserData(*m_boundValue, index)) {
                if (m_boundIndex) *m_boundIndex = index;
                return 1;
            }
        }
        // Reached when there is no usable user value. An index that the control refuses falls back
        // to item 0.
        if (m_boundIndex && !_SetCurItem(*m_boundIndex)) _SetCurItem(0u);
        return 1;
    }
    if (event.m_group == 14 && event.m_reason == kEvSelChange) {
        // Group and reason alone do not prove the class of the event, so the item fields are read
        // only after this cast has succeeded.
        auto* e = dynamic_cast<kvoEventBaseList*>(&event);
        if (!e) return 0;
        // Each variable is updated on its own: a list that keeps no user values still reports the
        // index.
        if (e->m_hasCurItem && m_boundIndex) *m_boundIndex = e->m_curItem;
        if (e->m_hasUserData && m_boundValue) *m_boundValue = e->m_userData;
    }
    // A selection change also ends here, so its result is 0 even though the bound variables were
    // updated.
    return 0;
}

// Bit 0x1 of the flags fixes for the control's lifetime whether several items can be selected.
// Without a dialog no platform list is created, and the item methods then return 0.
kvoListControl::kvoListControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                               unsigned style)
    : kvoBaseListControl(dialog, kvoTypeList, id, flags), m_multiple(flags & 0x1) {
    if (dialog) m_sysObj = SYS_CreateList(dialog->GetSysObj(), id, rect, flags, style);
}

short kvoListControl::_AddItem(unsigned index, const char* text) {
    // The append index 0xFFFFFFFF becomes -1 when narrowed to short. A null text is added as an
    // empty item.
    return m_sysObj ? SYS_AddListItem(m_sysObj, static_cast<short>(index), text ? text : "") : 0;
}
short kvoListControl::_SetCurItem(unsigned index) {
    // A current item exists only in a single-selection list; with multiple selection the
    // SelectItem and ItemIsSelected calls take over, and those refuse a single-selection list.
    return m_sysObj && !m_multiple ? SYS_SetCurListItem(m_sysObj, static_cast<short>(index)) : 0;
}
short kvoListControl::_SetCurItem(const char* text) {
    return m_sysObj && !m_multiple && text ? SYS_SetCurListItem(m_sysObj, text) : 0;
}
// A return of 1 does not mean that something is selected: when the platform reports -1, index and
// buffer stay untouched. Callers therefore preset them and check afterwards.
short kvoListControl::_GetCurItem(unsigned* index, char* buffer, short size) {
    if (!m_sysObj || m_multiple) return 0;
    short i = -1;
    char text[256] = {};
    if (!SYS_GetCurListItem(m_sysObj, &i, text, 1)) return 0;
    if (i >= 0 && index) *index = static_cast<unsigned>(i);
    // The size is tested before the cast, since a negative short would turn into a huge unsigned
    // length.
    if (i >= 0 && buffer && size > 0) STR_NZCopy(buffer, text, static_cast<unsigned>(size));
    return 1;
}
// The index is fetched and dropped. With nothing selected the buffer keeps what the caller put
// there.
short kvoListControl::_GetCurItem(char* buffer, short size) {
    unsigned index = 0;
    return _GetCurItem(&index, buffer, size);
}
short kvoListControl::_DeleteItem(unsigned index) {
    return m_sysObj ? SYS_DelListItem(m_sysObj, static_cast<short>(index)) : 0;
}
short kvoListControl::_Reset() {
    return m_sysObj ? SYS_ResetList(m_sysObj) : 0;
}
short kvoListControl::SelectItem(unsigned index, short on) {
    return m_sysObj && m_multiple ? SYS_SelectListItem(m_sysObj, static_cast<short>(index), on) : 0;
}
short kvoListControl::SelectItem(const char* text, short on) {
    return m_sysObj && m_multiple && text ? SYS_SelectListItem(m_sysObj, text, on) : 0;
}
short kvoListControl::ItemIsSelected(unsigned index, short* selected) const {
    return m_sysObj && m_multiple
               ? SYS_ListItemIsSelected(m_sysObj, static_cast<short>(index), selected)
               : 0;
}
short kvoListControl::ItemIsSelected(const char* text, short* selected) const {
    return m_sysObj && m_multiple && text ? SYS_ListItemIsSelected(m_sysObj, text, selected) : 0;
}
short kvoListControl::GetItemCount(unsigned* count) const {
    short n = 0;
    if (!m_sysObj || !SYS_GetListItemCount(m_sysObj, &n)) return 0;
    if (count) *count = static_cast<unsigned>(n);
    return 1;
}
short kvoListControl::GetItem(unsigned index, char* buffer, short size) const {
    return m_sysObj ? SYS_GetListItem(m_sysObj, static_cast<short>(index), buffer, size) : 0;
}
short kvoListControl::GetItem(const char* text, unsigned* index) const {
    (void)index;
    return m_sysObj ? SYS_FindListItem(m_sysObj, text) : 0;
}
short kvoListControl::GetItemSize(unsigned index, short* length) const {
    (void)index;
    short h = 0;
    return m_sysObj ? SYS_GetListItemSize(m_sysObj, length, &h) : 0;
}
short kvoListControl::SetTopItem(unsigned index) {
    return m_sysObj ? SYS_SetTopListItem(m_sysObj, static_cast<short>(index)) : 0;
}
short kvoListControl::GetTopItem(unsigned* index) const {
    short top = 0;
    if (!m_sysObj || !SYS_GetTopListItem(m_sysObj, &top)) return 0;
    if (index) *index = static_cast<unsigned>(top);
    return 1;
}
short kvoListControl::GetItemBounds(kvoRect& rect, unsigned index) const {
    return m_sysObj ? SYS_GetListItemBounds(m_sysObj, &rect, static_cast<short>(index)) : 0;
}
short kvoListControl::GetItemFromPoint(const kvoPoint& p, unsigned* index, short global, char* text,
                                       short size) const {
    (void)text;
    (void)size;
    short i = -1;
    if (!m_sysObj || !SYS_GetItemFromPoint(m_sysObj, p, &i, global)) return 0;
    if (index) *index = static_cast<unsigned>(i);
    return 1;
}

kvoDropDownControl::kvoDropDownControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                       const kvoRect& rect, const char* fontName, short fontSize,
                                       short fontStyle)
    : kvoBaseListControl(dialog, kvoTypeDropList, id, flags) {
    // Leaves the control without a platform object; the item methods below test for that and
    // return 0.
    if (!dialog) return;
    m_sysObj =
        SYS_CreateDropDown(dialog->GetSysObj(), id, rect, flags, fontName, fontSize, fontStyle);
    if (m_sysObj && fontName) SetFont(fontName, fontSize, fontStyle);
}

short kvoDropDownControl::_AddItem(unsigned index, const char* text) {
    return m_sysObj ? SYS_AddDropDownItem(m_sysObj, static_cast<short>(index), text ? text : "")
                    : 0;
}
short kvoDropDownControl::_SetCurItem(unsigned index) {
    return m_sysObj ? SYS_SetCurDropDownItem(m_sysObj, static_cast<short>(index)) : 0;
}
short kvoDropDownControl::_SetCurItem(const char* text) {
    return m_sysObj && text ? SYS_SetCurDropDownItem(m_sysObj, text) : 0;
}
short kvoDropDownControl::_GetCurItem(unsigned* index, char* buffer, short size) {
    if (!m_sysObj) return 0;
    short i = -1;
    char text[256] = {};
    if (!SYS_GetCurDropDownItem(m_sysObj, &i, text, 1, nullptr)) return 0;
    // Unlike the list box, this writes the index even when nothing is selected: -1 arrives at the
    // caller as 0xFFFFFFFF.
    if (index) *index = static_cast<unsigned>(i);
    if (buffer && size > 0) STR_NZCopy(buffer, text, static_cast<unsigned>(size));
    return 1;
}
short kvoDropDownControl::_GetCurItem(char* buffer, short size) {
    unsigned index = 0;
    return _GetCurItem(&index, buffer, size);
}
short kvoDropDownControl::_DeleteItem(unsigned index) {
    return m_sysObj ? SYS_DelDropDownItem(m_sysObj, static_cast<short>(index)) : 0;
}
short kvoDropDownControl::_Reset() {
    return m_sysObj ? SYS_ResetDropDown(m_sysObj) : 0;
}

kvoListPgMgrControl::kvoListPgMgrControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                         const kvoRect& listRect, const kvoRect& pageRect,
                                         short activateFlag)
    : kvoListControl(dialog, id, flags, listRect, 0), m_pages(dialog, pageRect, activateFlag) {}

// The page enters the manager before its tag line enters the list, so a page the manager refuses
// gets no item. The tag line is the link between the two: selecting an item later finds the page
// by this text.
short kvoListPgMgrControl::AddItem(kvoCtlPage* page) {
    if (!page || !m_pages.AddPage(page)) return 0;
    return kvoBaseListControl::AddItem(page->GetTagLine(nullptr, 0), 0);
}

short kvoListPgMgrControl::AddItem(unsigned pageId, const char* tagLine, unsigned userData) {
    return AddItem(new kvoCtlPage(pageId, tagLine, userData));
}

// Derives the page id from the item count: the first item of an empty list gets id 1, the next one
// 2.
short kvoListPgMgrControl::AddItem(const char* tagLine, unsigned userData) {
    unsigned count = 0;
    if (!GetItemCount(&count)) return 0;
    return AddItem(count + 1, tagLine, userData);
}

// Selects the list item first and switches the page only if that worked, so a refused selection
// leaves the active page alone. A list with multiple selection refuses here, since it has no
// current item.
short kvoListPgMgrControl::SetCurItem(unsigned pageId) {
    kvoCtlPage* page = m_pages.FindPage(pageId);
    if (!page || !kvoBaseListControl::SetCurItem(page->GetTagLine(nullptr, 0))) return 0;
    return m_pages.ActivatePage(pageId) != nullptr;
}

short kvoListPgMgrControl::SetCurItem(const char* tagLine) {
    kvoCtlPage* page = m_pages.FindPage(tagLine);
    // The base class must be named: an unqualified call would pick this same method and recurse
    // without end.
    if (!page || !kvoBaseListControl::SetCurItem(tagLine)) return 0;
    return m_pages.ActivatePage(page->GetId()) != nullptr;
}

short kvoListPgMgrControl::GetCtlPageRect(kvoRect& rect, short inDialog) const {
    m_pages.GetClientRect(rect);
    // Without inDialog the rectangle is moved to the origin, for callers that need coordinates
    // relative to the page area.
    if (!inDialog) rect.OffsetTo(0, 0);
    return 1;
}

short kvoListPgMgrControl::DispatchEvent(unsigned id, kvoEvent& event) {
    // The list's own id means the user worked the list, which may switch the page; other ids
    // belong to controls handled by the page manager.
    if (id == m_id) return evtListPageMgr(id, event);
    return m_pages.DispatchEvent(id, event);
}

short kvoListPgMgrControl::evtListPageMgr(unsigned, kvoEvent& event) {
    if (event.m_reason != kEvSelChange) return 0;
    char text[129] = {};
    // The text stays empty when nothing is selected, and then the active page is kept. The event
    // counts as handled in either case.
    if (kvoBaseListControl::GetCurItem(text, sizeof text) && text[0]) SetCurItem(text);
    event.SetHandled();
    return 1;
}

short kvoListPgMgrControl::RestoreSettings() {
    _RestoreIter it;
    return m_pages.IteratePages(it, nullptr);
}
short kvoListPgMgrControl::SaveSettings() {
    _SaveIter it;
    return m_pages.IteratePages(it, nullptr);
}
short kvoListPgMgrControl::FactorySettings() {
    _FactoryIter it;
    return m_pages.IteratePages(it, nullptr);
}
// With all set, the pages are reverted through the iterator; otherwise just the active page is,
// and the result is 0 if there is none.
short kvoListPgMgrControl::RevertSettings(short all) {
    if (all) {
        _RevertIter it;
        return m_pages.IteratePages(it, nullptr);
    }
    if (kvoCtlPage* p = m_pages.ActivePage()) return p->RevertSettings();
    return 0;
}
