// The shaded display of solids, modeler surfaces and meshes from their facets.
#include "display/views/rndfacets.h"

#include "display/views/falsecolor.h"
#include "display/views/surfanal.h"
#include "display/views/viewdecor.h"
#include "display/views/viewrepaint.h"
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/system/sys_memory.h"
#include "model/annotations/group.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/cplane.h"
#include "model/entities/entfacets.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <vector>

namespace {

// Draws solids, modeler surfaces and meshes from a triangle cache kept in the entity or straight
// from their facets, and paints a whole view around them. RND_EntFacets picks the way: DrawCached
// refreshes the facets, rebuilds a stale cache and sends flat float arrays, while DrawPerFace
// hands over facets with their indices. RND_3DLib collects the visible bodies, opens a frame,
// draws bodies and then lines, and closes it. RND_EntFacets draws nothing unless globals->m_draw3D
// is set, so a painter has to set it around its drawing.
short gForceCached = -1;

// The cache is part of the entity, so callers must not free it or keep the pointer longer than the
// entity lives. RND_EntFacets takes null as nothing to draw.
TriangleCache* CacheOf(EntData* e) {
    switch (e ? e->m_flags.type : 0) {
    case ENT_SOLID:
        return &static_cast<SolidClass*>(e)->data.Facets.Triangles();
    case ENT_ASURF:
        return &static_cast<ASurfClass*>(e)->m_facets.Triangles();
    case ENT_MESH:
        return &static_cast<MeshClass*>(e)->m_triangles;
    default:
        return nullptr;
    }
}

// A pinned answer wins, then a cache that is already filled, whose memory is spent anyway; free
// memory is asked for last. The shift turns bytes into whole MiB, so 225.9 MiB counts as 225 and
// says no, while 226 says yes.
bool UseCached(EntData* e, TriangleCache* cache) {
    if (gForceCached >= 0) return gForceCached != 0;
    if (cache && cache->Count() > 0) return true;
    unsigned long physical = 0;
    return (SYS_CheckMem(&physical) >> 20) > 225;
}

// A normal too short to point anywhere becomes (0, 0, 1), in the source too.
DPt3D& Fixed(DPt3D& n) {
    // The components are tested one by one: (1e-7, 0, 0) becomes (0, 0, 1), while (2e-6, 0, 0) is
    // kept and not scaled. Writing through the reference lets the per-face way find the mended
    // normal as well.
    if (std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && std::fabs(n.z) < 1e-6f)
        n = DPt3D(0, 0, 1);
    return n;
}

// Both arrays grow by three floats together, so an offset into verts is valid in norms too. Nine
// floats make a triangle.
void Append(TriangleCache& c, const DPt3D& v, const DPt3D& n) {
    c.verts.insert(c.verts.end(), {v.x, v.y, v.z});
    c.norms.insert(c.norms.end(), {n.x, n.y, n.z});
}

// A fourth vertex of -1 marks a triangle, whose fourth corner is then not looked at; any other
// negative value there makes the facet unusable. AppendFacets and DrawSolidFace must share this
// test, or the walk over the facets and the cached corners would drift apart.
bool Usable(const FacetStruct& f, long nv, long nn) {
    const int corners = f.vertex[3] != -1 ? 4 : 3;
    for (int k = 0; k < corners; ++k)
        if (f.vertex[k] < 0 || f.vertex[k] >= nv || f.normal[k] < 0 || f.normal[k] >= nn)
            return false;
    return true;
}

// Appends the facets' triangles, a quadrilateral as (0, 1, 2) and (2, 3, 0). Facets with a
// corner outside the arrays are left out.
void AppendFacets(TriangleCache& c, const FacetStruct* facets, long nf, DPt3D* verts, long nv,
                  DPt3D* norms, long nn) {
    static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
    static const int kTri[3] = {0, 1, 2};
    for (long i = 0; i < nf; ++i) {
        const FacetStruct& f = facets[i];
        if (!Usable(f, nv, nn)) continue;
        const bool quad = f.vertex[3] != -1;
        const int* order = quad ? kQuad : kTri;
        // A quadrilateral adds 6 corners, 18 floats to each array, and a triangle 9. DrawSolidFace
        // steps through the cache in these strides.
        for (int k = 0; k < (quad ? 6 : 3); ++k)
            Append(c, verts[f.vertex[order[k]]], Fixed(norms[f.normal[order[k]]]));
    }
}

// Empties the cache first, since everything after it appends. An entity without a face list leaves
// the cache empty, so Stale asks for a build again at the next draw.
void Build(EntData* e, TriangleCache& c) {
    c.Free();
    if (e->m_flags.type == ENT_MESH) {
        MeshClass* m = static_cast<MeshClass*>(e);
        // Nine floats a facet is exact for triangles; a mesh with quadrilaterals grows past it.
        c.verts.reserve(m->m_facets.size() * 9);
        c.norms.reserve(m->m_facets.size() * 9);
        AppendFacets(c, m->m_facets.data(), long(m->m_facets.size()), m->m_vertices.data(),
                     long(m->m_vertices.size()), m->m_normals.data(), long(m->m_normals.size()));
        // The mark that Stale compares with the mesh; the pointer is not read through there. With
        // 12 facets and 8 vertices the size is 12 ^ (8 << 24) = 134217740.
        c.source = m->m_facets.data();
        c.sourceSize = m->m_facets.size() ^ (m->m_vertices.size() << 24);
        return;
    }
    FaceListClass* list = e->GetFaceList();
    if (!list) return;
    // Counted beforehand so that the appends below seldom have to move the arrays.
    long total = 0;
    for (long i = 0; i < list->NumFaces(); ++i)
        total += list->NumFacetsIndex(i);
    c.verts.reserve(size_t(total) * 9);
    c.norms.reserve(size_t(total) * 9);
    for (long i = 0; i < list->NumFaces(); ++i) {
        // Offsets are in floats and are taken before the face is appended. Faces of 2 triangles
        // and 1 triangle give 0, 18 and the closing 27 pushed after the loop, so face i is the
        // range from entry i up to entry i + 1. A face whose facets were all left out keeps its
        // place as an empty range.
        c.faceStart.push_back(c.Count());
        const FacetStruct* facets = list->FacePtrIndex(i);
        bool quads = false;
        for (long j = 0; j < list->NumFacetsIndex(i) && !quads; ++j)
            quads = facets[j].vertex[3] != -1;
        // One flag per face, in step with faceStart; the search above stops at the first
        // quadrilateral.
        c.faceQuads.push_back(quads ? 1 : 0);
        AppendFacets(c, facets, list->NumFacetsIndex(i), list->VertPtrIndex(i),
                     list->NumVertsIndex(i), list->NormPtrIndex(i), list->NumNormsIndex(i));
    }
    c.faceStart.push_back(c.Count());
}

// A mesh is compared with the mark left by its build. A solid or surface counts as current while
// its cache holds anything, so code that changes its facets has to empty the cache.
bool Stale(EntData* e, const TriangleCache& c) {
    if (c.Count() == 0) return true;
    if (e->m_flags.type != ENT_MESH) return false;
    const MeshClass* m = static_cast<const MeshClass*>(e);
    return c.source != m->m_facets.data() ||
           c.sourceSize != (m->m_facets.size() ^ (m->m_vertices.size() << 24));
}

// Every normal turned to face the viewer.
void FaceViewer(TriangleCache& c) {
    if (!curview) return;
    const Pt3D& d = curview->viewNorm;
    const float dx = float(d.x), dy = float(d.y), dz = float(d.z);
    float* n = c.norms.data();
    for (size_t i = 0; i + 2 < c.norms.size(); i += 3) {
        // viewNorm points away from the eye, so a positive product means that the normal does too.
        // With viewNorm (0, 0, -1) a normal (0, 0, -1) gives 1 and becomes (0, 0, 1); one at right
        // angles gives 0 and stays. The cache itself is changed, which is why DrawCached repeats
        // this at each draw for the view of the moment.
        if (n[i] * dx + n[i + 1] * dy + n[i + 2] * dz > 0) {
            n[i] = -n[i];
            n[i + 1] = -n[i + 1];
            n[i + 2] = -n[i + 2];
        }
    }
}

short Cull() {
    return globals && globals->m_renderFlags ? 1 : 0;
}

// One face of a solid from its cached corners [from, to): a quadrilateral is drawn as (2, 3, 0)
// first, then (0, 1, 2), so the faces that hold one are drawn from a reordered copy (the build
// marks them, so a paint looks at no facet of the others).
void DrawSolidFace(const TriangleCache& c, long from, long to, FaceListClass* list, long face,
                   short cull, EntData* e) {
    // A face that is unmarked, or has no mark, goes out directly from the cache without a copy.
    // from and to count floats, hence the division by 3 for corners.
    if (size_t(face) >= c.faceQuads.size() || !c.faceQuads[size_t(face)]) {
        SYS_DrawFacetPtr((to - from) / 3, c.verts.data() + from, c.norms.data() + from, nullptr,
                         cull, e);
        return;
    }
    // Static so that their storage is reused from face to face; two threads must not draw through
    // here at once.
    static std::vector<float> verts, norms;
    verts.clear();
    norms.clear();
    const FacetStruct* facets = list->FacePtrIndex(face);
    const long nf = list->NumFacetsIndex(face);
    const long nv = list->NumVertsIndex(face), nn = list->NumNormsIndex(face);
    // Nine floats from each array, which is one triangle.
    auto copy = [&](long at) {
        verts.insert(verts.end(), c.verts.begin() + at, c.verts.begin() + at + 9);
        norms.insert(norms.end(), c.norms.begin() + at, c.norms.begin() + at + 9);
    };
    long at = from;
    for (long j = 0; j < nf; ++j) {
        // The build left these facets out of the cache, so they must not move the offset either.
        if (!Usable(facets[j], nv, nn)) continue;
        const bool quad = facets[j].vertex[3] != -1;
        // Stops when the facets would run past the cached range, so the copy stays inside this
        // face.
        if (at + (quad ? 18 : 9) > to) break;
        // For a quadrilateral at offset 0, floats 9 to 17 are copied first and 0 to 8 after them;
        // the offset then moves on to 18.
        if (quad) copy(at + 9);
        copy(at);
        at += quad ? 18 : 9;
    }
    SYS_DrawFacetPtr(long(verts.size()) / 3, verts.data(), norms.data(), nullptr, cull, e);
}

// The solid's colour of a face: its own from the colour map, else the solid's pen colour.
void FaceColour(SolidClass* s, long pos, RGB8 pen, short mode) {
    // The colour map is keyed by face id, not by position in the list. The colour is put into the
    // solid because RND_SetColor reads it from there, so callers must save the pen first and
    // restore it after the last face.
    FaceListClass* list = s->GetFaceList();
    const auto it = s->data.FaceColors.find(list->GetFaceId(pos));
    s->Color(it == s->data.FaceColors.end() ? pen : it->second);
    RND_SetColor(mode, 0, s);
}

long DrawCached(EntData* e, short mode) {
    const unsigned char type = e->m_flags.type;
    const short normalMode = SetNormalMode(e);
    RND_SetColor(mode, 0, e);
    // Facets come first: both the staleness test and the build read what this call leaves in the
    // entity.
    UpdateFacets(e);
    TriangleCache& c = *CacheOf(e);
    if (Stale(e, c)) Build(e, c);
    if (type != ENT_SOLID && normalMode == 3) FaceViewer(c);
    if (type == ENT_SOLID) {
        SolidClass* s = static_cast<SolidClass*>(e);
        // Kept because FaceColour overwrites the solid's colour in the loop below; it is put back
        // after the last face.
        const RGB8 pen = s->Color();
        const short cull = Cull();
        // Written as i + 1 < size, since size() - 1 would wrap round to a huge number for an empty
        // vector.
        for (size_t i = 0; i + 1 < c.faceStart.size(); ++i) {
            const long from = c.faceStart[i], to = c.faceStart[i + 1];
            if (to <= from) continue;
            FaceColour(s, long(i), pen, mode);
            DrawSolidFace(c, from, to, s->GetFaceList(), long(i), cull, e);
        }
        s->Color(pen);
    } else if (c.Count() > 0) {
        SYS_DrawFacetPtr(c.Count() / 3, c.verts.data(), c.norms.data(), nullptr, 0, e);
    }
    // Counts triangles, so a quadrilateral counts as 2 here but as 1 in DrawPerFace.
    return c.Count() / 9;
}

// Draws without touching the cache, so no triangle arrays are built when memory is short. The
// normal rule, 2 or 3, goes along with the draw call in place of the rewriting that FaceViewer
// does. The return value counts the facets handed over.
long DrawPerFace(EntData* e, short mode) {
    const unsigned char type = e->m_flags.type;
    if (type == ENT_MESH) {
        MeshClass* m = static_cast<MeshClass*>(e);
        RND_SetColor(mode, 0, e);
        SYS_DrawFacetPtr(m->m_facets.data(), long(m->m_facets.size()), m->m_vertices.data(),
                         long(m->m_vertices.size()), m->m_normals.data(), long(m->m_normals.size()),
                         RenderOptions.flipNormals ? 3 : 2, e, mode, nullptr, 0);
        return long(m->m_facets.size());
    }
    if (type != ENT_SOLID && type != ENT_ASURF) return 0;
    UpdateFacets(e);
    FaceListClass* list = e->GetFaceList();
    if (!list) return 0;
    const short normalMode = SetNormalMode(e);
    const short cull = type == ENT_SOLID ? Cull() : 0;
    SolidClass* s = type == ENT_SOLID ? static_cast<SolidClass*>(e) : nullptr;
    const RGB8 pen = e->Color();
    long drawn = 0;
    for (long i = 0; i < list->NumFaces(); ++i) {
        if (s)
            FaceColour(s, i, pen, mode);
        else
            RND_SetColor(mode, 0, e);
        SYS_DrawFacetPtr(list->FacePtrIndex(i), list->NumFacetsIndex(i), list->VertPtrIndex(i),
                         list->NumVertsIndex(i), list->NormPtrIndex(i), list->NumNormsIndex(i),
                         normalMode, e, mode, nullptr, cull);
        drawn += list->NumFacetsIndex(i);
    }
    // Only a solid had its colour replaced face by face, so only a solid needs it back.
    if (s) s->Color(pen);
    return drawn;
}

} // namespace

