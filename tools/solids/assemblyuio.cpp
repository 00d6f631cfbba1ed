// The assembly tools: picks of solids, faces and points, the constraint solids they make, the
// one-time moves with Alt held and the offset's quick bar.

#include "tools/solids/assemblyuio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/assembly.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_data.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <cstdio>
#include <new>
#include <string>

// Turns the user's picks into an assembly solid tied to a moving and a fixed solid, or, while Alt
// is held, into a one-time move that leaves no constraint. ASSEMBLY_uio runs the tool chosen in
// the popup; each tool gathers Picks through PickSolid, checks them, and hands a NewConstraint to
// CreateAssembly or, for mate and align, the picks to MoveMate or MoveAlign. The tools share
// NewOption, which ends their loops, and the stored gAssemblyOffset and assemblyOpt. The quick bar
// writes the first and the Alt hook the second while picking is under way, so both are read after
// the picks.
PopUpClass* ASpopup = nullptr;

namespace {

using solidu::Dot;
using solidu::Times;

// Cosine limit for unit vectors: a dot product of 0.99999 is an angle of about 0.26 degrees.
// Directions closer than that count as parallel and are not turned.
constexpr double kParallel = 0.99999;
constexpr short kMenuId = 201;

void Prompt(short id) {
    PROMPT_Message(1, 0, SS_Text(static_cast<unsigned>(id)).c_str());
}

void Alert(short message, short title) {
    SYS_AlertDialog(1, SS_Text(static_cast<unsigned>(message)).c_str(),
                    SS_Text(static_cast<unsigned>(title)).c_str());
}

// Folds every face type outside 1 to 3 into 0, so callers can test the result as a yes or no. The
// tools treat 1 as planar, 2 as cylindrical with an axis, and 3 as spherical with a centre.
long FaceKind(EntData* solid, long faceId) {
    const long kind = GEI_GetFaceType(solid, faceId, nullptr, nullptr, nullptr, nullptr, nullptr);
    return kind >= 1 && kind <= 3 ? kind : 0;
}

// One pick: the solid, the part id of the hit (a face for face picks) and the (u, v) of the
// picked point on that face.
struct Pick {
    SolidClass* solid = nullptr;
    // Stays -1 when the hit carried no part id, which can happen for a whole-solid pick;
    // ConnectionTool then looks the face up itself.
    long id = -1;
    double u = 0, v = 0;
};

// kLeave means the tool must stop; kNothing means the pick gave nothing usable and the tool may
// ask again. Callers must test the result before using the Pick, since a face pick turned down for
// its id has already filled in the solid.
enum PickResult { kLeave = -1, kNothing = 0, kPicked = 1 };

// Solids only, one at a time; faces with `faces`.
PickResult PickSolid(short prompt, bool faces, Pick* out) {
    Prompt(prompt);
    if (!gSelect) {
        // Without a selection object no pick can ever succeed, so NewOption is raised to end the
        // callers' loops, which would otherwise spin.
        NewOption = 1;
        return kLeave;
    }
    // Works on a copy of the selection's filter, so the limits set here do not alter the filter
    // itself.
    SelectStruct request = gSelect->filter;
    request.countWanted = 1;
    request.maxCount = 1;
    ENTSEL_SetMask(request.typeMask, 4, 3);
    if (faces) request.pickFlags = 4;
    gSelect->DeSelect(0);
    gSelect->GetSelect(request, 1, true);
    if (NewOption) {
        gSelect->DeSelect(0);
        return kLeave;
    }
    PickResult result = kNothing;
    for (int32_t i = 0; gSelect->records && i < gSelect->count; ++i) {
        SelectInfoStruct const& r = gSelect->records[i];
        auto* solid = dynamic_cast<SolidClass*>(r.entity);
        if (!solid) continue;
        // Solid, id and parameters are copied out here, before the DeSelect below drops the
        // selection the record belongs to. The first record that is a solid wins.
        out->solid = solid;
        out->id = r.pickCount > 0 && r.pickIds ? r.pickIds[0] : -1;
        out->u = r.params[0];
        out->v = r.params[1];
        result = kPicked;
        break;
    }
    gSelect->DeSelect(0);
    // A face pick must name a face of the solid.
    if (result == kPicked && faces && out->id <= 0) result = kNothing;
    return result;
}

// One point from the point accumulator; false when none was given.
bool GetPoint(short prompt, Pt3D* p) {
    Prompt(prompt);
    EVT_DAClass points(1, 1);
    points.GetPlanarPoints(1);
    // NewOption is tested first because the user may switch tools while the point is being asked
    // for; a point gathered by then is ignored.
    if (NewOption || points.count < 1) return false;
    *p = points.GetPts(0);
    return true;
}

struct NewConstraint {
    // Constraint code: 1 mate, 2 to 4 align (planar, cylindrical, spherical), 5 connection, 6
    // insert.
    short kind = 0;
    Pick from, to;
    double offset = 0;
    short connection = 0;
    // Set by InsertTool alone, which puts the ids of its first two picked faces here; 0 for the
    // other constraints.
    double d6 = 0, d7 = 0;
    std::string undoName;
    bool quickBar = false;
};

// Links the new assembly solid to the moving solid and to the fixed solid's history, inserts and
// regenerates it; one undo command on success. A failed regeneration leaves it unlinked and
// delete-pending, with no undo command.
AssemblyClass* CreateAssembly(SolidClass* moving, SolidClass* fixed, NewConstraint const& c) {
    if (!moving || !fixed || !thelist) return nullptr;
    auto* a = new (std::nothrow) AssemblyClass;
    if (!a) return nullptr;
    a->SetAsmType(c.kind);
    a->SetFromFace(c.from.id, c.from.u, c.from.v);
    a->SetToFace(c.to.id, c.to.u, c.to.v);
    a->SetOffset(c.offset);
    a->SetConnection(c.connection);
    a->data.D6 = c.d6;
    a->data.D7 = c.d7;
    // The fixed side is linked through its history container, so the constraint hangs on the
    // solid's history; a solid without a container stands for itself.
    SolidClass* container = SOLIDU_GetHistoryContainer(fixed, 1);
    if (!container) container = fixed;
    if (!thelist->Insert(a)) {
        // The list did not take the solid, so it is still owned here and must be deleted. After a
        // successful Insert it may no longer be deleted directly, which is why the failure path
        // below flags it instead.
        delete a;
        return nullptr;
    }
    LINK_AddPCLink(moving, a, LINK_ASSEMBLY, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(container, a, LINK_ASSEMBLY, 0, LINK_CLASS_NORMAL);
    // The links must be in place before this call, as they are what ties the new solid to the two
    // it is built from.
    if (!a->Regen()) {
        LINK_RemoveLinks(a, 0, 0);
        a->m_flags.SetDeleted(2);
        return nullptr;
    }
    moving->DrawAllWindows(kDrawErase);
    ENTU_CopyLayerFonts(moving, a);
    // Both records go into one list, so a single undo removes the assembly solid and gives the
    // moving solid back its earlier flags.
    if (undo) {
        undo->InitList(c.undoName.c_str(), 0);
        a->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        moving->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
        undo->CloseList();
    } else {
        // With no undo object the call carrying UNDO_FLG_CONSUME is not made, so the flag is set
        // on the moving solid directly.
        moving->m_flags.membership = 1;
    }
    a->DrawAllWindows(kDrawNormal);
    // Asked for by the tools that load the offset field; ConnectionTool does not load it and
    // leaves this off.
    if (c.quickBar) QBAR_Hilite(a);
    return a;
}

// Moves an entity once: an instance takes the matrix into its own, anything else is modified.
void Apply(EntData* e, Matrix4 const& m) {
    if (INST_IsInstance(e)) {
        // INST_ModifyInstance wants a pointer to a non-const matrix, hence the copy. The Regen
        // after it brings the instance's geometry in line with its new matrix, so that a later
        // face query sees the moved position.
        Matrix4 mm = m;
        INST_ModifyInstance(e, &mm);
        e->Regen();
    } else {
        e->Modify(2, m, nullptr);
    }
}

// The entity that a one-time move moves: a new instance of the solid (an instance itself when
// it needs none); null when there is none.
SolidClass* MovedEntity(SolidClass* a) {
    // Call this with an undo list already open, as MoveMate and MoveAlign do: when the solid is
    // itself the instance to move, its data is recorded here, before the caller changes its
    // matrix.
    EntData* out = nullptr;
    INST_GetNewInstance(a, &out, Matrix4(), 1, 1, a->m_flags.subtype != kSolidInstance ? 1 : 0);
    if (out == a && undo) a->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    // A new instance's body carries its parent's face ids only once regenerated, and the picked
    // faces are named by those ids.
    if (out && out != a) out->Regen();
    return dynamic_cast<SolidClass*>(out);
}

// The mate without a constraint: the moving face turned to face the fixed one and laid on it
// at the offset.
void MoveMate(Pick const& a, Pick const& b, double offset) {
    if (undo) undo->InitList(SS_Text(kStr3339_Mate).c_str(), 0);
    if (SolidClass* e = MovedEntity(a.solid)) {
        e->DrawAllWindows(kDrawErase);
        Pt3D pA, nA, pB, nB;
        if (GEI_SolidPtNorm(e, a.id, a.u, a.v, &pA, &nA) &&
            GEI_SolidPtNorm(b.solid, b.id, b.u, b.v, &pB, &nB)) {
            // The dot product measures the angle only for unit vectors, so both normals are
            // normalized before the comparison.
            nA.normalize();
            nB.normalize();
            // Mated faces look at each other, so their normals must be opposite: the turn is
            // skipped when the dot product is already at or below -0.99999. Otherwise the reversed
            // moving normal is turned onto the fixed one.
            if (Dot(nA, nB) > -kParallel)
                Apply(e, ASSEMBLY_TurnAbout(e->GetCG(), Times(nA, -1), nB));
            // Turning about the centre of gravity has shifted the picked point, so it is read
            // again before the distance is measured.
            if (GEI_SolidPtNorm(e, a.id, a.u, a.v, &pA, &nA)) {
                const Pt3D on = V3ProjPtPlane(pA, nB, pB);
                // The move runs along the fixed normal and leaves the position within the plane
                // alone. With the fixed plane at z = 0, normal (0,0,1), offset 2 and the point at
                // (5,5,9), `on` is (5,5,0) and the translation (0,0,-9) + (0,0,2) = (0,0,-7), so
                // the point ends at z = 2.
                Apply(e, ASSEMBLY_Translation((on - pA) + Times(nB, offset)));
            }
        }
        e->Regen();
        e->DrawAllWindows(kDrawNormal);
    }
    // Reached whether or not there was an entity to move, so each InitList above is matched by a
    // close.
    if (undo) undo->CloseList();
}

// The align without a constraint, by face kind.
void MoveAlign(Pick const& a, Pick const& b, long kind) {
    if (undo) undo->InitList(SS_Text(kStr3343_Align).c_str(), 0);
    if (SolidClass* e = MovedEntity(a.solid)) {
        e->DrawAllWindows(kDrawErase);
        if (kind == 2) {
            Pt3D oA, aA, oB, aB;
            if (GEI_GetFaceType(e, a.id, &oA, &aA, nullptr, nullptr, nullptr) == 2 &&
                GEI_GetFaceType(b.solid, b.id, &oB, &aB, nullptr, nullptr, nullptr) == 2) {
                aA.normalize();
                aB.normalize();
                // An axis has no preferred sense, so the moving one is reversed if needed and the
                // solid turns by at most 90 degrees. For (0,0,-1) against (0,0,1) the product
                // becomes 1 after the reversal and no turn is made.
                if (Dot(aA, aB) < 0) aA = Times(aA, -1);
                if (Dot(aA, aB) < kParallel) Apply(e, ASSEMBLY_TurnAbout(e->GetCG(), aA, aB));
                if (GEI_GetFaceType(e, a.id, &oA, &aA, nullptr, nullptr, nullptr) == 2) {
                    Pt3D foot;
                    // The nearest point on the fixed axis is the target, which keeps the position
                    // along the axis. With the fixed axis on z and the moving origin at (3,4,7),
                    // the foot is (0,0,7) and the move (-3,-4,0).
                    V3ProjPtToLine(oA, oB, oB + aB, &foot);
                    Apply(e, ASSEMBLY_Translation(foot - oA));
                }
            }
        } else if (kind == 1) {
            Pt3D pA, nA, pB, nB;
            if (GEI_SolidPtNorm(e, a.id, a.u, a.v, &pA, &nA) &&
                GEI_SolidPtNorm(b.solid, b.id, b.u, b.v, &pB, &nB)) {
                nA.normalize();
                nB.normalize();
                // Unlike the mate, aligned planes end with their normals pointing the same way.
                if (Dot(nA, nB) < kParallel) Apply(e, ASSEMBLY_TurnAbout(e->GetCG(), nA, nB));
                if (GEI_SolidPtNorm(e, a.id, a.u, a.v, &pA, &nA))
                    Apply(e, ASSEMBLY_Translation(V3ProjPtPlane(pA, nB, pB) - pA));
            }
        } else if (kind == 3) {
            // Spheres need no turn; bringing the centres together is enough.
            Pt3D cA, cB;
            if (GEI_GetFaceType(e, a.id, &cA, nullptr, nullptr, nullptr, nullptr) == 3 &&
                GEI_GetFaceType(b.solid, b.id, &cB, nullptr, nullptr, nullptr, nullptr) == 3)
                Apply(e, ASSEMBLY_Translation(cB - cA));
        }
        e->Regen();
        e->DrawAllWindows(kDrawNormal);
    }
    if (undo) undo->CloseList();
}

// While on, the hook lets AssemblyOptions change assemblyOpt in the middle of a pick. Each tool
// that turns it on must turn it off when it ends, or Alt would go on calling it in other tools.
void OptionHook(bool on) {
    if (globals) globals->SetExecuteWhenOptionHit(on ? &AssemblyOptions : nullptr);
}

// Option 0: two solids and a point on each; the points' connection codes.
void ConnectionTool() {
    while (!NewOption) {
        Pick first, second;
        Pt3D p1, p2;
        PickResult r = PickSolid(kStr3023_ConnectionPickSolidTo, false, &first);
        if (r == kLeave) break;
        // Anything unusable starts the round again from the first solid, with fresh Picks, rather
        // than repeating the single prompt.
        if (r == kNothing || !GetPoint(kStr3024_ConnectionGiveItsConnection, &p1)) continue;
        r = PickSolid(kStr3025_ConnectionPickSolidTo, false, &second);
        if (r == kLeave) break;
        if (r == kNothing || SameSolidCheck(first.solid, second.solid)) continue;
        if (!GetPoint(kStr3026_ConnectionGivePointTo, &p2)) continue;
        NewConstraint c;
        c.kind = 5;
        c.connection = 1;
        c.undoName = SS_Text(kStr3337_Connection);
        // A point on no edge may be a sphere's centre; a whole-solid pick may name no face,
        // then the face nearest the point is the one.
        auto code = [](Pick const& pick, Pt3D const& point, Pick* side) {
            long id = -1;
            double u = 0, v = 0;
            long face = pick.id;
            if (face <= 0) {
                Pt3D foot;
                double fu = 0, fv = 0;
                face = -1;
                GEI_FindClosestPoint(pick.solid, point, &foot, &fu, &fv, &face);
            }
            // The edge-based connection is tried first, and the sphere lookup with the face found
            // above runs if that fails. `side` is written on success alone.
            if (!GetConnection(pick.solid, point, &id, &u, &v) &&
                !GetSphereConnection(pick.solid, point, face, &id, &u, &v))
                return false;
            *side = Pick{pick.solid, id, u, v};
            return true;
        };
        const bool found = code(first, p1, &c.from) && code(second, p2, &c.to);
        if (!found) {
            Alert(kStr3333_NoConnectionPointWas, kStr3334_Connection);
            continue;
        }
        CreateAssembly(first.solid, second.solid, c);
    }
}

// Option 3: the moving cylinder, the fixed cylinder, then a planar face on each solid.
void InsertTool() {
    OffsetLoadQB();
    while (!NewOption) {
        Pick f1, f2, f3, f4;
        PickResult r = PickSolid(kStr3029_InsertPickCylinderOf, true, &f1);
        if (r == kLeave) break;
        // Once a pick is refused the remaining prompts are skipped and the round starts over. The
        // check functions show their own alerts, so nothing further is reported here.
        bool refused = r == kNothing || !CheckValidAlignFaces(f1.solid, f1.id, 0, 1);
        if (!refused) {
            r = PickSolid(kStr3030_InsertPickCylinderTo, true, &f2);
            if (r == kLeave) break;
            refused = r == kNothing || !CheckValidAlignFaces(f2.solid, f2.id, 2, 2) ||
                      SameSolidCheck(f1.solid, f2.solid);
        }
        if (!refused) {
            r = PickSolid(kStr3031_InsertPickPlanarFace, true, &f3);
            if (r == kLeave) break;
            // IsSameSolidCheck answers 0 when the solids are the same, the reverse of
            // SameSolidCheck: the planar face must lie on the solid picked in the matching first
            // step.
            refused = r == kNothing || !CheckValidMateFaceInfo(f3.solid, f3.id) ||
                      IsSameSolidCheck(f1.solid, f3.solid);
        }
        if (!refused) {
            r = PickSolid(kStr3032_InsertPickPlanarFace, true, &f4);
            if (r == kLeave) break;
            refused = r == kNothing || !CheckValidMateFaceInfo(f4.solid, f4.id) ||
                      IsSameSolidCheck(f2.solid, f4.solid);
        }
        if (refused) {
            if (ASpopup) ASpopup->CheckNewOption();
            continue;
        }
        NewConstraint c;
        c.kind = 6;
        // The planar faces serve as the from and to sides; the first two faces travel as plain ids
        // in D6 and D7, stored as doubles.
        c.from = f3;
        c.to = f4;
        c.offset = STORE_Families().solids.gAssemblyOffset;
        c.d6 = static_cast<double>(f1.id);
        c.d7 = static_cast<double>(f2.id);
        c.undoName = "UNDO Insert";
        c.quickBar = true;
        CreateAssembly(f1.solid, f2.solid, c);
    }
    QBAR_Activate(nullptr, 1);
    if (ASpopup) ASpopup->CheckNewOption();
}

} // namespace

void ASSEMBLY_menu() {
    auto* p = new (std::nothrow) PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 100, 100);
    if (!p) return;
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(kMenuId);
    // The order of the items is the option number that ASSEMBLY_uio switches on, from 0 for
    // Connection to 3 for Insert; reordering one means reordering the other.
    static constexpr struct {
        short picture, label, help;
        const char* name;
    } kItems[] = {{218, 3345, 3346, "Connection"},
                  {216, 3347, 3348, "Mate"},
                  {217, 3349, 3350, "Align"},
                  {219, 3351, 3352, "Insert"}};
    for (auto const& item : kItems)
        p->AddItemPict(item.picture, SS_Text(static_cast<unsigned>(item.label)),
                       SS_Text(static_cast<unsigned>(item.help)), item.name);
    p->SetName(SS_Text(kStr3156_Assembly));
    p->SetKeyName("Assembly:");
    if (!p->Create(0)) {
        delete p;
        return;
    }
    // Set once the window exists, so a failed creation leaves the pointer as it was and users of
    // it test for null. The window starts hidden in its input slot.
    ASpopup = p;
    if (globals) {
        globals->SetInputWinId(kAssemblySlot, p->GetWindowID());
        globals->HideInputWin(kAssemblySlot);
    }
}

