// The measure tool's result dialogs.

#include "interaction/dialogs/verifydlgs.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Shows the results of the measure tool in four small dialogs: distance with deltas, three-point
// angle, area and coordinates. Each constructor restores the saved position, adds its controls
// under fixed ids and, where it uses an input set, attaches that last, because the set refers to
// the controls by id. The distance and area functions put their numbers into the dialog's members,
// and event 257 moves them into the controls; the coordinate dialog fills its fields while it is
// built. OK ends each dialog with 1. DLG_ManageMeasure runs the modal loop or, if a responder is
// set, lets that answer in its place.
DLG_MeasureResponder& DLG_MeasureResponderSlot() {
    // Created on the first call and empty until a responder is assigned, so by default the normal
    // modal loop runs.
    static DLG_MeasureResponder responder;
    return responder;
}

namespace {

// The short symbol of the current unit, without leading blanks.
std::string UnitSymbol() {
    // Zero-filled, so the result is an empty string if nothing is written into it.
    char symbol[128] = {};
    UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 1);
    return symbol;
}

// Puts the unit behind the caption, as in "Distance (mm)". Text beyond 255 characters is cut off,
// and the result is a copy because the buffer is local.
std::string Captioned(unsigned id, const std::string& symbol) {
    char text[256];
    std::snprintf(text, sizeof text, "%s (%s)", SS_Text(id).c_str(), symbol.c_str());
    return text;
}

// Gives null both for an id the dialog lacks and for a control of another type, so callers must
// test the result.
kvoFloatControl* Field(kvoDialog& d, unsigned id) {
    return dynamic_cast<kvoFloatControl*>(d.FindCtl(id));
}

void AddOk(kvoDialog& d, unsigned flags, const kvoRect& r) {
    d.AddControl(new kvoPushBtnControl(&d, kvoIdOK, flags, SS_Text(kStr128_OK).c_str(), r));
}

// Matches only the click itself; other events of the OK button go on to the base class.
bool Clicked(unsigned id, const kvoEvent& event) {
    return id == kvoIdOK && event.m_reason == kEvPushClick;
}

} // namespace

short DLG_ManageMeasure(kvoDialog& dialog) {
    DLG_MeasureResponder& answer = DLG_MeasureResponderSlot();
    // The qualified name calls the base version directly, so an override of Manage that calls this
    // function is not entered again.
    if (!answer) return dialog.kvoDialog::Manage();
    kvoEventDlg shown(257);
    // Sends the shown event by hand, so the controls hold their values before the responder looks
    // at them.
    kvoDialog::SysDispatchEvent(&dialog, dialog.GetId(), shown);
    const short option = NewOption;
    short result = 0;
    // If the responder returns false, no button event is sent and the result stays 0.
    if (answer(dialog)) {
        // The script pressed OK: the dialog's own OK handling decides the result.
        kvoEventPushBtn ok(kEvPushClick, dialog.FindCtl(kvoIdOK));
        kvoDialog::SysDispatchEvent(&dialog, kvoIdOK, ok);
        result = dialog.Result();
    }
    // Ending a dialog with input sets asks the tool for a new option; no tool loop ran here.
    NewOption = option;
    return result;
}

// ---- Distance and deltas

