// The ellipse and conic tools: ellipses by centre and corner, by diagonal, by centre and two
// points and by an axis and a point; rho conics by two, three and four points; their quick
// bars and copy mode.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/conic.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/ellipse.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <algorithm>
#include <cmath>
#include <new>

// Turns clicked points and typed quick-bar values into ellipses and rho conics. The family loop
// hands a palette option to RunConicOption, which stores it and enters RunShapeLoop. That loop
// collects points while UpdateShape keeps a rubber-band entity in the point collector, and
// AddCurve then puts the finished entity into the entity list with an undo step. The radii and rho
// here are shared state: the quick-bar handlers write them, previews of ellipses write back their
// measured radii, and new conics start from gRho. The curve AddCurve last accepted is the source
// for copy mode, so each loop clears it before installing the copy hook.
PopUpClass* conic_popup = nullptr;
double gRho = 0.707;
double gMajorRadius = 0.5;
double gMinorRadius = 0.5;

namespace {

// Set by RunConicOption before the loop starts; the copy hook reads it to choose between the
// ellipse prompt and the conic prompt.
short gOption = 1;
// Borrowed pointer to the last curve AddCurve inserted. Nothing here deletes through it.
EntData* conicPrevious = nullptr;
double gMajorAngle = 0;
double gMinorAngle = 90;

// Field order of the ellipse quick bar: centre x, y, z, major radius and angle, minor radius and
// angle. The type table below, the values in QBLoadEllipse and the parsing in QBEllipse all rely
// on the same seven positions.
constexpr short kEllipseLabels[7] = {134, 135, 136, 256, 258, 257, 259};
constexpr unsigned char kEllipseTypes[7] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z, QB_LENGTH,
                                            QB_ANGLE,   QB_LENGTH,  QB_ANGLE};

RGB8 PenColor() {
    return globals ? globals->m_linePen.GetRGB() : RGB8();
}
bool IsConic(EntData* e) {
    return e && e->m_flags.type == ENT_CONIC;
}
EllipseClass* AsEllipse(EntData* e) {
    return e && e->m_flags.type == ENT_ELLIPSE ? static_cast<EllipseClass*>(e) : nullptr;
}
Pt3D Scaled(Pt3D const& v, double f) {
    return Pt3D(v.x * f, v.y * f, v.z * f);
}

// Whether q lies at least 1e-4 off the line through p along d.
bool OffLine(Pt3D const& q, Pt3D const& p, Pt3D const& d) {
    // A zero direction spans no line to project on, so the point counts as off it.
    if (d.length() == 0) return true;
    Pt3D foot;
    V3ProjPtToLine(q, p, p + d, &foot);
    return (q - foot).length() >= 1e-4;
}

// With null or an entity that is no ellipse, the fields show the work plane's origin and the
// remembered radii. With an ellipse that has points, its measured radii also replace the
// remembered ones, so the next typed ellipse starts from them.
void QBLoadEllipse(EntData* e) {
    double v[7];
    Pt3D c = CURVETOOL_WorkLoc();
    if (EllipseClass* el = AsEllipse(e); el && el->m_pts) {
        c = el->m_pts[0];
        gMajorRadius = el->MajorRadius();
        gMajorAngle = 0;
        gMinorRadius = el->MinorRadius();
        gMinorAngle = 90;
    }
    const double vals[7] = {c.x, c.y, c.z, gMajorRadius, gMajorAngle, gMinorRadius, gMinorAngle};
    std::copy(vals, vals + 7, v);
    char labels[7][255];
    CURVETOOL_Labels(labels, kEllipseLabels, 7);
    QBAR_Load(7, labels, v, kEllipseTypes);
}

// Unlike the ellipse loader this leaves gRho alone; a conic's own rho is only displayed.
void QBLoadConic(EntData* e) {
    const double rho = IsConic(e) ? static_cast<ConicClass*>(e)->Rho() : gRho;
    char labels[1][255];
    const short id = 254;
    CURVETOOL_Labels(labels, &id, 1);
    QBAR_Load(1, labels, &rho, nullptr);
}

void LoadFor(EntData* e) {
    if (IsConic(e))
        QBLoadConic(e);
    else
        QBLoadEllipse(e);
}

