// Feature clues: their records, and finding faces, edges and points again after the parent body
// changed, against a test double of the modeler.

#include "foundation/filestream/fileio.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/entities/featclues.h"
#include "model/entities/linkdue.h"
#include "model/entities/tests/history_fixture.h"
#include "model/solids/shellsolid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A feature's element list: an edge with its two faces, or faces, as misc records.
void AddEdgeElement(SolidClass* s, long edge, long face1, long face2) {
    SolidMiscClass m;
    m.Id = edge;
    m.N3 = face1;
    m.N4 = face2;
    s->AddMisc(m);
}
void SetFaceElements(SolidClass* s, std::initializer_list<long> faces) {
    delete s->data.MiscList;
    s->data.MiscList = nullptr;
    for (long f : faces) {
        SolidMiscClass m;
        m.Id = f;
        s->AddMisc(m);
    }
}

using ClueTest = HistoryTest;

FeatureStruct const& Clue(SolidClass const* s, long i) {
    return *static_cast<FeatureStruct const*>(s->data.Clues->Data(i));
}

FeatureClues SampleClue() {
    FeatureClues c;
    c.pointA = Pt3D(1, 2, 3);
    c.pointB = Pt3D(0, 0, 1);
    c.pointC = Pt3D(-1.5, 0.25, 7);
    c.pointD = Pt3D(0, 1, 0);
    c.neighbourA = 11;
    c.neighbourB = -4;
    c.value = 2.5;
    c.geometryKind = 3;
    c.id = 1234567;
    c.count = 42;
    return c;
}

void ExpectSameClue(FeatureStruct const& a, FeatureStruct const& b) {
    EXPECT_TRUE(Near(a.pointA, b.pointA));
    EXPECT_TRUE(Near(a.pointB, b.pointB));
    EXPECT_TRUE(Near(a.pointC, b.pointC));
    EXPECT_TRUE(Near(a.pointD, b.pointD));
    EXPECT_EQ(a.neighbourA, b.neighbourA);
    EXPECT_EQ(a.neighbourB, b.neighbourB);
    EXPECT_DOUBLE_EQ(a.value, b.value);
    EXPECT_EQ(a.geometryKind, b.geometryKind);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.count, b.count);
}

TEST_F(ClueTest, AClueRecordReadsBackWhatWasWrittenAndFlagZeroWritesNothing) {
    for (char mode : {char(2), char(1)}) {
        TempStream s;
        const FeatureClues written = SampleClue();
        EXPECT_EQ(written.WriteOther(s.Handle(), mode, 1), 101);
        s.Rewind();
        FeatureClues read;
        EXPECT_EQ(read.ReadOther(s.Handle(), mode), 101);
        ExpectSameClue(read, written);

        TempStream none;
        EXPECT_EQ(written.WriteOther(none.Handle(), mode, 0), 1);
        EXPECT_TRUE(none.Bytes().empty()) << int(mode);

        for (short version : {short(0), short(-3)}) {
            TempStream old;
            FILEIO_write_short(old.Handle(), mode, version);
            FILEIO_write_short(old.Handle(), mode, 777);
            old.Rewind();
            FeatureClues zero;
            EXPECT_EQ(zero.ReadOther(old.Handle(), mode), 101);
            ExpectSameClue(zero, FeatureClues());
            EXPECT_EQ(FILEIO_read_short(old.Handle(), mode), 777) << "no field was read";
        }
    }
}

