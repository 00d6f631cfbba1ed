// The repaint dispatch by render mode, the 2D path, and the services the views use from above.
#include "display/views/viewrepaint.h"
#include "model/views/viewscope.h"

#include "display/views/docwindow.h"
#include "display/views/falsecolor.h"
#include "display/views/plainframe.h"
#include "display/views/rendermodes.h"
#include "display/views/rndfacets.h"
#include "display/views/rndsoft.h"
#include "display/views/screencurves.h"
#include "display/views/surfanal.h"
#include "display/views/viewdecor.h"
#include "display/views/viewkeep.h"
#include "display/views/viewtoolhooks.h"
#include "display/windows/window.h"
#include "foundation/base/toolwait.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/poly.h"
#include "model/curves/curvesubtypes.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/handlehold.h"
#include "model/entities/layers.h"
#include "model/entities/surfanal.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/surf.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "model/views/viewdialogs.h"
#include "model/views/viewlist.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_scrollhook.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

DrawingViewsHook gDrawingViews = nullptr;
PhotoRepaintHook gPhotoRepaint = nullptr;

short CurWindow() {
    return globals ? globals->m_curWindow : -1;
}

void Extents(short mode, Pt3D* lo, Pt3D* hi) {
    // After a zoom or a pan of a parallel view only the window rectangles are stale: their pass
    // waits for a reader (a pick, the snap search), out of the way of the frame shown.
    if (!ENTLIST_ViewBoxesKept()) ENTLIST_UpdateWindowExtents(0);
    ENTLIST_Extents(mode == 4 ? 4 : 2, &lo->x, &lo->y, &lo->z, &hi->x, &hi->y, &hi->z, 1);
    // A shown page counts as drawn: it lies in the view plane.
    DrawSizeProps const* page = globals ? globals->m_pageProps : nullptr;
    if (!page || !page->showPageBreaks) return;
    double h = 0, w = 0;
    page->ScaledDrawSize(h, w, 0);
    lo->x = std::min(lo->x, page->origin.x);
    lo->y = std::min(lo->y, page->origin.y);
    hi->x = std::max(hi->x, page->origin.x + w);
    hi->y = std::max(hi->y, page->origin.y + h);
}

// A drawing view's own view shows the view's contents alone: the work plane, its grid and the
// sun's compass belong to the sheet (as the page border does, which leaves such views itself).
bool ShowsSheetDecorations(ViewClass const* v) {
    return v && !v->auxView;
}

// Grows a view-coordinate box of v by a model point.
void GrowBy(ViewClass* v, Pt3D p, Pt3D* lo, Pt3D* hi) {
    v->ModToView(1, &p, 0);
    lo->x = std::min(lo->x, p.x);
    lo->y = std::min(lo->y, p.y);
    lo->z = std::min(lo->z, p.z);
    hi->x = std::max(hi->x, p.x);
    hi->y = std::max(hi->y, p.y);
    hi->z = std::max(hi->z, p.z);
}

void DecorationsExtents(ViewClass* v, Pt3D* lo, Pt3D* hi) {
    if (!v || !prefs) return;
    // The grid's box as last drawn, corner by corner.
    if (prefs->m_grid && prefs->m_grid->QryShowGrid()) {
        const Pt3D a = prefs->m_grid->corners[0], b = prefs->m_grid->corners[1];
        for (int k = 0; k < 8; ++k)
            GrowBy(v, Pt3D(k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z), lo, hi);
    }
    // An origin whose axes are drawn, while it lies in the window.
    const double length = 0.2 * std::min(v->viewMax.x - v->viewMin.x, v->viewMax.y - v->viewMin.y);
    auto axes = [&](Pt3D const& o) {
        short wx = 0, wy = 0;
        v->ModToWin(o, &wx, &wy);
        if (wx < 0 || wy < 0 || wx > v->SMaxX || wy > v->SMaxY) return;
        GrowBy(v, o, lo, hi);
        GrowBy(v, o + Pt3D(0, 0, length), lo, hi);
        GrowBy(v, o + Pt3D(0, length, 0), lo, hi);
        GrowBy(v, o + Pt3D(length, 0, 0), lo, hi);
    };
    if (prefs->m_general && prefs->m_general->m_axisShown) axes(Pt3D(0, 0, 0));
    if (cp && cp->DisplayCP()) axes(cp->CurLoc());
}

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
    if ((what & 8) && CurWindow() >= 0) SYS_2DWinClip(CurWindow(), -1, -1, -1, -1);
}