// Accepted points a callback needs before its preview exists.
long Needed(short option) {
    // The pointer supplies the last defining point, so this is one less than the option's total:
    // the four-point conic (6) needs 3 accepted points, an ellipse by its centre (0) needs 1.
    return option == 6 ? 3 : (option == 2 || option == 3 || option == 5) ? 2 : 1;
}

// The rubber band of every option: the preview's defining points from the accepted points and
// the pointer, when the option's checks pass.
short UpdateShape(EVT_DAClass* acc, Pt3D q, short mode, short option) {
    // A return of 0 is kept for a missing collector or a failed allocation. Too few points or a
    // rejected pointer position still return 1, so dragging simply goes on.
    if (!acc) return 0;
    if (acc->count == 0) return 1;
    static constexpr short kPrompts[7][3] = {{285, 285, 285}, {275, 275, 275}, {279, 280, 280},
                                             {282, 283, 283}, {273, 273, 273}, {270, 271, 271},
                                             {264, 265, 266}};
    // The column is the number of accepted points less one, capped at the third. Option 6 with two
    // points accepted reads kPrompts[6][1], which is 265.
    if (mode != 0) CURVETOOL_Prompt(1, kPrompts[option][std::min<long>(acc->count, 3) - 1]);
    if (acc->count < Needed(option)) {
        if (option == 2) EVT_SetLanrekCursor(108);
        if (option == 3) EVT_SetLanrekCursor(111);
        return 1;
    }
    const bool conic = option >= 4;
    // The preview is made once per curve and reused on later moves, so its axes come from the face
    // under the pointer at the moment it was created.
    if (!acc->preview) {
        EntData* e = nullptr;
        Pt3D axes[3];
        const bool onFace = EVT_Snap().GetFaceAxis(axes) != 0;
        if (conic) {
            auto* c = new (std::nothrow) ConicClass();
            if (!c) return 0;
            c->Rho(gRho);
            if (onFace) c->XAxis(axes[0]);
            // Options 4, 5 and 6 become conic subtypes 1, 2 and 3.
            c->m_flags.subtype = static_cast<unsigned char>(option - 3);
            e = c;
        } else {
            auto* el = new (std::nothrow) EllipseClass();
            if (!el) return 0;
            if (onFace) el->SetAxis(axes);
            static constexpr unsigned char kSub[4] = {6, 1, 2, 4};
            static constexpr short kCursor[4] = {104, 106, 109, 112};
            el->m_flags.subtype = kSub[option];
            EVT_SetLanrekCursor(kCursor[option]);
            e = el;
        }
        // Black is only for the rubber band; RunShapeLoop gives the curve the pen colour once it
        // is accepted.
        e->Color(0, 0, 0);
        acc->preview = e;
    }
    EntData* e = acc->preview;
    const Pt3D p0 = acc->GetPts(0);
    // Points not yet accepted fall back to the first one, so GetPts is not asked for an index
    // beyond the count.
    const Pt3D p1 = acc->count > 1 ? acc->GetPts(1) : p0;
    const Pt3D p2 = acc->count > 2 ? acc->GetPts(2) : p0;
    Pt3D x = CURVETOOL_WorkX(), y = CURVETOOL_WorkY();
    // The checks below must use the preview's own axes, because a curve started on a face need not
    // lie along the work plane.
    if (auto* el = AsEllipse(e)) {
        x = el->XAxis();
        y = el->YAxis();
    } else if (IsConic(e)) {
        x = static_cast<ConicClass*>(e)->XAxis();
    }
    bool ok = true;
    Pt3D pts[4];
    long n = 0;
    switch (option) {
    case 0:
    case 1:
        // The pointer is the corner of the ellipse's box, so it must be clear of both axes through
        // the first point or a radius would vanish. With p0 at the origin and world axes, (2, 0,
        // 0) is rejected and (2, 1, 0) passes.
        ok = !CURVETOOL_Same(q, p0) && OffLine(q, p0, x) && OffLine(q, p0, y);
        pts[0] = p0;
        pts[1] = q;
        n = 2;
        break;
    case 2:
    case 3:
        ok = !CURVETOOL_Same(p1, q) && !CURVETOOL_Same(p0, q) && !V3Colinear(p0, p1, q) &&
             !CURVETOOL_Same(p0, p1);
        pts[0] = p0;
        pts[1] = p1;
        pts[2] = q;
        n = 3;
        break;
    case 4: {
        // The cross product d is normal to the conic's plane, and d ^ x is the in-plane direction
        // across x. The pointer must therefore be displaced both along and across x. From the
        // origin with x = (1, 0, 0), (2, 1, 0) passes, while (0, 1, 0) fails because the line
        // through it across x runs back through p0.
        const Pt3D d = (q - p0) ^ x;
        ok = !CURVETOOL_Same(q, p0) && d.length() >= 1e-4 && OffLine(p0, q, d ^ x) &&
             OffLine(q, p0, x);
        pts[0] = p0;
        pts[1] = q;
        n = 2;
        break;
    }
    case 5:
        ok = !CURVETOOL_Same(p0, p1) && !CURVETOOL_Same(p1, q) && !V3Colinear(p0, p1, q);
        pts[0] = p0;
        pts[1] = p1;
        pts[2] = q;
        n = 3;
        break;
    default:
        ok = !CURVETOOL_Same(p0, p1) && !CURVETOOL_Same(p1, q) && !V3Colinear(p0, p1, p2);
        pts[0] = p0;
        pts[1] = p1;
        pts[2] = p2;
        pts[3] = q;
        n = 4;
        break;
    }
    // A rejected position leaves the preview at its last valid shape. One that has not passed yet
    // may have no points, which is why m_pts is tested before drawing or inserting.
    if (!ok) return 1;
    // XOR drawing is undone by drawing the same shape again, so the old shape has to be taken off
    // before AssignPts replaces its points. The threshold skips this for a preview with too few
    // points to have been drawn: an ellipse of two points needs more than 1, one of three needs
    // more than 2.
    const long drawnAbove = conic ? 0 : (n == 2 ? 1 : 2);
    if (e->m_pts && e->NumDefPts > drawnAbove) e->DrawAllWindows(kDrawXorOff);
    e->AssignPts(pts, n);
    e->Regen();
    e->DrawAllWindows(kDrawXor);
    LoadFor(e);
    return 1;
}

