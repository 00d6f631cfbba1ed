// The desktop's requests: the command line and SIGTERM turned into queued requests, handed out
// by the poll, and their handlers.

#include "platform/system/sys_requests.h"

#include "foundation/applog/msglog.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_launch.h"

#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>

namespace {

struct Request {
    uint32_t kind = 0;
    std::vector<std::string> documents;
};

std::deque<Request>& Waiting() {
    static std::deque<Request> requests;
    return requests;
}

// The requests handed out and not yet answered, by their event's message.
std::deque<Request>& Delivered() {
    static std::deque<Request> requests;
    return requests;
}

volatile std::sig_atomic_t g_quitSignal = 0;
// The quit handed out last came from SIGTERM.
bool g_quitBySignal = false;
SysDocumentOpener g_opener = nullptr;

void OnTerm(int) {
    g_quitSignal = 1;
    // An idle poll waiting for input takes the request now.
    SYS_WakeEventWait();
}

// An absolute path a file record can hold (folder with its '/' and name each within it), or
// empty with a message in the log.
std::string Document(const char* arg) {
    std::error_code ec;
    const std::string full = std::filesystem::absolute(arg, ec).lexically_normal().string();
    const size_t slash = full.rfind('/');
    if (ec || slash == std::string::npos || slash + 1 >= full.size() ||
        slash + 1 >= kFileNameSpecText || full.size() - slash - 1 >= kFileNameSpecText) {
        MSGLOG_AddWarningMsg((std::string("Cannot open ") + arg + ": the path is too long").c_str(),
                             __FILE__, __LINE__);
        return std::string();
    }
    return full;
}

void Quit() {
    Quitting = 1;
    NewOption = 1;
    if (const SysAppStateRefs* state = SYS_AppState()) *state->closeRequest = 2;
}

void OpenAll(const Request& r) {
    for (const std::string& path : r.documents)
        if (g_opener) g_opener(path.c_str(), r.kind == kAEPrintDocuments ? 2 : 1);
}

} // namespace

void SYS_SetLaunchArguments(int argc, const char* const* argv) {
    std::vector<std::string> open, print;
    bool printing = false;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--print") == 0) {
            printing = true;
            continue;
        }
        const std::string doc = Document(argv[i]);
        if (!doc.empty()) (printing ? print : open).push_back(doc);
    }
    if (!open.empty()) SYS_PostRequest(kAEOpenDocuments, open);
    if (!print.empty()) SYS_PostRequest(kAEPrintDocuments, print);
    // Started without documents (or with a print request and files to open too): the
    // application is opened, so a print request does not end the session.
    if (open.empty() && print.empty()) SYS_PostRequest(kAEOpenApplication);
    struct sigaction action {};
    action.sa_handler = OnTerm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void SYS_PostRequest(uint32_t kind, const std::vector<std::string>& documents) {
    Waiting().push_back(Request{kind, documents});
}

void SYS_NoteQuitSignal() {
    g_quitSignal = 1;
}

bool SYS_TakeRequestEvent(EventRecord* e) {
    if (!e) return false;
    SYS_ReapChildren(); // the poll reaps the programs started that ended
    uint32_t kind = 0;
    if (g_quitSignal) {
        g_quitSignal = 0;
        g_quitBySignal = true;
        kind = kAEQuit;
    } else if (!Waiting().empty()) {
        Delivered().push_back(Waiting().front());
        Waiting().pop_front();
        kind = Delivered().back().kind;
    } else {
        return false;
    }
    *e = EventRecord{};
    e->what = kEvtHighLevel;
    e->message = kind;
    return true;
}

void SYS_ResetRequests() {
    Waiting().clear();
    Delivered().clear();
    g_quitSignal = 0;
    g_quitBySignal = false;
    gOApped = 0;
}

bool SYS_QuitSignalPending() {
    return g_quitSignal != 0;
}

bool SYS_QuitBySignal() {
    return g_quitBySignal;
}

void SYS_SetDocumentOpener(SysDocumentOpener opener) {
    g_opener = opener;
}

void InitAEVTStuff() {}

short DoHighLevelEvent(EventRecord* e) {
    if (!e) return 0;
    // The documents travel with the request that was handed out for this event.
    Request r{e->message, {}};
    if (e->message == kAEOpenDocuments || e->message == kAEPrintDocuments) {
        for (auto it = Delivered().begin(); it != Delivered().end(); ++it)
            if (it->kind == e->message) {
                r = *it;
                Delivered().erase(it);
                break;
            }
    }
    switch (e->message) {
    case kAEOpenApplication:
        gOApped = 1;
        break;
    case kAEOpenDocuments:
        // Documents handed over at launch start the session as the application's opening does,
        // so that a later print request only opens its documents.
        gOApped = 1;
        OpenAll(r);
        break;
    case kAEPrintDocuments:
        OpenAll(r);
        if (!gOApped) Quit();
        break;
    case kAEQuit:
        Quit();
        break;
    default:
        break;
    }
    return 0;
}
