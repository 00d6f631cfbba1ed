#pragma once
// The two-dimensional constraint solver of sketches. Unknowns live in the sketch's XY frame:
// a point by its coordinates, a line by its two ends, a circle by centre and radius, an arc by
// centre, radius and end angles, an ellipse by centre, radii and angle, a spline by its
// defining points. Each constraint is a set of residuals with exact derivatives; a solve is a
// damped least-squares iteration that takes the smallest change of the geometry that zeroes
// them, with a dragged point pulled towards its goal. The rank of the Jacobian gives the
// degrees of freedom and the state of each curve. Eigen stays inside this library.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace dcm {

enum class CurveKind : uint8_t { Point, Line, Circle, Arc, Ellipse, Spline };

// Which point of a curve a constraint connects (the constraint records' end ids).
enum EndId : int32_t {
    kWhole = 0,
    kStart = -1,
    kEnd = -3,
    kCentre = -4,
    kInterior = -10,
};

// Constraint kinds as the constraint records number them, and the driving dimensions.
enum Kind : int16_t {
    kTangent = 18,
    kFixed = 19,
    kCoincident = 20,
    kParallel = 21,
    kPerpendicular = 22,
    kOffset = 23,
    kConcentric = 27,
    kHorizontal = 28,
    kVertical = 29,
    kSymmetric = 30,
    kEqualLines = 31,
    kColinear = 32,
    kEqualCurves = 33,
    kPerpendicularOther = 34,
    // Driving dimensions.
    kDistance = 1000, // between two points, or a line's length
    kRadius = 1001,
    kDiameter = 1002,
    kAngle = 1003,              // between two lines, radians
    kHorizontalDistance = 1004, // along X between two points, or across a line
    kVerticalDistance = 1005,   // along Y likewise
    kGoal = 2000,               // a solve's own: the dragged point at its goal
};

// The state of a curve after a solve, as the constraint colours number them.
enum State : int16_t { kUnknownState = 0, kOver = 1, kUnder = 2, kFull = 3, kFixedState = 4 };

enum class Result : uint8_t { Solved, NotConverged, Inconsistent };

struct Curve {
    CurveKind kind = CurveKind::Point;
    int first = 0; // index of the first unknown
    int count = 2; // number of unknowns
    State state = kUnknownState;
};

struct Constraint {
    int16_t kind = 0;
    int a = -1, b = -1;                   // curves
    int axis = -1;                        // symmetric: the symmetry line
    int32_t endA = kWhole, endB = kWhole; // which points of them
    double value = 0;                     // fixed: -1 whole, 0 start, 1 end; a dimension's value
    bool redundant = false; // set by a solve: member of a redundant or conflicting set
};

struct SolveReport {
    Result result = Result::Solved;
    int iterations = 0;
    double maxResidual = 0;
    int dof = 0;
    int rank = 0;
};

struct Assembly;

class System {
public:
    int AddPoint(double x, double y);
    int AddLine(double x0, double y0, double x1, double y1);
    int AddCircle(double cx, double cy, double r);
    int AddArc(double cx, double cy, double r, double a0, double a1);
    int AddEllipse(double cx, double cy, double rx, double ry, double angle);
    int AddSpline(std::vector<std::array<double, 2>> const& points);
    // A constraint or driving dimension; answers its index, -1 for a kind the solver does not
    // solve (it is kept out of the system).
    int Add(Constraint const& c);

    // The dragged point (a curve's end, centre or a point) and where it is dragged to; a weight
    // pulls it there as far as the constraints allow. Cleared by ClearDrag.
    void Drag(int curve, int32_t end, double x, double y);
    void ClearDrag();

    // Solves from the present unknowns. Converged when every residual is below 1e-9 within 50
    // iterations; else the unknowns are left as they were. With states, the rank, the degrees
    // of freedom and each curve's state are worked out too.
    SolveReport Solve(bool states = true);
    // Rank, degrees of freedom and states at the present unknowns (no solve).
    SolveReport Analyse();

    std::vector<double>& Unknowns() { return x_; }
    std::vector<double> const& Unknowns() const { return x_; }
    std::vector<Curve> const& Curves() const { return curves_; }
    std::vector<Constraint> const& Constraints() const { return cons_; }
    // The position of a point of a curve at the present unknowns.
    std::array<double, 2> PointOf(int curve, int32_t end) const;
    // Every residual at the present unknowns, constraint by constraint.
    std::vector<double> Residuals() const;
    // Residual rows of one constraint (0 for a kind without residuals for its curves).
    int Rows(Constraint const& c) const;

    // What a constraint keeps beside its fields.
    struct Extra {
        std::vector<double> anchor; // fixed: the unknowns when the constraint was made
        double side = 1; // tangent, offset, distance to a line or along an axis: the side it is on
        bool swapEnds = false; // symmetric lines: start pairs with end
        // tangent: the point the two curves share through a coincident constraint (a curve
        // and its end; -1 when they share none)
        int sharedCurve = -1;
        int32_t sharedEnd = kWhole;
    };

private:
    int NewCurve(CurveKind kind, std::initializer_list<double> values);
    // Ties a tangent constraint to the point a coincident constraint makes its curves share.
    void ShareTangent(int tangent, int coincident);
    // Damped least-squares steps from x until every residual is below the tolerance; false
    // when that is not reached. a holds the residuals at the last x.
    bool Iterate(std::vector<double>& x, std::vector<double> const& scale, Assembly& a,
                 int& iterations) const;
    friend struct Evaluator;

    std::vector<double> x_;
    std::vector<Curve> curves_;
    std::vector<Constraint> cons_;
    std::vector<Extra> extra_;
    int dragCurve_ = -1;
    int32_t dragEnd_ = kWhole;
    double dragX_ = 0, dragY_ = 0;
};

// The tolerance a solved residual meets, and the iteration limit.
inline constexpr double kTolerance = 1e-9;
inline constexpr int kMaxIterations = 50;

} // namespace dcm
