// The shortcut table: key names, key sets in the shortcuts file, updates, lookups, and running
// the command of a typed key or a spoken phrase.

#include "interaction/ui/kb.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/shortcutmgr.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "model/annotations/textdata.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_printing.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <string>
#include <vector>

// Holds one global table of commands, created by KB_Init, deleted by KB_CleanUp and reached
// through kb in between. KB_Read lays a named key set from the shortcuts file over the factory
// keys, and KB_Save writes the commands that have keys back to it. A typed key goes from
// KB_HandleTypedKey through KB_SearchChr to KB_SetOption, where a spoken phrase also ends up, and
// this selects a palette tool or runs a menu command. The category and command walks rely on the
// order KB_Sort makes, and an entry's index holds only until the next sort.
KBClass* kb = nullptr;

namespace {

constexpr const char* kDefaultSet = "Shortcuts";
constexpr const char* kCurSetEntry = "CurKeySetName";
// The longest category plus command that fits a 60-byte name: 58 characters, the ':' between them
// and the closing zero.
constexpr size_t kMaxJoined = 58;

// Cuts the text to fit and always ends it with a zero; a null source gives an empty string, and a
// null target or size 0 does nothing.
void Copy(char* target, const char* source, size_t size) {
    if (!target || size == 0) return;
    std::snprintf(target, size, "%s", source ? source : "");
}

std::string ShortcutsFile() {
    return FILE_BuildIniFile(2, 12);
}

// The out buffer must hold 60 bytes. Names that are too long are refused rather than cut, since a
// cut name could match the wrong command.
bool JoinName(const char* category, const char* command, char* out) {
    if (!category || !command || std::strlen(category) + std::strlen(command) > kMaxJoined)
        return false;
    const int n = std::snprintf(out, 60, "%s:%s", category, command);
    return n >= 0 && n < 60;
}

// Orders names without regard to case. The casts to unsigned char are needed because toupper is
// undefined for negative values, which bytes above 127 can be as plain char.
int Compare(const KBEntry& a, const KBEntry& b) {
    for (size_t i = 0;; ++i) {
        const unsigned char x = static_cast<unsigned char>(
                                std::toupper(static_cast<unsigned char>(a.name[i]))),
                            y = static_cast<unsigned char>(
                                std::toupper(static_cast<unsigned char>(b.name[i])));
        if (x != y) return x < y ? -1 : 1;
        // Both characters are equal here, so a zero means both names ended together. Where one
        // name is the start of the other, the test above has already put the shorter one first.
        if (!x) return 0;
    }
}

// Missing preferences count as shortcuts switched off.
bool ShortcutsOn() {
    return prefs && prefs->m_general && prefs->m_general->m_shortCutKeys;
}

// The category of a name: up to its first ':'.
std::string CategoryOf(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, static_cast<size_t>(colon - name)) : std::string(name);
}

} // namespace

// ---- The table object

KBClass::KBClass() : m_entries(new KBEntry[kMaxEntries]()) {
    Copy(m_keySetName, kDefaultSet, sizeof m_keySetName);
}

KBClass::~KBClass() {
    delete[] m_entries;
}

// Accepts the internal name, which the shortcuts file uses, or the shown name. The match is exact,
// including case, the first hit wins, and index keeps its old value when nothing matches.
short KBClass::_FindCommand(const char* name, short* index) const {
    if (!name || !m_entries) return 0;
    for (short i = 0; i < m_count; ++i)
        if (!std::strcmp(m_entries[i].internal, name) || !std::strcmp(m_entries[i].name, name)) {
            if (index) *index = i;
            return 1;
        }
    return 0;
}

short KBClass::_FindCommand(const char* category, const char* command, short* index) const {
    char name[60];
    return JoinName(category, command, name) ? _FindCommand(name, index) : 0;
}

short KBClass::_SetKey(const char* category, const char* command, char key) {
    short i = 0;
    return _FindCommand(category, command, &i) ? _SetKey(i, key) : 0;
}

// Does not look for another command with the same key; call KB_UniqueKey first where the key must
// have a single owner. Key 0 leaves the command without a shortcut.
short KBClass::_SetKey(short index, char key) {
    if (index < 0 || index >= kMaxEntries || !m_entries) return 0;
    m_entries[index].key = static_cast<unsigned char>(key);
    return 1;
}

