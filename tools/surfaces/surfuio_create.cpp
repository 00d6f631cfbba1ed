// The surface creation tools: each pass takes picked curves (a picked surface edge becomes an
// edge curve), makes a surface of its construction kind linked to them in the order its
// regeneration reads, and keeps it only when it regenerates, in one undo command.
#include "tools/surfaces/surfuio_create.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/advskinoptsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/acurve.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/prof_builder.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/solidprofile_select.h"
#include "tools/surfaces/surfpalettes.h"
#include "tools/surfaces/surfuio_pass.h"
#include "tools/surfaces/surfuio_sweep.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace surfcreate {
// Surfaces that a quick-bar angle edit applies to. SURF_RevolveUIO empties it on entry, a
// successful revolve pass replaces its content with the new surface, and surfrev_QBCreate filters
// it through Live because entries may have left the drawing since.
kvoList selSurfaces;
} // namespace surfcreate

using namespace surfcreate;

namespace surfpass {

// Curves made from picked surface edges during the current pass. They stay outside the drawing
// list until Keep or AddExplodedEdges inserts them, and DropMadeEdges must run at the end of a
// pass to settle who owns each one.
std::vector<EntData*> gMadeEdges;
// Set by EndPass on each pass, so it goes back to null after a pass that made nothing.
ASurfClass* gLastMade = nullptr;

std::string Text(unsigned id) {
    return SS_Text(id);
}
void Say(unsigned id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}
void Alert(std::string const& message, unsigned title) {
    SYS_AlertDialog(1, message.c_str(), Text(title).c_str());
}
// True only when an event source exists and has run out. The tool loops test it at the end of a
// pass and leave, since otherwise they would go on asking for picks that can no longer arrive.
bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}
void SetOptionHook(short (*hook)(short)) {
    if (globals) globals->SetExecuteWhenOptionHit(hook);
}
void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

bool MadeHere(EntData* e) {
    for (EntData* m : gMadeEdges)
        if (m == e) return true;
    return false;
}
// Settles ownership of the pass's edge curves. Those found in the drawing list belong to the
// drawing and are merely forgotten here; the others are freed. With no drawing list, every one of
// them is freed.
void DropMadeEdges() {
    std::vector<EntData*> left;
    for (EntData* e : gMadeEdges)
        if (!thelist || !thelist->Find(e)) left.push_back(e);
    // Cleared before the deletions, so the shared list holds no pointer to a freed curve while
    // links are being removed.
    gMadeEdges.clear();
    for (EntData* e : left) {
        // The links and the modeler's data go first, because both calls still need the entity.
        LINK_RemoveLinks(e, 0, 0);
        GEI_Delete(e);
        delete e;
    }
}

SelectStruct SectionRequest(short picks) {
    SelectStruct request = ENTSEL_Filter();
    ENTSEL_SetMask(request.typeMask, 1, 3);
    for (short type : {ENT_POLY, ENT_ASURF, ENT_GROUP})
        ENTSEL_SetMask(request.typeMask, type, 1);
    request.pickFlags = 2;
    request.countWanted = picks;
    return request;
}

// A selection that succeeds while another tool is being chosen counts as failed, so the caller
// drops the pass instead of building from it.
bool Select(SelectStruct& request) {
    return gSelect && gSelect->GetSelect(request, 1, false) && !NewOption;
}

// Turns a selection record into the entity to link. A surface picked by an edge gives a new curve
// from its first pick id, or null if that conversion fails; other records give their own entity.
// Each call on an edge record makes another curve, so call it once per record and end with Keep or
// DropMadeEdges.
EntData* Picked(SelectInfoStruct const& r, bool edgesAsCurves) {
    EntData* e = r.entity;
    if (!e) return nullptr;
    if (edgesAsCurves && ASURF_Cast(e) && r.kind == 5 && r.pickIds && r.pickCount > 0) {
        ACurveClass* c = CURVE_EdgeToCurve(e, r.pickIds[0]);
        if (c) gMadeEdges.push_back(c);
        return c;
    }
    return e;
}

