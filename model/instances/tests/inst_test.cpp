// Instances on modeler bodies: a moved solid becomes an instance of itself, its matrix composes
// and its body is regenerated from the source.
#include "model/curves/tests/curves_fixture.h"

#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/annotations/group.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "tools/transform/xform.h"

#include <algorithm>
#include <vector>

namespace {

// The tests give solids and surfaces real modeler bodies, make instances of them, and check link
// matrices, flags and mass properties, so that a transform is seen both in the record and in the
// regenerated body. The fixture points the global undo at its own list, which lets a test open a
// command, close it and undo it. Solids from Block go into the drawing's list, while instances
// made with insert 0 stay outside it and are handed to Own.
class InstanceTest : public CurveEntityTest {
protected:
    void SetUp() override {
        CurveEntityTest::SetUp();
        PREFS_Init();
        // INST_MakeInstance saves the links of both ends only while undo is set, so the undo tests
        // depend on this line.
        undo = &undoList_;
    }
    void TearDown() override {
        // The undo list is emptied while the drawing's entities still exist. Their modeler bodies
        // go next, before the base fixture takes down what it set up.
        undoList_.Clear();
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && GEI_GetEntity(el->Data())) GEI_Delete(el->Data());
        undo = nullptr;
        XFORM_ResetState();
        PREFS_CleanUp();
        CurveEntityTest::TearDown();
    }
    // A block solid of a primitive's subtype in the drawing.
    SolidClass* Block(double x, double y, double z) {
        // The box has one corner at the origin, so Block(1, 2, 3) has its centre at (0.5, 1, 1.5);
        // the expected centroids below follow from that.
        auto* s = new SolidClass;
        s->SetName("block");
        GEI_AssignBody(s, gei_test::Block(x, y, z), 0);
        // Any subtype but kSolidPlain makes INST_NeedInstance ask for an instance when the solid
        // is not one already.
        s->m_flags.SetSubType(120);
        thelist->Insert(s);
        return s;
    }
    // The entity must be a solid, since the cast is unchecked. The tests read out[0] as the volume
    // and out[1] to out[3] as the centroid. ASSERT_TRUE returns from this helper only, not from
    // the test that called it.
    static void Props(EntData* e, double out[23]) {
        ASSERT_TRUE(GEI_MassProperties(static_cast<SolidClass const*>(e), out));
    }
    UndoList undoList_;
};

TEST_F(InstanceTest, ATranslatedSolidBecomesAnInstanceThatUndoTakesBack) {
    SolidClass* block = Block(1, 2, 3);
    double before[23];
    Props(block, before);
    // The block is selected first so that the hand-over of the selection, from source to instance,
    // can be checked afterwards.
    gSelect->SelectOne(block, 0, 1, 0);
    Update_gXFormQList();
    undo->InitList("Translate", 1);
    ASSERT_EQ(TransformList(gXFormQList, XFORM_Translation(Pt3D(3, 0, 0)), 0, 0, nullptr), 1);
    undo->CloseList();

    EntData* inst = nullptr;
    // The instance is found by elimination, as the transform does not hand it back here: it is the
    // entity that is neither the block, nor deleted, nor hidden.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data() != block && el->Data()->m_flags.deleted == 0 &&
            el->Data()->m_flags.membership == 0) // not the history container, hidden
            inst = el->Data();
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->m_flags.subtype, kInstSolidSubtype);
    EXPECT_EQ(inst->m_flags.selected, 1);
    EXPECT_EQ(block->m_flags.membership, 1) << "the source is hidden";
    EXPECT_EQ(block->m_flags.selected, 0);
    Matrix4 m;
    EntData* source = nullptr;
    EXPECT_EQ(INST_GetXFormType(inst, &m, &source), MAT_TYPE_TRANSLATE);
    EXPECT_EQ(source, block);
    EXPECT_PT_NEAR(m.Origin(), 3, 0, 0, 1e-12);

    // Regeneration starts again from the source's body and the stored matrix, so the centroid
    // moving from x = 0.5 to 3.5 shows that the record alone carries the translation.
    ASSERT_TRUE(INST_RegenInstance(inst));
    double after[23];
    Props(inst, after);
    EXPECT_NEAR(after[0], before[0], 1e-9) << "volume";
    EXPECT_NEAR(after[1], before[1] + 3, 1e-9);
    EXPECT_NEAR(after[2], before[2], 1e-9);
    EXPECT_NEAR(after[3], before[3], 1e-9);

    // Undo flags the instance as deleted, and the pointer is still read below to check that flag.
    UNDO_UndoCmd(0);
    EXPECT_EQ(block->m_flags.membership, 0) << "undo shows the source again";
    EXPECT_NE(inst->m_flags.deleted, 0) << "and removes the instance";
}

