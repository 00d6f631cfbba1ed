// The smart cursor's mark where the pointer rests, as a person sees it: a repaint of the drawing
// while the pointer stays (View > Redraw by its key) leaves the mark standing, on a bare drawing
// and on one whose solid the repaint shades again.
#include "app/journeys/journey.h"

#include <filesystem>
#include <string>

namespace {

class SnapMarkJourney : public Journey {};

TEST_F(SnapMarkJourney, ARepaintWhileThePointerRestsLeavesItsMarkStanding) {
    struct Case {
        const char* name;
        const char* drawing; // in the journeys' data, or none
    } const cases[] = {{"a bare drawing", nullptr}, {"a drawing of a solid", "extrusion.vq3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        if (c.drawing) {
            const std::string file = Scratch().File(c.drawing);
            std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/" + c.drawing, file,
                                       std::filesystem::copy_options::overwrite_existing);
            args.push_back(file);
        }
        Launch(args);
        const Shot rest = AtRest();
        const Rect canvas = Canvas(rest);
        // The mark beside the resting pointer.
        const Rect mark{PointerX() - 12, PointerY() - 24, 80, 36};
        const Shot bare = [&] {
            MoveTo(canvas.x + canvas.w / 2, canvas.y + 10);
            return Settled();
        }();
        Rest();
        ASSERT_TRUE(Await("the mark where the pointer rests",
                          [&](const Shot& s) { return !s.SameAs(bare, mark); }));
        const Shot marked = Settled();
        // Ctrl+R repaints the drawing; the pointer does not move.
        Key("ctrl+r");
        Shot repainted;
        const bool kept = Await(
            "the mark standing after the repaint",
            [&](const Shot& s) { return s.SameAs(marked, mark); }, &repainted,
            std::chrono::milliseconds(5000));
        // Once more after the screen settles: a repaint that ended after the first look.
        repainted = Settled(std::chrono::milliseconds(1500));
        if (!kept || !repainted.SameAs(marked, mark)) {
            Keep("marked", marked);
            Fail("the mark changed in " + marked.Changed(repainted, mark).Text(), repainted);
        }
        Stop();
    }
}

} // namespace
