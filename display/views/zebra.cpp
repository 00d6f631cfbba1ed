// The zebra cylinder: its frame, the ray against it and the stripe colour of a surface point.
#include "display/views/zebra.h"

#include "foundation/geometry/v3.h"
#include "model/views/view.h"

#include <cmath>

namespace {

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Along(Pt3D const& p, double t, Pt3D const& u) {
    return Pt3D(p.x + t * u.x, p.y + t * u.y, p.z + t * u.z);
}

} // namespace

short CZebraPlotData::GetAxis(Pt3D* dir) const {
    if (dir && axis_ >= 0 && axis_ <= 2)
        *dir = Pt3D(axis_ == 0 ? 1 : 0, axis_ == 1 ? 1 : 0, axis_ == 2 ? 1 : 0);
    return axis_;
}

void CZebraPlotData::SetAxis(short a) {
    if (a >= 0 && a <= 2) axis_ = a;
}

void CZebraPlotData::SetNumStripes(short n) {
    if (n > 1) stripes_ = n;
}

void CZebraPlotData::SetRadius(double r) {
    if (r > 0.0001) radius_ = r;
}

void CZebraPlotData::SetRatio(double r) {
    if (r > 0 && r < 1) ratio_ = r;
}

void CZebraPlotData::StartZebraRGB() {
    Pt3D dir;
    GetAxis(&dir);
    // Turns the chosen axis onto local Y, which is why InfCylIntersect can leave y out of its
    // equation. The centre, axis and radius must be set before this runs, since the matrices and
    // the eye are not refreshed by the setters.
    rotation_ = Matrix4(dir, Pt3D(0, 1, 0));
    Matrix4 shift;
    shift.translate(-centre.x, -centre.y, -centre.z);
    placement_ = shift * rotation_;
    // Without a current view the eye keeps its last position. With one and a radius of 50 it
    // stands 100 units from refPt, against viewNorm.
    if (curview) {
        const Pt3D n = curview->viewNorm;
        eye_ = Pt3D(curview->refPt.x - 2 * radius_ * n.x, curview->refPt.y - 2 * radius_ * n.y,
                    curview->refPt.z - 2 * radius_ * n.z);
    }
}

short CZebraPlotData::InfCylIntersect(Pt3D const& p, Pt3D const& u, Pt3D* hit1, Pt3D* hit2) {
    rayOrigin_ = p;
    rayDir_ = u;
    const Pt3D lp = p * placement_;
    // A direction takes the rotation only.
    const Pt3D lu = u * rotation_;
    // Solves x² + z² = radius² along the ray in the local frame. The parameters hold for the
    // untransformed ray too, so the hits are computed from p and u directly.
    const double a = lu.x * lu.x + lu.z * lu.z;
    const double b = 2 * (lp.x * lu.x + lp.z * lu.z);
    const double c = lp.x * lp.x + lp.z * lp.z - radius_ * radius_;
    const double d = b * b - 4 * a * c;
    // A tiny a means a ray parallel to the axis; leaving here avoids dividing by it. The hits stay
    // untouched on a miss.
    if (d < 0 || std::fabs(a) < 5e-7) return 0;
    double t1 = (-b + std::sqrt(d)) / (2 * a), t2 = (-b - std::sqrt(d)) / (2 * a);
    if (t1 > t2) std::swap(t1, t2);
    short result;
    // From a point on the axis with radius 50 and a unit direction across it, t is -50 and 50:
    // hit1 takes the forward hit at 50 and the result is -2.
    if (t1 >= 0 && t2 >= 0) {
        *hit1 = Along(p, t1, u);
        *hit2 = Along(p, t2, u);
        result = 2;
    } else {
        *hit1 = Along(p, t2, u);
        *hit2 = Along(p, t1, u);
        result = -2;
    }
    if ((*hit1 - *hit2).length() < tolerance) result = 1;
    return result;
}

RGB8 CZebraPlotData::CalcZebraRGB(Pt3D const& point, Pt3D const& normal, bool reflect) {
    Pt3D dir = normal;
    if (reflect) {
        Pt3D d = point - eye_;
        d.normalize();
        const double k = 2 * Dot(d, normal);
        dir = Pt3D(d.x - k * normal.x, d.y - k * normal.y, d.z - k * normal.z);
    }
    Pt3D hit1, hit2;
    if (!InfCylIntersect(point, dir, &hit1, &hit2)) return light;
    Pt3D axis;
    GetAxis(&axis);
    Pt3D w = hit1 - centre;
    w.normalize();
    const double along = Dot(w, axis);
    w = Pt3D(w.x - along * axis.x, w.y - along * axis.y, w.z - along * axis.z);
    // The zero direction must be perpendicular to the axis, so the X axis measures from Y and the
    // others from X.
    const Pt3D from = axis_ == 0 ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
    const double angle = V3_3PtAngle(from, Pt3D(), w, axis);
    // With 25 stripes a period is 14.4 degrees. An angle of 20 gives s = 1.39 and f = 0.39, dark
    // at a ratio of 0.4; 22 gives f = 0.53, light.
    const double s = angle / (360.0 / stripes_);
    const double f = s - std::floor(s);
    return ratio_ >= f ? dark : light;
}
