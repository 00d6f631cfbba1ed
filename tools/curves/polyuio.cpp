// The polygon tools: rectangles in four input modes, inscribed and circumscribed regular
// polygons, stars, polygons through clicked points and polygons chained from selected curves;
// their quick bars, the separate-lines option and copy placement with Alt.
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "tools/curves/curvetoolkit.h"
#include "tools/curves/toolpalettes.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/poly.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_mouse.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

// Builds polygons from clicks, typed sizes or selected curves. Most tool loops collect points in
// an EVT_DAClass whose drag callback keeps a rubber-band polygon in acc->preview; when the input
// is complete, that same polygon goes through AddPoly into the entity list. Quick-bar handlers
// change the last polygon or make a new one, and share gDA, previousPoly and the size globals with
// the loops. In separate-lines mode the polygon stays in the list flagged deleted while the lines
// in gLineList stand for it, and ModifyPoly replaces those lines after a change.
PopUpClass* poly_popup = nullptr;
// The last polygon added or, during arbitrary input, the running preview. The pointer does not own
// the polygon: code that deletes a polygon has to clear it first if it points there, as Finish and
// EndPendingRectangle do.
PolyClass* previousPoly = nullptr;
// Holds the lines of one polygon at a time: AddPoly and ModifyPoly empty it before MakeLines fills
// it again.
kvoList gLineList;
short gPolyType = POLY_CIRCUMSCRIBED;
short gPolySides = 6;
// Default for the bar's fourth field, the extent along the rectangle's x axis, which an existing
// rectangle supplies from m_length. gPolyLength is the default for the fifth field, along the y
// axis.
double gPolyWidth = 3.0;
double gPolyLength = 3.0;
// This and the two star values are radii, while the quick bar shows and reads diameters: 5.0 here
// appears as 10.
double gPolyRadius = 5.0;
double gPolyRadiusBig = 5.0;
double gPolyRadiusSmall = 5.0;

namespace {

// Points to the input object on the stack of the rectangle or arbitrary loop, and is set only
// around its GetPlanarPoints call. It is null at other times, so handlers test it before use.
EVT_DAClass* gDA = nullptr;
// The start value -2 differs from 0 and -1, which the option hooks treat specially, so the first
// other state counts as new.
int32_t lastCopyID = -2, lastAbortID = -2;
short gPolyAbort = 0;

// The rectangle bar uses indexes 0 to 3 for its modes, so its check box comes after them; the bars
// of the other tools hold the box alone.
constexpr unsigned char kSmartBoxRect = 4, kSmartBox = 1;

constexpr short kArbLabels[3] = {134, 135, 136};
constexpr unsigned char kArbTypes[3] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z};
constexpr short kRectLabels[5] = {134, 135, 136, 647, 648};
constexpr unsigned char kRectTypes[5] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z, QB_LENGTH, QB_LENGTH};
constexpr short kSidesLabels[5] = {134, 135, 136, 137, 645};
constexpr unsigned char kSidesTypes[5] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z, QB_LENGTH,
                                          QB_INTEGER};
constexpr short kStarLabels[6] = {134, 135, 136, 5754, 5755, 5760};
constexpr unsigned char kStarTypes[6] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z,
                                         QB_LENGTH,  QB_LENGTH,  QB_INTEGER};

SCData& Snap() {
    return EVT_Snap();
}
RGB8 PenColor() {
    return globals ? globals->m_linePen.GetRGB() : RGB8();
}
PolyClass* AsPoly(EntData* e) {
    return e && e->m_flags.type == ENT_POLY ? dynamic_cast<PolyClass*>(e) : nullptr;
}
// True in a sketch whatever the check box last said. AddPoly, ModifyPoly and the preview code ask
// here instead of reading gPolySmartType themselves.
bool SeparateLines() {
    return gPolySmartType == 1 || DCMUIO_IsSketchActive();
}

void Load(short n, short const* ids, double const* values, unsigned char const* types) {
    // There is room for ten labels, so n must not exceed 10; the largest field set used here is
    // the star's six.
    char labels[10][255];
    CURVETOOL_Labels(labels, ids, n);
    QBAR_Load(static_cast<unsigned char>(n), labels, values, types);
}

// ---- Quick-bar loaders

void QBLoadPolyArb(Pt3D const* p) {
    const Pt3D at = p ? *p : CURVETOOL_WorkLoc();
    const double v[3] = {at.x, at.y, at.z};
    Load(3, kArbLabels, v, kArbTypes);
}

// A polygon without points, or none at all, shows the work location and the default sizes;
// otherwise the first definition point and the polygon's own sizes are shown.
void QBLoadPoly2Pt(PolyClass* poly) {
    double v[5] = {0, 0, 0, gPolyWidth, gPolyLength};
    Pt3D at = CURVETOOL_WorkLoc();
    if (poly && poly->m_pts) {
        at = poly->m_pts[0];
        v[3] = poly->m_length;
        v[4] = poly->m_width;
    }
    v[0] = at.x;
    v[1] = at.y;
    v[2] = at.z;
    Load(5, kRectLabels, v, kRectTypes);
    QBAR_SetCurrentEdit(3);
}

// Offers a clicked point with the default sizes while there is no rectangle to read them from.
// Sizes typed then reach QBPoly2Pt as a pending input.
void QBLoadPolyAt(Pt3D const& at) {
    const double v[5] = {at.x, at.y, at.z, gPolyWidth, gPolyLength};
    Load(5, kRectLabels, v, kRectTypes);
    QBAR_SetCurrentEdit(3);
}

