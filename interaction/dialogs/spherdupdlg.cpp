// The Spherical Duplicate dialog and its settings.

#include "interaction/dialogs/spherdupdlg.h"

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
#include <string>

namespace {

constexpr const char* kSection = "Spherical Duplicate";
constexpr unsigned kSolidType = 4;

// Keeps a NaN or an infinity out of the settings by putting the default in its place.
double Finite(double v, double def) {
    return std::isfinite(v) ? v : def;
}

// The point is replaced only when the key is read and all three coordinates are finite. Otherwise
// p keeps what the caller had in it, never a mix of old and new coordinates.
void ReadPoint(IniFile const& ini, const char* key, Pt3D& p) {
    double x = 0, y = 0, z = 0;
    if (ini.GetDFLOAT3(kSection, key, &x, &y, &z) && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(z))
        p = Pt3D(x, y, z);
}

} // namespace

// Returns a reference so that a caller can install a responder by assignment. The static is made
// on the first call, so the slot is usable whenever that call comes. While it is empty, Manage
// runs the dialog in the usual way.
DLG_SpherDupResponder& DLG_SpherDupResponderSlot() {
    static DLG_SpherDupResponder responder;
    return responder;
}

kvoSpherDupDlgC::kvoSpherDupDlgC(unsigned userValue, unsigned flags, bool allowAssoc)
    : kvoDialog(kvoIdDialog, kSection, kvoRect(0, 0, 324, 350), flags, userValue, kSection) {
    RestorePosition(0x10000000u, 0);
    auto text = [this](unsigned id, const char* caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 0, caption, r));
    };
    auto field = [this](unsigned id, kvoRect r) {
        AddControl(new kvoFloatControl(this, id, 0, 0.0, r));
    };
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr5601_Points).c_str(),
                                   kvoRect(8, 6, 316, 120)));
    const unsigned headings[3] = {5598, 5599, 5600};
    for (int c = 0; c < 3; ++c)
        text(106, SS_Text(headings[c]).c_str(), kvoRect(40 + 92 * c, 20, 128 + 92 * c, 36));
    const unsigned labels[3] = {2546, 2163, 2547};
    // One column for each point, one row for each coordinate. Labels get even ids and their fields
    // the odd id after: column 1, row 2 has label 106 + 6 + 4 = 116 and field 117. _SyncControls,
    // OK and DispatchEvent all count on this numbering.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const unsigned id = 106 + 6 * c + 2 * r;
            text(id, SS_Text(labels[r]).c_str(),
                 kvoRect(16 + 92 * c, 42 + 24 * r, 38 + 92 * c, 60 + 24 * r));
            field(id + 1, kvoRect(40 + 92 * c, 40 + 24 * r, 124 + 92 * c, 60 + 24 * r));
        }
    // Both angle groups share this layout. The captions take the ids just below their fields, and
    // the Step button takes the id just above Total; evtRadio relies on that last pairing.
    auto group = [&](unsigned box, const char* title, unsigned countId, unsigned angleId,
                     unsigned totalId, int top) {
        AddControl(new kvoGroupControl(this, box, 0, title, kvoRect(8, top, 316, top + 80)));
        text(countId - 1, SS_Text(kStr2581_Copies).c_str(), kvoRect(16, top + 18, 96, top + 36));
        AddControl(new kvoEditControl(this, countId, 0, "", kvoRect(100, top + 16, 170, top + 36)));
        text(angleId - 1, SS_Text(kStr2160_Angle).c_str(), kvoRect(16, top + 46, 96, top + 64));
        field(angleId, kvoRect(100, top + 44, 170, top + 64));
        AddControl(new kvoRadioBtnControl(this, totalId, 0, SS_Text(kStr2584_Total).c_str(),
                                          kvoRect(190, top + 18, 306, top + 36)));
        AddControl(new kvoRadioBtnControl(this, totalId + 1, 0, SS_Text(kStr2585_Step).c_str(),
                                          kvoRect(190, top + 46, 306, top + 64)));
    };
    group(124, "Vertical", kVerCount, kVerAngle, kVerTotal, 128);
    group(125, "Horizontal", kHorCount, kHorAngle, kHorTotal, 214);
    // Without associative duplicates the box stands out of reach.
    const short left = allowAssoc ? 80 : 3000;
    AddControl(new kvoCheckBtnControl(this, kAssoc, 0,
                                      SS_Text(kStr2586_AssociativeDuplicates).c_str(),
                                      kvoRect(left, 298, short(left + 200), 314), nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(160, 320, 230, 342)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(240, 320, 310, 342)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // The order is fixed: centre, reference, meridian, vertical angle, horizontal angle.
    // EnableCenterPicking and evtRadio address the sets by index.
    m_sets[0] = new kvoInputSetXYZ(this, 1, 106, 106, 107, 108, 109, 110, 111);
    m_sets[1] = new kvoInputSetXYZ(this, 1, 112, 112, 113, 114, 115, 116, 117);
    m_sets[2] = new kvoInputSetXYZ(this, 1, 118, 118, 119, 120, 121, 122, 123);
    m_sets[3] = new kvoInputSetAngle(this, 1, 126, 126, kVerAngle, 0, 0, nullptr);
    m_sets[4] = new kvoInputSetAngle(this, 1, 128, 128, kHorAngle, 0, 0, nullptr);
    for (int i = 0; i < 5; ++i)
        AddInputSet(m_sets[i], i == 0);
    // This loads the fields only. The controls show them once reason 257 runs _SyncControls.
    _RestoreFromIni();
    // Set last: until then DispatchEvent sends events to the base class, so no handler works on a
    // half-built dialog.
    m_built = true;
}

kvoSpherDupDlgC::~kvoSpherDupDlgC() {
    SavePosition();
    // The sets were made by this class with new and are deleted by it.
    for (kvoInputSet* s : m_sets)
        delete s;
}

// With a responder installed no modal loop is run. The start event is sent first, so the responder
// finds the controls filled as a user would, and its answer takes the place of the dialog's
// result.
short kvoSpherDupDlgC::Manage() {
    if (DLG_SpherDupResponder& responder = DLG_SpherDupResponderSlot()) {
        kvoEventDlg shown(257);
        SysDispatchEvent(this, kvoIdDialog, shown);
        return responder(*this) ? 1 : 0;
    }
    return kvoDialog::Manage();
}

void kvoSpherDupDlgC::_RestoreFromIni() {
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    // With no stored settings the dialog opens with 10 copies each way and both angles at 360,
    // taken as totals. The points are kept in the program's own units, not in the units shown.
    verCount = ini.GetUINT32(kSection, "VerNumCopies", 10);
    horCount = ini.GetUINT32(kSection, "HorNumCopies", 10);
    ReadPoint(ini, "RotCenter", center);
    ReadPoint(ini, "RotRef", reference);
    ReadPoint(ini, "RotMer", meridian);
    m_verAngle = Finite(ini.GetDFLOAT(kSection, "VerAngle", 360), 360);
    m_horAngle = Finite(ini.GetDFLOAT(kSection, "HorAngle", 360), 360);
    m_verTotal = ini.GetBool(kSection, "VerAngleAsTotal", true) ? 1 : 0;
    m_horTotal = ini.GetBool(kSection, "HorAngleAsTotal", true) ? 1 : 0;
    assoc = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
}

// Each angle is stored once, together with a flag that says whether it is a total or a step. The
// getters derive the reading asked for from the angle, the flag and the current count, so a
// changed count can change their result.
double kvoSpherDupDlgC::GetVerStepAngle() const {
    return DUP_StepAngle(m_verAngle, m_verTotal != 0, verCount);
}
double kvoSpherDupDlgC::GetHorStepAngle() const {
    return DUP_StepAngle(m_horAngle, m_horTotal != 0, horCount);
}
double kvoSpherDupDlgC::GetVerTotalAngle() const {
    return DUP_TotalAngle(m_verAngle, m_verTotal != 0, verCount);
}
double kvoSpherDupDlgC::GetHorTotalAngle() const {
    return DUP_TotalAngle(m_horAngle, m_horTotal != 0, horCount);
}
// The flag and the angle change together, since the number means nothing without the flag. The
// controls are not touched; _SyncControls shows the new state.
void kvoSpherDupDlgC::SetVerStepAngle(double a) {
    m_verTotal = 0;
    m_verAngle = DUP_Clamp360(a);
}
void kvoSpherDupDlgC::SetHorStepAngle(double a) {
    m_horTotal = 0;
    m_horAngle = DUP_Clamp360(a);
}
void kvoSpherDupDlgC::SetVerTotalAngle(double a) {
    m_verTotal = 1;
    m_verAngle = DUP_Clamp360(a);
}
void kvoSpherDupDlgC::SetHorTotalAngle(double a) {
    m_horTotal = 1;
    m_horAngle = DUP_Clamp360(a);
}

// A nonzero argument just records the flag. Zero also disables the centre's three labels and
// fields, ids 106 to 111, and its input set, and moves input on to the vertical angle.
void kvoSpherDupDlgC::EnableCenterPicking(short on) {
    m_centerPicking = on;
    if (on) return;
    for (unsigned id = 106; id <= 111; ++id)
        EnableControl(id, 0);
    m_sets[0]->Enable(0);
    ActivateInputSet(m_sets[3]);
}

void kvoSpherDupDlgC::EnableAssocDups(short on) {
    EnableControl(kAssoc, on);
}

// Decides whether OK is available. There must be at least 2 vertical copies but only 1 horizontal,
// so 2 by 1 can pass while 1 by 5 fails. The product of the two is not tested here but left to
// DUP_CopiesInBound, along with any other bound.
bool kvoSpherDupDlgC::_ParamsOK() const {
    if (!m_countRead[0] || !m_countRead[1] || verCount <= 1 || horCount == 0 ||
        !DUP_CopiesInBound(verCount, horCount))
        return false;
    // The nine coordinates and the two angles; each must read as a number.
    const unsigned fields[11] = {107, 109, 111, 113, 115, 117, 119, 121, 123, kVerAngle, kHorAngle};
    for (unsigned id : fields) {
        double v = 0;
        if (!GetControlText(id, &v)) return false;
    }
    return true;
}

void kvoSpherDupDlgC::_Check() {
    EnableControl(kvoIdOK, _ParamsOK() ? 1 : 0);
}

void kvoSpherDupDlgC::_SyncControls() {
    const Pt3D points[3] = {center, reference, meridian};
    for (int c = 0; c < 3; ++c) {
        // Points are converted to the units shown, and OK converts them back. The angles are shown
        // as stored.
        const Pt3D p = UNIT_ConvertXYZTo(points[c], -1);
        const double xyz[3] = {p.x, p.y, p.z};
        for (int r = 0; r < 3; ++r)
            SetControlText(unsigned(107 + 6 * c + 2 * r), xyz[r], 0, 0);
    }
    SetControlText(kVerCount, verCount);
    SetControlText(kHorCount, horCount);
    SetControlText(kVerAngle, m_verAngle, 0, 0);
    SetControlText(kHorAngle, m_horAngle, 0, 0);
    auto radio = [this](unsigned id, short on) {
        if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(id))) r->SetChecked(on);
    };
    radio(kVerTotal, m_verTotal);
    radio(kVerStep, !m_verTotal);
    radio(kHorTotal, m_horTotal);
    radio(kHorStep, !m_horTotal);
    auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc));
    if (box) box->SetChecked(assoc);
    // Only the first selected entity decides whether the associative box is shown. With no
    // selection, or a first entity of another type, it is hidden.
    EntData* first = gSelect ? gSelect->First() : nullptr;
    ShowControl(kAssoc, first && first->m_flags.type == kSolidType ? 1 : 0);
    // Checked last, when the fields already hold their new texts.
    _Check();
}

