// The drawing's render settings: sun light, wire geometry, environment map and the model render
// properties that hold them, through their records, their ini forms and whole drawing files.
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/inicache/iniutils.h"
#include "model/entities/generic.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/preferences/prefs.h"
#include "model/render/engine/li.h"
#include "model/render/lwenvmap.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderimage.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/undo/undo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Writes with one stream function and reads back with another, in the mode; what the reader
// answered, and whether it stopped exactly where the writer did.
struct Trip {
    // What the reader returned. In these tests 101 means a record was taken and 100 means it was
    // refused, while the entity readers answer ENT_READ_KEEP.
    short result = 0;
    // True when the marker written after the record was the next thing read, so the reader
    // consumed neither too little nor too much. It means little after a refused record, and the
    // refusal checks don't look at it.
    bool atEnd = false;
};
// Sends one record through a temporary file. A marker long goes in behind the record, the optional
// patch may edit the raw bytes, marker included, and the reader then starts from the beginning.
// The marker is read straight after it to see where it stopped.
Trip RoundTrip(char mode, const std::function<void(long)>& write,
               const std::function<short(long)>& read,
               const std::function<void(std::string&)>& patch = nullptr) {
    std::FILE* f = std::tmpfile();
    long h = FILEIO_Handle(f);
    // The stream code shares this global between calls, so it is zeroed before writing, before
    // reading and after the trip. Without that, a trip would begin with state left by another one.
    asc_Start = 0;
    write(h);
    FILEIO_write_long(h, mode, 4711);
    // C requires a flush or a reposition between writing and reading on the same update stream.
    std::fflush(f);
    if (patch) {
        std::rewind(f);
        std::string bytes;
        // The character is held in an int so that a 0xFF byte, which is common in binary records,
        // is not taken for EOF.
        for (int c; (c = std::getc(f)) != EOF;)
            bytes += char(c);
        patch(bytes);
        std::fclose(f);
        // A patch may shorten the record, so the bytes go to a fresh file. Overwriting in place
        // would leave the old tail behind a shorter record. The handle must be taken again because
        // the old one belonged to the closed file.
        f = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        h = FILEIO_Handle(f);
    }
    std::rewind(f);
    asc_Start = 0;
    // Some trips read records that are meant to be refused. Clearing the failure state before and
    // after reading keeps one trip's failure out of the next.
    fileio_ClearReadFailure();
    Trip t;
    t.result = read(h);
    // This has to come directly after the read under test, since it depends on the stream position
    // that read left behind.
    t.atEnd = FILEIO_read_long(h, mode) == 4711;
    std::fclose(f);
    asc_Start = 0;
    fileio_ClearReadFailure();
    return t;
}

// The record's version is its first short: in binary the first two bytes.
auto SetVersion(short v) {
    // Returns a patch for RoundTrip that overwrites the two bytes, high byte first: version 3
    // becomes 00 03. The version is captured by value because the lambda outlives this call.
    return [v](std::string& b) {
        b[0] = char(v >> 8);
        b[1] = char(v & 0xFF);
    };
}

// A sun with hand-picked values for the record and ini tests. m_timeStep is left alone here, and
// ExpectSameSun doesn't compare it either.
SunLightRenderProperties OddSun() {
    SunLightRenderProperties s;
    s.m_isOn = 1;
    s.m_city = 7;
    s.m_latitude = 51.5;
    s.m_longitude = -0.12;
    s.m_drawCompass = 0;
    // North and up differ from each other, so a reader or writer that swapped the two vectors
    // would be caught.
    s.m_north = Pt3D(1, 0, 0);
    s.m_up = Pt3D(0, -1, 0);
    s.m_time = {2003, 7, 14, 9, 30, 15};
    s.m_timeZone = 1;
    s.m_useSceneLights = 0;
    // Differs from m_time, so the two date fields can't be mistaken for one another. The ini form
    // has no key for it.
    s.m_saved = {1999, 2, 3, 4, 5, 6};
    s.m_useTimeLine = 1;
    s.m_end = {2003, 7, 14, 19, 0, 0};
    s.m_automaticSunColor = 0;
    s.m_customSunColor = RGB8(10, 20, 30);
    s.m_byColor = 0;
    s.m_temperature = 3350;
    s.m_preset = "Halogen";
    s.m_automaticIntensity = 0;
    s.m_intensity = 42.5;
    s.m_intensityUnits = 7;
    s.m_useSkyType = 1;
    s.m_cloudiness = 0.25;
    s.m_pressure = 990;
    s.m_alpha = 1.5;
    s.m_aod = 0.3;
    return s;
}

// Compares the fields that a record of the given version holds. The versions are cumulative: 1
// ends with m_end, 2 adds the two sun colour fields and 3 adds everything below them. Pass 3 to
// compare the whole list. A new record field needs its check behind the matching version test.
void ExpectSameSun(const SunLightRenderProperties& a, const SunLightRenderProperties& b,
                   int version) {
    EXPECT_EQ(a.m_isOn, b.m_isOn);
    EXPECT_EQ(a.m_city, b.m_city);
    EXPECT_EQ(a.m_latitude, b.m_latitude);
    EXPECT_EQ(a.m_longitude, b.m_longitude);
    EXPECT_EQ(a.m_drawCompass, b.m_drawCompass);
    EXPECT_TRUE(a.m_north == b.m_north && a.m_up == b.m_up);
    EXPECT_TRUE(a.m_time == b.m_time);
    EXPECT_EQ(a.m_timeZone, b.m_timeZone);
    EXPECT_EQ(a.m_useSceneLights, b.m_useSceneLights);
    EXPECT_TRUE(a.m_saved == b.m_saved);
    EXPECT_EQ(a.m_useTimeLine, b.m_useTimeLine);
    EXPECT_TRUE(a.m_end == b.m_end);
    if (version < 2) return;
    EXPECT_EQ(a.m_automaticSunColor, b.m_automaticSunColor);
    EXPECT_EQ(a.m_customSunColor, b.m_customSunColor);
    if (version < 3) return;
    EXPECT_EQ(a.m_byColor, b.m_byColor);
    EXPECT_EQ(a.m_temperature, b.m_temperature);
    EXPECT_EQ(a.m_preset, b.m_preset);
    EXPECT_EQ(a.m_automaticIntensity, b.m_automaticIntensity);
    EXPECT_EQ(a.m_intensity, b.m_intensity);
    EXPECT_EQ(a.m_intensityUnits, b.m_intensityUnits);
    EXPECT_EQ(a.m_useSkyType, b.m_useSkyType);
    EXPECT_EQ(a.m_cloudiness, b.m_cloudiness);
    EXPECT_EQ(a.m_pressure, b.m_pressure);
    EXPECT_EQ(a.m_alpha, b.m_alpha);
    EXPECT_EQ(a.m_aod, b.m_aod);
}

