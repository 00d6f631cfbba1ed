// The instance pages of the Edit Object palette.

#include "interaction/dialogs/enteditinst.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"

namespace {

constexpr unsigned char kInstance = 220, kArrayInstance = 248, kSurfaceInstance = 22;
constexpr unsigned kStrInvalidValue = 2387, kStrInvalidTitle = 2388;

// The subtype is read together with the type: the first two subtypes count only on a solid, the
// third only on a surface.
bool IsInstance(EntData* e) {
    if (!e) return false;
    const unsigned char s = e->m_flags.subtype;
    if (e->m_flags.type == ENT_SOLID) return s == kInstance || s == kArrayInstance;
    return e->m_flags.type == ENT_ASURF && s == kSurfaceInstance;
}

// ReadTriple converts back with the same unit argument, so a length shown here and typed unchanged
// in value returns to the same inches.
double Length(double inches) {
    return UNIT_ConvertTo(inches, -1);
}

// Replaces the coordinates whose field the user changed (the typed values in the display unit).
bool ReadTriple(kvoFloatControl* const (&fields)[3], Pt3D& p) {
    // Pointers into p let the loop write single coordinates. Those whose field was not changed
    // keep what the caller put there, so p must be filled with the stored point first.
    double* c[3] = {&p.x, &p.y, &p.z};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (fields[i] && fields[i]->ValChanged(v)) {
            *c[i] = UNIT_ConvertFrom(v, -1);
            any = true;
        }
    }
    return any;
}

void ShowTriple(kvoFloatControl* const (&fields)[3], const Pt3D& p) {
    const double c[3] = {Length(p.x), Length(p.y), Length(p.z)};
    for (int i = 0; i < 3; ++i)
        if (fields[i]) fields[i]->MergeVal(c[i]);
}

// The matrix is taken by value, so the caller's own is not moved.
Matrix4 Translated(Matrix4 m, const Pt3D& by) {
    m.translate(by.x, by.y, by.z);
    return m;
}

} // namespace

// One table shared by all instance pages, created on the first call. Its entries can be null, so
// callers test each one before using it.
EntEditInstanceHooks& ENTEDIT_InstanceHooks() {
    static EntEditInstanceHooks hooks;
    return hooks;
}

// Finds the step that leads from the stored transform to the wanted one, so that stored * step
// equals wanted. ApplyChanges hands the instance this step and not the wanted transform itself.
Matrix4 ENTEDIT_InstanceStep(Matrix4 const& stored, Matrix4 const& wanted) {
    Matrix4 inverse = stored;
    short ok = 1;
    inverse.inverse(&ok);
    // A stored matrix without an inverse gives no difference to compute, so the wanted transform
    // is used whole.
    Matrix4 step = ok ? inverse * wanted : wanted;
    // These fields describe the new setting, not the difference. Going from 30 to 45 degrees about
    // one axis, the matrix turns by 15 while Angle() says 45. The origin of a translation is the
    // exception: from (2,0,0) to (5,0,0) it becomes (3,0,0).
    step.Type(wanted.Type());
    step.Scale(wanted.Scale());
    step.Angle(wanted.Angle());
    step.XAxis(wanted.XAxis());
    step.YAxis(wanted.YAxis());
    // A translation's vector is the sum of the two: the step carries the difference.
    step.Origin(wanted.Type() == MAT_TYPE_TRANSLATE ? wanted.Origin() - stored.Origin()
                                                    : wanted.Origin());
    return step;
}

// ----- Shared skeleton

kvoInstEditPage::kvoInstEditPage(kvoEntEditOwner* owner, unsigned pageId, short tag, unsigned flags)
    : kvoEntEditCtlPage(owner, pageId, ENTEDIT_GeometryCaption().c_str(), flags), m_tag(tag) {}

short kvoInstEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    // Drops the transform of the instance held before, which Show and Wanted would otherwise go on
    // reading.
    m_xform.ResetMatrix();
    return 1;
}

short kvoInstEditPage::AddEntity(SelectClass* sel, long index) {
    return AddFeatureParent(sel, index);
}

