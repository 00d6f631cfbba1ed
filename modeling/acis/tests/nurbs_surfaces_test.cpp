// NURBS surfaces through the modeler interface: a modeler surface made from control points and
// its faces read back as NURBS data.

#include "modeling/acis/gei_nurbs_surfaces.h"
#include "modeling/acis/gei_stitch.h"
#include "modeling/acis/tests/gei_test_util.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/ssurf.h"

namespace {

// Control points become modeler surfaces, which are then read back as spline faces or gathered in
// a list and sewn into a solid. This patch is the good input that the first two tests share: a 3
// by 3 biquadratic net, flat except for its middle point, which the second test damages on
// purpose.
GEINurbsSurface Patch() {
    GEINurbsSurface s;
    s.degreeU = 2;
    s.degreeV = 2;
    s.countU = 3;
    s.countV = 3;
    // The V index runs fastest, so point (i, j) sits at 3 * i + j and the raised middle one at 3 *
    // 1 + 1 = 4.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s.points.emplace_back(i, j, i == 1 && j == 1 ? 0.5 : 0.0);
    // Each direction needs count + degree + 1 = 3 + 2 + 1 = 6 knots. Repeating each end value
    // three times makes the patch start and end on its border points.
    s.knotsU = {0, 0, 0, 1, 1, 1};
    s.knotsV = {0, 0, 0, 1, 1, 1};
    return s;
}

} // namespace

TEST(GeiNurbsSurfaces, MadeAndReadBack) {
    ASurfClass surface;
    ASSERT_EQ(GEI_ControlPtsToSurf(Patch(), &surface), 1);
    ASSERT_NE(GEI_GetEntity(&surface), nullptr);
    std::vector<GEINurbsSurface> faces;
    ASSERT_EQ(GEI_GetSplineFaces(&surface, faces), 1);
    EXPECT_EQ(faces[0].countU, 3);
    EXPECT_EQ(faces[0].countV, 3);
    EXPECT_DOUBLE_EQ(faces[0].points[4].z, 0.5);
    EXPECT_EQ(faces[0].knotsU, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    GEI_Delete(&surface);
}

TEST(GeiNurbsSurfaces, BadDataBindNothing) {
    ASurfClass surface;
    GEINurbsSurface bad = Patch();
    // Leaves five knots where six are needed.
    bad.knotsV.pop_back();
    EXPECT_EQ(GEI_ControlPtsToSurf(bad, &surface), 0);
    EXPECT_EQ(GEI_GetEntity(&surface), nullptr);
    EXPECT_EQ(GEI_ControlPtsToSurf(Patch(), nullptr), 0);
    std::vector<GEINurbsSurface> faces;
    EXPECT_EQ(GEI_GetSplineFaces(&surface, faces), 0);
}

TEST(GeiNurbsSurfaces, FacesSewIntoASolidOnlyWhenTheyClose) {
    // The six faces of a cube of side 1, each a bilinear patch.
    const Pt3D c[8] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                       Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
    // Corners go row by row, not around the edge: 0, 1, then 3, 2. Listing them as 0, 1, 2, 3
    // would twist the patch.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 4, 5},
                             {3, 2, 7, 6}, {0, 3, 4, 7}, {1, 2, 5, 6}};
    // Sized once, because the list receives the addresses of the elements and growing the vector
    // would move them.
    std::vector<ASurfClass> surfaces(6);
    kvoList all;
    for (int f = 0; f < 6; ++f) {
        GEINurbsSurface s;
        s.degreeU = s.degreeV = 1;
        s.countU = s.countV = 2;
        for (int k = 0; k < 4; ++k)
            s.points.push_back(c[quads[f][k]]);
        s.knotsU = s.knotsV = {0, 0, 1, 1};
        ASSERT_EQ(GEI_ControlPtsToSurf(s, &surfaces[std::size_t(f)]), 1) << f;
        all.Add(&surfaces[std::size_t(f)]);
    }
    // As the legacy import asks: kept when it closed (status 1).
    SolidClass solid;
    ASSERT_EQ(GEI_SolidFromFaces(&all, &solid, 0, 0, 0, 1, 0, 0.1, 0.1, 1), 1);
    EXPECT_EQ(solid.data.S3, 1);
    EXPECT_NE(GEI_GetEntity(&solid), nullptr);
    SolidClass open;
    // Drops the face at x = 1, leaving an open box of five faces.
    all.Delete(all.Qty() - 1);
    // The return value is not checked; only the status in S3 has to differ from that of a closed
    // solid.
    GEI_SolidFromFaces(&all, &open, 0, 0, 0, 1, 0, 0.1, 0.1, 1);
    EXPECT_NE(open.data.S3, 1);
    GEI_Delete(&open);
    GEI_Delete(&solid);
    for (ASurfClass& s : surfaces)
        GEI_Delete(&s);
}
