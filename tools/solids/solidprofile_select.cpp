// Profiles for the profile solid tools: the pick, the profile entity built from it and the
// services the tools share around it.

#include "tools/solids/solidprofile_select.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/curvevec.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <string>

namespace {

// Subtype 237 marks a user's sketch, which is used in place, while 57 and 36 mark surfaces
// generated for the tool. AddProfileLinks and CleanUpProfile branch on that difference, so another
// generated subtype has to be considered there too.
constexpr unsigned char kSketch = 237;
constexpr unsigned char kFaceCopy = 57;
constexpr unsigned char kPlanarProfile = 36;

std::string Text(unsigned id) {
    return SS_Text(id);
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

bool IsSketch(const EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSketch;
}

bool IsCurveOrPolygon(const EntData* e) {
    return e && (e->ClassType() == ENT_CLASS_CURVE || e->m_flags.type == ENT_POLY);
}

// BuildProfile installs this as the selection's group callback when none is set. An entity that is
// not a GroupClass adds nothing to out.
void GroupMembers(EntData* group, kvoList& out) {
    if (auto* g = dynamic_cast<GroupClass*>(group)) GROUP_Expand(g, out);
}

// The selected entities in selection order.
std::vector<EntData*> Selection() {
    std::vector<EntData*> out;
    if (!gSelect) return out;
    for (int32_t i = 0; i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity) out.push_back(e);
    return out;
}

// Without picked ids the result is 0, which BuildProfile takes as no face picked. With ids 12 and
// 15 in the record the result is 12.
long FirstPickId(int32_t record) {
    SelectInfoStruct const& r = gSelect->records[record];
    return r.pickCount > 0 && r.pickIds ? r.pickIds[0] : 0;
}

// The hidden copy of a picked face, a child of the picked entity; null (nothing left behind in
// the drawing) when the modeler gave no face.
EntData* FaceCopy(EntData* picked, long faceId) {
    auto* copy = new ASurfClass();
    copy->m_flags.SetSubType(kFaceCopy);
    // The copy is marked hidden before it enters the list, so the list does not receive it as a
    // visible entity.
    copy->m_flags.membership = 1;
    copy->m_constructDoubles[0] = static_cast<double>(faceId);
    // Until Insert succeeds the copy belongs to this function and can simply be deleted.
    // Afterwards the list holds it, so the failure path below removes its links and marks it
    // delete pending instead.
    if (!thelist || !thelist->Insert(copy)) {
        delete copy;
        return nullptr;
    }
    LINK_AddPCLink(picked, copy, LINK_COPY, 0, LINK_CLASS_NORMAL);
    long face = faceId;
    if (GEI_CopyFace(picked, face, copy)) return copy;
    LINK_RemoveLinks(copy, 0, 0);
    copy->m_flags.SetDeleted(2);
    return nullptr;
}

} // namespace

// Sets up the filter, runs one pick and hands the resulting selection to BuildProfile. A 0 covers
// both an ended pick and a selection that gives no profile.
short SelectProfile(SelectStruct* request, EntData** profile, long* faceId, short allowText,
                    short askNonPlanar) {
    if (!request || !profile || !faceId || !gSelect) return 0;
    *request = ENTSEL_Filter();
    request->allowExtend = 1;
    *profile = nullptr;
    ENTSEL_SetMask(request->typeMask, ENT_POLY, 3);
    for (short type : {short(1), short(ENT_SOLID), short(ENT_ASURF), short(ENT_GROUP)})
        ENTSEL_SetMask(request->typeMask, type, 1);
    if (allowText) ENTSEL_SetMask(request->typeMask, ENT_TEXT, 1);
    request->pickFlags = 4;
    // The last selected entity in list order decides whether the selection is the profile.
    bool useCurrent = false;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !e->m_flags.selected) continue;
        // Each selected entity overwrites the flag. A curve followed by a solid in list order
        // leaves it false; a solid followed by a curve leaves it true.
        useCurrent = e->ClassType() == ENT_CLASS_CURVE || e->m_flags.type == ENT_POLY ||
                     e->m_flags.type == ENT_GROUP || e->m_flags.type == ENT_TEXT;
    }
    request->usePreselection = useCurrent ? 1 : 0;
    request->followSketchLinks = 1;
    if (!gSelect->GetSelect(*request, 1, false)) return 0;
    // BuildProfile has to know whether an existing selection was allowed, because it then drops
    // open curves quietly instead of offering to show their gaps.
    return BuildProfile(profile, faceId, request->usePreselection, askNonPlanar);
}

