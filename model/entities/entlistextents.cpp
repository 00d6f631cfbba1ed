/*
 * Works out the boxes around entities and repaints the drawing. Each entity keeps a model box, a
 * view box and a window rectangle; a stale flag in the globals says that the window pass is due,
 * and a remembered frame says whether the view boxes can be kept through it. The query functions
 * refresh what is stale, then walk the list and join the boxes that their mode picks out. Model
 * extents of the drawing are held in the globals and made again when marked invalid. Repainting
 * draws the list in one or two passes and then puts back the rubber bands, tool marks and snap
 * cursor that the repaint wiped.
 */
#include "model/entities/entlistextents.h"
#include "model/entities/entsnap.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/pt3d.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entprefetch.h"
#include "model/entities/entutil.h"
#include "model/entities/handlehold.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "model/views/viewscope.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr unsigned kMarkedLayerText = kStr4789_Style9;
constexpr int kMaxMarkedLayers = 30;

// Starts inside out, with min at 1e12 and max at -1e12, so the first point replaces both. After
// growing by (3, 4, 5), min and max are both that point.
struct Box {
    Pt3D min{1e12, 1e12, 1e12};
    Pt3D max{-1e12, -1e12, -1e12};

    // Testing x is enough, because a point is taken in on all three axes together.
    bool Empty() const { return min.x > max.x; }
    void Grow(Pt3D const& p) {
        min = Pt3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Pt3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    // An empty box (min above max, as a fresh one is) adds nothing: taken as two points it
    // would stretch the box to the +-1e12 of its sentinels.
    void Grow(Pt3D const& a, Pt3D const& b) {
        // The test is strict, so a flat or point-like box, with min equal to max on an axis, is
        // still taken in.
        if (a.x > b.x || a.y > b.y || a.z > b.z) return;
        Grow(a);
        Grow(b);
    }
};

bool Stale() {
    return globals && globals->m_extentsStale;
}

bool LayerVisible(EntData const* e) {
    return !layerlist || layerlist->IsVisible(e->m_flags.layerId);
}

// A layer's visibility as one walk over the list meets it: a big drawing's entities mostly
// share a few layers, whose tree need not be climbed again for each of them.
class VisibleLayers {
public:
    // One lookup is remembered, that of the last layer met. Entities on layers 3, 3, 3, 7, 3 cost
    // three lookups instead of five. An object must serve a single walk only, since it would not
    // notice a layer being shown or hidden later.
    bool operator()(EntData const* e) {
        if (!layerlist) return true;
        const unsigned short id = e->m_flags.layerId;
        // The known_ test is needed because id_ starts at 0: without it a first entity on layer 0
        // would get the initial false without being looked up.
        if (!known_ || id != id_) {
            id_ = id;
            visible_ = layerlist->IsVisible(id) != 0;
            known_ = true;
        }
        return visible_;
    }

private:
    unsigned short id_ = 0;
    bool visible_ = false, known_ = false;
};

// EntData::CheckFlags with the walk's layer lookups.
bool Shown(EntData const* e, VisibleLayers& layers) {
    const FlagData& f = e->m_flags;
    return f.shown && f.deleted == 0 && f.membership == 0 && layers(e);
}

// An entity also counts when only some of its points, edges or faces are picked and its own
// selected flag is off.
bool Selection(EntData const* e) {
    return e->m_flags.selected != 0 || e->m_numSelectPIds > 0;
}

bool IsConstructionLine(EntData const* e) {
    return e->m_flags.type == ENT_LINE && e->m_flags.subtype == ENT_SUB_CONSTRUCTION;
}

// The layers whose entities a skipping query leaves out: visible user layers with entities
// whose name contains the marker text. Without a marker text nothing is left out.
std::vector<unsigned short> MarkedLayers() {
    std::vector<unsigned short> ids;
    if (!layerlist) return ids;
    const char* text = SS ? SS->Str(kMarkedLayerText) : nullptr;
    // The text is copied before Release gives the string back, so that marker does not depend on
    // it afterwards.
    std::string marker = text ? text : "";
    if (text) SS->Release(kMarkedLayerText);
    if (marker.empty()) return ids;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE);
         id != LAYER_NONE && static_cast<int>(ids.size()) < kMaxMarkedLayers;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, LAYER_NONE)) {
        char name[256];
        layerlist->GetName(id, name, sizeof name);
        // The walk over the entities last: an empty layer costs one over all of them.
        short direct = 0;
        if (layerlist->IsVisible(id) && std::strstr(name, marker.c_str()) &&
            layerlist->HasEntities(id, &direct))
            ids.push_back(id);
    }
    return ids;
}

