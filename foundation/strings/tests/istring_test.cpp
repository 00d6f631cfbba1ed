/*
 * Exercises string tables from end to end: master text files are built into binary string files, a
 * file is picked by language and loaded, and texts are looked up by id. A global environment
 * prepares private folders and the system language before the first test. The fixture then locks
 * the application folder for one test at a time, empties the Strings folder and drops the table
 * and language name left in the process. The helpers write settings, masters and string files by
 * hand, so the tests compare exact bytes, report texts and log lines. The table and current
 * language are process globals, so the order of setup, Init and Cleanup calls matters.
 */
#include "foundation/strings/istring.h"

#include "foundation/system/sys_beep.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"

#include "foundation/logging/testing/logcapture.h"

#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using logtest::Captured;
using logtest::TakeLog;

// A private user, temporary and master folder for the run, and German as the system language.
class TestFolders : public ::testing::Environment {
public:
    // The variables are set here, before the first test runs, so whatever reads them during the
    // tests sees the scratch folders. Paths are joined by plain concatenation, so root has to end
    // in a slash.
    void SetUp() override {
        scratch = std::make_unique<ScratchDir>("istring_");
        root = scratch->Path();
        setenv("XDG_DATA_HOME", (root + "home").c_str(), 1);
        fs::create_directory(root + "run");
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        setenv("LANGUAGE", "de_DE", 1);
        // As the shell does before it makes the tables.
        FILE_InstallStringsIni();
    }
    void TearDown() override { scratch.reset(); }
    std::unique_ptr<ScratchDir> scratch;
    std::string root;
};
// GoogleTest takes ownership of the registered environment and deletes it, so this pointer is for
// reading root and must not be deleted. root stays empty until SetUp has run, so the path helpers
// are for use inside tests and not in static initialisers.
TestFolders* const folders =
    static_cast<TestFolders*>(::testing::AddGlobalTestEnvironment(new TestFolders));

// Callers append names such as "mac/" directly, so they rely on a trailing slash in the result.
std::string StringsFolder() {
    return _QueryAppFolderPath(9);
}

std::string MasterFolder() {
    return folders->root + "masters/";
}

// CreateFile leaves its report here. A later build replaces the report, which lets a test build
// several times and check the newest one.
std::string ReportPath() {
    return _GetTempDirectory() + "StringErrors.log";
}

