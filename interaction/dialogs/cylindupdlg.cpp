// The Cylindrical Duplicate dialog and its settings.

#include "interaction/dialogs/cylindupdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/dupangles.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "model/entities/entdata.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>

namespace {

// Collects the numbers for a cylindrical array of copies and returns them through CylDupValues.
// Settings are read from the ini section during construction, may be overridden by the caller's
// centre, go into the controls at the show event, and are read back and saved on OK. Counts,
// spacing and check boxes update their members at once, while the centre and the two angles stay
// as text until OK. Members and file hold model units and the controls display units, except
// m_spacing while it is being typed. The read flags and _ParamsOK together decide whether OK is
// enabled.
constexpr const char* kSection = "Cylindrical Duplicate";
constexpr unsigned kSolidType = 4;

// Replaces a NaN or infinity from the settings file by the default, so that it cannot spread into
// the angle and spacing arithmetic.
double Finite(double v, double def) {
    return std::isfinite(v) ? v : def;
}

} // namespace

DLG_CylDupResponder& DLG_CylDupResponderSlot() {
    static DLG_CylDupResponder responder;
    return responder;
}

// Builds the controls, then the input sets that refer to them by id, then loads the settings. The
// controls still show placeholder values afterwards; _SyncControls fills them when the dialog is
// shown, which lets a caller change members in between.
kvoCylinDupDlgC::kvoCylinDupDlgC(unsigned userValue, unsigned flags, bool allowAssoc)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5505_CylindricalDuplicate).c_str(),
                kvoRect(0, 0, 284, 325), flags, userValue, kSection) {
    RestorePosition(0x10000000u, 0);
    auto text = [this](unsigned id, const char* caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 0, caption, r));
    };
    auto field = [this](unsigned id, double v, kvoRect r) {
        AddControl(new kvoFloatControl(this, id, 0, v, r));
    };
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2580_CopiesAndCentre).c_str(),
                                   kvoRect(8, 6, 276, 120)));
    text(102, SS_Text(kStr2581_Copies).c_str(), kvoRect(16, 22, 110, 40));
    AddControl(new kvoEditControl(this, kCount, 0, "", kvoRect(120, 20, 200, 40)));
    const unsigned labels[3] = {2582, 2163, 2547};
    // Labels take the even ids and fields the odd ones: r = 0, 1, 2 gives labels 104, 106, 108 and
    // fields 105, 107, 109, which are kCenterX, kCenterY and kCenterZ. Rows are 24 apart, so the
    // last field spans 94 to 114, inside the group's 120.
    for (int r = 0; r < 3; ++r) {
        text(unsigned(104 + 2 * r), SS_Text(labels[r]).c_str(),
             kvoRect(16, short(48 + 24 * r), 110, short(66 + 24 * r)));
        field(unsigned(105 + 2 * r), 0, kvoRect(120, short(46 + 24 * r), 200, short(66 + 24 * r)));
    }
    AddControl(new kvoGroupControl(this, 112, 0, SS_Text(kStr2229_Angle).c_str(),
                                   kvoRect(8, 126, 276, 176)));
    text(113, SS_Text(kStr2160_Angle).c_str(), kvoRect(16, 146, 80, 164));
    field(kAngle, 0, kvoRect(84, 144, 150, 164));
    AddControl(new kvoRadioBtnControl(this, kTotal, 0, SS_Text(kStr2584_Total).c_str(),
                                      kvoRect(160, 136, 270, 154)));
    AddControl(new kvoRadioBtnControl(this, kStep, 0, SS_Text(kStr2585_Step).c_str(),
                                      kvoRect(160, 156, 270, 174)));
    AddControl(new kvoGroupControl(this, 118, 0, SS_Text(kStr5594_Rings).c_str(),
                                   kvoRect(8, 182, 276, 270)));
    text(119, SS_Text(kStr5516_Rings).c_str(), kvoRect(16, 200, 80, 218));
    AddControl(new kvoEditControl(this, kRings, 0, "1", kvoRect(84, 198, 150, 218)));
    text(120, SS_Text(kStr5517_Spacing).c_str(), kvoRect(156, 200, 210, 218));
    field(kSpacing, 1, kvoRect(212, 198, 270, 218));
    text(110, "Turn Angle", kvoRect(16, 228, 80, 246));
    field(kTurn, 0, kvoRect(84, 226, 150, 246));
    AddControl(
        new kvoCheckBtnControl(this, kHexagon, 0, "Hexagon", kvoRect(160, 228, 270, 246), nullptr));
    // Without associative duplicates the box stands out of reach.
    const short left = allowAssoc ? 80 : 3000;
    AddControl(new kvoCheckBtnControl(this, kAssoc, 0,
                                      SS_Text(kStr2586_AssociativeDuplicates).c_str(),
                                      kvoRect(left, 276, short(left + 190), 292), nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(120, 296, 190, 318)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(200, 296, 270, 318)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // The sets name controls by id, so those controls are added first. This class keeps the
    // pointers and deletes them in its destructor.
    m_sets[0] = new kvoInputSetXYZ(this, 1, 104, 104, 105, 106, 107, 108, 109);
    m_sets[1] = new kvoInputSetAngle(this, 1, 113, 113, kAngle, 0, 0, nullptr);
    m_sets[2] = new kvoInputSetLength(this, 1, 120, 120, kSpacing, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        AddInputSet(m_sets[i], i == 0);
    _RestoreFromIni();
    // Set last: until then DispatchEvent passes everything to the base class, and a control's
    // first text cannot overwrite a setting.
    m_built = true;
}

kvoCylinDupDlgC::~kvoCylinDupDlgC() {
    SavePosition();
    for (kvoInputSet* s : m_sets)
        delete s;
}

short kvoCylinDupDlgC::Manage() {
    // A responder replaces the modal loop but still gets the show event, so it sees filled
    // controls. Its answer is reduced to 1 or 0.
    if (DLG_CylDupResponder& responder = DLG_CylDupResponderSlot()) {
        kvoEventDlg shown(257);
        SysDispatchEvent(this, kvoIdDialog, shown);
        return responder(*this) ? 1 : 0;
    }
    return kvoDialog::Manage();
}

// The third argument of each read is the value used when the key is absent. Only finite numbers
// are let in: a centre with one bad coordinate is dropped whole and the member keeps its origin.
void kvoCylinDupDlgC::_RestoreFromIni() {
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    count = ini.GetUINT32(kSection, "NumCopies", 10);
    double x = 0, y = 0, z = 0;
    if (ini.GetDFLOAT3(kSection, "RotCenter", &x, &y, &z) && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(z))
        center = Pt3D(x, y, z);
    m_angle = Finite(ini.GetDFLOAT(kSection, "Angle", 360), 360);
    m_turn = Finite(ini.GetDFLOAT(kSection, "TurnAngle", 0), 0);
    m_total = ini.GetBool(kSection, "AngleAsTotal", true) ? 1 : 0;
    assoc = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
    m_rings = ini.GetUINT32(kSection, "NumRings", 1);
    m_spacing = Finite(ini.GetDFLOAT(kSection, "Spacing", 2), 2);
    m_hexagon = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

double kvoCylinDupDlgC::GetStepAngle() const {
    return DUP_StepAngle(m_angle, m_total != 0, count);
}
double kvoCylinDupDlgC::GetTotalAngle() const {
    return DUP_TotalAngle(m_angle, m_total != 0, count);
}
// Stores the angle and its meaning together. m_angle is a step or a total depending on m_total, so
// changing one without the other would alter what GetStepAngle and GetTotalAngle return.
void kvoCylinDupDlgC::SetStepAngle(double a) {
    m_total = 0;
    m_angle = DUP_Clamp360(a);
}
void kvoCylinDupDlgC::SetTotalAngle(double a) {
    m_total = 1;
    m_angle = DUP_Clamp360(a);
}
void kvoCylinDupDlgC::SetTurnAngle(double a) {
    m_turn = DUP_Clamp360(a);
}
short kvoCylinDupDlgC::SetSpacing(double s) {
    // Written as !(s > 0) so that NaN is refused along with zero and negatives. The old spacing
    // then stays and the result is 0.
    if (!(s > 0) || !std::isfinite(s)) return 0;
    m_spacing = s;
    return 1;
}

void kvoCylinDupDlgC::EnableCenterPicking(short on) {
    m_centerPicking = on;
    if (on) return;
    // Stepping by 2 visits 105, 107 and 109 and passes over the labels between them. The angle set
    // is made active because the centre fields no longer take input.
    for (unsigned id = kCenterX; id <= kCenterZ; id += 2)
        EnableControl(id, 0);
    ActivateInputSet(m_sets[1]);
}

void kvoCylinDupDlgC::EnableAssocDups(short on) {
    EnableControl(kAssoc, on);
}

// Combines what typing has recorded with what the fields hold now. At least 2 copies and 1 ring
// are needed, and the two numbers are also bounded together. Comparing the spacing with zero works
// in display units as well as in model units. The centre and angles need only read as numbers
// here, since their values are taken at OK.
bool kvoCylinDupDlgC::_ParamsOK() const {
    if (!m_countRead || !m_ringsRead || count <= 1 || m_rings == 0 || m_spacing == 0 ||
        !m_spacingRead || !DUP_CopiesInBound(count, m_rings))
        return false;
    for (unsigned id : {unsigned(kCenterX), unsigned(kCenterY), unsigned(kCenterZ), unsigned(kTurn),
                        unsigned(kAngle)}) {
        double v = 0;
        if (!GetControlText(id, &v)) return false;
    }
    return true;
}

void kvoCylinDupDlgC::_Check() {
    EnableControl(kvoIdOK, _ParamsOK() ? 1 : 0);
}

void kvoCylinDupDlgC::_SetRadios() {
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kTotal))) r->SetChecked(m_total);
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kStep))) r->SetChecked(!m_total);
}

