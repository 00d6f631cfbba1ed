// The Polar Duplicate dialog and its settings.

#include "interaction/dialogs/polardupdlg.h"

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

constexpr const char* kSection = "Polar Duplicate";
constexpr unsigned kSolidType = 4;

double Finite(double v, double def) {
    return std::isfinite(v) ? v : def;
}

Pt3D FinitePoint(IniFile const& ini, const char* key, Pt3D def) {
    double x = 0, y = 0, z = 0;
    if (ini.GetDFLOAT3(kSection, key, &x, &y, &z) && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(z))
        return Pt3D(x, y, z);
    return def;
}

} // namespace

kvoPolarDupDlgC::kvoPolarDupDlgC(unsigned userValue, unsigned flags, bool allowAssoc)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2579_PolarDuplicate).c_str(), kvoRect(0, 0, 284, 325),
                flags, userValue, kSection) {
    RestorePosition(0x10000000u, 0);
    auto text = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 4, SS_Text(caption).c_str(), r));
    };
    auto field = [this](unsigned id, kvoRect r) {
        AddControl(new kvoFloatControl(this, id, 0, 0.0, r));
    };
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2580_CopiesAndCentre).c_str(),
                                   kvoRect(5, 1, 278, 126)));
    text(102, 2581, kvoRect(8, 22, 68, 35));
    AddControl(new kvoEditControl(this, kCopies, 0, "", kvoRect(76, 17, 121, 40)));
    const unsigned centre[3] = {2582, 2163, 2547}, ref[3] = {2583, 2163, 2547};
    const short tops[3] = {48, 72, 97}, bottoms[3] = {71, 95, 119}, labels[3] = {51, 76, 100};
    for (int r = 0; r < 3; ++r) {
        const short labelTop = labels[r];
        text(unsigned(104 + 2 * r), centre[r], kvoRect(8, labelTop, 68, short(labelTop + 13)));
        field(unsigned(105 + 2 * r), kvoRect(76, tops[r], 140, bottoms[r]));
    }
    AddControl(new kvoCheckBtnControl(this, kTranslate, 0x10000000,
                                      SS_Text(kStr2587_TranslateOnly).c_str(),
                                      kvoRect(152, 21, 275, 37), nullptr));
    for (int r = 0; r < 3; ++r) {
        const short labelTop = labels[r];
        text(unsigned(111 + 2 * r), ref[r], kvoRect(152, labelTop, 198, short(labelTop + 13)));
        field(unsigned(112 + 2 * r), kvoRect(206, tops[r], 270, bottoms[r]));
    }
    AddControl(new kvoGroupControl(this, 117, 0, SS_Text(kStr2229_Angle).c_str(),
                                   kvoRect(5, 129, 278, 178)));
    text(118, 2160, kvoRect(8, 149, 68, 162));
    field(kAngle, kvoRect(76, 145, 158, 168));
    AddControl(new kvoRadioBtnControl(this, kTotal, 0x20000000, SS_Text(kStr2584_Total).c_str(),
                                      kvoRect(170, 140, 269, 157)));
    AddControl(new kvoRadioBtnControl(this, kStep, 0, SS_Text(kStr2585_Step).c_str(),
                                      kvoRect(170, 157, 269, 173)));
    // The rings group's usual string id names another text in our string file.
    AddControl(new kvoGroupControl(this, 123, 0, SS_Text(kStr5594_Rings).c_str(),
                                   kvoRect(5, 184, 278, 255)));
    AddControl(new kvoTextControl(this, 124, 0, SS_Text(kStr5516_Rings).c_str(),
                                  kvoRect(20, 205, 60, 225)));
    AddControl(new kvoEditControl(this, kRings, 0, "1", kvoRect(70, 205, 120, 225)));
    AddControl(new kvoTextControl(this, 125, 0, SS_Text(kStr5517_Spacing).c_str(),
                                  kvoRect(130, 205, 170, 225)));
    field(kSpacing, kvoRect(180, 205, 230, 225));
    AddControl(new kvoCheckBtnControl(this, kGrid, 0x30000000, SS_Text(kStr5518_Grid).c_str(),
                                      kvoRect(80, 235, 213, 250), nullptr));
    // Without associative duplicates the box stands out of reach.
    const short left = allowAssoc ? 80 : 3000;
    AddControl(new kvoCheckBtnControl(this, kAssoc, 0x30000000,
                                      SS_Text(kStr2586_AssociativeDuplicates).c_str(),
                                      kvoRect(left, 268, 213, 284), nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0x20000001, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(55, 292, 130, 315)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(154, 292, 228, 315)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    m_sets[0] = new kvoInputSetXYZ(this, 1, 104, 104, 105, 106, 107, 108, 109);
    m_sets[1] = new kvoInputSetXYZ(this, 1, 111, 111, 112, 113, 114, 115, 116);
    m_sets[2] = new kvoInputSetAngle(this, 1, 118, 118, kAngle, 0, 0, nullptr);
    m_sets[3] = new kvoInputSetLength(this, 1, 125, 125, kSpacing, 0, 0, 0, 0, 0, 0);
    for (kvoInputSet* s : m_sets)
        AddInputSet(s, 0);
    _RestoreFromIni();
    m_built = true;
}

kvoPolarDupDlgC::~kvoPolarDupDlgC() {
    SavePosition();
    for (kvoInputSet* s : m_sets)
        delete s;
}

void kvoPolarDupDlgC::_RestoreFromIni() {
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    numCopies = ini.GetUINT32(kSection, "NumCopies", 10);
    rotCenter = FinitePoint(ini, "RotCenter", Pt3D(0, 0, 0));
    rotateDups = ini.GetBool(kSection, "RotateDups", true) ? 1 : 0;
    rotRef = FinitePoint(ini, "RotRef", Pt3D(0, 0, 1));
    angle = DUP_Clamp360(Finite(ini.GetDFLOAT(kSection, "Angle", 360), 360));
    angleAsTotal = ini.GetBool(kSection, "AngleAsTotal", true) ? 1 : 0;
    assocDups = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
    numRings = ini.GetUINT32(kSection, "NumRings", 1);
    spacing = Finite(ini.GetDFLOAT(kSection, "Spacing", 2), 2);
    gridCheck = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

double kvoPolarDupDlgC::GetStepAngle() const {
    return DUP_StepAngle(angle, angleAsTotal != 0, numCopies);
}
double kvoPolarDupDlgC::GetTotalAngle() const {
    return DUP_TotalAngle(angle, angleAsTotal != 0, numCopies);
}
void kvoPolarDupDlgC::SetStepAngle(double a) {
    angleAsTotal = 0;
    angle = DUP_Clamp360(a);
}
void kvoPolarDupDlgC::SetTotalAngle(double a) {
    angleAsTotal = 1;
    angle = DUP_Clamp360(a);
}
short kvoPolarDupDlgC::SetSpacing(double s) {
    if (!(s > 0) || !std::isfinite(s)) return 0;
    spacing = s;
    return 1;
}

void kvoPolarDupDlgC::EnableCenterPicking(short on) {
    if (on) return;
    for (unsigned id = kCenterX; id <= kCenterZ; id += 2)
        EnableControl(id, 0);
    ActivateInputSet(m_sets[2]);
}

void kvoPolarDupDlgC::EnableAssocDups(short on) {
    EnableControl(kAssoc, on);
}

bool kvoPolarDupDlgC::_ParamsOK() const {
    if (!m_copiesRead || !m_ringsRead || numCopies <= 1 || numRings == 0 ||
        !DUP_CopiesInBound(numCopies, numRings))
        return false;
    for (unsigned id : {unsigned(kCenterX), unsigned(kCenterY), unsigned(kCenterZ), unsigned(kRefX),
                        unsigned(kRefY), unsigned(kRefZ), unsigned(kAngle)}) {
        if (gridCheck && id >= kCenterX && id <= kCenterZ) continue;
        double v = 0;
        if (!GetControlText(id, &v)) return false;
    }
    return true;
}

void kvoPolarDupDlgC::_Check() {
    EnableControl(kvoIdOK, _ParamsOK() ? 1 : 0);
}

void kvoPolarDupDlgC::_SetRadios() {
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kTotal))) r->SetChecked(angleAsTotal);
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kStep))) r->SetChecked(!angleAsTotal);
}

