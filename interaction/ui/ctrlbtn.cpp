// Buttons: creation, variable binding, drawn faces, pop boxes and the merge protocol.

#include "interaction/ui/ctrlbtn.h"

#include "interaction/dialogs/popupmgr.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/btnface.h"

// The base class gets the flags without bits 0x6, while the system button gets them in full. The
// cancel id also adds kSysPushBtnEscape. Without a dialog no system button is made.
kvoPushBtnControl::kvoPushBtnControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                     const char* caption, const kvoRect& rect)
    : kvoControl(dialog, kvoTypePushBtn, id, flags & ~0x6u) {
    if (dialog)
        m_sysObj = SYS_CreatePushBtn(dialog->GetSysObj(), id, rect, caption ? caption : "",
                                     id == kvoIdCancel ? flags | kSysPushBtnEscape : flags);
}

// The protected base constructor creates no system button, so the one made here is the only one.
// It has no caption, since its face is drawn on paint events.
kvoDrawnBtnControl::kvoDrawnBtnControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                       const kvoRect& rect)
    : kvoPushBtnControl(dialog, id, (flags & ~0x2u) | kvoFlagDrawnBtn) {
    if (dialog)
        m_sysObj =
            SYS_CreatePushBtn(dialog->GetSysObj(), id, rect, "", (flags & ~0x2u) | kvoFlagDrawnBtn);
}

// Answers 1 only when the picture really changes. The same id, zero or a negative id is refused
// without a repaint.
short kvoBitmapBtnControl::SetPicId(long id) {
    if (id <= 0 || id == m_picId) return 0;
    m_picId = static_cast<int>(id);
    if (m_sysObj) SYS_InvalidateRect(m_sysObj, 1);
    return 1;
}

short kvoBitmapBtnControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    if (event.m_group != 5 || event.m_reason != kEvPushPaint) return 0;
    auto& e = static_cast<kvoEventPushBtn&>(event);
    const bool pressed = (e.m_state & 0x2) != 0;
    kvoRect r = e.m_bounds;
    r.right = static_cast<short>(r.right - 1);
    r.bottom = static_cast<short>(r.bottom - 1);
    if (dialog) SYS_SetDialogPort(dialog->GetSysObj());
    POPUP_DrawButtonEx(r, pressed ? 140u : 148u);
    if (m_picId) {
        r.InsetBy(2, 2, 1);
        // The picture moves by one right and down while pressed, so that it seems to sink with the
        // frame.
        if (pressed) r.OffsetBy(1, 1);
        G2D_drawpicture(16, r.left, r.top, r.right, r.bottom, -m_picId, false);
    }
    event.SetHandled();
    return 1;
}

// The box starts with whatever the grid has selected at this moment. The grid is only pointed to,
// so it must outlive the box.
kvoPopBoxControl::kvoPopBoxControl(kvoDialog* dialog, unsigned id, kvoPopupMgrDlg& grid,
                                   const kvoRect& rect, short cursorId, unsigned flags)
    : kvoDrawnBtnControl(dialog, id, flags, rect), m_grid(&grid), m_cmdId(grid.GetSelCmdId()),
      m_cursorId(cursorId) {}

short kvoPopBoxControl::SetCmdId(unsigned id) {
    m_grid->SetSelCmdId(id);
    // The id is read back from the grid rather than taken from the argument, so the box shows what
    // the grid really has selected.
    m_cmdId = m_grid->GetSelCmdId();
    SetRedraw(1);
    return 1;
}

short kvoPopBoxControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    if (event.m_group == 5 && event.m_reason == kEvPushPaint) {
        auto& e = static_cast<kvoEventPushBtn&>(event);
        if (kvoPopupItem* item = m_grid->FindItem(m_cmdId, nullptr)) {
            if (dialog) SYS_SetCurrentDialogWindow(dialog->GetSysObj(), 1);
            item->Paint(e.m_bounds, 0, (e.m_state & 0x2) ? 4u : 2u);
        }
        // The paint event counts as handled even when the grid has no item for the command; the
        // face is then not drawn here.
        event.SetHandled();
        return 1;
    }
    if (event.m_group == 5 && event.m_reason == kEvPushClick) return _HandleActivate(event);
    if (event.m_group == 5 && event.m_reason == 0x501) {
        event.SetHandled();
        return 1;
    }
    if (event.m_group == 0 && event.m_reason == 1 && (event.m_metaFlags & kvoEvtSetCursor)) {
        SYS_SetCursor(0);
        SYS_SetCursor(m_cursorId);
        // With cursor id 0 the event is not marked handled, although the method still answers 1.
        if (m_cursorId) event.SetHandled();
        return 1;
    }
    return 0;
}

