// Break Location and Join Curve of the trim family, the joins behind them (merged lines,
// chained polylines, fitted curves, moved end points) and the cutters the drawing views use:
// a list trimmed to the inside of a circle and a list cut by a line.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/curveisect.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/geometry/pointlist.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

// Two kinds of work share this code: interactive loops that edit picked curves inside undo lists,
// and list cutters that sort curves into an output list without recording undo. joinUIO installs
// JoinOptions and QBJoin while it runs; they set gJoinFlag and gJoinTolerance, which decide
// whether two picks become one new entity or have their ends moved together. The cutters find
// crossings, order them along the curve, break it there and judge each piece by its midpoint. They
// mark an entity 1 in its deleted flag when it is dropped and 2 when pieces replace it.
short gJoinFlag = 0;

namespace {

// Starts at -2 so that it differs from 0 and -1, the two states JoinOptions takes as no option
// chosen.
int32_t lastJoinID = -2;

// Points belong to the curve class too, but have no ends to join and nothing to break, so they are
// ruled out here. Null gives false, which lets AsCurve take a null entity.
bool IsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE && e->m_flags.type != ENT_POINT;
}

CurveClass* AsCurve(EntData* e) {
    return IsCurve(e) ? static_cast<CurveClass*>(e) : nullptr;
}

SelectStruct CurveMask() {
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    return mask;
}

double Dist(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

// The entities of the selection records, in selection order.
std::vector<SelectInfoStruct*> Records() {
    // The pointers lead into gSelect's own records, so read what you need from them before
    // DeSelect. Without a selection the vector is empty.
    std::vector<SelectInfoStruct*> out;
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i)
        if (gSelect->records[i].entity) out.push_back(&gSelect->records[i]);
    return out;
}

} // namespace

// ---- Break Location

void TRIM_BreakPtUIO() {
    SelectStruct mask = CurveMask();
    if (gSelect) gSelect->DeSelect(1);
    while (!NewOption && gSelect && thelist) {
        CURVETOOL_Prompt(1, 418);
        if (gSelect->GetSelect(mask, 1, false) && !NewOption) {
            CURVETOOL_Prompt(1, 419);
            EVT_DAClass acc(1, 1);
            acc.GetModelPoints(1);
            std::vector<SelectInfoStruct*> recs = Records();
            CurveClass* c = recs.empty() ? nullptr : AsCurve(recs[0]->entity);
            // NewOption is tested again because the user may have changed command while being
            // asked for the location.
            if (!NewOption && acc.count == 1 && c) {
                if (undo) undo->InitList(CURVETOOL_Text(kStr417_Divide).c_str(), 1);
                kvoList pieces;
                TRIM_BreakCurveAt(c, acc.GetPts(0), &pieces);
                // The curve is given up only once pieces exist; a break that yields none leaves it
                // as it was.
                if (pieces.Qty() > 0) {
                    c->DrawAllWindows(kDrawErase);
                    // The old curve is flagged deleted and stays in memory, which lets undo bring
                    // it back and lets the loop below still copy its layer and fonts.
                    c->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
                    for (long i = 0; i < pieces.Qty(); ++i) {
                        auto* p = static_cast<EntData*>(pieces.Data(i));
                        thelist->Insert(p);
                        // Each piece gets its own removal record in the same undo list, so one
                        // undo swaps all of them for the old curve.
                        p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                        ENTU_CopyLayerFonts(c, p);
                        p->DrawAllWindows(kDrawNormal);
                    }
                }
                if (undo) undo->CloseList();
            }
        }
        gSelect->DeSelect(1);
        if (CURVETOOL_Dry()) break;
    }
}

