/*
 * Measures, draws and erases entities on the screen, and answers small questions about their
 * names, fonts, scales and bits. DrawAllWindows is the way in for display: it either paints
 * through Draw or hands the entity's window rectangle to EraseExtents, which asks for a repaint.
 * Both lean on the boxes that CalcExtents keeps in m_extents, from model box to view box to window
 * rectangle. Two lists are shared by these steps: the rubber bands now on the screen, and the
 * areas held back while an ENTU_EraseBatch lives. Until ENTU_SetInvalidRectProc has connected a
 * procedure, erasing has no effect.
 */
#include "model/entities/entutil.h"
#include "foundation/entities/drawmodes.h"
#include "model/entities/entlistextents.h"

#include "foundation/base/safemalloc.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/text.h"
#include "model/curves/acurve.h"
#include "model/curves/curvesubtypes.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entscreen.h"
#include "model/entities/entselect.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "model/views/viewscope.h"
#include "platform/system/sys_draw.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The answer of ENTU_TypeToStr for a caller without a buffer. The next such call overwrites it, so
// a name that must last has to be copied.
char gTypeName[32];
ENTU_InvalidRectProc gInvalidRect = nullptr;

// The rubber bands on the screen: entities drawn in exclusive-or (modes 2 and -2 each flip one)
// with the drawing window they were drawn in. A repaint of that window wipes them and draws
// them again, so that the next exclusive-or still takes them away.
struct ShownBand {
    // Not owned, and used as the key of the record. ENTU_RedrawRubberBands reads through it, so
    // the record must be gone before the entity is.
    EntData const* ent;
    short window;
};
// Holds at most one record per entity, since FlipBand removes an existing record instead of adding
// a second.
std::vector<ShownBand> gBands;

std::vector<ShownBand>::iterator FindBand(EntData const* ent) {
    return std::find_if(gBands.begin(), gBands.end(),
                        [ent](ShownBand const& b) { return b.ent == ent; });
}

// Mirrors what exclusive-or does on the screen: the first draw shows the band and adds the record,
// the second wipes it and takes the record out. The window is stored but not compared, so a second
// flip from another window also removes the record.
void FlipBand(EntData const* ent, short window) {
    const auto at = FindBand(ent);
    if (at != gBands.end())
        gBands.erase(at);
    else
        gBands.push_back({ent, window});
}

void DropBand(EntData const* ent) {
    const auto at = FindBand(ent);
    if (at != gBands.end()) gBands.erase(at);
}

// The areas an erase batch holds back, one per window: right below left is the whole window,
// as for SYS_InvalidRect.
struct HeldArea {
    short window;
    // While any is false the four sides mean nothing: the entry just tells that the window's first
    // rectangle has already been sent. With whole set they are ignored as well.
    bool any = false, whole = false;
    short left = 0, top = 0, right = 0, bottom = 0;
};
// Depth of nested batches. Areas are held while it is above zero and go out when the outermost
// batch ends.
int gEraseBatches = 0;
std::vector<HeldArea> gHeld;

// Through the platform layer's SYS_InvalidRect, once the shell has connected it.
void InvalidateArea(short window, short left, short top, short right, short bottom) {
    if (!gInvalidRect) return;
    if (gEraseBatches == 0) {
        gInvalidRect(window, left, top, right, bottom);
        return;
    }
    auto at = std::find_if(gHeld.begin(), gHeld.end(),
                           [window](HeldArea const& a) { return a.window == window; });
    if (at == gHeld.end()) {
        // The first area of a window in a batch goes out at once, and the entry made here holds
        // back those that follow. Three erases in one window thus give two calls: the first
        // directly, then the union of the other two at the end of the batch.
        gHeld.push_back({window});
        gInvalidRect(window, left, top, right, bottom);
        return;
    }
    HeldArea& a = *at;
    if (a.whole) return;
    // Must come before the merging below: the corners 0, 0, -1, -1 taken as a plain rectangle
    // would add almost nothing to the union instead of the whole window.
    if (right < left) {
        a.whole = a.any = true;
        return;
    }
    // Only left and right carry the whole-window meaning, so top and bottom may arrive in either
    // order and are sorted before they are merged.
    const short t = std::min(top, bottom), b = std::max(top, bottom);
    // The first held rectangle replaces the zeros of a new entry. Merged with them, it would
    // stretch to the window's corner at 0, 0.
    if (!a.any) {
        a.any = true;
        a.left = left, a.top = t, a.right = right, a.bottom = b;
        return;
    }
    a.left = std::min(a.left, left);
    a.top = std::min(a.top, t);
    a.right = std::max(a.right, right);
    a.bottom = std::max(a.bottom, b);
}

short CurrentWindow() {
    return globals ? globals->m_curWindow : -1;
}

// The nearest whole number, halves away from zero, held to the range of a short.
short ToShort(double v) {
    if (std::fabs(v) < 32768.0) {
        // Within the range the truncation is exact and so is the part it drops: the same
        // rounding as std::round without the library call (the window rectangle of every shown
        // entity passes here).
        int whole = static_cast<int>(v);
        // For 2.5 whole is 2 and rest 0.5, which gives 3; for -2.5 they are -2 and -0.5, which
        // gives -3.
        const double rest = v - whole;
        if (rest >= 0.5)
            ++whole;
        else if (rest <= -0.5)
            --whole;
        // The clamp is still needed here: 32767.6 passes the range test but rounds up to 32768,
        // one more than a short holds.
        return static_cast<short>(std::clamp(whole, -32768, 32767));
    }
    return static_cast<short>(std::clamp(std::round(v), -32768.0, 32767.0));
}

