/*
 * Exercises a tree of named items in which an entry is either a leaf with a text or a folder with
 * its own sub-list. One lookup searches a single level and reports an index; the other descends
 * into the folders and copies out a leaf. Adding an entry also ties its sub-list to the parent.
 * The last test covers the shared standard list, which lives in a global and has to be released by
 * hand.
 */
#include "interaction/dialogs/itemlist.h"

#include <gtest/gtest.h>

namespace {

// Two folders, each with a leaf "Brick"; a top-level leaf "Steel"; an empty folder first.
struct Tree {
    ItemList root{nullptr, -1, "", 5};
    ItemList* empty = new ItemList(nullptr, 0, "Empty", 5);
    ItemList* a = new ItemList(nullptr, 0, "ANSI", 5);
    ItemList* b = new ItemList(nullptr, 0, "ISO", 5);
    Tree() {
        ItemData brickA("Brick", "first", a, nullptr);
        // Gives one leaf a pattern, so that resetting the tree has a pattern as well as sub-lists
        // to deal with.
        brickA.pattern = new HatchClass::HatchStruct;
        a->Add(brickA, nullptr);
        b->Add(ItemData("Brick", "second", b, nullptr), nullptr);
        // The order of these calls fixes the indexes the tests expect: Empty 0, ANSI 1, ISO 2,
        // Steel 3.
        root.Add(ItemData("Empty", nullptr, &root, empty), nullptr);
        root.Add(ItemData("ANSI", nullptr, &root, a), nullptr);
        root.Add(ItemData("ISO", nullptr, &root, b), nullptr);
        root.Add(ItemData("Steel", "plain", &root, nullptr), nullptr);
    }
};

} // namespace

TEST(ItemList, LookupsByNameAtTheTopAndDepthFirst) {
    Tree t;
    struct Case {
        const char* name;
        bool top;
        long index;
        bool deep;
        const char* text;
    };
    const Case cases[] = {
        {"iso", true, 2, false, nullptr},    // a folder: found at the top only
        {"BRICK", false, -1, true, "first"}, // the earlier folder's leaf
        {"steel", true, 3, true, "plain"},   {"Empty", true, 0, false, nullptr},
        {"none", false, -1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the value expected on a miss, so a failed lookup may leave it untouched.
        long index = -1;
        EXPECT_EQ(t.root.Find(c.name, &index), c.top);
        EXPECT_EQ(index, c.index);
        ItemData found;
        // This overload finds leaves only, which is why "iso" and "Empty" miss here although the
        // top level has them.
        EXPECT_EQ(t.root.Find(c.name, found), c.deep);
        if (c.text) {
            EXPECT_STREQ(found.text, c.text);
        }
    }
    // The folders were built with no parent and index 0; adding them to the root is what set both.
    EXPECT_EQ(t.a->Parent(), &t.root);
    EXPECT_EQ(t.b->IndexInParent(), 2);
}

TEST(ItemList, ANameTakenInAnyCaseIsRefusedAndTextsAreCut) {
    // Names are cut to 63 characters, for the list and for its items alike, and a null text reads
    // back as an empty string.
    ItemList list(nullptr, -1, std::string(100, 'n').c_str(), 5);
    EXPECT_EQ(std::string(list.Name()).size(), 63u);
    long index = -1;
    EXPECT_TRUE(list.Add(ItemData(std::string(80, 'x').c_str(), nullptr, &list, nullptr), &index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(std::string(list.Item(0)->name).size(), 63u);
    EXPECT_STREQ(list.Item(0)->text, "");
    EXPECT_TRUE(list.Add(ItemData("Grid", nullptr, &list, nullptr), nullptr));
    // Names are compared without regard to case, so "gRID" collides with "Grid" and the quantity
    // stays at 2.
    EXPECT_FALSE(list.Add(ItemData("gRID", nullptr, &list, nullptr), nullptr));
    EXPECT_EQ(list.Qty(), 2);
}

TEST(ItemList, ResetFreesSubListsAndPatterns) {
    Tree t;
    t.root.Reset();
    EXPECT_EQ(t.root.Qty(), 0);
    ItemData found;
    EXPECT_FALSE(t.root.Find("Brick", found));
}

TEST(ItemList, TheStandardListIsMadeOnce) {
    XHD_MakeStdIList();
    ItemList* first = xhd_StdIList;
    ASSERT_NE(first, nullptr);
    XHD_MakeStdIList();
    EXPECT_EQ(xhd_StdIList, first);
    EXPECT_EQ(first->IndexInParent(), -1);
    // The pointer is nulled after the delete because the next call checks it to decide whether to
    // build the list.
    delete xhd_StdIList;
    xhd_StdIList = nullptr;
}
