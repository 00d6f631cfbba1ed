// Splits of a solid by another, separation into lumps, and shaves keeping the piece nearest the
// feature's point.

#include "modeling/acis/gei_split.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/api_booleans.h"
#include "modeling/acis/tests/gei_test_util.h"

namespace {

class Splits : public gei_test::GeiTest {
protected:
    // The kernel block is built around the origin, so the translation puts its middle at centre.
    SolidClass* BlockAt(double x, double y, double z, Pt3D centre) {
        BODY* b = gei_test::Block(x, y, z);
        EXPECT_TRUE(
            api_apply_transf(b, translate_transf(SPAvector(centre.x, centre.y, centre.z))).ok());
        return MakeSolid("block", b);
    }
    // Gives the volumes in rising order, rounded to three decimals, so that a test can compare
    // them exactly and without regard to the order of the pieces. It deletes the bodies on the
    // way: the pointers left in pieces are stale afterwards, and any other check of the pieces has
    // to come first.
    std::vector<double> Volumes(kvoList& pieces) {
        std::vector<double> v;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* b = static_cast<BODY*>(pieces.Data(i));
            v.push_back(std::round(gei_test::Volume(b) * 1000) / 1000);
            api_del_entity(b);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(Splits, ASolidSplitByAnotherGivesEveryLumpOfTheThreeParts) {
    // A bar cut across its middle by a block standing out of it on both sides.
    SolidClass* bar = BlockAt(4, 1, 1, Pt3D(0, 0, 0));
    SolidClass* cutter = BlockAt(1, 3, 3, Pt3D(0, 0, 0));
    kvoList pieces;
    // The cutter covers x from -0.5 to 0.5. It shares 1 x 1 x 1 = 1 with the bar, leaves two ends
    // of 1.5 x 1 x 1 = 1.5, and keeps 9 - 1 = 8 itself: four lumps.
    EXPECT_EQ(GEI_SolidSplitSolid(bar, cutter, 1, &pieces), 4);
    EXPECT_EQ(Volumes(pieces), (std::vector<double>{1, 1.5, 1.5, 8}));
    // The split leaves the bar itself whole, at 4 x 1 x 1.
    EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(bar))), 4, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Splits, SeparatingGivesTheLumpsOfSeveralAndNothingOfOne) {
    SolidClass* one = BlockAt(1, 1, 1, Pt3D(0, 0, 0));
    kvoList pieces;
    // The answer 1 means success, not a number of pieces: a solid of one lump gives 1 and an empty
    // list.
    EXPECT_EQ(GEI_SeparateSolids(one, &pieces), 1);
    EXPECT_EQ(pieces.Qty(), 0);

    BODY* two = gei_test::Block(1, 1, 1);
    BODY* other = gei_test::Block(2, 2, 2);
    // Moved by 5, the larger block spans x from 4 to 6 and does not touch the other, so uniting
    // them gives one body of two lumps.
    ASSERT_TRUE(api_apply_transf(other, translate_transf(SPAvector(5, 0, 0))).ok());
    ASSERT_TRUE(api_unite(other, two).ok());
    SolidClass* pair = MakeSolid("pair", two);
    // The ids are taken before the separation, to be compared with those of the lumps in the same
    // order.
    const std::vector<long> ids = gei_test::Ids(gei_test::Faces(two));
    EXPECT_EQ(GEI_SeparateSolids(pair, &pieces), 1);
    ASSERT_EQ(pieces.Qty(), 2);
    // The lumps keep the faces' ids.
    std::vector<long> lumpIds;
    for (long i = 0; i < 2; ++i)
        for (long id : gei_test::Ids(gei_test::Faces(static_cast<BODY*>(pieces.Data(i)))))
            lumpIds.push_back(id);
    EXPECT_EQ(lumpIds, ids);
    EXPECT_EQ(Volumes(pieces), (std::vector<double>{1, 8}));
}

TEST_F(Splits, AShaveKeepsThePieceNearestItsPoint) {
    struct Case {
        const char* name;
        Pt3D point;
        double volume;
    };
    // Each point lies inside the piece it should keep. With x = -1.9 it is in the bar's end from
    // -2 to -0.5; (0, 1.4, 1.4) is outside the bar, which reaches 0.5, yet inside the cutter,
    // which reaches 1.5.
    const Case cases[] = {
        {"the end outside", {-1.9, 0, 0}, 1.5},
        {"the common part", {0, 0, 0}, 1},
        {"the cutter's rest", {0, 1.4, 1.4}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* bar = BlockAt(4, 1, 1, Pt3D(0, 0, 0));
        SolidClass* cutter = BlockAt(1, 3, 3, Pt3D(0, 0, 0));
        SolidClass* shave = MakeSolid("shave");
        // D3, D4 and D5 carry the point to the shave, so they are set before the call.
        shave->data.D3 = c.point.x;
        shave->data.D4 = c.point.y;
        shave->data.D5 = c.point.z;
        ASSERT_EQ(GEI_SolidShave(bar, cutter, shave), 1);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(shave))), c.volume, 1e-6);
    }
    EXPECT_TRUE(boxes.empty());
}

} // namespace
