// Fillets and chamfers of a 2-cube's recorded edges: volumes and faces by kind, ids kept across
// the blend, edges found again through their faces, the fallbacks (the scaled model, loosened
// tolerances) and the single report when every method fails.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/spa_transf.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_chamfers.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using gei_test::Edges;
using gei_test::Faces;

// A round of radius r on a right-angled edge takes off a square of side r less the quarter disc it
// keeps, (1 - pi/4) r squared per unit of length. Here that is 0.2146 * 0.04 * 2, about 0.01717,
// so a cube with one such edge rounded has the volume 7.98283.
constexpr double kRoundLoss02 = (1 - kPi / 4) * 0.04 * 2; // radius 0.2 along a 2-long edge

// The cast is unchecked, so the entity held must be a BODY. With nothing held the result is null,
// and callers that expect a body must have made one first.
BODY* BodyOf(EntData* e) {
    return static_cast<BODY*>(GEI_GetEntity(e));
}
double VolumeOf(EntData* e) {
    return gei_test::Volume(BodyOf(e));
}

// The middle is taken between the two end points and not on the curve. It names a straight edge
// well, but on a closed edge both ends are the same point and the result is that point.
SPAposition Mid(EDGE* e) {
    const SPAposition a = e->start_pos(), b = e->end_pos();
    return SPAposition((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}

// The straight edge of the body whose middle is at p (in model space).
EDGE* EdgeAt(BODY* b, SPAposition p) {
    // The first match wins. Nothing checks that the edge is straight, so a curved edge whose end
    // points average to p would be taken as well.
    for (ENTITY* e : Edges(b)) {
        SPAposition m = Mid(static_cast<EDGE*>(e));
        // End points are given in the body's own space, while a moved body may keep its shift in a
        // transform. Without this step the raised cube's top front edge could be compared at (0,
        // -1, 1) and missed at (0, -1, 2).
        if (b->transform()) m = m * *b->transform();
        // The three coordinate differences are summed, so the total and not each one must stay
        // below 1e-6.
        if (std::fabs(m.x() - p.x()) + std::fabs(m.y() - p.y()) + std::fabs(m.z() - p.z()) < 1e-6)
            return static_cast<EDGE*>(e);
    }
    // Null tells the caller that no edge has its middle there. It is also what a wrong test
    // coordinate gives, so check it before taking an id or faces from the result.
    return nullptr;
}

// Most tests here follow one path: Cube makes the parent, Feature links an empty feature to it,
// Record names the edges to blend, and one GEI call makes the result. Volumes and face counts then
// tell whether the right material went, and boxes holds the alerts raised on the way.
class BlendsTest : public CurvesTest {
protected:
    // A solid holding the 2-cube x, y -1 .. 1, z 0 .. 2.
    SolidClass* Cube() {
        // The block is centred on the origin, so it is raised by half its height to put its bottom
        // at z 0.
        BODY* b = gei_test::Block(2, 2, 2);
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(0, 0, 1))).ok());
        return MakeSolid("cube", b);
    }
    // The new feature has no body until a blend or GEI_AssignBody gives it one, which is why tests
    // of a failed blend can expect a null entity. The link to the parent is how the blend reaches
    // the body it works on.
    SolidClass* Feature(unsigned char subtype, EntData* parent) {
        SolidClass* f = MakeSolid("blend");
        // The subtype must suit the function the test calls afterwards: 235 goes with
        // GEI_EdgeFillet2, 210 with GEI_EdgeFillet, 221 with GEI_FaceFillet, 222 with
        // GEI_VertexBlend, 236 with GEI_AdvancedBlends, and 175, 176, 177 and 211 with
        // GEI_CreateChamfer.
        f->m_flags.SetSubType(subtype);
        LINK_AddPCLink(parent, f, LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL);
        return f;
    }
    // A record of the cube's edge with its middle at p.
    void Record(SolidClass* f, EntData* parent, SPAposition p, double v1, double v2 = 0,
                short chain = 0) {
        EDGE* e = EdgeAt(BodyOf(parent), p);
        // A fatal assertion leaves this helper alone. The calling test is marked as failed but
        // runs on without the record, so later failures in the same test may only be its
        // consequence.
        ASSERT_NE(e, nullptr);
        SolidMiscClass r;
        // The edge is stored by its id together with the ids of its two faces. The faces are the
        // second way to the edge when a later body no longer knows the edge's id.
        r.Id = static_cast<int32_t>(GEI_GetId(e));
        long f1 = -1, f2 = -1;
        ASSERT_EQ(FacesFromEdge(e, &f1, &f2), 1);
        // The order in which FacesFromEdge returns the faces is kept, because a chamfer of two
        // distances lays its first distance on the first of them.
        r.N3 = static_cast<int32_t>(f1);
        r.N4 = static_cast<int32_t>(f2);
        r.V1 = v1;
        r.V2 = v2;
        r.F1 = chain;
        f->AddMisc(r);
    }
    // Each constant is the middle of one cube edge. Top front and front right meet top right at
    // the corner (1, -1, 2), while top front shares no vertex with top back or bottom front; the
    // tests choose pairs by this.
    static inline const SPAposition kTopFront{0, -1, 2}, kTopBack{0, 1, 2}, kBottomFront{0, -1, 0},
        kTopRight{1, 0, 2}, kFrontRight{1, -1, 1};
};

// Checks the lookups alone, before any blend is made: an edge from its two faces, then the list of
// edges that BuildEdgeList draws from a feature's records.
TEST_F(BlendsTest, RecordsFindTheirEdgesByIdOrByTheirTwoFaces) {
    SolidClass* cube = Cube();
    BODY* b = BodyOf(cube);
    EDGE* top_front = EdgeAt(b, kTopFront);
    long f1 = 0, f2 = 0;
    ASSERT_EQ(FacesFromEdge(top_front, &f1, &f2), 1);
    EXPECT_EQ(EdgeFromFaces(b, f1, f2), top_front);
    // The two faces may be given in either order and must lead to the same edge.
    EXPECT_EQ(EdgeFromFaces(b, f2, f1), top_front);
    long top = 0, bottom = 0, any = 0;
    ASSERT_EQ(FacesFromEdge(EdgeAt(b, kTopBack), &top, &any), 1);
    ASSERT_EQ(FacesFromEdge(EdgeAt(b, kBottomFront), &bottom, &any), 1);
    const long opposite = (top == f1 || top == f2) ? bottom : top; // shares no edge with the other
    EXPECT_EQ(EdgeFromFaces(b, f1 == opposite ? f2 : f1, opposite == f1 ? f2 : opposite),
              opposite == f1 || opposite == f2 ? top_front : nullptr);
    // 999999 is used throughout as an id that nothing in the body has, so the lookup has one real
    // face and one missing one and must return null.
    EXPECT_EQ(EdgeFromFaces(b, f1, 999999), nullptr);
    // A null edge is an allowed input: the call reports 0 and does not read through it.
    EXPECT_EQ(FacesFromEdge(nullptr, &f1, &f2), 0);

    // A record whose id is gone falls back on its faces; one that finds nothing is skipped; the
    // same edge twice is listed once; the value is the last record's.
    SolidClass* f = Feature(235, cube);
    Record(f, cube, kTopFront, 0.1);
    Record(f, cube, kTopBack, 0.2);
    Record(f, cube, kTopFront, 0.3);
    (*f->MiscAt(static_cast<long>(1))).Id = 999999;
    SolidMiscClass lost;
    lost.Id = 999998;
    lost.V1 = 0.4;
    f->AddMisc(lost);
    ENTITY_LIST edges;
    double value = 0;
    // Four records go in: top front with 0.1, top back with 0.2 and a dead id, top front again
    // with 0.3, and one with neither a known id nor faces and 0.4. Two edges come out, in the
    // order of their first record, and the value is 0.4 although its record found no edge.
    ASSERT_EQ(BuildEdgeList(f, b, edges, value), 1);
    EXPECT_EQ(edges.count(), 2);
    EXPECT_EQ(edges[0], top_front);
    EXPECT_EQ(edges[1], EdgeAt(b, kTopBack));
    EXPECT_DOUBLE_EQ(value, 0.4);

    // A face chamfer lists every edge of each recorded face; a face that is gone ends the walk.
    SolidClass* faces = Feature(211, cube);
    faces->data.S1 = 1;
    SolidMiscClass face;
    // In a face chamfer the record's id is that of a face and not of an edge. Any face of the cube
    // would do here, since each is bounded by four edges.
    face.Id = static_cast<int32_t>(f1);
    faces->AddMisc(face);
    ENTITY_LIST of_face;
    EXPECT_EQ(BuildEdgeList(faces, b, of_face, value), 1);
    EXPECT_EQ(of_face.count(), 4);
    (*faces->MiscAt(static_cast<long>(0))).Id = 999999;
    // The return value alone is checked, because the list still holds what the earlier call put in
    // it.
    EXPECT_EQ(BuildEdgeList(faces, b, of_face, value), 0);
}

