// The curve-utilities family: curves offset by a distance or through a point (chains as one,
// Alt closing their gaps naturally), modeler edges exploded into curves, and curves fitted as
// Bezier splines.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/group.h"
#include "model/curves/acurve.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/geometry/geomu_entity.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_surface_offset.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Builds new curves from selected ones: offsets by a distance or through a point, free copies of
// the curves that solids and surfaces show, and Bezier fits. OFFSET_uio reads the palette option
// and starts one of three tool loops, which run until NewOption is set or CURVETOOL_Dry returns
// true. Results go into thelist, are drawn, and are recorded with UNDO_REMOVE inside one named
// undo list per pass. The offset tool also keeps its source curves, point, distance and undo
// command after a pass, so that QBOffset can redo the offset when a distance is typed.
PopUpClass* off_popup = nullptr;
// The current offset distance, shared by both modes. The quick bar is given its address, and
// QBOffsetLoad overwrites it with a measured distance whenever it is passed a curve.
double Cur0ffset = 1.0;
short OffsetExtendOption = 1;
// Sources of the last offset, kept for a typed distance. Ordinary curves in it belong to the
// drawing, while copies of body edges belong to EdgeCopies, so the entries must not be deleted
// through this list.
kvoList offSetCurves;

namespace {

// The side or through point of the last offset command.
Pt3D lastOffsetPt(0, 0, 0);

int32_t lastOffsetID = -1;
// The undo command of the last offset: a typed distance takes back only that one.
UndoCmd* gLastOffsetCmd = nullptr;

// Points pass the class test too and are told apart by their type, so both checks are needed. Null
// gives false, which lets callers test a list entry straight after casting it.
bool IsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE && e->m_flags.type != ENT_POINT;
}

void Begin() {
    if (undo) undo->InitList(CURVETOOL_Text(kStr223_Offset).c_str(), 1);
}
// The command is read after CloseList, so that it is the finished offset on top of the stack.
// QBOffset later compares the top of the stack with this pointer to see whether the offset is
// still the latest command.
void End() {
    if (!undo) return;
    undo->CloseList();
    gLastOffsetCmd = undo->TopUndoCmd();
}

void Publish(EntData* result, bool first) {
    thelist->Insert(result);
    result->DrawAllWindows(kDrawNormal);
    result->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (first) QBAR_Hilite(result);
    if (gSelect) gSelect->SelectOne(result, 0, 1, 1);
}

// The curves of a group and of the groups among its members.
void GroupCurves(GroupClass* g, kvoList* out, int depth = 0) {
    // Groups can nest, and the depth limit ends the recursion even if a group contains itself.
    // Depths 0 to 32 are visited.
    if (!g || depth > 32) return;
    g->GetCurves(out);
    for (EntData* m : GROUP_Members(g))
        if (m->m_flags.type == ENT_GROUP) GroupCurves(static_cast<GroupClass*>(m), out, depth + 1);
}

// Copies of the edge curves of solids and surfaces among the last offset's curves: the bodies'
// own curves are dropped whenever their display is rebuilt, and a typed distance redoes that
// offset later. The holder outlives the program's static destructors: the last copies are
// still wanted until the program ends, and entities must not be deleted after the services
// they report to are gone.
std::vector<EntData*>& EdgeCopies() {
    static auto* copies = new std::vector<EntData*>;
    return *copies;
}

// Empties the list and frees the copies together, because the list may point at those copies.
// Clearing only one of them would leave dangling pointers or keep unused copies alive.
void ResetOffsetCurves() {
    offSetCurves.Reset(1, 0);
    for (EntData* e : EdgeCopies())
        delete e;
    EdgeCopies().clear();
}

