// Lights in a wireframe view: the glyph of each kind, sized by the current view's width so that
// it keeps its size on screen, its extents and its picking.
#include "model/views/light.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/geometry/v3view.h"
#include "model/preferences/prefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Share of the view's width that gives the unit size S of the glyphs: in a view 200 wide, S is 5.
constexpr double kViewLightSizePct = 0.025;
constexpr double kCtrArrowMult = 3.5;
constexpr double kDegree = 0.017453292519943295;

// Without a current view the width counts as 1, so sizes derived from it stay defined.
double ViewWidth() {
    return curview ? curview->viewMax.x - curview->viewMin.x : 1.0;
}

Pt3D Add(Pt3D const& p, Pt3D const& v, double k) {
    return Pt3D(p.x + v.x * k, p.y + v.y * k, p.z + v.z * k);
}

// A vector too short to have a direction comes back unchanged, which avoids dividing by a length
// near zero.
Pt3D Unit(Pt3D v) {
    const double l = v.length();
    return l < 1e-12 ? v : Pt3D(v.x / l, v.y / l, v.z / l);
}

// 13 points around the circle, 30 degrees apart, the last repeating the first.
std::vector<Pt3D> Circle(Pt3D const& centre, double radius, Pt3D const& axis) {
    std::vector<Pt3D> out(13);
    // The cross product with a fixed skew direction gives a start square to the axis. Which square
    // direction it is does not matter, only that equal arguments give the same points again.
    Pt3D start = Unit(axis ^ Unit(Pt3D(1, 2, 3)));
    out[0] = Add(centre, start, radius);
    Matrix4 turn;
    // Each point is the one before it turned by 30 degrees, so indices 0, 3, 6 and 9 are the
    // quarter points and index 6 lies opposite index 0. The glyphs pick their joining lines by
    // these indices.
    MAT_RotateArbAxis(centre, axis, 30.0, &turn);
    for (size_t i = 1; i < out.size(); ++i)
        out[i] = out[i - 1] * turn;
    return out;
}

// One polyline of a glyph: drawn with the glyph's line font or without, or only measured.
struct Stroke {
    // The two flags are independent: a line light's corner circles are measured but not drawn, and
    // a spot's inner circle is drawn but not measured.
    std::vector<Pt3D> pts;
    bool font = false;
    bool drawn = true;
    bool measured = true;
};

// The strokes keep the order in which they were added, and GetExtents depends on it: the first
// measured one may replace the caller's box, and later ones only widen it.
struct Glyph {
    std::vector<Stroke> strokes;
    void Line(Pt3D const& a, Pt3D const& b, bool font = false) {
        strokes.push_back({{a, b}, font});
    }
    void Poly(std::vector<Pt3D> pts, bool drawn = true, bool measured = true) {
        strokes.push_back({std::move(pts), false, drawn, measured});
    }
};

} // namespace

