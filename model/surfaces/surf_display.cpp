// The own-data surface in the views: plane stations and sketch triads, the section caps a
// clipping station puts on the solids it cuts, markers, picking, extents, the cursor, and the
// transforms and handle drags of a station.

#include "foundation/geometry/mat.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/dcmuio.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/surf.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_section3d.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The Shift snap of a side-handle rotation counts drag events.
int gShiftEvents = 0;
// The clip planes Draw switched off around the plane itself.
bool gSavedClip[6] = {};

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}

// The model length of planeWidth pixels in the current view.
double PixelLength() {
    if (!curview) return 1.0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    curview->WinToView(short(0), short(0), &x0, &y0, &z0);
    curview->WinToView(short(0), planeWidth, &x1, &y1, &z1);
    return Pt3D(x1 - x0, y1 - y0, 0).length();
}

bool ShiftHeld() {
    const SysAppStateRefs* st = SYS_AppState();
    return st && st->shiftKey && *st->shiftKey > 0;
}

// The selection's records: during a drag the tool clears the selected bytes of what it moves.
long SelectedCount() {
    return ENTSEL_Current() ? ENTSEL_Current()->count : 0;
}

// A sized station has nine points, a triad three; only a damaged file gives fewer.
bool SizedPoints(SurfClass const* s) {
    return s->m_pts && s->NumDefPts >= 9;
}

short RenderMethod() {
    return short(RenderOptions.renderMode);
}

} // namespace

void SurfClass::_Draw(double h) {
    Pt3D sq[5];
    SurfGetPlaneCornerPts(this, sq, 1.0);
    // Corners 0 and 2 are opposite, so their mean is the centre. The fifth point is a copy of the
    // first and is scaled the same way, which keeps the outline closed.
    const Pt3D c = (sq[0] + sq[2]) / 2;
    for (Pt3D& p : sq)
        p = c + (p - c) * h;
    // Mode 1 sets no colour here, so whatever the caller made current fills the square. The other
    // modes turn bytes into fractions: 51 becomes 51 / 255 = 0.2.
    if (sectionColorMode != 1) {
        RGB8 col(0, 0, 0);
        if (sectionColorMode > 2)
            col = sectionColor;
        else if (sectionColorMode == 2)
            col = Color();
        SYS_3DColor3f(col.red / 255.0f, col.green / 255.0f, col.blue / 255.0f);
    }
    SYS_3DCapQuad(Unit(normal), sq);
}

void SurfClass::drawSlice(SolidClass* solid, short) {
    // Only a station this repaint gave a clip plane has one to cap with.
    if (!solid || clipIndex < 0 || clipIndex > 5) return;
    Sys3DSectionState saved;
    // Once this succeeds, every path must reach SYS_3DSectionEnd with the same saved state. A
    // failed begin returns without it.
    if (!SYS_3DSectionBegin(short(clipIndex), &saved)) return;
    // The solid is drawn twice, once for each counting pass, and each pass has to be set up before
    // its draw. The fill comes after both, as it works from what they counted.
    SYS_3DSectionCount(1);
    solid->Draw(33);
    SYS_3DSectionCount(2);
    solid->Draw(33);
    SYS_3DSectionFill(saved);
    SYS_3DColor3f(1, 0, 1);
    SYS_3DSetRenderMethod(RenderMethod());
    SYS_ZMask(1);
    // The solid draws the cap in its colour (the selection colour when selected) unless the
    // station names its own.
    solid->DrawSlice(1, this);
    SYS_3DSectionEnd(saved);
}

