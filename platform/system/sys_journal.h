#pragma once
// The event journal: what the user does written to a text file as it happens, and such a file
// played back as the event source at the event fetch, with its directives (delays, nested
// journals, notes) carried out on the way.

#include "platform/system/sys_types.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// One journal record; all zero when made.
struct JournEventClass {
    int32_t reserved = 0;
    int32_t kind = 0; // a record kind below, or a raw event kind
    int32_t data = 0; // the message; an update's window id; a menu pick
    int32_t when = 0;
    int32_t x = 0, y = 0;
    int32_t modifiers = 0;
    unsigned char key = 0; // the character of a key record written by SYS_KeyHit
};

inline constexpr int32_t kJournUpdate = 22221;
inline constexpr int32_t kJournKeyDown = 22222;
inline constexpr int32_t kJournKeyUp = 22223;
inline constexpr int32_t kJournMouseDown = 22224;
inline constexpr int32_t kJournMouseUp = 22225;
inline constexpr int32_t kJournMenuPick = 22226;
inline constexpr int32_t kJournStillDown = 22227;
inline constexpr int32_t kJournNoKey = 22229;

// The line a record is written as, with its line end.
std::string JOURN_FormatLine(const JournEventClass& e);
// Reads an event line (seven numbers, no eighth; the comment is ignored); false for anything
// else.
bool JOURN_ParseLine(const char* line, JournEventClass* e);
// An event as a record and back.
JournEventClass EventToJourn(const EventRecord* e);
EventRecord JournToEvent(const JournEventClass& e);

// 1 while recording (the argument is not used) / while playing back.
short JOURN_RecordEvents(short ignored = 0);
short JOURN_RecallEvents();

// Starts recording into the file at path: the records go to a temporary file beside it that
// replaces the file at JOURN_Stop, so a good journal is never cut short. 1 started.
short JOURN_StartRecording(const char* path);
// Asks for the file with the save dialog and starts recording; 1 started.
short JOURN_Start();
// Plays a journal back: folder (ending in '/') and name; relative names in LOADJOURN come from
// the folder. 1 when playback started.
short PlayOneFile(const char* name, const char* folder);
// Asks for a journal with the open dialog and plays it.
short JOURN_Play();
// Ends recording (the file takes its place) or playback (with the completion alert).
void JOURN_Stop();
// Writes a record unless it repeats the previous one in everything but its time; 1. A failed
// write stops the recording with a message and keeps the old file.
short JOURN_SaveOneEvent(JournEventClass& e);
// The next event line of the playback, directives carried out on the way; 1 with e filled, 0
// when there is none (the playback, or the nested file, ended).
short JOURN_GetNextEvent(JournEventClass& e);
// While recording, write "NODELAY" and "RESTOREDELAY" around a pointer track; 1.
short JOURN_SetNoDelay();
short JOURN_RestoreDelay();
// The value of the next journal record when it has the kind (consumed); false when not.
bool JOURN_TakeEventValue(short kind, long* value);
// The next journal record when its kind is one of kinds (consumed); false when not.
bool JOURN_TakeRecord(std::initializer_list<int32_t> kinds, JournEventClass* out);
// Saves a record of the kind with a 32-bit value (a menu pick).
void JOURN_SaveEventValue(short kind, long value);
// The records written or replayed since the start.
long JOURN_RecordCount();
// The journal's note window (0 when none is open).
uint32_t JOURN_NoteWindow();
// The replay delay in ticks.
long JOURN_DelayTicks();
// The delay the next playbacks start with: 1 tick, or 0 for a fast replay.
void JOURN_SetStartDelay(long ticks);

// What the layers above do for directives about the drawing; unset entries are skipped.
struct SysJournalHooks {
    void (*prepare)() = nullptr;                     // back to the journal's starting state
    bool (*hasDrawingData)() = nullptr;              // the current drawing has entities
    void (*clearDrawing)() = nullptr;                // free the entities and the undo list
    void (*loadDrawing)(const char* path) = nullptr; // LOADPW
    void (*defaultStart)() = nullptr;                // DEFAULTSTART
    void (*repaint)() = nullptr;                     // REPAINT
    void (*note)(short x, short y, const char* text) = nullptr; // NOTE
};
SysJournalHooks& SYS_JournalHooks();
