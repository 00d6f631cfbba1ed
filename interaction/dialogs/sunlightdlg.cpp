// The sun light settings dialog and its entry functions.

#include "interaction/dialogs/sunlightdlg.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Temperatures of the preset items 1 to 11; item 0 is the custom entry.
constexpr uint16_t kPresetKelvin[12] = {0,    1700, 1850, 2800, 3350, 3400,
                                        4100, 5000, 5500, 6420, 6500, 9300};

// One row per sky parameter: the range text added to the value label, the string ids of the three
// captions under the slider, and the slider's upper end.
struct SkyRow {
    const char* range;
    unsigned scale[3];
    double maximum;
};
// The rows follow the items of the sky list and the cases of _SkyParameter: cloudiness, pressure,
// alpha, aod. The maxima match the limits in _VerifyValidDlg; cloudiness must stay below 1 there,
// hence 0.999.
constexpr SkyRow kSky[4] = {{" [0 - 0.999]", {5650, 5651, 5652}, 0.999},
                            {" [0 - 2500]", {5655, 5656, 5657}, 2500},
                            {" [0 - 2]", {5658, 5659, 5660}, 2},
                            {" [0 - 1]", {5661, 5662, 5663}, 1}};

std::string Text(unsigned id) {
    return SS_Text(id);
}

} // namespace

// One slot serves the settings dialog as well as the "Add City" and orientation dialogs it opens,
// so a script set here is also called for those and has to tell them apart by the dialog it
// receives. While the slot is empty, the dialogs run modally.
DLG_SunDialogScript& DLG_SunDialogScriptSlot() {
    static DLG_SunDialogScript script;
    return script;
}

// A scripted run: shown, then the script's events; the result those events left.
static short RunScripted(kvoDialog& d) {
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    DLG_SunDialogScriptSlot()(d);
    return d.Result();
}

int32_t SUN_ZoneHours(std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return 0;
    // tm_gmtoff counts seconds east of UTC and includes daylight saving time. The division drops
    // part hours toward zero: 19800 (five and a half hours east) gives 5, and -12600 gives -3.
    return int32_t(local.tm_gmtoff / 3600);
}

