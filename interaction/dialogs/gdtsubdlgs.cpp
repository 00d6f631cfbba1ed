// The datum reference and unit basis dialogs of a feature control frame row.

#include "interaction/dialogs/gdtsubdlgs.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/gdtlists.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/dimensions/ndimgdt.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <cstring>

namespace {

// Each dialog edits a copy of its row data, and DispatchEvent drives everything. Dialog event 257
// fills the controls from the copy. After that a user's change is stored in m_copy, the controls
// that depend on it are refreshed, and _ValidateInput decides whether Apply is enabled. Apply
// copies m_copy to the caller's data and ends the dialog with 1, while the other ways out handled
// here end it with 0 and leave that data alone. Control ids carry meaning: the handlers turn a
// radio button's id into a precedence, a layout or an interval type.
bool RadioNowChecked(kvoDialog& d, unsigned id, kvoEvent& e) {
    if (e.m_reason != kEvRadioClick) return false;
    auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
    // The click counts only when the button is checked at this point. A missing control, or one
    // that is not a radio button, gives false as well, and the event then goes on to the later
    // branches of DispatchEvent.
    return r && r->IsChecked();
}

// An id that names no radio button is ignored.
void SetRadioOf(kvoDialog& d, unsigned id, short on) {
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id))) r->SetChecked(on);
}

} // namespace

// The refs pointer is kept and written through on Apply, so it must point to three records that
// live as long as the dialog. With a null refs the dialog still works on m_copy, but Apply has
// nowhere to write.
kvoDatumRefDlgC::kvoDatumRefDlgC(kvoDialog* parent, GDTDatumRefs* refs, unsigned flags1,
                                 unsigned flags2)
    : kvoDialog(parent, kvoIdDialog, SS_Text(kStr3694_DatumReference).c_str(),
                kvoRect(0, 0, 406, 87), flags2, flags1, "Datum Reference"),
      m_refs(refs) {
    if (refs)
        for (int i = 0; i < 3; ++i)
            m_copy[i] = refs[i];
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr3686_Precedence).c_str(),
                                   kvoRect(4, 2, 110, 82)));
    // Ids 102 to 104 stand for m_precedence 0 to 2; DispatchEvent gets the index back by
    // subtracting 102, so the ids must stay consecutive. The rows are 20 apart: i = 2 gives top 58
    // and bottom 74, inside the group that ends at 82.
    for (unsigned i = 0; i < 3; ++i)
        AddControl(
            new kvoRadioBtnControl(this, 102 + i, 0, SS_Text(kStr3687_Primary + i).c_str(),
                                   kvoRect(10, short(18 + 20 * i), 104, short(34 + 20 * i))));
    AddControl(new kvoGroupControl(this, 105, 0, SS_Text(kStr3690_Datums).c_str(),
                                   kvoRect(114, 2, 230, 82)));
    // Ids 106, 107 and 108 stand for layout -1, 1 and 2. The step from -1 to 1 is why
    // DispatchEvent maps them one by one instead of subtracting.
    for (unsigned i = 0; i < 3; ++i)
        AddControl(
            new kvoRadioBtnControl(this, 106 + i, 0, SS_Text(kStr3691_None + i).c_str(),
                                   kvoRect(120, short(18 + 20 * i), 224, short(34 + 20 * i))));
    AddControl(new kvoEditControl(this, 109, 0, "", kvoRect(236, 20, 266, 42)));
    AddControl(m_cond1 = new DDTolModMatCond(this, 110, 0, kvoRect(268, 20, 306, 320)));
    AddControl(new kvoTextControl(this, 111, 0, "-", kvoRect(308, 24, 316, 40)));
    AddControl(new kvoEditControl(this, 112, 0, "", kvoRect(318, 20, 348, 42)));
    AddControl(m_cond2 = new DDTolModMatCond(this, 113, 0, kvoRect(350, 20, 400, 320)));
    AddControl(new kvoPushBtnControl(this, kvoIdApply, kvoFlagModal,
                                     SS_Text(kStr2159_Apply).c_str(), kvoRect(320, 56, 400, 80)));
}

kvoDatumRefDlgC::~kvoDatumRefDlgC() = default;

void kvoDatumRefDlgC::SetRadio(unsigned id, short on) {
    SetRadioOf(*this, id, on);
}

// Loads the datum controls from the record of the current precedence. Datums the layout does not
// use are shown blank and disabled, but their text stays in the record, so going from layout 2 to
// 1 and back to 2 brings ref2 back.
void kvoDatumRefDlgC::_HandleDatumTypeChange() {
    const GDTDatumRefs& r = m_copy[m_precedence];
    const bool first = r.layout == 1 || r.layout == 2, second = r.layout == 2;
    SetControlText(109, first ? r.ref1 : "");
    EnableControl(109, first);
    m_cond1->SetCurItem(r.matCond1);
    m_cond1->Enable(first);
    for (unsigned id : {111u, 112u, 113u})
        EnableControl(id, second);
    SetControlText(112, second ? r.ref2 : "");
    m_cond2->SetCurItem(r.matCond2);
    // A precedence can be picked only when the ones before it are in use. With layouts 1, -1, 1
    // the secondary button is enabled and the tertiary one is not, although its record has a
    // layout.
    EnableControl(103, m_copy[0].layout != -1);
    EnableControl(104, m_copy[0].layout != -1 && m_copy[1].layout != -1);
}

