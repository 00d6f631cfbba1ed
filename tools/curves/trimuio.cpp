// The trim family: Simple Trim and Segment cut a picked curve at the selected boundaries (Alt
// keeps the picked piece, extending lines and arcs, or colours the pieces), and Divide cuts
// curves into equal lengths.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/gei_surface_cuts.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "tools/curves/curvetoolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// TRIM_menu fills this in and TRIM_uio reads the chosen option from it. It stays null until the
// palette is built, so both functions test it before use.
PopUpClass* trim_popup = nullptr;
// What happens to the pieces of a cut: 0 drops the piece under the pick, 1 keeps only that piece,
// 2 keeps them all. TRIMObjectUIO sets it again before each pick, because the Option callbacks
// change it while the user is picking.
short trimOpt = 0;
// Set while InitTrimUndo has a list open for the current pick. TRIMObjectUIO closes the list only
// when this is set, then clears it.
short undoInit = 0;
// When set, TrimCurve gives new pieces the colour of the current line pen. Only PenOptions turns
// it on, so it belongs to Segment.
short useCurrentColor = 0;
// Number of equal pieces Divide makes. QBTrimModify keeps it at 1 or more, and a value of 1 leaves
// the curves uncut.
long numDivides = 4;
double gJoinTolerance = 0.001;

namespace {

// The last Option state that counted as a press. OptionEdge compares against it, so a key that is
// simply held down is reported once and not on each call.
int32_t gTrimOptionID = -1;
// The class types of solids and modeler surfaces.
constexpr short kClassSolid = 4, kClassSurface = 15;

// The trim mode at the moment the pick's point was accepted.
short gPickMode = -1;
// Runs while the point is being picked. It stores the mode only once a single point is in, and
// GetTrimInputs then puts that mode back into trimOpt.
short KeepPickMode(EVT_DAClass* acc, Pt3D, short code) {
    if (code == 1 && acc && acc->count == 1) gPickMode = trimOpt;
    return 1;
}

// Full width of the pick box; callers halve it to get the reach on each side of the pick.
int TRIM_PickSize() {
    return EVT_Snap().pickRadius;
}

bool IsBody(EntData const* e) {
    if (!e) return false;
    const short k = const_cast<EntData*>(e)->ClassType();
    return k == kClassSolid || k == kClassSurface;
}
// Points can pass this test too, so callers that need something to cut also check for ENT_POINT.
bool IsCurve(EntData const* e) {
    return e && const_cast<EntData*>(e)->ClassType() == ENT_CLASS_CURVE;
}

void Alert(short message, short title) {
    SYS_AlertDialog(1, CURVETOOL_Text(message).c_str(), CURVETOOL_Text(title).c_str());
}
bool Ask(short message, short title) {
    return SYS_AlertDialog(2, CURVETOOL_Text(message).c_str(), CURVETOOL_Text(title).c_str()) != 0;
}

// A trim-mode callback's view of the Option key: 1 a new press, -1 a release, 0 nothing new.
int OptionEdge(short arg) {
    const int32_t state = CURVETOOL_OptionState();
    // A release needs both a zero argument and an idle state. A zero argument while the key is
    // still down falls through to the press test.
    if (arg == 0 && (state == 0 || state == -1)) return -1;
    if (state != 0 && state != -1 && state != gTrimOptionID) {
        gTrimOptionID = state;
        return 1;
    }
    return 0;
}

// Takes a piece that is not yet in the drawing. The undo list should already be open, since the
// record written here is what lets undo take the piece out again.
void Insert(EntData* piece) {
    thelist->Insert(piece);
    piece->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    piece->DrawAllWindows(kDrawNormal);
}

} // namespace

// Cuts c at n points, which must be in order along the curve: each cut splits off the front piece
// and the next cut works on what is left. With three points, the first gives A and a rest, the
// second gives B and a rest, the third gives C and the last rest, so pieces holds four curves. The
// caller owns them, and c itself is never deleted.
void TRIM_BreakAll(CurveClass* c, Pt3D* at, long n, kvoList* pieces) {
    if (n <= 2) {
        c->Break(at, n, pieces);
        return;
    }
    CurveClass* rest = c;
    for (long i = 0; i < n; ++i) {
        kvoList two;
        rest->Break(&at[i], 1, &two);
        if (rest != c) {
            // An intermediate rest that will not break is still a valid piece, so it goes into the
            // list whole and the remaining points are dropped.
            if (two.Qty() == 0) {
                pieces->Add(rest);
                return;
            }
            delete rest;
        }
        // The very first cut failed. The list stays empty, which is how TrimCurve learns that
        // nothing was cut.
        if (two.Qty() == 0) return;
        pieces->Add(two.Data(0));
        if (two.Qty() < 2) return;
        rest = static_cast<CurveClass*>(two.Data(1));
    }
    if (rest != c) pieces->Add(rest);
}

