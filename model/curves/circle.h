#pragma once
// The circle and arc entity (type 10). Beside its defining points it keeps an analytic circle
// (centre, radius, plane normal, zero-angle axis, sweep, start and end angles in degrees); the
// subtype says how the tools defined it, and Regen derives the circle from the points by it:
//   0 new, empty                         6 arc by centre, start and end (pieces of breaks)
//   1 centre (radius as stored)          7 two ends of a diameter
//   2 centre and a point on it           8 arc through three points
//   3 circle through three points        9 arc by centre, start and end angles
//   4 arc tangent to curves (as 8)      10 arc from a start, its tangent handle and an end
//   5 arc by centre, start and sweep
// Subtypes 1, 2, 3 and 7 are full circles. The shadow edge that the modeler interface builds in
// Regen is the arc from StartAngle to EndAngle, so the curve parameter runs along it.

#include "model/curves/curve.h"

// The circle data, copied and saved for undo as one block.
struct CircleStruct {
    double Angle = 360.0;
    Pt3D XAxis{1, 0, 0};
    Pt3D Normal{0, 0, 1};
    double Radius = 1.0;
    Pt3D Center{0, 0, 0};
    unsigned char ReverseNormals = 0;
    double StartAngle = 0.0;
    double EndAngle = 360.0;
};

class CircleClass : public CurveClass {
public:
    // Subtype 0: the circle data of a new circle, no points.
    CircleClass();
    // Three defining points: [start, through, end] for subtypes 3, 8 and 10, [centre, start,
    // end] for 2 and 9, the origin three times for others; regenerated.
    CircleClass(unsigned char subtype, Pt3D const& through, Pt3D const& centre, Pt3D const& start,
                Pt3D const& end, Pt3D const& normal);
    // A subtype-9 arc from startAngle to endAngle (degrees about normal from xAxis); regenerated.
    CircleClass(Pt3D centre, Pt3D normal, Pt3D xAxis, double radius, double startAngle,
                double endAngle);
    // A full circle (subtype 2) about normal; regenerated.
    CircleClass(Pt3D const& centre, double radius, Pt3D const& normal);
    CircleClass(Pt3D const& centre, double radius);
    ~CircleClass() override;

    // EntData operations.
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    void GetExtents(short how, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    CircleClass* Copy(Matrix4 const& m) override;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short CursorSelect(short x, short y, short size) override;
    short Regen() override;
    void Draw(short mode) override;

    // The circle's own curve operations.
    short ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) override;
    void EntBreak(short kind, double t, Pt3D const& at) override;
    CircleClass* Offset(short mode, double unused, double distance, Pt3D const& normal,
                        Pt3D const& side) override;
    short TrimCurve(Pt3D const& p, short end) override;
    short Direction(short mode) override;
    EntData* ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) override;
    short TangentPoints(Pt3D p, Pt3D* points, short* count) override;
    void Break(Pt3D* at, long n, kvoList* pieces) override;

    // The fields.
    double Angle() const { return m_circle.Angle; }
    Pt3D XAxis() const { return m_circle.XAxis; }
    Pt3D Normal() const { return m_circle.Normal; }
    double Radius() const { return m_circle.Radius; }
    Pt3D Center() const { return m_circle.Center; }
    unsigned char ReverseNormals() const { return m_circle.ReverseNormals; }
    double StartAngle() const { return m_circle.StartAngle; }
    double EndAngle() const { return m_circle.EndAngle; }
    // Stores a sweep of at least 1e-4 in size; a smaller one is ignored.
    void Angle(double a);
    void XAxis(Pt3D const& v) { m_circle.XAxis = v; }
    void Normal(Pt3D const& v) { m_circle.Normal = v; }
    void Radius(double r) { m_circle.Radius = r; }
    void Center(Pt3D const& c) { m_circle.Center = c; }
    void ReverseNormals(unsigned char r) { m_circle.ReverseNormals = r; }
    void StartAngle(double a) { m_circle.StartAngle = a; }
    void EndAngle(double a) { m_circle.EndAngle = a; }
    // XAxis the first axis of the normal, Normal the normal.
    void SetAxis(Pt3D normal);
    // XAxis axes[0], Normal axes[2] (a work plane's axes); null does nothing.
    void SetAxis(Pt3D* axes);
    void CopyData(CircleClass* other);
    void CopyData(long* raw);
    CircleStruct const& Data() const { return m_circle; }
    // All five outputs must be given.
    void GetInfo(Pt3D* centre, Pt3D* normal, double* radius, double* startAngle,
                 double* endAngle) const;
    Pt3D StartPt();
    Pt3D EndPt();
    // The point of the circle at a polar angle in degrees (from XAxis about Normal).
    Pt3D PointAt(double degrees) const { return PolarPoint(degrees); }
    // XAxis, StartAngle and EndAngle as given, the sweep their difference (no regeneration).
    void SetArc(Pt3D const& xAxis, double startAngle, double endAngle);

    // The quadrant points within the arc (points must hold 4).
    void GetQuadrants(Pt3D* points, short* count);
    // Editing setters; none regenerates but ChangePts.
    void ModifyCenter(Pt3D const& c);
    void ModifyStartPt(Pt3D const& p);
    void ModifyEndPt(Pt3D const& p);
    void ModifyRadius(double r);
    void ModifyAngle(double a);
    void ModifyStartAngle(double a);
    void ModifyEndAngle(double a);
    short ChangePts(Pt3D centre, Pt3D p, double angle, Pt3D const& normal);

