// The mapping between a drawing view's own view and the sheet, and its display: contents,
// frame with handles, name and scale labels; the repaint draws every view through a hook the
// tools install.
#include "model/drafting/auxview.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/preferences/prefs.h"
#include "model/render/rnd2.h"
#include "model/views/dsp.h"
#include "model/views/viewscope.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The sheet the views are placed on. Both pointers may be null, so callers test the result.
ViewClass* SheetView() {
    return curDrawView ? curDrawView : curview;
}

// Sheet size to view size: a scale of 2 gives 0.5. A scale too close to zero counts as 1, so
// nothing is divided by it.
double Inverse(double scale) {
    return std::fabs(scale) > 1e-6 ? 1.0 / scale : 1.0;
}

// Without a layer list everything counts as visible.
bool LayerShown(EntData const* e) {
    return !layerlist || layerlist->IsVisible(e->m_flags.layerId);
}

// Draws one generated or dependent entity and records in its displayed mark whether it drew
// anything.
void DrawOne(EntData* e) {
    if (!e || !globals) return;
    // Cleared first so that what is read afterwards comes from this entity's Draw alone. An entity
    // that is filtered out gets a mark of 0.
    globals->m_drawn = 0;
    // Drawing views are left out, so a view linked to another cannot set off nested drawing.
    if (e->CheckFlags() && e->m_flags.type != ENT_AUXVIEW && LayerShown(e)) e->Draw(kDrawNormal);
    e->m_flags.redrawMark = globals->m_drawn ? 1 : 0;
}

// DSP_DrawLine's mode for points given in model coordinates.
constexpr short kModelPoints = 2;

// Chooses the pen for the frame by drawing kind. A frame that is not to be shown is drawn in the
// background colour, unless the view is active or selected.
void SetFrameColor(AuxViewClass* view, short kind) {
    const RGB8 fore = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
    const RGB8 back =
        prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
    AuxViewData const& d = view->Data();
    const bool selected = view->m_flags.selected != 0;
    const short pattern = selected ? 1 : 1000;
    switch (kind) {
    case kDrawNormal:
        if (d.active)
            G2D_setcolor(2);
        else
            G2D_setRGBcolor(d.drawFrame || selected ? fore : back);
        G2D_pendrawmode(1, 1, pattern);
        break;
    case kDrawHighlight:
        G2D_setRGBcolor(PREFS_SelectColor());
        G2D_pendrawmode(1, 1, pattern);
        break;
    case kDrawErase:
        // Erasing returns to the resting look: a frame that stays visible is drawn in the view's
        // own colour, and just a hidden one is painted out.
        G2D_setRGBcolor(d.drawFrame ? view->Color() : back);
        G2D_pendrawmode(1, 1, pattern);
        break;
    default:
        // The remaining kinds draw in exclusive-or mode, so the same call made twice takes the
        // frame away again.
        G2D_setcolor(0);
        G2D_pendrawmode(2, 1, pattern);
        break;
    }
}

// Handle numbers are those of OnBorder, 8 being the default case. Each mark grows inward from its
// point on the frame, so it stays inside the view: handle 1 at (100, 50) covers 100 to 104 by 50
// to 54, and the middle handles are centred along their edge.
void DrawMarker(short handle, short x, short y, short mode) {
    short x0 = x, y0 = y, x1 = x, y1 = y;
    switch (handle) {
    case 1:
        x1 = x + 4, y1 = y + 4;
        break;
    case 2:
        x0 = x - 4, y1 = y + 4;
        break;
    case 3:
        x0 = x - 4, y0 = y - 4;
        break;
    case 4:
        x1 = x + 4, y0 = y - 4;
        break;
    case 5:
        x0 = x - 2, x1 = x + 2, y1 = y + 4;
        break;
    case 6:
        x0 = x - 4, y0 = y - 2, y1 = y + 2;
        break;
    case 7:
        x0 = x - 2, x1 = x + 2, y0 = y - 4;
        break;
    default:
        x1 = x + 4, y0 = y - 2, y1 = y + 2;
        break;
    }
    const short xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    // 1 fills with the pen, 0 with the background (a handle wiped), 2 inverts.
    G2D_DrawPoly(1, 4, xs, ys, mode == 0 || mode == 2 ? mode : short(1));
}

