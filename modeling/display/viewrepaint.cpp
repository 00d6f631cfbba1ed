// The repaint dispatch by render mode, the 2D path, and the services the views use from above.
#include "modeling/display/viewrepaint.h"

#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/dialogs/viewdefdlg.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/dsp.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/view.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/viewtools.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/menubar.h"
#include "modeling/ui/prompt.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

short CurWindow() {
    // The callers take a negative id as no window and do nothing.
    return globals ? globals->m_curWindow : -1;
}

void Extents(short mode, Pt3D* lo, Pt3D* hi) {
    ENTLIST_UpdateWindowExtents(0);
    ENTLIST_Extents(mode == 4 ? 4 : 2, &lo->x, &lo->y, &lo->z, &hi->x, &hi->y, &hi->z, 1);
    // A shown page counts as drawn: it lies in the view plane.
    DrawSizeProps const* page = globals ? globals->m_pageProps : nullptr;
    // Without a shown page the extents are those of the entities alone. The page widens x and y
    // and leaves z as it is.
    if (!page || !page->showPageBreaks) return;
    double h = 0, w = 0;
    page->ScaledDrawSize(h, w, 0);
    lo->x = std::min(lo->x, page->origin.x);
    lo->y = std::min(lo->y, page->origin.y);
    hi->x = std::max(hi->x, page->origin.x + w);
    hi->y = std::max(hi->y, page->origin.y + h);
}

// On false the four results are left untouched.
bool DrawLimits(short* l, short* t, short* r, short* b) {
    const short id = CurWindow();
    if (id < 0) return false;
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(id, &w, &h);
    if (w <= 0 || h <= 0) return false;
    *l = 0;
    *t = 0;
    // The drawing area leaves out the scroll-bar bands.
    *r = static_cast<short>(w - VIEW_SCROLL_BAND);
    *b = static_cast<short>(h - VIEW_SCROLL_BAND);
    return true;
}

void ScrollValues(short horizontal, short vertical) {
    const short id = CurWindow();
    if (id < 0) return;
    SYS_SetScrollValues(id, 1, horizontal);
    SYS_SetScrollValues(id, 2, vertical);
}

void AfterCommand(short what) {
    // Just the bit of value 8 counts: 12 resets the clip, 4 does not.
    if ((what & 8) && CurWindow() >= 0) SYS_2DWinClip(CurWindow(), -1, -1, -1, -1);
}

// The rubber-band window zoom: the picked rectangle fills the window.
void ZoomWindow(ViewClass* view) {
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0, cancel = 0;
    const short saved = globals ? globals->m_auxViewState : 0;
    // The state is put aside during the picking and restored at the end, also after a cancelled
    // pick.
    if (globals) globals->m_auxViewState = 0;
    PROMPT_Message(4, 0, "");
    // The view stays as it was when the pick fails, is cancelled, or NewOption has been set
    // meanwhile.
    if (EVT_GetArea(&x1, &y1, &x2, &y2, 1, &cancel) && !cancel && !NewOption) {
        Pt3D p, q;
        // Both corners are converted before the extents change, because the conversion depends on
        // them.
        view->WinToView(x1, y1, &p.x, &p.y, &p.z);
        view->WinToView(x2, y2, &q.x, &q.y, &q.z);
        view->UpdateExtents(p, q);
        view->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    }
    PROMPT_Message(5, 0, nullptr);
    if (globals) globals->m_auxViewState = saved;
}

// Returns 1 for a command handled here and 0 for one it does not know, so the caller can tell them
// apart.
short Command(ViewClass* view, short command) {
    switch (command) {
    case 12:
        View_ConPlane();
        return 1;
    case 13:
        View_ConPlane();
        return 1;
    case 26:
        ZoomWindow(view);
        return 1;
    case 51:
        VIEWUIO_Translate(2);
        return 1;
    case 52:
        VIEWUIO_Zoom(2);
        return 1;
    case 53:
        VIEWUIO_PageZoom(1);
        return 1;
    case 54:
        VIEWUIO_PageZoom(2);
        return 1;
    case 110:
        VIEW_ChangeAllSizes();
        return 1;
    case 150:
        DLG_ViewDefinition(1, nullptr);
        return 1;
    default:
        return 0;
    }
}

void SetStandard(short id) {
    VIEW_SetCurview(1, id, nullptr);
}

