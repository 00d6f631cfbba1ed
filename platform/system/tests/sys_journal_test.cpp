// The event journal: its lines, recording from the poll into a file that replaces the old one
// only at the stop, and playback at the event seam with delays, notes and nested journals.

#include "foundation/basics/testing/scratchdir.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_journal.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/tests/layer_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// One call of the note hook. The text is held as a std::string, a copy that a test can still
// compare after the playback has moved on.
struct Note {
    short x, y;
    std::string text;
};
std::vector<Note> g_notes;
// Installed as the journal's note hook by SetUp, so a NOTE line ends up in g_notes instead of
// being shown.
void RecordNote(short x, short y, const char* text) {
    g_notes.push_back({x, y, text});
}

// The tests write journals as text into a scratch folder, play or record them, and compare
// records, files, notes and message boxes. The journal's hooks and the message box responder are
// global, so SetUp points them at this fixture and TearDown has to take them back before it is
// gone.
class Journal : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        G2D_initpatterns(); // text is painted with the black pattern
        g_notes.clear();
        // The whole hook table is emptied first and the note hook set after it; the other way
        // round the reset would wipe the hook.
        SYS_JournalHooks() = {};
        SYS_JournalHooks().note = RecordNote;
        // Answers a message box with 1 at once and keeps its text, which Completions counts later.
        // The lambda holds this, so it must not outlive the fixture.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            boxes.push_back(text);
            return short(1);
        };
    }
    void TearDown() override {
        // Stopped first, while the hooks and the responder are still in place, so that a playback
        // or recording left open by a failed assertion does not reach the next test.
        JOURN_Stop();
        SYS_JournalHooks() = {};
        DLG_MessageBoxResponderSlot() = nullptr;
        LayerTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that dies at the end of the statement, so the text is flushed
        // and the file closed before a playback opens it.
        std::ofstream(scratch.File(name)) << text;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with the expected
    // text fails rather than the helper.
    std::string Read(const std::string& name) {
        std::ifstream in(scratch.File(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Fills four fields and leaves data, modifiers and key at their defaults; a test that needs
    // one of these sets it afterwards.
    static JournEventClass Record(int32_t kind, int32_t when, int32_t x, int32_t y) {
        JournEventClass j;
        j.kind = kind;
        j.when = when;
        j.x = x;
        j.y = y;
        return j;
    }
    // The kinds and positions of the next records until none comes.
    static std::vector<std::string> Replay(int max = 20) {
        std::vector<std::string> out;
        // An end counts as a step too. The limit makes a journal that would load itself for ever
        // give a wrong list instead of a test that hangs.
        for (int i = 0; i < max; ++i) {
            JournEventClass j;
            if (!JOURN_GetNextEvent(j)) {
                out.push_back("end");
                // A nonzero answer means that a calling journal goes on, so the loop reads
                // further; zero means that the outermost file is done.
                if (!JOURN_RecallEvents()) break;
                continue;
            }
            out.push_back(std::to_string(j.kind) + "@" + std::to_string(j.x));
        }
        return out;
    }
    // Counts the boxes with exactly the completion text, so that other messages do not disturb the
    // number.
    int Completions() const {
        int n = 0;
        for (const std::string& b : boxes)
            n += b == "Journal Playback Complete!";
        return n;
    }
    ScratchDir scratch{"journal"};
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(Journal, LinesHaveTheirFixedForm) {
    EXPECT_EQ(JOURN_FormatLine(Record(kJournMouseDown, 120, 300, 200)),
              "0 22224 0 120 0  300 200  \n");
    // A key record adds readable text after its numbers, taken from key and not from data: data
    // stays 0 in the line while the text says char=a.
    JournEventClass key = Record(kJournNoKey, 5, 1, 2);
    key.key = 'a';
    EXPECT_EQ(JOURN_FormatLine(key), "0 22229 0 5 0  1 2 Keyboard hit, char=a\n");

    // A line is an event when it starts with seven numbers: "0 22224 0 120 0 300" has six and
    // fails, an eighth number fails as well, but words after the seventh are accepted. Directives
    // and empty lines are no events, which lets the reader tell the two apart.
    struct Case {
        const char* line;
        bool event;
    } cases[] = {{"0 22224 0 120 0  300 200  \n", true},
                 {"0 22222 97 5 256  1 2 Keyboard hit, char=a\n", true},
                 {"0 22224 0 120 0 300", false},
                 {"0 22224 0 120 0 300 200 7", false},
                 {"NODELAY", false},
                 {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        JournEventClass j;
        EXPECT_EQ(JOURN_ParseLine(c.line, &j), c.event);
    }
    JournEventClass j;
    // Here the line has no newline, as std::getline would hand it over. The third number is data,
    // the fifth modifiers and the last two the position, so 97, 256 and y = 2 come back.
    ASSERT_TRUE(JOURN_ParseLine("0 22222 97 5 256  1 2 Keyboard hit, char=a", &j));
    EXPECT_EQ(j.data, 97);
    EXPECT_EQ(j.modifiers, 256);
    EXPECT_EQ(j.y, 2);
}

TEST_F(Journal, RecordsMapToEventsAndBack) {
    // kModBtnState is set while the button is up. A null event without it is thus a still-down
    // sample, and one with it gets kind 0. Auto-key and high-level events have no journal kind of
    // their own and pass through under their event number.
    struct Case {
        unsigned short what;
        unsigned short modifiers;
        int32_t kind;
        unsigned short replayed;
    } cases[] = {{kEvtMouseDown, 0, kJournMouseDown, kEvtMouseDown},
                 {kEvtMouseUp, kModBtnState, kJournMouseUp, kEvtMouseUp},
                 {kEvtKeyDown, kModBtnState, kJournKeyDown, kEvtKeyDown},
                 {kEvtKeyUp, kModBtnState, kJournKeyUp, kEvtKeyUp},
                 {kEvtNull, 0, kJournStillDown, kEvtNull},
                 {kEvtNull, kModBtnState, 0, kEvtNull},
                 {kEvtAutoKey, kModBtnState, kEvtAutoKey, kEvtAutoKey},
                 {kEvtHighLevel, kModBtnState, kEvtHighLevel, kEvtHighLevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventRecord e;
        e.what = c.what;
        e.modifiers = c.modifiers;
        e.where.h = 7;
        const JournEventClass j = EventToJourn(&e);
        EXPECT_EQ(j.kind, c.kind);
        // The way back starts from the journal record alone, so this also shows that the kind is
        // enough to restore the event. Both a still-down and kind 0 return as a null event.
        EXPECT_EQ(JournToEvent(j).what, c.replayed);
        EXPECT_EQ(JournToEvent(j).where.h, 7);
    }
    // An update record names its window in data. No window here has the number 77, so the replay
    // must yield a null event and not an update for nothing.
    JournEventClass gone = Record(kJournUpdate, 0, 0, 0);
    gone.data = 77;
    EXPECT_EQ(JournToEvent(gone).what, kEvtNull) << "a window that is gone";
    JournEventClass pick = Record(kJournMenuPick, 0, 0, 0);
    EXPECT_EQ(JournToEvent(pick).what, kEvtNull);
}

TEST_F(Journal, RecordingWritesRepeatsOnceAndReplacesTheFileAtTheStop) {
    Write("s.jou", "old journal\n");
    ASSERT_EQ(JOURN_StartRecording(scratch.File("s.jou").c_str()), 1);
    JournEventClass a = Record(kJournStillDown, 1, 5, 5);
    // Differs from the first record in its time alone. The repeat is dropped and the time of the
    // first one stays: the file has 1, not 9. The mouse up that follows has the same position but
    // another kind, so it is written.
    JournEventClass again = Record(kJournStillDown, 9, 5, 5);
    JournEventClass b = Record(kJournMouseUp, 10, 5, 5);
    JOURN_SaveOneEvent(a);
    JOURN_SaveOneEvent(again);
    JOURN_SaveOneEvent(b);
    JOURN_SetNoDelay();
    JOURN_RestoreDelay();
    // Three records were saved and one was a repeat, which leaves 2; the two directives are
    // written to the file but not counted.
    EXPECT_EQ(JOURN_RecordCount(), 2);
    EXPECT_EQ(Read("s.jou"), "old journal\n") << "the journal is whole until the stop";
    JOURN_Stop();
    EXPECT_EQ(Read("s.jou"),
              "0 22227 0 1 0  5 5  \n0 22225 0 10 0  5 5  \nNODELAY\nRESTOREDELAY\n");
    // The distance from the first entry to the end iterator is the number of entries in the
    // folder, so 1 means s.jou alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
    // The folder does not exist, so the start fails, and the next line checks that a failed start
    // leaves recording off.
    EXPECT_EQ(JOURN_StartRecording(scratch.File("no/such/folder.jou").c_str()), 0);
    EXPECT_EQ(JOURN_RecordEvents(), 0);
}

// A new journal gets what the umask leaves, as every other written file, and a replaced one
// keeps its permissions; never mkstemp's owner-only ones.
TEST_F(Journal, AJournalGetsThePermissionsEveryWrittenFileGets) {
    // With this mask a new file gets 0666 & ~027 = 0640, which differs from an owner-only 0600.
    // The mask belongs to the whole process, so it is put back at the end.
    const mode_t saved = umask(027);
    const std::string path = scratch.File("m.jou");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "replaced" : "new");
        ASSERT_EQ(JOURN_StartRecording(path.c_str()), 1);
        JOURN_SetNoDelay();
        JOURN_Stop();
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, pass ? 0604u : 0640u);
        // Prepares the second pass. Under the mask 027 a new file could not get 0604, so finding
        // it again proves that the old file's permissions were carried over.
        chmod(path.c_str(), 0604);
    }
    umask(saved);
}

TEST_F(Journal, ThePollRecordsWhatTheUserDoes) {
    ASSERT_EQ(JOURN_StartRecording(scratch.File("p.jou").c_str()), 1);
    EventRecord down;
    down.what = kEvtMouseDown;
    down.when = 120;
    down.where.h = 300;
    down.where.v = 200;
    backend->queue.Post(down);
    backend->queue.PostMove(310, 200); // button held: recorded as a still-down sample
    backend->queue.PostMouseUp(310, 200);
    backend->queue.PostMove(320, 200); // button up: not recorded
    // Records are made as the poll takes events from the queue, so the queue has to be drained
    // before the stop.
    Drain();
    JOURN_Stop();
    std::istringstream lines(Read("p.jou"));
    std::vector<std::string> kinds;
    std::string line;
    while (std::getline(lines, line)) {
        JournEventClass j;
        ASSERT_TRUE(JOURN_ParseLine(line.c_str(), &j)) << line;
        kinds.push_back(std::to_string(j.kind) + "@" + std::to_string(j.x));
        // The first line must also keep the event's own time, 120. Searching backwards from
        // position 0 can match at the start of the line alone, which makes rfind a prefix test.
        if (kinds.size() == 1) {
            EXPECT_EQ(line.rfind("0 22224 0 120 ", 0), 0u) << line;
        }
    }
    // Four events were posted and three lines remain. The move to 320 came after the release and
    // left nothing behind.
    EXPECT_EQ(kinds, (std::vector<std::string>{"22224@300", "22227@310", "22225@310"}));
}

TEST_F(Journal, DirectivesAreRecognisedInTheirOrder) {
    Write("d.jou", "DELAY:7\n"
                   "0 22224 0 0 0  1 0  \n"
                   "NODELAY\n"
                   "0 22224 0 0 0  2 0  \n"
                   "RESTOREDELAY\n"
                   "0 22224 0 0 0  3 0  \n"
                   "WINDOWNOTE:10 10 200 100:5:not a plain note\n"
                   "NOTE:-1 200:90:Centred\n"
                   "0 22224 0 0 0  4 30  \n"
                   "NOTE:At the pointer\n"
                   "garbage line that is no directive\n"
                   "1 2\n");
    ASSERT_EQ(PlayOneFile("d.jou", scratch.Path().c_str()), 1);
    // The delay expected after each record: DELAY:7 sets 7, NODELAY makes it 0, and RESTOREDELAY
    // brings the 7 back without naming it.
    struct Step {
        int32_t x;
        long delay;
    } steps[] = {{1, 7}, {2, 0}, {3, 7}, {4, 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        const unsigned before = SYS_Timer(nullptr);
        JournEventClass j;
        ASSERT_EQ(JOURN_GetNextEvent(j), 1);
        EXPECT_EQ(j.x, s.x);
        EXPECT_EQ(JOURN_DelayTicks(), s.delay);
        const unsigned waited = SYS_Timer(nullptr) - before;
        // Directives are carried out on the way to the next record, so their time falls into that
        // call. Before record 4 the NOTE waits 90 ticks and the delay adds 7, 97 in all; the
        // WINDOWNOTE's 5 is not waited out.
        EXPECT_EQ(waited, s.x == 4 ? 90u + 7u : unsigned(s.delay));
    }
    JournEventClass j;
    // This call still carries out the last NOTE and skips the two lines that are neither directive
    // nor event before it reports the end.
    EXPECT_EQ(JOURN_GetNextEvent(j), 0);
    ASSERT_EQ(g_notes.size(), 2u) << "WINDOWNOTE is not a NOTE";
    EXPECT_EQ(g_notes[0].x, -1);
    EXPECT_EQ(g_notes[0].y, 200);
    EXPECT_EQ(g_notes[0].text, "Centred");
    // A NOTE without coordinates takes the position of the last record played, here 4, 30.
    EXPECT_EQ(g_notes[1].x, 4);
    EXPECT_EQ(g_notes[1].y, 30);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(Journal, ANestedJournalReturnsToItsCaller) {
    Write("outer.jou",
          "DELAY:0\n0 22224 0 0 0  1 0  \nLOADJOURN:inner.jou\n0 22224 0 0 0  3 0  \n");
    Write("inner.jou", "0 22224 0 0 0  2 0  \nLOADJOURN:missing.jou\n");
    ASSERT_EQ(PlayOneFile("outer.jou", scratch.Path().c_str()), 1);
    // The inner file returns its own end before the outer one goes on with record 3. The missing
    // journal is passed over and adds no end of its own.
    EXPECT_EQ(Replay(), (std::vector<std::string>{"22224@1", "22224@2", "end", "22224@3", "end"}));
    EXPECT_EQ(Completions(), 1) << "only the outermost file's end";
    EXPECT_EQ(JOURN_RecallEvents(), 0);
    // Started directly, a missing file is a failure that the caller sees, unlike one named by
    // LOADJOURN.
    EXPECT_EQ(PlayOneFile("missing.jou", scratch.Path().c_str()), 0);
}

TEST_F(Journal, AJournalThatLoadsItselfPlaysOnce) {
    // Directly, and through a second name of the same file.
    Write("self.jou", "DELAY:0\n0 22224 0 0 0  1 0  \nLOADJOURN:self.jou\n"
                      "LOADJOURN:again.jou\n0 22224 0 0 0  2 0  \n");
    // A hard link is the same file under another name, so a comparison of names alone would not
    // notice that it is already playing.
    ASSERT_EQ(::link(scratch.File("self.jou").c_str(), scratch.File("again.jou").c_str()), 0);
    ASSERT_EQ(PlayOneFile("self.jou", scratch.Path().c_str()), 1);
    // There is no end between 1 and 2: both LOADJOURN lines are skipped without opening a nested
    // level.
    EXPECT_EQ(Replay(), (std::vector<std::string>{"22224@1", "22224@2", "end"}));
    EXPECT_EQ(Completions(), 1);
}

TEST_F(Journal, AWindowNoteIsCutToTheScreen) {
    short sw = 0, sh = 0;
    SYS_GetScreenPixels(&sw, &sh);
    ASSERT_GT(sw, 300);
    // The first rectangle runs off the right and bottom, the second off the left and top, and both
    // keep a part on the screen. The third lies wholly outside, so there is nothing to show.
    const struct {
        const char* rect;
        bool shown;
    } cases[] = {{"100 100 20000 22222", true},
                 {"-30000 -30000 200 200", true},
                 {"30000 30000 32000 32000", false}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.rect);
        Write("big.jou",
              std::string("DELAY:0\nWINDOWNOTE:") + c.rect + ":30:Big\n0 22224 0 0 0  1 0  \n");
        ASSERT_EQ(PlayOneFile("big.jou", scratch.Path().c_str()), 1);
        JournEventClass j;
        ASSERT_EQ(JOURN_GetNextEvent(j), 1);
        // With no delay between lines the 30 ticks are not over when the first record arrives, so
        // a note that was shown is still open here.
        EXPECT_EQ(JOURN_NoteWindow() != 0, c.shown);
        if (c.shown) {
            SysWindow* w = WM_FromHandle(JOURN_NoteWindow());
            ASSERT_NE(w, nullptr);
            EXPECT_LE(w->content.right, sw);
            EXPECT_LE(w->content.bottom, sh);
            EXPECT_GE(w->content.left, 0);
        }
        // Ends this playback so that the next case starts without its file or note window.
        JOURN_Stop();
    }
}

TEST_F(Journal, PlaybackDrivesThePollAndEscapeEndsIt) {
    Write("m.jou", "DELAY:0\n0 22224 0 0 0  40 50  \n0 22225 0 0 128  40 50  \n"
                   "0 22224 0 0 0  60 70  \n");
    ASSERT_EQ(PlayOneFile("m.jou", scratch.Path().c_str()), 1);
    SysEventSource* device = &backend->queue;
    // The playback puts its own source in front of the device's queue, and the poll then reads the
    // journal through the same call.
    EXPECT_NE(SYS_EventSource(), device);
    EventRecord e;
    SYS_GetEvent(&e);
    EXPECT_EQ(e.what, kEvtMouseDown);
    EXPECT_EQ(e.where.h, 40);
    // The pointer follows the record just played, although the device's own pointer was never
    // moved.
    EXPECT_EQ(SYS_EventSource()->Mouse().v, 50);
    SYS_GetEvent(&e);
    EXPECT_EQ(e.what, kEvtMouseUp);
    // Posted to the device and not to the journal: the playback still watches the real keyboard
    // for this key.
    backend->queue.PostKeyDown(27, 0x35);
    SYS_GetEvent(&e);
    EXPECT_NE(e.what, kEvtMouseDown) << "Escape ends the playback before the next record";
    EXPECT_EQ(JOURN_RecallEvents(), 0);
    // Ending by Escape gives the same single completion message as reaching the end of the file.
    EXPECT_EQ(Completions(), 1);
    SYS_GetEvent(&e);
    EXPECT_EQ(SYS_EventSource(), device) << "the device is the source again";
}

// What the user did before the playback started is drained, never mixed into it: the first
// event the poll sees is the journal's.
TEST_F(Journal, APlaybackStartsWithWhatWasPendingDrained) {
    Write("f.jou", "DELAY:0\n0 22224 0 0 0  40 50  \n");
    backend->queue.PostKeyDown('q', 12);
    backend->queue.PostMove(300, 300);
    ASSERT_EQ(PlayOneFile("f.jou", scratch.Path().c_str()), 1);
    // Checked before the first poll, so the draining must be part of the start itself.
    EXPECT_EQ(backend->queue.Pending(), 0u);
    EventRecord e;
    SYS_GetEvent(&e);
    EXPECT_EQ(e.what, kEvtMouseDown);
    EXPECT_EQ(e.where.h, 40);
}

TEST_F(Journal, KeyAndPointerQueriesAreRecordedAndReplayed) {
    ASSERT_EQ(JOURN_StartRecording(scratch.File("q.jou").c_str()), 1);
    // The answer '~' means that no key was hit. Such a query is recorded too, since a replay has
    // to give the same number of answers in the same order.
    EXPECT_EQ(SYS_KeyHit(), '~');
    backend->queue.PostKeyDown('x', 7);
    EXPECT_EQ(SYS_KeyHit(), 'x');
    JOURN_Stop();
    std::istringstream lines(Read("q.jou"));
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // The first eight characters hold the leading 0 and the kind; the time further on depends on
    // the clock and is not compared.
    EXPECT_EQ(first.substr(0, 8), "0 22229 ");
    EXPECT_EQ(second.substr(0, 8), "0 22222 ");
    EXPECT_NE(second.find("Keyboard hit, char=x"), std::string::npos) << second;

    // Plays the lines just recorded, so writer and reader are checked against each other. getline
    // took the newlines off, so they are added again, and a still-down record follows for the
    // pointer query.
    Write("r.jou", "DELAY:0\n" + first + "\n" + second + "\n0 22227 0 0 0  12 34  \n");
    ASSERT_EQ(PlayOneFile("r.jou", scratch.Path().c_str()), 1);
    backend->queue.PostKeyDown('z', 6); // the keyboard is not read while a journal plays
    EXPECT_EQ(SYS_KeyHit(), '~');
    EXPECT_EQ(SYS_KeyHit(), 'x');
    Point p;
    short button = 0;
    // This query takes the next record as well: the still-down supplies both the position and the
    // pressed button.
    SYS_GetMacMousePos(&p, &button);
    EXPECT_EQ(p.h, 12);
    EXPECT_EQ(p.v, 34);
    EXPECT_EQ(button, 1);
}

// A loop that waits out a press itself clears the button with SYS_SetMouseUp; the journal keeps
// that release too, so that the replay lets go where the session did.
TEST_F(Journal, ATakenReleaseIsRecordedAsAMouseUp) {
    ASSERT_EQ(JOURN_StartRecording(scratch.File("u.jou").c_str()), 1);
    // Places the pointer, because the release made by SYS_SetMouseUp carries no position of its
    // own and is recorded where the pointer is.
    backend->queue.PostMove(41, 52);
    Drain();
    SYS_SetMouseUp();
    JOURN_Stop();
    std::istringstream lines(Read("u.jou"));
    // Keeps the last line, as the release was the last thing done before the stop.
    std::string line, last;
    while (std::getline(lines, line))
        last = line;
    JournEventClass j;
    ASSERT_TRUE(JOURN_ParseLine(last.c_str(), &j)) << last;
    EXPECT_EQ(j.kind, kJournMouseUp);
    EXPECT_EQ(j.x, 41);
    EXPECT_EQ(j.y, 52);
}

TEST_F(Journal, AWindowNoteShowsItsYellowNoteUntilItsTimeIsUp) {
    Write("w.jou", "DELAY:0\nFONTSIZE:12\nWINDOWNOTE:100 100 300 160:30:One/Two\n"
                   "0 22224 0 0 0  1 0  \n0 22224 0 0 0  2 0  \n"
                   "WINDOWNOTE:100 100 300 160:-20:Brief\n0 22224 0 0 0  3 0  \n");
    ASSERT_EQ(PlayOneFile("w.jou", scratch.Path().c_str()), 1);
    JournEventClass j;
    ASSERT_EQ(JOURN_GetNextEvent(j), 1);
    ASSERT_NE(JOURN_NoteWindow(), 0u);
    // The point is near the lower right corner of the note, 100 100 to 300 160, well away from the
    // text, so it shows the bare background.
    EXPECT_EQ(ScreenPixel(295, 155), 0xFFFF00u) << "yellow, filled";
    // Both lines are written in black, the second size + 6 below the first.
    std::vector<uint32_t> screen;
    int sw = 0, sh = 0;
    WM_Flush();
    ASSERT_TRUE(WM_ScreenPixels(&screen, &sw, &sh));
    // Looks for a dark pixel in the rows from top up to but not including bottom. The mask keeps
    // the two high bits of each colour channel, so a pixel counts when all three are below 64;
    // yellow, 0xFFFF00, leaves 0xC0C000 and does not.
    auto inkIn = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 105; x < 160; ++x)
                if ((screen[std::size_t(y) * sw + x] & 0xC0C0C0u) == 0) return true; // dark ink
        return false;
    };
    // The slash splits the text into two lines. At size 12 the second is 18 pixels below the
    // first, so both bands have ink and the rows from 140 on have none.
    EXPECT_TRUE(inkIn(100, 118));
    EXPECT_TRUE(inkIn(119, 136));
    EXPECT_FALSE(inkIn(140, 160));
    // One tick more than the note's 30, so its time is surely over at the next call.
    SYS_AdvanceManualClock(31);
    ASSERT_EQ(JOURN_GetNextEvent(j), 1);
    EXPECT_EQ(JOURN_NoteWindow(), 0u) << "closed before the first line after its time";
    EXPECT_NE(ScreenPixel(295, 155), 0xFFFF00u);

    // The wait for -20 happens inside the next call, so the clock is read before it. The call
    // returns record 3 with 20 ticks gone and the note already closed.
    const unsigned before = SYS_Timer(nullptr);
    ASSERT_EQ(JOURN_GetNextEvent(j), 1);
    EXPECT_EQ(j.x, 3);
    EXPECT_EQ(SYS_Timer(nullptr) - before, 20u) << "a negative time waits, then closes";
    EXPECT_EQ(JOURN_NoteWindow(), 0u);
}

TEST_F(Journal, ANoteTimeBeyondRangeIsTakenAsTheLongestWait) {
    // The number has far more digits than an integer type can hold. It must neither wrap to a
    // positive time, which would leave the note open, nor make the line be refused.
    Write("w.jou", "DELAY:0\nWINDOWNOTE:100 100 300 160:-99999999999999999999999:Long\n"
                   "0 22224 0 0 0  4 0  \n");
    ASSERT_EQ(PlayOneFile("w.jou", scratch.Path().c_str()), 1);
    JournEventClass j;
    ASSERT_EQ(JOURN_GetNextEvent(j), 1);
    EXPECT_EQ(j.x, 4);
    EXPECT_EQ(JOURN_NoteWindow(), 0u) << "waited, then closed";
}
