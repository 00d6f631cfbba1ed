// How a solid is shown and picked: its edge, iso and silhouette curves and its facets built
// from the body on demand, its extents, the drawing passes, and the pick tests by vertex, edge
// and face that record persistent ids.
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include "foundation/base/kvolist.h"
#include "model/entities/entfacets.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_body_queries.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_solid_values.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/facet_normals.h"
#include "model/surfaces/surf.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Turns a solid's body into curves and facets on demand, and uses them to draw, measure and pick
// the solid. Drawing, picking and the extents go through CheckDisplayStatus, which regenerates a
// missing body, has CalcDisplayPts fill the curves, then refreshes extents and snap data. These
// steps call one another, so data.DispState guards them: 0 lets the preparation start, any other
// value stops it from being entered again. The facets have a state of their own, FacetState, where
// 0 marks a current mesh. Picks are kept as ids with a kind, and the drawing code matches them
// against the curves to highlight them.
constexpr long kMaxBoxPicks = 1000;

// Without globals drawing is allowed; otherwise m_linkRegen decides. While it is off,
// CheckDisplayStatus reports success without preparing anything and CalcDisplayPts leaves the
// curves as they are.
bool RedrawAllowed() {
    return !globals || globals->m_linkRegen;
}

// Copies out the pointers and drops null entries. The curves end up in the solid's SolidEdgeCurve
// vectors, whose Clear deletes them. The cast goes through EntData because the list holds untyped
// pointers.
std::vector<CurveClass*> TakeCurves(kvoList& list) {
    std::vector<CurveClass*> out;
    for (long i = 0; i < list.Qty(); ++i)
        if (auto* c = static_cast<CurveClass*>(static_cast<EntData*>(list.Data(i))))
            out.push_back(c);
    return out;
}

// Curves that already have display points keep them. Lines get none, which is why GetExtents and
// PickCurve treat them by another route.
void CurvePoints(CurveClass* c, double resolution, short mode) {
    if (c && (!c->m_dpts || c->m_numDPts <= 0) && c->m_flags.type != ENT_LINE)
        c->CalcDisplayPts(mode, resolution);
}

void Keep(std::vector<SolidEdgeCurve>& into, std::vector<CurveClass*> const& curves,
          double resolution, short mode) {
    for (CurveClass* c : curves) {
        CurvePoints(c, resolution, mode);
        // The two face ids are stored beside the curve so that picks by face can be matched
        // without asking the curve again.
        into.push_back({c, static_cast<int32_t>(c->FaceId1()), static_cast<int32_t>(c->FaceId2())});
    }
}

// Flat, Gouraud and Phong shading show only the selected curves of a solid.
bool PlainShaded(unsigned mode) {
    return mode == 2 || mode == 3 || mode == 5;
}

// Only ever grows the box. Callers start from an inverted one (min 1e12, max -1e12), so a first
// point (2,3,4) becomes both corners. A box still inverted afterwards received no point, which is
// what the tests of lo.x against hi.x look for.
void Widen(Pt3D* min, Pt3D* max, Pt3D const& p) {
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

short PickCurve(CurveClass* c, SelectStruct const& request, double* box, SelectInfoStruct* info) {
    if (!c) return 0;
    return c->m_flags.type == ENT_LINE ? ENTSEL_CheckPtSegInBox(c, request, box, info)
                                       : ENTSEL_CheckDPtSegInBox(c, request, box, info);
}

// The first entry speaks for the whole list: kind 5 is an edge, kind 6 a face. Draw and DrawSlice
// then highlight the picks rather than the whole solid.
bool FirstPickIsEdgeOrFace(EntData const* e) {
    return e->m_numSelectPIds > 0 && e->SelectPIds() &&
           (e->SelectPIds()[0].kind == 5 || e->SelectPIds()[0].kind == 6);
}

} // namespace

// While this holds, a missing body is expected from elsewhere, and neither CheckDisplayStatus nor
// CalcDisplayPts regenerates the solid.
bool SolidClass::BodyToCome() {
    return m_bodyFollows || GEI_HasPlaceholder(this);
}

// ---- Display data

namespace {
// The vector owns its curves through raw pointers, so they must be deleted before it is emptied.
// Pointers to them held elsewhere are dangling afterwards.
void Clear(std::vector<SolidEdgeCurve>& curves) {
    for (SolidEdgeCurve& c : curves)
        delete c.curve;
    curves.clear();
}
} // namespace

void ClearEdgeList(SolidClass* s) {
    if (s) Clear(s->data.EdgeCurves);
}
void ClearSilList(SolidClass* s) {
    if (s) Clear(s->data.SilCurves);
}
void ClearIsoList(SolidClass* s) {
    if (s) Clear(s->data.IsoCurves);
}

