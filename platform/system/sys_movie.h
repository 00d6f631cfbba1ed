#pragma once
// Movies: the screen or the drawing window recorded frame by frame into a QuickTime movie file
// (one video track of the frame size, time scale 600, the movie description before the data,
// three texts), and a movie file played in a "Movie" window of its own. One recording at a
// time; the movie is built in a temporary file beside the chosen one and renamed at the end.

#include <cstdint>
#include <functional>
#include <string>

class FileNameSpec;

inline constexpr uint32_t kMovieCodecMotionJpegA = 0x6D6A7061; // 'mjpa'
inline constexpr uint32_t kMovieCodecAnimation = 0x57524157;   // 'WRAW', run-length RGB

// The compression settings; the defaults hold until the first start, the user's choices after.
struct SysMovieSettings {
    uint32_t codecType = kMovieCodecMotionJpegA;
    int32_t codec = 0;               // 0 any, -1 the fastest
    int32_t spatialQuality = 0x200;  // normal
    int32_t temporalQuality = 0x200; // normal
    short depth = 24;
    double frameRate = 10.0; // frames a second
    int32_t keyFrameRate = 100;
};
SysMovieSettings& QTMOV_Settings();
// Answers the compression dialog instead of the screen (tests): edits the settings, 1 accepted.
std::function<short(SysMovieSettings& settings)>& QTMOV_CompressionResponder();

// The compression dialog: the codec, the frames a second (1 to 600) and the key frame rate;
// 1 confirmed with the settings changed, 0 cancelled.
short QTMOV_CompressionDialog(SysMovieSettings& settings);
// Its items, for scripts.
inline constexpr short kMovieDlgCodec = 3; // drop-down: Motion JPEG A, Animation
inline constexpr short kMovieDlgRate = 4;
inline constexpr short kMovieDlgKeyFrames = 5;

// 1: movies can be written and played here.
short QTMOV_QuickTimeInstalled();
// The whole-number part of the settings' frame rate, at least 1.
short QTMOV_FramesPerSec();
// Asks for the file (the save dialog of movies) and the compression, and starts recording frames
// of width x height; kind 2 (the journal's recordings) takes the run-length codec. 1 recording.
short QTMOV_BeginMovie(long width, long height, long fps, unsigned kind);
// The description and copyright of the next movie begun (system 8-bit characters), in place of
// the platform's own ("Created by Quillmark" and the preferences' user); an empty text keeps the
// platform's. Taken by that one movie only.
void QTMOV_SetMovieTexts(const std::string& description, const std::string& copyright);
// Appends one frame: kind 3 the screen's (0, 0, width, height), any other the current drawing
// window's content scaled to the frame. 1 added.
short QTMOV_AddMovieFrame(unsigned kind);
// Appends one frame from an image of width x height pixels, three bytes (red, green, blue) a
// pixel, row 0 the top row, scaled to the frame. 1 added.
short QTMOV_AddMovieImage(const unsigned char* rows, long width, long height);
// Finishes the movie and gives it the chosen name; 1 written, 0 on any failure (the temporary
// file is then removed and an existing file of the name stays as it was).
short QTMOV_EndMovie();
// Whether a recording is in progress.
bool QTMOV_Recording();
// Plays the movie file in a window titled "Movie" until its close box is clicked; a file that is
// no movie gives an alert.
void QTMOV_PlayMovie(FileNameSpec& spec);
// The "Movie" window while a movie plays (0 none), for scripts.
uint32_t QTMOV_MovieWindow();

// Reports a failed movie step: the table's text for a known code, else the label; nothing for 0.
void CheckError(short err, const char* label);
// The table's text of a code, null for none.
const char* QTMOV_ErrorText(short err);
