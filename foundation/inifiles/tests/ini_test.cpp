/*
 * Tests the ini classes from the lexer up to whole files on disk. Lexer and parser cases run on
 * string streams, sections and profiles are checked in memory, and the reader and writer work on
 * files in one scratch folder that the tests share. Errors are checked twice, as the thrown
 * ini_error and as the captured log text with its context. Tests that change process-wide state,
 * such as the locale, the file size limit or a signal handler, put it back before they end.
 */
#include "foundation/basics/besidefile.h"
#include "foundation/inifiles/inierror.h"
#include "foundation/inifiles/iniparser.h"
#include "foundation/inifiles/iniprofile.h"
#include "foundation/inifiles/inireader.h"
#include "foundation/inifiles/iniwriter.h"

#include "foundation/logging/testing/logcapture.h"

#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using logtest::Captured;
using logtest::TakeLog;

// The static folder is made on the first call and then shared by the whole test program, so tests
// use different file names to keep out of each other's way.
std::string Folder() {
    static ScratchDir folder("kxini_");
    return folder.Path();
}

// Joins without a separator, so the folder's path has to end in a slash.
std::string PathOf(const std::string& name) {
    return Folder() + name;
}

// Binary mode keeps the line ends just as the test spells them. The stream closes on return, so
// the text is in the file before a reader opens it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Parsed {
    std::vector<Ini::Line> lines;
    std::string error; // the message of the ini_error that stopped the parse
};

// Collects lines until the input ends or a syntax error is thrown. Lines parsed before the error
// stay in the result, so a test can check both.
Parsed ParseText(const std::string& text) {
    std::istringstream input(text);
    Ini::Parser parser(input);
    Parsed result;
    Ini::Line line;
    try {
        while (parser.GetLine(line))
            result.lines.push_back(line);
    } catch (const Ini::ini_error& e) {
        result.error = e.GetMessage();
    }
    return result;
}

// The writer lives only for this call: by the return the file has been committed, and if an error
// is thrown the unfinished one is discarded.
void WriteProfile(const Ini::Profile& profile, const std::string& path) {
    Ini::Writer writer(path);
    profile.Write(writer);
}

// Ignores the result of Read, so a file that cannot be opened gives an empty profile; a syntax
// error still passes through as ini_error.
Ini::Profile ReadProfile(const std::string& path) {
    Ini::Profile profile;
    Ini::Reader(path).Read(profile);
    return profile;
}

TEST(IniTrim, RemovesBlanksTabsAndLineEnds) {
    EXPECT_EQ(Ini::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Ini::Trim(" \t\r\n"), "");
    // Vertical tab and form feed are not among the trimmed characters, although isspace would
    // count them.
    EXPECT_EQ(Ini::Trim("\va\f"), "\va\f");
    EXPECT_EQ(Ini::Parser::Trim("  x"), "x");
}

TEST(IniLexer, TokensAndPositions) {
    std::istringstream input("key one = v;w\n[ s ]\n");
    Ini::Lexer lexer(input);
    // Before the first request the current token is already ENDLINE, though no line has been read.
    EXPECT_EQ(lexer.GetToken(), Ini::Lexer::ENDLINE);
    EXPECT_EQ(lexer.Token(), Ini::Lexer::ENDLINE); // reads line 0
    EXPECT_EQ(lexer.GetContextString(), "(Line 0 Col 0):");
    EXPECT_EQ(lexer.Token(), Ini::Lexer::TEXT);
    EXPECT_EQ(lexer.GetString(), "key one "); // a text token keeps its inner and trailing blanks
    EXPECT_EQ(lexer.Token(), '=');
    // "key one " takes eight characters and the equal sign is the ninth, hence column 9.
    EXPECT_EQ(lexer.GetContextString(), "(Line 0 Col 9):");
    // Raw text takes the rest of the line unsplit, so the semicolon in " v;w" is not a token of
    // its own.
    EXPECT_EQ(lexer.RawText(), Ini::Lexer::RAWTEXT);
    EXPECT_EQ(lexer.GetString(), " v;w");
    EXPECT_EQ(lexer.Token(), Ini::Lexer::ENDLINE);
    EXPECT_EQ(lexer.Token(), '[');
    // A blank ahead of a text is a token of its own, while the one after "s" belongs to the text.
    EXPECT_EQ(lexer.Token(), Ini::Lexer::WHITESPACE);
    EXPECT_EQ(lexer.Token(), Ini::Lexer::TEXT);
    EXPECT_EQ(lexer.GetString(), "s ");
    EXPECT_EQ(lexer.Token(), ']');
    EXPECT_EQ(lexer.GetContextString(), "(Line 1 Col 5):");
    // The LF after the second line does not open an empty third one: the input ends here, and
    // asking again gives END once more.
    EXPECT_EQ(lexer.Token(), Ini::Lexer::END);
    EXPECT_EQ(lexer.Token(), Ini::Lexer::END);
}