// The result depends on the direction of v and not on its length: with k 0.05 and a view 200 wide,
// the arrow is 10 long.
Pt3D LightClass::CalcArrowByOrientationAndLength(Pt3D const& v, double k) {
    const double l = v.length();
    if (l < 1e-12) return v;
    const double s = k / l * ViewWidth();
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

bool LightClass::ShowsPoints() const {
    return (m_flags.displayBits & ENT_SHOW_POINTS) != 0;
}

// Adds up the distances between neighbouring points; null points or fewer than two give 0.
double LightClass::GetGoniometricLineLength() const {
    double length = 0;
    for (int32_t i = 1; m_pts && i < NumDefPts; ++i)
        length += (m_pts[i] - m_pts[i - 1]).length();
    return length;
}

namespace {

// Draw and GetExtents both take their strokes from here, so a change of shape reaches the screen
// and the box together. The hilite flag asks Draw to highlight the definition points, the marker
// flag to mark point 0; both are cleared before the early return, so a light without points asks
// for neither.
Glyph BuildGlyph(LightClass const& light, bool* hilite, bool* marker) {
    Glyph g;
    *hilite = *marker = false;
    const Pt3D* p = light.m_pts;
    const long n = light.NumDefPts;
    if (!p || n < 1) return g;
    const double W = ViewWidth(), S = kViewLightSizePct * W;
    const Pt3D d = light.Direction();
    const bool show = light.ShowsPoints();
    switch (light.Kind()) {
    case kLightDistant: {
        // A cylinder along the aim, with an arrow from its centre line. With S at 5 the circles
        // have radius 5 and lie 0 and 10 along the aim, and the arrow ends at 17.5, beyond the
        // second circle.
        const std::vector<Pt3D> c1 = Circle(p[0], S, d), c2 = Circle(Add(p[0], d, 2 * S), S, d);
        g.Line(p[0], Add(p[0], d, kCtrArrowMult * S), true);
        for (int k : {0, 3, 6, 9})
            g.Line(c1[k], c2[k]);
        g.Poly(c1);
        g.Poly(c2);
        if (show && n > 1) {
            g.Line(p[0], p[1]);
            *hilite = true;
        }
        break;
    }
    case kLightPoint: {
        const double L = 2.5 * S;
        // Takes two opposite circle points and draws a line through the light, reaching L to each
        // side. Only their directions count, so the spokes stick out of the circle of radius S by
        // 1.5 S.
        auto spoke = [&](std::vector<Pt3D> const& k, int i, int j) {
            g.Line(Add(p[0], Unit(k[i] - p[0]), L), Add(p[0], Unit(k[j] - p[0]), L), true);
        };
        std::vector<Pt3D> k = Circle(p[0], S, Pt3D(1, 0, 0));
        spoke(k, 0, 6);
        spoke(k, 3, 9);
        g.Poly(k);
        k = Circle(p[0], S, Pt3D(0, 1, 0));
        spoke(k, 0, 6);
        g.Poly(k);
        g.Poly(Circle(p[0], S, Pt3D(0, 0, 1)));
        *marker = show;
        break;
    }
    case kLightSpot: {
        // The cone's base lies at a fixed screen size from the light, unless the aim point is
        // shown; then it passes through that point and the cone takes its real length.
        double L = 2 * S;
        if (show && n > 1) {
            L = (p[1] - p[0]).length();
            g.Line(p[0], p[1]);
            *hilite = true;
        }
        const Pt3D base = Add(p[0], d, L);
        if (light.m_coneDelta > 1e-4)
            g.Poly(Circle(base,
                          L * std::tan((light.m_coneAngle - 2 * light.m_coneDelta) / 2 * kDegree),
                          d),
                   true, false);
        // The cone angle is the whole opening, so half of it gives the radius. At 45 degrees and L
        // 10 that is 10 * tan(22.5), about 4.14; a delta of 5 takes 10 degrees off the opening and
        // gives the inner circle 10 * tan(17.5), about 3.15.
        const std::vector<Pt3D> outer =
            Circle(base, L * std::tan(light.m_coneAngle / 2 * kDegree), d);
        g.Line(p[0], Add(p[0], d, kCtrArrowMult * S), true);
        // Twelve lines, not thirteen, because the circle's last point repeats its first.
        if (show)
            for (int i = 0; i < 12; ++i)
                g.Line(p[0], outer[size_t(i)]);
        else
            for (int i : {0, 3, 6, 9})
                g.Line(p[0], outer[size_t(i)]);
        g.Poly(outer);
        break;
    }
    case kLightLine: {
        if (n < 2) break;
        const double len = light.GetGoniometricLineLength();
        // The tube's radius grows with the light's length between two limits, without a jump at
        // either: length 5 gives 0.005, 50 gives 0.05 and 100 gives 0.1 of the view's width.
        const double f = len < 5 ? 0.005 : len > 100 ? 0.1 : len / 1000;
        const double r = f * W;
        auto outward = [&](std::vector<Pt3D> const& c, Pt3D const& centre) {
            for (int k : {0, 3, 6, 9})
                g.Line(c[size_t(k)],
                       c[size_t(k)] +
                           LightClass::CalcArrowByOrientationAndLength(c[size_t(k)] - centre, 0.05),
                       true);
        };
        const std::vector<Pt3D> first = Circle(p[0], r, p[1] - p[0]);
        g.Poly(first);
        outward(first, p[0]);
        std::vector<Pt3D> b;
        for (long m = 0; m + 1 < n; ++m) {
            const std::vector<Pt3D> a = Circle(p[m], r, p[m + 1] - p[m]);
            // The circle at a segment's end is set square to the next segment, exactly as that
            // segment's own starting circle will be. The four long lines therefore meet at the
            // corners; the last segment has no successor and uses its own direction.
            b = Circle(p[m + 1], r, m + 2 == n ? p[m + 1] - p[m] : p[m + 2] - p[m + 1]);
            // The corner circles are left undrawn but still measured, so the box covers the tube's
            // full thickness at each corner.
            g.Poly(a, false);
            g.Poly(b, false);
            for (int k : {0, 3, 6, 9})
                g.Line(a[size_t(k)], b[size_t(k)]);
        }
        // The loop has already measured the end circle, so here it is only drawn.
        g.Poly(b, true, false);
        const std::vector<Pt3D> last = Circle(p[n - 1], r, p[n - 1] - p[n - 2]);
        g.Poly(last, true, false);
        outward(last, p[n - 1]);
        *hilite = show && n <= 2;
        break;
    }
    case kLightArea: {
        FaceListClass* list = light.m_faceList.get();
        if (!list) break;
        for (long face = 0; face < list->NumFaces(); ++face) {
            const long nv = list->NumVertsIndex(face), nf = list->NumFacetsIndex(face),
                       nn = list->NumNormsIndex(face);
            DPt3D *verts = list->VertPtrIndex(face), *norms = list->NormPtrIndex(face);
            FacetStruct* facets = list->FacePtrIndex(face);
            for (long k = 0; verts && facets && k < nf; ++k) {
                FacetStruct const& f = facets[k];
                // A negative fourth index marks a triangle.
                const int corners = f.vertex[3] >= 0 ? 4 : 3;
                Pt3D c[4];
                bool good = true;
                for (int i = 0; i < corners; ++i) {
                    // The index is checked before the vertex is read, and one bad corner leaves
                    // the facet without an outline. A normal index out of range costs only that
                    // corner's arrow.
                    good = good && f.vertex[i] >= 0 && f.vertex[i] < nv;
                    if (!good) break;
                    c[i] = Pt3D(verts[f.vertex[i]]);
                    const int32_t ni = f.normal[i];
                    if (norms && ni >= 0 && ni < nn)
                        g.Line(c[i],
                               c[i] + LightClass::CalcArrowByOrientationAndLength(Pt3D(norms[ni]),
                                                                                  0.05),
                               true);
                }
                if (!good) continue;
                for (int i = 0; i < corners; ++i)
                    g.Line(c[i], c[(i + 1) % corners]);
            }
        }
        break;
    }
    default: // ambient lights have no glyph
        break;
    }
    return g;
}

// One font serves the whole glyph. Only a point light has the same arrow setting at start and end,
// since its spokes run outward both ways from the light.
pwLineFont GlyphFont(LightClass const& light) {
    const float S = float(kViewLightSizePct * ViewWidth());
    pwLineFont font;
    font.SetArrowStart(light.Kind() == kLightPoint ? 1 : 4).ShowArrowStart(1);
    font.SetArrowEnd(1).ShowArrowEnd(1);
    font.SetArrowLength(S).SetArrowWidth(S / 2);
    return font;
}

} // namespace

void LightClass::Draw(short mode) {
    // A selected light asked for in mode 1 is drawn in mode 10, and the colour, highlight and
    // markers below must all use the changed mode.
    const short m = m_flags.selected && mode == 1 ? 10 : mode;
    RGB8 foreground = prefs && prefs->m_color ? prefs->m_color->m_foreground : RGB8(0, 0, 0);
    ENTU_SetColor(this, m, &foreground);
    bool hilite = false, marker = false;
    const Glyph g = BuildGlyph(*this, &hilite, &marker);
    pwLineFont font = GlyphFont(*this);
    for (Stroke const& s : g.strokes) {
        if (!s.drawn) continue;
        std::vector<Pt3D> pts = s.pts; // drawing overwrites them
        DSP_DrawLine(long(pts.size()), pts.data(), s.font ? &font : nullptr, 2);
    }
    if (hilite) Hilite(2, m);
    if (marker && m_pts) DSP_DrawMarker(&m_pts[0], m);
    if (m_numSelectPIds > 0) ENTU_DrawSelectMarkers(this, m);
}

void LightClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!min || !max) return;
    if (Kind() == kLightArea) {
        // The emitter's vertices, or the box as it was without one.
        if (!m_faceList) return;
        *min = Pt3D(1e12, 1e12, 1e12);
        *max = Pt3D(-1e12, -1e12, -1e12);
        // The box starts inverted, so the first vertex sets both corners; an emitter without
        // vertices leaves it inverted.
        for (long face = 0; face < m_faceList->NumFaces(); ++face)
            V3GetSExtents(m_faceList->VertPtrIndex(face), m_faceList->NumVertsIndex(face), 0, mode,
                          min, max);
        return;
    }
    bool hilite = false, marker = false;
    const Glyph g = BuildGlyph(*this, &hilite, &marker);
    // The glyph's first points replace the box passed in, except a spot's cone without its aim.
    bool first = Kind() != kLightSpot || ShowsPoints();
    for (Stroke const& s : g.strokes) {
        // A skipped stroke must not clear the first flag, or the box passed in would be widened
        // instead of replaced. An ambient light has no strokes and leaves that box untouched.
        if (!s.measured) continue;
        std::vector<Pt3D> pts = s.pts;
        V3GetDExtents(pts.data(), long(pts.size()), first ? 1 : 0, mode, min, max);
        first = false;
    }
}

