// The Shade Options dialog: its lists offer the display's eight modes and OK reads the chosen
// ones, a mode no list offers comes back as it went in, the intensity controls follow their
// switches and the display follows the sliders, and the environment map's controls never show.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/renderoptsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw3d.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using Dlg = kvoRenderOptionsDlgC;

class RenderOptsDlg : public DialogTest {
protected:
    // A dialog as the runner makes it, on wireframe at rest and in drags, Gouraud for render now.
    static Dlg* Make() {
        auto* d = new Dlg(0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 0, 0, 1, 80.0f);
        Send(*d, kvoIdDialog, kvoEventDlg(257));
        return d;
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Choose(Dlg& d, unsigned list, unsigned item) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(list));
        ASSERT_TRUE(l->SetCurItem(item));
        Send(d, list, kvoEventDropDown(0xE00, l));
    }
    static void Tick(Dlg& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    static void Slide(Dlg& d, unsigned id, double to) {
        static_cast<kvoSliderControl*>(d.FindCtl(id))->SetValue(to);
        Send(d, id, kvoEventSlider(0x905, d.FindCtl(id)));
    }
    static const ControlClass* Record(Dlg& d, unsigned id) {
        return SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
    }
    static std::string Selected(Dlg& d, unsigned list) {
        char text[64] = {};
        unsigned index = 0;
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(list));
        return l->GetCurItem(&index, text, sizeof text) ? text : "";
    }
};

TEST_F(RenderOptsDlg, TheListsOfferTheEightDisplayModesAndOkReadsTheChosenOnes) {
    std::unique_ptr<Dlg> d(Make());
    EXPECT_EQ(Selected(*d, Dlg::kStaticMode), "Wireframe");
    EXPECT_EQ(Selected(*d, Dlg::kNowMode), "Gouraud");
    struct Case {
        unsigned item;
        const char* name;
    };
    for (Case c : {Case{6, "Hidden"}, Case{7, "Hidden w/Dimmed"}, Case{4, "Phong"}}) {
        SCOPED_TRACE(c.name);
        Choose(*d, Dlg::kStaticMode, c.item);
        EXPECT_EQ(Selected(*d, Dlg::kStaticMode), c.name);
    }
    Choose(*d, Dlg::kStaticMode, 6);
    Choose(*d, Dlg::kDynamicMode, 7);
    Tick(*d, Dlg::kZBufCurves, 1);
    Tick(*d, Dlg::kFlipNormals, 0);
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->Result(), 1);
    EXPECT_EQ(d->staticPosition, 6) << "Hidden is mode 7";
    EXPECT_EQ(d->dynamicPosition, 7) << "Hidden w/Dimmed is mode 8";
    EXPECT_EQ(d->nowPosition, 2);
    EXPECT_EQ(d->zBufCurves, 1);
    EXPECT_EQ(d->flipNormals, 0);
    EXPECT_EQ(d->cullBackFaces, 1);
}

// The user preset (position 26) has no item in the static list, nor position 40 in any: OK
// leaves the modes and the switches as they came.
TEST_F(RenderOptsDlg, AModeNoListOffersComesBackAsItWentIn) {
    std::unique_ptr<Dlg> d(new Dlg(26, 0, 40, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 0, 0, 1, 80.0f));
    Send(*d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(Selected(*d, Dlg::kStaticMode), "");
    EXPECT_EQ(Selected(*d, Dlg::kNowMode), "");
    Tick(*d, Dlg::kEyeClip, 1);
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->Result(), 1);
    EXPECT_EQ(d->staticPosition, 26);
    EXPECT_EQ(d->nowPosition, 40);
    EXPECT_EQ(d->eyeClip, 0);
}