// Takes view coordinates, not model ones. Without a current view x and y are rounded and used as
// window coordinates directly.
void ToWindow(Pt3D const& v, short* wx, short* wy) {
    if (curview) {
        curview->ViewToWin(v.x, v.y, v.z, wx, wy);
        return;
    }
    *wx = ToShort(v.x);
    *wy = ToShort(v.y);
}

// Subtype matters for surfaces, points, lines, circles and the two spline-like curve kinds; the
// other types ignore it. A circle of subtype 5 is named an arc, one of subtype 0 a circle.
unsigned TypeStringId(short type, short subtype) {
    switch (type) {
    case 1:
        return kStr3616_Object;
    case ENT_SURF:
        return subtype == SurfClass::kPlane         ? kStr3864_Plane
               : subtype == SurfClass::kSketchTriad ? kStr4962_SketchAxes
                                                    : kStr3611_Surface;
    case ENT_MESH:
        return kStr3622_Mesh;
    case ENT_SOLID:
        return kStr3621_Solid;
    case ENT_TEXT:
        return kStr3624_Text;
    case ENT_OLDDIMEN:
    case ENT_DIMEN:
        return kStr3625_Dimension;
    case ENT_POLY:
        return kStr3623_Polygon;
    case ENT_POINT:
        switch (subtype) {
        case 0:
            return kStr3642_Point;
        case 20:
            return kStr3641_IntersectionPoints;
        case 21:
            return kStr3640_PointsAlongCurve;
        case 53:
            return kStr5474_Point;
        default:
            return kStr3643_Point;
        }
    case ENT_LINE:
        return subtype == kLineConstruction ? kStr5699_ConstructionLine : kStr3617_Line;
    case ENT_CIRCLE:
        switch (subtype) {
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
            return kStr3638_Arc;
        default:
            return kStr3639_Circle;
        }
    case ENT_CONIC:
        return kStr3618_Conic;
    case ENT_SPLINE:
        return kStr3619_Spline;
    case ENT_ELLIPSE:
        return kStr3620_Ellipse;
    case ENT_ASURF:
        return kStr3612_Surface;
    case ENT_ACURVE:
        return subtype == ACURVE_HELIX   ? kStr3637_Helix
               : subtype == ACURVE_NURBS ? kStr2171_NURBCurve
                                         : kStr3636_Curve;
    case ENT_BSPL:
        return subtype == kBSplBezierChain || subtype == kBSplHandles ? kStr399_BezierSpline
               : subtype == kBSplControlPoints                        ? kStr2171_NURBCurve
                                                                      : kStr3630_BSpline;
    case ENT_GENERIC:
        return kStr3631_UnknownObject;
    case ENT_SYMBOL:
        return kStr3613_Symbol;
    case ENT_GROUP:
        return kStr3626_Group;
    case ENT_VIEW:
        return kStr3627_View;
    case ENT_CPLANE:
        return kStr3628_WorkPlane;
    case ENT_LIGHT:
        return kStr3629_Light;
    case ENT_PICT:
        return kStr3615_Picture;
    case ENT_SOUND:
        return kStr3614_Sound;
    case ENT_AUXVIEW:
        return kStr3610_DrawingView;
    case ENT_RENDERPROPS:
        return kStr3633_RenderProperties;
    case ENT_MODELRENDERPROPS:
        return kStr3634_ModelRenderProperties;
    case ENT_DECAL:
        return kStr3632_Decal;
    case ENT_HATCH:
        return kStr3635_Hatch;
    case ENT_ATTRIBUTE:
        return kStr4696_Attribute;
    default:
        return kStr3609_Solid;
    }
}

// Draws count points from the array as consecutive pairs (0-1, 2-3, ...). Each pair goes
// through a copy: the 2D path turns the points it draws into view coordinates.
void DrawPairs(Pt3D const* pts, long count, pwLineFont* pen) {
    // The test on i + 1 leaves an unpaired last point undrawn: 5 points give the segments 0-1 and
    // 2-3.
    for (long i = 0; i + 1 < count; i += 2) {
        Pt3D pair[2] = {pts[i], pts[i + 1]};
        DSP_DrawLine(2, pair, pen, 2);
    }
}

// How far the drawn image may reach outside the entity's window rectangle, in pixels. A pen width
// above 1 is already in pixels, a negative one has to be converted, and from 0 to 1 no margin is
// needed. Arrow heads count with twice their length and width, and the largest of these values
// wins.
short PixelMargin(EntData* ent) {
    pwLineFont const& pen = ent->m_flags.pen;
    const float width = pen.GetWidth();
    short w = 0;
    if (width > 1.0f)
        w = static_cast<short>(width);
    else if (width < 0.0f)
        w = DSP_WidthToPixelWidth(width);
    if (pen.QryShowArrowStart() || pen.QryShowArrowEnd()) {
        w = std::max<short>(w, DSP_WidthToPixelWidth(2.0 * pen.GetArrowLength()));
        w = std::max<short>(w, DSP_WidthToPixelWidth(2.0 * pen.GetArrowWidth()));
    }
    return w;
}

// Adds in int and then clamps, so that 32767 + 5 stays 32767 instead of wrapping round to a
// negative coordinate.
short GrowShort(short v, int d) {
    return static_cast<short>(std::clamp(int(v) + d, -32768, 32767));
}

} // namespace

// ---- extents, hit test and drawing members of EntData ----

