// The primitives drawn inside a 3D frame: polylines, points, marker bitmaps, facet arrays and
// indexed facet lists, unculled polygons and the solid drag and rotate markers.

#include "platform/system/sys_draw3d.h"

#include "foundation/geometry/facet.h"
#include "foundation/geometry/v3.h"
#include "platform/system/sys_draw3d_state.h"
#include "platform/system/sys_prefsreaders.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <vector>

#include <cmath>

// DrawStrip hands point arrays straight to glVertexPointer with a stride of 0, which means three
// coordinates follow each other without padding. A member added to either point type would shift
// every vertex after the first.
static_assert(sizeof(Pt3D) == 3 * sizeof(double), "Pt3D arrays are packed doubles");
static_assert(sizeof(DPt3D) == 3 * sizeof(float), "DPt3D arrays are packed floats");
static_assert(sizeof(RGB8) == 3, "RGB8 arrays are packed bytes");

using sys3d::Ready;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// v comes in by value, so normalize changes the copy and the caller's vector keeps its length.
Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}

Pt3D Mul(Pt3D const& v, double k) {
    return Pt3D(v.x * k, v.y * k, v.z * k);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v scaled to length; a zero v stays zero.
Pt3D WithLength(Pt3D const& v, double length) {
    const double l = v.length();
    return l > 0 ? Mul(v, length / l) : Pt3D(0, 0, 0);
}

// p rotated by angle (radians) about the line through centre along the unit axis.
Pt3D Rotate(Pt3D const& p, Pt3D const& centre, Pt3D const& axis, double angle) {
    const Pt3D v = p - centre;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rodrigues' rotation formula; axis must have length 1, or the result is scaled as well as
    // turned. With centre at the origin, axis (0,0,1), p (1,0,0) and a quarter turn, c is 0 and s
    // is 1, so the middle term alone gives (0,1,0).
    const Pt3D r = Mul(v, c) + Mul(axis ^ v, s) + Mul(axis, Dot(axis, v) * (1 - c));
    return centre + r;
}

void Normal(Pt3D const& n) {
    glNormal3d(n.x, n.y, n.z);
}

void Vertex(Pt3D const& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Marker bitmaps, rows bottom first.
struct Bitmap {
    int rows;
    // One byte a row, the leftmost pixel in the highest bit: 0x7C sets columns 1 to 5. A marker of
    // fewer than 7 rows leaves the last bytes unused, since rows is the height given to GL.
    GLubyte bits[7];
    // The spot within the bitmap, in pixels from its lower left, that lands on the marked point.
    float x, y;
};
// Indexed by kind - 10 in SYS_DrawPointBitMap, so the order is part of the interface: an upright
// cross, a diagonal cross, a ring and a square outline.
const Bitmap kMarkers[4] = {
    {5, {0x10, 0x10, 0x7C, 0x10, 0x10}, 3, 2},
    {5, {0x44, 0x28, 0x10, 0x28, 0x44}, 3, 2},
    {6, {0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C}, 3, 3},
    {7, {0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}, 3, 3},
};

template <typename P> short DrawStrip(const P* points, long count, GLenum type) {
    if (!sys3d::Available() || count <= 0 || !points) return 1;
    // This has to come before Ready, which draws the lines queued so far. A strip that the queue
    // takes is finished here, and GL draws just those it refuses.
    if (sys3d::QueueExactStrip(points, count)) return 1;
    if (!Ready()) return 1;
    SetAntiAlias(1);
    glDepthFunc(GL_LEQUAL);
    kxGL_Disable(GL_LIGHTING);
    if (count >= 2) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, type, 0, points);
        // Between lock and unlock GL may work from already transformed vertices, so the points
        // must not change until glUnlockArraysEXT.
        glLockArraysEXT(0, static_cast<GLsizei>(count));
        sys3d::DepthBeforeDraw();
        glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
        glUnlockArraysEXT();
        glDisableClientState(GL_VERTEX_ARRAY);
        // GL leaves out a strip's last pixel, which the 2D path's lines paint: an open strip
        // gets it as a point of the line's width, at that pixel's centre (a vertex stands on
        // a pixel's corner), so that both paths show the same line.
        const P& first = points[0];
        const P& last = points[count - 1];
        GLdouble model[16], projection[16], wx = 0, wy = 0, wz = 0, px = 0, py = 0, pz = 0;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // A strip whose last point equals its first exactly needs no extra point, as its first
        // segment already paints that pixel. Otherwise the end is taken to window coordinates,
        // moved half a pixel and taken back: a window position of (100, 200) puts the point at
        // (100.5, 199.5). If either conversion fails, the point is left out.
        if ((first.x != last.x || first.y != last.y || first.z != last.z) &&
            gluProject(last.x, last.y, last.z, model, projection, viewport, &wx, &wy, &wz) &&
            gluUnProject(wx + 0.5, wy - 0.5, wz, model, projection, viewport, &px, &py, &pz)) {
            GLfloat width = 1, size = 1;
            glGetFloatv(GL_LINE_WIDTH, &width);
            // The point size in force is read first and put back after the draw, so a caller's own
            // setting survives a strip.
            glGetFloatv(GL_POINT_SIZE, &size);
            glPointSize(width);
            sys3d::DepthBeforeDraw();
            glBegin(GL_POINTS);
            glVertex3d(px, py, pz);
            glEnd();
            glPointSize(size);
        }
    }
    SetAntiAlias(0);
    return 1;
}

