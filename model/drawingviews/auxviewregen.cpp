// The regeneration of a drawing view: a line pass and a shaded pass, the model-to-sheet view's
// copies of model curves and its hidden lines, the linking of what it generates, automatic
// names and copies.
#include "model/drafting/auxview.h"

#include "foundation/applog/msglog.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/penstyles.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curvematch.h"
#include "model/curves/curvesimplify.h"
#include "model/curves/curvevec.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_phl_list.h"
#include "model/preferences/prefs.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/views/viewscope.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Gives e the entity id id, and its partners' records of it the same.
void Renumber(EntData* e, int32_t id) {
    e->m_flags.entityId = id;
    // Link records hold a partner both as a pointer and as an id. The match is made by pointer, so
    // each record that points back at e is updated, even if a partner has several or another
    // entity has the same id for the moment.
    for (SmartStruct* r = e->m_links; r; r = r->next)
        if (EntData* partner = r->target)
            for (SmartStruct* q = partner->m_links; q; q = q->next)
                if (q->target == e) q->targetId = id;
}

} // namespace

// The link replacement runs first because the pairing below reads its results: the deleted marks
// on the old curves and the link counts on the new ones.
void AUXVIEW_ReplaceGenerated(AuxViewClass* view, kvoList* old, kvoList* created) {
    if (!view || !old || !created) return;
    LINK_ReplaceEdgeLinks(old, created, view, 2, LINK_AUXVIEW_CHILD);
    // Pair the old curves with their matches as the replacement did (in order, by the same
    // rule, among the matched ones), and hand each match its old curve's id.
    std::vector<bool> paired(size_t(created->Qty()), false);
    // Finds the first unpaired created curve that has exactly one link. With same set it must have
    // no edge id and the same shape as the old curve; otherwise the edge ids must be equal. It
    // returns the index, or -1 for none, and since the lowest index wins, the order of both lists
    // matters.
    auto take = [&](CurveClass* was, bool same) -> long {
        for (long i = 0; i < created->Qty(); ++i) {
            CurveClass* c = CRV_AsCurve(created->Data(i));
            if (!c || paired[size_t(i)] || c->m_flags.linkCount != 1) continue;
            if (same ? c->EdgeId() == 0 && CURVE_SameCurve(c, was) : c->EdgeId() == was->EdgeId())
                return i;
        }
        return -1;
    };
    for (long k = 0; k < old->Qty(); ++k) {
        CurveClass* was = CRV_AsCurve(old->Data(k));
        if (!was || was->m_flags.deleted != 1) continue;
        // An old curve without an edge id is matched by shape first. If that finds nothing, the
        // second search compares edge ids, 0 with 0, and takes the first free curve that has no
        // edge id either.
        long i = was->EdgeId() == 0 ? take(was, true) : -1;
        if (i < 0) i = take(was, false);
        if (i < 0) continue;
        paired[size_t(i)] = true;
        auto* match = static_cast<EntData*>(created->Data(i));
        const int32_t oldId = was->m_flags.entityId, newId = match->m_flags.entityId;
        if (oldId == newId) continue;
        // The ids are swapped, not copied, so they stay distinct: old curve 40 with match 95 ends
        // as old curve 95 and match 40, and what refers to 40 by id now finds the new curve.
        // Between the two calls both have 95, which does no harm because Renumber compares
        // pointers.
        Renumber(was, newId);
        Renumber(match, oldId);
    }
}

// Walks the whole entity list for live dimensions owned by this view and links those that have no
// link to it yet as its dependants. The view must not be null.
void UpdateDimensionLinks(AuxViewClass* view) {
    if (!thelist) return;
    const int32_t id = view->m_flags.entityId;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_DIMEN || e->m_flags.deleted ||
            e->m_flags.ownerViewId != id)
            continue;
        // Any existing link between the two is enough, so repeated regenerations neither add a
        // second link nor colour an already linked dimension again.
        if (LINK_GetLinkFromObjects(view, e)) continue;
        LINK_AddPCLink(view, e, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        e->Color(RGB8(255, 0, 0));
    }
}

// Mode 0 counts as a member, so callers that want to know whether to render also test for nonzero.
// Mode 4 is in the set, for example, while 7, 10, 11 and 20 are line modes outside it.
bool AUXVIEW_InShadedSet(unsigned mode) {
    return mode == 0 || (mode >= 2 && mode <= 6) || (mode >= 17 && mode <= 19);
}

