/*
 * Checks the table of dimension standards from loading to use. A DimStdDefs reads its files while
 * it is constructed: nine built-ins first, then extra standards from SysDimen.ini, then the user's
 * from StdDimen.ini. Files that a table should see are therefore written before it is created;
 * items are then looked up by id, position, name or values, changed and saved. The later tests
 * hand a table to the global gDimStdDefs, which DIMEN_GetStandard and DIMEN_StandardInitData
 * consult. That pointer and gDimenData outlive a test, so the fixture resets them.
 */
#include "model/dimensions/dimenstandards.h"

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/ui/lowerhooks.h"
#include "model/dimensions/dimendefaults.h"
#include "model/filemgr/appfolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Every test gets its own settings folders; the table and the default record are reset after.
class DimenStandardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The standards' numbers are ini numbers: expressions, as in the shell.
        UI_InstallLowerHooks();
        // Point the settings folders at the scratch folder before a table is built, because the
        // table finds its ini files through them.
        FILE_OverrideBaseFolders(scratch_.File("user/"), scratch_.File("all/"),
                                 scratch_.File("app/"));
        std::filesystem::create_directories(UserFile(""));
        gDimenData = DimenStruct{};
    }
    void TearDown() override {
        // The fixture owns the table a test puts here. Deleting null does nothing, so tests
        // without one need no check; clearing the pointer keeps the next test from using a freed
        // table.
        delete gDimStdDefs;
        gDimStdDefs = nullptr;
        gDimenData = DimenStruct{};
        FILE_OverrideBaseFolders("", "", "");
    }
    std::string UserFile(std::string const& name) const {
        return scratch_.File("user/Environ/") + name;
    }
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before a table is built next. Binary mode keeps line ends as given.
    void Write(std::string const& name, std::string const& text) const {
        std::ofstream(UserFile(name), std::ios::binary) << text;
    }
    std::string Read(std::string const& name) const {
        std::ifstream in(UserFile(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::list<std::string> IndexOf(std::string const& name) const {
        IniFile file(UserFile(name), false);
        std::list<std::string> keys;
        file.GetSectionLVals("Index", keys);
        return keys;
    }
    // Takes the expected values from DIMEN_InitDimenStruct, which reads gDimenData at the time of
    // the call and leaves the label empty.
    static DimenStruct BuiltIn(unsigned short id) {
        DimenStruct r;
        DIMEN_InitDimenStruct(&r, id);
        return r;
    }
    // Builds an editable standard from the ISO values. Its id is still 3 here; Add replaces it
    // with a free one.
    static DimStdDefItem NewItem(char const* name, double textOffset = 0.1) {
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.stdData, 3);
        item.stdData.SetDimStdLabel(name);
        item.stdData.textOffset = textOffset;
        item.editable = 1;
        return item;
    }

    ScratchDir scratch_{"dimstd_"};
};

// In id order: the name at position i belongs to id i + 1, so "Stacked Fraction" at 7 is standard
// 8.
char const* const kBuiltInNames[] = {
    "ANSI",    "DIN", "ISO", "JIS", "Architecture", "Dual Side", "Dual Stacked", "Stacked Fraction",
    "Fraction"};

// Leaves out the label, because the table fills in a name where a record from
// DIMEN_InitDimenStruct has none. The checks are non-fatal, so one run reports every compared
// field that differs.
void ExpectSameValues(DimenStruct const& a, DimenStruct const& b) {
    EXPECT_EQ(a.dimStandard, b.dimStandard);
    EXPECT_EQ(a.arrowType, b.arrowType);
    EXPECT_DOUBLE_EQ(a.arrowHeight, b.arrowHeight);
    EXPECT_DOUBLE_EQ(a.arrowWidth, b.arrowWidth);
    EXPECT_DOUBLE_EQ(a.arrowLeader, b.arrowLeader);
    EXPECT_DOUBLE_EQ(a.witnessOver, b.witnessOver);
    EXPECT_DOUBLE_EQ(a.witnessGap, b.witnessGap);
    EXPECT_DOUBLE_EQ(a.textOffset, b.textOffset);
    EXPECT_DOUBLE_EQ(a.nextOffset, b.nextOffset);
    EXPECT_DOUBLE_EQ(a.firstOffset, b.firstOffset);
    EXPECT_EQ(a.textPlacement, b.textPlacement);
    EXPECT_EQ(a.dimLeadingZeros, b.dimLeadingZeros);
    EXPECT_EQ(a.dimTrailingZeros, b.dimTrailingZeros);
    EXPECT_EQ(a.tolLeadingZeros, b.tolLeadingZeros);
    EXPECT_EQ(a.tolTrailingZeros, b.tolTrailingZeros);
    EXPECT_EQ(a.dimLineInside, b.dimLineInside);
    EXPECT_DOUBLE_EQ(a.tolTextPercent, b.tolTextPercent);
    EXPECT_DOUBLE_EQ(a.tolUpper, b.tolUpper);
    EXPECT_DOUBLE_EQ(a.tolLower, b.tolLower);
    EXPECT_EQ(a.dimFlags, b.dimFlags);
    EXPECT_EQ(a.toleranceType, b.toleranceType);
    EXPECT_EQ(a.witnessStart, b.witnessStart);
    EXPECT_EQ(a.witnessEnd, b.witnessEnd);
    EXPECT_EQ(a.fontId, b.fontId);
    EXPECT_EQ(a.fontStyle, b.fontStyle);
    EXPECT_DOUBLE_EQ(a.textHeight, b.textHeight);
}

TEST_F(DimenStandardsTest, WithoutFilesOrWithTheShippedFileTheNineBuiltInsHoldTheirValues) {
    for (bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "shipped SysDimen.ini" : "no files");
        // The second pass uses the shipped files: their sections are read over the built-in
        // values, so an edit there that changes a compared value fails here.
        if (shipped) {
            std::filesystem::copy_file(QM_APP_DATA_DIR "/Environ/SysDimen.ini",
                                       UserFile("SysDimen.ini"));
            std::filesystem::copy_file(QM_APP_DATA_DIR "/Environ/StdDimen.ini",
                                       UserFile("StdDimen.ini"));
        }
        DimStdDefs table;
        ASSERT_EQ(table.Qty(), 9);
        for (long i = 0; i < 9; ++i) {
            SCOPED_TRACE(kBuiltInNames[i]);
            DimStdDefItem const* item = table.Data(i);
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(item->stdData.dimStdLabel, kBuiltInNames[i]);
            EXPECT_EQ(item->editable, 0);
            EXPECT_FALSE(table.ItemIsEditable(i));
            ExpectSameValues(item->stdData, BuiltIn(static_cast<unsigned short>(i + 1)));
        }
        // The L suffix selects the look-up by position; ids are unsigned short.
        EXPECT_EQ(table.Data(10L), nullptr);
        EXPECT_EQ(table.Data(-1L), nullptr);
    }
}