// The selected curves and the curves of selected groups, in selection order; records at or
// above `edgesFrom`, and those marked in `edges`, hold a body's edge curve, which is copied.
void CollectCurves(kvoList* out, std::vector<bool> const& edges, int32_t edgesFrom) {
    // The reset comes first because it frees the copies made for the previous offset, and the new
    // ones are added to the same holder.
    ResetOffsetCurves();
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        if (IsCurve(e)) {
            // With three records before expansion, edgesFrom is 3: record 3 and later were added
            // by the expansion, and records 0 to 2 are looked up in the flags. The order of the
            // test keeps the index inside the vector.
            if (i >= edgesFrom || edges[size_t(i)]) {
                if (EntData* copy = static_cast<CurveClass*>(e)->Copy(Matrix4())) {
                    EdgeCopies().push_back(copy);
                    out->Add(copy);
                }
                // A copy is a new object and can never equal an entry already listed, so the
                // duplicate search is skipped.
                continue;
            }
            bool seen = false;
            for (long k = 0; k < out->Qty() && !seen; ++k)
                seen = out->Data(k) == e;
            if (!seen) out->Add(e);
        } else if (e && e->m_flags.type == ENT_GROUP) {
            GroupCurves(static_cast<GroupClass*>(e), out);
        }
    }
}

bool AskYes(short message, short title) {
    return SYS_AlertDialog(2, CURVETOOL_Text(message).c_str(), CURVETOOL_Text(title).c_str()) != 0;
}

// The picked edges of selected surfaces offset within them by the distance: the curves made,
// inserted and drawn; one undo command when any.
bool OffsetWithinSurfaces() {
    // The curves are made before the undo list is opened, so a pass in which no edge can be offset
    // leaves no empty command behind. It then returns false, and OffsetLoop carries on with the
    // ordinary offset of the same selection.
    std::vector<EntData*> made;
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i) {
        SelectInfoStruct const& r = gSelect->records[i];
        ASurfClass* surface = ASURF_Cast(r.entity);
        if (!surface || r.pickCount < 1) continue;
        CurveClass* edge = nullptr;
        // The record's first pick id names the edge. It is matched against the curves the surface
        // keeps for its edges, and a record without a match is skipped.
        for (SolidEdgeCurve const& c : surface->m_edgeCurves)
            if (c.curve && c.curve->EdgeId() == r.pickIds[0]) edge = c.curve;
        CurveClass* curve = nullptr;
        if (!edge || !CRVFit_OffsetCurveOnSurface(surface, edge, Cur0ffset, &curve) || !curve)
            continue;
        thelist->Insert(curve);
        curve->DrawAllWindows(kDrawNormal);
        made.push_back(curve);
    }
    if (made.empty()) return false;
    Begin();
    for (EntData* c : made)
        c->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    End();
    return true;
}

short GapOptions(short key, short message) {
    const int32_t state = CURVETOOL_OptionState();
    if ((key == 0 && state == -1) || state == 0) {
        PROMPT_Message(5, 0, "");
        OffsetExtendOption = 1;
    } else if (state != lastOffsetID) {
        lastOffsetID = state;
        OffsetExtendOption = 2;
        CURVETOOL_Prompt(4, message);
    }
    return 0;
}