// Takes over a count while it is being typed. Text that gives no count leaves the last good number
// in place and clears m_countRead: after 10 is erased, verCount is still 10, but _ParamsOK fails
// and OK is disabled.
short kvoSpherDupDlgC::evtCount(unsigned id) {
    double v = 0;
    unsigned n = 0;
    const bool parsed = GetControlText(id, &v) && DUP_CountOf(v, &n);
    if (parsed) (id == kVerCount ? verCount : horCount) = n;
    m_countRead[id == kVerCount ? 0 : 1] = parsed;
    _Check();
    return 1;
}

// Switches an angle between total and step without changing the arrangement it describes: the
// number in the field is converted with the count of the same group.
short kvoSpherDupDlgC::evtRadio(unsigned id) {
    const bool vertical = id == kVerTotal || id == kVerStep;
    const bool toTotal = id == kVerTotal || id == kHorTotal;
    short& total = vertical ? m_verTotal : m_horTotal;
    const unsigned field = vertical ? kVerAngle : kHorAngle;
    const unsigned n = vertical ? verCount : horCount;
    double v = 0;
    // Converts only when the meaning really changes and the field can be read. A second click on
    // the marked button therefore does not convert twice, and with unreadable text the old meaning
    // stays.
    if ((total != 0) != toTotal && GetControlText(field, &v)) {
        // Only the text and the flag change here. m_verAngle and m_horAngle take the new number
        // when OK reads the fields.
        SetControlText(field, toTotal ? DUP_StepToTotal(v, n) : DUP_TotalToStep(v, n), 0, 0);
        total = toTotal ? 1 : 0;
    }
    auto radio = [this](unsigned rid, short on) {
        if (auto* r = dynamic_cast<kvoRadioBtnControl*>(FindCtl(rid))) r->SetChecked(on);
    };
    const unsigned first = vertical ? kVerTotal : kHorTotal;
    // Both buttons are set from the flag, not from the click, so after a refused switch the mark
    // goes back to the old choice.
    radio(first, total);
    radio(first + 1, !total);
    ActivateInputSet(m_sets[vertical ? 3 : 4]);
    _Check();
    return 1;
}

