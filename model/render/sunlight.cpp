/*
 * Computes where the sun stands and how bright and what colour it is, and keeps the drawing's
 * sunlight settings. CreateSunAndToneShader ties the two together: the stored place, time and zone
 * go through SUN_Position, the altitude found goes through SUN_Irradiance, and the results become
 * arguments of a new sun light. Calendar times are converted to seconds and back, so a time line
 * can advance by plain addition. The settings travel as a versioned binary record (Write and Read)
 * or as ini keys (Load and Save); each pair must stay in step. Both ways of reading also update
 * the menu tick through one installed callback.
 */
#include "model/render/sunlight.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/render/kvoshader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Null until RENPROPS_SetMenuCheck installs a callback; until then RENPROPS_CheckMenu does
// nothing.
RenderMenuCheck gMenuCheck = nullptr;

constexpr double kPi = 3.14159265358979323846;
// Radians per degree: multiplying converts to radians, dividing converts back.
constexpr double kRad = kPi / 180.0;

// Division rounding toward minus infinity, where C++ rounds toward zero. For -1 and 12 the plain
// quotient is 0 with a remainder, the signs differ, and the result is -1. Dates before 1970 and
// months below 1 depend on it.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 of a proleptic Gregorian date (after H. Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // so era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same shift to 400-year eras of 146097 days and years
// starting in March.
void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The divisions take out the leap days gathered so far, so that dividing by 365 gives the
    // right year also on the last day of a leap year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0. Day of year 306 gives mp 10, which is January, day 1;
    // January and February then belong to the next calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = yoe + era * 400 + (*m <= 2);
}

// Six longs from year down to second. ReadTime takes them in the same order, so the two must
// change together.
void WriteTime(long file, char mode, const SunDateTime& t) {
    FILEIO_write_long(file, mode, t.year);
    FILEIO_write_long(file, mode, t.month);
    FILEIO_write_long(file, mode, t.day);
    FILEIO_write_long(file, mode, t.hour);
    FILEIO_write_long(file, mode, t.minute);
    FILEIO_write_long(file, mode, t.second);
}

void ReadTime(long file, char mode, SunDateTime& t) {
    t.year = FILEIO_read_long(file, mode);
    t.month = FILEIO_read_long(file, mode);
    t.day = FILEIO_read_long(file, mode);
    t.hour = FILEIO_read_long(file, mode);
    t.minute = FILEIO_read_long(file, mode);
    t.second = FILEIO_read_long(file, mode);
}

// Any nonzero byte becomes 1, so the flags in memory hold only 0 or 1.
char Flag(long file, char mode) {
    return FILEIO_read_char(file, mode) != 0 ? 1 : 0;
}

// Passes date, time and zone to the light as one text, the zone with its sign, as in "2024-06-21
// 12:00:00 +2".
void SetTime(kvoShader& sun, const SunDateTime& t, int32_t zone) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %+d", int(t.year), int(t.month),
                  int(t.day), int(t.hour), int(t.minute), int(t.second), int(zone));
    sun.SetArg("time", text);
}

} // namespace

void RENPROPS_SetMenuCheck(RenderMenuCheck check) {
    gMenuCheck = check;
}

void RENPROPS_CheckMenu(short item, short on) {
    if (gMenuCheck) gMenuCheck(kRenderMenu, item, on ? 1 : 0);
}

int64_t SUN_CalendarSeconds(const SunDateTime& t) {
    // Months out of range carry into the year; the rest is linear in days and seconds.
    const int64_t m0 = int64_t(t.month) - 1;
    // Month 14 of 2023 has m0 = 13, which carries one year and leaves February 2024. Month 0 has
    // m0 = -1 and becomes December of the year before.
    const int64_t year = int64_t(t.year) + FloorDiv(m0, 12);
    const int64_t month = m0 - FloorDiv(m0, 12) * 12 + 1;
    // Counting from the first of the month lets any day number through: day 0 is the last day of
    // the previous month, and 30 February 2023 comes out as 2 March.
    const int64_t days = DaysFromCivil(year, month, 1) + int64_t(t.day) - 1;
    return days * 86400 + int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 + int64_t(t.second);
}