// Any negative value returns the choice to UseCached, 0 forces the per-face way and a positive
// value the cached arrays.
void RND_ForceCachedArrays(short how) {
    gForceCached = how;
}

void RND_SetColor(short mode, short, EntData* e) {
    // Mode 9 leaves the current drawing colour as the caller set it.
    if (!e || mode == 9) return;
    // Faces take the background colour in this mode, or white when there are no preferences.
    if (mode == 7) {
        G2D_setRGBcolor(prefs && prefs->m_color ? prefs->m_color->m_background
                                                : RGB8(255, 255, 255));
        return;
    }
    RGB8 c = e->Color();
    RGB8 layer;
    if (layerlist && layerlist->IsUseColor(e->m_flags.layerId) &&
        layerlist->GetColor(e->m_flags.layerId, layer))
        c = layer;
    // Halved after the layer had its say, so a selected entity darkens whichever colour won: (200,
    // 100, 51) becomes (100, 50, 25).
    if (e->m_flags.selected) c = RGB8(c.red >> 1, c.green >> 1, c.blue >> 1);
    G2D_setRGBcolor(RND_ShadedColor(c));
}

short SetNormalMode(EntData* e) {
    const unsigned char type = e ? e->m_flags.type : 0;
    return (type == ENT_ASURF || type == ENT_MESH) && RenderOptions.flipNormals ? 3 : 2;
}

