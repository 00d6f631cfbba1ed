// Drawings whose entities hold more links than an entity's record can count (a symbol used tens
// of thousands of times) saved with File > Save's writer and opened again in the running
// application: every entity and every link comes back.

#include "app/tests/manylinks_drawing.h"

namespace {

class ManyLinks : public RunningApp {};

TEST_F(ManyLinks, ASymbolUsedMoreTimesThanARecordCountsKeepsEveryInstance) {
    // 33,000 instances: more links on the definition than 16 bits count.
    const std::string path = root + "docs/instances.vq3";
    Step([&] {
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(int(mode));
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            const manylinks::Made made = manylinks::MakeDrawing(0, 33000, 1);
            SaveAndReopen(path, mode);
            manylinks::ExpectSame(made);
            WINDOW_SetFileChanged(0);
        }
    });
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
