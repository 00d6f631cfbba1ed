// Save, Save As, saving the selection, backups and closing: a save over a file sets the old file
// aside without taking it from its name and deletes that copy once the new file is complete; a
// failed save leaves the old file as it was; a save killed at any moment leaves a whole drawing.
#include "filecmd_fixture.h"

#include "model/entities/linkmgr.h"
#include "model/filemgr/native_modeler.h"
#include "platform/ui/menubar.h"

#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The drawing windows' title strips are drawn with Cairo's text, whose font configuration keeps
// what it loaded until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by its fixed name at run time and drops any leak whose stack
    // passes through a module matching the pattern. Leaks from other modules are still reported.
    return "leak:libfontconfig.so\n";
}

namespace {

using FileSave = FileCmdTest;

// A line that notes, while its record is written, which files exist.
class ProbeLine : public TestLine {
public:
    ProbeLine() : TestLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0)) {}
    // One result is noted per probed path, in the order of probe, before the base class writes the
    // record. Passing the call on matters: the line still lands in the file, so the save succeeds
    // and the entity can be counted afterwards.
    short WriteOther(long file, char mode, short flavour) override {
        for (std::string const& p : probe)
            seen.push_back(testfolders::Exists(p));
        return TestLine::WriteOther(file, mode, flavour);
    }
    // Both lists are shared by all instances and outlive a test, so a test fills probe and clears
    // seen before it saves.
    static inline std::vector<std::string> probe;
    static inline std::vector<bool> seen;
};

// An entity whose own record cannot be written: the write fails with the disk-full code.
class Unwritable : public TestLine {
public:
    // Nothing is written and the base class is not called. The tests below expect the save to
    // report this as "The disk is full.", the text of code -34.
    short WriteOther(long, char, short) override { return ENT_READ_FAILED; }
};

