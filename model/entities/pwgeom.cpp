// The translators' geometric entities: each kind is made from plain values, given new values,
// or read back.

#include "model/entities/pwapi.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/facet.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/views/light.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Degrees per radian. The pw_Arc overload that takes a centre, radius and two angles multiplies by
// it, so its callers pass radians.
constexpr double kDegrees = 57.29577951308232;
constexpr double kPointLimit = 1e9;
constexpr double kRadiusMin = 1e-14;
constexpr double kRadiusMax = 1e16;
// Size counts the terminator, so a text keeps at most 254 characters.
constexpr size_t kTextSize = 255;

// Both limits are exclusive. A NaN fails both comparisons, so it is refused along with zero and
// negative radii.
bool RadiusAccepted(double r) {
    return r > kRadiusMin && r < kRadiusMax;
}

// The two defining points of a line, or (0, 0, 0) into the given outputs for a null line.
int ReadTwo(Pt3D* a, Pt3D* b, LineClass* line) {
    if (!line) {
        if (a) *a = Pt3D(0, 0, 0);
        if (b) *b = Pt3D(0, 0, 0);
        return -1;
    }
    // Each output is written only when the line has that point. With a single defining point, b
    // keeps the caller's value and the result is still 0.
    if (a && line->m_pts && line->NumDefPts > 0) *a = line->m_pts[0];
    if (b && line->m_pts && line->NumDefPts > 1) *b = line->m_pts[1];
    return 0;
}

int SetTwo(Pt3D const& a, Pt3D const& b, LineClass* line) {
    if (!line) return -1;
    const Pt3D two[2] = {a, b};
    line->AssignPts(two, 2);
    line->Regen();
    return 0;
}

} // namespace

// Refused arguments leave *out as it was, while a failed allocation sets it to null. A caller
// should therefore test the result before using *out.
int pw_Line(Pt3D* pts, long n, LineClass** out) {
    if (!out || !pts || n <= 0) return -1;
    auto* line = new (std::nothrow) LineClass;
    *out = line;
    if (!line) return -1;
    line->AssignPts(pts, n);
    return 0;
}

int pw_Line(Pt3D const& a, Pt3D const& b, LineClass** out) {
    if (!out) return -1;
    *out = new (std::nothrow) LineClass(a, b);
    return *out ? 0 : -1;
}

// Argument types choose the direction among these overloads: points passed by reference are
// written into the line, while pointers to points are filled from it.
int pw_Line(Pt3D const& a, Pt3D const& b, LineClass* line) {
    return SetTwo(a, b, line);
}

int pw_Line(Pt3D* a, Pt3D* b, LineClass* line) {
    return ReadTwo(a, b, line);
}

int pw_PolyLine(Pt3D* pts, long n, LineClass** out) {
    if (!out || !pts || n <= 0) return -1;
    *out = new (std::nothrow) LineClass(pts, n);
    return *out ? 0 : -1;
}

int pw_PolyLine(Pt3D* pts, long n, LineClass* line) {
    if (!line || !pts || n <= 0) return -1;
    line->AssignPts(pts, n);
    line->Regen();
    return 0;
}

// Only the first point is handed back, while n receives the count of all defining points. The
// caller must not take n as the number of points written to first.
int pw_PolyLine(Pt3D* first, long* n, LineClass* line) {
    if (!line) {
        if (n) *n = 0;
        return -1;
    }
    if (first && line->m_pts && line->NumDefPts > 0) *first = line->m_pts[0];
    if (n) *n = line->NumDefPts;
    return 0;
}

// Pushes both ends outward by an offset based on the view width. With a = (0, 0, 0), b = (1, 0, 0)
// and a view 10 wide, d becomes (20, 0, 0) and the line runs from x = -20 to x = 21. Without a
// current view the width is 0, so the line just joins a and b.
int pw_ConstructionLine(Pt3D const& a, Pt3D const& b, LineClass** out) {
    if (!out) return -1;
    const double width = curview ? curview->viewMax.x - curview->viewMin.x : 0.0;
    Pt3D d = b - a;
    d.scale(2.0 * width);
    auto* line = new (std::nothrow) LineClass(a - d, b + d);
    *out = line;
    if (!line) return -1;
    line->SetConstruct();
    line->Regen();
    return 0;
}