namespace {

bool InShadedSet(unsigned mode) {
    return AUXVIEW_InShadedSet(mode);
}

void Parents(AuxViewClass* view, kvoList* curves, kvoList* bodies) {
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(view->m_links, LINK_AUXVIEW_PARENT, n, &e); ++n) {
        if (!e) continue;
        if (e->ClassType() == 1)
            curves->Add(e);
        else
            bodies->Add(e);
        // Cleared for the next round, so that a link without an entity is skipped instead of
        // yielding the previous entity again.
        e = nullptr;
    }
}

void OldChildren(AuxViewClass* view, kvoList* out) {
    EntData* e = nullptr;
    for (long n = 1; LINK_GetCLink(view->m_links, LINK_AUXVIEW_CHILD, n, &e); ++n) {
        if (e) out->Add(e);
        e = nullptr;
    }
}

void UpdatePHLLinks(AuxViewClass* view, kvoList* created) {
    // The old children are collected before the replacement, since that changes the links this
    // list is read from. Dimensions come last, when the new curves are in place.
    kvoList old;
    OldChildren(view, &old);
    AUXVIEW_ReplaceGenerated(view, &old, created);
    UpdateDimensionLinks(view);
}

void UpdateRenderView(AuxViewClass* view, kvoList& bodies) {
    // Without bodies the function returns before it touches the links, so the view's earlier
    // children stay.
    if (!bodies.Qty()) return;
    kvoList copies;
    Matrix4 identity;
    for (long i = 0; i < bodies.Qty(); ++i) {
        auto* body = static_cast<EntData*>(bodies.Data(i));
        // A history container is shown as the last solid of its history.
        if (auto* container = dynamic_cast<SolidClass*>(body);
            container && container->m_flags.subtype == kSolidHistory) {
            EntData* first = nullptr;
            auto* start = LINK_GetPLink(container->m_links, 105, 1, &first)
                              ? dynamic_cast<SolidClass*>(first)
                              : nullptr;
            // A container whose first state is missing is logged but still shown: body stays the
            // container itself and is copied below. The same happens without a log entry when no
            // last history state is found.
            if (!start)
                MSGLOG_AddErrorMsg("error", __FILE__, __LINE__);
            else if (SolidClass* last = SOLIDU_GetLastHistory(start, 0, 0, 0))
                body = last;
        }
        EntData* copy = body ? body->Copy(identity) : nullptr;
        if (!copy) continue;
        ENTU_CopyLayerFonts(body, copy);
        RENU_CopyRenderProps(body, copy, 0);
        copy->m_flags.layerId = view->m_flags.layerId;
        // The copy belongs to the view, not to its source's group or layer: it takes the view's
        // layer and id here, while fonts and render properties came from the body.
        copy->m_flags.membership = 0;
        copy->m_flags.ownerViewId = view->m_flags.entityId;
        copies.Add(copy);
    }
    kvoList old;
    OldChildren(view, &old);
    LINK_ReplaceEdgeLinks(&old, &copies, view, 2, LINK_AUXVIEW_CHILD);
}

// The name of the pen style a default-styled edge takes its width from.
constexpr unsigned kStrDefaultPenStyle = 4782;

// A copied model curve in the view's visible-edge pen style; the default style (255) keeps the
// curve's own pen at the width of the default pen style.
void VisibleEdgePen(EntData* e, unsigned char style) {
    if (style != 255) {
        e->m_flags.pen.SetPenStyle(e, style);
        return;
    }
    // Without a style manager or the named style, the pen stays exactly as the copy brought it.
    if (!StyleManager) return;
    if (classStyle const* s =
            StyleManager->GetStyle(StyleManager->GetStyleId(SS_Text(kStrDefaultPenStyle).c_str())))
        e->m_flags.pen.SetWidth(s->width);
}