TEST(SunLight, RecordVersionsReadWhatTheyHoldAndLeaveTheRest) {
    const SunLightRenderProperties odd = OddSun();
    const SunLightRenderProperties defaults;
    // Mode 1 is the text form and mode 2 the binary form.
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        SunLightRenderProperties back;
        const Trip t = RoundTrip(
            mode, [&](long h) { odd.Write(h, mode); }, [&](long h) { return back.Read(h, mode); });
        EXPECT_EQ(t.result, 101);
        EXPECT_TRUE(t.atEnd);
        ExpectSameSun(back, odd, 3);
    }
    // Older records (binary): the fields they do not hold keep their values; newer ones and 0
    // are refused with nothing changed.
    for (short version : {1, 2, 0, 4}) {
        SCOPED_TRACE(version);
        SunLightRenderProperties back;
        std::map<short, short> calls;
        // Reading a sun record calls this global hook. A hook that does nothing is installed for
        // the trip and taken out afterwards, so later tests don't inherit it.
        RENPROPS_SetMenuCheck([](short, short item, short on) { (void)item, (void)on; });
        // A full version 3 record is written and then relabelled. For versions 1 and 2 the reader
        // stops before the fields it doesn't expect, which leaves bytes in front of the marker, so
        // atEnd is not checked here.
        const Trip t = RoundTrip(
            2, [&](long h) { odd.Write(h, 2); }, [&](long h) { return back.Read(h, 2); },
            SetVersion(version));
        RENPROPS_SetMenuCheck(nullptr);
        if (version == 0 || version == 4) {
            EXPECT_EQ(t.result, 100);
            ExpectSameSun(back, defaults, 3);
            continue;
        }
        EXPECT_EQ(t.result, 101);
        ExpectSameSun(back, odd, version);
        // These three belong to version 3, so after a version 1 or 2 record they must still have
        // their constructed values, although the relabelled bytes contain others.
        EXPECT_EQ(back.m_byColor, defaults.m_byColor);
        EXPECT_EQ(back.m_intensity, defaults.m_intensity);
        EXPECT_EQ(back.m_pressure, defaults.m_pressure);
        if (version == 1) {
            EXPECT_EQ(back.m_customSunColor, defaults.m_customSunColor);
        }
    }
}

TEST(SunLight, ReadingTheRecordSetsTheMenuCheckMark) {
    // Static, so that the hook's lambda can reach it without a capture. It is cleared first
    // because a static keeps its contents when the test is run repeatedly in one process.
    static std::vector<std::pair<short, short>> marks;
    marks.clear();
    RENPROPS_SetMenuCheck([](short menu, short item, short on) {
        EXPECT_EQ(menu, 139);
        marks.push_back({item, on});
    });
    SunLightRenderProperties on = OddSun(), back;
    RoundTrip(
        2, [&](long h) { on.Write(h, 2); }, [&](long h) { return back.Read(h, 2); });
    RENPROPS_SetMenuCheck(nullptr);
    // One entry for the whole trip: reading reports the state once and writing doesn't report it
    // at all.
    ASSERT_EQ(marks.size(), 1u);
    // The second number is the record's own flag, since OddSun has m_isOn set to 1.
    EXPECT_EQ(marks[0], std::make_pair(short(13), short(1)));
}

