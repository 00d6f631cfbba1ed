// The pixel-cell index of the snap search.

#include "modeling/ui/snap/snapindex.h"

#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/display/view.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// The side of a cell trades memory against precision: a query returns everything listed in its
// cell, so larger cells give more candidates to test.
constexpr int kCell = 32;       // pixels per cell side
// Counted after clipping to the grid: an area of 20 by 20 cells, 400, still goes into the cells,
// one of 21 by 20 does not.
constexpr long kMaxCells = 400; // an entity over more cells goes to the list of large ones

// order is the position in thelist, counting elements without data too. It is the sort key and
// also the identity by which repeats are dropped.
struct Item {
    long order;
    EntData* e;
};

// The cells hold for one list, one view and one pad; list, listChanges, view and pad record which,
// so that a query can tell whether they still apply. dirty starts true, so nothing is read before
// a first build.
struct Index {
    bool use = true;
    bool dirty = true;
    unsigned long listChanges = ~0ul;
    EntListClass const* list = nullptr;
    ViewStruct view;
    bool haveView = false;
    int x0 = 0, y0 = 0, cols = 0, rows = 0;
    std::vector<std::vector<Item>> cells;
    std::vector<Item> always; // no extents yet, or too large for the cells
    long built = 0;
    int pad = 0;
    // Entities regenerated since the build: visited at every position (their old cells may
    // still list them, which costs nothing but a repeat that the merge drops).
    std::unordered_map<EntData*, long> orderOf;
    std::vector<Item> touched;
};

Index& TheIndex() {
    static Index index;
    return index;
}

bool SameView(ViewStruct const& a, ViewStruct const& b) {
    // The matrix is compared by its bytes, the rest by value; a difference without visible effect
    // costs only a rebuild. A view field that the pick areas come to depend on must be added here,
    // or old cells would be reused.
    return std::memcmp(&a.viewMatrix, &b.viewMatrix, sizeof a.viewMatrix) == 0 &&
           a.SMinX == b.SMinX && a.SMaxX == b.SMaxX && a.SMinY == b.SMinY && a.SMaxY == b.SMaxY &&
           a.xScale == b.xScale && a.yScale == b.yScale && a.viewMin == b.viewMin &&
           a.viewMax == b.viewMax && a.eyeDistance == b.eyeDistance;
}

// The pixels an entity's CursorSelect can answer for (before the tolerance).
bool PickArea(EntData* e, int r[4]) {
    // False means the area is unknown, and Build then lists the entity in always. An entity known
    // to hit nothing returns true with a reversed rectangle instead.
    if (!e->m_extents) return false;
    const short* w = e->m_extents->winRect;
    bool any = false;
    // The first rectangle is copied rather than merged, because Build passes r uninitialised.
    auto grow = [&](int x0, int y0, int x1, int y1) {
        if (!any) {
            r[0] = x0, r[1] = y0, r[2] = x1, r[3] = y1;
            any = true;
            return;
        }
        r[0] = std::min(r[0], x0), r[1] = std::min(r[1], y0);
        r[2] = std::max(r[2], x1), r[3] = std::max(r[3], y1);
    };
    if (!e->m_extents->ModelEmpty()) grow(w[0], w[1], w[2], w[3]);
    if (e->HasBBox()) {
        const short* b = e->BBox().winRect;
        grow(b[0], b[1], b[2], b[3]);
    }
    // The centre widens the area as a single point; otherwise a cursor there could read a cell
    // that does not list the circle.
    if (e->m_flags.type == ENT_CIRCLE && curview) {
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            short cx = 0, cy = 0;
            const Pt3D centre = c->Center();
            curview->ModToWin(centre.x, centre.y, centre.z, &cx, &cy);
            grow(cx, cy, cx, cy);
        }
    }
    if (!any) r[0] = r[1] = 1, r[2] = r[3] = 0; // hits nothing
    return true;
}

