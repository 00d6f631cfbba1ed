// The object under the mouse as the spoken queries ask for it in the running application: on a
// solid's face it is the solid, and the feature is the step of its history that made the face.
#include "app/tests/running_app.h"

#include "interaction/ui/smartpop.h"
#include "model/instances/inst.h"
#include "model/solids/primitives.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "tools/transform/xform.h"

namespace {

class MouseQueryApp : public RunningApp {};

TEST_F(MouseQueryApp, AFacesFeatureIsTheStepOfTheHistoryThatMadeIt) {
    BlockClass* block = nullptr;
    BlockClass* source = nullptr;
    EntData* moved = nullptr;
    Step([&] {
        block = new BlockClass(Pt3D(-3, 0, 0), 3, 3, 1);
        source = new BlockClass(Pt3D(0, 0, 0), 3, 3, 1);
        for (BlockClass* b : {block, source}) {
            ASSERT_EQ(b->Regen(), 1);
            ASSERT_TRUE(thelist->Insert(b));
        }
        ASSERT_EQ(INST_MakeInstance(source, &moved, XFORM_Translation(Pt3D(3.5, 0, 0)), 4, 1), 1);
        ASSERT_EQ(moved->Regen(), 1);
        source->m_flags.membership = 1;
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-6, -4, -1), Pt3D(6, 4, 2));
        curDrawView->Change(1);
    });
    struct Case {
        const char* name;
        Pt3D top; // the middle of its top face
        EntData** object;
        BlockClass** feature;
    };
    const Case cases[] = {{"a block", Pt3D(-3, 0, 1), reinterpret_cast<EntData**>(&block), &block},
                          {"a moved block", Pt3D(3.5, 0, 1), &moved, &source}};
    for (Case const& c : cases) {
        Step([&] {
            short x = 0, y = 0;
            curview->ModToWin(c.top, &x, &y);
            MoveLocal(x, y);
        });
        Step([&] {
            SCOPED_TRACE(c.name);
            EntData* edge = reinterpret_cast<EntData*>(1);
            EntData* feature = nullptr;
            EntData* object = SMARTPOP_GetSelectedEnt(&edge, &feature);
            EXPECT_EQ(object, *c.object);
            EXPECT_EQ(edge, nullptr) << "a face, no edge";
            EXPECT_EQ(feature, *c.feature);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
