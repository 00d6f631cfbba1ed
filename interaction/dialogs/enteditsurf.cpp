// The surface feature pages of the Edit Object palette.

#include "interaction/dialogs/enteditsurf.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfsubtypes.h"
#include "platform/system/sys_alert.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// String table ids, looked up through ENTEDIT_Text when an edit is refused: the dialog title
// first, then one message for a zero length and one for a radius that is too small.
constexpr unsigned kStrInvalidTitle = 2388;
constexpr unsigned kStrZeroLength = 2505;
constexpr unsigned kStrSmallRadius = 2507;

// Tells whether the entity is a constructed surface of one of the listed subtypes. The type is
// tested before the subtype, so a subtype number that another entity type happens to share does
// not match. A null entity gives 0.
short IsASurfOf(EntData* e, std::initializer_list<unsigned char> kinds) {
    if (!e || e->m_flags.type != ENT_ASURF) return 0;
    for (unsigned char k : kinds)
        if (e->m_flags.subtype == k) return 1;
    return 0;
}

// The result is dereferenced without a test in most callers, so pass an entity that a page's
// accepting test has let through.
ASurfClass* Surf(EntData* e) {
    return ASURF_Cast(e);
}

// Construction values are numbered from 1 here and from 0 in the array: Value(e, 1) is
// m_constructDoubles[0], Value(e, 6) is m_constructDoubles[5]. It returns a reference, so the same
// call reads in Merge and writes in ApplyChanges. Planes are not constructed surfaces and must not
// be passed.
double& Value(EntData* e, int n) {
    return Surf(e)->m_constructDoubles[n - 1];
}

// Puts up the refusal and changes nothing itself; the caller has to return before it records or
// writes a surface.
void Refused(unsigned message) {
    SYS_AlertDialog(1, ENTEDIT_Text(message).c_str(), ENTEDIT_Text(kStrInvalidTitle).c_str());
}

// Rows are 24 units apart, starting at 6: row 0 begins at 6, row 2 at 54. Fields are 23 high, so
// one unit stays free between neighbours.
short Top(int row) {
    return static_cast<short>(6 + 24 * row);
}

// Where a coordinate was typed it replaces the surface's own; elsewhere the own one stays.
Pt3D Replace(Pt3D own, Pt3D typed, short keepX, short keepY, short keepZ) {
    // A nonzero keep flag means the coordinate was not typed. With own (1, 2, 3), typed (9, 0, 0)
    // and flags 0, 1, 1 the result is (9, 2, 3), so several surfaces can share one new X and still
    // differ in Y and Z.
    if (!keepX) own.x = typed.x;
    if (!keepY) own.y = typed.y;
    if (!keepZ) own.z = typed.z;
    return own;
}

} // namespace

// ----- Recognition

short _IsSurfPln(EntData* e) {
    // Planes have the entity type ENT_SURF, not ENT_ASURF, hence the separate test. The plane page
    // relies on it when it casts the entity to SurfClass.
    return e && e->m_flags.type == ENT_SURF && e->m_flags.subtype == SurfClass::kPlane;
}
short _IsSurfRev(EntData* e) {
    // Takes two subtypes, but the axis can be edited for lathes alone; the revolution page tells
    // them apart again in Merge.
    return IsASurfOf(e, {kASurfLathe, kASurfFittedRevolve});
}
short _IsSurfSweep(EntData* e) {
    return IsASurfOf(e, {kASurfSweep2Points});
}
short _IsSurfPipe(EntData* e) {
    return IsASurfOf(e, {kASurfTube, kASurfFitted});
}
short _IsSurfDraft(EntData* e) {
    return IsASurfOf(e, {kASurfDraft});
}
short _IsSurfPolyC(EntData* e) {
    // The conics share one page because each is asked for a law curve input; LawCurve picks the
    // input number by subtype.
    return IsASurfOf(e, {kASurfConicSlope, kASurfConicBlend, kASurfTangentConic,
                         kASurfEdgeTangentConic, kASurfFlatConic});
}
short _IsSurfTangent(EntData* e) {
    // The words cross over here: the tangent page takes kASurfBlend, while the blend page below
    // takes kASurfFillet. Go by the subtype when choosing a page to change.
    return IsASurfOf(e, {kASurfBlend});
}
short _IsSurfBlend(EntData* e) {
    return IsASurfOf(e, {kASurfFillet});
}
short _IsSurfOffset(EntData* e) {
    return IsASurfOf(e, {kASurfOffset});
}
short _IsSurfFace(EntData* e) {
    return IsASurfOf(e, {kASurfNurbs});
}
short _IsSurfMatch(EntData* e) {
    return IsASurfOf(e, {kASurfMatched});
}
short _IsSurfTanCover(EntData* e) {
    return IsASurfOf(e, {kASurfCoons});
}
short _IsSurfCap(EntData* e) {
    return IsASurfOf(e, {kASurfCap});
}

