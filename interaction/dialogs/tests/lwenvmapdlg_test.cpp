// The render environment-map settings: the stored map shown, the controls each kind uses, what
// keeps OK off, OK as one undo step, oversized images dropped, and the library file written by
// "Add to Render Library" with the names its file name cannot hold refused.

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/lwenvmapdlg.h"
#include "interaction/dialogs/tests/renderdlg_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfile.h"
#include "model/render/lwenvmap.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderlibitem.h"
#include "model/render/renderlibrary.h"
#include "model/render/renderutils.h"
#include "model/undo/undo.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using D = kvoLwEnvMapSettingsDlgC;

// A 24-bit Windows bitmap of w by h grey pixels.
void WriteBmp(const std::string& path, int w, int h) {
    // A bitmap row is padded to a multiple of four bytes: 8 pixels take 24 bytes and need no
    // padding, while 4097 pixels take 12291 and are padded to 12292.
    const int row = (w * 3 + 3) / 4 * 4;
    // The 54 bytes are the 14-byte file header and the 40-byte info header, with the pixels
    // straight after, so the 8 by 4 image is 54 + 24 * 4 = 150 bytes.
    const uint32_t size = uint32_t(54 + row * h);
    std::string b(size, '\0');
    // Writes the low n bytes of v, lowest first, as the format wants on a host of either byte
    // order. A size of 150 in four bytes becomes 150, 0, 0, 0.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + size_t(i)] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    // One plane at 24 bits a pixel. The header fields not set here, compression among them, stay
    // zero from the string's fill, which means plain uncompressed pixels.
    put(26, 1, 2);
    put(28, 24, 2);
    for (size_t i = 54; i < b.size(); ++i)
        b[i] = char(128);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // dialog can read it.
    std::ofstream(path, std::ios::binary) << b;
}

// Runs the dialogs without a user. A test either sends events to a dialog it holds itself, or puts
// a script in the slot, which is called with a dialog opened from inside the tested code. The
// images written here are what the image lists can offer.
class LwEnvMapDlg : public RenderDialogTest {
protected:
    void SetUp() override {
        RenderDialogTest::SetUp();
        // The folder has to exist before the images are written, because an output stream creates
        // no directories.
        MakeTextureFolder();
        WriteBmp(textures + "sky.bmp", 8, 4);
        WriteBmp(textures + "ground.bmp", 8, 4);
        // A single pixel row keeps the file small while the width alone makes the image too large.
        // The 8 by 4 images pass the same check.
        WriteBmp(textures + "huge.bmp", 4097, 1);
        RecordMessages();
    }
    void TearDown() override {
        // The slots hold lambdas that capture a test's locals by reference, so they must be
        // emptied before the next test could call them.
        DLG_LwEnvMapScriptSlot() = nullptr;
        DLG_EnvMapLibrarySlot() = nullptr;
        // With an error code, removing a folder that the test did not make raises no exception.
        std::error_code ec;
        // The "x" only serves to obtain a path whose parent is the folder to delete. Removing the
        // whole folder under both path forms keeps an environment map written by one test from
        // being found by the next.
        fs::remove_all(fs::path(FILE_BuildAppFile(30, "x")).parent_path(), ec);
        fs::remove_all(fs::path(_FILE_BuildAppFile(30, "x", true, false)).parent_path(), ec);
        RenderDialogTest::TearDown();
    }
    // Returns the text of the chosen entry. The id must belong to a list control, since the cast
    // is unchecked, and the limit of 255 leaves the last zero byte of the buffer in place.
    static std::string Current(kvoDialog& d, unsigned id) {
        char text[256] = {};
        unsigned index = 0;
        static_cast<kvoBaseListControl*>(d.FindCtl(id))->GetCurItem(&index, text, 255);
        return text;
    }
    // Hands the map over before the opening event, because that event fills the controls from it.
    // The tests declare the map ahead of the dialog, so it outlives the dialog.
    static std::unique_ptr<D> Open(const kvoLwEnvMap& map) {
        auto d = std::make_unique<D>(0, 1);
        d->SetEnvMap(&map);
        Send(*d, kvoIdDialog, kvoEventDlg(257));
        return d;
    }
};

