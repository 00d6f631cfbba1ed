#include "model/preferences/prefs.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/store.h"
#include "foundation/units/unitprefs.h"
#include "foundation/units/units.h"
#include "model/annotations/pict.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/filetypes.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/filingprefs.h"
#include "model/preferences/layoutprefs.h"
#include "model/preferences/pathesprefs.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

UserPrefs* prefs = nullptr;

namespace {

bool g_keepSessionState = false;

// The text of a string id, empty when the table has none (or is not loaded).
std::string Text(unsigned id) {
    return SS_Text(id);
}

using SectionOverride = kvoPrefsSectionOverride;

const char kUnits[] = "Units";
const char kGeneral[] = "General";
const char kLocalization[] = "Localization";

// The length units of the units module; any other number read from a file is no unit.
bool KnownUnit(short unit) {
    for (short known : {1, 2, 3, 4, 5, 6, 9, 10})
        if (unit == known) return true;
    return false;
}

std::string StringsIni() {
    return FILE_BuildIniFile(9, 19);
}

// The dialog settings file, where the last tool options are kept.
std::string ToolOptionsIni() {
    return FILE_BuildIniFile(kPrefsFolder, 1);
}

} // namespace

void kvoFilePrefsGroup::SetCurrentFile(FileNameSpec const& file) {
    m_curFile = file;
    m_untitled = file.untitled;
}

void kvoFilePrefsGroup::FileListPushEntry(FileNameSpec const& file) {
    char full[2 * kFileNameSpecText];
    if (file.name[0] == '\0' || !file.FullName(full, sizeof full)) return;
    if (m_menuMaxFiles == 0) return;
    _FileListPush(full);
    _FileListWritePrefs();
}

namespace {

void RecentFilesChanged() {
    if (auto& slot = PREFS_RecentFilesChangedSlot()) slot();
}

// One file under two spellings ("a//b", "a/./b", "a/x/../b", a linked folder) is one entry.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ea, eb;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ea);
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

} // namespace

// Only the first m_menuMaxFiles entries are managed: a file already among them moves to the top,
// a new one goes there and, when they are all used, the last of them drops out. Entries behind
// them (left by a lowered count) are not touched, so raising the count again shows them.
void kvoFilePrefsGroup::_FileListPush(const std::string& path) {
    const auto managed =
        static_cast<long>(std::min<std::size_t>(m_menuMaxFiles, m_recentFiles.size()));
    const auto begin = m_recentFiles.begin();
    auto found = std::find_if(begin, begin + managed,
                              [&](const std::string& entry) { return SameFile(entry, path); });
    if (found != begin + managed) {
        std::rotate(begin, found, found + 1);
        return;
    }
    if (static_cast<std::size_t>(managed) == m_menuMaxFiles)
        m_recentFiles.erase(begin + managed - 1);
    m_recentFiles.insert(m_recentFiles.begin(),
                         std::filesystem::path(path).lexically_normal().string());
}

std::size_t kvoFilePrefsGroup::FileListShownCnt() const {
    return std::min<std::size_t>(m_menuMaxFiles, m_recentFiles.size());
}

short kvoFilePrefsGroup::FileListDeleteEntry(std::size_t index) {
    if (index >= FileListShownCnt()) return 0;
    // The managed entries move up and leave the last managed slot unused, which ends the list:
    // entries behind it are not kept.
    if (m_recentFiles.size() > m_menuMaxFiles) m_recentFiles.resize(m_menuMaxFiles);
    m_recentFiles.erase(m_recentFiles.begin() + static_cast<long>(index));
    _FileListWritePrefs();
    return 1;
}

short kvoFilePrefsGroup::FileListSetUserMax(uint32_t count) {
    if (count > kMaxRecentFiles) return 0;
    if (count == m_menuMaxFiles) return 1;
    m_menuMaxFiles = count;
    RecentFilesChanged();
    return 1;
}

namespace {

const char kFiling[] = "Filing";
const char kRecentFiles[] = "RecentFiles";

std::string RecentKey(const char* stem, uint32_t n) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%02u", stem, n);
    return key;
}

} // namespace