void EntData::CalcExtents(short what) {
    // The bits of what select the work: 1 or 2 rebuilds the model box, and any of 1, 2 or 4 the
    // view box. The window rectangle is made anew on every call. An entity owned by a drawing view
    // is measured in that view, unless the current view already belongs to one; hence the scope
    // object, which must live until the end of the function.
    ViewClass* view = nullptr;
    if (m_flags.ownerViewId != 0 && !(curview && curview->auxView))
        view = AUXVIEW_GetViewClass(this);
    CurrentViewScope scope(view);

    if (!m_extents) {
        void* block = ENTU_TakeExtentsBlock();
        if (!block) return;
        m_extents = new (block) EntExtents();
        // A new block holds no boxes yet. 17 has bit 1 set, so whatever the caller asked for, the
        // model box is made next and the view box after it.
        what = 17;
    }
    if ((what & 3) || m_extents->ModelEmpty()) {
        // Starts inside out, so that the first point measured can become both ends. If there is
        // nothing to measure the box stays that way.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        GetExtents(2, &lo, &hi);
        // Asking for the extents may regenerate the entity, which gives its block back.
        if (!m_extents) {
            void* block = ENTU_TakeExtentsBlock();
            if (!block) return;
            m_extents = new (block) EntExtents();
            what = 17;
        }
        m_extents->modelMin = lo;
        m_extents->modelMax = hi;
        if (globals) globals->m_extValid = 0;
        // A new model box needs its view box.
        what |= 4;
    }
    EntExtents& x = *m_extents;
    if (what & 7) {
        if (m_flags.ownerViewId == 0) ENTLIST_NoteViewBox(curview);
        // An empty box is written inside out again rather than transformed, so that its huge
        // corners are not turned into what looks like a real box.
        if (x.ModelEmpty()) {
            x.viewMin = Pt3D(1e12, 1e12, 1e12);
            x.viewMax = Pt3D(-1e12, -1e12, -1e12);
        } else {
            DSP_BoxViewExtents(x.modelMin, x.modelMax, &x.viewMin, &x.viewMax);
        }
    }
    short ax, ay, bx, by;
    ToWindow(x.viewMin, &ax, &ay);
    ToWindow(x.viewMax, &bx, &by);
    // The way from view to window may flip an axis, so the two corners are sorted. CursorSelect
    // and EraseExtents rely on the order left, top, right, bottom.
    x.winRect[0] = std::min(ax, bx);
    x.winRect[1] = std::min(ay, by);
    x.winRect[2] = std::max(ax, bx);
    x.winRect[3] = std::max(ay, by);
    UpdateBBoxExtents();
}

// Takes in the display points when there are any. The defining points count as well when they are
// shown, since they can lie off the curve, and they stand in when no display points exist.
void EntData::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    const bool hasDisplay = m_dpts && m_numDPts > 0;
    if ((m_flags.displayBits & ENT_SHOW_POINTS) || !hasDisplay)
        V3GetDExtents(m_pts, NumDefPts, 0, mode, min, max);
    if (hasDisplay && m_dptKind == 5) {
        // A display list: its polylines' points, not their headers nor the unused room.
        const long lines = static_cast<long>(m_dpts[0].x);
        // Cell 0 holds the number of polylines in x, then each polyline has a header cell with its
        // point count in x and its points behind it. With a count of 3 in cell 1, the points are
        // cells 2 to 4 and the next header is cell 5.
        long at = 1;
        for (long l = 0; l < lines && at < m_numDPts; ++l) {
            const long n = static_cast<long>(m_dpts[at].x);
            ++at;
            // A count that is negative or runs past the stored cells ends the walk, so the reading
            // stays inside m_dpts; the polylines before it are still counted.
            if (n < 0 || n > m_numDPts - at) break;
            V3GetSExtents(m_dpts + at, n, 0, mode, min, max);
            at += n;
        }
    } else if (hasDisplay) {
        V3GetSExtents(m_dpts, m_numDPts, 0, mode, min, max);
    }
}

// A test against rectangles, not against the curve itself: a hit means the cursor is near the
// entity's box. The tolerance is the full width of the pick area, so half of it is added on each
// side; a tolerance of 7 gives 3, and a box from 10 to 20 is hit from 7 to 23.
short EntData::CursorSelect(short x, short y, short tolerance) {
    if (!m_extents) CalcExtents(17);
    if (!m_extents) return 0;
    // Comes before winRect is read, here as in EraseExtents, because the rectangles depend on the
    // view as well as on the entity.
    ENTLIST_UpdateWindowExtents(0);
    const int h = tolerance / 2;
    auto inside = [&](short const* r) {
        return r[0] - h <= x && x <= r[2] + h && r[1] - h <= y && y <= r[3] + h;
    };
    // An entity without geometry has no area to hit.
    if (!m_extents->ModelEmpty() && inside(m_extents->winRect)) return 1;
    // A second chance through the entity's bounding box, which also lets an entity with an empty
    // model box be picked.
    if (HasBBox() && inside(BBox().winRect)) return 1;
    return 0;
}

