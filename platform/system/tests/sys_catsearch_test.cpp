/*
 * Each test builds a small tree in its own temporary folder and searches it with MacIndexedSearch.
 * A search spans several calls: the CSParam carries the position from one to the next, and kCSDone
 * means that more may follow until kCSCatalogEnd. The criteria records one and two belong to the
 * fixture and are only pointed to by the request, so changing them also changes a request already
 * made. Run drives such a search to its end and gathers the matches.
 */
#include "platform/system/sys_catsearch.h"
#include "platform/system/sys_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class CatalogSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. The trailing slash matters
        // because Touch and Folder append their names directly. The folder's name can itself match
        // a pattern, since the search includes the start folder.
        root = ::testing::TempDir() + "qm_cat_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(root);
        ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
        ASSERT_EQ(SYS_LocationFromFullPath(root.c_str(), &volume, &folder), 1);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Touch(const std::string& name) { std::ofstream(root + name) << "data"; }
    void Folder(const std::string& name) { ASSERT_EQ(mkdir((root + name).c_str(), 0700), 0); }

    // Writes a length byte followed by the characters, without a terminator, so the text may have
    // at most 255 bytes.
    void Name(CSCriteria& c, const std::string& text) {
        c.name[0] = static_cast<unsigned char>(text.size());
        std::memcpy(c.name + 1, text.data(), text.size());
    }

    CSParam Request(long bits, long time = 0) {
        CSParam r;
        r.volume = volume;
        r.matches = matches;
        r.reqMatchCount = 1;
        r.searchBits = bits;
        r.info1 = &one;
        r.info2 = &two;
        r.searchTime = time;
        return r;
    }

    // Runs the search to its end; the names found, with their parents; the number of calls.
    std::vector<std::pair<std::string, long>> Run(CSParam& r, int* calls = nullptr,
                                                  short* last = nullptr) {
        std::vector<std::pair<std::string, long>> found;
        int n = 0;
        short result = 0;
        do {
            result = MacIndexedSearch(&r, folder);
            ++n;
            // The matches are copied after every call because the next one reuses the buffer. The
            // last call counts too, as it can bring matches together with the end of the catalog.
            for (long i = 0; i < r.actMatchCount; ++i)
                found.emplace_back(
                    std::string(reinterpret_cast<char*>(matches[i].name + 1), matches[i].name[0]),
                    matches[i].parent);
        } while (result == kCSDone && n < 10000);
        if (calls) *calls = n;
        if (last) *last = result;
        return found;
    }

    std::string root;
    short volume = 0;
    long folder = 0;
    CSMatch matches[8];
    CSCriteria one;
    CSCriteria two;
};

// Drops the parents and merges equal names, so a test that needs the number of matches must look
// at the list itself.
std::set<std::string> NamesOf(const std::vector<std::pair<std::string, long>>& found) {
    std::set<std::string> names;
    for (const auto& f : found)
        names.insert(f.first);
    return names;
}

} // namespace

TEST_F(CatalogSearch, OneMicrosecondStepsReachTheEnd) {
    Touch("a.vq3");
    Touch("b.txt");
    Folder("sub");
    Touch("sub/C.VQ3");
    Name(one, ".vq3");
    CSParam r = Request(kCSPartialName, -1);
    r.info2 = nullptr; // not needed for name criteria
    int calls = 0;
    short last = 0;
    const auto found = Run(r, &calls, &last);
    EXPECT_EQ(last, kCSCatalogEnd);
    // The match ignores case and reaches into subfolders, as C.VQ3 in sub shows.
    EXPECT_EQ(NamesOf(found), (std::set<std::string>{"a.vq3", "C.VQ3"}));
    EXPECT_GE(calls, 2);
    for (const auto& f : found) {
        if (f.first == "a.vq3") {
            EXPECT_EQ(f.second, folder);
        }
    }
}

TEST_F(CatalogSearch, TheStartFolderComesFirst) {
    Touch("x");
    // The slash at the end is cut off first, because filename() of a path that ends in one is
    // empty.
    Name(one, std::filesystem::path(root.substr(0, root.size() - 1)).filename().string());
    CSParam r = Request(kCSFullName);
    r.info2 = nullptr;
    const short result = MacIndexedSearch(&r, folder);
    EXPECT_EQ(result, kCSDone);
    ASSERT_EQ(r.actMatchCount, 1);
    EXPECT_NE(matches[0].parent, folder); // its own parent holds it
    EXPECT_EQ(r.position.depth, 1);
}

TEST_F(CatalogSearch, LongNamesAndPatterns) {
    const std::string name64 = std::string(60, 'q') + ".vq3";
    const std::string name200 = std::string(196, 'r') + ".vq3";
    Touch(name64);
    Touch(name200);
    Name(one, ".vq3");
    CSParam r = Request(kCSPartialName);
    auto found = Run(r);
    EXPECT_EQ(NamesOf(found), (std::set<std::string>{name64, name200}));

    // Only the name with 196 r's can hold 70 of them in a row; the other name has just 64
    // characters.
    const std::string pattern(70, 'r'); // longer than the old limit of 63
    Name(one, pattern);
    r = Request(kCSPartialName);
    found = Run(r);
    EXPECT_EQ(NamesOf(found), std::set<std::string>{name200});

    // An empty partial name is refused rather than matching everything.
    Name(one, "");
    r = Request(kCSPartialName);
    EXPECT_EQ(MacIndexedSearch(&r, folder), kCSBadRequest);
}

