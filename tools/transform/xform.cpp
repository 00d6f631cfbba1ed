// The transform engine: moves or copies a list of entities by one matrix inside the caller's
// undo command.
#include "tools/transform/xform.h"
#include "foundation/entities/drawmodes.h"
#include "model/surfaces/surfsubtypes.h"
#include "tools/transform/xformfa.h"

#include "foundation/strings/istring.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/bom.h"
#include "model/curves/acurve.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <algorithm>
#include <cmath>

// Applies one matrix to a list of entities, moving them in place or adding transformed copies, and
// keeps links, selection, display and undo records in step. TransformList drives it: distCheck may
// first question a long move, then TransformOneEnt handles the entities one by one, exchanging one
// for an instance or a modeler curve where needed. Entities with picked points are passed over
// there and handled afterwards from gXFormQList, so Update_gXFormQList has to run after the
// selection changes and before the transform. An interrupt undoes the caller's whole open command.
Matrix4 global_xform_TransformList_Matrix;
kvoList gXFormQList;
Pt3D gOriginPt(0, 0, 0);
Pt3D gNormal(0, 0, 1);
Pt3D gAlignVec(0, 0, 1);
double gScale = 1.0, xscale = 1.0, yscale = 1.0, zscale = 1.0;
std::string gEntTypeMes, gFeatTypeMes;
int16_t gXFormQBState = 0;
short xopt = 0;
bool FaToolsData::createFA = false;
EntData* FaToolsData::pEtalon = nullptr;
EntData* FaToolsData::pParentEnt = nullptr;
std::vector<int32_t> FaToolsData::faceIds;
int32_t FaToolsData::Solid_pID = 0;

namespace {

constexpr unsigned kMoveQuestion = 5389, kMoveTitle = 25;

// The list hands back untyped data, so this cast relies on the lists used here holding EntData
// pointers.
EntData* At(kvoList const& list, long i) {
    return static_cast<EntData*>(list.Data(i));
}

// Decides which of two routes an entity takes: TransformOneEnt skips those with picked points and
// TransformPickedPoints takes them, so none is transformed twice.
bool HasSelectedPoints(EntData const* e) {
    return e->m_numSelectPIds > 0;
}

// Closes the regeneration batch the entity loop opened.
void EndRegenBatch() {
    if (globals) globals->m_regenState = 0;
}

// Common exit after an interrupt or a failed regeneration. The interrupt code is cleared and
// m_interruptOn is 0 while the open command is undone, so the undo does not start with the code
// that ended the transform still set. The closing ENTSEL_NotifySelect(2) pairs with the 1 that
// TransformList sent, and the 0 is passed straight on as its result.
short Interrupted() {
    if (globals) {
        globals->m_modelerInterrupt = 0;
        globals->m_interruptOn = 0;
    }
    UNDO_UndoCmd(1);
    if (globals) globals->m_interruptOn = 1;
    ENTSEL_NotifySelect(2);
    return 0;
}

// Moves the points picked on e by m (or, in copy mode, a copy of e with those points moved).
void TransformPickedPoints(EntData* e, Matrix4 const& m, short copy) {
    // Recorded before anything changes, so that undo can put the old positions back.
    e->Undo(UNDO_PTS, UNDO_FLG_NONE);
    if (copy) {
        // The identity matrix makes a copy that lies exactly on e. The picks are then carried over
        // by id and kind, so that Modify on the copy moves the same points the user picked on e.
        EntData* c = e->Copy(Matrix4());
        if (!c) return;
        for (long i = 0; i < e->m_numSelectPIds; ++i)
            c->AddSelectPId(e->SelectPIds()[i].id, e->SelectPIds()[i].kind);
        if (layerlist) c->ChangeLayer(layerlist->GetWork(), nullptr);
        Matrix4 mm = m;
        c->Modify(1, mm, nullptr);
        // Until Insert succeeds the copy belongs to this function and must be deleted here; e then
        // keeps its selection, as it is deselected only further down.
        if (!thelist || !thelist->Insert(c)) {
            delete c;
            return;
        }
        if (gSelect) gSelect->DeSelectOne(e, 1, 1, 0);
        c->DrawAllWindows(kDrawNormal);
        c->Undo(UNDO_REMOVE, static_cast<UndoFlagType>(kXFormAddFlags));
        return;
    }
    // Erased while the entity still has its old shape; once the points have moved, the old image
    // could no longer be drawn over.
    e->DrawAllWindows(kDrawErase);
    if (m.Type() == MAT_TYPE_TRANSLATE) {
        e->Modify(1, m, nullptr);
    } else {
        // Only the picked points are multiplied by m. A pick id need not be an index into m_pts,
        // so each one is checked against 0 and NumDefPts first.
        for (long i = 0; i < e->m_numSelectPIds; ++i) {
            const long id = e->SelectPIds()[i].id;
            if (id >= 0 && id < e->NumDefPts && e->m_pts) e->m_pts[id] = e->m_pts[id] * m;
        }
        // The points of a surface already stand in their new places, so the extra Modify gets a
        // zero translation and adds no further movement.
        if (e->m_flags.type == ENT_ASURF && e->NumDefPts > 0 && e->m_pts) {
            Pt3D none(0, 0, 0);
            e->Modify(1, XFORM_Translation(none), &none);
        }
        e->Regen();
    }
    e->DrawAllWindows(kDrawNormal);
}

// A modeler curve of the curve's B-spline form, regenerated; null when either step fails.
ACurveClass* NurbsOf(EntData* ent) {
    // The B-spline object is only a step on the way and is deleted on success and failure alike.
    // The finished curve passes to the caller, who must insert or delete it.
    auto* nurbs = new NURBCurveClass;
    if (!GEI_GetBSplineInfo(ent, nurbs, 0)) {
        delete nurbs;
        return nullptr;
    }
    auto* curve = new ACurveClass(nurbs);
    delete nurbs;
    curve->m_flags.layerId = ent->m_flags.layerId;
    curve->Color(ent->Color());
    if (!curve->Regen()) {
        delete curve;
        return nullptr;
    }
    return curve;
}

// A circle scaled by 2 one way and by 1 the other is no longer a circle. Moves and copies both ask
// here, so they convert the same cases.
bool ConvertsUnder(EntData const* ent, Matrix4 const& m) {
    return ent && (ent->m_flags.type == ENT_CIRCLE || ent->m_flags.type == ENT_ELLIPSE) &&
           XFORM_NonUniformScale(m);
}

} // namespace

