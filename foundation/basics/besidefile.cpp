// Temporary files beside a target: their names, their writers and the removal of what killed
// writers left.

#include "foundation/basics/besidefile.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kRandom = 6; // the characters mkstemp fills
constexpr size_t kHostMost = 32;

// The target's folder (with its "/") and name; "./" for a bare name.
void Split(const std::string& target, std::string* folder, std::string* name) {
    const size_t slash = target.rfind('/');
    *folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    *name = slash == std::string::npos ? target : target.substr(slash + 1);
}

bool HostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// This host's name as the temporary names carry it: letters, digits and '-' only, at most 32.
const std::string& Host() {
    static const std::string host = [] {
        char buffer[256] = "";
        if (gethostname(buffer, sizeof buffer - 1) != 0) buffer[0] = '\0';
        std::string out;
        for (const char* c = buffer; *c && out.size() < kHostMost; ++c)
            out += HostCharacter(*c) ? *c : '-';
        return out.empty() ? std::string("host") : out;
    }();
    return host;
}

// Whether the last seven characters of entry (of length n) are "." and mkstemp's six.
bool RandomEnding(const char* entry, size_t n) {
    if (n < kRandom + 1 || entry[n - kRandom - 1] != '.') return false;
    for (size_t i = n - kRandom; i < n; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// A name of the present form taken apart: the target's name, the writer's id and host.
struct Writer {
    std::string name, host;
    long pid = 0;
};

bool ParsePresent(const char* entry, Writer* out) {
    if (!entry || entry[0] != '.') return false;
    const size_t n = std::strlen(entry);
    if (!RandomEnding(entry, n)) return false;
    const std::string body(entry + 1, n - kRandom - 2);
    const size_t tag = body.rfind(".qm");
    if (tag == std::string::npos || tag == 0) return false;
    const std::string owner = body.substr(tag + 3);
    const size_t at = owner.find('@');
    if (at == 0 || at == std::string::npos || at > 9 || at + 1 == owner.size()) return false;
    for (size_t i = 0; i < at; ++i)
        if (!std::isdigit(static_cast<unsigned char>(owner[i]))) return false;
    for (size_t i = at + 1; i < owner.size(); ++i)
        if (!HostCharacter(owner[i])) return false;
    out->name = body.substr(0, tag);
    out->pid = std::strtol(owner.c_str(), nullptr, 10);
    out->host = owner.substr(at + 1);
    return out->pid > 0;
}

bool OlderFormOf(const char* entry, const std::string& name) {
    const size_t n = std::strlen(entry);
    return n == name.size() + kRandom + 2 && entry[0] == '.' &&
           std::strncmp(entry + 1, name.c_str(), name.size()) == 0 && RandomEnding(entry, n);
}

bool Running(long pid) {
    if (pid == long(getpid())) return true;
    return kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

void RemoveRegular(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
}

// Removes the regular files of folder for which take(entry) holds.
template <class Take> void RemoveWhere(const std::string& folder, Take take) {
    DIR* dir = opendir(folder.empty() ? "./" : folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir))
        if (take(entry->d_name)) RemoveRegular(folder + entry->d_name);
    closedir(dir);
}

} // namespace

std::string FILE_TemporaryBeside(const std::string& target) {
    std::string folder, name;
    Split(target, &folder, &name);
    const std::string writer = ".qm" + std::to_string(getpid()) + "@" + Host() + ".XXXXXX";
    // A long name is cut to leave room for the writer within a folder entry's 255 bytes: the
    // writer, not the name, says whose the file is.
    const size_t room = 255 - 1 - writer.size();
    if (name.size() > room) name.resize(room);
    return folder + "." + name + writer;
}

bool FILE_IsTemporaryOf(const char* entry, const std::string& name) {
    if (!entry || name.empty()) return false;
    Writer w;
    return OlderFormOf(entry, name) || (ParsePresent(entry, &w) && w.name == name);
}

bool FILE_TemporaryWriterGone(const char* entry) {
    Writer w;
    return ParsePresent(entry, &w) && w.host == Host() && !Running(w.pid);
}

void FILE_RemoveStrayTemporaries(const std::string& folder) {
    RemoveWhere(folder, [](const char* entry) { return FILE_TemporaryWriterGone(entry); });
}

void FILE_RemoveLeftoverTemporaries(const std::string& target) {
    std::string folder, name;
    Split(target, &folder, &name);
    if (name.empty()) return;
    RemoveWhere(folder, [&name](const char* entry) {
        return OlderFormOf(entry, name) || FILE_TemporaryWriterGone(entry);
    });
}

bool FILE_IsReadOnlyTarget(const std::string& target) {
    struct stat st;
    return !target.empty() && stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           !(st.st_mode & S_IWUSR);
}

mode_t FILE_Umask() {
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = mode_t(std::strtoul(line + 6, nullptr, 8)) & 0777;
                break;
            }
        std::fclose(f);
    }
    return mask;
}

mode_t FILE_ModeBeside(const std::string& target) {
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    return 0666 & ~FILE_Umask();
}

int FILE_OpenTemporaryBeside(const std::string& target, std::string* name) {
    FILE_RemoveLeftoverTemporaries(target);
    std::string path = FILE_TemporaryBeside(target);
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (fchmod(fd, FILE_ModeBeside(target)) != 0) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
        return -1;
    }
    *name = path;
    return fd;
}
