// How a modeler-backed surface is shown and picked: display points and curve lists from the
// body, extents, the drawing passes, normals and the control net, and the pick tests.

#include "model/surfaces/ssurf.h"

#include "foundation/base/kvolist.h"
#include "model/entities/entfacets.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_pid.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/facet_normals.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Without globals regeneration counts as allowed. With m_linkRegen off, CheckDisplayStatus answers
// 1 at once and CalcDisplayPts leaves the curve lists as they are.
bool regen_allowed() {
    return !globals || globals->m_linkRegen;
}

// The cast goes through EntData because the list stores untyped pointers; the second cast then
// finds the curve from its base. Null entries are dropped, so the vectors filled from here hold no
// null curves.
std::vector<CurveClass*> take_curves(kvoList& list) {
    std::vector<CurveClass*> out;
    for (long i = 0; i < list.Qty(); ++i)
        if (auto* c = static_cast<CurveClass*>(static_cast<EntData*>(list.Data(i))))
            out.push_back(c);
    return out;
}

// Existing display points are kept. Lines are skipped, which is why GetExtents and EntSelect fall
// back on a line's defining points.
void curve_points(CurveClass* c, double chord) {
    if (c && (!c->m_dpts || c->m_numDPts <= 0) && c->m_flags.type != ENT_LINE)
        c->CalcDisplayPts(1, chord);
}

// In these render modes Draw leaves out silhouettes and shows edges and iso curves only when they
// are selected.
bool plain_shaded(unsigned mode) {
    return mode == 2 || mode == 3 || mode == 5;
}

void refresh_snap(EntData* e) {
    ENTSNAP_UpdateEntity(e);
}

} // namespace

// Answers whether the surface can be drawn or measured now. Success is judged by m_body after
// Regen, not by Regen's return value.
short ASurfClass::CheckDisplayStatus() {
    if (!regen_allowed()) return 1;
    if (m_displayStatus == 1) return 1;
    // A call that arrives while the surface is regenerating gets 0, so it does not start a second
    // Regen inside the first.
    if (m_displayStatus == 2) return 0;
    // A body still to come from the drawing's closing block is not rebuilt in the meantime.
    if (!m_body && GEI_HasPlaceholder(this)) return 0;
    if (!m_body) {
        Regen();
        if (!m_body) return 0;
    }
    // Display points come first: CalcDisplayPts sets the status to 1, so the status test in
    // CalcExtents does not lead back here. The extents then include the new curves.
    CalcDisplayPts(1, 0.0);
    CalcExtents(17);
    refresh_snap(this);
    return 1;
}