private:
    // Derives the circle data from the defining points by subtype.
    void DeriveFromPoints();
    // R0 (Center + XAxis at the radius) turned by degrees about Normal through Center.
    Pt3D PolarPoint(double degrees) const;
    short DirectionShow();

    CircleStruct m_circle;
};

// The circle through three points in the plane of normal: 1 with the centre and radius, 0 for
// collinear points.
short CIRCLE_Calc3PtRadius(Pt3D normal, Pt3D p1, Pt3D p2, Pt3D p3, Pt3D* centre, double* radius);
// The same with the normal about which the three points turn positively.
short Circle3Pts(Pt3D* three, Pt3D* centre, double* radius, Pt3D* normal);
// The unsigned angle in degrees (0 to 180) between a - vertex and b - vertex.
double getangle(Pt3D const& a, Pt3D const& b, Pt3D const& vertex, short positive);
// The sweep in degrees (0 to 360) of the arc from p0 through p1 to p2 about centre.
double circle_FindNumDegrees(Pt3D p0, Pt3D const& p1, Pt3D p2, Pt3D const& centre);
// The centre of the arc from start with that tangent to end: 1, or 0 when there is none.
short CIRCLE_PtTangent(Pt3D start, Pt3D end, Pt3D tangent, Pt3D* centre);
// The on-arc test: 1 when p lies on the circle's curve (within its radius when checkRadius is
// set), with t its parameter along the arc.
short PointOnCircle(CircleClass* circle, Pt3D const& p, double* t, short checkRadius);
// Undo support: a copy of the circle data in a buffer that the next call overwrites, and the
// restore function (1 when the entity is a circle and the data exist).
long* SaveCircleData(CircleClass* circle);
short RestoreCircleData(EntData* entity, long* data, long size);

// Circle constructions.
// A circle (mode 1, subtype 3), an arc (mode 2, subtype 8) through three points, or a circle by
// centre and a point on it (mode 5, subtype 2); into reuse when given; null for collinear points.
CircleClass* CIRCLE_Create3Pt(Pt3D* three, short mode, CircleClass* reuse, Pt3D* normal);
// The arc (subtype 5) about two[0] from two[1] sweeping angle degrees about the part of normal
// perpendicular to xAxis, with the display resolution; null when it does not regenerate.
CircleClass* CIRCLE_Create2PtAngle(Pt3D* two, Pt3D const& normal, Pt3D const& xAxis, double angle,
                                   unsigned char resolution);
// start = StartPt(), end = EndPt().
void CIRCLE_GetStartEndPoints(CircleClass* circle, Pt3D* start, Pt3D* end);

// The circle operations' own helpers.
// A subtype-6 copy of the circle from one point to another, appended to pieces when they are
// more than 1e-4 apart.
void BreakOneSegment(CircleClass* circle, Pt3D from, Pt3D to, kvoList* pieces);
// The radius changed and the defining points moved onto the new circle; the result of Regen.
short OffsetByRadius(CircleClass* circle, double radius);
// A nearly axial unit vector snapped onto its axis.
Pt3D CheckTolerance(Pt3D v);