void Output(Box const& b, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
            double* zmax) {
    *xmin = b.min.x;
    *ymin = b.min.y;
    *zmin = b.min.z;
    *xmax = b.max.x;
    *ymax = b.max.y;
    *zmax = b.max.z;
}

// The frame the drawing's view boxes were all made in by the last full pass, while no entity's
// view box has been made in another since.
struct ViewBoxFrame {
    // Kept for comparison only: Holds reads through the view it is given, and only after finding
    // it equal to this one, so a view that has gone is not followed.
    ViewClass const* view = nullptr;
    Matrix4 matrix;
    // Entities put (back) in the list since may bring boxes of another frame.
    EntListClass const* list = nullptr;
    // The change count of the list at the time of the pass. A different count now means that
    // entities may have come in with boxes from another frame.
    unsigned long listChanges = 0;
    bool valid = false;

    // A parallel view's view coordinates follow its matrix alone.
    bool Holds(ViewClass const* v) const {
        return valid && v && v == view && !v->Perspective() && MAT_Same(v->ViewMatrix(), matrix);
    }
    bool HoldsList(ViewClass const* v) const {
        return Holds(v) && list == thelist && listChanges == ENTLIST_changeCount;
    }
};

ViewBoxFrame& Frame() {
    static ViewBoxFrame frame;
    return frame;
}

} // namespace

bool ENTLIST_ViewBoxesKept() {
    return Frame().HoldsList(curDrawView);
}

// A box made in the remembered frame changes nothing. One made with another view or another matrix
// ends the frame, and it becomes valid again only through the next full pass of
// ENTLIST_UpdateWindowExtents.
void ENTLIST_NoteViewBox(ViewClass const* view) {
    ViewBoxFrame& f = Frame();
    if (f.valid && !f.Holds(view)) f.valid = false;
}

void ENTLIST_AssignObjectUpdate(short stale) {
    if (globals) globals->m_extentsStale = static_cast<unsigned char>(stale);
}

namespace {
unsigned long gWindowExtentsPasses = 0;
} // namespace

unsigned long ENTLIST_WindowExtentsPasses() {
    return gWindowExtentsPasses;
}