// Any output pointer may be null. The name and help buffers must be as large as the entry's own
// fields, because those sizes limit the copy, not the caller's.
short KBClass::_GetInfo(short index, char* name, char* key, char* help) const {
    if (index < 0 || index >= kMaxEntries || !m_entries) return 0;
    const KBEntry& e = m_entries[index];
    if (name) Copy(name, e.name, sizeof e.name);
    if (key) *key = static_cast<char>(e.key);
    if (help) Copy(help, e.help, sizeof e.help);
    return 1;
}

short KBClass::_GetInfo(const char* category, const char* command, char* key, char* help) const {
    short i = 0;
    return _FindCommand(category, command, &i) ? _GetInfo(i, nullptr, key, help) : 0;
}

// Category and command, where given, must each have room for 60 bytes.
short KBClass::_GetInfo(short index, char* category, char* command, char* key, char* help) const {
    if (!_GetInfo(index, nullptr, key, help)) return 0;
    KB_ParseName(index, category, 60, command, 60);
    return 1;
}

short KBClass::_GetInfo(const char* name, char* key, char* help) const {
    if (!name || !m_entries) return 0;
    short found = 0;
    for (short i = 0; i < kMaxEntries; ++i)
        if (!std::strcmp(m_entries[i].name, name)) {
            _GetInfo(i, nullptr, key, help);
            found = 1;
        }
    return found;
}

short KBClass::_BeginUpdate() {
    // A second begin is refused while an update is open: it would overwrite the saved keys with
    // edited ones, and a cancel could no longer bring back the first state.
    if (!m_entries || m_updating) return 0;
    for (short i = 0; i < kMaxEntries; ++i)
        m_entries[i].saved = m_entries[i].key;
    m_updating = 1;
    return 1;
}

// Compares the keys themselves, so a key changed from 'a' to 'b' and back to 'a' counts as no
// change.
short KBClass::_QryUpdate() const {
    if (!m_updating || !m_entries) return 0;
    for (short i = 0; i < kMaxEntries; ++i)
        if (m_entries[i].saved != m_entries[i].key) return 1;
    return 0;
}

// With commit 0 the keys saved by _BeginUpdate come back; otherwise the current keys stay. The
// loop covers the whole table, not just m_count, so commands added while the update was open are
// handled too.
void KBClass::_EndUpdate(short commit) {
    if (!m_updating || !m_entries) return;
    m_updating = 0;
    for (short i = 0; i < kMaxEntries; ++i) {
        if (!commit) m_entries[i].key = m_entries[i].saved;
        m_entries[i].saved = 0;
    }
}

short KBClass::_SetKeySetName(const char* name) {
    Copy(m_keySetName, name ? name : kDefaultSet, sizeof m_keySetName);
    return 1;
}

short KBClass::_GetKeySetName(char* buffer, short size) const {
    if (buffer && size > 0) Copy(buffer, m_keySetName, static_cast<size_t>(size));
    return 1;
}

// ---- Key names

int KB_NameToChar(const char* name) {
    if (!name || !*name) return 0;
    if ((name[0] == 'F' || name[0] == 'f') && name[1]) {
        char* end = nullptr;
        const long n = std::strtol(name + 1, &end, 10);
        // The digit test rejects what strtol would let through, such as a space or a sign after
        // the F; the end test rejects trailing text, as in "F5x". "F0" and "F16" fail the range
        // and give 0 below.
        if (end && !*end && std::isdigit(static_cast<unsigned char>(name[1])) && n >= 1 && n <= 15)
            return 239 + static_cast<int>(n);
    }
    if (name[1]) return 0;
    const unsigned char c = static_cast<unsigned char>(name[0]);
    return (c >= 32 && c <= 126) || (c >= 240 && c <= 254) ? c : 0;
}

// The reverse of KB_NameToChar. The buffer needs 4 bytes, for "F15" and its closing zero.
void KB_CharToName(char key, char* name) {
    if (!name) return;
    const unsigned char c = static_cast<unsigned char>(key);
    if (c >= 240 && c <= 254)
        std::snprintf(name, 4, "F%d", c - 239);
    else {
        name[0] = key;
        name[1] = 0;
    }
}

