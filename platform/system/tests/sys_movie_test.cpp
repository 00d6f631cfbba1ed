// Movies: what libavformat finds in a recorded file, the names and temporary files of a
// recording, failures that leave nothing behind, the error texts, and playing a movie back.

#include "foundation/basics/testing/scratchdir.h"
#include "model/preferences/prefs.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_formdialog.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_lazylib.h"
#include "platform/system/sys_movie.h"
#include "platform/system/tests/dialog_fixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by name for its suppression list. A leak is dropped only when
    // a frame of its allocation stack matches the pattern, so leaks with no fontconfig frame in
    // them still fail the run.
    return "leak:libfontconfig.so\n";
}

namespace {

// Stream buffer iterators take the raw bytes, white space and zeros included. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the movie calls with nobody at the screen: the compression dialog, the file dialog, the
// message box and the event queue are all answered from here. These hooks are shared by the whole
// process, so what SetUp installs, TearDown takes out again.
class Movies : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PREFS_Init();
        // The settings outlive a test, and several tests change the codec or the frame rate.
        // Starting from fresh ones keeps the tests independent of their order.
        QTMOV_Settings() = SysMovieSettings();
        // An answer of 1 accepts the compression settings and lets the recording go on to the file
        // dialog; 0 cancels it.
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        SYS_SetEventSource(&script);
        // Keeps the text of each alert in order and answers with button 1, so a failing step can't
        // block the test. The lambda holds this fixture's address, which is why TearDown must
        // remove it.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            alerts.push_back(text ? text : "");
            return short(1);
        };
        Choose(scratch.Path(), "clip.mov");
        // Counted with both ends the window is 179 - 20 + 1 = 160 wide and 159 - 40 + 1 = 120
        // high, the size that Record passes on. A frame is therefore the window pixel for pixel,
        // and window coordinates can be looked up in the movie unchanged.
        drawing = Make(kWinDrawing, 20, 40, 179, 159);
        fields.curWindow = drawing->id;
        // Something to see: a black square in the window.
        SYS_SetCurrentWindow(drawing->id, 0);
        G2D_rect(2, 10, 10, 60, 50, 0);
    }
    void TearDown() override {
        // Everything that points into this fixture, or would change how the next test runs, goes
        // before the base class tears down. The script in particular is a member, so the event
        // source must be unset while it still exists.
        SYS_LazyLibraryRefusal() = nullptr;
        QTMOV_CompressionResponder() = nullptr;
        SYS_FileDialogResponder() = {};
        DLG_MessageBoxResponderSlot() = nullptr;
        SYS_SetEventSource(nullptr);
        DialogTest::TearDown();
    }
    void Choose(const std::string& folder, const std::string& name) {
        // The lambda runs long after Choose has returned, so it keeps its own copies of folder and
        // name. Save dialogs of a type other than 39 are answered with 0, a cancel, and leave the
        // file specification alone.
        SYS_FileDialogResponder().saveFile = [folder, name](short type, FileNameSpec* f) {
            if (type != 39) return short(0);
            *f = FileNameSpec(folder.c_str(), name.c_str());
            return short(1);
        };
    }
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        // A directory iterator gives names in no set order; sorted, they can be compared with a
        // literal list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Records frames of the drawing window at a rate; 1 when the movie was written.
    short Record(int frames, long fps, unsigned kind = 1) {
        // When the movie does not begin, neither a frame nor the end is asked for. With frames at
        // 0 the movie is begun and ended at once, which is how the movie without frames is made.
        if (!QTMOV_BeginMovie(160, 120, fps, kind)) return 0;
        for (int i = 0; i < frames; ++i)
            EXPECT_EQ(QTMOV_AddMovieFrame(kind), 1);
        return QTMOV_EndMovie();
    }

    ScratchDir scratch{"movies"};
    ScriptQueue script;
    RecordingWindow* drawing = nullptr;
    // Grows through the whole test. A test that counts the alerts of one step clears it first.
    std::vector<std::string> alerts;
};

