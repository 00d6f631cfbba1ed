// File > Preferences as a person meets it: the dialog opens on the page left last, showing the
// units the user's preferences file holds.
#include "app/journeys/journey.h"
#include "platform/system/sys_screenshot.h"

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
    static std::string Textures() {
        const char* data = std::getenv("XDG_DATA_HOME");
        return std::string(data ? data : "") + "/quillmark/PhotoRender/Textures/";
    }
};

// The colours of the picture's quarters: top left, top right, bottom left, bottom right.
constexpr uint32_t kQuarters[4] = {0xF0C8C8, 0xC8F0C8, 0xC8C8F0, 0xF0F0B4};

bool Near(uint32_t a, uint32_t b, int by) {
    return std::abs(Red(a) - Red(b)) <= by && std::abs(Green(a) - Green(b)) <= by &&
           std::abs(Blue(a) - Blue(b)) <= by;
}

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

// A picture of the textures folder set on the Colors page with its check box and OK stands
// behind the drawing: the line drawn before stays on top of it.
TEST_F(PrefsJourney, APictureSetOnTheColorsPageShowsBehindTheDrawing) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::filesystem::create_directories(Textures());
    {
        const int w = 80, h = 60;
        std::vector<uint32_t> argb(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb[size_t(y) * w + x] =
                    0xFF000000u | kQuarters[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
        ASSERT_TRUE(SYS_WritePNG((Textures() + "Backdrop.png").c_str(), argb.data(), w, h));
    }
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Colors]\r\nEnable_Gradient=FALSE\r\nPrefsGroupVersion=1.0.0\r\n";
    std::ofstream(Environ() + "vq3Dialogs.ini", std::ios::binary)
        << "[Preferences]\r\nLastPrefsGroup=Colors\r\n";
    Launch();
    // Found while the view is white, as the picture leaves no white to find it by.
    const Rect canvas = Canvas(X().Grab());
    const Rect area = DrawingArea(X().Grab());
    const Segment line =
        DrawLine(canvas.x + canvas.w / 4, canvas.y + canvas.h / 3, canvas.w / 2, canvas.h / 3);
    Rest();
    Choose(kFile, kPreferencesRow);
    Shot shown;
    ASSERT_TRUE(Await(
        "the preferences dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &shown));
    shown = Settled();
    const Rect box = ModalBox(shown);
    // The picture check box of the Colors page, then OK.
    constexpr int kPageX = 139, kPageY = 16;
    ClickAt(box.x + kPageX + 10, box.y + kPageY + 78);
    const Rect preview{box.x + kPageX + 12, box.y + kPageY + 170, 60, 60};
    Shot previewed;
    if (!Await(
            "the picture in the preview",
            [&](const Shot& s) {
                return s.Count(preview, [](uint32_t c) { return Near(c, kQuarters[0], 8); }) > 1000;
            },
            &previewed))
        return;
    // The swatches and the preview stand in their places on the page.
    const Shot page = Settled();
    const auto samePage = LooksLikeGolden(page.Crop(box), "prefs_colors_page.png");
    if (!samePage) {
        Keep("the Colors page", page.Crop(box));
        ADD_FAILURE() << samePage.message();
    }
    ClickAt(box.x + 461, box.y + 22);
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const Shot after = AtRest();
    // Away from the palettes and the line: each quarter of the view in its colour.
    const int xs[2] = {area.x + area.w / 4 + 40, area.x + 3 * area.w / 4};
    const int ys[2] = {area.y + area.h / 4 - 20, area.y + 3 * area.h / 4 + 20};
    for (int q = 0; q < 4; ++q) {
        const Rect patch{xs[q % 2] - 5, ys[q / 2] - 5, 10, 10};
        if (after.Count(patch, [q](uint32_t c) { return Near(c, kQuarters[q], 8); }) < 90)
            Fail("quarter " + std::to_string(q) + " of the view is not the picture's", after);
    }
    if (after.Count(line.Around(2), Dark) < std::abs(line.x1 - line.x0))
        Fail("the line is not drawn over the picture", after);
    const Rect around = line.Around(30);
    const auto same = LooksLikeGolden(after.Crop(around), "prefs_background_picture.png");
    if (!same) {
        Keep("the view", after);
        ADD_FAILURE() << same.message();
    }
}

// A kept gradient is behind the wireframe view from the start; the gradient box turned off and
// Apply clicked, the view shows its plain background while the dialog is still open.
TEST_F(PrefsJourney, TheKeptGradientShowsFromTheStartAndApplyRedrawsTheViewBehindTheDialog) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Colors]\r\nBackground=30,30,30\r\nBackground2=0,64,128\r\n"
           "Enable_Gradient=TRUE\r\nPrefsGroupVersion=1.0.0\r\n";
    std::ofstream(Environ() + "vq3Dialogs.ini", std::ios::binary)
        << "[Preferences]\r\nLastPrefsGroup=Colors\r\n";
    Launch({}, false);
    // Under a loaded machine the drawing window can come up well after the menu bar.
    Await("a drawing window", [&](const Shot& s) { return !DrawingTitle(s).Empty(); });
    const Shot start = Settled();
    const Rect title = DrawingTitle(start);
    ASSERT_FALSE(title.Empty()) << "a drawing window";
    // A column right of the middle, clear of the palettes: dark at the top, blue at the bottom.
    const int x = title.x + title.w * 3 / 4;
    // The strips are found by the white of the view, which this one has none of.
    const int top = title.Bottom() + 8, bottom = X().Bounds().h - 200;
    // The dialog's light grey, looked for in the window (no white view to find it by).
    const Rect view{title.x + 4, title.Bottom() + 4, title.w - 40, bottom - title.Bottom()};
    auto dialogBox = [view](const Shot& s) {
        const Rect b = s.Bounds(view, [](uint32_t c) { return c == 0xECECEC; });
        return b.w >= 120 && b.h >= 50 && s.CountColour(b, 0xECECEC) >= b.w * b.h / 5 ? b : Rect{};
    };
    const uint32_t up = start.At(x, top), down = start.At(x, bottom);
    if (!Near(up, 0x1E1E1E, 12) || Blue(down) < 100 || Blue(down) <= Blue(up) + 60) {
        Fail("the view does not start on the kept gradient (top " + std::to_string(up) +
                 ", bottom " + std::to_string(down) + ")",
             start);
        return;
    }
    Choose(kFile, kPreferencesRow);
    Shot shown;
    ASSERT_TRUE(Await(
        "the preferences dialog", [&](const Shot& s) { return !dialogBox(s).Empty(); }, &shown));
    shown = Settled();
    const Rect box = dialogBox(shown);
    if (x < box.Right() + 10) GTEST_SKIP() << "the dialog covers the column looked at";
    // The gradient box of the Colors page off, then Apply.
    ClickAt(box.x + 339, box.y + 40);
    Settled();
    ClickAt(box.x + 461, box.y + 94);
    Shot applied;
    if (!Await(
            "the plain background behind the open dialog",
            [&](const Shot& s) {
                return !dialogBox(s).Empty() && Near(s.At(x, bottom), 0x1E1E1E, 8) &&
                       Near(s.At(x, top), 0x1E1E1E, 8);
            },
            &applied))
        return;
    applied = Settled();
    Keep("applied with the dialog open", applied);
    // The dialog stands whole over the redrawn view: its first colour button and swatch, its
    // category list and its buttons as before.
    EXPECT_TRUE(applied.SameAs(shown, {box.x + 143, box.y + 33, 80, 20}))
        << "the background's button and swatch were painted over";
    EXPECT_TRUE(applied.SameAs(shown, {box.x + 7, box.y + 16, 118, 300}))
        << "the category list was painted over";
    EXPECT_TRUE(applied.SameAs(shown, {box.x + 411, box.y + 11, 100, 300}))
        << "the buttons were painted over";
    Key("Escape");
}

