#pragma once
// The curve drawing tools: palettes, family input loops, rubber bands, quick-bar handlers and
// Option-key modes of the line, point, circle, arc and ellipse/conic families.

#include "foundation/geometry/pt3d.h"
#include "model/curves/curvefit.h"

#include <vector>

class ASurfClass;
class BSplClass;
class CircleClass;
class CurveClass;
class EntData;
class EVT_DAClass;
class LineClass;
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
// Runs the family of tools-palette item (1 lines, 2 arcs, 3 circles, 4 ellipses and conics,
// 6 splines, 10 trim, 11 offset) until another tool is chosen; false for an item that is no curve
// family.
bool CURVETOOL_RunFamily(short item);
// Whether two points coincide within 1e-6 in every axis.
bool CURVETOOL_Same(Pt3D const& a, Pt3D const& b);
// A default of one inch: 10 mm or 1 cm in metric drawings (the preferences' length unit),
// metricMm millimetres / metricCm centimetres, in inches.
double CURVETOOL_UnitDefault(double inches, double metricMm, double metricCm);

// ---- Lines
void LINE_menu();
void LINE_uio();
// The family's option loops: single lines (0), lines by their midpoint (1), connected lines (2).
void LINEUIO_rubber();
void LINEUIO_midline();
void LINEUIO_poly();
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
extern unsigned char LastPointSelect; // kept by the tool-options store
extern short gNumPts;
extern kvoList CrvList;

// ---- Circles and arcs
void CIRCLE_menu();
void CIRCLE_uio();
void ARC_menu();
void ARC_uio();
// The option loops: a circle by its centre and a point (circle option 0), by three points
// (circles 1: circle option 2; 0: the arc family's option 1), tangent to curves (circle option
// 3); an arc by its centre (arc option 0).
void CIRUIO_circle2pt();
void CIRUIO_circle3pt(short circles);
void CIRUIO_circleTangent();
void CIRUIO_arcCenter();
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
// The option loops: ellipses by centre (0), by a diagonal (1), by three points from the centre
// (2) or along the major axis (3); a rho conic through three points (5).
void ELLUIO_EllipseCenter();
void ELLUIO_EllipseDiag();
void ELLUIO_3pt();
void ELLUIO_3PtMajor();
void ELLUIO_conic3pt();
void QBEllipse(char values[][255], unsigned char const* types, unsigned char field, short live);
void QBConic(char values[][255], unsigned char const* types, unsigned char field, short live);
short AddCurve(EntData* curve);
extern PopUpClass* conic_popup;
extern double gRho;
extern double gMajorRadius;
extern double gMinorRadius;

// ---- Splines and helixes
// Options 0 to 3 draw B-splines, vector splines, Bezier splines and helixes; 4 and 5 add and
// remove a spline point; 6 (no palette item: set the palette's current option to 6) edits end
// slopes and Bezier handles by the method of the prompt bar.
void SPLINE_menu();
void SPLINE_uio();
void SPLUIO_BSplineUIO();
void SPLUIO_PolygonSplineUIO();
void SPLUIO_BezierSplineUIO();
void SPLUIO_HelixUIO();
short UpdateBSpline(EVT_DAClass* acc, Pt3D pt, short mode);
short UpdatePolySpline(EVT_DAClass* acc, Pt3D pt, short mode);
short UpdateBezierSpline(EVT_DAClass* acc, Pt3D pt, short mode);
// Inserts the spline once it can exist (2 points, 3 for a vector spline) with an undo step that
// removes it; later, before an accepted point changes it, records its points (not for a drag).
void SetSplineUndo(CurveClass* curve, long count, short mode);
void QB_SplineInit(EVT_DAClass* acc);
void QB_LoadXYZ(Pt3D p);
void QBSplineModify(char values[][255], unsigned char const* types, unsigned char field,
                    short live);
short HelixOptions(short key);
void QBHelixInit();
void QBHelix(char values[][255], unsigned char const* types, unsigned char field, short live);
// The editing options 4 to 6 of the family; false for another option.
bool SPLINE_EditOption(short option);
void spline_addpoint();
void SplineRemovePointUIO();
// The fewest defining points a curve keeps when a point is removed (10000: none is removed).
long SPLINE_MinimumPoints(EntData* e);
// Option 6: the slope method of the prompt bar's field, applied to each picked spline.
void SPLINE_SlopeUIO();
// Applies slope method 1 to 5 to the spline of the first selection record (3: all records).
void SPLINE_ApplySlopeMethod(short method);
// The anchor strictly nearest p (within 100000), -1 without one.
bool FindNearestBezierCrvPt(BSplClass* s, Pt3D const& p, long* index, Pt3D* position);
// Derives a slope of the current one's length from a picked reference curve or surface.
bool GetRefSlopeFromUser(Pt3D const& current, Pt3D* out);
// The number dialog method 4 asks the new angle with (tests put a scripted one in its place).
extern short (*SPLINE_askAngle)(const char* prompt, double minimum, double maximum, double* value);
extern PopUpClass* spl_popup;
extern BSplClass* gSpline;
extern short gPointHit;
extern double gHelixPitch;
extern double gHelixDiameter;
extern double gHelixLength;
extern double gHelixAngle;
extern short gHelixHand; // 1 right-handed, 0 left-handed