// Makes the window rectangles anew for the visible entities, and the view boxes too unless they
// still fit the current view. True means that the view boxes were remade; false covers both no
// pass at all and a pass over the pixels alone.
bool ENTLIST_UpdateWindowExtents(short force) {
    if (!thelist) {
        ENTLIST_AssignObjectUpdate(0);
        return false;
    }
    if (!force && !Stale()) return false;
    ++gWindowExtentsPasses;
    VisibleLayers layers;
    auto passes = [&layers](EntData const* e) {
        // Membership 2 is let through here, unlike in Shown, which takes 0 only. The layer comes
        // last because it is the one test that may need a lookup.
        const FlagData& f = e->m_flags;
        return f.deleted == 0 && (f.membership == 0 || f.membership == 2) && f.shown && layers(e);
    };
    bool viewMet = false;
    ViewBoxFrame& frame = Frame();
    // Decided once before the walk, so that all entities are treated alike even if a box made on
    // the way ends the frame.
    const bool keepBoxes = frame.HoldsList(curDrawView);
    {
        CurrentViewScope scope(curDrawView);
        // Bit 4 makes the view box anew; 8 and 16 alone only the pixels.
        const short what = keepBoxes ? 24 : 28;
        EntPrefetcher ahead(thelist->GetFirst());
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            ahead.Step();
            EntData* e = el->Data();
            if (!e) continue;
            if (!passes(e)) {
                // A hidden or deleted entity shown again later keeps its view box: it is made
                // in the new frame too.
                EntExtents* x = e->m_extents;
                // Only the conversion from model box to view box is done, as a hidden entity needs
                // no pixels. An empty model box is passed over, since converting its sentinels
                // would give a box that looks real.
                if (!keepBoxes && x && e->m_flags.ownerViewId == 0 && !x->ModelEmpty())
                    DSP_BoxViewExtents(x->modelMin, x->modelMax, &x->viewMin, &x->viewMax);
                continue;
            }
            if (e->m_flags.type == ENT_AUXVIEW) viewMet = true;
            // Solids and surfaces hand the pass on to their edge curves, which a surface does
            // only for the whole of it.
            const bool parts = e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF;
            if (e->m_flags.ownerViewId == 0) e->CalcExtents(parts ? short(28) : what);
        }
    }
    if (!keepBoxes && curDrawView) {
        // The frame is noted only after all boxes were made in it. A perspective view leaves it
        // invalid, so under such a view each pass makes the boxes again.
        frame.view = curDrawView;
        frame.matrix = curDrawView->ViewMatrix();
        frame.list = thelist;
        frame.listChanges = ENTLIST_changeCount;
        frame.valid = !curDrawView->Perspective();
    }
    AuxViewClass* active = globals ? globals->m_activeAuxView : nullptr;
    // The children of the active auxiliary view are measured a second time with that view as the
    // current one. It is done only when the walk met a visible auxiliary view, which saves another
    // search through the list.
    if (viewMet && active) {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (e != active || !passes(e)) continue;
            kvoList children;
            for (short kind : {short(91), short(93), short(97)})
                active->GetChildren(kind, &children);
            for (long i = 0; i < children.Qty(); ++i) {
                auto* child = static_cast<EntData*>(children.Data(i));
                if (!child) continue;
                CurrentViewScope scope(active->OwnView());
                child->CalcExtents(28);
            }
        }
    }
    ENTLIST_AssignObjectUpdate(0);
    return !keepBoxes;
}

namespace {

// The global model extents grown by an entity's box.
void GrowGlobalExtents(Pt3D const& min, Pt3D const& max) {
    // The global extents are loaded into a box, grown and stored back. An empty entity box leaves
    // them as they were, but they are marked valid all the same.
    Box b;
    b.min = globals->m_extMin;
    b.max = globals->m_extMax;
    b.Grow(min, max);
    globals->m_extMin = b.min;
    globals->m_extMax = b.max;
    globals->m_extValid = 1;
}

} // namespace

void ENTLIST_UpdateGlobalExtents(EntData* e) {
    if (!e || !e->m_extents || !globals) return;
    // These are copies, so what GetBBoxExtents writes into them does not touch the entity's own
    // model box.
    Pt3D min = e->m_extents->modelMin, max = e->m_extents->modelMax;
    e->GetBBoxExtents(min, max);
    GrowGlobalExtents(min, max);
}

namespace {

// Whether an entity takes part in ENTLIST_Extents of the mode at all.
bool Counted(EntData const* e, short mode, std::vector<unsigned short> const& skipped) {
    // Entities owned by an auxiliary view never count here. Deleted ones count in mode -1 alone,
    // and construction lines in mode 5 alone.
    if (!e || !e->m_extents || e->m_flags.ownerViewId != 0) return false;
    if (mode != -1 && e->m_flags.deleted != 0) return false;
    if (IsConstructionLine(e) && mode != 5) return false;
    return std::find(skipped.begin(), skipped.end(), e->m_flags.layerId) == skipped.end();
}

// Mode 1 for a counted entity: false when it is left out; else its box grown into b and the
// global model extents grown by it (set by the first).
bool DrawingBox(EntData* e, bool skipClipPlanes, bool& first, Box& b) {
    if (!e->CheckFlags()) return false;
    if (skipClipPlanes && e->m_flags.type == ENT_SURF && e->m_flags.subtype == ENT_SUB_CLIPPLANE)
        return false;
    EntExtents const& x = *e->m_extents;
    Pt3D min = x.modelMin, max = x.modelMax;
    e->GetBBoxExtents(min, max);
    b.Grow(min, max);
    if (globals && !b.Empty()) {
        // The first box replaces the default of -10 to 10 instead of growing it. An entity
        // reaching from 2 to 5 then gives 2 to 5; grown into the default, it would leave -10 to
        // 10.
        if (first) {
            globals->m_extMin = b.min;
            globals->m_extMax = b.max;
            first = false;
        }
        // As ENTLIST_UpdateGlobalExtents(e), whose box this is.
        GrowGlobalExtents(min, max);
    }
    return true;
}

} // namespace

