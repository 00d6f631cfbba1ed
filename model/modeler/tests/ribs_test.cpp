// Ribs grown from profile curves into a plate, curves extended to a solid, and lips and
// grooves along the edges of a block.

#include <cmath>
#include <string>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_ribs.h"
#include "model/modeler/tests/gei_test_util.h"

namespace {

using gei_test::Block;
using gei_test::Edges;
using gei_test::Ids;
using gei_test::Volume;

class Ribs : public gei_test::GeiTest {
protected:
    void TearDown() override {
        DeleteOwn();
        gei_test::GeiTest::TearDown();
    }
    CurveClass* Line(Pt3D a, Pt3D b) { return Own<LineClass>(a, b); }
    // Curves made with arguments, deleted after the test.
    template <class T, class... Args> T* Own(Args&&... args) {
        T* e = new T(std::forward<Args>(args)...);
        own_.push_back(e);
        return e;
    }
    void DeleteOwn() {
        for (EntData* e : own_)
            delete e;
        own_.clear();
    }
    std::vector<EntData*> own_;

    SPAbox Box(EntData* e) {
        SPAbox box;
        EXPECT_TRUE(api_get_entity_box(GEI_GetEntity(e), box).ok());
        return box;
    }
};

} // namespace

TEST_F(Ribs, ARibOnAPlateAddsItsCutBackSlab) {
    struct Case {
        const char* name;
        short mode, side;
        double t1, t2;
        double added; // 6 long, 1.5 high above the plate
    };
    const Case cases[] = {
        {"one side", 1, 0, 0.5, 0, 6 * 1.5 * 0.5},
        {"one side, other way", 1, 1, 0.5, 0, 6 * 1.5 * 0.5},
        {"two thicknesses", 2, 0, 0.5, 0.25, 6 * 1.5 * 0.75},
        {"two thicknesses exchanged", 2, 1, 0.5, 0.25, 6 * 1.5 * 0.75},
        {"symmetric", 3, 0, 0.5, 0, 6 * 1.5 * 1.0},
    };
    double firstHigh[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = MakeSolid("plate", Block(10, 10, 1));
        SolidClass* rib = MakeSolid("rib");
        rib->data.S1 = c.mode;
        rib->data.S2 = c.side;
        rib->data.D1 = c.t1;
        rib->data.D2 = c.t2;
        kvoList curves;
        curves.Add(Line(Pt3D(-3, 0, 2), Pt3D(3, 0, 2)));
        Pt3D down(0, 0, -1);
        ASSERT_EQ(GEI_Rib(plate, rib, curves, down), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(rib))), 100 + c.added, 1e-6);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(plate))), 100, 1e-9);
        const SPAbox box = Box(rib);
        EXPECT_NEAR(box.high().z(), 2.0, 1e-7);
        if (c.mode == 2) {
            // Exchanging the sides mirrors the slab across the profile's plane.
            if (c.side == 0) {
                firstHigh[0] = box.high().y();
                firstHigh[1] = box.low().y();
            } else {
                EXPECT_NEAR(box.high().y(), -firstHigh[1], 1e-7);
                EXPECT_NEAR(box.low().y(), -firstHigh[0], 1e-7);
            }
        }
    }
}

