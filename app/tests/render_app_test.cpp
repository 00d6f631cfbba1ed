// The shaded display in the running application: Command-T (View > Render) paints the drawing
// in the render-now mode through the 3D layer, compared with tests/golden/shaded_view.png
// (within 3 a channel on all but 0.5 % of the drawing window's pixels). After a deliberate change
// run once with QM_UPDATE_GOLDEN=1, look at the image, and commit it.
#include "app/tests/running_app.h"

#include "app/tests/dialog_typing.h"
#include "display/views/zebra.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/dialogs/falsecolordlg.h"
#include "interaction/dialogs/lightpropsdlg.h"
#include "interaction/dialogs/renderoptsdlg.h"
#include "interaction/dialogs/zebradlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/views/lighttools.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/tests/station_fixture.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A cube of side 2 at the origin, one quadrilateral a face.
SolidClass* Cube() {
    auto* s = new SolidClass;
    const float n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const float c[6][4][3] = {
        {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
        {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}}, {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}},
        {{0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0}}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}},
    };
    for (int i = 0; i < 6; ++i) {
        s->data.Facets.Prepare(i + 1, 4, 1, 4, false);
        for (const auto& p : c[i]) {
            s->data.Facets.AddVertex(i + 1, p[0], p[1], p[2]);
            s->data.Facets.AddNormal(i + 1, n[i][0], n[i][1], n[i][2]);
        }
        const int32_t v[4] = {0, 1, 2, 3};
        s->data.Facets.AddFacet(i + 1, v, v);
    }
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) * 2, (i & 2), (i & 4) / 2);
    s->AssignPts(corners, 8);
    s->Color(RGB8(60, 130, 210));
    return s;
}

class RenderApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    // The shown dialog of a kind; null when none is.
    template <class T> static T* Shown() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* t = dynamic_cast<T*>(d); t && t->IsManaged()) return t;
        return nullptr;
    }
};

