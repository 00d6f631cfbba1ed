/*
 * Creates, loads, saves and destroys the program's preferences, held in one global object. Groups
 * compare live values with copies of what was last read or written, and save through Due, so
 * unchanged values normally need no write. UserPrefs keeps the groups in a list that reading,
 * resetting and quitting walk through, while further value groups hang beside that list and are
 * handled on their own. Other modules are told of changes through callback slots and the
 * platform's reader functions. The session-state switch must be set before PREFS_Init, because it
 * decides whether the recent files and last tool options are carried over between runs.
 */
#include "modeling/preferences/prefs.h"

#include "modeling/base/filemgr/initable.h"
#include "modeling/base/iniutils/iniutils.h"
#include "modeling/base/istring/istring.h"
#include "modeling/base/store/store.h"
#include "modeling/base/units/units.h"
#include "modeling/macfiles/sys_menus.h"
#include "modeling/macfiles/sys_prefsreaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Set by PREFS_Init and null again after PREFS_CleanUp, so code that may run outside that span has
// to test it, as the platform readers below do on every call.
UserPrefs* prefs = nullptr;

namespace {

// Off unless PREFS_KeepSessionState turns it on. While it is off, the recent-files list is neither
// read nor written and the tool option store is left alone.
bool g_keepSessionState = false;

// The text of a string id, empty when the table has none (or is not loaded).
std::string Text(unsigned id) {
    return SS_Text(id);
}

// Sets the section override for the time of one read or write.
class SectionOverride {
public:
    // The group must outlive this object, which keeps a reference to it. Overrides on one group
    // must not be nested: the destructor sets the name back to null, not to the one before, so an
    // inner override would also end the outer one.
    SectionOverride(kvoPrefsGroup& group, const char* section) : m_group(group) {
        group.SwapPrefsName(section);
    }
    ~SectionOverride() { m_group.SwapPrefsName(nullptr); }
    SectionOverride(const SectionOverride&) = delete;
    SectionOverride& operator=(const SectionOverride&) = delete;

private:
    kvoPrefsGroup& m_group;
};

const char kUnits[] = "Units";
const char kGeneral[] = "General";
const char kLocalization[] = "Localization";

// The length units of the units module; any other number read from a file is no unit.
bool KnownUnit(short unit) {
    // The list has a gap: 7 and 8 are refused, as are 0 and negative numbers.
    for (short known : {1, 2, 3, 4, 5, 6, 9, 10})
        if (unit == known) return true;
    return false;
}

// The file that holds the language setting, used for both reading and writing it. Callers test for
// an empty path before opening it.
std::string StringsIni() {
    return FILE_BuildIniFile(9, 19);
}

} // namespace

void kvoFilePrefsGroup::DecrCommandCount(short reset) {
    if (reset) {
        m_commandCount = 0;
    } else if (m_commandCount > 0) {
        --m_commandCount;
    }
}

void kvoFilePrefsGroup::SetCurrentFile(FileNameSpec const& file) {
    // m_untitled is a copy taken at this moment, so writing to m_curFile directly would leave the
    // flag behind.
    m_curFile = file;
    m_untitled = file.untitled;
}

void kvoFilePrefsGroup::FileListPushEntry(FileNameSpec const& file) {
    char full[2 * kFileNameSpecText];
    // Refused records leave the list, the file and the callback untouched.
    if (file.name[0] == '\0' || !file.FullName(full, sizeof full)) return;
    if (m_menuMaxFiles == 0) return;
    const std::string path = full;
    // Erasing first turns a repeated path into a move. With room for 3 and the list A, B, C,
    // pushing C gives C, A, B; pushing D then gives D, C, A and drops B. Paths are compared as
    // exact text, so two spellings of one file are two entries.
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_menuMaxFiles) m_recentFiles.resize(m_menuMaxFiles);
    _FileListWritePrefs();
}

namespace {

void RecentFilesChanged() {
    // The slot may be empty, in which case nobody is told.
    if (auto& slot = PREFS_RecentFilesChangedSlot()) slot();
}

} // namespace

// The index counts from 0, the most recent file. Returns 0 and changes nothing when it is past the
// end.
short kvoFilePrefsGroup::FileListDeleteEntry(std::size_t index) {
    if (index >= m_recentFiles.size()) return 0;
    m_recentFiles.erase(m_recentFiles.begin() + static_cast<long>(index));
    _FileListWritePrefs();
    return 1;
}

