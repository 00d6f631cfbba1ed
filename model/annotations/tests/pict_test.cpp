/*
 * Checks pictures by the pixels they end up with, whether they come from a PNG file, a plain
 * colour or a raw RGBA buffer. One helper reads a picture's own image and keeps the alpha; the
 * other reads the window port that a picture was drawn into and drops it. Drawing goes through
 * global state: an offscreen world is made after a window reset, a test view becomes the current
 * view, and only then is Draw called. Tests clear the current view before disposing of the world,
 * and the icon resource, print flag and map alpha are likewise put back after use.
 */
#include "model/annotations/pict.h"

#include "model/globals/globals.h"
#include "model/views/testing/pixelview.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_winmgr.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

uint32_t ImagePixel(CGImageRef image, int x, int y) {
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast, and
    // x then counts whole 32-bit pixels with alpha in the top byte.
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
}

uint32_t PortPixel(SysWindow* port, int x, int y) {
    SysPortPixels px;
    if (!WM_BeginPixels(port, &px)) return 0;
    // Here the stride counts pixels, and the port's origin is added to both coordinates. The mask
    // removes the top byte, so colours compare as 0xRRGGBB. A port without pixels gives 0, a
    // colour that no check here expects.
    return px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFF;
}

// A 4 x 2 PNG: the left half red, the right half blue.
std::string WritePNG() {
    // The process id keeps test runs that share a temporary folder from overwriting each other's
    // file.
    const std::string path = ::testing::TempDir() + "pict_" + std::to_string(getpid()) + ".png";
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 2, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

TEST(Picture, LoadsImagesAndReportsFailures) {
    const std::string path = WritePNG();
    PictClass p(path.c_str());
    ASSERT_FALSE(p.LoadError());
    int w = 0, h = 0;
    SYS_GetCGImageSizes(p.Image(), &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(ImagePixel(p.Image(), 0, 1), 0xFFFF0000u);
    EXPECT_EQ(ImagePixel(p.Image(), 3, 0), 0xFF0000FFu) << "rows are not flipped";
    EXPECT_EQ(p.m_flags.type, ENT_PICT);
    EXPECT_EQ(p.GetNumDefPts(), 4) << "a picture of a file sits on its four corners";

    PictClass copy(p);
    EXPECT_EQ(copy.Image(), p.Image()) << "the copy shares the image";
    EXPECT_FALSE(copy.LoadError());
    unlink(path.c_str());

    PictClass missing("/nonexistent/picture.png");
    EXPECT_TRUE(missing.LoadError());
    EXPECT_EQ(missing.Image(), nullptr);

    PictClass plain(10, 20, 30);
    EXPECT_FALSE(plain.LoadError());
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, under a full alpha of 0xFF.
    EXPECT_EQ(ImagePixel(plain.Image(), 0, 0), 0xFF0A141Eu);
    EXPECT_EQ(PictClass::SetGlTexture(&plain, nullptr, nullptr), 1) << "it has pixels";
}

TEST(Picture, DrawsIntoTheBoxOfItsPointsInTheView) {
    WM_Reset();
    GWorldPtr world = SYS_MakeOffscreen(40, 30);
    ASSERT_NE(world, nullptr);
    TestPixelView view;
    curview = &view;
    PictClass plain(0, 200, 0);
    // The view maps model x, y onto window pixels one to one, y downwards.
    short x = 0, y = 0;
    view.ModToWin(0, 0, 0, &x, &y);
    // Corners that show at pixels (5, 6) and (15, 12): a whole y shows on row 399 - y.
    const Pt3D corners[2] = {Pt3D(5, 393, 0), Pt3D(15, 387, 0)};
    // Two opposite corners are enough to set the box. Rows 399 - 393 = 6 and 399 - 387 = 12 bound
    // it, and the far edges are exclusive: pixel (14, 11) is painted and column 15 is not.
    plain.AssignPts(corners, 2);
    plain.Draw(1);
    EXPECT_EQ(PortPixel(world, 5, 6), 0x00C800u);
    EXPECT_EQ(PortPixel(world, 14, 11), 0x00C800u);
    EXPECT_EQ(PortPixel(world, 15, 11), 0xFFFFFFu);
    EXPECT_EQ(PortPixel(world, 4, 6), 0xFFFFFFu);
    plain.Draw(7);
    // The view is a local object, so the global pointer to it is cleared before it goes.
    curview = nullptr;
    SYS_DisposeGWorld(world);
}

// The icon of display mode 2, and a picture kept at its pixel size, which is drawn larger on a
// printer of a finer resolution.
TEST(PictDrawing, DrawsTheIconOrThePixelSizeByPrintScale) {
    struct Case {
        const char* what;
        unsigned char displayMode, scaleToCorners;
        float printScale; // 0: not printing
        int w, h;         // the box that shows
        uint32_t colour;
    };
    // The corners span 10 x 6 pixels while the picture has 4 x 2, so the size of the painted box
    // tells which rule applied. At a print scale of 2 the pixel size becomes 8 x 4, still
    // independent of the corners.
    const Case cases[] = {
        {"the icon, whatever the corners", 2, 1, 0, 32, 32, 0x3060F0u},
        {"pixel size on the screen", 1, 0, 0, 4, 2, 0x00C800u},
        {"pixel size on a printer of twice the resolution", 1, 0, 2, 8, 4, 0x00C800u},
        {"stretched over its corners", 1, 1, 0, 10, 6, 0x00C800u},
    };
    // The icon picture: 32 x 32 of one colour.
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0x30;
        rgba[i + 1] = 0x60;
        rgba[i + 2] = 0xF0;
        rgba[i + 3] = 255;
    }
    CGImageRef icon = CreateCGImageFromRGBABitmap(32, 32, rgba.data());
    Rect bounds{};
    bounds.right = 32;
    bounds.bottom = 32;
    const PicHandle iconPict = SYS_PictureFromImage(icon, bounds);
    SYS_ReleaseImage(icon);
    ASSERT_NE(iconPict, 0);
    // The drawing code finds the icon under the negated id. At the end this entry is cleared
    // before the picture is killed, so the resource never names a dead handle.
    SYS_SetPictureResource(short(-kPictIconId), iconPict);

    globals = new GlobalClass();
    float scale = 1;
    // Starts from a copy of the current references so that the others keep their values, and
    // redirects the printer scale to a local that each case can assign.
    SysAppStateRefs refs = *SYS_AppState();
    refs.printerScale = &scale;
    SYS_SetAppState(&refs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WM_Reset();
        GWorldPtr world = SYS_MakeOffscreen(80, 60);
        ASSERT_NE(world, nullptr);
        TestPixelView view;
        curview = &view;
        PictClass p(0, 200, 0);
        std::vector<unsigned char> px(4 * 2 * 4, 0);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i + 1] = 200;
            px[i + 3] = 255;
        }
        ASSERT_TRUE(p.SetPixels(4, 2, px));
        // SetPixels stores the buffer; the image that Draw puts on the window is built from it in
        // this second step.
        ASSERT_TRUE(p.BuildDisplayFromPixels());
        p.Data().displayMode = c.displayMode;
        p.Data().scaleToCorners = c.scaleToCorners;
        // Corners that show at window (5, 6) and (15, 12).
        const Pt3D corners[2] = {Pt3D(5, 393, 0), Pt3D(15, 387, 0)};
        p.AssignPts(corners, 2);
        // The flag is raised only around Draw, and the scale is set with it, falling back to 1
        // when the case is not printing.
        globals->m_printing = c.printScale > 0 ? 1 : 0;
        scale = c.printScale > 0 ? c.printScale : 1;
        p.Draw(1);
        globals->m_printing = 0;
        // Inside the box, away from the edges that the printer and the screen place alike.
        EXPECT_EQ(PortPixel(world, 6 + c.w / 2, 7 + c.h / 2 - 1), c.colour);
        EXPECT_EQ(PortPixel(world, 5 + c.w - 2, 6 + c.h - 1), c.colour) << "the far corner";
        EXPECT_EQ(PortPixel(world, 5 + c.w + 1, 6), 0xFFFFFFu) << "nothing right of it";
        EXPECT_EQ(PortPixel(world, 5, 6 + c.h + 1), 0xFFFFFFu) << "nothing below it";
        curview = nullptr;
        SYS_DisposeGWorld(world);
    }
    delete globals;
    globals = nullptr;
    SYS_SetPictureResource(short(-kPictIconId), 0);
    SYS_KillPicture(iconPict);
}

