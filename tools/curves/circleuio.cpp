// The circle and arc tools: circles by centre, by diameter, through three points (any of them a
// tangency while Alt is held) and tangent to two curves; arcs by centre, through three points
// and tangent at their start; their quick bars and copy mode.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/circle.h"
#include "model/curves/circleconstruct.h"
#include "model/curves/curvesubtypes.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <cmath>
#include <new>

// Set by CIRCLE_menu and handed to the family loop by CIRCLE_uio; it stays null when the palette
// could not be made.
PopUpClass* cir_popup = nullptr;
PopUpClass* arc_popup = nullptr;
// Radius shared by the circle and arc tools. The quick bars show and read diameters, so it is
// doubled on the way out and halved on the way in: a typed 5 is stored as 2.5.
double curRadius = 1.0;

namespace {

// Holds a diameter: QBLoadCircleD stores the value it shows here, and UpdateCircle puts it back in
// the fourth field when a centre has been placed.
double gLastRadius = 1.0;
// Last curve that AddCircle put in the list, used as the source for copy mode. CircleTwoPoint
// clears it on entry, so a copy starts from a circle made in the current run of the tool.
EntData* cirPrevious = nullptr;
// Tells the copy mode which quick bar to fill for the copy: 1 for the opposite-point circle, 2 for
// the centre circle.
short copyCallerID = 0;
// Points at the local pick object of CircleTwoPoint while a centre circle is being picked, and is
// null at other times. It lets QBCircleCenterOn move or finish the circle being drawn from typed
// values.
EVT_DAClass* gDA = nullptr;
// Nonzero while picked points are to be taken as tangencies. TangentOptions switches it, and
// Update3PtCircle reads it when a point is placed.
short gTangents = 0;
short gDoCircles = 0;
long gCirclePointCt = 0;
// Curves picked as tangencies. The three-point tools match them to the first, second and third
// point, null meaning an ordinary point; the two-tangent tool keeps its pair in the first two so
// that a new diameter can be solved against the same curves.
EntData* lastSelect1 = nullptr;
EntData* lastSelect2 = nullptr;
EntData* lastSelect3 = nullptr;
// Last option state TangentOptions acted on, so that a repeated call with an unchanged state does
// not set the mask and prompt again.
int32_t lastTangentID = -2;
// Candidate circles of the two-tangent tool. One at a time is in the entity list; the others
// belong to this array and are freed by DeleteTangentCircleData. A slot may be null after
// QBTangentDiameter has replaced its circle.
CircleClass* crc_mas[8] = {};
long crc_cnt = 0;
// One-based position of the candidate on show, so the circle itself is crc_mas[cur_indx - 1].
long cur_indx = 0;
// The preview whose axes the first update chose (an arc by centre keeps them).
CircleClass* gAxisFixed = nullptr;

// Labels and types run in parallel, and the position is the field number used elsewhere: field 3
// is the diameter that QBAR_SetCurrentEdit(3) selects and QBAR_FieldTyped(3) asks about.
constexpr short kCentreLabels[4] = {134, 135, 136, 137};
constexpr unsigned char kCentreTypes[4] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z, QB_LENGTH};
// The last three fields are an offset from the first point, not a second position, which is why
// their types are vectors.
constexpr short kOppositeLabels[6] = {134, 135, 136, 150, 151, 152};
constexpr unsigned char kOppositeTypes[6] = {QB_POINT_X,  QB_POINT_Y,  QB_POINT_Z,
                                             QB_VECTOR_X, QB_VECTOR_Y, QB_VECTOR_Z};
constexpr short k3PtLabels[9] = {138, 139, 140, 141, 142, 143, 144, 145, 146};
constexpr unsigned char k3PtTypes[9] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z, QB_POINT_X, QB_POINT_Y,
                                        QB_POINT_Z, QB_POINT_X, QB_POINT_Y, QB_POINT_Z};
// Fields 4 and 5 are the start angle and the sweep from that start, not two absolute angles.
constexpr short kArcCentreLabels[6] = {134, 135, 136, 153, 154, 155};
constexpr unsigned char kArcCentreTypes[6] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z,
                                              QB_LENGTH,  QB_ANGLE,   QB_ANGLE};
constexpr short kArcTangentLabels[7] = {134, 135, 136, 154, 150, 151, 152};
constexpr unsigned char kArcTangentTypes[7] = {QB_POINT_X,  QB_POINT_Y,  QB_POINT_Z, QB_ANGLE,
                                               QB_VECTOR_X, QB_VECTOR_Y, QB_VECTOR_Z};

SCData& Snap() {
    return EVT_Snap();
}
RGB8 PenColor() {
    return globals ? globals->m_linePen.GetRGB() : RGB8();
}
// The type tag is tested before the cast, so null and entities of other types both give null.
// Quick bar callbacks rely on this to tell changing a circle from making a new one.
CircleClass* AsCircle(EntData* e) {
    return e && e->m_flags.type == ENT_CIRCLE ? static_cast<CircleClass*>(e) : nullptr;
}
Pt3D Scaled(Pt3D const& v, double f) {
    return Pt3D(v.x * f, v.y * f, v.z * f);
}

// The label buffer has ten rows, so n must not exceed 10; the largest bar here, for three points,
// uses 9.
void Load(short n, short const* labelIds, double const* values, unsigned char const* types) {
    char labels[10][255];
    CURVETOOL_Labels(labels, labelIds, n);
    QBAR_Load(static_cast<unsigned char>(n), labels, values, types);
}

void Alert(short message, short title) {
    SYS_AlertDialog(1, CURVETOOL_Text(message).c_str(), CURVETOOL_Text(title).c_str());
}

void FreePreview(EntData*& preview) {
    // The marker is compared by address, so it must be dropped before the delete. Otherwise a
    // later preview allocated at the same address would be taken for one whose axes are already
    // fixed.
    if (preview == gAxisFixed) gAxisFixed = nullptr;
    delete preview;
    preview = nullptr;
}

// Removes a rubber-band preview that is on screen, then frees it.
void DiscardPreview(EntData*& preview) {
    // A preview without points has never been drawn, so there is nothing to take off the screen.
    if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
    FreePreview(preview);
}

