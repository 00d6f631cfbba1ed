/*
 * Solves a planar sketch by moving the numbers of its curves until the residuals of its
 * constraints vanish. The curves share one flat vector of unknowns, and a constraint refers to
 * curves by index, so curves have to be added before the constraints that name them. Evaluator
 * turns a constraint into residual rows with derivatives, Evaluate gathers these into an Assembly,
 * and Iterate steps on it. Solve sets up a dragged point, runs Iterate on a copy and keeps the
 * result only on convergence. Analyse then reads the rank of the same rows to find the free
 * motions and the redundant constraints.
 */
#include "model/sketchsolver/dcmsolver.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseQR>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dcm {

namespace {

// A value with its derivatives by up to kSlots unknowns: the residuals are written once and
// give their exact Jacobian rows.
constexpr int kSlots = 12;
// Slot i has to stand for the same unknown in both operands of an operator, which holds for values
// made by one Evaluator. Twelve slots cover the widest constraint, two lines symmetric about a
// third: 3 lines of 4 unknowns each.
struct D {
    double v = 0;
    std::array<double, kSlots> d{};
};

D operator+(D a, D const& b) {
    a.v += b.v;
    for (int i = 0; i < kSlots; ++i)
        a.d[i] += b.d[i];
    return a;
}
D operator-(D a, D const& b) {
    a.v -= b.v;
    for (int i = 0; i < kSlots; ++i)
        a.d[i] -= b.d[i];
    return a;
}
D operator*(D const& a, D const& b) {
    D r;
    r.v = a.v * b.v;
    for (int i = 0; i < kSlots; ++i)
        r.d[i] = a.d[i] * b.v + a.v * b.d[i];
    return r;
}
D operator*(D a, double s) {
    a.v *= s;
    for (double& x : a.d)
        x *= s;
    return a;
}
D operator-(D a, double s) {
    a.v -= s;
    return a;
}
D operator/(D const& a, D const& b) {
    D r;
    r.v = a.v / b.v;
    for (int i = 0; i < kSlots; ++i)
        r.d[i] = (a.d[i] * b.v - a.v * b.d[i]) / (b.v * b.v);
    return r;
}
// The chain rule: takes the value of a function at a and multiplies the derivatives by the
// function's slope there. For the square root of x*x at x = 3, the value 9 with derivative 6
// becomes 3 with derivative 6 * 0.5 / 3 = 1.
D Chain(D a, double value, double slope) {
    a.v = value;
    for (double& x : a.d)
        x *= slope;
    return a;
}
D Sqrt(D const& a) {
    const double s = std::sqrt(a.v);
    // At zero the slope would be infinite and spoil the whole row; 0 keeps the derivatives finite
    // when two points fall together.
    return Chain(a, s, s > 0 ? 0.5 / s : 0.0);
}
D Sin(D const& a) {
    return Chain(a, std::sin(a.v), std::cos(a.v));
}
D Cos(D const& a) {
    return Chain(a, std::cos(a.v), -std::sin(a.v));
}
D Constant(double v) {
    D r;
    r.v = v;
    return r;
}

struct V2 {
    D x, y;
};
V2 operator-(V2 const& a, V2 const& b) {
    return {a.x - b.x, a.y - b.y};
}
// Positive when b lies counterclockwise from a: (1,0) and (0,1) give 1. The signs of LineDistance
// and of the angle constraint rest on this.
D Cross(V2 const& a, V2 const& b) {
    return a.x * b.y - a.y * b.x;
}
D Dot(V2 const& a, V2 const& b) {
    return a.x * b.x + a.y * b.y;
}
D Length(V2 const& a) {
    return Sqrt(Dot(a, a));
}

bool IsRound(CurveKind k) {
    return k == CurveKind::Circle || k == CurveKind::Arc;
}

} // namespace

// Evaluates one constraint's residual rows at given unknowns, recording which unknowns each
// derivative slot stands for.
struct Evaluator {
    // Both are references, so an Evaluator must not outlive the system or the vector it was given.
    // The vector may be a trial point rather than the system's own values.
    System const& s;
    std::vector<double> const& x;
    std::array<int, kSlots> unknown{};
    int used = 0;
    bool overflow = false;

    // Gives the unknown with derivative 1 by itself. An unknown met again gets its earlier slot,
    // so the effects of a coordinate used twice add up in one Jacobian column. With all slots
    // taken, the value still counts but carries no derivative.
    D Var(int i) {
        int slot = 0;
        while (slot < used && unknown[slot] != i)
            ++slot;
        if (slot == used) {
            if (used == kSlots) {
                overflow = true;
                return Constant(x[i]);
            }
            unknown[used++] = i;
        }
        D r = Constant(x[i]);
        r.d[slot] = 1;
        return r;
    }
    Curve const& C(int c) const { return s.curves_[c]; }
    V2 At(int i) { return {Var(i), Var(i + 1)}; }

