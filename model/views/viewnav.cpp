// View navigation: the fit every zoom goes through, the previous-view ring, home, extents,
// zooms, scale, scrolling and the scroll bars, rotation and flips, and the command dispatcher.
#include "model/views/view.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "model/globals/globals.h"
#include "platform/system/sys_appstate.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

ViewServices const& S() {
    return VIEW_Services();
}

// Does nothing without a markChanged service or while VIEW_MoveMarkNeeded answers false, so a
// command may call it at several points.
void MarkChanged() {
    if (S().markChanged && VIEW_MoveMarkNeeded()) S().markChanged();
}

double Dpi() {
    return S().screenDpi ? S().screenDpi() : 72.0;
}

// The box starts inside out, so the first point measured replaces both corners. If nothing is
// measured the 1e12 values stay, and callers detect that with Bounded.
void DrawingExtents(short mode, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    VIEW_DrawingExtents(mode, lo, hi);
}

bool globals_printing() {
    return globals && globals->m_printing;
}

double globals_printScale() {
    const SysAppStateRefs* st = SYS_AppState();
    return st && st->printerScale ? *st->printerScale : 1.0;
}

// Both comparisons are strict, so an untouched corner of exactly 1e12 or -1e12 fails, and so does
// a NaN.
bool Bounded(double v) {
    return v > -1e12 && v < 1e12;
}

double HomeScale() {
    return S().homeScale ? S().homeScale() : 1.0;
}

} // namespace

// Fits the box whole into the window, keeps it centred and uses one scale for x and y. The scale
// is the smaller of W/dx and H/dy, and the other direction shows more than was asked. A 10 by 10
// box in an 800 by 400 window gives 400/10 = 40 pixels per unit, so the view becomes 20 wide and
// 10 high. The corners may come in any order.
void ViewClass::UpdateExtents(Pt3D a, Pt3D b) {
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    if (a.z > b.z) std::swap(a.z, b.z);
    const double W = SMaxX - SMinX, H = SMaxY - SMinY;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // A box flat in both directions has no scale. One flat in a single direction passes, because
    // the choice of s below then divides by the other side. Both early returns leave the window
    // and the ring as they were.
    if (dx < 1e-4 && dy < 1e-4) return;
    if (W < 2 || H < 2) return;
    const double s = dy > dx * H / W ? H / dy : W / dx;
    xScale = yScale = s;
    // The window being left goes into a ring of eight. prevIndex ends on the next slot to write,
    // so the newest entry is the slot before it, where PreviousView looks.
    const int slot = prevIndex & 7;
    oldViewMinX[slot] = viewMin.x;
    oldViewMinY[slot] = viewMin.y;
    oldViewMaxX[slot] = viewMax.x;
    oldViewMaxY[slot] = viewMax.y;
    prevIndex = static_cast<unsigned char>((slot + 1) & 7);
    viewMin.x = (a.x + b.x) / 2 - W / (2 * s);
    viewMax.x = viewMin.x + W / s;
    viewMin.y = (a.y + b.y) / 2 - H / (2 * s);
    viewMax.y = viewMin.y + H / s;
    fitMinZ = a.z;
    fitMaxZ = b.z;
    if (!auxView) MarkChanged();
}

void ViewClass::SetViewLimits(double xmin, double ymin, double zmin, double xmax, double ymax,
                              double zmax, short) {
    viewMin.x = xmin;
    viewMin.y = ymin;
    viewMax.x = xmax;
    viewMax.y = ymax;
    // The depth limits come from the view itself: the eye, and its mirror image beyond the
    // reference point. The zmin and zmax arguments reach only fitMinZ and fitMaxZ, through
    // UpdateExtents.
    Pt3D e = eyePt;
    Pt3D o(2 * refPt.x - eyePt.x, 2 * refPt.y - eyePt.y, 2 * refPt.z - eyePt.z);
    ModToView(1, &e, 0);
    ModToView(1, &o, 0);
    viewMin.z = e.z;
    viewMax.z = o.z;
    UpdateExtents(Pt3D(xmin, ymin, zmin), Pt3D(xmax, ymax, zmax));
}

