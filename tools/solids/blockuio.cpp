// The block tool and the quick-bar entry of blocks: positions and sizes clicked or typed, one
// undo command per new or changed block.

#include "tools/solids/blockuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "display/windows/window.h"
#include "foundation/geometry/geomu.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_primitive.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/primitivetools.h"
#include "tools/solids/primitiveuio.h"

#include <algorithm>
#include <cmath>

using primuio::Field;
using primuio::Tiny;

namespace {

// The tool's current sizes, shared with its quick-bar handlers for the whole run.
// The tool's sizes and first-use flag: the solid family's record.
BlockSizes& kept = STORE_Families().solids.block;
// The block the selected-block quick bar edits, by entity id (0: none), so a block deleted in
// between is simply not found.
long qBarModifyEntId = 0;

// The label ids follow the field order of ModeFields: kLabels1 fits the six fields of the
// one-point and diagonal modes, kLabels2 the eight of the two-point mode. A change in one place
// needs the same change in the other.
constexpr short kLabels1[6] = {134, 135, 136, 303, 647, 648};
constexpr short kLabels2[8] = {134, 135, 136, 150, 151, 152, 303, 647};

// Sizes between -1e-6 and 1e-6 are refused with one warning and take the current value, also
// in their fields.
void CheckSizes(char fields[][255], int first, int count, double* v, double const* current) {
    bool warned = false;
    for (int i = 0; i < count; ++i) {
        if (!Tiny(v[first + i])) continue;
        if (!warned) primuio::Alert(4652);
        warned = true;
        // v is indexed by field and current from 0, so with first 3 and i 1 field 4 takes
        // current[1], the kept width.
        v[first + i] = current[i];
        primuio::Write(fields, first + i, current[i]);
    }
}

// The three size fields from field at on, checked, become the tool's sizes.
void TakeSizes(char fields[][255], int at, double* v) {
    // Copied before the check, so a refused size falls back to the value from before this edit.
    // Negative sizes pass, because Tiny looks only at the range around 0.
    const double current[3] = {kept.gLength, kept.gWidth, kept.gHeight};
    CheckSizes(fields, at, 3, v, current);
    kept.gLength = v[at];
    kept.gWidth = v[at + 1];
    kept.gHeight = v[at + 2];
}

// Null types make every field a length, which suits the three sizes of a selected block. count may
// be at most 8, the room in f.
void Reload(short const* labels, double const* v, const unsigned char* types, int count) {
    Field f[8];
    for (int i = 0; i < count; ++i)
        f[i] = {labels[i], types ? types[i] : QB_LENGTH, v[i]};
    primuio::Load(f, count);
}

// The fields of a mode at the work plane's origin.
int ModeFields(short mode, Field* f) {
    // f needs room for eight fields. The two-point mode has no height field, because its height is
    // the length of the vector in fields 3 to 5.
    primuio::OriginFields(f);
    if (mode == 1) {
        f[3] = {150, QB_VECTOR_X, 0};
        f[4] = {151, QB_VECTOR_Y, 0};
        f[5] = {152, QB_VECTOR_Z, 0};
        f[6] = {303, QB_LENGTH, kept.gLength};
        f[7] = {647, QB_LENGTH, kept.gWidth};
        return 8;
    }
    f[3] = {303, QB_LENGTH, kept.gLength};
    f[4] = {647, QB_LENGTH, kept.gWidth};
    f[5] = {648, QB_LENGTH, kept.gHeight};
    return 6;
}

// Two picked points become the low and high corner in the work plane's frame; the third point
// is the high corner but on the first local axis where the two agree it takes the picked
// third point's coordinate.
void NormalisePoints(Pt3D pts[3]) {
    const Pt3D a = primuio::ToLocal(pts[0]), b = primuio::ToLocal(pts[1]);
    const Pt3D c = primuio::ToLocal(pts[2]);
    // Sorted per local axis, not in model axes: local picks (5,2,0) and (1,6,0) give lo (1,2,0)
    // and hi (5,6,0). Here z agrees, so the third point is (5,6) with the z of c.
    const Pt3D lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    const Pt3D hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    Pt3D third = hi;
    if (a.x == b.x)
        third.x = c.x;
    else if (a.y == b.y)
        third.y = c.y;
    else if (a.z == b.z)
        third.z = c.z;
    // A height of exactly 0 is replaced by the picks' extent along model x, or along y when x is
    // equal: (0,0,0) and (4,3,0) give 4. This has to come before pts is overwritten below.
    if (kept.gHeight == 0)
        kept.gHeight =
            pts[0].x != pts[1].x ? std::fabs(pts[0].x - pts[1].x) : std::fabs(pts[0].y - pts[1].y);
    pts[0] = primuio::ToModel(lo);
    pts[1] = primuio::ToModel(hi);
    pts[2] = primuio::ToModel(third);
}

void InputLoop(short mode) {
    static constexpr short kMessages[3] = {3353, 3354, 3355};
    Field f[8];
    // f lives as long as the loop: after each new block its values are replaced and loaded again,
    // while labels and types stay as ModeFields set them. mode must be 0 to 2, as it indexes the
    // tables here.
    const int count = ModeFields(mode, f);
    static const QBAR_Callback kHandlers[3] = {
        &blockuio_QBCreate1PtBlock, &blockuio_QBCreate2PtBlock, &blockuio_QBCreateDiagBlock};
    // The edit starts on the length: field 6 in the two-point mode, where the vector comes first,
    // and field 3 in the others.
    primuio::Setup(f, count, mode == 1 ? 6 : 3, kHandlers[mode]);
    while (!NewOption) {
        PROMPT_Message(1, 0, primuio::Text(kMessages[mode]).c_str());
        Pt3D pts[3], axes[3];
        if (mode < 2) {
            // Mode 0 needs one point and mode 1 needs two. GetPoints sets NewOption itself when
            // input ends without a point, which leaves the loop below.
            const long wanted = mode + 1;
            const long got = primuio::GetPoints(wanted, pts, true);
            if (NewOption) break;
            // Too few points make nothing.
            if (got < wanted) continue;
            // Fills the third point, which NormalisePoints reads also in the two-point mode.
            pts[2] = pts[1];
        } else {
            if (!primuio::GetBox(1068, pts, &kept.gHeight, axes)) continue;
            // NormalisePoints compares the height with exactly 0, so a nearly flat box is brought
            // to 0 here for its fallback to apply.
            if (std::fabs(kept.gHeight) < 1e-6) kept.gHeight = 0;
        }
        if (NewOption) break;
        if (mode >= 1) NormalisePoints(pts);
        BlockClass* block = nullptr;
        if (mode == 0)
            block = new BlockClass(pts[0], kept.gLength, kept.gWidth, kept.gHeight);
        else if (mode == 1)
            block = new BlockClass(pts[0], pts[1], kept.gLength, kept.gWidth);
        else
            block = new BlockClass(pts[0], pts[1], kept.gHeight, axes[0], axes[1]);
        // Done before the body test because turning the block onto a face regenerates it, so the
        // test sees the final state.
        if (mode == 0) primuio::StandOnFace(block);
        if (!block->data.Body) {
            // The block is not in the entity list yet, so it is still owned here and can be
            // deleted directly.
            primuio::Discard(block);
            // The cast picks the overload that takes a number; a bare 0 could also convert to a
            // null entity pointer.
            QBAR_Hilite(static_cast<short>(0));
            continue;
        }
        // The fields and kept sizes are read back from the block as built, not from the picks, so
        // the bar shows what the next typed edit starts from.
        primuio::SetPoint(f, block->m_pts[0]);
        if (mode == 1) {
            // The vector from the first to the second point, the same form in which
            // blockuio_QBCreate2PtBlock reads these fields.
            primuio::SetPoint(f + 3, block->m_pts[1] - block->m_pts[0]);
            f[6].value = kept.gLength = block->data.D1;
            f[7].value = kept.gWidth = block->data.D2;
            // Without a field in this mode, but kept so that the other modes start with this
            // height.
            kept.gHeight = block->data.D3;
        } else {
            f[3].value = kept.gLength = block->data.D1;
            f[4].value = kept.gWidth = block->data.D2;
            f[5].value = kept.gHeight = block->data.D3;
        }
        primuio::Load(f, count);
        // Comes last because Commit takes the block over and deletes it when it can't be inserted;
        // block must not be read after this call.
        primuio::Commit(block, 1067);
    }
    QBAR_Activate(nullptr, 1);
}

SolidClass* ModifyBlock() {
    // Id 0 means that no block was chosen. The walk checks the deleted flag and the subtype again
    // on each edit, so callers must accept null.
    if (!qBarModifyEntId || !thelist) return nullptr;
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
        auto* s = dynamic_cast<SolidClass*>(e->Data());
        if (s && s->m_flags.entityId == qBarModifyEntId && !s->m_flags.deleted &&
            s->m_flags.subtype >= kSolidBlock && s->m_flags.subtype <= kSolidBlock + 2)
            return s;
    }
    return nullptr;
}

} // namespace