// The offset loop of both modes: select, take the side or through point, offset.
void OffsetLoop(bool byDistance) {
    OffsetExtendOption = 1;
    lastOffsetID = -1;
    // Without an entity nothing is measured, so the bar opens on the distance left by the previous
    // use.
    QBOffsetLoad(nullptr, Pt3D(0, 0, 0));
    QBAR_Activate(QBOffset, 1);
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 1);
    if (byDistance) ENTSEL_SetMask(mask.typeMask, ENT_ASURF, 1);
    ENTSEL_SetMask(mask.typeMask, ENT_GROUP, 1);
    CURVETOOL_SetOptionHook(byDistance ? OffsetValOptions : OffsetPtOptions);
    ResetOffsetCurves();
    while (!NewOption && gSelect && thelist) {
        CURVETOOL_Prompt(1, byDistance ? 220 : 221);
        const short got = gSelect->GetSelect(mask, 1, false);
        if (!got || gSelect->count == 0 || NewOption) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        // The first record's entity and pick id are read now, because the expansion below changes
        // the records and DeSelect later drops them.
        EntData* source = gSelect->records[0].entity;
        const long sourceId =
            gSelect->records[0].pickCount > 0 ? gSelect->records[0].pickIds[0] : 0;
        bool anySurface = false;
        for (int32_t i = 0; i < gSelect->count; ++i)
            anySurface = anySurface || ASURF_Cast(gSelect->records[i].entity);
        if (byDistance && anySurface && AskYes(2516, 222) && OffsetWithinSurfaces()) {
            // Done: the option loop starts again with a fresh selection.
            gSelect->DeSelect(1);
            break;
        }
        // Edges of solids (and, by distance, of surfaces) stand for their curves.
        const int32_t present = gSelect->count;
        // Which records hold bodies must be noted before the expansion: afterwards such a record
        // holds an edge curve and looks like any other curve, and CollectCurves could not tell
        // that it needs a copy.
        std::vector<bool> edges(size_t(present), false);
        for (int32_t i = 0; i < present; ++i) {
            EntData* e = gSelect->records[i].entity;
            edges[size_t(i)] =
                e && (e->m_flags.type == ENT_SOLID || (byDistance && e->m_flags.type == ENT_ASURF));
        }
        ENTSel_ExpandEdgeSelects(0, ENT_SOLID);
        if (byDistance) ENTSel_ExpandEdgeSelects(0, ENT_ASURF);
        CURVETOOL_Prompt(1, byDistance ? 224 : 225);
        CollectCurves(&offSetCurves, edges, present);
        EVT_DAClass acc(1, 1);
        // The source serves as preview only while the point is being taken. UpdateOffset reads it
        // there to show the distance during the drag, which is set up only for a through point
        // with two or more curves.
        acc.preview = source;
        if (!byDistance && offSetCurves.Qty() >= 2) acc.dragCB = UpdateOffset;
        acc.GetModelPoints(1);
        acc.preview = nullptr;
        if (NewOption || acc.count < 1) {
            gSelect->DeSelect(1);
            break;
        }
        // Kept so that a distance typed later is applied towards the same point.
        lastOffsetPt = acc.GetPts(0);
        Begin();
        // The old selection is dropped before offsetting because OffsetCurveList selects each
        // curve it makes. In the other order the results would be deselected.
        gSelect->DeSelect(1);
        OffsetCurveList(&offSetCurves, lastOffsetPt, byDistance ? 1 : 0, source, sourceId);
        End();
        if (CURVETOOL_Dry()) break;
    }
    if (byDistance && globals) globals->m_strokesOn = 1;
    // The loop is left only by its condition or by break, never by return, so the quick bar and
    // the option hook are released on every way out.
    QBAR_Activate(nullptr, 1);
    CURVETOOL_SetOptionHook(nullptr);
}

} // namespace

// Returns the distance from the point to the closest curve, and its foot point through nearest.
// With curves 3 and 5 away the result is 3. When the list is null or holds no usable curve, start
// is returned and nearest keeps the caller's value.
double GetOffsetToPoint(kvoList* curves, Pt3D point, double start, Pt3D* nearest) {
    double best = 1e9;
    for (long i = 0; curves && i < curves->Qty(); ++i) {
        auto* c = static_cast<CurveClass*>(curves->Data(i));
        if (!IsCurve(c)) continue;
        Pt3D foot;
        c->ProjectPoint(0, point, &foot, nullptr, nullptr);
        const double d = (foot - point).length();
        if (d < best) {
            best = d;
            if (nearest) *nearest = foot;
        }
    }
    return best < 1e9 ? best : start;
}