TEST_F(DimenStandardsTest, NamesComeFromTheStringTableWhenItHasThem) {
    // 4117 names position 0 and 4119 position 2. DIN has no string here, so it keeps its built-in
    // name.
    TestStringTable strings({{4117, "ANSI Y14"}, {4119, "ISO 129"}});
    DimStdDefs table;
    EXPECT_STREQ(table.Data(0L)->stdData.dimStdLabel, "ANSI Y14");
    EXPECT_STREQ(table.Data(1L)->stdData.dimStdLabel, "DIN");
    EXPECT_STREQ(table.Data(2L)->stdData.dimStdLabel, "ISO 129");
}

TEST_F(DimenStandardsTest, StandardsLoadInOrderWithNewIdsAndLookUpByIdNameAndValues) {
    // Extra stays read-only although its section says TRUE: the key does not make a standard from
    // SysDimen.ini editable.
    Write("SysDimen.ini", "[Index]\nExtra=dbg\n\n[ISO]\nEditable=TRUE\nTextOffset=0.2\n"
                          "DimFlags=4\n\n[Extra]\nEditable=TRUE\nArrowType=Slash Right\n");
    // Ghost has no section and iso repeats a built-in name in another case, so neither becomes a
    // standard nor uses up an id. That leaves the 9 built-ins, Extra, and A, B and C: 13.
    Write("StdDimen.ini", "[Index]\nA=dbg\nGhost=dbg\niso=dbg\nB=dbg\nC=dbg\n\n"
                          "[A]\nTextOffset=0.5\n\n[iso]\nTextOffset=0.7\n\n"
                          "[B]\nEditable=FALSE\nArrowType=frame circle\nTextPlacement=Under\n"
                          "FontStyle=513\nLowerTolerance=-0.004\n\n"
                          "[C]\nTextOffset=2*0.25\nArrowType=Nonsense\nTextPlacement=Nonsense\n");
    DimStdDefs table;
    ASSERT_EQ(table.Qty(), 13);
    struct Row {
        long index;
        unsigned short id;
        char const* name;
        bool editable;
    } const rows[] = {{2, 3, "ISO", false},
                      {9, 10, "Extra", false},
                      {10, 11, "A", true},
                      {11, 12, "B", false},
                      {12, 13, "C", true}};
    for (Row const& r : rows) {
        SCOPED_TRACE(r.name);
        // Reset to a value that is no position, so a look-up that leaves the index alone is
        // noticed.
        long index = -1;
        DimStdDefItem const* item = table.Data(r.id, &index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(index, r.index);
        EXPECT_STREQ(item->stdData.dimStdLabel, r.name);
        EXPECT_EQ(table.ItemIsEditable(r.id), r.editable);
        EXPECT_EQ(table.ItemIsEditable(r.index), r.editable);
        EXPECT_EQ(table.ItemIsEditable(item), r.editable);
        index = -1;
        EXPECT_EQ(table.Data(r.name, &index), item);
        EXPECT_EQ(index, r.index);
    }
    // The built-in section is read over the built-in values but never makes it editable.
    EXPECT_DOUBLE_EQ(table.Data(2L)->stdData.textOffset, 0.2);
    EXPECT_EQ(table.Data(2L)->stdData.dimFlags, 4);
    EXPECT_EQ(table.Data(10, nullptr)->stdData.arrowType, 5);
    // An absent key takes the ISO value.
    DimenStruct const& a = table.Data("a")->stdData;
    EXPECT_DOUBLE_EQ(a.textOffset, 0.5);
    EXPECT_DOUBLE_EQ(a.arrowWidth, 0.38);
    EXPECT_EQ(a.textPlacement, 3);
    DimenStruct const& b = table.Data("B")->stdData;
    EXPECT_EQ(b.arrowType, 8);
    EXPECT_EQ(b.textPlacement, 4);
    EXPECT_EQ(b.fontStyle, 1);
    EXPECT_DOUBLE_EQ(b.tolLower, -0.004);
    DimenStruct const& c = table.Data("C")->stdData;
    // The file's 2*0.25 is evaluated as an expression, which relies on the hooks installed in
    // SetUp.
    EXPECT_DOUBLE_EQ(c.textOffset, 0.5);
    // A name that is not known does not fall back to the ISO values 1 and 3 but gives arrow type 4
    // and placement 0.
    EXPECT_EQ(c.arrowType, 4);
    EXPECT_EQ(c.textPlacement, 0);
    EXPECT_EQ(table.Data("Ghost"), nullptr);
    EXPECT_EQ(table.Data(static_cast<char const*>(nullptr)), nullptr);
    EXPECT_EQ(table.Data(14, nullptr), nullptr);
    // By values: the first standard that the record still matches.
    long index = -1;
    EXPECT_EQ(table.Data(a, &index), table.Data("A"));
    EXPECT_EQ(index, 10);
    // The index entry without a section is gone; the duplicate name stays listed.
    EXPECT_EQ(IndexOf("StdDimen.ini"), (std::list<std::string>{"A", "iso", "B", "C"}));
}

TEST_F(DimenStandardsTest, AddSetAndDeleteKeepIdsUniqueAndTheUserFileInStep) {
    Write("StdDimen.ini", "[Index]\nU1=dbg\nU2=dbg\nU3=dbg\n\n[U1]\n\n[U2]\n\n[U3]\n");
    DimStdDefs table;
    ASSERT_EQ(table.Qty(), 12);
    // Delete takes U1, id 10, out of the table and out of the file's index in one step, unlike Add
    // further down.
    EXPECT_TRUE(table.Delete(static_cast<unsigned short>(10)));
    EXPECT_EQ(table.Qty(), 11);
    EXPECT_EQ(table.Data(10, nullptr), nullptr);
    EXPECT_FALSE(table.Delete(static_cast<unsigned short>(10)));
    EXPECT_FALSE(table.Delete(40L));
    EXPECT_EQ(IndexOf("StdDimen.ini"), (std::list<std::string>{"U2", "U3"}));

    // 11 items: the search starts at 12, which is taken.
    DimStdDefItem item = NewItem("Mine");
    ASSERT_TRUE(table.Add(item));
    // Add writes the chosen id back into the caller's item. The freed id 10 is not used again.
    EXPECT_EQ(item.stdData.dimStandard, 13);
    EXPECT_EQ(table.Data(13, nullptr)->stdData.textOffset, 0.1);
    EXPECT_TRUE(table.ItemIsEditable(static_cast<unsigned short>(13)));
    // Add writes nothing; WriteItemToIni does.
    EXPECT_EQ(IndexOf("StdDimen.ini"), (std::list<std::string>{"U2", "U3"}));
    EXPECT_TRUE(table.WriteItemToIni(item));
    EXPECT_EQ(IndexOf("StdDimen.ini"), (std::list<std::string>{"U2", "U3", "Mine"}));
    EXPECT_FALSE(table.WriteItemToIni(40L));

    long index = -1;
    ASSERT_NE(table.Data("mine", &index), nullptr);
    // Work on a copy: the pointer from Data leads into the table, so a change through it would
    // skip Set and its checks.
    DimStdDefItem changed = *table.Data(index);
    changed.stdData.textOffset = 0.3;
    changed.stdData.arrowType = 7;
    // Set saves as well: WriteItemToIni is not called again, yet the reloaded table below has the
    // new offset and arrow type.
    EXPECT_TRUE(table.Set(index, changed));
    EXPECT_DOUBLE_EQ(table.Data(index)->stdData.textOffset, 0.3);
    // Set refuses to give a standard another standard's name.
    DimStdDefItem clash = changed;
    // Differs from U2 in case alone, which does not make it a new name.
    clash.stdData.SetDimStdLabel("u2");
    EXPECT_FALSE(table.Set(index, clash));
    EXPECT_FALSE(table.Set(40L, changed));

    // A new table reads the saved standard back.
    DimStdDefs reloaded;
    // Ids are given out anew on loading, so the standard is found by name.
    DimStdDefItem const* back = reloaded.Data("Mine");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->editable, 1);
    EXPECT_DOUBLE_EQ(back->stdData.textOffset, 0.3);
    EXPECT_EQ(back->stdData.arrowType, 7);
    EXPECT_EQ(back->stdData.fontId, changed.stdData.fontId);
    EXPECT_EQ(reloaded.Qty(), 12);
}

