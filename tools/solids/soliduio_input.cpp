// The solid tools' shared input: the three-point box drawn with the exclusive-or pen while it is
// dragged, points cast onto a solid, the termination face pick and the feature position point.
#include "tools/solids/soliduio_input.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/point.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_projectpt.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_mouse.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

// The box now on the screen: gBoxPts points at gSavedBox while it is drawn; gDraw3DBox is set
// while nothing is drawn, so there is nothing to erase.
Pt3D gSavedBox[8];
Pt3D* gBoxPts = nullptr;
unsigned char gDraw3DBox = 0;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool Same(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// A script of injected events that ran dry ends the input as another choice would.
bool SourceDry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

short DrawWindow() {
    return globals ? globals->m_curWindow : -1;
}

bool ShiftHeld() {
    return globals && globals->m_shiftKey != 0 && globals->m_shiftKey != -1;
}

void Prompt(const char* prefix, unsigned id) {
    const std::string text = std::string(prefix ? prefix : "") + SS_Text(id);
    PROMPT_Message(1, 0, text.c_str());
}

Pt3D ViewDir() {
    if (!curview) return Pt3D(0, 0, 1);
    Pt3D v = curview->viewNorm;
    if (v.length() < 1e-12) return Pt3D(0, 0, 1);
    v.normalize();
    return v;
}

// The exclusive-or box in the current drawing window (drawing it twice restores the pixels);
// the wire goes to the window's port, not through the 3D layer.
void XorBox(Pt3D const* box) {
    if (!box || !curview) return;
    WINDOW_SetCurrentWindow(DrawWindow(), 0);
    SetDynamicDrawMode(0);
    short draw3D = 0;
    if (globals) std::swap(draw3D, globals->m_draw3D);
    DSP_DrawBox(box);
    if (globals) globals->m_draw3D = draw3D;
    G2D_pendrawmode(1, 1, 1);
}

void EraseBox() {
    if (!gDraw3DBox && gBoxPts) XorBox(gBoxPts);
    gDraw3DBox = 1;
}

void ShowBox(Pt3D const box[8]) {
    EraseBox();
    for (int i = 0; i < 8; ++i)
        gSavedBox[i] = box[i];
    XorBox(gSavedBox);
    gBoxPts = gSavedBox;
    gDraw3DBox = 0;
}

// The model point under the pointer: the snap when snapping is on, else the work plane's
// point under it.
Pt3D PointerPoint(short x, short y) {
    if (EVT_Snap().SnapsEnabled(0)) return EVT_Snap().GetCurSnap();
    Pt3D m;
    if (curview) curview->WinToMod(x, y, &m.x, &m.y, &m.z);
    Pt3D on = m;
    if (cp) cp->ModToCon(m, &on);
    return on;
}

// One event of a drag step: 1 with the model point (button set on a press), 0 when nothing
// for the step came (another window, an idle poll), -1 when the step must end.
short NextPoint(Pt3D* p, short* button) {
    short x = 0, y = 0, window = -1, b = 0;
    char key = 126;
    EVT_GetMouse(&x, &y, &key, &b, 0, &window);
    if (NewOption) return -1;
    if (window != DrawWindow() || !curview) return SourceDry() ? -1 : 0;
    *p = PointerPoint(x, y);
    *button = b;
    return 1;
}

void WaitForRelease() {
    while (!NewOption && SYS_MouseStillDown() && !SourceDry()) {
    }
}

// Removes the hook and forgets the box on every way out.
struct BoxInputScope {
    BoxInputScope() {
        if (globals) {
            previous = globals->GetExecuteInstreamCmd();
            globals->SetExecuteInstreamCmd(&Update3DBox);
        }
        gDraw3DBox = 0;
        gBoxPts = nullptr;
    }
    ~BoxInputScope() {
        if (globals && globals->GetExecuteInstreamCmd() == &Update3DBox)
            globals->SetExecuteInstreamCmd(previous);
        gBoxPts = nullptr;
        gDraw3DBox = 0;
        G2D_pendrawmode(1, 1, 1);
    }
    GlobalClass::InstreamCmdHook previous = nullptr;
};

} // namespace

void SetDynamicDrawMode(short) {
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_pendrawmode(2, 1, 1);
}

short Update3DBox(short, short, short flag) {
    if (!flag || gDraw3DBox || !gBoxPts) return 0;
    XorBox(gBoxPts);
    gDraw3DBox = 1;
    return 1;
}

void SOLIDU_MakeBox(Pt3D const& a, Pt3D const& b, Pt3D const axes[3], double height, Pt3D box[8]) {
    box[0] = a;
    box[2] = b;
    V3ProjPtToLine(b, a, a + axes[0], &box[1]);
    V3ProjPtToLine(b, a, a + axes[1], &box[3]);
    const Pt3D up = axes[2] * height;
    for (int i = 0; i < 4; ++i)
        box[i + 4] = height == 0 ? box[i] : box[i] + up;
}