// Makes the parent folders first, because an ofstream creates the file but not its folder. Binary
// mode keeps the mixed line endings of the master files exactly as the test spells them.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that can't be opened gives an empty string, the same as an empty file, so comparing with
// "" accepts both cases.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Big-endian bytes, highest first: 40 gives 00 00 00 28 and -1 gives ff ff ff ff. The unsigned
// copy keeps the shifts well defined for the negative counts and lengths used by the damaged
// files.
std::string Be32(int32_t value) {
    const uint32_t v = uint32_t(value);
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A string file of texts with ids 1, 2, ... (or the given ids).
std::string StringFile(const std::vector<std::string>& texts, std::vector<int32_t> ids = {},
                       int32_t version = 1) {
    // Eight bytes of header (version, count), then eight bytes (id, length) before the bytes of a
    // text. {"ab", "c"} takes 8 + 10 + 9 = 27 bytes. When ids are given there must be at least as
    // many as texts, since they are indexed in step.
    std::string bytes = Be32(version) + Be32(int32_t(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        bytes +=
            Be32(ids.empty() ? int32_t(i + 1) : ids[i]) + Be32(int32_t(texts[i].size())) + texts[i];
    return bytes;
}

// The bytes are written as given, valid or not, so tests can also install empty files or files of
// a wrong version.
void InstallStringFile(const std::string& language, const std::string& bytes) {
    WriteText(StringsFolder() + "mac/" + ISTR_LanguageName2StringFileName(language), bytes);
}

// Replaces the whole user file, including the MasterFileFolder that SetUp wrote. A test that sets
// Language and also builds from the master folder has to write both keys.
void WriteUserStringsIni(const std::string& text) {
    WriteText(FILE_BuildIniFile(9, 19), text);
}

// The argument is the body of the [Mac] section, where a line such as "de=German\r\n" maps a
// system language code to a language name. An empty body leaves just the default language.
void WriteSysIds(const std::string& mac) {
    WriteText(StringsFolder() + "StrSysIds.ini",
              "[Common]\r\nDefaultLanguage=English\r\n[Mac]\r\n" + mac);
}

// The application folder (next to the test program) is shared by the test processes that
// ctest runs side by side: each test holds a lock on it and starts from an empty Strings folder.
class StringTables : public ::testing::Test {
protected:
    // The lock is taken before anything is deleted; otherwise this would wipe the files of a test
    // still running in another process. A failed assertion here skips the test body, but TearDown
    // still runs.
    void SetUp() override {
        // open() can create the lock file but not the folder it lies in, so the folder has to
        // exist first.
        fs::create_directories(_GetInstallDirectory());
        lock_ = open((_GetInstallDirectory() + ".istring_tests.lock").c_str(),
                     O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        ASSERT_GE(lock_, 0);
        ASSERT_EQ(flock(lock_, LOCK_EX), 0);
        // The error_code overloads don't throw, so a folder that can't be removed doesn't end the
        // test with an exception.
        std::error_code ignored;
        fs::remove_all(StringsFolder(), ignored);
        fs::remove_all(folders->root + "home", ignored);
        fs::remove_all(MasterFolder(), ignored);
        fs::create_directories(StringsFolder() + "mac/");
        fs::create_directories(MasterFolder());
        WriteUserStringsIni("[IString]\r\nMasterFileFolder=" + MasterFolder() + "\r\n");
        // The files are gone, but the table and language name of the previous test are still in
        // memory. Both are dropped so that the next Init chooses the language afresh.
        Cleanup_InternationalStrings();
        _sCurLangName.clear();
        // The result is thrown away, so that tests searching the log see what their own steps
        // wrote and not the messages of the setup.
        TakeLog();
    }
    // The files are removed while the lock is still held. Closing the descriptor comes last,
    // because it releases the lock and lets a waiting process begin.
    void TearDown() override {
        Cleanup_InternationalStrings();
        std::error_code ignored;
        fs::remove_all(StringsFolder(), ignored);
        if (lock_ >= 0) close(lock_);
    }

    // A table made with no string file installed: empty, for LoadFile.
    static InternationalString EmptyTable() { return InternationalString("None"); }

private:
    // Stays -1 when SetUp stops before open(), and TearDown then closes nothing.
    int lock_ = -1;
};

// The master mixes CRLF, LF and lone CR as line ends, and CRLF counts as one. The blank third line
// becomes an entry holding the error text, so "Fourth" keeps id 4, its line number. A blank line
// is reported, yet the build still returns 1.
TEST_F(StringTables, BuilderWritesTheBigEndianFileAndReportsBlankLines) {
    WriteText(MasterFolder() + "Master_Strings_Test", "First\r\nSecond\n\nFourth\rFifth");
    InternationalString table("None");
    EXPECT_EQ(table.CreateFile("Test", ""), 1);
    const std::string file = ReadText(StringsFolder() + "mac/Strings_Test.lng");
    // Checked against literal bytes and not just through StringFile, so a byte order mistake
    // shared by builder and helper would still show. The explicit length is needed because the
    // literal starts with a zero byte.
    EXPECT_EQ(file.substr(0, 4), std::string("\0\0\0\1", 4));
    EXPECT_EQ(file, StringFile({"First", "Second", "3 BLANK LINE FOUND", "Fourth", "Fifth"}));
    EXPECT_EQ(ReadText(ReportPath()), "Parsing file " + MasterFolder() +
                                          "Master_Strings_Test\n\n"
                                          "Line: 3 BLANK LINE FOUND\n"
                                          "\n1 error found.\n");
    // No temporary file is left beside the output.
    int files = 0;
    for (const auto& item : fs::directory_iterator(StringsFolder() + "mac/"))
        files += item.exists();
    EXPECT_EQ(files, 1);

    // Two blank lines give the plural form of the summary. The line end after "third" doesn't
    // count as a further blank line, or there would be three errors.
    WriteText(MasterFolder() + "Master_Strings_Test", "\n\nthird\n");
    EXPECT_EQ(table.CreateFile("Test", ""), 1);
    EXPECT_NE(ReadText(ReportPath()).find("\n\n2 errors found.\n"), std::string::npos);
    WriteText(MasterFolder() + "Master_Strings_Test", "only\n");
    EXPECT_EQ(table.CreateFile("Test", ""), 1);
    EXPECT_EQ(ReadText(ReportPath()),
              "Parsing file " + MasterFolder() + "Master_Strings_Test\n\nNo errors found.\n");
    EXPECT_EQ(ReadText(StringsFolder() + "mac/Strings_Test.lng"), StringFile({"only"}));
}

// With an empty user file there is no MasterFileFolder, so the master is read from the folder
// named by the second argument, here "win/" below the Strings folder, and the output goes to the
// same place.
TEST_F(StringTables, BuilderReadsTheMasterFromTheOutputFolderWithoutASetting) {
    WriteUserStringsIni("");
    fs::create_directories(StringsFolder() + "win/");
    WriteText(StringsFolder() + "win/Master_Strings_Test", "a\nb\n");
    InternationalString table("None");
    EXPECT_EQ(table.CreateFile("Test", "win/"), 1);
    EXPECT_EQ(ReadText(StringsFolder() + "win/Strings_Test.lng"), StringFile({"a", "b"}));
}

// A build that fails returns 0 and must not touch the string file already installed; the reason
// goes to the report.
TEST_F(StringTables, MissingMasterIsAnErrorAndLeavesTheOldFile) {
    const std::string output = StringsFolder() + "mac/Strings_Test.lng";
    WriteText(output, StringFile({"old"}));
    InternationalString table("None");
    EXPECT_EQ(table.CreateFile("Test", ""), 0);
    EXPECT_EQ(ReadText(output), StringFile({"old"}));
    EXPECT_EQ(ReadText(ReportPath()), "Parsing file " + MasterFolder() +
                                          "Master_Strings_Test\n\n"
                                          "Line: Can't open the master file.\n"
                                          "\n1 error found.\n");

    // An output folder that does not exist: nothing is built and the report stays empty.
    WriteText(MasterFolder() + "Master_Strings_Test", "a\n");
    EXPECT_EQ(table.CreateFile("Test", "missing/"), 0);
    EXPECT_EQ(ReadText(ReportPath()), "");
}

// Forces a write error halfway through the output and checks that the installed file survives. The
// 200 lines of 38 characters need 8 + 200 * 46 = 9208 bytes, well above the limit of 4096, while
// the short report still fits.
TEST_F(StringTables, FailedBuildLeavesTheOldFileWhole) {
    const std::string output = StringsFolder() + "mac/Strings_Test.lng";
    WriteText(output, StringFile({"old"}));
    std::string master;
    for (int i = 0; i < 200; ++i)
        master += "a line of text that makes the file big\n";
    // Written before the limit is lowered, because the master itself takes 7800 bytes.
    WriteText(MasterFolder() + "Master_Strings_Test", master);
    InternationalString table("None");

    // Writes beyond 4096 bytes fail with EFBIG instead of raising SIGXFSZ.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The signal is ignored before the limit goes down: by default SIGXFSZ ends the process, and
    // the write would not return an error.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit alone. An unprivileged process may raise it again up to the hard
    // limit, but could not raise a lowered hard limit.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked after the limit is back. A failed assertion in between
    // could leave the limit in force, and GoogleTest's own output could run into it when
    // redirected to a file.
    const short built = table.CreateFile("Test", "");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(built, 0);
    EXPECT_EQ(ReadText(output), StringFile({"old"}));
    EXPECT_EQ(ReadText(ReportPath()), "Parsing file " + MasterFolder() +
                                          "Master_Strings_Test\n\n"
                                          "Line: Can't write the file " +
                                          output + "\n\n1 error found.\n");
    // One file means the old string file is alone in the folder: the failed build has left no
    // partial or temporary file.
    int files = 0;
    for (const auto& item : fs::directory_iterator(StringsFolder() + "mac/"))
        files += item.exists();
    EXPECT_EQ(files, 1);
}

// The environment sets LANGUAGE to de_DE and the list has the key "de", so Auto resolves to German
// even though English is installed too.
TEST_F(StringTables, AutoLanguageLoadsTheSystemLanguage) {
    WriteSysIds("de=German\r\nfr=French\r\n");
    InstallStringFile("English", StringFile({"Hello"}));
    InstallStringFile("German", StringFile({"Hallo"}));
    WriteUserStringsIni("[IString]\r\nLanguage=Auto\r\n");
    EXPECT_EQ(ISTR_GetLocalSystemLanguage(), "German");
    EXPECT_EQ(Init_InternationalStrings(), 1);
    ASSERT_NE(SS, nullptr);
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "German");
    EXPECT_STREQ(SS->Str(1), "Hallo");
    Cleanup_InternationalStrings();
    EXPECT_EQ(SS, nullptr);

    // The system language is not listed: the default language.
    WriteSysIds("fr=French\r\n");
    // With "de" gone from the list, Auto ends at DefaultLanguage of the [Common] section, which
    // WriteSysIds sets to English.
    EXPECT_EQ(Init_InternationalStrings(), 1);
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "English");
    EXPECT_STREQ(SS->Str(1), "Hello");
}

// An unknown language is no failed start as long as the default loads: Init returns 1 and the
// error shows in the log.
TEST_F(StringTables, MissingLanguageFallsBackToTheDefault) {
    WriteSysIds("");
    InstallStringFile("English", StringFile({"Hello"}));
    WriteUserStringsIni("[IString]\r\nLanguage=Klingon\r\n");
    EXPECT_EQ(Init_InternationalStrings(), 1);
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "English");
    EXPECT_NE(TakeLog().find(":Error:istring.cpp/line "), std::string::npos);

    fs::remove(StringsFolder() + "mac/Strings_English.lng");
    // With no file at all Init returns 0 but still leaves a table behind. It is empty and answers
    // "" for an id, so callers may look up texts after a failed start.
    EXPECT_EQ(Init_InternationalStrings(), 0);
    ASSERT_NE(SS, nullptr);
    EXPECT_EQ(SS->GetCount(), 0u);
    EXPECT_STREQ(SS->Str(1), "");
    EXPECT_NE(TakeLog().find("Strings file is not found"), std::string::npos);
}

TEST_F(StringTables, TextsByIdAndTheirTokens) {
    InstallStringFile("English", StringFile({"Press$$BR$$here", "a$$BR$$b$$BR$$c", "", "plain",
                                             "Hold $$OPTION_EQ$$ key"}));
    ASSERT_EQ(Init_InternationalStrings(), 1);
    InternationalString& table = *SS;
    EXPECT_EQ(table.GetVersion(), 1);
    EXPECT_EQ(table.GetCount(), 5u);
    EXPECT_STREQ(table.Str(1), "Press\rhere");
    // GetEntry counts from 0 while Str counts from 1. The length is that of the text after
    // replacement: the file holds 15 characters, and the six of the token become a single carriage
    // return.
    EXPECT_EQ(table.GetEntry(0)->length, 10);
    EXPECT_STREQ(table.Str(2), "a\rb$$BR$$c"); // only the first token
    EXPECT_EQ(table.Str(3), nullptr);          // an entry without text
    EXPECT_STREQ(table.Str(5), "Hold  key");   // no string id 49 in this table

    // Still 0 after Str(3) returned null, so an entry without text is not a miss. The ids 0 and 6
    // lie outside 1 to 5 and count one miss each.
    EXPECT_EQ(table.GetMisses(), 0);
    EXPECT_STREQ(table.Str(0), "");
    EXPECT_STREQ(table.Str(6), "");
    EXPECT_EQ(table.GetMisses(), 2);
    table.Release(0);
    table.Release(6);

    // Str and Release work as a pair: the release brings inUse back to 0, while uses keeps its
    // count of 1.
    table.Str(4);
    table.Release(4);
    EXPECT_EQ(table.GetEntry(3)->inUse, 0);
    EXPECT_EQ(table.GetEntry(3)->uses, 1);
    const char* text = table.Str(4);
    table.Release(4);
    EXPECT_STREQ(text, "plain"); // still valid after its release
}

// Three entries in a row without text cause one beep and not three; a file without gaps causes
// none.
TEST_F(StringTables, EntriesWithoutTextBeepOncePerFile) {
    struct Case {
        std::vector<std::string> texts;
        long beeps;
    };
    for (const Case& c : {Case{{"a", "", "", "", "b"}, 1}, Case{{"a", "b"}, 0}}) {
        InstallStringFile("English", StringFile(c.texts));
        const long before = SYS_BeepCount();
        ASSERT_EQ(Init_InternationalStrings(), 1);
        EXPECT_EQ(SYS_BeepCount() - before, c.beeps) << c.texts.size();
        // Picks the last id of either case: 5 for five texts, 2 for two. Both hold "b", so the
        // gaps have not shifted the ids.
        EXPECT_STREQ(SS->Str(5 > c.texts.size() ? 2 : 5), "b");
    }
}

TEST_F(StringTables, OptionTokenTakesStringId49) {
    // Exactly 49 texts, so that id 49 exists as the last one, at index 48. The first text holds
    // two different tokens, and both are replaced.
    std::vector<std::string> texts(49, "t");
    texts[0] = "Hold $$OPTION_EQ$$ and click$$BR$$";
    texts[48] = "Alt";
    InstallStringFile("English", StringFile(texts));
    ASSERT_EQ(Init_InternationalStrings(), 1);
    EXPECT_STREQ(SS->Str(1), "Hold Alt and click\r");
    EXPECT_STREQ(SS->Str(49), "Alt");
}

// An id is found when it equals its position in the file, counted from 1. Id 3 stands third and is
// found. Second place holds id 5, so Str(2) gives "", and Str(5) is beyond the three entries.
TEST_F(StringTables, EntriesOutOfIdOrderAreNeverReturned) {
    InstallStringFile("English", StringFile({"one", "five", "three"}, {1, 5, 3}));
    ASSERT_EQ(Init_InternationalStrings(), 1);
    EXPECT_STREQ(SS->Str(1), "one");
    EXPECT_STREQ(SS->Str(2), "");
    EXPECT_STREQ(SS->Str(3), "three");
    EXPECT_STREQ(SS->Str(5), "");
}

TEST_F(StringTables, DamagedFilesFailToLoad) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // A valid file of 27 bytes that several cases damage; substr(8) cuts off its header. The 19
    // bytes left can't hold a count of 3, because three entries need at least 24 bytes for ids and
    // lengths alone.
    const std::string good = StringFile({"ab", "c"});
    const Case cases[] = {
        {"empty", "", "it is too short"},
        {"short header", Be32(1) + "\0\0", "it is too short"},
        {"version 2", StringFile({"ab"}, {}, 2), "its version is not 1"},
        {"version 0", StringFile({}, {}, 0), "its version is not 1"},
        {"count beyond the file", Be32(1) + Be32(3) + good.substr(8),
         "its count of texts exceeds the file"},
        {"huge count", Be32(1) + Be32(0x7fffffff), "its count of texts exceeds the file"},
        {"negative count", Be32(1) + Be32(-1) + good.substr(8),
         "its count of texts exceeds the file"},
        {"text past the end", Be32(1) + Be32(1) + Be32(1) + Be32(40) + std::string(8, 'x'),
         "a text runs past the end of the file"},
        {"negative length", Be32(1) + Be32(1) + Be32(1) + Be32(-4) + "abcd",
         "a text runs past the end of the file"},
        {"cut entry", good.substr(0, good.size() - 1), "a text runs past the end of the file"},
        // What the earlier entries took counts: the second text is one byte longer than what
        // is left after the first.
        {"second text one past the end",
         Be32(1) + Be32(2) + Be32(1) + Be32(3) + "abc" + Be32(2) + Be32(3) + "de",
         "a text runs past the end of the file"},
        {"empty text then one past the end",
         Be32(1) + Be32(2) + Be32(1) + Be32(0) + Be32(2) + Be32(1),
         "a text runs past the end of the file"},
    };
    // One table serves all cases, so a failed load must also leave it fit for the next load.
    InternationalString table = EmptyTable();
    const std::string path = folders->root + "damaged.lng";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.bytes);
        // Empties the log before the load, so that the message found below belongs to this case.
        TakeLog();
        EXPECT_EQ(table.LoadFile(path), 0);
        EXPECT_EQ(table.GetCount(), 0u);
        EXPECT_STREQ(table.Str(1), "");
        EXPECT_NE(TakeLog().find("Strings file '" + path + "' is damaged: " + c.problem + "."),
                  std::string::npos);
    }
    // Bytes after the last counted entry are ignored, so this file loads with two texts.
    WriteText(path, good + "trailing");
    EXPECT_EQ(table.LoadFile(path), 1);
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_STREQ(table.Str(2), "c");
    // A last text that ends exactly at the end of the file, after an empty one.
    WriteText(path, Be32(1) + Be32(2) + Be32(1) + Be32(0) + Be32(2) + Be32(2) + "de");
    EXPECT_EQ(table.LoadFile(path), 1);
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_STREQ(table.Str(2), "de");
    // A missing file empties a table that held two texts a moment ago; the old texts don't stay.
    EXPECT_EQ(table.LoadFile(folders->root + "missing.lng"), 0);
    EXPECT_EQ(table.GetCount(), 0u);
}