void UpdateFacets(EntData* e) {
    const unsigned char type = e ? e->m_flags.type : 0;
    if (type != ENT_SOLID && type != ENT_ASURF) return;
    FaceListClass* list = e->GetFaceList();
    // One face is enough to count as faceted; existing facets are not checked for age.
    if (list && list->NumFaces() > 0) return;
    // Recomputing: the entity's own facet calculation, its facets due around the call.
    SURFU_GetFacetPtr(e, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
}

// Reports what the cache holds now and builds nothing. The pointers lead into the entity's own
// arrays and stop being valid when these are rebuilt or freed. The count is in floats, 18 for two
// triangles, and any of the three outputs may be null.
void GetCVA(EntData* e, long* count, float** verts, float** norms) {
    TriangleCache* c = CacheOf(e);
    if (count) *count = c ? c->Count() : 0;
    if (verts) *verts = c && c->Count() ? c->verts.data() : nullptr;
    if (norms) *norms = c && c->Count() ? c->norms.data() : nullptr;
}

long RND_EntFacets(EntData* e, short mode) {
    if (mode == 16 || !e) return 0;
    // Paired with the pop at the end, so that the colours set while drawing do not reach the
    // caller. A return added between the two would leave the stack unbalanced.
    G2D_pushRGBcolor(nullptr);
    long drawn = 0;
    TriangleCache* cache = CacheOf(e);
    if (globals && globals->m_draw3D && !RND_ModeIsLineLike(unsigned(mode)) && cache) {
        SYS_3DSetRenderMethod(mode);
        drawn = UseCached(e, cache) ? DrawCached(e, mode) : DrawPerFace(e, mode);
    }
    G2D_popRGBcolor();
    return drawn;
}

bool RND_AllocateMesh() {
    if (!thelist) return true;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        long nv = 0, nf = 0, nn = 0;
        SURFU_GetFacetPtr(e, nullptr, &nv, &nf, &nn, nullptr, nullptr, 2);
        // The code is cleared as it is taken, so the stop is reported once, through the return
        // value; RND_rt then gives up the paint. Entities faceted before that keep their facets.
        if (globals && globals->m_errorCode == 333) {
            globals->m_errorCode = 0;
            return false;
        }
    }
    return true;
}

