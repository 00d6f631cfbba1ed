// The new-decal dialog: its start, the category list of the decal library, the controls each
// mask and logo mode shows, the file names the image lists give (none gives no name), and OK
// against decals the library holds.

#include "interaction/dialogs/decaldlg.h"
#include "interaction/dialogs/filesdropdown.h"
#include "interaction/dialogs/tests/renderdlg_fixture.h"
#include "interaction/ui/ctrllist.h"
#include "model/filemgr/appfile.h"
#include "model/render/renderlibitem.h"
#include "model/render/renderlibrary.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using D = kvoDecalDlgC;

// Builds on the render dialog fixture, which provides the texture folder, the recorded messages
// and the answer given to them. Without MakeLibrary the dialog finds no decal library, so a test
// that needs one calls it before making the dialog.
class DecalDlg : public RenderDialogTest {
protected:
    void SetUp() override {
        RenderDialogTest::SetUp();
        MakeTextureFolder();
        // One file of each sort the image lists must tell apart: a .png that only the masked list
        // offers, a .bmp, a .tif, and a .txt that is no picture.
        for (const char* n : {"star.png", "logo.bmp", "mask.tif", "notes.txt"})
            std::ofstream(textures + n) << "x";
        RecordMessages();
    }
    void TearDown() override {
        // The library slot holds a function that captures this fixture, so it is emptied before
        // the fixture goes away.
        DLG_DecalLibrarySlot() = nullptr;
        DLG_DecalScriptSlot() = nullptr;
        RenderDialogTest::TearDown();
    }
    // What the platform's drop-down shows as chosen, -1 for none.
    static int Index(kvoDialog& d, unsigned id) {
        // Starts at -1, so the result is "none" if the platform writes no position.
        short n = -1;
        SYS_GetCurDropDownItem(d.FindCtl(id)->GetSysObj(), &n, nullptr, 0, nullptr);
        return n;
    }
    // A library with two categories and a system and a user decal.
    void MakeLibrary() {
        library = std::make_unique<kvoRenderSpecDB>(15, "Decals", 0, 0);
        library->AddCategory("Logos");
        library->AddCategory("Signs");
        const std::string folder = DLGTEST_Folders().File("decals/");
        fs::create_directories(folder);
        struct Item {
            const char *category, *name;
            short system;
        } items[] = {{"Logos", "Star", 1}, {"Signs", "Exit", 0}};
        // Each decal is first written to a file of its own, such as LogosStar.pwd, with its
        // category and name, and then added to the library. The system mark is what separates the
        // decal that may not be replaced from the one that may.
        for (const Item& i : items) {
            const std::string path = folder + i.category + i.name + ".pwd";
            auto* spec = new kvoRenderSpec(15, path.c_str(), "Info");
            spec->WriteSpecFile(path.c_str(), i.category, i.name);
            spec->SetSysDefined(i.system);
            library->AddSpec(spec);
        }
        // Gives the dialog the library through the slot. The fixture keeps ownership, so the
        // pointer is good until the test ends.
        DLG_DecalLibrarySlot() = [this] { return library.get(); };
    }

    std::unique_ptr<kvoRenderSpecDB> library;
};

TEST_F(DecalDlg, ANewDialogStartsEmptyWithAStencilAndAWhiteLogo) {
    D d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_TRUE(d.name.empty());
    EXPECT_TRUE(d.category.empty());
    // OK needs both a name and a category: it stays off with the name alone and comes on once both
    // are typed.
    EXPECT_FALSE(Enabled(d, kvoIdOK));
    EXPECT_EQ(Index(d, D::kMaskMode), 0);
    EXPECT_EQ(Index(d, D::kStencil), 0) << "the none entry";
    EXPECT_EQ(Index(d, D::kLogoMode), 0);
    EXPECT_EQ(d.colour, RGB8(255, 255, 255));
    char shown[64] = {};
    d.GetControlText(D::kColourName, shown, sizeof shown);
    // The expected text is asked from the colour table, so the test does not depend on what the
    // table calls white.
    EXPECT_STREQ(shown, rgbTable->RGBToName(RGB8(255, 255, 255), nullptr, 0, 0));
    EXPECT_TRUE(Items(d, D::kCategories).empty()) << "no decal library";
    TypeAndReport(d, D::kName, "Arrow");
    EXPECT_FALSE(Enabled(d, kvoIdOK));
    TypeAndReport(d, D::kCategory, "Signs");
    EXPECT_TRUE(Enabled(d, kvoIdOK));
    Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1) << "nothing to compare with: closes at once";
}

