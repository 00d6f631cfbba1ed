// The lathe tool: a profile turned about a picked line into a solid of revolution (subtype 1)
// by the remembered angle and draft, and its quick bar of the two angles.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "interaction/selection/entsel.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofile_select.h"
#include "tools/solids/solidprofiletools.h"
#include "tools/solids/soliduio_profiletools.h"
#include "tools/solids/soliduio_quickbar.h"

#include <new>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The field order is a contract with solidu_QBLathe, which reads the bar back by position: slot 0
// is the turning angle, slot 1 the draft.
void LoadLatheBar(double angle, double draft) {
    const primuio::Field f[2] = {{1040, QB_ANGLE, angle}, {1030, QB_ANGLE, draft}};
    primuio::Load(f, 2);
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

// The lathe of the profile about the axis: inserted, linked and regenerated; null when it did
// not regenerate (left delete pending).
SolidClass* MakeLathe(EntData* profile, long faceId, EntData* axis) {
    // The solid belongs to this function until Insert accepts it, so the early exits delete it.
    // Once it is in the entity list it must not be deleted here, even when regeneration fails.
    auto* s = new (std::nothrow) SolidClass;
    if (!s || !thelist) {
        delete s;
        return nullptr;
    }
    s->m_flags.SetSubType(1);
    s->data.D1 = solids.gLathe;
    s->data.D2 = solids.gLatheDraftAngle;
    s->data.RefId1 = faceId;
    // Both links have the same type and class, so the order of these two calls is what sets the
    // profile apart from the axis. Keep the profile first.
    LINK_AddPCLink(profile, s, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(axis, s, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
    if (!thelist->Insert(s)) {
        // The links go before the object does, or the profile and the axis would stay linked to a
        // deleted solid.
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        return nullptr;
    }
    return proftool::RegenNew(s) ? s : nullptr;
}

} // namespace

// The test is exact: 360 with a draft of 5 is refused with an alert, while 360 with 0, or 180 with
// 5, passes.
short ValidLatheInputs() {
    // Only a full turn cannot taper.
    if (solids.gLathe == 360.0 && solids.gLatheDraftAngle != 0.0) {
        SYS_AlertDialog(1, SS_Text(kStr1037_FullTurnCannotHave).c_str(),
                        SS_Text(kStr1038_DraftAngle).c_str());
        return 0;
    }
    return 1;
}

void SolidLatheUIO() {
    LoadLatheBar(solids.gLathe, solids.gLatheDraftAngle);
    QBAR_Activate(&solidu_QBLathe, 1);
    SolidClass* last = nullptr;
    while (!NewOption && gSelect) {
        // The last lathe goes back into the quick bar at the start of each pass, provided its
        // flags still pass, so its angles can be edited before the next profile is picked.
        if (last && last->CheckFlags()) QBAR_Hilite(last);
        proftool::Prompt(1041);
        SelectStruct request = ENTSEL_Filter();
        EntData* profile = nullptr;
        long faceId = 0;
        if (!SelectProfile(&request, &profile, &faceId, 1, 0) || !profile || NewOption) {
            CleanUpProfile(profile);
            DeselectAll();
            // Without this exit, a pick that fails because no more input is coming would be
            // repeated endlessly, since NewOption is not set in that case.
            if (proftool::Dry()) break;
            continue;
        }
        kvoList sources;
        AddProfileLinks(profile, sources);
        // The profile's curves are no pick of the axis.
        DeselectAll();
        SelectStruct axisRequest = ENTSEL_Filter();
        ENTSEL_SetMask(axisRequest.typeMask, ENT_LINE, 3);
        axisRequest.usePreselection = 0;
        proftool::Prompt(1042);
        const bool picked = gSelect->GetSelect(axisRequest, 1, false) && gSelect->count > 0 &&
                            gSelect->records[0].entity;
        // The angles are checked after both picks because solidu_QBLathe stores typed values
        // without checking them, and they may have been typed while a pick was running.
        if (!picked || NewOption || !ValidLatheInputs()) {
            CleanUpProfile(profile);
            DeselectAll();
            if (proftool::Dry()) break;
            continue;
        }
        // The axis is read out of the selection record here, before the DeselectAll at the end of
        // the pass clears the selection.
        EntData* axis = gSelect->records[0].entity;
        // A turn of practically nothing would sweep no volume. An angle such as 0.00005 becomes
        // 1.0, while 0.5 or -1 is left as it is.
        if (solids.gLathe > -0.0001 && solids.gLathe < 0.0001) solids.gLathe = 1.0;
        if (SolidClass* s = MakeLathe(profile, faceId, axis)) {
            proftool::Open(1043, 1);
            // A text or a sketch is the user's own entity, not made for the lathe.
            if (profile->m_flags.type == ENT_ASURF) proftool::RecordAdded(profile);
            proftool::RecordAdded(s);
            s->DrawAllWindows(kDrawNormal);
            // The defaults are read back from the solid after regeneration, so the bar shows the
            // values the solid really holds.
            solids.gLathe = s->data.D1;
            solids.gLatheDraftAngle = s->data.D2;
            LoadLatheBar(solids.gLathe, solids.gLatheDraftAngle);
            proftool::Close();
            last = s;
        } else {
            // No solid uses the profile now, so it is cleaned up just as after a failed pick.
            CleanUpProfile(profile);
        }
        DeselectAll();
        if (proftool::Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

void solidu_QBLathe(char fields[][255], unsigned char const*, unsigned char, short flag) {
    double v[2];
    primuio::Read(fields, 2, v);
    solids.gLathe = v[0];
    solids.gLatheDraftAngle = v[1];
    // With a nonzero flag the typed values become the defaults and no solid is touched.
    if (flag) return;
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!s || s->m_flags.subtype != kSolidLathe || !ValidLatheInputs()) return;
    struct Angles {
        double angle, draft;
    } angles{solids.gLathe, solids.gLatheDraftAngle};
    // The angles travel through a void pointer to a local struct, so the callback must finish its
    // work before this call returns. If the change fails, the typed values still remain the
    // defaults for the next lathe.
    if (SOLIDUIO_ChangeSolid(
            s, kStr1039_ChangeLathe,
            [](SolidClass* t, void* d) {
                t->data.D1 = static_cast<Angles*>(d)->angle;
                t->data.D2 = static_cast<Angles*>(d)->draft;
            },
            &angles)) {
        solids.gLathe = s->data.D1;
        solids.gLatheDraftAngle = s->data.D2;
        LoadLatheBar(solids.gLathe, solids.gLatheDraftAngle);
    }
}