// A wrong version in the default language's file leaves nothing to fall back on, so Init returns 0
// with an empty table.
TEST_F(StringTables, WrongVersionIsAFailedStart) {
    InstallStringFile("English", StringFile({"Hello"}, {}, 2));
    EXPECT_EQ(Init_InternationalStrings(), 0);
    EXPECT_EQ(SS->GetCount(), 0u);
}

// CreateFile in the application's Strings.ini makes the constructor build the string file from the
// master and then load it. Language in the user's file wins over the name given to the
// constructor, so "Test" is built and loaded, not "English".
TEST_F(StringTables, CreateKeysBuildFilesAtStartUp) {
    WriteText(MasterFolder() + "Master_Strings_Test", "built\n");
    WriteUserStringsIni("[IString]\r\nLanguage=Test\r\nMasterFileFolder=" + MasterFolder() +
                        "\r\n");
    const std::string appIni = StringsFolder() + "Strings.ini";
    WriteText(appIni, "[IString]\r\nCreateFile=TRUE\r\n");
    {
        InternationalString table("English");
        EXPECT_STREQ(table.Str(1), "built");
        EXPECT_EQ(ISTR_GetCurrentLanguageName(), "Test");
    }
    // The build sets the key back to FALSE so that the next start doesn't build again. The
    // comparison is exact, including the blank line that the rewritten file starts with.
    EXPECT_EQ(ReadText(appIni), "\r\n[IString]\r\nCreateFile=FALSE\r\n");

    // Not a one-shot: the key stays set.
    WriteText(appIni, "[IString]\r\nCreateFile=TRUE\r\nOneShotCreateFile=FALSE\r\n");
    { InternationalString table("English"); }
    EXPECT_EQ(ReadText(appIni), "[IString]\r\nCreateFile=TRUE\r\nOneShotCreateFile=FALSE\r\n");

    // Every installed language, for both platforms.
    fs::create_directories(StringsFolder() + "win/");
    WriteText(MasterFolder() + "Master_Strings_English", "en\n");
    WriteSysIds("");
    // CreateAllFiles is accepted in lower case and is the one key reset here; CreateFile stays
    // TRUE beside it.
    WriteText(appIni, "[IString]\r\nCreateAllFiles=true\r\nCreateFile=TRUE\r\n");
    { InternationalString table("English"); }
    EXPECT_EQ(ReadText(StringsFolder() + "win/Strings_Test.lng"), StringFile({"built"}));
    EXPECT_EQ(ReadText(StringsFolder() + "win/Strings_English.lng"), StringFile({"en"}));
    EXPECT_EQ(ReadText(StringsFolder() + "mac/Strings_English.lng"), StringFile({"en"}));
    EXPECT_EQ(ReadText(appIni), "\r\n[IString]\r\nCreateAllFiles=FALSE\r\nCreateFile=TRUE\r\n");
}

