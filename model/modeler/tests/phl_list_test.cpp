// The precise hidden lines' input: copies of the entities' bodies (the drawing's own stay its
// own), an entity listed twice once, mesh facets as triangles facing away from the eye, and
// cylindrical hole faces.

#include "model/modeler/gei_phl_list.h"

#include "model/modeler/gei_derived_curves.h"

#include "foundation/geometry/facet.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/annotations/penstyles.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solidsubtypes.h"
#include "model/views/view.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

using gei_test::Faces;

// Checks how drawing entities become input for hidden line removal, and the curve helpers that
// serve its output. GEI_BuildPHLEntityList fills two lists of modeler entities that the caller
// then owns, and leaves the matching drawing entities in GEI_LineWeightList, in the order of the
// bodies when a list was passed. The fixture holds both lists and the view, and deletes the
// entities after each test. The remaining tests call hole detection, edge making, flattening and
// duplicate removal directly. Those that replace a global, such as thelist or LFM_Hidden_ID, put
// the old value back at the end.
class PhlListTest : public gei_test::GeiTest {
protected:
    void TearDown() override {
        // Mesh triangles stand in both lists, so the second pass skips what the first has already
        // deleted; without the lookup they would be deleted twice.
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
    EXPECT_NE(bodies[0], GEI_GetEntity(a));
    EXPECT_NE(bodies[1], GEI_GetEntity(b));
    EXPECT_EQ(Faces(bodies[0]).size(), 6u);
    // Entry i names the entity behind body i. The repeated a must be missing here as well, or the
    // entries after it would point at the wrong bodies.
    ASSERT_EQ(GEI_LineWeightList().size(), 2u);
    EXPECT_EQ(GEI_LineWeightList()[0], a);
    EXPECT_EQ(GEI_LineWeightList()[1], b);
}

TEST_F(PhlListTest, AHistoryContainerTakesThePenAndColourOfItsHistorysLastStep) {
    SolidClass* parent = MakeSolid("part", gei_test::Block(2, 2, 2));
    parent->Color(RGB8(255, 0, 0));
    SolidClass* container = MakeSolid("container", gei_test::Block(1, 1, 1));
    container->m_flags.SetSubType(kSolidHistory);
    container->Color(RGB8(0, 0, 255));
    // The link makes the part the parent and the container its child, and the expectations below
    // look for the parent in place of the container that was listed.
    ASSERT_EQ(LINK_AddPCLink(parent, container, LINK_SOLID_HISTORY, 0, 1), 1);
    kvoList list;
    list.Add(container);
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, &list, bodies, triangles), 1);
    ASSERT_EQ(bodies.count(), 1);
    ASSERT_EQ(GEI_LineWeightList().size(), 1u);
    EXPECT_EQ(GEI_LineWeightList()[0], parent);
    // Starts at values no colour has, so a call that left it untouched could not pass for red or
    // for zero blue.
    rgb_color c{-1, -1, -1};
    bool found = false;
    ASSERT_TRUE(api_rh_get_entity_rgb(bodies[0], c, false, found).ok());
    EXPECT_TRUE(found);
    // Red is the parent's colour, 255 scaled to 1.0. The container's own blue must not show,
    // though the body copied is the container's.
    EXPECT_DOUBLE_EQ(c.red, 1.0);
    EXPECT_DOUBLE_EQ(c.blue, 0.0);
}

TEST_F(PhlListTest, TheDrawingsOwnBodiesStayItsOwn) {
    EntListClass drawing;
    EntListClass* saved = thelist;
    // A null list means the current drawing, so thelist points at a drawing holding a single solid
    // while the test runs.
    thelist = &drawing;
    auto* s = new SolidClass();
    GEI_AssignBody(s, gei_test::Block(1, 1, 1), 0);
    drawing.Insert(s);
    // Its iso curves, brought up to date first, come as wires of their own.
    s->data.IsoU = 1;
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, nullptr, bodies, triangles), 1);
    ASSERT_FALSE(s->data.IsoCurves.empty());
    // One body copied from the solid, followed by one wire for each iso curve.
    ASSERT_EQ(bodies.count(), 1 + static_cast<int>(s->data.IsoCurves.size()));
    EXPECT_NE(bodies[0], GEI_GetEntity(s)) << "the caller deletes what it gets";
    for (int i = 1; i < bodies.count(); ++i)
        EXPECT_EQ(Faces(bodies[i]).size(), 0u) << "an iso curve's wire";
    // Filled for a list the caller passes; for the whole drawing it stays empty.
    EXPECT_TRUE(GEI_LineWeightList().empty());
    for (int i = 0; i < bodies.count(); ++i)
        api_del_entity(bodies[i]);
    // The entities are gone, so the list is emptied before TearDown would delete them again.
    bodies.clear();
    // Deleting the results must not touch the solid's body, which is the point of handing out
    // copies.
    EXPECT_TRUE(gei_test::Alive(GEI_GetEntity(s)));
    GEI_Delete(s);
    thelist = saved;
}

