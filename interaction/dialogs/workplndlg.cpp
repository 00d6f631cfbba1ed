// The Define Work Plane dialog.

#include "interaction/dialogs/workplndlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>

namespace {

// Squared lengths below 1e-14, that is lengths below 1e-7, give the zero vector instead of being
// normalised. (0, 0, 5) becomes (0, 0, 1), and (1e-8, 0, 0) becomes (0, 0, 0).
Pt3D Unit(Pt3D v) {
    const double l2 = v.x * v.x + v.y * v.y + v.z * v.z;
    if (l2 < 1e-14) return Pt3D(0, 0, 0);
    return v.normal();
}

} // namespace

kvoWorkPlnDlgC::kvoWorkPlnDlgC(unsigned options, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(options & 4 ? 5220 : 2517).c_str(),
                options & 1 ? kvoRect(50, 50, 384, 178) : kvoRect(50, 50, 384, 151), flags, options,
                "Define Work Plane"),
      m_nameRow(options & 1 ? 1 : 0), m_nameFixed(options & 2 ? 1 : 0) {
    RestorePosition(0x10000000u, 0);
    // The name row takes 27 units, the difference between the two dialog heights (178 and 151).
    // Everything below it is shifted by d, so the three must change together.
    const short d = m_nameRow ? 27 : 0;
    if (m_nameRow) {
        AddControl(new kvoTextControl(this, 101, 4, SS_Text(kStr2128_Name).c_str(),
                                      kvoRect(3, 6, 66, 19)));
        AddControl(new kvoEditControl(this, kName, 0, "", kvoRect(70, 3, 234, 24)));
        if (m_nameFixed) EnableControl(kName, 0);
    }
    const unsigned labels[3][3] = {{2518, 135, 136}, {2519, 151, 152}, {2520, 151, 152}};
    const short lefts[3][4] = {{3, 66, 70, 138}, {142, 163, 167, 234}, {238, 259, 263, 330}};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) {
            // Each row uses six ids, a label and its field for each component. Row 1, column 2
            // gives label 113 and field 114. The input sets below and the header's kOriginX,
            // kNormalX and kXDirX rely on this numbering.
            const unsigned id = unsigned(103 + 6 * row + 2 * c);
            const short t = short(d + 23 * row);
            AddControl(
                new kvoTextControl(this, id, 4, SS_Text(labels[row][c]).c_str(),
                                   kvoRect(lefts[c][0], short(t + 6), lefts[c][1], short(t + 19))));
            AddControl(new kvoFloatControl(
                this, id + 1, 0, 0.0,
                kvoRect(lefts[c][2], short(t + 3), lefts[c][3], short(t + 24))));
        }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(74, short(d + 76), 149, short(d + 98))));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(186, short(d + 76), 261, short(d + 98))));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // The order is origin, normal, X direction. The static casts elsewhere in this class depend on
    // slot 0 being the XYZ set and slots 1 and 2 vector sets.
    m_sets[0] = new kvoInputSetXYZ(this, 1, 0, 103, 104, 105, 106, 107, 108);
    m_sets[1] = new kvoInputSetVector(this, 1, 0, 109, 110, 111, 112, 113, 114);
    m_sets[2] = new kvoInputSetVector(this, 1, 0, 115, 116, 117, 118, 119, 120);
    for (kvoInputSet* s : m_sets)
        AddInputSet(s, 0);
}

kvoWorkPlnDlgC::~kvoWorkPlnDlgC() {
    SavePosition();
    // The sets made in the constructor are deleted here, although they were also registered with
    // AddInputSet.
    for (kvoInputSet* s : m_sets)
        delete s;
}

short kvoWorkPlnDlgC::Manage() {
    return DLG_ManageViewDialog(*this);
}

void kvoWorkPlnDlgC::SetName(const char* name) {
    std::memset(m_name, 0, sizeof m_name);
    if (name) std::snprintf(m_name, sizeof m_name, "%s", name);
}

const char* kvoWorkPlnDlgC::GetName(char* dst, unsigned len) const {
    if (!dst || !len) return m_name;
    std::snprintf(dst, len, "%s", m_name);
    return dst;
}

// Without a name row the name given by SetName stays. The two directions are normalised separately
// and not made perpendicular to each other, so the caller must allow for that.
void kvoWorkPlnDlgC::_SetWorkingPlane() {
    if (m_nameRow) {
        char typed[128] = {};
        GetControlText(kName, typed, sizeof typed);
        SetName(typed);
    }
    static_cast<kvoInputSetXYZ*>(m_sets[0])->GetXYZ(origin);
    Pt3D v;
    static_cast<kvoInputSetVector*>(m_sets[1])->GetVector(v);
    normal = Unit(v);
    static_cast<kvoInputSetVector*>(m_sets[2])->GetVector(v);
    xDir = Unit(v);
}

short kvoWorkPlnDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.Reason();
    bool handled = true;
    if (id == kvoIdOK && r == kEvPushClick) {
        // The fields are read before Terminate, so the members hold the typed values when Manage
        // returns. Cancel skips this and leaves them as the caller set them.
        _SetWorkingPlane();
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (id == kvoIdDialog && r == 257) {
        // The fields are filled from the members when the dialog is shown, so the caller must set
        // the name, origin and directions before Manage.
        if (m_nameRow) SetControlText(kName, m_name);
        static_cast<kvoInputSetXYZ*>(m_sets[0])->SetXYZ(origin, 1);
        static_cast<kvoInputSetVector*>(m_sets[1])->SetVector(normal, 1);
        static_cast<kvoInputSetVector*>(m_sets[2])->SetVector(xDir, 1);
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
