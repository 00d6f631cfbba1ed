// The sweep tool: a profile moved along a chain of path curves (subtype 3) from its own place,
// a clicked origin or the path's start, over the whole path, guided by a solid or surface, or
// between two points of it; and its quick bar of the twist and draft angles.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "model/curves/curve.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofile_select.h"
#include "tools/solids/solidprofiletools.h"
#include "tools/solids/soliduio_profiletools.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <new>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The field order, twist then draft, is the order in which solidu_QBSweep reads them back as v[0]
// and v[1].
void LoadSweepBar(double twist, double draft) {
    const primuio::Field f[2] = {{1023, QB_ANGLE, twist}, {1030, QB_ANGLE, draft}};
    primuio::Load(f, 2);
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

// The selected entities in selection order.
std::vector<EntData*> Selected() {
    // The pointers are copied out, so the path outlives the later DeselectAll calls of the pass.
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && gSelect->records && i < gSelect->count; ++i)
        if (gSelect->records[i].entity) out.push_back(gSelect->records[i].entity);
    return out;
}

// The path parameter of a point on the path: of the last curve passing within 0.001 of it, 0
// when none does.
double PathParameter(std::vector<EntData*> const& path, Pt3D const& p) {
    // Each nearer match overwrites the last, so path order decides and not distance: curves
    // passing 0.0002 and 0.0008 away give the second one's parameter. The value belongs to that
    // curve alone, not to the whole chain.
    double t = 0;
    for (EntData* e : path) {
        auto* c = dynamic_cast<CurveClass*>(e);
        if (!c) continue;
        Pt3D foot;
        double u = 0;
        if (c->ProjectPoint(0, p, &foot, nullptr, &u) && (foot - p).length() < 0.001) t = u;
    }
    return t;
}

// What one pass has gathered for MakeSweep. Placement is 0 for a clicked origin, 1 for the
// profile's own place and 2 for the path's start; extent is 1 for the whole path, 2 for guided and
// 3 for between two points. The entities are borrowed, not owned.
struct Pass {
    short placement = 1, extent = 1;
    EntData* profile = nullptr;
    long faceId = 0;
    Pt3D origin;
    std::vector<EntData*> path;
    Pt3D ends[2];
    EntData* guide = nullptr;
};

// The sweep of one pass: created, linked and inserted (with its origin marker), regenerated
// and recorded; null when it did not regenerate (its links and marker gone).
SolidClass* MakeSweep(Pass const& p) {
    auto* s = new (std::nothrow) SolidClass;
    if (!s || !thelist) {
        delete s;
        return nullptr;
    }
    s->m_flags.SetSubType(3);
    s->data.RefId1 = p.faceId;
    if (p.extent == 3) {
        // The clicked ends are kept both as points and as path parameters, and only for extent 3.
        s->AssignPts(p.ends, 2);
        s->data.D6 = PathParameter(p.path, p.ends[0]);
        s->data.D7 = PathParameter(p.path, p.ends[1]);
    }
    // Profile, path curves and guide get the same link type and class, so nothing in these calls
    // but their order, profile first and guide last, tells them apart. Keep that order.
    LINK_AddPCLink(p.profile, s, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_NORMAL);
    for (EntData* e : p.path)
        LINK_AddPCLink(e, s, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_NORMAL);
    if (p.guide) LINK_AddPCLink(p.guide, s, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_NORMAL);
    // Only a clicked origin has a marker; for the other placements it stays null.
    EntData* marker = p.placement == 0 ? AddSweepOrigin(s, p.origin) : nullptr;
    s->data.D1 = solids.gTwistAngle;
    s->data.D2 = solids.gPathDraftAngle;
    s->data.S1 = p.placement;
    s->data.S2 = p.extent;
    if (!thelist->Insert(s)) {
        // The list did not take the solid, so it can be freed outright once its links are gone;
        // the marker is flagged deleted instead.
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        if (marker) marker->m_flags.SetDeleted(2);
        return nullptr;
    }
    // After a failure the solid itself is not touched here, because RegenNew has already left it
    // for deletion; the marker is what remains to be cleared.
    if (!proftool::RegenNew(s)) {
        if (marker) {
            LINK_RemoveLinks(marker, 0, 0);
            marker->m_flags.SetDeleted(2);
        }
        return nullptr;
    }
    // Opened after the regeneration has succeeded, so a failed sweep adds no command. Marker,
    // surface profile and solid are recorded together and undone in one step.
    proftool::Open(1029, 1);
    proftool::RecordAdded(marker);
    // A text or a sketch is the user's own entity, not made for the sweep.
    if (p.profile->m_flags.type == ENT_ASURF) proftool::RecordAdded(p.profile);
    proftool::RecordAdded(s);
    proftool::Close();
    s->DrawAllWindows(kDrawNormal);
    return s;
}