SunDateTime SUN_CalendarDate(int64_t seconds) {
    // Floor division keeps the time of day from going negative: -1 second is day -1 with 86399
    // seconds left, that is 1969-12-31 23:59:59.
    const int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    SunDateTime t;
    t.year = int32_t(y);
    t.month = int32_t(m);
    t.day = int32_t(d);
    t.hour = int32_t(rest / 3600);
    rest %= 3600;
    t.minute = int32_t(rest / 60);
    t.second = int32_t(rest % 60);
    return t;
}

// The NOAA solar calculator's equations (after Meeus, Astronomical Algorithms): apparent
// longitude with the aberration and nutation terms, declination, equation of time, hour angle.
void SUN_Position(double latitude, double longitude, const SunDateTime& local, int32_t zone,
                  double* altitude, double* azimuth) {
    // The zone is in whole hours, positive east of Greenwich, so it is subtracted to reach UTC.
    const int64_t utc = SUN_CalendarSeconds(local) - int64_t(zone) * 3600;
    // 2440587.5 is the Julian date of 1970-01-01 00:00 UTC. T below is in Julian centuries from
    // the epoch J2000, the unit the polynomials expect.
    const double jd = double(utc) / 86400.0 + 2440587.5;
    const double T = (jd - 2451545.0) / 36525.0;
    const double L0 = std::fmod(280.46646 + T * (36000.76983 + T * 0.0003032), 360.0);
    const double M = 357.52911 + T * (35999.05029 - 0.0001537 * T);
    const double e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
    const double Mr = M * kRad;
    // The equation of the centre, in degrees: the difference between the sun's true and mean
    // position on the elliptical orbit.
    const double C = std::sin(Mr) * (1.914602 - T * (0.004817 + 0.000014 * T)) +
                     std::sin(2 * Mr) * (0.019993 - 0.000101 * T) + std::sin(3 * Mr) * 0.000289;
    const double omega = (125.04 - 1934.136 * T) * kRad;
    const double lambda = (L0 + C - 0.00569 - 0.00478 * std::sin(omega)) * kRad;
    // The tilt of the ecliptic, built from degrees, minutes and seconds of arc, hence the two
    // divisions by 60.
    const double eps0 =
        23.0 + (26.0 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60.0) / 60.0;
    const double eps = (eps0 + 0.00256 * std::cos(omega)) * kRad;
    const double decl = std::asin(std::sin(eps) * std::sin(lambda));
    const double y = std::tan(eps / 2) * std::tan(eps / 2);
    const double L0r = L0 * kRad;
    // The bracket is in radians; dividing by kRad gives degrees, and each degree is 4 minutes of
    // time, so eqTime is in minutes.
    const double eqTime = 4.0 / kRad *
                          (y * std::sin(2 * L0r) - 2 * e * std::sin(Mr) +
                           4 * e * y * std::sin(Mr) * std::cos(2 * L0r) -
                           0.5 * y * y * std::sin(4 * L0r) - 1.25 * e * e * std::sin(2 * Mr));
    // The second modulo brings the negative remainder of a time before 1970 back into the day.
    const double minutes = double(((utc % 86400) + 86400) % 86400) / 60.0;
    // Each degree of longitude east moves solar time 4 minutes ahead. fmod keeps the sign of its
    // argument, so a negative result is lifted by one day.
    double solarTime = std::fmod(minutes + eqTime + 4.0 * longitude, 1440.0);
    if (solarTime < 0) solarTime += 1440.0;
    // Zero at solar noon: 720 / 4 - 180 = 0. At 6:00 solar time it is -90 degrees, so mornings are
    // negative.
    const double hourAngle = (solarTime / 4.0 - 180.0) * kRad;
    const double lat = latitude * kRad;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
    const double cosZenith = std::clamp(std::sin(lat) * std::sin(decl) +
                                            std::cos(lat) * std::cos(decl) * std::cos(hourAngle),
                                        -1.0, 1.0);
    // Degrees above the horizon, negative when the sun is below it. No correction for refraction
    // is added.
    if (altitude) *altitude = 90.0 - std::acos(cosZenith) / kRad;
    if (azimuth) {
        // atan2 measures from south, and adding 180 turns that into degrees clockwise from north.
        // At noon in middle northern latitudes atan2 gives 0, so the azimuth is 180, due south.
        double a = std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(lat) -
                                                       std::tan(decl) * std::cos(lat)) /
                       kRad +
                   180.0;
        // atan2 can return exactly 180, which would make 360; it is folded to 0 so that north has
        // one value.
        if (a >= 360.0) a -= 360.0;
        *azimuth = a;
    }
}