// Shows the record of a newly chosen precedence: first the radio button of its layout, then the
// fields through _HandleDatumTypeChange. Callers set m_precedence beforehand and run
// _ValidateInput afterwards.
void kvoDatumRefDlgC::_HandleDatumPrecidenceChange() {
    const short layout = m_copy[m_precedence].layout;
    SetRadio(106, layout == -1);
    SetRadio(107, layout == 1);
    SetRadio(108, layout == 2);
    _HandleDatumTypeChange();
}

void kvoDatumRefDlgC::_ValidateInput() {
    bool ok = true;
    for (const GDTDatumRefs& r : m_copy) {
        // The first unused record ends the check, so text left in later records cannot block
        // Apply. If the primary is unused, nothing is checked and Apply is enabled.
        if (r.layout == -1) break;
        if (r.layout == 1 || r.layout == 2) ok = ok && GDTDim::IsValidDatum(r.ref1);
        if (r.layout == 2) ok = ok && GDTDim::IsValidDatum(r.ref2);
    }
    EnableControl(kvoIdApply, ok);
}

short kvoDatumRefDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Bound to the record of the precedence at entry. The branch that changes m_precedence must
    // not use cur afterwards, as it would still name the old record.
    GDTDatumRefs& cur = m_copy[m_precedence];
    if (id == kvoIdDialog && (event.m_reason == 257 || event.m_reason == 259)) {
        if (event.m_reason == 259) {
            Terminate(0);
        } else {
            // The precedence button is checked first, then its record is shown, and validation
            // comes last to set the first state of Apply.
            SetRadio(102u + unsigned(m_precedence), 1);
            _HandleDatumPrecidenceChange();
            _ValidateInput();
        }
        event.SetHandled();
        return 1;
    }
    if (id >= 102 && id <= 104 && RadioNowChecked(*this, id, event)) {
        m_precedence = short(id - 102);
        _HandleDatumPrecidenceChange();
        _ValidateInput();
        event.SetHandled();
        return 1;
    }
    if (id >= 106 && id <= 108 && RadioNowChecked(*this, id, event)) {
        cur.layout = id == 106 ? -1 : id == 107 ? 1 : 2;
        _HandleDatumTypeChange();
        _ValidateInput();
        event.SetHandled();
        return 1;
    }
    if ((id == 109 || id == 112) && event.m_reason == kEvTextChange) {
        kvoControl* edit = FindCtl(id);
        // Text put in by SetControlText is not taken as typing. Otherwise the blank shown for an
        // unused datum would overwrite the text its record keeps.
        if (edit && !edit->QryAPISetText()) {
            // Four bytes hold three characters and the terminator. The memcpy moves all four
            // whatever the length of the text, so ref1 and ref2 need at least that much room.
            char text[4] = {};
            GetControlText(id, text, sizeof text);
            std::memcpy(id == 109 ? cur.ref1 : cur.ref2, text, sizeof text);
            _ValidateInput();
        }
        event.SetHandled();
        return 1;
    }
    // The material conditions play no part in _ValidateInput, so Apply needs no update here.
    if ((id == 110 || id == 113) && event.m_reason == kEvSelChange) {
        (id == 110 ? cur.matCond1 : cur.matCond2) = (id == 110 ? m_cond1 : m_cond2)->GetCurItem();
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdApply && event.m_reason == kEvPushClick) {
        // All three records are written together, whichever precedence is shown, since the user
        // may have edited several of them before Apply.
        if (m_refs)
            for (int i = 0; i < 3; ++i)
                m_refs[i] = m_copy[i];
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

// The interval is copied for editing and its address kept for Apply, so the caller's object must
// outlive the dialog.
kvoUnitBasisDlgC::kvoUnitBasisDlgC(kvoDialog* parent, double tolerance, GDTIntervalData& interval,
                                   unsigned flags1, unsigned flags2)
    : kvoDialog(parent, kvoIdDialog, SS_Text(kStr3705_UnitBasis).c_str(), kvoRect(0, 0, 345, 79),
                flags2, flags1, "Unit Basis"),
      m_tolerance(tolerance), m_interval(&interval), m_copy(interval) {
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr3706_Interval).c_str(),
                                   kvoRect(4, 2, 100, 76)));
    // The first caption is the "None" string of the datum dialog, and its number is not next to
    // the other two, so the ids are listed instead of counted up.
    const unsigned captions[] = {3691, 3707, 3708};
    for (unsigned i = 0; i < 3; ++i)
        AddControl(new kvoRadioBtnControl(this, 102 + i, 0, SS_Text(captions[i]).c_str(),
                                          kvoRect(10, short(16 + 19 * i), 96, short(32 + 19 * i))));
    // The text is a placeholder that event 257 replaces with m_tolerance.
    AddControl(new kvoTextControl(this, 105, 4, "0.001", kvoRect(104, 22, 160, 38)));
    AddControl(new kvoTextControl(this, 106, 0, "/", kvoRect(162, 22, 170, 38)));
    AddControl(new kvoEditControl(this, 107, 0, "", kvoRect(172, 18, 222, 40)));
    AddControl(new kvoTextControl(this, 108, 0, "X", kvoRect(226, 22, 236, 38)));
    AddControl(new kvoEditControl(this, 109, 0, "", kvoRect(238, 18, 288, 40)));
    AddControl(new kvoPushBtnControl(this, kvoIdApply, kvoFlagModal,
                                     SS_Text(kStr2159_Apply).c_str(), kvoRect(262, 50, 340, 74)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(178, 50, 256, 74)));
}

