// Keyboard shortcuts: the factory set, key names, key sets in the shortcuts file, language
// changes, updates, and typed keys and spoken phrases running their commands.

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Menu and item of each command run, in order. It is a global because Record is installed as a
// plain function and can carry no state of its own.
std::vector<std::pair<short, short>> gRan;

// Notes a command only when before is set, so that a call made after the command does not count it
// a second time.
short Record(short menuId, short item, short before) {
    if (before) gRan.emplace_back(menuId, item);
    return 0;
}

// Each test starts with the factory keys, no shortcuts file and an empty gRan. Commands go to
// Record instead of really running, so a test reads gRan to see what a key did.
class Shortcuts : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Must come before KB_Init, or keys saved by an earlier test could be read back in.
        std::filesystem::remove(File());
        PREFS_Init();
        // With this preference off KB_SearchChr finds nothing, so the tests that type keys depend
        // on it.
        prefs->m_general->m_shortCutKeys = 1;
        globals = new GlobalClass();
        globals->SetExecuteInstreamCmd(&Record);
        gRan.clear();
        KB_Init();
    }
    void TearDown() override {
        // The shortcuts are taken down while globals still exists, the reverse of the order in
        // SetUp.
        KB_CleanUp();
        delete globals;
        globals = nullptr;
        std::filesystem::remove(File());
        DialogTest::TearDown();
    }
    static std::string File() { return FILE_BuildIniFile(2, 12); }
    // Replaces the whole file. Binary mode keeps the line ends exactly as the test spells them,
    // and the temporary stream closes at the end of the statement, so a KB_Read that follows sees
    // the full text.
    static void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
    // Returns 0 for a command without a key. An unknown command gives 0 as well but also fails the
    // expectation, so the two cases cannot be confused.
    static char KeyOf(const char* category, const char* command) {
        char key = 0;
        EXPECT_EQ(KB_GetInfo(category, command, &key, nullptr), 1) << command;
        return key;
    }
};

TEST_F(Shortcuts, TheFactorySetIsSortedAndHoldsExactlyTheFactoryKeys) {
    KB_FactorySettings(1);
    EXPECT_EQ(kb->m_count, 190);
    EXPECT_EQ(KB_FactoryMenuCount(), 190);
    for (short i = 1; i < kb->m_count; ++i) {
        std::string a = kb->m_entries[i - 1].name, b = kb->m_entries[i].name;
        // Compares upper-case copies, leaving the table alone. A strict less-than on neighbours
        // shows both the order and that no two names differ only in case. The cast to unsigned
        // char is needed because toupper must not be given a negative value.
        for (auto* s : {&a, &b})
            for (char& c : *s)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_LT(a, b) << "sorted case-insensitively, names unique";
    }
    // Collects every entry that has a key, so comparing the whole map catches an extra key as well
    // as a missing or changed one.
    std::map<std::string, char> keyed;
    for (short i = 0; i < kb->m_count; ++i)
        if (kb->m_entries[i].key)
            keyed[kb->m_entries[i].internal] = static_cast<char>(kb->m_entries[i].key);
    const std::map<std::string, char> expected = {
        {"Isolate Layer", 'i'},   {"Inc Display", '}'},    {"Dec Display", '{'},
        {"Redraw Screen", 'r'},   {"Right View", 'a'},     {"Front View", 's'},
        {"Top View", 'd'},        {"Isometric View", 'f'}, {"Trimetric View", 'g'},
        {"Zoom In", ']'},         {"Zoom Out", '['},       {"Zoom All", 'e'},
        {"Zoom Window", 'w'},     {"HorzConst", 'H'},      {"VertConst", 'V'},
        {"File Insert Part", 'J'}};
    EXPECT_EQ(keyed, expected);
    short zoomAll = 0;
    ASSERT_TRUE(kb->_FindCommand("Zoom All", &zoomAll));
    EXPECT_EQ(kb->m_entries[zoomAll].menuId, 132);
    EXPECT_EQ(kb->m_entries[zoomAll].item, 25);
}