void Build(Index& ix, int pad) {
    ix.pad = pad;
    ix.cells.clear();
    ix.always.clear();
    ix.touched.clear();
    ix.orderOf.clear();
    // These keys are set before the early return, so a build without a view leaves haveView false,
    // and the first query that has one builds again.
    ix.list = thelist;
    ix.listChanges = ENTLIST_changeCount;
    ix.dirty = false;
    ix.haveView = curview != nullptr;
    if (curview) ix.view = *curview;
    ++ix.built;
    if (!thelist || !curview) return;
    // Cells cover the window with a margin; pick areas outside it are clipped to the border
    // cells, which the cursor never reaches beyond.
    const int margin = 256;
    ix.x0 = std::min<int>(curview->SMinX, curview->SMaxX) - margin;
    ix.y0 = std::min<int>(curview->SMinY, curview->SMaxY) - margin;
    const int w = std::abs(curview->SMaxX - curview->SMinX) + 2 * margin;
    const int h = std::abs(curview->SMaxY - curview->SMinY) + 2 * margin;
    // A window from 0 to 800 gives x0 = -256 and w = 1312, hence 1312 / 32 + 1 = 42 columns; the
    // extra one takes in the last edge.
    ix.cols = std::max(1, w / kCell + 1);
    ix.rows = std::max(1, h / kCell + 1);
    ix.cells.assign(static_cast<size_t>(ix.cols) * ix.rows, {});
    long order = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next(), ++order) {
        EntData* e = el->Data();
        if (!e) continue;
        // Recorded before the area is known, so that SNAPINDEX_Touch also finds entities that end
        // up in no cell.
        ix.orderOf.emplace(e, order);
        int r[4];
        if (!PickArea(e, r)) {
            ix.always.push_back({order, e});
            continue;
        }
        if (r[0] > r[2] || r[1] > r[3]) continue;
        // The pad is added here so that a point query needs just one cell. With x0 = -256 and pad
        // 5, an area from 100 to 130 covers columns 351 / 32 = 10 to 391 / 32 = 12.
        int c0 = (r[0] - pad - ix.x0) / kCell, c1 = (r[2] + pad - ix.x0) / kCell;
        int r0 = (r[1] - pad - ix.y0) / kCell, r1 = (r[3] + pad - ix.y0) / kCell;
        c0 = std::clamp(c0, 0, ix.cols - 1), c1 = std::clamp(c1, 0, ix.cols - 1);
        r0 = std::clamp(r0, 0, ix.rows - 1), r1 = std::clamp(r1, 0, ix.rows - 1);
        if (static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) {
            ix.always.push_back({order, e});
            continue;
        }
        // Entities arrive in rising order, so each cell is sorted as it is filled; the merge in
        // SNAPINDEX_Candidates depends on that.
        for (int rr = r0; rr <= r1; ++rr)
            for (int cc = c0; cc <= c1; ++cc)
                ix.cells[static_cast<size_t>(rr) * ix.cols + cc].push_back({order, e});
    }
}

} // namespace

// Records a changed entity without a rebuild. One that the last build did not see has no order to
// merge by, so it marks the index dirty, as does a call that finds 256 entries already held.
void SNAPINDEX_Touch(EntData* e) {
    Index& ix = TheIndex();
    if (ix.dirty) return;
    auto it = ix.orderOf.find(e);
    if (it == ix.orderOf.end() || ix.touched.size() >= 256) {
        ix.dirty = true;
        return;
    }
    for (Item const& t : ix.touched)
        if (t.e == e) return;
    const Item item{it->second, e};
    // Inserting by order keeps touched sorted, as the merge requires.
    ix.touched.insert(
        std::upper_bound(ix.touched.begin(), ix.touched.end(), item,
                         [](Item const& a, Item const& b) { return a.order < b.order; }),
        item);
}

// The rebuild waits for the next query that uses the cells, so repeated calls cost nothing more.
void SNAPINDEX_Invalidate() {
    TheIndex().dirty = true;
}

void SNAPINDEX_Use(bool on) {
    TheIndex().use = on;
}

