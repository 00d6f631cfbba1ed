// The feature array pages.

#include "interaction/dialogs/enteditarray.h"

#include "display/windows/window.h"
#include "foundation/applog/msglog.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/cylindupdlg.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/dialogs/enteditsolid.h"
#include "interaction/dialogs/polardupdlg.h"
#include "interaction/dialogs/spherdupdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/undotypes.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>

// Edits feature arrays through two palette pages. The linear page shows counts and spacings in
// four fields and writes them in ApplyChanges, inside the undo command of the palette's Apply. The
// page for polar, cylindrical and spherical arrays has just a button, which runs the matching
// dialog for each held array and handles undo and regeneration itself. Its values pass through the
// synch hooks kept here: called with true they fill the values from the array, with false they
// write them back. A hook must be set before its kind can be edited.
EntEditArraySynch& ENTEDIT_ArraySynchHooks() {
    static EntEditArraySynch hooks;
    return hooks;
}

namespace {

constexpr unsigned kOptions = 4280;

// Two values are near when MATHU_ValChanged sees no change, the same test the linear page makes
// before it writes.
bool Near(double a, double b) {
    return !MATHU_ValChanged(a, b);
}

bool Near(Pt3D a, Pt3D b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

// assoc and centrePicking are left out: RunDialog does not transfer them, so the dialog cannot
// change them.
bool Same(PolarDupValues const& a, PolarDupValues const& b) {
    return a.copies == b.copies && a.rings == b.rings && Near(a.step, b.step) &&
           Near(a.total, b.total) && Near(a.ringSpacing, b.ringSpacing) &&
           a.rotateCopies == b.rotateCopies && a.grid == b.grid && Near(a.centre, b.centre) &&
           Near(a.reference, b.reference);
}

bool Same(CylDupValues const& a, CylDupValues const& b) {
    return a.copies == b.copies && a.levels == b.levels && Near(a.step, b.step) &&
           Near(a.total, b.total) && Near(a.spacing, b.spacing) && Near(a.turn, b.turn) &&
           a.grid == b.grid && Near(a.centre, b.centre);
}

bool Same(SpherDupValues const& a, SpherDupValues const& b) {
    return a.vCopies == b.vCopies && a.hCopies == b.hCopies && Near(a.vStep, b.vStep) &&
           Near(a.hStep, b.hStep) && Near(a.centre, b.centre) && Near(a.ref1, b.ref1) &&
           Near(a.ref2, b.ref2);
}

// A negative count becomes 0; a plain cast would turn -1 into 4294967295.
unsigned Count(long n) {
    return n > 0 ? static_cast<unsigned>(n) : 0u;
}

// Each dialog filled from an array's values, run, and read back: 1 on OK.
short RunDialog(PolarDupValues& v) {
    kvoPolarDupDlgC d(0, kvoFlagModal, false);
    d.numCopies = Count(v.copies);
    d.rotCenter = v.centre;
    d.rotateDups = v.rotateCopies;
    d.rotRef = v.reference;
    // The sweep goes in as a total only. Step and total are both read back, so the old v.step has
    // no influence on the dialog.
    d.SetTotalAngle(v.total);
    d.SetNumRings(Count(v.rings));
    d.SetSpacing(v.ringSpacing);
    d.SetGridCheck(v.grid);
    // On cancel v is left exactly as it came in.
    if (!d.Manage()) return 0;
    v.copies = long(d.numCopies);
    v.rings = long(d.GetNumRings());
    v.step = d.GetStepAngle();
    v.total = d.GetTotalAngle();
    v.ringSpacing = d.GetSpacing();
    v.rotateCopies = d.rotateDups;
    v.grid = d.GetGridCheck();
    v.centre = d.rotCenter;
    v.reference = d.rotRef;
    return 1;
}

short RunDialog(CylDupValues& v) {
    kvoCylinDupDlgC d(0, kvoFlagModal, false);
    d.count = Count(v.copies);
    d.center = v.centre;
    d.SetTotalAngle(v.total);
    d.SetNumRings(Count(v.levels));
    d.SetSpacing(v.spacing);
    d.SetTurnAngle(v.turn);
    d.SetGridCheck(v.grid);
    if (!d.Manage()) return 0;
    v.copies = long(d.count);
    v.levels = long(d.GetNumRings());
    v.step = d.GetStepAngle();
    v.total = d.GetTotalAngle();
    v.spacing = d.GetSpacing();
    v.turn = d.GetTurnAngle();
    v.grid = d.GetGridCheck();
    v.centre = d.center;
    return 1;
}

short RunDialog(SpherDupValues& v) {
    kvoSpherDupDlgC d(0, kvoFlagModal, false);
    d.verCount = Count(v.vCopies);
    d.horCount = Count(v.hCopies);
    // Unlike the other two dialogs, this one is given its angles as steps.
    d.SetVerStepAngle(v.vStep);
    d.SetHorStepAngle(v.hStep);
    d.center = v.centre;
    d.reference = v.ref1;
    d.meridian = v.ref2;
    if (!d.Manage()) return 0;
    v.vCopies = long(d.verCount);
    v.hCopies = long(d.horCount);
    v.vStep = d.GetVerStepAngle();
    v.hStep = d.GetHorStepAngle();
    v.centre = d.center;
    v.ref1 = d.reference;
    v.ref2 = d.meridian;
    return 1;
}

// Takes back the command just closed and refreshes the Undo menu.
void TakeBack() {
    // To be called only when CloseList kept a command; otherwise the undo would hit an earlier
    // one.
    UNDO_UndoCmd(1);
    if (undo) undo->SetUndoMenu(0);
}

// The arrays one after the other through the dialog of their kind.
template <class Values>
void EditEach(std::vector<EntData*> const& arrays,
              short (*synch)(Values&, SolidClass*, bool, bool)) {
    // Each array has a dialog and an undo command of its own, so a failed regeneration takes back
    // that array alone and the loop goes on.
    for (EntData* e : arrays) {
        auto* a = static_cast<SolidClass*>(e);
        Values before;
        synch(before, a, true, false);
        Values v = before;
        // Cancelling skips this array only; the next one still gets its dialog. As the undo list
        // is opened after this line, a cancelled dialog leaves no undo step.
        if (!RunDialog(v)) continue;
        const bool opened = undo && undo->InitList(ENTEDIT_Text(kStr2335_EditObject).c_str(), 1);
        // Recorded before synch writes, so that the undo step holds the old data.
        a->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        synch(v, a, false, false);
        // Compared after the write, since synch takes v by reference and may adjust it.
        if (Same(v, before)) {
            // Nothing to rebuild: the step just opened goes at once.
            if (opened && undo->CloseList()) TakeBack();
            continue;
        }
        // Marked and regenerated while the list is still open, so one undo covers the array and
        // its dependants.
        LINK_SetRegenDue(1, a);
        const bool regenerated = LINKUIO_RegenAll(1) != 0;
        const short kept = opened ? undo->CloseList() : 0;
        if (!regenerated) {
            DLG_MessageBox(ENTEDIT_Text(kStr1627_ObjectsDependingOnThis).c_str(),
                           ENTEDIT_Text(kStr1628_Verify).c_str(), 769);
            if (kept) TakeBack();
        }
    }
}

} // namespace

// ----- Linear arrays

kvoSolLinearArrayEditPage::kvoSolLinearArrayEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 97, EDIT_GEOMETRY_NAME, userData) {
    struct Row {
        unsigned label;
        kvoRect labelRect;
        unsigned id;
        kvoRect fieldRect;
    };
    // The order fixes the meaning of m_fields: 0 and 1 are counts, 2 and 3 are spacings. AddEntity
    // and ApplyChanges depend on it.
    const Row rows[4] = {
        {2215, kvoRect(2, 4, 62, 17), 4260, kvoRect(67, 1, 195, 24)},
        {2216, kvoRect(2, 29, 62, 42), 4261, kvoRect(67, 25, 195, 48)},
        {2743, kvoRect(2, 53, 62, 66), 4262, kvoRect(67, 50, 195, 72)},
        {5548, kvoRect(2, 77, 62, 90), 4263, kvoRect(67, 74, 195, 96)},
    };
    for (int i = 0; i < 4; ++i) {
        AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                     ENTEDIT_Text(rows[i].label).c_str(), rows[i].labelRect));
        m_fields[i] = new kvoFloatControl(m_owner, rows[i].id, 0, 0.0, rows[i].fieldRect);
        AddHidden(m_fields[i]);
    }
}

