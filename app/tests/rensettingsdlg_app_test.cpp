// View > Photo Render > Render Settings in the running application: settings typed in the
// dialog and saved as a named preset reach "RenderPresets.ini", the render world and the shaded
// display's user preset; Cancel hands nothing over.
#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/lwenvmapdlg.h"
#include "interaction/dialogs/rensettingsdlg.h"
#include "interaction/dialogs/sunlightdlg.h"
#include "interaction/dialogs/wireframedlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "model/filemgr/initable.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "platform/system/sys_controls.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

namespace {

// Drives the render settings dialog with posted mouse clicks and dispatched control events, then
// checks the dialog, the render world, the drawing's settings and the preset file. A test lines up
// its steps and Run() then carries them out in order. A press only posts mouse events, so its
// outcome is looked at in a later step, where the dialog is looked up anew. The preset file, the
// render world and the drawing's settings are shared state, which the steps read back through
// globals and getters. Commands are the menu number times 256 plus the row, so row 12 of menu 139
// is 35584 + 12 = 35596.
constexpr unsigned kRenderSettingsCommand = 139u * 256 + 12;

class RenSettingsApp : public RunningApp {
protected:
    // RenderOptions is a global, so it is put back to its default values after the base set-up; a
    // preset name left there by an earlier test in the same process would otherwise still stand.
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    // Gives the first active dialog of type T that is also managed, or null. The tests use it both
    // ways: non-null proves that a dialog opened, null that it closed.
    template <class T> static T* Shown() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* t = dynamic_cast<T*>(d); t && t->IsManaged()) return t;
        return nullptr;
    }
    // Clicks the middle of a control: bounds from 100 to 161 give x = 261 / 2 = 130. The id must
    // belong to the dialog, as the control is used without a null check. The events are only
    // queued here, so the calling step must not expect their effect yet. A failed assertion leaves
    // this helper but not the step that called it.
    void Press(kvoDialog& d, unsigned id) {
        kvoRect r;
        ASSERT_TRUE(d.FindCtl(id)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Sets the text and then dispatches an edit event to the dialog itself, so that the dialog is
    // told of the change. Unlike Press this happens before the call returns, so several fields can
    // be written in one step ahead of a press.
    static void Write(kvoDialog& d, unsigned id, const char* text) {
        d.FindCtl(id)->SetText(text);
        kvoEventEdit changed(0x800, d.FindCtl(id));
        kvoDialog::SysDispatchEvent(&d, id, changed);
    }
};

TEST_F(RenSettingsApp, APresetSavedInTheDialogReachesTheFileTheWorldAndTheDisplay) {
    Step([] {
        kvoMenuItem* item = menuBar->Menu()->FindItem(kRenderSettingsCommand);
        ASSERT_NE(item, nullptr) << "the Photo Render menu offers the render settings";
        EXPECT_EQ(item->IsEnabled(), 1);
        ASSERT_NE(REN2_pRenderWorld, nullptr);
        menuBar->Action(kRenderSettingsCommand);
    });
    Step([&] {
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr) << "the render settings dialog is open";
        EXPECT_EQ(d->currentPreset, RENSET_CustomName()) << "a world without a preset";
        Write(*d, kvoRenSettingsDlgC::kMaxRayBounces, "11");
        Write(*d, kvoRenSettingsDlgC::kOversampling, "4");
        // Save brings up a second dialog for the name, which the next step finds; the settings
        // dialog stays open beneath it.
        Press(*d, kvoRenSettingsDlgC::kSave);
    });
    Step([&] {
        auto* n = Shown<kvoSaveRenderPresetDlgC>();
        ASSERT_NE(n, nullptr) << "the preset name dialog is open";
        Write(*n, kvoSaveRenderPresetDlgC::kName, "Studio");
        Press(*n, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoSaveRenderPresetDlgC>(), nullptr);
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentPreset, "Studio");
        Press(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoRenSettingsDlgC>(), nullptr);
        kvoRenderWorld* w = REN2_pRenderWorld;
        ASSERT_NE(w, nullptr);
        // Asserted rather than expected, because the lines below read through the pointer.
        ASSERT_TRUE(w->_PhotoProps);
        EXPECT_EQ(w->_PhotoProps->max_ray_bounces, 11u);
        EXPECT_EQ(w->_PhotoProps->oversampling_level, 4u);
        EXPECT_EQ(w->_PresetName, "Studio");
        EXPECT_EQ(RenderOptions.renderPreset, "Studio");
        IniFile ini(FILE_BuildIniFile(2, 32), false);
        // The fallback of 0 differs from 11, so a missing section or key fails the check too.
        EXPECT_EQ(ini.GetUINT32("Studio", "max_ray_bounces", 0), 11u);
        // Cancel hands nothing to the world.
        menuBar->Action(kRenderSettingsCommand);
    });
    Step([&] {
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentPreset, "Studio") << "the world's preset is current";
        EXPECT_EQ(d->max_ray_bounces, 11u);
        // A value other than the saved 11, so that the last step can tell whether Cancel kept the
        // typed 3 out of the world.
        Write(*d, kvoRenSettingsDlgC::kMaxRayBounces, "3");
        Press(*d, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoRenSettingsDlgC>(), nullptr);
        EXPECT_EQ(REN2_pRenderWorld->_PhotoProps->max_ray_bounces, 11u);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Each model box of the dialog is its settings' own on flag, the one the Photo Render menu's
// check item shows (the wireframe box was the wireframe-geometry part's flag, which the menu
// does not show and which leaves the wires out only beside the main switch).
TEST_F(RenSettingsApp, TheModelBoxesAreTheSwitchesTheRenderMenuShows) {
    Step([] { menuBar->Action(kRenderSettingsCommand); });
    Step([&] {
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        // Ties a box to its row in the render menu and to the flag behind it. The lambdas capture
        // nothing, so they convert to plain function pointers, and the flag is fetched only when
        // model() is called, after the box has been ticked.
        struct Case {
            unsigned box;
            short menuItem;
            short* (*model)();
        };
        const Case cases[] = {
            {kvoRenSettingsDlgC::kUseSunlight, 13,
             [] { return &RENU_GetSunLightRenderProperties(1)->m_isOn; }},
            {kvoRenSettingsDlgC::kUseEnvMap, 14, [] { return &RENU_GetLwEnvMap(1)->m_isOn; }},
            {kvoRenSettingsDlgC::kUseWireframe, 15,
             [] { return &RENU_GetWireframeGeometryRenderProperties(1)->m_isOn; }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box);
            // The cast is unchecked: the assertion below catches a missing control, not one of
            // another type.
            auto* box = static_cast<kvoCheckBtnControl*>(d->FindCtl(c.box));
            ASSERT_NE(box, nullptr);
            box->SetChecked(1);
            kvoEventCheckBtn ticked(0x600, box);
            kvoDialog::SysDispatchEvent(d, c.box, ticked);
            EXPECT_EQ(*c.model(), 1);
            // Rows 13, 14 and 15 give commands 35597, 35598 and 35599. The menu is read while the
            // dialog is still open, so the tick has to reach it without OK.
            kvoMenuItem* item = menuBar->Menu()->FindItem(139u * 256 + unsigned(c.menuItem));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->IsChecked(), 1);
        }
        Press(*d, kvoIdCancel);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// Deleting a preset loads the defaults, which switch the drawing's sun light off: the drawing is
// marked changed at once, and Cancel does not bring the switch back.
TEST_F(RenSettingsApp, DeleteSwitchesTheSunLightOffAndMarksTheDrawing) {
    {
        // The inner braces end this object's life before a step runs, so the dialog does not open
        // while the test still holds the file for writing.
        IniFile ini(FILE_BuildIniFile(2, 32), true);
        ini.PutUINT32("Night", "max_ray_bounces", 9);
    }
    Step([] { menuBar->Action(kRenderSettingsCommand); });
    Step([&] {
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        auto* sun = static_cast<kvoCheckBtnControl*>(d->FindCtl(kvoRenSettingsDlgC::kUseSunlight));
        sun->SetChecked(1);
        kvoEventCheckBtn ticked(0x600, sun);
        kvoDialog::SysDispatchEvent(d, kvoRenSettingsDlgC::kUseSunlight, ticked);
        ASSERT_EQ(RENU_GetSunLightRenderProperties(0)->m_isOn, 1) << "the drawing's switch at once";
        // Ticking the sun box may itself have marked the drawing. Clearing the mark here means
        // that the 1 expected in the next step comes from something after this line.
        WINDOW_SetFileChanged(0);
        auto* presets = static_cast<kvoBaseListControl*>(d->FindCtl(kvoRenSettingsDlgC::kPreset));
        // Succeeds only if the dialog's list holds the preset written to the file above.
        ASSERT_TRUE(presets->SetCurItem("Night"));
        kvoEventDropDown picked(0xE00, presets);
        kvoDialog::SysDispatchEvent(d, kvoRenSettingsDlgC::kPreset, picked);
        Press(*d, kvoRenSettingsDlgC::kDelete);
    });
    Step([&] {
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentPreset, RENSET_CustomName());
        EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->m_isOn, 0);
        EXPECT_EQ(WINDOW_fileChangedState, 1) << "the switch turned off marks the drawing";
        Press(*d, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoRenSettingsDlgC>(), nullptr);
        EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->m_isOn, 0);
        // A new object reads the file again, which shows that the deletion stands although the
        // dialog was cancelled.
        EXPECT_FALSE(IniFile(FILE_BuildIniFile(2, 32), false).LookupSection("Night"));
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// The sun light, wireframe and environment map Edit buttons run their settings dialogs over the
// drawing's own settings: OK writes the chosen value into the drawing, Cancel leaves it.
TEST_F(RenSettingsApp, TheEditButtonsRunTheSunLightWireframeAndEnvironmentMapSettings) {
    Step([] {
        SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
        ASSERT_NE(sun, nullptr);
        // Set before the dialog opens, so that the sun light settings have a known value to show.
        sun->m_latitude = 51.5;
        menuBar->Action(kRenderSettingsCommand);
    });
    Step([&] {
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        Press(*d, kvoRenSettingsDlgC::kEditSunlight);
    });
    Step([&] {
        auto* sun = Shown<kvoSunLightSettingsDlgC>();
        ASSERT_NE(sun, nullptr) << "the sun light settings are open over the render settings";
        double latitude = 0;
        ASSERT_TRUE(sun->GetControlText(kvoSunLightSettingsDlgC::kLatitude, &latitude));
        // An exact comparison works because 51.5 has an exact binary form.
        EXPECT_EQ(latitude, 51.5) << "the drawing's own latitude";
        Write(*sun, kvoSunLightSettingsDlgC::kLatitude, "10");
        Press(*sun, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoSunLightSettingsDlgC>(), nullptr);
        // Typing 10 and cancelling must leave 51.5 in the drawing; the render settings dialog is
        // still open underneath for the next button.
        EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->m_latitude, 51.5) << "Cancel keeps it";
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        Press(*d, kvoRenSettingsDlgC::kEditWireframe);
    });
    Step([&] {
        auto* w = Shown<kvoWireframeGeometrySettingsDlgC>();
        ASSERT_NE(w, nullptr) << "the wireframe settings are open";
        // The third weight of the list, 3.
        auto* weights = static_cast<kvoBaseListControl*>(
            w->FindCtl(kvoWireframeGeometrySettingsDlgC::kEdgesWeight));
        // The index counts from 0, so 2 is the third entry. Setting the system control is followed
        // by an explicit event, which tells the dialog of the pick.
        SYS_SetCurDropDownItem(weights->GetSysObj(), 2);
        kvoEventDropDown picked(0xE00, weights);
        kvoDialog::SysDispatchEvent(w, kvoWireframeGeometrySettingsDlgC::kEdgesWeight, picked);
        Press(*w, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoWireframeGeometrySettingsDlgC>(), nullptr);
        // Checked while the render settings are still open: the OK of the inner dialog alone
        // writes the weight, and the later Cancel of the outer one comes after this check.
        EXPECT_FLOAT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->m_edgesLineWeight, 3.0f);
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        Press(*d, kvoRenSettingsDlgC::kEditEnvMap);
    });
    Step([&] {
        auto* e = Shown<kvoLwEnvMapSettingsDlgC>();
        ASSERT_NE(e, nullptr) << "the environment map settings are open";
        Write(*e, kvoLwEnvMapSettingsDlgC::kSize, "7");
        Press(*e, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoLwEnvMapSettingsDlgC>(), nullptr);
        const kvoLwEnvMap* map = RENU_GetLwEnvMap(0);
        // Passes when the drawing has no environment map at all, or has one whose size is not the
        // cancelled 7.
        EXPECT_TRUE(!map || map->m_size != 7.0) << "Cancel gives the drawing nothing";
        auto* d = Shown<kvoRenSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        Press(*d, kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Shown<kvoRenSettingsDlgC>(), nullptr);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
