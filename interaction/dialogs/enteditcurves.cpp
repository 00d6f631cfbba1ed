// The point, line, circle, arc, ellipse, conic and helix pages of the Edit Object palette.

#include "interaction/dialogs/enteditcurves.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/acurve.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "platform/system/sys_toolkit.h"

namespace {

// Writes the changed coordinates of typed into p.
Pt3D Replace(Pt3D p, const Pt3D& typed, short keepX, short keepY, short keepZ) {
    // A nonzero keep flag leaves that coordinate as p has it. With p (1, 2, 3), typed (7, 0, 0)
    // and only keepY and keepZ set, the result is (7, 2, 3). This lets many entities take one new
    // X while each keeps its own Y and Z.
    if (!keepX) p.x = typed.x;
    if (!keepY) p.y = typed.y;
    if (!keepZ) p.z = typed.z;
    return p;
}

// The null test comes first because the type is read through e. The entity tests of all the pages
// below go through here, so a view-generated entity is turned down by each of them.
bool IsCurveOf(EntData* e, EntType type) {
    return e && e->m_flags.type == type && !ENTEDIT_IsViewGenerated(e);
}

} // namespace

// ----- Point

kvoPointEditPage::kvoPointEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 11, ENTEDIT_GeometryCaption().c_str(), flags) {
    // Fixes the columns, labels from x 2 to 62 and fields from 68 to 194, so a call gives just the
    // label text, the control id and the top. The marker label and list below use the same
    // columns.
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 2, 62, 68, 194);
    };
    m_point.X = row(134, 250, 1);
    m_point.Y = row(135, 251, 27);
    m_point.Z = row(136, 252, 53);
    AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                 ENTEDIT_Text(kStr2357_Marker).c_str(), kvoRect(2, 83, 62, 96)));
    m_styleList = new kvoDropDownControl(m_owner, 253, 0x10000000, kvoRect(68, 79, 194, 220));
    AddHidden(m_styleList);
    // Markers 10 to 13: plus, diagonal cross, circle, square.
    for (unsigned id = 2358; id <= 2361; ++id)
        m_styleList->AddItem(ENTEDIT_Text(id).c_str(), 0);
}

short kvoPointEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_point.Reset();
    // m_style needs no clearing: the first entity added to an empty page overwrites it. The mixed
    // flag does, since nothing else sets it back to 0.
    m_styleMixed = 0;
    return 1;
}

short kvoPointEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    const bool kind = IsCurveOf(e, ENT_POINT) &&
                      (e->m_flags.subtype == kPointMarker || e->m_flags.subtype == kPointMarker3D);
    if (!kind) return Refuse();
    // A point marker keeps its style in the arrow-start field of the pen, which is why applying a
    // style changes the entity's flags and not its points.
    const unsigned char style = e->m_flags.pen.GetArrowStart();
    // The first entity's style is the reference for the rest. One that differs sets the mixed
    // flag, and from then on further styles are not compared. Hold has to come after this test,
    // because the test relies on the list still being empty for the first entity.
    if (m_entities.empty())
        m_style = style;
    else if (!m_styleMixed && style != m_style)
        m_styleMixed = 1;
    m_point.MergePt(e->GetPts(0));
    Hold(e);
    return m_accept;
}

short kvoPointEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    unsigned item = 0xFFFFFFFFu;
    // List items 0 to 3 stand for styles 10 to 13, so style 12 selects item 2. A style outside 11
    // to 13 shows as item 0, and mixed styles keep the all-ones index, which selects no item.
    if (!m_styleMixed) item = m_style >= 11 && m_style <= 13 ? m_style - 10u : 0u;
    m_styleList->SetCurItem(item);
    return m_point.Manage();
}

