// The cell index of the snap search, over the entities' boxes in view coordinates.
//
// A zoom or a pan of a parallel view moves no entity in view coordinates: only the mapping to
// pixels changes. The cells are therefore laid in view coordinates and kept across zooms and
// pans; they are laid again when the view turns, when its perspective centre moves, when the
// window wanders off the cells or when the cells grow too coarse or too fine for the pixels.

#include "interaction/ui/snap/snapindex.h"

#include "foundation/geometry/mat.h"
#include "model/curves/circle.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "model/views/view.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr int kCell = 32;          // pixels per cell side when the cells are laid
constexpr long kMaxCells = 400;    // an entity over more cells goes to the list of large ones
constexpr double kMaxDrift = 4;    // the zoom factor either way after which the cells are laid anew
constexpr long kMaxGrid = 1 << 20; // cells at most
// Pixels added around a query for the rounding of view boxes to window pixels.
constexpr int kSlop = 2;

struct Item {
    long order;
    EntData* e;
};

// The cells' entities, packed for a drawing of millions: every cell's run of list orders (four
// bytes an entry, in list order) one after another in one array, and the entity of each order
// once.
struct Cells {
    std::vector<uint32_t> start; // cell k's run is orders[start[k], start[k + 1])
    std::vector<uint32_t> orders;
    std::vector<EntData*> entity; // by list order

    bool Empty() const { return start.empty(); }
    uint32_t const* Begin(size_t k) const { return orders.data() + start[k]; }
    uint32_t const* End(size_t k) const { return orders.data() + start[k + 1]; }
    void Clear() {
        std::vector<uint32_t>().swap(start);
        std::vector<uint32_t>().swap(orders);
        std::vector<EntData*>().swap(entity);
    }
};

struct Index {
    bool use = true;
    bool dirty = true;
    unsigned long listChanges = ~0ul;
    EntListClass const* list = nullptr;
    ViewClass const* owner = nullptr;
    ViewStruct view; // as laid
    bool haveView = false;
    // The cells cover [x0, x0 + cols * cell) x [y0, y0 + rows * cell) of view coordinates.
    double x0 = 0, y0 = 0, cell = 1;
    int cols = 0, rows = 0;
    Cells cells;
    std::vector<Item> always; // no extents yet, boxes in another view's frame, or too large
    long built = 0;
    int pad = 0; // the largest half tolerance asked for, grown around rectangles
    // Entities regenerated since the build: visited at every position (their old cells may
    // still list them, which costs nothing but a repeat that the merge drops).
    std::vector<Item> touched;
    // The list order of every entity by address, made at the first touch after a build: most
    // builds see no edit, and a big drawing would hold it for nothing.
    std::vector<Item> orderOf;
};

Index& TheIndex() {
    static Index index;
    return index;
}

bool SameMatrix(ViewStruct const& a, ViewStruct const& b) {
    return MAT_Same(a.viewMatrix, b.viewMatrix) && a.eyeDistance == b.eyeDistance;
}

// A perspective view's view coordinates follow its window's centre: such a view keeps its cells
// only while nothing of it moved.
bool SameView(ViewStruct const& a, ViewStruct const& b) {
    return SameMatrix(a, b) && a.SMinX == b.SMinX && a.SMaxX == b.SMaxX && a.SMinY == b.SMinY &&
           a.SMaxY == b.SMaxY && a.xScale == b.xScale && a.yScale == b.yScale &&
           a.viewMin == b.viewMin && a.viewMax == b.viewMax;
}

bool Indexable(ViewClass const* v) {
    return v && !v->auxView && v->xScale > 0 && v->yScale > 0 && std::isfinite(v->xScale) &&
           std::isfinite(v->yScale);
}

// The view rectangle the window shows, with a border of the pixels the cursor may reach.
void WindowInView(ViewClass const& v, double r[4]) {
    const double border = 256;
    v.WinToView(double(std::min(v.SMinX, v.SMaxX)) - border,
                double(std::max(v.SMinY, v.SMaxY)) + border, &r[0], &r[1], nullptr);
    v.WinToView(double(std::max(v.SMinX, v.SMaxX)) + border,
                double(std::min(v.SMinY, v.SMaxY)) - border, &r[2], &r[3], nullptr);
}