TEST_F(LwEnvMapDlg, TheStoredMapIsShownAndEachKindEnablesItsControls) {
    kvoLwEnvMap map;
    map.m_type = kvoLwEnvMap::FIXED_CROSS;
    // Stored in capitals while the file is in lower case, so the check below shows that the list's
    // own spelling is displayed.
    map.m_images[0] = "SKY.BMP";
    map.m_images[1] = "ground.bmp";
    map.m_centre = Pt3D(1, 2, 3);
    map.m_size = 40;
    map.m_auto = 0;
    auto d = Open(map);
    EXPECT_EQ(Current(*d, D::kImage1), "sky.bmp") << "matched without regard to case";
    EXPECT_EQ(Current(*d, 108), "ground.bmp");
    double x = 0;
    d->GetControlText(D::kCentreY, &x);
    EXPECT_EQ(x, 2);
    EXPECT_FALSE(static_cast<kvoCheckBtnControl*>(d->FindCtl(D::kAuto))->IsChecked());
    // Each row gives a kind, whether the further image controls are on, and whether the centre and
    // size group is on. Kind 1 uses both groups, kind 3 only the second, and kinds 2, 4, 5 and 6
    // neither.
    struct Case {
        unsigned type;
        bool images, fixed;
    } cases[] = {{0, true, false},  {1, true, true},   {2, false, false}, {3, false, true},
                 {4, false, false}, {5, false, false}, {6, false, false}};
    for (Case c : cases) {
        SCOPED_TRACE(c.type);
        Choose(*d, D::kType, c.type);
        EXPECT_EQ(d->EnvMap()->m_type, short(c.type));
        EXPECT_TRUE(Enabled(*d, D::kImage1));
        // Each id of a group is checked, so one control that fails to follow its group is reported
        // by number.
        for (unsigned id = 107; id <= 116; ++id)
            EXPECT_EQ(Enabled(*d, id), c.images) << id;
        for (unsigned id = 117; id <= 126; ++id)
            EXPECT_EQ(Enabled(*d, id), c.fixed) << id;
    }
    // The loop ends on kind 6, where this image's control is off. Its name must survive, so that
    // going back to a kind with several images brings it back.
    EXPECT_EQ(d->EnvMap()->m_images[1], "ground.bmp") << "a disabled image keeps its name";
}

TEST_F(LwEnvMapDlg, OkNeedsTheFirstImageAndForFixedKindsNumbers) {
    kvoLwEnvMap map;
    map.m_type = kvoLwEnvMap::FIXED_CROSS;
    map.m_images[0] = "missing.bmp";
    auto d = Open(map);
    EXPECT_FALSE(Enabled(*d, kvoIdOK)) << "an unlisted name leaves the none entry";
    EXPECT_FALSE(Enabled(*d, D::kAddToLibrary));
    ChooseText(*d, D::kImage1, "sky.bmp");
    EXPECT_TRUE(Enabled(*d, kvoIdOK));
    // The field takes an expression, and the map receives its value, 6, as soon as it is typed.
    Type(*d, D::kCentreX, "2*3");
    EXPECT_EQ(d->EnvMap()->m_centre.x, 6);
    Type(*d, D::kCentreX, "abc");
    EXPECT_FALSE(Enabled(*d, kvoIdOK));
    EXPECT_FALSE(Enabled(*d, D::kAddToLibrary));
    EXPECT_EQ(d->EnvMap()->m_centre.x, 6) << "the previous X stays";
    // The X field still holds "abc" here. Kind 4 does not use the centre, so the bad text no
    // longer counts against OK.
    Choose(*d, D::kType, 4);
    EXPECT_TRUE(Enabled(*d, kvoIdOK)) << "a sphere needs no centre";
    // Entry 0 is the none entry and empties the stored name. The first image is required even for
    // a kind that needs no numbers.
    Choose(*d, D::kImage1, 0);
    EXPECT_EQ(d->EnvMap()->m_images[0], "");
    EXPECT_FALSE(Enabled(*d, kvoIdOK));
}

