// Persistent ids: single ids, comparison, renumbering, carrying, look-ups and the attribute.

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/kernel/attrib_io.h"
#include "model/modeler/gei_values.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "model/views/testing/current_test_view.h"
#include "model/views/testing/recording_output.h"

namespace {

using namespace gei_test;

using PidTest = GeiTest;

TEST_F(PidTest, SingleIdsAndTheCounter) {
    BODY* box = Block(1, 1, 1);
    const std::vector<ENTITY*> faces = Faces(box);
    EXPECT_EQ(GEI_GetId(nullptr), -1);
    EXPECT_EQ(GEI_GetId(faces[0]), -1);
    EXPECT_EQ(GEI_SetId(nullptr, 5), -1);

    cur_kvo_id = 20;
    EXPECT_EQ(GEI_SetId(faces[0], -1), 20); // a fresh id
    EXPECT_EQ(cur_kvo_id, 21);
    EXPECT_EQ(GEI_SetId(faces[1], 12), 12); // a given id leaves the counter
    EXPECT_EQ(cur_kvo_id, 21);
    EXPECT_EQ(GEI_SetId(faces[2], 7), 7);
    EXPECT_EQ(GEI_SetId(faces[2], -1), 7); // kept
    EXPECT_EQ(cur_kvo_id, 21);
    EXPECT_EQ(GEI_SetId(faces[2], 9), 9); // replaced, in the same attribute
    EXPECT_EQ(faces[2]->attributes().size(), 1u);
    EXPECT_EQ(GEI_GetId(faces[2]), 9);
    GEI_ResetACISId();
    EXPECT_EQ(cur_kvo_id, 1);
    api_del_entity(box);
}

TEST_F(PidTest, LooseComparison) {
    struct Case {
        long a, b;
        short loose, same;
    };
    const Case cases[] = {
        {5, 5, 0, 1},           {5, 100005, 0, 0},    {5, 100005, 1, 1},
        {100005, 200005, 1, 1}, {5, 6, 1, 0},         {200000, 300000, 1, 1},
        {-1, 300000, 1, 1},     {-1, 5, 1, 0},        {9999999, 99999, 1, 1},
        {10000005, 5, 1, 0},    {10000005, -1, 1, 1}, {100004, 200005, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GEI_SameID(c.a, c.b, c.loose), c.same) << c.a << " " << c.b << " " << c.loose;
        EXPECT_EQ(GEI_SameID(c.b, c.a, c.loose), c.same) << c.b << " " << c.a << " " << c.loose;
    }
}

TEST_F(PidTest, MakingIdsUnique) {
    // Edges of a block: the first three get the case's ids, the rest unique ones.
    struct Case {
        std::vector<long> in, out;
    };
    const Case cases[] = {
        {{7, 7, 7}, {7, 100007, 200007}}, {{7, 7, 100007}, {7, 300007, 100007}},
        {{-1, -1, 7}, {-1, -1, 7}},       {{7, 8, 7}, {7, 8, 100007}},
        {{3, 4, 5}, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        BODY* box = Block(1, 1, 1);
        const std::vector<ENTITY*> edges = Edges(box);
        std::vector<long> ids = c.in;
        for (size_t i = ids.size(); i < edges.size(); ++i)
            ids.push_back(1000 + static_cast<long>(i));
        SetIds(edges, ids);
        GEI_SetId(Faces(box)[0], 7); // a face may share a number with an edge
        GEI_MakeUniqueIds(box);
        const std::vector<long> got = Ids(edges);
        EXPECT_EQ(std::vector<long>(got.begin(), got.begin() + 3), c.out);
        EXPECT_EQ(GEI_GetId(Faces(box)[0]), 7);
        api_del_entity(box);
    }
    GEI_MakeUniqueIds(nullptr);
}

TEST_F(PidTest, SplitFaceKeepsItsIdOnBothHalvesUntilMadeUnique) {
    // A groove across the top of a box splits the top face (id 4) and no other.
    BODY* box = Block(10, 10, 10);
    SetIds(Faces(box), {1, 4, 3, 2, 5, 6});
    BODY* groove = Block(2, 20, 2);
    ASSERT_TRUE(api_apply_transf(groove, translate_transf(SPAvector(0, 0, 5))).ok());
    ASSERT_TRUE(api_subtract(groove, box).ok());
    std::vector<ENTITY*> top;
    for (ENTITY* f : Faces(box)) {
        if (GEI_GetId(f) == 4) top.push_back(f);
    }
    ASSERT_EQ(top.size(), 2u); // both halves carry the id
    const std::vector<long> before = Ids(Faces(box));
    EXPECT_EQ(std::count(before.begin(), before.end(), -1), 3); // the groove's own faces

    GEI_MakeUniqueIds(box);
    EXPECT_EQ(GEI_GetId(top[0]), 4);
    EXPECT_EQ(GEI_GetId(top[1]), 100004); // the first duplicate of the pass
    const std::vector<long> after = Ids(Faces(box));
    EXPECT_EQ(std::count(after.begin(), after.end(), -1), 3); // never renumbered
    EXPECT_EQ(ACISIdToFace(box, 100004, 0), top[1]);
    EXPECT_EQ(ACISIdToFace(box, 100004, 1), top[0]); // whichever comes first in face order
    EXPECT_EQ(ACISIdToFace(box, 4, 0), top[0]);
    EXPECT_EQ(ACISIdToFace(box, 77, 1), nullptr);
    EXPECT_EQ(ACISIdToFace(nullptr, 4, 1), nullptr);
    api_del_entity(box);
}

TEST_F(PidTest, FillingGapsAndReplacingByPosition) {
    // A cylinder has 3 faces; a cylinder with a hole through its axis has 4 (outer side, base,
    // top, inner side).
    auto three = [] { return Cylinder(4, 0, 2); };
    auto four = [] {
        BODY* b = Cylinder(4, 0, 2);
        EXPECT_TRUE(api_subtract(Cylinder(1, -1, 3), b).ok());
        EXPECT_EQ(Faces(b).size(), 4u);
        return b;
    };
    {
        BODY* o = three();
        BODY* n = four();
        SetIds(Edges(o), {101, 102}); // the edges have their ids: only faces are carried here
        SetIds(Edges(n), {101, 102, 103, 104});
        SetIds(Faces(o), {1, 2, 3});
        SetIds(Faces(n), {1});
        cur_kvo_id = 50;
        GEI_CopyPID(o, n, 1);
        EXPECT_EQ(Ids(Faces(n)), (std::vector<long>{1, 2, 3, 50}));
        EXPECT_EQ(cur_kvo_id, 51);
        api_del_entity(o);
        api_del_entity(n);
    }
    {
        BODY* o = three();
        BODY* n = four();
        SetIds(Faces(o), {1, 2, 3});
        SetIds(Faces(n), {1, 8, 9, 10});
        GEI_CopyPID(o, n, 3);
        const std::vector<long> got = Ids(Faces(n));
        EXPECT_EQ(std::vector<long>(got.begin(), got.begin() + 3), (std::vector<long>{1, 2, 3}));
        EXPECT_EQ(got[3], 10); // beyond the old count it keeps its id
        api_del_entity(o);
        api_del_entity(n);
    }
    {
        // Counts differ and the old id at a position is already in use: a fresh one instead.
        BODY* o = three();
        BODY* n = four();
        SetIds(Edges(o), {101, 102});
        SetIds(Edges(n), {101, 102, 103, 104});
        SetIds(Faces(o), {1, 2, 3});
        SetIds(Faces(n), {2, -1, 5, 6});
        cur_kvo_id = 70;
        GEI_CopyPID(o, n, 1);
        EXPECT_EQ(Ids(Faces(n)), (std::vector<long>{2, 70, 5, 6}));
        api_del_entity(o);
        api_del_entity(n);
    }
    {
        // Equal counts: the old id at the position is taken as it is.
        BODY* o = Block(1, 1, 1);
        BODY* n = Block(1, 1, 1);
        SetIds(Faces(o), {1, 2, 3, 4, 5, 6});
        SetIds(Faces(n), {2});
        GEI_CopyPID(o, n, 1);
        EXPECT_EQ(Ids(Faces(n)), (std::vector<long>{2, 2, 3, 4, 5, 6}));
        GEI_MakeUniqueIds(n);
        EXPECT_EQ(Ids(Faces(n)), (std::vector<long>{2, 100002, 3, 4, 5, 6}));
        api_del_entity(o);
        api_del_entity(n);
    }
    GEI_CopyPID(static_cast<ENTITY*>(nullptr), nullptr, 1);
}

TEST_F(PidTest, CounterGoesPastTheLargestIdRead) {
    SolidClass* s = MakeSolid("s");
    BODY* box = Block(1, 1, 1);
    SetIds(Faces(box), {3, 40, 5});
    SetIds(Edges(box), {12});
    GEI_SetEntity(s, box);
    cur_kvo_id = 10;
    // One past the largest id: the next fresh id repeats none (the counter used to stop at 40).
    EXPECT_EQ(GEI_UpdateMaxId(s), 41);
    EXPECT_EQ(GEI_SetId(Faces(box)[5], -1), 41);
    cur_kvo_id = 100;
    EXPECT_EQ(GEI_UpdateMaxId(s), 100); // never lowered
    EXPECT_EQ(GEI_UpdateMaxId(nullptr), 100);
}

TEST_F(PidTest, NumberingANewBody) {
    BODY* box = Block(1, 1, 1);
    SetIds(Faces(box), {-1, 77});
    EXPECT_EQ(GEI_SetEdgeFaceID(box, 0), 1);
    std::vector<long> faces = Ids(Faces(box));
    EXPECT_EQ(faces, (std::vector<long>{1, 77, 2, 3, 4, 5})); // faces first, keeping 77
    EXPECT_EQ(Ids(Edges(box)), (std::vector<long>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(GEI_SetEdgeFaceID(box, 1), 1); // renumbered from the counter
    EXPECT_EQ(Ids(Faces(box))[1], 19);
    EXPECT_EQ(GEI_SetEdgeFaceID(nullptr, 0), 0);

    // A body with only a vertex gets an id of its own.
    BODY* point = nullptr;
    const SPAposition at(1, 2, 3);
    ASSERT_TRUE(api_make_wire(nullptr, 1, &at, point).ok());
    ASSERT_EQ(Listed(api_get_vertices, point).size(), 1u);
    cur_kvo_id = 200;
    EXPECT_EQ(GEI_SetEdgeFaceID(point, 0), 1);
    EXPECT_EQ(GEI_GetId(point), 200);
    EXPECT_EQ(ACISIdToVertex(point, 0), Listed(api_get_vertices, point)[0]);
    api_del_entity(point);
    // A body with neither faces nor edges: an emptied intersection.
    BODY* a = Block(1, 1, 1);
    BODY* far = Block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(far, translate_transf(SPAvector(5, 0, 0))).ok());
    ASSERT_TRUE(api_intersect(far, a).ok());
    cur_kvo_id = 300;
    GEI_SetEdgeFaceID(a, 0);
    EXPECT_EQ(GEI_GetId(a), 300);
    api_del_entity(a);
    api_del_entity(box);
}

TEST_F(PidTest, IdListsInAndOut) {
    SolidClass* s = MakeSolid("s", Block(1, 1, 1)); // faces 1..6, edges 7..18
    kvoList ids(sizeof(int32_t), 10);
    GEI_GetEntityIds(s, 1, &ids);
    EXPECT_EQ(IdsOf(ids), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    GEI_GetEntityIds(s, 2, &ids); // emptied first
    EXPECT_EQ(ids.Qty(), 12);
    EXPECT_EQ(IdsOf(ids)[0], 7);
    GEI_GetEntityIds(s, 5, &ids);
    EXPECT_EQ(ids.Qty(), 0);

    auto in = IdList({31, 32, 33});
    GEI_SetEntityIds(s, 1, in.get()); // the first three faces
    GEI_GetEntityIds(s, 1, &ids);
    EXPECT_EQ(IdsOf(ids), (std::vector<int32_t>{31, 32, 33, 4, 5, 6}));

    // Elements without an id are skipped; appending does not empty.
    ENTITY* body = GEI_GetEntity(s);
    GEI_ZeroIds(body);
    EXPECT_EQ(Ids(Faces(body)), std::vector<long>(6, -1));
    EXPECT_EQ(Ids(Edges(body)), std::vector<long>(12, -1));
    GEI_SetId(Faces(body)[4], 9);
    ids.Reset(1, 0);
    auto seed = IdList({1});
    GetIdsFromEntity(body, 1, seed.get());
    EXPECT_EQ(IdsOf(*seed), (std::vector<int32_t>{1, 9}));
    GEI_GetEntityIds(nullptr, 1, &ids);
    GetIdsFromEntity(nullptr, 1, &ids);
}

TEST_F(PidTest, LookUpsAroundFacesEdgesAndVertices) {
    SolidClass* s = MakeSolid("s", Block(10, 10, 10)); // faces 1..6, edges 7..18
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    const std::vector<ENTITY*> faces = Faces(body);
    const std::vector<ENTITY*> edges = Edges(body);

    kvoList ids(sizeof(int32_t), 10);
    EXPECT_EQ(GEI_EdgesFromFaceId(s, 2, &ids), 1); // the top face's four edges
    std::vector<int32_t> expected;
    for (ENTITY* e : Edges(faces[1]))
        expected.push_back(static_cast<int32_t>(GEI_GetId(e)));
    EXPECT_EQ(IdsOf(ids), expected);
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(GEI_EdgesFromFaceId(s, 99, &ids), 1);
    EXPECT_EQ(ids.Qty(), 4);

    long face = -5;
    EXPECT_EQ(GEI_FaceFromEdge(s, expected[0], &face), 1);
    EXPECT_EQ(face, GEI_GetId(Faces(Edges(faces[1])[0])[0]));
    EXPECT_EQ(GEI_FaceFromEdge(s, 555, &face), 0);

    // Three edges meet at each corner; the body moved, so the corner moves with it.
    ASSERT_EQ(GEI_Translate(s, Pt3D(0, 0, 100)), 1);
    ids.Reset(1, 0);
    Pt3D corner(5, 5, 105);
    EXPECT_EQ(GEI_EdgeIdsAtVertex(s, corner, &ids), 1);
    EXPECT_EQ(ids.Qty(), 3);
    ids.Reset(1, 0);
    Pt3D nowhere(5, 5, 5);
    GEI_EdgeIdsAtVertex(s, nowhere, &ids);
    EXPECT_EQ(ids.Qty(), 0);
    SolidClass* empty = MakeSolid("e");
    EXPECT_EQ(GEI_EdgeIdsAtVertex(empty, corner, &ids), 0);

    // The point halfway along an edge, in model space.
    SPAtransf t;
    GEI_GetXForm(body, &t);
    EDGE* edge = static_cast<EDGE*>(edges[0]);
    const Pt3D mid = CalcOneEdgePoint(edge, t, 0.5);
    const Pt3D a = PosPt(edge->start_pos() * t), b = PosPt(edge->end_pos() * t);
    EXPECT_NEAR(mid.x, (a.x + b.x) / 2, 1e-9);
    EXPECT_NEAR(mid.z, (a.z + b.z) / 2, 1e-9);
    EXPECT_GT(mid.z, 90.0);
    EXPECT_EQ(CalcOneEdgePoint(nullptr, t, 0.5).x, 0.0);

    EXPECT_EQ(ACISIdToEdge(body, 9, 0), edges[2]);
    EXPECT_EQ(ACISIdToVertex(body, 0), Listed(api_get_vertices, body)[0]);
    EXPECT_EQ(ACISIdToVertex(body, 8), nullptr);
    EXPECT_EQ(ACISIdToVertex(body, -1), nullptr);
    EXPECT_EQ(ACISIdToVertex(nullptr, 0), nullptr);

    struct Case {
        long id;
        short kind, loose, found;
    };
    const Case cases[] = {{2, 1, 0, 1},      {2, 2, 0, 0},  {9, 2, 0, 1},
                          {9, 1, 0, 0},      {9, 3, 0, 1},  {100002, 1, 0, 0},
                          {100002, 1, 1, 1}, {-1, 3, 1, 0}, {2, 4, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GEI_IDInEntity(c.id, s, c.kind, c.loose), c.found)
            << c.id << " " << c.kind << " " << c.loose;
    }
    EXPECT_EQ(GEI_IDInEntity(2, empty, 1, 0), 0);
    EXPECT_EQ(GEI_IDInEntity(2, nullptr, 1, 0), 0);
}

TEST_F(PidTest, SolidsPutTheirKeptIdsBack) {
    SolidClass* s = MakeSolid("s");
    BODY* box = Block(1, 1, 1);
    delete s->data.FaceIds;
    delete s->data.EdgeIds;
    s->data.FaceIds = s->data.EdgeIds = nullptr;
    EXPECT_EQ(GEI_CopyPID(s, box, 1), 0); // keeps no lists
    s->data.FaceIds = IdList({40, 41, 42}).release();
    s->data.EdgeIds = IdList({60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}).release();
    SetIds(Faces(box), {41});
    cur_kvo_id = 500;
    EXPECT_EQ(GEI_CopyPID(s, box, 1), 1);
    // 41 is held already: the free ids 40 and 42 fill the gaps, the rest are fresh.
    EXPECT_EQ(Ids(Faces(box)), (std::vector<long>{41, 40, 42, 500, 501, 502}));
    EXPECT_EQ(Ids(Edges(box)), (std::vector<long>{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}));

    EXPECT_EQ(GEI_CopyPID(s, box, 0), 1); // every element takes the next free id
    EXPECT_EQ(Ids(Faces(box)), (std::vector<long>{41, 40, 42, 500, 501, 502}));

    s->data.FaceIds->Reset(1, 0);
    s->data.EdgeIds->Reset(1, 0);
    BODY* other = Block(1, 1, 1);
    cur_kvo_id = 1;
    EXPECT_EQ(GEI_CopyPID(s, other, 1), 1); // both lists empty: numbered afresh
    EXPECT_EQ(Ids(Faces(other))[0], 1);
    EXPECT_EQ(GEI_CopyPID(static_cast<EntData*>(nullptr), box, 1), 1);
    EntData* plain = Make<EntData>();
    plain->m_flags.SetType(ENT_POLY);
    EXPECT_EQ(GEI_CopyPID(plain, box, 1), 0);
    api_del_entity(box);
    api_del_entity(other);
}

TEST_F(PidTest, EdgeCurvesTakeTheirEdgesIds) {
    SolidClass* s = MakeSolid("s", Block(1, 1, 1));
    ENTITY* body = GEI_GetEntity(s);
    for (int i = 0; i < 11; ++i)
        s->data.EdgeCurves.push_back(SolidEdgeCurve{new CurveClass(), 0, 0});
    EXPECT_EQ(GEI_UpdateCurveParentIds(s), 1); // one short: nothing changes
    EXPECT_EQ(s->data.EdgeCurves[0].curve->EdgeId(), 0);
    s->data.EdgeCurves.push_back(SolidEdgeCurve{new CurveClass(), 0, 0});
    EXPECT_EQ(GEI_UpdateCurveParentIds(s), 1);
    const std::vector<ENTITY*> edges = Edges(body);
    for (size_t i = 0; i < edges.size(); ++i) {
        const SolidEdgeCurve& c = s->data.EdgeCurves[i];
        const std::vector<ENTITY*> faces = Faces(edges[i]);
        EXPECT_EQ(c.curve->EdgeId(), GEI_GetId(edges[i]));
        EXPECT_EQ(c.face1, GEI_GetId(faces[0]));
        EXPECT_EQ(c.face2, GEI_GetId(faces[1]));
    }
}

TEST_F(PidTest, IdsThroughABooleanOnARealBody) {
    // A 10-unit box minus a cylinder through it.
    SolidClass* s = MakeSolid("Block", Block(10, 10, 10));
    BODY* original = static_cast<BODY*>(GEI_GetEntity(s));
    const std::vector<long> before = Ids(Faces(original)); // bottom, top, front, right, back, left
    ASSERT_EQ(before, (std::vector<long>{1, 2, 3, 4, 5, 6}));

    BODY* work = nullptr;
    ASSERT_EQ(GEI_CopyBody(s, &work), 1);
    EXPECT_EQ(Ids(Faces(work)), before); // a copy keeps every id
    BODY* tool = Cylinder(2, -10, 10);
    GEI_ZeroIds(tool);
    ASSERT_TRUE(api_subtract(tool, work).ok());

    const std::vector<long> after = Ids(Faces(work));
    ASSERT_EQ(after.size(), 7u);
    EXPECT_NE(std::vector<long>(after.begin(), after.begin() + 6), before); // positions moved
    for (long id = 1; id <= 6; ++id)
        EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << id;
    EXPECT_EQ(std::count(after.begin(), after.end(), -1), 1); // the new cylindrical face
    const size_t hole = std::find(after.begin(), after.end(), -1) - after.begin();
    ENTITY* holeFace = Faces(work)[hole];
    // The pierced top and bottom have two loops now, and keep their ids.
    EXPECT_EQ(Listed(api_get_loops, ACISIdToFace(work, 1, 0)).size(), 2u);
    EXPECT_EQ(Listed(api_get_loops, ACISIdToFace(work, 2, 0)).size(), 2u);

    const long next = cur_kvo_id;
    ASSERT_EQ(GEI_AssignBody(s, work, 0), 1);
    EXPECT_EQ(GEI_GetEntity(s), work);
    // Edges are carried first: the two circles take the next two ids, the hole the one after.
    EXPECT_EQ(GEI_GetId(holeFace), next + 2);
    const std::vector<long> installed = Ids(Faces(work));
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != hole) {
            EXPECT_EQ(installed[i], after[i]);
        }
    }
    // The circles got fresh edge ids too; the twelve old edges kept theirs.
    const std::vector<long> edgeIds = Ids(Edges(work));
    EXPECT_EQ(edgeIds.size(), 14u);
    for (long id = 7; id <= 18; ++id)
        EXPECT_EQ(std::count(edgeIds.begin(), edgeIds.end(), id), 1) << id;
    EXPECT_EQ(std::count(edgeIds.begin(), edgeIds.end(), -1), 0);

    // Moves, copies and uniform scales keep every id.
    const std::vector<long> edges = Ids(Edges(work));
    ASSERT_EQ(GEI_Translate(s, Pt3D(3, 0, 0)), 1);
    ASSERT_EQ(GEI_Rotate(s, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30), 1);
    Matrix4 twice;
    twice.scale(2.0);
    ASSERT_EQ(GEI_Scale(s, twice), 1);
    EXPECT_EQ(GEI_GetEntity(s), work);
    EXPECT_EQ(Ids(Faces(work)), installed);
    EXPECT_EQ(Ids(Edges(work)), edges);
    BODY* copy = nullptr;
    ASSERT_EQ(GEI_CopyBody(s, &copy), 1);
    EXPECT_EQ(Ids(Faces(copy)), installed);
    EXPECT_EQ(Ids(Edges(copy)), edges);
    api_del_entity(copy);
}

TEST_F(PidTest, TheIdAttribute) {
    BODY* box = Block(1, 1, 1);
    ENTITY* face = Faces(box)[0];
    auto* a = new ATTRIB_KVOID(face, 17);
    EXPECT_EQ(a->entity(), face);
    EXPECT_EQ(a->identity(0), ATTRIB_KVOID_TYPE);
    EXPECT_EQ(a->identity(3), ATTRIB_KVOID_TYPE);
    EXPECT_EQ(a->identity(2), ATTRIB_TSL_TYPE);
    EXPECT_EQ(a->identity(1), ATTRIB_TYPE);
    EXPECT_EQ(a->identity(-1), ATTRIB_TSL_TYPE);
    EXPECT_EQ(a->identity(4), -1);
    EXPECT_STREQ(a->type_name(), "id");
    EXPECT_TRUE(is_ATTRIB_KVOID(a));
    EXPECT_FALSE(is_ATTRIB_KVOID(face));
    EXPECT_FALSE(is_ATTRIB_KVOID(nullptr));
    a->copy_id(18);
    EXPECT_EQ(GEI_GetId(face), 18);
    ATTRIB* c = a->make_copy();
    EXPECT_EQ(c->entity(), nullptr);
    EXPECT_EQ(static_cast<ATTRIB_KVOID*>(c)->id(), 18);
    c->lose();

    // Saved as "id" below "tsl" and restored from that record.
    attrib_record record;
    ASSERT_TRUE(save_attrib(*a, record));
    EXPECT_EQ(record.type_names, (std::vector<std::string>{"id", "tsl", "attrib"}));
    ASSERT_EQ(record.fields.size(), 1u);
    ATTRIB* back = restore_attrib(record);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(is_ATTRIB_KVOID(back));
    EXPECT_EQ(back->entity(), nullptr);
    EXPECT_EQ(static_cast<ATTRIB_KVOID*>(back)->id(), 18);
    back->lose();

    // Damaged records come back as nothing.
    struct Case {
        const char* name;
        attrib_record record;
    };
    const Case bad[] = {
        {"no data", {{"id", "tsl", "attrib"}, {}}},
        {"a real", {{"id", "tsl", "attrib"}, {2.5}}},
        {"a field too many", {{"id", "tsl", "attrib"}, {int32_t(1), int32_t(2)}}},
        {"an unknown class", {{"colour", "tsl", "attrib"}, {int32_t(1)}}},
    };
    for (const Case& b : bad)
        EXPECT_EQ(restore_attrib(b.record), nullptr) << b.name;
    api_del_entity(box);
}

TEST_F(PidTest, IdsAreLostWithTheirDeletedBodyAndRolledBackWithAFailedCall) {
    BODY* box = Block(10, 10, 10);
    GEI_SetEdgeFaceID(box, 0);
    BODY* slab = Block(20, 20, 2);
    const std::vector<long> ids = Ids(Faces(box));
    // A call that fails half-way puts the ids back as they were.
    API_BEGIN
    GEI_SetId(Faces(box)[0], 99);
    result = api_subtract(slab, box);
    check_outcome(result);
    sys_error(API_FAILED);
    API_END
    EXPECT_EQ(result.error_number(), API_FAILED);
    EXPECT_EQ(Ids(Faces(box)), ids);
    api_del_entity(box);
    api_del_entity(slab);
}

TEST_F(PidTest, DumpFilesListEveryElement) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    fs::current_path(RunFolder());
    BODY* box = Block(1, 1, 1);
    GEI_SetEdgeFaceID(box, 0);
    char name[] = "Block";
    // Each element with an id is drawn as the file lists it: faces in the foreground colour,
    // edges in colour 4, and the colour goes back to 0.
    const RGB8 foreground = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8();
    {
        CurrentTestView view;
        RecordingOutput out;
        ACISDumpFaceIds(box, 3, name);
        EXPECT_EQ(out.segments.size(), 24u) << "six faces of four edges";
        for (const RecordingOutput::Segment& s : out.segments)
            EXPECT_EQ(s.colour, (RecordedColour{-1, foreground}));
        out.Clear();
        ACISDumpEdgeIds(box, 3, name);
        EXPECT_EQ(out.segments.size(), 12u);
        for (const RecordingOutput::Segment& s : out.segments)
            EXPECT_EQ(s.colour, (RecordedColour{4, RGB8()}));
        EXPECT_EQ(out.colour, (RecordedColour{0, RGB8()}));
    }
    ACISDumpFaceIds(nullptr, 4, name);
    std::ifstream f("face.id3");
    std::string line;
    std::getline(f, line);
    EXPECT_EQ(line, "Block");
    std::getline(f, line);
    EXPECT_EQ(line, "0 1 ");
    int lines = 1;
    while (std::getline(f, line))
        ++lines;
    EXPECT_EQ(lines, 6);
    EXPECT_TRUE(fs::exists("edge.id3"));
    EXPECT_FALSE(fs::exists("face.id4"));

    SolidClass* s = MakeSolid("Part", Block(1, 1, 1));
    long counter = 7;
    GEI_DumpParents(s, &counter);
    EXPECT_EQ(counter, 8);
    EXPECT_TRUE(fs::exists("face.id8"));
    fs::current_path(here);
    api_del_entity(box);
}

} // namespace
