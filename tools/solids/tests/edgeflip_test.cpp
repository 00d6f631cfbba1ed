// Edge-flip resolution: picked edges around a face come out running head to tail, closed edges
// never conflict, a face stands for its edges, and a face whose two edges meet at both ends
// logs the failed check and goes on.

#include "tools/solids/solidedgeflip.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/topology.h"
#include "interaction/selection/entsel.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_values.h"
#include "model/modeler/tests/gei_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Puts a selection manager of its own in gSelect for the length of a test and fills its records by
// hand, so the flip resolution can be tested without a drawing or the picking tools.
class EdgeFlip : public gei_test::GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        saved_ = gSelect;
        gSelect = &select_;
        // Remembered so that TearDown can hand the manager back its own block once the test's
        // vector has stood in for it.
        ownRecords_ = select_.records;
    }
    // The picks are freed first, then the manager gets its own block back and gSelect its old
    // value, all before the modeler fixture goes down. If records still pointed into the vector,
    // the manager would try to free memory that the vector owns.
    void TearDown() override {
        for (SelectInfoStruct& r : records_)
            ENTSEL_FreeRecord(&r);
        // The manager frees its own block, which the picks stood in for.
        select_.records = ownRecords_;
        select_.count = 0;
        gSelect = saved_;
        GeiTest::TearDown();
    }

    // The selection manager's records: one pick per (kind, id), all on solid.
    void Pick(SolidClass* solid, std::vector<std::pair<unsigned char, long>> const& picks) {
        // The vector gets its full size before any record is filled, so the address of each
        // element stays the same throughout the loop and can be given to the selection.
        records_.assign(picks.size(), SelectInfoStruct{});
        for (size_t i = 0; i < picks.size(); ++i) {
            ASSERT_TRUE(ENTSEL_NewRecord(&records_[i]));
            ENTSEL_AddPId(&records_[i], solid, picks[i].second, Pt3D(), nullptr, picks[i].first);
        }
        select_.records = records_.data();
        select_.count = static_cast<int32_t>(records_.size());
    }

    // A one-face sheet bounded by the edges, each taken as it runs.
    SolidClass* Sheet(std::vector<EDGE*> edges) {
        // Three steps: the edges are joined into a wire, the wire is covered with a face, and the
        // face becomes a sheet body. The edges must therefore close a loop in the order given.
        BODY* wire = nullptr;
        EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok());
        FACE* face = nullptr;
        EXPECT_TRUE(api_cover_wires(wire, face).ok());
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_sheet_from_ff(1, &face, sheet).ok());
        return MakeSolid("sheet", sheet);
    }
    static EDGE* Line(Pt3D a, Pt3D b) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_mk_ed_line(SPAposition(a.x, a.y, a.z), SPAposition(b.x, b.y, b.z), e).ok());
        return e;
    }
    // The ids of the sheet's face and of its edges as the face lists them.
    static long FaceOf(SolidClass* s) {
        ENTITY_LIST faces;
        api_get_faces(s->data.Body, faces);
        return faces.count() ? GEI_GetId(faces[0]) : -1;
    }
    static std::vector<long> EdgeIds(ENTITY* of) {
        ENTITY_LIST edges;
        api_get_edges(of, edges);
        std::vector<long> ids;
        for (int i = 0; i < edges.count(); ++i)
            ids.push_back(GEI_GetId(edges[i]));
        return ids;
    }
    // Looks the edge up again by its id, so the tests can keep ids and need not hold on to modeler
    // pointers.
    static EDGE* EdgeOf(SolidClass* s, long id) {
        return ACISIdToEdge(static_cast<BODY*>(s->data.Body), id, 0);
    }
    // The edge's ends as the resolution takes it.
    static std::pair<Pt3D, Pt3D> Ends(SolidClass* s, long id, bool flipped) {
        EDGE* e = EdgeOf(s, id);
        const Pt3D a = PosPt(e->start_pos()), b = PosPt(e->end_pos());
        // A flip only swaps the two ends in the answer; the edge in the model keeps its direction.
        return flipped ? std::make_pair(b, a) : std::make_pair(a, b);
    }

    std::vector<SelectInfoStruct> records_;

private:
    SelectClass select_;
    SelectInfoStruct* ownRecords_ = nullptr;
    SelectClass* saved_ = nullptr;
};