// Fits the present window contents again after the drawing area changed size. Without limits from
// the service the view keeps its old window.
void ViewClass::ChangeSize() {
    short l, t, r, b;
    if (!S().drawLimits || !S().drawLimits(&l, &t, &r, &b)) return;
    SetWinLimits(l, t, r, b);
    UpdateExtents(Pt3D(viewMin.x, viewMin.y, viewMin.z), Pt3D(viewMax.x, viewMax.y, viewMax.z));
}

// Centres the model origin. k is the number of view units per pixel: at scale 1 a window 720
// pixels wide shows 720/72 = 10 units. A scale within 1e-6 of zero has no usable inverse and gives
// one unit per pixel instead.
void ViewClass::Home(double scale) {
    const double k = std::fabs(scale) <= 1e-6 ? 1.0 : 1.0 / (72.0 * scale);
    Pt3D o(0, 0, 0);
    ModToView(1, &o, 0);
    const double W = SMaxX - SMinX, H = SMaxY - SMinY;
    UpdateExtents(Pt3D(o.x - W * k / 2, o.y + H * k / 2, 0),
                  Pt3D(o.x + W * k / 2, o.y - H * k / 2, 0));
    MarkChanged();
}

void ViewClass::Extents(short selected, short repaint) {
    // A perspective view is fitted twice, and the pass number doubles as the switch: first with
    // perspective off, then with it on, which also leaves it on at the end.
    const int passes = Perspective() ? 2 : 1;
    bool fitted = false;
    for (int pass = 0; pass < passes; ++pass) {
        if (passes == 2) Perspective(static_cast<short>(pass));
        MarkChanged();
        Pt3D lo, hi;
        DrawingExtents(selected ? 4 : 2, &lo, &hi);
        // An empty or point-sized drawing skips the fit with continue, not break, because the
        // second pass must still run to turn perspective back on.
        if (!Bounded(lo.x) || !Bounded(hi.x) || !Bounded(lo.y) || !Bounded(hi.y)) continue;
        if (hi.x - lo.x <= 0.001 && hi.y - lo.y <= 0.001) continue;
        // Adds 5% on each side, so a drawing 100 wide is fitted as 110.
        const Pt3D m((hi.x - lo.x) * 0.05, (hi.y - lo.y) * 0.05, (hi.z - lo.z) * 0.05);
        UpdateExtents(Pt3D(lo.x - m.x, lo.y - m.y, lo.z - m.z),
                      Pt3D(hi.x + m.x, hi.y + m.y, hi.z + m.z));
        fitted = true;
    }
    // Without repaint the caller gets the fit alone: a drawing with nothing to fit then keeps its
    // window and does not go home.
    if (!repaint) return;
    if (!fitted) Home(HomeScale());
    MarkChanged();
    if (S().afterCommand) S().afterCommand(2 | 8);
    Repaint();
}

void ViewClass::Zoom(short mode, short x1, short y1, short x2, short y2) {
    MarkChanged();
    // The corners are sorted here so that x1, y1 is the top left pixel in the cases below,
    // whichever way the rectangle was dragged.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Pt3D p, q;
    switch (mode) {
    case 1:
        Home(HomeScale());
        Repaint();
        break;
    case 2:
        if (S().command) S().command(this, 26);
        break;
    case 3:
        WinToView(x1, y1, &p.x, &p.y, &p.z);
        WinToView(x2, y2, &q.x, &q.y, &q.z);
        UpdateExtents(p, q);
        Repaint();
        break;
    case 5:
        // Each edge of the picked rectangle goes with the same edge of the window: the top
        // (smaller pixel row, larger view y) with the top.
        WinToView(x1, y2, &p.x, &p.y, &p.z);
        WinToView(x2, y1, &q.x, &q.y, &q.z);
        // Zooms out by placing beyond each window edge the distance from that edge to the picked
        // rectangle. With x from 0 to 10 and a pick from 4 to 6, the new range is -4 to 14.
        UpdateExtents(Pt3D(2 * viewMin.x - p.x, 2 * viewMin.y - p.y, 0),
                      Pt3D(2 * viewMax.x - q.x, 2 * viewMax.y - q.y, 0));
        Repaint();
        break;
    default:
        break;
    }
    MarkChanged();
}

