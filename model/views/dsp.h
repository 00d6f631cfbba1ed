#pragma once
// The display primitives every entity draws with: the polyline with line fonts, wide pens and
// arrowheads, the view-volume clipper, display lists, markers, normals, boxes, the small glyphs
// and the depth offset of lines over shaded faces. 2D output goes through DspOutput (the window
// drawing calls unless a test installs a recorder), 3D output to the 3D layer, PostScript to
// the writer.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

class EntData;
class pwLineFont;
struct RGB8;

// The 2D drawing the primitives reach, in window pixels.
class DspOutput {
public:
    virtual ~DspOutput() = default;
    virtual void MoveTo(short x, short y) = 0;
    virtual void LineTo(short x, short y) = 0;
    // A filled polygon in the draw mode (G2D_DrawPoly).
    virtual void Poly(short count, const short* xs, const short* ys, short mode) = 0;
    // A triangle filled with a colour.
    virtual void Triangle(RGB8 const& colour, short x1, short y1, short x2, short y2, short x3,
                          short y3) = 0;
    // The oval inscribed in the box: kind 1 erase, 2 paint, 3 invert, 5 frame.
    virtual void Oval(short kind, short x1, short y1, short x2, short y2) = 0;
    virtual void ShowPoint(short x, short y) = 0;
    virtual void HilitePoint(short x, short y, short mode) = 0;
    // The pen colour: a colour, or an entry of the colour table.
    virtual void Colour(RGB8 const& colour) = 0;
    virtual void ColourIndex(short index) = 0;
    // The 3D layer's polyline and point (model coordinates), while the window draws in 3D.
    virtual void Line3D(const Pt3D* pts, long count) = 0;
    virtual void Point3D(short size, Pt3D const& p) = 0;
};
// Installs the output (null: the window drawing calls); returns the previous one.
DspOutput* DSP_SetOutput(DspOutput* output);
// The output installed now.
DspOutput* DSP_Output();

// Draws a polyline of n model points (mode 2) in the current view with the pen (thin for a
// null pen). On the 2D path the points are overwritten with view coordinates.
void DSP_DrawLine(long n, Pt3D* pts, pwLineFont* pen, short mode);
// Clips a view-space segment against the view volume; nonzero when some of it is visible.
short DSP_ClipVector(Pt3D* a, Pt3D* b, unsigned char* moved);
// A clipped thin polyline of view points.
void ClipAndDraw(long count, Pt3D* pts);
// A wide polyline of view points as filled quadrilaterals (width in view units).
void DrawOffset(long count, const Pt3D* pts, double width);
// The point at an arc length; the index of its segment.
long GetPtAtLength(const Pt3D* pts, long count, double length, Pt3D* out);
// The pen width if positive, else minus the view length of its pixel width.
double GetAdustedPenWidth(pwLineFont* pen);
// Pixels for a physical width in inches, 1..400; 0 without a current view.
short DSP_WidthToPixelWidth(double w);
// A short-dash segment (3-pixel dashes and gaps) between two model points.
void DSP_DrawDashedVector(Pt3D const& from, Pt3D const& to);

// Display lists: element 0 holds the polyline count in x; each polyline is a header (x = its
// point count) followed by its points. Drawn only for kind 5.
void DSP_DrawDisplayList(short kind, const DPt3D* list, long capacity);
// Appends a polyline to the entity's display list; the list, or null without one (or when it
// cannot grow, which releases it).
DPt3D* DSP_AddMultiList(EntData* entity, const Pt3D* pts, long n);

// ---- Arrowheads, markers, boxes and normals

// One arrowhead of a kind (1-11) at tip, pointing away from `from`.
void DSP_DrawArrow2(Pt3D tip, Pt3D from, Pt3D viewDir, double length, double width, short kind,
                    short mode);
// The point set of kind's arrowhead into out (room for `room` points); its size, 0 for kinds
// without one or too little room.
long DSP_ArrowPts(Pt3D tip, Pt3D from, Pt3D viewDir, double length, double width, short kind,
                  Pt3D* out, long room);
// The pen's arrowhead points for exporters: points holds the line's count points and receives
// the arrowhead (the end one when both are shown); room is the capacity of points.
void DSP_GetArrowPts(long& count, Pt3D* points, long room, pwLineFont* pen, short& closed);
const char* DSP_ArrowType2Text(short kind, char* buffer, unsigned length);
short DSP_Text2ArrowType(const char* text);

void DSP_DrawMarker(Pt3D* p, short mode);
void DSP_DrawPnt(Pt3D p);
void DSP_DrawHilitePnt(Pt3D p, short mode);
void DSP_DrawNormal(Pt3D at, Pt3D const& direction, double length, short mode);
void DSP_DrawBox(const Pt3D* corners);
void DSP_DrawBoxExtents(Pt3D const& min, Pt3D const& max);
void DSP_BoxViewExtents(Pt3D const& min, Pt3D const& max, Pt3D* vmin, Pt3D* vmax);
void DSP_DrawOrigin(short mode, Pt3D p);
// Two-tone separators in window pixels: the line and its neighbour one pixel below (or to the
// right), in grey shade 7 then 5 when raised, else 5 then 7.
void DSP_DrawHLine3D(short x1, short y, short x2, short raised);
void DSP_DrawVLine3D(short x, short y1, short y2, short raised);
// The depth offset of kind 0 (towards the eye), 1 (away), 2 and 3 (the same, 1.2 times as
// long), from the current view's eye, target and depth range; any other kind: eye - target.
Pt3D RND_GetDepth(short kind);
// Moves the 3D transform by the offset of kind (4 counts as 2, 5 as 3), backwards unless
// forward; kinds 0 and 3 also turn lighting off. 0 outside a 3D pass, 1 otherwise (nothing
// moves in a line-like mode).
short RND_SetWireDepth(short kind, short mode, const void* extent, short forward);
// A selected entity's lines in front of the others: kind 4 before drawing it, 5 after, the
// depth offset of RND_SetWireDepth in the current render mode. Solids, modeler surfaces and
// meshes, whose own passes set their depth, and entities not selected are left alone.
void VIEW_SetSelectDepth(EntData* entity, short kind);

// The hidden-line display of render modes 7 and 8, by the drawer the modeler interface
// installs (nothing without one).
void HIDDEN_Lines(short mode);
void DSP_SetHiddenLines(void (*drawer)(short mode));

// Turns n blend shares into the opacities of layers painted one over another: shares <= 0 give
// 0, positive shares are divided by the larger of 1 and their sum, and from the last layer to
// the first each opacity is its share divided by the product of (1 - opacity) of the layers
// after it. Logs "error size!" when n < 1.
void CalcValues(double* shares, double* out, int n);
