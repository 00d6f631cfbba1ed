/*
 * Fills closed boundary curves with parallel, optionally dashed lines and keeps them as an entity
 * computed from its linked parents. A regeneration updates the parents, gathers their curves with
 * groups expanded, fits a plane and axes to them, then lets each layer sweep its lines across the
 * boundary and cut them by its pattern. The result is a flat list of display points in which each
 * two make one line, and drawing and exploding read it that way. The plane must be set before a
 * layer is run, since origin, normal and axes are shared by all layers. Cutting the links freezes
 * the lines as the hatch's own points, after which no boundary is looked up. The file record and
 * the settings undo carry the settings, not the computed lines.
 */
#include "model/annotations/hatch.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

namespace {

// A pattern slot at or below this length counts as empty, which is also how the end of the used
// slots is found.
constexpr double kSlotMin = 1e-4;
// Two points closer than this are one point when curves are joined end to end.
constexpr double kCoincide = 1e-6;
// The most lines one layer may sweep; above it the layer draws nothing, so a tiny height cannot
// stall a regeneration.
constexpr long kMaxScanLines = 100000;
// Lines numbered further from the tile corner than this lie where doubles no longer place them.
constexpr double kMaxLineIndex = 1e9;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
Pt3D Scaled(Pt3D const& a, double s) {
    return Pt3D(a.x * s, a.y * s, a.z * s);
}
double Length(Pt3D const& a) {
    return std::sqrt(Dot(a, a));
}
bool Near(Pt3D const& a, Pt3D const& b) {
    return Length(a - b) < kCoincide;
}
// v turned by degrees about the unit axis n (right-handed).
Pt3D Rotate(Pt3D const& v, Pt3D const& n, double degrees) {
    // Rodrigues' formula, so n must have length 1. Turning (1,0,0) about (0,0,1) by 90 gives c = 0
    // and s = 1, leaving the cross product (0,1,0).
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return Scaled(v, c) + Scaled(Cross(n, v), s) + Scaled(n, Dot(n, v) * (1 - c));
}

// The boundary as a polyline: a polygon's and a line's own points at full precision, else the
// display points (computed when missing), which are single precision.
std::vector<Pt3D> Outline(EntData* e) {
    std::vector<Pt3D> out;
    if (!e) return out;
    if (e->m_flags.type == ENT_POLY)
        if (auto* poly = dynamic_cast<PolyClass*>(e)) {
            // Room for at least one point keeps data() usable; the count reported back is then
            // clamped to that room before the vector is cut to it. A polygon that yields no points
            // falls through to the display points below.
            out.resize(size_t(std::max(POLY_OutlineRoom(poly), 1L)));
            long n = 0;
            poly->GetDFloatPts(out.data(), &n);
            out.resize(size_t(std::clamp(n, 0L, long(out.size()))));
            if (!out.empty()) return out;
        }
    if (e->m_flags.type == ENT_LINE && e->m_pts && e->NumDefPts == 2)
        return {e->m_pts[0], e->m_pts[1]};
    // This may compute and store display points on the boundary entity itself, so an outline is
    // not a pure read of e.
    if (!e->m_dpts || e->m_numDPts <= 0) e->CalcDisplayPts(1, 0);
    for (long i = 0; e->m_dpts && i < e->m_numDPts; ++i)
        out.emplace_back(e->m_dpts[i]);
    // With no display points at all the definition points serve, so the result is empty only when
    // the entity has neither.
    if (out.empty())
        for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
            out.push_back(e->m_pts[i]);
    return out;
}

// These types count as closed without comparing their ends, so no search for joining curves is
// made for them.
bool ClosedByKind(EntData* e) {
    const short t = e->m_flags.type;
    return t == 7 || t == 10 || t == 13 || t == 17;
}

bool IsCurveEntity(EntData* e) {
    return e && e->ClassType() == 1;
}

// Shared by both layer warnings and never reset, so at most one of them is logged per run of the
// program, whichever comes first.
bool g_reportedBadLayer = false;

} // namespace

// ---- layers

namespace {

// An installed hook decides alone what a number is. Without it the whole token must be used up:
// "0.5" passes, while "0.5x" stops at the x and is refused.
bool SpecNumber(std::string const& token, double* value) {
    if (token.empty()) return false;
    if (HATCH_SpecNumberHook) return HATCH_SpecNumberHook(token.c_str(), value);
    char* stop = nullptr;
    *value = std::strtod(token.c_str(), &stop);
    return stop && *stop == '\0';
}

} // namespace

// Replaces the pattern by a comma separated list of lengths and words; null stands for SOLID. The
// old pattern is cleared first, so an empty text returns 0 with no slots. The answer tells whether
// the last token was stored. An unknown word ends the parse with 0 but leaves the slots filled
// before it.
short HatchLayer::SetPatternSpec(const char* spec) {
    ResetPatternSpec();
    const std::string text = std::string(spec ? spec : "SOLID").substr(0, 255);
    if (text.empty()) return 0;
    short result = 0;
    size_t at = 0;
    // The test includes the position just past the text so that the empty token after a trailing
    // comma is seen: in "0.5," the second token starts at 4, the text's length, and is refused as
    // an unknown word.
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(at, end - at);
        double x = 0;
        if (SpecNumber(token, &x)) {
            result = AddPatternSpecVal(x) ? 1 : 0;
        } else if (strcasecmp(token.c_str(), "SOLID") == 0) {
            result = AddPatternSpecVal(1.0) ? 1 : 0;
        } else if (strcasecmp(token.c_str(), "DASHED") == 0) {
            // Two equal slots: half a unit drawn, half a unit of gap, repeated.
            const bool a = AddPatternSpecVal(0.5);
            const bool b = AddPatternSpecVal(0.5);
            result = a && b ? 1 : 0;
        } else {
            return 0;
        }
        at = end + 1;
    }
    return result;
}

