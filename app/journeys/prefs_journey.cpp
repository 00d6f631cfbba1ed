// File > Preferences as a person meets it: the dialog opens on the page left last, showing the
// units the user's preferences file holds.
#include "app/journeys/journey.h"
#include "modeling/macfiles/sys_screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The dialog against golden/<name>: within 3 a channel on all but 0.5 % of its pixels. With
// QM_UPDATE_GOLDEN set the picture is written instead: look at it, then commit it.
::testing::AssertionResult LooksLikeGolden(const Shot& shot, const std::string& name) {
    const std::string golden = std::string(QM_JOURNEY_GOLDEN) + "/" + name;
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        if (!shot.WritePNG(golden))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!SYS_ReadPNG(golden.c_str(), &pixels, &w, &h))
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    const Rect& area = shot.Area();
    if (w != area.w || h != area.h)
        return ::testing::AssertionFailure() << "the dialog is " << area.w << " x " << area.h
                                             << ", the golden picture " << w << " x " << h;
    int off = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = shot.At(area.x + x, area.y + y);
            const uint32_t b = pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
            if (std::abs(Red(a) - Red(b)) > 3 || std::abs(Green(a) - Green(b)) > 3 ||
                std::abs(Blue(a) - Blue(b)) > 3)
                ++off;
        }
    if (off > w * h / 200)
        return ::testing::AssertionFailure() << off << " pixels differ from " << golden;
    return ::testing::AssertionSuccess();
}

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