// Whether the cells laid still serve the current view.
bool Serves(Index const& ix, ViewClass const& v) {
    if (!ix.haveView || ix.owner != &v || !SameMatrix(ix.view, v)) return false;
    if (v.Perspective() && !SameView(ix.view, v)) return false;
    const double drift = v.xScale / ix.view.xScale;
    if (drift > kMaxDrift || drift < 1 / kMaxDrift) return false;
    double r[4];
    WindowInView(v, r);
    return r[0] >= ix.x0 && r[1] >= ix.y0 && r[2] <= ix.x0 + ix.cols * ix.cell &&
           r[3] <= ix.y0 + ix.rows * ix.cell;
}

// The view rectangle an entity's CursorSelect can answer for (before the tolerance); false when
// it is to be visited everywhere. An empty rectangle (r[0] > r[2]) hits nothing.
bool PickArea(EntData* e, ViewClass const& v, double r[4]) {
    // A drawing view's entities have their boxes in that view's frame; a bounding box's pixels
    // reach to the window's edges.
    if (!e->m_extents || e->m_flags.ownerViewId != 0 || e->HasBBox()) return false;
    bool any = false;
    auto grow = [&](double x0, double y0, double x1, double y1) {
        if (!any) {
            r[0] = x0, r[1] = y0, r[2] = x1, r[3] = y1;
            any = true;
            return;
        }
        r[0] = std::min(r[0], x0), r[1] = std::min(r[1], y0);
        r[2] = std::max(r[2], x1), r[3] = std::max(r[3], y1);
    };
    EntExtents const& x = *e->m_extents;
    if (!x.ModelEmpty()) grow(x.viewMin.x, x.viewMin.y, x.viewMax.x, x.viewMax.y);
    // A pick also takes an entity by its defining points, which may lie off what it shows (a
    // text's before its layout, a spline's control points).
    if (e->m_pts)
        for (int32_t i = 0; i < e->NumDefPts; ++i) {
            Pt3D p = e->m_pts[i];
            v.ModToView(1, &p, 0);
            grow(p.x, p.y, p.x, p.y);
        }
    if (e->m_flags.type == ENT_CIRCLE) {
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            Pt3D centre = c->Center();
            v.ModToView(1, &centre, 0);
            grow(centre.x, centre.y, centre.x, centre.y);
        }
    }
    if (!any) r[0] = r[1] = 1, r[2] = r[3] = 0;
    if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) ||
        !std::isfinite(r[3]))
        return false;
    return true;
}

// The cells [c0, c1] x [r0, r1] a view rectangle meets, clipped to the cells.
void CellSpan(Index const& ix, double const r[4], int* c0, int* c1, int* r0, int* r1) {
    auto at = [&](double v, double origin, int n) {
        const double k = std::floor((v - origin) / ix.cell);
        return int(std::clamp(k, 0.0, double(n - 1)));
    };
    *c0 = at(r[0], ix.x0, ix.cols), *c1 = at(r[2], ix.x0, ix.cols);
    *r0 = at(r[1], ix.y0, ix.rows), *r1 = at(r[3], ix.y0, ix.rows);
}

