// A drawing of two million entities of mixed kinds saved with File > Save's writer and opened
// again in the running application: every entity and every link comes back. Slow: label long.

#include "app/tests/manylinks_drawing.h"

namespace {

class LongSave : public RunningApp {};

TEST_F(LongSave, TwoMillionEntitiesOfMixedKindsSaveAndOpenWhole) {
    // 1,800,000 in rounds, five definitions of two lines, and 200,000 instances: 40,000 on
    // each definition.
    const std::string path = root + "docs/two_million.vq3";
    Step([&] {
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        const manylinks::Made made = manylinks::MakeDrawing(100000, 200000, 5);
        ASSERT_GE(made.entities, 2000000);
        SaveAndReopen(path, 2);
        manylinks::ExpectSame(made);
        WINDOW_SetFileChanged(0);
        std::remove(path.c_str());
    });
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
