// Dialogs: construction, the controls and input sets, the event road and both modal loops.

#include "interaction/ui/dialogc.h"

#include "display/windows/window.h"
#include "interaction/dialogs/msgboxdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/popup.h"
#include "model/globals/globals.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A function-local static exists from the first call on, so even a dialog built during static
// initialisation finds the list. Destroyed dialogs leave a null slot, so a walk over the list must
// test each entry.
std::vector<kvoDialog*>& ActiveDialogs() {
    static std::vector<kvoDialog*> list;
    return list;
}

// The id of the program-drawn button under the last left press, 0 when none.
unsigned s_drawnBtnPress = 0;

// The kinds Manage passes over when it looks for the first control to take the focus.
bool IsFocusless(short type) {
    return type == kvoTypeText || type == kvoTypeGroupBox || type == kvoTypeBox ||
           type == kvoTypeBitmap || type == kvoTypeAnimate || type == kvoTypeProgress;
}

// Consecutive passes of a modal loop over an exhausted injected script before it counts as
// unscripted; the platform may still deliver its own update events meanwhile.
constexpr int kDryPasses = 200;

// With no event source installed this is false, so the dry-pass counters of both modal loops stay
// at 0.
bool ScriptExhausted() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

} // namespace

// Holds an empty function until someone assigns one; both modal loops test it before calling.
std::function<void(const kvoDialog&)>& DLGC_UnscriptedModalSlot() {
    static std::function<void(const kvoDialog&)> slot;
    return slot;
}

// The reference is to the live list: building a dialog may reallocate it, and destroying one nulls
// its slot.
const std::vector<kvoDialog*>& DLGC_ActiveDialogs() {
    return ActiveDialogs();
}

kvoDialog::kvoDialog(kvoDialog* parent, unsigned id, const char* title, const kvoRect& bounds,
                     unsigned flags, unsigned userValue, const char* iniName)
    : kvoUserObj(parent, kvoTypeDialog, id, flags, 0), m_userValue(userValue) {
    if (iniName && *iniName) m_iniName = iniName;
    Init(title, bounds);
}

kvoDialog::kvoDialog(unsigned id, const char* title, const kvoRect& bounds, unsigned flags,
                     unsigned userValue, const char* iniName)
    : kvoDialog(nullptr, id, title, bounds, flags, userValue, iniName) {}

void kvoDialog::Init(const char* title, const kvoRect& bounds) {
    // The platform hooks have to be in place before this dialog's window is created; later
    // constructions return from here at once.
    DLGC_Init();
    // Adds one of the two kind bits according to kvoFlagModal, before the flags go to the platform
    // with the window.
    m_flags |= (m_flags & kvoFlagModal) ? kvoFlagModalKind : kvoFlagModelessKind;
    m_done = 1;
    const unsigned parentObj = m_parent ? m_parent->GetSysObj() : 0;
    m_sysObj = SYS_CreateDialog(parentObj, title ? title : "", bounds, m_flags);
    // A window that cannot carry the pointer back to its dialog is destroyed at once. The object
    // then lives on with m_sysObj 0, and Manage, Unmanage and SetTitle answer 0.
    if (m_sysObj && !SYS_SetDialogData(m_sysObj, this)) {
        SYS_DestroyDialog(m_sysObj);
        m_sysObj = 0;
    }
    // The first null slot is reused before the list grows. With A, B, C and B destroyed, a new D
    // takes index 1 and the order becomes A, D, C.
    auto& list = ActiveDialogs();
    auto slot = std::find(list.begin(), list.end(), nullptr);
    if (slot != list.end())
        *slot = this;
    else
        list.push_back(this);
    m_done = 0;
}

kvoDialog::~kvoDialog() {
    // The dialog owns its controls and deletes them last to first, before its own window goes.
    // Each slot is nulled before the delete, so a lookup made from a control's destructor cannot
    // return the dying control.
    for (auto i = m_controls.size(); i-- > 0;) {
        kvoControl* c = m_controls[i];
        m_controls[i] = nullptr;
        delete c;
    }
    if (m_sysObj) SYS_DestroyDialog(m_sysObj);
    m_sysObj = 0;
    auto& list = ActiveDialogs();
    // Nulling the slot instead of erasing it keeps the other indexes steady for a walk that is
    // under way.
    std::replace(list.begin(), list.end(), this, static_cast<kvoDialog*>(nullptr));
}

// Takes ownership: the destructor deletes the control. The order of adding matters, since
// FindNextControl, the first focus in Manage and the label-to-edit jump all follow it. Duplicates
// are not checked.
short kvoDialog::AddControl(kvoControl* c) {
    if (!c) return 0;
    m_controls.push_back(c);
    return 1;
}