// One line or none needs no spacing; two or more need a positive one, or they would fall on each
// other.
bool HatchLayer::LinesApart() const {
    return LineCnt <= UINT16_MAX && (LineCnt < 2 || LineSpacing > 0);
}

// The unscaled length after which the pattern repeats. Callers multiply it by the hatch's scale.
double HatchLayer::Width() const {
    double w = 0;
    for (double v : PatternSpec)
        w += v;
    return w;
}

// Counts up to the first empty slot, so a filled slot behind a gap would not be counted;
// AddPatternSpecVal fills from the front and leaves no such gap.
int HatchLayer::PatternSpecValCnt() const {
    int n = 0;
    while (n < 8 && PatternSpec[n] > kSlotMin)
        ++n;
    return n;
}

// The negated comparison also turns away a value that is not a number. False means that x was
// refused or that all eight slots are taken.
bool HatchLayer::AddPatternSpecVal(double x) {
    if (!(x > kSlotMin)) return false;
    for (double& v : PatternSpec)
        if (!(v > kSlotMin)) {
            v = x;
            return true;
        }
    return false;
}

void HatchLayer::ResetPatternSpec() {
    for (double& v : PatternSpec)
        v = 0;
}

// Finds the slot that pos falls in. The answer is 1 for an even slot (drawn) and 0 for an odd one
// (gap); next becomes the position where that slot ends. Without a usable period the position
// counts as drawn for one unit.
short HatchLayer::MapStartPattern(double pos, double& next, int& index, double scale,
                                  double period) const {
    index = 0;
    next = pos + 1.0;
    const double s = std::fabs(scale) > 1e-6 ? std::fabs(scale) : 1.0;
    if (!(period >= kSlotMin)) period = s * Width();
    if (!(period > kSlotMin)) return 1;
    // The position is reduced to its distance from the start of its period, for negative positions
    // too. With slots 0.5 and 0.5, pos -0.3 gives m = 0.7, which is in slot 1, a gap ending at
    // -0.3 + (1.0 - 0.7) = 0.
    const double m = pos < 0 ? period + pos + period * std::floor(-pos / period)
                             : pos - period * std::floor(pos / period);
    double sum = 0;
    for (index = 0; index <= 7 && PatternSpec[index] > 0; ++index) {
        sum += PatternSpec[index] * s;
        if (sum > m) {
            next = pos + (sum - m);
            return index % 2 == 0 ? 1 : 0;
        }
    }
    index = 0;
    return 1;
}

// P holds points along one straight line, taken two at a time as drawn stretches; the spaces
// between the pairs lie outside the boundary. Dashes are appended to out as pairs of points, and
// earlier contents stay.
short HatchLayer::ApplyPattern(Pt3D const& origin, double scale, Pt3D const* P, long n,
                               std::vector<Pt3D>& out) const {
    if (!P || n < 2) return 0;
    // With no second slot there is no gap, so the stretches are passed on whole.
    if (!(PatternSpec[1] > 0)) {
        out.insert(out.end(), P, P + n);
        return 1;
    }
    const double period = scale * Width();
    const int count = PatternSpecValCnt();
    if (count <= 0 || !(period > kSlotMin)) return 0;
    const Pt3D span = P[n - 1] - P[0];
    const double len = Length(span);
    if (len <= 0) return 0;
    const Pt3D dir = Scaled(span, 1.0 / len);
    // Dashes are counted from the projection of the hatch origin on this line, not from where the
    // boundary cuts it. Neighbouring lines therefore keep their dashes aligned whatever the
    // boundary's shape.
    const Pt3D zero =
        P[0] + Scaled(dir, Dot(origin - P[0], dir)) + Scaled(dir, scale * OrigXOffset);
    bool any = false;
    for (long k = 1; k < n; k += 2) {
        double a = Dot(P[k - 1] - zero, dir), b = Dot(P[k] - zero, dir);
        double next = 0;
        int index = 0;
        bool on = MapStartPattern(a, next, index, scale, period) != 0;
        // With slots 0.5 and 0.5, a stretch from 0.2 to 1.7 starts in slot 0, which ends at 0.5.
        // It gives 0.2 to 0.5, skips to 1.0, gives 1.0 to 1.5, and the next dash at 2.0 is past
        // the end. A dash that reaches over b is cut at b and ends the stretch.
        while (b > a) {
            if (on) {
                const double to = next > b ? b : next;
                out.push_back(zero + Scaled(dir, a));
                out.push_back(zero + Scaled(dir, to));
                any = true;
                if (next > b) break;
            }
            index = (index + 1) % count;
            on = !on;
            a = next;
            next = a + scale * PatternSpec[index];
        }
    }
    return any ? 1 : 0;
}