// ----- The shared offer

kvoSurfEditPage::kvoSurfEditPage(kvoEntEditOwner* owner, unsigned pageId,
                                 short (*accepts)(EntData*))
    : kvoEntEditCtlPage(owner, pageId, EDIT_GEOMETRY_NAME, 0), m_accepts(accepts) {}

// Offers one entity to the page. A null entity, or a page that has already stopped accepting,
// returns the current state unchanged; an entity of the wrong kind makes the page refuse.
short kvoSurfEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!m_accepts(e)) return Refuse();
    // Merge has to run before Hold: an empty list is what marks the first surface, and holding it
    // first would make every surface look like a later one.
    Merge(e, m_entities.empty());
    Hold(e);
    return 1;
}

// Adds a label and a number field on one line and returns the field, so the page can merge into it
// and read it back. The label sits 3 units lower than the field to line up with its text.
kvoFloatControl* kvoSurfEditPage::AddFloatRow(unsigned label, unsigned id, int row, double value,
                                              unsigned labelId) {
    const short top = Top(row);
    AddHidden(new kvoTextControl(m_owner, labelId, 4, ENTEDIT_Text(label).c_str(),
                                 kvoRect(1, short(top + 3), 62, short(top + 16))));
    auto* f = new kvoFloatControl(m_owner, id, 0, value, kvoRect(68, top, 194, short(top + 23)));
    AddHidden(f);
    return f;
}

// Same layout as AddFloatRow, but with a plain text field that starts empty. Such fields do not
// merge by themselves: the page keeps an EntEditValue, a point set or its own numbers beside them.
kvoEditControl* kvoSurfEditPage::AddEditRow(unsigned label, unsigned id, int row,
                                            unsigned labelId) {
    const short top = Top(row);
    AddHidden(new kvoTextControl(m_owner, labelId, 4, ENTEDIT_Text(label).c_str(),
                                 kvoRect(1, short(top + 3), 62, short(top + 16))));
    auto* f = new kvoEditControl(m_owner, id, 0, "", kvoRect(68, top, 194, short(top + 23)));
    AddHidden(f);
    return f;
}

// Has to be called before the surface is written, since the undo record must hold the old values.
// Each ApplyChanges that writes a surface keeps the order Record, write, MarkDue.
void kvoSurfEditPage::Record(EntData* e) {
    e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
}

// Only marks the surface; nothing is rebuilt at this point, so a loop can write the whole
// selection first.
void kvoSurfEditPage::MarkDue(EntData* e) {
    LINK_SetRegenDue(1, e);
}

// ----- Tubes

kvoSurfPipeEditPage::kvoSurfPipeEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 23, _IsSurfPipe) {
    m_diameter = AddEditRow(378, 850, 0);
}

// Clears the merged diameter along with the base state, so that values of an earlier selection do
// not mix into the next one.
short kvoSurfPipeEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_value = EntEditValue{};
    return 1;
}

void kvoSurfPipeEditPage::Merge(EntData* e, bool first) {
    // The tube stores a radius and the page shows a diameter: a stored 5 is merged as 10.
    // ApplyChanges halves the number again, and the two factors must stay in step.
    m_value.Merge(first, 2 * Value(e, 1), false);
}

short kvoSurfPipeEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r || !m_diameter) return 0;
    // The field is filled here and not in Merge, because the merged value is final only once the
    // whole selection has been offered.
    ENTEDIT_ShowValue(m_diameter, m_value, true, false, 0);
    return r;
}

void kvoSurfPipeEditPage::ApplyChanges() {
    // ReadValue leaves the typed diameter in m_value. When it reports no change the method ends,
    // with no undo record and no surface marked.
    if (!ENTEDIT_ReadValue(m_diameter, m_value, true, false)) return;
    const double radius = 0.5 * m_value.value;
    for (EntData* e : m_entities) {
        Record(e);
        Value(e, 1) = radius;
        MarkDue(e);
    }
}

// ----- Drafts

kvoSurfDraftEditPage::kvoSurfDraftEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 53, _IsSurfDraft) {
    m_angle = AddFloatRow(623, 2350, 0);
    // The angle is merged and written back without a unit conversion, unlike the length below;
    // showing it as an angle is left to the control.
    m_angle->DisplayAsAngle(1);
    m_length = AddFloatRow(70, 2351, 1);
}