void kvoPointEditPage::ApplyChanges() {
    unsigned item = 0xFFFFFFFFu;
    char text[4];
    if (!m_styleList->GetCurItem(&item, text, sizeof text)) item = 0xFFFFFFFFu;
    // The all-ones index is above 3, so a list with no choice, as after mixed styles, leaves the
    // style of each point alone.
    const bool style = item <= 3;
    Pt3D p;
    short kx, ky, kz;
    const short moved = m_point.ExtractPt(p, &kx, &ky, &kz);
    // Style and position are independent: either one is enough to go on, and the loop then tests
    // each again so that the other stays untouched.
    if (!style && !moved) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // The style lives in m_flags, which needs an undo record of its own besides the one for
        // the data. Both are made before anything is written, so that they capture the old state.
        if (style) e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        if (moved) e->RefPts(0) = Replace(e->GetPts(0), p, kx, ky, kz);
        if (style) e->m_flags.pen.SetArrowStart(static_cast<unsigned char>(10 + item));
        LINK_SetRegenDue(1, e);
    }
}

// ----- Line

kvoLineEditPage::kvoLineEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 12, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 2, 82, 87, 194);
    };
    m_lengthField = row(70, 300, 2);
    m_angleField = row(623, 301, 30);
    m_start.X = row(2363, 302, 58);
    m_start.Y = row(135, 303, 81);
    m_start.Z = row(136, 304, 104);
    m_end.X = row(2364, 305, 132);
    m_end.Y = row(135, 306, 155);
    m_end.Z = row(136, 307, 178);
}

short kvoLineEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    // Clearing the flags is enough for the values, since the first merge of a new selection
    // replaces them. The remembered direction is dropped too, so the first line is measured
    // afresh.
    m_length.flag = m_angle.flag = 0;
    m_start.Reset();
    m_end.Reset();
    m_dirKnown = false;
    return 1;
}

short kvoLineEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!IsCurveOf(e, ENT_LINE)) return Refuse();
    auto* line = static_cast<LineClass*>(e);
    const bool first = m_entities.empty();
    const Pt3D s = e->GetPts(0), t = e->GetPts(1);
    // Once both values differ nothing more is merged into them.
    if (first || !m_length.flag || !m_angle.flag) {
        // A segment's length and every line's angle follow from its direction alone: a line
        // going the way the last one worked out went reuses its values (a grid of thousands).
        const Pt3D d = t - s;
        const unsigned char kind = e->m_flags.subtype;
        // True for a line that is one straight segment. A polyline or segment set with more than
        // two points has a length and angle that the difference of its first two points cannot
        // give, so it must not use or fill the remembered values.
        const bool single = line->NumDefPts == 2 ||
                            (line->NumDefPts > 2 && kind != kLinePolyline && kind != kLineSegments);
        double length = 0, angle = 0;
        // The comparison is exact, so the slightest difference just means measuring again. A line
        // from (0, 0, 0) to (3, 4, 0) gives the difference (3, 4, 0) and length 5; a next one from
        // (10, 0, 0) to (13, 4, 0) has the same difference and reuses the 5.
        if (single && m_dirKnown && d.x == m_dir.x && d.y == m_dir.y && d.z == m_dir.z) {
            length = m_dirLength;
            angle = m_dirAngle;
        } else {
            length = line->Length();
            angle = line->Angle();
            // Storing single here also switches reuse off after a multi-segment line, whose length
            // would be wrong for a plain line with the same first step.
            m_dirKnown = single;
            m_dir = d;
            m_dirLength = length;
            m_dirAngle = angle;
        }
        // The last argument picks the tolerance used to decide whether two values differ: false
        // for lengths, true for angles.
        m_length.Merge(first, length, false);
        m_angle.Merge(first, angle, true);
    }
    m_start.MergePt(s);
    m_end.MergePt(t);
    Hold(e);
    return m_accept;
}

short kvoLineEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    ENTEDIT_ShowValue(m_lengthField, m_length, true, false, 0);
    ENTEDIT_ShowValue(m_angleField, m_angle, false, true, 999999);
    // Both points are managed before the results are combined. Writing the calls straight into the
    // && would skip the end point whenever the start point returned 0.
    const short a = m_start.Manage();
    const short b = m_end.Manage();
    return a && b;
}

