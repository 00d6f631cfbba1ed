// Sliders, tab sets and tab pages, static controls.

#include "interaction/ui/ctrlslider.h"

#include "foundation/base/strutil.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <cmath>

kvoSliderControl::kvoSliderControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                   const kvoRect& rect)
    : kvoControl(dialog, kvoTypeSlider, id, flags) {
    // Without a dialog there is no platform slider. The range fields still work for mapping and
    // checking values, while reading or setting the position returns 0.
    if (!dialog) return;
    m_sysObj = SYS_CreateSlider(dialog->GetSysObj(), id, rect, flags);
    if (m_sysObj) {
        // Gives the platform the default range 0 to 10000 from the members; the steps of 100 and
        // 1000 are then one and ten percent of it.
        SYS_SetSliderRange(m_sysObj, m_min, m_max);
        SYS_SetSliderIncrs(m_sysObj, 100, 1000);
    }
}

short kvoSliderControl::SetMinMax(unsigned short minimum, unsigned short maximum) {
    // An empty range is refused because the mapping to doubles divides by m_max - m_min.
    if (minimum >= maximum) return 0;
    // The platform is asked before the fields change, so a refusal leaves both sides with the old
    // range. The range of doubles is not touched here.
    if (m_sysObj && !SYS_SetSliderRange(m_sysObj, minimum, maximum)) return 0;
    m_min = minimum;
    m_max = maximum;
    return 1;
}

// Spreads the doubles over the positions 0 to steps, which makes steps + 1 positions. With -1.0,
// 1.0 and 200 steps, the value 0.5 lands on position 150.
short kvoSliderControl::SetMinMax(double minimum, double maximum, unsigned short steps) {
    // Written as a negation so that a NaN limit is refused too.
    if (!(minimum < maximum) || steps == 0) return 0;
    if (m_sysObj && !SYS_SetSliderRange(m_sysObj, 0, steps)) return 0;
    m_min = 0;
    m_max = steps;
    m_vMin = minimum;
    m_vMax = maximum;
    return 1;
}

short kvoSliderControl::GetMinMax(unsigned short& minimum, unsigned short& maximum) const {
    return m_sysObj ? SYS_GetSliderRange(m_sysObj, &minimum, &maximum) : 0;
}

// The result says whether the value can be used, while outside says whether it lay out of range
// before clamping. In a range of 0 to 100, 150 becomes 100 with outside set and a result of 1;
// with clamping off it stays 150 and the result is 0.
short kvoSliderControl::ValInRange(unsigned short& value, short* outside) const {
    const bool out = value < m_min || value > m_max;
    if (outside) *outside = out;
    if (!out) return 1;
    if (!m_clamp) return 0;
    value = value < m_min ? m_min : m_max;
    return 1;
}

short kvoSliderControl::ValInRange(double& value, short* outside) const {
    const bool in = value >= m_vMin && value <= m_vMax;
    if (outside) *outside = !in;
    if (in) return 1;
    if (!m_clamp) return 0;
    value = value < m_vMin ? m_vMin : m_vMax;
    return 1;
}

// Expects a value already inside the range, as SetValue ensures; outside it the cast could
// overflow. The fraction is cut off, not rounded: on positions 0 to 200 for -1.0 to 1.0, the value
// 0.999 gives 199.9 and so 199.
unsigned short kvoSliderControl::MapDFloatToUInt16(double& value) const {
    return static_cast<unsigned short>(
        m_min + std::trunc((m_max - m_min) * (value - m_vMin) / (m_vMax - m_vMin)));
}

double kvoSliderControl::MapUInt16ToDFloat(unsigned short value) const {
    // The two ends are returned as stored, so rounding in the formula cannot move them off the
    // exact limits.
    if (value == m_min) return m_vMin;
    if (value == m_max) return m_vMax;
    return (m_vMax - m_vMin) * (value - m_min) / (m_max - m_min) + m_vMin;
}

// The value is a copy, so a clamped value reaches the platform but not the caller; outside is the
// way to learn of it.
short kvoSliderControl::SetValue(unsigned short value, short* outside) {
    if (!ValInRange(value, outside)) return 0;
    return m_sysObj ? SYS_SetSliderValue(m_sysObj, value) : 0;
}

short kvoSliderControl::SetValue(double value, short* outside) {
    if (!ValInRange(value, outside) || !(m_vMax > m_vMin)) return 0;
    // Called without outside, since the check on the double has already filled it and the mapped
    // position would no longer show that the value was out of range.
    return SetValue(MapDFloatToUInt16(value));
}

short kvoSliderControl::GetValue(unsigned short& value) const {
    return m_sysObj ? SYS_GetSliderValue(m_sysObj, &value) : 0;
}

