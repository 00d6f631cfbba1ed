#pragma once
// Work a session did not close: every backup written of a drawing (the automatic ones and those
// a quit by SIGTERM keeps) is noted in "Unclosed.ini" of the user's settings folder under the
// process and the window that wrote it. Closing the drawing or saving it takes the note away, so
// the notes found at the next start are drawings a crash or a kill cut short; each is offered back
// once.

#include <string>

// The name of the notes file in the user's settings folder ("Environ/").
inline constexpr const char* kUnclosedNotes = "Unclosed.ini";

// A backup of the drawing in the window, shown to the user as shown, was written at copy (a
// full path) now.
void FILE_NoteBackup(short windowId, const std::string& shown, const std::string& copy);
// The drawing of the window was closed or saved: its note goes (unless notes are kept).
void FILE_ForgetBackup(short windowId);
// While set, closing a drawing asks nothing and keeps its note: the quit SIGTERM asks for closes
// the drawings once their backups are written, and those are offered at the next start.
void FILE_KeepBackupNotes(bool keep);
bool FILE_KeepingBackupNotes();

// The question for one drawing: "Quillmark did not close normally. Open the copy of "<shown>"
// saved at <HH:MM>?" (local time).
std::string FILE_UnclosedQuestion(const std::string& shown, long long savedAt);

// Start-up: for each drawing an earlier session left unclosed, newest first, asks whether to open
// the newest backup of it; Yes opens that copy in a window of its own as an untitled, changed
// drawing (its file and the recent-files list are left alone). Either answer takes the note away.
// Notes of a session that still runs are left; notes whose copy is gone go silently. The number
// of copies opened.
int FILE_OfferUnclosedBackups();
