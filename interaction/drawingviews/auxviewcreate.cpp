// Creating drawing views: the next free label, the Drawing option's empty model-to-sheet view
// from a rectangle, and the placement direction of a view derived along a fold line.
#include "interaction/drawingviews/auxviewtools.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_draw2d.h"

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kStrFrontName = 566, kStrUndoDrawing = 4564, kStrFirstCorner = 4565,
                   kStrSecondCorner = 4571;

// The window corner of the rubber band drawn last; x -1 when none is drawn. Its first corner.
short ox = -1, oy = -1;
// Kept as a model point beside ox and oy because RedrawRect takes no arguments and must find the
// whole band here.
Pt3D gFirst;

// Compares axis by axis, not by distance, with a tolerance of 1e-6 on each.
bool SamePoint(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
           std::fabs(a.z - b.z) <= 1e-6;
}

// Drawing the same box twice restores the pixels, so an erase must pass the same corners as the
// draw before it. The pen mode goes back to 1 for whatever is drawn next.
void XorRect(Pt3D const& first, short x, short y) {
    if (!curview) return;
    short fx = 0, fy = 0;
    curview->ModToWin(first, &fx, &fy);
    G2D_pendrawmode(2, 1, 1);
    G2D_box(fx, fy, x, y);
    G2D_pendrawmode(1, 1, 1);
}

// A repaint while the second corner is awaited wiped the band: it is drawn again, so that the
// next move still takes it away.
void RedrawRect() {
    if (ox != -1) XorRect(gFirst, ox, oy);
}

// Takes the band away when it is shown.
void EraseRect() {
    if (ox != -1) XorRect(gFirst, ox, oy);
    // ox alone tells whether a band is shown, so oy can keep its old value.
    ox = -1;
    ENTLIST_RemoveToolFeedback(RedrawRect);
}

short UpdateRect(EVT_DAClass* acc, Pt3D cursor, short phase) {
    if (!acc || acc->count < 1) return 1;
    if (phase == 1 && acc->count == 1) {
        ChangeActivation(nullptr);
        PROMPT_Message(1, 0, SS_Text(kStrSecondCorner).c_str());
    }
    const Pt3D first = acc->GetPts(0);
    // With the cursor on the first corner there is no rectangle to show, and the band drawn last
    // stays.
    if (SamePoint(cursor, first) || !curview) return 1;
    // The old band is erased before gFirst, ox and oy are overwritten, as the erase needs their
    // old values.
    if (ox != -1) XorRect(gFirst, ox, oy);
    gFirst = first;
    curview->ModToWin(cursor, &ox, &oy);
    XorRect(first, ox, oy);
    ENTLIST_AddToolFeedback(RedrawRect);
    return 1;
}

Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by zero.
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}
Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A view-coordinate vector of a view in model coordinates (differences of mapped points).
Pt3D ViewAxis(ViewClass* v, double x, double y) {
    Pt3D o, a;
    v->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    v->ViewToMod(x, y, 0, &a.x, &a.y, &a.z);
    // Subtracting the mapped origin removes the view's offset and leaves a direction. It is not of
    // unit length unless the mapping makes it so.
    return a - o;
}

} // namespace

void SetSectionStr() {
    // '@' comes just before 'A', so a drawing without labels starts at "A". With labels A and C
    // the result is "D": gaps are not filled.
    signed char top = '@';
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted || e->m_flags.type != ENT_DIMEN) continue;
            const unsigned char sub = e->m_flags.IsSubType(255);
            if (sub != 99 && sub != 100 && sub != 101 && sub != 102 && sub != 106) continue;
            TextClass* t = static_cast<DimenClass*>(e)->GetTextPtr(0);
            // Longer or empty texts are passed over and do not affect the next letter.
            if (!t || std::strlen(t->m_text) != 1) continue;
            const auto c = static_cast<signed char>(t->m_text[0]);
            if (c > top) top = c;
        }
    gSectionStr[0] = static_cast<char>(top + 1);
    gSectionStr[1] = 0;
}

