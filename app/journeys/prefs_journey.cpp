// File > Preferences as a person meets it: the dialog opens on the page left last, showing the
// units the user's preferences file holds.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class PrefsJourney : public Journey {
protected:
    // The user's preference files, where the program looks for them under this journey's data
    // folder.
    static std::string Environ() {
        const char* data = std::getenv("XDG_DATA_HOME");
        return std::string(data ? data : "") + "/quillmark/Environ/";
    }
    static constexpr int kPreferencesRow = 9;
};

TEST_F(PrefsJourney, TheDialogOpensOnTheUnitsPageLeftLastShowingTheSavedUnits) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Units]\r\nUnitType=4\r\nDisplayDecimalDigits=2\r\nPrefsGroupVersion=1.0.0\r\n";
    std::ofstream(Environ() + "vq3Dialogs.ini", std::ios::binary)
        << "[Preferences]\r\nLastPrefsGroup=Units\r\n";
    Launch();
    const Rect below{0, 22, X().Bounds().w, LowerStrips(X().Grab()).y - 22};
    const Shot before = AtRest();
    Choose(kFile, kPreferencesRow);
    Rest();
    Shot shown;
    ASSERT_TRUE(Await(
        "the preferences dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &shown));
    shown = Settled();
    const Shot dialog = shown.Crop(ModalBox(shown));
    const auto same = LooksLikeGolden(dialog, "prefs_units_page.png");
    if (!same) {
        Keep("the dialog", dialog);
        ADD_FAILURE() << same.message();
    }
    Key("Escape");
    const Shot closed = AtRest();
    if (!closed.SameAs(before, below)) Fail("the dialog did not close with Esc", closed);
}

// The background colour kept in the user's preferences is what the drawing window shows from
// the start, and the grid the preferences ask to show at start-up is drawn on it.
TEST_F(PrefsJourney, TheDrawingWindowStartsInTheKeptBackgroundColour) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Colors]\r\nBackground=30,30,30\r\nEnable_Gradient=FALSE\r\n"
           "PrefsGroupVersion=1.0.0\r\n[Grid]\r\nGridOnAtStart=TRUE\r\n"
           "GridColor=0,200,0\r\nPrefsGroupVersion=1.0.0\r\n";
    Launch();
    // The pointer's readouts snap to the shown grid, so the screen is taken once it is still.
    const Shot shown = Settled();
    const Rect title = DrawingTitle(shown);
    ASSERT_FALSE(title.Empty()) << "a drawing window";
    // A band across the window under its title, clear of its edges.
    const Rect band{title.x + 40, title.Bottom() + 40, title.w - 80, 200};
    const int area = band.w * band.h;
    const int dark = shown.CountColour(band, 0x1E1E1E);
    if (dark < area / 2) Fail("the view is not in the kept background colour", shown);
    const int grid = shown.Count(band, [](uint32_t c) { return c == 0x00C800; });
    if (grid < 50) Fail("the grid shown at start-up is not drawn in its colour", shown);
}

} // namespace