TEST_F(FileSave, ReportErrorMapsTheCodeAndResetsIt) {
    const struct {
        short code;
        const char* text;
    } table[] = {{-34, "The disk is full."},
                 {-43, "The file cannot be found."},
                 {-45, "The file is locked."},
                 {-41, "There is not enough memory."},
                 {-39, "A read or write error occurred."},
                 {-100, "There is not enough memory."},
                 {-1, "The file could not be saved."},
                 {-36, "The file could not be saved."}};
    for (auto const& row : table) {
        // The code is set afresh for each row because reporting it clears it. Codes -41 and -100
        // share one text, and -1 and -36 both get the general one.
        globals->m_errorCode = row.code;
        const char* text = fmgr_ReportError(0);
        ASSERT_NE(text, nullptr) << row.code;
        EXPECT_EQ(std::string(text), row.text) << row.code;
        EXPECT_EQ(globals->m_errorCode, 0);
    }
    // This depends on the last row's call having reset the code to 0. Even with the argument 1,
    // which shows a box for a real error, no error means no box.
    EXPECT_EQ(fmgr_ReportError(1), nullptr) << "no error, no text";
    EXPECT_TRUE(boxes.empty()) << "nothing shown";
    globals->m_errorCode = -43;
    fmgr_ReportError(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file cannot be found.");
}

TEST_F(FileSave, RenameOldFileTakesTheFirstFreeLetter) {
    const std::string path = Path("part.vq3");
    testfolders::WriteText(path, "old");
    testfolders::WriteText(path + "A", "someone's");
    char buffer[300];
    // With "part.vq3A" already there, the search moves on to "part.vq3B". The chosen full path
    // comes back in the buffer, and 1 means success.
    ASSERT_EQ(RenameOldFile(FileNameSpec(path.c_str()), path.c_str(), buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), path + "B");
    EXPECT_EQ(testfolders::ReadText(path), "old") << "the file keeps its own name";
    EXPECT_EQ(testfolders::ReadText(path + "A"), "someone's") << "an existing file is kept";
    EXPECT_EQ(testfolders::ReadText(path + "B"), "old");
    struct stat a {
    }, b{};
    ASSERT_EQ(stat(path.c_str(), &a), 0);
    ASSERT_EQ(stat((path + "B").c_str(), &b), 0);
    // Equal text would also fit a copy. Equal inode numbers within one folder show a hard link, so
    // setting the file aside copies no data and never leaves the original name empty.
    EXPECT_EQ(a.st_ino, b.st_ino) << "a second name of the same file";
}

TEST_F(FileSave, RenameOldFileReplacesTheLastCharacterOfALongName) {
    // The name alone is 31 characters long, not counting the folder. At that length the letter is
    // not appended: 30 of the n's stay and "A" takes the place of the last, so the result is again
    // 31 long.
    const std::string name(31, 'n');
    const std::string path = Path(name);
    testfolders::WriteText(path, "old");
    char buffer[300];
    ASSERT_EQ(RenameOldFile(FileNameSpec(path.c_str()), path.c_str(), buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), Path(std::string(30, 'n') + "A"));
}

TEST_F(FileSave, RenameOldFileFailsWhenNoLetterIsFreeOrTheBufferIsShort) {
    const std::string path = Path("full.vq3");
    testfolders::WriteText(path, "old");
    char buffer[300];
    EXPECT_EQ(RenameOldFile(FileNameSpec(path.c_str()), path.c_str(), buffer, 0), 0);
    // This size holds the path and its terminating zero but not the added letter. A path of 20
    // characters would get 21 bytes here, while the lettered name needs 22.
    EXPECT_EQ(
        RenameOldFile(FileNameSpec(path.c_str()), path.c_str(), buffer, unsigned(path.size() + 1)),
        0)
        << "no room for the letter";
    // All 26 candidates are occupied, so the search ends without a name and returns 0, leaving the
    // file itself untouched.
    for (char c = 'A'; c <= 'Z'; ++c)
        testfolders::WriteText(path + c, "taken");
    EXPECT_EQ(RenameOldFile(FileNameSpec(path.c_str()), path.c_str(), buffer, sizeof buffer), 0);
    EXPECT_EQ(testfolders::ReadText(path), "old");
}

TEST_F(FileSave, BackupNamesCountToMaxTmpFilesAndStartAgain) {
    const std::string folder = FILE_BuildBackupFile("");
    std::vector<std::string> names;
    // Six names are asked for where five numbers are in use, so the last call shows the counter
    // going from 4 back to 0. The drawing's own extension is dropped before the number and put
    // back after it.
    for (int i = 0; i < 6; ++i) {
        FileNameSpec out;
        file_BkUpFileName("Bracket.vq3", out);
        EXPECT_EQ(std::string(out.path), folder);
        EXPECT_EQ(out.untitled, 0);
        names.push_back(out.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Bracket.bk0.vq3", "Bracket.bk1.vq3", "Bracket.bk2.vq3",
                                        "Bracket.bk3.vq3", "Bracket.bk4.vq3", "Bracket.bk0.vq3"}));
    // After six names the counter stands at 1, so without the reset the next name would carry bk1
    // instead of bk0.
    FILE_ResetBackupCounter();
    FileNameSpec out;
    EXPECT_EQ(std::string(file_BkUpFileName("", out).name), ".bk0.vq3") << "untitled";
    // Forty characters are cut to 23. With the 8 of ".bk1.vq3" that makes 31, the length at which
    // RenameOldFile also stops appending. The number is 1 because the untitled name just before
    // took 0.
    EXPECT_EQ(std::string(file_BkUpFileName(std::string(40, 'x').c_str(), out).name),
              std::string(23, 'x') + ".bk1.vq3")
        << "cut to 26 less the extension";
    // Two names have been handed out since the reset, so the counter stands at 2. With a limit of
    // 2 only 0 and 1 are valid, and the next name must start again at bk0 rather than use bk2.
    prefs->m_filing->m_maxTmpFiles = 2;
    EXPECT_EQ(std::string(file_BkUpFileName("a", out).name), "a.bk0.vq3")
        << "a counter at the new limit starts again";
}

