// The sketch entity, its plane surface and axis lines, its five layers and the ways back from an
// entity or a pick to its sketch.
#include "model/annotations/sketchent.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/varequation.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/enttypes.h"
#include "model/entities/featutils.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/undo/undo.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned char kPlaneSurface = 73;
constexpr unsigned char kSketchFaceSurface = 36;
constexpr size_t kLayerNameMax = 199;

// Any nonzero deleted flag disqualifies a sketch, so one that is merely delete-pending (2) does
// not count as live either.
bool LiveSketch(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSketch &&
           !e->m_flags.deleted;
}

// Lookups and additions must both pass names through here: a name over 199 bytes clipped on one
// side only would not be found again.
std::string Clipped(std::string s) {
    if (s.size() > kLayerNameMax) s.resize(kLayerNameMax);
    return s;
}

std::string Numbered(unsigned id, const char* fallback, long number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s %ld", ENTU_StringText(id, fallback).c_str(), number);
    return buffer;
}

// The line comes back neither inserted nor linked; the caller does both. Regen runs last so that
// it sees the finished points and pen.
LineClass* AxisLine(Pt3D const& from, Pt3D const& to, RGB8 const& color) {
    auto* line = new LineClass(from, to);
    line->m_flags.SetSubType(6);
    line->m_flags.pen.SetRGB(color);
    line->m_flags.pen.SetArrowEnd(1).ShowArrowEnd(1).SetArrowLength(0.1f).SetArrowWidth(0.05f);
    line->m_flags.membership = 1;
    line->m_flags.locked = 1;
    line->Regen();
    return line;
}

} // namespace

// The axis lines are parents of the sketch and are told apart only by link position: 1 is X, 2 is
// Y. A lone line is therefore taken as X and only Y is added; with both present nothing changes,
// so repeated calls add no duplicates.
void DCM_AddAxis(SolidClass* sketch) {
    if (!sketch || !thelist) return;
    Pt3D normal, xAxis, origin;
    if (!DCM_GetAxis(sketch, normal, xAxis, origin)) return;
    EntData* first = nullptr;
    const bool hasX = LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &first) && first;
    EntData* second = nullptr;
    const bool hasY = LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &second) && second;
    // The Y line is linked second: a missing X line is made first so the order holds.
    if (!hasX) {
        LineClass* x = AxisLine(origin, origin + xAxis, RGB8(255, 0, 0));
        thelist->Insert(x);
        LINK_AddPCLink(x, sketch, LINK_SKETCH_AXIS, 0, 2);
    }
    if (!hasY) {
        // Normal cross X gives a right-handed frame: normal (0,0,1) and X (1,0,0) put Y at
        // (0,1,0).
        LineClass* y = AxisLine(origin, origin + (normal ^ xAxis), RGB8(0, 0, 255));
        thelist->Insert(y);
        LINK_AddPCLink(y, sketch, LINK_SKETCH_AXIS, 0, 2);
    }
}

// The lines' own points give the old frame and the sketch gives the new one; a single transform
// between the two carries both lines. The answer is 1 on every path, so it does not tell whether
// anything moved.
short DCM_UpdateAxisFromSketch(SolidClass* sketch) {
    if (!sketch) return 1;
    EntData* lines[2] = {nullptr, nullptr};
    LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &lines[0]);
    LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &lines[1]);
    for (EntData* line : lines)
        if (!line || line->NumDefPts < 2 || !line->m_pts) return 1;
    Pt3D normal, xAxis, origin;
    if (!DCM_GetAxis(sketch, normal, xAxis, origin)) return 1;
    Pt3D x = lines[0]->m_pts[1] - lines[0]->m_pts[0];
    Pt3D y = lines[1]->m_pts[1] - lines[1]->m_pts[0];
    x.normalize();
    y.normalize();
    Pt3D z = x ^ y;
    z.normalize();
    Pt3D sketchY = normal ^ xAxis;
    sketchY.normalize();
    Pt3D from[3] = {x, y, z};
    Pt3D to[3] = {xAxis, sketchY, normal};
    Matrix4 t;
    // Built before either line moves, because it starts from the first line's old start point and
    // both lines must get the same transform.
    MAT_BuildCoordXForm(lines[0]->m_pts[0], from, origin, to, &t);
    // Invalidated here at the old position and again after the move at the new one, so that both
    // areas are repainted.
    for (EntData* line : lines)
        line->DrawAllWindows(kDrawInvalidate);
    for (EntData* line : lines) {
        // The link chain must be put back before the loop goes on; leaving between these steps
        // would strip the line of its links to the sketch.
        SmartStruct* links = line->m_links;
        line->m_links = nullptr;
        line->Modify(2, t, nullptr);
        line->m_links = links;
    }
    for (EntData* line : lines)
        line->DrawAllWindows(kDrawInvalidate);
    return 1;
}

