// The thin extrusion: picked curves thickened into a wall and extruded along two clicked
// points (subtype 241), its quick bar of the vector, the length and the wall, which also
// extrudes the selection at once, and the Option key's side cycle.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/families.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofiletools.h"
#include "tools/solids/soliduio_profiletools.h"
#include "tools/solids/soliduio_quickbar.h"

#include <new>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The wall curves of the selection: the sketch surface of a sketched first curve, else every
// selected entity in selection order.
void LinkWall(SolidClass* thin) {
    // Only the first record is tested for a sketch. If it leads to a sketch surface, one link to
    // that surface stands for the whole pick; a sketch of another type falls through to linking
    // the entities themselves.
    if (!gSelect || gSelect->count == 0 || !gSelect->records) return;
    EntData* first = gSelect->records[0].entity;
    EntData* sketch = nullptr;
    if (first && LINK_GetCLink(first->m_links, LINK_SKETCH, 1, &sketch) && sketch &&
        sketch->m_flags.type == ENT_ASURF) {
        LINK_AddPCLink(sketch, thin, LINK_SOLID_THIN, 0, LINK_CLASS_NORMAL);
        return;
    }
    for (int32_t i = 0; i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity)
            LINK_AddPCLink(e, thin, LINK_SOLID_THIN, 0, LINK_CLASS_NORMAL);
}

// Inserted and regenerated, with its undo command (1060); null (links gone, delete pending)
// when it did not regenerate.
SolidClass* Commit(SolidClass* thin) {
    // Takes over the solid, null included. Before insertion it can be freed directly once its
    // links are gone; after a null result the caller must not use its pointer again.
    if (!thin || !thelist || !thelist->Insert(thin)) {
        if (thin) LINK_RemoveLinks(thin, 0, 0);
        delete thin;
        return nullptr;
    }
    // A failed solid is already in the list and RegenNew has left it for deletion, so it is not
    // deleted here. No undo command has been opened yet.
    if (!proftool::RegenNew(thin)) return nullptr;
    proftool::Open(1060, 1);
    proftool::RecordAdded(thin);
    thin->DrawAllWindows(kDrawNormal);
    proftool::Close();
    return thin;
}

// Whether the current selection is curves the pick may take as they are: not the solid the
// quick bar shows selected.
bool SelectionFits(SelectStruct const& request) {
    // Walks the entity list rather than gSelect. One selected entity outside the mask refuses the
    // lot: two curves give true, a curve and a solid give false, and nothing selected gives false.
    bool any = false;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->m_flags.selected || !e->CheckFlags()) continue;
        if (!ENTSEL_CheckMask(e, request, 0)) return false;
        any = true;
    }
    return any;
}

// Finds the wall that the quick bar has just made, relying on it being the last entity in the
// list. Null when the last one is not a live solid.
SolidClass* LastSolidOfList() {
    EntListElement* el = thelist ? thelist->GetLast() : nullptr;
    EntData* e = el ? el->Data() : nullptr;
    return e && e->m_flags.type == ENT_SOLID && !e->m_flags.deleted ? static_cast<SolidClass*>(e)
                                                                    : nullptr;
}

// Every way out of the tool hands the quick bar back as the other tools expect it.
struct ThinRun {
    ThinRun() {
        QBAR_EnableDeSelect(0);
        if (globals) globals->SetExecuteWhenOptionHit(&ThinOptionCallback);
        // Loading also works out gDistance from the remembered vector, before the bar goes active.
        QBLoadThinExtrudeVec(solids.gExtrudeDX, solids.gExtrudeDY, solids.gExtrudeDZ,
                             solids.gThinOffset);
        QBAR_Activate(&QBThinExtrusion, 1);
        // Allows QBThinExtrusion to extrude the selection by itself; with 0 it can only change an
        // existing wall.
        solids.gAutoExtrudeOk = 1;
    }
    ~ThinRun() {
        solids.gAutoExtrudeOk = 0;
        QBAR_Activate(nullptr, 1);
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        QBAR_EnableDeSelect(1);
    }
};

} // namespace

// The result is stored even when allocation fails, so callers test it for null. The caller owns
// the solid until Commit takes it.
void CreateThinSolid(SolidClass** solid, Pt3D vector, double thickness, short side) {
    if (!solid) return;
    auto* s = new (std::nothrow) SolidClass;
    *solid = s;
    if (!s) return;
    s->m_flags.SetSubType(241);
    // D1 repeats the length of the vector in D5 to D7, so (3, 4, 0) stores 5; code that changes
    // one has to change the other.
    s->data.D1 = vector.length();
    s->data.D2 = thickness;
    s->data.D5 = vector.x;
    s->data.D6 = vector.y;
    s->data.D7 = vector.z;
    s->data.S1 = side;
}

// Stores the values as well as showing them, with the length derived: (0, 3, 4) gives 5. The field
// order fixes the indexes in QBThinExtrusion, where 3 is the length and 4 the wall.
void QBLoadThinExtrudeVec(double x, double y, double z, double thickness) {
    solids.gExtrudeDX = x;
    solids.gExtrudeDY = y;
    solids.gExtrudeDZ = z;
    solids.gDistance = Pt3D(x, y, z).length();
    solids.gThinOffset = thickness;
    const primuio::Field f[5] = {{150, QB_VECTOR_X, x},
                                 {151, QB_VECTOR_Y, y},
                                 {152, QB_VECTOR_Z, z},
                                 {236, QB_LENGTH, solids.gDistance},
                                 {222, QB_LENGTH, thickness}};
    primuio::Load(f, 5);
}