// The grid form sweeps a total angle and takes its copies from the rings.
void kvoPolarDupDlgC::_GridCHKChanged() {
    if (gridCheck) angleAsTotal = 1;
    _SetRadios();
    EnableControl(kStep, gridCheck ? 0 : 1);
    EnableControl(kCopies, gridCheck ? 0 : 1);
}

void kvoPolarDupDlgC::_SyncControls() {
    SetControlText(kCopies, numCopies);
    rotCenter = UNIT_ConvertXYZTo(rotCenter, -1);
    SetControlText(kCenterX, rotCenter.x, 0, 0);
    SetControlText(kCenterY, rotCenter.y, 0, 0);
    SetControlText(kCenterZ, rotCenter.z, 0, 0);
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kTranslate)))
        box->SetChecked(rotateDups ? 0 : 1);
    rotRef = UNIT_ConvertXYZTo(rotRef, -1);
    SetControlText(kRefX, rotRef.x, 0, 0);
    SetControlText(kRefY, rotRef.y, 0, 0);
    SetControlText(kRefZ, rotRef.z, 0, 0);
    SetControlText(kAngle, angle, 0, 0);
    _SetRadios();
    SetControlText(kRings, numRings);
    spacing = UNIT_ConvertTo(spacing, -1);
    SetControlText(kSpacing, spacing, 0, 0);
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kGrid))) box->SetChecked(gridCheck);
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc))) box->SetChecked(assocDups);
    EntData* first = gSelect ? gSelect->First() : nullptr;
    ShowControl(kAssoc, first && first->m_flags.type == kSolidType ? 1 : 0);
    _GridCHKChanged();
    _Check();
}