void EntData::DrawAllWindows(short mode) {
    m_flags.redrawMark = 1;
    // Mode 20 is a normal draw that skips the test below, so the entity is painted directly even
    // in a shaded view. There, mode 5 and the listed types otherwise get a repaint instead of
    // being drawn.
    if (mode == 20) {
        mode = 1;
    } else if (!RENDER_IsWireframe(RenderOptions.renderMode)) {
        const int32_t t = m_flags.type;
        if (mode == 5 || t == ENT_MESH || t == ENT_SOLID || t == ENT_ASURF || t == ENT_SYMBOL ||
            t == ENT_AUXVIEW) {
            DropBand(this);
            EraseExtents(this);
            return;
        }
    }
    // Drawn or erased for good, an entity is no rubber band any more.
    if (mode == 2 || mode == -2)
        FlipBand(this, CurrentWindow());
    else
        DropBand(this);
    // With sub-objects selected the whole entity must not look selected. Clearing the flag keeps
    // Draw from turning mode 1 into the highlight mode 10, while the markers still appear because
    // they depend on m_numSelectPIds. The flag is put back below.
    const unsigned char selected = m_flags.selected;
    if (m_numSelectPIds > 0) m_flags.selected = 0;
    // Modes 0 and 5 paint nothing themselves: the area is invalidated and the repaint decides what
    // is seen there.
    if (mode == 0 || mode == 5) {
        EraseExtents(this);
    } else {
        Draw(mode);
        // Painting the background over the old image also wipes what crosses it: the area
        // is repainted.
        if (mode == 4) EraseExtents(this);
    }
    m_flags.selected = selected;
}

namespace {

// The room a curve's screen points are made in, kept from one draw to the next.
std::vector<Pt3D>& ScreenPoints() {
    // One buffer for all curves. Its points last until the next curve is drawn, so no caller may
    // keep them.
    static std::vector<Pt3D> points;
    return points;
}

} // namespace

// Picks the source of the points first: defining points when there are no display points,
// otherwise the display points by their kind. Kind 5 is a display list, kinds 2 and 6 are separate
// segments, kind 1 is a polyline. The decorations come last, so that they lie on top of the
// entity.
void EntData::Draw(short mode) {
    const short dm = (m_flags.selected && mode == 1) ? 10 : (mode == 4 ? 0 : mode);
    ENTU_SetColor(this, dm, nullptr);
    pwLineFont* pen = &m_flags.pen;

    // Points and lines are drawn from their defining points, so they alone do not ask for display
    // points here.
    if ((!m_dpts || m_numDPts <= 0) && m_flags.type != ENT_POINT && m_flags.type != ENT_LINE)
        CalcDisplayPts(2, 0);

    // The shared point buffer is used when it exists and the points fit; otherwise the lambda
    // falls back on a local vector, which must outlive the drawing calls below.
    long capacity = globals && globals->m_ptBuf ? globals->m_ptBufSize : 0;
    std::vector<Pt3D> local;
    auto buffer = [&](long n) -> Pt3D* {
        if (capacity > 0 && n <= capacity) return globals->m_ptBuf;
        local.resize(static_cast<size_t>(n));
        return local.data();
    };

    if (!m_dpts || m_numDPts <= 0) {
        if (m_pts && NumDefPts > 0) {
            if (m_flags.type == ENT_LINE && m_flags.subtype == ENT_SUB_LINE_SEGMENTS) {
                DrawPairs(m_pts, NumDefPts, pen);
            } else {
                long n = capacity > 0 ? std::min<long>(NumDefPts, capacity) : NumDefPts;
                // The 3D path is given the entity's own points. The 2D path changes the points it
                // draws, so it works on a copy and m_pts keeps its model coordinates.
                if (globals && globals->m_draw3D) {
                    DSP_DrawLine(n, m_pts, pen, 2);
                } else {
                    Pt3D* b = buffer(n);
                    std::copy(m_pts, m_pts + n, b);
                    DSP_DrawLine(n, b, pen, 2);
                }
            }
        }
    } else if (m_dptKind == 5) {
        DSP_DrawDisplayList(5, m_dpts, m_numDPts);
    } else if (m_dptKind == 2 || m_dptKind == 6) {
        Pt3D seg[2];
        for (long i = 0; i + 1 < m_numDPts; i += 2) {
            seg[0] = Pt3D(m_dpts[i]);
            seg[1] = Pt3D(m_dpts[i + 1]);
            DSP_DrawLine(2, seg, pen, 2);
        }
    } else if (m_dptKind == 1 && ENT_ScreenPoints(this, ScreenPoints())) {
        // The polyline cut by the view's pixel size.
        std::vector<Pt3D>& screen = ScreenPoints();
        DSP_DrawLine(long(screen.size()), screen.data(), pen, 2);
    } else if (capacity == 0 || m_numDPts < capacity) {
        Pt3D* b = buffer(m_numDPts);
        for (long i = 0; i < m_numDPts; ++i)
            b[i] = Pt3D(m_dpts[i]);
        if (m_dptKind == 1) DSP_DrawLine(m_numDPts, b, pen, 2);
    } else {
        // Too many points for the shared buffer: the polyline goes out one segment at a time, 0-1,
        // 1-2, 2-3. The step is 1, unlike the pairs above, because neighbouring segments share a
        // point.
        Pt3D seg[2];
        for (long i = 0; i + 1 < m_numDPts; ++i) {
            seg[0] = Pt3D(m_dpts[i]);
            seg[1] = Pt3D(m_dpts[i + 1]);
            DSP_DrawLine(2, seg, pen, 2);
        }
    }

    ENTU_DrawDecorations(this, dm);
}

void ENTU_DrawDecorations(EntData* ent, short dm) {
    if (ent->m_flags.displayBits & ENT_SHOW_POINTS) ent->Hilite(2, dm);
    // The ends are marked only when selection is not already shown by colour, and only for an
    // entity with groupKind 0.
    if (!PREFS_DisplayPrefs().m_selectByColor && (dm == 10 || dm == -10 || ent->m_flags.selected) &&
        ent->m_flags.groupKind == 0)
        ENTSEL_DrawEnds(ent, dm);
    if (ent->m_numSelectPIds > 0) ENTU_DrawSelectMarkers(ent, dm);
}