// The colour of the last indexed call was replaced (broken normals or corner colours).
bool gColourReplaced = false;

} // namespace

short SYS_Draw3D(const Pt3D* points, long count) {
    return DrawStrip(points, count, GL_DOUBLE);
}

short SYS_Draw3D(const DPt3D* points, long count) {
    return DrawStrip(points, count, GL_FLOAT);
}

short SYS_DrawPoint3D(short size, Pt3D const& point) {
    if (!Ready()) return 0;
    kxGL_Disable(GL_LIGHTING);
    // GL rejects a point size of zero or less, so such sizes become 1. After the draw the size
    // goes to 3, whatever it was before.
    glPointSize(size > 0 ? size : 1);
    sys3d::DepthBeforeDraw();
    glBegin(GL_POINTS);
    Vertex(point);
    glEnd();
    glPointSize(3);
    return 1;
}

// start is both input and output: it is moved to a pixel centre and then advanced once per dot, so
// on return it stands one step past the last dot and a further call can go on from there. With a
// count of 3 and a step of (1,0,0), a start of (0,0,0) after centring ends as (3,0,0). The early
// returns leave it unchanged.
void SYS_DrawDotLine(short count, Pt3D& start, Pt3D const& step) {
    if (!Ready() || count <= 0) return;
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    if (!gluProject(start.x, start.y, start.z, model, projection, viewport, &wx, &wy, &wz)) return;
    // The horizontal window position of the first dot alone decides here; when it is outside the
    // viewport's width, the whole row is dropped.
    if (wx < viewport[0] || wx > viewport[0] + viewport[2]) return;
    // The dots sit on pixel centres.
    GLdouble mx = 0, my = 0, mz = 0;
    // A window x of 120.7 becomes 120.5. Just the first dot is centred; the others follow at
    // multiples of step, so they keep to pixel centres only where step spans whole pixels. If the
    // conversion fails, start stays as given.
    if (gluUnProject(std::floor(wx) + 0.5, std::floor(wy) + 0.5, wz, model, projection, viewport,
                     &mx, &my, &mz))
        start = Pt3D(mx, my, mz);
    glPointSize(2);
    sys3d::DepthBeforeDraw();
    glBegin(GL_POINTS);
    for (short i = 0; i < count; ++i) {
        Vertex(start);
        start = start + step;
    }
    glEnd();
    glPointSize(3);
}

