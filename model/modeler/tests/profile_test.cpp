// The profile builder: closure with shared and snapped ends, gap markers, chains of a set, and
// planar surfaces with holes; snapping is recorded for undo and a lone open curve ends the sort;
// curves in a surface's parameter plane taken to model space, and profiles that follow the face
// of a solid they were placed on.

#include "model/modeler/prof_builder.h"

#include <cmath>
#include <memory>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_facet_bodies.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/curves/crvfit.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/geifacets.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"

namespace {

using namespace curves_test;

class ProfileTest : public CurvesTest {
protected:
    // The rectangle (0, 0)-(4, 2) whose last corner is `gap` short of closing.
    kvoList Rectangle(double gap = 0) {
        kvoList l;
        l.Add(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
        l.Add(Line(Pt3D(4, 0, 0), Pt3D(4, 2, 0)));
        l.Add(Line(Pt3D(4, 2, 0), Pt3D(0, 2, 0)));
        l.Add(Line(Pt3D(0, 2, 0), Pt3D(0, gap, 0)));
        return l;
    }
    double Area(EntData* e) {
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
    void FreeAll(kvoList& l) {
        for (long i = 0; i < l.Qty(); ++i)
            delete static_cast<EntData*>(l.Data(i));
        l.Reset();
    }
    ASurfClass* Surface(BODY* body) {
        auto* s = Make<ASurfClass>();
        GEI_AssignBody(s, body, 0);
        return s;
    }
    // The 4 x 2 plate in z = 0 with a corner at the origin.
    ASurfClass* Plate() {
        const SPAposition c[4] = {SPAposition(0, 0, 0), SPAposition(4, 0, 0), SPAposition(4, 2, 0),
                                  SPAposition(0, 2, 0)};
        BODY* b = nullptr;
        EXPECT_TRUE(api_make_polygon_sheet(c, 4, b).ok());
        return Surface(b);
    }
    ASurfClass* Ball(double r) {
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), r, b).ok());
        return Surface(b);
    }
    // The parameter-plane point (u, v, 0) of a model point on the surface's first face.
    Pt3D UV(ASurfClass* s, Pt3D p) {
        double u = 0, v = 0;
        EXPECT_EQ(GEI_CalcUV(s, GEI_GetId(gei_test::Faces(GEI_GetEntity(s))[0]), p, &u, &v), 1);
        return Pt3D(u, v, 0);
    }
    // The largest distance from the surface's image of the uv curve to the curve.
    static double Deviation(ASurfClass* s, CurveClass* uv, CurveClass* curve) {
        double worst = 0;
        for (int i = 0; i <= 40; ++i) {
            const Pt3D q = uv->CalcOnePoint(i / 40.0);
            Pt3D p, n, foot;
            EXPECT_EQ(GEI_SurfaceEvalPtNormal(s, q.x, q.y, &p, &n, 0), 1);
            double t = 0;
            curve->ProjectPoint(0, p, &foot, nullptr, &t);
            worst = std::max(worst, (foot - p).length());
        }
        return worst;
    }
    static long Drawn() {
        long n = 0;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            ++n;
        return n;
    }
    void Free(kvoList& chains) {
        for (long i = 0; i < chains.Qty(); ++i)
            delete static_cast<kvoList*>(chains.Data(i));
        chains.Reset();
    }
};

TEST_F(ProfileTest, SetsCloseWhenEveryEndIsShared) {
    kvoList shared = Rectangle(4e-5);
    kvoList circle;
    circle.Add(Arc(Pt3D(0, 0, 0), 1, 0, 360));
    kvoList arc;
    arc.Add(Arc(Pt3D(0, 0, 0), 1, 0, 90));
    kvoList withCircle = Rectangle();
    withCircle.Add(Arc(Pt3D(2, 1, 0), 0.5, 0, 360));
    const struct {
        const char* name;
        kvoList* curves;
        short closed;
    } cases[] = {
        {"rectangle", nullptr, 1},
        {"ends 4e-5 apart", &shared, 1},
        {"gap of 0.005", nullptr, 0},
        {"full circle", &circle, 1},
        {"arc", &arc, 0},
        {"full circle among lines", &withCircle, 1},
    };
    kvoList rect = Rectangle(), gap = Rectangle(0.005);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList* l = c.curves ? c.curves : (c.closed ? &rect : &gap);
        EXPECT_EQ(PROF_CheckCurvesClosed(l, nullptr), c.closed);
    }
    // Gap markers: the arc's end, then its start; the open rectangle's two ends.
    kvoList markers;
    EXPECT_EQ(PROF_CheckCurvesClosed(&arc, &markers), 0);
    ASSERT_EQ(markers.Qty(), 2);
    EXPECT_PT_NEAR(static_cast<EntData*>(markers.Data(0))->m_pts[0], 0, 1, 0, 1e-9);
    EXPECT_PT_NEAR(static_cast<EntData*>(markers.Data(1))->m_pts[0], 1, 0, 0, 1e-9);
    FreeAll(markers);
    EXPECT_EQ(PROF_CheckCurvesClosed(&gap, &markers), 0);
    EXPECT_EQ(markers.Qty(), 2);
    FreeAll(markers);
}