TEST_F(FileSave, SavingOverADrawingKeepsTheSetAsideCopyUntilTheWriteSucceeds) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "the older drawing");
    UseFile(path);
    AddLine(0);
    Add<ProbeLine>();
    // The set-aside name comes first and the drawing's own name second, and the results in seen
    // follow that order. Exactly two results also show that the probe's record was written once.
    ProbeLine::probe = {path + "A", path};
    ProbeLine::seen.clear();
    prefs->m_filing->m_clearUndoOnSave = 1;
    // One undo step is recorded so that the count of 0 after the save shows a list that was
    // emptied, not one that was empty from the start.
    ASSERT_EQ(undo->InitList("edit", 1), 1);
    undo->SavePts(thelist->GetFirstData());
    undo->CloseList();
    WINDOW_SetFileChanged(1);

    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_EQ(undo->UndoCount(), 0) << "ClearUndoOnSave";
    EXPECT_EQ(ProbeLine::seen, (std::vector<bool>{true, true}))
        << "while writing, the old file is set aside and still at its name";
    EXPECT_EQ(Listing(docs), std::vector<std::string>{"Bracket.vq3"}) << "the copy is gone";
    // The count comes from the file on disk: the plain line and the probe line, which replaced the
    // older text.
    EXPECT_EQ(EntitiesIn(path), 2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    ASSERT_FALSE(prefs->m_filing->m_recentFiles.empty());
    EXPECT_EQ(prefs->m_filing->m_recentFiles.front(), path);
}

// Runs the Save command in a child process of its own, killed with SIGKILL after the delay when
// one is given. How long the child ran, in seconds; whether it ended by itself with success in
// *saved.
double SaveInChild(std::optional<std::chrono::microseconds> killAfter, bool* saved = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // The child works on its own copy of the drawing in memory, so the parent's change flag, undo
    // list and recent files stay as they were and the same save can be repeated. It leaves through
    // _exit so that neither the rest of the test nor the exit handlers run a second time in the
    // child. The save's 1 becomes exit status 0.
    if (child == 0) _exit(FILE_Write(1, FILE_SAVE) == 1 ? 0 : 1);
    // When no child could be started there is nothing to wait for, and *saved keeps the caller's
    // value.
    if (child < 0) return -1;
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        // A child that has already finished stays a zombie until it is waited for, so its process
        // id cannot have passed to another process and the signal then has no effect.
        kill(child, SIGKILL);
    }
    int status = 0;
    // Waiting also ensures that the child has stopped touching the files before the caller reads
    // them.
    waitpid(child, &status, 0);
    // The exit status means something only for a child that ended by itself, so WIFEXITED is
    // tested first. A killed child counts as not saved.
    if (saved) *saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A large drawing saved over a small one, the save killed at moments spread over twice its