TEST_F(DimenStandardsTest, AddRefusesNamesTakenOrUnfitForTheFile) {
    DimStdDefs table;
    DimStdDefItem taken = NewItem("iso");
    EXPECT_FALSE(table.Add(taken));
    // Brackets, "=", ";", line breaks and blanks at either end do not fit an ini section name or
    // key, and "Index" is the section that lists the standards.
    for (char const* name :
         {"", "Index", "INDEX", "a[b", "a]b", "a\nb", "a\rb", "a=b", "a;b", " a", "a "}) {
        SCOPED_TRACE(std::string("name '") + name + "'");
        DimStdDefItem item = NewItem(name);
        EXPECT_FALSE(table.Add(item));
        // The name is checked on saving too, so an item that never went through Add cannot put
        // such a section into the file.
        EXPECT_FALSE(table.WriteItemToIni(item));
    }
    EXPECT_EQ(table.Qty(), 9);
    // A long name is cut to 32 characters, and the cut name is the one saved and found.
    DimStdDefItem item = NewItem("A name longer than thirty-two characters");
    ASSERT_TRUE(table.Add(item));
    ASSERT_TRUE(table.WriteItemToIni(item));
    EXPECT_NE(table.Data("A name longer than thirty-two ch"), nullptr);
    EXPECT_EQ(IndexOf("StdDimen.ini"),
              (std::list<std::string>{"A name longer than thirty-two ch"}));
}