// The rubber-band window zoom: the picked rectangle fills the window.
void ZoomWindow(ViewClass* view) {
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0, cancel = 0;
    const short saved = globals ? globals->m_auxViewState : 0;
    if (globals) globals->m_auxViewState = 0;
    PROMPT_Message(4, 0, "");
    if (TOOLWAIT_GetArea(&x1, &y1, &x2, &y2, 1, &cancel) && !cancel && !NewOption) {
        Pt3D p, q;
        view->WinToView(x1, y1, &p.x, &p.y, &p.z);
        view->WinToView(x2, y2, &q.x, &q.y, &q.z);
        view->UpdateExtents(p, q);
        view->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    }
    PROMPT_Message(5, 0, nullptr);
    if (globals) globals->m_auxViewState = saved;
}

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
        if (viewToolHooks.translate) viewToolHooks.translate(2);
        return 1;
    case 52:
        if (viewToolHooks.zoom) viewToolHooks.zoom(2);
        return 1;
    case 53:
        if (viewToolHooks.pageZoom) viewToolHooks.pageZoom(1);
        return 1;
    case 54:
        if (viewToolHooks.pageZoom) viewToolHooks.pageZoom(2);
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

// Sets up to six clip planes from the shown clipping stations, in list order; answers how many.
// Every other station loses its index, so that only those given a plane here clip and cap.
short SetClipPlanes(ViewClass* view) {
    SYS_SetClipEquation(0, nullptr, 0);
    short n = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_SURF || e->m_flags.subtype != ENT_SUB_CLIPPLANE) continue;
        SurfClass* s = static_cast<SurfClass*>(e);
        s->clipIndex = -1;
        if (n >= 6 || !s->CheckFlags() || !s->ClippingActive() || !s->m_pts || s->NumDefPts < 1)
            continue;
        if (!view->auxView && (s->m_flags.bitFlags & 0x08000000u)) continue;
        double eq[4];
        if (!GEOMU_PtNormToEquation(s->m_pts[0], s->normal.neg(), eq)) continue;
        SYS_SetClipEquation(n, eq, 1);
        s->clipIndex = n++;
    }
    return n;
}

// A selected history step that the design explorer asks to see, hidden or not.
SolidClass* ExplorerShown(EntData* e) {
    auto* s = e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
    return s && s->m_flags.selected && s->data.ThroughHist ? s : nullptr;
}

// A layer's visibility as one walk over the list meets it: a big drawing's entities mostly
// share a few layers, whose tree need not be climbed again for each of them.
class VisibleLayers {
public:
    bool operator()(unsigned short id) {
        if (!layerlist) return true;
        if (!known_ || id != id_) {
            id_ = id;
            visible_ = layerlist->IsVisible(id) != 0;
            known_ = true;
        }
        return visible_;
    }

private:
    unsigned short id_ = 0;
    bool visible_ = false, known_ = false;
};

// Entities held by another (hidden history steps, containers, symbol members) are not drawn on
// their own.
bool Live(EntData* e, VisibleLayers& layers) {
    if (!e || e->m_flags.deleted || e->m_flags.ownerViewId != 0) return false;
    if (ExplorerShown(e)) return true;
    return e->m_flags.shown && e->m_flags.membership != 1 && layers(e->m_flags.layerId);
}

// Whether the last geometry pass met a selected entity it drew or left; the selection's overlay
// walks the list only when it did.
bool gPassSawSelected = true;
// Whether the last geometry pass met a drawing view in the list, shown or not; the drawing
// views' hook walks the list again only when it did.
bool gPassMetViews = true;