void kvoSurfDraftEditPage::Merge(EntData* e, bool) {
    m_angle->MergeVal(Value(e, 3));
    // Lengths pass through UNIT_ConvertTo on the way to the field and UNIT_ConvertFrom on the way
    // back, both with the same second argument. Changing one side alone would alter the length on
    // an edit.
    m_length->MergeVal(UNIT_ConvertTo(Value(e, 1), -1));
}

// Reads both fields before touching a surface, so a refused length also holds back an angle typed
// with it, and the selection is never left half changed.
void kvoSurfDraftEditPage::ApplyChanges() {
    float angle = 0;
    double length = 0;
    const bool angleChanged = m_angle->ValChanged(angle) != 0;
    const bool lengthChanged = m_length->ValChanged(length) != 0;
    // Tested only when the length was typed, so an angle can still be edited on a draft whose
    // stored length is zero. Negative lengths pass.
    if (lengthChanged && MATHU_ValIsZero(length)) {
        Refused(kStrZeroLength);
        return;
    }
    if (!angleChanged && !lengthChanged) return;
    for (EntData* e : m_entities) {
        Record(e);
        // Each value is written under its own flag. Surfaces that differ in length keep their
        // lengths when just the angle was typed.
        if (angleChanged) Value(e, 3) = static_cast<double>(angle);
        if (lengthChanged) Value(e, 1) = UNIT_ConvertFrom(length, -1);
        MarkDue(e);
    }
}

// ----- Caps

kvoSurfCapPage::kvoSurfCapPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 90, _IsSurfCap) {
    m_values[0] = AddFloatRow(1503, 4175, 0);
    m_values[1] = AddFloatRow(1503, 4176, 1);
}

void kvoSurfCapPage::Merge(EntData* e, bool) {
    // The magnitudes are plain numbers and get no unit conversion in either direction. Field 0
    // goes with value 1 and field 1 with value 2; the i + 1 in ApplyChanges follows the same
    // pairing.
    m_values[0]->MergeVal(Value(e, 1));
    m_values[1]->MergeVal(Value(e, 2));
}

void kvoSurfCapPage::ApplyChanges() {
    double v[2] = {};
    bool changed[2] = {};
    for (int i = 0; i < 2; ++i)
        changed[i] = m_values[i]->ValChanged(v[i]) != 0;
    // Leaves before the loop when neither field changed, so an untouched page adds no undo record
    // and causes no regeneration.
    if (!changed[0] && !changed[1]) return;
    for (EntData* e : m_entities) {
        Record(e);
        for (int i = 0; i < 2; ++i)
            if (changed[i]) Value(e, i + 1) = v[i];
        MarkDue(e);
    }
}

// ----- Fillets

kvoSurfBlendEditPage::kvoSurfBlendEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 66, _IsSurfBlend) {
    m_radius = AddFloatRow(67, 3000, 0);
}

void kvoSurfBlendEditPage::Merge(EntData* e, bool) {
    m_radius->MergeVal(UNIT_ConvertTo(Value(e, 1), -1));
}

short kvoSurfBlendEditPage::Manage() {
    return m_radius && kvoEntEditCtlPage::Manage() ? 1 : 0;
}

void kvoSurfBlendEditPage::ApplyChanges() {
    double radius = 0;
    // Only a typed radius is checked: a small stored one must not stop every other edit.
    if (!m_radius->ValChanged(radius)) return;
    // The limit is compared with the number as typed, before the unit conversion. Zero and
    // negative radii fall under it as well, so 0 and -2 are refused while 0.5 goes on to be
    // converted and stored.
    if (radius < 1e-6) {
        Refused(kStrSmallRadius);
        return;
    }
    // Converted once, outside the loop, because every selected fillet receives the same radius.
    const double stored = UNIT_ConvertFrom(radius, -1);
    for (EntData* e : m_entities) {
        Record(e);
        Value(e, 1) = stored;
        MarkDue(e);
    }
}

// ----- Offsets

kvoSurfOffsetEditPage::kvoSurfOffsetEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 78, _IsSurfOffset) {
    m_distance = AddFloatRow(222, 3600, 0);
}

void kvoSurfOffsetEditPage::Merge(EntData* e, bool) {
    m_distance->MergeVal(UNIT_ConvertTo(Value(e, 1), -1));
}

short kvoSurfOffsetEditPage::Manage() {
    return m_distance && kvoEntEditCtlPage::Manage() ? 1 : 0;
}

void kvoSurfOffsetEditPage::ApplyChanges() {
    double d = 0;
    // A changed distance is taken as it is, without a range test: the sign is kept and zero is
    // allowed.
    if (!m_distance->ValChanged(d)) return;
    const double stored = UNIT_ConvertFrom(d, -1);
    for (EntData* e : m_entities) {
        Record(e);
        Value(e, 1) = stored;
        MarkDue(e);
    }
}

