// The environment-map editor: the page each stored map opens on and what it commits, the colour,
// stripe and picture pages, the picture-file drop-downs that share one folder, and copying a
// picked picture into it.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/copyfiletofolder.h"
#include "interaction/dialogs/envmapdlg.h"
#include "interaction/dialogs/envmappages.h"
#include "interaction/dialogs/filesdropdown.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfile.h"
#include "model/views/rgbtable.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a picture folder holding the ten stripe images, a colour table and a recorder for
// message boxes. Choices are made by changing a control and then sending the dialog its event, and
// the results are read from Map(), the dialog's own working copy, or from the platform's lists.
class EnvMapEditor : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder = fs::path(FILE_BuildAppFile(29, "x")).parent_path().string() + "/";
        fs::create_directories(folder);
        // Ten images are five thicknesses in two orientations. The stripe page picks from them by
        // name, so a test cannot go on without them.
        ASSERT_EQ(ENVMAP_WriteStripeImages(folder), 10);
        // The colour table is global. It is made only when none is there yet, and ownTable makes
        // TearDown delete it only in that case.
        if (!rgbTable) {
            rgbTable = new RGBTableClass();
            ownTable = true;
        }
        // Boxes are answered with 1 at once and kept as title, bar and text, with an empty part
        // for a null pointer, so a test can compare both in one string.
        DLG_MessageBoxResponderSlot() = [this](const char* message, const char* title, short) {
            messages.push_back(std::string(title ? title : "") + "|" + (message ? message : ""));
            return short(1);
        };
    }
    void TearDown() override {
        // The responder outlives the single test, so it is cleared here; otherwise a later test
        // would be handed the file picked last.
        SYS_FileDialogResponder() = {};
        if (ownTable) {
            delete rgbTable;
            rgbTable = nullptr;
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(UserFolder(), ec);
        DialogTest::TearDown();
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Show(kvoDialog& d) { Send(d, 1000, kvoEventDlg(257)); }
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    // As the person's click does: the platform changes the item, then the toolkit hears of it.
    static void Choose(kvoDialog& d, unsigned id, unsigned index) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        if (dynamic_cast<kvoDropDownControl*>(l))
            SYS_SetCurDropDownItem(l->GetSysObj(), short(index));
        else
            l->SetCurItem(index);
        Send(d, id, kvoEventDropDown(short(0xE00), l));
    }
    // The reason tells the dialog where the drag stands: the tests send 0x901 while the slider is
    // still moving and 0x906 when it is let go.
    static void Slide(kvoDialog& d, unsigned id, unsigned short value, short reason) {
        auto* s = static_cast<kvoSliderControl*>(d.FindCtl(id));
        s->SetValue(value);
        Send(d, id, kvoEventSlider(reason, s));
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static bool Visible(kvoDialog& d, unsigned id) { return d.FindCtl(id)->IsVisible(); }
    // A list can report that nothing is selected in two ways, by a zero return or by an index of
    // 0xFFFFFFFF; both read as "(none)". The 255 leaves the last byte of the zeroed buffer as
    // terminator.
    static std::string Current(kvoDialog& d, unsigned id) {
        char text[256] = {};
        unsigned index = 0;
        if (!static_cast<kvoBaseListControl*>(d.FindCtl(id))->GetCurItem(&index, text, 255) ||
            index == 0xFFFFFFFFu)
            return "(none)";
        return text;
    }
    static int Index(kvoDialog& d, unsigned id) {
        unsigned index = 0xFFFFFFFFu;
        if (!static_cast<kvoBaseListControl*>(d.FindCtl(id))->GetCurItem(&index, nullptr, 0) ||
            index == 0xFFFFFFFFu)
            return -1;
        return int(index);
    }
    // Reads the entries from the platform control and not from the toolkit's object, so the tests
    // compare what a person would see listed.
    static std::vector<std::string> Items(kvoControl* c) {
        std::vector<std::string> out;
        short n = 0;
        SYS_GetDropDownItemCount(c->GetSysObj(), &n);
        for (short i = 0; i < n; ++i) {
            char text[256] = {};
            SYS_GetDropDownItem(c->GetSysObj(), i, text, 1, nullptr);
            out.push_back(text);
        }
        return out;
    }
    static std::string UserFolder() {
        return fs::path(_FILE_BuildAppFile(29, "x", true, false)).parent_path().string() + "/";
    }
    // Opening a file stream does not create its directories, hence the first step. The stream is a
    // temporary, so the bytes are written and the file closed before the function returns.
    void WriteFile(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The open dialog answers with this file.
    void Pick(const std::string& path) {
        // The path is captured by value, because the dialog opens only after Pick has returned.
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            f->SetFullName(path.c_str());
            return short(1);
        };
    }

    std::string folder;
    bool ownTable = false;
    std::vector<std::string> messages;
    ScratchDir scratch{"envmapdlg"};
};

// Each stored map opens on its page, and the page commits at once: the copy then matches what
// is shown.
TEST_F(EnvMapEditor, TheStoredMapChoosesThePageAndItsPictureAtOnce) {
    struct Case {
        int32_t type, attribute, thickness, orientation;
        // Attribute 0 is thickness and 1 is orientation. The picture name joins both stored
        // values: thickness 3 with orientation 0 gives ZebraThickV, and the unknown thickness -1
        // falls back to Medium.
        int attribute_;      // the selected attribute, -1 none
        unsigned pageId;     // 0: none
        const char* picture; // the copy's picture file after opening
    } cases[] = {
        {2, 1, 3, 0, 1, 9, "ZebraThickV.bmp"},   {2, 0, 0, 1, 0, 9, "ZebraThinestH.bmp"},
        {2, 0, -1, 0, 0, 9, "ZebraMediumV.bmp"}, {1, 0, 2, 1, 0, 3, ""},
        {7, 0, 4, 1, -1, 0, "ZebraMediumV.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.attribute);
        EnvMap map;
        map.shaderType = c.type;
        map.attribute = c.attribute;
        map.thickness = c.thickness;
        map.orientation = c.orientation;
        kvoEnvMapDlg d(map, nullptr, 0, 0x8000001u);
        Show(d);
        if (c.attribute_ < 0) {
            EXPECT_EQ(d.CurrentPage(), nullptr);
            EXPECT_EQ(Index(d, kvoEnvMapDlg::kTypes), -1);
            for (unsigned id : {1008u, 1009u, 1010u})
                EXPECT_FALSE(Enabled(d, id)) << id;
            // Thickness 4 with orientation 1 would name ZebraThickestH; the picture checked below
            // is still ZebraMediumV, so the page values were not applied.
            EXPECT_EQ(d.Map().shaderType, 7) << "nothing committed";
        } else {
            ASSERT_NE(d.CurrentPage(), nullptr);
            EXPECT_EQ(d.CurrentPage()->GetId(), c.pageId);
            EXPECT_EQ(Index(d, kvoEnvMapDlg::kAttributes), c.attribute_);
        }
        EXPECT_EQ(d.Map().PictureFile(), c.picture);
        // The hidden box keeps the caller's choice.
        EXPECT_FALSE(Visible(d, kvoEnvMapDlg::kUseObjColor));
    }
    // Orientation mode shows only the two buttons where the first two thickness buttons stand.
    EnvMap map;
    map.shaderType = 2;
    map.attribute = 1;
    map.orientation = -1;
    kvoEnvMapDlg d(map, nullptr, 0, 0x8000001u);
    for (unsigned id = 1053; id <= 1057; ++id)
        EXPECT_FALSE(Visible(d, id)) << id;
    EXPECT_TRUE(Visible(d, 1058));
    EXPECT_EQ(static_cast<kvoRadioBtnControl*>(d.FindCtl(1058))->IsChecked(), 1)
        << "an unknown orientation shows horizontal";
    kvoRect a, b;
    d.GetControlBounds(1058, a);
    d.GetControlBounds(1053, b);
    EXPECT_EQ(a.top, b.top);
    // A click on vertical commits that stripe picture; switching to thickness shows five.
    Send(d, 1059, kvoEventRadioBtn(0x700, d.FindCtl(1059)));
    EXPECT_EQ(d.Map().orientation, 0);
    EXPECT_EQ(d.Map().PictureFile(), "ZebraMediumV.bmp");
    Choose(d, kvoEnvMapDlg::kAttributes, 0);
    EXPECT_TRUE(Visible(d, 1057));
    EXPECT_FALSE(Visible(d, 1058));
    // The button ids follow the thickness, so 1057 stands for 1057 - 1053 = 4. The vertical
    // orientation chosen before is kept, which gives the V in the name.
    Send(d, 1057, kvoEventRadioBtn(0x700, d.FindCtl(1057)));
    EXPECT_EQ(d.Map().PictureFile(), "ZebraThickestV.bmp");
    EXPECT_EQ(d.Map().thickness, 4);
}

TEST_F(EnvMapEditor, TheColourPageClampsTypedChannelsAndCommitsOnlyWhenADragEnds) {
    EnvMap map;
    map.shaderType = 1;
    map.red = 10;
    map.green = 20;
    map.blue = 30;
    kvoEnvMapDlg d(map, nullptr, 0, 0x8000001u);
    Show(d);
    ASSERT_EQ(d.CurrentPage(), d.ColorPage());
    struct Typed {
        unsigned id;
        const char* text;
        unsigned char red, green, blue;
    } typed[] = {
        {1029, "300", 255, 20, 30}, // more than a channel holds is the brightest
        {1032, "abc", 255, 0, 30},
        {1035, "", 255, 0, 0},
        {1032, "128", 255, 128, 0},
    };
    // The rows act on one dialog and add up: each changes one channel and must leave the other two
    // as the row before left them. Text that is no number, and an empty field, count as 0.
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        Type(d, t.id, t.text);
        EXPECT_EQ(d.Map().red, t.red);
        EXPECT_EQ(d.Map().green, t.green);
        EXPECT_EQ(d.Map().blue, t.blue);
        // The pixels are checked as well, because a commit has to repaint the picture and not only
        // store the three numbers. Without a picture there would be no first pixel to compare,
        // hence the ASSERT.
        ASSERT_TRUE(d.Map().HasPicture());
        EXPECT_EQ(d.Map().Rgba()[0], t.red);
    }
    unsigned short slider = 0;
    static_cast<kvoSliderControl*>(d.FindCtl(1030))->GetValue(slider);
    EXPECT_EQ(slider, 255);
    // Dragging shows the value in the field without committing; the drop commits.
    Slide(d, 1036, 200, 0x901);
    char text[16] = {};
    d.GetControlText(1035, text, sizeof text);
    EXPECT_STREQ(text, "200");
    EXPECT_EQ(d.Map().blue, 0) << "not committed while dragging";
    Slide(d, 1036, 200, 0x906);
    EXPECT_EQ(d.Map().blue, 200);
    // A colour no entry has exactly leaves the names without a selection; a name sets the
    // colour and commits through the fields.
    EXPECT_EQ(Index(d, kvoColorCtrlEMPage::kNames), -1);
    auto* names = static_cast<kvoBaseListControl*>(d.FindCtl(kvoColorCtrlEMPage::kNames));
    const std::vector<std::string> listed = Items(names);
    ASSERT_EQ(listed.size(), 256u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                               [](const std::string& a, const std::string& b) {
                                   return std::strcmp(a.c_str(), b.c_str()) < 0;
                               }));
    const int32_t white = rgbTable->NameToIndex("White", -1);
    ASSERT_GE(white, 0);
    // The list is sorted by name, so an index into the table cannot serve as a position in the
    // list; the name links the two.
    const auto at = std::find(listed.begin(), listed.end(), rgbTable->entries[white].name);
    Choose(d, kvoColorCtrlEMPage::kNames, unsigned(at - listed.begin()));
    EXPECT_EQ(d.Map().red, rgbTable->entries[white].color.red);
    EXPECT_EQ(d.Map().blue, rgbTable->entries[white].color.blue);
    // colorChoice keeps the position in the sorted list, not the index in the table.
    EXPECT_EQ(d.Map().colorChoice, int32_t(at - listed.begin()));
}

