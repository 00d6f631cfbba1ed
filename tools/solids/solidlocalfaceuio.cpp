// The Face Opts tools: a source solid and its faces (or curves, or an axis) picked, a new feature
// solid linked below the source and regenerated, the source hidden in one undo command; the
// quick bar changes the last draft, offset or parting line in an undo command of its own.

#include "tools/solids/solidlocalfaceuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/tapersolid.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_input.h"

#include <cmath>
#include <string>
#include <utility>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

using primuio::Field;

std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}
void Say(short id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}
void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

// Tells a scripted run that has no events left from a user who deliberately ended a pick with
// nothing chosen. With no event source the answer is false.
bool SourceDry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

// The face request: faces of solids, one pick wanted, at most `most`, a picked solid kept.
SelectStruct FaceRequest(short most) {
    // The request starts as a copy of the current filter, so settings not overwritten below carry
    // over from it.
    SelectStruct r = gSelect ? gSelect->filter : SelectStruct();
    ENTSEL_SetMask(r.typeMask, ENT_SOLID, 3);
    r.pickFlags = 4;
    r.countWanted = 1;
    r.maxCount = most;
    r.keepOnRepick = 1;
    return r;
}

// Runs the pick; false when another tool or command was chosen.
bool Pick(short prompt, SelectStruct& request) {
    Say(prompt);
    if (!gSelect) {
        // The tools loop while NewOption is zero, so setting it here ends them. Otherwise a
        // missing selection would make them spin.
        NewOption = 1;
        return false;
    }
    // The result of GetSelect is not looked at: true means only that the tool goes on, not that
    // something was picked. Callers must still test the selection, for instance with FirstPick.
    gSelect->GetSelect(request, 1, true);
    return !NewOption;
}

// The first item of the selection: its entity and first part id.
bool FirstPick(EntData** entity, long* id) {
    // A picked entity without part ids still succeeds, with the id -1. Tools that want a whole
    // solid ignore the id, while face tools reject anything not above zero.
    if (!gSelect || gSelect->count <= 0 || !gSelect->records) return false;
    SelectInfoStruct const& r = gSelect->records[0];
    if (!r.entity) return false;
    *entity = r.entity;
    *id = r.pickCount > 0 && r.pickIds ? r.pickIds[0] : -1;
    return true;
}

// The source solid and its first picked face, after a face pick.
SolidClass* PickedSource(long* face) {
    EntData* e = nullptr;
    // The id test comes first, so a solid picked without a face gives null just as an entity that
    // is no solid does. Callers treat both as no pick and start over.
    if (!FirstPick(&e, face) || *face <= 0) return nullptr;
    return dynamic_cast<SolidClass*>(e);
}

// A result not kept: unlinked, left delete-pending for the entity list to purge.
void Drop(SolidClass* s) {
    // The solid is already in the entity list, so it is marked rather than deleted. Its links are
    // removed first so that the source no longer has a dependent that failed.
    LINK_RemoveLinks(s, 0, 0);
    s->m_flags.SetDeleted(2);
}

bool Regenerated(SolidClass* s) {
    // A nonzero result from Regen is not enough: status 3 or a missing body also counts as
    // failure. Regen must run first because the other two tests read what it leaves behind.
    return s->Regen() && s->data.Status != 3 && s->data.Body;
}

// Hides the source in the open command and records the result as added.
void Record(SolidClass* source, SolidClass* s, short undoName) {
    // Everything up to CloseList belongs to one command, so a single undo both removes the result
    // and brings the source back. A change to the source made outside this bracket would be left
    // behind by that undo.
    if (undo) undo->InitList(Text(undoName).c_str(), 1);
    SOLIDU_PushDownLinksFonts(source, s);
    if (undo)
        source->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    else
        source->m_flags.membership = 1;
    // The result is registered for removal, which is how undo takes back a newly added entity.
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (undo) undo->CloseList();
}