// A rib grown from an arc is a curved wall: its sheet is thickened along its normals, one side by
// the thickness or both sides by it, and cut back at the plate (1.5 of it stands above).
TEST_F(Ribs, ARibFromAnArcIsACurvedWall) {
    const double kPi = 3.14159265358979323846;
    const auto ring = [&](double r0, double r1) { return 1.5 * kPi / 2 * (r1 * r1 - r0 * r0); };
    struct Case {
        const char* name;
        short mode;
        double added[2]; // either side of the arc for one side
    };
    const Case cases[] = {
        {"one side", 1, {ring(3, 3.5), ring(2.5, 3)}},
        {"symmetric", 3, {ring(2.5, 3.5), ring(2.5, 3.5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = MakeSolid("plate", Block(10, 10, 1));
        SolidClass* rib = MakeSolid("rib");
        rib->data.S1 = c.mode;
        rib->data.D1 = 0.5;
        kvoList curves;
        curves.Add(Own<CircleClass>(Pt3D(0, 0, 2), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3.0, 0.0, 180.0));
        Pt3D down(0, 0, -1);
        ASSERT_EQ(GEI_Rib(plate, rib, curves, down), 1) << (boxes.empty() ? "" : boxes[0].message);
        const double added = Volume(static_cast<BODY*>(GEI_GetEntity(rib))) - 100;
        EXPECT_TRUE(std::fabs(added - c.added[0]) < 1e-4 || std::fabs(added - c.added[1]) < 1e-4)
            << added;
        EXPECT_NEAR(Box(rib).high().z(), 2.0, 1e-7);
    }
}

// A drafted rib: its walls lean by the draft about the profile's plane, a positive draft
// narrowing the rib towards the solid as a drafted sweep narrows; the ends stay upright.
TEST_F(Ribs, ADraftedRibsWallsLeanByTheDraft) {
    struct Kind {
        const char* name;
        short mode;
        double width; // across the rib at the profile
    };
    const Kind kinds[] = {{"one side", 1, 0.5}, {"two thicknesses", 2, 0.75}, {"symmetric", 3, 1}};
    for (const Kind& k : kinds)
        for (double degrees : {5.0, -5.0, 1.0}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(degrees));
            boxes.clear();
            SolidClass* plate = MakeSolid("plate", Block(10, 10, 1));
            SolidClass* rib = MakeSolid("rib");
            rib->data.S1 = k.mode;
            rib->data.D1 = 0.5;
            if (k.mode == 2) {
                rib->data.D2 = 0.25;
                rib->data.D3 = degrees;
            } else {
                rib->data.D2 = degrees;
            }
            kvoList curves;
            curves.Add(Line(Pt3D(-3, 0, 2), Pt3D(3, 0, 2)));
            Pt3D down(0, 0, -1);
            ASSERT_EQ(GEI_Rib(plate, rib, curves, down), 1)
                << (boxes.empty() ? "" : boxes[0].message);
            const double a = degrees * M_PI / 180;
            // 6 long and 1.5 high above the plate, narrower by 1.5 tan(a) at the plate.
            const double slab = 6 * 1.5 * (k.width - 1.5 * std::tan(a));
            BODY* body = static_cast<BODY*>(GEI_GetEntity(rib));
            EXPECT_NEAR(Volume(body), 100 + slab, 1e-6);
            EXPECT_NEAR(Box(rib).high().z(), 2.0, 1e-7);
            int walls = 0;
            for (ENTITY* f : gei_test::Faces(body)) {
                SPAposition at;
                SPAunit_vector n;
                ASSERT_TRUE(api_face_eval(static_cast<FACE*>(f), 0.5, 0.5, true, at, n).ok());
                if (std::fabs(at.y()) > 1 || std::fabs(n.y()) < 0.5) continue;
                ++walls;
                EXPECT_NEAR(n.x() * down.x + n.y() * down.y + n.z() * down.z, std::sin(a), 1e-9);
            }
            EXPECT_EQ(walls, 2);
        }
}

// A drafted rib from an arc: its round walls become cones leaning by the draft about the
// profile's plane, so the half ring narrows by 1.5 tan(a) on each wall down to the plate.
TEST_F(Ribs, ADraftedRibFromAnArcLeansItsRoundWalls) {
    const double kPi = 3.14159265358979323846;
    // The half ring between radii r0 and r1 at the profile, each wall moving in by h tan(a) at
    // depth h, over the 1.5 down to the plate.
    const auto ring = [&](double r0, double r1, double t) {
        return kPi / 2 * (1.5 * (r1 * r1 - r0 * r0) - 2.25 * t * (r0 + r1));
    };
    struct Case {
        const char* name;
        short mode;
        double degrees;
        double added[2]; // either side of the arc for one side
    };
    const double t5 = std::tan(5 * kPi / 180), t3 = std::tan(-3 * kPi / 180);
    const Case cases[] = {
        {"symmetric", 3, 5, {ring(2.5, 3.5, t5), ring(2.5, 3.5, t5)}},
        {"one side, widening", 1, -3, {ring(3, 3.5, t3), ring(2.5, 3, t3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* plate = MakeSolid("plate", Block(10, 10, 1));
        SolidClass* rib = MakeSolid("rib");
        rib->data.S1 = c.mode;
        rib->data.D1 = 0.5;
        rib->data.D2 = c.degrees;
        kvoList curves;
        curves.Add(Own<CircleClass>(Pt3D(0, 0, 2), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3.0, 0.0, 180.0));
        Pt3D down(0, 0, -1);
        ASSERT_EQ(GEI_Rib(plate, rib, curves, down), 1) << (boxes.empty() ? "" : boxes[0].message);
        BODY* body = static_cast<BODY*>(GEI_GetEntity(rib));
        const double added = Volume(body) - 100;
        EXPECT_TRUE(std::fabs(added - c.added[0]) < 1e-4 || std::fabs(added - c.added[1]) < 1e-4)
            << added;
        int cones = 0;
        for (ENTITY* f : gei_test::Faces(body)) {
            face_surface_info info;
            ASSERT_TRUE(api_face_surface(static_cast<FACE*>(f), info).ok());
            if (info.kind != CONE_TYPE) continue;
            ++cones;
            EXPECT_NEAR(std::fabs(info.radius2), std::fabs(c.degrees) * kPi / 180, 1e-9);
        }
        EXPECT_EQ(cones, 2);
    }
}

TEST_F(Ribs, SweepsInsideTheProfilePlaneAreTilted) {
    // An L of two lines in the plane y = 0, swept along x (inside that plane).
    kvoList curves;
    curves.Add(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 1)));
    curves.Add(Line(Pt3D(0, 0, 1), Pt3D(1, 0, 1)));
    curves.Add(Line(Pt3D(5, 5, 5), Pt3D(6, 5, 5))); // a chain of its own
    Pt3D along(1, 0, 0);
    int count = 0;
    BODY** sheets = nullptr;
    ASSERT_EQ(GetSweepBodies(&curves, along, 0, nullptr, count, sheets), 1);
    ASSERT_EQ(count, 2);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(sheets[0], box).ok());
    // k = |v| / 10000 out of the plane (100 k more lies within it).
    EXPECT_NEAR(box.high().y() - box.low().y(), 30.0 / 10000, 1e-9);
    for (int i = 0; i < count; ++i)
        api_del_entity(sheets[i]);
    delete[] sheets;
    kvoList none;
    EXPECT_EQ(GetSweepBodies(&none, along, 0, nullptr, count, sheets), 0);
}

TEST_F(Ribs, CurvesAreExtendedBackToTheSolid) {
    SolidClass* box = MakeSolid("box", Block(2, 2, 2));
    CurveClass* extended = nullptr;
    ASSERT_EQ(GEI_CurveSolidExtend(Line(Pt3D(2, 0, 0), Pt3D(3, 0, 0)), box, &extended), 1);
    EXPECT_NEAR(extended->CalcOnePoint(0.0).x, 1.0, 1e-7);
    EXPECT_NEAR(extended->CalcOnePoint(1.0).x, 3.0, 1e-7);
    GEI_DeleteCurveEntity(extended);
    // Between two faces it reaches both.
    ASSERT_EQ(GEI_CurveSolidExtend(Line(Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0)), box, &extended), 1);
    EXPECT_NEAR(extended->CalcOnePoint(0.0).x, -1.0, 1e-7);
    EXPECT_NEAR(extended->CalcOnePoint(1.0).x, 1.0, 1e-7);
    GEI_DeleteCurveEntity(extended);
    extended = nullptr;
    EXPECT_EQ(GEI_CurveSolidExtend(Line(Pt3D(2, 5, 0), Pt3D(3, 5, 0)), box, &extended), 0);
    EXPECT_EQ(extended, nullptr);
}

TEST_F(Ribs, ALipRunsAlongAnEdgeAndAGrooveCutsIntoIt) {
    struct Case {
        const char* name;
        short unite;
        double volume; // the block is 32; the 0.4 x 0.4 bar of 4 sits a quarter inside
    };
    for (const Case c : {Case{"groove", 0, 32 - 0.16}, Case{"lip", 1, 32 + 0.48}}) {
        SCOPED_TRACE(c.name);
        SolidClass* block = MakeSolid("block", Block(4, 4, 2));
        // Edge 7 is the top-front edge, along x at y = -2, z = 1.
        const long edgeId = Ids(Edges(GEI_GetEntity(block)))[7];
        SolidClass* lip = MakeSolid("lip");
        lip->data.S1 = c.unite;
        lip->SetMiscClass(9, edgeId, 0, 0);
        kvoList square;
        const Pt3D q[4] = {Pt3D(-0.2, -0.2, 0), Pt3D(0.2, -0.2, 0), Pt3D(0.2, 0.2, 0),
                           Pt3D(-0.2, 0.2, 0)};
        for (int i = 0; i < 4; ++i)
            square.Add(Line(q[i], q[(i + 1) % 4]));
        Pt3D reference(0, 0, 0);
        ASSERT_EQ(GEI_Lip(block, lip, square, reference), 1)
            << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(lip))), c.volume, 1e-6);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(block))), 32, 1e-9);
    }
    SolidClass* block = MakeSolid("block", Block(4, 4, 2));
    SolidClass* lip = MakeSolid("lip");
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Pt3D reference(0, 0, 0);
    EXPECT_EQ(GEI_Lip(block, lip, open, reference), 0);
}