void kvoLineEditPage::ApplyChanges() {
    // ENTEDIT_ReadValue reports whether the field was changed and leaves the new number in the
    // value it was given, so m_length.value is meaningful as typed input only when this is true.
    // The two flags mark a length and an angle.
    bool length = ENTEDIT_ReadValue(m_lengthField, m_length, true, false);
    // A length of 0 or below would collapse the line: it counts as unchanged.
    if (length && m_length.value <= 0) length = false;
    const bool angle = ENTEDIT_ReadValue(m_angleField, m_angle, false, true);
    Pt3D s, t;
    short sx, sy, sz, ex, ey, ez;
    // The result tells whether any coordinate was changed, and the three shorts tell Replace which
    // coordinates each line must keep.
    const short startChanged = m_start.ExtractPt(s, &sx, &sy, &sz);
    const short endChanged = m_end.ExtractPt(t, &ex, &ey, &ez);
    if (!length && !angle && !startChanged && !endChanged) return;
    // One regeneration batch: marking many lines refreshes the Edit menu and quick bar once.
    if (globals) globals->m_regenState = 1;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* line = static_cast<LineClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // One kind of change per line: length before angle before points.
        if (length) {
            line->Length(m_length.value);
        } else if (angle) {
            line->Angle(m_angle.value);
        } else {
            if (startChanged) e->RefPts(0) = Replace(e->GetPts(0), s, sx, sy, sz);
            if (endChanged) e->RefPts(1) = Replace(e->GetPts(1), t, ex, ey, ez);
        }
        LINK_SetRegenDue(1, e);
    }
    // The loop has no early exit, so the state set before it is always cleared here. A return
    // added inside the loop would leave regeneration in its batch state.
    if (globals) globals->m_regenState = 0;
}

// ----- Circle

bool kvoCircleEditPage::_IsCircle(EntData* e) {
    if (!IsCurveOf(e, ENT_CIRCLE)) return false;
    // Full circles and arcs share ENT_CIRCLE, so only the subtype tells them apart. This list and
    // the one in _IsArc have no subtype in common, and an unlisted subtype is refused by both
    // pages.
    switch (e->m_flags.subtype) {
    case kCircleCentreRadius:
    case kCircleCentrePoint:
    case kCircle3Points:
    case kCircleDiameter:
        return true;
    default:
        return false;
    }
}

kvoCircleEditPage::kvoCircleEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 13, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 2, 62, 68, 194);
    };
    m_diameterField = row(378, 350, 4);
    m_centre.X = row(2365, 351, 61);
    m_centre.Y = row(135, 352, 87);
    m_centre.Z = row(136, 353, 113);
}

short kvoCircleEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_diameter.flag = 0;
    m_centre.Reset();
    return 1;
}

short kvoCircleEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsCircle(e)) return Refuse();
    auto* c = static_cast<CircleClass*>(e);
    // The page works in diameters while the circle gives its radius, so the value is doubled here
    // and halved again on apply: radius 5 shows as 10, and a typed 12 becomes radius 6.
    m_diameter.Merge(m_entities.empty(), 2 * c->Radius(), false);
    m_centre.MergePt(c->Center());
    Hold(e);
    return m_accept;
}

short kvoCircleEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    ENTEDIT_ShowValue(m_diameterField, m_diameter, true, false, 0);
    return m_centre.Manage();
}