// Hidden lines of a flattening view lie on the drawing plane through the origin, each simplified
// to a line, arc or circle where the view asks for it.
void FlattenHidden(ViewClass* own, kvoList* hidden, AuxViewData const& d) {
    kvoList projected;
    // Ownership depends on the result. On success the originals are deleted and the list takes
    // over the projections; on failure the partial projections are deleted and the list keeps its
    // originals, so the lines are then shown unflattened.
    if (CURVE_ProjectToPlane(hidden, &projected, Pt3D(0, 0, 0), own->viewNorm, 0)) {
        for (long i = 0; i < hidden->Qty(); ++i)
            delete static_cast<EntData*>(hidden->Data(i));
        hidden->Reset();
        for (long i = 0; i < projected.Qty(); ++i)
            hidden->Add(projected.Data(i));
    } else {
        for (long i = 0; i < projected.Qty(); ++i)
            delete static_cast<EntData*>(projected.Data(i));
    }
    if (!d.simplifyCurves) return;
    for (long i = 0; i < hidden->Qty(); ++i) {
        CurveClass* curve = CRV_AsCurve(hidden->Data(i));
        CurveClass* simple = nullptr;
        if (!curve || !CURVE_SimplifyCurve(curve, &simple, 1e-4) || !simple) continue;
        // The pen is carried over before the original is deleted. A curve that cannot be
        // simplified stays in its slot as it is.
        simple->m_flags.pen = curve->m_flags.pen;
        delete curve;
        hidden->Set(i, simple);
    }
}

// Runs once for each pass, with displayMode set by Regen. Copies of the model curves and hidden
// lines of the bodies are made first and linked to the view at the end, so up to that point this
// function must free them on any early return. A result of 0 means failure and stops the later
// steps in _Regen.
short RegenModelToSheet(AuxViewClass* view) {
    AuxViewData& d = view->Data();
    unsigned char pens[5];
    // The hidden-line call gets this local copy, so the view's stored pen styles cannot be changed
    // through the pointer.
    std::memcpy(pens, d.penStyles, sizeof pens);
    kvoList curves, bodies, linked, hidden, copies;
    Parents(view, &curves, &bodies);
    ViewClass* own = view->OwnView();
    if (curves.Qty()) {
        // Projection along one normal fits a parallel view only, so a perspective view takes plain
        // copies even when flatten is set.
        if (!d.flatten || !own || own->Perspective()) {
            Matrix4 identity;
            for (long i = 0; i < curves.Qty(); ++i)
                if (EntData* copy = static_cast<EntData*>(curves.Data(i))->Copy(identity))
                    copies.Add(copy);
        } else if (!CURVE_ProjectToPlane(&curves, &copies, Pt3D(0, 0, 0), own->viewNorm, 0)) {
            // A projection that fails gives no copies, rather than some of them.
            for (long i = 0; i < copies.Qty(); ++i)
                delete static_cast<EntData*>(copies.Data(i));
            copies.Reset();
        }
    }
    for (long i = 0; i < copies.Qty(); ++i) {
        auto* copy = static_cast<EntData*>(copies.Data(i));
        copy->m_flags.SetBitFlag(ENT_BIT_VIEW_CURVE_COPY);
        copy->m_flags.layerId = view->m_flags.layerId;
        VisibleEdgePen(copy, pens[0]);
        linked.Add(copy);
    }
    if (InShadedSet(d.displayMode) && d.displayMode != 0) {
        // The shaded pass shows bodies, not curve copies. The copies are still unlinked at this
        // return, so they have to be freed here.
        for (long i = 0; i < linked.Qty(); ++i)
            delete static_cast<EntData*>(linked.Data(i));
        UpdateRenderView(view, bodies);
        return 1;
    }
    short r = 1;
    if (d.displayMode != 0 && bodies.Qty() && own) {
        // The own view is current just for the hidden-line calculation; the scope ends before
        // anything is linked to the view.
        CurrentViewScope scope(own);
        const short persp = own->Perspective() ? 1 : 0;
        if (d.displayMode == 7 || d.displayMode == 10 || d.displayMode == 11) {
            r = GEI_PHLHidden(own, short(d.displayMode), d.hiddenDash, persp, &bodies, &hidden,
                              pens, short(d.simplifyCurves));
        } else if (d.displayMode == 20) {
            r = GEI_FHLHidden(own, 20, d.hiddenDash, persp, &bodies, &hidden, pens);
        }
        if (r != -1 && r != 0 && d.flatten && !own->Perspective()) FlattenHidden(own, &hidden, d);
        // A result of -1 skips the flattening but counts as success, so whatever lines there are
        // get linked. Only 0 takes the failure branch below.
        if (r == -1) r = 1;
    }
    // Nothing has been linked yet, so both lists are freed and the view keeps the children of its
    // last regeneration.
    if (r == 0) {
        for (long i = 0; i < linked.Qty(); ++i)
            delete static_cast<EntData*>(linked.Data(i));
        for (long i = 0; i < hidden.Qty(); ++i)
            delete static_cast<EntData*>(hidden.Data(i));
        return 0;
    }
    // With neither curves nor bodies the old children are left alone. No hidden line can be lost
    // by this, because hidden is filled only when there are bodies.
    if (linked.Qty() || bodies.Qty()) {
        for (long i = 0; i < hidden.Qty(); ++i) {
            auto* e = static_cast<EntData*>(hidden.Data(i));
            e->m_flags.SetBitFlag(ENT_BIT_VIEW_CURVE_COPY);
            // Hidden lines join the curve copies in one list for a single replacement. A second
            // call would find the first call's results among the old children.
            linked.Add(e);
        }
        UpdatePHLLinks(view, &linked);
        for (long i = 0; i < linked.Qty(); ++i) {
            auto* e = static_cast<EntData*>(linked.Data(i));
            e->m_flags.ownerViewId = view->m_flags.entityId;
            if (d.displayMode == 20 && e->m_flags.type == ENT_LINE &&
                e->m_flags.subtype == ENT_SUB_LINE_SEGMENTS)
                e->Regen();
        }
    }
    return r;
}

Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-12 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}

