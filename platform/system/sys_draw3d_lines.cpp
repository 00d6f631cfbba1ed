// Thin solid lines of a 3D frame painted on the pixels the 2D path paints for them: each segment
// is mapped, clipped and rounded as the view's own mapping does it (in double precision, in a
// geometry shader) and filled with the pixels of the 2D path's line walk (in a fragment shader),
// so that a repaint through GL shows a wireframe exactly as the window's own update showed it.
// Strips queue up and go to GL in one draw before anything else of the frame is drawn.

#include "platform/system/sys_draw3d.h"

#include "foundation/applog/msglog.h"
#include "platform/system/sys_draw3d_state.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One end of a queued segment: the model point, its colour and pen.
struct LineVertex {
    double x, y, z;
    unsigned char rgba[4];
    uint32_t pen;
};
static_assert(sizeof(LineVertex) == 32, "vertices are packed");

// A kept vertex whose model point is a float offset from the kept strips' origin that gives the
// point back exactly (the shader adds it in double precision): most of a drawing made on a grid
// keeps two of these in the room of one wide vertex and a fraction.
struct CompactVertex {
    float x, y, z;
    unsigned char rgba[4];
    uint32_t pen;
};
static_assert(sizeof(CompactVertex) == 20, "vertices are packed");

// A compact vertex at the origin's depth, as every point of a plan drawn at one height is: the
// offset the shader reads has no third component, which GL gives as 0.
struct FlatVertex {
    float x, y;
    unsigned char rgba[4];
    uint32_t pen;
};
static_assert(sizeof(FlatVertex) == 16, "vertices are packed");

// The view's mapping and clipper of DSP_ClipVector and ViewClass::ViewToWin, the same operations
// in the same order; `precise` keeps the compiler from fusing them.
const char* kVertexShader = R"(#version 450 compatibility
layout(location = 0) in vec4 aColour;
layout(location = 1) in dvec3 aPos;
layout(location = 2) in uint aPen;
layout(location = 3) in vec3 aOffset;
uniform bool uCompact;
uniform dvec3 uOrigin;
uniform dmat4 uView;
uniform double uEye;
uniform dvec3 uMin;
uniform dvec3 uMax;
uniform bool uDepthClip;
out dvec3 vView;
flat out int vCode;
out vec4 vColour;
flat out int vPen;
out float vDepth;
int OutCode(dvec3 p) {
    int c = 0;
    if (p.x < uMin.x) c |= 1;
    if (p.x > uMax.x) c |= 2;
    if (p.y < uMin.y) c |= 4;
    if (p.y > uMax.y) c |= 8;
    if (uDepthClip) {
        if (p.z < uMin.z) c |= 16;
        if (p.z > uMax.z) c |= 32;
    }
    return c;
}
void main() {
    precise dvec3 p = aPos;
    if (uCompact) p = uOrigin + dvec3(aOffset);
    precise double w = p.x * uView[0][3] + p.y * uView[1][3] + p.z * uView[2][3] + uView[3][3];
    precise double x = p.x * uView[0][0] + p.y * uView[1][0] + p.z * uView[2][0] + uView[3][0];
    precise double y = p.x * uView[0][1] + p.y * uView[1][1] + p.z * uView[2][1] + uView[3][1];
    precise double z = p.x * uView[0][2] + p.y * uView[1][2] + p.z * uView[2][2] + uView[3][2];
    if (w != 1.0 && abs(w) >= 1e-7) {
        precise double k = 1.0 / w;
        x *= k;
        y *= k;
        z *= k;
    }
    if (uEye > 0.0) {
        precise double cx = (uMin.x + uMax.x) / 2.0, cy = (uMin.y + uMax.y) / 2.0;
        precise double zd = z - uEye;
        if (zd < -0.001) {
            precise double px = (cx * z - uEye * x) / zd;
            precise double py = (cy * z - uEye * y) / zd;
            x = px;
            y = py;
        }
    }
    vView = dvec3(x, y, z);
    vCode = OutCode(vView);
    vColour = aColour;
    vPen = int(aPen);
    vec4 c = gl_ModelViewProjectionMatrix * vec4(vec3(p), 1.0);
    vDepth = c.w != 0.0 ? c.z / c.w : 0.0;
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

const char* kGeometryShader = R"(#version 450 compatibility
// A vertex's pen: its width in pixels, and a flag on a segment's first point when the segment
// continues the one before it in its strip.
const int kPenMask = 0xFFFF;
const int kContinues = 0x10000;
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
in dvec3 vView[];
flat in int vCode[];
in vec4 vColour[];
flat in int vPen[];
in float vDepth[];
uniform dvec3 uMin;
uniform dvec3 uMax;
uniform bool uDepthClip;
uniform dvec2 uScale;
uniform ivec2 uEdge;
uniform ivec4 uViewport;
uniform int uHeight;
uniform bool uDepth;
uniform bool uSkipRepeats;
flat out ivec4 gEnds;
flat out vec4 gColour;
flat out int gPen;
int OutCode(dvec3 p) {
    int c = 0;
    if (p.x < uMin.x) c |= 1;
    if (p.x > uMax.x) c |= 2;
    if (p.y < uMin.y) c |= 4;
    if (p.y > uMax.y) c |= 8;
    if (uDepthClip) {
        if (p.z < uMin.z) c |= 16;
        if (p.z > uMax.z) c |= 32;
    }
    return c;
}
int Short(double v) {
    if (v > 32735.0) return 32735;
    if (v < -32736.0) return -32736;
    return clamp(int(v), -16000, 16000);
}
ivec2 Pixel(dvec3 p) {
    precise double tx = (p.x - uMin.x) * uScale.x + 0.5;
    precise double ty = (p.y - uMin.y) * uScale.y + 0.5;
    precise double wx = double(uEdge.x) + tx;
    precise double wy = double(uEdge.y) - ty;
    return ivec2(Short(wx), Short(wy));
}
void main() {
    dvec3 a = vView[0], b = vView[1];
    int ca = vCode[0], cb = vCode[1];
    for (int pass = 0; pass < 9 && (ca | cb) != 0; ++pass) {
        if ((ca & cb) != 0) return;
        bool first = ca != 0;
        int c = first ? ca : cb;
        precise dvec3 d = b - a;
        precise double t;
        dvec3 q;
        if ((c & 8) != 0) {
            t = d.y != 0.0 ? (uMax.y - a.y) / d.y : 0.0;
            q = a + t * d;
            q.y = uMax.y;
        } else if ((c & 4) != 0) {
            t = d.y != 0.0 ? (uMin.y - a.y) / d.y : 0.0;
            q = a + t * d;
            q.y = uMin.y;
        } else if ((c & 2) != 0) {
            t = d.x != 0.0 ? (uMax.x - a.x) / d.x : 0.0;
            q = a + t * d;
            q.x = uMax.x;
        } else if ((c & 1) != 0) {
            t = d.x != 0.0 ? (uMin.x - a.x) / d.x : 0.0;
            q = a + t * d;
            q.x = uMin.x;
        } else if ((c & 32) != 0) {
            t = d.z != 0.0 ? (uMax.z - a.z) / d.z : 0.0;
            q = a + t * d;
            q.z = uMax.z;
        } else {
            t = d.z != 0.0 ? (uMin.z - a.z) / d.z : 0.0;
            q = a + t * d;
            q.z = uMin.z;
        }
        if (first) {
            a = q;
            ca = OutCode(a);
        } else {
            b = q;
            cb = OutCode(b);
        }
    }
    if ((ca | cb) != 0) return;
    ivec2 p1 = Pixel(a), p2 = Pixel(b);
    // A segment within one pixel that continues its strip from a point in the view paints
    // only that pixel, which the segment before it painted as its end in the same colour.
    if (uSkipRepeats && (vPen[0] & kContinues) != 0 && vCode[0] == 0 && p1 == p2) return;
    // A band around the segment that holds every pixel its pen paints; the fragments decide.
    int penPixels = vPen[0] & kPenMask;
    float pen = float(penPixels), m = pen + 1.0;
    vec2 A = vec2(p1), B = vec2(p2);
    float zA = vDepth[0], zB = vDepth[1];
    vec2 c[4];
    float z[4];
    if (abs(p2.x - p1.x) >= abs(p2.y - p1.y)) {
        if (A.x > B.x) {
            vec2 s = A; A = B; B = s;
            float u = zA; zA = zB; zB = u;
        }
        float k = B.x != A.x ? (B.y - A.y) / (B.x - A.x) : 0.0;
        float l = A.x - 1.0, r = B.x + pen + 1.0;
        float yl = A.y + (l - A.x) * k, yr = A.y + (r - A.x) * k;
        c[0] = vec2(l, yl - m); c[1] = vec2(l, yl + m + pen);
        c[2] = vec2(r, yr - m); c[3] = vec2(r, yr + m + pen);
        z[0] = z[1] = zA; z[2] = z[3] = zB;
    } else {
        if (A.y > B.y) {
            vec2 s = A; A = B; B = s;
            float u = zA; zA = zB; zB = u;
        }
        float k = (B.x - A.x) / (B.y - A.y);
        float t = A.y - 1.0, u = B.y + pen + 1.0;
        float xt = A.x + (t - A.y) * k, xb = A.x + (u - A.y) * k;
        c[0] = vec2(xt - m, t); c[1] = vec2(xt + m + pen, t);
        c[2] = vec2(xb - m, u); c[3] = vec2(xb + m + pen, u);
        z[0] = z[1] = zA; z[2] = z[3] = zB;
    }
    for (int i = 0; i < 4; ++i) {
        // Window pixels (rows down) to the framebuffer's (rows up), then to clip space.
        vec2 f = vec2(c[i].x, float(uHeight) - c[i].y);
        vec2 n = (f - vec2(uViewport.xy)) / vec2(uViewport.zw) * 2.0 - 1.0;
        gl_Position = vec4(n, uDepth ? z[i] : 0.0, 1.0);
        gEnds = ivec4(p1, p2);
        gColour = vColour[0];
        gPen = penPixels;
        EmitVertex();
    }
    EndPrimitive();
}
)";

