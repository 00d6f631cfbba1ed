// The pattern the primitive tools share: first-use sizes, mode buttons, quick-bar fields, point
// input and the undo command of each new or changed solid.

#include "tools/solids/primitiveuio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/soliduio_input.h"

#include <cstdio>

namespace primuio {

namespace {

// Whether the open edit's undo command holds a record: only then may a failed regeneration take
// it back (an empty command is dropped, and taking back would undo an older one).
bool gEditRecorded = false;

// Tells an event source that has run out from a user who gave no point. Without a source the
// answer is false.
bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

} // namespace

std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}

double FirstUseLength() {
    // Two unit codes get a start size converted from that unit, 10 for code 4 and 1 for code 5;
    // otherwise 1.0 is used as it is.
    switch (UNIT_GetDefUnits()) {
    case 4:
        return UNIT_ConvertFrom(10.0, 4);
    case 5:
        return UNIT_ConvertFrom(1.0, 5);
    default:
        return 1.0;
    }
}

Pt3D Origin() {
    return cp ? cp->CurLoc() : Pt3D(0, 0, 0);
}

Pt3D ToLocal(Pt3D const& p) {
    // The result starts as a copy of the input, so without a work plane local and model
    // coordinates are the same. The three functions below do likewise.
    Pt3D l = p;
    if (cp) cp->ModToLocal(p, l);
    return l;
}
Pt3D ToModel(Pt3D const& p) {
    Pt3D m = p;
    if (cp) cp->LocalToMod(p, m);
    return m;
}
// For differences and directions; positions go through ToLocal, which also takes account of where
// the plane lies.
Pt3D ToLocalVec(Pt3D const& v) {
    Pt3D l = v;
    if (cp) cp->ModToLocalVec(v, l);
    return l;
}
Pt3D ToModelVec(Pt3D const& v) {
    Pt3D m = v;
    if (cp) cp->LocalToModVec(v, m);
    return m;
}

void PromptButtons(unsigned char selected, short const pictures[3], short const helps[3]) {
    if (!Prompt) return;
    Prompt->Open();
    Prompt->selected = selected;
    for (unsigned char i = 0; i < 3; ++i)
        Prompt->Add(kPromptMode, i, 1, pictures[i], 0, "", Text(helps[i]).c_str());
    Prompt->selected = selected;
    Prompt->Close();
    Prompt->Draw();
}

bool NextMode(unsigned char* last) {
    // Stored whether the tool goes on or ends, so its next start opens in the mode last chosen.
    if (Prompt) *last = Prompt->selected;
    PromptMenuClass::CheckNewOption();
    // NewOption at 0 after the check means that the tool goes on, perhaps in another mode; the
    // buttons are removed only when it ends.
    if (NewOption == 0) return true;
    if (Prompt) Prompt->Remove();
    return false;
}

void Load(Field const* fields, int count) {
    char labels[QuickBarClass::kFields][255] = {};
    double values[QuickBarClass::kFields] = {};
    unsigned char types[QuickBarClass::kFields] = {};
    // The arrays have kFields entries, so the count is cut before anything is written to them.
    // Entries past count stay zero.
    if (count > QuickBarClass::kFields) count = QuickBarClass::kFields;
    for (int i = 0; i < count; ++i) {
        std::snprintf(labels[i], 255, "%s", Text(fields[i].label).c_str());
        values[i] = fields[i].value;
        types[i] = fields[i].type;
    }
    QBAR_Load(static_cast<unsigned char>(count), labels, values, types);
}

void Setup(Field const* fields, int count, short focus, QBAR_Callback handler) {
    QBAR_SetCurrentEdit(focus);
    Load(fields, count);
    QBAR_Activate(handler, 1);
}

void Reload(Field* fields, int count, double const* v, const unsigned char* types) {
    for (int i = 0; i < count; ++i) {
        // v must hold count numbers. Null types leave the types that the caller's ModeFields has
        // set.
        fields[i].value = v[i];
        if (types) fields[i].type = types[i];
    }
    Load(fields, count);
}