// A tool can return with NewOption still clear, for example after a refused face in mate or align;
// the loop then reads the popup again and re-enters the chosen tool. With no popup, option 0, the
// connection tool, runs.
void ASSEMBLY_uio() {
    while (!NewOption) {
        short option = 0, sub = 0;
        if (ASpopup) ASpopup->GetCurOption(&option, &sub);
        switch (option) {
        case 0:
            ConnectionTool();
            break;
        case 1:
            ASSEMBLY_MateUIO();
            break;
        case 2:
            ASSEMBLY_AlignUIO();
            break;
        case 3:
            InsertTool();
            break;
        default:
            EVT_NotImplementedYet();
            break;
        }
        if (ASpopup) ASpopup->CheckNewOption();
    }
}

void ASSEMBLY_MateUIO() {
    OffsetLoadQB();
    OptionHook(true);
    // Each start begins in constraint mode, whatever an earlier tool left behind.
    STORE_Families().solids.assemblyOpt = 0;
    while (!NewOption) {
        Pick a, b;
        PickResult r = PickSolid(kStr3021_MatePickFaceOf, true, &a);
        if (r == kLeave) break;
        if (r == kNothing) continue;
        if (!CheckValidMateFaceInfo(a.solid, a.id)) break;
        r = PickSolid(kStr3022_MatePickFaceTo, true, &b);
        if (r == kLeave) break;
        if (r == kNothing) continue;
        if (!CheckValidMateFaceInfo(b.solid, b.id) || SameSolidCheck(a.solid, b.solid)) break;
        // The quick bar handed the offset over in inches.
        const double offset = STORE_Families().solids.gAssemblyOffset;
        // The mode is looked at after the second pick, so the state of Alt at that moment decides,
        // not its state when the tool began.
        if (STORE_Families().solids.assemblyOpt == 1) {
            MoveMate(a, b, offset);
            continue;
        }
        NewConstraint c;
        c.kind = 1;
        c.from = a;
        c.to = b;
        c.offset = offset;
        c.undoName = SS_Text(kStr3339_Mate);
        c.quickBar = true;
        CreateAssembly(a.solid, b.solid, c);
    }
    OptionHook(false);
    QBAR_Activate(nullptr, 1);
}

