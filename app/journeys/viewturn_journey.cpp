// The view tools palette's turning tool as a person leaves it: a drag turns the blocks, and
// after Escape, after another tool picked from the tools palette and after View > Isometric a
// drag no longer turns anything.
#include "app/journeys/journey.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ViewTurnJourney : public Journey {
protected:
    // Window: Tools, Mesh, Surfaces, Solids, View Tools.
    static constexpr int kViewToolsRow = 4;
    // The view tools palette's buttons: Zoom Up, Dyn Pan, Dyn Zoom, Dyn Rotate, ...
    static constexpr int kDynRotate = 3;
    // View > Isometric.
    static constexpr int kIsometricRow = 7;

    // Picks Dyn Rotate on the view tools palette, shown the first time.
    void PickTurningTool() {
        if (palette_.empty()) {
            const Shot before = AtRest();
            Choose(kWindow, kViewToolsRow);
            const Shot shown = AtRest();
            const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
            palette_ = PaletteButtons(shown, before.Changed(shown, area));
            ASSERT_GT(static_cast<int>(palette_.size()), kDynRotate)
                << "the view tools palette's buttons";
        }
        const Rect b = palette_[kDynRotate];
        ClickAt(b.CentreX(), b.CentreY());
        Rest();
    }
    // A short drag in the drawing's empty lower part, away from the blocks: the turning tool
    // turns the view by it; the select tool's marquee takes nothing.
    void DragInTheEmptyPart(const Rect& canvas) {
        const int x = canvas.x + canvas.w / 3, y = canvas.Bottom() - 40;
        X().Drag(x, y, x + 45, y - 25);
        Rest();
    }
    std::vector<Rect> palette_;
};

TEST_F(ViewTurnJourney, EscapeAnotherToolAndIsometricLeaveTheTurningTool) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    const Rect area = DrawingArea(X().Grab());
    const Rect canvas{area.x + 180, area.y + 10, area.w * 8 / 10 - 180, area.h * 85 / 100};
    ASSERT_TRUE(Await("the blocks", [&](const Shot& s) { return s.Count(canvas, Dark) > 300; }));

    struct Leave {
        const char* how;
        std::function<void()> act;
    };
    const Leave leaves[] = {
        {"Escape", [&] { Key("Escape"); }},
        {"the select tool", [&] { PickTool(kSelectTool); }},
        {"View > Isometric, then the select tool",
         [&] {
             Choose(kView, kIsometricRow);
             AtRest();
             PickTool(kSelectTool);
         }},
    };
    for (const Leave& l : leaves) {
        SCOPED_TRACE(l.how);
        PickTurningTool();
        if (HasFatalFailure()) return;
        const Shot before = Settled();
        DragInTheEmptyPart(canvas);
        Shot turned;
        if (!Await(
                "the drag to turn the blocks",
                [&](const Shot& s) { return !s.SameAs(before, canvas); }, &turned))
            return;
        l.act();
        const Shot left = Settled();
        DragInTheEmptyPart(canvas);
        const Shot after = Settled();
        if (!after.SameAs(left, canvas)) {
            Keep("before the drag", turned);
            Fail(std::string("after ") + l.how + " a drag still turns the view", after);
            return;
        }
    }
}

} // namespace