TEST_F(Shortcuts, KeyNamesAndCodesConvertBothWays) {
    // Function keys take the codes from 240 up, so Fn is 239 + n: F10 is 249 and F15 is 254, the
    // last one. F16 is refused. The case of the F does not matter there, but a single character
    // stands for itself, so "F" is the letter and "e" stays lower case.
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"F10", 249}, {"f1", 240}, {"F1", 240}, {"F15", 254}, {"F16", 0}, {"F1x", 0},
                 {"F", 'F'},   {"e", 'e'},  {"~", '~'},  {"", 0},      {"ab", 0},  {"\x7f", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KB_NameToChar(c.name), c.code);
    }
    char name[4];
    // 249 does not fit a signed char and becomes -7 where char is signed, so the conversion has to
    // treat the key as unsigned to arrive at F10. The four bytes of name just hold "F10" and its
    // terminator.
    KB_CharToName(static_cast<char>(249), name);
    EXPECT_STREQ(name, "F10");
    KB_CharToName('H', name);
    EXPECT_STREQ(name, "H");
}

TEST_F(Shortcuts, AKeySetTakesAKeyFromItsHolderAndRoundTripsWithItsName) {
    // One set with a good line, an unknown command and a value that is no key. Only the good line
    // takes effect, and the read still reports success. The letter d belongs to Top View in the
    // factory set, so giving it to Zoom All has to take it away there.
    Write("[Shortcuts]\r\nCurKeySetName=Mine\r\n\r\n[Mine]\r\nZoom All=d\r\nNo Such Command=x\r\n"
          "Zoom In=notakey\r\n");
    EXPECT_EQ(KB_Read("Mine"), 1);
    EXPECT_EQ(KeyOf("View", "Zoom All"), 'd');
    EXPECT_EQ(KeyOf("View", "Top View"), 0) << "the key moved away from its factory holder";
    EXPECT_EQ(KeyOf("View", "Zoom In"), ']') << "a value that names no key is skipped";
    short index = 0;
    // The line that names the current set lies in the same section as ordinary shortcuts and must
    // not turn into a command.
    EXPECT_FALSE(kb->_FindCommand("CurKeySetName", &index));

    KB_SetKey("View", "Zoom Home", 'z');
    EXPECT_EQ(KB_Save(nullptr), 1);
    // Dropping the table and building it again means that the keys checked below can only have
    // come from the file.
    KB_CleanUp();
    KB_Init();
    char set[64] = {};
    KB_GetKeySetName(set, sizeof set);
    EXPECT_STREQ(set, "Mine");
    EXPECT_EQ(KeyOf("View", "Zoom All"), 'd');
    EXPECT_EQ(KeyOf("View", "Zoom Home"), 'z');

    short n = 0;
    char name[64] = {};
    // The index n carries the walk from one call to the next, so the same variable has to go into
    // each. The sets come in the order of the file's sections.
    EXPECT_EQ(KB_FindFirstKeySet(n, name, sizeof name), 1);
    EXPECT_STREQ(name, "Shortcuts");
    EXPECT_EQ(KB_FindNextKeySet(n, name, sizeof name), 1);
    EXPECT_STREQ(name, "Mine");
    EXPECT_EQ(KB_FindNextKeySet(n, name, sizeof name), 0);
    EXPECT_STREQ(name, "Mine") << "past the end the last set's name stays";
}

TEST_F(Shortcuts, ADamagedOrMissingFileLeavesTheFactoryKeys) {
    // Two passes: the first writes bytes that form no valid section or line, the second removes
    // the file altogether. KB_Read reports 0 both times, yet the factory keys are there to use.
    for (const char* text : {"\x01\x02[[[\xff\n=\n", ""}) {
        SCOPED_TRACE(text);
        if (*text)
            Write(text);
        else
            std::filesystem::remove(File());
        EXPECT_EQ(KB_Read(nullptr), 0);
        EXPECT_EQ(KeyOf("View", "Zoom All"), 'e');
        EXPECT_EQ(KeyOf("View", "Top View"), 'd');
    }
}

TEST_F(Shortcuts, FileKeysSurviveALanguageChange) {
    ASSERT_EQ(KB_SetKey("File", "New", 'n'), 1);
    KB_Save(nullptr);
    {
        // While this table exists the category and command carry the German names, and reading
        // again rebuilds the entries under them. The key is still found because the file
        // identifies the command by a name that does not change with the language.
        TestStringTable german({{4176, "Datei"}, {4177, "Neu"}});
        KB_Read(nullptr);
        EXPECT_EQ(KeyOf("Datei", "Neu"), 'n');
    }
    // A line saved under the old, translated name is still found by that name.
    Write("[Shortcuts]\r\nFile:Open=o\r\nVerify:Curvature Settings=c\r\n");
    // Write replaced the file, so the key saved for New is gone and only the two old-style lines
    // are read.
    KB_Read(nullptr);
    EXPECT_EQ(KeyOf("File", "Open"), 'o');
    EXPECT_EQ(KeyOf("Verify", "Curvature Settings"), 'c');
    KB_Save(nullptr);
    // Reads the file directly instead of through the shortcuts, because the name a line is saved
    // under cannot be seen from the table.
    IniFile ini(File(), false);
    char value[8] = {};
    ini.GetStr("Shortcuts", "File Open", "", value, sizeof value);
    EXPECT_STREQ(value, "o") << "saved again under the language-independent name";
    ini.GetStr("Shortcuts", "Verify Curvature Settings", "", value, sizeof value);
    EXPECT_STREQ(value, "c");
}