short SYS_DrawPointBitMap(short kind, Pt3D const& point) {
    if (!Ready()) return 1;
    kxGL_Disable(GL_LIGHTING);
    // GL fixes the bitmap's colour at the moment the raster position is set, which is why lighting
    // goes off before this call. A point that is clipped away makes the position invalid, and
    // glBitmap then draws nothing.
    glRasterPos3d(point.x, point.y, point.z);
    if (kind >= 10 && kind <= 13) {
        const Bitmap& b = kMarkers[kind - 10];
        // Each row is a single byte; under GL's default alignment of 4 it would look for the next
        // row four bytes on.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBitmap(8, b.rows, b.x, b.y, 0, 0, b.bits);
    }
    return 1;
}

// Draws separate triangles: count is the number of corners, not of facets, and vertices, normals
// and colours run in parallel with three values per corner. The depth, lighting and culling state
// is set even when there turns out to be nothing to draw, and it stays set on return.
short SYS_DrawFacetPtr(long count, const float* vertices, const float* normals,
                       const unsigned char* colours, short cull, void*) {
    if (!Ready()) return 0;
    glDepthFunc(GL_LESS);
    kxGL_Enable(GL_DEPTH_TEST);
    kxGL_Enable(GL_COLOR_MATERIAL);
    kxGL_Enable(GL_LIGHTING);
    if (cull || clipMode) {
        kxGL_Enable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        if (!clipMode) glCullFace(GL_BACK);
    } else {
        kxGL_Disable(GL_CULL_FACE);
    }
    // Drops an incomplete last triangle: 11 corners give 11 - 2 = 9, which is three triangles.
    const long corners = count - count % 3;
    if (corners <= 0 || !vertices || !normals) return 1;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glNormalPointer(GL_FLOAT, 0, normals);
    if (colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours);
    }
    glLockArraysEXT(0, static_cast<GLsizei>(corners));
    sys3d::DepthBeforeDraw();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners));
    glUnlockArraysEXT();
    if (colours) {
        glDisableClientState(GL_COLOR_ARRAY);
        // The colour array leaves the current colour undefined.
        sys3d::Color(sys3d::S().lastColor, sys3d::S().alpha);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return 1;
}

