// The Units, File, General and Localization pages of the preferences dialog.

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/penstyles.h"
#include "model/filemgr/appfolders.h"
#include "model/preferences/layoutprefs.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>

namespace {

// Yields null without a page list, and the constructors below pass that null on to the base class,
// where Join then fails and no controls are made. The cast is unchecked, so a page list's parent
// has to be a kvoDialog.
kvoDialog* DialogOf(kvoListPgMgrControl* pages) {
    return pages ? static_cast<kvoDialog*>(pages->GetParentDlg()) : nullptr;
}

// The buffer starts zeroed, so a lookup that writes nothing gives an empty name. The unit list is
// filled with these names and searched by them, so both must come from this one function.
std::string UnitName(short unit) {
    char name[32] = {};
    UNIT_GetSymbol(unit, 1, name, sizeof name, 1);
    return name;
}

} // namespace

// ---- Units ----

kvoUnitPrefsPage::kvoUnitPrefsPage(kvoUnitPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_units(group) {
    // Leaving here keeps the control pointers null and the working values at their in-class
    // defaults. The other methods test for that state before they touch a control.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const short x = r.left, y = static_cast<short>(r.top + 4);
    Add(new kvoTextControl(m_dialog, 203, 0, SS_Text(kStr2407_Unit).c_str(),
                           kvoRect(x, y, static_cast<short>(x + 100), static_cast<short>(y + 18))));
    // The list's rectangle runs down to y + 120, across the rows below it, so the next row is
    // placed from y (at y + 26) and not from the list's bottom.
    m_unitList = Add(
        new kvoDropDownControl(m_dialog, kUnitList, 0,
                               kvoRect(static_cast<short>(x + 104), y, static_cast<short>(x + 224),
                                       static_cast<short>(y + 120))));
    Add(new kvoTextControl(m_dialog, 204, 0, SS_Text(kStr2603_DecimalPlaces).c_str(),
                           kvoRect(x, static_cast<short>(y + 26), static_cast<short>(x + 100),
                                   static_cast<short>(y + 44))));
    Add(new kvoEditControl(m_dialog, kDecimals, 0, "",
                           kvoRect(static_cast<short>(x + 104), static_cast<short>(y + 26),
                                   static_cast<short>(x + 144), static_cast<short>(y + 44))));
    m_anglesBox = Add(new kvoCheckBtnControl(
        m_dialog, kDecimalAngles, 0, SS_Text(kStr3586_ShowAnglesAsDecimal).c_str(),
        kvoRect(static_cast<short>(x + 10), static_cast<short>(y + 52),
                static_cast<short>(r.right - 4), static_cast<short>(y + 70)),
        nullptr));
    // The six unit ids start at 1. The id goes in as the item's number, but saving goes by the
    // item's text, which UNIT_MapSymbolToId turns back into an id.
    for (short unit = 1; unit <= 6; ++unit)
        m_unitList->AddItem(UnitName(unit).c_str(), static_cast<unsigned>(unit));
    // Comes last because it selects a unit by name, which needs the filled list, and sets the
    // check box made just above. Called from a constructor, it runs this class's version.
    RevertSettings();
}

// Shows the working values. Testing m_unitList covers m_anglesBox as well, since the constructor
// makes either both or neither.
void kvoUnitPrefsPage::_SynchControls() {
    if (!m_dialog || !m_unitList) return;
    m_dialog->SetControlText(kDecimals, m_decimalDigits);
    // A unit whose name is not in the list falls back to item 0. The u suffix picks the numeric
    // overload; a bare 0 could also convert to a null name.
    if (!m_unitList->SetCurItem(UnitName(m_unitType).c_str())) m_unitList->SetCurItem(0u);
    m_anglesBox->SetChecked(m_decimalAngles ? 1 : 0);
}

// Drops unsaved edits by copying the group's values over the working ones. Without controls the
// copy still takes place and only the display step is skipped.
short kvoUnitPrefsPage::RevertSettings() {
    m_unitType = m_units->m_unitType;
    m_decimalDigits = m_units->m_decimalDigits;
    m_decimalAngles = m_units->m_decimalAngles;
    _SynchControls();
    return 1;
}

// Takes all three settings or none: the number must parse, an item must be selected and its name
// must map to a unit before any working value changes. The result is 1 on either path.
short kvoUnitPrefsPage::SaveSettings() {
    short digits = 0, unit = 0;
    char name[32] = {};
    // The reads go into locals first, so a failure in the second or third leaves m_decimalDigits
    // and m_unitType as they were for _SynchControls to show again.
    if (m_dialog && m_unitList && m_dialog->GetControlText(kDecimals, &digits) &&
        m_unitList->GetCurItem(name, sizeof name) && UNIT_MapSymbolToId(name, unit)) {
        m_decimalDigits = digits;
        m_unitType = unit;
        m_decimalAngles = m_anglesBox->IsChecked() ? 1 : 0;
        // Limits the digits before the group sees them. A value of -1, for example, becomes 0, and
        // the field is rewritten so that it shows what is really stored.
        const short limited =
            std::clamp<short>(m_decimalDigits, 0, kvoUnitPrefsGroup::kMaxDecimalDigits);
        if (limited != m_decimalDigits) {
            m_decimalDigits = limited;
            m_dialog->SetControlText(kDecimals, m_decimalDigits);
        }
        m_units->m_decimalDigits = m_decimalDigits;
        m_units->m_unitType = m_unitType;
        m_units->m_decimalAngles = m_decimalAngles;
        // The base class has the group write its changed keys, so the three assignments above have
        // to come first.
        kvoPrefsCtlPage::SaveSettings();
    } else if (m_dialog) {
        // What cannot be read changes nothing; the field shows the value in force again.
        _SynchControls();
    }
    // The built-in pen styles' widths follow the unit system, whatever was saved.
    if (StyleManager) StyleManager->ChangeUnits();
    return 1;
}

// Changes the working values and the controls; the group keeps its own until SaveSettings runs.
short kvoUnitPrefsPage::FactorySettings() {
    m_unitType = 1;
    m_decimalDigits = 3;
    m_decimalAngles = 0;
    _SynchControls();
    return 1;
}

// ---- Files ----

namespace {

// One row ties a check box to its caption and to the group member it edits. Building, reverting
// and saving all walk the same table, so a switch is wired up in one place.
struct FileBox {
    unsigned id;
    unsigned caption;
    // A pointer to member, applied with ->* to the group at hand, so the table itself holds no
    // settings.
    short kvoFilePrefsGroup::*value;
};

// The check boxes, in the order of the working values.
constexpr FileBox kFileBoxes[] = {
    {kvoFilePrefsPage::kNativeOnly, 2619, &kvoFilePrefsGroup::m_nativeOnly},
    {kvoFilePrefsPage::kClearUndo, 2620, &kvoFilePrefsGroup::m_clearUndoOnSave},
    {kvoFilePrefsPage::kCompact, 2621, &kvoFilePrefsGroup::m_compactFile},
    {kvoFilePrefsPage::kNetSharing, 2622, &kvoFilePrefsGroup::m_netFileSharing},
    {kvoFilePrefsPage::kAcisCheck, 5297, &kvoFilePrefsGroup::m_acisCheckOnOpen},
    {kvoFilePrefsPage::kShowPath, 2625, &kvoFilePrefsGroup::m_showPath},
    {kvoFilePrefsPage::kAutoSave, 2626, &kvoFilePrefsGroup::m_autoSave},
};

} // namespace

kvoFilePrefsPage::kvoFilePrefsPage(kvoFilePrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_filing(group) {
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const short x = r.left, right = r.right;
    short y = r.top;
    // Captures y by reference, so each call places its box at the current height and the caller
    // moves y on afterwards.
    auto box = [&](const FileBox& b, short left) {
        Add(new kvoCheckBtnControl(
            m_dialog, b.id, 0, SS_Text(b.caption).c_str(),
            kvoRect(left, y, static_cast<short>(right - 8), static_cast<short>(y + 16)), nullptr));
    };
    // The table is split by position: entries 0 to 4 go here, entry 5 into the recent files box
    // and entry 6 into the auto-save box. Reordering the table moves switches between the boxes,
    // and a new entry also needs a place in m_flags, which has seven.
    for (size_t i = 0; i < 5; ++i) {
        box(kFileBoxes[i], x);
        y = static_cast<short>(y + 16);
    }
    y = static_cast<short>(y + 6);
    Add(new kvoGroupControl(m_dialog, 417, 0, SS_Text(kStr2623_RecentFiles).c_str(),
                            kvoRect(x, y, right, static_cast<short>(y + 56))));
    Add(new kvoTextControl(m_dialog, 418, 0, SS_Text(kStr2624_FilesListedInFile).c_str(),
                           kvoRect(static_cast<short>(x + 8), static_cast<short>(y + 14),
                                   static_cast<short>(x + 150), static_cast<short>(y + 32))));
    m_maxFiles = Add(
        new kvoDropDownControl(m_dialog, kMaxFiles, 0,
                               kvoRect(static_cast<short>(x + 154), static_cast<short>(y + 14),
                                       static_cast<short>(x + 214), static_cast<short>(y + 160))));
    y = static_cast<short>(y + 36);
    box(kFileBoxes[5], static_cast<short>(x + 8));
    y = static_cast<short>(y + 26);
    Add(new kvoGroupControl(m_dialog, 419, 0, "",
                            kvoRect(x, y, right, static_cast<short>(y + 96))));
    y = static_cast<short>(y + 6);
    box(kFileBoxes[6], static_cast<short>(x + 8));
    // Each row uses three neighbouring ids for label, field and unit, together 408 to 416 without
    // a gap. _EnableAutoSaveCtls relies on that run to reach them all with one loop.
    struct Row {
        unsigned label, labelText, field, unit, unitText;
    } const rows[] = {{408, 2628, kCommands, 410, 2627},
                      {411, 2630, kMinutes, 413, 2629},
                      {414, 2632, kTmpFiles, 416, 2631}};
    for (const Row& row : rows) {
        y = static_cast<short>(y + 22);
        // Label, number and unit read as one phrase: "Back up after [20] changes".
        Add(new kvoTextControl(m_dialog, row.label, 0, SS_Text(row.labelText).c_str(),
                               kvoRect(static_cast<short>(x + 24), y, static_cast<short>(x + 104),
                                       static_cast<short>(y + 18))));
        Add(new kvoEditControl(m_dialog, row.field, 0, "",
                               kvoRect(static_cast<short>(x + 108), y, static_cast<short>(x + 158),
                                       static_cast<short>(y + 18))));
        Add(new kvoTextControl(
            m_dialog, row.unit, 0, SS_Text(row.unitText).c_str(),
            kvoRect(static_cast<short>(x + 162), y, right, static_cast<short>(y + 18))));
    }
    // Where the backups go, which the next start offers back after a crash.
    y = static_cast<short>(y + 26);
    Add(new kvoTextControl(m_dialog, 420, 0, "Backups are kept in:",
                           kvoRect(x, y, right, static_cast<short>(y + 18))));
    y = static_cast<short>(y + 18);
    // The folder text is set once, when the page is made; _SynchControls does not refresh it.
    Add(new kvoTextControl(
        m_dialog, kBackupFolder, 0, FILE_BuildBackupFile("").c_str(),
        kvoRect(static_cast<short>(x + 8), y, right, static_cast<short>(y + 34))));
    // "None" goes in first with number 0 and the counts follow in order, so an item's position,
    // its number and the count it stands for are the same. _SynchControls, DispatchEvent and
    // SaveSettings use the number directly as the count.
    m_maxFiles->AddItem(SS_Text(kStr1877_None).c_str(), 0);
    for (unsigned n = 1; n <= kvoFilePrefsGroup::kMaxRecentFiles; ++n)
        m_maxFiles->AddItem(std::to_string(n).c_str(), n);
    RevertSettings();
}

// Reads the group through the table, so m_flags[i] belongs to kFileBoxes[i]; _SynchControls pairs
// them the same way.
short kvoFilePrefsPage::RevertSettings() {
    for (size_t i = 0; i < std::size(kFileBoxes); ++i)
        m_flags[i] = m_filing->*kFileBoxes[i].value;
    m_menuMaxFiles = m_filing->m_menuMaxFiles;
    m_commands = m_filing->m_autoSaveCommands;
    m_minutes = m_filing->m_autoSaveMinutes;
    m_tmpFiles = m_filing->m_maxTmpFiles;
    _SynchControls();
    return 1;
}

// Does nothing until the controls exist. Check boxes are looked up by id, and one that is not
// found is passed over.
void kvoFilePrefsPage::_SynchControls() {
    if (!m_dialog || !m_maxFiles) return;
    for (size_t i = 0; i < std::size(kFileBoxes); ++i)
        if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kFileBoxes[i].id)))
            b->SetChecked(m_flags[i] ? 1 : 0);
    m_dialog->SetControlText(kCommands, static_cast<unsigned>(m_commands));
    m_dialog->SetControlText(kMinutes, static_cast<unsigned>(m_minutes));
    m_dialog->SetControlText(kTmpFiles, m_tmpFiles);
    // A stored count that the list does not offer, such as one above kMaxRecentFiles, shows as
    // "None".
    if (!m_maxFiles->SetCurItem(static_cast<unsigned>(m_menuMaxFiles))) m_maxFiles->SetCurItem(0u);
    // Has to follow the loop above, because it reads the auto-save box itself and not m_flags.
    _EnableAutoSaveCtls();
}

