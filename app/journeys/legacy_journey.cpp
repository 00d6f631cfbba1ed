// A drawing of the older product family as a person brings it in: File > Import, the legacy
// row of the format list, OK, the file, and the import's report closed. The line, the text,
// the linear, radial and angular dimensions, the hatch and the symbol instance show as they
// did when the kept picture was taken (the sheet's view lives on its sheet, not in the model).
#include "app/journeys/journey.h"

#include <filesystem>

namespace {

class LegacyJourney : public Journey {};

TEST_F(LegacyJourney, AnImportedLegacyDrawingShowsItsEntities) {
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/legacy_drawing.ln6",
                               Scratch().File("legacy.ln6"));
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    // The legacy row is the nineteenth of the import list, shown without scrolling.
    const Rect box = ImportFirstFile(18);
    if (box.Empty()) return;
    // The import zooms the window to the drawing.
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    // Right of the trackball palette, clear of the scroll bars.
    const Rect canvas{area.x + 160, area.y + 20, area.w - 190, area.h - 50};
    ASSERT_TRUE(Await("the drawing", [&](const Shot& s) { return s.Count(canvas, Dark) > 1500; }));
    const Shot settled = Settled();
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(canvas), "legacy_import.png"));
}

} // namespace