// The 2D path's walk from (x1, y1) to (x2, y2): per step of the longer axis the nearest pixel of
// the shorter one, a tie going towards the end; a pen of p pixels paints the p x p square below
// and right of each, rows joined into one span from the first to the last pen over them.
const char* kFragmentShader = R"(#version 450 compatibility
flat in ivec4 gEnds;
flat in vec4 gColour;
flat in int gPen;
uniform int uHeight;
// The columns of row j (0 to the shorter extent) of the walk, as steps from its start.
ivec2 RowSpan(int adx, int ady, int j) {
    if (adx < ady) {
        int m = (2 * j * adx + ady) / (2 * ady);
        return ivec2(m, m);
    }
    if (ady == 0) return ivec2(0, adx);
    int lo = j == 0 ? 0 : ((2 * j - 1) * adx + 2 * ady - 1) / (2 * ady);
    int hi = min(adx, ((2 * j + 1) * adx + 2 * ady - 1) / (2 * ady) - 1);
    return ivec2(lo, hi);
}
void main() {
    int px = int(gl_FragCoord.x);
    int py = uHeight - 1 - int(gl_FragCoord.y);
    int x1 = gEnds.x, y1 = gEnds.y, x2 = gEnds.z, y2 = gEnds.w;
    int adx = abs(x2 - x1), ady = abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    if (gPen == 1) {
        if (adx >= ady) {
            int k = (px - x1) * sx;
            if (k < 0 || k > adx) discard;
            int m = adx == 0 ? 0 : (2 * k * ady + adx) / (2 * adx);
            if (py != y1 + sy * m) discard;
        } else {
            int k = (py - y1) * sy;
            if (k < 0 || k > ady) discard;
            if (px != x1 + sx * ((2 * k * adx + ady) / (2 * ady))) discard;
        }
        gl_FragColor = gColour;
        return;
    }
    int yMin = min(y1, y2), yMax = max(y1, y2);
    int ra = max(yMin, py - gPen + 1), rc = min(yMax, py);
    if (ra > rc) discard;
    ivec2 a = RowSpan(adx, ady, (ra - y1) * sy), c = RowSpan(adx, ady, (rc - y1) * sy);
    int xa0 = x1 + sx * a.x, xa1 = x1 + sx * a.y, xc0 = x1 + sx * c.x, xc1 = x1 + sx * c.y;
    int x0 = min(min(xa0, xa1), min(xc0, xc1));
    int xe = max(max(xa0, xa1), max(xc0, xc1)) + gPen;
    if (px < x0 || px >= xe) discard;
    gl_FragColor = gColour;
}
)";