short SolidClass::FreeDisplayLists() {
    ClearIsoList(this);
    ClearSilList(this);
    ClearEdgeList(this);
    FreeFacets();
    return 1;
}

short SolidClass::FreeFacets() {
    data.Facets.Free();
    // State 1 asks CalcFacets for a mesh with the ordinary values; 2 and 3 ask for the special
    // settings found there.
    data.FacetState = 1;
    return 1;
}

// Returns 1 only when a new mesh was made. 0 means either that the present one is current or that
// none could be made, so a caller that needs facets must look at the list, as DrawDirection does.
short SolidClass::CalcFacets() {
    FaceListClass* list = data.Facets.List();
    if (data.FacetState == 0 && list && list->NumFaces() > 0) return 0;
    double values[6] = {0, 0, 0, 0, 0, 0};
    short precise = UsePreciseFacets();
    SOLIDU_GetValues(this, values, &precise);
    // These overrides must follow SOLIDU_GetValues, which is handed both the values and precise to
    // fill in.
    if (data.FacetState == 2) values[1] = -1.0;
    if (data.FacetState == 3) {
        values[4] = 1.0;
        precise = 1;
    }
    // A missing body counts as zero and takes the failure path: facets freed and state back to 1,
    // so the next call tries again.
    const long made = data.Body ? GEI_EntityMesh(this, values, 0, precise, nullptr) : 0;
    if (made <= 0) {
        FreeFacets();
        return 0;
    }
    data.FacetState = 0;
    // The base version measures without the curve pass of SolidClass::CalcExtents; a new mesh has
    // not changed the curves.
    EntData::CalcExtents(17);
    return 1;
}

void SolidClass::SetResolution(unsigned char level) {
    EntData::SetResolution(level);
    data.FacetState = 1;
    // Mode 1 replaces even existing edge curves at once, whereas the facets are only dropped and
    // wait for the next CalcFacets.
    CalcDisplayPts(1, 0);
    FreeFacets();
}

namespace {

// Every family of the regeneration is there: the application (or a test) installed it.
bool RegenerationInstalled() {
    SolidRegenChain const& chain = SOLIDU_RegenChain();
    // All four hooks are required; a partial chain counts as no regeneration at all.
    return chain.primitive && chain.profile && chain.feature && chain.other;
}

} // namespace

short SolidClass::CheckDisplayStatus() {
    const unsigned char sub = m_flags.subtype;
    // DispState is 1 once CalcDisplayPts has run, so repeated calls end here cheaply until the
    // state is set back to 0.
    if (!RedrawAllowed() || sub == 205 || sub == 237 || data.DispState != 0) return 1;
    // A body still to come from the drawing's closing block is not rebuilt in the meantime.
    if (!data.Body && BodyToCome()) return 0;
    // Without the whole regeneration (an entity library on its own) a solid shows what it holds.
    if (!data.Body && !RegenerationInstalled()) return 1;
    if (!data.Body) {
        // Regenerating: what the regeneration measures must not regenerate again.
        data.DispState = 2;
        const short result = Regen();
        // Reset before the result is looked at, so that a failed regeneration is tried again at
        // the next call.
        data.DispState = 0;
        if (result <= 0) return 0;
        // A regeneration may succeed without leaving a body; there is then nothing to take curves
        // from.
        if (!data.Body) return result;
    }
    // The order matters: CalcDisplayPts sets DispState to 1, and with the state still 0
    // CalcExtents would call back into this method without end.
    CalcDisplayPts(1, 0);
    CalcExtents(17);
    ENTSNAP_UpdateEntity(this);
    return 1;
}