// Adds the selection marks without drawing the entity. Unlike ENTU_DrawDecorations it needs the
// selected flag even for the sub-object markers, and it leaves out the defining points.
void ENTU_DrawSelectionMarks(EntData* ent) {
    if (!ent || !ent->m_flags.selected) return;
    if (!PREFS_DisplayPrefs().m_selectByColor && ent->m_flags.groupKind == 0)
        ENTSEL_DrawEnds(ent, kDrawHighlight);
    if (ent->m_numSelectPIds > 0) ENTU_DrawSelectMarkers(ent, kDrawHighlight);
}

// ---- drawing helpers ----

void ENTU_RedrawRubberBands(short window) {
    // Walks a copy, so a change to gBands while an entity draws cannot upset the loop.
    const std::vector<ShownBand> shown = gBands;
    for (ShownBand const& b : shown) {
        if (b.window != window) continue;
        auto* ent = const_cast<EntData*>(b.ent);
        const unsigned char selected = ent->m_flags.selected;
        if (ent->m_numSelectPIds > 0) ent->m_flags.selected = 0;
        // Calls Draw and not DrawAllWindows, which would flip the record out of gBands although
        // the band is on the screen again.
        ent->Draw(2);
        ent->m_flags.selected = selected;
    }
}

void ENTU_ForgetRubberBand(EntData const* ent) {
    DropBand(ent);
}

void ENTU_SetInvalidRectProc(ENTU_InvalidRectProc proc) {
    gInvalidRect = proc;
}

ENTU_EraseBatch::ENTU_EraseBatch() {
    ++gEraseBatches;
}

ENTU_EraseBatch::~ENTU_EraseBatch() {
    // An inner batch just lowers the depth; the areas stay held for the outermost one.
    if (--gEraseBatches > 0) return;
    std::vector<HeldArea> held;
    // The list is emptied before anything is sent, so areas reported during the calls below do not
    // disturb the loop or linger into the next batch.
    held.swap(gHeld);
    for (HeldArea const& a : held)
        if (a.any && gInvalidRect)
            gInvalidRect(a.window, a.whole ? 0 : a.left, a.whole ? 0 : a.top,
                         a.whole ? -1 : a.right, a.whole ? -1 : a.bottom);
}

// Paints nothing itself but marks the entity's window area for repaint. In a shaded view that is
// the whole window; in wireframe it is the rectangle widened by the pen and a fixed margin.
void EraseExtents(EntData* ent) {
    if (!ent) return;
    if (!ent->m_extents) ent->CalcExtents(17);
    if (!ent->m_extents) return;
    ENTLIST_UpdateWindowExtents(0);
    const short window = CurrentWindow();
    if (!RENDER_IsWireframe(RenderOptions.renderMode)) {
        InvalidateArea(window, 0, 0, -1, -1);
        return;
    }
    short r[4];
    // Curvature and direction marks can reach well outside the entity's box, so the whole view
    // rectangle is taken.
    if ((ent->m_flags.displayBits & (ENT_SHOW_CURVATURE | ENT_SHOW_DIRECTION)) && curview) {
        curview->WinRect(r);
    } else {
        const short w = PixelMargin(ent);
        short const* e = ent->m_extents->winRect;
        r[0] = GrowShort(e[0], -w);
        r[1] = GrowShort(e[1], -w);
        r[2] = GrowShort(e[2], w);
        r[3] = GrowShort(e[3], w);
        // A rectangle 100, 50, 300, 150 with a plain pen of width 3 grows to 97, 47, 303, 153 and
        // then by 5 to 92, 42, 308, 158. For a text a fifth of the height is added, 106 / 5 = 21,
        // so the second step is 26 and gives 71, 21, 329, 179.
        int m = (ent->m_flags.displayBits & ENT_SHOW_POINTS) ? 10 : 5;
        if (ent->m_flags.type == ENT_TEXT || ent->m_flags.type == ENT_DIMEN)
            m += (int(r[3]) - int(r[1])) / 5;
        r[0] = GrowShort(r[0], -m);
        r[1] = GrowShort(r[1], -m);
        r[2] = GrowShort(r[2], m);
        r[3] = GrowShort(r[3], m);
    }
    if (r[0] < 0) r[0] = 0;
    if (r[1] < 0) r[1] = 0;
    InvalidateArea(window, r[0], r[1], r[2], r[3]);
}

void ENTU_SetLineWidth(EntData* ent, short mode) {
    if (!prefs || !ent) return;
    short penMode = 1;
    if (mode == 0 || mode == 4)
        penMode = 0;
    else if (mode == 2 || mode == -2)
        penMode = mode;
    // A positive width is in pixels and is cut to a whole number of at least 1: 2.7 gives 2, and
    // 0.4 gives 1. Zero or a negative width is converted, or drawn 1 pixel wide when printing or
    // with thin lines.
    const float w = ent->m_flags.pen.GetWidth();
    short pixels;
    if (w > 0.0f)
        pixels = std::max<short>(1, static_cast<short>(std::min(w, 32767.0f)));
    else if ((globals && globals->m_printing) || RenderOptions.thinLines)
        pixels = 1;
    else
        pixels = DSP_WidthToPixelWidth(w);
    const short extra = prefs->m_select ? prefs->m_select->m_selectSize : 0;
    if (mode == 10) pixels = GrowShort(pixels, extra);
    // An erase must cover the widest image that may be there, the highlighted one, and some more.
    // With 2 pixels and an extra of 1 the highlight is 3 wide and the erase 7.
    if ((mode == 0 || mode == 4) && !RENDER_IsWireframe(RenderOptions.renderMode))
        pixels = GrowShort(pixels, extra + 4);
    if (globals && globals->m_draw3D)
        SYS_3D_SetLineWidth(pixels);
    else
        G2D_pendrawmode(penMode, pixels, 1);
}

