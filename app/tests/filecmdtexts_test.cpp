// The texts the file commands show: every string id their sources use says what the code means
// by it, in the shipped English table and in the built-in texts alike.
#include "app/stringrefs.h"
#include "foundation/strings/istring.h"
#include "interaction/filemgr/filecmdutil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// What the file commands mean by each id they use.
const std::map<unsigned, std::string> kMeant = {
    {25, "Warning"},
    {605, "Untitled"},
    {793, "The disk is full."},
    {795, "The file is locked."},
    {797, "A read or write error occurred."},
    {798, "There is not enough memory."},
    {799, "The file could not be saved."},
    {802, "The file is read-only."},
    {803, "Save"},
    {804, "Save a copy under another name?"},
    {805, "Write over it anyway?"},
    {806, "The file is in use by another user."},
    {807, "Save anyway?"},
    {808, "The file was changed by another user."},
    {809, "Error"},
    {810, "The file cannot be written."},
    {812, "File Not Found"},
    {813, "The file cannot be opened."},
    {816, "Open it read-only?"},
    {817, "The backup copy could not be saved."},
    {818, "Insert Part"},
    {820, "Open"},
    {866, "The file cannot be found."},
    {3654, "Insert"},
    {3757, "A file name cannot start with a period."},
    {3760, "Save Error"},
};

// The check on the stream is non-fatal: a file that cannot be opened fails the test, yet an empty
// string still goes back to the caller.
std::string Contents(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Each line is cut at its first tab, so "793", a tab and "The disk is full." become texts[793].
// Lines that are empty, start with '#' or have no tab are skipped, and of two lines with one id
// the later wins. What stands before the tab must begin with a number, because std::stoul throws
// otherwise.
std::map<unsigned, std::string> ShippedTexts() {
    std::map<unsigned, std::string> texts;
    std::istringstream lines(
        Contents(std::string(QM_SOURCE_ROOT) + "/app/data/Strings_English.txt"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        texts[unsigned(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    return texts;
}

TEST(FileCommandTexts, EveryIdTheFileCommandsUseSaysWhatTheyMean) {
    const std::string folder = std::string(QM_SOURCE_ROOT) + "/interaction/filemgr/";
    const char* const commands[] = {"filecmdutil.cpp", "fileopen.cpp", "filesave.cpp"};
    StringRefScanner scanner;
    for (const char* name : {"filecmdutil.h", "fileopen.h", "filesave.h"})
        scanner.AddSource(folder + name, Contents(folder + name));
    for (const char* name : commands)
        scanner.AddSource(folder + name, Contents(folder + name));
    std::set<unsigned> used;
    for (StringRef const& r : scanner.Scan())
        used.insert(r.id);
    // Without this floor a scan that found nothing would leave the loop below with no ids, and the
    // test would pass having compared no text.
    ASSERT_GT(used.size(), 20u) << "the scanner found the file commands' ids";

    const std::map<unsigned, std::string> shipped = ShippedTexts();
    // The shipped texts were read straight from the file, so clearing SS has no effect on them and
    // changes only what FILECMD_String has to work with.
    InternationalString* const table = SS;
    SS = nullptr; // the built-in texts
    for (unsigned id : used) {
        SCOPED_TRACE(id);
        // The check runs one way, from the ids in use to their meanings: an entry of kMeant that
        // no source uses goes unnoticed.
        const auto meant = kMeant.find(id);
        ASSERT_NE(meant, kMeant.end()) << "an id the file commands use, with no meaning here";
        const auto text = shipped.find(id);
        ASSERT_NE(text, shipped.end()) << "no shipped text";
        EXPECT_EQ(text->second, meant->second) << "the shipped text";
        EXPECT_EQ(FILECMD_String(id), meant->second) << "the built-in text";
    }
    SS = table;
}

} // namespace
