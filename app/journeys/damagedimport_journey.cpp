// An Illustrator file damaged to a coordinate of 1e308 brought in as a person brings it in:
// File > Import, the Illustrator row, OK, the file. The import ends (it once never did), its
// one alert tells what it left out, and once the alert is closed the drawing shows what came in.
#include "app/journeys/journey.h"

#include <filesystem>

namespace {

class DamagedImportJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, ...
    static constexpr int kImportRow = 6;
    // The open dialog's list: its place in the dialog and its row pitch.
    static constexpr int kListLeft = 16, kListTop = 32, kRowPitch = 16;
    static constexpr uint32_t kChosenRow = 0x3875D7;
};

TEST_F(DamagedImportJourney, ADamagedIllustratorFileEndsItsImportAndSaysWhatItLeftOut) {
    std::filesystem::copy_file(std::string(QM_SOURCE_ROOT) +
                                   "/modeling/files/tests/data/damaged/ai_004_hang.ai",
                               Scratch().File("circles.ai"));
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
    // The Illustrator row is the twelfth of the import list.
    const int rowY = band.CentreY() + 11 * kRowPitch;
    ClickAt(band.CentreX(), rowY);
    Rest();
    ASSERT_TRUE(Await("the Illustrator row chosen",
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