kvoSunLightSettingsDlgC::kvoSunLightSettingsDlgC(unsigned userValue, unsigned flags, bool timeLine)
    : kvoDialog(kvoIdDialog, Text(kStr5396_SunLight).c_str(),
                kvoRect(0, 0, short(timeLine ? 445 : 440), short(timeLine ? 891 : 691)), flags,
                userValue, "SunLightSet"),
      m_timeLine(timeLine) {
    // The time line adds a second date block, so everything below it moves down by 170. The
    // swatches are drawn by _Paint rather than being controls, so their rectangles need the same
    // shift by hand; it equals the difference between the two values of b further down.
    const short lower = timeLine ? 170 : 0;
    m_swatchA = kvoRect(35, short(341 + lower), 55, short(361 + lower));
    m_swatchB = kvoRect(135, short(324 + lower), 155, short(344 + lower));
    RestorePosition(0x10000000u, 0);

    AddControl(new kvoGroupControl(this, 101, 0, Text(kStr5397_Location).c_str(),
                                   kvoRect(5, 5, 355, 133)));
    AddControl(
        new kvoTextControl(this, 102, 4, Text(kStr5398_City).c_str(), kvoRect(15, 24, 90, 40)));
    m_city = new kvoDropDownControl(this, kCity, 0, kvoRect(95, 20, 215, 300));
    AddControl(m_city);
    AddControl(new kvoPushBtnControl(this, kAddCity, 0, Text(kStr5798_Add).c_str(),
                                     kvoRect(220, 20, 285, 42)));
    AddControl(new kvoPushBtnControl(this, kRemoveCity, 0, Text(kStr5400_Remove).c_str(),
                                     kvoRect(290, 20, 350, 42)));
    AddControl(new kvoTextControl(this, 104, 4, Text(kStr5401_LatitudeLongitude).c_str(),
                                  kvoRect(15, 52, 140, 68)));
    AddControl(new kvoEditControl(this, kLatitude, 0, "", kvoRect(145, 49, 215, 67)));
    AddControl(new kvoTextControl(this, 106, 4, "/", kvoRect(220, 52, 226, 68)));
    AddControl(new kvoEditControl(this, kLongitude, 0, "", kvoRect(230, 49, 300, 67)));
    AddControl(new kvoTextControl(this, 128, 4, Text(kStr5402_TimeZoneHoursFrom).c_str(),
                                  kvoRect(15, 78, 140, 94)));
    AddControl(new kvoEditControl(this, kTimeZone, 0, "", kvoRect(145, 75, 215, 93)));
    m_drawCompass =
        new kvoCheckBtnControl(this, kDrawCompass, 0x10000000u, Text(kStr5799_DrawCompass).c_str(),
                               kvoRect(15, 104, 200, 120), nullptr);
    AddControl(m_drawCompass);
    AddControl(
        new kvoPushBtnControl(this, kOrientation, 0, "Orientation", kvoRect(230, 100, 350, 122)));
    m_sceneLights = new kvoCheckBtnControl(this, kUseSceneLights, 0x10000000u,
                                           Text(kStr5507_UseSceneSLights).c_str(),
                                           kvoRect(10, 137, 300, 153), nullptr);
    AddControl(m_sceneLights);

    // The date and time blocks: the start, and with the time line the end 172 pixels lower.
    auto dateBlock = [this](unsigned base, short dy) {
        const auto r = [dy](short l, short t, short rr, short b) {
            return kvoRect(l, short(t + dy), rr, short(b + dy));
        };
        // A block numbers its controls from base: year, month and day edits or lists at base + 2,
        // 4 and 6, and hour, minute and second at base + 9, 11 and 13. The end block starts at 133
        // instead of 114, so each of its ids is the matching start id plus 19, which _ShowDateTime
        // and DispatchEvent rely on.
        AddControl(
            new kvoGroupControl(this, base, 0, Text(kStr5405_Date).c_str(), r(10, 172, 180, 270)));
        AddControl(new kvoTextControl(this, base + 1, 4, Text(kStr5406_Year).c_str(),
                                      r(15, 190, 60, 206)));
        AddControl(new kvoEditControl(this, base + 2, 0, "", r(65, 188, 125, 206)));
        AddControl(new kvoTextControl(this, base + 3, 4, Text(kStr5407_Month).c_str(),
                                      r(15, 214, 60, 230)));
        auto* month = new kvoDropDownControl(this, base + 4, 0, r(65, 212, 175, 400));
        AddControl(month);
        for (unsigned i = 0; i < 12; ++i)
            month->AddItem(Text(kStr5408_January + i).c_str(), i);
        // m_month[0] is the start month and m_month[1] the end month; the second stays unset when
        // the dialog has no time line.
        m_month[base == 114 ? 0 : 1] = month;
        AddControl(
            new kvoTextControl(this, base + 5, 4, Text(kStr5420_Day).c_str(), r(15, 240, 60, 256)));
        AddControl(new kvoEditControl(this, base + 6, 0, "", r(65, 238, 125, 256)));
        AddControl(new kvoGroupControl(this, base + 7, 0, Text(kStr5421_Time).c_str(),
                                       r(185, 172, 355, 270)));
        const unsigned labels[3] = {5422, 5423, 5424};
        for (unsigned i = 0; i < 3; ++i) {
            const short top = short(190 + 26 * i);
            AddControl(new kvoTextControl(this, base + 8 + 2 * i, 4, Text(labels[i]).c_str(),
                                          r(190, top, 255, short(top + 16))));
            AddControl(new kvoEditControl(this, base + 9 + 2 * i, 0, "",
                                          r(260, short(top - 2), 320, short(top + 16))));
        }
        AddControl(new kvoPushBtnControl(this, base == 114 ? kNow : kEndNow, 0,
                                         Text(kStr5425_Now).c_str(), r(15, 276, 175, 298)));
    };
    AddControl(new kvoGroupControl(this, 113, 0, Text(timeLine ? 5404 : 5403).c_str(),
                                   kvoRect(5, 156, 360, 302)));
    dateBlock(114, 0);
    // These controls exist only in the time line form, so code that uses m_useTimeLine or the end
    // block has to test m_timeLine first.
    if (timeLine) {
        m_useTimeLine = new kvoCheckBtnControl(this, kUseTimeLine, 0x10000000u,
                                               Text(kStr5426_UseTimeLine).c_str(),
                                               kvoRect(10, 307, 300, 323), nullptr);
        AddControl(m_useTimeLine);
        AddControl(new kvoGroupControl(this, 132, 0, Text(kStr5486_EndDateAndTime).c_str(),
                                       kvoRect(5, 328, 360, 474)));
        dateBlock(133, 172);
    }

    // The top of the sun colour group. All groups from here down are placed relative to it through
    // r, so both forms of the dialog share one layout.
    const short b = timeLine ? 476 : 306;
    const auto r = [b](short l, short t, short rr, short bb) {
        return kvoRect(l, short(b + t), rr, short(b + bb));
    };
    AddControl(
        new kvoGroupControl(this, 148, 0, Text(kStr5627_SunColor).c_str(), r(5, 0, 360, 160)));
    m_mode = new kvoDropDownControl(this, kColorMode, 0, r(15, 18, 125, 120));
    AddControl(m_mode);
    // The order matters, because the mode is read back by index: 0 is automatic, 1 by colour and 2
    // by temperature, in _Shown as well as in evtDD_By.
    for (unsigned id : {5628u, 5629u, 5631u})
        m_mode->AddItem(Text(id).c_str(), id);
    AddControl(new kvoTextControl(this, kColorName, 4, "123", r(165, 22, 260, 38)));
    AddControl(new kvoPushBtnControl(this, kNewColor, 0, Text(kStr2597_Color).c_str(),
                                     r(265, 18, 350, 40)));
    AddControl(new kvoGroupControl(this, kTempGroup, 0, Text(kStr5632_ColorTemperature).c_str(),
                                   r(20, 60, 345, 145)));
    AddControl(new kvoTextControl(this, kTempPresetLabel, 4, Text(kStr5633_Preset).c_str(),
                                  r(30, 78, 95, 94)));
    m_preset = new kvoDropDownControl(this, kPreset, 0, r(100, 75, 250, 300));
    AddControl(m_preset);
    // The preset names have consecutive string ids, and item i takes its temperature from
    // kPresetKelvin[i], so names and table have to keep the same order and length.
    for (unsigned i = 0; i < 12; ++i)
        m_preset->AddItem(Text(kStr5615_Custom + i).c_str(), i);
    AddControl(new kvoTextControl(this, kTempLabel, 4, "", r(260, 78, 335, 94)));
    m_temperature = new kvoSliderControl(this, kTemperature, 0, r(30, 100, 335, 118));
    AddControl(m_temperature);
    // The same 150 to 20000 that _VerifyValidDlg accepts, so the slider cannot produce a
    // temperature that turns OK off.
    m_temperature->SetMinMax(static_cast<unsigned short>(150), static_cast<unsigned short>(20000));
    m_temperature->SetStepIncr(static_cast<unsigned short>(10));
    m_temperature->SetPageIncr(static_cast<unsigned short>(100));
    AddControl(new kvoBitmapControl(this, unsigned(-1), 0, r(30, 120, 335, 138), 24001));

    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, Text(kStr128_OK).c_str(),
                                     kvoRect(360, 10, 435, 33)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, Text(kStr129_Cancel).c_str(),
                                     kvoRect(360, 41, 435, 64)));

    AddControl(
        new kvoGroupControl(this, 154, 0, Text(kStr5634_Intensity).c_str(), r(5, 165, 360, 238)));
    m_autoIntensity = new kvoRadioBtnControl(
        this, kAutoIntensity, 0, Text(kStr5635_Automatic).c_str(), r(15, 182, 180, 198));
    AddControl(m_autoIntensity);
    m_customIntensity = new kvoRadioBtnControl(this, kCustomIntensity, 0,
                                               Text(kStr5636_Custom).c_str(), r(15, 206, 180, 222));
    AddControl(m_customIntensity);
    m_intensityLabels[0] =
        new kvoTextControl(this, 157, 4, Text(kStr5637_Value).c_str(), r(185, 182, 240, 198));
    AddControl(m_intensityLabels[0]);
    AddControl(new kvoEditControl(this, kIntensity, 0, "", r(245, 180, 350, 198)));
    // Both labels carry id 157, so an id cannot tell them apart; _EnableCustomIntensity reaches
    // them through the stored pointers.
    m_intensityLabels[1] =
        new kvoTextControl(this, 157, 4, Text(kStr5638_Units).c_str(), r(185, 208, 240, 224));
    AddControl(m_intensityLabels[1]);
    m_units = new kvoDropDownControl(this, kUnits, 0, r(245, 205, 350, 300));
    AddControl(m_units);
    // The items stand for the unit codes 5, 6 and 7 in this order; the code is the item's index
    // plus 5.
    for (unsigned id : {5639u, 5640u, 5641u})
        m_units->AddItem(Text(id).c_str(), id);

    m_useSky =
        new kvoCheckBtnControl(this, kUseSky, 0x10000000u, Text(kStr5642_UseSkyModel).c_str(),
                               r(10, 245, 300, 261), nullptr);
    AddControl(m_useSky);
    // Id 154 is also that of the intensity frame, so the sky frame is kept in a member and enabled
    // through it rather than by id.
    m_skyGroup = new kvoGroupControl(this, 154, 0, Text(kStr5643_Sky).c_str(), r(5, 263, 360, 377));
    AddControl(m_skyGroup);
    AddControl(
        new kvoTextControl(this, 163, 4, Text(kStr5644_Parameter).c_str(), r(15, 280, 120, 296)));
    m_skyList = new kvoListControl(this, kSkyParams, 0, r(15, 298, 120, 370), 0);
    AddControl(m_skyList);
    for (unsigned id : {5645u, 5646u, 5647u, 5648u})
        m_skyList->AddItem(Text(id).c_str(), id);
    AddControl(new kvoTextControl(this, kSkyValueLabel, 4, Text(kStr5649_Value).c_str(),
                                  r(130, 280, 350, 296)));
    AddControl(new kvoEditControl(this, kSkyValue, 0, "", r(130, 298, 230, 316)));
    m_skySlider = new kvoSliderControl(this, kSkySlider, 0, r(130, 322, 350, 340));
    AddControl(m_skySlider);
    // The captions 168 to 170 are the three that evtLB_SkyTypeParameters rewrites for the chosen
    // parameter; the texts given here belong to cloudiness, the first one.
    AddControl(
        new kvoTextControl(this, 168, 4, Text(kStr5650_Clear).c_str(), r(130, 344, 200, 360)));
    AddControl(
        new kvoTextControl(this, 169, 4, Text(kStr5651_Hazy).c_str(), r(205, 344, 275, 360)));
    AddControl(
        new kvoTextControl(this, 170, 4, Text(kStr5652_Overcast).c_str(), r(280, 344, 350, 360)));
}