void ASurfClass::CalcDisplayPts(short mode, double) {
    if (!regen_allowed()) return;
    // Set before any work, so that extents calls made further down find the status current and do
    // not call this method again.
    m_displayStatus = 1;
    // A failed regeneration (status 3) is not retried on each display, and a surface waiting for
    // its stored body is left alone.
    if (!m_body && m_regenStatus != 3 && !GEI_HasPlaceholder(this)) Regen();
    // The box starts inside out. If nothing fills it, hi.x stays below lo.x, which the chord
    // calculation takes as empty.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    if (m_extents && !m_extents->ModelEmpty()) {
        lo = m_extents->modelMin;
        hi = m_extents->modelMax;
    } else {
        GEI_GetExtents(this, 0, &lo, &hi);
    }
    // The curves' tolerance is the diagonal of the box: a 3 by 4 by 0 box gives 5. An empty box
    // gives 0.01.
    double chord = hi.x >= lo.x ? (hi - lo).length() : 0.01;
    chord = std::clamp(chord, 0.01, 1000.0);
    // Mode 1000 renews just the silhouettes, since edges and iso curves do not depend on the view.
    // With no edge curves yet, it still builds everything.
    if (!(mode == 1000 && !m_edgeCurves.empty())) {
        ClearEdgeList();
        kvoList edges;
        GEI_KVOToCurves(this, 0, 0, nullptr, nullptr, &edges, nullptr);
        for (CurveClass* c : take_curves(edges)) {
            curve_points(c, chord);
            // The two face ids stay beside the curve because a window pick in EntSelect works out
            // the enclosed faces from them.
            m_edgeCurves.push_back({c, c->FaceId1(), c->FaceId2()});
        }
        ClearIsoList();
        kvoList isos;
        if (m_isoU > 0 || m_isoV > 0) GEI_CalcIsoCurves(this, m_isoU, m_isoV, &isos);
        m_isoCurves = take_curves(isos);
        for (CurveClass* c : m_isoCurves)
            curve_points(c, chord);
    }
    const unsigned char method = DisplayMethod();
    if (method == 1 || method == 2) {
        const unsigned start = SYS_Timer(nullptr);
        // Method 2 gives up on silhouettes once a calculation has taken more than 120 timer units:
        // the old curves and m_silViewKind stay. Method 1 recalculates them whatever the time.
        if (!(method == 2 && m_silTime > 120)) {
            ClearSilList();
            kvoList sils;
            // Silhouettes depend on the eye and reference points, so without a current view the
            // list stays empty.
            if (curview) {
                Pt3D eye = curview->eyePt, ref = curview->refPt;
                GEI_KVOToCurves(this, 0, 1, &eye, &ref, nullptr, &sils);
            }
            m_silCurves = take_curves(sils);
            for (CurveClass* c : m_silCurves)
                curve_points(c, chord);
            m_silTime = SYS_Timer(nullptr) - start;
            // CheckDisplayStatus follows its mode 1 call with CalcExtents, but Draw's mode 1000
            // call does not, so the extents are renewed here for the new silhouettes.
            if (mode == 1000) CalcExtents(17);
        } else {
            return;
        }
    } else if (!m_silCurves.empty()) {
        ClearSilList();
    }
    // Remembers which kind of view the silhouettes belong to; Draw compares it with the current
    // view to decide whether they are due again.
    if (curview) m_silViewKind = curview->IsSubType(255);
}

// Grows the box passed in and does not reset it, so the caller must start from an inside-out box
// or from one it wants to extend.
void ASurfClass::GetExtents(short flags, Pt3D* min, Pt3D* max) {
    // Runs ahead of the null test, so even a call without a box brings a due display up to date.
    if (m_regenStatus != 3 && m_displayStatus == 0) CheckDisplayStatus();
    auto add = [&](Pt3D const& p) {
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    };
    if (!min || !max) return;
    // After CalcControlPoints these are the control points, so the box can reach beyond the
    // surface itself.
    for (long i = 0; m_pts && i < NumDefPts; ++i)
        add(m_pts[i]);
    if (FaceListClass* list = m_facets.List())
        for (long f = 0; f < list->NumFaces(); ++f)
            for (DPt3D const& v : list->FaceAt(f)->verts)
                add(Pt3D(v.x, v.y, v.z));
    // With no curves at all the modeler is asked for its box as well; min and max already hold the
    // defining points and facet vertices.
    if (m_edgeCurves.empty() && m_silCurves.empty() && m_isoCurves.empty()) {
        GEI_GetExtents(this, flags, min, max);
        return;
    }
    auto curve = [&](CurveClass* c) {
        if (!c) return;
        if (c->m_dpts && c->m_numDPts > 0) {
            for (long i = 0; i < c->m_numDPts; ++i)
                add(Pt3D(c->m_dpts[i]));
        } else {
            for (long i = 0; c->m_pts && i < c->NumDefPts; ++i)
                add(c->m_pts[i]);
        }
    };
    for (SolidEdgeCurve const& e : m_edgeCurves)
        curve(e.curve);
    for (CurveClass* c : m_silCurves)
        curve(c);
    for (CurveClass* c : m_isoCurves)
        curve(c);
}