// Falls back to the surface itself when its edge gives no curve, so the result is null only for a
// record without an entity.
EntData* PickedOrSurface(SelectInfoStruct const& r) {
    EntData* e = Picked(r, true);
    return e ? e : r.entity;
}

// Adds a regenerated surface to the drawing, with the edge curves it depends on, under one undo
// entry, so a single undo removes them together. Needs a valid drawing list and a surface not yet
// in it.
void Keep(ASurfClass* s, unsigned label, std::vector<EntData*> const& parents) {
    thelist->Insert(s);
    if (undo) undo->InitList(Text(label).c_str(), 1);
    s->DrawAllWindows(kDrawNormal);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The list lookup makes a parent that occurs twice go in once. With parents A (picked), B
    // (made) and B again, A is skipped, the first B is inserted and the second B is skipped.
    for (EntData* p : parents)
        if (MadeHere(p) && !thelist->Find(p)) {
            thelist->Insert(p);
            p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
    if (undo) undo->CloseList();
    // Runs after the inserts: edges now in the drawing survive, and those that did not become
    // parents are freed.
    DropMadeEdges();
}

// For a surface that never entered the drawing. Its links are removed before the delete so that
// its parents do not stay linked to a freed object. Edge curves are left for DropMadeEdges.
void Discard(ASurfClass* s) {
    s->RemoveLinks(0, 0);
    delete s;
}

void EndPass(ASurfClass* made) {
    DeselectAll();
    gLastMade = made;
    if (made) QBAR_Hilite(made);
}

// List membership is tested before the flags are read, because a remembered pointer may no longer
// belong to the drawing. An entity still listed but flagged deleted is not live.
bool Live(EntData* e) {
    return e && thelist && thelist->Find(e) && !e->m_flags.deleted;
}

} // namespace surfpass

using namespace surfpass;

namespace {

// Inclusive limit: 50 sections pass and 51 are refused.
constexpr int kMaxSections = 50;

CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

bool Closed(CurveClass* c, Pt3D* start, Pt3D* end) {
    Pt3D t;
    c->CalcOnePoint(0, 0.0, start, &t);
    c->CalcOnePoint(0, 1.0, end, &t);
    return (*start - *end).length() < 1e-5;
}

} // namespace

ASurfClass* surfcreate::LastMade() {
    return gLastMade;
}

// ---- Sections

short ValidSkinCurves(kvoList* sections, short mode) {
    // Returns 1 when the selection can serve as sections, 0 otherwise. The curves go into the
    // caller's list even when a later check refuses them, so after a 0 the caller must run
    // DropMadeEdges and not use the list.
    if (!sections || !gSelect) return 0;
    // Mode 10 comes from the branched tool, where a group may be a single curve; it also skips the
    // coplanar test below. The other modes need at least two picks, and too few are refused
    // without an alert.
    if (mode != 10 && gSelect->count <= 1) return 0;
    for (int32_t i = 0; i < gSelect->count; ++i)
        if (EntData* e = Picked(gSelect->records[i], true)) sections->Add(e);
    std::string refusal;
    if (sections->Qty() > kMaxSections) refusal = Text(kStr1512_SkinTakesAtMost);
    if (refusal.empty() && mode != 10) {
        // A closed section in the plane of its neighbour makes no skin between them.
        CurveClass* previous = nullptr;
        Pt3D prevNormal, prevPoint, prevStart, prevEnd;
        bool coplanar = false;
        for (long i = 0; i < sections->Qty(); ++i) {
            CurveClass* c = AsCurve(static_cast<EntData*>(sections->Data(i)));
            // Entries that are not curves are passed over, so the next curve is compared with the
            // last real curve before them.
            if (!c) continue;
            Pt3D normal, point, start, end;
            CURVE_GetPlane(c, &normal, &point);
            const bool closed = Closed(c, &start, &end);
            if (previous) {
                const bool prevClosed = (prevStart - prevEnd).length() < 1e-5;
                // Near 1 or -1 the planes are parallel, whichever way the normals point.
                const double dot =
                    normal.x * prevNormal.x + normal.y * prevNormal.y + normal.z * prevNormal.z;
                const Pt3D d = end - prevPoint;
                // Distance of this curve's end point from the previous curve's plane. Circles at z
                // = 0 and z = 5 have parallel normals but an offset of 5, so they pass; two
                // circles both at z = 0 have offset 0 and are refused. Two open curves in one
                // plane pass, since neither is closed.
                const double off =
                    std::fabs(d.x * prevNormal.x + d.y * prevNormal.y + d.z * prevNormal.z);
                if ((prevClosed || closed) && (dot > 0.99999 || dot < -0.99999) && off < 1e-5)
                    coplanar = true;
            }
            previous = c;
            prevNormal = normal;
            prevPoint = point;
            prevStart = start;
            prevEnd = end;
        }
        if (coplanar) refusal = Text(kStr1513_ClosedCrossSectionLies);
    }
    // Skipped once there is a refusal, so the user sees one alert, for the first problem found.
    if (refusal.empty()) {
        for (long i = 0; i < sections->Qty(); ++i) {
            CurveClass* c = AsCurve(static_cast<EntData*>(sections->Data(i)));
            if (!c) continue;
            char text[kGEIPropertyTextSize] = {};
            const short result = GEI_CurveProperties(c, text);
            // These two results refuse the curve, and the text filled in by the call becomes the
            // alert.
            if (result == 2 || result == 3) {
                refusal = text;
                break;
            }
        }
    }
    if (refusal.empty()) return 1;
    Alert(refusal, 1515);
    return 0;
}

