// Exploding a drawing view into plain sheet entities: each generated, dependent and copied
// entity mapped from the view's model through its own view onto the frame.
#include "model/drafting/auxview.h"

#include "foundation/geometry/matrix4.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/pict.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/dimensions/ndim.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/viewscope.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"

#include <cmath>
#include <cstdio>

// The affine map from the view's model to the sheet: the own view's model-to-view matrix, then
// the view window onto the frame, flat.
bool AUXVIEW_ModelToSheet(AuxViewClass* view, Matrix4* out) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !out || !view->m_pts || view->NumDefPts < 2 || own->Perspective()) return false;
    Pt3D D[2];
    GetViewDiagonals(view, D);
    const Pt3D P0 = view->m_pts[0], P1 = view->m_pts[1];
    const double dx = std::fabs(D[1].x - D[0].x), dy = std::fabs(D[1].y - D[0].y);
    if (dx < 1e-9 || dy < 1e-9) return false;
    const double kx = std::fabs(P1.x - P0.x) / dx, ky = std::fabs(P1.y - P0.y) / dy;
    Matrix4 s;
    s(0, 0) = kx;
    s(1, 1) = ky;
    s(2, 2) = 0;
    s(3, 0) = P0.x - D[0].x * kx;
    s(3, 1) = P0.y - D[0].y * ky;
    s(3, 2) = 0;
    s.Type(MAT_TYPE_GENERAL);
    *out = own->ViewMatrix() * s;
    out->Type(MAT_TYPE_GENERAL);
    return true;
}

namespace {

// The view window onto the frame without flattening, p -> k p + T: solids and dimensions keep
// their depth and axes through it and are then moved into the sheet plane.
bool SheetPlacement(AuxViewClass* view, Matrix4* out, double* k) {
    ViewClass* own = view->OwnView();
    Pt3D D[2];
    GetViewDiagonals(view, D);
    const double dx = std::fabs(D[1].x - D[0].x);
    if (!own || dx < 1e-9) return false;
    const Pt3D P0 = view->m_pts[0], P1 = view->m_pts[1];
    *k = std::fabs(P1.x - P0.x) / dx;
    Matrix4 m;
    m(0, 0) = m(1, 1) = m(2, 2) = *k;
    m(3, 0) = P0.x - D[0].x * *k;
    m(3, 1) = P0.y - D[0].y * std::fabs(P1.y - P0.y) / std::fabs(D[1].y - D[0].y);
    m(3, 2) = 0;
    m.Type(MAT_TYPE_GENERAL);
    *out = m;
    return true;
}

} // namespace

void TranslateZZero(EntData* e, CurveClass* curve) {
    if (!e || !curDrawView) return;
    Pt3D r;
    auto* own = dynamic_cast<CurveClass*>(e);
    if (curve || (own && e->m_flags.type != ENT_GROUP))
        r = (curve ? curve : own)->CalcOnePoint(0.0);
    else if (e->m_pts && e->NumDefPts > 0)
        r = e->m_pts[0];
    else
        return;
    const Pt3D n = curDrawView->viewNorm;
    const double len2 = n.x * n.x + n.y * n.y + n.z * n.z;
    if (len2 < 1e-24) return;
    const double d = (r.x * n.x + r.y * n.y + r.z * n.z) / len2;
    if (d == 0) return;
    Matrix4 m;
    m.translate(-d * n.x, -d * n.y, -d * n.z);
    e->Modify(2, m, nullptr);
}

