#pragma once
// The string tables: every text the user interface shows is fetched by number from the table of
// the chosen language, one binary string file per language built beforehand from a plain text
// master file. Code asks Str(id) of the global SS for a text and gives it back with Release(id);
// when SS is null or Str gives null, the text is empty and no Release follows.
//
// String file (all integers 32-bit signed, most significant byte first):
//   version (always 1), N, then N entries: id, length L, L bytes of text without terminator.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* ISTR_LanguageExt = ".lng";
inline constexpr const char* ISTR_AutoLanguage = "Auto";
inline constexpr const char* ISTR_SubFolderStringsMAC = "mac/";
inline constexpr const char* ISTR_SubFolderStringsWin = "win/";
inline constexpr const char* ISTR_SubFolderStrings = ISTR_SubFolderStringsMAC;
inline constexpr const char* _LanguagePrefixHi = "Strings_";
inline constexpr const char* _LanguagePrefixLow = "strings_";
inline constexpr const char* _sDefaultNameArg = "DefaultLanguage";
inline constexpr const char* _sCommonSection = "Common";
inline constexpr const char* _sLangIdSection = "Mac";

// One text of the table.
struct strEntry {
    int32_t id = 0;               // string id, 1 for the first text
    int32_t length = 0;           // bytes of text, without terminator
    int32_t inUse = 0;            // Str calls not yet released
    int32_t uses = 0;             // successful Str calls
    std::unique_ptr<char[]> text; // zero-terminated; null when the entry has no text

    // One entry of a string file through the stream layer (kind 11, big-endian); `remaining`
    // is the file's bytes from the stream's position on, and goes down by what the entry took.
    // 0 when the file does not hold the whole entry (a length beyond the end or below 0).
    short ReadEntry(long file, char kind, long& remaining);
    void WriteEntry(long file, char kind) const;
};

class InternationalString {
public:
    // Chooses the language (Strings.ini, "Auto" for the system's), builds string files when
    // Strings.ini asks for it, and loads the language's file; istring_Ok tells whether it did.
    explicit InternationalString(const char* defaultLanguage);
    ~InternationalString();
    InternationalString(const InternationalString&) = delete;
    InternationalString& operator=(const InternationalString&) = delete;

    // The text of string id (null for an entry without text), or the empty text for an id
    // without an entry, which counts as a miss.
    const char* Str(unsigned id);
    void Release(unsigned id);

    // Builds the string file of a language from its master text file into the Strings folder
    // plus subFolder ("mac/" when empty), with a report in "StringErrors.log" in the temporary
    // folder. 1 when it was built.
    short CreateFile(const char* language, std::string subFolder);
    // Replaces the first "$$OPTION_EQ$$" of entry index by the text of string id 49 (empty
    // when the table has none), then the first "$$BR$$" by a carriage return.
    void TokenParse(unsigned index);

    // Replaces the table by the string file at path, after checking its version, its count and
    // every entry against the file's size. 1 when loaded; 0, with the table empty and the
    // reason logged, otherwise.
    short LoadFile(const std::string& path);

    int32_t GetVersion() const { return m_version; }
    uint32_t GetCount() const { return m_count; }
    int32_t GetMisses() const { return m_misses; }
    // Entry index (from 0), or null.
    const strEntry* GetEntry(unsigned index) const;

private:
    void Clear();

    int32_t m_version = 0;
    uint32_t m_count = 0;
    int32_t m_misses = 0;
    std::unique_ptr<strEntry[]> m_entries;
};

// The table; null before start-up and after shut-down.
extern InternationalString* SS;

// A copy of the text of string id of the global tables; empty without tables or text.
std::string SS_Text(unsigned id);
// 1 when the last table made loaded a string file.
extern short istring_Ok;
// The language of the loaded file; empty before one is loaded.
extern std::string _sCurLangName;
// The empty text given for ids without an entry.
extern const char NULLSTR[];

// The path of the user's copy of "Strings.ini", which holds the chosen language and the master
// file folder: the file manager makes and tops up that copy, stands above the strings and
// installs this (FILE_InstallStringsIni) before the tables are made. Without it the tables take
// those settings' defaults.
inline std::string (*ISTR_UserStringsIniProc)() = nullptr;

// Start-up: makes SS with the default language and returns istring_Ok.
short Init_InternationalStrings();
// Shut-down: destroys SS.
void Cleanup_InternationalStrings();

// "Language": the key of section "IString" of Strings.ini that names the chosen language.
const char* ISTR_GetSectionLanguage();
std::string ISTR_GetCurrentLanguageName();
// "Strings_" + language + ".lng".
std::string ISTR_LanguageName2StringFileName(const std::string& language);
// For a name starting with "Strings_" or "strings_": the rest up to its first "."; else false
// with language unchanged.
bool ISTR_StringFileName2LanguageName(const std::string& fileName, std::string& language);
// "DefaultLanguage" of section "Common" of StrSysIds.ini; "English" when missing.
std::string ISTR_GetDefaultLanguage();
// The language that StrSysIds.ini's section "Mac" names for the system language code, else
// the default language.
std::string ISTR_GetLocalSystemLanguage();
// Appends the languages whose string files are installed, then the default language when it is
// not among them ("English" alone when there are none).
void ISTR_GetAllLanguages(std::vector<std::string>& languages);