int pw_ConstructionRay(Pt3D const& base, Pt3D direction, short ray, LineClass** out) {
    if (!out) return -1;
    *out = nullptr;
    // The direction is a by-value copy, so normalizing it in place leaves the caller's vector
    // alone. When it cannot be normalized, the caller gets -1 and the null already stored in *out.
    if (!direction.normalize()) return -1;
    double span = 0.0;
    if (curview)
        span = std::max(curview->viewMax.x - curview->viewMin.x,
                        curview->viewMax.y - curview->viewMin.y);
    // Written as a negated comparison so that a NaN span also falls back to 5000, as do small
    // views and the case of no view.
    if (!(span > 5000.0)) span = 5000.0;
    // A ray starts at base and reaches twice as far ahead, so both forms have the same length.
    // With a span of 5000, a ray runs from 0 to 20001 along the direction and a line from -10000
    // to 10001; the extra 1 comes from ahead.
    const Pt3D reach = direction * ((ray ? 4.0 : 2.0) * span);
    const Pt3D ahead = base + direction;
    auto* line = new (std::nothrow) LineClass(ray ? base : base - reach, ahead + reach);
    *out = line;
    if (!line) return -1;
    line->SetConstruct();
    line->Regen();
    return 0;
}

int pw_ConstructionLine(Pt3D const& a, Pt3D const& b, LineClass* line) {
    return SetTwo(a, b, line);
}

int pw_ConstructionLine(Pt3D* a, Pt3D* b, LineClass* line) {
    return ReadTwo(a, b, line);
}

int pw_BSpline(unsigned char kind, Pt3D* pts, long n, BSplClass** out) {
    if (!out || !pts || n <= 0) return -1;
    auto* spline = new (std::nothrow) BSplClass(pts, n, kind);
    // Ownership passes to the caller only after a successful Regen. On failure the spline is
    // deleted (deleting null is harmless) and *out becomes null.
    if (spline && spline->Regen()) {
        *out = spline;
        return 0;
    }
    delete spline;
    *out = nullptr;
    return -1;
}

int pw_BSpline(Pt3D* pts, long n, Pt3D const& startTangent, Pt3D const& endTangent,
               BSplClass** out) {
    if (!out || !pts || n <= 0) return -1;
    // Through the points, with the two tangent handles in the slots after them.
    auto* spline = new (std::nothrow) BSplClass(pts, n, 1);
    if (!spline) return -1;
    *out = spline;
    spline->m_slopeStatus[0] = spline->m_slopeStatus[1] = 1;
    spline->m_hasSlopeStatus = true;
    // Index of the first tangent slot, right after the n points. For n = 4 the handles go to
    // m_pts[4] and m_pts[5].
    spline->SlopeStart = static_cast<short>(n);
    // Handles are stored as positions, the end point plus its tangent, and only when the spline
    // really holds n + 2 points. They must be in place before Regen.
    if (spline->m_pts && spline->NumDefPts >= n + 2) {
        spline->m_pts[n] = pts[0] + startTangent;
        spline->m_pts[n + 1] = pts[n - 1] + endTangent;
    }
    spline->Regen();
    return 0;
}

int pw_VectorSpline(Pt3D* pts, long n, BSplClass** out) {
    // At least four points are required here, whereas pw_BSpline accepts any positive count.
    if (!out || !pts || n <= 3) return -1;
    auto* spline = new (std::nothrow) BSplClass;
    if (spline) {
        // The subtype goes in first, so it is already set when AssignPts and Regen run.
        spline->m_flags.SetSubType(3);
        spline->AssignPts(pts, n);
        if (spline->Regen()) {
            *out = spline;
            return 0;
        }
    }
    // A spline that did not regenerate is not handed out, as with pw_BSpline.
    delete spline;
    *out = nullptr;
    return -1;
}