TEST_F(ProfileTest, ARectangleWithACircleInsideBecomesOneFaceWithAHole) {
    struct Case {
        const char* name;
        double gap;
        bool circle;
        short snap;
        short result;
        double area;
    };
    const Case cases[] = {
        {"rectangle", 0, false, 0, 1, 8},
        {"rectangle with a hole", 0, true, 0, 1, 8 - M_PI / 4},
        {"gap without snap", 0.005, false, 0, 0, 0},
        // One corner moves onto its neighbour's end: a sliver of 4 x 0.005 / 2 goes.
        {"gap with snap", 0.005, false, 1, 1, 8 - 0.01},
        {"gap with snap and a hole", 0.005, true, 1, 1, 8 - 0.01 - M_PI / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList curves = Rectangle(c.gap);
        if (c.circle) curves.Add(Arc(Pt3D(2, 1, 0), 0.5, 0, 360));
        ASurfClass* surface = Make<ASurfClass>();
        long out = -1;
        ASSERT_EQ(PROF_MakePlanarSurface(&curves, surface, &out, c.snap), c.result);
        if (!c.result) {
            EXPECT_EQ(GEI_GetEntity(surface), nullptr);
            EXPECT_EQ(out, -1);
            continue;
        }
        EXPECT_EQ(out, 0);
        EXPECT_EQ(surface->m_flags.subtype, 36);
        EXPECT_EQ(gei_test::Faces(GEI_GetEntity(surface)).size(), 1u);
        EXPECT_NEAR(Area(surface), c.area, 1e-6);
        if (c.snap && c.gap > 0) {
            EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 1);
        }
    }
}

TEST_F(ProfileTest, SnappingKeepsTheCentreOfAnArcByItsCentreAndShowsTheWork) {
    // A quarter arc about the origin from (1, 0) to (0, 1) whose end the next line misses by
    // 0.004.
    auto* arc = Own(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 90));
    ASSERT_EQ(arc->m_flags.subtype, 9);
    kvoList curves;
    curves.Add(Line(Pt3D(1, 1, 0), Pt3D(0, 1.004, 0)));
    curves.Add(arc);
    curves.Add(Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    const long before = promptStatus.waitSteps;
    ASurfClass* surface = Make<ASurfClass>();
    ASSERT_EQ(PROF_MakePlanarSurface(&curves, surface, nullptr, 1), 1);
    EXPECT_GT(promptStatus.waitSteps, before + 2) << "the sort and the faces show they work";
    EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 1);
    EXPECT_LT((arc->Center() - Pt3D(0, 0, 0)).length(), 1e-9) << "the arc keeps its centre";
    EXPECT_NEAR(arc->Radius(), 1.0, 1e-9);
}

TEST_F(ProfileTest, SnappedEndsAreRecordedInTheOpenCommand) {
    UndoList list;
    UndoList* saved = undo;
    undo = &list;
    kvoList curves = Rectangle(0.005);
    ASSERT_EQ(list.InitList("Planar Surface", 1), 1);
    ASSERT_EQ(PROF_MakePlanarSurface(&curves, Make<ASurfClass>(), nullptr, 1), 1);
    EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 1);
    EXPECT_EQ(list.CloseList(), 1) << "the snap recorded the moved points";
    list.PerformUndo(0);
    EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 0) << "undo brings the gap back";
    undo = saved;
}