bool Near(Pt3D a, Pt3D b) {
    // Points from the modeler are compared within 1e-6, since exact equality could fail on
    // rounding alone.
    return (a - b).length() < 1e-6;
}

// The last argument is an index into the chain, not an edge id: with t 2 the edge tested is 12. It
// conflicts when its direction round the chain disagrees with that of an edge in the fixed set.
TEST_F(EdgeFlip, TheConflictTestComparesTheEdgeWithEachSettledEdgeOfTheChain) {
    // A square chain 10, 11, 12, 13 running head to tail, with 12 reversed, and a closed edge.
    auto info = [](Pt3D a, Pt3D b) {
        EdgeInfo e;
        e.m_start = a;
        e.m_end = b;
        return e;
    };
    const Pt3D p0(0, 0, 0), p1(1, 0, 0), p2(1, 1, 0), p3(0, 1, 0);
    // Edge 12 runs from p3 to p2 where head to tail would need p2 to p3. Edge 20 starts and ends
    // at p0, so it has no direction to disagree with.
    EdgeInfoMap edges{{10, info(p0, p1)}, {11, info(p1, p2)}, {12, info(p3, p2)},
                      {13, info(p3, p0)}, {20, info(p0, p0)}, {21, info(p0, p1)}};
    const std::vector<long> square{10, 11, 12, 13};
    struct Case {
        const char* name;
        std::vector<long> chain;
        std::set<long> fixed;
        int t;
        short conflict;
    } const cases[] = {
        {"nothing settled", square, {}, 0, 0},
        {"a settled edge that agrees", square, {11}, 0, 0},
        {"a settled edge that runs against it", square, {12}, 0, 1},
        {"seen from the reversed edge the others disagree", square, {10}, 2, 1},
        {"a closed edge never conflicts", {20, 21}, {21}, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsConflictWithAnyFixedEdge(c.chain, c.fixed, edges, c.t), c.conflict);
    }
    // A copy, so the flip does not alter the table. Edge 12 goes from p3-p2 to p2-p3 and remembers
    // that it was turned.
    EdgeInfo e = edges[12];
    Flip_Edge(e);
    EXPECT_TRUE(e.m_flipped);
    EXPECT_TRUE(Near(e.m_start, p2) && Near(e.m_end, p3));
}

// Only two neighbouring edges of a 2 by 1 rectangle are given to the resolution, sharing the
// corner b. The second case builds the right edge from c to b, so both edges end at b and one of
// them has to turn.
TEST_F(EdgeFlip, EdgesAroundOneFaceComeOutHeadToTail) {
    const Pt3D a(0, 0, 0), b(2, 0, 0), c(2, 1, 0), d(0, 1, 0);
    struct Case {
        const char* name;
        bool reverseSecond;
    } const cases[] = {{"head to tail", false}, {"second reversed", true}};
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        SolidClass* s =
            Sheet({Line(a, b), k.reverseSecond ? Line(c, b) : Line(b, c), Line(c, d), Line(d, a)});
        // The edges by where they lie: the bottom one and the right one.
        long bottom = -1, right = -1;
        // Ids depend on how the sheet was built, so the edges are found by their end points,
        // whichever way they run.
        for (long id : EdgeIds(s->data.Body)) {
            auto [p, q] = Ends(s, id, false);
            if (Near(p, a) || Near(q, a)) {
                // Two edges touch a; the one that also touches b is the bottom, the other is the
                // left side.
                if (Near(p, b) || Near(q, b)) bottom = id;
            }
            if ((Near(p, b) && Near(q, c)) || (Near(p, c) && Near(q, b))) right = id;
        }
        ASSERT_NE(bottom, -1);
        ASSERT_NE(right, -1);
        std::map<long, bool> result;
        EXPECT_EQ(CheckEdgesForNeedFlip(s, {bottom, right}, result), 1);
        ASSERT_EQ(result.size(), 2u);
        // Taken with their flips, the bottom edge's end is where the right edge starts (or the
        // other way round).
        auto [b0, b1] = Ends(s, bottom, result[bottom]);
        auto [r0, r1] = Ends(s, right, result[right]);
        // Either direction round the face is correct, as the resolution only promises that the two
        // edges follow each other.
        EXPECT_TRUE(Near(b1, r0) || Near(r1, b0));
        // True when the unflipped edges share a start or share an end. With the right edge made
        // from c to b both end at b, so it is true; made from b to c, the bottom's end meets the
        // right's start and it is false.
        const bool againstAsMade =
            Near(Ends(s, bottom, false).first, Ends(s, right, false).first) ||
            Near(Ends(s, bottom, false).second, Ends(s, right, false).second);
        // Guards the test's own premise: had the modeler turned an edge while covering the wire,
        // the reversed case would check nothing.
        ASSERT_EQ(againstAsMade, k.reverseSecond) << "the sheet keeps its edges as they run";
        // Unequal flips mean that one edge was turned. When the edges already agree, both may be
        // left or both turned, but never just one.
        EXPECT_EQ(result[bottom] != result[right], againstAsMade)
            << "exactly the edge that runs against the other is flipped";
    }
}

