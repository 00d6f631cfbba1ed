// View > Surface Analysis > Environment Map in the running application: the dialog opens on the
// drawing's map, a plain colour typed past a channel's range shows the brightest red in its
// swatch, OK gives the colour to the window's and the shaded display's maps, Cancel keeps them.
#include "app/tests/dialog_typing.h"
#include "app/tests/running_app.h"

#include "display/views/docwindow.h"
#include "interaction/dialogs/envmapdlg.h"
#include "interaction/dialogs/envmappages.h"
#include "interaction/ui/ctrllist.h"
#include "model/views/envmap.h"
#include "model/windows/drawsettings.h"
#include "platform/system/sys_controls.h"
#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace {

kvoEnvMapDlg* OpenEditor() {
    for (kvoDialog* d : DLGC_ActiveDialogs())
        if (auto* found = dynamic_cast<kvoEnvMapDlg*>(d); found && found->IsManaged()) return found;
    return nullptr;
}

class EnvMapApp : public RunningApp {
protected:
    void ClickControl(kvoDialog& d, unsigned id) {
        kvoRect r;
        ASSERT_TRUE(d.GetControlBounds(id, r));
        kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
        d.ClientToScreen(p);
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    }
    // The screen's pixel at a client point of the dialog.
    uint32_t PixelAt(kvoDialog& d, short x, short y) {
        kvoPoint p(x, y);
        d.ClientToScreen(p);
        std::vector<uint32_t> screen;
        int w = 0, h = 0;
        const std::string path = root + "envmap.png";
        if (!SYS_WriteScreenshot(path.c_str()) || !SYS_ReadPNG(path.c_str(), &screen, &w, &h) ||
            p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)
            return 0;
        return screen[size_t(p.y) * size_t(w) + size_t(p.x)] & 0xFFFFFFu;
    }
};

TEST_F(EnvMapApp, APlainColourTypedInTheDialogBecomesTheDrawingsMapOnOk) {
    script.waitForSteps = true;
    Step([] {
        WINDOW_fileChangedState = 0;
        menuBar->Action(204u * 256 + 8);
    });
    Step([&] {
        kvoEnvMapDlg* d = OpenEditor();
        ASSERT_NE(d, nullptr) << "the dialog is open";
        EXPECT_EQ(d->Map().shaderType, WINDOW_CurrentSettings()->surfAnal.envMap.shaderType);
        // Plain colour, as a click on the list's second row chooses it.
        auto* types = static_cast<kvoBaseListControl*>(d->FindCtl(kvoEnvMapDlg::kTypes));
        SYS_SetCurListItem(types->GetSysObj(), short(1));
        kvoEventList chosen(short(0xE00), types);
        kvoDialog::SysDispatchEvent(d, kvoEnvMapDlg::kTypes, chosen);
        ASSERT_EQ(d->CurrentPage(), d->ColorPage());
        char text[64] = {};
        unsigned index = 0;
        static_cast<kvoBaseListControl*>(d->FindCtl(kvoEnvMapDlg::kAttributes))
            ->GetCurItem(&index, text, sizeof text);
        EXPECT_STREQ(text, "Color");
        TypeInto(*d, kvoColorCtrlEMPage::kRed, "300");
        TypeInto(*d, kvoColorCtrlEMPage::kGreen, "0");
        TypeInto(*d, kvoColorCtrlEMPage::kBlue, "0");
        EXPECT_EQ(d->Map().red, 255) << "the brightest red, not its low eight bits";
    });
    Step([&] {
        kvoEnvMapDlg* d = OpenEditor();
        ASSERT_NE(d, nullptr);
        // The swatch shows the colour on the screen.
        EXPECT_EQ(PixelAt(*d, 382, 179), 0xFF0000u);
        ClickControl(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(OpenEditor(), nullptr) << "OK closed it";
        const EnvMap& map = WINDOW_CurrentSettings()->surfAnal.envMap;
        EXPECT_EQ(map.shaderType, 1);
        EXPECT_EQ(map.red, 255);
        EXPECT_EQ(RND_ShadedEnvMap().red, 255);
        ASSERT_TRUE(map.HasPicture());
        EXPECT_EQ(map.Rgba()[0], 255);
        EXPECT_EQ(WINDOW_fileChangedState, 1);
        menuBar->Action(204u * 256 + 8);
    });
    // Cancel leaves the maps as they were.
    Step([&] {
        kvoEnvMapDlg* d = OpenEditor();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->CurrentPage(), d->ColorPage()) << "opened on the stored colour";
        // Keys typed into the clicked green field, after a click on the list.
        kvoRect r;
        ASSERT_TRUE(d->GetControlBounds(kvoEnvMapDlg::kTypes, r));
        kvoPoint p(short(r.left + 20), short(r.top + 24));
        d->ClientToScreen(p);
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
        ClickControl(*d, kvoColorCtrlEMPage::kGreen);
        for (unsigned char ch : {'\b', '\b', '\b', '1', '2', '8'}) {
            script.PostKeyDown(ch, ch == 8 ? 0x33 : 0);
            script.PostKeyUp(ch, ch == 8 ? 0x33 : 0);
        }
    });
    Step([&] {
        kvoEnvMapDlg* d = OpenEditor();
        ASSERT_NE(d, nullptr);
        char text[16] = {};
        d->GetControlText(kvoColorCtrlEMPage::kGreen, text, sizeof text);
        EXPECT_STREQ(text, "128");
        EXPECT_EQ(d->Map().green, 128);
        ClickControl(*d, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(OpenEditor(), nullptr);
        EXPECT_EQ(WINDOW_CurrentSettings()->surfAnal.envMap.green, 0);
        EXPECT_EQ(RND_ShadedEnvMap().green, 0);
    });
}

} // namespace