// ----- Tangent covers

kvoSurfTanCoverEditPage::kvoSurfTanCoverEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 89, _IsSurfTanCover) {
    // The label gets an id of its own, 4150, next to the field's 4151, and the field starts at 10
    // until a surface is merged into it.
    m_resolution = AddFloatRow(2111, 4151, 0, 10.0, 4150);
}

void kvoSurfTanCoverEditPage::Merge(EntData* e, bool) {
    m_resolution->MergeVal(Value(e, 6));
}

void kvoSurfTanCoverEditPage::ApplyChanges() {
    double v = 0;
    if (!m_resolution->ValChanged(v)) return;
    // Outside (1, 100) the resolution is dropped, but the covers are rebuilt all the same.
    const bool keep = v > 1 && v < 100;
    for (EntData* e : m_entities) {
        Record(e);
        // Both ends are excluded: 99.5 is stored, while 1 and 100 leave value 6 as it was. The
        // undo record and the due mark are made in either case.
        if (keep) Value(e, 6) = v;
        MarkDue(e);
    }
}

// ----- Planes

kvoSurfPlnEditPage::kvoSurfPlnEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 20, _IsSurfPln) {
    m_centre.X = AddEditRow(2499, 700, 0);
    m_centre.Y = AddEditRow(135, 701, 1);
    m_centre.Z = AddEditRow(136, 702, 2);
    m_normal.X = AddEditRow(2231, 703, 3);
    m_normal.Y = AddEditRow(151, 704, 4);
    m_normal.Z = AddEditRow(152, 705, 5);
    m_angleFields[0] = AddEditRow(5734, 706, 6);
    m_angleFields[1] = AddEditRow(5735, 707, 7);
}

// The two point sets gather coordinates over the selection and must be emptied with it. The angles
// need no reset, since Merge overwrites them for each plane.
short kvoSurfPlnEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_centre.Reset();
    m_normal.Reset();
    return 1;
}

void kvoSurfPlnEditPage::Merge(EntData* e, bool) {
    auto* p = static_cast<SurfClass*>(e);
    // A plane without definition points is merged as if centred at the origin; ApplyChanges tests
    // the same count before it writes the centre.
    m_centre.MergePt(p->GetNumDefPts() > 0 ? p->GetPts(0) : Pt3D(0, 0, 0));
    m_normal.MergePt(p->normal);
    m_angles[0] = p->angle1;
    m_angles[1] = p->angle2;
}

short kvoSurfPlnEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    if (!m_centre.Manage() || !m_normal.Manage()) return 0;
    for (int i = 0; i < 2; ++i)
        m_angleFields[i]->SetText(m_angles[i], 0, 16);
    return 1;
}

// Reads every field first, then changes the planes in a fixed order: centre, angles or rescale,
// normal.
void kvoSurfPlnEditPage::ApplyChanges() {
    Pt3D centre, normal;
    // The flags start at 1, meaning that a coordinate keeps the plane's own value unless ExtractPt
    // says otherwise.
    short keepCentre[3] = {1, 1, 1}, keepNormal[3] = {1, 1, 1};
    const short moved = m_centre.ExtractPt(centre, &keepCentre[0], &keepCentre[1], &keepCentre[2]);
    const short turned = m_normal.ExtractPt(normal, &keepNormal[0], &keepNormal[1], &keepNormal[2]);
    double angles[2] = {m_angles[0], m_angles[1]};
    bool angleChanged[2] = {};
    for (int i = 0; i < 2; ++i) {
        double typed = 0;
        // Compared with the number the field was filled from, so an angle that was merely
        // displayed does not count as an edit.
        if (EditValChanged(m_angleFields[i], m_angles[i], &typed)) {
            angles[i] = typed;
            angleChanged[i] = true;
        }
    }
    const bool rotated = angleChanged[0] || angleChanged[1];
    if (!moved && !turned && !rotated) return;
    for (EntData* e : m_entities) {
        auto* p = static_cast<SurfClass*>(e);
        Record(p);
        if (moved && p->GetNumDefPts() > 0)
            p->RefPts(0) =
                Replace(p->GetPts(0), centre, keepCentre[0], keepCentre[1], keepCentre[2]);
        // When no angle was typed the plane is rescaled with its own size mode instead, which also
        // happens after a change of the centre or the normal alone.
        if (rotated)
            p->RotateToAngle(angleChanged[0] ? angles[0] : m_angles[0],
                             angleChanged[1] ? angles[1] : m_angles[1]);
        else
            p->Scale(p->sizeMode);
        // Comes after the rotation, and reads p->normal only now: blank coordinates are filled
        // from the plane as the steps above left it, and a typed normal is applied last.
        if (turned) {
            // A blank coordinate keeps this plane's own; a normal that comes out as the zero
            // vector has no direction, and the plane keeps its own.
            Pt3D n = Replace(p->normal, normal, keepNormal[0], keepNormal[1], keepNormal[2]);
            if (n.normalize()) p->RotateToNormal(n);
        }
        MarkDue(p);
    }
}

