// Profiles placed at a path's start as entity copies (a polygon of curves with its copied
// members), and the sheet sweep along a path with its twist, portion and up-to body.

#include "model/modeler/gei_sweep_place.h"

#include <cmath>

#include "foundation/geometry/matrix4.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "model/annotations/poly.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;

bool Near(Pt3D a, Pt3D b, double tol = 1e-9) {
    return (a - b).length() < tol;
}
Pt3D Abs(Pt3D p) {
    return Pt3D(std::fabs(p.x), std::fabs(p.y), std::fabs(p.z));
}

class SweepPlacement : public CurvesTest {
protected:
    // The square of the half size about the centre in the plane z = c.z, one polyline.
    LineClass* Square(Pt3D c, double h) {
        return Polyline({c + Pt3D(-h, -h, 0), c + Pt3D(h, -h, 0), c + Pt3D(h, h, 0),
                         c + Pt3D(-h, h, 0), c + Pt3D(-h, -h, 0)});
    }
    static Pt3D Centre(EntData* e) {
        Pt3D c;
        EXPECT_EQ(GEOMU_CalcCenter(e, &c), 1);
        return c;
    }
    static Pt3D Normal(EntData* e) {
        Pt3D n;
        EXPECT_EQ(GEOMU_NormFromEntity(e, &n), 1);
        n.normalize();
        return n;
    }
};