// Takes the axes of the face under the cursor when the snap has one, and the work plane's normal
// otherwise.
void PlaneOf(CircleClass* c) {
    Pt3D axes[3];
    if (Snap().GetFaceAxis(axes))
        c->SetAxis(axes);
    else
        c->SetAxis(CURVETOOL_WorkNormal());
}

// Turns the preview into the plane of its three points. Colinear points define no plane, so the
// circle then keeps the normal it has.
void SetCircleNormal(CircleClass* c, Pt3D const& p0, Pt3D const& p1, Pt3D const& p2) {
    Pt3D n = c->Normal();
    if (!V3Colinear(p0, p1, p2)) {
        Pt3D cand = ((p1 - p0) ^ (p2 - p0)).normal();
        // A unit vector's absolute components add up to at least 1, so this test rejects just the
        // zero vector of a failed normalisation.
        if (std::fabs(cand.x) + std::fabs(cand.y) + std::fabs(cand.z) > 1e-6) n = cand;
    }
    Pt3D x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    // An arc by centre keeps its first axes while the plane stays the same. When the cursor passes
    // half a turn from the start, the cross product changes sign and dot goes from 1 to -1; taking
    // the new normal there would flip the arc to the other side instead of letting it grow beyond
    // 180 degrees.
    if (c->m_flags.subtype == kArcCentreAngles && gAxisFixed == c) {
        const double dot = CURVETOOL_Dot(n, c->Normal());
        if (dot > 0.9999 || dot < -0.9999) return;
    }
    gAxisFixed = c;
    Pt3D axes[3] = {x, y, n.normal()};
    c->SetAxis(axes);
}

// Leaves acc->preview null when memory runs out, so callers test it again afterwards.
void SetNewCircle(EVT_DAClass* acc) {
    auto* c = new (std::nothrow) CircleClass();
    if (!c) return;
    acc->preview = c;
    c->Color(0, 0, 0);
    const unsigned char subtypes[5] = {3, 3, 8, 9, 10};
    // userData picks the subtype: 1 gives 3 (circle through three points), 2 gives 8 (arc through
    // three points), 3 gives 9 (arc by centre) and 4 gives 10 (arc tangent at its start). Other
    // values fall back to 3.
    c->m_flags.subtype = subtypes[acc->userData >= 1 && acc->userData <= 4 ? acc->userData : 1];
    QBAR_Hilite(static_cast<EntData*>(nullptr));
    PlaneOf(c);
}

} // namespace

// ---- Finishing

short AddCircle(EntData* curve) {
    // On a 0 return the curve has not been taken, and the caller still has to free it. After a 1
    // it belongs to the entity list and must not be deleted.
    if (!curve || !curve->m_pts || !thelist) return 0;
    // The curve stops being a preview here, so the marker must not go on pointing at a list
    // entity.
    if (curve == gAxisFixed) gAxisFixed = nullptr;
    thelist->Insert(curve);
    curve->Regen();
    QBAR_Hilite(curve);
    CURVETOOL_RecordNew(curve, 147);
    curve->DrawAllWindows(kDrawNormal);
    cirPrevious = curve;
    return 1;
}

// ---- Quick bars

namespace {

void QBLoadCircleD(EntData* e) {
    CircleClass* c = AsCircle(e);
    double v[4];
    Pt3D centre = CURVETOOL_WorkLoc();
    double d = 2 * curRadius;
    if (c && c->m_pts) {
        centre = c->m_pts[0];
        d = 2 * c->Radius();
    }
    v[0] = centre.x;
    v[1] = centre.y;
    v[2] = centre.z;
    v[3] = d;
    gLastRadius = d;
    Load(4, kCentreLabels, v, kCentreTypes);
    // Puts the edit on the diameter, since the centre usually comes from a click.
    QBAR_SetCurrentEdit(3);
}

void QBLoadCircleOpposite(EntData* e) {
    CircleClass* c = AsCircle(e);
    double v[6] = {};
    Pt3D a = CURVETOOL_WorkLoc(), d;
    if (c && c->m_pts && c->NumDefPts >= 2) {
        a = c->m_pts[0];
        // The second point is shown relative to the first: points (1, 2, 0) and (5, 2, 0) load as
        // 1, 2, 0 and 4, 0, 0. QBCircleOpposite adds the offset back.
        d = c->m_pts[1] - c->m_pts[0];
    }
    const double vals[6] = {a.x, a.y, a.z, d.x, d.y, d.z};
    for (int i = 0; i < 6; ++i)
        v[i] = vals[i];
    Load(6, kOppositeLabels, v, kOppositeTypes);
}

void QBLoad3PtCircle(EntData* e) {
    CircleClass* c = AsCircle(e);
    double v[9];
    for (int i = 0; i < 3; ++i) {
        Pt3D p = CURVETOOL_WorkLoc();
        // A point the circle does not have yet is shown at the work location, so a partly defined
        // circle still fills all nine fields.
        if (c && c->m_pts && c->NumDefPts > i) p = c->m_pts[i];
        v[3 * i] = p.x;
        v[3 * i + 1] = p.y;
        v[3 * i + 2] = p.z;
    }
    Load(9, k3PtLabels, v, k3PtTypes);
}

void QBLoadTangentDiameter(EntData* e) {
    CircleClass* c = AsCircle(e);
    const double d = c ? 2 * c->Radius() : 2 * curRadius;
    // Loading the bar also sets the shared radius, so the next tangent solve uses the size on
    // display.
    curRadius = d / 2;
    const short label = 137;
    const unsigned char type = QB_LENGTH;
    Load(1, &label, &d, &type);
}

void QBLoadArcCenter(EntData* e, Pt3D const* point) {
    CircleClass* c = AsCircle(e);
    double v[6];
    if (c && c->m_pts) {
        const Pt3D m = c->m_pts[0];
        const double vals[6] = {m.x, m.y, m.z, c->Radius(), c->StartAngle(), c->Angle()};
        for (int i = 0; i < 6; ++i)
            v[i] = vals[i];
        Load(6, kArcCentreLabels, v, kArcCentreTypes);
        QBAR_SetCurrentEdit(3);
        return;
    }
    // With no arc to show, the bar offers a full turn of default radius. A centre already picked
    // moves the edit on to the radius; without one it starts at the centre's x.
    const Pt3D m = point ? *point : CURVETOOL_WorkLoc();
    const double vals[6] = {m.x, m.y, m.z, CURVETOOL_UnitDefault(1.0, 10.0, 1.0), 0.0, 360.0};
    for (int i = 0; i < 6; ++i)
        v[i] = vals[i];
    Load(6, kArcCentreLabels, v, kArcCentreTypes);
    QBAR_SetCurrentEdit(point ? 3 : 0);
}

void QBLoadArcTangent(EntData* e) {
    CircleClass* c = AsCircle(e);
    double v[7] = {};
    Pt3D p0 = CURVETOOL_WorkLoc(), d;
    double angle = 0;
    if (c && c->m_pts && c->NumDefPts >= 3) {
        p0 = c->m_pts[0];
        // The start direction is shown as the angle at the first point, measured about the arc's
        // normal from its x axis to the second definition point.
        angle = V3_3PtAngle(p0 + c->XAxis(), p0, c->m_pts[1], c->Normal());
        d = c->m_pts[2] - c->m_pts[0];
    }
    const double vals[7] = {p0.x, p0.y, p0.z, angle, d.x, d.y, d.z};
    for (int i = 0; i < 7; ++i)
        v[i] = vals[i];
    Load(7, kArcTangentLabels, v, kArcTangentTypes);
    QBAR_SetCurrentEdit(3);
}

// Each entry of out is passed to the parser as its second argument, so callers must fill the array
// before the call. QBArcCenter uses this to start its sweep at 360.
void ParseAll(char values[][255], int n, double* out) {
    for (int i = 0; i < n; ++i)
        out[i] = CURVETOOL_Parse(values[i], out[i]);
}

} // namespace