void ASurfClass::CalcExtents(short flags) {
    if (m_regenStatus != 3 && m_displayStatus == 0) CheckDisplayStatus();
    // All three bits 4, 8 and 16 are needed to pass the request on to the curves. The usual 17 (16
    // + 1) has just one of them, so the curves' own extents stay untouched.
    if ((flags & 28) == 28) {
        for (SolidEdgeCurve const& e : m_edgeCurves)
            if (e.curve) e.curve->CalcExtents(flags);
        for (CurveClass* c : m_silCurves)
            c->CalcExtents(flags);
        for (CurveClass* c : m_isoCurves)
            c->CalcExtents(flags);
    }
    EntData::CalcExtents(flags);
}

// Returns 0 both on failure and when a net already exists, so an existing net is not overwritten.
// A caller who needs the net must look at m_controlNet, as ShowControlPoints does.
short ASurfClass::CalcControlPoints() {
    if (m_flags.subtype != kASurfNurbs || m_controlNet) return 0;
    auto* net = new (std::nothrow) NurbSurfClass();
    if (!net || !GEI_SurfToArray(this, net)) {
        delete net;
        return 0;
    }
    // From here the surface owns the net; until then it is deleted on failure.
    SetControlNet(net);
    // Points keep the net's order, v running fastest: a net of 4 by 5 gives 20 defining points.
    AssignPts(net->points, long(net->nU) * long(net->nV));
    refresh_snap(this);
    return 1;
}

short ASurfClass::ShowControlPoints() {
    if (m_flags.subtype != kASurfNurbs) return 0;
    CalcControlPoints();
    NurbSurfClass* net = m_controlNet;
    if (!m_pts || NumDefPts <= 0 || !net) return 1;
    const bool in3D = globals && globals->m_draw3D;
    if (in3D) SYS_3D_SetLineStyle(1);
    // Only the rows of the net are drawn, each in its own segments.
    for (long i = 0; i < net->nU; ++i)
        for (long j = 0; j + 1 < net->nV; ++j) {
            // With nV = 4, i = 1 and j = 2, k is 6 and the segment joins points 6 and 7. j stops
            // one short of nV, so no segment runs from one row into the next.
            const long k = i * net->nV + j;
            // The segments are drawn from m_pts, whose count can differ from the net's, so the
            // index is checked against NumDefPts.
            if (k + 1 >= NumDefPts) break;
            Pt3D seg[2] = {m_pts[k], m_pts[k + 1]};
            DSP_DrawLine(2, seg, nullptr, 2);
        }
    if (in3D) SYS_3D_SetLineStyle(0);
    return 1;
}

void ASurfClass::DrawDirection(short) {
    // The arrows are taken from the facets, so these are brought up to date first.
    CalcFacets();
    FaceListClass* list = m_facets.List();
    if (!list || !curview) return;
    SYS_3D_SetLineWidth(1);
    // Six percent of the view's width: a view 200 wide gives arrows 12 long, so they keep their
    // size on screen when zooming.
    const double length = 0.06 * (curview->viewMax.x - curview->viewMin.x);
    DrawFacetNormals(*list, length);
}

// The surface's normal curvature along the curve at each point, as a vector along the normal:
// the turn of the normal between neighbouring points over their distance.
static void surface_curvature(ASurfClass* s, long count, double* params, Pt3D const* points,
                              Pt3D* vectors) {
    // A point that cannot be projected keeps the zero normal, and so gets a zero vector.
    std::vector<Pt3D> normals(static_cast<size_t>(count), Pt3D(0, 0, 0));
    for (long i = 0; i < count; ++i) {
        double u = 0, v = 0;
        Pt3D foot, n;
        if (s->ProjectPt(points[i], &u, &v, &foot, &n)) {
            n.normalize();
            normals[size_t(i)] = n;
        }
        // Parameters are stored as u, v pairs, so params needs room for two doubles per point.
        params[2 * i] = u;
        params[2 * i + 1] = v;
    }
    for (long i = 0; i < count; ++i) {
        // The last point looks back to its neighbour. Both differences change sign together, so
        // the curvature keeps its sign. At least two points are required; DrawOneEdge sees to
        // that.
        const long j = i + 1 < count ? i + 1 : i - 1;
        const Pt3D dp = points[j] - points[i];
        const Pt3D dn = normals[size_t(j)] - normals[size_t(i)];
        const double len2 = dp.x * dp.x + dp.y * dp.y + dp.z * dp.z;
        // On a sphere of radius 10 with outward normals dn is dp / 10, so k is -0.1. Neighbours
        // closer than 1e-12 give 0 in place of a division by almost nothing.
        const double k = len2 > 1e-24 ? -(dn.x * dp.x + dn.y * dp.y + dn.z * dp.z) / len2 : 0.0;
        const Pt3D& n = normals[size_t(i)];
        vectors[i] = Pt3D(n.x * k, n.y * k, n.z * k);
    }
}