void ASSEMBLY_AlignUIO() {
    OffsetLoadQB();
    OptionHook(true);
    STORE_Families().solids.assemblyOpt = 0;
    while (!NewOption) {
        Pick a, b;
        PickResult r = PickSolid(kStr3027_AlignPickFaceOf, true, &a);
        if (r == kLeave) break;
        if (r == kNothing) continue;
        // The kind of the first face is kept, because the second face must match it and it selects
        // the sort of align to make.
        const long kind = CheckValidAlignFaces(a.solid, a.id, 0, 1);
        if (!kind) break;
        r = PickSolid(kStr3028_AlignPickFaceTo, true, &b);
        if (r == kLeave) break;
        if (r == kNothing) continue;
        if (!CheckValidAlignFaces(b.solid, b.id, kind, 2) || SameSolidCheck(a.solid, b.solid))
            break;
        if (STORE_Families().solids.assemblyOpt == 1)
            MoveAlign(a, b, kind);
        else
            MakeAlignObj(a.solid, b.solid, a.id, a.u, a.v, b.id, b.u, b.v, kind);
    }
    QBAR_Activate(nullptr, 1);
    OptionHook(false);
}

short MakeAlignObj(SolidClass* moving, SolidClass* fixed, long fromId, double u1, double w1,
                   long toId, double u2, double w2, long kind) {
    if (kind < 1 || kind > 3) return 0;
    NewConstraint c;
    // Align kinds follow the mate's code 1, so a planar face (1) gives 2, a cylinder (2) gives 3
    // and a sphere (3) gives 4. The offset is not set and stays 0.
    c.kind = static_cast<short>(kind + 1);
    c.from = Pick{moving, fromId, u1, w1};
    c.to = Pick{fixed, toId, u2, w2};
    c.undoName = SS_Text(kStr3343_Align);
    c.quickBar = true;
    return CreateAssembly(moving, fixed, c) ? 1 : 0;
}