// Works in three ways: it changes the circle the bar may modify, makes a new one from a typed
// diameter, or uses a typed centre as the first point of the circle being drawn.
void QBCircleCenterOn(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    double v[4] = {};
    ParseAll(values, 4, v);
    const Pt3D centre(v[0], v[1], v[2]);
    // A diameter of about zero leaves before curRadius is written, so the shared radius keeps its
    // last value.
    if (std::fabs(v[3]) < 1e-6) return;
    curRadius = v[3] / 2;
    // While the user is still typing, the shared radius follows the field but no entity is
    // touched.
    if (live) return;
    CircleClass* c = AsCircle(QBAR_ModifyEnt(1));
    if (c && c->m_pts) {
        // The old shape has to be erased and recorded before its points change; afterwards neither
        // its outline nor its former state is available.
        c->DrawAllWindows(kDrawErase);
        CURVETOOL_RecordChange(c, 147);
        c->m_pts[0] = centre;
        if (c->m_flags.subtype == kCircleCentrePoint && c->NumDefPts >= 2) {
            // The rim point keeps its direction as seen from the new centre and moves to the new
            // radius. With centre (0, 0, 0), old rim point (3, 0, 0) and diameter 10 it lands on
            // (5, 0, 0). If it coincides with the new centre there is no direction, and the x axis
            // serves instead.
            Pt3D dir = (c->m_pts[1] - centre).normal();
            if (dir.length() == 0) dir = c->XAxis();
            c->m_pts[1] = centre + Scaled(dir, curRadius);
        }
        c->Radius(curRadius);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
    } else if (thelist) {
        // A new circle needs its diameter typed: a Return with nothing typed (one meant for an
        // alert) makes nothing, and a typed centre alone is where the circle being drawn is.
        if (!QBAR_FieldTyped(3)) {
            const bool centreTyped = QBAR_FieldTyped(0) || QBAR_FieldTyped(1) || QBAR_FieldTyped(2);
            if (centreTyped && gDA && gDA->count <= 1) {
                // The old rubber band starts at the old centre, so it is removed; UpdateCircle
                // builds another from the new first point on its next call.
                if (gDA->preview && gDA->preview->m_pts) gDA->preview->DrawAllWindows(kDrawXorOff);
                delete gDA->preview;
                gDA->preview = nullptr;
                gDA->SetPts(0, centre);
                gDA->count = 1;
                EVT_Snap().SetPreviousPoint(centre, 1);
            }
            return;
        }
        c = new (std::nothrow) CircleClass(centre, curRadius);
        if (!c) return;
        c->SetAxis(CURVETOOL_WorkNormal());
        Pt3D two[2] = {centre, centre + Scaled(c->XAxis(), curRadius)};
        c->AssignPts(two, 2);
        c->m_flags.subtype = 2;
        c->Color(PenColor());
        c->Regen();
        thelist->Insert(c);
        c->DrawAllWindows(kDrawNormal);
        CURVETOOL_RecordNew(c, 147);
        // The typed values finished the circle the step was waiting for: its rubber band goes,
        // and the next click starts another circle.
        if (gDA) {
            if (gDA->preview && gDA->preview->m_pts) gDA->preview->DrawAllWindows(kDrawXorOff);
            delete gDA->preview;
            gDA->preview = nullptr;
            gDA->count = 0;
        }
    }
    QBLoadCircleD(c);
}

void QBCircleOpposite(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values || live) return;
    double v[6] = {};
    ParseAll(values, 6, v);
    const Pt3D a(v[0], v[1], v[2]);
    // The last three fields are an offset, so the far end moves along with a changed first point.
    Pt3D two[2] = {a, a + Pt3D(v[3], v[4], v[5])};
    CircleClass* c = AsCircle(QBAR_ModifyEnt(1));
    if (c) {
        c->DrawAllWindows(kDrawErase);
        CURVETOOL_RecordChange(c, 147);
        c->AssignPts(two, 2);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
    } else if (thelist) {
        c = new (std::nothrow) CircleClass();
        if (!c) return;
        c->m_flags.subtype = 7;
        c->AssignPts(two, 2);
        c->Angle(360);
        c->SetAxis(CURVETOOL_WorkNormal());
        c->Color(PenColor());
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
        thelist->Insert(c);
        CURVETOOL_RecordNew(c, 147);
    }
    QBLoadCircleOpposite(c);
}