void QBLoadPolySides(PolyClass* poly) {
    double v[5] = {0, 0, 0, 2 * gPolyRadius, double(gPolySides)};
    Pt3D at = CURVETOOL_WorkLoc();
    // Two definition points are needed, the centre and a point at the radius: (0,0,0) and (3,4,0)
    // are 5 apart and show as diameter 10.
    if (poly && poly->m_pts && poly->NumDefPts >= 2) {
        at = poly->m_pts[0];
        v[3] = 2 * (poly->m_pts[1] - poly->m_pts[0]).length();
        v[4] = poly->m_shapeParam;
    }
    v[0] = at.x;
    v[1] = at.y;
    v[2] = at.z;
    Load(5, kSidesLabels, v, kSidesTypes);
    QBAR_SetCurrentEdit(3);
}

void QBLoadPolyStar(PolyClass* poly) {
    double v[6] = {0, 0, 0, 2 * gPolyRadiusBig, 2 * gPolyRadiusSmall, double(gPolySides)};
    Pt3D at = CURVETOOL_WorkLoc();
    // A star has three definition points: the centre, one at the outer radius and one at the inner
    // radius. Each distance from the centre is doubled for the bar.
    if (poly && poly->m_pts && poly->NumDefPts >= 3) {
        at = poly->m_pts[0];
        v[3] = 2 * (poly->m_pts[1] - poly->m_pts[0]).length();
        v[4] = 2 * (poly->m_pts[2] - poly->m_pts[0]).length();
        v[5] = poly->m_shapeParam;
    }
    v[0] = at.x;
    v[1] = at.y;
    v[2] = at.z;
    Load(6, kStarLabels, v, kStarTypes);
    QBAR_SetCurrentEdit(3);
}

// ---- Lines that stand for a polygon

std::vector<Pt3D> OutlineOf(PolyClass* poly) {
    // The buffer has to be sized before GetDFloatPts writes into it; the resize afterwards drops
    // the unused tail.
    std::vector<Pt3D> pts(static_cast<size_t>(POLY_OutlineRoom(poly)));
    long n = 0;
    poly->GetDFloatPts(pts.data(), &n);
    pts.resize(static_cast<size_t>(n));
    return pts;
}

// Takes the current lines out of the selection but keeps them in gLineList, so ModifyPoly can
// still replace them after a typed change.
void DeSelectLines() {
    if (!SeparateLines() || !gSelect) return;
    for (long i = 0; i < gLineList.Qty(); ++i)
        if (auto* line = static_cast<EntData*>(gLineList.Data(i)))
            gSelect->DeSelectOne(line, 1, 0, 1);
}

// New recorded lines along the outline into the list; each selected when select is set.
void MakeLines(PolyClass* poly, bool select) {
    // Needs a non-null thelist. The caller also opens the undo list, so that all lines of one
    // polygon form a single undo step.
    const std::vector<Pt3D> pts = OutlineOf(poly);
    // Each pair of neighbouring points makes one line, so 5 points give 4 lines. Writing i + 1
    // instead of size() - 1 keeps an empty outline from wrapping round to a huge unsigned number.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        auto* line = new (std::nothrow) LineClass(pts[i], pts[i + 1]);
        if (!line) break;
        line->m_flags.pen = poly->m_flags.pen;
        line->Regen();
        thelist->Insert(line);
        line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        line->DrawAllWindows(kDrawNormal);
        // The last argument is 1 for the final line alone: with 5 points that is i = 3.
        if (select && gSelect) gSelect->SelectOne(line, 0, 1, i + 2 == pts.size() ? 1 : 0);
        gLineList.Add(line);
    }
}

} // namespace

// ---- Adding a polygon

short AddPoly(PolyClass* poly) {
    // A return of 0 happens before the polygon is inserted, so the caller still owns it and has to
    // delete it. After a return of 1 the entity list holds it and the caller must not.
    if (!poly || !poly->m_pts || !thelist) return 0;
    if (undo) undo->InitList(CURVETOOL_Text(kStr644_NewPolygon).c_str(), 1);
    poly->Regen();
    thelist->Insert(poly);
    if (gSelect) gSelect->DeSelect(1);
    if (SeparateLines()) {
        // Reads the lines of the previous polygon, so it has to come before the list is reset.
        DeSelectLines();
        gLineList.Reset();
        MakeLines(poly, true);
        // The polygon remains as the source for later typed changes and Alt copies. It is neither
        // drawn nor recorded for undo; the step covers the lines instead.
        poly->m_flags.SetDeleted(2);
    } else {
        poly->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        poly->DrawAllWindows(kDrawNormal);
        QBAR_Hilite(poly);
    }
    previousPoly = poly;
    if (undo) undo->CloseList();
    return 1;
}

void ModifyPoly(PolyClass* poly) {
    // Has no effect when the polygon is drawn itself. Callers regenerate the polygon first, since
    // the new lines are read from its outline, and keep their undo list open so that old and new
    // lines share one step.
    if (!SeparateLines() || !poly) return;
    for (long i = 0; i < gLineList.Qty(); ++i) {
        auto* line = static_cast<EntData*>(gLineList.Data(i));
        if (!line) continue;
        line->DrawAllWindows(kDrawErase);
        // The old lines are recorded as deleted in the same step that adds the new ones, so one
        // undo swaps them back.
        line->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        LINK_SetChildDeletePending(line, 1, 0);
    }
    gLineList.Reset();
    MakeLines(poly, false);
    if (gSelect) gSelect->DeSelect(1);
}

// ---- Quick-bar handlers