// Sets the pen width and the colour together. A colour passed in replaces the pen's, but in the
// modes that use the layer colour a layer set to impose its own still wins. Does nothing before
// the layer list and the preferences exist.
void ENTU_SetColor(EntData* ent, short mode, RGB8 const* rgb) {
    if (!layerlist || !prefs || !ent) return;
    RGB8 colour = rgb ? *rgb : ent->m_flags.pen.GetRGB();
    ENTU_SetLineWidth(ent, mode);
    auto layerColour = [&] {
        const unsigned short layer = ent->m_flags.layerId;
        if (layerlist->IsUseColor(layer)) layerlist->GetColor(layer, colour);
    };
    switch (mode) {
    case 1:
    case -10:
    case 100:
    case 3:
    case 2:
    case -2:
        layerColour();
        break;
    case 0:
    case 4:
        // Erasing means painting in the background colour, taken as white while there are no
        // colour preferences.
        colour = prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
        break;
    case 10:
        if (PREFS_DisplayPrefs().m_selectByColor)
            colour = PREFS_SelectColor();
        else
            layerColour();
        break;
    default:
        break;
    }
    if (cp) cp->EntInWorkPlaneColor(ent, colour);
    // White lines would not show on paper, so printing replaces them with colour 0.
    if (globals && globals->m_printing && colour == RGB8(255, 255, 255))
        G2D_setcolor(0);
    else
        G2D_setRGBcolor(colour);
}

double ENTU_AdjustAuxViewWidth(EntData* ent, double width) {
    return ent ? ent->m_flags.pen.GetWidth() : width;
}

// The first record decides for the whole list: if it is not a point nothing is drawn, and the
// kinds of the others are not looked at.
void ENTU_DrawSelectMarkers(EntData* ent, short mode) {
    if (!ent || ent->m_numSelectPIds <= 0 || !ent->SelectPIds() ||
        ent->SelectPIds()[0].kind != ENT_PID_POINT)
        return;
    // For a mesh the ids index its vertices, for other entities their defining points. An id out
    // of range is skipped, so an outdated selection does no more than lose its marker.
    auto* mesh = ent->m_flags.type == ENT_MESH ? dynamic_cast<MeshClass*>(ent) : nullptr;
    for (int32_t k = 0; k < ent->m_numSelectPIds; ++k) {
        const long i = ent->SelectPIds()[k].id;
        Pt3D p;
        if (mesh) {
            if (i < 0 || i >= static_cast<long>(mesh->m_vertices.size())) continue;
            p = Pt3D(mesh->m_vertices[static_cast<size_t>(i)]);
        } else {
            if (!ent->m_pts || i < 0 || i >= ent->GetNumDefPts()) continue;
            p = ent->m_pts[i];
        }
        if (mode == 1 || mode == 2 || mode == -2 || mode == 10) {
            G2D_setRGBcolor(PREFS_SelectColor());
            if (curview) {
                // Moves the marker towards the viewer by 0.75 percent of the view's depth, so that
                // the surface it lies on does not hide it. A depth of 200 gives 1.5. If the
                // direction has no length the point stays where it is.
                const double lift = 0.0075 * std::fabs(curview->viewMax.z - curview->viewMin.z);
                Pt3D d = curview->viewNorm.neg(); // towards the viewer
                if (d.normalize()) p = Pt3D(p.x + d.x * lift, p.y + d.y * lift, p.z + d.z * lift);
            }
            DSP_DrawMarker(&p, 10);
        } else if (mode == 0) {
            // Mode 0 takes a marker away by invalidating the area 4 pixels to each side of the
            // point.
            short wx = 0, wy = 0;
            if (curview)
                curview->ModToWin(p.x, p.y, p.z, &wx, &wy);
            else
                ToWindow(p, &wx, &wy);
            InvalidateArea(CurrentWindow(), GrowShort(wx, -4), GrowShort(wy, -4), GrowShort(wx, 4),
                           GrowShort(wy, 4));
        }
    }
}

// ---- names and counts ----

char* ENTU_TypeToStr(short type, short subtype, char* buf, short len, long id) {
    if (!buf || len < 1) {
        buf = gTypeName;
        len = sizeof gTypeName;
    }
    const unsigned stringId = TypeStringId(type, subtype);
    const char* text = SS ? SS->Str(stringId) : nullptr;
    const char* name = text ? text : "";
    std::strncpy(buf, name, static_cast<size_t>(len));
    // strncpy writes no terminator when the name fills the buffer, so one is set here.
    buf[len - 1] = '\0';
    if (text) SS->Release(stringId);
    if (id > 0) {
        // Counts the whole name, so a name that was cut leaves no room for a suffix. With len 32
        // and a name of 4 characters room is 32 - 5 - 2 = 25 and "_12" goes on; with len 9 it is 2
        // and the suffix is left off.
        const long room = long(len) - long(std::strlen(name) + 1) - 2;
        char suffix[24];
        const int n = std::snprintf(suffix, sizeof suffix, "_%ld", id);
        // A cut suffix would name another entity: it goes on only when it fits whole.
        if (room > 0 && n > 0 && n <= room) {
            const size_t at = std::strlen(buf);
            std::memcpy(buf + at, suffix, static_cast<size_t>(n) + 1);
            buf[len - 1] = '\0';
        }
    }
    return buf;
}

