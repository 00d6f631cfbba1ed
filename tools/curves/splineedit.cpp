// Editing existing splines: adding and removing a spline point, and changing the end slopes of
// B-splines, vector splines and modeler NURBS curves and the handles of Bezier splines (free,
// from a reference, reversed, by angle, automatic length). Each change is one undo step.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/curveisect.h"
#include "model/curves/spline.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <cmath>
#include <vector>

// Edits splines that already exist, in interactive loops that run until NewOption is set, gSelect
// is gone or CURVETOOL_Dry ends them. SPLINE_EditOption starts one of three loops: add a point,
// remove a point, or change a slope. The loops share the global selection gSelect, read through
// FirstRecord, and wrap their edits in Begin and End, recording undo data before points change.
// The slope loop hands its pick to SPLINE_ApplySlopeMethod, whose methods write slope or handle
// points straight into m_pts and then regenerate the curve. SPLINE_askAngle is a replaceable hook
// through which the angle method asks for its value.
short (*SPLINE_askAngle)(const char* prompt, double minimum, double maximum, double* value) = Calc;

namespace {

BSplClass* AsBSpline(EntData* e) {
    return e && e->m_flags.type == ENT_BSPL ? static_cast<BSplClass*>(e) : nullptr;
}
unsigned char Sub(EntData* e) {
    return e->m_flags.IsSubType(255);
}

// With fitSplines false, ENT_SPLINE is left out of the mask, because the slope methods handle just
// ENT_BSPL and ENT_ACURVE; adding and removing points take all three types.
SelectStruct SplineMask(bool fitSplines) {
    SelectStruct mask = ENTSEL_Filter();
    if (fitSplines) {
        ENTSEL_SetMask(mask.typeMask, ENT_SPLINE, 3);
        ENTSEL_SetMask(mask.typeMask, ENT_ACURVE, 1);
    } else {
        ENTSEL_SetMask(mask.typeMask, ENT_BSPL, 3);
        ENTSEL_SetMask(mask.typeMask, ENT_ACURVE, 1);
        return mask;
    }
    ENTSEL_SetMask(mask.typeMask, ENT_BSPL, 1);
    return mask;
}

// Returns null when there is no selection, no record, or a first record without an entity, so
// callers need this one test before they dereference. The pointer goes into gSelect's own records,
// so copy what you need before another pick is made.
SelectInfoStruct* FirstRecord() {
    return gSelect && gSelect->count > 0 && gSelect->records[0].entity ? &gSelect->records[0]
                                                                       : nullptr;
}

std::vector<long> Ids(SelectInfoStruct const* r) {
    std::vector<long> out;
    for (int32_t i = 0; r && r->pickIds && i < r->pickCount; ++i)
        out.push_back(r->pickIds[i]);
    return out;
}

// Opens the undo list that End closes. Everything recorded between the two forms one step, so a
// path that calls Begin must also reach End.
void Begin(short label) {
    if (undo) undo->InitList(CURVETOOL_Text(label).c_str(), 1);
}
void End() {
    if (undo) undo->CloseList();
}

Pt3D SetLength(Pt3D v, double length) {
    // A vector shorter than 1e-14 has no usable direction and comes back unchanged, so the result
    // does not have the requested length in that case.
    if (v.length() < 1e-14) return v;
    v.normalize();
    return v * length;
}

// The B-spline's slope start index (the number of through points).
long Through(BSplClass* s) {
    // Without a stored SlopeStart, the last two definition points are taken to be the slope
    // points: 7 points give 5 through points, with the start slope at index 5 and the end slope at
    // index 6.
    return s->SlopeStart > 0 ? s->SlopeStart : s->NumDefPts - 2;
}

// The end a pick names on a B-spline: 0 the start, 1 the end, -1 none.
int EndOf(BSplClass* s, long k, Pt3D const& pick) {
    const long n = Through(s);
    if (k < 0) {
        double t = 0;
        s->ProjectPoint(1, pick, nullptr, nullptr, &t);
        return t < 0.5 ? 0 : 1;
    }
    if (k == 0) return 0;
    if (k == n - 1) return 1;
    if (k == n) return 0;
    if (k == n + 1) return 1;
    return -1;
}

// The anchor a pick names on a Bezier spline, -1 none.
long AnchorOf(BSplClass* s, long k, Pt3D const& pick) {
    const long n = s->NumDefPts / 2;
    if (k >= 0) return k >= n ? k - n : k;
    long index = -1;
    FindNearestBezierCrvPt(s, pick, &index, nullptr);
    return index;
}

void Redraw(EntData* c) {
    // Erasing comes before Regen, while the curve still has the generated shape that is on screen;
    // the other way round, the old image could be left behind.
    c->DrawAllWindows(kDrawErase);
    c->Regen();
    c->DrawAllWindows(kDrawNormal);
}

// The unit tangent of a curve at its point nearest p.
Pt3D TangentAt(CurveClass* c, Pt3D const& p, short mode) {
    Pt3D tangent;
    c->ProjectPoint(mode == 2 ? 1 : 0, p, nullptr, &tangent, nullptr);
    tangent.normalize();
    return tangent;
}

// A temporary B-spline through points, with a start and end slope when given.
BSplClass* Temporary(std::vector<Pt3D> pts, Pt3D const* start, Pt3D const* end) {
    const long n = static_cast<long>(pts.size());
    // pts is a by-value copy, so it can grow by the two slope slots that follow the through points
    // without touching the caller's vector; n keeps the count from before.
    pts.resize(pts.size() + 2);
    CurveClass* made = nullptr;
    if (!CURVE_MakeSplineCurve(pts.data(), n, 1, &made) || !made) return nullptr;
    auto* s = static_cast<BSplClass*>(made);
    if (start || end) {
        s->m_hasSlopeStatus = true;
        if (start) {
            s->m_slopeStatus[0] = 1;
            // A slope is stored as a point offset from its end point, and its status flag marks it
            // as set. Both must be in place before the Regen below.
            s->m_pts[n] = s->m_pts[0] + *start;
        }
        if (end) {
            s->m_slopeStatus[1] = 1;
            s->m_pts[n + 1] = s->m_pts[n - 1] + *end;
        }
        s->Regen();
    }
    return s;
}

// A Bezier handle of anchor p from a B-spline through its neighbours.
void AutoHandle(BSplClass* bez, long p) {
    const long n = bez->NumDefPts / 2;
    Pt3D* A = bez->m_pts;
    BSplClass* t = nullptr;
    if (p > 0 && p < n - 1 && n > 2) {
        const Pt3D s = TangentAt(bez, A[p - 1], 2), e = TangentAt(bez, A[p + 1], 2);
        t = Temporary({A[p - 1], A[p], A[p + 1]}, &s, &e);
    } else if (p == 0 && n > 1) {
        const Pt3D e = TangentAt(bez, A[1], 2);
        t = Temporary({A[0], A[1]}, nullptr, &e);
    } else if (p == n - 1 && n > 1) {
        const Pt3D s = TangentAt(bez, A[n - 2], 2);
        t = Temporary({A[n - 2], A[n - 1]}, &s, nullptr);
    }
    if (!t) return;
    const Pt3D dir = TangentAt(t, A[p], 1);
    A[n + p] = A[p] + dir * (bez->AutoBezMagnitude(p) / 2);
    delete t;
}

} // namespace