// Searches from the last added back. A visible match returns at once; otherwise the first hidden
// one met is kept. With the same id at index 3 (hidden), 4 (visible) and 7 (hidden) the result is
// 4; with all three hidden it is 7.
kvoControl* kvoDialog::FindCtl(unsigned id) const {
    // Tab pages that are never shown together may use the same ids: the shown one wins.
    kvoControl* found = nullptr;
    for (auto i = m_controls.size(); i-- > 0;) {
        kvoControl* c = m_controls[i];
        if (!c || c->GetId() != id) continue;
        if (c->IsVisible()) return c;
        if (!found) found = c;
    }
    return found;
}

kvoControl* kvoDialog::FindSysObjControl(unsigned handle) const {
    // Without this test, 0 would match a control whose own handle is 0.
    if (!handle) return nullptr;
    for (auto i = m_controls.size(); i-- > 0;)
        if (m_controls[i] && m_controls[i]->GetSysObj() == handle) return m_controls[i];
    return nullptr;
}

// Id 0 asks for the first control. The last control and an unknown id both give null. Written as i
// + 1 < size, the bound also holds for an empty list, where size - 1 would wrap around.
kvoControl* kvoDialog::FindNextControl(unsigned id) const {
    if (id == 0) return m_controls.empty() ? nullptr : m_controls.front();
    for (size_t i = 0; i + 1 < m_controls.size(); ++i)
        if (m_controls[i] && m_controls[i]->GetId() == id) return m_controls[i + 1];
    return nullptr;
}

// Matches by pointer, so controls sharing an id are told apart. Null asks for the first control.
kvoControl* kvoDialog::FindNextControl(const kvoControl* c) const {
    if (!c) return m_controls.empty() ? nullptr : m_controls.front();
    for (size_t i = 0; i + 1 < m_controls.size(); ++i)
        if (m_controls[i] == c) return m_controls[i + 1];
    return nullptr;
}

// A Pre that returns 0 skips the items, but Post still runs and supplies the result. The visitor
// must not add controls to this dialog, because growing the vector would invalidate the loop's
// iterators.
short kvoDialog::IterateControls(kvoIter& iter, void* data) {
    if (iter.Pre(static_cast<long>(m_controls.size()), data)) {
        for (kvoControl* c : m_controls)
            if (!iter.Item(c, data)) break;
    }
    return iter.Post(data);
}

// Where several sets use the control, the one added last wins.
kvoInputSet* kvoDialog::FindInputSet(const kvoControl* c) const {
    if (!c) return nullptr;
    for (auto i = m_inputSets.size(); i-- > 0;)
        if (m_inputSets[i] && m_inputSets[i]->UsesControl(c)) return m_inputSets[i];
    return nullptr;
}

short kvoDialog::AddInputSet(kvoInputSet* set, short activate) {
    // Activation comes before the null test, so a null set with activate on leaves the dialog with
    // no active set and still returns 0.
    if (activate) ActivateInputSet(set);
    if (!set) return 0;
    m_inputSets.push_back(set);
    return 1;
}

// Falls back to the first set and activates it directly. It bypasses ActivateInputSet on purpose
// of effect: m_inputSetChanged and NewOption stay as they are, so merely asking for the set does
// not count as a switch.
kvoInputSet* kvoDialog::GetActiveInputSet() {
    if (!m_activeSet && !m_inputSets.empty()) {
        m_activeSet = m_inputSets.front();
        m_activeSet->Activate(1);
    }
    return m_activeSet;
}

// Switches the old set off before the new one on; null leaves none active. NewOption is raised
// along with m_inputSetChanged, and it is that second flag that lets RunModalInputSets tell a
// switch from a command and carry on.
short kvoDialog::ActivateInputSet(kvoInputSet* set) {
    if (m_activeSet) m_activeSet->Activate(0);
    m_activeSet = set;
    m_inputSetChanged = 1;
    NewOption = 1;
    if (set) set->Activate(1);
    return 1;
}

short kvoDialog::ActivateNextInputSet() {
    if (!m_activeSet) return 0;
    kvoInputSet* current = m_activeSet;
    // Clears m_activeSet, which is why the current set was saved first. If no set is enabled the
    // dialog stays without one, and RunModalInputSets ends on that.
    ActivateInputSet(static_cast<kvoInputSet*>(nullptr));
    auto it = std::find(m_inputSets.begin(), m_inputSets.end(), current);
    if (it == m_inputSets.end()) return 0;
    const size_t start = static_cast<size_t>(it - m_inputSets.begin());
    const size_t n = m_inputSets.size();
    // Goes round the ring from the set after the current one, and k reaches n so that the current
    // set is tried last. With three sets and index 1 current, the order is 2, 0, 1.
    for (size_t k = 1; k <= n; ++k) {
        kvoInputSet* s = m_inputSets[(start + k) % n];
        if (s && s->IsEnabled()) {
            ActivateInputSet(s);
            return 1;
        }
    }
    return 0;
}

