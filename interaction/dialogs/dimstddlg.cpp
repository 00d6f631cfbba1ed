// The dimension standards dialog.

#include "interaction/dialogs/dimstddlg.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>

namespace {

// Index i ties these ids to the pointers in LengthOf and to the label, string and rectangle arrays
// of the constructor. Changing the order in one of them alone would show a length under the wrong
// label or store it in the wrong field. For i = 1 the field is witnessOver, the control 104 and
// the label string 2825.
constexpr unsigned kLengthIds[6] = {102, 104, 105, 106, 109, 110};
// Entry 0 is the scale-with-text box, and entries 1 to 4 are the leading and trailing zeros of
// dimensions, then those of tolerances. The zeros arrays in _SyncControls and _ReadControls rely
// on this order, shifted by one.
constexpr unsigned kCheckIds[5] = {111, 112, 113, 114, 115};

// Hands out an address inside the record, so _SyncControls can read and _ReadControls can write
// through the same table. The index must be 0 to 5, as it is not checked, and the pointer lasts no
// longer than the record.
double* LengthOf(DimenStruct& r, int i) {
    double* fields[6] = {&r.textOffset,  &r.witnessOver, &r.nextOffset,
                         &r.firstOffset, &r.arrowLeader, &r.witnessGap};
    return fields[i];
}

} // namespace

// Returned by reference so that an assignment stays in force for later dialogs. While the function
// is empty, Manage runs the dialog normally.
DLG_DimensionStdScript& DLG_DimensionStdScriptSlot() {
    static DLG_DimensionStdScript script;
    return script;
}

// Builds the controls but leaves the list and the fields unfilled; that happens when event 257
// reaches DispatchEvent. The address of the record is kept and read again whenever no standard is
// selected, so the record must outlive the dialog.
kvoDimensionStdDlgC::kvoDimensionStdDlgC(DimenStruct& record, unsigned parent, unsigned flags)
    : kvoDialog(nullptr, kvoIdDialog, SS_Text(kStr2822_StandardsSettings).c_str(),
                kvoRect(0, 0, 339, 298), flags, parent, "Standards Settings"),
      m_record(&record) {
    RestorePosition(0x10000000, 0);
    AddControl(
        new kvoTextControl(this, 0, 0, SS_Text(kStr2823_Standard).c_str(), kvoRect(10, 8, 58, 21)));
    m_list = new kvoDropDownControl(this, 101, 0x10000004, kvoRect(61, 4, 264, 262));
    AddControl(m_list);
    AddControl(new kvoPushBtnControl(this, 117, 0, SS_Text(kStr2832_Delete).c_str(),
                                     kvoRect(270, 3, 329, 26)));
    AddControl(new kvoBoxControl(this, 0, 0, kvoRect(10, 32, 329, 34)));
    const kvoRect lengthRects[6] = {{37, 51, 79, 71},   {276, 69, 318, 88}, {37, 87, 79, 106},
                                    {37, 124, 79, 144}, {37, 163, 79, 182}, {276, 155, 318, 174}};
    const unsigned labels[6] = {2824, 2825, 2826, 2827, 2828, 2829};
    const kvoRect labelRects[6] = {{0, 38, 77, 51},   {276, 56, 330, 69}, {0, 74, 77, 87},
                                   {0, 111, 77, 124}, {0, 150, 77, 163},  {276, 142, 330, 155}};
    const unsigned labelIds[6] = {0, 0, 107, 108, 0, 0};
    const unsigned labelFlags[6] = {4, 0, 4, 4, 4, 0};
    m_checks[0] =
        new kvoCheckBtnControl(this, 111, 0x10000000, SS_Text(kStr4064_ScaleWithText).c_str(),
                               kvoRect(95, 34, 273, 50), nullptr);
    AddControl(m_checks[0]);
    for (int i = 0; i < 6; ++i) {
        AddControl(new kvoTextControl(this, labelIds[i], labelFlags[i], SS_Text(labels[i]).c_str(),
                                      labelRects[i]));
        m_lengths[i] =
            new kvoFloatControl(this, kLengthIds[i], kvoFlagNumberField, 0.0, lengthRects[i]);
        AddControl(m_lengths[i]);
    }
    AddControl(new kvoBitmapControl(this, 103, 0, kvoRect(82, 51, 273, 195), 10050));
    AddControl(new kvoBoxControl(this, 0, 0, kvoRect(10, 200, 329, 202)));
    AddControl(new kvoTextControl(this, 0, 4, SS_Text(kStr4481_DimensionZeros).c_str(),
                                  kvoRect(0, 205, 120, 218)));
    AddControl(new kvoTextControl(this, 0, 4, SS_Text(kStr4482_ToleranceZeros).c_str(),
                                  kvoRect(0, 222, 120, 235)));
    // The low bit of i picks the column and i < 2 the row. For i = 2 the box gets id 114, top 221
    // and left 125, which makes it the tolerance's leading zeros.
    for (int i = 0; i < 4; ++i) {
        const short top = i < 2 ? 204 : 221;
        const short left = i % 2 ? 207 : 125, right = i % 2 ? 280 : 202;
        m_checks[1 + i] = new kvoCheckBtnControl(
            this, kCheckIds[1 + i], 0x10000000, SS_Text(i % 2 ? 2831 : 2830).c_str(),
            kvoRect(left, top, right, short(top + 16)), nullptr);
        AddControl(m_checks[1 + i]);
    }
    AddControl(new kvoTextControl(this, 0, 4, SS_Text(kStr4483_ToleranceTextSize).c_str(),
                                  kvoRect(0, 242, 120, 255)));
    m_tolPct =
        new kvoFloatControl(this, 116, kvoFlagNumberField, 100.0, kvoRect(125, 239, 175, 259));
    m_tolPct->SetDisplay(1, 255);
    AddControl(m_tolPct);
    AddControl(new kvoTextControl(this, 0, 0, "%", kvoRect(177, 242, 190, 255)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(50, 267, 125, 290)));
    AddControl(new kvoPushBtnControl(this, 119, 0, SS_Text(kStr2833_SaveAs).c_str(),
                                     kvoRect(134, 267, 209, 290)));
    AddControl(new kvoPushBtnControl(this, 118, kvoFlagModal, SS_Text(kStr2834_Save).c_str(),
                                     kvoRect(216, 267, 291, 290)));
    // Shown when the list has no usable selection. With editable at 0, _SyncControls keeps Delete
    // and Save disabled for it.
    m_temporary.stdData = record;
    m_temporary.editable = 0;
}