void kvoFilePrefsGroup::_FileListReadPrefs(bool list) {
    const std::string user = FILE_BuildIniFile(kPrefsFolder, kPrefsUserIni);
    const std::string factory = FILE_BuildIniFile(kPrefsFolder, kPrefsFactoryIni);
    const kvoPrefsReader ini(user.c_str(), factory.c_str());
    // More entries than the list has slots would run past its end.
    m_menuMaxFiles = std::min(ini.GetUINT32(kFiling, "MenuMaxFiles", 5), kMaxRecentFiles);
    m_showPath = ini.GetBool(kFiling, "ShowPath", false) ? 1 : 0;
    m_recentFiles.clear();
    if (!list || !ini.User()) return RecentFilesChanged();
    // Every slot is read, the last first, each pushed on top: the stored entry 01 ends at the
    // top and only the first "MenuMaxFiles" distinct entries remain.
    for (uint32_t n = kMaxRecentFiles; n >= 1 && m_menuMaxFiles > 0; --n) {
        char folder[kFileNameSpecText] = {}, name[kFileNameSpecText] = {};
        ini.User()->GetStr(kRecentFiles, RecentKey("FilePath", n).c_str(), "", folder,
                           sizeof folder);
        ini.User()->GetStr(kRecentFiles, RecentKey("FileName", n).c_str(), "", name, sizeof name);
        // An entry without its folder or its name (a damaged line) is left out.
        if (!folder[0] || !name[0]) continue;
        const FileNameSpec file(folder, name);
        char full[2 * kFileNameSpecText];
        if (file.name[0] && file.FullName(full, sizeof full)) _FileListPush(full);
    }
    RecentFilesChanged();
}

void kvoFilePrefsGroup::_FileListWritePrefs() const {
    RecentFilesChanged();
    _FileListWriteFile();
}

void kvoFilePrefsGroup::_FileListWriteFile() const {
    if (!g_keepSessionState) return;
    const std::string user = FILE_BuildIniFile(kPrefsFolder, kPrefsUserIni);
    if (user.empty()) return;
    IniFile ini(user, true);
    ini.PurgeSection(kRecentFiles);
    uint32_t n = 0;
    for (const std::string& path : m_recentFiles) {
        const FileNameSpec file(path.c_str());
        ++n;
        ini.PutStr(kRecentFiles, RecentKey("FilePath", n).c_str(), file.path);
        ini.PutStr(kRecentFiles, RecentKey("FileName", n).c_str(), file.name);
    }
}

// ---- Filing ----

namespace {

struct FilingFlag {
    const char* key;
    short kvoFilePrefsGroup::*value;
    bool def;
};

// The switches in the order they are written ("SaveWithSATFile" is only read).
constexpr FilingFlag kFilingFlags[] = {
    {"NativeOnly", &kvoFilePrefsGroup::m_nativeOnly, false},
    {"AcisCheckOnOpen", &kvoFilePrefsGroup::m_acisCheckOnOpen, false},
    {"ClearUndoOnSave", &kvoFilePrefsGroup::m_clearUndoOnSave, false},
    {"CompactFile", &kvoFilePrefsGroup::m_compactFile, true},
    {"NetFileSharing", &kvoFilePrefsGroup::m_netFileSharing, false},
    {"ShowPath", &kvoFilePrefsGroup::m_showPath, false},
    {"AutoSave", &kvoFilePrefsGroup::m_autoSave, false},
};
constexpr size_t kNetSharingFlag = 4, kShowPathFlag = 5, kAutoSaveFlag = 6;

// The backup name keeps at most this many characters, less the extension's length.
constexpr size_t kBackupNameRoom = 26;

std::string NativeExtension() {
    const char* ext = FILE_TypeToExt(1, nullptr, 0);
    return ext ? ext : "";
}

void Tell(const std::string& text) {
    MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
    if (auto& tell = PREFS_AutoSaveHost().tell) tell(text);
}

} // namespace

// A timer that knows the drawing window it times, or none for the waiting backups.
class AutoSaveTimer : public kvoTimer {
public:
    AutoSaveTimer(kvoFilePrefsGroup& group, short windowId, unsigned ticks)
        : kvoTimer(nullptr, ticks), m_group(group), m_window(windowId) {
        oneShot = 1;
    }
    void Trigger(unsigned reason) override {
        kvoTimer::Trigger(reason);
        if (reason != 2) return;
        if (m_window < 0) {
            m_group._RunWaitingBackups();
        } else {
            m_group._TimerFired(m_window);
        }
    }

private:
    kvoFilePrefsGroup& m_group;
    short m_window;
};

