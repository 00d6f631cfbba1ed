// The view side of texts: pixel heights, drawing (glyph contours filled or stroked, screen text,
// box text) and the pick test in the current view. Installed into the text module's hooks, so
// that the entity itself stays below the views.

#include "model/annotations/text.h"

#include "foundation/entities/drawmodes.h"
#include "model/entities/entutil.h"
#include "model/exchange/postscript.h"
#include "model/geometry/polygon.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_textedit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Takes the text height as a share of the view's height and applies it to the view's extent in
// screen pixels: height 5 in a view 100 high that covers 800 pixels gives 40. While printing, the
// height is first divided by the dots per point. A view with next to no height counts the text as
// one hundredth of it, and the result stops at 500. With no current view the answer is 12.
short PixelHeight(float height) {
    if (!curview) return 12;
    double h = std::fabs(double(height));
    if (globals && globals->m_printing && globals->m_dotsPerPoint > 0) h /= globals->m_dotsPerPoint;
    const double span = curview->viewMax.y - curview->viewMin.y;
    const double r = span > 1e-6 ? h / span : 0.01;
    const double px = std::trunc(r * double(curview->SMaxY - curview->SMinY));
    return short(std::clamp(px, -32768.0, 500.0));
}

// Maps the view's origin and its two unit points into the model and subtracts, so that the view's
// position cancels out and only directions remain. An axis that cannot be normalized falls back to
// the model's own X or Y. Without a view both outputs stay untouched.
bool ScreenAxes(Pt3D* x, Pt3D* y) {
    if (!curview) return false;
    Pt3D o, a, b;
    curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    curview->ViewToMod(1, 0, 0, &a.x, &a.y, &a.z);
    curview->ViewToMod(0, 1, 0, &b.x, &b.y, &b.z);
    *x = a - o;
    *y = b - o;
    if (!x->normalize()) *x = Pt3D(1, 0, 0);
    if (!y->normalize()) *y = Pt3D(0, 1, 0);
    return true;
}

short ViewKind() {
    return curview ? short(curview->IsSubType(255)) : 0;
}

short LineWidth(TextData const& font, const char* line) {
    short h = 0;
    return G2D_getstrwidth(font, line, &h);
}

// Leaves the given font selected as the current one, because the metrics can be asked only of that
// font. A size of zero or less is replaced by 12.
void FontInfo(TextData const& font, short* ascent, short* descent) {
    SYS_SetFont(font.fontId, font.pixelSize > 0 ? font.pixelSize : 12, font.style);
    SYS_CurFontInfo(ascent, descent);
}

// Converts two window points that lie the given number of pixels apart and takes the difference,
// so the window's origin plays no part. The absolute value makes the result independent of which
// way window Y runs.
double ModelSize(short pixels) {
    if (!curview) return 0.1;
    double x0, y0, z0, x1, y1, z1;
    curview->WinToView(short(0), pixels, &x1, &y1, &z1);
    curview->WinToView(short(0), short(0), &x0, &y0, &z0);
    return std::fabs(y1 - y0);
}

bool ViewDirection(Pt3D* d) {
    if (!curview) return false;
    *d = curview->viewNorm;
    return true;
}