// ---- Life cycle and key sets

bool KB_KeySetNameIsValid(const char* name) {
    return name && *name && !std::strpbrk(name, "[]=\r\n");
}

// Brings the commands of a category together, which KB_FindNextCategory and KB_FindNextCommand
// depend on. Entries move, so indexes taken before the call may then name other commands. Run it
// again after KB_SetCommand has added a new name, as that goes to the end.
void KB_Sort() {
    if (!kb || !kb->m_entries) return;
    std::stable_sort(kb->m_entries, kb->m_entries + kb->m_count,
                     [](const KBEntry& a, const KBEntry& b) { return Compare(a, b) < 0; });
}

// The table must exist before KB_Read fills it, and the sort comes last because reading the
// factory keys and the set works by name, not by position. A second call does nothing.
void KB_Init() {
    if (kb) return;
    kb = new KBClass;
    KB_TypedKeyHook() = &KB_HandleTypedKey;
    {
        IniFile ini(ShortcutsFile(), false);
        char name[64] = {};
        ini.GetStr(kDefaultSet, kCurSetEntry, kDefaultSet, name, sizeof name);
        // A set name damaged in the file falls back to the default set.
        kb->_SetKeySetName(KB_KeySetNameIsValid(name) ? name : kDefaultSet);
    }
    KB_Read(nullptr);
    KB_Sort();
}

void KB_CleanUp() {
    // The hook goes first, so that typed keys stop coming here before the table is deleted.
    KB_TypedKeyHook() = nullptr;
    delete kb;
    kb = nullptr;
}

// Starts from the factory keys, so a command the set does not mention keeps its factory key unless
// the set gives that key to another command. A null name reads the current set again. Returns 1 if
// at least one entry of the file was applied, which means 0 is also the answer for a set that is
// empty or absent.
short KB_Read(const char* keySetName) {
    if (!kb) return 0;
    if (keySetName) kb->_SetKeySetName(keySetName);
    KB_FactorySettings(1);
    IniFile ini(ShortcutsFile(), false);
    std::list<std::string> names;
    ini.GetSectionLVals(kb->m_keySetName, names);
    short applied = 0;
    for (const std::string& entry : names) {
        char value[8] = {};
        ini.GetStr(kb->m_keySetName, entry.c_str(), "", value, sizeof value);
        const int key = KB_NameToChar(value);
        short index = 0;
        // Skips entries without a usable key or a known command. In the default set this also
        // passes over CurKeySetName, which is stored in the same section.
        if (!key || !kb->_FindCommand(entry.c_str(), &index)) continue;
        // Takes the key from its present holder without asking, so that the set's choice wins over
        // a factory key. If the holder is this same command, the next line gives the key back.
        KB_UniqueKey(static_cast<char>(key), 0, 1);
        kb->_SetKey(index, static_cast<char>(key));
        applied = 1;
    }
    return applied;
}

// Replaces the whole section, so keys removed since the last save do not linger in it. A null name
// saves under the current set's name; a given name is recorded in the file as the current set but
// does not change the name in memory.
short KB_Save(const char* keySetName) {
    if (!kb) return 0;
    const char* section = keySetName ? keySetName : kb->m_keySetName;
    if (!KB_KeySetNameIsValid(section)) return 0;
    IniFile ini(ShortcutsFile(), true);
    ini.PurgeSection(section);
    // Must follow the purge: when the set being saved is the default one, the purge has just
    // removed this entry along with the keys.
    ini.PutStr(kDefaultSet, kCurSetEntry, section);
    for (short i = 0; i < kb->m_count; ++i) {
        const KBEntry& e = kb->m_entries[i];
        if (!e.key) continue;
        char name[4];
        KB_CharToName(static_cast<char>(e.key), name);
        // Written under the internal name, which _FindCommand also accepts when KB_Read reads it
        // back.
        ini.PutStr(section, e.internal, name);
    }
    return 1;
}

short KB_Purge(const char* keySetName) {
    if (!kb || !KB_KeySetNameIsValid(keySetName)) return 0;
    IniFile ini(ShortcutsFile(), true);
    ini.PurgeSection(keySetName);
    return 1;
}