// Whether the entity waits for the 2D overlay after the 3D pass.
bool Deferred(EntData* e) {
    switch (e->m_flags.type) {
    case ENT_TEXT:
    case 6:
    case ENT_SYMBOL:
    case ENT_PICT:
    case ENT_DIMEN:
        return true;
    case ENT_POINT:
        return e->m_flags.subtype == kPointNextLayer || e->m_flags.subtype == kPointPrevLayer;
    case ENT_LINE:
        return e->m_flags.subtype == kLineConstruction;
    case ENT_POLY: {
        // A fill goes to the window's port, which the 3D frame would cover.
        auto* p = static_cast<PolyClass*>(e);
        return p->m_fillPattern != 0 || !p->m_frame;
    }
    default:
        return false;
    }
}

// A selected curve is drawn over the 3D picture, as the 2D path draws it, and not in it.
bool SelectedCurve(EntData* e) {
    return e->m_flags.selected && e->ClassType() == 1;
}

bool Faceted(EntData* e) {
    const int32_t t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_ASURF || t == ENT_MESH;
}

void DrawIn3D(EntData* e, short mode) {
    if (SolidClass* s = ExplorerShown(e)) {
        DrawSolidWithDExOpts(s);
        SYS_3DSetRenderMethod(mode);
        return;
    }
    if (!Faceted(e) || RND_ModeIsLineLike(unsigned(mode))) {
        e->Draw(1);
        return;
    }
    RND_EntFacets(e, mode);
    // A body with an analysis switched on takes its layers over the faces.
    if (SurfAnalData const* a = RND_AnalData(e))
        if (a->m_envMap || a->m_curvaturePlot || a->m_draftPlot) oldRND_EntFacets(e, mode);
    // The edges of the edged modes sit just in front of the faces.
    if (mode == 4 || mode == 6 || RenderOptions.facetEdges) {
        RND_SetWireDepth(0, mode, nullptr, 1);
        e->Draw(1);
        RND_SetWireDepth(1, mode, nullptr, 1);
        SYS_3DSetRenderMethod(mode);
    }
}

// One entity pass. selected/unselected choose the entities (both 0: all); answers 1 when
// some entity was left for the overlay.
short RepaintList(short selected, short unselected, bool* hasViews, bool* hasSelected, short mode,
                  bool transparentPass) {
    short result = 0;
    VisibleLayers layers;
    bool views = false;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (e && e->m_flags.type == ENT_AUXVIEW) views = true;
        if (!Live(e, layers)) continue;
        const bool sel = e->m_flags.selected != 0;
        if (sel) *hasSelected = true;
        e->m_flags.redrawMark = 1;
        if (selected || unselected) {
            if (sel && !selected) continue;
            if (!sel && !unselected) continue;
        }
        if (e->m_flags.type == ENT_AUXVIEW) {
            *hasViews = true;
            continue;
        }
        if (e->m_flags.type == ENT_GROUP || Deferred(e)) {
            result = 1;
            continue;
        }
        if (SelectedCurve(e)) continue;
        // Transparent entities belong to the transparent pass: those whose own switch is set,
        // and a selection shown see-through (through the selection's own factor).
        const bool throughSelection = RenderOptions.useTransparency && sel && e->ClassType() != 1 &&
                                      SYS_GetSelectTransparencyFactor() < 255;
        const bool transparent =
            RenderOptions.useTransparency && (e->m_transparent != 0 || throughSelection);
        if (RenderOptions.useTransparency && transparent != transparentPass) continue;
        if (throughSelection) SYS_UseSelectTransparencyFactor();
        // A wireframe draws unchanged curves from what it kept of them.
        if (!selected && !unselected && viewkeep::Active())
            viewkeep::Draw(e, mode, &DrawIn3D);
        else
            DrawIn3D(e, mode);
        if (throughSelection) SYS_UseTransparencyFactor();
    }
    gPassMetViews = views;
    return result;
}

void RepaintOtherGeometry() {
    VisibleLayers layers;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Live(e, layers)) continue;
        e->m_flags.redrawMark = 1;
        if (Deferred(e) || e->m_flags.type == ENT_GROUP) e->Draw(1);
    }
}

// The 3D picture holds no 2D marks: a selected curve is drawn again over it as the 2D path draws
// it (highlighted, with its handles), and every other selected entity gets its handles, so that
// the screen shows the selection as every other repaint does and deselecting takes it away.
void RepaintSelectionOver3D() {
    VisibleLayers layers;
    ENTSEL_HoldHandles(true);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Live(e, layers) || !e->m_flags.selected || Deferred(e) ||
            e->m_flags.type == ENT_GROUP || e->m_flags.type == ENT_AUXVIEW)
            continue;
        if (SelectedCurve(e))
            e->Draw(kDrawNormal);
        else
            ENTU_DrawSelectionMarks(e);
    }
    ENTSEL_HoldHandles(false);
}