TEST_F(EnvMapEditor, ThePicturePageFindsTheStoredFileByNameAndDropsOneThatDoesNotRead) {
    WriteFile(folder + "b.bmp", "not a picture");
    fs::copy_file(folder + "ZebraThickH.bmp", folder + "c.bmp");
    EnvMap map;
    map.shaderType = 0;
    map.fileName = "c.bmp";
    // The first two entries are not files, so the first file has position 2. Now b.bmp holds that
    // place and c.bmp has moved to 3; going by the stored number would open the wrong file.
    map.fileChoice = 2; // saved when c.bmp was the first file listed
    {
        kvoEnvMapDlg d(map, nullptr, 0, 0x8000001u);
        Show(d);
        ASSERT_EQ(d.CurrentPage(), d.ImagePage());
        // Files added since move the position; the name holds.
        EXPECT_EQ(Current(d, kvoStringCtrlEMPage::kFiles), "c.bmp");
        EXPECT_EQ(d.Map().PictureFile(), "c.bmp");
        EXPECT_EQ(d.Map().fileChoice, 3);
        auto* files = d.ImagePage()->Files();
        const std::vector<std::string> before = Items(files);
        Choose(d, kvoStringCtrlEMPage::kFiles, 2);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Error|" + SS_Text(5555));
        EXPECT_FALSE(d.Map().HasPicture());
        // The failed choice falls back to the first entry: position 0, its four-character name in
        // the map, and no picture.
        EXPECT_EQ(d.Map().fileChoice, 0);
        EXPECT_EQ(d.Map().fileName, SS_Text(1877).substr(0, 4));
        EXPECT_EQ(Items(files).size(), before.size() - 1) << "the unreadable file is taken off";
        EXPECT_EQ(Index(d, kvoStringCtrlEMPage::kFiles), 0);
        // Cancel leaves the caller's map as it was.
        Send(d, kvoIdCancel, kvoEventPushBtn(0x500, d.FindCtl(kvoIdCancel)));
        EXPECT_EQ(d.Result(), 0);
    }
    // Checked after the dialog is gone: it worked on its own copy, so the caller's map still names
    // c.bmp although the copy had lost it.
    EXPECT_EQ(map.fileName, "c.bmp");
}