// Pens wider than this are drawn by GL itself.
constexpr short kWidestPen = 16;
// On a segment's first point: the segment continues the one before it in its strip (the
// geometry shader's kContinues).
constexpr uint32_t kContinues = 0x10000;

// A run of segments to draw: from the frame's queue, or from the kept strips (those kept in
// this frame, which count as drawn, or before) of the wide or the compact store.
enum class From : unsigned char { Queue, Fresh, Kept };
struct Item {
    From from;
    bool compact;
    uint32_t first, count; // vertices
};

// One a kept entity, so packed: its flags share a word with its count, and its box is held in
// half floats, which only decides what may be left out of a frame.
struct KeptRecord {
    uint32_t first = 0;
    uint32_t count : 30 = 0;
    uint32_t live : 1 = 0;
    uint32_t compact : 1 = 0;
    // The box of its model points from the kept boxes' origin, rounded outwards.
    uint16_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};
static_assert(sizeof(KeptRecord) == 20, "a kept record is packed");
// A record's vertices fit its count.
constexpr size_t kMostKeptVertices = (size_t(1) << 30) - 1;

// Half floats: a sign, 5 bits of exponent (15 the bias), 10 of fraction.
constexpr uint16_t kHalfSign = 0x8000, kHalfInfinity = 0x7C00, kHalfLargest = 0x7BFF;

// By its bits, as every frame reads every kept box.
double FromHalf(uint16_t h) {
    constexpr uint32_t kExponent = 0x7C00u << 13;
    uint32_t bits = uint32_t(h & 0x7FFF) << 13;
    const uint32_t exponent = bits & kExponent;
    bits += (127 - 15) << 23;
    float f;
    if (exponent == kExponent) {
        bits += (128 - 16) << 23; // infinity (or not a number)
        std::memcpy(&f, &bits, 4);
    } else if (exponent == 0) {
        // A subnormal: the fraction scaled by the float of an exponent one more, less it.
        bits += 1 << 23;
        std::memcpy(&f, &bits, 4);
        f -= 6.103515625e-05f; // 2^-14
    } else {
        std::memcpy(&f, &bits, 4);
    }
    return h & kHalfSign ? -double(f) : double(f);
}

// The largest half float at or below a (0 or more), and the smallest at or above.
uint16_t MagnitudeDown(double a) {
    if (a >= 65504) return kHalfLargest;
    if (a < std::ldexp(1.0, -14)) return uint16_t(std::floor(std::ldexp(a, 24)));
    int k = 0;
    std::frexp(a, &k); // a is 2^(k - 1) and a fraction
    const double fraction = std::ldexp(a, 1 - k) - 1;
    return uint16_t(((k - 1 + 15) << 10) | int(std::floor(std::ldexp(fraction, 10))));
}
uint16_t MagnitudeUp(double a) {
    if (a > 65504) return kHalfInfinity;
    const uint16_t h = MagnitudeDown(a);
    return FromHalf(h) < a ? uint16_t(h + 1) : h;
}

// The half float at or below v, and at or above: what is not a number reaches infinity.
uint16_t HalfDown(double v) {
    if (std::isnan(v)) return kHalfSign | kHalfInfinity;
    return v >= 0 ? MagnitudeDown(v) : uint16_t(kHalfSign | MagnitudeUp(-v));
}
uint16_t HalfUp(double v) {
    if (std::isnan(v)) return kHalfInfinity;
    return v >= 0 ? MagnitudeUp(v) : uint16_t(kHalfSign | MagnitudeDown(-v));
}

// One GL buffer of kept records' vertices, filled as strips are kept and uploaded before they
// are first drawn.
template <typename V> struct KeptStore {
    GLuint vao = 0, buffer = 0;
    size_t capacity = 0, used = 0, uploaded = 0; // vertices
    // Kept since the last upload: the strips kept go here alone, and the frame draws them from
    // the buffer once they are sent, in pieces as they come.
    std::vector<V> pending;
};

struct Lines {
    bool tried = false;
    GLuint program = 0;
    GLuint vao = 0, buffer = 0;
    GLint uView = -1, uEye = -1, uMin = -1, uMax = -1, uDepthClip = -1, uScale = -1, uEdge = -1,
          uViewport = -1, uHeight = -1, uDepth = -1, uCompact = -1, uOrigin = -1, uSkipRepeats = -1;
    std::vector<LineVertex> queued;
    std::vector<Item> items; // the frame's runs in the order drawn
    // The frame's mapping and where its pixels are.
    Sys3DPixelMapping mapping;
    int height = 0;
    int viewport[4] = {0, 0, 0, 0};
    bool depth = false; // the frame's lines take depth (shaded modes)
    bool stippled = false;
    // The kept strips: records whose points are compact exactly go to the compact store, the
    // others to the wide one. The compact store is flat while every point lies at its origin's
    // depth; the flat and the deep one are never both in use.
    KeptStore<LineVertex> wide;
    KeptStore<CompactVertex> compact;
    KeptStore<FlatVertex> flat;
    bool flatMode = true;
    double origin[3] = {0, 0, 0}; // the compact store's, set by its first point
    bool originSet = false;
    double boxOrigin[3] = {0, 0, 0}; // the records' boxes', set by the first
    bool boxOriginSet = false;
    size_t keptLive = 0;             // vertices
    std::vector<KeptRecord> records; // id - 1
    std::vector<uint32_t> freeIds;
    bool keeping = false, spoiled = false;
    bool compactMode = true;  // records are kept compact until one cannot be
    bool keepCompact = false; // the record being kept is in the compact store
    size_t keepFrom = 0;      // where the record being kept starts in its store's pending
    double keepLo[3] = {0, 0, 0}, keepHi[3] = {0, 0, 0}; // the box of its points so far
    bool keepBoxed = false;
    Sys3DLineCounts counts, last; // this frame's and the last frame's
    // The frame's counts of the triangles the bands sent to the rasterizer, one a flush; read
    // when the last frame's counts are asked for.
    std::vector<GLuint> queries, lastQueries;
    bool statistics = false; // the driver counts what the geometry shader emits
};