// IncreaseTime adds m_timeStep seconds to m_time. The table crosses the borders where such a sum
// has to carry: month, leap day, year, and backwards from midnight on 1 March to the last second
// of February.
TEST(SunLight, TimeStepsInPlainCalendarArithmetic) {
    struct Case {
        const char* what;
        SunDateTime from;
        int32_t step;
        SunDateTime to;
    };
    // 2000 is divisible by 400 and has a 29 February. 1900 is divisible by 100 but not by 400, so
    // an hour after 23:00 on the 28th is already 1 March.
    const Case cases[] = {
        {"past the month's end", {2001, 1, 31, 12, 0, 0}, 86400, {2001, 2, 1, 12, 0, 0}},
        {"into a leap day", {2000, 2, 28, 23, 0, 0}, 3600, {2000, 2, 29, 0, 0, 0}},
        {"no leap day in 1900", {1900, 2, 28, 23, 0, 0}, 3600, {1900, 3, 1, 0, 0, 0}},
        {"past the year's end", {1999, 12, 31, 23, 59, 59}, 1, {2000, 1, 1, 0, 0, 0}},
        // Where many machines' clocks skip or repeat an hour, the drawing's time does not.
        {"a spring-forward night", {2021, 3, 28, 1, 30, 0}, 3600, {2021, 3, 28, 2, 30, 0}},
        {"a fall-back night", {2021, 10, 31, 2, 30, 0}, 3600, {2021, 10, 31, 3, 30, 0}},
        {"backwards", {2021, 3, 1, 0, 0, 0}, -1, {2021, 2, 28, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SunLightRenderProperties s;
        s.m_time = c.from;
        s.m_timeStep = c.step;
        s.IncreaseTime();
        EXPECT_TRUE(s.m_time == c.to)
            << s.m_time.year << "-" << s.m_time.month << "-" << s.m_time.day << " " << s.m_time.hour
            << ":" << s.m_time.minute << ":" << s.m_time.second;
    }
    // A month out of range carries into the year.
    EXPECT_EQ(SUN_CalendarSeconds({2000, 13, 1, 0, 0, 0}),
              SUN_CalendarSeconds({2001, 1, 1, 0, 0, 0}));
    // Calendar seconds count from the start of 1970, and months are numbered from 1.
    EXPECT_EQ(SUN_CalendarSeconds({1970, 1, 1, 0, 0, 0}), 0);
}

TEST(SunLight, ATimeLineOfFourStepsReachesItsEndAndComesBack) {
    SunLightRenderProperties s;
    s.m_time = {2000, 6, 1, 6, 0, 0};
    s.m_end = {2000, 6, 1, 18, 0, 0};
    s.GenerateIncreaseTime(4);
    // From 6:00 to 18:00 is 43200 seconds, and divided over 4 steps that gives 10800, or three
    // hours.
    EXPECT_EQ(s.m_timeStep, 10800);
    for (int i = 0; i < 4; ++i)
        s.IncreaseTime();
    EXPECT_TRUE(s.m_time == s.m_end);
    // Goes back to the time the line started from, undoing all four steps at once rather than the
    // last one.
    s.RestoreBackup();
    EXPECT_TRUE((s.m_time == SunDateTime{2000, 6, 1, 6, 0, 0}));
    // No steps asked: no step, rather than a division by zero.
    for (int32_t n : {0, -3}) {
        s.GenerateIncreaseTime(n);
        EXPECT_EQ(s.m_timeStep, 0) << n;
        s.IncreaseTime();
        EXPECT_TRUE((s.m_time == SunDateTime{2000, 6, 1, 6, 0, 0}));
    }
    // Truncated toward zero, backwards too.
    s.m_end = {2000, 6, 1, 5, 59, 59};
    // The end now lies one second before the time, and -1 / 2 truncates to 0. Rounding down would
    // give -1 and run the sun backwards past its end.
    s.GenerateIncreaseTime(2);
    EXPECT_EQ(s.m_timeStep, 0);
    s.m_end = {2000, 6, 1, 5, 59, 57};
    // Three seconds back over two steps: -3 / 2 gives -1, where rounding down would give -2.
    s.GenerateIncreaseTime(2);
    EXPECT_EQ(s.m_timeStep, -1);
}

TEST(SunLight, TheIniFormKeepsItsKeysAndDefaultsWhatIsMissing) {
    ScratchDir dir("sunini_");
    const std::string path = dir.Path() + "sun.ini";
    {
        // The inner block ends this object's life before the same path is opened again below, so
        // Load works from what reached the disk.
        IniFile ini(path, true);
        OddSun().Save(ini, "Sun");
    }
    IniFile ini(path, false);
    SunLightRenderProperties back;
    back.Load(ini, "Sun");
    SunLightRenderProperties odd = OddSun();
    // No keys for these.
    back.m_saved = odd.m_saved;
    back.m_automaticIntensity = odd.m_automaticIntensity;
    ExpectSameSun(back, odd, 3);
    EXPECT_TRUE(back.m_north == Pt3D(1, 0, 0)) << "north and up stay apart";
    EXPECT_TRUE(back.m_up == Pt3D(0, -1, 0));

    SunLightRenderProperties empty;
    // A value of its own, so that Load leaving north alone can be told from Load setting a
    // default.
    empty.m_north = Pt3D(0.5, 0.5, 0);
    empty.Load(ini, "Nothing");
    EXPECT_EQ(empty.m_drawCompass, 0);
    EXPECT_EQ(empty.m_useSceneLights, 1);
    EXPECT_EQ(empty.m_temperature, 5800);
    EXPECT_EQ(empty.m_preset, "Custom");
    EXPECT_EQ(empty.m_alpha, 0);
    EXPECT_EQ(empty.m_pressure, 1013);
    // A missing date is read as zeros, and month 0 is not a calendar month. Code that loads such a
    // section shouldn't expect a valid time from it.
    EXPECT_EQ(empty.m_time.month, 0);
    EXPECT_TRUE(empty.m_north == Pt3D(0.5, 0.5, 0)) << "unchanged when missing";
}

// The oracle: PyEphem's sun without refraction (pressure 0) at a thousand places and times.
TEST(SunLight, ThePositionAgreesWithAnEphemeris) {
    if (std::system("/usr/bin/python3 -c 'import ephem' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ephem is not installed";
    // The fixed seed repeats the same cases on each run. Days stop at 28 so that every month
    // accepts them. Latitude and longitude are passed as strings because ephem reads strings as
    // degrees and floats as radians. Subtracting the zone turns local time into UTC. Altitudes
    // above 80 degrees are dropped: near the zenith a tiny difference in position becomes a large
    // one in azimuth.
    const char* script = R"(
import ephem, random, math
random.seed(20270101)
n = 0
while n < 1000:
    lat = random.uniform(-66, 66); lon = random.uniform(-180, 180)
    zone = random.randint(-11, 12)
    y = random.randint(1950, 2049); mo = random.randint(1, 12); d = random.randint(1, 28)
    h = random.randint(0, 23); mi = random.randint(0, 59); s = random.randint(0, 59)
    o = ephem.Observer(); o.lat = str(lat); o.lon = str(lon); o.pressure = 0; o.elevation = 0
    o.date = ephem.Date((y, mo, d, h, mi, s)) - zone * ephem.hour
    sun = ephem.Sun(o)
    alt = math.degrees(sun.alt); az = math.degrees(sun.az)
    if -1 <= alt <= 80:
        print(lat, lon, zone, y, mo, d, h, mi, s, alt, az); n += 1
)";
    ScratchDir dir("sunoracle_");
    const std::string py = dir.Path() + "oracle.py", out = dir.Path() + "cases.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the script.
    std::ofstream(py) << script;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + py + " > " + out).c_str()), 0);
    std::ifstream in(out);
    int n = 0;
    // The largest deviations are written to the test report as properties. They aren't checked
    // themselves, but they show how much of the tolerance is used.
    double worstAlt = 0, worstAz = 0;
    double lat, lon, alt, az;
    int zone;
    SunDateTime t;
    // Stops at the first row that doesn't parse as well as at the end of the file, which is why
    // the number of rows is checked after the loop.
    while (in >> lat >> lon >> zone >> t.year >> t.month >> t.day >> t.hour >> t.minute >>
           t.second >> alt >> az) {
        double a = 0, z = 0;
        SUN_Position(lat, lon, t, zone, &a, &z);
        double dz = std::fabs(z - az);
        // Azimuth wraps at 360 degrees. For 359.95 against 0.03 the plain difference is 359.92,
        // and the shorter way round is 0.08, which is within the limit.
        dz = std::min(dz, 360 - dz);
        worstAlt = std::max(worstAlt, std::fabs(a - alt));
        worstAz = std::max(worstAz, dz);
        EXPECT_NEAR(a, alt, 0.05) << lat << " " << lon << " " << t.year << "-" << t.month;
        EXPECT_LE(dz, 0.1) << lat << " " << lon << " " << t.year << "-" << t.month;
        ++n;
    }
    // Without this, an empty or cut-off case file would pass with few comparisons or none.
    EXPECT_EQ(n, 1000);
    RecordProperty("worst_altitude", std::to_string(worstAlt));
    RecordProperty("worst_azimuth", std::to_string(worstAz));
}

TEST(SunLight, TheClearSkyIrradianceRisesWithTheSunAndNothingBelowTheHorizon) {
    // The bounds follow from the formula below. At 90 degrees the air mass is 1, giving 1353 x 0.7
    // = 947. At 30 degrees it is about 2, 2^0.678 is about 1.6, and 1353 x 0.7^1.6 comes to about
    // 765.
    struct Case {
        double altitude, low, high;
    };
    // Meinel's attenuation over Kasten and Young's air mass: 1353 x 0.7^(AM^0.678).
    for (Case c : {Case{-5, 0, 0}, Case{0, 0, 0}, Case{90, 946, 948}, Case{30, 760, 770},
                   Case{5, 235, 245}}) {
        // Starts below zero, so a call that left it unwritten would fail the lower bound, even in
        // the cases that expect 0.
        double w = -1;
        // Either output may be null when the caller wants just the other one. The colour checks
        // below leave out the irradiance.
        SUN_Irradiance(c.altitude, &w, nullptr);
        EXPECT_GE(w, c.low) << c.altitude;
        EXPECT_LE(w, c.high) << c.altitude;
    }
    RGBFloat low, high;
    SUN_Irradiance(2, nullptr, &low);
    SUN_Irradiance(60, nullptr, &high);
    EXPECT_GT(high.blue, low.blue) << "the low sun is redder";
    EXPECT_EQ(low.red, 1.0);
    // 1000 K is below the range, so it must give the same colour as the lowest temperature, 1700
    // K.
    const RGBFloat candle = SUN_TemperatureColor(1000), least = SUN_TemperatureColor(1700);
    EXPECT_EQ(candle.green, least.green) << "nothing below 1700 K";
}

