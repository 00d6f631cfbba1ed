// Open, insert, open from the desktop, revert and templates: a drawing is read into the right
// window, an insert is one undo command, and the header's version decides what is read.
#include "filecmd_fixture.h"

#include "model/annotations/group.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/spline.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/fileformats.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/tests/gei_test_util.h"

#include "interaction/dialogs/importexportdlg.h"
#include <algorithm>
#include <functional>
#include <random>

namespace {

using FileOpen = FileCmdTest;

// Asks the window table about ids 0 to 100, the range the fixture's TearDown also sweeps, and
// counts just the windows whose class is a drawing window. The fixture's status window is not one
// of those, so a fresh fixture gives 1.
short DrawingWindowCount() {
    short n = 0;
    for (short id = 0; id <= 100; ++id) {
        kvoWindowClass* w = nullptr;
        if (WINDOW_IdToClass(id, &w) && dynamic_cast<kvoDrawWindowClass*>(w)) ++n;
    }
    return n;
}

// The fixture for tests that need a good file on disk and an empty current drawing. Since the
// three lines are gone from memory by the time a test body starts, a later count of 3 can only
// come from reading the file.
class FileOpenWithDrawing : public FileCmdTest {
protected:
    // A drawing of three lines saved as "three.vq3", the current document emptied again.
    void SetUp() override {
        FileCmdTest::SetUp();
        for (int i = 0; i < 3; ++i)
            AddLine(i);
        WriteDirect(Path("three.vq3"));
        // Emptying the list matters for more than the counts: an open reuses the window of an
        // empty drawing, so lines left here would push the first open of a test into a second
        // window.
        thelist->FreeList(1);
    }
    // Builds a new spec at each call, so a test that reads the file twice does not hand the second
    // read whatever the first left in the spec. Clearing untitled says that the spec names a real
    // file.
    FileNameSpec Three() const {
        FileNameSpec f(Path("three.vq3").c_str());
        f.untitled = 0;
        return f;
    }
};

// Opens the same file twice in a row. The first read finds an empty drawing and fills its window;
// the second finds three lines there and has to make a window. Count() follows thelist, which
// belongs to the current window, so it stays 3 rather than growing to 6.
TEST_F(FileOpenWithDrawing, AnEmptyDrawingsWindowIsReusedOtherwiseANewOneIsMade) {
    const short first = globals->m_curWindow;
    FileNameSpec f = Three();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    EXPECT_EQ(globals->m_curWindow, first);
    EXPECT_EQ(DrawingWindowCount(), 1);
    EXPECT_EQ(Count(), 3);
    // The drawing's file is kept in two places, the file commands' current file and the window's
    // own spec. Both have to follow an open, since Save works from the current file and a window
    // brings its own spec along.
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "three.vq3");
    EXPECT_EQ(std::string(WINDOW_CurDrawWindow()->file.name), "three.vq3");
    EXPECT_EQ(prefs->m_filing->m_recentFiles.front(), Path("three.vq3"));
    EXPECT_EQ(WINDOW_fileChangedState, 0);

    f = Three();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    EXPECT_NE(globals->m_curWindow, first);
    EXPECT_EQ(DrawingWindowCount(), 2);
    EXPECT_EQ(Count(), 3) << "the new window has only the file's entities";
    EXPECT_EQ(std::string(WINDOW_CurDrawWindow()->file.name), "three.vq3");
}

TEST_F(FileOpenWithDrawing, DesktopDocumentsFillTheEmptyDrawingThenNewWindows) {
    // The blank and the semicolon in the name show that a path travels through the request as one
    // item and is not split at either character.
    std::filesystem::copy_file(Path("three.vq3"), Path("a b;c.vq3"));
    const short first = globals->m_curWindow;
    // ProcessItem answers 0 for success and -1 for a file it cannot open, unlike
    // FILE_ReadExplicit, where 1 is success and 0 is failure.
    EXPECT_EQ(ProcessItem(Path("three.vq3").c_str(), 1), 0);
    EXPECT_EQ(globals->m_curWindow, first);
    EXPECT_EQ(DrawingWindowCount(), 1);
    EXPECT_EQ(Count(), 3);
    // The desktop's request reaches the file commands through the platform.
    SYS_ResetRequests();
    // The request is queued here, taken out as an event and then dispatched by DoHighLevelEvent.
    // The drawing already holds three lines by now, so this document needs a window of its own.
    SYS_PostRequest(kAEOpenDocuments, {Path("a b;c.vq3")});
    EventRecord e;
    ASSERT_TRUE(SYS_TakeRequestEvent(&e));
    DoHighLevelEvent(&e);
    EXPECT_NE(globals->m_curWindow, first);
    EXPECT_EQ(DrawingWindowCount(), 2);
    EXPECT_EQ(std::string(WINDOW_CurDrawWindow()->file.name), "a b;c.vq3");
    EXPECT_EQ(ProcessItem(Path("missing.vq3").c_str(), 1), -1);
    EXPECT_EQ(DrawingWindowCount(), 2);
    SYS_ResetRequests();
}

// No answer is scripted, so the responder gives its default of 1 to the message. The current file
// staying untitled shows that the missing name was not taken over before the file was looked for.
TEST_F(FileOpenWithDrawing, AMissingFileIsReportedAndNothingChanges) {
    FileNameSpec f(Path("nothere.vq3").c_str());
    f.untitled = 0;
    EXPECT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file cannot be found.");
    EXPECT_EQ(boxes[0].title, "File Not Found");
    EXPECT_TRUE(FILECMD_CurrentFile().untitled);
}