void KB_Manager() {
    // The table is saved only if the dialog returns non-zero.
    if (DLG_ShortCutMgr()) KB_Save(nullptr);
}

short KB_GetKeySetName(char* buffer, short size) {
    return kb ? kb->_GetKeySetName(buffer, size) : 0;
}

short KB_SetKeySetName(const char* name) {
    return kb ? kb->_SetKeySetName(name) : 0;
}

namespace {
// Past the last section it still copies the last name but returns 0, so callers must go by the
// result and not by the buffer.
short FindNthKeySet(short index, char* name, short size) {
    IniFile ini(ShortcutsFile(), false);
    std::list<std::string> sections;
    ini.GetSections(sections);
    if (sections.empty()) return 0;
    short n = 0;
    for (const std::string& s : sections)
        if (n++ == index) {
            Copy(name, s.c_str(), static_cast<size_t>(size));
            return 1;
        }
    Copy(name, sections.back().c_str(), static_cast<size_t>(size));
    return 0;
}
} // namespace

short KB_FindFirstKeySet(short& index, char* name, short size) {
    if (!name || size <= 0) return 0;
    index = 0;
    return FindNthKeySet(index, name, size);
}

short KB_FindNextKeySet(short& index, char* name, short size) {
    if (index < 0 || !name || size <= 0) return 0;
    ++index;
    return FindNthKeySet(index, name, size);
}

// ---- Updates

short KB_BeginUpdate() {
    return kb ? kb->_BeginUpdate() : 0;
}
short KB_QryUpdate() {
    return kb ? kb->_QryUpdate() : 0;
}
void KB_EndUpdate(short commit) {
    if (kb) kb->_EndUpdate(commit);
}

// ---- Lookup and change

void KB_SetCommand(short menuId, short item, short subOption, short paletteTool, char key,
                   const char* name, const char* internalName, const char* help) {
    if (!kb || !kb->m_entries || !name || !*name) return;
    short index = -1;
    for (short i = 0; i < kb->m_count; ++i)
        if (!std::strcmp(kb->m_entries[i].name, name) ||
            !std::strcmp(kb->m_entries[i].internal, name)) {
            index = i;
            break;
        }
    if (index < 0) {
        if (kb->m_count >= KBClass::kMaxEntries) return;
        index = kb->m_count++;
    }
    KBEntry& e = kb->m_entries[index];
    // The key saved by an open update stays, so that Cancel after Factory restores it.
    const unsigned char saved = e.saved;
    // Clears the old definition first, so that nothing of it survives in a field not set below.
    e = KBEntry{};
    e.saved = saved;
    Copy(e.name, name, sizeof e.name);
    Copy(e.internal, internalName ? internalName : name, sizeof e.internal);
    Copy(e.help, help, sizeof e.help);
    e.key = static_cast<unsigned char>(key);
    e.menuId = menuId;
    e.item = item;
    e.subOption = subOption;
    e.paletteTool = paletteTool;
}

short KB_SetKey(const char* category, const char* command, char key) {
    return kb ? kb->_SetKey(category, command, key) : 0;
}

short KB_GetInfo(const char* category, const char* command, char* key, char* help) {
    return kb ? kb->_GetInfo(category, command, key, help) : 0;
}

// Finds the key for a menu item. Note the parameter order, with subOption before item. It also
// returns 0 while shortcuts are switched off, so no key is reported that would not work.
short KB_GetChar(short menuId, short subOption, short item, char* key) {
    if (!key || !kb || !ShortcutsOn()) return 0;
    for (short i = 0; i < kb->m_count; ++i) {
        const KBEntry& e = kb->m_entries[i];
        if (e.menuId == menuId && e.item == item && e.subOption == subOption && e.key) {
            *key = static_cast<char>(e.key);
            return 1;
        }
    }
    return 0;
}