// ----- Revolutions

kvoSurfRevEditPage::kvoSurfRevEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 21, _IsSurfRev) {
    m_angleField = AddEditRow(2500, 750, 0);
    // The axis labels carry ids 757 to 762, each 6 above its field, so that Activate can hide
    // label and field together.
    m_start.X = AddEditRow(2363, 751, 1, 757);
    m_start.Y = AddEditRow(135, 752, 2, 758);
    m_start.Z = AddEditRow(136, 753, 3, 759);
    m_end.X = AddEditRow(2364, 754, 4, 760);
    m_end.Y = AddEditRow(135, 755, 5, 761);
    m_end.Z = AddEditRow(136, 756, 6, 762);
}

// Hides the axis rows when the axis cannot be edited. It runs after the base Activate so that the
// hiding is not undone by it. The loop covers fields 751 to 756 and labels 757 to 762; the angle
// field, 750, stays.
short kvoSurfRevEditPage::Activate(short show, short focus) {
    const short r = kvoEntEditCtlPage::Activate(show, focus);
    if (show && !m_axisEditable && m_owner)
        for (unsigned id = 751; id <= 762; ++id)
            m_owner->ShowControl(id, 0);
    return r;
}

// Clears m_axisEditable too; the first surface of the next selection sets it afresh in Merge.
short kvoSurfRevEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_angle = EntEditValue{};
    m_axisEditable = 0;
    m_start.Reset();
    m_end.Reset();
    return 1;
}

void kvoSurfRevEditPage::Merge(EntData* e, bool first) {
    m_angle.Merge(first, Value(e, 1), false);
    // The first surface decides and later ones can only take the right away: lathe, fitted, lathe
    // ends at 0, because a lathe after the first never sets the flag again.
    if (first)
        m_axisEditable = e->m_flags.subtype == kASurfLathe;
    else if (e->m_flags.subtype != kASurfLathe)
        m_axisEditable = 0;
    // Skips surfaces with fewer than two points, as the axis is read from points 0 and 1.
    if (m_axisEditable && e->GetNumDefPts() >= 2) {
        m_start.MergePt(e->GetPts(0));
        m_end.MergePt(e->GetPts(1));
    }
}

short kvoSurfRevEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r) return 0;
    // With the flag set there is no single angle to show, so the field is emptied and the held
    // value is set to 0.
    if (m_angle.flag) {
        m_angleField->SetText("");
        m_angle.value = 0;
    } else {
        m_angleField->SetAngleText(m_angle.value, 6);
    }
    // The point sets are brought up to date only when the axis may be edited; otherwise their
    // fields are hidden and a failure there must not fail the page.
    if (m_axisEditable && (!m_start.Manage() || !m_end.Manage())) return 0;
    return r;
}

void kvoSurfRevEditPage::ApplyChanges() {
    const bool angled = ENTEDIT_ReadValue(m_angleField, m_angle, false, true);
    Pt3D start, end;
    short ks[3] = {1, 1, 1}, ke[3] = {1, 1, 1};
    bool axis = false;
    // Without an editable axis the fields are not read at all, so hidden text cannot reach the
    // points of a fitted revolution.
    if (m_axisEditable) {
        const short a = m_start.ExtractPt(start, &ks[0], &ks[1], &ks[2]);
        const short b = m_end.ExtractPt(end, &ke[0], &ke[1], &ke[2]);
        axis = a || b;
    }
    if (!angled && !axis) return;
    for (EntData* e : m_entities) {
        Record(e);
        if (angled) Value(e, 1) = m_angle.value;
        // The angle is written to every surface, the axis just to those that have both points.
        // Each end keeps its own set of flags, so moving the start leaves the end alone.
        if (axis && e->GetNumDefPts() >= 2) {
            e->RefPts(0) = Replace(e->GetPts(0), start, ks[0], ks[1], ks[2]);
            e->RefPts(1) = Replace(e->GetPts(1), end, ke[0], ke[1], ke[2]);
        }
        MarkDue(e);
    }
}

// ----- Sweeps along a vector

kvoSurfSweepEditPage::kvoSurfSweepEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 22, _IsSurfSweep) {
    m_length = AddFloatRow(236, 800, 0);
    m_direction.X = AddEditRow(2501, 801, 1);
    m_direction.Y = AddEditRow(151, 802, 2);
    m_direction.Z = AddEditRow(152, 803, 3);
}

short kvoSurfSweepEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_direction.Reset();
    return 1;
}

void kvoSurfSweepEditPage::Merge(EntData* e, bool) {
    m_length->MergeVal(UNIT_ConvertTo(Value(e, 1), -1));
    // Works on a copy: the stored axis is left as it is and the fields show the unit direction.
    Pt3D d = Surf(e)->m_xAxis;
    d.normalize();
    m_direction.MergePt(d);
}

short kvoSurfSweepEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    return m_direction.Manage();
}

void kvoSurfSweepEditPage::ApplyChanges() {
    double length = 0;
    const bool lengthChanged = m_length->ValChanged(length) != 0;
    // Converted before the loop, so the comparison with each stored length below is made in stored
    // units.
    if (lengthChanged) length = UNIT_ConvertFrom(length, -1);
    Pt3D typed;
    short keep[3] = {1, 1, 1};
    const bool turned = m_direction.ExtractPt(typed, &keep[0], &keep[1], &keep[2]) != 0;
    if (!lengthChanged && !turned) return;
    for (EntData* e : m_entities) {
        ASurfClass* s = Surf(e);
        Record(s);
        bool written = false;
        // Compared again for each surface, because the typed length may be new for one and already
        // present in another. The second is then not marked due for its length.
        if (lengthChanged && MATHU_ValChanged(length, s->m_constructDoubles[0])) {
            s->m_constructDoubles[0] = length;
            written = true;
        }
        if (turned) {
            // A blank coordinate keeps this surface's own.
            Pt3D d = Replace(s->m_xAxis, typed, keep[0], keep[1], keep[2]);
            const Pt3D& a = s->m_xAxis;
            const bool same = std::fabs(d.x - a.x) < 1e-6 && std::fabs(d.y - a.y) < 1e-6 &&
                              std::fabs(d.z - a.z) < 1e-6;
            if (!same) {
                // Typing 1 for Y over an axis of (1, 0, 0) gives (1, 1, 0), which is stored as
                // about (0.707, 0.707, 0). The length of the sweep is a separate value and is not
                // affected.
                d.normalize();
                s->m_xAxis = d;
                written = true;
            }
        }
        // Only surfaces that received a new length or direction are marked, which spares the
        // others a rebuild.
        if (written) MarkDue(s);
    }
}

// ----- Blends between edges

kvoSurfTangentEditPage::kvoSurfTangentEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 62, _IsSurfTangent) {
    // Builds the same group twice. Edge 0 starts at 4 and uses ids 2800 and 2801; edge 1 starts at
    // 66 and uses 2802 and 2803.
    for (int edge = 0; edge < 2; ++edge) {
        const short top = static_cast<short>(4 + 62 * edge);
        AddHidden(new kvoGroupControl(m_owner, static_cast<unsigned>(-1), 0,
                                      ENTEDIT_Text(edge == 0 ? 2502 : 2504).c_str(),
                                      kvoRect(2, top, 218, short(top + 58))));
        AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                     ENTEDIT_Text(kStr1503_Bulge).c_str(),
                                     kvoRect(6, short(top + 19), 62, short(top + 32))));
        m_magnitudes[edge] =
            new kvoFloatControl(m_owner, 2800u + 2u * unsigned(edge), 0, 0.0,
                                kvoRect(68, short(top + 16), 194, short(top + 39)));
        AddHidden(m_magnitudes[edge]);
        m_boxes[edge] =
            new kvoBoolChkBtnControl(m_owner, 2801u + 2u * unsigned(edge), 0,
                                     ENTEDIT_Text(kStr2503_ReverseDirection).c_str(),
                                     kvoRect(68, short(top + 40), 214, short(top + 56)));
        AddHidden(m_boxes[edge]);
    }
    m_boxes[2] = new kvoBoolChkBtnControl(
        m_owner, 2804, 0, ENTEDIT_Text(kStr4700_Perpendicular).c_str(), kvoRect(6, 132, 214, 148));
    AddHidden(m_boxes[2]);
    m_boxes[3] = new kvoBoolChkBtnControl(
        m_owner, 2805, 0, ENTEDIT_Text(kStr2120_ArcLength).c_str(), kvoRect(6, 152, 214, 168));
    AddHidden(m_boxes[3]);
}