// A drawing found only as the copy that a save set aside (a save cut short by an older program)
// is offered back; declining changes nothing.
TEST_F(FileOpenWithDrawing, AMissingDrawingIsOfferedBackFromItsSetAsideCopy) {
    // After the rename the drawing exists only under its name with an A appended, which is the
    // form the open looks for when the real name is missing.
    std::filesystem::rename(Path("three.vq3"), Path("three.vq3A"));
    // A scripted 0 is No and 1 is Yes. It has to be queued, because an empty queue answers 1 and
    // would accept the offer.
    answers = {0};
    FileNameSpec f = Three();
    EXPECT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].code, 260) << "a Yes/No question";
    EXPECT_NE(boxes[0].text.find("\"three.vq3A\""), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].title, "File Not Found");
    EXPECT_TRUE(testfolders::Exists(Path("three.vq3A")));
    EXPECT_FALSE(testfolders::Exists(Path("three.vq3")));
    EXPECT_EQ(DrawingWindowCount(), 1);

    boxes.clear();
    answers = {1};
    f = Three();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Count(), 3);
    // One name in the folder shows that Yes moves the set-aside copy back to the drawing's name; a
    // copy operation would have left both files.
    EXPECT_EQ(Listing(docs), std::vector<std::string>{"three.vq3"});
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "three.vq3");
}

// The curves of a drawing are regenerated through the modeler as they are read.
class FileOpenCurves : public FileCmdTest {
protected:
    // Starts the modeler session once for the suite, before the first SetUp runs. The session then
    // has its own globals in place, which is why the fixture saves the pointer it finds and puts
    // it back in TearDown.
    static void SetUpTestSuite() { ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1); }
    static void TearDownTestSuite() { GEI_CleanUp(); }
};

// Damaged copies of a drawing of lines, curves and a raw record (cut short, bytes changed,
// blocks swapped), opened and inserted through the commands: each failure says so once, and the
// drawing that was open stays exactly as it was and current; an open that failed leaves no
// window behind.
TEST_F(FileOpenCurves, DamagedDrawingsNeverTouchTheOpenDrawing) {
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    TestLine* previous = nullptr;
    for (int i = 0; i < 12; ++i) {
        TestLine* line = AddLine(i);
        if (i % 3 == 0) line->ChangeLayer(walls, nullptr);
        if (previous) LINK_AddPCLink(previous, line, 11, 0, LINK_CLASS_NORMAL);
        previous = line;
    }
    const Pt3D through[4] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 0}};
    for (CurveClass* c : std::initializer_list<CurveClass*>{
             new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 30, 200),
             new SplineClass(through, 4, 0), new BSplClass(through, 4, 1)}) {
        c->Regen();
        thelist->Insert(c);
    }
    auto* kept = new LaterOwnRecord<EntData>();
    kept->m_flags.SetType(ENT_SOLID); // kept raw by its type
    ASSERT_EQ(thelist->Insert(kept), 1);
    WriteDirect(Path("whole.vq3"));
    const std::string whole = testfolders::ReadText(Path("whole.vq3"));

    // The fixed seed gives the same damaged files on each run, so the offset in a failure's trace
    // can be reproduced. Taking the remainder of the raw generator value keeps the numbers
    // independent of how a library implements its distributions.
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    std::vector<std::pair<std::string, std::string>> variants;
    // Spreads the cuts over the whole file, one in each thirtieth. With 3000 bytes, i = 2 gives
    // 200 plus 0 to 99, so a cut between 200 and 299. For i = 0 the cut may be 0, which makes an
    // empty file.
    for (int i = 0; i < 30; ++i) {
        const size_t cut = whole.size() * size_t(i) / 30 + pick(whole.size() / 30);
        variants.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    }
    for (int i = 0; i < 30; ++i) {
        std::string flipped = whole;
        const size_t at = pick(whole.size());
        // The mask runs from 1 to 255 and is never 0, so the byte is certain to change: 0x41 with
        // mask 1 becomes 0x40. A mask of 0 would leave a whole file among the damaged ones.
        flipped[at] = char(flipped[at] ^ (1 + pick(255)));
        variants.emplace_back("byte " + std::to_string(at) + " changed", flipped);
    }
    for (int i = 0; i < 30; ++i) {
        std::string swapped = whole;
        const size_t n = 2 + pick(40), a = pick(whole.size() - n), b = pick(whole.size() - n);
        std::swap_ranges(swapped.begin() + long(a), swapped.begin() + long(a + n),
                         swapped.begin() + long(b));
        variants.emplace_back("blocks at " + std::to_string(a) + " and " + std::to_string(b),
                              swapped);
    }

    // The fixture's own window, the one drawing window that the clean-up at the end of each round
    // spares.
    const short first = globals->m_curWindow;
    size_t insertFailures = 0;
    // 90 variants in two modes make 180 rounds. Each round builds its own open drawing and closes
    // its windows again, so one variant's result cannot colour the next.
    for (auto const& [name, bytes] : variants) {
        for (short openMode : {FILE_OPEN_NEW_WINDOW, FILE_OPEN_INSERT}) {
            SCOPED_TRACE(name + (openMode == FILE_OPEN_INSERT ? ", inserted" : ", opened"));
            testfolders::WriteText(Path("damaged.vq3"), bytes);
            // The open drawing: a window of its own with two lines, changed, with its history.
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            const short mine = globals->m_curWindow;
            AddLine(100);
            AddLine(101);
            // InitList, SavePts and CloseList record one finished undo command. It gives the
            // drawing a history, so a read that cleared the undo list or added to it would change
            // the count taken below.
            ASSERT_EQ(undo->InitList("edit", 1), 1);
            undo->SavePts(thelist->GetFirstData());
            undo->CloseList();
            WINDOW_SetFileChanged(1);
            // Keeps the list and its entities by address, not just by number. A failed read that
            // rebuilt the drawing with two equal lines would pass a count but not these
            // comparisons.
            EntListClass* list = thelist;
            const std::vector<EntData*> entities = {thelist->GetFirstData(),
                                                    thelist->GetLastData()};
            const long commands = undo->UndoCount();
            // Taken after this round's own window was made, so it is 2: the fixture's window and
            // this one. A window left behind by a failed open would make it 3.
            const short windows = DrawingWindowCount();
            boxes.clear();

            FileNameSpec f(Path("damaged.vq3").c_str());
            f.untitled = 0;
            const short result = FILE_ReadExplicit(f, 1, openMode);
            if (result == 0) {
                // Counted so that the end of the test can ask for more than 30 failures among the
                // 90 inserts. If most damaged files were accepted, the checks in this branch would
                // hardly run and would prove little.
                if (openMode == FILE_OPEN_INSERT) ++insertFailures;
                EXPECT_EQ(boxes.size(), 1u) << "one message";
                EXPECT_EQ(globals->m_curWindow, mine);
                EXPECT_EQ(DrawingWindowCount(), windows);
                EXPECT_EQ(thelist, list);
                EXPECT_EQ(Count(), 2);
                EXPECT_EQ(thelist->GetFirstData(), entities[0]);
                EXPECT_EQ(thelist->GetLastData(), entities[1]);
                EXPECT_EQ(undo->UndoCount(), commands);
                EXPECT_EQ(WINDOW_fileChangedState, 1);
                EXPECT_TRUE(FILECMD_CurrentFile().untitled);
            } else {
                EXPECT_LE(boxes.size(), 1u) << "a partial read says once what is missing";
                // An insert that succeeds is meant to change the open drawing, so only the number
                // of messages is checked for it. An open that succeeds must leave the drawing
                // alone, and that is looked at here.
                if (openMode != FILE_OPEN_INSERT) {
                    // What an open recovers is a window of its own: the open drawing is as it
                    // was.
                    EXPECT_NE(globals->m_curWindow, mine);
                    kvoWindowClass* w = nullptr;
                    ASSERT_TRUE(WINDOW_IdToClass(mine, &w));
                    // Points thelist and undo back at the window that was open before. Without
                    // this the checks below would look at the recovered drawing, which is the
                    // current one after a successful open.
                    w->UpdateGlobalPtrs(1);
                    EXPECT_EQ(thelist, list);
                    EXPECT_EQ(Count(), 2);
                    EXPECT_EQ(undo->UndoCount(), commands);
                }
            }
            // Starts at 1 because the status window has id 0, and skips the fixture's window.
            // Whatever the round opened goes, so the next round again starts from one drawing
            // window.
            for (short id = 1; id <= 100; ++id)
                if (id != first && WINDOW_IdToClass(id, nullptr)) WINDOW_Destroy(id);
        }
    }
    // An insert takes the file whole or not at all.
    EXPECT_GT(insertFailures, 30u);
}

