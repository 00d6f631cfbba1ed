// Sound and movie icons in the running application: an opened AIFF file (type 9) and a movie
// (type 10) each place an icon at the next click, recorded for undo; icons, with a recorded
// sound's bytes, come back from both file forms.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/ui/popup.h"

#include "interaction/filemgr/fileopen.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/sound.h"
#include "model/filemgr/native_reader.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class SoundApp : public RunningApp {
protected:
    // Collects the icons in list order, which the tests rely on when they take back() as the
    // newest or index by insertion. An entity flagged deleted is skipped, so an icon that was
    // taken back does not count even while it is still in the list. The pointers stay the list's
    // own and must be fetched again after a reopen.
    static std::vector<SoundClass*> Sounds() {
        std::vector<SoundClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_SOUND)
                out.push_back(static_cast<SoundClass*>(d));
        return out;
    }
    // The stream closes on return, so the file is complete before a step opens it by the returned
    // path.
    std::string Write(const char* name) {
        const std::string path = root + "docs/" + name;
        std::ofstream out(path, std::ios::binary);
        out << "FORM\0\0\0\x04"
               "AIFF";
        return path;
    }
    // Clears the drawing's changed mark and does nothing else; it posts no event.
    static void Quit() { WINDOW_SetFileChanged(0); }
    // Returns the colour without its top byte, or 0 when there is no current window or its pixels
    // cannot be had. Zero is also black, so a caller cannot tell the two apart.
    static uint32_t Pixel(short x, short y) {
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        if (!port || !WM_BeginPixels(port, &px)) return 0;
        // The origin moves window coordinates into the port's buffer, and stride counts pixels in
        // a row. With originX 0, originY 20 and stride 512, the point (198, 148) is element 168 *
        // 512 + 198 = 86214.
        const uint32_t v = px.data[size_t(y + px.originY) * px.stride + x + px.originX] & 0xFFFFFF;
        WM_EndPixels(port);
        return v;
    }
};

