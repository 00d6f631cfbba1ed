// The arcball view rotation, its exact rotation by typed angles and its in-stream callback.
#include "display/views/arcball.h"

#include "display/views/docwindow.h"
#include "display/views/rndfacets.h"
#include "display/views/viewinput.h"
#include "display/views/viewtoolhooks.h"
#include "foundation/base/quickbarhooks.h"
#include "foundation/base/toolwait.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entsnap.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The cursors of the ball held (the button down) and free.
constexpr short kBallHeldCursor = 124;
constexpr short kBallCursor = 125;

// The ball: its centre (the trackball's origin, else the centre of what is visible) in view
// coordinates and in window pixels, and its radius in pixels.
struct Ball {
    Pt3D c;
    long r = 1;
    short cx = 0, cy = 0;
};

Ball MakeBall(ViewClass* v) {
    Ball b;
    Pt3D origin;
    if (viewToolHooks.turnOrigin && viewToolHooks.turnOrigin(&origin)) {
        // The trackball's origin, where the user put the centre of turning.
        b.c = origin;
        v->ModToView(1, &b.c, 0);
    } else {
        Pt3D lo, hi;
        // The entities' view boxes belong to the view they were last measured in.
        ENTLIST_UpdateWindowExtents(1);
        ENTLIST_GetCenterExtents(4, &b.c, &lo, &hi);
    }
    double x0, y0, x1, y1;
    v->ViewToWin(0.0, 0.0, 0.0, &x0, &y0);
    v->ViewToWin(0.45 * (v->viewMax.x - v->viewMin.x), 0.0, 0.0, &x1, &y1);
    const double d = std::hypot(x1 - x0, y1 - y0);
    // A ball less than a pixel across would map every point to its rim.
    b.r = d < 1 ? 1 : static_cast<long>(d);
    v->ViewToWin(b.c.x, b.c.y, b.c.z, &b.cx, &b.cy);
    return b;
}

// The eye, reference and up of the view carried by a transform given in view coordinates.
void Transform(ViewClass* v, Matrix4 const& inView) {
    const Matrix4 m = v->viewMatrix * inView * v->viewMatrixInverse;
    Pt3D eye = v->eyePt * m, ref = v->refPt * m, up = v->upPt;
    MAT_MultNormals(1, &up, m);
    v->MakeView(eye, ref, up);
}

// Turns the view so that what lay under the ball at `from` comes under `to`.
void Turn(ViewClass* v, Ball const& b, short fromX, short fromY, long toX, long toY) {
    auto clamp = [](long p) { return static_cast<short>(std::clamp(p, -32000L, 32000L)); };
    Pt3D A, B;
    PointOnUnitSphere(clamp(toX), clamp(toY), b.cx, b.cy, b.r, &A);
    PointOnUnitSphere(fromX, fromY, b.cx, b.cy, b.r, &B);
    // The camera turns the other way round the ball's centre: the model follows the pointer.
    const Matrix4 about = Matrix4().translate(-b.c.x, -b.c.y, -b.c.z) * Matrix4(A, B) *
                          Matrix4().translate(b.c.x, b.c.y, b.c.z);
    Transform(v, about);
}

void RepaintIn(ViewClass* v, unsigned char mode, short status) {
    if (VIEWINPUT_CurWindow() >= 0) SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
    v->Repaint(mode, 1, status, nullptr);
}

// Silhouettes depend on the view: those of solids and modeler surfaces are made again for the
// turned view at their next paint.
void MarkSilhouettesStale() {
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        if (e->m_flags.type == ENT_SOLID)
            static_cast<SolidClass*>(e)->data.SilView = 255;
        else if (e->m_flags.type == ENT_ASURF)
            static_cast<ASurfClass*>(e)->m_silViewKind = -1;
    }
}

// Waits for a press in the drawing window through the tools' wait, which also takes Escape, the
// menus' keys and typing into the quick bar's angles; the cursor shows the ball held or free.
// After a first drag only a press with Shift held counts. False when a tool option came first,
// there is no input, or Shift was let go.
bool WaitPress(ViewPoll& p, bool dragged) {
    while (!NewOption && toolWaitHooks.getMouse && !VIEWINPUT_InputDry()) {
        TOOLWAIT_GetMouse(&p.x, &p.y, &p.key, &p.button, 0, &p.win);
        SYS_SetCursor(p.button ? kBallHeldCursor : kBallCursor);
        if (NewOption) return false;
        if (p.button && p.InDrawing()) return true;
        if (dragged && !VIEWINPUT_ShiftHeld()) return false;
    }
    return false;
}

// The snapping switch, off while the ball turns and put back however the tool ends.
class SnapsOff {
public:
    SnapsOff() : on_(ENTSNAP_Engine() ? ENTSNAP_Engine()->SnapsEnabled(0) : 0) {
        if (EntSnapEngine* snap = ENTSNAP_Engine()) snap->EnableSnaps(0, 0);
    }
    ~SnapsOff() {
        if (EntSnapEngine* snap = ENTSNAP_Engine()) snap->EnableSnaps(0, on_);
    }

private:
    short on_;
};

} // namespace

void ARCBALL_ShowDynamicView() {
    const short id = VIEWINPUT_CurWindow();
    if (id < 0) return;
    WINDOW_Update(id, 2);
    WINDOW_DrawName(id);
}

