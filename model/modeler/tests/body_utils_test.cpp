// Body utilities: wires and sheets from profile bodies, the pieces that carry curves, edge
// relations by mode, and curves from a face's edges.

#include "model/modeler/gei_body_utils.h"

#include <memory>
#include <vector>

#include "model/curves/line.h"
#include "model/modeler/tests/gei_test_util.h"

namespace {

using gei_test::Edges;
using gei_test::Faces;
using gei_test::Volume;

// Checks the body utilities on small bodies built in each test: polylines, unit squares and cubes
// centred on the origin or shifted along x. A test builds its inputs through the static helpers,
// calls the utility, and judges the result by edge and face counts, volume or the returned code.
// Results come back as bodies or curves that the test deletes itself, separately from the inputs,
// which are used again after the calls. The expected numbers therefore also show that the inputs
// were left whole.
class BodyUtilsTest : public gei_test::GeiTest {
protected:
    // The polyline through the points.
    static BODY* Polyline(const std::vector<SPAposition>& pts) {
        BODY* b = nullptr;
        EXPECT_TRUE(api_make_wire(nullptr, static_cast<int>(pts.size()), pts.data(), b).ok());
        return b;
    }
    static BODY* Square(double x, double size) {
        return Polyline({SPAposition(x, 0, 0), SPAposition(x + size, 0, 0),
                         SPAposition(x + size, size, 0), SPAposition(x, size, 0),
                         SPAposition(x, 0, 0)});
    }
    static BODY* MovedCube(double x) {
        BODY* b = gei_test::Block(1, 1, 1);
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(x, 0, 0))).ok());
        return b;
    }
};

TEST_F(BodyUtilsTest, WiresFromProfileBodies) {
    // A long polyline: only its first 200 edges make the wire.
    std::vector<SPAposition> pts;
    // The 251 points give 250 edges, 50 past the limit. Alternating y between 0 and 0.5 turns the
    // line at each inner point, so no two neighbouring edges are collinear.
    for (int i = 0; i <= 250; ++i)
        pts.emplace_back(i, (i % 2) * 0.5, 0);
    BODY* zigzag = Polyline(pts);
    BODY* wire = MakeEWire(zigzag);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(Edges(wire).size(), size_t(kGEIMaxEWireEdges));
    EXPECT_TRUE(Faces(wire).empty());
    api_del_entity(wire);

    // Two apart squares do not join into one wire but cover into a sheet of two faces.
    BODY* squares = Square(0, 1);
    // The second argument receives the first's square, so `squares` holds both, spanning x 0 to 1
    // and 3 to 4 with a gap of 2 between them.
    ASSERT_TRUE(api_combine_body(Square(3, 1), squares).ok());
    BODY* sheet = MakeEWire(squares);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Faces(sheet).size(), 2u);
    api_del_entity(sheet);

    BODY* one = nullptr;
    ASSERT_TRUE(MakeNewBody(zigzag, &one).ok());
    EXPECT_EQ(Edges(one).size(), 1u);
    api_del_entity(one);
    BODY* cube = gei_test::Block(1, 1, 1);
    // `one` still points at the body just deleted, so the null check after this shows that a
    // refused call clears its output.
    EXPECT_FALSE(MakeNewBody(cube, &one).ok());
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(MakeEWire(nullptr), nullptr);
    for (BODY* b : {zigzag, squares, cube})
        api_del_entity(b);
}