namespace {

// The entries of out must be set on entry, because the old value is handed to CURVETOOL_Parse
// along with the text.
void Parse(char values[][255], int n, double* out) {
    for (int i = 0; i < n; ++i)
        out[i] = CURVETOOL_Parse(values[i], out[i]);
}

// The quick bar's entity when it is a polygon, else the last polygon.
PolyClass* Target(bool onlyPolygon) {
    EntData* e = QBAR_ModifyEnt(1);
    if (PolyClass* p = AsPoly(e)) return p;
    if (e && onlyPolygon) return previousPoly;
    return previousPoly;
}

// Returns 0 for missing or non-numeric text. That lies below the callers' lower limit of 3, so it
// is refused in the same way as a count that is too small.
short ParseCount(const char* text) {
    short k = 0;
    if (!text || std::sscanf(text, "%hd", &k) != 1) return 0;
    return k;
}

} // namespace

void QBPolyArb(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values || live) return;
    double v[3] = {};
    Parse(values, 3, v);
    const Pt3D p(v[0], v[1], v[2]);
    // Applies only while an input is running and has accepted a point: the typed position then
    // replaces the latest one. Otherwise the call just reloads the bar.
    if (gDA && gDA->count > 0) {
        gDA->SetPts(gDA->count - 1, p);
        // The snap engine offers the accepted points: the typed one replaces the clicked one.
        SCData& snap = EVT_Snap();
        snap.InitCursor(1);
        // The flag is switched on for AssignInputPts alone and then put back to what it was.
        const unsigned char accept = snap.acceptInputPts;
        snap.acceptInputPts = 1;
        snap.AssignInputPts(gDA->AccessPts(-99), gDA->count);
        snap.acceptInputPts = accept;
        PolyClass* preview = previousPoly;
        if (preview && preview->NumDefPts > 1) {
            preview->DrawAllWindows(kDrawXorOff);
            preview->AssignPts(gDA->pts, gDA->count);
            preview->Regen();
            preview->DrawAllWindows(kDrawXorOff);
        }
    }
    QBLoadPolyArb(&p);
}

namespace {

// The rectangle of typed sizes from the first point the pending input took (a corner or the
// centre, as the input's mode says); its rubber band goes and the next click starts anew.
void EndPendingRectangle(Pt3D const& p, double l, double w) {
    // Must be called with gDA set. The preview is detached from the input before it is deleted, so
    // that neither the next drag callback nor Finish reaches freed memory, and count 0 makes the
    // next click a first point again.
    auto* preview = static_cast<PolyClass*>(gDA->preview);
    const bool centre = gDA->userData == 1;
    gDA->preview = nullptr;
    gDA->count = 0;
    if (preview) {
        if (preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
        if (preview == previousPoly) previousPoly = nullptr;
        delete preview;
    }
    Snap().InitCursor(1);
    auto* poly = new (std::nothrow) PolyClass();
    if (!poly) return;
    poly->m_flags.SetSubType(centre ? POLY_RECT_CENTRE : POLY_RECT_2PT);
    if (!SeparateLines()) poly->m_fillPattern = 0;
    const Pt3D x = CURVETOOL_WorkX(), y = CURVETOOL_WorkY();
    const Pt3D plane[2] = {x, y};
    poly->SetAxis(plane);
    // With p at (0,0), l = 6 and w = 4, the second point is (6,4) when p is a corner and (3,2)
    // when p is the centre.
    const Pt3D pts[2] = {p, centre ? p + x * (l / 2) + y * (w / 2) : p + x * l + y * w};
    poly->AssignPts(pts, 2);
    poly->Color(PenColor());
    if (!AddPoly(poly)) {
        delete poly;
        return;
    }
    QBLoadPoly2Pt(poly);
}

} // namespace

void QBPoly2Pt(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values || live) return;
    double v[5] = {0, 0, 0, gPolyWidth, gPolyLength};
    Parse(values, 5, v);
    const Pt3D p(v[0], v[1], v[2]);
    const double l = v[3], w = v[4];
    // Sizes typed after the first click (wherever the pointer went meanwhile) make the
    // rectangle from that click, not a change of the last one.
    const bool pending = gDA && gDA->maxPts == 2 && gDA->count == 1;
    PolyClass* poly = pending ? nullptr : Target(true);
    // A rectangle without extent is refused: nothing changes and nothing is made.
    if (l == 0 || w == 0) {
        SYS_Beep(7);
        QBLoadPoly2Pt(poly);
        return;
    }
    if (pending) {
        EndPendingRectangle(p, l, w);
        return;
    }
    if (poly && poly->m_pts) {
        if (undo) undo->InitList(CURVETOOL_Text(kStr649_ChangeRectangle).c_str(), 1);
        // Recorded before the points and sizes change, so that undo finds the old rectangle.
        poly->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (gSelect) gSelect->DeSelect(1);
        poly->DrawAllWindows(kDrawEraseOutline);
        // The rectangle's own axes are used, not those of the work plane, so it keeps its
        // orientation when the sizes change.
        const Pt3D x = poly->m_xAxis, y = poly->m_yAxis;
        const unsigned char st = poly->m_flags.subtype;
        // The range test relies on the rectangle subtypes having neighbouring values, with
        // POLY_RECT_CENTRE lowest and POLY_RECT_3PT highest.
        if (st >= POLY_RECT_CENTRE && st <= POLY_RECT_3PT) {
            Pt3D pts[3] = {p, p, p};
            long n = 2;
            if (st == POLY_RECT_CENTRE) pts[1] = p + x * (l / 2) + y * (w / 2);
            if (st == POLY_RECT_2PT) pts[1] = p + x * l + y * w;
            // The three-point forms name the middle point as well: with p at (0,0), l = 6 and w =
            // 4 this gives (3,0) and (3,2), while the corner form below gives (6,0) and (6,4).
            if (st == POLY_RECT_CENTRE_3PT) {
                pts[1] = p + x * (l / 2);
                pts[2] = pts[1] + y * (w / 2);
                n = 3;
            }
            if (st == POLY_RECT_3PT) {
                pts[1] = p + x * l;
                pts[2] = pts[1] + y * w;
                n = 3;
            }
            poly->AssignPts(pts, n);
            poly->m_length = l;
            poly->m_width = w;
        }
        poly->Regen();
        // In separate-lines mode the polygon is flagged deleted and must stay invisible;
        // ModifyPoly draws its new lines instead.
        if (!poly->m_flags.deleted) poly->DrawAllWindows(kDrawNormal);
        ModifyPoly(poly);
        if (undo) undo->CloseList();
    } else if (thelist) {
        poly = new (std::nothrow) PolyClass();
        if (!poly) return;
        poly->m_flags.SetSubType(POLY_RECT_2PT);
        const Pt3D x = CURVETOOL_WorkX(), y = CURVETOOL_WorkY();
        const Pt3D pts[2] = {p, p + x * l + y * w};
        poly->AssignPts(pts, 2);
        poly->Color(PenColor());
        if (!AddPoly(poly)) delete poly;
    }
    QBLoadPoly2Pt(poly);
}