kvoSunLightSettingsDlgC::~kvoSunLightSettingsDlgC() {
    SavePosition();
}

// With a script in the slot no modal loop runs: the script drives the dialog, and the result its
// events left is returned just as the modal run would return it.
short kvoSunLightSettingsDlgC::Manage() {
    if (DLG_SunDialogScriptSlot()) return RunScripted(*this);
    return kvoDialog::Manage();
}

void kvoSunLightSettingsDlgC::_Enable(kvoControl* c, bool on) {
    if (c) c->Enable(on ? 1 : 0);
}

// Reads an item's text from the system control. Up to 29 bytes are kept, enough for any name
// SUN_CityNameFits accepts, and the last byte is set to 0 so the text is terminated in any case. A
// failed read gives an empty string.
std::string kvoSunLightSettingsDlgC::_CityText(uint32_t index) const {
    char text[30] = {};
    if (!SYS_GetDropDownItem(m_city->GetSysObj(), short(index), text, 1, nullptr)) return "";
    text[29] = 0;
    return text;
}

void kvoSunLightSettingsDlgC::_SelectCity(uint32_t index) {
    short n = 0;
    SYS_GetDropDownItemCount(m_city->GetSysObj(), &n);
    // An index past the list (the file changed since the drawing was saved) is "Custom".
    if (index >= uint32_t(n)) index = 0;
    m_city->SetCurItem(index);
    v.city = index;
}