// Use the pointer returned, not buf: it can be whatever GetName answers, or static text when there
// is no buffer. A solid is asked first for the name of its history container and falls back on its
// own.
char* ENTU_GetUIName(EntData& ent, char* buf, unsigned int len) {
    const short n = static_cast<short>(std::min<unsigned>(len, 32767));
    char* name = nullptr;
    if (ent.m_flags.type == ENT_SOLID) {
        if (auto* solid = dynamic_cast<SolidClass*>(&ent))
            if (SolidClass* container = SOLIDU_GetHistoryContainer(solid, 1))
                name = container->GetName(buf, n);
    }
    if (!name) name = ent.GetName(buf, n);
    if (!name || !name[0]) {
        if (buf && len > 0) {
            std::strncpy(buf, "?????", len - 1);
            buf[len - 1] = '\0';
            return buf;
        }
        static char unknown[] = "?????";
        return unknown;
    }
    return name;
}

// Negative values of what choose a count: -1 all entities, -2 the selected ones, both including
// deleted ones; -3 those not deleted with membership 0, -4 those not deleted with any other. Zero
// and up is a layer number. Without a list the global one is counted.
long ENTU_Counts(short what, EntListClass* list) {
    if (!list) list = thelist;
    if (!list || what < -4) return 0;
    long count = 0;
    for (EntListElement* el = list->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        FlagData const& f = e->m_flags;
        switch (what) {
        case -1:
            ++count;
            break;
        case -2:
            if (f.selected) ++count;
            break;
        case -3:
            if (f.deleted == 0 && f.membership == 0) ++count;
            break;
        case -4:
            if (f.deleted == 0 && f.membership != 0) ++count;
            break;
        default:
            if (f.deleted == 0 && f.layerId == what && (f.membership == 0 || f.membership == 2))
                ++count;
            break;
        }
    }
    return count;
}

// ---- kind tests and fonts ----

short ENTU_UsesTextFonts(EntData const* ent, short* font) {
    // Only when the answer is 1 has *font been written; otherwise the caller's value stands.
    if (!ent) return 0;
    if (ent->m_flags.type == ENT_TEXT) {
        if (auto* t = dynamic_cast<TextClass const*>(ent)) {
            if (font) *font = t->GetTextType();
            return 1;
        }
    } else if (ent->m_flags.type == ENT_DIMEN) {
        if (auto* d = dynamic_cast<DimenClass const*>(ent)) {
            if (font) *font = d->GetFont();
            return 1;
        }
    }
    return 0;
}

short ENTU_UsesLineFonts(EntData* ent) {
    return ent && (ent->ClassType() == ENT_CLASS_CURVE || ent->m_flags.type == ENT_POLY);
}

short ENTU_UsesIgnoreScale(EntData* ent) {
    if (!ent) return 0;
    if (ENTU_UsesLineFonts(ent)) return 1;
    switch (ent->m_flags.type) {
    case ENT_TEXT:
    case ENT_OLDDIMEN:
    case ENT_DIMEN:
    case ENT_AUXVIEW:
    case ENT_HATCH:
        return 1;
    default:
        return 0;
    }
}

short Is3dEntity(EntData const* ent) {
    if (!ent) return 0;
    switch (ent->m_flags.type) {
    case 2:
    case 3:
    case 4:
    case 11:
    case 15:
    case 20:
    case 32:
        return 1;
    default:
        return 0;
    }
}

long ENTU_UpdateUsedFonts() {
    const short textFont = globals ? globals->TextFontType() : 0;
    for (short i = 1; i < gFontTable.Qty(); ++i) {
        FontEntry& e = gFontTable[i];
        // Starts the marks afresh. The current text and dimension fonts count as used even if no
        // entity has them yet. Entry 0 of the table is left alone.
        e.used = (e.fontId == textFont || e.fontId == gDimenData.fontId) ? 1 : 0;
    }
    // Run after every command: a drawing that never held a text or a dimension is not walked.
    if (!thelist || (!thelist->MayHold(ENT_TEXT) && !thelist->MayHold(ENT_DIMEN))) return 0;
    long count = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        short font = 0;
        // The kind first: it is read from the entity, the state check is a call per entity.
        if (!e || !ENTU_UsesTextFonts(e, &font) || !e->CheckFlags()) continue;
        for (short i = 1; i < gFontTable.Qty(); ++i) {
            if (gFontTable[i].fontId == font) {
                gFontTable[i].used = 1;
                break;
            }
        }
        // Counts texts and dimensions, not fonts: two texts in one font give 2.
        ++count;
    }
    return count;
}

// ---- scales of drawing views ----

bool ENTU_CalcScaleRatio(double& ratio, double a, double b) {
    // A ratio is written but false returned when the two scales are practically equal, so the
    // answer tells whether there is anything to do. 2 and 4 give ratio 2 and true; 2 and 2 give 1
    // and false. When a is too small to divide by, ratio is left untouched.
    if (a <= 1e-6) return false;
    ratio = b > 1e-6 ? b / a : a;
    return std::fabs(1.0 - ratio) > 1e-8;
}

double ENTU_CalcBaseScale(AuxViewClass* view) {
    if (!view && globals) view = globals->m_activeAuxView;
    return view ? view->Scale() : 1.0;
}

double ENTU_GetBaseScale(EntData const* ent, AuxViewClass* view) {
    // Entities of the model itself, and those marked to ignore the view scale, count as scale 1.
    // For the rest a null view means the active drawing view, through ENTU_CalcBaseScale.
    if (!ent || ent->m_flags.ownerViewId == 0 ||
        ent->m_flags.ChkBitFlag(ENT_BIT_IGNORE_VIEW_SCALE, 1))
        return 1.0;
    return ENTU_CalcBaseScale(view);
}

