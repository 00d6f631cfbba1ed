// Bodies from facets: triangle sheets and their normals, mesh faces as surfaces (a warped
// quadrilateral as two triangles), meshes stitched into solids, open meshes refused, RAW facet
// files, stitching results and flat facet arrays.

#include "model/modeler/gei_facet_bodies.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/geometry/facet.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/windows/freemem.h"
#include "model/curves/point.h"
#include "model/entities/mesh.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"

namespace {

using gei_test::Faces;

// The unit cube's corners and its faces as outward quadrilaterals.
const Pt3D kCorners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Each row indexes kCorners and runs counter-clockwise seen from outside the cube. Row {0, 3, 2,
// 1} goes (0,0,0), (0,1,0), (1,1,0), whose cross product points along -z, out of the bottom. The
// bottom comes first, so a `skip` of 1 leaves out exactly that face.
const int kQuads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                          {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// A mesh of the cube: quadrilaterals, or each split into two triangles; `skip` faces left out.
void FillCube(MeshClass* m, bool triangles, int skip = 0) {
    m->AssignVertex(kCorners, 8);
    std::vector<FacetStruct> facets;
    for (int q = skip; q < 6; ++q) {
        const int* v = kQuads[q];
        if (triangles) {
            // Both triangles keep the quadrilateral's winding and run their shared diagonal in
            // opposite directions: row {0, 3, 2, 1} gives 0, 3, 2 and 2, 1, 0. The -1 in the
            // fourth vertex slot marks a triangle, and the normal indices are all -1 because the
            // mesh is given no normals.
            facets.push_back({{v[0], v[1], v[2], -1}, {-1, -1, -1, -1}, 0, nullptr});
            facets.push_back({{v[2], v[3], v[0], -1}, {-1, -1, -1, -1}, 0, nullptr});
        } else {
            facets.push_back({{v[0], v[1], v[2], v[3]}, {-1, -1, -1, -1}, 0, nullptr});
        }
    }
    m->AssignFacets(facets.data(), static_cast<long>(facets.size()));
}

// Evaluates the normal of a body's single face at parameters 0.5, 0.5. The triangles tested here
// are flat, so one point stands for the whole face.
Pt3D FaceNormal(BODY* body) {
    const std::vector<ENTITY*> faces = Faces(body);
    EXPECT_EQ(faces.size(), 1u);
    SPAposition p;
    SPAunit_vector n;
    EXPECT_TRUE(api_face_eval(static_cast<FACE*>(faces[0]), 0.5, 0.5, true, p, n).ok());
    return Pt3D(n.x(), n.y(), n.z());
}

using FacetBodiesTest = gei_test::GeiTest;

TEST_F(FacetBodiesTest, TrianglesFaceTheSideTheirCornersRunCounterClockwiseFrom) {
    float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    BODY* up = ACISTriangle(a, b, c);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(FaceNormal(up) == Pt3D(0, 0, 1));
    // Swapping the last two corners reverses the winding, so the same triangle faces -z.
    BODY* down = ACISTriangle(a, c, b);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(FaceNormal(down) == Pt3D(0, 0, -1));
    // A repeated corner leaves no area, and no body is made.
    EXPECT_EQ(ACISTriangle(a, a, c), nullptr);
    // Triangles collect into one body.
    BODY* sheet = nullptr;
    float d[3] = {1, 1, 0};
    // The first call starts from a null body and creates it through the pointer; the second adds
    // to that same body. The second triangle runs the common edge from c to b, against the first
    // one's b to c, so both face +z.
    ASSERT_EQ(GEI_AddTriangle(&sheet, a, b, c), 1);
    ASSERT_EQ(GEI_AddTriangle(&sheet, b, d, c), 1);
    EXPECT_EQ(Faces(sheet).size(), 2u);
    EXPECT_EQ(GEI_AddTriangle(&sheet, a, a, a), 0);
    for (BODY* body : {up, down, sheet})
        api_del_entity(body);
}

TEST_F(FacetBodiesTest, MeshFacesBecomeSurfacesAndAWarpedQuadrilateralTwoTriangles) {
    struct Case {
        const char* name;
        std::vector<DPt3D> corners;
        short result;
        size_t faces;
    };
    // The warped case lifts its fourth corner 0.5 off the plane of the other three. In the last
    // case corners 0, 2 and 3 lie on the line x = y, so the whole quadrilateral is refused
    // although its first triangle is good.
    const Case cases[] = {
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 1},
        {"triangle with two corners within 1e-6", {{0, 0, 0}, {1, 0, 0}, {1, 0.0000001f, 0}}, 0, 0},
        {"planar quadrilateral", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, 1},
        {"warped quadrilateral", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}}, 1, 2},
        {"quadrilateral whose second triangle is a line",
         {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {1, 1, 0}},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* surface = Make<ASurfClass>();
        // A starting value of 2 makes any change visible: a successful three-corner call sets 0,
        // while the four-corner form and a refusal leave 2.
        surface->m_displayMethod = 2;
        const auto& p = c.corners;
        const short r = p.size() == 3 ? GEI_MeshToSurf(surface, p[0], p[1], p[2])
                                      : GEI_MeshToSurf(surface, p[0], p[1], p[2], p[3]);
        ASSERT_EQ(r, c.result);
        ENTITY* body = GEI_GetEntity(surface);
        if (!c.result) {
            EXPECT_EQ(body, nullptr);
            EXPECT_EQ(surface->m_displayMethod, 2);
            continue;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(Faces(body).size(), c.faces);
        ENTITY_LIST problems;
        // An ok outcome only says that the check ran; the soundness of the body shows in the empty
        // problem list.
        ASSERT_TRUE(api_check_entity(body, problems).ok());
        EXPECT_EQ(problems.count(), 0);
        EXPECT_EQ(surface->m_displayMethod, p.size() == 3 ? 0 : 2);
    }
    EXPECT_EQ(GEI_MeshToSurf(nullptr, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)), 0);
}

TEST_F(FacetBodiesTest, AClosedMeshBecomesASolidAndAnOpenOneLeavesTheTarget) {
    struct Case {
        const char* name;
        bool triangles;
        int skip;
        short result;
    };
    // A result of 2 means a closed solid. Without the bottom, 10 of the 12 triangles remain and
    // the answer is 0.
    const Case cases[] = {
        {"cube of 12 triangles", true, 0, 2},
        {"cube of 6 quadrilaterals", false, 0, 2},
        {"cube without its bottom", true, 1, 0},
    };
    // The status window's free-memory box is redrawn once the triangles are built.
    static int shown = 0;
    // The counter is static so that the lambda can reach it without a capture.
    WINDOW_showFreeMemoryHook = [] { ++shown; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass* mesh = Make<MeshClass>();
        FillCube(mesh, c.triangles, c.skip);
        SolidClass* target = MakeSolid("target");
        // Reset for each case, so the count of 1 belongs to this call alone; the open mesh redraws
        // the box too.
        shown = 0;
        ASSERT_EQ(GEI_FacetToBody(mesh, target), c.result);
        EXPECT_EQ(shown, 1);
        BODY* body = static_cast<BODY*>(GEI_GetEntity(target));
        if (!c.result) {
            EXPECT_EQ(body, nullptr);
            continue;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(gei_test::Volume(body), 1.0, 1e-6);
        EXPECT_EQ(Faces(body).size(), 6u) << "the triangles of each side merge";
    }
    // The hook is global, so it is cleared before later code can call it.
    WINDOW_showFreeMemoryHook = nullptr;
    // No facets at all.
    EXPECT_EQ(GEI_FacetToBody(Make<MeshClass>(), MakeSolid("t")), 0);
    EXPECT_EQ(GEI_FacetToBody(nullptr, MakeSolid("t")), 0);
}

TEST_F(FacetBodiesTest, ASolidsFacetsFlattenAndWriteAsRawTriangles) {
    SolidClass* box = MakeSolid("box", gei_test::Block(2, 2, 2));
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // Six square sides of two triangles each give 12, both as the result and in nf.
    ASSERT_EQ(SURFU_GetFacetPtr(box, &facets, &nv, &nf, &nn, &vertices, &normals, 0), 12);
    EXPECT_EQ(nf, 12);
    for (long i = 0; i < nf; ++i)
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(facets[i].vertex[c], 0);
            EXPECT_LT(facets[i].vertex[c], nv);
        }
    // The solid's own facets make a solid again.
    SolidClass* copy = MakeSolid("copy");
    // The source may be a solid as well as a mesh. The block's sides are 2 long, so the copy's
    // volume is 8.
    ASSERT_EQ(GEI_FacetToBody(box, copy), 2);
    EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(copy))), 8.0, 1e-6);

    const std::string path = gei_test::RunFolder() + "/facets.raw";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    kvoList entities;
    auto* point = Make<PointClass>();
    entities.Add(point);
    // Starting at -1 shows that a list with nothing to write leaves the count untouched.
    long count = -1;
    EXPECT_EQ(GEI_WriteRAWFacets(entities, f, &count), 0);
    EXPECT_EQ(count, -1) << "nothing with a modeler object";
    entities.Add(box);
    // The result counts triangles, while `count` receives the entities written: the box alone, as
    // the point has no modeler object.
    EXPECT_EQ(GEI_WriteRAWFacets(entities, f, &count), 12);
    EXPECT_EQ(count, 1);
    // Closed before reading, so that buffered lines reach the file.
    std::fclose(f);
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        std::istringstream numbers(line);
        // One line holds one triangle as three corners of x, y and z.
        double v[9];
        int k = 0;
        while (k < 9 && numbers >> v[k])
            ++k;
        EXPECT_EQ(k, 9);
        // The block is centred on the origin, so no coordinate exceeds 1 in size.
        for (double x : v)
            EXPECT_LE(std::fabs(x), 1 + 1e-9);
        ++lines;
    }
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(GEI_WriteRAWFacets(entities, nullptr, &count), 0);
}

TEST_F(FacetBodiesTest, StitchingAnswersClosedOpenOrNothing) {
    StitchOptions options;
    ENTITY_LIST none, results;
    EXPECT_EQ(GEI_HealBody(&none, &results, options), 0);
    BODY* cube = gei_test::Block(1, 1, 1);
    // A lone face stitches into an open sheet.
    ENTITY_LIST sheetInput;
    BODY* sheet = nullptr;
    float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    ASSERT_EQ(GEI_AddTriangle(&sheet, a, b, c), 1);
    sheetInput.add(sheet);
    // An open result answers -1 but is still added to the results.
    EXPECT_EQ(GEI_HealBody(&sheetInput, &results, options), -1);
    EXPECT_EQ(results.count(), 1);
    ENTITY_LIST closedInput;
    closedInput.add(cube);
    EXPECT_EQ(GEI_HealBody(&closedInput, &results, options), 1);
    // Results accumulate over calls: the open sheet from before and now the closed cube.
    EXPECT_EQ(results.count(), 2);
    // The results are bodies apart from the inputs, so both sets are deleted.
    for (int i = 0; i < results.count(); ++i)
        api_del_entity(results[i]);
    api_del_entity(sheet);
    api_del_entity(cube);
}

} // namespace