// A count above the limit is refused, not clamped. Lowering it cuts the oldest entries: going from
// 5 to 3 drops the last two. Raising it adds room but brings back nothing already dropped.
short kvoFilePrefsGroup::FileListSetUserMax(uint32_t count) {
    if (count > kMaxRecentFiles) return 0;
    if (count == m_menuMaxFiles) return 1;
    m_menuMaxFiles = count;
    if (m_recentFiles.size() > count) m_recentFiles.resize(count);
    _FileListWritePrefs();
    return 1;
}

namespace {

const char kFiling[] = "Filing";
const char kRecentFiles[] = "RecentFiles";

// Numbers are padded to two digits: "FilePath" with 1 gives "FilePath01". Reader and writer share
// this function so that their keys agree.
std::string RecentKey(const char* stem, uint32_t n) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%02u", stem, n);
    return key;
}

} // namespace

// Takes the list length and path display from the user and factory files, but the entries from the
// user file alone. With list false the entries are skipped and the list ends up empty.
void kvoFilePrefsGroup::_FileListReadPrefs(bool list) {
    const std::string user = FILE_BuildIniFile(kPrefsFolder, kPrefsUserIni);
    const std::string factory = FILE_BuildIniFile(kPrefsFolder, kPrefsFactoryIni);
    const kvoPrefsReader ini(user.c_str(), factory.c_str());
    // More entries than the list has slots would run past its end.
    m_menuMaxFiles = std::min(ini.GetUINT32(kFiling, "MenuMaxFiles", 5), kMaxRecentFiles);
    m_showPath = ini.GetBool(kFiling, "ShowPath", false) ? 1 : 0;
    m_recentFiles.clear();
    // The callback still runs on this early way out, because the list has just been cleared.
    if (!list || !ini.User()) return RecentFilesChanged();
    for (uint32_t n = 1; n <= m_menuMaxFiles; ++n) {
        char folder[kFileNameSpecText] = {}, name[kFileNameSpecText] = {};
        ini.User()->GetStr(kRecentFiles, RecentKey("FilePath", n).c_str(), "", folder,
                           sizeof folder);
        ini.User()->GetStr(kRecentFiles, RecentKey("FileName", n).c_str(), "", name, sizeof name);
        // The first number with neither folder nor name ends the list: if 01, 02 and 04 exist, 04
        // is not reached. A folder without a name does not stop the loop.
        if (!folder[0] && !name[0]) break;
        const FileNameSpec file(folder, name);
        char full[2 * kFileNameSpecText];
        // An entry that names no file (a damaged line) is left out.
        if (file.name[0] && file.FullName(full, sizeof full)) m_recentFiles.emplace_back(full);
    }
    RecentFilesChanged();
}

void kvoFilePrefsGroup::_FileListWritePrefs() const {
    // Called before the session-state test, so listeners follow the list even in runs that store
    // nothing.
    RecentFilesChanged();
    if (!g_keepSessionState) return;
    const std::string user = FILE_BuildIniFile(kPrefsFolder, kPrefsUserIni);
    if (user.empty()) return;
    IniFile ini(user, true);
    // Without the purge, a list that shrank from 5 entries to 3 would leave keys 04 and 05 behind,
    // and the next read would bring them back.
    ini.PurgeSection(kRecentFiles);
    uint32_t n = 0;
    for (const std::string& path : m_recentFiles) {
        // The full path is split into folder and name here; _FileListReadPrefs joins them again
        // with FullName.
        const FileNameSpec file(path.c_str());
        ++n;
        ini.PutStr(kRecentFiles, RecentKey("FilePath", n).c_str(), file.path);
        ini.PutStr(kRecentFiles, RecentKey("FileName", n).c_str(), file.name);
    }
}

// ---- Units ----

kvoUnitPrefsGroup::kvoUnitPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(3498).c_str(), kPrefsVendorName) {
    kvoUnitPrefsGroup::RestoreSettings();
}

short kvoUnitPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        // The override is needed only while the paths are asked for; the reads below name their
        // section themselves.
        SectionOverride section(*this, kUnits);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    // A number from the file keeps its low 8 bits, as the field it came from held them.
    m_storedDecimalDigits =
        static_cast<short>(ini.GetINT16(kUnits, "DisplayDecimalDigits", 3) & 0xFF);
    m_storedUnitType = static_cast<short>(ini.GetINT16(kUnits, "UnitType", 1) & 0xFF);
    m_storedDecimalAngles = ini.GetBool(kUnits, "DisplayDecimalAngles", false) ? 1 : 0;
    // More places than number texts hold, or a number that names no unit, is not used.
    m_decimalDigits = std::min<short>(m_storedDecimalDigits, kMaxDecimalDigits);
    // The stored copy keeps the number from the file while the live value is made usable. A file
    // value of 258 becomes 2 after masking and is accepted; 7 stays 7 in m_storedUnitType but
    // gives unit 1 here, so SaveSettings sees a difference.
    m_unitType = KnownUnit(m_storedUnitType) ? m_storedUnitType : 1;
    m_decimalAngles = m_storedDecimalAngles;
    return 1;
}

short kvoUnitPrefsGroup::SaveSettings() {
    SectionOverride section(*this, kUnits);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    // Leaving here keeps the stored copies as they were, so the changes still count as unsaved at
    // a later call.
    if (path.empty()) return 0;
    bool written = false;
    {
        // The enclosing block destroys the IniFile before the listeners are notified below.
        IniFile ini(path, true);
        if (Due(m_decimalDigits != m_storedDecimalDigits)) {
            ini.PutINT16(kUnits, "DisplayDecimalDigits", m_decimalDigits);
            m_storedDecimalDigits = m_decimalDigits;
            written = true;
        }
        if (Due(m_unitType != m_storedUnitType)) {
            ini.PutINT16(kUnits, "UnitType", m_unitType);
            m_storedUnitType = m_unitType;
            written = true;
        }
        if (Due(m_decimalAngles != m_storedDecimalAngles)) {
            ini.PutBool(kUnits, "DisplayDecimalAngles", m_decimalAngles != 0);
            m_storedDecimalAngles = m_decimalAngles;
            written = true;
        }
    }
    // One notification covers however many values were written, and none is sent when nothing was.
    if (written) UNIT_NotifyUnits();
    return 1;
}

short kvoUnitPrefsGroup::IsMetric() const {
    return UNIT_IsMetric(m_unitType) ? 1 : 0;
}

// ---- Localization ----

kvoLocalPrefsGroup::kvoLocalPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(3504).c_str(), kPrefsVendorName) {
    kvoLocalPrefsGroup::RestoreSettings();
    ISTR_GetAllLanguages(m_languages);
}

// Reads from two places: the decimal separator from the preferences files, the language from the
// string tables' ini file. If the latter has no path, the language stays empty.
short kvoLocalPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        SectionOverride section(*this, kLocalization);
        paths = QryPaths();
    }
    {
        const kvoPrefsReader ini(paths.user, paths.factory);
        m_commaAsDecimal = m_storedCommaAsDecimal =
            ini.GetBool(kLocalization, "CommaAsDecimal", false) ? 1 : 0;
    }
    char language[255] = {};
    const std::string strings = StringsIni();
    if (!strings.empty()) {
        const IniFile ini(strings, false);
        ini.GetStr("IString", ISTR_GetSectionLanguage(), ISTR_GetDefaultLanguage().c_str(),
                   language, sizeof language);
    }
    m_language = m_storedLanguage = language;
    return 1;
}

short kvoLocalPrefsGroup::SaveSettings() {
    SectionOverride section(*this, kLocalization);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    if (Due(m_commaAsDecimal != m_storedCommaAsDecimal)) {
        IniFile ini(path, true);
        ini.PutBool(kLocalization, "CommaAsDecimal", m_commaAsDecimal != 0);
        m_storedCommaAsDecimal = m_commaAsDecimal;
    }
    // The language is the string tables' setting, taken at the next start; the factory reset
    // leaves it alone.
    if (m_language != m_storedLanguage && !m_language.empty()) {
        const std::string strings = StringsIni();
        if (!strings.empty()) {
            IniFile ini(strings, true);
            ini.PutStr("IString", ISTR_GetSectionLanguage(), m_language.c_str());
            m_storedLanguage = m_language;
        }
    }
    return 1;
}

// ---- General ----