// ---- Ruled

void RuledSurfaceUIO() {
    SetOptionHook(nullptr);
    SelectStruct request = SectionRequest(2);
    while (!NewOption) {
        Say(4710);
        ASurfClass* made = nullptr;
        kvoList sections;
        // The order matters: the validity check reads the shared selection, so it may run only
        // after this pass's selection has succeeded.
        if (Select(request) && ValidSkinCurves(&sections, 0)) {
            std::vector<std::pair<EntData*, short>> links;
            for (long i = 0; i < sections.Qty(); ++i)
                links.push_back({static_cast<EntData*>(sections.Data(i)), LINK_RULED_SURF});
            made = Pass(
                11,
                [](ASurfClass* s) {
                    for (int i = 0; i < 4; ++i)
                        s->m_constructDoubles[i] = 1.0;
                    s->m_s2 = 0;
                    s->m_intB = 1;
                },
                links, 4709);
        } else {
            // A refused selection may already have produced edge curves, and with no surface made
            // nothing else would free them.
            DropMadeEdges();
        }
        EndPass(made);
        if (Dry()) break;
    }
    SetOptionHook(nullptr);
}

// ---- Skin

namespace {

// Shared by both skin callbacks; mode 0 is sections only, mode 1 is with guides. The hook is
// removed on entry and put back on exit, so an option hit while the dialog is open cannot enter
// here again. The dialog opens only for key 0 with the stored option key at -1.
short OptionsHook(short key, short mode) {
    SetOptionHook(nullptr);
    const int32_t state = globals ? globals->m_optionKey : 0;
    if (key == 0 && state == -1) {
        kvoAdvSkinOptsDlgC dialog(mode, 0, 1);
        dialog.m_arcLength = surfaceOptions.gArcLenParam;
        dialog.m_minimizeTwist = surfaceOptions.gMinimizeTwist;
        dialog.m_autoAlign = surfaceOptions.gAutoAlignSections;
        dialog.m_simplify = surfaceOptions.gSimplifySurf;
        dialog.m_perpendicular = surfaceOptions.gSkinPerp;
        dialog.m_useDraft = surfaceOptions.gUseDraft;
        // The dialog is given whole degrees: a stored 12.7 is shown as 12, and accepting it
        // unchanged stores 12.
        dialog.m_draftStart = std::trunc(surfaceOptions.gDraftStart);
        dialog.m_draftEnd = std::trunc(surfaceOptions.gDraftEnd);
        if (mode == 0) dialog.m_closeLastWithFirst = surfaceOptions.gCloseLastWithFirst;
        // The options are written back only when the dialog is accepted, so cancelling leaves them
        // all as they were.
        if (dialog.Manage()) {
            surfaceOptions.gArcLenParam = dialog.m_arcLength;
            surfaceOptions.gMinimizeTwist = dialog.m_minimizeTwist;
            surfaceOptions.gAutoAlignSections = dialog.m_autoAlign;
            surfaceOptions.gSimplifySurf = dialog.m_simplify;
            surfaceOptions.gSkinPerp = dialog.m_perpendicular;
            surfaceOptions.gUseDraft = dialog.m_useDraft;
            surfaceOptions.gDraftStart = dialog.m_draftStart;
            surfaceOptions.gDraftEnd = dialog.m_draftEnd;
            if (mode == 0) surfaceOptions.gCloseLastWithFirst = dialog.m_closeLastWithFirst;
        }
    }
    SetOptionHook(mode == 0 ? &SkinOptionsCallback : &SkinWithGuideOptionsCallback);
    return 1;
}

// Copies the current options into the surface's own fields, so later changes to the options do not
// alter surfaces already made. It must run before the surface is regenerated.
void SkinSettings(ASurfClass* s, long sections, bool guides) {
    s->m_constructDoubles[0] = surfaceOptions.gArcLenParam;
    s->m_constructDoubles[1] = surfaceOptions.gMinimizeTwist;
    s->m_constructDoubles[2] = surfaceOptions.gAutoAlignSections;
    s->m_constructDoubles[3] = surfaceOptions.gSimplifySurf;
    // Closing back to the first section needs more than two sections: with the option on, three
    // sections give 2, while two give 0.
    s->m_s2 = surfaceOptions.gCloseLastWithFirst && sections > 2 ? 2 : 0;
    if (surfaceOptions.gUseDraft) {
        // Draft angles are stored offset by 360, so 5 degrees is kept as 365 and -5 as 355. Code
        // reading these slots must take the offset off again. Without draft the slots are left
        // untouched.
        s->m_constructDoubles[4] = surfaceOptions.gDraftStart + 360;
        s->m_constructDoubles[5] = surfaceOptions.gDraftEnd + 360;
    }
    s->m_intB = surfaceOptions.gArcLenParam;
    s->m_intA = surfaceOptions.gSkinPerp;
    if (guides) s->m_constructDoubles[6] = 10.0;
}

bool IsLine(EntData* e) {
    return e && e->m_flags.type == ENT_LINE;
}

} // namespace