void kvoCylinDupDlgC::_Hexagon(bool on) {
    // The hexagon layout works with a total angle, so the mode is forced before the radios are
    // drawn and the step choice is locked. Switching it off unlocks the controls but leaves the
    // mode at total.
    if (on) m_total = 1;
    _SetRadios();
    EnableControl(kStep, on ? 0 : 1);
    EnableControl(kTurn, on ? 0 : 1);
}

// Writes members to controls, converting the centre and spacing to display units. It ends with
// _Hexagon and _Check, so that locked controls and the OK button match the values just written.
void kvoCylinDupDlgC::_SyncControls() {
    const Pt3D p = UNIT_ConvertXYZTo(center, -1);
    SetControlText(kCenterX, p.x, 0, 0);
    SetControlText(kCenterY, p.y, 0, 0);
    SetControlText(kCenterZ, p.z, 0, 0);
    SetControlText(kCount, count);
    SetControlText(kRings, m_rings);
    SetControlText(kAngle, m_angle, 0, 0);
    SetControlText(kTurn, m_turn, 0, 0);
    SetControlText(kSpacing, UNIT_ConvertTo(m_spacing, -1), 0, 0);
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kHexagon)))
        box->SetChecked(m_hexagon);
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc))) box->SetChecked(assoc);
    // Only the first selected entity decides whether the associative box is shown; an empty
    // selection hides it.
    EntData* first = gSelect ? gSelect->First() : nullptr;
    ShowControl(kAssoc, first && first->m_flags.type == kSolidType ? 1 : 0);
    _Hexagon(m_hexagon != 0);
    _Check();
}

