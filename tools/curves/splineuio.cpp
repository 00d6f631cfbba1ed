// The spline tools: B-splines through clicked points, vector splines on their control polygon,
// Bezier splines with automatic handles and helixes on an axis. A spline enters the drawing as
// soon as it can exist and every further accepted point is an undo step of its own.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/curveisect.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <cmath>
#include <new>
#include <vector>

// Each spline option collects points in an accumulator whose drag callback rebuilds one spline,
// held in gSpline, from the accepted points. Rebuild ties the steps together: it records undo, has
// Build fill the curve and remembers in gBuilt how many points went in. SetSplineUndo inserts a
// new curve into the drawing, and gInserted then marks it as owned there. Values typed in the
// quick bar reach the same accumulator through gDA and take the same path. The helix option keeps
// its parameters in the gHelix globals, which the bar, new helixes and typed changes share.
PopUpClass* spl_popup = nullptr;
BSplClass* gSpline = nullptr;
short gPointHit = 0;
double gHelixPitch = 0.1;
double gHelixDiameter = 0.25;
double gHelixLength = 1.0;
double gHelixAngle = 0;
short gHelixHand = 1;

namespace {

// The accumulator of the running spline step, for typed points.
EVT_DAClass* gDA = nullptr;
// The spline inserted into the drawing by the running step, and the number of accepted points
// it was last built from (a callback that sees the same count again changes nothing).
EntData* gInserted = nullptr;
// Zero means nothing has been built yet. SetSplineUndo records a point step only when the count is
// above this, so a second callback with four points after a build from four records nothing.
long gBuilt = 0;

// Lets go of the spline without deleting it: one that was inserted stays in the drawing, and only
// the step's pointers and count are cleared. The callbacks call this at the first accepted point,
// so the next build starts a new curve.
void Forget() {
    if (gSpline) {
        gSpline->m_flags.selected = 0;
        gSpline->DrawAllWindows(kDrawXorOff);
    }
    gSpline = nullptr;
    gInserted = nullptr;
    gBuilt = 0;
}

// Returns a copy, so Rebuild can put a dragged point in place of the last one, and Build can add
// entries, while the accumulator keeps the accepted points.
std::vector<Pt3D> Accepted(EVT_DAClass* acc) {
    std::vector<Pt3D> out(static_cast<size_t>(acc->count));
    for (long i = 0; i < acc->count; ++i)
        out[static_cast<size_t>(i)] = acc->GetPts(i);
    return out;
}

// Compares with the point before the last, because the accumulator already holds the point just
// accepted at count - 1. With A, B, B accepted, count is 3 and the new B matches index 1, so it is
// a repeat. Below two points there is nothing to compare with.
bool Repeated(EVT_DAClass* acc, Pt3D const& p) {
    return acc->count >= 2 && CURVETOOL_Same(p, acc->GetPts(acc->count - 2));
}

// Fills a spline of the running option's kind from the accumulator's points: B-spline through
// the points (kind 1), vector spline on them (3 stored as 4 with the middle doubled), Bezier
// with automatic handles. A new spline when curve is null; null when none can be made.
BSplClass* Build(BSplClass* curve, std::vector<Pt3D> pts, short kind) {
    if (kind == 1) {
        const long n = static_cast<long>(pts.size());
        // The array gets two entries beyond the n points to pass through, while n itself stays the
        // count handed on. RunSplineOption works on two such entries, at n and n + 1, when it
        // closes a curve.
        pts.resize(pts.size() + 2);
        CurveClass* c = curve;
        if (!CURVE_MakeSplineCurve(pts.data(), n, 1, &c) || !c) return nullptr;
        return static_cast<BSplClass*>(c);
    }
    BSplClass* b = curve ? curve : new (std::nothrow) BSplClass();
    if (!b) return nullptr;
    if (kind == 3) {
        b->m_flags.SetSubType(3);
        // Three clicks A, B, C become A, B, B, C, which gives the vector spline four control
        // points. From four clicks on, the points are used as they are.
        if (pts.size() == 3) pts.insert(pts.begin() + 1, pts[1]);
        b->AssignPts(pts.data(), static_cast<long>(pts.size()));
    } else {
        b->m_flags.SetSubType(4);
        b->AssignPts(pts.data(), static_cast<long>(pts.size()));
        b->BezAutoSlopes(1);
    }
    b->Regen();
    return b;
}

// The kind is not stored anywhere; it is read back from the callback RunSplineOption put into the
// accumulator. A typed point therefore builds the same kind of spline as a clicked one.
short KindOf(EVT_DAClass* acc) {
    if (!acc || acc->dragCB == UpdateBSpline) return 1;
    return acc->dragCB == UpdatePolySpline ? 3 : 4;
}

// The accepted points a kind needs before its spline exists.
long Needed(short kind) {
    return kind == 3 ? 3 : 2;
}

// Rebuilds the spline of the step from the accumulator: the point step is recorded before the
// change, a new spline is inserted after it.
BSplClass* Rebuild(EVT_DAClass* acc, short kind, short mode, Pt3D const* dragged = nullptr) {
    const bool inDrawing = gSpline && gInserted == gSpline;
    // For a curve already in the drawing this has to come before Build, which overwrites its
    // points: recorded later, undo would hold the new shape. A new curve takes the other order,
    // since it needs its points and subtype before it is inserted.
    if (inDrawing) SetSplineUndo(gSpline, acc->count, mode);
    std::vector<Pt3D> pts = Accepted(acc);
    // During a drag only the copied last point moves. With A, B, C accepted and C dragged to D,
    // the curve runs through A, B, D while the accumulator still holds C.
    if (dragged && !pts.empty()) pts.back() = *dragged;
    BSplClass* made = Build(gSpline, pts, kind);
    if (!made) return nullptr;
    gSpline = made;
    if (!inDrawing) SetSplineUndo(gSpline, acc->count, mode);
    // Set after both undo calls, because SetSplineUndo compares the new count with the old value.
    gBuilt = acc->count;
    return made;
}

void Show(BSplClass* s) {
    if (gSelect) {
        // Bit 0 of the display bits is off while the curve is selected and is set again
        // afterwards, unless the subtype is 1. Build gives the two kinds shown through here the
        // subtypes 3 and 4, so for them the bit ends up set.
        s->m_flags.displayBits &= static_cast<unsigned char>(~1u);
        gSelect->SelectOne(s, 1, 3, 1);
        if (s->m_flags.IsSubType(255) != 1) s->m_flags.displayBits |= 1;
    }
    s->DrawAllWindows(kDrawXor);
}

void RunSplineOption(short kind) {
    // Both tables are indexed by kind. Only 1, 3 and 4 are passed in; the zeros fill the places of
    // 0 and 2.
    static constexpr short kMin[5] = {0, 2, 0, 2, 4};
    static constexpr short kPrompt[5] = {0, 373, 0, 374, 376};
    const EVT_DragCB cb = kind == 1   ? UpdateBSpline
                          : kind == 3 ? UpdatePolySpline
                                      : UpdateBezierSpline;
    while (!NewOption) {
        EVT_DAClass acc(kMin[kind], 200);
        QB_SplineInit(&acc);
        CURVETOOL_Prompt(1, kPrompt[kind]);
        acc.rightButtonEnds = 1;
        acc.dragCB = cb;
        if (kind == 1) ENTSEL_NotifySelect(1);
        acc.GetModelPoints(2);
        if (kind == 1) ENTSEL_NotifySelect(2);
        auto* s = static_cast<BSplClass*>(acc.preview);
        // The pointer is taken out of the accumulator here, and the branches below decide what
        // becomes of the curve: one equal to gInserted belongs to the drawing, any other is
        // deleted.
        acc.preview = nullptr;
        if (s && s == gInserted) {
            if (kind == 1) {
                s->DrawAllWindows(kDrawEraseOutline);
                // n is the index of the first of the two slope entries that follow the points the
                // curve passes through. Without a stored SlopeStart it is counted back from the
                // end: with 7 definition points, n is 5 and the slopes are at 5 and 6.
                const long n = s->SlopeStart > 0 ? s->SlopeStart : s->NumDefPts - 2;
                if (acc.count >= 2 && n >= 2 && s->m_pts &&
                    CURVETOOL_Same(acc.GetPts(0), acc.GetPts(acc.count - 1))) {
                    s->m_slopeStatus[0] = s->m_slopeStatus[1] = 1;
                    s->m_hasSlopeStatus = true;
                    // First and last point coincide, so the end slope is made equal to the start
                    // slope and the closed curve runs through the joint without a corner. Both
                    // status entries are set to 1 first, and Regen then works from the changed
                    // points.
                    s->m_pts[n + 1] = s->m_pts[n];
                    s->Regen();
                }
                s->DrawAllWindows(kDrawNormal);
                gToolLoopRunning = 1;
                DCM_AddAutoConstraints(s);
                gToolLoopRunning = 0;
            } else if (kind == 3 || acc.count > 1) {
                s->DrawAllWindows(kDrawErase);
                // Replaces the display bits Show left on during the step with the drawing's own
                // setting for points, or 0 without globals. The erase comes before it, so the
                // curve is taken off the screen in the form it was drawn.
                s->m_flags.displayBits = globals ? globals->m_showPoints : 0;
                s->DrawAllWindows(kDrawNormal);
            }
        } else if (s && s != gInserted) {
            // Reached when a curve was built but not inserted, as when thelist is null and
            // SetSplineUndo returns early. Nothing in the drawing holds it, so it is freed here
            // and gSpline is cleared with it.
            delete s;
            gSpline = nullptr;
        }
        // acc lives for one pass of the loop only. Clearing gDA before it goes out of scope keeps
        // QBSplineModify from writing into a dead accumulator.
        gDA = nullptr;
        if (CURVETOOL_Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

constexpr short kXYZLabels[3] = {134, 135, 136};
constexpr unsigned char kXYZTypes[3] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z};

// The start value is neither -1 nor 0, the two states HelixOptions treats apart, so a first state
// such as 1 counts as new.
short gLastHelixKey = -2;

} // namespace

void QB_LoadXYZ(Pt3D p) {
    char labels[3][255];
    CURVETOOL_Labels(labels, kXYZLabels, 3);
    const double v[3] = {p.x, p.y, p.z};
    QBAR_Load(3, labels, v, kXYZTypes);
}

// Must run before points are collected: it makes acc the target of typed values and forgets the
// previous step's curve, which would otherwise be rebuilt with the new points.
void QB_SplineInit(EVT_DAClass* acc) {
    gSpline = nullptr;
    gInserted = nullptr;
    gBuilt = 0;
    gPointHit = 0;
    gDA = acc;
    QB_LoadXYZ(Pt3D(0, 0, 0));
    QBAR_Activate(QBSplineModify, 1);
}

void SetSplineUndo(CurveClass* curve, long count, short mode) {
    if (!curve || !thelist) return;
    // The kind is read from the curve, so its subtype must already be set, as Build does. It
    // decides whether two points or three are enough to insert the curve.
    const bool vector = curve->m_flags.type == ENT_BSPL && curve->m_flags.IsSubType(255) == 3;
    if (curve != gInserted) {
        // The spline comes into being at its second point (third for a vector spline).
        if (count < (vector ? 3 : 2)) return;
        // Guards against a second insertion of a curve that is already last in the list. gInserted
        // is set either way, so later calls take the point-step path below.
        if (thelist->GetLastData() != curve) thelist->Insert(curve);
        gInserted = curve;
        CURVETOOL_RecordNew(curve, 371);
        return;
    }
    // The points as they were before the accepted point: undoing takes it out again.
    if (count >= 3 && mode != 2 && count > gBuilt && undo) {
        undo->InitList(CURVETOOL_Text(kStr372_SplinePoint).c_str(), 1);
        curve->Undo(UNDO_PTS, UNDO_FLG_NONE);
        undo->CloseList();
    }
}

short UpdateBSpline(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 1;
    acc->preview = gSpline;
    if (mode == 1) {
        if (acc->count == 1) {
            QB_LoadXYZ(acc->GetPts(0));
            Forget();
        }
        CURVETOOL_Prompt(1, 373);
        gPointHit = 1;
    }
    if (acc->count < 2 || (mode != 1 && mode != 2)) return 1;
    if (Repeated(acc, pt)) return 1;
    // A drag reshapes the spline through the dragged point; the accumulator keeps its own.
    if (mode == 2 && CURVETOOL_Same(pt, acc->GetPts(acc->count - 1))) return 1;
    // The count the curve was last built from means no new point, so an accepted-point callback
    // ends here. Drags are let through, since they change the shape at an unchanged count.
    if (mode == 1 && acc->count == gBuilt) return 1;
    EVT_Snap().InitCursor(1);
    if (gSpline) gSpline->DrawAllWindows(kDrawXorOff);
    BSplClass* s = Rebuild(acc, 1, mode, mode == 2 ? &pt : nullptr);
    if (!s) return 1;
    acc->preview = s;
    if (gSelect) gSelect->SelectOne(s, 1, 3, 1);
    s->DrawAllWindows(kDrawXor);
    QB_LoadXYZ(acc->GetPts(acc->count - 1));
    return 1;
}

short UpdatePolySpline(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 1;
    if (mode == 1 && acc->count == 1) {
        QB_LoadXYZ(acc->GetPts(0));
        Forget();
    }
    // Nothing is built before the third point, the number SetSplineUndo asks for before it inserts
    // a vector spline. Modes other than 1 are ignored, so a drag does not reshape this kind.
    if (mode != 1 || acc->count <= 2 || acc->count == gBuilt) return 1;
    if (Repeated(acc, pt)) return 1;
    if (gSpline) gSpline->DrawAllWindows(kDrawXorOff);
    BSplClass* s = Rebuild(acc, 3, 0);
    if (!s) return 1;
    acc->preview = s;
    Show(s);
    QB_LoadXYZ(acc->GetPts(acc->count - 1));
    return 1;
}

short UpdateBezierSpline(EVT_DAClass* acc, Pt3D pt, short mode) {
    if (!acc) return 1;
    if (mode == 1) {
        CURVETOOL_Prompt(1, 375);
        if (acc->count == 1) Forget();
    }
    if (mode != 1 || acc->count <= 1 || acc->count == gBuilt) return 1;
    if (Repeated(acc, pt)) return 1;
    if (gSpline) gSpline->DrawAllWindows(kDrawXorOff);
    BSplClass* s = Rebuild(acc, 4, 1);
    if (!s) return 1;
    acc->preview = s;
    Show(s);
    return 1;
}

// Takes a finished entry, not a live one, as a point of the running step. After a clicked point,
// marked by gPointHit, the entry replaces that point; otherwise it is added as the next one.
// Either way gPointHit ends at 0, so the entry after it adds a point.
void QBSplineModify(char values[][255], unsigned char const*, unsigned char, short live) {
    if (live || !values || !gDA) return;
    EVT_DAClass* acc = gDA;
    const Pt3D p(CURVETOOL_Parse(values[0], 0), CURVETOOL_Parse(values[1], 0),
                 CURVETOOL_Parse(values[2], 0));
    if (gPointHit && acc->count > 0) {
        acc->SetPts(acc->count - 1, p);
        // The replaced point is no new step.
        if (gSpline) gBuilt = 0;
        // Recorded while the spline still has the clicked point, so undo returns from the typed
        // position to the clicked one.
        if (gSpline && gInserted == gSpline && undo) {
            undo->InitList(CURVETOOL_Text(kStr372_SplinePoint).c_str(), 1);
            gSpline->Undo(UNDO_PTS, UNDO_FLG_NONE);
            undo->CloseList();
        }
    } else if (acc->count == 0 || (p - acc->GetPts(acc->count - 1)).length() >= 1e-4) {
        acc->SetPts(acc->count, p);
        acc->IncrementPtCount();
    } else {
        SYS_Beep(7);
        QB_LoadXYZ(acc->GetPts(acc->count - 1));
        gPointHit = 0;
        return;
    }
    const short kind = KindOf(acc);
    if (gSpline) {
        gSpline->DrawAllWindows(kDrawErase);
        if (gPointHit) {
            // Build is called directly because the undo step was recorded above. Going through
            // Rebuild would record another one: gBuilt is 0 here, so any count from 3 up would
            // look like a new point.
            Build(gSpline, Accepted(acc), kind);
            gBuilt = acc->count;
        } else {
            Rebuild(acc, kind, 0);
        }
        gSpline->DrawAllWindows(kDrawNormal);
    } else if (acc->count >= Needed(kind)) {
        if (BSplClass* s = Rebuild(acc, kind, 0)) {
            acc->preview = s;
            s->DrawAllWindows(kDrawNormal);
        }
    }
    if (acc->count > 0) QB_LoadXYZ(acc->GetPts(acc->count - 1));
    gPointHit = 0;
}

// ---- Helixes

short HelixOptions(short) {
    const int32_t state = CURVETOOL_OptionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        gHelixHand = 1;
    } else if (state != 0 && state != gLastHelixKey) {
        gLastHelixKey = static_cast<short>(state);
        CURVETOOL_Prompt(4, 3251);
        gHelixHand = 0;
    }
    return 1;
}

// The order pitch, diameter, length, angle is shared with QBHelix, which reads its values by the
// same indices; labels, types and values must change together.
void QBHelixInit() {
    static constexpr short kLabels[4] = {377, 378, 70, 1030};
    static constexpr unsigned char kTypes[4] = {QB_LENGTH, QB_LENGTH, QB_LENGTH, QB_ANGLE};
    char labels[4][255];
    CURVETOOL_Labels(labels, kLabels, 4);
    const double v[4] = {gHelixPitch, gHelixDiameter, gHelixLength, gHelixAngle};
    QBAR_Load(4, labels, v, kTypes);
    QBAR_Activate(QBHelix, 1);
}

void QBHelix(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    const double pitch = CURVETOOL_Parse(values[0], gHelixPitch);
    const double diameter = CURVETOOL_Parse(values[1], gHelixDiameter);
    const double length = CURVETOOL_Parse(values[2], gHelixLength);
    const double angle = CURVETOOL_Parse(values[3], gHelixAngle);
    // Written as negated comparisons so that a NaN is refused too. Nothing has been stored at this
    // point, so a bad entry leaves the previous parameters whole.
    if (!(pitch > 0) || !(diameter > 0) || !(angle > -90 && angle < 90)) return;
    gHelixPitch = pitch;
    gHelixDiameter = diameter;
    gHelixLength = length;
    gHelixAngle = angle;
    // Without a length of its own the coils must not overlap.
    if (length == 0 && !(diameter > 2 * pitch)) {
        gHelixDiameter = 3 * pitch;
        QBHelixInit();
    }
    // Live entry has updated the globals by now, which the next helix uses; an existing helix
    // changes only on a finished entry, so typing does not pile up undo steps.
    if (live) return;
    EntData* e = QBAR_ModifyEnt(1);
    if (!e || e->m_flags.type != ENT_ACURVE) return;
    auto* h = static_cast<ACurveClass*>(e);
    // Has to precede the assignments to R1 to R4 and S1, or the recorded state would already be
    // the changed one.
    CURVETOOL_RecordChange(h, 3250);
    h->DrawAllWindows(kDrawEraseOutline);
    h->R1 = gHelixPitch;
    h->R2 = gHelixDiameter;
    h->R3 = gHelixAngle;
    h->R4 = gHelixLength;
    h->S1 = gHelixHand;
    h->Regen();
    h->DrawAllWindows(kDrawNormal);
    QBHelixInit();
}

void SPLUIO_HelixUIO() {
    QBHelixInit();
    while (!NewOption) {
        CURVETOOL_Prompt(1, 379);
        gSpline = nullptr;
        CURVETOOL_SetOptionHook(HelixOptions);
        EVT_DAClass acc(2, 2);
        acc.GetModelPoints(1);
        if (NewOption || acc.count < 2) break;
        const Pt3D p0 = acc.GetPts(0), p1 = acc.GetPts(1);
        // The ends must differ, since the direction across the axis is derived from p0 - p1 below.
        // The step then starts again with two fresh clicks.
        if ((p1 - p0).length() < 1e-6) {
            SYS_AlertDialog(1, CURVETOOL_Text(kStr3252_EndsOfHelixAxis).c_str(),
                            CURVETOOL_Text(kStr3253_Helix).c_str());
            continue;
        }
        auto* h = new (std::nothrow) ACurveClass();
        if (!h) break;
        h->m_flags.SetSubType(ACURVE_HELIX);
        Pt3D x, y;
        GEOMU_AxisFromNormal(p0 - p1, &x, &y);
        x.normalize();
        // The third point lies half a diameter from the first axis end, on the coil's radius: with
        // diameter 0.25 it is 0.125 from p0.
        const Pt3D pts[3] = {p0, p1, p0 + x * (gHelixDiameter / 2)};
        h->R1 = gHelixPitch;
        h->R2 = gHelixDiameter;
        h->R3 = gHelixAngle;
        h->R4 = gHelixLength > 0 ? (p1 - p0).length() : 0;
        h->S1 = gHelixHand;
        h->AssignPts(pts, 3);
        // The helix is not in the list yet, so a failed Regen or a missing list leaves it without
        // an owner and it is deleted here.
        if (!h->Regen() || !thelist) {
            delete h;
            continue;
        }
        h->DrawAllWindows(kDrawNormal);
        thelist->Insert(h);
        CURVETOOL_RecordNew(h, 380);
        // The length follows the axis just drawn, so the bar shows the helix as made. A length of
        // 0 stays 0, which keeps the flat form chosen for the next helix.
        gHelixLength = gHelixLength > 0 ? (h->m_pts[1] - h->m_pts[0]).length() : 0;
        QBHelixInit();
        QBAR_Hilite(h);
        if (CURVETOOL_Dry()) break;
    }
    CURVETOOL_SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}

void SPLUIO_BSplineUIO() {
    RunSplineOption(1);
}
void SPLUIO_PolygonSplineUIO() {
    RunSplineOption(3);
}
void SPLUIO_BezierSplineUIO() {
    RunSplineOption(4);
}

void SPLINE_menu() {
    // The position in this table is the option number RunSplineFamilyOption switches on: 0 to 3
    // draw curves, while 4 and 5, adding and removing a point, go on to SPLINE_EditOption.
    // Reordering the items means changing that switch too.
    static constexpr CurvePaletteItem kItems[] = {
        {705, 387, 388, "BSpline"}, {706, 389, 390, "Vector"},    {221, 399, 400, "Bezier"},
        {707, 397, 398, "Helix"},   {701, 391, 392, "Add Point"}, {702, 393, 394, "Remove Point"}};
    spl_popup = CURVETOOL_Palette(POPUP_SKINS, 6, kItems, 6);
    if (spl_popup) {
        spl_popup->SetName(CURVETOOL_Text(kStr386_Spline));
        spl_popup->SetKeyName("Spline:");
    }
    gHelixPitch = CURVETOOL_UnitDefault(gHelixPitch, 2.0, 0.2);
    gHelixDiameter = CURVETOOL_UnitDefault(gHelixDiameter, 10.0, 1.0);
    gHelixLength = CURVETOOL_UnitDefault(gHelixLength, 20.0, 2.0);
}

namespace {
bool RunSplineFamilyOption(short option) {
    switch (option) {
    case 0:
        SPLUIO_BSplineUIO();
        return true;
    case 1:
        SPLUIO_PolygonSplineUIO();
        return true;
    case 2:
        SPLUIO_BezierSplineUIO();
        return true;
    case 3:
        SPLUIO_HelixUIO();
        return true;
    default:
        return SPLINE_EditOption(option);
    }
}
} // namespace

void SPLINE_uio() {
    if (gSelect) gSelect->DeSelect(1);
    while (!NewOption) {
        // Reset on each pass, so without a palette the option is 0 and the B-spline tool runs.
        short option = 0, sub = 0;
        if (spl_popup) spl_popup->GetCurOption(&option, &sub);
        if (!RunSplineFamilyOption(option)) EVT_NotImplementedYet();
        if (spl_popup) spl_popup->CheckNewOption();
    }
}