// The page edits one instance at a time, and only one whose transform type is the tag given by the
// derived page. A second instance is refused even when its type matches.
short kvoInstEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    const auto& hooks = ENTEDIT_InstanceHooks();
    Matrix4 m;
    // The order of the tests matters: the hook is checked before it is called, and m is filled
    // only for an entity already known to be an instance.
    if (m_entities.empty() && IsInstance(e) && hooks.getXFormType &&
        hooks.getXFormType(e, &m, nullptr) == m_tag) {
        // Set before Show, which takes the field values from m_xform.
        m_xform = m;
        Show();
        Hold(e);
        return 1;
    }
    return Refuse();
}

// Only the field is returned, for the derived page to read later. The label can be reached again
// through its id, as the scale page does with 2200.
kvoFloatControl* kvoInstEditPage::Row(unsigned labelId, unsigned caption, kvoRect label,
                                      unsigned fieldId, kvoRect field) {
    AddHidden(new kvoTextControl(m_owner, labelId, 4, ENTEDIT_Text(caption).c_str(), label));
    auto* f = new kvoFloatControl(m_owner, fieldId, 0, 0.0, field);
    AddHidden(f);
    return f;
}

// Only shows the message; the caller must still return false so that ApplyChanges stops.
void kvoInstEditPage::Invalid() {
    if (m_owner)
        m_owner->ShowMsgBox(1, ENTEDIT_Text(kStrInvalidValue).c_str(),
                            ENTEDIT_Text(kStrInvalidTitle).c_str());
}

void kvoInstEditPage::ApplyChanges() {
    // The step is relative to the single stored m_xform, so it has a meaning for exactly one
    // instance.
    if (m_entities.size() != 1 || !m_entities.front()) return;
    EntData* inst = m_entities.front();
    inst->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    Matrix4 wanted;
    // False means either that no field was changed or that an input was refused, in which case the
    // derived page has already told the user.
    if (!Wanted(wanted)) return;
    const auto& hooks = ENTEDIT_InstanceHooks();
    Matrix4 step = ENTEDIT_InstanceStep(m_xform, wanted);
    // The instance is marked for regeneration only when the hook exists and reports success.
    if (!hooks.modifyInstance || !hooks.modifyInstance(inst, &step)) return;
    LINK_SetRegenDue(1, inst);
}

// ----- Scale

kvoInstScaleEditPage::kvoInstScaleEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoInstEditPage(owner, 50, MAT_TYPE_SCALE, flags) {
    // Rows 2202 to 2205 are the second and third factors, which Activate hides for a uniform
    // scale; the base point rows stay.
    m_factor[0] = Row(2200, 1243, kvoRect(5, 15, 62, 28), 2201, kvoRect(68, 11, 194, 34));
    m_factor[1] = Row(2202, 135, kvoRect(5, 38, 62, 51), 2203, kvoRect(68, 34, 194, 57));
    m_factor[2] = Row(2204, 136, kvoRect(5, 61, 62, 74), 2205, kvoRect(68, 57, 194, 80));
    m_base[0] = Row(2206, 2230, kvoRect(8, 101, 62, 114), 2207, kvoRect(68, 97, 194, 120));
    m_base[1] = Row(2208, 135, kvoRect(8, 123, 62, 136), 2209, kvoRect(68, 120, 194, 143));
    m_base[2] = Row(2210, 136, kvoRect(8, 146, 62, 159), 2211, kvoRect(68, 143, 194, 165));
}

short kvoInstScaleEditPage::AddEntity(EntData* e) {
    const auto& hooks = ENTEDIT_InstanceHooks();
    // Taken before the base call, because that call holds the entity and m_entities is no longer
    // empty afterwards.
    const bool was = !m_entities.empty();
    const short r = kvoInstEditPage::AddEntity(e);
    // Without the hook the scale counts as uniform, and a single factor is offered.
    if (r && !was) m_uniform = hooks.nonUniform && hooks.nonUniform(e) ? 0 : 1;
    return r;
}

void kvoInstScaleEditPage::Show() {
    // A scale along the axes about a point has its factors on the diagonal; the point only affects
    // the translation part. The factors are plain ratios and are not converted to a display unit,
    // unlike the base point.
    const double f[3] = {m_xform(0, 0), m_xform(1, 1), m_xform(2, 2)};
    for (int i = 0; i < 3; ++i)
        m_factor[i]->MergeVal(f[i]);
    ShowTriple(m_base, m_xform.Origin());
}