// One pass of the inner loop: the last solid made, or null.
SolidClass* SweepPass(Pass& p, SolidClass* last) {
    // The pass asks for the profile, then the origin, the path, and the two ends or the guide as
    // the options need. Once NewOption is set or the path is empty, the remaining steps are
    // skipped and control falls through to the common cleanup at the end.
    if (last && last->CheckFlags()) QBAR_Hilite(last);
    proftool::Prompt(1024);
    SelectStruct request = ENTSEL_Filter();
    if (!SelectProfile(&request, &p.profile, &p.faceId, 1, 0) || !p.profile || NewOption) {
        CleanUpProfile(p.profile);
        DeselectAll();
        return nullptr;
    }
    // Collected once and used for both locking and unlocking, so the curves that are locked are
    // the ones released.
    kvoList sources;
    AddProfileLinks(p.profile, sources);
    DeselectAll();
    if (p.placement == 0) {
        proftool::Prompt(1025);
        long n = 1;
        short button = 0;
        EVT_GetModelPts(&n, &p.origin, 1, &button, 0, nullptr);
        // No click and no new tool chosen ends the pass here. With NewOption set, the later tests
        // lead to the cleanup at the end instead.
        if (n < 1 && !NewOption) {
            CleanUpProfile(p.profile);
            return nullptr;
        }
    }
    if (!NewOption) {
        proftool::Prompt(1026);
        SelectStruct pathRequest = ENTSEL_Filter();
        pathRequest.followSketchLinks = 1;
        pathRequest.usePreselection = 0;
        ENTSEL_SetMask(pathRequest.typeMask, 1, 3);
        // The profile's own curves are no path.
        LockProfiles(sources, 1);
        if (gSelect->GetSelect(pathRequest, 1, false)) p.path = Selected();
        // Runs whether or not a path was picked, so the profile's curves do not stay locked.
        LockProfiles(sources, 0);
    }
    if (p.extent == 3 && !NewOption && !p.path.empty()) {
        proftool::Prompt(4917);
        EVT_DAClass points(2, 2);
        points.GetModelPoints(1);
        if (points.count >= 2) {
            p.ends[0] = points.GetPts(0);
            p.ends[1] = points.GetPts(1);
        } else {
            // An empty path stands for an abandoned pass: it makes the test before MakeSweep fail,
            // so the profile is cleaned up without a separate return.
            p.path.clear();
        }
    }
    if (p.extent == 2 && !NewOption && !p.path.empty()) {
        proftool::Prompt(4746);
        SelectStruct guideRequest = ENTSEL_Filter();
        guideRequest.usePreselection = 0;
        ENTSEL_SetMask(guideRequest.typeMask, ENT_SOLID, 3);
        ENTSEL_SetMask(guideRequest.typeMask, ENT_ASURF, 1);
        // The path is already copied into p.path; clearing the selection makes record 0 the guide
        // and not the first path curve.
        DeselectAll();
        if (gSelect->GetSelect(guideRequest, 1, false) && gSelect->count > 0)
            p.guide = gSelect->records[0].entity;
    }
    SolidClass* made = nullptr;
    if (!NewOption && !p.path.empty()) made = MakeSweep(p);
    if (made) {
        // Read back from the finished solid, so the remembered angles and the bar show what the
        // solid holds after regeneration.
        solids.gTwistAngle = made->data.D1;
        solids.gPathDraftAngle = made->data.D2;
        LoadSweepBar(solids.gTwistAngle, solids.gPathDraftAngle);
    } else {
        // A profile that ended in no solid is cleaned up; after a success the sweep is linked to
        // it, so it has to stay.
        CleanUpProfile(p.profile);
    }
    DeselectAll();
    return made;
}

} // namespace

