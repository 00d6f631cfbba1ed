// Journal movies: the frame timer's period, recording through the timer's ticks, and the
// options dialog that starts nothing when cancelled.

#include "foundation/basics/testing/scratchdir.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_journalmovie.h"
#include "platform/system/sys_movie.h"
#include "platform/system/tests/layer_fixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <functional>

namespace {

// The options dialog as the journal sees it: answered by the test, cancelled without an answer.
std::function<short(short*)>& DLG_QTMovOptsResponderSlot() {
    // Created empty at the first call and then shared, so the tests and DLG_AskMovieOptions see
    // the same answer.
    static std::function<short(short*)> responder;
    return responder;
}
// A plain function whose address the journal can keep, while each test changes the answer behind
// it. With an empty slot it returns 0, the same as a cancelled dialog.
short DLG_AskMovieOptions(short* recordOption) {
    auto const& answer = DLG_QTMovOptsResponderSlot();
    return answer ? answer(recordOption) : 0;
}

TEST(JournalMovieTimer, RunsEvery60TicksDividedByTheRateRounded) {
    struct Case {
        long fps;
        unsigned period;
    } cases[] = {{5, 12}, {15, 4}, {7, 9}, {1, 60}, {60, 1}, {0, 60}, {-2, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(JOURN_MovieFramePeriod(c.fps), c.period);
    }
}

// Every dialog on the way to a movie is answered by a responder, so a test starts one with
// JOURN_QTStart and then drives the frames by moving the clock by hand.
class JournalMovies : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        QTMOV_Settings() = SysMovieSettings();
        // Accepts the compression dialog with 15 frames a second, from which the period of 4 ticks
        // follows.
        QTMOV_CompressionResponder() = [](SysMovieSettings& s) {
            s.frameRate = 15;
            return short(1);
        };
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec(scratch.Path().c_str(), "session.mov");
            return short(1);
        };
        JOURN_SetMovieOptionsProc(&DLG_AskMovieOptions);
        RecordingWindow* w = Make(kWinDrawing, 20, 40, 219, 189);
        // The movie takes its size from the current window, so one has to be set before the start.
        fields.curWindow = w->id;
    }
    void TearDown() override {
        // Comes first, as it ends a movie that a failed test left recording. The responders, one
        // of which holds this, are cleared after it.
        JOURN_Cleanup();
        JOURN_SetMovieOptionsProc(nullptr);
        DLG_QTMovOptsResponderSlot() = nullptr;
        QTMOV_CompressionResponder() = nullptr;
        SYS_FileDialogResponder() = {};
        LayerTest::TearDown();
    }
    ScratchDir scratch{"journalmovie"};
};

TEST_F(JournalMovies, TheFrameTimerAddsAFrameEachPeriodUntilStopped) {
    DLG_QTMovOptsResponderSlot() = [](short* option) {
        *option = 2;
        return short(1);
    };
    ASSERT_EQ(JOURN_QTStart(), 1);
    EXPECT_EQ(JOURN_MovieFps(), 15);
    ASSERT_NE(JOURN_FrameTimer(), nullptr);
    EXPECT_EQ(JOURN_FrameTimer()->period, 4u);
    for (int i = 0; i < 6; ++i) {
        // The clock moves a full period before the timers are run, so each of the six rounds finds
        // the frame timer due once: 24 ticks, 6 frames.
        SYS_AdvanceManualClock(4);
        kvoTimer::_Timers.TickTock();
    }
    EXPECT_EQ(JOURN_MovieFrames(), 6);
    EXPECT_EQ(JOURN_QTStop(), 1);
    EXPECT_EQ(JOURN_FrameTimer()->enabled, 0);
    // Two whole periods pass, so a timer still running would have added to the count.
    SYS_AdvanceManualClock(8);
    kvoTimer::_Timers.TickTock();
    EXPECT_EQ(JOURN_MovieFrames(), 6) << "no frames after the stop";

    AVFormatContext* f = nullptr;
    const std::string path = scratch.File("session.mov");
    // Opened after the stop with libavformat, which shows that the file is complete enough for
    // another reader.
    ASSERT_EQ(avformat_open_input(&f, path.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
    // The window's content, made even for the codec.
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(fields.curWindow, &w, &h);
    // Clearing the lowest bit rounds an odd size down, 199 to 198, and leaves an even one alone.
    EXPECT_EQ(f->streams[0]->codecpar->width, w & ~1);
    EXPECT_EQ(f->streams[0]->codecpar->height, h & ~1);
    EXPECT_EQ(f->streams[0]->codecpar->codec_id, AV_CODEC_ID_QTRLE);
    avformat_close_input(&f);
}

TEST_F(JournalMovies, CancelledOptionsStartNothing) {
    // No answer was set in this test, so the options dialog counts as cancelled.
    ASSERT_EQ(JOURN_QTStart(), 0);
    EXPECT_FALSE(QTMOV_Recording());
    EXPECT_EQ(JOURN_QTStop(), 0);
    // Not even an empty movie file may be left by a start that was cancelled.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

// The start-up makes the frame timer, idle until a movie starts; the shut-down ends a movie
// being recorded (written whole) and drops the timer.
TEST_F(JournalMovies, TheStartUpMakesTheTimerAndTheShutDownEndsTheMovie) {
    JOURN_Init();
    QTFrameTimer* timer = JOURN_FrameTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->enabled, 0);
    JOURN_Init();
    EXPECT_EQ(JOURN_FrameTimer(), timer) << "made once";
    DLG_QTMovOptsResponderSlot() = [](short* option) {
        *option = 2;
        return short(1);
    };
    ASSERT_EQ(JOURN_QTStart(), 1);
    EXPECT_EQ(JOURN_FrameTimer(), timer) << "the movie uses the timer the start-up made";
    SYS_AdvanceManualClock(4);
    kvoTimer::_Timers.TickTock();
    // Called with the movie still running and no JOURN_QTStop before it. TearDown calls it again,
    // so it must also work once the timer is gone.
    JOURN_Cleanup();
    EXPECT_FALSE(QTMOV_Recording());
    EXPECT_EQ(JOURN_FrameTimer(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(scratch.File("session.mov")));
}

} // namespace
