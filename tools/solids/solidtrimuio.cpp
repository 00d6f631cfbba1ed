// The trim tool: a surface, plane, curve, group of curves or solid shaves a solid, keeping the
// side its arrows show; Alt flips the side before the pick and a finished trim after it.

#include "tools/solids/solidtrimuio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/group.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/solidtrimuio_util.h"

// STORE_Families().solids.gTrimSweepOption is one of the last-used tool options.
Pt3D gFlipSweepDirection(0, 0, 0);

namespace {

using trimuio::Dry;
using trimuio::Prompt1;
using trimuio::Text;

// MakeTrim stamps this subtype on each trim it builds, and TrimFlipOptionCallback recognises a
// finished trim by it alone.
constexpr unsigned char kSubTrim = 228;

// A group's curves, nested groups descended, ordered into a chain.
void GroupChain(EntData* group, kvoList* chained) {
    kvoList curves;
    GROUP_Expand(dynamic_cast<GroupClass*>(group), curves);
    CURVE_SortList(&curves, chained, 0.0001, 0);
}

// The curve's trim arrows for the direction (off for none), the old ones erased first.
void SetArrows(EntData* e, Pt3D const* direction) {
    auto* c = dynamic_cast<CurveClass*>(e);
    if (!c) return;
    // The erase has to come before SetTrimArrowsOn, while the curve still holds the arrows that
    // are on the screen.
    if (c->QryTrimArrowsOn()) c->DrawAllWindows(kDrawErase);
    CURVE_TrimArrowsDrawer = DrawTrimCurve;
    c->SetTrimArrowsOn(direction ? 1 : 0, direction);
    c->DrawAllWindows(kDrawNormal);
}

// Takes the trim arrows off the cutter; a modeler surface gets its direction display back as
// it was before the pick.
void RemoveTrimArrows(EntData* cutter, bool surfaceShowedDirection) {
    if (!cutter) return;
    // These branches mirror those of DrawTrimDirection, so a kind of cutter that gains arrows
    // there must lose them here.
    if (cutter->m_flags.type == ENT_GROUP) {
        kvoList chain;
        GroupChain(cutter, &chain);
        for (long i = 0; i < chain.Qty(); ++i)
            SetArrows(static_cast<EntData*>(chain.Data(i)), nullptr);
    } else if (cutter->ClassType() == ENT_CLASS_CURVE) {
        SetArrows(cutter, nullptr);
    } else if (cutter->m_flags.type == ENT_ASURF) {
        // Only the direction bit is touched. A surface that already showed its direction before
        // the pick goes on showing it.
        if (surfaceShowedDirection)
            cutter->m_flags.displayBits |= ENT_SHOW_DIRECTION;
        else
            cutter->m_flags.displayBits &= static_cast<unsigned char>(~ENT_SHOW_DIRECTION);
        cutter->DrawAllWindows(kDrawNormal);
    } else if (cutter->m_flags.type != ENT_SURF && cutter->m_flags.type != ENT_SOLID) {
        // Planes and solids get no arrows from DrawTrimDirection, so they pass silently and only
        // an unexpected type is logged.
        MSGLOG_AddErrorMsg(
            "Cannot remove trim arrows 'static void _RemoveTrimArrows(EntData *cuttingObject)'",
            __FILE__, __LINE__);
    }
}

// A pickCount of 2 reads slot 1, the latest point. A count of 0, or one that reaches
// SELECT_PICK_POINTS, reads slot 0, so the index is never negative.
Pt3D PickPoint(SelectInfoStruct const& r) {
    if (r.pickCount > 0)
        return r.pickPoints[r.pickCount < SELECT_PICK_POINTS ? r.pickCount - 1 : 0];
    return r.pickPoints[0];
}

// The trim of solid by cutter, picked at `at`: kept when it regenerates, in one undo command.
void MakeTrim(SolidClass* solid, EntData* cutter, Pt3D const& at) {
    auto* t = new (std::nothrow) SolidClass;
    if (!t || !thelist) {
        delete t;
        return;
    }
    t->m_flags.SetSubType(kSubTrim);
    // The direction and the flip are copied into the trim because the next pass overwrites both
    // shared values.
    t->data.XAxis = gFlipSweepDirection;
    t->data.S1 = STORE_Families().solids.gCurveFlip;
    t->data.RefId1 = 0;
    t->data.D3 = at.x;
    t->data.D4 = at.y;
    t->data.D5 = at.z;
    // Until Insert succeeds this function owns t and deletes it on failure. After that a failed
    // trim is unlinked and flagged deleted instead.
    if (!thelist->Insert(t)) {
        delete t;
        return;
    }
    // Regen takes no arguments, so the solid and the cutter must be linked to the trim before it
    // runs.
    LINK_AddPCLink(solid, t, LINK_SOLID_SHAVE, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(cutter, t, LINK_SOLID_SHAVE, 0, LINK_CLASS_NORMAL);
    SOLIDU_CopyFont(solid, t);
    // Regen is tried before the undo list opens and before the solid is touched, so a failed trim
    // adds no undo command and leaves the solid displayed.
    if (!t->Regen()) {
        LINK_RemoveLinks(t, 0, 0);
        t->m_flags.SetDeleted(2);
        return;
    }
    if (undo) undo->InitList(Text(kStr4601_TrimSolid).c_str(), 1);
    SOLIDU_PushDownLinksFonts(solid, t);
    solid->DrawAllWindows(kDrawErase);
    solid->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    // With no undo manager the membership is set directly here.
    if (!undo) solid->m_flags.membership = 1;
    t->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (undo) undo->CloseList();
    t->DrawAllWindows(kDrawNormal);
    // The bar edits the new trim, selected, so that Alt flips it.
    if (gSelect) gSelect->SelectOne(t, 1, 1, 1);
    QBAR_Hilite(t);
}

// One pass: the cutter, then the solid.
void TrimPass() {
    if (!gSelect) return;
    // The wording depends on whether the quick bar already holds an entity, such as the trim made
    // by the previous pass.
    Prompt1(QBAR_ModifyEnt(1) ? 4600 : 4599);
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, ENT_SURF, 3);
    for (short type : {short(ENT_ASURF), short(1), short(ENT_SOLID), short(ENT_GROUP)})
        ENTSEL_SetMask(mask.typeMask, type, 1);
    mask.countWanted = 1;
    mask.selectMark = 1;
    mask.allowExtend = 0;
    mask.usePreselection = 0;
    if (!gSelect->GetSelect(mask, 1, false) || gSelect->count < 1) return;
    EntData* cutter = gSelect->records[gSelect->count - 1].entity;
    // Of the own-data surfaces only planes cut.
    auto* plane = dynamic_cast<SurfClass*>(cutter);
    // Returning here is early enough that no arrows have been drawn, so there is nothing to
    // remove. The tool's loop then asks for a cutter again.
    if (!cutter || (cutter->m_flags.type == ENT_SURF && (!plane || !plane->IsPlane()))) {
        gSelect->DeSelect(1);
        return;
    }
    QBAR_Hilite(cutter);
    // This must be read before DrawTrimDirection sets the same bit, otherwise RemoveTrimArrows
    // would leave the direction display on for every modeler surface.
    const bool showedDirection = cutter->m_flags.type == ENT_ASURF &&
                                 (cutter->m_flags.displayBits & ENT_SHOW_DIRECTION) != 0;
    DrawTrimDirection(cutter, gFlipSweepDirection);

    Prompt1(4609);
    SelectStruct solids = ENTSEL_Filter();
    ENTSEL_SetMask(solids.typeMask, ENT_SOLID, 3);
    solids.countWanted = 1;
    solids.selectMark = 2;
    solids.allowExtend = 0;
    // The cutter is still selected during the second pick. If the count goes from 1 to 2, the last
    // record is a new one; if it stays at 1, that record may be the cutter itself.
    const int32_t before = gSelect->count;
    if (gSelect->GetSelect(solids, 1, false) && gSelect->count > 0) {
        // r refers into the selection's own records, and MakeTrim changes the selection at its
        // end. The solid pointer and the pick point are therefore taken out as copies first.
        SelectInfoStruct const& r = gSelect->records[gSelect->count - 1];
        auto* solid = dynamic_cast<SolidClass*>(r.entity);
        if (solid && solid != cutter && gSelect->count > before)
            MakeTrim(solid, cutter, PickPoint(r));
    }
    // Reached whether the solid was picked, refused or not given, so the cutter does not keep its
    // arrows after the pass.
    RemoveTrimArrows(cutter, showedDirection);
}

// The pass's trim direction by the option; false when the two points were not given.
bool PassDirection(Pt3D* direction) {
    switch (STORE_Families().solids.gTrimSweepOption) {
    case 1:
        *direction = curview ? curview->viewNorm : Pt3D(0, 0, 1);
        return true;
    case 2: {
        Prompt1(4607);
        EVT_DAClass points(2, 2);
        points.GetPlanarPoints(1);
        if (NewOption || points.count < 2) return false;
        *direction = points.GetPts(1) - points.GetPts(0);
        // Coincident points give no direction and count as not given. The length is kept as
        // picked: (0,0,0) to (3,4,0) gives a vector of length 5, which MakeTrim stores unchanged.
        return direction->length() > 1e-12;
    }
    default:
        *direction = Pt3D(0, 0, 1);
        return true;
    }
}

} // namespace

