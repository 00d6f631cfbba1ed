// The interactive view tools, reading the platform's event poll.
#include "interaction/views/viewtools.h"
#include "display/views/viewtoolhooks.h"

#include "display/views/arcball.h"
#include "display/views/rendermodes.h"
#include "display/views/viewinput.h"
#include "display/windows/window.h"
#include "foundation/base/quickbarhooks.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/tball.h"
#include "interaction/views/viewpalettes.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "model/views/activeview.h"
#include "model/views/view.h"
#include "model/views/viewdialogs.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The automatic spin: about a model axis (1) or a view axis (2), the axis (1 x, 2 y, 3 z), the
// step in degrees, and about the centre of what is visible (2) or the origin.
short gType = 1;
short gAxis = 3;
double gAngle = 5.0;
short gOrigin = 2;
// The palette item of the last palette choice, and of the drag tool now running (-1 none).
short gPrevOpt = -1;
short gInViewUIO = -1;
// The window zoom's direction (0 in by 2, 1 out by 2), the Option hold word it last saw, and
// the exit that releasing Shift posts (taken back by the zoom without starting another tool).
short gZoomOpt = 0;
int32_t gLastZoomID = -1;
bool gZoomExitPosted = false;

// The scale field's adapter onto the quick bar's callback.
void ScaleFieldEntered(char values[][255], unsigned char const*, unsigned char, short how) {
    if (how != 0 || !values) return;
    QBModifyViewScale(values[0], 255);
    // A rejected value put the current scale back into the field.
    if (curview) QBAR_SetValue(0, curview->GetScale() / 100);
}

// The prompt of the window zoom's direction.
void ZoomPrompt(short kind) {
    PROMPT_Message(kind, 0, SS_Text(gZoomOpt == 0 ? 583 : 582).c_str());
}

void WaitButtonUp() {
    while (SYS_MouseStillDown() && !NewOption) {
    }
}

void RepaintDynamic(ViewClass* v) {
    v->Repaint(RenderOptions.dynamicMode, 1, 0, nullptr);
}

// The drag frame shared by pan and zoom: step is called for every event while the button is
// held.
// A drawing view being edited is set aside while a view tool runs: the tools move the sheet's
// view. Nested, only the outermost sets it aside.
struct SheetViewScope {
    bool aside = VIEW_SetActiveView(3) != 0;
    SheetViewScope() = default;
    SheetViewScope(const SheetViewScope&) = delete;
    SheetViewScope& operator=(const SheetViewScope&) = delete;
    ~SheetViewScope() {
        if (aside) VIEW_SetActiveView(4);
    }
};

template <class Step> void Drag(short kind, Step step) {
    const SheetViewScope sheet;
    ViewClass* v = curDrawView;
    if (!v || VIEWINPUT_CurWindow() < 0) return;
    ViewPoll p;
    if (kind == 10) {
        p.Next();
    } else if (!VIEWINPUT_WaitPress(p)) {
        PROMPT_Message(5, 0, nullptr);
        return;
    }
    SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
    short lastX = p.x, lastY = p.y;
    while (!NewOption && p.button) {
        p.Next();
        if (p.win == VIEWINPUT_CurWindow() && (p.x != lastX || p.y != lastY)) {
            step(v, lastX, lastY, p.x, p.y);
            RepaintDynamic(v);
            lastX = p.x;
            lastY = p.y;
        }
        if (VIEWINPUT_InputDry() && p.button) break;
    }
    PROMPT_Message(5, 0, nullptr);
}

} // namespace

void VIEWUIO_InstallToolHooks() {
    // A zoom about "the cursor" (the wheel, Zoom about the cursor) keeps the point under the
    // smart cursor where it is.
    ViewServices services = VIEW_Services();
    services.cursorPixel = [](short* x, short* y) {
        if (!SmartCursor || SmartCursor->cur.winX == -1) return false;
        *x = SmartCursor->cur.cursorX;
        *y = SmartCursor->cur.cursorY;
        return true;
    };
    VIEW_SetServices(services);
    viewToolHooks.translate = VIEWUIO_Translate;
    viewToolHooks.zoom = VIEWUIO_Zoom;
    viewToolHooks.pageZoom = VIEWUIO_PageZoom;
    viewToolHooks.refreshHilite = UpdateHiliteValues;
    viewToolHooks.autoSpin = VIEW_AutoSpin;
    viewToolHooks.turnOrigin = [](Pt3D* origin) { return TBALL_GetModelOrigin(origin) == 1; };
    viewToolHooks.viewTurned = [] {
        CPUIO_UpdateMenu(nullptr);
        if (TrackBall) TrackBall->Update(1);
    };
}