void kvoSurfTangentEditPage::Merge(EntData* e, bool) {
    ASurfClass* s = Surf(e);
    m_magnitudes[0]->MergeVal(s->m_constructDoubles[0]);
    // The flag reads inverted: any value but 1 is merged as checked. ApplyChanges inverts it back,
    // writing 0 for a checked box and 1 for an unchecked one.
    m_magnitudes[1]->MergeVal(s->m_constructDoubles[1]);
    // A direction flag of 0 shows checked; the options show checked when set.
    m_boxes[0]->MergeVal(s->m_s1 != 1 ? 1 : 0);
    m_boxes[1]->MergeVal(s->m_s2 != 1 ? 1 : 0);
    m_boxes[2]->MergeVal(s->m_intA != 0 ? 1 : 0);
    m_boxes[3]->MergeVal(s->m_intB != 0 ? 1 : 0);
}

short kvoSurfTangentEditPage::Manage() {
    for (kvoBoolChkBtnControl* b : m_boxes)
        if (!b) return 0;
    return kvoEntEditCtlPage::Manage() ? 1 : 0;
}

void kvoSurfTangentEditPage::ApplyChanges() {
    double mag[2] = {};
    bool magChanged[2] = {};
    short box[4] = {};
    bool boxChanged[4] = {};
    bool any = false;
    // The inner assignment keeps the answer for each field while |= gathers them all. It does not
    // stop at the first change, so every field is read; a short-circuiting || would leave later
    // ones unread.
    for (int i = 0; i < 2; ++i)
        any |= magChanged[i] = m_magnitudes[i]->ValChanged(mag[i]) != 0;
    // A box left mixed, or as it was, writes nothing.
    for (int i = 0; i < 4; ++i)
        any |= boxChanged[i] = m_boxes[i]->ValChanged(box[i]) != 0;
    if (!any) return;
    for (EntData* e : m_entities) {
        ASurfClass* s = Surf(e);
        Record(s);
        if (magChanged[0]) s->m_constructDoubles[0] = mag[0];
        if (magChanged[1]) s->m_constructDoubles[1] = mag[1];
        if (boxChanged[0]) s->m_s1 = box[0] ? 0 : 1;
        if (boxChanged[1]) s->m_s2 = box[1] ? 0 : 1;
        if (boxChanged[2]) s->m_intA = box[2] ? 1 : 0;
        if (boxChanged[3]) s->m_intB = box[3] ? 1 : 0;
        MarkDue(s);
    }
}

// ----- Poly-curve surfaces

kvoSurfPolyCEditPage::kvoSurfPolyCEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 54, _IsSurfPolyC) {
    // The box stands for the state of another entity, the law curve, and not for a value of the
    // surface.
    m_show = new kvoBoolChkBtnControl(m_owner, 2400, 0, ENTEDIT_Text(kStr2506_ShowLawCurve).c_str(),
                                      kvoRect(6, 8, 214, 24));
    AddHidden(m_show);
}

EntData* kvoSurfPolyCEditPage::LawCurve(ASurfClass* s) {
    if (!s) return nullptr;
    EntData* law = nullptr;
    // The position of the law curve among the inputs depends on the construction: 5 for
    // kASurfEdgeTangentConic, 3 for the other subtypes. Visibility test and setter both come
    // through here, so the choice is made in one place.
    const long input = s->m_flags.subtype == kASurfEdgeTangentConic ? 5 : 3;
    if (!LINK_GetPLink(s->m_links, LINK_POLY_SURF, input, &law)) return nullptr;
    return law;
}

// A surface without a law curve gives 0, the same as a hidden one, and shows as an unchecked box.
short kvoSurfPolyCEditPage::_LawCurveIsVisible(ASurfClass* s) {
    EntData* law = LawCurve(s);
    return law && law->m_flags.membership == 0 ? 1 : 0;
}

short kvoSurfPolyCEditPage::_SetLawCurveVisible(ASurfClass* s, short show) {
    EntData* law = LawCurve(s);
    if (!law) return 0;
    // The choice goes to Undo as a release or consume flag, and the curve is then drawn or erased
    // in all windows. The surface itself is neither recorded nor marked due.
    law->Undo(UNDO_FLAG, show ? UNDO_FLG_RELEASE : UNDO_FLG_CONSUME);
    law->DrawAllWindows(show ? kDrawNormal : kDrawErase);
    return 1;
}

void kvoSurfPolyCEditPage::Merge(EntData* e, bool) {
    m_show->MergeVal(_LawCurveIsVisible(Surf(e)));
}

void kvoSurfPolyCEditPage::ApplyChanges() {
    short show = 0;
    if (!m_show->ValChanged(show)) return;
    // Only the law curves change, each through its own undo record.
    for (EntData* e : m_entities)
        _SetLawCurveVisible(Surf(e), show);
}

// ----- Match surfaces