RGBFloat SUN_TemperatureColor(double kelvin) {
    // A fit of the black-body colours in sRGB (after T. Helland), good from 1000 K to 40000 K.
    const double t = std::clamp(kelvin, 1700.0, 40000.0) / 100.0;
    // These starting values serve the cooler range: red stays full up to 6600 K and blue stays
    // zero up to 1900 K. At 1700 K, t is 17, green comes to about 120.7, and the colour is about
    // (1, 0.47, 0).
    double r = 255, g = 0, b = 0;
    if (t > 66) {
        r = 329.698727446 * std::pow(t - 60, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60, -0.0755148492);
    } else {
        g = 99.4708025861 * std::log(t) - 161.1195681661;
    }
    if (t >= 66)
        b = 255;
    else if (t > 19)
        b = 138.5177312231 * std::log(t - 10) - 305.0447927307;
    RGBFloat c;
    // The fit overshoots near its joins, with green about 255.6 at 6600 K, so each channel is
    // limited before scaling to 0..1.
    c.red = std::clamp(r, 0.0, 255.0) / 255.0;
    c.green = std::clamp(g, 0.0, 255.0) / 255.0;
    c.blue = std::clamp(b, 0.0, 255.0) / 255.0;
    return c;
}

void SUN_Irradiance(double altitude, double* irradiance, RGBFloat* colour, const SunSky* sky) {
    // At or below the horizon there is no direct beam, but a colour is still given. Returning here
    // also keeps zenith under 90 degrees, so the base of the power below stays positive.
    if (altitude <= 0) {
        if (irradiance) *irradiance = 0;
        if (colour) *colour = SUN_TemperatureColor(1700);
        return;
    }
    // Kasten and Young's air mass; the direct beam after Meinel's clear-sky attenuation.
    const double zenith = 90.0 - altitude;
    const double airMass =
        1.0 / (std::cos(zenith * kRad) + 0.50572 * std::pow(96.07995 - zenith, -1.6364));
    // With the sun overhead the air mass is about 1 and the beam about 1353 * 0.7 = 947 W/m2. This
    // value stands when no sky is given.
    double beam = 1353.0 * std::pow(0.7, std::pow(airMass, 0.678));
    if (sky) {
        // Through the sky given: Kasten's Rayleigh depth over the air mass the pressure gives,
        // the aerosols' depth carried from 500 nm to the beam's middle (700 nm) by Angstrom's
        // law, and Kasten and Czeplak's loss to cloud cover.
        const double pressure = sky->pressure > 0 ? sky->pressure : 1013.25;
        // Pressure scales the air mass for the Rayleigh part only; the aerosol part below uses the
        // plain air mass.
        const double m = airMass * pressure / 1013.25;
        const double rayleigh =
            1.0 / (6.6296 + m * (1.7513 + m * (-0.1202 + m * (0.0065 - m * 0.00013))));
        // A negative depth counts as none. With alpha 0 the power is 1 and the depth is used
        // unchanged.
        const double aerosol = std::max(sky->aod, 0.0) * std::pow(0.7 / 0.5, -sky->alpha);
        const double cloud = std::clamp(sky->cloudiness, 0.0, 1.0);
        // A fully covered sky leaves a quarter of the beam, 1 - 0.75; half cover takes off only
        // about 7 percent because of the power 3.4.
        beam = 1353.0 * std::exp(-m * rayleigh - airMass * aerosol) *
               (1.0 - 0.75 * std::pow(cloud, 3.4));
        // Extreme sky values can make the formula infinite or NaN, which must not reach the
        // light's intensity.
        if (!std::isfinite(beam) || beam < 0) beam = 0;
    }
    if (irradiance) *irradiance = beam;
    // The low sun is a sunset's 1700 K; from about 40 degrees up the sun is its own 5800 K.
    const double k = std::min(1.0, std::sin(altitude * kRad) / std::sin(40.0 * kRad));
    if (colour) *colour = SUN_TemperatureColor(1700.0 + (5800.0 - 1700.0) * k);
}