namespace {

// Keep mode: a 2-point line reaches past every boundary (reset after the breaks are known).
struct LineReach {
    // Null means no line was stretched, and ResetLine then does nothing.
    LineClass* line = nullptr;
    Pt3D start, end;
};

LineReach ExtendLine(CurveClass* c) {
    LineReach r;
    if (trimOpt != 1 || c->m_flags.type != ENT_LINE || c->NumDefPts != 2 || !c->m_pts) return r;
    r.line = static_cast<LineClass*>(c);
    r.start = c->m_pts[0];
    r.end = c->m_pts[1];
    // The undo record must be taken before the end points move, otherwise undo would bring back
    // the stretched line.
    InitTrimUndo();
    c->Undo(UNDO_PTS, UNDO_FLG_NONE);
    // The line is flagged as selected only for the extents call, and its own flag is put back
    // straight after.
    const unsigned char was = c->m_flags.selected;
    c->m_flags.selected = 1;
    double x0, y0, z0, x1, y1, z1;
    ENTLIST_Extents(3, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    c->m_flags.selected = was;
    // The box diagonal is the distance each end moves outward. A box of 30 by 40 by 0 gives 50, so
    // a line of length 10 becomes 110 long.
    const double d = Pt3D(x1 - x0, y1 - y0, z1 - z0).length();
    Pt3D dir = r.end - r.start;
    dir.normalize();
    c->m_pts[0] = r.start - dir * d;
    c->m_pts[1] = r.end + dir * d;
    c->Regen();
    return r;
}

// Which of the remembered ends a boundary lies beyond; the others come back.
void ResetLine(LineReach const& r, Pt3D const* breaks, short n, double* params) {
    if (!r.line) return;
    bool below = false, above = false;
    for (short i = 0; i < n; ++i) {
        Pt3D foot;
        // t is measured on the original line, 0 at its start and 1 at its end. Breaks at 0.4 and
        // 1.5 set only above, so the start goes back and the end stays stretched. With no breaks
        // at all, both ends go back.
        const double t = V3ProjPtToLine(breaks[i], r.start, r.end, &foot);
        below = below || t < 0;
        above = above || t > 1;
    }
    // Both ends stay stretched, so the parameters already measured on the stretched line still
    // hold.
    if (below && above) return;
    if (!below) r.line->m_pts[0] = r.start;
    if (!above) r.line->m_pts[1] = r.end;
    r.line->Regen();
    // Moving an end changes the parameter of each point on the line, so all the breaks are
    // measured again on the final shape. TrimCurve sorts by these values.
    for (short i = 0; i < n; ++i)
        r.line->ProjectPoint(0, breaks[i], nullptr, nullptr, &params[i]);
}

// Keep mode on an arc whose boundary meets only its full circle: the nearer end moves to the
// break nearest the pick.
void ExtendArc(CurveClass* c, Pt3D const& pick, Pt3D* breaks, short* n, double* params) {
    auto* arc = static_cast<CircleClass*>(c);
    // A full circle has no ends to move. Its breaks are left as they are, for TrimCurve to cut at.
    if (*n == 0 || std::fabs(arc->Angle() - 360.0) < 1e-12) return;
    short best = 0;
    for (short i = 1; i < *n; ++i)
        if ((breaks[i] - pick).length() < (breaks[best] - pick).length()) best = i;
    // The count is cleared right after this because extending replaces cutting: in keep mode
    // TrimCurve returns at once when it gets no breaks.
    const Pt3D p = breaks[best];
    *n = 0;
    double t = 0;
    c->ProjectPoint(1, p, nullptr, nullptr, &t);
    if (t >= 0 && t <= 1) return;
    c->DrawAllWindows(kDrawErase);
    InitTrimUndo();
    c->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    c->Undo(UNDO_PTS, UNDO_FLG_NONE);
    // Both ends are read before the arc changes, to decide which one moves: 2 is passed when the
    // break is nearer the end, 1 when it is nearer the start or equally far from both.
    const Pt3D s = c->CalcOnePoint(0), e = c->CalcOnePoint(1);
    c->TrimCurve(p, (p - e).length() < (p - s).length() ? 2 : 1);
    c->DrawAllWindows(kDrawNormal);
    breaks[0] = p;
    params[0] = t;
}

} // namespace

// Insertion sort by parameter that moves each point along with its own value, so params[i] keeps
// describing points[i]. Equal parameters keep their order.
void SortBreaks(double* params, Pt3D* points, short count) {
    for (short i = 1; i < count; ++i) {
        const double t = params[i];
        const Pt3D p = points[i];
        short j = i;
        for (; j > 0 && params[j - 1] > t; --j) {
            params[j] = params[j - 1];
            points[j] = points[j - 1];
        }
        params[j] = t;
        points[j] = p;
    }
}

// Compares the two points in window coordinates, so the answer depends on the zoom. The limit is
// strict and the half size is a whole number: a pick size of 9 gives 4, and an offset of exactly 4
// is already outside. Without a current view nothing matches.
short PointInPickBox(Pt3D a, Pt3D b) {
    if (!curview) return 0;
    double ax, ay, bx, by;
    curview->ModToWin(a.x, a.y, a.z, &ax, &ay);
    curview->ModToWin(b.x, b.y, b.z, &bx, &by);
    const int half = TRIM_PickSize() / 2;
    return std::fabs(ax - bx) < half && std::fabs(ay - by) < half ? 1 : 0;
}

// Called just before a change instead of at the start of each pick, so a pick that changes nothing
// opens no list. Further calls during the same pick add to the list already open.
void InitTrimUndo() {
    if (undoInit || !undo) return;
    undo->InitList(CURVETOOL_Text(kStr404_Trim).c_str(), 1);
    undoInit = 1;
}

// Returns 1 when the trim may go ahead. With ask set to 0 it shows no question and returns 1 only
// if the entity has no live links, which is the form SwapLinks uses.
short CheckTrimLinks(EntData* e, short ask, short mode) {
    if (!e) return 0;
    EntData* child = nullptr;
    EntData* parent = nullptr;
    LINK_GetCLink(e->m_links, 255, 1, &child);
    LINK_GetPLink(e->m_links, 255, 1, &parent);
    // Entities flagged as deleted stay around for undo, so links to them count as no link.
    if (child && child->m_flags.deleted) child = nullptr;
    if (parent && parent->m_flags.deleted) parent = nullptr;
    // For these children the answer is ask itself: a pick goes ahead without a question, while the
    // silent form returns 0 and so makes SwapLinks move the links.
    if (child && (child->m_flags.type == ENT_DCM ||
                  (child->m_flags.type == ENT_SOLID && child->m_flags.subtype == kSolidSketch)))
        return ask;
    if (!child && !parent) return 1;
    if (ask == 0) return 0;
    // Modes 0 and 1 leave the links in place for SwapLinks to hand to a surviving piece. Mode 2
    // has no such step, so once the user agrees the links are removed here.
    if (mode != 2) return Ask(403, 402) ? 1 : 0;
    if (!Ask(401, 402)) return 0;
    e->RemoveLinks(0, 0);
    return 1;
}

void SwapLinks(EntData* old, EntData* replacement) {
    if (!old || !replacement || CheckTrimLinks(old, 0, 0) == 1) return;
    DCM_RemoveConstraints(old, 100, 1);
    // The links are recorded for undo before they are moved, while old still holds them.
    if (undo) undo->SaveReplaceLinks(old, replacement);
    LINK_ReplaceLinks(old, replacement);
}

// Option callback for mode 0: holding the key switches from dropping the picked piece to keeping
// it, and releasing it switches back. The cursor changes along with the mode.
short RelimitOptions(short key) {
    const int edge = OptionEdge(key);
    if (edge == 1) {
        trimOpt = 1;
        CURVETOOL_Prompt(4, 409);
        EVT_SetLanrekCursor(62);
    } else if (edge == -1) {
        PROMPT_Message(5, 0, "");
        trimOpt = 0;
        EVT_SetLanrekCursor(61);
    }
    return 0;
}

// The mirror image of RelimitOptions for mode 1, where keeping is the normal state and holding the
// key drops the picked piece.
short TrimOptions(short key) {
    const int edge = OptionEdge(key);
    if (edge == 1) {
        trimOpt = 0;
        CURVETOOL_Prompt(4, 3256);
        EVT_SetLanrekCursor(61);
    } else if (edge == -1) {
        PROMPT_Message(5, 0, "");
        trimOpt = 1;
        EVT_SetLanrekCursor(62);
    }
    return 0;
}

// Option callback for Segment. It leaves trimOpt alone, since all pieces stay and only their
// colour changes.
short PenOptions(short key) {
    const int edge = OptionEdge(key);
    if (edge == 1) {
        useCurrentColor = 1;
        CURVETOOL_Prompt(4, 408);
    } else if (edge == -1) {
        PROMPT_Message(5, 0, "");
        useCurrentColor = 0;
    }
    return 0;
}

// Waits for one pick and collects where the selected boundaries cross the picked curve. Null means
// there is nothing to trim. An entity with a count of zero is a valid result: a surface, which is
// split elsewhere, or a curve that no boundary crosses.
EntData* GetTrimInputs(Pt3D* pick, Pt3D* breaks, short* count, double* params) {
    *count = 0;
    SCData& snap = EVT_Snap();
    const short faces = snap.GetFilterOption(SNAP_FACE);
    snap.SetMaskOnOnly(-SNAP_ONENTITY, 0);
    if (faces) snap.SetFilterOption(-SNAP_FACE, 1, 0);
    EVT_DAClass acc(1, 1);
    acc.dragCB = KeepPickMode;
    // -1 marks that no point has been accepted yet; if it is still -1 afterwards, trimOpt is left
    // alone.
    gPickMode = -1;
    acc.GetModelPoints(1);
    // Releasing Alt after the click does not change the mode of that click.
    if (gPickMode >= 0) trimOpt = gPickMode;
    EntData* picked = snap.GetSnapEntity();
    snap.UpdateInternalMasks();
    if (NewOption || acc.count < 1) return nullptr;
    *pick = acc.GetPts(0);
    if (IsCurve(picked) && picked->m_flags.type != ENT_POINT) {
        Pt3D foot;
        static_cast<CurveClass*>(picked)->ProjectPoint(0, *pick, &foot, nullptr, nullptr);
        *pick = foot;
    } else if (!picked || const_cast<EntData*>(picked)->ClassType() != kClassSurface) {
        return nullptr;
    }
    if (ENTSEL_GetFlagCount(1) == 0) {
        Alert(413, 414);
        return picked;
    }
    if (!IsCurve(picked)) return picked;
    auto* c = static_cast<CurveClass*>(picked);
    // The line is stretched before the search so that boundaries beyond its ends are found. Do not
    // return between here and the ResetLine call, or the line would stay stretched in the drawing.
    const LineReach reach = ExtendLine(c);
    bool arcExtension = false;
    // The count is tested here and in the inner loop, because breaks and params hold kTrimBreaks
    // entries and a single boundary can add several.
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el && *count < kTrimBreaks;
         el = el->Next()) {
        EntData* b = el->Data();
        if (!b || b == picked || !b->m_flags.selected || !b->CheckFlags()) continue;
        Pt3D found[kCurveIsectMax];
        long n = 0;
        bool wantsExtension = false;
        if (IsCurve(b)) {
            CURVE_IntersectObjects(c, b, 0, found, &n);
            // An arc with at most one crossing is intersected again with the third argument set,
            // to find crossings on the rest of its circle.
            if (c->m_flags.type == ENT_CIRCLE && trimOpt == 1 && n <= 1) {
                const long bounded = n;
                double t = -1;
                if (bounded == 1) c->ProjectPoint(0, found[0], nullptr, nullptr, &t);
                CURVE_IntersectObjects(c, b, 1, found, &n);
                // A single crossing strictly inside the arc, say at t = 0.4, means an ordinary
                // cut, so no extension is asked for. No crossing, or one exactly at an end, does
                // ask for it.
                wantsExtension = !(bounded == 1 && t > 0 && t < 1);
            }
        } else if (IsBody(b)) {
            short got = 0;
            GEI_CurveSurfaceIntersect(b, c, kCurveIsectMax, found, &got);
            n = got;
        }
        for (long i = 0; i < n && *count < kTrimBreaks; ++i) {
            Pt3D foot;
            double t = 0;
            c->ProjectPoint(0, found[i], &foot, nullptr, &t);
            if ((foot - found[i]).length() > 1e-4) {
                // A boundary off the curve's plane meets it along the line of sight.
                Pt3D normal, origin;
                if (CURVE_GetPlane(c, &normal, &origin)) {
                    const Pt3D sight = curview ? curview->viewNorm : normal;
                    found[i] = V3ProjPoint(found[i], sight, normal, origin);
                    c->ProjectPoint(0, found[i], &foot, nullptr, &t);
                }
            }
            breaks[*count] = found[i];
            params[*count] = t;
            ++*count;
        }
        if (wantsExtension && n > 0) arcExtension = true;
    }
    if (trimOpt == 1) {
        if (c->m_flags.type == ENT_CIRCLE && arcExtension)
            ExtendArc(c, *pick, breaks, count, params);
        // Runs last because which ends go back depends on the breaks of all the boundaries
        // together.
        ResetLine(reach, breaks, *count, params);
    }
    return picked;
}