TEST(SunLight, TheSunShaderTakesTheColourAsAsked) {
    SunLightRenderProperties s;
    s.m_latitude = 48;
    s.m_time = {2020, 6, 21, 12, 0, 0};
    // With the automatic colour off and m_byColor on, the custom colour is the one that reaches
    // the shader, rather than the temperature or the sun's altitude.
    s.m_automaticSunColor = 0;
    s.m_byColor = 1;
    s.m_customSunColor = RGB8(0, 0, 0);
    kvoShaderLight* sun = nullptr;
    // A null second argument means no tone shader is wanted. The sun shader comes back through the
    // first one and belongs to the caller, hence the delete at the end.
    s.CreateSunAndToneShader(&sun, nullptr);
    ASSERT_NE(sun, nullptr);
    RGBFloat c;
    ASSERT_TRUE(sun->GetArg("colour", c));
    EXPECT_NEAR(c.red, 1e-6, 1e-7) << "black is sent as almost black";
    // Set to the opposite of the expected value, so the check below passes only if GetBool really
    // wrote something.
    short shadows = 0;
    EXPECT_TRUE(sun->GetBool("shadows", shadows));
    EXPECT_EQ(shadows, 1);
    delete sun;
}

// With the sky type on, the sun's automatic intensity follows the sky: clouds, haze and dense
// air take light away, thin air gives some back; with it off the sky's values do nothing.
TEST(SunLight, TheSkyTypeDimsOrBrightensTheAutomaticSun) {
    // Builds a fresh sun for midsummer noon at latitude 48 and returns the intensity its shader
    // was given. Place and time are the same for each call, so differences between results come
    // from the sky arguments alone.
    auto intensity = [](bool useSky, double cloudiness, double pressure, double aod) {
        SunLightRenderProperties s;
        s.m_latitude = 48;
        s.m_time = {2020, 6, 21, 12, 0, 0};
        s.m_useSkyType = useSky ? 1 : 0;
        s.m_cloudiness = cloudiness, s.m_pressure = pressure, s.m_aod = aod;
        kvoShaderLight* sun = nullptr;
        s.CreateSunAndToneShader(&sun, nullptr);
        float v = 0;
        // The null test comes first so that a missing shader fails the expectation instead of
        // crashing. The delete below is harmless on null.
        EXPECT_TRUE(sun && sun->GetArg("intensity", v));
        delete sun;
        return double(v);
    };
    // The reference for the table below: no clouds, pressure 1013 and no haze. Each case there
    // changes one of the three.
    const double clear = intensity(true, 0, 1013, 0);
    EXPECT_EQ(intensity(false, 1, 500, 2), intensity(false, 0, 1013, 0)) << "the sky is off";
    struct Case {
        const char* what;
        double cloudiness, pressure, aod;
        bool brighter;
    } const cases[] = {
        {"overcast", 1, 1013, 0, false},
        {"half cloudy", 0.5, 1013, 0, false},
        {"hazy", 0, 1013, 0.5, false},
        {"dense air", 0, 1100, 0, false},
        {"a mountain's thin air", 0, 700, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double v = intensity(true, c.cloudiness, c.pressure, c.aod);
        // Even a fully overcast sky has to leave some light.
        EXPECT_GT(v, 0);
        if (c.brighter)
            EXPECT_GT(v, clear);
        else
            EXPECT_LT(v, clear);
    }
    double overcast = 0, none = 0;
    // The two skies differ in their first member, 1 for full cloud and 0 for none. Everything else
    // cancels in the ratio below.
    const SunSky sky{1, 1013, 1.14, 0}, clearSky{0, 1013, 1.14, 0};
    SUN_Irradiance(60, &overcast, nullptr, &sky);
    SUN_Irradiance(60, &none, nullptr, &clearSky);
    EXPECT_NEAR(overcast / none, 0.25, 1e-9) << "an overcast sky keeps a quarter of the beam";
}

// One wire record to read. The last three flags say which groups of fields the record holds: where
// a flag is false, the reader must leave the default in place.
struct WireCase {
    const char* what;
    // The version number patched into the record's first two bytes.
    short version;
    // Sets the global Fix_805_806 for the read. It matters because two kinds of version 2 record
    // exist, and the version number alone doesn't tell them apart.
    bool build805;
    bool isOn, edges, weight;
};

TEST(Wireframe, RecordVersionsAndTheTwoBuildsThatWroteTheFlagEarly) {
    WireframeGeometryRenderProperties odd;
    odd.m_isOn = 1;
    odd.m_wireframeIsOn = 0;
    odd.m_useCommonLineWeight = 1;
    odd.m_commonLineWeight = 2.5f;
    odd.m_commonLineColour = RGB8(1, 2, 3);
    odd.m_shadowCast = 1;
    odd.m_edgesIsOn = 0;
    odd.m_edgesColour = RGB8(4, 5, 6);
    odd.m_visibleEdges = 0;
    odd.m_silhouetteEdges = 1;
    odd.m_hiddenEdges = 1;
    odd.m_edgesLineWeight = 3.5f;
    // The reference for fields that an older record lacks.
    const WireframeGeometryRenderProperties def;
    // A record is written with version 4; older ones are the same bytes with their own version
    // and without the fields they lack. Bytes: is-on at 2, the edge fields after the shadows.
    auto older = [](short version, bool withIsOn) {
        return [=](std::string& b) {
            SetVersion(version)(b);
            // Edge fields (3 + 3 + 3 bytes) and the float weight (4) out.
            const size_t afterShadows = 2 + 1 + 1 + 1 + 4 + 1 + 3 + 1 + 1;
            // The cuts go from the back to the front: weight at 22, edge fields at 15, then the
            // is-on flag at 2. In any other order an earlier cut would shift the offsets of the
            // later ones.
            if (version < 4) b.erase(afterShadows + 1 + 3 + 3, 4);
            if (version < 2) b.erase(afterShadows, 1 + 3 + 3);
            if (!withIsOn) b.erase(2, 1);
        };
    };
    const WireCase cases[] = {
        {"version 4", 4, false, true, true, true},
        {"version 3", 3, false, true, true, false},
        {"version 2", 2, false, false, true, false},
        {"version 2 of build 8.05", 2, true, true, true, false},
        {"version 1", 1, false, false, false, false},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A global that the reader consults, so it is set just for this trip. Left on, it would
        // make the reader expect an is-on flag in ordinary version 2 records.
        Fix_805_806 = c.build805;
        WireframeGeometryRenderProperties back;
        const Trip t = RoundTrip(
            2, [&](long h) { odd.Write(h, 2); }, [&](long h) { return back.Read(h, 2); },
            older(c.version, c.version >= 3 || c.build805));
        Fix_805_806 = false;
        EXPECT_EQ(t.result, 101);
        EXPECT_TRUE(t.atEnd);
        // These three fields are in the record from version 1 on, and they sit behind the is-on
        // flag. If the reader wrongly took or skipped that byte, they would shift and fail.
        EXPECT_EQ(back.m_wireframeIsOn, 0);
        EXPECT_EQ(back.m_commonLineWeight, 2.5f);
        EXPECT_EQ(back.m_shadowCast, 1);
        // Where the record has no flag the default must survive, and the same pattern holds for
        // the three checks below.
        EXPECT_EQ(back.m_isOn, c.isOn ? 1 : def.m_isOn);
        EXPECT_EQ(back.m_edgesColour, c.edges ? RGB8(4, 5, 6) : def.m_edgesColour);
        EXPECT_EQ(back.m_hiddenEdges, c.edges ? 1 : def.m_hiddenEdges);
        EXPECT_EQ(back.m_edgesLineWeight, c.weight ? 3.5f : def.m_edgesLineWeight);
    }
    // The text form too, and the ini form.
    WireframeGeometryRenderProperties text;
    EXPECT_EQ(RoundTrip(
                  1, [&](long h) { odd.Write(h, 1); }, [&](long h) { return text.Read(h, 1); })
                  .result,
              101);
    EXPECT_EQ(text.m_edgesLineWeight, 3.5f);
    ScratchDir dir("wireini_");
    // The same IniFile object serves for saving and loading here, so nothing is reopened from
    // disk.
    IniFile ini(dir.Path() + "w.ini", false);
    odd.Save(ini, "Wire");
    WireframeGeometryRenderProperties loaded;
    loaded.Load(ini, "Wire");
    EXPECT_EQ(loaded.m_silhouetteEdges, 1);
    EXPECT_EQ(loaded.m_edgesColour, RGB8(4, 5, 6));
    EXPECT_EQ(loaded.m_commonLineWeight, 2.5f);
    WireframeGeometryRenderProperties none;
    // Preset to an unusual colour to show that Load doesn't touch colours whose keys are missing,
    // though it does reset the flags and the line weight.
    none.m_edgesColour = RGB8(9, 9, 9);
    none.Load(ini, "Missing");
    EXPECT_EQ(none.m_wireframeIsOn, 0) << "every flag false when missing";
    EXPECT_EQ(none.m_edgesLineWeight, 1.0f);
    EXPECT_EQ(none.m_edgesColour, RGB8(9, 9, 9)) << "colours unchanged";
}

TEST(EnvironmentMap, RecordKeepsOnlyNamesAndAVersionOneKeepsAuto) {
    kvoLwEnvMap m;
    m.m_isOn = 1;
    m.m_type = kvoLwEnvMap::FIXED_CROSS;
    // A path with directories in front. After the trip just the file name may be left, so a
    // drawing can't point outside the places where images are looked up by name.
    m.m_images[0] = "../../etc/sky.png";
    m.m_images[5] = "six.jpg";
    m.m_centre = Pt3D(1, 2, 3);
    m.m_size = 4;
    m.m_auto = 0;
    for (char mode : {char(1), char(2)}) {
        kvoLwEnvMap back;
        const Trip t = RoundTrip(
            mode, [&](long h) { m.Write(h, mode); }, [&](long h) { return back.Read(h, mode); });
        EXPECT_EQ(t.result, 101);
        EXPECT_TRUE(t.atEnd);
        EXPECT_EQ(back.m_images[0], "sky.png") << "only the name after the last slash";
        EXPECT_EQ(back.m_images[5], "six.jpg");
        EXPECT_EQ(back.m_type, kvoLwEnvMap::FIXED_CROSS);
        EXPECT_TRUE(back.m_centre == Pt3D(1, 2, 3));
        EXPECT_EQ(back.m_size, 4);
        EXPECT_EQ(back.m_auto, 0);
    }
    kvoLwEnvMap old;
    const Trip t = RoundTrip(
        2, [&](long h) { m.Write(h, 2); }, [&](long h) { return old.Read(h, 2); },
        [](std::string& b) {
            SetVersion(1)(b);
            // The marker takes the last four bytes, so the record's own last byte is at size - 5.
            b.erase(b.size() - 5, 1); // the auto flag, before the end marker
        });
    EXPECT_EQ(t.result, 101);
    EXPECT_TRUE(t.atEnd);
    // The record came from a map with m_auto 0, so a 1 here can only be the value the map was
    // constructed with.
    EXPECT_EQ(old.m_auto, 1) << "keeps its value";
    kvoLwEnvMap bad;
    EXPECT_EQ(RoundTrip(
                  2, [&](long h) { m.Write(h, 2); }, [&](long h) { return bad.Read(h, 2); },
                  SetVersion(3))
                  .result,
              100);
    // The bytes say the map is on, so a 0 shows that the refused record changed nothing here.
    EXPECT_EQ(bad.m_isOn, 0);
}

TEST(EnvironmentMap, TheIniSectionByType) {
    ScratchDir dir("envini_");
    IniFile ini(dir.Path() + "e.ini", false);
    kvoLwEnvMap none;
    EXPECT_EQ(none.LoadEnvMapArgsIni(ini), 0) << "no section";

    kvoLwEnvMap cross;
    cross.m_type = kvoLwEnvMap::FIXED_CROSS;
    cross.m_images[0] = "c.png";
    cross.m_centre = Pt3D(5, 6, 7);
    cross.m_size = 9;
    EXPECT_EQ(cross.StoreEnvMapArgsIni(ini), 1);
    kvoLwEnvMap back;
    EXPECT_EQ(back.LoadEnvMapArgsIni(ini), 1);
    EXPECT_EQ(back.m_type, kvoLwEnvMap::FIXED_CROSS);
    EXPECT_EQ(back.m_images[0], "c.png");
    EXPECT_TRUE(back.m_centre == Pt3D(5, 6, 7));
    EXPECT_EQ(back.m_size, 9);

    kvoLwEnvMap cube;
    for (int i = 0; i < 6; ++i)
        cube.m_images[i] = "f" + std::to_string(i) + ".png";
    // The section still holds the cross with its centre and size. A cube writes neither, so
    // leftovers of the cross would show up as keys that don't belong to it.
    cube.StoreEnvMapArgsIni(ini);
    // The lambda runs at once, and only if the section exists. It reports whether a size key is
    // still there, using the empty string as the answer for a missing key.
    EXPECT_FALSE(ini.LookupSection("EnvironmentMap") && [&] {
        char v[8] = "";
        ini.GetStr("EnvironmentMap", "size", "", v, sizeof v);
        return *v != 0;
    }()) << "the section was emptied first";
    kvoLwEnvMap placed;
    // Set before loading, because the point is that a cube section leaves these two alone.
    placed.m_centre = Pt3D(1, 1, 1);
    placed.m_size = 3;
    placed.LoadEnvMapArgsIni(ini);
    EXPECT_EQ(placed.m_type, kvoLwEnvMap::CUBE);
    EXPECT_EQ(placed.m_images[5], "f5.png");
    EXPECT_TRUE(placed.m_centre == Pt3D(1, 1, 1)) << "a cube keeps centre and size";
    EXPECT_EQ(placed.m_size, 3);

    struct Case {
        const char* type;
        short expect;
    };
    // Type names are matched exactly: "Sphere" with a capital is not the sphere type and ends as
    // ANGULAR.
    for (Case c : {Case{"Sphere", kvoLwEnvMap::ANGULAR}, Case{nullptr, kvoLwEnvMap::CROSS},
                   Case{"latlong", kvoLwEnvMap::LATLONG}}) {
        SCOPED_TRACE(c.type ? c.type : "(none)");
        // Emptied for each case. Otherwise the type stored for "Sphere" would still be there when
        // the case without a type is loaded.
        ini.PurgeSection("EnvironmentMap");
        ini.PutStr("EnvironmentMap", "image1", "x.png");
        if (c.type) ini.PutStr("EnvironmentMap", "type", c.type);
        kvoLwEnvMap m;
        // Starts as ANGULAR, so the CROSS for a missing type is shown to be set by Load and not
        // simply left over.
        m.m_type = kvoLwEnvMap::ANGULAR;
        EXPECT_EQ(m.LoadEnvMapArgsIni(ini), 1);
        EXPECT_EQ(m.m_type, c.expect) << "case counts; a missing type is a cross";
    }
}

TEST(EnvironmentMap, ImagesUpTo4096OnASideWillDo) {
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    ScratchDir dir("envsize_");
    struct Case {
        int w, h;
        bool fits;
    };
    // The limit is inclusive and holds for each side separately: 4097 x 10 has few pixels but is
    // still too wide.
    for (Case c : {Case{4096, 4096, true}, Case{4097, 10, false}, Case{10, 4097, false}}) {
        const std::string path =
            dir.Path() + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        ASSERT_EQ(std::system(("convert -size " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                               " xc:navy " + path)
                                  .c_str()),
                  0);
        kvoRenderImage image(path.c_str());
        // Asserted first, since the size of an image that didn't load would tell nothing about the
        // limit.
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(kvoLwEnvMap::CheckEnvMapSize(image), c.fits) << c.w << "x" << c.h;
    }
}

// A drawing with one point entity and the reader for model render properties registered. The point
// lets tests see whether reading went on past a render properties record.
class ModelRenderProps : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        MODELRENPROPS_RegisterReader();
        Add<TestPoint>();
    }
    void TearDown() override {
        // The registration is global, so it is withdrawn here for the sake of tests that don't use
        // this fixture.
        NATIVE_SetEntityMaker(ENT_MODELRENDERPROPS, nullptr);
        NativeTest::TearDown();
    }
    // Returns a default RGB8 when there is no background or it has no "colour" argument, so a
    // missing background shows up as a failed comparison and not as a crash.
    static RGB8 PlainColour(kvoShaderBGround* bg) {
        RGB8 c;
        if (bg) bg->GetArg("colour", c);
        return c;
    }
    // Counts type 35 records that were kept as raw generic entities because their reader refused
    // them. Zero means the settings were really understood.
    int Raw35() const {
        int n = 0;
        for (EntData* e : Entities())
            if (auto* g = dynamic_cast<GenericClass*>(e); g && g->m_sourceType == 35) ++n;
        return n;
    }
    // A model with every setting off its default.
    kvoModelRenderProps* Dressed() {
        // With 1 the drawing's model is made if there is none. With 0 the call just looks and may
        // return null.
        kvoModelRenderProps* m = _FindModelRenProps(1);
        auto* bg = new kvoShaderBGround("plain");
        bg->SetArg("colour", RGB8(10, 20, 30));
        m->SetBackground(bg);
        m->GetForeground(1);
        // The Get forms make the part when it is absent. The accessors without Get, such as
        // LwEnvMap() and SunLight(), return what is there, null included, so the tests check with
        // those.
        kvoLwEnvMap* env = m->GetLwEnvMap();
        env->m_type = kvoLwEnvMap::SPHERE;
        env->m_images[0] = "sky.png";
        env->m_auto = 0;
        m->GetLwEnvMapRefl()->SetArg("ambient factor", 0.5);
        *m->GetSunLightRenderProperties() = OddSun();
        m->GetWireframeGeometryRenderProperties()->m_edgesLineWeight = 2.0f;
        m->m_backdrop = 1;
        return m;
    }
};