// Sets the default box, which remains the answer for a drawing without anything to measure. The
// caller must pass the same first to the ENTLIST_AddDrawingExtents calls that follow, as it tells
// the first entity to replace this default.
void ENTLIST_BeginDrawingExtents(bool& first) {
    first = true;
    if (globals) {
        globals->m_extMin = Pt3D(-10, -10, -10);
        globals->m_extMax = Pt3D(10, 10, 10);
    }
}

// Lets a caller with a walk of its own measure the drawing on the way. The result goes into the
// global extents; the local box is dropped.
void ENTLIST_AddDrawingExtents(EntData* e, bool& first) {
    Box b;
    if (Counted(e, 1, {})) DrawingBox(e, false, first, b);
}

// The mode picks both the entities and the box: -1 model boxes of everything, 1 the drawing, 2
// view boxes of what is shown, 3 model boxes of the selection, 4 view boxes of the selection or
// its picked parts, 5 view boxes of the whole selected entities. Mode 6 is mode 1 without clip
// planes. Mode 1 also rewrites the global extents. When nothing counts, min comes back above max,
// which callers must test for.
void ENTLIST_Extents(short mode, double* xmin, double* ymin, double* zmin, double* xmax,
                     double* ymax, double* zmax, short skipMarkedLayers) {
    if (!xmin || !ymin || !zmin || !xmax || !ymax || !zmax) return;
    bool skipClipPlanes = false;
    if (mode == 6) {
        skipClipPlanes = true;
        mode = 1;
    }
    Box out;
    // Written before any further return, so that the caller gets the empty box and not unset
    // values when there is no list.
    Output(out, xmin, ymin, zmin, xmax, ymax, zmax);
    // Only the boxes are read: kept ones need no pass for the window rectangles.
    if (Stale() && !ENTLIST_ViewBoxesKept()) ENTLIST_UpdateWindowExtents(1);
    bool first = true;
    if (mode == 1) ENTLIST_BeginDrawingExtents(first);
    if (!thelist) return;
    const std::vector<unsigned short> skipped =
        skipMarkedLayers ? MarkedLayers() : std::vector<unsigned short>();

    VisibleLayers layers;
    EntPrefetcher ahead(thelist->GetFirst());
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        ahead.Step();
        EntData* e = el->Data();
        if (!Counted(e, mode, skipped)) continue;
        EntExtents const& x = *e->m_extents;
        Box b;
        switch (mode) {
        case -1:
            b.Grow(x.modelMin, x.modelMax);
            break;
        case 1:
            if (!DrawingBox(e, skipClipPlanes, first, b)) continue;
            break;
        case 2:
            if (!Shown(e, layers)) continue;
            b.Grow(x.viewMin, x.viewMax);
            break;
        case 3:
            if (!Selection(e)) continue;
            b.Grow(x.modelMin, x.modelMax);
            break;
        case 4:
            if (!Selection(e)) continue;
            // Both branches give view coordinates, so picked parts and whole entities can be
            // joined in one box.
            if (e->m_numSelectPIds > 0)
                GetPIDMinMax(e, &b.min, &b.max);
            else
                b.Grow(x.viewMin, x.viewMax);
            break;
        case 5:
            if (!Selection(e)) continue;
            b.Grow(x.viewMin, x.viewMax);
            break;
        default:
            continue;
        }
        if (b.Empty()) continue;
        out.Grow(b.min, b.max);
    }
    Output(out, xmin, ymin, zmin, xmax, ymax, zmax);
}

// The global extents are worked out only when they are asked for after being marked invalid. The
// six values are thrown away: the call is made for mode 1's effect on the globals.
void ENTLIST_DrawingExtents(Pt3D* min, Pt3D* max) {
    if (!globals) return;
    if (!globals->m_extValid && thelist) {
        double box[6];
        ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    }
    if (min) *min = globals->m_extMin;
    if (max) *max = globals->m_extMax;
}