// Does not return exactly what was set, because setting cuts to a whole position. With the default
// ranges 0.12345 is stored as position 1234 and comes back as about 0.1234.
short kvoSliderControl::GetValue(double& value) const {
    unsigned short v = 0;
    if (!GetValue(v)) return 0;
    value = MapUInt16ToDFloat(v);
    return 1;
}

unsigned short kvoSliderControl::ToUnits(double v) const {
    const double units = std::trunc(v / (m_vMax - m_vMin) * (m_max - m_min + 1));
    // Catches negative distances and, through the negated test, NaN. The next line caps large
    // values, so the cast stays in range.
    if (!(units >= 0)) return 0;
    return units > 65535 ? 65535 : static_cast<unsigned short>(units);
}

short kvoSliderControl::SetStepIncr(unsigned short step) {
    // An increment must be smaller than the number of positions: a range of 0 to 100 has 101 of
    // them and accepts at most 100.
    if (step >= m_max - m_min + 1 || !m_sysObj) return 0;
    // The slot of the page increment gets 0xFFFF here; SetPageIncr does the same with the step
    // slot.
    return SYS_SetSliderIncrs(m_sysObj, step, 0xFFFF);
}

short kvoSliderControl::SetPageIncr(unsigned short page) {
    if (page >= m_max - m_min + 1 || !m_sysObj) return 0;
    return SYS_SetSliderIncrs(m_sysObj, 0xFFFF, page);
}

unsigned short kvoSliderControl::GetStepIncr() const {
    unsigned short step = 0, page = 0;
    if (m_sysObj) SYS_GetSliderIncrs(m_sysObj, &step, &page);
    return step;
}

unsigned short kvoSliderControl::GetPageIncr() const {
    unsigned short step = 0, page = 0;
    if (m_sysObj) SYS_GetSliderIncrs(m_sysObj, &step, &page);
    return page;
}

short kvoSliderControl::GetStepIncr(double& step) const {
    unsigned short s = 0, p = 0;
    const short r = m_sysObj ? SYS_GetSliderIncrs(m_sysObj, &s, &p) : 0;
    // Reverses ToUnits with the same count of positions, so the two must change together. 1000
    // units in the default range come back as 1000 / 10001, slightly below 0.1.
    step = (m_vMax - m_vMin) * s / (m_max - m_min + 1);
    return r;
}

short kvoSliderControl::GetPageIncr(double& page) const {
    unsigned short s = 0, p = 0;
    const short r = m_sysObj ? SYS_GetSliderIncrs(m_sysObj, &s, &p) : 0;
    page = (m_vMax - m_vMin) * p / (m_max - m_min + 1);
    return r;
}

kvoTabSetControl::kvoTabSetControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                   const kvoRect& rect)
    : kvoControl(dialog, kvoTypeTabSet, id, flags) {
    if (dialog) m_sysObj = SYS_CreateTabSet(dialog->GetSysObj(), id, rect, flags);
}

kvoTabPgMgrControl::kvoTabPgMgrControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                       const kvoRect& rect, short activateFlag)
    : kvoTabSetControl(dialog, id, flags, rect),
      m_pages(new kvoCtlPageMgr(dialog, rect, activateFlag)) {
    kvoRect client;
    // The manager starts with the full rectangle of the control and is narrowed to the area inside
    // the tabs once the platform can tell it.
    if (m_sysObj && SYS_GetTabClient(m_sysObj, &client)) m_pages->SetClientRect(client);
}

kvoTabPgMgrControl::~kvoTabPgMgrControl() {
    // The pages still listed in m_owned are not deleted here, since the manager deletes the ones
    // it holds and they would be freed twice.
    delete m_pages;
}

short kvoTabPgMgrControl::AddTab(kvoCtlPage* page, short owned) {
    if (!page) return 0;
    short ok = m_pages->AddPage(page);
    // Ownership is noted only for a page the manager accepted, so a later reset does not delete
    // one it never took.
    if (ok && owned) m_owned.push_back(page);
    // The platform call stands left of the && so that it runs even when ok is already 0.
    ok = SYS_AddTabItem(m_sysObj, 0, page->GetTagLine(nullptr, 0)) && ok;
    kvoRect client;
    if (m_sysObj && SYS_GetTabClient(m_sysObj, &client))
        m_pages->SetOrigin(kvoPoint(client.left, client.top));
    else
        ok = 0;
    return ok;
}

short kvoTabPgMgrControl::AddTab(unsigned pageId, const char* tagLine, unsigned userData) {
    return AddTab(new kvoCtlPage(pageId, tagLine, userData));
}