SunLightRenderProperties::SunLightRenderProperties() : m_preset(SS_Text(kStr5616_MatchFlame)) {}

// Sets the step in seconds that takes m_time to m_end in n calls of IncreaseTime. One hour in 60
// steps gives 60. The division drops the remainder, so 100 seconds in 3 steps gives 33 and stops
// at 99. An end before the start gives a negative step.
void SunLightRenderProperties::GenerateIncreaseTime(int32_t n) {
    Backup();
    if (n < 1) {
        m_timeStep = 0;
        return;
    }
    const int64_t span = SUN_CalendarSeconds(m_end) - SUN_CalendarSeconds(m_time);
    // The quotient is worked out in 64 bits and limited before narrowing, since a span of many
    // years can exceed a 32-bit step.
    m_timeStep = int32_t(std::clamp<int64_t>(span / n, INT32_MIN, INT32_MAX));
}

void SunLightRenderProperties::IncreaseTime() {
    // Going through seconds makes the carry into minutes, days, months and years come out right.
    m_time = SUN_CalendarDate(SUN_CalendarSeconds(m_time) + m_timeStep);
}

short SunLightRenderProperties::Write(long file, char mode) const {
    // The record version, which Read accepts from 1 to 3. The record holds no field names, so a
    // new field belongs at the end, with a higher version and a matching branch in Read.
    FILEIO_write_short(file, mode, 3);
    FILEIO_write_char(file, mode, m_isOn ? 1 : 0);
    FILEIO_write_long(file, mode, int32_t(m_city));
    FILEIO_write_double(file, mode, m_latitude);
    FILEIO_write_double(file, mode, m_longitude);
    FILEIO_write_char(file, mode, m_drawCompass ? 1 : 0);
    m_north.Write(file, mode);
    m_up.Write(file, mode);
    WriteTime(file, mode, m_time);
    FILEIO_write_long(file, mode, m_timeZone);
    FILEIO_write_char(file, mode, m_useSceneLights ? 1 : 0);
    WriteTime(file, mode, m_saved);
    FILEIO_write_char(file, mode, m_useTimeLine ? 1 : 0);
    WriteTime(file, mode, m_end);
    FILEIO_write_char(file, mode, m_automaticSunColor ? 1 : 0);
    m_customSunColor.Write(file, mode);
    FILEIO_write_char(file, mode, m_byColor ? 1 : 0);
    FILEIO_write_short(file, mode, m_temperature);
    FILEIO_write_nstring(file, mode, m_preset.c_str());
    FILEIO_write_char(file, mode, m_automaticIntensity ? 1 : 0);
    FILEIO_write_double(file, mode, m_intensity);
    FILEIO_write_short(file, mode, m_intensityUnits);
    FILEIO_write_char(file, mode, m_useSkyType ? 1 : 0);
    // The order cloudiness, pressure, alpha, aod is part of the format.
    for (double v : {m_cloudiness, m_pressure, m_alpha, m_aod})
        FILEIO_write_double(file, mode, v);
    return 101;
}

