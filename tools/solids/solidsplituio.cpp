// The split tool: a plane, a modeler surface or another solid cuts a solid into pieces that
// hang, as split pieces, under a hidden split container; all in one undo command.

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "model/entities/entlist.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_plane_split.h"
#include "model/modeler/gei_split.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidu_other.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "tools/solids/solidtrimuio.h"
#include "tools/solids/solidtrimuio_util.h"

#include <new>
#include <vector>

namespace {

using trimuio::Dry;
using trimuio::Prompt1;
using trimuio::Text;

// A split makes one container of subtype 205 and a piece of subtype 204 for each body. The links
// run from the solid and the cutter to the container, and from the container to the pieces.
constexpr unsigned char kSubPiece = 204;
constexpr unsigned char kSubSplit = 205;

// For bodies not yet given to a piece; once GEI_AssignBody has run, they must not be released
// here.
void DropBodies(kvoList& pieces) {
    for (long i = 0; i < pieces.Qty(); ++i)
        GEI_DeleteObject(static_cast<BODY*>(pieces.Data(i)));
}

// The pieces of solid by the one cutter given; 0 when the modeler failed.
short Pieces(SolidClass* solid, ASurfClass* surface, SurfClass* plane, SolidClass* tool,
             kvoList& pieces) {
    if (plane) {
        // The cut is defined by the first definition point and the normal, so a plane without an
        // allocated point cannot be used.
        if (!plane->IsPlane() || !plane->AllocatedPts() || plane->NumDefPts < 1) return 0;
        return GEI_SolidSplit(solid, plane->GetPts(0), plane->normal, &pieces, 0, 1);
    }
    if (surface) return GEI_SolidSplitSurface(solid, surface, &pieces);
    // A positive result from the modeler is reduced to 1, so the caller can test all three cutters
    // alike.
    return GEI_SolidSplitSolid(solid, tool, 1, &pieces) > 0 ? 1 : 0;
}

// One pass picks the solid, then the cutter, and runs the split inside one undo command. The
// cutter is added to the selection, so the solid must stay selected until the end.
void SplitPass() {
    if (!gSelect) return;
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 3);
    mask.countWanted = 1;
    mask.maxCount = 1;
    mask.selectMark = 1;
    mask.allowExtend = 0;
    mask.usePreselection = 0;
    Prompt1(1236);
    if (!gSelect->GetSelect(mask, 1, false) || gSelect->count < 1) return;
    auto* solid = dynamic_cast<SolidClass*>(gSelect->records[gSelect->count - 1].entity);
    if (!solid) return;

    SelectStruct cutters = ENTSEL_Filter();
    ENTSEL_SetMask(cutters.typeMask, ENT_SURF, 3);
    ENTSEL_SetMask(cutters.typeMask, ENT_ASURF, 1);
    ENTSEL_SetMask(cutters.typeMask, ENT_SOLID, 1);
    cutters.countWanted = 1;
    cutters.maxCount = 1;
    cutters.selectMark = 2;
    cutters.allowExtend = 0;
    Prompt1(1237);
    // The count tells whether the second pick added a record. With the solid alone it is 1, so a
    // cutter must raise it to at least 2, and the last record is then the cutter.
    const int32_t before = gSelect->count;
    if (!gSelect->GetSelect(cutters, 1, false) || gSelect->count <= before) {
        gSelect->DeSelect(1);
        return;
    }
    EntData* by = gSelect->records[gSelect->count - 1].entity;
    if (undo) undo->InitList(Text(kStr1167_SplitSolid).c_str(), 1);
    if (by && by != solid) {
        // Only a flat SurfClass takes this branch; other entities go on to the casts below, and
        // one that matches none cuts nothing.
        if (auto* plane = dynamic_cast<SurfClass*>(by); plane && plane->IsPlane()) {
            SplitSolidWithSurface(solid, nullptr, plane, nullptr);
        } else if (auto* surface = dynamic_cast<ASurfClass*>(by)) {
            SplitSolidWithSurface(solid, surface, nullptr, nullptr);
        } else if (auto* tool = dynamic_cast<SolidClass*>(by)) {
            // The cut follows the tool's whole history through its container.
            SolidClass* container = SOLIDU_GetHistoryContainer(tool, 0);
            // Remembers whether the container exists only for this cut. If the split fails, a new
            // one is discarded, while one the tool already had must stay.
            const bool made = container == nullptr;
            if (made) container = SOLIDU_GetHistoryContainer(tool, 1);
            if (container && !SplitSolidWithSurface(solid, nullptr, nullptr, container) && made) {
                LINK_RemoveLinks(container, 0, 0);
                container->m_flags.SetDeleted(2);
            }
        }
    }
    if (undo) undo->CloseList();
    gSelect->DeSelect(1);
}

} // namespace

// Records its undo steps but opens no command, so the caller must have one open. On a 0 the solid
// is left as it was.
short SplitSolidWithSurface(SolidClass* solid, ASurfClass* surface, SurfClass* plane,
                            SolidClass* tool) {
    // The three comparisons add up to the number of cutters given. A surface together with a plane
    // makes 2 and is refused, as is a call with none.
    if (!solid || !thelist || (surface != nullptr) + (plane != nullptr) + (tool != nullptr) != 1)
        return 0;
    EntData* cutter =
        surface ? static_cast<EntData*>(surface) : (plane ? static_cast<EntData*>(plane) : tool);
    kvoList pieces;
    // A cutter that misses the solid and leaves one piece is no split. Stopping here comes before
    // any change to the drawing.
    if (!Pieces(solid, surface, plane, tool, pieces) || pieces.Qty() < 2) {
        DropBodies(pieces);
        return 0;
    }
    auto* split = new (std::nothrow) SolidClass;
    if (!split || !thelist->Insert(split)) {
        delete split;
        DropBodies(pieces);
        return 0;
    }
    solid->DrawAllWindows(kDrawErase);
    // The solid is consumed only after the container is in the list, so an earlier failure needs
    // no restoring. Without an undo manager the hidden flag is set directly.
    solid->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    if (!undo) solid->m_flags.membership = 1;
    split->m_flags.SetSubType(kSubSplit);
    split->m_flags.membership = 1;
    split->data.S1 = 1;
    split->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The solid is linked as the feature parent, whose history the split continues; the cutter is
    // an ordinary parent.
    LINK_AddPCLink(solid, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(cutter, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_NORMAL);
    std::vector<SolidClass*> made;
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* body = static_cast<BODY*>(pieces.Data(i));
        auto* piece = new (std::nothrow) SolidClass;
        if (!piece || !thelist->Insert(piece)) {
            delete piece;
            // This body never reached a piece, so it is released here, and the loop goes on with
            // the others.
            GEI_DeleteObject(body);
            continue;
        }
        piece->m_flags.SetSubType(kSubPiece);
        GEI_AssignBody(piece, body, 0);
        LINK_AddPCLink(split, piece, LINK_SOLID_SPLIT, 0, LINK_CLASS_NORMAL);
        SOLIDU_CopyFont(solid, piece);
        piece->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        made.push_back(piece);
    }
    // The pieces are the split's result already: the split must not be rebuilt for them.
    LINK_SetDueMark(split, 0);
    // Regeneration waits until every piece has its body and link and the container's due mark is
    // cleared.
    for (SolidClass* piece : made) {
        RegenSplitResult(piece);
        piece->DrawAllWindows(kDrawNormal);
    }
    return 1;
}

void SolidSplitUIO() {
    while (!NewOption && !Quitting) {
        SplitPass();
        // Tested after the pass, so a pass that split nothing can still be followed by another.
        if (Dry()) break;
    }
}
