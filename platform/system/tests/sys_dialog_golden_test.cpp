// The test dialog with every native control kind and its drop-down open, as the headless screen
// shows it, compared pixel for pixel with tests/golden/dialog_dropdown.png. After a deliberate
// change of the drawing, run once with QM_UPDATE_GOLDEN=1, look at the image and commit it.

#include "platform/system/sys_screenshot.h"
#include "platform/system/tests/dialog_fixture.h"

#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string GoldenPath() {
    return std::string(QM_MACFILES_TEST_DIR) + "/golden/dialog_dropdown.png";
}

// Takes the screen the first time the layer waits for the release, then lets it go.
class ShotQueue : public SysEventQueue {
public:
    std::vector<uint32_t> shot;
    int width = 0, height = 0;
    bool StillDown() override {
        if (shot.empty()) WM_ScreenPixels(&shot, &width, &height);
        return SysEventQueue::StillDown();
    }
};

} // namespace

TEST_F(DialogTest, TheTestDialogWithAnOpenDropDownMatchesItsImage) {
    ToolkitDoubleDialog* d = Open();
    d->Add(kCtlText, 1, kvoRect{16, 14, 120, 30}, "Name:");
    d->Add(kCtlEdit, 2, kvoRect{124, 10, 380, 34}, "Bracket \x8E");
    ToolkitDoubleControl* group = d->Add(kCtlGroupBox, 3, kvoRect{16, 44, 190, 140}, "Units");
    d->Add(kCtlRadioBtn, 4, kvoRect{28, 64, 180, 80}, "Inches", 0, group);
    ToolkitDoubleControl* mm =
        d->Add(kCtlRadioBtn, 5, kvoRect{28, 86, 180, 102}, "Millimetres", 0, group);
    ToolkitDoubleControl* check = d->Add(kCtlCheckBtn, 6, kvoRect{28, 110, 180, 126}, "Snap");
    ToolkitDoubleControl* list = d->Add(kCtlList, 7, kvoRect{204, 44, 380, 140});
    ToolkitDoubleControl* slider = d->Add(kCtlSlider, 8, kvoRect{16, 152, 380, 170});
    ToolkitDoubleControl* tabs = d->Add(kCtlTabSet, 9, kvoRect{16, 178, 380, 250});
    ToolkitDoubleControl* dd = d->Add(kCtlDropList, 10, kvoRect{30, 210, 200, 230});
    d->Add(kCtlPushBtn, 11, kvoRect{300, 262, 380, 284}, "OK", 0x1);
    d->Add(kCtlPushBtn, 12, kvoRect{210, 262, 290, 284}, "Cancel");
    SYS_SetRadioBtnState(mm->handle, 1);
    SYS_SetCheckBtnState(check->handle, 1);
    for (const char* row : {"Front", "Top", "Right", "Isometric"})
        SYS_AddListItem(list->handle, -1, row);
    SYS_SetCurListItem(list->handle, 1);
    SYS_SetSliderValue(slider->handle, 30);
    SYS_AddTabItem(tabs->handle, 0, "General");
    SYS_AddTabItem(tabs->handle, 0, "Display");
    for (const char* item : {"Solid", "Dashed", "Dotted (fine/coarse)"})
        SYS_AddDropDownItem(dd->handle, -1, item);
    SYS_SetCurDropDownItem(dd->handle, 1);
    Drain();

    ShotQueue queue;
    SYS_SetEventSource(&queue);
    queue.PostMouseDown(GX(60), GY(220));
    queue.PostMouseUp(GX(60), GY(220));
    for (int i = 0; i < 10 && queue.Pending(); ++i)
        Poll();
    SYS_SetEventSource(nullptr);
    ASSERT_FALSE(queue.shot.empty());

    // The region around the dialog.
    const int left = 80, top = 70, w = 440, h = 360;
    cairo_surface_t* region = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(region);
    const int stride = cairo_image_surface_get_stride(region);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = queue.shot[std::size_t(top + y) * queue.width + (left + x)];
            std::memcpy(data + y * stride + x * 4, &p, 4);
        }
    cairo_surface_mark_dirty(region);
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_EQ(cairo_surface_write_to_png(region, GoldenPath().c_str()), CAIRO_STATUS_SUCCESS);
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(GoldenPath().c_str(), &golden, &gw, &gh)) << GoldenPath();
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, data + y * stride + x * 4, 4);
            if ((p & 0xFFFFFF) != (golden[std::size_t(y) * w + x] & 0xFFFFFF)) ++differing;
        }
    cairo_surface_destroy(region);
    EXPECT_EQ(differing, 0) << "pixels differ from " << GoldenPath();
    // The drop-down's choice did not change: the release was on the current item.
    short index = -1;
    SYS_GetCurDropDownItem(dd->handle, &index, nullptr, 0, nullptr);
    EXPECT_EQ(index, 1);
}
