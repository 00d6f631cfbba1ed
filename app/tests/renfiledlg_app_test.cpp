// View > Photo Render > Render to File in the running application: the Render to File dialog
// opens on the view's size with its proportions locked, and the type and width chosen there
// are the file asked for and the image written.
#include "app/tests/running_app.h"

#include "interaction/dialogs/renfiledlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/line.h"
#include "model/render/engine/li.h"
#include "model/render/engine/povscene.h"
#include "model/render/renderworld.h"
#include "model/solids/primitives.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_movie.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Drives a modal dialog from a script: each test queues lambdas with Step and then Run() plays
// them in order. What one step sets off, a menu action or a posted click, is looked at in the next
// step, since the dialog opens or closes in between. The fixture finds the open dialog and clicks
// its buttons, while responders answer the file and compression dialogs in the user's place. The
// lambdas capture locals by reference, so those locals must live until Run() returns. The first
// test needs a real renderer and reads the image back; the second swaps in a recording one and
// counts frames.
constexpr unsigned kRenderToFileCommand = 139u * 256 + 3;

class RenFileApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        // The options are a global, so each test starts from default ones and not from what an
        // earlier test chose.
        RenderOptions = RenderClass{};
        RENFILEDLG_ResponderSlot() = nullptr; // the dialog itself, driven by events
    }
    // Gives nullptr when no managed dialog of this kind is active, which the tests also use to
    // check that it has closed.
    static kvoRenFileDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* r = dynamic_cast<kvoRenFileDlgC*>(d); r && r->IsManaged()) return r;
        return nullptr;
    }
    // Clicks the middle of a control: edges 100 and 181 give 140. The events are only queued here,
    // so their effect has to be checked in a later step.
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
    // The shell's "command -v" exits non-zero when povray is not on the path, and the test is then
    // skipped, not failed.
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
        // Measured after the extents are set, as the expected width and the locked height are both
        // worked out from these.
        viewW = curDrawView->SMaxX - curDrawView->SMinX;
        viewH = curDrawView->SMaxY - curDrawView->SMinY;
        // Called once OK has been pressed, steps later; it notes the type asked for and names the
        // target file.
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
        // The index counts from zero, so 2 is the third type. The event a pick would send is
        // dispatched by hand after the item is set.
        ASSERT_TRUE(types->SetCurItem(2u));
        kvoEventDropDown picked(0xE00, types);
        kvoDialog::SysDispatchEvent(d, kvoRenFileDlgC::kImageType, picked);
        d->FindCtl(kvoRenFileDlgC::kWidth)->SetText("200");
        kvoEventEdit typed(0x800, d->FindCtl(kvoRenFileDlgC::kWidth));
        kvoDialog::SysDispatchEvent(d, kvoRenFileDlgC::kWidth, typed);
        // The cast drops the fraction: a view of 700 by 500 gives 142.86, so 142.
        EXPECT_EQ(d->ImageHeight, uint32_t(200.0 * viewH / viewW));
        Press(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(askedType, 21) << "the file asked for is of the type chosen";
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        int32_t w = 0, h = 0;
        std::vector<uint32_t> pixels;
        // Reading the file back shows that the chosen size reached the written image and not just
        // the dialog's fields.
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
        // The responder is still installed and would have stored a type here, so the zero set
        // before shows that no file was asked for.
        EXPECT_EQ(askedType, 0);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// The renderer behind the engine, recording the size of each frame asked for.
std::vector<std::pair<int, int>> gFrames;
// Fills a flat frame of three values per pixel, 96 by 72 giving 20736, and returns 0 so that the
// movie goes on. The size_t casts keep the product out of int arithmetic.
LtStatus RecordFrame(const LiScene&, const LiRenderJob& job, LiRenderOutput* out) {
    gFrames.emplace_back(job.width, job.height);
    out->width = job.width, out->height = job.height;
    out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 60);
    return 0;
}

// Photo Render > Walk Along Path opens the dialog in its walk form, 320 wide at the view's
// proportions; the width and frame count typed there are the movie's frames.
TEST_F(RenFileApp, TheMovieFormsSizeAndFramesAreTheMoviesFrames) {
    // Static because LI_SetBinding is given its address. It starts as a copy of the product's
    // binding, and only the scene rendering is replaced.
    static LiBinding recording = LI_ProductBinding();
    recording.RenderScene = &RecordFrame;
    gFrames.clear();
    const std::string movie = root + "docs/walk.mov";
    int viewW = 0, viewH = 0;
    Step([&] {
        thelist->Insert(new LineClass(Pt3D(-5, -6, 1), Pt3D(5, -6, 1)));
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        viewW = curDrawView->SMaxX - curDrawView->SMinX;
        viewH = curDrawView->SMaxY - curDrawView->SMinY;
        LI_SetBinding(&recording);
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(movie.c_str());
            return short(1);
        };
        // Answers 1 for the compression dialog and leaves its settings as they came.
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        short x = 0, y = 0;
        // The middle of the line inserted above, taken from model to window to global coordinates,
        // which the posted mouse events use; this click picks the path.
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    uint32_t height = 0;
    Step([&] {
        kvoRenFileDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "the movie dialog is open";
        EXPECT_EQ(d->ImageType, 39);
        char text[32] = {};
        d->GetControlText(kvoRenFileDlgC::kWidth, text, sizeof text);
        EXPECT_EQ(std::atoi(text), 320);
        d->FindCtl(kvoRenFileDlgC::kWidth)->SetText("96");
        kvoEventEdit width(0x800, d->FindCtl(kvoRenFileDlgC::kWidth));
        kvoDialog::SysDispatchEvent(d, kvoRenFileDlgC::kWidth, width);
        d->FindCtl(kvoRenFileDlgC::kFrames)->SetText("3");
        kvoEventEdit frames(0x800, d->FindCtl(kvoRenFileDlgC::kFrames));
        kvoDialog::SysDispatchEvent(d, kvoRenFileDlgC::kFrames, frames);
        // Kept for the frame check after Run(), when the dialog is gone.
        height = d->ImageHeight;
        EXPECT_NEAR(double(height), 96.0 * viewH / viewW, 1.0) << "the view's proportions kept";
        Press(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    // Both hooks are cleared before the frame count assertion, which would leave the test early on
    // a failure.
    LI_SetBinding(nullptr);
    QTMOV_CompressionResponder() = nullptr;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    // The count typed is of steps, and both ends of the path get a frame: positions 0, 1, 2 and 3.
    ASSERT_EQ(gFrames.size(), 4u) << "three steps along the line: four frames";
    for (const auto& [w, h] : gFrames) {
        EXPECT_EQ(w, 96);
        EXPECT_EQ(h, int(height));
    }
    EXPECT_TRUE(std::filesystem::exists(movie));
}

} // namespace
