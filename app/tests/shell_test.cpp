// The application as a person runs it: start-up, the File commands through their Command keys,
// the questions before quitting, the numbering and placement of new drawings, the two menu bars,
// files named on the command line, and a missing installation.
#include "app/tests/running_app.h"
#include "foundation/base/safemalloc.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/system/sys_memory.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/mbar.h"
#include "interaction/views/lighttools.h"
#include "model/curves/line.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistextents.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by its fixed C name. The pattern drops leaks whose allocation
    // stack passes through the named library; other leaks are still reported.
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;

// Adds a line to the current drawing, as a drawing tool would.
void DrawALine(double x) {
    // The change mark is set by hand here, because the title's star and the question before
    // quitting are both tested against it. Different x values keep the lines apart.
    thelist->Insert(new LineClass(Pt3D(x, 0, 0), Pt3D(x, 10, 0)));
    WINDOW_SetFileChanged(1);
}

// Steps and Command keys are queued in the order written and carried out inside Run(). Checks on
// the live program therefore belong in a step or in onStarted, and checks after Run() see what the
// ended program left behind.
class Shell : public RunningApp {
protected:
    // Save dialogs choose docs/<name>.
    void SaveAs(const std::string& name) {
        // The name is captured by value, because the answer is asked for long after this call has
        // returned, when the caller's string may be gone.
        SYS_FileDialogResponder().saveFile = [this, name](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs").c_str(), name.c_str());
            // A result of 1 counts as a file chosen, so the command goes on with the name just
            // filled in.
            return short(1);
        };
    }
    // The answer stays in place until it is replaced. A test that wants the real open dialog has
    // to reset the responder first.
    void OpenPicks(const std::string& name) {
        SYS_FileDialogResponder().openFile = [this, name](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), name.c_str());
            return short(1);
        };
    }
    // Writes drawings with one line each into docs/, through the application itself.
    void MakeDrawings(const std::vector<std::string>& names) {
        // The loop only queues work. For each name a line is drawn, then the drawing is saved,
        // closed and followed by a new one. That new drawing takes the next name's line, and after
        // the last name it is left unchanged, so quitting asks nothing.
        for (const std::string& name : names) {
            Step([this, name] {
                DrawALine(1);
                SaveAs(name);
            });
            CommandKey('s');
            CommandKey('w');
            CommandKey('n');
        }
        // This is a complete run of the application. Once it has ended, the drawings and the
        // recent-files list are on disk for the run that the calling test makes itself.
        ASSERT_EQ(Run(), 0);
        for (const std::string& name : names)
            ASSERT_TRUE(fs::exists(root + "docs/" + name)) << name;
        // The caller's own run must begin with the caller's steps alone.
        script.steps.clear();
    }
};

TEST_F(Shell, StartsWithTheStripsAndAnUntitledDrawing) {
    onStarted = [this] {
        // The strips are measured against the real screen size: on a screen 600 pixels high the
        // status strip must run from 558 to 600.
        short width = 0, height = 0;
        SYS_GetScreenPixels(&width, &height);
        kvoWindowClass* prompt = nullptr;
        kvoWindowClass* status = nullptr;
        ASSERT_TRUE(WINDOW_IdToClass(PromptWindowId, &prompt));
        ASSERT_TRUE(WINDOW_IdToClass(StatusWindowId, &status));
        EXPECT_EQ(prompt->top, 20);
        EXPECT_EQ(prompt->bottom, 61);
        EXPECT_EQ(status->top, height - 42);
        EXPECT_EQ(status->bottom, height);
        EXPECT_EQ(DrawingTitles(), std::vector<std::string>{"Untitled 1--Top"});
        EXPECT_GT(CurrentId(), 0) << "window id 0 means no window";
        EXPECT_TRUE(menuBar && menuBar->Active());
        EXPECT_NE(thelist, nullptr);
        EXPECT_NE(undo, nullptr);
        // The default texture image is made: a checkerboard of 8-pixel squares.
        EXPECT_EQ(DefaultTextureImage[(8 * 64 + 0) * 4], 255) << "row 8, column 0: white";
        // The image has 64 pixels to a row and four bytes to a pixel, so this reads byte 2080, and
        // the check before it byte 2048. Eight columns further along the same row, the square has
        // changed colour.
        EXPECT_EQ(DefaultTextureImage[(8 * 64 + 8) * 4], 0) << "row 8, column 8: black";
        EXPECT_EQ(DefaultTextureImage[3], 255) << "opaque";
    };
    // Every byte starts as 7, which is neither of the values checked, so the checks hold only if
    // start-up really writes the image.
    std::fill(std::begin(DefaultTextureImage), std::end(DefaultTextureImage), 7);
    EXPECT_EQ(Run(), 0);
    // Checked separately, because the expectations inside onStarted would be silently skipped if
    // start-up never got that far.
    EXPECT_TRUE(started);
    EXPECT_TRUE(boxes.empty());
}

// Nothing is selected at start: the commands on the selection are off until something is.
TEST_F(Shell, StartsWithTheSelectionCommandsOff) {
    onStarted = [] {
        // These are item numbers within menu 130, not positions: item 13 is looked up as command
        // 130 * 256 + 13 = 33293.
        for (short item : {13, 15, 17, 23}) {
            SCOPED_TRACE(item);
            kvoMenuItem* it = menuBar->Menu()->FindItem(130u * 256 + unsigned(item));
            ASSERT_NE(it, nullptr);
            EXPECT_FALSE(it->IsEnabled());
        }
    };
    EXPECT_EQ(Run(), 0);
}