TEST_F(ClueTest, AClueSectionRoundTripsAndBadCountsFail) {
    for (char mode : {char(2), char(1)}) {
        HistSolid* a = Solid(175, "a");
        a->data.Clues = new kvoList(sizeof(FeatureStruct), 10);
        FeatureStruct first = SampleClue();
        FeatureStruct second = first;
        second.id = 99;
        a->data.Clues->Add(&first);
        a->data.Clues->Add(&second);
        HistSolid* empty = Solid(175, "empty");

        TempStream s;
        FEATU_WriteClues(a, s.Handle(), mode, 1);
        FEATU_WriteClues(empty, s.Handle(), mode, 1);
        FILEIO_write_short(s.Handle(), mode, 321);
        s.Rewind();
        HistSolid* b = Solid(175, "b");
        HistSolid* c = Solid(175, "c");
        ASSERT_EQ(FEATU_ReadClues(b, s.Handle(), mode), 1);
        ASSERT_EQ(FEATU_ReadClues(c, s.Handle(), mode), 1);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 321);
        ASSERT_NE(b->data.Clues, nullptr);
        ASSERT_EQ(b->data.Clues->Qty(), 2);
        ExpectSameClue(Clue(b, 0), first);
        ExpectSameClue(Clue(b, 1), second);
        EXPECT_EQ(c->data.Clues, nullptr) << "no clues, no clue list";

        // A count above the limit, one the file cannot hold, and a section cut short.
        for (int32_t count : {1000001, 5000}) {
            TempStream bad;
            FILEIO_write_long(bad.Handle(), mode, count);
            SampleClue().WriteOther(bad.Handle(), mode, 1);
            bad.Rewind();
            HistSolid* d = Solid(175, "d");
            EXPECT_EQ(FEATU_ReadClues(d, bad.Handle(), mode), 0) << count;
            EXPECT_EQ(d->data.Clues, nullptr) << "nothing was allocated for it";
        }
        std::vector<unsigned char> bytes = s.Bytes();
        TempStream cut;
        cut.SetBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 3));
        EXPECT_EQ(FEATU_ReadClues(Solid(175, "e"), cut.Handle(), mode), 0);
    }
}

// A body holder with two edges between numbered faces, and a fillet of its first edge.
struct FilletCase {
    HistSolid* body;
    HistSolid* fillet;
};

FilletCase MakeFillet(ClueTest& t, FakeModeler& m) {
    HistSolid* body = t.Solid(16, "Block");
    HistSolid* fillet = t.Solid(175, "Fillet");
    ClueTest::Feature(body, fillet, LINK_SOLID_FILLET);
    FakeBody& b = m.Body(body);
    b.edges[10] = {2, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), 1, 5, 6};
    b.edges[11] = {2, Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), 1, 6, 7};
    AddEdgeElement(fillet, 10, 5, 6);
    return {body, fillet};
}

TEST_F(ClueTest, AFilletFindsItsEdgeAfterTheEdgesWereRenumbered) {
    auto [body, fillet] = MakeFillet(*this, modeler);
    ASSERT_EQ(FEATU_AttachFeatureClues(fillet), 1);
    ASSERT_NE(fillet->data.Clues, nullptr);
    ASSERT_EQ(fillet->data.Clues->Qty(), 1);
    EXPECT_EQ(Clue(fillet, 0).id, 10);
    EXPECT_EQ(Clue(fillet, 0).count, 2);
    EXPECT_EQ(Clue(fillet, 0).neighbourB, 6);

    // The ids survive: nothing changes.
    EXPECT_EQ(FEATU_UpdateIds(fillet), 1);
    EXPECT_EQ(fillet->MiscAt(0)->Id, 10);

    // A rebuilt body numbers its edges and faces anew; the edge is found by its geometry.
    FakeBody& b = modeler.Body(body);
    FakeEdge moved = b.edges[10];
    moved.face1 = 25;
    moved.face2 = 26;
    b.edges.clear();
    b.edges[20] = moved;
    b.edges[21] = {2, Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), 1, 26, 27};
    EXPECT_EQ(FEATU_UpdateIds(fillet), 1);
    EXPECT_EQ(fillet->MiscAt(0)->Id, 20);
    EXPECT_EQ(fillet->MiscAt(0)->N3, 25);
    EXPECT_EQ(fillet->MiscAt(0)->N4, 26);
}