short UpdateCenter(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 0);
}
short UpdateOpposite(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 1);
}
short Update3PtCenter(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 2);
}
short Update3PtMajor(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 3);
}
short Update2PtConic(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 4);
}
short Update3PtConic(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 5);
}
short Update4PtConic(EVT_DAClass* a, Pt3D p, short m) {
    return UpdateShape(a, p, m, 6);
}

short CopyCurveOptions(short key);
short AbortConicCopy(short key);

CurveCopyMode& ConicCopy() {
    // Built on the first call and kept from then on, so the press ids remembered in it survive
    // between calls of the hook.
    static CurveCopyMode mode = [] {
        CurveCopyMode m;
        m.self = CopyCurveOptions;
        m.abortHook = AbortConicCopy;
        m.undoLabel = 260;
        m.penWidth = false;
        m.quietWithoutSource = true;
        return m;
    }();
    return mode;
}

short CopyCurveOptions(short) {
    // One mode object serves both ellipses and conics, so the message is chosen again on each
    // call.
    ConicCopy().message = gOption <= 3 ? 5259 : 261;
    EntData* source = conicPrevious;
    return CURVETOOL_CopyOptions(ConicCopy(), source);
}

short AbortConicCopy(short) {
    return CURVETOOL_AbortCopy(ConicCopy());
}

// One row per option: points to collect, starting cursor (0 for conics, which set none), first
// prompt, rubber-band callback, and the text and title of the alert shown when the curve cannot be
// added.
struct ConicOption {
    short points, cursor, prompt;
    EVT_DragCB callback;
    short message, title;
};

// Indexed by option number, so the rows must stay in step with kPrompts, RunConicOption and the
// palette items.
constexpr ConicOption kOptions[7] = {
    {2, 103, 286, UpdateCenter, 277, 278},    {2, 105, 276, UpdateOpposite, 277, 278},
    {3, 107, 281, Update3PtCenter, 277, 278}, {3, 110, 284, Update3PtMajor, 277, 278},
    {2, 0, 274, Update2PtConic, 268, 269},    {3, 0, 272, Update3PtConic, 268, 269},
    {4, 0, 267, Update4PtConic, 268, 269},
};