short SkinOptionsCallback(short key) {
    return OptionsHook(key, 0);
}
short SkinWithGuideOptionsCallback(short key) {
    return OptionsHook(key, 1);
}

// Links all sections first and then the guides, each with its own link kind, in list order. A null
// guide list and an empty one both mean a skin without guides.
ASurfClass* SURF_SkinPass(kvoList* sections, kvoList* guides) {
    std::vector<std::pair<EntData*, short>> links;
    for (long i = 0; i < sections->Qty(); ++i)
        links.push_back({static_cast<EntData*>(sections->Data(i)), LINK_SURFACE_SKIN});
    for (long i = 0; guides && i < guides->Qty(); ++i)
        links.push_back({static_cast<EntData*>(guides->Data(i)), LINK_SURFACE_GUIDECURVE});
    // Counted from the sections alone, because the links also include guides and would overstate
    // the number used for the closing rule.
    const long n = sections->Qty();
    const bool withGuides = guides && guides->Qty() > 0;
    return Pass(
        13,
        [n, withGuides](ASurfClass* s) {
            SkinSettings(s, n, withGuides);
            if (withGuides) s->m_s1 = 1;
        },
        links, 1442);
}

void SURF_SkinUIO(short mode) {
    SelectStruct request = SectionRequest(2);
    while (!NewOption) {
        SetOptionHook(mode == 1 ? &SkinWithGuideOptionsCallback : &SkinOptionsCallback);
        Say(1466);
        ASurfClass* made = nullptr;
        kvoList sections, guides;
        bool ready = Select(request) && ValidSkinCurves(&sections, mode);
        // The entities of the latest selection, for the draft test.
        EntData* first = nullptr;
        EntData* last = nullptr;
        // Remembered now because the guide selection below replaces the shared records. In guide
        // mode these are overwritten, so the draft test then looks at the first and last guide.
        if (ready && gSelect->count > 0) {
            first = gSelect->records[0].entity;
            last = gSelect->records[gSelect->count - 1].entity;
        }
        if (ready && mode == 1) {
            // The sections are already held in the local list, so clearing the selection loses
            // nothing and keeps them out of the guide records.
            DeselectAll();
            Say(1465);
            SelectStruct guideRequest = SectionRequest(1);
            ready = Select(guideRequest);
            for (int32_t i = 0; ready && i < gSelect->count; ++i)
                if (EntData* g = gSelect->records[i].entity) guides.Add(g);
            if (ready && gSelect->count > 0) {
                first = gSelect->records[0].entity;
                last = gSelect->records[gSelect->count - 1].entity;
            }
        }
        // Refused only when both the first and last entities are lines; one line at either end is
        // accepted.
        if (ready && surfaceOptions.gUseDraft && IsLine(first) && IsLine(last)) {
            Alert(Text(kStr4031_SkinWithDraftAngles), 1515);
            ready = false;
        }
        if (ready) {
            made = SURF_SkinPass(&sections, &guides);
        } else {
            DropMadeEdges();
        }
        EndPass(made);
        if (Dry()) break;
    }
    SetOptionHook(nullptr);
}

