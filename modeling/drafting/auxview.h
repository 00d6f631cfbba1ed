#pragma once
// LEAST FORM of the drawing view entity, until drawing views are built: a drawing view has its
// own view and a scale; without links no entity is found living in one, so the view of an
// entity is the current view, and no click activates or leaves one. The page origin's handle
// takes a click within 3 pixels of it.

#include "modeling/base/globals/globals.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/display/view.h"

#include <cstdlib>

class AuxViewClass : public EntData {
public:
    AuxViewClass() {
        m_flags.SetType(ENT_AUXVIEW);
        m_view.auxView = 1;
    }
    // Appends the drawing view's children of a link kind.
    void GetChildren(short linkKind, kvoList* children) {
        (void)linkKind;
        (void)children;
    }

    double m_scale = 1.0;
    ViewClass m_view;         // the drawing view's own view
    unsigned char m_keep = 0; // keep generated entities that a regeneration no longer makes
};

// The view of the drawing view an entity lives in; the current view when there is none.
inline ViewClass* AUXVIEW_GetViewClass(EntData* ent) {
    (void)ent;
    return curview;
}

// Deactivates every active drawing view of the current drawing.
inline void AUXVIEW_DeActivate() {}

// When a drawing view is active, makes a new entity part of it. No drawing view is edited yet.
inline void AUXVIEW_AddNewViewEntities(EntData* e) {
    (void)e;
}

// Whether e belongs to the drawing view being edited, or to the model when none is: with no
// drawing view edited, every entity of the model.
inline bool AUXVIEW_IsActiveEntity(const EntData* e) {
    return e && e->m_flags.ownerViewId == 0;
}

// Pastes the clipboard into a drawing view as links; nothing to paste into yet.
inline void AUXVIEW_DoPasteLink(AuxViewClass* view) {
    (void)view;
}

// Activates or leaves a drawing view under a click; non-zero when it took the click.
inline short AUXVIEW_Activate(short x, short y, short window, short click) {
    (void)x;
    (void)y;
    (void)window;
    (void)click;
    return 0;
}

// Non-zero when the window point lies within 3 pixels of the shown page origin (where the user
// drags the origin from); else 0.
inline short DRAW_MoveOrigin(short x, short y) {
    DrawSizeProps const* page = globals ? globals->m_pageProps : nullptr;
    if (!page || !page->showBorder || !curview) return 0;
    short ox = 0, oy = 0;
    curview->ViewToWin(page->origin.x, page->origin.y, 0.0, &ox, &oy);
    return std::abs(x - ox) <= 3 && std::abs(y - oy) <= 3;
}