// length: the drawing's name always holds one of the two drawings whole, and the next save
// clears away whatever the killed ones left beside it.
TEST_F(FileSave, ASaveKilledAtAnyMomentLeavesAWholeDrawingUnderItsName) {
    // The new drawing has twenty times the lines of the old one, which makes its save long enough
    // for kills to land inside it and its contents easy to tell from the old ones.
    constexpr int kOldLines = 1000, kNewLines = 20000, kKills = 24;
    const std::string path = Path("Big.vq3");
    for (int i = 0; i < kOldLines; ++i)
        AddLine(i);
    WriteDirect(path);
    const std::string oldFile = testfolders::ReadText(path);
    // The spare copy lies outside the docs folder, because the listings of that folder must show
    // only the drawing and what a save leaves beside it.
    const std::string kept = root + "old.vq3";
    testfolders::WriteText(kept, oldFile);
    for (int i = kOldLines; i < kNewLines; ++i)
        AddLine(i);
    UseFile(path);
    // The bytes behind the header, whose date differs between saves.
    auto body = [](std::string const& file) { return file.size() < 111 ? "" : file.substr(111); };
    auto putOldBack = [&] {
        // The copy is completed under another name and then renamed over the drawing. Copying
        // straight onto the drawing's name would write into the existing file, and so also change
        // a set-aside copy that is a second name of it.
        std::filesystem::copy_file(kept, root + "restore.vq3",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(root + "restore.vq3", path);
    };

    bool saved = false;
    // One undisturbed save supplies both yardsticks: the duration over which the kills are spread
    // and the contents that count as the new drawing.
    const double whole = SaveInChild(std::nullopt, &saved);
    ASSERT_TRUE(saved);
    const std::string newBody = body(testfolders::ReadText(path));
    // If both bodies were equal, the sorting into old and new below would prove nothing.
    ASSERT_NE(newBody, body(oldFile));

    // The fixed seed repeats the same random offsets in each run. The actual moments still vary,
    // since they scale with the measured duration.
    std::mt19937 random(20);
    int old = 0, fresh = 0, interrupted = 0;
    for (int k = 0; k < kKills; ++k) {
        putOldBack();
        // Stratified: one kill in each of kKills equal slices of twice the save's length.
        const double at = 2 * whole * (k + std::uniform_real_distribution<>(0, 1)(random)) / kKills;
        // The delay is converted from seconds to whole microseconds. With a save of 0.5 s, k = 6
        // and a random part of 0.5, at is 2 * 0.5 * 6.5 / 24, about 0.271 s. From k = 12 on the
        // delay exceeds the measured duration, so those saves have usually finished.
        SaveInChild(std::chrono::microseconds(long(at * 1e6)));
        const std::string now = body(testfolders::ReadText(path));
        SCOPED_TRACE("kill " + std::to_string(k) + " at " + std::to_string(at) + " s");
        if (now == body(oldFile))
            ++old;
        else if (now == newBody)
            ++fresh;
        else if (!testfolders::Exists(path))
            ADD_FAILURE() << "nothing under the drawing's name";
        else
            ADD_FAILURE() << "the drawing's name holds " << now.size() << " bytes of neither";
        // More than one entry means that a temporary file or a set-aside copy was left behind.
        // Putting the old drawing back does not remove such files, so one from an earlier round
        // can be counted again until a completed save clears it.
        if (Listing(docs).size() > 1) ++interrupted;
    }
    // Without this check the test could pass with each kill falling before or after the writing,
    // where a whole drawing is no surprise.
    EXPECT_GT(interrupted, 0) << "some kills fell while the new file was written (old " << old
                              << ", new " << fresh << ")";

    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_EQ(body(testfolders::ReadText(path)), newBody);
    EXPECT_EQ(Listing(docs), std::vector<std::string>{"Big.vq3"}) << "nothing left beside it";
}

// What a crash left beside a drawing goes with its next save: the partial temporary file and the
// set-aside copy that is the drawing itself or holds what it holds. Files of other drawings and
// a file of a set-aside name that holds something else stay.
TEST_F(FileSave, ASaveClearsAwayWhatACrashedSaveOfItsDrawingLeft) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "the drawing");
    // The three lettered files cover the three cases: A is the drawing itself under a second name,
    // B is a separate file with equal contents, and C has different contents and must survive.
    ASSERT_EQ(link(path.c_str(), (path + "A").c_str()), 0);
    testfolders::WriteText(path + "B", "the drawing");
    testfolders::WriteText(path + "C", "someone's");
    // A temporary name is a period, the drawing's name, another period and six characters. The
    // next file has only five at the end and the one after names another drawing, so neither is
    // removed.
    testfolders::WriteText(Path(".Bracket.vq3.Ab12Cd"), "partial");
    testfolders::WriteText(Path(".Bracket.vq3.Ab12C"), "not a temporary of it");
    testfolders::WriteText(Path(".Other.vq3.Ab12Cd"), "another drawing's");
    UseFile(path);
    AddLine(0);
    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_EQ(Listing(docs), (std::vector<std::string>{".Bracket.vq3.Ab12C", ".Other.vq3.Ab12Cd",
                                                       "Bracket.vq3", "Bracket.vq3C"}));
    EXPECT_EQ(testfolders::ReadText(path + "C"), "someone's");
    EXPECT_EQ(EntitiesIn(path), 1);
}

