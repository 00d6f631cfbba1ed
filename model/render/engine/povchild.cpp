// The child is made with fork and started with exec; between them it runs only system calls on
// what the parent prepared, as a child of a threaded process must.
#include "model/render/engine/povchild.h"

#include "model/render/engine/confine.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What the child reports on the close-on-exec pipe when a step before its program fails.
enum Step : int { kTiedToUs = 1, kSetUp, kConfined, kStarted };

[[noreturn]] void Fail(int report, Step step) {
    const int message[2] = {step, errno};
    [[maybe_unused]] const ssize_t n = write(report, message, sizeof message);
    _exit(127);
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

void CloseOutput(LiChild& child) {
    if (child.output >= 0) close(child.output);
    child.output = -1;
}

} // namespace

bool LI_StartChild(const LiChildStart& start, LiChild* child, std::string* error) {
    *child = LiChild{};
    int out[2], report[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        *error = "The renderer cannot be started.";
        return false;
    }
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        *error = "The renderer cannot be started.";
        return false;
    }
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<std::string> args{start.program}, env = start.env;
    args.insert(args.end(), start.args.begin(), start.args.end());
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    const char* program = start.program.c_str();
    const char* folder = start.folder.c_str();
    sigset_t none;
    sigemptyset(&none);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid == 0) {
        // Dies with us; we may have died before the signal was set.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            Fail(report[1], kTiedToUs);
        if (setpgid(0, 0) != 0 || input < 0 || dup2(input, 0) < 0 || dup2(out[1], 1) < 0 ||
            dup2(out[1], 2) < 0 || chdir(folder) != 0)
            Fail(report[1], kSetUp);
        // Our blocked and ignored signals are not the renderer's.
        sigaction(SIGTERM, &byDefault, nullptr);
        sigaction(SIGPIPE, &byDefault, nullptr);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Where the kernel allows it the renderer is the first process of a process namespace
        // of its own, so that whatever it starts ends with it, a child that left its group for a
        // session of its own too; this process stays between, waits for it and ends as it ended.
        if (unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0) {
            const pid_t inner = fork();
            if (inner < 0) Fail(report[1], kSetUp);
            if (inner > 0) {
                // The pipes' ends are the renderer's alone: they close when its tree has ended.
                close(report[1]);
                close(report[0]);
                close(out[0]);
                close(out[1]);
                close(0);
                close(1);
                close(2);
                int status = 0;
                while (waitpid(inner, &status, 0) < 0 && errno == EINTR) {
                }
                if (WIFSIGNALED(status)) {
                    sigaction(WTERMSIG(status), &byDefault, nullptr);
                    kill(getpid(), WTERMSIG(status));
                }
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
            }
            // It dies with the one between, which dies with us.
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) Fail(report[1], kTiedToUs);
        }
        if (start.ruleset >= 0 && (errno = LI_RestrictSelf(start.ruleset)) != 0)
            Fail(report[1], kConfined);
        execve(program, argv.data(), envp.data());
        Fail(report[1], kStarted);
    }
    close(out[1]);
    close(report[1]);
    if (input >= 0) close(input);
    if (pid < 0) {
        close(out[0]);
        close(report[0]);
        *error = "The renderer cannot be started.";
        return false;
    }
    // The group at once, before the child's own call: it is ended by its group from now on.
    setpgid(pid, pid);
    // The report pipe closes with the exec; a failed step writes first.
    int message[2] = {0, 0};
    ssize_t n;
    while ((n = read(report[0], message, sizeof message)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    child->pid = pid;
    child->output = out[0];
    if (n <= 0) return true;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    child->pid = -1;
    CloseOutput(*child);
    *error = message[0] == kConfined
                 ? std::string("The renderer cannot be confined: ") + std::strerror(message[1])
                 : std::string("The renderer cannot be started: ") + std::strerror(message[1]);
    return false;
}

bool LI_ChildEnded(LiChild& child, int* status) {
    if (child.pid <= 0) return true;
    int s = 0;
    const pid_t r = waitpid(child.pid, &s, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) return false;
    child.pid = -1;
    if (status) *status = s;
    return true;
}

void LI_EndChild(LiChild& child) {
    CloseOutput(child);
    if (child.pid <= 0) return;
    const pid_t pid = child.pid;
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        if (LI_ChildEnded(child, &status)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What is left of its group goes too.
    kill(-pid, SIGKILL);
    if (child.pid > 0) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        child.pid = -1;
    }
}