void SetPoint(Field* fields, Pt3D const& p) {
    fields[0].value = p.x;
    fields[1].value = p.y;
    fields[2].value = p.z;
}

void OriginFields(Field* fields) {
    const Pt3D o = Origin();
    fields[0] = {134, QB_POINT_X, o.x};
    fields[1] = {135, QB_POINT_Y, o.y};
    fields[2] = {136, QB_POINT_Z, o.z};
}

long GetPoints(long wanted, Pt3D* pts, bool endsOnNone) {
    // n goes in as the number wanted and comes back as the number picked, so callers compare the
    // result with what they asked for.
    long n = wanted;
    short button = 0;
    EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
    if (NewOption) return 0;
    // No point at all ends the calling tool when endsOnNone is set. An exhausted event source is
    // excepted, as its empty answer is not a user's choice to stop.
    if (n <= 0 && endsOnNone && !Dry()) NewOption = 1;
    return n;
}

short GetBox(short prompt, Pt3D pts[3], double* height, Pt3D axes[3]) {
    return SOLIDU_Get3Pts(Text(prompt).c_str(), pts, height, axes);
}

void Discard(SolidClass* s) {
    if (!s) return;
    // The modeler's side goes first, while the object still exists. Only for solids that the
    // entity list does not hold.
    GEI_Delete(s);
    delete s;
}

void StandOnFace(SolidClass* s) {
    Pt3D face[3];
    // Without a face under the smart cursor the solid keeps its axes and is not regenerated.
    if (FaceAxes(face)) {
        s->SetAxis(face);
        s->Regen();
    }
}

// Returns its argument so that it can wrap a new expression inside the lambda given to BeginEdit.
// s must not be null.
SolidClass* OnWorkAxes(SolidClass* s) {
    Pt3D axes[2];
    WorkAxes(axes);
    s->SetAxis(axes);
    return s;
}

short Commit(SolidClass* s, short undoText) {
    // The tests run left to right, so a solid without a body is never inserted. On any failure s
    // is deleted, and the caller's pointer is dead after a 0.
    if (!s || !s->data.Body || !thelist || !thelist->Insert(s)) {
        Discard(s);
        return 0;
    }
    s->DrawAllWindows(kDrawNormal);
    QBAR_Hilite(s);
    if (undo) {
        undo->InitList(Text(undoText).c_str(), 1);
        // Recorded as a removal: undoing the command takes the new solid out again.
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    return 1;
}

void Read(char fields[][255], int count, double* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = 0;
        // Text that is no number, or null fields, reads as 0, which the size checks then treat as
        // tiny. Reading stops at the first character that doesn't fit, so 12abc gives 12.
        if (fields && std::sscanf(fields[i], "%lf", &out[i]) != 1) out[i] = 0;
    }
}

void Write(char fields[][255], int i, double value) {
    if (fields) std::snprintf(fields[i], 255, "%lf", value);
}

void Alert(short message) {
    SYS_AlertDialog(1, Text(message).c_str(), Text(kStr2388_InvalidInput).c_str());
}