// The common ending: the source erased, the result inserted and regenerated; kept in one undo
// command and drawn (or shown in the quick bar), or dropped with the source drawn again.
bool Finish(SolidClass* source, SolidClass* s, short undoName, bool quickBar) {
    // This function takes over the new solid: after false it is either deleted or delete-pending,
    // and the caller must not use it again. The source is erased up front, so both failure paths
    // have to draw it again.
    source->DrawAllWindows(kDrawEraseOutline);
    if (!thelist || !thelist->Insert(s)) {
        // Insert did not take the solid, so it is still owned here and can be deleted outright,
        // once its links are gone. After a successful Insert, Drop has to be used instead.
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        source->DrawAllWindows(kDrawNormal);
        return false;
    }
    if (!Regenerated(s)) {
        Drop(s);
        source->DrawAllWindows(kDrawNormal);
        return false;
    }
    Record(source, s, undoName);
    s->DrawAllWindows(kDrawNormal);
    if (quickBar) QBAR_Hilite(s);
    return true;
}

void LoadQuickBar(Field const* fields, int count, QBAR_Callback callback) {
    primuio::Setup(fields, count, 0, callback);
}

// The change a quick-bar callback makes to the result just made: one undo command that saves
// the solid first, undone at once when the solid does not regenerate.
template <typename Write> void ChangeResult(unsigned char subtype, short undoName, Write write) {
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    // The subtype test keeps one tool's value out of another's solid: D1 is an angle in a draft
    // (231) but a distance in a face offset (239). The defaults have already been updated by the
    // time this returns.
    if (!s || s->m_flags.deleted || s->m_flags.subtype != subtype) return;
    s->DrawAllWindows(kDrawEraseOutline);
    bool recorded = false;
    // The flag becomes true only when the command was both opened and closed successfully. Undoing
    // without that check could take back an earlier, unrelated command.
    if (undo && undo->InitList(Text(undoName).c_str(), 1)) {
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        recorded = undo->CloseList() != 0;
    }
    // The write has to follow the save above, since the saved data is what the undo below
    // restores.
    write(s);
    if (Regenerated(s)) {
        s->DrawAllWindows(kDrawNormal);
    } else {
        if (recorded) UNDO_UndoCmd(1);
        s->DrawAllWindows(kDrawNormal);
    }
}

// Every face record of a draft or offset takes the value.
void SetAllFaces(SolidClass* s, double value) {
    // A TaperSolidClass gets the value through its own setter, looked up by face id. For a plain
    // solid the value is written straight into the record's V1. Empty slots are skipped.
    auto* t = dynamic_cast<TaperSolidClass*>(s);
    for (long i = 0; i < s->MiscCount(); ++i) {
        SolidMiscClass* m = s->MiscAt(i);
        if (!m) continue;
        if (t)
            t->SetFaceProperties(m->Id, -1, value);
        else
            m->V1 = value;
    }
}

// ---- the taper's direction arrow: a preview drawn exclusive-or, never an entity

struct Arrow {
    // The two flags differ: shown says whether the arrow is on the screen now, while known stays
    // set after hiding, so the last arrow's ends can still be read.
    Pt3D from, to;
    bool known = false, shown = false;
};
Arrow gArrow;

// Drawing the same arrow twice restores the screen, so this one function both shows and hides it.
// That works only if the ends are unchanged between the two calls.
void XorArrow(Arrow const& a) {
    if (!curview) return;
    WINDOW_SetCurrentWindow(globals ? globals->m_curWindow : -1, 0);
    SetDynamicDrawMode(0);
    short draw3D = 0;
    // The 3D drawing switch is parked at 0 while the arrow is drawn and put back afterwards. Any
    // early return added between the two would leave it off.
    if (globals) std::swap(draw3D, globals->m_draw3D);
    Pt3D line[2] = {a.from, a.to};
    DSP_DrawLine(2, line, nullptr, 2);
    const double length = (a.to - a.from).length();
    Pt3D view = curview->viewNorm;
    // A view normal of no length cannot orient the arrowhead, so the Z axis stands in for it.
    if (view.length() < 1e-12) view = Pt3D(0, 0, 1);
    DSP_DrawArrow2(a.to, a.from, view, 0.25 * length, 0.125 * length, 2, 2);
    if (globals) globals->m_draw3D = draw3D;
    G2D_pendrawmode(1, 1, 1);
}