short SunLightRenderProperties::Read(long file, char mode) {
    const short version = FILEIO_read_short(file, mode);
    // Nothing has been changed at this point, so an unknown version or a failed read leaves the
    // settings untouched. 100 reports failure and 101 success.
    if (fileio_ReadFailed() || version < 1 || version > 3) return 100;
    // Into a copy: a record cut short leaves the settings as they were.
    SunLightRenderProperties s = *this;
    s.m_isOn = Flag(file, mode);
    s.m_city = uint32_t(FILEIO_read_long(file, mode));
    s.m_latitude = FILEIO_read_double(file, mode);
    s.m_longitude = FILEIO_read_double(file, mode);
    s.m_drawCompass = Flag(file, mode);
    s.m_north.Read(file, mode);
    s.m_up.Read(file, mode);
    ReadTime(file, mode, s.m_time);
    s.m_timeZone = FILEIO_read_long(file, mode);
    s.m_useSceneLights = Flag(file, mode);
    ReadTime(file, mode, s.m_saved);
    s.m_useTimeLine = Flag(file, mode);
    ReadTime(file, mode, s.m_end);
    // Fields that an older record lacks keep the values they had in this object, because s began
    // as a copy of it.
    if (version >= 2) {
        s.m_automaticSunColor = Flag(file, mode);
        s.m_customSunColor.Read(file, mode);
    }
    if (version >= 3) {
        s.m_byColor = Flag(file, mode);
        s.m_temperature = FILEIO_read_short(file, mode);
        char preset[257] = "";
        FILEIO_read_nstring(file, mode, preset, sizeof preset);
        s.m_preset = preset;
        s.m_automaticIntensity = Flag(file, mode);
        s.m_intensity = FILEIO_read_double(file, mode);
        s.m_intensityUnits = FILEIO_read_short(file, mode);
        s.m_useSkyType = Flag(file, mode);
        s.m_cloudiness = FILEIO_read_double(file, mode);
        s.m_pressure = FILEIO_read_double(file, mode);
        s.m_alpha = FILEIO_read_double(file, mode);
        s.m_aod = FILEIO_read_double(file, mode);
    }
    // One check covers all the reads above; only when none failed is the copy taken over and the
    // menu tick updated.
    if (fileio_ReadFailed()) return 100;
    *this = s;
    RENPROPS_CheckMenu(13, m_isOn);
    return 101;
}

