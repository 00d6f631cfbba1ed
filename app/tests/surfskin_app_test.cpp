// A skin asked for through more sections than it takes: every one of the lines shift-clicked in
// one pick reaches the tool, which refuses the lot with its message and makes nothing.
#include "app/tests/surftools_app.h"

#include "model/curves/line.h"

#include <vector>

namespace {

class SurfSkinApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] { FreeSnapping(); });
    }
};

TEST_F(SurfSkinApp, FiftyOneShiftClickedLinesAreAllPickedAndTheSkinIsRefused) {
    constexpr int kLines = 51;
    SurfCensus before;
    Step([&before] {
        for (int i = 0; i < kLines; ++i)
            Put(new LineClass(Pt3D(0.2 * i, 0, 0), Pt3D(0.2 * i, 1, 0)));
        FitWide(Pt3D(0, 0, 0), Pt3D(0.2 * (kLines - 1), 1, 0));
        before = Count();
    });
    Choose(1, 1); // the skin
    std::vector<Pt3D> picks;
    for (int i = 0; i < kLines; ++i)
        picks.push_back(Pt3D(0.2 * i, 0.5, 0));
    ShiftClicks(picks);
    Step([this, &before] {
        EXPECT_TRUE(Made(13).empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(1512));
        EXPECT_EQ(Count(), before);
        EXPECT_EQ(Commands(), 0);
    });
    Escape();
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