void QBCircle3Pts(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values || live) return;
    double v[9] = {};
    ParseAll(values, 9, v);
    Pt3D three[3] = {Pt3D(v[0], v[1], v[2]), Pt3D(v[3], v[4], v[5]), Pt3D(v[6], v[7], v[8])};
    CircleClass* c = AsCircle(QBAR_ModifyEnt(1));
    if (c) {
        c->DrawAllWindows(kDrawErase);
        CURVETOOL_RecordChange(c, 147);
        c->AssignPts(three, 3);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
    } else if (thelist) {
        c = new (std::nothrow) CircleClass();
        if (!c) return;
        c->SetAxis(CURVETOOL_WorkNormal());
        c->m_flags.subtype = 3;
        c->AssignPts(three, 3);
        c->Color(PenColor());
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
        thelist->Insert(c);
        CURVETOOL_RecordNew(c, 147);
    }
    QBLoad3PtCircle(c);
}

namespace {

// Solves the circle again for the new diameter against the two remembered curves and swaps it for
// the one on show. Without such a circle or both curves it just beeps.
void QBTangentDiameter(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    const double d = CURVETOOL_Parse(values[0], 0.0);
    curRadius = d / 2;
    if (live) return;
    CircleClass* old = AsCircle(QBAR_ModifyEnt(1));
    CircleClass* made = nullptr;
    if (old && lastSelect1 && lastSelect2 && thelist) {
        old->DrawAllWindows(kDrawErase);
        EntData* two[2] = {lastSelect1, lastSelect2};
        // The old centre is passed where the first solve passes the midpoint between the two
        // picks.
        made = CIRCLE_2Tangents(curRadius, two, old->Center(), 0);
        if (made) {
            made->Color(PenColor());
            made->DrawAllWindows(kDrawNormal);
            thelist->Insert(made);
            if (undo) {
                // Both halves of the swap go into one undo list, so a single undo takes out the
                // new circle and brings back the old one.
                undo->InitList(CURVETOOL_Text(kStr147_Circle).c_str(), 1);
                made->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                old->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
                undo->CloseList();
            } else {
                old->m_flags.deleted = 2;
            }
            // A candidate on show is replaced: it is no longer the one to keep.
            for (long i = 0; i < crc_cnt && i < 8; ++i)
                if (crc_mas[i] == old) crc_mas[i] = nullptr;
        } else {
            // No circle of this diameter was found, so the old one, erased above, is drawn again
            // and stays in place.
            old->DrawAllWindows(kDrawNormal);
            Alert(148, 149);
        }
    } else {
        SYS_Beep(7);
    }
    QBLoadTangentDiameter(made ? made : old);
}

} // namespace

// Edits rebuild the three definition points (centre, start, end), while a new arc is built
// directly from radius and angles.
void QBArcCenter(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values || live) return;
    double v[6] = {0, 0, 0, 0, 0, 360};
    ParseAll(values, 6, v);
    const Pt3D m(v[0], v[1], v[2]);
    const double r = v[3], a = v[4], w = v[5];
    CircleClass* c = AsCircle(QBAR_ModifyEnt(1));
    if (c) {
        c->DrawAllWindows(kDrawErase);
        CURVETOOL_RecordChange(c, 147);
        Matrix4 rot;
        // The start is the x axis point at radius r turned by a, and the end is that start turned
        // by w. A start angle of 30 with a sweep of 60 therefore puts the end at 90 degrees from
        // the x axis.
        Pt3D start = m + Scaled(c->XAxis(), r);
        MAT_RotateArbAxis(m, c->Normal(), a, &rot);
        start = start * rot;
        MAT_RotateArbAxis(m, c->Normal(), w, &rot);
        const Pt3D end = start * rot;
        Pt3D three[3] = {m, start, end};
        c->AssignPts(three, 3);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
    } else if (thelist) {
        // This constructor is given start and end angles, so the sweep is added to the start: 30
        // and 60 go in as 30 and 90.
        c = new (std::nothrow)
            CircleClass(m, CURVETOOL_WorkNormal(), CURVETOOL_WorkX(), r, a, a + w);
        if (!c) return;
        c->Color(PenColor());
        c->DrawAllWindows(kDrawNormal);
        thelist->Insert(c);
        CURVETOOL_RecordNew(c, 147);
    }
    QBLoadArcCenter(c, nullptr);
}

void QBArcTangent(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values || live) return;
    double v[7] = {};
    ParseAll(values, 7, v);
    const Pt3D p0(v[0], v[1], v[2]);
    const double t = v[3];
    const Pt3D end = p0 + Pt3D(v[4], v[5], v[6]);
    CircleClass* c = AsCircle(QBAR_ModifyEnt(1));
    Matrix4 rot;
    if (c && c->m_pts && c->NumDefPts >= 2) {
        c->DrawAllWindows(kDrawErase);
        CURVETOOL_RecordChange(c, 147);
        // The bar sets only the direction of the tangent, so the distance from the start to its
        // second definition point is carried over from the old arc.
        const double len = (c->m_pts[1] - c->m_pts[0]).length();
        MAT_RotateArbAxis(p0, c->Normal(), t, &rot);
        const Pt3D tangent = (p0 + Scaled(c->XAxis(), len)) * rot;
        Pt3D three[3] = {p0, tangent, end};
        c->AssignPts(three, 3);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
    } else if (thelist) {
        c = new (std::nothrow) CircleClass();
        if (!c) return;
        c->m_flags.subtype = 10;
        c->SetAxis(CURVETOOL_WorkNormal());
        MAT_RotateArbAxis(p0, CURVETOOL_WorkNormal(), t, &rot);
        // A new arc has no earlier tangent point; the shared radius gives the distance at which it
        // is placed.
        const Pt3D tangent = (p0 + Scaled(CURVETOOL_WorkX(), curRadius)) * rot;
        Pt3D three[3] = {p0, tangent, end};
        c->AssignPts(three, 3);
        c->Color(PenColor());
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
        thelist->Insert(c);
        CURVETOOL_RecordNew(c, 147);
    }
    QBLoadArcTangent(c);
}