namespace {

// The view's name, 10 points high, centred 4 pixels above the frame's bottom as drawn.
void ExplodeName(AuxViewClass* view, kvoList* out) {
    ViewClass* own = view->OwnView();
    if (!view->Data().drawName || !view->StoredName() || !view->StoredName()[0] || !own ||
        !curDrawView)
        return;
    char name[256];
    std::snprintf(name, sizeof name, "%s", view->StoredName());
    SYS_SetFont(gPromptFont, 10, 0);
    const short width = G2D_getstrwidth(name, nullptr);
    Pt3D at;
    curDrawView->WinToMod(double(own->SMinX + own->SMaxX) / 2 - width / 2.0, double(own->SMaxY - 4),
                          &at.x, &at.y, &at.z);
    double height;
    {
        CurrentViewScope scope(curDrawView);
        height = TEXT_GetModelSize(10);
    }
    auto* text = new TextClass(at, name);
    text->SetHeight(float(height), 1);
    text->m_flags.pen.SetRGB(prefs && prefs->m_color ? prefs->m_color->GetForeground()
                                                     : RGB8(0, 0, 0));
    text->Regen();
    out->Add(text);
}

// A detail view's circle, where the view shows it.
void ExplodeCircle(AuxViewClass* view, Matrix4 const& m, kvoList* out) {
    ViewClass* own = view->OwnView();
    if (view->m_flags.subtype != kAuxViewDetail || !own || !view->m_pts || view->NumDefPts < 4)
        return;
    const Pt3D c = view->m_pts[2], d = view->m_pts[3] - view->m_pts[2];
    const double r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (r < 1e-12) return;
    // Mapped by a point on it: the map flattens, which a circle's own transform does not take.
    Pt3D o, x;
    own->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    own->ViewToMod(1, 0, 0, &x.x, &x.y, &x.z);
    Pt3D u = x - o;
    const double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (ul < 1e-12) return;
    u = u * (r / ul);
    const Pt3D centre = c * m, rim = (c + u) * m, e = rim - centre;
    const double radius = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    if (radius < 1e-12) return;
    auto* circle = new CircleClass(centre, radius, Pt3D(0, 0, 1));
    circle->m_flags.pen = view->m_flags.pen;
    circle->m_flags.ownerViewId = 0;
    out->Add(circle);
}

// A solid as itself where the view shows it, without its old facets.
EntData* ExplodeSolid(SolidClass* solid, Matrix4 const& modelToView, Matrix4 const& placement,
                      short keepResolution) {
    EntData* copy = solid->Copy(Matrix4());
    auto* placed = dynamic_cast<SolidClass*>(copy);
    if (!placed) {
        delete copy;
        return nullptr;
    }
    placed->FreeFacets();
    placed->Modify(2, modelToView, nullptr);
    placed->Modify(2, placement, nullptr);
    TranslateZZero(placed, nullptr);
    if (keepResolution) placed->SetResolution(placed->m_flags.resolution);
    return placed;
}

// A dimension where the view shows it: its text a plain text, its offset at the sheet's scale,
// its texts in its own plane. Inside a view its sizes are model lengths (the sheet size over the
// view's scale, as the scale changes keep them); on the sheet they are the sizes it was seen at.
EntData* ExplodeDimension(DimenClass* dim, Matrix4 const& modelToView, Matrix4 const& placement,
                          double scale) {
    EntData* copy = dim->Copy(Matrix4());
    auto* placed = dynamic_cast<DimenClass*>(copy);
    if (!placed) {
        delete copy;
        return nullptr;
    }
    DimenStruct& d = placed->dimData;
    d.valueInText = 0;
    placed->Modify(2, modelToView, nullptr);
    placed->Modify(2, placement, nullptr);
    TranslateZZero(placed, nullptr);
    d.firstOffset *= scale;
    // The first offset is a length of the placed geometry already.
    placed->ScaleValues(scale, 0, 1);
    d.scale = 1.0;
    for (TextClass* t : d.textPtr) {
        if (!t) continue;
        // Its texts live on the sheet with it, not in the view they were made in.
        t->m_flags.ownerViewId = 0;
        t->m_xAxis = d.xAxis;
        t->m_yAxis = d.yAxis;
        t->m_normal = d.zAxis;
        t->Regen();
    }
    placed->Regen();
    return placed;
}

// A rendered view's image, a copy stretched over the frame as the window shows it: corners
// (left, top), (right, bottom), (left, bottom), (right, top).
EntData* ExplodePicture(AuxViewClass* view) {
    ViewClass* own = view->OwnView();
    if (!view->picture || !own || !curDrawView) return nullptr;
    auto* copy = dynamic_cast<PictClass*>(view->picture->Copy(Matrix4()));
    if (!copy) return nullptr;
    copy->Data().scaleToCorners = 1;
    copy->Data().modelPlaced = 1;
    const double xs[4] = {double(own->SMinX), double(own->SMaxX), double(own->SMinX),
                          double(own->SMaxX)};
    const double ys[4] = {double(own->SMinY), double(own->SMaxY), double(own->SMaxY),
                          double(own->SMinY)};
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        curDrawView->WinToMod(xs[i], ys[i], &corners[i].x, &corners[i].y, &corners[i].z);
    copy->AssignPts(corners, 4);
    copy->CalcExtents(1);
    return copy;
}

// A hatch as its lines where the view shows them, grouped.
long ExplodeHatch(HatchClass* hatch, Matrix4 const& m, kvoList* out) {
    kvoList lines;
    hatch->Explode(lines);
    if (!lines.Qty()) return 0;
    kvoList placed;
    for (long i = 0; i < lines.Qty(); ++i) {
        auto* l = static_cast<EntData*>(lines.Data(i));
        EntData* copy = l->Copy(m);
        delete l;
        if (!copy) continue;
        copy->m_flags.pen = hatch->m_flags.pen;
        copy->m_flags.layerId = hatch->m_flags.layerId;
        placed.Add(copy);
        out->Add(copy);
    }
    if (GroupClass* group = GROUP_CreateFromList(&placed)) {
        group->m_flags.pen = hatch->m_flags.pen;
        TranslateZZero(
            group, dynamic_cast<CurveClass*>(static_cast<EntData*>(placed.Data(placed.Qty() - 1))));
        out->Add(group);
    }
    return placed.Qty();
}

} // namespace

