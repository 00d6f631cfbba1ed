// Feature arrays of solid faces: reading the picked faces, the reference spheres of the transform
// tools and the array solid that the modeler builds on the picked solid's history.
#include "tools/transform/xformfa.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/applog/msglog.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/selection/entsel.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/sphere.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/transform/xform.h"

#include <cmath>

namespace {

constexpr double kEtalonRadius = 0.1;

// A zero-length vector comes back unchanged instead of being divided by zero, so callers can still
// test the result for zero length.
Pt3D Unit(Pt3D v) {
    const double l = v.length();
    return l > 0 ? v / l : v;
}

// The selection records (one entity may hold several).
long Records() {
    return gSelect && gSelect->records ? gSelect->count : 0;
}

// Does no bounds check: i must be below Records(), which is 0 when there is no selection or no
// record array.
SelectInfoStruct& Record(long i) {
    return gSelect->records[i];
}

// Links the array to its parent, gives it the picked solid's id and the faces, inserts and
// builds it. False when the modeler could not build it (the array is then in the list).
bool LinkAndBuild(SolidClass* array) {
    // The cast is unchecked. It holds because XFORM_FA_Begin fills pParentEnt from a dynamic_cast
    // to SolidClass, and the callers stop on a null parent before they get here.
    auto* parent = static_cast<SolidClass*>(FaToolsData::pParentEnt);
    LINK_AddPCLink(parent, array, LINK_FEATURE_ARRAY, 0, LINK_CLASS_FEATURE);
    array->data.L2 = FaToolsData::Solid_pID;
    for (int32_t id : FaToolsData::faceIds)
        array->SetMiscClass(9, id, id, 0);
    // A failed insert and a failed build both give false, and the callers answer either one with
    // Drop.
    if (!thelist || !thelist->Insert(array)) return false;
    return array->Regen() == 1;
}

// The array made: the parent's pens go down to it, its creation is recorded and the parent,
// its history predecessor, is hidden.
void Keep(SolidClass* array) {
    EntData* parent = FaToolsData::pParentEnt;
    SOLIDU_PushDownLinksFonts(parent, array);
    array->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The parent is erased and its flags are recorded while membership still has its old value;
    // setting it first would put the hidden state into the undo record.
    parent->DrawAllWindows(kDrawErase);
    parent->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    parent->m_flags.membership = 1;
    array->DrawAllWindows(kDrawNormal);
}

// Takes the array out of the link graph and marks it deleted. It is not freed here because after a
// failed Regen the entity list already holds the pointer.
void Drop(SolidClass* array) {
    array->RemoveLinks(0, 0);
    array->m_flags.deleted = 2;
}

// A new array solid of the kind on the plane choice's face (none for a face id below 1).
SolidClass* NewArray(unsigned char subtype, long faceId) {
    // Every array kind passes through here, so without a parent from XFORM_FA_Begin none of them
    // can be made.
    if (!FaToolsData::pParentEnt) return nullptr;
    // Its kind is rebuilt by the feature operations, as a primitive is by its own.
    SOLIDU_RegisterFeatures();
    auto* a = new SolidClass;
    a->m_flags.SetSubType(subtype);
    a->data.L1 = faceId > 0 ? faceId : 0;
    a->m_flags.layerId = FaToolsData::pParentEnt->m_flags.layerId;
    a->Color(FaToolsData::pParentEnt->Color());
    return a;
}

// Without a current work plane the world Z axis serves as the normal, and PlaneX likewise falls
// back to world X.
Pt3D PlaneN() {
    return Unit(cp ? cp->CurNormal() : Pt3D(0, 0, 1));
}
Pt3D PlaneX() {
    return Unit(cp ? cp->CurXAxis() : Pt3D(1, 0, 0));
}

} // namespace

// Only forgets the pointers; the sphere and the parent solid themselves are left as they are.
void _ResetFaData() {
    FaToolsData::createFA = false;
    FaToolsData::pEtalon = nullptr;
    FaToolsData::pParentEnt = nullptr;
    FaToolsData::faceIds.clear();
    FaToolsData::Solid_pID = 0;
}

