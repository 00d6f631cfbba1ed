// The sorted triangle list: building, splitting, heap sort and the painter's paint.
#include "display/views/trifacets.h"

#include "model/exchange/postscript.h"

#include "display/views/lights.h"
#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/group.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/surfaces/surfutil.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

// Turns shaded entities into a list of small view-space triangles, sorted by depth so that later
// ones paint over earlier ones. An entity's facets are projected, cut into pieces below a size
// limit, appended to one global array, heap-sorted and then lit and drawn. The three globals here
// are that list: the array, the number in use and the room allocated. A build must start the list,
// add, and sort before reading, and starting again discards what was there.
TriFacet* FacetPtr = nullptr;
long NumFacets = 0;
long MAXFACETS = 0;

namespace {

// Serves both as the least area and the least edge length, in view units, that a piece needs to be
// kept.
constexpr double kTiny = 1e-6;
constexpr double kSplit = 0.05; // of the view window's width

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Mid(Pt3D const& a, Pt3D const& b) {
    return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// Doubles the room, from 0 to 1, 2, 4 and so on; with no array yet, realloc acts as malloc. On
// failure the old array and its capacity stay valid, which is why the globals are set only after
// the check. Success may move the array, so pointers into it don't survive a Store.
bool Grow() {
    const long want = std::max(1L, MAXFACETS * 2);
    void* p = std::realloc(FacetPtr, size_t(want) * sizeof(TriFacet));
    if (!p) return false;
    FacetPtr = static_cast<TriFacet*>(p);
    MAXFACETS = want;
    return true;
}

bool Inside(ViewClass const* v, Pt3D const& p) {
    return p.x >= v->viewMin.x && p.x <= v->viewMax.x && p.y >= v->viewMin.y && p.y <= v->viewMax.y;
}

// Whether the piece's box misses the window: none of its pieces could lie inside.
bool BoxMisses(ViewClass const* v, Pt3D const p[3]) {
    const double lx = std::min({p[0].x, p[1].x, p[2].x}), hx = std::max({p[0].x, p[1].x, p[2].x});
    const double ly = std::min({p[0].y, p[1].y, p[2].y}), hy = std::max({p[0].y, p[1].y, p[2].y});
    return hx < v->viewMin.x || lx > v->viewMax.x || hy < v->viewMin.y || ly > v->viewMax.y;
}

// Assigns every field, because the array comes from malloc or realloc and no constructor has run
// on the slot.
void Store(Pt3D const p[3], DPt3D const& normal, RGB8 colour, short edges) {
    if (NumFacets >= MAXFACETS && !Grow()) return; // the list keeps what it has
    TriFacet& t = FacetPtr[NumFacets++];
    t.x0 = p[0].x;
    t.y0 = p[0].y;
    t.x1 = p[1].x;
    t.y1 = p[1].y;
    t.x2 = p[2].x;
    t.y2 = p[2].y;
    t.depth = (p[0].z + p[1].z + p[2].z) / 3.0;
    t.normal = normal;
    t.colour = colour;
    t.edges = edges;
}

// Cuts at the edge midpoints into four half-size triangles until no edge exceeds the limit. In a
// window 200 wide the limit is 10, so a longest edge of 35 goes to 17.5 and then 8.75: two levels,
// at most 16 pieces. Small pieces let one mean depth stand for the whole piece when sorting.
void Split(ViewClass const* v, Pt3D const p[3], DPt3D const& normal, RGB8 colour, short edges) {
    const double e01 = V3Dist2Pts(p[0], p[1]), e12 = V3Dist2Pts(p[1], p[2]),
                 e20 = V3Dist2Pts(p[2], p[0]);
    const double area = 0.5 * ((p[1] - p[0]) ^ (p[2] - p[0])).length();
    if (area < kTiny || e01 < kTiny || e12 < kTiny || e20 < kTiny) return;
    const double limit = kSplit * (v->viewMax.x - v->viewMin.x);
    if (e01 > limit || e12 > limit || e20 > limit) {
        // Stops the recursion early, so a large triangle reaching far outside the window isn't cut
        // up there for nothing.
        if (BoxMisses(v, p)) return;
        const Pt3D m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m20 = Mid(p[2], p[0]);
        const Pt3D pieces[4][3] = {
            {p[0], m01, m20}, {m01, p[1], m12}, {m12, p[2], m20}, {m01, m12, m20}};
        for (auto const& q : pieces)
            Split(v, q, normal, colour, edges);
        return;
    }
    // Clipping works by whole pieces: one with any corner outside is dropped, not trimmed. Corners
    // exactly on the border count as inside.
    if (Inside(v, p[0]) && Inside(v, p[1]) && Inside(v, p[2])) Store(p, normal, colour, edges);
}

// Restores the max-heap below root, looking only at slots before end. Equal depths stop the
// descent, and the sort doesn't preserve the order of equal triangles.
void SiftDown(long root, long end) {
    for (;;) {
        long child = 2 * root + 1;
        if (child >= end) return;
        if (child + 1 < end && FacetPtr[child + 1].depth > FacetPtr[child].depth) ++child;
        if (!(FacetPtr[child].depth > FacetPtr[root].depth)) return;
        std::swap(FacetPtr[root], FacetPtr[child]);
        root = child;
    }
}

bool Displayable(EntData* e) {
    // Without a layer list, every layer counts as visible.
    return e && !e->m_flags.deleted && e->m_flags.shown &&
           (!layerlist || layerlist->IsVisible(e->m_flags.layerId));
}

bool Faceted(EntData* e) {
    const unsigned char t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_ASURF || t == ENT_MESH;
}

} // namespace

void RENDER_FreeFacets() {
    std::free(FacetPtr);
    FacetPtr = nullptr;
    NumFacets = 0;
    MAXFACETS = 0;
}

bool RENDER_StartFacets(long capacity) {
    RENDER_FreeFacets();
    // Zero capacity is a success with no array; the first Store then allocates through Grow.
    if (capacity <= 0) return true;
    FacetPtr = static_cast<TriFacet*>(std::malloc(size_t(capacity) * sizeof(TriFacet)));
    if (!FacetPtr) return false;
    MAXFACETS = capacity;
    return true;
}

void AddOneFacet(Pt3D const points[3], DPt3D normal, RGB8 colour, short edges, bool topLevel) {
    ViewClass const* v = curview;
    if (!v) return;
    Pt3D p[3] = {points[0], points[1], points[2]};
    if (topLevel) {
        // The normal must be taken before ModToView overwrites the corners, since lighting later
        // works in model space.
        normal = DPt3D(V3TriNormal(p[0], p[1], p[2]));
        v->ModToView(3, p, 0);
        if (!Inside(v, p[0]) && !Inside(v, p[1]) && !Inside(v, p[2])) return;
    }
    Split(v, p, normal, colour, edges);
}

bool AddFacet3(Pt3D const points[3], short, RGB8 colour, short edges) {
    // The empty normal is only a placeholder: the top-level call computes the real one.
    AddOneFacet(points, DPt3D(), colour, edges, true);
    return true;
}

void AddEntityFacets(EntData* e, RGB8 colour, short mode) {
    if (!e || !curview) return;
    if (e->m_flags.type == ENT_GROUP) {
        // Groups nest to any depth, and the outermost colour and mode reach every member.
        for (EntData* child : GROUP_Members(e))
            AddEntityFacets(child, colour, mode);
        return;
    }
    if (!Faceted(e)) return;
    FacetStruct* facets = nullptr;
    long nv = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
    SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    if (!facets || !verts) return;
    const bool solid = e->m_flags.type == ENT_SOLID;
    const short edges = e->m_flags.type == ENT_MESH && (mode == 4 || mode == 6) ? 1 : 0;
    Pt3D const& view = curview->viewNorm;
    auto vertex = [&](int32_t i) { return i >= 0 && i < nv ? Pt3D(verts[i]) : Pt3D(); };
    auto away = [&](int32_t i) {
        // A missing normal counts as not facing away, so the facet is kept.
        if (!norms || i < 0 || i >= nn) return false;
        return Dot(Pt3D(norms[i]), view) > 0;
    };
    for (long k = 0; k < nf; ++k) {
        FacetStruct const& f = facets[k];
        // Only solids lose their back faces, and only when all three corner normals point away, so
        // facets on the silhouette remain.
        if (solid && away(f.normal[0]) && away(f.normal[1]) && away(f.normal[2])) continue;
        const Pt3D a[3] = {vertex(f.vertex[0]), vertex(f.vertex[1]), vertex(f.vertex[2])};
        AddFacet3(a, 0, colour, edges);
        // A fourth index of zero or more marks a quad, added as corners 0, 1, 2 and then 2, 3, 0.
        if (f.vertex[3] >= 0) {
            const Pt3D b[3] = {a[2], vertex(f.vertex[3]), a[0]};
            AddFacet3(b, 0, colour, edges);
        }
    }
}

void SortTriFacet() {
    const long n = NumFacets;
    if (n < 2 || !FacetPtr) return;
    // Builds the heap from the last parent up. With 5 triangles that is slot 1, whose children are
    // 3 and 4.
    for (long i = n / 2 - 1; i >= 0; --i)
        SiftDown(i, n);
    for (long end = n - 1; end > 0; --end) {
        // Moves the largest remaining depth behind the shrinking heap, which leaves the array
        // ascending.
        std::swap(FacetPtr[0], FacetPtr[end]);
        SiftDown(0, end);
    }
}

short RENDER_SortFacets(EntData* e, long capacity, TriFacet** out, long* count) {
    // Cleared first, so a failed build hands back a null list and a zero count.
    if (out) *out = nullptr;
    if (count) *count = 0;
    if (!RENDER_StartFacets(std::max(1L, capacity))) return 0;
    RGB8 c = e ? e->Color() : RGB8();
    if (c == RGB8(0, 0, 0) || c == RGB8(255, 255, 255)) c = RGB8(128, 128, 128);
    // Mode 5 leaves edges off, as only 4 and 6 turn them on for meshes.
    AddEntityFacets(e, c, 5);
    SortTriFacet();
    if (out) *out = FacetPtr;
    if (count) *count = NumFacets;
    return 1;
}

void RENDER_PaintFacets(short mode) {
    ViewClass const* v = curview;
    if (!v || !thelist) return;
    LIGHT_SetLights(0);
    const bool printing = globals && globals->m_printing;
    long total = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Displayable(e)) continue;
        long nv = 0, nf = 0, nn = 0;
        const unsigned char type = e->m_flags.type;
        const unsigned char level = e->m_flags.resolution;
        if (printing && (type == ENT_SOLID || type == ENT_ASURF) && (level < 3 || level > 5)) {
            // Paper gets at least the middle resolution; the finer facets stay afterwards.
            e->m_flags.resolution = 3;
            // Only the facet count is wanted here, so the array pointers are null.
            SURFU_GetFacetPtr(e, nullptr, &nv, &nf, &nn, nullptr, nullptr, 1);
            e->m_flags.resolution = level;
        } else {
            SURFU_GetFacetPtr(e, nullptr, &nv, &nf, &nn, nullptr, nullptr, 2);
        }
        total += nf;
    }
    // Twice the facet count, as each may be a quad giving two triangles. Splitting can need more,
    // which Grow supplies.
    if (!RENDER_StartFacets(std::max(1L, 2 * total))) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Displayable(e) || (e->m_flags.type != ENT_GROUP && !Faceted(e))) continue;
        if (printing && e->m_flags.ownerViewId != 0) continue;
        AddEntityFacets(e, e->Color(), mode);
    }
    SortTriFacet();
    const Pt3D toEye = v->viewNorm.neg();
    for (long i = 0; i < NumFacets; ++i) {
        TriFacet const& t = FacetPtr[i];
        RGBFloat base;
        base.Set(t.colour);
        if (t.colour == RGB8(0, 0, 0)) base.red = base.green = base.blue = 0.5;
        short wx[3], wy[3];
        v->ViewToWin(t.x0, t.y0, 0, &wx[0], &wy[0]);
        v->ViewToWin(t.x1, t.y1, 0, &wx[1], &wy[1]);
        v->ViewToWin(t.x2, t.y2, 0, &wx[2], &wy[2]);
        Pt3D point;
        // Takes the piece back to model space, where its normal lies, using the first corner with
        // the mean depth.
        v->ViewToMod(t.x0, t.y0, t.depth, &point.x, &point.y, &point.z);
        Pt3D normal(t.normal);
        // Turns the normal towards the viewer, so a surface seen from behind is lit like its
        // front.
        if (Dot(normal, toEye) < 0) normal = normal.neg();
        RGBFloat lit;
        TEXTURE_CalcRGB(point, normal, toEye, base, &lit);
        RGB8 c;
        c.Set(lit);
        // PostScript receives view coordinates, while the screen call below takes window pixels.
        if (globals && globals->m_postScript)
            PS_DrawTriangle(c, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
        G2D_DrawTriangle(c, wx[0], wy[0], wx[1], wy[1], wx[2], wy[2]);
        if (t.edges) {
            G2D_line2d(wx[0], wy[0], wx[1], wy[1]);
            G2D_line2d(wx[1], wy[1], wx[2], wy[2]);
            G2D_line2d(wx[2], wy[2], wx[0], wy[0]);
        }
    }
    RENDER_FreeFacets();
}
