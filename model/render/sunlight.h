#pragma once
// The drawing's sun light: where on earth the drawing stands, the date and time of the sun (with
// a time line that animation steps through), how its colour and intensity are found, and the
// sky. Also the sun's place in the sky and its clear-sky strength, computed here since the
// engine gives neither.

#include "foundation/geometry/pt3d.h"
#include "model/render/kvoshader.h"
#include "platform/system/sys_rgb.h"

#include <cstdint>
#include <string>

class IniFile;

// Calendar date and time, the month counted from 1.
struct SunDateTime {
    int32_t year = 0, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    bool operator==(const SunDateTime&) const = default;
};

// Seconds from 1 January 1970 00:00 of the date taken as plain calendar time: no time zone and no
// daylight saving, so that a step is the same length in every drawing. Months and days out of
// range carry into the next field.
int64_t SUN_CalendarSeconds(const SunDateTime& t);
SunDateTime SUN_CalendarDate(int64_t seconds);

// The sun's true altitude (no refraction) and azimuth (clockwise from north), in degrees, for a
// place (latitude north, longitude east) and a local time of a zone (hours east of Greenwich:
// UTC = local - zone).
void SUN_Position(double latitude, double longitude, const SunDateTime& local, int32_t zone,
                  double* altitude, double* azimuth);
// The sky the sun shines through: cloud cover (0 clear to 1 overcast), air pressure in hPa,
// and the aerosols' Angstrom exponent and optical depth at 500 nm.
struct SunSky {
    double cloudiness = 0, pressure = 1013, alpha = 1.14, aod = 0;
};
// The direct irradiance in W/m² at a sun altitude (0 at or below the horizon) and the sun's
// colour there (0..1 per channel), reddened toward the horizon: through a standard clear sky,
// or through the sky given.
void SUN_Irradiance(double altitude, double* irradiance, RGBFloat* colour,
                    const SunSky* sky = nullptr);
// The colour of a black body of the temperature in kelvin (1700 and up; lower values take 1700).
RGBFloat SUN_TemperatureColor(double kelvin);

class SunLightRenderProperties {
public:
    SunLightRenderProperties();

    void SetCustomSunColor(RGB8 c) { m_customSunColor = c; }
    void Backup() { m_saved = m_time; }
    void RestoreBackup() { m_time = m_saved; }
    // Saves the time and makes the step that reaches the end in n steps; n below 1 makes none.
    void GenerateIncreaseTime(int32_t n);
    void IncreaseTime();

    short Write(long file, char mode) const;
    // 101 read, 100 a version this reader does not know (nothing changed).
    short Read(long file, char mode);
    void Load(IniFile& ini, const char* section);
    void Save(IniFile& ini, const char* section) const;

    // A new light shader of class "sun" from the settings (the caller owns it); tone untouched.
    short CreateSunAndToneShader(kvoShaderLight** sun, kvoShaderTone** tone) const;

    short m_isOn = 0;
    uint32_t m_city = 0;
    double m_latitude = 0, m_longitude = 0;
    short m_drawCompass = 1;
    Pt3D m_north{0, 1, 0}, m_up{0, 0, 1};
    SunDateTime m_time;
    int32_t m_timeZone = 0;
    char m_useSceneLights = 1;
    SunDateTime m_saved{2000, 1, 1, 0, 0, 0};
    char m_useTimeLine = 0;
    SunDateTime m_end{2000, 1, 1, 0, 0, 0};
    int32_t m_timeStep = 0;
    char m_automaticSunColor = 1;
    RGB8 m_customSunColor{255, 255, 255};
    char m_byColor = 1;
    short m_temperature = 1700;
    std::string m_preset;
    char m_automaticIntensity = 1;
    double m_intensity = 100;
    short m_intensityUnits = 5;
    char m_useSkyType = 0;
    double m_cloudiness = 0, m_pressure = 1013, m_alpha = 1.14, m_aod = 0;
};

// The render menu shows which settings are on (sun 13, environment map 14, wire geometry 15) by
// check marks; the shell installs the call that sets them, since the menus live above this layer.
inline constexpr short kRenderMenu = 139;
using RenderMenuCheck = void (*)(short menu, short item, short on);
void RENPROPS_SetMenuCheck(RenderMenuCheck check);
void RENPROPS_CheckMenu(short item, short on);