kvoDimensionStdDlgC::~kvoDimensionStdDlgC() {
    SavePosition();
}

short kvoDimensionStdDlgC::Manage() {
    // A call that arrives while the base class is already running the dialog goes straight to the
    // base, without looking at the script.
    if (m_running) return kvoDialog::Manage();
    DLG_DimensionStdScript& script = DLG_DimensionStdScriptSlot();
    if (!script) {
        m_running = true;
        const short r = kvoDialog::Manage();
        m_running = false;
        return r;
    }
    // The base Manage is not run in this branch, so the show event is sent by hand. Without it the
    // script would meet an empty list and unset fields.
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    script(*this);
    // A script that leaves the dialog open yields 0, the same value Cancel passes to Terminate.
    return IsDone() ? Result() : 0;
}

// Rebuilds the list from the table, storing the standard's id as user data so that CurrentEntry
// can get back from a row to its standard. An id of 0xFFFF means that no row is to be selected
// here.
short kvoDimensionStdDlgC::_LoadStdDropDn(unsigned short id) {
    m_list->Reset();
    if (!gDimStdDefs) return 0;
    // There is no count to run to: the first null from Data(i) ends the loop.
    for (long i = 0;; ++i) {
        DimStdDefItem* item = gDimStdDefs->Data(i);
        if (!item) break;
        m_list->AddItem(item->stdData.dimStdLabel, item->stdData.dimStandard);
    }
    if (id != 0xFFFF) {
        unsigned index = 0;
        m_list->SetCurItemByUserData(id, index);
    }
    return 1;
}

// Success also guarantees that gDimStdDefs is not null, so callers use the table after it without
// a test of their own. The id identifies the standard, while position is its row in the list.
bool kvoDimensionStdDlgC::CurrentEntry(unsigned short& id, unsigned& position) {
    unsigned value = 0;
    if (!gDimStdDefs || !m_list->GetCurItemUserData(value, position)) return false;
    id = static_cast<unsigned short>(value);
    return true;
}

// The table's own entry goes to _SyncControls, not a copy. Without a match the caller's record is
// copied afresh into m_temporary, so that nothing done while showing it reaches the record itself.
short kvoDimensionStdDlgC::_DimStdSelectChange() {
    unsigned short id = 0;
    unsigned position = 0;
    if (CurrentEntry(id, position))
        if (DimStdDefItem* item = gDimStdDefs->Data(id, nullptr)) return _SyncControls(*item);
    m_temporary.stdData = *m_record;
    m_temporary.editable = 0;
    return _SyncControls(m_temporary);
}