bool XFORM_NonUniformScale(Matrix4 const& m) {
    // Compares the stored scale with two diagonal entries exactly, without a tolerance. A stored
    // scale of 2 with m(1,1) = 2 and m(2,2) = 1 is non-uniform; 2, 2 and 2 is not. A matrix of
    // another type gives false whatever its entries.
    return m.Type() == MAT_TYPE_SCALE && !(m.Scale() == m(1, 1) && m(1, 1) == m(2, 2));
}

Matrix4 XFORM_Translation(Pt3D const& d) {
    // The type is set along with the entries because callers branch on it: TransformPickedPoints
    // takes its short way only for MAT_TYPE_TRANSLATE.
    Matrix4 m;
    m.translate(d.x, d.y, d.z);
    m.Origin(d);
    m.Type(MAT_TYPE_TRANSLATE);
    return m;
}

void XFORM_ResetState() {
    global_xform_TransformList_Matrix = Matrix4();
    gXFormQList.Reset();
    gOriginPt = Pt3D(0, 0, 0);
    gNormal = gAlignVec = Pt3D(0, 0, 1);
    gScale = xscale = yscale = zscale = 1.0;
    gEntTypeMes.clear();
    gFeatTypeMes.clear();
    xopt = 0;
    _ResetFaData();
}

void Update_gXFormQList() {
    // Entities with picked points are listed beside the selected ones, since TransformList finds
    // its partly picked entities here. Without a drawing list the result is empty.
    gXFormQList.Reset();
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (e && e->CheckFlags() && (e->m_flags.selected || HasSelectedPoints(e)))
            gXFormQList.Add(e);
    }
}

