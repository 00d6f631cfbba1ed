// Movies over FFmpeg (libavformat, libavcodec, libswscale); the only file that speaks them.
#include "platform/system/sys_movie.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_formdialog.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_lazylib.h"
#include "platform/system/sys_prefsreaders.h"
#include "platform/system/sys_textcodec.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// A failed step of the movie library: the label is the message.
constexpr short kStepFailed = -9999;

// FFmpeg is opened at the first movie: the libraries and their codecs' dozens of others would
// otherwise be loaded and bound at every start of the program.
#define QM_MOVIE_FUNCTIONS(X)                                                                      \
    X(av_dict_free)                                                                                \
    X(av_dict_set)                                                                                 \
    X(av_dict_set_int)                                                                             \
    X(av_find_best_stream)                                                                         \
    X(av_frame_alloc)                                                                              \
    X(av_frame_free)                                                                               \
    X(av_frame_get_buffer)                                                                         \
    X(av_frame_make_writable)                                                                      \
    X(av_guess_format)                                                                             \
    X(av_interleaved_write_frame)                                                                  \
    X(av_log_set_level)                                                                            \
    X(av_packet_alloc)                                                                             \
    X(av_packet_free)                                                                              \
    X(av_packet_rescale_ts)                                                                        \
    X(av_packet_unref)                                                                             \
    X(av_read_frame)                                                                               \
    X(av_strerror)                                                                                 \
    X(av_write_trailer)                                                                            \
    X(avcodec_alloc_context3)                                                                      \
    X(avcodec_find_encoder)                                                                        \
    X(avcodec_free_context)                                                                        \
    X(avcodec_open2)                                                                               \
    X(avcodec_parameters_from_context)                                                             \
    X(avcodec_parameters_to_context)                                                               \
    X(avcodec_receive_frame)                                                                       \
    X(avcodec_receive_packet)                                                                      \
    X(avcodec_send_frame)                                                                          \
    X(avcodec_send_packet)                                                                         \
    X(avformat_alloc_output_context2)                                                              \
    X(avformat_close_input)                                                                        \
    X(avformat_find_stream_info)                                                                   \
    X(avformat_free_context)                                                                       \
    X(avformat_new_stream)                                                                         \
    X(avformat_open_input)                                                                         \
    X(avformat_write_header)                                                                       \
    X(avio_closep)                                                                                 \
    X(avio_open)                                                                                   \
    X(sws_freeContext)                                                                             \
    X(sws_getCachedContext)                                                                        \
    X(sws_getContext)                                                                              \
    X(sws_scale)

// One pointer per name in the list above, typed by decltype from FFmpeg's own header, so a call
// through a slot is checked like a direct call while nothing links to the library. A newly used
// FFmpeg function must be added to that list first.
struct AvFunctions {
#define QM_MOVIE_SLOT(f) decltype(&::f) f = nullptr;
    QM_MOVIE_FUNCTIONS(QM_MOVIE_SLOT)
#undef QM_MOVIE_SLOT
};

// The slots stay null until AvReady has bound them, so each path that reaches Av() has to pass
// through a successful AvReady first.
AvFunctions gAv;

// Gives the slots read-only; only AvReady writes them, through gAv itself.
AvFunctions const& Av() {
    return gAv;
}

