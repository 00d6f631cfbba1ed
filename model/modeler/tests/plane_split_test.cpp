// Splitting solids by a plane: halves, the side check, separated lumps, planes that miss, and
// normals of any length.

#include "model/modeler/gei_plane_split.h"

#include <algorithm>
#include <vector>

#include "model/modeler/tests/gei_test_util.h"

namespace {

using gei_test::Faces;
using gei_test::Volume;

class SplitTest : public gei_test::GeiTest {
protected:
    // The pieces' volumes in the order given; the pieces are deleted.
    static std::vector<double> Take(kvoList& pieces) {
        // The pieces belong to the caller of the split, so they are measured before they are
        // deleted here.
        std::vector<double> v;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* b = static_cast<BODY*>(pieces.Data(i));
            v.push_back(Volume(b));
            api_del_entity(b);
        }
        // The list still holds the addresses of deleted bodies until it is reset.
        pieces.Reset();
        return v;
    }
    // A U: a 3 x 1 x 1 block with the middle of its top half (x in [-0.5, 0.5], z > 0) cut out.
    SolidClass* UShape() {
        BODY* u = gei_test::Block(3, 1, 1);
        // The notch is 2 deep in y and, once raised, reaches z = 1, so it sticks out of the block
        // at the front, back and top. It removes 1 x 1 x 0.5, which leaves a U of volume 2.5.
        BODY* notch = gei_test::Block(1, 2, 1);
        EXPECT_TRUE(api_apply_transf(notch, translate_transf(SPAvector(0, 0, 0.5))).ok());
        EXPECT_TRUE(api_subtract(notch, u).ok());
        return MakeSolid("u", u);
    }
};

TEST_F(SplitTest, PlanesCutSolidsIntoTheirPieces) {
    struct Case {
        const char* name;
        bool u;
        Pt3D point, normal;
        short backOnly, mustCut;
        short result;
        std::vector<double> volumes;
    };
    // Pieces behind the plane, on the side the normal points away from, come first. For the U the
    // normal is -z, so the two leg ends of 1 x 1 x 0.25 precede the rest, 2.5 - 0.5 = 2. With
    // backOnly the cube keeps what lies below z = 0.5, 2 x 2 x 1.5 = 6. A plane that merely
    // touches gives 0 under mustCut and otherwise one whole copy.
    const Case cases[] = {
        {"mid plane", false, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 1, 1, {4, 4}},
        {"slanted normal of length 5", false, Pt3D(0, 0, 0), Pt3D(3, 0, 4), 0, 1, 1, {4, 4}},
        {"back only", false, Pt3D(0, 0, 0.5), Pt3D(0, 0, 1), 1, 1, 1, {6}},
        {"tangent plane, must cut", false, Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0, 1, 0, {}},
        {"tangent plane, uncut copy", false, Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0, 0, 1, {8}},
        {"through both legs of a U",
         true,
         Pt3D(0, 0, 0.25),
         Pt3D(0, 0, -1),
         0,
         1,
         1,
         {0.25, 0.25, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = c.u ? UShape() : MakeSolid("cube", gei_test::Block(2, 2, 2));
        const double whole = Volume(static_cast<BODY*>(GEI_GetEntity(s)));
        kvoList pieces;
        EXPECT_EQ(GEI_SolidSplit(s, c.point, c.normal, &pieces, c.backOnly, c.mustCut), c.result);
        std::vector<double> got = Take(pieces);
        // Stops here on a wrong count, because the loop below indexes both vectors together.
        ASSERT_EQ(got.size(), c.volumes.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.volumes[i], 1e-9) << i;
        // The split works on copies: the solid still has its full volume afterwards.
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(s))), whole, 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SplitTest, PiecesCarryNoIds) {
    SolidClass* s = MakeSolid("cube", gei_test::Block(2, 2, 2));
    kvoList pieces;
    ASSERT_EQ(GEI_SolidSplit(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &pieces, 0, 1), 1);
    ASSERT_EQ(pieces.Qty(), 2);
    for (long i = 0; i < pieces.Qty(); ++i) {
        // An id of -1 means none, so pieces cannot be confused with the faces of the solid they
        // came from.
        for (ENTITY* f : Faces(static_cast<BODY*>(pieces.Data(i))))
            EXPECT_EQ(GEI_GetId(f), -1);
    }
    Take(pieces);
}

TEST_F(SplitTest, BlockSubtractionTellsWhetherTheBodyChanged) {
    BODY* cube = gei_test::Block(2, 2, 2);
    const double sum = CheckSumBody(cube);
    // The sum adds the lengths of the 12 edges, 2 each, to the surface area of 6 x 4: 24 + 24 =
    // 48.
    EXPECT_NEAR(sum, 12 * 2 + 24, 1e-6);
    // A plane beside the body removes nothing, or everything.
    EXPECT_EQ(SubtractBlock(cube, Pt3D(0, 0, 5), Pt3D(0, 0, 1), 1), 0);
    EXPECT_NEAR(Volume(cube), 8.0, 1e-9);
    EXPECT_EQ(SubtractBlock(cube, Pt3D(0, 0, 5), Pt3D(0, 0, 1), 2), 0);
    api_del_entity(cube);
    // A new cube is made so that the real cut starts from a known volume of 8, whatever the call
    // before it did.
    cube = gei_test::Block(2, 2, 2);
    // The normal has length 10, yet the plane through the centre still leaves exactly half, 4.
    EXPECT_EQ(SubtractBlock(cube, Pt3D(0, 0, 0), Pt3D(0, 0, 10), 2), 1);
    EXPECT_NEAR(Volume(cube), 4.0, 1e-9);
    // The same half gives 0 for one normal and 1 for its opposite, so the answer depends on which
    // way the normal points.
    EXPECT_EQ(CheckBodySide(cube, Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 0);
    EXPECT_EQ(CheckBodySide(cube, Pt3D(0, 0, 0), Pt3D(0, 0, -1)), 1);

    api_del_entity(cube);
}

} // namespace