struct kvoFilePrefsGroup::Drawing {
    short window = -1;
    int32_t count = 0;
    std::unique_ptr<AutoSaveTimer> timer;
    // A backup fell due while a guard was alive, or the last one failed.
    bool waiting = false;
    bool retry = false;
    // The drawing's file name at its last change, and the cut name its backups use.
    std::string name;
    std::string backupBase;
    std::string backupFrom; // the cut name backupBase was chosen for
};

kvoFilePrefsGroup::kvoFilePrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(kStr3501_Filing).c_str(), kPrefsVendorName),
      m_waiting(std::make_unique<AutoSaveTimer>(*this, -1, 0)) {
    kvoFilePrefsGroup::RestoreSettings();
}

// The list read holds at most "MenuMaxFiles" entries; writing it at the end trims a longer list
// in the file to that count. The menu is not told: the shell is going away.
kvoFilePrefsGroup::~kvoFilePrefsGroup() {
    _FileListWriteFile();
}

short kvoFilePrefsGroup::RestoreSettings() {
    Paths paths;
    {
        SectionOverride section(*this, kFiling);
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    for (size_t i = 0; i < std::size(kFilingFlags); ++i)
        this->*kFilingFlags[i].value = m_storedFlags[i] =
            ini.GetBool(kFiling, kFilingFlags[i].key, kFilingFlags[i].def) ? 1 : 0;
    m_saveWithSATFile = ini.GetBool(kFiling, "SaveWithSATFile", false) ? 1 : 0;
    m_storedMenuMaxFiles = ini.GetUINT32(kFiling, "MenuMaxFiles", 5);
    // More entries than the list has slots would run past its end.
    m_menuMaxFiles = std::min(m_storedMenuMaxFiles, kMaxRecentFiles);
    m_autoSaveCommands = m_storedAutoSaveCommands = ini.GetUINT32(kFiling, "AutoSaveCommands", 0);
    m_autoSaveMinutes = m_storedAutoSaveMinutes = ini.GetUINT32(kFiling, "AutoSaveMinutes", 0);
    // Minutes beyond what the tick timer counts are no period at all.
    if (m_autoSaveMinutes > 0xFFFFFFFFu / 3600) m_autoSaveMinutes = 0xFFFFFFFFu / 3600;
    m_storedMaxTmpFiles = ini.GetUINT32(kFiling, "MaxTmpFiles", 5);
    m_maxTmpFiles = static_cast<short>(
        std::min<uint32_t>(m_storedMaxTmpFiles, static_cast<uint32_t>(kMaxTmpFilesLimit)));
    return 1;
}

short kvoFilePrefsGroup::SaveSettings() {
    {
        SectionOverride section(*this, kFiling);
        kvoPrefsGroup::SaveSettings();
    }
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    bool menu = false, timing = false, sharing = false;
    {
        IniFile ini(path, true);
        for (size_t i = 0; i < std::size(kFilingFlags); ++i) {
            const short now = this->*kFilingFlags[i].value;
            if (!Due(now != m_storedFlags[i])) continue;
            ini.PutBool(kFiling, kFilingFlags[i].key, now != 0);
            m_storedFlags[i] = now;
            if (i == kShowPathFlag) menu = true;
            if (i == kAutoSaveFlag) timing = true;
            if (i == kNetSharingFlag) sharing = true;
        }
        m_menuMaxFiles = std::min(m_menuMaxFiles, kMaxRecentFiles);
        if (Due(m_menuMaxFiles != m_storedMenuMaxFiles)) {
            ini.PutUINT32(kFiling, "MenuMaxFiles", m_menuMaxFiles);
            m_storedMenuMaxFiles = m_menuMaxFiles;
            menu = true;
        }
        if (Due(m_autoSaveCommands != m_storedAutoSaveCommands)) {
            ini.PutUINT32(kFiling, "AutoSaveCommands", m_autoSaveCommands);
            m_storedAutoSaveCommands = m_autoSaveCommands;
            timing = true;
        }
        if (m_autoSaveMinutes > 0xFFFFFFFFu / 3600) m_autoSaveMinutes = 0xFFFFFFFFu / 3600;
        if (Due(m_autoSaveMinutes != m_storedAutoSaveMinutes)) {
            ini.PutUINT32(kFiling, "AutoSaveMinutes", m_autoSaveMinutes);
            m_storedAutoSaveMinutes = m_autoSaveMinutes;
            timing = true;
        }
        m_maxTmpFiles = std::clamp<short>(m_maxTmpFiles, 0, kMaxTmpFilesLimit);
        if (Due(static_cast<uint32_t>(m_maxTmpFiles) != m_storedMaxTmpFiles)) {
            ini.PutUINT32(kFiling, "MaxTmpFiles", static_cast<uint32_t>(m_maxTmpFiles));
            m_storedMaxTmpFiles = static_cast<uint32_t>(m_maxTmpFiles);
        }
    }
    // The open drawings' files follow at once.
    if (sharing)
        if (auto& apply = PREFS_NetFileSharingSlot()) apply(m_netFileSharing);
    if (menu) {
        // The menu follows a new size at once; the entries behind it stay in the list.
        _FileListWritePrefs();
    }
    if (timing) ApplyTimerSettings();
    return 1;
}

void kvoFilePrefsGroup::ApplyTimerSettings() {
    SyncCurrent();
    for (auto& d : m_drawings) {
        const int32_t count = d->window == m_countOwner ? m_commandCount : d->count;
        d->timer->period = m_autoSaveMinutes * 3600;
        d->timer->Enable(m_autoSave && count && m_autoSaveMinutes ? 1 : 0);
    }
}

short kvoFilePrefsGroup::CurrentWindow() const {
    return globals ? globals->m_curWindow : -1;
}

kvoFilePrefsGroup::Drawing& kvoFilePrefsGroup::State(short windowId) {
    for (auto& d : m_drawings)
        if (d->window == windowId) return *d;
    auto d = std::make_unique<Drawing>();
    d->window = windowId;
    d->timer = std::make_unique<AutoSaveTimer>(*this, windowId, m_autoSaveMinutes * 3600);
    m_drawings.push_back(std::move(d));
    return *m_drawings.back();
}

// m_commandCount holds the current drawing's count: when another drawing became current, the
// count goes back to its owner and the new one's comes in.
void kvoFilePrefsGroup::SyncCurrent() {
    const short current = CurrentWindow();
    if (current == m_countOwner) return;
    State(m_countOwner).count = m_commandCount;
    m_countOwner = current;
    m_commandCount = State(current).count;
}

int32_t kvoFilePrefsGroup::CountOf(short windowId) {
    SyncCurrent();
    return windowId == m_countOwner ? m_commandCount : State(windowId).count;
}

bool kvoFilePrefsGroup::TimerRunning(short windowId) {
    return State(windowId).timer->enabled != 0;
}

short kvoFilePrefsGroup::CheckAutoSave() {
    if (!m_autoSave || m_suspended) return 0;
    SyncCurrent();
    Drawing& d = State(m_countOwner);
    d.name = m_curFile.name;
    char trace[96];
    std::snprintf(trace, sizeof trace, "CheckAutoSave (_CommandCount = %lu / %lu)",
                  static_cast<unsigned long>(m_commandCount + 1),
                  static_cast<unsigned long>(m_autoSaveCommands));
    MSGLOG_AddDebugMsg(trace, __FILE__, __LINE__);
    ++m_commandCount;
    if ((m_autoSaveCommands && static_cast<uint32_t>(m_commandCount) >= m_autoSaveCommands) ||
        d.retry) {
        d.timer->Disable();
        MSGLOG_AddDebugMsg("***** WRITING BACKUP (_CommandCount Limit Exceeded) *****", __FILE__,
                           __LINE__);
        if (WriteBackup(m_countOwner)) {
            m_commandCount = 0;
            return 1;
        }
        return 0;
    }
    if (m_commandCount == 1 && m_autoSaveMinutes) d.timer->Enable(1);
    return 0;
}

void kvoFilePrefsGroup::DecrCommandCount(short reset) {
    SyncCurrent();
    if (reset) {
        m_commandCount = 0;
    } else if (m_commandCount > 0) {
        --m_commandCount;
    }
    if (m_commandCount == 0) {
        Drawing& d = State(m_countOwner);
        d.retry = d.waiting = false;
        if (d.timer->enabled) d.timer->Disable();
    }
}

void kvoFilePrefsGroup::DrawingClosed(short windowId) {
    SyncCurrent();
    auto it = std::find_if(m_drawings.begin(), m_drawings.end(),
                           [windowId](const auto& d) { return d->window == windowId; });
    if (it == m_drawings.end()) return;
    // A window opened later under the same id starts with a count of its own.
    if (windowId == m_countOwner) m_commandCount = 0;
    m_drawings.erase(it);
}

void kvoFilePrefsGroup::_TimerFired(short windowId) {
    MSGLOG_AddDebugMsg("_SaveTimerCB (MODE_ACTIVATE)", __FILE__, __LINE__);
    Drawing& d = State(windowId);
    // A drawing being read or written is not backed up halfway: the backup waits for the guard.
    if (m_suspended) {
        d.waiting = true;
        return;
    }
    d.waiting = false;
    auto& open = PREFS_AutoSaveHost().drawingOpen;
    if (open ? open(windowId) : windowId == CurrentWindow() && windowId != -1) {
        MSGLOG_AddDebugMsg("***** WRITING BACKUP (Timer Exceeded) *****", __FILE__, __LINE__);
        if (!WriteBackup(windowId)) {
            // Tried again a period later, and with the next change.
            if (m_autoSaveMinutes) d.timer->Enable(1);
            return;
        }
    }
    SyncCurrent();
    if (windowId == m_countOwner) {
        m_commandCount = 0;
    } else {
        d.count = 0;
    }
    d.retry = false;
}

void kvoFilePrefsGroup::_RunWaitingBackups() {
    if (m_suspended) return;
    for (size_t i = 0; i < m_drawings.size(); ++i)
        if (m_drawings[i]->waiting) _TimerFired(m_drawings[i]->window);
}

short kvoFilePrefsGroup::_AutoSaveOverrideDisable() {
    return ++m_suspended == 1 ? 1 : 0;
}

short kvoFilePrefsGroup::_AutoSaveOverrideEnable() {
    if (m_suspended > 0) --m_suspended;
    if (m_suspended) return 0;
    // The waiting backups run from the next tick, once the file command has returned.
    for (auto& d : m_drawings)
        if (d->waiting) {
            m_waiting->Enable(1);
            break;
        }
    return 1;
}

std::string kvoFilePrefsGroup::BackupName(short windowId, const char* name) {
    const std::string ext = NativeExtension();
    const size_t room = kBackupNameRoom > ext.size() ? kBackupNameRoom - ext.size() : 0;
    std::string base = name ? std::string(name).substr(0, room) : std::string();
    if (const size_t dot = base.find('.'); dot != std::string::npos) base.resize(dot);
    Drawing& d = State(windowId);
    auto& open = PREFS_AutoSaveHost().drawingOpen;
    auto taken = [&](const std::string& candidate) {
        for (auto& other : m_drawings)
            if (other.get() != &d && other->backupBase == candidate &&
                (!open || open(other->window)))
                return true;
        return false;
    };
    if (d.backupFrom != base || d.backupBase.empty() || taken(d.backupBase)) {
        std::string candidate = base;
        for (int n = 2; taken(candidate) && n < 1000; ++n) {
            const std::string suffix = "-" + std::to_string(n);
            candidate = base.substr(0, room > suffix.size() ? room - suffix.size() : 0) + suffix;
        }
        d.backupBase = candidate;
        d.backupFrom = base;
    }
    const int digits = std::max<int>(1, std::min<int>(m_maxTmpFiles, kMaxTmpFilesLimit));
    if (m_backupDigit < 0 || m_backupDigit >= digits) m_backupDigit = 0;
    const char digit = static_cast<char>('0' + m_backupDigit++);
    return d.backupBase + ".bk" + digit + "." + ext;
}

short kvoFilePrefsGroup::WriteBackup(short windowId) {
    Drawing& d = State(windowId);
    if (windowId == CurrentWindow()) d.name = m_curFile.name;
    // An untitled drawing without a name goes by the untitled name.
    const std::string name =
        BackupName(windowId, d.name.empty() ? SS_Text(kStr605_Untitled).c_str() : d.name.c_str());
    FileNameSpec target(FILE_BuildBackupFile("").c_str(), name.c_str());
    target.untitled = 0;
    target.SyncLocation();
    auto& write = PREFS_AutoSaveHost().writeBackup;
    ++m_suspended;
    const short ok = write ? write(windowId, target) : 0;
    --m_suspended;
    d.retry = !ok;
    if (!ok) Tell(SS_Text(kStr3762_AutomaticBackupCouldNot) + " " + name);
    return ok;
}

kvoAutoSaveHost& PREFS_AutoSaveHost() {
    static kvoAutoSaveHost host;
    return host;
}

AutoSaveDisable::AutoSaveDisable() {
    if (prefs && prefs->m_filing) prefs->m_filing->_AutoSaveOverrideDisable();
}

AutoSaveDisable::~AutoSaveDisable() {
    if (prefs && prefs->m_filing) prefs->m_filing->_AutoSaveOverrideEnable();
}

bool AutoSaveDisable::Active() {
    return prefs && prefs->m_filing && prefs->m_filing->m_suspended > 0;
}

// ---- Units ----

kvoUnitPrefsGroup::kvoUnitPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(kStr3498_Units).c_str(), kPrefsVendorName) {
    kvoUnitPrefsGroup::RestoreSettings();
}