void ENTLIST_ExtentsEdited() {
    // Only the mark is dropped here. The walk over the drawing waits until ENTLIST_DrawingExtents
    // is called, so several edits in a row cost one walk.
    if (globals) globals->m_extValid = 0;
    if (Stale() && !ENTLIST_ViewBoxesKept()) ENTLIST_UpdateWindowExtents(1);
}

void ENTLIST_ListExtents(const kvoList* list, short mode, double* xmin, double* ymin, double* zmin,
                         double* xmax, double* ymax, double* zmax) {
    if (!xmin || !ymin || !zmin || !xmax || !ymax || !zmax) return;
    Box out;
    if (list && (mode == 1 || mode == 2)) {
        for (long i = 0; i < list->Qty(); ++i) {
            auto* e = static_cast<EntData*>(list->Data(i));
            // Neither visibility nor the deleted flag is tested: what the caller put in the list
            // counts, as long as it is 3D and has extents. Stale view boxes are not refreshed here
            // either.
            if (!e || !e->Is3D() || !e->m_extents) continue;
            EntExtents const& x = *e->m_extents;
            if (mode == 1) {
                if (!x.ModelEmpty()) out.Grow(x.modelMin, x.modelMax);
            } else if (x.viewMin.x <= x.viewMax.x) {
                out.Grow(x.viewMin, x.viewMax);
            }
        }
    }
    Output(out, xmin, ymin, zmin, xmax, ymax, zmax);
}

short ENTLIST_GetCenterExtents(short mode, Pt3D* centre, Pt3D* min, Pt3D* max) {
    // Only the boxes are read: kept ones need no pass for the window rectangles.
    if (Stale() && !ENTLIST_ViewBoxesKept()) ENTLIST_UpdateWindowExtents(1);
    Box out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        // Set on each entity before the tests, so also on those left out of the box. A following
        // DrawTheList in mode 3 draws the marked ones.
        e->m_flags.redrawMark = 1;
        const FlagData& f = e->m_flags;
        if (f.deleted != 0 || f.membership != 0 || !f.shown || !LayerVisible(e) || !e->m_extents)
            continue;
        EntExtents const& x = *e->m_extents;
        Box b;
        switch (mode) {
        case 2:
            b.Grow(x.modelMin, x.modelMax);
            break;
        case 4:
            b.Grow(x.viewMin, x.viewMax);
            break;
        case 10:
            if (!Selection(e)) continue;
            if (e->m_numSelectPIds > 0)
                GetPIDMinMax(e, &b.min, &b.max);
            else
                b.Grow(x.viewMin, x.viewMax);
            break;
        case 20: {
            if (!curview) continue;
            const double l[4] = {curview->viewMin.x, curview->viewMin.y, curview->viewMax.x,
                                 curview->viewMax.y};
            // An entity is dropped only if it lies wholly beside the view window in x or y; depth
            // does not matter. One that is partly inside counts with its full box: with a window
            // from 0 to 100, an entity from 90 to 150 takes the result to 150.
            if (x.viewMax.x < l[0] || x.viewMin.x > l[2] || x.viewMax.y < l[1] ||
                x.viewMin.y > l[3])
                continue;
            b.Grow(x.viewMin, x.viewMax);
            break;
        }
        default:
            continue;
        }
        if (!b.Empty()) out.Grow(b.min, b.max);
    }
    if (min) *min = out.min;
    if (max) *max = out.max;
    if (centre) {
        // Untouched sentinels mean that no entity counted. The centre is then the origin, while
        // min and max still come back inside out.
        if (out.min.x != 1e12 && out.max.x != -1e12)
            *centre = Pt3D((out.min.x + out.max.x) / 2, (out.min.y + out.max.y) / 2,
                           (out.min.z + out.max.z) / 2);
        else
            *centre = Pt3D(0, 0, 0);
    }
    return 1;
}