// The order and widths must match Read, and the total of 13 doubles and a long is what ReadLayers
// uses to judge a count.
short HatchLayer::Write(long file, char mode) const {
    FILEIO_write_double(file, mode, OrigXOffset);
    FILEIO_write_double(file, mode, OrigYOffset);
    FILEIO_write_double(file, mode, LayerRotation);
    FILEIO_write_double(file, mode, LayerHeight);
    FILEIO_write_long(file, mode, static_cast<int32_t>(LineCnt));
    FILEIO_write_double(file, mode, LineSpacing);
    for (double v : PatternSpec)
        FILEIO_write_double(file, mode, v);
    return 1;
}

short HatchLayer::Read(long file, char mode) {
    // Filled apart and copied over only when the reads succeeded, so a failed read leaves this
    // layer unchanged.
    HatchLayer l;
    l.OrigXOffset = FILEIO_read_double(file, mode);
    l.OrigYOffset = FILEIO_read_double(file, mode);
    l.LayerRotation = FILEIO_read_double(file, mode);
    l.LayerHeight = FILEIO_read_double(file, mode);
    l.LineCnt = static_cast<uint32_t>(FILEIO_read_long(file, mode));
    l.LineSpacing = FILEIO_read_double(file, mode);
    for (double& v : l.PatternSpec)
        v = FILEIO_read_double(file, mode);
    if (fileio_ReadFailed()) return 0;
    *this = l;
    return 1;
}

// ---- settings

short HatchClass::HatchStruct::WriteLayers(long file, char mode) const {
    FILEIO_write_long(file, mode, static_cast<int32_t>(layers.size()));
    short ok = 1;
    // Write stands before ok in the condition, so the remaining layers are still written after one
    // has failed and the stored count stays true.
    for (HatchLayer const& l : layers)
        ok = l.Write(file, mode) && ok;
    return ok;
}

short HatchClass::HatchStruct::ReadLayers(long file, char mode) {
    const int32_t count = FILEIO_read_long(file, mode);
    if (fileio_ReadFailed() || count < 0) return 0;
    // 13 doubles and a long each: a count the rest of the file cannot hold is refused.
    const long each = ENTU_MinValueBytes(mode, 13 * 8 + 4);
    // Dividing the remaining bytes, rather than multiplying the count, avoids a product that might
    // overflow.
    if (each > 0 && count > ENTU_StreamRemaining(file) / each) return 0;
    for (int32_t i = 0; i < count; ++i) {
        HatchLayer l;
        if (!l.Read(file, mode)) return 0;
        layers.push_back(l);
    }
    return 1;
}

// Derives the hatch plane from the boundary: normal, origin and the two axes turned by the hatch's
// rotation. It fails for boundaries without points or with all points on one line, and then
// normal, origin and axes keep their earlier values.
bool HatchClass::HatchStruct::SetCoordSys(std::vector<EntData*> const& curves) {
    if (curves.empty()) return false;
    // Newell's normal over every boundary's outline.
    Pt3D n(0, 0, 0);
    Pt3D first(0, 0, 0);
    bool haveFirst = false;
    for (EntData* e : curves) {
        const std::vector<Pt3D> pts = Outline(e);
        if (!haveFirst && !pts.empty()) {
            first = pts.front();
            haveFirst = true;
        }
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // Taken from the first point: separate open pieces (a section's cut lines) then give
            // the plane's normal wherever the plane lies, as a closed outline does anyway.
            const Pt3D a = pts[i] - first;
            const Pt3D b = pts[i + 1] - first;
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
    }
    if (!haveFirst) return false;
    // Open chains (separate lines) give no area: the cross product of two spans instead.
    if (Length(n) < 1e-12) {
        std::vector<Pt3D> all;
        for (EntData* e : curves)
            for (Pt3D const& p : Outline(e))
                all.push_back(p);
        // Tries pairs of spans from the first point until two are not parallel; one such pair is
        // enough to fix the plane.
        for (size_t i = 1; i < all.size() && Length(n) < 1e-12; ++i)
            for (size_t j = i + 1; j < all.size() && Length(n) < 1e-12; ++j)
                n = Cross(all[i] - all[0], all[j] - all[0]);
    }
    const double len = Length(n);
    if (len < 1e-12) return false;
    n = Scaled(n, 1.0 / len);
    // A normal along a negative axis is turned to the positive one, so a boundary run clockwise in
    // the xy plane, (0,0,-1), gets the same axes as one run the other way, (0,0,1). The length is
    // restored afterwards, because replacing a component of a slightly tilted normal alters it.
    if (n.z < -0.9999) n.z = 1.0;
    if (n.x < -0.9999) n.x = 1.0;
    if (n.y < -0.9999) n.y = 1.0;
    n = Scaled(n, 1.0 / Length(n));
    normal = n;
    // The point of the plane nearest the world origin: for a plane at z = 5 it is (0,0,5). It
    // depends on the plane and not on the outline, so moving a boundary within its plane does not
    // carry the pattern along.
    origin = Scaled(n, Dot(first, n));
    Pt3D x, y;
    if (!GEOMU_AxisFromNormal(n, &x, &y)) return false;
    xAxis = Rotate(x, n, rotation);
    yAxis = Rotate(y, n, rotation);
    return true;
}

// The layer's own turn, in degrees, comes on top of the hatch rotation already in the axes. Both
// are brought back to length 1 because positions are measured by dot products with them.
void HatchClass::HatchStruct::CalcLayerAxis(HatchLayer const& layer, Pt3D& u, Pt3D& v) const {
    u = xAxis;
    v = yAxis;
    if (std::fabs(layer.LayerRotation) > 3.6e-5) {
        u = Rotate(u, normal, layer.LayerRotation);
        v = Rotate(v, normal, layer.LayerRotation);
        u = Scaled(u, 1.0 / Length(u));
        v = Scaled(v, 1.0 / Length(v));
    }
}