long ENTU_ApplyInverseScale(long viewId, double a, double b) {
    if (!thelist) return 0;
    double ratio = 0.0;
    if (!ENTU_CalcScaleRatio(ratio, a, b)) return 0;
    long count = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || e->m_flags.ownerViewId != viewId ||
            e->m_flags.ChkBitFlag(ENT_BIT_IGNORE_VIEW_SCALE, 1))
            continue;
        // Only entities that report a change are regenerated and counted.
        if (e->ApplyInverseScale(ratio, 0)) {
            e->Regen();
            ++count;
        }
    }
    return count;
}

// ---- copies, geometry and bits ----

void ENTU_CopyLayerFonts(EntData const* from, EntData* to) {
    if (!from || !to) return;
    FlagData const& f = from->m_flags;
    FlagData& t = to->m_flags;
    // Works one way: a construction line makes the target one too, but an ordinary line does not
    // turn a construction line back.
    if (f.type == ENT_LINE && t.type == ENT_LINE && f.subtype == ENT_SUB_CONSTRUCTION)
        t.subtype = ENT_SUB_CONSTRUCTION;
    if (f.type == ENT_ASURF && t.type == ENT_ASURF) {
        auto* a = ASURF_Cast(from);
        auto* b = ASURF_Cast(to);
        if (a && b) {
            b->m_isoU = a->m_isoU;
            b->m_isoV = a->m_isoV;
            b->m_surfAnal = a->m_surfAnal; // nothing for the same object
        }
    }
    if (f.type == ENT_SOLID && t.type == ENT_SOLID) {
        auto* a = dynamic_cast<SolidClass const*>(from);
        auto* b = dynamic_cast<SolidClass*>(to);
        if (a && b) {
            b->data.DispMethod = a->data.DispMethod;
            b->data.IsoU = a->data.IsoU;
            b->data.IsoV = a->data.IsoV;
            b->data.Analysis = a->data.Analysis;
            if (a != b) b->data.FaceColors = a->data.FaceColors;
        }
    }
    to->m_transparent = from->m_transparent;
    t.resolution = f.resolution;
    t.shown = f.shown;
    t.layerId = f.layerId;
    t.displayBits = f.displayBits;
    if (t.type == ENT_POINT) {
        // A point keeps its own style kind and takes only whether the start is shown.
        const unsigned char ownStart = t.pen.GetArrowStartByte();
        // Replaces the whole pen, which is why the point's own start byte was saved first; its
        // kind bits are then joined with the source's shown bit.
        t.pen = f.pen;
        t.pen.SetArrowStartByte(static_cast<unsigned char>(
            (ownStart & PEN_ARROW_KIND) | (f.pen.GetArrowStartByte() & PEN_ARROW_SHOWN)));
    } else {
        t.pen = f.pen;
    }
}

void UpdateDirectionOfChildLightSources(EntData* ent) {
    if (!ent) return;
    kvoList children;
    LINK_GetLinks(children, ent, LINK_DIR_CHILD, LINK_AREA_LIGHT);
    bool any = false;
    for (long i = 0; i < children.Qty(); ++i) {
        auto* child = static_cast<EntData*>(children.Data(i));
        if (child && child->m_flags.type == ENT_LIGHT) {
            child->ChangeDirection();
            any = true;
        }
    }
    // One redraw after all the lights have turned, and none if the entity has no light among its
    // children.
    if (any) ent->DrawAllWindows(kDrawNormal);
}

// Tells whether p lies strictly inside the triangle a, b, c, using x and y only. Inside, p is on
// the same side of all three edges, whichever way round the corners run. With corners (0,0),
// (4,0), (0,4), the point (1,1) gives 4, 8, 4 and the answer 1; (5,5) gives 20 and -24 for the
// first two and the answer 0. A point on an edge gives 0.
short Check(Pt3D a, Pt3D b, Pt3D c, Pt3D p) {
    auto cross = [](Pt3D const& u, Pt3D const& v) { return u.x * v.y - u.y * v.x; };
    const double d1 = cross(b - a, p - a);
    const double d2 = cross(c - b, p - b);
    const double d3 = cross(a - c, p - c);
    if (d1 == 0.0 || d2 == 0.0 || d3 == 0.0) return 0;
    return (d1 > 0) == (d2 > 0) && (d2 > 0) == (d3 > 0);
}

// With value 6 and mask 3 the common bit is 2, so the answer is 1 for any bit and 0 for all. An
// empty mask answers 1 with all set and 0 without.
short ENTU_QryShortBitMask(short value, short mask, short all) {
    const unsigned short v = static_cast<unsigned short>(value),
                         m = static_cast<unsigned short>(mask);
    return all ? (v & m) == m : (v & m) != 0;
}

// A position outside 0 to 15 leaves value unchanged. The work is done unsigned so that bit 15, the
// sign, is handled like the others: setting it in 0 gives -32768.
void ENTU_SetShortBitPos(short& value, short pos, short on) {
    if (pos < 0 || pos > 15) return;
    const unsigned short bit = static_cast<unsigned short>(1u << pos);
    unsigned short v = static_cast<unsigned short>(value);
    v = on ? static_cast<unsigned short>(v | bit) : static_cast<unsigned short>(v & ~bit);
    value = static_cast<short>(v);
}

short ENTU_QryShortBitPos(short value, short pos) {
    if (pos < 0 || pos > 15) return 0;
    return (static_cast<unsigned short>(value) >> pos) & 1;
}
