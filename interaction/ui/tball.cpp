// The view trackball palette: its window, its pictures, the ball drag, the arrow zones, the axis
// keys, the views pop-up and the screen rolls of the View menu and the wheel.
#include "interaction/ui/tball.h"

#include "display/views/docwindow.h"
#include "display/views/rendermodes.h"
#include "display/views/rndfacets.h"
#include "display/views/viewrepaint.h"
#include "display/windows/window.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/viewrotdlg.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/sketchlayers.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/solids/solidhist.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/btnface.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstring>
#include <string>

// Turns presses, drags and menu rolls into new eye, target and up vectors for the dynamic view,
// then repaints the drawing and the palette. The constructor installs PressHook, TBALL_DynamicRoll
// and ViewShownHook as global hooks; they reach the palette through this pointer, so they test it
// for null. Arrow zones go through RotateModel to one RotateAboutAxis step or a SpinAboutAxis
// loop, while a ball drag builds its own matrix in TrackMouseDown. The zones, the drag and the
// roll call TakeDynamicView before they turn anything. Drawing the palette makes its window
// current, so the drawing window has to be made current again afterwards.
kvoTrackBall* TrackBall = nullptr;

namespace {

constexpr const char* kSection = "View Rotation Options";
constexpr const char* kAngleKey = "TBRotationAngle";
constexpr short kWidth = 100, kHeight = 120;

// The trackball's window in the window table: repaints, the zoom box and double clicks reach the
// palette; single presses come through the tool event wait's hook.
class TrackBallWindow : public kvoWindowClass {
public:
    TrackBallWindow(short l, short t, short r, short b)
        : kvoWindowClass(kWinTrackBall, l, t, r, b) {}
    void Update() override {
        // While the kvoTrackBall constructor is still making the window, TrackBall is null, so a
        // repaint arriving then falls back to the base class.
        if (TrackBall && TrackBall->window == id)
            TrackBall->Update(0);
        else
            kvoWindowClass::Update();
    }
    void Zoom() override {
        if (TrackBall && TrackBall->window == id) TrackBall->Zoom();
    }
    void DoubleClick(short isDouble, short x, short y) override {
        if (isDouble && TrackBall && TrackBall->window == id) TrackBall->DoubleClick(x, y);
    }
};

short PressHook(short window, short x, short y) {
    // A palette without a window has id -1, so negative ids are refused first; otherwise a press
    // reported with window -1 would match it.
    if (!TrackBall || window < 0 || window != TrackBall->window) return 0;
    TrackBall->MouseDown(x, y);
    return 1;
}

void ViewShownHook() {
    if (TrackBall) TrackBall->ViewShown();
}

bool DrawingDisabled() {
    return globals && !globals->m_repaintOn;
}

// The dynamic view made current (it starts as a copy of the current view); the palette shows
// its name when it was not current before.
ViewClass* TakeDynamicView() {
    ViewClass* before = curDrawView;
    ViewClass* dynamic = VIEW_GetDynamicView();
    if (!dynamic) return nullptr;
    VIEW_SetCurviewPtr(dynamic);
    // Both pointers must move together: the axes and the drag read curview, while the palette's
    // name strip reads curDrawView.
    curview = curDrawView = dynamic;
    if (dynamic != before) {
        // The drawing's title names the view it shows.
        if (globals) WINDOW_DrawName(globals->m_curWindow);
        if (TrackBall) TrackBall->Update(1);
    }
    return dynamic;
}

void Repaint(ViewClass* view) {
    if (!view) return;
    if (globals) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    view->Repaint(RenderOptions.dynamicMode, 1, 1, nullptr);
}

void WaitForRelease() {
    while (SYS_MouseStillDown()) {
        SysEventSource* source = SYS_EventSource();
        // Without this exit, an event source that runs out while the button still counts as down
        // would keep the loop going for ever.
        if (source && source->Exhausted()) break;
        short x = 0, y = 0, b = 0, w = -1;
        SYS_GetEvent(&x, &y, nullptr, &b, &w, 2);
    }
}

// Eye, target and up of the view through m (a transform of model space), then the view rebuilt.
void TransformView(ViewClass* view, Matrix4 const& m) {
    // Points multiply from the left, so matrix products here apply left to right. Up is a
    // direction and goes through MAT_MultNormals, since a shift in m must not move it.
    Pt3D eye = view->eyePt * m, ref = view->refPt * m, up = view->upPt;
    MAT_MultNormals(1, &up, m);
    view->MakeView(eye, ref, up);
}

Pt3D AxisVector(short axis) {
    // Whatever is not 1 or 2 gives z, so axes 3, 4 and 5 are the same line; the arrow zones use 4
    // and 5.
    return axis == 1 ? Pt3D(1, 0, 0) : axis == 2 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
}

} // namespace

