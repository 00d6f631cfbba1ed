/*
 * Shows the snap engine's switches as a column of check boxes and writes clicks back into the
 * engine. DLG_InstallSnapFilters hooks the palette up; commands and screen changes then go through
 * gWindowPalette, which holds the one palette. Data runs both ways: DispatchEvent carries a click
 * into SmartCursor, and Update reads SmartCursor back into the boxes. The constructor and Update
 * both walk kBoxes, so a new row is created and refreshed without further code, while
 * DispatchEvent decides by id what a click sets. Without a SmartCursor neither direction does
 * anything.
 */
#include "interaction/dialogs/snapfiltersdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/windowpalette.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/dialogs/modeless.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_toolkit.h"

namespace {

constexpr unsigned kTitle = 2567;
constexpr short kSnapFiltersItem = 14;
constexpr char kSection[] = "SnapFiltersDlg";

struct Box {
    unsigned id, text;
    short top;
};
// Top to bottom; a box of a snap kind drives option id - 101.
constexpr Box kBoxes[] = {{101, 2568, 1},   {103, 2569, 17},  {102, 2570, 32},  {105, 2571, 47},
                          {112, 2572, 62},  {119, 2573, 77},  {104, 2574, 92},  {121, 2575, 107},
                          {106, 2576, 122}, {124, 2577, 137}, {110, 4444, 152}, {125, 5216, 167}};

// The three ids left out have engine calls of their own. By the id - 101 rule they would wrongly
// address options 0, 23 and 24.
bool DrivesSnapKind(unsigned id) {
    return id != kvoDraftAsstFiltersDlgC::kSnapsOn && id != kvoDraftAsstFiltersDlgC::kProject &&
           id != kvoDraftAsstFiltersDlgC::kWorkPlaneOnly;
}

kvoWindowPalette<kvoDraftAsstFiltersDlgC> gWindowPalette(kSnapFiltersItem, kSection);

kvoDraftAsstFiltersDlgC* Palette() {
    return gWindowPalette.Get();
}

void CheckItem(short on) {
    gWindowPalette.CheckItem(on);
}

void Command(short how) {
    gWindowPalette.Command(how);
}

void OnScreen(short force) {
    gWindowPalette.OnScreen(force);
}

// The engine's refresh may come while no palette exists; it is then ignored.
void Refresh(short) {
    if (Palette()) Palette()->Update();
}

} // namespace

kvoDraftAsstFiltersDlgC::kvoDraftAsstFiltersDlgC(unsigned parent, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kTitle).c_str(), kvoRect(251, 129, 357, 311), flags, 0,
                kSection) {
    (void)parent; // a palette of the application, of no window
    for (const Box& b : kBoxes) {
        const bool wide = b.id != kSnapsOn;
        const kvoRect r = wide ? kvoRect(4, b.top, 102, short(b.top + 13))
                               : kvoRect(12, b.top, 94, short(b.top + 13));
        const unsigned boxFlags = b.id == kSnapsOn || b.id == 103 ? 0x10000000u : 0u;
        AddControl(
            new kvoCheckBtnControl(this, b.id, boxFlags, SS_Text(b.text).c_str(), r, nullptr));
    }
    RestorePosition(0x10000000, 0);
}

kvoDraftAsstFiltersDlgC::~kvoDraftAsstFiltersDlgC() {
    SavePosition();
    // The mark on the menu item is cleared here as well as on reason 258, so it does not outlive
    // the palette.
    CheckItem(0);
}

void kvoDraftAsstFiltersDlgC::Update() {
    SCData* sc = SmartCursor;
    if (!sc) return;
    const short on = sc->SnapsEnabled(1) ? 1 : 0;
    for (const Box& b : kBoxes) {
        // The unchecked cast relies on the constructor, which makes a check box for each id in the
        // table.
        auto* box = static_cast<kvoCheckBtnControl*>(FindCtl(b.id));
        if (!box) continue;
        // The main box is set but never disabled here; otherwise snapping could not be switched on
        // again from the palette.
        if (b.id == kSnapsOn) {
            box->SetChecked(on);
            continue;
        }
        // While snapping is off the other boxes show empty and are disabled, though the engine's
        // own options are left alone. While it is on, -1 asks the work-plane calls for their state
        // without setting it, and box 112, for example, reads option 112 - 101 = 11.
        short value = 0;
        if (on) {
            if (b.id == kProject)
                value = sc->ProjectToWorkPlane(-1);
            else if (b.id == kWorkPlaneOnly)
                value = sc->WorkPlaneOnly(-1);
            else
                value = sc->GetFilterOption(short(b.id - 101));
        }
        box->SetChecked(value ? 1 : 0);
        box->Enable(on);
    }
}

short kvoDraftAsstFiltersDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = event.m_reason;
    // Reason 257 fills the boxes and marks the menu item; reason 258 removes the mark.
    if (id == kvoIdDialog && (reason == 257 || reason == 258)) {
        if (reason == 257) Update();
        CheckItem(reason == 257 ? 1 : 0);
        event.SetHandled();
        return 1;
    }
    if (reason != kEvCheckClick) return 0;
    auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
    SCData* sc = SmartCursor;
    if (!box || !sc) return 0;
    const short checked = box->IsChecked() ? 1 : 0;
    if (id == kSnapsOn) {
        sc->EnableSnaps(1, checked);
        // The main switch changes the state of the whole column, so all boxes are read again.
        Update();
    } else if (id == kProject) {
        sc->ProjectToWorkPlane(checked);
    } else if (id == kWorkPlaneOnly) {
        sc->WorkPlaneOnly(checked);
        sc->InitCursor(2);
    } else if (DrivesSnapKind(id)) {
        sc->SetFilterOption(short(id - 101), checked, 1);
    } else {
        return 0;
    }
    event.SetHandled();
    return 1;
}

kvoDraftAsstFiltersDlgC* DLG_SnapFiltersPalette() {
    return Palette();
}

void DLG_InstallSnapFilters() {
    DLG_PaletteHooks& h = DLG_SnapFilters_Hooks();
    h.command = &Command;
    h.onScreen = &OnScreen;
    h.update = &Refresh;
}