void kvoCircleEditPage::ApplyChanges() {
    bool diameter = ENTEDIT_ReadValue(m_diameterField, m_diameter, true, false);
    // A diameter of 0 or below is treated as not typed. The rest of the edit still goes through,
    // so a new centre entered with it is applied.
    if (diameter && m_diameter.value <= 0) diameter = false;
    Pt3D c;
    short kx, ky, kz;
    const short moved = m_centre.ExtractPt(c, &kx, &ky, &kz);
    if (!diameter && !moved) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* circle = static_cast<CircleClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (diameter) circle->ModifyRadius(m_diameter.value / 2);
        // The centre is read from each circle in turn, so coordinates that were not typed stay
        // that circle's own even when the selection has several centres.
        if (moved) circle->ModifyCenter(Replace(circle->Center(), c, kx, ky, kz));
        LINK_SetRegenDue(1, e);
    }
}

// ----- Arc

bool kvoArcEditPage::_IsArc(EntData* e) {
    // Takes the arc subtypes of the type shared with full circles, which have neither end points
    // nor end angles to edit.
    if (!IsCurveOf(e, ENT_CIRCLE)) return false;
    switch (e->m_flags.subtype) {
    case kArcTangent:
    case kArcCentreSweep:
    case kArcCentreEnds:
    case kArc3Points:
    case kArcCentreAngles:
    case kArcStartTangent:
        return true;
    default:
        return false;
    }
}

kvoArcEditPage::kvoArcEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 14, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 2, 62, 68, 194);
    };
    m_diameterField = row(378, 400, 1);
    m_startAngleField = row(2117, 401, 27);
    m_endAngleField = row(2118, 405, 50);
    m_start.X = row(2366, 402, 76);
    m_start.Y = row(135, 403, 99);
    m_start.Z = row(136, 404, 122);
    m_end.X = row(2367, 406, 148);
    m_end.Y = row(135, 407, 171);
    m_end.Z = row(136, 408, 193);
}

short kvoArcEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_diameter.flag = m_startAngle.flag = m_endAngle.flag = 0;
    m_start.Reset();
    m_end.Reset();
    return 1;
}

short kvoArcEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsArc(e)) return Refuse();
    auto* c = static_cast<CircleClass*>(e);
    const bool first = m_entities.empty();
    // Angles merge with the length tolerance here.
    m_diameter.Merge(first, 2 * c->Radius(), false);
    m_startAngle.Merge(first, c->StartAngle(), false);
    m_endAngle.Merge(first, c->EndAngle(), false);
    // The end points come from the circle's own methods and not from its definition points,
    // because what those points mean depends on how the arc was built, by three points or by a
    // centre, for example.
    m_start.MergePt(c->StartPt());
    m_end.MergePt(c->EndPt());
    Hold(e);
    return m_accept;
}

short kvoArcEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    ENTEDIT_ShowValue(m_diameterField, m_diameter, true, false, 0);
    ENTEDIT_ShowValue(m_startAngleField, m_startAngle, false, true, 0);
    const short a = m_start.Manage();
    ENTEDIT_ShowValue(m_endAngleField, m_endAngle, false, true, 0);
    const short b = m_end.Manage();
    return a && b;
}

void kvoArcEditPage::ApplyChanges() {
    bool diameter = ENTEDIT_ReadValue(m_diameterField, m_diameter, true, false);
    if (diameter && m_diameter.value <= 0) diameter = false;
    // Angles have no range test here, unlike the diameter: a changed angle goes to the arc as
    // typed.
    const bool startAngle = ENTEDIT_ReadValue(m_startAngleField, m_startAngle, false, true);
    const bool endAngle = ENTEDIT_ReadValue(m_endAngleField, m_endAngle, false, true);
    Pt3D s, t;
    short sx, sy, sz, ex, ey, ez;
    const short startMoved = m_start.ExtractPt(s, &sx, &sy, &sz);
    const short endMoved = m_end.ExtractPt(t, &ex, &ey, &ez);
    if (!diameter && !startAngle && !endAngle && !startMoved && !endMoved) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* arc = static_cast<CircleClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Each change applies to the result of the one before.
        if (diameter) arc->ModifyRadius(m_diameter.value / 2);
        if (startAngle) arc->ModifyStartAngle(m_startAngle.value);
        if (endAngle) arc->ModifyEndAngle(m_endAngle.value);
        // StartPt is read after the radius and angle edits, so the coordinates that were not typed
        // come from the arc as already changed. Reading it before them would put back parts of the
        // old position.
        if (startMoved) arc->ModifyStartPt(Replace(arc->StartPt(), s, sx, sy, sz));
        if (endMoved) arc->ModifyEndPt(Replace(arc->EndPt(), t, ex, ey, ez));
        LINK_SetRegenDue(1, e);
    }
}

