// The files a program needs to start, so that its rules name those files and not the system's
// library folders: the ELF loader the program names lists the libraries it maps for it.
#include "model/render/engine/confine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Finds the files a program needs to start by following it from script to interpreter to ELF
// loader. LI_ProgramFiles hands the path to Collect, which reads the first bytes: a script leads
// to its interpreter by recursion, an ELF file to the loader named in its program headers.
// LoaderList then runs that loader and takes the library paths from its output. The answer is all
// or nothing, since a failure at any step empties the whole result.
extern char** environ;

namespace {

// Resolves symbolic links and gives "" when the path cannot be resolved; the error code keeps
// canonical from throwing on a missing file.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    return ec ? std::string() : real.string();
}

// The interpreter an ELF program names (PT_INTERP), "" for a static one; false when the file is
// no ELF program this can read.
template <class Header, class Segment> bool ElfInterpreter(int fd, std::string* interpreter) {
    Header h{};
    // The table is read in steps of sizeof(Segment), so a file that states another entry size is
    // refused.
    if (pread(fd, &h, sizeof h, 0) != ssize_t(sizeof h) || h.e_phentsize != sizeof(Segment))
        return false;
    for (unsigned i = 0; i < h.e_phnum; ++i) {
        Segment s{};
        if (pread(fd, &s, sizeof s, off_t(h.e_phoff + i * sizeof s)) != ssize_t(sizeof s))
            return false;
        if (s.p_type != PT_INTERP) continue;
        // The size comes from the file, so it is bounded before memory is taken for it.
        if (s.p_filesz == 0 || s.p_filesz > 4096) return false;
        std::string path(size_t(s.p_filesz), '\0');
        if (pread(fd, path.data(), path.size(), off_t(s.p_offset)) != ssize_t(path.size()))
            return false;
        // The stored path ends in a zero byte, which counts in p_filesz; it is cut here so that
        // the string compares and opens as a plain path.
        path.resize(std::strlen(path.c_str()));
        *interpreter = path;
        return !path.empty();
    }
    interpreter->clear();
    return true;
}

// What the loader prints for the program with --list: "name => /path (address)" and
// "/path (address)" lines; a library it does not find fails the listing.
bool LoaderList(const std::string& loader, const std::string& program,
                std::vector<std::string>* files) {
    int out[2];
    // Close-on-exec shuts both pipe ends in the child, while the copy dup2 makes as its standard
    // output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string arg0 = loader, list = "--list", arg2 = program;
    char* argv[] = {arg0.data(), list.data(), arg2.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, loader.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or read would never report the end of
    // the output.
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while (spawned == 0 && ((n = read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0) return false;
    // Waits only after the output is read to its end: a child blocked on a full pipe would never
    // exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find("not found") != std::string::npos) return false;
        // In "libc.so.6 => /lib/libc.so.6 (0x7f00)" the path starts three characters after the
        // arrow's start; a line without an arrow starts at its first non-blank. The address is cut
        // off at " (".
        const size_t arrow = line.find("=> ");
        size_t from = arrow == std::string::npos ? line.find_first_not_of(" \t") : arrow + 3;
        if (from == std::string::npos || line[from] != '/') continue; // the kernel's vdso
        const size_t to = line.find(" (", from);
        files->push_back(line.substr(from, to == std::string::npos ? to : to - from));
    }
    return true;
}

// Adds the program's own path last, and only on success. Depth 2 is the deepest allowed: a script
// run by a script run by a program passes, and scripts naming each other in a circle end there.
bool Collect(const std::string& program, int depth, LiProgramFiles* found) {
    const std::string real = Canonical(program);
    if (real.empty() || depth > 2) return false;
    const int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char start[256] = {};
    // One byte fewer than the buffer is read, so the text stays zero-terminated and strcspn below
    // stops inside it.
    const ssize_t n = pread(fd, start, sizeof start - 1, 0);
    std::string interpreter;
    bool ok = false;
    if (n >= 2 && start[0] == '#' && start[1] == '!') {
        // "#!/bin/sh -e": the interpreter runs the script, which it reads.
        const char* p = start + 2;
        while (*p == ' ' || *p == '\t')
            ++p;
        // Only the interpreter's path is taken: "#!/bin/sh -e" gives the 7 characters "/bin/sh".
        const size_t length = std::strcspn(p, " \t\r\n");
        found->script = true;
        ok = length > 0 && Collect(std::string(p, length), depth + 1, found);
    } else if (n >= EI_NIDENT && std::memcmp(start, ELFMAG, SELFMAG) == 0) {
        ok = start[EI_CLASS] == ELFCLASS64
                 ? ElfInterpreter<Elf64_Ehdr, Elf64_Phdr>(fd, &interpreter)
             : start[EI_CLASS] == ELFCLASS32
                 ? ElfInterpreter<Elf32_Ehdr, Elf32_Phdr>(fd, &interpreter)
                 : false;
        // A static program names no interpreter, so it has no libraries to list and needs just its
        // own file.
        if (ok && !interpreter.empty()) ok = LoaderList(interpreter, real, &found->files);
    }
    close(fd);
    if (ok) found->files.push_back(real);
    return ok;
}

} // namespace

LiProgramFiles LI_ProgramFiles(const std::string& program) {
    LiProgramFiles found;
    // Collect may have added files before it failed, so a fresh, empty result is returned instead
    // of a partial list.
    if (!Collect(program, 0, &found)) return LiProgramFiles{};
    // Links are resolved before sorting, so that two names of one library become equal; a path
    // that no longer resolves keeps its listed name. The sort is needed because unique removes
    // only neighbouring duplicates.
    for (std::string& f : found.files)
        if (std::string real = Canonical(f); !real.empty()) f = real;
    std::sort(found.files.begin(), found.files.end());
    found.files.erase(std::unique(found.files.begin(), found.files.end()), found.files.end());
    return found;
}