TEST_F(DimenStandardsTest, WriteItemToIniAnswersFalseWhenTheUserFileCannotBeWritten) {
    DimStdDefs table;
    DimStdDefItem item = NewItem("Mine");
    ASSERT_TRUE(table.Add(item));
    long index = -1;
    ASSERT_NE(table.Data("Mine", &index), nullptr);

    // A damaged file is never written over; the save fails and the file keeps its bytes.
    std::string const damaged = "[Index]\nOld=dbg\n[Old\nTextOffset=0.5\n";
    Write("StdDimen.ini", damaged);
    EXPECT_FALSE(table.WriteItemToIni(item));
    // The item keeps its own name and position, so it is the failed save that makes Set answer
    // false, not a name clash.
    EXPECT_FALSE(table.Set(index, item));
    EXPECT_EQ(Read("StdDimen.ini"), damaged);

    // A folder where the file should be.
    std::filesystem::remove(UserFile("StdDimen.ini"));
    std::filesystem::create_directory(UserFile("StdDimen.ini"));
    EXPECT_FALSE(table.WriteItemToIni(item));
    EXPECT_FALSE(table.WriteItemToIni(index));
}

TEST_F(DimenStandardsTest, DamagedStandardsFilesGiveTheBuiltIns) {
    struct Case {
        char const* name;
        // Held as std::string because the binary case starts with a zero byte: its length is
        // given, where a plain char pointer would end at once.
        std::string text;
    } const cases[] = {
        {"binary", std::string("\x00\xff\x01[\x02]\n=\x7f", 10)},
        {"unclosed section", "[ANSI\nTextOffset=9\n[Index\nX=dbg\n"},
        {"no numbers", "[ANSI]\nTextOffset=1/0\nArrowHeight=abc\nFontHeight=\nDimFlags=zz\n"},
        {"index of names unfit for sections", "[Index]\nIndex=dbg\n=dbg\n[Index]\nANSI=dbg\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (char const* file : {"SysDimen.ini", "StdDimen.ini"}) {
            SCOPED_TRACE(file);
            std::filesystem::remove_all(UserFile("SysDimen.ini"));
            std::filesystem::remove_all(UserFile("StdDimen.ini"));
            Write(file, c.text);
            DimStdDefs table;
            ASSERT_GE(table.Qty(), 9);
            for (unsigned short id = 1; id <= 9; ++id) {
                DimStdDefItem const* item = table.Data(id, nullptr);
                ASSERT_NE(item, nullptr);
                EXPECT_STREQ(item->stdData.dimStdLabel, kBuiltInNames[id - 1]);
                // 1/0 in the file must not get into a record as infinity.
                EXPECT_TRUE(std::isfinite(item->stdData.textOffset));
                EXPECT_DOUBLE_EQ(item->stdData.arrowHeight, BuiltIn(id).arrowHeight);
            }
        }
    }
}

