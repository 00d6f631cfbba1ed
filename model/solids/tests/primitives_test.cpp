// The block, cylinder, cone, ellipsoid and prism solids: what their constructors and the
// regeneration make of their points, the bodies they get, edits that keep ids, and refusals
// that keep the body.

#include "model/solids/primitives.h"

#include <cmath>
#include <memory>
#include <string>

#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solidu_data.h"
#include "model/solids/solidu_primitive.h"

namespace {

// Builds primitive solids through their constructors or through a subtype on a plain solid, then
// measures the resulting bodies against volumes and centres worked out by hand. Later tests follow
// one path: move the defining points or change a stored size, call Regen, and compare sizes, body
// and ids. Regen returns 1 and leaves Status 0 when it succeeds, and returns 0 with Status 3 when
// it refuses. Alerts collect in the fixture's boxes, so a case that may raise one clears the list
// before later checks. The last test needs no modeler fixture and covers the per-id records and
// the axes.
constexpr double kPi = 3.14159265358979323846;
using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

// Copies the point first, so an argument with a call in it is evaluated once. The parameters end
// in an underscore because a parameter named x would also replace the member name in p_.x.
#define EXPECT_PT(p, x_, y_, z_)                                                                   \
    do {                                                                                           \
        const Pt3D p_ = (p);                                                                       \
        EXPECT_NEAR(p_.x, (x_), 1e-9);                                                             \
        EXPECT_NEAR(p_.y, (y_), 1e-9);                                                             \
        EXPECT_NEAR(p_.z, (z_), 1e-9);                                                             \
    } while (0)

// The check on the modeler call is an EXPECT because ASSERT returns without a value and cannot be
// used in a function that returns double. After a failed call the test therefore goes on with
// whatever p holds.
double Volume(const SolidClass* s) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(static_cast<BODY*>(s->data.Body), SPAposition(),
                                 SPAunit_vector(0, 0, 1), 1, 1e-11, p)
                    .ok());
    return p.volume;
}

class PrimitiveClasses : public gei_test::GeiTest {
protected:
    // Each solid goes through GEI_Delete while the object still exists, then is deleted, and the
    // base fixture is torn down last. Deleting first would hand GEI_Delete a dangling pointer.
    void TearDown() override {
        for (SolidClass* s : solids_) {
            GEI_Delete(s);
            delete s;
        }
        solids_.clear();
        gei_test::GeiTest::TearDown();
    }
    // Takes ownership until TearDown and returns the pointer with its own type, so a constructor
    // call can be wrapped in place. Keep a solid once; a second entry would delete it twice.
    template <class T> T* Keep(T* s) {
        solids_.push_back(s);
        return s;
    }

private:
    std::vector<SolidClass*> solids_;
};

struct BodyCase {
    const char* name;
    // A factory rather than a finished solid, so construction runs inside the loop, under the
    // trace that names the case.
    std::function<SolidClass*()> make;
    double volume;
    size_t faces;
    // Expected centre of gravity, not the point passed to the constructor. The 2x3x4 block at the
    // origin has it at z = 2, because that point is the middle of its base.
    Pt3D centre;
};