TEST_F(ProfileTest, ChainsOfASetAndAnOpenCurveEndTheSort) {
    kvoList curves = Rectangle();
    curves.Add(Line(Pt3D(10, 0, 0), Pt3D(11, 0, 0)));
    curves.Add(Line(Pt3D(11, 0, 0), Pt3D(10, 1, 0)));
    curves.Add(Line(Pt3D(10, 1, 0), Pt3D(10, 0, 0)));
    curves.Add(Line(Pt3D(20, 0, 0), Pt3D(21, 5, 0))); // open, on its own
    kvoList chains;
    short count = 0;
    ASSERT_EQ(PROF_SortAllCurveChains(&curves, &chains, &count, 0), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(static_cast<kvoList*>(chains.Data(0))->Qty(), 4);
    EXPECT_EQ(static_cast<kvoList*>(chains.Data(1))->Qty(), 3);
    for (long i = 0; i < chains.Qty(); ++i)
        delete static_cast<kvoList*>(chains.Data(i));
    chains.Reset();
    // Two disjoint loops make one surface of both faces.
    curves.Delete(7L);
    ASurfClass* surface = Make<ASurfClass>();
    ASSERT_EQ(PROF_MakePlanarSurface(&curves, surface, nullptr, 0), 1);
    EXPECT_EQ(gei_test::Faces(GEI_GetEntity(surface)).size(), 2u);
    EXPECT_NEAR(Area(surface), 8.5, 1e-6);
    // Only open curves: no chain, no face.
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_EQ(PROF_SortAllCurveChains(&open, &chains, &count, 1), 0);
    EXPECT_EQ(count, 0);
    for (long i = 0; i < chains.Qty(); ++i)
        delete static_cast<kvoList*>(chains.Data(i));
    EXPECT_EQ(PROF_MakePlanarSurface(&open, Make<ASurfClass>(), nullptr, 0), 0);
}

TEST_F(ProfileTest, ParameterCurvesAreTakenToTheSurface) {
    ASurfClass* plate = Plate();
    ASurfClass* ball = Ball(2);
    ASurfClass* bare = Make<ASurfClass>();
    const Pt3D a = UV(plate, Pt3D(0.5, 0.5, 0)), b = UV(plate, Pt3D(3.5, 1.5, 0));
    struct Case {
        const char* name;
        ASurfClass* surface;
        Pt3D from, to;
        short straight;
        short made;
        Pt3D start, end; // model-space ends expected
    };
    const Case cases[] = {
        {"plate, fitted", plate, a, b, 0, 1, Pt3D(0.5, 0.5, 0), Pt3D(3.5, 1.5, 0)},
        {"plate, straight", plate, a, b, 1, 1, Pt3D(0.5, 0.5, 0), Pt3D(3.5, 1.5, 0)},
        // A parameter line across the sphere is a curved path on it.
        {"sphere", ball, Pt3D(0.5, 0.3, 0), Pt3D(2.5, -0.6, 0), 0, 1, Pt3D(), Pt3D()},
        {"surface without a body", bare, a, b, 0, 0, Pt3D(), Pt3D()},
        {"straight, without a body", bare, a, b, 1, 0, Pt3D(), Pt3D()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* uv = Line(c.from, c.to);
        CurveClass* out = reinterpret_cast<CurveClass*>(0x1);
        ASSERT_EQ(CRVFit_3DCurveFromParameterCurve(c.surface, uv, c.straight, &out), c.made);
        if (!c.made) {
            EXPECT_EQ(out, reinterpret_cast<CurveClass*>(0x1)) << "the output stays as it was";
            continue;
        }
        ASSERT_NE(out, nullptr);
        Own(out);
        EXPECT_EQ(out->m_flags.type == ENT_LINE, c.straight != 0);
        EXPECT_LT(Deviation(c.surface, uv, out), 0.0025 + 1e-6);
        if (c.surface == plate) {
            EXPECT_PT_NEAR(out->CalcOnePoint(0.0), c.start.x, c.start.y, c.start.z, 1e-6);
            EXPECT_PT_NEAR(out->CalcOnePoint(1.0), c.end.x, c.end.y, c.end.z, 1e-6);
        } else {
            // Every point of the fitted curve lies on the sphere.
            for (int i = 0; i <= 20; ++i)
                EXPECT_NEAR(out->CalcOnePoint(i / 20.0).length(), 2.0, 0.0025);
        }
    }
}

TEST_F(ProfileTest, ProfilesFromParameterCurves) {
    ASurfClass* plate = Plate();
    // A 3 x 1 loop inside the plate, given in its parameter plane.
    const Pt3D corners[4] = {UV(plate, Pt3D(0.5, 0.5, 0)), UV(plate, Pt3D(3.5, 0.5, 0)),
                             UV(plate, Pt3D(3.5, 1.5, 0)), UV(plate, Pt3D(0.5, 1.5, 0))};
    kvoList uv;
    for (int i = 0; i < 4; ++i)
        uv.Add(Line(corners[i], corners[(i + 1) % 4]));
    const long drawn = Drawn();
    kvoList produced;
    ASurfClass* profile = Make<ASurfClass>();
    ASSERT_EQ(PROF_ProfileFromUVCurves(plate, &uv, &produced, profile, 0), 1);
    ASSERT_EQ(produced.Qty(), 4) << "one model curve per parameter curve";
    for (long i = 0; i < produced.Qty(); ++i)
        Own(static_cast<CurveClass*>(produced.Data(i)));
    EXPECT_EQ(profile->m_flags.subtype, 36);
    EXPECT_NEAR(Area(profile), 3.0, 1e-3);
    // Model curves already given are used as they are.
    kvoList given = Rectangle();
    ASurfClass* second = Make<ASurfClass>();
    ASSERT_EQ(PROF_ProfileFromUVCurves(plate, &uv, &given, second, 0), 1);
    EXPECT_EQ(given.Qty(), 4);
    EXPECT_NEAR(Area(second), 8.0, 1e-6);
    // A curved base hands its body to the result whole; the fitted curves lie on it.
    ASurfClass* ball = Ball(1);
    kvoList onBall, madeOnBall;
    onBall.Add(Line(Pt3D(0.5, 0.2, 0), Pt3D(2.0, 0.2, 0)));
    ASurfClass* patch = Make<ASurfClass>();
    ASSERT_EQ(PROF_ProfileFromUVCurves(ball, &onBall, &madeOnBall, patch, 0), 1);
    ASSERT_EQ(madeOnBall.Qty(), 1);
    Own(static_cast<CurveClass*>(madeOnBall.Data(0)));
    EXPECT_NEAR(Area(patch), 4 * kPi, 1e-3);
    EXPECT_EQ(Drawn(), drawn) << "nothing is added to the drawing";
    // Refusals: no base, a base without a body.
    kvoList none;
    EXPECT_EQ(PROF_ProfileFromUVCurves(nullptr, &uv, &none, Make<ASurfClass>(), 0), 0);
    EXPECT_EQ(PROF_ProfileFromUVCurves(Make<ASurfClass>(), &onBall, &none, Make<ASurfClass>(), 0),
              0);
    EXPECT_EQ(none.Qty(), 0);
}

// A profile placed on the top face of a block follows that face when the block turns.
TEST_F(ProfileTest, AProfileOnASolidFaceFollowsTheFace) {
    struct Case {
        const char* name;
        bool clockwise;
    };
    for (const Case& c : {Case{"counter-clockwise loop", false}, Case{"clockwise loop", true}}) {
        SCOPED_TRACE(c.name);
        BODY* body = gei_test::Block(4, 4, 2); // the top face at z = 1
        SolidClass* block = MakeSolid("block", body);
        long top = -1;
        for (long id : gei_test::Ids(gei_test::Faces(body))) {
            Pt3D p, n;
            if (GEI_SolidPtNorm(block, id, 1000.5, 1000.5, &p, &n) && n.z > 0.9) top = id;
        }
        ASSERT_GT(top, 0);
        Pt3D loop[4] = {Pt3D(-1, -1, 1), Pt3D(1, -1, 1), Pt3D(1, 1, 1), Pt3D(-1, 1, 1)};
        if (c.clockwise) std::swap(loop[1], loop[3]);
        ASurfClass* profile = Make<ASurfClass>();
        profile->m_s1 = 1;
        profile->m_intB = static_cast<int32_t>(top);
        profile->m_constructDoubles[0] = profile->m_constructDoubles[1] = 1000.5;
        profile->m_xAxis = profile->m_yAxis = Pt3D(0, 0, 1);
        const Pt3D anchor(0, 0, 1);
        profile->AssignPts(&anchor, 1);
        ASSERT_EQ(LINK_AddPCLink(block, profile, LINK_PROFILE, 0, 1), 1);
        std::vector<LineClass*> sides;
        for (int i = 0; i < 4; ++i) {
            sides.push_back(Line(loop[i], loop[(i + 1) % 4]));
            ASSERT_EQ(LINK_AddPCLink(sides.back(), profile, LINK_PROFILE, 0, 1), 1);
        }
        ASSERT_EQ(PROF_Regen(profile), 1);
        EXPECT_NEAR(Area(profile), 4.0, 1e-6);
        // The face has not moved: nor have the curves.
        EXPECT_PT_NEAR(sides[0]->CalcOnePoint(0.0), -1, -1, 1, 1e-9);
        // The block turns a quarter about x and moves along x: its top now faces -y at y = -1.
        SPAtransf move =
            rotate_transf(kPi / 2, SPAvector(1, 0, 0)) * translate_transf(SPAvector(10, 0, 0));
        ASSERT_TRUE(api_apply_transf(body, move).ok());
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "after the turn" : "regenerated again");
            ASSERT_EQ(PROF_Regen(profile), 1);
            // The loop keeps its place about the foot of the origin on the new plane.
            for (int i = 0; i < 4; ++i)
                EXPECT_PT_NEAR(sides[i]->CalcOnePoint(0.0), loop[i].x, -1, loop[i].y, 1e-9);
            EXPECT_PT_NEAR(profile->m_pts[0], 0, -1, 0, 1e-9);
            EXPECT_PT_NEAR(profile->m_xAxis, 0, -1, 0, 1e-9);
            EXPECT_PT_NEAR(profile->m_yAxis, 0, -1, 0, 1e-9);
            EXPECT_NEAR(Area(profile), 4.0, 1e-6);
        }
        for (LineClass* l : sides)
            l->RemoveLinks(0, 0);
        profile->RemoveLinks(0, 0);
    }
}