TEST_F(FileOpenWithDrawing, AFileThatCannotBeReadDoesNotBecomeTheDrawingsFile) {
    testfolders::WriteText(Path("junk.vq3"), "not a drawing at all");
    FileNameSpec f(Path("junk.vq3").c_str());
    f.untitled = 0;
    // The empty drawing it was to go into keeps its layers and its changed state.
    const unsigned short mine = layerlist->AddLayerUser("Mine", 0, 0);
    // Set to 1 on purpose, since the state starts at 0 in the fixture: a failed read that reset
    // the flag would go unnoticed otherwise. The added layer plays the same part for the layer
    // list.
    WINDOW_SetFileChanged(1);
    EXPECT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 0);
    EXPECT_TRUE(layerlist->LayerExists(mine));
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    EXPECT_EQ(DrawingWindowCount(), 1);
    EXPECT_FALSE(boxes.empty()) << "the reader says why";
    EXPECT_TRUE(FILECMD_CurrentFile().untitled) << "a Save must not write over it";
    EXPECT_TRUE(WINDOW_CurDrawWindow()->file.untitled);
    EXPECT_EQ(testfolders::ReadText(Path("junk.vq3")), "not a drawing at all");
    EXPECT_EQ(boxes.back().text, "\"junk.vq3\" is not a Quillmark drawing.");
}

