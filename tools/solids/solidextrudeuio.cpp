// The extrude, add-on and cut-out tools and their quick-bar handlers.

#include "tools/solids/solidextrudeuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidslots.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofile_select.h"
#include "tools/solids/soliduio_input.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// Returned by value, so a pointer taken with c_str() holds only to the end of the statement that
// makes the call. Pass it straight on, as the prompts and alerts here do, and keep no copy of it.
std::string Text(unsigned id) {
    return SS_Text(id);
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

void Prompt1(unsigned id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}

// When normalize fails, as for a vector without length, the result is the zero vector instead of a
// division by zero. Callers that need a direction test the length themselves before they build a
// solid.
Pt3D Unit(Pt3D v) {
    if (!v.normalize()) return Pt3D(0, 0, 0);
    return v;
}

// A surface entity used as profile counts as made for the extrusion, so its creation goes into the
// same undo step as the solid.
bool IsGenerated(const EntData* profile) {
    return profile && profile->m_flags.type == ENT_ASURF;
}

bool IsSketch(const EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSketch;
}

// Guards every read of the extrude slots from a solid that came from outside: null, deleted and
// foreign solids are refused, because the slots would give their data another meaning.
bool IsExtrudeFamily(const EntData* e) {
    if (!e || e->m_flags.type != ENT_SOLID || e->m_flags.deleted) return false;
    const unsigned char s = e->m_flags.subtype;
    return s == kSolidExtrude || s == kSolidAddOn || s == kSolidCutOut;
}

// Text is answered first and a surface is asked directly; whatever remains goes to the modeller,
// where face type 1 counts as planar. ExtrudePass asks for a normal only after this test succeeds.
bool Planar(EntData* profile) {
    if (profile && profile->m_flags.type == ENT_TEXT) return true; // it lies in its plane
    if (ASurfClass* s = ASURF_Cast(profile)) return s->IsPlanar();
    return GEI_GetFaceType(profile, -1, nullptr, nullptr, nullptr, nullptr, nullptr) == 1;
}

// Two clicked points with the tool cursor; false when fewer came.
bool TwoPoints(Pt3D* from, Pt3D* to) {
    // The outputs are written only on success, so after false the caller must not use them. A
    // pending NewOption counts as failure even when both points were clicked.
    EVT_SetLanrekCursor(87);
    Pt3D pts[2];
    long n = 2;
    short button = 0;
    EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
    // Reset ahead of the test below, so that the early return also leaves the normal cursor
    // behind.
    EVT_SetLanrekCursor(38);
    if (NewOption || n < 2) return false;
    *from = pts[0];
    *to = pts[1];
    return true;
}

// The five fields' labels and types.
constexpr short kLabels[5] = {kStr150_DX, kStr151_DY, kStr152_DZ, kStr236_Length, kStr1030_Taper};
// The order is shared with the labels, with the values given to LoadFields and with the field
// numbers in ExtrudeHandler: 0 to 2 are the vector, 3 the length, 4 the draft. Moving one entry
// means changing all of them.
constexpr unsigned char kTypes[5] = {QB_VECTOR_X, QB_VECTOR_Y, QB_VECTOR_Z, QB_LENGTH, QB_ANGLE};

// Fills the bar without touching its handler, so it can be called from inside a handler to show
// corrected values. Labels longer than 254 characters are cut.
void LoadFields(double const values[5]) {
    char labels[5][255] = {};
    for (int i = 0; i < 5; ++i)
        std::snprintf(labels[i], 255, "%s", Text(static_cast<unsigned>(kLabels[i])).c_str());
    QBAR_Load(5, labels, values, kTypes);
}

// With vectorReadOnly the indices of the three vector fields are handed over as well, while length
// and draft stay open. The extrude modes 1 and 4 use this because their direction comes from the
// profile's normal and not from the bar.
void Activate(QBAR_Callback handler, bool vectorReadOnly) {
    static constexpr int kVector[3] = {0, 1, 2};
    if (vectorReadOnly)
        QBAR_Activate(handler, kVector, 3, 1);
    else
        QBAR_Activate(handler, 1);
}

// A right angle in any half turn: a draft that cannot be made.
bool RightAngle(double draft) {
    // Whole half turns are taken off before comparing with 90. For 270, trunc(1.5) is 1 and 270 -
    // 180 - 90 gives 0, so it is refused; -90 is refused through fabs; 180 leaves -90, which is
    // far from 0 and passes.
    const double a = std::fabs(draft);
    return std::fabs(a - 180.0 * std::trunc(a / 180.0) - 90.0) < 1e-4;
}

// The last live entity of the list, when it is a solid: what the quick bar's extrusion made.
SolidClass* LastSolidOfList() {
    // Null for an empty list, and also when the last entity is deleted or no solid; the extrude
    // tool then keeps the solid it had.
    if (!thelist) return nullptr;
    EntListElement* el = thelist->GetLast();
    EntData* e = el ? el->Data() : nullptr;
    return e && e->m_flags.type == ENT_SOLID && !e->m_flags.deleted ? static_cast<SolidClass*>(e)
                                                                    : nullptr;
}

// For a solid that is already in the list: it is unlinked and marked deleted but not freed, since
// the list still holds it. A solid that Insert refused is deleted directly instead. The profile is
// cleaned up in both cases.
void Abandon(SolidClass* s, EntData* profile) {
    if (s) {
        LINK_RemoveLinks(s, 0, 0);
        s->m_flags.SetDeleted(2);
    }
    CleanUpProfile(profile);
}

// The quick-bar handler of the family: the draft setting and the undo text are the member's.
void ExtrudeHandler(char fields[][255], unsigned char field, short flag, double& draft,
                    short undoText) {
    // A missing field or one that does not start with a number counts as 0, so the checks below
    // also catch text that cannot be read.
    double v[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        if (!fields || std::sscanf(fields[i], "%lf", &v[i]) != 1) v[i] = 0;
    // The settings are taken over before any check, so a call with a nonzero flag, which returns
    // further down, still updates them. draft refers to the setting of the tool whose handler was
    // called.
    solids.gExtrudeDX = v[0];
    solids.gExtrudeDY = v[1];
    solids.gExtrudeDZ = v[2];
    solids.gDistance = v[3];
    draft = v[4];
    // The draft falls back to 0 in the setting, in the caller's text and in the bar, so that the
    // refused angle does not come back with the next confirmed field.
    if (RightAngle(draft)) {
        draft = v[4] = 0;
        if (fields) std::snprintf(fields[4], 255, "%lf", 0.0);
        LoadFields(v);
        SYS_AlertDialog(1, Text(kStr4125_ExtrusionCannotBeMade).c_str(),
                        Text(kStr1038_DraftAngle).c_str());
        return;
    }
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) {
        SYS_Beep(1);
        return;
    }
    // A zero length is an error only if the length was the field edited. After an edit of the
    // vector the old length is ignored and computed anew below.
    if (field == 3 && v[3] == 0) {
        SYS_Beep(1);
        return;
    }
    if (flag) return;
    const Pt3D vector(v[0], v[1], v[2]);
    // Editing length or draft keeps the typed length and takes only the direction from the vector;
    // editing the vector makes its own length count. With (0, 0, 10) and 25 typed as length, the
    // solid gets direction (0, 0, 1) and length 25. With DZ changed to 12 the length becomes 12,
    // whatever field 3 still says.
    const double length = field == 3 || field == 4 ? v[3] : vector.length();
    SolidClass* solid = gQBarEnt;
    if (!solid) solid = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(0));
    // Only the family's own solids take these values.
    if (solid && !IsExtrudeFamily(solid)) solid = nullptr;
    // Nothing to modify: the selection is extruded at once, but only while the extrude tool runs,
    // which is when gAutoExtrudeOk is set. Otherwise the values just stay as settings for the next
    // solid.
    if (!solid) {
        if (solids.gAutoExtrudeOk) {
            // AutoExtrudeFromSelects scales the unit vector by this setting, so it must be up to
            // date before the call.
            solids.gDistance = length;
            AutoExtrudeFromSelects(draft);
        }
        return;
    }
    // Erased before the slots change, while the solid still has the shape that is on the screen.
    solid->DrawAllWindows(kDrawEraseOutline);
    UndoCmd* recorded = nullptr;
    if (undo) {
        // Comparing the top command before and after shows whether the list really recorded
        // something. If not, recorded stays null and a failure below does not undo some earlier,
        // unrelated command. The data is saved before the slots are written, so that undoing
        // brings the old values back.
        UndoCmd* before = undo->TopUndoCmd();
        undo->InitList(Text(static_cast<unsigned>(undoText)).c_str(), 1);
        solid->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
        if (undo->TopUndoCmd() != before) recorded = undo->TopUndoCmd();
    }
    const Pt3D unit = Unit(vector);
    ExtrudeSlots slots(solid->data);
    // The slots refer into the solid's own data, so these assignments change the solid directly;
    // Regen then builds the body from them.
    solids.gDistance = slots.Length() = length;
    slots.Draft() = draft;
    slots.SetDirection(unit);
    short ok = solid->Regen() > 0 ? 1 : 0;
    if (ok) {
        // An inner step of a history: what follows it must follow too.
        if (solid->m_flags.membership) ok = LINKUIO_RegenAll(0) ? 1 : 0;
        solid->DrawAllWindows(kDrawInvalidate);
        // Reloaded so that vector and length agree again: after 25 was typed for (0, 0, 10) the
        // bar shows (0, 0, 25).
        QBLoadExtrudeVec(solids.gDistance * unit.x, solids.gDistance * unit.y,
                         solids.gDistance * unit.z, draft);
    }
    // Only the command just recorded is taken back.
    if (!ok && recorded && undo->TopUndoCmd() == recorded) {
        UNDO_UndoCmd(1);
        solid->DrawAllWindows(kDrawNormal);
    }
}

