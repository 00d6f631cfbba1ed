#include "foundation/kernel/occ_read_apart.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <BinXCAFDrivers.hxx>
#include <PCDM_ReaderStatus.hxx>
#include <PCDM_StoreStatus.hxx>
#include <XCAFApp_Application.hxx>

#include "foundation/kernel/bracket.h"

namespace kernel {

namespace {

// What the child hands back, before the failure's text and the saved document.
struct Record {
    int32_t err;
    uint32_t detail_size;
    uint64_t document_size;
};

Handle(XCAFApp_Application) application() {
    static const Handle(XCAFApp_Application) app = [] {
        Handle(XCAFApp_Application) a = XCAFApp_Application::GetApplication();
        BinXCAFDrivers::DefineFormat(a);
        return a;
    }();
    return app;
}

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The child: reads, hands back the document or the failure, and ends without running anything
// of the program's (no exit handlers, no flushing of the parent's buffers, no display).
[[noreturn]] void child(int fd, const DocumentRead& read) {
    // A parent that goes first takes the child with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    outcome result;
    std::string document;
    try {
        InchDocument doc;
        read(doc.doc);
        std::ostringstream out(std::ios::binary);
        if (application()->SaveAs(doc.doc, out) != PCDM_SS_OK)
            fail(API_FAILED, "the document read could not be handed back");
        document = std::move(out).str();
    } catch (...) {
        result = api_bracket::caught();
        if (result.ok()) result = outcome(API_FAILED);
        document.clear();
    }
    const Record r{result.error_number(), static_cast<uint32_t>(result.detail().size()),
                   document.size()};
    const bool sent = write_all(fd, reinterpret_cast<const char*>(&r), sizeof r) &&
                      write_all(fd, result.detail().data(), result.detail().size()) &&
                      write_all(fd, document.data(), document.size());
    ::_exit(sent ? 0 : 1);
}

// Everything the child wrote until it closed its end, or false when the time ran out first.
bool read_until_closed(int fd, double seconds, std::string& got) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(seconds));
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        got.append(buffer, static_cast<size_t>(n));
    }
}

// The child until it is waited for; one still there when the parent unwinds is killed.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ < 0) return;
        stop();
        ended_well();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void stop() { ::kill(pid_, SIGKILL); }
    // Waits for it: true when it ended of itself with success. A process that reaps every
    // child itself leaves nothing to wait for; the child's whole record then speaks for it.
    bool ended_well() {
        int status = 0;
        pid_t w;
        do
            w = ::waitpid(pid_, &status, 0);
        while (w < 0 && errno == EINTR);
        pid_ = -1;
        if (w < 0) return errno == ECHILD;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_;
};

class Pipe {
public:
    Pipe() {
        if (::pipe2(fd_, O_CLOEXEC) != 0) fd_[0] = fd_[1] = -1;
    }
    ~Pipe() {
        close(0);
        close(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return fd_[0] >= 0; }
    int end(int i) const { return fd_[i]; }
    void close(int i) {
        if (fd_[i] >= 0) ::close(fd_[i]);
        fd_[i] = -1;
    }

private:
    int fd_[2];
};

} // namespace

void read_apart(const DocumentRead& read, double seconds, const char* failed, InchDocument& into) {
    const Handle(XCAFApp_Application) app = application();
    Pipe pipe;
    if (!pipe.ok()) fail(API_FAILED, failed);
    const pid_t pid = ::fork();
    if (pid < 0) fail(API_FAILED, failed);
    if (pid == 0) {
        pipe.close(0);
        child(pipe.end(1), read);
    }
    Child child_process(pid);
    pipe.close(1);
    std::string got;
    const bool closed = read_until_closed(pipe.end(0), seconds, got);
    if (!closed) child_process.stop();
    const bool well = child_process.ended_well();
    Record r{};
    if (!closed || !well || got.size() < sizeof r) fail(API_FAILED, failed);
    std::memcpy(&r, got.data(), sizeof r);
    if (got.size() - sizeof r != uint64_t{r.detail_size} + r.document_size)
        fail(API_FAILED, failed);
    if (r.err != 0) {
        const std::string detail = got.substr(sizeof r, r.detail_size);
        fail(r.err, detail.c_str());
    }
    got.erase(0, sizeof r + r.detail_size);
    std::istringstream in(std::move(got), std::ios::binary);
    Handle(TDocStd_Document) opened;
    if (app->Open(in, opened) != PCDM_RS_OK || opened.IsNull()) fail(API_FAILED, failed);
    if (!into.doc.IsNull() && into.doc->IsOpened()) app->Close(into.doc);
    into.doc = opened;
}

} // namespace kernel
