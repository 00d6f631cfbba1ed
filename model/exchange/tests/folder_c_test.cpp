/*
 * Checks folder listings against real files in a scratch tree: which copy of a file wins, how
 * names are looked up, filtered and sorted, how the cache shares listings, and how files are found
 * and copied. The fixture first points the base folders at the scratch tree. A test then writes
 * files, builds a listing and compares its names in order, so files normally have to exist before
 * the listing is constructed. The base folders, the cache switch, the language name and the
 * message box responder outlive a test, so the fixture resets them afterwards. The death tests at
 * the end run without the fixture.
 */
#include "model/exchange/folder_c.h"

#include "foundation/strings/istring.h"
#include "model/filemgr/appfolders.h"
#include "platform/dialogs/msgbox.h"

#include "foundation/basics/testing/scratchdir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Parent folders are created first because an ofstream does not create them. An existing file is
// truncated, so a second call replaces its text.
void Touch(const std::string& path, const std::string& text = "x") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The error_code overload turns a failed query into false instead of an exception that would end
// the test.
bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Stops at the first index for which GetName returns 0, without consulting Qty. The names keep the
// listing's order, so comparing the result with a vector checks order as well as content.
std::vector<std::string> Names(const _kvoIFolder& listing) {
    std::vector<std::string> names;
    std::string name;
    for (long i = 0; listing.GetName(i, name); ++i)
        names.push_back(name);
    return names;
}

// The user, all-users and application folders in a scratch folder of the test.
class Listings : public ::testing::Test {
protected:
    // The three base paths end in "/" because the tests append relative names to them directly.
    void SetUp() override {
        root = scratch.Path();
        user = root + "user/";
        allUsers = root + "all/";
        app = root + "app/";
        FILE_OverrideBaseFolders(user, allUsers, app);
    }
    // Undoes process-wide state that would otherwise leak into the next test. Clearing the
    // responder matters most: CopyFolder installs a lambda that refers to a local vector, which is
    // already gone when this runs.
    void TearDown() override {
        FILE_CacheFolders(false);
        _sCurLangName.clear();
        DLG_MessageBoxResponderSlot() = nullptr;
        FILE_OverrideBaseFolders("", "", "");
    }
    // GoogleTest builds a new fixture object for each test, so no test sees files written by
    // another.
    ScratchDir scratch{"folder_c_"};
    std::string root, user, allUsers, app;
};

} // namespace

TEST_F(Listings, UserCopyWinsIgnoringCase) {
    const std::string textures = "PhotoRender/Textures/";
    Touch(user + textures + "Brick.BMP");
    Touch(allUsers + textures + "stone.bmp");
    Touch(app + textures + "brick.bmp");
    Touch(app + textures + "wood.jpg");
    Touch(app + textures + "stone.bmp");

    // Folders are merged in priority order, and a name already present ignoring case is dropped.
    // Brick.BMP comes from the user, stone.bmp from all users, and of the application's three
    // files just wood.jpg is new.
    kvoFolder listing(12, "", "", 1, 31);
    EXPECT_EQ(Names(listing), std::vector<std::string>({"Brick.BMP", "stone.bmp", "wood.jpg"}));
    std::string full;
    // The query's case does not matter, and the path returned carries the spelling of the listed
    // entry.
    EXPECT_TRUE(listing.GetFullName(std::string("brick.bmp"), full));
    EXPECT_EQ(full, user + textures + "Brick.BMP");
    EXPECT_TRUE(listing.GetFullName(1, full));
    EXPECT_EQ(full, allUsers + textures + "stone.bmp");
    EXPECT_STREQ(listing.Data(2), "wood.jpg");
    EXPECT_EQ(listing.Data(3), nullptr);

    // The sources select the copies.
    EXPECT_EQ(Names(kvoFolder(12, "", "", 1, 8)),
              std::vector<std::string>({"brick.bmp", "stone.bmp", "wood.jpg"}));
    EXPECT_EQ(Names(kvoFolder(12, "", "", 1, 1)), std::vector<std::string>({"Brick.BMP"}));
    // The last argument combines bits: here 1 gave the user's copy and 8 the application's. With 2
    // | 8 the all-users stone.bmp leads, then the application adds brick.bmp and wood.jpg, so the
    // order shows the priority.
    EXPECT_EQ(Names(kvoFolder(12, "", "", 1, 2 | 8)),
              std::vector<std::string>({"stone.bmp", "brick.bmp", "wood.jpg"}));

    // Only the user's copy of the folder is made to exist.
    kvoFolder(13, "", "", 1, 31);
    EXPECT_TRUE(Exists(user + "PhotoRender/Backgrounds/"));
    EXPECT_FALSE(Exists(allUsers + "PhotoRender/Backgrounds/"));
    EXPECT_FALSE(Exists(app + "PhotoRender/Backgrounds/"));
}