void ShowArrow(Pt3D const& point, Pt3D dir) {
    // The arrow is a tenth of the view's width, so it looks the same at any zoom. A view 200 wide
    // gives an arrow of 20, with head sizes of 5 and 2.5 in XorArrow; without a view the length is
    // 1.
    const double width = curview ? std::fabs(curview->viewMax.x - curview->viewMin.x) : 10.0;
    dir.normalize();
    gArrow.from = point;
    gArrow.to = point + dir * (0.1 * width);
    // The stored ends have just been replaced, so an arrow that was still showing could no longer
    // be erased. Call HideArrow before showing another one.
    gArrow.known = gArrow.shown = true;
    XorArrow(gArrow);
}

void HideArrow() {
    // This test makes repeated calls harmless: a second exclusive-or drawing would bring the arrow
    // back instead of removing it.
    if (!gArrow.shown) return;
    XorArrow(gArrow);
    gArrow.shown = false;
}

Pt3D WorkNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}
Pt3D WorkOrigin() {
    return cp ? cp->CurLoc() : Pt3D(0, 0, 0);
}

// The draft direction and its point: a picked edge's start tangent and start point, a picked
// face's normal and point, else the work plane's normal and origin.
void DraftDirection(Pt3D* dir, Pt3D* point) {
    *dir = WorkNormal();
    *point = WorkOrigin();
    // The work plane's values are already in the outputs, so each early return and each failed
    // query below leaves a usable direction behind.
    if (!gSelect || gSelect->count <= 0 || !gSelect->records) return;
    SelectInfoStruct const& r = gSelect->records[0];
    if (!r.entity || r.pickCount <= 0 || !r.pickIds) return;
    Pt3D p, d;
    // Kind 5 is handled as an edge and kind 6 as a face. The length tests reject a degenerate
    // tangent or normal, which could not be normalized later.
    if (r.kind == 5) {
        Pt3D end, endDeriv;
        long type = 0, count = 0;
        double length = 0;
        if (GEI_EdgeProperties(r.entity, r.pickIds[0], &type, &p, &end, &d, &endDeriv, &length,
                               &count) &&
            d.length() > 1e-12) {
            *dir = d;
            *point = p;
        }
    } else if (r.kind == 6) {
        // The pick's own two parameters are handed on, so the normal is the one at the spot picked
        // on the face, which matters on a curved face.
        if (GEI_SolidPtNorm(r.entity, r.pickIds[0], r.params[0], r.params[1], &p, &d) &&
            d.length() > 1e-12) {
            *dir = d;
            *point = p;
        }
    }
}

// One neutral point on the work plane; false when none was given.
bool PlanarPoint(short prompt, Pt3D* p) {
    Say(prompt);
    EVT_DAClass points(1, 1);
    points.GetPlanarPoints(1);
    // The output is written only on success, so a caller's point stays as it was when the input is
    // broken off.
    if (NewOption || points.count < 1) return false;
    *p = points.GetPts(0);
    return true;
}

void EndQuickBar() {
    QBAR_Activate(nullptr, 1);
}

// ---- twist and stretch: one tool

struct DeformTool {
    // What differs between twist and stretch is held here as data, so both run through DeformUIO.
    // The last pointer leads to the stored menu choice, which therefore survives from one run of
    // the tool to the next.
    short prompts[2];
    unsigned char subtype;
    short link;
    short undoName;
    short* last;
    unsigned char menu;
};