// What sets the add-on and the cut-out apart in the shared loop. draft points to the tool's
// setting instead of copying it, so a draft changed in the bar during the loop applies to the next
// feature.
struct AddOnOrCut {
    bool addOn;
    unsigned char subtype;
    short link;
    double* draft;
    QBAR_Callback handler;
    unsigned targetPrompt, profilePrompt, undoText;
};

// Builds the menu with one option, field 0, which ReadProtrudeType reads back. It is rebuilt on
// each pass of the add-on loop and therefore shows the kind now in force.
void ProtrudeOptionField() {
    if (!Prompt) return;
    Prompt->Open();
    Prompt->selected = static_cast<unsigned char>(solids.LastProtrudeSelect);
    Prompt->Add(kPromptOption, 0, 1, solids.gProtrudeType, 21, "",
                Text(kStr1044_KindOfExtrusion).c_str());
    Prompt->Close();
    Prompt->Draw();
}

// v starts at the present setting, so the kind stays as it is if the menu delivers nothing. Values
// outside 1 to 2 are ignored, and a fraction is cut off: 1.9 gives 1.
void ReadProtrudeType() {
    if (!Prompt) return;
    double v = solids.gProtrudeType;
    Prompt->Get(0, &v, nullptr);
    if (v >= 1 && v <= 2) solids.gProtrudeType = static_cast<unsigned char>(v);
}