void LightClass::CalcExtents(short what) {
    // Measured with all its points: the glyph leaves the aim point out by itself, and takes its
    // aim from it.
    EntData::CalcExtents(what);
    // The arrowheads' wings stand out of the glyph's points by up to half the arrow's width;
    // the window box takes them in, or erasing the light leaves them on the screen.
    if (!m_extents || m_extents->ModelEmpty() || Kind() == kLightAmbient || !curview) return;
    short r[4];
    curview->WinRect(r);
    // The glyph size is a share of the view's width, so the same share of the window gives pixels:
    // a window 1000 wide gives 12.5, rounded up to 13.
    const int wing = int(std::ceil(kViewLightSizePct / 2 * std::abs(r[2] - r[0])));
    short* box = m_extents->winRect;
    // The sums are made as int and clamped before the cast, so a box near the limit does not wrap:
    // -32760 - 13 becomes -32768.
    box[0] = short(std::max(-32768, box[0] - wing));
    box[1] = short(std::max(-32768, box[1] - wing));
    box[2] = short(std::min(32767, box[2] + wing));
    box[3] = short(std::min(32767, box[3] + wing));
}

short LightClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    const unsigned char k = Kind();
    if (k == kLightAmbient || !box) return 0;
    const int32_t count = NumDefPts;
    // The base class must see only the points that may be picked, so the count is lowered for its
    // call and put back straight after, before any return. A hidden aim point, the points of a
    // line light with three or more, and an area light's points are withheld.
    if (k == kLightDistant || k == kLightPoint || k == kLightSpot)
        NumDefPts = std::min<int32_t>(count, ShowsPoints() ? 2 : 1);
    else if ((k == kLightLine && count >= 3) || k == kLightArea)
        NumDefPts = 0;
    const short base = EntData::EntSelect(request, box, info);
    NumDefPts = count;
    if (base) return base;
    if (!m_pts || count < 1 || !curview) return 0;
    bool hit = false;
    if (k == kLightDistant || k == kLightPoint || k == kLightSpot) {
        const double S = kViewLightSizePct * ViewWidth();
        // The target is a square of half side S around a point S along the aim, the middle of a
        // distant light's cylinder. With S 5 and that point at (50, 50) in the view, it spans 45
        // to 55 both ways, and a pick box from 54 to 60 across and 48 to 52 up hits it.
        Pt3D c = Add(m_pts[0], Direction(), S);
        curview->ModToView(1, &c, 0);
        hit = !(c.x - S > box[2] || box[0] > c.x + S || c.y - S > box[3] || box[1] > c.y + S);
    } else {
        Pt3D mn(1e12, 1e12, 1e12), mx(-1e12, -1e12, -1e12);
        if (k == kLightLine) {
            GetExtents(4, &mn, &mx);
        } else if (m_faceList) {
            for (long face = 0; face < m_faceList->NumFaces(); ++face) {
                V3GetSExtents(m_faceList->VertPtrIndex(face), m_faceList->NumVertsIndex(face), 0, 4,
                              &mn, &mx);
            }
        }
        // The first test rejects a box still inverted because nothing was measured. The
        // comparisons are strict, so boxes that only touch count as a hit.
        hit = mn.x <= mx.x && !(mn.x > box[2] || box[0] > mx.x || mn.y > box[3] || box[1] > mx.y);
    }
    if (!hit) return 0;
    if (info) {
        info->kind = 2;
        info->entity = this;
        // Wherever the glyph was hit, the pick point reported is the light's position.
        info->pickPoints[0] = m_pts[0];
        info->params[0] = 0;
        info->pickCount = 1;
    }
    return 1;
}