// Lets the three number rows follow the auto-save box. A box that cannot be found counts as off.
void kvoFilePrefsPage::_EnableAutoSaveCtls() {
    auto* autoSave = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kAutoSave));
    const short on = autoSave && autoSave->IsChecked() ? 1 : 0;
    // Covers the labels and units as well as the fields. The box itself has id 407, just outside
    // the range, so it stays usable for switching the rows back on.
    for (unsigned id = 408; id <= 416; ++id)
        if (kvoControl* c = m_dialog->FindCtl(id)) c->Enable(on);
}

// Only enables and disables controls; neither the working values nor the group change here, so a
// click takes effect in the settings no earlier than SaveSettings.
short kvoFilePrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_dialog) return 0;
    if (id == kAutoSave) {
        _EnableAutoSaveCtls();
        return 0;
    }
    if (id == kMaxFiles && m_maxFiles) {
        unsigned index = 0;
        char text[16] = {};
        // With 0 files listed there is no path to show, so the box is disabled; a count of 1 or
        // more enables it. When no item can be read the box stays as it is.
        if (m_maxFiles->GetCurItem(&index, text, sizeof text))
            if (kvoControl* c = m_dialog->FindCtl(kShowPath)) c->Enable(index != 0 ? 1 : 0);
        return 0;
    }
    (void)event;
    return 0;
}