// One pass picks the target solid, then the profile, then two points, and links a new solid to
// both. A pass that fails cleans up its profile and starts over; the loop ends when NewOption is
// set.
void FeatureLoop(AddOnOrCut const& tool) {
    QBLoadExtrudeVec(solids.gExtrudeDX, solids.gExtrudeDY, solids.gExtrudeDZ, *tool.draft);
    QBAR_SetCurrentEdit(3);
    Activate(tool.handler, false);
    SolidClass* last = nullptr;
    while (!NewOption) {
        if (tool.addOn) ProtrudeOptionField();
        SelectStruct request = ENTSEL_Filter();
        request.countWanted = 1;
        request.maxCount = 1;
        ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
        request.selectMark = 1;
        Prompt1(tool.targetPrompt);
        // Makes the solid of the previous pass the one that the quick bar edits while the tool
        // waits for the next target.
        if (last) QBAR_Hilite(last);
        if (!gSelect || !gSelect->GetSelect(request, 1, false) || gSelect->count < 1) {
            if (tool.addOn) DeselectAll();
            // The menu is looked at here too, since continue skips the look at the end of the
            // pass.
            if (tool.addOn) PromptMenuClass::CheckNewOption();
            continue;
        }
        auto* target = dynamic_cast<SolidClass*>(gSelect->records[0].entity);
        if (!target) continue;
        Prompt1(tool.profilePrompt);
        SelectStruct pick;
        EntData* profile = nullptr;
        long faceId = 0;
        if (!SelectProfile(&pick, &profile, &faceId, 1, 0)) {
            DeselectAll();
            if (tool.addOn) PromptMenuClass::CheckNewOption();
            continue;
        }
        kvoList sources;
        AddProfileLinks(profile, sources);
        // 0 means no termination face. One is looked up only for kind 2, and if none results the
        // prompt for the plain form is shown and the two points alone set the length.
        long termFace = 0;
        if (tool.addOn) {
            ReadProtrudeType();
            if (solids.gProtrudeType == 2) termFace = SOLID_GetTerminationFace(target, 2);
            Prompt1(termFace ? kStr1047_ClickTwoPointsFor : kStr1048_ClickTwoPointsFor);
        } else {
            Prompt1(kStr1053_ClickTwoPointsFor);
        }
        Pt3D from, to;
        const bool got = TwoPoints(&from, &to);
        const Pt3D vector = to - from;
        // Two equal points are refused like a missing one: a zero vector has no direction to
        // extrude along.
        if (!got || NewOption || vector.length() == 0) {
            CleanUpProfile(profile);
            DeselectAll();
            if (tool.addOn && !NewOption) PromptMenuClass::CheckNewOption();
            continue;
        }
        if (tool.addOn) DeselectAll();
        auto* s = new SolidClass();
        s->m_flags.SetSubType(tool.subtype);
        // These links are the only tie between the new solid and its target and profile, so they
        // must exist before Regen runs. The target is linked as a feature parent, the profile as a
        // normal one.
        LINK_AddPCLink(target, s, tool.link, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(profile, s, tool.link, 0, LINK_CLASS_NORMAL);
        // The target disappears now because the feature is to take its place. Every failure path
        // below has to draw it again.
        target->DrawAllWindows(kDrawErase);
        const Pt3D unit = Unit(vector);
        ExtrudeSlots slots(s->data);
        slots.Length() = vector.length();
        slots.Draft() = *tool.draft;
        slots.SetDirection(unit);
        if (tool.addOn) slots.TerminationFace() = termFace;
        slots.DirectionKind() = 4;
        // Not in the list, so the solid is still owned here: unlink it first, then delete it.
        if (!thelist || !thelist->Insert(s)) {
            target->DrawAllWindows(kDrawNormal);
            LINK_RemoveLinks(s, 0, 0);
            delete s;
            CleanUpProfile(profile);
            continue;
        }
        if (s->Regen() > 0 && s->data.Body) {
            // Consuming the target, creating the feature and creating a generated profile go into
            // one list, so a single undo takes back the whole step.
            if (undo) undo->InitList(Text(tool.undoText).c_str(), 1);
            SOLIDU_PushDownLinksFonts(target, s);
            target->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            // Without an undo manager the target is marked by hand as an inner step of the
            // history; otherwise it would remain as a solid of its own beside the feature.
            if (!undo) target->m_flags.membership = 1;
            s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            // A generated profile goes and comes back with its solid.
            if (IsGenerated(profile)) profile->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            if (undo) undo->CloseList();
            // The faces the feature made are drawn selected.
            s->SetSelectFaces();
            s->DrawAllWindows(kDrawNormal);
            // Read back from the slots after Regen, so that the settings and the bar show what the
            // solid now holds rather than what was clicked.
            solids.gDistance = slots.Length();
            *tool.draft = slots.Draft();
            QBLoadExtrudeVec(slots.Length() * unit.x, slots.Length() * unit.y,
                             slots.Length() * unit.z, slots.Draft());
            last = s;
        } else {
            target->DrawAllWindows(kDrawNormal);
            Abandon(s, profile);
            // With no last solid the next pass highlights nothing, and the bar is not pointed at
            // the abandoned one.
            last = nullptr;
        }
        DeselectAll();
        if (tool.addOn) {
            ReadProtrudeType();
            PromptMenuClass::CheckNewOption();
        }
    }
    if (tool.addOn && Prompt) Prompt->Remove();
    // The handler is taken off the bar so that it is not called for this tool after the loop has
    // ended.
    QBAR_Activate(nullptr, 1);
}

} // namespace