// Every road a drawing comes in by: a file cut short inside its layers gives its entities as a
// recovered copy, untitled and changed, and a Save asks for a name instead of writing over it.
TEST_F(FileOpenWithDrawing, ADrawingCutShortComesInAsAnUntitledCopyThatASaveNeverWritesOver) {
    const std::string whole = testfolders::ReadText(Path("three.vq3"));
    // Finds a layer name that is stored as plain text in the file. The entities stand before the
    // layers, so a cut three letters into this name ("Con") keeps all three lines whole and breaks
    // off inside the layer section.
    const size_t layers = whole.find("Construction");
    ASSERT_NE(layers, std::string::npos);
    const std::string cut = whole.substr(0, layers + 3);
    // Writes the cut file under the given name and hands the name back, so that it can be used
    // inside the expression that builds the path.
    auto damage = [&](std::string const& name) {
        testfolders::WriteText(Path(name), cut);
        return name;
    };
    struct Road {
        const char* name;
        std::function<std::string(short*)> open; // the damaged file's name
        bool listed;                             // opened whole before, so on the recent list
    };
    const Road roads[] = {
        {"File > Open",
         [&](short* result) {
             FileNameSpec f(Path(damage("cut.vq3")).c_str());
             f.untitled = 0;
             *result = FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW);
             return std::string("cut.vq3");
         },
         false},
        {"the desktop",
         [&](short* result) {
             // The desktop road gets a file that is already open: the spec carries the stream, and
             // the open replaces version with the one found in the file's header.
             // FILE_OpenFromFinder is given both.
             double version = FILEIO_PROGRAM_VERSION;
             FileNameSpec f(Path(damage("dropped.vq3")).c_str());
             f.stream = FILEIO_open_file(2, FILEIO_READ, Path("dropped.vq3").c_str(), &version, 1);
             *result = FILE_OpenFromFinder(f, 2, 0, version);
             return std::string("dropped.vq3");
         },
         false},
        {"Revert of a file damaged since it was opened",
         [&](short* result) {
             // The file has to be whole when it is opened and damaged only afterwards, or this
             // would be the first road again. If the first open fails, result stays 0 and the
             // assertion after the call stops the test.
             FileNameSpec f = Three();
             if (FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW) != 1) return std::string();
             damage("three.vq3");
             // Drops any message from the first open, so that the single alert counted below is
             // the one from the revert.
             boxes.clear();
             SYS_FileDialogResponder().revertFile = [] { return short(1); };
             FILE_Revert(FILECMD_CurrentFile());
             *result = 1;
             return std::string("three.vq3");
         },
         true},
    };
    for (Road const& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road starts from an empty, unchanged drawing and an empty recent list. Lines left
        // by the road before would send the file to a new window, and an old recent entry would
        // spoil the check on the list.
        thelist->FreeList(1);
        WINDOW_SetFileChanged(0);
        boxes.clear();
        prefs->m_filing->m_recentFiles.clear();
        short result = 0;
        const std::string name = road.open(&result);
        const auto& recent = prefs->m_filing->m_recentFiles;
        // Only the revert road expects the name here, because its file was opened whole first and
        // got onto the list then. The two roads that start with a damaged file must not add it.
        EXPECT_EQ(std::find(recent.begin(), recent.end(), Path(name)) != recent.end(), road.listed)
            << "a recovered copy is not the file it came from";
        ASSERT_EQ(result, 1);
        EXPECT_EQ(Count(), 3) << "what the file holds";
        ASSERT_EQ(boxes.size(), 1u) << "one alert";
        EXPECT_NE(boxes[0].text.find("are missing: layers"), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(WINDOW_CurDrawWindow()->file.untitled) << WINDOW_CurDrawWindow()->file.name;
        EXPECT_TRUE(FILECMD_CurrentFile().untitled);
        EXPECT_EQ(WINDOW_fileChangedState, 1) << "what was recovered is saved nowhere yet";
        bool asked = false;
        // Stands in for a user who cancels the dialog: 0 makes the Save answer 0 with nothing
        // written. The asked flag tells this apart from a Save that failed without asking.
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec*) {
            asked = true;
            return short(0);
        };
        EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
        EXPECT_TRUE(asked) << "Save asks for a name";
        EXPECT_EQ(testfolders::ReadText(Path(name)), cut) << "the damaged file is as it was";
        // The responder holds a reference to asked, which ends with this pass of the loop, so it
        // has to be removed before the next road runs.
        SYS_FileDialogResponder() = {};
    }
}

TEST_F(FileOpenWithDrawing, AReadOnlyFileOpensReadOnlyOnlyWhenTheUserAgrees) {
    // The owner can still read the file, so what the open meets here is a file without write
    // permission, not one it cannot read.
    chmod(Path("three.vq3").c_str(), 0444);
    answers = {0};
    FileNameSpec f = Three();
    EXPECT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file is read-only.!!Open it read-only?");
    EXPECT_EQ(boxes[0].title, "Open");
    EXPECT_EQ(Count(), 0);

    boxes.clear();
    answers = {1};
    f = Three();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    EXPECT_EQ(FILECMD_CurrentFile().readOnly, 1);

    // A later Save asks the read-only questions; No to both saves nothing.
    boxes.clear();
    // Both answers must be scripted. With an empty queue the second question would get the default
    // 1, which means Yes, and the Save would go on.
    answers = {0, 0};
    EXPECT_EQ(FILE_Write(1, FILE_SAVE), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The file is read-only.\n\nSave a copy under another name?");
    chmod(Path("three.vq3").c_str(), 0644);
}

// The drawing holds two lines first, so the file's three bring the count to 5. One command for the
// whole insert means that a single undo leaves the two old lines.
TEST_F(FileOpenWithDrawing, InsertingADrawingIsOneUndoCommand) {
    AddLine(10);
    AddLine(11);
    FileNameSpec f((docs).c_str(), "three.vq3");
    f.untitled = 0;
    const long commands = undo->UndoCount();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_INSERT), 1);
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), "Insert three.vq3");
    EXPECT_TRUE(FILECMD_CurrentFile().untitled)
        << "an insert into a drawing with entities keeps its file";

    UNDO_UndoCmd(0);
    // Undo marks entities as deleted and can leave them in the list, so Count() would not show the
    // result. The walk counts those whose deleted flag is 0.
    long live = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data() && el->Data()->m_flags.deleted == 0) ++live;
    EXPECT_EQ(live, 2) << "undo takes back every inserted entity";
}

// A cut entity is delete-pending in the drawing and in the file saved from it; whatever reads
// that file holds only the live entities, and the drawing's own pending ones stay undoable.
TEST_F(FileOpen, ACutEntityDoesNotComeBackFromTheSavedFile) {
    const std::string path = Path("cut.vq3");
    // The file exists and is made the drawing's own, so the Save writes to it without asking for a
    // name. The old text is there to be replaced.
    testfolders::WriteText(path, "old");
    UseFile(path);
    AddLine(0);
    TestLine* gone = AddLine(1);
    AddLine(2);
    gone->m_flags.selected = 1;
    // Cut works on what is flagged as selected. It sets deleted to 2 and keeps the line in the
    // list, so that undo can bring it back; this is how a pending entity can reach the saved file
    // at all.
    ENTLIST_Cut(0);
    ASSERT_EQ(gone->m_flags.deleted, 2);
    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);

    FileNameSpec f(path.c_str());
    f.untitled = 0;
    // The drawing still has entities, so the file opens in a window of its own. From here thelist,
    // and with it the second Save, belongs to the drawing that was read.
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    EXPECT_EQ(Count(), 2);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        EXPECT_EQ(el->Data()->m_flags.deleted, 0);
    ASSERT_EQ(FILE_Write(1, FILE_SAVE), 1);
    // EntitiesIn reads the file into scratch lists and then restores the global pointers, so the
    // current drawing is untouched by the check.
    EXPECT_EQ(EntitiesIn(path), 2) << "nor goes into a later file";

    // Inserted into a drawing with a pending deletion of its own: that one stays.
    TestLine* mine = AddLine(5);
    mine->m_flags.selected = 1;
    ENTLIST_Cut(0);
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_INSERT), 1);
    // Two live lines, the pending line and two inserted ones: 2 + 1 + 2. The file's cut line would
    // make it 6, and a purge of pending entities during the insert would make it 4.
    EXPECT_EQ(Count(), 5);
    EXPECT_NE(thelist->Find(mine), nullptr);
    EXPECT_EQ(mine->m_flags.deleted, 2);
}