// Returns 1 when the key is free or has been freed, 0 when it stays taken. With ask and reassign
// the user decides; ask alone reports the holder and refuses; reassign alone frees the key
// silently; neither just refuses. Only the first holder found is dealt with. The key must not be
// 0, which would match commands that have none.
short KB_UniqueKey(char key, short ask, short reassign) {
    if (!kb) return 1;
    for (short i = 0; i < kb->m_count; ++i) {
        KBEntry& e = kb->m_entries[i];
        if (e.key != static_cast<unsigned char>(key)) continue;
        char keyName[4];
        KB_CharToName(key, keyName);
        const std::string title = SS_Text(kStr4166_KeyboardShortcuts);
        char text[400];
        if (ask && reassign) {
            std::snprintf(text, sizeof text, "'%s' %s '%s'%c %s", keyName,
                          SS_Text(kStr4167_KeyIsUsedBy).c_str(), e.name, 13,
                          SS_Text(kStr4168_GiveItToThis).c_str());
            if (!SYS_AlertDialog(2, text, title.c_str())) return 0;
            e.key = 0;
            return 1;
        }
        if (ask) {
            std::snprintf(text, sizeof text, "%s '%s'", SS_Text(kStr4167_KeyIsUsedBy).c_str(),
                          e.name);
            SYS_AlertDialog(1, text, title.c_str());
            return 0;
        }
        if (reassign) {
            e.key = 0;
            return 1;
        }
        return 0;
    }
    return 1;
}

// Splits "Layout:Inc Layer" into "Layout" and "Inc Layer". A name without ':' is all category, and
// the command buffer is then left as it was. Either output may be null.
short KB_ParseName(short index, char* category, short categorySize, char* command,
                   short commandSize) {
    if (!kb || index < 0 || index >= KBClass::kMaxEntries || !kb->m_entries[index].name[0])
        return 0;
    const char* name = kb->m_entries[index].name;
    const char* colon = std::strchr(name, ':');
    const std::string cat = CategoryOf(name);
    if (category && categorySize > 0)
        Copy(category, cat.c_str(), static_cast<size_t>(categorySize));
    if (colon && command && commandSize > 0)
        Copy(command, colon + 1, static_cast<size_t>(commandSize));
    return 1;
}

short KB_FindFirstCategory(short& index, char* category, short size) {
    index = 0;
    if (!kb || kb->m_count == 0) return 0;
    return KB_ParseName(0, category, size, nullptr, 0);
}

// Goes on to the first entry whose category differs from that at index, and moves index only if
// there is one. With Edit:Copy, Edit:Cut and Layout:Dec Layer, index 0 leads to 2. In an unsorted
// table a category could turn up more than once.
short KB_FindNextCategory(short& index, char* category, short size) {
    if (!kb || index < 0 || index >= kb->m_count) return 0;
    const std::string current = CategoryOf(kb->m_entries[index].name);
    for (short i = static_cast<short>(index + 1); i < kb->m_count; ++i)
        if (CategoryOf(kb->m_entries[i].name) != current) {
            index = i;
            return KB_ParseName(i, category, size, nullptr, 0);
        }
    return 0;
}

// Looks only at the first entry of each category and hops on with KB_FindNextCategory until the
// prefix fits. The ':' in the prefix keeps "Lay" from matching "Layout".
short KB_FindFirstCommand(short& index, const char* category, char* command, short size) {
    if (!kb || !category || std::strlen(category) > kMaxJoined) return 0;
    const std::string prefix = std::string(category) + ":";
    for (short i = 0; i < kb->m_count;) {
        if (!std::strncmp(kb->m_entries[i].name, prefix.c_str(), prefix.size())) {
            index = i;
            return KB_ParseName(i, nullptr, 0, command, size);
        }
        short next = i;
        if (!KB_FindNextCategory(next, nullptr, 0)) break;
        i = next;
    }
    return 0;
}

short KB_FindNextCommand(short& index, char* command, short size) {
    if (!kb || index < 0 || index + 1 >= kb->m_count) return 0;
    const std::string prefix = CategoryOf(kb->m_entries[index].name) + ":";
    // The index moves on even if the next entry belongs to another category and the result is 0.
    ++index;
    if (std::strncmp(kb->m_entries[index].name, prefix.c_str(), prefix.size())) return 0;
    return KB_ParseName(index, nullptr, 0, command, size);
}

// ---- Running commands