// Two or more curves are first offset as one chain. If that gives nothing, or there is a single
// curve, each is offset on its own. The caller opens and closes the undo list around this call.
void OffsetCurveList(kvoList* curves, Pt3D point, short byDistance, EntData* source,
                     long sourceId) {
    if (!curves || !thelist) return;
    if (curves->Qty() > 1) {
        const double d =
            byDistance ? Cur0ffset : GetOffsetToPoint(curves, point, Cur0ffset, nullptr);
        // Sorting and directing work on copies, so the drawing's own curves keep their order and
        // direction. The copies list owns them; chain only points at the same objects and must not
        // be freed as well.
        kvoList copies, chain, results;
        for (long i = 0; i < curves->Qty(); ++i)
            if (auto* c = static_cast<CurveClass*>(curves->Data(i)); IsCurve(c))
                if (EntData* copy = c->Copy(Matrix4())) copies.Add(copy);
        CURVE_SortList(&copies, &chain, 1e-4, 1);
        CURVE_SortDirections(&chain, 1e-4);
        short ok = GEI_OffsetCollection(&chain, d, OffsetExtendOption, &results);
        if (ok && results.Qty() > 0) {
            Pt3D h, l;
            // Finds h, the chain's closest point to the picked point, and l, the result's closest
            // point to h, then compares the two directions from h. For a chain along y = 0, a
            // point at (0, 5) and a result at y = -2, h is (0, 0) and l is (0, -2); the unit
            // vectors are (0, -1) and (0, 1), their dot product is -1, and the offset is made
            // again with -d.
            GetOffsetToPoint(&chain, point, 0, &h);
            GetOffsetToPoint(&results, h, 0, &l);
            Pt3D a = l - h, b = point - h;
            a.normalize();
            b.normalize();
            if (CURVETOOL_Dot(a, b) < 0) {
                // The chain came out on the other side of the point.
                for (long i = 0; i < results.Qty(); ++i)
                    delete static_cast<EntData*>(results.Data(i));
                results.Reset(1, 0);
                ok = GEI_OffsetCollection(&chain, -d, OffsetExtendOption, &results);
            }
        }
        if (ok && results.Qty() > 0) {
            for (long j = 0; j < results.Qty(); ++j) {
                auto* r = static_cast<EntData*>(results.Data(j));
                // Results are paired with chain curves by position. Results beyond the chain's
                // length have no source to be tied to and are only published.
                if (j < chain.Qty())
                    DCMUIO_UpdateOffset(static_cast<EntData*>(chain.Data(j)), 0, r, d);
                Publish(r, j == 0);
            }
        }
        // Reached after success and failure alike, so the copies are freed in both cases. The loop
        // below works from the caller's list and does not use them.
        for (long i = 0; i < copies.Qty(); ++i)
            delete static_cast<EntData*>(copies.Data(i));
        if (ok && results.Qty() > 0) return;
    }
    bool first = true;
    for (long i = 0; i < curves->Qty(); ++i) {
        auto* c = static_cast<CurveClass*>(curves->Data(i));
        if (!IsCurve(c)) continue;
        Pt3D normal(0, 0, 1), origin;
        Pt3D projected = point;
        // Moves the point along the line of sight into the curve's plane, so that it stays where
        // the user sees it. Looking along z at a curve in z = 0, (2, 3, 7) becomes (2, 3, 0).
        // Without a current view the plane's own normal is the direction; a curve that yields no
        // plane gets the point unchanged.
        if (CURVE_GetPlane(c, &normal, &origin)) {
            const Pt3D sight = curview ? curview->viewNorm : normal;
            projected = V3ProjPoint(point, sight, normal, origin);
        }
        GEOMU_NormFromEntity(c, &normal);
        // Both calls receive the projected point. The first also passes the distance, the second
        // passes 0 and leaves the point to determine how far the curve moves.
        CurveClass* r = byDistance ? c->Offset(3, 0.01, Cur0ffset, normal, projected)
                                   : c->Offset(1, 0.01, 0, normal, projected);
        if (!r) continue;
        // The new curve must not carry an edge id, since it stands for no edge of a body.
        r->EdgeId(0);
        thelist->Insert(r);
        // OffsetLoop names the picked entity as source. A redo from QBOffset passes none, and each
        // curve is then its own source, under its own edge id.
        if (source)
            DCMUIO_UpdateOffset(source, sourceId, r, Cur0ffset);
        else
            DCMUIO_UpdateOffset(c, c->EdgeId(), r, Cur0ffset);
        r->DrawAllWindows(kDrawNormal);
        r->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (first) QBAR_Hilite(r);
        if (gSelect) gSelect->SelectOne(r, 0, 1, 1);
        if (!byDistance) QBOffsetLoad(c, point);
        // Cleared only after a curve has been made, so if the first source fails, the next one
        // that succeeds is highlighted in the quick bar.
        first = false;
    }
}