void DrawAuxViewBox(AuxViewClass* view) {
    if (!view->m_pts || view->NumDefPts < 2) return;
    // The rectangle lies on the plane the view was made on, along that plane's x axis.
    Pt3D u, unusedY;
    GEOMU_AxisFromNormal(view->Data().sheetNormal, &u, &unusedY);
    const Pt3D p0 = view->m_pts[0], p1 = view->m_pts[1];
    // Projects the diagonal onto the plane's x axis to get the other two corners. With corners (0,
    // 10) and (20, 0) and the axis along x, they are (20, 10) and (0, 0). The first corner is
    // repeated at the end to close the outline.
    auto along = [&](Pt3D const& from, Pt3D const& to) {
        const Pt3D d = to - from;
        const double t = d.x * u.x + d.y * u.y + d.z * u.z;
        return Pt3D(from.x + u.x * t, from.y + u.y * t, from.z + u.z * t);
    };
    const Pt3D q0 = along(p0, p1), q1 = along(p1, p0);
    Pt3D box[5] = {p0, q0, p1, q1, p0};
    DSP_DrawLine(5, box, &view->m_flags.pen, kModelPoints);
}

// The circle is stored as its centre in point 2 and a point on the rim in point 3, after the frame
// corners. The own view must be the current view when this is called, as the points are mapped
// through it.
void DrawDetailCircle(AuxViewClass* view) {
    if (view->NumDefPts <= 3 || !view->m_pts) return;
    const Pt3D c = view->m_pts[2];
    const double r = (view->m_pts[3] - c).length();
    ViewClass* v = view->OwnView();
    if (!v || r <= 0) return;
    Pt3D cv = c;
    // The circle is built in view coordinates at the centre's depth and then taken back to the
    // model, so it looks round whatever direction the view has.
    v->ModToView(1, &cv, 0);
    Pt3D circle[201];
    // 201 points make 200 chords; the last point falls on the first and closes the circle.
    for (int i = 0; i <= 200; ++i) {
        const double a = 2 * M_PI * i / 200;
        Pt3D& m = circle[i];
        v->ViewToMod(cv.x + r * std::cos(a), cv.y + r * std::sin(a), cv.z, &m.x, &m.y, &m.z);
    }
    // In the foreground colour whatever the contents drawn before it left.
    if (DspOutput* out = DSP_Output())
        out->Colour(prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0));
    G2D_pendrawmode(1, 1, 1);
    DSP_DrawLine(201, circle, &view->m_flags.pen, kModelPoints);
}

// The printer's resolution when a page format is set, else 150 dots per inch.
double PrintDotsPerInch() {
    int x = 0, y = 0;
    return SYS_PrnQryDotsPerInch(0, x, y) && x > 0 ? double(x) : 150.0;
}

// Solids, modeler surfaces, drawing views and lights are printed through the image alone.
bool DrawnOnlyInTheImage(int32_t type) {
    return type == ENT_SOLID || type == ENT_ASURF || type == ENT_AUXVIEW || type == ENT_LIGHT;
}

} // namespace

// ---- the mapping

void GetViewDiagonals(AuxViewClass* view, Pt3D corners[2]) {
    // Gives the top left and bottom right of what the view shows, in its own view coordinates. The
    // stored window supplies just the centre; the size is the frame's size on the sheet divided by
    // the scale. A frame of 40 by 20 at scale 2 around (5, 5) gives (-5, 10) and (15, 0), so a new
    // scale zooms about the centre.
    AuxViewData const& d = view->Data();
    const Pt3D c((d.winXMax + d.winXMin) / 2, (d.winYMax + d.winYMin) / 2, 0);
    const double k = Inverse(d.scale);
    double w = 0, h = 0;
    if (view->m_pts && view->NumDefPts >= 2) {
        Pt3D a = view->m_pts[0], b = view->m_pts[1];
        if (ViewClass* sheet = SheetView()) {
            sheet->ModToView(1, &a, 0);
            sheet->ModToView(1, &b, 0);
        }
        w = k * std::fabs(b.x - a.x);
        h = k * std::fabs(b.y - a.y);
    }
    // Without frame points the width and height are 0 and both corners are the centre.
    corners[0] = Pt3D(c.x - w / 2, c.y + h / 2, 0);
    corners[1] = Pt3D(c.x + w / 2, c.y - h / 2, 0);
}

