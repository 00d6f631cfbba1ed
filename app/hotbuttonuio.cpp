/*
 * Connects hot buttons to the current view, the quick bar and the native file reader.
 * HOTBTN_Install registers the functions above it, which then run as callbacks. The view hooks
 * convert points, redraw and paint the button's face, while QuickBar turns typed coordinates into
 * a moved or new button and loads the bar again with the numbers it used.
 */
#include "app/hotbuttonuio.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/hotbutton.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/ui/btnface.h"

#include <cstdio>
#include <new>

namespace {

constexpr unsigned kUndoEditButton = 919;
constexpr unsigned kUndoNewButton = 920;
constexpr unsigned kFieldX = 134;

// On false, x and y are left unwritten.
bool ToWindow(Pt3D const& p, short* x, short* y) {
    if (!curview) return false;
    curview->ModToWin(p, x, y);
    return true;
}

void Redraw() {
    if (curview) curview->Change(25);
}

bool Printing() {
    return globals && globals->m_printing;
}

void DrawFace(HotButtonClass* b, short mode, short cx, short cy, short w) {
    ENTU_SetColor(b, mode, nullptr);
    SYS_SetFont(gPromptFont, 10, 0);
    // The face is the label width w plus 10 on each side, and 20 high: cx 100, cy 50, w 40 gives
    // 70, 40 to 130, 60, with the label at 75, 55.
    const short left = short(cx - w / 2 - 10), top = short(cy - 10);
    const short right = short(cx + w / 2 + 10), bottom = short(cy + 10);
    if (mode == kDrawErase) {
        if (prefs && prefs->m_color) G2D_setRGBcolor(prefs->m_color->m_background);
        G2D_rect(2, left, top, right, bottom, 0);
        return;
    }
    if (mode == 2 || mode == -2) {
        G2D_box(left, top, right, bottom);
        return;
    }
    POPUP_DrawButton(left, top, right, bottom, 0);
    // Set again so that the label's colour does not depend on what POPUP_DrawButton left behind.
    ENTU_SetColor(b, mode, nullptr);
    G2D_writes(short(left + 5), short(cy + 5), b->m_data.label);
}

// Typed coordinates move the bar's hot button, or make one when the bar shows anything else.
void QuickBar(char values[][255], unsigned char const* types, unsigned char, short) {
    if (!values || !thelist) return;
    Pt3D p;
    double* at[3] = {&p.x, &p.y, &p.z};
    // Text that does not start with a number counts as 0: "2.5", "abc" and "" give 2.5, 0, 0.
    for (int i = 0; i < 3; ++i)
        if (std::sscanf(values[i], "%lf", at[i]) != 1) *at[i] = 0;
    EntData* e = QBAR_ModifyEnt(1);
    const bool editing = e && e->m_flags.type == ENT_HOTBUTTON;
    const bool opened =
        undo && undo->InitList(SS_Text(editing ? kUndoEditButton : kUndoNewButton).c_str(), 1);
    if (editing) {
        // Erased and recorded before AssignPts, while the button still has its old position.
        e->DrawAllWindows(kDrawErase);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    } else {
        e = new (std::nothrow) HotButtonClass;
        if (!e) {
            if (opened) undo->CloseList();
            return;
        }
        thelist->Insert(e);
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    if (opened) undo->CloseList();
    e->AssignPts(&p, 1);
    e->Regen();
    e->DrawAllWindows(kDrawNormal);
    char labels[3][255];
    for (unsigned i = 0; i < 3; ++i)
        std::snprintf(labels[i], sizeof labels[i], "%s", SS_Text(kFieldX + i).c_str());
    const double shown[3] = {p.x, p.y, p.z};
    QBAR_Load(3, labels, shown, types);
}

} // namespace

void HOTBTN_Install() {
    NATIVE_SetEntityMaker(ENT_HOTBUTTON,
                          []() -> EntData* { return new (std::nothrow) HotButtonClass; });
    HotButtonViewHooks hooks;
    hooks.toWindow = ToWindow;
    hooks.changeView = VIEW_Change;
    hooks.redraw = Redraw;
    hooks.draw = DrawFace;
    hooks.printing = Printing;
    HOTBTN_SetViewHooks(hooks);
    HOTBTN_SetQuickBar(QuickBar);
}