void SNAPINDEX_Candidates(short x, short y, short tolerance, std::vector<EntData*>& out) {
    out.clear();
    if (!thelist) return;
    Index& ix = TheIndex();
    // A cursor beyond the cells walks the whole list.
    if (!ix.use || !curview) {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()) out.push_back(el->Data());
        return;
    }
    // The pad only has to be large enough: after a build for tolerance 10, pad 5, a query with 8
    // reuses the cells and one with 12 rebuilds them.
    if (ix.dirty || ix.list != thelist || ix.listChanges != ENTLIST_changeCount || !ix.haveView ||
        !SameView(ix.view, *curview) || tolerance / 2 > ix.pad)
        Build(ix, tolerance / 2);
    // Division rounds toward zero, so x = x0 - 1 also gives column 0. The tests against x0 and y0
    // below are therefore needed beside those on cc and rr.
    const int cc = (x - ix.x0) / kCell, rr = (y - ix.y0) / kCell;
    if (x < ix.x0 || y < ix.y0 || cc >= ix.cols || rr >= ix.rows) {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()) out.push_back(el->Data());
        return;
    }
    std::vector<Item> const& cell = ix.cells[static_cast<size_t>(rr) * ix.cols + cc];
    if (ix.always.empty() && ix.touched.empty()) {
        for (Item const& it : cell)
            out.push_back(it.e);
        return;
    }
    // The three runs are each in list order: merge them, once per entity.
    std::vector<Item> const* runs[3] = {&cell, &ix.always, &ix.touched};
    // With orders 2, 5, 9 in the cell, 4 in always and 5 in touched, the result is 2, 4, 5, 9:
    // equal orders come out one after the other, and last drops the second 5.
    size_t at[3] = {0, 0, 0};
    long last = -1;
    for (;;) {
        int pick = -1;
        for (int k = 0; k < 3; ++k)
            if (at[k] < runs[k]->size() &&
                (pick < 0 || (*runs[k])[at[k]].order < (*runs[pick])[at[pick]].order))
                pick = k;
        if (pick < 0) break;
        Item const& it = (*runs[pick])[at[pick]++];
        if (it.order == last) continue;
        last = it.order;
        out.push_back(it.e);
    }
}

void SNAPINDEX_CandidatesInRect(short left, short top, short right, short bottom,
                                std::vector<EntData*>& out) {
    out.clear();
    if (!thelist) return;
    Index& ix = TheIndex();
    auto walk = [&] {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()) out.push_back(el->Data());
    };
    if (!ix.use || !curview) return walk();
    if (ix.dirty || ix.list != thelist || ix.listChanges != ENTLIST_changeCount || !ix.haveView ||
        !SameView(ix.view, *curview))
        Build(ix, std::max(ix.pad, 0));
    // left must not exceed right, nor top bottom, since the loops count upward. The whole list is
    // walked once the block exceeds a quarter of the grid: of 1260 cells, 315 are still gathered,
    // 316 are not.
    const int c0 = (left - ix.pad - ix.x0) / kCell, c1 = (right + ix.pad - ix.x0) / kCell;
    const int r0 = (top - ix.pad - ix.y0) / kCell, r1 = (bottom + ix.pad - ix.y0) / kCell;
    // A rectangle beyond the cells, or over most of them, walks the whole list.
    if (left - ix.pad < ix.x0 || top - ix.pad < ix.y0 || c1 >= ix.cols || r1 >= ix.rows ||
        static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) * 4 > static_cast<long>(ix.cols) * ix.rows)
        return walk();
    std::vector<Item> items(ix.always.begin(), ix.always.end());
    items.insert(items.end(), ix.touched.begin(), ix.touched.end());
    for (int rr = r0; rr <= r1; ++rr)
        for (int cc = c0; cc <= c1; ++cc) {
            std::vector<Item> const& cell = ix.cells[static_cast<size_t>(rr) * ix.cols + cc];
            items.insert(items.end(), cell.begin(), cell.end());
        }
    // An entity spanning several cells was collected once from each; sorting brings its copies
    // together for the pass below and restores list order.
    std::sort(items.begin(), items.end(),
              [](Item const& a, Item const& b) { return a.order < b.order; });
    long last = -1;
    for (Item const& it : items) {
        if (it.order == last) continue;
        last = it.order;
        out.push_back(it.e);
    }
}