// Mode 1 accepts a first face of any of the three kinds and returns that kind; mode 2 also demands
// that it equal `kind`. If the first face was a cylinder (2) and the second is planar (1), mode 2
// alerts and returns 0. Any other mode returns 0 without a message.
short CheckValidAlignFaces(EntData* solid, long faceId, long kind, short mode) {
    const long found = FaceKind(solid, faceId);
    if (mode == 1) {
        if (found) return static_cast<short>(found);
        Alert(kStr3340_OnlyPlanarCylindricalAnd, kStr3341_Align);
        return 0;
    }
    if (mode == 2) {
        if (found && found == kind) return static_cast<short>(found);
        Alert(kStr3342_SecondFaceIsNot, kStr3341_Align);
        return 0;
    }
    return 0;
}

short CheckValidMateFaceInfo(EntData* solid, long faceId) {
    if (FaceKind(solid, faceId) == 1) return 1;
    Alert(kStr3335_FaceIsNotPlanar, kStr3336_Mate);
    return 0;
}

short SameSolidCheck(EntData* a, EntData* b) {
    if (a != b) return 0;
    Alert(kStr3331_BothPicksAreOn, kStr3332_Assembly);
    return 1;
}

// Nonzero means refused, as in SameSolidCheck, so callers can chain both with || among their
// refusal conditions.
short IsSameSolidCheck(EntData* a, EntData* b) {
    if (a == b) return 0;
    Alert(kStr3344_TwoPicksMustBe, kStr3332_Assembly);
    return 1;
}