void BLOCKUIO_uio() {
    // Runs once for the kept record: the three sizes start equal, and later starts of the tool
    // find the last sizes used.
    if (kept.gFirstUse) {
        kept.gFirstUse = false;
        kept.gLength = kept.gWidth = kept.gHeight = primuio::FirstUseLength();
    }
    static constexpr short kPictures[3] = {5020, 5021, 5022}, kHelps[3] = {1069, 1070, 1071};
    primuio::PromptButtons(STORE_Families().solids.LastBlockSelect, kPictures, kHelps);
    do {
        // A selection above 2 would index past the three-entry tables of InputLoop, so it goes
        // straight to NextMode.
        if (STORE_Families().solids.LastBlockSelect <= 2)
            InputLoop(STORE_Families().solids.LastBlockSelect);
    } while (primuio::NextMode(&STORE_Families().solids.LastBlockSelect));
}

void blockuio_QBCreate1PtBlock(char fields[][255], const unsigned char* types, unsigned char,
                               short flag) {
    double v[6];
    primuio::Read(fields, 6, v);
    // Sizes are stored before the flag test, so with flag set the next clicked block already uses
    // them although no solid is made or changed here.
    TakeSizes(fields, 3, v);
    if (flag) return;
    // Hands back the quick bar's current solid if it is a live one of subtype 120; otherwise the
    // lambda makes a new block, which is inserted with its own undo command.
    SolidClass* s = primuio::BeginEdit(
        120, [] { return new BlockClass(static_cast<unsigned char>(120)); }, 1061, 1062);
    if (s) {
        const Pt3D base(v[0], v[1], v[2]);
        // Point and sizes are set between BeginEdit, which records the old state, and EndEdit,
        // which regenerates from the new one.
        s->AssignPts(&base, 1);
        s->data.D1 = v[3];
        s->data.D2 = v[4];
        s->data.D3 = v[5];
        primuio::EndEdit(s);
    }
    // Loads v rather than the typed text, so a refused size appears as the value that replaced it.
    Reload(kLabels1, v, types, 6);
}