// A direction only has meaning against another edge, so a lone edge gets false, and no edges leave
// the result empty.
TEST_F(EdgeFlip, NoneOrOneSelectedEdgeIsNeverFlipped) {
    BODY* block = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 3, 4, block).ok());
    SolidClass* s = MakeSolid("block", block);
    const std::vector<long> ids = EdgeIds(block);
    ASSERT_EQ(ids.size(), 12u);
    std::map<long, bool> result;
    EXPECT_EQ(CheckEdgesForNeedFlip(s, {}, result), 1);
    EXPECT_TRUE(result.empty());
    // Filled with the wrong answer beforehand to show that the call overwrites an old entry and
    // does not merely add missing ones.
    result[ids[3]] = true;
    EXPECT_EQ(CheckEdgesForNeedFlip(s, {ids[3]}, result), 1);
    EXPECT_EQ(result, (std::map<long, bool>{{ids[3], false}}));
}

TEST_F(EdgeFlip, APickedFaceStandsForAllItsEdgesAndTheyRunHeadToTail) {
    BODY* block = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 3, 4, block).ok());
    SolidClass* s = MakeSolid("block", block);
    SolidClass* other = MakeSolid("other");
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    ASSERT_EQ(faces.count(), 6);
    const long face = GEI_GetId(faces[0]);
    std::vector<long> faceEdges = EdgeIds(faces[0]);
    ASSERT_EQ(faceEdges.size(), 4u);
    // One more edge picked alone, one of another entity, one vertex pick: only the first counts.
    const long lone = EdgeIds(faces[1]).back();
    Pick(s, {{6, face}, {5, lone}, {1, 7}});
    records_.push_back(SelectInfoStruct{});
    ASSERT_TRUE(ENTSEL_NewRecord(&records_.back()));
    // The id is taken well away from the face's edges, so it would stand out in the set if picks
    // on another solid were not filtered out.
    ENTSEL_AddPId(&records_.back(), other, faceEdges[0] + 100, Pt3D(), nullptr, 5);
    // Adding a record may have moved the vector's storage, so the address and the count are both
    // handed over again.
    gSelect->records = records_.data();
    gSelect->count = static_cast<int32_t>(records_.size());

    std::set<long> picked;
    // With 1 as the last argument the face pick is passed over; with 0, as in the next call, it is
    // replaced by its four edges.
    GetSelectedEdges(s, picked, 1);
    EXPECT_EQ(picked, (std::set<long>{lone})) << "edges only";
    GetSelectedEdges(s, picked, 0);
    std::set<long> expected(faceEdges.begin(), faceEdges.end());
    expected.insert(lone);
    EXPECT_EQ(picked, expected);

    std::map<long, bool> result;
    picked.erase(lone);
    CheckEdgesForNeedFlip(s, picked, result);
    ASSERT_EQ(result.size(), 4u);
    // Round the face each edge's end is the start of exactly one other edge.
    for (long id : faceEdges) {
        const Pt3D end = Ends(s, id, result[id]).second;
        // In a loop that runs head to tail each end meets one start. If a single edge were turned
        // the wrong way, two edges would end at one corner and none would start there, giving 0.
        int starts = 0;
        for (long other : faceEdges)
            if (other != id && Near(Ends(s, other, result[other]).first, end)) ++starts;
        EXPECT_EQ(starts, 1) << "edge " << id;
    }
}