void SolidThinUIO() {
    // Done once, so a thickness entered later is not overwritten. Units other than 4 and 5 keep
    // the stored wall.
    if (solids.gThinFirstUse) {
        solids.gThinFirstUse = false;
        const short unit = UNIT_GetDefUnits();
        if (unit == 4) solids.gThinOffset = UNIT_ConvertFrom(10.0, 4);
        if (unit == 5) solids.gThinOffset = UNIT_ConvertFrom(1.0, 5);
    }
    // Must follow the first-use block, because its constructor loads gThinOffset into the bar.
    ThinRun run;
    SolidClass* last = nullptr;
    while (!NewOption && gSelect) {
        proftool::Prompt(1058);
        if (last && last->CheckFlags()) QBAR_Hilite(last);
        SelectStruct request = ENTSEL_Filter();
        request.followSketchLinks = 1;
        ENTSEL_SetMask(request.typeMask, 1, 1);
        // The mask has to be set before this call, which tests the selection against it.
        request.usePreselection = SelectionFits(request) ? 1 : 0;
        const short picked = gSelect->GetSelect(request, 1, false);
        // NewOption may have been set during the pick, for instance by the bar extruding the
        // selection; then no points are asked for.
        if (picked && gSelect->count > 0 && !NewOption) {
            proftool::Prompt(1059);
            EVT_SetLanrekCursor(87);
            Pt3D pts[2];
            long n = 2;
            short button = 0;
            EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
            EVT_SetLanrekCursor(38);
            // Second point minus first: (1, 1, 0) to (1, 4, 0) gives (0, 3, 0). Two equal points
            // give no direction and make no wall.
            const Pt3D vector = pts[1] - pts[0];
            if (!NewOption && n >= 2 && vector.length() > 0) {
                SolidClass* thin = nullptr;
                CreateThinSolid(&thin, vector, solids.gThinOffset, 2);
                // Linked before Commit, since the regeneration there needs the curves.
                if (thin) LinkWall(thin);
                if (SolidClass* made = Commit(thin)) {
                    last = made;
                    QBAR_Hilite(made);
                    QBLoadThinExtrudeVec(vector.x, vector.y, vector.z, solids.gThinOffset);
                }
            }
            gSelect->DeSelect(1);
        }
        // The quick bar extruded the selection itself.
        if (NewOption == 66) {
            // QBThinExtrusion sets 66. It is taken back here so that the loop goes on with the new
            // wall as last; another nonzero value ends the tool.
            last = LastSolidOfList();
            NewOption = 0;
        }
        if (proftool::Dry()) break;
    }
}

// Changes the bar's current thin solid if there is one; otherwise, while the tool runs, it
// extrudes the selected entities.
void QBThinExtrusion(char fields[][255], unsigned char const*, unsigned char changed, short flag) {
    double v[5];
    primuio::Read(fields, 5, v);
    solids.gExtrudeDX = v[0];
    solids.gExtrudeDY = v[1];
    solids.gExtrudeDZ = v[2];
    solids.gDistance = v[3];
    solids.gThinOffset = v[4];
    Pt3D vector(v[0], v[1], v[2]);
    // A zero vector has no direction to normalize, and an entered length of 0 would leave no wall,
    // so neither goes further.
    if (vector.length() == 0 || (changed == 3 && v[3] == 0)) {
        SYS_Beep(1);
        return;
    }
    if (flag) return;
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    // A solid of another subtype counts as none, which leaves the way open to extruding the
    // selection.
    if (s && s->m_flags.subtype != kSolidThin) s = nullptr;
    if (s) {
        // A new length keeps the direction: (3, 4, 0) with length 10 becomes (6, 8, 0). After a
        // change to another field the length follows the vector, here 5.
        if (changed == 3) {
            vector.normalize();
            vector = vector * solids.gDistance;
        } else {
            solids.gDistance = vector.length();
        }
        struct Values {
            Pt3D vector;
            double length, wall;
        } values{vector, solids.gDistance, solids.gThinOffset};
        if (SOLIDUIO_ChangeSolid(
                s, kStr1057_ChangeThinExtrusion,
                [](SolidClass* t, void* d) {
                    auto const& w = *static_cast<Values*>(d);
                    t->data.D1 = w.length;
                    t->data.D2 = w.wall;
                    t->data.D5 = w.vector.x;
                    t->data.D6 = w.vector.y;
                    t->data.D7 = w.vector.z;
                },
                &values))
            QBLoadThinExtrudeVec(vector.x, vector.y, vector.z, solids.gThinOffset);
        // Returns even if the change was refused, so one entry does not both edit a wall and make
        // a new one.
        return;
    }
    if (!solids.gAutoExtrudeOk || !gSelect || gSelect->Count() == 0) return;
    // With (0, 0, 5) and length 8 in the bar, a change to the length or wall extrudes by 8, a
    // change to a component by 5.
    solids.gDistance = changed == 3 || changed == 4 ? v[3] : vector.length();
    vector.normalize();
    vector = vector * solids.gDistance;
    SolidClass* thin = nullptr;
    CreateThinSolid(&thin, vector, solids.gThinOffset, 2);
    if (!thin) return;
    for (int32_t i = 0; gSelect->records && i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity)
            LINK_AddPCLink(e, thin, LINK_SOLID_THIN, 0, LINK_CLASS_NORMAL);
    if (SolidClass* made = Commit(thin)) {
        QBLoadThinExtrudeVec(vector.x, vector.y, vector.z, solids.gThinOffset);
        QBAR_Hilite(made);
        // Tells the waiting loop in SolidThinUIO that the wall is made; it picks the solid up from
        // the end of the list and clears the value.
        NewOption = 66;
    }
}
