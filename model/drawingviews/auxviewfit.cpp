// Fitting a drawing view to what it shows: centring the view window on the contents, shrinking
// the frame round them, and the scale at which they fill the frame.
#include "model/drafting/auxview.h"

#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/views/viewscope.h"

#include <algorithm>
#include <cmath>

namespace {

struct Box {
    double x0 = 1e12, y0 = 1e12, x1 = -1e12, y1 = -1e12;
    bool Usable() const {
        for (double v : {x0, y0, x1, y1})
            if (!(v > -1e12 && v < 1e12)) return false;
        return std::fabs(x1 - x0) > 0.001 || std::fabs(y1 - y0) > 0.001;
    }
};

bool Facing(AuxViewClass* view) {
    ViewClass* sheet = curDrawView ? curDrawView : curview;
    if (!sheet) return false;
    Pt3D const& a = sheet->viewNorm;
    Pt3D const& b = view->Data().sheetNormal;
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) >= 0.99999;
}

// The contents' box in the own view's coordinates (the own view current); a detail view's is
// the square round its circle.
Box Contents(AuxViewClass* view, bool excludeDims) {
    Box box;
    ViewClass* own = view->OwnView();
    if (!own) return box;
    if (view->m_flags.subtype == kAuxViewDetail) {
        DetailCalcBoundingBox(view, &box.x0, &box.y0, &box.x1, &box.y1);
        return box;
    }
    kvoList all, kept;
    view->GetAllEntities(&all);
    for (long i = 0; i < all.Qty(); ++i) {
        auto* e = static_cast<EntData*>(all.Data(i));
        if (excludeDims && (e->m_flags.type == ENT_OLDDIMEN || e->m_flags.type == ENT_DIMEN))
            continue;
        e->CalcExtents(17);
        kept.Add(e);
    }
    double z0, z1;
    ENTLIST_ListExtents(&kept, 2, &box.x0, &box.y0, &z0, &box.x1, &box.y1, &z1);
    return box;
}

} // namespace

bool DetailCalcBoundingBox(AuxViewClass* view, double* xMin, double* yMin, double* xMax,
                           double* yMax) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !view->m_pts || view->NumDefPts < 4 || !xMin || !yMin || !xMax || !yMax)
        return false;
    Pt3D c = view->m_pts[2], p = view->m_pts[3];
    own->ModToView(1, &c, 0);
    own->ModToView(1, &p, 0);
    // The radius as the view shows it: the depth between the two points does not widen it.
    const double r = std::hypot(p.x - c.x, p.y - c.y);
    *xMin = c.x - r, *yMin = c.y - r, *xMax = c.x + r, *yMax = c.y + r;
    return true;
}

void AuxViewClass::CenterObjects(short excludeDims) {
    ViewClass* own = OwnView();
    if (!own || !globals) return;
    // The view is edited only for the measurement: the edited view and every view's active
    // mark are as they were afterwards.
    AuxViewClass* edited = globals->m_activeAuxView;
    const short wasActive = m_data.active;
    Box box;
    {
        CurrentViewScope scope(own);
        globals->m_activeAuxView = this;
        box = Contents(this, excludeDims == 1);
    }
    globals->m_activeAuxView = edited;
    m_data.active = wasActive;
    if (!box.Usable()) return;
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const double hw = (m_data.winXMax - m_data.winXMin) / 2;
    const double hh = (m_data.winYMax - m_data.winYMin) / 2;
    m_data.winXMin = cx - hw, m_data.winXMax = cx + hw;
    m_data.winYMin = cy - hh, m_data.winYMax = cy + hh;
}

void AuxViewClass::ShrinkView() {
    ViewClass* own = OwnView();
    if (!own || !globals || !Facing(this) || !m_pts || NumDefPts < 2) return;
    CurrentViewScope scope(own);
    AuxViewClass* edited = globals->m_activeAuxView;
    globals->m_activeAuxView = this;
    Box box = Contents(this, false);
    globals->m_activeAuxView = edited;
    if (!box.Usable()) return;
    const double w = box.x1 - box.x0, h = box.y1 - box.y0;
    box.x0 -= 0.15 * w, box.x1 += 0.15 * w, box.y0 -= 0.15 * h, box.y1 += 0.15 * h;
    if (m_data.drawName) {
        double x, y0, y1, z;
        own->WinToView(0, 0, &x, &y0, &z);
        own->WinToView(0, 15, &x, &y1, &z);
        box.y0 -= std::fabs(y1 - y0);
    }
    // The frame goes where the box is shown now; the window keeps the box's centre.
    Pt3D topLeft(box.x0, box.y1, 0), bottomRight(box.x1, box.y0, 0);
    const Pt3D p0 = ViewToSheet(this, topLeft), p1 = ViewToSheet(this, bottomRight);
    m_pts[0] = Pt3D(p0.x, p0.y, m_pts[0].z);
    m_pts[1] = Pt3D(p1.x, p1.y, m_pts[1].z);
    if (m_data.scale != 1.0) {
        const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        const double hw = (box.x1 - box.x0) / 2 * m_data.scale;
        const double hh = (box.y1 - box.y0) / 2 * m_data.scale;
        box = Box{cx - hw, cy - hh, cx + hw, cy + hh};
    }
    m_data.winXMin = box.x0, m_data.winXMax = box.x1, m_data.winYMin = box.y0,
    m_data.winYMax = box.y1;
    AUXVIEW_UpdateWindowFrame(this);
}

void AuxViewClass::ZoomExtents(double fraction) {
    ViewClass* own = OwnView();
    ViewClass* sheet = curDrawView ? curDrawView : curview;
    if (!own || !sheet || !Facing(this) || !m_pts || NumDefPts < 2) return;
    Box box;
    {
        CurrentViewScope scope(own);
        box = Contents(this, false);
    }
    if (!box.Usable()) return;
    const double w = std::fabs(box.x1 - box.x0), h = std::fabs(box.y1 - box.y0);
    Pt3D a = m_pts[0], b = m_pts[1];
    sheet->ModToView(1, &a, 0);
    sheet->ModToView(1, &b, 0);
    const double W = std::fabs(b.x - a.x), H = std::fabs(b.y - a.y);
    double s = w > 0 ? W / w : 0;
    if (h > 0) s = std::min(H / h, s);
    if (s <= 1e-6 || s == m_data.scale) return;
    const double fresh = s * fraction;
    ENTU_ApplyInverseScale(m_flags.entityId, fresh, m_data.scale);
    m_data.scale = fresh;
    CenterObjects(0);
    // A rendered image was made at the old scale.
    if (m_data.displayMode >= 17 && m_data.displayMode <= 19) Regen();
}