// The track counts time in units of 1/600 second, so a frame at 15 a second lasts 600 / 15 = 40
// units, and ten frames last 400 units, two thirds of a second.
TEST_F(Movies, TenFramesAt15FramesASecondLeaveOneTrackOf40UnitSamples) {
    struct Case {
        const char* name;
        unsigned kind;
        AVCodecID codec;
    } cases[] = {{"Motion JPEG", 1, AV_CODEC_ID_MJPEG}, {"the journal's", 2, AV_CODEC_ID_QTRLE}};
    // Mac Roman in the preferences: the name's e acute is byte 0x8E.
    prefs->m_user.m_name = "Ren\x8E Author";
    prefs->m_user.m_company = "Acme Works";
    // Both passes write the same clip.mov, so the second also shows that an existing movie is
    // replaced and that no second file stays beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Record(10, 15, c.kind), 1);
        EXPECT_EQ(Files(scratch.Path()), std::vector<std::string>{"clip.mov"});
        const std::string path = scratch.File("clip.mov");
        const std::string bytes = ReadAll(path);
        // With the description in front, a reader knows the tracks before it meets the frame data.
        // The damaged files of the playback test are cut on the strength of this order.
        EXPECT_LT(bytes.find("moov"), bytes.find("mdat")) << "the description comes first";
        AVFormatContext* f = nullptr;
        ASSERT_EQ(avformat_open_input(&f, path.c_str(), nullptr, nullptr), 0);
        ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
        ASSERT_EQ(f->nb_streams, 1u);
        const AVStream* st = f->streams[0];
        EXPECT_EQ(st->codecpar->codec_id, c.codec);
        EXPECT_EQ(st->codecpar->width, 160);
        EXPECT_EQ(st->codecpar->height, 120);
        EXPECT_EQ(st->time_base.den, 600);
        int packets = 0;
        AVPacket* p = av_packet_alloc();
        // A negative result ends the loop. Each packet's data is released before the packet is
        // filled again.
        while (av_read_frame(f, p) >= 0) {
            ++packets;
            EXPECT_EQ(p->duration, 40);
            av_packet_unref(p);
        }
        av_packet_free(&p);
        EXPECT_EQ(packets, 10);
        // The entries belong to the metadata of f, so their values have to be compared before the
        // file is closed.
        const AVDictionaryEntry* comment = av_dict_get(f->metadata, "comment", nullptr, 0);
        const AVDictionaryEntry* title = av_dict_get(f->metadata, "title", nullptr, 0);
        const AVDictionaryEntry* copyright = av_dict_get(f->metadata, "copyright", nullptr, 0);
        ASSERT_NE(comment, nullptr);
        EXPECT_STREQ(comment->value, "Created by Quillmark");
        ASSERT_NE(title, nullptr);
        // The e acute that went in as the Mac Roman byte 0x8E comes out as the two UTF-8 bytes C3
        // A9.
        EXPECT_STREQ(title->value, "Ren\xC3\xA9 Author");
        ASSERT_NE(copyright, nullptr);
        EXPECT_STREQ(copyright->value, "Copyright \xC2\xA9 2000 Ren\xC3\xA9 Author/Acme Works");
        avformat_close_input(&f);
    }
    EXPECT_TRUE(alerts.empty());
}

// The renderer's movie texts replace the platform's own for the one movie begun after them.
TEST_F(Movies, TextsGivenForTheNextMovieAreItsOwnAndOnlyItsOwn) {
    prefs->m_user.m_name = "Ann";
    prefs->m_user.m_company = "Works";
    auto texts = [this] {
        AVFormatContext* f = nullptr;
        EXPECT_EQ(avformat_open_input(&f, scratch.File("clip.mov").c_str(), nullptr, nullptr), 0);
        std::pair<std::string, std::string> out;
        if (!f) return out;
        if (auto* e = av_dict_get(f->metadata, "comment", nullptr, 0)) out.first = e->value;
        if (auto* e = av_dict_get(f->metadata, "copyright", nullptr, 0)) out.second = e->value;
        avformat_close_input(&f);
        return out;
    };
    QTMOV_SetMovieTexts("A walk round the caf\x8E", "Copyright 2027 Ann/Works");
    ASSERT_EQ(Record(2, 10), 1);
    EXPECT_EQ(texts(), std::make_pair(std::string("A walk round the caf\xC3\xA9"),
                                      std::string("Copyright 2027 Ann/Works")));
    // No texts were set since the last movie, so the platform's own must be back, built from the
    // name and company in the preferences.
    ASSERT_EQ(Record(2, 10), 1);
    EXPECT_EQ(texts(), std::make_pair(std::string("Created by Quillmark"),
                                      std::string("Copyright \xC2\xA9 2000 Ann/Works")));
}