void KB_SetOption(short index) {
    if (!kb || index < 0 || index >= kb->m_count) return;
    const KBEntry& e = kb->m_entries[index];
    if (e.paletteTool) {
        if (globals) {
            globals->m_menuId = e.menuId;
            globals->m_menuItem = e.item;
            // Keeps the low byte only, so a subOption of -1 is stored as 255.
            globals->m_subOption = static_cast<unsigned char>(e.subOption & 0xFF);
        }
        NewOption = 1;
        PopUpClass* palette = nullptr;
        if (POPUP_GetPopup(e.menuId, &palette) && palette) {
            palette->SetCurSel(e.item);
            // A fly-out's tool becomes current in its fly-out, as a pick on it would make it.
            PopUpClass* child = nullptr;
            if (e.subOption >= 0 && POPUP_GetPopup(palette->GetChildID(e.item), &child) && child)
                child->SetCurSel(e.subOption);
        }
        return;
    }
    // Packs the pair into one number for the menu bars: menu 3, item 4 gives 3 * 256 + 4 = 772.
    const unsigned command = static_cast<unsigned>(e.menuId) * 256 + static_cast<unsigned>(e.item);
    // A command without a menu item of the active bar still runs through the command table.
    const bool full = menuBar && menuBar->Active();
    const bool small = !full && menuBarSmall && menuBarSmall->Active();
    if ((!full && !small) || (full && !menuBar->Action(command)) ||
        (small && !menuBarSmall->Action(command)))
        instream_options(e.menuId, e.item);
}

// Runs the first command that has this key and returns 1, or 0 if none ran. Key 0 is refused at
// the start because commands without a shortcut hold 0 and would match.
short KB_SearchChr(char key) {
    if (!kb || !ShortcutsOn() || !key) return 0;
    for (short i = 0; i < kb->m_count; ++i) {
        const KBEntry& e = kb->m_entries[i];
        if (e.key != static_cast<unsigned char>(key)) continue;
        // A key listed in m_blocked runs nothing, and the result is then 0, so KB_HandleTypedKey
        // leaves the character as typed.
        if (std::memchr(kb->m_blocked, key, sizeof kb->m_blocked)) continue;
        KB_SetOption(i);
        return 1;
    }
    return 0;
}

void KB_HandleTypedKey(char* key) {
    if (!key) return;
    const unsigned char c = static_cast<unsigned char>(*key);
    if (!((c >= 32 && c <= 126) || (c >= 240 && c <= 254)) || c == '~') return;
    // The '~' tells the input loop that the key was used up by a command. For the same reason '~'
    // itself is never looked up above.
    if (KB_SearchChr(*key)) *key = '~';
}

namespace {
char gPhrases[100][80];
char gReplacements[100][80];
short gPhraseCount = 0;
} // namespace

// Reads lines of the form phrase:replacement into fixed tables that the returned pointer shares,
// so the next call overwrites them. A missing file is no error: the result is 1 with a count of 0.
short KB_ReadSpeechPhrases(char (**phrases)[80], short* count) {
    std::memset(gPhrases, 0, sizeof gPhrases);
    std::memset(gReplacements, 0, sizeof gReplacements);
    gPhraseCount = 0;
    if (phrases) *phrases = gPhrases;
    if (count) *count = 0;
    std::ifstream in(FILE_BuildTempFile("speech.txt"));
    if (!in) return 1;
    std::string line;
    // Lines past the tables' 100 rows are left out; long lines and parts are cut to fit.
    while (gPhraseCount < 100 && std::getline(in, line)) {
        if (line.size() > 254) line.resize(254);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A "//" anywhere in the line drops the whole line, not just the part after it.
        if (line.find("//") != std::string::npos) continue;
        const size_t colon = line.find(':');
        const std::string phrase = line.substr(0, colon);
        const std::string repl = colon == std::string::npos ? "" : line.substr(colon + 1);
        Copy(gPhrases[gPhraseCount], phrase.substr(0, 79).c_str(), 80);
        // The replacement ends at a second ':', so "bigger:Zoom In:x" gives "Zoom In". Cutting to
        // 79 leaves room for the closing zero.
        Copy(gReplacements[gPhraseCount], repl.substr(0, repl.find(':')).substr(0, 79).c_str(), 80);
        ++gPhraseCount;
    }
    if (count) *count = gPhraseCount;
    return 1;
}