TEST_F(LwEnvMapDlg, OkIsOneUndoStepAndCancelChangesNothing) {
    UndoList list;
    // The global undo pointer is lent to a local list and has to be put back before that list goes
    // out of scope. The checks in this test are EXPECTs, which carry on after a failure, so the
    // restoring line is reached.
    UndoList* saved = undo;
    undo = &list;
    kvoLwEnvMap* before = RENU_GetLwEnvMap(1);
    before->m_images[0] = "ground.bmp";
    // The script edits the image first and cancels afterwards, so an edit that wrote straight to
    // the stored map would show up below.
    DLG_LwEnvMapScriptSlot() = [&](kvoDialog& d) {
        ChooseText(d, D::kImage1, "sky.bmp");
        Press(d, kvoIdCancel);
    };
    // The callback returns 1 for a cancelled dialog too, so the stored map and the changed state
    // have to tell whether anything happened.
    EXPECT_EQ(LWENVMAPSETDLGCB(0, 0), 1);
    EXPECT_EQ(RENU_GetLwEnvMap(1)->m_images[0], "ground.bmp");
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    DLG_LwEnvMapScriptSlot() = [&](kvoDialog& d) {
        ChooseText(d, D::kImage1, "sky.bmp");
        Choose(d, D::kType, 5);
        Press(d, kvoIdOK);
    };
    // The test opens and closes the undo command around the callback, which gives the dialog's
    // change a command to be recorded in.
    list.InitList("Environment Map", 1);
    LWENVMAPSETDLGCB(0, 0);
    list.CloseList();
    EXPECT_EQ(RENU_GetLwEnvMap(1)->m_images[0], "sky.bmp");
    EXPECT_EQ(RENU_GetLwEnvMap(1)->m_type, 5);
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    // A single undo must bring back both the image and the kind, which goes from 5 to 0.
    list.PerformUndo(0);
    EXPECT_EQ(RENU_GetLwEnvMap(1)->m_images[0], "ground.bmp");
    EXPECT_EQ(RENU_GetLwEnvMap(1)->m_type, 0);
    list.Clear();
    undo = saved;
}

TEST_F(LwEnvMapDlg, AnOversizedImageIsDroppedOnOkAndNamedOnce) {
    kvoLwEnvMap map;
    map.m_images[0] = "huge.bmp";
    map.m_images[1] = "huge.bmp";
    map.m_images[2] = "sky.bmp";
    auto d = Open(map);
    Press(*d, kvoIdOK);
    EXPECT_EQ(d->Result(), 1);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    // Equal first and last positions mean the name occurs at most once. They would also be equal
    // if it were missing, which the next check rules out.
    EXPECT_EQ(m.find("huge.bmp"), m.rfind("huge.bmp")) << m;
    EXPECT_NE(m.find("huge.bmp\r"), std::string::npos) << m;
    // Both slots that named the image are emptied, and the good image stays in slot 2 instead of
    // moving up.
    EXPECT_EQ(d->EnvMap()->m_images[0], "");
    EXPECT_EQ(d->EnvMap()->m_images[1], "");
    EXPECT_EQ(d->EnvMap()->m_images[2], "sky.bmp");
}