void SurfClass::_drawPlane(short mode) {
    if (!SizedPoints(this)) return;
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0);
    SYS_UseSPTransparencyFactor();
    short cm = mode;
    // A selected station takes colour mode 10 in place of the caller's mode, and the selection's
    // transparency. The value 2 is a case of its own further down: it goes back to the station's
    // transparency and pen colour.
    if (m_flags.selected) {
        SYS_UseSelectTransparencyFactor();
        cm = 10;
    }
    ENTU_SetColor(this, cm, nullptr);
    RGB8 pushed;
    G2D_pushRGBcolor(&pushed);
    if (m_flags.selected == 2) {
        SYS_UseSPTransparencyFactor();
        G2D_setRGBcolor(Color());
    }
    // The sign tells which way the normal points along the view's depth direction. A positive
    // value draws at wire depth 2 and leaves 3 behind; otherwise only a selected station changes
    // it, drawing at 3 and leaving 2.
    const double s = Dot(RND_GetDepth(2), normal);
    if (s > 0)
        RND_SetWireDepth(2, RenderMethod(), nullptr, 1);
    else if (m_flags.selected)
        RND_SetWireDepth(3, RenderMethod(), nullptr, 1);
    // The outline and cross lines lie in the same plane as the filled square, so fragments of
    // equal depth have to pass the test. The previous function is kept and put back at the end.
    const int func = SYS_3DDepthFuncLEqual();
    Pt3D quad[4] = {m_pts[1], m_pts[2], m_pts[3], m_pts[4]};
    SYS_3DCapQuad(Unit(normal), quad);
    Pt3D outline[5] = {m_pts[1], m_pts[2], m_pts[3], m_pts[4], m_pts[1]};
    DSP_DrawLine(5, outline, nullptr, 2);
    Pt3D cross1[2] = {m_pts[5], m_pts[7]}, cross2[2] = {m_pts[6], m_pts[8]};
    DSP_DrawLine(2, cross1, nullptr, 2);
    DSP_DrawLine(2, cross2, nullptr, 2);
    // The normal is a quarter of a side long: a square with sides of 40 shows one of 10.
    DSP_DrawNormal(m_pts[0], normal, 0.25 * (m_pts[2] - m_pts[1]).length(), cm);
    if (s > 0)
        RND_SetWireDepth(3, RenderMethod(), nullptr, 1);
    else if (m_flags.selected)
        RND_SetWireDepth(2, RenderMethod(), nullptr, 1);
    SYS_UseTransparencyFactor();
    SYS_3DRestoreDepthFunc(func);
    G2D_popRGBcolor();
}

// For a clipping station the order matters: the caps are drawn while the clip planes are still on,
// then all six planes are switched off so that none of them cuts the station's own picture, and at
// the end just those that were on are enabled again. Returning early from the middle would leave
// the rest of the view unclipped.
void SurfClass::Draw(short mode) {
    for (bool& b : gSavedClip)
        b = false;
    const bool clipping = IsPlane() && clipOn;
    if (clipping) {
        if (sectionColorMode != 0 && thelist) {
            // Cleared once for the station, before the first solid; the solids then run through
            // their section passes one after another.
            SYS_3DClearStencil();
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                auto* solid = dynamic_cast<SolidClass*>(el->Data());
                if (!solid || solid->m_flags.type != ENT_SOLID || !solid->CheckFlags()) continue;
                if (m_flags.selected) RND_SetWireDepth(3, RenderMethod(), nullptr, 1);
                if (!sectionSelectedOnly || solid->m_flags.selected) drawSlice(solid, mode);
                if (m_flags.selected) RND_SetWireDepth(2, RenderMethod(), nullptr, 1);
            }
        }
        for (short i = 0; i < 6; ++i) {
            gSavedClip[i] = SYS_ClipPlaneIsEnabled(i) != 0;
            if (gSavedClip[i]) SYS_disableClipPlane(i);
        }
    }
    // Only mode 1 turns into the selection mode 10; a selected station drawn in another mode keeps
    // that mode.
    const short m = m_flags.selected && mode == 1 ? short(10) : mode;
    ENTU_SetColor(this, m, nullptr);
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0);
    const double d = PixelLength();
    if (m_flags.displayBits & 1) Hilite(2, m);
    if (IsPlane() && sizeMode != 0) {
        _drawPlane(m);
    } else if (IsPlane()) {
        Pt3D sq[5];
        // The square of an unsized station is worked out anew at each draw from the current zoom,
        // so it keeps its size on the screen. Its stored points are not used as corners.
        SurfGetPlaneCornerPts(this, sq, 1.0);
        DSP_DrawLine(5, sq, nullptr, 2);
        DSP_DrawNormal((sq[0] + sq[2]) / 2, normal, d, m);
    } else if (IsSketchTriad()) {
        if (m_pts && NumDefPts >= 3) {
            const bool sketching = DCMUIO_IsSketchActive() != 0;
            const RGB8 soft[3] = {RGB8(255, 100, 100), RGB8(100, 100, 255), RGB8(100, 255, 100)};
            const RGB8 bright[3] = {RGB8(255, 0, 0), RGB8(0, 0, 255), RGB8(0, 255, 0)};
            // Point 0 is the origin, points 1 and 2 give the first two directions, and the third
            // is the normal. The colours follow that order: red, blue, green.
            const Pt3D dirs[3] = {m_pts[1] - m_pts[0], m_pts[2] - m_pts[0], normal};
            for (int i = 0; i < 3; ++i) {
                if (m != 10) G2D_setRGBcolor(sketching ? bright[i] : soft[i]);
                // With planeWidth at 10 an arm is 60 pixels long. GetExtents uses the same factor
                // of 6, so the two must change together.
                DSP_DrawNormal(m_pts[0], dirs[i], 6 * d, m);
            }
        }
    } else if (m_dpts && m_numDPts > 0) {
        DSP_DrawDisplayList(m_dptKind, m_dpts, m_numDPts);
    }
    if (!PREFS_DisplayPrefs().m_selectByColor && (std::abs(m) == 10 || m_flags.selected))
        ENTSEL_DrawEnds(this, m);
    if (m_numSelectPIds > 0) ENTU_DrawSelectMarkers(this, m);
    if (clipping)
        for (short i = 0; i < 6; ++i)
            if (gSavedClip[i]) SYS_enableClipPlane(i);
}