// A drawing inserted as one symbol arrives as one group named after the file, in one undo
// command that takes the group and its members away and brings them back as they were.
TEST_F(FileOpenWithDrawing, InsertingAsOneSymbolMakesOneGroupInOneCommand) {
    AddLine(10);
    const long commands = undo->UndoCount();
    const long layers = layerlist->LayerQty(LAYER_TYPE_ANY, 1, 0);
    FileNameSpec f = Three();
    EXPECT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_SYMBOL), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(layerlist->LayerQty(LAYER_TYPE_ANY, 1, 0), layers) << "no layer comes with it";
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        EXPECT_TRUE(layerlist->LayerExists(el->Data()->m_flags.layerId));
    GroupClass* group = nullptr;
    std::vector<EntData*> members;
    // Collects the group and whatever has its membership flag set. The line at 10 was in the
    // drawing before and belongs to no group, so it must not turn up among the members.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        if (auto* g = dynamic_cast<GroupClass*>(el->Data())) group = g;
        if (el->Data()->m_flags.membership) members.push_back(el->Data());
    }
    ASSERT_NE(group, nullptr);
    char name[80];
    // The group takes the file's name without its extension: three.vq3 gives "three".
    EXPECT_STREQ(group->GetName(name, sizeof name), "three");
    EXPECT_EQ(GROUP_Members(group).size(), members.size());
    EXPECT_EQ(members.size(), 3u);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    // The pointers collected above are still used after the undo and the redo. That works because
    // these commands change the deleted flags and do not free the entities.
    UNDO_UndoCmd(0);
    EXPECT_NE(group->m_flags.deleted, 0) << "one undo takes the symbol away";
    for (EntData* m : members)
        EXPECT_NE(m->m_flags.deleted, 0) << "and its members, which do not stay on their own";
    UNDO_RedoCmd(0);
    EXPECT_EQ(group->m_flags.deleted, 0) << "redo brings it back";
    for (EntData* m : members) {
        EXPECT_EQ(m->m_flags.deleted, 0);
        // Clearing deleted alone would bring back loose lines. The membership value of 2 has to
        // return as well, or the group would come back without its parts.
        EXPECT_EQ(m->m_flags.membership, 2) << "as members";
    }

    AddLine(11);
    const long kept = Count();
    FileNameSpec picture(Path("three.vq3").c_str());
    // File type 36 is refused in symbol mode although the path names a good drawing, so the type
    // passed in decides. The count shows that nothing was added on the way.
    EXPECT_EQ(FILE_ReadExplicit(picture, 36, FILE_OPEN_SYMBOL), 0) << "only a drawing";
    EXPECT_EQ(Count(), kept);
}

// A symbol placed in an empty drawing does not make its file the drawing's: a Save would write
// the drawing over the library's symbol.
TEST_F(FileOpenWithDrawing, ASymbolInAnEmptyDrawingLeavesItUntitled) {
    // The starting state matters: an ordinary open into this empty drawing would take over the
    // file's name, and symbol mode must not.
    ASSERT_TRUE(FILECMD_CurrentFile().untitled);
    FileNameSpec f = Three();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_SYMBOL), 1);
    EXPECT_EQ(Count(), 4) << "the symbol and its three members";
    EXPECT_TRUE(FILECMD_CurrentFile().untitled);
    EXPECT_NE(std::string(FILECMD_CurrentFile().name), "three.vq3");
}

// The reader makes the symbol itself: the file's layers go, members of its own groups stay in
// them, and what stood on a hidden layer of the file is not part of it and does not arrive.
TEST_F(FileCmdTest, TheReaderMakesTheSymbolOfWhatAFileShows) {
    const unsigned short parts = layerlist->AddLayerUser("Parts", 0, 0);
    const unsigned short notes = layerlist->AddLayerUser("Notes", 0, 0);
    // Hidden before the file is written, so the layer's state is saved with it and the reader can
    // tell that the third line is not shown.
    layerlist->SetVisible(notes, 0);
    for (int i = 0; i < 2; ++i)
        AddLine(i)->ChangeLayer(parts, nullptr);
    AddLine(5)->ChangeLayer(notes, nullptr);
    WriteDirect(Path("bolt.vq3"));
    thelist->FreeList(1);
    // Removes Parts and Notes from the current drawing too. The layer count is taken after this,
    // so a layer brought in by the file would raise it.
    layerlist->Clear(0, nullptr);
    const long layers = layerlist->LayerQty(LAYER_TYPE_ANY, 1, 0);
    AddLine(20);

    FileNameSpec f(Path("bolt.vq3").c_str());
    double version = FILEIO_PROGRAM_VERSION;
    // Opens the stream and calls the reader directly, without the file commands, so what is
    // checked below is the reader's own work.
    f.stream = FILEIO_open_file(2, FILEIO_READ, Path("bolt.vq3").c_str(), &version, 1);
    ASSERT_NE(f.stream, 0);
    FileFlags flags;
    ASSERT_EQ(readdatabase(f, 2, flags, version, FILE_OPEN_SYMBOL, 1), 1)
        << NATIVE_LastReadReport();
    // The reader closes the stream and sets it to 0 in the caller's spec. A caller must not close
    // it a second time.
    EXPECT_EQ(f.stream, 0) << "the stream is closed";
    EXPECT_EQ(layerlist->LayerQty(LAYER_TYPE_ANY, 1, 0), layers) << "the file's layers went";
    EXPECT_EQ(Count(), 4) << "the line there was, the group and its two members";
    GroupClass* group = dynamic_cast<GroupClass*>(thelist->GetLastData());
    ASSERT_NE(group, nullptr);
    char name[80];
    EXPECT_STREQ(group->GetName(name, sizeof name), "bolt");
    ASSERT_EQ(GROUP_Members(group).size(), 2u);
    for (EntData* m : GROUP_Members(group)) {
        // Parts does not come along with the symbol, so the members need a layer that exists in
        // this drawing. Keeping the file's layer id would leave them on a layer that is not there.
        EXPECT_EQ(m->m_flags.layerId, layerlist->GetWork()) << "on the work layer";
        EXPECT_EQ(m->m_flags.membership, 2);
    }
}

