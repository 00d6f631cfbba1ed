#pragma once
// The B-spline entity (type 17). The subtype says what the defining points are:
//   1  an interpolating cubic: n through-points, then the start and end slope points (each used
//      when its slope status is explicit), fitted to the tolerance R7
//   2  chained cubic Bezier segments: 3k + 1 control points
//   3  a control-point B-spline: with S4 = kExplicitNurbs its own degree, knots and weights,
//      otherwise a clamped uniform cubic
//   4  a Bezier spline through N points with a handle point each (the second half)
// The geometry is the shadow edge that regeneration rebuilds through the modeler interface.

#include "model/curves/curve.h"

#include <vector>

class kvoList;

class BSplClass : public CurveClass {
public:
    // An empty B-spline of subtype 1.
    BSplClass();
    // Subtype 3 takes the points as control points; any other subtype gets two slope points
    // after them. Not regenerated.
    BSplClass(Pt3D const* pts, long n, unsigned char subtype);
    // A control-point B-spline with its own NURBS data: the control points (records of Pt3D),
    // the degree, the knots and the weights (doubles; a null list: all 1) are copied.
    BSplClass(short degree, kvoList* points, kvoList* weights, kvoList* knots);
    ~BSplClass() override;

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short GetResolution() override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    BSplClass* Copy(Matrix4 const& m) override;
    // While the defining points are not shown only the points that lie on the curve are taken:
    // the through-points, or the first and the last control point; a Bezier chain is never
    // picked.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    short Direction(short mode) override;

    static constexpr short kExplicitNurbs = 10;

    double Tolerance() const { return R7; }
    void Tolerance(double tolerance) { R7 = tolerance; }
    void ReverseNormals(short r) { m_reverseNormals = static_cast<unsigned char>(r); }

    // Over the defining points: the distance to the only neighbour at the ends, else the
    // shorter distance to the two neighbours.
    double AutoBezMagnitude(long i) const;
    // Automatic handles for a B-spline holding only through-points; with assign the defining
    // points become the points and their handles. 0 when it cannot be done.
    short BezAutoSlopes(short assign);
    // Insert a through-point into subtype 1 (4): position -1 before the first, -2 after the last,
    // i >= 0 after through-point i. Not regenerated.
    static void AddPt(BSplClass* spline, Pt3D p, long position);
    static void AddBezPt(BSplClass* spline, Pt3D p, long position, Pt3D tangent);
    void AddOnePoint(Pt3D* p);
    void RemovePoint(Pt3D const& p);
    void FreeSlope(long index, short regen);
    static void ExplicitSlope(BSplClass* spline, long index, double angle);
    void ModifyStartAngle(double angle);
    void ModifyEndAngle(double angle);
    double StartAngle();
    double EndAngle();
    // The free end slopes of subtype 1 follow the curve's end tangents.
    void UpdateSlopes(short unused);

    short SlopeStart = 0;
    unsigned char m_slopeStatus[2] = {0, 0}; // start and end slope explicit (subtype 1)
    bool m_hasSlopeStatus = false;
    short S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    double R1 = 0.0, R2 = 0.0, R3 = 0.0, R4 = 0.0, R5 = 0.0, R6 = 0.0;
    double R7 = 0.0005;
    unsigned char m_reverseNormals = 0;
    unsigned char m_displayMethod = 0; // bit 0: the last regeneration failed
    // Set only while Draw regenerates: the dependants are then not marked. Kept apart from S4,
    // which says whether the entity's own knots and weights make its curve.
    bool m_drawRegen = false;
    short m_degree = 3;
    std::vector<double> m_knots;
    std::vector<double> m_weights; // empty: all 1

private:
    long NumThrough() const; // subtype 1: the through-points before the two slope points
};

// Undo's restore of the B-spline data: 1 when the entity is a B-spline and the data are whole.
short RestoreBSpline(EntData* e, long* saved, long length);