long ASurfClass::DrawOneEdge(CurveClass* curve, ASurfClass* surface, long n, double* params,
                             Pt3D* vectors) {
    const long count = std::min<long>(n, 4000);
    if (!curve || !surface || !params || !vectors || count < 2) return 0;
    std::vector<Pt3D> points(static_cast<size_t>(count));
    // Points are spread evenly over the curve's 0 to 1 parameter with both ends included: 5 points
    // fall at 0, 0.25, 0.5, 0.75 and 1.
    for (long i = 0; i < count; ++i)
        points[size_t(i)] = curve->CalcOnePoint(double(i) / double(count - 1));
    surface_curvature(surface, count, params, points.data(), vectors);
    const double scale = globals ? globals->m_curvatureScale : 1.0;
    for (long i = 0; i < count; ++i) {
        const Pt3D tooth(vectors[i].x * scale, vectors[i].y * scale, vectors[i].z * scale);
        // The tooth is subtracted, so it stands away from the centre of curvature. On the sphere
        // of radius 10 with scale 50, the vector is -5 along the normal and the tooth reaches 5
        // outward.
        Pt3D seg[2] = {points[size_t(i)], points[size_t(i)] - tooth};
        DSP_DrawLine(2, seg, nullptr, 2);
        // The base point is no longer needed and is replaced by the tooth's tip, so the line after
        // the loop joins the tips.
        points[size_t(i)] = seg[1];
    }
    DSP_DrawLine(count, points.data(), nullptr, 2);
    return count;
}

void ASurfClass::DrawCurvature(short) {
    const long n = globals ? long(globals->m_curvatureSamples) : 0;
    if (n < 1) return;
    // One pair of buffers serves all curves in turn; each DrawOneEdge call overwrites it.
    std::vector<double> params(size_t(n) * 2);
    std::vector<Pt3D> vectors(static_cast<size_t>(n));
    SYS_3D_SetLineWidth(1);
    for (SolidEdgeCurve const& e : m_edgeCurves)
        DrawOneEdge(e.curve, this, n, params.data(), vectors.data());
    for (CurveClass* c : m_isoCurves)
        DrawOneEdge(c, this, n, params.data(), vectors.data());
}

