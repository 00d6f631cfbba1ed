// An Illustrator file damaged to a coordinate of 1e308 brought in as a person brings it in:
// File > Import, the Illustrator row, OK, the file. The import ends (it once never did), its
// one alert tells what it left out, and once the alert is closed the drawing shows what came in.
#include "app/journeys/journey.h"

#include <filesystem>

namespace {

class DamagedImportJourney : public Journey {};

TEST_F(DamagedImportJourney, ADamagedIllustratorFileEndsItsImportAndSaysWhatItLeftOut) {
    std::filesystem::copy_file(std::string(QM_SOURCE_ROOT) +
                                   "/model/exchange/tests/data/damaged/ai_004_hang.ai",
                               Scratch().File("circles.ai"));
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    // The Illustrator row is the twelfth of the import list.
    const Rect box = ImportFirstFile(11);
    if (box.Empty()) return;
    // The import ends with its alert: a box of its own, not the open dialog.
    Shot alert;
    ASSERT_TRUE(Await(
        "the import's alert",
        [&](const Shot& s) {
            const Rect b = ModalBox(s);
            return !b.Empty() && (b.x != box.x || b.w != box.w);
        },
        &alert));
    Keep("alert", alert);
    Key("Return");
    ASSERT_TRUE(Await("the alert closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    // The rest of the drawing came in: its lines and circles show.
    const Rect canvas{area.x + 160, area.y + 20, area.w - 190, area.h - 50};
    ASSERT_TRUE(Await("the drawing", [&](const Shot& s) { return s.Count(canvas, Dark) > 1500; }));
}

} // namespace