// An auxiliary view: the source's model seen perpendicular to the fold line drawn on it.
short RegenAuxView(AuxViewClass* view) {
    // Each early return gives 1, so _Regen goes on to centre and position the view even when
    // nothing new could be generated.
    AuxViewData& d = view->Data();
    unsigned char pens[5];
    std::memcpy(pens, d.penStyles, sizeof pens);
    EntData* e = nullptr;
    AuxViewClass* source = nullptr;
    // The first parent that is itself a drawing view becomes the source. The loop test on source
    // keeps later parents from replacing it.
    for (long n = 1; !source && LINK_GetPLink(view->m_links, LINK_AUXVIEW_PARENT, n, &e); ++n)
        source = AUXVIEW_Cast(e), e = nullptr;
    ViewClass* own = view->OwnView();
    if (!source || !source->OwnView() || !own || !view->m_pts) return 1;
    EntData* note = nullptr;
    for (long n = 1; !note && LINK_GetPLink(view->m_links, LINK_AUXVIEW_DIMENSION, n, &e); ++n)
        note = e, e = nullptr;
    Pt3D fold[2];
    bool flipped = false;
    if (note && note->m_pts && note->NumDefPts >= 2) {
        // The linked note takes precedence over the view's stored fold points. It is regenerated
        // first if it is due, otherwise the fold would follow an outdated line.
        if (note->m_flags.regenDue) note->Regen();
        fold[0] = note->m_pts[0], fold[1] = note->m_pts[1];
        // The auxiliary line keeps its flip where a section line does.
        if (note->m_flags.type == ENT_DIMEN)
            flipped = static_cast<DimenClass*>(note)->Data().toleranceType != 0;
    } else if (view->NumDefPts >= 4) {
        fold[0] = view->m_pts[2], fold[1] = view->m_pts[3];
    } else {
        return 1;
    }
    // The fold follows its line on the source whenever that line moved.
    if (view->NumDefPts == 2 || note) {
        // Points 0 and 1 are the frame corners and points 2 and 3 the fold. A view that had just
        // its frame gets all four here, which the reads of m_pts[2] and m_pts[3] below rely on.
        Pt3D pts[4] = {view->m_pts[0], view->m_pts[1], fold[0], fold[1]};
        view->AssignPts(pts, 4);
    }
    const Pt3D a = view->m_pts[2], along = view->m_pts[3] - view->m_pts[2];
    const Pt3D dir = source->OwnView()->viewNorm;
    // The viewing direction is the cross product of the source's normal and the fold. With normal
    // (0,0,1) and a fold along (1,0,0), n is (0,1,0), and the eye lies 300 from the fold's first
    // point on that side.
    Pt3D n = Unit(Pt3D(dir.y * along.z - dir.z * along.y, dir.z * along.x - dir.x * along.z,
                       dir.x * along.y - dir.y * along.x));
    // Unit returns a vector of nearly no length unchanged, so its squared length is near 0 instead
    // of 1. That happens when the fold has no length or runs parallel to the source's normal, and
    // then no direction exists.
    if (n.x * n.x + n.y * n.y + n.z * n.z < 0.5) return 1;
    if (d.flipDirection) n = n * -1.0;
    Pt3D eye = a + n * 300.0, up = Unit(along);
    // Turned so that the fold keeps the direction it has on the source's screen.
    Pt3D line[2] = {view->m_pts[2], view->m_pts[3]};
    RotateAuxViewEye(source, line, n, &up);
    // The note's flip mirrors the eye through the fold's first point: with a at the origin,
    // (0,300,0) becomes (0,-300,0). It comes after RotateAuxViewEye, so up is still the one found
    // for the unmirrored n. Together with flipDirection the two flips cancel for the eye.
    if (flipped) eye = Pt3D(2 * a.x - eye.x, 2 * a.y - eye.y, 2 * a.z - eye.z);
    own->MakeView(eye, a, up);

    // What the source shows: a deleted entity still linked for undo, or a view, is not.
    kvoList bodies, lines;
    for (long k = 1; LINK_GetPLink(source->m_links, LINK_AUXVIEW_PARENT, k, &e); ++k) {
        if (e && !e->m_flags.deleted && e->m_flags.type != ENT_AUXVIEW) bodies.Add(e);
        e = nullptr;
    }
    // A source that shows nothing ends the work before any replacement, so lines generated earlier
    // remain. The own view has already been turned by then.
    if (!bodies.Qty()) return 1;
    CurrentViewScope scope(own);
    if (InShadedSet(d.displayMode) && d.displayMode != 0) {
        UpdateRenderView(view, bodies);
        return 1;
    }
    // A mode without lines (0 among them) gives none: the line pass then clears the last ones.
    short r = 1;
    if (d.displayMode == 20)
        r = GEI_FHLHidden(own, 20, d.hiddenDash, 0, &bodies, &lines, nullptr);
    else if (d.displayMode == 7 || d.displayMode == 10 || d.displayMode == 11)
        r = GEI_PHLHidden(own, short(d.displayMode), d.hiddenDash, 0, &bodies, &lines, pens,
                          short(d.simplifyCurves));
    // The new lines are not linked yet and are freed, and the last ones stay. The failure is not
    // passed on: the caller still gets 1.
    if (r != 1) {
        for (long i = 0; i < lines.Qty(); ++i)
            delete static_cast<EntData*>(lines.Data(i));
        return 1;
    }
    UpdatePHLLinks(view, &lines);
    const RGB8 fore = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
    for (long i = 0; i < lines.Qty(); ++i) {
        auto* line = static_cast<EntData*>(lines.Data(i));
        line->m_flags.ownerViewId = view->m_flags.entityId;
        line->Color(fore);
        if (d.displayMode == 20 && line->m_flags.type == ENT_LINE &&
            line->m_flags.subtype == ENT_SUB_LINE_SEGMENTS)
            line->Regen();
    }
    return 1;
}

} // namespace