TEST_F(Listings, LookupByName) {
    Touch(app + "Environ/Skins/Wood.jpg");
    Touch(app + "Environ/Skins/WOOD");
    Touch(app + "Environ/Skins/plain.ini");
    kvoFolder listing(app + "Environ/Skins/", "", false);
    // An empty filter lists names with an extension only.
    EXPECT_EQ(Names(listing), std::vector<std::string>({"Wood.jpg", "plain.ini"}));

    // The marker text shows whether a lookup wrote to its output. It is set again before the
    // misses because the hits overwrite it.
    std::string full = "unchanged";
    // A query without an extension matches an entry whose extension is ignored. The file WOOD
    // cannot be the hit, since the empty filter kept it out of this listing.
    EXPECT_TRUE(listing.GetFullName(std::string("wood"), full));
    EXPECT_EQ(full, app + "Environ/Skins/Wood.jpg");
    EXPECT_TRUE(listing.GetFullName(std::string("PLAIN"), full));
    EXPECT_EQ(full, app + "Environ/Skins/plain.ini");
    full = "unchanged";
    EXPECT_FALSE(listing.GetFullName(std::string("absent"), full));
    EXPECT_FALSE(listing.GetFullName(std::string(""), full));
    EXPECT_EQ(full, "unchanged");

    // The looked-up name without its extension equals an entry.
    Touch(root + "w/WOOD.x");
    Touch(root + "w/WOOD");
    // The non-empty filter lets the extensionless WOOD in. The query "wood.jpg" then matches it
    // once ".jpg" is taken off.
    kvoFolder bare(root + "w", "WOOD", false); // no "/": one is added
    EXPECT_EQ(Names(bare), std::vector<std::string>({"WOOD", "WOOD.x"}));
    EXPECT_TRUE(bare.GetFullName(std::string("wood.jpg"), full));
    EXPECT_EQ(full, root + "w/WOOD");

    // A sorted listing is searched by exact name first: descending, the scan alone would find
    // B.ini before b.ini.
    Touch(root + "s/b.ini");
    Touch(root + "s/B.ini");
    Touch(root + "s/a.ini");
    // Both directions start from a new listing in the order B.ini, a.ini, b.ini, because the place
    // of equal names depends on the starting order. Ascending gives a, b, B and descending gives
    // B, b, a, so the exact match is first in one case and second in the other.
    for (short up : {1, 0}) {
        kvoFolder sorted(root + "s/", ".ini", false);
        sorted.Sort(up);
        EXPECT_TRUE(sorted.GetFullName(std::string("b.ini"), full)) << up;
        EXPECT_EQ(full, root + "s/b.ini") << up;
    }
    kvoFolder unsorted(root + "s/", ".ini", false);
    // Without a sort the first entry equal ignoring case wins, even though an exact match follows.
    // Capitals come first in an unsorted listing, so that entry is B.ini.
    EXPECT_TRUE(unsorted.GetFullName(std::string("b.ini"), full));
    EXPECT_EQ(full, root + "s/B.ini");
}

