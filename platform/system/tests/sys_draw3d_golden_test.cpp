// A lit cube in a 640 x 480 drawing window, drawn by render method, with a gradient, in
// perspective and cut by a clip plane, compared with the committed images tests/golden/cube_*.png
// (within 3 a channel on at most 0.5 % of the pixels). After a deliberate change of the drawing,
// run once with QM_UPDATE_GOLDEN=1 to write the images anew, look at them, and commit them.

#include "draw3d_fixture.h"

#include "model/views/light.h"

#include <cairo.h>

#include <cstdlib>
#include <string>

namespace {

// The 36 corners of a cube of side 2 about the origin, counter-clockwise from outside.
void Cube(std::vector<float>* v, std::vector<float>* n) {
    struct Face {
        float normal[3];
        float corners[4][3];
    } faces[6] = {
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
        {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
        {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
    };
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the winding of the
    // face. Six faces of six corners give 36 vertices, or 108 floats in each vector.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (const Face& f : faces)
        for (int k : order) {
            v->insert(v->end(), f.corners[k], f.corners[k] + 3);
            // Every corner of a face gets the face's own normal, not one averaged with its
            // neighbours, so the shading breaks sharply at the cube's edges.
            n->insert(n->end(), f.normal, f.normal + 3);
        }
}

struct Scene {
    // Serves both as the trace label and in the file name: "method2" is compared with
    // cube_method2.png.
    const char* name;
    short mode;
    bool gradient;
    bool perspective;
    bool clipPlane;
};

std::string GoldenPath(const char* name) {
    return std::string(QM_MACFILES_TEST_DIR) + "/golden/cube_" + name + ".png";
}

} // namespace

using Draw3DGolden = Draw3DTest;

TEST_F(Draw3DGolden, LitCubeMatchesTheCommittedImages) {
    const Scene scenes[] = {
        {"method2", 2, false, false, false}, {"method3", 3, false, false, false},
        {"method5", 5, false, false, false}, {"gradient", 3, true, false, false},
        {"central", 3, false, true, false},  {"clipplane", 3, false, false, true},
    };
    std::vector<float> vertices, normals;
    Cube(&vertices, &normals);
    prefs->m_color->m_background = RGB8(230, 235, 245);
    prefs->m_color->m_background2 = RGB8(90, 100, 130);
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        prefs->m_color->m_enableGradient = s.gradient;
        RenderOptions.useClipPlanes = s.clipPlane;
        if (s.clipPlane) {
            // Read as a GL plane equation this keeps the points where -x - 0.3y + 0.4 is not
            // negative: the corner (-1, 1) gives 1.1 and stays, the corner (1, 1) gives -0.9 and
            // is cut off.
            const double keepBelow[4] = {-1, -0.3, 0, 0.4};
            SYS_SetClipEquation(0, keepBelow, 1);
        }
        // The frame leaves the scroll bar bands alone, yet the comparison covers the whole window,
        // so the bands need a fixed colour beforehand.
        Fill(window, 0x808080);
        Sys3DCamera camera = Camera(kWidth, kHeight);
        camera.eye = Pt3D(6, 4.5, 7.5);
        camera.viewX = Pt3D(0.78, 0, -0.62);
        camera.perspective = s.perspective;
        ASSERT_EQ(Init3DDraw(camera, s.mode), 1);
        // Lights add up in a limited number of slots, so each scene starts from none.
        SYS_Reset3DLights();
        LightClass sun(0, Pt3D(0, 0, 0), Pt3D(-0.4, -1, -0.6), 0.8);
        LightClass lamp(1, Pt3D(-3, 2, 4), Pt3D(0, 0, -1), 0.5);
        lamp.Color(RGB8(255, 220, 180));
        LightClass fill(4, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.2);
        ASSERT_EQ(SYS_Add3DLight(LIGHT_For3D(sun)), 1);
        ASSERT_EQ(SYS_Add3DLight(LIGHT_For3D(lamp)), 1);
        ASSERT_EQ(SYS_Add3DLight(LIGHT_For3D(fill)), 1);
        SYS_3DSetRenderMethod(s.mode);
        SYS_Set3DColor(RGB8(200, 60, 40));
        ASSERT_EQ(SYS_DrawFacetPtr(long(vertices.size() / 3), vertices.data(), normals.data(),
                                   nullptr, 1, nullptr),
                  1);
        SYS_Set3DColor(RGB8(0, 0, 0));
        // Five points for the four edges of the top face: the first one is repeated to close the
        // loop.
        const Pt3D edge[5] = {Pt3D(-1, 1, 1), Pt3D(1, 1, 1), Pt3D(1, 1, -1), Pt3D(-1, 1, -1),
                              Pt3D(-1, 1, 1)};
        SYS_Draw3D(edge, 5);
        SYS_DrawPointBitMap(13, Pt3D(1, 1, 1));
        End3DDraw();
        // Status 0 drops the recorded plane again, so that it does not reach a later frame.
        if (s.clipPlane) SYS_SetClipEquation(0, nullptr, 0);
        // Cairo wants pending drawing flushed before the surface's memory is read directly, as the
        // comparison does.
        cairo_surface_flush(window->surface);

        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ASSERT_EQ(cairo_surface_write_to_png(window->surface, GoldenPath(s.name).c_str()),
                      CAIRO_STATUS_SUCCESS);
            continue;
        }
        cairo_surface_t* golden = cairo_image_surface_create_from_png(GoldenPath(s.name).c_str());
        // Cairo answers a missing or unreadable file with a surface in an error state, not with
        // null, so the status has to be asked.
        ASSERT_EQ(cairo_surface_status(golden), CAIRO_STATUS_SUCCESS) << GoldenPath(s.name);
        ASSERT_EQ(cairo_image_surface_get_width(golden), kWidth);
        ASSERT_EQ(cairo_image_surface_get_height(golden), kHeight);
        const unsigned char* g = cairo_image_surface_get_data(golden);
        // The stride is in bytes and may exceed four times the width, so rows are stepped by it.
        const int gs = cairo_image_surface_get_stride(golden);
        long off = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t want = *reinterpret_cast<const uint32_t*>(g + y * gs + x * 4);
                const uint32_t got = Pixel(x, y);
                // Walks the three colour bytes and leaves out the top one. The break counts a
                // pixel once even when several channels differ.
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)) > 3) {
                        ++off;
                        break;
                    }
            }
        cairo_surface_destroy(golden);
        // For 640 x 480 the limit is 307200 / 200 = 1536 pixels. As an EXPECT it lets the
        // remaining scenes run after one fails.
        EXPECT_LE(off, kWidth * kHeight / 200) << off << " pixels differ";
    }
    RenderOptions.useClipPlanes = 0;
    // Reports a skip because nothing was compared in such a run. Only the variable's presence
    // counts, so a value of 0 writes the images too.
    if (std::getenv("QM_UPDATE_GOLDEN")) GTEST_SKIP() << "wrote the cube images";
}