void SolidClass::CalcDisplayPts(short mode, double) {
    if (!RedrawAllowed()) return;
    // Set before the Regen below, so that status checks made during it return at once. Mode 1000
    // keeps existing edge and iso curves and looks only at the silhouettes; other modes rebuild
    // all three.
    data.DispState = 1;
    if (data.Status != 3 && !data.Body && m_flags.subtype != kSolidSplit && !BodyToCome() &&
        RegenerationInstalled())
        Regen();
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    if (m_extents && !m_extents->ModelEmpty()) {
        lo = m_extents->modelMin;
        hi = m_extents->modelMax;
    } else {
        // Used when no model extents are cached. If the body yields no box either, the corners
        // stay inverted and the resolution falls to its lower limit.
        GEI_GetExtents(this, 0, &lo, &hi);
    }
    const double resolution = SOLIDU_CurveResolution(lo, hi);
    bool bothEmpty = data.EdgeCurves.empty() && data.IsoCurves.empty();
    if (!(mode == 1000 && !data.EdgeCurves.empty())) {
        ClearEdgeList(this);
        kvoList edges;
        if (!GEI_KVOToCurves(this, 0, 0, nullptr, nullptr, &edges, nullptr)) return;
        Keep(data.EdgeCurves, TakeCurves(edges), resolution, mode);
        ClearIsoList(this);
        kvoList isos;
        if (data.IsoU > 0 || data.IsoV > 0) GEI_CalcIsoCurves(this, data.IsoU, data.IsoV, &isos);
        Keep(data.IsoCurves, TakeCurves(isos), resolution, mode);
        // Asked again because the lists have just been rebuilt; the earlier value serves the mode
        // 1000 path that skips this block.
        bothEmpty = data.EdgeCurves.empty() && data.IsoCurves.empty();
    }
    const short method = DisplayMethod();
    // A solid without edge or iso curves gets silhouettes whatever its display method, as it would
    // otherwise show no curves at all.
    if (method != 0 || bothEmpty) {
        const unsigned start = SYS_Timer(nullptr);
        // A slow outline is not redone at every turn of the view; the old one stays shown.
        if (method == 2 && data.SilTicks > 120) return;
        ClearSilList(this);
        kvoList sils;
        // Without a current view the silhouettes are those seen along the z axis.
        Pt3D eye(0, 0, 1), ref(0, 0, 0);
        if (curview) {
            eye = curview->eyePt;
            ref = curview->refPt;
        }
        if (!GEI_KVOToCurves(this, 0, 1, &eye, &ref, nullptr, &sils)) return;
        Keep(data.SilCurves, TakeCurves(sils), resolution, mode);
        // The next call compares this time with the limit above: under method 2, 121 ticks keep
        // the old outline while 120 still redo it.
        data.SilTicks = static_cast<long>(SYS_Timer(nullptr) - start);
        // Draw calls with mode 1000 after its status check, so no later step would bring the
        // extents up to date with the new silhouettes.
        if (mode == 1000) CalcExtents(17);
    } else if (!data.SilCurves.empty()) {
        ClearSilList(this);
    }
    // Remembers which kind of view the silhouettes were made for; Draw compares it with the
    // current view to decide whether to redo them.
    data.SilView = curview ? curview->IsSubType(255) : 0;
}

double SOLIDU_CurveResolution(Pt3D const& min, Pt3D const& max) {
    // An inverted box counts as size 0. After the clamp it gives 0.01, a box of 3 by 4 by 0 gives
    // 5, and a diagonal of 5000 gives 1000.
    const double diagonal = max.x >= min.x ? (max - min).length() : 0.0;
    return std::clamp(diagonal, 0.01, 1000.0);
}

// ---- Extents

void SolidClass::GetExtents(short flags, Pt3D* min, Pt3D* max) {
    // The box is widened, not set, so the caller must pass in an inverted or partly filled one.
    // Defining points always count; after them usable facets are preferred, then the curves, then
    // the body.
    if (!min || !max) return;
    if (data.DispState == 0 && data.Status != 3) CheckDisplayStatus();
    for (long i = 0; m_pts && i < NumDefPts; ++i)
        Widen(min, max, m_pts[i]);
    const unsigned char sub = m_flags.subtype;
    // The body is measured in a box of its own so that an empty answer can be noticed. Widening
    // with inverted corners would stretch the caller's box to 1e12 on both sides.
    auto bodyBox = [&] {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        GEI_GetExtents(this, flags, &lo, &hi);
        if (lo.x <= hi.x) {
            Widen(min, max, lo);
            Widen(min, max, hi);
        }
    };
    FaceListClass* list = data.Facets.List();
    if (list && list->NumFaces() > 0) {
        // Works on copies, so damaged facets leave the caller's box as it was. The size tested is
        // the sum of the three sides: 10 by 20 by 30 gives 60.
        Pt3D lo = *min, hi = *max;
        for (long f = 0; f < list->NumFaces(); ++f)
            for (DPt3D const& v : list->FaceAt(f)->verts)
                Widen(&lo, &hi, Pt3D(v.x, v.y, v.z));
        const double size =
            std::fabs(hi.x - lo.x) + std::fabs(hi.y - lo.y) + std::fabs(hi.z - lo.z);
        if (size <= 1e12) {
            *min = lo;
            *max = hi;
            // For these two subtypes the display data does not settle the box alone; the body's
            // box is added, here as well as after the curves.
            if (sub == 244 || sub == 16) bodyBox();
            return;
        }
        // Facets that far apart are damaged: the curves or the body tell instead.
        FreeFacets();
    }
    const bool curves =
        !data.EdgeCurves.empty() || !data.SilCurves.empty() || !data.IsoCurves.empty();
    if (curves) {
        for (auto* each : {&data.EdgeCurves, &data.SilCurves, &data.IsoCurves})
            for (SolidEdgeCurve const& e : *each) {
                CurveClass* c = e.curve;
                if (!c) continue;
                // Display points are preferred; lines, which get none, are measured by their
                // defining points.
                if (c->m_dpts && c->m_numDPts > 0) {
                    for (long i = 0; i < c->m_numDPts; ++i)
                        Widen(min, max, Pt3D(c->m_dpts[i]));
                } else {
                    for (long i = 0; c->m_pts && i < c->NumDefPts; ++i)
                        Widen(min, max, c->m_pts[i]);
                }
            }
    } else {
        bodyBox();
    }
    // The test for curves keeps the body from being measured twice, since without curves it has
    // just been done.
    if (curves && (sub == 244 || sub == 16)) bodyBox();
}

