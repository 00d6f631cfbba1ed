// View > Photo Render > Render to File in the running application: the Render to File dialog
// opens on the view's size with its proportions locked, and the type and width chosen there
// are the file asked for and the image written.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/dialogs/renfiledlg.h"
#include "modeling/display/renderoptions.h"
#include "modeling/macfiles/sys_filedialogs.h"
#include "modeling/macfiles/sys_images.h"
#include "modeling/photorender/engine/li.h"
#include "modeling/photorender/renderworld.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/kvoevent.h"
#include "modeling/ui/menubar.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr unsigned kRenderToFileCommand = 139u * 256 + 3;

class RenFileApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
        RENFILEDLG_ResponderSlot() = nullptr; // the dialog itself, driven by events
    }
    static kvoRenFileDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* r = dynamic_cast<kvoRenFileDlgC*>(d); r && r->IsManaged()) return r;
        return nullptr;
    }
    void Press(kvoDialog& d, unsigned id) {
        kvoRect r;
        ASSERT_TRUE(d.FindCtl(id)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
};

TEST_F(RenFileApp, TheDialogsTypeAndSizeAreTheFileWritten) {
    if (!std::getenv("PATH") || std::system("command -v povray >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no renderer here";
    const std::string target = root + "docs/cube.tif";
    short askedType = 0;
    int viewW = 0, viewH = 0;
    Step([&] {
        ASSERT_EQ(LiSystemInitialise(), 0);
        auto* b = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(b);
        b->Regen();
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        WINDOW_SetFileChanged(0);
        viewW = curDrawView->SMaxX - curDrawView->SMinX + 1;
        viewH = curDrawView->SMaxY - curDrawView->SMinY + 1;
        SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* f) {
            askedType = type;
            *f = FileNameSpec(target.c_str());
            return short(1);
        };
        menuBar->Action(kRenderToFileCommand);
    });
    Step([&] {
        kvoRenFileDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "the Render to File dialog is open";
        char text[32] = {};
        d->GetControlText(kvoRenFileDlgC::kWidth, text, sizeof text);
        EXPECT_EQ(std::atoi(text), viewW) << "the view's own size";
        EXPECT_EQ(
            static_cast<kvoCheckBtnControl*>(d->FindCtl(kvoRenFileDlgC::kForceAspect))->IsChecked(),
            1);
        // TIFF, the third type, and a width of 200: the lock gives the height.
        auto* types = static_cast<kvoBaseListControl*>(d->FindCtl(kvoRenFileDlgC::kImageType));
        ASSERT_TRUE(types->SetCurItem(2u));
        kvoEventDropDown picked(0xE00, types);
        kvoDialog::SysDispatchEvent(d, kvoRenFileDlgC::kImageType, picked);
        d->FindCtl(kvoRenFileDlgC::kWidth)->SetText("200");
        kvoEventEdit typed(0x800, d->FindCtl(kvoRenFileDlgC::kWidth));
        kvoDialog::SysDispatchEvent(d, kvoRenFileDlgC::kWidth, typed);
        EXPECT_EQ(d->ImageHeight, uint32_t(200.0 * viewH / viewW));
        Press(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(askedType, 21) << "the file asked for is of the type chosen";
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        int32_t w = 0, h = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(SYS_ReadImageFile(target.c_str(), &w, &h, &pixels));
        EXPECT_EQ(w, 200);
        EXPECT_EQ(h, int32_t(200.0 * viewH / viewW));
        // Cancel renders nothing and asks for no file.
        askedType = 0;
        menuBar->Action(kRenderToFileCommand);
    });
    Step([&] {
        kvoRenFileDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        Press(*d, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(askedType, 0);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