kvoDistanceDeltasDlgC::kvoDistanceDeltasDlgC(const char* title, unsigned value, unsigned style)
    : kvoDialog(kvoIdDialog, title ? title : SS_Text(kStr4322_Distance).c_str(),
                kvoRect(291, 85, 431, 259), style, value, "DistanceDeltasDlg") {
    RestorePosition(0x10000000u, 0);
    const std::string symbol = UnitSymbol();
    AddControl(
        new kvoGroupControl(this, 101, 0, Captioned(236, symbol).c_str(), kvoRect(5, 3, 135, 47)));
    AddControl(new kvoFloatControl(this, kDistance, 2, 0.0, kvoRect(10, 19, 130, 42)));
    AddControl(new kvoGroupControl(this, 103, 0, Captioned(2754, symbol).c_str(),
                                   kvoRect(5, 50, 135, 142)));
    const unsigned labels[3] = {150, 151, 152};
    for (unsigned i = 0; i < 3; ++i) {
        // Rows are 24 apart, at 66, 90 and 114; the last field ends at 137, inside the frame's
        // 142. Labels get ids 104, 106 and 108, fields 105, 107 and 109, and kDX, kDY and kDZ have
        // to match the field ids.
        const short top = short(66 + 24 * i);
        AddControl(new kvoTextControl(this, 104 + 2 * i, 4, SS_Text(labels[i]).c_str(),
                                      kvoRect(10, short(top + 3), 32, short(top + 16))));
        AddControl(
            new kvoFloatControl(this, 105 + 2 * i, 2, 0.0, kvoRect(37, top, 130, short(top + 23))));
    }
    AddOk(*this, kvoFlagModal, kvoRect(35, 148, 105, 171));
    // With 0 the fields belong to an input set. DLG_DistanceDeltas passes 1 and gets a plain
    // display of the numbers it was given.
    if (value == 0) {
        m_set = new kvoInputSetLength(this, 1, 101, 101, kDistance, 104, kDX, 106, kDY, 108, kDZ);
        AddInputSet(m_set, 0);
    }
}

kvoDistanceDeltasDlgC::~kvoDistanceDeltasDlgC() {
    // The set was created by this class and is deleted by it. The position is saved first, while
    // the dialog is still whole.
    SavePosition();
    delete m_set;
}

short kvoDistanceDeltasDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // The members are set after construction, so they can be copied only now. The event then goes
    // on to the base class below.
    if (id == kvoIdDialog && event.m_reason == 257) {
        kvoFloatControl* f[4] = {Field(*this, kDistance), Field(*this, kDX), Field(*this, kDY),
                                 Field(*this, kDZ)};
        // Fills all four fields or none, so a missing control never leaves a half-filled result.
        if (GetUserValue() && f[0] && f[1] && f[2] && f[3]) {
            // The numbers go in without conversion, so the caller must supply them in the unit
            // named in the captions.
            f[0]->SetVal(distance);
            f[1]->SetVal(dx);
            f[2]->SetVal(dy);
            f[3]->SetVal(dz);
        }
    } else if (Clicked(id, event)) {
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

int DLG_DistanceDeltas(double* values) {
    // The array must hold four numbers: distance, then the x, y and z deltas. A null pointer
    // returns 0 without showing a dialog.
    if (!values) return 0;
    kvoDistanceDeltasDlgC d(SS_Text(kStr2972_Distance).c_str(), 1, kvoFlagModal);
    d.distance = values[0];
    d.dx = values[1];
    d.dy = values[2];
    d.dz = values[3];
    return short(d.Manage());
}

// ---- Three-point angle

kvoVerify3PtAngleDlgC::kvoVerify3PtAngleDlgC(unsigned value, unsigned style)
    : kvoDialog(kvoIdDialog, SS_Text(kStr4320_VerifyAngle).c_str(), kvoRect(291, 85, 431, 188),
                style, value, "Verify3PtAngleDlg") {
    RestorePosition(0x10000000u, 0);
    AddControl(
        new kvoGroupControl(this, 101, 0, SS_Text(kStr4648_Angle).c_str(), kvoRect(5, 3, 135, 71)));
    AddControl(
        new kvoTextControl(this, 102, 4, SS_Text(kStr4649_A1).c_str(), kvoRect(10, 22, 32, 35)));
    AddControl(new kvoFloatControl(this, kOther, 2, 0.0, kvoRect(37, 19, 130, 42)));
    AddControl(
        new kvoTextControl(this, 104, 4, SS_Text(kStr4650_A2).c_str(), kvoRect(10, 46, 32, 59)));
    AddControl(new kvoFloatControl(this, kAngle, 2, 0.0, kvoRect(37, 43, 130, 66)));
    AddOk(*this, kvoFlagModal, kvoRect(35, 77, 105, 100));
    // Attached whatever value is, unlike in the distance dialog; DispatchEvent here never fills
    // the fields itself.
    m_set = new kvoInputSetAngle3Pt(this, 1, 101, 102, kOther, 104, kAngle);
    AddInputSet(m_set, 0);
}

kvoVerify3PtAngleDlgC::~kvoVerify3PtAngleDlgC() {
    SavePosition();
    delete m_set;
}

short kvoVerify3PtAngleDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (Clicked(id, event)) {
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

// ---- Area

namespace {

// An area too small for the preference's places (78.54 mm² in square metres) is shown with four
// significant digits instead of reading as 0.
std::string AreaText(double value) {
    char text[64];
    const char* shown = STR_Format(value, text, sizeof text, 1, 0);
    std::string out = shown ? shown : "";
    const double size = std::fabs(value);
    // Tests the finished text, not the number, since the places come from the preference. A true 0
    // skips this and stays as formatted.
    if (size > 0 && out.find_first_of("123456789") == std::string::npos) {
        // For 0.00007854 the logarithm is about -4.1, its floor -5, and 3 + 5 gives 8 places, just
        // enough for the digits 7854. The cap of 12 means that far smaller areas can still read as
        // 0.
        const int places = std::min(12, 3 - static_cast<int>(std::floor(std::log10(size))));
        shown = STR_Format(value, text, sizeof text, 1, static_cast<short>(-places));
        out = shown ? shown : "";
    }
    return out;
}

} // namespace

kvoVerifyAreaDlgC::kvoVerifyAreaDlgC(unsigned value, unsigned style)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2524_Area).c_str(), kvoRect(0, 0, 167, 126), style, value,
                "Verify Area") {
    RestorePosition(0x10000000u, 0);
    AddOk(*this, kvoFlagModal, kvoRect(46, 92, 121, 115));
    // The frame doubles as the name display: its caption is replaced by the object's name when the
    // dialog is shown.
    AddControl(new kvoGroupControl(this, kName, 0, SS_Text(kStr5096_Object).c_str(),
                                   kvoRect(10, 11, 157, 84)));
    const short tops[3] = {29, 46, 64};
    for (unsigned i = 0; i < 3; ++i) {
        // Placeholder texts such as "Val1", replaced together with the unit texts on event 257.
        const std::string v = "Val" + std::to_string(i + 1);
        AddControl(new kvoTextControl(this, kValue1 + i, 0x20000004u, v.c_str(),
                                      kvoRect(19, tops[i], 91, short(tops[i] + 13))));
    }
    for (unsigned i = 0; i < 3; ++i) {
        const std::string u = "Units" + std::to_string(i + 1);
        AddControl(new kvoTextControl(this, kUnit1 + i, 0x20000000u, u.c_str(),
                                      kvoRect(103, tops[i], 149, short(tops[i] + 13))));
    }
}