// Draws triangles and quads that index shared vertices and normals. mode picks the source of
// normals and colour: 2 computes one normal per facet, 7 sends no normals and uses the background
// colour, and the others read a normal per corner, with 38 adding a colour per vertex if colours
// is given. vertices and normals must both be non-null in every mode, or the call returns 0.
short SYS_DrawFacetPtr(const FacetStruct* facets, long facetCount, DPt3D* vertices,
                       long vertexCount, DPt3D* normals, long normalCount, short normalMode, void*,
                       short mode, const RGB8* colours, short cull) {
    if (!Ready()) return 0;
    sys3d::State& s = sys3d::S();
    glDepthFunc(GL_LEQUAL);
    kxGL_Enable(GL_DEPTH_TEST);
    kxGL_Enable(GL_LIGHTING);
    // The stencil passes of a section cap choose the culled face themselves.
    if (cull || clipMode) {
        kxGL_Enable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        if (!clipMode) glCullFace(GL_BACK);
    } else {
        kxGL_Disable(GL_CULL_FACE);
    }
    kxGL_Enable(GL_COLOR_MATERIAL);
    const bool cornerColours = colours && mode == 38;
    // Corner colours are shown as they are, without shading.
    if (cornerColours) kxGL_Disable(GL_LIGHTING);
    // An earlier call may have left GL on a corner colour or on the red of a broken normal, so the
    // remembered colour is set again before anything is drawn.
    if (gColourReplaced) {
        sys3d::Color(s.lastColor, s.alpha);
        gColourReplaced = false;
    }
    if (facetCount <= 0 || !facets || !vertices || !normals) return 0;
    if (mode == 7) {
        RGB8 back(255, 255, 255);
        SYS_PrefsBackground(&back, nullptr, nullptr);
        sys3d::Color(back, s.alpha);
    }
    // With normalMode 3, a normal that has a positive component along eyeDir is reversed. For an
    // eyeDir of (0,0,1), the normal (0, 0.6, 0.8) has a dot product of 0.8 and is sent as (0,
    // -0.6, -0.8).
    const bool flip = normalMode == 3;
    const Pt3D eyeDir = s.eyeDir;
    auto sendNormal = [&](Pt3D n) {
        if (flip && Dot(n, eyeDir) > 0) n = n.neg();
        Normal(n);
    };
    const bool cornerNormals = mode != 2 && mode != 7;
    GLenum open = 0; // the primitive of the glBegin run in progress
    for (long f = 0; f < facetCount; ++f) {
        const FacetStruct& facet = facets[f];
        // A fourth index of -1 marks a triangle; any other value makes the facet a quad, and that
        // index is then checked like the rest.
        const int n = facet.vertex[3] == -1 ? 3 : 4;
        // Facet lists come from files: an index outside its array skips the facet.
        bool good = true;
        for (int k = 0; k < n && good; ++k) {
            good = facet.vertex[k] >= 0 && facet.vertex[k] < vertexCount;
            if (cornerNormals) good = good && facet.normal[k] >= 0 && facet.normal[k] < normalCount;
        }
        if (!good) continue;
        const GLenum kind = n == 3 ? GL_TRIANGLES : GL_QUADS;
        // Neighbouring facets of the same kind share one glBegin: triangle, triangle, quad,
        // triangle takes three runs. DepthBeforeDraw stands between the runs because GL allows few
        // calls other than vertex data inside one.
        if (open != kind) {
            if (open) glEnd();
            sys3d::DepthBeforeDraw();
            glBegin(kind);
            open = kind;
        }
        if (mode == 2) {
            DPt3D fn = V3TriNormal(vertices[facet.vertex[0]], vertices[facet.vertex[1]],
                                   vertices[facet.vertex[2]]);
            // Facets with next to no area yield a normal near zero, which cannot be lit; setting z
            // to 1 gives them a usable one. A quad takes its normal from its first three corners.
            if (std::fabs(fn.x) < 1e-6f && std::fabs(fn.y) < 1e-6f && std::fabs(fn.z) < 1e-6f)
                fn.z = 1;
            sendNormal(Pt3D(fn));
        }
        for (int k = 0; k < n; ++k) {
            const DPt3D& v = vertices[facet.vertex[k]];
            if (cornerNormals) {
                if (cornerColours) {
                    // Colours go by vertex index, not by normal index, so the array needs an entry
                    // for each vertex the facets use.
                    s.lastColor = colours[facet.vertex[k]];
                    sys3d::Color(s.lastColor, s.alpha);
                    gColourReplaced = true;
                }
                // cn is a reference into the caller's array, so the repair below is lasting: later
                // corners and later calls that use the same entry find (0,0,1) and no longer count
                // it as broken.
                DPt3D& cn = normals[facet.normal[k]];
                if (std::fabs(cn.x) < 1e-6f && std::fabs(cn.y) < 1e-6f && std::fabs(cn.z) < 1e-6f) {
                    // A broken normal shows in red for the rest of the call.
                    cn = DPt3D(0, 0, 1);
                    glColor4ub(255, 10, 10, 128);
                    gColourReplaced = true;
                }
                sendNormal(Pt3D(cn));
            }
            glVertex3f(v.x, v.y, v.z);
        }
    }
    if (open) glEnd();
    return 1;
}

