#pragma once
// The PostScript output primitives. While PS_Save (postscript_save.h) repaints the current view
// with the PostScript output flag set, the ordinary drawing code of lines, circles, polygons,
// texts and shaded triangles calls these, and they append their paths to the open EPS file.
// Every primitive maps view coordinates as x' = sx x, y' = sy y, the frame of the bounding box,
// so the drawing lands upright inside it. Outside PS_Save no file is open and they do nothing.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"
#include "platform/system/sys_rgb.h"

#include <functional>
#include <string>

class FILE_ReplacingFile;

// How the primitives reach the view being repainted; PS_Save installs it around the repaint.
struct PS_ViewMapping {
    std::function<Pt3D(Pt3D const&)> modToView;
    std::function<void(double wx, double wy, double* x, double* y)> winToView;
    std::function<void(Pt3D const&, double* wx, double* wy)> modToWin;
    double sx = 1, sy = 1;
};

// The open EPS file; null outside PS_Save.
extern FILE_ReplacingFile* PS_File;
// The lower left corner of the drawing's extents in view coordinates.
extern float PS_XOffset, PS_YOffset;
PS_ViewMapping& PS_Mapping();

// A stroked polyline through model points (view points when model is false).
void PS_Draw(long count, Pt3D const* points, bool model = true);
// A stroked path of cubic pieces through model points: the start, then two control points and
// the end of each piece (CURVE_BezierPieces), as curveto.
void PS_Curve(long count, Pt3D const* points);
// Whether the primitives write a file now (PS_Save is repainting into it).
bool PS_Active();
// The model distance that a twentieth of the file's unit stands for in the current mapping.
double PS_CurveTolerance();
// A stroked arc about a model point; angles in degrees counter-clockwise.
void PS_Circle(Pt3D centre, double radius, double startAngle, double endAngle);
// A filled triangle of view-coordinate corners.
void PS_DrawTriangle(const RGB8& colour, float x1, float y1, float x2, float y2, float x3,
                     float y3);
void PS_DrawTriangle(const RGB8& colour, double x1, double y1, double x2, double y2, double x3,
                     double y3);
// A filled polygon through model points: in the colour for pattern 1, else the numbered pattern.
void PS_DrawPoly(const RGB8& colour, short pattern, long count, const DPt3D* points);
// Selects the standard font of the family; style bit 0 bold, bit 1 italic.
void PS_SetFont(const char* family, short size, short style);
// Shows a text at a window position.
void PS_DrawText(const RGB8& colour, short x, short y, const char* text);

// The standard PostScript font that a family name and style select.
const char* PS_FontName(const char* family, short style);
// The text as a PostScript string's contents: backslash, "(" and ")" escaped.
std::string PS_EscapeString(const char* text);
// Writes the halftone pattern prolog (40 patterns) into the file.
bool ps_fill_header(FILE_ReplacingFile& file);