void RepaintView(ViewClass* view, short mode, short, short status, PictClass*) {
    // Leaves before curview is touched, so there is nothing to restore.
    if (globals && !globals->m_repaintOn) return;
    // A status repaint of mode 1 or 12 becomes 16, which takes it past the first cases to the
    // single wireframe below.
    if (status && (mode == 1 || mode == 12)) mode = 16;
    // The view being painted is current for the whole repaint, including the construction plane's
    // display, and the former one comes back at the end.
    ViewClass* saved = curview;
    curview = view;
    if (globals) globals->m_auxViewState = 0;
    if (cp) cp->set_viewcp(); // the plane faces the viewer when this view sees it edge-on
    switch (mode) {
    case 1:
    case 12:
    case 33:
    case 34:
        OldRepaint(view, mode, 1);
        break;
    default:
        if (mode >= 21 && mode <= 27) break; // no photo-realistic renderer
        // Without the 3D layer shaded modes paint as wireframe. The status repaint of a
        // wireframe (mode 16) is a wireframe too, not a wireframe and a shaded pass.
        if (mode == 16) {
            OldRepaint(view, 1, 1);
        } else if (mode <= 12 && ((0x1182 >> mode) & 1)) {
            // The mask 0x1182 has bits 1, 7, 8 and 12 set. Modes 1 and 12 were dealt with above,
            // so this is reached by the hidden-line modes 7 and 8; the test against 12 keeps the
            // shift small.
            OldRepaint(view, mode, 1);
        } else {
            OldRepaint(view, 1, 1);
            // The second call must not clear, or it would wipe the wireframe just drawn.
            OldRepaint(view, 2, 0);
        }
        break;
    }
    if (cp) cp->cp_display(1);
    curview = saved;
}

} // namespace

void OldRepaint(ViewClass* view, short mode, short clear) {
    if (!globals || !view) return;
    ViewClass* saved = curview;
    // The main drawing view, if there is one, is current while painting and supplies the rectangle
    // to clear; the axes and the page border still use the view passed in.
    if (curDrawView) curview = curDrawView;
    const short id = CurWindow();
    if (clear && id >= 0) {
        SYS_2DWinClip(id, -1, -1, -1, -1);
        G2D_rect(1, curview->SMinX, curview->SMinY, static_cast<short>(curview->SMaxX + 1),
                 static_cast<short>(curview->SMaxY + 1), 0);
    }
    // Axes and border come after the clearing and before the entities, which are therefore painted
    // over them.
    if (prefs && prefs->m_general && prefs->m_general->m_showAxis) view->DrawAxis(1);
    if (globals->m_pageProps && globals->m_pageProps->showPageBreaks) view->DrawBorder(1);
    switch (mode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 33:
    case 34:
        break; // the software renderer is not here yet
    case 7:
    case 8:
        // The hidden lines are worked out before the entities are repainted.
        HIDDEN_Lines(mode);
        ENTLIST_Repaint(1);
        break;
    case 12:
        ENTLIST_Repaint(3);
        break;
    case 13:
        ENTLIST_Repaint(2);
        break;
    case 14: {
        double x0, y0, z0, x1, y1, z1;
        // Mode 14 draws no entities, just the box around them.
        ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 1);
        DSP_DrawBoxExtents(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1));
        break;
    }
    default:
        ENTLIST_Repaint(1);
        break;
    }
    curview = saved;
    // Leaves the pen in a known state for whatever draws next.
    G2D_setcolor(0);
    G2D_pendrawmode(1, 1, 1);
}

// Fills two tables of callbacks through which the views reach windows, entities and menus. The
// callbacks look up globals and menuBar when they are called, so the menu bar may be created
// later; until then the two menu callbacks do nothing.
void VIEW_InstallServices() {
    ViewServices s;
    s.screenDpi = [] { return SYS_GetScreenDPI(); };
    s.markChanged = [] { ENTLIST_AssignObjectUpdate(1); };
    s.extents = Extents;
    s.repaint = RepaintView;
    s.drawLimits = DrawLimits;
    s.setScrollValues = ScrollValues;
    s.afterCommand = AfterCommand;
    s.command = Command;
    s.setStandardView = SetStandard;
    s.dynamicView = VIEW_GetDynamicView;
    s.autoSpin = VIEW_AutoSpin;
    VIEW_SetServices(s);

    ViewListServices l;
    l.checkStandard = [](unsigned char id) {
        if (!menuBar) return;
        // Items 3 to 10 stand for the views 1 to 8, and setting all eight clears the old mark: id
        // 7 checks item 9. An id outside that range leaves none checked.
        for (short i = 0; i < 8; ++i)
            menuBar->CheckItem(132, static_cast<short>(i + 3), id == i + 1);
    };
    l.userMenu = [](std::vector<const char*> const& names) {
        if (!menuBar) return;
        for (short menu : {140, 148, 165}) {
            if (!menuBar->HasMenu(menu)) continue;
            // The menu is emptied from its first item and rebuilt, so names that are gone do not
            // linger.
            menuBar->DeleteToEnd(menu, 1);
            // The numbering starts afresh in each menu, and a command holds the menu above the low
            // byte: the first name in menu 140 gets 140 * 256 + 1 = 35841.
            long n = 0;
            for (const char* name : names)
                menuBar->AppendItem(menu, name, (static_cast<long>(menu) << 8) | ++n);
        }
        // These two items are enabled when there is at least one named view.
        menuBar->EnableItem(132, 18, !names.empty());
        menuBar->EnableItem(132, 19, !names.empty());
    };
    l.cannotDeleteCurrent = [] { SYS_AlertDialog(1, SS_Text(574).c_str(), SS_Text(575).c_str()); };
    l.fileChanged = [] { WINDOW_SetFileChanged(1); };
    l.viewChanged = [] {
        if (CurWindow() >= 0) WINDOW_DrawName(CurWindow());
    };
    VIEW_SetListServices(l);
}