short kvoDialog::SetTitle(const char* title) {
    if (!m_sysObj) return 0;
    SYS_SetWindowTitle(m_sysObj, title ? title : "");
    return 1;
}

short kvoDialog::SwapBounds(unsigned id1, unsigned id2) {
    kvoControl* a = FindCtl(id1);
    kvoControl* b = FindCtl(id2);
    kvoRect ra, rb;
    // Both rectangles are read before either control moves; if one control or its bounds cannot be
    // had, neither is touched.
    if (!a || !b || !a->GetBounds(ra, 1) || !b->GetBounds(rb, 1)) return 0;
    a->SetBounds(rb, 1, 0);
    b->SetBounds(ra, 1, 0);
    return 1;
}

short kvoDialog::ShowMsgBox(short kind, const char* message, const char* title) {
    const short answer = DLG_MessageBox(message, title, kind);
    // Bit 0x1 is tested first and gives kvoIdOK whatever the answer, so kind 3 behaves like kind
    // 1. Bit 0x2 gives OK or Cancel, and a kind with neither bit gives Yes or No.
    if (kind & 0x1) return kvoIdOK;
    if (kind & 0x2) return answer ? kvoIdOK : kvoIdCancel;
    return answer ? kvoIdYes : kvoIdNo;
}

// The control-addressing family: 0 for an unknown id.
#define KVO_WITH_CONTROL(id, expr)                                                                 \
    do {                                                                                           \
        kvoControl* c = FindCtl(id);                                                               \
        return c ? (expr) : 0;                                                                     \
    } while (0)

// The macro itself returns from the function, here and in the methods below. A 0 can mean an
// unknown id or the control's own answer, and FindCtl's preference for the visible control applies
// to each of them.
short kvoDialog::SetControlText(unsigned id, const char* text, char* oldText, short oldLen) {
    KVO_WITH_CONTROL(id, c->SetText(text, oldText, oldLen));
}
short kvoDialog::SetControlText(unsigned id, double v, unsigned char d, unsigned char f) {
    KVO_WITH_CONTROL(id, c->SetText(v, static_cast<short>(d), static_cast<short>(f)));
}
short kvoDialog::SetControlText(unsigned id, float v, unsigned char d, unsigned char f) {
    KVO_WITH_CONTROL(id, c->SetText(v, static_cast<short>(d), static_cast<short>(f)));
}
short kvoDialog::SetControlText(unsigned id, unsigned int v) {
    KVO_WITH_CONTROL(id, c->SetText(v));
}
short kvoDialog::SetControlText(unsigned id, int v) {
    KVO_WITH_CONTROL(id, c->SetText(v));
}
short kvoDialog::SetControlText(unsigned id, unsigned char v) {
    KVO_WITH_CONTROL(id, c->SetText(v));
}
short kvoDialog::SetControlText(unsigned id, short v) {
    KVO_WITH_CONTROL(id, c->SetText(v));
}
short kvoDialog::SetControlText(unsigned id, unsigned short v) {
    KVO_WITH_CONTROL(id, c->SetText(v));
}
short kvoDialog::SetControlAngle(unsigned id, double v, unsigned f) {
    KVO_WITH_CONTROL(id, c->SetAngleText(v, f));
}
short kvoDialog::SetControlAngle(unsigned id, float v, unsigned f) {
    KVO_WITH_CONTROL(id, c->SetAngleText(v, f));
}
short kvoDialog::GetControlText(unsigned id, char* buffer, short size) const {
    KVO_WITH_CONTROL(id, c->GetText(buffer, size));
}
short kvoDialog::GetControlText(unsigned id, double* v) const {
    KVO_WITH_CONTROL(id, c->GetText(v));
}
short kvoDialog::GetControlText(unsigned id, float* v) const {
    KVO_WITH_CONTROL(id, c->GetText(v));
}
short kvoDialog::GetControlText(unsigned id, unsigned int* v) const {
    KVO_WITH_CONTROL(id, c->GetText(v, 1, nullptr));
}
short kvoDialog::GetControlText(unsigned id, unsigned char* v) const {
    KVO_WITH_CONTROL(id, c->GetText(v, 1, nullptr));
}
short kvoDialog::GetControlText(unsigned id, int* v) const {
    KVO_WITH_CONTROL(id, c->GetText(v));
}
short kvoDialog::GetControlText(unsigned id, short* v) const {
    KVO_WITH_CONTROL(id, c->GetText(v));
}
short kvoDialog::GetControlAngle(unsigned id, double* v, double* d, double* m, double* s) const {
    KVO_WITH_CONTROL(id, c->GetAngleText(v, d, m, s));
}
short kvoDialog::GetControlAngle(unsigned id, float* v, double* d, double* m, double* s) const {
    KVO_WITH_CONTROL(id, c->GetAngleText(v, d, m, s));
}
short kvoDialog::ShowControl(unsigned id, short show) {
    KVO_WITH_CONTROL(id, c->Show(show));
}
short kvoDialog::EnableControl(unsigned id, short on) {
    KVO_WITH_CONTROL(id, c->Enable(on));
}
short kvoDialog::SetControlBounds(unsigned id, const kvoRect& r) {
    KVO_WITH_CONTROL(id, c->SetBounds(r, 1, 0));
}
short kvoDialog::GetControlBounds(unsigned id, kvoRect& r) const {
    KVO_WITH_CONTROL(id, c->GetBounds(r, 1));
}
#undef KVO_WITH_CONTROL