kvoVerifyAreaDlgC::~kvoVerifyAreaDlgC() {
    SavePosition();
}

short kvoVerifyAreaDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdDialog && event.m_reason == 257) {
        // Walks the ids from the name to the last unit, so they must be consecutive: a gap in the
        // numbering counts as a missing control and ends the dialog with 0.
        for (unsigned c = kName; c <= kUnit1 + 2; ++c) {
            if (!FindCtl(c)) {
                Terminate(0);
                return kvoDialog::DispatchEvent(id, event);
            }
        }
        // Name and units may be null and then show a substitute text.
        SetControlText(kName, name ? name : "* unknown *");
        for (unsigned i = 0; i < 3; ++i) {
            SetControlText(kValue1 + i, AreaText(values[i]).c_str());
            SetControlText(kUnit1 + i, units[i] ? units[i] : "???");
        }
    } else if (Clicked(id, event)) {
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

int DLG_VerifyArea(const char* name, const char* unit1, const char* unit2, const char* unit3,
                   const double* values) {
    if (!values) return 0;
    kvoVerifyAreaDlgC d(0, kvoFlagModal);
    // Name and units are kept as pointers, not copied, so the strings must stay valid until Manage
    // returns.
    d.name = name;
    d.units[0] = unit1;
    d.units[1] = unit2;
    d.units[2] = unit3;
    for (int i = 0; i < 3; ++i)
        d.values[i] = values[i];
    return short(d.Manage());
}

// ---- Coordinates

kvoVerifyXYZDlgC::kvoVerifyXYZDlgC(Pt3D& point, const char* caption, unsigned value, unsigned style)
    : kvoDialog(200, SS_Text(kStr2525_Coordinates).c_str(), kvoRect(0, 0, 189, 90), style, value,
                "Verify XYZ"),
      m_point(&point), m_caption(caption) {
    // The dialog keeps a pointer to the caller's point, and Accept writes through it, so the point
    // must outlive the dialog.
    RestorePosition(0x10000000u, 0);
    const unsigned labels[3] = {2521, 2522, 2523};
    const double coords[3] = {point.x, point.y, point.z};
    for (unsigned i = 0; i < 3; ++i) {
        // Rows start at 18, 39 and 60. Labels take 201, 203 and 205 and the fields count up in
        // twos from kX, so kY and kZ must be kX + 2 and kX + 4.
        const short top = short(18 + 21 * i);
        AddControl(new kvoTextControl(this, 201 + 2 * i, 0, SS_Text(labels[i]).c_str(),
                                      kvoRect(18, short(top + 3), 36, short(top + 16))));
        m_fields[i] =
            new kvoFloatControl(this, kX + 2 * i, 0, 0.0, kvoRect(43, top, 102, short(top + 19)));
        AddControl(m_fields[i]);
        // The start values: OK writes only what differs from them.
        m_fields[i]->SetVal(UNIT_ConvertTo(coords[i], -1));
    }
    // A null caption falls back to the general point text.
    const std::string frame = caption ? caption : SS_Text(kStr2271_Point);
    AddControl(new kvoGroupControl(this, kFrame, 0, frame.c_str(), kvoRect(3, 2, 113, 87)));
    AddOk(*this, 0x20000001u, kvoRect(120, 6, 185, 29));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0x20000000u,
                                     SS_Text(kStr129_Cancel).c_str(), kvoRect(120, 33, 185, 56)));
    m_set = new kvoInputSetXYZ(this, 1, kFrame, 201, kX, 203, kY, 205, kZ);
    AddInputSet(m_set, 0);
}