TEST_F(PhlListTest, MeshFacetsBecomeTrianglesFacingAwayFromTheEye) {
    view.viewNorm = Pt3D(0, 0, -1);
    MeshClass* mesh = Make<MeshClass>();
    const Pt3D corners[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}};
    mesh->AssignVertex(corners, 6);
    // Corner indices count from 0, and -1 marks a missing fourth corner. The second facet uses (0,
    // 0, 0), (2, 0, 0) and (3, 0, 0), which lie on one line and enclose no area.
    const FacetStruct facets[2] = {{{0, 1, 2, 3}, {-1, -1, -1, -1}, 0, nullptr},
                                   {{0, 4, 5, -1}, {-1, -1, -1, -1}, 0, nullptr}};
    mesh->AssignFacets(facets, 2);
    kvoList list;
    list.Add(mesh);
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, &list, bodies, triangles), 1);
    EXPECT_EQ(triangles.count(), 2) << "a quadrilateral gives two, a collinear facet none";
    // The triangles are entered among the bodies too, so both lists count 2.
    EXPECT_EQ(bodies.count(), 2);
}

TEST_F(PhlListTest, ACylinderBoundedByFullCirclesIsAHole) {
    BODY* cylinder = gei_test::Cylinder(1, 0, 2);
    FACE* side = static_cast<FACE*>(Faces(cylinder)[0]);
    EXPECT_EQ(GEI_IsHoleFace(nullptr, side), 1);
    FACE* cap = static_cast<FACE*>(Faces(cylinder)[1]);
    EXPECT_EQ(GEI_IsHoleFace(nullptr, cap), 0) << "a plane is no hole";
    // An edge will do in place of a face: the function finds the cylinder from the circle that
    // bounds it.
    EXPECT_EQ(GEI_IsHoleFace(static_cast<EDGE*>(gei_test::Edges(cylinder)[0]), nullptr), 1);
    // Half a cylinder: its arcs turn half way.
    BODY* half = gei_test::Cylinder(1, 0, 2);
    BODY* cut = gei_test::Block(4, 4, 4);
    // Shifted to take away the side of the cylinder with negative y over its full height. The
    // remaining curved face is bounded by arcs of pi instead of 2 pi.
    ASSERT_TRUE(api_apply_transf(cut, translate_transf(SPAvector(0, -2, 1))).ok());
    ASSERT_TRUE(api_subtract(cut, half).ok());
    int holes = 0;
    // Sums over the whole cut body, so the flat faces must give 0 as well as the half round one.
    for (ENTITY* f : Faces(half))
        holes += GEI_IsHoleFace(nullptr, static_cast<FACE*>(f));
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(GEI_IsHoleFace(nullptr, nullptr), 0);
    api_del_entity(cylinder);
    api_del_entity(half);
}

TEST_F(PhlListTest, EdgesOnAnExistingCurveRunBetweenTheirPointsOrRoundIt) {
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(4, 0, 0), line).ok());
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0),
                                  1, 0, 2 * M_PI, circle)
                    .ok());
    struct Case {
        const char* what;
        // Made while the table is filled, before the loop runs; the loop checks each edge and then
        // deletes it.
        EDGE* made;
        bool closed;
        double start[3], end[3];
    };
    // The positions need not lie on the curve. On the circle of radius 2, b = (3, 0, 0) is taken
    // to the nearest point, (2, 0, 0).
    const double a[3] = {1, 0, 0}, b[3] = {3, 0, 0}, top[3] = {0, 2, 0};
    const Case cases[] = {
        {"line between positions", GEI_MakeEdge(line, a, b), false, {1, 0, 0}, {3, 0, 0}},
        {"line between parameters", GEI_MakeEdge(line, 1.0, 3.0), false, {1, 0, 0}, {3, 0, 0}},
        {"circle between positions", GEI_MakeEdge(circle, b, top), false, {2, 0, 0}, {0, 2, 0}},
        {"circle between parameters",
         GEI_MakeEdge(circle, M_PI / 2, M_PI),
         false,
         {0, 2, 0},
         {-2, 0, 0}},
        {"circle once round", GEI_MakeEdge(circle, 0.0, 2 * M_PI), true, {2, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.made, nullptr);
        // A new edge, never the one passed in, so deleting it leaves the source usable for the
        // next case.
        EXPECT_NE(c.made, line);
        EXPECT_NE(c.made, circle);
        const SPAposition s = c.made->start()->position(), e = c.made->end()->position();
        EXPECT_NEAR(s.x(), c.start[0], 1e-9);
        EXPECT_NEAR(s.y(), c.start[1], 1e-9);
        EXPECT_NEAR(e.x(), c.end[0], 1e-9);
        EXPECT_NEAR(e.y(), c.end[1], 1e-9);
        // Compares the vertices themselves, not their positions: a full turn has one vertex
        // serving as both start and end.
        EXPECT_EQ(c.made->start() == c.made->end(), c.closed);
        if (c.closed) {
            EXPECT_NEAR(std::fabs(c.made->end_param() - c.made->start_param()), 2 * M_PI, 1e-9);
        }
        api_del_entity(c.made);
    }
    // Positions that meet, and no edge, make nothing.
    EXPECT_EQ(GEI_MakeEdge(line, a, a), nullptr);
    EXPECT_EQ(GEI_MakeEdge(nullptr, a, b), nullptr);
    EXPECT_EQ(GEI_MakeEdge(nullptr, 0.0, 1.0), nullptr);
    api_del_entity(line);
    api_del_entity(circle);
}

