// The utility dialogs in the running application: File > Shortcuts gives a command a function
// key that is saved where other programs can read it and that runs the command; the About box
// as the screen shows it, with a credit area that opens its page; a text size typed in
// millimetres; damaged settings files costing nothing but their settings.
#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/fontsizedlg.h"
#include "interaction/dialogs/linepatterndlg.h"
#include "interaction/dialogs/qtmovoptsdlg.h"
#include "interaction/dialogs/shortcutmgr.h"
#include "interaction/dialogs/splashdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/kb.h"
#include "model/annotations/linefonts.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_movie.h"
#include "platform/system/sys_screenshot.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

short PositionOf(short menuId, short item) {
    kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
    return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
}

template <class D> D* OpenDialog() {
    for (kvoDialog* d : DLGC_ActiveDialogs())
        if (auto* p = dynamic_cast<D*>(d); p && p->IsManaged()) return p;
    return nullptr;
}

struct RecordingLauncher : SysLauncher {
    std::vector<std::vector<std::string>> started;
    long Spawn(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return 4242;
    }
    bool Running(long) override { return false; }
};

class UtilityDialogsApp : public RunningApp {
protected:
    void ClickControl(kvoDialog* d, unsigned id) {
        kvoControl* c = d ? d->FindCtl(id) : nullptr;
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void ClickAt(short x, short y) {
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // A click on row n of a list, scrolled to the top first.
    void ClickRow(kvoDialog* d, unsigned id, unsigned n) {
        auto* list = dynamic_cast<kvoListControl*>(d->FindCtl(id));
        ASSERT_NE(list, nullptr);
        list->SetTopItem(n);
        kvoRect r, global, local;
        ASSERT_TRUE(list->GetItemBounds(r, n));
        ASSERT_TRUE(list->GetBounds(global, 0) && list->GetBounds(local, 1));
        // The row is in the dialog's coordinates.
        ClickAt(short((r.left + r.right) / 2 + global.left - local.left),
                short((r.top + r.bottom) / 2 + global.top - local.top));
    }
    void TypeKeys(const std::string& text) {
        for (unsigned char c : text) {
            script.PostKeyDown(c, 0);
            script.PostKeyUp(c, 0);
        }
    }
    // The screen inside a dialog's bounds.
    static std::vector<uint32_t> Shot(kvoDialog* d, int* w, int* h, const std::string& path) {
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        EXPECT_TRUE(SYS_WriteScreenshot(path.c_str()) &&
                    SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        kvoRect r;
        EXPECT_TRUE(d->GetBounds(r, 0));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return out;
    }
    static std::vector<std::pair<short, short>>& Ran() {
        static std::vector<std::pair<short, short>> ran;
        return ran;
    }
};

// File > Shortcuts: F5 typed for a command without a key, Assign and OK. The shortcuts file
// then holds the command's saved name = F5, Python's configparser reads it so, and F5 runs it.
TEST_F(UtilityDialogsApp, AFunctionKeyAssignedInTheManagerIsSavedAndRunsItsCommand) {
    script.waitForSteps = true;
    std::string internal, categoryName, commandName;
    short menuId = 0, item = 0;
    Step([&] {
        ASSERT_NE(kb, nullptr);
        prefs->m_general->m_shortCutKeys = 1;
        // A menu command of the View menu without a key.
        for (short i = 0; i < kb->m_count && internal.empty(); ++i) {
            const KBEntry& e = kb->m_entries[i];
            if (e.key || e.paletteTool || e.menuId != kViewMenu) continue;
            char category[64] = {}, command[64] = {};
            ASSERT_TRUE(KB_ParseName(i, category, sizeof category, command, sizeof command));
            internal = e.internal;
            categoryName = category;
            commandName = command;
            menuId = e.menuId;
            item = e.item;
        }
        ASSERT_FALSE(internal.empty()) << "a View command without a key";
        PickFromMenu(script, 129, PositionOf(129, 15));
    });
    // The row of a list whose text is the name, or begins with it and " --> ".
    auto rowOf = [](kvoDialog* d, unsigned id, const std::string& name) {
        auto* list = dynamic_cast<kvoListControl*>(d->FindCtl(id));
        unsigned count = 0;
        list->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[128] = {};
            list->GetItem(i, text, sizeof text);
            if (text == name || std::string(text).rfind(name + " --> ", 0) == 0) return i;
        }
        ADD_FAILURE() << name;
        return 0u;
    };
    Step([&] {
        auto* d = OpenDialog<kvoShortCutMgrDlgC>();
        ASSERT_NE(d, nullptr) << "File > Shortcuts opens the manager";
        ClickRow(d, kvoShortCutMgrDlgC::kCategories,
                 rowOf(d, kvoShortCutMgrDlgC::kCategories, categoryName));
    });
    Step([&] {
        auto* d = OpenDialog<kvoShortCutMgrDlgC>();
        ClickRow(d, kvoShortCutMgrDlgC::kCommands,
                 rowOf(d, kvoShortCutMgrDlgC::kCommands, commandName));
    });
    Step([&] {
        ClickControl(OpenDialog<kvoShortCutMgrDlgC>(), kvoShortCutMgrDlgC::kKey);
        TypeKeys("f5");
    });
    Step([&] { ClickControl(OpenDialog<kvoShortCutMgrDlgC>(), kvoShortCutMgrDlgC::kAssign); });
    Step([&] {
        auto* d = OpenDialog<kvoShortCutMgrDlgC>();
        ASSERT_NE(d, nullptr);
        char text[128] = {};
        d->GetControlText(kvoShortCutMgrDlgC::kCommands, text, sizeof text);
        auto* list = dynamic_cast<kvoListControl*>(d->FindCtl(kvoShortCutMgrDlgC::kCommands));
        unsigned at = 0;
        list->GetCurItem(&at, text, sizeof text);
        EXPECT_TRUE(std::string(text).find(" --> F5") != std::string::npos) << text;
        ClickControl(d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(OpenDialog<kvoShortCutMgrDlgC>(), nullptr) << "OK closed it";
        const std::string file = FILE_BuildIniFile(2, 12);
        IniFile ini(file, false);
        char key[8] = {};
        ini.GetStr("Shortcuts", internal.c_str(), "", key, sizeof key);
        EXPECT_STREQ(key, "F5");
        // Another program's reader, strict about duplicate sections and entries.
        const std::string out = root + "configparser.txt";
        const std::string cmd =
            "python3 -c \"import configparser,sys; c=configparser.ConfigParser("
            "interpolation=None, delimiters=('=',)); c.optionxform=str; c.read(sys.argv[1]); "
            "print(c['Shortcuts'][sys.argv[2]])\" '" +
            file + "' '" + internal + "' > '" + out + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(out);
        std::string read;
        std::getline(in, read);
        EXPECT_EQ(read, "F5");
        Ran().clear();
        globals->SetExecuteInstreamCmd([](short m, short i, short phase) -> short {
            if (phase == 1) Ran().emplace_back(m, i);
            return 0;
        });
        script.PostKeyDown(0x10, 96);
        script.PostKeyUp(0x10, 96);
    });
    Step([&] {
        globals->SetExecuteInstreamCmd(nullptr);
        EXPECT_EQ(Ran(), (std::vector<std::pair<short, short>>{{menuId, item}})) << "F5 ran it";
        // The command may open its dialog: it is cancelled, so that the program can quit.
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (d && d->IsManaged()) d->Terminate(0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Help > About: the box as the screen shows it, a credit area with an address set reaching the
// launcher, and OK closing it.
TEST_F(UtilityDialogsApp, TheAboutBoxShowsThePictureAndVersionAndOpensACreditPage) {
    script.waitForSteps = true;
    RecordingLauncher launcher;
    Step([&] {
        SYS_SetLauncher(&launcher);
        IniFile prefsIni(FILE_BuildIniFile(2, 0), true);
        prefsIni.PutStr("Splash", "DV", "https://example.org/viewer");
        PickFromMenu(script, 142, PositionOf(142, 128));
    });
    Step([&] {
        kvoSplashDlgC* d = DLG_SplashWindow();
        ASSERT_NE(d, nullptr) << "About opens the window";
        ASSERT_TRUE(d->IsManaged());
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = Shot(d, &w, &h, root + "about.png");
        EXPECT_EQ(w, 530);
        EXPECT_EQ(h, 420);
        ExpectGoldenImage(pixels, w, h, "about_box.png");
        kvoRect r;
        ASSERT_TRUE(d->GetBounds(r, 0));
        // The strip between x 302 and 412 of the credits: the "DV" entry.
        ClickAt(short(r.left + 350), short(r.top + 370));
    });
    Step([&] {
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0],
                  (std::vector<std::string>{"xdg-open", "https://example.org/viewer"}));
        ASSERT_NE(DLG_SplashWindow(), nullptr) << "the box stays open";
        ClickControl(DLG_SplashWindow(), kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(DLG_SplashWindow(), nullptr) << "OK closed and destroyed it";
        SYS_SetLauncher(nullptr);
    });
    EXPECT_EQ(Run(), 0);
}

// Text > Size > Other with "10 mm" typed: new text is 10 mm high.
TEST_F(UtilityDialogsApp, ATextSizeTypedInMillimetresGivesNewTextThatHigh) {
    script.waitForSteps = true;
    Step([&] {
        gSelect->DeSelect(0);
        // The size dialog runs modally inside the command; the steps go on within it.
        instream_options(kTextSizeMenu, 17);
        // The size new text is made with.
        EXPECT_NEAR(globals->TextFontHeight(1.0f), 10 / 25.4, 1e-5);
    });
    Step([&] {
        auto* d = OpenDialog<kvoFontSizeDlgC>();
        ASSERT_NE(d, nullptr) << "Other opens the size dialog";
        ClickControl(d, kvoFontSizeDlgC::kSize);
        // The shown size away, on both sides of the caret.
        for (int i = 0; i < 24; ++i) {
            script.PostKeyDown(8, 51);
            script.PostKeyUp(8, 51);
            script.PostKeyDown(127, 117);
            script.PostKeyUp(127, 117);
        }
        TypeKeys("10 mm");
    });
    Step([&] {
        auto* d = OpenDialog<kvoFontSizeDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->TextUnit(), 4) << "the word chose millimetres";
        ClickControl(d, kvoIdOK);
    });
    EXPECT_EQ(Run(), 0);
}

// Pen > Pattern > Other on a selected line: the row clicked and a scale typed reach the line.
TEST_F(UtilityDialogsApp, TheLinePatternDialogGivesTheSelectedLineItsFontAndScale) {
    script.waitForSteps = true;
    LineClass* line = nullptr;
    Step([&] {
        ASSERT_GE(LFM_GetTableSize(), 3) << "the installed line fonts";
        line = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        thelist->Insert(line);
        gSelect->SelectOne(line, 1, 1, 1);
        instream_options(190, 13);
        EXPECT_EQ(line->m_flags.pen.GetLineStyle(), 2);
        EXPECT_NEAR(line->m_flags.pen.GetScale() * ENTU_CalcBaseScale(nullptr), 2.5, 1e-5);
    });
    Step([&] {
        auto* d = OpenDialog<kvoLinePatternDlgC>();
        ASSERT_NE(d, nullptr) << "Other opens the line pattern dialog";
        ClickRow(d, kvoLinePatternDlgC::kStyles, 2);
    });
    Step([&] {
        auto* d = OpenDialog<kvoLinePatternDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->LineFont(), 2);
        ClickControl(d, kvoLinePatternDlgC::kScale);
        for (int i = 0; i < 24; ++i) {
            script.PostKeyDown(8, 51);
            script.PostKeyUp(8, 51);
            script.PostKeyDown(127, 117);
            script.PostKeyUp(127, 117);
        }
        TypeKeys("2.5");
    });
    Step([&] { ClickControl(OpenDialog<kvoLinePatternDlgC>(), kvoIdOK); });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// A journal movie with capture mode 1 saved: the dialog opens on the drawing window and the
// movie has that window's size.
TEST_F(UtilityDialogsApp, AMovieOfTheDrawingWindowHasItsSize) {
    script.waitForSteps = true;
    const std::string movie = root + "docs/session.mov";
    kvoRect window;
    Step([&] {
        {
            kvoQTMovOptsDlgC probe(1, 0, 0);
            IniFile ini(probe.QueryIniFolderFile(nullptr, 0), true);
            ini.PutUINT32("QTMovieOpts", "CaptureMode", 1);
        }
        QTMOV_CompressionResponder() = [](SysMovieSettings& s) {
            s.frameRate = 10;
            return short(1);
        };
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs/").c_str(), "session.mov");
            return short(1);
        };
        SYS_GetWindowRect(CurrentId(), window);
        instream_options(kJournalMenu, 7);
    });
    Step([&] {
        auto* d = OpenDialog<kvoQTMovOptsDlgC>();
        ASSERT_NE(d, nullptr) << "the movie asks what to capture";
        auto* on = dynamic_cast<kvoRadioBtnControl*>(d->FindCtl(kvoQTMovOptsDlgC::kWindow));
        EXPECT_EQ(on->IsChecked(), 1) << "the saved mode: the drawing window";
        ClickControl(d, kvoIdOK);
    });
    Step([&] { SYS_Delay(12); });
    Step([&] {
        instream_options(kJournalMenu, 8);
        QTMOV_CompressionResponder() = nullptr;
        SYS_FileDialogResponder() = {};
        // Read back as ffprobe reads it, through libavformat.
        AVFormatContext* f = nullptr;
        ASSERT_EQ(avformat_open_input(&f, movie.c_str(), nullptr, nullptr), 0) << movie;
        ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
        const int w = window.right - window.left, h = window.bottom - window.top;
        EXPECT_EQ(f->streams[0]->codecpar->width, w & ~1) << "the window is " << w << " wide";
        EXPECT_EQ(f->streams[0]->codecpar->height, h & ~1) << "the window is " << h << " high";
        avformat_close_input(&f);
    });
    EXPECT_EQ(Run(), 0);
}

// Damaged "splash.ini" and "Shortcuts.ini" at start-up: the program starts, the About box has
// its standard size and the shortcuts their factory keys.
TEST_F(UtilityDialogsApp, DamagedSplashAndShortcutsFilesGiveTheirDefaults) {
    script.waitForSteps = true;
    const std::string settings = _QueryFolderPath(2, root + "user/");
    std::filesystem::create_directories(settings);
    {
        std::ofstream(settings + "splash.ini", std::ios::binary)
            << "[Settings]\nSplashPictWdHt=-3,99999\nSplashPictId=x\n\x01\xff[[[\nShowPaths="
               "maybe\n";
    }
    const std::string shortcuts = FILE_BuildIniFile(2, 12);
    std::filesystem::create_directories(std::filesystem::path(shortcuts).parent_path());
    std::ofstream(shortcuts, std::ios::binary)
        << "[Shortcuts\nCurKeySetName=a[b\n[]\n=F5\nZoom In==F99\n\xff\xfe";
    Step([&] {
        ASSERT_NE(kb, nullptr);
        char set[64] = {};
        KB_GetKeySetName(set, sizeof set);
        EXPECT_STREQ(set, "Shortcuts");
        std::vector<unsigned char> keys;
        for (short i = 0; i < kb->m_count; ++i)
            keys.push_back(kb->m_entries[i].key);
        KB_FactorySettings(0);
        for (short i = 0; i < kb->m_count; ++i)
            EXPECT_EQ(kb->m_entries[i].key, keys[size_t(i)]) << kb->m_entries[i].name;
        PickFromMenu(script, 142, PositionOf(142, 128));
    });
    Step([&] {
        kvoSplashDlgC* d = DLG_SplashWindow();
        ASSERT_NE(d, nullptr);
        kvoRect r;
        ASSERT_TRUE(d->GetBounds(r, 0));
        EXPECT_EQ(r.right - r.left, 530);
        EXPECT_EQ(r.bottom - r.top, 420);
        script.PostKeyDown(27, 0x35);
        script.PostKeyUp(27, 0x35);
    });
    Step([] { EXPECT_EQ(DLG_SplashWindow(), nullptr) << "Escape closed it"; });
    EXPECT_EQ(Run(), 0);
}

} // namespace