// Writes the start or end date from v into its controls. It needs the controls to exist, so end
// may be true only in the time line form.
void kvoSunLightSettingsDlgC::_ShowDateTime(bool end) {
    const unsigned o = end ? 19 : 0;
    FindCtl(kYear + o)->SetText(int(end ? v.yearEnd : v.year));
    const int32_t month = end ? v.monthEnd : v.month;
    // The list counts months from 0 and v counts them from 1: March, 3, is item 2. The clamp keeps
    // a stored month outside 1 to 12 from selecting an item that does not exist; 0 shows January
    // and 13 shows December.
    m_month[end ? 1 : 0]->SetCurItem(unsigned(std::clamp(month, 1, 12) - 1));
    FindCtl(kDay + o)->SetText(int(end ? v.dayEnd : v.day));
    FindCtl(kHour + o)->SetText(int(end ? v.hourEnd : v.hour));
    FindCtl(kMinute + o)->SetText(int(end ? v.minuteEnd : v.minute));
    FindCtl(kSecond + o)->SetText(int(end ? v.secondEnd : v.second));
}

// Fills every control from v, which the entry functions load before Manage. The city list has to
// be built before an index can be checked or selected, and the colours come last because they
// depend on the position, date and zone settled above.
void kvoSunLightSettingsDlgC::_Shown() {
    _SetCities();
    _SelectCity(v.city);
    _HideControlsForPredefinedCities(v.city != 0);
    if (v.city != 0) {
        // For a listed city the file has the last word: its values replace those loaded from the
        // drawing, so an edited city file takes effect the next time the dialog is shown.
        const std::string name = _CityText(v.city);
        _GetCityByName(name.c_str());
    } else {
        FindCtl(kLatitude)->SetText(v.latitude, 0, 16);
        FindCtl(kLongitude)->SetText(v.longitude, 0, 16);
        FindCtl(kTimeZone)->SetText(int(v.timeZone));
    }
    m_drawCompass->SetChecked(v.drawCompass ? 1 : 0);
    m_sceneLights->SetChecked(v.useSceneLights ? 1 : 0);
    // Year 0 stands for a date that has not been set, and it is replaced by the present date and
    // time. The end date below is treated in the same way.
    if (v.year == 0) _GetActualDateTime(false);
    _ShowDateTime(false);
    if (m_timeLine) {
        m_useTimeLine->SetChecked(v.useTimeLine ? 1 : 0);
        _HideControlsForUseTimeLine(!v.useTimeLine);
        if (v.yearEnd == 0) _GetActualDateTime(true);
        _ShowDateTime(true);
    }
    m_mode->SetCurItem(v.automaticSunColor ? 0u : v.byColor ? 1u : 2u);
    m_temperature->SetValue(static_cast<unsigned short>(v.temperature));
    bool matched = false;
    for (unsigned i = 0; i < 12 && !matched; ++i) {
        // The preset is kept as the item's displayed text, so it is found again by comparing texts
        // without regard to case. A text that matches no item, for instance one saved under
        // another language, ends up as the custom entry.
        if (strcasecmp(Text(kStr5615_Custom + i).c_str(), v.preset.c_str()) == 0) {
            m_preset->SetCurItem(i);
            matched = true;
        }
    }
    if (!matched) _UpdateCustomPreset();
    _EnableCustomColorControls(!v.automaticSunColor);
    FindCtl(kIntensity)->SetText(v.intensity, 0, 16);
    // A unit code outside 5 to 7 selects nothing and is kept.
    if (v.intensityUnits >= 5 && v.intensityUnits <= 7) m_units->SetCurItem(v.intensityUnits - 5u);
    (v.automaticIntensity ? m_autoIntensity : m_customIntensity)->SetChecked(1);
    (v.automaticIntensity ? m_customIntensity : m_autoIntensity)->SetChecked(0);
    _EnableCustomIntensity(!v.automaticIntensity);
    if (v.useSkyType) m_useSky->SetChecked(1);
    // The index is reset before the sky edit is filled, because a text change in that edit is
    // stored through _SkyParameter, and with an older index the cloudiness would land in another
    // parameter.
    m_skyIndex = 0;
    m_skyList->SetCurItem(0u);
    m_skySlider->SetMinMax(0.0, 0.999, 100);
    FindCtl(kSkyValue)->SetText(v.cloudiness, 0, 16);
    m_skySlider->SetValue(v.cloudiness);
    _EnableSkyTypeControls(v.useSkyType);
    _UpdateColors();
}

void kvoSunLightSettingsDlgC::_Paint() {
    if (!GetSysObj() || !m_mode) return;
    SYS_SetCurrentDialogWindow(GetSysObj());
    // In temperature mode no swatch is drawn; the temperature label stands for the colour there.
    if (!v.automaticSunColor && !v.byColor) return;
    const RGB8 c = v.automaticSunColor ? _GetAutomaticSunColor() : v.customSunColor;
    G2D_setRGBcolor(c);
    G2D_rect(2, m_swatchB.left, m_swatchB.top, m_swatchB.right, m_swatchB.bottom, 0);
    // The black pass over the same rectangle has to follow the coloured one.
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, m_swatchB.left, m_swatchB.top, m_swatchB.right, m_swatchB.bottom, 0);
}

