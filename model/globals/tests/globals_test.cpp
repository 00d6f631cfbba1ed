/*
 * Checks the application state object: its starting values, failed allocation, palette slots,
 * colours, hooks, modifier-key states, text preferences and registration with the platform layer.
 * Some tests point process-wide variables such as menuBar, rgbTable and curview at locals and must
 * set them back to null before those locals die. An environment sends the preference files to a
 * temporary folder, and the fixture deletes the ini file after each test, so stored text settings
 * do not leak from one test into the next.
 */
#include "model/globals/globals.h"

#include "foundation/base/safemalloc.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/ui/popup.h"
#include "model/entities/entlist.h"
#include "model/filemgr/initable.h"
#include "model/globals/inputslots.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_fonts.h"
#include "platform/ui/menubar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

namespace {

// A menu bar that remembers the check marks it was asked to set.
class CheckRecorder : public kvoMenuBar {
public:
    void CheckItem(short menu, short item, short on) override { checks[{menu, item}] = on; }
    short IsChecked(short menu, short item) const {
        auto it = checks.find({menu, item});
        // -1 tells an item that was never touched from one that was unchecked, which holds 0.
        return it == checks.end() ? -1 : it->second;
    }
    std::map<std::pair<short, short>, short> checks;
};

// The preference files go to a folder of this test run, named before any folder is computed.
class DataHome : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id in the name keeps runs that go on at the same time apart.
        dir_ = (std::filesystem::temp_directory_path() /
                ("globals_test_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(dir_);
        ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        // The error_code overload does not throw, so a folder that cannot be removed does not end
        // the run.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};
// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const auto* const kDataHome = ::testing::AddGlobalTestEnvironment(new DataHome);

class GlobalTest : public ::testing::Test {
protected:
    // A leftover file would supply stored settings where TextSettingsAreStoredAndRestored expects
    // the defaults.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(FILE_BuildIniFile(2, 0), ec);
    }
};

TEST_F(GlobalTest, InitialState) {
    GlobalClass g;
    EXPECT_NE(g.m_ptBuf, nullptr);
    EXPECT_NE(g.m_xBuf, nullptr);
    EXPECT_NE(g.m_yBuf, nullptr);
    EXPECT_EQ(g.m_ptBufSize, 4000);
    ASSERT_NE(g.m_clipboard, nullptr);
    EXPECT_EQ(g.m_clipboard->GetFirst(), nullptr);
    EXPECT_EQ(g.m_curWindow, -1);
    EXPECT_EQ(g.m_menuId, 100);
    EXPECT_EQ(g.m_menuItem, 3);
    EXPECT_EQ(g.m_pasteX, -1);
    EXPECT_DOUBLE_EQ(g.m_perspDistance, 0.8);
    EXPECT_EQ(g.m_textData.pixelSize, 12);
    EXPECT_FLOAT_EQ(g.m_textData.height, 5.0f);
    EXPECT_EQ(g.m_sysTextData.pixelSize, 10);
    EXPECT_TRUE(g.FillColor() == g.LineColor());
    EXPECT_EQ(g.FindSysWinId(1), -1);
}

TEST_F(GlobalTest, WorkBuffersThatCannotBeHadStopTheStart) {
    // A size of -1 makes the buffer requests negative, so the constructor cleans up after itself
    // and throws.
    EXPECT_THROW(GlobalClass bad(-1), std::bad_alloc);
    // The failed start left no error-code target behind.
    EXPECT_EQ(SafeMalloc(-1, SAFE_TAG_BLOCK), nullptr);
}

TEST_F(GlobalTest, FailedAllocationsReachTheErrorCode) {
    {
        // g lives only in this inner block, so the last allocation of the test fails with no
        // object left to take the code.
        GlobalClass g;
        EXPECT_EQ(g.m_errorCode, 0);
        EXPECT_EQ(SafeMalloc(-1, SAFE_TAG_BLOCK), nullptr);
        EXPECT_EQ(g.m_errorCode, -100);
    }
    EXPECT_EQ(SafeMalloc(-1, SAFE_TAG_BLOCK), nullptr) << "unregistered with the destructor";
}

TEST_F(GlobalTest, InputWindows) {
    GlobalClass g;
    CheckRecorder bar;
    // bar is a local, so menuBar has to be null again before the test returns.
    menuBar = &bar;
    EXPECT_FALSE(g.ShowInputWin(0, 1));
    EXPECT_FALSE(g.ShowInputWin(25, 1));
    EXPECT_EQ(bar.checks.size(), 0u);
    EXPECT_TRUE(g.ShowInputWin(11, 1));
    EXPECT_EQ(bar.checks.size(), 0u) << "slot 11 has no menu item";
    // Visible although no window was recorded: the slot's id is still -1, and only 0 counts as no
    // window.
    EXPECT_TRUE(g.InputWinIsVisible(11));
    EXPECT_TRUE(g.ShowInputWin(5, 1));
    EXPECT_EQ(bar.IsChecked(138, 5), 1);
    EXPECT_TRUE(g.HideInputWin(5));
    EXPECT_EQ(bar.IsChecked(138, 5), 0);
    EXPECT_FALSE(g.InputWinIsVisible(5));
    // The array counts from 0: index 11 is slot 12 and, further down, index 6 is slot 7.
    g.m_inputWinId[11] = 0;
    g.ShowInputWin(12, 1);
    EXPECT_FALSE(g.InputWinIsVisible(12)) << "no window";
    g.m_inputWinId[6] = 42;
    EXPECT_EQ(g.FindInputWinId(42), 7);
    EXPECT_EQ(g.FindInputWinId(43), 0);
    EXPECT_EQ(g.FindSysWinId(7), 42);
    EXPECT_EQ(g.FindSysWinId(0), -1);
    menuBar = nullptr;
}

TEST_F(GlobalTest, EachNamedSlotIsItsOwnWindowMenuItem) {
    struct Case {
        const char* name;
        unsigned short slot;
    };
    const Case cases[] = {
        {"tools", kToolsSlot},
        {"meshes", kMeshSlot},
        {"surfaces", kSurfacesSlot},
        {"solids", kSolidsSlot},
        {"view tools", kViewToolsSlot},
        {"lights", kLightsSlot},
        {"drawing views", kDrawingViewsSlot},
        {"assembly", kAssemblySlot},
        {"trackball", kTrackBallSlot},
        {"hide and show", kHideShowSlot},
        {"snap filters", kSnapFiltersSlot},
        {"render library", kRenderLibrarySlot},
        {"explorer", kExplorerSlot},
        {"select mask", kSelectMaskSlot},
        {"edit object", kEditObjectSlot},
        {"unfilled row", kUnfilledSlot},
        {"sketch", kSketchSlot},
        {"equations", kEquationsSlot},
        {"attributes", kAttributesSlot},
    };
    GlobalClass g;
    std::map<unsigned short, const char*> taken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // emplace reports false when the slot number is already a key, which catches two names
        // sharing a slot.
        EXPECT_TRUE(taken.emplace(c.slot, c.name).second) << "shared with " << taken[c.slot];
        ASSERT_GE(c.slot, 1);
        ASSERT_LE(c.slot, GLOBAL_INPUT_WINDOWS);
        EXPECT_EQ(InpWinMenu[c.slot - 1].menuId, 138);
        EXPECT_EQ(InpWinMenu[c.slot - 1].item, static_cast<short>(c.slot)) << "item = slot";
        // A window recorded by name is found in the same slot both ways.
        const short id = static_cast<short>(40 + c.slot);
        // The ids run from 41 to 62, one per slot and clear of the -1 that unfilled slots hold, so
        // the lookup can match one slot only.
        EXPECT_TRUE(g.SetInputWinId(c.slot, id));
        EXPECT_EQ(g.FindSysWinId(c.slot), id);
        EXPECT_EQ(g.FindInputWinId(id), c.slot);
    }
    // The all-hidden state's slot has no check mark of its own: Window item 24 keeps it.
    EXPECT_FALSE(taken.count(kPalettesHiddenSlot));
    EXPECT_EQ(InpWinMenu[kPalettesHiddenSlot - 1].item, 0);
    // Both numbers just outside 1..24 are tried with id 7, which no case used, so the search below
    // would find it if either call had stored it.
    EXPECT_FALSE(g.SetInputWinId(0, 7));
    EXPECT_FALSE(g.SetInputWinId(GLOBAL_INPUT_WINDOWS + 1, 7));
    EXPECT_EQ(g.FindInputWinId(7), 0) << "an invalid slot records nothing";
}

// Lives outside the test because the display callback is a lambda without captures and cannot
// reach the test's locals.
int gPaletteRepaints = 0;

TEST_F(GlobalTest, ColourPalettesFollowTheColours) {
    RGBTableClass colours;
    rgbTable = &colours;
    GlobalClass g;
    PopUpClass palette(6, POPUP_CUSTOM, TOOLTYPE_STANDARD, 0, 0, 0);
    palette.SetMenuID(251);
    gPaletteRepaints = 0;
    palette.SetDisplayCB([](PopUpClass*) { ++gPaletteRepaints; });
    palette.SetShown(true);
    _poparray[0] = &palette;
    EXPECT_FALSE(g.LineColor(g.LineColor()));
    EXPECT_EQ(gPaletteRepaints, 0);
    EXPECT_TRUE(g.LineColor(RGB8(255, 0, 0)));
    EXPECT_TRUE(g.LineColor() == RGB8(255, 0, 0));
    EXPECT_EQ(palette.GetCurSel(), 2) << "red's entry in the colour table";
    EXPECT_EQ(gPaletteRepaints, 1);
    // This colour has no table entry, so the hook receives -1: the palette repaints but its
    // selection does not move.
    EXPECT_TRUE(g.LineColor(RGB8(1, 2, 3)));
    EXPECT_EQ(palette.GetCurSel(), 2) << "a colour outside the table leaves the selection";
    EXPECT_EQ(gPaletteRepaints, 2);
    _poparray[0] = nullptr;
    EXPECT_TRUE(g.FillColor(RGB8(0, 0, 255)));
    EXPECT_FALSE(g.FillColor(RGB8(0, 0, 255)));
    EXPECT_TRUE(g.DimensionColor(RGB8(0, 0, 255)));
    EXPECT_TRUE(g.DimensionColor() == RGB8(0, 0, 255));
    rgbTable = nullptr;
}

TEST_F(GlobalTest, CommandHooks) {
    GlobalClass g;
    EXPECT_EQ(g.CallExecuteWhenShiftHit('a'), 0);
    EXPECT_EQ(g.CallExecuteWhenOptionHit('a'), 0);
    EXPECT_EQ(g.CallExecuteWhenCmdHit('a'), 0);
    EXPECT_EQ(g.CallExecuteInstreamCmd(1, 2, 3), 0);
    EXPECT_EQ(g.CallExecuteRepaintCmd(1), 0);
    EXPECT_EQ(g.CallExecutePopDblClick(nullptr), 0);
    EXPECT_EQ(g.CallExecuteWinDblClick(3), 0);
    g.SetExecuteWhenCmdHit([](short c) -> short { return static_cast<short>(c + 1); });
    EXPECT_EQ(g.CallExecuteWhenCmdHit('a'), 'b');
    // A hook can be taken out and put back through Get and Set; in between, the call answers 0
    // again.
    GlobalClass::ShiftHitHook saved = g.GetExecuteWhenCmdHit();
    g.SetExecuteWhenCmdHit(nullptr);
    EXPECT_EQ(g.CallExecuteWhenCmdHit('a'), 0);
    g.SetExecuteWhenCmdHit(saved);
    EXPECT_EQ(g.CallExecuteWhenCmdHit('a'), 'b');
    g.SetExecuteWinDblClick([](long w) -> short { return static_cast<short>(w * 2); });
    EXPECT_EQ(g.CallExecuteWinDblClick(21), 42);
}

TEST_F(GlobalTest, ModifierKeyStates) {
    // The value goes 0, 600, 600, -1, 0; the tick argument matters only in the first call.
    int32_t shift = 0;
    shift = GLOBAL_ModifierState(shift, true, 600);
    EXPECT_EQ(shift, 600);
    shift = GLOBAL_ModifierState(shift, true, 700);
    EXPECT_EQ(shift, 600) << "keeps the tick count it went down at";
    shift = GLOBAL_ModifierState(shift, false, 800);
    EXPECT_EQ(shift, -1);
    shift = GLOBAL_ModifierState(shift, false, 900);
    EXPECT_EQ(shift, 0);
}

TEST_F(GlobalTest, TextSettingsAreStoredAndRestored) {
    {
        GlobalClass g;
        // No ini file exists yet, so the values are defaults; the constructor's height of 5.0
        // gives way to 1.0 because curview is null.
        g.RestoreTextFontSettings();
        EXPECT_EQ(g.TextFontType(), SYS_GetTrueTypeFont()) << "nothing stored: the TrueType font";
        EXPECT_EQ(g.TextFontStyle(), 0);
        EXPECT_FLOAT_EQ(g.TextFontHeight(1.0f), 1.0f) << "no view";
        EXPECT_EQ(g.TextFontType(2), 1);
        EXPECT_EQ(g.TextFontStyle(3), 1);
        // 0.5 / 0.25 = 2.0 at scale 1; read back at scale 2 it is 2.0 * 2 = 4.0.
        EXPECT_EQ(g.TextFontHeight(0.5f, 0.25f), 1);
        EXPECT_FLOAT_EQ(g.TextFontHeight(1.0f), 2.0f);
        EXPECT_FLOAT_EQ(g.TextFontHeight(2.0f), 4.0f);
    }
    {
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        char family[64];
        ini.GetStr("DefaultText", "TextFontType", "", family, sizeof family);
        EXPECT_STREQ(family, "Courier New");
    }
    ViewClass view;
    // The window is 60 wide, so the default height would be 0.05 * 60 = 3.0; the stored 2.0 must
    // win until the file is removed.
    view.viewMin = Pt3D(0, 0, -1000);
    view.viewMax = Pt3D(60, 40, 1000);
    curview = &view;
    // A new object starts with font 0, style 0 and height 5.0, so the values checked next have to
    // come from the file.
    GlobalClass g;
    g.RestoreTextFontSettings();
    EXPECT_EQ(g.TextFontType(), 2);
    EXPECT_EQ(g.TextFontStyle(), 3);
    EXPECT_FLOAT_EQ(g.TextFontHeight(1.0f), 2.0f);
    std::filesystem::remove(FILE_BuildIniFile(2, 0));
    g.RestoreTextFontSettings();
    EXPECT_FLOAT_EQ(g.TextFontHeight(1.0f), 3.0f) << "5 % of the view's model window";
    curview = nullptr;
}

} // namespace

TEST_F(GlobalTest, PlatformSeesTheKeyFieldsWhileTheStateLives) {
    {
        GlobalClass g;
        // The pointers in r lead into g, so they serve only inside this block.
        const SysAppStateRefs* r = SYS_AppState();
        ASSERT_NE(r, nullptr);
        *r->lastChar = 'x';
        *r->closeRequest = 2;
        EXPECT_EQ(g.m_lastChar, 'x');
        EXPECT_EQ(g.m_closeRequest, 2);
    }
    // The destructor withdraws the registration because its curWindow pointed into g.
    EXPECT_EQ(SYS_AppState(), nullptr);
}