void TRIM_BreakCurveAt(CurveClass* c, Pt3D p, kvoList* pieces) {
    if (!c || !pieces) return;
    Pt3D at[2];
    // The pick is first projected onto the curve, so a location beside it still gives a break
    // point on it.
    c->ProjectPoint(0, p, &at[0], nullptr, nullptr);
    long n = 1;
    if (c->m_flags.type == ENT_CIRCLE && static_cast<CircleClass*>(c)->Angle() == 360.0) {
        // A full circle needs a second cut to become two arcs.
        at[1] = c->CalcOnePoint(0);
        const unsigned char sub = c->m_flags.subtype;
        // For these subtypes the second cut goes to a stored definition point instead of the
        // curve's start, provided the point exists.
        if (sub == 2 && c->NumDefPts > 1) at[1] = c->m_pts[1];
        if ((sub == 3 || sub == 7) && c->NumDefPts > 0) at[1] = c->m_pts[0];
        n = 2;
    } else if (c->m_flags.type == ENT_ELLIPSE) {
        auto* el = static_cast<EllipseClass*>(c);
        // The span is compared with a small allowance, so an ellipse from 0 to 359.9995 counts as
        // closed and also gets its second cut at the start.
        if (el->EndAngle() - el->StartAngle() > 359.999) {
            at[1] = c->CalcOnePoint(0);
            n = 2;
        }
    }
    c->Break(at, n, pieces);
}

short MoveDefPoint(EntData* e, Pt3D p, long which) {
    if (!e || !e->m_pts || e->NumDefPts < 1) return 0;
    // The points are recorded before one is overwritten, as undo needs the old position. A value
    // of 1 picks the first point and any other value the last, so a two-point line changes index 1
    // for which = 2.
    e->Undo(UNDO_PTS, UNDO_FLG_NONE);
    e->m_pts[which == 1 ? 0 : e->NumDefPts - 1] = p;
    return 1;
}

namespace {
// Sets point i of e to p and moves point slope by the same offset.
void MoveWithSlope(EntData* e, long i, long slope, Pt3D const& p) {
    if (i < 0 || i >= e->NumDefPts) return;
    // The offset is taken before the point is overwritten. Slope points are stored as positions,
    // so they must shift along: moving an end from (0, 0) to (0, 2) takes its slope point from (1,
    // 0) to (1, 2), and the direction between them stays the same.
    const Pt3D shift = p - e->m_pts[i];
    e->m_pts[i] = p;
    if (slope >= 0 && slope < e->NumDefPts) e->m_pts[slope] = e->m_pts[slope] + shift;
}
} // namespace