// The mask mode picks the first pair, 108 and 109 or 111 and 112, and the logo mode the second,
// 118 and 119 or 115 and 116. Mask mode 2 shows neither mask pair, and 117 takes the place of 116.
TEST_F(DecalDlg, EachModeShowsItsControls) {
    struct Case {
        unsigned mask, logo;
        std::vector<unsigned> shown, hidden;
    } cases[] = {
        {0, 0, {108, 109, 118, 119}, {111, 112, 115, 116, 117}},
        {0, 1, {108, 109, 115, 116}, {111, 112, 117, 118, 119}},
        {1, 0, {111, 112, 118, 119}, {108, 109, 115, 116, 117}},
        {1, 1, {111, 112, 115, 116}, {108, 109, 117, 118, 119}},
        {2, 1, {115, 117}, {108, 109, 111, 112, 116, 118, 119}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + std::to_string(c.logo));
        D d(0, 1);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        // The logo comes first, because mask mode 2 disables the logo list and it could not be
        // chosen from afterwards.
        Choose(d, D::kLogoMode, c.logo);
        Choose(d, D::kMaskMode, c.mask);
        EXPECT_EQ(d.maskMode, int32_t(c.mask));
        EXPECT_EQ(d.logoMode, int32_t(c.logo));
        for (unsigned id : c.shown)
            EXPECT_TRUE(Visible(d, id)) << id;
        for (unsigned id : c.hidden)
            EXPECT_FALSE(Visible(d, id)) << id;
        EXPECT_EQ(Enabled(d, D::kLogoMode), c.mask != 2);
    }
    // Mode 2 forces an image logo; back to a stencil, the logo list is free again, still image.
    D d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    Choose(d, D::kMaskMode, 2);
    // A new dialog starts with logo mode 0, and nobody chose 1 here, so the mask mode must have
    // set it, in the field and in the list.
    EXPECT_EQ(d.logoMode, 1);
    EXPECT_EQ(Index(d, D::kLogoMode), 1);
    const auto masked = Items(d, D::kLogoImageMasked);
    // The masked list takes .png and .tif pictures but must leave out notes.txt.
    EXPECT_NE(std::find(masked.begin(), masked.end(), "star.png"), masked.end());
    EXPECT_NE(std::find(masked.begin(), masked.end(), "mask.tif"), masked.end());
    EXPECT_EQ(std::find(masked.begin(), masked.end(), "notes.txt"), masked.end());
    Choose(d, D::kMaskMode, 0);
    EXPECT_TRUE(Enabled(d, D::kLogoMode));
    EXPECT_EQ(d.logoMode, 1);
}

TEST_F(DecalDlg, TheImageListsGiveFileNamesAndTheNoneEntryNone) {
    D d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    ChooseText(d, D::kStencil, "mask.tif");
    // The field gets the bare file name, without the folder it was found in.
    EXPECT_EQ(d.maskStencilFile, "mask.tif");
    Choose(d, D::kStencil, 0);
    EXPECT_EQ(d.maskStencilFile, "");
    Choose(d, D::kLogoMode, 1);
    const auto plain = Items(d, D::kLogoImage);
    EXPECT_EQ(std::find(plain.begin(), plain.end(), "star.png"), plain.end())
        << "the usual picture kinds only";
    ChooseText(d, D::kLogoImage, "logo.bmp");
    EXPECT_EQ(d.logoImageFile, "logo.bmp");
    Choose(d, D::kLogoImage, 0);
    EXPECT_EQ(d.logoImageFile, "") << "the none entry's text is no file name";
    Choose(d, D::kMaskMode, 2);
    // Both logo lists write the same field, so a choice in either one replaces the name the other
    // gave.
    ChooseText(d, D::kLogoImageMasked, "star.png");
    EXPECT_EQ(d.logoImageFile, "star.png");
    Choose(d, D::kLogoImageMasked, 0);
    EXPECT_EQ(d.logoImageFile, "");
    // The colour picker: accepted, the name follows; the factor follows its slider.
    SYS_SetColorPickerResponder([](const char*, const unsigned short*, unsigned short* p) {
        p[0] = p[1] = 0;
        p[2] = 65535;
        return true;
    });
    Press(d, D::kColourButton);
    EXPECT_EQ(d.colour, RGB8(0, 0, 255));
}

TEST_F(DecalDlg, TheCategoryListFollowsTheTypedCategoryAndOkChecksTheLibrary) {
    // Called before the dialog is made, so that the category list has something to show.
    MakeLibrary();
    D d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(Items(d, D::kCategories), (std::vector<std::string>{"Logos", "Signs"}));
    TypeAndReport(d, D::kCategory, "signs");
    // "signs" finds "Signs" at position 1, so the list is matched without regard to case, while
    // the field keeps the typed spelling.
    EXPECT_EQ(Index(d, D::kCategories), 1);
    EXPECT_EQ(d.category, "signs") << "kept as typed";
    TypeAndReport(d, D::kCategory, "Other");
    // A category the library does not know is allowed; the list then simply has nothing chosen.
    EXPECT_EQ(Index(d, D::kCategories), -1);
    Choose(d, D::kCategories, 0);
    EXPECT_EQ(d.category, "Logos");
    char shown[64] = {};
    d.GetControlText(D::kCategory, shown, sizeof shown);
    EXPECT_STREQ(shown, "Logos");
    // A system decal of this category and name cannot be replaced.
    TypeAndReport(d, D::kName, "star");
    Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 0);
    ASSERT_EQ(messages.size(), 1u);
    // A recorded message is its two texts joined by a bar. The second one tells the refusal (5822)
    // from the question (5823).
    EXPECT_EQ(messages[0], SS_Text(5821) + "|" + SS_Text(5822));
    // A user decal: asked; No keeps the dialog, Yes closes it.
    Choose(d, D::kCategories, 1);
    TypeAndReport(d, D::kName, "Exit");
    // The answer decides what the next OK does. The same name and category are pressed twice, so
    // the answer alone makes the difference between staying open and closing with 1.
    answer = 0;
    Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], SS_Text(5821) + "|" + SS_Text(5823));
    answer = 1;
    Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
}

} // namespace