// Whether the 3D frame was drawn (the plane and its grid with it, at their depth).
bool Repaint3D(ViewClass* view, short mode, short setWindow) {
    const short cull = globals->m_renderFlags;
    const short id = CurWindow();
    if (setWindow && id >= 0) WINDOW_SetCurrentWindow(id, 0);
    if (cp && ShowsSheetDecorations(view)) cp->set_viewcp();
    if (RenderOptions.useClipPlanes) globals->m_renderFlags = SetClipPlanes(view) == 0 ? 1 : 0;
    short d = 1;
    // The frame's end takes no camera: the one the frame began with saves a second and third
    // walk over the drawing's extents.
    const Sys3DCamera camera = VIEW_Camera(view);
    bool sawSelected = true, metViews = true;
    const bool framed = SYS_3DRepaint(1, camera, mode) != 0;
    if (framed) {
        globals->m_draw3D = 1;
        if (mode == 9) {
            // The repaint's frame takes the analysis display; it is finished below.
            if (RND_AllocateMesh()) {
                SYS_3DSetRenderMethod(9);
                RND_3DLib(9);
            }
        } else {
            d = View_Repaint3DGeometry(view, mode, nullptr);
            sawSelected = gPassSawSelected;
            metViews = gPassMetViews;
            if (mode == 7 || mode == 8) {
                SYS_3DSetRenderMethod(1);
                HIDDEN_Lines(mode);
            }
        }
        globals->m_draw3D = 0;
        SYS_3DRepaint(2, camera, mode);
        SYS_3DRepaint(3, camera, mode);
    }
    if (VIEW_SunCompassShown() && ShowsSheetDecorations(view)) VIEW_DrawCompass(*view, 1, -1, -1);
    // The overlay goes on whenever something was left for it, however fast the pass was.
    if (mode != 9) {
        // The handles of what is drawn in 2D over the frame (a dimension among them) go over the
        // selected curves drawn after it, as a 2D repaint inverts them over all it drew.
        ENTSEL_HoldHandles(true);
        if (d > 0) RepaintOtherGeometry();
        if (sawSelected) RepaintSelectionOver3D();
        ENTSEL_HoldHandles(false);
        if (gDrawingViews && metViews) {
            CurrentViewScope sheet(curDrawView);
            gDrawingViews(mode);
        }
    }
    ENTLIST_RedrawFeedback();
    G2D_setcolor(0);
    G2D_pendrawmode(1, 1, 1);
    if (setWindow && id >= 0) WINDOW_SetCurrentWindow(id, 0);
    globals->m_renderFlags = cull;
    return framed;
}

void RepaintView(ViewClass* view, short mode, short setWindow, short status, PictClass*) {
    if (globals && !globals->m_repaintOn) return;
    if (status && (mode == 1 || mode == 12)) mode = 16;
    ViewClass* saved = curview;
    curview = view;
    if (globals) globals->m_auxViewState = 0;
    RenderOptions.renderMode = static_cast<unsigned char>(mode);
    const bool sheet = ShowsSheetDecorations(view);
    if (cp && sheet) cp->set_viewcp(); // the plane faces the viewer when this view sees it edge-on
    bool gl = globals && globals->m_has3D && !globals->m_postScript && !globals->m_printing &&
              VIEW_FrameNeeds3D(view, mode);
    // The GL context is made by the first frame that needs it; without one the frame is 2D.
    if (gl && !SYS_3DAvailable()) {
        gl = false;
        globals->m_has3D = 0;
    }
    bool framed = false;
    switch (mode) {
    case 1:
    case 12:
    case 33:
    case 34:
        OldRepaint(view, mode, 1);
        break;
    default:
        if (mode >= 21 && mode <= 27) {
            if (gPhotoRepaint && gPhotoRepaint(view, mode)) break;
            // Without a render the view is shaded.
            mode = 5;
            RenderOptions.renderMode = 5;
        }
        if (gl) {
            framed = Repaint3D(view, mode, setWindow);
            break;
        }
        // Without the 3D layer shaded modes paint as wireframe. The status repaint of a
        // wireframe (mode 16) is a wireframe too, not a wireframe and a shaded pass.
        if (mode == 16) {
            OldRepaint(view, 1, 1);
        } else if (mode <= 12 && ((0x1182 >> mode) & 1)) {
            OldRepaint(view, mode, 1);
        } else {
            // The shaded pass keeps the mode: the edged modes print their mesh edges, and the
            // analysis mode has nothing to paint without the 3D layer.
            const bool shaded = (mode >= 2 && mode <= 6) || mode == 9;
            OldRepaint(view, 1, 1);
            OldRepaint(view, shaded ? mode : 2, 0);
        }
        break;
    }
    // The 2D passes draw the plane last, over what they drew; a 3D frame drew it at its depth,
    // and drawn again flat it would show through the faces in front of it.
    if (cp && sheet && !framed) cp->cp_display(1);
    curview = saved;
    if (globals && !globals->m_printing && !globals->m_postScript) VIEW_ThumbsAfterRepaint(view);
}

} // namespace