short kvoUnitPrefsGroup::RestoreSettings() {
    Paths paths;
    {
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
    m_unitType = KnownUnit(m_storedUnitType) ? m_storedUnitType : 1;
    m_decimalAngles = m_storedDecimalAngles;
    return 1;
}

short kvoUnitPrefsGroup::SaveSettings() {
    SectionOverride section(*this, kUnits);
    kvoPrefsGroup::SaveSettings();
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    bool written = false;
    {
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
    if (written) UNIT_NotifyUnits();
    return 1;
}

short kvoUnitPrefsGroup::IsMetric() const {
    return UNIT_IsMetric(m_unitType) ? 1 : 0;
}

// ---- Localization ----

kvoLocalPrefsGroup::kvoLocalPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(kStr3504_Localization).c_str(), kPrefsVendorName) {
    kvoLocalPrefsGroup::RestoreSettings();
    ISTR_GetAllLanguages(m_languages);
}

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
    {"AerospaceViewDefs", &kvoGeneralPrefsGroup::m_aerospaceViewDefs},
};
static_assert(std::size(kSwitches) == sizeof(kvoGeneralPrefsGroup::m_stored) / sizeof(short));
constexpr size_t kAerospace = 9;

constexpr short kViewMenu = 132, kAxisItem = 32;
constexpr short kPlanesMenu = 133, kTriadItem = 16;

} // namespace