TEST_F(PhlListTest, CurvesAreFlattenedOnlyForViewsAlongAnAxis) {
    struct Case {
        const char* what;
        Pt3D eye;
        bool flat;
    };
    const Case cases[] = {
        {"top", Pt3D(0, 0, 10), true},
        {"bottom", Pt3D(0, 0, -10), true},
        {"front, slightly off", Pt3D(0.001, -10, 0), true},
        {"side", Pt3D(10, 0, 0), true},
        {"isometric", Pt3D(10, 10, 10), false},
        {"just beyond the axis tolerance", Pt3D(0.15, 0, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.eyePt = c.eye;
        view.refPt = Pt3D(0, 0, 0);
        // The view looks at the origin, so the unit vector to the eye is also the normal of the
        // plane that curves are flattened into.
        const Pt3D dir = c.eye.normal();
        auto Dot = [&dir](const Pt3D& p, const Pt3D&) {
            return p.x * dir.x + p.y * dir.y + p.z * dir.z;
        };
        LineClass line(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
        EntData* out = nullptr;
        ASSERT_EQ(GEI_FlattenDashed(&line, &view, &out), 1);
        EXPECT_EQ(out, &line) << "a line is flattened in place";
        for (int i = 0; i < 2; ++i) {
            // The height above the view plane, measured along the true direction. For the eye at
            // (0.001, -10, 0) merely zeroing y would leave about 0.0001 from x = 1, so the line
            // must be projected along the tilted direction and not the nearest axis.
            const double off = Dot(line.m_pts[i], dir);
            if (c.flat)
                EXPECT_NEAR(off, 0, 1e-9);
            else
                EXPECT_GT(std::fabs(off), 0.1);
        }

        double centre[3] = {0, 0, 3}, up[3] = {0, 0, 1};
        EntData* circle = nullptr;
        ASSERT_EQ(GEI_AddCircle(&circle, centre, up, 1), 1);
        // Returns 1 whether or not the view lies along an axis; what tells the caller is whether
        // out is still the curve passed in.
        ASSERT_EQ(GEI_FlattenDashed(circle, &view, &out), 1);
        if (c.flat) {
            ASSERT_NE(out, circle) << "another curve is projected into a new one";
            ASSERT_NE(out, nullptr);
            for (long i = 0; i < out->NumDefPts; ++i)
                EXPECT_NEAR(Dot(out->m_pts[i], dir), 0, 1e-6) << i;
            // The projected curve is a second object and is deleted on its own. In the other
            // branch out is the circle itself, which is deleted once below.
            delete out;
        } else {
            EXPECT_EQ(out, circle);
        }
        delete circle;
    }
    EntData* out = nullptr;
    EXPECT_EQ(GEI_FlattenDashed(nullptr, &view, &out), 0);
}

TEST_F(PhlListTest, OnlyTheLastOfDuplicateHiddenCurvesStays) {
    constexpr unsigned char kHidden = 2, kSolid = 0;
    struct Curve {
        const char* name;
        double length, y;
        unsigned char style;
    };
    // a, b and e are one hidden line; c is the same line solid; d is a hidden line beside it.
    const Curve curves[] = {{"a", 1, 0, kHidden},
                            {"b", 1, 0, kHidden},
                            {"c", 1, 0, kSolid},
                            {"d", 2, 1, kHidden},
                            {"e", 1, 0, kHidden}};
    struct Case {
        const char* what;
        // The font number treated as hidden while the case runs: the curves' own, -1 for none, or
        // 7, which none of the curves uses.
        short hiddenFont;
        std::string kept;
    };
    const Case cases[] = {
        {"with a hidden font", kHidden, "cde"},
        {"without one", -1, "abcde"},
        {"another font hidden", 7, "abcde"},
    };
    // A global shared with other tests, so it is put back after the loop.
    const short saved = LFM_Hidden_ID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LFM_Hidden_ID = c.hiddenFont;
        // Owns the lines; the list just refers to them, so a removed curve is still alive and is
        // freed here.
        std::vector<std::unique_ptr<LineClass>> lines;
        kvoList list;
        std::map<const void*, char> names;
        for (const Curve& k : curves) {
            lines.push_back(std::make_unique<LineClass>(Pt3D(0, k.y, 0), Pt3D(k.length, k.y, 0)));
            lines.back()->m_flags.pen.SetLineStyle(k.style);
            list.Add(lines.back().get());
            names[lines.back().get()] = k.name[0];
        }
        // The return value is the number of curves left, not the number removed: 3 for "cde",
        // where a and b give way to the later e.
        EXPECT_EQ(GEI_RemoveOverLaps(&list), long(c.kept.size()));
        std::string kept;
        for (long i = 0; i < list.Qty(); ++i)
            kept += names[list.Data(i)];
        EXPECT_EQ(kept, c.kept);
    }
    LFM_Hidden_ID = saved;
    EXPECT_EQ(GEI_RemoveOverLaps(nullptr), 0);
}

// A listed group adds copies of its solids and modeler surfaces, nested groups included,
// after the listed entities; its other members add nothing.
TEST_F(PhlListTest, AListedGroupAddsItsSolids) {
    SolidClass* a = MakeSolid("a", gei_test::Block(1, 1, 1));
    SolidClass* b = MakeSolid("b", gei_test::Cylinder(1, 0, 2));
    SolidClass* c = MakeSolid("c", gei_test::Block(2, 2, 2));
    LineClass* line = Make<LineClass>();
    GroupClass* inner = Make<GroupClass>();
    GroupClass* outer = Make<GroupClass>();
    GROUP_AddMember(inner, c);
    for (EntData* m : std::vector<EntData*>{b, line, inner})
        GROUP_AddMember(outer, m);
    kvoList list;
    // The group is listed before a on purpose: the expected order is still a, b, c, so members
    // come after listed entities whatever the order of the list.
    list.Add(outer);
    list.Add(a);
    ASSERT_EQ(GEI_BuildPHLEntityList(&view, &list, bodies, triangles), 1);
    ASSERT_EQ(bodies.count(), 3);
    const std::vector<EntData*> expected = {a, b, c};
    EXPECT_EQ(GEI_LineWeightList(), expected);
    for (int i = 0; i < bodies.count(); ++i)
        EXPECT_NE(bodies[i], GEI_GetEntity(expected[static_cast<size_t>(i)])) << "copies";
}

// The hidden line font is known by its name once a font of that name is in the table, and
// duplicate curves in it are then removed without anyone setting its number.
TEST_F(PhlListTest, TheHiddenFontIsFoundByItsName) {
    // The size before anything is added gives the new fonts' numbers, fonts for the first and
    // fonts + 1 for the second, and is what the table is cut back to at the end.
    const size_t fonts = LFM_Table().size();
    const std::string savedName = LFM_HiddenFontName();
    LFM_HiddenFontName() = "HIDDEN";
    // Looks the name up in the table and sets LFM_Hidden_ID, to -1 when nothing matches.
    LFM_SetFontIds();
    EXPECT_EQ(LFM_Hidden_ID, -1) << "no such font yet";
    const double dashes[2] = {0.25, -0.125};
    ASSERT_EQ(LFM_AddFont("DASHED", "__ __", 2, dashes), 1);
    EXPECT_EQ(LFM_Hidden_ID, -1);
    ASSERT_EQ(LFM_AddFont("HIDDEN", "_ _ _", 2, dashes), 1);
    const short hidden = static_cast<short>(fonts + 1);
    // LFM_SetFontIds was not called again after the font went in: adding a font brings the number
    // up to date by itself.
    EXPECT_EQ(LFM_Hidden_ID, hidden);
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // A pen holds its line style in one byte, so the font number has to be cast down to it.
    a.m_flags.pen.SetLineStyle(static_cast<unsigned char>(hidden));
    b.m_flags.pen.SetLineStyle(static_cast<unsigned char>(hidden));
    kvoList list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(GEI_RemoveOverLaps(&list), 1);
    EXPECT_EQ(list.Data(0), &b);
    // Without a name nothing is the hidden font.
    LFM_HiddenFontName().clear();
    // Clearing the name alone changes no number; it takes this call to bring LFM_Hidden_ID back to
    // -1.
    LFM_SetFontIds();
    EXPECT_EQ(LFM_Hidden_ID, -1);
    // The table and the name are restored first and the numbers worked out last, so that
    // LFM_Hidden_ID matches the restored state.
    LFM_Table().resize(fonts);
    LFM_HiddenFontName() = savedName;
    LFM_SetFontIds();
}

} // namespace
