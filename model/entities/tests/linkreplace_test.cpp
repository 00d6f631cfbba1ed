// Replacing linked entities: one entity by another, the children of a kind by a new set, and
// generated curves by those computed anew.

#include "model/curves/curve.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkreplace.h"
#include "model/entities/tests/document_fixture.h"

#include <gtest/gtest.h>

namespace {

using ReplaceTest = DocumentTest;

class TestCurve : public CurveClass {
public:
    explicit TestCurve(int32_t edge = 0) {
        m_flags.SetType(ENT_LINE);
        EdgeId(edge);
    }
};

TEST_F(ReplaceTest, ReplacingMovesEveryLinkToTheReplacement) {
    TestEnt* dim = Ent();
    TestEnt* old = Ent();
    TestEnt* parent = Ent();
    TestEnt* fresh = Ent();
    LINK_AddPCLink(old, dim, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(parent, old, LINK_PROFILE, 0, 1);

    LINK_ReplaceLinks(old, old);
    EXPECT_NE(old->m_links, nullptr) << "replacing by itself changes nothing";

    LINK_ReplaceLinks(old, fresh);
    EXPECT_EQ(old->m_links, nullptr);
    EXPECT_EQ(LINK_CountLinks(fresh), 2);
    SmartStruct* fromDim = LINK_GetLinkFromObjects(dim, fresh);
    ASSERT_NE(fromDim, nullptr);
    EXPECT_EQ(fromDim->targetId, fresh->m_flags.entityId);
    EXPECT_EQ(LINK_GetLinkFromObjects(parent, old), nullptr);
    EXPECT_NE(LINK_GetLinkFromObjects(parent, fresh), nullptr);
    EXPECT_EQ(dim->m_flags.regenDue, 1) << "what depends on the replacement is due";
    EXPECT_EQ(parent->m_flags.regenDue, 0) << "the owners themselves are not";
}

TEST_F(ReplaceTest, NothingPointingAtTheOldEntityChangesNothing) {
    TestEnt* old = Ent();
    TestEnt* fresh = Ent();
    TestEnt* other = Ent();
    LINK_AddOneLink(old, other, 0, LINK_DIMENSION); // one-way: nothing points back
    LINK_AddPCLink(fresh, other, LINK_DIMENSION, 0, 1);
    LINK_ReplaceLinks(old, fresh);
    EXPECT_EQ(LINK_CountLinks(old), 1);
    EXPECT_EQ(LINK_CountLinks(fresh), 1);
}

TEST_F(ReplaceTest, TheReplacementsOwnLinksGoInPairs) {
    TestEnt* dim = Ent();
    TestEnt* old = Ent();
    TestEnt* fresh = Ent();
    TestEnt* partner = Ent();
    LINK_AddPCLink(old, dim, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(partner, fresh, LINK_PROFILE, 0, 1);
    LINK_ReplaceLinks(old, fresh);
    EXPECT_EQ(promptState.kind, 1) << "the prompt reports the dropped links";
    EXPECT_EQ(partner->m_links, nullptr) << "no record is left pointing at a dropped link";
    EXPECT_EQ(LINK_CountLinks(fresh), 1);
    EXPECT_EQ(fresh->m_links->target, dim);
}

TEST_F(ReplaceTest, ThreeOldChildrenByTwoNewOnes) {
    TestEnt* parent = Ent();
    TestEnt* o1 = Ent();
    TestEnt* o2 = Ent();
    TestEnt* o3 = Ent();
    TestEnt* dependant = Ent();
    TestEnt* onO1 = Ent();
    for (TestEnt* o : {o1, o2, o3})
        LINK_AddPCLink(parent, o, LINK_ISECT_SURFSURF, 0, 1);
    LINK_AddPCLink(o3, dependant, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(o1, onO1, LINK_DIMENSION, 0, 1);
    const unsigned short layer = layerlist->AddLayerUser("Generated", 0, 0);
    o1->m_flags.layerId = layer;

    auto* n1 = new TestEnt;
    auto* n2 = new TestEnt;
    kvoList fresh;
    fresh.Add(n1);
    fresh.Add(n2);
    LINK_RepaceLinks(parent, &fresh, LINK_ISECT_SURFSURF);

    EntData* out = nullptr;
    EXPECT_EQ(LINK_GetCLink(parent->m_links, LINK_ISECT_SURFSURF, 1, &out), 1);
    EXPECT_EQ(out, n1);
    EXPECT_EQ(LINK_GetCLink(parent->m_links, LINK_ISECT_SURFSURF, 2, &out), 1);
    EXPECT_EQ(out, n2);
    EXPECT_EQ(LINK_GetCLink(parent->m_links, LINK_ISECT_SURFSURF, 3, &out), 0);
    EXPECT_NE(LINK_GetLinkFromObjects(onO1, n1), nullptr) << "n1 took o1's dependants";
    EXPECT_EQ(n1->m_flags.layerId, layer) << "and its layer";
    EXPECT_EQ(o1->m_flags.deleted, 2);
    EXPECT_EQ(o2->m_flags.deleted, 2);
    EXPECT_EQ(o3->m_flags.deleted, 1) << "the third goes";
    EXPECT_EQ(o3->m_links, nullptr);
    EXPECT_EQ(dependant->m_flags.deleted, 2) << "with its dependants";
    EXPECT_NE(thelist->Find(n1), nullptr);
    EXPECT_NE(thelist->Find(n2), nullptr);
}

TEST_F(ReplaceTest, OneOldChildByTwoNewOnesAddsAChild) {
    TestEnt* parent = Ent();
    TestEnt* o1 = Ent();
    LINK_AddPCLink(parent, o1, LINK_ISECT_SURFSURF, 0, 1);
    auto* n1 = new TestEnt;
    auto* n2 = new TestEnt;
    n2->m_flags.shown = 0;
    kvoList fresh;
    fresh.Add(n1);
    fresh.Add(n2);
    LINK_RepaceLinks(parent, &fresh, LINK_ISECT_SURFSURF);
    EntData* out = nullptr;
    EXPECT_EQ(LINK_GetCLink(parent->m_links, LINK_ISECT_SURFSURF, 2, &out), 1);
    EXPECT_EQ(out, n2);
    EXPECT_EQ(n2->m_flags.shown, 1);
    EXPECT_EQ(n2->m_flags.layerId, o1->m_flags.layerId);
}

TEST_F(ReplaceTest, GeneratedCurvesMatchByEdge) {
    auto* view = Add<AuxViewClass>(ENT_AUXVIEW);
    const unsigned short layerA = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short layerB = layerlist->AddLayerUser("B", 0, 0);
    auto* old1 = Add<TestCurve>(ENT_LINE);
    old1->EdgeId(11);
    old1->m_flags.layerId = layerA;
    old1->m_flags.pen.SetRGB(RGB8(1, 2, 3));
    auto* old2 = Add<TestCurve>(ENT_LINE);
    old2->EdgeId(12);
    old2->m_flags.layerId = layerB;
    TestEnt* onOld1 = Ent();
    LINK_AddPCLink(view, old1, LINK_AUXVIEW_CHILD, 0, 1);
    LINK_AddPCLink(view, old2, LINK_AUXVIEW_CHILD, 0, 1);
    LINK_AddPCLink(old1, onOld1, LINK_DIMENSION, 0, 1);

    auto* new1 = new TestCurve(11);
    auto* extra = new TestCurve(99);
    kvoList oldCurves, newCurves;
    oldCurves.Add(old1);
    oldCurves.Add(old2);
    newCurves.Add(new1);
    newCurves.Add(extra);
    LINK_ReplaceEdgeLinks(&oldCurves, &newCurves, view, 2, LINK_AUXVIEW_CHILD);

    EXPECT_NE(LINK_GetLinkFromObjects(onOld1, new1), nullptr);
    EXPECT_EQ(new1->m_flags.layerId, layerA) << "mode 2: the layer only";
    EXPECT_FALSE(new1->m_flags.pen.GetRGB() == RGB8(1, 2, 3));
    EXPECT_EQ(old1->m_flags.deleted, 1);
    EXPECT_EQ(old2->m_flags.deleted, 1) << "no match: it goes";
    EXPECT_EQ(old2->m_links, nullptr);
    EXPECT_EQ(extra->m_flags.layerId, layerB) << "the last old curve's layer";
    EntData* out = nullptr;
    EXPECT_EQ(LINK_GetCLink(view->m_links, LINK_AUXVIEW_CHILD, 2, &out), 1);
    EXPECT_EQ(out, extra);
    EXPECT_EQ(globals->m_regenState, 0);

    // The shaded pass of a drawing view keeps the unmatched ones (the line pass made them).
    view->Data().regenPass = 1;
    auto* old3 = Add<TestCurve>(ENT_LINE);
    old3->EdgeId(13);
    LINK_AddPCLink(view, old3, LINK_AUXVIEW_CHILD, 0, 1);
    kvoList again, none;
    again.Add(old3);
    LINK_ReplaceEdgeLinks(&again, &none, view, 1, LINK_AUXVIEW_CHILD);
    EXPECT_EQ(old3->m_flags.deleted, 0);
    EXPECT_NE(old3->m_links, nullptr);
}

} // namespace