TEST_F(RenderApp, CommandTPaintsTheDrawingShaded) {
    Step([] {
        ASSERT_EQ(globals->m_has3D, 1) << "the 3D layer starts with the application";
        thelist->Insert(Cube());
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
    });
    Step([this] {
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([this] {
        EXPECT_EQ(RenderOptions.renderMode, RenderOptions.nowMode);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        long blue = 0;
        for (uint32_t p : pixels)
            blue += (p & 255) > 100 && ((p >> 16) & 255) < 100;
        EXPECT_GT(blue, 2000) << "the cube's faces are filled";
        ExpectGoldenImage(pixels, w, h, "shaded_view.png");
    });
    EXPECT_EQ(Run(), 0);
}

// The shaded cube lies where the view puts its corners, scroll bars and all, parallel and in
// perspective: the box of its painted pixels is the box of its corners' window positions,
// within a pixel.
class ShadedPlacement : public RenderApp, public ::testing::WithParamInterface<short> {};

TEST_P(ShadedPlacement, TheShadedCubeLiesWhereTheViewPutsItsCorners) {
    Step([] {
        thelist->Insert(Cube());
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        if (GetParam()) {
            curDrawView->FocalLength(25);
            VIEW_SetPerspective(1);
        }
    });
    Step([this] {
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([this] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (int i = 0; i < 8; ++i) {
            double wx = 0, wy = 0;
            curDrawView->ModToWin((i & 1) * 2.0, (i & 2) ? 2.0 : 0.0, (i & 4) ? 2.0 : 0.0, &wx,
                                  &wy);
            lo[0] = std::min(lo[0], wx);
            lo[1] = std::min(lo[1], wy);
            hi[0] = std::max(hi[0], wx);
            hi[1] = std::max(hi[1], wy);
        }
        // The cube's blue pixels near the corners' box (the palettes hold blue icons).
        int plo[2] = {w, h}, phi[2] = {-1, -1};
        for (int y = std::max(0, int(lo[1]) - 20); y < std::min(h, int(hi[1]) + 20); ++y)
            for (int x = std::max(0, int(lo[0]) - 20); x < std::min(w, int(hi[0]) + 20); ++x) {
                const uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
                if ((p & 255) > 100 && ((p >> 16) & 255) < 100) {
                    plo[0] = std::min(plo[0], x);
                    plo[1] = std::min(plo[1], y);
                    phi[0] = std::max(phi[0], x);
                    phi[1] = std::max(phi[1], y);
                }
            }
        // A pixel is painted when its centre lies inside.
        EXPECT_NEAR(plo[0] + 0.5, lo[0], 1.0);
        EXPECT_NEAR(plo[1] + 0.5, lo[1], 1.0);
        EXPECT_NEAR(phi[0] + 0.5, hi[0], 1.0);
        EXPECT_NEAR(phi[1] + 0.5, hi[1], 1.0);
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, ShadedPlacement, ::testing::Values(short(0), short(1)),
                         [](auto const& info) {
                             return std::string(info.param ? "Perspective" : "Parallel");
                         });

// A clipping station cuts the shaded cube and caps the cut: in the station's colour, then, with
// the station's colour mode 1, in the cube's.
TEST_F(RenderApp, AClippingStationCapsTheCubeItCuts) {
    SurfClass* station = nullptr;
    const Pt3D onCap(0.6, 1.4, 1); // on the cut, clear of the station's marker at the middle
    auto capColour = [&](uint32_t* colour) {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        double wx = 0, wy = 0;
        curDrawView->ModToWin(onCap.x, onCap.y, onCap.z, &wx, &wy);
        ASSERT_TRUE(wx >= 0 && wy >= 0 && wx < w && wy < h);
        *colour = pixels[size_t(wy) * size_t(w) + size_t(wx)] & 0xFFFFFFu;
    };
    Step([&] {
        RenderOptions.useClipPlanes = true;
        thelist->Insert(Cube());
        station = TEST_PlaneStation(Pt3D(1, 1, 1), Pt3D(0, 0, 1));
        station->clipOn = 1;
        station->setSectionColor(3, RGB8(0, 255, 0));
        thelist->Insert(station);
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
    });
    Step([this] {
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([&] {
        uint32_t c = 0;
        capColour(&c);
        EXPECT_GT((c >> 8) & 255, 150u) << std::hex << c; // the lit station colour
        EXPECT_LT((c >> 16) & 255, 60u) << std::hex << c;
        EXPECT_LT(c & 255, 60u) << std::hex << c;
        station->setSectionColor(1, RGB8(0, 255, 0));
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([&] {
        uint32_t c = 0;
        capColour(&c);
        EXPECT_GT(c & 255, 150u) << std::hex << c;
        EXPECT_LT((c >> 16) & 255, 100u) << std::hex << c;
    });
    EXPECT_EQ(Run(), 0);
}

// View > Surface Analysis > Zebra Stripes paints the drawing striped beside its settings until
// the next command, which puts the four render modes back.
TEST_F(RenderApp, ZebraStripesRunUntilTheNextCommand) {
    const CZebraPlotData saved = ZebraPlotData;
    // The settings' first update waits for the clock, which this test does not move.
    SYS_UseManualClock(SYS_Timer(nullptr));
    Step([] {
        ZebraPlotData.SetAxis(2);
        ZebraPlotData.SetRadius(3);
        ZebraPlotData.SetNumStripes(40);
        ZebraPlotData.centre = Pt3D(1, 1, 1);
        thelist->Insert(Cube());
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        RenderOptions.staticMode = 6;
        RenderOptions.nowMode = 4;
        RenderOptions.dynamicMode = 2;
        RenderOptions.renderMode = 6;
    });
    Step([] {
        ASSERT_NE(menuBar, nullptr);
        menuBar->Action(204u * 256 + 1);
    });
    Step([this] {
        kvoZebraSettingsDlgC* d = Shown<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr) << "the settings beside the stripes";
        char title[64] = {};
        d->GetText(title, sizeof title);
        EXPECT_STREQ(title, "Zebra Stripes");
        EXPECT_EQ(globals->m_menuId, 204);
        EXPECT_EQ(RenderOptions.staticMode, 33);
        EXPECT_EQ(RenderOptions.dynamicMode, 5);
        EXPECT_FALSE(RenderOptions.doubleBuffer);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        long dark = 0, light = 0;
        for (uint32_t p : pixels) {
            const int r = int(p & 255), g = int((p >> 8) & 255), b = int((p >> 16) & 255);
            // Stripes are grey; the window's background and decorations are not counted.
            if (std::abs(r - g) > 8 || std::abs(g - b) > 8) continue;
            dark += g < 60;
            light += g > 120 && g < 230;
        }
        EXPECT_GT(dark, 300) << "dark stripes";
        EXPECT_GT(light, 300) << "light stripes";
        // Another command: the tools palette's select tool.
        PopUpClass* tools = nullptr;
        ASSERT_EQ(POPUP_GetPopup(100, &tools), 1);
        WindowRef t = SYS_WindowOfId(tools->GetWindowID());
        ASSERT_NE(t, nullptr);
        script.PostMouseDown(short(t->content.left + 15), short(t->content.top + 12));
        script.PostMouseUp(short(t->content.left + 15), short(t->content.top + 12));
    });
    Step([] {
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(Shown<kvoZebraSettingsDlgC>(), nullptr) << "the settings go with the command";
        EXPECT_EQ(RenderOptions.staticMode, 6);
        EXPECT_EQ(RenderOptions.nowMode, 4);
        EXPECT_EQ(RenderOptions.dynamicMode, 2);
        EXPECT_EQ(RenderOptions.renderMode, 6);
    });
    EXPECT_EQ(Run(), 0);
    SYS_UseSystemClock();
    ZebraPlotData = saved;
}

// Stripes typed into the zebra settings: the plot waits for a second after the last key, then
// takes 30 stripes and the drawing is painted once.
TEST_F(RenderApp, TypedStripesRepaintOnceASecondAfterTheLastKey) {
    const CZebraPlotData saved = ZebraPlotData;
    SYS_UseManualClock(SYS_Timer(nullptr));
    SolidClass* cube = Cube();
    long repaints = 0;
    Step([cube] {
        cube->m_flags.selected = 1;
        thelist->Insert(cube);
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        RenderOptions.staticMode = RenderOptions.renderMode = 4;
    });
    Step([] { menuBar->Action(204u * 256 + 1); });
    // The first update: the cylinder about the cube.
    Step([] { SYS_AdvanceManualClock(61); });
    Step([this, &repaints] {
        kvoZebraSettingsDlgC* d = Shown<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->UpdatePending(), 0);
        EXPECT_TRUE(ZebraPlotData.centre == Pt3D(1, 1, 1)) << "the cube's centre";
        repaints = curview->RepaintCount();
        kvoControl* field = d->FindCtl(kvoZebraSettingsDlgC::kStripes);
        ASSERT_NE(field, nullptr);
        kvoRect r;
        ASSERT_TRUE(field->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        // Into the field, its text selected, then 3 and 0.
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([this] {
        kvoZebraSettingsDlgC* d = Shown<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        SYS_SetEditSelect(d->FindCtl(kvoZebraSettingsDlgC::kStripes)->GetSysObj(), 0, -1);
        for (char key : {'3', '0'}) {
            script.PostKeyDown(static_cast<unsigned char>(key), 0);
            script.PostKeyUp(static_cast<unsigned char>(key), 0);
        }
    });
    Step([&repaints] {
        kvoZebraSettingsDlgC* d = Shown<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Stripes(), 30);
        EXPECT_NE(ZebraPlotData.NumStripes(), 30) << "not before the second is up";
        EXPECT_EQ(curview->RepaintCount(), repaints);
        SYS_AdvanceManualClock(61);
    });
    Step([this, &repaints] {
        EXPECT_EQ(ZebraPlotData.NumStripes(), 30);
        EXPECT_EQ(curview->RepaintCount(), repaints + 1) << "one repaint for both keys";
        kvoZebraSettingsDlgC* d = Shown<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        kvoEventDlg close(259);
        close.m_fromSysObj = d->GetSysObj();
        kvoDialog::SysDispatchEvent(d, kvoIdDialog, close);
        script.PostMove(5, 300);
    });
    Step([] { EXPECT_EQ(Shown<kvoZebraSettingsDlgC>(), nullptr) << "closed, the command ended"; });
    EXPECT_EQ(Run(), 0);
    SYS_UseSystemClock();
    ZebraPlotData = saved;
}

// View > Ambient Light with a listed colour and half the intensity: the shaded cube changes, and
// the undo puts its pixels back.
TEST_F(RenderApp, AmbientLightFromTheListChangesTheShadingAndUndoRestoresIt) {
    std::vector<uint32_t> before;
    auto shot = [this] {
        int w = 0, h = 0;
        return WindowShot(&w, &h);
    };
    auto differing = [](std::vector<uint32_t> const& a, std::vector<uint32_t> const& b) {
        long n = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += (a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu);
        return n;
    };
    Step([] {
        thelist->Insert(Cube());
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        // The scroll thumbs as the view's commands leave them: each edit sets them anew.
        curDrawView->UpdateScrollValues();
    });
    Step([this] {
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([&] {
        before = shot();
        ASSERT_FALSE(before.empty());
        menuBar->Action(132u * 256 + 60);
    });
    Step([this] {
        kvoLightSourcePropsDlgC* d = Shown<kvoLightSourcePropsDlgC>();
        ASSERT_NE(d, nullptr) << "View > Ambient Light opens the dialog";
        EXPECT_EQ(d->WorkingColour(), RGB8(255, 255, 255)) << "no ambient light yet: white";
        // A listed name: the table's first pure red.
        const int32_t red = rgbTable->RGBToIndex(255, 0, 0, -1, 0);
        ASSERT_GE(red, 0);
        unsigned position = 0;
        while (position < 256 && std::strcmp(rgbTable->entries[d->Picker().Order()[position]].name,
                                             rgbTable->entries[red].name) != 0)
            ++position;
        ASSERT_LT(position, 256u);
        auto* names =
            dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoLightSourcePropsDlgC::kNames));
        ASSERT_NE(names, nullptr);
        names->SetCurItem(position);
        kvoEventDropDown chosen(0xE00, names);
        kvoDialog::SysDispatchEvent(d, kvoLightSourcePropsDlgC::kNames, chosen);
        EXPECT_EQ(d->WorkingColour(), RGB8(255, 0, 0));
        TypeInto(*d, kvoLightSourcePropsDlgC::kIntensity, "0.5");
        kvoRect r;
        ASSERT_TRUE(d->FindCtl(kvoIdOK)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoLightSourcePropsDlgC>(), nullptr) << "OK closed it";
        LightClass* ambient = nullptr;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* l = dynamic_cast<LightClass*>(e->Data()); l && l->Kind() == kLightAmbient)
                ambient = l;
        ASSERT_NE(ambient, nullptr);
        EXPECT_EQ(ambient->Color(), RGB8(255, 0, 0));
        EXPECT_DOUBLE_EQ(ambient->m_intensity, 0.5);
        EXPECT_GT(differing(before, shot()), 500) << "the shading changed";
        // The pointer off the drawing, as before the dialog: the snap mark where it rests over
        // the drawing is no part of the shading.
        script.PostMove(2, 2);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([&] { EXPECT_EQ(differing(before, shot()), 0) << "the undo restores the pixels"; });
    EXPECT_EQ(Run(), 0);
}

// View > Surface Analysis > Draft Angle paints the selected cube in the draft colours: its walls
// along the pull direction green, the faces across it red or blue (the plain shading is
// blue-grey).
TEST_F(RenderApp, TheDraftAnglePlotPaintsTheFacesInColours) {
    SolidClass* cube = Cube();
    Step([cube] {
        cube->m_flags.selected = 1;
        thelist->Insert(cube);
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        RenderOptions.staticMode = 4;
        RenderOptions.renderMode = 4;
    });
    Step([] { menuBar->Action(204u * 256 + 7); });
    Step([this, cube] {
        bool open = false;
        for (kvoDialog* d : DLGC_ActiveDialogs())
            open = open || (d && dynamic_cast<kvoDraftAnglePlotSettingsDlgC*>(d) && d->IsManaged());
        EXPECT_TRUE(open) << "the dialog beside the drawing";
        EXPECT_EQ(cube->data.Analysis.m_draftPlot, 1);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        long red = 0, green = 0, blue = 0;
        for (uint32_t p : pixels) {
            const int r = int(p & 255), g = int((p >> 8) & 255), b = int((p >> 16) & 255);
            red += r > 200 && g < 60 && b < 60;
            blue += b > 200 && r < 60 && g < 60;
            green += g > 200 && r < 60 && b < 60;
        }
        EXPECT_GT(red + blue, 300) << "the face across the pull direction";
        EXPECT_GT(green, 300) << "the walls";
        PopUpClass* tools = nullptr;
        ASSERT_EQ(POPUP_GetPopup(100, &tools), 1);
        WindowRef t = SYS_WindowOfId(tools->GetWindowID());
        ASSERT_NE(t, nullptr);
        script.PostMouseDown(short(t->content.left + 15), short(t->content.top + 12));
        script.PostMouseUp(short(t->content.left + 15), short(t->content.top + 12));
    });
    Step([] { EXPECT_EQ(globals->m_menuId, 100); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenderApp, TwoClicksMakeADistantLightAndOneUndoRemovesIt) {
    auto lights = [] {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.type == ENT_LIGHT && !el->Data()->m_flags.deleted;
        return n;
    };
    // The light palette's first button, then two points in the drawing.
    Step([this] {
        PopUpClass* palette = nullptr;
        ASSERT_EQ(POPUP_GetPopup(kLightToolsMenu, &palette), 1) << "built at start-up";
        POPUP_Display(kLightToolsMenu, -1, -1, 1);
        WindowRef w = SYS_WindowOfId(palette->GetWindowID());
        ASSERT_NE(w, nullptr);
        const short h = short(w->content.left + 15), v = short(w->content.top + 12);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    });
    Step([this] {
        EXPECT_EQ(globals->m_menuId, kLightToolsMenu);
        WindowRef d = SYS_WindowOfId(globals->m_curWindow);
        ASSERT_NE(d, nullptr);
        for (short dx : {300, 420}) {
            script.PostMouseDown(short(d->content.left + dx), short(d->content.top + 200));
            script.PostMouseUp(short(d->content.left + dx), short(d->content.top + 200));
        }
    });
    Step([this, lights] {
        EXPECT_EQ(lights(), 1);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([lights] { EXPECT_EQ(lights(), 0) << "one undo removes it"; });
    EXPECT_EQ(Run(), 0);
}

// A light shows as its glyph in the wireframe view, and a click on the glyph with the select
// tool selects the light.
TEST_F(RenderApp, TheSelectToolPicksALightByItsGlyph) {
    LightClass* light = nullptr;
    Step([this, &light] {
        light = new LightClass(kLightPoint, Pt3D(1, 1, 0), Pt3D(1, 0, 0), 0.75);
        thelist->Insert(light);
        light->Regen();
        curDrawView->UpdateExtents(Pt3D(-4, -4, -1), Pt3D(6, 6, 1));
        // The glyph's middle lies one glyph size along the aim.
        const double size = 0.025 * (curDrawView->viewMax.x - curDrawView->viewMin.x);
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(1 + size, 1, 0), &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&light] {
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->m_flags.selected, 1);
    });
    EXPECT_EQ(Run(), 0);
}

// The palette's line and area tools: two points make a line light, two corners and a point
// across an area light on the work plane; each is selected, and one Undo removes it.
class LightToolApp : public RenderApp, public ::testing::WithParamInterface<int> {};

TEST_P(LightToolApp, PickedPointsMakeOneUndoableLight) {
    struct Case {
        short option;
        std::vector<std::pair<short, short>> clicks;
        unsigned char kind;
        long points;
    };
    const Case cases[] = {
        {3, {{300, 200}, {420, 200}}, kLightLine, 2},
        {5, {{300, 200}, {420, 200}, {360, 120}}, kLightArea, 8},
    };
    const Case c = cases[GetParam()];
    auto lights = [] {
        std::vector<LightClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == ENT_LIGHT && !el->Data()->m_flags.deleted)
                out.push_back(static_cast<LightClass*>(el->Data()));
        return out;
    };
    Step([this, c] {
        PopUpClass* palette = nullptr;
        ASSERT_EQ(POPUP_GetPopup(kLightToolsMenu, &palette), 1);
        POPUP_Display(kLightToolsMenu, -1, -1, 1);
        WindowRef w = SYS_WindowOfId(palette->GetWindowID());
        ASSERT_NE(w, nullptr);
        // The buttons stand in one column.
        const short h = short(w->content.left + 15), v = short(w->content.top + 12 + c.option * 24);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    });
    Step([this, c] {
        EXPECT_EQ(globals->m_menuId, kLightToolsMenu);
        WindowRef d = SYS_WindowOfId(globals->m_curWindow);
        ASSERT_NE(d, nullptr);
        for (auto [dx, dy] : c.clicks) {
            script.PostMove(short(d->content.left + dx - 20), short(d->content.top + dy - 10));
            script.PostMouseDown(short(d->content.left + dx), short(d->content.top + dy));
            script.PostMouseUp(short(d->content.left + dx), short(d->content.top + dy));
        }
    });
    Step([this, c, lights] {
        const std::vector<LightClass*> made = lights();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->Kind(), c.kind);
        EXPECT_EQ(made[0]->NumDefPts, c.points);
        EXPECT_EQ(made[0]->m_flags.selected, 1);
        if (c.kind == kLightArea) {
            ASSERT_NE(made[0]->m_faceList, nullptr);
            EXPECT_EQ(made[0]->m_faceList->NumFacetsIndex(0), 1);
        }
        // Its shape renders in the default light material, glowing in the light's colour.
        EntData* child = nullptr;
        ASSERT_TRUE(LINK_GetCLink(made[0]->m_links, LINK_RENDER_PROPS, 1, &child) && child);
        auto* props = static_cast<kvoRenderProps*>(child);
        ASSERT_NE(props->GetMaterial(), nullptr);
        EXPECT_EQ(props->GetMaterial()->UseEntityColor(), 1);
        EXPECT_EQ(props->m_doubleSided, 1);
        EXPECT_EQ(props->m_shadowCast, 0);
        EXPECT_EQ(props->m_shadowReceive, 0);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([lights] {
        EXPECT_TRUE(lights().empty()) << "one undo removes it";
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            EXPECT_FALSE(el->Data()->m_flags.type == ENT_RENDERPROPS &&
                         !el->Data()->m_flags.deleted)
                << "and its render properties";
    });
    EXPECT_EQ(Run(), 0);
}

// With the prompt bar's box checked (as the last run left it) a line light gets a pipe solid
// around it for renders, hidden from drawing and picking; one Undo takes all of it back.
TEST_F(RenderApp, ALineLightWithItsBoxCheckedGetsAPipe) {
    auto live = [](unsigned char type) {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted)
                out.push_back(el->Data());
        return out;
    };
    // The box on the prompt bar, and a line light by two clicks in the drawing.
    auto clickBox = [this] {
        ASSERT_NE(Prompt, nullptr);
        short gl = 0, gt = 0, gr = 0, gb = 0;
        SYS_getwininfo(PromptWindowId, &gl, &gt, &gr, &gb, 0);
        const short x = short(gl + Prompt->bounds[0][0] + 8),
                    y = short(gt + (Prompt->bounds[0][2] + Prompt->bounds[0][3]) / 2);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    };
    auto drawLight = [this] {
        WindowRef d = SYS_WindowOfId(globals->m_curWindow);
        ASSERT_NE(d, nullptr);
        for (short dx : {300, 420}) {
            script.PostMove(short(d->content.left + dx - 20), short(d->content.top + 190));
            script.PostMouseDown(short(d->content.left + dx), short(d->content.top + 200));
            script.PostMouseUp(short(d->content.left + dx), short(d->content.top + 200));
        }
    };
    Step([this] {
        PopUpClass* palette = nullptr;
        ASSERT_EQ(POPUP_GetPopup(kLightToolsMenu, &palette), 1);
        POPUP_Display(kLightToolsMenu, -1, -1, 1);
        WindowRef w = SYS_WindowOfId(palette->GetWindowID());
        ASSERT_NE(w, nullptr);
        const short h = short(w->content.left + 15), v = short(w->content.top + 12 + 3 * 24);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    });
    Step([&] {
        ASSERT_NE(Prompt, nullptr);
        EXPECT_EQ(Prompt->value[0], 0) << "the box starts unchecked";
        clickBox();
    });
    Step([&] {
        EXPECT_EQ(Prompt->value[0], 1);
        drawLight();
    });
    Step([this, live] {
        const std::vector<EntData*> lights = live(ENT_LIGHT);
        ASSERT_EQ(lights.size(), 1u);
        EntData* child = nullptr;
        ASSERT_TRUE(LINK_GetCLink(lights[0]->m_links, LINK_SOLID_PIPE, 1, &child) && child);
        auto* pipe = static_cast<SolidClass*>(child);
        EXPECT_EQ(pipe->m_flags.subtype, kSolidPipe);
        EXPECT_EQ(pipe->m_flags.membership, 1) << "neither drawn nor picked by itself";
        EXPECT_NEAR(pipe->data.D1, 0.15, 1e-12);
        EXPECT_FALSE(pipe->m_flags.deleted);
        EXPECT_EQ(live(ENT_LINE).size(), 1u) << "the line the pipe follows";
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(live(ENT_LIGHT).empty());
        EXPECT_TRUE(live(ENT_SOLID).empty());
        EXPECT_TRUE(live(ENT_LINE).empty());
        clickBox();
    });
    Step([&] {
        EXPECT_EQ(Prompt->value[0], 0);
        drawLight();
    });
    Step([live] {
        const std::vector<EntData*> lights = live(ENT_LIGHT);
        ASSERT_EQ(lights.size(), 1u);
        EntData* child = nullptr;
        EXPECT_FALSE(LINK_GetCLink(lights[0]->m_links, LINK_SOLID_PIPE, 1, &child) && child);
        EXPECT_TRUE(live(ENT_SOLID).empty()) << "an unchecked box makes no pipe";
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, LightToolApp, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Line" : "Area"; });

// View > Render Options opens the Shade Options dialog; the hidden-line modes chosen there
// paint the block without the edges its faces hide (Hidden) or with them dimmed (Hidden
// w/Dimmed), and Wireframe brings every edge back.
TEST_F(RenderApp, RenderOptionsReachTheHiddenLineModes) {
    // The three edges at the block's hidden corner and the three at its nearest corner, in
    // window pixels; the share of points along the middle of each with ink by it.
    struct Edge {
        short x0, y0, x1, y1;
    } hidden[3], front[3];
    // The share of points along an edge's middle with a pixel by them that is not white (or,
    // with black, near black).
    auto along = [](std::vector<uint32_t> const& px, int w, int h, Edge e, bool black) {
        int n = 0;
        for (int i = 0; i < 20; ++i) {
            const double t = 0.2 + 0.6 * i / 19.0;
            const int cx = int(std::lround(e.x0 + t * (e.x1 - e.x0)));
            const int cy = int(std::lround(e.y0 + t * (e.y1 - e.y0)));
            bool ink = false;
            for (int dy = -1; dy <= 1 && !ink; ++dy)
                for (int dx = -1; dx <= 1 && !ink; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const uint32_t p = px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
                    ink = black ? ((p >> 16) & 255) < 60 && ((p >> 8) & 255) < 60 && (p & 255) < 60
                                : p != 0xFFFFFF;
                }
            n += ink;
        }
        return n / 20.0;
    };
    // What the hidden edges show: ink along them, and black ink.
    struct Look {
        double ink, black;
    };
    auto edges = [&](const char* step, Look l) {
        Step([&, step, l] {
            SCOPED_TRACE(step);
            int w = 0, h = 0;
            const std::vector<uint32_t> px = WindowShot(&w, &h);
            ASSERT_FALSE(px.empty());
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(along(px, w, h, hidden[i], false), l.ink) << "hidden edge " << i;
                EXPECT_EQ(along(px, w, h, hidden[i], true), l.black) << "hidden edge " << i;
                EXPECT_EQ(along(px, w, h, front[i], true), 1.0) << "front edge " << i;
            }
        });
    };
    auto choose = [&](const char* mode) {
        // View > Render Options, the 36th row of the menu.
        Step([this] {
            kvoMenuItem* item = menuBar->Menu()->FindItem(132 * 256 + 35);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->IsEnabled(), 1) << "Render Options is offered";
            PickFromMenu(script, 132, 36);
        });
        Step([this, mode] {
            kvoRenderOptionsDlgC* d = nullptr;
            for (kvoDialog* open : DLGC_ActiveDialogs())
                if (auto* r = dynamic_cast<kvoRenderOptionsDlgC*>(open); r && r->IsManaged()) d = r;
            ASSERT_NE(d, nullptr) << "the Shade Options dialog is open";
            auto* list =
                static_cast<kvoBaseListControl*>(d->FindCtl(kvoRenderOptionsDlgC::kStaticMode));
            ASSERT_TRUE(list->SetCurItem(mode)) << mode;
            kvoEventDropDown picked(0xE00, list);
            kvoDialog::SysDispatchEvent(d, kvoRenderOptionsDlgC::kStaticMode, picked);
            kvoControl* ok = d->FindCtl(kvoIdOK);
            kvoRect r;
            ASSERT_TRUE(ok->GetBounds(r, 0));
            const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        });
    };
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(block);
        block->Regen();
        block->Color(RGB8(0, 0, 0));
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        // The corner farthest from the eye is hidden behind the block's faces.
        Pt3D eye, target;
        double nearD = 0, farD = 0;
        VIEW_GetEyePtAndLimits(curDrawView, eye, target, nearD, farD, 0, 0);
        const Pt3D toEye = eye - target;
        int far = 0, nearest = 0;
        // The block stands on the middle of its base.
        auto corner = [](int i) {
            return Pt3D((i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : -1.0, (i & 4) ? 2.0 : 0.0);
        };
        auto along = [&](int i) {
            const Pt3D c = corner(i);
            return c.x * toEye.x + c.y * toEye.y + c.z * toEye.z;
        };
        for (int i = 1; i < 8; ++i) {
            if (along(i) < along(far)) far = i;
            if (along(i) > along(nearest)) nearest = i;
        }
        for (int k = 0; k < 3; ++k) {
            Edge* e[2] = {&hidden[k], &front[k]};
            const int from[2] = {far, nearest};
            for (int j = 0; j < 2; ++j) {
                curDrawView->ModToWin(corner(from[j]), &e[j]->x0, &e[j]->y0);
                curDrawView->ModToWin(corner(from[j] ^ (1 << k)), &e[j]->x1, &e[j]->y1);
            }
        }
    });
    CommandKey('r');
    edges("wireframe: every edge", {1.0, 1.0});
    choose("Hidden");
    Step([] { EXPECT_EQ(RenderOptions.staticMode, 7); });
    edges("Hidden: the hidden edges left out", {0.0, 0.0});
    choose("Hidden w/Dimmed");
    Step([] { EXPECT_EQ(RenderOptions.staticMode, 8); });
    edges("Hidden w/Dimmed: the hidden edges faded", {1.0, 0.0});
    choose("Wireframe");
    edges("Wireframe again", {1.0, 1.0});
    EXPECT_EQ(Run(), 0);
}

// A curve behind a shaded block shows over the faces as long as curves are not depth-buffered
// (the shade options' default), and hides behind them once "Hide curves behind faces" is ticked
// in View > Render Options; a curve in front shows either way.
TEST_F(RenderApp, CurvesBehindShadedFacesHideWhenTheShadeOptionsSaySo) {
    Pt3D middles[2]; // behind, before
    auto red = [this, &middles](int which) {
        short at[2] = {};
        curDrawView->ModToWin(middles[which], &at[0], &at[1]);
        int w = 0, h = 0;
        const std::vector<uint32_t> px = WindowShot(&w, &h);
        const uint32_t p = px[size_t(at[1]) * size_t(w) + size_t(at[0])];
        return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
    };
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(block);
        block->Regen();
        block->Color(RGB8(60, 130, 210));
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        // Through the block's middle along the view's depth (view z grows towards the eye), one
        // short line 2 behind it and one 2 before it.
        Matrix4 const& m = curDrawView->ViewMatrix();
        const Pt3D depth(m(0, 2), m(1, 2), m(2, 2)), across(m(0, 0), m(1, 0), m(2, 0)),
            up(m(0, 1), m(1, 1), m(2, 1));
        for (int side : {-1, 1}) {
            // Above and below the middle on the screen.
            const Pt3D middle = Pt3D(0, 0, 1) + depth * (2.0 * side) + up * (-0.4 * side);
            auto* line = new LineClass(middle - across * 0.4, middle + across * 0.4);
            line->Color(RGB8(255, 0, 0));
            thelist->Insert(line);
            line->Regen();
            middles[side < 0 ? 0 : 1] = middle;
        }
        RenderOptions.nowMode = 3;
    });
    CommandKey('t');
    Step([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = WindowShot(&w, &h);
        long blue = 0;
        for (uint32_t p : px)
            blue += (p & 255) > 150 && ((p >> 16) & 255) < 100;
        EXPECT_GT(blue, 2000) << "the block is shaded";

        EXPECT_TRUE(red(0)) << "curves stay visible through the faces";
        EXPECT_TRUE(red(1));
        PickFromMenu(script, 132, 36);
    });
    Step([this] {
        kvoRenderOptionsDlgC* d = nullptr;
        for (kvoDialog* open : DLGC_ActiveDialogs())
            if (auto* r = dynamic_cast<kvoRenderOptionsDlgC*>(open); r && r->IsManaged()) d = r;
        ASSERT_NE(d, nullptr);
        auto* box = static_cast<kvoCheckBtnControl*>(d->FindCtl(kvoRenderOptionsDlgC::kZBufCurves));
        box->SetChecked(1);
        kvoControl* ok = d->FindCtl(kvoIdOK);
        kvoRect r;
        ASSERT_TRUE(ok->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    CommandKey('t');
    Step([&] {
        EXPECT_TRUE(RenderOptions.zBufCurves);
        EXPECT_FALSE(red(0)) << "hidden behind the faces";
        EXPECT_TRUE(red(1));
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