namespace {

// Ties a key to the member it fills and its default. Reading and writing both walk the table, and
// m_stored[i] belongs to row i.
struct GeneralSwitch {
    const char* key;
    short kvoGeneralPrefsGroup::*value;
    bool def = true;
};

// In the order they are written.
constexpr GeneralSwitch kSwitches[] = {
    {"ToolTips", &kvoGeneralPrefsGroup::m_showToolTips},
    {"ShortCutKeys", &kvoGeneralPrefsGroup::m_shortCutKeys},
    {"ToolCursors", &kvoGeneralPrefsGroup::m_toolCursors},
    {"AutoRegen", &kvoGeneralPrefsGroup::m_autoRegen},
    {"SaveDlgPos", &kvoGeneralPrefsGroup::m_saveDlgPos},
    {"SavePalletPos", &kvoGeneralPrefsGroup::m_savePalletPos},
    {"Save Last Tool's Option", &kvoGeneralPrefsGroup::m_saveLastToolOptions},
    {"AxisOnStartup", &kvoGeneralPrefsGroup::m_axisOnStartup},
    {"TriadOnStartup", &kvoGeneralPrefsGroup::m_triadOnStartup},
    // The views, planes and mouse input of this system are laid out for the standard convention.
    {"AerospaceViewDefs", &kvoGeneralPrefsGroup::m_aerospaceViewDefs, false},
};
// Both loops index m_stored by table row, so a row added without a matching slot would run past
// the array; this stops the build instead.
static_assert(std::size(kSwitches) == sizeof(kvoGeneralPrefsGroup::m_stored) / sizeof(short));
// The row number of "AerospaceViewDefs", counted from 0. It must be changed by hand if rows are
// inserted before it or reordered; the assertion above does not check that.
constexpr size_t kAerospace = 9;

constexpr short kViewMenu = 132, kAxisItem = 32;
constexpr short kPlanesMenu = 133, kTriadItem = 16;

} // namespace

kvoGeneralPrefsGroup::kvoGeneralPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(3502).c_str(), kPrefsVendorName) {
    kvoGeneralPrefsGroup::RestoreSettings();
}

short kvoGeneralPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        SectionOverride section(*this, kGeneral);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    for (size_t i = 0; i < std::size(kSwitches); ++i)
        this->*kSwitches[i].value = m_stored[i] =
            ini.GetBool(kGeneral, kSwitches[i].key, kSwitches[i].def) ? 1 : 0;
    m_nudgeDistance = m_storedNudge = ini.GetDFLOAT(kGeneral, "NudgeDistance", 0.0);
    // Infinity or NaN from the file becomes 0 in the live value only; m_storedNudge keeps what was
    // read, so the next save sees a change.
    if (!std::isfinite(m_nudgeDistance)) m_nudgeDistance = 0.0;
    // Every restore puts the axis and triad back to their start-up settings, including when
    // ReadPrefs loads other defaults during a run.
    ShowAxis(m_axisOnStartup);
    ShowTriad(m_triadOnStartup);
    return 1;
}

short kvoGeneralPrefsGroup::SaveSettings() {
    SectionOverride section(*this, kGeneral);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    bool viewDefs = false;
    {
        IniFile ini(path, true);
        for (size_t i = 0; i < std::size(kSwitches); ++i) {
            const short now = this->*kSwitches[i].value;
            if (!Due(now != m_stored[i])) continue;
            ini.PutBool(kGeneral, kSwitches[i].key, now != 0);
            m_stored[i] = now;
            // Marks that the switch was written, which a forced save can also cause without a
            // change of value.
            if (i == kAerospace) viewDefs = true;
        }
        // NaN on either side counts as a change. A NaN in the file leaves 0.0 live and NaN stored,
        // and the save then replaces it with 0.0.
        const bool nudgeChanged = m_nudgeDistance != m_storedNudge || std::isnan(m_nudgeDistance) ||
                                  std::isnan(m_storedNudge);
        if (Due(nudgeChanged)) {
            ini.PutDFLOAT(kGeneral, "NudgeDistance", m_nudgeDistance);
            m_storedNudge = m_nudgeDistance;
        }
    }
    // Called after the file block has closed, so the listener runs with the new value already
    // recorded.
    if (viewDefs)
        if (auto& slot = PREFS_ViewDefsChangedSlot()) slot(m_aerospaceViewDefs);
    return 1;
}