kvoUnitBasisDlgC::~kvoUnitBasisDlgC() = default;

// Callers run _HandleIntervalTypeChange first, so the edit is already enabled when it gets the
// focus.
void kvoUnitBasisDlgC::FocusEdit(unsigned id) {
    if (kvoControl* c = FindCtl(id)) {
        c->SetFocus(true);
        SYS_SetEditSelect(c->GetSysObj(), 0, -1);
    }
}

// Type 1 uses the first field, type 2 both, and other values neither. The fields are filled before
// _ValidateInput runs, because that method reads the numbers back out of them.
void kvoUnitBasisDlgC::_HandleIntervalTypeChange() {
    const short t = m_copy.intervalType;
    const bool one = t == 1 || t == 2, two = t == 2;
    EnableControl(106, one);
    EnableControl(107, one);
    EnableControl(108, two);
    EnableControl(109, two);
    char text[64];
    SetControlText(107, one ? GDT_FormatLength(m_copy.interval1, text, sizeof text) : "");
    SetControlText(109, two ? GDT_FormatLength(m_copy.interval2, text, sizeof text) : "");
    _ValidateInput();
}

// Besides checking, this stores the typed numbers in m_copy. A field that gives no number disables
// Apply and leaves the last good interval in place. Fields the type does not use are not read, so
// without an interval Apply is enabled.
void kvoUnitBasisDlgC::_ValidateInput() {
    const short t = m_copy.intervalType;
    bool ok = true;
    double v = 0;
    if (t == 1 || t == 2) {
        if (GetControlText(107, &v))
            m_copy.interval1 = UNIT_ConvertFrom(v, -1);
        else
            ok = false;
    }
    if (t == 2) {
        if (GetControlText(109, &v))
            m_copy.interval2 = UNIT_ConvertFrom(v, -1);
        else
            ok = false;
    }
    EnableControl(kvoIdApply, ok);
}

short kvoUnitBasisDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdDialog && event.m_reason == 257) {
        char text[64];
        SetControlText(105, GDT_FormatValue(m_tolerance, text, sizeof text));
        const short t = m_copy.intervalType;
        // A type other than 1 or 2 is shown as "None" but stays as it is in m_copy until a radio
        // button is clicked. An intervalType of 0, for instance, goes back as 0 if the user just
        // applies.
        SetRadioOf(*this, 102, t != 1 && t != 2);
        SetRadioOf(*this, 103, t == 1);
        SetRadioOf(*this, 104, t == 2);
        _HandleIntervalTypeChange();
        if (t == 1)
            FocusEdit(107);
        else if (t == 2)
            FocusEdit(109);
        else if (kvoControl* c = FindCtl(102))
            c->SetFocus(true);
        // The cast needs event 257 to arrive as a kvoEventDlg, which is the type
        // kvoIGESResultsDlgC::Manage builds for it too.
        static_cast<kvoEventDlg&>(event).m_focusSet = 1;
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdDialog && event.m_reason == 259) {
        Terminate(0);
        event.SetHandled();
        return 1;
    }
    if (id >= 102 && id <= 104 && RadioNowChecked(*this, id, event)) {
        m_copy.intervalType = id == 102 ? -1 : id == 103 ? 1 : 2;
        _HandleIntervalTypeChange();
        if (id == 103) FocusEdit(107);
        if (id == 104) FocusEdit(109);
        event.SetHandled();
        return 1;
    }
    if ((id == 107 || id == 109) && event.m_reason == kEvTextChange) {
        kvoControl* edit = FindCtl(id);
        // While _HandleIntervalTypeChange fills the edits this is skipped; that method validates
        // once, after both are set.
        if (edit && !edit->QryAPISetText()) _ValidateInput();
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdApply && event.m_reason == kEvPushClick) {
        *m_interval = m_copy;
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdCancel && event.m_reason == kEvPushClick) {
        Terminate(0);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}