// The dispatcher after an Escape: a selection is let go first and the tool goes on; with
// nothing selected the select tool takes over.
TEST_F(Shell, EscapeLetsTheSelectionGoThenBringsBackTheSelectTool) {
    PickTool(1);
    Step([&] {
        ASSERT_EQ(globals->m_menuItem, 1) << "the line tool";
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        gSelect->SelectOne(line, 1, 1, 1);
        // The tool's loop returns at once.
        NewOption = 1;
        // The flag stands for one Escape and is set just once for both calls. The first call uses
        // it to drop the selection and leaves it set; the second finds nothing selected, switches
        // to item 0 and clears it.
        globals->m_abortHit = 1;
        Perform_Option(kToolsMenu, 1);
        EXPECT_EQ(line->m_flags.selected, 0) << "the selection is let go";
        EXPECT_EQ(globals->m_menuItem, 1) << "the line tool goes on";
        // If the first call cleared the flag, the second would no longer be handling an Escape and
        // the line tool would stay.
        EXPECT_NE(globals->m_abortHit, 0);
        Perform_Option(kToolsMenu, 1);
        EXPECT_EQ(globals->m_menuId, kToolsMenu);
        EXPECT_EQ(globals->m_menuItem, 0) << "the select tool";
        EXPECT_EQ(globals->m_abortHit, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, SaveAsWritesTheDrawingAndOpenReadsItBack) {
    Step([this] {
        DrawALine(1);
        DrawALine(2);
        EXPECT_EQ(Title(CurrentId()), "Untitled 1*--Top") << "a change marks the title";
        // The answer is installed in the step before the Command key, so it is ready when the save
        // asks for a name.
        SaveAs("lines.vq3");
    });
    CommandKey('s'); // an untitled drawing asks for its name
    Step([this] {
        EXPECT_TRUE(fs::exists(root + "docs/lines.vq3"));
        EXPECT_EQ(Title(CurrentId()), "lines.vq3--Top") << "saving drops the mark";
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    CommandKey('n');
    Step([this] {
        // The new drawing is empty before the file is opened, so the two entities counted later
        // can only come from the file.
        EXPECT_EQ(Entities(), 0);
        OpenPicks("lines.vq3");
    });
    CommandKey('o');
    Step([this] {
        EXPECT_EQ(Entities(), 2) << "the saved drawing reads back with its entities";
        // There are two windows before the file is opened, the saved drawing's own and the new
        // one. The count stays at two because the file is read into the new, empty window.
        EXPECT_EQ(DrawingTitles().size(), 2u) << "read into the empty new window";
        EXPECT_EQ(Title(CurrentId()), "lines.vq3--Top");
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

// File > Open as a person meets it: the drawings are listed before the other files, a typed
// letter picks the first drawing beginning with it, and Return opens it.
TEST_F(Shell, TheOpenDialogListsDrawingsFirstAndOpensATypedName) {
    MakeDrawings({"alpha.vq3", "bolt.vq3"});
    std::ofstream(root + "docs/b.txt") << "notes";
    Step([this] {
        script.waitForSteps = true;
        // Without its responders the Open command shows the real dialog, which the keys posted
        // later have to work.
        SYS_FileDialogResponder() = {};
        SYS_SetFileDialogFolder(root + "docs");
    });
    CommandKey('o');
    Step([this] {
        const uint32_t dialog = SYS_FrontFileDialog();
        // A failed ASSERT leaves only this step's function. The steps queued after it still run,
        // so each of them has to cope with a dialog that never opened.
        ASSERT_NE(dialog, 0u) << "the open dialog";
        std::vector<std::string> rows;
        for (const SysListRow& r :
             SYS_ControlRecord(SYS_DialogItemHandle(dialog, kFileDlgList))->rows)
            rows.push_back(r.text);
        // By name alone "b.txt" would come before "bolt.vq3". Its place at the end shows that
        // drawings are grouped first, and it also competes for the letter typed next.
        EXPECT_EQ(rows, (std::vector<std::string>{"../", "alpha.vq3", "bolt.vq3", "b.txt"}));
        // Posted keys are handled after this step returns, which is why their effect is checked in
        // the next one.
        script.PostKeyDown('b', 0, 0);
        script.PostKeyUp('b', 0, 0);
    });
    Step([this] {
        char text[256] = {};
        short index = -1;
        SYS_GetCurListItem(SYS_DialogItemHandle(SYS_FrontFileDialog(), kFileDlgList), &index, text,
                           1);
        EXPECT_STREQ(text, "bolt.vq3");
        // 13 is the character code of Return.
        script.PostKeyDown(13, 0, 0);
        script.PostKeyUp(13, 0, 0);
    });
    Step([this] {
        EXPECT_EQ(SYS_FrontFileDialog(), 0u);
        EXPECT_EQ(Title(CurrentId()), "bolt.vq3--Top");
        EXPECT_EQ(Entities(), 1);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

// The question is reached by three routes in turn: Command-Q, the screen window's close box and
// Command-Q again.
TEST_F(Shell, QuittingWithUnsavedChangesAsks) {
    std::vector<std::string> asked;
    // One reply is used up for each question. The two Cancels keep the program running, and the
    // final 2 lets the last Command-Q end it. An empty queue afterwards confirms that all three
    // were asked for.
    std::deque<unsigned char> replies = {4, 4, 2}; // Cancel, Cancel, Don't save
    // Capturing by reference works here because Run() returns before the local list and the
    // replies go out of scope.
    SYS_FileDialogResponder().saveChanges = [&](FileNameSpec const& f) {
        asked.push_back(f.Name());
        const unsigned char r = replies.front();
        replies.pop_front();
        return r;
    };
    Step([] { DrawALine(1); });
    CommandKey('q');
    Step([&] {
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_EQ(Quitting, 0) << "Cancel goes on";
        EXPECT_EQ(DrawingTitles().size(), 1u);
        script.PostHighLevel(kAEQuit); // the screen window's close box
    });
    Step([&] {
        EXPECT_EQ(asked.size(), 2u) << "closing the screen window asks too";
        EXPECT_EQ(Quitting, 0);
    });
    CommandKey('q');
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(replies.empty());
}

TEST_F(Shell, NewDrawingsTakeTheSmallestFreeNumberAndAPlaceOnScreen) {
    // With the drawing made at start-up, these two make three, so there is a middle one to close.
    CommandKey('n');
    CommandKey('n');
    Step([this] {
        EXPECT_EQ(DrawingTitles(), (std::vector<std::string>{"Untitled 1--Top", "Untitled 2--Top",
                                                             "Untitled 3--Top"}));
        // Make number 2 current and close it (the palettes' windows lie between the drawings).
        short second = -1;
        // Only drawing windows advance the count, since the kind is tested before the increment.
        // With slots holding drawing, palette, drawing, the loop stops after slot 2 and takes that
        // window's id.
        for (short slot = 0, seen = 0; slot < WINDOW_Count() && second < 0; ++slot)
            if (WINDOW_AtSlot(slot)->kind == kWinDrawing && ++seen == 2)
                second = WINDOW_AtSlot(slot)->id;
        // Command-W closes the current drawing, so number 2 has to be made current first.
        WINDOW_Update(second, 1);
        EXPECT_EQ(Title(CurrentId()), "Untitled 2--Top");
    });
    CommandKey('w');
    Step([this] {
        EXPECT_EQ(DrawingTitles(),
                  (std::vector<std::string>{"Untitled 1--Top", "Untitled 3--Top"}));
        EXPECT_EQ(Title(CurrentId()), "Untitled 1--Top") << "the first drawing becomes current";
    });
    // Numbers 1 and 3 are in use, so the gap at 2 is filled before 4 is given out.
    CommandKey('n');
    Step([this] {
        EXPECT_EQ(Title(CurrentId()), "Untitled 2--Top");
        // A window placed on one beyond 370 goes to (50, 84).
        WINDOW_CurDrawWindow()->left = 400;
    });
    // The new window is placed from the current one, whose left edge was just moved to 400 and so
    // lies beyond the limit of 370.
    CommandKey('n');
    Step([this] {
        kvoDrawWindowClass* w = WINDOW_CurDrawWindow();
        EXPECT_EQ(Title(w->id), "Untitled 4--Top");
        EXPECT_EQ(w->left, 50);
        EXPECT_EQ(w->top, 84);
    });
    EXPECT_EQ(Run(), 0);
}

// A failed checked allocation is told by the main loop's next pass, once for the whole run.
TEST_F(Shell, AFailedAllocationIsToldOnceByTheNextPassOfTheMainLoop) {
    // The alert callback is a lambda without captures, so the counter it changes has to be static.
    static int told = 0;
    // A static keeps its value when the test is repeated in the same process, so it is set back
    // here.
    told = 0;
    onStarted = [] { SYS_SetLowMemoryDialog([] { ++told; }); };
    Step([] {
        // A null pointer is reported as a failed allocation: the check returns 0 and only leaves a
        // note for the main loop.
        EXPECT_EQ(SafeCheckPtr(nullptr, "test"), 0);
        EXPECT_EQ(told, 0) << "the failure itself shows nothing";
        NewOption = 1; // the running tool ends: the main loop passes
    });
    // The alert comes from a later pass of the main loop, so the script waits for the counter
    // instead of assuming that the next step is late enough.
    WaitUntil("the low-memory alert", [] { return told == 1; });
    // Ends the running tool once more. This gives the main loop another pass in which a repeated
    // alert would show up.
    Step([] { NewOption = 1; });
    Step([] {
        EXPECT_EQ(told, 1) << "once per run";
        EXPECT_EQ(SafeMemError(), 2);
        // The warning flags are globals that outlive the run, so they are cleared for the tests
        // that follow.
        NoMemWarning = 0;
        LowMemWarning = 0;
    });
    EXPECT_EQ(Run(), 0);
}

namespace {
bool ToolsShown() {
    // A slot without a window counts as not shown, the same as a window that exists but is hidden.
    WindowRef w = SYS_WindowOfId(globals->FindSysWinId(kToolsSlot));
    return w && w->visible;
}
} // namespace

TEST_F(Shell, ClosingTheLastDrawingLeavesTheSmallBarUntilNew) {
    // Starts from 0, so that the 1 found later must have been set by closing the drawing.
    Step([] { gResetDropper = 0; });
    CommandKey('w');
    Step([this] {
        EXPECT_EQ(gResetDropper, 1) << "no eyedropper keeps a source from the closed drawing";
        EXPECT_TRUE(DrawingTitles().empty());
        EXPECT_TRUE(menuBarSmall->Active());
        EXPECT_FALSE(menuBar->Active());
        EXPECT_EQ(thelist, nullptr);
        // With no drawing left, the current-document pointers are null and the current window id
        // is -1. Code that runs while the small bar is up can't rely on any of them.
        EXPECT_EQ(cp, nullptr);
        EXPECT_EQ(curview, nullptr);
        EXPECT_EQ(CurrentId(), -1);
        EXPECT_LT(globals->m_menuId, 0) << "the dispatcher idles";
        EXPECT_FALSE(ToolsShown()) << "no tool palette without a drawing";
    });
    CommandKey('n'); // the small bar's New
    Step([this] {
        // The closed drawing has given its number back, so the new one is number 1 again.
        EXPECT_EQ(DrawingTitles(), std::vector<std::string>{"Untitled 1--Top"});
        EXPECT_TRUE(menuBar->Active());
        EXPECT_FALSE(menuBarSmall->Active());
        EXPECT_GT(globals->m_menuId, 0);
        EXPECT_TRUE(ToolsShown()) << "the palettes come back with the drawing";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, MenuItemsRunTheirCommandsByNumberNotPosition) {
    // The recorder is passed as a lambda without captures, so the list it fills is static and has
    // to be emptied at the start.
    static std::vector<std::pair<short, short>> commands;
    commands.clear();
    Step([this] {
        globals->SetExecuteInstreamCmd([](short m, short i, short phase) -> short {
            // Only phase 1 is recorded, so a command counts once whatever other phases are
            // reported.
            if (phase == 1) commands.emplace_back(m, i);
            return 0;
        });
        script.PostKeyDown('1', 0, kModCmd);
    });
    Step([this] {
        struct Case {
            const char* name;
            short menu, position;
            std::pair<short, short> command;
        };
        // File position 11 and View position 39 carry command numbers unlike their positions, 101
        // and 60. In the other two rows the number and the position agree.
        const Case cases[] = {
            {"File position 11", 129, 11, {129, 101}},
            {"Layout position 4", 131, 4, {131, 4}},
            {"View position 39", 132, 39, {132, 60}},
            {"Edit position 10", 130, 10, {130, 10}},
        };
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0], (std::pair<short, short>{132, 5})) << "Command-1 is the top view";
        // Convert Files opens its modal dialog: answered here as cancelled.
        DLG_ImportExportResponderSlot() = [](short) { return short(0); };
        // So does View > Ambient Light, cancelled the same way.
        const LightPropsDialog ambient = LIGHTUIO_AmbientDialogSlot();
        // The dialog slot is shared by the whole program, so the earlier handler is kept and put
        // back after the loop. Returning 0 cancels at once, where a real modal dialog would hold
        // up the step.
        LIGHTUIO_AmbientDialogSlot() = [](RGB8&, double&) { return short(0); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            commands.clear();
            menuBar->Action(c.menu, c.position);
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0], c.command);
        }
        LIGHTUIO_AmbientDialogSlot() = ambient;
        commands.clear();
        // A position that holds no command must not be reported as one.
        menuBar->Action(129, 3); // a separator
        EXPECT_TRUE(commands.empty());

        kvoMenu* view = menuBar->Menu()->FindMenu(132);
        // Positions count from 1 and the item vector from 0, so position 18 reads items[17]. This
        // looks at the platform's menu record itself, not at the item objects.
        const auto enabled = [view](int position) {
            return SYS_MenuRecord(view->Handle())->items[std::size_t(position - 1)].enabled;
        };
        EXPECT_FALSE(enabled(18));
        menuBar->EnableItem(132, 18, 1);
        EXPECT_TRUE(enabled(18)) << "no item 18: the sub-menu at position 18";
        // A sub-menu's command has its own menu number in the upper part and 0 as the item: 140 *
        // 256 = 35840.
        EXPECT_EQ(view->SubmenuAt(18)->Cmd(), 140u * 256);
        EXPECT_EQ(menuBar->Menu()->FindItem(129 * 256 + 7)->IsEnabled(), 0) << "Revert";
        // Takes the recorder out again, so that commands given during the rest of the run are not
        // diverted into the test's list.
        globals->SetExecuteInstreamCmd(nullptr);
        DLG_InstallFilesDialogs();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, TheViewMenusStandardViewsTitleTheWindow) {
    Step([this] { script.PostKeyDown('2', 0, kModCmd); }); // the right view
    Step([this] {
        EXPECT_EQ(Title(CurrentId()), "Untitled 1--Right");
        EXPECT_NEAR(curDrawView->viewNorm.x, -1, 1e-9);
        // Action runs the command directly, without a queued event, so the result can be checked
        // in the same step.
        menuBar->Action(132, 10); // position 10: the trimetric view
        EXPECT_EQ(curDrawView->IsSubType(255), 8);
    });
    CommandKey('1');
    Step([this] { EXPECT_EQ(Title(CurrentId()), "Untitled 1--Top"); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, ARefusedWindowLeavesThePreviousDrawingCurrent) {
    Step([this] {
        short opened = 0;
        // Opens windows until one is refused. The bound of 200 keeps the loop finite, and the
        // assertion after it tells a real refusal from merely reaching the bound.
        while (WINDOW_AddDrawing(0) && opened < 200)
            ++opened;
        ASSERT_LT(opened, 200);
        ASSERT_FALSE(boxes.empty());
        // The refused window must not leave the globals half switched: the current window still
        // has to be the owner of the current document.
        const kvoDrawWindowClass* current = WINDOW_CurDrawWindow();
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->DocumentIsCurrent());
        EXPECT_NE(thelist, nullptr);
        // Close them all again without questions.
        while (WINDOW_CountDrawings() > 1)
            WINDOW_Close(WINDOW_CurDrawWindow()->id);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, FilesNamedAtStartOpenEachInItsWindow) {
    MakeDrawings({"a.vq3", "b.vq3"});
    std::filesystem::path damaged = root + "docs/damaged.vq3";
    {
        // The file exists but holds plain text, so it fails on being read, while missing.vq3 fails
        // on being found.
        std::FILE* f = std::fopen(damaged.c_str(), "wb");
        std::fputs("not a drawing at all", f);
        std::fclose(f);
    }
    // Drops any boxes kept from the run that made the drawings, so the count below belongs to this
    // run.
    boxes.clear();
    onStarted = [this] {
        EXPECT_EQ(DrawingTitles(), (std::vector<std::string>{"a.vq3--Top", "b.vq3--Top"}));
        EXPECT_EQ(Entities(), 1);
    };
    // The missing file stands between the two good ones. The second drawing therefore opens only
    // if a failure does not stop the rest of the list.
    EXPECT_EQ(Run({root + "docs/a.vq3", root + "docs/missing.vq3", root + "docs/b.vq3",
                   damaged.string()}),
              0);
    ASSERT_EQ(boxes.size(), 2u) << "the missing and the damaged file are each told";
    // Boxes are kept in the order shown, and the missing file is named before the damaged one.
    EXPECT_NE(boxes[0].text.find("missing.vq3"), std::string::npos);
}

// Nobody can have typed before the first window shows: a start-up poll that slept for input
// would only hold back the drawing named at start.
TEST_F(Shell, StartingOnADrawingNeverWaitsForInput) {
    MakeDrawings({"a.vq3"});
    int sleeps = 0;
    // The counter is attached before start-up begins, so that the earliest polls are counted as
    // well.
    onStarting = [&] { script.onSleep = [&] { ++sleeps; }; };
    onStarted = [&] {
        EXPECT_EQ(DrawingTitles(), std::vector<std::string>{"a.vq3--Top"});
        EXPECT_EQ(sleeps, 0) << "a start-up poll waited for input";
        // Once started, the main loop is free to sleep while it waits for input, so the counting
        // ends here.
        script.onSleep = nullptr;
    };
    EXPECT_EQ(Run({root + "docs/a.vq3"}), 0);
}

// Each drawing named at start is on the screen once it is read: the alert about the next file
// finds it shown, not still waiting for the rest of start-up to draw every window again.
TEST_F(Shell, ADrawingNamedAtStartShowsAsSoonAsItIsRead) {
    MakeDrawings({"a.vq3"});
    std::vector<uint32_t> presented, composed;
    // The responder is called while the alert about the missing file is up, which is the moment to
    // be tested. Taken after Run(), the pictures would show nothing about start-up.
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short) {
        int w = 0, h = 0;
        presented = PresentedShot(CurrentId(), &w, &h);
        // Both pictures are taken in the same call, so no drawing step can come between them and
        // hide a difference.
        composed = WindowShot(&w, &h);
        return short(1);
    };
    EXPECT_EQ(Run({root + "docs/a.vq3", root + "docs/missing.vq3"}), 0);
    // The vectors are filled only by the responder, so an empty one means the alert never came.
    ASSERT_FALSE(composed.empty()) << "the missing file was not told";
    // The loop below uses one index for both pictures, so they must be equally large.
    ASSERT_EQ(presented.size(), composed.size());
    long differ = 0;
    for (std::size_t i = 0; i < composed.size(); ++i)
        differ += presented[i] != composed[i];
    EXPECT_EQ(differ, 0) << "pixels of the drawing read were not on the screen yet";
}

TEST_F(Shell, TheStartUpDrawingFillsEveryNewWindowUnchangedAndUnlisted) {
    MakeDrawings({"start.vq3"});
    // Copied only after the drawing has been made, so the run that made it did not itself start
    // from this file.
    fs::copy_file(root + "docs/start.vq3", root + "install/StartUP.dat");
    onStarted = [this] {
        EXPECT_EQ(DrawingTitles(), std::vector<std::string>{"Untitled 1--Top"});
        EXPECT_EQ(Entities(), 1);
        // Contents taken from the start-up drawing don't count as a change, so closing such a
        // window has nothing to ask.
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    };
    CommandKey('n');
    Step([this] {
        EXPECT_EQ(Title(CurrentId()), "Untitled 2--Top");
        EXPECT_EQ(Entities(), 1);
        for (const std::string& path : prefs->m_filing->m_recentFiles)
            EXPECT_EQ(path.find("StartUP.dat"), std::string::npos) << path;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, RecentFilesComeToTheFrontOrAreDroppedWhenGone) {
    MakeDrawings({"a.vq3", "gone.vq3"});
    Step([this] { OpenPicks("a.vq3"); });
    CommandKey('o');
    // Another drawing is made current, so that the title check after the first alias proves that
    // a.vq3 was brought forward.
    CommandKey('n');
    Step([this] {
        std::vector<std::string>& recent = prefs->m_filing->m_recentFiles;
        ASSERT_FALSE(recent.empty());
        EXPECT_NE(recent[0].find("a.vq3"), std::string::npos);
        // The same file by another path: through "..", and through a link to it.
        fs::create_symlink(root + "docs/a.vq3", root + "alias.vq3");
        // If an alias were taken for a different file, a.vq3 would open a second time and this
        // count would grow.
        const std::size_t windows = DrawingTitles().size();
        for (const std::string& alias : {root + "alias.vq3", root + "docs/../docs/a.vq3"}) {
            SCOPED_TRACE(alias);
            recent[0] = alias;
            // Runs the File menu command for the first recent entry, which is why each case writes
            // its path into recent[0].
            instream_options(129, 24);
            EXPECT_EQ(Title(CurrentId()), "a.vq3--Top") << "the open drawing comes to the front";
            EXPECT_EQ(DrawingTitles().size(), windows);
        }

        // The file is deleted only now and its path put in front, so the command meets an entry
        // whose file is gone.
        fs::remove(root + "docs/gone.vq3");
        recent.insert(recent.begin(), root + "docs/gone.vq3");
        // The list kept from the drawings' first run may hold more entries behind these two.
        const std::size_t listed = recent.size();
        // Both answers are used in order: after the 0 the list keeps its length, after the 1 it is
        // one entry shorter.
        answers = {0, 1}; // keep it the first time, drop it the second
        instream_options(129, 24);
        EXPECT_EQ(recent.size(), listed);
        instream_options(129, 24);
        EXPECT_EQ(recent.size(), listed - 1);
        // With the missing entry dropped, the one behind it moves up, still spelled as in the last
        // alias case.
        EXPECT_EQ(recent[0], root + "docs/../docs/a.vq3");
        EXPECT_EQ(boxes.size(), 2u);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, RecentFilesAreWrittenAsTheyComeAndListedAgainAtTheNextStart) {
    MakeDrawings({"one.vq3", "two.vq3", "three.vq3"});
    const std::string user = root + "user/Environ/vq3Prefs.ini";
    // Written by each save as it happened, not at shut-down only.
    std::vector<std::string> written;
    {
        const IniFile ini(user, false);
        // Reads one key more than there are drawings. FileName04 must come back empty, which shows
        // that the list holds no extra entries.
        for (int n = 1; n <= 4; ++n) {
            char key[16], name[64] = {};
            std::snprintf(key, sizeof key, "FileName%02d", n);
            ini.GetStr("RecentFiles", key, "", name, sizeof name);
            written.emplace_back(name);
        }
    }
    // The drawings were saved in the order one, two, three, so the newest, three.vq3, has the
    // first key.
    EXPECT_EQ(written, (std::vector<std::string>{"three.vq3", "two.vq3", "one.vq3", ""}));
    onStarted = [this] {
        EXPECT_EQ(prefs->m_filing->m_recentFiles,
                  (std::vector<std::string>{root + "docs/three.vq3", root + "docs/two.vq3",
                                            root + "docs/one.vq3"}));
    };
    int last = 0;
    Step([&] {
        // The File menu ends with a separator and the entries, newest first.
        const SysMenu* file = SYS_MenuRecord(menuBar->Menu()->FindMenu(kFileMenu)->Handle());
        ASSERT_NE(file, nullptr);
        // The item count is also the last position, as positions start at 1. With 30 items the
        // entries are at indexes 27 to 29 and the separator at 26. The second entry is then index
        // 28, which is position 29, or last - 1.
        last = static_cast<int>(file->items.size());
        ASSERT_GE(last, 4);
        std::vector<std::string> labels;
        for (int p = last - 3; p < last; ++p)
            labels.push_back(file->items[static_cast<size_t>(p)].text);
        EXPECT_EQ(labels, (std::vector<std::string>{"1 three.vq3", "2 two.vq3", "3 one.vq3"}));
        EXPECT_TRUE(file->items[static_cast<size_t>(last - 4)].separator);
        // Picking the second entry with the mouse opens that drawing.
        PickFromMenu(script, kFileMenu, static_cast<short>(last - 1));
    });
    Step([&] {
        EXPECT_EQ(Title(CurrentId()), "two.vq3--Top");
        EXPECT_EQ(prefs->m_filing->m_recentFiles.front(), root + "docs/two.vq3");
        // The menu record is fetched again, since opening the drawing has moved its entry to the
        // front and relabelled the items.
        const SysMenu* file = SYS_MenuRecord(menuBar->Menu()->FindMenu(kFileMenu)->Handle());
        EXPECT_EQ(file->items[static_cast<size_t>(last - 3)].text, "1 two.vq3");
    });
    EXPECT_EQ(Run(), 0);
}

// The program as a process of its own, killed without a chance to shut down: the drawings it
// opened are listed at the next start. The killed run is this test again, started anew with the
// folders to use in QM_KILLED_RUN_ROOT.
TEST_F(Shell, RecentFilesOutliveTheProgramKilledWithSIGKILL) {
    // This branch runs only in the child process, which recognises itself by the variable that the
    // parent sets around the spawn.
    if (const char* parent = std::getenv("QM_KILLED_RUN_ROOT")) {
        // The child's fixture has made a folder of its own. It is removed and the parent's is used
        // instead, so that both processes share one preferences file.
        fs::remove_all(root);
        root = parent;
        // Changing root alone is not enough: the runtime folder and the base folders have to point
        // to the parent's tree too, before Run() starts the application.
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        // The step waits in the queue until the application has started and opened the three
        // files. SIGKILL can't be caught, so no shut-down code gets to write the list.
        Step([] { ::kill(getpid(), SIGKILL); });
        Run({root + "docs/one.vq3", root + "docs/two.vq3", root + "docs/three.vq3"});
        // Reached only if the kill did not happen. The parent then sees an ordinary exit and fails
        // its check, and _exit skips the fixture's teardown and the exit handlers in the child.
        _exit(1);
    }
    MakeDrawings({"one.vq3", "two.vq3", "three.vq3"});
    const std::string user = root + "user/Environ/vq3Prefs.ini";
    {
        IniFile ini(user, true);
        // The run that made the drawings left the same three names. Without this purge the test
        // would pass even if the killed program wrote nothing.
        ini.PurgeSection("RecentFiles");
    }
    {
        const IniFile ini(user, false);
        char name[64] = {};
        ini.GetStr("RecentFiles", "FileName01", "", name, sizeof name);
        ASSERT_STREQ(name, "") << "the list left by the drawings' own run";
    }
    // On Linux this link leads to the running program, so the child is the same test binary
    // wherever it was built or started from.
    std::string self = "/proc/self/exe";
    // Keeps the child to this one test. The text must match the test's name: if the two differ,
    // the child selects no test, exits normally and is never killed.
    std::string filter = "--gtest_filter=Shell.RecentFilesOutliveTheProgramKilledWithSIGKILL";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = root + "killed.out";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions are carried out in the order added. Standard output already goes to the file by
    // now, so standard error joins it there.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child receives a copy of the environment when it is spawned. The variable is removed
    // right afterwards, so the parent doesn't take the child's branch if the test is repeated.
    setenv("QM_KILLED_RUN_ROOT", root.c_str(), 1);
    pid_t child = -1;
    const int error = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    unsetenv("QM_KILLED_RUN_ROOT");
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, and child is a valid process id only when that
    // is 0.
    ASSERT_EQ(error, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Accepts death by SIGKILL and nothing else. A normal exit, or a crash by another signal,
    // fails and shows the raw status.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The parent now starts on the same folders. The killed program opened one, two and three in
    // that order, so the newest comes first again.
    onStarted = [this] {
        EXPECT_EQ(prefs->m_filing->m_recentFiles,
                  (std::vector<std::string>{root + "docs/three.vq3", root + "docs/two.vq3",
                                            root + "docs/one.vq3"}));
    };
    Step([] {
        const SysMenu* file = SYS_MenuRecord(menuBar->Menu()->FindMenu(kFileMenu)->Handle());
        ASSERT_NE(file, nullptr);
        const auto last = file->items.size();
        ASSERT_GE(last, 4u);
        std::vector<std::string> labels;
        for (auto p = last - 3; p < last; ++p)
            labels.push_back(file->items[p].text);
        EXPECT_EQ(labels, (std::vector<std::string>{"1 three.vq3", "2 two.vq3", "3 one.vq3"}));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Shell, ACommandTapOnALineShowsItsPointsAsOneUndoStep) {
    // Set in the first step and read in the second; both capture it by reference, and Run() ends
    // before it goes out of scope.
    LineClass* line = nullptr;
    Step([&] {
        // A line across the drawing window, from local pixel (100, 100) to (300, 100).
        Pt3D a, b;
        // The ends are worked out from window pixels, so the line lies under the tap whatever the
        // view's scale is.
        curview->WinToMod(short(100), short(100), &a.x, &a.y, &a.z);
        curview->WinToMod(short(300), short(100), &b.x, &b.y, &b.z);
        line = new LineClass(a, b);
        thelist->Insert(line);
        // One pixel below the line, and well away from its ends at 100 and 300 and its middle at
        // 200, so the tap meets the line itself.
        short x = 170, y = 101;
        // Events carry screen positions, so the window's local point is converted first.
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, kModCmd);
        script.PostMouseDown(x, y, kModCmd);
        // The pointer stays on the same pixel between press and release, which keeps this a tap
        // and not a drag.
        script.PostMove(x, y, kModCmd);
        script.PostMouseUp(x, y, kModCmd);
        // This last move carries no modifier, so the Command key counts as released for what
        // follows.
        script.PostMove(x, y);
    });
    Step([&] {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->m_flags.displayBits & ENT_SHOW_POINTS);
        // Showing the points must leave exactly one entry to undo, and undoing that entry has to
        // hide them again.
        ASSERT_EQ(undo->UndoCount(), 1);
        UNDO_UndoCmd(0);
        EXPECT_FALSE(line->m_flags.displayBits & ENT_SHOW_POINTS);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, WithoutTheStringsFileTheProgramSaysSoAndEnds) {
    // Taken away before Run(), so start-up itself meets the incomplete installation.
    fs::remove_all(root + "install/Strings");
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    // The strings can't be loaded here, so this text has to come from the program itself.
    EXPECT_EQ(boxes[0].text, "Unable to load 'strings' file.");
    EXPECT_EQ(boxes[0].title, "Installation problem!");
    EXPECT_FALSE(started);
}

// Picks View menu item n (a position) with the mouse: a press on the title, a move onto the item
// and the release there.
void PickFromViewMenu(ScriptedEvents& script, short position) {
    kvoMenu* view = menuBar->Menu()->FindMenu(132);
    ASSERT_NE(view, nullptr);
    Rect title;
    ASSERT_TRUE(SYS_MenuTitleRect(view->Handle(), &title));
    const SysMenu* record = SYS_MenuRecord(view->Handle());
    ASSERT_NE(record, nullptr);
    // Adds up the rows above the wanted one: 8 pixels for a separator and 18 for any other item.
    // For position 3 with a separator second, y is the strip height plus 2 + 18 + 8, and the 9
    // added below aims at the middle of an 18-pixel row.
    int y = kMenuBarStrip + 2;
    for (short i = 1; i < position; ++i)
        y += record->items[std::size_t(i - 1)].separator ? 8 : 18;
    const short x = static_cast<short>(title.left + 5);
    script.PostMouseDown(x, 10);
    script.PostMove(static_cast<short>(x + 20), static_cast<short>(y + 9));
    script.PostMouseUp(static_cast<short>(x + 20), static_cast<short>(y + 9));
}

// The turn of the eye about the vertical through the middle of the frame, in degrees.
double Azimuth(ViewClass const* v) {
    // The frame drawn by the test spans 10 by 6, so its middle is (5, 3). An eye at (5, 0) gives
    // -90. Results jump between 180 and -180, so differences have to be wrapped before they are
    // compared.
    return std::atan2(v->eyePt.y - 3, v->eyePt.x - 5) * 180 / 3.141592653589793;
}

double Degrees(Pt3D a, Pt3D b) {
    // Rounding can push the cosine of two parallel vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that. Neither vector may have zero length.
    const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.length() * b.length());
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / 3.141592653589793;
}

// The drawing window's content pixels.
std::vector<uint32_t> DrawingPixels(int* w, int* h) {
    std::vector<uint32_t> out;
    SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
    SysPortPixels px;
    // On failure the result is empty and the sizes are left as they were, so callers check for an
    // empty vector before using them.
    if (!port || !curDrawView || !WM_BeginPixels(port, &px)) return out;
    *w = curDrawView->SMaxX - curDrawView->SMinX;
    *h = curDrawView->SMaxY - curDrawView->SMinY;
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x)
            out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] |
                          0xFF000000u);
    // Pairs with the successful WM_BeginPixels above; the early return is taken only when nothing
    // was begun.
    WM_EndPixels(port);
    return out;
}

TEST_F(Shell, DynRotateAndAutoSpinRunFromTheViewMenu) {
    short positions = 0; // the View menu's last position
    Pt3D norm;
    double azimuth = 0;
    Step([&] {
        // A flat frame with a diagonal, zoomed to fill the window.
        thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        thelist->Insert(new LineClass(Pt3D(10, 0, 0), Pt3D(10, 6, 0)));
        thelist->Insert(new LineClass(Pt3D(10, 6, 0), Pt3D(0, 6, 0)));
        thelist->Insert(new LineClass(Pt3D(0, 6, 0), Pt3D(0, 0, 0)));
        thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 6, 0)));
        ENTLIST_AssignObjectUpdate(1); // as a drawing tool does
        curDrawView->Change(25);
        // The direction before the turn is kept, because the next step measures the angle against
        // it.
        norm = curDrawView->viewNorm;
        // The two commands are found from the end of the menu, Auto Spin last and Dyn Rotate just
        // before it, so items added higher up don't disturb the test.
        positions = SYS_CountMenuItems(menuBar->Menu()->FindMenu(132)->Handle());
        // View > Dyn Rotate, then a drag of 40 pixels upwards from the middle of the drawing.
        PickFromViewMenu(script, static_cast<short>(positions - 1));
        short x, y;
        curDrawView->ModToWin(Pt3D(5, 3, 0), &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMouseDown(x, y);
        // Four moves of 10 pixels, from y - 10 to y - 40, give the tool a drag to follow, and the
        // release comes where the last move ended.
        for (int i = 1; i <= 4; ++i)
            script.PostMove(x, static_cast<short>(y - 10 * i));
        script.PostMouseUp(x, static_cast<short>(y - 40));
    });
    Step([&] {
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_STREQ(curDrawView->name, "Dynamic View");
        EXPECT_EQ(Title(CurrentId()), "Untitled 1--Dynamic View");
        EXPECT_GT(Degrees(norm, curDrawView->viewNorm), 10) << "the view turned";
        // A purely vertical drag must not turn the view sideways, so the normal keeps an x of 0.
        EXPECT_NEAR(curDrawView->viewNorm.x, 0, 1e-9) << "about the horizontal only";
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = DrawingPixels(&w, &h);
        ASSERT_FALSE(pixels.empty());
        const std::string golden = std::string(QM_APP_TEST_DIR) + "/golden/dynrotate.png";
        // With this variable set the picture is written as the new reference and no comparison is
        // made in that run.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            EXPECT_TRUE(SYS_WritePNG(golden.c_str(), pixels.data(), w, h));
        } else {
            std::vector<uint32_t> want;
            int gw = 0, gh = 0;
            ASSERT_TRUE(SYS_ReadPNG(golden.c_str(), &want, &gw, &gh)) << golden;
            // Sizes are compared first, because the loop below uses the reference's index on both
            // pictures.
            ASSERT_EQ(gw, w);
            ASSERT_EQ(gh, h);
            long differ = 0;
            for (size_t i = 0; i < want.size(); ++i)
                differ += (want[i] | 0xFF000000u) != pixels[i];
            EXPECT_EQ(differ, 0);
        }
        // View > Auto Spin.
        azimuth = Azimuth(curDrawView);
        PickFromViewMenu(script, positions);
    });
    // While it spins: once it has turned, a click stops it.
    std::function<void()> whileSpinning;
    int looks = 0;
    // A named std::function, so that it can put itself back at the front of the queue. Returning
    // in between lets the application go on spinning, which a loop inside one step would prevent.
    whileSpinning = [&] {
        // The difference is wrapped into -180 to 180: from 179 to -176 the plain difference is
        // -355, which becomes 5.
        const double turned = std::remainder(Azimuth(curDrawView) - azimuth, 360.0);
        // The limit lies just under one step of 5 degrees to allow for rounding. After 50 looks
        // without a turn it falls through and still clicks, so the script can go on, and the later
        // check on looks reports the failure.
        if (std::fabs(turned) < 4.999 && ++looks < 50) {
            script.steps.push_front(whileSpinning);
            return;
        }
        // A turn of 10 leaves 0 and passes; a turn of 7 would leave 2 and fail.
        EXPECT_NEAR(std::remainder(turned, 5.0), 0, 1e-6) << "whole steps of 5 degrees";
        short x = 300, y = 250;
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    };
    Step([&] { whileSpinning(); });
    Step([&] {
        EXPECT_LT(looks, 50) << "the spin turned the view";
        EXPECT_EQ(RenderOptions.dynamicMode, 3);
        // Taken after the click was handled. The next step compares exactly, since any further
        // spin would move the angle by whole degrees.
        azimuth = Azimuth(curDrawView);
    });
    Step([&] {
        EXPECT_EQ(Azimuth(curDrawView), azimuth) << "the click stopped the spin";
        // Sets the mode away from the 3 that the spin leaves, so it does not carry over to
        // whatever runs next.
        RenderOptions.dynamicMode = 1;
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace

TEST_F(Shell, ATypedKeyRunsItsShortcut) {
    // Static for the same reason as in the menu test: the recording lambda has no captures.
    static std::vector<std::pair<short, short>> commands;
    commands.clear();
    Step([this] {
        globals->SetExecuteInstreamCmd([](short m, short i, short phase) -> short {
            if (phase == 1) commands.emplace_back(m, i);
            return 0;
        });
        // Posted without the Command modifier, so this goes the way of a plain typed key and not
        // of a menu shortcut.
        script.PostKeyDown('e', 0);
    });
    Step([] {
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0], (std::pair<short, short>{132, 25})) << "e is Zoom All";
        // Takes the recorder out before the run goes on to quit.
        globals->SetExecuteInstreamCmd(nullptr);
    });
    EXPECT_EQ(Run(), 0);
}