// Cuts the curve at the breaks around the pick, then keeps or drops pieces according to trimOpt.
// The original is only flagged as deleted, so undo can bring it back. It expects params[i] to
// belong to breaks[i], and reorders both arrays.
void TrimCurve(CurveClass* curve, Pt3D pick, Pt3D* breaks, short n, double* params) {
    if (!curve || !thelist) return;
    auto deleteWhole = [&] {
        InitTrimUndo();
        DCMUIO_DeleteDCM(curve, 1);
        curve->DrawAllWindows(kDrawErase);
        curve->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    };
    // No boundary crosses the curve, so the only thing left to offer is removing all of it, and
    // only in drop mode.
    if (n == 0) {
        if (trimOpt == 0 && Ask(3257, 3258)) deleteWhole();
        return;
    }
    if (NewOption) return;
    double pickT = 0;
    curve->ProjectPoint(0, pick, nullptr, nullptr, &pickT);
    const bool closed = (curve->CalcOnePoint(0) - curve->CalcOnePoint(1)).length() < 1e-4;
    SortBreaks(params, breaks, n);
    std::vector<Pt3D> at;
    if (n == 1 || trimOpt == 2) {
        at.assign(breaks, breaks + n);
    } else {
        // g counts the breaks before the pick. With breaks at 0.2, 0.5 and 0.8 and a pick at 0.6,
        // g is 2 and the curve is cut at 0.5 and 0.8. A pick at 0.1 gives 0: an open curve is cut
        // at 0.2 only, while a closed one is cut at 0.2 and 0.8, because the picked stretch runs
        // through the point where its ends meet.
        short g = 0;
        while (g < n && params[g] < pickT)
            ++g;
        if (g >= 1 && g <= n - 1)
            at = {breaks[g - 1], breaks[g]};
        else if (closed)
            at = {breaks[0], breaks[n - 1]};
        else
            at = {g == 0 ? breaks[0] : breaks[n - 1]};
    }
    kvoList pieces;
    TRIM_BreakAll(curve, at.data(), static_cast<long>(at.size()), &pieces);
    // The original has not been touched yet, so a failed break can simply stop here.
    if (pieces.Qty() == 0) {
        Alert(405, 402);
        return;
    }
    std::vector<EntData*> made;
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* p = static_cast<EntData*>(pieces.Data(i));
        if (!p) continue;
        p->m_flags.selected = curve->m_flags.selected;
        ENTU_CopyLayerFonts(curve, p);
        if (useCurrentColor && globals) p->Color(globals->m_linePen.GetRGB());
        made.push_back(p);
    }
    curve->DrawAllWindows(kDrawErase);
    InitTrimUndo();
    curve->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    // A piece counts as picked when its nearest point to the pick falls inside the pick box. Close
    // to a cut, more than one piece can pass.
    auto picked = [&](EntData* p) {
        Pt3D foot;
        auto* pc = static_cast<CurveClass*>(p);
        return pc->ProjectPoint(0, pick, &foot, nullptr, nullptr) && PointInPickBox(foot, pick);
    };
    bool swapped = false;
    if (trimOpt == 1) {
        for (EntData* p : made) {
            if (!picked(p)) {
                // The piece was never put into the drawing, so it can be freed directly with no
                // undo record.
                delete p;
                continue;
            }
            Insert(p);
            // Links can move to one piece only, so the first one inserted gets them.
            if (!swapped) SwapLinks(curve, p);
            swapped = true;
        }
    } else if (trimOpt == 2) {
        for (EntData* p : made)
            Insert(p);
    } else {
        std::vector<EntData*> kept;
        for (EntData* p : made) {
            // One piece means the cut separated nothing, so dropping it would remove the whole
            // curve and the user is asked first. If the answer is no, that piece takes the place
            // of the original.
            if (picked(p) && (made.size() > 1 || Ask(3257, 3258))) {
                if (made.size() == 1) DCMUIO_DeleteDCM(curve, 1);
                delete p;
                continue;
            }
            kept.push_back(p);
        }
        // Two passes: all kept pieces are in the drawing and the links have moved before
        // DCMUIO_UpdateTrim runs for the first of them.
        for (EntData* p : kept) {
            thelist->Insert(p);
            if (!swapped) SwapLinks(curve, p);
            swapped = true;
        }
        for (EntData* p : kept) {
            p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            p->DrawAllWindows(kDrawNormal);
            DCMUIO_UpdateTrim(curve, p);
        }
    }
}