AuxViewClass* AUXVIEW_MakeDrawingView(Pt3D const& first, Pt3D const& second) {
    if (!thelist || !curDrawView || SamePoint(first, second)) return nullptr;
    // The front view is set up on a copy, so the drawing view itself is not turned.
    ViewClass front(*curDrawView);
    front.SetSubType(2);
    // The eye sits on the negative Y side and looks along +Y with Z up.
    front.MakeView(Pt3D(0, -500, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    front.SetName(SS_Text(kStrFrontName).c_str());
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curDrawView->ModToWin(first, &x0, &y0);
    curDrawView->ModToWin(second, &x1, &y1);
    front.SetWinLimits(x0, y0, x1, y1);
    Pt3D corners[2] = {first, second};
    auto* view = new AuxViewClass(&front, corners, 1.0);
    view->Data().sheetNormal = curDrawView->viewNorm;
    view->m_flags.SetSubType(kAuxViewModelToSheet);
    view->Data().active = 0;
    view->Data().flatten = 1;
    view->SetName(SS_Text(kStrFrontName).c_str());
    view->Regen();
    AUXVIEW_UpdateWindowFrame(view);
    // The list owns the view once it is inserted; if that fails it is deleted here.
    if (!thelist->Insert(view)) {
        delete view;
        return nullptr;
    }
    // Regenerated again now that it is in the list. If this fails the view stays in the list and
    // is returned, but is not drawn or made lastAuxView.
    if (view->Regen()) {
        view->Data().drawFrame = 1;
        view->DrawAllWindows(kDrawNormal);
        lastAuxView = view;
        if (globals) globals->m_auxViewState = 1;
    }
    if (undo) {
        undo->InitList(SS_Text(kStrUndoDrawing).c_str(), 1);
        // Undoing the step removes the view just inserted.
        view->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    return view;
}

void AUXVIEW_NewView() {
    while (!NewOption) {
        ChangeActivation(nullptr);
        // Marks that no band is shown, so the first move has nothing to erase.
        ox = -1;
        PROMPT_Message(1, 0, SS_Text(kStrFirstCorner).c_str());
        EVT_DAClass acc(2, 2);
        acc.dragCB = &UpdateRect;
        acc.GetModelPoints(1);
        // Comes before the test below so that the band also goes when the collection was broken
        // off.
        EraseRect();
        if (NewOption || acc.count < 2) break;
        AUXVIEW_MakeDrawingView(acc.GetPts(0), acc.GetPts(1));
    }
}

// Returns the zero vector when there is no view or fold line. Otherwise the result is either a
// placement code or a unit direction in the parent's view coordinates, square to the fold line.
Pt3D GetPositionVector(AuxViewClass* parent, Pt3D* foldPts) {
    ViewClass* own = parent ? parent->OwnView() : nullptr;
    if (!own || !foldPts) return Pt3D(0, 0, 0);
    const Pt3D b = Unit(foldPts[1] - foldPts[0]);
    // The cross product with the view normal lies in the view plane and is square to the fold
    // line.
    const Pt3D n = Unit(Cross(b, own->viewNorm));
    Pt3D o(0, 0, 0), m = n;
    own->ModToView(1, &o, 0);
    own->ModToView(1, &m, 0);
    // Taking the mapped origin away turns the mapped point into a direction.
    Pt3D mapped = Unit(m - o);
    const Pt3D h = Unit(ViewAxis(own, 1, 0)), v = Unit(ViewAxis(own, 0, 1));
    // Folds within about 0.8 degrees of a view axis give a code instead of the perpendicular. In a
    // view whose horizontal is X, a fold from (0,0,0) to (5,0,0) has b = (1,0,0) and a dot product
    // of 1, so (1,0,0) is returned although the perpendicular runs along Y. The absolute value
    // makes the drawing direction of the fold irrelevant.
    if (std::fabs(Dot(b, h)) >= 0.9999) return Pt3D(1, 0, 0);
    if (std::fabs(Dot(b, v)) >= 0.9999) return Pt3D(0, 1, 0);
    return mapped;
}