TEST_F(Shortcuts, TypedKeysRunTheirCommandsCaseSensitively) {
    // Adds a lower-case h beside the factory's H, so the first two cases differ in nothing but
    // case and must reach different menus.
    KB_SetKey("View", "Zoom Home", 'h');
    struct Case {
        char key;
        short menuId, item;
    } cases[] = {{'H', 166, 2}, {'h', 132, 27}, {'e', 132, 25}, {'d', 132, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        gRan.clear();
        EXPECT_EQ(KB_SearchChr(c.key), 1);
        ASSERT_EQ(gRan.size(), 1u);
        EXPECT_EQ(gRan[0], std::make_pair(c.menuId, c.item));
    }
    gRan.clear();
    EXPECT_EQ(KB_SearchChr('q'), 0);
    // Commands without a shortcut store 0 as their key, so a plain comparison would match the
    // first of them and run it.
    EXPECT_EQ(KB_SearchChr(0), 0) << "no key is never bound";
    EXPECT_TRUE(gRan.empty());
}

TEST_F(Shortcuts, WithThePreferenceOffKeysRunNothingAndTipsShowNoKey) {
    // The preference is looked at on each call, since switching it takes effect here without
    // another KB_Init.
    prefs->m_general->m_shortCutKeys = 0;
    EXPECT_EQ(KB_SearchChr('e'), 0);
    char key = 0;
    EXPECT_EQ(KB_GetChar(132, 0, 25, &key), 0);
    EXPECT_TRUE(gRan.empty());
    prefs->m_general->m_shortCutKeys = 1;
    EXPECT_EQ(KB_GetChar(132, 0, 25, &key), 1);
    EXPECT_EQ(key, 'e');
}

TEST_F(Shortcuts, ATypedEAtTheEventSeamRunsZoomAll) {
    Q().PostKeyDown('e', 0);
    short x = 0, y = 0, click = 0, win = 0;
    char typed = 0;
    // The shortcut runs inside the event call itself, and the caller gets a tilde in place of the
    // letter. A tool therefore never sees an e that has already zoomed the view.
    EVT_GetMouse(&x, &y, &typed, &click, 0, &win);
    ASSERT_EQ(gRan.size(), 1u);
    EXPECT_EQ(gRan[0], std::make_pair(short(132), short(25)));
    EXPECT_EQ(typed, '~') << "the key was taken by its shortcut";

    gRan.clear();
    Q().PostKeyDown('q', 0);
    EVT_GetMouse(&x, &y, &typed, &click, 0, &win);
    EXPECT_EQ(typed, 'q') << "an unbound key goes on to the tool";
    EXPECT_TRUE(gRan.empty());
}

TEST_F(Shortcuts, UpdatesRestoreOrKeepTheKeys) {
    EXPECT_EQ(KB_BeginUpdate(), 1);
    EXPECT_EQ(KB_BeginUpdate(), 0) << "one update at a time";
    EXPECT_EQ(KB_QryUpdate(), 0);
    KB_SetKey("View", "Zoom All", 0);
    // The answer depends on the keys as they stand, not on whether anything was touched: clearing
    // a key makes it 1, and going back to the factory keys makes it 0 again.
    EXPECT_EQ(KB_QryUpdate(), 1);
    KB_FactorySettings(0);
    EXPECT_EQ(KB_QryUpdate(), 0) << "back to the factory keys";
    KB_SetKey("View", "Zoom All", 'x');
    // Ending with 0 brings back the keys held when the update began, so the x is dropped and e
    // returns. Ending with 1, as below, keeps the change.
    KB_EndUpdate(0);
    EXPECT_EQ(KeyOf("View", "Zoom All"), 'e');
    KB_BeginUpdate();
    KB_SetKey("View", "Zoom All", 'x');
    KB_EndUpdate(1);
    EXPECT_EQ(KeyOf("View", "Zoom All"), 'x');
}

TEST_F(Shortcuts, AssigningAHeldKeyAsksItsHolder) {
    // The holder's question is answered no the first time and yes the second. Each answer is used
    // up, so the third KB_UniqueKey call must ask nothing; there would be no answer left for it.
    std::vector<short> answers = {0, 1};
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short) {
        const short a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    EXPECT_EQ(KB_UniqueKey('e', 1, 1), 0) << "no: the holder keeps it";
    EXPECT_EQ(KeyOf("View", "Zoom All"), 'e');
    // A yes only takes the key from its holder. It is not given to another command here, which is
    // why Zoom All reads 0 and the next call finds the key free.
    EXPECT_EQ(KB_UniqueKey('e', 1, 1), 1);
    EXPECT_EQ(KeyOf("View", "Zoom All"), 0);
    EXPECT_EQ(KB_UniqueKey('e', 0, 0), 1) << "free now";
}

TEST_F(Shortcuts, CategoriesAndCommandsAreWalkedInTableOrder) {
    short i = 0;
    char category[60] = {}, command[60] = {};
    std::vector<std::string> categories;
    for (short ok = KB_FindFirstCategory(i, category, sizeof category); ok;
         ok = KB_FindNextCategory(i, category, sizeof category))
        categories.push_back(category);
    EXPECT_EQ(std::set<std::string>(categories.begin(), categories.end()).size(), categories.size())
        << "each category once";
    EXPECT_EQ(categories.size(), 14u);
    std::vector<std::string> view;
    // The category is named only in the first call, so the walk has to go on with the same index.
    // The category walk above uses i in the same way and is finished by the time it is reused.
    for (short ok = KB_FindFirstCommand(i, "View", command, sizeof command); ok;
         ok = KB_FindNextCommand(i, command, sizeof command))
        view.push_back(command);
    EXPECT_EQ(view.size(), 33u);
    // An unknown category ends the walk at once. Its 59 characters are the most that a 60-byte
    // buffer like those above holds with the terminator.
    EXPECT_EQ(KB_FindFirstCommand(i, std::string(59, 'x').c_str(), command, sizeof command), 0);
}

TEST_F(Shortcuts, SpokenPhrasesRunTheBestMatchingCommand) {
    char phrase[] = "Zoom All";
    EXPECT_EQ(KB_PhraseToCommand(phrase), 1);
    ASSERT_FALSE(gRan.empty());
    EXPECT_EQ(gRan.back(), std::make_pair(short(132), short(25)));
    gRan.clear();
    // Shares no word with any command, so there must be no best match to fall back on.
    char nothing[] = "qqq zzz";
    EXPECT_EQ(KB_PhraseToCommand(nothing), 0);
    EXPECT_TRUE(gRan.empty());
}

TEST_F(Shortcuts, ThePhraseFileIsCutToItsTables) {
    {
        // The inner block closes the stream, so the file is complete before it is read. It holds a
        // comment, one line too long on both sides of the colon, and 150 ordinary phrases.
        std::ofstream out(FILE_BuildTempFile("speech.txt"));
        out << "// a comment\n" << std::string(400, 'p') << ":" << std::string(300, 'r') << "\n";
        for (int i = 0; i < 150; ++i)
            out << "phrase " << i << ":View Zoom All\n";
    }
    char(*phrases)[80] = nullptr;
    short count = -1;
    EXPECT_EQ(KB_ReadSpeechPhrases(&phrases, &count), 1);
    // The file offers 151 phrases and the table takes 100. The long one is at index 0, so "phrase
    // 0" is at index 1 and the last slot, 99, holds "phrase 98".
    EXPECT_EQ(count, 100);
    ASSERT_NE(phrases, nullptr);
    // A phrase has 80 bytes, so the 400 letters are cut to 79 and a terminator.
    EXPECT_EQ(std::string(phrases[0]), std::string(79, 'p'));
    EXPECT_STREQ(phrases[99], "phrase 98");
    // The stored phrase is found inside a longer sentence and runs the command named after its
    // colon.
    char spoken[] = "say phrase 3 now";
    EXPECT_EQ(KB_PhraseToCommand(spoken), 1);
    EXPECT_EQ(gRan.back(), std::make_pair(short(132), short(25)));
    std::filesystem::remove(FILE_BuildTempFile("speech.txt"));
    // A missing file is not an error: the call still returns 1 and sets the count to 0.
    EXPECT_EQ(KB_ReadSpeechPhrases(&phrases, &count), 1);
    EXPECT_EQ(count, 0);
}

} // namespace

