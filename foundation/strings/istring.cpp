/*
 * Builds binary string files from plain text masters, loads one of them into a table, and hands
 * out its texts by id. Making the global table settles the language from the settings, runs a
 * build request if one is set, then loads the file and replaces tokens in its texts. The order
 * matters: a file built here can be loaded by the same construction, and tokens are replaced
 * before the new table's texts are handed out. The table owns the texts, so a pointer it gives
 * lasts only until the table is reloaded or destroyed. Other functions map between languages and
 * file names and find the installed languages.
 */
#include "foundation/strings/istring.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/strutil.h"
#include "foundation/basics/replacefile.h"
#include "foundation/filemgr/basefolders.h"
#include "foundation/filestream/fileio.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/system/sys_beep.h"
#include "foundation/system/sys_language.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

InternationalString* SS = nullptr;

// Copies the text before releasing it, so the result outlives a reload of the table. A null text
// becomes an empty string and is not released.
std::string SS_Text(unsigned id) {
    if (!SS) return std::string();
    const char* t = SS->Str(id);
    std::string s = t ? t : "";
    if (t) SS->Release(id);
    return s;
}
short istring_Ok = 0;
std::string _sCurLangName;
const char NULLSTR[] = "";

namespace {

constexpr char kBinary = 11;
constexpr short kStringsFolder = 9;
constexpr short kStringsIni = 19;
constexpr short kStrSysIdsIni = 30;
constexpr unsigned kOptionEntry = 48; // the text of string id 49
const char kSection[] = "IString";
const char kOptionToken[] = "$$OPTION_EQ$$";
const char kBreakToken[] = "$$BR$$";
// Master lines are read up to 999 characters.
constexpr long kLineSize = 1000;

// The application's Strings folder.
std::string StringsFolder() {
    return _QueryAppFolderPath(kStringsFolder);
}

// The user's copy of Strings.ini, the one the language and master folder settings live in;
// empty without the file manager.
std::string CustomStringsIni() {
    return ISTR_UserStringsIniProc ? ISTR_UserStringsIniProc() : std::string();
}

std::string SysIdsIni() {
    return StringsFolder() + FILE_GetIniFileName(kStrSysIdsIni);
}

// Reads one setting, with size counting the terminator. With an empty path no file is opened: the
// default is cut to size - 1 characters (99 for a size of 100) and reported as defaulted.
std::string IniText(const std::string& path, const char* section, const char* key, const char* def,
                    int size, bool* defaulted) {
    if (path.empty()) {
        if (defaulted) *defaulted = true;
        return std::string(def ? def : "").substr(0, size > 0 ? std::size_t(size - 1) : 0);
    }
    IniFile file(path, false);
    // Zero-filled, and turned into a string up to its first zero byte.
    std::vector<char> text(std::size_t(size), '\0');
    file.GetStr(section, key, def, text.data(), size, defaulted);
    return text.data();
}

// Bytes from the stream's position to the end of its file; -1 when that is unknown.
long RemainingBytes(long file) {
    std::FILE* f = FILEIO_File(file);
    struct stat info;
    if (!f || fstat(fileno(f), &info) != 0) return -1;
    const long position = std::ftell(f);
    if (position < 0 || position > info.st_size) return -1;
    return long(info.st_size - position);
}

// True for whatever stat can reach, a directory included.
bool FileExists(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// Adds in unsigned arithmetic because signed overflow is undefined: a counter at 2147483647 wraps
// to -2147483648.
void Increment(int32_t& counter) {
    counter = int32_t(uint32_t(counter) + 1u);
}

void Decrement(int32_t& counter) {
    counter = int32_t(uint32_t(counter) - 1u);
}

} // namespace

// Entries.

short strEntry::ReadEntry(long file, char kind, long& remaining) {
    text.reset();
    // The id and the length take 4 bytes each, so fewer than 8 bytes cannot hold an entry.
    if (remaining < 8) return 0;
    id = FILEIO_read_long(file, kind);
    length = FILEIO_read_long(file, kind);
    remaining -= 8;
    // Compared after the 8 header bytes are taken off: with 20 bytes left at the start, 12 remain,
    // so a length of 12 fits exactly and 13 is refused. Checking before the allocation keeps a
    // damaged length from asking for more memory than the file could fill.
    if (length < 0 || length > remaining) return 0;
    remaining -= length;
    // An empty text is a valid entry, but its pointer stays null; Str passes that null on.
    if (length == 0) return 1;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[std::size_t(length) + 4]);
    if (!bytes) {
        // Too big to hold: skipped, so the entries after it still line up.
        return std::fseek(FILEIO_File(file), length, SEEK_CUR) == 0 ? 1 : 0;
    }
    if (FILEIO_read_string(file, kind, bytes.get(), length) != length) return 0;
    bytes[std::size_t(length)] = '\0';
    text = std::move(bytes);
    return 1;
}