TEST(IniParser, LinesAndSyntaxErrors) {
    struct Case {
        const char* text;
        int kind;
        const char* name;
        const char* value;
        const char* error;
    };
    // Rows with an error text expect no line at all, so their kind, name and value are not
    // compared. The key is trimmed but the value keeps its leading blank: "Name = Value" gives
    // "Name" and " Value". A semicolon starts a comment only at the front of a line, so "a=x;y"
    // keeps it in the value and "[a];b" is an error. The byte A0 is not a blank to the parser and
    // stays in both key and value.
    const Case cases[] = {
        {"[ Tools ]", Ini::Line::SECTION, "Tools", "", ""},
        {"[a b]", Ini::Line::SECTION, "a b", "", ""},
        {"Name = Value", Ini::Line::PARAMETER, "Name", " Value", ""},
        {"a=b=c", Ini::Line::PARAMETER, "a", "b=c", ""},
        {"a=", Ini::Line::PARAMETER, "a", "", ""},
        {"a=x;y", Ini::Line::PARAMETER, "a", "x;y", ""},
        {"a=[x]", Ini::Line::PARAMETER, "a", "[x]", ""},
        {"  \t; note", Ini::Line::COMMENT, "", " note", ""},
        {";", Ini::Line::COMMENT, "", "", ""},
        {"k\xA0=\xA0v", Ini::Line::PARAMETER, "k\xA0", "\xA0v", ""},
        {"abc", 0, "", "", "'=' expected!"},
        {"abc def", 0, "", "", "'=' expected!"},
        {"[abc", 0, "", "", "']' expected!"},
        {"[]", 0, "", "", "Section name is empty!"},
        {"[ ]", 0, "", "", "Section name is empty!"},
        {"[a] b", 0, "", "", "Invalid token!"},
        {"[a];b", 0, "", "", "Invalid token!"},
        {"=x", 0, "", "", "Invalid token!"},
        {"]", 0, "", "", "Invalid token!"},
        {"[a[b]", 0, "", "", "']' expected!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The added CR LF shows that a CR before the LF never reaches a value: "a=" still gives an
        // empty one.
        const Parsed parsed = ParseText(std::string(c.text) + "\r\n");
        EXPECT_EQ(parsed.error, c.error);
        if (c.error[0]) {
            EXPECT_TRUE(parsed.lines.empty());
            continue;
        }
        ASSERT_EQ(parsed.lines.size(), 1u);
        EXPECT_EQ(parsed.lines[0].kind, c.kind);
        EXPECT_EQ(parsed.lines[0].name, c.name);
        EXPECT_EQ(parsed.lines[0].value, c.value);
    }
    // Drops what the faulty rows logged, so that it does not turn up in a later test's capture.
    TakeLog();
}

TEST(IniParser, BlankLinesLineEndsAndEndOfInput) {
    // Three blank lines of different kinds come first and are skipped; the last line counts
    // although no LF ends it.
    Parsed parsed = ParseText("\n \t\n\r\na=1\n\nb=2");
    ASSERT_EQ(parsed.lines.size(), 2u);
    EXPECT_EQ(parsed.lines[1].name, "b");
    EXPECT_EQ(parsed.lines[1].value, "2");

    // A lone CR does not end a line.
    parsed = ParseText("a=1\rb=2\r");
    ASSERT_EQ(parsed.lines.size(), 1u);
    EXPECT_EQ(parsed.lines[0].value, "1\rb=2");

    EXPECT_TRUE(ParseText("").lines.empty());
    EXPECT_TRUE(ParseText("\n\n").error.empty());
}

TEST(IniParser, ErrorIsLoggedWithItsPosition) {
    TakeLog();
    // A key that runs to the end of its line is reported at the start of the next line.
    EXPECT_EQ(ParseText("a=1\nabc\nb=2\n").error, "'=' expected!");
    EXPECT_NE(TakeLog().find(":Error:ReadLine/:\t(Line 2 Col 0): '=' expected!\n"),
              std::string::npos);
    EXPECT_EQ(ParseText("[a] x\n").error, "Invalid token!");
    // The blank after the bracket is already the invalid token: "[a] " makes four characters, and
    // the x has not been consumed.
    EXPECT_NE(TakeLog().find("(Line 0 Col 4): Invalid token!"), std::string::npos);
}

TEST(IniSection, ValuesCommentsAndCase) {
    Ini::Section section("S");
    section.SetValue("Key", "1");
    section.AddComment(" c");
    section.SetValue("other", "2");
    section.SetValue("KEY", "3"); // replaces in place, keeps the spelling
    std::string value = "untouched";
    EXPECT_TRUE(section.GetValue("key", value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(section.GetValue("", value)); // a comment is never found by its empty key
    EXPECT_FALSE(section.GetValue("missing", value));
    EXPECT_EQ(value, "3");
    std::list<std::string> keys;
    section.GetParams(keys);
    EXPECT_EQ(keys, (std::list<std::string>{"Key", "other"}));
    section.EraseValue("OTHER");
    section.EraseValue("missing");
    // Of the three entries "other" is gone and the missing key changed nothing, which leaves "Key"
    // and, behind it, the comment.
    ASSERT_EQ(section.GetEntries().size(), 2u);
    EXPECT_EQ(section.GetEntries()[1], Ini::Section::Entry("", " c"));

    Ini::Section copy = section;
    EXPECT_EQ(copy.GetName(), "S");
    EXPECT_EQ(copy.GetEntries(), section.GetEntries());
    // Both results would be the opposite in plain byte order, where capitals come before small
    // letters.
    EXPECT_TRUE(Ini::Section("apple") < Ini::Section("Banana"));
    EXPECT_FALSE(Ini::Section("B") < Ini::Section("a"));
}

TEST(IniProfile, SectionsAreFoundWithoutRegardToCase) {
    Ini::Profile profile;
    profile["Tools"].SetValue("a", "1");
    // Finds the section made one line above, so both values end up in it and the first spelling,
    // "Tools", stays.
    profile["TOOLS"].SetValue("b", "2");
    // The subscript alone is enough to create an empty section.
    profile["Other"];
    std::list<std::string> names;
    profile.GetSections(names);
    EXPECT_EQ(names, (std::list<std::string>{"Tools", "Other"}));
    ASSERT_NE(profile.GetSection("tools"), nullptr);
    EXPECT_EQ(profile.GetSection("tools")->GetEntries().size(), 2u);
    EXPECT_EQ(profile.GetSection("none"), nullptr);
    // The profile's own name is empty, but it is not in its section list, so an empty name finds
    // nothing.
    EXPECT_EQ(profile.GetSection(""), nullptr);
    profile.ClearSection("OTHER");
    profile.GetSections(names);
    EXPECT_EQ(names, (std::list<std::string>{"Tools"}));
    profile.SetValue("top", "x");
    profile.Clear();
    EXPECT_TRUE(profile.GetSectionList().empty());
    EXPECT_EQ(profile.GetEntries().size(), 1u); // top-level entries stay
}

TEST(IniProfile, SortSections) {
    Ini::Profile profile;
    for (const char* name : {"b", "C", "a", "B2", "A1"})
        profile[name];
    std::list<std::string> names;
    profile.SortSections(true);
    profile.GetSections(names);
    // In byte order A1, B2 and C would come before a and b. Without regard to case "a" precedes
    // "A1" because it is the shorter of two names that start alike.
    EXPECT_EQ(names, (std::list<std::string>{"a", "A1", "b", "B2", "C"}));
    profile.SortSections(false);
    profile.GetSections(names);
    EXPECT_EQ(names, (std::list<std::string>{"C", "B2", "b", "A1", "a"}));
}

// EXPECT_DEATH runs each statement in a child process, so the failing assertion does not end the
// test program. The first pattern matches the text of the asserted condition, with its parentheses
// escaped because the pattern is a regular expression.
TEST(IniProfileDeathTest, EmptySectionNameIsAProgrammingError) {
    Ini::Profile profile;
    EXPECT_DEATH(profile[""], "i_key.empty\\(\\)");
    EXPECT_DEATH(Ini::Section(""), "failed assertion");
}

TEST(IniFileRoundTrip, MergedSectionsCommentsAndLayout) {
    const std::string path = PathOf("tools.ini");
    // Mixes LF and CR LF, blanks around a header and a comment, and a second section that differs
    // from the first only in case.
    WriteText(path, "; top comment\n"
                    "Top = 1\n"
                    "\n"
                    "   [ Tools ]  \n"
                    "a=b=c\n"
                    "  ; note\n"
                    "Key = first\n"
                    "[Other]\r\n"
                    "x=1\r\n"
                    "[tools]\n"
                    "key=second\n"
                    "new=v\n");
    Ini::Profile profile = ReadProfile(path);
    std::list<std::string> names;
    profile.GetSections(names);
    EXPECT_EQ(names, (std::list<std::string>{"Tools", "Other"}));

    WriteProfile(profile, path);
    // "[tools]" was merged into "[Tools]": "key=second" replaced the value at the place and in the
    // spelling of "Key", and "new" was appended. The value of Top keeps its blank, giving "Top=
    // 1". The blank line of the input was not stored; the empty lines here come from the writer,
    // one ahead of each header.
    EXPECT_EQ(ReadText(path), "; top comment\r\n"
                              "Top= 1\r\n"
                              "\r\n"
                              "[Tools]\r\n"
                              "a=b=c\r\n"
                              "; note\r\n"
                              "Key=second\r\n"
                              "new=v\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "x=1\r\n");
    // What was written reads back the same.
    Ini::Profile again = ReadProfile(path);
    EXPECT_EQ(again.GetEntries(), profile.GetEntries());
    ASSERT_EQ(again.GetSectionList().size(), 2u);
    EXPECT_EQ(again.GetSectionList().front().GetEntries(),
              profile.GetSectionList().front().GetEntries());
}

TEST(IniFileRoundTrip, NoTopLevelEntriesStartsWithAnEmptyLine) {
    Ini::Profile profile;
    profile["S"].SetValue("k", "v");
    const std::string path = PathOf("plain.ini");
    WriteProfile(profile, path);
    // BeginSection puts the empty line ahead of every header, even when nothing stands before it.
    EXPECT_EQ(ReadText(path), "\r\n[S]\r\nk=v\r\n");
}

TEST(IniReader, SyntaxErrorKeepsWhatCameBefore) {
    const std::string path = PathOf("broken.ini");
    WriteText(path, "[A]\na=1\n[B]\nabc\nb=2\n[C]\n");
    TakeLog();
    Ini::Profile profile;
    EXPECT_THROW(Ini::Reader(path).Read(profile), Ini::ini_error);
    std::list<std::string> names;
    profile.GetSections(names);
    EXPECT_EQ(names, (std::list<std::string>{"A", "B"}));
    EXPECT_TRUE(profile.GetSection("B")->GetEntries().empty());
    EXPECT_NE(
        TakeLog().find(":Error:IniReader:broken.ini/ReadLine/:\t(Line 4 Col 0): '=' expected!"),
        std::string::npos);
}

TEST(IniReader, MissingFileOrFolderReadsNothing) {
    Ini::Profile profile;
    profile["Keep"];
    TakeLog();
    EXPECT_FALSE(Ini::Reader(PathOf("missing.ini")).Read(profile));
    // A folder is turned away by the check ahead of the open; otherwise it would read as an empty
    // file and "Keep" would be cleared.
    EXPECT_FALSE(Ini::Reader(Folder()).Read(profile));
    EXPECT_NE(profile.GetSection("Keep"), nullptr);
    EXPECT_EQ(TakeLog(), "");
}

TEST(IniWriter, CannotOpenIsLoggedAndThrown) {
    Ini::Profile profile;
    profile["S"];
    const std::string path = PathOf("no/such/folder/x.ini");
    TakeLog();
    try {
        WriteProfile(profile, path);
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        FAIL() << "no error";
    } catch (const Ini::ini_error& e) {
        EXPECT_EQ(e.GetMessage(),
                  "Can't open file '" + path + "'. System error: No such file or directory");
    }
    // IniWriter appears twice because Profile::Write opens a context with the file's name and
    // Writer::Fail opens its own inside it.
    EXPECT_NE(TakeLog().find(":Error:IniWriter:x.ini/IniWriter/:\tCan't open file '" + path + "'"),
              std::string::npos);
}

TEST(IniWriter, FailedWriteLeavesTheOldFileWhole) {
    const std::string path = PathOf("keep.ini");
    const std::string old = "[Old]\r\nvalue=kept\r\n";
    WriteText(path, old);
    Ini::Profile profile;
    // Each section takes about 20 bytes, from 19 for "Section0" to 21 for "Section199", so the
    // profile comes to some 4000 bytes and is far over the limit.
    for (int i = 0; i < 200; ++i)
        profile["Section" + std::to_string(i)].SetValue("k", "v");

    // Writes beyond 64 bytes fail with EFBIG instead of raising SIGXFSZ.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        WriteProfile(profile, path);
    } catch (const Ini::ini_error& e) {
        // Tests only how the message starts, as the system's error text follows. The prefix is the
        // same whether a single write fails or the flush in EndProfile does.
        failed = e.GetMessage().rfind("Can't write file '" + path + "'", 0) == 0;
    }
    // Restored before the checks: the limit holds for the whole process and would also hit files
    // written later, such as a test report.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadText(path), old);
    // No temporary file is left beside it.
    std::vector<std::string> left;
    const std::string name = path.substr(path.rfind('/') + 1);
    for (auto const& entry : std::filesystem::directory_iterator(path.substr(0, path.rfind('/'))))
        if (FILE_IsTemporaryOf(entry.path().filename().c_str(), name))
            left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty());
    TakeLog();
}

TEST(IniWriter, KeepsPermissionsAndLinks) {
    const std::string target = PathOf("real.ini");
    const std::string link = PathOf("link.ini");
    WriteText(target, "[A]\r\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // symlink fails when the name already exists, so a link left there is removed first. The
    // result is not checked, as normally there is none.
    unlink(link.c_str());
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    Ini::Profile profile;
    profile["B"].SetValue("k", "v");
    WriteProfile(profile, link);
    struct stat info;
    // lstat looks at the link itself, which must still be a link after the write; the stat below
    // follows it to the real file.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask cuts off the file type, leaving the permission bits set by chmod above.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The old section A is gone: the file is replaced by what the profile holds, not merged with
    // it.
    EXPECT_EQ(ReadText(target), "\r\n[B]\r\nk=v\r\n");
}

TEST(IniLocale, ReadingAndWritingLeaveTheLocaleAlone) {
    // Leaves the default "C" locale first, so that code resetting the locale to "C" would be
    // noticed. The test fails on a system without C.utf8.
    ASSERT_NE(std::setlocale(LC_ALL, "C.utf8"), nullptr);
    // A null locale only asks for the current name. It is copied because a later setlocale call
    // may overwrite the returned text.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const std::string path = PathOf("locale.ini");
    WriteText(path, "[S]\nk=v\n");
    Ini::Profile profile = ReadProfile(path);
    WriteProfile(profile, path);
    // The file is then made faulty, so that the path through the exception is covered as well as
    // the normal one.
    WriteText(path, "abc\n");
    EXPECT_THROW(Ini::Reader(path).Read(profile), Ini::ini_error);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
    std::setlocale(LC_ALL, "C");
    TakeLog();
}

} // namespace