bool TBALL_InBall(short x, short y) {
    // Doubling the coordinates keeps the centre (50, 52.5) in whole numbers; the radius is about
    // 49.2 pixels. At x = 50, y = 4 gives 97 * 97 = 9409, inside, and y = 3 gives 99 * 99 = 9801,
    // outside.
    const long dx = 2L * x - 100, dy = 2L * y - 105;
    return dx * dx + dy * dy <= 9696;
}

short TBALL_WhichZone(short x, short y) {
    // The limits follow the centre picture that Update draws from (35, 37) to (65, 67). Point (80,
    // 20) is column 2, row 0, so zone 2. There is no range check: points beyond the picture fall
    // into the nearest outer zone.
    const int column = x <= 35 ? 0 : x <= 64 ? 1 : 2;
    const int row = y <= 37 ? 0 : y <= 66 ? 1 : 2;
    static const short zones[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
    return zones[row][column];
}

void PointOnUnitSphere(Point2Struct p, Point2Struct centre, long radius, Pt3D* out) {
    // On a null out or a radius of zero or less nothing is written, so the caller's point keeps
    // its old value.
    if (!out || radius <= 0) return;
    double x = double(p.x - centre.x) / double(radius);
    double y = double(centre.y - p.y) / double(radius);
    const double r2 = x * x + y * y;
    // With centre (50, 52) and radius 50, the point (80, 52) gives x = 0.6, y = 0 and z = 0.8. The
    // point (110, 132) gives (1.2, -1.6) with r = 2, and is pulled back to (0.6, -0.8, 0). The
    // division is reached only with r at least 1.
    if (r2 < 1) {
        *out = Pt3D(x, y, std::sqrt(1 - r2));
    } else {
        const double r = std::sqrt(r2);
        *out = Pt3D(x / r, y / r, 0);
    }
}

void MakeViewXForm(ViewClass* view, short axis, Pt3D origin, double angle) {
    if (!view) return;
    // An axis outside 1 to 5 turns nothing, but the view is still rebuilt from its own vectors.
    if (axis < 1 || axis > 5) {
        view->MakeView(view->eyePt, view->refPt, view->upPt);
        return;
    }
    // The turn happens between toView and toModel, where the axes are those of the screen, so the
    // model-space origin must be brought into view space too.
    const Pt3D o = origin * view->viewMatrix;
    Matrix4 r;
    MAT_RotateArbAxis(o, AxisVector(axis), angle, &r);
    const Matrix4 toView = view->viewMatrix, toModel = view->viewMatrixInverse;
    Pt3D eye = view->eyePt * toView * r * toModel;
    Pt3D ref = view->refPt * toView * r * toModel;
    Pt3D up = view->upPt;
    // Up takes the same three steps as the eye and target, one call at a time, because it is a
    // direction and not a point.
    MAT_MultNormals(1, &up, toView);
    MAT_MultNormals(1, &up, r);
    MAT_MultNormals(1, &up, toModel);
    view->MakeView(eye, ref, up);
}

void RotateAboutAxis(ViewClass* view, short mode, double angle, short axis, Pt3D origin) {
    // The fallback view is turned but not made current; callers that want it shown as current use
    // TakeDynamicView first.
    if (!view) view = VIEW_GetDynamicView();
    if (!view) return;
    // Mode 1 turns the eye, target and up directly in model space. Any other mode goes through the
    // view matrix and so turns about the screen axes.
    if (mode == 1) {
        Matrix4 r;
        MAT_RotateArbAxis(origin, AxisVector(axis), -angle, &r);
        TransformView(view, r);
    } else {
        MakeViewXForm(view, axis, origin, angle);
    }
    Repaint(view);
}

void SpinAboutAxis(short mode, double angle, short axis, Pt3D origin) {
    // The snap setting is read before it is switched off, so that the same value can go back in
    // when the spin ends.
    const short snaps = SmartCursor ? SmartCursor->SnapsEnabled(1) : 0;
    if (SmartCursor) SmartCursor->EnableSnaps(0, 1);
    // The press that started the spin must be over first, or its button state could end the loop
    // on the first pass.
    WaitForRelease();
    ViewClass* view = TakeDynamicView();
    for (;;) {
        short x = 0, y = 0, b = 0, w = -1;
        char key = 126;
        EVT_GetMouse(&x, &y, &key, &b, 2, &w);
        // The test comes before the turn, so the click that stops the spin adds no further step.
        if (b || NewOption) break;
        // Handling an event may have made another view current; the dynamic view is then taken
        // again, so the spin goes on with the view being shown.
        if (curview != view) view = TakeDynamicView();
        RotateAboutAxis(view, mode, angle, axis, origin);
        SysEventSource* source = SYS_EventSource();
        if (source && source->Exhausted()) break;
    }
    if (SmartCursor) SmartCursor->EnableSnaps(1, snaps);
}

short TBALL_GetModelOrigin(Pt3D* origin) {
    if (!TrackBall) return 0;
    // The origin is filled in for both origin modes. Without a trackball it stays untouched, and
    // the answer is 0 just as in mode 2.
    if (origin) *origin = TrackBall->origin;
    return TrackBall->originMode == 1 ? 1 : 0;
}

short TBALL_DynamicRoll(short how) {
    if (how < 0 || how > 3 || !TrackBall) return 1;
    ViewClass* view = TakeDynamicView();
    if (!view) return 1;
    const short axis = how <= 1 ? 1 : 2;
    const double step = how == 1 || how == 3 ? TrackBall->angle : -TrackBall->angle;
    // The roll passes mode 2 and the stored origin whatever rotationMode and originMode say; only
    // the step angle comes from the palette's settings. With angle 5, how 2 turns about y by -5.
    RotateAboutAxis(view, 2, step, axis, TrackBall->origin);
    return 1;
}

// ---- The palette

kvoTrackBall::kvoTrackBall() {
    const std::string file = FILE_BuildIniFile(2, 1);
    if (!file.empty()) {
        IniFile ini(file, false);
        const double stored = ini.GetSFLOAT(kSection, kAngleKey, 5.0f);
        // A stored angle beyond a full turn either way is replaced by 5, the same value used when
        // the key is absent.
        angle = stored > 360 || stored < -360 ? 5 : stored;
    }
    auto* w = new TrackBallWindow(100, 400, 100 + kWidth, 400 + kHeight);
    short id = -1;
    // Once adopted, the window is closed through WINDOW_Destroy in the destructor. If adoption
    // fails it still belongs to this constructor, which deletes it and leaves window at -1.
    if (WINDOW_Adopt(w, &id)) {
        window = id;
        SYS_SetWinName(id, SS_Text(kStr607_Trackball).c_str());
        if (globals) globals->SetInputWinId(kTrackBallSlot, id);
        // Shown above the drawing windows; the drawing stays the current port.
        WINDOW_SetCurrentWindow(id, 2);
        if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    } else {
        delete w;
    }
    // Only the first palette takes the global pointer. The hooks work through that pointer, so
    // they would still reach the first one if a second were made.
    if (!TrackBall) TrackBall = this;
    EVT_pressElsewhereHook = PressHook;
    SYS_dynamicRollHook = TBALL_DynamicRoll;
    WINDOW_viewShownHook = ViewShownHook;
}

kvoTrackBall::~kvoTrackBall() {
    const std::string file = FILE_BuildIniFile(2, 1);
    if (!file.empty()) {
        IniFile ini(file, true);
        ini.PutSFLOAT(kSection, kAngleKey, static_cast<float>(angle));
    }
    // The pointer and hooks are cleared before the window is destroyed, so an event raised while
    // it closes cannot reach a palette that is going away.
    if (TrackBall == this) {
        TrackBall = nullptr;
        EVT_pressElsewhereHook = nullptr;
        SYS_dynamicRollHook = nullptr;
        WINDOW_viewShownHook = nullptr;
    }
    if (window >= 0) {
        // The slot is emptied only if it still holds this window, so another window registered
        // there since is left alone.
        if (globals && globals->FindSysWinId(kTrackBallSlot) == window)
            globals->SetInputWinId(kTrackBallSlot, -1);
        WINDOW_Destroy(window);
    }
}

void kvoTrackBall::Update(short how) {
    if (window < 0 || DrawingDisabled() || !SYS_WindowOfId(window)) return;
    // This path only marks the area; the drawing happens when the repaint comes back through
    // TrackBallWindow::Update with 0. Callers can thus ask for a redraw without changing the
    // current window.
    if (how) {
        SYS_InvalidRect(window, 0, 0, kWidth, kHeight);
        return;
    }
    WINDOW_SetCurrentWindow(window, 0);
    G2D_WinClip(0, 0, kWidth, kHeight);
    G2D_pendrawmode(1, 1, 1);
    if (displayMode == 1) {
        G2D_drawpicture(16, 0, 0, kWidth, 105, 287, 0);
    } else {
        G2D_drawpicture(16, 0, 2, kWidth, 102, zonePicture, 0);
        // The centre is painted over the zone picture and shows the state: 6309 while spin is on,
        // 6310 for single steps.
        G2D_drawpicture(16, 35, 37, 65, 67, spin ? 6309 : 6310, 0);
    }
    DrawIcons();
    POPUP_DrawButton(0, 105, kWidth, kHeight, 0);
    // What is shown is recorded afresh for ViewShown to compare with. With no current view the
    // name stays empty and both vectors zero.
    m_shownName.clear();
    m_shownNorm = m_shownUp = Pt3D(0, 0, 0);
    if (curDrawView) {
        RGB8 shade{};
        G2D_GetShadeColor(3, &shade);
        G2D_setRGBcolor(shade);
        SYS_SetFont(0, 10, 0);
        G2D_writes(3, 117, curDrawView->name);
        m_shownName = curDrawView->name;
        m_shownNorm = curDrawView->viewNorm;
        m_shownUp = curDrawView->upPt;
    }
    // The axes come after the ball picture, which would otherwise cover them.
    if (displayMode == 1) UpdateAxis(1);
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

void kvoTrackBall::ViewShown() {
    if (!curDrawView) {
        if (!m_shownName.empty()) Update(1);
        return;
    }
    // The comparison is exact because the values were copied from the view when the palette was
    // drawn; any turn, however small, asks for a redraw.
    const bool same = m_shownName == curDrawView->name && m_shownNorm == curDrawView->viewNorm &&
                      m_shownUp == curDrawView->upPt;
    if (!same) Update(1);
}

void kvoTrackBall::DrawIcons() {
    G2D_drawpicture(16, 2, 2, 16, 16, 307, 0);
    G2D_drawpicture(16, 82, 2, 96, 16, 308, 0);
}

// Repainting the ball wipes the axes drawn before, so callers follow with UpdateAxis. The palette
// window stays current afterwards.
void kvoTrackBall::UpdateTBallPict(short win) {
    if (win < 0) return;
    WINDOW_SetCurrentWindow(win, 0);
    G2D_drawpicture(16, 0, 0, kWidth, 105, 287, 0);
}

// Each line runs from the centre (50, 52), scaled 40 across and 42 down, with y reversed for the
// window. A vector (0.5, 0.5, z) ends at (70, 31); z is ignored, so an axis pointing at the viewer
// shrinks to a dot.
void kvoTrackBall::DrawTrackBallPts(Pt3D* v, short n) {
    for (short i = 0; v && i < n; ++i)
        G2D_line2d(50, 52, static_cast<short>(50 + static_cast<int>(40 * v[i].x)),
                   static_cast<short>(52 - static_cast<int>(42 * v[i].y)));
}

void kvoTrackBall::UpdateAxis(short on) {
    if (window < 0 || !curview) return;
    WINDOW_SetCurrentWindow(window, 0);
    Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (short i = 0; i < 3; ++i) {
        Pt3D v = axes[i];
        // The model axis is turned into view space as a direction, so the position of the view has
        // no effect on the line.
        MAT_MultNormals(1, &v, curview->viewMatrix);
        G2D_setcolor(on ? static_cast<short>(2 + i) : 1);
        DrawTrackBallPts(&v, 1);
    }
}

void kvoTrackBall::Zoom() {
    displayMode = displayMode == 1 ? 2 : 1;
    Update(1);
}

void kvoTrackBall::SetMode(short m) {
    if ((m != 1 && m != 2) || m == displayMode) return;
    displayMode = m;
    Update(1);
}

void kvoTrackBall::RotateModel(short how) {
    // A local copy, so using the centre of the objects in origin mode 2 leaves the stored origin
    // unchanged.
    Pt3D centre = origin;
    if (originMode == 2) {
        Pt3D min, max;
        ENTLIST_GetCenterExtents(2, &centre, &min, &max);
    }
    switch (how) {
    case 0:
        SpinAboutAxis(rotationMode, -angle, axis, centre);
        break;
    case 2:
        SpinAboutAxis(rotationMode, angle, axis, centre);
        break;
    case 3:
        RotateAboutAxis(TakeDynamicView(), rotationMode, -angle, axis, centre);
        break;
    case 4:
        RotateAboutAxis(TakeDynamicView(), rotationMode, angle, axis, centre);
        break;
    default:
        return;
    }
    // A spin returns only when it has ended, so this runs once after the whole spin, not per step.
    ENTLIST_AssignObjectUpdate(1);
}

void kvoTrackBall::MouseDown(short x, short y) {
    if (y >= 106 && y <= 119) {
        ViewsPopup(x, y);
        return;
    }
    if (!TBALL_InBall(x, y)) {
        if (x <= 15 && y <= 15) {
            // A corner point lies outside the ball and outside the right-hand icon, so DoubleClick
            // goes straight to the dialog and does not call back here.
            DoubleClick(x, y);
        } else if (x >= 85 && x <= 100 && y <= 15) {
            Zoom();
            WaitForRelease();
        }
        return;
    }
    // A spin keeps the palettes and dialogs out of the way until it ends.
    if (spin) HideAllWindows(true);
    if (displayMode == 1) {
        TrackMouseDown(x, y);
        HideAllWindows(false);
        return;
    }
    const short zone = TBALL_WhichZone(x, y);
    // A centre press flips spin below, so the earlier state is kept to recognise the press that
    // switches spinning off.
    const short wasSpin = spin;
    if (zone == 0) {
        spin = spin ? 0 : 1;
        zonePicture = 6300;
    } else {
        zonePicture = 6300 + zone;
        TakeDynamicView();
    }
    // The pressed zone is drawn before the turn starts, since a spin would hold back the redraw
    // until it ends.
    Update(0);
    struct Turn {
        short axis;
        bool plus;
    };
    // Indexed by zone; entry 0 is a filler, as the centre turns nothing. Top and bottom turn about
    // x, right and left about y. The corners turn about z: 2 and 6 by minus the angle, 4 and 8 by
    // plus.
    static const Turn turns[9] = {{0, true},  {1, true},  {5, false}, {2, false}, {4, true},
                                  {1, false}, {5, false}, {2, true},  {4, true}};
    if (zone != 0) {
        axis = turns[zone].axis;
        // Zone 3 has axis 2 and minus, so it calls RotateModel(3) for one step, or RotateModel(0)
        // when spinning.
        RotateModel(spin ? (turns[zone].plus ? 2 : 0) : (turns[zone].plus ? 4 : 3));
        if (!spin) zonePicture = 6300;
        Update(0);
    }
    WaitForRelease();
    // The spin and drag loops test NewOption, so switching spin off from the centre also ends a
    // loop that is still running.
    if (zone == 0 && wasSpin && !spin) NewOption = 1;
    HideAllWindows(false);
}

void kvoTrackBall::DoubleClick(short x, short y) {
    static bool busy = false;
    // The modal dialog handles events while it is open; a second double click arriving then must
    // not open another one.
    if (busy) return;
    if (TBALL_InBall(x, y)) {
        MouseDown(x, y);
        return;
    }
    if (x >= 85 && x <= 100 && y <= 15) {
        Zoom();
        return;
    }
    busy = true;
    kvoViewRotationDlgC dialog(rotationMode, originMode, origin, angle,
                               static_cast<unsigned>(displayMode), kvoFlagModal);
    // Any other result leaves the settings as they were. The display mode is passed in but not
    // read back.
    if (dialog.Manage() == 1) {
        rotationMode = dialog.rotationKind;
        originMode = dialog.originKind;
        origin = UNIT_ConvertXYZFrom(dialog.origin, -1);
        angle = dialog.angle;
    }
    busy = false;
}

short kvoTrackBall::DoKeyDown(char, short& oldX, short newX, short& oldY, short newY) {
    short keyAxis = 0;
    if (SYS_KeyStillDown('x'))
        keyAxis = 1;
    else if (SYS_KeyStillDown('y'))
        keyAxis = 2;
    else if (SYS_KeyStillDown('z'))
        keyAxis = 3;
    if (!keyAxis) return 0;
    const int dx = newX - oldX, dy = newY - oldY;
    // A short move still answers 1, which stops the caller from making a free turn. The old point
    // is not advanced, so small moves add up until one passes 4 pixels.
    if (std::abs(dx) <= 4 && std::abs(dy) <= 4) return 1;
    // The larger movement decides the sign, and a tie keeps the last one. A move of (10, 3) gives
    // -1, which RotateAboutAxis negates again in mode 1, so the matrix turns by +angle. Distance
    // does not matter: one accepted move is one step.
    short sign = m_keySign;
    if (std::abs(dx) > std::abs(dy))
        sign = dx > 0 ? -1 : 1;
    else if (std::abs(dy) > std::abs(dx))
        sign = dy > 0 ? -1 : 1;
    m_keySign = sign;
    // Key turns use the model axes and the stored origin, whatever the rotation and origin modes
    // are. A sign of 0, from a tie before any earlier step, turns nothing.
    if (sign) RotateAboutAxis(curview, 1, angle * sign, keyAxis, origin);
    UpdateTBallPict(window);
    UpdateAxis(1);
    oldX = newX;
    oldY = newY;
    return 1;
}

void kvoTrackBall::TrackMouseDown(short x, short y) {
    // The drag turns the model's view: a drawing view being edited is left first.
    if (globals && globals->m_activeAuxView) AUXVIEW_DeActivate();
    ViewClass* view = TakeDynamicView();
    if (!view) return;
    const short snaps = SmartCursor ? SmartCursor->SnapsEnabled(1) : 0;
    if (SmartCursor) SmartCursor->EnableSnaps(0, 1);
    // A shaded drag paints from facets: every visible object gets them before the first frame.
    if (RenderOptions.dynamicMode != 1) RND_AllocateMesh();
    Pt3D c(0, 0, 0);
    if (originMode == 2) {
        // The middle of what is selected, else of what the view shows, in view space. The turn
        // works in the view's parallel coordinates, so the boxes are taken without perspective.
        const bool perspective = view->Perspective();
        if (perspective) {
            view->Perspective(0);
            // The extents depend on the projection, so they are worked out again once perspective
            // is off; after it is restored the objects are marked for update.
            ENTLIST_UpdateWindowExtents(1);
        }
        Pt3D min, max;
        ENTLIST_GetCenterExtents(ENTSEL_GetFlagCount(0) > 0 ? 10 : 20, &c, &min, &max);
        if (perspective) {
            view->Perspective(1);
            ENTLIST_AssignObjectUpdate(1);
        }
    } else {
        // The centre is needed in view space because the drag matrix applies it after viewMatrix.
        c = origin * view->viewMatrix;
    }
    Update(1);
    SYS_3DRepaint(4, VIEW_Camera(view), RenderOptions.dynamicMode);
    // Solids placed by the instances downstream show there while the view turns.
    SOLIDU_ModifyAllThroughHist2();
    short oldX = x, oldY = y;
    while (SYS_MouseStillDown() && !NewOption) {
        short nx = 0, ny = 0, b = 0, w = -1;
        char key = 126;
        SYS_GetEvent(&nx, &ny, &key, &b, &w, 2);
        // Once the pointer leaves the palette, events carry another window's coordinates;
        // converting them to the palette's own lets the drag continue outside it.
        if (w != window && w >= 0) {
            SYS_LocalToGlobal(w, &nx, &ny);
            SYS_GlobalToLocal(window, &nx, &ny);
        }
        // Any vertical change counts, but a horizontal one needs 3 pixels. The old point stays
        // until a move is accepted, so slow sideways motion is not lost.
        const bool moved = std::abs(nx - oldX) >= 3 || ny != oldY;
        if (moved && !DoKeyDown(key, oldX, nx, oldY, ny)) {
            if (curview != view) view = TakeDynamicView();
            Pt3D before, after;
            PointOnUnitSphere({oldX, oldY}, {50, 52}, 50, &before);
            PointOnUnitSphere({nx, ny}, {50, 52}, 50, &after);
            const Matrix4 r(after, before);
            Matrix4 to, back;
            to.translate(-c.x, -c.y, -c.z);
            back.translate(c.x, c.y, c.z);
            // Read left to right: model to view, centre to zero, turn, centre back, view to model.
            // A point at the centre becomes zero, is unchanged by the turn and returns to its
            // place, so the view turns about it.
            const Matrix4 m = view->viewMatrix * to * r * back * view->viewMatrixInverse;
            TransformView(view, m);
            Repaint(view);
            UpdateTBallPict(window);
            UpdateAxis(1);
            // Each turn is measured from the last accepted point, not from the press, because the
            // view has already taken the earlier turns.
            oldX = nx;
            oldY = ny;
        }
        SYS_3DRepaint(5, VIEW_Camera(view), RenderOptions.dynamicMode);
        SysEventSource* source = SYS_EventSource();
        if (source && source->Exhausted()) break;
    }
    SYS_3DRepaint(5, VIEW_Camera(view), RenderOptions.dynamicMode);
    SOLIDU_UnModifyAllThroughHist2();
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    // The drag's frames painted over the exit picture.
    if (SKETCH_drawExitHook) SKETCH_drawExitHook();
    // The drag painted in the dragging mode: the view at rest shows in its own.
    if (RND_NeedsRepaint() && curview) {
        if (globals) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
        curview->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    }
    ENTLIST_AssignObjectUpdate(1);
    if (SmartCursor) SmartCursor->EnableSnaps(1, snaps);
    G2D_pendrawmode(1, 1, 1);
    CPUIO_UpdateMenu(nullptr);
}

void kvoTrackBall::ViewsPopup(short x, short y) {
    kvoPopupMenu menu(31);
    static const unsigned kStandard[] = {5312, 4013, 566, 565, 4012, 4014, 2139, 567, 568};
    unsigned item = 0;
    for (unsigned id : kStandard)
        menu.AddItem(++item, SS_Text(id).c_str());
    // Numbers run on from the nine standard items, so user views start at 10. With two of them,
    // last is 11, the separator 12 and the save item 13.
    for (ViewClass* v : VIEW_UserViews())
        menu.AddItem(++item, v->name);
    const unsigned last = item;
    menu.AddSeparator(++item);
    menu.AddItem(++item, SS_Text(kStr2113_SaveView).c_str());
    for (int position = 1; position <= static_cast<int>(item); ++position) {
        char label[256];
        menu.GetString(position, label, sizeof label);
        // The current view is found by its label; the empty-label test skips entries without text.
        if (curDrawView && label[0] && std::strcmp(label, curDrawView->name) == 0)
            menu.CheckItem(position, 1);
    }
    short gx = x, gy = y;
    SYS_LocalToGlobal(window, &gx, &gy);
    unsigned menuId = 0;
    const int chosen = menu.Manage(window, gx, gy, 1, &menuId);
    // A menu closed without a choice ends here, before any view change or redraw.
    if (menuId != 31 || chosen <= 0) return;
    // The first item is a command and not a named view, so it must be caught before the lookup by
    // name.
    if (chosen == 1) {
        VIEW_NormalToView();
    } else if (static_cast<unsigned>(chosen) <= last) {
        // The view is looked up by the menu text itself, so a label has to match the view's name
        // exactly.
        char label[256];
        menu.GetString(chosen, label, sizeof label);
        VIEW_SetViewByName(label, 1);
    } else if (static_cast<unsigned>(chosen) == item && curDrawView) {
        char name[256] = {};
        // A cancelled dialog or an empty name adds no view, though the palette is still redrawn
        // below.
        if (SYS_DLGGetViewName(name) && name[0]) {
            VIEW_AddNewView(curDrawView->eyePt, curDrawView->refPt, curDrawView->upPt, VIEW_ID_USER,
                            name);
            VIEW_UpdateUserMenu();
        }
    }
    Update(1);
}