int pw_Point(Pt3D const& p, PointClass** out) {
    if (!out) return -1;
    // The limit applies to the sum of the absolute coordinates, not to each one: (6e8, 6e8, 0)
    // adds up to 1.2e9 and is refused.
    const double sum = std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z);
    if (!(sum < kPointLimit)) return -1; // also refuses a value that is not a number
    *out = new (std::nothrow) PointClass(p);
    return *out ? 0 : -1;
}

int pw_Point(Pt3D const& p, PointClass* point) {
    if (!point) return -1;
    point->AssignPts(&p, 1);
    point->Regen();
    return 0;
}

int pw_Point(Pt3D* p, PointClass* point) {
    if (!point) {
        if (p) *p = Pt3D(0, 0, 0);
        return -1;
    }
    // A point entity without defining points leaves p untouched and still returns 0; only a null
    // entity zeroes it.
    if (p && point->m_pts && point->NumDefPts > 0) *p = point->m_pts[0];
    return 0;
}

// Only the position is given here. The string, style, height and angle are set afterwards through
// the pw_strText, pw_styleText, pw_heightText and pw_angleText setters.
int pw_Text(Pt3D const& p, TextClass** out) {
    if (!out) return -1;
    *out = new (std::nothrow) TextClass(p);
    return *out ? 0 : -1;
}

int pw_Text(Pt3D const& p, TextClass* text) {
    if (!text) return -1;
    text->AssignPts(&p, 1);
    text->Regen();
    return 0;
}

int pw_Text(Pt3D* p, TextClass const* text) {
    if (!text) {
        if (p) *p = Pt3D(0, 0, 0);
        return -1;
    }
    if (p && text->m_pts && text->NumDefPts > 0) *p = text->m_pts[0];
    return 0;
}

int pw_strText(char* s, TextClass* text) {
    if (!s || !text) return -1;
    // strncpy adds no terminator when the source fills the limit, so the last byte is set by hand.
    // This setter does not call Regen.
    std::strncpy(text->m_text, s, kTextSize - 1);
    text->m_text[kTextSize - 1] = '\0';
    return 0;
}

// The length counts the terminator: len = 5 yields at most four characters, and len = 1 an empty
// string.
int pw_strText(char* buf, short len, TextClass const* text) {
    if (!buf || len <= 0 || !text) return -1;
    std::strncpy(buf, text->m_text, static_cast<size_t>(len - 1));
    buf[len - 1] = '\0';
    return 0;
}

int pw_styleText(unsigned char style, TextClass* text) {
    if (!text) return -1;
    text->m_style = style;
    return 0;
}

int pw_styleText(unsigned char* style, TextClass const* text) {
    if (!style || !text) return -1;
    *style = text->m_style;
    return 0;
}

int pw_heightText(float height, TextClass* text) {
    if (!text) return -1;
    text->SetHeight(height, 1);
    return 0;
}

int pw_heightText(double height, TextClass* text) {
    return pw_heightText(static_cast<float>(height), text);
}

int pw_heightText(float* height, TextClass const* text) {
    if (!height || !text) return -1;
    text->GetHeight(height, 1);
    return 0;
}

int pw_angleText(float angle, TextClass* text) {
    if (!text) return -1;
    text->m_angle = angle;
    // The subtype follows the angle: 1 for practically unrotated text, 2 otherwise. An angle of 0
    // gives 1 and -0.5 gives 2, so setting the angle back to 0 also restores subtype 1. The angle
    // itself is stored unrounded.
    text->m_flags.SetSubType(std::fabs(angle) < 3.6e-5 ? 1 : 2);
    return 0;
}

int pw_angleText(double angle, TextClass* text) {
    return pw_angleText(static_cast<float>(angle), text);
}

int pw_angleText(float* angle, TextClass const* text) {
    if (!angle || !text) return -1;
    *angle = text->m_angle;
    return 0;
}

// Without a normal the circle lies parallel to the XY plane; the radius check happens in the
// overload called here.
int pw_Circle(Pt3D const& c, double r, CircleClass** out) {
    return pw_Circle(c, r, Pt3D(0, 0, 1), out);
}