namespace {

void SkinModes() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = surfaceOptions.LastSkinSelect;
        Prompt->Add(kPromptMode, 0, 1, 5039, 0, "",
                    Text(kStr1516_SkinThroughCrossSections).c_str());
        Prompt->Add(kPromptMode, 1, 1, 5040, 0, "",
                    Text(kStr1517_SkinThroughCrossSections).c_str());
        Prompt->selected = surfaceOptions.LastSkinSelect;
        Prompt->Close();
        Prompt->Draw();
    }
    // SURF_SkinUIO returns when an option is hit, which may be just the other skin mode. The
    // prompt's selection is stored first, then CheckNewOption runs, and the loop repeats with the
    // stored mode if NewOption is clear.
    do {
        SURF_SkinUIO(surfaceOptions.LastSkinSelect);
        if (Prompt) surfaceOptions.LastSkinSelect = Prompt->selected;
        PromptMenuClass::CheckNewOption();
        if (Dry()) break;
    } while (!NewOption);
    if (Prompt) Prompt->Remove();
}

} // namespace

// ---- Branched

long AddBranchLinks(ASurfClass* surface, kvoList* group) {
    // Links are added in list order. The caller adds the three groups one after another and stores
    // their sizes, and together these tell which group a link belongs to.
    for (long i = 0; i < group->Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(group->Data(i)), surface, LINK_BRANCHED_SURF, 0,
                       LINK_CLASS_NORMAL);
    return group->Qty();
}