// Chooses the bar from the subtype, so it has to agree with the subtypes the tools assign: 8
// shares the three-point bar with 3. Entities that are not circles and unlisted subtypes leave the
// bar untouched.
void CIRUIO_Quickbar(EntData* e) {
    CircleClass* c = AsCircle(e);
    if (!c) return;
    switch (c->m_flags.subtype) {
    case 1:
    case 2:
        QBLoadCircleD(c);
        QBAR_Activate(QBCircleCenterOn, 1);
        QBAR_SetCurrentEdit(3);
        break;
    case 3:
    case 8:
        QBLoad3PtCircle(c);
        QBAR_Activate(QBCircle3Pts, 1);
        QBAR_SetCurrentEdit(0);
        break;
    case 7:
        QBLoadCircleOpposite(c);
        QBAR_Activate(QBCircleOpposite, 1);
        QBAR_SetCurrentEdit(0);
        break;
    case 9:
        QBLoadArcCenter(c, nullptr);
        QBAR_Activate(QBArcCenter, 1);
        QBAR_SetCurrentEdit(3);
        break;
    case 10:
        QBLoadArcTangent(c);
        QBAR_Activate(QBArcTangent, 1);
        QBAR_SetCurrentEdit(3);
        break;
    default:
        return;
    }
    QBAR_Hilite(c);
}

// ---- Rubber bands

short UpdateCircle(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 0;
    if (mode == 1) {
        if (acc->userData == 2) {
            CURVETOOL_Prompt(1, 163);
        } else {
            CURVETOOL_Prompt(1, 164);
            const Pt3D m = acc->GetPts(0);
            const double v[4] = {m.x, m.y, m.z, gLastRadius};
            Load(4, kCentreLabels, v, kCentreTypes);
            QBAR_SetCurrentEdit(3);
        }
    }
    if (acc->count == 0) return 1;
    if (!acc->preview) {
        auto* c = new (std::nothrow) CircleClass();
        if (!c) return 0;
        c->Color(0, 0, 0);
        c->m_flags.subtype = acc->userData == 2 ? 7 : 2;
        EVT_SetLanrekCursor(acc->userData == 2 ? 84 : 86);
        PlaneOf(c);
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        acc->preview = c;
    }
    // Copying is offered only until the first point is placed; CircleTwoPoint sets the hook again
    // for the next circle.
    CURVETOOL_SetOptionHook(nullptr);
    auto* c = static_cast<CircleClass*>(acc->preview);
    const Pt3D first = acc->GetPts(0);
    // A cursor still on the first point would give a circle of no size, so the last band is left
    // as it is.
    if ((pt - first).length() > 1e-5 && c->Radius() != 0) {
        if (mode != 20 && c->m_pts) c->DrawAllWindows(kDrawXorOff);
        Pt3D two[2] = {first, pt};
        c->AssignPts(two, 2);
        c->Regen();
        c->DrawAllWindows(kDrawXor);
        if (acc->userData == 1)
            QBLoadCircleD(c);
        else
            QBLoadCircleOpposite(c);
    } else if (mode == 20 && c->m_pts) {
        c->DrawAllWindows(kDrawXor);
    }
    return 1;
}

// Drag callback for the three-point circle (userData 1), the three-point arc (2) and the arc
// tangent at its start (4). Points placed as tangencies bring in a solver; the last kind ignores
// tangencies.
short Update3PtCircle(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 0;
    if (mode == 0 && acc->count == 0) return 1;
    const long ud = acc->userData;
    if (mode == 1) {
        // The first click starts a new figure, so curves remembered from the previous one must go
        // before this click's own curve is stored.
        if (acc->count == 1) lastSelect1 = lastSelect2 = lastSelect3 = nullptr;
        gCirclePointCt = acc->count;
        const short table[3][2][2] = {
            {{171, 170}, {173, 172}}, {{175, 174}, {177, 176}}, {{178, 178}, {179, 179}}};
        const int row = ud == 1 ? 0 : ud == 2 ? 1 : 2;
        // Row is the kind of figure, then points placed, then tangency on or off: a circle with
        // two points and tangency on reads table[0][1][1], message 172.
        if (acc->count >= 1 && acc->count <= 2)
            CURVETOOL_Prompt(1, table[row][acc->count - 1][gTangents && ud != 4 ? 1 : 0]);
        if (gTangents && ud != 4) {
            EntData* under = Snap().GetSnapCurve();
            if (acc->count == 1) lastSelect1 = under;
            if (acc->count == 2) lastSelect2 = under;
            if (acc->count == 3) lastSelect3 = under;
        }
    }
    if (acc->count <= 1) {
        EVT_SetLanrekCursor(ud == 1 ? 81 : ud == 2 ? 78 : 89);
        return 1;
    }
    if (!acc->preview) {
        SetNewCircle(acc);
        if (!acc->preview) return 0;
    }
    auto* c = static_cast<CircleClass*>(acc->preview);
    const Pt3D p0 = acc->GetPts(0), p1 = acc->GetPts(1), q = pt;
    // Coinciding points define no circle, so the preview keeps its last shape and is only redrawn
    // in mode 20.
    if (CURVETOOL_Same(p1, q) || CURVETOOL_Same(p0, p1)) {
        if (mode == 20 && c->m_pts) c->DrawAllWindows(kDrawXor);
        return 1;
    }
    EVT_SetLanrekCursor(ud == 1 ? 82 : ud == 2 ? 79 : 90);
    if (mode != 20 && c->m_pts) c->DrawAllWindows(kDrawXorOff);
    Pt3D three[3] = {p0, p1, q};
    c->AssignPts(three, 3);
    SetCircleNormal(c, p0, p1, q);
    if ((ud == 1 || ud == 2) && (lastSelect1 || lastSelect2 || lastSelect3)) {
        const short arc = ud == 2 ? 1 : 0;
        CircleClass* solved = nullptr;
        EntData* slots[3] = {lastSelect1, lastSelect2, lastSelect3};
        int n = 0;
        for (EntData* s : slots)
            n += s != nullptr;
        if (n == 3) {
            solved = CIRCLE_3Tangents(slots, three, arc);
        } else if (n == 2) {
            // With two tangencies set, a takes the earlier and b the later: first and third give 1
            // and 3, second and third give 2 and 3, first and second give 1 and 2.
            EntData* a = lastSelect1 ? lastSelect1 : lastSelect2;
            EntData* b = lastSelect3 ? lastSelect3 : lastSelect2;
            solved = CIRCLE_2TanPtOn(dynamic_cast<CurveClass*>(a), dynamic_cast<CurveClass*>(b),
                                     three, arc);
        } else {
            // The single-tangent solver gets the tangency's point first and the two plain points
            // after it in their picked order. A tangency at the third point gives q, p0, p1.
            Pt3D order[3] = {p0, p1, q};
            EntData* curve = lastSelect1;
            if (lastSelect2) {
                curve = lastSelect2;
                order[0] = p1;
                order[1] = p0;
            } else if (lastSelect3) {
                curve = lastSelect3;
                order[0] = q;
                order[1] = p0;
                order[2] = p1;
            }
            solved = CIRCLE_1Tangent(curve, order, arc);
        }
        if (solved) {
            solved->Color(0, 0, 0);
            // The solved circle replaces the preview, whose band was already taken off above, so
            // it can be freed without another draw. If no solution is found, the plain circle
            // through the three points stays.
            EntData* old = c;
            FreePreview(old);
            acc->preview = c = solved;
        }
    }
    if (c->Regen()) {
        c->DrawAllWindows(kDrawXor);
        if (ud == 4)
            QBLoadArcTangent(c);
        else
            QBLoad3PtCircle(c);
    } else {
        FreePreview(acc->preview);
    }
    return 1;
}