// ---- Splitting a modeler surface

namespace {

// Turns split sheets into drawing entities. While it is null, TRIM_SplitSurface deletes the sheets
// and reports that nothing was cut.
TrimSurfaceMaker gSurfaceMaker = nullptr;
constexpr unsigned kDeleteWholeSurface = kStr98600_NoBoundaryCutsSurface;

// A piece made for the split but not kept stays in the drawing set aside: hidden from drawing
// and selection, and not brought back by undo.
void SetAside(EntData* piece) {
    piece->m_flags.membership = 1;
}

// Whether the piece's own pick test takes the pick box around the pick point.
bool PieceUnderPick(EntData* piece, Pt3D const& pick) {
    if (!curview || !gSelect) return false;
    short x = 0, y = 0;
    curview->ModToWin(pick, &x, &y);
    // With a pick at (100, 200) and a pick size of 10, the box runs from (95, 195) to (105, 205).
    const int half = TRIM_PickSize() / 2;
    const short rect[4] = {static_cast<short>(x - half), static_cast<short>(y - half),
                           static_cast<short>(x + half), static_cast<short>(y + half)};
    double box[4] = {0, 0, 0, 0};
    ENTSEL_MakePickBox(rect, box);
    SelectInfoStruct hit;
    if (!ENTSEL_NewRecord(&hit)) return false;
    hit.singlePick = 1;
    const bool taken = piece->EntSelect(gSelect->filter, box, &hit) != 0;
    // The record is freed whether or not the piece was hit, so the result is held in taken first.
    ENTSEL_FreeRecord(&hit);
    return taken;
}

} // namespace