// Given a curve, measures the point's distance to it and makes that the current offset: for a line
// along the x axis and the point (3, 4) it becomes 4. With null or another entity the distance
// stays as it is and only the bar is reloaded.
void QBOffsetLoad(EntData* e, Pt3D point) {
    if (IsCurve(e)) {
        Pt3D foot;
        static_cast<CurveClass*>(e)->ProjectPoint(0, point, &foot, nullptr, nullptr);
        Cur0ffset = (foot - point).length();
    }
    char labels[1][255];
    const short id = 222;
    CURVETOOL_Labels(labels, &id, 1);
    const unsigned char type = QB_LENGTH;
    QBAR_Load(1, labels, &Cur0ffset, &type);
}

// Drag callback of the through-point mode. It measures to the preview entity alone, even when
// several curves are being offset.
short UpdateOffset(EVT_DAClass* acc, Pt3D point, short) {
    if (acc && acc->preview) QBOffsetLoad(acc->preview, point);
    return 1;
}

// Handles a distance typed in the quick bar. Text that does not start with a number, and zero, are
// refused with a beep and leave the old distance in place; a negative number is accepted.
void QBOffset(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    double d = 0;
    if (std::sscanf(values[0], "%lf", &d) != 1 || d == 0) {
        SYS_Beep(1);
        return;
    }
    Cur0ffset = d;
    // While the value is still being edited only the distance is stored. The drawing is changed
    // once the final value arrives.
    if (live) return;
    // When the bar is not modifying an entity, the sources are forgotten. The value then counts
    // for the next offset, and nothing is redone below.
    if (!QBAR_ModifyEnt(1)) ResetOffsetCurves();
    if (offSetCurves.Qty() > 0 && thelist) {
        // Only the offset it replaces is taken back, never another command.
        if (undo && gLastOffsetCmd && undo->TopUndoCmd() == gLastOffsetCmd &&
            std::strcmp(gLastOffsetCmd->Name(), CURVETOOL_Text(kStr223_Offset).c_str()) == 0)
            UNDO_UndoCmd(0);
        // End stores the new command, so the next typed value replaces this redo in turn: typing 2
        // and then 3 leaves only the offset by 3.
        Begin();
        OffsetCurveList(&offSetCurves, lastOffsetPt, 1, nullptr, 0);
        End();
    }
    QBOffsetLoad(nullptr, Pt3D(0, 0, 0));
}

short OffsetValOptions(short key) {
    return GapOptions(key, 2040);
}
short OffsetPtOptions(short key) {
    return GapOptions(key, 2041);
}

void doOffsetValue() {
    OffsetLoop(true);
}

void OffsetUIO() {
    gToolLoopRunning = 1;
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = LastOffsetSelect;
        Prompt->Add(kPromptMode, 0, 1, 1801, 0, "",
                    CURVETOOL_Text(kStr3242_OffsetByDistance).c_str());
        Prompt->Add(kPromptMode, 1, 1, 256, 0, "",
                    CURVETOOL_Text(kStr3243_OffsetThroughPoint).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        // Entry 1 of the prompt is the through-point mode; any other value means by distance.
        OffsetLoop(LastOffsetSelect != 1);
        // The choice is read back before the next pass, so a mode picked in the prompt while the
        // loop ran is the one that starts next. It also persists as the preselected entry for the
        // next use of the tool.
        if (Prompt) LastOffsetSelect = Prompt->selected;
        PromptMenuClass::CheckNewOption();
        if (CURVETOOL_Dry()) break;
    }
    if (Prompt) Prompt->Remove();
    gToolLoopRunning = 0;
}

// ---- Explode and Bezier conversion

namespace {

// The silhouette and iso curves a solid or a modeler surface shows, in their lists' order.
std::vector<CurveClass*> ShownCurves(EntData* e, bool silhouettes) {
    std::vector<CurveClass*> out;
    if (!e) return out;
    if (e->m_flags.type == ENT_SOLID) {
        auto const& d = static_cast<SolidClass*>(e)->data;
        for (SolidEdgeCurve const& c : silhouettes ? d.SilCurves : d.IsoCurves)
            out.push_back(c.curve);
    } else if (ASurfClass* s = ASURF_Cast(e)) {
        out = silhouettes ? s->m_silCurves : s->m_isoCurves;
    }
    return out;
}

// A free copy of a shown curve: it stands for no edge of the body.
EntData* FreeCopy(CurveClass* c) {
    auto* copy = c ? static_cast<CurveClass*>(c->Copy(Matrix4())) : nullptr;
    if (copy) copy->EdgeId(0);
    return copy;
}

} // namespace