    // Relies on the layout the Add functions store: circles and arcs begin with centre x, centre y
    // and radius, an arc adds its start and end angles, and an ellipse also begins with its
    // centre.
    V2 Centre(int c) { return At(C(c).first); }
    D Radius(int c) { return Var(C(c).first + 2); }
    // A point of a curve: its ends, its centre, a point itself.
    V2 Pt(int c, int32_t end) {
        Curve const& k = C(c);
        switch (k.kind) {
        case CurveKind::Point:
            return At(k.first);
        case CurveKind::Line:
            return At(k.first + (end == kEnd ? 2 : 0));
        case CurveKind::Arc:
            if (end == kStart || end == kEnd) {
                // An arc's ends are not unknowns but follow from centre, radius and an angle in
                // radians, so they cannot leave the circle. Centre (1,2), radius 3 and angle 0
                // give (4,2).
                const V2 m = Centre(c);
                const D r = Radius(c), a = Var(k.first + (end == kStart ? 3 : 4));
                return {m.x + r * Cos(a), m.y + r * Sin(a)};
            }
            return Centre(c);
        case CurveKind::Spline:
            // The last point is the last pair of numbers: with first 10 and count 6 it is at 14
            // and 15. Any end other than kEnd gives the first point.
            return At(end == kEnd ? k.first + k.count - 2 : k.first);
        default:
            return Centre(c);
        }
    }
    V2 Dir(int line) { return Pt(line, kEnd) - Pt(line, kStart); }
    // Signed distance of p from a line, in its length units.
    D LineDistance(int line, V2 const& p) {
        // The cross product divided by the line's length, positive to the left of its direction.
        // For the line (0,0) to (4,0) and p = (1,3) this is 12 / 4 = 3; with the line's ends
        // exchanged it is -3.
        const V2 d = Dir(line);
        return Cross(d, p - Pt(line, kStart)) / Length(d);
    }
    // How far p is off a curve (0 on it).
    bool OnCurve(int c, V2 const& p, std::vector<D>& out) {
        if (C(c).kind == CurveKind::Line) {
            out.push_back(LineDistance(c, p));
            return true;
        }
        if (IsRound(C(c).kind)) {
            out.push_back(Length(p - Centre(c)) - Radius(c));
            return true;
        }
        // For the remaining kinds no row is added, so a coincidence of a point with the body of a
        // spline or an ellipse holds nothing.
        return false;
    }
    // Whether a constraint's end names a point (else the curve itself).
    bool IsPointEnd(int c, int32_t end) const {
        return C(c).kind == CurveKind::Point || end == kStart || end == kEnd || end == kCentre;
    }
    bool IsLine(int c) const { return c >= 0 && C(c).kind == CurveKind::Line; }
    bool Round(int c) const { return c >= 0 && IsRound(C(c).kind); }