// ----- Ellipse

bool kvoEllipseEditPage::_IsEllipse(EntData* e) {
    // No subtype is tested, so full ellipses and elliptical arcs alike use this page, start and
    // end angles included.
    return IsCurveOf(e, ENT_ELLIPSE);
}

kvoEllipseEditPage::kvoEllipseEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 15, ENTEDIT_GeometryCaption().c_str(), flags) {
    m_majorField = AddLabelledEdit(2368, 450, 6, 2, 62, 68, 194);
    m_minorField = AddLabelledEdit(2369, 451, 32, 2, 62, 68, 194);
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 2, 62, 67, 192);
    };
    m_startAngleField = row(2117, 452, 64);
    m_endAngleField = row(2118, 453, 90);
    m_centre.X = row(2365, 454, 123);
    m_centre.Y = row(135, 455, 149);
    m_centre.Z = row(136, 456, 175);
}

short kvoEllipseEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_major.flag = m_minor.flag = m_startAngle.flag = m_endAngle.flag = 0;
    m_centre.Reset();
    return 1;
}

short kvoEllipseEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsEllipse(e)) return Refuse();
    auto* el = static_cast<EllipseClass*>(e);
    // Taken before Hold, while an empty list still marks the first entity. The four values then
    // start from this ellipse instead of being compared with what an earlier selection left.
    const bool first = m_entities.empty();
    // The angles merge with the length tolerance.
    m_major.Merge(first, 2 * el->MajorRadius(), false);
    m_minor.Merge(first, 2 * el->MinorRadius(), false);
    m_startAngle.Merge(first, el->StartAngle(), false);
    m_endAngle.Merge(first, el->EndAngle(), false);
    m_centre.MergePt(el->Center());
    Hold(e);
    return m_accept;
}

short kvoEllipseEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    ENTEDIT_ShowValue(m_majorField, m_major, true, false, 0);
    ENTEDIT_ShowValue(m_minorField, m_minor, true, false, 0);
    ENTEDIT_ShowValue(m_startAngleField, m_startAngle, false, true, 0);
    ENTEDIT_ShowValue(m_endAngleField, m_endAngle, false, true, 0);
    return m_centre.Manage();
}

void kvoEllipseEditPage::ApplyChanges() {
    const bool major = ENTEDIT_ReadValue(m_majorField, m_major, true, false);
    const bool minor = ENTEDIT_ReadValue(m_minorField, m_minor, true, false);
    const bool startAngle = ENTEDIT_ReadValue(m_startAngleField, m_startAngle, false, true);
    const bool endAngle = ENTEDIT_ReadValue(m_endAngleField, m_endAngle, false, true);
    Pt3D c;
    short kx, ky, kz;
    const short moved = m_centre.ExtractPt(c, &kx, &ky, &kz);
    if (!major && !minor && !startAngle && !endAngle && !moved) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* el = static_cast<EllipseClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // The ellipse itself refuses a radius too small to be an axis.
        if (major) el->MajorRadius(m_major.value / 2);
        if (minor) el->MinorRadius(m_minor.value / 2);
        if (startAngle) el->StartAngle(m_startAngle.value);
        if (endAngle) el->EndAngle(m_endAngle.value);
        // The centre goes last and moves the ellipse with its new axes and angles. As on the
        // circle page, untyped coordinates are each ellipse's own.
        if (moved) el->Center(Replace(el->Center(), c, kx, ky, kz));
        LINK_SetRegenDue(1, e);
    }
}

