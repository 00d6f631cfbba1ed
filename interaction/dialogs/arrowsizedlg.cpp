// The Arrow Sizes dialog.

#include "interaction/dialogs/arrowsizedlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

#include <string>

namespace {

// A null or empty prefix gives the bare caption; otherwise the prefix and one space go before it.
// The pointer is tested before it is read, so null is a valid argument.
std::string Title(const char* prefix) {
    std::string t = SS_Text(kStr2151_ArrowSizes);
    return prefix && *prefix ? std::string(prefix) + " " + t : t;
}

// Angles as the display preferences say: decimal degrees or degrees, minutes and seconds.
constexpr unsigned kAngleFormat = 5;

} // namespace

// The function-local static makes one responder that every caller shares. It starts empty, and
// DLG_ArrowSize tests it for that to choose between script and modal loop.
DLG_ArrowSizeResponder& DLG_ArrowSizeResponderSlot() {
    static DLG_ArrowSizeResponder responder;
    return responder;
}

// The pen is held by pointer and edited in place, so it must outlive the dialog. A null pen is
// tolerated: nothing is saved, and _SyncEdits returns before touching a field.
kvoArrowSizeDlgC::kvoArrowSizeDlgC(pwLineFont* pen, const char* titlePrefix, unsigned userValue,
                                   unsigned flags)
    : kvoDialog(kvoIdDialog, Title(titlePrefix).c_str(), kvoRect(50, 50, 228, 259), flags,
                userValue, "Arrow Sizes"),
      m_pen(pen) {
    if (m_pen) m_saved = *m_pen;
    RestorePosition(0x10000000u, 0);
    // A caption too long for one line takes two, beside its field.
    auto row = [this](unsigned caption, unsigned id, short top, short lines = 1) {
        // Each caption line adds 16 to the height, so the two-line caption at top 10 runs down to
        // 42 while its field stays 18 high.
        AddControl(new kvoTextControl(this, 0xFFFFFFFFu, 0, SS_Text(caption).c_str(),
                                      kvoRect(10, top, 110, short(top + 16 * lines))));
        AddControl(new kvoFloatControl(this, id, 0, 0.0, kvoRect(112, top, 170, short(top + 18))));
    };
    AddControl(new kvoBoxControl(this, 0xFFFFFFFFu, 0, kvoRect(4, 4, 174, 52)));
    row(2152, kDot, 10, 2);
    AddControl(new kvoBitmapControl(this, 0xFFFFFFFFu, 0, kvoRect(112, 30, 170, 48), 10080));
    AddControl(new kvoBoxControl(this, 0xFFFFFFFFu, 0, kvoRect(4, 58, 174, 176)));
    row(2153, kLength, 64);
    AddControl(new kvoBitmapControl(this, 0xFFFFFFFFu, 0, kvoRect(10, 84, 60, 102), 10082));
    row(2154, kHeight, 106);
    row(2155, kSide, 128);
    AddControl(new kvoBitmapControl(this, 0xFFFFFFFFu, 0, kvoRect(10, 146, 60, 170), 10081));
    row(2156, kAngle, 150);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(10, 184, 84, 204)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(96, 184, 170, 204)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // Set last, since DispatchEvent sends everything to the base class until then. Set earlier,
    // the text changes raised during construction would reach the pen.
    m_built = true;
}

kvoArrowSizeDlgC::~kvoArrowSizeDlgC() {
    SavePosition();
}

short kvoArrowSizeDlgC::_ReadControlValue(unsigned id, double* value) const {
    // Id 0 stands for the first fill: success with *value left alone, so the caller must have
    // initialised it.
    if (id == 0) return 1;
    double v = 0;
    // The range test relies on the four length ids being consecutive, 101 to 104, with the angle
    // following at 105.
    if (id >= kDot && id <= kSide) {
        if (!GetControlText(id, &v)) return 0;
        *value = UNIT_ConvertFrom(v, -1);
        return 1;
    }
    if (id == kAngle) {
        // Degrees, minutes and seconds are received only because the call hands them out; the
        // single value v is what is returned.
        double d = 0, m = 0, s = 0;
        if (!GetControlAngle(id, &v, &d, &m, &s)) return 0;
        *value = v;
        return 1;
    }
    return 0;
}

// Shows the pen's current value in one field. It uses m_pen unchecked, which holds because
// _SyncEdits, its caller, has already returned on a null pen.
void kvoArrowSizeDlgC::Write(unsigned id) {
    switch (id) {
    case kDot:
    // The dot field and the length field show the same stored number, so a change to either must
    // refresh the other.
    case kLength:
        SetControlText(id, UNIT_ConvertTo(m_pen->GetArrowLength(), -1), 0, 0);
        break;
    case kHeight:
        SetControlText(id, UNIT_ConvertTo(m_pen->GetArrowWidth(), -1), 0, 0);
        break;
    case kSide:
        SetControlText(id, UNIT_ConvertTo(m_pen->GetArrowSide(), -1), 0, 0);
        break;
    case kAngle:
        SetControlAngle(id, double(m_pen->GetArrowAngle()), kAngleFormat);
        break;
    default:
        break;
    }
}