kvoGeneralPrefsGroup::kvoGeneralPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(kStr3502_General).c_str(), kPrefsVendorName) {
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
    if (!std::isfinite(m_nudgeDistance)) m_nudgeDistance = 0.0;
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
            if (i == kAerospace) viewDefs = true;
        }
        const bool nudgeChanged = m_nudgeDistance != m_storedNudge || std::isnan(m_nudgeDistance) ||
                                  std::isnan(m_storedNudge);
        if (Due(nudgeChanged)) {
            ini.PutDFLOAT(kGeneral, "NudgeDistance", m_nudgeDistance);
            m_storedNudge = m_nudgeDistance;
        }
    }
    if (viewDefs)
        if (auto& slot = PREFS_ViewDefsChangedSlot()) slot(m_aerospaceViewDefs);
    return 1;
}

void kvoGeneralPrefsGroup::ShowAxis(short on) {
    m_axisShown = on ? 1 : 0;
    SYS_CheckMenuItem(SYS_MenuOfId(kViewMenu), kAxisItem, m_axisShown);
}

void kvoGeneralPrefsGroup::ShowTriad(short on) {
    m_triadShown = on ? 1 : 0;
    SYS_CheckMenuItem(SYS_MenuOfId(kPlanesMenu), kTriadItem, m_triadShown);
}

