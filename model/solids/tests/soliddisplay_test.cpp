// Solid display, extents and picking: display data built from the body on demand, the curves
// each render mode draws, the silhouettes a turned view brings, and picks by face and edge id.
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/primitives.h"
#include "model/solids/pyramid.h"
#include "model/solids/solidhist.h"
#include "model/solids/sphere.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/views/dsp.h"
#include "model/views/testing/recording_output.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

class SolidDisplay : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        clean_ = Pixels();
    }
    void TearDown() override {
        RenderOptions.renderMode = 1;
        SolidTools::TearDown();
    }
    BlockClass* Cube(double size = 100, Pt3D at = Pt3D(100, 100, 0)) {
        auto* b = new BlockClass(at, size, size, size);
        thelist->Insert(b);
        b->SetEdgeFaceIds(0);
        return b;
    }
    void DrawNow(SolidClass* s, short mode = 1) {
        WINDOW_SetCurrentWindow(window_, 0);
        s->Draw(mode);
    }
    std::vector<uint32_t> clean_;
};

TEST_F(SolidDisplay, ABodilessBlockIsRegeneratedByItsFirstDraw) {
    auto* b = Cube();
    GEI_Delete(b);
    b->data.Body = nullptr;
    b->data.DispState = 0;
    {
        RecordingOutput out;
        DrawNow(b);
        EXPECT_GE(out.segments.size(), 12u) << "its edges are drawn";
    }
    ASSERT_NE(b->data.Body, nullptr);
    EXPECT_EQ(b->data.EdgeCurves.size(), 12u);

    // One that cannot regenerate is neither drawn nor picked.
    auto* bad = new BlockClass(Pt3D(300, 300, 0), 10, 10, 10);
    thelist->Insert(bad);
    GEI_Delete(bad);
    bad->data.Body = nullptr;
    bad->data.D1 = 0;
    bad->data.DispState = 0;
    {
        RecordingOutput out;
        DrawNow(bad);
        EXPECT_TRUE(out.segments.empty());
    }
    SelectStruct pick;
    double box[4] = {290, 290, 320, 320};
    SelectInfoStruct info;
    ENTSEL_NewRecord(&info);
    info.singlePick = 1;
    EXPECT_EQ(bad->EntSelect(pick, box, &info), 0);
    ENTSEL_FreeRecord(&info);
}

TEST_F(SolidDisplay, ShadedModesDrawOnlySelectedCurvesAndHiddenLineModesNone) {
    struct Case {
        unsigned char renderMode;
        unsigned char selected;
        bool drawn;
    };
    const Case cases[] = {{1, 0, true},  {4, 0, true}, {2, 0, false}, {3, 0, false},
                          {5, 0, false}, {5, 1, true}, {7, 0, false}, {8, 1, false}};
    auto* b = Cube();
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.renderMode) * 10 + c.selected);
        RenderOptions.renderMode = c.renderMode;
        b->m_flags.selected = c.selected;
        RecordingOutput out;
        DrawNow(b);
        EXPECT_EQ(!out.segments.empty(), c.drawn);
    }
    b->m_flags.selected = 0;

    // A sketch draws its curves even in the hidden-line modes.
    auto* sketch = new SolidClass();
    sketch->m_flags.SetSubType(237);
    thelist->Insert(sketch);
    auto* curve = new LineClass(Pt3D(10, 10, 0), Pt3D(60, 60, 0));
    thelist->Insert(curve);
    ASSERT_EQ(LINK_AddPCLink(curve, sketch, 115, 0, 1), 1);
    RenderOptions.renderMode = 7;
    RecordingOutput out;
    DrawNow(sketch);
    EXPECT_FALSE(out.segments.empty());
}