// A surface that covers its curves' edges takes those faces when they can be made.
TEST_F(ProfileTest, ACoveringProfileTakesTheCoveredFaces) {
    kvoList curves = Rectangle();
    ASurfClass* cover = Make<ASurfClass>();
    cover->m_s1 = 10;
    long out = -1;
    ASSERT_EQ(PROF_MakePlanarSurface(&curves, cover, &out, 0), 1);
    EXPECT_NEAR(Area(cover), 8.0, 1e-6);
    EXPECT_EQ(out, -1) << "no profile faces were made";
    // Curves that cover nothing fall back to the chains, which find none either.
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_EQ(PROF_MakePlanarSurface(&open, Make<ASurfClass>(), nullptr, 0), 0);
}

// A group in a set closes by its own curves, nested groups included, and is never a closed
// curve itself.
TEST_F(ProfileTest, GroupsCloseByTheirOwnCurves) {
    // The test owns the groups and their members.
    std::vector<std::unique_ptr<EntData>> owned;
    std::vector<std::unique_ptr<GroupClass>> groups;
    // A group owning a unit square at x0, open by `gap` at its last corner.
    auto square = [&](double x0, double gap) {
        auto* g = new GroupClass();
        const Pt3D c[4] = {Pt3D(x0, 0, 0), Pt3D(x0 + 1, 0, 0), Pt3D(x0 + 1, 1, 0), Pt3D(x0, 1, 0)};
        for (int i = 0; i < 4; ++i)
            GROUP_AddMember(
                g, owned.emplace_back(new LineClass(c[i], i == 3 ? Pt3D(x0, gap, 0) : c[i + 1]))
                       .get());
        return g;
    };
    auto keep = [&](GroupClass* g) {
        groups.emplace_back(g);
        return g;
    };
    auto nest = [&](GroupClass* inner) {
        auto* g = new GroupClass();
        owned.emplace_back(inner);
        GROUP_AddMember(g, inner);
        return g;
    };
    struct Case {
        const char* name;
        bool rectangle; // the 4 x 2 rectangle's lines come first
        GroupClass* group;
        short closed;
        long markers; // gap markers of the set
    };
    const Case cases[] = {
        {"a closed group alone", false, keep(square(10, 0)), 1, 0},
        {"an open group alone", false, keep(square(10, 0.1)), 0, 2},
        {"lines and a closed group", true, keep(square(10, 0)), 1, 0},
        {"lines and an open group", true, keep(square(10, 0.1)), 0, 2},
        {"an open group inside a group", true, keep(nest(square(10, 0.1))), 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList set = c.rectangle ? Rectangle() : kvoList();
        const long lines = set.Qty();
        set.Add(c.group);
        kvoList closed;
        EXPECT_EQ(CheckCurveClosure(&set, &closed, 0), c.closed);
        EXPECT_EQ(closed.Qty(), lines) << "only the loose curves are closed curves";
        kvoList markers;
        EXPECT_EQ(PROF_CheckCurvesClosed(&set, &markers), c.closed);
        EXPECT_EQ(markers.Qty(), c.markers);
        FreeAll(markers);
    }
}

} // namespace