// Draws the point markers through the base class and, for a sized station that is selected or has
// a handle in play, adds the drag markers at the corners and the rotation markers at the side
// midpoints.
void SurfClass::Hilite(short mode, short style) {
    if (IsPlane() && sizeMode == 0) {
        const int32_t n = NumDefPts;
        // An unsized station shows only its station point, so the count is cut to one for the base
        // class call. It must be put back before returning, since the other methods rely on it.
        NumDefPts = n > 0 ? 1 : 0;
        EntData::Hilite(mode, style);
        NumDefPts = n;
        return;
    }
    EntData::Hilite(mode, style);
    if (m_numSelectPIds > 0)
        ENTU_DrawSelectMarkers(this, mode);
    else if (activeHandle >= 0 && activeHandle < NumDefPts && m_pts)
        DSP_DrawMarker(&m_pts[activeHandle], style);
    if (!IsPlane() || !SizedPoints(this)) return;
    // The handle to enlarge: a single picked point, unless a handle is active, which takes
    // precedence. With several points picked and no active handle none is enlarged.
    long h = m_numSelectPIds == 1 ? SelectPIds()[0].id : -1;
    if (activeHandle >= 0 && activeHandle < NumDefPts) h = activeHandle;
    if (!m_flags.selected && h < 0) return;
    const Pt3D n = Unit(normal);
    for (int i = 1; i <= 4; ++i) {
        // Side i runs to the next corner, and the fourth wraps round to corner 1. Each corner gets
        // two markers, one on either side of the plane: a side of 48 puts them 2 away along the
        // normal at size 0.25, or 0.5 for the handle in play.
        const Pt3D e = m_pts[i == 4 ? 1 : i + 1] - m_pts[i];
        const double len = e.length();
        double size = len / 192;
        if (h == i) size *= 2;
        Draw3DDragMarker(m_pts[i], e, Times(n, len / 24), size);
        Draw3DDragMarker(m_pts[i], e, Times(n, -len / 24), size);
    }
    for (int j = 5; j < NumDefPts && j <= 8; ++j) {
        // The direction runs from the opposite midpoint to this one, the same line that Modify
        // turns the station about when this handle is dragged.
        const Pt3D a = j == 5   ? m_pts[5] - m_pts[7]
                       : j == 6 ? m_pts[6] - m_pts[8]
                       : j == 7 ? m_pts[7] - m_pts[5]
                                : m_pts[8] - m_pts[6];
        double size = a.length() / 24;
        if (h == j) size *= 2;
        Draw3DRotateMarker(m_pts[j], a, normal, size / 2);
    }
}

