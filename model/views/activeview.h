#pragma once
// Switching between a drawing view being edited and the sheet: which view is current, and the
// drawing view set aside while a view tool runs.

class AuxViewClass;

// how 1 enter the active drawing view, 2 back to the sheet, 3 set the active drawing view aside
// (the sheet current), 4 take the set-aside one back, 5 leave it. 0 without a current view or
// application state, and without an active drawing view unless how is 2 or 4; else 1.
short VIEW_SetActiveView(short how);
void VIEW_ResetSaveActive();
// The drawing view set aside, null when none.
AuxViewClass* VIEW_SavedActiveView();
