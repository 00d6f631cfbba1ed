// The render settings: presets written and read back whole in "RenderPresets.ini", the fields'
// fallbacks and the OK rules, the preset buttons and commands, and the preset name's rule.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/rensettingsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_controls.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Dlg = kvoRenSettingsDlgC;

// Each test starts with an empty presets file, and the file is removed afterwards. Tests write
// presets either through a dialog or straight into the file with an IniFile, which they let go out
// of scope before a dialog reads it.
class RenSettings : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        path = FILE_BuildIniFile(2, 32);
        IniFile(path, true).PurgeFile();
    }
    void TearDown() override {
        // A test that wrote nothing leaves no file to remove; the result is not looked at.
        std::remove(path.c_str());
        DialogTest::TearDown();
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Type(Dlg& d, unsigned id, const char* text) {
        d.FindCtl(id)->SetText(text);
        Send(d, id, kvoEventEdit(0x800, d.FindCtl(id)));
    }
    static void Tick(Dlg& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    // Chooses by text, not by position, as the list is sorted and positions shift with the presets
    // present. A failed ASSERT leaves only this helper.
    static void Pick(Dlg& d, const char* preset) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(Dlg::kPreset));
        ASSERT_TRUE(l->SetCurItem(preset)) << preset;
        Send(d, Dlg::kPreset, kvoEventDropDown(0xE00, l));
    }
    static bool Enabled(Dlg& d, unsigned id) {
        return SYS_ControlRecord(d.FindCtl(id)->GetSysObj())->nativeActive;
    }
    // The preset's name must be in place before event 257, which loads the values: shown with
    // "Studio", the dialog comes up with Studio's stored settings.
    std::unique_ptr<Dlg> Shown(const std::string& preset = RENSET_CustomName()) {
        auto d = std::make_unique<Dlg>(0, 1);
        d->currentPreset = preset;
        Send(*d, kvoIdDialog, kvoEventDlg(257));
        return d;
    }
    // Gives the whole file as text for checks on order and spelling that an ini reader would hide.
    // Without a file the result is empty.
    std::string File() const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

// Settings that differ from the defaults where the tests rely on it, such as 11 bounces against 6.
// The cutoff has 15 decimals, so a writer that shortens numbers is noticed. The three colour
// channels differ, so swapped channels are noticed too. A new setting needs a value here and a
// line in ExpectSame, or the round trip does not cover it.
RenSettingsFields Unusual() {
    RenSettingsFields f;
    f.global_max_reflections = 7;
    f.feature_follow = 1;
    f.sample_cutoff = 0.123456789012345;
    f.transparent_shadows = 0;
    f.use_clip = 1;
    f.clip_near = 2.5;
    f.clip_far = 1234.0625;
    f.use_materials_for_rendering = 1;
    f.allow_shadows = 1;
    f.anti_aliasing = 1;
    f.anti_alias_edges = 1;
    f.anti_alias_shadows = 1;
    f.anti_alias_reflections = 1;
    f.texture_quality = 1;
    f.oversampling_level = 9;
    f.transparency = 0;
    f.reflections = 0;
    f.max_ray_bounces = 11;
    f.min_ray_contribution = 42.75;
    f.override_global_bounces = 1;
    f.max_reflections = 5;
    f.max_refractions = 8;
    f.use_ambient_light = 1;
    f.ambient_light_intensity = 0.65;
    f.ambient_light_color = RGB8(255, 128, 0);
    return f;
}

