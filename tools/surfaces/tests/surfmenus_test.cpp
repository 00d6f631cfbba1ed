// The surface palettes: their place and items, the child palettes under the surface palette,
// the keyboard commands of their items and the tool lengths by unit and view.
#include "tools/surfaces/surfmenus.h"

#include "foundation/toolstore/families.h"
#include "foundation/units/units.h"
#include "interaction/ui/kb.h"
#include "model/preferences/prefs.h"
#include "model/solids/tests/solidtools_fixture.h"

#include <cstring>
#include <string>

namespace {

// Every test runs on freshly built palettes. The palette pointers are globals, so what one test
// leaves in them would otherwise reach the next.
class SurfacePalettes : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        // The popup state is cleared before SURF_MenuCreate builds into it, so no palette of an
        // earlier test is found in place of a new one.
        POPUP_ResetState();
        SURF_MenuCreate();
    }
    void TearDown() override {
        POPUP_CleanUp();
        // Nulling the globals lets the ASSERT_NE checks of the next test notice a palette that
        // SURF_MenuCreate did not make.
        surface_popup = surfFeature_popup = surfu_popup = surfLocal_popup = nullptr;
        surfprim::surf_popup = surfcreate::surf_popup = nullptr;
        SolidTools::TearDown();
    }
    // A name shown for a command is a palette prefix joined to an item, as "Primitives: " and
    // "Sphere" give "Primitives: Sphere"; the space belongs to the prefix. Being a member, the
    // table exists before SetUp builds the palettes.
    TestStrings strings_{{{5318, "Primitives: "},
                          {3717, "Sphere"},
                          {1559, "Utilities: "},
                          {1572, "Trim"},
                          {1536, "Creation: "},
                          {3867, "Tube"},
                          {4812, "Branched Surface"}}};
    // Returns the first entry whose internal name matches exactly, or -1. It reads kb, so the
    // caller must have created that first.
    static short Index(const char* internal) {
        for (short i = 0; i < kb->m_count; ++i)
            if (std::strcmp(kb->m_entries[i].internal, internal) == 0) return i;
        return -1;
    }
};

TEST_F(SurfacePalettes, HangUnderTheSurfacePaletteWithTheirItemsInOrder) {
    ASSERT_NE(surface_popup, nullptr);
    EXPECT_EQ(surface_popup->GetMenuID(), 120);
    EXPECT_EQ(surface_popup->GetKeyName(), "Surfaces:");
    EXPECT_EQ(surface_popup->GetWindowKind(), 3);
    EXPECT_EQ(globals->m_inputWinId[2], surface_popup->GetWindowID());
    struct Case {
        PopUpClass* palette;
        short menu, items;
        const char* prefix;
        const char* first;
        const char* last;
    };
    // The five child menus have consecutive ids, and a child's slot in the parent is its id less
    // 16: SurfPrim, 16, sits in slot 0 and SurfLocal, 20, in slot 4.
    for (Case const& c :
         {Case{surfprim::surf_popup, 16, 5, "SurfPrim:", "Plane", "Surf Pyramid"},
          Case{surfcreate::surf_popup, 17, 9, "Surf:", "Ruled", "Branched Surface"},
          Case{surfFeature_popup, 18, 4, "SurfFeature:", "Offset", "Fillet"},
          Case{surfu_popup, 19, 8, "SurfUtls:", "Cut", "Silhouette Curve"},
          Case{surfLocal_popup, 20, 2, "SurfLocal:", "Rebuild Surface", "Untrim Surface"}}) {
        SCOPED_TRACE(c.prefix);
        // A null palette ends the test here, because the checks below call through the pointer.
        ASSERT_NE(c.palette, nullptr);
        EXPECT_EQ(c.palette->GetMenuID(), c.menu);
        EXPECT_EQ(c.palette->GetParentID(), 120);
        EXPECT_EQ(c.palette->GetWindowKind(), 2);
        EXPECT_EQ(surface_popup->GetChildID(static_cast<short>(c.menu - 16)), c.menu);
        EXPECT_EQ(surface_popup->GetTearAwayID(static_cast<short>(c.menu - 16)), c.menu);
        EXPECT_EQ(c.palette->GetNumItems(), c.items);
        EXPECT_EQ(SURF_CurrentOption(c.palette), 0);
        EXPECT_EQ(c.palette->GetKeyName(), c.prefix);
        EXPECT_EQ(c.palette->GetItemStrInternal(0), c.first);
        // Items count from 0, so the last of nine is item 8, the number the keyboard test expects
        // for "Branched Surface".
        EXPECT_EQ(c.palette->GetItemStrInternal(static_cast<short>(c.items - 1)), c.last);
    }
    // The mesh palette is built with them.
    PopUpClass* mesh = nullptr;
    EXPECT_TRUE(POPUP_GetPopup(110, &mesh));
}