short ViewClass::ZoomCursor(short wx, short wy, double factor) {
    // -1: where the smart cursor last was, else the middle of the drawing.
    if (wx == -1 && !(S().cursorPixel && S().cursorPixel(&wx, &wy)) && S().drawLimits) {
        short l, t, r, b;
        if (S().drawLimits(&l, &t, &r, &b)) {
            wx = static_cast<short>((l + r) / 2);
            wy = static_cast<short>((t + b) / 2);
        }
    }
    // Keeps the model point under the cursor in place. The same pixel is converted before and
    // after the scaling, and the window is shifted by the difference. With x from 0 to 10, the
    // cursor at 8 and factor 2, scaling gives 2.5 to 7.5 with the cursor at 6.5; the shift of 1.5
    // gives 4 to 9, where that pixel shows 8 again.
    Pt3D m0, m1;
    WinToMod(wx, wy, &m0.x, &m0.y, &m0.z);
    // Mode 13 scales like mode 3 but does not repaint, so the half-finished position is not drawn;
    // Change(1) below repaints once.
    Scale(13, factor);
    WinToMod(wx, wy, &m1.x, &m1.y, &m1.z);
    // Both points are projected only now, through the same view, so that their difference is a
    // plain distance in view units.
    ModToView(1, &m0, 0);
    ModToView(1, &m1, 0);
    const double dx = m0.x - m1.x, dy = m0.y - m1.y;
    SetViewLimits(viewMin.x + dx, viewMin.y + dy, fitMinZ, viewMax.x + dx, viewMax.y + dy, fitMaxZ,
                  0);
    Change(1);
    return 1;
}

// Each mode works out a new width and height about the present centre, and one UpdateExtents call
// applies them. A cancelled question, an unknown mode or mode 1 with a nonzero value clears fit
// and leaves the window alone; the answer is 1 in every case.
short ViewClass::Scale(short mode, double value) {
    const double cx = (viewMin.x + viewMax.x) / 2, cy = (viewMin.y + viewMax.y) / 2;
    double w = viewMax.x - viewMin.x, h = viewMax.y - viewMin.y;
    const double W = SMaxX - SMinX, H = SMaxY - SMinY;
    bool fit = true;
    switch (mode) {
    case 1: {
        if (value != 0) {
            fit = false;
            break;
        }
        double r = ratio;
        if (!S().askNumber || !S().askNumber(569, 570, &r)) {
            fit = false;
            break;
        }
        ratio = r <= 0 ? 1 : r;
        w /= ratio;
        h /= ratio;
        break;
    }
    case 2: {
        double s = 1.0;
        if (!S().askNumber || !S().askNumber(571, 572, &s)) {
            fit = false;
            break;
        }
        if (s <= 0) s = 1;
        ratio = 1 / s;
        // Here the size comes from the window, not from the present view. An answer of 0.5 makes
        // ratio 2, and 960 pixels at 96 per inch then show 960 * 2 / 96 = 20 units.
        w = W * ratio / Dpi();
        h = H * ratio / Dpi();
        break;
    }
    case 3:
    case 13:
        if (value == 0) value = 1;
        w /= value;
        h /= value;
        break;
    case 4:
    case 5: {
        if (value == 0) value = 1;
        ratio = 1 / value;
        // While printing, the printer scale times 72 stands in for the screen resolution.
        const double dpi = globals_printing() ? 72.0 * globals_printScale() : Dpi();
        w = W * ratio / dpi;
        h = H * ratio / dpi;
        break;
    }
    default:
        fit = false;
        break;
    }
    if (fit)
        UpdateExtents(Pt3D(cx - w / 2, cy - h / 2, fitMinZ), Pt3D(cx + w / 2, cy + h / 2, fitMaxZ));
    // Modes 3 and 4 repaint here. After the other modes the repaint is left to the caller, as
    // Change does for commands 28 and 29.
    if (fit && (mode == 3 || mode == 4)) Change(1);
    MarkChanged();
    return 1;
}

