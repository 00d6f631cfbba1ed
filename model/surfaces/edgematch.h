#pragma once
// Matching a NURBS surface to its neighbour along a common edge with tangent (G1) or curvature
// (G2) continuity: the least-squares correction of the rows next to the edge, the checks along
// the edge, the iteration that inserts knots where the check fails, and the entity command.

#include "foundation/surfaces/nurbkit.h"

class ASurfClass;

// ---- the correction step ----
int loadConnectEdge(int code, const NURBSurfaceDataStruct* s, DomainEdgeStruct* e);
void greville2uv(int code, double abscissa, const NURBSurfaceDataStruct* s, PT2D* out);
int greville2SurfPt(const DomainEdgeStruct* e, int code, const NURBSurfaceDataStruct* s, PT3D* out);
int loadPtTRib(int twoRows, int code, const NURBSurfaceDataStruct* s, PT4D* ribs[3]);
void vec2Plane4D(PT4D a, PT4D b, PT4D c, double* s, double* t, PT4D* out);
void project4D(PT4D P, PT4D A, PT4D B, PT4D X, double* s, double* t, PT4D* out);
void tangDiff2deboor(int code, const NURBSurfaceDataStruct* s, int n, const PT4D* d, PT4D* ribs[3]);
void secDiff2deboor(int code, const NURBSurfaceDataStruct* s, int n, const PT4D* e, PT4D* ribs[3]);
int updateSurf(int code, int row, NURBSurfaceDataStruct* s, int n, const PT4D* pts, int rational,
               const int* skip);
void bsplInterpMatrix(int n, const double* abscissae, const double* knots, int numKnots, int degree,
                      double** m);
int linearSysAlloc(int m, int n, int k, double*** A, double*** B, double*** X);
void linearSysFree(int m, int n, double** A, double** B, double** X);
void houseHolder(int m, int n, double** A, double** B, int k);
// 0; 1 (nothing written) when any pivot is below zero_divide in magnitude.
int backSub(int n, double** R, double** B, double** X, int k);
int correctG1(double tol, int code, int first, DomainEdgeStruct* e, NURBSurfaceDataStruct* s,
              const NURBSurfaceDataStruct* r, const NURBCurveData* cr);
int correctG2(double tol, int code, int first, DomainEdgeStruct* e, NURBSurfaceDataStruct* s,
              const NURBSurfaceDataStruct* r, const NURBCurveData* cr);

// ---- the matching ----
// Iteration limits of the run (5 x the larger point count of the surface to match, at most 70).
extern short MAXITER_G1;
extern short MAXITER_G2;

int codeConnectEdge(const NURBCurveData* cs, const NURBSurfaceDataStruct* s, int* code);
void centerSurfs(NURBSurfaceDataStruct* r, NURBSurfaceDataStruct* s, PT3D* centre);
void unCenterSurfs(NURBSurfaceDataStruct* r, NURBSurfaceDataStruct* s,
                   NURBSurfaceDataStruct* result, PT3D centre);
int measureG1(int code, const NURBSurfaceDataStruct* r, PT2D onR, const NURBSurfaceDataStruct* s,
              PT2D onS, double* cosine);
int measureG2(double angleTol, int code, const NURBSurfaceDataStruct* r, PT2D onR,
              const NURBSurfaceDataStruct* s, PT2D onS, double* value);
int g1TolCheck(double posTol, double angleTol, int code, DomainEdgeStruct* e,
               const NURBSurfaceDataStruct* result, const NURBSurfaceDataStruct* r,
               const NURBCurveData* cr, int forward, int* violation, PT2D* place);
int g2TolCheck(double posTol, double angleTol, double curvTol, int code, DomainEdgeStruct* e,
               const NURBSurfaceDataStruct* result, const NURBSurfaceDataStruct* r,
               const NURBCurveData* cr, int forward, int* violation, PT2D* place);
// 0 matched, 1 failure, 2 no positive degree along the edge, 3 singular system, 4 level not 0
// or 1, 5 no span to split, 6 iteration limit reached, 7 a correction made a tiny weight.
int GEOMKIT_MatchEdgeTangency(int level, double posTol, double angleTol, double curvTol,
                              NURBSurfaceDataStruct* s, NURBCurveData* cs, NURBSurfaceDataStruct* r,
                              NURBCurveData* cr, NURBSurfaceDataStruct* result);
// A new surface (subtype 225) that is `toMatch` changed next to its edge `edgeId` to meet
// `reference` with G1 (level 0) or G2 (level 1). 1 with the entity in *out, else 0 and null.
short SURFU_MatchEdgeTangency(ASurfClass* reference, ASurfClass* toMatch, long edgeId, short level,
                              ASurfClass** out);