// A rate passed by the caller wins. With 0 passed, the setting is cut to a whole number but never
// below 1: 14.9 gives 14 and 0.5 gives 1. The last case leaves the setting alone, and the 15 that
// was passed still decides.
TEST_F(Movies, SamplesLastTheTimeScaleDividedByTheWholeFrameRate) {
    struct Case {
        long fps;
        double setting;
        short rate;
    } cases[] = {{7, 0, 7}, {0, 0.5, 1}, {0, 14.9, 14}, {15, 0, 15}};
    for (const Case& c : cases) {
        // One of the two is 0 in each case, so their sum is the rate asked for and names the case.
        SCOPED_TRACE(c.fps + c.setting);
        if (c.setting > 0) QTMOV_Settings().frameRate = c.setting;
        ASSERT_EQ(Record(2, c.fps), 1);
        EXPECT_EQ(QTMOV_FramesPerSec(), c.rate);
        AVFormatContext* f = nullptr;
        ASSERT_EQ(avformat_open_input(&f, scratch.File("clip.mov").c_str(), nullptr, nullptr), 0);
        AVPacket* p = av_packet_alloc();
        ASSERT_GE(av_read_frame(f, p), 0);
        // Whole-number division drops the rest: 600 / 7 is 85 units and 600 / 14 is 42.
        EXPECT_EQ(p->duration, 600 / c.rate);
        av_packet_free(&p);
        avformat_close_input(&f);
    }
}

TEST_F(Movies, TheJournalsRecordingTakesTheAnimationCodecWhateverWasChosen) {
    // The check sits inside the responder because the codec must already be switched when the
    // compression dialog would appear, not just when the file is written.
    QTMOV_CompressionResponder() = [](SysMovieSettings& s) {
        EXPECT_EQ(s.codecType, kMovieCodecAnimation);
        return short(1);
    };
    // Chosen on purpose to differ from what kind 2 must record with.
    QTMOV_Settings().codecType = kMovieCodecMotionJpegA;
    ASSERT_EQ(Record(1, 5, 2), 1);
    // A cancelled compression dialog or file dialog starts nothing.
    QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(0); };
    EXPECT_EQ(QTMOV_BeginMovie(160, 120, 5, 1), 0);
    EXPECT_FALSE(QTMOV_Recording());
    SYS_FileDialogResponder().saveFile = [](short, FileNameSpec*) { return short(0); };
    EXPECT_EQ(QTMOV_BeginMovie(160, 120, 5, 1), 0);
}

