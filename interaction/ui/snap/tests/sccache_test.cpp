// Which snap points each kind of entity offers, the percent points, and that a rebuild never
// keeps the points of before an edit.

#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/testing/smartcursor_scope.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimcentre.h"
#include "model/entities/linkmgr.h"
#include "model/surfaces/facelist.h"
#include "model/views/light.h"
#include "snap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The groups of a cache as (kind, point count), in order.
std::vector<std::pair<int, long>> Groups(EntData* e) {
    // Walks the cache group by group. An entity without a cache and one with an empty cache both
    // give an empty list, so a test that must tell them apart checks SnapCache() itself.
    std::vector<std::pair<int, long>> out;
    SCObjectData* rec = e->SnapCache();
    if (!rec) return out;
    // The loop has no step of its own: SC_Group reads the header at this position and its next
    // gives the following one, past the points stored in between. Ends that are only referred to
    // take no room, so a line's cache of count 3 has headers at 0 and 2 and the midpoint at 1.
    for (long at = 0; at < rec->count;) {
        const SCGroup g = SC_Group(rec, at);
        out.emplace_back(static_cast<int>(g.kind), g.n);
        at = g.next;
    }
    return out;
}

using G = std::vector<std::pair<int, long>>;

class SnapCacheTest : public SnapDrawingTest {
protected:
    // Puts an entity built by the test in the drawing's list and hands it back with its own type,
    // so that type's methods stay in reach without a cast.
    template <class T> T* Keep(T* e) {
        thelist->Insert(e);
        return e;
    }
    // Constructed after the base fixture but before SetUp runs. Its destructor deletes whatever
    // SmartCursor points at by then, so an engine put in place later is the one that goes.
    SmartCursorScope scope_;
    // Read when used: the fixture's preferences make the snap engine anew after the scope's.
    SCData& sc() { return *SmartCursor; }
};

TEST_F(SnapCacheTest, CirclesArcsAndLinesOfferTheirKinds) {
    auto* full = Keep(new CircleClass(Pt3D(0, 0, 0), 10.0));
    auto* arc = Keep(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10.0, 0, 90));
    auto* line = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0)));
    auto* construction = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0)));
    // The subtype is the only difference from the line above, and it alone takes away the midpoint
    // and the percent points.
    construction->m_flags.SetSubType(3);
    // A step of 0.25 gives the three inner points at 25, 50 and 75 percent, the {14, 3} groups
    // below; the ends at 0 and 100 percent are not among them.
    sc().percentStep = 0.25;
    for (EntData* e : {(EntData*)full, (EntData*)arc, (EntData*)line, (EntData*)construction})
        sc().UpdateEntity(e);

    // The vectors are compared whole, so the order of the groups counts as well as their sizes.
    // The arc sweeps from 0 to 90, so two of the circle's four quadrants lie on it, and they fall
    // on its ends: the same places are offered once as kind 2 and once as kind 10.
    struct Case {
        const char* name;
        EntData* e;
        G groups;
    } cases[] = {
        {"full circle: no end points", full, {{8, 1}, {10, 4}, {14, 3}, {13, 1}}},
        {"arc: both ends, its quadrants", arc, {{8, 1}, {2, 2}, {10, 2}, {14, 3}}},
        {"line", line, {{1, 1}, {14, 3}, {2, 2}}},
        {"construction line: ends only", construction, {{2, 2}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Groups(c.e), c.groups);
    }
    long n = 0;
    // With a null point array the call is a look-up: it adds nothing and writes the size of the
    // group it finds to n.
    Pt3D* pct = SCData::GetSCPoints(line->SnapCache(), SNAP_PERCENT, nullptr, &n);
    ASSERT_NE(pct, nullptr);
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(pct[0].x, 25, 1e-9);
    EXPECT_NEAR(pct[1].x, 50, 1e-9);
    EXPECT_NEAR(pct[2].x, 75, 1e-9);
}

TEST_F(SnapCacheTest, PercentStepsAtTheEdges) {
    // Two kinds of nothing are told apart: a step of 0 or below, or a line as short as 0.00005,
    // leaves no percent group, while a step of 1 or 2 leaves a group without points. A step of 0.3
    // gives points at 0.3, 0.6 and 0.9; the next, 1.2, would lie past the end.
    struct Case {
        double step;
        double length;
        long points; // -1: no percent group at all
    } cases[] = {{0, 100, -1}, {-1, 100, -1}, {0.25, 0.00005, -1},
                 {1, 100, 0},  {2, 100, 0},   {0.3, 100, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.step);
        auto* line = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(c.length, 0, 0)));
        sc().percentStep = c.step;
        sc().UpdateEntity(line);
        long n = -1;
        Pt3D* p = SCData::GetSCPoints(line->SnapCache(), SNAP_PERCENT, nullptr, &n);
        // The pointer decides, not n: an empty group is still found and gives a pointer that is
        // not null with n at 0.
        EXPECT_EQ(p ? n : -1, c.points);
    }
}