void blockuio_QBCreate2PtBlock(char fields[][255], const unsigned char* types, unsigned char,
                               short flag) {
    double v[8];
    primuio::Read(fields, 8, v);
    const Pt3D offset(v[3], v[4], v[5]);
    // A vector with three tiny components gives neither a height nor a direction, so the handler
    // stops before anything is stored.
    if (Tiny(offset.x) && Tiny(offset.y) && Tiny(offset.z)) {
        primuio::Alert(4652);
        return;
    }
    const double current[2] = {kept.gLength, kept.gWidth};
    CheckSizes(fields, 6, 2, v, current);
    kept.gLength = v[6];
    kept.gWidth = v[7];
    // The height follows from the vector and can't be typed: (0,3,4) gives 5.
    kept.gHeight = offset.length();
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        121, [] { return new BlockClass(static_cast<unsigned char>(121)); }, 1063, 1064);
    if (s) {
        Pt3D axes[2];
        // The offset serves as the normal, so the block's two axes are derived from the line
        // between its points. They and the sizes must be set before Place, which regenerates at
        // once.
        GEOMU_AxisFromNormal(offset, &axes[0], &axes[1]);
        s->SetAxis(axes);
        s->data.D1 = v[6];
        s->data.D2 = v[7];
        s->data.D3 = kept.gHeight;
        primuio::Place(s, v, &offset);
    }
    Reload(kLabels2, v, types, 8);
}

