// The View Rotation Options dialog.

#include "interaction/dialogs/viewrotdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "model/entities/entlistextents.h"
#include "platform/system/sys_toolkit.h"

namespace {

// Asks for the kind of a view rotation, its angle and the origin it turns about, starting from the
// caller's values and leaving the answers in the dialog's own members. The shown event sets up the
// controls for the mode: mode 1 asks for the origin alone, while mode 2 also takes kind and angle
// back on OK. The kind and origin radios disturb each other when clicked, so m_kindShown and
// originKind hold the real choices and each click handler puts the other group right again.
// Choosing an origin also refills the coordinate fields, either for typing or with the centre of
// the extents.
kvoRadioBtnControl* Radio(kvoDialog& d, unsigned id) {
    return dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
}

} // namespace

// The arguments become the starting values of the members. The controls stay unfilled until the
// shown event, which also sets the title, left empty here.
kvoViewRotationDlgC::kvoViewRotationDlgC(short kind, short originKindIn, const Pt3D& at,
                                         double degrees, unsigned mode, unsigned flags)
    : kvoDialog(kvoIdDialog, "", kvoRect(212, 116, 465, 270), flags, mode, "View Rotation Options"),
      rotationKind(kind), originKind(originKindIn), origin(at), angle(degrees), m_mode(mode) {
    RestorePosition(0x10000000u, 0);
    auto text = [this](unsigned id, unsigned style, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, style, SS_Text(caption).c_str(), r));
    };
    AddControl(new kvoGroupControl(this, 101, 0x20000000u, SS_Text(kStr2417_Type).c_str(),
                                   kvoRect(4, 4, 163, 45)));
    AddControl(new kvoRadioBtnControl(this, kKindModel, 0x30000000u,
                                      SS_Text(kStr2540_Model).c_str(), kvoRect(19, 22, 71, 38)));
    AddControl(new kvoRadioBtnControl(this, kKindScreen, 0, SS_Text(kStr2541_Screen).c_str(),
                                      kvoRect(94, 22, 149, 38)));
    AddControl(new kvoGroupControl(this, kAngleGroup, 0x20000000u, SS_Text(kStr2542_Angle).c_str(),
                                   kvoRect(170, 4, 248, 45)));
    AddControl(new kvoEditControl(this, kAngle, 0, "", kvoRect(175, 21, 243, 40)));
    AddControl(new kvoGroupControl(this, unsigned(-1), 0x20000000u,
                                   SS_Text(kStr2543_Origin).c_str(), kvoRect(4, 46, 248, 119)));
    AddControl(new kvoRadioBtnControl(this, kOriginModel, 0x30000000u,
                                      SS_Text(kStr2544_GivenPoint).c_str(),
                                      kvoRect(23, 64, 103, 81)));
    AddControl(new kvoRadioBtnControl(this, kOriginCenter, 0, SS_Text(kStr2545_Centre).c_str(),
                                      kvoRect(137, 64, 225, 81)));
    text(108, 0, 2546, kvoRect(10, 92, 22, 105));
    AddControl(new kvoFloatControl(this, kOriginX, 0, 0.0, kvoRect(23, 87, 83, 110)));
    text(110, 0x20000000u, 2163, kvoRect(89, 92, 101, 105));
    AddControl(new kvoFloatControl(this, kOriginY, 0, 0.0, kvoRect(103, 87, 163, 110)));
    text(112, 0x20000000u, 2547, kvoRect(169, 92, 181, 105));
    AddControl(new kvoFloatControl(this, kOriginZ, 0, 0.0, kvoRect(182, 87, 242, 110)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0x20000001u, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(25, 126, 113, 149)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(137, 126, 225, 149)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // m_xyz joins the three coordinate fields with their labels for a typed point; m_plain takes
    // its place while the centre is chosen. Both belong to the dialog and are deleted in its
    // destructor.
    m_xyz = new kvoInputSetXYZ(this, 0, 0, 108, kOriginX, 110, kOriginY, 112, kOriginZ);
    m_plain = new kvoInputSet(this, 1, 1, 0);
    AddInputSet(m_xyz, 0);
    AddInputSet(m_plain, 0);
}

kvoViewRotationDlgC::~kvoViewRotationDlgC() {
    SavePosition();
    delete m_xyz;
    delete m_plain;
}

short kvoViewRotationDlgC::Manage() {
    return DLG_ManageViewDialog(*this);
}

void kvoViewRotationDlgC::evtDLG_ViewRotation() {
    // The rest of the class uses what Radio returns without a null test, so the dialog ends at
    // once if one of the four is missing.
    for (unsigned id : {unsigned(kKindModel), unsigned(kKindScreen), unsigned(kOriginModel),
                        unsigned(kOriginCenter)})
        if (!Radio(*this, id)) {
            Terminate(0);
            return;
        }
    if (m_mode == 1) {
        SetTitle(SS_Text(kStr2548_RotationOrigin).c_str());
        // Mode 1 shows the model kind whatever the caller passed; rotationKind itself is not
        // changed, and OK leaves it alone in this mode.
        m_kindShown = 1;
        EnableControl(kKindScreen, 0);
        HideControl(kAngleGroup);
        HideControl(kAngle);
    } else {
        SetTitle(SS_Text(kStr2549_RotationOptions).c_str());
        m_kindShown = rotationKind;
        SetControlAngle(kAngle, angle, 6);
    }
    _ShowKind();
    // The radios must be set before _OriginChange, which reads originKind back from the centre
    // radio. A starting value other than 1 or 2 checks neither and so comes out as 1.
    Radio(*this, kOriginCenter)->SetChecked(originKind == 2 ? 1 : 0);
    Radio(*this, kOriginModel)->SetChecked(originKind == 1 ? 1 : 0);
    _OriginChange();
}

// The platform's radios of a dialog form one set: a click in one group clears the other's
// choice, which is shown again here.
void kvoViewRotationDlgC::_ShowKind() {
    Radio(*this, kKindModel)->SetChecked(m_kindShown == 1 ? 1 : 0);
    Radio(*this, kKindScreen)->SetChecked(m_kindShown == 1 ? 0 : 1);
}

// Takes the origin choice from the radios, switches the input sets so that just one of the two is
// enabled, and rewrites labels and coordinates. Coordinates typed but not yet accepted are
// replaced by those of origin.
void kvoViewRotationDlgC::_OriginChange() {
    originKind = Radio(*this, kOriginCenter)->IsChecked() ? 2 : 1;
    const unsigned* labels = nullptr;
    static constexpr unsigned kGiven[3] = {2546, 2163, 2547}, kCentre[3] = {134, 135, 136};
    if (originKind == 1) {
        labels = kGiven;
        m_xyz->Enable(1);
        m_plain->Enable(0);
        ActivateInputSet(m_xyz);
    } else {
        Pt3D centre, lo, hi;
        // When the extents give no centre, the previous origin stays. A centre that is found
        // overwrites origin, so going back to the given point starts from the centre's
        // coordinates.
        if (ENTLIST_GetCenterExtents(2, &centre, &lo, &hi)) origin = centre;
        labels = kCentre;
        m_xyz->Enable(0);
        m_plain->Enable(1);
        ActivateInputSet(m_plain);
    }
    SetControlText(108, SS_Text(labels[0]).c_str());
    SetControlText(110, SS_Text(labels[1]).c_str());
    SetControlText(112, SS_Text(labels[2]).c_str());
    const Pt3D shown = UNIT_ConvertXYZTo(origin, -1);
    SetControlText(kOriginX, shown.x, 0, 0);
    SetControlText(kOriginY, shown.y, 0, 0);
    SetControlText(kOriginZ, shown.z, 0, 0);
}

// Moves the controls' state into the members and ends with 1; Cancel ends with 0 and does not come
// through here.
void kvoViewRotationDlgC::evtSYS_OID_OK() {
    if (m_mode == 2) {
        rotationKind = m_kindShown == 1 ? 1 : 2;
        double typed = 0;
        // An angle that does not read leaves the previous one in place.
        if (GetControlAngle(kAngle, &typed, nullptr, nullptr, nullptr)) angle = typed;
    }
    originKind = Radio(*this, kOriginCenter)->IsChecked() ? 2 : 1;
    // The fields hold the user's length unit; a field that does not read keeps its coordinate.
    Pt3D shown = UNIT_ConvertXYZTo(origin, -1);
    double v = 0;
    if (GetControlText(kOriginX, &v)) shown.x = v;
    if (GetControlText(kOriginY, &v)) shown.y = v;
    if (GetControlText(kOriginZ, &v)) shown.z = v;
    origin = shown;
    Terminate(1);
}

short kvoViewRotationDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.Reason();
    bool handled = true;
    if (id == kvoIdOK && r == kEvPushClick)
        evtSYS_OID_OK();
    else if (id == kvoIdCancel && r == kEvPushClick)
        Terminate(0);
    else if (id == kvoIdDialog && r == 257)
        evtDLG_ViewRotation();
    else if ((id == kOriginModel || id == kOriginCenter) && r == kEvRadioClick) {
        // _OriginChange comes first to record the new origin choice; _ShowKind then restores the
        // kind radios that the click cleared.
        _OriginChange();
        _ShowKind();
    } else if ((id == kKindModel || id == kKindScreen) && r == kEvRadioClick) {
        // The kind is kept in a member because its radio loses the mark at the next click on an
        // origin.
        m_kindShown = id == kKindModel ? 1 : 2;
        // The origin radios are set directly from originKind. Calling _OriginChange here would
        // refill the fields and lose typed coordinates. The marks must be right again because OK
        // reads the centre radio itself.
        Radio(*this, kOriginCenter)->SetChecked(originKind == 2 ? 1 : 0);
        Radio(*this, kOriginModel)->SetChecked(originKind == 1 ? 1 : 0);
    } else
        handled = false;
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