TEST_F(ModelRenderProps, EverySettingSurvivesBothFormsAndASecondSaveIsTheSame) {
    Dressed();
    // The second pass saves the drawing that the first pass opened. The text file therefore holds
    // settings that have already been through the binary form, and both forms are tested in a
    // chain.
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        const std::string name = std::string("m") + char('0' + mode) + ".vq3";
        const std::string first = Save(name, mode);
        // Clears the drawing first, so that what is found after Open comes from the file.
        NewDocument();
        ASSERT_EQ(Open(name, mode), 1) << NATIVE_LastReadReport();
        EXPECT_EQ(Raw35(), 0);
        kvoModelRenderProps* m = _FindModelRenProps(0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(PlainColour(m->Background()), RGB8(10, 20, 30));
        ASSERT_NE(m->Foreground(), nullptr);
        ASSERT_NE(m->LwEnvMap(), nullptr);
        EXPECT_EQ(m->LwEnvMap()->m_type, kvoLwEnvMap::SPHERE);
        EXPECT_EQ(m->LwEnvMap()->m_images[0], "sky.png");
        EXPECT_EQ(m->LwEnvMap()->m_auto, 0);
        ASSERT_NE(m->LwEnvMapRefl(), nullptr);
        double ambient = 0;
        EXPECT_TRUE(m->LwEnvMapRefl()->GetArg("ambient factor", ambient));
        EXPECT_NEAR(ambient, 0.5, 1e-9);
        ASSERT_NE(m->SunLight(), nullptr);
        ExpectSameSun(*m->SunLight(), OddSun(), 3);
        ASSERT_NE(m->Wireframe(), nullptr);
        EXPECT_EQ(m->Wireframe()->m_edgesLineWeight, 2.0f);
        EXPECT_EQ(m->m_backdrop, 1);
        const std::string again = Save("again.vq3", mode);
        // Saving what was read must give the same content as the first save, which also catches
        // changes in fields not listed above.
        EXPECT_EQ(Body(again, mode), Body(first, mode));
    }
}