TEST_F(CatalogSearch, InvalidRequests) {
    Name(one, "a");
    struct Case {
        const char* what;
        long bits;
        unsigned char attr1, mask;
        bool noInfo2, noMatches;
    } cases[] = {
        {"attributes need record 2", kCSAttributes, 0, kCSAttrFolder, true, false},
        {"no match buffer", kCSPartialName, 0, 0, false, true},
        {"a mask bit beyond folder and locked", kCSAttributes, 0, 0x02, false, false},
        {"locked in a search of files and folders", kCSAttributes, 0, kCSAttrLocked, false, false},
        {"locked in a search of folders", kCSAttributes, kCSAttrFolder,
         kCSAttrFolder | kCSAttrLocked, false, false},
        {"valence without folders only", kCSValence, 0, 0, false, false},
        {"lengths with folders", kCSDataLength, 0, 0, false, false},
        {"lengths with folders only", kCSDataLength | kCSAttributes, kCSAttrFolder, kCSAttrFolder,
         false, false},
    };
    // The name stays valid throughout, so each refusal comes from the one thing its case
    // describes.
    for (const Case& c : cases) {
        one.attributes = c.attr1;
        two.attributes = c.mask;
        CSParam r = Request(c.bits);
        if (c.noInfo2) r.info2 = nullptr;
        if (c.noMatches) r.matches = nullptr;
        EXPECT_EQ(MacIndexedSearch(&r, folder), kCSBadRequest) << c.what;
    }
    EXPECT_EQ(MacIndexedSearch(nullptr, folder), kCSBadRequest);
    // Accepted: the locked bit in a search of files only, lengths in a search of files only.
    one.attributes = 0;
    // The mask in record two picks the bits to compare and record one gives their values. With 0
    // there, the search takes files that are not locked.
    two.attributes = kCSAttrFolder | kCSAttrLocked;
    CSParam r = Request(kCSAttributes | kCSDataLength);
    two.dataLength = 1 << 20;
    short last = 0;
    Run(r, nullptr, &last);
    EXPECT_EQ(last, kCSCatalogEnd);
    // A later call without a saved position is refused.
    r = Request(kCSPartialName);
    // The request claims to be under way, yet a depth of 0 means that no folder is saved to go on
    // from.
    r.position.initialize = 1;
    r.position.depth = 0;
    EXPECT_NE(MacIndexedSearch(&r, folder), kCSDone);
}

TEST_F(CatalogSearch, ChangesBetweenCallsAreNoticed) {
    Touch("a1");
    Touch("a2");
    Touch("a3");
    Name(one, "a");
    CSParam r = Request(kCSPartialName);
    // This first match is the start folder itself, whose name begins with "qm_cat_" and so
    // contains an "a". The files are still to come when the rename changes the folder.
    ASSERT_EQ(MacIndexedSearch(&r, folder), kCSDone);
    ASSERT_EQ(r.actMatchCount, 1);
    ASSERT_EQ(std::rename((root + "a3").c_str(), (root + "b3").c_str()), 0);
    EXPECT_EQ(MacIndexedSearch(&r, folder), kCSChanged);
}

TEST_F(CatalogSearch, NegationAttributesAndRanges) {
    Touch("keep.vq3");
    Touch("other.txt");
    Folder("dir");
    Touch("dir/deep.txt");
    Name(one, ".vq3");
    // The start folder lacks ".vq3" as well and is found too, so names are looked up singly
    // instead of comparing the whole set.
    CSParam r = Request(kCSPartialName | kCSNegate);
    auto names = NamesOf(Run(r));
    EXPECT_EQ(names.count("keep.vq3"), 0u);
    EXPECT_EQ(names.count("other.txt"), 1u);
    EXPECT_EQ(names.count("dir"), 1u);
    EXPECT_EQ(names.count("deep.txt"), 1u);

    // Folders only.
    one.attributes = kCSAttrFolder;
    two.attributes = kCSAttrFolder;
    r = Request(kCSAttributes);
    names = NamesOf(Run(r));
    EXPECT_EQ(names.count("dir"), 1u);
    EXPECT_EQ(names.count("other.txt"), 0u);

    // Files only, of one parent.
    one.attributes = 0;
    one.parent = folder;
    // Records one and two are the lower and upper end of a range. Equal ends ask for exactly this
    // parent, which leaves out deep.txt.
    two.parent = folder;
    r = Request(kCSAttributes | kCSParent);
    names = NamesOf(Run(r));
    EXPECT_EQ(names, (std::set<std::string>{"keep.vq3", "other.txt"}));

    // Files of a length.
    one.dataLength = 4;
    two.dataLength = 4;
    r = Request(kCSAttributes | kCSDataLength);
    // Touch writes the four bytes "data", so all three files match, including deep.txt: the parent
    // criterion is still filled in but no longer among the search bits.
    EXPECT_EQ(NamesOf(Run(r)).size(), 3u);
    one.dataLength = 5;
    two.dataLength = 100;
    r = Request(kCSAttributes | kCSDataLength);
    EXPECT_TRUE(Run(r).empty());

    // Folders by their number of entries.
    one.attributes = two.attributes = kCSAttrFolder;
    one.valence = 1;
    // The folder dir holds one entry, while the start folder holds three and is left out.
    two.valence = 1;
    r = Request(kCSAttributes | kCSValence);
    EXPECT_EQ(NamesOf(Run(r)), std::set<std::string>{"dir"});
}

TEST_F(CatalogSearch, SeveralMatchesPerCall) {
    for (int i = 0; i < 12; ++i)
        Touch("f" + std::to_string(i));
    // The start folder's name has no "f" in it. A test name with that letter would add a
    // thirteenth match.
    Name(one, "f");
    CSParam r = Request(kCSPartialName);
    r.reqMatchCount = 5;
    int calls = 0;
    const auto found = Run(r, &calls);
    EXPECT_EQ(found.size(), 12u);
    // Twelve matches at five per call come as 5, 5 and 2, the last two together with the end.
    EXPECT_EQ(calls, 3);
}