short AuxViewClass::Regen() {
    return Regen(1);
}

short AuxViewClass::Regen(short) {
    // displayMode is overwritten for each pass, so a mode set there alone is lost; wireframeMode
    // and shadedMode are what count. With wireframe 20 and shaded 18 the first pass draws lines in
    // mode 20, the second renders in mode 18, and displayMode is left at 18.
    m_data.displayMode = m_data.wireframeMode;
    m_data.regenPass = 0;
    const short r1 = _Regen(0);
    m_data.displayMode = static_cast<unsigned short>(m_data.shadedMode);
    m_data.regenPass = 1;
    const short r2 = _Regen(1);
    // The pass stays the shaded one: a regeneration by subtype outside Regen (a rendered
    // detail shading its source for the while) then adds to what the view shows instead of
    // deleting its lines and what is linked to them.
    return static_cast<short>(r1 & r2);
}

namespace {

// The view's linked copies take their sources as they are now: a line its source's points,
// any other copy is made again from its source in its place (links, layer and owner kept).
void RefreshLinkedCopies(AuxViewClass* view) {
    // The copies are collected before any is replaced, because LINK_ReplaceLinks below changes the
    // link list that this walk reads.
    std::vector<EntData*> copies;
    EntData* c = nullptr;
    for (long n = 1; LINK_GetCLink(view->m_links, LINK_AUXVIEW_COPY, n, &c); ++n) {
        if (c) copies.push_back(c);
        c = nullptr;
    }
    for (EntData* copy : copies) {
        EntData* source = nullptr;
        // The view is itself a parent of the copy by this link kind, so the source is asked for as
        // the second one. That relies on the view having been linked first.
        if (!LINK_GetPLink(copy->m_links, LINK_AUXVIEW_COPY, 2, &source) || !source ||
            source->m_flags.type != copy->m_flags.type)
            continue;
        if (copy->m_flags.type == ENT_LINE) {
            if (source->m_pts && source->NumDefPts > 0)
                copy->AssignPts(source->m_pts, source->NumDefPts);
            copy->Regen();
            continue;
        }
        EntData* fresh = source->Copy(Matrix4());
        if (!fresh) continue;
        // The new entity must be in the list before it takes over the links. If it cannot be
        // inserted, it is deleted and the old copy stays in use.
        if (!thelist || !thelist->Insert(fresh)) {
            delete fresh;
            continue;
        }
        fresh->m_flags.layerId = copy->m_flags.layerId;
        LINK_ReplaceLinks(copy, fresh);
        fresh->m_flags.ownerViewId = view->m_flags.entityId;
        // The replaced copy is only marked deleted and stays allocated, after its links have gone
        // to the new one.
        copy->m_flags.deleted = 1;
    }
}

// The solids the view shows (a section's: its source view's) make their display data before
// the view reads them.
void CheckShownSolids(AuxViewClass* view) {
    EntData* source = view;
    const unsigned char sub = view->m_flags.subtype;
    if (sub == kAuxViewSection || sub == kAuxViewAlignedSection) {
        source = nullptr;
        // A section has its source view as first parent, and the solids hang on that view. Without
        // a source there is nothing to check.
        LINK_GetPLink(view->m_links, LINK_AUXVIEW_PARENT, 1, &source);
        if (!source) return;
    }
    EntData* e = nullptr;
    for (long n = 1; LINK_GetPLink(source->m_links, LINK_AUXVIEW_PARENT, n, &e); ++n) {
        if (e && e->ClassType() == 4)
            if (auto* solid = dynamic_cast<SolidClass*>(e)) solid->CheckDisplayStatus();
        e = nullptr;
    }
}

} // namespace

