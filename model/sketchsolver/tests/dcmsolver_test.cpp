// The sketch constraint solver: residuals of each kind at satisfied and spoilt geometry, exact
// Jacobians against differences, degrees of freedom and curve states, drags of a constrained
// rectangle, and conflicting sets that leave the geometry as it was.
#include "model/sketchsolver/dcmsolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace dcm;

// With b left at -1 the constraint has one curve, and kWhole names no end. The value comes last,
// so a dimension must spell out both ends first. The axis is not a parameter: the symmetric case
// sets it on the returned constraint.
Constraint Make(int16_t kind, int a, int b = -1, int32_t endA = kWhole, int32_t endB = kWhole,
                double value = 0) {
    Constraint c;
    c.kind = kind;
    c.a = a;
    c.b = b;
    c.endA = endA;
    c.endB = endB;
    c.value = value;
    return c;
}

// An empty vector gives 0, which would pass as satisfied, so the residual test checks the number
// of rows before it trusts a small maximum.
double MaxAbs(std::vector<double> const& f) {
    double m = 0;
    for (double v : f)
        m = std::max(m, std::fabs(v));
    return m;
}

// A rectangle of four lines w x h from the origin: bottom, right, top, left, each running on
// from the last; four coincident, two horizontal and two vertical constraints.
struct Rectangle {
    System s;
    int bottom, right, top, left;
    explicit Rectangle(double w = 4, double h = 2) {
        bottom = s.AddLine(0, 0, w, 0);
        right = s.AddLine(w, 0, w, h);
        top = s.AddLine(w, h, 0, h);
        left = s.AddLine(0, h, 0, 0);
        // The modulo closes the ring: at i = 3 the end of left is tied to the start of bottom.
        // Four coincidences of two rows each and four single rows of direction make 12 rows.
        const int ring[] = {bottom, right, top, left};
        for (int i = 0; i < 4; ++i)
            s.Add(Make(kCoincident, ring[i], ring[(i + 1) % 4], kEnd, kStart));
        s.Add(Make(kHorizontal, bottom));
        s.Add(Make(kHorizontal, top));
        s.Add(Make(kVertical, right));
        s.Add(Make(kVertical, left));
    }
};