// Fills (mode 1) or strokes (mode 3) the contours of n characters in the current view.
void DrawContours(CharContours* cc, short n, short mode, short pen) {
    const bool printing = globals && globals->m_printing;
    // Printing takes the flat route even when 3D drawing is switched on.
    const bool flat = !(globals && globals->m_draw3D) || printing;
    for (short i = 0; cc && i < n; ++i) {
        long at = 0;
        OLCnt = 0;
        // Twelve contours per character is the limit here and in the build-only loop of
        // text_DrawBezierPts; further ones are left out.
        for (int32_t k = 0; cc[i].contours && k < cc[i].count && k < 12; ++k) {
            Contour const& c = cc[i].contours[k];
            const bool open = mode == 3;
            // The points land in the shared buffer from offset at onwards, so one character's
            // contours lie end to end: with counts 10 and 6 the second starts at offset 10. The
            // next character starts at 0 again and overwrites them.
            const long count = TEXT_ContourPoints(c, open, printing, at);
            CurCCnt = short(count);
            CCnt[k] = CurCCnt;
            DPt3D* pts = TEXT_PointBuffer() + at;
            if (count >= 2 && curview) {
                // A polygon needs three points. A two-point contour in fill mode is therefore
                // drawn as a line, as are all contours in stroke mode and in 3D.
                if (mode == 1 && flat && count >= 3) {
                    std::vector<short> xs(static_cast<size_t>(count)),
                        ys(static_cast<size_t>(count));
                    for (long j = 0; j < count; ++j)
                        curview->ModToWin(pts[j].x, pts[j].y, pts[j].z, &xs[size_t(j)],
                                          &ys[size_t(j)]);
                    // A rubber band inverts (an inner contour twice, which keeps its hole), an
                    // erase paints the background, anything else fills.
                    const short kind = std::abs(pen) == kDrawXor ? short(kDrawXor)
                                       : (pen == kDrawErase || std::abs(pen) == kDrawEraseOutline)
                                           ? short(kDrawErase)
                                           : short(kDrawNormal);
                    G2D_DrawPoly(c.inner ? 20 : 1, short(count), xs.data(), ys.data(), kind);
                } else {
                    std::vector<Pt3D> line(static_cast<size_t>(count));
                    for (long j = 0; j < count; ++j)
                        line[size_t(j)] = Pt3D(pts[j].x, pts[j].y, pts[j].z);
                    DSP_DrawLine(count, line.data(), nullptr, 2);
                }
            }
            at += count;
        }
        OLCnt = short(at);
    }
}

void DrawScreenText(TextClass* t, short mode) {
    (void)mode;
    if (!curview || !t->m_pts || t->NumDefPts < 1) return;
    const short px = TEXT_GetPixelHeight(t->m_height);
    // Stored before the size test, so the text knows its current pixel size even when it is too
    // small to be drawn.
    t->m_pixelSize = px;
    if (px <= 2) return;
    SYS_SetFont(t->m_font, px, t->m_style);
    short x = 0, y = 0;
    curview->ModToWin(t->m_pts[0], &x, &y);
    const bool multiLine = std::strstr(t->m_text, "\\P") != nullptr;
    // PostScript takes single lines only.
    if (globals && globals->m_postScript && !multiLine) {
        char family[65] = {};
        TEXT_GetFamilyName(t->GetTextType(), family, sizeof family);
        PS_SetFont(family, px, t->m_style);
        PS_DrawText(t->Color(), x, y, t->m_text);
    }
    // Single-line text is also written to the screen device after it went out as PostScript; the
    // one does not replace the other.
    if (!multiLine) {
        G2D_writes(x, y, t->m_text);
        return;
    }
    // Static, so every call reuses the same lines; their contents hold only until the next
    // multi-line text is drawn.
    static char lines[kTextMaxLines][256];
    const short n = TEXT_BuildMultiLine(t->m_text, lines, kTextMaxLines);
    // The step keeps its fraction and is cut only after the multiplication, so the loss does not
    // add up: at 15 pixels the step is 16.5 and the third line sits 33 below the first, not 32. In
    // print it is multiplied by the dots per point, the counterpart of the division in
    // PixelHeight.
    double step = double(px) * 1.1;
    if (globals && globals->m_printing && globals->m_dotsPerPoint > 0)
        step *= globals->m_dotsPerPoint;
    for (short i = 0; i < n; ++i)
        G2D_writes(x, short(y + short(std::trunc(step * i))), lines[i]);
}