short kvoTabPgMgrControl::AddTab(const char* tagLine, unsigned userData) {
    short count = 0;
    if (!m_sysObj || !SYS_GetTabCount(m_sysObj, &count)) return 0;
    // Until the first tab arrives the platform shows placeholders, which are no pages.
    if (m_pages->PageCount() == 0) count = 0;
    // Ids follow the tab count: the first page gets 1, and with two tabs present the next gets 3.
    return AddTab(static_cast<unsigned>(count + 1), tagLine, userData);
}

// Selects the tab by the page's tag line and then activates the page. If the platform refuses the
// tab, the page shown before stays active.
short kvoTabPgMgrControl::SetCurTab(unsigned pageId) {
    kvoCtlPage* page = m_pages->FindPage(pageId);
    if (!page || !SYS_SetCurTabItem(m_sysObj, page->GetTagLine(nullptr, 0))) return 0;
    return m_pages->ActivatePage(pageId) != nullptr;
}

short kvoTabPgMgrControl::SetCurTab(const char* tagLine) {
    kvoCtlPage* page = m_pages->FindPage(tagLine);
    if (!page || !SYS_SetCurTabItem(m_sysObj, tagLine)) return 0;
    return m_pages->ActivatePage(page->GetId()) != nullptr;
}

void kvoTabPgMgrControl::Reset() {
    // The tab set owns its pages: they go with the reset, after their controls slid back.
    m_pages->Reset();
    kvoRect client;
    m_pages->GetClientRect(client);
    // Must come after the manager's reset, which lets go of the pages; deleting them earlier would
    // leave it with dangling pointers. Pages added with owned 0 are not in this list.
    for (kvoCtlPage* p : m_owned)
        delete p;
    m_owned.clear();
    if (m_sysObj) SYS_DelTabItem(m_sysObj, 0);
}

short kvoTabPgMgrControl::RestoreSettings() {
    _RestoreIter it;
    return m_pages->IteratePages(it, nullptr);
}
short kvoTabPgMgrControl::SaveSettings() {
    _SaveIter it;
    return m_pages->IteratePages(it, nullptr);
}
short kvoTabPgMgrControl::RevertSettings(short all) {
    // Nonzero goes through the pages with the iterator; zero reverts the active page alone and
    // returns 0 when there is none.
    if (all) {
        _RevertIter it;
        return m_pages->IteratePages(it, nullptr);
    }
    if (kvoCtlPage* p = m_pages->ActivePage()) return p->RevertSettings();
    return 0;
}

// Handles two kinds of event: a tab change brings the matching page to the front, and two reasons
// of group 0 are passed on to the active page.
short kvoTabPgMgrControl::evtTabPageMgr(unsigned, kvoEvent& event) {
    if (event.m_reason == kEvTabChanged) {
        char title[129] = {};
        char work[256] = {};
        short n = 0;
        // The platform has already changed the tab, so its title is read back and used to find the
        // page. The result stays 0 and the event is not marked as handled.
        if (SYS_GetCurTabItem(m_sysObj, &n, work) && work[0]) {
            STR_NZCopy(title, work, sizeof title);
            SetCurTab(title);
        }
        return 0;
    }
    if (event.m_group == 0 && (event.m_reason == 1 || event.m_reason == 2)) {
        // Sent under the page's own id, which is how the manager can tell it from an event for a
        // control. It is marked as handled even when no page is active.
        if (kvoCtlPage* p = m_pages->ActivePage()) DispatchEvent(p->GetId(), event);
        event.SetHandled();
        return 1;
    }
    return 0;
}

kvoTextControl::kvoTextControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* text,
                               const kvoRect& rect)
    : kvoControl(dialog, kvoTypeText, id, flags) {
    // A null text gives an empty label, as the group box does with its title.
    if (dialog) m_sysObj = SYS_CreateText(dialog->GetSysObj(), id, rect, text ? text : "", flags);
}

kvoGroupControl::kvoGroupControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* title,
                                 const kvoRect& rect)
    : kvoControl(dialog, kvoTypeGroupBox, id, flags) {
    if (dialog)
        m_sysObj = SYS_CreateGroup(dialog->GetSysObj(), id, rect, title ? title : "", flags);
}

kvoBoxControl::kvoBoxControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect)
    : kvoControl(dialog, kvoTypeBox, id, flags) {
    if (dialog) m_sysObj = SYS_CreateBox(dialog->GetSysObj(), id, rect, flags);
}

kvoBitmapControl::kvoBitmapControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                   const kvoRect& rect, long pictureId)
    : kvoControl(dialog, kvoTypeBitmap, id, flags), m_picId(static_cast<unsigned>(pictureId)) {
    if (dialog)
        m_sysObj =
            SYS_CreateBitmap(dialog->GetSysObj(), id, rect, static_cast<short>(pictureId), flags);
}

kvoBitmapControl::~kvoBitmapControl() {
    SYS_DestroyBitmap(static_cast<long>(m_picId));
    m_picId = 0;
}