namespace {

// Draws one convex polygon visible from both sides. The culling state is asked from GL and put
// back afterwards, so callers can mix these with culled faces. With a null normal, GL's current
// normal applies.
void Unculled(const Pt3D* corners, int n, const Pt3D* normal) {
    if (!Ready()) return;
    const bool culled = glIsEnabled(GL_CULL_FACE);
    if (culled) glDisable(GL_CULL_FACE);
    sys3d::DepthBeforeDraw();
    glBegin(GL_POLYGON);
    if (normal) Normal(*normal);
    for (int i = 0; i < n; ++i)
        Vertex(corners[i]);
    glEnd();
    if (culled) glEnable(GL_CULL_FACE);
}

// Markers draw lit and opaque with depth writes.
struct MarkerState {
    MarkerState() {
        // The three groups cover what is changed below: lighting and shade model, blending, and
        // the depth mask. The destructor pops them, so a marker function that returns early still
        // restores its caller's state. Create it after Ready, because it needs a current context.
        glPushAttrib(GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
    }
    ~MarkerState() { glPopAttrib(); }
};

} // namespace

void SYS_drawUnculledQuad(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d,
                          const Pt3D* normal) {
    const Pt3D corners[4] = {a, b, c, d};
    Unculled(corners, 4, normal);
}

void SYS_drawUnculledTriangle(Pt3D const& a, Pt3D const& b, Pt3D const& c, const Pt3D* normal) {
    const Pt3D corners[3] = {a, b, c};
    Unculled(corners, 3, normal);
}

// Turns a rim point about the axis in 20 steps of 18 degrees, a full circle, and at each step
// draws one triangle of the base and one of the side. Of radial only the direction counts, and it
// should be perpendicular to the axis for the base to be flat. A zero radial leaves the rim on the
// base point, so nothing can be seen.
void DrawCone(Pt3D const& base, Pt3D const& tip, Pt3D const& radial, double radius) {
    if (!Ready()) return;
    const Pt3D axis = Unit(tip - base);
    const Pt3D bottom = Unit(base - tip);
    Pt3D r = base + WithLength(radial, radius);
    for (int i = 0; i < 20; ++i) {
        const Pt3D next = Rotate(r, base, axis, 18 * kDegree);
        SYS_drawUnculledTriangle(r, next, base, &bottom);
        const Pt3D side = Unit((tip - r) ^ (next - r));
        SYS_drawUnculledTriangle(next, r, tip, &side);
        r = next;
    }
}

long DrawCylinderLine(const Pt3D* points, long count, double radius, const Pt3D* directions) {
    if (!Ready() || radius == 0 || !points || count <= 0) return 0;
    // Without a directions array, every point shares the direction from the first point to the
    // last. A given array needs an entry for each point used, the end of the last segment
    // included.
    const Pt3D common = Unit(points[count - 1] - points[0]);
    auto dir = [&](long i) { return directions ? directions[i] : common; };
    // The last quarter of the points is left off, which gives Draw3DRotateMarker its open arc: 40
    // points make 30 segments. For short lists the limit below decides: 3 points give 3 - 0 = 3,
    // cut to 2.
    long segments = count - count / 4;
    // A segment needs the point after it.
    if (segments > count - 1) segments = count - 1;
    for (long i = 0; i < segments; ++i) {
        const Pt3D d0 = dir(i);
        const Pt3D d1 = dir(i + 1);
        // The cross product is perpendicular to both directions, so one offset starts the ring at
        // either end and the two rings stay in step as they turn. For (1,0,0) and (0,1,0) it
        // points along (0,0,1).
        const Pt3D b = WithLength(d0 ^ d1, radius);
        Pt3D f = points[i] + b;
        Pt3D g = points[i + 1] + b;
        for (int k = 0; k < 20; ++k) {
            const Pt3D f2 = Rotate(f, points[i], Unit(d0), 18 * kDegree);
            const Pt3D g2 = Rotate(g, points[i + 1], Unit(d1), 18 * kDegree);
            // The middle of the ring's edge, seen from the ring's centre, gives a normal that
            // points outward from the tube.
            const Pt3D n = Unit(Mul(f + f2, 0.5) - points[i]);
            SYS_drawUnculledQuad(f, g, g2, f2, &n);
            // The tube is closed at its two outer ends alone: here facing back along the first
            // direction, and below facing forward at the last point.
            if (i == 0) {
                const Pt3D start = d0.neg();
                SYS_drawUnculledTriangle(f, f2, points[0], &start);
            }
            if (i == segments - 1) SYS_drawUnculledTriangle(g, g2, points[i + 1], &d1);
            f = f2;
            g = g2;
        }
    }
    return segments;
}

void Draw3DRotateMarker(Pt3D const& centre, Pt3D const& axis, Pt3D const& radial, double size) {
    if (!Ready() || size == 0) return;
    MarkerState state;
    const Pt3D n = Unit(axis);
    Pt3D p[41];
    p[0] = centre + WithLength(radial, size);
    // 40 steps of 9 degrees close the circle, so p[40] falls back on p[0] up to rounding.
    for (int k = 1; k <= 40; ++k)
        p[k] = Rotate(p[k - 1], centre, n, 9 * kDegree);
    Pt3D t[40];
    // Each tangent is the chord between the two neighbours of a point. p[0] takes p[39] as its
    // predecessor, as p[40] is the same place as p[0].
    t[0] = Unit(p[1] - p[39]);
    for (int k = 1; k < 40; ++k)
        t[k] = Unit(p[k + 1] - p[k - 1]);
    // The tube covers 30 segments of 9 degrees, 270 in all, and so ends at p[30]. The arrowhead
    // starts there and points along that tangent; its base is three times as wide as the tube.
    DrawCylinderLine(p, 40, size / 6, t);
    DrawCone(p[30], p[30] + Mul(t[30], size), p[30] - centre, size / 2);
}

void Draw3DDragMarker(Pt3D const& start, Pt3D const& xAxis, Pt3D const& vector, double size) {
    if (!Ready()) return;
    MarkerState state;
    const Pt3D z = Unit(vector);
    const Pt3D x = Unit(xAxis);
    const Pt3D y = Unit(z ^ x);
    const double length = vector.length();
    // Column by column as GL expects: the x, y and z axes, then the origin at start. The quadrics
    // can then be built along local z, which runs along vector. xAxis should be perpendicular to
    // vector, or the shape is skewed.
    const GLdouble frame[16] = {x.x, x.y, x.z, 0, y.x,     y.y,     y.z,     0,
                                z.x, z.y, z.z, 0, start.x, start.y, start.z, 1};
    GLUquadric* q = gluNewQuadric();
    // Leaving before glPushMatrix keeps the matrix stack balanced.
    if (!q) return;
    glPushMatrix();
    glMultMatrixd(frame);
    gluCylinder(q, size, size, length, 20, 20);
    glTranslated(0, 0, length);
    // The head is added beyond the end of vector: with a length of 10 and a size of 1, the shaft
    // ends at 10 and the tip is at 13.
    gluCylinder(q, 2 * size, 0, 3 * size, 20, 20);
    // A disk faces +z by default; the inside orientation turns its normal back towards the shaft,
    // the side from which the head's base is seen.
    gluQuadricOrientation(q, GLU_INSIDE);
    gluDisk(q, 0, 2 * size, 20, 20);
    glPopMatrix();
    gluDeleteQuadric(q);
}

// ---- Picture textures

bool SYS_3DPictureTexture(uint32_t* name, const unsigned char* rgba, int width, int height,
                          int texW, int texH) {
    if (!Ready() || !name || !rgba || width <= 0 || height <= 0 || texW < width || texH < height)
        return false;
    // A name that is still a texture is just bound, and the pixels passed in are not looked at. To
    // show a changed picture, delete the texture first.
    if (*name && glIsTexture(*name)) {
        glBindTexture(GL_TEXTURE_2D, *name);
        return true;
    }
    GLuint made = 0;
    glGenTextures(1, &made);
    glBindTexture(GL_TEXTURE_2D, made);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter needs mipmaps, and the usual path below loads level 0 alone,
    // which would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The texture may be larger than the picture; the extra texels stay zero and thus transparent.
    // At a width of 100 in a texture of 128, input rows are 400 bytes apart and output rows 512,
    // and the picture ends at s = 100/128 = 0.78125.
    std::vector<unsigned char> texels(size_t(texW) * texH * 4, 0);
    for (int r = 0; r < height; ++r) {
        const unsigned char* in = rgba + size_t(r) * width * 4;
        unsigned char* out = texels.data() + size_t(r) * texW * 4;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // The exact colour (251, 252, 253) serves as the transparent key: its alpha of 0 fails
            // the alpha test in SYS_3DDrawPictureQuad.
            out[3] = (in[0] == 251 && in[1] == 252 && in[2] == 253) ? 0 : in[3];
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The proxy target loads nothing; GL reports a width and height of 0 for it when it cannot
    // take this size. In that case gluBuild2DMipmaps scales the picture to a size that fits.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    GLint pw = 0, ph = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pw);
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &ph);
    if (pw != 0 && ph != 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    } else if (gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, texW, texH, GL_RGBA, GL_UNSIGNED_BYTE,
                                 texels.data()) != 0) {
        // On failure the new texture is freed and *name keeps its old value.
        glDeleteTextures(1, &made);
        return false;
    }
    *name = made;
    return true;
}