short kvoPolarDupDlgC::evtRadio(unsigned id) {
    const bool toTotal = id == kTotal;
    double v = 0;
    // Fewer than two copies leave the angle as it is: there are no gaps to share it among.
    if ((angleAsTotal != 0) != toTotal && GetControlText(kAngle, &v))
        SetControlText(
            kAngle, toTotal ? DUP_StepToTotal(v, numCopies) : DUP_TotalToStep(v, numCopies), 0, 0);
    angleAsTotal = toTotal ? 1 : 0;
    _SetRadios();
    ActivateInputSet(m_sets[2]);
    _Check();
    return 1;
}

short kvoPolarDupDlgC::evtSYS_OID_OK() {
    if (!_ParamsOK()) return 1;
    double xyz[3] = {rotCenter.x, rotCenter.y, rotCenter.z};
    for (int i = 0; i < 3; ++i)
        GetControlText(unsigned(kCenterX + 2 * i), &xyz[i]);
    rotCenter = UNIT_ConvertXYZFrom(Pt3D(xyz[0], xyz[1], xyz[2]), -1);
    auto* translate = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kTranslate));
    rotateDups = translate && translate->IsChecked() == 1 ? 0 : 1;
    double ref[3] = {rotRef.x, rotRef.y, rotRef.z};
    for (int i = 0; i < 3; ++i)
        GetControlText(unsigned(kRefX + 2 * i), &ref[i]);
    rotRef = UNIT_ConvertXYZFrom(Pt3D(ref[0], ref[1], ref[2]), -1);
    GetControlText(kAngle, &angle);
    angle = DUP_Clamp360(angle);
    double s = spacing;
    GetControlText(kSpacing, &s);
    spacing = UNIT_ConvertFrom(s, -1);
    {
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutUINT32(kSection, "NumCopies", numCopies);
        ini.PutDFLOAT3(kSection, "RotCenter", rotCenter.x, rotCenter.y, rotCenter.z);
        ini.PutBool(kSection, "RotateDups", rotateDups != 0);
        ini.PutDFLOAT3(kSection, "RotRef", rotRef.x, rotRef.y, rotRef.z);
        ini.PutDFLOAT(kSection, "Angle", angle);
        ini.PutBool(kSection, "AngleAsTotal", angleAsTotal != 0);
        ini.PutBool(kSection, "AssocDups", assocDups != 0);
        ini.PutUINT32(kSection, "NumRings", numRings);
        ini.PutDFLOAT(kSection, "Spacing", spacing);
        ini.PutBool(kSection, "DoGrid", gridCheck != 0);
    }
    Terminate(1);
    return 1;
}

short kvoPolarDupDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Controls write their first values while they are being made.
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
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
    } else if (reason == kEvTextChange && (id == kCopies || id == kRings)) {
        const bool parsed = GetControlText(id, &v) && DUP_CountOf(v, &n);
        if (parsed) (id == kCopies ? numCopies : numRings) = n;
        (id == kCopies ? m_copiesRead : m_ringsRead) = parsed;
        _Check();
    } else if (reason == kEvTextChange && ((id >= kCenterX && id <= kCenterZ) ||
                                           (id >= kRefX && id <= kRefZ) || id == kAngle)) {
        _Check();
    } else if (reason == kEvCheckClick && id == kTranslate) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kTranslate));
        rotateDups = box && box->IsChecked() == 1 ? 0 : 1;
    } else if (reason == kEvRadioClick && (id == kTotal || id == kStep)) {
        evtRadio(id);
    } else if (reason == kEvCheckClick && id == kGrid) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kGrid));
        gridCheck = box && box->IsChecked() == 1 ? 1 : 0;
        _GridCHKChanged();
    } else if (reason == kEvCheckClick && id == kAssoc) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc));
        assocDups = box && box->IsChecked() == 1 ? 1 : 0;
    } else {
        done = 0;
    }
    if (!done) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

short DLG_PolarDuplicate(PolarDupValues& v) {
    if (PolarDupResponder& responder = DLG_PolarDupResponderSlot()) return responder(v);
    kvoPolarDupDlgC d(0, kvoFlagModal, true);
    if (!v.centrePicking) {
        d.rotCenter = v.centre;
        d.EnableCenterPicking(0);
    }
    if (!d.Manage()) return 0;
    v.copies = long(d.numCopies);
    v.rings = long(d.GetNumRings());
    v.step = d.GetStepAngle();
    v.total = d.GetTotalAngle();
    v.ringSpacing = d.GetSpacing();
    v.rotateCopies = d.rotateDups;
    v.assoc = d.assocDups;
    v.grid = d.GetGridCheck();
    v.centre = d.rotCenter;
    v.reference = d.rotRef;
    return 1;
}