void DeformUIO(DeformTool const& t, Field const* fields, int count, QBAR_Callback callback) {
    LoadQuickBar(fields, count, callback);
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = static_cast<unsigned char>(*t.last);
        Prompt->Add(kPromptOption, 0, 1, *t.last, t.menu, "", Text(kStr5340_Continuity).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        // The menu choice is fetched at the top of each pass and used for the solid made in that
        // pass. The mask keeps the low byte, so 258 would become 2.
        if (Prompt) {
            Prompt->Draw();
            double v = 0;
            Prompt->Get(0, &v, nullptr);
            *t.last = static_cast<short>(static_cast<long>(v) & 0xFF);
        }
        SelectStruct r = gSelect ? gSelect->filter : SelectStruct();
        ENTSEL_SetMask(r.typeMask, ENT_SOLID, 3);
        r.countWanted = 1;
        r.maxCount = 1;
        DeselectAll();
        if (!Pick(t.prompts[0], r)) break;
        EntData* e = nullptr;
        long unused = 0;
        auto* source = FirstPick(&e, &unused) ? dynamic_cast<SolidClass*>(e) : nullptr;
        // Picking something that is not a solid, or nothing, simply starts the pass again. Nothing
        // has been allocated yet, so there is nothing to free.
        if (!source) continue;
        Say(t.prompts[1]);
        EVT_DAClass points(2, 2);
        points.GetModelPoints(1);
        if (NewOption) break;
        if (points.count < 2) continue;
        auto* s = new SolidClass;
        const Pt3D axis[2] = {points.GetPts(0), points.GetPts(1)};
        s->AssignPts(axis, 2);
        s->m_flags.SetSubType(t.subtype);
        // A twist carries its two angles in D1 and D2. A stretch sets only D2, its distance, and
        // leaves D1 as the constructor made it.
        if (t.subtype == kSolidTwist) {
            s->data.D1 = solids.gTwistAng1;
            s->data.D2 = solids.gTwistAng2;
        } else {
            s->data.D2 = solids.gStretchDist;
        }
        s->data.D3 = *t.last;
        LINK_AddPCLink(source, s, t.link, 0, LINK_CLASS_FEATURE);
        // Unlike in Finish, the solid is regenerated before it is inserted. A failure can then be
        // thrown away without involving the entity list, and the source needs no redrawing because
        // it has not been erased yet.
        if (!Regenerated(s) || !thelist || !thelist->Insert(s)) {
            // Never inserted: nothing in the drawing holds it.
            LINK_RemoveLinks(s, 0, 0);
            primuio::Discard(s);
        } else {
            source->DrawAllWindows(kDrawEraseOutline);
            Record(source, s, t.undoName);
            s->DrawAllWindows(kDrawNormal);
        }
        DeselectAll();
        // A changed prompt-bar choice goes on with the tool.
        PromptMenuClass::CheckNewOption();
    }
    // The loop's breaks also end up here, so the quick bar and the prompt bar are taken down
    // however the tool ends.
    EndQuickBar();
    if (Prompt) Prompt->Remove();
}

} // namespace

// Faces arrive in two shapes: one record with many ids, or many records of which only the first id
// counts. The result keeps pick order without duplicates, and is empty when nothing is selected.
std::vector<long> SOLIDU_SelectedFaces() {
    std::vector<long> faces;
    if (!gSelect || !gSelect->records) return faces;
    // A pick keeps its other candidate faces in the record but only the chosen one selected on
    // the solid: an id the solid does not hold selected is no pick.
    auto take = [&faces](SelectInfoStruct const& r, long id) {
        EntData const* e = r.entity;
        // An entity that lists no selected parts cannot contradict the record, so the id is
        // accepted. Otherwise a face entry with that id must exist: from ids 12, 15 and 18 with
        // only 15 selected on the solid, just 15 is returned.
        bool held = !e || e->m_numSelectPIds <= 0;
        for (int32_t i = 0; !held && i < e->m_numSelectPIds; ++i)
            held = e->SelectPIds()[i].kind == 6 && e->SelectPIds()[i].id == id;
        // An id already collected is dropped, so a face picked twice gets one record in the
        // feature.
        for (long f : faces)
            held = held && f != id;
        if (held) faces.push_back(id);
    };
    if (gSelect->count == 1) {
        SelectInfoStruct const& r = gSelect->records[0];
        for (int32_t k = 0; r.pickIds && k < r.pickCount; ++k)
            take(r, r.pickIds[k]);
        return faces;
    }
    for (int32_t i = 0; i < gSelect->count; ++i) {
        SelectInfoStruct const& r = gSelect->records[i];
        if (r.pickIds && r.pickCount > 0) take(r, r.pickIds[0]);
    }
    return faces;
}