// The first live text, solid or modeler surface in the selection decides the result; loose curves
// count only when there is none. A selection of four curves and one picked face therefore gives
// the face copy, whatever their order.
short BuildProfile(EntData** profile, long* faceId, short usedCurrentSelection,
                   short askNonPlanar) {
    if (!profile || !faceId) return 0;
    *faceId = 0;
    *profile = nullptr;
    if (!gSelect || !thelist) return 0;
    if (!ENTSEL_groupMembers) ENTSEL_groupMembers = GroupMembers;
    ENTSel_ExpandEdgeSelects(0, 22);
    // One open curve that was already selected cannot bound a profile, so it is deselected without
    // an alert. The same curve from a fresh pick goes on to the checks below.
    if (usedCurrentSelection && gSelect->count == 1) {
        CurveClass* only = CRV_AsCurve(gSelect->records[0].entity);
        if (only && !only->m_flags.deleted && !only->IsClosed()) {
            DeselectAll();
            return 0;
        }
    }
    for (int32_t i = 0; i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        if (!e || e->m_flags.deleted) continue;
        if (e->m_flags.type == ENT_TEXT) {
            *profile = e;
            if (static_cast<TextClass*>(e)->IsTrueType()) return 1;
            *profile = nullptr;
            SYS_AlertDialog(1, Text(kStr5023_OnlyTextsInOutline).c_str(),
                            Text(kStr5024_TextProfile).c_str());
            DeselectAll();
            return 0;
        }
        if (e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF) continue;
        *faceId = FirstPickId(i);
        // This test stands before the check for a zero face id because a sketch is used as a whole
        // and needs no picked face.
        if (IsSketch(e)) {
            *profile = e;
            kvoList curves;
            DCM_GetSketchCurves(e, &curves);
            if (curves.Qty() > 0 && !PROF_CheckCurvesClosed(&curves, nullptr)) {
                AskShowCurveGaps(&curves);
                *profile = nullptr;
                return 0;
            }
            return 1;
        }
        if (*faceId == 0) return 0;
        *profile = FaceCopy(e, *faceId);
        return *profile ? 1 : 0;
    }
    kvoList curves;
    for (EntData* e : Selection())
        if (!e->m_flags.deleted && IsCurveOrPolygon(e)) curves.Add(e);
    // Nothing to close: a selection of other entities only.
    if (curves.Qty() == 0) return 0;
    // Curves off a common plane end the build unless askNonPlanar is set and the user answers 1.
    // Agreeing passes only this test: the curves must still be closed and the surface must still
    // be made.
    if (!CURVE_CheckForSamePlane(&curves, 1)) {
        if (!askNonPlanar) {
            DeselectAll();
            return 0;
        }
        const std::string question =
            Text(kStr5021_CurvesDoNotLie) + "\r" + Text(kStr5717_MakeProfileAnyway);
        if (SYS_AlertDialog(2, question.c_str(), Text(kStr5022_Profile).c_str()) != 1) {
            DeselectAll();
            return 0;
        }
    }
    if (!PROF_CheckCurvesClosed(&curves, nullptr)) {
        if (usedCurrentSelection)
            DeselectAll();
        else
            AskShowCurveGaps(&curves);
        return 0;
    }
    auto* surface = new ASurfClass();
    surface->m_flags.SetSubType(kPlanarProfile);
    surface->m_s1 = 10;
    long out = 0;
    // The surface is not in the list yet, so a failure releases it here. GEI_Delete comes first
    // because it takes the surface object, which must still exist.
    if (!PROF_MakePlanarSurface(&curves, surface, &out, 0)) {
        if (usedCurrentSelection) DeselectAll();
        GEI_Delete(surface);
        delete surface;
        return 0;
    }
    surface->m_flags.membership = 1;
    if (!thelist->Insert(surface)) {
        GEI_Delete(surface);
        delete surface;
        return 0;
    }
    *profile = surface;
    *faceId = 0;
    return 1;
}