// A triad is picked by its points alone, and the spline kinds are left to the base class. A plane
// station tries its points first when asked to, then its area. The box holds the least x and y,
// then the greatest x and y, in view coordinates.
short SurfClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) {
    if (IsSketchTriad()) return ENTSEL_CheckDefPtInBox(this, request, box, hit);
    if (!IsPlane()) return EntData::EntSelect(request, box, hit);
    if (request.testPoints) {
        const int32_t before = hit ? hit->pickCount : 0;
        const short found = ENTSEL_CheckDefPtInBox(this, request, box, hit);
        if (found && hit) {
            // The hit is of the whole station (2) when this call added as many picks as there are
            // points, otherwise of single points (1). For nine points, nine new picks give 2 and
            // three give 1.
            hit->kind = hit->pickCount - before >= NumDefPts ? 2 : 1;
            return found;
        }
    }
    if (!curview || !box || !hit || !m_pts || NumDefPts < 1) return 0;
    bool taken = false;
    if (sizeMode != 0 && SizedPoints(this)) {
        double cx[5], cy[5];
        for (int i = 1; i <= 4; ++i)
            curview->ModToWin(m_pts[i].x, m_pts[i].y, m_pts[i].z, &cx[i], &cy[i]);
        double qx = 0, qy = 0;
        curview->ViewToWin(box[0], box[1], 0, &qx, &qy);
        // The point is inside when it lies on the same side of all three edges, whichever way
        // round the triangle appears on the screen. For (0,0), (4,0), (4,4) and the point (3,1)
        // the products are 4, 4 and 8, so it is inside. A point exactly on an edge gives 0 and
        // counts as outside.
        auto inside = [&](int a, int b, int c) {
            const int idx[3] = {a, b, c};
            int sign = 0;
            for (int k = 0; k < 3; ++k) {
                const int i = idx[k], j = idx[(k + 1) % 3];
                const double cross =
                    (cx[j] - cx[i]) * (qy - cy[i]) - (cy[j] - cy[i]) * (qx - cx[i]);
                if (cross == 0) return false;
                const int sg = cross > 0 ? 1 : -1;
                if (sign && sg != sign) return false;
                sign = sg;
            }
            return true;
        };
        // The square is tested as two triangles that share the diagonal from corner 1 to corner 3.
        taken = inside(1, 2, 3) || inside(1, 3, 4);
    }
    if (!taken) {
        Pt3D sq[5];
        SurfGetPlaneCornerPts(this, sq, 1.0);
        Pt3D centre = (sq[0] + sq[2]) / 2;
        curview->ModToView(1, &centre, 0);
        // Here r is a full side of the small square, so the target reaches one side length from
        // the centre each way. With the centre at x = 50 and r = 10, a box starting at x = 61
        // misses. A sized station whose area was missed gets this test too.
        const double r = (sq[0] - sq[1]).length();
        taken = !(centre.x - r > box[2] || box[0] > centre.x + r || centre.y - r > box[3] ||
                  box[1] > centre.y + r);
    }
    if (!taken) return 0;
    ENTSEL_AddPId(hit, this, 0, m_pts[0], nullptr, 2);
    hit->entity = this;
    hit->kind = 2;
    return 1;
}

// With no points the caller's limits stay as they were.
void SurfClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!m_pts || NumDefPts <= 0) return;
    if (IsPlane()) {
        V3GetDExtents(m_pts, NumDefPts, 0, mode, min, max);
    } else if (IsSketchTriad() && NumDefPts >= 3) {
        const double len = 6 * PixelLength();
        // The arms are drawn at a length set by the zoom, so their tips are computed here rather
        // than read from the stored points. The scaling takes points 1 and 2 to be one unit from
        // the origin.
        Pt3D tips[4] = {m_pts[0], m_pts[0] + (m_pts[1] - m_pts[0]) * len,
                        m_pts[0] + (m_pts[2] - m_pts[0]) * len, m_pts[0] + normal * len};
        V3GetDExtents(tips, 4, 0, mode, min, max);
        V3GetDExtents(m_pts, NumDefPts, 0, mode, min, max);
    }
}