void TRIM_SetSurfaceMaker(TrimSurfaceMaker maker) {
    gSurfaceMaker = maker;
}

// Splits the surface by all the other selected entities, then applies the same three modes as
// TrimCurve. The surface stays as it is until at least one piece is found under the pick.
void TRIM_SplitSurface(ASurfClass* surface, Pt3D pick) {
    if (!surface || !thelist) return;
    kvoList cutters;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (e && e != surface && e->m_flags.selected && e->CheckFlags()) cutters.Add(e);
    }
    kvoList sheets, made;
    if (cutters.Qty() > 0 && GEI_SplitFaces(surface, &cutters, &sheets) && gSurfaceMaker)
        gSurfaceMaker(nullptr, &sheets, &made);
    // Sheets the maker did not take (it stopped early, or there is none) are deleted.
    ASurfClass holder;
    // Starting at made.Qty() relies on the maker taking sheets from the front and adding one entry
    // for each. With five sheets and three entries made, sheets 3 and 4 are deleted.
    for (long i = made.Qty(); i < sheets.Qty(); ++i) {
        GEI_SetEntity(&holder, static_cast<ENTITY*>(sheets.Data(i)));
        GEI_Delete(&holder);
    }
    // pieces and hit run in parallel: hit[i] tells whether pieces[i] lies under the pick.
    std::vector<EntData*> pieces;
    std::vector<bool> hit;
    for (long i = 0; i < made.Qty(); ++i)
        if (auto* p = static_cast<EntData*>(made.Data(i))) {
            pieces.push_back(p);
            hit.push_back(PieceUnderPick(p, pick));
        }
    const bool anyHit = std::find(hit.begin(), hit.end(), true) != hit.end();
    if (!anyHit) {
        Alert(pieces.empty() ? 405 : 406, 402);
        for (EntData* p : pieces)
            SetAside(p);
        return;
    }
    // A split into one piece cut nothing: removing the piece under the pick would delete the
    // whole surface, so ask first, as for a curve that no boundary crosses.
    if (trimOpt == 0 && pieces.size() == 1 &&
        !SYS_AlertDialog(2, SS_Text(kDeleteWholeSurface).c_str(),
                         CURVETOOL_Text(kStr3258_Trim).c_str())) {
        SetAside(pieces[0]);
        return;
    }
    surface->DrawAllWindows(kDrawErase);
    // This list is opened and closed here, apart from InitTrimUndo. undoInit stays 0, so
    // TRIMObjectUIO does not close a list a second time.
    if (undo) undo->InitList(CURVETOOL_Text(kStr407_SplitSurface).c_str(), 1);
    std::vector<EntData*> keptHit;
    for (size_t i = 0; i < pieces.size(); ++i) {
        EntData* p = pieces[i];
        ENTU_CopyLayerFonts(surface, p);
        // If A is under the pick and B and C are not, mode 0 keeps B and C, mode 1 keeps A, and
        // mode 2 keeps all three.
        const bool keep = (trimOpt == 1 && hit[i]) || trimOpt == 2 || (trimOpt == 0 && !hit[i]);
        if (!keep) {
            SetAside(p);
            continue;
        }
        p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        p->DrawAllWindows(kDrawNormal);
        if (hit[i]) keptHit.push_back(p);
    }
    surface->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    if (undo) undo->CloseList();
    // Kept pieces under the pick become selected, after the undo list is closed. In drop mode
    // there are none, since a piece that was hit is not kept.
    if (gSelect)
        for (EntData* p : keptHit)
            gSelect->SelectOne(p, 0, 1, 0);
}

