// The program started as a process of its own, as a shell or a desktop starts it, for the tests
// of its command-line doors.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h> // environ
#include <vector>

struct ProgramProcess {
    // The user's folders (run, data, config and home) under `home`, a folder ending in '/'.
    std::string home;
    // SDL's offscreen display; false names no display of any kind, unless xDisplay names an X
    // display (":5") for the child to open.
    bool offscreen = true;
    std::string xDisplay;
    // Leaks at the child's exit are reported; the doors' tests leave them to the in-process
    // tests, which read and write through the same code.
    bool exitLeaks = false;
    // Where its standard output and error go (empty: where the test's go), and the folder it
    // runs in (empty: the test's).
    std::string out, err, folder;

    // Starts `program` with `args`; the child's pid, or -1.
    pid_t Start(const std::string& program, const std::vector<std::string>& args) const {
        std::vector<std::string> env = {
            "XDG_RUNTIME_DIR=" + home + "run", "XDG_DATA_HOME=" + home + "data",
            "XDG_CONFIG_HOME=" + home + "config", "HOME=" + home, "SDL_AUDIODRIVER=dummy"};
        if (!xDisplay.empty()) {
            env.push_back("DISPLAY=" + xDisplay);
            env.push_back("SDL_VIDEODRIVER=x11");
        } else if (offscreen) {
            env.push_back("SDL_VIDEODRIVER=offscreen");
        }
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            // The suite's leak rules (libraries' caches kept for the process's life) hold for
            // the child too.
            if (s.rfind("PATH=", 0) == 0 || s.rfind("UBSAN_OPTIONS=", 0) == 0 ||
                s.rfind("LSAN_OPTIONS=", 0) == 0)
                env.push_back(s);
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        if (exitLeaks) {
            if (asan) env.push_back(std::string("ASAN_OPTIONS=") + asan);
        } else {
            env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                          "detect_leaks=0");
        }
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> a, e;
        for (std::string& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (std::string& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!out.empty())
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        if (!err.empty())
            posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t child = -1;
        const int spawned = posix_spawn(&child, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? child : -1;
    }
};