TEST_F(PrimitiveClasses, ConstructorsRegenerateTheirBodies) {
    // The less obvious numbers: the frustum has volume pi*3/3*(4+2+1) = 7pi and its centre at
    // 3/4*(4+4+3)/7 = 33/28 above the base. The ellipsoid has 4/3*pi*2*1*3 = 8pi. The hexagon of
    // radius 1 has area 3*sqrt(3)/2, times height 2. A cylinder counts three faces, a cone two as
    // its top shrinks to a point, and the prism six sides plus two ends.
    const BodyCase cases[] = {
        {"block 2x3x4 at the origin",
         [] { return new BlockClass(Pt3D(0, 0, 0), 2, 3, 4); },
         24,
         6,
         {0, 0, 2}},
        {"block of negative height",
         [] { return new BlockClass(Pt3D(0, 0, 0), 2, 3, -4); },
         24,
         6,
         {0, 0, -2}},
        {"two-point placeholder",
         [] { return new BlockClass(static_cast<unsigned char>(121)); },
         0.125,
         6,
         {0.25, 0, 0}},
        {"diagonal block",
         [] {
             // Here the first point is a corner, not the middle of the base, so the centre lies at
             // half of each extent: (1, 1.5, 2).
             return new BlockClass(Pt3D(0, 0, 0), Pt3D(2, 3, 0), 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
         },
         24,
         6,
         {1, 1.5, 2}},
        {"cylinder r1 h2",
         [] { return new CylinderClass(Pt3D(0, 0, 0), 1, 1, 2); },
         2 * kPi,
         3,
         {0, 0, 1}},
        {"frustum 2/1 h3",
         [] { return new CylinderClass(Pt3D(0, 0, 0), 2, 1, 3); },
         7 * kPi,
         3,
         {0, 0, 33.0 / 28.0}},
        {"cone r1 h3", [] { return new ConeClass(Pt3D(0, 0, 0), 1, 3); }, kPi, 2, {0, 0, 0.75}},
        {"two-point cylinder along x",
         [] { return new CylinderClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0), 1, 1); },
         2 * kPi,
         3,
         {1, 0, 0}},
        {"ellipsoid 2 1 3",
         [] { return new EllipsoidClass(Pt3D(0, 0, 0), 2, 1, 3); },
         8 * kPi,
         1,
         {0, 0, 0}},
        {"hexagonal prism r1 h2",
         [] { return new PrismClass(Pt3D(0, 0, 0), 1, 1, 2, 6); },
         3 * std::sqrt(3.0),
         8,
         {0, 0, 1}},
        {"two-point prism",
         [] { return new PrismClass(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1, 1, 6); },
         3 * std::sqrt(3.0),
         8,
         {0, 0, 1}},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Keep(c.make());
        // Stops the whole test, not just this case, because the volume and face checks below work
        // on the body.
        ASSERT_NE(s->data.Body, nullptr);
        EXPECT_NEAR(Volume(s), c.volume, 1e-6);
        EXPECT_EQ(Faces(s->data.Body).size(), c.faces);
        const Pt3D g = s->GetCG();
        EXPECT_NEAR(g.x, c.centre.x, 1e-6);
        EXPECT_NEAR(g.y, c.centre.y, 1e-6);
        EXPECT_NEAR(g.z, c.centre.z, 1e-6);
        EXPECT_EQ(s->data.Status, 0);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrimitiveClasses, BlocksFollowTheirPoints) {
    // Two-point placeholder: its height runs along model x.
    BlockClass* two = Keep(new BlockClass(static_cast<unsigned char>(121)));
    EXPECT_NEAR(two->data.D3, 0.5, 1e-12);
    // The absolute value accepts a Z axis along either direction of model x.
    EXPECT_NEAR(std::fabs(solidu::UnitZ(two).x), 1, 1e-12);
    // Moving its points changes only height and axes.
    two->m_pts[1] = Pt3D(0, 0, 3);
    // Writing to m_pts alone rebuilds nothing; sizes, axes and body follow in Regen. The new
    // distance of 3 with the unchanged 0.5 x 0.5 section gives the volume 0.75 below.
    ASSERT_EQ(two->Regen(), 1);
    EXPECT_NEAR(two->data.D1, 0.5, 1e-12);
    EXPECT_NEAR(two->data.D2, 0.5, 1e-12);
    EXPECT_NEAR(two->data.D3, 3, 1e-12);
    EXPECT_NEAR(Volume(two), 0.75, 1e-9);

    struct Diagonal {
        const char* name;
        Pt3D opposite;
        double height;
        // The expected D1, D2 and D3. The last one is a positive size even when the height point
        // lies below the bottom.
        double length, width, h;
    };
    // Degenerate extents get a substitute instead of zero: no X extent gives length 1, no Y extent
    // gives width 2, equal to the length in that row, and no height gives 3, equal to the width. A
    // height of 0 counts as upward, so that box has its centre at z = 1.5, while -4 gives size 4
    // and a centre at z = -2.
    const Diagonal cases[] = {
        {"ordinary", {2, 3, 0}, 4, 2, 3, 4},
        {"same X coordinate", {0, 3, 0}, 4, 1, 3, 4},
        {"same Y coordinate", {2, 0, 0}, 4, 2, 2, 4},
        {"height point in the bottom plane", {2, 3, 0}, 0, 2, 3, 3},
        {"below the bottom", {2, 3, 0}, -4, 2, 3, 4},
    };
    for (const Diagonal& c : cases) {
        SCOPED_TRACE(c.name);
        BlockClass* b =
            Keep(new BlockClass(Pt3D(0, 0, 0), c.opposite, c.height, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
        EXPECT_NEAR(b->data.D1, c.length, 1e-12);
        EXPECT_NEAR(b->data.D2, c.width, 1e-12);
        EXPECT_NEAR(b->data.D3, c.h, 1e-12);
        ASSERT_NE(b->data.Body, nullptr);
        // The box stands on the height point's side of the bottom.
        EXPECT_NEAR(b->GetCG().z, c.height < 0 ? -c.h / 2 : c.h / 2, 1e-9);
    }
}

TEST_F(PrimitiveClasses, CylindersAndConesFollowTheirPoints) {
    // The two corners span a 4 x 2 box, and the ellipse inside it has radii 2 and 1, an aspect of
    // 1/2 and its centre at (2, 1). With height 3 the volume is pi*2*1*3 = 6pi; the cone below
    // takes a third of that.
    CylinderClass* cyl =
        Keep(new CylinderClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    EXPECT_NEAR(cyl->XRadius(), 2, 1e-12);
    EXPECT_NEAR(cyl->RadiusAspect(), 0.5, 1e-12);
    EXPECT_NEAR(cyl->YRadius(), 1, 1e-12);
    EXPECT_NEAR(cyl->data.D3, 2, 1e-12); // top radius = base radius
    EXPECT_NEAR(Volume(cyl), 6 * kPi, 1e-6);
    EXPECT_PT(cyl->BaseCenterPoint(), 2, 1, 0);
    EXPECT_PT(cyl->TopCenterPoint(), 2, 1, 3);

    ConeClass* cone =
        Keep(new ConeClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    EXPECT_NEAR(cone->BaseXRadius(), 2, 1e-12);
    EXPECT_NEAR(cone->RadiusAspect(), 0.5, 1e-12);
    EXPECT_NEAR(cone->TopXRadius(), 0, 1e-12);
    EXPECT_NEAR(Volume(cone), 2 * kPi, 1e-6);

    // Corners that coincide along X: ratio 1 (no body: the radius along X is 0).
    CylinderClass* flat =
        Keep(new CylinderClass(Pt3D(0, 0, 0), Pt3D(0, 2, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    EXPECT_NEAR(flat->RadiusAspect(), 1, 1e-12);
    EXPECT_EQ(flat->data.Body, nullptr);
    // The flat case ends without a body, so an alert it may have raised is dropped before the next
    // cases.
    boxes.clear();

    // A height point within 0.001 of the base plane: the radius becomes the height.
    CylinderClass* low =
        Keep(new CylinderClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 0.0005, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    // D4 holds the height. It becomes 2, the X radius, instead of 0.0005, which makes the volume
    // pi*2*1*2 = 4pi.
    EXPECT_NEAR(low->data.D4, 2, 1e-12);
    EXPECT_NEAR(Volume(low), 4 * kPi, 1e-6);

    // A two-point cylinder along its Y axis takes X from X x axis.
    CylinderClass* along = Keep(new CylinderClass(Pt3D(0, 0, 0), Pt3D(0, 5, 0), 1, 1));
    EXPECT_NEAR(along->data.D4, 5, 1e-12);
    // Worked through: (1,0,0) x (0,1,0) = (0,0,1) gives the X axis, and axis x X = (0,1,0) x
    // (0,0,1) = (1,0,0) gives Y, so the frame stays right-handed.
    EXPECT_PT(along->data.XAxis, 0, 0, 1);
    EXPECT_PT(along->data.YAxis, 1, 0, 0);
    EXPECT_PT(along->TopCenterPoint(), 0, 5, 0);
    EXPECT_NEAR(along->GetCG().y, 2.5, 1e-9);
}

TEST_F(PrimitiveClasses, EllipsoidsTakeTheirRadiiAndAxes) {
    // Zero and negative radii are both replaced by 1, while the valid 3 is kept.
    EllipsoidClass* e = Keep(new EllipsoidClass(Pt3D(1, 1, 1), 0, -2, 3));
    EXPECT_NEAR(e->data.D1, 1, 1e-12);
    EXPECT_NEAR(e->data.D2, 1, 1e-12);
    EXPECT_NEAR(e->data.D3, 3, 1e-12);
    EXPECT_PT(e->Center(), 1, 1, 1);

    EllipsoidClass* two = Keep(new EllipsoidClass(2, 0, 0, Pt3D(0, 0, 0), 0, 0));
    EXPECT_PT(two->data.XAxis, 1, 0, 0);
    EXPECT_PT(two->data.YAxis, 0, 1, 0);
    // Both radii were passed as 0, and each size comes out as 2, the length of the vector (2, 0,
    // 0) given first.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(SOLIDU_Dim(two->data, i), 2, 1e-12) << i;
    EXPECT_NEAR(Volume(two), 4 * kPi / 3 * 8, 1e-6);

    // Along the work-plane normal, Y comes from the plane's y axis crossed with it.
    EllipsoidClass* up = Keep(new EllipsoidClass(0, 0, 2, Pt3D(0, 0, 0), 1, 1));
    // The vector itself becomes the X axis, and Y is (0,1,0) x (0,0,1) = (1,0,0).
    EXPECT_PT(up->data.XAxis, 0, 0, 1);
    EXPECT_PT(up->data.YAxis, 1, 0, 0);

    // Diagonal: the box of the corners, twice the Z radius high; a height point in the bottom
    // plane keeps the Z radius.
    EllipsoidClass* diag =
        Keep(new EllipsoidClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), Pt3D(4, 2, 6), nullptr));
    // Half of the 4 x 2 x 6 box gives radii 2, 1 and 3, and the centre sits one Z radius above the
    // bottom, at z = 3.
    EXPECT_NEAR(diag->data.D1, 2, 1e-12);
    EXPECT_NEAR(diag->data.D2, 1, 1e-12);
    EXPECT_NEAR(diag->data.D3, 3, 1e-12);
    EXPECT_PT(diag->Center(), 2, 1, 3);
    EXPECT_NEAR(Volume(diag), 8 * kPi, 1e-6);
    diag->m_pts[2] = Pt3D(4, 2, 0);
    ASSERT_EQ(diag->Regen(), 1);
    EXPECT_NEAR(diag->data.D3, 3, 1e-12);
}

TEST_F(PrimitiveClasses, PrismsStoreTheirRadiiAndSides) {
    // The arguments are two radii, the height and the number of sides, but the fields store height
    // in D1, the first radius in D2 and the ratio second/first in D3, here 1/2.
    PrismClass* p = Keep(new PrismClass(Pt3D(0, 0, 0), 2, 1, 3, 6));
    EXPECT_NEAR(p->data.D1, 3, 1e-12);
    EXPECT_NEAR(p->data.D2, 2, 1e-12);
    EXPECT_NEAR(p->data.D3, 0.5, 1e-12);
    EXPECT_EQ(p->data.S1, 6);
    EXPECT_NEAR(Volume(p), 3 * std::sqrt(3.0) / 2 * 2 * 3, 1e-6); // (3√3/2) a b h

    EXPECT_NEAR(Keep(new PrismClass(Pt3D(0, 0, 0), 2, 2, 1, 6))->data.D3, 1, 1e-12);
    // A first radius of 0 must not reach the division as it stands: the ratio comes out as 1.
    EXPECT_NEAR(Keep(new PrismClass(Pt3D(0, 0, 0), 0, 2, 1, 6))->data.D3, 1, 1e-12);
    boxes.clear();

    PrismClass* diag = Keep(new PrismClass(static_cast<unsigned char>(137)));
    EXPECT_NEAR(diag->data.D2, 0.25, 1e-12);
    EXPECT_NEAR(diag->data.D3, 1, 1e-12);
    EXPECT_NEAR(diag->data.D1, 0.5, 1e-12);
    EXPECT_NE(diag->data.Body, nullptr);

    PrismClass* two = Keep(new PrismClass(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 2, 1, 6));
    // Moving the second point turns the prism from z to x and changes its height from 2 to 3.
    // Radius, ratio and side count are stored apart from the points and survive.
    two->m_pts[1] = Pt3D(3, 0, 0);
    ASSERT_EQ(two->Regen(), 1);
    EXPECT_NEAR(two->data.D1, 3, 1e-12);
    EXPECT_NEAR(two->data.D2, 2, 1e-12);
    EXPECT_NEAR(two->data.D3, 0.5, 1e-12);
    EXPECT_EQ(two->data.S1, 6);
    EXPECT_NEAR(two->GetCG().x, 1.5, 1e-9);
}

TEST_F(PrimitiveClasses, RefusedRegenerationsKeepTheBodyAndAlertOnce) {
    struct Refusal {
        const char* name;
        std::function<SolidClass*()> make;
        // Changes one stored value on a solid that already has a good body, so the refusal comes
        // from the next Regen and there is a body to preserve.
        std::function<void(SolidClass*)> spoil;
    };
    const Refusal cases[] = {
        {"prism of 2 sides (as read from a file)",
         [] { return new PrismClass(Pt3D(0, 0, 0), 1, 1, 2, 6); },
         [](SolidClass* s) { s->data.S1 = 2; }},
        {"torus minor >= major",
         [] {
             auto* s = new SolidClass;
             // A plain SolidClass has no constructor for this shape, so the operations are
             // registered before the subtype is set and Regen is called.
             SOLIDU_RegisterPrimitives();
             s->m_flags.SetSubType(150);
             const Pt3D c(0, 0, 0);
             s->AssignPts(&c, 1);
             s->data.D1 = 3;
             s->data.D2 = 1;
             s->Regen();
             return s;
         },
         [](SolidClass* s) { s->data.D2 = 3; }},
        {"sphere of radius 0",
         [] {
             auto* s = new SolidClass;
             SOLIDU_RegisterPrimitives();
             s->m_flags.SetSubType(100);
             const Pt3D c(0, 0, 0);
             s->AssignPts(&c, 1);
             s->data.D1 = 1;
             s->Regen();
             return s;
         },
         [](SolidClass* s) { s->data.D1 = 0; }},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Keep(c.make());
        // The name is set so that the alert text can be searched for it below.
        s->SetName("Widget");
        ASSERT_NE(s->data.Body, nullptr);
        ENTITY* before = s->data.Body;
        const double volume = Volume(s);
        // Alerts from building the solid must not be counted; the list should hold exactly the one
        // from the refused Regen.
        boxes.clear();
        c.spoil(s);
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->data.Status, 3);
        // Compares the pointer, so an equal body built anew would fail. The volume check then
        // shows that the kept body was not altered either.
        EXPECT_EQ(s->data.Body, before);
        EXPECT_NEAR(Volume(s), volume, 1e-9);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].message.find("Widget"), std::string::npos);
    }
    // A plain solid regenerates without an operation when it has a body; a subtype that no
    // dispatcher knows keeps its body and succeeds.
    SolidClass* plain = Keep(new SolidClass);
    // Without a body the plain solid is refused. Changing nothing but the subtype then turns the
    // result to 1 and brings Status back from 3 to 0.
    EXPECT_EQ(plain->Regen(), 0);
    EXPECT_EQ(plain->data.Status, 3);
    plain->m_flags.SetSubType(199);
    EXPECT_EQ(plain->Regen(), 1);
    EXPECT_EQ(plain->data.Status, 0);
}

TEST_F(PrimitiveClasses, EditedSizesMoveThePointsAndKeepTheIds) {
    BlockClass* b =
        Keep(new BlockClass(Pt3D(0, 0, 0), Pt3D(-2, 3, 0), 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    ASSERT_NE(b->data.Body, nullptr);
    const std::vector<long> faces = Ids(Faces(b->data.Body));
    const std::vector<long> edges = Ids(Edges(b->data.Body));
    double sizes[3] = {5, 1, 2};
    // The edit moves the defining points and leaves the rebuild to Regen. The corner at (-2, 3)
    // becomes (-5, 1), since the sizes are lengths and the direction comes from the old diagonal;
    // the volume is then 5*1*2 = 10.
    SOLIDU_EditBlock(b, sizes);
    EXPECT_PT(b->m_pts[1], -5, 1, 0); // the diagonal keeps its signs
    EXPECT_PT(b->m_pts[2], -5, 1, 2);
    ASSERT_EQ(b->Regen(), 1);
    EXPECT_NEAR(Volume(b), 10, 1e-9);
    // The id lists are compared in order, so a face that swapped its id with another would fail
    // too.
    EXPECT_EQ(Ids(Faces(b->data.Body)), faces);
    EXPECT_EQ(Ids(Edges(b->data.Body)), edges);

    CylinderClass* c = Keep(new CylinderClass(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1, 1));
    const std::vector<long> cfaces = Ids(Faces(c->data.Body));
    // The first value is the height, which puts the second point at z = 5. With radius 2 the
    // volume is pi*2*2*5 = 20pi.
    double values[4] = {5, 2, 1, 2};
    SOLIDU_EditCylinder(c, values);
    EXPECT_PT(c->m_pts[1], 0, 0, 5);
    ASSERT_EQ(c->Regen(), 1);
    EXPECT_NEAR(Volume(c), 20 * kPi, 1e-6);
    EXPECT_EQ(Ids(Faces(c->data.Body)), cfaces);

    CylinderClass* d =
        Keep(new CylinderClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    double dv[4] = {1, 1, 1, 1};
    SOLIDU_EditCylinder(d, dv);
    ASSERT_EQ(d->Regen(), 1);
    EXPECT_NEAR(d->XRadius(), 1, 1e-12);
    EXPECT_NEAR(d->RadiusAspect(), 1, 1e-12);
    EXPECT_NEAR(d->data.D4, 1, 1e-12);
    // The radii shrink from 2 and 1 to 1 and 1 about the same centre; the first corner does not
    // stay fixed.
    EXPECT_PT(d->BaseCenterPoint(), 2, 1, 0);
}

TEST_F(PrimitiveClasses, ASlabRegeneratesThroughTheTable) {
    SOLIDU_RegisterPrimitives();
    SolidClass* slab = Keep(new SolidClass);
    slab->m_flags.SetSubType(110);
    // The outline is a 2 x 2 square in the plane y = 0 and D1 is the thickness, so the volume goes
    // from 2*2*1 = 4 to 2*2*3 = 12.
    const Pt3D square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    slab->AssignPts(square, 4);
    slab->data.XAxis = Pt3D(1, 0, 0);
    slab->data.YAxis = Pt3D(0, 1, 0);
    slab->data.D1 = 1;
    ASSERT_EQ(slab->Regen(), 1);
    EXPECT_NEAR(Volume(slab), 4, 1e-9);
    const std::vector<long> faces = Ids(Faces(slab->data.Body));
    slab->data.D1 = 3;
    ASSERT_EQ(slab->Regen(), 1);
    EXPECT_NEAR(Volume(slab), 12, 1e-9);
    EXPECT_EQ(Ids(Faces(slab->data.Body)), faces);
}

TEST(SolidRecords, FieldCodesReachTheirFields) {
    SolidClass s;
    EXPECT_EQ(s.GetMiscClass(7), nullptr);
    // One code with what is written under it: x when isDouble is set, otherwise value. The unused
    // one is passed as 0.
    struct Field {
        short code;
        long value;
        double x;
        bool isDouble;
    };
    const Field fields[] = {
        {1, 0, 1.5, true},  {2, 0, 2.5, true},       {13, 0, 3.5, true}, {14, 0, 4.5, true},
        {15, 0, 5.5, true}, {5, 11, 0, false},       {6, 12, 0, false},  {7, 13, 0, false},
        {8, 14, 0, false},  {10, 0x10005, 0, false}, {16, 3, 0, false},
    };
    for (const Field& f : fields)
        s.SetMiscClass(f.code, 7, f.value, f.x);
    // Eleven writes with id 7 fill a single record; a write looks the id up before it adds one.
    ASSERT_EQ(s.MiscCount(), 1); // one record per id
    const SolidMiscClass* m = s.GetMiscClass(7);
    ASSERT_NE(m, nullptr);
    for (const Field& f : fields) {
        SCOPED_TRACE(f.code);
        // A value that no row writes, so a read that returns 1 without filling its output would
        // show.
        long l = -99;
        double d = -99;
        ASSERT_EQ(m->GetMiscData(f.code, &l, &d), 1);
        if (f.isDouble) {
            EXPECT_EQ(d, f.x);
        } else {
            EXPECT_EQ(l, f.code == 10 ? 5 : f.value); // flags keep the low 16 bits
        }
    }
    // Codes that alias: 3 reads value 1, 4 value 2, 12 the first face, 11 the chain flag.
    long l = 0;
    double d = 0;
    m->GetMiscData(3, &l, &d);
    EXPECT_EQ(d, 1.5);
    m->GetMiscData(4, &l, &d);
    EXPECT_EQ(d, 2.5);
    m->GetMiscData(12, &l, &d);
    EXPECT_EQ(l, 13);
    m->GetMiscData(11, &l, &d);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(m->GetMiscData(99, &l, &d), 0);
    // A new id by code 9 gets a record with its other fields unset.
    s.SetMiscClass(9, 8, 0, 0);
    ASSERT_NE(s.GetMiscClass(8), nullptr);
    // Unset does not mean zero throughout: N3 starts at -1, while V1 starts at 0.
    EXPECT_EQ(s.GetMiscClass(8)->N3, -1);
    EXPECT_EQ(s.GetMiscClass(8)->V1, 0);
    // Axes: a null pointer changes nothing.
    const Pt3D axes[2] = {{0, 1, 0}, {0, 0, 1}};
    s.SetAxis(axes);
    s.SetAxis(nullptr);
    // Z is derived from the two stored axes: (0,1,0) x (0,0,1) = (1,0,0).
    EXPECT_PT(s.ZAxis(), 1, 0, 0);
}

} // namespace