// Loop shared by the trim modes. The mode is an index into the tables below, so it must be 0, 1 or
// 2; it is also the trimOpt value each round starts from.
void TRIMObjectUIO(short mode) {
    if (!gSelect || !thelist) return;
    static constexpr short kSelectPrompt[3] = {3033, 3034, 3035};
    static constexpr short kCursor[3] = {61, 62, 56};
    static constexpr short kPrompt[3] = {410, 411, 412};
    static short (*const kHook[3])(short) = {RelimitOptions, TrimOptions, PenOptions};
    if (ENTSEL_GetFlagCount(1) == 0) {
        CURVETOOL_Prompt(1, kSelectPrompt[mode]);
        gSelect->GetSelect(gSelect->filter, 1, false);
        // Leaving here is fine because no filter, hook or cursor has been changed yet. After this
        // point the function has to run through to its end to put them back.
        if (NewOption) return;
    }
    EVT_SetLanrekCursor(kCursor[mode]);
    const SelectStruct saved = gSelect->filter;
    ENTSEL_SetMask(gSelect->filter.typeMask, 1, 3);
    ENTSEL_SetMask(gSelect->filter.typeMask, ENT_ASURF, 1);
    ENTSEL_SetMask(gSelect->filter.typeMask, ENT_SOLID, 1);
    useCurrentColor = 0;
    if (globals) globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
    // Shift adds boundaries by this mask, surfaces and solids included.
    ENTSel_UpdateLastSelect(gSelect->filter);
    gSelect->selectActive = 1;
    if (ENTSEL_GetFlagCount(1) == 0) Alert(413, 414);
    while (!NewOption) {
        trimOpt = mode;
        if (globals && globals->m_optionKey != 0 && globals->m_optionKey != -1) {
            // Still held from the last pick: the callback sees a new press.
            globals->m_optionKey += 10;
            globals->CallExecuteWhenOptionHit(1);
        } else {
            if (globals) globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
            CURVETOOL_SetOptionHook(kHook[mode]);
            CURVETOOL_Prompt(1, kPrompt[mode]);
        }
        undoInit = 0;
        if (trimOpt == 1) EVT_SetLanrekCursor(62);
        if (trimOpt == 0) EVT_SetLanrekCursor(61);
        Pt3D pick, breaks[kTrimBreaks];
        double params[kTrimBreaks];
        short n = 0;
        EntData* e = GetTrimInputs(&pick, breaks, &n, params);
        // The link check comes after the pick and before any cut, so refusing its question leaves
        // the pieces unmade.
        if (!NewOption && e && CheckTrimLinks(e, 1, mode)) {
            if (IsCurve(e))
                TrimCurve(static_cast<CurveClass*>(e), pick, breaks, n, params);
            else if (ASurfClass* s = ASURF_Cast(e))
                TRIM_SplitSurface(s, pick);
        }
        if (undoInit && undo) undo->CloseList();
        undoInit = 0;
        if (CURVETOOL_Dry()) break;
    }
    gSelect->selectActive = 0;
    if (globals) globals->SetExecuteWhenShiftHit(nullptr);
    CURVETOOL_SetOptionHook(nullptr);
    // The filter was widened to surfaces and solids for this loop; other tools get back the one
    // saved above.
    gSelect->filter = saved;
    EVT_SetLanrekCursor(38);
}