TEST_F(ClueTest, AnEdgeIdTakenByAnotherEdgeGivesWayToTheMatchingGeometry) {
    auto [body, fillet] = MakeFillet(*this, modeler);
    ASSERT_EQ(FEATU_AttachFeatureClues(fillet), 1);
    FakeBody& b = modeler.Body(body);
    const FakeEdge old = b.edges[10];
    b.edges[10] = {3, Pt3D(5, 5, 5), Pt3D(6, 5, 5), Pt3D(1, 0, 0), Pt3D(1, 0, 0), 1, 8, 9};
    b.edges[30] = old;
    b.edges[30].face1 = 31;
    EXPECT_EQ(FEATU_UpdateIds(fillet), 1);
    EXPECT_EQ(fillet->MiscAt(0)->Id, 30);
    EXPECT_EQ(fillet->MiscAt(0)->N3, 31);

    // Geometry gone: the old id only holds while it runs between the clue's faces.
    ASSERT_EQ(FEATU_AttachFeatureClues(fillet), 1); // clue of edge 30 between faces 31 and 6
    b.edges[30].start = Pt3D(0, 0, 0.5);
    EXPECT_EQ(FEATU_UpdateIds(fillet), 1) << "still between its faces";
    EXPECT_EQ(fillet->MiscAt(0)->Id, 30);
    b.edges[30].face2 = 40;
    EXPECT_EQ(FEATU_UpdateIds(fillet), 0);
}