// Changes what is shown now and the menu's check mark, but not m_axisOnStartup, so toggling the
// axis is not saved as a preference. ShowTriad works the same way.
void kvoGeneralPrefsGroup::ShowAxis(short on) {
    m_axisShown = on ? 1 : 0;
    SYS_CheckMenuItem(SYS_MenuOfId(kViewMenu), kAxisItem, m_axisShown);
}

void kvoGeneralPrefsGroup::ShowTriad(short on) {
    m_triadShown = on ? 1 : 0;
    SYS_CheckMenuItem(SYS_MenuOfId(kPlanesMenu), kTriadItem, m_triadShown);
}

// ---- Least forms ----

kvoLeastFormPrefsGroup::kvoLeastFormPrefsGroup(unsigned short groupId, const char* section,
                                               const char* displayName)
    : kvoPrefsGroup(1, groupId, displayName, kPrefsVendorName), m_section(section) {}

// Adds no values of its own; it runs the base class's saving under this group's section name.
short kvoLeastFormPrefsGroup::SaveSettings() {
    SectionOverride override(*this, m_section);
    return kvoPrefsGroup::SaveSettings();
}

// ---- The preferences object ----

UserPrefs::UserPrefs()
    : m_color(new kvoColorPrefsGroup), m_filing(new kvoFilePrefsGroup), m_general(nullptr),
      m_local(nullptr), m_copying(new kvoCopyingPrefsGroup), m_select(new kvoSelectPrefsGroup),
      m_units(nullptr), m_grid(new kvoGridPrefsGroup) {
    // The creation order is the listing order, with the unlisted folder and skin groups
    // (still least forms) made elsewhere.
    m_groups.push_back(new kvoLeastFormPrefsGroup(10, "Colors", Text(3497).c_str()));
    m_groups.push_back(new kvoLeastFormPrefsGroup(19, "DCM", "DCM"));
    m_groups.push_back(new kvoLeastFormPrefsGroup(17, "Display", Text(3499).c_str()));
    m_groups.push_back(new kvoLeastFormPrefsGroup(12, "Drafting Assistant", Text(3500).c_str()));
    m_groups.push_back(new kvoLeastFormPrefsGroup(13, "Filing", Text(3501).c_str()));
    // The general, local and unit groups are both listed and kept in typed pointers. The list owns
    // them, so the pointers must not be deleted separately.
    m_groups.push_back(m_general = new kvoGeneralPrefsGroup);
    m_groups.push_back(new kvoLeastFormPrefsGroup(15, "Grid", Text(3503).c_str()));
    m_groups.push_back(m_local = new kvoLocalPrefsGroup);
    m_groups.push_back(new kvoLeastFormPrefsGroup(21, "Copying", Text(5390).c_str()));
    m_groups.push_back(new kvoLeastFormPrefsGroup(16, "Select", Text(3505).c_str()));
    m_groups.push_back(m_units = new kvoUnitPrefsGroup);
    // The platform reads the background and the current document through the global, so
    // preferences made by tests as well as by PREFS_Init are seen.
    SysPrefsReaders readers;
    // The readers capture nothing and look at the global on each call, so they stay valid after
    // PREFS_CleanUp. While this constructor runs, prefs is not yet assigned and they report no
    // preferences.
    readers.exist = [] { return prefs != nullptr; };
    // Any of the three outputs may be null when not wanted. On false none of them has been
    // written.
    readers.background = [](RGB8* back, RGB8* back2, bool* gradient) {
        if (!prefs || !prefs->m_color) return false;
        if (back) *back = prefs->m_color->m_background;
        if (back2) *back2 = prefs->m_color->m_background2;
        if (gradient) *gradient = prefs->m_color->IsGradientEnabled() != 0;
        return true;
    };
    // The pointer leads into the filing group, so it must not be kept beyond PREFS_CleanUp.
    readers.currentFile = []() -> const FileNameSpec* {
        return prefs && prefs->m_filing ? &prefs->m_filing->m_curFile : nullptr;
    };
    SYS_SetPrefsReaders(readers);
}

UserPrefs::~UserPrefs() {
    for (kvoPrefsGroup* g : m_groups)
        delete g;
    // These five were never put into m_groups, so the loop above has not deleted them.
    delete m_grid;
    delete m_select;
    delete m_copying;
    delete m_filing;
    delete m_color;
}