short kvoSpherDupDlgC::evtSYS_OID_OK() {
    // A failed check leaves the dialog open and still counts as handled.
    if (!_ParamsOK()) return 1;
    Pt3D* points[3] = {&center, &reference, &meridian};
    // _ParamsOK has just read each of these fields, so the results of the reads are not tested
    // again.
    for (int c = 0; c < 3; ++c) {
        double xyz[3] = {};
        for (int r = 0; r < 3; ++r)
            GetControlText(unsigned(107 + 6 * c + 2 * r), &xyz[r]);
        *points[c] = UNIT_ConvertXYZFrom(Pt3D(xyz[0], xyz[1], xyz[2]), -1);
    }
    GetControlText(kVerAngle, &m_verAngle);
    GetControlText(kHorAngle, &m_horAngle);
    // The clamped angles are what is saved and handed on, even if the field showed a larger
    // number.
    m_verAngle = DUP_Clamp360(m_verAngle);
    m_horAngle = DUP_Clamp360(m_horAngle);
    {
        // Settings are written only on OK, so Cancel leaves the stored ones as they were. The
        // block ends the life of the IniFile before Terminate is called.
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutUINT32(kSection, "VerNumCopies", verCount);
        ini.PutUINT32(kSection, "HorNumCopies", horCount);
        ini.PutDFLOAT3(kSection, "RotCenter", center.x, center.y, center.z);
        ini.PutDFLOAT3(kSection, "RotRef", reference.x, reference.y, reference.z);
        ini.PutDFLOAT3(kSection, "RotMer", meridian.x, meridian.y, meridian.z);
        ini.PutDFLOAT(kSection, "VerAngle", m_verAngle);
        ini.PutDFLOAT(kSection, "HorAngle", m_horAngle);
        ini.PutBool(kSection, "VerAngleAsTotal", m_verTotal != 0);
        ini.PutBool(kSection, "HorAngleAsTotal", m_horTotal != 0);
        ini.PutBool(kSection, "AssocDups", assoc != 0);
    }
    Terminate(1);
    return 1;
}