// An instance replacing a moved solid is the last step of the solid's history: the part's
// container is made and takes its body at once. A history instance of a copy is no step of it.
TEST_F(InstanceTest, AFeatureInstanceIsTheLastStepOfItsSourcesHistory) {
    // For a solid, INST_MakeInstance calls SOLIDU_PushDownLinksFonts only when the link class is
    // LINK_CLASS_FEATURE. Class 4 takes that path and class 1 does not, though both record the
    // same kind of LINK_COPY link.
    struct Case {
        const char* name;
        short linkClass;
        bool step;
    };
    for (Case const& c :
         {Case{"a moved solid's instance", 4, true}, Case{"a copy's history instance", 1, false}}) {
        SCOPED_TRACE(c.name);
        SolidClass* block = Block(1, 2, 3);
        block->m_flags.SetSubType(kSolidUnion); // its copy takes its body, as no primitive's does
        double before[23];
        Props(block, before);
        undo->InitList("Move", 1);
        EntData* inst = nullptr;
        ASSERT_EQ(INST_MakeInstance(block, &inst, XFORM_Translation(Pt3D(5, 0, 0)), c.linkClass, 1),
                  1);
        undo->CloseList();
        // With 0 as second argument the container is looked up and not made, so a null answer in
        // the class 1 case means that making the instance created none.
        SolidClass* container = SOLIDU_GetHistoryContainer(block, 0);
        if (!c.step) {
            EXPECT_EQ(container, nullptr);
            continue;
        }
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(inst), 0), container);
        // The container is not left waiting for a regeneration: its centroid is read below without
        // one, at x = 0.5 + 5 = 5.5.
        EXPECT_EQ(container->m_flags.regenDue, 0);
        double held[23];
        Props(container, held);
        EXPECT_NEAR(held[0], before[0], 1e-9) << "volume";
        EXPECT_NEAR(held[1], before[1] + 5, 1e-9) << "the container holds the moved body";
        UNDO_UndoCmd(0);
        EXPECT_NE(container->m_flags.deleted, 0) << "undo takes the container made with it";
    }
}

TEST_F(InstanceTest, ComposedMatricesKeepTheirKindAndRegenerateTheWholeTransform) {
    SolidClass* block = Block(2, 2, 2);
    double before[23];
    Props(block, before);
    EntData* inst = nullptr;
    // The instance starts from an identity matrix, so the first INST_ModifyInstance gives it the
    // kind of the transform applied.
    ASSERT_EQ(INST_MakeInstance(block, &inst, Matrix4(), 4, 1), 1);
    EXPECT_EQ(INST_GetInstanceMatType(inst), MAT_TYPE_IDENTITY);
    Matrix4 t = XFORM_Translation(Pt3D(1, 0, 0));
    // The first call turns identity into a translation with origin 0 + 1 = 1; the second finds a
    // translation, keeps the kind and adds again, giving 2.
    ASSERT_EQ(INST_ModifyInstance(inst, &t), 1);
    ASSERT_EQ(INST_ModifyInstance(inst, &t), 1);
    EXPECT_EQ(INST_GetInstanceMatType(inst), MAT_TYPE_TRANSLATE);
    EXPECT_PT_NEAR(INST_GetInstanceMatrix(inst).Origin(), 2, 0, 0, 1e-12); // displacements add
    Matrix4 r;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90, &r);
    // A rotation applied to a translation fits neither kind, so the result becomes
    // MAT_TYPE_ROTATE3. INST_RegenInstance then takes its default branch and applies the whole
    // matrix with GEI_XFormEntity.
    ASSERT_EQ(INST_ModifyInstance(inst, &r), 1);
    EXPECT_EQ(INST_GetInstanceMatType(inst), MAT_TYPE_ROTATE3) << "a general transform";
    ASSERT_TRUE(INST_RegenInstance(inst));
    double after[23];
    Props(inst, after);
    EXPECT_NEAR(after[0], before[0], 1e-9);
    // The centre (1, 1, 1) moved by 2 along x, then turned a quarter about z: (-1, 3, 1).
    EXPECT_NEAR(after[1], -before[2], 1e-9);
    EXPECT_NEAR(after[2], before[1] + 2, 1e-9);
    EXPECT_NEAR(after[3], before[3], 1e-9);
}

