// PICT files: what another reader sees in a written picture, the names and sizes of the files,
// writing that keeps the old file on failure, and readers that refuse damaged files.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/system/sys_memory.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_pictfile.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/tests/layer_fixture.h"

#include <FreeImage.h>
#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An image whose pixels all differ: red across, green down, blue from both, with flat runs.
SysImage* Gradient(int w, int h) {
    // Writing to the surface's memory directly needs a flush before it and a dirty mark after it,
    // or Cairo may go on using old content.
    SysImage* image = SYS_NewImage(w, h);
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    // In an image 97 wide the pixel at (3, 2) is red 21, green 10 and blue 0x40, so 0xFF150A40.
    // Green is constant along a row and blue along its left half, which gives the packing runs to
    // find, while red changes at every step.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(d + y * cairo_image_surface_get_stride(s))[x] =
                0xFF000000u | (uint32_t(x * 7 & 0xFF) << 16) | (uint32_t(y * 5 & 0xFF) << 8) |
                (x < w / 2 ? 0x40u : uint32_t((x + y) & 0xFF));
    cairo_surface_mark_dirty(s);
    return image;
}

// The mask drops alpha, so pictures are compared by colour alone.
uint32_t Pixel(SysImage* image, int x, int y) {
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x] &
           0xFFFFFF;
}

// The corner is away from (0, 0), with left and top different, so a reader that loses the origin
// or swaps the two is found out.
Rect Frame(int w, int h) {
    Rect r;
    r.left = 10;
    r.top = 20;
    r.right = static_cast<short>(10 + w);
    r.bottom = static_cast<short>(20 + h);
    return r;
}

class PictFiles : public LayerTest {
protected:
    // The view that curDrawView points to is a local of the test and is gone by now, so the
    // pointer and the services that use it are reset before the base class tears down.
    void TearDown() override {
        VIEW_SetServices(ViewServices{});
        curDrawView = nullptr;
        LayerTest::TearDown();
    }
    ScratchDir scratch{"pictfile"};
};

TEST_F(PictFiles, AnotherReaderSeesTheSamePixels) {
    // At four bytes a pixel the rows are 388, 160 and 4 bytes long. These fall on both sides of
    // the two limits of the format: above 250 bytes a packed row's length takes two bytes, and
    // below 8 bytes rows are not packed.
    struct Case {
        const char* name;
        int w, h;
        bool otherReader; // FreeImage misreads the unpacked rows of one-pixel-wide rasters
    } cases[] = {{"packed, long rows", 97, 13, true},
                 {"packed, short rows", 40, 7, true},
                 {"unpacked", 1, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysImage* image = Gradient(c.w, c.h);
        const std::string path = scratch.File("g.pict");
        ASSERT_EQ(SYS_WritePictBytes(path, SYS_EncodePict(image, Frame(c.w, c.h))), 1);
        FIBITMAP* read = c.otherReader ? FreeImage_Load(FIF_PICT, path.c_str(), 0) : nullptr;
        ASSERT_TRUE(read || !c.otherReader);
        int wrong = 0;
        for (int y = 0; read && y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                RGBQUAD q;
                // FreeImage counts rows from the bottom, so row y of our image is its row h - 1 -
                // y.
                FreeImage_GetPixelColor(read, static_cast<unsigned>(x),
                                        static_cast<unsigned>(c.h - 1 - y), &q);
                const uint32_t got = (uint32_t(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
                wrong += got != Pixel(image, x, y);
            }
        EXPECT_EQ(wrong, 0);
        if (read) {
            EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(read)), c.w);
            EXPECT_EQ(static_cast<int>(FreeImage_GetHeight(read)), c.h);
            FreeImage_Unload(read);
        }
        // And our own reader takes it back unchanged.
        const std::string bytes = ReadAll(path).substr(512);
        Rect frame;
        SysImage* back = SYS_DecodePict(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), &frame);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(frame.left, 10);
        EXPECT_EQ(frame.bottom, 20 + c.h);
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                differ += Pixel(back, x, y) != Pixel(image, x, y);
        EXPECT_EQ(differ, 0);
        SYS_ReleaseImage(back);
        SYS_ReleaseImage(image);
    }
}

