// Input sets: pairs of labels and number edits filled from points picked in the drawing.
#include "interaction/ui/inputset.h"

#include "display/windows/window.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/cplane.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// PickPoints sets the first on entry and the second on the way out, whatever cursor was showing
// before.
constexpr short kPickCursor = 87, kToolCursor = 38;

// Reduces both points to one distance, so a change along any axis counts. The angle sets use it to
// avoid measuring between coincident points.
bool Differ(const Pt3D& a, const Pt3D& b) {
    return MATHU_ValChanged(V3Dist2Pts(a, b), 0.0);
}

} // namespace

// ---- Pairs

short kvoDlgCtlPair::SetText(kvoDialog* dialog, unsigned id) {
    kvoControl* c = dialog && id ? dialog->FindCtl(id) : nullptr;
    // A pair whose label id names another kind of control (a group's frame) has no label.
    labelControl = dynamic_cast<kvoTextControl*>(c);
    return labelControl != nullptr;
}

short kvoDlgCtlPair::SetText(kvoTextControl* label) {
    labelControl = label;
    return label != nullptr;
}

// A null dialog, a zero id or an id that is not found reaches the other overload as null, which
// empties the pair without a beep.
short kvoDlgCtlPair::SetEdit(kvoDialog* dialog, unsigned id) {
    return SetEdit(dialog && id ? dialog->FindCtl(id) : nullptr);
}

short kvoDlgCtlPair::SetEdit(kvoControl* edit) {
    // Cleared first, so a refused or missing control never leaves the previous edit attached.
    editControl = nullptr;
    if (!edit) return 0;
    // The type and number-field checks are what justify the static_cast below; nothing checks the
    // type at run time after them.
    if (edit->GetType() != kvoTypeEdit || !edit->GetFlags(kvoFlagNumberField)) {
        SYS_Beep(1);
        SYS_Beep(1);
        return 0;
    }
    editControl = static_cast<kvoFloatControl*>(edit);
    return 1;
}

short kvoDlgCtlPair::Focus() {
    if (!editControl) return 0;
    editControl->SetFocus(true);
    editControl->SelectAll();
    return 1;
}

short kvoDlgCtlPair::UsesControl(const kvoControl* c, short activate) {
    // Without this test a null control would equal an unset labelControl and be reported as
    // belonging to the pair.
    if (!c) return 0;
    if (c == labelControl) {
        if (activate) Focus();
        return 1;
    }
    return c == editControl ? 1 : 0;
}

short kvoDlgCtlPair::UsesControl(unsigned id, short activate) {
    if (!id) return 0;
    // Hands over to the pointer overload, so that a label found by id moves the focus in the same
    // way.
    if (labelControl && labelControl->GetId() == id) return UsesControl(labelControl, activate);
    return editControl && editControl->GetId() == id ? 1 : 0;
}