// Sorts events by id and reason. What no branch takes goes to the base class; the rest is marked
// handled here, in one place.
short kvoSpherDupDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Controls write their first values while they are being made.
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Only the low 16 bits of the reason are compared.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    short done = 0;
    if (id == kvoIdDialog && reason == 257) {
        _SyncControls();
        done = 1;
    } else if (reason == kEvPushClick && id == kvoIdOK) {
        done = evtSYS_OID_OK();
    } else if (reason == kEvPushClick && id == kvoIdCancel) {
        Terminate(0);
        done = 1;
    } else if (reason == kEvTextChange && (id == kVerCount || id == kHorCount)) {
        done = evtCount(id);
    } else if (reason == kEvTextChange && id >= 107 && id <= kHorAngle && (id % 2) == 1) {
        // Odd ids in this range are the fields: 113 is one, 112 is its label. The counts were
        // taken by the branch before, because they must also be stored; for the other fields
        // checking is enough, as OK reads them later.
        _Check();
        done = 1;
    } else if (reason == kEvRadioClick && id >= kVerTotal && id <= kHorStep) {
        done = evtRadio(id);
    } else if (reason == kEvCheckClick && id == kAssoc) {
        if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc)))
            assoc = box->IsChecked() == 1 ? 1 : 0;
        done = 1;
    }
    if (!done) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

// Runs the dialog and fills v only after OK; otherwise v is unchanged and the result is 0.
short DLG_SphericalDuplicate(SpherDupValues& v) {
    kvoSpherDupDlgC d(0, kvoFlagModal, v.assocEnabled != 0);
    if (!d.Manage()) return 0;
    v.vCopies = long(d.verCount);
    v.hCopies = long(d.horCount);
    // The caller gets steps whichever way the angles were entered, so it need not know about the
    // total setting.
    v.vStep = d.GetVerStepAngle();
    v.hStep = d.GetHorStepAngle();
    v.centre = d.center;
    v.ref1 = d.reference;
    v.ref2 = d.meridian;
    // Where associative copies are not allowed the answer is 0, even if the stored settings had
    // the box checked.
    v.assoc = v.assocEnabled ? d.assoc : 0;
    return 1;
}
