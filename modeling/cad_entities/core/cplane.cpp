/*
 * Builds a work plane's unit axes from an origin, an X axis and a normal, and measures model
 * points along them.
 */
#include "modeling/cad_entities/core/cplane.h"

CPClass* cp = nullptr;

CPClass::CPClass(Pt3D const& origin, Pt3D const& xAxis, Pt3D const& normal)
    : origin_(origin), xAxis_(xAxis.normal()), normal_(normal.normal()) {
    // Normal cross X, in that order; swapped, Y would point the other way.
    yAxis_ = (normal_ ^ xAxis_).normal();
}

void CPClass::ModToCon(Pt3D const& p, Pt3D* out) const {
    Pt3D d = p - origin_;
    *out = Pt3D(d.x * xAxis_.x + d.y * xAxis_.y + d.z * xAxis_.z,
                d.x * yAxis_.x + d.y * yAxis_.y + d.z * yAxis_.z,
                d.x * normal_.x + d.y * normal_.y + d.z * normal_.z);
}

void CPClass::EntInWorkPlaneColor(EntData*, RGB8&) const {}