// Compares the anchors in the first half of the points and ignores the handles. On a tie the lower
// index wins. An anchor must be closer than 100000 to count; if none is, the result is false,
// index is -1 and position is left untouched.
bool FindNearestBezierCrvPt(BSplClass* s, Pt3D const& p, long* index, Pt3D* position) {
    if (index) *index = -1;
    if (!s || !s->m_pts) return false;
    double best = 100000;
    long found = -1;
    for (long i = 0; i < s->NumDefPts / 2; ++i) {
        const double d = (s->m_pts[i] - p).length();
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (index) *index = found;
    if (found >= 0 && position) *position = s->m_pts[found];
    return found >= 0;
}

// ---- Add and remove

void spline_addpoint() {
    SelectStruct mask = SplineMask(true);
    while (!NewOption && gSelect) {
        CURVETOOL_Prompt(1, 383);
        if (!gSelect->GetSelect(mask, 1, false) || !FirstRecord()) {
            gSelect->DeSelect(1);
            if (CURVETOOL_Dry()) break;
            continue;
        }
        EntData* e = FirstRecord()->entity;
        CURVETOOL_Prompt(1, 384);
        long count = 1;
        Pt3D p;
        short button = 0;
        EVT_GetModelPts(&count, &p, 1, &button, 0, nullptr);
        if (!NewOption && count == 1) {
            e->DrawAllWindows(kDrawErase);
            Begin(385);
            // The points must be recorded before AddOnePoint changes them, or undo would restore
            // the edited curve.
            e->Undo(UNDO_PTS, UNDO_FLG_NONE);
            if (auto* b = AsBSpline(e))
                b->AddOnePoint(&p);
            else if (e->m_flags.type == ENT_ACURVE)
                static_cast<ACurveClass*>(e)->AddOnePoint(&p);
            else if (e->m_flags.type == ENT_SPLINE)
                static_cast<SplineClass*>(e)->AddOnePoint(&p);
            e->DrawAllWindows(kDrawNormal);
            End();
        }
        gSelect->DeSelect(1);
        if (CURVETOOL_Dry()) break;
    }
}

// Gives the smallest point count at which a removal is still let through, not the count left
// afterwards. For subtype 4 that is 6: three anchors with three handles, leaving two anchors after
// one is removed. The 10000 for a null entity or an unsupported kind acts as a refusal, since the
// caller compares NumDefPts against it.
long SPLINE_MinimumPoints(EntData* e) {
    if (!e) return 10000;
    switch (e->m_flags.type) {
    case ENT_ACURVE:
        return 2;
    case ENT_SPLINE:
        return 4;
    case ENT_BSPL:
        if (Sub(e) == 1) return 5;
        if (Sub(e) == 3)
            return e->m_pts && e->NumDefPts > 2 && CURVETOOL_Same(e->m_pts[1], e->m_pts[2]) ? 5 : 4;
        if (Sub(e) == 4) return 6;
        return 10000;
    default:
        return 10000;
    }
}

void SplineRemovePointUIO() {
    while (!NewOption && gSelect) {
        SelectStruct mask = SplineMask(true);
        // Removal needs a definition point, so picks on points are enabled and picks on segments
        // disabled.
        mask.testPoints = 1;
        mask.testSegments = 0;
        CURVETOOL_Prompt(1, 381);
        SelectInfoStruct* r = gSelect->GetSelect(mask, 1, false) ? FirstRecord() : nullptr;
        if (r) {
            EntData* e = r->entity;
            const Pt3D pick = r->pickPoints[0];
            if (e->NumDefPts < SPLINE_MinimumPoints(e)) {
                SYS_AlertDialog(1, CURVETOOL_Text(kStr3254_CurveHasTooFew).c_str(),
                                CURVETOOL_Text(kStr3255_RemovePoint).c_str());
            } else {
                e->DrawAllWindows(kDrawErase);
                Begin(382);
                e->Undo(UNDO_PTS, UNDO_FLG_NONE);
                if (auto* b = AsBSpline(e))
                    b->RemovePoint(pick);
                else if (e->m_flags.type == ENT_ACURVE)
                    static_cast<ACurveClass*>(e)->RemovePoint(pick);
                else if (e->m_flags.type == ENT_SPLINE)
                    static_cast<SplineClass*>(e)->RemovePoint(pick);
                End();
                e->DrawAllWindows(kDrawNormal);
            }
        }
        gSelect->DeSelect(1);
        if (CURVETOOL_Dry()) break;
    }
}

// ---- Slopes

void FreeSlopes(CurveClass* c, std::vector<long> const& ids) {
    BSplClass* s = AsBSpline(c);
    if (!s || !s->m_pts) return;
    if (Sub(s) == 1) {
        const long n = Through(s);
        for (long k : ids) {
            if (k < 0) continue;
            // Picking an end point means its slope, so the index is moved to the slope point: with
            // n = 5, 0 becomes 5 and 4 becomes 6. Indices that already name a slope pass through
            // unchanged.
            if (k == 0) k = n;
            if (k == n - 1) k = n + 1;
            s->FreeSlope(k, 0);
        }
        Redraw(s);
        return;
    }
    if (Sub(s) != 4) return;
    s->DrawAllWindows(kDrawErase);
    const long n = s->NumDefPts / 2;
    bool any = false;
    for (long k : ids) {
        if (k < 0) continue;
        any = true;
        AutoHandle(s, k >= n ? k - n : k);
    }
    // With no usable index the whole spline is meant: one temporary B-spline through all anchors
    // supplies every handle direction, rather than a separate local curve for each anchor.
    if (!any) {
        std::vector<Pt3D> anchors(s->m_pts, s->m_pts + n);
        if (BSplClass* t = Temporary(anchors, nullptr, nullptr)) {
            for (long j = 0; j < n; ++j)
                s->m_pts[n + j] =
                    s->m_pts[j] + TangentAt(t, s->m_pts[j], 1) * (s->AutoBezMagnitude(j) / 2);
            delete t;
        }
    }
    s->Regen();
    s->DrawAllWindows(kDrawNormal);
}

// Turns a picked reference and a point on it into a slope that has the reference's direction and
// the length of current. It returns false and leaves out untouched on a cancelled pick, an
// unsupported reference, or a current slope or reference direction too short to use. It makes its
// own selection in gSelect, so callers must already hold their curve.
bool GetRefSlopeFromUser(Pt3D const& current, Pt3D* out) {
    if (!gSelect || !out) return false;
    CURVETOOL_Prompt(1, 361);
    SelectStruct mask = ENTSEL_Filter();
    if (!gSelect->GetSelect(mask, 1, false) || NewOption || !FirstRecord()) return false;
    EntData* ref = FirstRecord()->entity;
    CURVETOOL_Prompt(1, 362);
    EVT_SetLanrekCursor(87);
    EVT_DAClass acc(1, 1);
    acc.GetModelPoints(1);
    EVT_SetLanrekCursor(38);
    if (NewOption || acc.count < 1) return false;
    if (current.length() <= 1e-14) return false;
    const Pt3D p = acc.GetPts(0);
    Pt3D dir;
    if (ref->ClassType() == ENT_CLASS_CURVE) {
        auto* c = static_cast<CurveClass*>(ref);
        double t = 0;
        c->ProjectPoint(0, p, nullptr, nullptr, &t);
        Pt3D at;
        c->CalcOnePoint(2, t, &at, &dir);
        Pt3D u = dir, cur = current;
        u.normalize();
        cur.normalize();
        // A curve can run either way, so its tangent is flipped when it opposes the current slope;
        // otherwise the edited end would turn back on itself.
        if (CURVETOOL_Dot(u, cur) < 0) dir = Pt3D(-dir.x, -dir.y, -dir.z);
    } else if (ref->ClassType() == 15) {
        Pt3D closest, du, dv;
        if (!GEI_SurfaceDerivatives(ref, p, &closest, &du, &dv)) return false;
        DSP_DrawNormal(closest, du, du.length(), 1);
        DSP_DrawNormal(closest, dv, dv.length(), 1);
        Pt3D cur = current, u = du, v = dv;
        cur.normalize();
        u.normalize();
        v.normalize();
        // Of the two surface directions, the one more nearly parallel to the current slope is
        // used, whichever way it points: dot products of 0.3 for u and -0.8 for v select v.
        dir = std::fabs(CURVETOOL_Dot(u, cur)) > std::fabs(CURVETOOL_Dot(v, cur)) ? u : v;
        // A surface's direction points against the current slope.
        if (CURVETOOL_Dot(dir, cur) > 0) dir = Pt3D(-dir.x, -dir.y, -dir.z);
    } else {
        return false;
    }
    if (dir.length() < 1e-14) return false;
    *out = SetLength(dir, current.length());
    return true;
}

// The first pass measures the current slope for the curve's kind, the user then picks a reference,
// and the last part writes the new slope back. Nothing is written before the reference is
// accepted, so a cancel leaves the curve as it was.
void RefSlope(CurveClass* c, Pt3D const& pick) {
    if (!c || !c->m_pts) return;
    double t = 0;
    c->ProjectPoint(1, pick, nullptr, nullptr, &t);
    const bool start = t < 0.5;
    BSplClass* s = AsBSpline(c);
    const long n = c->NumDefPts;
    Pt3D current, derivative, at;
    const bool nurbs = c->m_flags.type == ENT_ACURVE && Sub(c) == ACURVE_NURBS;
    if (s && Sub(s) == 1) {
        const long m = Through(s);
        // The direction comes from the curve's real derivative at the end and the length from the
        // stored slope point, so the new slope keeps the old strength.
        c->CalcOnePoint(2, start ? 0.0 : 1.0, &at, &derivative);
        const double len = start ? (s->m_pts[m] - s->m_pts[0]).length()
                                 : (s->m_pts[m + 1] - s->m_pts[m - 1]).length();
        current = SetLength(derivative, len);
    } else if ((s && Sub(s) == 3) || nurbs) {
        // These curves have no separate slope points; the control point next to each end shapes
        // the slope, so at least two points are needed.
        if (n < 2) return;
        c->CalcOnePoint(2, start ? 0.0 : 1.0, &at, &derivative);
        const double len = start ? (c->m_pts[1] - c->m_pts[0]).length()
                                 : (c->m_pts[n - 1] - c->m_pts[n - 2]).length();
        current = SetLength(derivative, len);
    } else if (s && Sub(s) == 4) {
        long p = -1;
        if (!FindNearestBezierCrvPt(s, pick, &p, nullptr)) return;
        current = s->m_pts[n / 2 + p] - s->m_pts[p];
        Pt3D v;
        if (!GetRefSlopeFromUser(current, &v)) return;
        s->m_pts[n / 2 + p] = s->m_pts[p] + v;
        Redraw(s);
        return;
    } else {
        return;
    }
    Pt3D v;
    if (!GetRefSlopeFromUser(current, &v)) return;
    if (s && Sub(s) == 1) {
        const long m = Through(s);
        s->m_hasSlopeStatus = true;
        if (start) {
            s->m_slopeStatus[0] = 1;
            s->m_pts[m] = s->m_pts[0] + v;
        } else {
            s->m_slopeStatus[1] = 1;
            s->m_pts[m + 1] = s->m_pts[m - 1] + v;
        }
    } else {
        const long i = start ? 1 : n - 2;
        // Slopes point along the curve, so the neighbour lies ahead of the start but behind the
        // end. With the last point at x = 10 and a slope of 2 along x, the neighbour before it
        // goes to x = 8.
        c->m_pts[i] = start ? c->m_pts[0] + v : c->m_pts[n - 1] - v;
        if (nurbs) {
            auto* a = static_cast<ACurveClass*>(c);
            NURBCurveClass* nd = a->NurbData();
            // The modeler curve keeps its own control points, so the moved one is copied there
            // too; otherwise the two sets would disagree when the curve is regenerated.
            if (nd && nd->m_points && i < nd->m_numPoints) nd->m_points[i] = c->m_pts[i];
        }
    }
    Redraw(c);
}

void ReverseSlopes(std::vector<SelectInfoStruct*> const& records) {
    bool changed = false, startDone = false, endDone = false;
    std::vector<bool> handles;
    std::vector<BSplClass*> touched;
    for (SelectInfoStruct* r : records) {
        BSplClass* s = AsBSpline(r->entity);
        if (!s || !s->m_pts) continue;
        const std::vector<long> ids = Ids(r);
        if (Sub(s) == 1) {
            const long n = Through(s);
            for (long k : ids) {
                const int end = EndOf(s, k, r->pickPoints[0]);
                if (end == 0 && !startDone) {
                    // Mirrors the slope point through its end point: an end at 10 with its slope
                    // point at 13 gives 7. Both the end point and the slope point may be among the
                    // picked indices, and the flag stops the second from reversing the slope back
                    // again.
                    s->m_pts[n] = s->m_pts[0] + (s->m_pts[0] - s->m_pts[n]);
                    s->m_slopeStatus[0] = 1;
                    startDone = changed = true;
                } else if (end == 1 && !endDone) {
                    s->m_pts[n + 1] = s->m_pts[n - 1] + (s->m_pts[n - 1] - s->m_pts[n + 1]);
                    s->m_slopeStatus[1] = 1;
                    endDone = changed = true;
                }
                s->m_hasSlopeStatus = true;
                if (k < 0) break;
            }
        } else if (Sub(s) == 4) {
            const long n = s->NumDefPts / 2;
            handles.assign(static_cast<size_t>(n), false);
            for (long k : ids) {
                const long p = AnchorOf(s, k, r->pickPoints[0]);
                if (p < 0) break;
                // An anchor and its handle resolve to the same p, so this mark keeps a pick of
                // both from mirroring the handle twice.
                if (!handles[static_cast<size_t>(p)]) {
                    s->m_pts[n + p] = s->m_pts[p] + (s->m_pts[p] - s->m_pts[n + p]);
                    handles[static_cast<size_t>(p)] = true;
                    changed = true;
                }
                if (k < 0) break;
            }
        }
        if (changed) touched.push_back(s);
    }
    for (BSplClass* s : touched)
        Redraw(s);
}

// Sets the direction of one slope or handle by its angle from the work X axis about the work
// normal, keeping its length. A through point that is not an end is ignored, and a refused angle
// changes nothing.
void ExplicitSlope(CurveClass* c, long k, Pt3D const& pick) {
    BSplClass* s = AsBSpline(c);
    if (!s || !s->m_pts || (Sub(s) != 1 && Sub(s) != 4)) return;
    long endIndex = -1, slopeIndex = -1;
    int end = -1;
    if (Sub(s) == 1) {
        const long n = Through(s);
        end = EndOf(s, k, pick);
        if (end < 0) return;
        endIndex = end == 0 ? 0 : n - 1;
        slopeIndex = end == 0 ? n : n + 1;
    } else {
        const long p = AnchorOf(s, k, pick);
        if (p < 0) return;
        endIndex = p;
        slopeIndex = s->NumDefPts / 2 + p;
    }
    const Pt3D x = CURVETOOL_WorkX(), normal = CURVETOOL_WorkNormal();
    const Pt3D base = s->m_pts[endIndex];
    // The present angle is measured first, so the question starts from the slope's current value.
    double angle = V3_3PtAngle(base + x, base, s->m_pts[slopeIndex], normal);
    if (!SPLINE_askAngle ||
        !SPLINE_askAngle(CURVETOOL_Text(kStr363_SlopeAngle).c_str(), 0, 360, &angle))
        return;
    Matrix4 rot;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), normal, angle, &rot);
    Pt3D v = x;
    MAT_MultPts(1, &v, rot);
    // The rotated X axis gives just the direction; the old distance from the base is put back. An
    // angle of 0 with a handle 4 long places it 4 from the base along work X.
    v = SetLength(v, (s->m_pts[slopeIndex] - base).length());
    s->DrawAllWindows(kDrawErase);
    s->m_pts[slopeIndex] = base + v;
    if (Sub(s) == 1) {
        s->m_hasSlopeStatus = true;
        s->m_slopeStatus[end] = 1;
    }
    s->Regen();
    s->DrawAllWindows(kDrawNormal);
}