// Maps a point of the own view to the sheet in proportion, measured from the frame's first corner.
// With the view corners (-5, 10) and (15, 0) and a frame from (100, 80) to (140, 60), the point
// (5, 5) lands on (120, 70). The argument is not changed, and a view without a frame gives the
// origin.
Pt3D ViewToSheet(AuxViewClass* view, Pt3D& p) {
    Pt3D D[2];
    GetViewDiagonals(view, D);
    if (!view->m_pts || view->NumDefPts < 2) return Pt3D(0, 0, 0);
    const Pt3D P0 = view->m_pts[0], P1 = view->m_pts[1];
    const double dx = std::fabs(D[1].x - D[0].x), dy = std::fabs(D[1].y - D[0].y);
    const double sx = std::fabs(P1.x - P0.x), sy = std::fabs(P1.y - P0.y);
    // A frame without width or height shows everything at its corner.
    const double x = dx < 1e-9 ? P0.x : (p.x - D[0].x) / dx * sx + P0.x;
    const double y = dy < 1e-9 ? P0.y : P0.y - (D[0].y - p.y) / dy * sy;
    return Pt3D(x, y, 0);
}

// This is where the view's coordinates (0, 0) land on the sheet, not the middle of the frame;
// Align compares these points.
Pt3D GetModelCenter(AuxViewClass* view) {
    Pt3D o(0, 0, 0);
    return ViewToSheet(view, o);
}

// Carries the frame's place on the sheet into the own view: first the pixel limits, then the
// extents shown in them. Code that reads the own view's pixel limits, such as Draw and DrawTriad,
// runs it first, because the sheet may have been moved or zoomed since.
void AUXVIEW_UpdateWindowFrame(AuxViewClass* view) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    ViewClass* sheet = SheetView();
    if (!own || !sheet || !view->m_pts || view->NumDefPts < 2) return;
    double x0, y0, x1, y1;
    sheet->ModToWin(view->m_pts[0].x, view->m_pts[0].y, view->m_pts[0].z, &x0, &y0);
    sheet->ModToWin(view->m_pts[1].x, view->m_pts[1].y, view->m_pts[1].z, &x1, &y1);
    // Sorted, because window y runs downward and the two corners may be stored either way round.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Clamped before the cast: at a high zoom the frame can lie far outside the range of a short,
    // and converting such a double would be undefined.
    auto clampShort = [](double v) {
        return static_cast<short>(std::clamp(std::trunc(v), -32768.0, 32767.0));
    };
    own->SetWinLimits(clampShort(x0), clampShort(y0), clampShort(x1), clampShort(y1));
    Pt3D D[2];
    GetViewDiagonals(view, D);
    own->UpdateExtents(D[0], D[1]);
}