namespace {

TEST_F(Shortcuts, ThePrintedListHoldsOnlyKeyedCommandsUnlessAllAreAsked) {
    // KB_PrintEntries gives indexes into the table, so they hold only until the entries are
    // rebuilt. The 16 are the factory keys.
    EXPECT_EQ(KB_PrintEntries(0).size(), 16u);
    EXPECT_EQ(KB_PrintEntries(1).size(), 190u);
    for (short i : KB_PrintEntries(0))
        EXPECT_NE(kb->m_entries[i].key, 0);
}

// Needs no fixture, as the layout is computed from its arguments alone. Pages are the count
// divided by columns times rows, rounded up: 189 over 2 x 63 gives 2, 189 over 1 x 63 gives
// exactly 3, and 15 over 2 x 1 gives 8.
TEST(ShortcutPrinting, TheLayoutKeepsAtLeastOneColumnAndRow) {
    struct Case {
        const char* name;
        int right, bottom, nameWidth, count;
        int columns, rows, pages;
    } cases[] = {
        {"a letter page", 2400, 3200, 260, 189, 2, 63, 2},
        {"a name wider than the page", 2400, 3200, 4000, 189, 1, 63, 3},
        {"a page shorter than the header", 2400, 40, 260, 15, 2, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KBPrintLayout l =
            KB_PrintLayout(0, 0, c.right, c.bottom, 12, 40, c.nameWidth, 4, c.count);
        EXPECT_EQ(l.lineHeight, 48);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.pages, c.pages);
        EXPECT_EQ(l.margin, 40);
    }
}

} // namespace