TEST_F(FileSave, AWriteErrorRestoresTheOldFileAndSaysWhy) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "the older drawing");
    // A mode set by hand lets the check below show that the permissions survive the failed save as
    // well as the contents.
    chmod(path.c_str(), 0640);
    UseFile(path);
    AddLine(0);
    // The entity that fails comes after one that can be written, so the drawing is not simply
    // refused for being empty.
    Add<Unwritable>();
    WINDOW_SetFileChanged(1);

    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    EXPECT_EQ(testfolders::ReadText(path), "the older drawing");
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(docs), std::vector<std::string>{"Bracket.vq3"});
    ASSERT_EQ(boxes.size(), 1u);
    // The alert joins the file's name, the general text and the reason that fmgr_ReportError gives
    // for the error code.
    EXPECT_EQ(boxes[0].text, "\"Bracket.vq3\": The file could not be saved. - The disk is full.");
    EXPECT_EQ(boxes[0].title, "Save Error");
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "still unsaved";
    EXPECT_TRUE(prefs->m_filing->m_recentFiles.empty());
}

// The older forms carry the modeler data in one block at the end: when it cannot be written,
// the save fails like any other write and the old file stays.
TEST_F(FileSave, AFailedWriteOfTheModelerBlockFailsTheSave) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "the older drawing");
    UseFile(path);
    AddLine(0);
    NativeModelerHooks failing;
    // The hook refuses the block while the drawing's entities can be written normally, so the
    // modeler data is the only cause of failure.
    failing.embedData = [](long, char, unsigned, unsigned, short) { return false; };
    NATIVE_SetModelerHooks(failing);
    for (short flavour = 0; flavour <= 5; ++flavour) {
        SCOPED_TRACE(flavour);
        // The boxes of the round before must go, or the count of one alert would hold only for
        // flavour 0.
        boxes.clear();
        FILE_SetExportFlavor(flavour);
        EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
        EXPECT_EQ(testfolders::ReadText(path), "the older drawing");
        EXPECT_EQ(Listing(docs), std::vector<std::string>{"Bracket.vq3"});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  "\"Bracket.vq3\": The file could not be saved. - The disk is full.");
    }
    // The failing hook is still installed here, so success shows that this form does not depend on
    // it.
    FILE_SetExportFlavor(6);
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 1) << "later forms carry no block";
    // The hooks outlast the drawing, so the default ones are put back to keep the failure from
    // reaching other tests.
    NATIVE_SetModelerHooks(NativeModelerHooks{});
}

TEST_F(FileSave, AFileThatCannotBeSetAsideIsNotWritten) {
    const std::string path = Path("full.vq3");
    testfolders::WriteText(path, "old");
    // These files hold something other than the drawing's "old", so the save may not take them for
    // leftovers of its own and free a letter by deleting them.
    for (char c = 'A'; c <= 'Z'; ++c)
        testfolders::WriteText(path + c, "taken");
    UseFile(path);
    AddLine(0);
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    EXPECT_EQ(testfolders::ReadText(path), "old");
    ASSERT_EQ(boxes.size(), 1u);
    // Every name for the copy is taken (a folder that refuses the copy says "The file is
    // locked."): the alert says why all the same.
    EXPECT_EQ(boxes[0].text,
              "\"full.vq3\": The file could not be saved. - A read or write error occurred.");
}