namespace {

// Arrowheads and line styles of the pieces shown as large as the view showed them.
void ScalePens(kvoList* out, long first, double k) {
    for (long i = first; i < out->Qty(); ++i) {
        auto* e = static_cast<EntData*>(out->Data(i));
        if (!e) continue;
        e->m_flags.ownerViewId = 0;
        if (k == 1 || k == 0) continue;
        pwLineFont& pen = e->m_flags.pen;
        pen.SetArrowLength(float(pen.GetArrowLength() * k));
        pen.SetArrowWidth(float(pen.GetArrowWidth() * k));
        pen.SetScale(float(pen.GetScale() * k));
    }
}

} // namespace

long ExplodeView(AuxViewClass* view, kvoList* out, short keepResolution) {
    if (!view || !out) return 0;
    const long first = out->Qty();
    AUXVIEW_UpdateWindowFrame(view);
    Matrix4 m;
    if (!AUXVIEW_ModelToSheet(view, &m)) return 0;
    kvoList contents;
    for (short kind :
         {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_VIEWDEPEND), short(LINK_AUXVIEW_COPY)})
        view->GetChildren(kind, &contents);
    // A rendered view gives its picture, its dimensions and, with a line mode, its curves;
    // nothing else.
    AuxViewData const& d = view->Data();
    const bool rendered = d.shadedMode == 17 || d.shadedMode == 19;
    Matrix4 placement;
    double scale = 1;
    const bool placeable = SheetPlacement(view, &placement, &scale) && scale > 1e-12;
    const Matrix4 modelToView = view->OwnView()->ViewMatrix();
    long n = 0;
    for (long i = 0; i < contents.Qty(); ++i) {
        auto* e = static_cast<EntData*>(contents.Data(i));
        if (rendered && e &&
            !(e->m_flags.type == ENT_DIMEN || (d.wireframeMode != 0 && e->ClassType() == 1)))
            continue;
        // Modeler surfaces are shown through their lines; the view's picture is given once,
        // stretched over the frame, not as one of its contents.
        if (!e || e->m_flags.deleted || e->m_flags.type == ENT_AUXVIEW ||
            e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_PICT)
            continue;
        if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_DIMEN) {
            if (!placeable) continue;
            EntData* placed = nullptr;
            if (e->m_flags.type == ENT_SOLID) {
                placed = ExplodeSolid(static_cast<SolidClass*>(e), modelToView, placement,
                                      keepResolution);
            } else if (auto* dim = dynamic_cast<DimenClass*>(e)) {
                placed = ExplodeDimension(dim, modelToView, placement, scale);
            }
            if (!placed) continue;
            placed->m_flags.ownerViewId = 0;
            placed->m_flags.bitFlags &= ~ENT_BIT_VIEW_CURVE_COPY;
            placed->m_flags.layerId = e->m_flags.layerId;
            out->Add(placed);
            ++n;
            continue;
        }
        if (e->m_flags.type == ENT_HATCH) {
            n += ExplodeHatch(static_cast<HatchClass*>(e), m, out);
            continue;
        }
        EntData* copy = e->Copy(m);
        if (!copy) continue;
        copy->m_flags.ownerViewId = 0;
        copy->m_flags.bitFlags &= ~ENT_BIT_VIEW_CURVE_COPY;
        copy->m_flags.layerId = e->m_flags.layerId;
        TranslateZZero(copy, nullptr);
        out->Add(copy);
        ++n;
    }
    if (rendered)
        if (EntData* picture = ExplodePicture(view)) {
            picture->m_flags.layerId = view->m_flags.layerId;
            out->Add(picture);
            ++n;
        }
    const long before = out->Qty();
    ExplodeName(view, out);
    ExplodeCircle(view, m, out);
    const long added = n + out->Qty() - before;
    ScalePens(out, first, placeable ? scale : 1);
    return added;
}
