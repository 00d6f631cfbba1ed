#pragma once
// The application log: internal errors, warnings and progress notes of the whole system, written
// through the log library. A message logged with a source file and line is written inside a
// context named after the file's name and the line ("istring/line 205"), nested inside any
// context already open.

#include <string>

namespace Log {
class FileAppender;
}

// Category of the undo module's traces.
inline constexpr const char* MSGLOG_TRACE_UNDO = "Trace_Undo";

// Callers pass their source file path and line, or null and -1. A null msg logs nothing.
void MSGLOG_AddInfoMsg(const char* msg, const char* file, int line);
void MSGLOG_AddWarningMsg(const char* msg, const char* file, int line);
void MSGLOG_AddErrorMsg(const char* msg, const char* file, int line);
// At level Trace, with the category as the first part of the context name.
void MSGLOG_AddTrace(const char* category, const char* msg, const char* file, int line);
// Debug messages are not recorded.
inline void MSGLOG_AddDebugMsg(const char*, const char*, int) {}

// Opens the application log at path (start-up): a file appender with the threshold Info and the
// standard layout, added to the log manager, which writes "Session started." into it. Returns
// 1 when the log is open; 0 when the file cannot be opened or a log is already open, with the
// reason in *reason (when given) so the shell can say why it cannot start.
short MSGLOG_OpenAppLog(const std::string& path, std::string* reason);
// The application log's file appender (owned by the log manager); null before it was opened.
Log::FileAppender* MSGLOG_AppLogAppender();

// The separate import log (one open at a time).
// Opens a log on path; 0 when one is open already or the file cannot be opened (both logged as
// errors), else 1.
short LOGGER_StartLog(const std::string& path);
// Writes text into the open log; 1, or 0 when no log is open.
char LOGGER_AddMessage(const std::string& text);
// Whether the open log has received a message; 0 when no log is open.
char LOGGER_HasLogMessages();
// Closes and deletes the open log; 1, or 0 when none is open.
short LOGGER_EndLog();