TEST_F(FileSave, ANameStartingWithAPeriodGetsItsOwnAlert) {
    testfolders::WriteText(Path(".hidden.vq3"), "old");
    UseFile(Path(".hidden.vq3"));
    // The write fails for the same reason as in the disk-full tests, yet the alert speaks of the
    // name: for a leading period this text replaces the usual one.
    Add<Unwritable>();
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "A file name cannot start with a period.");
}

TEST_F(FileSave, SaveAsAsksForTheNameAndTheFileBecomesTheDrawingsFile) {
    AddLine(0);
    std::vector<std::string> proposed;
    // The responder stands in for the file dialog. It receives the proposed name in f, may
    // overwrite it with the chosen file, and returns 1 to accept or 0 to cancel.
    SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* f) {
        EXPECT_EQ(type, 1);
        proposed.push_back(f->name);
        return short(0);
    };
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0) << "an untitled drawing asks; cancel saves nothing";
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], std::string(WINDOW_CurDrawWindow()->file.Name()))
        << "the drawing's own name is proposed";

    SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
        *f = FileNameSpec(docs.c_str(), "Chosen.vq3");
        return short(1);
    };
    ASSERT_EQ(FILE_Write(1, FILE_SAVE_AS), 1);
    EXPECT_EQ(EntitiesIn(Path("Chosen.vq3")), 1);
    // After a successful Save As the command's current file, the window's file and the untitled
    // preference must agree, or the next Save would ask again or go elsewhere.
    const FileNameSpec current = FILECMD_CurrentFile();
    EXPECT_EQ(std::string(current.name), "Chosen.vq3");
    EXPECT_EQ(current.untitled, 0);
    EXPECT_EQ(std::string(WINDOW_CurDrawWindow()->file.name), "Chosen.vq3");
    EXPECT_EQ(prefs->m_filing->m_untitled, 0);
}

TEST_F(FileSave, AReadOnlyDrawingAsksTwiceBeforeItIsSavedOver) {
    const std::string path = Path("locked.vq3");
    testfolders::WriteText(path, "old");
    FileNameSpec f(path.c_str());
    f.untitled = 0;
    // Only the flag in the file's description is set. The file on disk keeps its ordinary
    // permissions, so the questions below come from the flag.
    f.readOnly = 1;
    FILECMD_SetDrawingFile(f);
    AddLine(0);

    // Yes to a copy under another name: the Save As dialog; the read-only file stays as it was.
    std::vector<std::string> proposed;
    SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
        proposed.push_back(f->name);
        *f = FileNameSpec(docs.c_str(), "copy.vq3");
        return short(1);
    };
    // Yes to the first question leads to the dialog and skips the second question, hence the
    // single box.
    answers = {1};
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_EQ(testfolders::ReadText(path), "old");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file is read-only.\n\nSave a copy under another name?");
    EXPECT_EQ(boxes[0].title, "Save");
    EXPECT_EQ(proposed, std::vector<std::string>{"locked.vq3"});
    EXPECT_EQ(EntitiesIn(Path("copy.vq3")), 1);
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "copy.vq3");
    SYS_FileDialogResponder() = {};
    // The copy became the drawing's file, so the read-only one is made current again for the next
    // two cases. This f is the outer description, not the dialog's parameter of the same name.
    FILECMD_SetDrawingFile(f);

    boxes.clear();
    answers = {0, 0}; // don't cancel, but don't make it writable either
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(testfolders::ReadText(path), "old");

    boxes.clear();
    // No to a copy and yes to writing over it: only this pair of answers changes the read-only
    // file.
    answers = {0, 1};
    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "The file is read-only.\n\nWrite over it anyway?");
    EXPECT_EQ(EntitiesIn(path), 1);
}

