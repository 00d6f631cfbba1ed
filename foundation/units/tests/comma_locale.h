#pragma once
// For tests: puts a locale with a decimal comma (German) into the process's LC_NUMERIC for the
// scope, building it into a private folder with localedef when the system has none installed.
// active() is false when no such locale can be had; the test then skips.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

class CommaLocale {
public:
    CommaLocale() {
        saved_ = std::setlocale(LC_NUMERIC, nullptr);
        if (!std::setlocale(LC_NUMERIC, kName) && Build()) std::setlocale(LC_NUMERIC, kName);
        active_ = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (!folder_.empty()) {
            unsetenv("LOCPATH");
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    bool Build() {
        if (std::getenv("LOCPATH")) return false;
        char name[] = "/tmp/qm-locale-XXXXXX";
        if (!mkdtemp(name)) return false;
        folder_ = name;
        std::string target = folder_ + "/" + kName;
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            return false;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
            return false;
        setenv("LOCPATH", folder_.c_str(), 1);
        return true;
    }

    std::string saved_;
    std::string folder_;
    bool active_ = false;
};