TEST_F(FileOpenWithDrawing, TheUndoCommandNamesTheFirstTenCharactersOfTheFile) {
    std::filesystem::copy_file(Path("three.vq3"), Path("averyveryverylongname.vq3"));
    FileNameSpec f(Path("averyveryverylongname.vq3").c_str());
    f.untitled = 0;
    // With a line in the drawing the insert is an ordinary one into existing work, and the undo
    // command on top is the one named after the file.
    AddLine(10);
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_INSERT), 1);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), "Insert averyveryv");
}

TEST_F(FileOpenWithDrawing, ATextDrawingAnswersItsRealOutcome) {
    for (int i = 0; i < 2; ++i)
        AddLine(i);
    WriteDirect(Path("two.txt.vq3"), 10, 1);
    thelist->FreeList(1);
    FileNameSpec f(Path("two.txt.vq3").c_str());
    f.untitled = 0;
    // Type 2 asks for the text form outright. The answer must be that of the read itself: 1 for
    // the good file, 0 for the bad one below.
    ASSERT_EQ(FILE_ReadExplicit(f, 2, FILE_OPEN_NEW_WINDOW), 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "two.txt.vq3");

    testfolders::WriteText(Path("bad.txt"), "9.07\nnonsense");
    FileNameSpec bad(Path("bad.txt").c_str());
    bad.untitled = 0;
    boxes.clear();
    EXPECT_EQ(FILE_ReadExplicit(bad, 2, FILE_OPEN_NEW_WINDOW), 0);
    EXPECT_EQ(boxes.size(), 1u) << "told once";
}

// The file type no longer tells a text drawing from a binary one: every road reads the text
// form as text, by its content, whatever its name.
TEST_F(FileOpenWithDrawing, EveryRoadReadsATextDrawingAsText) {
    for (int i = 0; i < 2; ++i)
        AddLine(i);
    // Mode 1 writes the text form under the ordinary drawing extension, once among the documents
    // and once as a layout template, so that neither the name nor the type passed in gives the
    // form away.
    WriteDirect(Path("two.vq3"), 10, 1);
    std::filesystem::create_directories(app + "Layouts");
    WriteDirect(app + "Layouts/Text.vq3", 10, 1);
    thelist->FreeList(1);
    FileNameSpec f(Path("two.vq3").c_str());
    f.untitled = 0;

    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1) << "File > Open";
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "two.vq3");
    EXPECT_TRUE(boxes.empty());

    f = FileNameSpec(Path("two.vq3").c_str());
    f.untitled = 0;
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_INSERT), 1) << "insert";
    // Two lines were there and two come in. The revert below then has to go back from 4 to the 2
    // that the file holds.
    EXPECT_EQ(Count(), 4);

    WINDOW_SetFileChanged(1);
    SYS_FileDialogResponder().revertFile = [] { return short(1); };
    FILE_Revert(FILECMD_CurrentFile());
    EXPECT_EQ(Count(), 2) << "revert";
    EXPECT_EQ(WINDOW_fileChangedState, 0);

    char name[] = "Text.vq3";
    // A template is added to the current drawing, so the two lines left by the revert become four.
    EXPECT_TRUE(FILE_OpenTemplate(name));
    EXPECT_EQ(Count(), 4) << "a layout template";

    const short windows = DrawingWindowCount();
    EXPECT_EQ(ProcessItem(Path("two.vq3").c_str(), 1), 0) << "the desktop";
    EXPECT_EQ(DrawingWindowCount(), windows + 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(std::string(WINDOW_CurDrawWindow()->file.name), "two.vq3");
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
}

TEST_F(FileOpenWithDrawing, TheDesktopRoadRefusesVersionsTheReaderDoesNotRead) {
    for (int i = 0; i < 2; ++i)
        AddLine(i);
    WriteDirect(Path("old.vq3"), 9); // written as 8.26
    thelist->FreeList(1);
    // The order matters. The refused file comes first, while the drawing is empty and untitled,
    // which is what its checks expect; three.vq3 then fills that same drawing.
    for (auto const& [name, expected] :
         std::vector<std::pair<std::string, short>>{{"old.vq3", 0}, {"three.vq3", 1}}) {
        SCOPED_TRACE(name);
        boxes.clear();
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec f(Path(name).c_str());
        f.stream = FILEIO_open_file(2, FILEIO_READ, Path(name).c_str(), &version, 1);
        ASSERT_NE(f.stream, 0);
        EXPECT_EQ(FILE_OpenFromFinder(f, 2, 0, version), expected);
        if (expected) {
            EXPECT_EQ(Count(), 3);
            EXPECT_EQ(std::string(FILECMD_CurrentFile().name), name);
        } else {
            // Opening the stream has already replaced the program's version in this variable with
            // the one from the header. That value is what the refusal goes by, and the message
            // shows it as 826.
            EXPECT_NEAR(version, 8.26, 1e-9);
            EXPECT_EQ(Count(), 0);
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().text.find("826"), std::string::npos) << boxes.back().text;
            EXPECT_TRUE(FILECMD_CurrentFile().untitled);
        }
    }
}