// Opaque facets go first, then the curves or facet edges, then transparent facets over them, and
// last the markers and extras. The state changed for the curves (layer colour flag, curve depth
// setting, mask) is put back before the later passes.
void ASurfClass::Draw(short mode) {
    const unsigned renderMode = RenderOptions.renderMode;
    if (renderMode == 7 || renderMode == 8) return;
    if (mode == 1 && m_flags.selected) mode = 10;
    const bool picked = m_numSelectPIds > 0 && SelectPIds();
    // The kind of the first pick decides for the whole list.
    const bool pickedEdges = picked && SelectPIds()[0].kind == 5;
    // With single edges or faces picked, the surface as a whole is drawn in mode 1 and not
    // highlighted. This must follow the line that sets mode 10, as it overrides it.
    if (picked && mode != 4 && (SelectPIds()[0].kind == 5 || SelectPIds()[0].kind == 6)) mode = 1;
    // After a failed regeneration the status check is skipped and whatever curves and facets exist
    // are drawn.
    if (m_regenStatus != 3 && !CheckDisplayStatus()) return;
    const bool transparent = m_transparent && RenderOptions.useTransparency;
    const bool shaded = !RENDER_IsWireframe(renderMode);
    if (shaded && !transparent && m_surfAnal.needToPaintSourceObject())
        ENT_DrawFacets(this, short(renderMode));
    RND_SetWireDepth(0, short(renderMode), m_extents, 1);
    ENTU_SetColor(this, mode, nullptr);
    std::vector<CurveClass*> curves;
    if (pickedEdges) {
        std::set<int32_t> ids;
        for (int32_t i = 0; i < m_numSelectPIds; ++i)
            if (SelectPIds()[i].kind == 5) ids.insert(SelectPIds()[i].id);
        // Each edge is flagged by its own id, so edges that were picked earlier but are no longer
        // in the list lose their flag.
        for (SolidEdgeCurve& e : m_edgeCurves)
            if (e.curve) e.curve->m_flags.selected = ids.count(e.curve->EdgeId()) ? 1 : 0;
        for (CurveClass* c : m_silCurves)
            c->m_flags.selected = 0;
        for (CurveClass* c : m_isoCurves)
            c->m_flags.selected = 0;
    }
    if (RenderOptions.facetEdges) {
        if (FaceListClass* list = m_facets.List())
            for (long f = 0; f < list->NumFaces(); ++f) {
                PerFaceInfo const* face = list->FaceAt(f);
                for (FacetStruct const& facet : face->facets) {
                    // A fourth vertex of -1 marks a triangle. The closed outline takes 4 points
                    // for a triangle and 5 for a quad, the size of loop.
                    const int n = facet.vertex[3] == -1 ? 3 : 4;
                    Pt3D loop[5];
                    bool ok = true;
                    for (int k = 0; k < n; ++k) {
                        const int32_t vi = facet.vertex[k];
                        if (vi < 0 || size_t(vi) >= face->verts.size()) {
                            ok = false;
                            break;
                        }
                        DPt3D const& v = face->verts[size_t(vi)];
                        loop[k] = Pt3D(v.x, v.y, v.z);
                    }
                    if (!ok) continue;
                    loop[n] = loop[0];
                    DSP_DrawLine(n + 1, loop, nullptr, 2);
                }
            }
    } else {
        // Kept so that the global option can be put back after the curves, as transparent surfaces
        // switch it on.
        const bool zBuf = RenderOptions.zBufCurves;
        if (transparent) {
            SYS_ZMask(1);
            RenderOptions.zBufCurves = true;
        }
        // Curves are renewed here when method 2 has silhouettes from another kind of view, or when
        // there are neither edges nor silhouettes; in the latter case mode 1000 builds the edges
        // too.
        if (RenderOptions.staticMode == 1 &&
            ((DisplayMethod() == 2 && curview && m_silViewKind != curview->IsSubType(255)) ||
             (m_edgeCurves.empty() && m_silCurves.empty())))
            CalcDisplayPts(1000, 0.0);
        // Over shaded faces the curves take the display preferences' edge colour; picked edges
        // show the others halfway between the background and the selection colour.
        RGB8 colour = m_flags.pen.GetRGB();
        if (renderMode != 16)
            colour = PREFS_DisplayPrefs().EdgeColorOf(ENT_ASURF, colour, renderMode);
        if (pickedEdges) {
            const RGB8 back =
                prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
            const RGB8 select = PREFS_SelectColor();
            colour = RGB8((back.red + select.red) / 2, (back.green + select.green) / 2,
                          (back.blue + select.blue) / 2);
        }
        // The curves are not to take their layer's colour in place of the surface's.
        short ownUse = 0;
        // The layer's flag is shared by everything on that layer, so its value is saved here and
        // restored after the last curve.
        const unsigned short layer = m_flags.layerId;
        if (layerlist) {
            layerlist->IsUseColor(layer, &ownUse);
            layerlist->SetUseColor(layer, 0);
        }
        // The pen is copied before the colour is set, as the copy would otherwise replace it. With
        // picked edges the selection flags were set one by one above and must not be overwritten.
        auto prepare = [&](CurveClass* c) {
            if (!pickedEdges) c->m_flags.selected = m_flags.selected;
            c->m_flags.displayBits = 0;
            c->m_flags.pen = m_flags.pen;
            c->Color(colour);
        };
        const bool plain = plain_shaded(renderMode);
        for (SolidEdgeCurve& e : m_edgeCurves) {
            if (!e.curve) continue;
            prepare(e.curve);
            if (plain && !e.curve->m_flags.selected) continue;
            // Selected edges are drawn in front of the others.
            VIEW_SetSelectDepth(e.curve, 4);
            e.curve->Draw(mode);
            VIEW_SetSelectDepth(e.curve, 5);
        }
        for (CurveClass* c : m_silCurves) {
            prepare(c);
            if (!plain) c->Draw(mode);
        }
        for (CurveClass* c : m_isoCurves) {
            prepare(c);
            if (!plain || c->m_flags.selected) c->Draw(mode);
        }
        if (layerlist) layerlist->SetUseColor(layer, ownUse);
        RenderOptions.zBufCurves = zBuf;
        if (transparent) SYS_ZMask(0);
    }
    RND_SetWireDepth(1, short(renderMode), m_extents, 1);
    if (shaded && transparent && m_surfAnal.needToPaintSourceObject())
        ENT_DrawFacets(this, short(renderMode));
    // Display bits: 1 shows the control points, 2 the curvature combs, 4 the normals.
    if (m_flags.displayBits & 1) {
        ShowControlPoints();
        Hilite(2, mode);
    }
    if (!(prefs && prefs->m_prefs.SelectMode) && (mode == 10 || mode == -10 || m_flags.selected))
        ENTSEL_DrawEnds(this, mode);
    if (picked) ENTU_DrawSelectMarkers(this, mode);
    if (m_flags.displayBits & 2) DrawCurvature(mode);
    if (m_flags.displayBits & 4) DrawDirection(mode);
    if (RenderOptions.useEnvironmentMap &&
        (m_surfAnal.m_envMap || m_surfAnal.m_curvaturePlot || m_surfAnal.m_draftPlot))
        ENT_DrawAnalysisFacets(this, 38);
}