TEST_F(Listings, FiltersAndSubFolders) {
    const std::string folder = root + "f/";
    // The names probe the filter's edges: ".ini" matches anywhere in the name, so d.ini.bak is
    // listed, and case is ignored, so B.INI is too. The name .hidden.ini contains the filter but
    // is left out.
    for (const char* name : {"a.ini", "B.INI", "c.bmp", "d.ini.bak", ".hidden.ini", "noext",
                             "sub/e.ini", "sub/deeper/f.ini"})
        Touch(folder + name);

    kvoFolder inis(folder, ".ini", false);
    EXPECT_EQ(Names(inis), std::vector<std::string>({"B.INI", "a.ini", "d.ini.bak"}));
    EXPECT_EQ(Names(kvoFolder(folder, ".bmp", false)), std::vector<std::string>({"c.bmp"}));
    // With subfolders included, entries carry their path relative to the listed folder. They are
    // ordered by that whole path, which puts sub/deeper/f.ini before sub/e.ini.
    EXPECT_EQ(
        Names(kvoFolder(folder, ".ini", true)),
        std::vector<std::string>({"B.INI", "a.ini", "d.ini.bak", "sub/deeper/f.ini", "sub/e.ini"}));

    // A filter equal ignoring case changes nothing; another one lists again.
    EXPECT_EQ(inis.SetFilter(".INI", 1), 1);
    EXPECT_EQ(inis.Qty(), 3);
    // Passing 0 stores the filter but postpones the read, so the old three entries stay visible
    // until Reload(0) finds the listing due.
    EXPECT_EQ(inis.SetFilter(".bmp", 0), 1);
    EXPECT_EQ(inis.Qty(), 3); // not read yet
    EXPECT_EQ(inis.Reload(0), 1);
    EXPECT_EQ(Names(inis), std::vector<std::string>({"c.bmp"}));

    // Airfoil folders list their airfoil files.
    Touch(root + "Airfoil/naca.afl");
    Touch(root + "Airfoil/readme.txt");
    // The requested ".ini" matches neither file, so finding naca.afl shows that the folder's own
    // filter replaced it.
    EXPECT_EQ(Names(kvoFolder(root + "Airfoil/", ".ini", false)),
              std::vector<std::string>({"naca.afl"}));
}

TEST_F(Listings, UnreadableFolders) {
    // A failed read leaves the listing empty and still due. That is why Reload(0), which does not
    // force a read, succeeds as soon as the folder exists.
    _kvoSingleFolder missing(root + "later/", "", true, false);
    EXPECT_EQ(missing.Qty(), 0);
    EXPECT_EQ(missing.Reload(0), 0);
    Touch(root + "later/x.ini");
    EXPECT_EQ(missing.Reload(0), 1); // still due, so read now
    EXPECT_EQ(missing.Qty(), 1);

    _kvoMultiFolder none({root + "no1/", root + "no2/"}, "", 1);
    EXPECT_EQ(none.Qty(), 0);
    EXPECT_EQ(none.Reload(0), 0);
    // One readable folder is enough for a merged listing. The first priority path is still the
    // first one given, whether or not that folder exists.
    _kvoMultiFolder some({root + "no1/", root + "later/"}, "", 1);
    EXPECT_EQ(Names(some), std::vector<std::string>({"x.ini"}));
    std::string path;
    EXPECT_TRUE(some.Get1stPriorityPath(path));
    EXPECT_EQ(path, root + "no1/");
    _kvoMultiFolder empty({}, "", 1);
    // The variable still holds the no1 path from the call before, so the empty string below shows
    // that a failure clears it.
    EXPECT_FALSE(empty.Get1stPriorityPath(path));
    EXPECT_EQ(path, "");
}