// Sets the start or end fields of v from the local clock. The time zone is a single value shared
// by both dates, so either "Now" button also replaces the zone.
void kvoSunLightSettingsDlgC::_GetActualDateTime(bool end) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the corrections below: 124
    // becomes 2024 and 2 becomes March, 3.
    int32_t* f = end ? &v.yearEnd : &v.year;
    int32_t* mo = end ? &v.monthEnd : &v.month;
    int32_t* d = end ? &v.dayEnd : &v.day;
    int32_t* h = end ? &v.hourEnd : &v.hour;
    int32_t* mi = end ? &v.minuteEnd : &v.minute;
    int32_t* s = end ? &v.secondEnd : &v.second;
    *f = local.tm_year + 1900;
    *mo = local.tm_mon + 1;
    *d = local.tm_mday;
    *h = local.tm_hour;
    *mi = local.tm_min;
    *s = local.tm_sec;
    // The zone from the offset the C library keeps with the date, so a zone whose local date is
    // ahead of UTC's reads east, not west.
    v.timeZone = SUN_ZoneHours(now);
    // The controls are refreshed only once they have been created. All fields are set by then, so
    // text change events raised during the refresh find a complete date.
    if (m_month[0]) {
        _ShowDateTime(end);
        FindCtl(kTimeZone)->SetText(int(v.timeZone));
    }
}

void kvoSunLightSettingsDlgC::_VerifyValidDlg() {
    // The casts to unsigned let one upper bound catch negative numbers too: an hour of -1 becomes
    // 4294967295 and fails the test against 23. The bounds of the sky values agree with the ranges
    // shown to the user from kSky, and those of the zone with the ones in the "Add City" dialog.
    const bool ok = v.latitude >= -90 && v.latitude <= 90 && v.longitude >= -180 &&
                    v.longitude <= 180 && uint32_t(v.day) >= 1 && uint32_t(v.day) <= 31 &&
                    uint32_t(v.hour) <= 23 && uint32_t(v.minute) <= 59 &&
                    uint32_t(v.second) <= 59 && v.timeZone >= -13 && v.timeZone <= 12 &&
                    v.temperature >= 150 && v.temperature <= 20000 && v.intensity >= 0 &&
                    v.cloudiness >= 0 && v.cloudiness < 1 && v.pressure >= 0 &&
                    v.pressure <= 2500 && v.alpha >= 0 && v.alpha <= 2 && v.aod >= 0 && v.aod <= 1;
    EnableControl(kvoIdOK, ok ? 1 : 0);
}

// Switches the end date's frame, 132, and the controls of its block on or off together. Without
// the time line they do not exist, hence the early return.
void kvoSunLightSettingsDlgC::_HideControlsForUseTimeLine(bool off) {
    if (!m_timeLine) return;
    for (unsigned id = 132; id <= 147; ++id)
        EnableControl(id, off ? 0 : 1);
}

// The controls stay visible and are only enabled or disabled. For a listed city the position and
// zone come from the file, so their edits are locked along with the labels 104, 106 and 128.
void kvoSunLightSettingsDlgC::_HideControlsForPredefinedCities(bool listed) {
    for (unsigned id : {104u, 105u, 106u, 107u, 128u, 129u})
        EnableControl(id, listed ? 0 : 1);
}

// Works out the sun's altitude from the position, the start date and time and the zone, then the
// colour that belongs to that altitude. The end date of a time line has no influence.
RGB8 kvoSunLightSettingsDlgC::_GetAutomaticSunColor() const {
    SunDateTime t{v.year, v.month, v.day, v.hour, v.minute, v.second};
    double altitude = 0;
    SUN_Position(v.latitude, v.longitude, t, v.timeZone, &altitude, nullptr);
    double irradiance = 0;
    RGBFloat c;
    SUN_Irradiance(altitude, &irradiance, &c);
    const auto channel = [](double x) {
        // Maps 0 to 1 onto 0 to 255, cutting off the fraction: 0.5 gives 127. Values outside the
        // range are held at the ends, since converting them directly would wrap around in an
        // unsigned char.
        return static_cast<unsigned char>(x < 0 ? 0 : x > 1 ? 255 : int(x * 255));
    };
    return RGB8(channel(c.red), channel(c.green), channel(c.blue));
}

void kvoSunLightSettingsDlgC::_EnableSkyTypeControls(bool on) {
    _Enable(m_skyGroup, on);
    for (unsigned id = 163; id <= 170; ++id)
        EnableControl(id, on ? 1 : 0);
}

void kvoSunLightSettingsDlgC::_EnableCustomIntensity(bool on) {
    _Enable(m_intensityLabels[0], on);
    _Enable(m_intensityLabels[1], on);
    EnableControl(kIntensity, on ? 1 : 0);
    EnableControl(kUnits, on ? 1 : 0);
}

// Colour and temperature exclude each other: one side's controls are enabled while the other's are
// disabled, and the colour name and the temperature label are shown in turn.
void kvoSunLightSettingsDlgC::_EnableByColorMode(bool byColour) {
    for (unsigned id : {unsigned(kTempGroup), unsigned(kTempPresetLabel), unsigned(kPreset),
                        unsigned(kTemperature)})
        EnableControl(id, byColour ? 0 : 1);
    EnableControl(kNewColor, byColour ? 1 : 0);
    ShowControl(kColorName, byColour ? 1 : 0);
    ShowControl(kTempLabel, byColour ? 0 : 1);
}

void kvoSunLightSettingsDlgC::_EnableCustomColorControls(bool custom) {
    if (custom) {
        _EnableByColorMode(v.byColor);
        return;
    }
    // In automatic mode neither side may be edited. The call turns the temperature side off but
    // the colour side on, so the colour button and name have to be switched off after it, not
    // before.
    _EnableByColorMode(true);
    EnableControl(kNewColor, 0);
    ShowControl(kColorName, 0);
}

// Marks the temperature as not being one of the presets. v.temperature is left as it is and must
// already hold the new value, because the label is written from it.
void kvoSunLightSettingsDlgC::_UpdateCustomPreset() {
    m_preset->SetCurItem(0u);
    ShowTemperature();
}

void kvoSunLightSettingsDlgC::ShowTemperature() {
    char text[32];
    std::snprintf(text, sizeof text, "%iK", int(v.temperature));
    SetControlText(kTempLabel, text);
}