short AuxViewClass::_Regen(short) {
    // When the parents cannot be updated, the view is left as it is and its due mark is not
    // cleared here.
    if (!LINK_RegenUpdateParents(this)) {
        if (globals) globals->m_regenState = 0;
        return 0;
    }
    // A view set to manual regeneration generates nothing: the value becomes 2.0, the due mark is
    // taken away and the call reports success. Code that needs a real regeneration must set
    // manualRegen to 0 first, as Copy does.
    if (m_data.manualRegen > 0) {
        m_data.manualRegen = 2.0;
        LINK_SetDueMark(this, 0);
        return 1;
    }
    // Solids and linked copies are brought up to date before the subtype's regeneration, which
    // reads them.
    CheckShownSolids(this);
    RefreshLinkedCopies(this);
    LINK_SetDueMark(this, 0);
    const short r = RegenDependingOnSubType();
    if (r) {
        CalcExtents(17);
        CenterObjects(0);
        RegenPosition();
        if (globals) globals->m_regenState = 1;
        EntData* child = nullptr;
        for (long n = 1; LINK_GetCLink(m_links, 0, n, &child); ++n) {
            if (!child) continue;
            // The walk covers children of different link kinds. Those this view generated have
            // just been made, so their due marks are cleared; other children depend on the result
            // and are marked due.
            SmartStruct const* link = LINK_GetLinkFromObjects(this, child);
            if (link && link->kind == LINK_AUXVIEW_CHILD) {
                LINK_SetDueMark(child, 0);
                LINK_SetRegenDue(0, child);
            } else {
                LINK_SetRegenDue(1, child);
            }
            child = nullptr;
        }
        if (globals) globals->m_regenState = 0;
        // Cleared a second time, now that the children's marks have been set.
        LINK_SetDueMark(this, 0);
    }
    if (r && m_data.shrinkAfterRegen) {
        CenterObjects(0);
        if (globals && globals->m_activeAuxView) globals->m_activeAuxView->Activate(1);
        ShrinkView();
    }
    // A regenerated view makes its rendered image out of date, except while printing, when the
    // image stays valid.
    if (globals && !globals->m_printing) m_data.imageValid = 0;
    return r;
}

