// Exploding a drawing view into plain sheet entities: each generated, dependent and copied
// entity mapped from the view's model through its own view onto the frame.
#include "modeling/drafting/auxview.h"

#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/math/matrix4.h"

#include <cmath>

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

long ExplodeView(AuxViewClass* view, kvoList* out) {
    if (!view || !out) return 0;
    Matrix4 m;
    if (!AUXVIEW_ModelToSheet(view, &m)) return 0;
    kvoList contents;
    for (short kind :
         {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_VIEWDEPEND), short(LINK_AUXVIEW_COPY)})
        view->GetChildren(kind, &contents);
    long n = 0;
    for (long i = 0; i < contents.Qty(); ++i) {
        auto* e = static_cast<EntData*>(contents.Data(i));
        // Solids and modeler surfaces are shown through their lines; a picture a view holds
        // (none without a rendering engine) is not part of its contents.
        if (!e || e->m_flags.deleted || e->m_flags.type == ENT_AUXVIEW ||
            e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF ||
            e->m_flags.type == ENT_PICT)
            continue;
        EntData* copy = e->Copy(m);
        if (!copy) continue;
        copy->m_flags.ownerViewId = 0;
        copy->m_flags.bitFlags &= ~ENT_BIT_VIEW_CURVE_COPY;
        copy->m_flags.layerId = e->m_flags.layerId;
        out->Add(copy);
        ++n;
    }
    return n;
}