void blockuio_QBCreateDiagBlock(char fields[][255], const unsigned char* types, unsigned char,
                                short flag) {
    double v[6];
    primuio::Read(fields, 6, v);
    TakeSizes(fields, 3, v);
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        122, [] { return new BlockClass(static_cast<unsigned char>(122)); }, 1065, 1066);
    if (s) {
        if (s->NumDefPts >= 3 && s->m_pts) {
            // The three points shift by one vector, which keeps the box's shape and direction:
            // with m_pts[0] at (1,1,0) and (4,1,0) typed, each moves by (3,0,0).
            const Pt3D move = Pt3D(v[0], v[1], v[2]) - s->m_pts[0];
            for (int i = 0; i < 3; ++i)
                s->m_pts[i] = s->m_pts[i] + move;
        }
        // A separate copy, so v still holds the typed sizes for the reload whatever the call does
        // with the array.
        double sizes[3] = {v[3], v[4], v[5]};
        SOLIDU_EditBlock(s, sizes);
        // The sizes are read back only on success. After a failure the edit may have been taken
        // back, so s is left alone and the typed values are shown again.
        if (primuio::EndEdit(s)) {
            v[3] = kept.gLength = s->data.D1;
            v[4] = kept.gWidth = s->data.D2;
            v[5] = kept.gHeight = s->data.D3;
        }
    }
    Reload(kLabels1, v, types, 6);
}

void QBModifyBlock(char fields[][255], const unsigned char* types, unsigned char, short flag) {
    double v[3];
    primuio::Read(fields, 3, v);
    TakeSizes(fields, 0, v);
    if (flag) return;
    static constexpr short kLabels[3] = {303, 647, 648};
    if (SolidClass* block = ModifyBlock()) {
        if (undo) undo->InitList(primuio::Text(kStr1061_ChangeBlock).c_str(), 1);
        // The record must be taken while the block still has its old sizes, since that is the
        // state an undo returns to.
        block->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Only a command that holds the block's data may be taken back.
        const bool recorded = undo && undo->CloseList() != 0;
        // Invalidates the area of the old shape; the second call, after Regen, covers the new one.
        block->DrawAllWindows(kDrawInvalidate);
        block->data.D1 = v[0];
        block->data.D2 = v[1];
        block->data.D3 = v[2];
        double sizes[3] = {v[0], v[1], v[2]};
        SOLIDU_EditBlock(block, sizes);
        if (!block->Regen()) {
            if (recorded) UNDO_UndoCmd(1);
        } else {
            block->DrawAllWindows(kDrawInvalidate);
            if (prefs && prefs->m_general && prefs->m_general->m_autoRegen) {
                // With automatic regeneration on, what depends on the block is rebuilt within the
                // same edit, and the current view is repainted whether or not that succeeds.
                LINK_SetRegenDue(0, block);
                const short ok = LINKUIO_RegenAll(0);
                if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
                // A dependent feature that cannot follow takes the edit back.
                if (!ok && recorded) UNDO_UndoCmd(1);
            }
        }
    }
    // Also reached when the block is no longer found, so the bar still shows the checked sizes.
    Reload(kLabels, v, types, 3);
}

void SOLIDUIO_BlockUIOQuickbar(EntData* solid) {
    // Cleared first, so selecting anything but a block leaves QBModifyBlock with nothing to
    // change.
    qBarModifyEntId = 0;
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (!s || s->m_flags.subtype < kSolidBlock || s->m_flags.subtype > kSolidBlock + 2) return;
    qBarModifyEntId = s->m_flags.entityId;
    static constexpr short kLabels[3] = {303, 647, 648};
    const double v[3] = {s->data.D1, s->data.D2, s->data.D3};
    Reload(kLabels, v, nullptr, 3);
    QBAR_Activate(&QBModifyBlock, 1);
    QBAR_SetCurrentEdit(0);
}