int pw_Circle(Pt3D const& c, double r, Pt3D const& normal, CircleClass** out) {
    if (!out || !RadiusAccepted(r)) return -1;
    *out = new (std::nothrow) CircleClass(c, r, normal);
    return *out ? 0 : -1;
}

int pw_Circle(Pt3D const& c, double r, CircleClass* circle) {
    if (!circle) return -1;
    // Centre and radius are both changed before the single Regen, so the circle is never
    // regenerated with one old and one new value.
    circle->Center(c);
    circle->Radius(r);
    circle->Regen();
    return 0;
}

int pw_Circle(Pt3D* c, double* r, CircleClass const* circle) {
    if (!circle) {
        if (c) *c = Pt3D(0, 0, 0);
        if (r) *r = 0.0;
        return -1;
    }
    if (c) *c = circle->Center();
    if (r) *r = circle->Radius();
    return 0;
}

int pw_Arc(unsigned char kind, Pt3D const& through, Pt3D const& centre, Pt3D const& start,
           Pt3D const& end, Pt3D const& normal, CircleClass** out) {
    if (!out) return -1;
    *out = new (std::nothrow) CircleClass(kind, through, centre, start, end, normal);
    return *out ? 0 : -1;
}

// Builds the arc with fixed Z and X directions and converts its angles: start = 0 and end =
// 1.5707963 reach the constructor as 0 and about 90.
int pw_Arc(Pt3D const& c, double r, double start, double end, CircleClass** out) {
    if (!out) return -1;
    *out = new (std::nothrow)
        CircleClass(c, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, start * kDegrees, end * kDegrees);
    return *out ? 0 : -1;
}

int pw_Arc(Pt3D* c, double* r, double* start, double* end, CircleClass const* arc) {
    // Every pointer is required and nothing is written if one is null, unlike the circle reader,
    // which skips null outputs.
    if (!c || !r || !start || !end || !arc) return -1;
    *c = arc->Center();
    *r = arc->Radius();
    *start = arc->StartAngle();
    *end = arc->EndAngle();
    return 0;
}

// The axis end is a point, not a vector; subtracting the centre turns it into the axis the
// constructor is given.
int pw_Ellipse(Pt3D const& c, Pt3D const& axisEnd, double ratio, double start, double end,
               EllipseClass** out) {
    if (!out) return -1;
    *out = new (std::nothrow) EllipseClass(c, axisEnd - c, Pt3D(0, 0, 1), ratio, start, end, 2);
    return *out ? 0 : -1;
}

int pw_Ellipse(short kind6, Pt3D const& p1, Pt3D const& p2, double start, double end,
               Pt3D const& xAxis, Pt3D yAxis, EllipseClass** out) {
    if (!out) return -1;
    auto* ellipse = new (std::nothrow) EllipseClass;
    *out = ellipse;
    if (!ellipse) return -1;
    ellipse->m_flags.SetSubType(kind6 ? 6 : 1);
    ellipse->XAxis(xAxis);
    ellipse->YAxis(yAxis);
    ellipse->StartAngle(start);
    // Two zero angles stand for a full ellipse, so the end becomes 360. Other equal pairs, such as
    // 90 and 90, are kept as given.
    ellipse->EndAngle(start == 0.0 && end == 0.0 ? 360.0 : end);
    const Pt3D two[2] = {p1, p2};
    ellipse->AssignPts(two, 2);
    ellipse->Regen();
    return 0;
}

int pw_Ellipse(Pt3D* c, Pt3D* axisEnd, double* ratio, double* start, double* end,
               EllipseClass* ellipse) {
    if (!c || !axisEnd || !ratio || !start || !end || !ellipse) return -1;
    // The ratio is handed out as at most 1. With a major radius of 2 and a minor of 4, the ratio 2
    // becomes 0.5, the axis end is taken along Y at distance 4, and 90 is subtracted from both
    // angles because they now count from Y. A major radius of 0 gives the ratio 0.
    const double major = ellipse->MajorRadius(), minor = ellipse->MinorRadius();
    *c = ellipse->Center();
    *start = ellipse->StartAngle();
    *end = ellipse->EndAngle();
    *ratio = major != 0.0 ? minor / major : 0.0;
    if (*ratio > 1.0) {
        *ratio = 1.0 / *ratio;
        // scale changes its object in place, so it works on a local copy of the axis.
        Pt3D y = ellipse->YAxis();
        *axisEnd = *c + y.scale(minor);
        *start -= 90.0;
        *end -= 90.0;
    } else {
        Pt3D x = ellipse->XAxis();
        *axisEnd = *c + x.scale(major);
    }
    return 0;
}