namespace {

// The regular polygon or star of the quick bar, changed or made.
void QBRegular(PolyClass* poly, Pt3D const& p, double outer, double inner, short k, bool star) {
    // A polygon is changed only if it has the points its kind needs, two for a regular polygon and
    // three for a star. Anything less falls through to making a new one.
    if (poly && poly->m_pts && poly->NumDefPts >= (star ? 3 : 2)) {
        if (undo) undo->InitList(CURVETOOL_Text(kStr646_ChangePolygon).c_str(), 1);
        poly->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        poly->DrawAllWindows(kDrawInvalidate);
        const Pt3D o = poly->m_pts[0];
        Pt3D pts[3] = {p, p + (poly->m_pts[1] - o) * (outer / 2), p};
        if (star) pts[2] = p + (poly->m_pts[2] - o) * (inner / 2);
        poly->AssignPts(pts, star ? 3 : 2);
        poly->m_shapeParam = k;
        poly->Regen();
        poly->DrawAllWindows(kDrawInvalidate);
        ModifyPoly(poly);
        if (undo) undo->CloseList();
        previousPoly = nullptr;
        return;
    }
    if (!thelist) return;
    auto* made = new (std::nothrow) PolyClass();
    if (!made) return;
    if (!SeparateLines()) made->m_fillPattern = 0;
    // A new shape is laid along the work plane's x axis: an outer diameter of 10 puts the second
    // point 5 from the centre. The third point is handed to AssignPts for a star only.
    const Pt3D x = CURVETOOL_WorkX();
    const Pt3D pts[3] = {p, p + x * (outer / 2), p + x * (inner / 2)};
    made->AssignPts(pts, star ? 3 : 2);
    // The running tool stored its subtype in gPolyType, so a typed shape is of the same kind as
    // the clicked ones. The caller has likewise put the typed count into gPolySides.
    made->m_flags.SetSubType(static_cast<unsigned char>(gPolyType));
    made->m_shapeParam = gPolySides;
    made->Color(PenColor());
    if (!AddPoly(made)) delete made;
}

} // namespace

void QBPolySides(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    double v[4] = {};
    Parse(values, 4, v);
    const short k = ParseCount(values[4]);
    // A count outside 3..100 or a diameter that is not positive is refused, and the fields go back
    // to the last accepted defaults.
    if (k < 3 || k > 100 || v[3] <= 0) {
        SYS_Beep(7);
        QBLoadPolySides(nullptr);
        return;
    }
    // The defaults follow live typing too, so the next preview starts with the new count. Entities
    // are touched only after the live test.
    gPolyRadius = v[3] / 2;
    gPolySides = k;
    if (live) return;
    PolyClass* poly = Target(false);
    QBRegular(poly, Pt3D(v[0], v[1], v[2]), v[3], 0, k, false);
    // If there was no target, the polygon just made is found through previousPoly, which AddPoly
    // has set.
    QBLoadPolySides(poly ? poly : previousPoly);
}

