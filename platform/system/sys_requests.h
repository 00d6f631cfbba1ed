#pragma once
// The four requests the desktop sends the program (open application, open documents, print
// documents, quit): made from the command line, SIGTERM and the screen's close, handed out by
// the event poll as high-level events, and answered here.

#include "platform/system/sys_types.h"

#include <string>
#include <vector>

inline constexpr uint32_t kAEOpenApplication = 0x6F617070; // 'oapp'
inline constexpr uint32_t kAEOpenDocuments = 0x6F646F63;   // 'odoc'
inline constexpr uint32_t kAEPrintDocuments = 0x70646F63;  // 'pdoc'

// 1 once an open-application request has arrived; a print request without it quits after its
// documents.
inline short gOApped = 0;

// Start-up: the program's arguments become the first requests ("--print FILE..." prints, other
// files open, none opens the application), and SIGTERM is turned into a quit request. Paths are
// made absolute; a path a file record cannot hold is refused with a message in the log.
void SYS_SetLaunchArguments(int argc, const char* const* argv);
// Queues a request with its documents (absolute paths), as a drop on the screen does.
void SYS_PostRequest(uint32_t kind, const std::vector<std::string>& documents = {});
// Takes the next waiting request as a high-level event (a quit asked by SIGTERM first); false
// when none waits. The event poll calls it when no modal dialog is up.
bool SYS_TakeRequestEvent(EventRecord* e);
// Forgets waiting requests and the SIGTERM flag; gOApped becomes 0 (tests).
void SYS_ResetRequests();
// What SIGTERM's handler does (the flag the poll reads).
void SYS_NoteQuitSignal();
// Whether SIGTERM asked for a quit that the poll has not handed out yet (a modal dialog is up).
bool SYS_QuitSignalPending();
// Whether a quit request that SIGTERM made has been handed out: nobody is there to answer
// questions, and unsaved work is kept as backups.
bool SYS_QuitBySignal();

// Opens one document file (the file commands install it): 0 done, else an error.
using SysDocumentOpener = short (*)(const char* path, short mode);
void SYS_SetDocumentOpener(SysDocumentOpener opener);

// The handlers; the installation makes nothing else (the requests come from the poll).
void InitAEVTStuff();
// Answers a high-level event: the request's handler runs; 0.
short DoHighLevelEvent(EventRecord* e);