// Reads the controls straight into the group, not by way of the working values, and lets the base
// class write the changed keys last. Without a dialog it returns 0 and the group is untouched.
short kvoFilePrefsPage::SaveSettings() {
    if (!m_dialog) return 0;
    for (const FileBox& b : kFileBoxes)
        if (auto* box = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(b.id)))
            m_filing->*b.value = box->IsChecked() ? 1 : 0;
    // A field that holds no number keeps the value in force.
    unsigned number = 0;
    // The three fields share one variable, so each value is stored only after its own read
    // succeeded; otherwise a field would take over the number of the one before it.
    if (m_dialog->GetControlText(kCommands, &number)) m_filing->m_autoSaveCommands = number;
    if (m_dialog->GetControlText(kMinutes, &number)) m_filing->m_autoSaveMinutes = number;
    // The cap is applied while the number is still unsigned. Cast to a 16-bit short first, 70000
    // would turn into 4464 and pass for a real entry.
    if (m_dialog->GetControlText(kTmpFiles, &number))
        m_filing->m_maxTmpFiles = static_cast<short>(std::min<unsigned>(
            number, static_cast<unsigned>(kvoFilePrefsGroup::kMaxTmpFilesLimit)));
    unsigned index = 0;
    char text[16] = {};
    if (m_maxFiles && m_maxFiles->GetCurItem(&index, text, sizeof text) &&
        index <= kvoFilePrefsGroup::kMaxRecentFiles)
        m_filing->FileListSetUserMax(index);
    return kvoPrefsCtlPage::SaveSettings();
}