// Converts a size in screen pixels to pixels at the given resolution. A frame 200 pixels wide over
// 4 sheet units gives D = 50, so a width of 400 is 8 units, or 2400 pixels at 300 per unit. Both
// results are 0 when there is no view or the frame has no width.
void AuxViewClass::CalculateSizeDueToDPI(unsigned width, unsigned height, double dpi,
                                         unsigned& outWidth, unsigned& outHeight) {
    outWidth = outHeight = 0;
    ViewClass* own = OwnView();
    ViewClass* sheet = SheetView();
    if (!own || !sheet) return;
    double ax, ay, az, bx, by, bz;
    sheet->WinToMod(double(own->SMinX), double(own->SMinY), &ax, &ay, &az);
    sheet->WinToMod(double(own->SMaxX), double(own->SMaxY), &bx, &by, &bz);
    const double sheetWidth = bx - ax;
    const double pixels = double(own->SMaxX - own->SMinX);
    if (std::fabs(sheetWidth) < 1e-9 || std::fabs(pixels) < 1e-9) return;
    const double D = pixels / sheetWidth;
    auto clampUnsigned = [](double v) {
        // Written as a negated comparison so that a value that is not a number also gives 0.
        if (!(v > 0)) return 0u;
        if (v >= 4294967295.0) return 4294967295u;
        return static_cast<unsigned>(v);
    };
    outWidth = clampUnsigned(width / D * dpi);
    outHeight = clampUnsigned(height / D * dpi);
}

// Each side moves outward by the fraction of the window's size, so a positive fraction enlarges
// and a negative one shrinks: 0 to 10 becomes -1 to 11 with 0.1, and 1 to 9 with -0.1.
void AuxViewClass::ShrinkPercent(double fraction) {
    ViewClass* own = OwnView();
    ViewClass* sheet = SheetView();
    if (!own || !sheet || !m_pts || NumDefPts < 2) return;
    double x0 = m_data.winXMin, x1 = m_data.winXMax, y0 = m_data.winYMin, y1 = m_data.winYMax;
    // The own view must match the present frame before the new corners are mapped through it. The
    // limits were read beforehand and the corner points are replaced afterwards.
    AUXVIEW_UpdateWindowFrame(this);
    const double t = (x1 - x0) * fraction, u = (y1 - y0) * fraction;
    x0 -= t, x1 += t, y0 -= u, y1 += u;
    double wx, wy;
    Pt3D a, b;
    // The new corners go from the own view to pixels and from there to the sheet, top left first,
    // in the order the frame points are kept.
    own->ViewToWin(x0, y1, 0.0, &wx, &wy);
    sheet->WinToMod(wx, wy, &a.x, &a.y, &a.z);
    own->ViewToWin(x1, y0, 0.0, &wx, &wy);
    sheet->WinToMod(wx, wy, &b.x, &b.y, &b.z);
    m_pts[0] = a;
    m_pts[1] = b;
    if (m_data.scale != 1.0) {
        // The limits are scaled about their own centre. GetViewDiagonals reads just that centre,
        // so the middle of what is shown does not shift.
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const double hw = (x1 - x0) / 2 * m_data.scale, hh = (y1 - y0) / 2 * m_data.scale;
        x0 = cx - hw, x1 = cx + hw, y0 = cy - hh, y1 = cy + hh;
    }
    m_data.winXMin = x0, m_data.winXMax = x1, m_data.winYMin = y0, m_data.winYMax = y1;
}

void AuxViewClass::Align(AuxViewClass* other) {
    if (!other || other == this) return;
    // A view projected along a line lines up on the projection line through the other's origin.
    const unsigned char sub = m_flags.subtype;
    if (sub == kAuxViewAuxiliary || ((sub == kAuxViewSection || sub == kAuxViewAlignedSection) &&
                                     m_data.sectionOrientation == 2)) {
        AlignAuxView(this, other);
        return;
    }
    // The smaller offset is the one removed: views side by side are levelled in y, views above one
    // another in x. With offsets of 50 and 4 at scale 2 the y limits rise by 2, which lowers the
    // contents by 4 on the sheet. The frame itself does not move.
    const Pt3D o = GetModelCenter(other), m = GetModelCenter(this);
    const double dx = m.x - o.x, dy = m.y - o.y, k = Inverse(m_data.scale);
    ViewClass* own = OwnView();
    if (std::fabs(dx) >= std::fabs(dy)) {
        m_data.winYMin += dy * k, m_data.winYMax += dy * k;
        // The own view's limits move by the same amount, so it agrees with the settings before the
        // frame is next updated.
        if (own) own->viewMin.y += dy * k, own->viewMax.y += dy * k;
    } else {
        m_data.winXMin += dx * k, m_data.winXMax += dx * k;
        if (own) own->viewMin.x += dx * k, own->viewMax.x += dx * k;
    }
}