Sys3DCamera VIEW_Camera(ViewClass* v) {
    Sys3DCamera c;
    if (!v) return c;
    VIEW_GetEyePtAndLimits(v, c.eye, c.target, c.nearDepth, c.farDepth, 0,
                           v->Perspective() ? 1 : 0);
    c.up = v->upPt;
    c.perspective = v->Perspective() ? 1 : 0;
    double z = 0;
    v->WinToView(double(v->SMinX), double(v->SMinY), &c.winExtents[0], &c.winExtents[1], &z);
    v->WinToView(double(v->SMaxX + 1), double(v->SMaxY + 1), &c.winExtents[2], &c.winExtents[3],
                 &z);
    c.area[0] = v->SMinX;
    c.area[1] = v->SMinY;
    c.area[2] = v->SMaxX + 1;
    c.area[3] = v->SMaxY + 1;
    c.limits[0] = v->viewMin.x;
    c.limits[1] = v->viewMin.y;
    c.limits[2] = v->viewMax.x;
    c.limits[3] = v->viewMax.y;
    // One view unit along view x and y, in model coordinates.
    Pt3D o, x, y;
    v->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    v->ViewToMod(1, 0, 0, &x.x, &x.y, &x.z);
    v->ViewToMod(0, 1, 0, &y.x, &y.y, &y.z);
    c.viewX = x - o;
    c.viewY = y - o;
    Pt3D ref = v->refPt;
    v->ModToView(1, &ref, 0);
    c.refX = ref.x;
    c.refY = ref.y;
    c.ownedByDrawingView = v->auxView;
    // The 2D path's own mapping (ViewClass::ModToView, DSP_ClipVector and ViewToWin), so that
    // the frame's lines land on its pixels.
    Sys3DPixelMapping& m = c.pixels;
    Matrix4 const& vm = v->ViewMatrix();
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            m.matrix[r * 4 + k] = vm(r, k);
    m.eyeDistance = v->eyeDistance;
    m.viewMin[0] = v->viewMin.x;
    m.viewMin[1] = v->viewMin.y;
    m.viewMin[2] = v->viewMin.z;
    m.viewMax[0] = v->viewMax.x;
    m.viewMax[1] = v->viewMax.y;
    m.viewMax[2] = v->viewMax.z;
    m.xScale = v->xScale;
    m.yScale = v->yScale;
    m.left = v->SMinX;
    m.bottom = v->SMaxY;
    m.depthClip = RenderOptions.eyeClip;
    m.valid = !(globals && (globals->m_printing || globals->m_postScript));
    return c;
}

