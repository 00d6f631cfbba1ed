#pragma once
// The clicks' clock, which double and triple clicks are counted by. An event's `when` is when
// the program took it from its queue, which a busy program does late: quick clicks read after a
// pause would count as single ones. Where the display times a press itself (X does), the presses
// keep the display's intervals between them here; elsewhere their time is their `when`.

#include "platform/system/sys_types.h"

// An event source hands out a press that the display saw at displayMs (its own milliseconds).
void SYS_PressMadeAt(const EventRecord& press, uint32_t displayMs);
// The press's time in ticks on the clicks' clock: for one of the last presses handed out with the
// display's time, the time of the timed press before it plus the display's interval between them
// (rounded up, so that two presses are never one instant; after a long pause, its `when` again),
// else its `when`.
uint32_t SYS_PressTicks(const EventRecord& press);
// A press that a loop took from the source itself, not through the fetch, becomes the last press
// the clicks in a row are counted from (SYS_LastPressTicks).
void SYS_NotePress(const EventRecord& press);
// Forgets the presses' display times (SYS_ResetEventState).
void SYS_ForgetPressTimes();