void kvoSunLightSettingsDlgC::_UpdateColors() {
    if (!m_mode) return;
    const RGB8 automatic = _GetAutomaticSunColor();
    // In automatic mode the computed colour is stored as the custom colour as well. When the user
    // then switches to colour mode, the choice starts from the last automatic colour.
    if (v.automaticSunColor) v.customSunColor = automatic;
    char name[64] = {};
    // The colour is shown by its name if the table knows one, otherwise by its three numbers, such
    // as "255 128 0". The table itself may be absent.
    const char* shown = rgbTable ? rgbTable->RGBToName(v.customSunColor, nullptr, 0, 0) : nullptr;
    if (!shown) {
        std::snprintf(name, sizeof name, "%d %d %d", v.customSunColor.red, v.customSunColor.green,
                      v.customSunColor.blue);
        shown = name;
    }
    SetControlText(kColorName, shown);
    // Before the dialog has a window there is nothing to repaint; the swatch is then drawn with
    // the first repaint event.
    if (GetSysObj()) {
        SYS_InvalidateRect(GetSysObj(), m_swatchA, 0);
        SYS_InvalidateRect(GetSysObj(), m_swatchB, 0);
    }
}

// Returns a reference, so the edit, the slider and the list handler all read and write the chosen
// parameter through this one place. Index 0 falls under default and means cloudiness.
double& kvoSunLightSettingsDlgC::_SkyParameter() {
    switch (m_skyIndex) {
    case 1:
        return v.pressure;
    case 2:
        return v.alpha;
    case 3:
        return v.aod;
    default:
        return v.cloudiness;
    }
}

void kvoSunLightSettingsDlgC::evtLB_SkyTypeParameters() {
    unsigned index = 0;
    if (!m_skyList->GetCurItem(&index, nullptr, 0) || index > 3) return;
    // The new index has to be in force before the edit and slider are changed below, as their
    // events store into whatever _SkyParameter names. Choosing item 1, for example, gives the
    // label " [0 - 2500]" and a slider up to 2500, both acting on the pressure.
    m_skyIndex = index;
    const SkyRow& row = kSky[index];
    SetControlText(kSkyValueLabel, (Text(kStr5654_Value) + row.range).c_str());
    for (unsigned i = 0; i < 3; ++i)
        SetControlText(168 + i, Text(row.scale[i]).c_str());
    m_skySlider->SetMinMax(0.0, row.maximum, 100);
    const double value = _SkyParameter();
    FindCtl(kSkyValue)->SetText(value, 0, 16);
    // Read anew instead of using value: the text change raised by SetText may have stored the
    // rounded number shown in the edit, and the slider should agree with it.
    m_skySlider->SetValue(_SkyParameter());
}

// Applies the chosen preset: item 3 sets 2800, for example. The custom entry keeps the current
// temperature, so the 0 in the table's first place is never used as one. With nothing selected the
// temperature becomes 5800 and the preset text stays.
void kvoSunLightSettingsDlgC::evtDD_ColorTemperature() {
    unsigned index = 0;
    char text[65] = {};
    if (!m_preset->GetCurItem(&index, text, 64) || index == 0xFFFFFFFFu) {
        v.temperature = 5800;
    } else {
        if (index == 0)
            _UpdateCustomPreset();
        else if (index < 12)
            v.temperature = kPresetKelvin[index];
        // The item's text is what the drawing stores, and _Shown searches the list for it later.
        v.preset = text;
    }
    m_temperature->SetValue(static_cast<unsigned short>(v.temperature));
    // The label names the temperature in force, whichever way it was set.
    ShowTemperature();
}

// Turns the mode's index into two flags. Choosing automatic leaves byColor alone, since it has no
// effect while automaticSunColor is set. An index outside 0 to 2 changes neither flag.
void kvoSunLightSettingsDlgC::evtDD_By() {
    unsigned index = 0;
    if (!m_mode->GetCurItem(&index, nullptr, 0)) return;
    if (index == 0) {
        v.automaticSunColor = true;
    } else if (index == 1) {
        v.automaticSunColor = false;
        v.byColor = true;
    } else if (index == 2) {
        v.automaticSunColor = false;
        v.byColor = false;
    }
    _UpdateColors();
    _EnableCustomColorControls(!v.automaticSunColor);
    if (GetSysObj()) SYS_InvalidateRect(GetSysObj(), m_swatchB, 1);
}