    // Appends the rows, each zero when its condition is met. Curves of a kind the constraint does
    // not handle add none. How many rows come out and which unknowns they use depends on the
    // kinds, ends and settings, not on the values of the unknowns; Iterate needs that to reuse its
    // factorisation pattern.
    void Rows(Constraint const& c, System::Extra const& e, std::vector<D>& out) {
        const int a = c.a, b = c.b;
        switch (c.kind) {
        case kCoincident: {
            if (a < 0 || b < 0) return;
            const bool pa = IsPointEnd(a, c.endA), pb = IsPointEnd(b, c.endB);
            if (pa && pb) {
                const V2 d = Pt(a, c.endA) - Pt(b, c.endB);
                out.push_back(d.x);
                out.push_back(d.y);
            } else if (pa) {
                OnCurve(b, Pt(a, c.endA), out);
            } else if (pb) {
                OnCurve(a, Pt(b, c.endB), out);
            }
            return;
        }
        case kHorizontal:
        case kVertical: {
            if (!IsLine(a)) return;
            const V2 d = Dir(a);
            out.push_back(c.kind == kHorizontal ? d.y : d.x);
            return;
        }
        case kParallel:
        case kPerpendicular:
            if (IsLine(a) && IsLine(b)) {
                const V2 da = Dir(a), db = Dir(b);
                const D n = Length(da) * Length(db);
                out.push_back((c.kind == kParallel ? Cross(da, db) : Dot(da, db)) / n);
            }
            return;
        // A line meets a circle at right angles when it runs through the centre. Two circles do so
        // when the centre distance squared equals the sum of the squared radii: radii 3 and 4 need
        // a distance of 5.
        case kPerpendicularOther:
            if (IsLine(a) && Round(b)) out.push_back(LineDistance(a, Centre(b)));
            if (Round(a) && IsLine(b)) out.push_back(LineDistance(b, Centre(a)));
            if (Round(a) && Round(b)) {
                const V2 d = Centre(a) - Centre(b);
                const D ra = Radius(a), rb = Radius(b);
                out.push_back(Sqrt(Dot(d, d)) - Sqrt(ra * ra + rb * rb));
            }
            if (IsLine(a) && IsLine(b)) {
                const V2 da = Dir(a), db = Dir(b);
                out.push_back(Dot(da, db) / (Length(da) * Length(db)));
            }
            return;
        case kTangent:
            if (e.sharedCurve >= 0 && (Round(a) || Round(b)) && (IsLine(a) || Round(a)) &&
                (IsLine(b) || Round(b))) {
                // At the point the two share the tangents must agree: a residual with a simple
                // root, where the distance to the centre would touch zero from one side only.
                const V2 p = Pt(e.sharedCurve, e.sharedEnd);
                // The radii to the shared point must lie on one line, so the sine between them is
                // zero. That holds whether the circles touch from outside or one inside the other.
                if (Round(a) && Round(b)) {
                    const V2 u = p - Centre(a), v = p - Centre(b);
                    out.push_back(Cross(u, v) / (Length(u) * Length(v)));
                } else {
                    // The line must stand at right angles to the radius at the shared point; the
                    // sorting of a and b lets either be the line.
                    const int line = IsLine(a) ? a : b, round = IsLine(a) ? b : a;
                    const V2 d = Dir(line), u = p - Centre(round);
                    out.push_back(Dot(d, u) / (Length(d) * Length(u)));
                }
                return;
            }
            if (IsLine(a) && Round(b))
                out.push_back(LineDistance(a, Centre(b)) * e.side - Radius(b));
            if (Round(a) && IsLine(b))
                out.push_back(LineDistance(b, Centre(a)) * e.side - Radius(a));
            if (Round(a) && Round(b)) {
                // Radii 5 and 2 touch at a distance of 7 from outside and 3 from inside. If a is
                // the smaller, 2 - 5 = -3 has its sign turned by swapEnds and again asks for 3.
                const D d = Length(Centre(a) - Centre(b));
                // side 1 outside each other, -1 one inside the other (the larger first at
                // the start).
                if (e.side > 0)
                    out.push_back(d - (Radius(a) + Radius(b)));
                else
                    out.push_back(d - (Radius(a) - Radius(b)) * (e.swapEnds ? -1.0 : 1.0));
            }
            return;
        case kConcentric:
            if (a >= 0 && b >= 0 && C(a).kind != CurveKind::Line && C(b).kind != CurveKind::Line) {
                const V2 d = Centre(a) - Centre(b);
                out.push_back(d.x);
                out.push_back(d.y);
            }
            return;
        case kOffset:
            if (IsLine(a) && IsLine(b)) {
                const V2 da = Dir(a), db = Dir(b);
                // Two rows: the first keeps the lines parallel, the second puts b's start at the
                // wanted distance on the remembered side. Without the first, b could turn about
                // its start.
                out.push_back(Cross(da, db) / (Length(da) * Length(db)));
                out.push_back(LineDistance(a, Pt(b, kStart)) * e.side - c.value);
            } else if (Round(a) && Round(b)) {
                const V2 d = Centre(a) - Centre(b);
                out.push_back(d.x);
                out.push_back(d.y);
                // Concentric curves differ by the offset in radius. With a of radius 5, b of
                // radius 3, side -1 and value 2 this is (3 - 5) * -1 - 2 = 0.
                out.push_back((Radius(b) - Radius(a)) * e.side - c.value);
            }
            return;
        case kEqualLines:
        case kEqualCurves:
            if (IsLine(a) && IsLine(b)) out.push_back(Length(Dir(a)) - Length(Dir(b)));
            if (Round(a) && Round(b)) out.push_back(Radius(a) - Radius(b));
            return;
        case kColinear:
            if (IsLine(a) && IsLine(b)) {
                out.push_back(LineDistance(a, Pt(b, kStart)));
                out.push_back(LineDistance(a, Pt(b, kEnd)));
            }
            return;
        case kSymmetric: {
            if (!IsLine(c.axis) || a < 0 || b < 0 || C(a).kind != C(b).kind) return;
            const V2 d = Dir(c.axis);
            auto mirror = [&](V2 const& p, V2 const& q) {
                // Two points mirror each other when their midpoint is on the axis and the line
                // joining them is perpendicular to it. About the x axis (1,2) and (1,-2) have the
                // midpoint (1,0) and the difference (0,4), so both rows are zero.
                const V2 mid = {(p.x + q.x) * 0.5, (p.y + q.y) * 0.5};
                out.push_back(LineDistance(c.axis, mid));
                out.push_back(Dot(p - q, d) / Length(d));
            };
            if (C(a).kind == CurveKind::Line) {
                mirror(Pt(a, kStart), Pt(b, e.swapEnds ? kEnd : kStart));
                mirror(Pt(a, kEnd), Pt(b, e.swapEnds ? kStart : kEnd));
            } else if (C(a).kind == CurveKind::Point) {
                mirror(Pt(a, kWhole), Pt(b, kWhole));
            } else if (Round(a)) {
                // Circles and arcs are matched by centre and radius; the angles of an arc get no
                // row.
                mirror(Centre(a), Centre(b));
                out.push_back(Radius(a) - Radius(b));
            }
            return;
        }
        case kDistance:
            // Without a second curve the distance is the line's own length. Otherwise a line named
            // as a whole is measured at right angles, with a tried before b, and two points are
            // measured straight across.
            if (b < 0) {
                if (IsLine(a)) out.push_back(Length(Dir(a)) - c.value);
            } else if (IsLine(a) && (c.endA == kWhole || c.endA == kInterior)) {
                out.push_back(LineDistance(a, Pt(b, c.endB)) * e.side - c.value);
            } else if (IsLine(b) && (c.endB == kWhole || c.endB == kInterior)) {
                out.push_back(LineDistance(b, Pt(a, c.endA)) * e.side - c.value);
            } else {
                out.push_back(Length(Pt(a, c.endA) - Pt(b, c.endB)) - c.value);
            }
            return;
        case kHorizontalDistance:
        case kVerticalDistance: {
            // Measured from a to b, or from start to end of a single line. The side taken in Add
            // turns the sign, so a value of 5 means 5 in the direction the geometry had then.
            const V2 d = b < 0 ? Dir(a) : Pt(b, c.endB) - Pt(a, c.endA);
            out.push_back((c.kind == kHorizontalDistance ? d.x : d.y) * e.side - c.value);
            return;
        }
        case kRadius:
        case kDiameter:
            if (Round(a)) out.push_back(Radius(a) * (c.kind == kDiameter ? 2.0 : 1.0) - c.value);
            return;
        case kAngle:
            if (IsLine(a) && IsLine(b)) {
                // The row equals the sine of the actual angle from a to b minus the wanted one, in
                // radians: 40 degrees where 30 are wanted gives sin 10 degrees, about 0.174. It is
                // also zero half a turn away, so the starting geometry decides which of the two is
                // reached.
                const V2 da = Dir(a), db = Dir(b);
                const D n = Length(da) * Length(db);
                out.push_back(
                    (Cross(da, db) * std::cos(c.value) - Dot(da, db) * std::sin(c.value)) / n);
            }
            return;
        case kGoal: {
            // value 0 both coordinates, 1 only x, 2 only y
            const V2 d = Pt(a, c.endA);
            if (c.value < 1.5) out.push_back(d.x - e.anchor[0]);
            if (c.value < 0.5 || c.value > 1.5) out.push_back(d.y - e.anchor[1]);
            return;
        }
        default:
            return;
        }
    }
};