TEST_F(SweepPlacement, AProfileCopyStandsOnThePathStartAcrossItsDirection) {
    LineClass* square = Square(Pt3D(3, 3, 3), 0.5);
    const Pt3D start(10, 0, 0), along(0, 2, 0);
    Pt3D corner(2.5, 2.5, 3);
    struct Case {
        const char* name;
        short mode;
        Pt3D* reference;
        Pt3D centre, normal; // of the copy
    };
    const Case cases[] = {
        {"centred", 0, nullptr, start, Pt3D(0, 1, 0)},
        {"by the reference point", 3, &corner, start + Pt3D(0.5, 0, -0.5), Pt3D(0, 1, 0)},
        {"where it lies (1)", 1, nullptr, Pt3D(3, 3, 3), Pt3D(0, 0, 1)},
        {"where it lies (2)", 2, nullptr, Pt3D(3, 3, 3), Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* copies[kMaxPlacedCopies] = {};
        short count = kMaxPlacedCopies;
        ASSERT_EQ(XFormToPath(c.mode, square, start, along, c.reference, copies, &count), 1);
        ASSERT_EQ(count, 1);
        ASSERT_NE(copies[0], square);
        EXPECT_TRUE(Near(Centre(copies[0]), c.centre, 1e-9)) << Centre(copies[0]).x;
        EXPECT_TRUE(Near(Abs(Normal(copies[0])), c.normal, 1e-9));
        EXPECT_TRUE(Near(Centre(square), Pt3D(3, 3, 3))) << "the profile stays";
        DeletePlacedCopies(copies, count);
    }
    // Against the path the normal is turned round rather than the profile flipped over.
    EntData* copies[kMaxPlacedCopies] = {};
    short count = kMaxPlacedCopies;
    ASSERT_EQ(XFormToPath(0, square, start, Pt3D(0, 0, -1), nullptr, copies, &count), 1);
    EXPECT_TRUE(Near(copies[0]->GetPts(0), square->GetPts(0) - Pt3D(3, 3, 3) + start));
    DeletePlacedCopies(copies, count);
}

TEST_F(SweepPlacement, APolygonOfCurvesIsPlacedAsANewPolygonWithCopiedMembers) {
    auto* polygon = Make<PolyClass>();
    polygon->m_flags.SetSubType(6);
    polygon->m_fillPattern = 3;
    const Pt3D q[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    std::vector<LineClass*> members;
    for (int i = 0; i < 4; ++i) {
        members.push_back(Line(q[i], q[(i + 1) % 4]));
        LINK_AddPCLink(members.back(), polygon, LINK_POLYGON, 0, LINK_CLASS_NORMAL);
    }
    EntData* copies[kMaxPlacedCopies] = {};
    short count = kMaxPlacedCopies;
    ASSERT_EQ(XFormToPath(0, polygon, Pt3D(0, 0, 5), Pt3D(0, 0, 1), nullptr, copies, &count), 1);
    ASSERT_EQ(count, 5);
    auto* made = dynamic_cast<PolyClass*>(copies[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, polygon);
    EXPECT_EQ(made->m_flags.IsSubType(255), 6);
    EXPECT_EQ(made->m_fillPattern, 3);
    kvoList linked;
    LINK_GetLinks(linked, made, LINK_DIR_PARENT, LINK_POLYGON);
    ASSERT_EQ(linked.Qty(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linked.Data(i), copies[i + 1]) << "the members in link order";
        // Centred on the start, the square's own members where they were.
        EXPECT_TRUE(Near(copies[i + 1]->GetPts(0), q[i] + Pt3D(-1, -1, 5)));
        EXPECT_TRUE(Near(members[i]->GetPts(0), q[i]));
    }
    kvoList own;
    LINK_GetLinks(own, polygon, LINK_DIR_PARENT, LINK_POLYGON);
    EXPECT_EQ(own.Qty(), 4) << "the polygon keeps its members";
    DeletePlacedCopies(copies, count);

    // Room for the polygon and two members: the rest are left out.
    Matrix4 identity;
    short room = 3;
    ASSERT_NE(CopyPolyFromCurves(polygon, identity, copies, &room), nullptr);
    EXPECT_EQ(room, 3);
    DeletePlacedCopies(copies, room);
    room = 0;
    EXPECT_EQ(CopyPolyFromCurves(polygon, identity, copies, &room), nullptr);
}

TEST_F(SweepPlacement, ASheetSweptAlongAPathTakesTheSurfacesSettings) {
    BODY* disk = nullptr;
    ASSERT_TRUE(api_make_planar_disk(SPAposition(), SPAunit_vector(0, 0, 1), 0.5, disk).ok());
    Keep(disk);
    BODY* path = nullptr;
    const Pt3D line[2] = {{0, 0, 0}, {0, 0, 4}};
    ASSERT_EQ(GEI_PtsToWire(line, 2, 0, 0, path), 1);
    Keep(path);
    auto area = [](EntData* e) {
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    };
    // A block across the path from z 2 to 3.
    BODY* block = gei_test::Block(4, 4, 1);
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(0, 0, 2.5))).ok());
    SolidClass* stop = MakeSolid("stop", block);
    SolidClass* bodiless = MakeSolid("nothing");
    const double rim = 2 * kPi * 0.5;

    struct Case {
        const char* name;
        short option;
        EntData* upTo;
        bool ok;
        double length; // of the sheet along the path
    };
    const Case cases[] = {
        {"whole path", 0, nullptr, true, 4},
        {"up to the block", 2, stop, true, 2},
        {"portion", 3, nullptr, true, 2},
        {"up to a body that cannot be copied", 2, bodiless, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Make<ASurfClass>();
        s->m_s2 = c.option;
        const Pt3D ends[2] = {{0, 0, 1}, {0, 0, 3}};
        s->AssignPts(ends, 2);
        const outcome r = GEI_Sweep3DPath(disk, path, s, c.upTo, 1);
        ASSERT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(GEI_GetEntity(s), nullptr);
            continue;
        }
        EXPECT_NEAR(area(s), rim * c.length, 1e-4) << "a sheet, without caps";
    }
    // A twist turns the rim about the path: the same sheet area. A draft cannot be swept
    // along a path: the outcome says so and the surface keeps what it had.
    auto* twisted = Make<ASurfClass>();
    twisted->m_constructDoubles[0] = 90;
    ASSERT_TRUE(GEI_Sweep3DPath(disk, path, twisted, nullptr, 0).ok());
    EXPECT_NEAR(area(twisted), rim * cases[0].length, 2e-3 * rim * cases[0].length);
    ENTITY* before = GEI_GetEntity(twisted);
    twisted->m_constructDoubles[1] = 10;
    EXPECT_FALSE(GEI_Sweep3DPath(disk, path, twisted, nullptr, 0).ok());
    EXPECT_EQ(GEI_GetEntity(twisted), before);
    // No path.
    EXPECT_FALSE(GEI_Sweep3DPath(disk, nullptr, twisted, nullptr, 0).ok());
    EXPECT_EQ(GEI_GetEntity(twisted), before);
}

} // namespace