// Asks only when the move exceeds both limits, a percentage of maxLen(ents) and a minimum length.
// With 50 percent, a maxLen of 10 and a minimum of 2, a move of 6 asks (6 > 5 and 6 > 2). With a
// maxLen of 1, a move of 1.5 does not: it passes 0.5 but stays below 2.
short distCheck(Pt3D translation, kvoList ents) {
    kvoCopyingPrefsGroup const* copying = prefs ? prefs->m_copying : nullptr;
    if (!copying || !copying->m_confirmMove) return 1;
    // Only the tools that translate ask: a rotation or mirror may move far by design.
    if (xopt != 0 && xopt <= 3) return 1;
    const double d = translation.length();
    double threshold = copying->m_minLength;
    const short unit = UNIT_GetDefUnits();
    if (unit != 1) threshold = UNIT_ConvertFrom(threshold, unit);
    if (d > copying->m_movePercent / 100.0 * maxLen(ents) && d > threshold)
        return DLG_MessageBox(SS_Text(kMoveQuestion).c_str(), SS_Text(kMoveTitle).c_str(), 4) ? 1
                                                                                              : 0;
    return 1;
}

void MAT_TranslateMatrix(Pt3D& out, Pt3D const& from, Pt3D const& to, double dist) {
    // Gives a vector from the first point towards the second with length dist: (0,0,0) to (3,4,0)
    // with dist 10 has len 5 and gives (6,8,0). A negative dist points the other way. Points
    // closer than 1e-4 give no usable direction, so the plane's X axis stands in, and the test of
    // len keeps a zero axis from causing a division by zero.
    Pt3D v = to - from;
    if (v.length() < 1e-4) v = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const double len = v.length();
    out = len > 0 ? Pt3D(v.x / len * dist, v.y / len * dist, v.z / len * dist) : Pt3D(0, 0, 0);
}

void MAT_TranslateMatrix(Matrix4& m, Pt3D const& from, Pt3D const& to, double dist) {
    Pt3D d;
    MAT_TranslateMatrix(d, from, to, dist);
    // Points are multiplied from the left (p * m), so the left factor acts first: the shift comes
    // before whatever m already did.
    m = XFORM_Translation(d) * m;
}

namespace {

bool ParentSelected(EntData const* ent, int depth);

// An entity with groupKind set also counts through its group links: one selected target behind a
// child-direction LINK_GROUP link is enough.
short SelectedGroupOf(EntData const* q) {
    if (!q->m_flags.groupKind) return 0;
    for (SmartStruct const* r = q->m_links; r; r = r->next)
        if (r->kind == LINK_GROUP && r->direction == LINK_DIR_CHILD && r->target &&
            r->target->m_flags.selected)
            return 1;
    return 0;
}

bool ParentSelected(EntData const* ent, int depth) {
    // Histories are acyclic; the bound only guards a damaged drawing.
    if (depth > 64) return false;
    // Climbs the parent links depth first and stops at the first selected ancestor, however many
    // steps up it stands within the bound.
    for (SmartStruct const* r = ent->m_links; r; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || !r->target) continue;
        EntData const* p = r->target;
        // A profile surface is looked through: its own parents are tested here together with their
        // groups, which the plain test further down does not consider.
        if (p->m_flags.type == ENT_ASURF && p->m_flags.subtype == kASurfProfile)
            for (SmartStruct const* s = p->m_links; s; s = s->next)
                if (s->direction == LINK_DIR_PARENT && s->target &&
                    (s->target->m_flags.selected || SelectedGroupOf(s->target)))
                    return true;
        if (p->CheckFlags() && p->m_flags.selected) return true;
        if (ParentSelected(p, depth + 1)) return true;
    }
    return false;
}

} // namespace

short XFormParentIsSelected(EntData const* ent, short copy) {
    // A moved parent takes its surface or solid along when dependants regenerate, so moving the
    // child too would shift it twice. A copy leaves the parent in place, so nothing is skipped
    // then.
    if (copy || !ent) return 0;
    if (ent->m_flags.type != ENT_ASURF && ent->m_flags.type != ENT_SOLID) return 0;
    return ParentSelected(ent, 0) ? 1 : 0;
}