TEST_F(Listings, IndexesOutsideTheEntries) {
    Touch(app + "Environ/a.ini");
    kvoFolder merged(2, "", ".ini", 1, 31);
    std::string text = "x";
    // An index outside the entries returns 0 and empties the output, unlike a failed lookup by
    // name, which leaves the output alone.
    EXPECT_EQ(merged.GetName(-1, text), 0);
    EXPECT_EQ(text, "");
    text = "x";
    EXPECT_EQ(merged.GetName(merged.Qty(), text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(merged.GetFullName(long(merged.Qty()), text), 0);
    kvoFolder single(app + "Environ/", ".ini", false);
    EXPECT_EQ(single.GetFullName(-1L, text), 0);
    EXPECT_EQ(text, "");

    std::string full;
    // No x.ini was ever written: the path is composed from the first priority folder, without
    // looking for the file.
    EXPECT_TRUE(merged.BuildFullName("x.ini", full));
    EXPECT_EQ(full, user + "Environ/x.ini");
}

TEST_F(Listings, SortOrderAndFlags) {
    for (const char* name : {"b.x", "A.x", "a.x", "C.x"})
        Touch(root + "o/" + name);
    kvoFolder listing(root + "o/", ".x", false);
    EXPECT_EQ(listing.IsSortedUp(), 0);
    EXPECT_EQ(listing.IsSortedDown(), 0);
    listing.Sort(1);
    EXPECT_EQ(Names(listing), std::vector<std::string>({"a.x", "A.x", "b.x", "C.x"}));
    EXPECT_EQ(listing.IsSortedUp(), 1);
    EXPECT_EQ(listing.IsSortedDown(), 0);
    // Sorts the current order, not the order first read. From a, A, b, C the first pass swaps C
    // with a, giving C, A, b, a; the second swaps b with A, giving C, b, A, a.
    listing.Sort(0);
    EXPECT_EQ(Names(listing), std::vector<std::string>({"C.x", "b.x", "A.x", "a.x"}));
    EXPECT_EQ(listing.IsSortedUp(), 0);
    EXPECT_EQ(listing.IsSortedDown(), 1);
    // A forced reload reads the folder again and loses the sort, so both flags return to 0.
    listing.Reload(1);
    EXPECT_EQ(listing.IsSortedUp(), 0);
    EXPECT_EQ(listing.IsSortedDown(), 0);

    // A merged listing holds one of the names equal ignoring case.
    _kvoMultiFolder merged({root + "o/"}, ".x", 1);
    merged.Sort(0);
    EXPECT_EQ(Names(merged), std::vector<std::string>({"C.x", "b.x", "A.x"}));
    kvoFolder one(root + "none/", "", false);
    one.Sort(1); // fewer than two entries: the flags are set all the same
    EXPECT_EQ(one.IsSortedUp(), 1);

    EXPECT_LT(_CompareUPPER("abc", "ABD"), 0);
    EXPECT_EQ(_CompareUPPER("abc", "ABC"), 0);
    EXPECT_GT(_CompareUPPER("abc", "AB"), 0);
    // Comparing plain character codes would fail here, since 'a' (97) lies above 'B' (66); the
    // order has to ignore case.
    EXPECT_TRUE(_LessStrFileName("a", "B"));
    EXPECT_TRUE(_GreaterStrFileName("c", "B"));
    EXPECT_TRUE(_LessFileInfo({"a", nullptr}, {"B", nullptr}));
    EXPECT_TRUE(_GreaterFileInfo({"c", nullptr}, {"B", nullptr}));
}

// The listing's order is that of a selection sort, pass by pass: which of the names equal
// ignoring case ends where follows from its swaps. Many such names, in both directions.
TEST_F(Listings, SortLeavesTheSelectionSortsOrderOfNamesEqualIgnoringCase) {
    // The reference the listing is compared with. Ascending takes the last of equal smallest names
    // (<=), descending the first of equal largest (>), and the swap can carry a displaced name
    // past its equals. Changing either comparison changes the expected order of ties. The
    // condition i + 1 < v.size() also holds up for an empty vector, where size() - 1 would wrap
    // around.
    auto selectionSort = [](std::vector<std::string> v, bool up) {
        for (std::size_t i = 0; i + 1 < v.size(); ++i) {
            std::size_t extreme = i;
            for (std::size_t j = i + 1; j < v.size(); ++j) {
                const int order = _CompareUPPER(v[j], v[extreme]);
                if (up ? order <= 0 : order > 0) extreme = j;
            }
            std::swap(v[i], v[extreme]);
        }
        return v;
    };
    // Every name of up to three letters from a, A, b, B: 84 names, most in classes of 2 to 8.
    std::vector<std::string> names{""};
    // Each pass extends the names of exactly the current length by one letter, adding 4, 16 and 64
    // names. The size is fixed before the pass so that names added during it are not visited, and
    // indexes are used because push_back may move the elements.
    for (int length = 0; length < 3; ++length) {
        const std::size_t shorter = names.size();
        for (std::size_t i = 0; i < shorter; ++i)
            if (names[i].size() == std::size_t(length))
                for (char c : {'a', 'A', 'b', 'B'})
                    names.push_back(names[i] + c);
    }
    for (const std::string& name : names)
        if (!name.empty()) Touch(root + "eq/" + name + ".x");
    for (short up : {1, 0}) {
        kvoFolder listing(root + "eq/", ".x", false);
        const std::vector<std::string> before = Names(listing);
        // The names differ by case alone, so a file system that ignores case would hold fewer
        // files. ASSERT stops the test there, before the orders are compared.
        ASSERT_EQ(before.size(), 84u);
        listing.Sort(up);
        EXPECT_EQ(Names(listing), selectionSort(before, up != 0)) << up;
        // Sorting again starts from the sorted order, as a second selection sort would.
        const std::vector<std::string> once = Names(listing);
        // A second ascending sort is not a no-op: a, A becomes A, a, because <= picks the last of
        // two equals. Skipping the work when the listing is already flagged as sorted would
        // therefore change the result.
        listing.Sort(up);
        EXPECT_EQ(Names(listing), selectionSort(once, up != 0)) << up;
    }
}

TEST_F(Listings, CacheSharesListings) {
    Touch(app + "BOM/b.ini");
    Touch(app + "BOM/a.ini");
    // The return value is the previous state: false here, and true when the cache is switched off
    // below.
    EXPECT_FALSE(FILE_CacheFolders(true));
    // With the cache on, the same arguments yield the same object, already sorted ascending. A
    // different filter or subfolder yields another object, as the two EXPECT_NE lines check.
    auto first = FILE_CreateKVOFolder(26, "", ".ini", 1, 31);
    auto second = FILE_CreateKVOFolder(26, "", ".ini", 1, 31);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->IsSortedUp(), 1);
    EXPECT_EQ(Names(*first), std::vector<std::string>({"a.ini", "b.ini"}));
    EXPECT_NE(FILE_CreateKVOFolder(26, "", "", 1, 31), first);
    EXPECT_NE(FILE_CreateKVOFolder(26, "x/", ".ini", 1, 31), first);

    // A kvoFolder from the cache shares it: sorting one sorts the other.
    kvoFolder a(26, "", ".ini", 1, 31);
    kvoFolder b(26, "", ".ini", 1, 31);
    a.Sort(0);
    EXPECT_EQ(b.IsSortedDown(), 1);

    EXPECT_TRUE(FILE_CacheFolders(false));
    auto fresh = FILE_CreateKVOFolder(26, "", ".ini", 1, 31);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->IsSortedUp(), 0);
    EXPECT_EQ(first->Qty(), 2); // still alive for its users
}

