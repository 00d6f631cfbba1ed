// Opening an image file as a person does: File > Open lists the folder, the image's row is
// opened, a click places it, and its pixels show on the screen where the click was.
#include "app/journeys/journey.h"

#include "platform/system/sys_screenshot.h"

#include <cstdlib>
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

TEST_F(PictureJourney, APngOpenedFromTheFileMenuShowsItsPixelsAtTheClick) {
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
    // The click lands on the grid: the picture is looked for around it.
    const Rect around{x - 20, y - 20, w + 40, h + 40};
    auto painted = [&](const Shot& s) {
        return s.Bounds(around, [](uint32_t c) { return c == kOrange || c == kBlue; });
    };
    EXPECT_TRUE(Await("the picture", [&](const Shot& s) { return !painted(s).Empty(); }));
    // Once the open's repaint has run, the screen shows the file's own pixels, one to one.
    const Shot settled = Settled();
    Keep("the picture", settled);
    const Rect at = painted(settled);
    EXPECT_LE(std::abs(at.x - x), 10) << "at the click";
    EXPECT_LE(std::abs(at.y - y), 10) << "at the click";
    ASSERT_EQ(at.w, w);
    ASSERT_EQ(at.h, h);
    std::vector<uint32_t> rgb(argb.size());
    for (size_t i = 0; i < argb.size(); ++i)
        rgb[i] = argb[i] & 0xFFFFFF;
    EXPECT_TRUE(settled.Crop(at).Looks(Shot(at, rgb))) << "the file's pixels, one to one";
}

} // namespace