// Takes a page or step code, a track code or a place on the bar from 0 to 1. A track code only
// answers its fraction and moves nothing: VIEW_SCROLL_TRACK + 25 gives 0.25. The other codes move
// the window without changing its size, and the code itself is returned.
double ViewClass::Scroll(short vertical, double code, int steps) {
    const int c = static_cast<int>(code);
    double step = 0;
    bool relative = true;
    if (c == 200)
        step = VIEW_SCROLL_PAGE_SIZE;
    else if (c == 202)
        step = VIEW_SCROLL_STEP_SIZE;
    else if (c == -202)
        step = -VIEW_SCROLL_STEP_SIZE;
    else if (c == -200)
        step = -VIEW_SCROLL_PAGE_SIZE;
    else if (code >= VIEW_SCROLL_TRACK)
        return std::clamp((code - VIEW_SCROLL_TRACK) / 100.0, 0.0, 1.0);
    else
        relative = false;
    const double w = viewMax.x - viewMin.x, h = viewMax.y - viewMin.y;
    double xmin = viewMin.x, ymin = viewMin.y;
    if (relative) {
        // A step count below 1 counts as one step. The signs below differ: a positive step raises
        // the window vertically but moves it left horizontally.
        step *= std::max(steps, 1);
        if (vertical)
            ymin += step * h;
        else
            xmin -= step * w;
    } else {
        // Only a place on the bar is taken against the drawing's extents: a walk of them all.
        Pt3D lo, hi;
        DrawingExtents(2, &lo, &hi);
        if (!Bounded(lo.x) || !Bounded(hi.x)) lo = hi = Pt3D(0, 0, 0);
        const double gw = hi.x - lo.x, gh = hi.y - lo.y;
        double p = std::clamp(code, 0.0, 1.0);
        // Place 0 is the top of the bar while view y grows upwards, so a drawing taller than the
        // window reverses p. With a drawing from 0 to 100 and a window 20 high, place 0 gives ymin
        // 80 and place 1 gives ymin 0.
        if (vertical) {
            if (gh > h) p = 1 - p;
            ymin = lo.y - (h - gh) * p;
        } else {
            if (w > gw) p = 1 - p;
            xmin = lo.x - (w - gw) * p;
        }
    }
    UpdateExtents(Pt3D(xmin, ymin, fitMinZ), Pt3D(xmin + w, ymin + h, fitMaxZ));
    if (S().afterCommand) S().afterCommand(8);
    // The view only moved: the scroll bars take the drawing's extents the repaint found.
    ViewMoveScope moving;
    Repaint();
    UpdateScrollValues();
    // The move marked the window extents stale (the repaint brought them up to date in the
    // view moved); a drawing view is marked here, after its repaint.
    if (auxView) MarkChanged();
    return code;
}

// Measures curDrawView, whichever view it is called on, and centres both thumbs when there is
// none.
void ViewClass::UpdateScrollValues() {
    if (!S().setScrollValues) return;
    if (!curDrawView) {
        S().setScrollValues(50, 50);
        return;
    }
    ViewClass* v = curDrawView;
    Pt3D lo, hi;
    DrawingExtents(2, &lo, &hi);
    if (!Bounded(lo.x) || !Bounded(hi.x)) lo = hi = Pt3D(0, 0, 0);
    // The inverse of the placing in Scroll. Sizes within 1e-6 of each other leave no travel to
    // divide by and answer the middle.
    auto f = [](double view, double g, double vmin, double gmin) {
        double r;
        if (view > g)
            r = view - g <= 1e-6 ? 0.5 : (gmin - vmin) / (view - g);
        else
            r = g - view <= 1e-6 ? 0.5 : 1 - (vmin - gmin) / (g - view);
        return std::clamp(r, 0.0, 1.0);
    };
    const double w = v->viewMax.x - v->viewMin.x, h = v->viewMax.y - v->viewMin.y;
    // f falls as the window moves right, so the horizontal value is reversed. For a drawing from 0
    // to 100 and a window of 80 to 100, f is 0 and the thumb goes to 100. The vertical value needs
    // no reversal, since 0 is the top.
    const short horizontal =
        static_cast<short>(100 - static_cast<int>(100 * f(w, hi.x - lo.x, v->viewMin.x, lo.x)));
    const short vertical =
        static_cast<short>(static_cast<int>(100 * f(h, hi.y - lo.y, v->viewMin.y, lo.y)));
    S().setScrollValues(horizontal, vertical);
}

namespace {
// The drawing view whose thumbs an edit set, until its next repaint sets them again.
ViewClass const* gThumbsAfterRepaint = nullptr;
} // namespace

void VIEW_ThumbsFollowEdit() {
    if (!curDrawView) return;
    curDrawView->UpdateScrollValues();
    gThumbsAfterRepaint = curDrawView;
}