// A file found by its name in a subfolder of the copies, first priority first, without a listing;
// a name found in none of them is a miss.
TEST_F(Listings, AFileIsFoundByNameInTheFirstCopyHoldingIt) {
    const std::string pictures = "PhotoRender/Materials/pwi/";
    Touch(allUsers + pictures + "WoodOak.bmp");
    Touch(app + pictures + "WoodOak.bmp");
    Touch(app + pictures + "MetalSteel.bmp");
    std::string full;
    EXPECT_TRUE(FILE_FindFolderFile(11, "pwi/", "WoodOak.bmp", full));
    EXPECT_EQ(full, allUsers + pictures + "WoodOak.bmp");
    EXPECT_TRUE(FILE_FindFolderFile(11, "pwi/", "MetalSteel.bmp", full));
    EXPECT_EQ(full, app + pictures + "MetalSteel.bmp");
    // The user's copy appears after two lookups and is found by the next one, so earlier answers
    // are not remembered.
    Touch(user + pictures + "WoodOak.bmp");
    EXPECT_TRUE(FILE_FindFolderFile(11, "pwi/", "WoodOak.bmp", full));
    EXPECT_EQ(full, user + pictures + "WoodOak.bmp");
    full = "unchanged";
    EXPECT_FALSE(FILE_FindFolderFile(11, "pwi/", "GlassClear.bmp", full));
    EXPECT_FALSE(FILE_FindFolderFile(11, "", "pwi", full)) << "a folder is no file";
    EXPECT_EQ(full, "unchanged");
}