short MoveEndPoint(CurveClass* c, Pt3D target, long which, short beep) {
    if (!c) return 0;
    // An end already on the target returns 0 with no undo record, redraw or beep. CloseGaps and
    // joinUIO open the undo list before calling, since the records made below go into it.
    if (Dist(c->CalcOnePoint(which == 1 ? 0.0 : 1.0), target) < 1e-14) return 0;
    // The curve is erased while it still has its old shape; after the change the old drawing could
    // no longer be traced.
    c->DrawAllWindows(kDrawErase);
    bool handled = true;
    const long n = c->m_pts ? c->NumDefPts : 0;
    switch (c->m_flags.type) {
    case ENT_LINE:
        // MoveDefPoint makes the undo record itself, so this case has none of its own.
        MoveDefPoint(c, target, which);
        break;
    case ENT_SPLINE:
        // The through points are the first half; the end's own slope point moves along, so
        // the end lies on the target with its tangent unchanged.
        c->Undo(UNDO_PTS, UNDO_FLG_NONE);
        if (n >= 2) {
            // With 8 points half is 4: the start moves point 0 with slope point 4, the end moves
            // point 3 with slope point 7.
            const long half = n / 2;
            if (which == 1)
                MoveWithSlope(c, 0, half, target);
            else
                MoveWithSlope(c, half - 1, n - 1, target);
        }
        break;
    case ENT_CIRCLE:
        // A circle is altered through its own start and end methods rather than by writing its
        // points, so its other data is recorded instead.
        c->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (which == 1)
            static_cast<CircleClass*>(c)->ModifyStartPt(target);
        else
            static_cast<CircleClass*>(c)->ModifyEndPt(target);
        break;
    case ENT_CONIC:
        c->Undo(UNDO_PTS, UNDO_FLG_NONE);
        // The ends of a conic are points 0 and 1, so the last point must not be taken for the end.
        if (n >= 2) c->m_pts[which == 1 ? 0 : 1] = target;
        break;
    case ENT_BSPL: {
        c->Undo(UNDO_PTS, UNDO_FLG_NONE);
        const unsigned char sub = c->m_flags.subtype;
        // Subtype 3 has its ends at the first and last points and no slope points to carry along.
        if (sub == 3 && n >= 2) {
            c->m_pts[which == 1 ? 0 : n - 1] = target;
        } else if (sub == 4 && n >= 2) {
            // Subtype 4 is laid out like the spline above, with through points in the first half
            // and slopes in the second.
            if (which == 1)
                MoveWithSlope(c, 0, n / 2, target);
            else
                MoveWithSlope(c, n / 2 - 1, n - 1, target);
        } else if (sub == 1 && n >= 4) {
            // Here just two slope points follow the others. With 6 points the start moves points 0
            // and 4, the end points 3 and 5.
            if (which == 1)
                MoveWithSlope(c, 0, n - 2, target);
            else
                MoveWithSlope(c, n - 3, n - 1, target);
        }
        break;
    }
    default:
        handled = false;
        break;
    }
    // The shape has to be rebuilt from the changed points before the curve is selected and drawn
    // again.
    c->Regen();
    if (handled) {
        if (gSelect) gSelect->SelectOne(c, 0, 1, 0);
        PROMPT_Message(1, 1, CURVETOOL_Text(kStr421_Join).c_str());
        if (beep) SYS_Beep(7);
    }
    c->DrawAllWindows(kDrawNormal);
    return 1;
}

short JoinOptions(short key) {
    const int32_t state = CURVETOOL_OptionState();
    // With no option chosen, joinUIO falls back to moving ends, and the option's prompt line is
    // blanked.
    if (key == 0 && (state == 0 || state == -1)) {
        gJoinFlag = 0;
        PROMPT_Message(5, 0, "");
    } else if (state != 0 && state != -1 && state != lastJoinID) {
        // Remembering the state keeps the prompt from being issued again at each call of the hook
        // while the choice is unchanged.
        lastJoinID = state;
        gJoinFlag = 1;
        CURVETOOL_Prompt(4, 422);
    }
    return 0;
}

void QBJoin(char values[][255], unsigned char const*, unsigned char, short) {
    if (!values) return;
    double v = 0;
    // Zero is accepted. Text that does not start with a number, or a negative one such as -1,
    // beeps and leaves the old tolerance in force.
    if (std::sscanf(values[0], "%lf", &v) == 1 && v >= 0)
        gJoinTolerance = v;
    else
        SYS_Beep(1);
}