TEST_F(EnvMapEditor, DropDownsOfOneFolderShareTheirListAndAPickedPicture) {
    WriteFile(folder + "PHOTO.JPG", "x");
    WriteFile(folder + "notes.txt", "x");
    WriteFile(folder + "logo.png", "x");
    kvoDialog host(nullptr, 100, "host", kvoRect(0, 0, 300, 200), 0, 0, "host");
    auto make = [&](unsigned id, const char* filter) {
        auto* c = new kvoFilesDropDownControl(&host, id, 0x10000000, kvoRect(5, 5, 200, 150),
                                              nullptr, 0, 0, 29, filter);
        host.AddControl(c);
        return c;
    };
    kvoFilesDropDownControl* first = make(101, "");
    // An empty filter does not mean that everything is listed: it takes PHOTO.JPG in spite of the
    // capitals, and leaves out notes.txt and logo.png.
    std::vector<std::string> listed = Items(first);
    ASSERT_GE(listed.size(), 3u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "PHOTO.JPG"), listed.end())
        << "camera files are upper case";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "notes.txt"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "logo.png"), listed.end());
    // No file added.bmp exists on disk; the name is only put into the lists of drop-downs on
    // folder 29. The call for folder 12 also returns 1, though no drop-down here shows that
    // folder.
    EXPECT_EQ(kvoFilesDropDownControl::AddNewItem("added.bmp", 29), 1);
    EXPECT_EQ(kvoFilesDropDownControl::AddNewItem("elsewhere.bmp", 12), 1);
    // A second on the same folder and filter copies the list as it stands; another filter
    // lists the folder itself, by pieces ended with ";".
    kvoFilesDropDownControl* second = make(102, "");
    EXPECT_EQ(Items(second), Items(first));
    // The name without a file is what proves the copying: a second control that read the folder
    // itself would not list it.
    EXPECT_EQ(Items(second).back(), "added.bmp");
    char text[64] = "kept";
    EXPECT_EQ(second->GetCurItem(text, sizeof text), 0);
    EXPECT_STREQ(text, "kept") << "None leaves the buffer";
    kvoFilesDropDownControl* pngs = make(103, "png;gif");
    listed = Items(pngs);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "logo.png"), listed.end());
    EXPECT_EQ(listed.size(), 3u) << "gif is not ended by ';'";
    // Picking a picture copies it in; every drop-down of the folder lists it and keeps its
    // entry, the one used selects it.
    first->SetCurItem("PHOTO.JPG");
    const std::string source = scratch.Path() + "wood.jpg";
    WriteFile(source, "picture bytes");
    Pick(source);
    // Entry 1 is no file but the command that opens the file dialog.
    Choose(host, 102, 1);
    EXPECT_EQ(Current(host, 102), "wood.jpg");
    EXPECT_EQ(Current(host, 101), "PHOTO.JPG");
    listed = Items(first);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "wood.jpg"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "added.bmp"), listed.end())
        << "re-read from the folder";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("|" + SS_Text(5265), 0), 0u) << messages.back();
    // A cancelled pick goes back to the entry shown before.
    SYS_FileDialogResponder().openFile = [](FileNameSpec*, short) { return short(0); };
    Choose(host, 102, 1);
    EXPECT_EQ(Current(host, 102), "wood.jpg");
    EXPECT_EQ(kvoFilesDropDownControl::Registered().size(), 3u);
}

