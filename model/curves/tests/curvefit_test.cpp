// Curve approximation: fitted B-splines following a rule within its tolerance.

#include <cmath>
#include <vector>

#include "model/curves/bspline.h"
#include "model/curves/conic.h"
#include "model/curves/curvefit.h"
#include "model/curves/ellipse.h"
#include "model/curves/spline.h"
#include "model/curves/tests/curves_fixture.h"

namespace {

using CurveFitTest = CurveEntityTest;

// Samples the fit at evenly spaced parameters from 0 to 1, both ends included, and gives the
// largest deviation that off reports. With 1,000 samples the step is 1/999 and the last parameter
// is exactly 1. At least two samples are needed, since one would divide 0 by 0.
double Worst(CurveClass* fitted, const std::function<double(Pt3D const&)>& off, int samples) {
    double worst = 0;
    for (int i = 0; i < samples; ++i) {
        Pt3D p;
        // An EXPECT and not an ASSERT: ASSERT returns without a value, which a function returning
        // double does not allow.
        EXPECT_EQ(fitted->CalcOnePoint(1, i / double(samples - 1), &p, nullptr), 1);
        worst = std::fmax(worst, off(p));
    }
    return worst;
}

TEST_F(CurveFitTest, StraightCurveBecomesALineWithTheLineCheck) {
    // Four points evenly spaced on y = x are passed on; the array's fifth entry is not part of the
    // curve.
    Pt3D pts[5] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    auto* straight = Own(new BSplClass(pts, 4, 3));
    ASSERT_EQ(straight->Regen(), 1);
    CurveClass* out = nullptr;
    // The last argument switches the line check on. The same source converted with 0 below stays a
    // B-spline, so the line comes from the check and not from the shape alone.
    ASSERT_EQ(CRVFit_ConvertCurve(straight, &out, 1), 1);
    Own(out);
    EXPECT_EQ(out->m_flags.type, ENT_LINE);
    EXPECT_PT_NEAR(out->m_pts[1], 3, 3, 0, 1e-9);
    CurveClass* fitted = nullptr;
    ASSERT_EQ(CRVFit_ConvertCurve(straight, &fitted, 0), 1);
    Own(fitted);
    EXPECT_EQ(fitted->m_flags.type, ENT_BSPL);
    EXPECT_EQ(fitted->m_flags.subtype, 1);
}

TEST_F(CurveFitTest, CircleStaysWithinTheTolerance) {
    // The arc is centred on the origin, so a point's length is its distance from the centre, and
    // its difference from 2 is the error measured below.
    CircleClass* arc =
        Own(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0, 270));
    CurveClass* fitted = nullptr;
    ASSERT_EQ(CRVFit_ConvertCurve(arc, &fitted, 1), 1);
    Own(fitted);
    ASSERT_EQ(fitted->m_flags.type, ENT_BSPL);
    const double worst = Worst(
        fitted, [](Pt3D const& p) { return std::fabs(p.length() - 2.0); }, 1000);
    EXPECT_LE(worst, 0.001);
    EXPECT_GE(fitted->NumDefPts, 11 + 2); // at least the seeds and the two slope points

    // An offset of the arc follows the offset circle.
    CurveClass* offset = nullptr;
    // At angle 0 the tangent is (0, 1, 0), and (0, 0, 1) x (0, 1, 0) is (-1, 0, 0), towards the
    // centre. The offset radius is therefore 2 - 0.5 = 1.5; the other side would give 2.5.
    ASSERT_EQ(CRVFit_Offset(arc, 0.5, Pt3D(0, 0, 1), &offset), 1);
    Own(offset);
    Pt3D p;
    offset->CalcOnePoint(1, 0.5, &p, nullptr);
    const double r = p.length();
    EXPECT_NEAR(r, 1.5, 0.005); // normal x tangent points into the circle
    // The fit tolerance holds at the tested parameters; between them a little more.
    EXPECT_LE(Worst(
                  offset, [](Pt3D const& q) { return std::fabs(q.length() - 1.5); }, 200),
              0.0075);
}