SolidClass* BeginEdit(unsigned char subtype, std::function<SolidClass*()> const& make,
                      short changeText, short newText) {
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    // A deleted solid or one of another subtype is not edited: with a 120 block current, a
    // two-point edit that asks for 121 makes a new block.
    if (s && (s->m_flags.deleted || s->m_flags.subtype != subtype)) s = nullptr;
    if (s) {
        // Erased and recorded before the caller changes anything, while the solid still has its
        // old shape and data.
        s->DrawAllWindows(kDrawEraseOutline);
        if (undo) undo->InitList(Text(changeText).c_str(), 1);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    } else {
        s = make();
        if (!s) return nullptr;
        if (!thelist || !thelist->Insert(s)) {
            Discard(s);
            return nullptr;
        }
        if (undo) undo->InitList(Text(newText).c_str(), 1);
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    // The command is closed before the caller changes the solid, and the outcome is kept for
    // EndEdit. As there is one flag, an edit must be finished before the next begins.
    gEditRecorded = undo && undo->CloseList() != 0;
    return s;
}

short EndEdit(SolidClass* s) {
    if (!s) return 0;
    if (s->Regen()) {
        s->DrawAllWindows(kDrawNormal);
        // Return again edits this solid.
        QBAR_Hilite(s);
        return 1;
    }
    // Taking the command back restores a changed solid's data or removes a new one, so callers
    // should not touch s after a 0.
    if (gEditRecorded) UNDO_UndoCmd(1);
    // Cleared so that a second call can't take back an older command.
    gEditRecorded = false;
    return 0;
}

short Place(SolidClass* s, double const* v, Pt3D const* offset) {
    const Pt3D first(v[0], v[1], v[2]);
    if (offset) {
        // The offset is relative to the first point: (1,0,0) with offset (0,0,5) gives (1,0,5) as
        // the second.
        const Pt3D pts[2] = {first, first + *offset};
        s->AssignPts(pts, 2);
    } else {
        s->AssignPts(&first, 1);
    }
    return EndEdit(s);
}

short CheckBox(double x, double y, double z, short zMessage, short* focus) {
    // Assignment binds tighter than the comma: focus becomes 3 and 3356 is returned. The first
    // tiny extent decides, and focus stays unchanged when the box passes.
    if (Tiny(x)) return *focus = 3, 3356;
    if (Tiny(y)) return *focus = 4, 3357;
    if (Tiny(z)) return *focus = 5, zMessage;
    return 0;
}

void Refuse(short message, short focus) {
    if (!message) return;
    QBAR_SetCurrentEdit(focus);
    Alert(message);
}

Diagonal DiagonalOf(double const* v) {
    Diagonal d;
    d.corner = Pt3D(v[0], v[1], v[2]);
    d.top = d.corner + Pt3D(v[3], v[4], v[5]);
    // The top dropped onto the work plane, or to z 0 without one. Corner (1,1,0) and vector
    // (4,2,3) give top (5,3,3) and, on the model's XY plane, opposite (5,3,0).
    d.opposite =
        cp ? V3ProjPtPlane(d.top, cp->CurNormal(), cp->CurLoc()) : Pt3D(d.top.x, d.top.y, 0.0);
    return d;
}

double DistanceToLine(Pt3D const& p, Pt3D const& on, Pt3D const& direction) {
    const double n = direction.length();
    // A direction of almost no length defines no line, so the distance to the point is used and
    // the division below is avoided.
    if (n < 1e-14) return (p - on).length();
    // Cross product over the direction's length, so the direction need not be a unit vector:
    // (3,4,0) from the point and direction (0,2,0) give 6 / 2 = 3.
    return ((p - on) ^ direction).length() / n;
}

void DiagonalRadii(Diagonal const& d, double* xRadius, double* yRadius) {
    Pt3D axes[2];
    WorkAxes(axes);
    // The middle of the base diagonal. Its distance from the corner's line along Y is the x
    // radius, and from the line along X the y radius: a base from (0,0,0) to (6,4,0) gives 3 and
    // 2.
    const Pt3D c(0.5 * (d.corner.x + d.opposite.x), 0.5 * (d.corner.y + d.opposite.y),
                 0.5 * (d.corner.z + d.opposite.z));
    *xRadius = DistanceToLine(c, d.corner, axes[1]);
    *yRadius = DistanceToLine(c, d.corner, axes[0]);
}

void WorkAxes(Pt3D axes[2]) {
    axes[0] = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    axes[1] = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
}

bool FaceAxes(Pt3D axes[3]) {
    return SmartCursor && SmartCursor->GetFaceAxis(axes);
}

bool Tiny(double v) {
    // Both bounds are exclusive, so 1e-6 itself is accepted as a size, and a negative value is
    // tiny only when it is just below 0.
    return v > -1e-6 && v < 1e-6;
}

} // namespace primuio