// Accepts a selection whose records all name one solid. Three faces picked on the same solid may
// give three records and pass; a record of a second entity gives 0 without a message.
short _CheckFeatureForFA() {
    if (Records() == 0) return 0;
    EntData* first = Record(0).entity;
    if (!first || first->m_flags.type != ENT_SOLID) {
        DLG_MessageBox("Not solid", "Error", 1);
        return 0;
    }
    for (long i = 1; i < Records(); ++i)
        if (Record(i).entity != first) return 0;
    return 1;
}

// Fills Solid_pID and faceIds from the selection. A refused selection is cleared and FaToolsData
// is left untouched, which is why XFORM_FA_Begin resets it afterwards.
short _GetSelectedFacesIds() {
    if (!_CheckFeatureForFA()) {
        if (gSelect) gSelect->DeSelect(1);
        return 0;
    }
    SelectInfoStruct& first = Record(0);
    FaToolsData::Solid_pID = first.pickCount > 0 ? first.pickIds[0] : 0;
    FaToolsData::faceIds.clear();
    // Selected feature faces take precedence over the ids in the pick records.
    if (gSelect->featureFacesSelected) {
        if (gSelect->DEFeatureFaces.empty())
            MSGLOG_AddErrorMsg("if(gSelect->DEFeatureFaces.empty())", "modeling/misc/xform", 312);
        FaToolsData::faceIds = gSelect->DEFeatureFaces;
    } else if (Records() > 1) {
        // With several records each gives only its first id: picks {12}, {15} and {} yield 12 and
        // 15.
        for (long i = 0; i < Records(); ++i)
            if (Record(i).pickCount > 0) FaToolsData::faceIds.push_back(Record(i).pickIds[0]);
    } else {
        // A single record carries all the picks itself, so {12, 15, 18} yields all three.
        for (int32_t k = 0; k < first.pickCount; ++k)
            FaToolsData::faceIds.push_back(first.pickIds[k]);
    }
    return 1;
}

short XFORM_FA_Begin() {
    _ResetFaData();
    if (Records() == 0) return 0;
    auto* first = dynamic_cast<SolidClass*>(Record(0).entity);
    SolidClass* last = first ? SOLIDU_GetLastHistory(first, 0, 1, 0) : nullptr;
    // The array hangs on the last solid of the picked one's history, or on the picked solid itself
    // when the lookup returns none.
    FaToolsData::pParentEnt = last ? last : first;
    if (!_GetSelectedFacesIds()) {
        _ResetFaData();
        return 0;
    }
    // Set last, so a true createFA means that the parent and the face data have already been read.
    FaToolsData::createFA = true;
    return 1;
}

// Makes the small sphere that stands in for the faces while a transform runs. Until the insert
// succeeds this function owns the sphere and may delete it; afterwards the list holds it.
SolidClass* _FA_Prepare_Etalon() {
    auto* sphere = new SphereClass(Pt3D(0, 0, 0), kEtalonRadius);
    if (sphere->Regen() != 1 || !thelist || !thelist->Insert(sphere)) {
        delete sphere;
        return nullptr;
    }
    sphere->m_flags.SetSubType(kFASubtypeEtalon);
    sphere->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The sphere replaces the face selection. The picked ids survive only in FaToolsData, so
    // XFORM_FA_Begin has to run before this.
    if (gSelect) {
        gSelect->DeSelect(1);
        gSelect->SelectOne(sphere, 0, 1, 0);
    }
    FaToolsData::pEtalon = sphere;
    return sphere;
}