// Writes the layout ReadEntry expects: id, length, then the bytes without their terminator. An
// entry of length 0 takes just 8 bytes.
void strEntry::WriteEntry(long file, char kind) const {
    FILEIO_write_long(file, kind, id);
    FILEIO_write_long(file, kind, length);
    if (length > 0 && text) FILEIO_write_string(file, kind, text.get(), length);
}

// The table.

InternationalString::InternationalString(const char* defaultLanguage) {
    std::string language = IniText(CustomStringsIni(), kSection, ISTR_GetSectionLanguage(),
                                   defaultLanguage ? defaultLanguage : "", 255, nullptr);
    // Resolved before the build step below, which needs a real language name for its file names.
    if (language == ISTR_AutoLanguage) language = ISTR_GetLocalSystemLanguage();

    {
        IniFile app(StringsFolder() + FILE_GetIniFileName(kStringsIni), true);
        std::vector<std::string> languages;
        // At most one request is served per construction, in this order of precedence. The three
        // requests for many languages are cleared whatever the single builds returned, so they do
        // not run again at the next start.
        if (app.GetBool(kSection, "CreateAllFiles", false)) {
            ISTR_GetAllLanguages(languages);
            for (const std::string& each : languages)
                CreateFile(each.c_str(), ISTR_SubFolderStringsWin);
            for (const std::string& each : languages)
                CreateFile(each.c_str(), ISTR_SubFolderStringsMAC);
            app.PutBool(kSection, "CreateAllFiles", false);
        } else if (app.GetBool(kSection, "CreateMacFiles", false)) {
            ISTR_GetAllLanguages(languages);
            for (const std::string& each : languages)
                CreateFile(each.c_str(), ISTR_SubFolderStringsMAC);
            app.PutBool(kSection, "CreateMacFiles", false);
        } else if (app.GetBool(kSection, "CreateWinFiles", false)) {
            // The languages come from the files in the "mac/" folder, even when the files to build
            // go to "win/".
            ISTR_GetAllLanguages(languages);
            for (const std::string& each : languages)
                CreateFile(each.c_str(), ISTR_SubFolderStringsWin);
            app.PutBool(kSection, "CreateWinFiles", false);
        } else if (app.GetBool(kSection, "CreateFile", false)) {
            // The empty subfolder means "mac/", the folder loaded from below. This request stays
            // set when the build fails, so it is tried again next time; a successful one also
            // stays set when OneShotCreateFile is false.
            if (CreateFile(language.c_str(), "") == 1 &&
                app.GetBool(kSection, "OneShotCreateFile", true))
                app.PutBool(kSection, "CreateFile", false);
        }
    }

    // Texts are loaded from "mac/" only; files built into "win/" do not affect this table.
    const std::string folder = StringsFolder() + ISTR_SubFolderStrings;
    if (FileExists(folder + ISTR_LanguageName2StringFileName(language))) {
        _sCurLangName = language;
    } else {
        MSGLOG_AddErrorMsg("Strings file is not found", __FILE__, __LINE__);
        _sCurLangName = ISTR_GetDefaultLanguage();
    }

    const std::string path = folder + ISTR_LanguageName2StringFileName(_sCurLangName);
    // Reached with the chosen language or the default one, and the default's file may be missing
    // too. The table then stays empty and each Str call counts as a miss.
    if (!FileExists(path)) return;
    if (!LoadFile(path)) return;
    // Entries are parsed in index order, so entries 0 to 47 take in the option text before its own
    // tokens are replaced, and later entries take it afterwards.
    for (unsigned index = 0; index < m_count; ++index)
        TokenParse(index);
    istring_Ok = 1;
}

