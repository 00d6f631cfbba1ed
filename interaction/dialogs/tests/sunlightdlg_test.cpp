// The sun light settings dialog on the drawing's settings: what it shows, what OK writes back and
// what Cancel leaves, typed values it refuses, the clock's time zone, the colour modes and
// presets, the time line of the animation variant, the city list in "cities.ini" with the Add
// City dialog, and the north and east directions of the orientation dialog.

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/sunlightdlg.h"
#include "interaction/dialogs/tests/renderdlg_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entlist.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Sun = kvoSunLightSettingsDlgC;

// Sets the process's time zone for one test and puts the old one back.
class Zone {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // tzset is needed because localtime_r need not look at TZ again by itself.
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        // A variable that was not set is removed again, not left behind as an empty one.
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// Runs the sun dialogs on the drawing's live settings and a cities file of the test's own. A test
// either opens a dialog through Open and works on its values, or calls an entry function with a
// script in the script slot, which gets the dialog and plays the user. Asserting on the dialog's v
// shows what was typed or chosen; asserting on Drawing() shows what was written back.
class SunDlg : public RenderDialogTest {
protected:
    void SetUp() override {
        RenderDialogTest::SetUp();
        cities = SUN_CitiesFile();
        fs::create_directories(fs::path(cities).parent_path());
        // Each test starts without a cities file, so a list holds only "Custom" unless the test
        // writes one.
        fs::remove(cities);
    }
    void TearDown() override {
        // The scripts capture locals of the test by reference, so none may stay behind once the
        // test has ended.
        DLG_SunDialogScriptSlot() = nullptr;
        std::error_code ec;
        // The error code keeps a failed removal from throwing during teardown.
        fs::remove(cities, ec);
        RenderDialogTest::TearDown();
    }