// Drag callback for the arc by centre: points are centre, start and end. Until the start is placed
// there is no arc to draw, and just the bar shows the picked centre.
short UpdateArcCenter(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 0;
    if (mode != 0) CURVETOOL_Prompt(1, acc->count == 1 ? 190 : 191);
    if (mode == 0 && acc->count == 0) return 1;
    const Pt3D m = acc->GetPts(0);
    if (acc->count < 2) {
        EVT_SetLanrekCursor(75);
        QBAR_SetCurrentEdit(3);
        QBLoadArcCenter(nullptr, &m);
        return 1;
    }
    if (!acc->preview) {
        SetNewCircle(acc);
        if (!acc->preview) return 0;
    }
    auto* c = static_cast<CircleClass*>(acc->preview);
    const Pt3D s = acc->GetPts(1), q = pt;
    if (CURVETOOL_Same(s, q) || CURVETOOL_Same(m, s)) {
        if (mode == 20 && c->m_pts) {
            c->DrawAllWindows(kDrawXor);
            return 1;
        }
        // Back on the start: the preview goes from the screen before it is freed, and the
        // next movement chooses the turning direction anew.
        if (mode != 20)
            DiscardPreview(acc->preview);
        else
            FreePreview(acc->preview);
        return 1;
    }
    EVT_SetLanrekCursor(76);
    if (mode != 20 && c->m_pts) c->DrawAllWindows(kDrawXorOff);
    Pt3D three[3] = {m, s, q};
    c->AssignPts(three, 3);
    SetCircleNormal(c, m, s, q);
    if (c->Regen()) {
        c->DrawAllWindows(kDrawXor);
        QBLoadArcCenter(c, nullptr);
    }
    return 1;
}

// ---- Copy mode

namespace {

short CopyCircleOptions(short key);
short AbortCircleCopy(short key);

// Built once on first use and shared by both two-point tools; copyCallerID is read at the time of
// each copy, so the same mode loads whichever bar belongs to the running tool.
CurveCopyMode& CircleCopy() {
    static CurveCopyMode mode = [] {
        CurveCopyMode m;
        m.self = CopyCircleOptions;
        m.abortHook = AbortCircleCopy;
        m.message = 5719;
        m.undoLabel = 147;
        m.load = [](EntData* copy) {
            if (copyCallerID == 1) QBLoadCircleOpposite(copy);
            if (copyCallerID == 2) QBLoadCircleD(copy);
        };
        return m;
    }();
    return mode;
}

short CopyCircleOptions(short) {
    EntData* source = cirPrevious;
    return CURVETOOL_CopyOptions(CircleCopy(), source);
}

short AbortCircleCopy(short) {
    return CURVETOOL_AbortCopy(CircleCopy());
}

// Option hook of the three-point tools. State -1 turns tangency off and restores the snap masks;
// zero or an unchanged state does nothing; another state turns it on and limits snapping to
// entities.
short TangentOptions(short) {
    const int32_t state = CURVETOOL_OptionState();
    if (state == -1) {
        gTangents = 0;
        PROMPT_Message(5, 0, "");
        lastTangentID = 0;
        Snap().UpdateInternalMasks();
        return 0;
    }
    if (state == 0 || state == lastTangentID) return 0;
    lastTangentID = state;
    gTangents = 1;
    Snap().SetMaskOnOnly(-SNAP_ONENTITY, 0);
    // Each figure has three prompts in a row, one per point to pick: circles use 157 to 159 and
    // arcs 160 to 162. The count is held to 0 to 2 so that it cannot run into the next set.
    const long ct = gCirclePointCt < 0 ? 0 : gCirclePointCt > 2 ? 2 : gCirclePointCt;
    CURVETOOL_Prompt(4, static_cast<short>((gDoCircles ? 157 : 160) + ct));
    return 2;
}

// ---- Option loops

void LoopExit() {
    CURVETOOL_SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    EVT_SetLanrekCursor(38);
}

// Centre (userData 1) and opposite (2) circles.
void CircleTwoPoint(long userData) {
    const bool centre = userData == 1;
    if (centre) {
        QBLoadCircleD(nullptr);
        QBAR_Activate(QBCircleCenterOn, 1);
    } else {
        QBLoadCircleOpposite(nullptr);
        QBAR_Activate(QBCircleOpposite, 1);
    }
    cirPrevious = nullptr;
    copyCallerID = centre ? 2 : 1;
    while (!NewOption) {
        CURVETOOL_SetOptionHook(CopyCircleOptions);
        EVT_SetLanrekCursor(centre ? 85 : 83);
        CURVETOOL_Prompt(1, centre ? 168 : 165);
        EVT_DAClass acc(2, 2);
        if (centre) gDA = &acc;
        acc.dragCB = UpdateCircle;
        acc.userData = userData;
        acc.GetPlanarPoints(1);
        // The pick object is local to this pass, so the pointer is cleared before it goes out of
        // scope.
        gDA = nullptr;
        EntData* preview = acc.preview;
        // The loop takes the preview over from here, and must either pass it to AddCircle or
        // delete it.
        acc.preview = nullptr;
        if (NewOption || acc.count < 2) {
            if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
            delete preview;
            continue;
        }
        if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
        // The pen colour is set only once the band is off the screen, so the band is removed in
        // the same colour it was drawn in.
        if (preview) preview->Color(PenColor());
        if (!preview || !static_cast<CircleClass*>(preview)->Radius() || !AddCircle(preview)) {
            delete preview;
            Alert(166, centre ? 169 : 167);
        }
    }
    LoopExit();
}

} // namespace

