#pragma once
// The ellipse and elliptical-arc entity (type 13): centre, two axis directions, the radii along
// them and start and end angles in degrees, beside the defining points the ellipse tools gave.
// The curve is centre + major cos e x + minor sin e y; every angle the class stores, takes or
// answers is this eccentric angle e, which is also the parameter of the shadow edge, so the
// parameter t of the curve operations maps linearly onto the angles (a full ellipse runs from
// e = 0). The subtype says how Regen derives the analytic data from the defining points:
//   1  two opposite corners of the bounding rectangle along the axes
//   2  the centre, a point of the ellipse and a corner of the circumscribing parallelogram
//   4  three consecutive corners of the circumscribing parallelogram
//   5  the centre; everything else as stored
//   6  the centre and a corner of the bounding rectangle

#include "model/curves/curve.h"

class kvoList;

// The ellipse data, copied and saved for undo as one block.
struct EllipseStruct {
    double major = 1.0; // along the x axis; it need not be the larger
    double minor = 1.0; // along the y axis
    double start = 0.0;
    double end = 360.0;
    Pt3D centre;
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    unsigned char reverseNormals = 0;
};

class EllipseClass : public CurveClass {
public:
    // An empty ellipse (subtype 0) in the current work plane (the world axes without one).
    EllipseClass();
    // A subtype 5 ellipse about centre with the x axis along xDir in the plane of normal, the
    // major radius and minor = ratio * major, angles in degrees; regenerated.
    EllipseClass(Pt3D centre, Pt3D xDir, Pt3D normal, double major, double ratio, double start,
                 double end, unsigned char resolution);
    // The same with major = |xVector|.
    EllipseClass(Pt3D centre, Pt3D xVector, Pt3D normal, double ratio, double start, double end,
                 unsigned char resolution);
    ~EllipseClass() override;

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    // A copy transformed by m, not inserted; null when it cannot be made whole.
    EllipseClass* Copy(Matrix4 const& m) override;
    // A pick that catches only the construction points the tools placed (the corners, the
    // centre) does not select the ellipse while its defining points are not shown.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;

    // The foot with the parameter t of the curve (CalcOnePoint(t) is the foot). Without extend
    // a foot beyond an arc goes to the nearer end (answer 0).
    short ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) override;
    // Two arcs meeting at the point at t, inserted into the drawing and left in EntList.
    void EntBreak(short kind, double t, Pt3D const& at) override;
    // An ellipse is never trimmed: 0.
    short TrimCurve(Pt3D const& at, short end) override;
    short Direction(short mode) override;
    EntData* ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) override;
    short TangentPoints(Pt3D p, Pt3D* points, short* count) override;
    // Arcs between the break points (not inserted), appended to pieces.
    void Break(Pt3D* at, long count, kvoList* pieces) override;

    Pt3D Center() const { return m_data.centre; }
    Pt3D XAxis() const { return m_data.xAxis; }
    Pt3D YAxis() const { return m_data.yAxis; }
    double MajorRadius() const { return m_data.major; }
    double MinorRadius() const { return m_data.minor; }
    double StartAngle() const { return m_data.start; }
    double EndAngle() const { return m_data.end; }
    unsigned char ReverseNormals() const { return m_data.reverseNormals; }
    void XAxis(Pt3D const& x) { m_data.xAxis = x; }
    void YAxis(Pt3D const& y) { m_data.yAxis = y; }
    void StartAngle(double a) { m_data.start = a; }
    void EndAngle(double a) { m_data.end = a; }
    void ReverseNormals(unsigned char r) { m_data.reverseNormals = r; }
    // Both radii, or both angles, stored as they are (no defining point moves).
    void Radii(double major, double minor) {
        m_data.major = major;
        m_data.minor = minor;
    }
    void Angles(double start, double end) {
        m_data.start = start;
        m_data.end = end;
    }
    Pt3D Normal() const { return m_data.xAxis ^ m_data.yAxis; }
    // two[0] becomes the x axis and two[1] the y axis; nothing for null.
    void SetAxis(Pt3D const* two);
    EllipseStruct const& Data() const { return m_data; }
    void CopyData(EllipseClass const* from);
    // The data block from raw memory (a saved EllipseStruct).
    void CopyData(long const* raw);
    // Outputs that are not null get their value; the normal is unit length. 1.
    short GetInfo(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major, double* minor) const;

    // The end of the x radius, whatever the start angle.
    Pt3D StartPt() const;
    // The end of the curve.
    Pt3D EndPt();
    // Subtype 5: the start (end) angle becomes the eccentric angle of p; others: nothing.
    void StartPt(Pt3D const& p);
    void EndPt(Pt3D const& p);
    // The radius setters: a zero radius changes nothing; the defining points follow by subtype.
    void MajorRadius(double r);
    void MinorRadius(double r);
    // Moves the centre and the defining points with it; nothing is regenerated.
    void Center(Pt3D const& p);
    // The ends of the four half axes, each projected onto the curve (an arc clamps them).
    void GetQuadrants(Pt3D* four, short* count);

    // The eccentric angle (0 <= e < 360) of the point of the ellipse nearest to p's direction.
    double EccentricAngle(Pt3D const& p) const;
    // The point and (unnormalised) tangent at the eccentric angle in degrees.
    void PointAtAngle(double degrees, Pt3D* point, Pt3D* tangent) const;
    // The swept angle: end - start taken to (0, 360]; 360 for a full ellipse.
    double Sweep() const;
    bool IsFull() const;

private:
    // Regen's derivation of the analytic data from the defining points: 0 when they give none.
    short DeriveFromPoints();
    // An arc of this ellipse from angle a to angle b (a copy of subtype 5), or null.
    EllipseClass* Arc(double a, double b);

    EllipseStruct m_data;
};

// Turns the angle of a point on the circle of radius MajorRadius() about the centre into the
// angle of the ellipse point with the same position along the x axis. Ellipse angles are
// eccentric, so this is the same angle taken to 0 .. 360: 1 when that point lies on the curve,
// else 0 with out unchanged.
short ELL_ConvertCircleAngle(EllipseClass* e, double angle, double& out);
// Undo's restore of the ellipse data block: 1 when the entity is an ellipse and the data exist.
short RestoreEllipseData(EntData* e, long* data, long length);