// Each regeneration gives an instance a fresh copy of its source's body: the body it had goes,
// solid or modeler surface, instead of staying alive with nothing holding it.
TEST_F(InstanceTest, ARegeneratedInstanceFreesTheBodyItHad) {
    // A union's result: its copy takes the body, as no primitive's does.
    SolidClass* united = MakeSolid("united", gei_test::Block(1, 2, 3));
    united->m_flags.SetSubType(kSolidUnion);
    ASurfClass* sheet = Make<ASurfClass>();
    GEI_AssignBody(sheet, gei_test::Block(1, 1, 1), 0);
    Matrix4 turn;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30, &turn);
    struct Case {
        const char* name;
        EntData* source;
    };
    for (Case const& c : {Case{"a solid", united}, Case{"a modeler surface", sheet}}) {
        SCOPED_TRACE(c.name);
        EntData* inst = nullptr;
        // For a surface the class 4 passed here has no effect, because INST_MakeInstance links
        // surfaces with class 1.
        ASSERT_EQ(INST_MakeInstance(c.source, &inst, turn, 4, 0), 1);
        Own(inst);
        // The first round replaces the body made with the instance, the second the one made by a
        // regeneration.
        for (int round = 0; round < 2; ++round) {
            ENTITY* had = GEI_GetEntity(inst);
            ASSERT_NE(had, nullptr);
            ASSERT_TRUE(INST_RegenInstance(inst));
            ENTITY* now = GEI_GetEntity(inst);
            ASSERT_NE(now, nullptr);
            EXPECT_NE(now, had);
            EXPECT_TRUE(gei_test::Alive(now));
            EXPECT_FALSE(gei_test::Alive(had)) << "the body the instance had is freed";
        }
        EXPECT_TRUE(gei_test::Alive(GEI_GetEntity(c.source))) << "the source keeps its own";
        // The instance's links are dropped at the end of each case, before the fixture frees the
        // entities they join.
        LINK_RemoveLinks(inst, 0, 0);
    }
}

TEST_F(InstanceTest, WhenATransformNeedsAnInstance) {
    SolidClass* plain = MakeSolid("plain");
    // Subtype 16 is kSolidPlain, the one solid subtype that can be transformed in place.
    plain->m_flags.SetSubType(16);
    SolidClass* primitive = MakeSolid("primitive", gei_test::Block(1, 1, 1));
    primitive->m_flags.SetSubType(120);
    auto* surface = new ASurfClass;
    auto* built = new ASurfClass;
    LineClass* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // This parent link is the only difference between built and surface, and INST_NeedInstance
    // counts parent links of all kinds for a surface that is not an instance.
    ASSERT_EQ(LINK_AddPCLink(line, built, LINK_DATA, 0, 1), 1);
    EntData* moved = nullptr;
    // A translated instance takes a further translation into its own matrix, so it needs no new
    // instance; a rotation would change the kind and does.
    ASSERT_EQ(INST_MakeInstance(primitive, &moved, XFORM_Translation(Pt3D(1, 0, 0)), 4, 0), 1);
    Own(moved);
    Matrix4 translation = XFORM_Translation(Pt3D(0, 1, 0));
    Matrix4 rotation;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30, &rotation);
    struct Case {
        const char* name;
        EntData* ent;
        Matrix4* m;
        short want;
    };
    const Case cases[] = {
        {"a plain solid", plain, &translation, 0},
        {"a primitive", primitive, &translation, 1},
        {"a translated instance moved again", moved, &translation, 0},
        {"a translated instance rotated", moved, &rotation, 1},
        {"a free surface", surface, &translation, 0},
        {"a surface built from a curve", built, &translation, 1},
        {"a curve", line, &translation, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(INST_NeedInstance(c.ent, c.m), c.want);
    }
    // Instances name themselves by their transform, solids and modeler surfaces alike.
    const TestStringTable strings({{3970, "Translated Instance"}, {3972, "Rotated Instance"}});
    EntData* turned = nullptr;
    ASSERT_EQ(INST_MakeInstance(primitive, &turned, rotation, 4, 0), 1);
    Own(turned);
    auto* sheet = new ASurfClass;
    GEI_AssignBody(sheet, gei_test::Block(1, 1, 1), 0);
    EntData* movedSheet = nullptr;
    // INST_MakeInstance does not ask INST_NeedInstance, so even a free surface, which would need
    // none, gets an instance here.
    ASSERT_EQ(INST_MakeInstance(sheet, &movedSheet, translation, 4, 0), 1);
    Own(movedSheet);
    struct Named {
        const char* name;
        EntData* ent;
        const char* text;
    };
    const Named named[] = {{"a translated solid", moved, "Translated Instance"},
                           {"a rotated solid", turned, "Rotated Instance"},
                           {"a translated surface", movedSheet, "Translated Instance"}};
    for (Named const& n : named) {
        SCOPED_TRACE(n.name);
        char name[256] = {};
        INST_GetInstanceName(n.ent, name);
        EXPECT_EQ(std::string(name), n.text);
        // The entity's own GetSubName must give the same text as the direct call.
        EXPECT_EQ(std::string(n.ent->GetSubName(nullptr, 0, 0)), n.text);
    }
    // The line has a link too, but as the parent of built and of kind LINK_DATA, so it has no
    // source record.
    EXPECT_EQ(INST_GetInstanceMatType(line), -1);
    EXPECT_EQ(INST_GetInstanceMatType(nullptr), -1);
    EXPECT_EQ(INST_GetXFormType(line, nullptr, nullptr), 0);
    // The links go before the deletes: line and movedSheet belong to the fixture and outlive built
    // and sheet, and must not keep records pointing at them.
    LINK_RemoveLinks(built, 0, 0);
    LINK_RemoveLinks(sheet, 0, 0);
    GEI_Delete(sheet);
    delete sheet;
    delete surface;
    delete built;
}

} // namespace

