// The precise hidden lines' input: copies of the entities' bodies (the drawing's own stay its
// own), an entity listed twice once, mesh facets as triangles facing away from the eye, and
// cylindrical hole faces.

#include "modeling/acis/gei_phl_list.h"

#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/api_booleans.h"
#include "modeling/acis/kernel/api_sheets.h"
#include "modeling/acis/tests/gei_test_util.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/surfaces/mesh.h"
#include "modeling/display/view.h"
#include "modeling/math/facet.h"

namespace {

using gei_test::Faces;

class PhlListTest : public gei_test::GeiTest {
protected:
    void TearDown() override {
        // An entity that stands in both lists is deleted once: the pass over bodies takes it, and
        // the pass over triangles skips whatever bodies still holds. Without the lookup the mesh
        // test, where both lists count the same two triangles, could delete a body twice.
        for (ENTITY_LIST* l : {&bodies, &triangles})
            for (int i = 0; i < l->count(); ++i)
                if (l == &bodies || bodies.lookup((*l)[i]) < 0) api_del_entity((*l)[i]);
        gei_test::GeiTest::TearDown();
    }
    ENTITY_LIST bodies, triangles;
    ViewClass view;
};

TEST_F(PhlListTest, BodiesAreCopiesAndAnEntityListedTwiceGivesOne) {
    SolidClass* a = MakeSolid("a", gei_test::Block(1, 1, 1));
    SolidClass* b = MakeSolid("b", gei_test::Cylinder(1, 0, 2));
    kvoList list;
    list.Add(a);
    list.Add(b);
    list.Add(a);
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, &list, bodies, triangles), 1);
    ASSERT_EQ(bodies.count(), 2);
    EXPECT_EQ(triangles.count(), 0);
    // The list must hold new bodies, because TearDown deletes everything in it while the solids
    // keep theirs.
    EXPECT_NE(bodies[0], GEI_GetEntity(a));
    EXPECT_NE(bodies[1], GEI_GetEntity(b));
    EXPECT_EQ(Faces(bodies[0]).size(), 6u);
    // The line weight list runs parallel to bodies: the second mention of a adds to neither, so
    // index 0 stays a and index 1 stays b.
    ASSERT_EQ(GEI_LineWeightList().size(), 2u);
    EXPECT_EQ(GEI_LineWeightList()[0], a);
    EXPECT_EQ(GEI_LineWeightList()[1], b);
}

TEST_F(PhlListTest, TheDrawingsOwnBodiesStayItsOwn) {
    EntListClass drawing;
    EntListClass* saved = thelist;
    // A null list makes the builder take the entities from thelist, so the global points at a
    // local drawing until the end of the test.
    thelist = &drawing;
    auto* s = new SolidClass();
    GEI_AssignBody(s, gei_test::Block(1, 1, 1), 0);
    drawing.Insert(s);
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, nullptr, bodies, triangles), 1);
    ASSERT_EQ(bodies.count(), 1);
    EXPECT_NE(bodies[0], GEI_GetEntity(s)) << "the caller deletes what it gets";
    EXPECT_TRUE(GEI_LineWeightList().empty());
    // Deleting the copy by hand comes before the Alive check, which would fail if the copy were
    // the solid's own body. The clear that follows keeps TearDown from deleting it again.
    api_del_entity(bodies[0]);
    bodies.clear();
    EXPECT_TRUE(gei_test::Alive(GEI_GetEntity(s)));
    GEI_Delete(s);
    thelist = saved;
}

TEST_F(PhlListTest, MeshFacetsBecomeTrianglesFacingAwayFromTheEye) {
    view.viewNorm = Pt3D(0, 0, -1);
    MeshClass* mesh = Make<MeshClass>();
    const Pt3D corners[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}};
    mesh->AssignVertex(corners, 6);
    // The quadrilateral 0, 1, 2, 3 is cut into two triangles. The -1 in the second facet marks a
    // missing fourth corner, and its corners (0, 0), (2, 0) and (3, 0) lie on one line, so it has
    // no area and adds nothing: 2 + 0 = 2.
    const FacetStruct facets[2] = {{{0, 1, 2, 3}, {-1, -1, -1, -1}, 0, nullptr},
                                   {{0, 4, 5, -1}, {-1, -1, -1, -1}, 0, nullptr}};
    mesh->AssignFacets(facets, 2);
    kvoList list;
    list.Add(mesh);
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, &list, bodies, triangles), 1);
    EXPECT_EQ(triangles.count(), 2) << "a quadrilateral gives two, a collinear facet none";
    EXPECT_EQ(bodies.count(), 2);
}

TEST_F(PhlListTest, ACylinderBoundedByFullCirclesIsAHole) {
    BODY* cylinder = gei_test::Cylinder(1, 0, 2);
    FACE* side = static_cast<FACE*>(Faces(cylinder)[0]);
    EXPECT_EQ(GEI_IsHoleFace(nullptr, side), 1);
    FACE* cap = static_cast<FACE*>(Faces(cylinder)[1]);
    EXPECT_EQ(GEI_IsHoleFace(nullptr, cap), 0) << "a plane is no hole";
    // The question can be put by an edge alone, with no face given.
    EXPECT_EQ(GEI_IsHoleFace(static_cast<EDGE*>(gei_test::Edges(cylinder)[0]), nullptr), 1);
    // Half a cylinder: its arcs turn half way.
    BODY* half = gei_test::Cylinder(1, 0, 2);
    // The block reaches from y = -4 to y = 0 once it is moved, so the subtraction takes away the
    // half of the cylinder below y = 0. The first argument of api_subtract is the tool, which the
    // call consumes; that is why half alone is deleted at the end.
    BODY* cut = gei_test::Block(4, 4, 4);
    ASSERT_TRUE(api_apply_transf(cut, translate_transf(SPAvector(0, -2, 1))).ok());
    ASSERT_TRUE(api_subtract(cut, half).ok());
    int holes = 0;
    for (ENTITY* f : Faces(half))
        holes += GEI_IsHoleFace(nullptr, static_cast<FACE*>(f));
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(GEI_IsHoleFace(nullptr, nullptr), 0);
    api_del_entity(cylinder);
    api_del_entity(half);
}

} // namespace
