/*
 * Checks two pieces of plain data handling with no window open: turning a point in a row into a
 * zone number, where 0 stands for no zone, and keeping a list of symbol items that can be emptied.
 */
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/desymbols.h"

#include <gtest/gtest.h>

TEST(ZoneInfo, EachPointOfARowRegionFallsInItsZoneWithInclusiveEdges) {
    struct Case {
        short kind, x, zone;
    };
    // A region from x 100 to 183 (the right margin is 84 pixels), rows 10 to 30.
    const Case cases[] = {
        {7, 100, 1}, {7, 121, 1}, {7, 122, 0}, {7, 123, 3}, {7, 143, 3}, {7, 144, 0},
        {9, 100, 4}, {9, 121, 4}, {9, 122, 5}, {9, 143, 5}, {9, 144, 6}, {9, 183, 6},
        {9, 184, 0}, {8, 100, 2}, {8, 183, 2}, {8, 99, 0},  {5, 110, 0},
    };
    // The rectangle counts both its edges, so 100 to 183 is 84 pixels wide; kind 9 splits it after
    // 22 and 44 pixels, into 100 to 121, 122 to 143 and 144 to 183.
    const ZoneInfo zones(kvoRect(100, 10, 183, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " x " << c.x);
        EXPECT_EQ(zones.WhichZone(c.kind, kvoPoint(c.x, 20)), c.zone);
    }
    EXPECT_EQ(zones.WhichZone(7, kvoPoint(110, 30)), 1) << "the bottom edge is in";
    EXPECT_EQ(zones.WhichZone(7, kvoPoint(110, 31)), 0);
}

TEST(ZoneInfo, AnInvertedRegionHasNoZones) {
    const ZoneInfo zones(kvoRect(100, 10, 90, 30));
    // x 95 lies between the swapped edges 90 and 100, so code that put the edges in order first
    // would find a zone here.
    for (short kind : {7, 8, 9})
        EXPECT_EQ(zones.WhichZone(kind, kvoPoint(95, 20)), 0);
    const ZoneInfo flat(kvoRect(100, 30, 183, 10));
    EXPECT_EQ(flat.WhichZone(8, kvoPoint(120, 20)), 0);
}

TEST(SymbolList, OwnsItsItemsAndRefusesNull) {
    kvoSymbolList list;
    EXPECT_EQ(list.Add(nullptr, 1), nullptr);
    auto* a = list.Add(new kvoSymbolLibraryItem(3, "/x/a.vq3"), 1);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetFileName(), "/x/a.vq3");
    EXPECT_EQ(a->GetPictId(), 3);
    a->SetFileName(nullptr);
    EXPECT_EQ(a->GetFileName(), nullptr);
    EXPECT_EQ(list.Qty(), 1);
    EXPECT_EQ(list.Data(1), nullptr);
    list.Reset();
    EXPECT_EQ(list.Qty(), 0);
}