// ---- A group's place without its keys ----

kvoKeylessPrefsGroup::kvoKeylessPrefsGroup(unsigned short groupId, const char* section,
                                           const char* displayName)
    : kvoPrefsGroup(1, groupId, displayName, kPrefsVendorName), m_section(section) {}

short kvoKeylessPrefsGroup::SaveSettings() {
    SectionOverride override(*this, m_section);
    return kvoPrefsGroup::SaveSettings();
}

// ---- Folders ----

kvoPathesPrefsGroup::kvoPathesPrefsGroup()
    : kvoPrefsGroup(1, kGroupId, Text(kStr5562_Folders).c_str(), kPrefsVendorName) {
    kvoPathesPrefsGroup::RestoreSettings();
}

short kvoPathesPrefsGroup::RestoreSettings() {
    Paths paths;
    {
        SectionOverride section(*this, "Pathes");
        paths = QryPaths();
    }
    const kvoPrefsReader ini(paths.user, paths.factory);
    PathesPrefs& pathes = PREFS_PathesPrefs();
    // Keys the files do not hold leave the values as they are (the built-in defaults at start).
    pathes.m_customIsChecked =
        ini.GetBool("Pathes", "CustomIsChecked", pathes.m_customIsChecked != 0) ? 1 : 0;
    // The custom folder is the user's own: the installation's file has no say in it.
    char custom[512] = {};
    if (ini.User()) {
        ini.User()->GetStr("Pathes", "Custom", pathes.m_custom.substr(0, 511).c_str(), custom,
                           sizeof custom);
        pathes.m_custom = custom;
    }
    return 1;
}

