// Splits of a solid by another or by a surface, separation into lumps, and shaves keeping the
// piece nearest the feature's point or cutting away one side of a curve or a surface.

#include "model/modeler/gei_split.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/spa_transf.h"
#include "model/curves/line.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"

namespace {

// Cuts solids by blocks, sheets, planes and curves and compares the resulting pieces with volumes
// worked out by hand. The helpers build centred blocks and a square sheet at a chosen height, the
// tests hand these to the split, separate and shave calls, and Volumes or Centre measures what
// comes back. The calls answer by pieces in a list or by the body of the shave feature, and most
// tests measure the input solid afterwards to see that it was left alone. One test installs a hook
// in a slot shared by the whole program, which TearDown empties again.
class Splits : public gei_test::GeiTest {
protected:
    // The slot outlives the fixture, so a hook left in it would go on deciding boolean attempts in
    // whatever test runs next. Emptying it here also covers a test that stops early at a failed
    // ASSERT.
    void TearDown() override {
        GEI_BooleanAttemptSeamSlot() = nullptr;
        gei_test::GeiTest::TearDown();
    }
    // The block is centred on the origin before the move, so centre is its middle: size 2 at (1,
    // 1, 1) spans 0 to 2 on each axis.
    SolidClass* BlockAt(double x, double y, double z, Pt3D centre) {
        BODY* b = gei_test::Block(x, y, z);
        EXPECT_TRUE(
            api_apply_transf(b, translate_transf(SPAvector(centre.x, centre.y, centre.z))).ok());
        return MakeSolid("block", b);
    }
    // Uses the pieces up: each body is deleted once measured while the list keeps its pointers, so
    // call this last and once per list. Rounding to three decimals lets the vectors be compared
    // with ==, and sorting makes the order of the pieces irrelevant.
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
    // A modeler surface: a 4 x 4 square sheet in the plane z = height, its face facing +z.
    ASurfClass* SheetAt(double height) {
        BODY* big = gei_test::Block(4, 4, 4);
        FACE* top = nullptr;
        for (ENTITY* f : gei_test::Faces(big)) {
            SPAbox box;
            EXPECT_TRUE(api_get_entity_box(f, box).ok());
            // The block spans -2 to 2, so the top face's box starts at z = 2 while the boxes of
            // the other faces start at -2. The 1.9 leaves room for a box slightly larger than its
            // face.
            if (box.low().z() > 1.9) top = static_cast<FACE*>(f);
        }
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_sheet_from_ff(1, &top, sheet).ok());
        api_del_entity(big);
        // The face was taken at z = 2, hence the shift by height - 2: a height of 0.5 moves it by
        // -1.5.
        EXPECT_TRUE(api_apply_transf(sheet, translate_transf(SPAvector(0, 0, height - 2))).ok());
        auto* surface = Make<ASurfClass>();
        GEI_AssignBody(surface, sheet, 0);
        return surface;
    }
    // The centre of mass tells which side of a cut was kept, where the volume alone can't, as with
    // two equal halves.
    static Pt3D Centre(ENTITY* body) {
        mass_props p;
        EXPECT_TRUE(api_body_mass_pr(static_cast<BODY*>(body), SPAposition(),
                                     SPAunit_vector(0, 0, 1), 1, 1e-9, p)
                        .ok());
        return Pt3D(p.centroid.x(), p.centroid.y(), p.centroid.z());
    }
};

TEST_F(Splits, ASolidSplitByAnotherTakesTheCellsOfTheNonRegularUnion) {
    // Two 2-cubes overlapping in a unit cube; the filter drops the tool's cell outside the
    // first solid.
    struct Case {
        const char* name;
        short filter;
        std::vector<double> volumes;
    };
    // The union holds 8 + 8 - 1 = 15, made of the common 1 and a remainder of 7 from each cube.
    // With the filter on, the second cube's remainder is dropped and {1, 7} is left.
    for (const Case& c : {Case{"unfiltered", 0, {1, 7, 7}}, Case{"filtered", 1, {1, 7}}}) {
        SCOPED_TRACE(c.name);
        SolidClass* a = BlockAt(2, 2, 2, Pt3D(0, 0, 0));
        SolidClass* b = BlockAt(2, 2, 2, Pt3D(1, 1, 1));
        kvoList pieces;
        EXPECT_EQ(GEI_SolidSplitSolid(a, b, c.filter, &pieces), 1);
        EXPECT_EQ(Volumes(pieces), c.volumes);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(a))), 8, 1e-9);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(Splits, ASolidSplitByAnotherGivesEveryLumpOfTheThreeParts) {
    // A bar cut across its middle by a block standing out of it on both sides, once the
    // non-regular union has failed.
    GEI_BooleanAttemptSeamSlot() = [](const char* op, int) {
        return std::string(op) != "non-regular union";
    };
    SolidClass* bar = BlockAt(4, 1, 1, Pt3D(0, 0, 0));
    SolidClass* cutter = BlockAt(1, 3, 3, Pt3D(0, 0, 0));
    kvoList pieces;
    // The bar runs from x = -2 to 2 and the cutter from -0.5 to 0.5. That gives a common part of
    // 1, two bar ends of 1.5 each and a cutter remainder of 9 - 1 = 8. On this path the result is
    // the number of pieces, and the cutter's remainder is among them although the filter is 1.
    EXPECT_EQ(GEI_SolidSplitSolid(bar, cutter, 1, &pieces), 4);
    EXPECT_EQ(Volumes(pieces), (std::vector<double>{1, 1.5, 1.5, 8}));
    EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(bar))), 4, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Splits, AnUnsoundPieceIsHealedBeforeItIsHandedOn) {
    BODY* turned = gei_test::CuboidWithATurnedFace(2, 2, 2);
    ASSERT_NE(turned, nullptr);
    // The check must fail on the input first, or the passing check on the piece below would say
    // nothing about healing.
    ASSERT_EQ(GEI_CheckEntity(turned), 0);
    kvoList pieces;
    EXPECT_EQ(SeparateAndAdd(turned, &pieces), 1);
    // The input stays the caller's to delete. Deleting it before the piece is examined also shows
    // that the piece stands on its own.
    api_del_entity(turned);
    ASSERT_EQ(pieces.Qty(), 1);
    auto* piece = static_cast<BODY*>(pieces.Data(0));
    EXPECT_EQ(GEI_CheckEntity(piece), 1);
    EXPECT_NEAR(gei_test::Volume(piece), 8, 1e-9);
    api_del_entity(piece);
}