TEST_F(Movies, AFolderNamedLikeAMovieAndFailedRecordingsLeaveNothingBehind) {
    // ".mov" in a folder's name is no business of the movie's name.
    const std::string folder = scratch.File("a.mov/");
    std::filesystem::create_directories(folder);
    Choose(folder, "b.mov");
    ASSERT_EQ(Record(2, 10), 1);
    EXPECT_EQ(Files(folder), std::vector<std::string>{"b.mov"});
    EXPECT_EQ(Files(scratch.Path()), std::vector<std::string>{"a.mov"});
    // A file of the temporary name's old form is not touched.
    std::ofstream(folder + "b.xyz") << "mine";
    // This replaces b.mov a second time, now with a foreign file of the same stem beside it.
    ASSERT_EQ(Record(2, 10), 1);
    EXPECT_EQ(ReadAll(folder + "b.xyz"), "mine");
    // A movie without frames, and a target that cannot be replaced: 0, no temporary file.
    std::ofstream(folder + "kept.mov") << "old";
    Choose(folder, "kept.mov");
    // The movie begins but gets no frame, so ending it fails. The old content checked next shows
    // that the target is replaced only by a finished movie.
    EXPECT_EQ(Record(0, 10), 0);
    EXPECT_EQ(ReadAll(folder + "kept.mov"), "old");
    // A file can't be renamed over a folder, and the inner folder keeps dir.mov from being removed
    // as an empty one. The failure thus comes at the last step, after the frames were written.
    std::filesystem::create_directories(folder + "dir.mov/inner");
    Choose(folder, "dir.mov");
    EXPECT_EQ(Record(2, 10), 0);
    // The complete list proves two things at once: the files that were there are still there, and
    // no temporary file stayed from the recordings that failed.
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"b.mov", "b.xyz", "dir.mov", "kept.mov"}));
    EXPECT_FALSE(alerts.empty()) << "the failed step was reported";
    // A folder that does not exist: nothing starts.
    Choose(scratch.File("missing/"), "c.mov");
    EXPECT_EQ(QTMOV_BeginMovie(160, 120, 5, 1), 0);
}

// A movie gets what the umask leaves, as every other written file, and a replaced one keeps its
// permissions; never mkstemp's owner-only ones.
TEST_F(Movies, AMovieGetsThePermissionsEveryWrittenFileGets) {
    // The umask belongs to the whole process, so the old one is kept and put back at the end.
    const mode_t saved = umask(027);
    const std::string path = scratch.File("clip.mov");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "replaced" : "new");
        ASSERT_EQ(Record(2, 10), 1);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The second pass must
        // find the 0604 set below, a value that neither the umask nor an owner-only 0600 would
        // give.
        EXPECT_EQ(st.st_mode & 0777, pass ? 0604u : 0640u);
        chmod(path.c_str(), 0604);
    }
    umask(saved);
}

TEST_F(Movies, FailedStepsShowTheTablesTextOrTheirLabel) {
    // A number the table knows shows the table's text and ignores the label, a number it does not
    // know shows the label, and 0 is success and shows nothing.
    struct Case {
        short err;
        const char* label;
        const char* shown; // null: no alert
    } cases[] = {{-2028, "label", "adTrackIndex"},
                 {-9999, "NewGWorld", "NewGWorld"},
                 {-20, "x", "I/O System Errors"},
                 {0, "label", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        alerts.clear();
        CheckError(c.err, c.label);
        if (!c.shown) {
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], c.shown);
    }
}

// The pointer is drawn into each frame where the last event left it, hot spot included.
TEST_F(Movies, FramesShowThePointerWhereTheLastEventWas) {
    // The pointer over the white part of the drawing window, at (120, 90) inside it.
    const Rect content = SYS_WindowOfId(drawing->id)->content;
    script.PostMove(static_cast<short>(content.left + 120), static_cast<short>(content.top + 90));
    EventRecord e;
    // The posted move counts only once it has been fetched: this call makes it the last event,
    // whose position the frames then use.
    SYS_GetEvent(&e);
    ASSERT_EQ(SYS_LastEventPosition().h, content.left + 120);
    ASSERT_EQ(Record(2, 10), 1);
    // With the pointer at (120, 90) its image starts at (112, 80). The first sample is column 4,
    // row 7 of it, at (116, 87) in the middle of the dark columns; the second is at (140, 85),
    // clear of the arrow on white ground.
    uint32_t arrow = 0, beside = 0;
    // Called while the movie window is open inside QTMOV_PlayMovie, the only time its pixels can
    // be read. The click posted at the end, in the middle of the close box, is what lets playback
    // return.
    script.whenOpen = [&] {
        SysWindow* w = WM_FromHandle(QTMOV_MovieWindow());
        ASSERT_NE(w, nullptr);
        Drain();
        // The arrow is 8 left of and 10 above the point; its eighth row is dark in columns 1-7.
        arrow = ScreenPixel(w->content.left + 120 - 8 + 4, w->content.top + 90 - 10 + 7);
        beside = ScreenPixel(w->content.left + 120 + 20, w->content.top + 90 - 5);
        const Rect box = WM_CloseBoxRect(w);
        script.PostMouseDown(static_cast<short>((box.left + box.right) / 2),
                             static_cast<short>((box.top + box.bottom) / 2));
    };
    FileNameSpec spec(scratch.Path().c_str(), "clip.mov");
    QTMOV_PlayMovie(spec);
    // The lowest byte is blue, which is enough to tell black from white. The limits are wide
    // because Motion JPEG does not keep exact values.
    EXPECT_LT(arrow & 0xFF, 0x80u) << "the pointer is in the frame (the codec blurs its edges)";
    EXPECT_GT(beside & 0xFF, 0xC0u);
}