// An environment map takes the map's alpha in every pixel, the key colour's too.
TEST(PictDrawing, AnEnvironmentMapTakesTheMapAlpha) {
    PictClass p(10, 20, 30);
    std::vector<unsigned char> px = p.Pixels();
    px[0] = 251, px[1] = 252, px[2] = 253;
    // A picture made from a plain colour holds 256 x 256 pixels, so the edited buffer goes back at
    // that size.
    ASSERT_TRUE(p.SetPixels(256, 256, px));
    const unsigned char before = SYS_3DAlphaEM();
    SYS_3DSetAlphaEM(77);
    // Null texture coordinates select the environment map, which writes the map's alpha of 77 into
    // the pixels. With both coordinates given, as for q below, alpha stays at 255.
    p.SetGlTexture(nullptr, nullptr);
    SYS_3DSetAlphaEM(before);
    EXPECT_FALSE(p.Invalid());
    size_t other = 0;
    // Starting at 3 in steps of 4 visits just the alpha bytes, and counting mismatches gives one
    // check instead of 65536.
    for (size_t i = 3; i < p.Pixels().size(); i += 4)
        other += p.Pixels()[i] != 77;
    EXPECT_EQ(other, 0u);
    double s = 0, t = 0;
    PictClass q(10, 20, 30);
    q.SetGlTexture(&s, &t);
    EXPECT_EQ(q.Pixels()[3], 255) << "a plain texture keeps the pixels' alpha";
}

} // namespace