TEST_F(EnvMapEditor, CopyingAPictureChecksItsNameAndReplacesSafely) {
    // The name is checked with regard to case and not only at its end: kind 0 refuses photo.JPG
    // but takes photo.jpg.txt. Kind 66 also takes the .png and .psd names, kind 80 refuses
    // scan.psd, and notes.txt is refused even by 66.
    struct Case {
        const char* name;
        int kind;
        bool accepted;
    } cases[] = {
        {"wood.jpg", 0, true},  {"photo.JPG", 0, false},  {"photo.jpg.txt", 0, true},
        {"map.png", 0, false},  {"map.png", 66, true},    {"scan.psd", 80, false},
        {"scan.psd", 66, true}, {"notes.txt", 66, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyFileToFolder_Accepts(c.name, c.kind), c.accepted) << c.name << c.kind;
    // A start value of its own shows that a cancelled or refused copy leaves the caller's buffer
    // alone.
    char name[256] = "untouched";
    SYS_FileDialogResponder().openFile = [](FileNameSpec*, short) { return short(0); };
    EXPECT_FALSE(CopyFileToFolder(name, 29, 0));
    EXPECT_TRUE(messages.empty()) << "cancel says nothing";
    const std::string source = scratch.Path() + "map.png";
    WriteFile(source, "png bytes");
    Pick(source);
    // The same file is refused for kind 0 and taken for kind 66 below, so the kind passed in
    // decides. A refusal is told with a warning, where a cancel is silent.
    EXPECT_FALSE(CopyFileToFolder(name, 29, 0));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Warning!|", 0), 0u);
    EXPECT_STREQ(name, "untouched");
    ASSERT_TRUE(CopyFileToFolder(name, 29, 66));
    EXPECT_STREQ(name, "map.png");
    // The copy went to the user's folder; copying that file onto itself keeps it whole.
    std::string copied;
    kvoFolder listing(29, "", "", 1, 31);
    listing.Reload(1);
    ASSERT_TRUE(listing.GetFullName(std::string("map.png"), copied));
    Pick(copied);
    // Source and target are now the same file. Opening the target for writing before the source is
    // read would empty it, so the bytes are compared afterwards and not just the result.
    EXPECT_TRUE(CopyFileToFolder(name, 29, 66));
    std::ifstream in(copied, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "png bytes");
}

} // namespace