Lines& L() {
    static Lines l;
    return l;
}

uint32_t& Generation() {
    static uint32_t generation = 1;
    return generation;
}

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        MSGLOG_AddWarningMsg((std::string("3D lines: shader not compiled: ") + log).c_str(),
                             __FILE__, __LINE__);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The vertex layout of a buffer in a vertex array.
template <typename V> void Attributes(GLuint vao, GLuint buffer) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The colour is attribute 0 in both layouts: a compatibility context draws nothing
    // without that array.
    glVertexAttribPointer(0, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, rgba)));
    glEnableVertexAttribArray(0);
    if constexpr (std::is_same_v<V, LineVertex>) {
        glVertexAttribLPointer(1, 3, GL_DOUBLE, sizeof(V), nullptr);
        glEnableVertexAttribArray(1);
    } else {
        glVertexAttribPointer(3, std::is_same_v<V, FlatVertex> ? 2 : 3, GL_FLOAT, GL_FALSE,
                              sizeof(V), nullptr);
        glEnableVertexAttribArray(3);
        // The wide point unused, but from an array: the driver fetches a disabled double
        // attribute wrongly. One element for every vertex, the buffer's first bytes.
        glVertexAttribLPointer(1, 3, GL_DOUBLE, 0, nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(1);
    }
    glVertexAttribIPointer(2, 1, GL_UNSIGNED_INT, sizeof(V),
                           reinterpret_cast<void*>(offsetof(V, pen)));
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Appends a run to the frame's list, joined to the run before when it continues it.
void AddItem(From from, bool compact, uint32_t first, uint32_t count) {
    std::vector<Item>& items = L().items;
    if (count == 0) return;
    if (!items.empty() && items.back().from == from && items.back().compact == compact &&
        items.back().first + items.back().count == first) {
        items.back().count += count;
        return;
    }
    items.push_back(Item{from, compact, first, count});
}

LineVertex Wide(CompactVertex const& c) {
    const Lines& l = L();
    LineVertex v;
    v.x = l.origin[0] + double(c.x);
    v.y = l.origin[1] + double(c.y);
    v.z = l.origin[2] + double(c.z);
    std::memcpy(v.rgba, c.rgba, sizeof v.rgba);
    v.pen = c.pen;
    return v;
}
LineVertex Wide(FlatVertex const& c) {
    const Lines& l = L();
    LineVertex v;
    v.x = l.origin[0] + double(c.x);
    v.y = l.origin[1] + double(c.y);
    v.z = l.origin[2] + 0.0;
    std::memcpy(v.rgba, c.rgba, sizeof v.rgba);
    v.pen = c.pen;
    return v;
}
LineVertex Wide(LineVertex const& v) {
    return v;
}

// The compact store's pending vertices, in the form it has.
size_t CompactPending() {
    const Lines& l = L();
    return l.flatMode ? l.flat.pending.size() : l.compact.pending.size();
}

// The float offset from the origin that gives `value` back bit for bit, or false.
bool Offset(double value, double origin, float* offset) {
    const float f = float(value - origin);
    const double back = origin + double(f);
    if (std::memcmp(&back, &value, sizeof value) != 0) return false;
    *offset = f;
    return true;
}

// Moves the runs of the record being kept, from where it starts in a store's pending vertices,
// to the end of `into` (the frame's queue, or the wide store's pending), as runs of `to`.
template <typename V>
void MoveRecord(KeptStore<V>& store, bool compact, std::vector<LineVertex>& into, From to,
                size_t base) {
    Lines& l = L();
    const size_t from = store.uploaded + l.keepFrom;
    std::vector<Item>& items = l.items;
    size_t i = items.size();
    while (i > 0 && items[i - 1].from == From::Fresh && items[i - 1].compact == compact &&
           items[i - 1].first + items[i - 1].count > from)
        --i;
    for (size_t k = i; k < items.size(); ++k) {
        Item& item = items[k];
        if (item.first < from) {
            // Joined to the record before: that part stays.
            const uint32_t keep = uint32_t(from - item.first);
            items.insert(items.begin() + long(k) + 1,
                         Item{From::Fresh, compact, uint32_t(from), item.count - keep});
            items[k].count = keep;
            continue;
        }
        const auto at = store.pending.begin() + long(item.first - store.uploaded);
        const uint32_t moved = uint32_t(into.size());
        for (auto v = at; v != at + item.count; ++v)
            into.push_back(Wide(*v));
        item = Item{to, false, uint32_t(base + moved), item.count};
    }
    store.pending.resize(l.keepFrom);
}

// The record being kept cannot be kept (something of it is drawn by GL itself): what it queued
// so far moves from the kept strips to the frame's queue, its runs with it.
void Spoil() {
    Lines& l = L();
    if (!l.keeping || l.spoiled) return;
    l.spoiled = true;
    if (l.keepCompact && l.flatMode)
        MoveRecord(l.flat, true, l.queued, From::Queue, 0);
    else if (l.keepCompact)
        MoveRecord(l.compact, true, l.queued, From::Queue, 0);
    else
        MoveRecord(l.wide, false, l.queued, From::Queue, 0);
}

template <typename V> void Release(KeptStore<V>& k) {
    if (k.buffer) glDeleteBuffers(1, &k.buffer);
    if (k.vao) glDeleteVertexArrays(1, &k.vao);
    k = KeptStore<V>{};
}

// What a store sent to its buffer, read back.
template <typename V> std::vector<V> Sent(KeptStore<V> const& k) {
    std::vector<V> sent(k.uploaded);
    if (k.uploaded) {
        glBindBuffer(GL_COPY_READ_BUFFER, k.buffer);
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, GLsizeiptr(k.uploaded * sizeof(V)), sent.data());
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
    }
    return sent;
}