Pt3D SOLIDU_SquareCorner(Pt3D const& a, Pt3D const& b, Pt3D const axes[3]) {
    Pt3D p, q;
    V3ProjPtToLine(b, a, a + axes[0], &p);
    V3ProjPtToLine(b, a, a + axes[1], &q);
    Pt3D ap = p - a, aq = q - a;
    const double d1 = ap.length(), d2 = aq.length();
    if (d2 > d1)
        aq = aq * d1;
    else
        ap = ap * d2;
    return a + ap + aq;
}

short SOLIDU_Get3Pts(const char* prefix, Pt3D pts[3], double* height, Pt3D axes[3]) {
    if (!pts || !height || !axes) return 0;
    BoxInputScope scope;
    const double entryHeight = *height;

    // Base corner.
    Prompt(prefix, 1142);
    Pt3D a;
    {
        EVT_DAClass acc(1, 1);
        acc.GetPlanarPoints(1);
        if (NewOption || acc.count < 1) return 0;
        a = acc.GetPts(0);
    }
    Pt3D frame[3];
    if (!EVT_Snap().GetFaceAxis(frame)) {
        frame[0] = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
        frame[1] = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
        frame[2] = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    }
    const Pt3D n = frame[2];

    // Opposite corner, dragged with the box at the entry height.
    Prompt(prefix, 1143);
    gDraw3DBox = 1;
    Pt3D last(1e-6, 1e-6, 1e-6), b = a;
    Pt3D box[8];
    bool confirmed = false;
    while (!NewOption && !confirmed) {
        Pt3D m;
        short button = 0;
        const short got = NextPoint(&m, &button);
        if (got < 0) break;
        if (got == 0) continue;
        const Pt3D onPlane = V3ProjPoint(m, ViewDir(), n, a);
        if (!button && Same(onPlane, last)) {
            if (SourceDry()) break;
            continue;
        }
        last = onPlane;
        b = ShiftHeld() ? SOLIDU_SquareCorner(a, onPlane, frame) : onPlane;
        SOLIDU_MakeBox(a, b, frame, entryHeight, box);
        ShowBox(box);
        confirmed = button != 0;
        if (!confirmed && SourceDry()) break;
    }
    if (NewOption || !confirmed) {
        EraseBox();
        return 0;
    }
    WaitForRelease();

    // Height: the box top follows the nearest vertical edge line under the pointer.
    Prompt(prefix, 1144);
    Pt3D heightPt(0, 0, -1);
    last = Pt3D(1e-6, 1e-6, 1e-6);
    Pt3D t = (box[1] - box[2]) ^ n;
    t.normalize();
    confirmed = false;
    while (!NewOption && !confirmed) {
        Pt3D m;
        short button = 0;
        const short got = NextPoint(&m, &button);
        // A new option ends the step here: reading on would never return.
        if (got < 0) break;
        if (got == 0) continue;
        if (!button && Same(m, last)) {
            if (SourceDry()) break;
            continue;
        }
        last = m;
        double best = 1e12;
        Pt3D o, d;
        bool found = false;
        for (int i = 0; i < 4; ++i) {
            const Pt3D r = box[i];
            const Pt3D hit = V3ProjPoint(m, ViewDir(), t, r);
            const Pt3D foot = r + n.normal() * Dot(hit - r, n.normal());
            const double dist = (hit - foot).length();
            if (dist < best) {
                best = dist;
                o = foot;
                d = foot - r;
                found = true;
            }
        }
        if (found) {
            if (d.length() > 0.001)
                for (int i = 0; i < 4; ++i)
                    box[i + 4] = box[i] + d;
            heightPt = o;
        }
        ShowBox(box);
        confirmed = button != 0;
        if (!confirmed && SourceDry()) break;
    }
    EraseBox();
    if (NewOption || !confirmed) return 0;
    WaitForRelease();

    pts[0] = a;
    pts[1] = b;
    pts[2] = heightPt;
    axes[0] = frame[0];
    axes[1] = frame[1];
    axes[2] = frame[2];
    if (V3DistPtPlaneNormal(heightPt, n, a) < 0) {
        axes[0] = axes[0].neg();
        axes[2] = axes[2].neg();
    }
    *height = V3DistPtPlaneNormal(heightPt, axes[2], a);
    return 1;
}

namespace {

// The ray's direction, and its origin moved back towards the eye beyond the whole body: a
// clicked point lies on the construction plane, which may cut the body, and a ray starting
// inside it would meet a far face first.
void EyeRay(SolidClass* solid, Pt3D const& p, Pt3D* from, Pt3D* dir) {
    Pt3D v(0, 0, 1);
    if (curview) v = curview->viewNorm; // eye towards target
    if (!v.normalize()) v = Pt3D(0, 0, 1);
    *dir = v;
    double back = 1;
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    GEI_GetExtents(solid, 0, &lo, &hi);
    if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)
        back += (p - (lo + hi) * 0.5).length() + (hi - lo).length();
    *from = p - v * back;
}