TEST_F(Splits, SeparatingGivesTheLumpsOfSeveralAndNothingOfOne) {
    SolidClass* one = BlockAt(1, 1, 1, Pt3D(0, 0, 0));
    kvoList pieces;
    // A single lump counts as success with an empty list, so a caller has to read 1 with no pieces
    // as "nothing to separate" and not as a failure.
    EXPECT_EQ(GEI_SeparateSolids(one, &pieces), 1);
    EXPECT_EQ(pieces.Qty(), 0);

    BODY* two = gei_test::Block(1, 1, 1);
    BODY* other = gei_test::Block(2, 2, 2);
    // Moved to x = 4 to 6, the larger block can't touch the one at -0.5 to 0.5, so uniting them
    // leaves one body with two lumps. The result is held by the second argument, two.
    ASSERT_TRUE(api_apply_transf(other, translate_transf(SPAvector(5, 0, 0))).ok());
    ASSERT_TRUE(api_unite(other, two).ok());
    SolidClass* pair = MakeSolid("pair", two);
    const std::vector<long> ids = gei_test::Ids(gei_test::Faces(two));
    EXPECT_EQ(GEI_SeparateSolids(pair, &pieces), 1);
    ASSERT_EQ(pieces.Qty(), 2);
    // The lumps keep the faces' ids.
    std::vector<long> lumpIds;
    for (long i = 0; i < 2; ++i)
        for (long id : gei_test::Ids(gei_test::Faces(static_cast<BODY*>(pieces.Data(i)))))
            lumpIds.push_back(id);
    // Compared without sorting, so the lumps must also come in the order of the body's faces. This
    // has to precede Volumes, which deletes the pieces.
    EXPECT_EQ(lumpIds, ids);
    EXPECT_EQ(Volumes(pieces), (std::vector<double>{1, 8}));
}