void SolidClass::CalcExtents(short flags) {
    if (m_flags.subtype == kSolidSplit) return;
    if (data.Status != 3 && data.DispState == 0) CheckDisplayStatus();
    // This box is in view coordinates, gathered from the curves' own view extents; curves whose
    // extents are empty are passed over.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    for (auto* each : {&data.EdgeCurves, &data.SilCurves, &data.IsoCurves})
        for (SolidEdgeCurve const& e : *each) {
            if (!e.curve) continue;
            e.curve->CalcExtents(flags);
            if (EntExtents const* x = e.curve->m_extents; x && x->viewMin.x <= x->viewMax.x) {
                Widen(&lo, &hi, x->viewMin);
                Widen(&lo, &hi, x->viewMax);
            }
        }
    if (m_flags.subtype == kSolidFaceFeature) {
        // A face feature's curves need not reach round its whole body.
        Pt3D blo(1e12, 1e12, 1e12), bhi(-1e12, -1e12, -1e12);
        GEI_GetExtents(this, 0, &blo, &bhi);
        if (blo.x <= bhi.x) {
            Pt3D vlo, vhi;
            // The body's box is in model coordinates and has to be turned into view coordinates
            // before it can join the curves' box.
            DSP_BoxViewExtents(blo, bhi, &vlo, &vhi);
            Widen(&lo, &hi, vlo);
            Widen(&lo, &hi, vhi);
        }
    }
    EntData::CalcExtents(flags);
    // The base class has already filled the extents. They stand as they are when no curve gave a
    // box or there is no view; otherwise the view box and window rectangle are replaced below.
    if (!m_extents || lo.x > hi.x || !curview) return;
    m_extents->viewMin = lo;
    m_extents->viewMax = hi;
    short ax = 0, ay = 0, bx = 0, by = 0;
    curview->ViewToWin(lo.x, lo.y, lo.z, &ax, &ay);
    curview->ViewToWin(hi.x, hi.y, hi.z, &bx, &by);
    // A window axis may run against the view axis, so the corners are sorted: y values of 300 and
    // 120 give 120 as the lower bound and 300 as the upper.
    m_extents->winRect[0] = std::min(ax, bx);
    m_extents->winRect[1] = std::min(ay, by);
    m_extents->winRect[2] = std::max(ax, bx);
    m_extents->winRect[3] = std::max(ay, by);
}

// The arguments are ignored; the box is always aligned with the solid's own axes.
void SolidClass::CreateRotBBPts(Pt3D*, Pt3D*, Pt3D*) {
    if (!HasBBox()) return;
    Pt3D x = data.XAxis, y = data.YAxis;
    x.normalize();
    y.normalize();
    Pt3D z = x ^ y;
    // Needed although x and y are unit vectors: they may not be at right angles, and at 30 degrees
    // their cross product has a length of 0.5.
    z.normalize();
    EntData::CreateRotBBPts(&x, &y, &z);
}

// ---- Drawing

void SOLIDU_SetDrawSelectIDs(SolidClass const* s, short) {
    // With no picks the curves keep their flags; Draw then sets them from the solid's own flag.
    if (!s || s->m_numSelectPIds <= 0 || !s->SelectPIds()) return;
    std::set<int32_t> faces, edges;
    for (int32_t i = 0; i < s->m_numSelectPIds; ++i) {
        if (s->SelectPIds()[i].kind == 6) faces.insert(s->SelectPIds()[i].id);
        if (s->SelectPIds()[i].kind == 5) edges.insert(s->SelectPIds()[i].id);
    }
    // Everything is cleared first, or curves lit by an earlier pick would stay lit.
    for (auto const* each : {&s->data.EdgeCurves, &s->data.SilCurves, &s->data.IsoCurves})
        for (SolidEdgeCurve const& e : *each)
            if (e.curve) e.curve->m_flags.selected = 0;
    // An edge lights up by its own id or through either neighbouring face: picking face 7 lights
    // the edge between 7 and 9.
    for (SolidEdgeCurve const& e : s->data.EdgeCurves)
        if (e.curve && (faces.count(e.face1) || faces.count(e.face2) ||
                        edges.count(static_cast<int32_t>(e.curve->EdgeId()))))
            e.curve->m_flags.selected = 1;
    // Silhouettes are matched by their first face only, and iso curves are never lit here.
    for (SolidEdgeCurve const& e : s->data.SilCurves)
        if (e.curve && faces.count(e.face1)) e.curve->m_flags.selected = 1;
}