// Works in three stages: find the plane from the profile's curves, build a sketch with its layers
// there, then hand over links and curves inside one undo list. Every refusal comes before that
// list is opened.
short DCM_ProfileToSketch(EntData* profile) {
    auto* surface = dynamic_cast<ASurfClass*>(profile);
    if (!surface || profile->m_flags.type != ENT_ASURF || profile->m_flags.subtype != kASurfProfile)
        return 0;
    kvoList curves;
    LINK_GetLinks(curves, profile, LINK_DIR_PARENT, LINK_PROFILE);
    // The last curve among the profile's parents decides the plane; the others are not compared
    // with it.
    CurveClass* last = nullptr;
    for (long i = 0; i < curves.Qty(); ++i)
        if (auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)))) last = c;
    // The plane the profile's curves lie in; the axes it was made with when none tells.
    Pt3D normal = surface->m_xAxis ^ surface->m_yAxis, onPlane;
    if (!last || !CURVE_GetPlane(last, &normal, &onPlane)) onPlane = Pt3D(0, 0, 0);
    // Parallel or zero axes give a zero cross product, which cannot be normalised; world Z stands
    // in for it.
    if (!normal.normalize()) normal = Pt3D(0, 0, 1);
    Pt3D xAxis, yAxis;
    GEOMU_AxisFromNormal(normal, &xAxis, &yAxis);
    // The world origin dropped onto that plane.
    const double height = onPlane.x * normal.x + onPlane.y * normal.y + onPlane.z * normal.z;
    // The height is the plane's signed distance from the world origin along the unit normal. With
    // normal (0,0,1) and a curve point (3,4,5) it is 5, so the sketch origin becomes (0,0,5).
    const Pt3D origin(normal.x * height, normal.y * height, normal.z * height);
    EntData* plane = nullptr;
    EntData* made = Create2DSketchEntity(origin, normal, xAxis, &plane);
    auto* sketch = dynamic_cast<SolidClass*>(made);
    if (!sketch) return 0;
    unsigned short sketchLayer = 0, curveLayer = 0, constraintLayer = 0, thirdLayer = 0,
                   referenceLayer = 0;
    // The layers are numbered by the new sketch's entity id, not by sketchData.sketchNumber.
    DCM_CreateSketchLayers(sketch->m_flags.entityId, sketchLayer, curveLayer, constraintLayer,
                           thirdLayer, referenceLayer);
    sketch->ChangeLayer(sketchLayer, sketch);
    sketch->data.S1 = curveLayer;
    sketch->data.S2 = constraintLayer;
    sketch->data.S3 = thirdLayer;
    sketch->data.S4 = referenceLayer;
    const bool opened = undo && undo->InitList(ENTU_StringText(5138).c_str(), 1);
    // Each dependant gets a link to the sketch of the same kind and class as its link to the
    // profile. The profile's own links stay in place, so the chain being walked is not altered.
    for (SmartStruct const* r = profile->m_links; r; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->target)
            LINK_AddPCLink(sketch, r->target, r->kind, 0, r->linkClass);
    for (long i = 0; i < curves.Qty(); ++i)
        if (auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)))) {
            // The curve becomes a parent of the sketch. The plane surface was linked with the same
            // kind during creation, so it stays ahead of the curves in link order.
            LINK_AddPCLink(c, sketch, LINK_SKETCH, 0, 2);
            c->ChangeLayer(curveLayer, c);
        }
    sketch->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (plane) plane->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The flags are recorded before the deleted mark is set, so that undo brings back the
    // profile's earlier state.
    profile->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    profile->m_flags.deleted = 2;
    // Closes the list only if this call opened it.
    if (opened) undo->CloseList();
    // A feature built on the profile now hangs on the sketch: its newest step is selected.
    EntData* first = nullptr;
    // Only the first child is looked at; if it is not a solid, the selection stays as it was.
    LINK_GetCLink(sketch->m_links, LINK_ALL, 1, &first);
    if (auto* solid =
            first && first->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(first) : nullptr)
        if (SolidClass* last = SOLIDU_GetLastHistory(solid, 0, 0, 0))
            if (EntSelection* selection = ENTSEL_Current()) selection->SelectOne(last, 1, 1, 1);
    FEATU_UpdateSketchFeatures(sketch);
    if (DCM_RefreshHooks().explorer) DCM_RefreshHooks().explorer();
    return 1;
}