TEST_F(FileSave, NetworkSharingHoldsTheSavedFileReadOnlyWhileItIsOpen) {
    prefs->m_filing->m_netFileSharing = 1;
    const std::string path = Path("shared.vq3");
    testfolders::WriteText(path, "old");
    UseFile(path);
    AddLine(0);

    // The file was put there by the test and is not yet held read-only, which under sharing counts
    // as a possible change by someone else.
    answers = {0}; // another user may have changed it: don't save
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file was changed by another user.\n\nSave anyway?");
    EXPECT_EQ(boxes[0].title, "Warning!!");

    boxes.clear();
    answers = {1};
    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_TRUE(Locked(path)) << "held while open here";

    // Saving it again: it is made writable first, written and held again; no question.
    boxes.clear();
    AddLine(1);
    // The hold from the previous save marks the file as this drawing's own, so no answer is needed
    // and no box may appear.
    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(EntitiesIn(path), 2);
    EXPECT_TRUE(Locked(path));

    // Save As onto itself while held asks none of the read-only questions.
    SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
        *f = FileNameSpec(path.c_str());
        return short(1);
    };
    ASSERT_EQ(FILE_Write(1, FILE_SAVE_AS), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Locked(path));

    // Save As under another name gives the first file back.
    SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
        *f = FileNameSpec(docs.c_str(), "other.vq3");
        return short(1);
    };
    // The order is visible in the two checks that follow: the old file is released and the new one
    // held, so a drawing never keeps two files locked once the save is done.
    ASSERT_EQ(FILE_Write(1, FILE_SAVE_AS), 1);
    EXPECT_FALSE(Locked(path));
    EXPECT_TRUE(Locked(Path("other.vq3")));

    // Closing the window releases the held file.
    WINDOW_CurDrawWindow()->CloseWindow();
    EXPECT_FALSE(Locked(Path("other.vq3")));
}

TEST_F(FileSave, AFileThatDisappearedSinceItWasOpenedIsSavedOnlyWhenConfirmed) {
    // The file is never created, which looks to the save just like one deleted after opening.
    UseFile(Path("gone.vq3"));
    AddLine(0);
    answers = {0};
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file cannot be found.\n\nSave anyway?");
    EXPECT_FALSE(testfolders::Exists(Path("gone.vq3")));
    answers = {1};
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 1);
    EXPECT_EQ(EntitiesIn(Path("gone.vq3")), 1);
}

TEST_F(FileSave, TheBackupLeavesTheDrawingsFileAndHistoryAlone) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "old");
    UseFile(path);
    AddLine(0);
    prefs->m_filing->m_clearUndoOnSave = 1;
    ASSERT_EQ(undo->InitList("edit", 1), 1);
    undo->SavePts(thelist->GetFirstData());
    undo->CloseList();
    WINDOW_SetFileChanged(1);

    // The limit of five numbers makes the sixth backup overwrite the first, so the folder stops
    // growing.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(FILE_Write(1, FILE_SAVE_BACKUP), 1);
    const std::string folder = FILE_BuildBackupFile("");
    EXPECT_EQ(Listing(folder),
              (std::vector<std::string>{"Bracket.bk0.vq3", "Bracket.bk1.vq3", "Bracket.bk2.vq3",
                                        "Bracket.bk3.vq3", "Bracket.bk4.vq3"}))
        << "the sixth backup reuses bk0";
    EXPECT_EQ(EntitiesIn(folder + "Bracket.bk0.vq3"), 1);
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "Bracket.vq3");
    EXPECT_EQ(testfolders::ReadText(path), "old");
    EXPECT_TRUE(prefs->m_filing->m_recentFiles.empty());
    // ClearUndoOnSave is on, and a plain save would have emptied the list. A backup leaves it, and
    // the change flag too, because the drawing's own file is still out of date.
    EXPECT_EQ(undo->UndoCount(), 1) << "the undo list is kept";
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileSave, SavingTheSelectionWritesItWithItsParentsAndKeepsTheSelection) {
    TestLine* parent = AddLine(0);
    TestLine* child = AddLine(1);
    TestLine* other = AddLine(2);
    ASSERT_EQ(LINK_AddPCLink(parent, child, 1, 0, 1), 1);
    // Only the child is selected. The count of 2 in the file is the child and the parent it
    // depends on, while the third line stays out.
    child->m_flags.selected = 1;
    SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
        *f = FileNameSpec(docs.c_str(), "part.vq3");
        return short(1);
    };
    ASSERT_EQ(FILE_Write(1, FILE_SAVE_SELECTION), 1);
    EXPECT_EQ(EntitiesIn(Path("part.vq3")), 2);
    EXPECT_EQ(child->m_flags.selected, 1);
    // The parent was written without being selected beforehand, so it must not come out of the
    // save selected.
    EXPECT_EQ(parent->m_flags.selected, 0);
    EXPECT_EQ(other->m_flags.selected, 0);
    EXPECT_TRUE(FILECMD_CurrentFile().untitled) << "the selection's file is not the drawing's";
}