TEST_F(DimenStandardsTest, ThePreferredToleranceKindSetsTheBuiltInLowerTolerance) {
    for (int kind : {4, 2}) {
        SCOPED_TRACE(kind);
        Write("vq3Prefs.ini", "[DefaultDim]\nDimLinearTextTol=" + std::to_string(kind) + "\n");
        DimStdDefs table;
        // The constructor stores the preference in gDimenData before it makes the built-ins; after
        // SetUp's 0, the other order would give -0.001 for kind 4.
        EXPECT_EQ(gDimenData.toleranceType, kind);
        for (long i = 0; i < 9; ++i)
            EXPECT_DOUBLE_EQ(table.Data(i)->stdData.tolLower, kind == 4 ? 0.001 : -0.001);
    }
}

TEST_F(DimenStandardsTest, StandardCompareWeighsOnlyTheStyleFields) {
    // Each row changes one field of ANSI and says whether the record still counts as ANSI. Offsets
    // are compared with a tolerance: 0.01 breaks the match, 1e-10 does not. Of dimFlags, the scale
    // flag counts and the aligned text flag does not.
    struct Change {
        char const* name;
        void (*apply)(DimenStruct&);
        bool stillMatches;
    } const changes[] = {
        {"arrow", [](DimenStruct& r) { r.arrowType = 2; }, false},
        {"extension over", [](DimenStruct& r) { r.witnessOver += 0.01; }, false},
        {"extension gap", [](DimenStruct& r) { r.witnessGap += 0.01; }, false},
        {"leading zeros", [](DimenStruct& r) { r.dimLeadingZeros = 1; }, false},
        {"trailing zeros", [](DimenStruct& r) { r.dimTrailingZeros = 1; }, false},
        {"tolerance leading zeros", [](DimenStruct& r) { r.tolLeadingZeros = 1; }, false},
        {"tolerance trailing zeros", [](DimenStruct& r) { r.tolTrailingZeros = 1; }, false},
        {"text offset", [](DimenStruct& r) { r.textOffset = 0.1; }, false},
        {"placement", [](DimenStruct& r) { r.textPlacement = 2; }, false},
        {"tolerance size", [](DimenStruct& r) { r.tolTextPercent = 0.5; }, false},
        {"scale with text", [](DimenStruct& r) { r.dimFlags |= kDimFlagScaleWithText; }, false},
        {"id", [](DimenStruct& r) { r.dimStandard = 2; }, false},
        {"tiny offset change", [](DimenStruct& r) { r.textOffset += 1e-10; }, true},
        {"decimals", [](DimenStruct& r) { r.dimNumDecimals = 1; }, true},
        {"tolerances", [](DimenStruct& r) { r.tolUpper = 0.5; }, true},
        {"tolerance kind", [](DimenStruct& r) { r.toleranceType = 4; }, true},
        {"font", [](DimenStruct& r) { r.fontId = 3; }, true},
        {"arrow size", [](DimenStruct& r) { r.arrowHeight = 1.0; }, true},
        {"aligned text", [](DimenStruct& r) { r.dimFlags |= kDimFlagAlignedText; }, true},
    };
    DimenStruct const ansi = BuiltIn(1);
    for (Change const& c : changes) {
        SCOPED_TRACE(c.name);
        // Start from ANSI again each time, so changes do not add up.
        DimenStruct r = ansi;
        c.apply(r);
        EXPECT_EQ(DIMEN_StandardCompare(ansi, r), c.stillMatches);
    }
    // The dual and fraction standards match on their id alone.
    DimenStruct dual = BuiltIn(7);
    dual.textOffset = 5;
    EXPECT_TRUE(DIMEN_StandardCompare(BuiltIn(7), dual));
}