TEST_F(SolidDisplay, ATurnedViewBringsNewSilhouettesUnlessTheyWereSlow) {
    auto* b = Cube();
    b->DisplayMethod(2);
    curview->SetSubType(3);
    DrawNow(b);
    std::set<CurveClass*> first;
    for (SolidEdgeCurve const& e : b->data.SilCurves)
        first.insert(e.curve);
    EXPECT_EQ(b->data.SilView, 3);
    ObliqueView();
    curview->SetSubType(0);
    b->data.SilTicks = 0;
    DrawNow(b);
    EXPECT_EQ(b->data.SilView, 0) << "recomputed for the turned view";
    // A computation that took 130 ticks is not repeated at the next turn.
    b->data.SilTicks = 130;
    curview->SetSubType(3);
    const std::vector<SolidEdgeCurve> kept = b->data.SilCurves;
    DrawNow(b);
    EXPECT_EQ(b->data.SilView, 0);
    ASSERT_EQ(b->data.SilCurves.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(b->data.SilCurves[i].curve, kept[i].curve);
    (void)first;
}

TEST_F(SolidDisplay, TheCurveResolutionFollowsTheBoxWithinItsBounds) {
    struct Case {
        Pt3D max;
        double resolution;
    };
    for (Case const& c : {Case{Pt3D(3000, 4000, 0), 1000}, Case{Pt3D(0.0006, 0.0008, 0), 0.01},
                          Case{Pt3D(30, 40, 0), 50}}) {
        SCOPED_TRACE(c.resolution);
        EXPECT_DOUBLE_EQ(SOLIDU_CurveResolution(Pt3D(0, 0, 0), c.max), c.resolution);
    }
    EXPECT_DOUBLE_EQ(SOLIDU_CurveResolution(Pt3D(1, 1, 1), Pt3D(0, 0, 0)), 0.01) << "empty box";
}

TEST_F(SolidDisplay, AWindowOverOneFaceWhoseEdgesLieInsideSelectsThatFaceOnly) {
    // Seen from the top, a window around the side x = 5 of a cube on its base centre holds that
    // side's four edges and parts of no other face's.
    auto* b = Cube(10, Pt3D(0, 0, 0));
    b->CheckDisplayStatus();
    double box[4] = {4.5, -5.5, 5.5, 5.5};
    SelectStruct pick;
    pick.pickFlags = 4;
    SelectInfoStruct info;
    ENTSEL_NewRecord(&info);
    info.singlePick = 0;
    ASSERT_EQ(b->EntSelect(pick, box, &info), 1);
    ASSERT_EQ(info.pickCount, 1);
    EXPECT_EQ(info.kind, 6);
    // The face is the side's: all four of its edges lie at x = 5.
    int edgesOfIt = 0;
    for (SolidEdgeCurve const& e : b->data.EdgeCurves)
        if (e.face1 == info.pickIds[0] || e.face2 == info.pickIds[0])
            edgesOfIt += e.curve->m_pts[0].x > 4.9 && e.curve->m_pts[1].x > 4.9 ? 1 : 0;
    EXPECT_EQ(edgesOfIt, 4);
    EXPECT_EQ(b->m_numSelectPIds, 1);
    ENTSEL_FreeRecord(&info);

    double empty[4] = {500, 500, 501, 501};
    SelectInfoStruct none;
    ENTSEL_NewRecord(&none);
    none.singlePick = 0;
    EXPECT_EQ(b->EntSelect(pick, empty, &none), 0) << "a window holding no edge takes no face";
    ENTSEL_FreeRecord(&none);
}

TEST_F(SolidDisplay, AWindowTakesAtMostAThousandFacesInListOrder) {
    auto* b = Cube(10, Pt3D(0, 0, 0));
    b->CheckDisplayStatus();
    // 1500 faces none of whose edges lies outside: one small edge inside the window.
    for (SolidEdgeCurve& e : b->data.EdgeCurves)
        delete e.curve;
    b->data.EdgeCurves.clear();
    auto* edge = new LineClass(Pt3D(1, 1, 0), Pt3D(2, 2, 0));
    edge->CalcExtents(17);
    b->data.EdgeCurves.push_back({edge, -5, -6});
    b->data.FaceIds->Reset(1, 0);
    for (int32_t id = 1; id <= 1500; ++id) {
        const int32_t v = 3000 - id;
        b->data.FaceIds->Add(&v);
    }
    double box[4] = {0, 0, 5, 5};
    SelectStruct pick;
    pick.pickFlags = 4;
    SelectInfoStruct info;
    ENTSEL_NewRecord(&info);
    info.singlePick = 0;
    ASSERT_EQ(b->EntSelect(pick, box, &info), 1);
    ASSERT_EQ(info.pickCount, 1000);
    EXPECT_EQ(info.pickIds[0], 2999);
    EXPECT_EQ(info.pickIds[999], 2000);
    ENTSEL_FreeRecord(&info);
}

TEST_F(SolidDisplay, AnEdgePickAlsoOnAnIsoLineRecordsTheIsoCurve) {
    auto* b = Cube(10, Pt3D(0, 0, 0));
    b->CheckDisplayStatus();
    auto* iso = new LineClass(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    iso->m_flags.entityId = 4242;
    b->data.IsoCurves.push_back({iso, 0, 0});
    // Around the middle of the bottom front edge (y -5) widened to reach the iso line at y 5.
    double box[4] = {-1, -5.5, 1, 5.5};
    SelectStruct pick;
    pick.pickFlags = 2;
    struct Case {
        unsigned char isoPicking;
        unsigned char kind;
    };
    for (Case const& c : {Case{1, 2}, Case{0, 5}}) {
        SCOPED_TRACE(c.isoPicking);
        pick.alsoSecondCurves = c.isoPicking;
        SelectInfoStruct info;
        ENTSEL_NewRecord(&info);
        info.singlePick = 1;
        ASSERT_NE(b->EntSelect(pick, box, &info), 0);
        EXPECT_EQ(info.kind, c.kind);
        if (c.kind == 2) {
            EXPECT_EQ(info.pickIds[0], 4242);
            EXPECT_EQ(iso->EdgeId(), 4242);
        }
        ENTSEL_FreeRecord(&info);
    }
}

// A placed body's edges come out where the body is, whatever curve kind the modeler gives
// them: every point of every edge curve lies within the body's box.
TEST_F(SolidDisplay, EdgeCurvesLieWhereTheBodyIsPlaced) {
    struct Case {
        const char* name;
        SolidClass* solid;
    };
    const Case cases[] = {
        {"block", new BlockClass(Pt3D(-7.5, -3, 0), 2.5, 2.5, 2.5)},
        {"cylinder", new CylinderClass(Pt3D(-2.5, -3, 0), 1.2, 1.2, 2.5)},
        {"cone", new ConeClass(Pt3D(2.5, -3, 0), 1.4, 2.8)},
        {"prism", new PrismClass(Pt3D(7.5, -3, 0), 1.3, 1.3, 2.5, 6)},
        {"pyramid", new PyramidClass(Pt3D(7.5, 3, 0), 1.4, 2.5, 4)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->Insert(c.solid);
        c.solid->CalcDisplayPts(1, 0);
        Pt3D lo, hi;
        GEI_GetExtents(c.solid, 0, &lo, &hi);
        ASSERT_LE(lo.x, hi.x);
        ASSERT_FALSE(c.solid->data.EdgeCurves.empty());
        for (SolidEdgeCurve const& e : c.solid->data.EdgeCurves) {
            ASSERT_NE(e.curve, nullptr);
            for (double t : {0.0, 0.5, 1.0}) {
                Pt3D p, d;
                e.curve->CalcOnePoint(2, t, &p, &d);
                const double eps = 1e-6;
                EXPECT_TRUE(p.x > lo.x - eps && p.y > lo.y - eps && p.z > lo.z - eps &&
                            p.x < hi.x + eps && p.y < hi.y + eps && p.z < hi.z + eps)
                    << "at " << t << ": " << p.x << ", " << p.y << ", " << p.z;
            }
        }
    }
}

// Silhouettes must lie on the body, and be the outline seen along the view direction: a
// cone's two lines run from its base circle to its apex, a sphere's circle is its great
// circle across the view.
TEST_F(SolidDisplay, SilhouettesLieOnTheBodyAsSeenFromTheView) {
    ObliqueView();
    const Pt3D base(2.5, -3, 0);
    auto* cone = new ConeClass(base, 1.4, 2.8);
    auto* ball = new SphereClass(Pt3D(-2.5, 3, 1.3), 1.3);
    const Pt3D view = (curview->refPt - curview->eyePt).normal();
    auto dot = [](Pt3D const& a, Pt3D const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    struct Case {
        const char* name;
        SolidClass* solid;
        double (*miss)(Pt3D const&); // distance from the body's surface
    };
    const Case cases[] = {
        {"cone", cone,
         [](Pt3D const& p) {
             const double r = 1.4 * (1 - p.z / 2.8);
             return std::fabs(std::hypot(p.x - 2.5, p.y + 3) - r) + std::max(0.0, -p.z) +
                    std::max(0.0, p.z - 2.8);
         }},
        {"sphere", ball,
         [](Pt3D const& p) { return std::fabs((p - Pt3D(-2.5, 3, 1.3)).length() - 1.3); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->Insert(c.solid);
        c.solid->DisplayMethod(1);
        c.solid->CalcDisplayPts(1, 0);
        ASSERT_FALSE(c.solid->data.SilCurves.empty());
        for (SolidEdgeCurve const& e : c.solid->data.SilCurves) {
            ASSERT_NE(e.curve, nullptr);
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                Pt3D p, d;
                e.curve->CalcOnePoint(2, t, &p, &d);
                EXPECT_LT(c.miss(p), 1e-3)
                    << "at " << t << ": " << p.x << ", " << p.y << ", " << p.z;
                if (c.solid == ball) {
                    // On the great circle across the view.
                    EXPECT_NEAR(dot(p - Pt3D(-2.5, 3, 1.3), view), 0.0, 1e-3);
                }
            }
        }
    }
    // The cone shows two lines, each from the base circle to the apex.
    size_t lines = 0;
    for (SolidEdgeCurve const& e : cone->data.SilCurves) {
        auto* l = dynamic_cast<LineClass*>(e.curve);
        if (!l) continue;
        ++lines;
        const Pt3D a = l->GetPts(0), b = l->GetPts(1);
        const Pt3D top = a.z > b.z ? a : b, low = a.z > b.z ? b : a;
        EXPECT_LT((top - Pt3D(2.5, -3, 2.8)).length(), 1e-3);
        EXPECT_NEAR(low.z, 0.0, 1e-3);
        // Seen edge-on there: the cone's normal along the line is across the view.
        const Pt3D out = Pt3D(low.x - 2.5, low.y + 3, 0).normal();
        const Pt3D normal = Pt3D(out.x * 2.8, out.y * 2.8, 1.4).normal();
        EXPECT_NEAR(dot(normal, view), 0.0, 1e-3);
    }
    EXPECT_EQ(lines, 2u);
}

TEST_F(SolidDisplay, AFaceFeaturesExtentsReachRoundItsWholeBody) {
    // A ball has no edges, and its outline lies flat across the view: only the body tells how
    // deep it is.
    ObliqueView();
    auto* ball = new SphereClass(Pt3D(-2.5, 3, 1.3), 1.3);
    thelist->Insert(ball);
    ball->m_flags.SetSubType(244);
    ball->DisplayMethod(1);
    ball->data.IsoU = ball->data.IsoV = 0;
    ball->CalcDisplayPts(1, 0);
    ASSERT_FALSE(ball->data.SilCurves.empty());
    ball->CalcExtents(17);
    ASSERT_NE(ball->m_extents, nullptr);
    EntExtents const& x = *ball->m_extents;
    Pt3D vlo, vhi;
    DSP_BoxViewExtents(Pt3D(-3.8, 1.7, 0), Pt3D(-1.2, 4.3, 2.6), &vlo, &vhi);
    EXPECT_NEAR(x.viewMax.z - x.viewMin.z, vhi.z - vlo.z, 1e-3);
    EXPECT_NEAR(x.viewMax.x - x.viewMin.x, vhi.x - vlo.x, 1e-3);
}

TEST_F(SolidDisplay, AResolutionOutsideTheLevelsStoresTwo) {
    auto* b = Cube();
    b->SetResolution(9);
    EXPECT_EQ(b->m_flags.resolution, 2);
    EXPECT_EQ(b->data.FacetState, 1);
    b->SetResolution(4);
    EXPECT_EQ(b->m_flags.resolution, 4);
}

} // namespace

namespace {

// The leftmost window column of the segments drawn.
short LeftmostColumn(RecordingOutput const& out) {
    short x = 32767;
    for (auto const& s : out.segments)
        x = std::min({x, s.x1, s.x2});
    return x;
}

} // namespace

// The design explorer's view of a history step: an earlier step is drawn as its edges (all of
// them, even in a shaded mode) where the later instance puts it, and afterwards stands where it
// was; the last step is drawn as usual; the render mode and facet outlines are the repaint's
// again.
TEST_F(SolidDisplay, TheExplorerShowsAnEarlierStepAsItsEdgesWhereItsInstancePutsIt) {
    auto* b = Cube();
    short home = 0;
    {
        RecordingOutput out;
        DrawNow(b);
        ASSERT_FALSE(out.segments.empty());
        home = LeftmostColumn(out);
    }
    short x0 = 0, x1 = 0, y = 0;
    curview->ModToWin(Pt3D(0, 0, 0), &x0, &y);
    curview->ModToWin(Pt3D(200, 0, 0), &x1, &y);

    RenderOptions.renderMode = 3;
    RenderOptions.facetEdges = true;
    {
        // The last step: in a shaded mode its unselected edges are not drawn.
        RecordingOutput out;
        WINDOW_SetCurrentWindow(window_, 0);
        DrawSolidWithDExOpts(b);
        EXPECT_TRUE(out.segments.empty());
    }
    Matrix4 shift;
    shift = shift.translate(200, 0, 0);
    shift.Type(1);
    shift.Origin(Pt3D(200, 0, 0));
    EntData* inst = nullptr;
    ASSERT_EQ(INST_MakePCInstance(b, &inst, shift), 1);
    ASSERT_NE(inst, nullptr);
    thelist->Insert(inst);
    ASSERT_NE(SOLIDU_GetLatestFeatureChild(b), b);
    {
        RecordingOutput out;
        WINDOW_SetCurrentWindow(window_, 0);
        DrawSolidWithDExOpts(b);
        ASSERT_FALSE(out.segments.empty()) << "every edge, in render mode 16";
        EXPECT_NEAR(LeftmostColumn(out) - home, x1 - x0, 1);
    }
    EXPECT_EQ(RenderOptions.renderMode, 3);
    EXPECT_TRUE(RenderOptions.facetEdges);
    EXPECT_EQ(b->data.HistShown, 0);
    EXPECT_EQ(b->data.SavedBody, nullptr);
    RenderOptions.renderMode = 1;
    RecordingOutput out;
    DrawNow(b);
    ASSERT_FALSE(out.segments.empty()) << "its own curves are built again";
    EXPECT_EQ(LeftmostColumn(out), home);
}