// Opens FFmpeg at the first use (again after a failure); when it is missing the problem goes to
// the log and false comes back, shown in an alert when `alert`.
bool AvReady(bool alert) {
    // The library names carry the major version of the headers compiled against: a header major of
    // N asks for libavformat.so.N. The code below reads and writes fields of FFmpeg's structs
    // directly, and their layout is only kept within one major version.
    static SysLazyLibrary lib({"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                               "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                               "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
                               "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)});
    std::string problem;
    // The list expands to pairs of a function's name and the address of its slot, so names and
    // pointers cannot get out of step.
    if (lib.Bind(
            {
#define QM_MOVIE_ENTRY(f) {#f, reinterpret_cast<void**>(&gAv.f)},
                QM_MOVIE_FUNCTIONS(QM_MOVIE_ENTRY)
#undef QM_MOVIE_ENTRY
            },
            &problem))
        return true;
    const std::string text = "The movie libraries (FFmpeg) could not be loaded: " + problem;
    // The log gets the problem even when the caller asked for no alert.
    MSGLOG_AddWarningMsg(("Movie: " + text).c_str(), __FILE__, __LINE__);
    if (alert) CheckError(kStepFailed, text.c_str());
    return false;
}

// Ticks per second of a recorded movie. A frame lasts kTimeScale / rate ticks: 20 at 30 frames a
// second, and still 1 at the highest rate of 600, so a duration never becomes 0.
constexpr int kTimeScale = 600;

// One row of the error table: a code and the text an alert shows for it.
struct ErrorText {
    short code;
    const char* text;
};
// Searched from the top by QTMOV_ErrorText. kStepFailed is deliberately not a code in here, which
// is what lets the label of a failed step through to the alert.
const ErrorText kErrors[] = {
    {-1, "queue element not found during deletion"},
    {-2, "invalid queue element"},
    {-3, "core routine number out of range"},
    {-4, "unimplemented core routine"},
    {-5, "invalid queue element"},
    {-8, "no debugger installed to handle debugger command"},
    {-17, "I/O System Errors"},
    {-18, "I/O System Errors"},
    {-19, "I/O System Errors"},
    {-20, "I/O System Errors"},
    {-21, "I/O System Errors"},
    {-22, "I/O System Errors"},
    {-23, "I/O System Errors"},
    {-24, "I/O System Errors"},
    {-25, "tried to remove an open driver"},
    {-26, "DrvrInstall couldn't find driver in resources"},
    {-50, "error in user parameter list"},
    {-128, "User Canceled"},
    {-200, "Sound Manager Error Returns"},
    {-201, "Sound Manager Error Returns"},
    {-2000, "couldNotResolveDataRef"},
    {-2001, "badImageDescription"},
    {-2002, "badPublicMovieAtom"},
    {-2003, "cantFindHandler"},
    {-2004, "cantOpenHandler"},
    {-2005, "badComponentType"},
    {-2006, "noMediaHandler"},
    {-2007, "noDataHandler"},
    {-2008, "invalidMedia"},
    {-2009, "invalidTrack"},
    {-2010, "invalidMovie"},
    {-2011, "invalidSampleTable"},
    {-2012, "invalidDataRef"},
    {-2013, "invalidHandler"},
    {-2014, "invalidDuration"},
    {-2015, "invalidTime"},
    {-2016, "cantPutPublicMovieAtom"},
    {-2017, "badEditList"},
    {-2018, "mediaTypesDontMatch"},
    {-2019, "progressProcAborted"},
    {-2020, "noRecordOfApp/movieToolboxUninitialized"},
    {-2021, "wfFileNotFound"},
    {-2022, "cantCreateSingleForkFile"},
    {-2023, "invalidEditState"},
    {-2024, "nonMatchingEditState"},
    {-2025, "staleEditState"},
    {-2026, "userDataItemNotFound"},
    {-2027, "maxSizeToGrowTooSmall"},
    {-2028, "adTrackIndex"},
    {-2029, "trackIDNotFound"},
    {-2030, "trackNotInMovie"},
    {-2031, "timeNotInTrack"},
    {-2032, "timeNotInMedia"},
    {-2033, "badEditIndex"},
    {-2034, "internalQuickTimeError"},
    {-2035, "cantEnableTrack"},
    {-2036, "invalidRect"},
    {-2037, "invalidSampleNum"},
    {-2038, "invalidChunkNum"},
    {-2039, "invalidSampleDescIndex"},
    {-2040, "invalidChunkCache"},
    {-2041, "invalidSampleDescription"},
    {-2042, "dataNotOpenForRead"},
    {-2043, "dataNotOpenForWrite"},
    {-2044, "dataAlreadyOpenForWrite"},
    {-2045, "dataAlreadyClosed"},
    {-2046, "endOfDataReached"},
    {-2047, "dataNoDataRef"},
    {-2048, "noMovieFound"},
    {-2049, "invalidDataRefContainer"},
    {-2050, "badDataRefIndex"},
    {-2051, "noDefaultDataRef"},
    {-2052, "couldNotUseAnExistingSample"},
    {-2053, "featureUnsupported"},
    {-2054, "noVideoTrackInMovieErr"},
    {-2055, "noSoundTrackInMovieErr"},
    {-2056, "soundSupportNotAvailableErr"},
    {-2057, "unsupportedAuxiliaryImportData"},
    {-2058, "auxiliaryExportDataUnavailable"},
    {-2059, "samplesAlreadyInMediaErr"},
    {-2060, "noSourceTreeFoundErr"},
    {-2061, "sourceNotFoundErr"},
    {-2062, "movieTextNotFoundErr"},
    {-2063, "missingRequiredParameterErr"},
    {-2064, "invalidSpriteWorldPropertyErr"},
    {-2065, "invalidSpritePropertyErr"},
    {-2066, "gWorldsNotSameDepthAndSizeErr"},
    {-2067, "invalidSpriteIndexErr"},
    {-2068, "invalidImageIndexErr"},
    {-2069, "invalidSpriteIDErr"},
    {-2091, "DLL load error (when component is loading)"},
    {-2092, "DLL entry not found (when component is loading)"},
    {-2093, "DLL load error (when qtml is loading)"},
    {-2094, "DLL entry not found (when qtml is loading)"},
    {-2095, "QTML uninitialized"},
    {-2096, "Unsupported OS error"},
    {-2097, "Unsupported processor error"},
};

// The state of the one recording, from QTMOV_BeginMovie to QTMOV_EndMovie. It owns the FFmpeg
// objects through raw pointers and has no destructor for them, so they must go through Release
// before the struct is overwritten.
struct Recording {
    bool active = false;
    int width = 0, height = 0, rate = 1;
    // The file beside the movie it becomes.
    std::unique_ptr<FILE_ReplacingFile> file;
    // Owns the stream below, which is freed with it and must not be freed on its own.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    // Frames encoded so far; also the number from which the next frame's time is computed.
    int64_t frames = 0;
    // Set when a frame could not be added. The recording stays active but takes no more frames,
    // and QTMOV_EndMovie then drops the file instead of keeping a damaged movie.
    bool failed = false;

    // Frees whatever exists, so it also serves a half-built recording and may run twice: each
    // pointer is null afterwards. It leaves `file` alone, because QTMOV_EndMovie commits the file
    // after this has closed it.
    void Release() {
        if (scale) Av().sws_freeContext(scale);
        scale = nullptr;
        Av().av_frame_free(&frame);
        Av().avcodec_free_context(&codec);
        if (format) {
            // Freeing the format context does not close an output opened with avio_open, so that
            // comes first.
            if (format->pb) Av().avio_closep(&format->pb);
            Av().avformat_free_context(format);
        }
        format = nullptr;
        stream = nullptr;
        active = false;
    }
    // Gives the recording up. The output is closed before the file object goes, as the object owns
    // the file that FFmpeg was writing.
    void Discard() {
        Release();
        file.reset();
    }
};

// The single recording shared by all the calls below; starting a new one replaces it.
Recording& R() {
    static Recording r;
    return r;
}

// The libraries' own console messages stay quiet: failures are reported by the steps.
void QuietLibraries() {
    // The static's initialiser runs once, at the first call. It already calls through Av(), so
    // AvReady must have succeeded before.
    static const bool once = [] {
        Av().av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}

// Checks an FFmpeg result: negative is an error, zero and positive values pass. FFmpeg's own
// reason goes to the log, while the alert shows only the label, since kStepFailed has no text in
// the table.
bool Step(int result, const char* label) {
    if (result >= 0) return true;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(result, text, sizeof text);
    MSGLOG_AddWarningMsg((std::string("Movie: ") + label + ": " + text).c_str(), __FILE__,
                         __LINE__);
    CheckError(kStepFailed, label);
    return false;
}

// Pushes frames (null flushes) through the encoder into the file.
bool Encode(Recording& r, AVFrame* frame) {
    // After a null frame the encoder accepts no further ones, so the flush may only come once, at
    // the end of the recording.
    if (!Step(Av().avcodec_send_frame(r.codec, frame), "CompressImage")) return false;
    AVPacket* packet = Av().av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok) {
        const int got = Av().avcodec_receive_packet(r.codec, packet);
        // Neither is a failure: EAGAIN means that the encoder wants another frame before it gives
        // more, EOF that a flush has handed out everything.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) break;
        if (!Step(got, "CompressImage")) {
            ok = false;
            break;
        }
        packet->stream_index = r.stream->index;
        // Counted in the codec's ticks, so it has to be set before the rescaling below, which
        // converts it along with the timestamps.
        packet->duration = kTimeScale / r.rate;
        // Writing the header may have given the stream another time base than the one asked for.
        // With a stream base of 1/1200, for example, a duration of 20 ticks of 1/600 becomes 40.
        Av().av_packet_rescale_ts(packet, r.codec->time_base, r.stream->time_base);
        // With a gop_size of 1 each frame is coded on its own, and the flag marks it in the file
        // as a point to which a player can jump.
        packet->flags |= AV_PKT_FLAG_KEY;
        // The call takes over the packet's data and leaves the packet blank, so the loop can fill
        // it again without an unref.
        ok = Step(Av().av_interleaved_write_frame(r.format, packet), "AddMediaSample");
    }
    // Reached on success and on failure alike; freeing a null packet does nothing.
    Av().av_packet_free(&packet);
    return ok;
}

// Handle of the window in which QTMOV_PlayMovie is playing, 0 while no movie is shown.
uint32_t gMovieWindow = 0;

} // namespace

// One set of settings for the whole run: what was accepted for one movie is the starting point of
// the next.
SysMovieSettings& QTMOV_Settings() {
    static SysMovieSettings settings;
    return settings;
}

// When set, it answers in place of the compression dialog. It receives a copy of the settings to
// change; 0 cancels the recording and another value accepts the copy.
std::function<short(SysMovieSettings&)>& QTMOV_CompressionResponder() {
    static std::function<short(SysMovieSettings&)> responder;
    return responder;
}

// Returns null for a code that is not in the table, which callers must expect.
const char* QTMOV_ErrorText(short err) {
    for (const ErrorText& e : kErrors)
        if (e.code == err) return e.text;
    return nullptr;
}

// The table's text wins over the label: -2048 with "OpenMovieFile" shows "noMovieFound", while
// kStepFailed shows its label. An err of 0 is no error and shows nothing.
void CheckError(short err, const char* label) {
    if (err == 0) return;
    const char* text = QTMOV_ErrorText(err);
    const std::string title = SS_Text(kStr5016_Movie);
    SYS_AlertDialog(1, text ? text : (label ? label : ""), title.c_str());
}

// Edits a copy and writes it back only when the dialog is accepted, so after a 0 the caller's
// settings are unchanged.
short QTMOV_CompressionDialog(SysMovieSettings& settings) {
    SysFormDialog dlg("Compression Settings", "OK", 150);
    if (!dlg.Valid()) return 0;
    const uint32_t codecs = dlg.Row(16, "Compressor:", kCtlDropList, kMovieDlgCodec);
    SYS_AddDropDownItem(codecs, 0, "Motion JPEG A");
    SYS_AddDropDownItem(codecs, 1, "Animation");
    // The item numbers 0 and 1 are the ones dlg.Choice is compared with below. A codec type other
    // than Animation is shown as Motion JPEG A.
    SYS_SetCurDropDownItem(codecs,
                           static_cast<short>(settings.codecType == kMovieCodecAnimation ? 1 : 0));
    char rate[32], keys[32];
    std::snprintf(rate, sizeof rate, "%g", settings.frameRate);
    std::snprintf(keys, sizeof keys, "%d", static_cast<int>(settings.keyFrameRate));
    dlg.Row(48, "Frames/sec:", kCtlEdit, kMovieDlgRate, rate, 60);
    dlg.Row(80, "Key frame every:", kCtlEdit, kMovieDlgKeyFrames, keys, 60);
    SysMovieSettings chosen = settings;
    // Checks the fields and fills `chosen` only when both are good; false rejects the input after
    // a message.
    const bool ok = dlg.Run([&] {
        const std::string r = dlg.Text(kMovieDlgRate), k = dlg.Text(kMovieDlgKeyFrames);
        char* end = nullptr;
        const double fps = std::strtod(r.c_str(), &end);
        // The whole text must be a number: `end` at the start means that nothing was read, as with
        // an empty field, and a character left over rejects input such as "30fps".
        const bool rateOk = end && end != r.c_str() && *end == 0 && fps >= 1 && fps <= 600;
        const long every = std::strtol(k.c_str(), &end, 10);
        // A number too large for a long comes back from strtol as the largest long and so fails
        // the range test; the later cast to int32_t therefore cannot overflow.
        const bool keysOk = end && end != k.c_str() && *end == 0 && every >= 1 && every <= 10000;
        if (!rateOk || !keysOk) {
            DLG_MessageBox("Please enter 1 to 600 frames a second and a key frame every 1 to "
                           "10000 frames.",
                           "Compression Settings", 1);
            return false;
        }
        chosen.frameRate = fps;
        chosen.keyFrameRate = static_cast<int32_t>(every);
        chosen.codecType =
            dlg.Choice(kMovieDlgCodec) == 1 ? kMovieCodecAnimation : kMovieCodecMotionJpegA;
        return true;
    });
    if (!ok) return 0;
    settings = chosen;
    return 1;
}

// Tests without an alert whether movies can be made: the libraries load, and they have a Motion
// JPEG encoder and the mov format.
short QTMOV_QuickTimeInstalled() {
    if (!AvReady(false)) return 0;
    return Av().avcodec_find_encoder(AV_CODEC_ID_MJPEG) &&
                   Av().av_guess_format("mov", nullptr, nullptr)
               ? 1
               : 0;
}

// The rate as a whole number from 1 to 600; the cast drops the fraction, so 29.97 gives 29. It is
// never 0, which matters because frame times are computed by dividing by it.
short QTMOV_FramesPerSec() {
    // Rates below one frame a second would make a sample last forever.
    return static_cast<short>(std::clamp(QTMOV_Settings().frameRate, 1.0, 600.0));
}

// Stays true after a frame has failed, until QTMOV_EndMovie or a new QTMOV_BeginMovie clears the
// recording.
bool QTMOV_Recording() {
    return R().active;
}

namespace {
// Texts waiting for the next movie, in the system's 8-bit characters; they are converted to UTF-8
// when the movie's metadata is written.
std::string gNextDescription, gNextCopyright;
} // namespace

// Call it before QTMOV_BeginMovie, which uses the texts for one movie and clears them. An empty
// text leaves the default in place.
void QTMOV_SetMovieTexts(const std::string& description, const std::string& copyright) {
    gNextDescription = description;
    gNextCopyright = copyright;
}

// Asks for the file and the settings, then builds the output from the outside in: temporary file,
// container, stream and encoder, frame and scaler, header. Returns 1 when frames can be added; 0
// means refused, cancelled or failed, with no recording left active.
short QTMOV_BeginMovie(long width, long height, long fps, unsigned kind) {
    // Both texts are taken before the first early return, so a cancelled or failed start cannot
    // leave them behind for a later movie.
    const std::string description = std::exchange(gNextDescription, {});
    const std::string copyright = std::exchange(gNextCopyright, {});
    if (!AvReady(true)) return 0;
    QuietLibraries();
    Recording& r = R();
    // A recording that was never ended is thrown away, not finished, and its FFmpeg objects are
    // freed before `r` is overwritten below.
    if (r.active) r.Discard();
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return 0;
    SysMovieSettings& settings = QTMOV_Settings();
    // Changes the shared settings themselves, so Animation is already selected when the dialog
    // opens and stays selected even if the user cancels.
    if (kind == 2) {
        settings.codecType = kMovieCodecAnimation;
        settings.codec = -1;
    }
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(39, &spec)) return 0;
    char full[2 * kFileNameSpecText] = {};
    if (!spec.FullName(full, sizeof full) || !spec.name[0]) return 0;
    // A rate of 0 or less keeps the one in the settings. A positive one is stored before the
    // question, as the value the dialog starts with.
    if (fps > 0) settings.frameRate = static_cast<double>(fps);
    auto const& ask = QTMOV_CompressionResponder();
    // The question works on a copy, so a cancelled one leaves the settings as they were.
    SysMovieSettings chosen = settings;
    if (!(ask ? ask(chosen) : QTMOV_CompressionDialog(chosen))) return 0;
    settings = chosen;

    // Clears the frame count and the failure flag of the previous recording. The assignment frees
    // no FFmpeg objects; they are already gone here, through Discard above or at the end of the
    // previous movie.
    r = Recording();
    // Clearing the lowest bit rounds down to an even number: 641 becomes 640. A width or height of
    // 1 becomes 0 and is refused below.
    r.width = static_cast<int>(width) & ~1; // the codecs take even sizes
    r.height = static_cast<int>(height) & ~1;
    if (r.width <= 0 || r.height <= 0) return 0;
    // Kept for the whole recording, so that a later change of the settings cannot shift the times
    // of its frames.
    r.rate = QTMOV_FramesPerSec();
    // A unique temporary file beside the target, so a failed recording costs nothing; it has the
    // permissions the movie keeps. The libraries write it by its name.
    r.file = std::make_unique<FILE_ReplacingFile>(full);
    if (!r.file->Good()) {
        r.file.reset();
        CheckError(kStepFailed, "CreateMovieFile");
        return 0;
    }
    // A reference into the file object, valid only while r.file lives.
    const std::string& temp = r.file->Temporary();
    const bool animation = settings.codecType == kMovieCodecAnimation;
    const AVCodec* encoder =
        Av().avcodec_find_encoder(animation ? AV_CODEC_ID_QTRLE : AV_CODEC_ID_MJPEG);
    const AVOutputFormat* mov = Av().av_guess_format("mov", nullptr, nullptr);
    bool ok = encoder && mov &&
              Step(Av().avformat_alloc_output_context2(&r.format, mov, nullptr, temp.c_str()),
                   "CreateMovieFile");
    if (ok)
        ok = Step(Av().avio_open(&r.format->pb, temp.c_str(), AVIO_FLAG_WRITE), "CreateMovieFile");
    if (ok) {
        r.stream = Av().avformat_new_stream(r.format, nullptr);
        r.codec = Av().avcodec_alloc_context3(encoder);
        ok = r.stream && r.codec;
        if (!ok) CheckError(kStepFailed, "NewMovieTrack");
    }
    if (ok) {
        // The encoder must know its size, time base and pixel format before avcodec_open2.
        r.codec->width = r.width;
        r.codec->height = r.height;
        // Frame times are given to the encoder in these ticks.
        r.codec->time_base = AVRational{1, kTimeScale};
        r.codec->framerate = AVRational{r.rate, 1};
        r.codec->gop_size = 1;
        // The Animation encoder gets packed RGB, Motion JPEG planar full-range YUV. The frame and
        // the scaler below take their format from here.
        r.codec->pix_fmt = animation ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUVJ420P;
        if (!animation) {
            // Normal spatial quality.
            r.codec->flags |= AV_CODEC_FLAG_QSCALE;
            // Holds the quantiser at 4 for the whole movie instead of aiming at a bit rate. The
            // field is in lambda units, hence the factor: 118 * 4 = 472.
            r.codec->global_quality = FF_QP2LAMBDA * 4;
        }
        // The stream's parameters are copied only after the encoder is open, since opening it may
        // add data that the file needs.
        ok = Step(Av().avcodec_open2(r.codec, encoder, nullptr), "NewTrackMedia") &&
             Step(Av().avcodec_parameters_from_context(r.stream->codecpar, r.codec),
                  "NewTrackMedia");
    }
    if (ok) {
        // Only a request: avformat_write_header may choose another base, which is why Encode
        // rescales.
        r.stream->time_base = AVRational{1, kTimeScale};
        // Must follow avcodec_parameters_from_context, which would overwrite the tag with the
        // codec's own.
        r.stream->codecpar->codec_tag =
            animation ? MKTAG('r', 'l', 'e', ' ') : MKTAG('m', 'j', 'p', 'a');
        r.frame = Av().av_frame_alloc();
        ok = r.frame != nullptr;
        if (ok) {
            // av_frame_get_buffer works out the size of its buffers from these three fields, so
            // they come first.
            r.frame->format = r.codec->pix_fmt;
            r.frame->width = r.width;
            r.frame->height = r.height;
            ok = Step(Av().av_frame_get_buffer(r.frame, 0), "NewGWorld");
        }
        // Source and target have the same size, so this only converts pixels, and the cheapest
        // filter is enough. BGRA is how Cairo's ARGB words lie in memory on a little-endian
        // machine.
        r.scale = ok ? Av().sws_getContext(r.width, r.height, AV_PIX_FMT_BGRA, r.width, r.height,
                                           r.codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr)
                     : nullptr;
        if (ok && !r.scale) {
            CheckError(kStepFailed, "NewGWorld");
            ok = false;
        }
    }
    if (ok) {
        // The three texts, the description before the data and the media's time scale.
        Av().av_dict_set(&r.format->metadata, "comment",
                         description.empty() ? "Created by Quillmark"
                                             : SYS_MacRomanToUTF8(description).c_str(),
                         0);
        // The user and the organisation of the preferences, held in the system's 8-bit
        // characters; the movie's texts are UTF-8.
        std::string user, organisation;
        if (SYS_PrefsUser(&user, &organisation)) {
            user = SYS_MacRomanToUTF8(user);
            organisation = SYS_MacRomanToUTF8(organisation);
            Av().av_dict_set(&r.format->metadata, "title", user.c_str(), 0);
            Av().av_dict_set(&r.format->metadata, "copyright",
                             ("Copyright \xC2\xA9 2000 " + user + "/" + organisation).c_str(), 0);
        }
        if (!copyright.empty())
            Av().av_dict_set(&r.format->metadata, "copyright",
                             SYS_MacRomanToUTF8(copyright).c_str(), 0);
        AVDictionary* options = nullptr;
        // Has the index moved in front of the picture data when the trailer is written, so that a
        // player can start before it has the whole file.
        Av().av_dict_set(&options, "movflags", "faststart", 0);
        // Asks for a track that counts in the same 600 ticks a second as the encoder.
        Av().av_dict_set_int(&options, "video_track_timescale", kTimeScale, 0);
        // All metadata must be set by now, as this call sets up the file. It takes the options it
        // knows out of the dictionary and leaves the others, so the dictionary is freed whatever
        // the result.
        ok = Step(Av().avformat_write_header(r.format, &options), "CreateMovieFile");
        Av().av_dict_free(&options);
    }
    // One exit for failures at all stages; Discard copes with whatever part has been built.
    if (!ok) {
        r.Discard();
        return 0;
    }
    // Set last, so the functions that add frames never see a half-built recording.
    r.active = true;
    return 1;
}