TEST_F(DimenStandardsTest, GetStandardNamesTheStandardARecordStillFollows) {
    DimenStruct r = BuiltIn(1);
    EXPECT_EQ(DIMEN_GetStandard(r), 0); // no table yet
    gDimStdDefs = new DimStdDefs;
    EXPECT_EQ(DIMEN_GetStandard(r), 1);
    r.textOffset = 0.5;
    // The record still carries id 1, but its offset no longer fits ANSI's 0.088, so it follows no
    // standard.
    EXPECT_EQ(DIMEN_GetStandard(r), 0);
    DimenStruct dual = BuiltIn(7);
    dual.textOffset = 0.5;
    EXPECT_EQ(DIMEN_GetStandard(dual), 7);
}

TEST_F(DimenStandardsTest, ApplyingAStandardOfTheTable) {
    // 4 is the stacked fraction flag. ISO gets it here to show that applying a basic standard
    // clears it, while the user's Stack below keeps it.
    Write("SysDimen.ini", "[ISO]\nDimFlags=4\n[Stacked Fraction]\nFontName=Courier New\n"
                          "FontHeight=0.4\n");
    Write("StdDimen.ini", "[Index]\nStack=dbg\n[Stack]\nDimFlags=4\nTextOffset=0.3\n");
    gDimStdDefs = new DimStdDefs;
    DimStdDefItem* eight = gDimStdDefs->Data(8, nullptr);
    ASSERT_NE(eight, nullptr);
    // Changes the table's own item, since Data returns a pointer into it. 5 and 0 differ from the
    // 2 and 1 in base, so the checks show which side wins.
    eight->stdData.dimNumDecimals = 5;
    eight->stdData.witnessEnd = 0;

    DimenStruct base = BuiltIn(1);
    base.dimNumDecimals = 2;
    base.fontId = 2;
    base.displayUnits = 4;

    // A basic standard keeps the record's decimals, extension lines and font, and is never a
    // stacked fraction.
    DimenStruct r = base;
    DIMEN_StandardInitData(&r, 3, 1);
    EXPECT_EQ(r.dimStandard, 3);
    EXPECT_STREQ(r.dimStdLabel, "ISO");
    EXPECT_DOUBLE_EQ(r.arrowWidth, 0.38);
    EXPECT_EQ(r.dimNumDecimals, 2);
    EXPECT_EQ(r.fontId, 2);
    EXPECT_EQ(r.dimFlags & kDimFlagStackedFraction, 0);
    EXPECT_EQ(r.displayUnits, 4);

    r = base;
    // The last argument decides about the text height: 1 takes 0.4 from the standard, 0 keeps the
    // record's 0.25.
    DIMEN_StandardInitData(&r, 8, 1);
    EXPECT_EQ(r.dimNumDecimals, 5);
    EXPECT_EQ(r.witnessEnd, 0);
    EXPECT_EQ(r.fontId, 2); // "Courier New" before the platform loads fonts
    EXPECT_DOUBLE_EQ(r.textHeight, 0.4);
    EXPECT_TRUE(r.IsStackedFraction());
    r = base;
    DIMEN_StandardInitData(&r, 8, 0);
    EXPECT_DOUBLE_EQ(r.textHeight, base.textHeight);

    r = base;
    DIMEN_StandardInitData(&r, 10, 0);
    EXPECT_EQ(r.dimStandard, 10);
    EXPECT_STREQ(r.dimStdLabel, "Stack");
    EXPECT_DOUBLE_EQ(r.textOffset, 0.3);
    EXPECT_NE(r.dimFlags & kDimFlagStackedFraction, 0);

    // An id the table lacks gives "no standard".
    r = base;
    r.textOffset = 3;
    r.arrowType = 5;
    // Offset 3 and arrow 5 go back to 0.088 and 1, the same values that a record set up with id 0
    // gets.
    DIMEN_StandardInitData(&r, 40, 1);
    EXPECT_EQ(r.dimStandard, 0);
    EXPECT_DOUBLE_EQ(r.textOffset, 0.088);
    EXPECT_EQ(r.arrowType, 1);
    DIMEN_StandardInitData(nullptr, 3, 1);
}

} // namespace