// Gives the box of an entity's picked parts in view coordinates. It tries the picked definition
// points first, then the picked edges or faces of a solid, and falls back on the entity's whole
// view box. Without extents to fall back on, min and max are left as the caller set them.
void GetPIDMinMax(EntData* e, Pt3D* min, Pt3D* max) {
    if (!e || !min || !max) return;
    std::vector<Pt3D> found; // in model coordinates
    if (e->m_numSelectPIds > 0 && e->m_pts) {
        for (int32_t i = 0; i < e->m_numSelectPIds; ++i) {
            SelectPId const& r = e->SelectPIds()[i];
            // An id outside the definition points is ignored, as after a change in the number of
            // points it would read past the array.
            if (r.kind == ENT_PID_POINT && r.id >= 0 && r.id < e->NumDefPts)
                found.push_back(e->m_pts[r.id]);
        }
    }
    if (found.empty() && e->m_numSelectPIds > 0 && e->m_flags.type == ENT_SOLID) {
        if (auto* solid = dynamic_cast<SolidClass*>(e)) {
            // The kind of the first pick is used for all of them; a mixed selection of edges and
            // faces is measured as if it were of that one kind.
            const short kind = e->SelectPIds()[0].kind;
            for (int32_t i = 0; i < e->m_numSelectPIds; ++i) {
                const int32_t id = e->SelectPIds()[i].id;
                for (SolidEdgeCurve const& c : solid->data.EdgeCurves) {
                    if (!c.curve) continue;
                    if (kind == ENT_PID_EDGE && c.curve->EdgeId() == id) {
                        EntExtents const* x = c.curve->m_extents;
                        if (x && !x->ModelEmpty()) {
                            // The three bits of k choose min or max on x, y and z: k = 5 gives max
                            // x, min y, max z. All eight corners are needed, because after turning
                            // into the view two opposite ones would no longer bound the rest.
                            for (int k = 0; k < 8; ++k)
                                found.push_back(Pt3D(k & 1 ? x->modelMax.x : x->modelMin.x,
                                                     k & 2 ? x->modelMax.y : x->modelMin.y,
                                                     k & 4 ? x->modelMax.z : x->modelMin.z));
                        } else {
                            found.push_back(c.curve->CalcOnePoint(0.5));
                        }
                    } else if (kind == ENT_PID_FACE && (c.face1 == id || c.face2 == id)) {
                        found.push_back(c.curve->CalcOnePoint(0.5));
                        break; // the first edge of the face stands for it
                    }
                }
            }
        }
    }
    if (found.empty()) {
        if (e->m_extents) {
            *min = e->m_extents->viewMin;
            *max = e->m_extents->viewMax;
        }
        return;
    }
    // The points are converted before the box is built. A box built in model coordinates and then
    // turned would not fit them.
    if (curview) curview->ModToView(static_cast<long>(found.size()), found.data(), 0);
    Box b;
    for (Pt3D const& p : found)
        b.Grow(p);
    *min = b.min;
    *max = b.max;
}

short ObjInExtents(EntData* e, short x, short y) {
    if (!e) return 0;
    if (!e->m_extents) e->CalcExtents(17);
    if (!e->m_extents) return 0;
    ENTLIST_UpdateWindowExtents(0);
    short const* r = e->m_extents->winRect;
    // The comparison is strict, so the border is outside. For a rectangle 10, 10, 50, 30 the point
    // (10, 20) misses and (11, 20) hits.
    return r[0] < x && x < r[2] && r[1] < y && y < r[3];
}

// Mode 1 draws all visible entities, 2 their model boxes, 3 those marked for redrawing, 4 the
// unselected and 5 the selected. The result matters for mode 4: it is 1 when selected entities
// were left over for a pass with mode 5.
short DrawTheList(short mode) {
    if (!thelist) return 0;
    short leftSelected = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        if (globals) {
            if (mode == 3) {
                globals->m_redrawAll = 0;
            } else {
                e->m_flags.redrawMark = 0;
                globals->m_redrawAll = 1;
            }
        } else if (mode != 3) {
            e->m_flags.redrawMark = 0;
        }
        const FlagData& f = e->m_flags;
        if (f.ownerViewId != 0 || f.deleted != 0 || f.membership != 0 || !f.shown ||
            f.type == ENT_AUXVIEW || !LayerVisible(e))
            continue;
        const bool selected = f.selected != 0;
        switch (mode) {
        case 1:
            e->Draw(1);
            break;
        case 2:
            if (e->m_extents) DSP_DrawBoxExtents(e->m_extents->modelMin, e->m_extents->modelMax);
            break;
        case 3:
            if (f.redrawMark) e->Draw(1);
            break;
        case 4:
            if (selected)
                leftSelected = 1;
            else
                e->Draw(1);
            break;
        case 5:
            if (selected) e->Draw(1);
            break;
        default:
            break;
        }
        // Mode 3 clears the mark of what it has drawn, while the other modes leave it set on the
        // entities they visited. Entities skipped above do not get here and keep the mark cleared
        // at the top of the loop.
        e->m_flags.redrawMark = globals ? globals->m_redrawAll : (mode == 3 ? 0 : 1);
    }
    return leftSelected;
}