// The outer loop reads the two prompt options and sets up the bar; the inner loop sweeps with them
// until NewOption is set or input runs dry.
void SolidExtrudePathUIO() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = solids.LastStyleSelect;
        Prompt->Add(kPromptOption, 0, 1, solids.LastStyleSelect, 60, "",
                    SS_Text(kStr1044_KindOfExtrusion).c_str());
        Prompt->Add(kPromptOption, 1, 1, solids.LastTermSelect, 63, "",
                    SS_Text(kStr1044_KindOfExtrusion).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (Prompt) {
            Prompt->Draw();
            // Preset to the current choices. A value outside 1 to 3 is ignored, so 2.0 selects 2
            // while 4.0 leaves the former choice.
            double style = solids.LastStyleSelect, term = solids.LastTermSelect;
            Prompt->Get(0, &style, nullptr);
            Prompt->Get(1, &term, nullptr);
            if (style >= 1 && style <= 3)
                solids.LastStyleSelect = static_cast<unsigned char>(style);
            if (term >= 1 && term <= 3) solids.LastTermSelect = static_cast<unsigned char>(term);
        }
        // The remembered choices are checked too, as they may be out of range before the prompt
        // bar has supplied any.
        if (solids.LastStyleSelect < 1 || solids.LastStyleSelect > 3) solids.LastStyleSelect = 1;
        if (solids.LastTermSelect < 1 || solids.LastTermSelect > 3) solids.LastTermSelect = 1;
        // A placement at the path's start cannot sweep between two points of it.
        if (solids.LastStyleSelect == 3 && solids.LastTermSelect == 3) {
            solids.LastTermSelect = 1;
            // The bar has to follow, because the next turn reads its field again: left at 3, it
            // would bring back the same refused pair and the loop would go round without end.
            if (Prompt) Prompt->Set(1, 1, nullptr);
            continue;
        }
        LoadSweepBar(solids.gTwistAngle, solids.gPathDraftAngle);
        QBAR_Activate(&solidu_QBSweep, 1);
        // Styles 1, 2 and 3 become placements 1, 0 and 2.
        const short placement = solids.LastStyleSelect == 2   ? 0
                                : solids.LastStyleSelect == 3 ? 2
                                                              : 1;
        SolidClass* last = nullptr;
        while (!NewOption && gSelect) {
            // A new Pass each time, so no path, guide or end points carry over from the sweep
            // before.
            Pass pass;
            pass.placement = placement;
            pass.extent = solids.LastTermSelect;
            // A pass that made nothing keeps the earlier solid as the one to highlight.
            if (SolidClass* made = SweepPass(pass, last)) last = made;
            if (proftool::Dry()) break;
        }
        QBAR_Activate(nullptr, 1);
        // If NewOption is clear after this call, the outer loop starts again and reads the options
        // afresh.
        PromptMenuClass::CheckNewOption();
        if (proftool::Dry()) break;
    }
    if (Prompt) Prompt->Remove();
}

void solidu_QBSweep(char fields[][255], unsigned char const*, unsigned char, short flag) {
    double v[2];
    primuio::Read(fields, 2, v);
    // The twist is remembered without its sign, so -30 is kept as 30; the draft angle keeps its
    // sign.
    solids.gTwistAngle = std::fabs(v[0]);
    solids.gPathDraftAngle = v[1];
    // With flag set, the angles are remembered and no solid is changed.
    if (flag) return;
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    // D1 and D2 mean other things in other subtypes, such as length and wall in a thin extrusion,
    // so anything but a sweep is left alone.
    if (!s || s->m_flags.subtype != kSolidSweep) return;
    // The callback captures nothing, so the angles reach it through the void pointer to this local
    // struct.
    struct Angles {
        double twist, draft;
    } angles{solids.gTwistAngle, solids.gPathDraftAngle};
    if (SOLIDUIO_ChangeSolid(
            s, kStr1022_ChangeSweep,
            [](SolidClass* t, void* d) {
                t->data.D1 = static_cast<Angles*>(d)->twist;
                t->data.D2 = static_cast<Angles*>(d)->draft;
            },
            &angles))
        LoadSweepBar(v[0], v[1]);
}
