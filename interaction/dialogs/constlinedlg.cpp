// The Construction Line dialog.

#include "interaction/dialogs/constlinedlg.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/pwapi.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>

namespace {

// Turns an angle, a sideways offset and a work-plane point into a construction line in the
// drawing. The opening event writes the dialog's public values into the fields; Apply reads them
// back, _LinePoints converts them into two model points in inches, and _Apply makes, draws, lists
// and records the line. The values persist between clicks, so Apply can be used repeatedly until
// Done closes the dialog.
constexpr unsigned kUndoLabel = 316;

} // namespace

DLG_ConstLineResponder& DLG_ConstLineResponderSlot() {
    static DLG_ConstLineResponder responder;
    return responder;
}

kvoConstLineDlgC::kvoConstLineDlgC(unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2158_ConstructionLine).c_str(), kvoRect(0, 0, 149, 132),
                flags, userValue, "Construction Line") {
    RestorePosition(0x10000000u, 0);
    const unsigned labels[4] = {2160, 2161, 2162, 2163};
    // Row r gets label id 101 + 2r and field id 102 + 2r, so the fields come out as 102, 104, 106
    // and 108, matching kAngle to kY. The tops are 8, 32, 56 and 80.
    for (int r = 0; r < 4; ++r) {
        const short top = short(8 + 24 * r);
        AddControl(new kvoTextControl(this, unsigned(101 + 2 * r), 0, SS_Text(labels[r]).c_str(),
                                      kvoRect(8, top, 62, short(top + 18))));
        AddControl(new kvoFloatControl(this, unsigned(102 + 2 * r), 0, 0.0,
                                       kvoRect(64, top, 141, short(top + 20))));
    }
    AddControl(new kvoPushBtnControl(this, kvoIdApply, 1, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(8, 104, 72, 126)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr2221_Done).c_str(),
                                     kvoRect(78, 104, 141, 126)));
    // The default button stands on the right.
    SwapBounds(kvoIdApply, kvoIdCancel);
    m_angleSet = new kvoInputSetAngle(this, 1, 101, 101, kAngle, 0, 0, nullptr);
    m_offsetSet = new kvoInputSetLength(this, 1, 103, 103, kOffset, 0, 0, 0, 0, 0, 0);
    m_pointSet = new kvoInputSetXYZ(this, 1, 105, 105, kX, 107, kY, 0, 0);
    m_pointSet->DisplayCPCoords(1);
    // After a pick the point stays the set that takes the next.
    m_pointSet->SetAdvance(0);
    AddInputSet(m_angleSet, 1);
    AddInputSet(m_offsetSet, 0);
    AddInputSet(m_pointSet, 0);
    // Until this is set DispatchEvent passes everything to the base class, so an event arriving
    // during construction cannot reach m_pointSet while it is null.
    m_built = true;
}

kvoConstLineDlgC::~kvoConstLineDlgC() {
    SavePosition();
    // The dialog owns its three input sets and frees them here, although they were also handed to
    // AddInputSet.
    delete m_angleSet;
    delete m_offsetSet;
    delete m_pointSet;
}

void kvoConstLineDlgC::_LinePoints(Pt3D* p, Pt3D* q) {
    // An unreadable field keeps the value the dialog showed.
    double v = 0, deg = 0, min = 0, sec = 0;
    if (GetControlAngle(kAngle, &v, &deg, &min, &sec) && std::isfinite(v)) angle = v;
    if (GetControlText(kOffset, &v) && std::isfinite(v)) offset = v;
    if (GetControlText(kX, &v) && std::isfinite(v)) point.x = v;
    if (GetControlText(kY, &v) && std::isfinite(v)) point.y = v;
    point.z = 0;
    // Inches before the plane adds its origin, which is held in inches.
    const Pt3D local = UNIT_ConvertXYZFrom(point, -1);
    const double off = UNIT_ConvertFrom(offset, -1);
    Pt3D a = local;
    // Without a work plane the local point serves as the model point unchanged.
    if (cp) cp->LocalToMod(local, a);
    // b starts on a and V3SetAngle then moves it away at the angle, so b - a is the line's
    // direction.
    Pt3D b = a;
    V3SetAngle(&a, &b, 1, angle);
    if (off != 0) {
        const Pt3D normal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
        Pt3D side = normal ^ (b - a);
        const double n = side.length();
        // Guards the division; a zero-length side leaves the line without its offset.
        if (n > 0) {
            a = a + side * (off / n);
            // The second point is set again from the moved first one, which keeps the direction.
            b = a;
            V3SetAngle(&a, &b, 1, angle);
        }
    }
    *p = a;
    *q = b;
}

LineClass* kvoConstLineDlgC::_Apply() {
    Pt3D p, q;
    _LinePoints(&p, &q);
    LineClass* line = nullptr;
    if (pw_ConstructionLine(p, q, &line) != 0 || !line || !thelist) {
        // The line is not in the list yet, so it must be freed here; deleting null does nothing.
        delete line;
        return nullptr;
    }
    line->Regen();
    line->DrawAllWindows(kDrawInvalidate);
    if (EntData* first = thelist->GetFirstData())
        thelist->InsertBefore(first, line);
    else
        thelist->Insert(line);
    if (undo) {
        // Everything recorded between InitList and CloseList forms one undo step, here the removal
        // of the new line.
        undo->InitList(SS_Text(kUndoLabel).c_str(), 1);
        line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    // The list holds the line by now, so the caller must not delete it.
    return line;
}

short kvoConstLineDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Only the low 16 bits of the reason are compared.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (id == kvoIdDialog && reason == 257) {
        SetControlAngle(kAngle, angle, 5);
        SetControlText(kOffset, offset, 0, 0);
        m_pointSet->SetXYZ(point, 0);
    } else if (id == kvoIdApply && reason == kEvPushClick) {
        _Apply();
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        // This button is captioned Done: lines already applied stay in the drawing.
        Terminate(0);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

void DLG_ConstructionLine() {
    kvoConstLineDlgC d(0, kvoFlagModal);
    if (DLG_ConstLineResponder& responder = DLG_ConstLineResponderSlot()) {
        // The modal loop does not run for a responder, so the opening event is sent by hand to
        // fill the fields first.
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        responder(d);
        return;
    }
    d.Manage();
}