TEST_F(LwEnvMapDlg, AddToRenderLibraryWritesTheMapUnderItsCategoryAndRefusesPathNames) {
    for (const char* bad : {"a/b", ".", "..", "", "../up"}) {
        SCOPED_TRACE(bad);
        kvoAddEnvMapToLibDlgC ask("Cube", 0, 1);
        Send(ask, kvoIdDialog, kvoEventDlg(257));
        Type(ask, ask.kName, bad);
        EXPECT_FALSE(Enabled(ask, kvoIdOK));
        // Pressed although the button is disabled: the dialog's own handling must also refuse the
        // name, not just the button's state.
        Press(ask, kvoIdOK);
        EXPECT_EQ(ask.Result(), 0) << "not ended";
    }
    kvoLwEnvMap map;
    map.m_type = kvoLwEnvMap::FIXED_CUBE;
    map.m_images[0] = "sky.bmp";
    map.m_size = 12;
    auto d = Open(map);
    // A cancelled name writes nothing and the settings dialog stays.
    DLG_LwEnvMapScriptSlot() = [&](kvoDialog& a) {
        // A valid name is typed before the cancel, so only the cancel can be what keeps the file
        // from being written.
        Type(a, kvoAddEnvMapToLibDlgC::kName, "Sky");
        Press(a, kvoIdCancel);
    };
    Press(*d, D::kAddToLibrary);
    EXPECT_EQ(d->AddedFile(), "");
    EXPECT_EQ(d->Result(), 0);
    DLG_LwEnvMapScriptSlot() = [&](kvoDialog& a) {
        // The cast holds because the settings dialog is driven by direct events here, so the
        // script only receives the name dialog that it opens.
        auto& ask = static_cast<kvoAddEnvMapToLibDlgC&>(a);
        // The same spelling goes into the file name and the Category entry checked below, so the
        // three must agree.
        EXPECT_EQ(ask.category, "Fixed Cude");
        Type(a, kvoAddEnvMapToLibDlgC::kName, "Sky");
        Press(a, kvoIdOK);
    };
    Press(*d, D::kAddToLibrary);
    const std::string path = d->AddedFile();
    ASSERT_FALSE(path.empty());
    // The file name is the category, " - " and the typed name, which is why a name containing a
    // slash has to be refused: it would lead to another folder.
    EXPECT_EQ(fs::path(path).filename(), "Fixed Cude - Sky.pwe");
    EXPECT_EQ(fs::path(path).parent_path().filename(), "EnvMaps");
    {
        IniFile ini(path, false);
        std::list<std::string> sections;
        // The sections come back in file order, so comparing them with a sorted copy tests the
        // order in which they were written.
        ini.GetSections(sections);
        std::list<std::string> sorted = sections;
        sorted.sort();
        EXPECT_EQ(sections, sorted) << "sections in name order";
        char text[64] = {};
        ini.GetStr("Info", "Category", "", text, sizeof text);
        EXPECT_STREQ(text, "Fixed Cude");
        ini.GetStr("Info", "Name", "", text, sizeof text);
        EXPECT_STREQ(text, "Sky");
        ini.GetStr("PreviewBackground", "Type", "", text, sizeof text);
        EXPECT_STREQ(text, "graduated");
        ini.GetStr("Preview", "Shape", "", text, sizeof text);
        EXPECT_STREQ(text, "Sphere");
        // The round trip loads into a fresh map, so the kind, image and size can only come from
        // the file.
        kvoLwEnvMap back;
        EXPECT_EQ(back.LoadEnvMapArgsIni(ini), 1);
        EXPECT_EQ(back.m_type, kvoLwEnvMap::FIXED_CUBE);
        EXPECT_EQ(back.m_images[0], "sky.bmp");
        EXPECT_EQ(back.m_size, 12);
    }
    // Python's reader takes the file as well.
    const std::string py = "python3 -c \"import configparser,sys; c=configparser.ConfigParser("
                           "interpolation=None, strict=False); c.optionxform=str; "
                           "c.read(sys.argv[1]); sys.exit(0 if c['Info']['Name']=='Sky' and "
                           "'EnvironmentMap' in c else 1)\" '" +
                           path + "'";
    // The exit status is 0 only if the name matches and the map's section exists. The path is
    // quoted because the file name contains spaces.
    EXPECT_EQ(std::system(py.c_str()), 0);
    EXPECT_EQ(d->Result(), 0) << "the settings dialog stays open";
}