long AddExplodedEdges(kvoList* group) {
    // Inserts only edge curves made in this pass that are not yet in the drawing; curves the user
    // picked are already there. Call it with the undo list open, so the edges are undone with the
    // surface. The result is the group's size, not the number inserted.
    for (long i = 0; i < group->Qty(); ++i) {
        auto* e = static_cast<EntData*>(group->Data(i));
        if (!MadeHere(e) || thelist->Find(e)) continue;
        thelist->Insert(e);
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    return group->Qty();
}

void BranchedSurfaceUIO() {
    SetOptionHook(nullptr);
    SelectStruct request = SectionRequest(1);
    while (!NewOption) {
        kvoList groups[3];
        static constexpr unsigned kPrompts[3] = {4809, 4810, 4811};
        bool ready = true;
        // Stops at the first group that fails, which abandons the whole surface.
        for (int g = 0; g < 3 && ready; ++g) {
            Say(kPrompts[g]);
            ready = Select(request) && ValidSkinCurves(&groups[g], 10);
            // Without this, the next group's records could still include the curves of this one.
            if (ready) DeselectAll();
        }
        ASurfClass* made = nullptr;
        if (ready) {
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(69);
            // The group sizes are kept with the surface. Groups of 1, 2 and 3 curves store 1 here
            // and 2.0 and 3.0 in the first two doubles, with six links in that order.
            s->m_s1 = static_cast<int16_t>(groups[0].Qty());
            s->m_s2 = 2;
            s->m_constructDoubles[0] = double(groups[1].Qty());
            s->m_constructDoubles[1] = double(groups[2].Qty());
            for (kvoList& g : groups)
                AddBranchLinks(s, &g);
            // Needs the sizes and links set above. The surface enters the drawing and the undo
            // history only if this succeeds.
            if (s->Regen()) {
                thelist->Insert(s);
                if (undo) undo->InitList(Text(kStr4812_BranchedSurface).c_str(), 1);
                s->DrawAllWindows(kDrawNormal);
                s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                for (kvoList& g : groups)
                    AddExplodedEdges(&g);
                if (undo) undo->CloseList();
                made = s;
            } else {
                Discard(s);
            }
        }
        // Runs on every outcome: after a success it only forgets the inserted edges, otherwise it
        // frees them. It must follow Discard, which still has links to those curves to remove.
        DropMadeEdges();
        EndPass(made);
        if (Dry()) break;
    }
    SetOptionHook(nullptr);
}

// ---- Cover

void CoverUIO() {
    SelectStruct request = SectionRequest(1);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
    while (!NewOption) {
        Say(1462);
        ASurfClass* made = nullptr;
        if (Select(request)) {
            ENTSel_ExpandEdgeSelects(0, 22);
            kvoList boundary;
            bool allCurves = true;
            // Counts records with an entity, including those that add nothing to the boundary, for
            // comparison with the sorted chain below.
            long picked = 0;
            for (int32_t i = 0; i < gSelect->count; ++i) {
                SelectInfoStruct const& r = gSelect->records[i];
                if (!r.entity) continue;
                ++picked;
                if (r.entity->ClassType() != ENT_CLASS_CURVE) allCurves = false;
                if (ASURF_Cast(r.entity)) {
                    if (EntData* c = Picked(r, true)) boundary.Add(c);
                } else if (r.entity->ClassType() == ENT_CLASS_CURVE ||
                           r.entity->m_flags.type == ENT_POLY) {
                    boundary.Add(r.entity);
                }
            }
            if (boundary.Qty() == 0) {
                DropMadeEdges();
            } else if (CURVE_CheckForOverlaps(&boundary, 1)) {
                DropMadeEdges();
                Alert(Text(kStr1504_OutlineSCurvesOverlap), 1505);
            } else if (!PROF_CheckCurvesClosed(&boundary, nullptr)) {
                // The gaps are shown before the edges are dropped, because the boundary list may
                // point at those same curves.
                AskShowCurveGaps(&boundary);
                DropMadeEdges();
            } else {
                kvoList chain;
                CURVE_SortList(&boundary, &chain, 0.0001, 1);
                kvoList* order = &chain;
                // If sorting gives a different number of curves from the number picked, the pick
                // order is used: four picked curves that sort into a chain of three are linked as
                // picked. This holds only when every pick was a curve; with a surface edge or a
                // polyline among them the counts need not match, and the chain is used.
                if (chain.Qty() != picked && allCurves) order = &boundary;
                std::vector<std::pair<EntData*, short>> links;
                for (long i = 0; i < order->Qty(); ++i)
                    links.push_back({static_cast<EntData*>(order->Data(i)), LINK_COONS_SURF});
                made = Pass(
                    14, [](ASurfClass*) {}, links, 1440);
                if (!made) Alert(Text(kStr1508_OutlineCouldNotBe), 1509);
            }
        }
        EndPass(made);
        if (Dry()) break;
    }
    QBAR_Hilite(nullptr);
}

// ---- Revolve

namespace {

// Takes the last record of the selection. Null means a failed selection, another tool chosen, or a
// record without an entity.
EntData* PickOne(SelectStruct& request) {
    if (!Select(request) || gSelect->count < 1) return nullptr;
    return PickedOrSurface(gSelect->records[gSelect->count - 1]);
}

} // namespace

// Profile and axis carry the same link kind, so only their order tells them apart: profile first,
// then axis.
ASurfClass* SURF_RevolvePass(EntData* profile, EntData* axis) {
    ASurfClass* made = Pass(
        24, [](ASurfClass* s) { s->m_constructDoubles[0] = surfaceOptions.gSORDegree; },
        {{profile, LINK_SOR_SURF}, {axis, LINK_SOR_SURF}}, 1437);
    // A failed pass leaves the list alone, so the quick bar goes on editing the previous surface.
    if (made) {
        selSurfaces.Reset();
        selSurfaces.Add(made);
    }
    return made;
}

void SURF_RevolveUIO() {
    char labels[1][255] = {};
    std::snprintf(labels[0], 255, "%s", Text(kStr623_Angle).c_str());
    double values[1] = {surfaceOptions.gSORDegree};
    unsigned char types[1] = {QB_ANGLE};
    QBAR_Load(1, labels, values, types);
    QBAR_Activate(&surfrev_QBCreate, 1);
    // Until the first surface is made, an angle edit then changes only the stored option.
    selSurfaces.Reset();
    SelectStruct request = ENTSEL_Filter();
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 1);
    request.pickFlags = 2;
    request.countWanted = 1;
    while (!NewOption) {
        Say(1457);
        EntData* profile = PickOne(request);
        EntData* axis = nullptr;
        if (profile) {
            Say(1459);
            axis = PickOne(request);
        }
        ASurfClass* made = nullptr;
        if (profile && axis && !NewOption) {
            made = SURF_RevolvePass(profile, axis);
        } else {
            // Reached also when the profile was picked but the axis was not, in which case an edge
            // curve made for the profile has to be freed.
            DropMadeEdges();
        }
        EndPass(made);
        if (DryAfter(made)) break;
    }
    // Detaches the callback, so later quick-bar edits no longer reach the revolve angle.
    QBAR_Activate(nullptr, 1);
}