// A copy of render properties is plain render properties (type 34) with the base fields,
// whichever kind it is copied from; the drawing's settings are not copied with it.
TEST_F(ModelRenderProps, ACopyIsPlainRenderProperties) {
    kvoModelRenderProps* model = Dressed();
    kvoRenderProps plain(nullptr, 3);
    plain.m_backdrop = 1;
    for (kvoRenderProps* from : {static_cast<kvoRenderProps*>(model), &plain}) {
        SCOPED_TRACE(int(from->m_flags.type));
        // Copy hands back a new entity that the caller owns.
        std::unique_ptr<EntData> copy(from->Copy(Matrix4()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->m_flags.type, ENT_RENDERPROPS);
        EXPECT_EQ(copy->m_flags.subtype, 0);
        auto* props = dynamic_cast<kvoRenderProps*>(copy.get());
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(dynamic_cast<kvoModelRenderProps*>(copy.get()), nullptr);
        EXPECT_EQ(props->m_backdrop, 1);
        // The copy is not yet part of a drawing, so it has no entity id.
        EXPECT_EQ(props->m_flags.entityId, 0);
    }
}

TEST_F(ModelRenderProps, TheModelPartFollowsTheFileVersion) {
    kvoModelRenderProps* m = Dressed();
    struct Case {
        short flavour, body, model;
    };
    // Flavours 7 and 8 carry model version 1, with background and foreground. Flavours 9 and 10
    // carry version 3, which adds the sun, environment map and wireframe.
    for (Case c : {Case{7, 2, 1}, Case{8, 4, 1}, Case{9, 6, 3}, Case{10, 6, 3}}) {
        SCOPED_TRACE(c.flavour);
        EXPECT_EQ(MODELRENPROPS_ModelVersion(c.flavour), c.model);
        for (char mode : {char(1), char(2)}) {
            kvoModelRenderProps back;
            const Trip t = RoundTrip(
                mode, [&](long h) { m->WriteOther(h, mode, c.flavour); },
                [&](long h) { return back.ReadOther(h, mode); });
            EXPECT_EQ(t.result, ENT_READ_KEEP);
            EXPECT_TRUE(t.atEnd);
            EXPECT_EQ(PlainColour(back.Background()), RGB8(10, 20, 30));
            EXPECT_NE(back.Foreground(), nullptr);
            EXPECT_EQ(back.SunLight() != nullptr, c.model == 3) << "no sun before model 3";
            EXPECT_EQ(back.LwEnvMap() != nullptr, c.model == 3);
            EXPECT_EQ(back.Wireframe() != nullptr, c.model == 3);
        }
        // The byte pattern below starts with body version 6, which the table gives for flavours 9
        // and 10.
        if (c.flavour < 9) continue;
        // The whole drawing: the model version follows the body in the file.
        const std::string bytes = Save("v.vq3", 2, c.flavour);
        // Body version 6 (2 bytes), face id -1 (4), five flags and a null material (4) make 15
        // bytes. The length must be given because the pattern contains zero bytes, at which a
        // plain C string would end.
        const std::string head = std::string("\0\x06\xff\xff\xff\xff\0\x01\x01\0\x01\0\0\0\0", 15);
        const size_t at = bytes.find(head);
        ASSERT_NE(at, std::string::npos);
        // The model version is a short at offset 15, high byte first, so its value sits at 16.
        EXPECT_EQ(Byte(bytes, at + 16), 3);
    }
}

// With QM_UPDATE_GOLDEN=1 the records of a dressed model become the seeds of its fuzzer: byte 0
// the form and the file version, then the record.
TEST_F(ModelRenderProps, SeedsWrittenOnRequest) {
    if (!std::getenv("QM_UPDATE_GOLDEN")) GTEST_SKIP() << "seeds are written on request";
    kvoModelRenderProps* m = Dressed();
    std::filesystem::create_directories(QM_FUZZ_MODEL_CORPUS);
    for (char mode : {char(1), char(2)})
        for (short level : {short(8), short(10)}) {
            std::FILE* f = std::tmpfile();
            m->WriteOther(FILEIO_Handle(f), mode, level);
            std::fflush(f);
            std::rewind(f);
            // Bit 0 is set for binary and bit 1 for flavour 8, so binary at flavour 8 starts with
            // 3 and text at flavour 10 with 0. Whatever reads the seeds has to decode this byte
            // the same way.
            std::string bytes(1, char((mode == 2 ? 1 : 0) | (level == 8 ? 2 : 0)));
            for (int c; (c = std::getc(f)) != EOF;)
                bytes += char(c);
            std::fclose(f);
            asc_Start = 0;
            Put(std::string(QM_FUZZ_MODEL_CORPUS) + "/dressed" + std::to_string(level) +
                    (mode == 2 ? "_binary" : "_text"),
                bytes);
        }
}

// Old records carried the body in a block of its own of 18 bytes, the rest in a second block.
TEST_F(ModelRenderProps, ARecordInTwoBlocksReads) {
    kvoShaderBGround bg("plain");
    bg.SetArg("colour", RGB8(10, 20, 30));
    std::FILE* f = std::tmpfile();
    const long h = FILEIO_Handle(f);
    // The block size counts itself: 4 for this long, 2 for the version, 4 for the face id, 4 flags
    // and 4 for the material make 18.
    FILEIO_write_long(h, 2, 18);
    FILEIO_write_short(h, 2, 2); // body version 2: no edited flag
    FILEIO_write_long(h, 2, -1); // face id
    // Four flags, as body version 2 lacks one. The last is the backdrop flag, checked at the end.
    for (int i = 0; i < 4; ++i)
        FILEIO_write_char(h, 2, i == 3 ? 1 : 0);
    FILEIO_write_pointer(h, 2, 0); // no material
    // Remembers where the second block starts. Its size isn't known yet and is filled in by
    // FILEIO_SetDataSize once the contents are written.
    const long second = FILEIO_GetDataPos(h, 2);
    FILEIO_write_short(h, 2, 1); // model version 1
    // A pointer of 1 announces that a background shader follows. The 0 after the shader says that
    // there is no foreground.
    FILEIO_write_pointer(h, 2, 1);
    bg.Write(h, 2);
    FILEIO_write_pointer(h, 2, 0);
    FILEIO_SetDataSize(h, 2, second);
    FILEIO_write_long(h, 2, 4711);
    std::fflush(f);
    std::rewind(f);
    kvoModelRenderProps m;
    EXPECT_EQ(m.ReadOther(h, 2), ENT_READ_KEEP);
    EXPECT_EQ(FILEIO_read_long(h, 2), 4711) << "read to the second block's end";
    std::fclose(f);
    EXPECT_EQ(PlainColour(m.Background()), RGB8(10, 20, 30));
    EXPECT_EQ(m.m_backdrop, 1);
    EXPECT_EQ(m.Foreground(), nullptr);
}

TEST_F(ModelRenderProps, ADamagedRecordIsKeptRawAndPassedOver) {
    Dressed();
    const std::string bytes = Save("good.vq3", 2);
    // The model version follows the body: version 6, face id -1, five flags, no material.
    const std::string head =
        std::string("\0\x06\xff\xff\xff\xff\0\x01\x01\0\x01\0\0\0\0\0\x03", 17);
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        const char* what;
        size_t offset;
        char value;
    };
    // Offsets into the saved file. The patched bytes are the low halves of version shorts: the
    // body's at 1 and the model's at 16. The shader's lies beyond the 17 bytes of the pattern,
    // after the four-byte mark that announces the background.
    const Case cases[] = {{"model version 4", at + 16, 4},
                          {"a background shader of version 9", at + 17 + 4 + 2 + 1, 9},
                          {"the body's version 7", at + 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good bytes, so just one byte is damaged at a time.
        std::string damaged = bytes;
        damaged[c.offset] = c.value;
        Put(Path("bad.vq3"), damaged);
        NewDocument();
        ASSERT_EQ(Open("bad.vq3", 2), 1) << NATIVE_LastReadReport();
        EXPECT_EQ(Raw35(), 1);
        EXPECT_EQ(_FindModelRenProps(0), nullptr) << "the raw record is passed over";
        bool point = false;
        // The fixture's point can be found only if the reader got past the bad record without
        // losing its place in the file.
        for (EntData* e : Entities())
            point = point || e->m_flags.type == ENT_POINT;
        EXPECT_TRUE(point) << "the other entities are read";
        // The raw record is written back as it was read, damaged byte included, so opening and
        // saving a drawing doesn't lose settings this reader can't understand.
        EXPECT_EQ(Body(Save("out.vq3", 2), 2), Body(damaged, 2));
    }
}

TEST_F(ModelRenderProps, TheDefaultBackgroundComesFromTheColourPreferences) {
    ASSERT_NE(prefs, nullptr);
    kvoColorPrefsGroup* colours = prefs->m_color;
    // The preferences are global, so the values changed below are remembered here and put back at
    // the end.
    const short gradient = colours->IsGradientEnabled();
    const RGB8 back = colours->GetBackground();
    colours->SetEnableGradient(0);
    colours->SetBackground(RGB8(1, 2, 3));
    kvoModelRenderProps* m = _FindModelRenProps(1);
    // With 0 the call only looks. It must neither build a background nor mark one as the default.
    EXPECT_EQ(RENU_GetBackground(0), nullptr);
    EXPECT_EQ(RENU_GetIsDefaultBackground(), 0) << "nothing asked, nothing marked";
    kvoShaderBGround* made = RENU_GetBackground(1);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "plain");
    EXPECT_EQ(PlainColour(made), RGB8(1, 2, 3));
    EXPECT_EQ(RENU_GetIsDefaultBackground(), 1);
    // The background made above stays in the model. It has to be removed, or the next call would
    // return it instead of building one from the new preferences.
    m->SetBackground(nullptr);
    colours->SetEnableGradient(1);
    colours->SetBackground(RGB8(9, 9, 9), RGB8(0, 0, 90));
    made = RENU_GetBackground(1);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "graduated");
    RGB8 bottom;
    EXPECT_TRUE(made->GetArg("bottom colour", bottom));
    EXPECT_EQ(bottom, RGB8(0, 0, 90));
    colours->SetEnableGradient(gradient);
    colours->SetBackground(back);
    EXPECT_EQ(_FindModelRenProps(1), m) << "one model per drawing";
}

