#pragma once
// The polygon entity (type 7): a closed planar outline computed from a few defining points and
// the polygon's data block, by its subtype (rectangles, rounded rectangles, inscribed circles
// and conic ellipses, arbitrary points, chains of parent curves, regular polygons and stars). It
// may be filled with a pattern and colour and framed with its pen.

#include "model/entities/entdata.h"
#include "model/entities/entselect.h"
#include "model/entities/pen.h"

#include <cstdint>

class kvoList;

// The polygon kinds (the subtype byte).
enum PolySubtype : unsigned char {
    POLY_RECT_CORNERS = 1,     // rectangle from corner points
    POLY_ROUNDED_RECT = 2,     // rectangle with rounded corners
    POLY_CIRCLE_RECT = 3,      // circle inscribed in a rectangle
    POLY_CONIC_RECT = 4,       // conic ellipse inscribed in a rectangle
    POLY_ARBITRARY = 5,        // the outline points themselves
    POLY_FROM_CURVES = 6,      // chained from the parent curves
    POLY_INSCRIBED = 7,        // regular polygon inscribed in a circle
    POLY_CIRCUMSCRIBED = 8,    // regular polygon about a circle
    POLY_RECT_CENTRE = 9,      // rectangle by centre and corner
    POLY_RECT_2PT = 10,        // rectangle by two opposite corners
    POLY_RECT_CENTRE_3PT = 11, // rectangle by centre, side midpoint and height point
    POLY_RECT_3PT = 12,        // rectangle by corner, adjacent corner and height point
    POLY_STAR = 13,            // star: centre, outer point, inner point
};

// The polygon's own data, saved and restored whole for undo and copied whole.
struct PolyInfo {
    int32_t starFreeInner = 0; // nonzero: the inner vertices follow the inner point
    char frame = 1;            // the outline is drawn with the pen
    unsigned char fillPattern = 0;
    char flipped = 0;
    double cornerRadius = 0.0;
    double shapeParam = 0.0; // sides, star points, conic rho or rectangle mode, by subtype
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    RGB8 fillColor{5, 5, 5};
    RGB8 spareColor1{255, 255, 255};
    RGB8 spareColor2{255, 255, 255};
    double length = 0.0; // signed extent along the x axis
    double width = 0.0;  // signed extent along the y axis
};

class PolyClass : public EntData {
public:
    PolyClass();
    ~PolyClass() override;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short mode, double value) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    // Picked by its outline; without one (a kind that has none), by its defining points and the
    // segments between them, as it is then drawn.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) override {
        if (m_dpts && m_numDPts > 0) return EntData::EntSelect(request, box, hit);
        if (short h = ENTSEL_CheckDefPtInBox(this, request, box, hit)) return h;
        return request.testSegments ? ENTSEL_CheckPtSegInBox(this, request, box, hit) : 0;
    }
    short Regen() override;
    void Draw(short mode) override;
    short RemoveLinks(short saveUndo, short makePlain) override;
    void ChangeDirection() override;

    // X axis x Y axis, negated when flipped.
    Pt3D Normal() const;
    // x axis := axes[0], y axis := axes[1]; 0 for null.
    short SetAxis(Pt3D const* axes);
    // The extents; the rectangle kinds move their points to match. Nothing is regenerated.
    short SetLength(double x);
    short SetWidth(double y);
    // The nearest point of the outline (perpendicular foot within a segment); always 1.
    short ProjectPoint(Pt3D p, Pt3D* closest, Pt3D* direction, double* param);
    // New lines, one per outline segment (the copied parents for a chain); not inserted.
    short Explode(kvoList& out);

    // The outline into out (room for POLY_OutlineRoom points) and its length.
    short GetDFloatPts(Pt3D* out, long* count);

    PolyInfo Info() const;
    void SetInfo(PolyInfo const& info);

    // The fields of the data block.
    Pt3D m_xAxis{1, 0, 0};
    Pt3D m_yAxis{0, 1, 0};
    double m_cornerRadius = 0.0;
    double m_shapeParam = 0.0;
    double m_length = 0.0;
    double m_width = 0.0;
    int32_t m_starFreeInner = 0;
    RGB8 m_fillColor{5, 5, 5};
    RGB8 m_spareColor1{255, 255, 255};
    RGB8 m_spareColor2{255, 255, 255};
    unsigned char m_flipped = 0;
    unsigned char m_frame = 1;       // draw the outline
    unsigned char m_fillPattern = 0; // 0: not filled
};

// Room an outline of the polygon needs: at least the shared 4000 points, more for a polygon whose
// defining points are more.
long POLY_OutlineRoom(PolyClass const* poly);

// The fill pattern the pen palette sets for new polygons, and whether new polygons are filled.
inline unsigned char POLY_curFillPattern = 0;
inline unsigned char gFillPoly = 0;
// New polygons are framed.
inline unsigned char gFramePoly = 1;
inline void POLY_SetFillPattern(unsigned char pattern) {
    POLY_curFillPattern = pattern;
    gFillPoly = pattern != 0;
}

// Puts a saved data block back into a polygon: 1, or 0 for another kind, a null entity or data.
short RestorePolyData(EntData* entity, long* data, long length);

// ---- Outline geometry

// The five corner points of a rectangle-based polygon (subtypes 1 to 4).
void CalcCornerPoints(PolyClass const* poly, Pt3D c[5]);
// The count points of rounded corner 1 to 4 of the corner rectangle c.
void CalcOneRoundedRect(short corner, short count, Pt3D const& normal, double radius,
                        Pt3D const c[5], Pt3D* out);
// The vertices of a regular polygon (subtypes 7, 8) into out and the display points; the count.
long CalcDisplayInOutPolygons(PolyClass* poly, Pt3D* out);
// A new copy of the outline projected into the polygon's plane (normal null: the polygon's);
// the caller frees it with SafeFree. 1, or 0 when it cannot be allocated.
short POLY_GetOutline(PolyClass* poly, Pt3D const* normal, long* count, Pt3D** points);
// The exact curves of a rounded rectangle (8: sides and corner arcs), an inscribed circle (1) or
// a conic ellipse (4), each inserted into the current drawing, into curves; 0 for the other kinds,
// a null polygon or a circle that cannot be made. A failed arc or conic leaves a null entry.
short POLY_GetCurveDef(PolyClass* poly, EntData** curves);
// One side from a towards b with its rounded corner at b (radius r, none when r <= 0), and one
// conic corner arc from a to b about apex; both 1.
class LineClass;
class CircleClass;
class ConicClass;
short GetLineArcCurve(Pt3D const& a, Pt3D const& b, Pt3D const& c, double radius, LineClass** line,
                      CircleClass** arc);
short GetConCurve(Pt3D const& a, Pt3D const& b, Pt3D const& apex, double rho, ConicClass** conic);
// Rebuilds a from-curves polygon's defining points from its parent curves; false without
// parents or memory.
bool RegenPolyCurves(PolyClass* poly);
// The points of one curve for the chain, allocated (SafeFree); 1 when there is one at least.
short GetEntPoints(EntData* curve, Pt3D** points, long* count, short resolution);
// Chains the points of the curves into one closed list; an out of null only counts. 1.
short POLY_GetPolyPoints(kvoList* curves, Pt3D* out, long capacity, long* count, short resolution);
// A new subtype-6 polygon with the curves, in connected order, as its parents; not inserted.
PolyClass* POLY_FromCurves(kvoList* curves);