// The length is derived from the vector and overwrites gDistance: (3, 4, 0) gives 5. The draft
// goes to the bar only; the draft setting of the tool concerned is left to the caller.
void QBLoadExtrudeVec(double x, double y, double z, double draftAngle) {
    solids.gExtrudeDX = x;
    solids.gExtrudeDY = y;
    solids.gExtrudeDZ = z;
    solids.gDistance = Pt3D(x, y, z).length();
    const double values[5] = {x, y, z, solids.gDistance, draftAngle};
    LoadFields(values);
}

// The caller owns the result until it is inserted into the list, and still has to set the
// direction kind and the profile link. A zero vector is not refused here: it gives length 0 and a
// zero direction.
void CreateSolidExtrudeVec(SolidClass** solid, long faceId, Pt3D vector) {
    (void)faceId;
    if (!solid) return;
    *solid = new (std::nothrow) SolidClass();
    if (!*solid) return;
    SolidClass* s = *solid;
    s->m_flags.SetSubType(kSolidExtrude);
    ExtrudeSlots slots(s->data);
    slots.Length() = vector.length();
    slots.Draft() = solids.gExtrudeDraftAngle;
    slots.TerminationFace() = 0;
    slots.SetDirection(Unit(vector));
}

void AutoExtrudeFromSelects(double draftAngle) {
    // Returning silently leaves NewOption alone, so the tool that is waiting simply goes on.
    if (ENTSEL_GetFlagCount(1) < 1 || !thelist) return;
    EntData* profile = nullptr;
    long faceId = 0;
    if (!BuildProfile(&profile, &faceId, 0, 0)) return;
    // The bar's vector gives the direction and gDistance the length: (0, 0, 10) with a distance of
    // 25 becomes (0, 0, 25).
    Pt3D vector = Unit(Pt3D(solids.gExtrudeDX, solids.gExtrudeDY, solids.gExtrudeDZ));
    vector =
        Pt3D(vector.x * solids.gDistance, vector.y * solids.gDistance, vector.z * solids.gDistance);
    SolidClass* s = nullptr;
    CreateSolidExtrudeVec(&s, 0, vector);
    if (!s) {
        CleanUpProfile(profile);
        return;
    }
    ExtrudeSlots(s->data).DirectionKind() = 1;
    LINK_AddPCLink(profile, s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    if (!thelist->Insert(s)) {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        CleanUpProfile(profile);
        return;
    }
    if (s->Regen() <= 0 || !s->data.Body) {
        Abandon(s, profile);
        return;
    }
    kvoList sources;
    AddProfileLinks(profile, sources);
    if (undo) undo->InitList(Text(kStr1031_NewExtrusion).c_str(), 1);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (IsGenerated(profile)) profile->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    s->DrawAllWindows(kDrawNormal);
    if (undo) undo->CloseList();
    QBLoadExtrudeVec(vector.x, vector.y, vector.z, draftAngle);
    QBAR_Hilite(s);
    // Wakes the extrude tool out of its pick or point input. A pass in progress sees a nonzero
    // NewOption and gives up its own profile; SolidExtrudeVecUIO then takes the list's last solid
    // and clears the flag.
    NewOption = 66;
}

namespace {

// One pass of the extrude tool after its profile was built: the direction, the termination,
// the solid and its undo step. The solid made, or null.
SolidClass* ExtrudePass(short mode, EntData* profile, long faceId) {
    // Modes 1 and 4 ask for no points: direction comes from the profile and length from the bar.
    // Modes 2 and 3 take both from two clicked points.
    const bool alongNormal = mode == 1 || mode == 4;
    kvoList sources;
    AddProfileLinks(profile, sources);
    Pt3D direction(1, 0, 0);
    Pt3D normal(0, 0, 0);
    // Stays false for a profile that is not planar. In modes 1 and 4 the direction is then the x
    // axis set above, and in mode 2 the check against the normal is left out.
    const bool hasNormal = Planar(profile) && GEOMU_NormFromEntity(profile, &normal);
    if (alongNormal) {
        if (hasNormal) direction = Unit(normal);
        direction = Pt3D(direction.x * solids.gDistance, direction.y * solids.gDistance,
                         direction.z * solids.gDistance);
    } else {
        Prompt1(kStr1036_ClickStartAndEnd);
        // While the vector is asked for, a length confirmed in the bar extrudes this profile
        // along the bar's vector, not the solid made last.
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        Pt3D from, to;
        const bool got = TwoPoints(&from, &to);
        direction = to - from;
        if (!got || NewOption) {
            CleanUpProfile(profile);
            DeselectAll();
            return nullptr;
        }
    }
    // A pick of nothing in mode 3 is no error: term stays null, no second link is made and the
    // extrusion keeps the length of the clicked vector.
    EntData* term = nullptr;
    long termFace = 0;
    if (mode == 3) {
        SelectStruct upTo = ENTSEL_Filter();
        ENTSEL_SetMask(upTo.typeMask, ENT_SOLID, 3);
        ENTSEL_SetMask(upTo.typeMask, ENT_ASURF, 1);
        upTo.countWanted = 1;
        upTo.pickFlags = 4;
        Prompt1(kStr4747_SelectSolidOrSurface);
        const short sel = gSelect ? gSelect->GetSelect(upTo, 1, false) : 0;
        if (sel && gSelect->count > 0) {
            SelectInfoStruct const& r = gSelect->records[0];
            term = r.entity;
            termFace = r.pickCount > 0 && r.pickIds ? r.pickIds[0] : 0;
        }
        if (NewOption) {
            CleanUpProfile(profile);
            DeselectAll();
            return nullptr;
        }
    }
    if (mode == 2) {
        // Both vectors have unit length, so the dot product is the cosine between direction and
        // normal. Near 0 the direction lies in the profile's plane and sweeps no volume: normal
        // (0, 0, 1) with vector (5, 0, 0) gives 0 and is refused.
        const Pt3D unit = Unit(direction), n = Unit(normal);
        const double dot = unit.x * n.x + unit.y * n.y + unit.z * n.z;
        if (direction.length() < 1e-4 || (hasNormal && std::fabs(dot) < 1e-4)) {
            SYS_AlertDialog(1, Text(kStr4125_ExtrusionCannotBeMade).c_str(),
                            Text(kStr1_Extrude).c_str());
            CleanUpProfile(profile);
            DeselectAll();
            return nullptr;
        }
    }
    SolidClass* s = nullptr;
    CreateSolidExtrudeVec(&s, faceId, direction);
    if (!s) {
        CleanUpProfile(profile);
        return nullptr;
    }
    // Must come before the length slot is filled from gDistance. In the normal modes the direction
    // was itself scaled by gDistance, so nothing has to change.
    if (!alongNormal) solids.gDistance = direction.length();
    ExtrudeSlots slots(s->data);
    // Kept in the solid because SOLIDCRVUIO_Quickbar reads it later to decide whether the vector
    // fields may be edited.
    slots.Mode() = mode;
    slots.Length() = solids.gDistance;
    slots.DirectionKind() = 1;
    LINK_AddPCLink(profile, s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    if (term) {
        LINK_AddPCLink(term, s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
        // The regeneration stops at the face only when it knows which one.
        slots.StopFace() = static_cast<double>(termFace);
    }
    if (!thelist || !thelist->Insert(s)) {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        CleanUpProfile(profile);
        return nullptr;
    }
    if (s->Regen() <= 0 || !s->data.Body) {
        Abandon(s, profile);
        DeselectAll();
        return nullptr;
    }
    if (undo) undo->InitList(Text(kStr1031_NewExtrusion).c_str(), 1);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // A sketch is only taken off the screen and remains in the model; a generated surface joins
    // the undo step. Other profiles are left as they are.
    if (IsSketch(profile))
        profile->DrawAllWindows(kDrawErase);
    else if (IsGenerated(profile))
        profile->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    s->DrawAllWindows(kDrawNormal);
    if (undo) undo->CloseList();
    QBLoadExtrudeVec(direction.x, direction.y, direction.z, solids.gExtrudeDraftAngle);
    // The picked curves would otherwise be taken again as the next pass's selection.
    DeselectAll();
    return s;
}

} // namespace

void SolidExtrudeVecUIO(short mode) {
    static constexpr unsigned kPrompts[5] = {
        0, kStr5217_SelectProfileToExtrude, kStr1035_SelectProfileToExtrude,
        kStr5218_SelectProfileToExtrude, kStr5219_SelectProfileToExtrude};
    // An unknown mode becomes 2, the two-point form. This also keeps the index into the prompts,
    // whose entry 0 is a filler, within range.
    if (mode < 1 || mode > 4) mode = 2;
    QBLoadExtrudeVec(solids.gExtrudeDX, solids.gExtrudeDY, solids.gExtrudeDZ,
                     solids.gExtrudeDraftAngle);
    QBAR_SetCurrentEdit(3);
    Activate(QBExtrusion, mode == 1 || mode == 4);
    // Allows ExtrudeHandler to extrude the selection when no solid is there to modify. It is
    // cleared after the loop, so outside this tool the same input only changes settings.
    solids.gAutoExtrudeOk = 1;
    SolidClass* last = nullptr;
    while (!NewOption) {
        Prompt1(kPrompts[mode]);
        if (last) QBAR_Hilite(last);
        SelectStruct request;
        EntData* profile = nullptr;
        long faceId = 0;
        bool built = SelectProfile(&request, &profile, &faceId, 1, 1) != 0;
        if (!built) DeselectAll();
        // A draft needs a plane to start from.
        if (built && solids.gExtrudeDraftAngle != 0 && gSelect && gSelect->count > 0) {
            EntData* first = gSelect->records[0].entity;
            if (first && (first->m_flags.type == ENT_SOLID || first->m_flags.type == ENT_ASURF) &&
                GEI_GetFaceType(first, faceId, nullptr, nullptr, nullptr, nullptr, nullptr) > 1) {
                SYS_AlertDialog(1, Text(kStr2046_DraftNeedsPlanarFace).c_str(),
                                Text(kStr1038_DraftAngle).c_str());
                CleanUpProfile(profile);
                DeselectAll();
                built = false;
            }
        }
        if (built) last = ExtrudePass(mode, profile, faceId);
        // The quick bar extruded the selection while the tool waited: that solid is the last.
        if (NewOption == 66) {
            if (SolidClass* made = LastSolidOfList()) last = made;
            // 66 is a message to this loop and no new tool; left standing, it would end the loop.
            NewOption = 0;
        }
    }
    solids.gAutoExtrudeOk = 0;
    QBAR_Activate(nullptr, 1);
}

// The three numbers at the end are text ids in the order of the struct: target prompt, profile
// prompt, undo text.
void SolidAddOnUIO() {
    FeatureLoop(
        {true, kSolidAddOn, LINK_SOLID_ADDON, &solids.gAddOnDraftAngle, QBAddOn, 1045, 1046, 1049});
}

void SolidCutOutUIO() {
    FeatureLoop({false, kSolidCutOut, LINK_SOLID_CUTOUT, &solids.gCutOutDraftAngle, QBCutOut, 1051,
                 1052, 1050});
}

// The three handlers differ only in the draft setting they write and in the undo text; the vector
// and the length are shared by all three tools.
void QBExtrusion(char fields[][255], unsigned char const*, unsigned char field, short flag) {
    ExtrudeHandler(fields, field, flag, solids.gExtrudeDraftAngle, kStr1034_ChangeExtrusion);
}
void QBAddOn(char fields[][255], unsigned char const*, unsigned char field, short flag) {
    ExtrudeHandler(fields, field, flag, solids.gAddOnDraftAngle, kStr1033_ChangeAddOn);
}
void QBCutOut(char fields[][255], unsigned char const*, unsigned char field, short flag) {
    ExtrudeHandler(fields, field, flag, solids.gCutOutDraftAngle, kStr1032_ChangeCutOut);
}

void SOLIDCRVUIO_Quickbar(EntData* e) {
    auto* s = dynamic_cast<SolidClass*>(e);
    // The cast gives null for a null entity or one that is no solid, and the family test refuses
    // null as well.
    if (!IsExtrudeFamily(s)) return;
    const ExtrudeSlots slots(s->data);
    const double d1 = slots.Length(), d2 = slots.Draft();
    const Pt3D along = slots.Direction();
    solids.gDistance = d1;
    switch (s->m_flags.subtype) {
    case kSolidExtrude:
        solids.gExtrudeDraftAngle = d2;
        // The bar shows the whole vector, while the solid stores length and unit direction apart:
        // length 10 along (0, 0, 1) is shown as (0, 0, 10).
        QBLoadExtrudeVec(d1 * along.x, d1 * along.y, d1 * along.z, d2);
        Activate(QBExtrusion, slots.Mode() == 1 || slots.Mode() == 4);
        break;
    case kSolidAddOn:
        solids.gAddOnDraftAngle = d2;
        QBLoadExtrudeVec(d1 * along.x, d1 * along.y, d1 * along.z, d2);
        Activate(QBAddOn, false);
        break;
    default:
        solids.gCutOutDraftAngle = d2;
        QBLoadExtrudeVec(d1 * along.x, d1 * along.y, d1 * along.z, d2);
        Activate(QBCutOut, false);
        break;
    }
    QBAR_SetCurrentEdit(3);
    // From here on ExtrudeHandler changes this solid, because it looks at gQBarEnt before it asks
    // the bar for an entity.
    gQBarEnt = s;
}