void VIEW_ThumbsAfterRepaint(ViewClass const* view) {
    // Another drawing's repaint leaves the edited one's thumbs waiting.
    if (!view || view != gThumbsAfterRepaint || view != curDrawView) return;
    // Cleared first, so one edit gives one extra update. The remembered pointer is only compared;
    // the update goes through curDrawView.
    gThumbsAfterRepaint = nullptr;
    curDrawView->UpdateScrollValues();
}

// Turns the view about one of its own axes, 1 to 3 for x, y and z, through a centre given in model
// coordinates. The eye and reference points go into view space, are turned and come back to the
// model. Any other axis only repaints.
void ViewClass::Rotate(short axis, Pt3D centre, double degrees) {
    Pt3D c = centre;
    MAT_MultPts(1, &c, viewMatrix);
    Matrix4 r;
    if (axis >= 1 && axis <= 3) {
        const Pt3D dir(axis == 1, axis == 2, axis == 3);
        MAT_RotateArbAxis(c, dir, degrees, &r);
        Pt3D pts[2] = {eyePt, refPt};
        MAT_MultPts(2, pts, viewMatrix);
        MAT_MultPts(2, pts, r);
        MAT_MultPts(2, pts, viewMatrixInverse);
        // The up vector is a direction, so it takes the same three steps through MAT_MultNormals,
        // before MakeView sets the new view.
        Pt3D up = upPt;
        MAT_MultNormals(1, &up, viewMatrix);
        MAT_MultNormals(1, &up, r);
        MAT_MultNormals(1, &up, viewMatrixInverse);
        MakeView(pts[0], pts[1], up);
    }
    Repaint();
}

namespace {

// Opposite standard views: Right and Left, Front and Back, Top and Bottom.
short OppositeStandard(unsigned char id) {
    switch (id) {
    case 1:
        return 4;
    case 4:
        return 1;
    case 2:
        return 5;
    case 5:
        return 2;
    case 3:
        return 6;
    case 6:
        return 3;
    // 0 sends TurnOver to the dynamic view.
    default:
        return 0;
    }
}

void TurnOver(ViewClass* self, bool mirror) {
    // The window is saved first, because another view may be current by the end, and it is that
    // view which must show the same area.
    const Pt3D lo = self->viewMin, hi = self->viewMax;
    ViewServices const& s = VIEW_Services();
    const short opposite = OppositeStandard(self->IsSubType(255));
    if (opposite && s.setStandardView) {
        s.setStandardView(opposite);
    } else {
        // The eye is computed from this view before the dynamic view takes its place.
        Pt3D eye;
        // Flip puts the eye straight through the reference point, while Rotate turns it half way
        // round the up axis. They differ when the line of sight leans along up: with the reference
        // at the origin, up along y and the eye at (0, 3, 4), Flip gives (0, -3, -4) and Rotate
        // gives (0, 3, -4).
        if (mirror) {
            eye = Pt3D(2 * self->refPt.x - self->eyePt.x, 2 * self->refPt.y - self->eyePt.y,
                       2 * self->refPt.z - self->eyePt.z);
        } else {
            Matrix4 r;
            MAT_RotateArbAxis(self->refPt, self->upPt, 180, &r);
            eye = self->eyePt;
            MAT_MultPts(1, &eye, r);
        }
        // Copies, because dyn may be self, the view that MakeView is about to set.
        const Pt3D ref = self->refPt, up = self->upPt;
        ViewClass* dyn = s.dynamicView ? s.dynamicView() : nullptr;
        if (!dyn) dyn = self;
        dyn->MakeView(eye, ref, up);
        curDrawView = dyn;
        // An auxiliary view that is current stays current; only the drawing view is replaced
        // beneath it.
        if (!curview || !curview->auxView) curview = dyn;
    }
    if (curDrawView) {
        curDrawView->UpdateExtents(Pt3D(lo.x, lo.y, lo.z), Pt3D(hi.x, hi.y, hi.z));
        curDrawView->Change(1001);
    }
}

} // namespace

void ViewClass::Rotate() {
    TurnOver(this, false);
}

void ViewClass::Flip() {
    TurnOver(this, true);
}