// Opens the grid and reports to the parent in a fixed order: 0xA01 before it opens, 0xA00 only if
// another command was picked, and 0xA02 at the end even if nothing changed. Without a parent
// dialog nothing is sent.
short kvoPopBoxControl::_HandleActivate(kvoEvent& event) {
    auto* parent = static_cast<kvoDialog*>(GetParentDlg());
    if (!parent) return 0;
    kvoEventPopBox opening(0xA01, m_cmdId, this);
    parent->DispatchEvent(m_id, opening);
    parent->Disable();
    // The grid is set to this box's command first, because the test after Manage compares the two.
    // A selection left over from another use of the grid would otherwise pass for a new choice.
    m_grid->SetSelCmdId(m_cmdId);
    m_grid->kvoUserObj::Move(event.m_pos, 1);
    if (m_grid->Manage() && m_grid->GetSelCmdId() != m_cmdId) {
        m_cmdId = m_grid->GetSelCmdId();
        kvoEventPopBox changed(0xA00, m_cmdId, this);
        parent->DispatchEvent(m_id, changed);
        SetRedraw(1);
    }
    // The parent is enabled again before 0xA02 goes out, so its handler works with an enabled
    // dialog.
    parent->Enable(1);
    kvoEventPopBox closed(0xA02, m_cmdId, this);
    parent->DispatchEvent(m_id, closed);
    event.SetHandled();
    return 1;
}

namespace {

// The mixed state is 2; a platform that keeps it as -1 is understood too.
bool IsMixed(short state) {
    return state == 2 || state == -1;
}
// Writes 2 and reads it back; only if the box does not then report a mixed state is -1 written
// instead.
short SetMixed(unsigned handle) {
    SYS_SetCheckBtnState(handle, 2);
    if (!IsMixed(SYS_GetCheckBtnState(handle))) SYS_SetCheckBtnState(handle, -1);
    return 1;
}
short SetBoxState(unsigned handle, short state) {
    return state == 2 ? SetMixed(handle) : SYS_SetCheckBtnState(handle, state);
}

} // namespace

// The variable is bound but not read here. The box first shows it at kEvDlgOver, or earlier
// through SyncWithBoolVar.
kvoCheckBtnControl::kvoCheckBtnControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                       const char* caption, const kvoRect& rect, short* variable)
    : kvoControl(dialog, kvoTypeCheckBtn, id, flags), m_var(variable) {
    if (dialog)
        m_sysObj = SYS_CreateCheckBtn(dialog->GetSysObj(), id, rect, caption ? caption : "", flags);
}

// Without a system button this test and the two below all answer 0, so a 0 here does not prove
// that the box is unchecked.
short kvoCheckBtnControl::IsChecked() const {
    return m_sysObj && SYS_GetCheckBtnState(m_sysObj) == 1;
}
short kvoCheckBtnControl::IsUnchecked() const {
    return m_sysObj && SYS_GetCheckBtnState(m_sysObj) == 0;
}
short kvoCheckBtnControl::IsUnknown() const {
    return m_sysObj && IsMixed(SYS_GetCheckBtnState(m_sysObj));
}

// The variable takes the value as given, even when there is no system button and the answer is 0.
// The box itself shows -1 as mixed, 0 as unchecked and anything else as checked, so 2 gives a
// checked box.
short kvoCheckBtnControl::SetChecked(short value) {
    if (m_var) *m_var = value;
    if (!m_sysObj) return 0;
    return SetBoxState(m_sysObj, value == -1 ? 2 : value ? 1 : 0);
}

// A new variable is shown at once, while null unbinds and leaves the box as it is. The variable
// must stay alive as long as it is bound.
short kvoCheckBtnControl::SetBoolVar(short* variable) {
    m_var = variable;
    if (variable) SetChecked(*variable);
    return 1;
}

// Data flows both ways: kEvDlgOver copies the variable to the box, and a click copies the box back
// as 1 or 0.
short kvoCheckBtnControl::_HandleEvent(kvoDialog*, kvoEvent& event) {
    if (!m_var) return 0;
    if (event.m_group == 1 && event.m_reason == kEvDlgOver) {
        SetChecked(*m_var);
    } else if (event.m_group == 6 && event.m_reason == kEvCheckClick) {
        *m_var = IsChecked() ? 1 : 0;
        event.SetHandled();
    }
    return 1;
}

kvoBoolChkBtnControl::kvoBoolChkBtnControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                           const char* caption, const kvoRect& rect)
    : kvoCheckBtnControl(dialog, id, flags, caption, rect, nullptr) {
    // SetChecked therefore writes straight into m_current. The pointer leads into this very
    // object, so a plain copy of the control would still point at the first one.
    m_var = &m_current;
}

short kvoBoolChkBtnControl::ResetVal() {
    m_mergeCnt = 0;
    m_ambiguous = 0;
    m_merged = 0;
    m_current = 0;
    return 1;
}

// Merging 1 and 1 keeps 1. A following 0 sets the ambiguous mark and stores -1 in both values, and
// later calls only raise the count.
short kvoBoolChkBtnControl::MergeVal(short value) {
    ++m_mergeCnt;
    if (m_mergeCnt == 1) {
        m_ambiguous = 0;
        m_merged = m_current = value;
    } else if (!m_ambiguous && value != m_current) {
        m_ambiguous = 1;
        m_merged = m_current = -1;
    }
    return m_ambiguous;
}

// A click after a mixed merge gives 0 or 1 against a merged -1, so it counts as a change. With the
// answer 0 the value may be that -1, so write it back to the objects only on 1.
short kvoBoolChkBtnControl::ValChanged(short& value) const {
    if (!m_ambiguous && m_current != m_merged) {
        value = m_current;
        return 1;
    }
    value = m_merged;
    return 0;
}