// ---- Divide

void QBTrimModify(char values[][255], unsigned char const*, unsigned char, short) {
    if (!values) return;
    double v = 0;
    // The number is read as a double and cut down: 3.7 gives 3. Text that is not a number, or a
    // value below 1, beeps and keeps the old count.
    if (std::sscanf(values[0], "%lf", &v) == 1 && v >= 1) {
        numDivides = static_cast<long>(v);
    } else {
        SYS_Beep(1);
    }
}

namespace {

void LoadDivideField() {
    char labels[1][255];
    const short id = 415;
    CURVETOOL_Labels(labels, &id, 1);
    // The field is shown as an integer, but its value is handed over as a double.
    const double v = static_cast<double>(numDivides);
    const unsigned char type = QB_INTEGER;
    QBAR_Load(1, labels, &v, &type);
}

// Cuts the curve into n pieces of equal length; the end points are marked. Each piece is broken
// off the rest between the rest's start and the next point, so a closed curve opens at its start
// instead of refusing a single cut. A curve that cannot be cut at all stays as it was.
void DivideOne(CurveClass* c, long n) {
    if (n <= 1) return;
    const double length = c->GetCurveLength(0, 1);
    std::vector<EntData*> made;
    CurveClass* rest = c;
    Pt3D start = c->CalcOnePoint(0);
    // With length 12 and n = 4, each round takes 3 off the front of the rest, which shrinks from
    // 12 to 9, 6 and 3. Only three cuts are made, and the last rest is the fourth piece.
    for (long i = 1; i < n && length >= 1e-4; ++i) {
        Pt3D at;
        double t = 0;
        if (!rest->CalcPointAtLength(length / static_cast<double>(n), &at, nullptr, &t)) break;
        Pt3D ends[2] = {start, at};
        kvoList pieces;
        rest->Break(ends, 2, &pieces);
        if (pieces.Qty() == 0) break;
        made.push_back(static_cast<EntData*>(pieces.Data(0)));
        // Only the front piece and the new rest are used; anything beyond those two is freed.
        for (long k = 2; k < pieces.Qty(); ++k)
            delete static_cast<EntData*>(pieces.Data(k));
        // Intermediate rests belong to this function and are freed once they are broken. The
        // original is not, since undo needs it.
        if (rest != c) delete rest;
        // Pointing rest back at c means nothing was left over; the loop ends and the line below it
        // adds no last piece.
        rest = pieces.Qty() > 1 ? static_cast<CurveClass*>(pieces.Data(1)) : c;
        if (rest == c) break;
        start = at;
    }
    if (rest != c) made.push_back(rest);
    // A curve too short to divide is removed; one that would not break is left alone.
    if (made.empty() && length >= 1e-4) return;
    c->DrawAllWindows(kDrawErase);
    c->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    long marked = 0;
    for (EntData* piece : made) {
        ENTU_CopyLayerFonts(c, piece);
        Insert(piece);
        Pt3D end = static_cast<CurveClass*>(piece)->CalcOnePoint(1);
        // Only the first 100 piece ends are marked for each curve.
        if (marked++ < 100) DSP_DrawMarker(&end, 1);
    }
}

} // namespace

