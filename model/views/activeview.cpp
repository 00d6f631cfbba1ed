// The drawing view being edited and the sheet.
#include "model/views/activeview.h"

#include "model/drafting/auxview.h"
#include "model/globals/globals.h"
#include "model/views/view.h"

namespace {
// Moves curview between the sheet (curDrawView) and the active drawing view in globals, with one
// drawing view kept aside in saveActive. Setting a view aside fills saveActive; taking it back
// does not clear it, so it stays until the next set-aside or a reset.
AuxViewClass* saveActive = nullptr;
}

short VIEW_SetActiveView(short how) {
    if (!curview || !globals) return 0;
    AuxViewClass* active = globals->m_activeAuxView;
    if (!active && how != 2 && how != 4) return 0;
    switch (how) {
    case 1:
        // A current view that belongs to a drawing view is not the sheet, so entering another
        // drawing view from there keeps the remembered sheet.
        if (!curview->auxView) curDrawView = curview;
        if (active->OwnView()) curview = active->OwnView();
        break;
    case 2:
        curview = curDrawView;
        break;
    case 3:
        saveActive = active;
        globals->m_activeAuxView = nullptr;
        curview = curDrawView;
        break;
    case 4:
        if (saveActive) {
            globals->m_activeAuxView = saveActive;
            if (saveActive->OwnView()) curview = saveActive->OwnView();
        }
        break;
    case 5:
        globals->m_activeAuxView = nullptr;
        curview = curDrawView;
        break;
    default:
        break;
    }
    if (globals->m_activeAuxView && curDrawView) curDrawView->Change(1);
    return 1;
}

void VIEW_ResetSaveActive() {
    saveActive = nullptr;
}

AuxViewClass* VIEW_SavedActiveView() {
    return saveActive;
}