// A file from the desktop that cannot be read takes back the window made for it; one damaged
// after its first record opens that record in the window, as an untitled copy.
TEST_F(FileOpenWithDrawing, TheDesktopRoadTakesBackTheWindowOfAFailedRead) {
    const std::string whole = testfolders::ReadText(Path("three.vq3"));
    // The line gives the test something to recognise the open drawing by: after a failed read the
    // window, the list and this one entity must all be the same as before.
    AddLine(7);
    const short first = globals->m_curWindow;
    EntListClass* list = thelist;
    struct Case {
        const char* where;
        size_t size; // the bytes kept
        short result;
    };
    // The first record stands behind the header (132 bytes); most of the file is the sections
    // after the entities (views, layers), which may be missing without failing the read.
    const Case cases[] = {{"inside the first record", 150, 0},
                          {"inside the second record", whole.size() / 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // With 150 bytes kept, 18 remain after the 132 of the header, too few for the first line,
        // so nothing can be recovered. The longer piece holds the first line whole, which is
        // enough for a result of 1.
        testfolders::WriteText(Path("cut.vq3"), whole.substr(0, c.size));
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec f(Path("cut.vq3").c_str());
        f.stream = FILEIO_open_file(2, FILEIO_READ, Path("cut.vq3").c_str(), &version, 1);
        ASSERT_NE(f.stream, 0);
        boxes.clear();
        EXPECT_EQ(FILE_OpenFromFinder(f, 2, 1, version), c.result);
        EXPECT_EQ(boxes.size(), 1u);
        if (c.result == 0) {
            EXPECT_EQ(DrawingWindowCount(), 1);
            EXPECT_EQ(globals->m_curWindow, first);
            // The window made for the file had a list of its own. Once it is gone, the global
            // pointer must be back on the list of the drawing that was open before.
            EXPECT_EQ(thelist, list);
            EXPECT_EQ(Count(), 1);
            continue;
        }
        EXPECT_EQ(DrawingWindowCount(), 2);
        EXPECT_NE(globals->m_curWindow, first);
        EXPECT_EQ(Count(), 1) << "the first line";
        EXPECT_TRUE(FILECMD_CurrentFile().untitled) << "a Save must not write over the file";
    }
}

TEST_F(FileOpenWithDrawing, RevertReadsTheSavedDrawingAndRefusesWhatItCannotRead) {
    FileNameSpec f = Three();
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    AddLine(20);
    WINDOW_SetFileChanged(1);

    // The responder plays the confirmation: 0 declines the revert, 1 accepts it. The added line
    // survives the first and is gone after the second, so the count goes from 4 to 3.
    SYS_FileDialogResponder().revertFile = [] { return short(0); };
    FILE_Revert(FILECMD_CurrentFile());
    EXPECT_EQ(Count(), 4) << "not confirmed: nothing happens";

    SYS_FileDialogResponder().revertFile = [] { return short(1); };
    FILE_Revert(FILECMD_CurrentFile());
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    EXPECT_EQ(NewOption, 1);

    // A file that became 8.26 on disk is refused, and the drawing stays as it is.
    AddLine(21);
    WINDOW_SetFileChanged(1);
    // Writes the current four lines over the file, so the count would be 4 either way. What shows
    // the refusal is the changed state still being 1, since a completed revert sets it to 0,
    // together with the message.
    WriteDirect(Path("three.vq3"), 9);
    boxes.clear();
    FILE_Revert(FILECMD_CurrentFile());
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    EXPECT_FALSE(boxes.empty());
}

TEST_F(FileOpenWithDrawing, TemplatesComeFromTheLayoutsFolderInAnyOlderVersion) {
    std::filesystem::create_directories(app + "Layouts");
    AddLine(0);
    WriteDirect(app + "Layouts/A-Size.vq3", 9); // 8.26 is read for a template
    thelist->FreeList(1);
    AddLine(5);
    char name[] = "A-Size.vq3";
    EXPECT_TRUE(FILE_OpenTemplate(name));
    // One line was there and one comes from the template. The same 8.26 that the desktop road and
    // Revert refuse is read here.
    EXPECT_EQ(Count(), 2) << "inserted into the current drawing";
    // The flag must be down again once the template is in; left set, it would carry over into
    // whatever file is read next.
    EXPECT_FALSE(LayoutIsOpening);
    char missing[] = "B-Size.vq3";
    EXPECT_FALSE(FILE_OpenTemplate(missing));
    char outside[] = "../docs/three.vq3";
    EXPECT_FALSE(FILE_OpenTemplate(outside)) << "only templates of the layouts folder";
    EXPECT_EQ(Count(), 2);
}

TEST_F(FileOpen, TypesWithoutAReaderAndThePDFType) {
    // No x.stl is ever written. The results below depend on the type number passed in, not on the
    // file's content or its extension.
    FileNameSpec f(Path("x.stl").c_str());
    f.untitled = 0;
    EXPECT_EQ(FILE_ReadExplicit(f, 63, FILE_OPEN_INSERT), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Export to PDF second time");
    EXPECT_EQ(boxes[0].title, "Export to PDF");
    EXPECT_EQ(FILE_ReadExplicit(f, 7, FILE_OPEN_INSERT), 0) << "no facet reader installed";
    EXPECT_EQ(FILE_ReadExplicit(f, 3, FILE_OPEN_INSERT), 1) << "comes in through its filter";
    EXPECT_EQ(FILE_ReadExplicit(f, 77, FILE_OPEN_INSERT), 1) << "an unknown type does nothing";

    int calls = 0;
    // Installing a reader turns the answer for type 7 from 0 into 1. The command passes the
    // reader's result on and calls it once.
    FILE_SetFormatReader(7, [&](FileNameSpec&) {
        ++calls;
        return short(1);
    });
    EXPECT_EQ(FILE_ReadExplicit(f, 7, FILE_OPEN_INSERT), 1);
    EXPECT_EQ(calls, 1);
    // The reader holds a reference to a local counter and is registered outside the fixture, so it
    // has to be taken out before the test ends.
    FILE_SetFormatReader(7, nullptr);
}

TEST_F(FileOpen, FileOpenAsksForTheFileAndPicksTheLegacyReaderByContent) {
    AddLine(0);
    WriteDirect(Path("n.vq3"));
    thelist->FreeList(1);
    testfolders::WriteText(Path("l.v3d"), "legacy");
    short legacyReads = 0;
    FILE_SetFormatRecogniser(16,
                             [](FileNameSpec const& f) { return std::string(f.name) == "l.v3d"; });
    FILE_SetFormatReader(16, [&](FileNameSpec&) {
        ++legacyReads;
        return short(1);
    });
    // The dialog responder holds this string by reference, so changing it later makes the same
    // responder pick the other file.
    std::string next = "n.vq3";
    SYS_FileDialogResponder().openFile = [&](FileNameSpec* f, short) {
        *f = FileNameSpec(docs.c_str(), next.c_str());
        return short(1);
    };
    FILE_Read(FILE_OPEN_NEW_WINDOW);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(std::string(FILECMD_CurrentFile().name), "n.vq3");
    next = "l.v3d";
    // The recogniser claims l.v3d for type 16, so FILE_Read goes to the legacy reader. n.vq3 is
    // not recognised by it and went through the native reader.
    FILE_Read(FILE_OPEN_NEW_WINDOW);
    EXPECT_EQ(legacyReads, 1);
    EXPECT_TRUE(FILECMD_CurrentFile().untitled)
        << "a Save must not write a native drawing over the legacy file";
    FILE_SetFormatRecogniser(16, nullptr);
    FILE_SetFormatReader(16, nullptr);
}

TEST_F(FileOpen, NetworkSharingHoldsAnOpenedFileUntilItsWindowCloses) {
    prefs->m_filing->m_netFileSharing = 1;
    AddLine(0);
    WriteDirect(Path("s.vq3"));
    thelist->FreeList(1);
    FileNameSpec f(Path("s.vq3").c_str());
    f.untitled = 0;
    ASSERT_EQ(FILE_ReadExplicit(f, 1, FILE_OPEN_NEW_WINDOW), 1);
    // While its window is open, the file has no write permission for anyone, which is how others
    // are kept from saving over it. Closing the window gives the permission back.
    EXPECT_TRUE(Locked(Path("s.vq3")));
    WINDOW_CurDrawWindow()->CloseWindow();
    EXPECT_FALSE(Locked(Path("s.vq3")));
}

TEST_F(FileOpen, TheImportExportAndConvertDialogsAnswerTheirResults) {
    std::vector<short> kinds;
    DLG_ImportExportResponderSlot() = [&](short kind) {
        kinds.push_back(kind);
        // Adding 10 makes the answer differ from the kind: import is 1 and gives 11, export 0
        // gives 10, convert 2 gives 12. A command that returned its own kind or a plain success
        // would fail.
        return short(kind + 10);
    };
    EXPECT_EQ(FILE_Import(), 11);
    EXPECT_EQ(FILE_Export(), 10);
    EXPECT_EQ(FILE_Convert(), 12);
    EXPECT_EQ(kinds, (std::vector<short>{1, 0, 2}));
    DLG_ImportExportResponderSlot() = nullptr;
}

TEST_F(FileOpen, RawBytesGoThroughThePlainStream) {
    const std::string path = Path("raw.bin");
    long s = FILEIO_open_file(4, FILEIO_WRITE, path.c_str(), nullptr, 0);
    ASSERT_NE(s, 0);
    char bytes[] = "0123456789";
    EXPECT_EQ(FILE_FWrite(s, 10, bytes), 1);
    // A length of 0 counts as success and moves nothing. The read of 0 bytes below does the same,
    // so the ten bytes that follow still start at the first digit.
    EXPECT_EQ(FILE_FWrite(s, 0, bytes), 1);
    FILEIO_close_file(s, 4);
    s = FILEIO_open_file(4, FILEIO_READ, path.c_str(), nullptr, 0);
    ASSERT_NE(s, 0);
    // One byte more than is read, all zero, so that the result is a terminated string.
    char back[11] = {};
    EXPECT_EQ(FILE_FRead(s, 0, back), 1);
    EXPECT_EQ(FILE_FRead(s, 10, back), 1);
    EXPECT_EQ(std::string(back), "0123456789");
    EXPECT_EQ(FILE_FRead(s, 4, back), 0) << "past the end is not a success";
    FILEIO_close_file(s, 4);
}

TEST_F(FileOpen, PartScriptsAreInsertedAsOneUndoCommand) {
    SYS_FileDialogResponder().openFile = [&](FileNameSpec* f, short) {
        *f = FileNameSpec(docs.c_str(), "Gear.C3D");
        return short(1);
    };
    EXPECT_EQ(FILE_InsertViduridaPart(), 0) << "no part-script reader";
    std::string readPath, builtName;
    // The reader is three callbacks: one to start, empty here, one that gets the script's full
    // path, and one that builds the part from the name without its extension and hands the new
    // entity over through out.
    FILE_SetPartScriptReader({[] {}, [&](const char* p) { readPath = p; },
                              [&](const char* name, EntData** out, short) {
                                  builtName = name;
                                  *out = new TestLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
                                  return short(1);
                              }});
    const long commands = undo->UndoCount();
    EXPECT_EQ(FILE_InsertViduridaPart(), 1);
    EXPECT_EQ(readPath, docs + "Gear.C3D");
    EXPECT_EQ(builtName, "Gear");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), "Insert Part");
    // The callbacks hold references to this test's strings, so the reader is replaced by an empty
    // one before they go out of scope.
    FILE_SetPartScriptReader({});
}

} // namespace