// Lengths are converted with unit argument -1, the counterpart of the call in _ReadControls, so
// both directions must keep the same argument. The tolerance size is stored as a fraction: 0.75 is
// shown as 75.
short kvoDimensionStdDlgC::_SyncControls(DimStdDefItem& standard) {
    DimenStruct& r = standard.stdData;
    for (int i = 0; i < 6; ++i)
        m_lengths[i]->SetVal(UNIT_ConvertTo(*LengthOf(r, i), -1));
    m_checks[0]->SetChecked((r.dimFlags & kDimFlagScaleWithText) ? 1 : 0);
    const int16_t zeros[4] = {r.dimLeadingZeros, r.dimTrailingZeros, r.tolLeadingZeros,
                              r.tolTrailingZeros};
    for (int i = 0; i < 4; ++i)
        m_checks[1 + i]->SetChecked(zeros[i] ? 1 : 0);
    // A stored zero is replaced by full size in the passed item itself, which may be the table's
    // entry, before it is shown as 100.
    if (MATHU_ValIsZero(r.tolTextPercent)) r.tolTextPercent = 1.0;
    m_tolPct->SetVal(r.tolTextPercent * 100.0);
    // The item's own flag and the table must both agree. Save As is left enabled in either case,
    // since a standard that cannot be changed may still serve as the base of a new one.
    const bool editable =
        standard.editable != 0 && gDimStdDefs && gDimStdDefs->ItemIsEditable(&standard);
    EnableControl(117, editable);
    EnableControl(118, editable);
    return 1;
}

// Overwrites just what the dialog has controls for; the name, id and text settings of the record
// stay as the caller set them.
short kvoDimensionStdDlgC::_ReadControls(DimenStruct& record) {
    for (int i = 0; i < 6; ++i) {
        double v = 0;
        // A length is written only if its control reports a change and holds a real number, so an
        // untouched field keeps its stored value instead of one converted to display units and
        // back.
        if (m_lengths[i]->ValChanged(v) && v != kvoFloatControl::kMarker)
            *LengthOf(record, i) = UNIT_ConvertFrom(v, -1);
    }
    double pct = 0;
    if (m_tolPct->ValChanged(pct) && pct != kvoFloatControl::kMarker) {
        record.tolTextPercent = pct / 100.0;
        // Zero and negative sizes fall back to full size: 75 gives 0.75, while 0 or -20 gives 1.0.
        if (record.tolTextPercent <= 0.0 || MATHU_ValIsZero(record.tolTextPercent))
            record.tolTextPercent = 1.0;
    }
    // One bit is set or cleared and the other bits of dimFlags are carried over.
    if (m_checks[0]->IsChecked())
        record.dimFlags = uint16_t(record.dimFlags | kDimFlagScaleWithText);
    else
        record.dimFlags = uint16_t(record.dimFlags & ~kDimFlagScaleWithText);
    int16_t* zeros[4] = {&record.dimLeadingZeros, &record.dimTrailingZeros, &record.tolLeadingZeros,
                         &record.tolTrailingZeros};
    for (int i = 0; i < 4; ++i)
        *zeros[i] = m_checks[1 + i]->IsChecked() ? 1 : 0;
    return 1;
}

// Any answer other than Yes counts as a refusal.
short kvoDimensionStdDlgC::_ConfirmOp(const char* title, const char* message) {
    return ShowMsgBox(4, message, title) == kvoIdYes ? 1 : 0;
}

// Common end of Delete, Save and Save As. With 0xFFFF the list is left alone, because Delete has
// already rebuilt it and Save changes no name. The cancel button is then captioned Done, since the
// change is already in the table and closing the dialog does not take it back.
void kvoDimensionStdDlgC::Stored(unsigned short selectId, bool refreshMenus) {
    if (selectId != 0xFFFF) _LoadStdDropDn(selectId);
    _DimStdSelectChange();
    SetControlText(kvoIdCancel, SS_Text(kStr2221_Done).c_str());
    if (refreshMenus) DIMEN_SetMenus();
}

void kvoDimensionStdDlgC::Delete() {
    unsigned short id = 0;
    unsigned position = 0;
    if (!CurrentEntry(id, position)) return;
    if (!_ConfirmOp(SS_Text(kStr2958_DeleteStandard).c_str(), SS_Text(kStr2959_AreYouSure).c_str()))
        return;
    if (!gDimStdDefs->Delete(id)) return;
    // Reloaded without a selection because the deleted id can no longer be found; the row is
    // chosen by position below.
    _LoadStdDropDn(0xFFFF);
    // The entry that took its place, else the one before it, else the first.
    const unsigned count = static_cast<unsigned>(gDimStdDefs->Qty());
    // With three entries left, deleting row 1 selects row 1 again, and deleting row 3 selects row
    // 2.
    m_list->SetCurItem(position < count ? position : position > 0 ? position - 1 : 0u);
    Stored(0xFFFF, true);
}