TEST_F(SoundApp, OpenedSoundAndMovieFilesPlaceIconsAtAClick) {
    const std::string aiff = Write("beep.aif");
    const std::string movie = Write("clip.mov");
    struct Case {
        std::string path;
        short type;
        unsigned char subtype;
        short x;
    };
    // The clicks are 100 pixels apart, so that the second icon is not placed on the first.
    const std::vector<Case> cases = {{aiff, 9, kSoundFile, 300}, {movie, 10, kSoundMovie, 400}};
    Step([this] { script.waitForSteps = true; });
    for (Case const& c : cases) {
        // Opening the file and clicking are separate steps, because the icon is placed by the
        // click that follows the opening.
        Step([c] {
            FileNameSpec f(c.path.c_str());
            FILE_ReadExplicit(f, c.type, FILE_OPEN_INSERT);
        });
        Step([this, c] {
            SYS_SetCurrentWindow(CurrentId(), 0);
            ClickLocal(c.x, 200);
        });
        Step([c] {
            const std::vector<SoundClass*> icons = Sounds();
            ASSERT_FALSE(icons.empty());
            // The icon just placed is the last in the list; in the second round the first round's
            // icon is still in front of it.
            SoundClass* s = icons.back();
            EXPECT_EQ(s->m_flags.subtype, c.subtype);
            // The icon keeps the bare file name: a path ending in docs/beep.aif is compared as
            // beep.aif.
            EXPECT_STREQ(s->m_file.name, c.path.substr(c.path.rfind('/') + 1).c_str());
            EXPECT_STREQ(undo->TopUndoCmd()->Name(), "UNDO Sound") << "a movie as well";
        });
    }
    Step([] {
        ASSERT_EQ(Sounds().size(), 2u);
        // One undo takes back one of the two icons, which shows that each placing was a command of
        // its own.
        UNDO_UndoCmd(0);
        EXPECT_EQ(Sounds().size(), 1u);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The text palette's options 4 and 5 start the sound tool: a recorded sound (nothing records
// here, so no icon) and a movie icon at the click.
TEST_F(SoundApp, TheTextToolsSoundOptionsPlaceAMovieIconAndRecordNothing) {
    struct Case {
        short option;
        // The number of icons in the whole drawing after the case, not the number the case adds.
        size_t icons;
    };
    // Option 4 has to come first: the drawing is not emptied between cases, so after option 5 its
    // movie icon would be counted for option 4 too. The array outlives the steps, which hold its
    // elements by reference.
    static const Case cases[] = {{4, 0}, {5, 1}};
    Step([this] { script.waitForSteps = true; });
    for (const Case& c : cases) {
        Step([&c] {
            // The text palette's current option, then the text tool (tools palette item 7).
            PopUpClass* text = nullptr;
            // The palette is found by its title text; empty slots of the array are passed over.
            for (PopUpClass* p : _poparray)
                if (p && p->GetName() == SS_Text(715)) text = p;
            ASSERT_NE(text, nullptr);
            text->SetCurOption(c.option, 0);
            // The tool is picked after the option is set, so that it starts with that option.
            POPUP_SetMenuItem(kToolsMenu, 7);
        });
        Step([this] {
            SYS_SetCurrentWindow(CurrentId(), 0);
            ClickLocal(300, 200);
        });
        Step([&c] {
            SCOPED_TRACE(c.option);
            const std::vector<SoundClass*> icons = Sounds();
            ASSERT_EQ(icons.size(), c.icons);
            if (c.icons) {
                EXPECT_EQ(icons.back()->m_flags.subtype, kSoundMovie);
                EXPECT_STREQ(undo->TopUndoCmd()->Name(), "UNDO Sound");
            }
            // Leaves the text tool, so that picking item 7 in the next case starts it anew.
            POPUP_SetMenuItem(kToolsMenu, 0);
        });
        Step([] {
            PopUpClass* text = nullptr;
            for (PopUpClass* p : _poparray)
                if (p && p->GetName() == SS_Text(715)) text = p;
            // Puts the palette back to option 0, so the choice does not carry over into what
            // follows.
            if (text) text->SetCurOption(0, 0);
        });
    }
    Step([] { Quit(); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SoundApp, IconsAndARecordedSoundsBytesComeBackFromBothFileForms) {
    // These values show up text handling on the way: 0 ends a C string, 13 and 10 are a line end
    // that could be converted, 26 ends a text file on some systems, and 255 is negative as a
    // signed char.
    const std::vector<unsigned char> bytes = {0, 1, 2, 255, 13, 10, 26, 7};
    Step([&] {
        auto* recorded = new SoundClass(std::make_shared<const std::vector<unsigned char>>(bytes));
        recorded->m_flags.SetSubType(kSoundRecorded);
        const Pt3D at(1, 2, 0);
        recorded->AssignPts(&at, 1);
        recorded->m_flag = 5;
        thelist->Insert(recorded);
        EntData* copy = recorded->Copy(Matrix4());
        thelist->Insert(copy);
        // Compares the pointers, not the bytes: a copy must refer to the same sound data.
        EXPECT_EQ(static_cast<SoundClass*>(copy)->m_data, recorded->m_data) << "shared";
        // This test writes no such file; the icon has just its name to bring back.
        FileNameSpec file((root + "docs/beep.aif").c_str());
        auto* linked = new SoundClass(&file);
        linked->m_flags.SetSubType(kSoundFile);
        linked->AssignPts(&at, 1);
        thelist->Insert(linked);
    });
    // The second round saves what the first one reopened, so the icons pass through both forms in
    // turn and a loss in the first shows in the second as well.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            // std::to_string takes the mode as a number, so the files are sounds2.qm and
            // sounds1.qm.
            SaveAndReopen(root + "docs/sounds" + std::to_string(mode) + ".qm", mode);
            const std::vector<SoundClass*> back = Sounds();
            // In the order of insertion: 0 is the recorded sound, 1 its copy, 2 the icon linked to
            // a file.
            ASSERT_EQ(back.size(), 3u);
            ASSERT_NE(back[0]->m_data, nullptr);
            EXPECT_EQ(*back[0]->m_data, bytes) << "byte for byte";
            EXPECT_EQ(back[0]->m_flag, 5);
            EXPECT_EQ(back[2]->m_flags.subtype, kSoundFile);
            EXPECT_STREQ(back[2]->m_file.name, "beep.aif");
            // A linked icon comes back with its file's name and no bytes.
            EXPECT_EQ(back[2]->m_data, nullptr);
            Quit();
        });
    }
    EXPECT_EQ(Run(), 0);
}

// A selected icon shows its handle at its corner, as other entities do when the selection is
// not shown by frames.
TEST_F(SoundApp, ASelectedIconShowsItsHandle) {
    Step([] {
        auto* s = new SoundClass(static_cast<FileNameSpec*>(nullptr));
        s->m_flags.SetSubType(kSoundMovie);
        Pt3D at;
        // The icon is placed from a window point, so that the pixel to look at is known: (198,
        // 148) is two pixels left of and above it.
        curview->WinToMod(200, 150, &at.x, &at.y, &at.z);
        s->AssignPts(&at, 1);
        thelist->Insert(s);
        s->Regen();
        globals->m_draw3D = 0;
        // Cleared first, so that the 1 expected below comes from this Draw.
        globals->m_drawn = 0;
        s->Draw(kDrawNormal);
        EXPECT_EQ(globals->m_drawn, 1);
        // Taken after the unselected icon is drawn, so a difference later is due to the selection
        // and not to the icon itself.
        const uint32_t clean = Pixel(198, 148);
        const short selectMode = prefs->m_prefs.SelectMode;
        // With mode 0 the selection is shown by handles. The user's value is put back below; the
        // check in between is an EXPECT, which does not leave the step before that.
        prefs->m_prefs.SelectMode = 0;
        gSelect->SelectOne(s, 1, 1, 0);
        s->Draw(kDrawNormal);
        EXPECT_NE(Pixel(198, 148), clean) << "the handle just outside the icon's corner";
        prefs->m_prefs.SelectMode = selectMode;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