void SurfClass::CalcDisplayPts(short, double) {
    if (!SURF_IsBSplSurf(this) || !globals || !globals->m_ptBuf) return;
    const unsigned char res = m_flags.resolution;
    const int n = res == 2 ? 20 : res == 3 || res == 5 ? 30 : res == 4 ? 40 : 10;
    // The four boundary polylines, v = 0, u = 1, v = 1, u = 0, each headed by its count.
    std::vector<Pt3D> list;
    // Counts travel in the x of a point: first the number of polylines, then before each one its
    // number of points. With n = 10 the list has 1 + 4 * (1 + 10) = 45 entries.
    list.push_back(Pt3D(4, 0, 0));
    for (int side = 0; side < 4; ++side) {
        list.push_back(Pt3D(n, 0, 0));
        for (int i = 0; i < n; ++i) {
            // Dividing by n - 1 makes the last point land exactly on 1, so that neighbouring
            // boundary lines meet at the corners.
            const double t = double(i) / (n - 1);
            const double u = side == 0 ? t : side == 1 ? 1 : side == 2 ? t : 0;
            const double v = side == 0 ? 0 : side == 1 ? t : side == 2 ? 1 : t;
            Pt3D p;
            // The modeler holds no body for this class, so the first point already fails.
            if (!EvaluatePt(u, v, &p)) {
                // A partly built list is dropped, and the zero count makes Draw skip the display
                // list.
                m_numDPts = 0;
                return;
            }
            list.push_back(p);
        }
    }
    AssignDPts(list.data(), 5, long(list.size()));
}

// Handles 0 to 4 give cursor 20. The side handles above them give 125 only when a single entity is
// selected, the same condition under which Modify lets them rotate. Once points are picked, only
// the first of them gives a cursor.
short SurfClass::getCursor() {
    const long selected = SelectedCount();
    if (m_numSelectPIds > 0) {
        if (activeHandle != SelectPIds()[0].id) return 0;
        if (activeHandle <= 4) return 20;
        return selected == 1 ? 125 : 20;
    }
    if (activeHandle < 0) return 0;
    if (activeHandle <= 4) return 20;
    return selected == 1 ? 125 : 20;
}