// Model-to-sheet is the one subtype that can report failure, since the others return 1 in each
// case. A section does nothing in a pass whose mode is 0, whereas details and aligned sections are
// called in both passes.
short AuxViewClass::RegenDependingOnSubType() {
    switch (m_flags.subtype) {
    case kAuxViewModelToSheet:
        return RegenModelToSheet(this);
    case kAuxViewAuxiliary:
        return RegenAuxView(this);
    case kAuxViewDetail:
        RegenDetail(this);
        return 1;
    case kAuxViewSection:
        if (m_data.displayMode != 0) RegenSectionView(this);
        return 1;
    case kAuxViewAlignedSection:
        RegenAlignedSectionView(this);
        return 1;
    default:
        return 1;
    }
}

short AuxViewClass::AutoName(char const* label) {
    // A null label counts as empty. For label A, a detail's name ends in "A" and that of a section
    // or auxiliary view in "A-A"; a model-to-sheet view ignores the label and puts its own view's
    // name right after the colon.
    const char* l = label ? label : "";
    char text[512];
    std::snprintf(text, sizeof text, "%s:", SS_Text(kStr3740_View).c_str());
    char out[768];
    switch (m_flags.subtype) {
    case kAuxViewDetail:
        std::snprintf(out, sizeof out, "%s %s", SS_Text(kStr4023_Detail).c_str(), l);
        break;
    case kAuxViewSection:
    case kAuxViewAlignedSection:
        std::snprintf(out, sizeof out, "%s %s-%s", SS_Text(kStr4024_Section).c_str(), l, l);
        break;
    case kAuxViewAuxiliary:
        std::snprintf(out, sizeof out, "%s %s-%s", SS_Text(kStr4025_View).c_str(), l, l);
        break;
    case kAuxViewModelToSheet:
        std::snprintf(out, sizeof out, "%s%s", text, OwnView() ? OwnView()->name : "");
        break;
    default:
        std::snprintf(out, sizeof out, "%s", text);
        break;
    }
    return SetName(out) ? 1 : 0;
}

AuxViewClass* AuxViewClass::Copy(Matrix4 const& m, unsigned char subtype) {
    auto* copy = new (std::nothrow) AuxViewClass();
    if (!copy) return nullptr;
    // The copy's own view is noted before CopyData and put back afterwards, whatever CopyData
    // stores there. Its contents are then copied by value, so the two drawing views do not share
    // one own view, which each would delete.
    ViewClass* ownCopy = copy->OwnView();
    copy->CopyData(this);
    // Manual regeneration is switched off so that the Regen at the end does its work instead of
    // being held back in _Regen.
    copy->Data().manualRegen = 0;
    copy->Data().active = 0;
    if (ownCopy && OwnView()) *ownCopy = *OwnView();
    copy->Data().ownView = ownCopy;
    {
        const unsigned char sub = m_flags.subtype;
        copy->m_flags = ENTU_CopyFlags(&m_flags);
        copy->m_flags.SetSubType(sub);
    }
    // A subtype of 0 means that the copy keeps the original's subtype.
    if (subtype) copy->m_flags.SetSubType(subtype);
    if (m_pts && NumDefPts > 0) {
        copy->AssignPts(m_pts, NumDefPts);
        // The matrix moves the points on the sheet only; the own view, and so what is seen of the
        // model, is not transformed.
        MAT_MultPts(copy->NumDefPts, copy->m_pts, m);
    }
    if (StoredName()) copy->SetName(StoredName());
    if (copy->m_flags.subtype == kAuxViewModelToSheet) {
        EntData* e = nullptr;
        for (long n = 1; LINK_GetPLink(m_links, LINK_AUXVIEW_PARENT, n, &e); ++n) {
            // The parents must be linked before Regen, which finds the curves and bodies through
            // these links. Copies of other subtypes get neither parent links nor a regeneration
            // here.
            if (e) LINK_AddPCLink(e, copy, LINK_AUXVIEW_PARENT, 0, 2);
            e = nullptr;
        }
        copy->Regen(1);
    }
    // The copy is not put into the entity list here, so that and its ownership pass to the caller.
    return copy;
}

EntData* AuxViewClass::Copy(Matrix4 const& m) {
    return Copy(m, 0);
}