// Appends the body's own curves, not copies: list 0 gives the edges, list 1 the iso curves, and
// any other value adds nothing. Each curve's m_sourceId is set to the id it can be found by later,
// the edge id for edges and the entity id for iso curves. The caller must not delete them, nor
// keep them past a rebuild of the body's display.
void CURVETOOL_BodyEdgeCurves(EntData* e, int list, kvoList& out) {
    if (!e || (list != 0 && list != 1)) return;
    auto add = [&](CurveClass* c, bool edge) {
        if (!c) return;
        c->m_sourceId = edge ? c->EdgeId() : c->m_flags.entityId;
        out.Add(c);
    };
    if (e->m_flags.type == ENT_SOLID) {
        auto& d = static_cast<SolidClass*>(e)->data;
        for (SolidEdgeCurve const& c : list == 0 ? d.EdgeCurves : d.IsoCurves)
            add(c.curve, list == 0);
    } else if (ASurfClass* s = ASURF_Cast(e)) {
        if (list == 0)
            for (SolidEdgeCurve const& c : s->m_edgeCurves)
                add(c.curve, true);
        else
            for (CurveClass* c : s->m_isoCurves)
                add(c, false);
    }
}

// Silhouettes are chosen by zero-based position in the list, unlike iso curves, which are found by
// entity id. A negative or too large index gives null, and that covers the -1 explodeCurveUIO
// passes for a record without picks.
EntData* GetSilSelectCurve(EntData* e, long index) {
    const std::vector<CurveClass*> sils = ShownCurves(e, true);
    if (index < 0 || index >= static_cast<long>(sils.size())) return nullptr;
    return FreeCopy(sils[size_t(index)]);
}

EntData* GetIsoSelectCurve(EntData* e, long id) {
    CurveClass* found = nullptr;
    for (CurveClass* c : ShownCurves(e, false))
        if (c && c->m_flags.entityId == id) found = c;
    return FreeCopy(found);
}