namespace {

// The unknowns a fixed constraint holds: the whole curve, or one of its points.
std::vector<int> FixedUnknowns(System const& s, Constraint const& c) {
    // The constraint's value picks the part: below -0.5 the whole curve, above 0.5 the end,
    // otherwise the start; points, circles and ellipses are held whole regardless. The order of
    // the result matters, since the anchors saved in Add are matched to it by position.
    std::vector<int> out;
    if (c.a < 0) return out;
    Curve const& k = s.Curves()[c.a];
    auto run = [&](int from, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(from + i);
    };
    if (c.value < -0.5 || k.kind == CurveKind::Point) {
        run(k.first, k.count);
    } else if (k.kind == CurveKind::Line || k.kind == CurveKind::Spline) {
        run(c.value > 0.5 ? k.first + k.count - 2 : k.first, 2);
    } else if (k.kind == CurveKind::Arc) {
        // An arc's end is its centre, radius and that end's angle.
        run(k.first, 3);
        out.push_back(k.first + (c.value > 0.5 ? 4 : 3));
    } else {
        run(k.first, k.count);
    }
    return out;
}

} // namespace

// The residual and the owner of a row share its index, and the entries in j name rows by that
// index, so all three have to be extended together.
struct Assembly {
    std::vector<double> f;                 // residuals
    std::vector<Eigen::Triplet<double>> j; // Jacobian entries
    std::vector<int> owner;                // constraint of each row
};

// Each curve owns one unbroken run of x_, and the returned index is its name in constraints. After
// a point and a line, a circle gets index 2, first 6 and count 3.
int System::NewCurve(CurveKind kind, std::initializer_list<double> values) {
    Curve c;
    c.kind = kind;
    c.first = int(x_.size());
    c.count = int(values.size());
    x_.insert(x_.end(), values);
    curves_.push_back(c);
    return int(curves_.size()) - 1;
}

int System::AddPoint(double x, double y) {
    return NewCurve(CurveKind::Point, {x, y});
}
int System::AddLine(double x0, double y0, double x1, double y1) {
    return NewCurve(CurveKind::Line, {x0, y0, x1, y1});
}
int System::AddCircle(double cx, double cy, double r) {
    return NewCurve(CurveKind::Circle, {cx, cy, r});
}
int System::AddArc(double cx, double cy, double r, double a0, double a1) {
    return NewCurve(CurveKind::Arc, {cx, cy, r, a0, a1});
}
int System::AddEllipse(double cx, double cy, double rx, double ry, double angle) {
    return NewCurve(CurveKind::Ellipse, {cx, cy, rx, ry, angle});
}
int System::AddSpline(std::vector<std::array<double, 2>> const& points) {
    Curve c;
    c.kind = CurveKind::Spline;
    c.first = int(x_.size());
    c.count = int(points.size() * 2);
    for (auto const& p : points) {
        x_.push_back(p[0]);
        x_.push_back(p[1]);
    }
    curves_.push_back(c);
    return int(curves_.size()) - 1;
}

// Returns the constraint's index, or -1 with nothing stored when an index is out of range, the
// first curve is absent or the kind is not listed. For b and axis, -1 means no curve.
int System::Add(Constraint const& c) {
    const int n = int(curves_.size());
    auto valid = [n](int i) { return i >= -1 && i < n; };
    if (!valid(c.a) || !valid(c.b) || !valid(c.axis) || c.a < 0) return -1;
    switch (c.kind) {
    case kTangent:
    case kFixed:
    case kCoincident:
    case kParallel:
    case kPerpendicular:
    case kOffset:
    case kConcentric:
    case kHorizontal:
    case kVertical:
    case kSymmetric:
    case kEqualLines:
    case kColinear:
    case kEqualCurves:
    case kPerpendicularOther:
    case kDistance:
    case kRadius:
    case kDiameter:
    case kAngle:
    case kHorizontalDistance:
    case kVerticalDistance:
        break;
    default:
        return -1;
    }
    Extra e;
    if (c.kind == kFixed)
        for (int i : FixedUnknowns(*this, c))
            e.anchor.push_back(x_[i]);
    // The side of a tangency, an offset or a distance to a line is the one the geometry is on
    // now: the solve never flips it.
    Evaluator ev{*this, x_};
    // Only the sign at the present geometry is wanted, so the point goes in as constants. A point
    // exactly on the line counts as side 1.
    auto sideOf = [&](int line, int other, int32_t end) {
        const auto p = PointOf(other, end);
        V2 q{Constant(p[0]), Constant(p[1])};
        return ev.LineDistance(line, q).v < 0 ? -1.0 : 1.0;
    };
    auto isLine = [&](int i) { return i >= 0 && curves_[i].kind == CurveKind::Line; };
    auto isRound = [&](int i) { return i >= 0 && IsRound(curves_[i].kind); };
    if (c.kind == kTangent) {
        if (isLine(c.a) && isRound(c.b)) e.side = sideOf(c.a, c.b, kCentre);
        if (isRound(c.a) && isLine(c.b)) e.side = sideOf(c.b, c.a, kCentre);
        if (isRound(c.a) && isRound(c.b)) {
            const auto pa = PointOf(c.a, kCentre), pb = PointOf(c.b, kCentre);
            const double d = std::hypot(pa[0] - pb[0], pa[1] - pb[1]);
            const double ra = x_[curves_[c.a].first + 2], rb = x_[curves_[c.b].first + 2];
            // Takes the kind of contact the circles are nearer to. Radii 5 and 2 at a distance of
            // 3.5 are 0.5 from touching inside and 3.5 from touching outside, so inside is chosen.
            const bool inside = std::fabs(d - std::fabs(ra - rb)) < std::fabs(d - (ra + rb));
            e.side = inside ? -1 : 1;
            e.swapEnds = inside && rb > ra;
        }
    }
    if (c.kind == kOffset) {
        if (isLine(c.a) && isLine(c.b)) e.side = sideOf(c.a, c.b, kStart);
        if (isRound(c.a) && isRound(c.b))
            e.side = x_[curves_[c.b].first + 2] >= x_[curves_[c.a].first + 2] ? 1 : -1;
    }
    if (c.kind == kDistance && c.b >= 0) {
        if (isLine(c.a) && (c.endA == kWhole || c.endA == kInterior))
            e.side = sideOf(c.a, c.b, c.endB);
        else if (isLine(c.b) && (c.endB == kWhole || c.endB == kInterior))
            e.side = sideOf(c.b, c.a, c.endA);
    }
    if (c.kind == kHorizontalDistance || c.kind == kVerticalDistance) {
        const auto p = PointOf(c.a, c.b < 0 ? kStart : c.endA);
        const auto q = c.b < 0 ? PointOf(c.a, kEnd) : PointOf(c.b, c.endB);
        const int axis = c.kind == kHorizontalDistance ? 0 : 1;
        // A difference of exactly zero counts as the positive direction.
        e.side = q[size_t(axis)] - p[size_t(axis)] < 0 ? -1 : 1;
    }
    if (c.kind == kSymmetric && isLine(c.a) && isLine(c.b)) {
        const auto a0 = PointOf(c.a, kStart), b0 = PointOf(c.b, kStart), b1 = PointOf(c.b, kEnd);
        // A mirrored line runs the other way round unless its ends were drawn crosswise.
        e.swapEnds =
            std::hypot(a0[0] - b1[0], a0[1] - b1[1]) < std::hypot(a0[0] - b0[0], a0[1] - b0[1]);
    }
    // cons_ and extra_ are parallel and have to grow and shrink together.
    cons_.push_back(c);
    extra_.push_back(std::move(e));
    const int at = int(cons_.size()) - 1;
    // The tangency and the coincidence that give a shared point may be added in either order, so
    // the new one is compared with the earlier ones of the other kind.
    if (c.kind == kTangent || c.kind == kCoincident)
        for (int i = 0; i < at; ++i) {
            if (cons_[size_t(i)].kind == kCoincident && c.kind == kTangent) ShareTangent(at, i);
            if (cons_[size_t(i)].kind == kTangent && c.kind == kCoincident) ShareTangent(i, at);
        }
    return at;
}