InternationalString::~InternationalString() {
    Clear();
}

// Frees the texts and resets the count with them, since the index checks elsewhere rely on the
// count matching the array. The miss counter is kept.
void InternationalString::Clear() {
    m_entries.reset();
    m_count = 0;
}

const strEntry* InternationalString::GetEntry(unsigned index) const {
    return index < m_count ? &m_entries[index] : nullptr;
}

// Ids start at 1 and entries at 0: id 5 is looked up at index 4 and found only if that entry's
// stored id is also 5. Id 0, an id past the end and a mismatched id are misses. The text still
// belongs to the table and must not be freed by the caller.
const char* InternationalString::Str(unsigned id) {
    if (id >= 1 && id <= m_count && m_entries[id - 1].id == int32_t(id)) {
        strEntry& entry = m_entries[id - 1];
        Increment(entry.inUse);
        Increment(entry.uses);
        return entry.text.get();
    }
    Increment(m_misses);
    return NULLSTR;
}

// Only lowers the use counter; no memory is freed here. Ids outside the table are ignored, so
// releasing the empty text of such an id does no harm.
void InternationalString::Release(unsigned id) {
    if (id >= 1 && id <= m_count) Decrement(m_entries[id - 1].inUse);
}

// Reads into a local array and moves it into the table only after the last entry has been
// accepted, so a damaged file never leaves a partly filled table. The old table is dropped first,
// even if the file then cannot be opened.
short InternationalString::LoadFile(const std::string& path) {
    Clear();
    m_version = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    const long file = FILEIO_Handle(f);
    const char* problem = nullptr;
    long remaining = RemainingBytes(file);
    int32_t count = 0;
    std::unique_ptr<strEntry[]> entries;
    // Also catches the -1 that stands for an unknown size.
    if (remaining < 8) {
        problem = "it is too short";
    } else {
        m_version = FILEIO_read_long(file, kBinary);
        count = FILEIO_read_long(file, kBinary);
        remaining -= 8;
        // The count is checked before it sizes the array: with 24 bytes after the header, at most
        // 3 entries are accepted. A count of 0 passes and loads as an empty table.
        if (m_version != 1) {
            problem = "its version is not 1";
        } else if (count < 0 || count > remaining / 8) {
            // Every entry takes at least 8 bytes.
            problem = "its count of texts exceeds the file";
        } else {
            entries.reset(new (std::nothrow) strEntry[std::size_t(count)]);
            if (!entries) problem = "it has too many texts";
        }
    }
    for (int32_t i = 0; !problem && i < count; ++i)
        // The file's size is asked once: each entry counts down what it took.
        if (!entries[std::size_t(i)].ReadEntry(file, kBinary, remaining))
            problem = "a text runs past the end of the file";
    std::fclose(f);

    if (problem) {
        const std::string message = "Strings file '" + path + "' is damaged: " + problem + ".";
        MSGLOG_AddErrorMsg(message.c_str(), __FILE__, __LINE__);
        return 0;
    }
    // Entries without a text (the file holds one for every id up to the last, gaps too) are
    // told by one beep for the whole file, not one each: a beep per gap is tens of thousands.
    for (int32_t i = 0; i < count; ++i)
        if (!entries[std::size_t(i)].text) {
            SYS_Beep(1);
            break;
        }
    m_entries = std::move(entries);
    m_count = uint32_t(count);
    return 1;
}