// An event passes up to three stages: the control's HandleEvent, the dialog's virtual
// DispatchEvent, then BaseDispatchEvent. The last two run only while it is unhandled. The handlers
// can re-enter this method, as the tool tip queries below do.
short kvoDialog::SysDispatchEvent(kvoDialog* dialog, unsigned id, kvoEvent& event) {
    if (!dialog) return 0;

    // Program-drawn buttons get their clicks from the dialog's pointer events. A press carries
    // bit 0x1; only a release without it counts as one, so a Shift-press stays a press.
    if (event.m_group == 0 && event.m_fromSysObj) {
        SysToolkitDialog* owner = nullptr;
        // Succeeds for a handle that carries dialog data, which limits this block to events from a
        // dialog's own window. The owner found is not used.
        if (SYS_GetDialogData(event.m_fromSysObj, &owner)) {
            // A pointer report with the button already up forgets the press, so a release that
            // arrives later is not paired with it.
            if (event.m_reason == 1 && (event.m_metaFlags & kvoEvtButtonUp) &&
                !(event.m_metaFlags & kvoEvtSetCursor))
                s_drawnBtnPress = 0;
            if (event.m_reason == 2) {
                // Only a copy is converted; handlers still receive m_pos as it was delivered.
                kvoPoint p = event.m_pos;
                dialog->ScreenToClient(p);
                kvoControl* button = nullptr;
                for (kvoControl* c : dialog->m_controls) {
                    kvoRect r;
                    if (c && c->GetType() == kvoTypePushBtn && c->GetFlags(kvoFlagDrawnBtn) &&
                        c->IsVisible() && c->GetBounds(r, 1) && r.Contains(p)) {
                        button = c;
                        break;
                    }
                }
                if (button) {
                    const bool press = (event.m_metaFlags & kvoEvtLeftDown) != 0;
                    const bool release = !press && (event.m_metaFlags & kvoEvtButtonUp);
                    // The press is readdressed to the button, id and handle included, so the code
                    // below treats it as coming from that control. Its reason stays 2.
                    if (press) {
                        id = button->GetId();
                        event.m_fromSysObj = button->GetSysObj();
                        event.m_control = button;
                        s_drawnBtnPress = id;
                    } else if (release && s_drawnBtnPress == button->GetId()) {
                        // Only a release over the button that took the press becomes reason 1280.
                        // After a press on button 7, a release over button 8 is left as it was.
                        id = button->GetId();
                        event.m_fromSysObj = button->GetSysObj();
                        event.m_control = button;
                        event.m_reason = 1280;
                        s_drawnBtnPress = 0;
                    }
                }
            }
        }
    }

    // Read after the drawn-button step, which may have replaced the handle and the id. The control
    // found is also stored in the event for the later stages.
    const unsigned source = event.m_fromSysObj;
    kvoControl* control = event.m_control;
    if (!control) control = event.m_control = dialog->FindControl(id);
    if (id == dialog->GetId() || !control) {
        if (event.m_group == 1) POPUP_HideToolTip(1);
        if (event.m_group == 1 && event.m_reason == 257) {
            // Reason 257 is the one Manage sends before showing the dialog, and it goes to each
            // control. The handled mark is cleared after each, so one control's answer does not
            // hide the event from the others or from the dialog. Indexing with a fresh size check
            // tolerates controls added by a handler.
            for (size_t i = 0; i < dialog->m_controls.size(); ++i) {
                if (kvoControl* c = dialog->m_controls[i]) c->HandleEvent(dialog, event);
                event.m_handled = 0;
            }
        }
        // Selects the source window's port before the dialog's own handlers see the event.
        if (event.m_group == 1 && event.m_reason == 260) SYS_SetDialogPort(source);
    } else {
        control->HandleEvent(dialog, event);
        if (event.m_group == 0 && event.m_reason == 1) {
            // The tip text is sought in three steps: a handled 3328 means the control's stored
            // text, a handled 3329 means the text put in the event, and otherwise the control
            // supplies its own. Neither reason is 1, so these nested events do not ask for tips
            // again.
            kvoEventToolTip tip(3328, control);
            tip.m_pos = event.m_pos;
            tip.m_fromSysObj = source;
            const char* text = nullptr;
            // The text may point into this buffer, so it has to live until POPUP_ShowToolTip has
            // been called.
            char buffer[256] = {};
            SysDispatchEvent(dialog, control->GetId(), tip);
            if (tip.IsHandled()) {
                text = control->GetToolTipTxtPtr();
            } else {
                tip.m_reason = 3329;
                tip.m_handled = 0;
                SysDispatchEvent(dialog, control->GetId(), tip);
                if (tip.IsHandled())
                    text = tip.GetToolTipTxt(buffer, sizeof buffer);
                else
                    text = control->GetToolTipTxt(event.m_pos, buffer, sizeof buffer);
            }
            POPUP_ShowToolTip(source, control->GetToolTipId(), event.m_pos.x, event.m_pos.y, text);
        } else if (event.m_group == 0 && (event.m_reason == 2 || event.m_reason == 3)) {
            POPUP_HideToolTip(1);
        }
    }
    if (!event.IsHandled()) dialog->DispatchEvent(id, event);
    if (!event.IsHandled()) dialog->BaseDispatchEvent(id, event);
    return event.m_handled;
}