kvoVerifyXYZDlgC::~kvoVerifyXYZDlgC() {
    SavePosition();
    delete m_set;
}

void kvoVerifyXYZDlgC::Accept() {
    double* coords[3] = {&m_point->x, &m_point->y, &m_point->z};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        // An untouched coordinate is skipped, so it keeps its exact value instead of going through
        // display text and two unit conversions. Changing only y leaves x and z as they were.
        if (m_fields[i] && m_fields[i]->ValChanged(v)) {
            *coords[i] = UNIT_ConvertFrom(v, -1);
            // Set only when a coordinate was written, so OK without an edit leaves it at 0.
            m_changed = 1;
        }
    }
}

short kvoVerifyXYZDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    // This dialog has its own id, 200, so the test uses GetId() and not kvoIdDialog. The event
    // stops here and does not reach the base class.
    if (id == GetId() && r == 257) {
        m_changed = 0;
        event.SetHandled();
        return 1;
    }
    if ((id == kX || id == kY || id == kZ) && r == kEvTextChange) {
        // The base class handles the edit first, so the check below sees the state after it; its
        // answer is returned unchanged.
        const short handled = kvoDialog::DispatchEvent(id, event);
        kvoControl* c = FindCtl(id);
        // Only the field just edited decides.
        if (c && !c->QryAPISetText()) EnableControl(kvoIdOK, c->IsNumericText(0) ? 1 : 0);
        return handled;
    }
    if (id == kvoIdOK || id == kvoIdCancel) {
        // Such an event is marked handled and goes no further, so the dialog stays open and the
        // point is untouched.
        if (event.m_group == 0 && r == 2 && (event.m_metaFlags & 0x3)) {
            event.SetHandled();
            return 1;
        }
        if (r == kEvPushClick) {
            // The coordinates are written before the dialog ends. Cancel skips this step and ends
            // with 0, leaving the point alone.
            if (id == kvoIdOK) Accept();
            Terminate(id == kvoIdOK ? 1 : 0);
            event.SetHandled();
            return 1;
        }
    }
    return kvoDialog::DispatchEvent(id, event);
}