// Draws one frame with Cairo, converts it to the encoder's pixels and encodes it. Kind 3 records
// the screen, other kinds the content of the current window. Returns 0 when nothing is recording
// or an earlier frame has failed.
short QTMOV_AddMovieFrame(unsigned kind) {
    Recording& r = R();
    if (!r.active || r.failed) return 0;
    // The frame in Cairo's ARGB words, white where nothing is copied.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (kind == 3) {
        std::vector<uint32_t> screen;
        int sw = 0, sh = 0;
        WM_Flush();
        if (WM_ScreenPixels(&screen, &sw, &sh) && sw > 0 && sh > 0) {
            // Cairo reads the vector's memory in place, so the vector has to outlive the painting.
            cairo_surface_t* s =
                cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(screen.data()),
                                                    CAIRO_FORMAT_RGB24, sw, sh, sw * 4);
            // The screen is copied unscaled from its top-left corner: a larger one is cut off at
            // the frame's edges, a smaller one leaves white.
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_surface_destroy(s);
        }
        // A screen frame shows the pointer where it is on the screen.
        const Point last = SYS_LastEventPosition();
        // A negative position draws no pointer. Taking off the hot spot puts the pointer's active
        // pixel, not the corner of its image, on the position.
        if (last.h >= 0 && last.v >= 0)
            SYS_PaintPointer(cr, last.h - kPointerHotSpotH, last.v - kPointerHotSpotV);
    } else {
        const SysAppStateRefs* st = SYS_AppState();
        WindowRef w =
            st && st->curWindow && *st->curWindow >= 0 ? SYS_WindowOfId(*st->curWindow) : nullptr;
        // Without a current window the frame stays white but is still added, so the movie keeps
        // its timing.
        if (w && w->surface) {
            const int cw = SYS_RectWidth(w->content), ch = SYS_RectHeight(w->content);
            const SysFrameInsets in =
                SYS_FrameInsetsOf(w->style, static_cast<short>(cw), static_cast<short>(ch));
            if (cw > 0 && ch > 0) {
                // Each axis is scaled by itself to fill the frame: content of 400 by 300 in a
                // frame of 800 by 300 is stretched by 2 across and 1 down.
                cairo_scale(cr, static_cast<double>(r.width) / cw,
                            static_cast<double>(r.height) / ch);
                // The window's surface includes its border and title, so it is shifted by the
                // insets to bring the content's corner to 0, 0.
                cairo_set_source_surface(cr, w->surface, -in.left, -in.top);
                cairo_paint(cr);
                // The pointer, in the window's coordinates, scaled with the frame.
                const Point last = SYS_LastEventPosition();
                // Subtracting the content's corner turns screen into window coordinates, and the
                // scale still in force does the rest. With the content at 100 and a factor of 2, a
                // pointer at 120 lands at 40 in the frame, before the hot spot.
                if (last.h >= 0 && last.v >= 0)
                    SYS_PaintPointer(cr, last.h - w->content.left - kPointerHotSpotH,
                                     last.v - w->content.top - kPointerHotSpotV);
            }
        }
    }
    cairo_destroy(cr);
    // Completes pending drawing, so that the pixels read directly below are current.
    cairo_surface_flush(image);
    const uint8_t* src[1] = {cairo_image_surface_get_data(image)};
    const int stride[1] = {cairo_image_surface_get_stride(image)};
    // The encoder may still hold the buffers of the previous frame; in that case this gives the
    // frame its own copy, and writing cannot change a picture already sent.
    bool ok = Step(Av().av_frame_make_writable(r.frame), "CompressImage");
    if (ok) Av().sws_scale(r.scale, src, stride, 0, r.height, r.frame->data, r.frame->linesize);
    cairo_surface_destroy(image);
    if (ok) {
        // The time in ticks of 1/600 second: at 30 frames a second the frame with the count 3 gets
        // 3 * 20 = 60, a tenth of a second.
        r.frame->pts = r.frames * (kTimeScale / r.rate);
        ok = Encode(r, r.frame);
    }
    if (ok) {
        // Only encoded frames count, so the times have no gaps.
        ++r.frames;
    } else {
        r.failed = true;
    }
    return ok ? 1 : 0;
}