namespace {

// Every gap below 0.005 between the ends of different open curves of the list closes: the
// later curve's end moves onto the earlier one's.
void CloseGaps(kvoList& list) {
    // Only the first move of a run beeps, so closing many gaps does not sound once for each.
    bool first = true;
    // Both loops run over the whole list, so each pair comes up twice. The second visit finds the
    // gap just closed at or near zero, below the lower limit, and does not move the earlier curve.
    for (long i = 0; i < list.Qty(); ++i) {
        CurveClass* ci = AsCurve(static_cast<EntData*>(list.Data(i)));
        for (long j = 0; ci && j < list.Qty(); ++j) {
            CurveClass* cj = AsCurve(static_cast<EntData*>(list.Data(j)));
            if (!cj || i == j) continue;
            // The ends are read anew for each pair because a curve may have been moved by an
            // earlier pair.
            const Pt3D is = ci->CalcOnePoint(0), ie = ci->CalcOnePoint(1);
            const Pt3D js = cj->CalcOnePoint(0), je = cj->CalcOnePoint(1);
            // A curve whose start and end coincide has no free end to join.
            if (Dist(is, ie) < 1e-14 || Dist(js, je) < 1e-14) continue;
            // Each row pairs the gap with the end of ci to move to and the number of the end of cj
            // that moves, in the 1 or 2 form that MoveEndPoint takes.
            const struct {
                double d;
                Pt3D to;
                long end;
            } ends[4] = {{Dist(is, js), is, 1},
                         {Dist(is, je), is, 2},
                         {Dist(ie, js), ie, 1},
                         {Dist(ie, je), ie, 2}};
            for (auto const& e : ends) {
                // A gap of 0.003 is closed and one of 0.005 is left. The limit is fixed here;
                // gJoinTolerance applies to JoinTwoCurves only.
                if (!(e.d > 1e-14 && e.d < 0.005)) continue;
                if (ci->m_pts && cj->m_pts) {
                    MoveEndPoint(cj, e.to, e.end, first ? 1 : 0);
                    first = false;
                }
                break;
            }
        }
    }
}

} // namespace

void joinUIO() {
    char labels[1][255];
    const short id = 740;
    CURVETOOL_Labels(labels, &id, 1);
    const unsigned char type = QB_LENGTH;
    QBAR_Load(1, labels, &gJoinTolerance, &type);
    QBAR_Activate(QBJoin, 1);
    SelectStruct mask = CurveMask();
    // Two is the count asked for, yet the code below also handles a selection holding more than
    // two curves.
    mask.countWanted = 2;
    mask.endOnShiftUp = 0;
    mask.keepOnRepick = 1;
    CURVETOOL_SetOptionHook(JoinOptions);
    gJoinFlag = 0;
    while (!NewOption && gSelect && thelist) {
        CURVETOOL_Prompt(1, 423);
        if (!gSelect->GetSelect(mask, 1, false) || NewOption) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        std::vector<SelectInfoStruct*> recs = Records();
        if (recs.size() < 2) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        EntData* a = recs[0]->entity;
        EntData* b = recs[1]->entity;
        // Three ways follow. With the option on, the first two picks become one new entity;
        // without it, three or more curves have their gaps closed in place, and exactly two have
        // an end of the second moved to the first.
        if (gJoinFlag) {
            EntData* result = nullptr;
            // The join is tried before the undo list is opened, so a failure leaves both curves
            // and adds no empty undo step.
            if (JoinTwoCurves(a, b, gJoinTolerance, &result) && result) {
                if (undo) undo->InitList(CURVETOOL_Text(kStr420_Join).c_str(), 1);
                for (EntData* e : {a, b}) {
                    e->DrawAllWindows(kDrawErase);
                    e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
                }
                // The new entity takes its layer and fonts from the first pick.
                ENTU_CopyLayerFonts(a, result);
                thelist->Insert(result);
                result->DrawAllWindows(kDrawNormal);
                result->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                if (undo) undo->CloseList();
            }
            gSelect->DeSelect(1);
        } else if (recs.size() > 2) {
            kvoList list;
            // The list is filled from the selection before DeSelect empties it.
            ENTSel_MakeQList(&mask, 0, &list);
            gSelect->DeSelect(1);
            if (list.Qty() > 1) {
                if (undo) undo->InitList(CURVETOOL_Text(kStr420_Join).c_str(), 1);
                CloseGaps(list);
                if (undo) undo->CloseList();
            }
        } else {
            Pt3D pa = recs[0]->pickPoints[0], pb = recs[1]->pickPoints[0];
            // b is the curve that moves, which needs definition points. If only a has them the two
            // change places, and the pick points must go with them or each would be projected onto
            // the wrong curve.
            if (!b->m_pts && a->m_pts) {
                std::swap(a, b);
                std::swap(pa, pb);
            }
            CurveClass* ca = AsCurve(a);
            CurveClass* cb = AsCurve(b);
            if (ca && cb && cb->m_pts) {
                double ta = 0, tb = 0;
                // The parameter at the pick tells which end is meant: above 0.5 the end, otherwise
                // the start. With ta = 0.8 and tb = 0.2, the start of cb moves onto the end of ca.
                ca->ProjectPoint(0, pa, nullptr, nullptr, &ta);
                cb->ProjectPoint(0, pb, nullptr, nullptr, &tb);
                if (undo) undo->InitList(CURVETOOL_Text(kStr420_Join).c_str(), 1);
                MoveEndPoint(cb, ca->CalcOnePoint(ta > 0.5 ? 1.0 : 0.0), tb > 0.5 ? 2 : 1, 1);
                if (undo) undo->CloseList();
            } else if (ca && cb) {
                SYS_AlertDialog(1, CURVETOOL_Text(kStr5039_NeitherCurveHasPoints).c_str(),
                                CURVETOOL_Text(kStr421_Join).c_str());
            }
            gSelect->DeSelect(1);
        }
        if (CURVETOOL_Dry()) break;
    }
    // The hook and the quick bar handler are taken out again, so they cannot change the join
    // settings while another command runs.
    CURVETOOL_SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}