// Each case starts from geometry that already satisfies its one constraint, then moves a single
// unknown by 0.25. That unknown must be one the constraint depends on, or the residual would stay
// zero and the case would fail.
TEST(DcmResiduals, EachKindIsZeroWhenItHoldsAndNotWhenSpoilt) {
    struct Case {
        std::string name;
        std::function<void(System&)> build; // the constraint on curves 0 and 1 (2 the axis)
        // Unknowns are numbered through the curves in the order they were added: four for a line
        // (x0, y0, x1, y1), two for a point, three for a circle (centre, radius). After a line,
        // index 4 is the first unknown of curve 1.
        int spoilt;                         // unknown moved by 0.25
        int rows;
    };
    const double r2 = std::sqrt(2.0);
    const Case cases[] = {
        {"coincident ends",
         [](System& s) {
             s.AddLine(0, 0, 1, 0), s.AddLine(1, 0, 1, 1);
             s.Add(Make(kCoincident, 0, 1, kEnd, kStart));
         },
         2, 2},
        {"point on a line",
         [](System& s) {
             // Unknown 5 is the point's y, which lifts it off the line. Unknown 4, its x, would
             // only slide it along the line and spoil nothing.
             s.AddLine(0, 0, 2, 0), s.AddPoint(1, 0);
             s.Add(Make(kCoincident, 0, 1, kInterior, kWhole));
         },
         5, 1},
        {"horizontal", [](System& s) { s.AddLine(0, 1, 3, 1), s.Add(Make(kHorizontal, 0)); }, 1, 1},
        {"vertical", [](System& s) { s.AddLine(2, 0, 2, 3), s.Add(Make(kVertical, 0)); }, 0, 1},
        {"parallel",
         [](System& s) {
             // The directions are (1, 1) and (2, 2). Moving the second line's last y makes the
             // latter (2, 2.25), and the cross product goes from 0 to 0.25.
             s.AddLine(0, 0, 1, 1), s.AddLine(3, 0, 5, 2);
             s.Add(Make(kParallel, 0, 1));
         },
         7, 1},
        {"perpendicular",
         [](System& s) {
             s.AddLine(0, 0, 1, 1), s.AddLine(3, 0, 2, 1);
             s.Add(Make(kPerpendicular, 0, 1));
         },
         7, 1},
        {"line tangent to a circle",
         [](System& s) {
             s.AddLine(-2, 1, 2, 1), s.AddCircle(0, 0, 1);
             s.Add(Make(kTangent, 0, 1));
         },
         6, 1},
        {"circles touching outside",
         [](System& s) {
             // The centres are 3 apart, the sum of the radii 1 and 2. Unknown 3 is the second
             // centre's x, so the distance becomes 3.25.
             s.AddCircle(0, 0, 1), s.AddCircle(3, 0, 2);
             s.Add(Make(kTangent, 0, 1));
         },
         3, 1},
        {"circle touching inside",
         [](System& s) {
             // Here the centres are 1 apart, the difference of the radii 3 and 2. The constraint
             // is made just as for the outside contact, so the solver has to tell the two apart
             // from the geometry.
             s.AddCircle(0, 0, 3), s.AddCircle(1, 0, 2);
             s.Add(Make(kTangent, 0, 1));
         },
         3, 1},
        {"concentric",
         [](System& s) {
             // The radii differ on purpose: only the two coordinates of the centre are tied, hence
             // two rows.
             s.AddCircle(1, 1, 1), s.AddArc(1, 1, 2, 0, 1);
             s.Add(Make(kConcentric, 0, 1));
         },
         0, 2},
        {"offset lines",
         [](System& s) {
             // The second line is shorter and starts further along. The two rows fix its direction
             // and its gap of 0.5, not where its ends lie along the first.
             s.AddLine(0, 0, 4, 0), s.AddLine(1, 0.5, 3, 0.5);
             s.Add(Make(kOffset, 0, 1, kWhole, kWhole, 0.5));
         },
         5, 2},
        {"equal lines",
         [](System& s) {
             // Both lines are 5 long, one as a 3-4-5 triangle and one from x = 1 to x = 6. Moving
             // the last x makes the second 5.25.
             s.AddLine(0, 0, 3, 4), s.AddLine(1, 1, 6, 1);
             s.Add(Make(kEqualLines, 0, 1));
         },
         6, 1},
        {"equal radii",
         [](System& s) {
             s.AddCircle(0, 0, 2), s.AddArc(5, 5, 2, 0, 2);
             s.Add(Make(kEqualCurves, 0, 1));
         },
         2, 1},
        {"colinear",
         [](System& s) {
             s.AddLine(0, 0, 1, 1), s.AddLine(2, 2, 4, 4);
             s.Add(Make(kColinear, 0, 1));
         },
         5, 2},
        {"line through a centre",
         [](System& s) {
             s.AddLine(0, 0, 2, 2), s.AddCircle(1, 1, 1);
             s.Add(Make(kPerpendicularOther, 0, 1));
         },
         4, 1},
        {"symmetric lines",
         [](System& s) {
             // The lines mirror each other in x = 0, start to start and end to end, so four
             // coordinates are tied and four rows result. Curve 2 is the axis and reaches beyond
             // both lines.
             s.AddLine(-1, 0, -2, 3), s.AddLine(1, 0, 2, 3), s.AddLine(0, -1, 0, 5);
             Constraint c = Make(kSymmetric, 0, 1);
             c.axis = 2;
             s.Add(c);
         },
         4, 4},
        {"fixed end",
         [](System& s) {
             s.AddLine(0, 0, 1, 0);
             // The value of a fixed constraint selects what is held: 1.0 the end of the line, 0.0
             // its start, and -1.0, used further down, the whole line. Unknown 2 is the end's x;
             // moving the start would not disturb this case.
             s.Add(Make(kFixed, 0, -1, kWhole, kWhole, 1.0));
         },
         2, 2},
        {"arc end on a line end",
         [r2](System& s) {
             // At angle pi/4 and radius sqrt(2) the arc starts at (1, 1), where the line starts.
             // Unknown 3 comes after centre and radius and turns the arc's start away from there.
             s.AddArc(0, 0, r2, M_PI / 4, M_PI), s.AddLine(1, 1, 3, 1);
             s.Add(Make(kCoincident, 0, 1, kStart, kStart));
         },
         3, 2},
        {"length",
         [](System& s) { s.AddLine(0, 0, 3, 4), s.Add(Make(kDistance, 0, -1, kWhole, kWhole, 5)); },
         2, 1},
        {"point to point",
         [](System& s) {
             s.AddPoint(0, 0), s.AddPoint(3, 4);
             s.Add(Make(kDistance, 0, 1, kWhole, kWhole, 5));
         },
         2, 1},
        {"diameter",
         [](System& s) { s.AddCircle(0, 0, 2), s.Add(Make(kDiameter, 0, -1, kWhole, kWhole, 4)); },
         2, 1},
        {"angle",
         [](System& s) {
             s.AddLine(0, 0, 1, 0), s.AddLine(0, 0, 1, 1);
             s.Add(Make(kAngle, 0, 1, kWhole, kWhole, M_PI / 4));
         },
         7, 1},
        {"horizontal distance across a line",
         [](System& s) {
             s.AddLine(0, 0, 3, 4), s.Add(Make(kHorizontalDistance, 0, -1, kWhole, kWhole, 3));
         },
         2, 1},
        {"horizontal distance keeps the side it has",
         [](System& s) {
             // The line runs from right to left, so end minus start is -3 while the value is +3.
             // The residual must take the side from the geometry; a plain signed difference would
             // be -6 here, not 0.
             s.AddLine(3, 0, 0, 4), s.Add(Make(kHorizontalDistance, 0, -1, kWhole, kWhole, 3));
         },
         0, 1},
        {"vertical distance between points",
         [](System& s) {
             s.AddPoint(0, 0), s.AddPoint(3, 4);
             s.Add(Make(kVerticalDistance, 0, 1, kWhole, kWhole, 4));
         },
         3, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        System s;
        c.build(s);
        // Add refuses some constraints, so this makes sure the case has something to measure
        // before Constraints()[0] is read.
        ASSERT_EQ(s.Constraints().size(), 1u);
        EXPECT_EQ(s.Rows(s.Constraints()[0]), c.rows);
        std::vector<double> f = s.Residuals();
        ASSERT_EQ(int(f.size()), c.rows);
        EXPECT_LT(MaxAbs(f), 1e-12);
        // Unknowns() gives access to the geometry itself, so this write moves the curve that
        // Residuals and Solve then see.
        s.Unknowns()[size_t(c.spoilt)] += 0.25;
        EXPECT_GT(MaxAbs(s.Residuals()), 1e-3);
        // From the spoilt geometry a solve restores it.
        EXPECT_EQ(s.Solve().result, Result::Solved);
        // Only the constraint is checked, not the old coordinates: the solve may reach a different
        // geometry that satisfies it as well.
        EXPECT_LT(MaxAbs(s.Residuals()), 1e-9);
    }
}

TEST(DcmResiduals, KindsNoToolMakesAreKeptOutOfTheSystem) {
    System s;
    s.AddLine(0, 0, 1, 0);
    for (int16_t kind : {11, 24, 25, 26, 42, 43, 44, 100})
        EXPECT_EQ(s.Add(Make(kind, 0)), -1) << kind;
    EXPECT_EQ(s.Add(Make(kHorizontal, 7)), -1) << "a curve outside the system";
    EXPECT_TRUE(s.Constraints().empty());
}

TEST(DcmStates, DegreesOfFreedomAndStatesFollowTheConstraints) {
    Rectangle r;
    SolveReport a = r.s.Analyse();
    // 16 unknowns, 12 independent rows: position (2), width and height are free.
    EXPECT_EQ(a.dof, 4);
    for (Curve const& c : r.s.Curves())
        EXPECT_EQ(c.state, kUnder);
    // Holding the start of the bottom takes away the two freedoms of position, which leaves width
    // and height.
    r.s.Add(Make(kFixed, r.bottom, -1, kWhole, kWhole, 0.0));
    EXPECT_EQ(r.s.Analyse().dof, 2);
    r.s.Add(Make(kDistance, r.bottom, -1, kWhole, kWhole, 4));
    a = r.s.Analyse();
    EXPECT_EQ(a.dof, 1) << "only the height is left";
    // The bottom has a held start, a direction and a length, so nothing of it can move, while the
    // top still rides up and down with the height.
    EXPECT_EQ(r.s.Curves()[r.bottom].state, kFull);
    EXPECT_EQ(r.s.Curves()[r.top].state, kUnder);
    r.s.Add(Make(kDistance, r.right, -1, kWhole, kWhole, 2));
    a = r.s.Analyse();
    EXPECT_EQ(a.dof, 0);
    for (Curve const& c : r.s.Curves())
        EXPECT_EQ(c.state, kFull);
    // A second height is redundant: the curves it holds are over-defined, the others not.
    r.s.Add(Make(kDistance, r.left, -1, kWhole, kWhole, 2));
    // There are now 17 rows on 16 unknowns. The degrees of freedom count independent rows only, so
    // the repeated height leaves them at 0 and does not push them to -1.
    a = r.s.Analyse();
    EXPECT_EQ(a.dof, 0);
    EXPECT_EQ(r.s.Curves()[r.left].state, kOver);
    EXPECT_EQ(r.s.Curves()[r.right].state, kOver);
}

TEST(DcmStates, AWhollyFixedCurveIsFixedAndAFreeOneUnder) {
    System s;
    const int held = s.AddLine(0, 0, 1, 0), loose = s.AddCircle(3, 3, 1);
    s.Add(Make(kFixed, held, -1, kWhole, kWhole, -1.0));
    const SolveReport a = s.Analyse();
    // The line has four unknowns and all are held, so the three of the circle remain. The held
    // line gets a state of its own, distinct from one fully defined through other constraints.
    EXPECT_EQ(a.dof, 3);
    EXPECT_EQ(s.Curves()[held].state, kFixedState);
    EXPECT_EQ(s.Curves()[loose].state, kUnder);
}

TEST(DcmDrag, ARectangleStaysARectangleWhenItsCornerIsDragged) {
    Rectangle r;
    // The dragged corner is the top right one, from (4, 2) to (5, 3). The rectangle has four
    // freedoms and the drag uses two; the expected corners show that the opposite corner stays at
    // the origin though nothing fixes it.
    r.s.Drag(r.right, kEnd, 5, 3);
    const SolveReport rep = r.s.Solve();
    ASSERT_EQ(rep.result, Result::Solved);
    const std::array<double, 2> want[4] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
    const int lines[4] = {r.bottom, r.right, r.top, r.left};
    for (int i = 0; i < 4; ++i) {
        // Each line starts where the one before ends, so the four starts cover all corners, in the
        // order of the table.
        const auto p = r.s.PointOf(lines[i], kStart);
        EXPECT_NEAR(p[0], want[i][0], 1e-9) << i;
        EXPECT_NEAR(p[1], want[i][1], 1e-9) << i;
    }
}

TEST(DcmDrag, AFixedBottomStaysWhileTheTopFollows) {
    Rectangle r;
    r.s.Add(Make(kFixed, r.bottom, -1, kWhole, kWhole, -1.0));
    // The target x of 5 cannot be reached, as the fixed bottom holds the width at 4. A drag is a
    // wish that gives way to constraints, so the solve still reports Solved.
    r.s.Drag(r.top, kStart, 5, 3);
    ASSERT_EQ(r.s.Solve().result, Result::Solved);
    EXPECT_NEAR(r.s.PointOf(r.bottom, kStart)[0], 0, 1e-9);
    EXPECT_NEAR(r.s.PointOf(r.bottom, kEnd)[0], 4, 1e-9);
    EXPECT_NEAR(r.s.PointOf(r.bottom, kEnd)[1], 0, 1e-9);
    // The width is held by the bottom; the height follows the drag.
    EXPECT_NEAR(r.s.PointOf(r.top, kStart)[0], 4, 1e-9);
    EXPECT_NEAR(r.s.PointOf(r.top, kStart)[1], 3, 1e-9);
}

TEST(DcmConflict, ConflictingConstraintsLeaveTheGeometryAndMarkTheSetOverDefined) {
    Rectangle r;
    // The rectangle is 2 high, so this distance already holds; the 3 on the opposite side is what
    // no rectangle can satisfy with it.
    r.s.Add(Make(kDistance, r.right, -1, kWhole, kWhole, 2));
    r.s.Add(Make(kDistance, r.left, -1, kWhole, kWhole, 3));
    const std::vector<double> before = r.s.Unknowns();
    const SolveReport rep = r.s.Solve();
    EXPECT_EQ(rep.result, Result::Inconsistent);
    // The comparison is exact: a failed solve must give back the very same numbers, not merely
    // close ones.
    EXPECT_EQ(r.s.Unknowns(), before);
    EXPECT_EQ(r.s.Curves()[r.left].state, kOver);
    EXPECT_EQ(r.s.Curves()[r.right].state, kOver);
    EXPECT_TRUE(r.s.Constraints().back().redundant);
}

TEST(DcmSolve, AFullyConstrainedTriangleReachesItsDimensions) {
    System s;
    const int a = s.AddLine(0, 0, 3.2, 0.1), b = s.AddLine(3.2, 0.1, 0.2, 3.9),
              c = s.AddLine(0.2, 3.9, 0, 0);
    s.Add(Make(kCoincident, a, b, kEnd, kStart));
    s.Add(Make(kCoincident, b, c, kEnd, kStart));
    s.Add(Make(kCoincident, c, a, kEnd, kStart));
    s.Add(Make(kFixed, a, -1, kWhole, kWhole, 0.0));
    s.Add(Make(kHorizontal, a));
    // This is the right angle at the origin. With six rows of coincidence, two of the fixed start,
    // one each for the two directions and two lengths, there are 12 rows for the 12 unknowns.
    s.Add(Make(kPerpendicular, a, c));
    s.Add(Make(kDistance, a, -1, kWhole, kWhole, 3));
    s.Add(Make(kDistance, c, -1, kWhole, kWhole, 4));
    const SolveReport rep = s.Solve();
    ASSERT_EQ(rep.result, Result::Solved);
    EXPECT_EQ(rep.dof, 0);
    const auto p = s.PointOf(b, kStart), q = s.PointOf(b, kEnd);
    // No constraint names the third side. Its length of 5 follows from the sides 3 and 4 and the
    // right angle, so it checks the constraints together.
    EXPECT_NEAR(std::hypot(p[0] - q[0], p[1] - q[1]), 5, 1e-9);
}

} // namespace