// Tells whether other curves lead from one end of curve index back to its other end. For a square
// of lines AB, BC, CD and DA, starting with AB, the walk goes from A over DA to D, over CD to C
// and over BC to B, which closes it. Entries set in visited are skipped, so the caller clears it
// before each search.
short IsClosedEntity(std::vector<EntData*> const& curves, long index, Pt3D const& from,
                     Pt3D const& to, std::vector<unsigned short>& visited) {
    if (Near(from, to)) return 1;
    if (visited.size() < curves.size()) visited.resize(curves.size(), 0);
    // A walk over the curves joined end to end; a curve reached once is never tried again, so
    // the search is linear in the joins it follows.
    std::vector<Pt3D> frontier{from};
    while (!frontier.empty()) {
        const Pt3D at = frontier.back();
        frontier.pop_back();
        for (size_t i = 0; i < curves.size(); ++i) {
            if (long(i) == index || visited[i] || !IsCurveEntity(curves[i])) continue;
            const std::vector<Pt3D> pts = Outline(curves[i]);
            if (pts.empty()) continue;
            const Pt3D& s = pts.front();
            const Pt3D& e = pts.back();
            // A curve can be met at either end, so its direction does not matter; the walk goes on
            // from the opposite end.
            const Pt3D* other = Near(at, s) ? &e : Near(at, e) ? &s : nullptr;
            if (!other) continue;
            visited[i] = 1;
            if (Near(*other, to)) return 1;
            frontier.push_back(*other);
        }
    }
    return 0;
}

bool HatchClass::HatchStruct::Closes(std::vector<EntData*> const& curves, size_t i,
                                     std::vector<Pt3D> const& pts,
                                     std::vector<unsigned short>& visited) {
    EntData* e = curves[i];
    if (ClosedByKind(e)) return true;
    if (!IsCurveEntity(e) || pts.size() < 2) return false;
    // Marks from the previous curve's search must go, or a loop already walked for one of its
    // curves would look open for the next.
    std::fill(visited.begin(), visited.end(), 0);
    return IsClosedEntity(curves, long(i), pts.front(), pts.back(), visited) != 0;
}

// Both lengths are divisors when the tiles are laid out, so zero and non-finite values are turned
// away beforehand.
bool HatchClass::HatchStruct::Drawable(HatchLayer const& layer) const {
    const double W = scale * layer.Width();
    const double h = layer.LayerHeight * scale;
    return std::fabs(W) > 1e-9 && std::fabs(h) > 1e-9 && std::isfinite(W) && std::isfinite(h);
}