short kvoCylinDupDlgC::evtRadio(unsigned id) {
    const bool toTotal = id == kTotal;
    double v = 0;
    // Converts the typed angle only when the mode really changes, so clicking the active button
    // again cannot convert twice. If the text does not read, the mode stays and _SetRadios below
    // puts the buttons back.
    if ((m_total != 0) != toTotal && GetControlText(kAngle, &v)) {
        SetControlText(kAngle, toTotal ? DUP_StepToTotal(v, count) : DUP_TotalToStep(v, count), 0,
                       0);
        m_total = toTotal ? 1 : 0;
    }
    _SetRadios();
    ActivateInputSet(m_sets[1]);
    _Check();
    return 1;
}

short kvoCylinDupDlgC::evtSYS_OID_OK() {
    // Returning without Terminate keeps the dialog open.
    if (!_ParamsOK()) return 1;
    double xyz[3] = {};
    GetControlText(kCenterX, &xyz[0]);
    GetControlText(kCenterY, &xyz[1]);
    GetControlText(kCenterZ, &xyz[2]);
    // The fields hold display units, so the centre is converted before it is stored and saved.
    // Angles are clamped only now, as typing does not limit them.
    center = UNIT_ConvertXYZFrom(Pt3D(xyz[0], xyz[1], xyz[2]), -1);
    GetControlText(kAngle, &m_angle);
    GetControlText(kTurn, &m_turn);
    m_angle = DUP_Clamp360(m_angle);
    m_turn = DUP_Clamp360(m_turn);
    double s = 0;
    // Read again from the field rather than converted from m_spacing, which holds model units if
    // the user never typed there and display units if they did.
    if (GetControlText(kSpacing, &s)) m_spacing = UNIT_ConvertFrom(s, -1);
    {
        // Settings are saved on OK alone, so Cancel leaves the file as it was. The inner block
        // ends the file object's life before the dialog terminates.
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutUINT32(kSection, "NumCopies", count);
        ini.PutDFLOAT3(kSection, "RotCenter", center.x, center.y, center.z);
        ini.PutDFLOAT(kSection, "Angle", m_angle);
        ini.PutDFLOAT(kSection, "TurnAngle", m_turn);
        ini.PutBool(kSection, "AngleAsTotal", m_total != 0);
        ini.PutBool(kSection, "AssocDups", assoc != 0);
        ini.PutUINT32(kSection, "NumRings", m_rings);
        ini.PutDFLOAT(kSection, "Spacing", m_spacing);
        ini.PutBool(kSection, "DoGrid", m_hexagon != 0);
    }
    Terminate(1);
    return 1;
}

short kvoCylinDupDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Controls write their first values while they are being made.
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Taken through unsigned short so that a negative reason is not sign-extended: -1 becomes
    // 65535, not 4294967295.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    short done = 1;
    double v = 0;
    unsigned n = 0;
    if (id == kvoIdDialog && reason == 257) {
        _SyncControls();
    } else if (reason == kEvPushClick && id == kvoIdOK) {
        evtSYS_OID_OK();
    } else if (reason == kEvPushClick && id == kvoIdCancel) {
        Terminate(0);
    } else if (reason == kEvTextChange && (id == kCount || id == kRings)) {
        const bool parsed = GetControlText(id, &v) && DUP_CountOf(v, &n);
        // Text that does not parse leaves the last good number in place and only clears the flag,
        // which disables OK through _Check.
        if (parsed) (id == kCount ? count : m_rings) = n;
        (id == kCount ? m_countRead : m_ringsRead) = parsed;
        _Check();
    } else if (reason == kEvTextChange && id == kSpacing) {
        // Display units until OK converts it; the dialog's own writes are no typing.
        if (kvoControl* c = FindCtl(kSpacing); c && c->QryAPISetText()) {
            event.SetHandled();
            return 1;
        }
        m_spacingRead = GetControlText(kSpacing, &v) && std::isfinite(v);
        if (m_spacingRead) m_spacing = v;
        _Check();
    } else if (reason == kEvTextChange && (id == kCenterX || id == kCenterY || id == kCenterZ ||
                                           id == kTurn || id == kAngle)) {
        _Check();
    } else if (reason == kEvRadioClick && (id == kTotal || id == kStep)) {
        evtRadio(id);
    } else if (reason == kEvCheckClick && id == kHexagon) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kHexagon));
        m_hexagon = box && box->IsChecked() == 1 ? 1 : 0;
        _Hexagon(m_hexagon != 0);
        // Half a step staggers each ring against the one before it. Unchecking returns the turn to
        // 0.
        SetControlText(kTurn, m_hexagon ? DUP_StepAngle(m_angle, true, count) / 2 : 0.0, 0, 0);
    } else if (reason == kEvCheckClick && id == kAssoc) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc));
        assoc = box && box->IsChecked() == 1 ? 1 : 0;
    } else {
        done = 0;
    }
    // Events not dealt with above go on to the base class; the others are marked handled.
    if (!done) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

short DLG_CylindricalDuplicate(CylDupValues& v) {
    kvoCylinDupDlgC d(0, kvoFlagModal, v.assocEnabled != 0);
    // The constructor has already loaded the saved centre, so the caller's centre must be assigned
    // after it and before Manage, whose show event copies it to the fields.
    if (!v.centrePicking) {
        d.center = v.centre;
        d.EnableCenterPicking(0);
    }
    // On Cancel v is left untouched. After OK both the step and the total are filled in, whichever
    // of the two was typed.
    if (!d.Manage()) return 0;
    v.copies = long(d.count);
    v.levels = long(d.GetNumRings());
    v.step = d.GetStepAngle();
    v.total = d.GetTotalAngle();
    v.spacing = d.GetSpacing();
    v.turn = d.GetTurnAngle();
    v.grid = d.GetGridCheck();
    v.centre = d.center;
    // A saved setting may still be on while the caller does not allow associative copies, so it is
    // forced to 0 here.
    v.assoc = v.assocEnabled ? d.assoc : 0;
    return 1;
}