short View_Repaint3DGeometry(ViewClass* view, short mode, EntListClass*) {
    SYS_3DSetRenderMethod(1);
    const bool sheet = !view || ShowsSheetDecorations(view);
    if (cp && sheet) cp->cp_display(1);
    if (view) {
        if (prefs && prefs->m_general && prefs->m_general->m_axisShown) VIEW_DrawAxis(*view, 1);
        if (globals->m_pageProps && globals->m_pageProps->showPageBreaks) VIEW_DrawBorder(*view, 1);
    }
    SYS_3DSetRenderMethod(mode);
    bool hasViews = false, hasSelected = false;
    viewkeep::BeginPass(mode);
    short f = RepaintList(0, 0, &hasViews, &hasSelected, mode, false);
    viewkeep::EndPass();
    gPassSawSelected = hasSelected;
    if (RenderOptions.useTransparency) {
        bool v = false, s = false;
        if (hasSelected) {
            RND_SetWireDepth(2, mode, nullptr, 1);
            SYS_ZMask(0);
            const short g = RepaintList(1, 0, &v, &s, mode, true);
            SYS_ZMask(1);
            RND_SetWireDepth(3, mode, nullptr, 1);
            if (!f) f = g;
        }
        SYS_ZMask(0);
        const short g = RepaintList(0, 1, &v, &s, mode, true);
        SYS_ZMask(1);
        if (!f) f = g;
    }
    // Curves stay visible through the faces in front of them; a wireframe has no faces, and
    // drawing its curves again would only lay them over what was drawn after them.
    if (!RenderOptions.zBufCurves && !RND_ModeIsLineLike(unsigned(mode))) {
        SYS_ZBuffer(0);
        VisibleLayers layers;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
            EntData* e = el->Data();
            if (!Live(e, layers) || e->ClassType() != 1 || SelectedCurve(e)) continue;
            if (e->m_flags.type == ENT_LINE && e->m_flags.subtype == kLineConstruction) continue;
            e->m_flags.redrawMark = 1;
            e->Draw(1);
        }
        SYS_ZBuffer(1);
    }
    if (hasViews) return f ? 2 : -1;
    return f;
}

void View_RepaintOtherGeometry() {
    RepaintOtherGeometry();
}

namespace {

// The background picture or gradient over a view drawn in 2D (the 3D frame draws its own).
void DrawBackground2D(const ViewClass& v) {
    const short l = v.SMinX, t = v.SMinY, r = static_cast<short>(v.SMaxX + 1),
                b = static_cast<short>(v.SMaxY + 1);
    int w = 0, h = 0;
    if (const unsigned char* rgba = SYS_PrefsBackgroundPicture(&w, &h)) {
        // The display image is made once per picture: a sample of its pixels tells a new
        // picture that took the old one's place.
        static struct {
            const unsigned char* source = nullptr;
            int w = 0, h = 0;
            uint32_t sample = 0;
            CGImageRef image = nullptr;
        } cache;
        const size_t bytes = size_t(w) * size_t(h) * 4;
        uint32_t sample = 0;
        for (size_t i = 0; i < bytes; i += bytes / 61 + 1)
            sample = sample * 31 + rgba[i];
        if (cache.source != rgba || cache.w != w || cache.h != h || cache.sample != sample ||
            !cache.image) {
            if (cache.image) SYS_ReleaseImage(cache.image);
            std::vector<unsigned char> topDown(bytes);
            for (int y = 0; y < h; ++y)
                std::memcpy(&topDown[size_t(y) * size_t(w) * 4],
                            rgba + size_t(h - 1 - y) * size_t(w) * 4, size_t(w) * 4);
            cache.source = rgba;
            cache.w = w;
            cache.h = h;
            cache.sample = sample;
            cache.image = CreateCGImageFromRGBABitmap(w, h, topDown.data());
        }
        if (cache.image) G2D_DrawCGImage(l, t, r, b, cache.image);
        return;
    }
    // The gradient, row by row as the preview shows it, so a wireframe view has it from its
    // first paint as the 3D frame does.
    RGB8 top, bottom;
    bool gradient = false;
    if (!SYS_PrefsBackground(&top, &bottom, &gradient) || !gradient) return;
    const long n = b - t;
    for (long i = 0; i < n; ++i) {
        G2D_setRGBcolor(PREFS_GradientRow(top, bottom, i, n));
        const short y = static_cast<short>(t + i);
        G2D_line2d(l, y, static_cast<short>(r - 1), y);
    }
}

} // namespace

