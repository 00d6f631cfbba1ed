// The smart cursor's mark where the pointer rests, as a person sees it: a repaint of the drawing
// while the pointer stays (View > Redraw by its key) leaves the mark standing, on a bare drawing
// and on one whose solid the repaint shades again; so does a tool that starts over after making
// its object while the pointer rests.
#include "app/journeys/journey.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class SnapMarkJourney : public Journey {};

// The Solids palette's family of primitives and its block tool.
constexpr int kPrimitives = 0, kBlock = 2;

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

// A block made by Return in the quick bar while the pointer already rests over the drawing (a
// busy program reads the pointer's move before the key): the block tool starts over, which takes
// the mark away, and nothing but the block changes on the screen.
TEST_F(SnapMarkJourney, AnObjectMadeWhileThePointerRestsLeavesItsMarkStanding) {
    Launch();
    const std::vector<Rect> fields = ChooseSolidsTool(kPrimitives, kBlock, 6);
    ASSERT_FALSE(fields.empty());
    const Rect length = fields[3];
    for (int k = 0; k < 3; ++k)
        ClickAt(length.CentreX(), length.y);
    Type("2");
    // The pointer back over the drawing before the Return, its mark drawn.
    const Shot before = AtRest();
    const Rect canvas = Canvas(before);
    Key("Return");
    Shot made;
    ASSERT_TRUE(Await(
        "a block from the quick bar", [&](const Shot& s) { return !s.SameAs(before, canvas); },
        &made));
    made = Settled(std::chrono::milliseconds(1500));
    const Rect block = before.Changed(made, canvas);
    if (std::abs(block.w - 144) > 10) {
        Keep("before", before);
        Fail("only the block two inches along x changes: the change is " + block.Text(), made);
    }
}

} // namespace