void QBPolyStar(char values[][255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    double v[5] = {};
    Parse(values, 5, v);
    const short k = ParseCount(values[5]);
    // Stars take 3 to 50 points. The inner diameter may be 0, while the outer one has to be
    // positive.
    if (k < 3 || k > 50 || v[3] <= 0 || v[4] < 0) {
        SYS_Beep(7);
        QBLoadPolyStar(nullptr);
        return;
    }
    gPolyRadiusBig = v[3] / 2;
    gPolyRadiusSmall = v[4] / 2;
    gPolySides = k;
    if (live) return;
    PolyClass* poly = Target(false);
    QBRegular(poly, Pt3D(v[0], v[1], v[2]), v[3], v[4], k, true);
    QBLoadPolyStar(poly ? poly : previousPoly);
}

// ---- Copy placement with Alt

namespace {

// Serves as the option hook while copies are being placed. It cannot leave the loop itself, so it
// sets gPolyAbort, which CopyPolyOptions tests before and after each input.
short AbortCopy(short) {
    const int32_t state = CURVETOOL_OptionState();
    if (state == 0 || state == -1) {
        PROMPT_Message(5, 0, "");
        gPolyAbort = 1;
    } else if (state != lastAbortID) {
        lastAbortID = state;
        gPolyAbort = 0;
    }
    return 0;
}

// Runs as the option hook of a tool loop and holds a loop of its own that places copies of
// previousPoly. lastCopyID keeps a repeated call with the same option state from starting that
// loop again.
short CopyPolyOptions(short) {
    const int32_t state = CURVETOOL_OptionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        return 1;
    }
    if (state == 0 || state == lastCopyID) return 1;
    lastCopyID = state;
    // Unhooked first, so that events handled in the inner loop cannot enter this function again.
    // The hook is put back before the return.
    CURVETOOL_SetOptionHook(nullptr);
    if (previousPoly) {
        CURVETOOL_Prompt(4, 650);
        CURVETOOL_SetOptionHook(AbortCopy);
        lastAbortID = -2;
        gPolyAbort = 0;
        while (!NewOption && !gPolyAbort) {
            long n = 1;
            Pt3D p;
            short button = 0;
            const short got = EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr);
            if (NewOption || gPolyAbort) break;
            if (got && n > 0 && previousPoly && previousPoly->m_pts) {
                // The copy moves by the distance from the first definition point to the snapped
                // cursor: from (1,2,0) to (4,6,0) the shift is (3,4,0).
                const Pt3D d = Snap().GetCurSnap() - previousPoly->m_pts[0];
                auto* copy = AsPoly(previousPoly->Copy(Matrix4().translate(d.x, d.y, d.z)));
                if (copy) {
                    // The source may carry the deleted flag of separate-lines mode, and the copy
                    // must not start with it.
                    copy->m_flags.SetDeleted(0);
                    // On success the copy becomes previousPoly, so the next copy is made from it.
                    // On failure it was not inserted and is deleted here.
                    if (!AddPoly(copy)) delete copy;
                }
                if (SeparateLines()) {
                    QBAR_Hilite(static_cast<EntData*>(nullptr));
                } else if (previousPoly && previousPoly->m_pts) {
                    QBLoadPolyArb(&previousPoly->m_pts[0]);
                }
            }
            // Waits until the mouse button is up before asking for the next position, so that one
            // long press does not count as several.
            while (!NewOption && SYS_MouseStillDown()) {
            }
            if (CURVETOOL_Dry()) break;
        }
    }
    CURVETOOL_SetOptionHook(CopyPolyOptions);
    return 1;
}

// ---- Previews

PolyClass* NewPreview(EVT_DAClass* acc, unsigned char subtype) {
    // The preview is not in the entity list yet. acc->preview refers to it until Finish,
    // EndPendingRectangle or PolyArbitrary takes it out and either adds or deletes it.
    auto* poly = new (std::nothrow) PolyClass();
    if (!poly) return nullptr;
    poly->m_flags.SetSubType(subtype);
    poly->Color(0, 0, 0);
    if (!SeparateLines() && subtype != POLY_ARBITRARY) poly->m_fillPattern = 0;
    Pt3D axes[3];
    // Axes of a face supplied by the snap engine take precedence; without them the polygon lies in
    // the work plane.
    if (Snap().GetFaceAxis(axes)) {
        poly->SetAxis(axes);
    } else {
        const Pt3D plane[2] = {CURVETOOL_WorkX(), CURVETOOL_WorkY()};
        poly->SetAxis(plane);
    }
    acc->preview = poly;
    return poly;
}

// Shows the preview with new points as a rubber band.
void ShowPreview(PolyClass* poly, Pt3D const* pts, long n) {
    // The old outline has to be erased with its old points, before AssignPts replaces them, or it
    // would stay on the screen. A fresh preview has no points and nothing to erase.
    if (poly->m_pts) poly->DrawAllWindows(kDrawXorOff);
    poly->AssignPts(pts, n);
    poly->Regen();
    poly->DrawAllWindows(kDrawXor);
}

short Update2Pt(EVT_DAClass* acc, Pt3D p, short event) {
    if (!acc || acc->count == 0) return 1;
    // userData carries the word from the mode table in PolyByRectUIO: 2 means two corners and 1
    // means centre and corner.
    const bool corners = acc->userData == 2;
    if (event == 1) {
        DeSelectLines();
        CURVETOOL_Prompt(1, corners ? 663 : 664);
    }
    auto* poly = static_cast<PolyClass*>(acc->preview);
    if (!poly) {
        poly = NewPreview(acc, corners ? POLY_RECT_2PT : POLY_RECT_CENTRE);
        if (!poly) return 1;
        EVT_SetLanrekCursor(25);
    }
    const Pt3D first = acc->GetPts(0);
    // Equal points would give a rectangle without extent. A preview that is skipped here each time
    // has no points, and AddPoly later refuses it.
    if (CURVETOOL_Same(p, first)) {
        // Nothing to show yet, but the bar offers the point clicked for sizes typed now.
        if (event == 1) QBLoadPolyAt(first);
        return 1;
    }
    const Pt3D pts[2] = {first, p};
    ShowPreview(poly, pts, 2);
    QBLoadPoly2Pt(poly);
    return 1;
}

short Update3Pt(EVT_DAClass* acc, Pt3D p, short event) {
    if (!acc || acc->count == 0) return 1;
    const bool centre = acc->userData == 3;
    if (event == 1) {
        if (acc->count == 1) CURVETOOL_Prompt(1, centre ? 667 : 668);
        if (acc->count == 2) CURVETOOL_Prompt(1, centre ? 669 : 670);
        DeSelectLines();
    }
    // Two points fix only one direction of the rectangle, so the rubber band waits until the
    // second point has been accepted.
    if (acc->count < 2) {
        EVT_SetLanrekCursor(25);
        return 1;
    }
    auto* poly = static_cast<PolyClass*>(acc->preview);
    if (!poly) {
        poly = NewPreview(acc, centre ? POLY_RECT_CENTRE_3PT : POLY_RECT_3PT);
        if (!poly) return 1;
        EVT_SetLanrekCursor(25);
    }
    const Pt3D first = acc->GetPts(0), second = acc->GetPts(1);
    // Either coincidence leaves a side without length, so the last valid rubber band stays in
    // place.
    if (CURVETOOL_Same(p, first) || CURVETOOL_Same(second, first)) return 1;
    const Pt3D pts[3] = {first, second, p};
    ShowPreview(poly, pts, 3);
    QBLoadPoly2Pt(poly);
    return 1;
}