void OffsetLoadQB() {
    char labels[1][255];
    std::snprintf(labels[0], sizeof labels[0], "%s", SS_Text(kStr222_Distance).c_str());
    const double value = STORE_Families().solids.gAssemblyOffset;
    const unsigned char type = QB_LENGTH;
    QBAR_Load(1, labels, &value, &type);
    QBAR_Activate(&AssemblyOffsetQB, 1);
}

// A nonzero flag stores the typed offset and stops there; with zero, the offset is also applied to
// the assembly solid the quick bar is modifying, if there is one.
void AssemblyOffsetQB(char fields[][255], const unsigned char*, unsigned char, short flag) {
    double typed = 0;
    // Text that is no number leaves the offset as it was.
    if (fields && std::sscanf(fields[0], "%lf", &typed) == 1)
        STORE_Families().solids.gAssemblyOffset = typed;
    if (flag) return;
    auto* a = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (a && a->m_flags.subtype == kSolidAssembly) {
        if (undo) undo->InitList(SS_Text(kStr3338_AssemblyOffset).c_str(), 1);
        a->DrawAllWindows(kDrawEraseOutline);
        // The data is recorded and the list closed before D1 changes, so the undo command holds
        // the old offset.
        a->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Only a command that holds the solid's data may be taken back.
        const bool recorded = undo && undo->CloseList() != 0;
        const double before = a->data.D1;
        a->data.D1 = STORE_Families().solids.gAssemblyOffset;
        if (a->Regen()) {
            a->DrawAllWindows(kDrawNormal);
        } else if (recorded) {
            // The solid cannot be rebuilt at the new offset, so the command just closed is undone
            // to restore it; without such a command an undo would take back some earlier step, and
            // D1 is put back by hand instead.
            UNDO_UndoCmd(1);
        } else {
            a->data.D1 = before;
        }
    }
    // Reloads the field from the stored offset, so text that could not be read is replaced by the
    // value in force.
    OffsetLoadQB();
}

short AssemblyOptions(short key) {
    // Without globals the state reads as 0, so a call with key 0 goes back to constraints.
    const int32_t state = globals ? globals->m_optionKey : 0;
    // Alt released (the call without a key): back to constraints.
    if (key == 0 && (state == 0 || state == -1)) {
        STORE_Families().solids.assemblyOpt = 0;
        PROMPT_Message(5, 0, "");
    } else if (state != lastOptionID) {
        lastOptionID = state;
        STORE_Families().solids.assemblyOpt = 1;
    }
    return 0;
}