// The first letter of the prefix may have either case, but "STRINGS_" is refused. The language
// name ends at the first dot, so "Strings_a.b.lng" gives "a". On failure the output string keeps
// its value.
TEST_F(StringTables, LanguageNamesAndInstalledLanguages) {
    struct Case {
        const char* file;
        bool ok;
        const char* language;
    };
    const Case cases[] = {
        {"Strings_German.lng", true, "German"},
        {"strings_German", true, "German"},
        {"Strings_a.b.lng", true, "a"},
        {"German.lng", false, "unchanged"},
        {"STRINGS_German.lng", false, "unchanged"},
    };
    for (const Case& c : cases) {
        std::string language = "unchanged";
        EXPECT_EQ(ISTR_StringFileName2LanguageName(c.file, language), c.ok) << c.file;
        EXPECT_EQ(language, c.language) << c.file;
    }
    EXPECT_EQ(ISTR_LanguageName2StringFileName("German"), "Strings_German.lng");
    EXPECT_STREQ(ISTR_GetSectionLanguage(), "Language");

    std::vector<std::string> languages;
    ISTR_GetAllLanguages(languages);
    // The default language is listed even when no string file is installed.
    EXPECT_EQ(languages, (std::vector<std::string>{"English"}));

    InstallStringFile("French", "");
    WriteText(StringsFolder() + "mac/readme.txt", "");
    languages.clear();
    ISTR_GetAllLanguages(languages);
    // English has no file yet and is appended after the languages found. readme.txt is passed
    // over, and the empty French file counts, so the content plays no part.
    EXPECT_EQ(languages, (std::vector<std::string>{"French", "English"}));

    InstallStringFile("English", "");
    InstallStringFile("german", "");
    languages = {"kept"};
    ISTR_GetAllLanguages(languages);
    // Once English has a file it takes its sorted place and isn't added twice. Entries already in
    // the vector stay in front.
    EXPECT_EQ(languages, (std::vector<std::string>{"kept", "English", "French", "german"}));
}

TEST_F(StringTables, DefaultLanguage) {
    // SetUp has removed StrSysIds.ini, so this first answer is the one given without any setting.
    EXPECT_EQ(ISTR_GetDefaultLanguage(), "English");
    WriteText(StringsFolder() + "StrSysIds.ini", "[Common]\r\nDefaultLanguage=French\r\n");
    EXPECT_EQ(ISTR_GetDefaultLanguage(), "French");
}

} // namespace