kvoSurfMatchEditPage::kvoSurfMatchEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 88, _IsSurfMatch) {
    AddHidden(new kvoGroupControl(m_owner, static_cast<unsigned>(-1), 0,
                                  ENTEDIT_Text(kStr5047_Continuity).c_str(),
                                  kvoRect(2, 4, 218, 66)));
    // The set ties the two buttons together and is what Merge and ApplyChanges talk to. It is not
    // handed to AddHidden as the buttons are, so the destructor deletes it.
    m_set = new kvoRadioBtnSet();
    for (int i = 0; i < 2; ++i) {
        const short top = static_cast<short>(22 + 20 * i);
        m_radios[i] = new kvoRadioBtnControl(m_owner, 4100u + unsigned(i), 0,
                                             ENTEDIT_Text(kStr5048_Tangent + unsigned(i)).c_str(),
                                             kvoRect(10, top, 214, short(top + 16)));
        m_set->AddRadioBtn(m_radios[i]);
        AddHidden(m_radios[i]);
    }
}

kvoSurfMatchEditPage::~kvoSurfMatchEditPage() {
    delete m_set;
}

void kvoSurfMatchEditPage::Merge(EntData* e, bool) {
    // Any stored value other than 1 selects the first button, 4100; the second, 4101, stands for
    // 1.
    m_set->MergeVal(Surf(e)->m_s1 == 1 ? 4101u : 4100u);
}

void kvoSurfMatchEditPage::ApplyChanges() {
    unsigned id = 0;
    // Leaves unless one of the two known buttons was picked, so no other id can be turned into a
    // continuity below.
    if (!m_set->ValChanged(id) || (id != 4100 && id != 4101)) return;
    const short chosen = id == 4101 ? 1 : 0;
    // Surfaces that already have the continuity are left alone.
    for (EntData* e : m_entities) {
        ASurfClass* s = Surf(e);
        if (s->m_s1 == chosen) continue;
        Record(s);
        s->m_s1 = chosen;
        MarkDue(s);
    }
}

// ----- NURBS faces

kvoSurfFaceEditPage::kvoSurfFaceEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSurfEditPage(owner, 83, _IsSurfFace) {
    AddHidden(new kvoGroupControl(m_owner, 3850, 0, ENTEDIT_Text(kStr3044_Degree).c_str(),
                                  kvoRect(2, 4, 218, 66)));
    AddHidden(new kvoGroupControl(m_owner, 3857, 0, ENTEDIT_Text(kStr3045_ControlPoints).c_str(),
                                  kvoRect(2, 72, 218, 134)));
    struct Text {
        unsigned id;
        const char* text;
        short left, top, right;
    };
    // The entries with empty text are the places that Merge fills by id: degrees and rational
    // marks in the first group, control point counts in the second. An id changed here must be
    // changed there too.
    const Text texts[] = {
        {3851, "U", 10, 24, 30},  {3852, "", 40, 24, 100}, {3853, "", 110, 24, 214},
        {3854, "V", 10, 44, 30},  {3855, "", 40, 44, 100}, {3856, "", 110, 44, 214},
        {3858, "U", 10, 92, 30},  {3859, "", 40, 92, 214}, {3860, "V", 10, 112, 30},
        {3861, "", 40, 112, 214},
    };
    for (const Text& t : texts)
        AddHidden(new kvoTextControl(m_owner, t.id, 0, t.text,
                                     kvoRect(t.left, t.top, t.right, short(t.top + 14))));
}

short kvoSurfFaceEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // Shown for one face alone.
    if (!m_entities.empty()) return Refuse();
    return kvoSurfEditPage::AddEntity(e);
}

// Writes straight into the text controls and keeps nothing in the page. That works because
// AddEntity lets a single face through, leaving no values to merge.
void kvoSurfFaceEditPage::Merge(EntData* e, bool) {
    NurbSurfClass net;
    if (!GEI_SurfToArray(Surf(e), &net) || !m_owner) return;
    auto number = [](long n) {
        // Room for any 64-bit long: at most 20 characters with the sign, plus the terminating
        // zero.
        char text[24];
        std::snprintf(text, sizeof text, "%ld", n);
        return std::string(text);
    };
    const std::string rational = ENTEDIT_Text(kStr3043_Rational);
    // The temporary string lives until the end of the full statement, so the pointer from c_str()
    // is valid throughout the call.
    m_owner->SetControlText(3852, number(net.degreeU).c_str());
    m_owner->SetControlText(3855, number(net.degreeV).c_str());
    // A direction that is not rational gets an empty text, which also clears a mark left by a face
    // shown before.
    m_owner->SetControlText(3853, net.rationalU ? rational.c_str() : "");
    m_owner->SetControlText(3856, net.rationalV ? rational.c_str() : "");
    m_owner->SetControlText(3859, number(net.nU).c_str());
    m_owner->SetControlText(3861, number(net.nV).c_str());
}