TEST_F(FileSave, ATextDrawingReportsWhenItCannotBeWritten) {
    AddLine(0);
    FileNameSpec good(docs.c_str(), "text.vq3");
    good.untitled = 0;
    // Calling the writer directly skips the dialog and the questions. The 2 asks for the text
    // form, where the other tests pass 1.
    ASSERT_EQ(FILE_WriteTheFile(good, 2, FILE_SAVE_AS), 1);
    EXPECT_EQ(testfolders::ReadText(Path("text.vq3")).substr(0, 5), "9.07\n");
    EXPECT_EQ(EntitiesIn(Path("text.vq3")), 1);

    // The folder does not exist, so the file cannot be created and the alert gives the text of
    // code -43 as the reason.
    FileNameSpec bad((docs + "missing/").c_str(), "text.vq3");
    bad.untitled = 0;
    EXPECT_EQ(FILE_WriteTheFile(bad, 2, FILE_SAVE_AS), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "\"text.vq3\": The file could not be saved. - The file cannot be found.");
    EXPECT_EQ(boxes[0].title, "Save Error");
}

TEST_F(FileSave, CloseAsksAboutUnsavedChanges) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "old");
    UseFile(path);
    AddLine(0);
    WINDOW_SetFileChanged(1);
    // The lambda captures this by reference, so changing it alters the reply to the next close: 4
    // cancels, 1 saves and 2 discards.
    unsigned char answer = 4;
    SYS_FileDialogResponder().saveChanges = [&](FileNameSpec const& f) {
        EXPECT_EQ(std::string(f.name), "Bracket.vq3");
        return answer;
    };
    EXPECT_EQ(FILE_Close(), 0) << "cancel keeps it";
    EXPECT_NE(thelist, nullptr);

    answer = 1;
    // This makes the save behind answer 1 fail. The close must then stop, or the unsaved work
    // would be lost with the drawing.
    Add<Unwritable>();
    EXPECT_EQ(FILE_Close(), 0) << "a failed save keeps it";
    EXPECT_NE(thelist, nullptr);
    EXPECT_EQ(testfolders::ReadText(path), "old");

    answer = 2;
    EXPECT_EQ(FILE_Close(), 1);
    // A completed close clears these globals, so code that runs after it must not use the
    // drawing's lists.
    EXPECT_EQ(thelist, nullptr);
    EXPECT_EQ(undo, nullptr);
    EXPECT_EQ(layerlist, nullptr);
    EXPECT_EQ(testfolders::ReadText(path), "old") << "don't save writes nothing";
}

TEST_F(FileSave, CloseWithSaveWritesTheDrawingFirst) {
    const std::string path = Path("Bracket.vq3");
    testfolders::WriteText(path, "old");
    UseFile(path);
    AddLine(0);
    WINDOW_SetFileChanged(1);
    SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
        return static_cast<unsigned char>(1);
    };
    EXPECT_EQ(FILE_Close(), 1);
    // The drawing is gone from memory by now, so the one entity found shows that the file was
    // written before the lists were released.
    EXPECT_EQ(EntitiesIn(path), 1);
}

} // namespace