void explodeCurveUIO() {
    // While a sketch is active, the sketch's reference command runs in place of exploding.
    if (DCMUIO_IsSketchActive()) {
        DCM_ReferenceUIO();
        return;
    }
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_ASURF, 1);
    mask.pickFlags |= 2;
    // Iso and silhouette lines are picked as well as edges.
    mask.alsoSecondCurves = 1;
    mask.alsoThirdCurves = 1;
    // The curves made stay selected for the user: the next pass must not take them as its pick.
    mask.usePreselection = 0;
    while (!NewOption && gSelect && thelist) {
        CURVETOOL_Prompt(1, 3244);
        if (!gSelect->GetSelect(mask, 1, false) || gSelect->count == 0 || NewOption) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        // The pass works on its own copy of the records, so it does not depend on the live
        // selection while entities are being created.
        std::vector<SelectInfoStruct> records(gSelect->records, gSelect->records + gSelect->count);
        // Only picks on solids and surfaces explode; a selection holding none (the curves made
        // last time, still selected) is left as it is.
        if (std::none_of(records.begin(), records.end(), [](SelectInfoStruct const& r) {
                return r.entity &&
                       (r.entity->m_flags.type == ENT_SOLID || r.entity->m_flags.type == ENT_ASURF);
            })) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        if (undo) undo->InitList(CURVETOOL_Text(kStr3245_ExplodeCurve).c_str(), 1);
        std::vector<EntData*> made;
        for (SelectInfoStruct const& r : records) {
            // The last pick id names the curve within the body. Its meaning follows the record's
            // kind: list position for a silhouette (7), entity id for an iso curve (2), edge id
            // otherwise.
            const long id = r.pickCount > 0 ? r.pickIds[r.pickCount - 1] : -1;
            EntData* curve = nullptr;
            if (r.kind == 7) {
                curve = GetSilSelectCurve(r.entity, id);
                if (curve) thelist->Insert(curve);
            } else if (r.kind == 2) {
                curve = GetIsoSelectCurve(r.entity, id);
                if (curve) thelist->Insert(curve);
            } else {
                // The edge branch can also yield a reference entity. It is recorded in the same
                // undo list, so undoing the explode takes it back along with the curve.
                EntData* reference = nullptr;
                curve = CURVE_EdgeToExplodedCurve(r.entity, &reference, id);
                if (reference) reference->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            }
            if (!curve) continue;
            // Pen, layer and membership are set before the curve is recorded and drawn, so it
            // first appears with the current drawing settings and not those of its body.
            if (globals) curve->m_flags.pen = globals->m_linePen;
            if (layerlist) curve->ChangeLayer(layerlist->GetWork(), nullptr);
            curve->m_flags.membership = 0;
            curve->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            made.push_back(curve);
        }
        if (undo) undo->CloseList();
        ENTSEL_NotifySelect(1);
        // The picked bodies are deselected first, so that only the new curves end up selected.
        gSelect->DeSelect(1);
        for (EntData* c : made) {
            c->DrawAllWindows(kDrawNormal);
            gSelect->SelectOne(c, 0, 1, 0);
        }
        ENTSEL_NotifySelect(2);
        if (CURVETOOL_Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
    CURVETOOL_SetOptionHook(nullptr);
}

void OFFSET_BezierUIO() {
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    while (!NewOption && gSelect && thelist) {
        CURVETOOL_Prompt(1, 3244);
        if (!gSelect->GetSelect(mask, 1, false) || NewOption) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        // Points and other entities that are not curves are left out here. The source curves stay
        // in the drawing; each spline is added beside its source, and a curve that cannot be
        // fitted is skipped without stopping the rest.
        std::vector<CurveClass*> curves;
        for (int32_t i = 0; i < gSelect->count; ++i)
            if (IsCurve(gSelect->records[i].entity))
                curves.push_back(static_cast<CurveClass*>(gSelect->records[i].entity));
        // One undo step for the splines, so the drawing is marked changed and they can go.
        if (undo) undo->InitList(CURVETOOL_Text(kStr3246_BezierSpline).c_str(), 1);
        for (CurveClass* c : curves) {
            CurveClass* bez = nullptr;
            if (!CRVFit_BezierCurve(c, &bez) || !bez) continue;
            thelist->Insert(bez);
            bez->DrawAllWindows(kDrawNormal);
            bez->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
        if (undo) undo->CloseList();
        gSelect->DeSelect(1);
        if (CURVETOOL_Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
    CURVETOOL_SetOptionHook(nullptr);
}

void OFFSET_menu() {
    static constexpr CurvePaletteItem kItems[] = {{1800, 246, 247, "Offset Curve"},
                                                  {215, 2126, 2125, "Explode curve"}};
    off_popup = CURVETOOL_Palette(POPUP_SKINS, 11, kItems, 2);
    if (off_popup) {
        off_popup->SetName(CURVETOOL_Text(kStr245_CurveUtilities));
        off_popup->SetKeyName("CrvUtls:");
    }
    // Building the menu sets the starting distance according to the units, replacing any earlier
    // value.
    Cur0ffset = CURVETOOL_UnitDefault(1.0, 10.0, 1.0);
}

void OFFSET_uio() {
    // Both stay 0 when there is no palette, so the offset tool is what runs then.
    short option = 0, sub = 0;
    if (off_popup) off_popup->GetCurOption(&option, &sub);
    // Offsetting starts from an empty selection, whereas the explode and Bezier tools are entered
    // with the selection untouched.
    if ((option == 0 || option == 4) && gSelect) gSelect->DeSelect(1);
    gToolLoopRunning = 1;
    switch (option) {
    case 0:
        OffsetUIO();
        break;
    case 1:
        explodeCurveUIO();
        break;
    case 5:
        OFFSET_BezierUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
    gToolLoopRunning = 0;
}