void VIEWUIO_Translate(short kind) {
    PROMPT_Message(4, 0, "");
    Drag(kind, [](ViewClass* v, short lx, short ly, short x, short y) {
        // The drawing follows the pointer: the view moves by the opposite of the move.
        double ax, ay, bx, by, z;
        v->WinToView(lx, ly, &ax, &ay, &z);
        v->WinToView(x, y, &bx, &by, &z);
        const double dx = ax - bx, dy = ay - by;
        v->SetViewLimits(v->viewMin.x + dx, v->viewMin.y + dy, v->fitMinZ, v->viewMax.x + dx,
                         v->viewMax.y + dy, v->fitMaxZ, 0);
    });
}

void VIEWUIO_Zoom(short kind) {
    PROMPT_Message(4, 0, "");
    Drag(kind, [](ViewClass* v, short lx, short, short x, short) {
        if (x == lx) return;
        const double w = std::fabs(v->viewMax.x - v->viewMin.x) * 0.025;
        const double h = std::fabs(v->viewMax.y - v->viewMin.y) * 0.025;
        const double s = x - lx >= 0 ? 1 : -1; // right: out, left: in
        v->SetViewLimits(v->viewMin.x - s * w, v->viewMin.y - s * h, v->fitMinZ,
                         v->viewMax.x + s * w, v->viewMax.y + s * h, v->fitMaxZ, 0);
    });
}

void AddScaleQB() {
    if (!curview) return;
    char labels[1][255] = {};
    std::snprintf(labels[0], sizeof labels[0], "%s", SS_Text(kStr873_Scale).c_str());
    const double values[1] = {curview->GetScale() / 100};
    const unsigned char types[1] = {QB_NUMBER};
    QBAR_Load(1, labels, values, types);
    QBAR_Activate(&ScaleFieldEntered, 0);
}

short ZoomOptions(short) {
    if (!globals) return 0;
    const int32_t word = globals->m_optionKey;
    if (word == -1) {
        // Option let go: the direction chosen with the tool is back.
        if (gLastZoomID == 0) return 0;
        gLastZoomID = 0;
        gZoomOpt = gZoomOpt ? 0 : 1;
        ZoomPrompt(1);
        return 0;
    }
    if (word != gLastZoomID) {
        gLastZoomID = word;
        gZoomOpt = gZoomOpt ? 0 : 1;
        PROMPT_Message(4, 0, SS_Text(gZoomOpt ? 584 : 585).c_str());
        return 2;
    }
    return 0;
}

short ZoomExit(short) {
    if (globals && globals->m_shiftKey == -1) {
        gZoomExitPosted = true;
        NewOption = 1;
    }
    return 1;
}

void VIEWUIO_PageZoom(short kind) {
    const SheetViewScope sheet;
    ViewClass* v = curDrawView;
    if (!v || !globals || VIEWINPUT_CurWindow() < 0) return;
    const GlobalClass::ShiftHitHook shift = globals->GetExecuteWhenShiftHit();
    const GlobalClass::ShiftHitHook option = globals->GetExecuteWhenOptionHit();
    globals->SetExecuteWhenShiftHit(&ZoomExit);
    AddScaleQB();
    gZoomOpt = kind != 1 ? 1 : 0;
    gLastZoomID = VIEWINPUT_Held(globals->m_optionKey) ? globals->m_optionKey : 0;
    globals->SetExecuteWhenOptionHit(&ZoomOptions);
    ZoomPrompt(4);
    do {
        ViewPoll p;
        if (!VIEWINPUT_WaitPress(p)) break;
        short x2 = p.x, y2 = p.y;
        G2D_TrackMarquee(p.x, p.y, &x2, &y2);
        if (gZoomExitPosted || NewOption) break;
        const bool zoomIn = gZoomOpt == 0;
        const short left = std::min(p.x, x2), right = std::max(p.x, x2);
        const short top = std::min(p.y, y2), bottom = std::max(p.y, y2);
        v = curDrawView;
        if (!v) break;
        if (right - left <= 4 || bottom - top <= 4) {
            // A click: the pick box's top-left corner becomes the centre, then the zoom by 2.
            const short half = 4;
            Pt3D c;
            v->WinToView(static_cast<short>(p.x - half), static_cast<short>(p.y - half), &c.x, &c.y,
                         &c.z);
            const double w = v->viewMax.x - v->viewMin.x, h = v->viewMax.y - v->viewMin.y;
            v->UpdateExtents(Pt3D(c.x - w / 2, c.y - h / 2, v->fitMinZ),
                             Pt3D(c.x + w / 2, c.y + h / 2, v->fitMaxZ));
            v->Scale(3, zoomIn ? 2.0 : 0.5);
        } else {
            Pt3D a, b;
            v->WinToView(left, top, &a.x, &a.y, &a.z);
            v->WinToView(right, bottom, &b.x, &b.y, &b.z);
            if (zoomIn)
                v->UpdateExtents(a, b);
            else
                v->UpdateExtents(Pt3D(2 * v->viewMin.x - a.x, 2 * v->viewMax.y - a.y, 0),
                                 Pt3D(2 * v->viewMax.x - b.x, 2 * v->viewMin.y - b.y, 0));
        }
        SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
        v->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    } while (!NewOption && VIEWINPUT_ShiftHeld());
    // The exit posted by letting go of Shift starts no other tool.
    if (gZoomExitPosted) {
        gZoomExitPosted = false;
        NewOption = 0;
    }
    QBAR_Activate(nullptr, 0);
    PROMPT_Message(5, 0, nullptr);
    globals->SetExecuteWhenOptionHit(option);
    globals->SetExecuteWhenShiftHit(shift);
}