short kvoBoolChkBtnControl::ManageVal() {
    if (!m_sysObj) return 0;
    // SetBoxState is used rather than SetChecked, which would overwrite m_current through m_var.
    return SetBoxState(m_sysObj, m_ambiguous ? 2 : m_current ? 1 : 0);
}

short kvoBoolChkBtnControl::ActivateVal() {
    return m_mergeCnt > 0 ? Show(1) : 0;
}

short kvoBoolChkBtnControl::_CtrlPgActivate(short show) {
    return Show(show && m_mergeCnt > 0 ? 1 : 0);
}

short kvoBoolChkBtnControl::_HandleEvent(kvoDialog*, kvoEvent& event) {
    if (event.m_group == 6 && event.m_reason == kEvCheckClick) {
        // A click can leave the box in its mixed state. It is then made unchecked, so that the
        // user's choice is always a plain 0 or 1.
        if (IsUnknown()) SYS_SetCheckBtnState(m_sysObj, 0);
        m_current = IsChecked() ? 1 : 0;
        m_ambiguous = 0;
        event.SetHandled();
        return 1;
    }
    if (event.m_group == 1 && event.m_reason == kEvDlgOver) return ManageVal();
    return 0;
}

kvoRadioBtnControl::kvoRadioBtnControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                       const char* caption, const kvoRect& rect)
    : kvoControl(dialog, kvoTypeRadioBtn, id, flags) {
    if (dialog)
        m_sysObj = SYS_CreateRadioBtn(dialog->GetSysObj(), id, rect, caption ? caption : "", flags);
}

short kvoRadioBtnControl::IsChecked() const {
    return m_sysObj && SYS_GetRadioBtnState(m_sysObj) != 0;
}

short kvoRadioBtnControl::SetChecked(short on) {
    return m_sysObj ? SYS_SetRadioBtnState(m_sysObj, on) : 0;
}

// Clicks are taken only once the button belongs to a set. The set just records the id here; it
// does not touch the other buttons.
short kvoRadioBtnControl::_HandleEvent(kvoDialog*, kvoEvent& event) {
    if (!m_set || event.m_group != 7 || event.m_reason != kEvRadioClick) return 0;
    m_set->NotifySelectChange(this);
    event.SetHandled();
    return 1;
}

short kvoRadioBtnControl::_CtrlPgManage() {
    if (m_set) m_set->NotifyCtrlPgManage(this);
    return 1;
}

short kvoRadioBtnControl::_CtrlPgActivate(short show) {
    if (m_set) m_set->NotifyCtrlPgActivate(this, show);
    return Show(show);
}

short kvoRadioBtnControl::_CtrlPgReset() {
    if (m_set) m_set->NotifyCtrlPgReset(this);
    return 1;
}

// Null and a button already in this set are refused. The button keeps a bare pointer to the set,
// so the set must outlive its use; joining another set redirects that pointer.
short kvoRadioBtnSet::AddRadioBtn(kvoRadioBtnControl* button) {
    if (!button) return 0;
    for (kvoRadioBtnControl* b : m_buttons)
        if (b == button) return 0;
    m_buttons.push_back(button);
    button->m_set = this;
    return 1;
}

// Merging ids 101 and 101 keeps 101. A third id 102 makes the set ambiguous and stores 0xFFFFFFFF
// in both values.
short kvoRadioBtnSet::MergeVal(unsigned id) {
    ++m_mergeCnt;
    if (m_mergeCnt == 1) {
        m_ambiguous = 0;
        m_merged = m_current = id;
    } else if (!m_ambiguous && id != m_current) {
        m_ambiguous = 1;
        m_merged = m_current = 0xFFFFFFFFu;
    }
    return m_ambiguous;
}

// A choice after an ambiguous merge differs from 0xFFFFFFFF and so counts as changed. Choosing the
// merged button again does not.
short kvoRadioBtnSet::ValChanged(unsigned& id) const {
    if (!m_ambiguous && m_current != m_merged) {
        id = m_current;
        return 1;
    }
    id = m_merged;
    return 0;
}

void kvoRadioBtnSet::NotifySelectChange(kvoRadioBtnControl* button) {
    if (!button) return;
    m_current = button->GetId();
    m_ambiguous = 0;
}

// Each button compares its own id with the set's value. An ambiguous set, or a value that matches
// no button, leaves them unchecked.
void kvoRadioBtnSet::NotifyCtrlPgManage(kvoRadioBtnControl* button) {
    if (button) button->SetChecked(!m_ambiguous && m_current == button->GetId() ? 1 : 0);
}

// A page reset reaches the set once for each button, and only the call from the first one added
// clears it. That button must therefore be on the page being reset.
void kvoRadioBtnSet::NotifyCtrlPgReset(kvoRadioBtnControl* button) {
    if (m_buttons.empty() || m_buttons.front() != button) return;
    m_mergeCnt = 0;
    m_ambiguous = 0;
    m_merged = 0;
    m_current = 0;
}