// Builds an array from reference entities: the given sphere first, if any, then the selected
// entities. The test against etalon keeps that sphere from being linked twice when it is also
// selected.
short _FA_Create(EntData* etalon) {
    std::vector<EntData*> refs;
    if (etalon) refs.push_back(etalon);
    for (long i = 0; i < Records(); ++i)
        if (EntData* e = Record(i).entity; e && e != etalon) {
            e->m_flags.SetSubType(kFASubtypeEtalon);
            refs.push_back(e);
        }
    SolidClass* array = NewArray(kFASubtypeXForm, -1);
    if (!array) return 0;
    array->data.S1 = xopt;
    for (EntData* r : refs)
        LINK_AddPCLink(r, array, kLinkFAEtalon, 0, LINK_CLASS_NORMAL);
    if (LinkAndBuild(array)) {
        Keep(array);
        // The starting sphere is hidden in the same way as the parent: erased first, then its
        // membership is changed.
        if (EntData* current = FaToolsData::pEtalon) {
            current->DrawAllWindows(kDrawErase);
            current->m_flags.membership = 1;
        }
        return 1;
    }
    Drop(array);
    for (EntData* r : refs) {
        r->m_flags.deleted = 2;
        r->DrawAllWindows(kDrawErase);
    }
    // Everything the transform made goes again; the interrupt check stays out of it.
    if (globals) globals->m_interruptOn = 0;
    UNDO_UndoCmd(1);
    if (globals) globals->m_interruptOn = 1;
    // The history containers the sphere copies made go with them.
    for (EntData* r : refs) {
        EntData* container = nullptr;
        if (LINK_GetCLink(r->m_links, LINK_SOLID_HISTORY, 1, &container) && container)
            container->m_flags.deleted = 2;
    }
    return 0;
}

// Finishes an array that is already filled in, such as one from XFORM_FA_Linear. On failure no
// undo is run, since Keep records the creation only after a successful build; the solid is then
// marked deleted and must not be used further.
short _FA_Create_Spec(SolidClass* solid) {
    if (!solid || !FaToolsData::pParentEnt) return 0;
    if (LinkAndBuild(solid)) {
        Keep(solid);
        return 1;
    }
    Drop(solid);
    return 0;
}

short XFORM_FA_Transform(Matrix4 const& m, short copy) {
    SolidClass* etalon = _FA_Prepare_Etalon();
    if (!etalon) return 0;
    // The list is refreshed only after the sphere has become the selection, because the transform
    // works on this list.
    Update_gXFormQList();
    if (!TransformList(gXFormQList, m, copy, 1, nullptr)) return 0;
    // For a copy the original sphere leads the references. For a move null is passed, and the
    // sphere is taken from the selection instead.
    return _FA_Create(copy ? etalon : nullptr);
}

void XFORM_Synch_FASolid_Dialog(LinearDupValues const& v, SolidClass* a) {
    if (!a) return;
    // The directions as the linear duplicate takes them: rows across the columns in the plane.
    const Pt3D c = Unit(v.deltaCol);
    // Example with normal (0,0,1), deltaCol (3,0,0) and deltaRow (1,-2,0): r becomes (0,1,0) and
    // the spacing is the full length 2.236. The dot product is negative, so D2 is -2.236 while P2
    // stays (0,1,0); the side is carried by the sign of the spacing.
    Pt3D r = PlaneN() ^ c;
    // The cross product vanishes when the columns run along the normal or have no length; deltaRow
    // then gives the direction itself.
    if (r.length() == 0) r = v.deltaRow;
    r = Unit(r);
    double rowSpacing = v.deltaRow.length();
    const Pt3D dr = Unit(v.deltaRow);
    if (r.x * dr.x + r.y * dr.y + r.z * dr.z < 0) rowSpacing = -rowSpacing;
    a->data.P1 = c;
    a->data.P2 = r;
    a->data.S1 = short(v.cols);
    a->data.S2 = short(v.rows);
    a->data.D1 = v.deltaCol.length();
    a->data.D2 = rowSpacing;
}

short XFORM_Synch_FASolid_Dialog_Polar(PolarDupValues& v, SolidClass* a, bool toDialog,
                                       bool fromTool) {
    if (!a) return 0;
    // Reading back wins over fromTool and leaves the solid unchanged. Both halves must use the
    // same slots, or values would change places on a round trip.
    if (toDialog) {
        v.centre = a->data.P3;
        v.reference = a->data.P4;
        v.copies = a->data.S1;
        v.rings = a->data.S2;
        v.rotateCopies = a->data.S3;
        v.grid = a->data.S4;
        v.step = a->data.D1;
        v.total = a->data.D2;
        v.ringSpacing = a->data.D3;
        return 1;
    }
    // The work plane is captured only when the tool creates the array; otherwise the axes already
    // stored in P1 and P2 are kept, whatever plane is current.
    if (fromTool) {
        a->data.P1 = PlaneN();
        a->data.P2 = PlaneX();
    }
    a->data.P3 = v.centre;
    a->data.P4 = v.reference;
    a->data.S1 = short(v.copies);
    a->data.S2 = short(v.rings);
    a->data.S3 = v.rotateCopies;
    a->data.S4 = v.grid;
    a->data.D1 = v.step;
    a->data.D2 = v.total;
    a->data.D3 = v.ringSpacing;
    return 1;
}