// Moves every vertex of a store to the pending vertices of the store `to`, empty until now, in
// place: the records and runs keep their places. The record being kept starts further on in
// the pending ones.
template <typename V, typename W, typename F>
void MoveStore(KeptStore<V>& from, KeptStore<W>& to, F convert) {
    const std::vector<V> sent = Sent(from);
    to.pending.clear();
    to.pending.reserve(from.uploaded + from.pending.size());
    for (V const& v : sent)
        to.pending.push_back(convert(v));
    for (V const& v : from.pending)
        to.pending.push_back(convert(v));
    to.used = from.used;
    to.uploaded = 0;
    L().keepFrom += from.uploaded;
    Release(from);
}

// The record being kept has a point the compact store cannot hold exactly: everything kept moves
// to the wide store, in place, where the rest goes too. One store at a time keeps the runs of a
// frame long.
void Widen() {
    Lines& l = L();
    auto wide = [](auto const& v) { return Wide(v); };
    if (l.flatMode)
        MoveStore(l.flat, l.wide, wide);
    else
        MoveStore(l.compact, l.wide, wide);
    for (KeptRecord& r : l.records)
        r.compact = 0;
    for (Item& item : l.items)
        item.compact = false;
    l.compactMode = l.keepCompact = false;
}

// The record being kept has a point off the flat store's depth that the compact store holds
// exactly: the flat store's vertices move to the compact one, in place.
void Deepen() {
    Lines& l = L();
    MoveStore(l.flat, l.compact, [](FlatVertex const& f) {
        CompactVertex c;
        c.x = f.x;
        c.y = f.y;
        c.z = 0;
        std::memcpy(c.rgba, f.rgba, sizeof c.rgba);
        c.pen = f.pen;
        return c;
    });
    l.flatMode = false;
}

// Sends what a store kept since the last upload to its buffer, which grows by doubling (its
// content copied within GL).
template <typename V> bool Upload(KeptStore<V>& k) {
    if (k.uploaded == k.used) return true;
    if (k.used > k.capacity) {
        size_t capacity = k.capacity ? k.capacity : 1 << 16;
        while (capacity < k.used)
            capacity *= 2;
        GLuint grown = 0;
        glGenBuffers(1, &grown);
        glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(capacity * sizeof(V)), nullptr,
                     GL_STATIC_DRAW);
        if (glGetError() != GL_NO_ERROR) {
            glDeleteBuffers(1, &grown);
            MSGLOG_AddWarningMsg("3D lines: no room for the kept strips", __FILE__, __LINE__);
            return false;
        }
        if (k.buffer && k.uploaded) {
            glBindBuffer(GL_COPY_READ_BUFFER, k.buffer);
            glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0,
                                GLsizeiptr(k.uploaded * sizeof(V)));
            glBindBuffer(GL_COPY_READ_BUFFER, 0);
        }
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        if (k.buffer) glDeleteBuffers(1, &k.buffer);
        k.buffer = grown;
        k.capacity = capacity;
        if (!k.vao) glGenVertexArrays(1, &k.vao);
        Attributes<V>(k.vao, k.buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, k.buffer);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(k.uploaded * sizeof(V)),
                    GLsizeiptr(k.pending.size() * sizeof(V)), k.pending.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    k.uploaded = k.used;
    k.pending.clear();
    return true;
}

bool UploadKept() {
    Lines& l = L();
    // A wide buffer left from strips forgotten.
    if (l.compactMode && l.wide.used == 0 && l.wide.buffer) Release(l.wide);
    if (l.compactMode && l.flatMode && l.compact.used == 0 && l.compact.buffer) Release(l.compact);
    const bool wide = Upload(l.wide);
    const bool flat = Upload(l.flat);
    return Upload(l.compact) && wide && flat;
}

// Whether every point of a record lies beyond one edge of the frame's view, a pixel clear of
// it, where the geometry shader would drop each of its segments: only while the mapping is
// affine (no perspective), which keeps every point's view position within the mapped box.
bool OutsideTheView(KeptRecord const& r) {
    const Sys3DPixelMapping& m = L().mapping;
    const double* a = m.matrix;
    if (!m.valid || m.eyeDistance > 0 || a[3] != 0 || a[7] != 0 || a[11] != 0 || a[15] != 1 ||
        !(m.xScale > 0) || !(m.yScale > 0))
        return false;
    double c[3] = {0, 0, 0}, h[3] = {0, 0, 0};
    const double* origin = L().boxOrigin;
    // A view along z (a plan) does not read the depths.
    const int axes = a[8] == 0 && a[9] == 0 ? 2 : 3;
    for (int k = 0; k < axes; ++k) {
        const double lo = FromHalf(r.lo[k]), hi = FromHalf(r.hi[k]);
        c[k] = origin[k] + (lo + hi) / 2;
        h[k] = (hi - lo) / 2;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const double v = c[0] * a[axis] + c[1] * a[4 + axis] + c[2] * a[8 + axis] + a[12 + axis];
        const double reach = h[0] * std::fabs(a[axis]) + h[1] * std::fabs(a[4 + axis]) +
                             h[2] * std::fabs(a[8 + axis]);
        const double pixel = 1 / (axis == 0 ? m.xScale : m.yScale);
        if (!std::isfinite(v) || !std::isfinite(reach)) return false;
        if (v + reach < m.viewMin[axis] - pixel || v - reach > m.viewMax[axis] + pixel) return true;
    }
    return false;
}

// Kept strips go to GL in pieces of this many vertices: a first paint of a big drawing holds
// no second copy of them.
constexpr size_t kUploadPiece = 1 << 15;