TEST_F(Ribs, ProfilesAreExtendedToTheSolidWhenAsked) {
    struct Case {
        const char* name;
        Pt3D a, b;
        std::size_t boxes;
        double volume;
    };
    const Case cases[] = {
        // Down to the plate's top: a 30 x 2.5 x 0.5 wall standing on it.
        {"reaches", Pt3D(0, 0, 3), Pt3D(0, 0, 2), 0, 100 + 30 * 2.5 * 0.5},
        // Along x above the plate: nothing to reach, told once, used as it is.
        {"misses", Pt3D(-3, 0, 2), Pt3D(3, 0, 2), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* plate = MakeSolid("plate", Block(10, 10, 1));
        SolidClass* rib = MakeSolid("rib");
        rib->data.S1 = 1;
        rib->data.S3 = 1;
        rib->data.D1 = 0.5;
        CurveClass* picked = Line(c.a, c.b);
        kvoList curves;
        curves.Add(picked);
        Pt3D along = c.boxes ? Pt3D(0, 0, -1) : Pt3D(1, 0, 0);
        ASSERT_EQ(GEI_Rib(plate, rib, curves, along), 1);
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes[0].title, "Error");
            EXPECT_EQ(curves.Data(0), picked);
            continue;
        }
        ASSERT_NE(curves.Data(0), picked);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(rib))), c.volume, 1e-6);
        GEI_DeleteCurveEntity(static_cast<EntData*>(curves.Data(0)));
    }
}