// The slots differ from the polar layout: the centre is in P2, and D4 holds the turn angle.
short XFORM_Synch_FASolid_Dialog_Cylin(CylDupValues& v, SolidClass* a, bool toDialog,
                                       bool fromTool) {
    if (!a) return 0;
    if (toDialog) {
        v.centre = a->data.P2;
        v.copies = a->data.S1;
        v.levels = a->data.S2;
        v.grid = a->data.S4;
        v.step = a->data.D1;
        v.total = a->data.D2;
        v.spacing = a->data.D3;
        v.turn = a->data.D4;
        return 1;
    }
    if (fromTool) a->data.P1 = PlaneN();
    a->data.P2 = v.centre;
    a->data.S1 = short(v.copies);
    a->data.S2 = short(v.levels);
    a->data.S4 = v.grid;
    a->data.D1 = v.step;
    a->data.D2 = v.total;
    a->data.D3 = v.spacing;
    a->data.D4 = v.turn;
    return 1;
}

// The last parameter is ignored: three points define this array, so no work plane is read and P1
// is not written.
short XFORM_Synch_FASolid_Dialog_Sphere(SpherDupValues& v, SolidClass* a, bool toDialog, bool) {
    if (!a) return 0;
    if (toDialog) {
        v.vCopies = a->data.S1;
        v.hCopies = a->data.S2;
        v.centre = a->data.P3;
        v.ref1 = a->data.P4;
        v.ref2 = a->data.P2;
        v.vStep = a->data.D1;
        v.hStep = a->data.D2;
        return 1;
    }
    a->data.S1 = short(v.vCopies);
    a->data.S2 = short(v.hCopies);
    a->data.P3 = v.centre;
    a->data.P4 = v.ref1;
    a->data.P2 = v.ref2;
    a->data.D1 = v.vStep;
    a->data.D2 = v.hStep;
    return 1;
}

SolidClass* XFORM_FA_Linear(LinearDupValues const& v, long faceId, double u, double w) {
    SolidClass* a = NewArray(kFASubtypeLinear, faceId);
    if (!a) return nullptr;
    // D4 and D5 keep the surface parameters of the picked face; the linear sync writes only D1 and
    // D2, so they survive it.
    a->data.D4 = u;
    a->data.D5 = w;
    XFORM_Synch_FASolid_Dialog(v, a);
    return a;
}

SolidClass* XFORM_FA_Polar(PolarDupValues const& v, long faceId, double u, double w) {
    SolidClass* a = NewArray(kFASubtypePolar, faceId);
    if (!a) return nullptr;
    a->data.D4 = u;
    a->data.D5 = w;
    // The sync function can also write to its values, so it needs a modifiable copy of the const
    // input.
    PolarDupValues values = v;
    XFORM_Synch_FASolid_Dialog_Polar(values, a, false, true);
    return a;
}

// Takes no surface parameters, unlike the linear and polar makers, because D4 is needed for the
// turn.
SolidClass* XFORM_FA_Cylindrical(CylDupValues const& v, long faceId) {
    SolidClass* a = NewArray(kFASubtypeCylindrical, faceId);
    if (!a) return nullptr;
    CylDupValues values = v;
    XFORM_Synch_FASolid_Dialog_Cylin(values, a, false, true);
    return a;
}

SolidClass* XFORM_FA_Spherical(SpherDupValues const& v) {
    // The -1 means no plane face, and NewArray stores it as 0 in L1.
    SolidClass* a = NewArray(kFASubtypeSpherical, -1);
    if (!a) return nullptr;
    SpherDupValues values = v;
    XFORM_Synch_FASolid_Dialog_Sphere(values, a, false, true);
    return a;
}