TEST_F(LwEnvMapDlg, TheNameIsCheckedAgainstTheLibraryAndANewOneJoinsIt) {
    kvoRenderSpecDB library(30, "EnvMaps", 0, 0);
    const std::string folder = DLGTEST_Folders().File("envmaps/");
    fs::create_directories(folder);
    // One listed map came with the system and one is the user's, since the same typed name is
    // treated differently for each.
    for (auto [name, system] : {std::pair{"Stars", 1}, std::pair{"Sky", 0}}) {
        const std::string path = folder + "Cube - " + name + ".pwe";
        auto* spec = new kvoRenderSpec(30, path.c_str(), "Info");
        spec->WriteSpecFile(path.c_str(), "Cube", name);
        spec->SetSysDefined(short(system));
        library.AddSpec(spec);
    }
    DLG_EnvMapLibrarySlot() = [&library] { return &library; };
    kvoAddEnvMapToLibDlgC ask("Cube", 0, 1);
    Send(ask, kvoIdDialog, kvoEventDlg(257));
    // Lower case still matches "Stars". A system map's name is refused with a message, and no
    // answer could replace it.
    Type(ask, ask.kName, "stars");
    Press(ask, kvoIdOK);
    EXPECT_EQ(ask.Result(), 0) << "a system map's name";
    EXPECT_EQ(ask.newEntry, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], SS_Text(5703) + "|" + SS_Text(5702));
    Type(ask, ask.kName, "sky");
    // The reply given to the next question: 0 is No and 1 is Yes. It stays at 1 for the
    // replacements made through the settings dialog further down.
    answer = 0;
    Press(ask, kvoIdOK);
    EXPECT_EQ(ask.Result(), 0) << "No keeps the dialog";
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], SS_Text(5705) + "|" + SS_Text(5704));
    answer = 1;
    Press(ask, kvoIdOK);
    EXPECT_EQ(ask.Result(), 1);
    EXPECT_EQ(ask.newEntry, 0) << "replaces, no new entry";
    // Through the settings dialog: a new name joins the library, a replaced one does not again.
    kvoLwEnvMap map;
    // The kind is left at its default, which files the map under "Cube", the category of the two
    // listed maps.
    map.m_images[0] = "sky.bmp";
    auto d = Open(map);
    // Captured by reference, so one script types a different name at each of the three presses.
    const char* typed = "Dawn";
    DLG_LwEnvMapScriptSlot() = [&](kvoDialog& a) {
        Type(a, kvoAddEnvMapToLibDlgC::kName, typed);
        Press(a, kvoIdOK);
    };
    Press(*d, D::kAddToLibrary);
    EXPECT_EQ(library.Qty(), 3);
    const kvoRenderSpec* added = library.FindSpec("Cube", "Dawn");
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->IsSysDefined());
    EXPECT_EQ(std::string(added->FileName()), d->AddedFile());
    typed = "Sky";
    Press(*d, D::kAddToLibrary);
    EXPECT_EQ(library.Qty(), 3);
    const kvoRenderSpec* sky = library.FindSpec("Cube", "Sky");
    ASSERT_NE(sky, nullptr);
    // The entry was listed with a file in the test's own folder. After the replacement it must
    // point to the file just written.
    EXPECT_EQ(std::string(sky->FileName()), d->AddedFile()) << "the listed map reads the new file";
    // Yes to a name in another letter case: one map, under the new spelling, in one file.
    const std::string before = d->AddedFile();
    typed = "SKY";
    Press(*d, D::kAddToLibrary);
    EXPECT_EQ(library.Qty(), 3);
    EXPECT_STREQ(library.FindSpec("Cube", "sky")->Name(), "SKY");
    // This check needs a file system that tells "Sky" from "SKY". On one that does not, both
    // spellings name the same file.
    EXPECT_FALSE(fs::exists(before)) << "the old spelling's file went";
    EXPECT_TRUE(fs::exists(d->AddedFile()));
}

} // namespace