// Records the point where a tangency's two curves already meet, which makes Rows use the direction
// test there. Only a coincidence between the same two curves counts, in either order, and the
// first point found is kept.
void System::ShareTangent(int tangent, int coincident) {
    Constraint const& t = cons_[size_t(tangent)];
    Constraint const& c = cons_[size_t(coincident)];
    Extra& e = extra_[size_t(tangent)];
    const bool same = (c.a == t.a && c.b == t.b) || (c.a == t.b && c.b == t.a);
    if (e.sharedCurve >= 0 || !same || c.a == c.b || c.a < 0 || c.b < 0) return;
    const std::pair<int, int32_t> ends[2] = {{c.a, c.endA}, {c.b, c.endB}};
    // The shared point: an arc's end, else a line's end.
    for (CurveKind kind : {CurveKind::Arc, CurveKind::Line})
        for (auto const& [curve, end] : ends)
            if (e.sharedCurve < 0 && (end == kStart || end == kEnd) &&
                curves_[size_t(curve)].kind == kind) {
                e.sharedCurve = curve;
                e.sharedEnd = end;
            }
}

// Only notes the goal; Solve acts on it and it stays in force until ClearDrag. An index out of
// range ends the drag.
void System::Drag(int curve, int32_t end, double x, double y) {
    dragCurve_ = curve >= 0 && curve < int(curves_.size()) ? curve : -1;
    dragEnd_ = end;
    dragX_ = x;
    dragY_ = y;
}

void System::ClearDrag() {
    dragCurve_ = -1;
}

std::array<double, 2> System::PointOf(int curve, int32_t end) const {
    Evaluator ev{*this, x_};
    const V2 p = ev.Pt(curve, end);
    return {p.x.v, p.y.v};
}

int System::Rows(Constraint const& c) const {
    if (c.kind == kFixed) return int(FixedUnknowns(*this, c).size());
    Evaluator ev{*this, x_};
    std::vector<D> rows;
    // Default extras are enough, because sides and shared points change the values of the rows but
    // not their number.
    ev.Rows(c, Extra{}, rows);
    return int(rows.size());
}

// The values come in the same row order as in Evaluate: by constraint, then in the order Rows
// appends them.
std::vector<double> System::Residuals() const {
    std::vector<double> out;
    for (size_t i = 0; i < cons_.size(); ++i) {
        Constraint const& c = cons_[i];
        if (c.kind == kFixed) {
            const std::vector<int> u = FixedUnknowns(*this, c);
            for (size_t k = 0; k < u.size(); ++k)
                out.push_back(x_[u[k]] - extra_[i].anchor[k]);
            continue;
        }
        Evaluator ev{*this, x_};
        std::vector<D> rows;
        ev.Rows(c, extra_[i], rows);
        for (D const& r : rows)
            out.push_back(r.v);
    }
    return out;
}

namespace {

// Residuals, and their Jacobian entries, of every constraint at x.
Assembly Evaluate(System const& s, std::vector<System::Extra> const& extra,
                  std::vector<double> const& x) {
    Assembly a;
    std::vector<D> rows;
    auto const& cons = s.Constraints();
    for (size_t i = 0; i < cons.size(); ++i) {
        Constraint const& c = cons[i];
        if (c.kind == kFixed) {
            const std::vector<int> u = FixedUnknowns(s, c);
            for (size_t k = 0; k < u.size(); ++k) {
                // A fixed number is simply its distance from the anchor, so the derivative is 1.
                // The row index is the size of f before the push, which is why the entry comes
                // first.
                a.j.emplace_back(int(a.f.size()), u[k], 1.0);
                a.f.push_back(x[u[k]] - extra[i].anchor[k]);
                a.owner.push_back(int(i));
            }
            continue;
        }
        Evaluator ev{s, x};
        rows.clear();
        ev.Rows(c, extra[i], rows);
        for (D const& r : rows) {
            const int row = int(a.f.size());
            for (int k = 0; k < ev.used; ++k)
                a.j.emplace_back(row, ev.unknown[k], r.d[k]); // zeros too: a fixed pattern
            a.f.push_back(r.v);
            a.owner.push_back(int(i));
        }
    }
    return a;
}

double MaxAbs(std::vector<double> const& f) {
    double m = 0;
    for (double v : f)
        m = std::max(m, std::fabs(v));
    return m;
}

double SumSquares(std::vector<double> const& f) {
    double m = 0;
    for (double v : f)
        m += v * v;
    return m;
}

} // namespace