void ENTLIST_Repaint(short mode) {
    if (!globals || !globals->m_pageProps) return;
    globals->m_lineCount = 0;
    globals->m_abortHit = 0;
    // Printing takes the full two-pass route whatever mode was asked for.
    if (globals->m_printing) mode = 1;
    // The selection's inverted handles go over the whole pass, not between its curves.
    ENTSEL_HoldHandles(true);
    if (mode == 1 || mode == 3) {
        // The selected entities are drawn second so that they lie over the others. The second pass
        // is spared when the first one met no selected entity.
        if (DrawTheList(4)) DrawTheList(5);
    } else {
        DrawTheList(mode);
    }
    ENTSEL_HoldHandles(false);
    // Comes after the handles are let go, so that the feedback is drawn over the finished picture.
    ENTLIST_RedrawFeedback();
    globals->CallExecuteRepaintCmd(1);
}

namespace {
// A count and not a flag, so that holds can be nested: after two holds and one release the
// feedback is still held. Each hold needs its release.
int gFeedbackHeld = 0;
// The tools' own marks, each with the drawing window it draws in.
struct ToolFeedback {
    ENTLIST_FeedbackProc proc;
    short window;
};
std::vector<ToolFeedback> gToolFeedback;
} // namespace

void ENTLIST_AddToolFeedback(ENTLIST_FeedbackProc proc) {
    if (!proc) return;
    // Removing it first keeps a drawer from being listed twice. Adding it again ties it to the
    // window that is current now and moves it to the end of the order.
    ENTLIST_RemoveToolFeedback(proc);
    gToolFeedback.push_back({proc, globals ? globals->m_curWindow : short(-1)});
}

void ENTLIST_RemoveToolFeedback(ENTLIST_FeedbackProc proc) {
    std::erase_if(gToolFeedback, [proc](ToolFeedback const& f) { return f.proc == proc; });
}

void ENTLIST_HoldFeedback(bool hold) {
    gFeedbackHeld += hold ? 1 : -1;
}

void ENTLIST_RedrawFeedback() {
    // A repaint of the active drawing window wiped the rubber bands and the snap feedback: they
    // are drawn again, so that the next erase removes them.
    if (!globals || globals->m_curWindow == -1 || globals->m_printing || gFeedbackHeld > 0 ||
        WM_GetPort() != SYS_WindowOfId(globals->m_curWindow))
        return;
    ENTU_RedrawRubberBands(globals->m_curWindow);
    // A drawer may take itself away while it draws.
    const std::vector<ToolFeedback> tools = gToolFeedback;
    for (ToolFeedback const& f : tools)
        if (f.window == globals->m_curWindow) f.proc();
    if (EntSnapEngine* snap = ENTSNAP_Engine()) snap->InitCursor(10);
}

void ENTLIST_Check(short) {
    if (!thelist) return;
    // Each coordinate is judged alone: a point with only y beyond the limit gets y = 0 and keeps
    // its x and z.
    auto fix = [](double& v) {
        if (v > MATHU_MODEL_LIMIT || v < -MATHU_MODEL_LIMIT) v = 0.0;
    };
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->m_pts) continue;
        for (int32_t i = 0; i < e->NumDefPts; ++i) {
            fix(e->m_pts[i].x);
            fix(e->m_pts[i].y);
            fix(e->m_pts[i].z);
        }
    }
}

double maxLen(kvoList ents) {
    if (ents.Qty() == 0) return 0.0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ENTLIST_ListExtents(&ents, 1, &x0, &y0, &z0, &x1, &y1, &z1);
    // Min above max is the empty box, from a list in which nothing had a usable model box. Without
    // this test the sentinels would give an enormous length. Otherwise the result is the diagonal:
    // sides of 3, 4 and 12 give 13.
    if (x0 > x1) return 0.0;
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
}
