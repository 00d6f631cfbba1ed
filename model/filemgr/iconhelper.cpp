#include "model/filemgr/iconhelper.h"

#include "model/filemgr/appfile.h"
#include "model/filemgr/appfolders.h"
#include "platform/system/sys_clock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr short kProgramFolder = 5;
const char kHelperName[] = "trelvane";
const char kParamsFile[] = "fileParams.tmp";
const char kWaitFile[] = "waitFile.tmp";
const char kSetPicture[] = "iconFile.bmp";
const char kGetPicture[] = "iconFile.tiff";
// Ticks between looks for the wait file.
constexpr long kLookTicks = 10;
// Looks between the wait file's appearance and the helper's end.
constexpr int kExitLooks = 60;

// The files of one exchange.
struct Exchange {
    std::string helper;
    std::string target;
    std::string picture;
    std::string params;
    std::string wait;
};

unsigned Now() {
    const FILE_IconHelperSetup& setup = FILE_IconHelper();
    return setup.ticks ? setup.ticks() : SYS_Timer(nullptr);
}

void Sleep(long ticks) {
    const FILE_IconHelperSetup& setup = FILE_IconHelper();
    if (setup.delay) {
        setup.delay(ticks);
    } else {
        SYS_Delay(ticks);
    }
}

bool IsProgram(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The protocol is line based: a text holding a line break would shift every line after it, and
// an empty text would leave its line out.
bool IsOneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

// True when nothing is left at path.
bool Remove(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Gathers the paths of an exchange; false when one is missing or cannot be passed on a line.
bool Prepare(const FileNameSpec& file, const char* pictureName, Exchange* exchange) {
    const FILE_IconHelperSetup& setup = FILE_IconHelper();
    exchange->helper =
        setup.helper.empty() ? FILE_BuildAppFile(kProgramFolder, kHelperName) : setup.helper;
    if (!IsProgram(exchange->helper)) return false;

    char full[2 * kFileNameSpecText];
    if (file.name[0] == '\0' || !file.FullName(full, sizeof full)) return false;
    exchange->target = full;
    exchange->picture = FILE_BuildTempFile(pictureName);
    exchange->params = FILE_BuildTempFile(kParamsFile);
    exchange->wait = FILE_BuildTempFile(kWaitFile);
    for (const std::string* text :
         {&exchange->target, &exchange->picture, &exchange->params, &exchange->wait})
        if (!IsOneLine(*text)) return false;
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += std::size_t(wrote);
    }
    return true;
}

// Writes the parameter file beside its final name and renames it there, so the helper never
// reads a half-written one.
bool WriteParams(const Exchange& exchange, const char* command) {
    const std::string text =
        exchange.target + "\n" + exchange.picture + "\n" + exchange.wait + "\n" + command + "\n";
    std::string temp = exchange.params + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temp = name.data();
    bool ok = WriteAll(fd, text);
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), exchange.params.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

// Whether the child has ended (also when it cannot be waited for any more); reaps it.
bool Ended(pid_t child) {
    int status = 0;
    pid_t result;
    do {
        result = waitpid(child, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

void Stop(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Starts the helper and waits for its wait file, looking every lookTicks; false when the helper
// cannot be started, ends without the wait file, or does not finish in time (it is stopped then,
// so that it cannot end a later exchange early).
bool RunHelper(const Exchange& exchange, long lookTicks) {
    if (!Remove(exchange.wait)) return false;

    char* const argv[] = {const_cast<char*>(exchange.helper.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, exchange.helper.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;

    const long timeout = std::max(0L, FILE_IconHelper().timeoutTicks);
    const unsigned start = Now();
    for (;;) {
        if (Exists(exchange.wait)) break;
        if (Ended(child)) return Exists(exchange.wait);
        const long waited = long(Now() - start);
        if (waited >= timeout) {
            Stop(child);
            return false;
        }
        Sleep(std::min(lookTicks, timeout - waited));
    }
    // The helper ends right after making the wait file.
    for (int look = 0; look < kExitLooks; ++look) {
        if (Ended(child)) return true;
        Sleep(1);
    }
    Stop(child);
    return true;
}

} // namespace

FILE_IconHelperSetup& FILE_IconHelper() {
    static FILE_IconHelperSetup setup;
    return setup;
}

bool FILE_SetFileIcon(const FileNameSpec& file, bool zoom, bool whiteBackground) {
    const FILE_IconHelperSetup& setup = FILE_IconHelper();
    Exchange exchange;
    if (!Prepare(file, kSetPicture, &exchange)) return false;
    // A picture left by an earlier exchange must not become this file's icon.
    if (!Remove(exchange.picture) || !setup.capture) return false;
    setup.capture(exchange.picture.c_str(), zoom, whiteBackground);
    if (!Exists(exchange.picture)) return false;

    return WriteParams(exchange, "SET_ICON") && RunHelper(exchange, kLookTicks);
}

bool FILE_ReadFileIcon(const FileNameSpec& file, std::string& picturePath) {
    Exchange exchange;
    if (!Prepare(file, kGetPicture, &exchange)) return false;
    if (!Remove(exchange.picture)) return false;
    if (!WriteParams(exchange, "GET_ICON") || !RunHelper(exchange, kLookTicks)) return false;
    // The helper reports no failure of its own: an icon it could not read leaves no picture.
    if (!Exists(exchange.picture)) return false;
    picturePath = exchange.picture;
    return true;
}