TEST_F(SurfacePalettes, KeyboardCommandsNameTheirItemsAndChooseThem) {
    kb = new KBClass();
    KB_FactorySettings(1);
    struct Case {
        const char* internal;
        const char* shown;
        short family, item;
        PopUpClass* palette;
    };
    // The family is the slot under the surface palette and the item is the place within that
    // child: Trim is item 6 of family 3, whose menu id is 19.
    for (Case const& c :
         {Case{"SurfPrim:Surf Sphere", "Primitives: Sphere", 0, 1, surfprim::surf_popup},
          Case{"SurfUtls:Trim", "Utilities: Trim", 3, 6, surfu_popup},
          Case{"Surf:Tube Surface", "Creation: Tube", 1, 7, surfcreate::surf_popup},
          Case{"Surf:Branched Surface", "Creation: Branched Surface", 1, 8,
               surfcreate::surf_popup}}) {
        SCOPED_TRACE(c.internal);
        const short index = Index(c.internal);
        ASSERT_GE(index, 0);
        EXPECT_STREQ(kb->m_entries[index].name, c.shown);
        // Choosing by key must leave the same state as picking from the palettes: the option flag
        // raised, the parent's menu and item in globals, and the current option set on both parent
        // and child.
        KB_SetOption(index);
        EXPECT_EQ(NewOption, 1);
        EXPECT_EQ(globals->m_menuId, 120);
        EXPECT_EQ(globals->m_menuItem, c.family);
        EXPECT_EQ(SURF_CurrentOption(surface_popup), c.family);
        EXPECT_EQ(SURF_CurrentOption(c.palette), c.item);
        // Cleared so that the flag raised by this case cannot satisfy the check of the next one.
        NewOption = 0;
    }
    delete kb;
    kb = nullptr;
}

TEST_F(SurfacePalettes, ToolLengthsFollowTheUnitAndTheView) {
    using namespace surfuio;
    SurfaceOptions& lengths = STORE_Families().surfaces;
    struct Case {
        short unit;
        double tube, fillet, offset, extrude, distance, draft;
    };
    // Read once before the loop: the test never alters the view, so one value serves both units
    // that take the tube radius from it.
    const double viewTube = TubeRadiusOfView();
    // Units 4 and 5 get fixed lengths, and 20 / 25.4 equals 2 / 2.54, about 0.787, so both end
    // with the same stored values. Units 1 and 3 keep what was stored, except for the tube radius.
    for (Case const& c : {Case{4, 20 / 25.4, 10 / 25.4, 10 / 25.4, 10 / 25.4, 10 / 25.4, 20 / 25.4},
                          Case{5, 2 / 2.54, 1 / 2.54, 1 / 2.54, 1 / 2.54, 1 / 2.54, 2 / 2.54},
                          Case{1, viewTube, 0.5, 0.25, 1.0, 1.0, 2.0},
                          Case{3, viewTube, 0.5, 0.25, 1.0, 1.0, 2.0}}) {
        SCOPED_TRACE(c.unit);
        prefs->m_units->m_unitType = c.unit;
        POPUP_CleanUp();
        // The starting lengths are set again in each round because units 4 and 5 overwrite them.
        // Without this, unit 1 would find 10 / 25.4 in the fillet radius instead of 0.5.
        lengths.gTubeRadius = 1;
        lengths.gFilletRadius = 0.5;
        lengths.gOffsetRadius = 0.25;
        lengths.gExtrudeDZ = lengths.gDistance = 1;
        lengths.gDraftMag = 2;
        // The lengths are adjusted while the palettes are built, so the unit and the starting
        // values must be in place before this call.
        SURF_MenuCreate();
        EXPECT_NEAR(lengths.gTubeRadius, c.tube, 1e-12);
        EXPECT_NEAR(lengths.gFilletRadius, c.fillet, 1e-12);
        EXPECT_NEAR(lengths.gOffsetRadius, c.offset, 1e-12);
        EXPECT_NEAR(lengths.gExtrudeDZ, c.extrude, 1e-12);
        EXPECT_NEAR(lengths.gDistance, c.distance, 1e-12);
        EXPECT_NEAR(lengths.gDraftMag, c.draft, 1e-12);
    }
    prefs->m_units->m_unitType = 1;
}

// A twentieth of the width is rounded to a whole number, 30 giving 1.5 and then 2, and 25 giving
// 1.25 and then 1. A width of 10 gives 0.5, which stays a fraction instead of becoming 0 or 1.
TEST_F(SurfacePalettes, TheTubeRadiusIsAWholeTwentiethOfTheViewWidthWithoutWrapping) {
    ASSERT_NE(curview, nullptr);
    const Pt3D lo = curview->viewMin, hi = curview->viewMax;
    struct Case {
        double width, radius;
    };
    // 5 % of 2000 is 100; above 32767 the value is kept whole, not wrapped into 16 bits.
    for (Case const& c :
         {Case{2000, 100}, Case{30, 2}, Case{25, 1}, Case{10, 0.5}, Case{1e6, 50000}}) {
        SCOPED_TRACE(c.width);
        // With the left edge at 0, the right edge is the width itself.
        curview->viewMin.x = 0;
        curview->viewMax.x = c.width;
        EXPECT_DOUBLE_EQ(surfuio::TubeRadiusOfView(), c.radius);
    }
    curview->viewMin = lo;
    curview->viewMax = hi;
}

TEST_F(SurfacePalettes, FamiliesOfLaterToolsWaitForTheNextTool) {
    for (short family = 0; family < 5; ++family) {
        SCOPED_TRACE(family);
        surface_popup->SetCurSel(family);
        // The flag is lowered first, so a 1 after the call can only have been set while the family
        // ran.
        NewOption = 0;
        SURF_RunFamilies();
        EXPECT_EQ(NewOption, 1) << "the script ran dry: another tool was chosen";
    }
    NewOption = 0;
}

} // namespace