int pw_Mesh(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d, MeshClass** out) {
    if (!out) return -1;
    Pt3D normal = V3QuadNormal(a, b, c, d);
    // Corners that give no usable normal are refused before anything is allocated, and *out is
    // left alone.
    if (normal.length() <= 1e-4) return -1;
    Pt3D corners[4] = {a, b, c, d};
    // A fourth corner that coincides with the first, within 1e-4, makes the facet a triangle of a,
    // b and c.
    const long n = (d - a).length() >= 1e-4 ? 4 : 3;
    *out = new (std::nothrow) MeshClass(corners, n, &normal);
    return *out ? 0 : -1;
}

int pw_Mesh(Pt3D* pts, long n, long rows, long cols, short closedM, short closedN,
            MeshClass** out) {
    if (!out || !pts || rows < 2 || cols < 2) return -1;
    // The facet rows reach one row further when the mesh is closed in M: that row must be
    // there, or the facets would index past the points.
    const long facetRows = closedM ? rows : rows - 1;
    // For 3 rows of 4 columns an open mesh needs (2 + 1) * 4 = 12 points and one closed in M needs
    // 16.
    if (n < (facetRows + 1) * cols) return -1;
    auto* mesh = new (std::nothrow) MeshClass;
    *out = mesh;
    if (!mesh) return -1;
    mesh->AssignPts(pts, n);
    mesh->AssignVertex(pts, n);
    // One normal serves the whole mesh, taken from the first cell. Index cols + 1 is row 1, column
    // 1, which exists because both counts are at least 2.
    const Pt3D normal = V3TriNormal(pts[0], pts[1], pts[cols + 1]);
    mesh->AssignNormals(&normal, 1);
    std::vector<FacetStruct> facets;
    facets.reserve(static_cast<size_t>(facetRows * (cols - 1) + (closedN ? facetRows : 0)));
    // Points are stored row by row: with 4 columns, row 1 and column 2 give index 6.
    const auto at = [cols](long row, long col) { return static_cast<int32_t>(row * cols + col); };
    for (long j = 0; j < facetRows; ++j) {
        for (long k = 0; k + 1 < cols; ++k)
            facets.push_back(FacetStruct{{at(j, k), at(j, k + 1), at(j + 1, k + 1), at(j + 1, k)},
                                         {0, 0, 0, 0},
                                         0,
                                         nullptr});
        // Closing in N adds one facet per row between the last column and the first. With 4
        // columns, row 0 gets the indices 0, 3, 7, 4. The highest index used is (facetRows + 1) *
        // cols - 1, the last point the size check demands.
        if (closedN)
            facets.push_back(
                FacetStruct{{at(j, 0), at(j + 1, 0) - 1, at(j + 2, 0) - 1, at(j + 1, 0)},
                            {0, 0, 0, 0},
                            0,
                            nullptr});
    }
    mesh->AssignFacets(facets.data(), static_cast<long>(facets.size()));
    mesh->Regen();
    return 0;
}

