// The mass properties of blocks, singly and as a group of different densities, against Open
// CASCADE's GProp on the same shapes: the group's figures are GProp's sum of the members
// weighted by their densities, taken about the group's centre of mass.

#include "foundation/kernel/occ_body.h"
#include "interaction/dialogs/massprop.h"
#include "interaction/dialogs/tests/inquiry_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/primitives.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>

#include <algorithm>
#include <cmath>

namespace {

class MassPropOracle : public InquiryTest {};

void Near(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << what;
}

// Compares an object with GProp's figures for its mass (already weighted by density).
void Compare(const CMassPropObj& o, const GProp_GProps& g, bool principal) {
    Near(o.Weight(0), g.Mass(), "weight");
    const gp_Pnt c = g.CentreOfMass();
    Near(o.CofGX(0), c.X(), "x");
    Near(o.CofGY(0), c.Y(), "y");
    Near(o.CofGZ(0), c.Z(), "z");
    const gp_Mat m = g.MatrixOfInertia();
    Near(o.IxIyIzX(0), m(1, 1), "Ixx");
    Near(o.IxIyIzY(0), m(2, 2), "Iyy");
    Near(o.IxIyIzZ(0), m(3, 3), "Izz");
    Near(o.IyzIzxIxyX(0), m(2, 3), "Iyz");
    Near(o.IyzIzxIxyY(0), m(3, 1), "Izx");
    Near(o.IyzIzxIxyZ(0), m(1, 2), "Ixy");
    if (!principal) return;
    double p[3];
    g.PrincipalProperties().Moments(p[0], p[1], p[2]);
    double ours[3] = {o.PrIX(0), o.PrIY(0), o.PrIZ(0)};
    std::sort(p, p + 3);
    std::sort(ours, ours + 3);
    for (int i = 0; i < 3; ++i)
        Near(ours[i], p[i], "principal");
}

TEST_F(MassPropOracle, BlocksAndTheirGroupMatchGProp) {
    struct Case {
        Pt3D base;
        double l, w, h, density;
    } cases[] = {{Pt3D(0, 0, 0), 2, 3, 4, 0.2836}, {Pt3D(7, -2, 5), 1, 1, 1, 0.0975}};
    std::vector<BlockClass*> blocks;
    std::vector<std::unique_ptr<CMassPropObj>> objs;
    CMassPropObj group(nullptr);
    GProp_GProps total;
    for (const Case& c : cases) {
        auto* b = new BlockClass(c.base, c.l, c.w, c.h);
        thelist->Insert(b);
        b->Regen();
        b->SetDensity(c.density);
        objs.push_back(std::make_unique<CMassPropObj>(b));
        group.MergeMPObj(objs.back().get());
        GProp_GProps g;
        BRepGProp::VolumeProperties(kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(b))), g);
        GProp_GProps weighted;
        weighted.Add(g, float(c.density));
        SCOPED_TRACE(c.l);
        Compare(*objs.back(), weighted, true);
        total.Add(g, float(c.density));
    }
    SCOPED_TRACE("group");
    Compare(group, total, false);
}

// A round cylinder (r 1.5, h 4, density 0.25) at the inquiry's accuracy: GProp's figures and the
// closed form, with equal moments about the two axes across it.
TEST_F(MassPropOracle, ARoundCylinderHasItsClosedFormMoments) {
    auto* c = new CylinderClass(Pt3D(0, 0, 0), 1.5, 1.5, 4);
    thelist->Insert(c);
    c->Regen();
    c->SetDensity(0.25);
    CMassPropObj o(c);
    GProp_GProps g;
    BRepGProp::VolumeProperties(kernel::body_shape(static_cast<BODY*>(GEI_GetEntity(c))), g);
    GProp_GProps weighted;
    weighted.Add(g, 0.25f);
    Compare(o, weighted, true);
    const double m = 0.25 * M_PI * 1.5 * 1.5 * 4, across = m * (3 * 1.5 * 1.5 + 4 * 4) / 12;
    EXPECT_NEAR(o.IxIyIzX(0), across, 1e-9 * across);
    EXPECT_NEAR(o.IxIyIzY(0), across, 1e-9 * across);
    EXPECT_NEAR(o.IxIyIzZ(0), m * 1.5 * 1.5 / 2, 1e-9 * across);
}

} // namespace