// A damped Newton iteration that changes x in place. On return a holds the rows at x, also when
// the result is false; x is then the last accepted point, so callers that need the start must pass
// a copy.
bool System::Iterate(std::vector<double>& x, std::vector<double> const& scale, Assembly& a,
                     int& iterations) const {
    const int n = int(x.size());
    a = Evaluate(*this, extra_, x);
    double lambda = 1e-10;
    bool converged = MaxAbs(a.f) < kTolerance;
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
    bool patterned = false;
    Eigen::VectorXd s(n);
    for (int i = 0; i < n; ++i)
        s[i] = scale[size_t(i)];
    // The scaled Jacobian at x and its normal matrix.
    Eigen::SparseMatrix<double> js, normal;
    auto linearise = [&] {
        Eigen::SparseMatrix<double> j(int(a.f.size()), n);
        j.setFromTriplets(a.j.begin(), a.j.end());
        // The normal matrix has one row and column per residual, so a sketch with more unknowns
        // than constraints poses no difficulty: the step is the smallest one in scaled terms.
        js = j * s.asDiagonal();
        normal = js * js.transpose();
    };
    // The damped least-squares step from x (the smallest scaled change that zeroes the
    // linearised residuals): the trial point and its residuals. With a damping the normal
    // matrix is factorised anew (false when it does not factorise); without, the last
    // factorisation serves (a chord step).
    bool factorised = false;
    auto step = [&](double const* damping, std::vector<double>& trial, Assembly& next) {
        const int m = int(a.f.size());
        if (damping) {
            Eigen::SparseMatrix<double> damped = normal;
            // Redundant constraints make the normal matrix singular; the small amount on the
            // diagonal still lets it be factorised.
            for (int i = 0; i < m; ++i)
                damped.coeffRef(i, i) += *damping;
            // The symbolic analysis is done once per call, as the places of the entries stay the
            // same from step to step.
            if (!patterned) {
                ldlt.analyzePattern(damped);
                patterned = true;
            }
            ldlt.factorize(damped);
            factorised = ldlt.info() == Eigen::Success;
        }
        if (!factorised) return false;
        const Eigen::Map<const Eigen::VectorXd> f(a.f.data(), m);
        const Eigen::VectorXd z = ldlt.solve(-f);
        // The scale acts twice, once inside js and once here: with 1/20 an unknown takes 1/400 of
        // the movement it would take with 1.
        const Eigen::VectorXd dx = s.asDiagonal() * (js.transpose() * z);
        trial = x;
        for (int i = 0; i < n; ++i)
            trial[size_t(i)] += dx[i];
        next = Evaluate(*this, extra_, trial);
        return true;
    };
    std::vector<double> trial;
    Assembly next;
    for (int it = 0; it < kMaxIterations && !converged; ++it) {
        ++iterations;
        linearise();
        const double before = SumSquares(a.f);
        bool stepped = false;
        // Up to eight attempts from the same point. A step that does not help raises the damping
        // tenfold, a failed factorisation a hundredfold, and success lowers it for the next round.
        // Eight refused steps from 1e-10 end at 1e-2.
        for (int tries = 0; tries < 8 && !stepped; ++tries) {
            if (!step(&lambda, trial, next)) {
                lambda *= 100;
                continue;
            }
            if (SumSquares(next.f) < before || MaxAbs(next.f) < kTolerance) {
                x.swap(trial);
                a = std::move(next);
                lambda = std::max(lambda / 10, 1e-14);
                stepped = true;
            } else {
                lambda *= 10;
            }
        }
        converged = MaxAbs(a.f) < kTolerance;
        // None of the attempts helped, and another round would start from the same point, so the
        // search ends here.
        if (!stepped) break;
    }
    // Below the tolerance the errors of a long chain still add up along it: Newton steps
    // finish to machine precision while each halves the largest residual, on the last
    // factorisation when there is one.
    const double precision = 1e-14 * std::max(1.0, MaxAbs(x));
    for (int k = 0; k < 3 && converged && MaxAbs(a.f) > precision; ++k) {
        // Nothing has been factorised yet when the start already met the tolerance, so the first
        // finishing step has to linearise; later ones reuse that work.
        if (!factorised) linearise();
        const double exact = 1e-14;
        if (!step(factorised ? nullptr : &exact, trial, next) ||
            !(MaxAbs(next.f) < 0.5 * MaxAbs(a.f)))
            break;
        x.swap(trial);
        a = std::move(next);
    }
    return converged;
}

