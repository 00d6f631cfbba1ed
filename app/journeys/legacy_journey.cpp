// A drawing of the older product family as a person brings it in: File > Import, the legacy
// row of the format list, OK, the file, and the import's report closed. The line, the text,
// the linear, radial and angular dimensions, the hatch and the symbol instance show as they
// did when the kept picture was taken (the sheet's view lives on its sheet, not in the model).
#include "app/journeys/journey.h"

#include <filesystem>

namespace {

class LegacyJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, ...
    static constexpr int kImportRow = 6;
    // The open dialog's list: its place in the dialog and its row pitch.
    static constexpr int kListLeft = 16, kListTop = 32, kRowPitch = 16;
    static constexpr uint32_t kChosenRow = 0x3875D7;
};

TEST_F(LegacyJourney, AnImportedLegacyDrawingShowsItsEntities) {
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/legacy_drawing.ln6",
                               Scratch().File("legacy.ln6"));
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    Choose(kFile, kImportRow);
    Shot dialog;
    ASSERT_TRUE(Await(
        "the import dialog",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.CountColour(box, kChosenRow) > 100;
        },
        &dialog));
    const Rect importBox = ModalBox(dialog);
    const Rect band = dialog.Bounds({importBox.x, importBox.y, 170, importBox.h},
                                    [](uint32_t c) { return c == kChosenRow; });
    ASSERT_FALSE(band.Empty());
    // The legacy row is the nineteenth of the import list, shown without scrolling.
    const int rowY = band.CentreY() + 18 * kRowPitch;
    ClickAt(band.CentreX(), rowY);
    Rest();
    ASSERT_TRUE(Await("the legacy row chosen",
                      [&](const Shot& s) { return s.At(band.x + 2, rowY) == kChosenRow; }));
    Key("Return");
    Shot open;
    ASSERT_TRUE(Await(
        "the open dialog",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && (box.x != importBox.x || box.w != importBox.w);
        },
        &open));
    const Rect box = ModalBox(open);
    int row = 1;
    for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
        if (e.is_directory() && e.path().filename().string()[0] != '.') ++row;
    ClickAt(box.x + kListLeft + 40, box.y + kListTop + row * kRowPitch + kRowPitch / 2);
    Key("Return");
    // The import zooms the window to the drawing.
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    // Right of the trackball palette, clear of the scroll bars.
    const Rect canvas{area.x + 160, area.y + 20, area.w - 190, area.h - 50};
    ASSERT_TRUE(Await("the drawing", [&](const Shot& s) { return s.Count(canvas, Dark) > 1500; }));
    const Shot settled = Settled();
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(canvas), "legacy_import.png"));
}

} // namespace