namespace {
// Set from outside through TRIM_SetCornerTool. Until then option 3 reports false, just like an
// option this code does not know.
TrimCornerTool gCornerTool = nullptr;
}

void TRIM_SetCornerTool(TrimCornerTool tool) {
    gCornerTool = tool;
}

bool TRIM_OtherOption(short option) {
    switch (option) {
    case 3:
        if (!gCornerTool) return false;
        gCornerTool(trim_popup);
        return true;
    case 4:
        TRIM_BreakPtUIO();
        return true;
    case 5:
        joinUIO();
        return true;
    default:
        return false;
    }
}

// ---- The drawing views' cutters

short ClassifyCurve(CurveClass* curve, CircleClass* circle) {
    // Returns 1 for outside, 2 for inside and 3 for cut by the circle. A null argument or the lack
    // of a current view counts as outside.
    if (!curve || !circle || !curview) return 1;
    Pt3D c = circle->Center();
    // The centre goes into view coordinates, as do the sampled points below, so the circle is
    // compared with the curve as it is seen in the view.
    curview->ModToView(1, &c, 0);
    const double r = circle->Radius();
    Pt3D mn(1e12, 1e12, 1e12), mx(-1e12, -1e12, -1e12);
    curve->GetExtents(4, &mn, &mx);
    // Boxes that do not meet settle the matter cheaply: a circle at x = 0 with radius 2 cannot
    // reach a curve spanning x = 3 to 5.
    if (c.x - r > mx.x || mn.x > c.x + r || mx.y < c.y - r || mn.y > c.y + r) return 1;
    auto inside = [&](double x, double y) { return std::hypot(x - c.x, y - c.y) < r; };
    // A circle is convex, so once all four corners of the box lie in it, everything within the box
    // does too.
    if (inside(mn.x, mn.y) && inside(mn.x, mx.y) && inside(mx.x, mn.y) && inside(mx.x, mx.y))
        return 2;
    int in = 0, out = 0;
    // Ten samples at k / 9 include both ends of the curve. The totals of 10 tested below depend on
    // this number.
    for (int k = 0; k <= 9; ++k) {
        Pt3D p = curve->CalcOnePoint(k / 9.0);
        curview->ModToView(1, &p, 0);
        const double d = std::hypot(p.x - c.x, p.y - c.y);
        if (d == r) return 3;
        (d < r ? in : out) += 1;
    }
    if (in == 10) return 2;
    if (out == 10) {
        // Samples can step over a small circle that a long curve crosses.
        Pt3D points[kCurveIsectMax];
        long n = 0;
        CURVE_IntersectObjects(curve, circle, 0, points, &n);
        return n > 0 ? 3 : 1;
    }
    // Samples on both sides mean that the curve crosses the circle somewhere between them.
    return 3;
}