void VIEWUIO_SetPerspective(short how) {
    if (how != 2) {
        if (!curDrawView) return;
        const short on = curDrawView->Perspective() ? 0 : 1;
        VIEW_SetPerspective(on);
        // The application-wide flag follows the switch: the distance dialog applies it again.
        if (globals) globals->m_perspective = static_cast<unsigned char>(on);
        return;
    }
    VIEWUIO_PerspectiveDistRunner& dialog = VIEWUIO_PerspectiveDistSlot();
    if (!dialog || !globals) return;
    double distance = globals->m_perspDistance;
    if (!dialog(distance)) return;
    if (distance > 0) globals->m_perspDistance = distance;
    VIEW_SetPerspective(globals->m_perspective);
    if (VIEWINPUT_CurWindow() >= 0) SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

void QBModifyViewScale(char* field, unsigned size) {
    if (!field || !curview) return;
    char* end = nullptr;
    const double v = std::fabs(std::strtod(field, &end));
    if (end != field && v >= 1e-6) {
        curview->Scale(4, v);
        return;
    }
    // Not a number, or too small: the field shows the current scale again.
    std::snprintf(field, size, "%g", curview->GetScale() / 100);
}

namespace {

// The render options from a double click, never twice at once; the button is let go before
// and after the dialog.
void RenderOptionsDialog() {
    static bool open = false;
    if (open) return;
    open = true;
    WaitButtonUp();
    RND_SetOptions();
    WaitButtonUp();
    open = false;
}

} // namespace

void VIEWUIO_UIO(short value) {
    const SheetViewScope sheet;
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(kViewToolsMenu, &palette);
    short item = 0;
    bool sub = false;
    if (value < 0) {
        item = static_cast<short>(-value);
        if (palette && item < palette->GetNumItems()) palette->SelectDisplay(3, 1, item);
    } else if (!palette) {
        // Without the palette (-0 is 0) the value is the item.
        item = value;
    } else {
        item = palette->GetCurSel();
        sub = palette->GetDblClick() != 0;
        if (sub) {
            item = gPrevOpt;
            palette->SetDblClick(0);
        }
        gPrevOpt = item;
    }
    ViewClass* v = curDrawView;
    if (!v || item < 0) return;
    // Chosen with Shift or Control held, a drag tool runs once; otherwise it repeats until
    // another command is chosen.
    const bool repeat =
        globals && !VIEWINPUT_Held(globals->m_shiftKey) && !VIEWINPUT_Held(globals->m_controlKey);
    const auto again = [repeat] {
        return repeat && !NewOption && !Quitting && VIEWINPUT_CurWindow() >= 0 &&
               !VIEWINPUT_InputDry();
    };
    switch (item) {
    case VIEWTOOL_ZOOM_UP:
        WaitButtonUp();
        if (sub) break;
        gInViewUIO = VIEWTOOL_ZOOM_UP;
        NewOption = 0;
        QBAR_EnableDeSelect(0);
        {
            // A drag draws the zoom's rectangle, not a mouse stroke.
            const unsigned char strokes = globals ? globals->m_strokesOn : 1;
            if (globals) globals->m_strokesOn = 0;
            do {
                if (!(v = curDrawView)) break;
                v->Change(globals && VIEWINPUT_Held(globals->m_optionKey) ? 54 : 53);
            } while (again());
            if (globals) globals->m_strokesOn = strokes;
        }
        QBAR_EnableDeSelect(1);
        gInViewUIO = -1;
        break;
    case VIEWTOOL_DYN_PAN:
    case VIEWTOOL_DYN_ZOOM:
        if (sub) break;
        gInViewUIO = item;
        NewOption = 0;
        do {
            if (!(v = curDrawView)) break;
            v->Change(item == VIEWTOOL_DYN_PAN ? 51 : 52);
            v->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
        } while (again());
        gInViewUIO = -1;
        break;
    case VIEWTOOL_DYN_ROTATE:
        // The button that chose the tool is let go first; the tool then runs its drags.
        WaitButtonUp();
        if (sub) break;
        gInViewUIO = VIEWTOOL_DYN_ROTATE;
        NewOption = 0;
        QBAR_EnableDeSelect(0);
        {
            // Shift holds the ball for another drag while it turns; it means nothing else here.
            const GlobalClass::ShiftHitHook shift =
                globals ? globals->GetExecuteWhenShiftHit() : nullptr;
            if (globals) globals->SetExecuteWhenShiftHit(nullptr);
            // A tool that cannot start would only spin.
            while (ARCBALL_uio(2) && again()) {
            }
            if (globals) globals->SetExecuteWhenShiftHit(shift);
        }
        QBAR_EnableDeSelect(1);
        gInViewUIO = -1;
        break;
    case VIEWTOOL_WIREFRAME:
    case VIEWTOOL_HIDDEN_DIMMED:
    case VIEWTOOL_HIDDEN: {
        // A double click asks for the render options.
        const unsigned char modes[3] = {1, 8, 7};
        if (sub)
            RenderOptionsDialog();
        else
            RenderOptions.staticMode = modes[item - VIEWTOOL_WIREFRAME];
        break;
    }
    case VIEWTOOL_SHADED:
        if (sub) {
            RenderOptionsDialog();
            break;
        }
        RenderOptions.staticMode = RenderOptions.userShadedStaticMode;
        RenderOptions.useEnvironmentMap = false;
        break;
    case VIEWTOOL_ENVMAP:
        if (sub) break;
        RenderOptions.useEnvironmentMap = true;
        RenderOptions.staticMode = RenderOptions.userShadedStaticMode;
        break;
    case VIEWTOOL_PERSPECTIVE:
        WaitButtonUp();
        VIEWUIO_SetPerspective(3);
        break;
    default:
        return;
    }
    if (item >= VIEWTOOL_WIREFRAME) {
        // During a drag tool the render buttons act once and the drag tool stays chosen.
        if (palette && gInViewUIO != -1) palette->SetCurSel(gInViewUIO);
        if (VIEWINPUT_CurWindow() >= 0) SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
        v->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    }
    UpdateHiliteValues();
    ENTLIST_AssignObjectUpdate(1);
}

void VIEW_AutoSpin() {
    NewOption = 0;
    RenderOptions.dynamicMode = 3;
    ViewClass* dyn = VIEW_GetDynamicView();
    if (!dyn || !globals) return;
    ARCBALL_ShowDynamicView();
    while (SYS_MouseStillDown() && !NewOption) {
    }
    ViewPoll p;
    while (!NewOption && !Quitting) {
        // One step each time the poll finds the user idle; a click ends the spin.
        bool clicked = false;
        globals->m_mouseIdle = 0;
        while (!globals->m_mouseIdle && !NewOption && !Quitting) {
            p.Next();
            if (p.button) {
                clicked = true;
                break;
            }
        }
        globals->m_mouseIdle = 0;
        if (clicked || NewOption || Quitting) break;
        if (curview != dyn) dyn = VIEW_GetDynamicView();
        if (!dyn) break;
        Pt3D centre(0, 0, 0), lo, hi;
        if (gOrigin == 2) ENTLIST_GetCenterExtents(2, &centre, &lo, &hi);
        const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        const Pt3D axis = axes[std::clamp<int>(gAxis, 1, 3) - 1];
        Pt3D eye = dyn->eyePt, ref = dyn->refPt, up = dyn->upPt;
        Matrix4 m;
        if (gType == 1) {
            // The camera turns backwards about the model axis: the model turns forwards.
            MAT_RotateArbAxis(centre, axis, -gAngle, &m);
        } else {
            Pt3D c = centre;
            dyn->ModToView(1, &c, 0);
            Matrix4 r;
            MAT_RotateArbAxis(c, axis, gAngle, &r);
            m = dyn->viewMatrix * r * dyn->viewMatrixInverse;
        }
        MAT_MultPts(1, &eye, m);
        MAT_MultPts(1, &ref, m);
        MAT_MultNormals(1, &up, m);
        dyn->MakeView(eye, ref, up);
        if (VIEWINPUT_CurWindow() >= 0) SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
        RepaintDynamic(dyn);
    }
}