void InternationalString::TokenParse(unsigned index) {
    if (index >= m_count) return;
    strEntry& entry = m_entries[index];
    if (!entry.text) return;
    // Built from the stored length, so zero bytes inside a text survive the replacement.
    std::string text(entry.text.get(), std::size_t(entry.length));
    bool changed = false;

    std::string::size_type at = text.find(kOptionToken);
    if (at != std::string::npos) {
        std::string option;
        if (kOptionEntry < m_count && m_entries[kOptionEntry].text)
            option.assign(m_entries[kOptionEntry].text.get(),
                          std::size_t(m_entries[kOptionEntry].length));
        text.replace(at, std::strlen(kOptionToken), option);
        changed = true;
    }
    // Searched after the option text is in place, so a break token that came in with that text can
    // be the one replaced.
    at = text.find(kBreakToken);
    if (at != std::string::npos) {
        text.replace(at, std::strlen(kBreakToken), "\r");
        changed = true;
    }
    if (!changed) return;
    // A text built from another may outgrow what a length field holds; it is then kept as it was.
    if (text.size() > std::size_t(INT32_MAX) - 4) return;
    // If memory runs out, the entry keeps its old text with the tokens still in it.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[text.size() + 4]);
    if (!bytes) return;
    std::memcpy(bytes.get(), text.data(), text.size());
    bytes[text.size()] = '\0';
    // Frees the old bytes, so a pointer Str gave earlier for this entry is no longer valid. Text
    // and length change together because the option lookup and later parses read the text by its
    // length.
    entry.text = std::move(bytes);
    entry.length = int32_t(text.size());
}

short InternationalString::CreateFile(const char* language, std::string subFolder) {
    const std::string lang = language ? language : "";
    const std::string outputFolder =
        StringsFolder() + (subFolder.empty() ? std::string(ISTR_SubFolderStringsMAC) : subFolder);
    const std::string output = outputFolder + ISTR_LanguageName2StringFileName(lang);

    bool defaulted = true;
    std::string masterFolder =
        IniText(CustomStringsIni(), kSection, "MasterFileFolder", "", 256, &defaulted);
    // Without a master folder setting, the masters are looked for beside the output. A configured
    // folder is joined to the name as it stands, so it must end with a separator. For English the
    // master is named "Master_Strings_English", with no extension.
    if (defaulted) masterFolder = outputFolder;
    const std::string master = masterFolder + "Master_" + _LanguagePrefixHi + lang;

    const std::string reportPath = FILE_BuildTempFile("StringErrors.log");
    std::FILE* report = reportPath.empty() ? nullptr : std::fopen(reportPath.c_str(), "w");
    // Closes the report on each way out of the function. The report is optional: when it cannot be
    // opened, the build goes on without it.
    struct ReportCloser {
        std::FILE*& file;
        ~ReportCloser() {
            if (file) std::fclose(file);
        }
    } closeReport{report};

    std::FILE* input = std::fopen(master.c_str(), "r");
    // Leaves before the output is begun, so a missing master does not touch an existing string
    // file.
    if (!input) {
        if (report) {
            std::fprintf(report, "Parsing file %s\n\n", master.c_str());
            std::fprintf(report, "Line: Can't open the master file.\n");
            std::fprintf(report, "\n1 error found.\n");
        }
        return 0;
    }
    struct InputCloser {
        std::FILE* file;
        ~InputCloser() { std::fclose(file); }
    } closeInput{input};

    // A temporary file beside the target, committed when everything was written, so an
    // existing good file is never left half-written.
    FILE_ReplacingFile out(output, FILE_ReadOnlyTarget::replaced);
    if (!out.Good()) return 0;
    const long handle = FILEIO_Handle(out.Stream());
    if (report) std::fprintf(report, "Parsing file %s\n\n", master.c_str());
    // Version 1, then a count of 0 that holds the place of the real one, which is known only after
    // the last line has been read.
    FILEIO_write_long(handle, kBinary, 1);
    FILEIO_write_long(handle, kBinary, 0);

    long errors = 0;
    int32_t lines = 0;
    char line[kLineSize];
    // One line gives one entry whose id is the line number. That keeps id n at index n - 1, as Str
    // requires, so inserting or removing a line in a master shifts the ids of all lines after it.
    while (STR_ReadString(input, line, kLineSize)) {
        ++lines;
        strEntry entry;
        entry.id = lines;
        std::string text = line;
        if (text.empty()) {
            text = std::to_string(lines) + " BLANK LINE FOUND";
            ++errors;
            if (report) std::fprintf(report, "Line: %s\n", text.c_str());
        }
        entry.length = int32_t(text.size());
        entry.text.reset(new char[text.size() + 1]);
        std::memcpy(entry.text.get(), text.c_str(), text.size() + 1);
        entry.WriteEntry(handle, kBinary);
        if (std::ferror(out.Stream())) break;
    }
    // Offset 4 is just past the 4-byte version, where the provisional count was written.
    FILEIO_Seek(handle, kBinary, 4);
    FILEIO_write_long(handle, kBinary, lines);
    // Commit comes last and is skipped if reading or writing failed, so a file with missing lines
    // does not replace the existing one.
    const bool built = !std::ferror(input) && !std::ferror(out.Stream()) && out.Commit();
    if (!built) {
        ++errors;
        if (report) std::fprintf(report, "Line: Can't write the file %s\n", output.c_str());
    }

    if (report) {
        if (errors > 0) {
            std::fprintf(report, "\n%ld error%s found.\n", errors, errors >= 2 ? "s" : "");
        } else {
            std::fprintf(report, "No errors found.\n");
        }
    }
    return built ? 1 : 0;
}