// Each event is matched by control id and reason, stored in v and followed by a new check of the
// OK button. The drawing's settings are not written here, except through the orientation dialog;
// the entry functions copy v back after OK.
short kvoSunLightSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    // The offset lets one branch serve both date blocks: for an id in the end block the
    // comparisons are made against the start id plus 19. These branches also require m_timeLine,
    // because the end controls are missing otherwise.
    const unsigned o = (id >= 133 && id <= 147) ? 19 : 0;
    const bool end = o != 0;
    kvoControl* c = FindCtl(id);
    bool handled = true;
    // Stores the fallback first and the number only if the text reads as one, so an emptied edit
    // gives day 1 or hour 0. A number too large for int32_t turns negative and is caught by the
    // unsigned comparisons in _VerifyValidDlg.
    auto parseUnsigned = [c](int32_t& field, int32_t fallback) {
        field = fallback;
        unsigned value = 0;
        if (c && c->GetText(&value, 1, nullptr)) field = int32_t(value);
    };
    if (id == kvoIdDialog && r == 257) {
        _Shown();
    } else if (id == kvoIdDialog && r == kEvDlgRepaint) {
        _Paint();
    } else if (id == kvoIdOK && r == kEvPushClick) {
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (id == kCity && r == kEvSelChange) {
        evtDD_City();
    } else if (id == kAddCity && r == kEvPushClick) {
        evtBTN_AddCity();
    } else if (id == kRemoveCity && r == kEvPushClick) {
        evtBTN_RemoveCity();
    } else if ((id == kLatitude || id == kLongitude) && r == kEvTextChange) {
        double& field = id == kLatitude ? v.latitude : v.longitude;
        // Text that does not read as a number counts as 0 here, which is a valid coordinate, so OK
        // stays available; the "Add City" dialog uses a value out of range instead.
        field = 0;
        double value = 0;
        if (c->GetText(&value)) field = value;
        _UpdateColors();
    } else if (id == kDrawCompass && r == kEvCheckClick) {
        v.drawCompass = m_drawCompass->IsChecked() == 1;
    } else if (id == kOrientation && r == kEvPushClick) {
        evtBTN_Orientation();
    } else if (id == kUseSceneLights && r == kEvCheckClick) {
        v.useSceneLights = m_sceneLights->IsChecked() == 1;
    } else if (id == kYear + o && r == kEvTextChange && (o == 0 || m_timeLine)) {
        int32_t& field = end ? v.yearEnd : v.year;
        // The year used while the text is not a number. It is not 0, because _Shown takes 0 for a
        // date not yet set.
        field = 1984;
        int value = 0;
        if (c->GetText(&value)) field = value;
        _UpdateColors();
    } else if (id == kMonth + o && r == kEvSelChange && (o == 0 || m_timeLine)) {
        unsigned index = 0;
        if (m_month[end ? 1 : 0]->GetCurItem(&index, nullptr, 0) && index < 12)
            (end ? v.monthEnd : v.month) = int32_t(index + 1);
        _UpdateColors();
    } else if (id == kDay + o && r == kEvTextChange && (o == 0 || m_timeLine)) {
        parseUnsigned(end ? v.dayEnd : v.day, 1);
        _UpdateColors();
    } else if (id == kHour + o && r == kEvTextChange && (o == 0 || m_timeLine)) {
        parseUnsigned(end ? v.hourEnd : v.hour, 0);
        _UpdateColors();
    } else if (id == kMinute + o && r == kEvTextChange && (o == 0 || m_timeLine)) {
        parseUnsigned(end ? v.minuteEnd : v.minute, 0);
        _UpdateColors();
    } else if (id == kSecond + o && r == kEvTextChange && (o == 0 || m_timeLine)) {
        parseUnsigned(end ? v.secondEnd : v.second, 0);
        _UpdateColors();
    } else if (id == kTimeZone && r == kEvTextChange) {
        v.timeZone = 0;
        int value = 0;
        if (c->GetText(&value)) v.timeZone = value;
        _UpdateColors();
    } else if ((id == kNow || (id == kEndNow && m_timeLine)) && r == kEvPushClick) {
        _GetActualDateTime(id == kEndNow);
        _UpdateColors();
    } else if (id == kUseTimeLine && m_timeLine && r == kEvCheckClick) {
        v.useTimeLine = m_useTimeLine->IsChecked() == 1;
        _HideControlsForUseTimeLine(!v.useTimeLine);
    } else if (id == kNewColor && r == kEvPushClick) {
        short index = -1;
        // The picker works on a copy, so v keeps its colour when the picker is cancelled.
        RGB8 colour = v.customSunColor;
        if (G2D_PickColor(&index, &colour, 0, 0)) {
            v.customSunColor = colour;
            _UpdateColors();
        }
    } else if ((id == kAutoIntensity || id == kCustomIntensity) && r == kEvRadioClick) {
        v.automaticIntensity = id == kAutoIntensity;
        // Both buttons are set explicitly so that exactly one of them is marked, whichever was
        // clicked.
        m_autoIntensity->SetChecked(v.automaticIntensity ? 1 : 0);
        m_customIntensity->SetChecked(v.automaticIntensity ? 0 : 1);
        _EnableCustomIntensity(!v.automaticIntensity);
    } else if (id == kIntensity && r == kEvTextChange) {
        // An unreadable intensity keeps the last number, unlike the position and date edits, which
        // fall back to a fixed one.
        double value = 0;
        if (c->GetText(&value)) v.intensity = value;
    } else if (id == kUnits && r == kEvSelChange) {
        unsigned index = 0;
        if (m_units->GetCurItem(&index, nullptr, 0) && index < 3)
            v.intensityUnits = uint16_t(index + 5);
    } else if (id == kUseSky && r == kEvCheckClick) {
        v.useSkyType = m_useSky->IsChecked() == 1;
        _EnableSkyTypeControls(v.useSkyType);
    } else if (id == kSkyParams && r == kEvSelChange) {
        evtLB_SkyTypeParameters();
    } else if (id == kSkyValue && r == kEvTextChange) {
        double value = 0;
        if (c->GetText(&value)) {
            // The edit and the slider follow each other: typing moves the slider, and moving the
            // slider in the next branch rewrites the edit. Typed values are stored without
            // clamping; one beyond the limits turns OK off.
            _SkyParameter() = value;
            m_skySlider->SetValue(value);
        }
    } else if (id == kSkySlider && r >= 0x900 && r <= 0x908) {
        double value = 0;
        if (m_skySlider->GetValue(value)) {
            _SkyParameter() = value;
            FindCtl(kSkyValue)->SetText(value, 0, 16);
        }
    } else if (id == kPreset && r == kEvSelChange) {
        evtDD_ColorTemperature();
    } else if (id == kTemperature && r >= 0x900 && r <= 0x908) {
        unsigned short value = 0;
        // The temperature has to be stored before _UpdateCustomPreset, which writes the label from
        // it and moves the preset list to the custom entry.
        if (m_temperature->GetValue(value)) v.temperature = value;
        _UpdateCustomPreset();
    } else if (id == kColorMode && r == kEvSelChange) {
        evtDD_By();
    } else {
        handled = false;
    }
    // Unhandled events go to the base class without a new check, as nothing in v has changed.
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    _VerifyValidDlg();
    return 1;
}