void kvoArrowSizeDlgC::_SyncEdits(unsigned id) {
    // Rewriting a field raises a text change of its own; the flag makes a nested call return at
    // once instead of feeding rounded display text back into the pen.
    if (m_updating || !m_pen) return;
    double v = 0;
    // Text that does not read as a number leaves the pen and the other fields at their last good
    // values.
    if (!_ReadControlValue(id, &v)) return;
    m_updating = 1;
    const float f = static_cast<float>(v);
    // A typed value is no longer mixed: the callers apply it to every selected entity.
    auto typed = [this](unsigned char bits) {
        // With both flags set, typing a length keeps 3 & ~1 = 2, so only the widths stay mixed.
        // Side and angle depend on both numbers and clear both bits.
        const unsigned char kept = m_pen->GetFlagArrowSize(3) & ~bits;
        m_pen->ResetFlagArrowSize().SetFlagArrowSize(kept);
    };
    if (id == kDot || id == kLength) typed(1);
    if (id == kHeight) typed(2);
    if (id == kSide || id == kAngle) typed(3);
    auto rewrite = [this](std::initializer_list<unsigned> ids) {
        for (unsigned i : ids)
            Write(i);
    };
    // The field being typed into is missing from its own rewrite list, so its text is not
    // reformatted under the user's cursor. Side and angle also leave each other alone.
    switch (id) {
    case kDot:
        m_pen->SetDotSize(f);
        rewrite({kLength, kHeight, kSide, kAngle});
        break;
    case kLength:
        m_pen->SetArrowLength(f);
        rewrite({kDot, kSide, kAngle});
        break;
    case kHeight:
        m_pen->SetArrowWidth(f);
        rewrite({kDot, kSide, kAngle});
        break;
    case kSide:
        m_pen->SetArrowSide(f);
        rewrite({kDot, kLength, kHeight});
        break;
    case kAngle:
        m_pen->SetArrowAngle(f);
        rewrite({kDot, kLength, kHeight});
        break;
    default: {
        // The first fill: values that differ across the selection open empty.
        const bool lengths = m_pen->GetFlagArrowSize(1) != 0;
        const bool widths = m_pen->GetFlagArrowSize(2) != 0;
        for (unsigned i : {unsigned(kDot), unsigned(kLength)})
            lengths ? (void)SetControlText(i, "") : Write(i);
        // Side and angle derive from length and width together, so either one being mixed leaves
        // them without a single value to show.
        for (unsigned i : {unsigned(kSide), unsigned(kAngle)})
            lengths || widths ? (void)SetControlText(i, "") : Write(i);
        widths ? (void)SetControlText(kHeight, "") : Write(kHeight);
        if (auto* e = dynamic_cast<kvoEditControl*>(FindCtl(kDot))) {
            e->SetFocus(true);
            e->SelectAll();
        }
        break;
    }
    }
    m_updating = 0;
}

short kvoArrowSizeDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Controls write their first values while they are being made.
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Passing through unsigned short keeps a negative reason from widening into a large number
    // before the comparisons.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (id == kvoIdDialog && reason == 257) {
        // The copy is taken again when the dialog is shown, so Cancel returns to the pen as it was
        // at that moment rather than at construction.
        if (m_pen) m_saved = *m_pen;
        _SyncEdits(0);
        event.SetHandled();
        return 1;
    }
    if (id >= kDot && id <= kAngle && reason == kEvTextChange) {
        // Only typing moves the pen; the dialog's own writes arrive here too.
        if (kvoControl* c = FindCtl(id); c && !c->QryAPISetText()) _SyncEdits(id);
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdOK && reason == kEvPushClick) {
        // Nothing is copied on OK, because each accepted keystroke has already changed the pen.
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    // Cancel gives the pen back and leaves the ending to the base dialog.
    if (id == kvoIdCancel && reason == kEvPushClick && m_pen) *m_pen = m_saved;
    return kvoDialog::DispatchEvent(id, event);
}

short DLG_ArrowSize(pwLineFont* pen, const char* titlePrefix) {
    if (!pen) return 0;
    kvoArrowSizeDlgC d(pen, titlePrefix, 0, kvoFlagModal);
    if (DLG_ArrowSizeResponder& responder = DLG_ArrowSizeResponderSlot()) {
        // The script runs without Manage, so the show event is sent by hand first; it takes the
        // saved copy and fills the fields the script will read.
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        return responder(d) ? 1 : 0;
    }
    return d.Manage() == 1 ? 1 : 0;
}