TEST_F(SnapCacheTest, APolygonOfMoreThan74PointsOffersNothing) {
    // The two sides of the limit: 74 display points are the most that are offered, 75 the first
    // count refused. An open chain of 74 points has 73 segments, hence 73 midpoints.
    for (long count : {74L, 75L}) {
        SCOPED_TRACE(count);
        auto* poly = Keep(new PolyClass);
        std::vector<Pt3D> pts;
        for (long i = 0; i < count; ++i)
            pts.emplace_back(i, i % 2, 0);
        poly->AssignDPts(pts.data(), 1, count);
        poly->AssignPts(pts.data(), 2);
        sc().UpdateEntity(poly);
        // A refused polygon still has a cache, only an empty one. Groups would return the same
        // empty list for a missing cache, so its presence is checked first.
        ASSERT_NE(poly->SnapCache(), nullptr);
        if (count == 75)
            EXPECT_EQ(poly->SnapCache()->count, 0);
        else
            EXPECT_EQ(Groups(poly), (G{{1, 73}, {2, 74}, {2, 2}}));
    }
}

// A text offers its box, a centre mark its centre and the ends of its centre lines, an area
// light the corners of its emitter and the tips of their normals.
TEST_F(SnapCacheTest, TextsCentreMarksAndAreaLightsOfferTheirShapes) {
    auto* text = Keep(new TextClass(Pt3D(1, 2, 0)));
    text->SetTextType(kStrokeFontId);
    text->SetHeight(0.5f, 1);
    std::strcpy(text->m_text, "abcd");
    sc().UpdateEntity(text);
    EXPECT_EQ(Groups(text), (G{{1, 4}, {2, 4}}));
    Pt3D box[5];
    text->GetCornerPoints(0, text->GetPts(0), box);
    long n = 0;
    Pt3D* corners = SCData::GetSCPoints(text->SnapCache(), SNAP_ENDPOINT, nullptr, &n);
    ASSERT_NE(corners, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR((corners[i] - box[i]).length(), 0, 1e-9) << i;
    Pt3D* mids = SCData::GetSCPoints(text->SnapCache(), SNAP_MIDPOINT, nullptr, &n);
    ASSERT_NE(mids, nullptr);
    // Midpoint 0 belongs to the side from corner 0 to corner 1, so it is half the sum of the two.
    const Pt3D side(box[0].x + box[1].x, box[0].y + box[1].y, box[0].z + box[1].z);
    EXPECT_NEAR((mids[0] - Pt3D(side.x / 2, side.y / 2, side.z / 2)).length(), 0, 1e-9);

    auto* circle = Keep(new CircleClass(Pt3D(1, 1, 0), 2.0));
    auto* mark = Keep(new CenterMark);
    LINK_AddPCLink(circle, mark, kDimLinkRadial, 0, 1);
    // The mark is given no centre or size of its own, so the link to the circle has to be there
    // before Regen, and Regen has to run before the cache is built. Its lines then reach 3 from
    // the centre, 1 beyond the radius of 2.
    mark->Regen();
    sc().UpdateEntity(mark);
    EXPECT_EQ(Groups(mark), (G{{8, 1}, {2, 4}}));
    Pt3D* ends = SCData::GetSCPoints(mark->SnapCache(), SNAP_ENDPOINT, nullptr, &n);
    ASSERT_NE(ends, nullptr);
    EXPECT_NEAR(ends[0].x, 1 + 3, 1e-6) << "the right centre line's end";
    EXPECT_NEAR(ends[3].y, 1 + 3, 1e-6) << "the upper one's";

    auto* area = Keep(new LightClass(kLightArea, 1));
    area->m_faceList = std::make_unique<FaceListClass>();
    area->m_faceList->Init(0, 4, 4, 1);
    const DPt3D up(0, 0, 1);
    for (Pt3D c : {Pt3D(0, 0, 5), Pt3D(4, 0, 5), Pt3D(4, 3, 5), Pt3D(0, 3, 5)}) {
        area->m_faceList->AddVertex(0, c.x, c.y, c.z);
        // Each corner gets a normal of length 1, so a corner at height 5 has its tip at height 6.
        area->m_faceList->AddNormal(0, &up);
    }
    area->m_faceList->AddFacet(0, 0, 1, 2, 3, 0, 1, 2, 3);
    const Pt3D aim[1] = {Pt3D(0, 0, 0)};
    area->AssignPts(aim, 1);
    sc().UpdateEntity(area);
    EXPECT_EQ(Groups(area), (G{{13, 4}, {2, 4}}));
    Pt3D* tips = SCData::GetSCPoints(area->SnapCache(), SNAP_ENDPOINT, nullptr, &n);
    ASSERT_NE(tips, nullptr);
    EXPECT_NEAR(tips[2].z, 6, 1e-6) << "a corner lifted by its normal";
    LINK_RemovePCLink(circle, mark);
}

TEST_F(SnapCacheTest, ABoxedGroupOffersOnlyItsHandles) {
    EntData* g = Add(ENT_GROUP, {Pt3D(10, 10, 0), Pt3D(20, 20, 4)});
    // Without this bit a group offers nothing, as the case with hidden points in the next test
    // shows.
    g->m_flags.displayBits |= ENT_SHOW_POINTS;
    sc().UpdateEntity(g);
    EXPECT_EQ(Groups(g), (G{{13, 2}}));
    g->CalcExtents(17);
    ASSERT_EQ(g->CreateBBox(), 1);
    sc().UpdateEntity(g);
    // The bit is still set, yet the defining points are gone: the box replaces them with 14 points
    // in three groups of one kind. A look-up by kind would see only the first group, so the whole
    // cache is walked.
    EXPECT_EQ(Groups(g), (G{{22, 1}, {22, 10}, {22, 3}}));
}

// Before an edit the entity offered a point; whatever it offers after, not that point.
TEST_F(SnapCacheTest, ARebuildNeverKeepsOldPoints) {
    struct Case {
        const char* name;
        EntType type;
        unsigned char subtype;
    } cases[] = {{"B-spline subtype 2", ENT_BSPL, 2},
                 {"symbol with hidden points", ENT_SYMBOL, 0},
                 {"group with hidden points", ENT_GROUP, 0},
                 {"type without a rule", ENT_MATERIAL, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* e = Add(c.type, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0)});
        e->m_flags.SetSubType(c.subtype);
        SCObjectData* rec = SCData::GetSCData(e, 1);
        // A point the entity does not have, planted by hand in its cache. None of the cases offers
        // points of its own, so a rebuild that returned early for them without emptying the cache
        // would leave this one behind.
        Pt3D stale(50, 50, 0);
        long one = 1;
        SCData::GetSCPoints(rec, SNAP_ENDPOINT, &stale, &one);
        sc().UpdateEntity(e);
        EXPECT_TRUE(Groups(e).empty());
    }
}