// The larger side of the ratio is a number and the other is 1, to two significant digits: 2 gives
// (2:1), 0.5 gives (1:2) and 0.3 gives (1:3.3).
void AUXVIEW_ScaleLabel(double scale, char* out, size_t size) {
    if (!out || !size) return;
    if (scale >= 1.0)
        std::snprintf(out, size, "(%.2g:1)", scale);
    else
        std::snprintf(out, size, "(%.2g:%.2g)", 1.0, Inverse(scale));
}

// ---- display

void AUXVIEW_DrawFrame(AuxViewClass* view, short kind, short, short eraseHandles) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !globals) return;
    // Lifts any clip left on the window, which could otherwise cut the frame.
    if (globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    AuxViewData const& d = view->Data();
    // On screen a hidden frame is still drawn, in the background colour, to wipe an earlier one;
    // on paper there is nothing to wipe.
    if (!d.drawFrame && globals->m_printing) return;
    const short L = own->SMinX, T = own->SMinY, R = own->SMaxX, B = own->SMaxY;
    SetFrameColor(view, kind);
    G2D_line2d(L, T, L, B);
    // The right and bottom lines are drawn one pixel inside the limits.
    G2D_line2d(short(R - 1), T, short(R - 1), B);
    // The horizontal sides get a pattern of their own unless the view is selected, so the pen has
    // to be set again after the vertical ones. The mode must agree with the one SetFrameColor
    // chose for this kind.
    const short pattern = view->m_flags.selected ? 1 : 1001;
    G2D_pendrawmode(kind == kDrawNormal || kind == kDrawHighlight || kind == kDrawErase ? 1 : 2, 1,
                    pattern);
    G2D_line2d(L, T, R, T);
    G2D_line2d(L, short(B - 1), R, short(B - 1));
    // The tab and handles belong to an active view. They are also gone over when the caller wants
    // those of a view that was active removed.
    if (d.active || eraseHandles) {
        const RGB8 fore = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
        const RGB8 back =
            prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
        if (eraseHandles) G2D_setRGBcolor(back);
        G2D_pendrawmode(1, 1, 1);
        G2D_box(L, T, short(L + 20), short(T + 10));
        if (eraseHandles) G2D_setRGBcolor(fore);
        const short mx = short((L + R) / 2), my = short((T + B) / 2);
        // Handle h is entry h - 1, in the order OnBorder numbers them: corners clockwise from the
        // top left, then middles clockwise from the top.
        const short hx[8] = {L, R, R, L, mx, R, mx, L}, hy[8] = {T, T, B, B, T, my, B, my};
        const short markMode = kind == kDrawNormal ? 1 : (kind == kDrawErase ? 0 : 2);
        for (short h = 1; h <= 8; ++h)
            DrawMarker(h, hx[h - 1], hy[h - 1], markMode);
    }
    // The pen goes back to plain drawing, so an exclusive-or mode or pattern does not carry over
    // into what is drawn next.
    G2D_pendrawmode(1, 1, 1);
}