// A pair without an edit is skipped silently, which lets the sets show all their results even when
// a dialog provides only some of the fields.
void kvoDlgCtlPair::Show(double v, short asValue) {
    if (!editControl) return;
    if (asValue)
        editControl->SetVal(v);
    else
        editControl->SetText(v, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
}

// On 0 the caller's number is left untouched, so a default stored beforehand survives.
short kvoDlgCtlPair::Read(double* v) {
    if (!editControl || !v) return 0;
    editControl->GetText(*v);
    return 1;
}

// Returns a reference to one process-wide slot. It starts empty, and PickPoints uses the event
// wait for as long as it stays empty.
InputSetPicker& INPUTSET_PickerSlot() {
    static InputSetPicker picker;
    return picker;
}

// ---- The base

kvoInputSet::kvoInputSet(kvoDialog* dialog, short enabled, short type, unsigned promptId)
    : m_enabled(enabled), m_advance(1), m_dialog(dialog), m_type(type) {
    const std::string text = promptId ? SS_Text(promptId) : std::string();
    // The text is cut to fit the member buffer. m_prompt then points into this same object, so a
    // member-wise copy would point at the other object's buffer; the class is non-copyable.
    std::snprintf(m_promptText, sizeof m_promptText, "%s", text.c_str());
    m_prompt = m_promptText;
}

short kvoInputSet::_GetInputData() {
    const uint32_t window = m_dialog ? m_dialog->GetSysObj() : 0;
    if (window) SYS_PushModalDialog(window);
    // Each exit leaves through the loop's end instead of returning, so the window pushed above is
    // popped again.
    while (!NewOption && !(m_dialog && m_dialog->IsDone())) {
        SysEventSource* source = SYS_EventSource();
        // A script that ran dry can answer nothing more.
        if (!source || source->Exhausted()) break;
        short x = 0, y = 0, button = 0, win = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    }
    if (window) SYS_PopModalDialog(window);
    return 0;
}

short kvoInputSet::UsesControl(unsigned) {
    return 0;
}

short kvoInputSet::UsesControl(const kvoControl*) {
    return 0;
}

// Forwards to the virtual id version, so a derived set only has to override that one. A null
// control answers 1 and leaves m_activeControl as it was.
short kvoInputSet::ActivateControl(kvoControl* c) {
    return c ? ActivateControl(c->GetId()) : 1;
}

short kvoInputSet::GetInputData() {
    // Passing the set's own prompt rewrites the prompt line without changing the stored text.
    SetPrompt(m_prompt);
    EVT_Snap().UpdateInternalMasks();
    const short result = _GetInputData();
    // Runs after a completed and an interrupted pick alike, so the set's prompt does not linger.
    PROMPT_Message(5, 0, nullptr);
    return result;
}

void kvoInputSet::SetPrompt(const char* text) {
    // GetInputData passes m_prompt, which normally is this very buffer; snprintf with overlapping
    // source and destination is undefined, so the copy is skipped then. Other text is copied, and
    // the caller's string need not outlive the call.
    if (text != m_promptText) {
        std::snprintf(m_promptText, sizeof m_promptText, "%s", text ? text : "");
        m_prompt = m_promptText;
    }
    char line[256] = {};
    // Null text clears the line completely, whereas an empty string still shows the lead text.
    if (text) {
        const std::string lead = SS_Text(kStr5188_PickInDrawing);
        std::snprintf(line, sizeof line, "%s %s", lead.c_str(), text);
    }
    PROMPT_Message(4, 0, line);
}

short kvoInputSet::SetIndicatorControl(unsigned id) {
    m_indicator = m_dialog && id ? m_dialog->FindCtl(id) : nullptr;
    if (!m_indicator) return 0;
    char text[64] = {};
    m_indicator->GetText(text, sizeof text);
    const size_t n = std::strlen(text);
    // The star is added once: "Angle" becomes "Angle*", and a second call finds the star and
    // changes nothing. An empty text becomes "*".
    if (n == 0 || text[n - 1] != '*') {
        // Needs room for the star and the terminator: 62 characters still fit in the 64 bytes, 63
        // do not and stay without a star.
        if (n + 1 < sizeof text) {
            text[n] = '*';
            text[n + 1] = 0;
        }
        m_indicator->SetText(text);
    }
    return 1;
}

// Loops until n points are there, from the scripted picker if one is set, otherwise from the event
// wait. A false result may leave some points already written, so callers must not use the array
// then.
bool kvoInputSet::PickPoints(int n, Pt3D* points) {
    EVT_SetCursor(1, kPickCursor, -1);
    int taken = 0;
    while (taken < n) {
        if (InputSetPicker& picker = INPUTSET_PickerSlot()) {
            // The picker sees only the open part of the array. With n = 3 and one point taken, it
            // is offered 2 places starting at points[1], and an answer of 5 is counted as 2.
            long count = n - taken;
            if (!picker(&count, points + taken) || count <= 0) break;
            taken += static_cast<int>(count < n - taken ? count : n - taken);
            continue;
        }
        // Unlike the picker, this call gets the whole array plus the number already taken, and its
        // count is a total. Hence taken is assigned below, not added to, and only a count above
        // taken is progress.
        long count = n;
        short down = 0;
        if (EVT_GetModelPts(&count, points, 1, &down, static_cast<short>(taken), nullptr) &&
            count > taken) {
            taken = static_cast<int>(count < n ? count : n);
            continue;
        }
        SysEventSource* source = SYS_EventSource();
        // A wait that brought no new point is repeated unless another option was chosen or no more
        // events can come; otherwise an exhausted source would keep the loop spinning.
        if (NewOption || !source || source->Exhausted()) break;
    }
    EVT_SetCursor(1, kToolCursor, -1);
    return taken == n;
}

// ---- Sets of three pairs (a point's coordinates, a vector's components)

namespace {
// Id is either a control id or a control pointer and selects the matching overload. The || stops
// at the first pair that matches, so at most one pair takes the focus.
template <class Id>
short TripleUses(kvoDlgCtlPair& a, kvoDlgCtlPair& b, kvoDlgCtlPair& c, Id id, short activate) {
    return a.UsesControl(id, activate) || b.UsesControl(id, activate) ||
           c.UsesControl(id, activate);
}
void TripleShow(kvoDlgCtlPair& a, kvoDlgCtlPair& b, kvoDlgCtlPair& c, double x, double y, double z,
                short asValue) {
    a.Show(x, asValue);
    b.Show(y, asValue);
    c.Show(z, asValue);
}
short TripleRead(kvoDlgCtlPair& a, kvoDlgCtlPair& b, kvoDlgCtlPair& c, double* x, double* y,
                 double* z) {
    short any = 0;
    // Null outputs are skipped, and |= still tries the remaining pairs after a success. The result
    // says that at least one number was read, not all: without a z edit, x and y are filled, z
    // keeps its old value and the answer is 1.
    if (x) any |= a.Read(x);
    if (y) any |= b.Read(y);
    if (z) any |= c.Read(z);
    return any;
}
} // namespace

// ---- XYZ

kvoInputSetXYZ::kvoInputSetXYZ(kvoDialog* dialog, short enabled, unsigned indicatorId,
                               unsigned xLabel, unsigned xEdit, unsigned yLabel, unsigned yEdit,
                               unsigned zLabel, unsigned zEdit)
    : kvoInputSet(dialog, enabled, 1, 5189) {
    SetIndicatorControl(indicatorId);
    xPair.SetPair(dialog, xLabel, xEdit);
    yPair.SetPair(dialog, yLabel, yEdit);
    zPair.SetPair(dialog, zLabel, zEdit);
}

short kvoInputSetXYZ::_GetInputData() {
    Pt3D p;
    // An interrupted pick returns before anything is shown, so the fields keep their contents.
    if (!PickPoints(1, &p)) return 0;
    Pt3D shown = UNIT_ConvertXYZTo(p, -1);
    // ModToCon is applied only with both displayCP and cp set; otherwise the converted model
    // coordinates are shown.
    if (displayCP && cp) {
        Pt3D local;
        cp->ModToCon(shown, &local);
        shown = local;
    }
    SetXYZ(shown, 0);
    return 1;
}

short kvoInputSetXYZ::UsesControl(unsigned id) {
    return TripleUses(xPair, yPair, zPair, id, 0);
}

short kvoInputSetXYZ::UsesControl(const kvoControl* c) {
    return TripleUses(xPair, yPair, zPair, c, 0);
}

short kvoInputSetXYZ::Activate(short on) {
    kvoInputSet::Activate(on);
    if (on) xPair.Focus();
    return 1;
}

short kvoInputSetXYZ::ActivateControl(unsigned id) {
    // Recorded even when none of the pairs owns the id; the return value tells whether one does.
    m_activeControl = id;
    return TripleUses(xPair, yPair, zPair, id, 1);
}

void kvoInputSetXYZ::SetXYZ(double x, double y, double z, short asValue) {
    TripleShow(xPair, yPair, zPair, x, y, z, asValue);
}

short kvoInputSetXYZ::GetXYZ(double* x, double* y, double* z) {
    return TripleRead(xPair, yPair, zPair, x, y, z);
}

// ---- Length

kvoInputSetLength::kvoInputSetLength(kvoDialog* dialog, short enabled, unsigned indicatorId,
                                     unsigned lLabel, unsigned lEdit, unsigned dxLabel,
                                     unsigned dxEdit, unsigned dyLabel, unsigned dyEdit,
                                     unsigned dzLabel, unsigned dzEdit)
    : kvoInputSet(dialog, enabled, 2, 5190) {
    SetIndicatorControl(indicatorId);
    lPair.SetPair(dialog, lLabel, lEdit);
    dxPair.SetPair(dialog, dxLabel, dxEdit);
    dyPair.SetPair(dialog, dyLabel, dyEdit);
    dzPair.SetPair(dialog, dzLabel, dzEdit);
}

short kvoInputSetLength::_GetInputData() {
    Pt3D p[2];
    if (!PickPoints(2, p)) return 0;
    // Both points are converted before the differences are taken, so the length and deltas share
    // one unit. From (1, 2, 0) to (4, 6, 0) the fields show 5, 3, 4 and 0; the deltas are signed,
    // second point minus first.
    const Pt3D a = UNIT_ConvertXYZTo(p[0], -1), b = UNIT_ConvertXYZTo(p[1], -1);
    length = V3Dist2Pts(a, b);
    lPair.Show(length);
    dxPair.Show(b.x - a.x);
    dyPair.Show(b.y - a.y);
    dzPair.Show(b.z - a.z);
    return 1;
}

short kvoInputSetLength::UsesControl(unsigned id) {
    return lPair.UsesControl(id, 0) || dxPair.UsesControl(id, 0) || dyPair.UsesControl(id, 0) ||
           dzPair.UsesControl(id, 0);
}

short kvoInputSetLength::UsesControl(const kvoControl* c) {
    return lPair.UsesControl(c, 0) || dxPair.UsesControl(c, 0) || dyPair.UsesControl(c, 0) ||
           dzPair.UsesControl(c, 0);
}

short kvoInputSetLength::Activate(short on) {
    kvoInputSet::Activate(on);
    // Focus answers 0 when the pair has no edit, so a dialog without a length field starts in the
    // x delta instead.
    if (on && !lPair.Focus()) dxPair.Focus();
    return 1;
}

short kvoInputSetLength::ActivateControl(unsigned id) {
    m_activeControl = id;
    if (lPair.UsesControl(id, 1)) {
        // The set's type follows the field in use: 2 for the length, 3 for any of the deltas.
        // GetType therefore can change while the dialog is up.
        m_type = 2;
        return 1;
    }
    if (dxPair.UsesControl(id, 1) || dyPair.UsesControl(id, 1) || dzPair.UsesControl(id, 1)) {
        m_type = 3;
        return 1;
    }
    return 0;
}

// ---- Vector

kvoInputSetVector::kvoInputSetVector(kvoDialog* dialog, short enabled, unsigned indicatorId,
                                     unsigned dxLabel, unsigned dxEdit, unsigned dyLabel,
                                     unsigned dyEdit, unsigned dzLabel, unsigned dzEdit)
    : kvoInputSet(dialog, enabled, 5, 5191) {
    SetIndicatorControl(indicatorId);
    dxPair.SetPair(dialog, dxLabel, dxEdit);
    dyPair.SetPair(dialog, dyLabel, dyEdit);
    dzPair.SetPair(dialog, dzLabel, dzEdit);
}

short kvoInputSetVector::_GetInputData() {
    Pt3D p[2];
    if (!PickPoints(2, p)) return 0;
    // No unit conversion is needed, since dividing by the length cancels any uniform scale. Picks
    // at (0, 0, 0) and (3, 4, 0) have length 5 and show 0.6, 0.8 and 0.
    Pt3D d(p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z);
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Two coincident picks skip the division and show a zero vector.
    if (len > 0) d = Pt3D(d.x / len, d.y / len, d.z / len);
    SetVector(d, 0);
    return 1;
}

short kvoInputSetVector::UsesControl(unsigned id) {
    return TripleUses(dxPair, dyPair, dzPair, id, 0);
}

short kvoInputSetVector::UsesControl(const kvoControl* c) {
    return TripleUses(dxPair, dyPair, dzPair, c, 0);
}

short kvoInputSetVector::Activate(short on) {
    kvoInputSet::Activate(on);
    if (on) dxPair.Focus();
    return 1;
}

short kvoInputSetVector::ActivateControl(unsigned id) {
    m_activeControl = id;
    return TripleUses(dxPair, dyPair, dzPair, id, 1);
}

void kvoInputSetVector::SetVector(double x, double y, double z, short asValue) {
    TripleShow(dxPair, dyPair, dzPair, x, y, z, asValue);
}

short kvoInputSetVector::GetVector(double* x, double* y, double* z) {
    return TripleRead(dxPair, dyPair, dzPair, x, y, z);
}

// ---- Angles

kvoInputSetAngle::kvoInputSetAngle(kvoDialog* dialog, short enabled, unsigned indicatorId,
                                   unsigned aLabel, unsigned aEdit, unsigned otherLabel,
                                   unsigned otherEdit, const char* prompt)
    : kvoInputSet(dialog, enabled, 4, prompt ? 0 : 5192) {
    // The base was given prompt id 0 in this case, so its text is empty until this call copies the
    // caller's.
    if (prompt) SetPrompt(prompt);
    SetIndicatorControl(indicatorId);
    aPair.SetPair(dialog, aLabel, aEdit);
    otherPair.SetPair(dialog, otherLabel, otherEdit);
}

short kvoInputSetAngle::_GetInputData() {
    Pt3D p[2];
    if (!PickPoints(2, p)) return 0;
    // Picking the same place twice measures from the origin to that place. If that place is the
    // origin itself, the points still coincide and the angle is 0.
    if (!Differ(p[0], p[1])) p[0] = Pt3D(0, 0, 0);
    // Stores the full turn minus the measured angle: a measured 30 is shown as 330.
    angle = Differ(p[0], p[1]) ? 360 - V3_2PtAngle(p[0], p[1]) : 0;
    aPair.Show(angle);
    return 1;
}

short kvoInputSetAngle::UsesControl(unsigned id) {
    return aPair.UsesControl(id, 0) || otherPair.UsesControl(id, 0);
}

short kvoInputSetAngle::UsesControl(const kvoControl* c) {
    return aPair.UsesControl(c, 0) || otherPair.UsesControl(c, 0);
}

short kvoInputSetAngle::Activate(short on) {
    kvoInputSet::Activate(on);
    if (on) aPair.Focus();
    return 1;
}

short kvoInputSetAngle::ActivateControl(unsigned id) {
    m_activeControl = id;
    return aPair.UsesControl(id, 1);
}

kvoInputSetAngle3Pt::kvoInputSetAngle3Pt(kvoDialog* dialog, short enabled, unsigned indicatorId,
                                         unsigned aLabel, unsigned aEdit, unsigned otherLabel,
                                         unsigned otherEdit)
    : kvoInputSetAngle(dialog, enabled, indicatorId, aLabel, aEdit, otherLabel, otherEdit,
                       nullptr) {
    // The base constructor has loaded the two-point prompt by now, and this replaces it. The local
    // string may go away afterwards because SetPrompt copies it.
    const std::string text = SS_Text(kStr5193_ThreePointsForAngle);
    SetPrompt(text.c_str());
}

short kvoInputSetAngle3Pt::_GetInputData() {
    Pt3D p[3];
    if (!PickPoints(3, p)) return 0;
    // All three points must be distinct. If any two coincide, the fields and the stored angle stay
    // as they were, yet the answer is still 1 because the points were picked.
    if (Differ(p[0], p[1]) && Differ(p[1], p[2]) && Differ(p[0], p[2])) {
        // Without a cp the angle is measured about the z axis.
        const Pt3D normal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
        angle = 360 - V3_3PtAngle(p[0], p[1], p[2], normal);
        aPair.Show(angle);
        // The second field gets the rest of the turn: a measured 90 puts 270 in aPair and 90 here.
        otherPair.Show(360 - angle);
    }
    return 1;
}
