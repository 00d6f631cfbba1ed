// A parametric history end to end: a block, a fillet on one of its edges and a union with a
// cylinder rebuild when the block grows; a hole moved in front of the fillet leaves the fillet on
// its edge by id; the drawing reopens and its edit undoes and redoes; a fillet that no longer
// fits keeps its body.

#include "foundation/kernel/api_query.h"
#include "model/curves/point.h"
#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_pid.h"
#include "model/preferences/prefs.h"
#include "model/solids/hole.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/tests/native_regen_fixture.h"
#include "model/undo/undo.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

using namespace native_regen_test;

// Gives the position of an id in a body's id list, or -1 when the list is null or lacks the id.
// The entries are read as 32-bit integers, so the cast must match what the list stores.
long IndexOf(const kvoList* ids, long id) {
    for (long i = 0; ids && i < ids->Qty(); ++i)
        if (*static_cast<const int32_t*>(ids->Data(i)) == id) return i;
    return -1;
}

// The box of the face of the body with the id.
bool FaceBox(BODY* b, long id, SPAposition& low, SPAposition& high) {
    for (ENTITY* f : Faces(b)) {
        // Ids, not positions in the face list, pick the face. The outputs are written only when a
        // face matches and its box could be computed.
        if (GEI_GetId(f) != id) continue;
        SPAbox box;
        if (!api_get_entity_box(f, box).ok()) return false;
        low = box.low();
        high = box.high();
        return true;
    }
    return false;
}

// The steps of the model that Build makes, in history order. When the edge to round isn't found,
// Build returns early and the later pointers stay null, which is why a test asserts the container
// before using the rest.
struct History {
    BlockClass* block = nullptr;
    SolidClass* fillet = nullptr;
    SolidClass* cylinder = nullptr;
    SolidClass* unite = nullptr;
    SolidClass* container = nullptr;
    long edge = -1; // the filleted edge's id
};