// Works out one layer's lines. It needs SetCoordSys to have succeeded for the same curves, and
// appends to out without clearing it.
short HatchClass::HatchStruct::RegenLayerDisplaySegs(HatchLayer const& layer,
                                                     std::vector<Pt3D>& out,
                                                     std::vector<EntData*> const& curves) {
    const double W = scale * layer.Width();
    const double h = layer.LayerHeight * scale;
    if (!Drawable(layer)) {
        if (!g_reportedBadLayer)
            MSGLOG_AddWarningMsg("A hatch layer without period or height draws nothing.", nullptr,
                                 -1);
        g_reportedBadLayer = true;
        return 0;
    }
    // The boundaries counted as closed, as segments.
    std::vector<std::pair<Pt3D, Pt3D>> edges;
    std::vector<unsigned short> visited(curves.size(), 0);
    // Each curve is judged by itself, so one open curve among closed loops is left out without
    // stopping the hatch.
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::vector<Pt3D> pts = Outline(curves[i]);
        if (pts.size() < 2 || !Closes(curves, i, pts, visited)) continue;
        for (size_t k = 0; k + 1 < pts.size(); ++k)
            edges.emplace_back(pts[k], pts[k + 1]);
    }
    if (edges.empty()) return 0;
    Pt3D u, v;
    CalcLayerAxis(layer, u, v);
    // The extent is measured along the layer's axes and the normal, relative to the hatch origin,
    // not in world directions.
    Pt3D mn(1e20, 1e20, 1e20), mx(-1e20, -1e20, -1e20);
    for (auto const& [a, b] : edges)
        for (Pt3D const& p : {a, b}) {
            const Pt3D d = p - origin;
            const double m[3] = {Dot(d, u), Dot(d, v), Dot(d, normal)};
            mn = Pt3D(std::min(mn.x, m[0]), std::min(mn.y, m[1]), std::min(mn.z, m[2]));
            mx = Pt3D(std::max(mx.x, m[0]), std::max(mx.y, m[1]), std::max(mx.z, m[2]));
        }
    if (mn.x > 1e8 || mx.x > 1e8) return 0;
    // The tile corner nearest the middle of the boundary.
    const Pt3D c = Scaled(mn + mx, 0.5);
    // The nearest whole multiple of w: for x = 2.6 and w = 1 the neighbours are 2 and 3, and 3 is
    // taken. Starting from a multiple keeps the lines on one grid through the origin, so a
    // stretched boundary uncovers more of the same lines.
    auto nearest = [](double x, double w) {
        const double lo = std::floor(x / w) * w, hi = std::ceil(x / w) * w;
        return x - lo < hi - x ? lo : hi;
    };
    const Pt3D centre = origin + Scaled(u, nearest(c.x, W)) + Scaled(v, nearest(c.y, h));
    const double half = 0.6 * Length(mx - mn);
    const double spacing = layer.LineSpacing * scale;
    // Tile rows run from lo up to but not including hi. With half = 6, h = 1 and no shift they are
    // -7 to 6, which times the lines per tile gives the number to check against the limit.
    const double shift = layer.OrigYOffset * scale;
    // Measured in doubles first: a damaged record's offset or scale would not fit a long.
    const double lo = std::trunc(-(half + shift) / h) - 1, hi = std::trunc((half - shift) / h) + 1;
    const double lines = (hi - lo) * double(layer.LineCnt);
    const bool inRange = std::fabs(lo) <= kMaxLineIndex && std::fabs(hi) <= kMaxLineIndex;
    // Converted only once known to fit, since casting an out-of-range double to long is undefined.
    // The zeros are not used: the return below comes first.
    const long first = inRange ? long(lo) : 0, last = inRange ? long(hi) : 0;
    if (!inRange || !(lines >= 0) || lines > double(kMaxScanLines)) {
        if (!g_reportedBadLayer)
            MSGLOG_AddWarningMsg("A hatch layer of too many lines draws nothing.", nullptr, -1);
        g_reportedBadLayer = true;
        return 0;
    }
    // Each edge's ends measured across (v) and along (u) the lines, once.
    struct Edge {
        double va, vb, ua, ub;
    };
    std::vector<Edge> measured;
    measured.reserve(edges.size());
    for (auto const& [a, b] : edges)
        measured.push_back(
            {Dot(a - origin, v), Dot(b - origin, v), Dot(a - origin, u), Dot(b - origin, u)});
    // Edge numbers sorted by their lower end across the lines, which lets the sweep take up each
    // edge once by moving a single index forward.
    std::vector<uint32_t> byLow(measured.size());
    for (uint32_t k = 0; k < byLow.size(); ++k)
        byLow[k] = k;
    auto low = [&](uint32_t k) { return std::min(measured[k].va, measured[k].vb); };
    auto high = [&](uint32_t k) { return std::max(measured[k].va, measured[k].vb); };
    std::sort(byLow.begin(), byLow.end(), [&](uint32_t x, uint32_t y) { return low(x) < low(y); });

    std::vector<std::pair<double, Pt3D>> hits;
    // The crossings of the line through base along u with the given edges (all when null).
    auto cross = [&](Pt3D const& base, std::vector<uint32_t> const* which) {
        hits.clear();
        const double bv = Dot(base - origin, v), bu = Dot(base - origin, u);
        const size_t n = which ? which->size() : measured.size();
        for (size_t q = 0; q < n; ++q) {
            Edge const& e = measured[which ? (*which)[q] : q];
            double av = e.va - bv, bvv = e.vb - bv;
            // An end on the line counts for both edges that meet there.
            if (std::fabs(av) < 1e-12) av = 0;
            if (std::fabs(bvv) < 1e-12) bvv = 0;
            // Skips edges wholly on one side, and edges parallel to the line, for which the
            // division below would be by zero.
            if ((av > 0 && bvv > 0) || (av < 0 && bvv < 0) || av == bvv) continue;
            // The fraction of the edge at which it meets the line: ends 2 above and 1 below give 2
            // / 3, counted from the first end.
            const double t = av / (av - bvv);
            const double along = e.ua + (e.ub - e.ua) * t - bu;
            if (std::fabs(along) > half) continue;
            hits.emplace_back(along, base + Scaled(u, along));
        }
        std::stable_sort(hits.begin(), hits.end(),
                         [](auto const& x, auto const& y) { return x.first < y.first; });
        // Hits are used in pairs, entry and exit, so an odd one must go. When the line passes
        // through a side corner, both edges meeting there report it: hits L, L, R lose the middle
        // L and leave the pair L, R.
        if (hits.size() % 2 == 1) hits.erase(hits.begin() + long(hits.size() / 2));
    };

    // The lines are swept across the boundary in order, each meeting only the edges that span
    // it; their segments are put back in the order the lines are numbered.
    struct Scan {
        Pt3D base;
        double at;
        size_t from = 0, to = 0;
    };
    std::vector<Scan> scans;
    // Lines are numbered tile by tile. With height 1, two lines and spacing 0.25, they lie at 0
    // and 0.25, then 1 and 1.25, and so on, each moved by the layer's shift.
    for (long i = first; i < last; ++i)
        for (uint32_t j = 0; j < layer.LineCnt; ++j) {
            const Pt3D base = centre + Scaled(v, spacing * j + shift + h * i);
            scans.push_back({base, Dot(base - origin, v)});
        }
    std::vector<uint32_t> order(scans.size());
    for (uint32_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t x, uint32_t y) { return scans[x].at < scans[y].at; });
    std::vector<Pt3D> pieces;
    std::vector<Pt3D> crossings;
    std::vector<uint32_t> active;
    size_t next = 0;
    for (uint32_t s : order) {
        Scan& scan = scans[s];
        // Because the lines come in rising order, an edge left behind is never needed again by the
        // sweep. The margin of 1e-9 is wider than the 1e-12 at which an edge end counts as on the
        // line, so such an edge is not missed.
        while (next < byLow.size() && low(byLow[next]) <= scan.at + 1e-9)
            active.push_back(byLow[next++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](uint32_t k) { return high(k) < scan.at - 1e-9; }),
                     active.end());
        // Two hits this close mean that the line runs through a corner or a very thin part, where
        // entry and exit cannot be told apart. Moving the line slightly sideways settles it.
        auto touching = [&] {
            for (size_t k = 1; k < hits.size(); ++k)
                if (hits[k].first - hits[k - 1].first < 1e-4) return true;
            return false;
        };
        Pt3D base = scan.base;
        cross(base, &active);
        // A line still touching after 100 moves is left out.
        int attempt = 1;
        for (; attempt <= 100 && touching(); ++attempt) {
            // Off the swept order: the moved line meets all edges.
            base = base + Scaled(v, 0.001);
            if (attempt < 100) cross(base, nullptr);
        }
        // Its from and to both stay 0, so the copy at the end takes nothing for this line.
        if (attempt > 100) continue;
        crossings.clear();
        for (auto const& hit : hits)
            crossings.push_back(hit.second);
        scan.from = pieces.size();
        layer.ApplyPattern(origin, scale, crossings.data(), long(crossings.size()), pieces);
        scan.to = pieces.size();
    }
    bool any = false;
    // Copies the pieces by line number, so the order of the output does not depend on the sweep.
    for (Scan const& scan : scans) {
        out.insert(out.end(), pieces.begin() + long(scan.from), pieces.begin() + long(scan.to));
        any = any || scan.to > scan.from;
    }
    return any ? 1 : 0;
}

