// Solids in the running application: a block saved with its drawing in both forms and opened
// again in a window of its own keeps its kind, placement and sizes, and rebuilds its body.
#include "app/tests/running_app.h"
#include "display/windows/window.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_primitives.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class SolidsApp : public RunningApp {};

std::vector<SolidClass*> Solids() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
        if (auto* s = dynamic_cast<SolidClass*>(e->Data()); s && !s->m_flags.deleted)
            out.push_back(s);
    return out;
}

TEST_F(SolidsApp, ABlockKeepsItsSizesThroughBinaryAndTextFilesAndRebuildsItsBody) {
    const std::string bin = root + "docs/block.vq3";
    const std::string text = root + "docs/block.asc";
    Step([&] {
        auto* block = new BlockClass(Pt3D(1, 2, 3), 1.0, 2.0, 3.0);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        double volume = 0;
        ASSERT_EQ(GEI_ClosedVolume(block, &volume), 1);
        EXPECT_NEAR(volume, 6, 1e-9);
        for (auto [path, mode] : {std::pair<std::string, char>{bin, 2}, {text, 1}}) {
            SCOPED_TRACE(path);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            const std::vector<SolidClass*> read = Solids();
            ASSERT_EQ(read.size(), 1u);
            SolidClass* back = read[0];
            EXPECT_EQ(back->m_flags.subtype, block->m_flags.subtype);
            EXPECT_EQ(back->data.D1, block->data.D1);
            EXPECT_EQ(back->data.D2, block->data.D2);
            EXPECT_EQ(back->data.D3, block->data.D3);
            ASSERT_EQ(back->NumDefPts, block->NumDefPts);
            EXPECT_NEAR(back->m_pts[0].z, 3, 1e-12);
            // A compact file leaves a primitive's body out: it is rebuilt from its sizes.
            if (!back->data.Body) {
                EXPECT_EQ(back->Regen(), 1);
            }
            double again = 0;
            ASSERT_EQ(GEI_ClosedVolume(back, &again), 1);
            EXPECT_NEAR(again, 6, 1e-9);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

// The sphere tool through the palettes and the event seam: Sphere picked on the Primitives
// palette and one click in the drawing make one sphere in one undo command; a diameter typed
// into the quick bar and Return change it; the shaded display shows its disc and outline.
TEST_F(SolidsApp, TheSphereToolMakesASphereFromAClickAndATypedDiameterChangesIt) {
    short cx = 200, cy = 200;
    double diameter = 0;
    Step([&] {
        ASSERT_NE(primitives_popup, nullptr);
        EXPECT_EQ(primitives_popup->GetCurSel(), 2) << "Block is current after start-up";
        // The tool waits for the next step as for a user who pauses.
        script.waitForSteps = true;
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        // A sphere 100 pixels across.
        Pt3D a, b;
        curview->WinToMod(short(100), short(200), &a.x, &a.y, &a.z);
        curview->WinToMod(short(200), short(200), &b.x, &b.y, &b.z);
        diameter = (b - a).length();
        sphereuio::kept.gDiam = diameter;
        POPUP_Display(25, 400, 300, 1);
    });
    Step([this] {
        script.PostMouseDown(400 + 15, 300 + 12);
        script.PostMouseUp(400 + 15, 300 + 12);
    });
    long commands = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuId, 130);
        EXPECT_EQ(primitives_popup->GetCurSel(), 0) << "Sphere";
        commands = undo ? undo->UndoCount() : 0;
        short x = cx, y = cy;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    SolidClass* sphere = nullptr;
    double typed = 0;
    Step([&] {
        const std::vector<SolidClass*> made = Solids();
        ASSERT_EQ(made.size(), 1u);
        sphere = made[0];
        EXPECT_EQ(sphere->m_flags.subtype, 100);
        EXPECT_NEAR(sphere->data.D1, diameter / 2, 1e-9);
        EXPECT_NE(sphere->data.Body, nullptr);
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), "New Sphere");
        // The diameter field has the focus: type a diameter half as large again and Return.
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", diameter * 1.5);
        typed = std::atof(text);
        for (const char* c = text; *c; ++c) {
            script.PostKeyDown(static_cast<unsigned char>(*c), 0, 0);
            script.PostKeyUp(static_cast<unsigned char>(*c), 0, 0);
        }
        script.PostKeyDown(13, 36, 0);
        script.PostKeyUp(13, 36, 0);
    });
    Step([&] {
        ASSERT_EQ(Solids().size(), 1u) << "the clicked sphere changed, no new one";
        EXPECT_NEAR(sphere->data.D1, typed / 2, 1e-9);
        EXPECT_NE(sphere->data.Body, nullptr);
        // Shaded with edges, so that the outline is drawn over the faces.
        RenderOptions.nowMode = 4;

        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([&] {
        const std::string path = root + "shot.png";
        std::vector<uint32_t> screen;
        int sw = 0, sh = 0;
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()));
        ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        // Where the view shows the sphere now, and how large.
        short x = 0, y = 0, rx = 0, ry = 0;
        curview->ModToWin(sphere->m_pts[0], &x, &y);
        curview->ModToWin(sphere->m_pts[0] + Pt3D(sphere->data.D1, 0, 0), &rx, &ry);
        const double radius = std::hypot(double(rx - x), double(ry - y));
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        ASSERT_GT(radius, 10);
        auto at = [&](int px, int py) {
            return screen[size_t(py) * size_t(sw) + size_t(px)] & 0xFFFFFF;
        };
        const uint32_t background = at(x + int(radius) + 30, y);
        EXPECT_NE(at(x, y), background) << "the disc is filled";
        // The disc is filled across its width, and the sphere's outline curve was made for it.
        long filled = 0;
        for (int d = -int(radius) + 8; d <= int(radius) - 8; d += 4)
            filled += at(x + d, y) != background ? 1 : 0;
        EXPECT_GT(filled, long(radius / 2) - 6);
        EXPECT_EQ(at(x + int(radius) + 20, y - int(radius) - 20), background);
        EXPECT_FALSE(sphere->data.SilCurves.empty());
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        ASSERT_EQ(Solids().size(), 1u) << "Ctrl+Z took the typed change back, not the sphere";
        EXPECT_NEAR(sphere->data.D1, diameter / 2, 1e-9) << "the old size";
        EXPECT_NE(sphere->data.Body, nullptr);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