// An override may simply leave an event unhandled: SysDispatchEvent then passes it to
// BaseDispatchEvent itself.
short kvoDialog::DispatchEvent(unsigned id, kvoEvent& event) {
    return BaseDispatchEvent(id, event);
}

short kvoDialog::BaseDispatchEvent(unsigned id, kvoEvent& event) {
    const bool modal = GetFlags(kvoFlagModal) != 0;
    if (event.m_group == 1) {
        switch (event.m_reason) {
        case 259:
        case 265:
            // A modal dialog is only marked done, and Manage hides it once its loop has ended. A
            // modeless one has no loop to wait for and is hidden here. Reason 265 is what
            // RunModalEvents sends for a click outside.
            if (modal)
                Terminate(0);
            else
                Unmanage();
            event.SetHandled();
            break;
        case 261:
            // The casts here and for 263 are unchecked: group 1 events with these reasons must be
            // kvoEventDlg objects, as MakeEvent builds for the Dlg class.
            return LimitSize(static_cast<kvoEventDlg&>(event));
        case 263:
            return SnapMove(static_cast<kvoEventDlg&>(event));
        case 264:
            event.SetHandled();
            break;
        default:
            break;
        }
        return event.m_handled;
    }
    if (event.m_group == 0) {
        // An event that arrives without a control is matched by its window handle; null then means
        // it did not come from one of this dialog's controls.
        kvoControl* control =
            event.m_control ? event.m_control : FindSysObjControl(event.m_fromSysObj);
        if (event.m_reason == 1) {
            UnCollapse();
            WINDOW_CheckCollapse(0);
            if (event.m_metaFlags & kvoEvtOnEdge) POPUP_HideToolTip(1);
            return event.m_handled;
        }
        if (control) {
            if (event.m_reason == 2 && (event.m_metaFlags & kvoEvtLeftDown)) {
                kvoInputSet* set = FindInputSet(control);
                if (set && set->IsEnabled()) {
                    // The set is switched before the control is activated within it. A press
                    // inside the set already active skips the switch, so that set is not
                    // restarted.
                    if (set != m_activeSet) ActivateInputSet(set);
                    set->ActivateControl(control->GetId());
                } else if (control->GetType() == kvoTypeText) {
                    // A press on a label moves the focus to the edit field behind it. This works
                    // only when the edit was added directly after its label.
                    kvoControl* next = FindNextControl(control);
                    if (next && next->GetType() == kvoTypeEdit) {
                        next->SetFocus(true);
                        SYS_SetEditSelect(next->GetSysObj(), 0, -1);
                    }
                }
            } else if (event.m_reason == 3 && event.m_key == 5) {
                // A negative m_curWindow means there is no window to return to.
                if (globals && globals->m_curWindow >= 0)
                    WINDOW_SetCurrentWindow(globals->m_curWindow, 2);
            }
        } else {
            SysToolkitDialog* owner = nullptr;
            if (event.m_fromSysObj && SYS_GetDialogData(event.m_fromSysObj, &owner)) {
                // The flip menu needs a right press on the edge of a modeless dialog that may
                // collapse. Every other right press on the dialog's own window, such as one on a
                // modal dialog's edge, opens the localization menu.
                if ((event.m_metaFlags & kvoEvtOnEdge) && (event.m_metaFlags & kvoEvtRightDown) &&
                    !modal && m_allowCollapse)
                    OpenFlipMenu(event);
                else if (event.m_metaFlags & kvoEvtRightDown)
                    OpenLocalizationMenu(event);
            }
        }
        return event.m_handled;
    }
    // The default for Cancel: a handler that marks the event as handled keeps the dialog open.
    if (event.m_group == 5 && event.m_reason == 1280 && id == kvoIdCancel) {
        Terminate(0);
        event.SetHandled();
    }
    return event.m_handled;
}