// Runs the whole application path: native file hooks, feature regenerators and a real undo list.
// Build makes the model, Grow changes it and regenerates it through the links, and Find gets
// solids back after a reopen.
class ParametricHistory : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        GEI_InstallNativeHooks();
        GEI_SetFileMode(1);
        SOLIDU_RegisterFeatures();
        globals->m_modelerDisplay = 1;
        undo = &undoList_;
    }
    void TearDown() override {
        // The global pointer is dropped before the list it points to is emptied, and the session's
        // own globals come back last, after the base class has torn down its drawing.
        undo = nullptr;
        undoList_.Clear();
        NATIVE_SetModelerHooks(NativeModelerHooks{});
        NativeTest::TearDown();
        globals = gSessionGlobals;
    }

    // Block 2 x 3 x 4 on the origin, its vertical edge at (1, 1.5) rounded by 0.5, united with
    // a cylinder of radius 0.5 from (0, 0, 3) up by 5; the steps before the last hidden, as the
    // tools leave them.
    History Build() {
        History h;
        h.block = Add<BlockClass>(Pt3D(0, 0, 0), 2, 3, 4);
        EXPECT_NE(h.block->data.Body, nullptr);
        h.fillet = Add<SolidClass>();
        h.fillet->m_flags.SetSubType(235);
        LINK_AddPCLink(h.block, h.fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        // The block is centred on the origin in x and y and stands on z = 0, so it spans x -1 to
        // 1, y -1.5 to 1.5, z 0 to 4. The middle of the vertical edge is therefore (1, 1.5, 2).
        EDGE* e = EdgeAt(BodyOf(h.block), SPAposition(1, 1.5, 2));
        EXPECT_NE(e, nullptr);
        // The ASSERT macros need a void function, so here a missing edge is reported by EXPECT and
        // left by hand before it is dereferenced.
        if (!e) return h;
        h.edge = GEI_GetId(e);
        // One record per rounded edge: its id, the ids of the two faces that meet there, and the
        // radius in V1. It has to be added before Regen, which builds the fillet from it.
        SolidMiscClass m;
        m.Id = h.edge;
        long f1 = -1, f2 = -1;
        EXPECT_EQ(FacesFromEdge(e, &f1, &f2), 1);
        m.N3 = f1;
        m.N4 = f2;
        m.V1 = 0.5;
        h.fillet->AddMisc(m);
        EXPECT_EQ(h.fillet->Regen(), 1);

        h.cylinder = Add<CylinderClass>(Pt3D(0, 0, 3), 0.5, 0.5, 5.0);
        h.unite = Add<SolidClass>();
        h.unite->m_flags.SetSubType(200);
        LINK_AddPCLink(h.fillet, h.unite, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
        // The fillet is linked as the feature parent, the body the history runs through; the
        // cylinder is an ordinary operand of the same union.
        LINK_AddPCLink(h.cylinder, h.unite, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
        EXPECT_EQ(h.unite->Regen(), 1);
        h.container = SOLIDU_GetHistoryContainer(h.unite, 1);
        for (SolidClass* s : {static_cast<SolidClass*>(h.block), h.fillet, h.cylinder})
            s->m_flags.membership = 1;
        return h;
    }

    // Changes the height alone, then marks the block due so that RegenAll carries the change down
    // the links. A failed ASSERT leaves just this helper; the calling test goes on.
    void Grow(BlockClass* block, double height) {
        double sizes[3] = {2, 3, height};
        SOLIDU_EditBlock(block, sizes);
        LINK_SetRegenDue(1, block);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    }

    // Pointers don't outlive a new document but entity ids are saved with the drawing, so solids
    // are found again by id. Null when no entity has the id or it isn't a solid.
    SolidClass* Find(int32_t id) const {
        for (EntData* e : Entities())
            if (e->m_flags.entityId == id) return dynamic_cast<SolidClass*>(e);
        return nullptr;
    }

    // The global undo pointer refers to this list from SetUp to TearDown.
    UndoList undoList_;
};

TEST_F(ParametricHistory, TheHistoryRebuildsWhenTheBlockGrows) {
    History h = Build();
    ASSERT_NE(h.container, nullptr);
    // Rounding removes (1 - pi / 4) * 0.5 * 0.5 = 0.0536505 per unit of height: 24 - 4 * 0.0536505
    // = 23.7853982.
    EXPECT_NEAR(VolumeOf(h.fillet), 23.7853982, 1e-6);
    EXPECT_EQ(Faces(BodyOf(h.fillet)).size(), 7u);
    EXPECT_EQ(h.fillet->data.NewFaceIds.size(), 1u);
    // The cylinder runs from z = 3 to 8, so 4 of its 5 units stand above the block and add pi *
    // 0.25 * 4 = 3.1415927.
    EXPECT_NEAR(VolumeOf(h.unite), 26.9269908, 1e-6);
    EXPECT_NEAR(VolumeOf(h.container), 26.9269908, 1e-6);
    const std::vector<long> blockFaces = Ids(Faces(BodyOf(h.block)));
    const std::vector<long> blockEdges = Ids(Edges(BodyOf(h.block)));

    Grow(h.block, 6);
    EXPECT_NEAR(VolumeOf(h.fillet), 35.6780972, 1e-6);
    // With the top at z = 6 just 2 units of the cylinder stand out: 35.6780972 + pi * 0.25 * 2 =
    // 37.2488936. Growing the block thus shrinks the cylinder's share.
    EXPECT_NEAR(VolumeOf(h.unite), 37.2488936, 1e-6);
    EXPECT_NEAR(VolumeOf(h.container), 37.2488936, 1e-6);
    // The rebuilt block must give its faces and edges the same ids as before, since the fillet's
    // record refers to them by id.
    EXPECT_EQ(Ids(Faces(BodyOf(h.block))), blockFaces);
    EXPECT_EQ(Ids(Edges(BodyOf(h.block))), blockEdges);
    ASSERT_EQ(h.fillet->MiscCount(), 1);
    EXPECT_EQ(SOLID_IdInBody(h.fillet->MiscAt(0)->Id, 2, h.block), 1);
    ASSERT_EQ(h.fillet->data.NewFaceIds.size(), 1u);
    SPAposition low, high;
    // The rounded face must lie within one radius of the corner (1, 1.5) and may reach up to the
    // new height: x 0.5 to 1, y 1 to 1.5, z 0 to 6.
    ASSERT_TRUE(FaceBox(BodyOf(h.fillet), h.fillet->data.NewFaceIds[0], low, high));
    EXPECT_GE(low.x(), 0.5 - 1e-6);
    EXPECT_LE(high.x(), 1 + 1e-6);
    EXPECT_GE(low.y(), 1 - 1e-6);
    EXPECT_LE(high.y(), 1.5 + 1e-6);
    EXPECT_GE(low.z(), -1e-6);
    EXPECT_LE(high.z(), 6 + 1e-6);
    for (SolidClass* s : {static_cast<SolidClass*>(h.block), h.fillet, h.unite, h.container}) {
        EXPECT_EQ(s->data.Status, 0);
        EXPECT_EQ(s->m_flags.regenDue, 0);
    }
    // A rebuild must not show the hidden steps again, nor hide the union.
    for (SolidClass* s : {static_cast<SolidClass*>(h.block), h.fillet, h.container})
        EXPECT_EQ(s->m_flags.membership, 1);
    EXPECT_EQ(h.unite->m_flags.membership, 0);
}

TEST_F(ParametricHistory, AHoleMovedBeforeTheFilletLeavesTheFilletOnItsEdge) {
    History h = Build();
    auto* hole = Add<HoleClass>(212, 0);
    hole->data.D1 = 0.25;
    hole->data.D2 = 0.5;
    // The centre lies on the block's side face x = 1, away from the rounded edge and the cylinder,
    // so the hole takes the same volume wherever it stands in the history: pi * 0.25 * 0.25 * 0.5
    // = 0.0981748.
    auto* at = Add<PointClass>(Pt3D(1, -0.5, 2));
    LINK_AddPCLink(h.unite, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(at, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(hole->Regen(), 1);
    EXPECT_NEAR(VolumeOf(hole), 26.8288160, 1e-6);
    h.unite->m_flags.membership = 1;

    // The order goes from block, fillet, union, hole to block, hole, fillet, union. The fillet's
    // feature parent must now be the hole, and nothing is rebuilt until RegenAll.
    ASSERT_EQ(LINK_ReorderFeature(hole, h.block), 1);
    EntData* p = nullptr;
    ASSERT_EQ(LINK_GetFeatureParent(h.fillet, 1, &p), 1);
    ASSERT_EQ(p, hole);
    ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    // The hole now cuts the plain block, so neither the rounding nor the cylinder is in its body
    // any more.
    EXPECT_NEAR(VolumeOf(hole), 24 - 0.0981748, 1e-6);
    // The edge sits at another place in the hole's list than in the block's: only its id
    // finds it.
    const long inBlock = IndexOf(h.block->data.EdgeIds, h.edge);
    const long inHole = IndexOf(hole->data.EdgeIds, h.edge);
    // Both positions must exist first; otherwise a -1 on one side would pass as a different place.
    ASSERT_NE(inBlock, -1);
    ASSERT_NE(inHole, -1);
    EXPECT_NE(inBlock, inHole);
    EXPECT_NEAR(VolumeOf(h.fillet), 23.6872234, 1e-6);
    EXPECT_NEAR(VolumeOf(h.unite), 26.8288160, 1e-6);
    EXPECT_NEAR(VolumeOf(h.container), 26.8288160, 1e-6);

    Grow(h.block, 6);
    EXPECT_NEAR(VolumeOf(h.fillet), 35.5799225, 1e-6);
    EXPECT_NEAR(VolumeOf(h.unite), 37.1507188, 1e-6);
    EXPECT_NEAR(VolumeOf(h.container), 37.1507188, 1e-6);
    EXPECT_EQ(h.fillet->data.Status, 0);
    EXPECT_EQ(hole->data.Status, 0);
}

TEST_F(ParametricHistory, TheDrawingReopensAndItsHeightEditUndoesAndRedoes) {
    struct Case {
        const char* name;
        char mode;
    };
    for (Case c : {Case{"binary", 2}, Case{"text", 1}}) {
        SCOPED_TRACE(c.name);
        NewDocument();
        History h = Build();
        ASSERT_NE(h.container, nullptr);
        // The ids are copied out now because NewDocument, called before the reopening, leaves the
        // pointers in h stale.
        const int32_t blockId = h.block->m_flags.entityId, filletId = h.fillet->m_flags.entityId;
        const int32_t uniteId = h.unite->m_flags.entityId, boxId = h.container->m_flags.entityId;
        const std::vector<long> filletEdges = Ids(Edges(BodyOf(h.fillet)));
        const std::vector<long> uniteFaces = Ids(Faces(BodyOf(h.unite)));
        // Compact: only the union and the container keep their bodies in the file.
        EXPECT_EQ(h.block->SaveACISData(), 0);
        EXPECT_EQ(h.fillet->SaveACISData(), 0);
        EXPECT_EQ(h.unite->SaveACISData(), 1);
        EXPECT_EQ(h.container->SaveACISData(), 1);
        Save("history.vq3", c.mode);

        NewDocument();
        ASSERT_EQ(Open("history.vq3", c.mode), 1) << NATIVE_LastReadReport();
        auto* block = dynamic_cast<BlockClass*>(Find(blockId));
        SolidClass* block0 = Find(blockId);
        SolidClass* fillet = Find(filletId);
        SolidClass* unite = Find(uniteId);
        SolidClass* container = Find(boxId);
        ASSERT_TRUE(block0 && fillet && unite && container);
        (void)block;
        // Steps saved without a body are marked due, so the regeneration rebuilds them from their
        // parameters before any volume is measured.
        for (SolidClass* s : {block0, fillet})
            if (!s->data.Body) LINK_SetRegenDue(1, s);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        EXPECT_NEAR(VolumeOf(fillet), 23.7853982, 1e-6);
        EXPECT_NEAR(VolumeOf(unite), 26.9269908, 1e-6);
        EXPECT_NEAR(VolumeOf(container), 26.9269908, 1e-6);
        EXPECT_EQ(Ids(Edges(BodyOf(fillet))), filletEdges);
        EXPECT_EQ(Ids(Faces(BodyOf(unite))), uniteFaces);
        EXPECT_EQ(SOLID_IdInBody(fillet->MiscAt(0)->Id, 2, block0), 1);

        // The height edit, recorded whole, undoes and redoes.
        ASSERT_EQ(undo->InitList("Height", 1), 1);
        // The record has to be taken before the edit, while D3 is still 4, or undo would have no
        // old height to return to.
        block0->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        double sizes[3] = {2, 3, 6};
        SOLIDU_EditBlock(block0, sizes);
        LINK_SetRegenDue(1, block0);
        undo->CloseList();
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        EXPECT_NEAR(VolumeOf(unite), 37.2488936, 1e-6);
        // Several rounds show that each undo leaves a usable redo and each redo a usable undo. No
        // RegenAll is called here: the dependent bodies must follow from the undo and redo
        // themselves.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_FALSE(undo->UndoStackIsEmpty());
            undo->PerformUndo(0);
            EXPECT_NEAR(block0->data.D3, 4, 1e-12);
            EXPECT_NEAR(VolumeOf(fillet), 23.7853982, 1e-6);
            EXPECT_NEAR(VolumeOf(unite), 26.9269908, 1e-6);
            EXPECT_NEAR(VolumeOf(container), 26.9269908, 1e-6);
            ASSERT_FALSE(undo->RedoStackIsEmpty()) << "the solid's record is redoable";
            undo->PerformRedo(0);
            EXPECT_NEAR(block0->data.D3, 6, 1e-12);
            EXPECT_NEAR(VolumeOf(fillet), 35.6780972, 1e-6);
            EXPECT_NEAR(VolumeOf(unite), 37.2488936, 1e-6);
            EXPECT_NEAR(VolumeOf(container), 37.2488936, 1e-6);
        }
        // The records belong to this case's drawing, so they go before the next case starts a new
        // one.
        undoList_.Clear();
    }
}

TEST_F(ParametricHistory, AFilletThatNoLongerFitsKeepsItsBodyAndMarksItsDependants) {
    auto* block = Add<BlockClass>(Pt3D(0, 0, 0), 2, 3, 4);
    SolidClass* fillet = Add<SolidClass>();
    fillet->m_flags.SetSubType(235);
    LINK_AddPCLink(block, fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    // The middle of the top edge at x = 1, which runs along y. Its fillet needs 0.5 of height
    // below the top, which the later edit takes away.
    EDGE* e = EdgeAt(BodyOf(block), SPAposition(1, 0, 4));
    ASSERT_NE(e, nullptr);
    SolidMiscClass m;
    m.Id = GEI_GetId(e);
    FacesFromEdge(e, &m.N3, &m.N4);
    m.V1 = 0.5;
    fillet->AddMisc(m);
    ASSERT_EQ(fillet->Regen(), 1);
    SolidClass* after = Add<SolidClass>(); // a later step, regenerated against the fillet
    after->m_flags.SetSubType(16);
    LINK_AddPCLink(fillet, after, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    GEI_CopyEntity(fillet, after, 0);
    const double kept = VolumeOf(fillet);
    ENTITY* body = fillet->data.Body;

    // The alert is up while the failure is reported: a regeneration asked for then does
    // nothing.
    int alerts = 0;
    // Start values that the checks below don't accept, so a responder that never ran can't pass.
    short duringResult = -1;
    unsigned char duringDue = 9;
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short) {
        ++alerts;
        LINK_SetDueMark(after, 1);
        duringResult = after->Regen();
        duringDue = after->m_flags.regenDue;
        return short(1);
    };
    // A height of 0.4 is less than the radius of 0.5. The block itself still rebuilds and marks
    // the fillet due; the fillet is then regenerated directly so that its own result can be
    // checked.
    double sizes[3] = {2, 3, 0.4};
    SOLIDU_EditBlock(block, sizes);
    ASSERT_EQ(block->Regen(), 1);
    EXPECT_EQ(fillet->m_flags.regenDue, 1);
    LINK_SetDueMark(after, 0);
    EXPECT_EQ(fillet->Regen(), 0);
    EXPECT_GE(alerts, 1);
    EXPECT_EQ(duringResult, 1);
    EXPECT_EQ(duringDue, 1) << "nothing regenerates while the alert is open";
    EXPECT_EQ(fillet->data.Status, 3);
    // The same body pointer, not just an equal volume: the failed attempt must leave the old body
    // in place.
    EXPECT_EQ(fillet->data.Body, body);
    EXPECT_NEAR(VolumeOf(fillet), kept, 1e-9);
    EXPECT_EQ(fillet->m_flags.regenDue, 0);
    EXPECT_EQ(after->m_flags.regenDue, 1) << "dependants rebuild against the kept body";
    // The responder refers to local variables of this test, so it must not stay installed after
    // they are gone.
    DLG_MessageBoxResponderSlot() = nullptr;
}

} // namespace