SolveReport System::Solve(bool states) {
    SolveReport report;
    // All work goes on in this copy; x_ is replaced only on convergence, so a failed solve leaves
    // the geometry as it was.
    std::vector<double> x = x_;
    const int n = int(x.size());
    std::vector<double> scale(size_t(n), 1.0);
    // The dragged point starts at its goal, and its unknowns move less than the others.
    if (dragCurve_ >= 0) {
        Curve const& k = curves_[dragCurve_];
        auto place = [&](int i, double vx, double vy) {
            x[i] = vx;
            x[i + 1] = vy;
            scale[i] = scale[i + 1] = 1.0 / 20;
        };
        const auto now = PointOf(dragCurve_, dragEnd_);
        const double dx = dragX_ - now[0], dy = dragY_ - now[1];
        switch (k.kind) {
        case CurveKind::Point:
            place(k.first, dragX_, dragY_);
            break;
        case CurveKind::Line:
        case CurveKind::Spline:
            if (dragEnd_ == kStart || dragEnd_ == kEnd) {
                place(dragEnd_ == kEnd ? k.first + k.count - 2 : k.first, dragX_, dragY_);
            } else {
                // Dragging the body shifts all its points by the same amount, which keeps the
                // shape as the starting guess.
                for (int i = k.first; i < k.first + k.count; i += 2)
                    place(i, x[i] + dx, x[i + 1] + dy);
            }
            break;
        case CurveKind::Arc:
            if (dragEnd_ == kStart || dragEnd_ == kEnd) {
                const int a = k.first + (dragEnd_ == kStart ? 3 : 4);
                const double cx = x[k.first], cy = x[k.first + 1];
                // Dragging an arc's end keeps the centre and sets radius and angle to reach the
                // goal: from centre (0,0) to (3,4) that is radius 5 and an angle of about 0.927.
                x[k.first + 2] = std::hypot(dragX_ - cx, dragY_ - cy);
                x[a] = std::atan2(dragY_ - cy, dragX_ - cx);
                scale[k.first + 2] = scale[a] = 1.0 / 20;
                break;
            }
            [[fallthrough]];
        default:
            if (dragEnd_ == kInterior && IsRound(k.kind)) {
                // Dragging the rim of a circle or arc changes the radius so that it passes through
                // the goal. Other grips, like an arc's centre, shift the centre instead.
                x[k.first + 2] = std::hypot(dragX_ - x[k.first], dragY_ - x[k.first + 1]);
                scale[k.first + 2] = 1.0 / 20;
            } else {
                place(k.first, x[k.first] + dx, x[k.first + 1] + dy);
            }
            break;
        }
    }

    // First the dragged point is held at its goal; when the constraints do not let it get
    // there, it is only pulled towards it.
    bool converged = false;
    Assembly a;
    // When it cannot get there, then along one axis of the sketch as far as it can.
    for (double axes : {0.0, 1.0, 2.0}) {
        if (dragCurve_ < 0 || converged) break;
        Constraint goal;
        goal.kind = kGoal;
        goal.a = dragCurve_;
        goal.endA = dragEnd_;
        goal.value = axes;
        Extra e;
        e.anchor = {dragX_, dragY_};
        // Iterate reads the member lists, so the goal joins them for this attempt and has to be
        // taken out again before the next one and before Analyse, which would otherwise count it.
        cons_.push_back(goal);
        extra_.push_back(e);
        // Each attempt starts from the same placed geometry; a failed one leaves no trace in x.
        std::vector<double> held = x;
        converged = Iterate(held, scale, a, report.iterations);
        cons_.pop_back();
        extra_.pop_back();
        if (converged) x.swap(held);
    }
    // Without a drag this is the only run. With one, nothing holds the point any more, but it
    // starts at the goal and its small scale keeps it near.
    if (!converged) converged = Iterate(x, scale, a, report.iterations);
    report.maxResidual = MaxAbs(a.f);
    if (converged) {
        x_ = x;
        report.result = Result::Solved;
    } else {
        report.result = Result::NotConverged;
    }
    if (states || !converged) {
        // A failed solve needs the analysis even when no states were asked for, because its
        // redundancy marks tell a conflict from mere lack of convergence. It looks at x_, which
        // after a failure is the geometry from before the solve.
        const SolveReport shape = Analyse();
        report.dof = shape.dof;
        report.rank = shape.rank;
        if (!converged) {
            bool conflict = false;
            for (Constraint const& c : cons_)
                conflict = conflict || c.redundant;
            if (conflict) report.result = Result::Inconsistent;
            // Nothing moved; the curves of the conflicting set are over-defined.
        }
    }
    return report;
}

