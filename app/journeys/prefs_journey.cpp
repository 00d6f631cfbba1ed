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

} // namespace