// The photo-render modes follow the eight display modes in the static and render-now lists,
// and the user's presets (sorted, case ignored) follow them in the render-now list, with
// "Default" when the presets file has none of that name.
TEST_F(RenderOptsDlg, PhotoModesAndPresetsFollowTheDisplayModes) {
    const std::string path = FILE_BuildIniFile(2, 32);
    {
        IniFile ini(path, true);
        ini.PurgeFile();
        for (const char* name : {"b", "A", "Studio"})
            ini.PutBool(name, "allow_shadows", true);
    }
    struct Case {
        const char* name;
        short staticPos, nowPos;
        const char* preset;
        const char* shownStatic;
        const char* shownNow;
        unsigned pickNow;          // the render-now item chosen before OK
        short wantStatic, wantNow; // the positions OK gives back
        const char* wantPreset;
    };
    const Case cases[] = {
        {"photo modes show and return", 22, 20, "", "Raytrace, Sh Off", "Preview, Sh Off", 13, 22,
         25, ""},
        {"a stored preset is selected", 4, 26, "b", "Phong", "b", 16, 4, 26, "Studio"},
        {"an unknown preset falls back", 4, 26, "gone", "Phong", "Default", 14, 4, 26, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Dlg> d(
            new Dlg(c.staticPos, 0, c.nowPos, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 0, 0, 1, 80.0f));
        std::snprintf(d->preset, sizeof d->preset, "%s", c.preset);
        Send(*d, kvoIdDialog, kvoEventDlg(257));
        EXPECT_EQ(Selected(*d, Dlg::kStaticMode), c.shownStatic);
        EXPECT_EQ(Selected(*d, Dlg::kNowMode), c.shownNow);
        auto* now = static_cast<kvoBaseListControl*>(d->FindCtl(Dlg::kNowMode));
        now->SetCurItem(14u);
        EXPECT_EQ(Selected(*d, Dlg::kNowMode), "A") << "presets after the 8 + 6 modes";
        now->SetCurItem(17u);
        EXPECT_EQ(Selected(*d, Dlg::kNowMode), "Default");
        auto* dynamic = static_cast<kvoBaseListControl*>(d->FindCtl(Dlg::kDynamicMode));
        dynamic->SetCurItem(8u);
        EXPECT_NE(Selected(*d, Dlg::kDynamicMode), "Preview, Sh Off")
            << "a dragged view is never photo-rendered";
        dynamic->SetCurItem(0u);
        Choose(*d, Dlg::kNowMode, c.pickNow);
        Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
        EXPECT_EQ(d->staticPosition, c.wantStatic);
        EXPECT_EQ(d->nowPosition, c.wantNow);
        EXPECT_STREQ(d->preset, c.wantPreset);
    }
    std::remove(path.c_str());
}

TEST_F(RenderOptsDlg, TheIntensitiesFollowTheirSwitchesAndTheDisplayFollowsTheSliders) {
    std::unique_ptr<Dlg> d(Make());
    for (unsigned id : {unsigned(Dlg::kIntensity), unsigned(Dlg::kIntensityText),
                        unsigned(Dlg::kPlaneIntensity), unsigned(Dlg::kPlaneIntensityText)})
        EXPECT_FALSE(Record(*d, id)->nativeActive) << id << " is off with its switch";
    Tick(*d, Dlg::kTransparency, 1);
    EXPECT_TRUE(Record(*d, Dlg::kIntensity)->nativeActive);
    EXPECT_TRUE(Record(*d, Dlg::kIntensityText)->nativeActive);
    Tick(*d, Dlg::kClipPlanes, 1);
    EXPECT_TRUE(Record(*d, Dlg::kPlaneIntensity)->nativeActive);
    EXPECT_TRUE(Record(*d, Dlg::kPlaneIntensityLabel)->nativeActive);
    Tick(*d, Dlg::kClipPlanes, 0);
    EXPECT_FALSE(Record(*d, Dlg::kPlaneIntensity)->nativeActive);

    Slide(*d, Dlg::kIntensity, 40);
    double shown = 0;
    d->GetControlText(Dlg::kIntensityText, &shown);
    EXPECT_NEAR(shown, 40, 0.01);
    SYS_UseTransparencyFactor();
    EXPECT_NEAR(SYS_3DAlpha(), 153, 1) << "(1 - 40 / 100) x 255";
    EXPECT_FLOAT_EQ(d->transparencyIntensity, 20.0f) << "read only at OK";
    Slide(*d, Dlg::kPlaneIntensity, 60);
    EXPECT_NEAR(d->clipPlaneIntensity, 60.0f, 0.01) << "follows its slider";
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_NEAR(d->transparencyIntensity, 40.0f, 0.01);
    EXPECT_EQ(d->useTransparency, 1);
    SYS_SetTransparencyFactor(20);
}

TEST_F(RenderOptsDlg, TheEnvironmentMapsControlsNeverShow) {
    std::unique_ptr<Dlg> d(new Dlg(0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 1, 0, 1, 80.0f));
    Send(*d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_FALSE(Record(*d, Dlg::kEnvMap)->nativeVisible);
    EXPECT_FALSE(Record(*d, Dlg::kEdit)->nativeVisible);
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->useEnvMap, 1) << "comes back as it went in";
}

// Edit... runs the map editor on a copy: its OK replaces the dialog's map, its Cancel keeps
// it; ticking the switch of a map never set up runs the editor at once.
TEST_F(RenderOptsDlg, EditRunsTheMapEditorOnACopy) {
    static int runs = 0;
    static short answer = 1;
    runs = 0;
    ENVMAP_Editor() = [](EnvMap& m) -> short {
        ++runs;
        m.thickness = 4;
        return answer;
    };
    std::unique_ptr<Dlg> d(Make());
    d->envMap.thickness = 1;
    answer = 0;
    Send(*d, Dlg::kEdit, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->envMap.thickness, 1) << "a cancelled edit keeps the map";
    answer = 1;
    Send(*d, Dlg::kEdit, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->envMap.thickness, 4);
    EXPECT_EQ(runs, 2);
    Tick(*d, Dlg::kEnvMap, 1);
    EXPECT_EQ(runs, 2) << "a map that was set up is not edited by the switch";
    EXPECT_TRUE(Record(*d, Dlg::kEdit)->nativeActive);
    d->envMap.colorChoice = d->envMap.fileChoice = d->envMap.thickness = -1;
    d->envMap.orientation = -1;
    Tick(*d, Dlg::kEnvMap, 0);
    EXPECT_FALSE(Record(*d, Dlg::kEdit)->nativeActive);
    Tick(*d, Dlg::kEnvMap, 1);
    EXPECT_EQ(runs, 3);
    ENVMAP_Editor() = nullptr;
}

} // namespace