// All seven switches go off, auto-save among them, so _SynchControls also disables the rows of
// numbers. The group is not changed here.
short kvoFilePrefsPage::FactorySettings() {
    for (short& flag : m_flags)
        flag = 0;
    m_commands = m_minutes = 0;
    m_menuMaxFiles = 5;
    m_tmpFiles = 5;
    _SynchControls();
    return 1;
}

// ---- General ----

namespace {

// Same scheme as FileBox, for the switches of the general group: control id, caption and the
// member it edits.
struct GeneralBox {
    unsigned id;
    unsigned caption;
    short kvoGeneralPrefsGroup::*value;
};

// The order here is the order on the page, which is not that of the ids. The rows start 16 below
// the page's top, and with the extra gap before 505 the eighth ends at 156. The layout buttons
// start at 182, so one more row of 16 fits and a second would run into them.
constexpr GeneralBox kBoxes[] = {
    {500, 2635, &kvoGeneralPrefsGroup::m_showToolTips},
    {501, 2636, &kvoGeneralPrefsGroup::m_shortCutKeys},
    {502, 2637, &kvoGeneralPrefsGroup::m_toolCursors},
    {503, 2638, &kvoGeneralPrefsGroup::m_autoRegen},
    {504, 2639, &kvoGeneralPrefsGroup::m_saveDlgPos},
    {508, 2642, &kvoGeneralPrefsGroup::m_axisOnStartup},
    {506, 5706, &kvoGeneralPrefsGroup::m_saveLastToolOptions},
    {505, 2640, &kvoGeneralPrefsGroup::m_savePalletPos},
};

} // namespace