// Circles and arcs of every size and sweep, measured against the true circle at 1,000 points
// of the fit: the ends of a long sweep must hold the tolerance as well as its middle.
TEST_F(CurveFitTest, ArcsOfEverySizeAndSweepStayWithinTheTolerance) {
    struct Case {
        double radius, sweep;
    };
    // Seven radii by four sweeps make 28 cases.
    std::vector<Case> cases;
    for (double r : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 20.0})
        for (double sweep : {90.0, 180.0, 270.0, 360.0})
            cases.push_back({r, sweep});
    for (Case const& c : cases) {
        // All cases fail on the same source lines, so the trace is what tells which radius and
        // sweep a failure belongs to.
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " sweep " << c.sweep);
        // A full circle is made from centre, radius and normal; the shorter sweeps need the form
        // that takes an x direction with a start and an end angle.
        CircleClass* arc =
            Own(c.sweep == 360.0 ? new CircleClass(Pt3D(0, 0, 0), c.radius, Pt3D(0, 0, 1))
                                 : new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                                   c.radius, 0, c.sweep));
        CurveClass* fitted = nullptr;
        ASSERT_EQ(CRVFit_ConvertCurve(arc, &fitted, 1), 1);
        Own(fitted);
        ASSERT_EQ(fitted->m_flags.type, ENT_BSPL);
        const double r = c.radius;
        EXPECT_LE(Worst(
                      fitted, [r](Pt3D const& p) { return std::fabs(p.length() - r); }, 1000),
                  0.001);
        // Eleven seeds cannot hold a large full circle: it is refined beyond them.
        if (r >= 10 && c.sweep == 360.0) {
            // Eleven seeds and two slope points make 13, so a larger count means that at least one
            // point was inserted between the seeds.
            EXPECT_GT(fitted->NumDefPts, 11 + 2);
        }
    }
}