void RunShapeLoop(short option) {
    ConicOption const& o = kOptions[option];
    const bool ellipse = option <= 3;
    if (ellipse) {
        QBLoadEllipse(nullptr);
        QBAR_Activate(QBEllipse, 1);
    } else {
        QBLoadConic(nullptr);
        QBAR_Activate(QBConic, 1);
    }
    // Forgets the curve of an earlier loop, so copy mode has no source until this loop has added
    // one.
    conicPrevious = nullptr;
    CURVETOOL_SetOptionHook(CopyCurveOptions);
    while (!NewOption) {
        if (ellipse) EVT_SetLanrekCursor(o.cursor);
        CURVETOOL_Prompt(1, o.prompt);
        EVT_DAClass acc(o.points, o.points);
        acc.dragCB = o.callback;
        acc.GetPlanarPoints(1);
        EntData* preview = acc.preview;
        // Takes the preview out of the collector, so from here on this loop must either hand it to
        // the list or delete it.
        acc.preview = nullptr;
        // Erased before the colour changes, since an XOR redraw in another colour would not cancel
        // the first.
        if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
        // Covers both a tool change and an input that ended early; in the second case the loop
        // starts again with a fresh collector.
        if (NewOption || acc.count < o.points) {
            delete preview;
            continue;
        }
        if (preview) preview->Color(PenColor());
        // On failure ownership stays here, so the preview is freed before the alert. A null
        // preview also arrives here and is refused.
        if (!AddCurve(preview)) {
            delete preview;
            SYS_AlertDialog(1, CURVETOOL_Text(o.message).c_str(), CURVETOOL_Text(o.title).c_str());
        }
    }
    // Without this the copy hook would stay installed after the tool has ended.
    CURVETOOL_SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    if (ellipse) EVT_SetLanrekCursor(38);
}

} // namespace

void ELLUIO_EllipseCenter() {
    RunShapeLoop(0);
}
void ELLUIO_EllipseDiag() {
    RunShapeLoop(1);
}
void ELLUIO_3pt() {
    RunShapeLoop(2);
}
void ELLUIO_3PtMajor() {
    RunShapeLoop(3);
}
void ELLUIO_conic3pt() {
    RunShapeLoop(5);
}

namespace {

bool RunConicOption(short option) {
    // Guards the tables indexed by option; false makes the family loop run the placeholder
    // instead.
    if (option < 0 || option > 6) return false;
    gOption = option;
    switch (option) {
    case 0:
        ELLUIO_EllipseCenter();
        break;
    case 1:
        ELLUIO_EllipseDiag();
        break;
    case 2:
        ELLUIO_3pt();
        break;
    case 3:
        ELLUIO_3PtMajor();
        break;
    case 5:
        ELLUIO_conic3pt();
        break;
    default:
        // The two- and four-point conics have no loop of their own name.
        RunShapeLoop(option);
        break;
    }
    return true;
}

} // namespace

// Returns 0 before touching anything if the curve is null, has no points or there is no list; the
// caller then still owns it. After a return of 1 the list holds the pointer and the caller must
// not delete it.
short AddCurve(EntData* curve) {
    if (!curve || !curve->m_pts || !thelist) return 0;
    thelist->Insert(curve);
    curve->Regen();
    QBAR_Hilite(curve);
    CURVETOOL_RecordNew(curve, IsConic(curve) ? 263 : 260);
    curve->DrawAllWindows(kDrawNormal);
    conicPrevious = curve;
    return 1;
}