// Builds the chain support, plane surface, sketch, each the parent of the next through
// LINK_SKETCH; SetSketchDisplay climbs it again to find the support. Without an entity list it
// answers null, with surface null too, though normal and xAxis are already normalised.
EntData* Create2DSketchEntity(Pt3D origin, Pt3D& normal, Pt3D& xAxis, EntData** surface) {
    const Pt3D y = normal ^ xAxis;
    if (surface) *surface = nullptr;
    normal.normalize();
    xAxis.normalize();
    if (!thelist) return nullptr;

    auto* sketch = new SolidClass();
    sketch->m_flags.SetSubType(kSolidSketch);
    Pt3D axes[2] = {xAxis, normal ^ xAxis};
    // The cross product of two unit vectors is shorter than 1 unless they are perpendicular, hence
    // the extra normalisation.
    axes[1].normalize();
    sketch->SetAxis(axes);
    sketch->AssignPts(&origin, 1);
    sketch->data.D1 = sketchData.planeOffset;
    sketch->m_flags.membership = 1;
    thelist->Insert(sketch);

    auto* plane = new SurfClass();
    thelist->Insert(plane);
    plane->m_flags.SetSubType(kPlaneSurface);
    plane->normal = normal;
    const Pt3D pts[3] = {origin, origin + xAxis, origin + y};
    plane->AssignPts(pts, 3);

    // The face id and its u, v position mean something only together with a support, so they are
    // copied only when there is one.
    if (sketchData.support) {
        LINK_AddPCLink(sketchData.support, plane, LINK_SKETCH, 0, 1);
        sketch->data.L1 = sketchData.faceId;
        sketch->data.D2 = sketchData.faceU;
        sketch->data.D3 = sketchData.faceV;
    }
    LINK_AddPCLink(plane, sketch, LINK_SKETCH, 0, 1);
    if (surface) *surface = plane;
    // Called last because it asks for the sketch's frame, which needs the axes and origin set
    // above.
    DCM_AddAxis(sketch);
    return sketch;
}

// Looks the layer up by name on each call and adds it on first need, so renaming it leads to a new
// one. LAYER_NONE without a layer list.
unsigned short GetMasterLayer() {
    if (!layerlist) return LAYER_NONE;
    const std::string name = Clipped(ENTU_StringText(5163, "Sketches"));
    const unsigned short found = layerlist->FindByNameUser(name.c_str(), 1, LAYER_NONE);
    if (found != LAYER_NONE) return found;
    return layerlist->AddLayerUser(name.c_str(), 0, 1, 0);
}

