// Drawing and picking meshes: shaded facets through the shaded display, edges, normals, the box
// at the lowest resolution, and the pick tests over vertices, facets and defining points.
#include "model/entities/entfacets.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

namespace {

// Normal arrows are this share of the view's width.
constexpr double kNormalLength = 0.06;

// A view running from x = 0 to x = 100 gives arrows 6 units long, so they keep their share of the
// window at any zoom. Without a current view the length is 0.
double NormalLength() {
    return curview ? kNormalLength * (curview->viewMax.x - curview->viewMin.x) : 0.0;
}

// Render modes that shade without edges: Flat, Gouraud and Phong.
bool ShadedOnly(short renderMode) {
    return renderMode == 2 || renderMode == 3 || renderMode == 5;
}

// Must hold before f.vertex[c] subscripts the vertex array; the -1 in a triangle's fourth slot
// fails it too.
bool Corner(FacetStruct const& f, int c, long nv) {
    return f.vertex[c] >= 0 && f.vertex[c] < nv;
}

// While a pick test runs, the entity's display points are the given single-precision points.
class DisplayPointsAs {
public:
    // The old pointer, count and kind are saved by the initialisers before the body overwrites
    // them. The points are borrowed, so the array must outlive this object.
    DisplayPointsAs(EntData* e, DPt3D* pts, long n)
        : e_(e), pts_(e->m_dpts), n_(e->m_numDPts), kind_(e->m_dptKind) {
        e->m_dpts = pts;
        e->m_numDPts = int32_t(n);
        e->m_dptKind = 1;
    }
    // Restoring here covers the early returns in EntSelect as well, so the entity does not keep a
    // pointer into m_vertices or into a local array.
    ~DisplayPointsAs() {
        e_->m_dpts = pts_;
        e_->m_numDPts = n_;
        e_->m_dptKind = kind_;
    }
    DisplayPointsAs(DisplayPointsAs const&) = delete;
    DisplayPointsAs& operator=(DisplayPointsAs const&) = delete;

private:
    EntData* e_;
    DPt3D* pts_;
    int32_t n_;
    int16_t kind_;
};

} // namespace

