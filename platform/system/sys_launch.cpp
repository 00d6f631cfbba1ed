// Starting programs by argument vector through posix_spawn, reaping them, and the desktop opener
// for web addresses and documents.

#include "platform/system/sys_launch.h"

#include "foundation/ui/prompt.h"

#include "foundation/applog/msglog.h"
#include "foundation/system/sys_beep.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

// Passed to both spawn calls, so a started program inherits this program's environment.
extern char** environ;

namespace {

// Remembers the process ids it started and waits for those alone, so the exit status of a child
// started by other code is never taken from it.
class SystemLauncher : public SysLauncher {
public:
    long Spawn(const std::vector<std::string>& argv) override {
        if (argv.empty() || argv[0].empty()) return -1;
        // The pointers borrow the text of argv, which outlives the spawn call; the cast only meets
        // the signature, as posix_spawn does not change the strings.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // The argument array must end with a null pointer, which is how the spawn call finds its
        // end.
        args.push_back(nullptr);
        pid_t pid = -1;
        const int rc = argv[0].find('/') == std::string::npos
                           ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                           : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
        // The posix_spawn functions return the error number itself and need not set errno, so the
        // message is made from rc.
        if (rc != 0) {
            MSGLOG_AddWarningMsg(("Could not start " + argv[0] + ": " + std::strerror(rc)).c_str(),
                                 __FILE__, __LINE__);
            return -1;
        }
        m_children.push_back(pid);
        return pid;
    }
    // Reaps first, so a child that has just ended is already off the list when it is searched. An
    // id that this launcher did not start counts as not running.
    bool Running(long pid) override {
        Reap();
        return std::find(m_children.begin(), m_children.end(), static_cast<pid_t>(pid)) !=
               m_children.end();
    }
    // WNOHANG makes waitpid answer 0 for a child still running, which stays listed. ECHILD means
    // that its status was already collected elsewhere, so it is dropped too. The index advances
    // only past a kept entry: with children 10, 11 and 12, erasing 11 at index 1 moves 12 there,
    // and it is looked at next.
    void Reap() {
        for (size_t i = 0; i < m_children.size();) {
            int status = 0;
            const pid_t r = waitpid(m_children[i], &status, WNOHANG);
            if (r == m_children[i] || (r < 0 && errno == ECHILD))
                m_children.erase(m_children.begin() + static_cast<long>(i));
            else
                ++i;
        }
    }

private:
    std::vector<pid_t> m_children;
};

SystemLauncher& System() {
    static SystemLauncher launcher;
    return launcher;
}

// Returns the pointer by reference so that SYS_SetLauncher can write it; null stands for the
// system launcher.
SysLauncher*& Installed() {
    static SysLauncher* launcher = nullptr;
    return launcher;
}

bool StartsWith(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// An existing path, absolute, so that the opener never reads it as an option.
std::string Absolute(const char* path) {
    // With an error code the filesystem calls report failures here instead of throwing; every
    // failure ends as an empty string, which the callers take as nothing to open.
    std::error_code ec;
    if (!path || !*path || !std::filesystem::exists(path, ec)) return std::string();
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? std::string() : p.string();
}

} // namespace

SysLauncher* SYS_Launcher() {
    return Installed() ? Installed() : &System();
}

// Null brings the system launcher back. The object is not owned, so it must stay alive until
// another one is set.
void SYS_SetLauncher(SysLauncher* launcher) {
    Installed() = launcher;
}

// Goes to the system launcher even when another is installed, since only that one keeps the list
// of processes spawned here.
void SYS_ReapChildren() {
    System().Reap();
}

short SYS_OpenURL(const char* url) {
    if (!url) return -1;
    const std::string u = url;
    const bool scheme = (StartsWith(u, "http://") && u.size() > 7) ||
                        (StartsWith(u, "https://") && u.size() > 8) ||
                        (StartsWith(u, "mailto:") && u.size() > 7);
    const bool clean = std::none_of(u.begin(), u.end(), [](char c) {
        // Without the cast, a byte of UTF-8 text such as 0xC3 would be negative where char is
        // signed and would count as a control character.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!scheme || !clean) {
        MSGLOG_AddWarningMsg(("Refused to open the address " + u).c_str(), __FILE__, __LINE__);
        return -1;
    }
    // Nobody waits for an opener, so those that ended stay as zombies until a later launch
    // collects them here.
    SYS_ReapChildren();
    return SYS_Launcher()->Spawn({"xdg-open", u}) > 0 ? 0 : -1;
}

void SYS_FinderLaunch(const char* path) {
    const std::string full = Absolute(path);
    if (full.empty()) return;
    SYS_ReapChildren();
    SYS_Launcher()->Spawn({"xdg-open", full});
}

// Answers 1 even when the path does not exist and nothing was started.
short SYS_DisplayDataFile(const char* path) {
    SYS_FinderLaunch(path);
    return 1;
}

short SYS_DisplayCompiledHelpFile(const char*, short) {
    return 0;
}

// A quote toggles the state and is itself dropped, also inside a word: x"y z" becomes the one word
// xy z. There is no escape character, and a quote left open runs to the end of the text.
std::vector<std::string> SYS_SplitCommandLine(const char* args) {
    std::vector<std::string> words;
    if (!args) return words;
    std::string word;
    // any tells an empty quoted word from no word at all: "" yields an empty argument, while a run
    // of blanks yields none.
    bool quoted = false, any = false;
    for (const char* c = args; *c; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((*c == ' ' || *c == '\t') && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += *c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// The path is made absolute and therefore holds a '/', so PATH is not searched. The 1 tells that
// the process was started, not how it ended.
short SYS_LaunchExeFile(const char* path, const char* args, bool) {
    const std::string full = Absolute(path);
    if (full.empty()) return 0;
    SYS_ReapChildren();
    std::vector<std::string> argv{full};
    for (std::string& w : SYS_SplitCommandLine(args))
        argv.push_back(std::move(w));
    return SYS_Launcher()->Spawn(argv) > 0 ? 1 : 0;
}

std::string SYS_HelperFileName(short which) {
    if (which == 1) return "quillmark-helper";
    if (which == 5) return "quillmark-helper5";
    return std::string();
}

short SYS_LaunchApplication(short which, char*) {
    const std::string name = SYS_HelperFileName(which);
    char folder[1024] = {};
    SYS_QueryInstallFolder(folder, sizeof folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    // A number without a helper gives an empty name and takes the same way out as a failed start,
    // with the beeps.
    const long pid = name.empty() ? -1 : SYS_Launcher()->Spawn({path + name});
    if (pid <= 0) {
        SYS_Beep(1);
        SYS_Beep(1);
        return 0;
    }
    // Waits for the helper, looking only at key-downs so that other events stay queued;
    // Escape stops waiting (the helper goes on running).
    while (SYS_Launcher()->Running(pid)) {
        SysEventSource* source = SYS_EventSource();
        // With no event source, or one that has run dry, Escape could never arrive, so the wait
        // ends and the call still answers 1.
        if (!source || source->Exhausted()) break;
        EventRecord e;
        if (source->TakeKeyDown(&e)) {
            if ((e.message & 0xFF) == 27) return 1;
            // Other keys are swallowed; skipping the pause lets a queue of them drain at once, so
            // that an Escape behind them is found quickly.
            continue;
        }
        // The wait cursor turns while the helper works.
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(250)); // 15 ticks
    }
    return 1;
}