// The picture kept in the user's preferences is behind the drawing from the start.
TEST_F(PrefsJourney, TheKeptPictureIsBehindTheDrawingFromTheStart) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::filesystem::create_directories(Textures());
    {
        const int w = 8, h = 6;
        std::vector<uint32_t> argb(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb[size_t(y) * w + x] =
                    0xFF000000u | kQuarters[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
        ASSERT_TRUE(SYS_WritePNG((Textures() + "Kept.png").c_str(), argb.data(), w, h));
    }
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Colors]\r\nEnable_Gradient=FALSE\r\nEnable Background Image=TRUE\r\n"
           "Background Image=Kept.png\r\nPrefsGroupVersion=1.0.0\r\n";
    Launch({}, false);
    // Under a loaded machine the drawing window can come up well after the menu bar.
    Await("a drawing window", [&](const Shot& s) { return !DrawingTitle(s).Empty(); });
    const Shot shown = Settled();
    const Rect title = DrawingTitle(shown);
    ASSERT_FALSE(title.Empty()) << "a drawing window";
    const Rect band{title.x + title.w / 2 + 40, title.Bottom() + 40, title.w / 2 - 80, 100};
    if (shown.Count(band, [](uint32_t c) { return Near(c, kQuarters[1], 8); }) <
        band.w * band.h / 2)
        Fail("the view's top right is not the kept picture's", shown);
}

// The Graphite skin the installation ships, named in the user's preferences: the tools
// palette stands on the skin's toolbar colour and its buttons are made from the shipped skin
// bitmaps, coloured from the skin's own bitmap.
TEST_F(PrefsJourney, TheShippedGraphiteSkinDrawsTheToolsPalette) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    std::ofstream(Environ() + "vq3Prefs.ini", std::ios::binary)
        << "[Skins]\r\nSkinName=Graphite\r\n";
    Launch();
    const Shot shown = AtRest();
    // The palette's ground in the skin's toolbar colour, in the column at the screen's left.
    const Rect column{0, 40, 80, X().Bounds().h / 2};
    const Rect palette = shown.Bounds(column, [](uint32_t c) { return c == 0x464E5C; });
    if (palette.w < 20 || palette.h < 100) Fail("no tools palette in the toolbar colour", shown);
    const int slate = shown.Count(palette, [](uint32_t c) {
        return Green(c) == Red(c) + 12 && Blue(c) == Red(c) + 30 && Red(c) >= 70 && Red(c) <= 120;
    });
    if (slate < palette.w * palette.h / 3) Fail("the buttons are not the skin's", shown);
    const auto same = LooksLikeGolden(shown.Crop(palette), "prefs_graphite_tools.png");
    if (!same) {
        Keep("the palette", shown.Crop(palette));
        ADD_FAILURE() << same.message();
    }
}

} // namespace
