#include "model/render/engine/workfolder.h"

#include "foundation/basics/privatefolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kPrefix[] = "render-";

// The owner recorded in a work folder's name; 0 for a name of another form.
pid_t OwnerOf(const std::string& name) {
    const size_t start = sizeof kPrefix - 1;
    if (name.compare(0, start, kPrefix) != 0) return 0;
    const size_t dash = name.find('-', start);
    if (dash == std::string::npos || dash == start || dash - start > 9) return 0;
    pid_t pid = 0;
    for (size_t i = start; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Whether a process of that id runs (one of another user counts: it cannot be asked, but it is
// there).
bool Running(pid_t pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string LI_MakeWorkFolder() {
    std::string reason;
    const std::string base = FILE_PrivateTempFolder();
    if (!FILE_MakePrivateFolder(base, &reason)) return "";
    std::string pattern = base + kPrefix + std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    return std::string(buf.data()) + "/";
}

int LI_SweepWorkFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string base = folder.empty() ? FILE_PrivateTempFolder() : folder;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = OwnerOf(it->path().filename().string());
        std::error_code entry;
        // Only real folders (never what a link points at) of owners gone.
        if (owner <= 0 || Running(owner) || it->is_symlink(entry) || !it->is_directory(entry))
            continue;
        if (fs::remove_all(it->path(), entry) != static_cast<std::uintmax_t>(-1) && !entry)
            ++removed;
    }
    return removed;
}
