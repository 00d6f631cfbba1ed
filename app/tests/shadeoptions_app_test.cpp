// View > Render Options (the Shade Options dialog) in the running application: its transparency
// slider repaints a see-through solid while the dialog is open, Cancel puts the first pixels
// back, and OK keeps the chosen modes and preset in "Render.ini" and hands the preset's settings
// to the render world.
#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/renderoptsdlg.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/filemgr/initable.h"
#include "model/render/renderworld.h"
#include "model/solids/primitives.h"
#include "model/views/view.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <cstdlib>

namespace {

class ShadeOptionsApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    static kvoRenderOptionsDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* r = dynamic_cast<kvoRenderOptionsDlgC*>(d); r && r->IsManaged()) return r;
        return nullptr;
    }
    void OpenDialog() {
        Step([this] { PickFromMenu(script, 132, 36); }); // View > Render Options
    }
    // A press and release over a control of the dialog, through the event seam.
    void Press(kvoDialog& d, unsigned id) {
        kvoRect r;
        ASSERT_TRUE(d.FindCtl(id)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    static void Choose(kvoDialog& d, unsigned list, const char* item) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(list));
        ASSERT_TRUE(l->SetCurItem(item)) << item;
        kvoEventDropDown picked(0xE00, l);
        kvoDialog::SysDispatchEvent(&d, list, picked);
    }
    // The pixels of a square around the block's top face middle.
    std::vector<uint32_t> TopFace() {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = WindowShot(&w, &h);
        short cx = 0, cy = 0;
        curDrawView->ModToWin(Pt3D(0, 0, 2), &cx, &cy);
        std::vector<uint32_t> out;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h)
                    out.push_back(px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF);
        return out;
    }
};

TEST_F(ShadeOptionsApp, TheSliderRepaintsASeeThroughSolidAndCancelPutsThePixelsBack) {
    std::vector<uint32_t> first;
    Step([&] {
        ASSERT_EQ(globals->m_has3D, 1);
        auto* b = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(b);
        b->Regen();
        b->Color(RGB8(200, 40, 40));
        b->m_transparent = 1;
        // Shaded at rest, see-through switched on but at intensity 0: the block still hides
        // what lies behind it.
        RenderOptions.staticMode = 3;
        RenderOptions.useTransparency = true;
        RenderOptions.transparencyIntensity = 0;
        SYS_SetTransparencyFactor(0);
        VIEW_SetCurview(1, 7, nullptr); // isometric
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    });
    Step([&] { first = TopFace(); });
    OpenDialog();
    Step([&] {
        kvoRenderOptionsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "the Shade Options dialog is open";
        auto* slider = static_cast<kvoSliderControl*>(d->FindCtl(kvoRenderOptionsDlgC::kIntensity));
        slider->SetValue(40.0);
        kvoEventSlider moved(0x905, slider);
        kvoDialog::SysDispatchEvent(d, kvoRenderOptionsDlgC::kIntensity, moved);
        // Repainted while the dialog is still up.
        const std::vector<uint32_t> live = TopFace();
        ASSERT_EQ(live.size(), first.size());
        int changed = 0;
        for (size_t i = 0; i < live.size(); ++i)
            changed += live[i] != first[i];
        EXPECT_GT(changed, int(live.size() / 2)) << "the block is painted see-through at 40";
        Press(*d, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_FLOAT_EQ(RenderOptions.transparencyIntensity, 0.0f) << "Cancel keeps the record";
        EXPECT_EQ(TopFace(), first) << "Cancel repaints the first pixels exactly";
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

TEST_F(ShadeOptionsApp, OkKeepsTheChosenModesAndPresetInRenderIni) {
    {
        IniFile presets(FILE_BuildIniFile(2, 32), true);
        presets.PutBool("Studio", "allow_shadows", true);
        presets.PutUINT32("Studio", "max_ray_bounces", 17);
    }
    OpenDialog();
    Step([&] {
        kvoRenderOptionsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        Choose(*d, kvoRenderOptionsDlgC::kStaticMode, "Phong");
        Choose(*d, kvoRenderOptionsDlgC::kNowMode, "Studio");
        Press(*d, kvoIdOK);
    });
    Step([] {
        EXPECT_EQ(RenderOptions.staticMode, 5);
        EXPECT_EQ(RenderOptions.nowMode, 27) << "a preset is the user-preset mode";
        EXPECT_EQ(RenderOptions.renderPreset, "Studio");
        EXPECT_EQ(RenderOptions.userShadedStaticMode, 5);
        // The preset is the render world's settings for the user-preset mode.
        ASSERT_NE(REN2_pRenderWorld, nullptr);
        EXPECT_EQ(REN2_pRenderWorld->_PresetName, "Studio");
        EXPECT_EQ(REN2_pRenderWorld->_PhotoProps->max_ray_bounces, 17u);
        EXPECT_EQ(REN2_pRenderWorld->_PhotoProps->allow_shadows, 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    // Kept at exit, and read back by the next run.
    IniFile ini(FILE_BuildIniFile(2, 7), false);
    char mode[64] = {}, preset[64] = {};
    ini.GetStr("RenderOptions", "StaticMode", "", mode, sizeof mode);
    ini.GetStr("RenderOptions", "RenderPreset", "", preset, sizeof preset);
    EXPECT_EQ(RenderClass::GetRenderId(mode), 5) << mode;
    EXPECT_STREQ(preset, "Studio");
}

} // namespace