namespace {

// Each defining point on its own, as the show-points bit asks.
void DrawDefiningPoints(EntData* e) {
    if (!(e->m_flags.displayBits & ENT_SHOW_POINTS) || !e->m_pts) return;
    for (long i = 0; i < e->NumDefPts; ++i)
        SYS_DrawPoint3D(3, e->m_pts[i]);
}

// A curve's display points as the curve keeps them: one polyline, pairs of points, or a
// display list of several polylines (whose counts are no points to draw through).
void DrawDisplayPoints(EntData* e) {
    const DPt3D* d = e->m_dpts;
    const long n = e->m_numDPts;
    if (!d || n <= 0) return;
    // Here x of the first point holds the number of polylines, and each polyline starts with a
    // point whose x is its length. Lengths 3 and 2 take 8 entries: 2, 3, three points, 2, two
    // points. A length that is negative or runs past the end stops the walk.
    if (e->m_dptKind == 5) {
        const long lines = static_cast<long>(d[0].x);
        long at = 1;
        for (long l = 0; l < lines && at < n; ++l) {
            const long count = static_cast<long>(d[at].x);
            ++at;
            if (count < 0 || count > n - at) break;
            SYS_Draw3D(d + at, count);
            at += count;
        }
    } else if (e->m_dptKind == 2 || e->m_dptKind == 6) {
        // Each pair is a separate segment; an odd point at the end is not drawn.
        for (long i = 0; i + 1 < n; i += 2)
            SYS_Draw3D(d + i, 2);
    } else {
        SYS_Draw3D(d, n);
    }
}

// Members go back through the same drawing, so a group inside a group is followed down to its own
// members.
void DrawGroupWireframe(EntData* group, void*) {
    for (EntData* child : GROUP_Members(group))
        RND_DrawOneWireframeObject(child);
}

} // namespace