void AutoHandleLengths(CurveClass* c, std::vector<long> const& ids) {
    BSplClass* s = AsBSpline(c);
    if (!s || !s->m_pts || Sub(s) != 4) return;
    s->DrawAllWindows(kDrawErase);
    const long n = s->NumDefPts / 2;
    for (long k : ids) {
        if (k <= 0) continue;
        const long p = k >= n ? k - n : k;
        // The direction is kept and the length becomes half the automatic magnitude, so a
        // magnitude of 6 gives a handle 3 long. A handle lying on its anchor has no direction and
        // stays there.
        s->m_pts[n + p] =
            s->m_pts[p] + SetLength(s->m_pts[n + p] - s->m_pts[p], s->AutoBezMagnitude(p) / 2);
    }
    s->Regen();
    s->DrawAllWindows(kDrawNormal);
}

// Works on the current selection and opens no undo list itself, so the caller must do that first.
// The first record has to hold a curve, because the cast is unchecked; the selection mask in
// SPLINE_SlopeUIO sees to that.
void SPLINE_ApplySlopeMethod(short method) {
    SelectInfoStruct* r = FirstRecord();
    if (!r) return;
    auto* c = static_cast<CurveClass*>(r->entity);
    const std::vector<long> ids = Ids(r);
    switch (method) {
    case 1:
        FreeSlopes(c, ids);
        break;
    case 2:
        RefSlope(c, r->pickPoints[0]);
        break;
    case 3: {
        std::vector<SelectInfoStruct*> all;
        for (int32_t i = 0; i < gSelect->count; ++i)
            all.push_back(&gSelect->records[i]);
        ReverseSlopes(all);
        break;
    }
    case 4:
        // With no picked index, -1 is passed and the pick position decides which end or anchor is
        // meant.
        ExplicitSlope(c, ids.empty() ? -1 : ids[0], r->pickPoints[0]);
        break;
    case 5:
        AutoHandleLengths(c, ids);
        break;
    default:
        break;
    }
}