short HatchClass::HatchStruct::CalcHatchSegPts(std::vector<EntData*> const& curves,
                                               std::vector<Pt3D>& out) {
    if (!SetCoordSys(curves)) return 0;
    short any = 0;
    // The layer is run before any is looked at, so a layer that has drawn does not keep the
    // following ones from being run.
    for (HatchLayer const& l : layers)
        any = RegenLayerDisplaySegs(l, out, curves) || any;
    return any;
}

// ---- the entity

HatchClass::HatchClass(const HatchStruct* settings) {
    m_flags.SetType(ENT_HATCH);
    m_flags.SetSubType(HATCH_LINKED);
    if (settings) m_data = *settings;
}

HatchClass::HatchClass(const HatchStruct& settings) : HatchClass(&settings) {}

HatchClass::~HatchClass() = default;

HatchClass& HatchClass::operator=(const HatchStruct& settings) {
    m_data = settings;
    return *this;
}

// Without a buffer the hatch's own field is returned, not a copy; with one, the name is cut to len
// - 1 characters.
char* HatchClass::GetSpecName(char* buf, long len) {
    if (!buf || len <= 0) return m_data.specName;
    std::snprintf(buf, size_t(len), "%s", m_data.specName);
    return buf;
}

// Cleared first because strncpy writes no terminator for a name of 63 characters or more. name
// must therefore not be the pointer GetSpecName returns for the field itself, which would be wiped
// before the copy.
void HatchClass::SetSpecName(const char* name) {
    std::memset(m_data.specName, 0, sizeof m_data.specName);
    if (name) std::strncpy(m_data.specName, name, 63);
}

double HatchClass::GetScale(short raw) {
    return raw ? m_data.scale : m_data.scale * ENTU_GetBaseScale(this, nullptr);
}

// The inverse of GetScale: with a base scale of 2, setting 6 stores 3 and reading gives 6 again. A
// base scale near zero cannot be divided by, so x is then stored as it is.
void HatchClass::SetScale(double x, short raw) {
    const double base = ENTU_GetBaseScale(this, nullptr);
    m_data.scale = raw || std::fabs(base) < 1e-12 ? x : x / base;
}

bool HatchClass::AddHLayer(HatchLayer const& layer, long* index) {
    m_data.layers.push_back(layer);
    if (index) *index = HLayerQty() - 1;
    return true;
}

// The pointer leads into the layer vector and can become invalid when a layer is added. An index
// out of range gives null, in out as well.
HatchLayer* HatchClass::GetHLayer(long i, HatchLayer** out) {
    HatchLayer* l = i >= 0 && i < HLayerQty() ? &m_data.layers[size_t(i)] : nullptr;
    if (out) *out = l;
    return l;
}

short HatchClass::AddCurve(EntData* entity) {
    if (!entity) return 0;
    LINK_AddPCLink(entity, this, LINK_HATCH, 0, 1);
    return 1;
}

// Parents are numbered from 1 and the walk ends at the first number without one. A subtype not
// handled here gives an empty list, which is how a fixed hatch keeps its lines.
bool HatchClass::LoadCrvList(std::vector<EntData*>& list) {
    list.clear();
    const unsigned char sub = m_flags.subtype;
    if (sub == HATCH_LINKED || sub == HATCH_VIEW) {
        for (long n = 1;; ++n) {
            EntData* parent = nullptr;
            if (!LINK_GetPLink(m_links, LINK_HATCH, n, &parent) || !parent) break;
            list.push_back(parent);
        }
    } else if (sub == HATCH_SECTION) {
        // A section hatch of a drawing view is bounded by the view's own curves.
        EntData* view = nullptr;
        if (LINK_GetPLink(m_links, LINK_HATCH, 1, &view) && view) {
            if (view->m_flags.type == ENT_AUXVIEW) {
                kvoList children;
                static_cast<AuxViewClass*>(view)->GetChildren(LINK_AUXVIEW_CHILD, &children);
                // The hatch may itself be among the view's children and must not bound itself.
                for (long i = 0; i < children.Qty(); ++i)
                    if (auto* e = static_cast<EntData*>(children.Data(i)); e && e != this)
                        list.push_back(e);
            } else {
                list.push_back(view);
            }
        }
    }
    return !list.empty();
}