kvoGeneralPrefsPage::kvoGeneralPrefsPage(kvoGeneralPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_general(group) {
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const short x = r.left, right = r.right;
    short y = r.top;
    Add(new kvoGroupControl(m_dialog, 514, 0, SS_Text(kStr2634_Options).c_str(),
                            kvoRect(x, y, right, static_cast<short>(y + 210))));
    y = static_cast<short>(y + 16);
    for (const GeneralBox& b : kBoxes) {
        // Sets the last switch apart from the others. The test is on the id, so the gap moves
        // along if the entry changes its place in the table.
        if (b.id == 505) y = static_cast<short>(y + 12);
        Add(new kvoCheckBtnControl(m_dialog, b.id, 0, SS_Text(b.caption).c_str(),
                                   kvoRect(static_cast<short>(x + 8), y,
                                           static_cast<short>(right - 8),
                                           static_cast<short>(y + 16)),
                                   nullptr));
        y = static_cast<short>(y + 16);
    }
    // Counted from the page's top, not from where the switches ended: the options box ends at 210
    // and this one starts at 218 whatever the table holds.
    y = static_cast<short>(r.top + 218);
    Add(new kvoGroupControl(m_dialog, 515, 0, SS_Text(kStr2644_ViewDefinitions).c_str(),
                            kvoRect(x, y, right, static_cast<short>(y + 35))));
    const short mid = static_cast<short>((x + right) / 2);
    // Add puts the button on the page and hands the pointer back, so the same button can also join
    // the radio set.
    m_viewDefs.AddRadioBtn(Add(
        new kvoRadioBtnControl(m_dialog, kStandard, 0, SS_Text(kStr2645_Standard).c_str(),
                               kvoRect(static_cast<short>(x + 8), static_cast<short>(y + 14),
                                       static_cast<short>(mid - 4), static_cast<short>(y + 30)))));
    m_viewDefs.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kAerospace, 0, SS_Text(kStr2646_Aerospace).c_str(),
        kvoRect(mid, static_cast<short>(y + 14), static_cast<short>(right - 8),
                static_cast<short>(y + 30)))));
    y = static_cast<short>(y + 43);
    Add(new kvoTextControl(
        m_dialog, 512, 0, SS_Text(kStr2647_NudgeDistance).c_str(),
        kvoRect(x, y, static_cast<short>(right - 90), static_cast<short>(y + 18))));
    Add(new kvoEditControl(
        m_dialog, kNudge, 0, "",
        kvoRect(static_cast<short>(right - 86), y, right, static_cast<short>(y + 18))));
    // The layout buttons stand in the options box, below its switches.
    y = static_cast<short>(r.top + 182);
    const short mid2 = static_cast<short>((x + right) / 2);
    Add(new kvoPushBtnControl(m_dialog, kSaveNow, 0, SS_Text(kStr5765_SaveNow).c_str(),
                              kvoRect(static_cast<short>(x + 8), y, static_cast<short>(mid2 - 4),
                                      static_cast<short>(y + 20))));
    Add(new kvoPushBtnControl(m_dialog, kRestorePalettes, 0,
                              SS_Text(kStr5544_RestorePalettes).c_str(),
                              kvoRect(static_cast<short>(mid2 + 4), y,
                                      static_cast<short>(right - 8), static_cast<short>(y + 20))));
    // Finds the controls by id, so it has to wait until the last of them is on the page.
    RevertSettings();
}