// Tests run from the finest target to the coarsest: shown control points, then for a window whole
// faces, otherwise curves, facets and finally the modeler. A null info is treated as a single
// pick.
short ASurfClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    short hit = 0;
    const uint32_t bits = request.pickFlags;
    // With bit 4 set, the first pick id is replaced by the first id the modeler lists for the
    // surface. That needs an entry to replace, hence the test of pickCount.
    auto finish = [&](short result) {
        if (result && (bits & 4) && info && info->pickIds && info->pickCount > 0) {
            kvoList faces(long(sizeof(int32_t)), 10);
            GEI_GetEntityIds(this, 1, &faces);
            if (faces.Qty() > 0) info->pickIds[0] = *static_cast<int32_t*>(faces.Data(0));
        }
        return result;
    };
    if (request.testPoints && m_flags.subtype == kASurfNurbs && (m_flags.displayBits & 1)) {
        if ((hit = ENTSEL_CheckDefPtInBox(this, request, box, info))) return finish(hit);
    }
    if (info && !info->singlePick) {
        // A window: faces whose edge curves all lie inside it.
        std::set<int32_t> outside;
        bool any = false;
        for (SolidEdgeCurve& e : m_edgeCurves) {
            if (!e.curve) continue;
            // The test writes to a scratch record, so that trying each edge adds nothing to the
            // caller's picks.
            SelectInfoStruct scratch;
            const bool inside = ENTSEL_CheckObjExtents(request, e.curve, box, &scratch) != 0;
            ENTSEL_FreeRecord(&scratch);
            any = any || inside;
            if (!inside) {
                // One edge outside rules out both its faces. For a cube with a window round the
                // top face's four edges, the other eight rule out the sides and the bottom, and
                // the top remains.
                outside.insert(e.face1);
                outside.insert(e.face2);
            }
        }
        if (!any) return 0;
        kvoList faces(long(sizeof(int32_t)), 10);
        GEI_GetEntityIds(this, 1, &faces);
        info->pickCount = 0;
        long taken = 0;
        // At most 100 faces are taken per window.
        for (long i = 0; i < faces.Qty() && taken < 100; ++i) {
            const int32_t id = *static_cast<int32_t*>(faces.Data(i));
            if (outside.count(id)) continue;
            ENTSEL_AddPId(info, this, id, Pt3D(0, 0, 0), nullptr, 6);
            // The pick is also noted on the surface itself, where Draw reads it.
            AddSelectPId(id, 6);
            ++taken;
        }
        return finish(taken > 0 ? 1 : 0);
    }
    // Control points and window picks work from stored data; the tests below need the body.
    if (!m_body) return 0;
    if (bits & (2 | 0x20)) {
        auto test = [&](CurveClass* c) {
            if (!c) return short(0);
            // Lines have no display points, so they are tested by their defining points.
            return c->m_flags.type == ENT_LINE ? ENTSEL_CheckPtSegInBox(c, request, box, info)
                                               : ENTSEL_CheckDPtSegInBox(c, request, box, info);
        };
        // One id per pick, the curve's pick point kept: the edge id, the iso curve's entity id
        // or the silhouette's index (what Offset and Explode find them by), in place of the
        // segment test's own entry.
        auto record = [&](unsigned char kind, long id) {
            hit = 1;
            if (!info) return;
            // The pick point must be read before the count is reset, because the new entry takes
            // the place of the old one.
            const Pt3D at = info->pickCount > 0 ? info->pickPoints[0] : Pt3D(0, 0, 0);
            info->entity = this;
            info->kind = kind;
            info->pickCount = 0;
            ENTSEL_AddPId(info, this, id, at, nullptr, kind);
            info->entity = this;
            info->kind = kind;
        };
        for (SolidEdgeCurve& e : m_edgeCurves)
            if (test(e.curve)) {
                record(5, e.curve->EdgeId());
                break;
            }
        if (!hit && request.alsoSecondCurves)
            for (CurveClass* c : m_isoCurves)
                if (test(c)) {
                    // The iso curve is given its entity id as edge id, so both ids name the same
                    // curve afterwards.
                    c->EdgeId(c->m_flags.entityId);
                    record(2, c->m_flags.entityId);
                    break;
                }
        // Silhouettes are looked at after an edge or iso hit too: the view's outline is what
        // the person sees there.
        if (request.alsoThirdCurves)
            for (size_t i = 0; i < m_silCurves.size(); ++i)
                if (test(m_silCurves[i])) {
                    // Replaces an edge or iso entry recorded above. The index refers to the
                    // present m_silCurves and loses its meaning when the silhouettes are rebuilt.
                    record(7, long(i));
                    break;
                }
    }
    // Bit 0x20 opens both groups: curves are tried first and faces when no curve was hit.
    if (!hit && (bits & (4 | 8 | 0x20))) {
        hit = ENTSEL_SelectFacets(this, request, box, info);
        if (!hit) {
            FaceListClass* list = m_facets.List();
            // Where facets exist, their miss is final; the modeler is asked only when there are
            // none.
            if (list && list->NumFaces() > 0) return 0;
            hit = GEI_SelectEntity(this, request, box, info, 0.0);
        }
    }
    // Edge picks are noted on the surface after all curve tests, so an edge hit that a silhouette
    // replaced (kind 7) is not added.
    if (hit && info && info->kind == 5)
        for (int32_t i = 0; i < info->pickCount; ++i)
            AddSelectPId(info->pickIds[i], 5);
    return finish(hit);
}
