#pragma once
// The system's own NURBS kit: plain records of NURBS surfaces and curves, their two knot forms,
// span search, basis functions, de Boor evaluation and derivatives, Greville abscissae, degree
// elevation, knot insertion and the location of points along an edge's parameter curve. No
// modeler call is made here; nurbkit_entities.h moves records in and out of modeler entities.

#include <vector>

struct PT2D {
    double u, v;
};
struct PT3D {
    double x, y, z;
};
// x, y, z weighted (w times the Euclidean coordinates), w the weight.
struct PT4D {
    double x, y, z, w;
};

// A NURBS surface; the record owns every array it points to. Point (i, j) is row i (u), column
// j (v).
struct NURBSurfaceDataStruct {
    int degreeU = 0;
    int numPointsU = 0;
    int degreeV = 0;
    int numPointsV = 0;
    PT3D** points = nullptr;
    double** weights = nullptr;
    int numKnotsU = 0;
    double* knotsU = nullptr;
    int* knotMultU = nullptr;
    int numKnotsV = 0;
    double* knotsV = nullptr;
    int* knotMultV = nullptr;
    int rational = 0;
    int spare = 0;
};

// A NURBS curve (an edge's parameter curve, x and y being u and v, or one line of a surface).
struct NURBCurveData {
    int spare1 = 0;
    int spare2 = 0;
    int degree = 0;
    int rational = 0;
    int numPoints = 0;
    PT3D* points = nullptr;
    double* weights = nullptr;
    int numKnots = 0;
    double* knots = nullptr;
    int* knotMult = nullptr;
};

// The knots of one boundary direction and their Greville abscissae.
struct DomainEdgeStruct {
    int spanCount = 0;
    int degree = 0;
    int mode = 0; // 1: interior abscissae only
    int numKnots = 0;
    double* knots = nullptr;
    int numAbscissae = 0;
    double* abscissae = nullptr;
};

inline constexpr double zero_divide = 5e-05;
// Marker tolerances: data from the modeler, a curve or an import; knots the kit rebuilds.
inline constexpr double kNurbDataKnotTol = 0.001;
inline constexpr double kNurbKitKnotTol = 0.0005;

// Every array of the kit comes from here, zero-filled (null when memory runs out).
void* nurbCalloc(long count, unsigned long size);
// Tests: the number of allocations left before nurbCalloc fails (negative: never fails).
long& nurbAllocBudget();

// ---- records ----
void freeNURBSurface(NURBSurfaceDataStruct* s);
void freeNURBCurve(NURBCurveData* c);
int copyNURBSurface(const NURBSurfaceDataStruct* from, NURBSurfaceDataStruct* to);
int copyNURBCurve(const NURBCurveData* from, NURBCurveData* to);
// Allocates zero-filled rows of points and weights (weights 1.0) for the counts of the record.
int allocSurfPoints(NURBSurfaceDataStruct* s);
int ReallocKnots(NURBSurfaceDataStruct* s);

// ---- knot forms and markers ----
void getKnotMultip(int count, const double* knots, double tol, int* mult);
// Whether k is the last index of its run (a run's end closes at the last knot).
bool lastOfRun(const int* mult, int count, int k);
int knotsIGES2Normal(int degree, int numPoints, int* numKnots, double* knots, int* mult,
                     int* converted);
int knotsNormal2IGES(int degree, int numPoints, int* numKnots, double* knots, int* mult,
                     int converted);
// direction 0 to the normal form, 1 back; flags[6] record (0) and honour (1) what converted.
void fixKnots(int direction, NURBSurfaceDataStruct* a, NURBCurveData* ca, NURBSurfaceDataStruct* b,
              NURBCurveData* cb, int flags[6]);

// ---- spans ----
int knotInterval(double x, const double* knots, const int* mult, int degree, int numPoints,
                 int* outside);
int validKnot(const NURBCurveData* c, double x, int* span, int* multiplicity);
int incKnotInterval(int* span, const int* mult, int degree, int numKnots);

// ---- evaluation ----
double bsplBasisEval(int degree, int numKnots, int index, const double* knots, double x, int last);
int nurbCurveEval(int rational, int degree, int numPoints, const PT3D* points,
                  const double* weights, const double* knots, const int* mult, double x, PT3D* pt,
                  double* weight);
int nurbSurfEval(const NURBSurfaceDataStruct* s, double u, double v, PT3D* pt, double* weight);
// Points are PT4D when homogeneous (x, y, z already weighted), else PT3D with `weights`.
int deboorDeriv4D(int order, int span, int degree, int homogeneous, const void* points,
                  const double* weights, const double* knots, double x, PT4D* out);
int nurbSurfDeriv4D(int code, const NURBSurfaceDataStruct* s, PT2D uv, int du, int dv, PT4D* out);
void normalize3D(PT3D* v);
int greville_abscissae(DomainEdgeStruct* e);
void freeDomainEdge(DomainEdgeStruct* e);

// ---- points along a parameter curve ----
int surfPt2Params(double tol, const NURBSurfaceDataStruct* s, const NURBCurveData* c, int count,
                  const PT3D* points, PT2D* params);
// 0 with the refined parameters; also 0 with the best parameters met when the halving stops at
// its step limit or at a distance that is not finite; 1 when an evaluation failed.
int surfPtSearch(const NURBSurfaceDataStruct* s, const NURBCurveData* c, double xa, double xb,
                 PT3D pa, PT3D pb, PT3D target, double tol, PT2D* out);

// ---- degree elevation and knot insertion ----
void degElevKnotVec(const NURBCurveData* from, NURBCurveData* to);
int nurbBlossom(int homogeneous, const NURBCurveData* c, const double* args, int span, PT3D* pt,
                double* weight);
int degElevNurb(const NURBCurveData* from, NURBCurveData* to);
int degElevCurve(const NURBCurveData* from, NURBCurveData* to);
int degElevSurf(int direction, const NURBSurfaceDataStruct* from, NURBSurfaceDataStruct* to);
void releaseDegElevMem(int keep, NURBSurfaceDataStruct* s, NURBCurveData* a, NURBCurveData* b);
int knotInsertion(NURBCurveData* c, double x);
// The Bezier segments of a B-spline over its domain [knots[degree], knots[numPoints]], found by
// inserting every knot of the domain until it is degree-fold (Boehm). Knots are given in full
// (numPoints + degree + 1, clamped or not), points homogeneous (x, y, z weighted, w the
// weight). Each span of non-zero length appends its degree + 1 control points to out, in the
// order of the parameter. 0 with the segments; 1 (out untouched) when the data make no curve.
int nurbBezierSegments(int degree, int numPoints, const PT4D* points, const double* knots,
                       std::vector<PT4D>& out);
int addSurfSeg(int direction, NURBSurfaceDataStruct* s, double x);
int upMultipAtEdge(int code, NURBSurfaceDataStruct* s);

// ---- net surfaces ----
// The Gordon surface through two curve families (normal form, any parameter range, clamped,
// polynomial): the u curves run along u and lie across v in list order, the v curves the other
// way. Crossings are found within tol. 0 with a polynomial record over [0, 1]^2 in normal form
// (knot arrays with three spare entries); 1 when a curve or the construction fails, 2 when two
// curves do not cross or the crossings are out of order. The record is only written on 0.
int gordonSurface(int countU, const NURBCurveData* uCurves, int countV,
                  const NURBCurveData* vCurves, double tol, NURBSurfaceDataStruct* out);

// The knot values inserted into surfaces during one edge matching run (null outside a run).
std::vector<double>*& prevInserts();