void DrawSketch(SolidClass const* s, short mode) {
    if (!s) return;
    const short m = mode == 1 && s->m_flags.selected ? short(10) : mode;
    EntData* child = nullptr;
    // Links are numbered from 1 and the walk ends at the first number without one. A deleted child
    // is passed over without ending it.
    for (long k = 1; LINK_GetPLink(s->m_links, 115, k, &child); ++k)
        if (child && !child->m_flags.deleted && child->m_flags.membership == 0 &&
            child->ClassType() == ENT_CLASS_CURVE)
            child->Draw(m);
}

void DrawSolidWithDExOpts(SolidClass* s) {
    if (!s) return;
    // The latest feature of its history is drawn with the current options; an earlier step is
    // drawn with render mode 16 and no facet edges.
    if (SOLIDU_GetLatestFeatureChild(s) == s) {
        s->Draw(1);
        return;
    }
    const unsigned char renderMode = RenderOptions.renderMode;
    const bool facetEdges = RenderOptions.facetEdges;
    RenderOptions.renderMode = 16;
    RenderOptions.facetEdges = false;
    // Read once and kept, so that the undoing call after drawing matches the first one even if
    // HistShown changes in between.
    const bool moved = !s->data.HistShown;
    if (moved) SOLIDU_ModifyTroughHist2(s);
    s->Draw(1);
    if (moved) SOLIDU_UnModifyTroughHist2(s);
    // The render options are global, so they must be put back before returning or everything drawn
    // later would use mode 16.
    RenderOptions.renderMode = renderMode;
    RenderOptions.facetEdges = facetEdges;
}

void SolidClass::DrawDirection(short) {
    // The result is ignored because 0 also means that the facets were already current; the list is
    // what counts.
    CalcFacets();
    FaceListClass* list = data.Facets.List();
    if (!list || !curview) return;
    SYS_3D_SetLineWidth(1);
    // Six percent of the view's width, so that the normals keep their size on screen when zooming:
    // a view 200 wide gives 12.
    const double length = 0.06 * (curview->viewMax.x - curview->viewMin.x);
    DrawFacetNormals(*list, length);
}

void SolidClass::DrawSelectIDs(short mode) {
    ENTU_SetColor(this, mode, nullptr);
    if (m_numSelectPIds <= 0 || !SelectPIds()) return;
    for (int32_t i = 0; i < m_numSelectPIds; ++i) {
        const SelectPId pick = SelectPIds()[i];
        if (pick.kind == 6) {
            for (SolidEdgeCurve& e : data.EdgeCurves) {
                if (!e.curve || (e.face1 != pick.id && e.face2 != pick.id)) continue;
                // A picked face shows through its border edges. They are the same curve objects
                // that ordinary drawing uses, so the colour is lent for one draw and then put
                // back.
                const RGB8 own = e.curve->Color();
                e.curve->Color(PREFS_SelectColor());
                e.curve->Draw(mode);
                e.curve->Color(own);
                e.curve->m_flags.selected = 0;
            }
        } else if (pick.kind == 5) {
            for (SolidEdgeCurve& e : data.EdgeCurves)
                if (e.curve && e.curve->EdgeId() == pick.id) e.curve->Draw(mode);
        }
    }
}

void SolidClass::DrawSlice(short mode, SurfClass* plane) {
    const unsigned renderMode = RenderOptions.renderMode;
    if (m_flags.subtype == kSolidSketch) {
        RND_SetWireDepth(4, short(renderMode), m_extents, 1);
        DrawSketch(this, mode);
        RND_SetWireDepth(5, short(renderMode), m_extents, 1);
        return;
    }
    if (renderMode == 7 || renderMode == 8 || !plane) return;
    short m = mode == 1 && m_flags.selected ? short(10) : mode;
    const bool picked = FirstPickIsEdgeOrFace(this);
    // With edges or faces picked, the solid itself is drawn unselected so that only the picks
    // stand out; mode 4 is left alone.
    if (picked && m != 4) m = 1;
    ENTU_SetColor(this, m, nullptr);
    plane->_Draw(1000.0);
    if (picked) SOLIDU_SetDrawSelectIDs(this, m);
}