void SYS_3DDeleteTexture(uint32_t name) {
    // The caller's own copy of the name is not cleared. Handing it to SYS_3DPictureTexture later
    // makes a new texture, unless GL has given the number out again.
    if (Ready() && name) {
        const GLuint n = name;
        glDeleteTextures(1, &n);
    }
}

// Draws the texture that is bound at the time, so SYS_3DPictureTexture comes first. s and t are
// the texture coordinates of the picture's far edges. If modelPlaced is false, the quad fills the
// viewport and the values in corners are not used, though the pointer must still be non-null.
void SYS_3DDrawPictureQuad(Pt3D const corners[4], double s, double t, bool modelPlaced,
                           bool outline) {
    if (!Ready() || !corners) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT |
                 GL_TEXTURE_BIT);
    glEnable(GL_ALPHA_TEST);
    // Texels are either drawn in full or dropped, with no blending: an alpha of 128 (0.502) passes
    // and 127 (0.498) does not. Dropped texels write no depth either, so what lies behind them can
    // show.
    glAlphaFunc(GL_GREATER, 0.5f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    // Corners 0 UL, 3 UR, 1 LR, 2 LL around the quad.
    const Pt3D overlay[4] = {Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    const Pt3D* c = corners;
    if (!modelPlaced) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        // glPushAttrib does not save matrices, so both stacks are pushed here and popped by hand
        // after the quad.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        c = overlay;
    } else {
        // Right edge direction crossed with up direction: the normal faces the side from which the
        // picture reads the right way round.
        Normal(Unit((c[1] - c[2]) ^ (c[0] - c[2])));
    }
    sys3d::DepthBeforeDraw();
    glBegin(GL_QUADS);
    // t is 0 at the lower corners, so the first row of the pixels given to SYS_3DPictureTexture
    // appears at the bottom.
    glTexCoord2d(0, t);
    Vertex(c[0]);
    glTexCoord2d(s, t);
    Vertex(c[3]);
    glTexCoord2d(s, 0);
    Vertex(c[1]);
    glTexCoord2d(0, 0);
    Vertex(c[2]);
    glEnd();
    if (!modelPlaced) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glPopAttrib();
    // Drawn after glPopAttrib, so the outline has the caller's colour, lighting and depth settings
    // in place of the picture's texture and alpha test.
    if (outline && modelPlaced) {
        sys3d::DepthBeforeDraw();
        glBegin(GL_LINE_LOOP);
        Vertex(c[0]);
        Vertex(c[3]);
        Vertex(c[1]);
        Vertex(c[2]);
        glEnd();
    }
}