short kvoInstScaleEditPage::Activate(short show, short focus) {
    // The base class goes first, so that its showing of the page cannot bring back the rows hidden
    // below.
    kvoInstEditPage::Activate(show, focus);
    if (!show || !m_owner) return 1;
    m_owner->SetControlText(2200, ENTEDIT_Text(m_uniform ? 873 : 1243).c_str());
    for (unsigned id : {2202u, 2203u, 2204u, 2205u})
        m_owner->ShowControl(id, m_uniform ? 0 : 1);
    return 1;
}

bool kvoInstScaleEditPage::Wanted(Matrix4& wanted) {
    // Starts from the stored factors, so a factor the user left alone keeps its value when another
    // one or the base point changes.
    double f[3] = {m_xform(0, 0), m_xform(1, 1), m_xform(2, 2)};
    bool factors = false, valid = true;
    double v = 0;
    if (m_factor[0]->ValChanged(v)) {
        // A factor of zero would flatten the instance and leave a matrix without an inverse.
        // Negative factors pass.
        if (MATHU_ValIsZero(v))
            valid = false;
        else {
            f[0] = v;
            factors = true;
        }
    }
    if (m_uniform) {
        // The one visible factor stands for all three: a stored 2 changed to 3 gives 3, 3, 3. The
        // hidden fields are not read.
        f[1] = f[2] = f[0];
    } else if (valid) {
        for (int i = 1; i < 3; ++i) {
            if (!m_factor[i]->ValChanged(v)) continue;
            if (MATHU_ValIsZero(v)) {
                valid = false;
                if (i == 2) break;
                continue;
            }
            f[i] = v;
            factors = true;
        }
    }
    // Reported once after the reading, however many factors were zero.
    if (!valid) {
        Invalid();
        return false;
    }
    Pt3D base = m_xform.Origin();
    const bool moved = ReadTriple(m_base, base);
    // With nothing changed the page stays silent and no step is made.
    if (!factors && !moved) return false;
    // Moves the base point to the origin, scales there and moves back, so the base point stays
    // fixed. With the base at x = 10 and a factor of 2, x = 12 goes to 2, then 4, then 14.
    wanted = Translated(Matrix4(), base.neg());
    wanted.scale(f[0], f[1], f[2]);
    wanted.translate(base.x, base.y, base.z);
    wanted.Type(MAT_TYPE_SCALE);
    // Holds the first factor only; for a non-uniform scale the other two are found on the diagonal
    // alone, where Show reads them.
    wanted.Scale(f[0]);
    wanted.Origin(base);
    return true;
}

// ----- Translate

kvoInstTransEditPage::kvoInstTransEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoInstEditPage(owner, 49, MAT_TYPE_TRANSLATE, flags) {
    m_vector[0] = Row(2150, 2233, kvoRect(8, 14, 62, 27), 2151, kvoRect(68, 11, 194, 34));
    m_vector[1] = Row(2152, 151, kvoRect(8, 37, 62, 50), 2153, kvoRect(68, 34, 194, 57));
    m_vector[2] = Row(2154, 152, kvoRect(8, 60, 62, 73), 2155, kvoRect(68, 57, 194, 79));
}

void kvoInstTransEditPage::Show() {
    ShowTriple(m_vector, m_xform.Origin());
}

bool kvoInstTransEditPage::Wanted(Matrix4& wanted) {
    // Typing 5 in the second field of a stored (1,2,3) gives (1,5,3), not a vector with zeros in
    // the untouched places.
    Pt3D v = m_xform.Origin();
    if (!ReadTriple(m_vector, v)) return false;
    wanted = Translated(Matrix4(), v);
    wanted.Type(MAT_TYPE_TRANSLATE);
    // For a translation the origin field holds the vector itself. Show displays it, and
    // ENTEDIT_InstanceStep subtracts the stored one from it.
    wanted.Origin(v);
    return true;
}

// ----- Mirror

kvoInstMirrorEditPage::kvoInstMirrorEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoInstEditPage(owner, 51, MAT_TYPE_MIRROR, flags) {
    m_point[0] = Row(2250, 2230, kvoRect(8, 15, 62, 28), 2251, kvoRect(68, 11, 194, 34));
    m_point[1] = Row(2252, 135, kvoRect(8, 37, 62, 50), 2253, kvoRect(68, 34, 194, 57));
    m_point[2] = Row(2254, 136, kvoRect(8, 60, 62, 73), 2255, kvoRect(68, 57, 194, 79));
    m_normal[0] = Row(2256, 2231, kvoRect(8, 100, 62, 113), 2257, kvoRect(68, 97, 194, 120));
    m_normal[1] = Row(2258, 151, kvoRect(8, 123, 62, 136), 2259, kvoRect(68, 120, 194, 143));
    m_normal[2] = Row(2260, 152, kvoRect(8, 146, 62, 159), 2261, kvoRect(68, 143, 194, 165));
}