TEST_F(BodyUtilsTest, EdgeRelationsByMode) {
    BODY* cube = gei_test::Block(2, 2, 2);
    // An edge of the cube's top face, and a line far off.
    FACE* top = nullptr;
    // The cube spans -1 to 1, so the side faces and the bottom have a low z near -1 and only the
    // top passes 0.9. The margin below 1 leaves room for a slightly enlarged box.
    for (ENTITY* f : Faces(cube)) {
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(f, box).ok());
        if (box.low().z() > 0.9) top = static_cast<FACE*>(f);
    }
    ASSERT_NE(top, nullptr);
    EDGE* onTop = static_cast<EDGE*>(Edges(top)[0]);
    BODY* far = Polyline({SPAposition(5, 5, 5), SPAposition(6, 5, 5)});
    EDGE* apart = static_cast<EDGE*>(Edges(far)[0]);
    struct Case {
        const char* name;
        EDGE* edge;
        ENTITY* entity;
        short mode;
        short answer;
    };
    const Case cases[] = {
        {"on the face, lies in it", onTop, top, 0, 1},
        {"on the face, contact along", onTop, top, 1, 1},
        {"on the face, not apart", onTop, top, 3, 0},
        {"apart from the face", apart, top, 3, 1},
        {"apart does not lie in it", apart, top, 0, 0},
        {"on the body", onTop, cube, 0, 1},
        {"apart from the body", apart, cube, 3, 1},
        {"no entity", onTop, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GEI_EdgeInEntity(c.edge, c.entity, c.mode), c.answer);
    }
    api_del_entity(far);
    api_del_entity(cube);
}

TEST_F(BodyUtilsTest, PiecesCarryingCurvesAreKept) {
    // Three apart cubes; lines along edges of the first and the third.
    BODY* three = MovedCube(0);
    ASSERT_TRUE(api_combine_body(MovedCube(3), three).ok());
    ASSERT_TRUE(api_combine_body(MovedCube(6), three).ok());
    // The first cube spans x -0.5 to 0.5 and the third 5.5 to 6.5, so each line covers one whole
    // bottom edge. The middle cube, at 2.5 to 3.5, carries none and is dropped, leaving a volume
    // of 2.
    auto first = std::make_unique<LineClass>(Pt3D(-0.5, -0.5, -0.5), Pt3D(0.5, -0.5, -0.5));
    auto third = std::make_unique<LineClass>(Pt3D(5.5, -0.5, -0.5), Pt3D(6.5, -0.5, -0.5));
    kvoList curves;
    curves.Add(first.get());
    curves.Add(third.get());
    BODY* kept = nullptr;
    ASSERT_EQ(GEI_SeperateBody(three, curves, &kept), 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(Volume(kept), 2.0, 1e-9);
    api_del_entity(kept);
    // No curve on any piece: a copy of the whole body.
    kvoList none;
    ASSERT_EQ(GEI_SeperateBody(three, none, &kept), 1);
    EXPECT_NEAR(Volume(kept), 3.0, 1e-9);
    api_del_entity(kept);
    // The source must still hold its three cubes after both calls.
    EXPECT_NEAR(Volume(three), 3.0, 1e-9);
    api_del_entity(three);
    // GEI_Delete comes before the unique_ptr frees the object, so it must run while the line is
    // still alive.
    GEI_Delete(first.get());
    GEI_Delete(third.get());
}

TEST_F(BodyUtilsTest, CurvesFromTheEdgesOfAFace) {
    SolidClass* cube = MakeSolid("cube", gei_test::Block(1, 1, 1));
    const long id = GEI_GetId(Faces(GEI_GetEntity(cube))[0]);
    struct Case {
        const char* name;
        long faceId;
        short answer;
        long curves;
    };
    // A square face has 4 edges. The whole cube gives 12 and not 6 x 4 = 24, since an edge shared
    // by two faces is listed once.
    for (const Case& c : {Case{"one face", id, 1, 4}, Case{"whole body", -1, 1, 12},
                          Case{"no such face", 99999, 0, 0}}) {
        SCOPED_TRACE(c.name);
        kvoList curves;
        EXPECT_EQ(GEI_GetFaceCurves(cube, c.faceId, &curves), c.answer);
        EXPECT_EQ(curves.Qty(), c.curves);
        for (long i = 0; i < curves.Qty(); ++i) {
            // The caller owns the listed curves: GEI_Delete first, then the object itself.
            auto* e = static_cast<EntData*>(curves.Data(i));
            GEI_Delete(e);
            delete e;
        }
    }
    EXPECT_EQ(GEI_GetFaceCurves(MakeSolid("empty"), -1, nullptr), 0);
}

} // namespace