// Finds the command whose name contains the most words of the phrase and runs it. The first table
// phrase found inside the spoken text replaces all of that text before it is split into words. The
// caller's buffer is not changed.
short KB_PhraseToCommand(char* phrase) {
    if (!kb || !phrase) return 0;
    char text[80];
    Copy(text, phrase, sizeof text);
    // Empty phrases, which blank lines in the file produce, are skipped because strstr finds an
    // empty string in any text. Replacements shorter than two characters are ignored.
    for (short i = 0; i < gPhraseCount; ++i)
        if (gPhrases[i][0] && std::strstr(phrase, gPhrases[i]) &&
            std::strlen(gReplacements[i]) > 1) {
            Copy(text, gReplacements[i], sizeof text);
            break;
        }
    std::vector<std::string> words;
    for (char* p = text; *p && words.size() < 20;) {
        while (*p == ' ' || *p == ':')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != ':')
            ++p;
        if (p > start)
            words.emplace_back(start, static_cast<size_t>(std::min<long>(p - start, 79)));
    }
    if (words.empty()) return 0;
    short best = -1, bestCount = 0;
    for (short i = 0; i < kb->m_count; ++i) {
        short n = 0;
        // Words match with case and also inside longer words. For "Inc Layer", Layout:Dec Layer
        // scores 1 and Layout:Inc Layer scores 2; on a tie the entry earlier in the table stays.
        for (const std::string& w : words)
            if (std::strstr(kb->m_entries[i].name, w.c_str())) ++n;
        if (n > bestCount) {
            best = i;
            bestCount = n;
        }
    }
    if (best < 0) return 0;
    KB_SetOption(best);
    return 1;
}

// Returns table indexes, not copies, so the list must be used before the table is sorted again.
std::vector<short> KB_PrintEntries(short all) {
    std::vector<short> out;
    if (!kb) return out;
    for (short i = 0; i < kb->m_count; ++i)
        if (all || kb->m_entries[i].key) out.push_back(i);
    return out;
}

// Works out the grid for KB_Print. A 600 by 800 area at scale 1, with text height 10 and widths 50
// and 150, gives 600 / 200 = 3 columns and 80 - 3 = 77 rows; 500 entries then need (500 + 230) /
// 231 = 3 pages. The lower limits of 1 prevent division by zero on tiny areas or empty text.
KBPrintLayout KB_PrintLayout(int left, int top, int right, int bottom, int textHeight, int keyWidth,
                             int nameWidth, int scale, int count) {
    KBPrintLayout l;
    if (scale < 1) scale = 1;
    l.lineHeight = std::max(1, textHeight * scale);
    const int across = std::max(1, (keyWidth + nameWidth) * scale);
    l.columns = std::max(1, (right - left) / across);
    l.rows = std::max(1, (bottom - top) / l.lineHeight - 3);
    const int perPage = l.columns * l.rows;
    l.pages = count > 0 ? (count + perPage - 1) / perPage : 0;
    l.columnWidth = (right - left) / l.columns;
    l.margin = 10 * scale;
    return l;
}