// Works on the rows at the present x_ and changes no coordinate, only the redundancy marks and the
// curve states. Both are set afresh on each call.
SolveReport System::Analyse() {
    SolveReport report;
    const int n = int(x_.size());
    Assembly a = Evaluate(*this, extra_, x_);
    const int m = int(a.f.size());
    for (Constraint& c : cons_)
        c.redundant = false;
    report.maxResidual = MaxAbs(a.f);
    // An unknown no row holds is free; the others are worked out in the connected pieces of
    // the Jacobian, each apart (a sketch is often many pieces, and each is sparse).
    std::vector<bool> determined(size_t(n), false);
    std::vector<int> parent(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        parent[size_t(i)] = i;
    auto root = [&](int i) {
        // Follows the links to the piece's representative and shortens the path on the way, so
        // later searches are quick.
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    std::vector<int> rowUnknown(size_t(m), -1); // an unknown of each row
    for (auto const& t : a.j) {
        const int r = t.row(), u = t.col();
        // All unknowns of one row end up in one piece, including those whose derivative happens to
        // be zero here.
        if (rowUnknown[size_t(r)] < 0)
            rowUnknown[size_t(r)] = u;
        else
            parent[size_t(root(u))] = root(rowUnknown[size_t(r)]);
    }
    // Pieces by their root: their unknowns and rows, numbered within the piece.
    std::vector<int> piece(size_t(n), -1), local(size_t(n), -1);
    std::vector<std::vector<int>> unknownsOf, rowsOf;
    // Numbers a piece when it is first met. It may be called only after the rows have joined their
    // unknowns, since a later join would change the roots.
    auto pieceOf = [&](int u) {
        const int r = root(u);
        if (piece[size_t(r)] < 0) {
            piece[size_t(r)] = int(unknownsOf.size());
            unknownsOf.emplace_back();
            rowsOf.emplace_back();
        }
        return piece[size_t(r)];
    };
    for (int r = 0; r < m; ++r) {
        if (rowUnknown[size_t(r)] < 0) {
            // A row of no unknown holds nothing: it only repeats (or contradicts) the others.
            cons_[size_t(a.owner[size_t(r)])].redundant = true;
            continue;
        }
        rowsOf[size_t(pieceOf(rowUnknown[size_t(r)]))].push_back(r);
    }
    for (auto const& t : a.j) {
        const int u = t.col();
        // An unknown appears in many entries but gets its place in the piece once.
        if (local[size_t(u)] >= 0) continue;
        const int p = pieceOf(u);
        local[size_t(u)] = int(unknownsOf[size_t(p)].size());
        unknownsOf[size_t(p)].push_back(u);
    }
    std::vector<int> rowLocal(size_t(m), -1);
    for (auto const& rows : rowsOf)
        for (size_t k = 0; k < rows.size(); ++k)
            rowLocal[size_t(rows[k])] = int(k);
    std::vector<std::vector<Eigen::Triplet<double>>> entries(unknownsOf.size());
    for (auto const& t : a.j) {
        const int p = piece[size_t(root(t.col()))];
        // Entered transposed: the unknown is the row and the residual is the column.
        entries[size_t(p)].emplace_back(local[size_t(t.col())], rowLocal[size_t(t.row())],
                                        t.value());
    }
    report.rank = 0;
    for (size_t p = 0; p < unknownsOf.size(); ++p) {
        std::vector<int> const& unknowns = unknownsOf[p];
        std::vector<int> const& rows = rowsOf[p];
        const int np = int(unknowns.size()), mp = int(rows.size());
        // Rank-revealing QR of the transposed Jacobian: its independent columns are independent
        // rows, the rest depend on them, and Q's trailing columns span the free motions.
        Eigen::SparseMatrix<double> jt(np, mp);
        jt.setFromTriplets(entries[p].begin(), entries[p].end());
        jt.makeCompressed();
        double largest = 0;
        for (int k = 0; k < mp; ++k)
            largest = std::max(largest, jt.col(k).norm());
        Eigen::SparseQR<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> qr;
        // A column counts as dependent relative to the largest one: with a norm of 2 the limit is
        // 2e-9. The tiny floor keeps the limit above zero when all derivatives are zero.
        qr.setPivotThreshold(1e-9 * std::max(largest, 1e-300));
        qr.compute(jt);
        if (qr.info() != Eigen::Success) {
            // Not expected of a finite Jacobian: nothing is claimed about the piece.
            continue;
        }
        const int r = int(qr.rank());
        report.rank += r;
        auto const& perm = qr.colsPermutation().indices();
        if (r < mp) {
            // R comes unsorted; a change of storage order sorts it.
            const Eigen::SparseMatrix<double, Eigen::RowMajor> sorted = qr.matrixR();
            const Eigen::SparseMatrix<double> R = sorted;
            const Eigen::SparseMatrix<double> r11 = R.topLeftCorner(r, r);
            for (int k = r; k < mp; ++k) {
                // The row's combination of the independent rows.
                const Eigen::VectorXd column = R.block(0, k, r, 1).toDense();
                // Solving against the independent part of R tells how the dependent row is made up
                // of the others. Two equal length constraints on one line give the coefficient 1,
                // and so both are marked, not just the later one.
                const Eigen::VectorXd coeff = r11.triangularView<Eigen::Upper>().solve(column);
                cons_[size_t(a.owner[size_t(rows[size_t(perm[k])])])].redundant = true;
                for (int i = 0; i < r; ++i)
                    if (std::fabs(coeff[i]) > 1e-9)
                        cons_[size_t(a.owner[size_t(rows[size_t(perm[i])])])].redundant = true;
            }
        }
        if (r < np) {
            // Q times this block picks its last np - r columns, a basis of the motions that leave
            // the residuals unchanged to first order. An unknown whose row there is practically
            // zero moves in none of them and is therefore determined.
            Eigen::MatrixXd tail = Eigen::MatrixXd::Zero(np, np - r);
            tail.bottomRows(np - r).setIdentity();
            const Eigen::MatrixXd free = qr.matrixQ() * tail;
            for (int i = 0; i < np; ++i)
                determined[size_t(unknowns[size_t(i)])] = free.row(i).norm() < 1e-7;
        } else {
            for (int u : unknowns)
                determined[size_t(u)] = true;
        }
    }
    // Unknowns without a row count in full. A lone line has 4; a horizontal and a length
    // constraint give rank 2 and leave 2.
    report.dof = n - report.rank;
    // States: fixed when a fixed constraint holds the whole curve, over-defined when a
    // redundant or conflicting constraint holds it, else fully or under-defined.
    for (size_t ci = 0; ci < curves_.size(); ++ci) {
        Curve& k = curves_[ci];
        // A single undetermined number is enough to leave the curve under-defined.
        bool all = true;
        for (int i = k.first; i < k.first + k.count; ++i)
            all = all && determined[size_t(i)];
        k.state = all ? kFull : kUnder;
    }
    for (Constraint const& c : cons_) {
        if (c.kind == kFixed && c.a >= 0 &&
            (c.value < -0.5 || curves_[size_t(c.a)].kind == CurveKind::Point))
            curves_[size_t(c.a)].state = kFixedState;
    }
    // Runs last so that over-defined outranks the fixed and fully defined states set above; the
    // symmetry axis is marked too.
    for (Constraint const& c : cons_) {
        if (!c.redundant) continue;
        for (int i : {c.a, c.b, c.axis})
            if (i >= 0) curves_[size_t(i)].state = kOver;
    }
    return report;
}

} // namespace dcm