// ---- The preferences object ----

UserPrefs::UserPrefs()
    : m_color(nullptr), m_display(nullptr), m_filing(nullptr), m_general(nullptr), m_local(nullptr),
      m_copying(nullptr), m_select(nullptr), m_units(nullptr), m_grid(nullptr) {
    // The creation order is the listing order; the folder and skin groups are read here too
    // but not listed.
    m_groups.push_back(m_color = new kvoColorPrefsGroup);
    m_groups.push_back(new kvoDCMPrefsGroup);
    m_groups.push_back(m_display = new kvoDisplayPrefsGroup);
    auto& draft = PREFS_DraftAsstMakerSlot();
    m_groups.push_back(draft ? draft()
                             : new kvoKeylessPrefsGroup(12, "Drafting Assistant",
                                                        Text(kStr3500_DraftingAssistant).c_str()));
    m_groups.push_back(m_filing = new kvoFilePrefsGroup);
    m_groups.push_back(m_general = new kvoGeneralPrefsGroup);
    m_groups.push_back(m_grid = new kvoGridPrefsGroup);
    m_groups.push_back(m_local = new kvoLocalPrefsGroup);
    m_groups.push_back(m_copying = new kvoCopyingPrefsGroup);
    // The folder group is made here but not listed: it is read once and never saved.
    m_pathes = std::make_unique<kvoPathesPrefsGroup>();
    m_groups.push_back(m_select = new kvoSelectPrefsGroup);
    // The skins are read here but not listed: nothing writes their keys.
    PREFS_RestoreSkins(FILE_BuildIniFile(kPrefsFolder, kPrefsUserIni).c_str(),
                       FILE_BuildIniFile(kPrefsFolder, kPrefsFactoryIni).c_str());
    m_groups.push_back(m_units = new kvoUnitPrefsGroup);
    // The platform reads the background and the current document through the global, so
    // preferences made by tests as well as by PREFS_Init are seen.
    SysPrefsReaders readers;
    readers.exist = [] { return prefs != nullptr; };
    readers.background = [](RGB8* back, RGB8* back2, bool* gradient) {
        if (!prefs || !prefs->m_color) return false;
        if (back) *back = prefs->m_color->m_background;
        if (back2) *back2 = prefs->m_color->m_background2;
        if (gradient) *gradient = prefs->m_color->IsGradientEnabled() != 0;
        return true;
    };
    readers.backgroundPicture = [](int* w, int* h) -> const unsigned char* {
        if (!prefs || !prefs->m_color || !prefs->m_color->GetEnableBgImage()) return nullptr;
        const PictClass* picture = prefs->m_color->GetBackgroundImage();
        if (!picture || picture->LoadError() || picture->Width() <= 0 || picture->Height() <= 0 ||
            picture->Pixels().size() < size_t(picture->Width()) * size_t(picture->Height()) * 4)
            return nullptr;
        *w = picture->Width();
        *h = picture->Height();
        return picture->Pixels().data();
    };
    readers.currentFile = []() -> const FileNameSpec* {
        return prefs && prefs->m_filing ? &prefs->m_filing->m_curFile : nullptr;
    };
    readers.user = [](std::string* name, std::string* organisation) {
        if (!prefs) return false;
        if (name) *name = prefs->m_user.m_name;
        if (organisation) *organisation = prefs->m_user.m_company;
        return true;
    };
    SYS_SetPrefsReaders(readers);
    UnitPrefsReaders units;
    units.unitType = [](short* unit) {
        if (!prefs) return false;
        *unit = prefs->m_units->m_unitType;
        return true;
    };
    units.decimalDigits = [](short* places) {
        if (!prefs) return false;
        *places = prefs->m_units->m_decimalDigits;
        return true;
    };
    units.commaAsDecimal = [](short* comma) {
        if (!prefs) return false;
        *comma = prefs->m_local->m_commaAsDecimal;
        return true;
    };
    UNIT_PrefsReaders() = units;
}