// An ellipse, a conic and a fit spline, measured against the curve itself (the distance to
// its nearest point) at 1,000 points of the fit, whose ends are the curve's.
TEST_F(CurveFitTest, EllipseConicAndFitSplineStayWithinTheTolerance) {
    const Pt3D three[3] = {{0, 0, 0}, {6, 1, 0}, {2, 5, 0}};
    const Pt3D through[6] = {{0, 0, 0}, {3, 4, 0}, {7, 1, 0}, {10, 6, 0}, {14, 2, 0}, {18, 5, 0}};
    struct Case {
        const char* what;
        CurveClass* curve;
    } cases[] = {
        {"ellipse",
         Own(new EllipseClass(Pt3D(1, 2, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 12.0, 0.4, 20, 330, 2))},
        {"conic", Own(CONIC_Create3Pt(three, 0.7))},
        {"fit spline", Own(new SplineClass(through, 6, 0))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Own passes null through, so a curve that could not be made is only caught here, before
        // it is used.
        ASSERT_NE(c.curve, nullptr);
        ASSERT_EQ(c.curve->Regen(), 1);
        CurveClass* fitted = nullptr;
        ASSERT_EQ(CRVFit_ConvertCurve(c.curve, &fitted, 1), 1);
        Own(fitted);
        ASSERT_EQ(fitted->m_flags.type, ENT_BSPL);
        // The ends are compared directly because the distance check below cannot see a fit that
        // stops short: all its points would still lie on the curve.
        for (double t : {0.0, 1.0}) {
            Pt3D want, got;
            c.curve->CalcOnePoint(1, t, &want, nullptr);
            fitted->CalcOnePoint(1, t, &got, nullptr);
            EXPECT_LT((got - want).length(), 1e-6) << "end " << t;
        }
        CurveClass* source = c.curve;
        EXPECT_LE(Worst(
                      fitted,
                      [source](Pt3D const& p) {
                          Pt3D foot;
                          double u = 0;
                          // With 0 as first argument the foot is not sought on the curve's
                          // extension, so a fit running past an end of the ellipse arc is measured
                          // to that end.
                          source->ProjectPoint(0, p, &foot, nullptr, &u);
                          return (p - foot).length();
                      },
                      1000),
                  0.001);
    }
}

// y = 5 along x, failing in the middle of the seeds.
short Gappy(double t, CrvRules*, Pt3D* p, Pt3D* d) {
    // Of seeds spaced 0.1 apart only 0.3 falls in this open interval. The failing answer comes
    // before p and d are written, so the caller gets no point to use.
    if (t > 0.25 && t < 0.35) return 0;
    *p = Pt3D(10 * t, 5, 0);
    *d = Pt3D(10, 0, 0);
    return 1;
}

TEST_F(CurveFitTest, FailedSeedsAreLeftOut) {
    std::vector<double> params(250);
    // The point array has two entries more than the capacity, as in the insertion test below,
    // where a capacity of 4 goes with 6 points. Parameters and tangents match the capacity.
    std::vector<Pt3D> points(252), tangents(250);
    CrvRules rules;
    rules.tolerance = 0.001;
    CrvStruct s;
    // CrvStruct only borrows these buffers, so the vectors have to outlive the fit.
    s.params = params.data();
    s.points = points.data();
    s.tangents = tangents.data();
    s.capacity = 250;
    s.rules = &rules;
    ASSERT_EQ(CrvFit(&s, Gappy), 1);
    ASSERT_NE(s.curve, nullptr);
    Own(s.curve);
    // Exactly ten also means that no point was inserted: a straight rule is met by its seeds
    // alone.
    EXPECT_EQ(s.count, 10); // the seed at 0.3 failed
    EXPECT_LE(Worst(
                  s.curve, [](Pt3D const& q) { return std::fabs(q.y - 5); }, 100),
              1e-6);
}

TEST_F(CurveFitTest, InsertKeepsParameterOrderAndRoom) {
    double params[4];
    Pt3D points[6], tangents[4];
    CrvStruct s;
    s.params = params;
    s.points = points;
    s.tangents = tangents;
    s.capacity = 4;
    // The first two points are taken although there is no interval yet. From then on a parameter
    // must fall strictly between two stored ones: 0.5 enters between 0 and 1, then 0.25 between 0
    // and 0.5.
    InsertPt(0, Pt3D(0, 0, 0), Pt3D(), &s);
    InsertPt(1, Pt3D(1, 0, 0), Pt3D(), &s);
    InsertPt(0.5, Pt3D(0.5, 0, 0), Pt3D(), &s);
    InsertPt(2, Pt3D(2, 0, 0), Pt3D(), &s);   // outside every interval
    InsertPt(0.5, Pt3D(9, 0, 0), Pt3D(), &s); // not strictly inside
    InsertPt(0.25, Pt3D(0.25, 0, 0), Pt3D(), &s);
    // 0.75 lies inside 0.5 to 1, so only the full capacity of 4 keeps it out.
    InsertPt(0.75, Pt3D(0.75, 0, 0), Pt3D(), &s); // no room left
    // The parameter array is not initialised, so the count must hold before its entries are read.
    ASSERT_EQ(s.count, 4);
    EXPECT_EQ(params[0], 0);
    EXPECT_EQ(params[1], 0.25);
    EXPECT_EQ(params[2], 0.5);
    EXPECT_EQ(params[3], 1);
}

TEST_F(CurveFitTest, JoinAndPolyline) {
    LineClass* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LineClass* b = Own(new LineClass(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    CurveClass* joined = nullptr;
    ASSERT_EQ(CRVFit_Join(a, b, 0.001, &joined, 0), 1);
    Own(joined);
    Pt3D s, e;
    joined->CalcOnePoint(1, 0, &s, nullptr);
    joined->CalcOnePoint(1, 1, &e, nullptr);
    EXPECT_PT_NEAR(s, 0, 0, 0, 1e-6);
    EXPECT_PT_NEAR(e, 2, 0, 0, 1e-6);

    // Seventeen points on a quarter of the unit circle, 5.625 degrees apart. The polyline turns
    // gently at each of them, while the zigzag below turns by 90 degrees at each inner point and
    // gets no curve.
    std::vector<Pt3D> arc;
    for (int i = 0; i <= 16; ++i)
        arc.push_back(Pt3D(std::cos(i * M_PI / 32), std::sin(i * M_PI / 32), 0));
    CurveClass* smooth = CRVFit_PLineToCurve(arc.data(), static_cast<long>(arc.size()));
    ASSERT_NE(smooth, nullptr);
    Own(smooth);
    Pt3D zig[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    EXPECT_EQ(CRVFit_PLineToCurve(zig, 4), nullptr);
}

TEST_F(CurveFitTest, DisplayListOfAClosedCurveStartsFromFourPoints) {
    // The two ends of a full circle coincide, so a chord between them has no length and says
    // nothing about the shape.
    CircleClass* circle = Own(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    CRVFit_DisplayList(circle, 0);
    ASSERT_GT(circle->m_numDPts, 4);
    for (long i = 0; i < circle->m_numDPts; ++i)
        EXPECT_NEAR(Pt3D(circle->m_dpts[i]).length(), 1.0, 1e-5);
}

} // namespace