short UpdateInOut(EVT_DAClass* acc, Pt3D p, short event) {
    if (!acc || acc->count == 0) return 1;
    // The word is 1 for inscribed, 2 for circumscribed and 3 for a star, as PolyNSided and
    // PolyStar set it.
    const long word = acc->userData;
    const bool star = word == 3;
    if (event == 1) {
        if (acc->count == 1) {
            CURVETOOL_Prompt(1, word == 1 ? 672 : word == 2 ? 673 : 5759);
            EVT_SetLanrekCursor(star ? 127 : 27);
            DeSelectLines();
        } else if (acc->count == 2 && star) {
            CURVETOOL_Prompt(1, 5758);
        }
    }
    auto* poly = static_cast<PolyClass*>(acc->preview);
    if (!poly) {
        poly = NewPreview(acc, word == 1   ? POLY_INSCRIBED
                               : word == 2 ? POLY_CIRCUMSCRIBED
                                           : POLY_STAR);
        if (!poly) return 1;
        poly->m_shapeParam = gPolySides;
    }
    const Pt3D first = acc->GetPts(0);
    if (CURVETOOL_Same(p, first)) return 1;
    if (star) {
        // Until the outer point is accepted, the pointer stands for both the outer and the inner
        // point. Afterwards the outer one is fixed, the pointer moves the inner one, and Shift
        // sets m_starFreeInner.
        const Pt3D outer = acc->count >= 2 ? acc->GetPts(1) : p;
        if (acc->count < 2) {
            poly->m_starFreeInner = 1;
        } else {
            const int32_t shift = globals ? globals->m_shiftKey : 0;
            poly->m_starFreeInner = shift != 0;
            EVT_SetLanrekCursor(shift ? 129 : 128);
        }
        const Pt3D pts[3] = {first, outer, p};
        ShowPreview(poly, pts, 3);
        QBLoadPolyStar(poly);
    } else {
        const Pt3D pts[2] = {first, p};
        ShowPreview(poly, pts, 2);
        QBLoadPolySides(poly);
    }
    return 1;
}

short UpdateArb(EVT_DAClass* acc, Pt3D p, short event) {
    if (!acc) return 1;
    if (event == 1) {
        CURVETOOL_Prompt(1, 651);
        DeSelectLines();
    }
    if (acc->count == 0) return 1;
    if (acc->count == 1) {
        const Pt3D at = acc->GetPts(0);
        QBLoadPolyArb(&at);
    }
    auto* poly = static_cast<PolyClass*>(acc->preview);
    if (!poly) {
        poly = NewPreview(acc, POLY_ARBITRARY);
        if (!poly) return 1;
    }
    const Pt3D last = acc->GetPts(acc->count - 1);
    if (!CURVETOOL_Same(p, last)) {
        // Works on a copy with the pointer position appended, so three accepted points show as
        // four while acc keeps the accepted ones alone.
        std::vector<Pt3D> pts(acc->pts, acc->pts + acc->count);
        pts.push_back(p);
        ShowPreview(poly, pts.data(), static_cast<long>(pts.size()));
        QBLoadPolyArb(&last);
    }
    // Clicking the start point again closes the polygon and ends the input. The count test keeps a
    // second click on the start, made straight after the first, from ending it.
    if (event == 1 && acc->count > 2 && CURVETOOL_Same(last, acc->GetPts(0))) {
        EVT_EndInput(globals ? globals->m_curWindow : 0);
        SYS_Beep(7);
    }
    // Lets QBPolyArb redraw the rubber band after a typed position. Since this polygon is not in
    // the list yet, PolyArbitrary has to clear previousPoly whenever it deletes the preview.
    previousPoly = poly;
    return 1;
}

// ---- The tool loops

void Alert() {
    SYS_AlertDialog(1, CURVETOOL_Text(kStr654_PolygonCouldNotBe).c_str(),
                    CURVETOOL_Text(kStr655_Polygon).c_str());
}

// The common ending of one polygon input.
void Finish(EVT_DAClass& acc) {
    // Takes the preview over from acc; it ends up either in the entity list or deleted. If there
    // is no preview, AddPoly returns 0 and the alert appears.
    auto* preview = static_cast<PolyClass*>(acc.preview);
    acc.preview = nullptr;
    if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
    // Leaving the tool drops the unfinished polygon without an alert.
    if (NewOption) {
        if (preview == previousPoly) previousPoly = nullptr;
        delete preview;
        return;
    }
    if (preview) preview->Color(PenColor());
    if (!AddPoly(preview)) {
        if (preview == previousPoly) previousPoly = nullptr;
        delete preview;
        Alert();
    }
}

void SmartBox(unsigned char index, short label) {
    // A sketch gets no check box, because SeparateLines is true there regardless of the option.
    if (!Prompt || DCMUIO_IsSketchActive()) return;
    const std::string text = CURVETOOL_Text(label);
    Prompt->Add(kPromptCheck, index, 1, gPolySmartType == 1 ? 1 : 0, 22, text.c_str(),
                text.c_str());
}