TEST_F(ClueTest, AFailedStepRaisesTheHistoryAlertAndMarksTheRestFailed) {
    TestStringTable strings({{4633, "History"}, {5175, "Lost"}, {5177, "Broken"}});
    auto [body, fillet] = MakeFillet(*this, modeler);
    HistSolid* next = Solid(221, "Next");
    Feature(fillet, next, LINK_SOLID_UNION);
    HistSolid* container = Solid(53, "Part");
    container->m_flags.membership = 1;
    ASSERT_EQ(LINK_AddPCLink(body, container, LINK_SOLID_HISTORY, 0, 1), 1);
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    next->ChangeLayer(walls, nullptr);
    ASSERT_EQ(FEATU_AttachFeatureClues(fillet), 1);

    // The edge is gone and no other matches.
    modeler.Body(body).edges.clear();
    LINK_SetDueMark(fillet, 1);
    LINK_SetDueMark(next, 1);
    EXPECT_EQ(FEATU_RegenTree(next, 1), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Lost:Fillet (Part Layer=Walls)");
    EXPECT_EQ(alerts[0].title, "History");
    EXPECT_EQ(fillet->regens, 0) << "a step whose ids are lost is not regenerated";
    EXPECT_TRUE(promptState.statusText.empty()) << "the progress is cleared";

    // A failing regeneration: every step still due is marked failed.
    delete fillet->data.Clues;
    fillet->data.Clues = nullptr;
    fillet->fail = true;
    alerts.clear();
    EXPECT_EQ(FEATU_RegenTree(next, 0), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Broken:Fillet (Part Layer=Walls)");
    for (HistSolid* s : {fillet, next}) {
        EXPECT_EQ(s->m_flags.regenDue, 0);
        EXPECT_EQ(s->data.Status, 3);
    }

    // Without a container, and with the last step on a layer without a name.
    LINK_RemovePCLink(body, container);
    next->m_flags.layerId = 999;
    LINK_SetDueMark(fillet, 1);
    alerts.clear();
    EXPECT_EQ(FEATU_RegenTree(fillet, 0), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Broken:Fillet ( Layer=??????\?)");
}

// A body holder with a top face, and a hole at a point of it.
TEST_F(ClueTest, AHoleFindsItsRenumberedFaceByItsPointAndRefusesAnotherAxis) {
    HistSolid* body = Solid(16, "Block");
    HistSolid* hole = Solid(212, "Hole");
    Feature(body, hole, LINK_SOLID_HOLE);
    FakeBody& b = modeler.Body(body);
    b.faces[3] = {1, Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0, 4, 5, Pt3D(0, 0, 5), 10};
    b.faces[4] = {1, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0, 3, 5, Pt3D(0, 0, 0), 10};
    hole->data.RefId1 = 3;
    hole->data.D6 = 2;
    hole->data.D7 = -1;
    ASSERT_EQ(FEATU_AttachFeatureClues(hole), 1);
    ASSERT_EQ(hole->data.Clues->Qty(), 1);
    EXPECT_TRUE(Near(Clue(hole, 0).pointA, Pt3D(2, -1, 5)));

    EXPECT_EQ(FEATU_UpdateIds(hole), 1);
    EXPECT_EQ(hole->data.RefId1, 3) << "the face still holds";

    // Renumbered, and moved a little within the face.
    FakeFace top = b.faces[3];
    top.middle = Pt3D(1, 0, 5);
    b.faces.erase(3);
    b.faces[8] = top;
    EXPECT_EQ(FEATU_UpdateIds(hole), 1);
    EXPECT_EQ(hole->data.RefId1, 8);
    EXPECT_DOUBLE_EQ(hole->data.D6, 1);
    EXPECT_DOUBLE_EQ(hole->data.D7, -1);

    // The face found has another axis.
    b.faces[8].second = Pt3D(0, 2e-6, 1);
    b.faces[9] = b.faces[8];
    b.faces.erase(8);
    EXPECT_EQ(FEATU_UpdateIds(hole), 0);
}

TEST_F(ClueTest, TheFaceSearchTakesTheFaceInThePlaneNotOneBelowIt) {
    HistSolid* body = Solid(16, "Block");
    HistSolid* step = Solid(221, "Draft");
    Feature(body, step, LINK_SOLID_TAPER);
    FakeBody& b = modeler.Body(body);
    b.faces[3] = {1, Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0, 4, 5, Pt3D(0, 0, 5), 1};
    step->data.RefId1 = 3;
    ASSERT_EQ(FEATU_AttachFeatureClues(step), 1);

    // Rebuilt: the face's middle moved away; two candidates with the same normal, one 5 below
    // the clue's plane (listed first), one in it.
    b.faces.clear();
    b.faces[20] = {1, Pt3D(3, 3, 0), Pt3D(0, 0, 1), 0, 1, 2, Pt3D(30, 30, 0), 1};
    b.faces[21] = {1, Pt3D(3, 3, 5), Pt3D(0, 0, 1), 0, 1, 2, Pt3D(40, 40, 5), 1};
    FakeModeler::KeepFaceIds(body);
    EXPECT_EQ(FEATU_UpdateIds(step), 1);
    EXPECT_EQ(step->data.RefId1, 21);

    // Only the one below: not found.
    b.faces.erase(21);
    FakeModeler::KeepFaceIds(body);
    step->data.RefId1 = 3;
    EXPECT_EQ(FEATU_UpdateIds(step), 0);
}

TEST_F(ClueTest, AFaceIsFoundAgainByItsMiddleWhenTheClosestPointMisses) {
    HistSolid* body = Solid(16, "Block");
    HistSolid* step = Solid(243, "Offset");
    Feature(body, step, LINK_SOLID_OFFSET_FACE);
    FakeBody& b = modeler.Body(body);
    b.faces[3] = {4, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2, 4, 5, Pt3D(0, 0, 5), 0.001};
    step->data.RefId1 = 3;
    ASSERT_EQ(FEATU_AttachFeatureClues(step), 1);
    EXPECT_EQ(Clue(step, 0).geometryKind, 4);
    EXPECT_DOUBLE_EQ(Clue(step, 0).value, 2);

    // The same face with another id and other neighbours, and a face of another kind there.
    b.faces[7] = b.faces[3];
    b.faces[7].neighbour1 = 9;
    b.faces[6] = b.faces[3];
    b.faces[6].kind = 1;
    b.faces.erase(3);
    FakeModeler::KeepFaceIds(body);
    EXPECT_EQ(FEATU_UpdateIds(step), 1);
    EXPECT_EQ(step->data.RefId1, 7);
}

TEST_F(ClueTest, EachKindOfFeatureTakesItsOwnClues) {
    HistSolid* body = Solid(16, "Block");
    FakeBody& b = modeler.Body(body);
    for (long id : {1, 2, 3})
        b.faces[id] = {1, Pt3D(0, 0, double(id)), Pt3D(0, 0, 1), 0, 0, 0, Pt3D(0, 0, double(id)),
                       1};

    // A shell stops at its first face that cannot be described.
    HistSolid* shell = Solid(230, "Shell");
    ASSERT_EQ(LINK_AddPCLink(body, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_FEATURE), 1);
    SetFaceElements(shell, {1, 99, 2});
    EXPECT_EQ(FEATU_AttachFeatureClues(shell), 1);
    EXPECT_EQ(shell->data.Clues->Qty(), 1);

    // A multi-face feature takes every face, its feature face the last described.
    HistSolid* multi = Solid(231, "Faces");
    Feature(body, multi, LINK_SOLID_MOVE_FACE);
    SetFaceElements(multi, {1, 3});
    EXPECT_EQ(FEATU_AttachFeatureClues(multi), 1);
    EXPECT_EQ(multi->data.Clues->Qty(), 2);
    EXPECT_EQ(multi->data.RefId1, 3);

    // A blend of type 3 needs its parent of kind 53; other blends of that subtype take none.
    HistSolid* blend = Solid(236, "Blend");
    blend->data.S1 = 3;
    EXPECT_EQ(FEATU_AttachFeatureClues(blend), 0);
    blend->data.S1 = 1;
    EXPECT_EQ(FEATU_AttachFeatureClues(blend), 1);
    EXPECT_EQ(blend->data.Clues, nullptr);

    // A replaced face takes its second face on the second parent of kind 92.
    HistSolid* other = Solid(16, "Other");
    modeler.Body(other).faces[50] = {5, Pt3D(), Pt3D(0, 1, 0), 0, 0, 0, Pt3D(9, 9, 9), 1};
    HistSolid* replace = Solid(225, "Replace");
    ASSERT_EQ(LINK_AddPCLink(body, replace, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_FEATURE), 1);
    ASSERT_EQ(LINK_AddPCLink(other, replace, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_NORMAL), 1);
    replace->data.RefId1 = 2;
    replace->data.RefId2 = 50;
    EXPECT_EQ(FEATU_AttachFeatureClues(replace), 1);
    ASSERT_EQ(replace->data.Clues->Qty(), 2);
    EXPECT_EQ(Clue(replace, 1).geometryKind, 5);
    EXPECT_EQ(FEATU_UpdateIds(replace), 1);

    // Attaching anew replaces the clues; a subtype without clues ends with no clue list.
    multi->data.MiscList->Delete(multi->MiscCount() - 1);
    EXPECT_EQ(FEATU_AttachFeatureClues(multi), 1);
    EXPECT_EQ(multi->data.Clues->Qty(), 1);
    multi->m_flags.subtype = 16;
    EXPECT_EQ(FEATU_AttachFeatureClues(multi), 1);
    EXPECT_EQ(multi->data.Clues, nullptr);
    EXPECT_EQ(FEATU_AttachFeatureClues(nullptr), 0);
}

TEST_F(ClueTest, APlainShellOnlyLooksForItsOpenedFaces) {
    HistSolid* body = Solid(16, "Block");
    FakeBody& b = modeler.Body(body);
    b.faces[1] = {1, Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0, 0, 0, Pt3D(0, 0, 1), 1};
    b.faces[2] = {1, Pt3D(0, 0, 2), Pt3D(0, 0, 1), 0, 0, 0, Pt3D(0, 0, 2), 1};
    auto* shell = new ShellSolidClass;
    shell->m_flags.SetSubType(230); // the class leaves the subtype to the tool
    thelist->Insert(shell);
    ASSERT_EQ(LINK_AddPCLink(body, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_FEATURE), 1);
    SetFaceElements(shell, {1, 2});
    shell->SetFaceProperties(2, 0.5, 0); // a wall of its own: not opened
    for (int32_t face : {1, 2, 3})
        shell->data.FaceIds->Add(&face);
    ASSERT_EQ(FEATU_AttachFeatureClues(shell), 1);
    ASSERT_EQ(shell->data.Clues->Qty(), 2);

    b.faces.erase(2); // the thick face is gone, the opened one stays
    EXPECT_EQ(SOLIDU_MultiWallShellThickness(shell), 0);
    EXPECT_EQ(FEATU_UpdateIds(shell), 1);
    // Face 3 has no record of its own and takes the default wall: now there are two distinct
    // thicknesses, and every face is looked for.
    shell->data.D1 = 0.25;
    EXPECT_EQ(SOLIDU_MultiWallShellThickness(shell), 1);
    EXPECT_EQ(FEATU_UpdateIds(shell), 0);
}

} // namespace