// Applies a transform to the points and frame of a station or triad. While a handle of a single
// selected, sized station is dragged in mode 1, the matrix passed in is replaced by one worked out
// from the cursor's travel: side handles turn the station, corner handles push it along its
// normal. Other subtypes are refused with 0.
short SurfClass::Modify(short mode, Matrix4 m, Pt3D* cursor) {
    if (!IsPlane() && !IsSketchTriad()) return 0;
    long e = -1;
    if (m_numSelectPIds > 0 && SelectPIds()[0].id != -1)
        e = SelectPIds()[0].id;
    else if (activeHandle >= 0)
        e = activeHandle;
    const bool handleDrag = IsPlane() && mode == 1 && SelectedCount() == 1 && SizedPoints(this);
    // An x of -100000 in prevPt means that the drag has no earlier event. The first event then
    // takes a fixed step, as there is no travel to measure.
    const bool hasPrevious = prevPt.x != -100000;
    // The pixel travel since the last event, along x and y together.
    auto travel = [&]() {
        double x1 = 0, y1 = 0, x0 = 0, y0 = 0;
        if (curview && cursor) {
            curview->ModToWin(cursor->x, cursor->y, cursor->z, &x1, &y1);
            curview->ModToWin(prevPt.x, prevPt.y, prevPt.z, &x0, &y0);
        }
        // The two movements are summed with their signs: 5 along x and 3 along y give 8, while 5
        // and -5 cancel out. Without a view or a cursor the travel is 0.
        return (x1 - x0) + (y1 - y0);
    };
    if (handleDrag && e >= 5 && e <= 8) {
        struct Side {
            int from, to, through;
            bool first;
            int sign;
        };
        // One row for each of the handles 5 to 8: the axis ends, the point the axis passes
        // through, whether angle1 or angle2 is affected, and the sign that relates a turn about
        // that axis to the angle. Opposite handles use the same line reversed, hence the opposite
        // signs.
        const Side sides[4] = {
            {7, 5, 7, true, 1}, {6, 8, 6, false, 1}, {5, 7, 5, true, -1}, {8, 6, 8, false, -1}};
        const Side& sd = sides[e - 5];
        const Pt3D axis = m_pts[sd.to] - m_pts[sd.from];
        double t = 1.5;
        if (hasPrevious) {
            const double ev = travel();
            // The turn grows with the travel: 14 pixels give g = 0.65 + 1 + 0.5 = 2.15, about 3.2
            // degrees. Beyond 28 pixels g is fixed at 2, which is 3 degrees.
            const double g = std::fabs(ev) > 28 ? 2 : ev * ev / 300 + std::fabs(ev) / 14 + 0.5;
            t = ev < 0 ? -1.5 * g : 1.5 * g;
        }
        if (ShiftHeld()) {
            // With Shift held, fourteen events turn nothing and the fifteenth jumps to the next
            // multiple of 45 degrees, so the station rests at each stop.
            if (++gShiftEvents < 15) {
                t = 0;
            } else {
                gShiftEvents = 0;
                const double f = sd.first ? angle1 : angle2;
                const double gdir = sd.sign * (t > 0 ? 1 : t < 0 ? -1 : 0);
                double target = 0;
                // The angles are kept from 0 up, so no multiple of 45 lies below 0; going down
                // from there continues at 315.
                if (f == 0 && gdir < 0) {
                    target = 315;
                } else {
                    double best = -1;
                    for (int i = 0; i <= 8; ++i) {
                        // Positive only for multiples that lie ahead in the direction of the turn,
                        // and the nearest wins. From 50 degrees, going up picks 90 (a turn of 40)
                        // and going down picks 45 (a turn of -5).
                        const double v = (45.0 * i - f) * gdir;
                        if (v > 0 && (best < 0 || std::fabs(v) < best)) {
                            best = std::fabs(v);
                            target = 45.0 * i;
                        }
                    }
                }
                t = target - f;
                // The difference was measured in the stored angle; handles with a reversed axis
                // need the opposite turn to reach it.
                if (sd.sign < 0) t = -t;
            }
        }
        // Updated on each event, also while Shift holds the station still, so that the next travel
        // covers one event only.
        if (cursor) prevPt = *cursor;
        MAT_RotateArbAxis(m_pts[sd.through], axis, t, &m);
    } else if (handleDrag && e >= 1 && e <= 4) {
        Pt3D n = Unit(normal);
        if (hasPrevious) {
            double ev = travel();
            if (ev < 0) {
                n = Times(n, -1);
                ev = -ev;
            }
            // The first event moves one unit along the normal. Later ones move by the travel: 25
            // pixels give 25 / 25 + 0.1 = 1.1, and more than 50 give 2. Negative travel goes
            // against the normal.
            const double step = ev > 50 ? 2 : ev / 25 + 0.1;
            n = Times(n, step);
        }
        if (cursor) prevPt = *cursor;
        m = Matrix4();
        m.translate(n.x, n.y, n.z);
        m.Type(MAT_TYPE_TRANSLATE);
    }
    if (m_pts && NumDefPts > 0) MAT_MultPts(NumDefPts, AccessPts(0), m);
    Pt3D v[3] = {normal, axis1, axis2};
    // The frame must follow the same matrix as the points, or the station would be drawn with a
    // normal that no longer fits its square.
    MAT_MultNormals(3, v, m);
    normal = v[0];
    axis1 = v[1];
    axis2 = v[2];
    double a1 = 0, a2 = 0;
    // The angles are derived again from the new normal rather than added up from the turns, so
    // they agree with the frame after any transform. The base frame they are measured from is left
    // alone.
    CalcAngles(normal, a1, a2);
    angle1 = normalAngle(a1);
    angle2 = normalAngle(a2);
    // A sketch drawn on this plane moves with it now, not at the next regeneration pass.
    DCM_RegenSketchPlane(this, m);
    Regen();
    // Mode 3 leaves the linked entities unmarked; in the other modes they become due for
    // regeneration.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}
