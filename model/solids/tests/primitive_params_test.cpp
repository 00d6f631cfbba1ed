// The sphere, torus, pyramid and slab solids: what their constructors make, the numbers the
// regeneration derives from the points of their two- and three-point modes, the edits that move
// those points, and a defining point moved from the measuring tool.

#include "model/solids/pyramid.h"
#include "model/solids/slab.h"
#include "model/solids/sphere.h"
#include "model/solids/torus.h"

#include <cmath>
#include <vector>

#include "model/entities/mesh.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_data.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/solidutil.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

#define EXPECT_PT(p, x_, y_, z_)                                                                   \
    do {                                                                                           \
        const Pt3D p_ = (p);                                                                       \
        EXPECT_NEAR(p_.x, (x_), 1e-9);                                                             \
        EXPECT_NEAR(p_.y, (y_), 1e-9);                                                             \
        EXPECT_NEAR(p_.z, (z_), 1e-9);                                                             \
    } while (0)

double VolumeOf(const SolidClass* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

class PrimitiveParams : public gei_test::GeiTest {
protected:
    void TearDown() override {
        for (SolidClass* s : solids_) {
            GEI_Delete(s);
            delete s;
        }
        solids_.clear();
        gei_test::GeiTest::TearDown();
    }
    template <class T> T* Keep(T* s) {
        solids_.push_back(s);
        return s;
    }

private:
    std::vector<SolidClass*> solids_;
};

TEST_F(PrimitiveParams, ConstructorsFillTheirModeAndBuildTheBody) {
    auto* ball = Keep(new SphereClass(Pt3D(1, 2, 3), 0.5));
    EXPECT_NEAR(VolumeOf(ball), 4.0 / 3 * kPi * 0.125, 1e-6);
    auto* standing = Keep(new SphereClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
    EXPECT_NEAR(standing->Radius(), 1, 1e-12);
    EXPECT_PT(standing->Center(), 2, 1, 1);
    EXPECT_NEAR(VolumeOf(standing), 4.0 / 3 * kPi, 1e-6);
    auto* ring = Keep(new TorusClass(Pt3D(0, 0, 0), 1, 0, 0));
    EXPECT_NEAR(ring->MajorRadius(), 1, 1e-12);
    EXPECT_NEAR(ring->MinorRadius(), 0.25, 1e-12);
    EXPECT_NEAR(VolumeOf(ring), 2 * kPi * kPi * 1 * 0.0625, 1e-5);
    EXPECT_EQ(Keep(new PyramidClass(static_cast<unsigned char>(131)))->NumDefPts, 2);
    EXPECT_EQ(Keep(new PyramidClass(static_cast<unsigned char>(132)))->NumDefPts, 3);
    EXPECT_EQ(Keep(new PyramidClass(static_cast<unsigned char>(133)))->NumDefPts, 3);
    auto* none = Keep(new TorusClass(static_cast<unsigned char>(155)));
    EXPECT_EQ(none->NumDefPts, 0);
    EXPECT_EQ(none->data.Body, nullptr);
    // Radius and diameter of what is not a sphere: 0, whatever the fields hold.
    auto* notSphere = Keep(new SphereClass(Pt3D(0, 0, 0), 2.0));
    notSphere->m_flags.SetSubType(120);
    EXPECT_EQ(notSphere->Radius(), 0);
    EXPECT_EQ(notSphere->Diameter(), 0);
    Pt3D c(7, 7, 7);
    double r = 9;
    EXPECT_EQ(notSphere->CenterRadius(c, r), 0);
    EXPECT_PT(c, 7, 7, 7);
}

TEST_F(PrimitiveParams, ASlabClosesItsProfileAndRefusesOneWithoutArea) {
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        long points;
        double volume;
    };
    const Case cases[] = {
        {"open square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 5, 0.5},
        {"closed", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 5, 0.5},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0, -1},
        {"on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> pts = c.pts;
        auto* slab = Keep(new SlabClass(static_cast<long>(pts.size()), pts.data(), 0.5, 0));
        EXPECT_EQ(slab->NumDefPts, c.points);
        if (c.volume > 0)
            EXPECT_NEAR(VolumeOf(slab), c.volume, 1e-6);
        else
            EXPECT_EQ(slab->data.Body, nullptr);
    }
}

TEST_F(PrimitiveParams, BoxModesDeriveTheirNumbersFromThePoints) {
    struct Torus {
        double height, minor, major;
    };
    // A torus fitting the square of side 4: the minor radius is half the height, or a quarter
    // of the outer radius when half the height would not fit.
    for (Torus t : {Torus{1, 0.5, 1.5}, Torus{2, 1, 1}, Torus{2.5, 0.5, 1.5}}) {
        SCOPED_TRACE(t.height);
        auto* ring = Keep(new TorusClass(static_cast<unsigned char>(152)));
        const Pt3D pts[3] = {{0, 0, 0}, {4, 4, 0}, {4, 4, t.height}};
        ring->AssignPts(pts, 3);
        // The numbers are stored before the modeler builds (or refuses) the body.
        ring->Regen();
        EXPECT_NEAR(ring->data.D2, t.minor, 1e-12);
        EXPECT_NEAR(ring->data.D1, t.major, 1e-12);
    }
    auto* pyramid =
        Keep(new PyramidClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3.0, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 4));
    EXPECT_NEAR(pyramid->data.D2, 2, 1e-12);
    EXPECT_NEAR(pyramid->data.D3, 0.5, 1e-12);
    EXPECT_NEAR(pyramid->data.D1, 3, 1e-12);
    double v[4] = {1, 1, 1, 0};
    SOLIDU_EditPyramid(pyramid, v);
    EXPECT_PT(pyramid->m_pts[0], 0, 0, 0);
    EXPECT_PT(pyramid->m_pts[1], 2, 2, 0);
    EXPECT_PT(pyramid->m_pts[2], 2, 2, 1);
}

// A box-mode pyramid, prism or cone drawn towards -X and below its base keeps its first corner,
// the quadrant its base extends into and the side of the base it stands on when its sizes are
// edited: only the sizes change.
TEST_F(PrimitiveParams, BoxModeEditsKeepTheSideTheSolidWasDrawnTo) {
    struct Case {
        const char* name;
        SolidClass* solid;
        void (*edit)(SolidClass*, double*);
    };
    const Case cases[] = {
        {"pyramid", Keep(new PyramidClass(static_cast<unsigned char>(132))), SOLIDU_EditPyramid},
        {"prism", Keep(new PrismClass(static_cast<unsigned char>(137))), SOLIDU_EditPrism},
        {"cone", Keep(new ConeClass(static_cast<unsigned char>(162))), SOLIDU_EditCone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = c.solid;
        s->data.XAxis = Pt3D(1, 0, 0);
        s->data.YAxis = Pt3D(0, 1, 0);
        const Pt3D pts[3] = {{0, 0, 0}, {-4, 2, 0}, {-4, 2, -3}};
        s->AssignPts(pts, 3);
        s->Regen();
        // Height 1, radius 1, ratio 1 (and a top radius of 0 for the pyramid and cone).
        double v[4] = {1, 1, 1, 0};
        c.edit(s, v);
        EXPECT_PT(s->m_pts[0], 0, 0, 0);
        EXPECT_PT(s->m_pts[1], -2, 2, 0);
        EXPECT_PT(s->m_pts[2], -2, 2, -1);
        s->Regen();
        EXPECT_PT(s->m_pts[0], 0, 0, 0);
        EXPECT_PT(s->m_pts[2], -2, 2, -1);
    }
}

TEST_F(PrimitiveParams, TwoAndThreePointModesFollowTheirPoints) {
    // A box block: sizes from the corners, the height point put above the far corner; with
    // both corners on one spot every size falls back to 1.
    struct Block {
        const char* name;
        Pt3D p1, p2;
        double d1, d2, d3;
        Pt3D p2After;
    };
    const Block blocks[] = {
        {"corners apart", {2, 3, 0}, {5, 5, 4}, 2, 3, 4, {2, 3, 4}},
        {"one corner", {0, 0, 0}, {0, 0, 4}, 1, 1, 1, {0, 0, 1}},
    };
    for (Block const& c : blocks) {
        SCOPED_TRACE(c.name);
        auto* b = Keep(new BlockClass(static_cast<unsigned char>(122)));
        b->data.XAxis = Pt3D(1, 0, 0);
        b->data.YAxis = Pt3D(0, 1, 0);
        const Pt3D pts[3] = {{0, 0, 0}, c.p1, c.p2};
        b->AssignPts(pts, 3);
        b->Regen();
        EXPECT_NEAR(b->data.D1, c.d1, 1e-12);
        EXPECT_NEAR(b->data.D2, c.d2, 1e-12);
        EXPECT_NEAR(b->data.D3, c.d3, 1e-12);
        EXPECT_PT(b->m_pts[2], c.p2After.x, c.p2After.y, c.p2After.z);
    }
    // An axis along YAxis takes the new XAxis from XAxis x d; a torus axis along Z its YAxis
    // from (0, 1, 0) x d.
    auto* pyramid = Keep(new PyramidClass(Pt3D(0, 0, 0), Pt3D(0, 2, 0), 1.0, 4));
    EXPECT_NEAR(pyramid->data.D1, 2, 1e-12);
    EXPECT_PT(pyramid->data.XAxis, 0, 0, 1);
    EXPECT_PT(pyramid->ZAxis(), 0, 1, 0);
    auto* ring = Keep(new TorusClass(Pt3D(0, 0, 0), 0.0, 0.0, 2.0));
    EXPECT_PT(ring->data.XAxis, 0, 0, 1);
    EXPECT_PT(ring->data.YAxis, 1, 0, 0);
    EXPECT_NEAR(ring->data.D1, 2, 1e-12);
    // Not a primitive: nothing to do here.
    SolidClass extrusion;
    extrusion.m_flags.SetSubType(4);
    EXPECT_EQ(SOLIDU_RegenPrimitive(&extrusion), -1);
}

TEST_F(PrimitiveParams, EditsMoveThePointsSoThatTheRegenerationFindsTheNewValues) {
    auto* ball = Keep(new SphereClass(Pt3D(0, 0, 0), 0.0, 2.0, 0.0));
    SOLIDU_EditSphere(ball, Pt3D(5, 0, 0), 3);
    EXPECT_PT(ball->m_pts[0], 5, 0, 0);
    EXPECT_PT(ball->m_pts[1], 5, 3, 0);

    auto* standing = Keep(new SphereClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
    SOLIDU_EditSphere(standing, Pt3D(1, 2, 3), 0.75);
    double r = 0;
    Pt3D c;
    SOLIDU_GetSphereData(standing, &r, &c);
    EXPECT_NEAR(r, 0.75, 1e-12);
    EXPECT_PT(c, 1, 2, 3);

    auto* ring = Keep(new TorusClass(static_cast<unsigned char>(152)));
    SOLIDU_EditTorus(ring, Pt3D(1, 1, 1), 3, 1);
    ASSERT_EQ(ring->Regen(), 1);
    EXPECT_NEAR(ring->data.D1, 3, 1e-12);
    EXPECT_NEAR(ring->data.D2, 1, 1e-12);
    Pt3D centre;
    double radii[2] = {0, 0};
    SOLIDU_GetTorusData(ring, &centre, radii);
    EXPECT_PT(centre, 1, 1, 1);

    // The data functions of one primitive leave another's centre alone.
    Pt3D untouched(9, 9, 9);
    double radius = -1;
    SOLIDU_GetSphereData(ring, &radius, &untouched);
    EXPECT_EQ(radius, -1);
    EXPECT_PT(untouched, 9, 9, 9);
    SOLIDU_GetTorusData(ball, &untouched, radii);
    EXPECT_PT(untouched, 9, 9, 9);
    EXPECT_EQ(radii[0], ball->data.D1);
}

TEST_F(PrimitiveParams, APointMovedFromTheMeasuringToolRegeneratesTheSolid) {
    auto* block = Keep(new BlockClass(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 2, 2));
    ASSERT_NEAR(VolumeOf(block), 8, 1e-9);
    EXPECT_EQ(SOLIDU_ChangePt(block, 2, 1, Pt3D(0, 0, 1)), 1);
    EXPECT_PT(block->m_pts[1], 0, 0, 3);
    EXPECT_NEAR(VolumeOf(block), 12, 1e-9);
    EXPECT_EQ(SOLIDU_ChangePt(block, 1, 0, Pt3D(0, 0, 1)), 1);
    EXPECT_NEAR(VolumeOf(block), 8, 1e-9);
    // A point the block does not have: nothing moves and nothing is rebuilt.
    ENTITY* body = block->data.Body;
    EXPECT_EQ(SOLIDU_ChangePt(block, 1, 2, Pt3D(5, 5, 5)), 0);
    EXPECT_EQ(block->NumDefPts, 2);
    EXPECT_EQ(block->data.Body, body);
}

TEST_F(PrimitiveParams, FacetsBecomeAMeshAndTheMeshASolidAgain) {
    auto* block = Keep(new BlockClass(Pt3D(0, 0, 0), 2, 2, 2));
    double tolerances[5] = {0, 0, 20, 0, 0};
    ASSERT_GT(SOLIDU_CalcFacets(block, tolerances, 0, 0), 0);
    EntData* mesh = nullptr;
    ASSERT_EQ(SolidToFacets(block, &mesh), 1);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(static_cast<MeshClass*>(mesh)->NumFacets(), 12) << "two triangles a side";
    SolidClass* back = nullptr;
    EXPECT_EQ(SOLIDU_MeshToSolid(mesh, &back), 1);
    ASSERT_NE(back, nullptr);
    Keep(back);
    EXPECT_EQ(back->m_flags.subtype, 16);
    EXPECT_NEAR(VolumeOf(back), 8, 1e-6);
    delete mesh;
    // Nothing faceted: no mesh.
    auto* bare = Keep(new BlockClass(Pt3D(5, 0, 0), 1, 1, 1));
    bare->FreeFacets();
    EntData* none = nullptr;
    EXPECT_EQ(SolidToFacets(bare, &none), 0);
    EXPECT_EQ(none, nullptr);
}

} // namespace