// While live is set only the remembered values change. Otherwise the ellipse being modified is
// edited, or a new one is built on the work plane when there is none. A field that does not parse
// keeps its default: 0 for a coordinate, the remembered value for the rest.
void QBEllipse(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    double v[7] = {0, 0, 0, gMajorRadius, gMajorAngle, gMinorRadius, gMinorAngle};
    for (int i = 0; i < 7; ++i)
        v[i] = CURVETOOL_Parse(values[i], v[i]);
    gMajorRadius = v[3];
    gMajorAngle = v[4];
    gMinorRadius = v[5];
    gMinorAngle = v[6];
    if (live) return;
    const Pt3D centre(v[0], v[1], v[2]);
    EllipseClass* el = AsEllipse(QBAR_ModifyEnt(1));
    if (el && el->m_pts) {
        el->DrawAllWindows(kDrawEraseOutline);
        // Must come before the points are altered, so that undo holds the old data.
        CURVETOOL_RecordChange(el, 260);
        // All defining points move by the same amount, which keeps the shape. A centre at (1, 0,
        // 0) retyped as (4, 0, 0) shifts each point by (3, 0, 0).
        const Pt3D shift = centre - el->m_pts[0];
        for (long i = 0; i < el->NumDefPts; ++i)
            el->m_pts[i] = el->m_pts[i] + shift;
        // Only this subtype takes its radii from the fields, by placing the corner at centre +
        // major * X + minor * Y. For centre (0, 0, 0), radii 0.5 and 0.25 and world axes that is
        // (0.5, 0.25, 0). Other subtypes just move, and the reload below shows their measured
        // radii again.
        if (el->m_flags.subtype == kEllipseCentreCorner && el->NumDefPts >= 2)
            el->m_pts[1] =
                centre + Scaled(el->XAxis(), gMajorRadius) + Scaled(el->YAxis(), gMinorRadius);
        el->Regen();
        el->DrawAllWindows(kDrawNormal);
        QBLoadEllipse(el);
        return;
    }
    // A vanishing radius would give a degenerate ellipse, so nothing is created.
    if (!thelist || std::fabs(gMajorRadius) < 1e-6 || std::fabs(gMinorRadius) < 1e-6) return;
    el = new (std::nothrow) EllipseClass();
    if (!el) return;
    Pt3D axes[2] = {CURVETOOL_WorkX(), CURVETOOL_WorkY()};
    el->SetAxis(axes);
    el->m_flags.subtype = 6;
    Pt3D two[2] = {centre, centre + Scaled(axes[0], gMajorRadius) + Scaled(axes[1], gMinorRadius)};
    el->AssignPts(two, 2);
    el->Color(PenColor());
    el->Regen();
    el->DrawAllWindows(kDrawNormal);
    thelist->Insert(el);
    CURVETOOL_RecordNew(el, 260);
    QBLoadEllipse(el);
}

void QBConic(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    // Clamped even while typing, so an entry of 0.3 becomes 0.501. The range stays above 0.5, the
    // parabola, and below 1, where the curve would collapse onto its tangents.
    gRho = std::clamp(CURVETOOL_Parse(values[0], gRho), 0.501, 0.999);
    if (live) return;
    EntData* e = QBAR_ModifyEnt(1);
    if (!IsConic(e)) return;
    auto* c = static_cast<ConicClass*>(e);
    CURVETOOL_RecordChange(c, 255);
    c->DrawAllWindows(kDrawEraseOutline);
    c->Rho(gRho);
    // This subtype stores its shoulder as the fourth point, which depends on rho; it has to be
    // recomputed or it would no longer agree with the new value.
    if (c->m_flags.subtype == kConicShoulder && c->m_pts && c->NumDefPts >= 4)
        c->m_pts[3] = c->CalcShld(gRho);
    c->Regen();
    c->DrawAllWindows(kDrawNormal);
}

void CONIC_menu() {
    // The three conic options follow the four ellipse options on the palette.
    static constexpr CurvePaletteItem kItems[] = {
        {8000, 288, 289, "Center"},        {8001, 290, 291, "Diag"},
        {8002, 292, 293, "3-Pts"},         {8003, 294, 295, "Major"},
        {8004, 5771, 5772, "Conic 2-Pts"}, {8005, 5767, 5774, "Conic 3-Pts"},
        {8006, 5775, 5776, "Conic 4-Pts"}};
    // The position of an item is the option number RunConicOption receives, so reordering the
    // items changes what the buttons do.
    conic_popup = CURVETOOL_Palette(POPUP_SKINS, 4, kItems, 7);
    if (conic_popup) {
        conic_popup->SetName(CURVETOOL_Text(kStr287_Ellipses));
        conic_popup->SetKeyName("Ellipse:");
    }
    // Inch drawings start with both radii at 0.5. Millimetre and centimetre drawings start with 20
    // mm by 10 mm, about 0.787 by 0.394 inches.
    gMajorRadius = CURVETOOL_UnitDefault(0.5, 20.0, 2.0);
    gMinorRadius = CURVETOOL_UnitDefault(0.5, 10.0, 1.0);
}

void CONIC_uio() {
    CURVETOOL_FamilyLoop(conic_popup, RunConicOption);
}