void kvoDimensionStdDlgC::Save() {
    unsigned short id = 0;
    unsigned position = 0;
    if (!CurrentEntry(id, position)) return;
    if (!_ConfirmOp(SS_Text(kStr2969_Save).c_str(), SS_Text(kStr2959_AreYouSure).c_str())) return;
    long index = 0;
    DimStdDefItem* found = gDimStdDefs->Data(id, &index);
    if (!found) return;
    // Working on a copy keeps the fields that have no control, as well as the name and id, and the
    // table receives the finished entry in one Set call.
    DimStdDefItem copy = *found;
    _ReadControls(copy.stdData);
    gDimStdDefs->Set(index, copy);
    Stored(0xFFFF, false);
}

// Starts from the selected standard, or from the caller's record if there is none. The typed name
// then decides: an unknown name adds an entry, the name of an editable one replaces it after a
// question, and that of a built-in one is refused.
void kvoDimensionStdDlgC::SaveAs() {
    DimStdDefItem candidate;
    unsigned short id = 0;
    unsigned position = 0;
    DimStdDefItem* current = CurrentEntry(id, position) ? gDimStdDefs->Data(id, nullptr) : nullptr;
    if (current) {
        candidate = *current;
    } else {
        candidate.editable = 0;
        candidate.stdData = *m_record;
    }
    DimenStruct& c = candidate.stdData;
    // The dialog has no controls for font, decimals, placement and arrows, so these come from the
    // current dimension settings, not from the standard used as the base.
    c.fontId = gDimenData.fontId;
    c.fontStyle = gDimenData.fontStyle;
    c.textHeight = gDimenData.textHeight;
    c.dimNumDecimals = gDimenData.dimNumDecimals;
    c.textPlacement = gDimenData.textPlacement;
    c.arrowType = gDimenData.arrowType;
    c.arrowHeight = gDimenData.arrowHeight;
    c.arrowWidth = gDimenData.arrowWidth;
    // Holds 32 characters and the terminator. The base standard's name is offered as the starting
    // text, and snprintf cuts a longer one instead of overrunning.
    char name[33] = {};
    std::snprintf(name, sizeof name, "%s", c.dimStdLabel);
    if (!DLG_InputText(this, SS_Text(kStr2962_NameOfStandard).c_str(), name, sizeof name)) return;
    if (!name[0]) {
        ShowMsgBox(1, SS_Text(kStr2963_NameIsNeededWithout).c_str(),
                   SS_Text(kStr2964_NoName).c_str());
        return;
    }
    if (!gDimStdDefs) return;
    long index = 0;
    DimStdDefItem* found = gDimStdDefs->Data(name, &index);
    if (!found) {
        _ReadControls(c);
        std::snprintf(c.dimStdLabel, sizeof c.dimStdLabel, "%s", name);
        candidate.editable = 1;
        if (!gDimStdDefs->Add(candidate)) return;
        gDimStdDefs->WriteItemToIni(candidate);
        Stored(candidate.stdData.dimStandard, true);
    } else if (gDimStdDefs->ItemIsEditable(found)) {
        if (ShowMsgBox(4, SS_Text(kStr2967_StandardOfThatName).c_str(),
                       SS_Text(kStr2968_LayerOfThatName).c_str()) != kvoIdYes)
            return;
        _ReadControls(c);
        // Label and id are taken from the entry being replaced, so it stays the same standard with
        // new settings and Stored can select it again by that id.
        std::memcpy(c.dimStdLabel, found->stdData.dimStdLabel, sizeof c.dimStdLabel);
        c.dimStandard = found->stdData.dimStandard;
        candidate.editable = 1;
        const unsigned short keep = c.dimStandard;
        gDimStdDefs->Set(index, candidate);
        Stored(keep, true);
    } else {
        ShowMsgBox(1, SS_Text(kStr2965_BuiltInStandardOf).c_str(),
                   SS_Text(kStr2966_BuiltInStandard).c_str());
    }
}

short kvoDimensionStdDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // The list must be filled before the selection is shown, as _DimStdSelectChange reads the
    // current row. The event still goes on to the base class.
    if (id == kvoIdDialog && event.m_reason == 257) {
        _LoadStdDropDn(m_record->dimStandard);
        _DimStdSelectChange();
        return kvoDialog::DispatchEvent(id, event);
    }
    if (id == 101 && event.m_reason == kEvSelChange) {
        _DimStdSelectChange();
        event.SetHandled();
        return 1;
    }
    // The click counts as handled even when the user declines the question or the table refuses
    // the change. Only Cancel ends the dialog; the other three leave it open for more work.
    if (event.m_reason == kEvPushClick && (id == kvoIdCancel || (id >= 117 && id <= 119))) {
        if (id == kvoIdCancel) Terminate(0);
        if (id == 117) Delete();
        if (id == 118) Save();
        if (id == 119) SaveAs();
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}
