#pragma once
// For tests that paint a drawing window on real GL: a headless screen with one drawing window
// and the 3D layer and its lights started, and a faceted box solid to paint.

#include "display/views/docwindow.h"
#include "display/views/lights.h"
#include "display/views/rndfacets.h"
#include "display/views/viewrepaint.h"
#include "display/windows/window.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/ui/events/events.h"
#include "model/dialogs/drawsize.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/rgbtable.h"
#include "model/views/testing/view_pixels.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// A solid box from lo to hi, one quadrilateral a face (ids 10 to 15: top, bottom, +x, -x, +y,
// -y).
inline SolidClass* GLTEST_FacetedBox(Pt3D const& lo, Pt3D const& hi) {
    auto* s = new SolidClass;
    struct Face {
        float n[3];
        float c[4][3];
    };
    const float x0 = float(lo.x), x1 = float(hi.x), y0 = float(lo.y), y1 = float(hi.y),
                z0 = float(lo.z), z1 = float(hi.z);
    const Face faces[6] = {
        {{0, 0, 1}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
        {{0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
        {{1, 0, 0}, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
        {{-1, 0, 0}, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}},
        {{0, 1, 0}, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},
        {{0, -1, 0}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
    };
    for (int i = 0; i < 6; ++i) {
        const long id = 10 + i;
        s->data.Facets.Prepare(id, 4, 1, 4, false);
        for (const auto& c : faces[i].c) {
            s->data.Facets.AddVertex(id, c[0], c[1], c[2]);
            s->data.Facets.AddNormal(id, faces[i].n[0], faces[i].n[1], faces[i].n[2]);
        }
        const int32_t v[4] = {0, 1, 2, 3};
        s->data.Facets.AddFacet(id, v, v);
    }
    const Pt3D box[2] = {lo, hi};
    s->AssignPts(box, 2);
    return s;
}

class GLWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SYSTEST_StartHeadlessScreen(614, 530);
        G2D_initpatterns();
        WINDOW_Init();
        PREFS_Init();
        prefs->m_color->m_enableGradient = 0;
        // The pictures are judged without the world axes at the origin.
        prefs->m_general->m_axisShown = 0;
        rgbTable = new RGBTableClass;
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        globals->m_pageProps = &page_;
        RenderOptions = RenderClass();
        VIEW_InstallServices();
        short status = -1;
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status), 1);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        NewOption = 0;
        window_ = WINDOW_CurDrawWindow();
        ASSERT_NE(window_, nullptr);
        WINDOW_SetCurrentWindow(window_->id, 0);
        globals->m_has3D = SYS_3DLibInit(Sys3DCamera{});
        ASSERT_EQ(globals->m_has3D, 1) << "GL is not available";
        // Every frame goes through GL, as in a program after its first frame that needed 3D.
        ASSERT_EQ(SYS_3DAvailable(), 1) << "no GL context";
        SYS_Set3DLightsHook(&LIGHT_SetLights);
        RND_ForceCachedArrays(1);
    }
    void TearDown() override {
        RND_ForceCachedArrays(-1);
        SYS_Set3DLightsHook(nullptr);
        SYS_3DLibExit();
        for (short id = 100; id >= 0; --id)
            WINDOW_Destroy(id);
        VIEW_SetServices(ViewServices());
        globals = nullptr;
        app_.reset();
        delete rgbTable;
        rgbTable = nullptr;
        PREFS_CleanUp();
        WM_Reset();
        SYS_SetBackend(nullptr);
        RenderOptions = RenderClass();
    }
    TestStringTable strings_{{{563, "Dynamic"}, {586, "Dynamic View"}, {567, "Isometric"}}};
    std::unique_ptr<GlobalClass> app_;
    DrawSizeProps page_;
    kvoDrawWindowClass* window_ = nullptr;
};