void SPLINE_SlopeUIO() {
    static constexpr short kMessage[6] = {0, 366, 367, 368, 369, 4132};
    while (!NewOption && gSelect) {
        // A stored method outside 1 to 5 falls back to 1, which also keeps the index into kMessage
        // within its six entries.
        const short method =
            static_cast<short>(SlopeMethod >= 1 && SlopeMethod <= 5 ? SlopeMethod : 1);
        if (Prompt) {
            Prompt->Open();
            Prompt->Add(kPromptOption, 0, 1, SlopeMethod, 11,
                        CURVETOOL_Text(kStr364_Method).c_str(),
                        CURVETOOL_Text(kStr365_HowSlopeIsChanged).c_str());
            Prompt->Close();
            Prompt->Draw();
        }
        CURVETOOL_Prompt(1, kMessage[method]);
        SelectStruct mask = SplineMask(false);
        mask.testPoints = 1;
        mask.testSegments = method == 1 ? 0 : 1;
        if (gSelect->GetSelect(mask, 1, false) && FirstRecord() && !NewOption) {
            // The entity is held in a local because the reference method makes another pick
            // through gSelect, after which the first record may no longer be this curve.
            EntData* e = FirstRecord()->entity;
            Begin(370);
            e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            e->Undo(UNDO_PTS, UNDO_FLG_NONE);
            SPLINE_ApplySlopeMethod(method);
            End();
            LINK_SetRegenDue(0, e);
            gSelect->DeSelect(1);
        }
        // The method is read back after the edit, so a change made in the prompt bar applies from
        // the next pass.
        if (Prompt) Prompt->Get(0, &SlopeMethod, nullptr);
        PromptMenuClass::CheckNewOption();
        if (CURVETOOL_Dry()) break;
    }
    if (Prompt) Prompt->Remove();
}

// Returns true when the option belongs to this tool, even if the user left the loop without
// changing anything; false lets the caller try elsewhere.
bool SPLINE_EditOption(short option) {
    switch (option) {
    case 4:
        spline_addpoint();
        return true;
    case 5:
        SplineRemovePointUIO();
        return true;
    case 6:
        SPLINE_SlopeUIO();
        return true;
    default:
        return false;
    }
}