TEST_F(PictFiles, DamagedPicturesAreRefusedWithoutReadingPastTheEnd) {
    SysImage* image = Gradient(64, 9);
    const std::vector<unsigned char> good = SYS_EncodePict(image, Frame(64, 9));
    SYS_ReleaseImage(image);
    // Tries the lengths 0, 7, 14 and so on, and stops short of a picture that lacks only its last
    // two bytes.
    for (size_t cut = 0; cut < good.size() - 2; cut += 7) {
        std::vector<unsigned char> part(good.begin(), good.begin() + static_cast<long>(cut));
        SysImage* back = SYS_DecodePict(part.data(), part.size());
        EXPECT_EQ(back, nullptr) << "cut at " << cut;
        SYS_ReleaseImage(back);
    }
    std::vector<unsigned char> wrongRun = good;
    wrongRun[good.size() - 20] = 0x7F; // a literal run longer than the row
    // The result is left open, because a damaged run may still decode to something. What counts is
    // that the decoder stays within the data and the row.
    SYS_ReleaseImage(SYS_DecodePict(wrongRun.data(), wrongRun.size()));
    std::vector<unsigned char> version1 = good;
    // The size takes 2 bytes and the frame 8, so byte 11 belongs to the version mark right behind
    // them. A picture with another mark must be refused though all the rest is intact.
    version1[11] = 0x01;
    EXPECT_EQ(SYS_DecodePict(version1.data(), version1.size()), nullptr);
}

TEST_F(PictFiles, TheDrawingsFileIsNamedByItsIndexAndItsModeDecidesTheContent) {
    // A drawing of one black square through the view's services.
    ViewClass view;
    view.SetWinLimits(0, 0, 399, 299);
    curDrawView = &view;
    ViewServices s;
    // Empty extents serve while the view is set up; they are exchanged further down, before the
    // first picture is written.
    s.extents = [](short, Pt3D* lo, Pt3D* hi) {
        *lo = Pt3D(0, 0, 0);
        *hi = Pt3D(0, 0, 0);
    };
    s.repaint = [](ViewClass*, short, short, short, PictClass*) {
        G2D_rect(2, 100, 100, 140, 130, 0);
    };
    VIEW_SetServices(s);
    view.viewMin = Pt3D(0, 0, -1);
    view.viewMax = Pt3D(400, 300, 1);
    view.UpdateExtents(view.viewMin, view.viewMax);
    RecordingWindow* w = Make(kWinDrawing, 10, 40, 409, 339);
    fields.curWindow = w->id;
    // The extents are the whole view: the picture is the window grown by 10 pixels.
    s.extents = [](short, Pt3D* lo, Pt3D* hi) {
        *lo = curDrawView->viewMin;
        *hi = curDrawView->viewMax;
    };
    VIEW_SetServices(s);

    FileNameSpec spec(scratch.Path().c_str(), "drawing.pict");
    // Index 0 keeps the plain name and others are added to it after a dot. Modes 0 and 1 write a
    // picture, and mode 2 leaves just the 512 zero bytes of the header.
    struct Case {
        short index, mode;
        const char* file;
        bool picture;
    } cases[] = {{0, 0, "drawing.pict", true},
                 {3, 1, "drawing.pict.3", true},
                 {2, 2, "drawing.pict.2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(SYS_WritePictFile(&spec, c.index, c.mode), 1);
        const std::string bytes = ReadAll(scratch.File(c.file));
        if (!c.picture) {
            EXPECT_EQ(bytes, std::string(512, '\0'));
            continue;
        }
        ASSERT_GT(bytes.size(), 512u);
        Rect frame;
        SysImage* image = SYS_DecodePict(reinterpret_cast<const unsigned char*>(bytes.data()) + 512,
                                         bytes.size() - 512, &frame);
        ASSERT_NE(image, nullptr);
        int iw = 0, ih = 0;
        SYS_GetCGImageSizes(image, &iw, &ih);
        // Holds only when the picture has one pixel for each unit of its frame, which the lookups
        // below rely on.
        EXPECT_EQ(iw, frame.right - frame.left);
        EXPECT_EQ(ih, frame.bottom - frame.top);
        EXPECT_EQ(frame.left, -10);
        EXPECT_EQ(frame.top, -10);
        // The square at window (100, 100)-(140, 130) is black in the picture, white around it.
        EXPECT_EQ(Pixel(image, 120 - frame.left, 120 - frame.top), 0u);
        // The frame starts at -10, so window coordinates move by 10: (90, 120), just left of the
        // square, is pixel (100, 130) of the picture.
        EXPECT_EQ(Pixel(image, 90 - frame.left, 120 - frame.top), 0xFFFFFFu);
        SYS_ReleaseImage(image);
    }
    // Without a drawing window there is no picture, and nothing is written.
    fields.curWindow = -1;
    // Index 9 was not used before, so a drawing.pict.9 could only come from this call.
    EXPECT_EQ(SYS_WritePictFile(&spec, 9, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.File("drawing.pict.9")));
}

TEST_F(PictFiles, AFailedWriteLeavesWhatWasThereAndAnswersZero) {
    // A folder in the way of the rename, and a folder that does not exist.
    std::filesystem::create_directories(scratch.File("taken.pict/inner"));
    SysImage* image = Gradient(8, 8);
    // The folder holds another one, so the finished file can't take its place and the rename is
    // sure to fail.
    EXPECT_EQ(SYS_WritePictBytes(scratch.File("taken.pict"), SYS_EncodePict(image, Frame(8, 8))),
              0);
    SYS_ReleaseImage(image);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.File("taken.pict/inner")));
    FileNameSpec nowhere((scratch.Path() + "missing/").c_str(), "x.pict");
    EXPECT_EQ(SYS_WritePictFile(&nowhere, 0, 2), 0);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(scratch.Path()))
        left.push_back(e.path().filename().string());
    // The folder in the way is all that is left, so the file written before the rename was removed
    // again.
    EXPECT_EQ(left, std::vector<std::string>{"taken.pict"});
}

