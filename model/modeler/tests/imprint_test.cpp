// Imprints by the three methods, imprints of several curves, splits of sheets into sheets with
// fresh ids, and the curves of projection surfaces.

#include <algorithm>
#include <set>

#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_project.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Block;
using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

// Drives the imprint calls on a box and a flat sheet. Solids and surfaces come from the base
// fixture's makers and curves from Own, which deletes them after the test; a body that a call
// hands back as its result is the test's to delete with api_del_entity.
class Imprint : public gei_test::GeiTest {
protected:
    void TearDown() override {
        // The curves go before the base fixture tears down, so they are deleted while what it set
        // up still stands.
        DeleteOwn();
        gei_test::GeiTest::TearDown();
    }
    // Curves made with arguments, deleted after the test.
    template <class T, class... Args> T* Own(Args&&... args) {
        T* e = new T(std::forward<Args>(args)...);
        // From here the fixture owns the object, and a test that deleted the returned pointer
        // would have it deleted twice.
        own_.push_back(e);
        return e;
    }
    void DeleteOwn() {
        for (EntData* e : own_)
            delete e;
        own_.clear();
    }
    std::vector<EntData*> own_;

    // Centred on the origin, so the top lies at z = 1, the bottom at z = -1, and the volume is 4 *
    // 4 * 2 = 32.
    SolidClass* Box() { return MakeSolid("box", Block(4, 4, 2)); }
    CircleClass* Circle(Pt3D centre, double r) {
        return Own<CircleClass>(centre, r, Pt3D(0, 0, 1));
    }
    // Takes the top by its position in the face list, index 1; the first test leans on the same
    // order when it looks up before[1].
    long Top(SolidClass* box) { return Ids(Faces(GEI_GetEntity(box)))[1]; }
    // A planar sheet of 4 x 4 at z = 0 as a modeler surface.
    ASurfClass* Sheet() {
        FACE* f = nullptr;
        EXPECT_TRUE(api_face_plane(SPAposition(-2, -2, 0), 4, 4, nullptr, f).ok());
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &f, sheet).ok());
        ASurfClass* s = Make<ASurfClass>();
        GEI_AssignBody(s, sheet, 0);
        return s;
    }
};

} // namespace

TEST_F(Imprint, MethodTwoAboveABoxSplitsOnlyTheTop) {
    SolidClass* box = Box();
    const std::vector<long> before = Ids(Faces(GEI_GetEntity(box)));
    // The circle hangs at z = 3 and is sent down along -z; the -1 names no face to stop at.
    BODY* body = GEI_Imprint(box, Circle(Pt3D(0, 0, 3), 1), Pt3D(0, 0, -1), -1, 2);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body, GEI_GetEntity(box));
    const std::vector<long> after = Ids(Faces(body));
    // The circle of radius 1 lies wholly inside the 4 x 4 top, so the top becomes a disc and the
    // rest: 6 + 1 = 7. The text is built only when the assertion fails, and takes the first alert
    // only if there is one.
    ASSERT_EQ(after.size(), 7u) << (boxes.empty() ? "" : boxes[0].message);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 2) << "the top, in two";
    for (std::size_t i = 0; i < before.size(); ++i)
        if (i != 1) {
            EXPECT_EQ(std::count(after.begin(), after.end(), before[i]), 1);
        }
    EXPECT_NEAR(gei_test::Volume(body), 32.0, 1e-9);
    EXPECT_EQ(Faces(GEI_GetEntity(box)).size(), 6u) << "the target is left as it was";
    api_del_entity(body);
}

// The skin between two circles, one below the box and one above it, splits the box's top and
// bottom along the tube it makes; the box's own body is changed, its shape kept. Curves that
// give no skin leave it as it was.
TEST_F(Imprint, ASkinThroughTwoCurvesSplitsTheFacesItCrosses) {
    SolidClass* box = Box();
    ENTITY* body = GEI_GetEntity(box);
    // The tube of radius 1 runs from z = -3 to 3 and so crosses the box at z = 1 and z = -1, each
    // crossing adding a face: at least 6 + 2 = 8.
    ASSERT_EQ(GEI_ImprintSkin(box, Circle(Pt3D(0, 0, -3), 1), Circle(Pt3D(0, 0, 3), 1)), 1);
    EXPECT_EQ(GEI_GetEntity(box), body) << "imprinted in place";
    // The top and the bottom split along the circles the tube meets them in.
    EXPECT_GE(Faces(body).size(), 8u);
    EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(body)), 32.0, 1e-9);

    SolidClass* other = Box();
    CircleClass* c = Circle(Pt3D(0, 0, 3), 1);
    EXPECT_EQ(GEI_ImprintSkin(other, c, nullptr), 0);
    EXPECT_EQ(GEI_ImprintSkin(nullptr, c, c), 0);
    EXPECT_EQ(Faces(GEI_GetEntity(other)).size(), 6u);
}