void Build(Index& ix) {
    ix.cells.Clear();
    ix.always.clear();
    ix.touched.clear();
    std::vector<Item>().swap(ix.orderOf);
    ix.list = thelist;
    ix.listChanges = ENTLIST_changeCount;
    ix.dirty = false;
    ix.owner = curview;
    ix.haveView = curview != nullptr;
    if (curview) ix.view = *curview;
    ++ix.built;
    if (!thelist || !curview) return;
    ViewClass const& v = *curview;
    // The window and the cursor's border, and as much again on each side: a few pans and a
    // zoom out keep the cells.
    double w[4];
    WindowInView(v, w);
    const double spanX = w[2] - w[0], spanY = w[3] - w[1];
    ix.cell = kCell / v.xScale;
    ix.x0 = w[0] - spanX;
    ix.y0 = w[1] - spanY;
    ix.cols = std::max(1, int(std::ceil(3 * spanX / ix.cell)));
    ix.rows = std::max(1, int(std::ceil(3 * spanY / ix.cell)));
    if (long(ix.cols) * ix.rows > kMaxGrid) {
        // A window much taller than wide or the other way: fewer, larger cells.
        const double grow = std::sqrt(double(ix.cols) * ix.rows / kMaxGrid);
        ix.cell *= grow;
        ix.cols = std::max(1, int(std::ceil(3 * spanX / ix.cell)));
        ix.rows = std::max(1, int(std::ceil(3 * spanY / ix.cell)));
    }
    // Two passes: each entity's span of cells, counting the cells' entries, then the entries
    // laid in place, so that no cell grows a vector of its own.
    struct Span {
        int c0, c1, r0, r1; // c0 < 0: in no cell
    };
    std::vector<Span> spans;
    Cells& cells = ix.cells;
    cells.start.assign(static_cast<size_t>(ix.cols) * ix.rows + 1, 0);
    uint32_t order = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        cells.entity.push_back(e);
        Span& span = spans.emplace_back(Span{-1, -1, 0, -1});
        const uint32_t at = order++;
        double r[4];
        if (!PickArea(e, v, r)) {
            ix.always.push_back({long(at), e});
            continue;
        }
        if (r[0] > r[2] || r[1] > r[3]) continue;
        // Boxes beyond the cells are clipped to the border cells, which serve only cursors
        // inside the cells.
        int c0, c1, r0, r1;
        CellSpan(ix, r, &c0, &c1, &r0, &r1);
        if (static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) {
            ix.always.push_back({long(at), e});
            continue;
        }
        span = Span{c0, c1, r0, r1};
        for (int rr = r0; rr <= r1; ++rr)
            for (int cc = c0; cc <= c1; ++cc)
                ++cells.start[static_cast<size_t>(rr) * ix.cols + cc + 1];
    }
    for (size_t k = 1; k < cells.start.size(); ++k)
        cells.start[k] += cells.start[k - 1];
    cells.orders.resize(cells.start.back());
    std::vector<uint32_t> fill(cells.start.begin(), cells.start.end() - 1);
    for (uint32_t at = 0; at < spans.size(); ++at) {
        Span const& span = spans[at];
        if (span.c0 < 0) continue;
        for (int rr = span.r0; rr <= span.r1; ++rr)
            for (int cc = span.c0; cc <= span.c1; ++cc)
                cells.orders[fill[static_cast<size_t>(rr) * ix.cols + cc]++] = at;
    }
    cells.entity.shrink_to_fit();
}

void WalkAll(std::vector<EntData*>& out) {
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data()) out.push_back(el->Data());
}

// The cells serving the current view, laid anew when needed; false when the list is to be
// walked instead. The window extents are brought up to date first: the entities' pixels are
// what their CursorSelect answers by.
bool Ready(Index& ix) {
    if (!ix.use || !Indexable(curview)) return false;
    if (ENTLIST_UpdateWindowExtents(0)) ix.dirty = true;
    if (ix.dirty || ix.list != thelist || ix.listChanges != ENTLIST_changeCount ||
        !Serves(ix, *curview))
        Build(ix);
    return !ix.cells.Empty();
}

// The view rectangle of the window rectangle grown by pad pixels; false when it leaves the
// cells.
bool QueryRect(Index const& ix, double left, double top, double right, double bottom, int pad,
               double r[4]) {
    ViewClass const& v = *curview;
    v.WinToView(left - pad, bottom + pad, &r[0], &r[1], nullptr);
    v.WinToView(right + pad, top - pad, &r[2], &r[3], nullptr);
    if (r[0] > r[2]) std::swap(r[0], r[2]);
    if (r[1] > r[3]) std::swap(r[1], r[3]);
    return r[0] >= ix.x0 && r[1] >= ix.y0 && r[2] < ix.x0 + ix.cols * ix.cell &&
           r[3] < ix.y0 + ix.rows * ix.cell;
}