bool SnappedPoint(Pt3D* p) {
    long n = 1;
    short button = 0;
    Pt3D pt;
    const short got = EVT_GetModelPts(&n, &pt, 1, &button, 0, nullptr);
    if (NewOption || !got || n < 1) return false;
    *p = pt;
    return true;
}

} // namespace

short SOLIDUIO_GetPtOnSolid(SolidClass* solid, short, Pt3D* pt, double* u, double* v) {
    if (!solid) return 0;
    Pt3D k;
    if (!SnappedPoint(&k)) return 0;
    Pt3D from, dir, hit[2], normal;
    EyeRay(solid, k, &from, &dir);
    double uu = 0, vv = 0;
    long id = -1;
    if (!GEI_ProjectPt(solid, 1, dir, from, 0.001, hit, &normal, &uu, &vv, &id)) return 0;
    if (pt) *pt = hit[0];
    if (u) *u = uu;
    if (v) *v = vv;
    return 1;
}

short SOLIDUIO_GetPtOnFace(SolidClass* solid, long& faceId, short dirType, Pt3D* pt, double* u,
                           double* v) {
    if (!solid) return 0;
    Pt3D k;
    if (!SnappedPoint(&k)) return 0;
    const short mode = faceId != -1 ? 3 : 1;
    Pt3D from, dir;
    EyeRay(solid, k, &from, &dir);
    Pt3D hit[2], normal;
    double uu = 0, vv = 0;
    auto cast = [&](Pt3D const& d, Pt3D const& s) {
        long id = faceId;
        if (!GEI_ProjectPt(solid, mode, d, s, 0.001, hit, &normal, &uu, &vv, &id)) return false;
        if (id > 0) faceId = id;
        if (pt) *pt = hit[0];
        if (u) *u = uu;
        if (v) *v = vv;
        return true;
    };
    if (dirType >= 0 && dirType <= 3 && EVT_Snap().GetCurSnapType() != 0) {
        Pt3D closest;
        double cu = 0, cv = 0;
        long face = faceId;
        if (GEI_FindClosestPoint(solid, k, &closest, &cu, &cv, &face) &&
            (closest - k).length() > 0.001 &&
            SYS_AlertDialog(2, SS_Text(kStr4604_PointDoesNotLie).c_str(),
                            SS_Text(kStr4605_PointOnSolid).c_str())) {
            if (dirType == 0) {
                faceId = face;
                if (pt) *pt = closest;
                if (u) *u = cu;
                if (v) *v = cv;
                return 1;
            }
            const Pt3D axis = dirType == 1   ? Pt3D(1, 0, 0)
                              : dirType == 2 ? Pt3D(0, 1, 0)
                                             : Pt3D(0, 0, 1);
            if (cast(axis, k - axis)) return 1;
            if (cast(axis.neg(), k + axis)) return 1;
            return 0;
        }
    }
    return cast(dir, from) ? 1 : 0;
}

long SOLID_TerminationFaceOf(SolidClass* solid, SelectInfoStruct const& picked) {
    if (picked.entity != solid) {
        // A face of another solid is never the answer, whether or not the alert is confirmed.
        SYS_AlertDialog(1, SS_Text(kStr1214_FaceBelongsToAnother).c_str(),
                        SS_Text(kStr1215_TerminationFace).c_str());
        return 0;
    }
    return picked.pickCount > 0 && picked.pickIds ? picked.pickIds[0] : 0;
}

long SOLID_GetTerminationFace(SolidClass* solid, short kind) {
    if (!gSelect) return 0;
    SelectStruct request = gSelect->filter;
    request.pickFlags = 4;
    request.countWanted = 1;
    request.maxCount = 1;
    ENTSEL_SetMask(request.typeMask, 4, 3);
    PROMPT_Message(1, 0, SS_Text(kind == 1 ? 1212 : 1213).c_str());
    const short got = gSelect->GetSelect(request, 0, false);
    if (got && gSelect->count > 0 && gSelect->records)
        return SOLID_TerminationFaceOf(solid, gSelect->records[gSelect->count - 1]);
    NewOption = 1;
    return 0;
}

void AddPointCenterLink(SolidClass* feature, EntData** created, long index) {
    if (created) *created = nullptr;
    if (!feature || !thelist || !feature->m_pts || index < 0 || index >= feature->NumDefPts) return;
    const Pt3D at = feature->m_pts[index];
    EntData* found = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_POINT || !e->CheckFlags() || !e->m_pts) continue;
        if ((e->m_pts[0] - at).length() < 1e-4) found = e;
    }
    if (!found) {
        auto* p = new PointClass(at);
        if (!thelist->Insert(p)) {
            delete p;
            return;
        }
        p->DrawAllWindows(kDrawNormal);
        found = p;
        if (created) *created = p;
    }
    LINK_AddPCLink(found, feature, 124, 0, 2);
}
