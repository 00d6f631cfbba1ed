// The Solids palettes: their place under the surface palette, the tools current at start, the
// keyboard commands of their items, the metric defaults and the family dispatch.
#include "foundation/toolstore/families.h"
#include "tools/solids/solidmenus.h"

#include "interaction/ui/kb.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "tools/surfaces/surfmenus.h"

#include <cstring>
#include <string>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The surface palette is created before the solid ones because the solids palette takes its
// position from it. Creation must answer 1, otherwise the fixture stops before a test can use the
// palette pointers.
class SolidPalettes : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        POPUP_ResetState();
        SURF_MenuCreate();
        ASSERT_EQ(SOLID_MenuCreate(), 1);
    }
    void TearDown() override {
        POPUP_CleanUp();
        // These pointers are globals that outlive the fixture, so they are cleared once the
        // palettes are cleaned up. Otherwise the next test could start with pointers from this
        // one.
        solids_popup = primitives_popup = profiles_popup = features_popup = utils_popup =
            local_popup = nullptr;
        SolidTools::TearDown();
    }
    TestStrings strings_{{{1307, "Features"}, {1327, "Shell"}}};
    // Answers -1 for a null palette, so a missing palette shows up as a failed comparison and not
    // as a crash.
    static short Cur(PopUpClass* p) {
        short item = -1, flag = 0;
        if (p) p->GetCurOption(&item, &flag);
        return item;
    }
};

TEST_F(SolidPalettes, StandThirtyPixelsBelowTheSurfacePaletteWithTheirToolsCurrent) {
    PopUpClass* surf = nullptr;
    ASSERT_TRUE(POPUP_GetPopup(120, &surf));
    ASSERT_NE(solids_popup, nullptr);
    EXPECT_EQ(solids_popup->GetX(), surf->GetX());
    EXPECT_EQ(solids_popup->GetY(), surf->GetY() + surf->GetHeight() + 30);
    EXPECT_EQ(globals->FindSysWinId(kSolidsSlot), solids_popup->GetWindowID());
    struct Case {
        PopUpClass* palette;
        short menu, items, current;
        const char* title;
        const char* currentName;
    };
    // The current column is a zero-based item index and currentName is the text at that index: in
    // "SolPrim:" item 2 is "Block".
    for (Case const& c : {Case{solids_popup, 130, 5, 0, "Solids:", "Primitives"},
                          Case{primitives_popup, 25, 9, 2, "SolPrim:", "Block"},
                          Case{profiles_popup, 26, 6, 1, "SolProf:", "Extrude"},
                          Case{features_popup, 27, 5, 0, "SolFeat:", "Blend"},
                          Case{utils_popup, 28, 7, 0, "SolMisc:", "Solid Union"},
                          Case{local_popup, 29, 8, 0, "SolLocal:", "Draft"}}) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(c.palette, nullptr);
        EXPECT_EQ(c.palette->GetMenuID(), c.menu);
        EXPECT_EQ(c.palette->GetNumItems(), c.items);
        EXPECT_EQ(Cur(c.palette), c.current);
        EXPECT_EQ(c.palette->GetKeyName(), c.title);
        EXPECT_EQ(c.palette->GetItemStrInternal(c.current), c.currentName);
        // The five tool palettes hang under the items of palette 130 in menu order. Menu 27 gives
        // 27 - 25 = 2, the Features item.
        if (c.menu != 130) {
            EXPECT_EQ(c.palette->GetParentID(), 130);
            EXPECT_EQ(solids_popup->GetChildID(static_cast<short>(c.menu - 25)), c.menu);
        }
    }
}

TEST_F(SolidPalettes, AKeyboardCommandMakesItsToolAndFamilyCurrent) {
    kb = new KBClass();
    KB_FactorySettings(1);
    short index = -1;
    // The entry is searched by its internal name so that the test does not depend on its place in
    // the table. If the name is absent, index stays -1 and the assertion below stops the test
    // before it is used.
    for (short i = 0; i < kb->m_count; ++i)
        if (std::strcmp(kb->m_entries[i].internal, "SolFeat:Shell") == 0) index = i;
    ASSERT_GE(index, 0);
    KB_SetOption(index);
    EXPECT_EQ(NewOption, 1);
    // The command reports the family, item 2 of menu 130, and not the tool's own palette. The tool
    // is found through the current item of the features palette, checked below.
    EXPECT_EQ(globals->m_menuId, 130);
    EXPECT_EQ(globals->m_menuItem, 2);
    EXPECT_EQ(Cur(solids_popup), 2) << "Features";
    EXPECT_EQ(Cur(features_popup), 4) << "Shell";
    delete kb;
    kb = nullptr;
    NewOption = 0;
}

TEST_F(SolidPalettes, MetricUnitsGiveMetricDefaults) {
    // The sizes live in the store's shared record, so they are kept here and put back at the end.
    const double hole = solids.gHoleRadius, depth = solids.gDepth, bore = solids.gCBDepth,
                 shell = solids.gShell;
    struct Case {
        short unit;
        double hole, bore, shell;
    };
    // Units 4 and 5 lead to the same lengths, as 10 / 25.4 and 1 / 2.54 are both about 0.3937.
    // Unit 1 keeps the values set before the call.
    for (Case const& c : {Case{4, 10 / 25.4, 30 / 25.4, 3 / 25.4},
                          Case{5, 1 / 2.54, 3 / 2.54, 0.3 / 2.54}, Case{1, 0.5, 0.25, 0.25}}) {
        SCOPED_TRACE(c.unit);
        // Each case starts again from 0.5 and 0.25, since the call before has overwritten the
        // record. Hole radius and depth start equal and share one expected value.
        solids.gHoleRadius = solids.gDepth = 0.5;
        solids.gCBDepth = solids.gShell = 0.25;
        prefs->m_units->m_unitType = c.unit;
        SOLID_ConvertDefaults();
        EXPECT_NEAR(solids.gHoleRadius, c.hole, 1e-12);
        EXPECT_NEAR(solids.gDepth, c.hole, 1e-12);
        EXPECT_NEAR(solids.gCBDepth, c.bore, 1e-12);
        EXPECT_NEAR(solids.gShell, c.shell, 1e-12);
    }
    prefs->m_units->m_unitType = 1;
    solids.gHoleRadius = hole;
    solids.gDepth = depth;
    solids.gCBDepth = bore;
    solids.gShell = shell;
}

TEST_F(SolidPalettes, FamiliesOfLaterToolsWaitForTheNextTool) {
    // The solids palette has items 0 to 4, and this loop runs the last four. NewOption is cleared
    // before each run, so the 1 checked afterwards must come from the run itself.
    for (short family = 1; family < 5; ++family) {
        SCOPED_TRACE(family);
        solids_popup->SetCurSel(family);
        NewOption = 0;
        SOLID_RunFamilies();
        EXPECT_EQ(NewOption, 1) << "the script ran dry: another tool was chosen";
    }
    NewOption = 0;
}

} // namespace