// Answers push clicks on the two layout buttons and leaves every other event with 0. With no
// layout handler in the slot a click does nothing, yet still returns 1.
short kvoGeneralPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.m_reason != kEvPushClick || (id != kSaveNow && id != kRestorePalettes)) return 0;
    if (auto& layout = PREFS_LayoutSlot())
        layout(id == kSaveNow ? PrefsLayout::kSave : PrefsLayout::kReset);
    return 1;
}

// This page keeps no working copy: the controls themselves hold the edits, so reverting means
// filling them from the group again.
short kvoGeneralPrefsPage::RevertSettings() {
    if (!m_dialog) return 0;
    for (const GeneralBox& b : kBoxes)
        if (auto* box = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(b.id)))
            box->SetChecked(m_general->*b.value ? 1 : 0);
    // Both radio buttons are set explicitly, with opposite values, so exactly one is on.
    // SaveSettings can therefore read the aerospace button alone.
    if (auto* aero = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kAerospace)))
        aero->SetChecked(m_general->m_aerospaceViewDefs ? 1 : 0);
    if (auto* standard = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kStandard)))
        standard->SetChecked(m_general->m_aerospaceViewDefs ? 0 : 1);
    // The distance is converted for display here and converted back in SaveSettings. Both calls
    // must name the same unit, -1, or the stored distance would change with each save.
    m_dialog->SetControlText(kNudge, UNIT_ConvertTo(m_general->m_nudgeDistance, -1), 0, 16);
    return 1;
}

// Copies the controls into the group, then has the base class write the changed keys. A control
// that is not found leaves its member alone.
short kvoGeneralPrefsPage::SaveSettings() {
    if (!m_dialog) return 0;
    for (const GeneralBox& b : kBoxes)
        if (auto* box = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(b.id)))
            m_general->*b.value = box->IsChecked() ? 1 : 0;
    if (auto* aero = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kAerospace)))
        m_general->m_aerospaceViewDefs = aero->IsChecked() ? 1 : 0;
    double nudge = 0;
    // A text that is no number keeps the distance in force.
    if (m_dialog->GetControlText(kNudge, &nudge) && std::isfinite(nudge))
        m_general->m_nudgeDistance = UNIT_ConvertFrom(nudge, -1);
    else
        m_dialog->SetControlText(kNudge, UNIT_ConvertTo(m_general->m_nudgeDistance, -1), 0, 16);
    return kvoPrefsCtlPage::SaveSettings();
}