namespace {

// A tools palette with a fly-out behind its second item and a blank cell, and a pen palette
// without the tool flag whose cells are all blank.
TEST_F(Shortcuts, TheFactorySetRegistersEveryPaletteItemAheadOfTheMenuCommands) {
    PopUpClass tools(3, POPUP_PICTS, TOOLTYPE_STANDARD, 1, 0, 0);
    tools.SetGeometry1D(MONO_COLUMN, 30, 24);
    tools.SetMenuID(100);
    tools.SetName("Tools:");
    tools.SetKeyName("Tools:");
    tools.AddItemPict(1, "Line", "Draws lines", "Line");
    tools.AddItemPict(2, "Arcs", "Draws arcs", "Arcs");
    tools.AddItemPict(3, "", "", "");
    _poparray[0] = &tools;
    PopUpClass arcs(3, POPUP_PICTS, TOOLTYPE_STANDARD, 1, 0, 0);
    arcs.SetGeometry1D(MONO_ROW, 30, 24);
    // Places the fly-out behind item 1 of menu 100. Its tools are therefore registered with menu
    // 100 and item 1, and their place in the fly-out becomes the sub-option; tools outside a
    // fly-out have -1 there.
    arcs.SetMenuHierarchy(100, 1, 101);
    tools.SetTearAwayID(1, 101);
    arcs.SetName("Arcs:");
    // Differs from the display name on purpose of the check: the entry is found as "Arcs:Centre"
    // while its internal name is "Arc:ArcCentre".
    arcs.SetKeyName("Arc:");
    arcs.AddItemPict(4, "Centre", "", "ArcCentre");
    arcs.AddItemPict(5, "Three Points", "Through three points", "Arc3");
    _poparray[1] = &arcs;
    PopUpClass pens(3, POPUP_PICTS, TOOLTYPE_STANDARD, 0, 0, 0);
    pens.SetGeometry1D(MONO_ROW, 30, 24);
    pens.SetMenuID(120);
    pens.SetName("Pens:");
    pens.SetKeyName("Pens:");
    pens.AddItemPict(6, "", "", "");
    pens.AddItemPict(7, "", "", "");
    _poparray[2] = &pens;

    // The palettes have to be in _poparray by now, since this call builds the entries from them.
    KB_FactorySettings(1);
    struct Case {
        const char* name;
        const char* internal;
        const char* help;
        short menuId, item, subOption, tool;
    } cases[] = {
        {"Tools:Line", "Tools:Line", "Draws lines", 100, 0, -1, 1},
        {"Tools:Arcs", "Tools:Arcs", "Draws arcs", 100, 1, -1, 1},
        {"Tools:", "Tools:", "", 100, 2, -1, 1},
        {"Arcs:Centre", "Arc:ArcCentre", "", 100, 1, 0, 1},
        {"Arcs:Three Points", "Arc:Arc3", "Through three points", 100, 1, 1, 1},
        {"Pens:", "Pens:", "", 120, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        short i = -1;
        ASSERT_TRUE(kb->_FindCommand(c.name, &i));
        const KBEntry& e = kb->m_entries[i];
        EXPECT_STREQ(e.internal, c.internal);
        EXPECT_STREQ(e.help, c.help);
        EXPECT_EQ(e.menuId, c.menuId);
        EXPECT_EQ(e.item, c.item);
        EXPECT_EQ(e.subOption, c.subOption);
        EXPECT_EQ(e.paletteTool, c.tool);
        EXPECT_EQ(e.key, 0);
    }
    // The three palettes have 3 + 2 + 2 cells. The two blank pens have the same name and become
    // one entry, which leaves 6; that entry keeps the item of the second cell, 1.
    EXPECT_EQ(kb->m_count, 190 + 6) << "blank cells of a palette share one entry";
    short keyed = 0;
    for (short i = 0; i < kb->m_count; ++i)
        if (kb->m_entries[i].key) ++keyed;
    // Palette entries come without a key, so the count is still that of the menu commands.
    EXPECT_EQ(keyed, 16);

    // A key on a palette tool survives a reset without emptying, and runs the tool.
    ASSERT_EQ(KB_SetKey("Arcs", "Three Points", 'z'), 1);
    KB_FactorySettings(0);
    EXPECT_EQ(KeyOf("Arcs", "Three Points"), 0) << "registered again, so its factory key";
    ASSERT_EQ(KB_SetKey("Arcs", "Three Points", 'z'), 1);
    EXPECT_EQ(KB_SearchChr('z'), 1);
    // A palette tool is checked through the menu, item and sub-option left in globals, which for
    // Three Points are 100, 1 and 1.
    EXPECT_EQ(globals->m_menuId, 100);
    EXPECT_EQ(globals->m_menuItem, 1);
    EXPECT_EQ(globals->m_subOption, 1);
    // The palettes are locals of this test, so the global array must let go of them before they
    // are destroyed.
    for (short slot = 0; slot < 3; ++slot)
        _poparray[slot] = nullptr;
}

} // namespace

namespace {

// The surface analysis keys run the analysis menu's own items: 6 the curvature plot, 7 the draft
// angle, 5 the normals, 1 the zebra stripes.
TEST_F(Shortcuts, SurfaceAnalysisKeysRunTheAnalysisMenusOwnItems) {
    KB_FactorySettings(1);
    struct Case {
        const char* command;
        short item;
    } cases[] = {{"Surface Analysis: Curvature", 6},
                 {"Surface Analysis: Draft Angle", 7},
                 {"Surface Analysis: Normals", 5},
                 {"Surface Analysis: Zebra", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // No factory command uses q, so the assignment takes nothing away from another command.
        ASSERT_EQ(KB_SetKey("Verify", c.command, 'q'), 1);
        gRan.clear();
        EXPECT_EQ(KB_SearchChr('q'), 1);
        ASSERT_FALSE(gRan.empty());
        EXPECT_EQ(gRan.back(), std::make_pair(short(204), c.item));
        // Frees q again, so each case starts from the same state and no earlier command can answer
        // for the next.
        ASSERT_EQ(KB_SetKey("Verify", c.command, 0), 1);
    }
}

TEST_F(Shortcuts, FileKeysRunTheFileMenusOwnCommands) {
    KB_FactorySettings(1);
    // "Print" is also the start of "Print Window", so the two have to be told apart by their full
    // names: 19 and 20.
    struct Case {
        const char* command;
        short item;
    } cases[] = {{"Page Setup", 18}, {"Print Window", 20}, {"Print", 19}, {"Page Layout", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(KB_SetKey("File", c.command, 'q'), 1);
        gRan.clear();
        EXPECT_EQ(KB_SearchChr('q'), 1);
        ASSERT_FALSE(gRan.empty());
        EXPECT_EQ(gRan.back(), std::make_pair(short(129), c.item));
        ASSERT_EQ(KB_SetKey("File", c.command, 0), 1);
    }
}

} // namespace