// A line's ends are its own defining points, read where they are: as they move, its ends move
// with them, and the cache holds only the midpoint it computed.
TEST_F(SnapCacheTest, ALinesEndsAreItsOwnPointsNotACopy) {
    auto* line = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0)));
    // Without percent points the cache holds just the midpoint and the ends, which makes its exact
    // count predictable.
    sc().percentStep = 0;
    sc().UpdateEntity(line);
    EXPECT_EQ(Groups(line), (G{{1, 1}, {2, 2}}));
    EXPECT_EQ(line->SnapCache()->count, 3) << "two headers and the midpoint";
    long n = 0;
    Pt3D* ends = SCData::GetSCPoints(line->SnapCache(), SNAP_ENDPOINT, nullptr, &n);
    EXPECT_EQ(ends, line->m_pts);
    EXPECT_EQ(n, 2);
    // Fewer points than the group once named: never read past their end.
    line->NumDefPts = 1;
    // The cache is not rebuilt after the count changed: the look-up itself limits n to the points
    // the line has now.
    SCData::GetSCPoints(line->SnapCache(), SNAP_ENDPOINT, nullptr, &n);
    EXPECT_EQ(n, 1);
    line->NumDefPts = 2;
}

TEST_F(SnapCacheTest, LookupFindsTheFirstGroupOfAKind) {
    EntData* e = Add(ENT_POINT, {Pt3D(1, 2, 3)});
    SCObjectData* rec = SCData::GetSCData(e, 1);
    Pt3D a[2] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0)}, b[1] = {Pt3D(7, 7, 7)};
    long two = 2, one = 1, none = 0;
    SCData::GetSCPoints(rec, 2, a, &two);
    SCData::GetSCPoints(rec, 9, nullptr, &none); // a look-up, not an append
    SCData::GetSCPoints(rec, 8, b, &one);
    long n = 0;
    // To reach kind 8 the look-up has to step over the two points stored with kind 2 without
    // taking them for headers.
    Pt3D* p = SCData::GetSCPoints(rec, 8, nullptr, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(p->x, 7);
    EXPECT_EQ(SCData::GetSCPoints(rec, 3, nullptr, &n), nullptr);
    // A missing cache is answered like a missing kind, with null, so callers can pass SnapCache()
    // on unchecked.
    EXPECT_EQ(SCData::GetSCPoints(nullptr, 2, nullptr, &n), nullptr);
}

TEST_F(SnapCacheTest, APercentChangeRebuildsOnlyFreeStandingLiveEntities) {
    auto* free = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0)));
    auto* held = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0)));
    auto* gone = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0)));
    held->m_flags.membership = 1;
    gone->m_flags.deleted = 1;
    sc().percentStep = 0.5;
    SC_UpdatePercentChange();
    long n = 0;
    EXPECT_NE(SCData::GetSCPoints(free->SnapCache(), SNAP_PERCENT, nullptr, &n), nullptr);
    // UpdateEntity was not called for these two here, so they may have no cache at all; the
    // look-up gives null either way.
    for (EntData* e : {(EntData*)held, (EntData*)gone})
        EXPECT_EQ(SCData::GetSCPoints(e->SnapCache(), SNAP_PERCENT, nullptr, &n), nullptr);
}

} // namespace