// A nonzero argument draws circles and 0 draws arcs; the choice sets the prompts, the cursor and
// the userData that Update3PtCircle works from.
void CIRUIO_circle3pt(short circles) {
    QBLoad3PtCircle(nullptr);
    QBAR_Activate(QBCircle3Pts, 1);
    gTangents = 0;
    gDoCircles = circles;
    CURVETOOL_SetOptionHook(TangentOptions);
    while (!NewOption) {
        gCirclePointCt = 0;
        EVT_SetLanrekCursor(circles ? 80 : 77);
        CURVETOOL_Prompt(1, circles ? 180 : 181);
        EVT_DAClass acc(3, 3);
        acc.dragCB = Update3PtCircle;
        acc.userData = circles ? 1 : 2;
        acc.GetPlanarPoints(1);
        EntData* preview = acc.preview;
        acc.preview = nullptr;
        if (preview && preview->m_pts && preview->NumDefPts > 2)
            preview->DrawAllWindows(kDrawXorOff);
        if (NewOption || acc.count < 3) {
            FreePreview(preview);
            continue;
        }
        if (preview) preview->Color(PenColor());
        if (!AddCircle(preview)) {
            FreePreview(preview);
            if (circles)
                Alert(182, 184);
            else
                Alert(183, 185);
        }
    }
    // The tool can be left while tangency is still on, so the flag and the snap masks are reset
    // here as well.
    gTangents = 0;
    Snap().UpdateInternalMasks();
    LoopExit();
}

namespace {

// One click on a curve: false only when a new tool was chosen first.
bool GetOneCurve(EntData** curve, Pt3D* point) {
    // Snapping is limited to entities during the pick, and the masks are restored on the way out
    // whatever ended the loop.
    Snap().SetMaskOnOnly(-SNAP_ONENTITY, 0);
    *curve = nullptr;
    while (!NewOption && !*curve) {
        EVT_DAClass acc(1, 1);
        acc.showPts = 0;
        acc.GetModelPoints(1);
        if (NewOption) break;
        if (acc.count > 0) {
            *curve = Snap().GetSnapCurve();
            *point = acc.GetPts(0);
        }
        // A click that hits no curve is normally asked for again; when CURVETOOL_Dry reports true,
        // the loop ends with no curve instead.
        if (CURVETOOL_Dry() && !*curve) break;
    }
    Snap().UpdateInternalMasks();
    return *curve != nullptr;
}

// Settles the candidates: the one on show is kept and the rest are freed. With cur_indx 3,
// crc_mas[2] is kept. It needs the old crc_cnt and cur_indx, so it must run before either is
// changed.
void DeleteTangentCircleData() {
    for (long i = 0; i < crc_cnt && i < 8; ++i) {
        CircleClass* c = crc_mas[i];
        if (!c) continue;
        if (i == cur_indx - 1) {
            // The shown candidate was put in the list without an undo record. It is taken out so
            // that AddCircle can insert it once and record it as new.
            if (thelist) thelist->Remove(c);
            AddCircle(c);
        } else {
            delete c;
        }
        crc_mas[i] = nullptr;
    }
}

// Swaps the candidate on show for the next one. The one taken out of the list stays in crc_mas, so
// it can come round again.
short ChooseTangentCircleOptionCallback(short key) {
    if (key != 0 || CURVETOOL_OptionState() != -1 || crc_cnt <= 0 || !thelist) return 1;
    const long n = crc_cnt < 8 ? crc_cnt : 8;
    CircleClass* shown = cur_indx >= 1 ? crc_mas[cur_indx - 1] : nullptr;
    if (shown) {
        shown->DrawAllWindows(kDrawErase);
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        thelist->Remove(shown);
    }
    // cur_indx counts from 1, so used as an index it already names the following slot, and the
    // remainder wraps it: of 4 candidates, 4 leads to index 0 and cur_indx becomes 1. An emptied
    // slot shows nothing but is still counted.
    long next = cur_indx % n;
    CircleClass* c = crc_mas[next];
    if (c) {
        thelist->Insert(c);
        c->Regen();
        c->DrawAllWindows(kDrawNormal);
        if (c->m_pts) QBAR_Hilite(c);
    }
    cur_indx = next + 1;
    return 1;
}

} // namespace

