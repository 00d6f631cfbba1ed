// The Objects page: its tree control, its refresh requests and when they run (only while the
// palette shows the page; a page that missed one rebuilds when it is shown again).

#include "display/windows/window.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/group.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/views/view.h"

// Refresh requests come in through the two hooks set by DEOBJ_Install. DEFeatTree_UpdateImpl marks
// the page pending and passes the mode to Update once the palette shows the page; only a full
// rebuild clears the mark, and Activate asks again while it is set. The first page made registers
// itself in _pDEObjectsPg, which the request path uses to find it. gEntTree and gEntQty are shared
// with the tree and history code and have to match the rows that exist.
kvoDEObjectsCtlPgC::kvoDEObjectsCtlPgC(kvoDialog* dialog, const kvoRect& rect, unsigned userData)
    : kvoDesignExplCtlPg(dialog, 1, "Objects", rect, userData) {
    if (!_pDEObjectsPg) _pDEObjectsPg = this;
}

kvoDEObjectsCtlPgC::~kvoDEObjectsCtlPgC() {
    if (_pDEObjectsPg == this) _pDEObjectsPg = nullptr;
    // The tree is the dialog's control and is gone by now: its rows went with it.
    gEntQty = 0;
}

std::function<int(kvoPopupMenu&)>& kvoDEObjectsCtlPgC::MenuChooser() {
    static std::function<int(kvoPopupMenu&)> chooser;
    return chooser;
}

void kvoDEObjectsCtlPgC::Resize(kvoRect const& client) {
    // m_tree is null until the first call, which makes the control; later calls only move it, so
    // its rows survive a resize.
    if (m_tree) {
        kvoRect r = client;
        m_tree->SetBounds(r, 0, 0);
        return;
    }
    m_tree = new kvoTreeControl(Dialog(), kTreeId, 0x10000000, client);
    AddControl(m_tree, IsActive());
}

short kvoDEObjectsCtlPgC::Activate(short show, short focus) {
    kvoDesignExplCtlPg::Activate(show, focus);
    if (show && m_pending) DEFeatTree_Update(0);
    return 1;
}

short kvoDEObjectsCtlPgC::Manage() {
    if (kvoDesignExplCtlPg::Manage()) DEFeatTree_Update(0);
    return 1;
}

short kvoDEObjectsCtlPgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kTreeId) return kvoDesignExplCtlPg::DispatchEvent(id, event);
    const unsigned flags = event.m_metaFlags;
    // With reason 2 the flags must hit mask 6: flags 4 are handled, flags 1 fall through and
    // return 0.
    if ((event.m_reason == 1 && !(flags & 0x80000000u)) || (event.m_reason == 2 && (flags & 6))) {
        event.SetHandled();
        return 1;
    }
    return 0;
}

void kvoDEObjectsCtlPgC::Update(short mode) {
    if (!m_tree) return;
    switch (mode) {
    case 0: {
        // The old rows are visited before DEO_FillTree replaces them, the new ones afterwards with
        // 0.
        DEOSaveRestoreTreeIter(m_tree, 1);
        const std::vector<EntData*> entities = DEO_CollectSelected();
        DEO_FillTree(m_tree, entities);
        DEOSaveRestoreTreeIter(m_tree, 0);
        m_pending = 0;
        m_tree->InvalidateRect(1);
        m_tree->UpdateScrollBars(1);
        break;
    }
    case 1:
        for (long i = 0; gEntTree && i < gEntQty; ++i)
            SetDrawState(gEntTree[i].entity, gEntTree[i].node);
        m_tree->InvalidateRect(1);
        break;
    case 2:
        m_tree->Reset();
        // Reset takes the rows away, so the count drops too; otherwise mode 1 would go through
        // node pointers of rows that are gone.
        gEntQty = 0;
        m_tree->InvalidateRect(1);
        break;
    default:
        break;
    }
}

void DEFeatTree_UpdateImpl(short mode) {
    if (gSelect) gSelect->featureFacesSelected = 0;
    kvoDEObjectsCtlPgC* page = _pDEObjectsPg;
    if (!page) return;
    // Set before the tests below, so that a request which returns early is remembered.
    page->SetPending();
    if (!gDETreeUpdateEnabled) return;
    // Emptying needs neither a visible page nor a current window, so it runs ahead of those tests.
    if (mode == 2) {
        page->Update(2);
        return;
    }
    if (DLG_DesExplorer(-3, 0) != 1) return;
    if (!_pTheDesExplDlg || _pTheDesExplDlg->CurPageId() != 1) return;
    if (gSelect && gSelect->count == 0) ENTSel_UpdateArrayFromFlags();
    if (!globals || globals->m_curWindow == -1) return;
    page->Update(mode);
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

void FEAT_SetFromSelectionsImpl(short mode) {
    GROUP_UpdateSelectFlags(1, 0);
    DEFeatTree_UpdateImpl(mode);
    DE_UpdateDExOpts(1);
    GROUP_UpdateSelectFlags(1, 1);
}

void DE_UpdateDExOpts(short repaint) {
    // Only solids carry the mark: a drawing that never held one is not walked.
    if (!thelist || !thelist->MayHold(ENT_SOLID)) return;
    bool cleared = false;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_SOLID) continue;
        auto* s = dynamic_cast<SolidClass*>(e);
        if (!s || !s->data.ThroughHist) continue;
        s->data.ThroughHist = 0;
        cleared = true;
    }
    // One repaint serves however many solids were cleared.
    if (cleared && repaint && curDrawView) curDrawView->Change(1);
}

void DEOBJ_Install() {
    DEObjects_Hooks() = {&FEAT_SetFromSelectionsImpl, &DEFeatTree_UpdateImpl};
}