// Only records the result; the window stays until the modal loop sees m_done and Manage calls
// Unmanage. With input sets present NewOption is raised as well, and RunModalInputSets lowers it
// again.
short kvoDialog::Terminate(short result) {
    m_done = 1;
    m_result = result;
    if (!m_inputSets.empty()) NewOption = 1;
    return 1;
}

// Returns 0 without a window or when already managed, 1 for a modeless dialog that is now showing,
// and the value given to Terminate for a modal one, after its loop has run.
short kvoDialog::Manage() {
    if (!m_sysObj || m_managed) return 0;
    // Each run starts without a result: a modal loop ended by a command or a palette pick
    // returns 0, not the value of an earlier run.
    m_result = 0;
    m_managed = 1;
    kvoEventDlg shown(257);
    shown.m_fromSysObj = m_sysObj;
    // Sent while the window is still hidden, so handlers can fill the controls before anything is
    // seen. ApplyDialogDef follows and works on what they set up.
    SysDispatchEvent(this, m_id, shown);
    ApplyDialogDef();
    // A handler that placed the focus itself keeps it; otherwise the first control in adding order
    // that can take the focus gets it.
    if (!shown.m_focusSet) {
        for (kvoControl* c : m_controls) {
            if (!c || IsFocusless(c->GetType())) continue;
            c->SetFocus(true);
            if (c->GetType() == kvoTypeEdit) SYS_SetEditSelect(c->GetSysObj(), 0, -1);
            break;
        }
    }
    if (m_done) {
        m_done = 0;
        return m_result;
    }
    // Placement comes before Show, so the palette does not jump on the screen.
    if (!GetFlags(kvoFlagModal)) PlaceAsPalette();
    Show(1);
    if (!GetFlags(kvoFlagModal)) {
        if (menuBar && m_menuId && m_menuItem) menuBar->CheckItem(m_menuId, m_menuItem, 1);
        return 1;
    }
    // Any input set selects the first loop, and the call also activates the first set if none is
    // active yet.
    if (GetActiveInputSet())
        RunModalInputSets();
    else
        RunModalEvents();
    // Saved before Unmanage, whose 258 event may run a handler that calls Terminate again.
    // Clearing m_done afterwards lets the dialog be managed anew.
    const short result = m_result;
    Unmanage();
    m_done = 0;
    return result;
}

short kvoDialog::RunModalInputSets() {
    SYS_PushModalDialog(m_sysObj);
    // A set activated while the dialog was opening has raised NewOption, which would end the loop
    // before its first pass. Without such a switch the flag comes from elsewhere and is left to
    // end it.
    if (m_inputSetChanged) NewOption = 0;
    int dry = 0;
    while (!NewOption && !m_done) {
        m_inputSetChanged = 0;
        kvoInputSet* set = GetActiveInputSet();
        if (!set) break;
        // Completed input either moves on to the next enabled set or starts the same set again,
        // depending on Advances.
        if (set->GetInputData()) {
            if (set->Advances())
                ActivateNextInputSet();
            else
                set->Activate(1);
        }
        // A NewOption raised by a set switch or by Terminate is used up here. One that survives
        // came from elsewhere and ends the loop, with the result still 0 unless Terminate gave
        // another.
        if (m_inputSetChanged || m_done) NewOption = 0;
        // No enabled set was found. Without this break, GetActiveInputSet would bring the first
        // set back on the next pass.
        if (!m_activeSet) break;
        // Any pass with script left resets the count, so the loop ends on the 201st dry pass in a
        // row.
        dry = ScriptExhausted() ? dry + 1 : 0;
        if (dry > kDryPasses && !m_done) {
            // Called before Terminate, so the callee sees the dialog still running.
            if (auto& slot = DLGC_UnscriptedModalSlot()) slot(*this);
            Terminate(0);
            // Terminate has just raised NewOption; lowering it keeps it from reaching the caller
            // as a command.
            NewOption = 0;
        }
    }
    SYS_PopModalDialog(m_sysObj);
    return 1;
}

