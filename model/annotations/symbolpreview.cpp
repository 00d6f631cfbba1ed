// The current symbol definition drawn small: its members' display polylines seen from the top,
// fitted into a rectangle of the current port; the fitting serves any entities' picture.

#include "foundation/geometry/dpt3d.h"
#include "model/annotations/symbol.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns entities into line segments in port coordinates, scaled to fit a rectangle, and draws them
// for the current symbol definition. Points are gathered as 3D pairs, their x and y bounds give
// one scale and one centre, and each pair is then mapped with z left out. The overload taking a
// definition only collects its members and passes them on, so any entity list gets the same
// fitting. An empty result means that nothing could be drawn or that the rectangle has no room
// inside its inset.
constexpr short kInset = 4;

// Each entity's display points as model segments: kinds 2 and 6 are pairs, others polylines. A
// line has none: it is drawn from its two points.
std::vector<std::pair<DPt3D, DPt3D>> ModelSegments(std::vector<EntData*> const& entities) {
    std::vector<std::pair<DPt3D, DPt3D>> out;
    for (EntData* e : entities) {
        if (!e) continue;
        // A line with two or more display points goes on to the general path below; its definition
        // points serve only when those are lacking.
        if (e->m_flags.type == ENT_LINE && e->m_pts && e->NumDefPts >= 2 &&
            (!e->m_dpts || e->m_numDPts < 2)) {
            out.emplace_back(DPt3D(e->m_pts[0]), DPt3D(e->m_pts[1]));
            continue;
        }
        if (!e->m_dpts || e->m_numDPts < 2) continue;
        const bool pairs = e->m_dptKind == 2 || e->m_dptKind == 6;
        // With five points, pairs give 0-1 and 2-3 and drop the last one, while a polyline gives
        // 0-1, 1-2, 2-3 and 3-4.
        for (int32_t i = 0; i + 1 < e->m_numDPts; i += pairs ? 2 : 1)
            out.emplace_back(e->m_dpts[i], e->m_dpts[i + 1]);
    }
    return out;
}

} // namespace

std::vector<std::array<short, 4>> SYMBOL_PreviewSegments(SymbolClass* definition, short left,
                                                         short top, short right, short bottom) {
    if (!definition) return {};
    return SYMBOL_PreviewSegments(SYMBOL_Members(definition), left, top, right, bottom);
}

std::vector<std::array<short, 4>> SYMBOL_PreviewSegments(std::vector<EntData*> const& entities,
                                                         short left, short top, short right,
                                                         short bottom) {
    std::vector<std::array<short, 4>> out;
    const auto segments = ModelSegments(entities);
    if (segments.empty()) return out;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& [a, b] : segments)
        for (const DPt3D& p : {a, b}) {
            x0 = std::min(x0, double(p.x));
            x1 = std::max(x1, double(p.x));
            y0 = std::min(y0, double(p.y));
            y1 = std::max(y1, double(p.y));
        }
    const double w = double(right - left - 2 * kInset), h = double(bottom - top - 2 * kInset);
    if (w <= 0 || h <= 0) return out;
    const double sx = x1 > x0 ? w / (x1 - x0) : 1e300, sy = y1 > y0 ? h / (y1 - y0) : 1e300;
    double s = std::min(sx, sy);
    if (s > 1e299) s = 1; // a single point
    // Centred in the rectangle.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    auto X = [&](double x) { return short(std::lround(cx + (x - mx) * s)); };
    // Port y grows towards bottom and model y grows upwards, hence the minus.
    auto Y = [&](double y) { return short(std::lround(cy - (y - my) * s)); };
    out.reserve(segments.size());
    for (const auto& [a, b] : segments)
        out.push_back({X(a.x), Y(a.y), X(b.x), Y(b.y)});
    return out;
}

void SYMBOL_DrawPreview(short left, short top, short right, short bottom, short flag) {
    (void)flag;
    G2D_rect(1, left, top, right, bottom, 0);
    G2D_rect(5, left, top, right, bottom, 0);
    SymbolClass* def = nullptr;
    if (!SYMBOL_GetCurPtr(&def) || !def) return;
    for (const auto& s : SYMBOL_PreviewSegments(def, left, top, right, bottom))
        G2D_line2d(s[0], s[1], s[2], s[3]);
}