// Compares with EXPECT only, so one run names every setting that differs.
void ExpectSame(const RenSettingsFields& a, const RenSettingsFields& b) {
    EXPECT_EQ(a.global_max_reflections, b.global_max_reflections);
    EXPECT_EQ(a.feature_follow, b.feature_follow);
    // The cutoff goes through text with 16 decimals, which can shift it by up to 5e-17; the limit
    // of 1e-15 allows for that.
    EXPECT_NEAR(a.sample_cutoff, b.sample_cutoff, 1e-15);
    EXPECT_EQ(a.transparent_shadows, b.transparent_shadows);
    EXPECT_EQ(a.use_clip, b.use_clip);
    EXPECT_DOUBLE_EQ(a.clip_near, b.clip_near);
    EXPECT_DOUBLE_EQ(a.clip_far, b.clip_far);
    EXPECT_EQ(a.use_materials_for_rendering, b.use_materials_for_rendering);
    EXPECT_EQ(a.allow_shadows, b.allow_shadows);
    EXPECT_EQ(a.anti_aliasing, b.anti_aliasing);
    EXPECT_EQ(a.anti_alias_edges, b.anti_alias_edges);
    EXPECT_EQ(a.anti_alias_shadows, b.anti_alias_shadows);
    EXPECT_EQ(a.anti_alias_reflections, b.anti_alias_reflections);
    EXPECT_EQ(a.texture_quality, b.texture_quality);
    EXPECT_EQ(a.oversampling_level, b.oversampling_level);
    EXPECT_EQ(a.transparency, b.transparency);
    EXPECT_EQ(a.reflections, b.reflections);
    EXPECT_EQ(a.max_ray_bounces, b.max_ray_bounces);
    EXPECT_DOUBLE_EQ(a.min_ray_contribution, b.min_ray_contribution);
    EXPECT_EQ(a.override_global_bounces, b.override_global_bounces);
    EXPECT_EQ(a.max_reflections, b.max_reflections);
    EXPECT_EQ(a.max_refractions, b.max_refractions);
    EXPECT_EQ(a.use_ambient_light, b.use_ambient_light);
    EXPECT_DOUBLE_EQ(a.ambient_light_intensity, b.ambient_light_intensity);
    EXPECT_EQ(a.ambient_light_color, b.ambient_light_color);
}

TEST_F(RenSettings, APresetWrittenAndAppliedGivesBackEverySettingInTableOrder) {
    Dlg d(0, 1);
    // The cast picks the settings part of the dialog, so the assignment replaces the settings and
    // leaves its controls and current preset alone.
    static_cast<RenSettingsFields&>(d) = Unusual();
    d.WriteRenderPreset("Studio");
    // Back to the defaults first; otherwise the values compared below could be the ones still held
    // and not those read from the file.
    static_cast<RenSettingsFields&>(d) = RenSettingsFields();
    d.ApplyRenderPreset("studio"); // sections are matched ignoring case
    ExpectSame(d, Unusual());
    const std::string text = File();
    const char* order[] = {"global_max_reflections",
                           "feature_follow",
                           "sample_cutoff",
                           "transparent_shadows",
                           "use_clip",
                           "clip_near",
                           "clip_far",
                           "use_materials_for_rendering",
                           "allow_shadows",
                           "anti_aliasing",
                           "anti_alias_edges",
                           "anti_alias_shadows",
                           "anti_alias_reflections",
                           "texture_quality",
                           "oversampling_level",
                           "transparency",
                           "reflections",
                           "max_ray_bounces",
                           "min_ray_contribution",
                           "override_global_bounces",
                           "max_reflections",
                           "max_refractions",
                           "use_ambient_light",
                           "ambient_light_intensity",
                           "ambient_light_color"};
    // The search starts at the section's header, so keys are found in this section or after it.
    size_t at = text.find("[Studio]");
    ASSERT_NE(at, std::string::npos);
    for (const char* key : order) {
        // The line break before the key and the equals sign after it make the whole key match:
        // "max_reflections" is not found inside "global_max_reflections". Starting from the
        // previous key makes the order count.
        const size_t next = text.find(std::string("\n") + key + "=", at);
        // Must stop the test: adding 1 to npos gives 0, and the next search would start again at
        // the top of the file.
        ASSERT_NE(next, std::string::npos) << key << " after the one before";
        // Steps over the line break just matched but stays in this key's line, so the break at its
        // end can still introduce the next key.
        at = next + 1;
    }
    // Colours are stored as red, green and blue in decimal, flags in capitals.
    EXPECT_NE(text.find("ambient_light_color=255,128,0"), std::string::npos);
    EXPECT_NE(text.find("feature_follow=TRUE"), std::string::npos);
    static_cast<RenSettingsFields&>(d) = RenSettingsFields();
    d.WriteRenderPreset("Plain");
    // The default cutoff of 0.1 is padded to 16 decimals.
    EXPECT_NE(File().find("sample_cutoff=0.1000000000000000"), std::string::npos);
}