// The fields both entry functions take from the drawing and give back.
static void CopyIn(kvoSunLightSettingsDlgC::Values& w, const SunLightRenderProperties& s,
                   bool timeLine) {
    w.city = s.m_city;
    w.latitude = s.m_latitude;
    w.longitude = s.m_longitude;
    w.timeZone = s.m_timeZone;
    w.year = s.m_time.year;
    w.month = s.m_time.month;
    w.day = s.m_time.day;
    w.hour = s.m_time.hour;
    w.minute = s.m_time.minute;
    w.second = s.m_time.second;
    // Each form of the dialog loads only its own part: the end date with the time line, the
    // compass and scene lights without it. CopyOut makes the same split, so values that were not
    // loaded never overwrite the drawing's. A field added to one function belongs in the same
    // branch of the other.
    if (timeLine) {
        w.useTimeLine = s.m_useTimeLine != 0;
        w.yearEnd = s.m_end.year;
        w.monthEnd = s.m_end.month;
        w.dayEnd = s.m_end.day;
        w.hourEnd = s.m_end.hour;
        w.minuteEnd = s.m_end.minute;
        w.secondEnd = s.m_end.second;
    } else {
        w.drawCompass = s.m_drawCompass != 0;
        w.useSceneLights = s.m_useSceneLights != 0;
        w.useTimeLine = false;
    }
    w.automaticSunColor = s.m_automaticSunColor != 0;
    w.customSunColor = s.m_customSunColor;
    w.byColor = s.m_byColor != 0;
    w.temperature = uint16_t(s.m_temperature);
    w.preset = s.m_preset;
    w.automaticIntensity = s.m_automaticIntensity != 0;
    w.intensity = s.m_intensity;
    w.intensityUnits = uint16_t(s.m_intensityUnits);
    w.useSkyType = s.m_useSkyType != 0;
    w.cloudiness = s.m_cloudiness;
    w.pressure = s.m_pressure;
    w.alpha = s.m_alpha;
    w.aod = s.m_aod;
}

static void CopyOut(const kvoSunLightSettingsDlgC::Values& w, SunLightRenderProperties& s,
                    bool timeLine) {
    s.m_city = w.city;
    s.m_latitude = w.latitude;
    s.m_longitude = w.longitude;
    s.m_timeZone = w.timeZone;
    s.m_time = SunDateTime{w.year, w.month, w.day, w.hour, w.minute, w.second};
    if (timeLine) {
        s.m_useTimeLine = w.useTimeLine ? 1 : 0;
        s.m_end = SunDateTime{w.yearEnd, w.monthEnd, w.dayEnd, w.hourEnd, w.minuteEnd, w.secondEnd};
    } else {
        s.m_drawCompass = w.drawCompass ? 1 : 0;
        s.m_useSceneLights = w.useSceneLights ? 1 : 0;
    }
    s.m_automaticSunColor = w.automaticSunColor ? 1 : 0;
    s.SetCustomSunColor(w.customSunColor);
    s.m_byColor = w.byColor ? 1 : 0;
    // The accepted maximum of 20000 fits a short, whose largest value is 32767, so the conversion
    // loses nothing after a check by _VerifyValidDlg.
    s.m_temperature = short(w.temperature);
    s.m_preset = w.preset;
    s.m_automaticIntensity = w.automaticIntensity ? 1 : 0;
    s.m_intensity = w.intensity;
    s.m_intensityUnits = short(w.intensityUnits);
    s.m_useSkyType = w.useSkyType ? 1 : 0;
    s.m_cloudiness = w.cloudiness;
    s.m_pressure = w.pressure;
    s.m_alpha = w.alpha;
    s.m_aod = w.aod;
}

// Works on a copy: the settings are loaded into d.v and written back only if the dialog is
// confirmed. The result is 1 on every path, so a caller cannot tell OK from Cancel or from missing
// settings.
short SUNLIGHTSETDLG(unsigned, unsigned) {
    kvoSunLightSettingsDlgC d(0, 1, false);
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (!sun) return 1;
    CopyIn(d.v, *sun, false);
    if (!d.Manage()) return 1;
    WINDOW_SetFileChanged(1);
    // The orientation dialog may have changed the settings' vectors meanwhile: those stay.
    sun = RENU_GetSunLightRenderProperties(1);
    if (sun) CopyOut(d.v, *sun, false);
    // The view is redrawn after the settings are written, so that it shows the new sun; there may
    // be no current view.
    if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    return 1;
}

// The time line form of the same sequence, which loads and stores the end date in place of the
// compass and scene lights. It does not repaint the view, and it too returns 1 on every path.
short SUNLIGHTANIMATIONSETDLG() {
    kvoSunLightSettingsDlgC d(0, 1, true);
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (!sun) return 1;
    CopyIn(d.v, *sun, true);
    if (!d.Manage()) return 1;
    // The settings are the drawing's and stay whatever the render-to-file dialog that opened
    // this one ends with.
    WINDOW_SetFileChanged(1);
    sun = RENU_GetSunLightRenderProperties(1);
    if (sun) CopyOut(d.v, *sun, true);
    return 1;
}