// Each output may be null. The result is false until the first arrow has been shown, and then
// stays true even while the arrow is hidden.
bool SOLID_TaperArrow(Pt3D* from, Pt3D* to, bool* showing) {
    if (from) *from = gArrow.from;
    if (to) *to = gArrow.to;
    if (showing) *showing = gArrow.shown;
    return gArrow.known;
}

// The solid comes back linked but neither inserted nor regenerated; the caller hands it to Finish,
// which takes care of it from there.
SolidClass* SOLIDU_MatchFaceSolid(SolidClass* source, long face, EntData* other, long match) {
    auto* s = new SolidClass;
    LINK_AddPCLink(source, s, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_FEATURE);
    // When the face to match lies on the source itself, the first link already covers it and no
    // second one is made.
    if (other && other != source) {
        // For a solid with a history container the link goes to the container. If that turns out
        // to be the source, the second link is left out as well.
        EntData* holder = other;
        if (auto* solid = dynamic_cast<SolidClass*>(other))
            if (SolidClass* c = SOLIDU_GetHistoryContainer(solid, 1)) holder = c;
        if (holder != source)
            LINK_AddPCLink(holder, s, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_NORMAL);
    }
    s->m_flags.SetSubType(225);
    s->data.RefId1 = face;
    s->data.RefId2 = match;
    s->data.S1 = 1;
    return s;
}