TEST_F(ModelRenderProps, SettersWithUndoGiveTheOldSettingsBack) {
    UndoList list;
    UndoList* saved = undo;
    // The setters record into the global undo list. It points at a local one for this test and
    // must be put back before that one goes out of scope.
    undo = &list;
    Dressed();
    // Opened after Dressed, so the step holds just the two changes below and undoing it leads back
    // to the dressed settings. Both changes share one step, and one undo reverts them together.
    list.InitList("settings", 1);
    auto* bg = new kvoShaderBGround("plain");
    bg->SetArg("colour", RGB8(200, 0, 0));
    EXPECT_EQ(RENU_SetBackground(bg, 1), 1);
    // Null takes the sun out of the model altogether, which undo has to reverse by bringing back
    // the whole set of properties.
    EXPECT_EQ(RENU_SetSunLightRenderProperties(nullptr, 1), 1);
    list.CloseList();
    kvoModelRenderProps* m = _FindModelRenProps(0);
    EXPECT_EQ(PlainColour(m->Background()), RGB8(200, 0, 0));
    EXPECT_EQ(m->SunLight(), nullptr);
    list.PerformUndo(0);
    // The pointer fetched before the undo is still used here and after the redo, as the settings
    // are put back into the same entity.
    EXPECT_EQ(PlainColour(m->Background()), RGB8(10, 20, 30));
    ASSERT_NE(m->SunLight(), nullptr);
    EXPECT_EQ(m->SunLight()->m_latitude, 51.5);
    list.PerformRedo(0);
    EXPECT_EQ(PlainColour(m->Background()), RGB8(200, 0, 0));
    EXPECT_EQ(m->SunLight(), nullptr);
    // A copy owns copies; the sun shader is not copied.
    m->SetSunShader(new kvoShaderLight("sun"));
    kvoModelRenderProps copy(*m);
    // Different pointers with equal colours: the copy has a background of its own, so destroying
    // either object leaves the other intact.
    EXPECT_NE(copy.Background(), m->Background());
    EXPECT_EQ(PlainColour(copy.Background()), RGB8(200, 0, 0));
    EXPECT_EQ(copy.GetSunShader(), nullptr);
    kvoModelRenderProps bare;
    copy = bare;
    EXPECT_EQ(copy.LwEnvMap(), nullptr) << "assignment from one without destroys the target's";
    // Cleared while the global still points at this list, before the old one is put back.
    list.Clear();
    undo = saved;
}

} // namespace