void LimitToCircle(kvoList* out, CurveClass* curve, CircleClass* circle) {
    if (!out || !curve || !circle) return;
    Pt3D points[kCurveIsectMax];
    long n = 0;
    CURVE_IntersectObjects(curve, circle, 0, points, &n);
    n = std::min<long>(n, 30);
    // With no crossing the curve itself goes to the output, not a copy. TrimListToCircle looks for
    // this case before it frees a segment.
    if (n == 0) {
        out->Add(curve);
        return;
    }
    double params[kCurveIsectMax] = {};
    // Several crossings come in no order along the curve to rely on, so each gets its parameter
    // for SortBreaks to sort by. A single one needs no sorting.
    if (n > 1) {
        for (long i = 0; i < n; ++i) {
            Pt3D foot;
            curve->ProjectPoint(0, points[i], &foot, nullptr, &params[i]);
            points[i] = foot;
        }
        SortBreaks(params, points, static_cast<short>(n));
    }
    kvoList pieces;
    TRIM_BreakAll(curve, points, n, &pieces);
    if (pieces.Qty() == 0) return;
    curve->m_flags.deleted = 2;
    for (long i = 0; i < pieces.Qty(); ++i) {
        CurveClass* p = AsCurve(static_cast<EntData*>(pieces.Data(i)));
        if (!p) continue;
        ENTU_CopyLayerFonts(curve, p);
        p->EdgeId(curve->EdgeId());
        // Between neighbouring crossings a piece lies wholly on one side, so its midpoint decides.
        // A line from x = -4 to 4 through a circle of radius 2 breaks at -2 and 2; the midpoints
        // are -3, 0 and 3, and only the middle piece is kept.
        const Pt3D mid = p->CalcOnePoint(0.5);
        if ((mid - circle->Center()).length() < circle->Radius())
            out->Add(p);
        else
            delete p;
    }
}

namespace {
// The two-point lines of a segment-pairs line (subtype 2).
std::vector<LineClass*> Segments(LineClass* pairs) {
    std::vector<LineClass*> out;
    // Points are taken in pairs, 0-1, 2-3 and so on; an odd last point is ignored. The lines are
    // new and in no entity list, so the caller must pass them on or free them.
    for (long k = 0; pairs->m_pts && 2 * k + 1 < pairs->NumDefPts; ++k) {
        auto* l = new (std::nothrow) LineClass(pairs->m_pts[2 * k], pairs->m_pts[2 * k + 1]);
        if (!l) break;
        ENTU_CopyLayerFonts(pairs, l);
        l->Regen();
        out.push_back(l);
    }
    return out;
}
bool IsSegmentPairs(EntData* e) {
    return e && e->m_flags.type == ENT_LINE && e->m_flags.subtype == kLineSegments;
}
} // namespace

long TrimListToCircle(kvoList* in, kvoList* out, CircleClass* circle) {
    if (!in) return 0;
    // This count is also the result: the number of entities looked at, not of those kept.
    const long count = in->Qty();
    for (long i = 0; i < count; ++i) {
        auto* e = static_cast<EntData*>(in->Data(i));
        if (IsSegmentPairs(e)) {
            for (LineClass* l : Segments(static_cast<LineClass*>(e))) {
                const short k = ClassifyCurve(l, circle);
                if (k == 2) {
                    out->Add(l);
                } else if (k == 3) {
                    // A cut segment lives on only in its pieces: it belongs to no list.
                    const long before = out->Qty();
                    LimitToCircle(out, l, circle);
                    bool kept = false;
                    // Only entries added by this call are searched. If l itself is among them it
                    // now belongs to the output and must not be freed.
                    for (long j = before; j < out->Qty() && !kept; ++j)
                        kept = out->Data(j) == l;
                    if (!kept) delete l;
                } else {
                    delete l;
                }
            }
            // The segments passed on take the place of the whole entity, so it is dropped even if
            // all of them were inside.
            e->m_flags.deleted = 1;
            continue;
        }
        CurveClass* c = AsCurve(e);
        // An entity that is no curve is treated as outside and so flagged deleted.
        const short k = c ? ClassifyCurve(c, circle) : 1;
        if (k == 2)
            out->Add(e);
        else if (k == 3)
            LimitToCircle(out, c, circle);
        else if (e)
            e->m_flags.deleted = 1;
    }
    return count;
}