// Adds a finished picture as the next frame: rows from the top, three bytes (red, green, blue) a
// pixel, with no padding between rows. It is stretched to the movie's size. Unusable arguments
// return 0 without marking the recording as failed.
short QTMOV_AddMovieImage(const unsigned char* rows, long width, long height) {
    Recording& r = R();
    if (!r.active || r.failed || !rows || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384)
        return 0;
    // The image as Cairo's words, then scaled into the frame as the window's content is.
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height));
    // Cairo reports a failed creation through the status and not with a null pointer. The
    // recording is left usable, as nothing has been encoded.
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return 0;
    }
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    // Cairo chooses the length of its rows, so they are addressed by this stride, while the input
    // rows are exactly width * 3 bytes apart.
    const int pstride = cairo_image_surface_get_stride(picture);
    for (long y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(pstride));
        const unsigned char* in = rows + size_t(y) * size_t(width) * 3;
        // Packs the bytes into one word with the top byte full: red 255, green 128, blue 0 becomes
        // 0xFFFF8000.
        for (long x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    }
    // Tells Cairo that the pixels were changed behind its back; without it a cached older state
    // could be painted.
    cairo_surface_mark_dirty(picture);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, static_cast<double>(r.width) / double(width),
                static_cast<double>(r.height) / double(height));
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    cairo_surface_flush(image);
    const uint8_t* src[1] = {cairo_image_surface_get_data(image)};
    const int stride[1] = {cairo_image_surface_get_stride(image)};
    bool ok = Step(Av().av_frame_make_writable(r.frame), "CompressImage");
    if (ok) Av().sws_scale(r.scale, src, stride, 0, r.height, r.frame->data, r.frame->linesize);
    cairo_surface_destroy(image);
    if (ok) {
        // Uses the same counter as QTMOV_AddMovieFrame, so both kinds of frames can follow each
        // other in one movie.
        r.frame->pts = r.frames * (kTimeScale / r.rate);
        ok = Encode(r, r.frame);
    }
    if (ok)
        ++r.frames;
    else
        r.failed = true;
    return ok ? 1 : 0;
}

