// Opening an image file as a person does: File > Open lists the folder, the image's row is
// opened, a click places it, and its pixels show on the screen where the click was.
#include "app/journeys/journey.h"

#include "modeling/macfiles/sys_screenshot.h"

#include <filesystem>
#include <vector>

namespace {

class PictureJourney : public Journey {
protected:
    // File: New, Open, ...
    static constexpr int kOpenRow = 1;
    // The open dialog's list: its place in the dialog and its row pitch.
    static constexpr int kListLeft = 16, kListTop = 32, kRowPitch = 16;
    static constexpr uint32_t kOrange = 0xFF8020, kBlue = 0x2040C0;
};

// Disabled until a picture survives a repaint of the drawing: the open places it and draws it
// once, but the repaint that follows draws the picture only as a texture, which a display
// without 3D never gets, so the drawing shows white where it is.
TEST_F(PictureJourney, DISABLED_APngOpenedFromTheFileMenuShowsItsPixelsAtTheClick) {
    // 80 x 60: orange on the left half, blue on the right. Named to be the folder's first file.
    constexpr int w = 80, h = 60;
    std::vector<uint32_t> argb(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        argb[size_t(i)] = 0xFF000000u | (i % w < w / 2 ? kOrange : kBlue);
    const std::string png = Scratch().File("0000.png");
    ASSERT_TRUE(SYS_WritePNG(png.c_str(), argb.data(), w, h));

    Launch();
    const Rect canvas = Canvas(X().Grab());
    AtRest();
    Choose(kFile, kOpenRow);
    Shot dialog;
    ASSERT_TRUE(Await(
        "the open dialog",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.Count(box, Dark) > 100;
        },
        &dialog));
    const Rect box = ModalBox(dialog);
    // The list holds the parent, the folders, then the files.
    int row = 1;
    for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
        if (e.is_directory() && e.path().filename().string()[0] != '.') ++row;
    const int rowY = box.y + kListTop + row * kRowPitch + kRowPitch / 2;
    ClickAt(box.x + kListLeft + 40, rowY);
    Key("Return");
    ASSERT_TRUE(Await("the dialog gone", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const int x = canvas.x + 150, y = canvas.y + 120;
    ClickAt(x, y);
    Rest();
    const bool shown = Await("the picture's two halves", [&](const Shot& s) {
        return s.CountColour({x + 5, y + 10, w / 2 - 15, h - 20}, kOrange) > 0 &&
               s.CountColour({x + w / 2 + 10, y + 10, w / 2 - 15, h - 20}, kBlue) > 0;
    });
    EXPECT_TRUE(shown);
    const Shot settled = Settled();
    const Rect left{x + 5, y + 10, w / 2 - 15, h - 20},
        right{x + w / 2 + 10, y + 10, w / 2 - 15, h - 20};
    EXPECT_EQ(settled.CountColour(left, kOrange), left.w * left.h) << "the left half is orange";
    EXPECT_EQ(settled.CountColour(right, kBlue), right.w * right.h) << "the right half is blue";
}

} // namespace