UserPrefs::~UserPrefs() {
    for (kvoPrefsGroup* g : m_groups)
        delete g;
}

short UserPrefs::ReadPrefs(short folderId, short iniFileId) {
    const std::string path = iniFileId == kPrefsFactoryIni
                                 ? FILE_BuildIniFile(folderId, kPrefsFactoryIni)
                                 : FILE_BuildIniFile(folderId, iniFileId);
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
        g->m_folderId = folderId;
        g->m_iniFileId = iniFileId;
        g->RestoreSettings();
        g->m_folderId = folder;
        g->m_iniFileId = ini;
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
    return slot ? slot(*this) : 0;
}

std::function<short(UserPrefs&)>& PREFS_EditDlgSlot() {
    static std::function<short(UserPrefs&)> slot;
    return slot;
}

std::function<kvoPrefsGroup*()>& PREFS_DraftAsstMakerSlot() {
    static std::function<kvoPrefsGroup*()> slot;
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
    if (prefs) return 1;
    prefs = new UserPrefs;
    FILE_SetPathesPrefs(&PREFS_PathesPrefs());
    prefs->m_filing->_FileListReadPrefs(g_keepSessionState);
    prefs->ReadPrefs(kPrefsFolder, kPrefsUserIni);
    if (g_keepSessionState) {
        if (prefs->m_general->m_saveLastToolOptions)
            STORE_InitLast(ToolOptionsIni());
        else
            STORE_InitDefault();
    }
    // An untitled record with no location; its empty name shows as the untitled document
    // name (string 605 with the native extension), as every untitled window's does.
    FileNameSpec untitled;
    prefs->m_filing->SetCurrentFile(untitled);
    return 1;
}

std::function<void(short)>& PREFS_NetFileSharingSlot() {
    static std::function<void(short)> slot;
    return slot;
}

std::function<void(PrefsLayout)>& PREFS_LayoutSlot() {
    static std::function<void(PrefsLayout)> slot;
    return slot;
}

void PREFS_Quitting() {
    if (!prefs) return;
    prefs->Quitting();
    // The layout is saved while the windows still stand.
    if (prefs->m_general && prefs->m_general->m_savePalletPos)
        if (auto& layout = PREFS_LayoutSlot()) layout(PrefsLayout::kSave);
}

void PREFS_SetBackGround(unsigned char red, unsigned char green, unsigned char blue) {
    if (!prefs || !prefs->m_color || SYS_GetPixelDepth() <= 1) return;
    const RGB8 colour{red, green, blue};
    prefs->m_color->SetBackground(colour);
    G2D_SetBackGroundColor(0, colour);
}

void PREFS_CleanUp() {
    if (!prefs) return;
    if (g_keepSessionState && prefs->m_general->m_saveLastToolOptions)
        STORE_SaveLast(ToolOptionsIni());
    FILE_SetPathesPrefs(nullptr);
    delete prefs;
    prefs = nullptr;
}