short kvoSolLinearArrayEditPage::_IsFaLinearDuplicate(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidLinearArray;
}

short kvoSolLinearArrayEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsFaLinearDuplicate(e)) return Refuse();
    const SolidStruct& d = static_cast<SolidClass*>(e)->data;
    // The counts are crossed, field 0 with S2 and field 1 with S1, while the spacings run
    // straight. The pointer arrays in ApplyChanges must keep the same pairing.
    m_fields[0]->MergeVal(double(d.S2));
    m_fields[1]->MergeVal(double(d.S1));
    m_fields[2]->MergeVal(UNIT_ConvertTo(d.D1, -1));
    m_fields[3]->MergeVal(UNIT_ConvertTo(d.D2, -1));
    Hold(e);
    return 1;
}

void kvoSolLinearArrayEditPage::ApplyChanges() {
    double typed[4] = {};
    bool changed[4] = {};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        if (!m_fields[i]->ValChanged(typed[i])) continue;
        // Spacings go back from display units to stored ones. The count test is a negated
        // less-than, so a NaN, which compares false, is refused too. 32767.5 passes and is cut to
        // 32767 when written.
        if (i >= 2) {
            typed[i] = UNIT_ConvertFrom(typed[i], -1);
        } else if (!(std::fabs(typed[i]) < 32768)) {
            // A count a 16-bit slot cannot hold would wrap: refused, the others still apply.
            ENTEDIT_SolidRefused();
            continue;
        }
        changed[i] = any = true;
    }
    // Leaves before any undo data is recorded when no field has a usable change.
    if (!any) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        SolidStruct& d = s->data;
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        short* counts[2] = {&d.S2, &d.S1};
        double* spacings[2] = {&d.D1, &d.D2};
        // One typed value goes to all held arrays, and some may already have it. Each is compared
        // with its own data, and only those really written are marked.
        bool written = false;
        for (int i = 0; i < 2; ++i)
            if (changed[i] && MATHU_ValChanged(typed[i], double(*counts[i]))) {
                *counts[i] = static_cast<short>(std::trunc(typed[i]));
                written = true;
            }
        for (int i = 0; i < 2; ++i)
            if (changed[2 + i] && MATHU_ValChanged(typed[2 + i], *spacings[i])) {
                *spacings[i] = typed[2 + i];
                written = true;
            }
        // Only marks the array; ForceApply regenerates once, after all the tab pages have applied.
        if (written) LINK_SetRegenDue(1, s);
    }
}