// The program, made once for the context; false where the driver cannot make it, and the
// frame's lines are then GL's own.
bool Program() {
    Lines& l = L();
    if (l.tried) return l.program != 0;
    l.tried = true;
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint gs = vs ? Compile(GL_GEOMETRY_SHADER, kGeometryShader) : 0;
    const GLuint fs = gs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        if (gs) glDeleteShader(gs);
        while (glGetError() != GL_NO_ERROR) {
        }
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, gs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(gs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        MSGLOG_AddWarningMsg("3D lines: shader program not linked", __FILE__, __LINE__);
        return false;
    }
    l.program = p;
    l.uView = glGetUniformLocation(p, "uView");
    l.uEye = glGetUniformLocation(p, "uEye");
    l.uMin = glGetUniformLocation(p, "uMin");
    l.uMax = glGetUniformLocation(p, "uMax");
    l.uDepthClip = glGetUniformLocation(p, "uDepthClip");
    l.uScale = glGetUniformLocation(p, "uScale");
    l.uEdge = glGetUniformLocation(p, "uEdge");
    l.uViewport = glGetUniformLocation(p, "uViewport");
    l.uHeight = glGetUniformLocation(p, "uHeight");
    l.uDepth = glGetUniformLocation(p, "uDepth");
    l.uCompact = glGetUniformLocation(p, "uCompact");
    l.uOrigin = glGetUniformLocation(p, "uOrigin");
    l.uSkipRepeats = glGetUniformLocation(p, "uSkipRepeats");
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !l.statistics; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        l.statistics = name && std::strcmp(name, "GL_ARB_pipeline_statistics_query") == 0;
    }
    glGenVertexArrays(1, &l.vao);
    glGenBuffers(1, &l.buffer);
    Attributes<LineVertex>(l.vao, l.buffer);
    return true;
}

bool ClipPlanesOn() {
    for (int i = 0; i < 6; ++i)
        if (glIsEnabled(GL_CLIP_PLANE0 + i)) return true;
    return false;
}

// Whether the frame's strips go through the program; a strip's own pen decides it too.
bool FrameUsable() {
    const sys3d::State& s = sys3d::S();
    const Lines& l = L();
    if (!s.available || !s.inFrame || !l.mapping.valid || l.stippled || clipMode) return false;
    if (s.antiAlias) return false;
    // Clip planes cut GL's own primitives only; the queue is empty when they are switched.
    if (l.items.empty() && ClipPlanesOn()) return false;
    return Program();
}

// Whether a strip drawn now goes through the program.
bool Usable() {
    return sys3d::S().lastLineWidth <= kWidestPen && FrameUsable();
}

// Whether a strip's points fit a compact store: exactly, exactly but off a flat store's depth,
// or not exactly.
enum class Fit { Yes, Raised, No };

// Puts the strip's segments in the compact store's pending vertices, with the run to draw them,
// when they fit; otherwise leaves both as they were.
template <typename V, typename P>
Fit PutCompact(KeptStore<V>& store, const P* points, long count, LineVertex const& v) {
    const Lines& l = L();
    std::vector<V>& into = store.pending;
    const size_t first = into.size();
    V c{};
    std::memcpy(c.rgba, v.rgba, sizeof c.rgba);
    Fit fit = Fit::Yes;
    auto put = [&](P const& p, bool continues) {
        float z = 0;
        if (!Offset(double(p.x), l.origin[0], &c.x) || !Offset(double(p.y), l.origin[1], &c.y) ||
            !Offset(double(p.z), l.origin[2], &z)) {
            fit = Fit::No;
            return false;
        }
        if constexpr (std::is_same_v<V, FlatVertex>) {
            if (z != 0) {
                fit = Fit::Raised;
                return false;
            }
        } else {
            c.z = z;
        }
        c.pen = continues ? v.pen | kContinues : v.pen;
        into.push_back(c);
        return true;
    };
    bool fits = true;
    if (count == 1) fits = put(points[0], false) && put(points[0], false);
    for (long i = 0; fits && i + 1 < count; ++i)
        fits = put(points[i], i > 0) && put(points[i + 1], false);
    if (!fits) {
        into.resize(first);
        return fit;
    }
    AddItem(From::Fresh, true, uint32_t(store.uploaded + first), uint32_t(into.size() - first));
    return Fit::Yes;
}

template <typename P> bool Queue(const P* points, long count) {
    if (!points || count <= 0 || !Usable()) return false;
    const sys3d::State& s = sys3d::S();
    Lines& l = L();
    LineVertex v{};
    v.rgba[0] = s.lastColor.red;
    v.rgba[1] = s.lastColor.green;
    v.rgba[2] = s.lastColor.blue;
    v.rgba[3] = s.alpha;
    v.pen = uint32_t(s.lastLineWidth > 0 ? s.lastLineWidth : 1);
    // A strip kept goes to the kept strips alone, and the frame draws it from there.
    const bool keep = l.keeping && !l.spoiled;
    if (keep)
        for (long i = 0; i < count; ++i) {
            const double p[3] = {double(points[i].x), double(points[i].y), double(points[i].z)};
            for (int k = 0; k < 3; ++k) {
                if (!l.keepBoxed || p[k] < l.keepLo[k]) l.keepLo[k] = p[k];
                if (!l.keepBoxed || p[k] > l.keepHi[k]) l.keepHi[k] = p[k];
            }
            l.keepBoxed = true;
        }
    if (keep && l.keepCompact) {
        if (!l.originSet) {
            l.origin[0] = std::floor(double(points[0].x));
            l.origin[1] = std::floor(double(points[0].y));
            l.origin[2] = std::floor(double(points[0].z));
            if (std::isfinite(l.origin[0]) && std::isfinite(l.origin[1]) &&
                std::isfinite(l.origin[2]))
                l.originSet = true;
        }
        Fit fit = l.originSet ? Fit::Yes : Fit::No;
        if (fit == Fit::Yes && l.flatMode) {
            fit = PutCompact(l.flat, points, count, v);
            if (fit == Fit::Yes) return true;
            if (fit == Fit::Raised) {
                Deepen();
                fit = Fit::Yes;
            }
        }
        if (fit == Fit::Yes && !l.flatMode && PutCompact(l.compact, points, count, v) == Fit::Yes)
            return true;
        Widen();
    }
    std::vector<LineVertex>& into = keep ? l.wide.pending : l.queued;
    const size_t first = into.size();
    const uint32_t pen = v.pen;
    auto put = [&](P const& p, bool continues) {
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.pen = continues ? pen | kContinues : pen;
        into.push_back(v);
    };
    if (count == 1) {
        put(points[0], false);
        put(points[0], false);
    } else {
        for (long i = 0; i + 1 < count; ++i) {
            put(points[i], i > 0);
            put(points[i + 1], false);
        }
    }
    const uint32_t n = uint32_t(into.size() - first);
    if (keep)
        AddItem(From::Fresh, false, uint32_t(l.wide.uploaded + first), n);
    else
        AddItem(From::Queue, false, uint32_t(first), n);
    return true;
}

} // namespace