void PointOnUnitSphere(short px, short py, short cx, short cy, long r, Pt3D* out) {
    if (!out) return;
    const double R = r > 0 ? static_cast<double>(r) : 1.0;
    double x = (px - cx) / R, y = (cy - py) / R;
    const double d2 = x * x + y * y;
    if (d2 < 1) {
        *out = Pt3D(x, y, std::sqrt(1 - d2));
        return;
    }
    const double d = std::sqrt(d2);
    *out = Pt3D(x / d, y / d, 0);
}

namespace {

// The angle fields onto the quick bar's callback.
void AnglesEntered(char values[][255], unsigned char const*, unsigned char, short how) {
    if (!values) return;
    const char* const fields[3] = {values[0], values[1], values[2]};
    QBArcBall(fields, how);
}

// The three angle fields, each 0.
void AddAnglesQB() {
    char labels[3][255] = {};
    const short ids[3] = {508, 509, 510};
    for (int i = 0; i < 3; ++i)
        std::snprintf(labels[i], sizeof labels[i], "%s", SS_Text(ids[i]).c_str());
    const double values[3] = {0, 0, 0};
    const unsigned char types[3] = {QB_NUMBER, QB_NUMBER, QB_NUMBER};
    QBAR_Load(3, labels, values, types);
    QBAR_Activate(&AnglesEntered, 0);
}

} // namespace

short ARCBALL_uio(short) {
    if (!globals || !curDrawView) return 0;
    const GlobalClass::InstreamCmdHook instream = globals->GetExecuteInstreamCmd();
    globals->SetExecuteInstreamCmd(UpdateExtentsView);
    PROMPT_Message(4, 0, SS_Text(kStr511_DragInWindowTo).c_str());
    ViewClass* dyn = VIEW_GetDynamicView();
    const SnapsOff snaps;
    // A shaded drag needs the facets of everything shown; the user may stop their making.
    const bool ready = dyn && (RenderOptions.dynamicMode == 1 || RND_AllocateMesh());
    if (ready) {
        RenderOptions.dynamicFlag = 1;
        const Ball ball = MakeBall(dyn);
        ARCBALL_ShowDynamicView();
        AddAnglesQB();
        bool dragged = false;
        do {
            ViewPoll p;
            if (!WaitPress(p, dragged)) break;
            // A press on a drawing view of the sheet enters it, and the turn leaves it again.
            const bool entered = AUXVIEW_Activate(p.x, p.y, p.win, 1) != 0;
            if (entered) AUXVIEW_DeActivate();
            short x0 = p.x, y0 = p.y;
            bool turned = false;
            while (!NewOption && p.button) {
                p.Next();
                // A pixel or two sideways is the hand's tremor; any move up or down counts.
                if (p.button && p.InDrawing() && (std::abs(p.x - x0) >= 3 || p.y != y0)) {
                    if (curview != dyn) VIEW_SetCurviewPtr(dyn);
                    // The motion amplified five times.
                    Turn(dyn, ball, x0, y0, 5L * p.x - 4L * x0, 5L * p.y - 4L * y0);
                    RepaintIn(dyn, RenderOptions.dynamicMode, 0);
                    turned = true;
                }
                x0 = p.x;
                y0 = p.y;
                if (VIEWINPUT_InputDry() && p.button) break;
            }
            dragged = true;
            if (turned) {
                if (viewToolHooks.viewTurned) viewToolHooks.viewTurned();
                RepaintIn(dyn, RenderOptions.staticMode, 1);
            }
        } while (!NewOption && VIEWINPUT_ShiftHeld());
    }
    RenderOptions.dynamicFlag = 0;
    G2D_pendrawmode(1, 1, 1);
    MarkSilhouettesStale();
    if (curview) RepaintIn(curview, RenderOptions.staticMode, 1);
    ENTLIST_UpdateWindowExtents(1);
    SYS_SetCursor(0);
    PROMPT_Message(5, 0, nullptr);
    QBAR_Activate(nullptr, 0);
    globals->SetExecuteInstreamCmd(instream);
    return ready ? 1 : 0;
}

void QBArcBall(const char* const fields[3], short flag) {
    if (flag != 0 || !fields || !curview) return;
    ViewClass* v = curview;
    const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Matrix4 m;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const double a = fields[i] ? std::strtod(fields[i], &end) : 0.0;
        if (!fields[i] || end == fields[i] || a == 0) continue;
        Matrix4 r;
        MAT_RotateArbAxis(v->refPt, axes[i], a, &r);
        m = m * r; // x first
    }
    Pt3D eye = v->eyePt, up = v->upPt;
    MAT_MultPts(1, &eye, m);
    MAT_MultNormals(1, &up, m);
    v->MakeView(eye, v->refPt, up);
    RepaintIn(v, RenderOptions.dynamicMode, 0);
}

short UpdateExtentsView(short, short, short flag) {
    VIEW_GetDynamicView();
    ENTLIST_UpdateWindowExtents(1);
    if (flag == 0 && VIEWINPUT_CurWindow() >= 0) {
        WINDOW_Update(VIEWINPUT_CurWindow(), 2);
        WINDOW_DrawName(VIEWINPUT_CurWindow());
    }
    return 1;
}