// Not called by the dialog, whose Factory button reads the factory file instead: the built-in
// switches on the page, the standard view definitions, no nudging, and the factory window
// layout, which is saved at once.
short kvoGeneralPrefsPage::FactorySettings() {
    if (!m_dialog) return 0;
    for (const GeneralBox& b : kBoxes)
        if (auto* box = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(b.id)))
            box->SetChecked(1);
    // Unlike the switches, the view definitions are a pair, so one button is cleared and the other
    // set.
    if (auto* aero = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kAerospace)))
        aero->SetChecked(0);
    if (auto* standard = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kStandard)))
        standard->SetChecked(1);
    m_dialog->SetControlText(kNudge, 0.0, 0, 16);
    // The order matters: kSave stores the layout in place, so kFactory has to run before it.
    // Unlike the controls above, this does not wait for SaveSettings.
    if (auto& layout = PREFS_LayoutSlot()) {
        layout(PrefsLayout::kFactory);
        layout(PrefsLayout::kSave);
    }
    return 1;
}

// ---- Localization ----

kvoLocalPrefsPage::kvoLocalPrefsPage(kvoLocalPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_local(group) {
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const short x = r.left, right = r.right;
    short y = static_cast<short>(r.top + 4);
    Add(new kvoTextControl(m_dialog, 902, 0, SS_Text(kStr5314_Language).c_str(),
                           kvoRect(x, y, static_cast<short>(x + 90), static_cast<short>(y + 18))));
    m_languages = Add(new kvoDropDownControl(
        m_dialog, kLanguage, 0,
        kvoRect(static_cast<short>(x + 94), y, right, static_cast<short>(y + 120))));
    y = static_cast<short>(y + 26);
    m_comma =
        Add(new kvoCheckBtnControl(m_dialog, kComma, 0, SS_Text(kStr2664_UseCommaAsDecimal).c_str(),
                                   kvoRect(x, y, right, static_cast<short>(y + 18)), nullptr));
    y = static_cast<short>(y + 26);
    Add(new kvoTextControl(m_dialog, 903, 0, SS_Text(kStr5315_NewLanguageIsUsed).c_str(),
                           kvoRect(x, y, right, static_cast<short>(y + 34))));
    y = static_cast<short>(y + 40);
    Add(new kvoTextControl(m_dialog, 904, 0, SS_Text(kStr5316_NumbersAreShownWith).c_str(),
                           kvoRect(x, y, right, static_cast<short>(y + 34))));
    // The group's language list is read once, here, so it must be filled before the page is made.
    // Every item gets the number 0, which means that languages can be told apart by their text
    // alone.
    for (const std::string& language : m_local->m_languages)
        m_languages->AddItem(language.c_str(), 0);
    RevertSettings();
}

// The control pointers are tested one by one, so the working values are refreshed even on a page
// without controls.
short kvoLocalPrefsPage::RevertSettings() {
    m_commaAsDecimal = m_local->m_commaAsDecimal;
    m_language = m_local->m_language;
    if (m_comma) m_comma->SetChecked(m_commaAsDecimal ? 1 : 0);
    if (m_languages) m_languages->SetCurItem(m_language.c_str());
    return 1;
}

// Reads the controls, not the working values. With no language selected, or an empty name, the
// group keeps the language it has. The base class is called even when there are no controls.
short kvoLocalPrefsPage::SaveSettings() {
    if (m_comma) m_local->m_commaAsDecimal = m_comma->IsChecked() ? 1 : 0;
    char language[1024] = {};
    if (m_languages && m_languages->GetCurItem(language, sizeof language) && language[0])
        m_local->m_language = language;
    return kvoPrefsCtlPage::SaveSettings();
}

// Resets the decimal comma and leaves the language as chosen. The group follows when SaveSettings
// runs.
short kvoLocalPrefsPage::FactorySettings() {
    m_commaAsDecimal = 0;
    if (m_comma) m_comma->SetChecked(0);
    return 1;
}