void ReadSmartBox(unsigned char index) {
    // Without a box in the bar there is nothing to read, so the option keeps its value through a
    // sketch.
    if (!Prompt || DCMUIO_IsSketchActive()) return;
    double v = 0;
    Prompt->Get(index, &v, nullptr);
    gPolySmartType = static_cast<short>(v);
}

void OpenSmartBar(short label) {
    if (!Prompt) return;
    Prompt->Open();
    SmartBox(kSmartBox, label);
    Prompt->Close();
    Prompt->Draw();
}

void LoopEnd(bool cursor) {
    CURVETOOL_SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    if (cursor) EVT_SetLanrekCursor(38);
    if (Prompt) Prompt->Remove();
}

void PolygonPrompts(unsigned char mode) {
    if (!Prompt) return;
    static constexpr short kPictures[4] = {177, 179, 178, 180};
    Prompt->Open();
    Prompt->selected = mode;
    // k is the mode number and also the offset from kStr658_CentreAndCorner, so the four mode
    // texts need consecutive string ids.
    for (unsigned char k = 0; k < 4; ++k)
        Prompt->Add(kPromptMode, k, 1, kPictures[k], 0, "",
                    CURVETOOL_Text(kStr658_CentreAndCorner + k).c_str());
    SmartBox(kSmartBoxRect, 662);
    Prompt->selected = mode;
    Prompt->Close();
    Prompt->Draw();
}

void PolyByRectUIO() {
    struct Mode {
        short prompt;
        short points;
        EVT_DragCB drag;
        long word;
    };
    // Rows are indexed by LastPolygonSelect and match the order of the bar's modes. The word tells
    // the shared callbacks which variant runs: 1 and 3 start from the centre, 2 and 4 from a
    // corner.
    static const Mode kModes[4] = {{666, 2, Update2Pt, 1},
                                   {665, 2, Update2Pt, 2},
                                   {671, 3, Update3Pt, 3},
                                   {665, 3, Update3Pt, 4}};
    gLineList.Reset();
    while (!NewOption) {
        PolygonPrompts(LastPolygonSelect);
        if (LastPolygonSelect <= 3) {
            Mode const& m = kModes[LastPolygonSelect];
            previousPoly = nullptr;
            QBLoadPoly2Pt(nullptr);
            QBAR_Activate(QBPoly2Pt, 1);
            CURVETOOL_SetOptionHook(CopyPolyOptions);
            while (!NewOption) {
                EVT_SetLanrekCursor(24);
                CURVETOOL_Prompt(1, m.prompt);
                EVT_DAClass acc(m.points, m.points);
                acc.dragCB = m.drag;
                acc.userData = m.word;
                // acc lives for one turn of the loop only, so gDA is cleared directly after the
                // input, before a handler could use a dead object.
                gDA = &acc;
                acc.GetPlanarPoints(1);
                gDA = nullptr;
                Finish(acc);
            }
            CURVETOOL_SetOptionHook(nullptr);
            QBAR_Activate(nullptr, 1);
        }
        // The bar was used. Selecting the check box updates the option and keeps the mode, while
        // selecting a mode makes the outer loop start again with that row. CheckNewOption then
        // decides whether the loop goes on.
        if (NewOption == 2 && Prompt) {
            if (Prompt->selected == kSmartBoxRect) {
                ReadSmartBox(kSmartBoxRect);
            } else if (Prompt->selected <= 3) {
                LastPolygonSelect = Prompt->selected;
            }
            PromptMenuClass::CheckNewOption();
        }
    }
    LoopEnd(true);
}

void PolyNSided(unsigned char subtype) {
    OpenSmartBar(662);
    gLineList.Reset();
    previousPoly = nullptr;
    // QBRegular reads this when typed values make a new polygon.
    gPolyType = subtype;
    QBLoadPolySides(nullptr);
    QBAR_Activate(QBPolySides, 1);
    CURVETOOL_SetOptionHook(CopyPolyOptions);
    while (!NewOption) {
        EVT_SetLanrekCursor(26);
        CURVETOOL_Prompt(1, subtype == POLY_INSCRIBED ? 674 : 675);
        EVT_DAClass acc(2, 2);
        acc.dragCB = UpdateInOut;
        acc.userData = subtype == POLY_INSCRIBED ? 1 : 2;
        acc.GetPlanarPoints(1);
        // Read before Finish, because AddPoly chooses between a polygon and separate lines by this
        // option.
        ReadSmartBox(kSmartBox);
        Finish(acc);
    }
    LoopEnd(true);
}

void PolyStar() {
    OpenSmartBar(662);
    gLineList.Reset();
    previousPoly = nullptr;
    gPolyType = POLY_STAR;
    QBLoadPolyStar(nullptr);
    QBAR_Activate(QBPolyStar, 1);
    CURVETOOL_SetOptionHook(CopyPolyOptions);
    while (!NewOption) {
        EVT_SetLanrekCursor(126);
        CURVETOOL_Prompt(1, 5757);
        // The three points are the centre, the outer radius and the inner radius, in the order in
        // which UpdateInOut reads them.
        EVT_DAClass acc(3, 3);
        acc.dragCB = UpdateInOut;
        acc.userData = 3;
        acc.GetPlanarPoints(1);
        ReadSmartBox(kSmartBox);
        Finish(acc);
    }
    LoopEnd(true);
}