// Another program's ini reader takes the file as written, and a file it writes (its own key
// order, lower-case flags) is applied.
TEST_F(RenSettings, PythonsConfigParserReadsAndWritesThePresetsFile) {
    // Any exit code but 0 means that python or its module is not there; the shell's message is
    // thrown away.
    if (std::system("python3 -c 'import configparser' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3 here";
    Dlg d(0, 1);
    static_cast<RenSettingsFields&>(d) = Unusual();
    d.WriteRenderPreset("Studio");
    const std::string script = path + ".py";
    {
        std::ofstream py(script);
        // Each failed assert ends python with an exit code other than 0, which the check on the
        // command catches. The program then writes the keys in reverse and flips each flag into
        // lower case. Python's writer also puts blanks around the equals sign, so the dialog has
        // to cope with those as well.
        py << "import configparser, sys\n"
              "p = sys.argv[1]\n"
              "c = configparser.ConfigParser()\n"
              "c.read(p)\n"
              "s = c['Studio']\n"
              "keys = list(s.keys())\n"
              "assert len(keys) == 25, keys\n"
              "assert keys[0] == 'global_max_reflections' and keys[24] == 'ambient_light_color'\n"
              "assert s.getboolean('feature_follow') and s['sample_cutoff'].startswith('0.1234')\n"
              "out = configparser.ConfigParser()\n"
              "out['Studio'] = {}\n"
              "for k in reversed(keys):\n"
              "    v = s[k]\n"
              "    if v in ('TRUE', 'FALSE'): v = 'false' if v == 'TRUE' else 'true'\n"
              "    out['Studio'][k] = v\n"
              "out['Studio']['max_ray_bounces'] = '21'\n"
              "with open(p, 'w') as f: out.write(f)\n";
    }
    ASSERT_EQ(std::system(("python3 " + script + " " + path).c_str()), 0);
    std::remove(script.c_str());
    // The dialog still holds the settings it wrote, so the flipped flags and the 21 in place of 11
    // can only come from the rewritten file.
    d.ApplyRenderPreset("Studio");
    EXPECT_EQ(d.max_ray_bounces, 21u);
    EXPECT_EQ(d.feature_follow, 0) << "flipped by the other program";
    // Transparency was written as FALSE and shadows as TRUE; both come back the other way round.
    EXPECT_EQ(d.transparency, 1);
    EXPECT_EQ(d.allow_shadows, 0);
    EXPECT_DOUBLE_EQ(d.clip_far, 1234.0625);
    EXPECT_EQ(d.ambient_light_color, RGB8(255, 128, 0));
}

// A missing section, hand-written flags and texts that are no numbers give the table's
// defaults; a colour that does not read keeps the colour held.
TEST_F(RenSettings, MissingOrUnreadableKeysGiveTheDefaults) {
    {
        // The IniFile ends with this block, before a dialog reads the section.
        IniFile ini(path, true);
        ini.PutStr("Hand", "feature_follow", "true");
        ini.PutStr("Hand", "transparency", "false");
        ini.PutStr("Hand", "reflections", "maybe");
        ini.PutStr("Hand", "max_ray_bounces", "lots");
        ini.PutStr("Hand", "sample_cutoff", "0.25*2");
        // 300 does not fit a colour channel, so the whole colour counts as unreadable.
        ini.PutStr("Hand", "ambient_light_color", "300,1,2");
    }
    Dlg d(0, 1);
    static_cast<RenSettingsFields&>(d) = Unusual();
    d.ApplyRenderPreset("Nowhere");
    RenSettingsFields want;
    // The colour is the exception: without a readable value it stays as it was, while all other
    // settings go to their defaults.
    want.ambient_light_color = Unusual().ambient_light_color;
    ExpectSame(d, want);
    // Applied on top of the defaults from the missing section, so the 1 for following and the 0
    // for transparency must come from the file.
    d.ApplyRenderPreset("Hand");
    EXPECT_EQ(d.feature_follow, 1);
    EXPECT_EQ(d.transparency, 0);
    EXPECT_EQ(d.reflections, 1) << "neither true nor false";
    // "lots" is no number and gives the default of 6.
    EXPECT_EQ(d.max_ray_bounces, 6u);
    EXPECT_DOUBLE_EQ(d.sample_cutoff, 0.5) << "numbers are read as expressions";
    EXPECT_EQ(d.ambient_light_color, Unusual().ambient_light_color);
}

TEST_F(RenSettings, PresetsAreListedSortedIgnoringCase) {
    {
        IniFile ini(path, true);
        // One key each is enough to make a section exist. "B" falls into the section "b", as names
        // match in any letter case, so three sections result and the first spelling is kept.
        for (const char* n : {"b", "A", "c", "B"})
            ini.PutBool(n, "allow_shadows", true);
    }
    auto d = Shown();
    auto* list = static_cast<kvoBaseListControl*>(d->FindCtl(Dlg::kPreset));
    std::vector<std::string> names;
    // There is no count to ask for here: the loop ends at the first position the list refuses or
    // does not give back. Six is more than the four entries expected.
    for (unsigned i = 0; i < 6; ++i) {
        char text[64] = {};
        unsigned at = 0;
        if (!list->SetCurItem(i) || !list->GetCurItem(&at, text, sizeof text) || at != i) break;
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", RENSET_CustomName()}))
        << "the custom preset, not stored yet, in its place";
    // The file keeps the order the list shows.
    d.reset();
    std::list<std::string> stored;
    IniFile(path, false).GetSections(stored);
    EXPECT_EQ(stored, (std::list<std::string>{"A", "b", "c"}));
}

TEST_F(RenSettings, FieldsFallBackAndOkFollowsTheRanges) {
    auto d = Shown();
    // Text that is no number gives the default of 6, and a minus sign is dropped, so -4 becomes 4.
    Type(*d, Dlg::kMaxRayBounces, "abc");
    EXPECT_EQ(d->max_ray_bounces, 6u);
    Type(*d, Dlg::kMaxRayBounces, "-4");
    EXPECT_EQ(d->max_ray_bounces, 4u);
    EXPECT_EQ(d->currentPreset, RENSET_CustomName()) << "an edit makes the custom preset current";
    struct Case {
        const char* name;
        unsigned id;
        const char* text;
        bool ok;
    };
    // The cutoff must be above 0 and may reach 1, oversampling runs from 1 to 16, and the
    // contribution may reach 100. Unlike the bounces, the contribution keeps its sign, so -0.1 is
    // refused.
    const Case cases[] = {
        {"cutoff 1", Dlg::kSampleCutoff, "1.0", true},
        {"cutoff above 1", Dlg::kSampleCutoff, "1.01", false},
        {"cutoff 0", Dlg::kSampleCutoff, "0", false},
        {"cutoff not a number", Dlg::kSampleCutoff, "x", false},
        {"oversampling 16", Dlg::kOversampling, "16", true},
        {"oversampling 0", Dlg::kOversampling, "0", false},
        {"oversampling 17", Dlg::kOversampling, "17", false},
        {"contribution 100", Dlg::kMinRayContribution, "100", true},
        {"contribution below 0", Dlg::kMinRayContribution, "-0.1", false},
        {"contribution above 100", Dlg::kMinRayContribution, "100.5", false},
        {"reflections 0 while the override is off", Dlg::kMaxReflections, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each row, as a refused value left in one field would keep OK off for
        // the next.
        std::unique_ptr<Dlg> fresh = Shown();
        Type(*fresh, c.id, c.text);
        EXPECT_EQ(Enabled(*fresh, kvoIdOK), c.ok);
    }
    // Clipping on: the near distance must be set and below the far one.
    auto clip = Shown();
    // Ticking the switch is also what makes the distance fields usable.
    Tick(*clip, Dlg::kUseClip, 1);
    EXPECT_TRUE(Enabled(*clip, Dlg::kNear));
    Type(*clip, Dlg::kNear, "0");
    EXPECT_FALSE(Enabled(*clip, kvoIdOK));
    // The far distance is still at its starting value of 100, and equal distances are refused.
    Type(*clip, Dlg::kNear, "100");
    EXPECT_FALSE(Enabled(*clip, kvoIdOK)) << "far equal to near";
    Type(*clip, Dlg::kNear, "0.5");
    EXPECT_TRUE(Enabled(*clip, kvoIdOK)) << "no perspective view";
}

TEST_F(RenSettings, TheSliderWritesTheCutoffWithoutTheFieldMovingItBack) {
    auto d = Shown();
    auto* slider = static_cast<kvoSliderControl*>(d->FindCtl(Dlg::kCutoffSlider));
    slider->SetValue(0.35);
    // The dialog takes the value from the slider and writes it into the field. If the field's text
    // were then read back into the setting or the slider, the value could drift.
    Send(*d, Dlg::kCutoffSlider, kvoEventSlider(0x905, slider));
    EXPECT_NEAR(d->sample_cutoff, 0.35, 1e-9);
    char text[64] = {};
    d->GetControlText(Dlg::kSampleCutoff, text, sizeof text);
    // The field shows the short form, not the 16 decimals used in the file.
    EXPECT_STREQ(text, "0.35");
}

// Choosing a named preset keeps the custom settings first; choosing the custom preset again
// brings them back; "Default" and the custom preset can be neither renamed nor deleted.
TEST_F(RenSettings, PresetsAreChosenAndTheirButtonsFollow) {
    {
        // Both sections are complete before the dialog builds its list from the file.
        IniFile ini(path, true);
        ini.PutUINT32("Default", "max_ray_bounces", 2);
        ini.PutUINT32("Studio", "max_ray_bounces", 9);
    }
    auto d = Shown();
    // Typing changes the custom settings, which have not been stored yet. They can be saved under
    // a name, but the custom preset itself cannot be renamed.
    Type(*d, Dlg::kMaxRayBounces, "13");
    EXPECT_TRUE(Enabled(*d, Dlg::kSave));
    EXPECT_FALSE(Enabled(*d, Dlg::kRename));
    // Leaving the custom preset writes its settings, 13 bounces among them, to the file; only then
    // are Studio's 9 loaded.
    Pick(*d, "Studio");
    EXPECT_EQ(d->max_ray_bounces, 9u);
    EXPECT_EQ(d->currentPreset, "Studio");
    EXPECT_TRUE(Enabled(*d, Dlg::kRename) && Enabled(*d, Dlg::kDelete));
    // "Default" cannot be saved either, so all three buttons are off.
    Pick(*d, "Default");
    EXPECT_FALSE(Enabled(*d, Dlg::kSave) || Enabled(*d, Dlg::kRename) || Enabled(*d, Dlg::kDelete));
    Pick(*d, RENSET_CustomName().c_str());
    EXPECT_EQ(d->max_ray_bounces, 13u) << "the custom settings were kept when left";
    // OK with a named preset current writes nothing.
    Pick(*d, "Studio");
    // Taken after the choice above, because leaving the custom preset writes to the file. From
    // here on, OK alone could change it.
    const std::string before = File();
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->Result(), 1);
    EXPECT_EQ(File(), before);
}

TEST_F(RenSettings, DeleteRemovesThePresetAndMakesTheCustomOneCurrent) {
    {
        IniFile ini(path, true);
        // Three different numbers tell the sources apart: 9 from Studio, 4 from the custom preset
        // and 6 for the default.
        ini.PutUINT32("Studio", "max_ray_bounces", 9);
        ini.PutUINT32(RENSET_CustomName().c_str(), "max_ray_bounces", 4);
    }
    auto d = Shown("Studio");
    EXPECT_EQ(d->max_ray_bounces, 9u);
    EXPECT_EQ(d->currentPreset, "Studio") << "a named preset stays current through the show";
    // This switch is not among the stored keys of a preset, so loading the custom preset's section
    // cannot reset it; setting the defaults does.
    d->use_sunlight = 1;
    Send(*d, Dlg::kDelete, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->currentPreset, RENSET_CustomName());
    // 4 and not 6 shows that the stored section was read after the defaults were set.
    EXPECT_EQ(d->max_ray_bounces, 4u) << "the custom preset's stored values";
    EXPECT_EQ(d->use_sunlight, 0) << "the defaults switch the model's switches off";
    EXPECT_FALSE(IniFile(path, false).LookupSection("Studio"));
}

TEST_F(RenSettings, APresetNameFollowsItsRule) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Kept in a variable because the table below holds only a pointer to its characters.
    const std::string custom = RENSET_CustomName();
    // Blanks are refused at either end but allowed inside. The two reserved names are refused,
    // "Default" in any letter case, and so are a closing bracket, which would end the section's
    // header early, and a tab.
    const Case cases[] = {
        {"Studio", true},     {"", false},         {" Studio", false},      {"Studio ", false},
        {"default", false},   {"DEFAULT", false},  {custom.c_str(), false}, {"a]b", false},
        {"tab\there", false}, {"Two words", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kvoSaveRenderPresetDlgC::_DataIsValid(c.name), c.valid);
    }
    kvoSaveRenderPresetDlgC n(0, 1);
    Send(n, kvoIdDialog, kvoEventDlg(257));
    // The name starts empty, and an empty name is refused, so OK is off from the start.
    EXPECT_FALSE(SYS_ControlRecord(n.FindCtl(kvoIdOK)->GetSysObj())->nativeActive);
    n.FindCtl(kvoSaveRenderPresetDlgC::kName)->SetText("Night");
    Send(n, kvoSaveRenderPresetDlgC::kName,
         kvoEventEdit(0x800, n.FindCtl(kvoSaveRenderPresetDlgC::kName)));
    EXPECT_TRUE(SYS_ControlRecord(n.FindCtl(kvoIdOK)->GetSysObj())->nativeActive);
    // The name is taken over with each edit and does not wait for OK.
    EXPECT_STREQ(n.name, "Night");
}

// A name already in use, in any letter case, asks first; no keeps the name dialog open.
TEST_F(RenSettings, SavingOverAPresetAsksFirst) {
    IniFile(path, true).PutUINT32("Studio", "max_ray_bounces", 9);
    // The responder takes these in turn, one for each question, and the count of questions moves
    // along with them.
    std::vector<short> answers = {0, 1}; // no, then yes
    int asked = 0;
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short kind) {
        EXPECT_EQ(kind, 4) << "a yes/no question";
        return answers[size_t(asked++)];
    };
    kvoSaveRenderPresetDlgC n(0, 1);
    Send(n, kvoIdDialog, kvoEventDlg(257));
    // Differs from the stored "Studio" only in its letter case and still counts as the same
    // preset.
    n.FindCtl(kvoSaveRenderPresetDlgC::kName)->SetText("STUDIO");
    Send(n, kvoSaveRenderPresetDlgC::kName,
         kvoEventEdit(0x800, n.FindCtl(kvoSaveRenderPresetDlgC::kName)));
    Send(n, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(n.IsDone()) << "no keeps the dialog open";
    // The same name is asked about again on each OK; the earlier no is not remembered. After the
    // yes, the name keeps the spelling typed now.
    Send(n, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(n.Result(), 1);
    EXPECT_STREQ(n.name, "STUDIO");
    // A new name asks nothing.
    kvoSaveRenderPresetDlgC fresh(0, 1);
    Send(fresh, kvoIdDialog, kvoEventDlg(257));
    fresh.FindCtl(kvoSaveRenderPresetDlgC::kName)->SetText("Night");
    Send(fresh, kvoSaveRenderPresetDlgC::kName,
         kvoEventEdit(0x800, fresh.FindCtl(kvoSaveRenderPresetDlgC::kName)));
    Send(fresh, kvoIdOK, kvoEventPushBtn(0x500));
    // Still 2: the name is free, so OK closes the dialog straight away.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(fresh.Result(), 1);
}

// A Rename whose name dialog is cancelled keeps the preset under its name with its values.
TEST_F(RenSettings, ACancelledRenameKeepsThePreset) {
    IniFile(path, true).PutUINT32("Studio", "max_ray_bounces", 9);
    auto d = Shown("Studio");
    // A dialog that runs without a scripted user normally counts against the test; here it is
    // expected, and the count of such runs shows that Rename did open one.
    allowUnscripted = true; // the name dialog gets no input: cancelled
    Send(*d, Dlg::kRename, kvoEventPushBtn(0x500));
    EXPECT_EQ(unscripted, 1) << "the name dialog ran";
    EXPECT_EQ(d->currentPreset, "Studio");
    IniFile ini(path, false);
    // The fallback is 0, so the 9 proves that the section is still there with its value.
    EXPECT_EQ(ini.GetUINT32("Studio", "max_ray_bounces", 0), 9u);
}

} // namespace