// A file written while the cache was on is listed once the cache has been switched off and on.
TEST_F(Listings, SwitchingTheCacheOffForgetsItsListings) {
    Touch(app + "BOM/a.ini");
    EXPECT_FALSE(FILE_CacheFolders(true));
    EXPECT_EQ(Names(*FILE_CreateKVOFolder(26, "", ".ini", 1, 31)),
              std::vector<std::string>({"a.ini"}));
    Touch(app + "BOM/b.ini");
    // The inner call switches the cache off and returns true, which the outer call passes back in
    // to switch it on again. This is also the way to restore whatever state was set before.
    FILE_CacheFolders(FILE_CacheFolders(false));
    EXPECT_EQ(Names(*FILE_CreateKVOFolder(26, "", ".ini", 1, 31)),
              std::vector<std::string>({"a.ini", "b.ini"}));
    FILE_CacheFolders(false);
}

TEST_F(Listings, LanguageFolders) {
    // Has to be set before the listing is built. The German subfolder then takes priority over the
    // plain folder: a.lay comes from German, while b.lay, which exists only in the plain folder,
    // is still listed.
    _sCurLangName = "German";
    Touch(app + "Layouts/German/a.lay", "german");
    Touch(app + "Layouts/a.lay", "plain");
    Touch(app + "Layouts/b.lay");
    Touch(app + "Strings/German/s.ini");
    kvoFolder layouts(1, "", "", 1, 31);
    EXPECT_EQ(Names(layouts), std::vector<std::string>({"a.lay", "b.lay"}));
    std::string full;
    layouts.GetFullName(0L, full);
    EXPECT_EQ(full, app + "Layouts/German/a.lay");
    EXPECT_TRUE(Exists(user + "Layouts/German/"));
    // Folders without language variants ignore the language.
    EXPECT_EQ(kvoFolder(9, "", ".ini", 1, 31).Qty(), 0);
}

TEST_F(Listings, CopyFolder) {
    Touch(app + "PhotoRender/Materials/m1.ini", "app1");
    Touch(app + "PhotoRender/Materials/m2.ini", "app2");
    Touch(user + "PhotoRender/Materials/m1.ini", "user1");
    const kvoFolder from(11, "", ".ini", 1, 8);
    const kvoFolder to(11, "", ".ini", 1, 1);

    // The count is added to and not reset, so the caller has to initialise it. The first copy
    // skips the existing m1.ini and counts 1; the second overwrites both files and brings it to 3.
    int copied = 0;
    EXPECT_EQ(FILE_CopyFolder(from, to, false, copied), 0);
    EXPECT_EQ(copied, 1);
    std::ifstream kept(user + "PhotoRender/Materials/m1.ini");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "user1");
    EXPECT_TRUE(Exists(user + "PhotoRender/Materials/m2.ini"));
    EXPECT_EQ(FILE_CopyFolder(from, to, true, copied), 0);
    EXPECT_EQ(copied, 3);

    // A copy that fails is reported once and stops the copy.
    std::vector<std::string> boxes;
    // Records the message instead of showing a dialog, which would wait for a user.
    DLG_MessageBoxResponderSlot() = [&boxes](const char* message, const char* title, short kind) {
        boxes.push_back(std::string(title) + "|" + message + "|" + std::to_string(kind));
        return short(1);
    };
    // An ordinary file takes the name that the target path uses as a folder, so nothing can be
    // created below it. Two files are due to be copied, yet one box appears, because the first
    // failure ends the copy.
    const kvoFolder nowhere(root + "file.txt/", ".ini", false);
    Touch(root + "file.txt");
    copied = 0;
    EXPECT_EQ(FILE_CopyFolder(from, nowhere, true, copied), 1);
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(boxes, std::vector<std::string>({"Error|\n|1"}));
}

// EXPECT_DEATH runs its statement in a child process and matches the error output against a
// regular expression, hence the escaped parentheses. A negative index is fatal for a merged
// listing's GetFullName, whereas the single-folder listing tested above returns 0 for it.
TEST(ListingsDeathTest, ProgrammingErrors) {
    EXPECT_DEATH(_kvoSingleFolder("", "", false, false), "Path.length\\(\\)>0");
    _kvoMultiFolder merged({"/no/such/folder/"}, "", 1);
    std::string full;
    EXPECT_DEATH(merged.GetFullName(-1, full), "Ndx>=0");
}