short kvoDialog::RunModalEvents() {
    // The three modifier-key hooks are set aside for the length of the loop and put back after it,
    // so every way out has to pass the restoring code at the end.
    GlobalClass::ShiftHitHook option = nullptr, shift = nullptr, cmd = nullptr;
    if (globals) {
        option = globals->GetExecuteWhenOptionHit();
        shift = globals->GetExecuteWhenShiftHit();
        cmd = globals->GetExecuteWhenCmdHit();
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
        globals->SetExecuteWhenCmdHit(nullptr);
    }
    SYS_PushModalDialog(m_sysObj);
    int dry = 0;
    while (!m_done) {
        short x = 0, y = 0, button = 0, win = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
        // Handlers run while the event is being fetched may have ended the dialog; its coordinates
        // and button are then ignored.
        if (m_done) break;
        if (win == -1) {
            // NewOption ends the loop but stays raised, so the caller can act on it.
            if (NewOption) m_done = 1;
        } else if (button && GetFlags(kvoFlagEndOnOutside)) {
            kvoPoint p;
            SYS_GetMousePos(p, nullptr, nullptr);
            kvoRect r;
            if (GetBounds(r, 0)) {
                // The band of 12 above the rectangle counts as inside: with top at 100 the test
                // uses 88, so a click at y 90 does not close the dialog.
                r.top = static_cast<short>(r.top - 12);
                if (!r.Contains(p)) {
                    kvoEventDlg outside(265);
                    outside.m_fromSysObj = m_sysObj;
                    SysDispatchEvent(this, m_id, outside);
                    // Waits for the button to come up, so the same press is not met again after
                    // the dialog. An exhausted script can deliver no release, hence the break.
                    while (SYS_ButtonHit()) {
                        if (ScriptExhausted()) break;
                    }
                    // If a handler took the 265 event and the dialog was not terminated, this flag
                    // ends the loop on a later pass that reports win -1.
                    NewOption = 1;
                }
            }
        }
        dry = ScriptExhausted() ? dry + 1 : 0;
        if (dry > kDryPasses && !m_done) {
            if (auto& slot = DLGC_UnscriptedModalSlot()) slot(*this);
            Terminate(0);
        }
    }
    SYS_PopModalDialog(m_sysObj);
    if (globals) {
        globals->SetExecuteWhenOptionHit(option);
        globals->SetExecuteWhenShiftHit(shift);
        globals->SetExecuteWhenCmdHit(cmd);
    }
    return 1;
}

short kvoDialog::Unmanage() {
    if (!m_sysObj || !m_managed) return 0;
    // Cleared first, so an Unmanage called from a handler of the 258 event returns 0 instead of
    // recursing.
    m_managed = 0;
    Show(0);
    kvoEventDlg hidden(258);
    hidden.m_fromSysObj = m_sysObj;
    SysDispatchEvent(this, m_id, hidden);
    if (!GetFlags(kvoFlagModal) && menuBar && m_menuId && m_menuItem)
        menuBar->CheckItem(m_menuId, m_menuItem, 0);
    return 1;
}

void DLGC_ShowActiveDialogs(short show) {
    auto& list = ActiveDialogs();
    for (auto i = list.size(); i-- > 0;) {
        kvoDialog* d = list[i];
        if (d && d->IsManaged() && d->GetSysObj()) SYS_Show(d->GetSysObj(), show);
    }
}