// Swaps the current window with the last one pushed, so that a second call comes back: the
// ring index is where it was afterwards.
void ViewClass::PreviousView(short repaint) {
    // The slot written last: prevIndex 0 gives 7.
    const int slot = (prevIndex + 7) & 7;
    const Pt3D lo = viewMin, hi = viewMax;
    const unsigned char index = prevIndex;
    UpdateExtents(Pt3D(oldViewMinX[slot], oldViewMinY[slot], oldViewMinZ[slot]),
                  Pt3D(oldViewMaxX[slot], oldViewMaxY[slot], oldViewMaxZ[slot]));
    // UpdateExtents has just pushed a window and advanced the index. Putting the index back makes
    // this slot the newest again, and it then receives the window just left.
    prevIndex = index;
    if (repaint) Repaint();
    oldViewMinX[slot] = lo.x;
    oldViewMinY[slot] = lo.y;
    oldViewMinZ[slot] = lo.z;
    oldViewMaxX[slot] = hi.x;
    oldViewMaxY[slot] = hi.y;
    oldViewMaxZ[slot] = hi.z;
    MarkChanged();
}

// Half the window is the eye distance times the tangent of half the angle: at distance 10 a right
// angle gives 10, so 20 across. The box is square, so the shorter side of the window gets exactly
// this angle.
void ViewClass::SetFieldOfView(double radians) {
    const double half = (refPt - eyePt).length() * MATHU_tan(radians / 2);
    const double cx = (viewMin.x + viewMax.x) / 2, cy = (viewMin.y + viewMax.y) / 2;
    UpdateExtents(Pt3D(cx - half, cy - half, fitMinZ), Pt3D(cx + half, cy + half, fitMaxZ));
}

void ViewClass::Repaint() {
    Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

short ViewClass::Repaint(short mode, short setWindow, short status, PictClass* picture) {
    ++repaintCount_;
    if (S().repaint) S().repaint(this, mode, setWindow, status, picture);
    return 1;
}

short ViewClass::Change(short command) {
    // Zooming in or out moves the view alone.
    std::optional<ViewMoveScope> moving;
    if (command == 22 || command == 23) moving.emplace();
    ++changeCount_;
    ViewServices const& s = S();
    if (s.afterCommand) s.afterCommand(8);
    constexpr short kScroll = 1, kStatus = 2, kTitle = 4;
    // The refreshes owed after the command. A case that does not set it, and also an unknown
    // command, gets the title refresh only.
    short after = kTitle;
    const short all = kScroll | kStatus | kTitle;
    switch (command) {
    case 1:
        Repaint();
        // Scale and ZoomCursor come here for the repaint alone. For commands 22 and 23 the outer
        // call still does the other refreshes.
        after = 0;
        break;
    case 12:
    case 13:
    case 26:
    case 51:
    case 52:
    case 53:
    case 54:
    case 150:
        if (s.command) s.command(this, command);
        after = all;
        break;
    case 14:
        Flip();
        break;
    case 15:
        Rotate();
        break;
    case 22:
        Scale(3, 2.0);
        after = all;
        break;
    case 23:
        Scale(3, 0.5);
        after = all;
        break;
    case 24:
        PreviousView(1);
        break;
    case 25:
        Extents(0, 1);
        after = all;
        break;
    case 27:
        Zoom(1, 0, 0, 0, 0);
        after = all;
        break;
    case 28:
        Scale(1, 0);
        // Scale modes 1 and 2 do not repaint themselves.
        Repaint();
        after = all;
        break;
    case 29:
        Scale(2, 0);
        Repaint();
        after = all;
        break;
    case 30:
        Extents(1, 1);
        break;
    case 110:
        if (s.command) s.command(this, 110);
        after = kScroll | kStatus;
        break;
    case 1000: {
        const short m = RenderOptions.staticMode == 1 ? 12 : RenderOptions.staticMode;
        Repaint(m, 1, 1, nullptr);
        after = 0;
        break;
    }
    case 1001:
        Repaint();
        break;
    default:
        break;
    }
    if (after & kScroll) UpdateScrollValues();
    // The scroll bit is masked out because the scroll bars were handled above.
    if (after && s.afterCommand) s.afterCommand(static_cast<short>(after & (kStatus | kTitle)));
    MarkChanged();
    return 1;
}