// Paints in passes whose order depends on transparency: opaque facets come before the edges,
// see-through ones after them. Markers and direction arrows follow last. A mesh lacking facets,
// vertices or normals draws nothing.
void MeshClass::Draw(short mode) {
    // Only the plain mode 1 is turned into the selected mode 10; a selected mesh drawn in another
    // mode, such as the erase, keeps that mode.
    if (m_flags.selected && mode == 1) mode = 10;
    if (m_facets.empty() || m_normals.empty() || m_vertices.empty()) return;
    ENTU_SetColor(this, mode, nullptr);
    // Without the 3D layer the shaded modes paint as wireframe beneath the scanline image.
    const short render = globals && !globals->m_has3D ? short(1) : short(RenderOptions.renderMode);
    const bool seeThrough = m_transparent && RenderOptions.useTransparency;
    if (!seeThrough) ENT_DrawFacets(this, render);
    RND_SetWireDepth(0, render, nullptr, true);
    // Paired with the reset after the edges; seeThrough is fixed once above, so both calls run or
    // neither does.
    if (seeThrough) SYS_ZMask(1); // the edges are opaque and write depth
    const bool selected = m_flags.selected || mode == 10;
    // A selected mesh shows its edges even in the modes that shade without them.
    if (!ShadedOnly(render) || selected) {
        if (!m_flags.selected)
            DSP_Output()->Colour(
                PREFS_DisplayPrefs().EdgeColorOf(ENT_MESH, Color(), unsigned(render)));
        const long nv = NumVertices(), nn = NumNormals();
        // Mode 100 outlines just the last facet in the array, by its first three corners, with the
        // first repeated to close the triangle.
        if (mode == 100) {
            FacetStruct const& f = m_facets.back();
            if (Corner(f, 0, nv) && Corner(f, 1, nv) && Corner(f, 2, nv)) {
                Pt3D line[4] = {Pt3D(m_vertices[f.vertex[0]]), Pt3D(m_vertices[f.vertex[1]]),
                                Pt3D(m_vertices[f.vertex[2]]), Pt3D(m_vertices[f.vertex[0]])};
                DSP_DrawLine(4, line, nullptr, 2);
            }
        } else if (m_flags.resolution == 0) {
            // The box needs extents, so they are computed on demand and tested again, since they
            // may still be absent or empty.
            if (!m_extents) CalcExtents(17);
            if (m_extents && !m_extents->ModelEmpty())
                DSP_DrawBoxExtents(m_extents->modelMin, m_extents->modelMax);
        } else {
            const double length = NormalLength();
            for (FacetStruct const& f : m_facets) {
                const int corners = f.vertex[3] == -1 ? 3 : 4;
                bool good = true;
                for (int c = 0; c < corners; ++c)
                    good = good && Corner(f, c, nv);
                // One bad corner drops the whole facet, which lets the code below subscript
                // m_vertices unchecked.
                if (!good) continue;
                // Mode 3 draws the corner normals in place of the edges.
                if (mode == 3) {
                    for (int c = 0; c < corners; ++c)
                        if (f.normal[c] >= 0 && f.normal[c] < nn)
                            DSP_DrawNormal(Pt3D(m_vertices[f.vertex[c]]),
                                           Pt3D(m_normals[f.normal[c]]), length, 1);
                    continue;
                }
                // Room for a quad's four corners and the repeated first one; a triangle uses four
                // of the five.
                Pt3D line[5];
                for (int c = 0; c < corners; ++c)
                    line[c] = Pt3D(m_vertices[f.vertex[c]]);
                line[corners] = line[0];
                DSP_DrawLine(corners + 1, line, nullptr, 2);
            }
        }
    }
    if (seeThrough) SYS_ZMask(0);
    RND_SetWireDepth(1, render, nullptr, true);
    if (seeThrough) ENT_DrawFacets(this, render);
    if (m_flags.displayBits & ENT_SHOW_POINTS) Hilite(2, mode);
    if (!(prefs && prefs->m_prefs.SelectMode) && (mode == 10 || mode == -10 || m_flags.selected))
        ENTSEL_DrawEnds(this, mode);
    if (m_numSelectPIds > 0) ENTU_DrawSelectMarkers(this, mode);
    if (m_flags.displayBits & 4) DrawDirection(mode);
}

// Works on the arrays SURFU_GetFacetPtr hands out and draws an arrow at each corner whose vertex
// and normal indices are both in range.
void MeshClass::DrawDirection(short) {
    FacetStruct* facets = nullptr;
    DPt3D *verts = nullptr, *norms = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(this, &facets, &nv, &nf, &nn, &verts, &norms, 0);
    if (!facets || !verts || !norms) return;
    const double length = NormalLength();
    SYS_3D_SetLineWidth(1);
    for (long i = 0; i < nf; ++i) {
        FacetStruct const& f = facets[i];
        for (int c = 0; c < (f.vertex[3] == -1 ? 3 : 4); ++c)
            if (f.vertex[c] >= 0 && f.vertex[c] < nv && f.normal[c] >= 0 && f.normal[c] < nn)
                DSP_DrawNormal(Pt3D(verts[f.vertex[c]]), Pt3D(norms[f.normal[c]]), length, 1);
    }
}

// Tests run in a fixed order and the first hit wins: vertices, facets, segments of the defining
// points, and last the segment that closes the vertex run.
short MeshClass::EntSelect(SelectStruct const& request, double* distance, SelectInfoStruct* info) {
    if (!m_vertices.empty()) {
        // The enclosing block ends the substitution before the next tests, which must see the
        // entity's own display points.
        DisplayPointsAs as(this, m_vertices.data(), NumVertices());
        if (short hit = ENTSEL_CheckDPtInBox(this, request, distance, info)) return hit;
    }
    if (short hit = ENTSEL_SelectFacets(this, request, distance, info)) return hit;
    if (short hit = ENTSEL_CheckPtSegInBox(this, request, distance, info)) return hit;
    if (m_vertices.empty()) return 0;
    // For vertices 0 to 3 this is the segment from 3 back to 0.
    DPt3D closing[2] = {m_vertices.back(), m_vertices.front()};
    DisplayPointsAs as(this, closing, 2);
    return ENTSEL_CheckDPtSegInBox(this, request, distance, info);
}