EntData* XFORM_ScaleCheck(EntData* ent, Matrix4 const& m) {
    if (!ConvertsUnder(ent, m)) return ent;
    ACurveClass* curve = NurbsOf(ent);
    if (!curve) return ent;
    // Recorded before the deleted flag is set; the other way round, undo would restore the entity
    // as already deleted.
    ent->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    ent->m_flags.deleted = 2;
    // The links are saved before LINK_ReplaceLinks turns them from ent to the curve, so that undo
    // can lead them back.
    if (undo) undo->SaveReplaceLinks(ent, curve);
    LINK_ReplaceLinks(ent, curve);
    if (gSelect && ent->m_flags.selected) gSelect->DeSelectOne(ent, 1, 1, 0);
    if (!thelist || !thelist->Insert(curve)) {
        delete curve;
        return ent;
    }
    curve->Undo(UNDO_REMOVE, UNDO_ADD_REPLACEMENT);
    // The replacement is selected whether the original was or not.
    if (gSelect) gSelect->SelectOne(curve, 0, 1, 0);
    return curve;
}

short TransformOneEnt(EntData* ent, Matrix4 const& m, short copy, short faMode,
                      EntData** replacement, kvoList* newEnts) {
    if (replacement) *replacement = nullptr;
    // Three cases count as done without any work: no entity, one with picked points, which
    // TransformPickedPoints handles later, and a follower of a selected parent.
    if (!ent || HasSelectedPoints(ent) || XFormParentIsSelected(ent, copy)) return 1;
    EntData* result = nullptr;
    if (copy) {
        ent->Undo(UNDO_FLAG, UNDO_FLG_DESELECT);
        EntData* c = nullptr;
        if (ent->m_flags.type == ENT_SOLID && faMode) {
            // A result equal to ent is no new entity. It is treated as none, because the cleanup
            // after a failed Insert would otherwise delete the original.
            if (!INST_MakePCInstance(ent, &c, m) || c == ent) c = nullptr;
        } else if (ConvertsUnder(ent, m)) {
            // The original stays as it is: only the copy becomes a modeler curve.
            if (ACurveClass* curve = NurbsOf(ent)) {
                curve->Modify(2, m, nullptr);
                c = curve;
            } else {
                // Without a B-spline form the copy is made the ordinary way rather than left out.
                c = ent->Copy(m);
            }
        } else {
            c = ent->Copy(m);
        }
        if (!c) return 1;
        if (layerlist) c->ChangeLayer(layerlist->GetWork(), nullptr);
        if (!thelist || !thelist->Insert(c)) {
            delete c;
            return 1;
        }
        if (newEnts) newEnts->Add(c);
        SOLIDU_CopyPartData(ent, c, kvoBitField{15});
        BOM_CopyAttributes(ent, c, 1);
        if (gSelect) {
            gSelect->DeSelectOne(ent, 1, 1, 0);
            gSelect->SelectOne(c, 0, 1, 0);
        }
        result = c;
    } else {
        const bool nonUniform = XFORM_NonUniformScale(m);
        ent->DrawAllWindows(kDrawErase);
        ent->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        EntData* out = ent;
        // out starts as ent, so finding it unchanged afterwards means that ent itself is to be
        // modified; otherwise the selection and render links pass to the new instance.
        INST_GetNewInstance(ent, &out, Matrix4(), 1, 1, nonUniform ? 1 : 0);
        if (!out) out = ent;
        if (out != ent) {
            ent->Undo(UNDO_FLAG, UNDO_FLG_DESELECT);
            if (gSelect) {
                gSelect->DeSelectOne(ent, 1, 1, 0);
                gSelect->SelectOne(out, 0, 1, 0);
            }
            // Only the instance is reported here; a curve made by XFORM_ScaleCheck does not come
            // back through replacement.
            if (replacement) *replacement = out;
            if (ent->m_flags.type == ENT_ASURF) MoveRenderLinks(ent, out);
        } else if (ent->m_flags.type == ENT_ASURF && undo) {
            undo->SavePtr(ent);
        }
        result = XFORM_ScaleCheck(out, m);
        Matrix4 mm = m;
        if (INST_IsInstance(result)) {
            // An instance keeps its source: the move goes into its matrix.
            INST_ModifyInstance(result, &mm);
            result->Regen();
            LINK_SetRegenDue(0, result);
        } else {
            result->Modify(2, mm, nullptr);
        }
    }
    result->DrawAllWindows(kDrawNormal);
    // Instances and modeler-curve replacements recorded their own creation.
    if (copy) result->Undo(UNDO_REMOVE, static_cast<UndoFlagType>(kXFormAddFlags));
    return 1;
}