TEST_F(PictFiles, TheFileReaderChecksTheHeadersAgainstTheFile) {
    SysImage* image = Gradient(30, 12);
    const std::vector<unsigned char> pict = SYS_EncodePict(image, Frame(30, 12));
    SYS_ReleaseImage(image);
    const std::string whole(512, '\0');
    std::string bytes = whole + std::string(pict.begin(), pict.end());
    std::string wrongSize = bytes;
    // The first byte of the size word is the high one, so the stored size is now off by 256 while
    // the file's length is unchanged.
    wrongSize[512] = static_cast<char>(wrongSize[512] + 1);
    // The frame (top, left, bottom, right) from -32768 to 32767 across: no 16-bit width.
    std::string tooWide = bytes;
    // Behind the 2-byte size, top is at offset 2, left at 4, bottom at 6 and right at 8, high byte
    // first. Left becomes 0x8000 = -32768 and right 0x7FFF = 32767, a width of 65535, where a
    // short ends at 32767.
    tooWide[512 + 4] = char(0x80), tooWide[512 + 5] = char(0x00);
    tooWide[512 + 8] = char(0x7F), tooWide[512 + 9] = char(0xFF);
    // The result is the picture's length without the 512-byte header, or 0 when refused. Six bytes
    // behind the header hold the size word and just half of the 8-byte frame, so that case must
    // fail before the frame is used.
    struct Case {
        const char* name;
        std::string content;
        long read;
    } cases[] = {{"whole", bytes, static_cast<long>(pict.size())},
                 {"header only", whole, 0},
                 {"shorter than the frame", whole + std::string(6, '\0'), 0},
                 {"size and length disagree", wrongSize, 0},
                 {"a frame wider than a 16-bit width", tooWide, 0},
                 {"cut short", bytes.substr(0, bytes.size() - 9), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(scratch.File("r.pict"), std::ios::binary) << c.content;
        FileNameSpec spec(scratch.Path().c_str(), "r.pict");
        short w = 0, h = 0;
        char* data = nullptr;
        EXPECT_EQ(SYS_ReadPictFileHandle(&spec, 0, 0, &w, &h, &data), c.read);
        // Data is handed out only with a length above 0; after a refusal the pointer is still
        // null.
        EXPECT_EQ(data != nullptr, c.read > 0);
        if (c.read) {
            EXPECT_EQ(w, 30);
            EXPECT_EQ(h, 12);
            // The bytes come back as they stand in the file, still encoded; only the header is
            // left out.
            EXPECT_EQ(std::memcmp(data, pict.data(), pict.size()), 0);
        }
        SYS_FreeLockedHandle(data);
    }
    FileNameSpec missing(scratch.Path().c_str(), "none.pict");
    char* data = nullptr;
    // The width and height may be left out here, since a missing file ends the call with 0.
    EXPECT_EQ(SYS_ReadPictFileHandle(&missing, 0, 0, nullptr, nullptr, &data), 0);
}

} // namespace