// ---- Trim, segment and divide
// At most this many break points are collected for one pick.
inline constexpr short kTrimBreaks = 50;
void TRIM_menu();
// Runs the palette's current option once: 0 Simple Trim, 1 Segment, 2 Divide, 3 Corner Trim,
// 4 Break Location, 5 Join Curve.
void TRIM_uio();
// Mode 0 removes the picked piece, 1 keeps it, 2 keeps every piece.
void TRIMObjectUIO(short mode);
// The picked curve (or modeler surface) and its breaks with the selected boundaries; null
// when nothing was picked.
EntData* GetTrimInputs(Pt3D* pick, Pt3D* breaks, short* count, double* params);
void TrimCurve(CurveClass* curve, Pt3D pick, Pt3D* breaks, short n, double* params);
// 1 go ahead, 0 do not: a curve with live links asks first (ask), Segment removes them.
short CheckTrimLinks(EntData* e, short ask, short mode);
void SwapLinks(EntData* old, EntData* replacement);
void InitTrimUndo();
short RelimitOptions(short key);
short TrimOptions(short key);
short PenOptions(short key);
void QBTrimModify(char values[][255], unsigned char const* types, unsigned char field, short live);
// Whether two model points lie within half the pick size of each other on the screen.
short PointInPickBox(Pt3D a, Pt3D b);
// Sorts the parameters ascending, each point moving with its parameter; stable.
void SortBreaks(double* params, Pt3D* points, short count);
void TRIM_DivideUIO();
// Options 3 to 5 of the trim family; false for another option.
bool TRIM_OtherOption(short option);
// Corner Trim is the corner tools' two-entity loop, which sits above this library; the tools
// menu hands it over when it builds the palettes.
using TrimCornerTool = void (*)(PopUpClass* palette);
void TRIM_SetCornerTool(TrimCornerTool tool);
// The pieces of a split modeler surface become surface entities through the surfaces library,
// which sits above this one (SURFU_MakeSurfaces); the tools menu hands the maker over.
using TrimSurfaceMaker = short (*)(ASurfClass* source, kvoList* bodies, kvoList* out);
void TRIM_SetSurfaceMaker(TrimSurfaceMaker maker);
// Splits the surface by the other selected entities and keeps pieces by trimOpt: 0 all but
// those under the pick, 1 those under it, 2 all; one undo command sets the surface aside.
// Pieces not kept, and all of a split that keeps none, are freed (never left in the drawing).
void TRIM_SplitSurface(ASurfClass* surface, Pt3D pick);
// Splits a curve at break points sorted along it (one or two by the curve's Break, more one
// after another) into new entities appended to pieces; none when it cannot be cut.
void TRIM_BreakAll(CurveClass* c, Pt3D* at, long n, kvoList* pieces);
extern PopUpClass* trim_popup;
extern short trimOpt;
extern short undoInit;
extern short useCurrentColor;
extern long numDivides;
extern double gJoinTolerance;

// ---- Break and join
void TRIM_BreakPtUIO();
// The pieces of a curve broken at the foot of p (a full circle or ellipse also at its start).
void TRIM_BreakCurveAt(CurveClass* c, Pt3D p, kvoList* pieces);
void joinUIO();
short JoinOptions(short key);
void QBJoin(char values[][255], unsigned char const* types, unsigned char field, short live);
// Moves the start (which 1) or end (2) of the curve onto the target, one undo record; slope
// and handle points move with their end, so a fit spline's end lies on the target. 0 when
// the end is there already.
short MoveEndPoint(CurveClass* c, Pt3D target, long which, short beep);
short MoveDefPoint(EntData* e, Pt3D p, long which);
// The drawing views' cutters. TrimListToCircle keeps what lies inside the circle (pieces of
// crossing curves); CutListWithLine keeps what lies left of the line looking along vector.
// Dropped entities are marked deleted (1), cut ones pending (2). Both answer the input count.
long TrimListToCircle(kvoList* in, kvoList* out, CircleClass* circle);
long CutListWithLine(kvoList* in, kvoList* out, LineClass* line, Pt3D vector);
// 1 outside, 2 inside, 3 crossing, in the current view's plane.
short ClassifyCurve(CurveClass* curve, CircleClass* circle);
void LimitToCircle(kvoList* out, CurveClass* curve, CircleClass* circle);
void LimitToCurve(kvoList* out, EntData* entity, LineClass* line, Pt3D vector);
extern short gJoinFlag;

// ---- Offset, explode and Bezier conversion
// Option 0 offsets, 1 explodes edges into curves, 5 (no palette item: set the palette's current
// option to 5) fits Bezier splines to the selected curves.
void OFFSET_menu();
void OFFSET_uio();
void OffsetUIO();
void doOffsetValue();
// Offsets the curves (a chain as one when there are several) by Cur0ffset towards the point
// (byDistance) or through it; each result inserted, selected and recorded.
void OffsetCurveList(kvoList* curves, Pt3D point, short byDistance, EntData* source, long sourceId);
// The distance from the point to the nearest of the curves (start when none is nearer than
// 1e9), the nearest point in *nearest.
double GetOffsetToPoint(kvoList* curves, Pt3D point, double start, Pt3D* nearest);
short UpdateOffset(EVT_DAClass* acc, Pt3D point, short mode);
void QBOffsetLoad(EntData* e, Pt3D point);
void QBOffset(char values[][255], unsigned char const* types, unsigned char field, short live);
short OffsetValOptions(short key);
short OffsetPtOptions(short key);
void explodeCurveUIO();
// The curves a solid or modeler surface shows for its edges (list 0, each carrying its edge id
// as its source id) or its iso lines (list 1, their entity ids): what the selection puts in
// place of picked edges (ENTSEL_edgeCurves). The entity's own curves, not copies.
void CURVETOOL_BodyEdgeCurves(EntData* e, int list, kvoList& out);
EntData* GetSilSelectCurve(EntData* e, long index);
EntData* GetIsoSelectCurve(EntData* e, long id);
void OFFSET_BezierUIO();
extern PopUpClass* off_popup;
extern double Cur0ffset;
extern short OffsetExtendOption;
extern kvoList offSetCurves;
