#pragma once
// The sun light settings of the drawing's rendering: place (a city of "cities.ini" or a custom
// latitude, longitude and time zone), date and time with an optional time line for animations,
// the sun's colour and intensity and the sky. Also the "Add City" dialog and the dialog that sets
// the model's north and east directions for the sun.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"

#include <ctime>
#include <functional>
#include <string>

class kvoBaseListControl;
class kvoCheckBtnControl;
class kvoControl;
class kvoDropDownControl;
class kvoListControl;
class kvoRadioBtnControl;
class kvoSliderControl;

// The sun light of a still image: the drawing's settings edited, written back on OK. 1.
short SUNLIGHTSETDLG(unsigned, unsigned);
// The same with the time line of render animations; OK writes back without marking the drawing
// changed or repainting. 1.
short SUNLIGHTANIMATIONSETDLG();

// A test's script in place of a modal loop: handed the shown dialog, it dispatches events to it;
// the run ends with the result an OK or Cancel event gave (0 when none came).
using DLG_SunDialogScript = std::function<void(kvoDialog& dialog)>;
DLG_SunDialogScript& DLG_SunDialogScriptSlot();

// The path of the cities file.
std::string SUN_CitiesFile();
// Whether a city name can stand as a section of the cities file: 1 to 29 bytes, none of
// "[", "]", "=" or ";".
bool SUN_CityNameFits(const std::string& name);
// The local hour's offset from UTC at an instant, in whole hours toward zero (positive east).
int32_t SUN_ZoneHours(std::time_t when);

class kvoSunLightSettingsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kCity = 103,
        kAddCity = 110,
        kRemoveCity = 111,
        kLatitude = 105,
        kLongitude = 107,
        kTimeZone = 129,
        kDrawCompass = 108,
        kOrientation = 109,
        kUseSceneLights = 112,
        kYear = 116,
        kMonth = 118,
        kDay = 120,
        kHour = 123,
        kMinute = 125,
        kSecond = 127,
        kNow = 130,
        kUseTimeLine = 131,
        kEndYear = 135,
        kEndMonth = 137,
        kEndDay = 139,
        kEndHour = 142,
        kEndMinute = 144,
        kEndSecond = 146,
        kEndNow = 147,
        kColorName = 152,
        kNewColor = 153,
        kTempGroup = 171,
        kTempPresetLabel = 172,
        kPreset = 173,
        kTemperature = 174,
        kAutoIntensity = 155,
        kCustomIntensity = 156,
        kIntensity = 158,
        kUnits = 160,
        kUseSky = 161,
        kSkyParams = 164,
        kSkyValueLabel = 165,
        kSkyValue = 166,
        kSkySlider = 167,
        kColorMode = 179,
        kTempLabel = 180,
    };

    // The working copy the entry functions fill before Manage and read after OK.
    struct Values {
        uint32_t city = 0;
        double latitude = 0, longitude = 0;
        int32_t timeZone = 0;
        bool drawCompass = false, useSceneLights = false;
        int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        bool useTimeLine = false;
        int32_t yearEnd = 0, monthEnd = 1, dayEnd = 1, hourEnd = 0, minuteEnd = 0, secondEnd = 0;
        bool automaticSunColor = true;
        RGB8 customSunColor{255, 255, 255};
        bool byColor = true;
        uint16_t temperature = 5800;
        std::string preset;
        bool automaticIntensity = true;
        double intensity = 0;
        uint16_t intensityUnits = 5;
        bool useSkyType = false;
        double cloudiness = 0, pressure = 0, alpha = 0, aod = 0;
    };

    kvoSunLightSettingsDlgC(unsigned userValue, unsigned flags, bool timeLine);
    ~kvoSunLightSettingsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    void SetCustomSunColor(RGB8 c) { v.customSunColor = c; }
    // The sun's colour computed for the start date and time at the place.
    RGB8 AutomaticSunColor() const { return _GetAutomaticSunColor(); }
    bool TimeLine() const { return m_timeLine; }
    // The colour swatch, in dialog pixels.
    const kvoRect& Swatch() const { return m_swatchB; }

    Values v;

private:
    void _Shown();
    void _Paint();
    void _GetActualDateTime(bool end);
    void _VerifyValidDlg();
    void _HideControlsForUseTimeLine(bool off);
    void _HideControlsForPredefinedCities(bool listed);
    RGB8 _GetAutomaticSunColor() const;
    void _EnableSkyTypeControls(bool on);
    void _EnableCustomIntensity(bool on);
    void _EnableByColorMode(bool byColour);
    void _EnableCustomColorControls(bool custom);
    void _UpdateCustomPreset();
    void ShowTemperature();
    void _UpdateColors();
    void _SetCities();
    void _GetCityByName(const char* name);
    void _SelectCity(uint32_t index);
    std::string _CityText(uint32_t index) const;
    void evtDD_City();
    void evtBTN_AddCity();
    void evtBTN_RemoveCity();
    void evtBTN_Orientation();
    void evtDD_ColorTemperature();
    void evtDD_By();
    void evtLB_SkyTypeParameters();
    double& _SkyParameter();
    void _ShowDateTime(bool end);
    void _Enable(kvoControl* c, bool on);

    bool m_timeLine;
    unsigned m_skyIndex = 0;
    kvoRect m_swatchA, m_swatchB;
    kvoDropDownControl* m_city = nullptr;
    kvoDropDownControl* m_month[2] = {};
    kvoDropDownControl* m_preset = nullptr;
    kvoDropDownControl* m_units = nullptr;
    kvoDropDownControl* m_mode = nullptr;
    kvoSliderControl* m_temperature = nullptr;
    kvoSliderControl* m_skySlider = nullptr;
    kvoListControl* m_skyList = nullptr;
    kvoCheckBtnControl* m_drawCompass = nullptr;
    kvoCheckBtnControl* m_sceneLights = nullptr;
    kvoCheckBtnControl* m_useTimeLine = nullptr;
    kvoCheckBtnControl* m_useSky = nullptr;
    kvoRadioBtnControl* m_autoIntensity = nullptr;
    kvoRadioBtnControl* m_customIntensity = nullptr;
    kvoControl* m_intensityLabels[2] = {};
    kvoControl* m_skyGroup = nullptr;
};

class kvoAddCitySunLightSettingsDlgC : public kvoDialog {
public:
    enum : unsigned { kName = 102, kLatitude = 104, kLongitude = 106, kTimeZone = 108 };
    kvoAddCitySunLightSettingsDlgC(unsigned userValue, unsigned flags);
    ~kvoAddCitySunLightSettingsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    // Until typed, each value stands outside its accepted range.
    std::string name;
    double latitude = -100, longitude = -200;
    int32_t timeZone = -14;

private:
    void _VerifyValidDlg();
};

class kvoOrientationSunLightDlgC : public kvoDialog {
public:
    enum : unsigned {
        kNorthX = 103,
        kNorthY = 105,
        kNorthZ = 107,
        kEastX = 110,
        kEastY = 112,
        kEastZ = 114
    };
    kvoOrientationSunLightDlgC(unsigned userValue, unsigned flags);
    ~kvoOrientationSunLightDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    // east := north x up when the two are exactly perpendicular; otherwise east is kept.
    void SetUp(const Pt3D& up);
    // east x north when north and east are exactly perpendicular, else (0, 0, 1).
    Pt3D GetUp() const;

    Pt3D north{0, 0, 0};
    Pt3D east{0, 0, 0};

private:
    void _VerifyValidDlg();
};