void TRIM_DivideUIO() {
    LoadDivideField();
    QBAR_Activate(QBTrimModify, 1);
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    while (!NewOption && gSelect) {
        CURVETOOL_Prompt(1, 416);
        if (!gSelect->GetSelect(mask, 1, false) || NewOption) {
            if (CURVETOOL_Dry()) break;
            continue;
        }
        // The curves are copied out of the selection records before the first one is cut, so
        // DivideOne can change the drawing without disturbing this loop.
        std::vector<CurveClass*> curves;
        for (int32_t i = 0; i < gSelect->count; ++i)
            if (EntData* e = gSelect->records[i].entity; IsCurve(e) && e->m_flags.type != ENT_POINT)
                curves.push_back(static_cast<CurveClass*>(e));
        // One list covers the whole selection, so a single undo brings back all the curves divided
        // together.
        if (undo) undo->InitList(CURVETOOL_Text(kStr417_Divide).c_str(), 1);
        for (CurveClass* c : curves)
            DivideOne(c, numDivides);
        if (undo) undo->CloseList();
        gSelect->DeSelect(1);
        if (CURVETOOL_Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

// ---- The family

void TRIM_menu() {
    // The order matters: a row's position is the option number that TRIM_uio switches on. The
    // first three rows are run from this file, the others go to TRIM_OtherOption.
    static constexpr CurvePaletteItem kItems[] = {
        {207, 425, 426, "Simple Trim"},     {209, 429, 430, "Segment"},
        {210, 431, 432, "Divide"},          {211, 433, 434, "Corner Trim"},
        {1601, 435, 436, "Break Location"}, {142, 437, 438, "Join Curve"}};
    trim_popup = CURVETOOL_Palette(POPUP_SKINS, 10, kItems, 6);
    if (trim_popup) {
        trim_popup->SetName(CURVETOOL_Text(kStr424_Trim));
        trim_popup->SetKeyName("Trim:");
    }
    gJoinTolerance = CURVETOOL_UnitDefault(0.001, 0.01, 0.001);
}

void TRIM_uio() {
    gToolLoopRunning = 1;
    // Zero is also the fallback when there is no palette, so Simple Trim runs in that case.
    short option = 0, sub = 0;
    if (trim_popup) trim_popup->GetCurOption(&option, &sub);
    switch (option) {
    case 0:
        TRIMObjectUIO(0);
        break;
    case 1:
        // Segment is the second palette item but mode 2; mode 1 has no palette item of its own
        // here.
        TRIMObjectUIO(2);
        break;
    case 2:
        TRIM_DivideUIO();
        break;
    default:
        if (!TRIM_OtherOption(option)) EVT_NotImplementedYet();
        break;
    }
    gToolLoopRunning = 0;
}