// The entities of the cells [c0, c1] x [r0, r1] with the large and the touched ones, in list
// order, each once.
void Gather(Index const& ix, int c0, int c1, int r0, int r1, std::vector<EntData*>& out) {
    Cells const& cells = ix.cells;
    if (c0 == c1 && r0 == r1) {
        const size_t k = static_cast<size_t>(r0) * ix.cols + c0;
        uint32_t const *from = cells.Begin(k), *to = cells.End(k);
        if (ix.always.empty() && ix.touched.empty()) {
            for (uint32_t const* o = from; o != to; ++o)
                out.push_back(cells.entity[*o]);
            return;
        }
        // The three runs are each in list order: merge them, once per entity.
        size_t a = 0, t = 0;
        long last = -1;
        for (;;) {
            const long inCell = from != to ? long(*from) : LONG_MAX;
            const long inAlways = a < ix.always.size() ? ix.always[a].order : LONG_MAX;
            const long inTouched = t < ix.touched.size() ? ix.touched[t].order : LONG_MAX;
            const long next = std::min({inCell, inAlways, inTouched});
            if (next == LONG_MAX) break;
            EntData* e = nullptr;
            if (next == inCell)
                e = cells.entity[*from++];
            else if (next == inAlways)
                e = ix.always[a++].e;
            else
                e = ix.touched[t++].e;
            if (next == last) continue;
            last = next;
            out.push_back(e);
        }
        return;
    }
    std::vector<uint32_t> orders;
    for (Item const& it : ix.always)
        orders.push_back(uint32_t(it.order));
    for (Item const& it : ix.touched)
        orders.push_back(uint32_t(it.order));
    for (int rr = r0; rr <= r1; ++rr)
        for (int cc = c0; cc <= c1; ++cc) {
            const size_t k = static_cast<size_t>(rr) * ix.cols + cc;
            orders.insert(orders.end(), cells.Begin(k), cells.End(k));
        }
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (uint32_t o : orders)
        out.push_back(cells.entity[o]);
}

} // namespace

void SNAPINDEX_Touch(EntData* e) {
    Index& ix = TheIndex();
    if (ix.dirty) return;
    // The orders are the build's: a list changed since is laid anew at the next query anyway.
    if (!thelist || ix.list != thelist || ix.listChanges != ENTLIST_changeCount ||
        ix.touched.size() >= 256) {
        ix.dirty = true;
        return;
    }
    if (ix.orderOf.empty()) {
        std::vector<EntData*> const& entity = ix.cells.entity;
        ix.orderOf.reserve(entity.size());
        for (size_t order = 0; order < entity.size(); ++order)
            ix.orderOf.push_back({long(order), entity[order]});
        std::sort(ix.orderOf.begin(), ix.orderOf.end(),
                  [](Item const& a, Item const& b) { return std::less<>()(a.e, b.e); });
    }
    const auto it =
        std::lower_bound(ix.orderOf.begin(), ix.orderOf.end(), e,
                         [](Item const& a, EntData* b) { return std::less<>()(a.e, b); });
    if (it == ix.orderOf.end() || it->e != e) {
        ix.dirty = true;
        return;
    }
    for (Item const& t : ix.touched)
        if (t.e == e) return;
    const Item item{it->order, e};
    ix.touched.insert(
        std::upper_bound(ix.touched.begin(), ix.touched.end(), item,
                         [](Item const& a, Item const& b) { return a.order < b.order; }),
        item);
}

void SNAPINDEX_Invalidate() {
    TheIndex().dirty = true;
}

void SNAPINDEX_Use(bool on) {
    TheIndex().use = on;
}

long SNAPINDEX_Builds() {
    return TheIndex().built;
}

void SNAPINDEX_Candidates(short x, short y, short tolerance, std::vector<EntData*>& out) {
    out.clear();
    if (!thelist) return;
    Index& ix = TheIndex();
    const int pad = std::max(0, tolerance / 2);
    ix.pad = std::max(ix.pad, pad);
    double r[4];
    // A cursor beyond the cells walks the whole list.
    if (!Ready(ix) || !QueryRect(ix, x, y, x, y, pad + kSlop, r)) return WalkAll(out);
    int c0, c1, r0, r1;
    CellSpan(ix, r, &c0, &c1, &r0, &r1);
    Gather(ix, c0, c1, r0, r1, out);
}

void SNAPINDEX_CandidatesInRect(short left, short top, short right, short bottom,
                                std::vector<EntData*>& out) {
    out.clear();
    if (!thelist) return;
    Index& ix = TheIndex();
    double r[4];
    // A rectangle beyond the cells, or over most of them, walks the whole list.
    if (!Ready(ix) || !QueryRect(ix, left, top, right, bottom, ix.pad + kSlop, r))
        return WalkAll(out);
    int c0, c1, r0, r1;
    CellSpan(ix, r, &c0, &c1, &r0, &r1);
    if (static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) * 4 > static_cast<long>(ix.cols) * ix.rows)
        return WalkAll(out);
    Gather(ix, c0, c1, r0, r1, out);
}