// For the user file, reads the "Misc" values and lets the groups restore themselves. For any other
// file, such as the factory one, it is a reset: each group takes its values from that file and
// saves them under its own ids.
short UserPrefs::ReadPrefs(short folderId, short iniFileId) {
    const std::string path = iniFileId == kPrefsFactoryIni
                                 ? FILE_BuildIniFile(folderId, kPrefsFactoryIni)
                                 : FILE_BuildIniFile(folderId, iniFileId);
    // Without a path the "Misc" values stay as they are, but the groups are still handled.
    if (!path.empty()) {
        const IniFile ini(path, false);
        m_prefs.AutoConstraints = ini.GetBool("Misc", "AutoConstraints", false) ? 1 : 0;
        m_prefs.SelectMode = ini.GetBool("Misc", "SelectMode", true) ? 1 : 0;
        m_prefs.SnapToLockedObjects = ini.GetBool("Misc", "SnapToLockedObjects", false) ? 1 : 0;
        const double scale = ini.GetDFLOAT("Misc", "ModelStartScale", 1.0);
        // A scale that is no positive number would give views without extent.
        m_prefs.ModelStartScale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    }
    if (iniFileId == kPrefsUserIni) {
        for (kvoPrefsGroup* g : m_groups)
            g->RestoreSettings2();
        return 1;
    }
    for (kvoPrefsGroup* g : m_groups) {
        const short folder = g->m_folderId, ini = g->m_iniFileId;
        const bool force = g->m_forceWrite;
        // Points the group at the given file for this one restore.
        g->m_folderId = folderId;
        g->m_iniFileId = iniFileId;
        g->RestoreSettings();
        // The group's own ids must be back before SaveSettings, or the save would work with those
        // of the file just read.
        g->m_folderId = folder;
        g->m_iniFileId = ini;
        // Values just restored match their stored copies, so without forcing, the save would find
        // almost nothing to write.
        g->m_forceWrite = true;
        g->SaveSettings();
        g->m_forceWrite = force;
    }
    return 1;
}

short UserPrefs::Quitting() {
    for (kvoPrefsGroup* g : m_groups)
        g->Quitting();
    return 1;
}

short UserPrefs::EditDlg() {
    auto& slot = PREFS_EditDlgSlot();
    // Returns 0 when no dialog has been installed in the slot.
    return slot ? slot(*this) : 0;
}

// Hands out a reference that the owner of the dialog assigns to. As a local static the slot is
// made on first use, so it can be filled before PREFS_Init; the two slots below work alike.
std::function<short(UserPrefs&)>& PREFS_EditDlgSlot() {
    static std::function<short(UserPrefs&)> slot;
    return slot;
}

std::function<void()>& PREFS_RecentFilesChangedSlot() {
    static std::function<void()> slot;
    return slot;
}

std::function<void(short)>& PREFS_ViewDefsChangedSlot() {
    static std::function<void(short)> slot;
    return slot;
}

void PREFS_KeepSessionState(bool on) {
    g_keepSessionState = on;
}

short PREFS_Init() {
    // A repeated call succeeds without reading anything again.
    if (prefs) return 1;
    prefs = new UserPrefs;
    // The filing group is not in m_groups, so ReadPrefs does not reach it and it has to be read
    // here.
    prefs->m_filing->_FileListReadPrefs(g_keepSessionState);
    prefs->ReadPrefs(kPrefsFolder, kPrefsUserIni);
    if (g_keepSessionState) {
        // Must follow the reading above, since the general group's setting chooses between last
        // used and default tool options.
        if (prefs->m_general->m_saveLastToolOptions)
            STORE_InitLast();
        else
            STORE_InitDefault();
    }
    // An untitled record with no location; its empty name shows as the untitled document
    // name (string 605 with the native extension), as every untitled window's does.
    FileNameSpec untitled;
    prefs->m_filing->SetCurrentFile(untitled);
    return 1;
}

void PREFS_Quitting() {
    if (prefs) prefs->Quitting();
}

void PREFS_CleanUp() {
    if (!prefs) return;
    // Has to come before the delete, as it asks the general group whether tool options are to be
    // kept.
    if (g_keepSessionState && prefs->m_general->m_saveLastToolOptions) STORE_SaveLast();
    delete prefs;
    // Makes a second call do nothing and lets PREFS_Init start afresh.
    prefs = nullptr;
}