// ----- Polar, cylindrical and spherical arrays

kvoSolDuplicateEditPage::kvoSolDuplicateEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 97, EDIT_GEOMETRY_NAME, userData) {
    m_options = new kvoPushBtnControl(m_owner, kOptions, 0, ENTEDIT_Text(kStr5550_Options).c_str(),
                                      kvoRect(40, 75, 175, 95));
    AddHidden(m_options);
}

// Besides answering, this sets m_kind for any solid, even one it rejects; for null or another type
// m_kind stays as it was.
short kvoSolDuplicateEditPage::_IsFADuplicate(EntData* e) {
    if (!e || e->m_flags.type != ENT_SOLID) return 0;
    switch (e->m_flags.subtype) {
    case kSolidPolarArray:
        m_kind = kPolar;
        break;
    case kSolidCylArray:
        m_kind = kCylindrical;
        break;
    case kSolidSphereArray:
        m_kind = kSpherical;
        break;
    default:
        m_kind = kNotSupported;
        break;
    }
    return m_kind != kNotSupported;
}

short kvoSolDuplicateEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // Saved because _IsFADuplicate overwrites m_kind. With a polar array held, a cylindrical one
    // changes m_kind and is refused for differing from the saved kind; the first array has nothing
    // to match.
    const Kind listed = m_kind;
    // One dialog serves the selection: arrays of another kind take the page away.
    if (!_IsFADuplicate(e) || (!m_entities.empty() && m_kind != listed)) return Refuse();
    Hold(e);
    return 1;
}

short kvoSolDuplicateEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kOptions) return 0;
    return evtBTN_Options(id, event);
}

short kvoSolDuplicateEditPage::evtBTN_Options(unsigned, kvoEvent& event) {
    if (static_cast<unsigned short>(event.m_reason) != kEvPushClick) return 0;
    _EditFeatureArray();
    event.SetHandled();
    return 1;
}

// Runs straight from the button and does not wait for Apply. A supported kind whose hook is not
// set ends in the error message as well.
void kvoSolDuplicateEditPage::_EditFeatureArray() {
    const EntEditArraySynch& h = ENTEDIT_ArraySynchHooks();
    if (m_kind == kPolar && h.polar)
        EditEach(m_entities, h.polar);
    else if (m_kind == kCylindrical && h.cylin)
        EditEach(m_entities, h.cylin);
    else if (m_kind == kSpherical && h.sphere)
        EditEach(m_entities, h.sphere);
    else
        MSGLOG_AddErrorMsg("Not supported feature type", "modeling/dialogs/enteditsolid", __LINE__);
    // Drawn once after all the arrays, also when every dialog was cancelled.
    WINDOW_DrawAllWindows(kDrawNormal);
}