// The old boundaries are collected before their links are cut, so the walk over the links is not
// disturbed. They are then marked deleted, so an entity in both the old set and list would end up
// linked but deleted.
short HatchClass::ReplaceCurves(std::vector<EntData*> const& list, short kind) {
    std::vector<EntData*> old;
    LoadCrvList(old);
    for (EntData* e : old) {
        e->RemoveLinks(0, 0);
        e->m_flags.SetDeleted(1);
    }
    for (EntData* e : list)
        LINK_AddPCLink(e, this, kind, 0, 2);
    return 1;
}

short HatchClass::IsHatchableEnt(EntData* entity) {
    if (!entity) return 0;
    const short c = entity->ClassType();
    if (c == 1 || c == 7 || entity->m_flags.type == 7) return 1;
    if (c == ENT_GROUP || entity->m_flags.type == ENT_GROUP) {
        // Expanded through nested groups: hatchable when any member is.
        kvoList members;
        // The list already holds the members of nested groups, so groups in it are skipped and the
        // call below goes only one level deep.
        GROUP_Expand(entity, &members, 1, nullptr);
        for (long i = 0; i < members.Qty(); ++i) {
            auto* m = static_cast<EntData*>(members.Data(i));
            if (m && m->m_flags.type != ENT_GROUP && IsHatchableEnt(m)) return 1;
        }
    }
    return 0;
}

std::vector<EntData*> HatchClass::BoundaryCurves() {
    std::vector<EntData*> linked;
    std::vector<EntData*> curves;
    if (!LoadCrvList(linked)) return curves;
    // A group bounds the hatch by its members.
    for (EntData* e : linked) {
        if (e->m_flags.type != ENT_GROUP) {
            curves.push_back(e);
            continue;
        }
        kvoList members;
        GROUP_Expand(e, &members, 1, nullptr);
        for (long i = 0; i < members.Qty(); ++i)
            if (auto* m = static_cast<EntData*>(members.Data(i)); m && m->m_flags.type != ENT_GROUP)
                curves.push_back(m);
    }
    return curves;
}

// Uses the same curves and the same closing test as the line computation, so what is counted here
// is what the layers leave out. Outlines of fewer than two points are not counted.
long HatchClass::OpenBoundaryCurves() {
    const std::vector<EntData*> curves = BoundaryCurves();
    std::vector<unsigned short> visited(curves.size(), 0);
    long open = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::vector<Pt3D> pts = Outline(curves[i]);
        if (pts.size() >= 2 && !HatchStruct::Closes(curves, i, pts, visited)) ++open;
    }
    return open;
}

void HatchClass::CalcDisplayPts(short, double) {
    const std::vector<EntData*> curves = BoundaryCurves();
    // Without boundaries the present display points stay as they are. With boundaries that give no
    // lines, an empty set is assigned and the old lines disappear.
    if (curves.empty()) return;
    std::vector<Pt3D> pts;
    m_data.CalcHatchSegPts(curves, pts);
    AssignDPts(pts.data(), 2, long(pts.size()));
    m_dptKind = 6;
}

short HatchClass::Regen() {
    // The parents come first because the lines are computed from their points; if they cannot be
    // updated, the hatch is not recomputed either.
    if (!LINK_RegenUpdateParents(this)) {
        if (globals) globals->m_regenState = 0;
        return 0;
    }
    CalcDisplayPts(1, 0);
    return EntData::Regen();
}

void HatchClass::Draw(short mode) {
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0);
    // The lines lie on their boundary's faces: drawn without the wireframe depth offset.
    if (HATCH_WireDepthHook) HATCH_WireDepthHook(0);
    if (m_pts && NumDefPts > 0) {
        // A fixed hatch draws as pairs of line points.
        const unsigned char type = m_flags.type, sub = m_flags.subtype;
        // The type and subtype are changed for the base drawing alone and must be put back at
        // once, since undo and the boundary lookup go by them.
        m_flags.SetType(static_cast<EntType>(9));
        m_flags.SetSubType(2);
        EntData::Draw(mode);
        m_flags.SetType(static_cast<EntType>(type));
        m_flags.SetSubType(sub);
    } else {
        EntData::Draw(mode);
    }
    if (HATCH_WireDepthHook) HATCH_WireDepthHook(1);
}

// Adds one new line entity to list for each pair of points and leaves the hatch as it is. The
// definition points serve only when there are no display points; a line that cannot be allocated
// is left out.
short HatchClass::Explode(kvoList& list) {
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0);
    if (m_dpts)
        for (long i = 0; i + 1 < m_numDPts; i += 2)
            if (auto* l = new (std::nothrow) LineClass(Pt3D(m_dpts[i]), Pt3D(m_dpts[i + 1])))
                list.Add(l);
    if (!m_dpts && m_pts)
        for (long i = 0; i + 1 < NumDefPts; i += 2)
            if (auto* l = new (std::nothrow) LineClass(m_pts[i], m_pts[i + 1])) list.Add(l);
    return 1;
}

// Changes nothing and only answers whether the ratio differs from 1: from 2 to 3 gives 1.5 and so
// 1, while equal scales give 0.
short HatchClass::ApplyInverseScale(double from, double to) {
    if (!(from > 1e-6)) return 0;
    const double ratio = to > 1e-6 ? to / from : from;
    return std::fabs(ratio - 1) > 1e-8 ? 1 : 0;
}

