#pragma once
// The curve drawing tools: palettes, family input loops, rubber bands, quick-bar handlers and
// Option-key modes of the line, point, circle, arc and ellipse/conic families.

#include "modeling/math/pt3d.h"

#include <vector>

class CurveClass;
class EntData;
class EVT_DAClass;
class PopUpClass;
class kvoList;

// ---- Shared by every family
// Erases a preview in every view of the current drawing window and frees it.
void AbortCurve(EntData* curve);
// The family input loop: runs the palette's current option through run until NewOption stays
// set; an option the family does not know gets the placeholder loop.
void CURVETOOL_FamilyLoop(PopUpClass* palette, bool (*run)(short option));
// The tool-loop-running flag (1 while a family loop runs).
extern unsigned char gToolLoopRunning;
// Runs the family of tools-palette item (1 lines, 2 arcs, 3 circles, 4 ellipses and conics)
// until another tool is chosen; false for an item that is no curve family.
bool CURVETOOL_RunFamily(short item);
// Whether two points coincide within 1e-6 in every axis.
bool CURVETOOL_Same(Pt3D const& a, Pt3D const& b);
// A default of one inch: 10 mm or 1 cm in metric drawings (the preferences' length unit),
// metricMm millimetres / metricCm centimetres, in inches.
double CURVETOOL_UnitDefault(double inches, double metricMm, double metricCm);

// ---- Lines
void LINE_menu();
void LINE_uio();
void LINE_Construct(short kind);
short LINE_StrokeLine(short kind, short start[2], short end[2]);
void LINEUIO_Quickbar(EntData* e);
short UpdateLine(EVT_DAClass* acc, Pt3D pt, short mode);
void lineuio_QBLoad(EntData* line);
void lineuio_QBCreate(char values[][255], unsigned char const* types, unsigned char field,
                      short live);
void QBLineParallel(char values[][255], unsigned char const* types, unsigned char field,
                    short live);
void QBCircleCenter(char values[][255], unsigned char const* types, unsigned char field,
                    short live);
void AddLine(EntData* curve, EVT_DAClass* acc);
short ArcOption(short key);
short SetTangentOrPerp(CurveClass* curve, Pt3D const& p, Pt3D const& other);
extern PopUpClass* line_popup;
extern double ParallelOffset;
extern double qbVals[10];
extern EntData* previousCurve;
extern EVT_DAClass* currentDAEvt;
// Set until the line family loop first runs after start-up (it then takes the metric defaults).
extern bool gLineFirstRun;

// ---- Points
void POINT_menu();
void POINT_uio();
void POINT_Quickbar(EntData* e);
void point_QBCreate(char values[][255], unsigned char const* types, unsigned char field,
                    short live);
void QBPointsAlongCurve(char values[][255], unsigned char const* types, unsigned char field,
                        short live);
short MakePtsOnCrv(kvoList* curves, short n, const char* label);
// A grid of M x N points on each modeler surface of the list, kept as a group point that places
// them again when the surface changes; one undo step. The number of grids made.
short POINT_PlaceOnSurfaces(std::vector<EntData*> const& surfaces);
extern unsigned char LastPointSelect;
extern short gNumPts;
extern kvoList CrvList;

// ---- Circles and arcs
void CIRCLE_menu();
void CIRCLE_uio();
void ARC_menu();
void ARC_uio();
void CIRUIO_Quickbar(EntData* e);
short UpdateCircle(EVT_DAClass* acc, Pt3D pt, short mode);
short Update3PtCircle(EVT_DAClass* acc, Pt3D pt, short mode);
short UpdateArcCenter(EVT_DAClass* acc, Pt3D pt, short mode);
short AddCircle(EntData* curve);
void QBCircleCenterOn(char values[][255], unsigned char const* types, unsigned char field,
                      short live);
void QBCircleOpposite(char values[][255], unsigned char const* types, unsigned char field,
                      short live);
void QBCircle3Pts(char values[][255], unsigned char const* types, unsigned char field, short live);
void QBArcCenter(char values[][255], unsigned char const* types, unsigned char field, short live);
void QBArcTangent(char values[][255], unsigned char const* types, unsigned char field, short live);
extern PopUpClass* cir_popup;
extern PopUpClass* arc_popup;
extern double curRadius;

// ---- Ellipses and conics
// The palette shows the four ellipse options and, after them, the three rho-conic options 4 to 6
// (two, three and four points), so every option the family loop runs has its own button.
void CONIC_menu();
void CONIC_uio();
void QBEllipse(char values[][255], unsigned char const* types, unsigned char field, short live);
void QBConic(char values[][255], unsigned char const* types, unsigned char field, short live);
short AddCurve(EntData* curve);
extern PopUpClass* conic_popup;
extern double gRho;
extern double gMajorRadius;
extern double gMinorRadius;