void DrawTrimCurve(CurveClass* curve, Pt3D& direction) {
    if (!curve || !curview) return;
    // Tying the length to the view's width keeps the arrows in proportion at any zoom: a view from
    // -50 to 50 gives arrows 4 units long.
    const double length = 0.04 * (curview->viewMax.x - curview->viewMin.x);
    const bool round = curve->m_flags.type == ENT_CIRCLE || curve->m_flags.type == ENT_ELLIPSE;
    // With gCurveFlip 0 a line's arrows follow the cross product and a circle's are negated; with
    // 1 it is the reverse.
    const bool flip =
        round ? STORE_Families().solids.gCurveFlip == 0 : STORE_Families().solids.gCurveFlip != 0;
    // Dividing by 9.0 makes the ten parameters run from 0 to 1 inclusive, so both ends of the
    // curve get an arrow.
    for (int i = 0; i < 10; ++i) {
        Pt3D point, tangent;
        curve->CalcOnePoint(2, i / 9.0, &point, &tangent);
        tangent.normalize();
        // For direction (0,0,1) and tangent (1,0,0) the arrow is (0,1,0). Where the curve runs
        // parallel to the direction, the product is zero.
        Pt3D arrow = direction ^ tangent;
        if (flip) arrow.negate();
        DSP_DrawNormal(point, arrow, length, 1);
    }
}