short HatchClass::RemoveLinks(short saveUndo, short makePlain) {
    std::vector<Pt3D> pts;
    // The lines are saved before the links go, because without boundaries they could not be
    // computed again. They become the hatch's definition points, the subtype turns fixed, and the
    // display points are emptied so that drawing uses the saved pairs.
    for (long i = 0; m_dpts && i < m_numDPts; ++i)
        pts.emplace_back(m_dpts[i]);
    EntData::RemoveLinks(saveUndo, makePlain);
    if (saveUndo) Undo(UNDO_FLAG, UNDO_FLG_SUBTYPE);
    if (!pts.empty()) AssignPts(pts.data(), long(pts.size()));
    m_flags.SetSubType(HATCH_FIXED);
    AssignDPts(nullptr, 2, 0);
    Regen();
    return 1;
}

namespace {

// The saved settings travel as one pointer, at its full width.
short RestoreHatchUndoMisc(EntData* e, long* data, long length) {
    if (!e || !data || e->m_flags.type != ENT_HATCH ||
        length != long(sizeof(HatchClass::HatchStruct*)))
        return 0;
    HatchClass::HatchStruct* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return 0;
    *static_cast<HatchClass*>(e) = *saved;
    delete saved;
    // Zeroed so that a later run finds null, and ReleaseHatchUndoMisc does not delete the same
    // copy twice.
    std::memset(data, 0, sizeof saved);
    e->CalcDisplayPts(1, 0);
    return 1;
}

// The settings as a record keeps them: a copy of their own, travelling as one pointer.
bool CaptureHatchUndoMisc(EntData* e, std::vector<unsigned char>& state) {
    auto* hatch = e && e->m_flags.type == ENT_HATCH ? dynamic_cast<HatchClass*>(e) : nullptr;
    if (!hatch) return false;
    auto* copy = new (std::nothrow) HatchClass::HatchStruct(hatch->Settings());
    if (!copy) return false;
    const auto* bytes = reinterpret_cast<unsigned char const*>(&copy);
    state.assign(bytes, bytes + sizeof copy);
    return true;
}

void ReleaseHatchUndoMisc(long* data) {
    if (!data) return;
    HatchClass::HatchStruct* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

} // namespace

// Settings take a path of their own, the four listed actions go to the base class, and other
// actions record nothing.
void HatchClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA:
        // The settings swap with the hatch's on every run, so that a move is redone too.
        undo->SaveMiscState(this, CaptureHatchUndoMisc, RestoreHatchUndoMisc, ReleaseHatchUndoMisc);
        break;
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

short HatchClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    // The start is noted before anything is written, because the record's size can be set only
    // once the end is reached. The fields between must keep the order in which ReadOther takes
    // them.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_start(file, mode, "Hatch");
    FILEIO_write_nstring(file, mode, m_data.specName);
    m_data.origin.Write(file, mode);
    m_data.normal.Write(file, mode);
    m_data.xAxis.Write(file, mode);
    m_data.yAxis.Write(file, mode);
    FILEIO_write_double(file, mode, m_data.scale);
    FILEIO_write_double(file, mode, m_data.rotation);
    m_data.WriteLayers(file, mode);
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short HatchClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    // Read into a copy, so that a damaged record leaves the hatch as it was.
    HatchStruct d;
    FILEIO_read_start(file, mode);
    char name[65] = {};
    FILEIO_read_nstring(file, mode, name, sizeof name);
    // A longer name than the field holds comes only from a damaged file: it is cut to the field.
    std::snprintf(d.specName, sizeof d.specName, "%.63s", name);
    d.origin.Read(file, mode);
    d.normal.Read(file, mode);
    d.xAxis.Read(file, mode);
    d.yAxis.Read(file, mode);
    d.scale = FILEIO_read_double(file, mode);
    d.rotation = FILEIO_read_double(file, mode);
    if (fileio_ReadFailed() || !d.ReadLayers(file, mode)) return ENT_READ_FAILED;
    FILEIO_read_end(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    // With a known end, having read past it means a damaged record. Stopping short of it is
    // allowed: the rest is skipped, so the next read starts at the right place.
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, end);
    }
    // The layers read are added behind those the hatch already holds; d then takes the joined
    // list, so the assignment below does not lose them.
    for (HatchLayer const& l : d.layers)
        m_data.layers.push_back(l);
    d.layers = m_data.layers;
    m_data = d;
    return ENT_READ_KEEP;
}

EntData* HATCH_MakeLinked(std::vector<EntData*> const& selection) {
    if (selection.empty()) return nullptr;
    auto* hatch =
        new (std::nothrow) HatchClass(static_cast<const HatchClass::HatchStruct*>(nullptr));
    // If the list does not take the hatch, it is still owned here and is deleted; deleting null is
    // harmless when the allocation itself failed.
    if (!hatch || !thelist || !thelist->Insert(hatch)) {
        delete hatch;
        return nullptr;
    }
    // Links come before Regen, which finds the boundaries through them and would otherwise compute
    // no lines.
    for (EntData* e : selection)
        LINK_AddPCLink(e, hatch, LINK_HATCH, 0, 1);
    hatch->Regen();
    hatch->DrawAllWindows(kDrawNormal);
    if (undo && undo->InitList(SS_Text(kStr2195_Hatch).c_str(), 1)) {
        hatch->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    return hatch;
}