void SolidClass::Draw(short mode) {
    const unsigned renderMode = RenderOptions.renderMode;
    if (m_flags.subtype == kSolidSketch) {
        RND_SetWireDepth(4, short(renderMode), m_extents, 1);
        DrawSketch(this, mode);
        RND_SetWireDepth(5, short(renderMode), m_extents, 1);
        return;
    }
    if (renderMode == 7 || renderMode == 8) return;
    // The mode for the curves is kept apart from the caller's, because the facets and the analysis
    // pass still test the original for 33. A selected solid turns 1 into 10; picked edges or faces
    // turn it back into 1.
    short m = mode == 1 && m_flags.selected ? short(10) : mode;
    const bool picked = FirstPickIsEdgeOrFace(this);
    if (picked && m != 4) m = 1;
    if (data.Status != 3 && !CheckDisplayStatus()) return;
    const bool transparent = m_transparent && RenderOptions.useTransparency;
    const bool shaded = !RENDER_IsWireframe(renderMode);
    auto facets = [&] {
        if (shaded && (mode == 33 || data.Analysis.needToPaintSourceObject()))
            ENT_DrawFacets(this, short(renderMode));
    };
    // Opaque facets are drawn before the curves, transparent ones after them, so that curves lying
    // behind can show through.
    if (!transparent) facets();
    RND_SetWireDepth(0, short(renderMode), m_extents, 1);
    ENTU_SetColor(this, m, nullptr);
    if (picked) SOLIDU_SetDrawSelectIDs(this, m);
    if (renderMode == 15 && RenderOptions.facetEdges) {
        if (FaceListClass* list = data.Facets.List())
            for (long f = 0; f < list->NumFaces(); ++f) {
                PerFaceInfo const* face = list->FaceAt(f);
                for (FacetStruct const& facet : face->facets) {
                    // A fourth index of -1 marks a triangle. The loop has room for a quadrilateral
                    // and its closing point, so 4 or 5 points are drawn.
                    const int n = facet.vertex[3] == -1 ? 3 : 4;
                    Pt3D loop[5];
                    bool ok = true;
                    for (int k = 0; k < n && ok; ++k) {
                        const int32_t vi = facet.vertex[k];
                        // An index out of range skips this one facet, and the rest of the face is
                        // still drawn.
                        ok = vi >= 0 && size_t(vi) < face->verts.size();
                        if (ok) loop[k] = Pt3D(face->verts[size_t(vi)]);
                    }
                    if (!ok) continue;
                    loop[n] = loop[0];
                    DSP_DrawLine(n + 1, loop, nullptr, 2);
                }
            }
    }
    // Paired with the call after the curves; a return added in between would leave the mask
    // switched on for whatever is drawn next.
    if (transparent) SYS_ZMask(1);
    // Refreshes the curves when there are neither edges nor silhouettes, or when method 2 holds
    // silhouettes made for the other kind of view. Mode 1000 spares existing edges.
    if (RenderOptions.staticMode == 1 &&
        ((data.EdgeCurves.empty() && data.SilCurves.empty()) ||
         (DisplayMethod() == 2 && curview && data.SilView != curview->IsSubType(255))))
        CalcDisplayPts(1000, 0);
    const RGB8 colour =
        renderMode == 16
            ? m_flags.pen.GetRGB()
            : PREFS_DisplayPrefs().EdgeColorOf(ENT_SOLID, m_flags.pen.GetRGB(), renderMode);
    short ownUse = 0;
    const unsigned short layer = m_flags.layerId;
    const bool layerColour = layerlist && layerlist->IsUseColor(layer, &ownUse);
    // The layer's colour is switched off while the curves are drawn, so that the colour chosen
    // above applies, and back on afterwards.
    if (layerColour) layerlist->SetUseColor(layer, 0);
    G2D_pushRGBcolor(nullptr);
    const bool plain = PlainShaded(renderMode);
    // Selected edges are drawn in front of the others.
    auto draw = [&](CurveClass* c, bool edge) {
        if (!c) return;
        // With picks, the flags set by SOLIDU_SetDrawSelectIDs must survive; otherwise each curve
        // follows the solid as a whole.
        if (!picked) c->m_flags.selected = m_flags.selected;
        c->m_flags.displayBits = 0;
        c->m_flags.pen.SetLineStyle(m_flags.pen.GetLineStyle());
        c->m_flags.pen.SetWidth(m_flags.pen.GetWidth());
        c->Color(colour);
        c->m_flags.layerId = m_flags.layerId;
        if (plain && !c->m_flags.selected) return;
        if (edge) VIEW_SetSelectDepth(c, 4);
        c->Draw(m);
        if (edge) VIEW_SetSelectDepth(c, 5);
    };
    for (SolidEdgeCurve& e : data.EdgeCurves)
        draw(e.curve, true);
    for (SolidEdgeCurve& e : data.SilCurves)
        draw(e.curve, false);
    for (SolidEdgeCurve& e : data.IsoCurves)
        draw(e.curve, false);
    G2D_popRGBcolor();
    if (layerColour) layerlist->SetUseColor(layer, 1);
    RND_SetWireDepth(1, short(renderMode), m_extents, 1);
    if (transparent) {
        SYS_ZMask(0);
        facets();
    }
    if (mode != 33 && renderMode != 16 &&
        (data.Analysis.m_envMap || data.Analysis.m_curvaturePlot || data.Analysis.m_draftPlot))
        ENT_DrawAnalysisFacets(this, 38);
    if (m_flags.displayBits & 4) DrawDirection(m);
    if (m_flags.displayBits & 1) Hilite(2, m);
    if (!PREFS_DisplayPrefs().m_selectByColor && (m == 10 || m == -10 || m_flags.selected))
        ENTSEL_DrawEnds(this, m);
    if (m_numSelectPIds > 0) ENTU_DrawSelectMarkers(this, m);
    if (m_flags.selected) DrawBBox(m);
}