short KB_Print(short all) {
    unsigned dev = 0;
    if (!kb || !SYS_PrnDocBegin(nullptr)) {
        SYS_PrnDocEnd(dev, 0);
        return 0;
    }
    ViewStruct saved;
    // Printing rescales the current view, so its ViewStruct part is kept here and put back at the
    // end.
    if (curDrawView) saved = *curDrawView;
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(dev, top, bottom, left, right);
    const short font = TEXT_GetFontID("Courier New");
    const SysAppStateRefs* state = SYS_AppState();
    // Rounds to the nearest whole scale, 2.6 to 3 and 2.4 to 2, and never goes below 1.
    const int scale = std::max(
        1, static_cast<int>(state && state->printerScale ? *state->printerScale + 0.5f : 1.0f));

    // Measured unscaled, then scaled as the printing flag scales the font.
    const std::vector<short> entries = KB_PrintEntries(all);
    const char* longest = "";
    for (short i : entries)
        if (std::strlen(kb->m_entries[i].name) > std::strlen(longest))
            longest = kb->m_entries[i].name;
    SYS_SetFont(font, 10, 0);
    short textHeight = 0;
    const int nameWidth = G2D_getstrwidth(longest, &textHeight);
    const int keyWidth = G2D_getstrwidth("....F15", nullptr);
    const KBPrintLayout l = KB_PrintLayout(left, top, right, bottom, textHeight, keyWidth,
                                           nameWidth, scale, static_cast<int>(entries.size()));
    // One length for all rows, so that the keys after the dots line up whatever the length of the
    // name.
    const std::string dots(std::strlen(longest) + 6, '.');

    char keySet[64] = {};
    KB_GetKeySetName(keySet, sizeof keySet);
    const std::string title = SS_Text(kStr4172_KeyboardShortcuts),
                      keySetWord = SS_Text(kStr4173_KeySet),
                      which = SS_Text(all ? kStr4174_AllCommands : kStr4175_CommandsWithKeys),
                      pageWord = SS_Text(kStr2994_Page);

    // Set only after the measuring above: KB_PrintLayout multiplies those widths by scale itself,
    // and they would otherwise be scaled twice.
    if (globals) globals->m_printing = 1;
    short begun = 1;
    int page = 0, row = 0, column = 0;
    bool open = false;
    // The second condition lets the loop run once with no entries, which prints a page with just
    // the header.
    for (size_t n = 0; n < entries.size() || (n == 0 && !open); ++n) {
        if (!open || column == l.columns) {
            if (open) SYS_PrnPageEnd(dev, 0);
            begun = SYS_PrnPageBegin(dev);
            if (!begun) {
                // No page was begun, so the call after the loop must not end one; begun is now 0
                // and passes the failure to SYS_PrnDocEnd and to the caller.
                open = false;
                break;
            }
            open = true;
            ++page;
            row = column = 0;
            if (curDrawView)
                VIEW_SetScale(static_cast<short>(left), static_cast<short>(right),
                              static_cast<short>(top), static_cast<short>(bottom));
            G2D_WinClip(static_cast<short>(left), static_cast<short>(top),
                        static_cast<short>(right), static_cast<short>(bottom));
            char header[400];
            std::snprintf(header, sizeof header, "%s (%s, %s %s)   %s: %d  of  %d", title.c_str(),
                          keySet, keySetWord.c_str(), which.c_str(), pageWord.c_str(), page,
                          std::max(1, l.pages));
            SYS_SetFont(font, 10, 1);
            G2D_writes(static_cast<short>(l.margin), static_cast<short>(l.lineHeight), header);
        }
        if (n >= entries.size()) break; // nothing qualifies: the header alone
        const KBEntry& e = kb->m_entries[entries[n]];
        const int x = l.margin + column * l.columnWidth;
        const int y = (3 + row) * l.lineHeight;
        if (e.key) {
            SYS_SetFont(font, 10, 1);
            // The dots start where the name does, so they have to be drawn before the rectangle
            // and the name that go over their beginning.
            G2D_writes(static_cast<short>(x), static_cast<short>(y), dots.c_str());
        }
        SYS_SetFont(font, 10, 0);
        const int width = G2D_getstrwidth(e.name, nullptr);
        G2D_rect(1, static_cast<short>(x - 1), static_cast<short>(y - 10 * scale - 1),
                 static_cast<short>(x + width + 1), static_cast<short>(y - 1), 0);
        G2D_writes(static_cast<short>(x), static_cast<short>(y), e.name);
        if (e.key) {
            char key[16] = {};
            KB_CharToName(static_cast<char>(e.key), key);
            // The dots were drawn in this font setting and must be measured in it too, or the key
            // would not start where they end.
            SYS_SetFont(font, 10, 1);
            const int dotsWidth = G2D_getstrwidth(dots.c_str(), nullptr);
            G2D_writes(static_cast<short>(x + dotsWidth), static_cast<short>(y), key);
        }
        // Entries run down a column and then across; once column reaches l.columns, the next entry
        // starts a new page.
        if (++row == l.rows) {
            row = 0;
            ++column;
        }
    }
    if (open) SYS_PrnPageEnd(dev, 0);
    if (globals) globals->m_printing = 0;
    // The cast assigns only the ViewStruct part, which is all that was saved, and leaves the rest
    // of the view object alone.
    if (curDrawView) static_cast<ViewStruct&>(*curDrawView) = saved;
    SYS_PrnDocEnd(dev, begun);
    return begun;
}