// ----- Conic

kvoConicEditPage::kvoConicEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 48, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 2, 62, 68, 194);
    };
    m_rhoField = row(254, 2100, 2);
    m_start.X = row(2363, 2101, 58);
    m_start.Y = row(135, 2102, 84);
    m_start.Z = row(136, 2103, 110);
    m_end.X = row(2364, 2104, 140);
    m_end.Y = row(135, 2105, 166);
    m_end.Z = row(136, 2106, 192);
}

short kvoConicEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_rho.flag = 0;
    m_start.Reset();
    m_end.Reset();
    return 1;
}

short kvoConicEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!IsCurveOf(e, ENT_CONIC)) return Refuse();
    m_rho.Merge(m_entities.empty(), static_cast<ConicClass*>(e)->Rho(), false);
    // Points 0 and 1 of a conic are its ends, so they can be read here and written back on apply
    // directly, without methods of the conic.
    m_start.MergePt(e->GetPts(0));
    m_end.MergePt(e->GetPts(1));
    Hold(e);
    return m_accept;
}

short kvoConicEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    // Rho is neither a length nor an angle, so both flags are false here and in the matching read.
    // The two calls must agree, or the shown and the read number would be treated differently.
    ENTEDIT_ShowValue(m_rhoField, m_rho, false, false, 0);
    const short a = m_start.Manage();
    const short b = m_end.Manage();
    return a && b;
}

void kvoConicEditPage::ApplyChanges() {
    const bool rho = ENTEDIT_ReadValue(m_rhoField, m_rho, false, false);
    Pt3D s, t;
    short sx, sy, sz, ex, ey, ez;
    const short startMoved = m_start.ExtractPt(s, &sx, &sy, &sz);
    const short endMoved = m_end.ExtractPt(t, &ex, &ey, &ez);
    // Nothing changed means no undo records and no regeneration, so applying an untouched page has
    // no effect on the conics.
    if (!rho && !startMoved && !endMoved) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (startMoved) e->RefPts(0) = Replace(e->GetPts(0), s, sx, sy, sz);
        if (endMoved) e->RefPts(1) = Replace(e->GetPts(1), t, ex, ey, ez);
        // Rho after the points: the conic keeps it for its moved ends.
        if (rho) static_cast<ConicClass*>(e)->ModifyRho(m_rho.value);
        LINK_SetRegenDue(1, e);
    }
}

// ----- Helix

short kvoHelixEditPage::_IsSolHelix(EntData* e) {
    return IsCurveOf(e, ENT_ACURVE) && e->m_flags.subtype == ACURVE_HELIX;
}

kvoHelixEditPage::kvoHelixEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 59, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto row = [this](unsigned label, unsigned id, short top) {
        return AddLabelledEdit(label, id, top, 8, 62, 68, 194);
    };
    m_diameterField = row(378, 2650, 6);
    m_pitchField = row(377, 2651, 30);
    m_lengthField = row(70, 2652, 53);
    m_angleField = row(1030, 2653, 76);
    m_handBox =
        new kvoCheckBtnControl(m_owner, 2655, 0x10000001, ENTEDIT_Text(kStr2386_RightHand).c_str(),
                               kvoRect(68, 101, 210, 115), nullptr);
    AddHidden(m_handBox);
}

short kvoHelixEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_diameter.flag = m_pitch.flag = m_length.flag = m_angle.flag = 0;
    m_handMixed = 0;
    return 1;
}

short kvoHelixEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSolHelix(e)) return Refuse();
    auto* h = static_cast<ACurveClass*>(e);
    const bool first = m_entities.empty();
    // The helix keeps its numbers in general curve fields: R2 the diameter, R1 the pitch, R4 the
    // length and R3 the angle. The diameter is stored as such, so nothing is doubled here or
    // halved on apply. ApplyChanges must use the same fields.
    m_diameter.Merge(first, h->R2, false);
    m_pitch.Merge(first, h->R1, false);
    m_length.Merge(first, h->R4, false);
    m_angle.Merge(first, h->R3, false);
    // Reduced to 0 or 1, so that two helices with different nonzero values count as the same hand
    // and ApplyChanges can compare m_hand with exactly 0 and 1.
    const short hand = h->S1 != 0;
    if (first)
        m_hand = hand;
    else if (!m_handMixed && hand != m_hand)
        m_handMixed = 1;
    Hold(e);
    return m_accept;
}

short kvoHelixEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    ENTEDIT_ShowValue(m_diameterField, m_diameter, true, false, 0);
    ENTEDIT_ShowValue(m_pitchField, m_pitch, true, false, 0);
    ENTEDIT_ShowValue(m_lengthField, m_length, true, false, 0);
    ENTEDIT_ShowValue(m_angleField, m_angle, false, true, 0);
    if (m_handBox) {
        if (m_handMixed) {
            m_handBox->SetUnknown();
            // With -1 as the shown hand, ApplyChanges sees either state of the box as a change, so
            // a choice made by the user reaches all helices of a mixed selection.
            m_hand = -1;
        } else {
            m_handBox->SetChecked(m_hand);
        }
    }
    return 1;
}

short kvoHelixEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    // Returning 0 tells that the event belongs to another control. Events of the hand box return
    // 1, though only a click is marked as handled.
    if (id != 2655 || !m_handBox) return 0;
    if (event.Reason() == kEvCheckClick) {
        // A click never leaves the box undecided.
        if (m_handBox->IsUnknown()) m_handBox->SetUnchecked();
        event.SetHandled();
    }
    return 1;
}

void kvoHelixEditPage::ApplyChanges() {
    bool diameter = ENTEDIT_ReadValue(m_diameterField, m_diameter, true, false);
    // A diameter or pitch of zero is dropped and the helix keeps its own, while the other typed
    // values still apply. The length below has no such test.
    if (diameter && MATHU_ValIsZero(m_diameter.value)) diameter = false;
    bool pitch = ENTEDIT_ReadValue(m_pitchField, m_pitch, true, false);
    if (pitch && MATHU_ValIsZero(m_pitch.value)) pitch = false;
    const bool length = ENTEDIT_ReadValue(m_lengthField, m_length, true, false);
    bool angle = ENTEDIT_ReadValue(m_angleField, m_angle, false, true);
    // The limits themselves are excluded: 89.9 is accepted, while 90 and -90 leave the angle as it
    // was.
    if (angle && !(m_angle.value > -90 && m_angle.value < 90)) angle = false;
    // Stays -1 unless the box now differs from the hand shown. With m_hand 1 and the box still
    // ticked nothing changes; unticking it gives 0. A box left undecided is neither checked nor
    // unchecked and also gives -1.
    short hand = -1;
    if (m_handBox && m_handBox->IsChecked() && m_hand != 1)
        hand = 1;
    else if (m_handBox && m_handBox->IsUnchecked() && m_hand != 0)
        hand = 0;
    if (!diameter && !pitch && !length && !angle && hand < 0) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* h = static_cast<ACurveClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (diameter) h->R2 = m_diameter.value;
        if (pitch) h->R1 = m_pitch.value;
        if (length) {
            // A helix of length 0 runs along its axis as drawn: only the value changes.
            if (!MATHU_ValIsZero(h->R4) && m_length.value > 0) {
                const Pt3D a = e->GetPts(0);
                e->RefPts(1) = a + (e->GetPts(1) - a) * m_length.value;
            }
            h->R4 = m_length.value;
        }
        if (angle) h->R3 = m_angle.value;
        // The test is for 0 or above because 0 is a real choice here; -1 leaves each helix with
        // its own hand.
        if (hand >= 0) h->S1 = hand;
        LINK_SetRegenDue(1, e);
    }
}