TEST_F(Imprint, MethodsOutOfRangeGiveAPlainCopy) {
    SolidClass* box = Box();
    for (int method : {0, 4}) {
        SCOPED_TRACE(method);
        BODY* body = GEI_Imprint(box, Circle(Pt3D(0, 0, 3), 1), Pt3D(0, 0, -1), -1, method);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body, GEI_GetEntity(box));
        EXPECT_EQ(Faces(body).size(), 6u);
        EXPECT_EQ(Edges(body).size(), 12u);
        api_del_entity(body);
    }
}

TEST_F(Imprint, MethodOneProjectsAndMethodThreeStopsAtTheChosenFace) {
    SolidClass* box = Box();
    BODY* projected =
        GEI_Imprint(box, Own<LineClass>(Pt3D(-1, 0, 3), Pt3D(1, 0, 3)), Pt3D(0, 0, -1), -1, 1);
    ASSERT_NE(projected, nullptr);
    // The segment spans x = -1 to 1 on a top that reaches from -2 to 2, so it ends inside the face
    // and cannot divide it: new edges, not new faces, show the imprint.
    EXPECT_GT(Edges(projected).size(), 12u);
    api_del_entity(projected);

    BODY* swept = GEI_Imprint(box, Circle(Pt3D(0, 0, 3), 1), Pt3D(0, 0, -1), int(Top(box)), 3);
    ASSERT_NE(swept, nullptr);
    // Only the chosen top is cut, 6 + 1 = 7; a sweep carried on through the bottom would give 8.
    EXPECT_EQ(Faces(swept).size(), 7u) << (boxes.empty() ? "" : boxes[0].message);
    api_del_entity(swept);
    // No such face: reported, and the copy comes back as it was.
    boxes.clear();
    BODY* unchanged = GEI_Imprint(box, Circle(Pt3D(0, 0, 3), 1), Pt3D(0, 0, -1), 987654, 3);
    ASSERT_NE(unchanged, nullptr);
    EXPECT_EQ(Faces(unchanged).size(), 6u);
    EXPECT_EQ(boxes.size(), 1u);
    api_del_entity(unchanged);
}

TEST_F(Imprint, EveryCurveIsImprintedUnlessSkipped) {
    SolidClass* box = Box();
    SolidClass* feature = MakeSolid("feature");
    feature->data.D1 = 2.0;
    kvoList curves;
    // Circles of radius 0.4 set 1.2 apart neither touch each other nor reach the top's border (1.2
    // + 0.4 = 1.6 < 2), so each adds one face: 6 + 3 = 9.
    for (double x : {-1.2, 0.0, 1.2})
        curves.Add(Circle(Pt3D(x, 0, 3), 0.4));
    // With the skip argument at 1 the call answers 0 and gives the feature no body; the next call
    // differs only in that argument.
    EXPECT_EQ(GEI_ImprintCurves(box, feature, Pt3D(0, 0, -1), 1, &curves), 0);
    EXPECT_EQ(GEI_GetEntity(feature), nullptr);
    ASSERT_EQ(GEI_ImprintCurves(box, feature, Pt3D(0, 0, -1), 0, &curves), 1);
    EXPECT_EQ(Faces(GEI_GetEntity(feature)).size(), 9u);
    EXPECT_EQ(GEI_ImprintCurves(Make<SolidClass>(), feature, Pt3D(0, 0, -1), 0, &curves), 0);
}

TEST_F(Imprint, ASheetSplitByALineGivesTwoSheetsWithFreshIds) {
    struct Case {
        const char* name;
        double z;
    };
    for (const Case c : {Case{"on the sheet", 0.0}, Case{"above it", 5.0}}) {
        SCOPED_TRACE(c.name);
        ASurfClass* sheet = Sheet();
        const long own = Ids(Faces(GEI_GetEntity(sheet)))[0];
        kvoList cutters, sheets;
        // Running from y = -3 to 3, the line passes both borders of the sheet at -2 and 2; one
        // that ended inside would not part it.
        cutters.Add(Own<LineClass>(Pt3D(0.5, -3, c.z), Pt3D(0.5, 3, c.z)));
        ASSERT_EQ(GEI_SplitFaces(sheet, &cutters, &sheets), 1)
            << (boxes.empty() ? "" : boxes[0].message);
        ASSERT_EQ(sheets.Qty(), 2);
        std::set<long> ids;
        for (long i = 0; i < sheets.Qty(); ++i) {
            auto* body = static_cast<BODY*>(sheets.Data(i));
            const std::vector<long> f = Ids(Faces(body));
            ASSERT_EQ(f.size(), 1u);
            EXPECT_NE(f[0], own);
            ids.insert(f[0]);
            api_del_entity(body);
        }
        EXPECT_EQ(ids.size(), 2u);
        EXPECT_EQ(Faces(GEI_GetEntity(sheet)).size(), 1u);
    }
    kvoList none, sheets;
    EXPECT_EQ(GEI_SplitFaces(Sheet(), &none, &sheets), 0);
}