void WINDOW_ClearAndDrawBorder() {
    const short id = CurWindow();
    ViewClass* v = curDrawView ? curDrawView : curview;
    if (id < 0 || !v) return;
    SYS_2DWinClip(id, -1, -1, -1, -1);
    G2D_rect(1, v->SMinX, v->SMinY, static_cast<short>(v->SMaxX + 1),
             static_cast<short>(v->SMaxY + 1), 0);
    DrawBackground2D(*v);
}

void OldRepaint(ViewClass* view, short mode, short clear) {
    if (!globals || !view) return;
    ViewClass* saved = curview;
    if (curDrawView) curview = curDrawView;
    if (clear) WINDOW_ClearAndDrawBorder();
    if (prefs && prefs->m_general && prefs->m_general->m_axisShown) VIEW_DrawAxis(*view, 1);
    if (globals->m_pageProps && globals->m_pageProps->showPageBreaks) VIEW_DrawBorder(*view, 1);
    switch (mode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 33:
    case 34:
        RND_rt(mode);
        break;
    case 7:
    case 8:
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
        ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 1);
        DSP_DrawBoxExtents(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1));
        break;
    }
    default:
        ENTLIST_Repaint(1);
        break;
    }
    if (gDrawingViews) gDrawingViews(mode);
    curview = saved;
    G2D_setcolor(0);
    G2D_pendrawmode(1, 1, 1);
}

namespace {
bool gRenderingNow = false;
}

void VIEW_RenderNow(ViewClass* view) {
    if (!view) return;
    const bool before = gRenderingNow;
    gRenderingNow = true;
    view->Repaint(RenderOptions.nowMode, 1, 1, nullptr);
    gRenderingNow = before;
}

bool VIEW_RenderingNow() {
    return gRenderingNow;
}

PhotoRepaintHook VIEW_SetPhotoRepaintHook(PhotoRepaintHook hook) {
    PhotoRepaintHook previous = gPhotoRepaint;
    gPhotoRepaint = hook;
    return previous;
}

DrawingViewsHook VIEW_SetDrawingViewsHook(DrawingViewsHook hook) {
    DrawingViewsHook previous = gDrawingViews;
    gDrawingViews = hook;
    return previous;
}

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
    s.autoSpin = [] {
        if (viewToolHooks.autoSpin) viewToolHooks.autoSpin();
    };
    s.decorationsExtents = DecorationsExtents;
    s.deselectShown = [] {
        if (!thelist) return;
        EntSelection* selection = ENTSEL_Current();
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->m_flags.selected || !e->CheckFlags()) continue;
            if (selection)
                selection->DeSelectOne(e, 0, 1, 0);
            else
                e->m_flags.SetSelected(0);
        }
    };
    VIEW_SetServices(s);
    VIEW_InstallWheelHook();
    // Faceted entities paint their facets through the shaded display.
    RND_InstallFacetDrawing();
    // Curves are drawn cut by the view's pixel size.
    screencurves::Install();
    SYS_viewScrollHook = [](short vertical, double code) {
        if (curDrawView) curDrawView->Scroll(vertical, code);
    };

    ViewListServices l;
    l.checkStandard = [](unsigned char id) {
        if (!menuBar) return;
        for (short i = 0; i < 8; ++i)
            menuBar->CheckItem(132, static_cast<short>(i + 3), id == i + 1);
    };
    l.userMenu = [](std::vector<const char*> const& names) {
        if (!menuBar) return;
        for (short menu : {140, 148, 165}) {
            if (!menuBar->HasMenu(menu)) continue;
            menuBar->DeleteToEnd(menu, 1);
            long n = 0;
            for (const char* name : names)
                menuBar->AppendItem(menu, name, (static_cast<long>(menu) << 8) | ++n);
        }
        menuBar->EnableItem(132, 18, !names.empty());
        menuBar->EnableItem(132, 19, !names.empty());
    };
    l.cannotDeleteCurrent = [] {
        SYS_AlertDialog(1, SS_Text(kStr574_CurrentViewCannotBe).c_str(),
                        SS_Text(kStr575_DeleteView).c_str());
    };
    l.fileChanged = [] { WINDOW_SetFileChanged(1); };
    l.viewChanged = [] {
        if (CurWindow() >= 0) WINDOW_DrawName(CurWindow());
    };
    VIEW_SetListServices(l);
}