// After each solve the first candidate is shown, and the loop waits for the first curve of the
// next pair. During that wait the user can step through the candidates or type another diameter;
// the next pair or leaving the tool makes the choice final.
void CIRUIO_circleTangent() {
    QBLoadTangentDiameter(nullptr);
    QBAR_Activate(QBTangentDiameter, 1);
    lastSelect1 = lastSelect2 = nullptr;
    CURVETOOL_Prompt(1, 186);
    while (!NewOption) {
        EVT_SetLanrekCursor(22);
        EntData* a = nullptr;
        EntData* b = nullptr;
        Pt3D pa, pb;
        if (!GetOneCurve(&a, &pa)) {
            if (NewOption || CURVETOOL_Dry()) {
                if (CURVETOOL_Dry() && !NewOption) continue;
                break;
            }
        }
        // Picking the first curve of a new pair ends stepping through the old candidates, which
        // are settled once the second curve is known.
        CURVETOOL_SetOptionHook(nullptr);
        EVT_SetLanrekCursor(23);
        CURVETOOL_Prompt(1, 187);
        if (!GetOneCurve(&b, &pb)) continue;
        DeleteTangentCircleData();
        cur_indx = 1;
        EntData* two[2] = {a, b};
        // The count goes in as the size of crc_mas and comes back as the number of circles found;
        // it is then held to 0 to 8 before it is used as a loop bound.
        crc_cnt = 8;
        const Pt3D mid((pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2);
        CIRCLE_2Tangents_variants(curRadius, two, mid, 0, crc_mas, &crc_cnt);
        if (crc_cnt > 8) crc_cnt = 8;
        if (crc_cnt < 0) crc_cnt = 0;
        for (long i = 0; i < crc_cnt; ++i)
            if (crc_mas[i]) crc_mas[i]->Color(PenColor());
        if (crc_cnt > 0 && crc_mas[0] && thelist) {
            // Inserted only for display, without an undo record; DeleteTangentCircleData records
            // the candidate that is finally kept.
            thelist->Insert(crc_mas[0]);
            crc_mas[0]->Regen();
            crc_mas[0]->DrawAllWindows(kDrawNormal);
            if (crc_mas[0]->m_pts) QBAR_Hilite(crc_mas[0]);
        } else {
            crc_cnt = 0;
            Alert(188, 189);
        }
        CURVETOOL_SetOptionHook(ChooseTangentCircleOptionCallback);
        CURVETOOL_Prompt(1, 5300);
        // Remembered only now, so a diameter typed between the two picks is not solved against a
        // half-changed pair.
        lastSelect1 = a;
        lastSelect2 = b;
    }
    CURVETOOL_SetOptionHook(nullptr);
    // The count is still needed to settle the last candidates, so it is zeroed afterwards.
    DeleteTangentCircleData();
    crc_cnt = 0;
    QBAR_Activate(nullptr, 1);
    EVT_SetLanrekCursor(38);
}

namespace {

// Arcs from three picked points with their rubber band, until another tool is chosen; the
// centre arc keeps the quick bar's edit field on the entity it may modify.
void PickArcs(short cursor, short prompt, EVT_DragCB drag, long userData, short failure,
              bool editField) {
    CURVETOOL_SetOptionHook(nullptr);
    while (!NewOption) {
        // Field 3 is the radius, which is offered when there is an arc to modify; otherwise the
        // edit starts at the centre's x.
        if (editField) QBAR_SetCurrentEdit(QBAR_ModifyEnt(1) ? 3 : 0);
        EVT_SetLanrekCursor(cursor);
        CURVETOOL_Prompt(1, prompt);
        EVT_DAClass acc(3, 3);
        acc.dragCB = drag;
        acc.userData = userData;
        acc.GetPlanarPoints(1);
        EntData* preview = acc.preview;
        acc.preview = nullptr;
        if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
        if (NewOption || acc.count < 3) {
            FreePreview(preview);
            continue;
        }
        if (preview) preview->Color(PenColor());
        // A refused curve is still owned here, so it is freed before the alert.
        if (!AddCircle(preview)) {
            FreePreview(preview);
            Alert(193, failure);
        }
    }
    LoopExit();
}

} // namespace

void CIRUIO_arcCenter() {
    QBLoadArcCenter(nullptr, nullptr);
    QBAR_Activate(QBArcCenter, 1);
    PickArcs(74, 192, UpdateArcCenter, 3, 194, true);
}

void CIRUIO_circle2pt() {
    CircleTwoPoint(1);
}

namespace {

void ArcTangent() {
    QBLoadArcTangent(nullptr);
    QBAR_Activate(QBArcTangent, 1);
    // userData 4 makes the shared three-point callback build the arc with subtype 10 and leave
    // tangencies to curves out.
    PickArcs(88, 195, Update3PtCircle, 4, 196, false);
}

// The case numbers follow the order of the items in CIRCLE_menu, so the two must be changed
// together. False means that no tool ran for this option.
bool RunCircleOption(short option) {
    switch (option) {
    case 0:
        CIRUIO_circle2pt();
        return true;
    case 1:
        CircleTwoPoint(2);
        return true;
    case 2:
        CIRUIO_circle3pt(1);
        return true;
    case 3:
        CIRUIO_circleTangent();
        return true;
    default:
        return false;
    }
}

// The numbers follow the item order in ARC_menu. The three-point arc is the circle tool called
// with 0.
bool RunArcOption(short option) {
    switch (option) {
    case 0:
        CIRUIO_arcCenter();
        return true;
    case 1:
        CIRUIO_circle3pt(0);
        return true;
    case 2:
        ArcTangent();
        return true;
    default:
        return false;
    }
}

} // namespace

void CIRCLE_menu() {
    static constexpr CurvePaletteItem kItems[] = {{7000, 198, 199, "Center Point"},
                                                  {7001, 200, 201, "Opposite Point"},
                                                  {7002, 202, 203, "3-Point"},
                                                  {7003, 204, 205, "Tangent Point"}};
    // The last argument is the number of entries in kItems and has to change with the table.
    cir_popup = CURVETOOL_Palette(POPUP_SKINS, 3, kItems, 4);
    if (cir_popup) {
        cir_popup->SetName(CURVETOOL_Text(kStr197_Circles));
        cir_popup->SetKeyName("Circle:");
    }
}

void CIRCLE_uio() {
    CURVETOOL_FamilyLoop(cir_popup, RunCircleOption);
}

void ARC_menu() {
    static constexpr CurvePaletteItem kItems[] = {{7004, 207, 208, "Center Point"},
                                                  {7005, 209, 210, "3-Point"},
                                                  {7006, 211, 212, "Tangent Point"}};
    arc_popup = CURVETOOL_Palette(POPUP_SKINS, 2, kItems, 3);
    if (arc_popup) arc_popup->SetName(CURVETOOL_Text(kStr206_Arcs));
    // Gives the shared radius its unit-dependent starting value, for the circle tools as well as
    // the arcs; this happens even if the palette could not be made.
    curRadius = CURVETOOL_UnitDefault(1.0, 10.0, 1.0);
}

void ARC_uio() {
    CURVETOOL_FamilyLoop(arc_popup, RunArcOption);
}
