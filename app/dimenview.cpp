// The view side of dimensions and their place in the drawing reader: picking in window
// coordinates, the fraction bar, the screen's x direction, and type 33 read as a dimension.
#include "app/dimenview.h"

#include "foundation/entities/drawmodes.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/annotations/text.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimsection.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/geometry/polygon.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <cmath>

#include <new>
#include <vector>

namespace {

short Select(DimenClass* dim, SelectStruct const& request, double* box, SelectInfoStruct* info) {
    if (!dim || !box) return 0;
    if (short hit = ENTSEL_CheckDefPtInBox(dim, request, box, info)) return hit;
    const unsigned char sub = dim->m_flags.IsSubType(255);
    if (request.testSegments && (DIMEN_IsSectionLabel(sub) || sub == kDimSubDetail))
        if (short hit = ENTSEL_CheckDPtSegInBox(dim, request, box, info)) return hit;
    // A linear dimension draws nothing between its defining points: the line it measures
    // would be hidden under it.
    if (!DIMEN_IsLinearKind(sub))
        if (short hit = ENTSEL_CheckPtSegInBox(dim, request, box, info)) return hit;
    if (short hit = ENTSEL_CheckDPtInBox(dim, request, box, info)) return hit;
    bool segment = false;
    auto segments = [&](Pt3D const* pts) {
        for (int i = 0; i < 4; i += 2) {
            double t = 0;
            if (!ENTSEL_SegInBox(pts[i], pts[i + 1], box, t)) continue;
            const Pt3D at =
                pts[i] + Pt3D((pts[i + 1].x - pts[i].x) * t, (pts[i + 1].y - pts[i].y) * t,
                              (pts[i + 1].z - pts[i].z) * t);
            if (info && ENTSEL_AddPId(info, dim, -1, at, nullptr, 2)) segment = true;
        }
    };
    // An angular dimension keeps counts, not a line, in its second group.
    if (sub != kDimSubAngular) segments(dim->dimLinePts);
    segments(dim->witnessPts);
    if (segment) return 1;
    if (!curview || dim->NumDefPts <= 0 || !dim->m_pts) return 0;
    Pt3D outline[5];
    if (!dim->GetCornerPoints(0, outline)) return 0;
    double cx = 0, cy = 0;
    curview->ViewToWin((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0.0, &cx, &cy);
    Pt3D poly[5];
    for (int i = 0; i < 5; ++i) {
        double wx = 0, wy = 0;
        curview->ModToWin(outline[i].x, outline[i].y, outline[i].z, &wx, &wy);
        poly[i] = Pt3D(wx, wy, 0);
    }
    Pt3D up(0, 0, 1);
    if (!GEOMU_PtInPolygon(Pt3D(cx, cy, 0), &up, poly, 5)) return 0;
    if (info) {
        Pt3D at = outline[0];
        ENTSEL_ProjSelectPoint(box, dim->dimData.zAxis, outline[0], &at);
        const bool third = dim->NumDefPts == 3;
        ENTSEL_AddPId(info, dim, third ? 2 : 0, third ? dim->m_pts[2] : at, nullptr, 3);
    }
    return 1;
}

// A dimension's points are model points whatever mode draws them: drawn as view points they
// land right only in a view that looks down on the sheet, so a label in a side view collapsed.
void DrawLine(Pt3D const& a, Pt3D const& b, short) {
    Pt3D pts[2] = {a, b};
    DSP_DrawLine(2, pts, nullptr, 2);
}

bool ScreenX(Pt3D* x) {
    if (!curview || !x) return false;
    Pt3D o, a;
    curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    curview->ViewToMod(1, 0, 0, &a.x, &a.y, &a.z);
    *x = a - o;
    return true;
}

void DrawEnds(DimenClass* dim, short mode) {
    ENTSEL_DrawEnds(dim, mode);
}

// A copy: the 2D path overwrites the points it draws with view coordinates.
void DrawPolyline(Pt3D const* pts, long n, short) {
    if (!pts || n < 1) return;
    std::vector<Pt3D> copy(pts, pts + n);
    DSP_DrawLine(n, copy.data(), nullptr, 2);
}

void DrawArrow(Pt3D const& tip, Pt3D const& from, Pt3D const& normal, double length, double width,
               short kind, short mode) {
    DSP_DrawArrow2(tip, from, normal, length, width, kind, mode);
}

bool ViewDirection(Pt3D* dir) {
    if (!curview || !dir) return false;
    *dir = curview->viewNorm;
    return true;
}

bool ModToWindow(Pt3D const& p, double* wx, double* wy) {
    if (!curview) return false;
    curview->ModToWin(p.x, p.y, p.z, wx, wy);
    return true;
}

bool WindowToMod(double wx, double wy, Pt3D* p) {
    if (!curview || !p) return false;
    curview->WinToMod(wx, wy, &p->x, &p->y, &p->z);
    return true;
}

} // namespace

void APP_InstallDimensions() {
    // Callouts are unknown to file versions 3 and older.
    NATIVE_StoresAtVersionProc = [](EntData const* e, short flavour) {
        return !(flavour <= 3 && e->m_flags.type == ENT_DIMEN && e->m_flags.subtype == kDimSubGDT);
    };
    // A section label names the section view it is linked to after its letter.
    DIMEN_NameSectionViewProc = [](EntData* view, char const* name) {
        if (auto* v = dynamic_cast<AuxViewClass*>(view)) v->AutoName(name);
    };
    // A driving dimension's typed text is read through the expression evaluator.
    DIMEN_EvaluateProc = [](char const* text, double* value) -> short {
        return EXPEVAL_ReadWholeNumber(text, value) ? 1 : 0;
    };
    DimenWindowHooks& w = DIMEN_WindowHooks();
    w.modToWin = ModToWindow;
    w.winToMod = WindowToMod;
    DimenKindDrawHooks& k = DIMEN_KindDrawHooks();
    k.polyline = DrawPolyline;
    k.arrow = DrawArrow;
    k.viewDir = ViewDirection;
    k.penWidth = G2D_PenWidth;
    DimenViewHooks& h = DIMEN_ViewHooks();
    h.select = Select;
    h.drawLine = DrawLine;
    h.screenX = ScreenX;
    h.drawEnds = DrawEnds;
    h.drawArrow = DrawArrow;
    NATIVE_SetEntityMaker(ENT_DIMEN, []() -> EntData* { return new (std::nothrow) DimenClass(); });
}