void RND_DrawOneWireframeObject(EntData* e) {
    if (!e) return;
    G2D_setRGBcolor(e->m_flags.selected ? PREFS_SelectColor() : e->Color());
    const unsigned char type = e->m_flags.type;
    if (type == ENT_POINT || type == ENT_LINE) {
        if (e->m_pts && e->NumDefPts > 0) SYS_Draw3D(e->m_pts, e->NumDefPts);
        if (type == ENT_LINE) DrawDefiningPoints(e);
    } else if (e->ClassType() == 1 || e->ClassType() == 7) {
        DrawDisplayPoints(e);
        DrawDefiningPoints(e);
    } else if (type == ENT_TEXT || type == ENT_OLDDIMEN || type == ENT_DIMEN) {
        // Annotation draws itself, as wireframe over the shading.
        const unsigned char mode = RenderOptions.staticMode;
        // The mode is global and is borrowed for this one call. It must be put back, or later
        // repaints and the saved settings would take mode 1 for the user's choice.
        RenderOptions.staticMode = 1;
        e->DrawAllWindows(kDrawNormal);
        RenderOptions.staticMode = mode;
    } else if (type == ENT_GROUP) {
        DrawGroupWireframe(e, nullptr);
    }
}

void RND_InstallFacetDrawing() {
    entFacetHooks.facets = &RND_EntFacets;
    entFacetHooks.analysis = &oldRND_EntFacets;
}

