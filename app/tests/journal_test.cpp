// The event journal's directives acting on the running application's drawing: clearing it,
// loading a drawing into it, the journal's starting state and a note written into the window.

#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "foundation/ui/menuids.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/palwindow.h"
#include "interaction/ui/popup.h"
#include "interaction/windows/winmenu.h"
#include "model/curves/line.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_journal.h"
#include "platform/views/renderoptions.h"

#include <fstream>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class Journal : public RunningApp {
protected:
    // Writes a journal into docs/ and plays it; the box asking to delete the drawing says yes.
    void Play(const std::string& name, const std::string& text) {
        std::ofstream(root + "docs/" + name) << text;
        answers.push_back(1);
        EXPECT_EQ(PlayOneFile(name.c_str(), (root + "docs/").c_str()), 1);
    }
    static void Line(double x) { thelist->Insert(new LineClass(Pt3D(x, 0, 0), Pt3D(x, 5, 0))); }
    static short SurfaceSlot() {
        PopUpClass* p = nullptr;
        if (!POPUP_GetPopup(kSurfaceToolsMenu, &p) || !p) return -1;
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (WINDOW_AtSlot(s) && POPUP_WindowPalette(WINDOW_AtSlot(s)) == p) return s;
        return -1;
    }
};

TEST_F(Journal, DirectivesClearTheDrawingLoadAnotherAndResetTheSession) {
    Step([this] {
        // A drawing of two lines saved beside the journals, then one line in the window.
        Line(1);
        Line(2);
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs").c_str(), "two.vq3");
            return short(1);
        };
        menuBar->Action(129, 6);
        thelist->FreeList(1);
        Line(3);
        RenderOptions.staticMode = 12;
        prefs->m_units->m_unitType = 4;
        ASSERT_GE(SurfaceSlot(), 0);
        WINDOW_PositionPopup(SurfaceSlot(), 500, 400, 1, 0);
        Play("a.jnl", "CLEARFILE\nLOADPW:two.vq3\nDEFAULTSTART\nREPAINT\n");
    });
    Step([this] {
        EXPECT_FALSE(JOURN_RecallEvents()) << "the journal ended";
        EXPECT_EQ(Entities(), 2) << "cleared, then the two lines loaded";
        EXPECT_EQ(RenderOptions.staticMode, 1);
        EXPECT_EQ(prefs->m_units->m_unitType, 1);
        EXPECT_EQ(POPUP_WindowPalette(WINDOW_AtSlot(SurfaceSlot()))->GetX(), 2)
            << "the factory window layout";
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_GT(curDrawView->ChangeCount(), 0) << "the standard start view";
        answers.push_back(2); // no saving on quitting
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "Ok to delete current drawing data?");
}

TEST_F(Journal, ADrawingLeftAloneWhenTheUserDeclines) {
    Step([this] {
        Line(1);
        std::ofstream(root + "docs/b.jnl") << "CLEARFILE\n";
        answers.push_back(0);
        EXPECT_EQ(PlayOneFile("b.jnl", (root + "docs/").c_str()), 0);
        EXPECT_EQ(Entities(), 1);
        answers.push_back(2);
    });
    ASSERT_EQ(Run(), 0);
}

// The journal commands have no menu; keys assigned to them start and stop a recording.
TEST_F(Journal, KeysAssignedToTheJournalCommandsRecordASession) {
    Step([this] {
        KB_SetCommand(202, 11, 0, 0, 'j', "Record Journal", "Record Journal", "");
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs").c_str(), "session.jnl");
            return short(1);
        };
        script.PostKeyDown('j', 0);
    });
    Step([this] {
        EXPECT_TRUE(JOURN_RecordEvents()) << "j started recording";
        // A recording starts from the factory keys; the stop key is assigned inside it.
        EXPECT_EQ(KB_GetChar(202, 0, 11), 0);
        KB_SetCommand(202, 12, 0, 0, 'k', "Stop Journal", "Stop Journal", "");
        script.PostKeyDown('x', 0);
    });
    Step([this] { script.PostKeyDown('k', 0); });
    Step([this] {
        EXPECT_FALSE(JOURN_RecordEvents()) << "k stopped it";
        answers.push_back(2);
    });
    ASSERT_EQ(Run(), 0);
    std::ifstream in(root + "docs/session.jnl");
    ASSERT_TRUE(in.good()) << "the journal was written where the dialog said";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << "the typed key was recorded";
}

} // namespace