void DrawTextBody(TextClass* t, short mode) {
    bool contours = !t->GetHorizontal() || t->IsStroke();
    // Facing the screen upright: screen text, whether or not its contours are built yet.
    if (contours && !t->IsStroke() && t->m_angle == 0.0f && curview) {
        Pt3D x, y;
        ScreenAxes(&x, &y);
        Pt3D n = t->m_normal, xa = t->m_xAxis;
        // Normalized copies make the dot products below cosines; 0.99999 allows about a quarter of
        // a degree. The normal may point towards or away from the viewer, but the text's X axis
        // has to run along the screen's.
        n.normalize();
        xa.normalize();
        if (std::fabs(Dot(n, curview->viewNorm)) > 0.99999 && Dot(xa, x) > 0.99999)
            contours = false;
    }
    // Placed after the facing test so that it overrides it: this subtype is drawn from contours
    // even when it faces the screen.
    if (t->m_flags.subtype == TEXT_SUB_CURVE) contours = true;
    if (contours) {
        // Contours are built on the first draw that needs them. If none result, nothing is drawn.
        if (!t->m_contours) t->CalcDisplayPts(1, 0);
        if (t->m_contours)
            text_DrawBezierPts(t->m_contours, t->m_contourCount,
                               (t->IsTrueType() && !t->IsStroke()) ? 1 : 3, mode);
        return;
    }
    DrawScreenText(t, mode);
}

// The two points are opposite corners in any order; they are sorted after the projection, since
// the view can swap left with right or top with bottom.
void DrawBox(TextClass* t) {
    if (!curview || !t->m_pts || t->NumDefPts < 2) return;
    short x1, y1, x2, y2;
    curview->ModToWin(t->m_pts[0], &x1, &y1);
    curview->ModToWin(t->m_pts[1], &x2, &y2);
    TextData d = t->Data();
    // The size is worked out on a copy of the text's data, so the pixel size has to be carried
    // back to the text by hand.
    d.GetSize();
    t->m_pixelSize = d.pixelSize;
    char* s = t->m_longStr ? t->m_longStr : t->m_text;
    SYS_DrawBoxText(-1, d, t->m_just, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                    std::max(y1, y2), s);
}

void Draw(TextClass* t, short mode) {
    if (!t->m_pts || t->NumDefPts < 1) return;
    // Only a normal draw of a selected text turns into a highlight. Erasing and inverting keep
    // their mode, and from here on the effective mode is the one passed down.
    const short effective =
        (mode == kDrawNormal && t->m_flags.selected) ? short(kDrawHighlight) : mode;
    // A bold stroke-font text has no bold glyphs: its strokes are drawn twice as wide.
    t->m_flags.pen.SetWidth((t->IsStroke() && (t->m_style & kTextBold)) ? 2.0f : 1.0f);
    ENTU_SetColor(t, effective, nullptr);
    SYS_3D_SetLineWidth(1);
    // Extents of screen text depend on the view, so they are recalculated before drawing when the
    // current view's kind differs from the one recorded in the text.
    if (t->m_flags.subtype == TEXT_SUB_SCREEN && curview &&
        (curview->IsSubType(255) == 20 || curview->IsSubType(255) != t->m_viewKind))
        t->CalcExtents(17);
    if (t->m_flags.subtype == TEXT_SUB_BOX)
        DrawBox(t);
    else
        DrawTextBody(t, effective);
    if (globals) globals->m_drawn = 1;
    if (t->m_flags.displayBits & 1) t->Hilite(2, effective);
    if (!PREFS_DisplayPrefs().m_selectByColor &&
        (std::abs(effective) == kDrawHighlight || t->m_flags.selected))
        ENTSEL_DrawEnds(t, effective);
    if (t->m_numSelectPIds > 0) ENTU_DrawSelectMarkers(t, effective);
}

