#pragma once
// Journal movies: the drawing window or the screen recorded into a movie at a fixed frame rate
// while the user works or a journal plays, one frame per tick of the frame timer, and movie
// files played from the journal menu.

#include "platform/system/sys_timer.h"

// The frame timer: when due it adds one frame of the record option and runs again.
class QTFrameTimer : public kvoTimer {
public:
    QTFrameTimer() : kvoTimer(nullptr, 0) {}
    void Trigger(unsigned reason) override;
};

// The frame timer's period for a rate: 60 ticks divided by the frames a second, rounded; rates
// below 1 take 1. Every rate gets a period of its own, so that a movie plays back as fast as it
// was recorded (a whole number of tenths would take one frame a second above 10).
unsigned JOURN_MovieFramePeriod(long fps);
// The movie options dialog, which the shell installs at start-up: fills the record option (1
// the drawing window with its frame, 2 its content, 3 the screen); 1 confirmed, 0 cancelled.
// Without one, starting a movie is cancelled.
using JOURN_MovieOptionsProc = short (*)(short* recordOption);
void JOURN_SetMovieOptionsProc(JOURN_MovieOptionsProc proc);
// Asks for the movie options and starts recording; 1 recording.
short JOURN_QTStart();
// Stops recording and writes the movie; 1 written.
short JOURN_QTStop();
// Asks for a movie file and plays it.
void JOURN_QTPlay();
// Plays the movie file in the folder (ending in '/') with the current window suspended.
void PlayOneMovie(const char* name, const char* folder);
// The frames recorded since the start, the option recorded, the frame timer (null until the
// first start) and the frames a second.
long JOURN_MovieFrames();
short JOURN_MovieRecordOption();
QTFrameTimer* JOURN_FrameTimer();
short JOURN_MovieFps();
// Makes the frame timer (start-up; a movie started without it makes it then) and drops it
// again, stopping a recording (shut-down and tests).
void JOURN_Init();
void JOURN_Cleanup();
