// The select-and-modify tool's face move, end to end: a block's face dragged at the platform's
// event seam moves with the drag, and one undo takes the whole move back.

#include "interaction/ui/events/events.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidu_primitive.h"

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new gei_test::Environment);

double VolumeOf(EntData* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

class ModifyFaceTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        GEI_ResetACISId();
        SOLIDU_RegisterPrimitives();
        SOLIDU_RegisterFeatures();
    }
};

TEST_F(ModifyFaceTest, ADraggedFaceMovesWithTheDragAndOneUndoTakesItBack) {
    // A 100-cube on (200, 200) turned so that its face 6 (the left face of its own frame) is
    // the one at the top of the view (+y).
    auto* block = new BlockClass(Pt3D(200, 200, 0), 100, 100, 100);
    const Pt3D axes[2] = {Pt3D(0, -1, 0), Pt3D(1, 0, 0)};
    block->SetAxis(axes);
    ASSERT_EQ(block->Regen(), 1);
    ASSERT_TRUE(thelist->Insert(block));
    ASSERT_NEAR(VolumeOf(block), 1e6, 1e-3);
    gSelect->SelectOne(block, 1, 1, 0);
    // The block's edges snap now that it is drawn: the drag is measured unsnapped.
    EVT_Snap().EnableSnaps(0, 0);
    EVT_Snap().EnableSnaps(1, 0);

    Drag(Pt3D(200, 240, 0), {Pt3D(200, 250, 0), Pt3D(200, 260, 0)});
    ModifyFace();

    SolidClass* moved = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* s = dynamic_cast<SolidClass*>(el->Data());
            s && s != block && s->m_flags.deleted == 0 && s->m_flags.membership == 0)
            moved = s; // not the block's history container, hidden
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_flags.subtype, 234);
    // The top face went up with the drag: 20 more along y.
    EXPECT_NEAR(VolumeOf(moved), 100 * 100 * 120, 1e-3);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(GEI_GetEntity(moved), box).ok());
    EXPECT_NEAR(box.high().y(), 270, 1e-6);
    EXPECT_NEAR(VolumeOf(block), 1e6, 1e-3) << "the block keeps its body";
    EXPECT_EQ(block->m_flags.membership, 1) << "hidden while the move stands";
    EXPECT_EQ(undo->UndoCount(), 1);

    UNDO_UndoCmd(0);
    EXPECT_EQ(block->m_flags.membership, 0);
    EXPECT_NE(moved->m_flags.deleted, 0);
}

} // namespace