// Reads the keys Save writes, straight into this object. A missing key resets most fields to the
// default given here.
void SunLightRenderProperties::Load(IniFile& ini, const char* section) {
    m_isOn = ini.GetBool(section, "is_on", false) ? 1 : 0;
    m_city = ini.GetUINT32(section, "city", 0);
    m_latitude = ini.GetDFLOAT(section, "latitude", 0);
    m_longitude = ini.GetDFLOAT(section, "longitude", 0);
    m_drawCompass = ini.GetBool(section, "draw_compass", false) ? 1 : 0;
    double x = 0, y = 0, z = 0;
    // The two vectors, and the custom colour further down, behave differently: when the key cannot
    // be read, the present value stays.
    if (ini.GetDFLOAT3(section, "north", &x, &y, &z)) m_north = Pt3D(x, y, z);
    if (ini.GetDFLOAT3(section, "up", &x, &y, &z)) m_up = Pt3D(x, y, z);
    m_timeZone = ini.GetINT32(section, "time_zone", 0);
    m_useSceneLights = ini.GetBool(section, "use_scene_lights", true) ? 1 : 0;
    m_time.year = ini.GetINT32(section, "year", 0);
    m_time.month = int32_t(ini.GetUINT32(section, "month", 0));
    m_time.day = int32_t(ini.GetUINT32(section, "day", 0));
    m_time.hour = int32_t(ini.GetUINT32(section, "hour", 0));
    m_time.minute = int32_t(ini.GetUINT32(section, "minute", 0));
    m_time.second = int32_t(ini.GetUINT32(section, "second", 0));
    m_useTimeLine = ini.GetBool(section, "use_time_line", false) ? 1 : 0;
    m_end.year = ini.GetINT32(section, "year_end", 0);
    m_end.month = int32_t(ini.GetUINT32(section, "month_end", 0));
    m_end.day = int32_t(ini.GetUINT32(section, "day_end", 0));
    m_end.hour = int32_t(ini.GetUINT32(section, "hour_end", 0));
    m_end.minute = int32_t(ini.GetUINT32(section, "minute_end", 0));
    m_end.second = int32_t(ini.GetUINT32(section, "second_end", 0));
    m_automaticSunColor = ini.GetBool(section, "automatic_sun_color", true) ? 1 : 0;
    unsigned char r = 0, g = 0, b = 0;
    if (ini.GetRGB(section, "custom_sun_color", &r, &g, &b)) m_customSunColor = RGB8(r, g, b);
    m_byColor = ini.GetBool(section, "by_color", true) ? 1 : 0;
    m_temperature = ini.GetINT16(section, "temperature", 5800);
    // Room for 64 characters and the terminator, the length to which Save cuts the name.
    char preset[65] = "";
    ini.GetStr(section, "str_preset", "Custom", preset, sizeof preset);
    m_preset = preset;
    m_intensity = ini.GetDFLOAT(section, "intensity", 100);
    m_intensityUnits = ini.GetINT16(section, "intensity_units", 0);
    m_useSkyType = ini.GetBool(section, "use_sky_type", false) ? 1 : 0;
    m_cloudiness = ini.GetDFLOAT(section, "cloudiness", 0);
    m_pressure = ini.GetDFLOAT(section, "pressure", 1013);
    m_alpha = ini.GetDFLOAT(section, "alpha", 0);
    m_aod = ini.GetDFLOAT(section, "aod", 0);
    RENPROPS_CheckMenu(13, m_isOn);
}

// Section and key names must match those in Load; a key spelt differently would read back as its
// default.
void SunLightRenderProperties::Save(IniFile& ini, const char* section) const {
    ini.PutBool(section, "is_on", m_isOn != 0);
    ini.PutUINT32(section, "city", m_city);
    ini.PutDFLOAT(section, "latitude", m_latitude);
    ini.PutDFLOAT(section, "longitude", m_longitude);
    ini.PutBool(section, "draw_compass", m_drawCompass != 0);
    ini.PutDFLOAT3(section, "north", m_north.x, m_north.y, m_north.z);
    ini.PutDFLOAT3(section, "up", m_up.x, m_up.y, m_up.z);
    ini.PutINT32(section, "time_zone", m_timeZone);
    ini.PutBool(section, "use_scene_lights", m_useSceneLights != 0);
    ini.PutINT32(section, "year", m_time.year);
    ini.PutUINT32(section, "month", uint32_t(m_time.month));
    ini.PutUINT32(section, "day", uint32_t(m_time.day));
    ini.PutUINT32(section, "hour", uint32_t(m_time.hour));
    ini.PutUINT32(section, "minute", uint32_t(m_time.minute));
    ini.PutUINT32(section, "second", uint32_t(m_time.second));
    ini.PutBool(section, "use_time_line", m_useTimeLine != 0);
    ini.PutINT32(section, "year_end", m_end.year);
    ini.PutUINT32(section, "month_end", uint32_t(m_end.month));
    ini.PutUINT32(section, "day_end", uint32_t(m_end.day));
    ini.PutUINT32(section, "hour_end", uint32_t(m_end.hour));
    ini.PutUINT32(section, "minute_end", uint32_t(m_end.minute));
    ini.PutUINT32(section, "second_end", uint32_t(m_end.second));
    ini.PutBool(section, "automatic_sun_color", m_automaticSunColor != 0);
    ini.PutRGB(section, "custom_sun_color", m_customSunColor.red, m_customSunColor.green,
               m_customSunColor.blue);
    ini.PutBool(section, "by_color", m_byColor != 0);
    ini.PutINT16(section, "temperature", m_temperature);
    ini.PutStr(section, "str_preset", m_preset.substr(0, 64).c_str());
    ini.PutDFLOAT(section, "intensity", m_intensity);
    ini.PutINT16(section, "intensity_units", m_intensityUnits);
    ini.PutBool(section, "use_sky_type", m_useSkyType != 0);
    ini.PutDFLOAT(section, "cloudiness", m_cloudiness);
    ini.PutDFLOAT(section, "pressure", m_pressure);
    ini.PutDFLOAT(section, "alpha", m_alpha);
    ini.PutDFLOAT(section, "aod", m_aod);
}

