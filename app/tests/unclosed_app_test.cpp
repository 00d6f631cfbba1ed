// Work a session did not close, offered back at the next start: a drawing with an automatic
// backup whose process died without closing it, and one whose session SIGTERM ended. Yes opens
// the copy as an untitled, changed drawing; No leaves everything as it was; neither is asked
// again, and a drawing closed or saved is never asked about.
#include "app/tests/running_app.h"

#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/filemgr/unclosed.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_requests.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <sys/wait.h>

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Unclosed : public RunningApp {
protected:
    std::string Plate() const { return root + "docs/plate.vq3"; }
    std::string Notes() const { return root + "user/Environ/" + kUnclosedNotes; }

    // The first session's work: plate.vq3 saved with one line, then a second line drawn and
    // counted as a change, which with a backup every change writes the automatic backup.
    void SaveThePlateAndChangeIt() {
        Step([this] {
            Line(Pt3D(0, 0, 0), Pt3D(120, 0, 0));
            ASSERT_EQ(FILE_WriteTheFile(FileNameSpec(Plate().c_str()), 1, FILE_SAVE_AS), 1);
            prefs->m_filing->m_autoSave = 1;
            prefs->m_filing->m_autoSaveCommands = 1;
            Line(Pt3D(0, 0, 0), Pt3D(0, 80, 0));
            WINDOW_SetFileChanged(1);
        });
    }
    // A session in a process of its own that ends without closing anything once its backup is
    // written, as a crash does: 0 when the backup was there at the end.
    int CrashAfterBackup() {
        const pid_t child = fork();
        if (child == 0) {
            SaveThePlateAndChangeIt();
            Step([this] { std::_Exit(std::filesystem::exists(Notes()) ? 0 : 3); });
            Run();
            std::_Exit(4);
        }
        int status = 0;
        for (int i = 0; i < 1200 && waitpid(child, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The boxes of the last run that offered a copy.
    std::vector<std::string> Offers() const {
        std::vector<std::string> out;
        for (const AnsweredBox& b : boxes)
            if (b.text.find("did not close normally") != std::string::npos) out.push_back(b.text);
        return out;
    }
    // The next run, answering the offer with answer; what the drawings were once it started.
    struct Start {
        std::vector<std::string> titles;
        short changed = 0, untitled = 0;
        long entities = 0;
        std::vector<std::string> recent;
    };
    Start NextRun(short answer) {
        // A new process: no SIGTERM came to it.
        SYS_ResetRequests();
        boxes.clear();
        answers = {answer};
        Start seen;
        Step([&] {
            seen.titles = DrawingTitles();
            seen.changed = WINDOW_fileChangedState;
            seen.untitled = WINDOW_CurDrawWindow() ? WINDOW_CurDrawWindow()->file.untitled : -1;
            seen.entities = Entities();
            seen.recent = prefs->m_filing->m_recentFiles;
            // The copy is not kept: the quit asks nothing.
            WINDOW_SetFileChanged(0);
        });
        EXPECT_EQ(Run(), 0);
        return seen;
    }
};

TEST_F(Unclosed, ABackupLeftByACrashIsOfferedOnceAndYesOpensItAsAnUnsavedCopy) {
    struct Case {
        const char* name;
        short answer;
        long entities;
    };
    // The start-up drawing is empty: the copy takes its window.
    const Case cases[] = {{"Yes", 1, 2}, {"No", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root + "user/Backup");
        std::filesystem::remove(Notes());
        std::filesystem::remove(Plate());
        ASSERT_EQ(CrashAfterBackup(), 0);
        const std::string saved = Bytes(Plate());
        ASSERT_FALSE(saved.empty());

        const Start seen = NextRun(c.answer);
        const std::vector<std::string> offers = Offers();
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_TRUE(std::regex_match(offers[0],
                                     std::regex("Quillmark did not close normally\\. Open the copy "
                                                "of \"plate\\.vq3\" saved at \\d\\d:\\d\\d\\?")))
            << offers[0];
        ASSERT_EQ(seen.titles.size(), 1u);
        EXPECT_EQ(seen.entities, c.entities);
        EXPECT_EQ(seen.changed, c.answer);
        if (c.answer) {
            EXPECT_EQ(seen.untitled, 1);
            EXPECT_EQ(seen.titles[0].find("plate"), std::string::npos) << seen.titles[0];
            for (const std::string& r : seen.recent)
                EXPECT_EQ(r.find("/Backup/"), std::string::npos) << r;
        }
        EXPECT_EQ(Bytes(Plate()), saved) << "the drawing's own file changed";

        NextRun(1);
        EXPECT_TRUE(Offers().empty()) << "asked twice";
    }
}

TEST_F(Unclosed, ADrawingClosedOrSavedAfterItsBackupIsNotOffered) {
    struct Case {
        const char* name;
        bool save;
    };
    const Case cases[] = {{"closed without saving", false}, {"saved, then closed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root + "user/Backup");
        std::filesystem::remove(Notes());
        SaveThePlateAndChangeIt();
        bool noted = false;
        Step([&] {
            noted = std::filesystem::exists(Notes());
            if (c.save) FILE_WriteTheFile(WINDOW_CurDrawWindow()->file, 1, FILE_SAVE);
        });
        // The quit's question about unsaved changes answered "Don't Save".
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) -> unsigned char {
            return 2;
        };
        EXPECT_EQ(Run(), 0);
        SYS_FileDialogResponder() = {};
        EXPECT_TRUE(noted) << "no backup was noted";

        NextRun(1);
        EXPECT_TRUE(Offers().empty()) << Offers().front();
    }
}

// Work saved into the backup folder would be written over by the next backups of that name.
TEST_F(Unclosed, ABackupOpenedByFileOpenIsAnUntitledCopyKeptOffTheRecentFiles) {
    SaveThePlateAndChangeIt();
    Step([this] {
        WINDOW_SetFileChanged(0);
        std::string copy;
        for (const auto& e : std::filesystem::directory_iterator(root + "user/Backup"))
            copy = e.path().string();
        ASSERT_FALSE(copy.empty()) << "no backup was written";
        FileNameSpec file(copy.c_str());
        file.untitled = 0;
        ASSERT_EQ(FILE_ReadExplicit(file, 1, FILE_OPEN_NEW_WINDOW), 1);
        EXPECT_EQ(WINDOW_CurDrawWindow()->file.untitled, 1);
        EXPECT_EQ(WINDOW_fileChangedState, 1);
        EXPECT_EQ(Entities(), 2);
        for (const std::string& r : prefs->m_filing->m_recentFiles)
            EXPECT_EQ(r.find("/Backup/"), std::string::npos) << r;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Unclosed, SigtermQuitsWithoutAskingAndKeepsTheUnsavedWorkForTheNextStart) {
    Step([this] {
        Line(Pt3D(0, 0, 0), Pt3D(120, 0, 0));
        WINDOW_SetFileChanged(1);
        SYS_NoteQuitSignal();
    });
    Run();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    ASSERT_TRUE(std::filesystem::exists(Notes()));

    const Start seen = NextRun(1);
    ASSERT_EQ(Offers().size(), 1u);
    EXPECT_NE(Offers()[0].find("\"Untitled 1\""), std::string::npos) << Offers()[0];
    EXPECT_EQ(seen.entities, 1);
    EXPECT_EQ(seen.changed, 1);
    SYS_ResetRequests();
}

} // namespace