void PolyArbitrary() {
    OpenSmartBar(652);
    gLineList.Reset();
    previousPoly = nullptr;
    QBLoadPolyArb(nullptr);
    QBAR_Activate(QBPolyArb, 1);
    CURVETOOL_SetOptionHook(CopyPolyOptions);
    while (!NewOption) {
        CURVETOOL_Prompt(1, 653);
        EVT_DAClass acc(1, 100);
        acc.showPts = 0;
        acc.rightButtonEnds = 1;
        acc.dragCB = UpdateArb;
        gDA = &acc;
        acc.GetPlanarPoints(2);
        gDA = nullptr;
        ReadSmartBox(kSmartBox);
        auto* preview = static_cast<PolyClass*>(acc.preview);
        acc.preview = nullptr;
        if (preview && preview->m_pts) preview->DrawAllWindows(kDrawXorOff);
        // Fewer than three points make no polygon; the preview is discarded without an alert and
        // the next input begins.
        if (NewOption || acc.count < 3) {
            if (preview == previousPoly) previousPoly = nullptr;
            delete preview;
        } else {
            std::vector<Pt3D> pts(acc.pts, acc.pts + acc.count);
            // The outline is stored closed: A, B, C, D becomes A, B, C, D, A. If the user ended by
            // clicking the start point, the last point already equals the first and nothing is
            // added.
            if (!CURVETOOL_Same(pts.back(), pts.front())) pts.push_back(pts.front());
            if (preview) {
                preview->Color(PenColor());
                // Replaces the rubber band's points, which still ended at the pointer, with the
                // accepted ones.
                preview->AssignPts(pts.data(), static_cast<long>(pts.size()));
                preview->Regen();
            }
            if (!AddPoly(preview)) {
                if (preview == previousPoly) previousPoly = nullptr;
                delete preview;
                Alert();
            }
        }
    }
    previousPoly = nullptr;
    gDA = nullptr;
    LoopEnd(false);
}

void PolyFromCurves() {
    SelectStruct request = ENTSEL_Filter();
    ENTSEL_SetMask(request.typeMask, 1, 3);
    // The polygon made is left selected: it is no pick for the next one.
    request.usePreselection = 0;
    while (!NewOption) {
        CURVETOOL_Prompt(1, 656);
        const bool picked = gSelect && gSelect->GetSelect(request, 1, false);
        if (NewOption) {
            if (gSelect) gSelect->DeSelect(1);
            break;
        }
        std::vector<EntData*> curves;
        // The entities are copied out because the selection is cleared before the new polygon is
        // selected. Without a successful pick the list stays empty and the prompt comes again.
        for (int32_t i = 0; picked && gSelect->records && i < gSelect->count; ++i)
            if (EntData* e = gSelect->records[i].entity; e && e->ClassType() == ENT_CLASS_CURVE)
                curves.push_back(e);
        if (curves.empty()) continue;
        auto* poly = new (std::nothrow) PolyClass();
        if (!poly || !thelist) {
            delete poly;
            if (gSelect) gSelect->DeSelect(1);
            continue;
        }
        poly->m_flags.SetSubType(POLY_FROM_CURVES);
        // No points are assigned to this polygon, so its shape has to come from the linked curves.
        // The links must therefore exist before Regen.
        for (EntData* e : curves)
            LINK_AddPCLink(e, poly, LINK_POLYGON, 0, 1);
        poly->Color(PenColor());
        poly->Regen();
        if (undo) undo->InitList(CURVETOOL_Text(kStr657_PolygonFromCurves).c_str(), 1);
        thelist->Insert(poly);
        poly->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (gSelect) {
            gSelect->DeSelect(1);
            gSelect->SelectOne(poly, 0, 1, 1);
        }
        poly->DrawAllWindows(kDrawNormal);
        if (undo) undo->CloseList();
    }
    if (Prompt) Prompt->Remove();
}

// The case numbers follow the order of the items in POLY_menu. An unknown option shows a prompt
// and returns false, so that the caller can tell that no tool ran.
bool RunPolyOption(short option) {
    switch (option) {
    case 0:
        PolyByRectUIO();
        return true;
    case 1:
        PolyNSided(POLY_INSCRIBED);
        return true;
    case 2:
        PolyNSided(POLY_CIRCUMSCRIBED);
        return true;
    case 3:
        PolyStar();
        return true;
    case 4:
        PolyArbitrary();
        return true;
    case 5:
        PolyFromCurves();
        return true;
    default:
        CURVETOOL_Prompt(1, 687);
        return false;
    }
}

} // namespace

void POLY_menu() {
    // Keep this order in step with RunPolyOption, and the count passed to CURVETOOL_Palette equal
    // to the number of items.
    static constexpr CurvePaletteItem kItems[] = {
        {9000, 677, 678, "Rectangle"},        {9001, 679, 680, "Inscribed"},
        {9002, 681, 682, "Circumscibed"},     {910, 5764, 5763, "Star"},
        {9003, 683, 684, "Arbitrary Points"}, {9004, 685, 686, "From Curves"}};
    poly_popup = CURVETOOL_Palette(POPUP_SKINS, 5, kItems, 6);
    if (poly_popup) {
        poly_popup->SetName(CURVETOOL_Text(kStr676_Polygon));
        poly_popup->SetKeyName("Polygon:");
    }
    // Metric start-ups draw in round metric sizes.
    gPolyWidth = CURVETOOL_UnitDefault(3.0, 10.0, 1.0);
    gPolyLength = CURVETOOL_UnitDefault(3.0, 10.0, 1.0);
    gPolyRadius = CURVETOOL_UnitDefault(5.0, 10.0, 1.0);
    gPolyRadiusBig = CURVETOOL_UnitDefault(5.0, 10.0, 1.0);
    gPolyRadiusSmall = CURVETOOL_UnitDefault(5.0, 10.0, 1.0);
}

void POLY_uio() {
    CURVETOOL_FamilyLoop(poly_popup, RunPolyOption);
}