void LimitToCurve(kvoList* out, EntData* entity, LineClass* line, Pt3D vector) {
    CurveClass* c = AsCurve(entity);
    if (!out || !c || !line || !line->m_pts) return;
    const Pt3D a = line->m_pts[0], b = line->m_pts[line->NumDefPts - 1];
    const Pt3D mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    // The kept side is the left of the line looking along the vector, in the work plane.
    const Pt3D w = CURVETOOL_WorkNormal();
    // This is the cross product of the work normal and the vector. With normal (0, 0, 1) and
    // vector (1, 0, 0) it gives (0, 1, 0), the left side.
    Pt3D side(w.y * vector.z - w.z * vector.y, w.z * vector.x - w.x * vector.z,
              w.x * vector.y - w.y * vector.x);
    if (side.length() < 1e-14) side = Pt3D(-vector.y, vector.x, 0);
    side.normalize();
    // Measured from the middle of the cutting line; a point exactly on the line gives 0 and is not
    // kept.
    auto kept = [&](Pt3D const& p) { return CURVETOOL_Dot(p - mid, side) > 0; };
    Pt3D points[kCurveIsectMax];
    long n = 0;
    CURVE_IntersectObjects(c, line, 0, points, &n);
    // A curve the line does not cross is kept or dropped whole, judged by its midpoint.
    if (n == 0) {
        if (kept(c->CalcOnePoint(0.5)))
            out->Add(c);
        else
            c->m_flags.deleted = 1;
        return;
    }
    double params[kCurveIsectMax] = {};
    for (long i = 0; i < n; ++i) {
        Pt3D foot;
        c->ProjectPoint(0, points[i], &foot, nullptr, &params[i]);
        points[i] = foot;
    }
    // Points and parameters are sorted together, so the break points reach TRIM_BreakAll in order
    // along the curve.
    SortBreaks(params, points, static_cast<short>(n));
    kvoList pieces;
    TRIM_BreakAll(c, points, n, &pieces);
    if (pieces.Qty() == 0) {
        // Touching the line at an end only: the curve lies wholly on one side.
        if (kept(c->CalcOnePoint(0.5))) out->Add(c);
        return;
    }
    c->m_flags.deleted = 2;
    for (long i = 0; i < pieces.Qty(); ++i) {
        CurveClass* p = AsCurve(static_cast<EntData*>(pieces.Data(i)));
        if (!p) continue;
        ENTU_CopyLayerFonts(c, p);
        // Pieces keep the edge id of their curve, so they can still be matched to the edge it came
        // from.
        p->EdgeId(c->EdgeId());
        if (kept(p->CalcOnePoint(0.5)))
            out->Add(p);
        else
            delete p;
    }
}

long CutListWithLine(kvoList* in, kvoList* out, LineClass* line, Pt3D vector) {
    if (!in) return 0;
    const long count = in->Qty();
    for (long i = 0; i < count; ++i) {
        auto* e = static_cast<EntData*>(in->Data(i));
        if (IsSegmentPairs(e)) {
            for (LineClass* l : Segments(static_cast<LineClass*>(e)))
                out->Add(l);
            e->m_flags.deleted = 1;
            continue;
        }
        LimitToCurve(out, e, line, vector);
    }
    return count;
}