TEST_F(Splits, AShaveKeepsThePieceNearestItsPoint) {
    struct Case {
        const char* name;
        Pt3D point;
        double volume;
    };
    // Each point lies inside the piece wanted. The first is in the bar's end from x = -2 to -0.5,
    // and the last is within the cutter's reach of 1.5 but beyond the bar's 0.5 in y and z.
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
        // D3, D4 and D5 carry the point by which the shave picks its piece, so they must be set
        // before the call.
        shave->data.D3 = c.point.x;
        shave->data.D4 = c.point.y;
        shave->data.D5 = c.point.z;
        ASSERT_EQ(GEI_SolidShave(bar, cutter, shave), 1);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(shave))), c.volume, 1e-6);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Splits, AShaveByACurveOrASurfaceCutsAwayOneSide) {
    // The 2-cube about the origin; the curve is the y axis swept along the X axis (z), the
    // surfaces lie at z = 0.5 facing up.
    LineClass line(Pt3D(0, -5, 0), Pt3D(0, 5, 0));
    // This surface is described by its own point and normal and is given no body, unlike the sheet
    // below, so the shave has to build the cutting body itself.
    SurfClass* plane = Make<SurfClass>();
    plane->m_flags.SetSubType(SurfClass::kPlane);
    const Pt3D at(0, 0, 0.5);
    plane->AssignPts(&at, 1);
    plane->normal = Pt3D(0, 0, 1);
    ASurfClass* sheet = SheetAt(0.5);
    struct Case {
        const char* name;
        EntData* cutter;
        short flipped;
        double volume;
        Pt3D centre;
    };
    // Below z = 0.5 the cube keeps 2 x 2 x 1.5 = 6 with its centre at z = (-1 + 0.5) / 2 = -0.25.
    // Above it there is 2 x 2 x 0.5 = 2, centred at 0.75. The centres in the curve rows are not
    // compared.
    const Case cases[] = {
        // The reversed surface faces down: what lies above it goes.
        {"modeler surface", sheet, 0, 6, {0, 0, -0.25}},
        {"modeler surface, flipped", sheet, 1, 2, {0, 0, 0.75}},
        {"own-data plane", plane, 0, 6, {0, 0, -0.25}},
        {"own-data plane, flipped", plane, 1, 2, {0, 0, 0.75}},
        {"curve", &line, 0, 4, {0, 0, 0}},
        {"curve, flipped", &line, 1, 4, {0, 0, 0}},
    };
    // The x of the half kept by the unflipped curve. That row must come before the flipped one:
    // with the initial 0 the product tested there would be 0 and not negative.
    double curveSide = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = BlockAt(2, 2, 2, Pt3D(0, 0, 0));
        SolidClass* shave = MakeSolid("shave");
        // Set for every row, though it is the curve that needs it as its sweep direction. S1
        // chooses which side is cut away.
        shave->data.XAxis = Pt3D(0, 0, 1);
        shave->data.S1 = c.flipped;
        ASSERT_EQ(GEI_SolidShave(cube, c.cutter, shave), 1)
            << (boxes.empty() ? "" : boxes.back().message);
        ENTITY* body = GEI_GetEntity(shave);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(body)), c.volume, 1e-6);
        const Pt3D centre = Centre(body);
        if (c.cutter == &line) {
            // Half the cube on one side of x = 0; flipping keeps the other half.
            EXPECT_NEAR(std::fabs(centre.x), 0.5, 1e-6);
            // Opposite halves have centres of opposite sign, so their product is negative, as in
            // 0.5 x -0.5 = -0.25. Which half the unflipped cut keeps is left open.
            if (c.flipped)
                EXPECT_LT(centre.x * curveSide, 0);
            else
                curveSide = centre.x;
        } else {
            EXPECT_NEAR((centre - c.centre).length(), 0, 1e-6);
        }
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(cube))), 8, 1e-9)
            << "the shaved solid is left as it was";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Splits, AShaveWithoutACuttingBodyKeepsTheFeaturesBody) {
    SolidClass* cube = BlockAt(2, 2, 2, Pt3D(0, 0, 0));
    SolidClass* shave = MakeSolid("shave", gei_test::Block(1, 1, 1));
    ENTITY* before = GEI_GetEntity(shave);
    LineClass line(Pt3D(0, -5, 0), Pt3D(0, 5, 0));
    ASurfClass* empty = Make<ASurfClass>();
    struct Case {
        const char* name;
        EntData* cutter;
        Pt3D xAxis;
    };
    // The second row has a usable direction, so the missing body alone makes it fail.
    const Case cases[] = {
        {"a curve with no direction to sweep", &line, {0, 0, 0}},
        {"a modeler surface without a body", empty, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shave->data.XAxis = c.xAxis;
        EXPECT_EQ(GEI_SolidShave(cube, c.cutter, shave), 0);
        // The same pointer is expected, so a failed shave must neither replace the feature's body
        // nor rebuild an equal one.
        EXPECT_EQ(GEI_GetEntity(shave), before);
    }
}

TEST_F(Splits, ASplitByASurfaceGivesTheLumpsOfBothSides) {
    struct Case {
        const char* name;
        double height;
        std::vector<double> volumes;
    };
    const Case cases[] = {
        {"across the middle", 0.5, {2, 6}},
        // A surface below the solid leaves it whole on one side and nothing on the other.
        {"below the solid", -3, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = BlockAt(2, 2, 2, Pt3D(0, 0, 0));
        kvoList pieces;
        // A surface that misses the solid still counts as success and gives one piece. That piece
        // is a body of its own: Volumes deletes it, and the cube is measured after that.
        ASSERT_EQ(GEI_SolidSplitSurface(cube, SheetAt(c.height), &pieces), 1);
        EXPECT_EQ(Volumes(pieces), c.volumes);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(cube))), 8, 1e-9);
    }
    // A U-shaped solid cut across its arms gives the two arm ends and the base.
    BODY* u = gei_test::Block(3, 1, 3);
    BODY* gap = gei_test::Block(1, 1, 2);
    ASSERT_TRUE(api_apply_transf(gap, translate_transf(SPAvector(0, 0, 0.5))).ok());
    ASSERT_TRUE(api_subtract(gap, u).ok());
    SolidClass* shape = MakeSolid("u", u);
    kvoList pieces;
    ASSERT_EQ(GEI_SolidSplitSurface(shape, SheetAt(0.5), &pieces), 1);
    EXPECT_EQ(Volumes(pieces), (std::vector<double>{1, 1, 5}));

    ASurfClass* empty = Make<ASurfClass>();
    kvoList none;
    // A surface without a body is refused with 0, adds nothing to the list and raises no box.
    EXPECT_EQ(GEI_SolidSplitSurface(shape, empty, &none), 0);
    EXPECT_EQ(none.Qty(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