TEST_F(ModelRenderProps, ToneShadersGoToTheEnginesListInOrderAndTheListEmpties) {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(RENU_DestroyToneList(), 0) << "no list yet";
    // These live on the stack and are not owned by the list, so removing them from it must not
    // destroy them.
    kvoShaderTone first("none"), second("none");
    EXPECT_EQ(m->SetToneShader(&first), 0);
    EXPECT_EQ(m->SetToneShader(&second), 0);
    LtShaderReference list = LiToneListGet();
    ASSERT_NE(list, nullptr);
    // The list keeps the order in which the shaders were set. The first one stays at the head and
    // the second is appended, with nothing after it.
    EXPECT_EQ(LiShaderReferenceShader(list), first.GetShPtr());
    ASSERT_NE(LiShaderReferenceNext(list), nullptr);
    EXPECT_EQ(LiShaderReferenceShader(LiShaderReferenceNext(list)), second.GetShPtr());
    EXPECT_EQ(LiShaderReferenceNext(LiShaderReferenceNext(list)), nullptr);
    EXPECT_EQ(m->m_backdrop, 0) << "nothing of it is kept in the entity";
    // Counted while the list still exists, so the comparison below shows whether emptying it took
    // any shaders along.
    const long shaders = LI_LiveShaders();
    EXPECT_EQ(RENU_DestroyToneList(), 0);
    EXPECT_EQ(LiToneListGet(), nullptr);
    EXPECT_EQ(LI_LiveShaders(), shaders) << "the references go, their shaders stay";
    EXPECT_NE(first.GetShPtr(), nullptr);
}
