#pragma once
// Curve approximation: a rule that gives a point for a parameter t in [0, 1] (a curve offset,
// two curves joined end to end, a modeler edge, ...) turned into an ordinary curve entity, a
// through-point B-spline (subtype 1) whose through-points are chosen adaptively until it
// follows the rule within a tolerance; and the adaptive display polyline of a curve. The curves
// made belong to no list: the caller owns them.
//
// The fit: the rule's ends and nine seeds make the first B-spline; test points are then added
// where the B-spline strays from the rule by more than the tolerance T, recursively around each
// added point, never closer than T to an accepted point and never more than the work arrays'
// capacity less two.

#include <cstdint>

#include "foundation/geometry/pt3d.h"

class CurveClass;
class EntData;

// The inputs of a point evaluator. Each operation gives the fields its own meaning.
struct CrvRules {
    void* ent0 = nullptr; // first input (a curve entity, or the modeler interface's edge)
    void* ent1 = nullptr; // second input
    int32_t word0 = 0, word1 = 0;
    int32_t useSurfaceDir = 0;
    double val0 = 0.0, val1 = 0.0, val2 = 0.0;
    double tolerance = 0.0; // T, model units
    Pt3D vec0{0, 0, 0}, vec1{0, 0, 0};
    short useEndSlopes = 0; // 1: the first B-spline takes explicit end slopes from the tangents
};

// Point and tangent at t: 1 when it produced a point.
using CrvEvaluator = short (*)(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// The state of one fit: parallel arrays in parameter order (points has room for two slope
// points after the accepted ones).
struct CrvStruct {
    double* params = nullptr;
    Pt3D* points = nullptr;
    Pt3D* tangents = nullptr;
    CurveClass* curve = nullptr;
    int count = 0;
    int capacity = 0;
    CrvRules* rules = nullptr;
};

// The fitting engine and its steps.
short CrvFit(CrvStruct* state, CrvEvaluator evaluator);
short TestPt(double t, double dt, CrvStruct* state, CrvEvaluator evaluator);
// Inserts in parameter order: the first entry at 0, the second at 1, later ones strictly
// between two entries (others, and any beyond the capacity, are not inserted). Always 1.
short InsertPt(double t, Pt3D const& point, Pt3D const& tangent, CrvStruct* state);
// The evaluator at t, or moved inward by T/10 after each failure, at most 200 times.
short GetStartEndPt(double t, CrvEvaluator evaluator, CrvRules* rules, Pt3D* point, Pt3D* tangent);
// Both end slopes of the B-spline explicit, along the first and the last of the n tangents.
void SetStartEndSlopes(CurveClass* curve, Pt3D* tangents, long n);

// Evaluators of curves (ent0, and ent1 for the join).
short GetCurvePt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
short GetProjectPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
short GetOffsetPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
short GetJoinPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// The operations: 1 with the new curve in *out, 0 when none could be made.
// The curve as a fitted B-spline within 0.001 (seeded from its control points when it has
// them); with lineCheck a straight curve becomes a line.
short CRVFit_ConvertCurve(CurveClass* c, CurveClass** out, short lineCheck);
// The curve offset by distance to the side normal x tangent, within 0.005.
short CRVFit_Offset(CurveClass* c, double distance, Pt3D normal, CurveClass** out);
// a and b as one curve: smoothly by the modeler, else fitted within tolerance. *out is null
// when nothing was made.
short CRVFit_Join(CurveClass* a, CurveClass* b, double tolerance, CurveClass** out, short flag);
// A smooth curve through the polyline, when one follows it within 0.005; null otherwise.
CurveClass* CRVFit_PLineToCurve(Pt3D* pts, long n);
// Adaptive display points of the curve (size 0: the size of its defining points).
void CRVFit_DisplayList(CurveClass* c, double size);
// A fit spline (subtype 3) following the curve within 0.005.
short CRVFit_BezierCurve(CurveClass* curve, CurveClass** result);

class LineClass;

// Two curves as one new entity (not in the drawing; the join tool and the ribs use it): lines
// merged or chained, else fitted within tolerance; RIB_ fits lines never. 1 with *result.
int JoinTwoCurves(EntData* a, EntData* b, double tolerance, EntData** result);
int RIB_JoinTwoCurves(EntData* a, EntData* b, double tolerance, EntData** result);
short MergeLines(LineClass* a, LineClass* b, EntData** result);
short joinPolylines(LineClass* a, LineClass* b, EntData** result);