// ---- Picking

short SolidClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    // A window request tests all edges and may take many faces or edges. A single pick tries
    // vertices, then curves, and turns to facets or the body only if nothing was hit. Without a
    // body just the defining points remain.
    if (data.Status != 3 && !CheckDisplayStatus()) return 0;
    const uint32_t bits = request.pickFlags;
    short hit = 0;
    if (request.testSegments && data.Body) {
        if (info && !info->singlePick) {
            // A window: faces whose every edge curve lies inside, else the edges inside.
            std::vector<bool> inside(data.EdgeCurves.size(), false);
            bool any = false;
            for (size_t i = 0; i < data.EdgeCurves.size(); ++i) {
                if (!data.EdgeCurves[i].curve) continue;
                // A scratch record keeps these trial tests out of the caller's record; it is freed
                // after each one.
                SelectInfoStruct scratch;
                inside[i] =
                    ENTSEL_CheckObjExtents(request, data.EdgeCurves[i].curve, box, &scratch) != 0;
                ENTSEL_FreeRecord(&scratch);
                any = any || inside[i];
            }
            if (bits & 4) {
                // With no edge inside, no face is taken at all.
                if (any) {
                    std::set<int32_t> outside;
                    for (size_t i = 0; i < data.EdgeCurves.size(); ++i)
                        if (!inside[i]) {
                            // One edge outside rules out both its faces: if the edge between 3 and
                            // 5 is out, face 3 is dropped even when its other edges are inside.
                            outside.insert(data.EdgeCurves[i].face1);
                            outside.insert(data.EdgeCurves[i].face2);
                        }
                    // The faces in the order of the solid's list (the body's when it has none).
                    kvoList bodyFaces(long(sizeof(int32_t)), 10);
                    // May be redirected to the local list, which is declared outside the test so
                    // that it lives through the loop below.
                    kvoList* faces = data.FaceIds;
                    if (!faces || faces->Qty() == 0) {
                        GEI_GetEntityIds(this, 1, &bodyFaces);
                        faces = &bodyFaces;
                    }
                    long taken = 0;
                    // The limit of 1000 counts faces taken, not faces looked at.
                    for (long i = 0; i < faces->Qty() && taken < kMaxBoxPicks; ++i) {
                        const int32_t id = *static_cast<int32_t*>(faces->Data(i));
                        if (outside.count(id)) continue;
                        // Each pick is entered twice, in the caller's record and in the solid's
                        // own list, which the drawing code reads.
                        ENTSEL_AddPId(info, this, id, Pt3D(0, 0, 0), nullptr, 6);
                        AddSelectPId(id, 6);
                        ++taken;
                    }
                    hit = taken > 0 ? 1 : 0;
                }
            } else if (bits & 2) {
                long taken = 0;
                for (size_t i = 0; i < data.EdgeCurves.size() && taken < kMaxBoxPicks; ++i) {
                    if (!inside[i]) continue;
                    // An entry can only be inside if it has a curve, so no null test is needed
                    // here.
                    const long id = data.EdgeCurves[i].curve->EdgeId();
                    ENTSEL_AddPId(info, this, id, Pt3D(0, 0, 0), nullptr, 5);
                    AddSelectPId(id, 5);
                    ++taken;
                }
                hit = taken > 0 ? 1 : 0;
            }
        } else {
            if (bits & 1) {
                // The body's vertices stand in for the defining points for one test.
                const long room = globals && globals->m_ptBuf ? globals->m_ptBufSize : 0;
                long n = 0;
                if (room > 0 && GEI_GetAllVertices(this, globals->m_ptBuf, room, &n) && n > 0) {
                    // The solid's own points are only parked here. Nothing may return before they
                    // are put back, or the solid would keep pointing into the shared global
                    // buffer.
                    Pt3D* own = m_pts;
                    const int32_t ownCount = NumDefPts;
                    m_pts = globals->m_ptBuf;
                    NumDefPts = static_cast<int32_t>(n);
                    hit = ENTSEL_CheckDefPtInBox(this, request, box, info);
                    m_pts = own;
                    NumDefPts = ownCount;
                    // The test ran on vertices, not on defining points, so the kind is corrected
                    // to 4.
                    if (hit && info) info->kind = 4;
                }
            }
            if (bits & (2 | 32)) {
                SelectStruct pick = request;
                auto record = [&](unsigned char kind, long id) {
                    hit = 1;
                    if (!info) return;
                    // The curve's pick point stays the record's: tools read where the edge
                    // was picked.
                    const Pt3D at = info->pickCount > 0 ? info->pickPoints[0] : Pt3D(0, 0, 0);
                    info->entity = this;
                    info->kind = kind;
                    // Emptied so that this id becomes the only pick. Entity and kind are written
                    // on both sides of the call, so the record ends with them whatever the call
                    // leaves.
                    info->pickCount = 0;
                    ENTSEL_AddPId(info, this, id, at, nullptr, kind);
                    info->entity = this;
                    info->kind = kind;
                };
                // The first hit in list order wins, not the nearest. The iso and silhouette passes
                // also run after an edge hit, and a hit there replaces the record.
                for (SolidEdgeCurve& e : data.EdgeCurves)
                    if (PickCurve(e.curve, pick, box, info)) {
                        record(5, e.curve->EdgeId());
                        break;
                    }
                if (request.alsoSecondCurves)
                    for (SolidEdgeCurve& e : data.IsoCurves)
                        if (PickCurve(e.curve, pick, box, info)) {
                            // The edge id is set to the curve's entity id, so that the id in the
                            // record can be matched to this curve.
                            e.curve->EdgeId(e.curve->m_flags.entityId);
                            record(2, e.curve->m_flags.entityId);
                            break;
                        }
                if (request.alsoThirdCurves)
                    for (size_t i = 0; i < data.SilCurves.size(); ++i)
                        if (PickCurve(data.SilCurves[i].curve, pick, box, info)) {
                            // A silhouette is known by its position in the list, which holds only
                            // until the silhouettes are next rebuilt.
                            record(7, static_cast<long>(i));
                            break;
                        }
            }
            // Facets come last, so a vertex or curve that was hit wins over the face around it.
            if (!hit && (bits & (4 | 8 | 16 | 32)))
                hit = ENTSEL_SelectFacets(this, request, box, info);
            FaceListClass* list = data.Facets.List();
            // With no facets to test, the body itself is asked.
            if (!hit && (!list || list->NumFaces() == 0) && (bits & (4 | 8 | 32)))
                hit = GEI_SelectEntity(this, request, box, info, 0.0);
            // Edge and face picks also go into the solid's own list, unless bit 8 or 32 was
            // requested.
            if (hit && info && !(bits & (8 | 32)) && (info->kind == 5 || info->kind == 6))
                for (int32_t i = 0; i < info->pickCount; ++i)
                    AddSelectPId(info->pickIds[i], info->kind);
        }
    }
    if (!hit && request.testPoints) {
        // Requests for edges or faces never fall back on defining points, and only primitives
        // offer those for the rest.
        if (bits & (2 | 4)) return 0;
        return IsPrimitive() ? ENTSEL_CheckDefPtInBox(this, request, box, info) : 0;
    }
    return hit;
}

void SolidClass::SetSelectFaces() {
    kvoList ids(sizeof(int32_t), 16);
    SOLIDU_GetFeatureFaceIds(this, &ids);
    // A feature without faces leaves the present selection alone.
    if (ids.Qty() == 0) return;
    // The list stores 32-bit ids while SetSelectPIds takes long, which may be wider, so they are
    // converted one by one.
    std::vector<long> faces;
    for (long i = 0; i < ids.Qty(); ++i)
        faces.push_back(*static_cast<const int32_t*>(ids.Data(i)));
    // Selected whole first: selecting an entity whole drops the sub-objects it held.
    if (!m_flags.selected && ENTSEL_Current()) ENTSEL_Current()->SelectOne(this, 0, 1, 0);
    // Also set by hand because there may be no current selection to do it.
    m_flags.selected = 1;
    SetSelectPIds(static_cast<long>(faces.size()), faces.data(), 6);
}