TEST_F(BlendsTest, SharedVerticesAreListedOnce) {
    SolidClass* cube = Cube();
    BODY* b = BodyOf(cube);
    // Three edges at the corner (1, -1, 2) and one far from it.
    ENTITY_LIST edges, shared;
    edges.add(EdgeAt(b, kTopFront));
    // One edge has no other to share a vertex with, so the result is null. This is the starting
    // point for the same list once it grows below.
    EXPECT_EQ(SetSharedVertexAttributes(0, edges, -1.0, shared), nullptr);
    edges.add(EdgeAt(b, kTopRight));
    edges.add(EdgeAt(b, kFrontRight));
    edges.add(EdgeAt(b, {0, 1, 0}));
    // Three edges meet at one corner, so three pairs share the same vertex, yet it must be listed
    // once. The bottom back edge, from (-1, 1, 0) to (1, 1, 0), touches none of the others and
    // adds nothing. The return value is the last vertex listed, here also the first.
    ENTITY* last = SetSharedVertexAttributes(0, edges, -1.0, shared);
    ASSERT_EQ(shared.count(), 1);
    EXPECT_EQ(last, shared[0]);
}

// Runs each kind of edge fillet on a fresh cube and compares the volume with the exact loss, or
// with two bounds where the radius varies.
TEST_F(BlendsTest, EdgeFilletsRoundTheRecordedEdgesByTheirKind) {
    struct Case {
        const char* name;
        short option1, method;
        double setback;
        std::vector<std::pair<SPAposition, std::pair<double, double>>> records;
        // Kinds with an exact answer give the same number twice, and the comparison adds a slack
        // of 1e-6 on both sides. Different numbers bracket a result that has no simple formula in
        // this test.
        double low, high; // the volume's bounds
        size_t faces;     // 0: not counted
    };
    // The loss of a radius 0.3 round along the same length is 0.2146 * 0.09 * 2, about 0.03863.
    // Together with the 0.2 round it leaves 7.94420 for the case of two radii.
    const double loss03 = (1 - kPi / 4) * 0.09 * 2;
    // Each round on an edge apart from the others adds one face to the cube's six, hence 7 or 8.
    // Top front and bottom front lie 2 apart on the front face, so their rounds do not meet and
    // the losses simply add up. The radius running from 0.2 to 0.3 must lose more than a constant
    // 0.2 and less than a constant 0.3.
    const Case cases[] = {
        {"one radius", 0, 0, 0, {{kTopFront, {0.2, 0}}}, 8 - kRoundLoss02, 8 - kRoundLoss02, 7},
        {"one record, method 22",
         0,
         22,
         0,
         {{kTopFront, {0.2, 0}}},
         8 - kRoundLoss02,
         8 - kRoundLoss02,
         7},
        {"two radii",
         0,
         22,
         0,
         {{kTopFront, {0.2, 0}}, {kBottomFront, {0.3, 0}}},
         8 - kRoundLoss02 - loss03,
         8 - kRoundLoss02 - loss03,
         8},
        {"equal radii, a setback but no shared vertex",
         0,
         0,
         0.1,
         {{kTopFront, {0.2, 0}}, {kBottomFront, {0.2, 0}}},
         8 - 2 * kRoundLoss02,
         8 - 2 * kRoundLoss02,
         8},
        {"a chain along a reference edge",
         0,
         20,
         0,
         {{kTopFront, {0.2, 0}}},
         8 - kRoundLoss02,
         8 - kRoundLoss02,
         7},
        {"two ends",
         4,
         0,
         0,
         {{kTopFront, {0.2, 0.3}}},
         8 - loss03 - 1e-9,
         8 - kRoundLoss02 + 1e-9,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(235, cube);
        f->data.S1 = c.option1;
        f->data.S4 = c.method;
        f->data.D2 = c.setback;
        for (const auto& [at, radii] : c.records)
            Record(f, cube, at, radii.first, radii.second);
        // A failed assertion prints the first alert's text, which usually says more than the
        // returned 0. The check for an empty list is needed because some failures raise no alert.
        ASSERT_EQ(GEI_EdgeFillet2(f), 1) << (boxes.empty() ? "" : boxes[0].message);
        const double v = VolumeOf(f);
        EXPECT_GE(v, c.low - 1e-6);
        EXPECT_LE(v, c.high + 1e-6);
        if (c.faces) {
            EXPECT_EQ(Faces(BodyOf(f)).size(), c.faces);
        }
        // The blend must work on a body of its own: the parent still has its full 8 after each
        // case.
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

// Ids are what later features hold on to, so a fillet must add one new id and lose none of the old
// face ids.
TEST_F(BlendsTest, AFilletKeepsTheIdsOfWhatItLeaves) {
    SolidClass* cube = Cube();
    BODY* b = BodyOf(cube);
    const std::vector<long> before = gei_test::Ids(Faces(b));
    // This edge lies across the top face from the one being rounded. Its id is taken before the
    // blend and looked up in the blended body at the end.
    const long top_front = GEI_GetId(EdgeAt(b, kTopFront));
    SolidClass* f = Feature(235, cube);
    Record(f, cube, kTopBack, 0.2);
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    const std::vector<long> after = gei_test::Ids(Faces(BodyOf(f)));
    // Six faces of the cube and the round. The counts below build on this: one id of the seven is
    // new, so the other six must be the old ones.
    ASSERT_EQ(after.size(), 7u);
    std::set<long> kept(after.begin(), after.end());
    long fresh = 0;
    for (long id : after) {
        if (std::find(before.begin(), before.end(), id) == before.end()) ++fresh;
    }
    EXPECT_EQ(fresh, 1); // the fillet face
    for (long id : before)
        EXPECT_EQ(kept.count(id), 1u) << id; // the trimmed top and back faces too
    EXPECT_NE(ACISIdToEdge(BodyOf(f), top_front, 0), nullptr);
}

// Replaces the kernel call of the first attempt with one that fails, so that success can come only
// from the fallback.
TEST_F(BlendsTest, AFilletFailingAtFullSizeSucceedsOnTheScaledModel) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(235, cube);
    Record(f, cube, kTopFront, 0.2);
    int calls = 0;
    // The replacement stays in force for whatever runs next and refers to the local counter, so it
    // must be taken out before this test returns.
    GEI_BlendEdgesCall() = [&](const ENTITY_LIST&, double, BODY*&) {
        ++calls;
        return outcome(ALGORITHM_FAILED, "forced");
    };
    // The result is kept and not asserted yet. An assertion failing here would leave the test
    // before the real call is back in place.
    const short ok = GEI_EdgeFillet2(f);
    GEI_BlendEdgesCall() = [](const ENTITY_LIST& e, double r, BODY*& made) {
        return api_blend_edges_copy(e, r, made);
    };
    ASSERT_EQ(ok, 1);
    // The forced failure was met once, so the fallback does not go through this replaceable call
    // again.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(VolumeOf(f), 8 - kRoundLoss02, 1e-6); // full size, the recorded radius
    EXPECT_EQ(Faces(BodyOf(f)).size(), 7u);
    EXPECT_TRUE(boxes.empty());
}

// Each case is a fillet that cannot be made. Besides the one alert, the test checks what a failed
// attempt must put back: the kernel's tolerances, one of its options and the feature's earlier
// body.
TEST_F(BlendsTest, WhenEveryMethodFailsOneAlertAndTheSettingsAsTheyWere) {
    struct Case {
        const char* name;
        short option2, method, interaction;
        double elliptical, setback, radius;
        std::vector<SPAposition> edges;
    };
    // The failures have different causes. A radius or width of 5 finds no room on faces 2 wide,
    // while the hold line case uses a fitting radius of 0.2 but links no curve to the feature.
    const Case cases[] = {
        {"a radius larger than the cube", 0, 0, 1, 0, 0, 5.0, {kTopFront}},
        {"several radii larger than the cube", 0, 22, 0, 0, 0, 5.0, {kTopFront, kBottomFront}},
        {"a hold line", 0, 21, 0, 0, 0, 0.2, {kTopFront}},
        {"a fixed width wider than the cube", 1, 0, 0, 0, 0, 5.0, {kTopFront}},
        {"an elliptical section", 0, 0, 0, 0.5, 0, 0.2, {kTopFront}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one alert of its own, so those of the case before must go
        // first.
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = Feature(235, cube);
        f->data.S2 = c.option2;
        f->data.S3 = c.interaction;
        f->data.S4 = c.method;
        f->data.D2 = c.setback;
        f->data.D3 = c.elliptical;
        for (const SPAposition& p : c.edges)
            Record(f, cube, p, c.radius);
        // The feature's earlier body stays.
        BODY* earlier = gei_test::Block(1, 1, 1);
        GEI_AssignBody(f, earlier, 0);
        // The tolerances are globals of the kernel that the fallback loosens. They are read before
        // the call and compared for equality afterwards, since a value left loosened would affect
        // all later modelling.
        const double resabs = SPAresabs, resfit = SPAresfit;
        // The two receiving variables start at different values, -1 here and -2 below. Were
        // neither filled in, the comparison would fail and not pass by chance.
        int remote = -1;
        ASSERT_TRUE(api_get_int_option("bl_remote_ints", remote).ok());
        EXPECT_EQ(GEI_EdgeFillet2(f), 0);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(double(SPAresabs), resabs);
        EXPECT_EQ(double(SPAresfit), resfit);
        int now = -2;
        ASSERT_TRUE(api_get_int_option("bl_remote_ints", now).ok());
        EXPECT_EQ(now, remote);
        // The earlier body is a unit block. A volume of 1 tells it apart from the cube's 8 and
        // from a partly blended cube.
        EXPECT_NEAR(VolumeOf(f), 1, 1e-9);
    }
}

// Covers the fillet and the chamfer route with the same interruption: both must return 0, stay
// silent and leave the feature without a body.
TEST_F(BlendsTest, AStoppedBlendFailsWithoutAnAlert) {
    for (unsigned char subtype : {235, 211}) {
        SCOPED_TRACE(int(subtype));
        SolidClass* cube = Cube();
        SolidClass* f = Feature(subtype, cube);
        // A value of 5 does not fit a 2-cube, so the blend could not succeed in any case. What the
        // test shows is that the interruption keeps the failure from being reported.
        Record(f, cube, kTopFront, 5.0);
        globals->m_modelerInterrupt = 333; // the user stopped the modeler
        const int made = subtype == 235 ? GEI_EdgeFillet2(f) : GEI_CreateChamfer(f);
        // The flag is global and is cleared before anything is checked, so that neither a failing
        // expectation nor the next round of the loop runs with the modeler still stopped.
        globals->m_modelerInterrupt = 0;
        EXPECT_EQ(made, 0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(GEI_GetEntity(f), nullptr);
    }
}

// The single edge fillet has no records: radius, edge id and face ids sit in the feature's own
// data. A lost edge is replaced by the one its two faces share, but only if those faces settle on
// one edge.
TEST_F(BlendsTest, ASingleEdgeFilletFindsAGoneEdgeThroughItsFaces) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(210, cube);
    EDGE* e = EdgeAt(BodyOf(cube), kTopFront);
    long f1 = 0, f2 = 0;
    ASSERT_EQ(FacesFromEdge(e, &f1, &f2), 1);
    f->data.D1 = 0.2;
    f->data.D5 = 999999; // an id the body no longer has
    // The ids are stored in doubles here. Whole numbers of this size are held exactly, so they
    // compare equal when read back as ids.
    f->data.D6 = f1;
    f->data.D7 = f2;
    ASSERT_EQ(GEI_EdgeFillet(f), 1);
    EXPECT_NEAR(VolumeOf(f), 8 - kRoundLoss02, 1e-6);

    // A half cylinder: its flat and its round face meet at two edges, so neither is taken.
    BODY* half = gei_test::Cylinder(1, 0, 2);
    BODY* cut = gei_test::Block(4, 4, 4);
    // The block is centred, so the shift puts it at y -4 .. 0 and z -1 .. 3, covering the
    // cylinder's whole half with negative y. What remains has a flat face at y 0, bounded by
    // straight edges at x 1 and x -1.
    ASSERT_TRUE(api_apply_transf(cut, translate_transf(SPAvector(0, -2, 1))).ok());
    // The first body is cut from the second, and the result stays in the second, which the solid
    // below then takes over.
    ASSERT_TRUE(api_subtract(cut, half).ok());
    SolidClass* d = MakeSolid("half", half);
    EDGE* line = EdgeAt(BodyOf(d), {1, 0, 1});
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(FacesFromEdge(line, &f1, &f2), 1);
    EXPECT_EQ(CheckEdgeFace(f, BodyOf(d), nullptr), nullptr); // the cube's faces are not there
    f->data.D6 = f1;
    f->data.D7 = f2;
    // With an edge handed in, its own faces are compared with the stored pair. The pair fits two
    // edges of this body, but the one given settles which is meant.
    EXPECT_EQ(CheckEdgeFace(f, BodyOf(d), line), line); // the edge's own faces confirm it
    long g1 = 0, g2 = 0;
    // The opposite straight edge is shown to have the same two faces in the same order, so neither
    // the pair nor its order can tell the edges apart.
    ASSERT_EQ(FacesFromEdge(EdgeAt(BodyOf(d), {-1, 0, 1}), &g1, &g2), 1);
    ASSERT_EQ(g1, f1); // both straight edges join the two faces in one order
    ASSERT_EQ(g2, f2);
    // Without an edge handed in, two edges fit equally well and the answer must be null, not the
    // first one found.
    EXPECT_EQ(CheckEdgeFace(f, BodyOf(d), nullptr), nullptr);
    SolidClass* g = Feature(210, d);
    g->data.D1 = 0.1;
    g->data.D5 = 999999;
    g->data.D6 = f1;
    g->data.D7 = f2;
    // The same doubt met through the whole fillet: with the id gone and the faces matching twice,
    // it gives up without an alert and does not round an edge picked by chance.
    EXPECT_EQ(GEI_EdgeFillet(g), 0);
    EXPECT_TRUE(boxes.empty());
}

// An edge where two faces run smoothly into each other has no corner to blend, so
// GEI_ValidBlendEdge must refuse it as it refuses an unknown id.
TEST_F(BlendsTest, SmoothAndSharpEdges) {
    SolidClass* cube = Cube();
    BODY* b = BodyOf(cube);
    EXPECT_EQ(GEI_ValidBlendEdge(cube, GEI_GetId(EdgeAt(b, kTopFront))), 1);
    EXPECT_EQ(GEI_ValidBlendEdge(cube, 999999), 0);
    SolidClass* f = Feature(235, cube);
    Record(f, cube, kTopFront, 0.2);
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    // The round's tangent edge on the top face is smooth.
    EDGE* tangent = EdgeAt(BodyOf(f), {0, -0.8, 2});
    ASSERT_NE(tangent, nullptr);
    EXPECT_EQ(BlendedEdge(BodyOf(f), tangent), 1);
    EXPECT_EQ(GEI_ValidBlendEdge(f, GEI_GetId(tangent)), 0);

    // A face fillet rounds the four edges of the cube's top face.
    SolidClass* ff = Feature(221, cube);
    long top = 0, front = 0;
    ASSERT_EQ(FacesFromEdge(EdgeAt(b, kTopFront), &top, &front), 1);
    long g1 = 0, g2 = 0;
    ASSERT_EQ(FacesFromEdge(EdgeAt(b, kTopBack), &g1, &g2), 1);
    // FacesFromEdge does not say which face is which. The top is the one that top front and top
    // back have in common, so if the first face of top front is not also on top back, the second
    // must be it.
    if (top != g1 && top != g2) top = front;
    ff->data.RefId1 = static_cast<int32_t>(top);
    ff->data.D1 = 0.2;
    ASSERT_EQ(GEI_FaceFillet(ff), 1) << (boxes.empty() ? "" : boxes[0].message);
    // Four separate rounds would take off 0.0687, but neighbouring ones overlap at the corners and
    // the shared part goes once. The loss therefore lies between three and four single rounds,
    // which puts the volume between 7.9313 and 7.9485.
    EXPECT_LT(VolumeOf(ff), 8 - 3 * kRoundLoss02);
    EXPECT_GT(VolumeOf(ff), 8 - 4 * kRoundLoss02);
    // The face is now gone while everything else is as in the call that worked. The fillet must
    // fail without an alert.
    ff->data.RefId1 = 999999;
    EXPECT_EQ(GEI_FaceFillet(ff), 0);
    EXPECT_TRUE(boxes.empty());
}

// Bevels have flat sides, so each case has an exact volume, worked out from the triangle cut off
// along the 2-long edge.
TEST_F(BlendsTest, ChamfersBevelByTheirKind) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short kind;
        std::vector<std::pair<SPAposition, std::pair<double, double>>> records;
        double volume;
        size_t faces;
    };
    // With a distance d on one face and an angle, the other leg is d tan(angle). For 0.3 and 30
    // degrees the cut is 0.09 * 0.57735, about 0.05196, leaving 7.94804.
    const double tan30 = std::tan(kPi / 6);
    // Distances p and q along an edge of length 2 take off p * q: 0.04 for 0.2 twice, 0.08 for 0.2
    // and 0.4. Two bevels of 0.2 meeting at a corner share a pyramid of 0.2 cubed / 3, about
    // 0.00267, which is added back because it was subtracted twice.
    const Case cases[] = {
        {"equal distance", 211, 0, {{kTopFront, {0.2, 0}}}, 8 - 0.04, 7},
        {"two distances", 211, 20, {{kTopFront, {0.2, 0.4}}}, 7.92, 7},
        {"distance and angle", 175, 0, {{kTopFront, {0.3, 30}}}, 8 - 0.09 * tan30, 7},
        {"45 degrees", 175, 0, {{kTopFront, {0.3, 45}}}, 8 - 0.09, 7},
        {"135 degrees counts as 45", 175, 0, {{kTopFront, {0.3, 135}}}, 8 - 0.09, 7},
        {"a distance constant along the edge", 176, 0, {{kTopFront, {0.2, 0.2}}}, 8 - 0.04, 7},
        {"distances of their own",
         211,
         0,
         {{kTopFront, {0.2, 0}}, {kBottomFront, {0.3, 0}}},
         8 - 0.04 - 0.09,
         8},
        {"edges meeting at a corner",
         211,
         0,
         {{kTopFront, {0.2, 0}}, {kTopRight, {0.2, 0}}},
         8 - 0.08 + 0.2 * 0.2 * 0.2 / 3,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(c.subtype, cube);
        f->data.S2 = c.kind;
        for (const auto& [at, v] : c.records)
            Record(f, cube, at, v.first, v.second);
        ASSERT_EQ(GEI_CreateChamfer(f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
        EXPECT_EQ(Faces(BodyOf(f)).size(), c.faces);
    }
    EXPECT_TRUE(boxes.empty());
}

// Swapping the two distances of a chamfer leaves the volume the same, so the side each one lands
// on has to be seen from a face's area.
TEST_F(BlendsTest, TheFirstRangeLandsOnTheRecordsFirstFaceUnlessFlipped) {
    for (short flip : {0, 1}) {
        SCOPED_TRACE(flip);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(211, cube);
        f->data.S2 = 20;
        Record(f, cube, kTopFront, 0.2, 0.4);
        (*f->MiscAt(static_cast<long>(0))).F2 = flip;
        ASSERT_EQ(GEI_CreateChamfer(f), 1);
        // The face is looked up in the new body by the id the record took from the old one. This
        // works because a trimmed face keeps its id.
        FACE* first = ACISIdToFace(BodyOf(f), (*f->MiscAt(static_cast<long>(0))).N3, 0);
        ASSERT_NE(first, nullptr);
        double area = 0, achieved = 0;
        ASSERT_TRUE(api_ent_area(first, 1e-6, area, achieved).ok());
        // The first face keeps 2 by (2 - its range).
        EXPECT_NEAR(area, 2 * (2 - (flip ? 0.4 : 0.2)), 1e-6);
        // The volume is 8 - 0.2 * 0.4 either way. The area above is what changes, from 3.6
        // unflipped to 3.2 flipped.
        EXPECT_NEAR(VolumeOf(f), 7.92, 1e-6);
    }
}

// A chamfer whose range runs from 0.2 at the edge's start to 0.4 at its end on both faces takes
// off the wedge between: half the range squared, integrated along the edge's 2.
TEST_F(BlendsTest, AChamferWhoseRangeVariesTakesOffTheWedgeBetween) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(176, cube);
    Record(f, cube, kTopFront, 0.2, 0.4);
    ASSERT_EQ(GEI_CreateChamfer(f), 1) << (boxes.empty() ? "" : boxes[0].message);
    // The range at x along the edge is 0.2 + 0.1 x and its square 0.04 + 0.04 x + 0.01 x squared.
    // Integrated from 0 to 2 the three terms give 0.08, 0.08 and 0.02667; half their sum is
    // 0.09333, which leaves 7.90667.
    const double wedge = 0.5 * (0.04 * 2 + 2 * 0.2 * 0.1 * 2 + 0.01 * 8 / 3.0);
    EXPECT_NEAR(VolumeOf(f), 8 - wedge, 1e-6);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
}

// Rounds and chamfers of the top front and top right edges with a setback where they meet
// (parameter value 2 of a fillet, 6 of a chamfer): the corner is cut back by it and covered by a
// patch, so the body is sound and lies between the blends without the setback and those with the
// setback's ball taken out.
TEST_F(BlendsTest, ASetbackCoversTheCornerWhereTheBlendsMeet) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short kind, method;
        double second;
    };
    const Case cases[] = {
        {"rounds", 235, 0, 22, 0},
        {"chamfers of equal distances", 211, 0, 0, 0},
        {"chamfers of two distances", 211, 20, 0, 0.3},
    };
    for (const Case& c : cases) {
        double without = 0;
        // The order matters: the pass with no setback runs first and stores the volume that the
        // pass with 0.6 is compared with.
        for (double setback : {0.0, 0.6}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(setback));
            SolidClass* cube = Cube();
            SolidClass* f = Feature(c.subtype, cube);
            const bool round = c.subtype == 235;
            f->data.S2 = c.kind;
            f->data.S4 = c.method;
            (round ? f->data.D2 : f->data.D6) = setback;
            Record(f, cube, kTopFront, 0.2, c.second);
            Record(f, cube, kTopRight, 0.2, c.second);
            ASSERT_EQ(round ? GEI_EdgeFillet2(f) : GEI_CreateChamfer(f), 1)
                << (boxes.empty() ? "" : boxes[0].message);
            ENTITY_LIST problems;
            // A patch that does not close the gap can still give a plausible volume, so the
            // kernel's own check of the body must find no problem either.
            ASSERT_TRUE(api_check_entity(BodyOf(f), problems).ok());
            EXPECT_EQ(problems.count(), 0);
            if (setback == 0.0) {
                without = VolumeOf(f);
                continue;
            }
            // The margin of 1e-6 makes sure that the setback really removed something and was not
            // ignored.
            EXPECT_LT(VolumeOf(f), without - 1e-6);
            // The cube's corner holds an eighth of a ball of the setback's radius: 4/3 pi s cubed
            // / 8 = pi s cubed / 6, about 0.1131 for 0.6. The setback must cost less than that.
            EXPECT_GT(VolumeOf(f), without - kPi * setback * setback * setback / 6);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// Each case must return 0 and keep the feature's earlier body. The number of alerts is part of the
// table because subtype 177 is turned down silently while the others report once.
TEST_F(BlendsTest, ChamfersThatCannotRunFailWithOneAlert) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short kind;
        bool lose_edges;
        size_t alerts;
    };
    const Case cases[] = {
        {"every recorded edge gone", 175, 0, true, 1},
        {"every recorded edge gone, equal distances", 211, 0, true, 1},
        {"a chamfer wider than the face", 211, 0, false, 1},
        {"a varying chamfer wider than the face", 176, 0, false, 1},
        {"subtype 177", 177, 0, false, 0},
        {"a corner chamfer of one edge", 211, 21, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = Feature(c.subtype, cube);
        f->data.S2 = c.kind;
        // The case's name decides which distance is recorded. Renaming a case so that it gains or
        // loses the word "wider" changes what it tests.
        const bool wide = std::string(c.name).find("wider") != std::string::npos;
        // A distance of 3 is more than the 2 that a cube face offers. For subtype 176 the second
        // value is the range at the other end, for 175 it is an angle in degrees.
        Record(f, cube, kTopFront, wide ? 3.0 : 0.2, c.subtype == 176 ? 0.4 : 30);
        // Both ways to the edge are broken, its id and its two faces. Spoiling the id alone would
        // let the lookup recover through the faces and the chamfer would succeed.
        if (c.lose_edges) {
            (*f->MiscAt(static_cast<long>(0))).Id = 999999;
            (*f->MiscAt(static_cast<long>(0))).N3 = (*f->MiscAt(static_cast<long>(0))).N4 = 999998;
        }
        GEI_AssignBody(f, gei_test::Block(1, 1, 1), 0);
        EXPECT_EQ(GEI_CreateChamfer(f), 0);
        EXPECT_EQ(boxes.size(), c.alerts);
        EXPECT_NEAR(VolumeOf(f), 1, 1e-9);
    }
}

// This kind does not bevel the edges themselves: it cuts one plane through points set off along
// them from their common vertex.
TEST_F(BlendsTest, ACornerChamferCutsOffTheCornerWhereTheEdgesMeet) {
    struct Case {
        const char* name;
        std::vector<SPAposition> edges;
        short made;
        double volume;
    };
    // Points 0.5 along three perpendicular edges cut off a tetrahedron of 0.5 cubed / 6, about
    // 0.02083, leaving 7.97917.
    const double tetrahedron = 0.5 * 0.5 * 0.5 / 6;
    const Case cases[] = {
        {"three edges", {kTopFront, kTopRight, kFrontRight}, 1, 8 - tetrahedron},
        // An edge away from the corner adds no point to the cut.
        {"and one elsewhere", {kTopFront, kTopRight, {0, 1, 0}, kFrontRight}, 1, 8 - tetrahedron},
        {"two edges give no plane", {kTopFront, kTopRight}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = Feature(211, cube);
        f->data.S2 = 21;
        f->data.D1 = 0.5;
        for (const SPAposition& p : c.edges)
            Record(f, cube, p, 0.5);
        GEI_AssignBody(f, gei_test::Block(1, 1, 1), 0);
        ASSERT_EQ(GEI_CreateChamfer(f), c.made) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
        // A cut that was made raises no alert and one that was not raises one. In the failing case
        // the volume of 1 checked above is that of the unit block assigned before the call.
        EXPECT_EQ(boxes.size(), c.made ? 0u : 1u);
        if (c.made) {
            // The corner's triangle is the one added face; the three faces around it are trimmed
            // but not split.
            EXPECT_EQ(Faces(BodyOf(f)).size(), 7u);
        }
    }
}

} // namespace

#include "model/modeler/gei_blends_holdline.h"

namespace {

// A round of radius running linearly from a to b along a 2-long right-angled edge takes off
// (1 - pi/4) times the integral of r squared.
double linear_round_loss(double a, double b) {
    // With r = a + (b - a) x / 2 for x from 0 to 2, the integral of r squared is 2 (a a + a b + b
    // b) / 3. For a = b = 0.2 it gives 0.08 and a loss of 0.01717, the same as kRoundLoss02.
    return (1 - kPi / 4) * 2 * (a * a + a * b + b * b) / 3;
}

// The radius is not given but follows from a curve on the top face that the round must touch. The
// samples are checked first and then the fillet made from them.
TEST_F(BlendsTest, AHoldLineFilletMeetsTheTopAlongTheCurve) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(235, cube);
    f->data.S4 = 21;
    Record(f, cube, kTopFront, 0.2);
    // On the top, 0.2333 in from the front edge at x = -1 and 0.3667 at x = 1.
    LineClass* hold = Line(Pt3D(-1.5, -0.8, 2), Pt3D(1.5, -0.6, 2));
    LINK_AddPCLink(hold, f, LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL);

    std::vector<Pt3D> at;
    std::vector<double> radii;
    ASSERT_EQ(HoldLineSamples(f, hold, cube, BodyOf(cube), at, radii), 1);
    // An open edge is sampled at both ends, which makes 21 points for 20 steps.
    ASSERT_EQ(at.size(), 21u);
    for (size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(i);
        // On a right angle a round touches each face at its radius from the edge. The front edge
        // is at y -1, so the radius at a sample is the line's y there plus 1: at x 0, y is -0.7
        // and the radius 0.3.
        const double y = -0.8 + (at[i].x + 1.5) / 3 * 0.2;
        EXPECT_NEAR(radii[i], y + 1, 0.01);
    }

    ASSERT_EQ(GEI_EdgeFillet2(f), 1) << (boxes.empty() ? "" : boxes[0].message);
    // The radius runs from 0.7 / 3 to 1.1 / 3, which gives a loss of about 0.03926. The margin of
    // 2e-3 is about a twentieth of that, far wider than for the constant rounds, since the radius
    // comes from samples.
    EXPECT_NEAR(VolumeOf(f), 8 - linear_round_loss(0.7 / 3, 1.1 / 3), 2e-3);
    EXPECT_EQ(Faces(BodyOf(f)).size(), 7u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BlendsTest, AHoldLineOnAClosedEdgeTakesTwentySamples) {
    SolidClass* cyl = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    SolidClass* f = Feature(235, cyl);
    f->data.S4 = 21;
    EDGE* rim = nullptr;
    // The cylinder has a rim at each end. The top one is told by the height of its start point,
    // and an edge without a curve is passed over as it has nothing to sample.
    for (ENTITY* e : Edges(BodyOf(cyl)))
        if (std::fabs(static_cast<EDGE*>(e)->start_pos().z() - 2) < 1e-9 &&
            static_cast<EDGE*>(e)->geometry())
            rim = static_cast<EDGE*>(e);
    ASSERT_NE(rim, nullptr);
    SolidMiscClass r;
    r.Id = static_cast<int32_t>(GEI_GetId(rim));
    f->AddMisc(r);
    // The circle lies on the top face 0.3 inside the rim of radius 1. Top and wall meet at a right
    // angle, so each section must find a radius of 0.3.
    CircleClass* hold = Arc(Pt3D(0, 0, 2), 0.7, 0, 360);
    std::vector<Pt3D> at;
    std::vector<double> radii;
    ASSERT_EQ(HoldLineSamples(f, hold, cyl, BodyOf(cyl), at, radii), 1);
    EXPECT_EQ(at.size(), 20u) << "the closing sample is the first again";
    for (double radius : radii)
        EXPECT_NEAR(radius, 0.3, 0.01);
}

TEST_F(BlendsTest, AHoldLineThatNoSectionMeetsFailsBothPassesWithOneAlert) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(235, cube);
    f->data.S4 = 21;
    Record(f, cube, kTopFront, 0.2);
    // The edge runs along x, so its section planes stand at x between -1 and 1. The line stays at
    // x 5 and crosses none of them.
    LineClass* away = Line(Pt3D(5, -0.8, 2), Pt3D(5, 0.8, 2)); // beside every section plane
    LINK_AddPCLink(away, f, LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL);
    std::vector<Pt3D> at;
    std::vector<double> radii;
    // Finding no point is not an error at this stage: the sampler returns 1 with empty lists. It
    // is the fillet built on them that must fail.
    ASSERT_EQ(HoldLineSamples(f, away, cube, BodyOf(cube), at, radii), 1);
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(GEI_EdgeFillet2(f), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(f), nullptr);
}

// The recorded value is the straight distance between the round's two lines of contact, and the
// radius has to be worked out from the angle between the faces.
TEST_F(BlendsTest, AFixedWidthFilletHasTheChordOfItsWidth) {
    struct Case {
        const char* name;
        std::vector<SPAposition> edges;
        double low, high;
        size_t faces;
    };
    const Case cases[] = {
        {"one edge", {kTopFront}, 8 - kRoundLoss02, 8 - kRoundLoss02, 7},
        // Two edges meeting at a corner are rounded together, with the corner's patch.
        {"two edges meeting",
         {kTopFront, kTopRight},
         8 - 2 * kRoundLoss02 - 0.01,
         8 - 2 * kRoundLoss02 + 0.01,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(235, cube);
        f->data.S2 = 1;
        // The contact lines lie r from the edge on two perpendicular faces, so the chord is r sqrt
        // 2. A width of 0.28284 thus gives a radius of 0.2 and the loss of the plain round.
        for (const SPAposition& p : c.edges)
            Record(f, cube, p, 0.2 * std::sqrt(2.0)); // on a right angle r = w / sqrt 2
        ASSERT_EQ(GEI_EdgeFillet2(f), 1) << (boxes.empty() ? "" : boxes[0].message);
        const double v = VolumeOf(f);
        EXPECT_GE(v, c.low - 1e-6);
        EXPECT_LE(v, c.high + 1e-6);
        EXPECT_EQ(Faces(BodyOf(f)).size(), c.faces);
    }
    EXPECT_TRUE(boxes.empty());
}

} // namespace

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/options.h"
#include "model/modeler/gei_blends_advanced.h"

namespace {

// Adds radius points to the cube, feature and edge helpers it inherits. Points and edge records
// use the same class but fill it differently, so a feature that expects one cannot read the other.
class AdvancedBlendsTest : public BlendsTest {
protected:
    // A radius point: its 1-based number, the edge with its middle at p, the radius and the
    // fraction along that edge.
    void Point(SolidClass* f, EntData* parent, long number, SPAposition p, double r, double t) {
        EDGE* e = EdgeAt(BodyOf(parent), p);
        // As in Record, failing here ends the helper and not the test, which then runs with a
        // point too few.
        ASSERT_NE(e, nullptr);
        SolidMiscClass m;
        // The id holds the point's number and not an edge's id, which goes into a field of its
        // own. Several points can therefore sit on the same edge.
        m.Id = number;
        m.N1 = static_cast<int32_t>(GEI_GetId(e));
        m.V1 = r;
        m.V2 = t;
        f->AddMisc(m);
    }
};

TEST_F(AdvancedBlendsTest, VariableRadiiRunThroughTheirPoints) {
    struct Case {
        const char* name;
        std::vector<std::tuple<SPAposition, double, double>> points;
        size_t faces;
    };
    // The radii stay between 0.15 and 0.25 and the fractions run evenly from 0 to 1, so the only
    // unusual thing about this case is the number of points.
    std::vector<std::tuple<SPAposition, double, double>> many;
    for (int i = 0; i <= 24; ++i) // more points than the old fixed arrays held
        many.emplace_back(kTopFront, 0.2 + 0.05 * std::sin(i), i / 24.0);
    const Case cases[] = {
        {"three points on one edge",
         {{kTopFront, 0.1, 0.0}, {kTopFront, 0.4, 0.5}, {kTopFront, 0.2, 1.0}},
         7},
        {"points on two edges of a chain", {{kTopFront, 0.1, 0.5}, {kTopRight, 0.2, 0.5}}, 8},
        {"twenty-five points", many, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(236, cube);
        f->data.S1 = 3;
        f->data.S4 = 1; // the picked edges alone
        // Counts the points from 1, in the order in which the table lists them.
        long n = 0;
        for (const auto& [at, r, t] : c.points)
            Point(f, cube, ++n, at, r, t);
        ASSERT_EQ(GEI_AdvancedBlends(f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_EQ(Faces(BodyOf(f)).size(), c.faces);
        ENTITY_LIST problems;
        ASSERT_TRUE(api_check_entity(BodyOf(f), problems).ok());
        EXPECT_EQ(problems.count(), 0);
        // This guards against a fillet that returns 1 without removing anything. Even a constant
        // 0.1, the smallest radius of the first two cases, would take 0.0043 off one edge, well
        // over the 0.001 asked for.
        EXPECT_LT(VolumeOf(f), 8 - 1e-3);
    }
    EXPECT_TRUE(boxes.empty());
}

// The curve's x runs along the edge and its y is the radius: 0.1 at one end, 0.3 at the other.
TEST_F(AdvancedBlendsTest, ARadiusFromACurveRunsAsTheCurveRises) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(236, cube);
    f->data.S1 = 6;
    f->data.RefId1 = static_cast<int32_t>(GEI_GetId(EdgeAt(BodyOf(cube), kTopFront)));
    LineClass* rising = Line(Pt3D(0, 0.1, 0), Pt3D(1, 0.3, 0));
    ASSERT_EQ(LINK_AddPCLink(rising, f, LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(GEI_AdvancedBlends(f), 1) << (boxes.empty() ? "" : boxes[0].message);
    EXPECT_EQ(Faces(BodyOf(f)).size(), 7u);
    // The loss of a constant round brackets the varying one: 0.00429 for 0.1 and 0.03863 for 0.3.
    // The margins of 1e-4 keep the result off both ends, so a curve read at one end only would be
    // caught.
    auto loss = [](double r) { return (1 - kPi / 4) * r * r * 2; };
    EXPECT_LT(VolumeOf(f), 8 - loss(0.1) - 1e-4);
    EXPECT_GT(VolumeOf(f), 8 - loss(0.3) + 1e-4);
    EXPECT_TRUE(boxes.empty());
    // A curve that dips to no radius gives no law: nothing is made, quietly.
    SolidClass* g = Feature(236, cube);
    g->data.S1 = 6;
    g->data.RefId1 = f->data.RefId1;
    // This line falls from 0.1 to -0.1 and passes zero halfway along the edge, beyond which there
    // is no radius to use.
    ASSERT_EQ(LINK_AddPCLink(Line(Pt3D(0, 0.1, 0), Pt3D(1, -0.1, 0)), g, LINK_SOLID_FILLET, 0,
                             LINK_CLASS_NORMAL),
              1);
    EXPECT_EQ(GEI_AdvancedBlends(g), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AdvancedBlendsTest, AdvancedBlendsThatCannotBeMadeFailWithOneAlert) {
    struct Case {
        const char* name;
        short mode;
        bool lose_edge;
        size_t alerts;
    };
    // The silent cases are told from the reported ones by the table. Each feature gets the same
    // two valid radius points, so the mode or the lost edge is what makes it fail.
    const Case cases[] = {
        {"a radius point whose edge is gone", 3, true, 1},
        {"a radius from a curve that is missing", 6, false, 0},
        {"between two faces", 2, false, 1},
        {"mode 4", 4, false, 0},
        {"mode 5", 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = Feature(236, cube);
        f->data.S1 = c.mode;
        Point(f, cube, 1, kTopFront, 0.1, 0.0);
        Point(f, cube, 2, kTopFront, 0.3, 1.0);
        // One of the two points loses its edge while the other stays valid. The whole blend must
        // fail; a round through the remaining point alone would not be what was asked for.
        if (c.lose_edge) (*f->MiscAt(static_cast<long>(1))).N1 = 999999;
        GEI_AssignBody(f, gei_test::Block(1, 1, 1), 0);
        // Read before the call for the same reason as in the fillets: a failed attempt must leave
        // the kernel's tolerances exactly as it found them.
        const double resabs = SPAresabs, resfit = SPAresfit;
        EXPECT_EQ(GEI_AdvancedBlends(f), 0);
        EXPECT_EQ(boxes.size(), c.alerts);
        EXPECT_EQ(double(SPAresabs), resabs);
        EXPECT_EQ(double(SPAresfit), resfit);
        EXPECT_NEAR(VolumeOf(f), 1, 1e-9) << "the earlier body stays";
    }
}

TEST_F(AdvancedBlendsTest, ChamfersByWidthAndThroughPoints) {
    struct Case {
        const char* name;
        short kind;
        bool points;
        double value; // the width, or the distance at both points
        int made;
        double volume;
    };
    // A fixed width is turned into distances and the equal points into one constant distance, so
    // both end as the plain bevel of 0.2 with the volume 7.96. Points with different distances
    // make nothing, and the unit block's volume of 1 remains.
    const Case cases[] = {
        // On a right angle the chord w is d sqrt 2.
        {"a fixed width", 51, false, 0.2 * std::sqrt(2.0), 1, 8 - 0.04},
        {"the same distance through two points", 22, true, 0.2, 1, 8 - 0.04},
        {"distances that vary through the points", 22, true, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = Feature(211, cube);
        f->data.S2 = c.kind;
        f->data.S4 = 1;
        if (c.points) {
            // A negative value in the table means that the two points differ, 0.1 at the start and
            // 0.3 at the end. A positive value is used for both.
            Point(f, cube, 1, kTopFront, c.value > 0 ? c.value : 0.1, 0.0);
            Point(f, cube, 2, kTopFront, c.value > 0 ? c.value : 0.3, 1.0);
        } else {
            Record(f, cube, kTopFront, c.value);
            f->data.D1 = c.value;
        }
        GEI_AssignBody(f, gei_test::Block(1, 1, 1), 0);
        EXPECT_EQ(GEI_CreateChamfer(f), c.made) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_EQ(boxes.size(), c.made ? 0u : 1u);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
        if (c.made) {
            EXPECT_EQ(Faces(BodyOf(f)).size(), 7u);
        }
    }
}

// A vertex blend where the top front and top right edges meet: the corner is cut back to the
// setback and covered, whatever the bulge; the body is sound and loses less than the ball's
// eighth. Edges that meet nowhere, or no setback, fail with one alert and leave no body.
TEST_F(AdvancedBlendsTest, AVertexBlendCoversTheCornerWhereTheEdgesMeet) {
    struct Case {
        const char* name;
        double setback, bulge;
        SPAposition second;
        short made;
    };
    const Case cases[] = {
        {"bulge 2.5", 0.5, 2.5, kTopRight, 1},
        {"bulge -1", 0.5, -1.0, kTopRight, 1},
        {"edges meeting nowhere", 0.5, 1.0, kBottomFront, 0},
        {"no setback", 0.0, 1.0, kTopRight, 0},
    };
    // An eighth of a ball of radius 0.5, about 0.06545. It belongs to the setback of the cases
    // that succeed, so changing their setback means changing this too.
    const double octant = kPi * 0.125 / 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = Feature(222, cube);
        f->data.D1 = c.setback;
        f->data.D2 = c.bulge;
        Record(f, cube, kTopFront, 0.1);
        Record(f, cube, c.second, 0.1);
        EXPECT_EQ(GEI_VertexBlend(f), c.made);
        EXPECT_EQ(boxes.size(), c.made ? 0u : 1u);
        if (!c.made) {
            // The feature had no body before the call and must not be left with an unfinished one.
            EXPECT_EQ(GEI_GetEntity(f), nullptr);
            continue;
        }
        ENTITY_LIST problems;
        ASSERT_TRUE(api_check_entity(BodyOf(f), problems).ok());
        EXPECT_EQ(problems.count(), 0);
        // The volume is held between 7.93455 and 8 and not to one number, because the two bulges
        // shape the patch differently.
        EXPECT_LT(VolumeOf(f), 8);
        EXPECT_GT(VolumeOf(f), 8 - octant);
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
    }
}

// The list gives an edge together with those that continue it smoothly. On a cube each neighbour
// turns a corner, so the edge is alone in its chain.
TEST_F(AdvancedBlendsTest, SmoothEdgesListTheIdsOfTheTangentChain) {
    SolidClass* cube = Cube();
    const long edge = GEI_GetId(EdgeAt(BodyOf(cube), kTopFront));
    // The element size must match the 32-bit ids that the call stores, since Data gives back an
    // untyped pointer that is read as int32_t below.
    auto* ids = new kvoList(sizeof(int32_t), 10);
    // A box edge has no tangent neighbour.
    ASSERT_EQ(GEI_GetSmoothEdges(static_cast<SolidClass*>(cube), 0, edge, ids), 1);
    ASSERT_EQ(ids->Qty(), 1);
    EXPECT_EQ(*static_cast<int32_t*>(ids->Data(0)), edge);
    EXPECT_EQ(GEI_GetSmoothEdges(static_cast<SolidClass*>(cube), 0, 999999, ids), 0);
    // The list may be left out by a caller who only wants to know whether the edge exists; the
    // call still reports success.
    EXPECT_EQ(GEI_GetSmoothEdges(static_cast<SolidClass*>(cube), 0, edge, nullptr), 1);
    delete ids;
}

// Marks are put on all edges of a bare body. Taking them off one edge must leave the others
// marked, and taking them off the body must reach every edge.
TEST_F(AdvancedBlendsTest, RemoveAttTakesTheBlendMarksOff) {
    BODY* cube = gei_test::Block(2, 2, 2);
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(cube, edges).ok());
    // This call only attaches the rounds to the edges as attributes and does not yet change the
    // body's shape, so the same edge pointers stay good for the checks.
    ASSERT_TRUE(api_set_const_rounds(edges, 0.1).ok());
    RemoveAtt(static_cast<EDGE*>(edges[0]));
    EXPECT_FALSE(blend_marked(static_cast<EDGE*>(edges[0])));
    EXPECT_TRUE(blend_marked(static_cast<EDGE*>(edges[1]))) << "only the entity's own";
    RemoveAtt(cube);
    for (int i = 0; i < edges.count(); ++i)
        EXPECT_FALSE(blend_marked(static_cast<EDGE*>(edges[i])));
    // No entity of the model took this body over, so the test has to delete it.
    api_del_entity(cube);
}

TEST_F(AdvancedBlendsTest, AnEdgeOffsetOnItsFaceRunsBesideItAtTheDistance) {
    SolidClass* cube = Cube();
    const long edge = GEI_GetId(EdgeAt(BodyOf(cube), kTopFront));
    CurveClass* curve = nullptr;
    // The curve comes back through the pointer and belongs to the caller, who must give it to
    // GEI_DeleteCurveEntity.
    ASSERT_EQ(GEI_OffsetEdgeOnSurface(cube, edge, 0.1, &curve), 1);
    ASSERT_NE(curve, nullptr);
    // On the top face (y -0.9) or the front face (z 1.9), along the whole edge.
    for (double t : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        const Pt3D p = curve->CalcOnePoint(t);
        // The curve may run along the edge in either direction, so the size of x is compared: 1 at
        // both ends and 0 in the middle.
        EXPECT_NEAR(std::fabs(p.x), t == 0.5 ? 0.0 : 1.0, 1e-3);
        const bool onTop = std::fabs(p.z - 2) < 1e-6 && std::fabs(p.y + 0.9) < 1e-3;
        const bool onFront = std::fabs(p.y + 1) < 1e-6 && std::fabs(p.z - 1.9) < 1e-3;
        EXPECT_TRUE(onTop || onFront) << p.x << " " << p.y << " " << p.z;
    }
    GEI_DeleteCurveEntity(curve);
    EXPECT_EQ(Faces(BodyOf(cube)).size(), 6u) << "the cube is as it was";

    // Further than the face reaches, or no such edge: nothing.
    curve = reinterpret_cast<CurveClass*>(1);
    // The faces beside the edge reach 2 from it, so a curve 3 away would lie off both.
    EXPECT_EQ(GEI_OffsetEdgeOnSurface(cube, edge, 3, &curve), 0);
    EXPECT_EQ(curve, nullptr);
    curve = reinterpret_cast<CurveClass*>(1);
    EXPECT_EQ(GEI_OffsetEdgeOnSurface(cube, 999999, 0.1, &curve), 0);
    EXPECT_EQ(curve, nullptr);
}

} // namespace

#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/face_geometry.h"
#include "model/surfaces/ssurf.h"

namespace {

// Blends between surfaces need sheets as parents and not a solid. Each is cut from a cube face, so
// the sizes and expected areas stay easy to work out.
class SheetBlendTest : public BlendsTest {
protected:
    // A surface entity holding a sheet of the cube face with its centre at p.
    ASurfClass* Sheet(SolidClass* cube, SPAposition p) {
        FACE* face = nullptr;
        for (ENTITY* f : Faces(BodyOf(cube))) {
            SPAposition foot, at;
            SPApar_pos uv;
            double d = 1;
            // The centre of a face lies on that face alone, so a distance of nearly zero picks it
            // out. The call's success is tested first, as the distance means nothing without it.
            if (api_face_closest_point(static_cast<FACE*>(f), p, foot, d, uv).ok() && d < 1e-9)
                face = static_cast<FACE*>(f);
        }
        EXPECT_NE(face, nullptr);
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_sheet_from_ff(1, &face, sheet).ok());
        auto* s = Make<ASurfClass>();
        GEI_AssignBody(s, sheet, 0);
        return s;
    }
};

// Runs one surface entity through three regenerations in turn: the round alone, the whole blended
// body, then a radius that fails. The last one relies on the body that the second left behind.
TEST_F(SheetBlendTest, TwoSheetsGetTheRoundBetweenThemAndTheFacePairRouteReportsOnce) {
    SolidClass* cube = Cube();
    ASurfClass* top = Sheet(cube, SPAposition(0, 0, 2));
    ASurfClass* front = Sheet(cube, SPAposition(0, -1, 1));
    auto* fillet = Make<ASurfClass>();
    fillet->m_constructDoubles[0] = 0.2;
    LINK_AddPCLink(top, fillet, LINK_FILLET_SURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(front, fillet, LINK_FILLET_SURF, 0, LINK_CLASS_NORMAL);
    const double resabs = SPAresabs, resfit = SPAresfit;

    // The sheets united and the edge where they meet rounded: the surface holds the round alone.
    ASSERT_EQ(SURFU_RegenFillet(fillet), 1);
    EXPECT_TRUE(boxes.empty());
    ENTITY* sheet = GEI_GetEntity(fillet);
    ASSERT_NE(sheet, nullptr);
    const std::vector<ENTITY*> faces = Faces(BodyOf(fillet));
    ASSERT_EQ(faces.size(), 1u);
    double area = 0, achieved = 0;
    ASSERT_TRUE(api_ent_area(faces[0], 1e-6, area, achieved).ok());
    EXPECT_NEAR(area, 2 * kPi / 2 * 0.2, 1e-4) << "a quarter cylinder of radius 0.2, 2 long";
    EXPECT_NEAR(VolumeOf(top), 0, 1e-9) << "the inputs are left as they were";

    // The whole blended body: the round between the two faces (the ball inside the edge, the
    // second attempt's side), the faces cut back to it.
    fillet->m_s1 = 1;
    ASSERT_EQ(SURFU_RegenFillet(fillet), 1) << (boxes.empty() ? "" : boxes[0].message);
    EXPECT_TRUE(boxes.empty());
    const std::vector<ENTITY*> whole = Faces(BodyOf(fillet));
    ASSERT_EQ(whole.size(), 3u);
    ASSERT_TRUE(api_ent_area(BodyOf(fillet), 1e-6, area, achieved).ok());
    // Each 2 by 2 sheet loses a strip 0.2 wide and keeps 3.6. With the quarter cylinder's 0.62832
    // the sum is 7.82832.
    EXPECT_NEAR(area, 2 * (4 - 0.2 * 2) + kPi / 2 * 0.2 * 2, 1e-4);
    EXPECT_EQ(double(SPAresabs), resabs);
    EXPECT_EQ(double(SPAresfit), resfit);

    // A radius whose ball touches the faces nowhere: both attempts fail, one alert, the surface
    // keeps its body and the tolerances are as they were.
    sheet = GEI_GetEntity(fillet);
    fillet->m_constructDoubles[0] = 5;
    EXPECT_EQ(SURFU_RegenFillet(fillet), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(fillet), sheet) << "the surface keeps what it had";
    EXPECT_EQ(double(SPAresabs), resabs);
    EXPECT_EQ(double(SPAresfit), resfit);
    // A surface with nothing linked to it has no faces to round and must return 0 without reaching
    // for a parent.
    EXPECT_EQ(SURFU_RegenFillet(Make<ASurfClass>()), 0) << "without parents";
}

// A sheet and a solid's face with a gap between them: no union makes an edge to round, so the
// face pair is rounded; the solid gives only its picked face.
TEST_F(SheetBlendTest, FacesApartAreRoundedAcrossTheGap) {
    SolidClass* cube = Cube();
    ASurfClass* top = Sheet(cube, SPAposition(0, 0, 2));
    // A block whose face x = -1.5 (z 2.5 .. 4.5) faces the top across the gap.
    BODY* b = gei_test::Block(1, 2, 2);
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(-2, 0, 3.5))).ok());
    SolidClass* wall = MakeSolid("wall", b);
    // The wall is a solid with six faces, so the one to round against must be named by its id. It
    // is found by its centre, as in Sheet.
    long wallFace = -1;
    for (ENTITY* f : Faces(b)) {
        SPAposition foot;
        SPApar_pos uv;
        double d = 1;
        if (api_face_closest_point(static_cast<FACE*>(f), SPAposition(-1.5, 0, 3.5), foot, d, uv)
                .ok() &&
            d < 1e-9)
            wallFace = GEI_GetId(f);
    }
    ASSERT_NE(wallFace, -1);
    struct Case {
        const char* name;
        short mode;
        size_t faces;
        double area;
    };
    // A ball of radius 1 touching z 2 and x -1.5 has its centre at x -0.5, z 3. The quarter
    // cylinder between has the area pi / 2 * 2 = pi. The top is cut back to x -0.5 .. 1 and the
    // wall to z 3 .. 4.5, each 1.5 by 2, so the whole body has 6 + pi, about 9.14159.
    const Case cases[] = {{"the round alone", 0, 1, kPi},
                          {"the whole blended body", 1, 3, 2 * 1.5 * 2 + kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fillet = Make<ASurfClass>();
        fillet->m_constructDoubles[0] = 1;
        fillet->m_constructDoubles[3] = double(wallFace);
        fillet->m_s1 = c.mode;
        const Pt3D near[2] = {{-1.2, 0, 2.2}, {-0.8, 0, 2.8}};
        fillet->AssignPts(near, 2);
        LINK_AddPCLink(top, fillet, LINK_FILLET_SURF, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(wall, fillet, LINK_FILLET_SURF, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(SURFU_RegenFillet(fillet), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_EQ(Faces(BodyOf(fillet)).size(), c.faces);
        double area = 0, achieved = 0;
        ASSERT_TRUE(api_ent_area(BodyOf(fillet), 1e-6, area, achieved).ok());
        EXPECT_NEAR(area, c.area, 1e-4);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Faces(BodyOf(wall)).size(), 6u) << "the inputs are left as they were";

    // The advanced blend between two faces (mode 2) of a surface and the same wall as a surface:
    // no union edge to round, so the picked faces are rounded.
    FACE* face = ACISIdToFace(b, wallFace, 0);
    BODY* wallSheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &face, wallSheet).ok());
    auto* wallSurface = Make<ASurfClass>();
    GEI_AssignBody(wallSurface, wallSheet, 0);
    // Feature links a single parent, but this blend has two surfaces as parents, so the solid is
    // set up by hand and linked to both.
    SolidClass* blend = MakeSolid("between");
    blend->m_flags.SetSubType(236);
    blend->data.S1 = 2;
    blend->data.D1 = 1;
    blend->data.RefId1 = static_cast<int32_t>(GEI_GetId(Faces(BodyOf(top))[0]));
    // The id is taken from the sheet's own face and not from wallFace, because the lookup goes
    // through the parent's body, which is now the sheet.
    blend->data.RefId2 = static_cast<int32_t>(GEI_GetId(Faces(wallSheet)[0]));
    const Pt3D near = {-1, 0, 2.5};
    blend->AssignPts(&near, 1);
    LINK_AddPCLink(top, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(wallSurface, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(GEI_AdvancedBlends(blend), 1) << (boxes.empty() ? "" : boxes[0].message);
    EXPECT_EQ(Faces(BodyOf(blend)).size(), 3u);
    double area = 0, achieved = 0;
    ASSERT_TRUE(api_ent_area(BodyOf(blend), 1e-6, area, achieved).ok());
    // The same two faces and radius as in the second case above, so the area must agree although
    // another function made the blend.
    EXPECT_NEAR(area, 2 * 1.5 * 2 + kPi, 1e-4);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