TEST_F(Movies, PlaybackShowsTheFirstFrameUntilTheCloseBoxAndDamagedFilesAlert) {
    ASSERT_EQ(Record(3, 10), 1);
    uint32_t pixelInside = 0, pixelOutside = 0;
    bool titled = false;
    script.whenOpen = [&] {
        SysWindow* w = WM_FromHandle(QTMOV_MovieWindow());
        ASSERT_NE(w, nullptr);
        titled = w->title == "Movie";
        Drain();
        // The square of the drawing window at (10, 10)-(60, 50), scaled 160/160 by 120/120.
        pixelInside = ScreenPixel(w->content.left + 30, w->content.top + 30);
        // (120, 90) lies outside the square, which ends at (60, 50), so it shows the window's
        // white ground.
        pixelOutside = ScreenPixel(w->content.left + 120, w->content.top + 90);
        const Rect box = WM_CloseBoxRect(w);
        script.PostMouseDown(static_cast<short>((box.left + box.right) / 2),
                             static_cast<short>((box.top + box.bottom) / 2));
    };
    FileNameSpec spec(scratch.Path().c_str(), "clip.mov");
    QTMOV_PlayMovie(spec);
    EXPECT_TRUE(titled);
    EXPECT_LT(pixelInside & 0xFF, 0x40u);
    EXPECT_GT(pixelOutside & 0xFF, 0xC0u);
    // The window's handle is 0 again as soon as playback has returned.
    EXPECT_EQ(QTMOV_MovieWindow(), 0u);
    EXPECT_TRUE(alerts.empty());

    // Cut inside the description, its frames' data gone, and no movie at all.
    const std::string bytes = ReadAll(scratch.File("clip.mov"));
    // Keeps the whole description and the first few bytes of the frame data's atom. The
    // description then names samples that lie past the end of the file, so the failure comes at
    // reading a frame and not at opening.
    const std::string noFrames = bytes.substr(0, bytes.find("mdat") + 8);
    for (const std::string& content : {bytes.substr(0, 200), noFrames, std::string("junk")}) {
        std::ofstream(scratch.File("bad.mov"), std::ios::binary) << content;
        alerts.clear();
        FileNameSpec bad(scratch.Path().c_str(), "bad.mov");
        QTMOV_PlayMovie(bad);
        // One alert for each damaged file: the failure is neither silent nor reported twice.
        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_EQ(QTMOV_MovieWindow(), 0u);
    }
    // A file that is not there is not found before anything is opened.
    alerts.clear();
    FileNameSpec missing(scratch.Path().c_str(), "missing.mov");
    QTMOV_PlayMovie(missing);
    EXPECT_EQ(alerts, std::vector<std::string>{"FSMakeFSSpec"});
    EXPECT_EQ(QTMOV_MovieWindow(), 0u);
}