void kvoInstMirrorEditPage::Show() {
    ShowTriple(m_point, m_xform.Origin());
    // For a mirror the x axis field holds the normal of the plane; the origin is a point on it.
    ShowTriple(m_normal, m_xform.XAxis());
}

bool kvoInstMirrorEditPage::Wanted(Matrix4& wanted) {
    Pt3D p = m_xform.Origin(), n = m_xform.XAxis();
    const bool moved = ReadTriple(m_point, p);
    // Both triples are read before the test, so that a change in the first does not keep the
    // second from being read.
    const bool turned = ReadTriple(m_normal, n);
    if (!moved && !turned) return false;
    // A plane needs a direction.
    if (n.length() < 1e-8) {
        Invalid();
        return false;
    }
    Matrix4 mirror;
    MAT_MirrorPlane(n, &mirror);
    // MAT_MirrorPlane gets only the normal, so the point is moved to the origin before mirroring
    // and back after it. For the plane x = 5, a point at x = 7 goes to 2, then -2, then 3.
    wanted = Translated(Matrix4(), p.neg()) * mirror;
    wanted.translate(p.x, p.y, p.z);
    wanted.Type(MAT_TYPE_MIRROR);
    wanted.Origin(p);
    // The normal is kept as entered, without being brought to unit length here.
    wanted.XAxis(n);
    return true;
}

// ----- Rotate

kvoInstRotateEditPage::kvoInstRotateEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoInstEditPage(owner, 52, MAT_TYPE_ROTATE, flags) {
    m_angle = Row(2300, 623, kvoRect(5, 16, 62, 29), 2301, kvoRect(68, 11, 194, 34));
    m_angle->DisplayAsAngle(1, 0);
    m_point[0] = Row(2302, 2230, kvoRect(8, 55, 62, 68), 2303, kvoRect(68, 51, 194, 74));
    m_point[1] = Row(2304, 135, kvoRect(8, 77, 62, 90), 2305, kvoRect(68, 74, 194, 97));
    m_point[2] = Row(2306, 136, kvoRect(8, 100, 62, 113), 2307, kvoRect(68, 97, 194, 119));
    m_axis[0] = Row(2308, 2232, kvoRect(8, 140, 62, 153), 2309, kvoRect(68, 137, 194, 160));
    m_axis[1] = Row(2310, 151, kvoRect(8, 163, 62, 176), 2311, kvoRect(68, 160, 194, 183));
    m_axis[2] = Row(2312, 152, kvoRect(8, 186, 62, 199), 2313, kvoRect(68, 183, 194, 205));
}

void kvoInstRotateEditPage::Show() {
    // The angle goes in as stored, since it is not a length; the field was set up in the
    // constructor to display it as an angle.
    m_angle->MergeVal(m_xform.Angle());
    ShowTriple(m_point, m_xform.Origin());
    ShowTriple(m_axis, m_xform.XAxis());
}

bool kvoInstRotateEditPage::Wanted(Matrix4& wanted) {
    // The stored angle goes into the new matrix when only the point or the axis was edited. This
    // relies on ValChanged leaving its argument alone when it returns false.
    double angle = m_xform.Angle();
    const bool turned = m_angle->ValChanged(angle);
    Pt3D p = m_xform.Origin(), axis = m_xform.XAxis();
    const bool moved = ReadTriple(m_point, p);
    const bool tilted = ReadTriple(m_axis, axis);
    if (!turned && !moved && !tilted) return false;
    // A rotation needs an axis.
    if (axis.length() < 1e-8) {
        Invalid();
        return false;
    }
    // The point is passed along with the axis, so the shift to the origin and back that the scale
    // and mirror pages do by hand is not needed here.
    MAT_RotateArbAxis(p, axis, angle, &wanted);
    // Records the axis as entered, for ENTEDIT_InstanceStep to copy into the step.
    wanted.XAxis(axis);
    return true;
}
