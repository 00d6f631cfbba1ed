// Pictures in the running application: an image on the in-process clipboard pastes with Command-V
// and shows its pixels, a dragged corner resizes it on screen, a PICT file opened through the
// File menu's reader lands at the click, and a saved drawing keeps the pixels. File > Open places
// PNG and PICT files at the click and tells of a damaged image without changing the drawing.
#include "app/tests/running_app.h"

#include "display/views/docwindow.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/pict.h"
#include "model/entities/layers.h"
#include "model/filemgr/fileformats.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_pictfile.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// LeakSanitizer calls this hook by its exact name, so it needs C linkage. The returned rule drops
// leaks whose call stack passes through libfontconfig.so; other leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// The same colour as the bytes FF, 80, 20 that Plain writes, so an image drawn unscaled and
// unblended reads back equal to it.
constexpr uint32_t kOrange = 0xFF8020; // 0xRRGGBB as the port holds it

class PictureApp : public RunningApp {
protected:
    // Used before clicks whose landing point is compared with a pixel position, so that grid and
    // alignment do not pull the point away. The checks still leave a tolerance of 2 pixels.
    static void FreeSnapping() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        SmartCursor->SetFilterOption(SNAP_ALIGNMENT, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    // Entities flagged deleted can still stand in the list, so they are passed over. The type flag
    // is tested before the static_cast, which checks nothing itself.
    static std::vector<PictClass*> Pictures() {
        std::vector<PictClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_PICT)
                out.push_back(static_cast<PictClass*>(d));
        return out;
    }
    // Takes window coordinates; the port's origin shifts them into its buffer. The stride counts
    // pixels, not bytes: with a zero origin and a stride of 640, pixel (3, 2) is element 2 * 640 +
    // 3 = 1283. The mask drops the top byte so the value compares with 0xRRGGBB constants. The
    // result is 0 for black and also when no port can be read.
    static uint32_t Pixel(short x, short y) {
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        if (!port || !WM_BeginPixels(port, &px)) return 0;
        const uint32_t v = px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFF;
        // Pairs with the successful WM_BeginPixels; the early return above leaves nothing to end.
        WM_EndPixels(port);
        return v;
    }
    // A w x h image of one colour, top-down RGBA.
    static CGImageRef Plain(int w, int h) {
        // Widening w first makes the whole product size_t. A 300 x 100 image takes 120000 bytes.
        std::vector<unsigned char> rgba(size_t(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 0xFF;
            rgba[i + 1] = 0x80;
            rgba[i + 2] = 0x20;
            rgba[i + 3] = 255;
        }
        return CreateCGImageFromRGBABitmap(w, h, rgba.data());
    }
    // The window box of a picture's corners 0 and 1.
    static void Box(PictClass* p, short* x0, short* y0, short* x1, short* y1) {
        // Corners 0 and 1 are diagonally opposite, so their differences give the width and height
        // on screen.
        curview->ModToWin(p->m_pts[0], x0, y0);
        curview->ModToWin(p->m_pts[1], x1, y1);
    }
};

TEST_F(PictureApp, APastedImageShowsItsPixelsAndACornerDragResizesIt) {
    Step([&] {
        CGImageRef image = Plain(300, 100);
        // A fatal assertion returns from this lambda only, not from the test body.
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(SYS_PutImageOnClipboard(image));
        SYS_ReleaseImage(image);
        // Another program's image on the clipboard: Paste becomes available by itself.
        MoveLocal(120, 80);
    });
    // The paste is queued after the step above, because the image has to be on the clipboard
    // before the key arrives.
    CommandKey('v');
    Step([&] {
        std::vector<PictClass*> made = Pictures();
        ASSERT_EQ(made.size(), 1u);
        PictClass* p = made[0];
        EXPECT_EQ(p->Width(), 300);
        EXPECT_EQ(p->Height(), 100);
        // Four bytes a pixel in RGBA order: 300 * 100 * 4 = 120000, and the first byte is the red
        // of the first pixel.
        EXPECT_EQ(p->Pixels().size(), 300u * 100 * 4);
        EXPECT_EQ(p->Pixels()[0], 0xFF);
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Box(p, &x0, &y0, &x1, &y1);
        // Pasting maps one image pixel to one view pixel, so the box measures exactly 300 x 100.
        EXPECT_EQ(x1 - x0, 300);
        EXPECT_EQ(y1 - y0, 100);
        const short mx = short((x0 + x1) / 2), my = short((y0 + y1) / 2);
        EXPECT_EQ(Pixel(mx, my), kOrange) << "the picture's pixels are on the screen";
        EXPECT_NE(Pixel(short(x1 + 40), my), kOrange) << "nothing right of it";
        EXPECT_TRUE(PictInExtents(p, mx, my));
        EXPECT_FALSE(PictInExtents(p, x1 + 40, my));

        // Corner 1 dragged 40 pixels right and 30 down.
        p->DrawAllWindows(kDrawErase);
        // Both ends of the drag are converted to model space, so their difference is the model
        // displacement for 40 x 30 pixels, whatever the scale of the view.
        const Pt3D a = Model(x1, y1), b = Model(short(x1 + 40), short(y1 + 30));
        Matrix4 move;
        // The translation sits in row 3 of the matrix.
        move(3, 0) = b.x - a.x;
        move(3, 1) = b.y - a.y;
        // Selecting only corner 1 limits Modify to that corner; corner 0 has to stay where it was,
        // as checked below.
        long corner = 1;
        p->SetSelectPIds(1, &corner, 1);
        // The points are recorded for undo before Modify changes them; afterwards the old
        // positions would be gone.
        p->Undo(UNDO_PTS, UNDO_FLG_NONE);
        p->Modify(1, move, nullptr);
        p->SetSelectPIds(0, nullptr, 1);
        p->m_flags.selected = 0;
        p->DrawAllWindows(kDrawNormal);
        short n0 = 0, m0 = 0, n1 = 0, m1 = 0;
        Box(p, &n0, &m0, &n1, &m1);
        EXPECT_EQ(n0, x0);
        EXPECT_EQ(m0, y0);
        // 300 + 40 = 340 wide and 100 + 30 = 130 high.
        EXPECT_EQ(n1 - n0, 340);
        EXPECT_EQ(m1 - m0, 130);
        // Halfway into the added 40 x 30 strip: outside the old box, inside the new one.
        EXPECT_EQ(Pixel(short(x1 + 20), short(y1 + 15)), kOrange) << "it covers the new corner";
    });
    EXPECT_EQ(Run(), 0);
}

// A selected picture shows its handle, as other entities do, when the selection is not shown
// by frames.
TEST_F(PictureApp, ASelectedPictureShowsItsHandle) {
    Step([&] {
        auto* p = new PictClass(Plain(60, 40));
        ASSERT_FALSE(p->Invalid());
        Pt3D corners[4];
        // In window pixels: corner 0 is top left, 1 bottom right, 2 bottom left and 3 top right.
        // The box is 60 x 40, the size of the image.
        const short wx[4] = {150, 210, 150, 210}, wy[4] = {120, 160, 160, 120};
        for (int i = 0; i < 4; ++i)
            curview->WinToMod(wx[i], wy[i], &corners[i].x, &corners[i].y, &corners[i].z);
        p->AssignPts(corners, 4);
        thelist->Insert(p);
        p->Regen();
        // Selects the 2D drawing routine for the Draw calls that follow.
        globals->m_draw3D = 0;
        p->Draw(kDrawNormal);
        EXPECT_EQ(Pixel(170, 135), kOrange) << "drawn by the 2D routine";
        // Just outside corner 0: the image does not reach it, the handle does.
        const uint32_t clean = Pixel(148, 118);
        // Selection shown by handles, not by a frame.
        const short selectMode = prefs->m_prefs.SelectMode;
        // A global preference, so the old value is kept and put back once the handle has been
        // checked.
        prefs->m_prefs.SelectMode = 0;
        gSelect->SelectOne(p, 1, 1, 0);
        p->Draw(kDrawNormal);
        EXPECT_NE(Pixel(148, 118), clean) << "the handle at corner 0";
        prefs->m_prefs.SelectMode = selectMode;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PictureApp, APictFileFromTheFileMenuIsPlacedAtTheClickAndKeptInTheDrawing) {
    // The process id keeps test processes running at the same time from sharing a file.
    const std::string pict = ::testing::TempDir() + "pictapp_" + std::to_string(getpid()) + ".pct";
    const std::string saved = pict + ".vq3";
    Step([&] {
        CGImageRef image = Plain(60, 40);
        Rect bounds{};
        bounds.right = 60;
        bounds.bottom = 40;
        const PicHandle pic = SYS_PictureFromImage(image, bounds);
        SYS_ReleaseImage(image);
        ASSERT_NE(pic, 0);
        size_t size = 0;
        const unsigned char* data = SYS_PictureData(pic, &size);
        // The bytes are copied out and written while the picture still exists; it is killed only
        // afterwards.
        ASSERT_EQ(SYS_WritePictBytes(pict, std::vector<unsigned char>(data, data + size)), 1);
        SYS_KillPicture(pic);
        FILE_FormatReader const& reader = FILE_GetFormatReader(8);
        ASSERT_TRUE(bool(reader)) << "the shell reads PICT files";
        FreeSnapping();
        // The click is posted before the reader is called, because the reader runs to its end
        // inside this step and needs the click to place the picture.
        ClickLocal(150, 120);
        FileNameSpec spec(pict.c_str());
        EXPECT_EQ(reader(spec), 1);
        std::vector<PictClass*> made = Pictures();
        ASSERT_EQ(made.size(), 1u);
        PictClass* p = made[0];
        EXPECT_STREQ(p->Data().source.name, spec.name);
        short x0 = 0, y0 = 0;
        curview->ModToWin(p->m_pts[0], &x0, &y0);
        // The smart cursor may move the click by a pixel or two.
        EXPECT_NEAR(x0, 150, 2);
        EXPECT_NEAR(y0, 120, 2);
        EXPECT_GE(p->Width(), 60);
        EXPECT_EQ(Pixel(170, 135), kOrange);
    });
    Step([&] {
        // A copy, not a reference: reopening replaces the drawing, and the old picture with it.
        const std::vector<unsigned char> before = Pictures()[0]->Pixels();
        // A fatal failure inside the helper would only leave the helper; this wrapper ends the
        // step as well.
        ASSERT_NO_FATAL_FAILURE(SaveAndReopen(saved, 2));
        std::vector<PictClass*> back = Pictures();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->Pixels(), before) << "byte for byte through a binary drawing";
        std::remove(pict.c_str());
        std::remove(saved.c_str());
    });
    EXPECT_EQ(Run(), 0);
}

// File > Open with the open dialog answered by the test, then a click at (x, y).
class PictureOpenApp : public PictureApp {
protected:
    // Only queues steps, so path, x and y are captured by value: the parameters are gone by the
    // time the step runs.
    void OpenAndClick(std::string const& path, short x, short y) {
        Step([this, path, x, y] {
            // Answers the open dialog with the path; returning 1 reports that a file was chosen.
            // It has to be in place before Command-O is handled.
            SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
            FreeSnapping();
            script.PostKeyDown('o', 0, kModCmd);
            script.PostKeyUp('o', 0, kModCmd);
            // Queued behind Command-O, so the open is under way when the click arrives to give the
            // position.
            ClickLocal(x, y);
        });
        // The window's update after the open comes round first.
        Step([] {});
    }
    static constexpr uint32_t kBlue = 0x2040C0;
    // 60 x 40 pixels, orange on the left half and blue on the right (rows bottom-up).
    static std::vector<unsigned char> TwoHalves() {
        std::vector<unsigned char> px(60 * 40 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            // i / 4 is the pixel index and % 60 its column. Byte 120 is pixel 30, column 30, the
            // first blue one. All rows are alike, so their order does not affect the result.
            const bool left = (i / 4) % 60 < 30;
            const uint32_t c = left ? kOrange : kBlue;
            // The colour is split into R, G, B: 0xFF8020 gives FF, 80, 20.
            px[i] = static_cast<unsigned char>(c >> 16);
            px[i + 1] = static_cast<unsigned char>(c >> 8);
            px[i + 2] = static_cast<unsigned char>(c);
            px[i + 3] = 255;
        }
        return px;
    }
};

TEST_F(PictureOpenApp, APngFromFileOpenIsOnePictureOfItsPixelsAtTheClick) {
    const std::string png = root + "docs/halves.png";
    {
        // The file is written while the test body runs, before Run starts the steps that open it.
        PictClass source;
        ASSERT_TRUE(source.SetPixels(60, 40, TwoHalves()));
        ASSERT_EQ(source.SaveToFile(png), 1);
    }
    OpenAndClick(png, 150, 120);
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        std::vector<PictClass*> made = Pictures();
        ASSERT_EQ(made.size(), 1u);
        PictClass* p = made[0];
        EXPECT_EQ(p->Width(), 60);
        EXPECT_EQ(p->Height(), 40);
        // PNG is lossless, so the pixels must come back exactly as they were given to SetPixels.
        EXPECT_EQ(p->Pixels(), TwoHalves()) << "the file's pixels";
        // The source keeps the bare file name, without its directory.
        EXPECT_STREQ(p->Data().source.name, "halves.png");
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Box(p, &x0, &y0, &x1, &y1);
        EXPECT_NEAR(x0, 150, 2);
        EXPECT_NEAR(y0, 120, 2);
        EXPECT_NEAR(x1 - x0, 60, 2) << "one pixel of the file to one of the view";
        EXPECT_NEAR(y1 - y0, 40, 2);
        // The open's repaint of the whole drawing shows it, on a shown layer.
        EXPECT_TRUE(layerlist->IsVisible(p->m_flags.layerId));
        // Column 15 lies in the orange half (0 to 29) and column 45 in the blue one (30 to 59),
        // both halfway down the 40 rows. This also shows the picture is not mirrored.
        EXPECT_EQ(Pixel(short(x0 + 15), short(y0 + 20)), kOrange);
        EXPECT_EQ(Pixel(short(x0 + 45), short(y0 + 20)), kBlue);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PictureOpenApp, AClickAnywhereInsideAnOpenedPictureSelectsIt) {
    const std::string png = root + "docs/inside.png";
    {
        PictClass source;
        ASSERT_TRUE(source.SetPixels(60, 40, TwoHalves()));
        ASSERT_EQ(source.SaveToFile(png), 1);
    }
    OpenAndClick(png, 150, 120);
    // Declared outside the steps because the later ones use what this one finds.
    PictClass* p = nullptr;
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Step([&] {
        ASSERT_EQ(Pictures().size(), 1u);
        p = Pictures()[0];
        Box(p, &x0, &y0, &x1, &y1);
        gSelect->DeSelect(1);
        // The middle, far from every corner.
        ClickLocal(short((x0 + x1) / 2), short((y0 + y1) / 2));
    });
    Step([&] {
        EXPECT_NE(p->m_flags.selected, 0) << "picked by its inside";
        // 40 pixels past the right edge, at mid height.
        ClickLocal(short(x1 + 40), short((y0 + y1) / 2));
    });
    Step([&] { EXPECT_EQ(p->m_flags.selected, 0) << "a click beside it picks nothing"; });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PictureOpenApp, APictFileFromFileOpenIsPlacedAtTheClick) {
    const std::string pict = root + "docs/plain.pct";
    {
        CGImageRef image = Plain(60, 40);
        Rect bounds{};
        bounds.right = 60;
        bounds.bottom = 40;
        const PicHandle pic = SYS_PictureFromImage(image, bounds);
        SYS_ReleaseImage(image);
        ASSERT_NE(pic, 0);
        size_t size = 0;
        const unsigned char* data = SYS_PictureData(pic, &size);
        ASSERT_EQ(SYS_WritePictBytes(pict, std::vector<unsigned char>(data, data + size)), 1);
        SYS_KillPicture(pic);
    }
    OpenAndClick(pict, 200, 150);
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        std::vector<PictClass*> made = Pictures();
        ASSERT_EQ(made.size(), 1u);
        short x0 = 0, y0 = 0;
        curview->ModToWin(made[0]->m_pts[0], &x0, &y0);
        EXPECT_NEAR(x0, 200, 2);
        EXPECT_NEAR(y0, 150, 2);
        // A platform picture is one pixel larger than its frame.
        EXPECT_GE(made[0]->Width(), 60);
        EXPECT_GE(made[0]->Height(), 40);
        ASSERT_GE(made[0]->Pixels().size(), 4u);
        EXPECT_EQ(made[0]->Pixels()[0], 0xFF) << "its orange";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PictureOpenApp, ADamagedPngIsToldOfAndChangesNothing) {
    const std::string png = root + "docs/damaged.png";
    {
        PictClass source;
        ASSERT_TRUE(source.SetPixels(60, 40, TwoHalves()));
        ASSERT_EQ(source.SaveToFile(png), 1);
        std::filesystem::resize_file(png, 40); // the signature and a cut header
    }
    short windows = 0;
    Step([&] {
        // Taken before the open, so the last step can tell that no window was added or closed.
        windows = WINDOW_Count();
        ASSERT_EQ(WINDOW_fileChangedState, 0);
    });
    OpenAndClick(png, 150, 120);
    Step([&] {
        EXPECT_EQ(WINDOW_fileChangedState, 0) << "the drawing is not marked changed";
        // Fatal, because the next line reads boxes[0].
        ASSERT_EQ(boxes.size(), 1u) << "one message";
        EXPECT_NE(boxes[0].text.find("damaged.png"), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(Pictures().empty());
        // Stricter than the check above: Pictures skips deleted entities and other types, while
        // this requires a list with no element at all.
        EXPECT_EQ(thelist->GetFirst(), nullptr) << "the drawing is as it was";
        EXPECT_NE(layerlist->GetWork(), LAYER_NONE) << "with a layer to draw on";
        EXPECT_EQ(WINDOW_Count(), windows);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