namespace {

// Members of a group are refused here because they are reached through the group itself, and would
// otherwise be taken twice. Without a layer list, layers hide nothing.
bool Collectable(EntData* e) {
    return e && !e->m_flags.deleted && e->m_flags.membership == 0 && e->m_flags.shown &&
           (!layerlist || layerlist->IsVisible(e->m_flags.layerId));
}

} // namespace

long RND_Facets(std::vector<EntData*> const& list, long* count, short mode) {
    // Set once for the whole list and always to 5; mode goes on to the drawing of each entity.
    SYS_3DSetRenderMethod(5);
    long n = 0;
    for (EntData* e : list)
        n += oldRND_EntFacets(e, mode);
    if (count) *count = n;
    return long(list.size());
}

long RND_3DLib(short mode) {
    std::vector<EntData*> list;
    if (thelist) {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // Groups wait for the second walk, so their members end up behind the ungrouped bodies
            // in the list.
            if (!Collectable(e) || e->m_flags.type == ENT_GROUP) continue;
            long nv = 0, nf = 0, nn = 0;
            DPt3D* verts = nullptr;
            SURFU_GetFacetPtr(e, nullptr, &nv, &nf, &nn, &verts, nullptr, 2);
            // Entities without facets, such as lines, are not collected; the wireframe pass below
            // draws them.
            if (nf <= 0) continue;
            // The analysis display keeps each body's curvatures beside its facets.
            if (mode == 9) RND_CurvatureEnt(nv, verts, e);
            list.push_back(e);
        }
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!Collectable(e) || e->m_flags.type != ENT_GROUP) continue;
            // The tests were made on the group: its members join the list without tests of their
            // own.
            for (EntData* child : GROUP_Members(e))
                list.push_back(child);
        }
    }
    // The count stays here: the drawing's entity count is not this list's.
    const long collected = long(list.size());
    long facets = 0;
    // The frame is already open in this mode, so it must be neither opened nor closed here.
    if (mode == 9) {
        RND_Facets(list, &facets, 9);
        return collected;
    }
    ViewClass* view = curview;
    // From here on an early return still gives the number collected, even though nothing was
    // painted.
    if (!view || !globals) return collected;
    if (globals->m_curWindow >= 0) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    if (!SYS_3DRepaint(1, VIEW_Camera(view), mode)) return collected;
    // Set only after the frame has opened and cleared after it is closed, so a failed opening
    // leaves the flag alone.
    globals->m_draw3D = 1;
    if (cp) cp->cp_display(1);
    if (prefs && prefs->m_general && prefs->m_general->m_axisShown) VIEW_DrawAxis(*view, 1);
    if (prefs && prefs->m_general && prefs->m_general->m_triadShown) view->DrawTriad(0, 0, 0);
    if (globals->m_pageProps && globals->m_pageProps->showPageBreaks) VIEW_DrawBorder(*view, 1);
    RND_Facets(list, &facets, mode);
    // Walks the drawing and not the collected list, since lines, curves and annotation never got
    // into it. Coming after the bodies, they are drawn over the shading.
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (Collectable(el->Data())) RND_DrawOneWireframeObject(el->Data());
    SYS_3DRepaint(2, VIEW_Camera(view), mode);
    globals->m_draw3D = 0;
    return collected;
}