// Tries the contour points first and then the text's outline, and answers 1 for a hit and 0 for a
// miss. The box holds the lower x and y, then the upper x and y, in view coordinates. Without a
// hit record the test still answers but notes no pick.
short Select(TextClass* t, SelectStruct const& request, double* box, SelectInfoStruct* hit) {
    (void)request;
    if (!curview || !box || !t->m_pts || t->NumDefPts < 1) return 0;
    // Any contour point inside the pick rectangle. One pick is enough even when all hits are
    // asked for: every further one would repeat pick id 0 at the insertion point.
    for (short i = 0; t->m_contours && i < t->m_contourCount; ++i)
        for (int32_t k = 0; t->m_contours[i].contours && k < t->m_contours[i].count; ++k) {
            Contour const& c = t->m_contours[i].contours[k];
            for (int32_t j = 0; c.points && j < c.pointCount; ++j) {
                Pt3D p(c.points[j].x, c.points[j].y, c.points[j].z);
                curview->ModToView(1, &p, 0);
                // The comparison is strict: a point exactly on the edge of the box is not a hit.
                if (box[0] < p.x && p.x < box[2] && box[1] < p.y && p.y < box[3]) {
                    if (hit) ENTSEL_AddPId(hit, t, 0, t->m_pts[0], nullptr, 2);
                    return 1;
                }
            }
        }
    // The centre of the box and the text's corners are both brought into window coordinates with z
    // at 0, so the polygon test runs in one plane whatever the text's orientation. This catches
    // picks between the strokes and texts that have no contours.
    double cx = 0, cy = 0;
    curview->ViewToWin((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0.0, &cx, &cy);
    Pt3D corners[5];
    t->GetCornerPoints(0, t->m_pts[0], corners);
    Pt3D poly[5];
    for (int i = 0; i < 5; ++i) {
        double wx = 0, wy = 0;
        curview->ModToWin(corners[i].x, corners[i].y, corners[i].z, &wx, &wy);
        poly[i] = Pt3D(wx, wy, 0);
    }
    Pt3D up(0, 0, 1);
    if (!GEOMU_PtInPolygon(Pt3D(cx, cy, 0), &up, poly, 5)) return 0;
    if (hit) {
        // The pick is projected onto the text's own plane; screen text has the view's plane
        // instead. The insertion point serves as the starting value.
        Pt3D normal = t->m_flags.subtype == TEXT_SUB_SCREEN ? curview->viewNorm : t->m_normal;
        Pt3D at = t->m_pts[0];
        ENTSEL_ProjSelectPoint(box, normal, t->m_pts[0], &at);
        ENTSEL_AddPId(hit, t, 0, at, nullptr, 3);
    }
    return 1;
}

} // namespace

// Mode 0 draws nothing and needs no view: it only fills the shared point buffer and the counters,
// which afterwards describe the last character handled. Any other mode goes to DrawContours.
void text_DrawBezierPts(CharContours* contours, short n, short mode, short pen) {
    if (mode != 0) {
        DrawContours(contours, n, mode, pen);
        return;
    }
    // Each character's points start the shared buffer again; they stop where it ends.
    for (short i = 0; contours && i < n; ++i) {
        long at = 0;
        for (int32_t k = 0; contours[i].contours && k < contours[i].count && k < 12; ++k) {
            if (at >= kTextBezierRoom) break;
            const long added = TEXT_ContourPoints(contours[i].contours[k], false, false, at);
            CurCCnt = short(added);
            CCnt[k] = CurCCnt;
            at += added;
        }
        OLCnt = short(at);
    }
}

// The pixel height goes through a pointer of its own, not through the hook table, so both have to
// be set here.
void TEXT_InstallViewHooks() {
    TextViewHooks& h = TEXT_ViewHooks();
    h.draw = Draw;
    h.select = Select;
    h.screenAxes = ScreenAxes;
    h.viewKind = ViewKind;
    h.lineWidth = LineWidth;
    h.fontInfo = FontInfo;
    h.modelSize = ModelSize;
    h.viewDirection = ViewDirection;
    TEXT_PixelHeightProc = PixelHeight;
}