// The source is linked first and the holder of the replacing face second, both with the same type
// and class. RefId1 is the face on the source, RefId2 the one on the holder.
SolidClass* SOLIDU_ReplaceFaceSolid(SolidClass* source, long face, EntData* holder,
                                    long replacement) {
    auto* s = new SolidClass;
    LINK_AddPCLink(source, s, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(holder, s, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_FEATURE);
    s->m_flags.SetSubType(243);
    s->data.RefId1 = face;
    s->data.RefId2 = replacement;
    return s;
}

short GetReplacementFace(EntData** entity, long* faceId, short mode) {
    SelectStruct r = gSelect ? gSelect->filter : SelectStruct();
    // The face may belong to a surface entity as well as to a solid, so callers must not assume
    // that the returned entity is a SolidClass.
    ENTSEL_SetMask(r.typeMask, ENT_ASURF, 3);
    ENTSEL_SetMask(r.typeMask, ENT_SOLID, 1);
    r.countWanted = 1;
    r.maxCount = 1;
    r.keepOnRepick = 1;
    r.pickFlags = 4;
    // The face picked before is not the answer.
    if (gSelect) gSelect->DeSelect(0);
    if (!Pick(mode == 1 ? kStr2045_SelectFaceToMatch : kStr1241_SelectReplacingFace, r)) return 0;
    EntData* e = nullptr;
    long id = -1;
    // On failure the outputs are left untouched. Callers go back to the top of their loop, which
    // also ends the tool if NewOption was set in the meantime.
    if (!FirstPick(&e, &id) || id <= 0) return 0;
    *entity = e;
    *faceId = id;
    return 1;
}

void SolidTaperUIO() {
    const Field field{1247, QB_ANGLE, solids.gTaper1};
    LoadQuickBar(&field, 1, &QBModifyTaper);
    while (!NewOption) {
        Pt3D dir = WorkNormal(), point = WorkOrigin();
        DeselectAll();
        SelectStruct any = gSelect ? gSelect->filter : SelectStruct();
        ENTSEL_SetMask(any.typeMask, ENT_SOLID, 3);
        any.pickFlags = 6;
        // No pick is required here: finishing with nothing selected keeps the work plane's normal
        // and origin as the draft direction.
        any.countWanted = 0;
        any.maxCount = 1;
        if (!Pick(kStr3066_SelectEdgeOrFace, any)) break;
        // Only a click ends this pick; a script of events that ran dry gave none.
        if (gSelect && gSelect->count == 0 && SourceDry()) continue;
        DraftDirection(&dir, &point);
        ShowArrow(point, dir);
        // ShowArrow normalizes only its own copy, so the direction stored in the feature has to be
        // normalized here.
        dir.normalize();
        DeselectAll();
        SelectStruct faces = FaceRequest(1000);
        if (Pick(kStr1248_SelectFacesToDraft, faces)) {
            long face = -1;
            SolidClass* source = PickedSource(&face);
            Pt3D neutral;
            // Nothing is allocated until the source, its face and the neutral point are all there,
            // so giving up at any earlier step needs no cleanup beyond hiding the arrow.
            if (source && PlanarPoint(kStr1249_ClickNeutralPoint, &neutral) && !NewOption) {
                auto* s = new TaperSolidClass;
                s->AssignPts(&neutral, 1);
                s->m_flags.SetSubType(231);
                s->data.XAxis = dir;
                s->data.D1 = solids.gTaper1;
                s->data.RefId1 = face;
                LINK_AddPCLink(source, s, LINK_SOLID_TAPER, 0, LINK_CLASS_FEATURE);
                // The selection is expanded before SOLIDU_SelectedFaces reads it, so this call has
                // to stay ahead of the loop.
                ENTSEL_ExpandPIdSelects();
                for (long id : SOLIDU_SelectedFaces())
                    s->SetFaceProperties(id, -1, s->data.D1);
                // The arrow has to go before Finish redraws the solids: exclusive-or erases it
                // cleanly only while the pixels beneath are unchanged.
                HideArrow();
                Finish(source, s, kStr1172_DraftFaces, true);
            }
        }
        // This covers the passes that made no feature. After a finished draft the arrow is already
        // hidden and the call does nothing.
        HideArrow();
        DeselectAll();
    }
    HideArrow();
    EndQuickBar();
}

void SolidMatchFaceUIO() {
    while (!NewOption) {
        DeselectAll();
        SelectStruct r = FaceRequest(1);
        if (!Pick(kStr2044_SelectFaceToChange, r)) break;
        long face = -1;
        SolidClass* source = PickedSource(&face);
        if (!source) continue;
        EntData* other = nullptr;
        long match = -1;
        if (!GetReplacementFace(&other, &match, 1)) continue;
        // Source and face were copied out of the selection beforehand, because GetReplacementFace
        // clears it before asking for the second face.
        SolidClass* s = SOLIDU_MatchFaceSolid(source, face, other, match);
        Finish(source, s, kStr3065_MatchFace, false);
        DeselectAll();
    }
}

void SolidOffsetFaceUIO() {
    const Field field{222, QB_LENGTH, solids.gOffsetFace};
    LoadQuickBar(&field, 1, &QBModifyOffset);
    while (!NewOption) {
        DeselectAll();
        SelectStruct r = FaceRequest(1000);
        if (!Pick(kStr1250_SelectFacesToOffset, r)) break;
        long face = -1;
        SolidClass* source = PickedSource(&face);
        if (!source) continue;
        // The draft's class is used here too, since it keeps a value for each face. The distance
        // goes into D1 and into the face records, and QBModifyOffset has to change both together.
        auto* s = new TaperSolidClass;
        LINK_AddPCLink(source, s, LINK_SOLID_OFFSET_FACE, 0, LINK_CLASS_FEATURE);
        s->m_flags.SetSubType(239);
        s->data.D1 = solids.gOffsetFace;
        s->data.RefId1 = face;
        ENTSEL_ExpandPIdSelects();
        for (long id : SOLIDU_SelectedFaces())
            s->SetFaceProperties(id, -1, s->data.D1);
        Finish(source, s, kStr1173_OffsetFaces, true);
        DeselectAll();
    }
    EndQuickBar();
}

void SolidRemoveFaceUIO() {
    while (!NewOption) {
        DeselectAll();
        SelectStruct r = FaceRequest(1000);
        if (!Pick(kStr1240_SelectFacesToRemove, r)) break;
        long face = -1;
        SolidClass* source = PickedSource(&face);
        if (!source) continue;
        auto* s = new SolidClass;
        LINK_AddPCLink(source, s, LINK_SOLID_REMOVE_FACE, 0, LINK_CLASS_FEATURE);
        s->m_flags.SetSubType(233);
        s->data.RefId1 = face;
        // Each face becomes a record of its own under kind 9, holding just the id. RefId1 repeats
        // the first picked face.
        for (long id : SOLIDU_SelectedFaces())
            s->SetMiscClass(9, id, id, 0);
        Finish(source, s, kStr1169_RemoveFaces, false);
        DeselectAll();
    }
}

void SolidReplaceFaceUIO() {
    while (!NewOption) {
        DeselectAll();
        SelectStruct r = FaceRequest(1);
        if (!Pick(kStr1242_SelectFaceToReplace, r)) break;
        long face = -1;
        SolidClass* source = PickedSource(&face);
        if (!source) continue;
        EntData* other = nullptr;
        long replacement = -1;
        // Any mode other than 1 asks for the replacing face; mode 1 asks for the face to match.
        if (!GetReplacementFace(&other, &replacement, 2)) continue;
        SolidClass* s = SOLIDU_ReplaceFaceSolid(source, face, other, replacement);
        Finish(source, s, kStr1170_ReplaceFace, false);
        DeselectAll();
    }
}

void SolidPartingUIO() {
    const Field fields[2] = {{1255, QB_ANGLE, solids.gTaper1}, {1256, QB_ANGLE, solids.gTaper2}};
    LoadQuickBar(fields, 2, &QBModifyPartingLine);
    while (!NewOption) {
        DeselectAll();
        SelectStruct r = gSelect ? gSelect->filter : SelectStruct();
        ENTSEL_SetMask(r.typeMask, ENT_SOLID, 3);
        r.countWanted = 1;
        r.maxCount = 1;
        r.allowExtend = 0;
        if (!Pick(kStr1257_SelectSolidToSplit, r)) break;
        EntData* e = nullptr;
        long unused = 0;
        auto* source = FirstPick(&e, &unused) ? dynamic_cast<SolidClass*>(e) : nullptr;
        if (!source) continue;
        // The solid is deselected so that it cannot be counted among the parting curves. The
        // source pointer taken above stays in use.
        DeselectAll();
        SelectStruct c = gSelect ? gSelect->filter : SelectStruct();
        ENTSEL_SetMask(c.typeMask, 1, 3);
        c.countWanted = 1;
        c.maxCount = 1000;
        c.allowExtend = 1;
        if (!Pick(kStr1258_SelectPartingCurves, c)) break;
        std::vector<EntData*> curves;
        for (int32_t i = 0; gSelect && gSelect->records && i < gSelect->count; ++i)
            if (EntData* curve = gSelect->records[i].entity) curves.push_back(curve);
        // Without curves there is nothing to split along, so the tool returns to picking the solid
        // before a feature is created.
        if (curves.empty()) continue;
        auto* s = new SolidClass;
        const Pt3D origin(0, 0, 0);
        s->AssignPts(&origin, 1);
        // The work plane's normal is copied at this moment, so changing the work plane later does
        // not alter the direction stored in the feature.
        s->data.XAxis = WorkNormal();
        // The source is linked ahead of the curves, and they share its link type and class, so
        // position is what tells them apart.
        LINK_AddPCLink(source, s, LINK_SOLID_PARTINGLINE, 0, LINK_CLASS_FEATURE);
        for (EntData* curve : curves)
            LINK_AddPCLink(curve, s, LINK_SOLID_PARTINGLINE, 0, LINK_CLASS_FEATURE);
        s->m_flags.SetSubType(232);
        s->data.D1 = solids.gTaper1;
        s->data.D2 = solids.gTaper2;
        Finish(source, s, kStr1175_PartingLine, true);
        DeselectAll();
    }
    EndQuickBar();
}

void SOLID_TwistUIO() {
    const Field fields[2] = {{3090, QB_ANGLE, solids.gTwistAng1},
                             {3091, QB_ANGLE, solids.gTwistAng2}};
    // The static table is built once, but it holds the address of the stored choice rather than
    // its value, so later runs see the latest selection. The quick-bar fields above are rebuilt on
    // each call for the same reason.
    static const DeformTool kTwist{
        {3092, 3093}, 51, LINK_SOLID_TWIST, 3094, &solids.LastTwistSelected, 71};
    DeformUIO(kTwist, fields, 2, &QBTwist);
}

void SOLID_StretchUIO() {
    const Field field{4322, QB_LENGTH, solids.gStretchDist};
    static const DeformTool kStretch{
        {4035, 4036}, 52, LINK_SOLID_STRETCH, 5738, &solids.LastStretchSelected, 72};
    DeformUIO(kStretch, &field, 1, &QBStretch);
}

void QBModifyTaper(char fields[][255], const unsigned char*, unsigned char, short loading) {
    // The typed angle is stored before the loading test, so it becomes the default for the next
    // draft even when no solid is changed.
    primuio::Read(fields, 1, &solids.gTaper1);
    if (loading) return;
    ChangeResult(231, kStr1184_ChangeDraft, [](SolidClass* s) {
        // The overall angle and the per-face values must agree, so both are written within the
        // same undoable change.
        s->data.D1 = solids.gTaper1;
        SetAllFaces(s, solids.gTaper1);
    });
}

void QBModifyOffset(char fields[][255], const unsigned char*, unsigned char, short loading) {
    primuio::Read(fields, 1, &solids.gOffsetFace);
    if (loading) return;
    ChangeResult(239, kStr1185_ChangeOffset, [](SolidClass* s) {
        s->data.D1 = solids.gOffsetFace;
        SetAllFaces(s, solids.gOffsetFace);
    });
}

void QBModifyPartingLine(char fields[][255], const unsigned char*, unsigned char, short loading) {
    // The array starts from the current angles, so a field left unfilled by the read would keep
    // its old value.
    double v[2] = {solids.gTaper1, solids.gTaper2};
    primuio::Read(fields, 2, v);
    solids.gTaper1 = v[0];
    solids.gTaper2 = v[1];
    if (loading) return;
    // A parting line has no face records to update here; its two angles in D1 and D2 are the whole
    // change.
    ChangeResult(232, kStr1187_ChangePartingLine, [](SolidClass* s) {
        s->data.D1 = solids.gTaper1;
        s->data.D2 = solids.gTaper2;
    });
}

// Only the defaults change: DeformUIO reads them when it builds the next twist, and solids already
// made keep their angles.
void QBTwist(char fields[][255], const unsigned char*, unsigned char, short) {
    double v[2] = {solids.gTwistAng1, solids.gTwistAng2};
    primuio::Read(fields, 2, v);
    solids.gTwistAng1 = v[0];
    solids.gTwistAng2 = v[1];
}

// As with the twist, the typed distance applies to the next stretch and leaves existing solids
// alone.
void QBStretch(char fields[][255], const unsigned char*, unsigned char, short) {
    primuio::Read(fields, 1, &solids.gStretchDist);
}