short TransformList(kvoList const& ents, Matrix4 const& m, short copy, short faMode,
                    kvoList* newEnts) {
    ENTSEL_NotifySelect(1);
    // Row 3 holds the matrix's translation. The question comes before SaveXForm and before any
    // entity changes, so declining leaves nothing to undo.
    if (!distCheck(Pt3D(m(3, 0), m(3, 1), m(3, 2)), ents)) {
        ENTSEL_NotifySelect(2);
        return 1;
    }
    if (undo) undo->SaveXForm(m);
    // The list may change as entities are replaced; walk a copy.
    kvoList work;
    for (long i = 0; i < ents.Qty(); ++i)
        work.Add(ents.Data(i));
    // Stays 1 for the whole loop; both ways out of it go through EndRegenBatch, and after an
    // interrupt the batch ends before the undo begins.
    if (globals) globals->m_regenState = 1;
    for (long i = 0; i < work.Qty(); ++i) {
        EntData* ignored = nullptr;
        TransformOneEnt(At(work, i), m, copy, faMode, &ignored, newEnts);
        if (globals && globals->m_modelerInterrupt == kXFormInterrupted) {
            EndRegenBatch();
            return Interrupted();
        }
    }
    EndRegenBatch();
    // Collected in full before the first one is transformed, since the copy branch changes the
    // selection that this test reads. The source is gXFormQList, not ents, so that list must be
    // current.
    kvoList partial;
    for (long i = 0; i < gXFormQList.Qty(); ++i)
        if (EntData* e = At(gXFormQList, i); e && HasSelectedPoints(e)) partial.Add(e);
    for (long i = 0; i < partial.Qty(); ++i)
        TransformPickedPoints(At(partial, i), m, copy);
    // Set only for the regeneration below and put back to the identity on both ways out, so that a
    // later regeneration does not see a finished move.
    global_xform_TransformList_Matrix = m;
    if (!copy) {
        // Regeneration runs when m_autoRegen is on or when at least one entity was skipped as a
        // follower; the first follower found ends the search.
        bool follower = prefs && prefs->m_general && prefs->m_general->m_autoRegen;
        for (long i = 0; !follower && i < work.Qty(); ++i) {
            EntData* e = At(work, i);
            follower = e && !HasSelectedPoints(e) && XFormParentIsSelected(e, 0);
        }
        if (follower && !LINKUIO_RegenAll(0)) {
            global_xform_TransformList_Matrix = Matrix4();
            return Interrupted();
        }
    }
    global_xform_TransformList_Matrix = Matrix4();
    ENTSEL_NotifySelect(2);
    return 1;
}

// The selection step of the transform tools and the duplicates.

void _ParseMessageCopyType(std::string prompt) {
    constexpr unsigned kPromptEntities = 5467, kPromptFaces = 5466;
    static const std::string kHolder = "[OpItemType]";
    // Both texts start as the same prompt, so one position fits both. "Copy [OpItemType]" becomes
    // "Copy " with the entity word in one and the face word in the other. Only the first
    // placeholder is replaced, and a prompt without one serves both unchanged.
    gEntTypeMes = gFeatTypeMes = prompt;
    if (const size_t at = prompt.find(kHolder); at != std::string::npos) {
        gEntTypeMes.replace(at, kHolder.size(), SS_Text(kPromptEntities));
        gFeatTypeMes.replace(at, kHolder.size(), SS_Text(kPromptFaces));
    }
}

short _GetEntityToMove(char const* prompt) {
    _ResetFaData();
    _ParseMessageCopyType(prompt ? prompt : "");
    PROMPT_Message(1, 0, (gCopyType == 1 ? gFeatTypeMes : gEntTypeMes).c_str());
    if (!gSelect) return 0;
    // Works on a copy of the filter, so the narrower mask and pick settings of feature mode end
    // with this call.
    SelectStruct request = gSelect->filter;
    if (gCopyType == 1) {
        // Feature mode: one pick of faces of a solid.
        ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
        request.pickFlags = 4;
        request.countWanted = 1;
    }
    request.testPoints = 1;
    if (!gSelect->GetSelect(request, 0, false)) return 0;
    return 1;
}
