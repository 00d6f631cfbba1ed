// The city list of the sun light dialog ("cities.ini"), the "Add City" dialog and the sun
// orientation dialog.

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/sunlightdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/filemgr/initable.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <list>
#include <strings.h>

namespace {

constexpr short kSettingsFolder = 2;
constexpr short kCitiesIni = 29;

// The section of the file named name without regard to case, or name itself when none is.
std::string SectionOf(const IniFile& ini, const std::string& name) {
    std::list<std::string> sections;
    ini.GetSections(sections);
    for (const std::string& s : sections)
        if (strcasecmp(s.c_str(), name.c_str()) == 0) return s;
    // Falling back to name lets one lookup serve both uses: a read of a missing section yields the
    // default 0 for each value, and a write creates the section under the name as typed.
    return name;
}

// The shown dialog handed to the test's script; false when no script runs.
bool RunScripted(kvoDialog& d) {
    if (!DLG_SunDialogScriptSlot()) return false;
    // Reason 257 is the event on which the sun and orientation dialogs fill their controls, so it
    // must come before the script, which would otherwise work on empty edits.
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    DLG_SunDialogScriptSlot()(d);
    return true;
}

} // namespace

std::string SUN_CitiesFile() {
    return FILE_BuildIniFile(kSettingsFolder, kCitiesIni);
}

// At most 29 bytes are let through because the city list is read back through 30-byte buffers that
// also hold the terminator. Brackets, the equals sign and the semicolon are refused since they are
// syntax in an ini file. "Oslo" fits; an empty name or one of 30 letters does not.
bool SUN_CityNameFits(const std::string& name) {
    return !name.empty() && name.size() < 30 && name.find_first_of("[]=;") == std::string::npos;
}

// Item 0 is "Custom" and the sections follow in file order, so the city on item i is section i -
// 1. v.city is such an index, which is why a caller has to set the selection again after each
// rebuild.
void kvoSunLightSettingsDlgC::_SetCities() {
    m_city->Reset();
    m_city->AddItem("Custom", 0);
    IniFile ini(SUN_CitiesFile(), false);
    std::list<std::string> sections;
    ini.GetSections(sections);
    for (const std::string& s : sections)
        m_city->AddItem(s.c_str(), 0);
}

// Looks the city up in the file and puts its position and zone into both v and the edits. A name
// without a section gives 0 for all three.
void kvoSunLightSettingsDlgC::_GetCityByName(const char* name) {
    double latitude = 0, longitude = 0;
    int32_t zone = 0;
    {
        // The block closes the file before any control is touched, and all three values are read
        // by then, so text change events raised by SetText cannot disturb the reading.
        IniFile ini(SUN_CitiesFile(), false);
        const std::string section = SectionOf(ini, name);
        latitude = ini.GetDFLOAT(section.c_str(), "Latitude", 0);
        longitude = ini.GetDFLOAT(section.c_str(), "Longitude", 0);
        zone = ini.GetINT32(section.c_str(), "TimeZone", 0);
    }
    v.latitude = latitude;
    FindCtl(kLatitude)->SetText(latitude, 0, 16);
    v.longitude = longitude;
    FindCtl(kLongitude)->SetText(longitude, 0, 16);
    v.timeZone = zone;
    FindCtl(kTimeZone)->SetText(int(zone));
}

// Choosing "Custom" (item 0) unlocks the position edits and keeps the values they hold, so a
// listed city can serve as the starting point for a custom one. A listed city locks them and loads
// its values from the file. The index 0xFFFFFFFF means that nothing is selected, and then nothing
// changes.
void kvoSunLightSettingsDlgC::evtDD_City() {
    unsigned index = 0;
    char text[30] = {};
    if (!m_city->GetCurItem(&index, text, 30) || index == 0xFFFFFFFFu) return;
    v.city = index;
    _HideControlsForPredefinedCities(v.city != 0);
    if (v.city != 0) _GetCityByName(text);
    _UpdateColors();
}

void kvoSunLightSettingsDlgC::evtBTN_AddCity() {
    kvoAddCitySunLightSettingsDlgC add(0, 1);
    // The name is tested again because a scripted run can end with a confirming result without
    // passing through the OK button's enabled state.
    if (!add.Manage() || !SUN_CityNameFits(add.name)) return;
    {
        IniFile ini(SUN_CitiesFile(), true);
        // A name that differs from a listed one only in case reuses that section, so adding
        // "paris" when "Paris" exists overwrites its values instead of making a second entry.
        const std::string section = SectionOf(ini, add.name);
        ini.PutDFLOAT(section.c_str(), "Latitude", add.latitude);
        ini.PutDFLOAT(section.c_str(), "Longitude", add.longitude);
        ini.PutINT32(section.c_str(), "TimeZone", add.timeZone);
        // Sorting can shift the other cities, so the new item's index is unknown until the list is
        // rebuilt and searched. The enclosing block ends first, so that _SetCities opens the file
        // after this IniFile is gone.
        ini.SortSections(true);
    }
    _SetCities();
    short n = 0;
    SYS_GetDropDownItemCount(m_city->GetSysObj(), &n);
    // The search starts at 1 so that a city called "Custom" is not confused with the fixed item 0.
    for (short i = 1; i < n; ++i) {
        if (strcasecmp(_CityText(unsigned(i)).c_str(), add.name.c_str()) == 0) {
            m_city->SetCurItem(unsigned(i));
            break;
        }
    }
    unsigned index = 0;
    if (m_city->GetCurItem(&index, nullptr, 0) && index != 0xFFFFFFFFu) v.city = index;
    _GetCityByName(add.name.c_str());
    _HideControlsForPredefinedCities(v.city != 0);
}

