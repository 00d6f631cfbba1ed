#pragma once
// Shared by the tests of curve geometry through the modeler: a fixture that owns the curve
// entities a test makes (with their modeler objects) and the modeler objects it is handed, and
// makers of the curve kinds.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/base/safemalloc.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/kernapi.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/curves/spline.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_values.h"
#include "model/modeler/tests/gei_test_util.h"

namespace curves_test {

inline constexpr double kPi = 3.14159265358979323846;

#define EXPECT_PT_NEAR(p, x_, y_, z_, tol)                                                         \
    do {                                                                                           \
        const Pt3D p_ = (p);                                                                       \
        EXPECT_NEAR(p_.x, (x_), (tol));                                                            \
        EXPECT_NEAR(p_.y, (y_), (tol));                                                            \
        EXPECT_NEAR(p_.z, (z_), (tol));                                                            \
    } while (0)

class CurvesTest : public gei_test::GeiTest {
protected:
    void TearDown() override {
        for (EntData* e : curves_)
            GEI_DeleteCurveEntity(e);
        curves_.clear();
        for (ENTITY* o : objects_)
            GEI_DeleteObject(o);
        objects_.clear();
        GeiTest::TearDown();
    }

    // The test owns the entity (and the modeler object it holds when the test ends).
    template <class T> T* Own(T* e) {
        if (e) curves_.push_back(e);
        return e;
    }
    // The test owns the modeler object (a free edge, a body, or an edge of a body).
    template <class T> T* Keep(T* o) {
        if (o) objects_.push_back(o);
        return o;
    }

    LineClass* Line(Pt3D a, Pt3D b) { return Own(new LineClass(a, b)); }
    LineClass* Polyline(std::initializer_list<Pt3D> pts, unsigned char subtype = 1) {
        std::vector<Pt3D> v(pts);
        auto* line = Own(new LineClass(v.data(), static_cast<long>(v.size())));
        line->m_flags.SetSubType(subtype);
        return line;
    }
    // An arc about the z axis of radius r from start to end degrees (a circle for 0 and 360).
    CircleClass* Arc(Pt3D centre, double r, double start, double end) {
        if (start == 0.0 && end == 360.0) return Own(new CircleClass(centre, r));
        return Own(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, start, end));
    }
    ConicClass* Conic(Pt3D start, Pt3D end, Pt3D apex, double rho) {
        return Own(new ConicClass(start, end, apex, rho));
    }
    EllipseClass* Ellipse(Pt3D centre, double major, double minor, double start, double end) {
        auto* e = Own(new EllipseClass(centre, Pt3D(major, 0, 0), Pt3D(0, 0, 1), minor / major,
                                       start, end, 2));
        return e;
    }
    // A fit spline through the points with a slope point and a magnitude for each.
    SplineClass* FitSpline(std::vector<Pt3D> through, std::vector<Pt3D> slopes,
                           std::vector<double> reach) {
        auto* s = Own(new SplineClass());
        std::vector<Pt3D> pts = through;
        pts.insert(pts.end(), slopes.begin(), slopes.end());
        s->AssignPts(pts.data(), static_cast<long>(pts.size()));
        for (double m : reach)
            s->m_slopes.push_back(SlopeData{1, m});
        return s;
    }
    BSplClass* BSpline(unsigned char subtype, std::vector<Pt3D> pts) {
        auto* s = Own(new BSplClass());
        s->m_flags.SetSubType(subtype);
        s->AssignPts(pts.data(), static_cast<long>(pts.size()));
        return s;
    }
    ACurveClass* Helix(Pt3D a, Pt3D b, double pitch, double diameter, double height,
                       double taper = 0.0) {
        auto* c = Own(new ACurveClass());
        c->m_flags.SetSubType(10);
        const Pt3D pts[2] = {a, b};
        c->AssignPts(pts, 2);
        c->R1 = pitch;
        c->R2 = diameter;
        c->R3 = taper;
        c->R4 = height;
        c->S1 = 1;
        return c;
    }

    // A straight free edge.
    EDGE* LineEdge(Pt3D a, Pt3D b) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_mk_ed_line(PtPos(a), PtPos(b), e).ok());
        return Keep(e);
    }
    // A circular or elliptical free edge about the z axis, angles in radians.
    EDGE* EllipseEdge(Pt3D centre, double major, double ratio, double a0, double a1) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_mk_ed_ellipse(PtPos(centre), SPAunit_vector(0, 0, 1),
                                      SPAvector(major, 0, 0), ratio, a0, a1, e)
                        .ok());
        return Keep(e);
    }

public:
    // What the test owns (lists of results are handed over by appending to curves_).
    std::vector<EntData*> curves_;
    std::vector<ENTITY*> objects_;
};

// Position of an edge at t (its own interval), untransformed.
inline Pt3D EdgePos(EDGE* e, double t) {
    const SPAinterval r = GEI_EdgeInterval(e);
    return PosPt(e->geometry()->eval_position(GEI_IntervalParam(r, t)));
}

inline int EdgeCount(ENTITY* e) {
    return static_cast<int>(GEI_EdgesOf(e).size());
}

} // namespace curves_test