void DrawTrimDirection(EntData* cutter, Pt3D direction) {
    if (!cutter) return;
    // The direction is passed by value, so normalising it leaves gFlipSweepDirection as it was.
    direction.normalize();
    if (cutter->m_flags.type == ENT_GROUP) {
        kvoList chain;
        GroupChain(cutter, &chain);
        for (long i = 0; i < chain.Qty(); ++i)
            SetArrows(static_cast<EntData*>(chain.Data(i)), &direction);
    } else if (cutter->ClassType() == ENT_CLASS_CURVE) {
        SetArrows(cutter, &direction);
    } else if (cutter->m_flags.type == ENT_ASURF) {
        // The side is the trim's own flip: the surface itself is never reversed.
        cutter->m_flags.displayBits |= ENT_SHOW_DIRECTION;
        cutter->DrawAllWindows(kDrawNormal);
    }
}

// Serves two stages: while a cutter is in the quick bar it toggles the shared flip that MakeTrim
// will copy, and for a finished trim it toggles the trim's own S1 and rebuilds it.
short TrimFlipOptionCallback(short key) {
    if (key != 0 || !globals || globals->m_optionKey != -1) return 1;
    EntData* e = QBAR_ModifyEnt(1);
    if (!e || !e->m_flags.selected) return 1;
    const short kind = e->ClassType();
    if (kind == ENT_CLASS_CURVE || kind == ENT_ASURF || kind == ENT_SURF || kind == ENT_GROUP) {
        STORE_Families().solids.gCurveFlip = STORE_Families().solids.gCurveFlip ? 0 : 1;
        DrawTrimDirection(e, gFlipSweepDirection);
        if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
        return 1;
    }
    auto* trim = dynamic_cast<SolidClass*>(e);
    // A solid without the trim subtype has no side of its own to flip and is left alone.
    if (!trim || trim->m_flags.subtype != kSubTrim) return 1;
    // The outline is erased before Regen, while the trim still has the shape that is on the
    // screen.
    trim->DrawAllWindows(kDrawEraseOutline);
    bool recorded = false;
    if (undo) undo->InitList(Text(kStr4606_FlipTrimSide).c_str(), 1);
    // The data is recorded before S1 changes, so undoing the command brings back the previous
    // side.
    trim->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    const short previous = trim->data.S1;
    trim->data.S1 = previous ? 0 : 1;
    if (undo) recorded = undo->CloseList() != 0;
    if (trim->Regen()) {
        trim->DrawAllWindows(kDrawNormal);
        QBAR_Hilite(trim);
    } else if (recorded) {
        // When the flipped trim does not regenerate, undoing the command just closed restores the
        // old side. If nothing was recorded, S1 is put back by hand below.
        UNDO_UndoCmd(1);
    } else {
        trim->data.S1 = previous;
    }
    return 1;
}

void SolidTrimUIO() {
    QBAR_EnableDeSelect(0);
    // The callback is installed only while this tool runs. It and the disabled deselection are
    // both undone after the loop, so leaving the loop must go through that code.
    if (globals) globals->SetExecuteWhenOptionHit(&TrimFlipOptionCallback);
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptOption, 0, 1, STORE_Families().solids.gTrimSweepOption, 29, "",
                    Text(kStr4608_DirectionAlongWhichCurve).c_str());
        Prompt->Close();
    }
    while (!NewOption && !Quitting) {
        if (Prompt) {
            Prompt->Draw();
            // The prompt field works on a double, so the stored option is converted on the way in
            // and cut back to a short on the way out.
            double v = STORE_Families().solids.gTrimSweepOption;
            Prompt->Get(0, &v, nullptr);
            STORE_Families().solids.gTrimSweepOption = static_cast<short>(v);
        }
        // Each pass starts unflipped, so an Alt press for one cutter does not carry over to the
        // next. Finished trims keep their own copy.
        STORE_Families().solids.gCurveFlip = 0;
        // Points not given: another tool was chosen, or the pass asks again.
        if (PassDirection(&gFlipSweepDirection))
            TrimPass();
        else if (NewOption)
            break;
        PromptMenuClass::CheckNewOption();
        // Without this check an exhausted event script would keep the loop asking for picks that
        // can no longer come.
        if (Dry()) break;
    }
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
    if (Prompt) Prompt->Remove();
    QBAR_EnableDeSelect(1);
}