    static void Show(kvoDialog& d) { Send(d, kvoIdDialog, kvoEventDlg(257)); }
    // A press the dialog must handle.
    static void Press(kvoDialog& d, unsigned id) {
        // A named event, not a temporary, because the dialog marks it as handled and that mark is
        // read afterwards.
        kvoEventPushBtn click(0x500);
        kvoDialog::SysDispatchEvent(&d, id, click);
        EXPECT_TRUE(click.IsHandled()) << id;
    }
    // An entry by its position in a drop-down or a plain list.
    static void Choose(kvoDialog& d, unsigned id, unsigned index) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        // A drop-down is set through its system control, a plain list through its own method. The
        // index is narrowed to short for the former, so 0xFFFFFFFF becomes -1, no item. Neither
        // way is relied on to tell the dialog, hence the event afterwards.
        if (dynamic_cast<kvoDropDownControl*>(l))
            SYS_SetCurDropDownItem(l->GetSysObj(), short(index));
        else
            l->SetCurItem(index);
        Send(d, id, kvoEventDropDown(short(0xE00), l));
    }
    static std::string TextOf(kvoDialog& d, unsigned id) {
        // Zeroed, so a control that gives no text reads as an empty string.
        char text[256] = {};
        d.GetControlText(id, text, sizeof text);
        return text;
    }
    // A dialog filled as the entry function fills it, shown.
    static std::unique_ptr<Sun> Open(const Sun::Values& v, bool timeLine = false) {
        auto d = std::make_unique<Sun>(0, 1, timeLine);
        // The values go in between construction and showing, because showing fills the controls
        // from them.
        d->v = v;
        Show(*d);
        return d;
    }
    // A valid set of values with which OK is enabled, so that a test can change one field and put
    // the effect down to that field.
    static Sun::Values Summer() {
        Sun::Values v;
        v.latitude = 45;
        v.longitude = 10;
        v.timeZone = 1;
        v.year = 2024;
        v.month = 6;
        v.day = 21;
        v.hour = 13;
        v.intensity = 100;
        v.pressure = 1013;
        v.alpha = 1.14;
        return v;
    }
    // Binary, here and in Slurp, so that the file can be compared byte for byte.
    void WriteCities(const std::string& text) { std::ofstream(cities, std::ios::binary) << text; }
    std::string Slurp() const {
        std::ifstream in(cities, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The drawing's own settings, not a copy: what a test sets here is what the dialog opens with,
    // and what OK writes shows up here.
    SunLightRenderProperties& Drawing() { return *RENU_GetSunLightRenderProperties(1); }

    std::string cities;
};

// ---- entry functions

TEST_F(SunDlg, OkWritesTheShownValuesBackAndMarksTheDrawing) {
    SunLightRenderProperties& s = Drawing();
    s.m_latitude = 48.856613;
    s.m_longitude = 2.35;
    s.m_timeZone = 1;
    s.m_time = SunDateTime{2024, 6, 21, 14, 30, 0};
    // Any value but 0 shows as a checked box, and OK writes the box's state, so the 7 comes back
    // as 1.
    s.m_drawCompass = 7;
    s.m_useTimeLine = 1;
    s.m_end = SunDateTime{2030, 1, 2, 3, 4, 5};
    s.m_preset = SS_Text(5619);
    // Chosen to disagree with the preset of the line above, to tell which of the two OK writes.
    s.m_temperature = 1234;
    const Pt3D north = s.m_north;
    std::string shownLatitude;
    int shownPreset = -2;
    // The script notes what it sees in locals, which are checked once the entry function has
    // returned.
    DLG_SunDialogScriptSlot() = [&](kvoDialog& d) {
        shownLatitude = TextOf(d, Sun::kLatitude);
        shownPreset = Index(d, Sun::kPreset);
        EXPECT_TRUE(static_cast<kvoCheckBtnControl*>(d.FindCtl(Sun::kDrawCompass))->IsChecked());
        Type(d, Sun::kIntensity, "250");
        Send(d, Sun::kCustomIntensity, kvoEventRadioBtn(0x700, d.FindCtl(Sun::kCustomIntensity)));
        Tick(d, Sun::kUseSky, 1);
        Choose(d, Sun::kUnits, 2);
        Type(d, Sun::kHour, "9");
        Press(d, kvoIdOK);
    };
    EXPECT_EQ(SUNLIGHTSETDLG(0, 0), 1);
    EXPECT_EQ(shownLatitude, "48.857") << "three display places";
    EXPECT_EQ(shownPreset, 4) << "the stored preset's item";
    EXPECT_DOUBLE_EQ(s.m_latitude, 48.857) << "the shown, rounded value is written";
    EXPECT_EQ(s.m_intensity, 250);
    EXPECT_EQ(s.m_automaticIntensity, 0);
    // The list position is not what is stored: item 2 stands for the unit value 7.
    EXPECT_EQ(s.m_intensityUnits, 7);
    EXPECT_EQ(s.m_useSkyType, 1);
    // Only the typed hour differs; the minutes and the date come back as they were shown.
    EXPECT_EQ(s.m_time, (SunDateTime{2024, 6, 21, 9, 30, 0}));
    EXPECT_EQ(s.m_drawCompass, 1);
    EXPECT_EQ(s.m_temperature, 1234) << "the slider's own value, not the preset's";
    EXPECT_EQ(s.m_useTimeLine, 1) << "the still dialog leaves the time line";
    EXPECT_EQ(s.m_end, (SunDateTime{2030, 1, 2, 3, 4, 5}));
    EXPECT_EQ(s.m_north, north);
    EXPECT_EQ(WINDOW_fileChangedState, 1);
}

// Three ways out are covered: the Cancel button by script, then Escape and Return as real key
// events. The changed-state flag tells whether anything was written.
TEST_F(SunDlg, CancelAndTheCloseKeysLeaveTheDrawingAlone) {
    SunLightRenderProperties& s = Drawing();
    s.m_time = SunDateTime{2024, 6, 21, 14, 30, 0};
    s.m_latitude = 10;
    DLG_SunDialogScriptSlot() = [&](kvoDialog& d) {
        Type(d, Sun::kLatitude, "20");
        Type(d, Sun::kIntensity, "5");
        Choose(d, Sun::kColorMode, 2);
        Press(d, kvoIdCancel);
    };
    SUNLIGHTSETDLG(0, 0);
    EXPECT_EQ(s.m_latitude, 10);
    EXPECT_EQ(s.m_intensity, 100);
    EXPECT_EQ(s.m_automaticSunColor, 1);
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    // The real modal loop: Escape cancels, Return presses the default OK.
    DLG_SunDialogScriptSlot() = nullptr;
    Q().PostKeyDown(27, 53);
    // The entry function returns 1 after Escape too, so its result does not tell OK from Cancel.
    EXPECT_EQ(SUNLIGHTSETDLG(0, 0), 1);
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    s.m_latitude = 12.34567;
    // The key is queued before the call, because the modal loop does not return until something
    // ends it.
    PressReturn();
    SUNLIGHTSETDLG(0, 0);
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    // The rounding from 12.34567 to 12.346 proves that OK wrote the value, although nothing was
    // typed.
    EXPECT_DOUBLE_EQ(s.m_latitude, 12.346);
    EXPECT_EQ(s.m_time, (SunDateTime{2024, 6, 21, 14, 30, 0}));
}

TEST_F(SunDlg, TheAnimationVariantEditsTheTimeLineAndLeavesTheRest) {
    SunLightRenderProperties& s = Drawing();
    // Start and end differ only in the hour, so a mix-up of the two would show in the end time
    // checked below.
    s.m_time = SunDateTime{2024, 6, 21, 8, 0, 0};
    s.m_end = SunDateTime{2024, 6, 21, 9, 0, 0};
    s.m_drawCompass = 0;
    s.m_useSceneLights = 0;
    bool endOffAtFirst = false, endOnAfter = false;
    DLG_SunDialogScriptSlot() = [&](kvoDialog& d) {
        // The end controls stay off until the time line is switched on.
        endOffAtFirst = !Enabled(d, Sun::kEndHour) && !Enabled(d, Sun::kEndNow);
        Tick(d, Sun::kUseTimeLine, 1);
        endOnAfter = Enabled(d, Sun::kEndHour) && Enabled(d, 132);
        Type(d, Sun::kEndHour, "18");
        // List positions count from 0, so item 11 is month 12. The day and year of the stored end
        // are kept, which gives 21 December 2024, 18:00.
        Choose(d, Sun::kEndMonth, 11);
        // This box and the next are ticked to show that the animation variant ignores them, even
        // on OK.
        Tick(d, Sun::kDrawCompass, 1);
        Tick(d, Sun::kUseSceneLights, 1);
        Press(d, kvoIdOK);
    };
    EXPECT_EQ(SUNLIGHTANIMATIONSETDLG(), 1);
    EXPECT_TRUE(endOffAtFirst);
    EXPECT_TRUE(endOnAfter);
    EXPECT_EQ(s.m_useTimeLine, 1);
    EXPECT_EQ(s.m_end, (SunDateTime{2024, 12, 21, 18, 0, 0}));
    EXPECT_EQ(s.m_drawCompass, 0) << "neither taken from nor written to the drawing";
    EXPECT_EQ(s.m_useSceneLights, 0);
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "the drawing's settings changed";
}

// ---- typed values

TEST_F(SunDlg, TypedValuesAreReadAsThePartsSayAndOutOfRangeOnesKeepOkOff) {
    // Exactly one of the two member pointers is set, depending on whether the field is a double or
    // an integer. A number out of range is stored all the same and only turns OK off. Text that is
    // no number is replaced by a fallback that depends on the field: 0 for the latitude, 1984 for
    // the year, 1 for the day. The hour drops its sign, so -5 reads as 5, and the time zone takes
    // -13 but not 13.
    struct Case {
        unsigned id;
        const char* text;
        double Sun::Values::*dfield;
        int32_t Sun::Values::*ifield;
        double expected;
        bool ok;
    } cases[] = {
        {Sun::kLatitude, "91", &Sun::Values::latitude, nullptr, 91, false},
        {Sun::kLatitude, "-90", &Sun::Values::latitude, nullptr, -90, true},
        {Sun::kLatitude, "abc", &Sun::Values::latitude, nullptr, 0, true},
        {Sun::kLatitude, "30+15", &Sun::Values::latitude, nullptr, 45, true},
        {Sun::kLongitude, "-181", &Sun::Values::longitude, nullptr, -181, false},
        {Sun::kTimeZone, "13", nullptr, &Sun::Values::timeZone, 13, false},
        {Sun::kTimeZone, "-13", nullptr, &Sun::Values::timeZone, -13, true},
        {Sun::kTimeZone, "x", nullptr, &Sun::Values::timeZone, 0, true},
        {Sun::kYear, "abc", nullptr, &Sun::Values::year, 1984, true},
        {Sun::kDay, "abc", nullptr, &Sun::Values::day, 1, true},
        {Sun::kDay, "32", nullptr, &Sun::Values::day, 32, false},
        {Sun::kDay, "0", nullptr, &Sun::Values::day, 0, false},
        {Sun::kHour, "-5", nullptr, &Sun::Values::hour, 5, true},
        {Sun::kHour, "24", nullptr, &Sun::Values::hour, 24, false},
        {Sun::kMinute, "60", nullptr, &Sun::Values::minute, 60, false},
        {Sun::kSecond, "59", nullptr, &Sun::Values::second, 59, true},
        {Sun::kIntensity, "abc", &Sun::Values::intensity, nullptr, 100, true},
        {Sun::kIntensity, "-1", &Sun::Values::intensity, nullptr, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        auto d = Open(Summer());
        // Stops the case at once if the starting values already keep OK off, as the check at the
        // end would then prove nothing.
        ASSERT_TRUE(Enabled(*d, kvoIdOK));
        Type(*d, c.id, c.text);
        if (c.dfield)
            EXPECT_DOUBLE_EQ(d->v.*c.dfield, c.expected);
        else
            EXPECT_EQ(d->v.*c.ifield, int32_t(c.expected));
        EXPECT_EQ(Enabled(*d, kvoIdOK), c.ok);
    }
    // Day 31 of February is not checked against its month.
    auto d = Open(Summer());
    Choose(*d, Sun::kMonth, 1);
    Type(*d, Sun::kDay, "31");
    EXPECT_EQ(d->v.month, 2);
    EXPECT_TRUE(Enabled(*d, kvoIdOK));
}

TEST_F(SunDlg, SkyParametersHaveTheirRangesAndFollowTheSlider) {
    // Item 0 must stay below 1, so 0.999 passes and 1 does not, while item 1 includes its top of
    // 2500. Text that is no number leaves OK on.
    struct Case {
        unsigned item;
        const char* text;
        bool ok;
    } cases[] = {{0, "0.999", true},   {0, "1", false},    {1, "2500", true},
                 {1, "2500.1", false}, {2, "2", true},     {2, "2.01", false},
                 {3, "1", true},       {3, "-0.1", false}, {0, "junk", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " " + c.text);
        auto d = Open(Summer());
        Tick(*d, Sun::kUseSky, 1);
        EXPECT_TRUE(Enabled(*d, Sun::kSkyValue));
        // The one value field serves all four parameters, so the parameter is chosen before the
        // text is typed.
        Choose(*d, Sun::kSkyParams, c.item);
        Type(*d, Sun::kSkyValue, c.text);
        EXPECT_EQ(Enabled(*d, kvoIdOK), c.ok);
    }
    auto d = Open(Summer());
    Choose(*d, Sun::kSkyParams, 1);
    EXPECT_EQ(TextOf(*d, Sun::kSkyValueLabel), SS_Text(5654) + " [0 - 2500]");
    EXPECT_EQ(TextOf(*d, Sun::kSkyValue), "1013.0");
    auto* slider = static_cast<kvoSliderControl*>(d->FindCtl(Sun::kSkySlider));
    slider->SetValue(static_cast<unsigned short>(33));
    Send(*d, Sun::kSkySlider, kvoEventSlider(0x905, slider));
    double shown = 0;
    d->GetControlText(Sun::kSkyValue, &shown);
    // 33 hundredths of 2500 is 825, and the tolerance of 26 allows for about one slider step of
    // 25.
    EXPECT_NEAR(d->v.pressure, 825, 26) << "a third of the way up";
    // The slider first writes the text and the value is then taken from it, so it carries the
    // rounding of the display.
    EXPECT_DOUBLE_EQ(d->v.pressure, shown) << "read back from the shown number";
    EXPECT_EQ(d->v.cloudiness, 0) << "only the selected parameter moves";
    Tick(*d, Sun::kUseSky, 0);
    EXPECT_FALSE(Enabled(*d, Sun::kSkySlider));
}

// ---- the clock

TEST_F(SunDlg, NowTakesTheZoneFromTheClocksOffsetWithItsDate) {
    // TZ strings count west of Greenwich as positive, so "XXX-13" is 13 hours ahead of UTC. Half
    // hours are cut towards zero: 5:30 ahead gives 5, and 3:30 behind gives -3. An offset of 13 is
    // taken over as it is, but it is out of the field's range and turns OK off.
    struct Case {
        const char* tz;
        int32_t zone;
        bool ok;
    } cases[] = {{"XXX-13", 13, false}, {"IST-5:30", 5, true}, {"NZX-12", 12, true},
                 {"ABC12", -12, true},  {"UTC0", 0, true},     {"NFT3:30", -3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        // Must be in force before the dialog asks the clock, and is undone at the end of each
        // round.
        Zone zone(c.tz);
        auto d = Open(Summer());
        Press(*d, Sun::kNow);
        EXPECT_EQ(d->v.timeZone, c.zone);
        EXPECT_EQ(TextOf(*d, Sun::kTimeZone), std::to_string(c.zone));
        EXPECT_EQ(Enabled(*d, kvoIdOK), c.ok);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        EXPECT_EQ(d->v.year, local.tm_year + 1900);
        // tm_mon counts from 0 like the list, while the stored month counts from 1.
        EXPECT_EQ(d->v.month, local.tm_mon + 1);
        EXPECT_EQ(Index(*d, Sun::kMonth), local.tm_mon);
    }
    // A drawing whose year is 0 opens at the current date and time; the end's now sets the zone.
    Zone zone("IST-5:30");
    Sun::Values v = Summer();
    v.year = 0;
    // Differs from the clock's 5, to show that opening with year 0 replaces the zone along with
    // the date.
    v.timeZone = 3;
    auto d = Open(v, true);
    EXPECT_EQ(d->v.timeZone, 5);
    EXPECT_GT(d->v.year, 2000);
    // Moved away from 5 again, so that the 5 below can only come from the press on the end's
    // button.
    d->v.timeZone = 2;
    // The end's button is disabled until the time line is ticked.
    Tick(*d, Sun::kUseTimeLine, 1);
    Press(*d, Sun::kEndNow);
    EXPECT_EQ(d->v.timeZone, 5);
    EXPECT_GT(d->v.yearEnd, 2000);
}

// ---- colour

TEST_F(SunDlg, TheAutomaticColourIsTheComputedSunsAndTheModesEnableTheirControls) {
    Sun::Values v = Summer();
    // An unlikely colour, so that its being overwritten on opening is certain to be noticed.
    v.customSunColor = RGB8(1, 2, 3);
    auto d = Open(v);
    double altitude = 0, irradiance = 0;
    // The same place, moment and zone as Summer(), so the test works out the colour the dialog
    // should show.
    SUN_Position(45, 10, SunDateTime{2024, 6, 21, 13, 0, 0}, 1, &altitude, nullptr);
    RGBFloat c;
    SUN_Irradiance(altitude, &irradiance, &c);
    // The conversion cuts off and does not round, so 0.999 * 255 = 254.7 becomes 254. The dialog
    // has to do the same for the exact comparison to hold.
    const RGB8 expected(static_cast<unsigned char>(c.red * 255),
                        static_cast<unsigned char>(c.green * 255),
                        static_cast<unsigned char>(c.blue * 255));
    EXPECT_EQ(d->v.customSunColor, expected) << "overwritten by the computed colour";
    Send(*d, kvoIdDialog, kvoEventDlg(0x104)); // the swatch painted in the computed colour
    // Confirms a high sun, about 68 degrees for this latitude in June, so the evening colour below
    // has something to differ from.
    EXPECT_GT(altitude, 60);
    EXPECT_EQ(Index(*d, Sun::kColorMode), 0);
    EXPECT_FALSE(Enabled(*d, Sun::kNewColor));
    EXPECT_FALSE(Visible(*d, Sun::kColorName));
    EXPECT_FALSE(Enabled(*d, Sun::kPreset));
    // An evening sun is redder: the colour follows the typed hour.
    Type(*d, Sun::kHour, "20");
    // The colour is worked out again with each edit of the time as long as the mode is automatic.
    EXPECT_LT(d->v.customSunColor.blue, expected.blue);
    const RGB8 evening = d->v.customSunColor;
    // By colour starts from the last computed colour and offers the picker.
    Choose(*d, Sun::kColorMode, 1);
    EXPECT_FALSE(d->v.automaticSunColor);
    EXPECT_TRUE(d->v.byColor);
    EXPECT_EQ(d->v.customSunColor, evening);
    EXPECT_TRUE(Enabled(*d, Sun::kNewColor));
    EXPECT_TRUE(Visible(*d, Sun::kColorName));
    EXPECT_FALSE(Enabled(*d, Sun::kPreset));
    // Stands in for the system's colour picker. Channels have 16 bits, so 65535 becomes 255, and
    // the returned bool says whether a colour was chosen.
    SYS_SetColorPickerResponder([](const char*, const unsigned short*, unsigned short* picked) {
        picked[0] = 65535;
        picked[1] = picked[2] = 0;
        return true;
    });
    Press(*d, Sun::kNewColor);
    EXPECT_EQ(d->v.customSunColor, RGB8(255, 0, 0));
    EXPECT_EQ(TextOf(*d, Sun::kColorName), rgbTable->RGBToName(RGB8(255, 0, 0), nullptr, 0, 0));
    Type(*d, Sun::kHour, "6");
    // Outside the automatic mode, a change of time no longer touches the colour.
    EXPECT_EQ(d->v.customSunColor, RGB8(255, 0, 0)) << "a chosen colour stays";
    SYS_SetColorPickerResponder(
        [](const char*, const unsigned short*, unsigned short*) { return false; });
    Press(*d, Sun::kNewColor);
    EXPECT_EQ(d->v.customSunColor, RGB8(255, 0, 0)) << "a cancelled picker changes nothing";
    // By temperature: the temperature controls, no picker, no name.
    Choose(*d, Sun::kColorMode, 2);
    EXPECT_FALSE(d->v.byColor);
    EXPECT_TRUE(Enabled(*d, Sun::kPreset));
    EXPECT_TRUE(Enabled(*d, Sun::kTemperature));
    EXPECT_FALSE(Enabled(*d, Sun::kNewColor));
    EXPECT_TRUE(Visible(*d, Sun::kTempLabel));
    Send(*d, kvoIdDialog, kvoEventDlg(0x104)); // no swatch by temperature
}

TEST_F(SunDlg, PresetsSetTheTemperatureAndTheSliderMakesItCustom) {
    Sun::Values v = Summer();
    v.automaticSunColor = false;
    v.byColor = false;
    v.preset = "no such preset";
    v.temperature = 5800;
    auto d = Open(v);
    // An unknown name falls back to item 0, but the stored 5800 is kept.
    EXPECT_EQ(Index(*d, Sun::kPreset), 0) << "a name no item has";
    EXPECT_EQ(TextOf(*d, Sun::kTempLabel), "5800K");
    Choose(*d, Sun::kPreset, 3);
    EXPECT_EQ(d->v.temperature, 2800);
    EXPECT_EQ(d->v.preset, SS_Text(5618));
    unsigned short at = 0;
    static_cast<kvoSliderControl*>(d->FindCtl(Sun::kTemperature))->GetValue(at);
    EXPECT_EQ(at, 2800);
    auto* slider = static_cast<kvoSliderControl*>(d->FindCtl(Sun::kTemperature));
    slider->SetValue(static_cast<unsigned short>(4200));
    // Setting the slider from code is followed by its event, which is what makes the dialog read
    // it.
    Send(*d, Sun::kTemperature, kvoEventSlider(0x905, slider));
    EXPECT_EQ(d->v.temperature, 4200);
    EXPECT_EQ(Index(*d, Sun::kPreset), 0);
    EXPECT_EQ(TextOf(*d, Sun::kTempLabel), "4200K");
    // The list and the stored name part ways here: the list shows item 0 while v.preset still
    // names item 3.
    EXPECT_EQ(d->v.preset, SS_Text(5618)) << "the slider keeps the last chosen name";
    // Reopened: that item, with the slider at the stored custom temperature.
    auto e = Open(d->v);
    // Opening finds the item by the stored name but does not apply its temperature, or the slider
    // would be back at 2800.
    EXPECT_EQ(Index(*e, Sun::kPreset), 3);
    static_cast<kvoSliderControl*>(e->FindCtl(Sun::kTemperature))->GetValue(at);
    EXPECT_EQ(at, 4200);
}

// A preset list that reports no item sets 5800 K, and the temperature label says so, as it
// says a chosen preset's temperature.
TEST_F(SunDlg, NoPresetChosenIsTheDefaultTemperatureOnTheLabelToo) {
    Sun::Values v = Summer();
    v.automaticSunColor = false;
    v.byColor = false;
    v.preset = "no such preset";
    // Not 5800, so that the reset below is visible.
    v.temperature = 3000;
    auto d = Open(v);
    ASSERT_EQ(TextOf(*d, Sun::kTempLabel), "3000K");
    Choose(*d, Sun::kPreset, 0xFFFFFFFFu);
    EXPECT_EQ(d->v.temperature, 5800);
    EXPECT_EQ(TextOf(*d, Sun::kTempLabel), "5800K");
    unsigned short at = 0;
    static_cast<kvoSliderControl*>(d->FindCtl(Sun::kTemperature))->GetValue(at);
    EXPECT_EQ(at, 5800);
    Choose(*d, Sun::kPreset, 3);
    EXPECT_EQ(TextOf(*d, Sun::kTempLabel), "2800K") << "a preset's temperature too";
}

// ---- cities

TEST_F(SunDlg, AddingACitySortsTheFileAndSelectsItWithItsValues) {
    // Rome stands before Berlin on purpose: opening keeps the order of the file, and only an
    // addition sorts it.
    WriteCities("[Rome]\nLatitude=41.9\nLongitude=12.5\nTimeZone=1\n\n"
                "[Berlin]\nLatitude=52.5\nLongitude=13.4\nTimeZone=1\n");
    auto d = Open(Summer());
    EXPECT_EQ(Items(*d, Sun::kCity), (std::vector<std::string>{"Custom", "Rome", "Berlin"}));
    EXPECT_EQ(Index(*d, Sun::kCity), 0);
    EXPECT_TRUE(Enabled(*d, Sun::kLatitude));
    struct Entry {
        const char *name, *lat, *lon, *zone;
    } entry{"Paris", "48.85", "2.35", "1"};
    // The script captures entry by reference, so changing entry later makes the same script type
    // another city. The main dialog was opened through Open, so the slot is used only by the Add
    // City dialog.
    DLG_SunDialogScriptSlot() = [&](kvoDialog& a) {
        Type(a, kvoAddCitySunLightSettingsDlgC::kName, entry.name);
        Type(a, kvoAddCitySunLightSettingsDlgC::kLatitude, entry.lat);
        Type(a, kvoAddCitySunLightSettingsDlgC::kLongitude, entry.lon);
        Type(a, kvoAddCitySunLightSettingsDlgC::kTimeZone, entry.zone);
        Press(a, kvoIdOK);
    };
    Press(*d, Sun::kAddCity);
    EXPECT_EQ(Items(*d, Sun::kCity),
              (std::vector<std::string>{"Custom", "Berlin", "Paris", "Rome"}));
    EXPECT_EQ(Index(*d, Sun::kCity), 2);
    // Positions count from 1, as 0 is "Custom"; Paris is the second section once the file is
    // sorted.
    EXPECT_EQ(d->v.city, 2u);
    EXPECT_DOUBLE_EQ(d->v.latitude, 48.85);
    EXPECT_DOUBLE_EQ(d->v.longitude, 2.35);
    EXPECT_EQ(d->v.timeZone, 1);
    // While a city is chosen its values cannot be edited. With "Custom" the latitude was enabled.
    for (unsigned id : {104u, 105u, 106u, 107u, 128u, 129u})
        EXPECT_FALSE(Enabled(*d, id)) << id;
    // Python's reader agrees on the written file (written beside, then renamed: nothing left).
    const std::string py =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
        "c.optionxform=str; c.read(sys.argv[1]); sys.exit(0 if c.sections()==['Berlin','Paris',"
        "'Rome'] and float(c['Paris']['Latitude'])==48.85 and int(c['Paris']['TimeZone'])==1 "
        "else 1)\" '" +
        cities + "'";
    // The script exits with 0 only if the sections, their order and the values of Paris are right.
    // It needs python3 on the machine, and on failure the file's text is printed.
    EXPECT_EQ(std::system(py.c_str()), 0) << Slurp();
    for (const auto& e : fs::directory_iterator(fs::path(cities).parent_path()))
        EXPECT_EQ(e.path().filename().string().rfind(".cities.ini", 0), std::string::npos)
            << e.path();
    // Another case overwrites that city and keeps its spelling.
    entry = {"paris", "48.9", "2.4", "2"};
    // Names are matched without regard to case, so "paris" replaces the values of Paris and adds
    // no fourth entry.
    Press(*d, Sun::kAddCity);
    EXPECT_EQ(Items(*d, Sun::kCity),
              (std::vector<std::string>{"Custom", "Berlin", "Paris", "Rome"}));
    EXPECT_EQ(Index(*d, Sun::kCity), 2);
    EXPECT_DOUBLE_EQ(d->v.latitude, 48.9);
    EXPECT_EQ(d->v.timeZone, 2);
    // Read afresh from disk, so this checks the file and not the dialog's list.
    IniFile ini(cities, false);
    EXPECT_DOUBLE_EQ(ini.GetDFLOAT("Paris", "Longitude", 0), 2.4);
    // A cancelled Add City changes nothing.
    const std::string before = Slurp();
    DLG_SunDialogScriptSlot() = [&](kvoDialog& a) {
        Type(a, kvoAddCitySunLightSettingsDlgC::kName, "Oslo");
        Press(a, kvoIdCancel);
    };
    Press(*d, Sun::kAddCity);
    EXPECT_EQ(Slurp(), before);
}

TEST_F(SunDlg, TheAddCityDialogRefusesWhatTheFileCannotHold) {
    // A name may have up to 29 characters and none of the signs that mean something in an INI
    // file, such as brackets, the equals sign and the semicolon. Unlike the main dialog, this one
    // refuses text that is no number, and a null zone stands for a field never typed in, which
    // keeps OK off as well.
    struct Case {
        const char *name, *lat, *lon, *zone;
        bool ok;
    } cases[] = {
        {"Paris", "48.85", "2.35", "1", true},
        {"Paris", "91", "2.35", "1", false},
        {"Paris", "48.85", "-181", "1", false},
        {"Paris", "48.85", "2.35", "13", false},
        {"Paris", "48.85", "2.35", "-13", true},
        {"", "48.85", "2.35", "1", false},
        {"Paris", "north", "2.35", "1", false},
        {"Paris", "48.85", "2.35", nullptr, false},
        {"A[1]", "0", "0", "0", false},
        {"A=B", "0", "0", "0", false},
        {"A;B", "0", "0", "0", false},
        {"12345678901234567890123456789", "0", "0", "0", true},
        {"123456789012345678901234567890", "0", "0", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.lat + " " + c.lon);
        kvoAddCitySunLightSettingsDlgC a(0, 1);
        // With nothing typed there is no name yet, so OK starts out disabled.
        EXPECT_FALSE(Enabled(a, kvoIdOK));
        Type(a, a.kName, c.name);
        Type(a, a.kLatitude, c.lat);
        Type(a, a.kLongitude, c.lon);
        if (c.zone) Type(a, a.kTimeZone, c.zone);
        EXPECT_EQ(Enabled(a, kvoIdOK), c.ok);
    }
}

// Adding and removing cities act on the file at once, while the chosen city and its values belong
// to the drawing and are written only on OK. Cancel therefore undoes the second and not the first.
TEST_F(SunDlg, RemovingACitySelectsTheOneBeforeAndKeepsTheFileChangedOnCancel) {
    WriteCities("[Berlin]\nLatitude=52.5\nLongitude=13.4\nTimeZone=1\n\n"
                "[Paris]\nLatitude=48.85\nLongitude=2.35\nTimeZone=1\n\n"
                "[Rome]\nLatitude=41.9\nLongitude=12.5\nTimeZone=2\n");
    Drawing().m_city = 3;
    // Differs from Rome's 41.9, to show that a stored city's values win over the drawing's on
    // opening.
    Drawing().m_latitude = 1;
    DLG_SunDialogScriptSlot() = [&](kvoDialog& dlg) {
        // The cast holds because this script opens no second dialog that would also arrive through
        // the slot.
        auto& d = static_cast<Sun&>(dlg);
        EXPECT_EQ(Index(d, Sun::kCity), 3);
        EXPECT_DOUBLE_EQ(d.v.latitude, 41.9) << "the city at the stored position";
        Press(d, Sun::kRemoveCity);
        EXPECT_EQ(Items(d, Sun::kCity), (std::vector<std::string>{"Custom", "Berlin", "Paris"}));
        // Rome was item 3, so the selection moves to item 2, Paris, and loads its values.
        EXPECT_EQ(Index(d, Sun::kCity), 2);
        EXPECT_DOUBLE_EQ(d.v.latitude, 48.85);
        Choose(d, Sun::kCity, 1);
        EXPECT_DOUBLE_EQ(d.v.latitude, 52.5);
        // Before item 1 there is only "Custom", which has no values of its own, so Berlin's stay
        // in the fields and become editable.
        Press(d, Sun::kRemoveCity);
        EXPECT_EQ(Index(d, Sun::kCity), 0);
        EXPECT_DOUBLE_EQ(d.v.latitude, 52.5) << "the removed city's values stay";
        EXPECT_EQ(d.v.timeZone, 1);
        EXPECT_TRUE(Enabled(d, Sun::kLatitude));
        Press(d, Sun::kRemoveCity); // on "Custom": nothing
        EXPECT_EQ(Items(d, Sun::kCity), (std::vector<std::string>{"Custom", "Paris"}));
        Press(d, kvoIdCancel);
    };
    SUNLIGHTSETDLG(0, 0);
    // The drawing still says 3 although one city is left in the file. The next test shows how such
    // a position is read.
    EXPECT_EQ(Drawing().m_city, 3u);
    EXPECT_EQ(Drawing().m_latitude, 1);
    IniFile ini(cities, false);
    std::list<std::string> sections;
    ini.GetSections(sections);
    EXPECT_EQ(sections, (std::list<std::string>{"Paris"})) << "removed at once";
}

TEST_F(SunDlg, AStoredCityPastTheListIsCustomWithTheDrawingsValues) {
    // With one city in the file the valid positions are 0 and 1, so the stored 5 falls back to 0
    // and the drawing's latitude of 33 is kept.
    WriteCities("[Berlin]\nLatitude=52.5\n");
    Sun::Values v = Summer();
    v.city = 5;
    v.latitude = 33;
    auto d = Open(v);
    EXPECT_EQ(Index(*d, Sun::kCity), 0);
    EXPECT_EQ(d->v.city, 0u);
    EXPECT_DOUBLE_EQ(d->v.latitude, 33);
    EXPECT_TRUE(Enabled(*d, Sun::kLatitude));
    // A city without keys reads 0 for them.
    Choose(*d, Sun::kCity, 1);
    EXPECT_DOUBLE_EQ(d->v.latitude, 52.5);
    EXPECT_DOUBLE_EQ(d->v.longitude, 0);
}

TEST_F(SunDlg, ADamagedCitiesFileListsWhatItCanAndIsNeverWrittenOver) {
    // The header of the second section lacks its closing bracket. Writing the file again from what
    // could be read might lose the part that could not.
    const std::string damaged = "[Berlin]\nLatitude=52.5\n[Rome\nLatitude=41.9\n";
    WriteCities(damaged);
    auto d = Open(Summer());
    const auto items = Items(*d, Sun::kCity);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], "Custom");
    EXPECT_EQ(items[1], "Berlin");
    // Used twice: first against the damaged file, where the addition must not reach the disk, then
    // with no file, where it must create one.
    DLG_SunDialogScriptSlot() = [&](kvoDialog& a) {
        Type(a, kvoAddCitySunLightSettingsDlgC::kName, "Paris");
        Type(a, kvoAddCitySunLightSettingsDlgC::kLatitude, "1");
        Type(a, kvoAddCitySunLightSettingsDlgC::kLongitude, "2");
        Type(a, kvoAddCitySunLightSettingsDlgC::kTimeZone, "3");
        Press(a, kvoIdOK);
    };
    Press(*d, Sun::kAddCity);
    EXPECT_EQ(Slurp(), damaged) << "a file not read whole is left as it is";
    // No file: "Custom" only, and the first addition makes it.
    fs::remove(cities);
    auto e = Open(Summer());
    EXPECT_EQ(Items(*e, Sun::kCity), (std::vector<std::string>{"Custom"}));
    Press(*e, Sun::kAddCity);
    EXPECT_EQ(Items(*e, Sun::kCity), (std::vector<std::string>{"Custom", "Paris"}));
}

// ---- orientation

TEST_F(SunDlg, TheOrientationNeedsTwoPerpendicularDirectionsAndIsNotNormalised) {
    // East is derived as north x up, and the new up as east x north, with no scaling. For north
    // (1,1,0) and up (0,0,1), east is (1,-1,0) and the new up (0,0,2). An up that is not
    // perpendicular to north, as (0,0.1,1) with its dot product of 0.1, gives an east of zero and
    // keeps OK off until a usable east is typed. A dot product of 0.0001 is already too much.
    struct Case {
        Pt3D north, up;      // given
        Pt3D shownEast;      // derived on opening
        const char* east[3]; // typed, null: kept
        bool ok;
        Pt3D newUp;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {nullptr, nullptr, nullptr}, true, {0, 0, 1}},
        {{1, 1, 0}, {0, 0, 1}, {1, -1, 0}, {nullptr, nullptr, nullptr}, true, {0, 0, 2}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {"1", "0.0001", "0"}, false, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {"1", "0", "0"}, false, {0, 0, 1}},
        {{0, 1, 0}, {0, 0.1, 1}, {0, 0, 0}, {nullptr, nullptr, nullptr}, false, {0, 0, 1}},
        {{0, 1, 0}, {0, 0.1, 1}, {0, 0, 0}, {"-1", "x", "0"}, true, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.north.x * 100 + c.north.y * 10 + c.up.y);
        kvoOrientationSunLightDlgC o(0, 1);
        o.north = c.north;
        o.SetUp(c.up);
        Show(o);
        EXPECT_EQ(o.east, c.shownEast);
        const unsigned ids[3] = {o.kEastX, o.kEastY, o.kEastZ};
        // Only the components that are given are typed, the others keep what was derived. The "x"
        // in the last case reads as 0.
        for (int i = 0; i < 3; ++i)
            if (c.east[i]) Type(o, ids[i], c.east[i]);
        EXPECT_EQ(Enabled(o, kvoIdOK), c.ok);
        // With OK off there is no confirmed orientation to compare, so newUp has no meaning in
        // those cases.
        if (c.ok) {
            EXPECT_EQ(o.GetUp(), c.newUp);
        }
    }
}

// The two small dialogs in the real modal loop: Return ends them with OK once it is enabled.
TEST_F(SunDlg, TheSmallDialogsRunInTheRealModalLoop) {
    kvoOrientationSunLightDlgC o(0, 1);
    // Perpendicular directions, so OK is enabled on opening and Return has a button to press.
    o.north = Pt3D(0, 1, 0);
    o.SetUp(Pt3D(0, 0, 1));
    PressReturn();
    EXPECT_EQ(o.Manage(), 1);
    kvoAddCitySunLightSettingsDlgC a(0, 1);
    // The Add City dialog opens with OK disabled, so it is ended with Escape, which gives 0.
    Q().PostKeyDown(27, 53);
    EXPECT_EQ(a.Manage(), 0);
}

TEST_F(SunDlg, AConfirmedOrientationStaysWhenTheSunDialogIsCancelled) {
    SunLightRenderProperties& s = Drawing();
    std::string shown[6];
    DLG_SunDialogScriptSlot() = [&](kvoDialog& dlg) {
        // One script serves both dialogs. Pressing the orientation button runs it a second time,
        // inside the first run, with the orientation dialog, so the type decides which part
        // applies and the return keeps the rest for the sun dialog.
        if (auto* o = dynamic_cast<kvoOrientationSunLightDlgC*>(&dlg)) {
            const unsigned ids[6] = {o->kNorthX, o->kNorthY, o->kNorthZ,
                                     o->kEastX,  o->kEastY,  o->kEastZ};
            for (int i = 0; i < 6; ++i)
                shown[i] = TextOf(*o, ids[i]);
            // North becomes (1,1,0) and east (1,-1,0). Both are perpendicular again after the last
            // edit, so OK can be pressed, and up becomes their product (0,0,2).
            Type(*o, o->kNorthX, "1");
            Type(*o, o->kNorthY, "1");
            Type(*o, o->kEastY, "-1");
            Press(*o, kvoIdOK);
            return;
        }
        Press(dlg, Sun::kOrientation);
        Press(dlg, kvoIdCancel);
    };
    SUNLIGHTSETDLG(0, 0);
    EXPECT_EQ(shown[0] + " " + shown[1] + " " + shown[2] + "|" + shown[3] + " " + shown[4] + " " +
                  shown[5],
              "0.0 1.0 0.0|1.0 0.0 0.0");
    // OK in the orientation dialog writes straight to the drawing, and the Cancel that follows in
    // the sun dialog does not take it back.
    EXPECT_EQ(s.m_north, Pt3D(1, 1, 0));
    EXPECT_EQ(s.m_up, Pt3D(0, 0, 2));
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "the drawing changed, so closing it asks to save";
}

} // namespace