// The sources are read from the current selection, so this has to run before the tool deselects
// them.
void AddProfileLinks(EntData* profile, kvoList& sources) {
    if (!profile || IsSketch(profile)) return;
    // FaceCopy has already linked a face copy to its picked entity, and a text profile is itself
    // the selected entity, so neither needs a profile link.
    const bool links =
        profile->m_flags.type != ENT_TEXT &&
        !(profile->m_flags.type == ENT_ASURF && profile->m_flags.subtype == kFaceCopy);
    for (EntData* e : Selection()) {
        // The comparison keeps a profile that is itself selected from becoming its own parent. It
        // is still listed in sources.
        if (links && e != profile) LINK_AddPCLink(e, profile, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
        sources.Add(e);
    }
}

void CleanUpProfile(EntData* profile) {
    if (!profile || IsSketch(profile) || profile->m_flags.type == ENT_TEXT) return;
    LINK_RemoveLinks(profile, 0, 0);
    // The entity is already in the drawing's list, so it is marked here and not freed; pointers to
    // it stay usable for now.
    profile->m_flags.SetDeleted(2);
}

void LockProfiles(kvoList& entities, unsigned char locked) {
    for (long i = 0; i < entities.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(entities.Data(i))) e->m_flags.locked = locked;
}

short AskShowCurveGaps(kvoList* curves) {
    if (SYS_AlertDialog(2, Text(kStr5282_CurvesDoNotForm).c_str(),
                        Text(kStr5283_OpenProfile).c_str()) != 1)
        return 1;
    const std::string info = Text(kStr5284_RedPointsMarkOpen) + "\r" +
                             Text(kStr5285_CloseGapsAndSelect) + "\r" +
                             Text(kStr5286_DeleteMarkersWhenYou);
    SYS_AlertDialog(1, info.c_str(), Text(kStr5283_OpenProfile).c_str());
    DeselectAll();
    kvoList markers;
    // BuildProfile's earlier checks passed no marker list. This second run collects the marker
    // entities, which this function must insert or delete.
    PROF_CheckCurvesClosed(curves, &markers);
    if (markers.Qty() == 0 || !thelist) return 0;
    DeselectAll();
    if (undo) undo->InitList(Text(kStr3367_ShowGaps).c_str(), 1);
    for (long i = 0; i < markers.Qty(); ++i) {
        auto* m = static_cast<EntData*>(markers.Data(i));
        if (!m || !thelist->Insert(m)) {
            delete m;
            continue;
        }
        // The step is recorded once the marker is in the list, so undoing the command takes the
        // marker out again.
        m->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        m->Color(RGB8{255, 0, 0});
        // The old selection was cleared above, so the markers alone end up selected and can be
        // deleted together.
        if (gSelect) gSelect->SelectOne(m, 0, 1, 0);
        m->DrawAllWindows(kDrawNormal);
    }
    if (undo) undo->CloseList();
    return 0;
}

// Records no undo step of its own. The caller gets the marker to do that or to discard it.
EntData* AddSweepOrigin(EntData* solid, Pt3D point) {
    if (!solid || !thelist) return nullptr;
    auto* marker = new PointClass();
    if (!thelist->Insert(marker)) {
        delete marker;
        return nullptr;
    }
    marker->AssignPts(&point, 1);
    marker->Regen();
    marker->m_flags.membership = 1;
    marker->m_flags.pen.SetArrowStart(12);
    // The marker is the parent and the solid the child, so the solid can find its origin through
    // its parent links.
    LINK_AddPCLink(marker, solid, LINK_ORIGIN_MARKER, 0, LINK_CLASS_NORMAL);
    return marker;
}