void surfrev_QBCreate(char fields[][255], unsigned char const*, unsigned char, short flag) {
    // Missing or unreadable text gives an angle of 0. The angle is stored for the next surface in
    // either case, and a nonzero flag stops there without touching existing surfaces.
    double angle = 0;
    if (!fields || std::sscanf(fields[0], "%lf", &angle) != 1) angle = 0;
    surfaceOptions.gSORDegree = angle;
    if (flag) return;
    std::vector<ASurfClass*> live;
    for (long i = 0; i < selSurfaces.Qty(); ++i)
        if (auto* s = static_cast<ASurfClass*>(selSurfaces.Data(i)); Live(s)) live.push_back(s);
    // Returning before the undo list is opened avoids an empty undo command.
    if (live.empty()) return;
    if (undo) undo->InitList(Text(kStr1429_ChangeRevolutionAngle).c_str(), 1);
    bool failed = false;
    for (ASurfClass* s : live) {
        // The order matters: the old outline is erased while the old shape still exists, and the
        // undo record is taken before the angle changes, so it holds the old value.
        s->DrawAllWindows(kDrawEraseOutline);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        s->m_constructDoubles[0] = surfaceOptions.gSORDegree;
        if (!s->Regen()) failed = true;
        s->DrawAllWindows(kDrawNormal);
    }
    // A failed rebuild takes the whole edit back, so the surfaces keep the angle they had.
    const bool recorded = undo && undo->CloseList() != 0;
    // Undoes only if this edit was really recorded; otherwise the call would take back an earlier,
    // unrelated command. If one of two surfaces fails, both return to their old angle.
    if (failed && recorded) UNDO_UndoCmd(1);
}

// ---- The family

void SURF_CreateUIO() {
    const short option = SURF_CurrentOption(surfcreate::surf_popup);
    // Item 4 starts with the selection as the user left it; the other items start with nothing
    // selected.
    if (option != 4) DeselectAll();
    switch (option) {
    case 0:
        RuledSurfaceUIO();
        break;
    case 1:
        SkinModes();
        break;
    case 2:
        CoverUIO();
        break;
    case 3:
        SURF_RevolveUIO();
        break;
    case 4:
        Swept2PtsUIO();
        break;
    case 5:
        SweepPathUIO();
        break;
    case 6:
        Swept2RailsUIO();
        break;
    case 7:
        surf_TubeUIO();
        break;
    case 8:
        BranchedSurfaceUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