TEST_F(EdgeFlip, TheEdgesOfTwoPickedFacesRunHeadToTailRoundEachOfThem) {
    // The top and bottom faces picked: the side faces, each holding two of their edges, must not
    // turn any of them against its own face.
    BODY* block = nullptr;
    ASSERT_TRUE(api_make_cuboid(2, 3, 4, block).ok());
    SolidClass* s = MakeSolid("block", block);
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    std::vector<ENTITY*> caps;
    for (int i = 0; i < faces.count(); ++i) {
        Pt3D p, n;
        // A type of 1 is a plane here. The absolute value takes both caps, whose normals have z of
        // 1 and -1, while the four sides have 0 there.
        if (GEI_GetFaceType(s, GEI_GetId(faces[i]), &p, &n, nullptr, nullptr, nullptr) == 1 &&
            std::fabs(n.z) > 0.999)
            caps.push_back(faces[i]);
    }
    ASSERT_EQ(caps.size(), 2u);
    Pick(s, {{6, GEI_GetId(caps[0])}, {6, GEI_GetId(caps[1])}});
    std::set<long> picked;
    GetSelectedEdges(s, picked, 0);
    // The caps have no edge in common, so two times four edges are expected.
    ASSERT_EQ(picked.size(), 8u);
    std::map<long, bool> result;
    CheckEdgesForNeedFlip(s, picked, result);
    for (ENTITY* cap : caps) {
        const std::vector<long> round = EdgeIds(cap);
        // Each cap is checked only against its own edges, as the two loops may run in different
        // directions.
        for (long id : round) {
            const Pt3D end = Ends(s, id, result[id]).second;
            int starts = 0;
            for (long other : round)
                if (other != id && Near(Ends(s, other, result[other]).first, end)) ++starts;
            EXPECT_EQ(starts, 1) << "edge " << id;
        }
    }
}

// The two circles of a cylinder start and end at the same point, so turning them would change
// nothing, and the answer for both must be false even though they share the side face.
TEST_F(EdgeFlip, ClosedEdgesStayAsTheyRun) {
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 3), 1, 1, 1,
                                        nullptr, cylinder)
                    .ok());
    SolidClass* s = MakeSolid("cylinder", cylinder);
    const std::vector<long> circles = EdgeIds(cylinder);
    ASSERT_EQ(circles.size(), 2u);
    std::map<long, bool> result;
    CheckEdgesForNeedFlip(s, {circles.begin(), circles.end()}, result);
    EXPECT_EQ(result, (std::map<long, bool>{{circles[0], false}, {circles[1], false}}));
}

TEST_F(EdgeFlip, AFaceOfTwoEdgesMeetingAtBothEndsLogsTheCheckAndGoesOn) {
    ScratchDir scratch{"edgeflip"};
    const std::string path = scratch.File("AppLog.log");
    // The log is opened only when no other appender is in place, so a log opened elsewhere is left
    // alone and the test is skipped.
    if (MSGLOG_AppLogAppender() || !MSGLOG_OpenAppLog(path, nullptr))
        GTEST_SKIP() << "the application log is open elsewhere in this process";
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc_3pt(SPAposition(1, 0, 0), SPAposition(0, 1, 0), SPAposition(-1, 0, 0),
                                  false, arc)
                    .ok());
    // The half circle runs from (1,0,0) to (-1,0,0) and the line runs back, so the two edges meet
    // at both ends and it is ambiguous which end joins them.
    SolidClass* s = Sheet({Line(Pt3D(-1, 0, 0), Pt3D(1, 0, 0)), arc});
    const std::vector<long> ids = EdgeIds(s->data.Body);
    ASSERT_EQ(ids.size(), 2u);
    std::map<long, bool> result;
    // The failed check is only logged: the call still returns 1 and, as the next line shows, gives
    // an answer for both edges.
    EXPECT_EQ(CheckEdgesForNeedFlip(s, {ids.begin(), ids.end()}, result), 1);
    EXPECT_EQ(result.size(), 2u);
    // Read while the test still has the log open, so the message must have reached the file by the
    // time the call returns.
    std::ifstream in(path);
    const std::string log(std::istreambuf_iterator<char>(in), {});
    // Searches for the text of the condition itself, so rewording that condition in the resolution
    // means changing this string too.
    EXPECT_NE(log.find("bEnd != (bStartStart||bStartEnd)"), std::string::npos) << log;
}

} // namespace