void AuxViewClass::DrawTriad(short kind) {
    if (globals && globals->m_printing) return;
    if (prefs && prefs->m_general && !prefs->m_general->m_triadShown) return;
    // Kind 2 is let through for a view that is no longer active, because wiping its triad happens
    // after it has been switched off.
    if (!m_data.active && kind != 2) return;
    ViewClass* own = m_data.ownView;
    DspOutput* out = DSP_Output();
    if (!own || !out) return;
    AUXVIEW_UpdateWindowFrame(this);
    // The lines below are given in model coordinates and mapped through the current view, so the
    // own view has to be current until the last of them is drawn.
    CurrentViewScope scope(own);
    // 20 pixels long, 20 pixels in from the frame's top-left corner, on the view's own axes.
    auto at = [own](double x, double y) {
        Pt3D p;
        own->WinToMod(x, y, &p.x, &p.y, &p.z);
        return p;
    };
    const double L = own->SMinX, T = own->SMinY;
    const Pt3D O = at(L + 20, T + 20);
    // The model length of 20 window pixels, which keeps the triad the same size on screen at any
    // scale.
    const double len = (at(L + 20, T) - at(L, T)).length();
    // The model directions of window right and window down, measured over 100 pixels and then made
    // unit length.
    Pt3D wx = at(100, 0) - at(0, 0), wy = at(0, 100) - at(0, 0);
    wx.normalize();
    wy.normalize();
    const bool draw = kind == 1;
    const RGB8 back =
        prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
    const RGB8 fore = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
    // The end point is an offset from O along a model axis: z, x and y in turn, each with its own
    // colour index.
    struct Axis {
        Pt3D to;
        short colour;
    } const axes[3] = {{Pt3D(0, 0, len), 4}, {Pt3D(len, 0, 0), 2}, {Pt3D(0, len, 0), 3}};
    G2D_pendrawmode(1, 1, 1);
    for (Axis const& a : axes) {
        if (draw)
            out->ColourIndex(a.colour);
        else
            out->Colour(back);
        Pt3D line[2] = {O, O + a.to};
        DSP_DrawLine(2, line, nullptr, kModelPoints);
    }
    out->Colour(draw ? fore : back);
    // The triangle lies flat in the window whatever way the axes point: from O it reaches 15
    // pixels right and 10 down.
    Pt3D sx = wx, sy = wy;
    sx *= 0.75 * len;
    sy *= 0.5 * len;
    Pt3D triangle[4] = {O, O + sx, O + sy, O};
    DSP_DrawLine(4, triangle, nullptr, kModelPoints);
}