unsigned short DCM_CreateSketchLayers(long number, unsigned short& sketchLayer,
                                      unsigned short& curveLayer, unsigned short& constraintLayer,
                                      unsigned short& thirdLayer, unsigned short& referenceLayer) {
    // All five ids start as LAYER_NONE, so a caller never reads stale values when there is no
    // layer list.
    sketchLayer = curveLayer = constraintLayer = thirdLayer = referenceLayer = LAYER_NONE;
    if (!layerlist) return LAYER_NONE;
    const unsigned short master = GetMasterLayer();
    // Sketch, reference, curve, constraint and third sub-layer, in the order they are added.
    const struct {
        unsigned id;
        const char* fallback;
    } texts[5] = {{4586, "Sketch"},
                  {4236, "Construction Lines"},
                  {5022, "Profile"},
                  {4430, "Constraints"},
                  {2787, "Dimensions"}};
    std::string names[5];
    for (int i = 0; i < 5; ++i)
        names[i] = Numbered(texts[i].id, texts[i].fallback, number);
    // Only the sketch layer's name is tested, but all five get the suffix so that they still
    // match: with number 7 taken and the counter at 1234, "Sketch 7 1234" goes with "Profile 7
    // 1234".
    if (layerlist->FindByNameUser(Clipped(names[0]).c_str(), 1, LAYER_NONE) != LAYER_NONE)
        for (std::string& n : names)
            n += " " + std::to_string(long(CurId));
    // Must be added first, since its id is the parent of the four layers that follow.
    sketchLayer = layerlist->AddLayerUser(Clipped(names[0]).c_str(), master, 1, 0);
    referenceLayer = layerlist->AddLayerUser(Clipped(names[1]).c_str(), sketchLayer, 1, 0);
    curveLayer = layerlist->AddLayerUser(Clipped(names[2]).c_str(), sketchLayer, 1, 0);
    constraintLayer = layerlist->AddLayerUser(Clipped(names[3]).c_str(), sketchLayer, 1, 0);
    thirdLayer = layerlist->AddLayerUser(Clipped(names[4]).c_str(), sketchLayer, 1, 0);
    return master;
}

// A direct parent wins as soon as it is met. Otherwise the search goes up through a face surface
// to that surface's parents and down to the first child of each, which must itself be a live
// sketch.
EntData* GetSketchParent(EntData* e) {
    if (!e) return nullptr;
    kvoList parents;
    LINK_GetLinks(parents, e, LINK_DIR_PARENT, LINK_ALL);
    for (long i = 0; i < parents.Qty(); ++i) {
        auto* p = static_cast<EntData*>(parents.Data(i));
        if (LiveSketch(p)) return p;
        if (!p || p->m_flags.type != ENT_ASURF || p->m_flags.subtype != kSketchFaceSurface)
            continue;
        kvoList above;
        LINK_GetLinks(above, p, LINK_DIR_PARENT, LINK_ALL);
        for (long k = 0; k < above.Qty(); ++k) {
            auto* q = static_cast<EntData*>(above.Data(k));
            EntData* child = nullptr;
            if (q && LINK_GetCLink(q->m_links, LINK_ALL, 1, &child) && LiveSketch(child))
                return child;
        }
    }
    return nullptr;
}

// For a solid, the feature that made the picked face or edge is tried first, as a solid's history
// may involve several sketches. If that gives none, the entity itself is tried, then
// DCM_GetSketchSurface.
short DCM_SketchFromSelect(EntData* e, long subId, EntData** sketch) {
    if (sketch) *sketch = nullptr;
    if (!e) return 0;
    if (e->m_flags.type == ENT_SOLID) {
        EntData* owner = e;
        SolidClass* feature = nullptr;
        if (auto* solid = dynamic_cast<SolidClass*>(e);
            solid && SOLIDU_GetFeatureParent(solid, subId, &feature, 1, 1) && feature)
            owner = feature;
        if (EntData* s = GetSketchParent(owner)) {
            if (sketch) *sketch = s;
            return 1;
        }
    }
    EntData* s = GetSketchParent(e);
    if (!s) s = DCM_GetSketchSurface(e);
    if (sketch) *sketch = s;
    return s ? 1 : 0;
}

// List order decides: the search stops at the first hit, and null entries are skipped.
short IsSketchEnt(kvoList& list, EntData** sketch) {
    if (sketch) *sketch = nullptr;
    for (long i = 0; i < list.Qty(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (!e) continue;
        EntData* s = e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSketch
                         ? e
                         : DCM_GetSketchSurface(e);
        if (s) {
            if (sketch) *sketch = s;
            return 1;
        }
    }
    return 0;
}