short SunLightRenderProperties::CreateSunAndToneShader(kvoShaderLight** sun,
                                                       kvoShaderTone**) const {
    // Only the sun is made; the tone shader's argument is unnamed and left untouched. On a return
    // of 0 from here or from the failed allocation below, *sun is not written.
    if (!sun) return 0;
    auto* light = new (std::nothrow) kvoShaderLight("sun");
    if (!light) return 0;
    light->SetArg("longitude", m_longitude);
    light->SetArg("latitude", m_latitude);
    light->SetVector("north", m_north);
    light->SetVector("up", m_up);
    SetTime(*light, m_time, m_timeZone);
    double altitude = 0, azimuth = 0;
    // The light gets the place and time above, and also the altitude and azimuth worked out from
    // the same values.
    SUN_Position(m_latitude, m_longitude, m_time, m_timeZone, &altitude, &azimuth);
    light->SetEnum("intensity units", unsigned(m_automaticIntensity ? 6 : m_intensityUnits));
    double irradiance = 0;
    RGBFloat automatic;
    const SunSky sky{m_cloudiness, m_pressure, m_alpha, m_aod};
    // The sky values count only when m_useSkyType is set; otherwise null selects the plain
    // clear-sky formula. The automatic colour comes from the altitude alone.
    SUN_Irradiance(altitude, &irradiance, &automatic, m_useSkyType ? &sky : nullptr);
    light->SetArg("altitude", float(altitude));
    light->SetArg("azimuth", float(azimuth));
    // The automatic intensity is the square root of the irradiance over 100, so 900 W/m2 gives 3,
    // and a sun below the horizon gives 0.
    light->SetIntensity(m_automaticIntensity ? std::sqrt(irradiance / 100.0) : m_intensity);
    // Sets a default first; the branch below replaces it only when the user chose a colour by
    // temperature.
    light->SetArg("colour temperature", 5800.0);
    RGBFloat colour = automatic;
    // A custom sun takes its colour either from the RGB value or from the temperature, as
    // m_byColor says. Otherwise the automatic colour stays.
    if (!m_automaticSunColor) {
        if (m_byColor) {
            colour.Set(m_customSunColor);
        } else {
            light->SetArg("colour temperature", double(m_temperature));
            colour = SUN_TemperatureColor(m_temperature);
        }
    }
    // A fully black colour is replaced by a barely visible grey, so the light never receives zero
    // in all three channels.
    if (colour.red == 0 && colour.green == 0 && colour.blue == 0)
        colour.red = colour.green = colour.blue = 1e-6;
    light->SetColor(colour);
    light->SetBool("shadows", 1);
    light->SetEnum("shadow type", 1u);
    light->SetBool("scattering", 1);
    light->SetArg("shadow quality", 9);
    // The result of this last argument is what the method returns. The new light goes to the
    // caller through *sun whatever that result is.
    const short r = light->SetArg("shadow softness", 4.0);
    *sun = light;
    return r;
}