// Finishes the recording in a fixed order: flush the encoder, write the trailer, close the output,
// put the file in place. Returns 1 only when all of it worked; otherwise the recording is
// discarded.
short QTMOV_EndMovie() {
    Recording& r = R();
    if (!r.active) return 0;
    // A movie without frames, or with a failed one, skips the steps below and is never committed.
    bool ok = !r.failed && r.frames > 0;
    // Writes the packets the encoder still holds; they have to be in the file before the trailer,
    // which indexes them.
    if (ok) ok = Encode(r, nullptr);
    if (ok) ok = Step(Av().av_write_trailer(r.format), "AddMovieResource");
    // Closes the output, so that all its data is written out before the file takes its final name.
    r.Release();
    if (ok && !r.file->Commit()) {
        CheckError(kStepFailed, "FlattenMovieData");
        ok = false;
    }
    // The FFmpeg objects are already gone; this drops the file object, whether it was committed or
    // not.
    r.Discard();
    return ok ? 1 : 0;
}

// Returns 0 when no movie is playing.
uint32_t QTMOV_MovieWindow() {
    return gMovieWindow;
}

// Plays the video track in a window of its own and returns only when that window is closed or the
// events run out. It runs its own event loop meanwhile, so the program's other windows are still
// repainted.
void QTMOV_PlayMovie(FileNameSpec& spec) {
    if (!AvReady(true)) return;
    QuietLibraries();
    char full[2 * kFileNameSpecText] = {};
    std::error_code gone;
    // The overload with an error code answers false for a path it cannot examine, instead of
    // throwing.
    if (!spec.name[0] || !spec.FullName(full, sizeof full) ||
        !std::filesystem::is_regular_file(full, gone)) {
        CheckError(kStepFailed, "FSMakeFSSpec");
        return;
    }
    AVFormatContext* format = nullptr;
    // On failure the call frees the context itself, so there is nothing to close here.
    if (Av().avformat_open_input(&format, full, nullptr, nullptr) < 0) {
        CheckError(-2048, "OpenMovieFile");
        return;
    }
    AVCodecContext* codec = nullptr;
    const AVCodec* decoder = nullptr;
    int index = -1;
    if (Av().avformat_find_stream_info(format, nullptr) >= 0)
        index = Av().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index >= 0 && decoder) {
        codec = Av().avcodec_alloc_context3(decoder);
        // Freeing also sets `codec` to null, so the single test below covers a missing stream, a
        // missing decoder and one that would not open.
        if (!codec ||
            Av().avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0 ||
            Av().avcodec_open2(codec, decoder, nullptr) < 0)
            Av().avcodec_free_context(&codec);
    }
    const int w = codec ? codec->width : 0, h = codec ? codec->height : 0;
    // The limit of 8192 also keeps the window's edges within a short: 50 + 8192 = 8242.
    if (!codec || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        CheckError(-2054, "NewMovieFromFile");
        Av().avcodec_free_context(&codec);
        Av().avformat_close_input(&format);
        return;
    }
    SysWindow* window =
        WM_NewWindow(SYS_MakeRect(50, 50, static_cast<short>(50 + w), static_cast<short>(50 + h)),
                     4, false, true, true, nullptr, kRefConNone);
    if (!window) {
        Av().avcodec_free_context(&codec);
        Av().avformat_close_input(&format);
        return;
    }
    WM_SetTitle(window, "Movie");
    SwsContext* scale = nullptr;
    AVPacket* packet = Av().av_packet_alloc();
    AVFrame* frame = Av().av_frame_alloc();
    // Holds the latest decoded frame for as long as the window is open, so an update event can
    // repaint it without decoding.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    bool shown = false, ended = false;
    const auto show = [&] {
        if (cairo_t* cr = WM_BeginDraw(window)) {
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            WM_EndDraw(window, cr);
        }
    };
    // The next frame of the movie into the picture; false at the end or on damaged data.
    const auto next = [&]() -> bool {
        while (!ended) {
            // Asks the decoder first and feeds it only when it wants more, because one packet may
            // yield no frame or several.
            const int got = Av().avcodec_receive_frame(codec, frame);
            if (got == 0) {
                // Reuses the scaler while size and format stay the same and replaces it when they
                // change in the middle of the movie. The target remains the window's size.
                scale = Av().sws_getCachedContext(
                    scale, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                    w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (!scale) return false;
                cairo_surface_flush(picture);
                uint8_t* dst[1] = {cairo_image_surface_get_data(picture)};
                const int stride[1] = {cairo_image_surface_get_stride(picture)};
                Av().sws_scale(scale, frame->data, frame->linesize, 0, frame->height, dst, stride);
                cairo_surface_mark_dirty(picture);
                return true;
            }
            // The end of the movie and a decoding error are treated alike: `ended` stays set, and
            // later calls return false at once.
            if (got != AVERROR(EAGAIN)) {
                ended = true;
                break;
            }
            const int read = Av().av_read_frame(format, packet);
            if (read < 0) {
                // An empty packet makes the decoder hand out the frames it held back; the loop
                // then collects them until it reports the end.
                Av().avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of other streams, such as sound, are skipped.
            if (packet->stream_index == index && Av().avcodec_send_packet(codec, packet) < 0)
                ended = true;
            // Each read hands over a new reference, so it is released whether or not the packet
            // was used.
            Av().av_packet_unref(packet);
        }
        return false;
    };
    // The window is shown only once the first frame is decoded, so a movie that cannot be decoded
    // gives an alert and no empty window.
    if (next()) {
        WM_ShowWindow(window);
        WM_SelectWindow(window);
        show();
        shown = true;
    } else {
        CheckError(-2010, "NewMovieFromFile");
    }
    gMovieWindow = shown ? window->handle : 0;
    const AVRational base = format->streams[index]->time_base;
    // The first frame's duration serves for the whole movie: 60 ticks of 1/600 second are 0.1
    // seconds, which is also the fallback when the file gives none.
    const double frameSeconds = frame->pkt_duration > 0 ? frame->pkt_duration * av_q2d(base) : 0.1;
    // The clock is counted at 60 ticks a second, so 0.1 seconds is 6 ticks.
    unsigned due = SYS_Timer(nullptr) + static_cast<unsigned>(frameSeconds * 60);
    while (shown) {
        SysEventSource* source = SYS_EventSource();
        // Without this the loop could not end once no more events can arrive to close the window.
        if (!source || source->Exhausted()) break;
        EventRecord e;
        SYS_GetEvent(&e);
        if (e.what == kEvtMouseDown) {
            SysWindow* under = nullptr;
            // Only a press in this window's own close box ends the playing; other presses do
            // nothing here.
            if (WM_FindWindow(e.where, &under) == kPartGoAway && under == window) break;
        } else if (e.what == kEvtUpdate) {
            // The movie's window is repainted from the kept picture; updates of other windows go
            // to the program's usual handler.
            if (WM_FromHandle(e.message) == window) {
                WM_BeginUpdate(window);
                show();
                WM_EndUpdate(window);
            } else {
                HandleUpdateEvent(e, -1);
            }
        }
        // After the last frame the picture stays up until the window is closed.
        if (!ended && SYS_Timer(nullptr) >= due) {
            if (next()) show();
            // Counted from now and not from the previous due time, so a delay slows the movie down
            // instead of making it rush or skip frames.
            due = SYS_Timer(nullptr) + static_cast<unsigned>(frameSeconds * 60);
        }
    }
    // Cleared before the window is disposed of, so the handle never names a window that is gone.
    gMovieWindow = 0;
    cairo_surface_destroy(picture);
    Av().av_frame_free(&frame);
    Av().av_packet_free(&packet);
    if (scale) Av().sws_freeContext(scale);
    Av().avcodec_free_context(&codec);
    Av().avformat_close_input(&format);
    WM_DisposeWindow(window);
}