// Takes the selected city out of the file at once; cancelling the sun dialog afterwards does not
// bring it back. "Custom" is not a section and cannot be removed.
void kvoSunLightSettingsDlgC::evtBTN_RemoveCity() {
    if (v.city == 0) return;
    // The name has to be fetched before _SetCities rebuilds the list, as the index alone would
    // then point to another city.
    const std::string name = _CityText(v.city);
    {
        IniFile ini(SUN_CitiesFile(), true);
        std::list<std::string> sections;
        ini.GetSections(sections);
        for (const std::string& s : sections) {
            if (strcasecmp(s.c_str(), name.c_str()) == 0) {
                ini.PurgeSection(s.c_str());
                break;
            }
        }
    }
    _SetCities();
    // The selection moves to the item before the removed one: removing item 3 selects item 2 and
    // loads its values, while removing item 1 selects "Custom", which leaves the position as it
    // was and unlocks the edits.
    v.city = v.city - 1;
    m_city->SetCurItem(v.city);
    _HideControlsForPredefinedCities(v.city != 0);
    if (v.city != 0) {
        const std::string next = _CityText(v.city);
        unsigned index = 0;
        if (m_city->GetCurItem(&index, nullptr, 0) && index != 0xFFFFFFFFu) v.city = index;
        _GetCityByName(next.c_str());
    }
}

void kvoSunLightSettingsDlgC::evtBTN_Orientation() {
    kvoOrientationSunLightDlgC d(0, 1);
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (!sun) return;
    d.north = sun->m_north;
    // SetUp derives the east vector from d.north, so north has to be assigned first.
    d.SetUp(sun->m_up);
    if (!d.Manage()) return;
    // The settings are fetched anew after the modal run instead of trusting the pointer obtained
    // before it.
    sun = RENU_GetSunLightRenderProperties(1);
    if (!sun) return;
    sun->m_north = d.north;
    sun->m_up = d.GetUp();
    // The vectors are the drawing's and stay even when the sun dialog is cancelled: the drawing
    // must ask to be saved.
    WINDOW_SetFileChanged(1);
}

// ---- Add City

kvoAddCitySunLightSettingsDlgC::kvoAddCitySunLightSettingsDlgC(unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, "Add City", kvoRect(0, 0, 321, 140), flags, userValue, "") {
    RestorePosition(0x10000000u, 0);
    AddControl(
        new kvoTextControl(this, 101, 4, SS_Text(kStr5398_City).c_str(), kvoRect(19, 23, 140, 36)));
    AddControl(new kvoEditControl(this, kName, 0, "", kvoRect(145, 20, 265, 43)));
    AddControl(new kvoTextControl(this, 103, 4, SS_Text(kStr5401_LatitudeLongitude).c_str(),
                                  kvoRect(19, 52, 140, 68)));
    AddControl(new kvoEditControl(this, kLatitude, 0, "", kvoRect(145, 49, 195, 65)));
    AddControl(new kvoTextControl(this, 105, 4, "/", kvoRect(200, 52, 205, 68)));
    AddControl(new kvoEditControl(this, kLongitude, 0, "", kvoRect(210, 49, 265, 65)));
    AddControl(new kvoTextControl(this, 107, 4, SS_Text(kStr5402_TimeZoneHoursFrom).c_str(),
                                  kvoRect(19, 77, 140, 93)));
    AddControl(new kvoEditControl(this, kTimeZone, 0, "", kvoRect(145, 74, 265, 93)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(150, 110, 215, 133)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(220, 110, 295, 133)));
    // OK stays off until a handled event has gone through _VerifyValidDlg with acceptable fields.
    DisableControl(kvoIdOK);
}

kvoAddCitySunLightSettingsDlgC::~kvoAddCitySunLightSettingsDlgC() {
    SavePosition();
}

short kvoAddCitySunLightSettingsDlgC::Manage() {
    return RunScripted(*this) ? Result() : kvoDialog::Manage();
}

void kvoAddCitySunLightSettingsDlgC::_VerifyValidDlg() {
    // The name stands as a section of the ini file: one it cannot hold keeps OK off.
    const bool ok = SUN_CityNameFits(name) && latitude >= -90 && latitude <= 90 &&
                    longitude >= -180 && longitude <= 180 && timeZone >= -13 && timeZone <= 12;
    EnableControl(kvoIdOK, ok ? 1 : 0);
}

short kvoAddCitySunLightSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    kvoControl* c = FindCtl(id);
    bool handled = true;
    if (id == kName && r == kEvTextChange) {
        char text[256] = {};
        c->GetText(text, sizeof text);
        name = text;
    } else if (id == kLatitude && r == kEvTextChange) {
        // The field first gets a value just outside its accepted range, and keeps it when the text
        // does not read as a number. An empty latitude thus becomes -100, fails the -90 to 90 test
        // and turns OK off. Longitude uses -200 and the time zone -14 in the same way.
        latitude = -100;
        double value = 0;
        if (c->GetText(&value)) latitude = value;
    } else if (id == kLongitude && r == kEvTextChange) {
        longitude = -200;
        double value = 0;
        if (c->GetText(&value)) longitude = value;
    } else if (id == kTimeZone && r == kEvTextChange) {
        timeZone = -14;
        int value = 0;
        if (c->GetText(&value)) timeZone = value;
    } else if (id == kvoIdOK && r == kEvPushClick) {
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    _VerifyValidDlg();
    return 1;
}

// ---- Orientation

kvoOrientationSunLightDlgC::kvoOrientationSunLightDlgC(unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, "Sunlight orientation", kvoRect(0, 0, 225, 140), flags, userValue,
                "") {
    RestorePosition(0x10000000u, 0);
    const char* groups[2] = {"North", "East"};
    for (unsigned g = 0; g < 2; ++g) {
        // Each group takes seven ids: its frame, then a label and an edit per axis. North has
        // frame 101 and edits 103, 105 and 107; East has frame 108 and edits 110, 112 and 114.
        // DispatchEvent finds the edits by the header's constants, so both have to agree.
        const unsigned base = 101 + 7 * g;
        const short top = short(5 + 50 * g);
        AddControl(
            new kvoGroupControl(this, base, 0, groups[g], kvoRect(5, top, 220, short(top + 45))));
        for (unsigned i = 0; i < 3; ++i) {
            const short l = short(15 + 65 * i);
            AddControl(
                new kvoTextControl(this, base + 1 + 2 * i, 4, SS_Text(kStr150_DX + i).c_str(),
                                   kvoRect(l, short(top + 22), short(l + 12), short(top + 35))));
            AddControl(new kvoEditControl(
                this, base + 2 + 2 * i, 0, "",
                kvoRect(short(l + 15), short(top + 18), short(l + 65), short(top + 35))));
        }
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(60, 110, 135, 133)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(140, 110, 215, 133)));
    DisableControl(kvoIdOK);
}

kvoOrientationSunLightDlgC::~kvoOrientationSunLightDlgC() {
    SavePosition();
}

short kvoOrientationSunLightDlgC::Manage() {
    return RunScripted(*this) ? Result() : kvoDialog::Manage();
}

static double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
static Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The dialog edits north and east, while the settings store north and up. With north (0,1,0) and
// up (0,0,1), east becomes (1,0,0). Vectors that are not exactly perpendicular leave east
// unchanged.
void kvoOrientationSunLightDlgC::SetUp(const Pt3D& up) {
    if (Dot(north, up) == 0) east = Cross(north, up);
}

// The reverse of SetUp: east (1,0,0) and north (0,1,0) give up (0,0,1). The result is not
// normalised, so east (3,0,0) with north (0,2,0) gives (0,0,6). Vectors that are not perpendicular
// yield the plain z axis.
Pt3D kvoOrientationSunLightDlgC::GetUp() const {
    if (Dot(north, east) == 0) return Cross(east, north);
    return Pt3D(0, 0, 1);
}

void kvoOrientationSunLightDlgC::_VerifyValidDlg() {
    // The product must be exactly 0, with no tolerance: north (1,0,0) with east (0.1,1,0) gives
    // 0.1 and turns OK off. The other two tests reject zero vectors, which would be perpendicular
    // to everything.
    const bool ok = Dot(north, east) == 0 && Dot(north, north) != 0 && Dot(east, east) != 0;
    EnableControl(kvoIdOK, ok ? 1 : 0);
}

short kvoOrientationSunLightDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    // fields and ids run in parallel, so entry i of one belongs to entry i of the other; a change
    // in the order of either must be made in both.
    double* fields[6] = {&north.x, &north.y, &north.z, &east.x, &east.y, &east.z};
    const unsigned ids[6] = {kNorthX, kNorthY, kNorthZ, kEastX, kEastY, kEastZ};
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        // Each edit re-reads its coordinate from the shown, rounded text.
        const double shown[6] = {north.x, north.y, north.z, east.x, east.y, east.z};
        for (int i = 0; i < 6; ++i)
            FindCtl(ids[i])->SetText(shown[i], 0, 16);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (r == kEvTextChange) {
        handled = false;
        for (int i = 0; i < 6; ++i) {
            if (id != ids[i]) continue;
            double value = 0;
            // Unlike in the "Add City" dialog, text that does not read as a number leaves the last
            // good coordinate in place.
            if (FindCtl(id)->GetText(&value)) *fields[i] = value;
            handled = true;
        }
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    _VerifyValidDlg();
    return 1;
}