// FFmpeg is opened at the first movie; when it is missing, making or playing one says so and
// leaves nothing behind, and it is found again once it is there.
TEST_F(Movies, MissingLibrariesAreToldAndFoundAgainOnceThere) {
    // True makes the loader treat that library as missing. Only the start of the name is compared,
    // so the test holds for whichever version number follows.
    SYS_LazyLibraryRefusal() = [](const char* soname) {
        return std::string(soname).rfind("libavformat.so.", 0) == 0;
    };
    EXPECT_EQ(QTMOV_QuickTimeInstalled(), 0);
    EXPECT_TRUE(alerts.empty()) << "the caller says that movies cannot be made";
    EXPECT_EQ(QTMOV_BeginMovie(160, 120, 5, 1), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("FFmpeg"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("libavformat.so."), std::string::npos) << alerts[0];
    EXPECT_FALSE(QTMOV_Recording());
    // Nothing is being recorded after the failed begin, so a frame is turned down with 0 instead
    // of being drawn.
    EXPECT_EQ(QTMOV_AddMovieFrame(1), 0);
    FileNameSpec spec(scratch.Path().c_str(), "clip.mov");
    QTMOV_PlayMovie(spec);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(QTMOV_MovieWindow(), 0u);
    EXPECT_TRUE(Files(scratch.Path()).empty());

    // The same process tries again here, so an earlier failure to load must not have been
    // remembered as final.
    SYS_LazyLibraryRefusal() = nullptr;
    alerts.clear();
    EXPECT_EQ(QTMOV_QuickTimeInstalled(), 1);
    EXPECT_EQ(Record(2, 10), 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(Files(scratch.Path()), std::vector<std::string>{"clip.mov"});
}

TEST_F(Movies, TheCompressionDialogTakesTheTypedRateAndRefusesOthers) {
    // Presses and releases the mouse at the middle of a dialog item. The item's rectangle is
    // relative to the window's content, so the content's origin is added to get screen
    // coordinates.
    auto click = [this](short id) {
        ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(SYS_FrontFormDialog(), id));
        ASSERT_NE(c, nullptr);
        const short x =
            static_cast<short>(c->window->content.left + (c->native.left + c->native.right) / 2);
        const short y =
            static_cast<short>(c->window->content.top + (c->native.top + c->native.bottom) / 2);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    };
    // The click puts the focus in the field and Command-A selects what is there, so the typed text
    // replaces the old value instead of being added to it.
    auto type = [&](short id, const std::string& text) {
        click(id);
        script.Key('a', kModCmd);
        for (char ch : text)
            script.Key(static_cast<unsigned char>(ch));
    };
    // Rates of 0 and 601 are refused: at 601 a sample would last 600 / 601 units, which is 0 in
    // whole numbers. The last case has a good rate and a key frame entry that is no number, and
    // that is enough to refuse both.
    struct Case {
        const char* rate;
        const char* keys;
        short accepted;
        double frameRate;
    } cases[] = {{"12", "5", 1, 12}, {"0", "5", 0, 10}, {"601", "5", 0, 10}, {"15", "x", 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.keys);
        alerts.clear();
        // Fresh settings for each case, so the 10 expected after a refusal is the default and
        // shows that nothing was stored.
        SysMovieSettings s;
        script.whenOpen = [&] {
            type(kMovieDlgRate, c.rate);
            type(kMovieDlgKeyFrames, c.keys);
            click(kSysFormConfirm);
            script.Key(27); // a refused entry leaves the dialog open
        };
        EXPECT_EQ(QTMOV_CompressionDialog(s), c.accepted);
        // An accepted dialog closes before it reads the Escape key. Left in the queue, that key
        // would cancel the next case's dialog.
        script.Flush();
        EXPECT_DOUBLE_EQ(s.frameRate, c.frameRate);
        EXPECT_EQ(alerts.size(), c.accepted ? 0u : 1u);
    }
    // The journal's recordings open it on the animation codec.
    QTMOV_CompressionResponder() = nullptr;
    // Starts at a value that is no item, so a dialog that never opened can't pass for one.
    short shown = -1;
    script.whenOpen = [&] {
        SYS_GetCurDropDownItem(SYS_DialogItemHandle(SYS_FrontFormDialog(), kMovieDlgCodec), &shown,
                               nullptr, 0, nullptr);
        // Escape cancels the dialog after the item was read, hence the 0 from QTMOV_BeginMovie.
        script.Key(27);
    };
    EXPECT_EQ(QTMOV_BeginMovie(160, 120, 5, 2), 0);
    EXPECT_EQ(shown, 1);
}

} // namespace