TEST_F(InstanceTest, AnInstanceKeepsTheForceFlagItWasMadeWith) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short force;
        bool made;
    };
    // The matrix is identity throughout, so subtype and force alone decide: 120 gets an instance
    // either way, 16 only when forced.
    const Case cases[] = {
        {"a primitive, not forced", 120, 0, true},
        {"a primitive, forced", 120, 1, true},
        {"a plain body needs none", 16, 0, false},
        {"a plain body forced by a non-uniform scale", 16, 1, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* block = Block(1, 1, 1);
        block->m_flags.SetSubType(c.subtype);
        block->data.S6 = 7; // the source's own use of the field is not the instance's flag
        EntData* out = nullptr;
        ASSERT_EQ(INST_GetNewInstance(block, &out, Matrix4(), 0, 1, c.force), c.made ? 1 : 0);
        if (!c.made) {
            // INST_GetNewInstance sets out to the source before deciding, so a caller can go on
            // with out whether or not an instance was made.
            EXPECT_EQ(out, block);
            EXPECT_EQ(INST_GetForceFlag(block), 0) << "not an instance";
            continue;
        }
        ASSERT_NE(out, block);
        // The flag is written even when it is 0, so the source's 7 cannot show through in the
        // instance.
        EXPECT_EQ(INST_GetForceFlag(out), c.force);
    }

    // A group member's instance stores it too.
    SolidClass* member = Block(1, 1, 1);
    member->m_flags.SetSubType(16);
    EntData* out = nullptr;
    // Subtype 16 would need no instance, so the last argument, force, is what gets one made.
    ASSERT_EQ(INST_GetNewGInstance(member, &out, Matrix4(), 0, 1), 1);
    EXPECT_EQ(INST_GetForceFlag(out), 1);
    EXPECT_EQ(out->m_flags.membership, 2);
}

TEST_F(InstanceTest, AGroupsSolidMemberIsReplacedByItsInstanceInTheGroup) {
    SolidClass* block = Block(1, 1, 1);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    thelist->Insert(line);
    auto* group = new GroupClass;
    thelist->Insert(group);
    // Members are the parents of their group, which is why the lambda below collects the group's
    // parent links.
    LINK_AddPCLink(block, group, LINK_GROUP, 0, 1);
    LINK_AddPCLink(line, group, LINK_GROUP, 0, 1);
    auto members = [&] {
        kvoList linked;
        LINK_GetLinks(linked, group, LINK_DIR_PARENT, LINK_GROUP);
        std::vector<EntData*> out;
        for (long i = 0; i < linked.Qty(); ++i)
            out.push_back(static_cast<EntData*>(linked.Data(i)));
        return out;
    };

    undo->InitList("Move", 1);
    EntData* out = nullptr;
    // For a group the call passes the work to GROUP_AddInstance and returns 0 with out left at the
    // group, so 0 here does not mean that nothing changed.
    EXPECT_EQ(INST_GetNewInstance(group, &out, Matrix4(), 1, 1, 0), 0) << "the group moves itself";
    undo->CloseList();
    EXPECT_EQ(out, group);
    const std::vector<EntData*> now = members();
    ASSERT_EQ(now.size(), 2u);
    // The order of the two members is not assumed: the instance is whichever one is not the line.
    EntData* inst = now[0] == line ? now[1] : now[0];
    EXPECT_NE(inst, block);
    EXPECT_EQ(inst->m_flags.subtype, kInstSolidSubtype);
    EXPECT_EQ(inst->m_flags.membership, 2);
    // Only links of kind LINK_GROUP are counted, since the block is still the parent of its
    // instance through LINK_COPY.
    EXPECT_EQ(LINK_CountLinks(block, LINK_DIR_CHILD, LINK_GROUP), 0) << "no longer a member";
    EXPECT_EQ(std::count(now.begin(), now.end(), line), 1) << "a curve needs no instance";
}