TEST_F(Imprint, SplitSheetsAreTheFacesOfTheCuttersImprintedInTurn) {
    // Lines and a circle lying on the sheet, with a line above it (projected first) between
    // them: the sheets are the faces of a copy each cutter is imprinted on in turn, in order.
    ASurfClass* sheet = Sheet();
    kvoList cutters, sheets;
    cutters.Add(Own<LineClass>(Pt3D(-2, -1, 0), Pt3D(2, -1, 0)));
    cutters.Add(Own<LineClass>(Pt3D(-2, 1, 0), Pt3D(2, 1, 0)));
    cutters.Add(Own<LineClass>(Pt3D(0.5, -3, 5), Pt3D(0.5, 3, 5)));
    cutters.Add(Circle(Pt3D(-1, 0, 0), 0.5));
    cutters.Add(Own<LineClass>(Pt3D(-0.5, -2, 0), Pt3D(-0.5, 2, 0)));
    cutters.Add(Own<LineClass>(Pt3D(1.5, -2, 0), Pt3D(1.5, 2, 0)));
    BODY* copy = nullptr;
    ASSERT_TRUE(GEI_CopyBody(sheet, &copy));
    for (long i = 0; i < cutters.Qty(); ++i)
        ASSERT_TRUE(ImprintOnSurface(static_cast<EntData*>(cutters.Data(i)), copy, sheet).ok());
    ASSERT_EQ(GEI_SplitFaces(sheet, &cutters, &sheets), 1)
        << (boxes.empty() ? "" : boxes[0].message);
    const std::vector<ENTITY*> faces = Faces(copy);
    // Lines at y = -1 and 1 and at x = -0.5, 0.5 and 1.5 give 3 * 4 = 12 cells, and the circle
    // adds a thirteenth. It touches the line x = -0.5 at (-0.5, 0) without crossing it.
    EXPECT_GT(faces.size(), 12u);
    ASSERT_EQ(size_t(sheets.Qty()), faces.size());
    // Compared index by index, so the order of the sheets counts as well as their shape.
    for (size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(i);
        auto* body = static_cast<BODY*>(sheets.Data(long(i)));
        planar_face_props want, got;
        ASSERT_TRUE(api_planar_face_pr(static_cast<FACE*>(faces[i]), 0, want).ok());
        ASSERT_TRUE(api_planar_face_pr(static_cast<FACE*>(Faces(body).at(0)), 0, got).ok());
        EXPECT_NEAR(got.area, want.area, 1e-12);
        EXPECT_LT((got.centroid - want.centroid).len(), 1e-12);
        EXPECT_EQ(Edges(body).size(), Edges(faces[i]).size());
        api_del_entity(body);
    }
    api_del_entity(copy);
}

TEST_F(Imprint, ProjectionSurfacesKeepTheNewEdges) {
    SolidClass* box = Box();
    ASurfClass* projection = Make<ASurfClass>();
    CircleClass* circle = Circle(Pt3D(0, 0, 3), 1);
    struct Case {
        int method;
        long faceId;
    };
    for (const Case c : {Case{2, -1}, Case{3, Top(box)}}) {
        SCOPED_TRACE(c.method);
        // The projection surface carries its own settings: the method in the first construction
        // number, the face to stop at in m_intB.
        projection->m_constructDoubles[0] = c.method;
        projection->m_intB = int32_t(c.faceId);
        kvoList curves;
        ASSERT_EQ(GEI_CurveSurfaceProject(projection, circle, box, Pt3D(0, 0, -1), 0, &curves), 1);
        EXPECT_GE(curves.Qty(), 1);
        for (long i = 0; i < curves.Qty(); ++i) {
            // The list holds untyped pointers, so the cast goes to EntData first and only then
            // down to the curve type.
            auto* curve = static_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
            // Every curve must lie on the top at z = 1; one left on the bottom would give -1.
            EXPECT_NEAR(curve->CalcOnePoint(0.3).z, 1.0, 1e-6);
            GEI_DeleteCurveEntity(curve);
        }
    }
}