// Start-up and shut-down.

short Init_InternationalStrings() {
    // Cleared first because the constructor only ever sets it to 1; otherwise a failed load would
    // still show the success of an earlier one.
    istring_Ok = 0;
    const std::string language = ISTR_GetDefaultLanguage();
    delete SS;
    SS = new InternationalString(language.c_str());
    return istring_Ok;
}

// Setting the pointer to null makes SS_Text return empty strings from here on, and makes a second
// call harmless.
void Cleanup_InternationalStrings() {
    delete SS;
    SS = nullptr;
}

// Languages.

const char* ISTR_GetSectionLanguage() {
    return "Language";
}

std::string ISTR_GetCurrentLanguageName() {
    return _sCurLangName;
}

std::string ISTR_LanguageName2StringFileName(const std::string& language) {
    return _LanguagePrefixHi + language + ISTR_LanguageExt;
}

// The prefix must match in one of its two spellings; "STRINGS_French.lng" is refused.
// "strings_French.lng" gives "French", and a name without a dot gives everything after the prefix.
bool ISTR_StringFileName2LanguageName(const std::string& fileName, std::string& language) {
    for (const char* prefix : {_LanguagePrefixHi, _LanguagePrefixLow}) {
        const std::size_t length = std::strlen(prefix);
        if (fileName.compare(0, length, prefix) == 0) {
            const std::string rest = fileName.substr(length);
            language = rest.substr(0, rest.find('.'));
            return true;
        }
    }
    return false;
}

std::string ISTR_GetDefaultLanguage() {
    return IniText(SysIdsIni(), _sCommonSection, _sDefaultNameArg, "English", 100, nullptr);
}

// Uses the flag rather than the returned text to tell whether the system's language code is
// listed.
std::string ISTR_GetLocalSystemLanguage() {
    const std::string code = SYS_GetUserLocalLanguage();
    bool defaulted = true;
    const std::string language =
        IniText(SysIdsIni(), _sLangIdSection, code.c_str(), "", 100, &defaulted);
    return defaulted ? ISTR_GetDefaultLanguage() : language;
}

void ISTR_GetAllLanguages(std::vector<std::string>& languages) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator item(StringsFolder() + ISTR_SubFolderStrings, error);
    // Uses the forms that report errors instead of throwing. A missing folder gives no names and a
    // failure midway keeps those already found; neither stops start-up.
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error)) {
        std::error_code ignored;
        if (item->is_regular_file(ignored)) names.push_back(item->path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted, ignoring case, to give a stable
    // list.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return stricmp(a.c_str(), b.c_str()) < 0;
    });

    const std::string fallback = ISTR_GetDefaultLanguage();
    bool hasDefault = false;
    // Tracked separately because the caller's vector may already hold entries, so its being
    // non-empty would prove nothing.
    bool any = false;
    for (const std::string& name : names) {
        std::string language;
        if (!ISTR_StringFileName2LanguageName(name, language)) continue;
        languages.push_back(language);
        any = true;
        if (language == fallback) hasDefault = true;
    }
    if (!any) {
        languages.push_back("English");
    } else if (!hasDefault) {
        languages.push_back(fallback);
    }
}