namespace sys3d {

void BeginFrameLines(Sys3DPixelMapping const& mapping, int height, const int viewport[4],
                     bool depth) {
    Lines& l = L();
    l.queued.clear();
    l.items.clear();
    l.keeping = false;
    l.counts = Sys3DLineCounts{};
    l.mapping = mapping;
    l.height = height;
    std::memcpy(l.viewport, viewport, sizeof l.viewport);
    l.depth = depth;
    // Among faces the frame's own depth range clips; the 2D path's cut in depth is a
    // wireframe's.
    if (depth) l.mapping.depthClip = false;
    l.stippled = false;
}

void SetLinesStippled(bool on) {
    L().stippled = on;
}

bool QueueExactStrip(const Pt3D* points, long count) {
    return Queue(points, count);
}

bool QueueExactStrip(const DPt3D* points, long count) {
    return Queue(points, count);
}

bool LinesQueued() {
    return !L().items.empty();
}

void SpoilKeeping() {
    Spoil();
}

void FlushLines() {
    Lines& l = L();
    // A record still being kept has runs in the kept buffer that are not sent yet.
    Spoil();
    if (l.items.empty() || !S().available || !l.program || !UploadKept()) {
        l.queued.clear();
        l.items.clear();
        return;
    }
    const Sys3DPixelMapping& m = l.mapping;
    glUseProgram(l.program);
    glUniformMatrix4dv(l.uView, 1, GL_FALSE, m.matrix);
    glUniform1d(l.uEye, m.eyeDistance);
    glUniform3d(l.uMin, m.viewMin[0], m.viewMin[1], m.viewMin[2]);
    glUniform3d(l.uMax, m.viewMax[0], m.viewMax[1], m.viewMax[2]);
    glUniform1i(l.uDepthClip, m.depthClip ? 1 : 0);
    glUniform2d(l.uScale, m.xScale, m.yScale);
    glUniform2i(l.uEdge, m.left, m.bottom);
    glUniform4i(l.uViewport, l.viewport[0], l.viewport[1], l.viewport[2], l.viewport[3]);
    glUniform1i(l.uHeight, l.height);
    glUniform1i(l.uDepth, l.depth ? 1 : 0);
    glUniform3d(l.uOrigin, l.origin[0], l.origin[1], l.origin[2]);
    glUniform1i(l.uCompact, 0);
    // A segment painted again over its own pixel changes it only where colours blend or depth
    // decides.
    glUniform1i(l.uSkipRepeats, !l.depth && !glIsEnabled(GL_BLEND) ? 1 : 0);
    // The bands are polygons, which GL would cull, offset or outline as faces; a wireframe is
    // painted in the order drawn, as the 2D path paints it.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (!l.depth) glDisable(GL_DEPTH_TEST);
    sys3d::DepthBeforeDraw();
    if (!l.queued.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, l.buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(l.queued.size() * sizeof(LineVertex)),
                     l.queued.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    GLuint query = 0;
    if (l.statistics) glGenQueries(1, &query);
    if (query) {
        glBeginQuery(GL_GEOMETRY_SHADER_PRIMITIVES_EMITTED_ARB, query);
        l.queries.push_back(query);
    }
    GLuint bound = 0;
    bool compact = false;
    for (const Item& item : l.items) {
        const bool kept = item.from != From::Queue;
        const GLuint vao = !kept           ? l.vao
                           : !item.compact ? l.wide.vao
                           : l.flatMode    ? l.flat.vao
                                           : l.compact.vao;
        if (vao != bound) glBindVertexArray(bound = vao);
        if (item.compact != compact) glUniform1i(l.uCompact, (compact = item.compact) ? 1 : 0);
        glDrawArrays(GL_LINES, GLint(item.first), GLsizei(item.count));
        (item.from == From::Kept ? l.counts.keptSegments : l.counts.drawnSegments) +=
            item.count / 2;
        ++l.counts.draws;
    }
    if (query) glEndQuery(GL_GEOMETRY_SHADER_PRIMITIVES_EMITTED_ARB);
    glBindVertexArray(0);
    glUseProgram(0);
    glPopAttrib();
    l.items.clear();
    // A big queue leaves neither its copy nor the driver's behind.
    if (l.queued.size() > kUploadPiece) {
        glBindBuffer(GL_ARRAY_BUFFER, l.buffer);
        glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    l.queued.clear();
    if (l.queued.capacity() > kUploadPiece) std::vector<LineVertex>().swap(l.queued);
}

void EndFrameLines() {
    FlushLines();
    Lines& l = L();
    l.mapping.valid = false;
    l.keeping = false;
    UploadKept();
    // Sent, the kept vertices need no copy of ours between frames: most frames keep nothing.
    if (l.wide.pending.empty()) std::vector<LineVertex>().swap(l.wide.pending);
    if (l.compact.pending.empty()) std::vector<CompactVertex>().swap(l.compact.pending);
    if (l.flat.pending.empty()) std::vector<FlatVertex>().swap(l.flat.pending);
    l.last = l.counts;
    if (!l.lastQueries.empty())
        glDeleteQueries(GLsizei(l.lastQueries.size()), l.lastQueries.data());
    l.lastQueries.swap(l.queries);
    l.queries.clear();
}

void ReleaseLines() {
    Lines& l = L();
    if (l.program) glDeleteProgram(l.program);
    if (l.buffer) glDeleteBuffers(1, &l.buffer);
    if (l.vao) glDeleteVertexArrays(1, &l.vao);
    Release(l.wide);
    Release(l.compact);
    Release(l.flat);
    for (std::vector<GLuint>* q : {&l.queries, &l.lastQueries})
        if (!q->empty()) glDeleteQueries(GLsizei(q->size()), q->data());
    l = Lines{};
    ++Generation();
}

} // namespace sys3d

// ---- Kept strips

short SYS_3DKeepBegin() {
    Lines& l = L();
    // The pen of the strip before does not decide: the record's own strips are checked each.
    if (!sys3d::S().inFrame || l.depth || !FrameUsable()) return 0;
    l.keeping = true;
    l.spoiled = false;
    l.keepCompact = l.compactMode;
    l.keepFrom = l.compactMode ? CompactPending() : l.wide.pending.size();
    l.keepBoxed = false;
    return 1;
}

uint32_t SYS_3DKeepEnd() {
    Lines& l = L();
    if (!l.keeping) return 0;
    l.keeping = false;
    // A spoiled record's strips went to the frame's queue.
    if (l.spoiled) return 0;
    const bool compact = l.keepCompact;
    const size_t n = (compact ? CompactPending() : l.wide.pending.size()) - l.keepFrom;
    if (n > kMostKeptVertices) {
        // Drawn from the frame's queue instead.
        l.keeping = true;
        Spoil();
        l.keeping = false;
        return 0;
    }
    uint32_t id = 0;
    if (!l.freeIds.empty()) {
        id = l.freeIds.back();
        l.freeIds.pop_back();
    } else {
        l.records.emplace_back();
        id = uint32_t(l.records.size());
    }
    KeptRecord& r = l.records[id - 1];
    size_t& used = !compact ? l.wide.used : l.flatMode ? l.flat.used : l.compact.used;
    r.first = uint32_t(used);
    r.count = uint32_t(n);
    r.live = 1;
    r.compact = compact ? 1 : 0;
    if (!l.boxOriginSet && l.keepBoxed) {
        for (int k = 0; k < 3; ++k)
            l.boxOrigin[k] = std::isfinite(l.keepLo[k]) ? std::floor(l.keepLo[k]) : 0;
        l.boxOriginSet = true;
    }
    for (int k = 0; k < 3; ++k) {
        const double lo = l.keepBoxed ? l.keepLo[k] : 0, hi = l.keepBoxed ? l.keepHi[k] : 0;
        r.lo[k] = HalfDown(lo - l.boxOrigin[k]);
        r.hi[k] = HalfUp(hi - l.boxOrigin[k]);
    }
    used += n;
    l.keptLive += n;
    if (l.wide.pending.size() + l.compact.pending.size() + l.flat.pending.size() >= kUploadPiece)
        UploadKept();
    return id;
}

bool SYS_3DDrawKept(uint32_t id) {
    Lines& l = L();
    // Kept strips carry their own pens.
    if (id == 0 || id > l.records.size() || !l.records[id - 1].live || l.depth || !FrameUsable())
        return false;
    const KeptRecord& r = l.records[id - 1];
    if (OutsideTheView(r)) {
        l.counts.keptSegments += r.count / 2;
        l.counts.culledSegments += r.count / 2;
        return true;
    }
    AddItem(From::Kept, r.compact, r.first, r.count);
    return true;
}

bool SYS_3DKeptOutsideView(uint32_t id) {
    const Lines& l = L();
    return id != 0 && id <= l.records.size() && l.records[id - 1].live && !l.depth &&
           FrameUsable() && OutsideTheView(l.records[id - 1]);
}

void SYS_3DForgetKept(uint32_t id) {
    Lines& l = L();
    if (id == 0 || id > l.records.size() || !l.records[id - 1].live) return;
    KeptRecord& r = l.records[id - 1];
    r.live = 0;
    l.keptLive -= r.count;
    l.freeIds.push_back(id);
}

void SYS_3DForgetAllKept() {
    Lines& l = L();
    // What the frame drew so far from the kept strips is painted before they go.
    if (!l.items.empty() && sys3d::S().inFrame) sys3d::FlushLines();
    ++Generation();
    l.records.clear();
    l.freeIds.clear();
    l.wide.pending.clear();
    l.compact.pending.clear();
    l.flat.pending.clear();
    l.wide.used = l.wide.uploaded = l.compact.used = l.compact.uploaded = l.keptLive = 0;
    l.flat.used = l.flat.uploaded = 0;
    l.originSet = l.boxOriginSet = false;
    l.compactMode = l.flatMode = true;
    // A frame still drawing kept runs would find them gone.
    l.items.erase(std::remove_if(l.items.begin(), l.items.end(),
                                 [](Item const& i) { return i.from != From::Queue; }),
                  l.items.end());
    l.keeping = false;
}

uint32_t SYS_3DKeptGeneration() {
    return Generation();
}

bool SYS_3DKeptFragmented() {
    const Lines& l = L();
    const size_t used = l.wide.used + l.compact.used + l.flat.used;
    return used > (1u << 16) && used > 2 * l.keptLive;
}

size_t SYS_3DKeptBytes() {
    const Lines& l = L();
    return l.wide.capacity * sizeof(LineVertex) + l.compact.capacity * sizeof(CompactVertex) +
           l.flat.capacity * sizeof(FlatVertex);
}

Sys3DLineCounts SYS_3DLastFrameLines() {
    Lines& l = L();
    Sys3DLineCounts counts = l.last;
    if (!sys3d::S().available) return counts;
    for (GLuint query : l.lastQueries) {
        GLuint triangles = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
        // Two triangles a band.
        counts.bandSegments += long(triangles / 2);
    }
    return counts;
}
