#pragma once
// The fit spline (type 12): a chain of cubic Bezier segments through N ordered through-points.
// The defining points are the N through-points P_i followed by N slope points S_i, S_i being
// the end of the outgoing handle of P_i; one slope record per through-point says whether its
// slope is explicit (kind 1) or recomputed from its neighbours (kind 2, automatic) and holds
// the length of its incoming handle, whose end is L_i = P_i - unit(S_i - P_i) m_i. Segment i
// is the Bezier (P_i, S_i, L_i+1, P_i+1); the curve parameter t is divided evenly over the
// N - 1 segments. Subtype 3 recomputes the automatic slopes on every regeneration.

#include "model/curves/curve.h"

#include <vector>

struct SlopeData {
    unsigned char kind = 2; // 1 explicit, 2 automatic
    double magnitude = 0.0; // the length of the incoming handle
};

inline constexpr unsigned char SPLINE_SLOPE_EXPLICIT = 1;
inline constexpr unsigned char SPLINE_SLOPE_AUTO = 2;

class SplineClass : public CurveClass {
public:
    SplineClass();
    // Through the n points, subtype 3, all slopes automatic, regenerated.
    SplineClass(Pt3D const* pts, long n, short unused);
    ~SplineClass() override;

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    SplineClass* Copy(Matrix4 const& m) override;
    short Regen() override;
    void Draw(short mode) override;
    // The start and end parts at t as two new splines in the drawing, left in EntList.
    void EntBreak(short kind, double t, Pt3D const& at) override;
    // Keeps the start part (side 2) or the end part (other sides) of the projection of at: 1, or
    // 0 when the kept part would have fewer than two through-points.
    short TrimCurve(Pt3D const& at, short side) override;
    void globalToLocal(double t, double* local, short* segment) override;
    // Reverses the spline in place; both handles of every through-point swap, so the shape is
    // kept exactly. Mode 1 shows the direction.
    short Direction(short mode) override;
    EntData* ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) override;

    long NumThroughPts() const { return m_pts ? NumDefPts / 2 : 0; }
    Pt3D GetControlSlope(long i) const { return GetPts(NumDefPts / 2 + i); }
    // The incoming handle's end of through-point i.
    Pt3D LeftHandle(long i) const;
    // With pts the defining points become 2n, the first n pts; the slope records become n,
    // copied from data or automatic with magnitude 1. 0 when memory ran out.
    short AssignSplineData(long n, Pt3D const* pts, SlopeData const* data);
    // Through-points with explicit slopes along the tangents (both arrays required).
    short AssignSplineData(long n, Pt3D const* pts, Pt3D const* tangents);
    void CalcAutoSlopes();
    // how 1: automatic slopes; 2: the n records copied from data; anything else: nothing.
    void CalcBezierPts(short how, SlopeData const* data);
    void FreeSlopes();
    // The unit normal of the first handle and chord; 0 with the work plane's normal when none.
    short Normal(Pt3D* n);
    void AddOnePoint(Pt3D* p);
    void RemovePoint(Pt3D p);
    // The tangent at a (which 1), b (2) or c (3) of the circle through a, b, c, as long as its
    // radius, in the direction a -> b -> c; b - a when they are collinear.
    static Pt3D GetCircleSlope(short which, Pt3D const& a, Pt3D const& b, Pt3D const& c);

    std::vector<SlopeData> m_slopes; // one per through-point
};

// P - unit(S - P) m.
Pt3D SPLINE_GetLeftBPoint(Pt3D const& P, Pt3D const& S, double m);
// De Casteljau at u of the cubic ctrl[0..3]: out = (q0, r0, r1, q2).
void SPLINE_SplitSegment(double u, Pt3D const* ctrl, Pt3D* out);
// The through-points, slope points (in the spline's layout: 2 count points) and slope records
// of the part before (after) t; false when the spline has no segment.
bool SplitStartCurve(SplineClass* spline, double t, std::vector<Pt3D>* pts,
                     std::vector<SlopeData>* slopes);
bool SplitEndCurve(SplineClass* spline, double t, std::vector<Pt3D>* pts,
                   std::vector<SlopeData>* slopes);
// The curve fitted as a new curve (CRVFit_ConvertCurve), or null.
CurveClass* SPLINE_FromCurve(CurveClass* c);
// Undo's restore of the slope records (their count, then the records): 1 when the entity is a
// fit spline and the data are whole.
short RestoreSplineData(EntData* e, long* saved, long length);
