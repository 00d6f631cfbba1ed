// Curves offset within modeler surfaces: edges on a parameter boundary carried along the iso
// lines, others along the sections across them, and distances that leave the surface refused.

#include <cmath>
#include <functional>

#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sheets.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/modeler/gei_surface_offset.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Faces;

class SurfaceOffset : public gei_test::GeiTest {
protected:
    void TearDown() override {
        for (EntData* e : own_)
            delete e;
        own_.clear();
        gei_test::GeiTest::TearDown();
    }
    ASurfClass* Holding(BODY* sheet) {
        ASurfClass* s = Make<ASurfClass>();
        GEI_AssignBody(s, sheet, 0);
        return s;
    }
    // The rectangle 10 x 6 at z = 0 from the origin.
    ASurfClass* Rectangle() {
        FACE* f = nullptr;
        EXPECT_TRUE(api_face_plane(SPAposition(0, 0, 0), 10, 6, nullptr, f).ok());
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &f, sheet).ok());
        return Holding(sheet);
    }
    // Face k of the cylinder of radius 5 along z from 0 to 10 (0 the side, 1 the base disk).
    ASurfClass* CylinderFace(int k) {
        BODY* cylinder = gei_test::Cylinder(5, 0, 10);
        FACE* face = static_cast<FACE*>(Faces(cylinder)[size_t(k)]);
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_sheet_from_ff(1, &face, sheet).ok());
        api_del_entity(cylinder);
        return Holding(sheet);
    }
    template <class T, class... Args> T* Own(Args&&... args) {
        T* e = new T(std::forward<Args>(args)...);
        own_.push_back(e);
        return e;
    }
    std::vector<EntData*> own_;
};

TEST_F(SurfaceOffset, EdgesAreCarriedAcrossTheSurfaceByTheDistance) {
    struct Case {
        const char* name;
        std::function<ASurfClass*()> surface;
        std::function<CurveClass*()> edge;
        double distance;
        // How far a point of the result lies off the curve wanted (0 on it).
        std::function<double(Pt3D)> off;
    };
    const Case cases[] = {
        {"a rectangle's side, along its iso lines", [this] { return Rectangle(); },
         [this] { return Own<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0)); }, 2,
         [](Pt3D p) { return std::hypot(p.y - 2, p.z); }},
        {"a cylinder's base circle, up its side", [this] { return CylinderFace(0); },
         [this] { return Own<CircleClass>(Pt3D(0, 0, 0), 5, Pt3D(0, 0, 1)); }, 3,
         [](Pt3D p) { return std::hypot(std::hypot(p.x, p.y) - 5, p.z - 3); }},
        {"a disk's rim, towards its centre across the sections", [this] { return CylinderFace(1); },
         [this] { return Own<CircleClass>(Pt3D(0, 0, 0), 5, Pt3D(0, 0, 1)); }, 1,
         [](Pt3D p) { return std::hypot(std::hypot(p.x, p.y) - 4, p.z); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* surface = c.surface();
        CurveClass* edge = c.edge();
        CurveClass* made = nullptr;
        ASSERT_EQ(CRVFit_OffsetCurveOnSurface(surface, edge, c.distance, &made), 1);
        ASSERT_NE(made, nullptr);
        own_.push_back(made);
        for (int i = 0; i <= 20; ++i) {
            Pt3D p;
            made->CalcOnePoint(1, i / 20.0, &p, nullptr);
            EXPECT_LT(c.off(p), 2e-3) << "at t = " << i / 20.0;
        }
    }
}

TEST_F(SurfaceOffset, ADistanceThatLeavesTheSurfaceMakesNoCurve) {
    ASurfClass* rectangle = Rectangle();
    auto* side = Own<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    CurveClass* made = nullptr;
    EXPECT_EQ(CRVFit_OffsetCurveOnSurface(rectangle, side, 7, &made), 0) << "the sheet is 6 wide";
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(CRVFit_OffsetCurveOnSurface(rectangle, side, 0, &made), 0);
    EXPECT_EQ(CRVFit_OffsetCurveOnSurface(nullptr, side, 1, &made), 0);
}

// A curve projected point by point onto the surface: each point of the result is the surface's
// point nearest the curve's, so a circle of radius 8 around the cylinder lands on its side.
TEST_F(SurfaceOffset, AProjectionToTheNearestPointsFollowsTheSurface) {
    ASurfClass* side = CylinderFace(0);
    auto* ring = Own<CircleClass>(Pt3D(0, 0, 4), 8, Pt3D(0, 0, 1));
    CurveClass* made = nullptr;
    ASSERT_EQ(CRVFit_ProjectMinDist(side, ring, &made), 1);
    ASSERT_NE(made, nullptr);
    own_.push_back(made);
    for (int i = 0; i <= 20; ++i) {
        Pt3D p;
        made->CalcOnePoint(1, i / 20.0, &p, nullptr);
        EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - 5), 2e-3) << "at t = " << i / 20.0;
        EXPECT_NEAR(p.z, 4, 2e-3);
    }
    CurveClass* none = reinterpret_cast<CurveClass*>(&made);
    EXPECT_EQ(CRVFit_ProjectMinDist(nullptr, ring, &none), 0);
    EXPECT_EQ(none, nullptr) << "the output is cleared";
}

} // namespace
