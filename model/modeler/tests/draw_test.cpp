// Wireframes of modeler entities: point counts by curve type and resolution, edges into display
// lists, iso lines cut to the face, and silhouettes by display method.

#include "model/modeler/gei_draw.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/curve.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"

namespace {

BODY* Sphere() {
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 1), 1, b).ok());
    return b;
}

// The point counts of the polylines of an entity's display list.
std::vector<long> Polylines(EntData* e) {
    std::vector<long> out;
    if (!e->m_dpts) return out;
    long b = 1;
    for (long l = 0; l < static_cast<long>(e->m_dpts[0].x); ++l) {
        out.push_back(static_cast<long>(e->m_dpts[b].x));
        b += out.back() + 1;
    }
    return out;
}

class DrawTest : public gei_test::GeiTest {
protected:
    void SetUp() override {
        gei_test::GeiTest::SetUp();
        saved_ = curview;
        // Looking along -x at the middle of the cylinders.
        view_.eyePt = Pt3D(10, 0, 1);
        view_.refPt = Pt3D(0, 0, 1);
        curview = &view_;
    }
    void TearDown() override {
        curview = saved_;
        gei_test::GeiTest::TearDown();
    }
    // Draws the entity's object into its (emptied) display list.
    std::vector<long> Draw(EntData* e) {
        const Pt3D empty;
        e->AssignDPts(&empty, 5, 1);
        GEI_DrawEntity(GEI_GetEntity(e), nullptr, e, 0);
        return Polylines(e);
    }
    ViewClass view_;
    ViewClass* saved_ = nullptr;
};

TEST_F(DrawTest, PointCountsFollowCurveTypeAndResolution) {
    struct Case {
        short type;
        unsigned char resolution;
        short count;
    };
    const Case cases[] = {
        {straight_type, 0, 2},
        {straight_type, 4, 2},
        {ellipse_type, 0, 4},
        {ellipse_type, 1, 16},
        {ellipse_type, 2, 32},
        {ellipse_type, 3, 64},
        {ellipse_type, 4, 96},
        {ellipse_type, 5, 96},
        {ellipse_type, 9, 32},
        {intcurve_type, 4, 126},
        {intcurve_type, 0, 4},
        // A curve of another kind is sampled like a B-spline rather than dropped.
        {7, 2, 42},
        {7, 1, 21},
    };
    SolidClass* e = MakeSolid("e");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " resolution " << int(c.resolution));
        e->m_flags.resolution = c.resolution;
        EXPECT_EQ(ACIS_GetResolution(c.type, e), c.count);
    }
    EXPECT_EQ(ACIS_GetResolution(ellipse_type, nullptr), 32);
    EXPECT_EQ(ACIS_GetResolution(99, nullptr), 42);
    EXPECT_EQ(AddEdge(nullptr, nullptr, e), 0);
}

TEST_F(DrawTest, EdgesIsoLinesAndSilhouettesByDisplayMethod) {
    struct Case {
        const char* name;
        BODY* (*make)();
        unsigned char resolution, method;
        std::vector<long> polylines;
    };
    const Case cases[] = {
        {"box", [] { return gei_test::Block(2, 2, 2); }, 2, 0, std::vector<long>(12, 2)},
        {"box, silhouettes of every face", [] { return gei_test::Block(2, 2, 2); }, 2, 2,
         std::vector<long>(12, 2)},
        {"cylinder", [] { return gei_test::Cylinder(1, 0, 2); }, 2, 0, {32, 32}},
        {"cylinder at resolution 3", [] { return gei_test::Cylinder(1, 0, 2); }, 3, 0, {64, 64}},
        {"cylinder at resolution 0", [] { return gei_test::Cylinder(1, 0, 2); }, 0, 0, {4, 4}},
        {"cylinder with silhouettes",
         [] { return gei_test::Cylinder(1, 0, 2); },
         2,
         1,
         {32, 32, 2, 2}},
        {"sphere without silhouettes", [] { return Sphere(); }, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = MakeSolid(c.name, c.make());
        s->m_flags.resolution = c.resolution;
        s->data.DispMethod = c.method;
        EXPECT_EQ(Draw(s), c.polylines);
    }
    // A sphere's silhouette seen along -x: its great circle in the plane x = 0.
    SolidClass* sphere = MakeSolid("sphere", Sphere());
    sphere->data.DispMethod = 1;
    const std::vector<long> lines = Draw(sphere);
    ASSERT_FALSE(lines.empty());
    long b = 1;
    for (long n : lines) {
        EXPECT_EQ(n % 32, 0);
        for (long k = 1; k <= n; ++k) {
            const DPt3D& p = sphere->m_dpts[b + k];
            EXPECT_NEAR(p.x, 0, 1e-5);
            EXPECT_NEAR(std::hypot(p.y, p.z - 1), 1, 1e-5);
        }
        b += n + 1;
    }
}

TEST_F(DrawTest, IsoLinesLieOnTheFaceAndAreDrawnWithoutSilhouettes) {
    // The top of a 4 x 4 box as a modeler surface: three lines of constant v run across it.
    BODY* box = gei_test::Block(4, 4, 2);
    FACE* top = static_cast<FACE*>(gei_test::Faces(box)[1]);
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &top, sheet).ok());
    ASurfClass* surface = Make<ASurfClass>();
    GEI_AssignBody(surface, sheet, 0);
    surface->m_isoU = 0;
    surface->m_isoV = 3;
    surface->m_flags.resolution = 2;
    EXPECT_EQ(Draw(surface), std::vector<long>(7, 2));
    // Every iso line runs across the whole face at z = 1, inside its square.
    const DPt3D* list = surface->m_dpts;
    long b = 1;
    for (int l = 0; l < 7; ++l) {
        for (long k = 1; k <= 2; ++k) {
            EXPECT_NEAR(list[b + k].z, 1, 1e-6);
            EXPECT_LE(std::fabs(list[b + k].x), 2 + 1e-6);
            EXPECT_LE(std::fabs(list[b + k].y), 2 + 1e-6);
        }
        if (l >= 4) {
            const double length =
                std::hypot(list[b + 2].x - list[b + 1].x, list[b + 2].y - list[b + 1].y);
            EXPECT_NEAR(length, 4, 1e-4);
        }
        b += 3;
    }
    // Two iso lines in u and one in v on a cylinder's side: lines along it and a circle.
    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    FACE* side = static_cast<FACE*>(gei_test::Faces(GEI_GetEntity(cylinder))[0]);
    ENTITY_LIST lines;
    ASSERT_TRUE(api_face_nu_nv_isolines(2, 1, side, SPAtransf(), lines).ok());
    ASSERT_EQ(lines.count(), 3);
    EXPECT_EQ(static_cast<EDGE*>(lines[0])->geometry()->type(), straight_type);
    EXPECT_NEAR(static_cast<EDGE*>(lines[0])->length(), 2, 1e-6);
    EXPECT_NEAR(static_cast<EDGE*>(lines[2])->length(), 2 * M_PI, 1e-6);
    for (int i = 0; i < lines.count(); ++i)
        api_del_entity(lines[i]);
}

} // namespace