void AuxViewClass::Draw(short kind) {
    if (!globals) return;
    // The view stands in as the edited one while it draws, so that AUXVIEW_IsActiveEntity answers
    // for its contents. The former value is put back at the very end, so a return added in between
    // would have to restore it too.
    AuxViewClass* savedEdited = globals->m_activeAuxView;
    globals->m_activeAuxView = this;
    if (kind == kDrawNormal && m_flags.selected) kind = kDrawHighlight;
    ENTU_SetColor(this, kind, nullptr);
    ViewClass* sheet = SheetView();
    ViewClass* own = OwnView();
    const bool boxOnly = [&] {
        if (!sheet || !own) return true;
        Pt3D const& a = sheet->viewNorm;
        Pt3D const& b = m_data.sheetNormal;
        // The same test as in EntSelect: when the sheet is not seen square on, contents cannot be
        // laid over the frame, and a plain outline is drawn in its place.
        return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) <= 0.99999;
    }();
    const short window = globals->m_curWindow;
    if (boxOnly || (!globals->m_printing && window < 0)) {
        if (sheet) {
            CurrentViewScope scope(sheet);
            DrawAuxViewBox(this);
        }
    } else if (kind == kDrawNormal || kind == 30 || kind == 31) {
        // Has to come before the limits are read on the next line.
        AUXVIEW_UpdateWindowFrame(this);
        short L = own->SMinX, T = own->SMinY, R = own->SMaxX, B = own->SMaxY;
        // The labels are placed from the frame's true bottom, while B is cut to the window below.
        const short unclippedB = B;
        short W = short(sheet->SMaxX - sheet->SMinX), H = short(sheet->SMaxY - sheet->SMinY);
        // On screen the window's size bounds the drawing; in print there may be no window, so the
        // sheet's pixel limits are used.
        if (!globals->m_printing) {
            short x1, y1, x2, y2;
            SYS_getwininfo(window, &x1, &y1, &x2, &y2, 0);
            W = short(x2 - x1), H = short(y2 - y1);
        }
        W = short(W - 16), H = short(H - 16);
        // False when the frame lies wholly to one side of the visible area; the contents, frame
        // and labels are then skipped.
        const bool meets =
            (L >= 0 || R >= 0) && (W >= L || W >= R) && (T >= 0 || B >= 0) && (H >= T || H >= B);
        if (meets) {
            R = std::min(R, W);
            if (B > H) B = short(H - 1);
            // The shaded pass shows the shaded copies; a view without one shows its lines in
            // the line pass only.
            const bool shaded = AUXVIEW_InShadedSet(m_data.displayMode) && m_data.shadedMode != 0;
            // A shaded section shows its cut bodies, made the first time it is drawn.
            if (shaded) AUXVIEW_RegenPendingSection(this);
            // Later entries are drawn over earlier ones: generated lines first, then dependents,
            // then copies, and for a shaded view the cut bodies.
            auto collect = [this, shaded](kvoList* contents) {
                for (short k : {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_VIEWDEPEND),
                                short(LINK_AUXVIEW_COPY)})
                    GetChildren(k, contents);
                if (shaded)
                    for (long i = 0; i < sectionCuts.Qty(); ++i)
                        contents->Add(sectionCuts.Data(i));
            };
            if (shaded && (kind == kDrawNormal || kind == 30) && globals->m_printing) {
                // Printed, a shaded view is its image at the printer's resolution, made again
                // only when the one held is coarser or stale, with its plain entities over it.
                const double dpi = PrintDotsPerInch();
                // After a change of settings or a finer printer the image is made anew; otherwise
                // the one held is used again for the next print.
                if (!ImageForPrintingIsRelevant(dpi)) {
                    m_data.imageDpi = dpi;
                    if (m_data.displayMode == 18)
                        Regen();
                    else
                        RenderImage();
                }
                // The own view is made current just for this branch, and the sheet comes back when
                // the scope ends, before the frame and labels are drawn.
                CurrentViewScope scope(own);
                RND2_RenderAuxView(this);
                if (m_flags.subtype == kAuxViewDetail) DrawDetailCircle(this);
                kvoList contents;
                collect(&contents);
                for (long i = 0; i < contents.Qty(); ++i) {
                    auto* e = static_cast<EntData*>(contents.Data(i));
                    if (e && !e->m_flags.deleted && !DrawnOnlyInTheImage(e->m_flags.type))
                        DrawOne(e);
                }
            } else if (shaded && (kind == kDrawNormal || kind == 30) && window >= 0 &&
                       m_data.shadedMode >= 2 && m_data.shadedMode <= 6 &&
                       AUXVIEW_RepaintShaded(this)) {
                // Shaded on screen: the own view repainted through the 3D layer.
                if (m_flags.subtype == kAuxViewDetail) {
                    CurrentViewScope scope(own);
                    DrawDetailCircle(this);
                }
            } else if (!shaded ? (kind == kDrawNormal || kind == 31)
                               : (kind == kDrawNormal || kind == 30)) {
                // Line views, rendered views (their image), and shaded views without the 3D
                // layer: the contents one by one under the 2D clip.
                kvoList contents;
                collect(&contents);
                CurrentViewScope scope(own);
                // A frame that begins left of or above the window is clipped from 1 and 0, so its
                // negative limits do not reach the call; -1 in all four places is what lifts the
                // clip further down.
                if (window >= 0)
                    SYS_2DWinClip(window, L < 0 ? short(1) : L, T < 0 ? short(0) : T, R, B);
                // Done after the clip is set and before any contents, since it fills the whole
                // frame with the background.
                if (m_data.eraseBackground) G2D_rect(1, L, T, R, B, 0);
                // A rendered view shows its image behind the contents; its bodies are in the
                // image, as when it is printed.
                const bool imaged = shaded &&
                                    (m_data.displayMode == 17 || m_data.displayMode == 19) &&
                                    RND2_RenderAuxView(this);
                // The bodies of a view that also shades are the shaded pass's (or the image's):
                // drawn as lines they would show their hidden edges through it.
                const bool bodiesShaded =
                    imaged || (!shaded && m_data.shadedMode != 0 &&
                               AUXVIEW_InShadedSet(unsigned(m_data.shadedMode)));
                for (long i = 0; i < contents.Qty(); ++i) {
                    auto* e = static_cast<EntData*>(contents.Data(i));
                    if (e && bodiesShaded && DrawnOnlyInTheImage(e->m_flags.type)) continue;
                    DrawOne(e);
                }
                if (m_flags.subtype == kAuxViewDetail) DrawDetailCircle(this);
                // Lifted before the frame and labels, which are not meant to be cut to the
                // contents' area.
                if (window >= 0) SYS_2DWinClip(window, -1, -1, -1, -1);
            }
            // The shaded pass, kind 30, stops at the contents. The frame, labels and triad come
            // with the line pass or a normal drawing, so they end up on top.
            if (kind == kDrawNormal || kind == 31) {
                if (m_data.active || m_data.drawFrame || m_flags.selected)
                    AUXVIEW_DrawFrame(this, kDrawNormal, 1, 0);
                const RGB8 fore =
                    prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
                SYS_SetFont(gPromptFont, 10, 0);
                G2D_setRGBcolor(fore);
                G2D_pendrawmode(1, 1, 1);
                char name[256] = {};
                // The copy is bounded: a name longer than 255 characters is cut, and a view
                // without one leaves the text empty.
                if (StoredName()) std::snprintf(name, sizeof name, "%s", StoredName());
                const short mid = short((own->SMinX + own->SMaxX) / 2);
                short nameWidth = 0;
                if (m_data.drawName && name[0]) {
                    nameWidth = G2D_getstrwidth(name, nullptr);
                    G2D_writes(short(mid - nameWidth / 2), short(unclippedB - 4), name);
                }
                if (m_data.drawScale) {
                    char label[64];
                    AUXVIEW_ScaleLabel(m_data.scale, label, sizeof label);
                    const short w = G2D_getstrwidth(label, nullptr);
                    // Beside a name the scale starts 2 pixels after the name's end; alone it is
                    // centred. With the middle at 200 and a name 60 wide, the name starts at 170
                    // and the scale at 232.
                    const short x = m_data.drawName && name[0]
                                        ? short(nameWidth + mid - nameWidth / 2 + 2)
                                        : short(mid - w / 2);
                    G2D_writes(x, short(unclippedB - 4), label);
                }
                if (m_data.active) DrawTriad(1);
            }
        }
    }
    // Set after the contents, whose own drawing resets this value: the view counts as drawn even
    // when it lies outside the window.
    globals->m_drawn = 1;
    if (m_flags.displayBits & 1) Hilite(2, kind);
    if (kind == kDrawHighlight || kind == kDrawHighlightOff || m_flags.selected)
        ENTU_DrawSelectionMarks(this);
    globals->m_activeAuxView = savedEdited;
}