int pw_Mesh(Pt3D* pts, long rows, long cols, MeshClass** out) {
    if (!out || !pts || rows < 2 || cols < 2) return -1;
    auto* mesh = new (std::nothrow) MeshClass;
    *out = mesh;
    if (!mesh) return -1;
    const auto P = [pts, cols](long i, long j) { return pts[i * cols + j]; };
    std::vector<Pt3D> normals(static_cast<size_t>(rows * cols));
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j) {
            // Vertices on the last row or column have no neighbour beyond them, so they use those
            // inside the grid. The neighbours are ordered so that all four cases turn the same
            // way; swapping two of them would flip the normals along that edge.
            const bool lastRow = i == rows - 1, lastCol = j == cols - 1;
            Pt3D n;
            if (lastRow && lastCol)
                n = V3TriNormal(P(i, j), P(i, j - 1), P(i - 1, j));
            else if (lastCol)
                n = V3TriNormal(P(i, j), P(i + 1, j - 1), P(i, j - 1));
            else if (lastRow)
                n = V3TriNormal(P(i, j), P(i - 1, j), P(i, j + 1));
            else
                n = V3TriNormal(P(i, j), P(i, j + 1), P(i + 1, j));
            normals[static_cast<size_t>(i * cols + j)] = n;
        }
    // The grid is passed as cell counts, one less than the points each way: 3 rows of 4 points are
    // 2 by 3 cells.
    MESH_FromGrid(mesh, rows - 1, cols - 1, pts, normals.data(), 1, 1);
    mesh->Regen();
    return 0;
}

int pw_Mesh(EntData* profile, Pt3D const& direction, MeshClass** out) {
    if (!out || !profile) return -1;
    auto* mesh = new (std::nothrow) MeshClass;
    *out = mesh;
    if (!mesh) return -1;
    // Subtype, direction and sample count are set before MESH_Extrude builds the mesh from the
    // profile.
    mesh->m_flags.SetSubType(4);
    mesh->m_extrudeVector = direction;
    mesh->m_numSamples = 20;
    // The mesh follows its profile: the profile is its parent.
    LINK_AddPCLink(profile, mesh, LINK_EXTRUDE_MESH, 0, LINK_CLASS_NORMAL);
    MESH_Extrude(mesh, profile);
    return 0;
}

int pw_ArbPoly(Pt3D* pts, long n, PolyClass** out) {
    if (!out || !pts || n <= 0) return -1;
    auto* poly = new (std::nothrow) PolyClass;
    *out = poly;
    if (!poly) return -1;
    poly->AssignPts(pts, n);
    // Subtype 5 marks the polygons that the reading overload of pw_ArbPoly accepts.
    poly->m_flags.SetSubType(5);
    poly->m_frame = 0;
    poly->m_fillPattern = 1;
    poly->Regen();
    return 0;
}

int pw_ArbPoly(Pt3D* pts, long* n, PolyClass* poly) {
    if (!pts || !n || !poly) return -1;
    if (poly->m_flags.subtype != 5) return -1;
    *n = poly->NumDefPts;
    // The count is already stored in *n at this point, so a caller refused for a polygon without
    // exactly four points can still see how many it has. On success, pts must have room for four.
    if (*n != 4 || !poly->m_pts) return -1;
    for (int i = 0; i < 4; ++i)
        pts[i] = poly->m_pts[i];
    return 0;
}

int pw_View(char const* name, Pt3D const& a, Pt3D const& b, Pt3D const& c, ViewClass** out) {
    if (!out) return -1;
    auto* view = new (std::nothrow) ViewClass;
    *out = view;
    if (!view) return -1;
    view->SetSubType(20);
    if (name) {
        // The zeroed buffer keeps its last byte as terminator, so a long name is cut to 254
        // characters. A null name leaves the view's own name in place.
        char cut[255] = {};
        std::strncpy(cut, name, sizeof cut - 1);
        view->SetName(cut);
    }
    view->MakeView(a, b, c);
    return 0;
}

int pw_Light(Pt3D const& position, Pt3D const& target, unsigned char kind, double r, double g,
             double b, double intensity, LightClass** out) {
    if (!out) return -1;
    // The light is given a direction, not a target: the vector from position to target, which is
    // not normalized here.
    auto* light = new (std::nothrow) LightClass(kind, position, target - position, intensity);
    *out = light;
    if (!light) return -1;
    RGB8 colour;
    colour.Set(r, g, b);
    light->Color(colour);
    return 0;
}

EntData* pw_LightEntity(LightClass* light) {
    return light;
}