namespace {

// The toolkit event of the class the platform means, built from its record.
std::unique_ptr<kvoEvent> MakeEvent(const SysToolkitEvent& e) {
    // A target that is not a kvoControl becomes null, and SysDispatchEvent then looks the control
    // up by id.
    auto* control = dynamic_cast<kvoControl*>(e.target);
    short reason = static_cast<short>(e.reason);
    std::unique_ptr<kvoEvent> ev;
    switch (e.cls) {
    case SysEventClass::Dlg: {
        // The platform's "pointer over a control of the topmost modal dialog" is group 1 reason 1.
        if (e.reason == kEvDlgOver) reason = 1;
        auto d = std::make_unique<kvoEventDlg>(reason, control);
        d->m_edges = static_cast<unsigned>(e.edge);
        d->m_sizeRect = e.rect1;
        d->m_moveRect = e.rect2;
        d->m_width = e.width;
        d->m_height = e.height;
        ev = std::move(d);
        break;
    }
    case SysEventClass::TabSet:
        ev = std::make_unique<kvoEventTabSet>(reason, control);
        break;
    case SysEventClass::PushBtn: {
        auto b = std::make_unique<kvoEventPushBtn>(reason, control);
        b->m_bounds = e.rect1;
        b->m_state = static_cast<unsigned>(e.value);
        ev = std::move(b);
        break;
    }
    case SysEventClass::CheckBtn:
        ev = std::make_unique<kvoEventCheckBtn>(reason, control);
        break;
    case SysEventClass::RadioBtn:
        ev = std::make_unique<kvoEventRadioBtn>(reason, control);
        break;
    case SysEventClass::Edit:
        ev = std::make_unique<kvoEventEdit>(reason, control);
        break;
    case SysEventClass::Slider: {
        auto s = std::make_unique<kvoEventSlider>(reason, control);
        s->m_value = e.nativeValue;
        s->m_dValue = e.mappedValue;
        ev = std::move(s);
        break;
    }
    case SysEventClass::OwnerDraw: {
        auto o = std::make_unique<kvoEventOwnerDraw>(reason, control);
        o->m_erase = e.drawCode;
        ev = std::move(o);
        break;
    }
    case SysEventClass::List:
        ev = std::make_unique<kvoEventList>(reason, control);
        break;
    case SysEventClass::DropDown:
        ev = std::make_unique<kvoEventDropDown>(reason, control);
        break;
    default:
        ev = std::make_unique<kvoEvent>(reason, e.group, control);
        break;
    }
    // The record's group replaces whatever the constructor chose, since the dispatch stages branch
    // on group and reason.
    ev->m_group = e.group;
    ev->m_pos = kvoPoint(e.x, e.y);
    ev->m_metaFlags = e.meta;
    ev->m_fromSysObj = e.source;
    ev->m_handled = e.handled ? 1 : 0;
    // The record's value is a key only for a key press in group 0; for push buttons the same field
    // carries the state.
    if (e.group == 0 && e.reason == kEvKeyDown) ev->m_key = static_cast<unsigned char>(e.value);
    return ev;
}

// Lets the platform's iterator travel through the toolkit's IterateControls. It keeps only a
// reference, so it must not outlive the call it is made for.
class ControlWalk : public kvoIter {
public:
    explicit ControlWalk(SysControlIterator& it) : m_it(it) {}
    short Item(void* element, void*) override {
        // The void pointer was made from a kvoControl pointer, so it must be cast back to exactly
        // that type.
        return m_it.Item(static_cast<kvoControl*>(element)) != 0;
    }

private:
    SysControlIterator& m_it;
};

// Collapses all listed dialogs but the given one; null spares none.
void CollapseHook(const kvoDialog* except) {
    auto& list = ActiveDialogs();
    for (auto i = list.size(); i-- > 0;) {
        kvoDialog* d = list[i];
        if (d && d != except) d->Collapse();
    }
}

} // namespace

void kvoDialog::SysDispatchEvent(uint32_t id, SysToolkitEvent& e) {
    std::unique_ptr<kvoEvent> ev = MakeEvent(e);
    SysDispatchEvent(this, id, *ev);
    // Copied back after the dispatch, because the handlers worked on the toolkit event and not on
    // the platform's record.
    e.handled = ev->m_handled != 0;
    // What the handlers changed goes back: the sizing rectangle (applied when handled), the
    // moved bounds.
    if (auto* d = dynamic_cast<kvoEventDlg*>(ev.get())) {
        e.rect1 = d->m_sizeRect;
        e.rect2 = d->m_moveRect;
    }
}

void kvoDialog::IterateControls(SysControlIterator& iterator) {
    ControlWalk walk(iterator);
    IterateControls(walk, nullptr);
}

// Unlike the non-const overload this activates nothing: it only names the set which that one would
// return.
const void* kvoDialog::GetActiveInputSet() const {
    if (m_activeSet) return m_activeSet;
    return m_inputSets.empty() ? nullptr : m_inputSets.front();
}

void DLGC_Init() {
    static bool done = false;
    if (done) return;
    // Set before the hooks are installed, so a call arriving during the installation returns at
    // once.
    done = true;
    DLGC_CollapseDialogsSlot() = &CollapseHook;
    DLG_MessageBoxRunnerSlot() = &DLG_RunMessageBox;
    MENUBAR_InstallPlatformHooks();
    SYS_SetNumberReader(&EXPEVAL_ReadWholeNumber);
    // Adapts the signed bits to the unsigned parameter; the cast keeps the pattern, so -1 arrives
    // as 65535.
    SYS_ToolkitHooks().drawButtonEx = [](const kvoRect& r, short bits) {
        POPUP_DrawButtonEx(r, static_cast<unsigned short>(bits));
    };
}