// Kinds 30 and 31 are the shaded and the line pass over all shown views; any other kind is taken
// as a normal drawing.
void AUXVIEW_DrawAll(short kind) {
    if (!thelist || !globals) return;
    if (kind != 30 && kind != 31) kind = kDrawNormal;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        AuxViewClass* v = AUXVIEW_Cast(el->Data());
        if (!v) continue;
        FlagData const& f = v->m_flags;
        // Views that are deleted, part of something else, hidden or on a layer that is off are
        // passed over, and their display mode stays as it was.
        if (f.deleted || f.membership || !f.shown || !LayerShown(v)) continue;
        // The mode has to be written before Draw, which decides from it whether the view is
        // shaded. It is stored in the view's settings and remains there after the pass.
        if (kind == 30) v->Data().displayMode = static_cast<unsigned short>(v->Data().shadedMode);
        if (kind == 31) v->Data().displayMode = 7;
        v->Draw(kind);
        globals->m_auxViewState = 1;
    }
}

// Registers how the file reader creates an empty drawing view, so it has to run before a drawing
// that contains views is read. The maker gives null when there is no memory for the view object.
void AUXVIEW_Install() {
    NATIVE_SetEntityMaker(ENT_AUXVIEW,
                          []() -> EntData* { return new (std::nothrow) AuxViewClass(); });
}
